#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/director/sdl/SdlPlatform.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/render/Texture.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/fixtures/engine/LogCapture.h"
#include "tests/fixtures/engine/TempDir.h"

using namespace engine;

namespace {

// What a child's fingers and the back key did, in design units, and the app's life cycle
class RecordingApplication : public Application {
public:
    explicit RecordingApplication(Size design) : design_(design) {}

    bool applicationDidFinishLaunching() override {
        Director* director = Director::getInstance();
        // The tests use a 4:3 design in a 4:3 frame, so the exact fit scales both axes alike: a
        // frame of 1440 by 1080 gives 1.40625 for each.
        director->getOpenGLView()->setDesignResolutionSize(design_.width, design_.height,
                                                           ResolutionPolicy::ExactFit);
        auto* touches = EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](Touch* t, Event*) {
            journal.push_back(
                formatString("began %.1f %.1f", t->getLocation().x, t->getLocation().y));
            return true;
        };
        touches->onTouchMoved = [this](Touch* t, Event*) {
            journal.push_back(
                formatString("moved %.1f %.1f", t->getLocation().x, t->getLocation().y));
        };
        touches->onTouchEnded = [this](Touch* t, Event*) {
            journal.push_back(
                formatString("ended %.1f %.1f", t->getLocation().x, t->getLocation().y));
        };
        director->getEventDispatcher()->addEventListenerWithFixedPriority(touches, 1);
        auto* keys = EventListenerKeyboard::create();
        keys->onKeyPressed = [this](KeyCode k, Event*) {
            journal.push_back(formatString("pressed %d", int(k)));
        };
        keys->onKeyReleased = [this](KeyCode k, Event*) {
            journal.push_back(formatString("released %d", int(k)));
        };
        director->getEventDispatcher()->addEventListenerWithFixedPriority(keys, 1);
        director->runWithScene(Scene::create());
        return true;
    }
    void applicationDidEnterBackground() override { journal.push_back("background"); }
    void applicationWillEnterForeground() override { journal.push_back("foreground"); }

    std::vector<std::string> journal;

private:
    Size design_;
};

