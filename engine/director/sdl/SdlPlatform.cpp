#include "engine/director/sdl/SdlPlatform.h"

#include <SDL_image.h>

#include <algorithm>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/sdl/SdlAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/event/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/render/sdl/SdlPictureDecoder.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/render/sdl/SdlTextRasterizer.h"

namespace engine {

namespace {

// SDL takes these up when it makes a window for GL, so start calls this before SDL_CreateWindow
// and after the application has had its say.
void applyContextAttributes(const GLContextAttrs& attrs) {
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attrs.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attrs.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attrs.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attrs.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attrs.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attrs.stencilBits);
    // Multisampling takes two settings that must agree: a count of 4 asks for 1 buffer with 4
    // samples, a count of 0 turns both off.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, attrs.multisamplingCount > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, attrs.multisamplingCount);
}

bool isBackKey(SDL_Scancode scancode) {
    return scancode == SDL_SCANCODE_ESCAPE || scancode == SDL_SCANCODE_AC_BACK;
}

}  // namespace

SdlPlatform::SdlPlatform(const Options& options) : options_(options) {}

// Undoes start from the end backwards, and works after a start that failed halfway, as each step
// is taken back only if it was made. The engine's pointers to the renderer, rasterizer and audio
// go first, then the objects, then the window the renderer was made for, and SDL last.
SdlPlatform::~SdlPlatform() {
    Director* director = Director::getInstance();
    // Another renderer may have been installed since; that one is not ours to remove.
    if (renderer_ && director->getRenderer() == renderer_.get()) director->setRenderer(nullptr);
    if (textRasterizer_ && TextRasterizer::get() == textRasterizer_.get()) {
        TextRasterizer::set(nullptr);
    }
    if (ownsAudio_) AudioEngine::getInstance()->setBackend(nullptr);
    textRasterizer_.reset();
    renderer_.reset();
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Returns false so that a failing step in start can record its cause and leave in one statement.
bool SdlPlatform::fail(const std::string& cause) {
    error_ = cause;
    if (!options_.headless) error_ += "; without a display, run with --headless";
    log("SdlPlatform: %s", error_.c_str());
    return false;
}

bool SdlPlatform::start(Application& application) {
    // Read when video starts
    if (options_.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Fingers arrive as fingers only, so a tap is never also a mouse click
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        displayMissing_ = true;
        return fail(formatString("cannot start SDL video: %s", SDL_GetError()));
    }
    sdlStarted_ = true;
    // Without a display SDL falls back to drivers that show nothing
    const std::string driver = SDL_GetCurrentVideoDriver();
    if (!options_.headless && (driver == "offscreen" || driver == "dummy")) {
        displayMissing_ = true;
        return fail("no display found (SDL chose its " + driver + " video driver)");
    }

    application.initGLContextAttrs();
    applyContextAttributes(GLView::getGLContextAttrs());
    const int width = int(options_.windowSize.width), height = int(options_.windowSize.height);
    // The screen's own pixels where it has more of them than points (a high-density display).
    // Not in a page: WebPlatform sizes the canvas's store itself, and SDL would multiply that
    // size by the whole density again
    Uint32 flags = options_.headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
    if (!options_.inBrowser) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window_) {
        return fail(formatString("cannot create a %d x %d window (%s video): %s", width, height,
                                 SDL_GetCurrentVideoDriver(), SDL_GetError()));
    }

    if (!options_.headless) {
        setWindowIcon();
        SDL_SetWindowMinimumSize(window_, kMinWindowWidth, kMinWindowHeight);
    }

    SdlRenderer::Options rendererOptions;
    rendererOptions.software = options_.softwareRenderer;
    rendererOptions.presentToWindow = !options_.headless;
    rendererOptions.vsync = !options_.headless;
    std::string rendererError;
    renderer_ = SdlRenderer::create(window_, rendererOptions, rendererError);
    if (!renderer_) return fail("cannot create a renderer: " + rendererError);

    // A headless run presents nothing, so Mesa would keep each drawn frame's commands and the
    // pictures they name (about 60 MB a level) until something flushed them
    if (options_.headless && !renderer_->isSoftware())
        flushDrawing_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFlush"));

    Director* director = Director::getInstance();
    director->setRenderer(renderer_.get());
    textRasterizer_ = std::make_unique<SdlTextRasterizer>();
    TextRasterizer::set(textRasterizer_.get());
    SdlPictureDecoder::install();

    std::unique_ptr<SdlAudioBackend> audio =
        SdlAudioBackend::create(options_.headless ? "dummy" : nullptr);
    // Without a sound card the game still runs, with the same timing
    if (!audio && !options_.headless) audio = SdlAudioBackend::create("dummy");
    ownsAudio_ = audio != nullptr;
    AudioEngine::getInstance()->setBackend(std::move(audio));

    int windowWidth = width, windowHeight = height;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    const Vec2 perPoint = pixelsPerPoint();
    GLView* view =
        GLView::create(Size(float(windowWidth) * perPoint.x, float(windowHeight) * perPoint.y));
    view->setFrameAspect(options_.frameAspect);
    director->setOpenGLView(view);
    windowResized(Size(float(windowWidth), float(windowHeight)));

    // What the host handed over before the launch (its activity) is in place for it
    director->getMainThreadQueue().runPending();
    if (!application.applicationDidFinishLaunching()) {
        error_ = "the application did not finish launching";
        log("SdlPlatform: %s", error_.c_str());
        return false;
    }
    running_ = true;
    lastCounter_ = SDL_GetPerformanceCounter();
    return true;
}

