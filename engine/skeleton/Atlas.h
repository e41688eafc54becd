#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Texture.h"

namespace engine {

struct AtlasPage {
    std::string name;
    int width = 0, height = 0;
    // Null until loadTextures
    RefPtr<Texture> texture;
};

// Sizes are in the picture's own orientation; a rotated region is stored turned 90 degrees
// counter-clockwise, so it covers height x width pixels of its page
struct AtlasRegion {
    std::string name;
    size_t pageIndex = 0;
    int x = 0, y = 0;
    int width = 0, height = 0;
    int originalWidth = 0, originalHeight = 0;
    // Whitespace stripped from the left and the bottom
    int offsetX = 0, offsetY = 0;
    bool rotated = false;
    int index = -1;
    // Page coordinates, origin top-left: u0, v0 is the packed area's top-left corner
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

// A libGDX text atlas: pages, each with its picture, and the regions packed into them
class Atlas {
public:
    // Whatever cannot be read is left out and reported in one log line naming the file
    static std::shared_ptr<Atlas> parse(const std::string& text, const std::string& fileName);
    // An atlas without pages for a file that could not be read; logs one line, with the
    // problem when there is one other than the file missing
    static std::shared_ptr<Atlas> createMissing(const std::string& fileName,
                                                const std::string& problem = {});

    // Loads each page's picture through the texture cache, relative to the atlas' directory.
    // A page named outside that directory is refused (a placeholder, one log line)
    void loadTextures(const std::string& directory);

    const std::string& getFileName() const { return fileName_; }
    const std::vector<AtlasPage>& getPages() const { return pages_; }
    const std::vector<AtlasRegion>& getRegions() const { return regions_; }
    // The first region of that name; null when there is none
    const AtlasRegion* findRegion(const std::string& name) const;
    // Null when the region names no page
    const AtlasPage* getPage(const AtlasRegion& region) const;
    // How many things in the file could not be read
    size_t getProblemCount() const { return problemCount_; }

private:
    friend class AtlasParser;

    std::string fileName_;
    std::vector<AtlasPage> pages_;
    std::vector<AtlasRegion> regions_;
    std::unordered_map<std::string, size_t> regionsByName_;
    size_t problemCount_ = 0;
};

}  // namespace engine
