// Helpers for headless play of the breaker (tests, soak benchmarks, scripted runs):
//
// BreakerAutopilot  starts the game when it waits and keeps the paddle under the ball that will
//                   reach the paddle's line first, hitting it at a varying offset from the paddle's
//                   middle (on its rounded end when the ball falls straight) so the bounces cover
//                   the board.
// TunnelWatch       counts tunnelling: a ball whose centre, between two frames, passed through a
//                   block that still takes hits or left the walled board (over a wall or the top).
//
// Add them to any object of a built breaker scene: `GameController` has both ops for the driver
// ("call GameController.BreakerAutopilot.Engage" style calls go through AddAutopilot).
#pragma once

#include <array>

#include <glm/vec3.hpp>

#include "engine/object/game_object.h"

namespace breaker {

class Ball;

class BreakerAutopilot : public engine::Component {
    WT_COMPONENT(BreakerAutopilot)
public:
    bool active = true;
    float maxOffset = 2.2f;  // how far from the paddle's middle it takes the ball
    float capOffset = 2.5f;  // where it takes a ball falling straight down: on the rounded end
    int launches = 0;

    void Update() override;
    static void Reflect(engine::TypeBuilder<BreakerAutopilot>& t);

private:
    float offset_ = 0.0f;
    std::uint32_t rng_ = 12345u;
    float lastVz_ = 0.0f;
    const Ball* lastTarget_ = nullptr;
};

class TunnelWatch : public engine::Component {
    WT_COMPONENT(TunnelWatch)
public:
    static inline int totalEvents = 0;  // across scenes (a soak reloads the scene)
    int events = 0;
    int framesWatched = 0;
    int outOfBoard = 0, throughBlock = 0;
    float wallInnerX = 22.5f;  // |x| of the side walls' inner faces
    float topInnerZ = 15.5f;   // z of the top wall's inner face

    void LateUpdate() override;
    static void Reflect(engine::TypeBuilder<TunnelWatch>& t);
    static void ResetStatics() { totalEvents = 0; }

private:
    struct Seen {
        engine::Ref<Ball> ball;
        glm::vec3 last{0.0f};
    };
    std::array<Seen, 32> seen_{};
    void Flag();
};

}  // namespace breaker
