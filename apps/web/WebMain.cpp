// The game in a web page. The page's address carries the command line's options; the host is
// the page's script, reached through the same JNI calls as the Java host. The browser's storage
// is read first, then the game starts and the browser drives its frames
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "apps/GameSession.h"
#include "apps/monkey/Monkey.h"
#include "apps/web/PageArguments.h"
#include "engine/director/Director.h"
#include "engine/director/web/WebPlatform.h"
#include "engine/io/FileUtils.h"
#include "engine/io/web/BrowserStorage.h"
#include "engine/jni/AppInitEntry.h"
#include "engine/jni/JniHelper.h"
#include "engine/jni/web/PageJavaVM.h"
#include "engine/scene/Scene.h"
#include "game/GameApplication.h"

using namespace engine;

namespace {

constexpr const char* kProgram = "abc-hatch";
// Where the page keeps its files: the preloaded package and the stored directory
constexpr const char* kAssetRoot = "/assets";
constexpr const char* kDataDir = "/abc-hatch";

// clang-format off
EM_JS(char*, pageQuery, (), {
    const text = location.search || "";
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

// The page shows what an ended game leaves (a button to play again) and tests read the code
EM_JS(void, tellPageGameEnded, (int code), {
    if (globalThis.abcGameEnded) globalThis.abcGameEnded(code);
});
// clang-format on

// What the command line can ask that a page cannot do: the window is the browser's
std::string pageRefusal(const Options& options) {
    if (options.headless) return "a page always draws; ?fast runs as fast as it can";
    if (options.realTime) return "a page is paced by the browser's frames";
    if (options.portrait || options.windowWidth) {
        return "the page's window is the browser's; the game follows its size";
    }
    return {};
}

// One run of the page: the options, the platform and what drives it
struct PageRun {
    Options options;
    bool fast = false;
    std::unique_ptr<WebPlatform> platform;
    std::unique_ptr<GameSession> session;
    std::unique_ptr<Monkey> monkey;
};

PageRun& run() {
    static PageRun instance;
    return instance;
}

void end(int code) {
    tellPageGameEnded(code);
}

bool startPlatform() {
    GameApplication* app = gameApplication();
    if (!app) {
        std::fprintf(stderr, "%s: the game was not initialised\n", kProgram);
        return false;
    }
    run().platform = std::make_unique<WebPlatform>(WebPlatform::Options{run().fast});
    if (!run().platform->start(*app)) {
        std::fprintf(stderr, "%s: %s\n", kProgram, run().platform->error().c_str());
        return false;
    }
    return true;
}

// As on the desktop the game is launched again each time the child quits it, until the monkey
// has sent every event or something broke; each launch starts from a fresh call of the browser
void monkeyRound(void*) {
    PageRun& page = run();
    page.platform.reset();
    Monkey& monkey = *page.monkey;
    if (monkey.isDone()) {
        Director::getInstance()->setSceneChangeCallback(nullptr);
        monkey.report(kProgram);
        end(monkey.failed() ? 1 : 0);
        return;
    }
    monkey.launched();
    Director::getInstance()->setSceneChangeCallback(
        [](Scene* scene) { run().monkey->sceneChanged(scene); });
    if (!startPlatform()) return end(1);
    page.platform->sdl().setFrameCallback([] { run().monkey->frame(); });
    page.platform->run([] { emscripten_async_call(monkeyRound, nullptr, 0); });
}

void startGame(bool) {
    PageRun& page = run();
    if (int code = prepareRun(page.options, kProgram)) return end(code);
    if (page.options.monkeyEvents) {
        page.monkey = std::make_unique<Monkey>(Monkey::planFor(page.options));
        monkeyRound(nullptr);
        return;
    }
    if (!startPlatform()) return end(1);
    page.session = std::make_unique<GameSession>(page.options, page.platform->sdl(), playDrivers());
    page.platform->run([] { end(run().session->finish()); });
}

}  // namespace

int main() {
    JniHelper::setJavaVM(pageJavaVM());
    abcAppInit(JniHelper::getEnv());

    char* raw = pageQuery();
    std::string query = raw;
    std::free(raw);
    ParseResult parsed = parseOptions(pageArguments(query));
    std::string error = parsed.error.empty() ? pageRefusal(parsed.options) : parsed.error;
    if (!error.empty()) {
        std::fprintf(stderr, "%s: %s\n%s", kProgram, error.c_str(), usageText(kProgram).c_str());
        end(2);
        return 0;
    }
    PageRun& page = run();
    page.options = parsed.options;
    page.fast = pageWantsFast(query);
    FileUtils* files = FileUtils::getInstance();
    files->setAssetRoot(kAssetRoot);
    if (page.options.dataDir.empty()) page.options.dataDir = kDataDir;
    // The runtime stays after main returns: the storage answers later, and the frames follow
    BrowserStorage::open(page.options.dataDir, startGame);
    return 0;
}
