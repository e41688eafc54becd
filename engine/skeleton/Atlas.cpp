/*
 * Turns the text of an atlas into pages and regions, loads the page pictures and answers lookups
 * by region name. Atlas::parse hands the text to AtlasParser, which builds one page and one region
 * at a time in its own fields and moves each into the atlas when a later line or the end of the
 * text closes it. Problems are gathered instead of ending the parse, so a bad region costs only
 * itself. Regions refer to their page by index, and page textures stay null until loadTextures
 * runs.
 */
#include "engine/skeleton/Atlas.h"

#include <charconv>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/InputLimits.h"
#include "engine/render/TextureCache.h"
#include "engine/skeleton/LoadProblems.h"

namespace engine {

namespace {

// Carriage returns go too, so files with \r\n line ends read the same. The result is a view into
// the caller's text, not a copy.
std::string_view trim(std::string_view s) {
    size_t begin = s.find_first_not_of(" \t\r");
    if (begin == std::string_view::npos) return {};
    size_t end = s.find_last_not_of(" \t\r");
    return s.substr(begin, end - begin + 1);
}

// The result is never empty: an empty string gives one empty value, which is why readField can
// look at values[0] unchecked.
std::vector<std::string_view> splitValues(std::string_view s) {
    std::vector<std::string_view> values;
    while (true) {
        size_t comma = s.find(',');
        values.push_back(trim(s.substr(0, comma)));
        if (comma == std::string_view::npos) break;
        s.remove_prefix(comma + 1);
    }
    return values;
}

// The whole string has to be the number: "12px" stops at "p" and fails, and so does an empty
// string.
bool parseInt(std::string_view s, int& out) {
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), out);
    return error == std::errc() && end == s.data() + s.size();
}

// Reads exactly values.size() integers into the given outputs
template <size_t N>
bool parseInts(const std::vector<std::string_view>& values, int* const (&out)[N]) {
    // A wrong count fails before anything is written, but a bad later value leaves the earlier
    // outputs changed, so callers must discard them on failure.
    if (values.size() != N) return false;
    for (size_t i = 0; i < N; ++i)
        if (!parseInt(values[i], *out[i])) return false;
    return true;
}

}  // namespace

// Line by line: a name after a blank line starts a page, any other name a region of the
// current page, and "key: value" lines belong to whichever was named last
class AtlasParser {
public:
    AtlasParser(Atlas& atlas, LoadProblems& problems) : atlas_(atlas), problems_(problems) {}

    void parse(std::string_view text) {
        bool expectPage = true;
        size_t lineNumber = 0;
        while (!text.empty()) {
            size_t newline = text.find('\n');
            std::string_view line = trim(text.substr(0, newline));
            // A last line without a newline takes all the remaining text, which ends the loop.
            text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
            ++lineNumber;
            if (line.empty()) {
                // A blank line closes the region but not the page. The page stays open until the
                // next page name or the end of the text.
                finishRegion();
                expectPage = true;
                continue;
            }
            size_t colon = line.find(':');
            if (colon != std::string_view::npos) {
                readField(trim(line.substr(0, colon)), splitValues(line.substr(colon + 1)),
                          lineNumber);
            } else if (expectPage) {
                // The region goes first: finishRegion divides by the size in page_, which
                // finishPage moves away.
                finishRegion();
                finishPage();
                if (line.size() > limits::kNameBytes ||
                    atlas_.pages_.size() >= limits::kAtlasPages) {
                    problems_.add(formatLine(
                        lineNumber,
                        formatString("page name over %zu bytes or page over the limit of %zu pages",
                                     limits::kNameBytes, limits::kAtlasPages)));
                    // With no page open, the regions under a rejected name are reported and
                    // dropped instead of landing on the previous page.
                    expectPage = false;
                    continue;
                }
                page_ = AtlasPage{std::string(line), 0, 0, {}};
                havePage_ = true;
                expectPage = false;
            } else {
                finishRegion();
                if (!havePage_) {
                    problems_.add(formatLine(lineNumber, "region before any page"));
                    continue;
                }
                region_ = AtlasRegion{};
                region_.name = std::string(line);
                // The open page is not in pages_ yet. finishPage will append it at exactly this
                // index.
                region_.pageIndex = atlas_.pages_.size();
                haveRegion_ = true;
                // A region with an overlong name is still opened, so that its fields are absorbed
                // here. Otherwise its "size" line would be read as the size of the page.
                regionValid_ = line.size() <= limits::kNameBytes;
                if (!regionValid_)
                    problems_.add(formatLine(lineNumber,
                                             formatString("region name over the limit of %zu bytes",
                                                          limits::kNameBytes)));
                haveOriginal_ = false;
            }
        }
        finishRegion();
        finishPage();
    }

private:
    static std::string formatLine(size_t lineNumber, const std::string& what) {
        return "line " + std::to_string(lineNumber) + ": " + what;
    }

