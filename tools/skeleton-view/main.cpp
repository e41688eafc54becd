// skeleton-view: what a skeleton file holds, and a picture of one moment of it
//
//   skeleton-view --json FILE --atlas FILE [--scale S]
//                 [--animation NAME [--time T] [--out FILE.png]]
//   skeleton-view --reference-dump --json FILE --atlas FILE [--skin NAME] [--extra-skin NAME]...
//
// The second form prints the reference samples (see ReferenceDump.h) on stdout
//
// Exit codes: 0 fine, 1 a file that cannot be fully read (or a render that failed), 2 usage
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/render/DrawContext.h"
#include "engine/render/sdl/SdlPictureDecoder.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/skeleton/SkeletonDataCache.h"
#include "engine/skeleton/SkeletonNode.h"
#include "tools/skeleton-view/ReferenceDump.h"

namespace {

using namespace engine;

struct Options {
    std::string json, atlas, animation, out;
    float scale = 1;
    float time = 0;
    bool referenceDump = false;
    std::string skin;
    std::vector<std::string> extraSkins;
};

constexpr const char* kUsage =
    "usage: skeleton-view --json FILE --atlas FILE [--scale S]\n"
    "                     [--animation NAME [--time T] [--out FILE.png]]\n"
    "       skeleton-view --reference-dump --json FILE --atlas FILE [--skin NAME]\n"
    "                     [--extra-skin NAME]...\n";

// Space around the pose in the picture, in skeleton units
constexpr float kMargin = 16;

// Takes the whole word or nothing: an empty text, trailing characters as in 1.5x, infinities and
// NaN are refused. The output is overwritten even then, so the caller must drop it on failure.
bool parseFloat(const char* text, float& out) {
    char* end = nullptr;
    out = std::strtof(text, &end);
    return end != text && *end == '\0' && std::isfinite(out);
}

// Reads options in pairs of name and value, except for the one flag, and returns nothing on the
// first that does not fit. A repeated option keeps its last value, while extra skins add up.
// Combinations are checked after the loop, so the order on the command line does not matter.
std::optional<Options> parseArguments(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--reference-dump") {
            options.referenceDump = true;
            continue;
        }
        if (i + 1 >= argc) return std::nullopt;
        const char* value = argv[++i];
        if (arg == "--json")
            options.json = value;
        else if (arg == "--atlas")
            options.atlas = value;
        else if (arg == "--animation")
            options.animation = value;
        else if (arg == "--out")
            options.out = value;
        else if (arg == "--skin")
            options.skin = value;
        else if (arg == "--extra-skin")
            options.extraSkins.push_back(value);
        else if (arg == "--scale") {
            if (!parseFloat(value, options.scale) || options.scale <= 0) return std::nullopt;
        } else if (arg == "--time") {
            if (!parseFloat(value, options.time) || options.time < 0) return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    if (options.json.empty() || options.atlas.empty()) return std::nullopt;
    // The picture is drawn only after an animation has been set, so --out alone has nothing to
    // show.
    if (!options.out.empty() && options.animation.empty()) return std::nullopt;
    // The dump has its own fixed samples and unit scale
    const bool viewOnly = !options.animation.empty() || options.scale != 1;
    const bool dumpOnly = !options.skin.empty() || !options.extraSkins.empty();
    // The dump refuses --animation and any scale but 1, the view refuses both skin options. --out
    // needs no test of its own here, as it requires --animation.
    if (options.referenceDump ? viewOnly : dumpOnly) return std::nullopt;
    return options;
}

void printBounds(const char* label, const std::optional<Rect>& bounds) {
    // Prints the minimum corner, then width and height, not a second corner. A pose without bounds
    // prints a default Rect.
    Rect b = bounds.value_or(Rect());
    std::printf("%s: %.2f %.2f %.2f %.2f\n", label, b.getMinX(), b.getMinY(), b.size.width,
                b.size.height);
}

// Every page picture that did not load is a problem of the atlas
size_t missingPages(const Atlas& atlas) {
    size_t missing = 0;
    for (const AtlasPage& page : atlas.getPages())
        if (!page.texture || page.texture->isPlaceholder()) ++missing;
    return missing;
}

// The pose as it would be drawn, on a light background, one skeleton unit to a pixel
bool render(SkeletonNode& node, const Rect& bounds, const std::string& out) {
    // Rounded up so that no fraction of the pose is cut: a width of 82.8 gives 82.8 + 32 = 114.8,
    // so 115 pixels.
    const int width = int(std::ceil(bounds.size.width + 2 * kMargin));
    const int height = int(std::ceil(bounds.size.height + 2 * kMargin));
    if (width > 8192 || height > 8192) {
        std::fprintf(stderr, "skeleton-view: a %d x %d picture is too large\n", width, height);
        return false;
    }
    // SDL picks its video driver during initialization, so the hint has to come first. The
    // offscreen driver lets the tool draw without a display.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "skeleton-view: cannot start SDL video: %s\n", SDL_GetError());
        return false;
    }
    SDL_Window* window = SDL_CreateWindow("skeleton-view", 0, 0, width, height, SDL_WINDOW_HIDDEN);
    bool saved = false;
    if (!window) {
        std::fprintf(stderr, "skeleton-view: cannot create a window: %s\n", SDL_GetError());
    } else {
        std::string error;
        std::unique_ptr<SdlRenderer> renderer = SdlRenderer::create(window, {}, error);
        if (!renderer) {
            std::fprintf(stderr, "skeleton-view: %s\n", error.c_str());
        } else {
            const Size size{float(width), float(height)};
            // Moves the pose's minimum corner to the margin: with a minimum of -36, 26 the node
            // goes to 52, -10, and the corner lands on 16, 16.
            node.setPosition(kMargin - bounds.getMinX(), kMargin - bounds.getMinY());
            DrawList list;
            DrawContext context(list, size);
            // The background enters the list first, so that the pose is drawn over it. The visit
            // then fills the queue, the queued items add themselves to the list in queue order
            // through draw, and the renderer gets the list once it is complete.
            context.addSolidRect(Rect(0, 0, size.width, size.height), {236, 240, 244, 255});
            DrawQueue queue;
            node.visit(queue, Mat4::identity(), Color4F{});
            for (const DrawItem& item : queue.items()) item.node->draw(context, item);
            renderer->render(list, size);
            saved = renderer->saveScreenshot(out);
        }
        // The renderer was made for this window, so it goes before the window does, and the video
        // subsystem last.
        renderer.reset();
        SDL_DestroyWindow(window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return saved;
}

int run(const Options& options) {
    // Paths on the command line are the user's, relative to where the tool runs
    const std::string json = std::filesystem::absolute(options.json).string();
    const std::string atlasFile = std::filesystem::absolute(options.atlas).string();
    auto data = SkeletonDataCache::getInstance()->get(json, atlasFile, options.scale);
    const Atlas& atlas = *data->atlas;
    if (options.referenceDump) {
        // Only the atlas' sizes matter here, so its pictures need not load
        if (data->problemCount + atlas.getProblemCount() > 0) {
            std::fprintf(stderr, "skeleton-view: %s or %s cannot be fully read\n",
                         options.json.c_str(), options.atlas.c_str());
            return 1;
        }
        // Names are checked here because the dump passes them to the skeleton without looking at
        // any result. An empty --skin is allowed and leaves the skin unset.
        for (const std::string& skin : options.extraSkins)
            if (!data->findSkin(skin)) {
                std::fprintf(stderr, "skeleton-view: no skin %s\n", skin.c_str());
                return 1;
            }
        if (!options.skin.empty() && !data->findSkin(options.skin)) {
            std::fprintf(stderr, "skeleton-view: no skin %s\n", options.skin.c_str());
            return 1;
        }
        // The header gets only the file name, so the dump is the same whichever folder the file is
        // in.
        printReferenceDump(data, std::filesystem::path(options.json).filename().string(),
                           options.skin, options.extraSkins, stdout);
        return 0;
    }
    // Unlike the dump, the view also counts missing pictures. The total is acted on only after the
    // counts and bounds are printed, so a damaged file still shows what could be read.
    const size_t problems = data->problemCount + atlas.getProblemCount() + missingPages(atlas);

    std::printf("skeleton: %s (spine %s)\n", options.json.c_str(),
                data->version.empty() ? "unknown" : data->version.c_str());
    std::printf("bones: %zu\nslots: %zu\nskins: %zu\nanimations: %zu\n", data->bones.size(),
                data->slots.size(), data->skins.size(), data->animations.size());
    for (const SkeletonAnimation& animation : data->animations)
        std::printf("  %s %.3f\n", animation.name.c_str(), animation.duration);

    SkeletonNode* node = SkeletonNode::createWithData(data);
    printBounds("bounds", node->getSkeleton().computeBounds());
    if (problems > 0) {
        std::fprintf(stderr,
                     "skeleton-view: %zu problem(s) reading %s and %s, each logged on stderr\n",
                     problems, options.json.c_str(), options.atlas.c_str());
        return 1;
    }
    if (options.animation.empty()) return 0;

    if (!node->setAnimation(0, options.animation, false)) {
        std::fprintf(stderr, "skeleton-view: no animation %s\n", options.animation.c_str());
        return 1;
    }
    // One update jumps straight from the start to the requested time. A time of 0 still makes the
    // call, so the bounds below belong to the animation and not to the setup pose.
    node->update(options.time);
    std::optional<Rect> pose = node->getSkeleton().computeBounds();
    printBounds("pose bounds", pose);
    if (options.out.empty()) return 0;
    if (!render(*node, pose.value_or(Rect()), options.out)) return 1;
    std::printf("picture: %s\n", options.out.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<Options> options = parseArguments(argc, argv);
    if (!options) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // Must come before run, where the atlas and its pictures are loaded.
    engine::SdlPictureDecoder::install();
    int status = run(*options);
    // Drained only after run has finished with the raw node pointer it holds.
    AutoreleasePool::current().drain();
    return status;
}
