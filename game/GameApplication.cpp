#include "game/GameApplication.h"

#include <cstdlib>

#include "bridge/PromoDeck.h"
#include "bridge/firebase/Analytics.h"
#include "bridge/firebase/App.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/jni/AppInitEntry.h"
#include "engine/jni/JniHelper.h"
#include "engine/scene/Node.h"
#include "game/Globals.h"
#include "game/LetterCatalogueCheck.h"
#include "game/SoundSwitches.h"
#include "game/loading_screen.h"

using namespace engine;

namespace {

// A static inside the function is built on first use, so the owner is ready however early it is
// asked for.
std::unique_ptr<GameApplication>& applicationOwner() {
    static std::unique_ptr<GameApplication> owner;
    return owner;
}

// 1/60 s as the float the engine is given
constexpr float kFrameInterval = 0.016666668f;

}  // namespace

void installGameApplication(std::unique_ptr<GameApplication> app) {
    applicationOwner() = std::move(app);
}

GameApplication* gameApplication() {
    return applicationOwner().get();
}

GameState& gameState() {
    GameApplication* app = gameApplication();
    // Every screen reads the state; without an application there is no game to go on with
    if (!app) {
        log("GameApplication: the game's state was asked for before an application was installed");
        std::abort();
    }
    return app->state();
}

extern "C" void abcAppInit(JNIEnv*) {
    installGameApplication(std::make_unique<GameApplication>());
}

GameApplication::~GameApplication() = default;

void GameApplication::initGLContextAttrs() {
    GLContextAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    attrs.multisamplingCount = 0;
    GLView::setGLContextAttrs(attrs);
}

bool GameApplication::applicationDidFinishLaunching() {
    Director* director = Director::getInstance();
    GLView* view = director->getOpenGLView();
    if (!view) {
        view = GLView::create({1024, 768});
        director->setOpenGLView(view);
    }
    director->setDisplayStats(false);
    director->setAnimationInterval(kFrameInterval);

    FileUtils* files = FileUtils::getInstance();
    files->setSearchPaths({files->getWritablePath()});
    state_.playableLetters = checkCatalogue(
        kLetterCatalogue, [files](const std::string& name) { return files->isFileExist(name); });

    UserDefault* settings = UserDefault::getInstance();
    settings->setFloatForKey(kAdScaleRatioKey, 1.0f);
    // The writer logged why; the key stays in memory and the next flush tries again
    if (!settings->flush())
        log("GameApplication: %s not saved at launch", settings->filePath().c_str());

    state_.iphone5pos = 0;

    startMusic();
    // At full music volume whatever the switch says: the menu's build sets it to the switch
    AudioEngine::getInstance()->setBackgroundMusicVolume(kMusicVolume);

    // No design resolution yet: this is the frame in pixels
    state_.ResolutionSize = director->getWinSize();
    state_.Device_Resosultion_Height = state_.ResolutionSize.height;

    const Size frame = view->getFrameSize();
    const float width = frame.width < frame.height ? 768 : 1024;
    const float height = frame.width > frame.height ? 768 : 1024;
    view->setDesignResolutionSize(width, height, ResolutionPolicy::ExactFit);

    firebase::App* app = firebase::App::Create(JniHelper::getEnv(), JniHelper::getActivity());
    firebase::analytics::Initialize(*app);

    director->runWithScene(loading_screen::createScene());
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    Director::getInstance()->stopAnimation();
    AudioEngine::getInstance()->pauseBackgroundMusic();
    AudioEngine::getInstance()->pauseAllEffects();
}

void GameApplication::applicationWillEnterForeground() {
    Director::getInstance()->startAnimation();
    AudioEngine::getInstance()->resumeBackgroundMusic();
    AudioEngine::getInstance()->resumeAllEffects();
}

void GameApplication::GetBannerHeight(Node* node) {
    // Music that stopped comes back within a second, at the volume its switch left
    if (!AudioEngine::getInstance()->isBackgroundMusicPlaying()) startMusic();
    if (node->getScaleY() != 1.0f) return;
    node->setAnchorPoint({0.5f, 0});
    int bannerHeight = bannerHeightForLayout();
    const float frameHeight = gameState().Device_Resosultion_Height;
    // Without a launch there is no frame height to measure the banner against
    if (frameHeight <= 0) return;
    node->setScaleY(node->getScaleY() - float(bannerHeight) / frameHeight);
}
