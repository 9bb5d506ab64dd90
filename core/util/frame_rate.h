// The frame-rate label (top-left corner of the overlay) and the frame-rate cap.
#pragma once

#include <glm/vec4.hpp>

#include <string>

#include "engine/flow/coroutine.h"
#include "engine/object/game_object.h"

namespace core {

// Shows "FPS :<rate>" at (5, 10), 100 x 25 overlay pixels, refreshed about twice a second
// (0.1 s after a check, then 0.5 s); "Pause" while the game's time scale is not 1.
class Fps : public engine::Component {
    WT_COMPONENT(Fps)
public:
    glm::vec4 textColor{1.0f};
    std::string text;        // the label
    float fps = 0.0f;        // the last measured rate
    float fontSize = 20.0f;  // the label's style

    void Start() override;
    void OnGUI() override;

    static void Reflect(engine::TypeBuilder<Fps>& t);

private:
    engine::Coroutine Measure();
};

// Caps the frame rate at 60 when its scene starts.
class FrameRate : public engine::Component {
    WT_COMPONENT(FrameRate)
public:
    void Start() override;
};

}  // namespace core
