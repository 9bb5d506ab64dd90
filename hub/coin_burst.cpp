/*
 * Plays a burst with coin objects that are reused, in two chained tweens: each coin pops outward
 * to its place on an ellipse, then flies to the wallet and hides itself. Awake publishes the
 * component through the static instance, which the static reset clears. Play first kills a coin's
 * running tweens, so a new burst can start over an unfinished one.
 */
#include "hub/coin_burst.h"

#include <cmath>

#include "engine/flow/tween.h"
#include "engine/object/static_reset.h"

namespace hub {

namespace {
void ResetStatics() { CoinBurst::instance.reset(); }
WT_STATIC_RESET(ResetStatics);
}  // namespace

void CoinBurst::Awake() { instance = this; }

void CoinBurst::Play(glm::vec3 from) {
    ++bursts;
    const int n = int(coins.size());
    for (int k = 0; k < n; ++k) {
        engine::GameObject* c = coins[size_t(k)].get();
        if (!c) continue;
        engine::KillTweensOf(*c);
        c->SetActive(true);
        engine::Transform& t = c->transform();
        t.SetLocalPosition(from);
        t.SetLocalScale(glm::vec3(0.4f));
        // The half step keeps the coins off the axes: 4 coins leave at 45, 135, 225 and 315
        // degrees.
        const float angle = 6.2831853f * (float(k) + 0.5f) / float(n);
        const glm::vec3 out =
            from + glm::vec3(std::cos(angle) * 90.0f, std::sin(angle) * 70.0f + 30.0f, 0.0f);
        engine::DOScale(t, 1.0f, 0.25f).SetEase(engine::Ease::OutBack);
        engine::Ref<engine::GameObject> ref = c;
        const glm::vec3 to = wallet;
        engine::DOLocalMove(t, out, 0.25f).SetEase(engine::Ease::OutQuad).OnComplete([ref, to, k] {
            engine::GameObject* o = ref.get();
            // The coin may be gone by the time the first move ends.
            if (!o) return;
            engine::DOLocalMove(o->transform(), to, 0.45f)
                .SetDelay(0.03f * float(k))
                .SetEase(engine::Ease::InQuad)
                .OnComplete([ref] {
                    if (engine::GameObject* g = ref.get()) g->SetActive(false);
                });
        });
    }
}

void CoinBurst::Reflect(engine::TypeBuilder<CoinBurst>& t) {
    t.Op("PlayCentre", &CoinBurst::PlayCentre);
    t.Field("bursts", &CoinBurst::bursts);
}

}  // namespace hub