// SDL copies the event into its queue, so a temporary will do. A failed assertion here ends only
// this helper; the calling test is marked as failed but runs on.
void push(SDL_Event event) {
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// Positions are in window pixels, counted from the top left. The event is zeroed first, so
// whatever is not set here reads as zero.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// Here x and y are fractions of the window, from 0 to 1, and not pixels as for the mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Only the scancode is filled in and the key symbol stays zero, so a press is recognised by its
// scancode alone.
SDL_Event key(Uint32 type, SDL_Scancode scancode, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = scancode;
    e.key.repeat = repeat;
    return e;
}

// For a change of size the two data fields carry the new width and height.
SDL_Event windowEvent(Uint8 what, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

// A headless platform with a recording application, settings in a directory of its own
class PlatformFixture {
public:
    PlatformFixture(Size window, Size design) : app(design), platform(options(window)) {
        // The path has to be set before the launch, so that the settings the application writes
        // land in this test's own directory.
        FileUtils::getInstance()->setWritablePath(dir.path());
        UserDefault::getInstance()->reset();
        // Kept for the test to assert on, as a fatal assertion cannot be used in a constructor.
        started = platform.start(app);
    }
    ~PlatformFixture() {
        // This body runs before the members are destroyed, so the director is reset while the
        // application its listeners point to is still alive.
        Director::getInstance()->reset();
        UserDefault::getInstance()->reset();
        FileUtils::getInstance()->setWritablePath("");
    }
    static SdlPlatform::Options options(Size window) {
        SdlPlatform::Options o;
        o.headless = true;
        o.windowSize = window;
        return o;
    }
    // Leaves the journal empty, so each call gives what happened since the one before.
    std::vector<std::string> takeJournal() { return std::exchange(app.journal, {}); }

    // The order of these members matters: they are built from the top and destroyed from the
    // bottom, so the platform goes before the application it runs, and the directory goes last.
    fixtures::TempDir dir;
    RecordingApplication app;
    SdlPlatform platform;
    bool started = false;
};

struct WindowCase {
    const char* name;
    Size window;
    // The 4:3 frame the game shows in, in window pixels
    Rect frame;
};

class PlatformInputTest : public ::testing::TestWithParam<WindowCase> {};

// Any window shape shows the game in a centred 4:3 frame, and a touch lands where the frame shows
// it, whether it comes from the mouse or as a finger normalised to the window
TEST_P(PlatformInputTest, TouchesAreMappedThroughTheCentredFourByThreeFrame) {
    const WindowCase& c = GetParam();
    PlatformFixture fixture(c.window, {1024, 768});
    ASSERT_TRUE(fixture.started) << fixture.platform.error();
    GLView* view = Director::getInstance()->getOpenGLView();
    EXPECT_EQ(view->getFrameInWindow(), c.frame);
    EXPECT_EQ(view->getFrameSize(), c.frame.size);
    const Rect f = c.frame;
    // Works out the expected design position by itself. Window y runs down and design y runs up,
    // hence the flip. In the 1920 by 1080 window the middle is at 960, 540: (960 - 240) * 1024 /
    // 1440 is 512, and (1080 - 540) * 768 / 1080 is 384.
    auto design = [&](float px, float py) {
        return formatString("%.1f %.1f", (px - f.origin.x) * 1024 / f.size.width,
                            (f.size.height - (py - f.origin.y)) * 768 / f.size.height);
    };
    const Vec2 corner = f.origin, middle(f.getMidX(), f.getMidY()), far(f.getMaxX(), f.getMaxY());

    push(mouseButton(SDL_MOUSEBUTTONDOWN, int(corner.x), int(corner.y)));
    // Mouse positions are whole pixels, so a middle at 799.5 is sent as 799 and the expected value
    // is reckoned from the cut-off number. The finger below keeps the fraction and lands on 512,
    // 384 exactly.
    push(mouseMotion(int(middle.x), int(middle.y)));
    push(mouseButton(SDL_MOUSEBUTTONUP, int(far.x), int(far.y)));
    ASSERT_TRUE(fixture.platform.stepFrame());
    EXPECT_EQ(fixture.takeJournal(),
              (std::vector<std::string>{
                  "began 0.0 768.0", "moved " + design(float(int(middle.x)), float(int(middle.y))),
                  "ended 1024.0 0.0"}));

    const float w = c.window.width, h = c.window.height;
    push(finger(SDL_FINGERDOWN, 7, corner.x / w, corner.y / h));
    push(finger(SDL_FINGERMOTION, 7, middle.x / w, middle.y / h));
    push(finger(SDL_FINGERUP, 7, far.x / w, far.y / h));
    ASSERT_TRUE(fixture.platform.stepFrame());
    EXPECT_EQ(
        fixture.takeJournal(),
        (std::vector<std::string>{"began 0.0 768.0", "moved 512.0 384.0", "ended 1024.0 0.0"}));
}

// The frame is the largest 4:3 area that fits. A window of 1920 by 1080 is limited by its height:
// 1080 * 4 / 3 is 1440 wide, with 240 left on each side. One of 900 by 1600 is limited by its
// width: 675 high, with 462.5 above, which is expected as 462.
INSTANTIATE_TEST_SUITE_P(
    Windows, PlatformInputTest,
    ::testing::Values(WindowCase{"Landscape1024", {1024, 768}, {0, 0, 1024, 768}},
                      WindowCase{"Landscape2048", {2048, 1536}, {0, 0, 2048, 1536}},
                      WindowCase{"Wide1920x1080", {1920, 1080}, {240, 0, 1440, 1080}},
                      WindowCase{"Wide1600x900", {1600, 900}, {200, 0, 1200, 900}},
                      WindowCase{"Portrait768", {768, 1024}, {0, 224, 768, 576}},
                      WindowCase{"Portrait900x1600", {900, 1600}, {0, 462, 900, 675}},
                      WindowCase{"Square1000", {1000, 1000}, {0, 125, 1000, 750}}),
    [](const ::testing::TestParamInfo<WindowCase>& info) { return info.param.name; });

// A touch that begins even one pixel beside the frame, on any of its four sides, reaches
// nothing; one pixel inside each edge it reaches the game at that edge
TEST_P(PlatformInputTest, ATouchBegunJustBesideAnyEdgeOfTheFrameReachesNothing) {
    const WindowCase& c = GetParam();
    PlatformFixture fixture(c.window, {1024, 768});
    ASSERT_TRUE(fixture.started) << fixture.platform.error();
    const Rect f = c.frame;
    const int left = int(f.getMinX()), right = int(f.getMaxX()) - 1;
    const int top = int(f.getMinY()), bottom = int(f.getMaxY()) - 1;
    const int midX = int(f.getMidX()), midY = int(f.getMidY());
    auto began = [&](int x, int y) {
        push(mouseButton(SDL_MOUSEBUTTONDOWN, x, y));
        push(mouseButton(SDL_MOUSEBUTTONUP, x, y));
        EXPECT_TRUE(fixture.platform.stepFrame());
        std::vector<std::string> journal = fixture.takeJournal();
        return journal.empty() ? std::string("nothing") : journal.front();
    };
    auto design = [&](int x, int y) {
        return formatString("began %.1f %.1f", (float(x) - f.origin.x) * 1024 / f.size.width,
                            (f.size.height - (float(y) - f.origin.y)) * 768 / f.size.height);
    };
    const struct {
        const char* side;
        int x, y;
    } inside[] = {{"left", left, midY},
                  {"right", right, midY},
                  {"top", midX, top},
                  {"bottom", midX, bottom}},
      beside[] = {{"left", left - 1, midY},
                  {"right", right + 2, midY},
                  {"top", midX, top - 1},
                  {"bottom", midX, bottom + 2}};
    for (const auto& p : inside) EXPECT_EQ(began(p.x, p.y), design(p.x, p.y)) << p.side;
    for (const auto& p : beside) {
        const bool inWindow =
            p.x >= 0 && p.y >= 0 && p.x < int(c.window.width) && p.y < int(c.window.height);
        if (inWindow) {
            EXPECT_EQ(began(p.x, p.y), "nothing") << p.side;
        }
    }
}

struct PlatformTest : ::testing::Test {
    PlatformFixture fixture{{1024, 768}, {1024, 768}};
    // A reference into the fixture, which therefore has to be declared before it.
    SdlPlatform& platform = fixture.platform;
    Director* director = Director::getInstance();
};

TEST_F(PlatformTest, OnlyOneTouchAtATime) {
    ASSERT_TRUE(fixture.started) << platform.error();
    // Window y 668 is design y 100, as 768 - 668. While this touch is held, the whole touch of
    // finger 3 is ignored, and so is the right button.
    push(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 668));
    push(finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
    push(finger(SDL_FINGERMOTION, 3, 0.6f, 0.6f));
    push(finger(SDL_FINGERUP, 3, 0.6f, 0.6f));
    push(mouseButton(SDL_MOUSEBUTTONDOWN, 50, 50, SDL_BUTTON_RIGHT));
    push(mouseButton(SDL_MOUSEBUTTONUP, 200, 668));
    // Motion without a button held is no touch
    push(mouseMotion(300, 300));
    ASSERT_TRUE(platform.stepFrame());
    EXPECT_EQ(fixture.takeJournal(),
              (std::vector<std::string>{"began 100.0 100.0", "ended 200.0 100.0"}));
}

TEST_F(PlatformTest, EscapeAndTheAcBackKeyAreKeyCodeSix) {
    ASSERT_TRUE(fixture.started) << platform.error();
    push(key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE));
    // The repeat sent while the key is held and the letter key leave no entry, so six events make
    // four lines.
    push(key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, true));
    push(key(SDL_KEYUP, SDL_SCANCODE_ESCAPE));
    push(key(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK));
    push(key(SDL_KEYUP, SDL_SCANCODE_AC_BACK));
    push(key(SDL_KEYDOWN, SDL_SCANCODE_A));
    ASSERT_TRUE(platform.stepFrame());
    EXPECT_EQ(fixture.takeJournal(),
              (std::vector<std::string>{"pressed 6", "released 6", "pressed 6", "released 6"}));
}

