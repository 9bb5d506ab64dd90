#include "core/util/frame_rate.h"

#include <cmath>

#include "engine/flow/coroutine.h"
#include "engine/time/application.h"
#include "engine/time/time.h"
#include "engine/ui/gui.h"

namespace core {

using engine::Time;

void Fps::Start() { StartCoroutine(Measure()); }

engine::Coroutine Fps::Measure() {
    for (;;) {
        if (Time::timeScale != 1.0f) {
            text = "Pause";
            co_await engine::Wait(0.5f);
            continue;
        }
        co_await engine::Wait(0.1f);
        // A frame of no length has no rate: keep the last one.
        if (Time::unscaledDeltaTime > 0.0f) {
            fps = 1.0f / Time::unscaledDeltaTime;
            text = "FPS :" + std::to_string(long(std::nearbyint(fps)));  // halves to even
        }
        co_await engine::Wait(0.5f);
    }
}

void Fps::OnGUI() { engine::GUI::Label(engine::Rect(5.0f, 10.0f, 100.0f, 25.0f), text, fontSize, textColor); }

void Fps::Reflect(engine::TypeBuilder<Fps>& t) {
    t.Field("text", &Fps::text);
    t.Get("fps", [](const Fps& f) { return f.fps; });
}

void FrameRate::Start() { engine::Application::targetFrameRate = 60; }

}  // namespace core
