// The application: platform, renderer, audio and the frame loop, in one of three run modes.
#pragma once

#include <memory>
#include <string>

#include "app/automation.h"
#include "app/options.h"

namespace engine {
class Platform;
class Renderer;
}  // namespace engine

namespace app {

class App : public AutomationHost {
public:
    explicit App(Options options);
    ~App() override;

    // Sets everything up and runs until quit; returns the process exit code.
    int Run();
    // Only the set-up (for a harness that drives frames itself through RunFrame); false when the
    // game could not start.
    bool Start() { return Init(); }

    // AutomationHost
    void RunFrame(const std::function<void()>& inject) override;
    float frameSeconds() const override;
    bool Screenshot(const std::string& path, std::string& error) override;
    std::optional<glm::vec2> ScreenPointOf(engine::GameObject* obj) override;
    bool PressButton(engine::GameObject* obj, std::string& error) override;
    glm::vec2 screenSize() const override;
    bool Interrupted() const override;

private:
    bool Init();
    void Shutdown();
    int RunScript();
    int RunInteractive();
    int RunDemo();
    void Render();
    float NextFrameSeconds();

    Options options_;
    std::unique_ptr<engine::Platform> platform_;
    std::unique_ptr<engine::Renderer> renderer_;
    uint64_t lastTicks_ = 0;
    bool fixedClock_ = true;
    bool neverSleep_ = false;
};

}  // namespace app
