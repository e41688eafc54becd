#include "engine/director/web/WebPlatform.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include "engine/base/Log.h"
#include "engine/io/UserDefault.h"
#include "engine/io/web/BrowserStorage.h"

namespace engine {

namespace {

// A fast run keeps some of each browser frame for the page itself
constexpr double kFastFrameBudgetMs = 12;

WebPlatform* running = nullptr;

Size browserWindowSize() {
    double width = 0, height = 0;
    if (emscripten_get_element_css_size("#canvas", &width, &height) != EMSCRIPTEN_RESULT_SUCCESS ||
        width < 1 || height < 1) {
        return {1024, 768};
    }
    return {float(width), float(height)};
}

// clang-format off
// The store's size the page asks for, false when it has no say
EM_JS(bool, pageCanvasStore, (int* width, int* height), {
    const store = Module["canvasStore"] && Module["canvasStore"]();
    if (!store || !(store[0] >= 1) || !(store[1] >= 1)) return false;
    HEAP32[width >> 2] = store[0];
    HEAP32[height >> 2] = store[1];
    return true;
});
// clang-format on

// A hidden page gets no animation frames, so the frame that takes it to the background runs at
// once: music and sound pause while the tab is hidden, not when it is shown again
EM_BOOL pageVisibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void*);

// The back key as SDL reports it, so the SDL platform handles it as any other key
void pushBackKey(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    event.key.keysym.sym = SDLK_AC_BACK;
    SDL_PushEvent(&event);
}

}  // namespace

WebPlatform::WebPlatform(const Options& options) : options_(options) {
    SdlPlatform::Options sdlOptions;
    sdlOptions.inBrowser = true;
    sdlOptions.fixedFrames = options.fast;
    sdlOptions.windowSize = browserWindowSize();
    sdl_ = std::make_unique<SdlPlatform>(sdlOptions);
}

WebPlatform::~WebPlatform() {
    if (running == this) {
        emscripten_cancel_main_loop();
        running = nullptr;
    }
    // SDL's web audio leaves a closed device's callback on its sound node; one the browser has
    // already queued would run on the freed device, so it is taken off before SDL closes
    MAIN_THREAD_EM_ASM({
        const audio = Module["SDL2"] && Module["SDL2"].audio;
        if (audio && audio.scriptProcessorNode) audio.scriptProcessorNode["onaudioprocess"] = null;
    });
}

bool WebPlatform::start(Application& application) {
    if (!sdl_->start(application)) return false;
    // SDL would set the store to the CSS size (or, asked for high density, to the CSS size times
    // the whole density, uncapped) on every resize of the browser window; the page decides it
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    followCanvas();
    return true;
}

void WebPlatform::followCanvas() {
    SDL_Window* window = sdl_->window();
    if (!window) return;
    int width = 0, height = 0;
    if (!pageCanvasStore(&width, &height)) {
        const Size css = browserWindowSize();
        width = int(css.width);
        height = int(css.height);
    }
    int shownWidth = 0, shownHeight = 0;
    SDL_GetWindowSize(window, &shownWidth, &shownHeight);
    // Setting a canvas's size clears it, even to the size it has
    if (width == shownWidth && height == shownHeight) return;
    // The canvas takes the size, and the platform the resize event, before the next frame
    SDL_SetWindowSize(window, width, height);
}

void WebPlatform::run(std::function<void()> onEnd) {
    onEnd_ = std::move(onEnd);
    running = this;
    // Once for the page; SDL's own listener has queued the event by the time this one runs
    static const bool watchingVisibility =
        emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, pageVisibilityChanged) ==
        EMSCRIPTEN_RESULT_SUCCESS;
    if (!watchingVisibility) log("WebPlatform: the page's visibility cannot be followed");
    // 0: the browser's animation frames; false: return to the caller instead of never returning
    emscripten_set_main_loop_arg(&WebPlatform::browserFrame, this, 0, false);
}

void WebPlatform::browserFrame(void* platform) {
    static_cast<WebPlatform*>(platform)->frame();
}

void WebPlatform::frame() {
    bool more = true;
    if (options_.fast) {
        const double start = emscripten_get_now();
        while (more && emscripten_get_now() - start < kFastFrameBudgetMs) {
            more = sdl_->stepFrame(false);
        }
        if (more) more = sdl_->stepFrame(true);
    } else {
        more = sdl_->stepFrame(true);
    }
    keepSettings();
    if (!more) finish();
}

void WebPlatform::stepNow() {
    const bool more = sdl_->stepFrame(false);
    keepSettings();
    if (!more) finish();
}

void WebPlatform::keepSettings() {
    // A page may be closed at any moment and never quit, so settings are kept as they change
    UserDefault* settings = UserDefault::getInstance();
    // A failed write was logged by the writer and is tried again next frame; the browser keeps
    // the last file that was written whole
    if (settings->flush()) BrowserStorage::storeIfChanged(settings->filePath());
}

void WebPlatform::finish() {
    emscripten_cancel_main_loop();
    running = nullptr;
    if (onEnd_) {
        // The callback may destroy this platform
        std::function<void()> onEnd = std::move(onEnd_);
        onEnd();
    }
}

namespace {

EM_BOOL pageVisibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (running && event->hidden) running->stepNow();
    return EM_FALSE;
}

}  // namespace

}  // namespace engine

// The canvas's CSS size or the screen's density changed, from the page's script
extern "C" EMSCRIPTEN_KEEPALIVE void abcWebCanvasChanged() {
    if (engine::running) engine::running->followCanvas();
}

// The browser's Back button, from the page's script
extern "C" EMSCRIPTEN_KEEPALIVE void abcWebBackKey() {
    if (!engine::running) return;
    engine::pushBackKey(SDL_KEYDOWN);
    engine::pushBackKey(SDL_KEYUP);
}
