#pragma once

namespace engine {

// The game's application object. The platform calls the hooks: GL context attributes before the
// view exists, the launch once, background and foreground as the app comes and goes
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The most recently created application, or null
    static Application* getInstance();

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    virtual void initGLContextAttrs() {}
};

}  // namespace engine