void SdlPlatform::run() {
    while (stepFrame()) {
    }
}

bool SdlPlatform::stepFrame(bool draw) {
    if (!running_) return false;
    const uint64_t frameStart = SDL_GetPerformanceCounter();
    Director* director = Director::getInstance();

    SDL_Event event;
    // A window in the background waits for its events instead of spinning
    if (!options_.headless && !options_.inBrowser && background_ &&
        SDL_WaitEventTimeout(&event, 100)) {
        handleEvent(event);
    }
    while (SDL_PollEvent(&event)) handleEvent(event);
    if (quitRequested_) {
        quit();
        return false;
    }

    if (options_.headless) {
        const int every = options_.headlessDrawEvery;
        draw = draw && every > 0 && headlessFrames_ % uint64_t(every) == 0;
        ++headlessFrames_;
    }
    drewThisFrame_ = draw && director->isAnimating();
    director->tick(frameDelta(), draw);
    if (drewThisFrame_ && flushDrawing_) flushDrawing_();
    if (frameCallback_) frameCallback_();

    if (!screenshots_.empty()) {
        // A headless screenshot shows the frame as the frame callback left it (a bot's drag
        // included), whether or not the tick drew it, so its pictures never depend on how often
        // the run draws
        if (!drewThisFrame_ || options_.headless) drawFrame();
        for (const std::string& path : screenshots_)
            if (!renderer_->saveScreenshot(path)) ++unsavedScreenshots_;
        screenshots_.clear();
    }
    if (director->isEnded() || quitRequested_) {
        quit();
        return false;
    }
    if (!options_.headless && !options_.inBrowser) paceFrame(frameStart);
    return true;
}

// Seconds since the last call. The counter moves on in fixed-frame runs too, though its measure is
// not used there. Otherwise a 2 s stall counts as 0.25 s, so the game does not leap ahead.
double SdlPlatform::frameDelta() {
    const uint64_t now = SDL_GetPerformanceCounter();
    const double measured = double(now - lastCounter_) / double(SDL_GetPerformanceFrequency());
    lastCounter_ = now;
    if (options_.headless || options_.fixedFrames) return kHeadlessFrame;
    return std::min(measured, kMaxFrameDelta);
}

void SdlPlatform::paceFrame(uint64_t frameStart) {
    // Vsync already waited when the display has it; otherwise hold to the frame interval
    const double interval = Director::getInstance()->getAnimationInterval();
    const double spent =
        double(SDL_GetPerformanceCounter() - frameStart) / double(SDL_GetPerformanceFrequency());
    // SDL_Delay takes whole milliseconds and the cast drops the fraction: with an interval of 1/60
    // s and 10 ms spent, 6.67 becomes a sleep of 6 ms.
    if (spent < interval) SDL_Delay(Uint32((interval - spent) * 1000));
}