    // The same key can mean different things: "size" is the region's while one is open and the
    // page's before that.
    void readField(std::string_view key, const std::vector<std::string_view>& values,
                   size_t lineNumber) {
        bool ok = true;
        if (haveRegion_) {
            AtlasRegion& r = region_;
            if (key == "rotate") {
                int degrees = 0;
                // Only a quarter turn fits the rotated flag, so 0 and 90 are accepted as numbers
                // and 180 or 270 make the region invalid.
                if (values[0] == "true")
                    r.rotated = true;
                else if (values[0] == "false")
                    r.rotated = false;
                else if (parseInt(values[0], degrees) && (degrees == 0 || degrees == 90))
                    r.rotated = degrees == 90;
                else
                    ok = false;
            } else if (key == "xy") {
                ok = parseInts(values, {&r.x, &r.y});
            } else if (key == "size") {
                ok = parseInts(values, {&r.width, &r.height});
            } else if (key == "bounds") {
                ok = parseInts(values, {&r.x, &r.y, &r.width, &r.height});
            } else if (key == "orig") {
                ok = parseInts(values, {&r.originalWidth, &r.originalHeight});
                haveOriginal_ = true;
            } else if (key == "offset") {
                ok = parseInts(values, {&r.offsetX, &r.offsetY});
            } else if (key == "offsets") {
                ok = parseInts(values,
                               {&r.offsetX, &r.offsetY, &r.originalWidth, &r.originalHeight});
                // This key carries the original size as well as the offsets, so finishRegion must
                // not replace it with the packed size.
                haveOriginal_ = true;
            } else if (key == "index") {
                ok = parseInts(values, {&r.index});
            }
            // split, pad and anything newer do not change how a region is drawn
            if (!ok) {
                problems_.add(
                    formatLine(lineNumber, "bad " + std::string(key) + " in region " + r.name));
                // The region stays open to take its remaining fields, and finishRegion then drops
                // it.
                regionValid_ = false;
            }
        } else if (havePage_) {
            if (key == "size") {
                constexpr int kSide = int(limits::kPictureSide);
                ok = parseInts(values, {&page_.width, &page_.height}) && page_.width > 0 &&
                     page_.height > 0 && page_.width <= kSide && page_.height <= kSide;
                if (!ok) {
                    // For "1024, x" parseInts has already stored the width. Zeroing both sides
                    // makes finishRegion refuse the page's regions instead of computing
                    // coordinates from half a size.
                    page_.width = page_.height = 0;
                    problems_.add(
                        formatLine(lineNumber,
                                   formatString("bad size of page %s (sides up to the limit of %d)",
                                                page_.name.c_str(), kSide)));
                }
            }
            // format, filter, repeat and pma: the renderer decides these for every picture
        } else {
            problems_.add(formatLine(lineNumber, "field before any page"));
        }
    }

