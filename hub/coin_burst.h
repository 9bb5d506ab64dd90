// CoinBurst: a handful of coins that burst out of a point of the screen and fly to the wallet,
// the feedback of a purchase and of a coin reward. The coins are made once with the scene and
// reused.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/object/game_object.h"

namespace hub {

class CoinBurst : public engine::Component {
    WT_COMPONENT(CoinBurst)
public:
    static inline engine::Ref<CoinBurst> instance;

    std::vector<engine::Ref<engine::GameObject>> coins;  // hidden until a burst
    glm::vec3 wallet{0.0f};                              // where they fly to (local)
    int bursts = 0;

    // Bursts from `from` (local position on the burst's canvas).
    void Play(glm::vec3 from);
    void PlayCentre() { Play(glm::vec3(0.0f)); }

    void Awake() override;
    static void Reflect(engine::TypeBuilder<CoinBurst>& t);
};

}  // namespace hub