TEST_F(PlatformTest, AResizedWindowRefitsTheFrameAndKeepsTheDesignResolution) {
    ASSERT_TRUE(fixture.started) << platform.error();
    // Queued ahead of the touches, so they are already mapped through the new frame, 1200 wide and
    // starting at x 200.
    push(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1600, 900));
    // (800 - 200) * 1024 / 1200 is 512, and (900 - 225) * 768 / 900 is 576. The release at x 1500
    // comes out as 1109.3, past the design width of 1024: a touch that began inside the frame
    // still gets its end.
    push(mouseButton(SDL_MOUSEBUTTONDOWN, 800, 225));
    // Beside the frame: outside the design area, where nothing is
    push(mouseButton(SDL_MOUSEBUTTONUP, 1500, 900));
    ASSERT_TRUE(platform.stepFrame());
    EXPECT_EQ(director->getOpenGLView()->getWindowSize(), Size(1600, 900));
    EXPECT_EQ(director->getOpenGLView()->getFrameInWindow(), Rect(200, 0, 1200, 900));
    EXPECT_EQ(director->getWinSize(), Size(1024, 768));
    EXPECT_EQ(fixture.takeJournal(),
              (std::vector<std::string>{"began 512.0 576.0", "ended 1109.3 0.0"}));

    // A touch that begins beside the frame reaches nothing, even where it goes
    push(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 450));
    push(mouseMotion(800, 450));
    push(mouseButton(SDL_MOUSEBUTTONUP, 800, 450));
    ASSERT_TRUE(platform.stepFrame());
    EXPECT_TRUE(fixture.takeJournal().empty());
}

