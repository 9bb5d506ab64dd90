#include "minigames/breaker/breaker_autopilot.h"

#include <cmath>

#include "engine/object/static_reset.h"
#include "engine/physics/collider.h"
#include "minigames/breaker/board_pieces.h"
#include "minigames/breaker/game_break_manager.h"

namespace breaker {

WT_STATIC_RESET(TunnelWatch::ResetStatics);

namespace {

// Calls fn(ball) for every live ball of the scene, without allocating.
template <class Fn>
void ForEachBall(Fn&& fn) {
    engine::detail::VisitAllObjects(
        false,
        [](engine::GameObject* o, void* p) {
            if (o->destroyQueued()) return true;
            if (Ball* b = o->GetComponent<Ball>()) (*static_cast<Fn*>(p))(b);
            return true;
        },
        &fn);
}

// Whether the segment a -> b in the board's plane meets the box (centre c, half-size h) in x and z.
bool SegmentMeetsBox(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 h) {
    float t0 = 0.0f, t1 = 1.0f;
    for (int axis : {0, 2}) {
        const float d = b[axis] - a[axis];
        const float lo = c[axis] - h[axis], hi = c[axis] + h[axis];
        if (std::fabs(d) < 1e-9f) {
            if (a[axis] < lo || a[axis] > hi) return false;
            continue;
        }
        float ta = (lo - a[axis]) / d, tb = (hi - a[axis]) / d;
        if (ta > tb) std::swap(ta, tb);
        t0 = std::fmax(t0, ta);
        t1 = std::fmin(t1, tb);
        if (t0 > t1) return false;
    }
    return true;
}

}  // namespace

// ---- BreakerAutopilot --------------------------------------------------------------------------------

void BreakerAutopilot::Update() {
    GameBreakManager* m = GameBreakManager::instance.get();
    Paddle* paddle = Paddle::instance.get();
    if (!active || !m || !paddle) return;
    if (m->currentState == GameState::NotStarted) {
        if (!m->IsHeld()) {
            m->LaunchAll(false);
            ++launches;
        }
        return;
    }
    if (m->currentState != GameState::Playing) return;

    // The ball that reaches the paddle's line first: coming down, the nearest in time.
    const float paddleZ = paddle->transform().position().z;
    const Ball* target = nullptr;
    float best = 1e9f;
    float lowestZ = 1e9f;
    const Ball* lowest = nullptr;
    ForEachBall([&](Ball* b) {
        const glm::vec3 p = b->transform().position();
        const glm::vec3 v = b->velocity();
        if (p.z < lowestZ) {
            lowestZ = p.z;
            lowest = b;
        }
        if (v.z < -1e-3f) {
            const float t = (p.z - paddleZ) / -v.z;
            if (t >= 0.0f && t < best) {
                best = t;
                target = b;
            }
        }
    });
    if (!target) target = lowest;
    if (!target) return;

    // Where it will cross the paddle's line, folded back off the side walls.
    const glm::vec3 p = target->transform().position();
    const glm::vec3 v = target->velocity();
    float x = p.x;
    if (v.z < -1e-3f) {
        x = p.x + v.x * ((p.z - paddleZ) / -v.z);
        const float lim = paddle->wallInnerX > 0.0f ? paddle->wallInnerX - 0.6f : 23.4f;
        for (int i = 0; i < 4 && (x > lim || x < -lim); ++i) x = x > lim ? 2.0f * lim - x : -2.0f * lim - x;
    }
    // A new offset for each new approach.
    if (target != lastTarget_ || (lastVz_ >= 0.0f && v.z < 0.0f)) {
        rng_ = rng_ * 1664525u + 1013904223u;
        const float u = float(rng_ >> 8) / float(1u << 24);
        const float scale = std::fabs(paddle->transform().localScale().x);
        if (std::fabs(v.x) < 0.2f * std::fabs(v.z)) {
            // A ball coming nearly straight down is taken on the paddle's rounded end, which
            // sends it off at an angle (the flat middle would send it straight back up).
            const float m = capOffset + (u < 0.5f ? u : u - 0.5f) * 0.4f;  // 2.5 .. 2.7
            offset_ = (u < 0.5f ? -m : m) * scale;
        } else {
            offset_ = (u * 2.0f - 1.0f) * maxOffset * scale;
        }
    }
    lastTarget_ = target;
    lastVz_ = v.z;
    paddle->MoveTo(x - offset_);
}

void BreakerAutopilot::Reflect(engine::TypeBuilder<BreakerAutopilot>& t) {
    t.Field("active", &BreakerAutopilot::active);
    t.Field("maxOffset", &BreakerAutopilot::maxOffset);
    t.Field("capOffset", &BreakerAutopilot::capOffset);
    t.Field("launches", &BreakerAutopilot::launches);
}

// ---- TunnelWatch -------------------------------------------------------------------------------------

void TunnelWatch::Flag() {
    ++events;
    ++totalEvents;
}

void TunnelWatch::LateUpdate() {
    GameBreakManager* m = GameBreakManager::instance.get();
    if (!m) return;
    ++framesWatched;
    ForEachBall([&](Ball* b) {
        const glm::vec3 now = b->transform().position();
        Seen* slot = nullptr;
        for (Seen& s : seen_)
            if (s.ball.get() == b) {
                slot = &s;
                break;
            }
        if (!slot)
            for (Seen& s : seen_)
                if (!s.ball) {
                    s.ball = b;
                    s.last = now;
                    slot = &s;
                    break;
                }
        if (!slot) return;
        const glm::vec3 was = slot->last;
        slot->last = now;
        // Out of the walled board: over a side wall or through the top.
        if (std::fabs(now.x) > wallInnerX || now.z > topInnerZ) {
            ++outOfBoard;
            Flag();
            return;
        }
        // Through a block that still takes hits.
        for (const auto& ref : m->allBlocks) {
            Block* block = ref.get();
            if (!block || block->hit) continue;
            auto* box = block->GetComponent<engine::BoxCollider>();
            if (!box || !box->enabled()) continue;
            const glm::vec3 half = glm::abs(box->size * block->transform().lossyScale()) * 0.5f - 0.05f;
            if (SegmentMeetsBox(was, now, block->transform().position(), half)) {
                ++throughBlock;
                Flag();
                return;
            }
        }
    });
}

void TunnelWatch::Reflect(engine::TypeBuilder<TunnelWatch>& t) {
    t.Field("events", &TunnelWatch::events);
    t.Field("framesWatched", &TunnelWatch::framesWatched);
    t.Field("outOfBoard", &TunnelWatch::outOfBoard);
    t.Field("throughBlock", &TunnelWatch::throughBlock);
    t.Get("totalEvents", [](const TunnelWatch&) { return TunnelWatch::totalEvents; });
}

}  // namespace breaker
