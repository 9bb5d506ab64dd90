#include "app/app.h"

#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>

#include "ads/ads_clock.h"
#include "ads/store_link.h"
#include "app/content_search.h"
#include "app/scene_list.h"
#include "core/art/game_sprites.h"
#include "core/text/text_lookup.h"
#include "engine/audio/audio_system.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/net/ad_networks.h"
#include "engine/net/ad_settings.h"
#include "engine/object/runtime.h"
#include "engine/object/scene.h"
#include "engine/platform/window.h"
#include "engine/render/renderer.h"
#include "engine/store/content.h"
#include "engine/store/data_folder.h"
#include "engine/store/prefs.h"
#include "engine/text/system_language.h"
#include "engine/time/application.h"
#include "engine/time/random.h"
#include "engine/time/time.h"

namespace app {
namespace Log = engine::Log;

namespace {
// SIGINT / SIGTERM: the frame loop ends after the current frame, the store is closed and the
// process exits with 128 + the signal. No SA_RESTART, so a blocking read of the script is cut.
volatile std::sig_atomic_t gSignal = 0;
void OnSignal(int sig) { gSignal = sig; }
// Script lines from a file descriptor. A read cut by a stop signal ends the script (the stream
// library would retry it and keep a stopped run waiting for input).
class ScriptReader {
public:
    explicit ScriptReader(int fd) : fd_(fd) {}
    ~ScriptReader() {
        if (fd_ > 0) ::close(fd_);
    }
    bool Next(std::string& line) {
        line.clear();
        for (;;) {
            size_t nl = buffer_.find('\n', pos_);
            if (nl != std::string::npos) {
                line.assign(buffer_, pos_, nl - pos_);
                pos_ = nl + 1;
                return true;
            }
            if (eof_) {
                if (pos_ >= buffer_.size()) return false;
                line.assign(buffer_, pos_, std::string::npos);
                pos_ = buffer_.size();
                return true;
            }
            buffer_.erase(0, pos_);
            pos_ = 0;
            char chunk[4096];
            ssize_t n = ::read(fd_, chunk, sizeof chunk);
            if (n > 0) {
                buffer_.append(chunk, size_t(n));
            } else if (n == 0) {
                eof_ = true;
            } else if (errno == EINTR) {
                if (gSignal) return false;
            } else {
                eof_ = true;
            }
        }
    }

private:
    int fd_;
    std::string buffer_;
    size_t pos_ = 0;
    bool eof_ = false;
};

void InstallSignalHandlers() {
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

engine::PlatformMode ToPlatformMode(RunMode m) {
    switch (m) {
        case RunMode::Windowed:
            return engine::PlatformMode::Windowed;
        case RunMode::Offscreen:
            return engine::PlatformMode::Offscreen;
        case RunMode::Headless:
            return engine::PlatformMode::Headless;
    }
    return engine::PlatformMode::Headless;
}

void Print(const std::string& answer) {
    if (answer.empty()) return;
    std::fwrite(answer.data(), 1, answer.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}
}  // namespace

App::App(Options options) : options_(std::move(options)) {}

App::~App() { Shutdown(); }

float App::frameSeconds() const { return options_.frameDt; }

glm::vec2 App::screenSize() const { return {float(engine::Screen::width), float(engine::Screen::height)}; }

bool App::Init() {
    InstallSignalHandlers();

    {
        ContentSearch content = FindContent(options_.contentDir, std::getenv("WILDTOWN_CONTENT"),
                                            ExecutableDir(), WILDTOWN_INSTALL_CONTENT);
        if (!content.found) {
            std::fprintf(stderr, "wildtown: %s\n", content.error.c_str());
            return false;
        }
        engine::Content::SetDefaultDir(*content.found);
    }

    if (options_.lang) {
        if (!engine::SetSystemLanguageOverride(*options_.lang)) {
            std::string known;
            for (auto n : engine::KnownLanguageNames()) known += (known.empty() ? "" : ", ") + std::string(n);
            std::fprintf(stderr, "wildtown: unknown language '%s' (known: %s)\n", options_.lang->c_str(),
                         known.c_str());
            return false;
        }
        // Applied now as well as by the splash, so a run that starts in another scene has it too.
        core::TextLookup::ApplySystemLanguage();
    }

    if (options_.date) {
        std::string err;
        if (!ads::AdsClock::SetDateOverride(*options_.date, err)) {
            std::fprintf(stderr, "wildtown: --date: %s\n", err.c_str());
            return false;
        }
    }
    engine::AdSettings ads;
    ads.backgroundDelivery = options_.mode == RunMode::Windowed;  // as real networks may
    {
        std::string err;
        if (options_.adsConfig && !ads.LoadFile(*options_.adsConfig, err)) {
            std::fprintf(stderr, "wildtown: --ads-config: %s\n", err.c_str());
            return false;
        }
        if (!ads.ApplyOverrides(options_.adSettings, err)) {
            std::fprintf(stderr, "wildtown: --ad: %s\n", err.c_str());
            return false;
        }
    }
    engine::AdNetworks::Install();
    engine::AdNetworks::Configure(ads);
    // Scripted runs never launch a browser or a store app.
    if (options_.mode != RunMode::Windowed) ads::StoreLink::SetOpener(ads::StoreLink::LogOnlyOpener);

    RegisterScenes();
    if (options_.scene && !engine::SceneManager::Exists(*options_.scene)) {
        std::string known;
        for (auto& n : engine::SceneManager::SceneNames()) known += (known.empty() ? "" : ", ") + n;
        std::fprintf(stderr, "wildtown: no scene named '%s' (scenes: %s)\n", options_.scene->c_str(),
                     known.c_str());
        return false;
    }

    if (options_.dataDir) engine::DataFolder::SetPath(*options_.dataDir);
    engine::SavedPrefs::UsePersistentStore();

    engine::Random::InitState(
        options_.seed
            ? *options_.seed
            : (options_.mode == RunMode::Windowed ? uint32_t(SDL_GetTicks64() ^ time(nullptr)) : 12345u));

    platform_ = std::make_unique<engine::Platform>();
    engine::PlatformConfig config;
    config.mode = ToPlatformMode(options_.mode);
    config.width = options_.width;
    config.height = options_.height;
    config.fullscreen = options_.fullscreen;
    if (!platform_->Init(config)) {
        if (config.mode == engine::PlatformMode::Headless) return false;
        Log::Warning(std::string("could not open the ") + engine::PlatformModeName(config.mode) +
                     " display; running headless");
        options_.mode = RunMode::Headless;
        config.mode = engine::PlatformMode::Headless;
        if (!platform_->Init(config)) return false;
    }
    fixedClock_ = options_.mode != RunMode::Windowed;
    renderer_ = platform_->HasGL() ? engine::CreateGLRenderer(platform_->Framebuffer())
                                   : engine::CreateNullRenderer();
    if (!renderer_) {
        Log::Warning("the GL renderer could not start; drawing nothing");
        renderer_ = engine::CreateNullRenderer();
    }
    if (options_.msaa) {
        engine::RenderSettings settings = renderer_->settings();
        settings.msaaSamples = *options_.msaa;
        renderer_->SetSettings(settings);
    }
    core::RegisterGameSprites(renderer_.get());  // portraits, icons, cards: drawn once, by name
    glm::ivec2 size = platform_->DrawableSize();
    if (size.x <= 0 || size.y <= 0) size = {options_.width, options_.height};
    engine::Screen::width = size.x;
    engine::Screen::height = size.y;
    engine::Screen::fullScreen = options_.fullscreen;
    platform_->SetResizeCallback([](glm::ivec2 s) {
        engine::Screen::width = s.x;
        engine::Screen::height = s.y;
    });
    // Only a window plays sound: offscreen runs make pictures, and probing for a sound card that
    // is not there cost them a tenth of a second at start-up. Sources still play out silently.
    engine::AudioSystem::OpenDevice(options_.mode != RunMode::Windowed);

    char banner[160];
    std::snprintf(banner, sizeof banner, "wildtown %s (%s, %s renderer, %dx%d)", WILDTOWN_VERSION,
                  engine::PlatformModeName(config.mode), renderer_->Name(), size.x, size.y);
    Log::Info(banner);

    if (options_.scene)
        engine::SceneManager::LoadScene(*options_.scene);
    else if (engine::SceneManager::sceneCountInBuildSettings() > 0)
        engine::SceneManager::LoadScene(0);
    lastTicks_ = SDL_GetPerformanceCounter();
    RunFrame({});  // the first scene is in place before anything else happens
    return true;
}

void App::Shutdown() {
    if (!platform_) return;
    engine::Runtime::Reset();
    engine::AudioSystem::CloseDevice();
    renderer_.reset();
    platform_->Shutdown();
    platform_.reset();
}

float App::NextFrameSeconds() {
    if (fixedClock_) return options_.frameDt;
    uint64_t now = SDL_GetPerformanceCounter();
    float dt = float(double(now - lastTicks_) / double(SDL_GetPerformanceFrequency()));
    lastTicks_ = now;
    return dt;
}

void App::RunFrame(const std::function<void()>& inject) {
    if (!fixedClock_ && engine::Application::targetFrameRate > 0) {
        // Pace to the target frame rate (vsync may pace us already).
        double budget = 1.0 / engine::Application::targetFrameRate;
        double spent =
            double(SDL_GetPerformanceCounter() - lastTicks_) / double(SDL_GetPerformanceFrequency());
        if (spent < budget) SDL_Delay(uint32_t((budget - spent) * 1000.0));
    }
    float dt = NextFrameSeconds();
    engine::Input::BeginFrame(dt);
    glm::ivec2 drawable = platform_->DrawableSize();
    platform_->PollEvents([&](const SDL_Event& e) {
        if (e.type == SDL_KEYDOWN && !e.key.repeat &&
            (e.key.keysym.sym == SDLK_F11 ||
             (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
            platform_->ToggleFullscreen();
            engine::Screen::fullScreen = platform_->IsFullscreen();
            return;
        }
        engine::Input::HandleSdlEvent(e, drawable);
    });
    if (platform_->QuitRequested() || gSignal) engine::Application::Quit();
    // Settings the game may change at any time.
    if (engine::Screen::fullScreen != platform_->IsFullscreen() && options_.mode == RunMode::Windowed)
        platform_->SetFullscreen(engine::Screen::fullScreen);
    if (engine::Screen::neverSleep != neverSleep_) {
        neverSleep_ = engine::Screen::neverSleep;
        platform_->SetNeverSleep(neverSleep_);
    }
    if (inject) inject();
    BeforeStep();
    engine::Runtime::Step(dt);
    engine::AudioSystem::Update(dt);
    Render();
}

void App::Render() {
    if (renderer_->IsNull() && options_.mode == RunMode::Headless) {
        RenderFrame(*renderer_);  // keeps counters and visibility the same as a drawn frame
        return;
    }
    glm::ivec2 size = platform_->DrawableSize();
    renderer_->BeginFrame(size);
    RenderFrame(*renderer_);
    renderer_->EndFrame();
    platform_->Present();
}

bool App::Screenshot(const std::string& path, std::string& error) {
    if (renderer_->IsNull()) {
        error = "no picture in headless mode (use --offscreen or a window)";
        return false;
    }
    // Draw the current state again so the file matches what the player sees now.
    glm::ivec2 size = platform_->DrawableSize();
    renderer_->BeginFrame(size);
    RenderFrame(*renderer_);
    renderer_->EndFrame();  // the interface is drawn here, on top of the cameras
    if (!renderer_->Screenshot(path)) {
        error = "could not write " + path;
        return false;
    }
    return true;
}

int App::RunScript() {
    ScriptDriver driver(*this);
    int fd = 0;  // standard input for "-"
    if (*options_.script != "-") {
        fd = ::open(options_.script->c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            std::fprintf(stderr, "wildtown: cannot read script '%s'\n", options_.script->c_str());
            return 2;
        }
    }
    ScriptReader reader(fd);
    if (fixedClock_) {
        // Frames advance only through commands: the same script gives the same run.
        std::string line;
        while (!driver.quitRequested() && !engine::Application::isQuitting && !gSignal && reader.Next(line))
            Print(driver.Execute(line));
        return driver.exitCode();
    }
    // Windowed: the game keeps running between commands, read on a helper thread.
    std::mutex m;
    std::deque<std::string> lines;
    bool eof = false;
    std::thread readerThread([&] {
        std::string line;
        while (reader.Next(line)) {
            std::lock_guard lock(m);
            lines.push_back(line);
        }
        std::lock_guard lock(m);
        eof = true;
    });
    readerThread.detach();  // it may sit on a blocking read of stdin at exit
    for (;;) {
        std::optional<std::string> next;
        bool done = false;
        {
            std::lock_guard lock(m);
            if (!lines.empty()) {
                next = std::move(lines.front());
                lines.pop_front();
            } else {
                done = eof;
            }
        }
        if (next)
            Print(driver.Execute(*next));
        else if (done)
            break;
        else
            RunFrame({});
        if (driver.quitRequested() || engine::Application::isQuitting || gSignal) break;
    }
    return driver.exitCode();
}

int App::RunInteractive() {
    while (!engine::Application::isQuitting) RunFrame({});
    return 0;
}

int App::RunDemo() {
    // No script given in a fixed-clock mode: play a few seconds and say what happened.
    int frames = int(10.0f / options_.frameDt);
    for (int i = 0; i < frames && !engine::Application::isQuitting; ++i) RunFrame({});
    std::printf("{\"ok\":true,\"scene\":\"%s\",\"frames\":%d,\"time\":%.2f}\n",
                engine::SceneManager::GetActiveScene().name().c_str(), engine::Time::frameCount,
                double(engine::Time::time));
    return 0;
}

bool App::Interrupted() const { return gSignal != 0; }

int App::Run() {
    if (!Init()) return 2;
    int code = 0;
    if (options_.script)
        code = RunScript();
    else if (fixedClock_)
        code = RunDemo();
    else
        code = RunInteractive();
    Shutdown();
    engine::SavedPrefs::Use(nullptr);  // closes the saved game's store
    if (gSignal) {
        Log::Info(std::string("stopped by signal ") + std::to_string(int(gSignal)));
        return 128 + int(gSignal);
    }
    return code;
}

}  // namespace app