// Fingers come normalised to the window as it is now, so after a resize they are mapped through
// the new window and its new frame, wide or tall
TEST_F(PlatformTest, FingersAfterAResizeLandThroughTheNewFrame) {
    ASSERT_TRUE(fixture.started) << platform.error();
    ASSERT_TRUE(platform.stepFrame());
    const struct {
        int width, height;
        Vec2 down, up;
        std::vector<std::string> heard;
    } resizes[] = {
        {1600, 900, {800, 225}, {1100, 675}, {"began 512.0 576.0", "ended 768.0 192.0"}},
        {600, 1000, {300, 500}, {150, 387.5f}, {"began 512.0 384.0", "ended 256.0 576.0"}},
    };
    for (const auto& r : resizes) {
        SCOPED_TRACE(testing::Message() << r.width << "x" << r.height);
        push(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, r.width, r.height));
        const float w = float(r.width), h = float(r.height);
        push(finger(SDL_FINGERDOWN, 5, r.down.x / w, r.down.y / h));
        push(finger(SDL_FINGERUP, 5, r.up.x / w, r.up.y / h));
        ASSERT_TRUE(platform.stepFrame());
        EXPECT_EQ(fixture.takeJournal(), r.heard);
    }
}

TEST_F(PlatformTest, MinimisingStopsTheLoopAndRestoringStartsItWithAZeroDelta) {
    ASSERT_TRUE(fixture.started) << platform.error();
    ASSERT_TRUE(platform.stepFrame());
    const double before = director->getTotalTime();

    push(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    // Losing the focus comes along with minimising and must not send the application to the
    // background twice; the journal below has a single entry for each way.
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    // In the background a step still returns true, so the loop lives on, but no game time passes.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(platform.stepFrame());
    EXPECT_TRUE(platform.isInBackground());
    EXPECT_FALSE(director->isAnimating());
    EXPECT_EQ(director->getTotalTime(), before);

    push(windowEvent(SDL_WINDOWEVENT_RESTORED));
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    ASSERT_TRUE(platform.stepFrame());
    // The first frame after the return counts as no time, so the game does not leap ahead by the
    // time spent away; the next has the usual length.
    EXPECT_EQ(director->getDeltaTime(), 0);
    ASSERT_TRUE(platform.stepFrame());
    EXPECT_EQ(director->getDeltaTime(), SdlPlatform::kHeadlessFrame);
    EXPECT_EQ(fixture.takeJournal(), (std::vector<std::string>{"background", "foreground"}));
}

// A monkey run found a stray tap reaching a stopped game: the exit popup answered while nothing
// could move on, so the screen and its flag disagreed until the app came back
TEST_F(PlatformTest, TouchesAndTheBackKeyWaitingWhileInTheBackgroundReachNothing) {
    ASSERT_TRUE(fixture.started) << platform.error();
    push(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    ASSERT_TRUE(platform.stepFrame());
    push(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 668));
    push(mouseButton(SDL_MOUSEBUTTONUP, 100, 668));
    push(finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
    push(finger(SDL_FINGERUP, 3, 0.5f, 0.5f));
    push(key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE));
    push(key(SDL_KEYUP, SDL_SCANCODE_ESCAPE));
    // This step takes the waiting input out of the queue and drops it, so none of it turns up
    // after the return.
    ASSERT_TRUE(platform.stepFrame());
    push(windowEvent(SDL_WINDOWEVENT_RESTORED));
    // Queued behind the restore and handled in the same step, so the application is already in the
    // foreground and this touch counts.
    push(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 668));
    ASSERT_TRUE(platform.stepFrame());
    EXPECT_EQ(fixture.takeJournal(),
              (std::vector<std::string>{"background", "foreground", "began 100.0 100.0"}));
}