    // Does nothing when no region is open, so parse can call it at every possible end of a region.
    void finishRegion() {
        if (!haveRegion_) return;
        haveRegion_ = false;
        AtlasRegion& r = region_;
        // Without an original size nothing was stripped, so it equals the region's own size. This
        // has to come before the area check, which refuses an original side of 0.
        if (!haveOriginal_) {
            r.originalWidth = r.width;
            r.originalHeight = r.height;
        }
        // The reason was already reported when the flag was cleared.
        if (!regionValid_) return;
        if (r.width <= 0 || r.height <= 0 || r.originalWidth <= 0 || r.originalHeight <= 0 ||
            r.x < 0 || r.y < 0) {
            problems_.add("region " + r.name + " has no area");
            return;
        }
        if (page_.width <= 0 || page_.height <= 0) {
            problems_.add("region " + r.name + " is on page " + page_.name + " without a size");
            return;
        }
        // A rotated region 30 wide and 10 high covers 10 x 30 pixels. At x 64, y 0 on a 128 x 128
        // page, u1 is 74 / 128 and v1 is 30 / 128.
        int packedWidth = r.rotated ? r.height : r.width;
        int packedHeight = r.rotated ? r.width : r.height;
        r.u0 = float(r.x) / float(page_.width);
        r.v0 = float(r.y) / float(page_.height);
        // Adding in double keeps a huge x plus a huge width from overflowing int.
        r.u1 = float(double(r.x) + packedWidth) / float(page_.width);
        r.v1 = float(double(r.y) + packedHeight) / float(page_.height);
        // emplace keeps the first region of a name; later ones are stored but not found by name.
        // The index is taken before the push, and the name is copied before r is moved.
        atlas_.regionsByName_.emplace(r.name, atlas_.regions_.size());
        atlas_.regions_.push_back(std::move(r));
    }

    void finishPage() {
        if (!havePage_) return;
        havePage_ = false;
        atlas_.pages_.push_back(std::move(page_));
    }

    Atlas& atlas_;
    LoadProblems& problems_;
    AtlasPage page_;
    AtlasRegion region_;
    bool havePage_ = false;
    bool haveRegion_ = false;
    bool regionValid_ = false;
    bool haveOriginal_ = false;
};

// Never returns null: a text that cannot be used gives an atlas without pages and a problem count
// above zero.
std::shared_ptr<Atlas> Atlas::parse(const std::string& text, const std::string& fileName) {
    auto atlas = std::make_shared<Atlas>();
    atlas->fileName_ = fileName;
    LoadProblems problems(fileName);
    if (text.size() > limits::kAtlasFileBytes) {
        problems.add(
            formatString("the file is over the limit of %zu bytes", limits::kAtlasFileBytes));
    } else {
        AtlasParser(*atlas, problems).parse(text);
    }
    if (atlas->pages_.empty()) problems.add("no pages");
    problems.report("Atlas");
    atlas->problemCount_ = problems.count();
    return atlas;
}

std::shared_ptr<Atlas> Atlas::createMissing(const std::string& fileName,
                                            const std::string& problem) {
    if (problem.empty()) {
        log("Atlas: missing file %s", fileName.c_str());
    } else {
        log("Atlas: %s: %s", fileName.c_str(), problem.c_str());
    }
    auto atlas = std::make_shared<Atlas>();
    atlas->fileName_ = fileName;
    // Counts the failed file itself as one problem, so getProblemCount tells it from an atlas that
    // was read in full.
    atlas->problemCount_ = 1;
    return atlas;
}

void Atlas::loadTextures(const std::string& directory) {
    for (AtlasPage& page : pages_) {
        // A page is a picture beside its atlas or below it, never anywhere else
        if (!FileUtils::staysInside(page.name)) {
            log("Atlas: %s: page %s lies outside the atlas's folder; refused", fileName_.c_str(),
                page.name.c_str());
            page.texture = Texture::createPlaceholder(page.name);
            continue;
        }
        // The two parts are joined as they are, so a directory that is not empty has to end with
        // its separator.
        page.texture = TextureCache::getInstance()->addImage(directory + page.name);
    }
}

// The map holds indexes because regions_ moves its elements as it grows. The returned pointer
// belongs to this atlas and must not outlive it.
const AtlasRegion* Atlas::findRegion(const std::string& name) const {
    auto it = regionsByName_.find(name);
    return it == regionsByName_.end() ? nullptr : &regions_[it->second];
}

const AtlasPage* Atlas::getPage(const AtlasRegion& region) const {
    return region.pageIndex < pages_.size() ? &pages_[region.pageIndex] : nullptr;
}

}  // namespace engine