// The running_ check lets the director be shut down just once, however often this is reached.
void SdlPlatform::quit() {
    if (!running_) return;
    running_ = false;
    Director::getInstance()->shutdown();
}

// Builds the draw list and renders it at once, outside the director's tick. Setting drewThisFrame_
// spares a second drawing when a screenshot follows in the same frame.
void SdlPlatform::drawFrame() {
    Director* director = Director::getInstance();
    director->drawScene(drawList_);
    renderer_->render(drawList_, director->getWinSize());
    drewThisFrame_ = true;
}

void SdlPlatform::requestScreenshot(const std::string& path) {
    screenshots_.push_back(path);
}

void SdlPlatform::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            quitRequested_ = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            enterBackground();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            enterForeground();
            break;
        case SDL_WINDOWEVENT:
            handleWindowEvent(event.window);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (event.key.repeat) break;
            if (isBackKey(event.key.keysym.scancode)) {
                handleBackKey(event.type == SDL_KEYDOWN);
            } else if (event.key.keysym.scancode == SDL_SCANCODE_F11 && event.type == SDL_KEYDOWN) {
                toggleFullscreen();
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID)
                break;
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                touchBegan(true, 0, pointToPixel(event.button.x, event.button.y));
            } else {
                touchEnded(true, 0, pointToPixel(event.button.x, event.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            touchMoved(true, 0, pointToPixel(event.motion.x, event.motion.y));
            break;
        case SDL_FINGERDOWN:
            touchBegan(false, event.tfinger.fingerId,
                       fingerPixel(event.tfinger.x, event.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            touchMoved(false, event.tfinger.fingerId,
                       fingerPixel(event.tfinger.x, event.tfinger.y));
            break;
        case SDL_FINGERUP:
            touchEnded(false, event.tfinger.fingerId,
                       fingerPixel(event.tfinger.x, event.tfinger.y));
            break;
        default:
            break;
    }
}

void SdlPlatform::handleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            windowResized(Size(float(event.data1), float(event.data2)));
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            enterBackground();
            break;
        case SDL_WINDOWEVENT_RESTORED:
            enterForeground();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (!options_.inBrowser) enterBackground();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (!options_.inBrowser) enterForeground();
            break;
        // A page's tab hidden or shown again
        case SDL_WINDOWEVENT_HIDDEN:
            if (options_.inBrowser) enterBackground();
            break;
        case SDL_WINDOWEVENT_SHOWN:
            if (options_.inBrowser) enterForeground();
            break;
        case SDL_WINDOWEVENT_CLOSE:
            quitRequested_ = true;
            break;
        default:
            break;
    }
}

Vec2 SdlPlatform::pixelsPerPoint() const {
    int pointsWide = 0, pointsHigh = 0, pixelsWide = 0, pixelsHigh = 0;
    SDL_GetWindowSize(window_, &pointsWide, &pointsHigh);
    if (!renderer_ || pointsWide <= 0 || pointsHigh <= 0 ||
        SDL_GetRendererOutputSize(renderer_->sdlRenderer(), &pixelsWide, &pixelsHigh) != 0 ||
        pixelsWide <= 0 || pixelsHigh <= 0)
        return {1, 1};
    return {float(pixelsWide) / float(pointsWide), float(pixelsHigh) / float(pointsHigh)};
}

Vec2 SdlPlatform::pointToPixel(int x, int y) const {
    const Vec2 perPoint = pixelsPerPoint();
    return {float(x) * perPoint.x, float(y) * perPoint.y};
}

void SdlPlatform::windowResized(Size points) {
    GLView* view = Director::getInstance()->getOpenGLView();
    if (!view || points.width <= 0 || points.height <= 0) return;
    // The frame and the game's pictures follow the drawable's pixels, not the window's points
    const Vec2 perPoint = pixelsPerPoint();
    const Size size(points.width * perPoint.x, points.height * perPoint.y);
    view->setWindowSize(size);
    const Rect frame = view->getFrameInWindow();
    renderer_->setFrameArea(Rect(frame.origin.x / size.width, frame.origin.y / size.height,
                                 frame.size.width / size.width, frame.size.height / size.height));
}

void SdlPlatform::setWindowIcon() {
    // An override that does not decode gives way to the packaged picture of the same name
    SDL_Surface* icon = FileUtils::loadFirstGood(
        FileUtils::getInstance()->candidatePaths(options_.iconFile),
        [](const std::string& path) { return path.empty() ? nullptr : IMG_Load(path.c_str()); },
        [](const SDL_Surface* loaded) { return loaded != nullptr; });
    if (!icon) {
        log("SdlPlatform: no window icon %s", options_.iconFile.c_str());
        return;
    }
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

void SdlPlatform::toggleFullscreen() {
    if (options_.headless) return;
    // The desktop fullscreen flag shares a bit with plain fullscreen, so either mode reads as
    // fullscreen here and is left for the window.
    bool fullscreen = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    // The resize that follows re-applies the design resolution
    SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlPlatform::handleBackKey(bool pressed) {
    if (background_) return;
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    if (pressed) {
        dispatcher->dispatchKeyPressed(KeyCode::Back);
    } else {
        dispatcher->dispatchKeyReleased(KeyCode::Back);
    }
}

// Minimising a window can also take its focus, so two events may ask for this; the check lets the
// first one through and drops the other. The touch in progress is forgotten, so its later moves
// and release are not handed on.
void SdlPlatform::enterBackground() {
    if (background_) return;
    background_ = true;
    touch_.down = false;
    Director* director = Director::getInstance();
    director->enterBackground();
    director->stopAnimation();
}

// Takes the steps of enterBackground in reverse: the animation runs again before the director is
// told of the return.
void SdlPlatform::enterForeground() {
    if (!background_) return;
    background_ = false;
    Director* director = Director::getInstance();
    director->startAnimation();
    director->enterForeground();
}

Vec2 SdlPlatform::fingerPixel(float x, float y) const {
    // Fingers come normalised to the window, whose view is in the drawable's pixels
    GLView* view = Director::getInstance()->getOpenGLView();
    Size window = view ? view->getWindowSize() : options_.windowSize;
    // A finger at 0.5, 0.25 in a 1024 x 768 window lands on pixel 512, 192.
    return {x * window.width, y * window.height};
}

// One touch is followed at a time: a second finger, or the mouse while a finger is down, is
// ignored until the first is lifted. Each accepted touch gets a new id, starting from 1.
void SdlPlatform::touchBegan(bool mouse, SDL_FingerID finger, Vec2 pixel) {
    GLView* view = Director::getInstance()->getOpenGLView();
    // A stopped game takes no input: a tap that was still queued would act on a frozen screen
    if (touch_.down || background_ || !view) return;
    touch_ = {true, mouse, finger, ++nextTouchId_};
    view->handleTouchBegan(touch_.id, pixel);
}

void SdlPlatform::touchMoved(bool mouse, SDL_FingerID finger, Vec2 pixel) {
    GLView* view = Director::getInstance()->getOpenGLView();
    // Mouse motion with no button held ends here. The mouse flag is compared as well as the
    // finger, because the mouse is passed in as finger 0 and a real finger may have that number
    // too.
    if (!touch_.down || touch_.mouse != mouse || touch_.finger != finger || !view) return;
    view->handleTouchMoved(touch_.id, pixel);
}

void SdlPlatform::touchEnded(bool mouse, SDL_FingerID finger, Vec2 pixel) {
    GLView* view = Director::getInstance()->getOpenGLView();
    if (!touch_.down || touch_.mouse != mouse || touch_.finger != finger || !view) return;
    // Frees the slot for the next touch; the id stays in place for the call below.
    touch_.down = false;
    view->handleTouchEnded(touch_.id, pixel);
}

}  // namespace engine