// Every way a desktop or a phone takes the app away cancels the touch it held, at the last point
// the finger reached; the finger's moves and lift meanwhile reach nobody, and back in front the
// next touch is taken as usual
TEST_F(PlatformTest, EachWayToTheBackgroundCancelsTheHeldTouch) {
    ASSERT_TRUE(fixture.started) << platform.error();
    // The first scene comes in, which would cancel a touch of its own
    ASSERT_TRUE(platform.stepFrame());
    auto* cancels = EventListenerTouchOneByOne::create();
    cancels->onTouchBegan = [](Touch*, Event*) { return true; };
    cancels->onTouchCancelled = [this](Touch* t, Event*) {
        fixture.app.journal.push_back(
            formatString("cancelled %.1f %.1f", t->getLocation().x, t->getLocation().y));
    };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(cancels, 2);
    SDL_Event appAway{}, appBack{};
    appAway.type = SDL_APP_WILLENTERBACKGROUND;
    appBack.type = SDL_APP_DIDENTERFOREGROUND;
    const struct {
        const char* name;
        SDL_Event away, back;
    } trips[] = {
        {"minimised", windowEvent(SDL_WINDOWEVENT_MINIMIZED),
         windowEvent(SDL_WINDOWEVENT_RESTORED)},
        {"focus lost", windowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
         windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
        {"app to the background", appAway, appBack},
    };
    for (const auto& trip : trips) {
        SCOPED_TRACE(trip.name);
        push(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 668));
        push(mouseMotion(200, 568));
        push(trip.away);
        push(mouseMotion(300, 468));
        push(mouseButton(SDL_MOUSEBUTTONUP, 300, 468));
        ASSERT_TRUE(platform.stepFrame());
        EXPECT_TRUE(platform.isInBackground());
        push(trip.back);
        push(mouseButton(SDL_MOUSEBUTTONDOWN, 400, 368));
        push(mouseButton(SDL_MOUSEBUTTONUP, 410, 368));
        ASSERT_TRUE(platform.stepFrame());
        EXPECT_EQ(fixture.takeJournal(),
                  (std::vector<std::string>{"began 100.0 100.0", "moved 200.0 200.0", "background",
                                            "cancelled 200.0 200.0", "foreground",
                                            "began 400.0 400.0", "ended 410.0 400.0"}));
    }
}

struct SurroundCase {
    const char* name;
    Size window;
    // Where the game shows, in window pixels
    Rect frame;
    // Some of the window is the scene beyond the frame; some is further out than it reaches
    bool showsBeyond, showsPlain;
};

class PlatformSurroundTest : public ::testing::TestWithParam<SurroundCase> {};

// A window of any shape shows the game in its frame, at the frame's place and nowhere else, and
// around it, beside or above and below, the scene's own nodes at the frame's scale, out to the
// window's last column and row; beyond what they reach the window is plain
TEST_P(PlatformSurroundTest, TheSceneGoesOnAroundTheFrameAtItsScaleAndIsPlainBeyond) {
    const SurroundCase& c = GetParam();
    PlatformFixture fixture(c.window, {1024, 768});
    ASSERT_TRUE(fixture.started) << fixture.platform.error();
    ASSERT_TRUE(fixture.platform.stepFrame());
    auto solid = [](Color4B colour, const char* name) {
        std::vector<uint8_t> pixels;
        for (int i = 0; i < 16; ++i)
            pixels.insert(pixels.end(), {colour.r, colour.g, colour.b, colour.a});
        return Sprite::createWithTexture(Texture::createWithPixels(4, 4, pixels, name));
    };
    // The scene reaches kReach units beyond the design area on every side
    constexpr float kReach = 100;
    const Color4B game{200, 60, 40, 255}, beyond{40, 120, 220, 255};
    Sprite* under = solid(beyond, "beyond");
    under->setPosition(512, 384);
    under->setScale((1024 + 2 * kReach) / 4, (768 + 2 * kReach) / 4);
    Sprite* cover = solid(game, "game");
    cover->setPosition(512, 384);
    cover->setScale(256, 192);
    Scene* scene = Director::getInstance()->getRunningScene();
    scene->addChild(under);
    scene->addChild(cover);

    ASSERT_EQ(Director::getInstance()->getOpenGLView()->getFrameInWindow(), c.frame);
    fixture.platform.drawFrame();
    const FramePixels shown = fixture.platform.renderer()->readFrame();
    ASSERT_EQ(shown.width, int(c.window.width));
    ASSERT_EQ(shown.height, int(c.window.height));

    // Each pixel's centre in design units, through the frame's own scale
    const float scale = c.frame.size.width / 1024;
    const float left = c.frame.getMinX(), bottom = c.frame.getMaxY();
    const int w = shown.width, h = shown.height;
    int checked[3] = {};
    for (int y = 0; y < h; y += 3) {
        for (int x = 0; x < w; x += 3) {
            const float dx = (float(x) + 0.5f - left) / scale;
            const float dy = (bottom - float(y) - 0.5f) / scale;
            // How far inside a rectangle grown by `grow` units, in pixels; near 0 is its edge
            auto inside = [&](float grow) {
                return std::min({dx + grow, 1024 + grow - dx, dy + grow, 768 + grow - dy}) * scale;
            };
            const float inGame = inside(0), inBeyond = inside(kReach);
            Color4B expected;
            int kind = 0;
            if (inGame > 1.5f) {
                expected = game;
            } else if (inGame < -1.5f && inBeyond > 1.5f) {
                expected = beyond, kind = 1;
            } else if (inBeyond < -1.5f) {
                expected = {SdlRenderer::kPlainFill.r, SdlRenderer::kPlainFill.g,
                            SdlRenderer::kPlainFill.b, 255};
                kind = 2;
            } else {
                continue;
            }
            ++checked[kind];
            const uint8_t* p = &shown.rgba[(size_t(y) * w + x) * 4];
            ASSERT_NEAR(p[0], expected.r, 3) << x << ", " << y;
            ASSERT_NEAR(p[1], expected.g, 3) << x << ", " << y;
            ASSERT_NEAR(p[2], expected.b, 3) << x << ", " << y;
        }
    }
    EXPECT_GT(checked[0], 1000);
    EXPECT_EQ(checked[1] > 0, c.showsBeyond);
    EXPECT_EQ(checked[2] > 0, c.showsPlain);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, PlatformSurroundTest,
    ::testing::Values(SurroundCase{"Wide", {1000, 500}, {166, 0, 667, 500}, true, true},
                      SurroundCase{"Tall", {600, 1000}, {0, 275, 600, 450}, true, true},
                      SurroundCase{"NearlySquare", {700, 640}, {0, 57, 700, 525}, true, false},
                      SurroundCase{"FourByThree", {800, 600}, {0, 0, 800, 600}, false, false}),
    [](const ::testing::TestParamInfo<SurroundCase>& info) { return info.param.name; });

TEST_F(PlatformTest, HeadlessFramesAreExactSixtiethsAndDrawnOnlyForScreenshots) {
    ASSERT_TRUE(fixture.started) << platform.error();
    ASSERT_TRUE(platform.stepFrame());
    // Drawing this sprite would upload its texture, so the upload count shows whether a frame was
    // drawn.
    director->getRunningScene()->addChild(
        Sprite::createWithTexture(Texture::createPlaceholder("drawn only when asked")));
    std::vector<double> deltas;
    platform.setFrameCallback([&] { deltas.push_back(director->getDeltaTime()); });
    for (int i = 0; i < 600; ++i) ASSERT_TRUE(platform.stepFrame());
    // Compared for equality, without tolerance: the step is a fixed number and not a measured
    // time.
    EXPECT_EQ(deltas, std::vector<double>(600, 1.0 / 60));
    EXPECT_EQ(platform.renderer()->uploadCount(), 0u);

    std::string shot = fixture.dir.file("shot.png");
    platform.requestScreenshot(shot);
    ASSERT_TRUE(platform.stepFrame());
    EXPECT_TRUE(std::filesystem::exists(shot));
    EXPECT_EQ(platform.renderer()->uploadCount(), 1u);
    EXPECT_EQ(platform.unsavedScreenshots(), 0u);
}

TEST_F(PlatformTest, AScreenshotThatCannotBeSavedIsCountedAndTheLoopGoesOn) {
    ASSERT_TRUE(fixture.started) << platform.error();
    // The folder does not exist, so this save fails. The second request, made for the same frame,
    // must still be met.
    platform.requestScreenshot(fixture.dir.file("no-such-folder/shot.png"));
    platform.requestScreenshot(fixture.dir.file("shot.png"));
    ASSERT_TRUE(platform.stepFrame());
    EXPECT_EQ(platform.unsavedScreenshots(), 1u);
    EXPECT_TRUE(std::filesystem::exists(fixture.dir.file("shot.png")));
    ASSERT_TRUE(platform.stepFrame());
    // Still one after another frame: the failed request is dropped and not tried again.
    EXPECT_EQ(platform.unsavedScreenshots(), 1u);
}

TEST_F(PlatformTest, ClosingTheWindowShutsDownWithTheSettingsWritten) {
    ASSERT_TRUE(fixture.started) << platform.error();
    UserDefault::getInstance()->setStringForKey("letter", "A");
    push(windowEvent(SDL_WINDOWEVENT_CLOSE));
    EXPECT_FALSE(platform.stepFrame());
    // Once shut down, the platform keeps answering false to further steps.
    EXPECT_FALSE(platform.stepFrame());
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(fixture.dir.file(UserDefault::kFileName)));
}

TEST_F(PlatformTest, TheLoopEndsWhenTheDirectorEnds) {
    ASSERT_TRUE(fixture.started) << platform.error();
    int frames = 0;
    platform.setFrameCallback([&] {
        // Ending from inside the callback closes the loop after this frame, so there is no fourth
        // call and the blocking run below returns.
        if (++frames == 3) director->end();
    });
    platform.run();
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(director->getRunningScene(), nullptr);
}

// The host's hand-over before the launch (its activity) waits in the queue for the game thread;
// the launch already finds it done, not a frame later
TEST(PlatformLaunchTest, WorkPostedBeforeTheStartIsDoneBeforeTheLaunch) {
    class LaunchRecorder : public RecordingApplication {
    public:
        explicit LaunchRecorder(std::vector<std::string>& order)
            : RecordingApplication({1024, 768}), order_(order) {}
        bool applicationDidFinishLaunching() override {
            // Noted before the base class sets anything up, so the list shows what was done before
            // the launch began.
            order_.push_back("launch");
            return RecordingApplication::applicationDidFinishLaunching();
        }

    private:
        std::vector<std::string>& order_;
    };
    fixtures::TempDir dir;
    FileUtils::getInstance()->setWritablePath(dir.path());
    std::vector<std::string> order;
    // Posted before a platform exists; the queue belongs to the director and holds the work until
    // the start.
    Director::getInstance()->getMainThreadQueue().post([&] { order.push_back("posted"); });
    LaunchRecorder app(order);
    {
        SdlPlatform platform(PlatformFixture::options({1024, 768}));
        ASSERT_TRUE(platform.start(app)) << platform.error();
        // A frame after the launch must not run the posted work a second time.
        platform.stepFrame();
    }
    EXPECT_EQ(order, (std::vector<std::string>{"posted", "launch"}));
    Director::getInstance()->reset();
    UserDefault::getInstance()->reset();
    FileUtils::getInstance()->setWritablePath("");
}

// The driver is the name SDL is told to use, and the cause is a piece of text that the platform's
// error has to contain.
struct VideoFailure {
    const char* driver;
    const char* cause;
};

class PlatformStartTest : public ::testing::TestWithParam<VideoFailure> {};

TEST_P(PlatformStartTest, AWindowWithoutADisplayFailsNamingTheCauseAndSuggestingHeadless) {
    fixtures::LogCapture log;
    // Override priority puts this ahead of a driver chosen through the environment.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, GetParam().driver, SDL_HINT_OVERRIDE);
    RecordingApplication app({1024, 768});
    {
        // Default options do not ask for headless, so this start needs a display.
        SdlPlatform platform(SdlPlatform::Options{});
        EXPECT_FALSE(platform.start(app));
        EXPECT_TRUE(platform.displayMissing());
        EXPECT_NE(platform.error().find(GetParam().cause), std::string::npos) << platform.error();
        EXPECT_NE(platform.error().find("--headless"), std::string::npos) << platform.error();
    }
    // The hint holds for the whole process and would otherwise reach the tests that run after this
    // one.
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    EXPECT_EQ(log.countContaining("--headless"), 1u);
    // The application was not told of a background or foreground change, nor of any input.
    EXPECT_TRUE(app.journal.empty());
    Director::getInstance()->reset();
}

// An unknown driver fails to start; with no display SDL 2.26 quietly picks offscreen
INSTANTIATE_TEST_SUITE_P(Drivers, PlatformStartTest,
                         ::testing::Values(VideoFailure{"nosuchdriver", "nosuchdriver"},
                                           VideoFailure{"offscreen", "no display found"}));

}  // namespace
