#include "core/art/animal_pose.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/log/log.h"
#include "engine/object/static_reset.h"
#include "engine/object/transform.h"
#include "engine/time/time.h"

namespace core {

namespace {

constexpr float kTwoPi = glm::two_pi<float>();

struct KindInfo {
    const char* name;
    bool loops;
    float length;
};
constexpr KindInfo kKinds[kAnimalPoseKindCount] = {
    {"Idle", true, 3.0f}, {"Walk", true, 1.0f},  {"Trot", true, 0.6f},
    {"Run", true, 0.45f}, {"Jump", false, 0.8f}, {"Eat", true, 1.2f},
    {"Swim", true, 0.9f}, {"Fall", true, 0.6f},  {"Hurt", false, 0.5f},
};

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

float Smooth(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}
// 0 outside [a, d], 1 on [b, c], smooth edges.
float Bump(float a, float b, float c, float d, float x) { return Smooth(a, b, x) * (1.0f - Smooth(c, d, x)); }

float Wrap01(float t) {
    float f = t - std::floor(t);
    return f >= 1.0f ? 0.0f : f;
}

// Leg swing: positive = foot forward (a turn about -X); splay turns the foot outwards.
glm::vec3 Swing(float forwardDegrees, float splayOut, int leg) {
    const bool left = leg == AnimalRig::kFrontLeft || leg == AnimalRig::kBackLeft;
    return {-forwardDegrees, 0.0f, left ? -splayOut : splayOut};
}
bool IsFront(int leg) { return leg == AnimalRig::kFrontLeft || leg == AnimalRig::kFrontRight; }

AnimalPose Idle(const AnimalRig&, float t) {
    const float w = kTwoPi * t;
    AnimalPose p;
    const float breath = std::sin(w * 2.0f);
    p.bodyOffset.y = 0.006f * breath;
    p.bodyScale = {1.0f + 0.015f * breath, 1.0f + 0.022f * breath, 1.0f};
    p.headEuler = {2.5f * std::sin(w * 2.0f + 0.6f), 9.0f * std::sin(w), 2.0f * std::sin(w)};
    p.tailEuler = {4.0f * std::sin(w * 2.0f), 12.0f * std::sin(w + 0.5f), 0.0f};
    // An ear flick now and then.
    const float flick = Bump(0.55f, 0.6f, 0.62f, 0.68f, t);
    p.earEuler[0] = {-8.0f * flick, 0.0f, 14.0f * flick};
    p.earEuler[1] = {-4.0f * Bump(0.15f, 0.18f, 0.2f, 0.25f, t), 0.0f, 0.0f};
    return p;
}

// Gaits: per leg a phase offset; swing amplitude front/back; bob; lift of the swinging leg.
AnimalPose Gait(float t, const float (&phase)[4], float ampFront, float ampBack, float bob, int bobsPerCycle,
                float lift) {
    const float w = kTwoPi * t;
    AnimalPose p;
    for (int i = 0; i < 4; ++i) {
        const float a = w - kTwoPi * phase[i];
        const float amp = IsFront(i) ? ampFront : ampBack;
        p.legEuler[std::size_t(i)] = Swing(amp * std::sin(a), 0.0f, i);
        // Shorter while it travels forward (the foot clears the ground), full length on it.
        p.legFold[std::size_t(i)] = 1.0f - lift * std::max(0.0f, std::cos(a));
    }
    p.bodyOffset.y = bob * 0.5f * (1.0f - std::cos(w * float(bobsPerCycle)));
    return p;
}

AnimalPose Walk(const AnimalRig&, float t) {
    // Four beats, a quarter cycle apart: front left, back right, front right, back left (the
    // front left foot is furthest forward at t = 0.25, furthest back at 0.75).
    static constexpr float kPhase[4] = {0.0f, 0.5f, 0.75f, 0.25f};
    AnimalPose p = Gait(t, kPhase, 22.0f, 20.0f, 0.012f, 2, 0.1f);
    const float w = kTwoPi * t;
    p.bodyEuler = {1.0f * std::sin(w * 2.0f), 2.0f * std::sin(w), 1.5f * std::sin(w)};
    p.headEuler = {3.0f * std::sin(w * 2.0f + 0.8f), -3.0f * std::sin(w), 0.0f};
    p.tailEuler = {0.0f, 10.0f * std::sin(w), 0.0f};
    return p;
}

AnimalPose Trot(const AnimalRig&, float t) {
    // Diagonal pairs together.
    static constexpr float kPhase[4] = {0.0f, 0.5f, 0.5f, 0.0f};
    AnimalPose p = Gait(t, kPhase, 30.0f, 28.0f, 0.02f, 2, 0.14f);
    const float w = kTwoPi * t;
    p.bodyEuler = {1.5f * std::sin(w * 2.0f), 0.0f, 2.0f * std::sin(w)};
    p.headEuler = {4.0f * std::sin(w * 2.0f + 1.2f), 0.0f, 0.0f};
    p.tailEuler = {8.0f, 12.0f * std::sin(w), 0.0f};
    p.earEuler[0] = p.earEuler[1] = {-8.0f, 0.0f, 0.0f};
    return p;
}

AnimalPose Run(const AnimalRig&, float t) {
    // Bound: the front pair together, then the back pair, slightly split.
    static constexpr float kPhase[4] = {0.0f, 0.07f, 0.5f, 0.57f};
    AnimalPose p = Gait(t, kPhase, 45.0f, 50.0f, 0.0f, 1, 0.2f);
    const float w = kTwoPi * t;
    // Rocks (nose down as the front lands), stretches when the legs reach out.
    p.bodyEuler = {7.0f * std::sin(w - 0.8f), 0.0f, 0.0f};
    p.bodyOffset = {0.0f, 0.03f * (1.0f + std::sin(w + 0.4f)), 0.0f};
    const float stretch = std::sin(w - 1.57f);
    p.bodyScale = {1.0f - 0.02f * stretch, 1.0f - 0.03f * stretch, 1.0f + 0.08f * stretch};
    p.headEuler = {10.0f + 6.0f * std::sin(w + 0.5f), 0.0f, 0.0f};
    p.tailEuler = {18.0f + 10.0f * std::sin(w - 1.0f), 0.0f, 0.0f};
    p.earEuler[0] = {-35.0f, 0.0f, -10.0f};
    p.earEuler[1] = {-35.0f, 0.0f, 10.0f};
    return p;
}

AnimalPose Jump(const AnimalRig&, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    AnimalPose p;
    const float crouch = Bump(0.0f, 0.14f, 0.16f, 0.3f, t);
    const float push = Bump(0.1f, 0.24f, 0.26f, 0.44f, t);
    const float tuck = Bump(0.26f, 0.46f, 0.58f, 0.8f, t);
    const float land = Bump(0.62f, 0.8f, 0.84f, 1.0f, t);
    p.bodyOffset = {0.0f, -0.08f * crouch + 0.03f * tuck, 0.0f};
    p.bodyEuler = {6.0f * crouch - 16.0f * push + 9.0f * land, 0.0f, 0.0f};
    for (int i = 0; i < 4; ++i) {
        const bool front = IsFront(i);
        const float forward = front ? (22.0f * push - 48.0f * tuck + 20.0f * land)
                                    : (-32.0f * push + 48.0f * tuck - 8.0f * land);
        p.legEuler[std::size_t(i)] = Swing(forward, 4.0f * tuck, i);
        p.legFold[std::size_t(i)] = 1.0f - 0.22f * crouch - 0.3f * tuck - 0.08f * land;
    }
    p.headEuler = {-10.0f * push + 6.0f * crouch + 8.0f * land, 0.0f, 0.0f};
    p.tailEuler = {25.0f * tuck + 10.0f * push, 0.0f, 0.0f};
    p.earEuler[0] = {-25.0f * (push + tuck * 0.6f), 0.0f, 0.0f};
    p.earEuler[1] = p.earEuler[0];
    return p;
}

// The eating stance without the nibbling: the body pitched and lowered, the legs kept upright
// and stretched or folded so the feet stay on the ground.
AnimalPose EatStance(const AnimalRig& rig, float bodyPitch, float crouch, float headPitch) {
    AnimalPose p;
    const float size = std::max(rig.size, 1e-3f), legLength = std::max(rig.legLength, 1e-3f);
    p.bodyEuler = {bodyPitch, 0.0f, 0.0f};
    p.bodyOffset = {0.0f, -crouch * legLength / size, 0.0f};
    const glm::quat qb = engine::QuatFromEuler(p.bodyEuler);
    const float bodyY = rig.bodyRest.y + p.bodyOffset.y * size;
    for (std::size_t i = 0; i < 4; ++i) {
        const glm::vec3 anchor = qb * (rig.legRest[i] - rig.bodyRest);
        p.legFold[i] = std::clamp((bodyY + anchor.y) / legLength, 0.4f, 1.4f);
        p.legEuler[i] = Swing(bodyPitch, IsFront(int(i)) ? 4.0f : 0.0f, int(i));  // upright again
    }
    p.headEuler = {headPitch, 0.0f, 0.0f};
    return p;
}

AnimalPose Eat(const AnimalRig& rig, float t) {
    const float w = kTwoPi * t;
    // Nibbling: the head bobs four times a cycle and sways once.
    AnimalPose p =
        EatStance(rig, rig.eatBodyPitch, rig.eatCrouch, rig.eatPitch - 5.0f + 5.0f * std::sin(w * 4.0f));
    p.headEuler.y = 6.0f * std::sin(w);
    p.tailEuler = {-4.0f, 14.0f * std::sin(w * 2.0f), 0.0f};
    p.earEuler[0] = {12.0f, 0.0f, 10.0f + 6.0f * std::sin(w * 2.0f)};
    p.earEuler[1] = {12.0f, 0.0f, -10.0f};
    return p;
}

AnimalPose Swim(const AnimalRig& rig, float t) {
    const float w = kTwoPi * t;
    AnimalPose p;
    const float size = std::max(rig.size, 1e-3f);
    p.bodyOffset = {0.0f, -0.6f * rig.legLength / size + 0.012f * std::sin(w * 2.0f), 0.0f};
    p.bodyEuler = {-7.0f + 1.5f * std::sin(w * 2.0f), 0.0f, 2.0f * std::sin(w)};
    p.headEuler = {-18.0f + 3.0f * std::sin(w * 2.0f + 0.5f), 0.0f, 0.0f};
    p.tailEuler = {-8.0f, 12.0f * std::sin(w), 0.0f};
    static constexpr float kPhase[4] = {0.0f, 0.5f, 0.5f, 0.0f};
    for (int i = 0; i < 4; ++i) {
        const float a = w - kTwoPi * kPhase[i];
        p.legEuler[std::size_t(i)] = Swing((IsFront(i) ? 10.0f : -15.0f) + 35.0f * std::sin(a), 6.0f, i);
        p.legFold[std::size_t(i)] = 0.78f + 0.14f * std::sin(a + 1.57f);
    }
    p.earEuler[0] = p.earEuler[1] = {-15.0f, 0.0f, 0.0f};
    return p;
}

AnimalPose Fall(const AnimalRig&, float t) {
    const float w = kTwoPi * t;
    AnimalPose p;
    p.bodyEuler = {4.0f * std::sin(w), 0.0f, 3.0f * std::sin(w + 1.0f)};
    p.headEuler = {-14.0f + 5.0f * std::sin(w * 2.0f), 0.0f, 0.0f};
    p.tailEuler = {40.0f + 10.0f * std::sin(w * 2.0f), 0.0f, 0.0f};
    for (int i = 0; i < 4; ++i) {
        const float flail = 10.0f * std::sin(w * 2.0f + float(i) * 1.7f);
        p.legEuler[std::size_t(i)] = Swing((IsFront(i) ? 28.0f : -28.0f) + flail, 36.0f + 0.5f * flail, i);
    }
    p.earEuler[0] = {-25.0f + 12.0f * std::sin(w * 2.0f), 0.0f, -15.0f};
    p.earEuler[1] = {-25.0f + 12.0f * std::sin(w * 2.0f + 0.5f), 0.0f, 15.0f};
    return p;
}

AnimalPose Hurt(const AnimalRig&, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    AnimalPose p;
    const float r = t < 0.15f ? Smooth(0.0f, 0.15f, t) : 1.0f - Smooth(0.15f, 1.0f, t);
    const float shake = std::sin(kTwoPi * 6.0f * t) * (1.0f - t);
    p.bodyOffset = {0.0f, 0.015f * r, -0.06f * r};
    p.bodyEuler = {-14.0f * r, 4.0f * shake, 12.0f * r + 3.0f * shake};
    p.headEuler = {-20.0f * r, 15.0f * r + 6.0f * shake, 0.0f};
    p.tailEuler = {-20.0f * r, 0.0f, 0.0f};
    for (int i = 0; i < 4; ++i)
        p.legEuler[std::size_t(i)] = Swing(IsFront(i) ? 16.0f * r : -10.0f * r, 6.0f * r, i);
    p.earEuler[0] = {-40.0f * r, 0.0f, -10.0f * r};
    p.earEuler[1] = {-40.0f * r, 0.0f, 10.0f * r};
    return p;
}

// Extra poses added by other parts of the game (RegisterAnimalPose), looked up by name.
struct ExtraPose {
    std::string name;
    bool loops;
    float length;
    AnimalPoseSampler sample;
};
std::vector<ExtraPose>& Extras() {
    static std::vector<ExtraPose> extras;
    return extras;
}
// Unknown names already reported (once each: a pose is sampled every frame).
std::set<std::string, std::less<>>& Reported() {
    static std::set<std::string, std::less<>> reported;
    return reported;
}
void ResetReported() { Reported().clear(); }
WT_STATIC_RESET(ResetReported);

std::string_view WithoutLayer(std::string_view name) {
    constexpr std::string_view kLayer = "Base Layer.";
    if (name.size() > kLayer.size() && EqualsNoCase(name.substr(0, kLayer.size()), kLayer))
        name.remove_prefix(kLayer.size());
    return name;
}

const ExtraPose* FindExtra(std::string_view name) {
    name = WithoutLayer(name);
    for (const ExtraPose& e : Extras())
        if (EqualsNoCase(name, e.name)) return &e;
    return nullptr;
}

// The built-in kind of a name, a synonym's, or nullopt.
std::optional<AnimalPoseKind> FindKind(std::string_view name, bool* held) {
    if (held) *held = false;
    name = WithoutLayer(name);
    for (int i = 0; i < kAnimalPoseKindCount; ++i)
        if (EqualsNoCase(name, kKinds[i].name)) return AnimalPoseKind(i);
    struct Synonym {
        const char* name;
        AnimalPoseKind kind;
    };
    static constexpr Synonym kSynonyms[] = {
        {"Stand", AnimalPoseKind::Idle},  {"Sprint", AnimalPoseKind::Run}, {"Gallop", AnimalPoseKind::Run},
        {"Graze", AnimalPoseKind::Eat},   {"Hit", AnimalPoseKind::Hurt},   {"Damage", AnimalPoseKind::Hurt},
        {"Paddle", AnimalPoseKind::Swim},
    };
    for (const Synonym& s : kSynonyms)
        if (EqualsNoCase(name, s.name)) return s.kind;
    if (EqualsNoCase(name, "Die") || EqualsNoCase(name, "Dead")) {
        if (held) *held = true;
        return AnimalPoseKind::Fall;
    }
    return std::nullopt;
}

AnimalPoseKind KindOrSynonym(std::string_view name, bool* held) {
    if (auto kind = FindKind(name, held)) return *kind;
    // A typo in a state name would leave the animal standing still without a word: say so,
    // once per name, and stand idle.
    if (!FindExtra(name) && !Reported().contains(name)) {
        Reported().emplace(name);
        engine::Log::Error("animal pose: no pose named '" + std::string(name) + "' (standing idle)");
    }
    return AnimalPoseKind::Idle;
}

glm::vec3 Mix3(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * t; }

// Where a point of the head (head space) ends up in root space under `pose` (ears ignored).
glm::vec3 HeadPointInRoot(const AnimalRig& rig, const AnimalPose& pose, glm::vec3 headPoint) {
    const glm::quat qb = engine::QuatFromEuler(pose.bodyEuler);
    const glm::vec3 bodyPos = rig.bodyRest + pose.bodyOffset * rig.size;
    const glm::vec3 headPos = bodyPos + qb * (pose.bodyScale * (rig.headRest - rig.bodyRest));
    const glm::quat qh = qb * engine::QuatFromEuler(pose.headEuler);
    return headPos + qh * headPoint;
}

}  // namespace

AnimalPose AnimalPose::Mix(const AnimalPose& a, const AnimalPose& b, float t) {
    if (t <= 0.0f) return a;
    if (t >= 1.0f) return b;
    AnimalPose p;
    p.bodyOffset = Mix3(a.bodyOffset, b.bodyOffset, t);
    p.bodyEuler = Mix3(a.bodyEuler, b.bodyEuler, t);
    p.bodyScale = Mix3(a.bodyScale, b.bodyScale, t);
    p.headEuler = Mix3(a.headEuler, b.headEuler, t);
    p.tailEuler = Mix3(a.tailEuler, b.tailEuler, t);
    for (std::size_t i = 0; i < 4; ++i) {
        p.legEuler[i] = Mix3(a.legEuler[i], b.legEuler[i], t);
        p.legFold[i] = a.legFold[i] + (b.legFold[i] - a.legFold[i]) * t;
        p.kneeBend[i] = a.kneeBend[i] + (b.kneeBend[i] - a.kneeBend[i]) * t;
    }
    for (std::size_t i = 0; i < 2; ++i) p.earEuler[i] = Mix3(a.earEuler[i], b.earEuler[i], t);
    return p;
}

AnimalPoseKind AnimalPoseKindOf(std::string_view name) { return KindOrSynonym(name, nullptr); }
const char* AnimalPoseName(AnimalPoseKind kind) { return kKinds[int(kind)].name; }
bool AnimalPoseLoops(AnimalPoseKind kind) { return kKinds[int(kind)].loops; }
float AnimalPoseLength(AnimalPoseKind kind) { return kKinds[int(kind)].length; }

AnimalPose SampleAnimalPose(const AnimalRig& rig, AnimalPoseKind kind, float t) {
    if (!std::isfinite(t)) t = 0.0f;
    if (AnimalPoseLoops(kind)) t = Wrap01(t);
    switch (kind) {
        case AnimalPoseKind::Idle:
            return Idle(rig, t);
        case AnimalPoseKind::Walk:
            return Walk(rig, t);
        case AnimalPoseKind::Trot:
            return Trot(rig, t);
        case AnimalPoseKind::Run:
            return Run(rig, t);
        case AnimalPoseKind::Jump:
            return Jump(rig, t);
        case AnimalPoseKind::Eat:
            return Eat(rig, t);
        case AnimalPoseKind::Swim:
            return Swim(rig, t);
        case AnimalPoseKind::Fall:
            return Fall(rig, t);
        case AnimalPoseKind::Hurt:
            return Hurt(rig, t);
    }
    return Idle(rig, t);
}

bool RegisterAnimalPose(std::string_view name, float length, bool loops, AnimalPoseSampler sample) {
    if (name.empty() || !sample || !(length > 0.0f) || FindKind(name, nullptr) || FindExtra(name)) return false;
    Extras().push_back({std::string(name), loops, length, sample});
    return true;
}

bool UnregisterAnimalPose(std::string_view name) {
    auto& extras = Extras();
    const auto before = extras.size();
    std::erase_if(extras, [&](const ExtraPose& e) { return EqualsNoCase(WithoutLayer(name), e.name); });
    return extras.size() != before;
}

bool IsAnimalPoseName(std::string_view name) { return FindKind(name, nullptr) || FindExtra(name); }

float AnimalPoseLength(std::string_view name) {
    if (const ExtraPose* e = FindExtra(name)) return e->length;
    const auto kind = FindKind(name, nullptr);
    return kind ? AnimalPoseLength(*kind) : AnimalPoseLength(AnimalPoseKind::Idle);
}

bool AnimalPoseLoops(std::string_view name) {
    if (const ExtraPose* e = FindExtra(name)) return e->loops;
    const auto kind = FindKind(name, nullptr);
    return kind ? AnimalPoseLoops(*kind) : true;
}

AnimalPose SampleAnimalPose(const AnimalRig& rig, std::string_view pose, float t) {
    if (const ExtraPose* e = FindExtra(pose)) {
        if (!std::isfinite(t)) t = 0.0f;
        return e->sample(rig, e->loops ? Wrap01(t) : std::clamp(t, 0.0f, 1.0f));
    }
    bool held = false;
    const AnimalPoseKind kind = KindOrSynonym(pose, &held);
    return held ? Fall(rig, 0.0f) : SampleAnimalPose(rig, kind, t);
}

void WriteAnimalPose(AnimalRig& rig, const AnimalPose& pose) {
    rig.pose = pose;
    if (!rig.valid()) return;
    const glm::quat qb = engine::QuatFromEuler(pose.bodyEuler);
    const glm::vec3 bodyPos = rig.bodyRest + pose.bodyOffset * rig.size;
    engine::Transform* body = rig.body.get();
    body->SetLocalPosition(bodyPos);
    body->SetLocalRotation(qb);
    body->SetLocalScale(pose.bodyScale);
    // Parts ride on the body: their rest offsets from the body's pivot turn and stretch with it.
    auto carry = [&](engine::Transform* part, const glm::vec3& rest, const glm::vec3& euler) {
        if (!part) return;
        part->SetLocalPosition(bodyPos + qb * (pose.bodyScale * (rest - rig.bodyRest)));
        part->SetLocalRotation(qb * engine::QuatFromEuler(euler));
    };
    carry(rig.head.get(), rig.headRest, pose.headEuler);
    carry(rig.tail.get(), rig.tailRest, pose.tailEuler);
    for (std::size_t i = 0; i < 4; ++i) {
        engine::Transform* leg = rig.legs[i].get();
        carry(leg, rig.legRest[i], pose.legEuler[i]);
        if (leg) leg->SetLocalScale({1.0f, pose.legFold[i], 1.0f});
        if (engine::Transform* lower = rig.lowerLegs[i].get()) {
            // Gaits bend the joints from the swing: a front knee folds (foot back) as the leg
            // trails, a hock (foot forward) as the back leg reaches; a tucked leg folds more.
            const float swingBack = pose.legEuler[i].x;  // > 0: foot behind
            const float fold = (1.0f - pose.legFold[i]) * 110.0f + pose.kneeBend[i];
            const float bend = IsFront(int(i)) ? std::max(0.0f, swingBack) * 0.9f + fold
                                               : std::max(0.0f, -swingBack) * 0.7f + fold;
            lower->SetLocalPosition(rig.kneeRest[i]);
            lower->SetLocalRotation(engine::QuatFromEuler({IsFront(int(i)) ? bend : -bend, 0.0f, 0.0f}));
        }
    }
    // Tail segments follow the root's turn a little more each: the tail curls and swings.
    const float follow[2] = {0.6f, 0.5f};
    for (std::size_t i = 0; i < 2; ++i)
        if (engine::Transform* seg = rig.tailSegments[i].get())
            seg->SetLocalRotation(engine::QuatFromEuler(pose.tailEuler * follow[i]));
    engine::Transform* ears[2] = {rig.earLeft.get(), rig.earRight.get()};
    for (std::size_t i = 0; i < 2; ++i) {
        if (!ears[i]) continue;
        ears[i]->SetLocalPosition(rig.earRest[i]);
        ears[i]->SetLocalRotation(rig.earRestRotation[i] * engine::QuatFromEuler(pose.earEuler[i]));
    }
}

void ApplyAnimalPose(AnimalRig& rig, std::string_view pose, float normalizedTime, float weight) {
    if (weight <= 0.0f) return;
    const AnimalPose target = SampleAnimalPose(rig, pose, normalizedTime);
    WriteAnimalPose(rig, weight >= 1.0f ? target : AnimalPose::Mix(rig.pose, target, weight));
}

void ComputeEatStance(AnimalRig& rig) {
    const float ground = 0.04f * rig.size;
    // The lowest the muzzle gets with this stance, and the head pitch that gets it there.
    auto reach = [&](float bodyPitch, float crouch, float* pitch) {
        float best = 0.0f, bestY = 1e9f;
        for (float deg = 0.0f; deg <= 110.0f; deg += 1.0f) {
            const float y = HeadPointInRoot(rig, EatStance(rig, bodyPitch, crouch, deg), rig.muzzle).y;
            if (y < bestY) best = deg, bestY = y;
            if (y <= ground) break;
        }
        *pitch = best;
        return bestY;
    };
    // Gentlest first: a little nose-down lean, then more, then a crouch as well.
    for (float crouch : {0.0f, 0.15f, 0.3f}) {
        for (float bodyPitch = 6.0f; bodyPitch <= 24.0f; bodyPitch += 3.0f) {
            float pitch = 0.0f;
            if (reach(bodyPitch, crouch, &pitch) <= ground) {
                rig.eatBodyPitch = bodyPitch, rig.eatCrouch = crouch, rig.eatPitch = pitch;
                return;
            }
        }
    }
    rig.eatBodyPitch = 24.0f, rig.eatCrouch = 0.3f;
    reach(rig.eatBodyPitch, rig.eatCrouch, &rig.eatPitch);
}

void AddAnimalPoseStates(engine::AnimatorController& controller) {
    for (const KindInfo& k : kKinds) controller.AddState(k.name, k.length, k.loops);
    for (const ExtraPose& e : Extras()) controller.AddState(e.name, e.length, e.loops);
}

// ---- AnimalPoser ------------------------------------------------------------------------------

AnimalRig* AnimalPoser::Rig() const {
    auto* model = GetComponent<AnimalModel>();
    return model ? &model->rig : nullptr;
}

bool AnimalPoser::drivenByAnimator() const {
    if (auto* a = GetComponent<engine::Animator>(); a && a->isActiveAndEnabled() && a->controller)
        return true;
    if (auto* a = GetComponent<engine::Animation>(); a && a->isActiveAndEnabled() && a->GetClipCount() > 0)
        return true;
    return false;
}

float AnimalPoser::phase() const {
    const std::string_view name = playing_.empty() ? std::string_view(pose) : std::string_view(playing_);
    const float n = time / AnimalPoseLength(name);
    return AnimalPoseLoops(name) ? Wrap01(n) : std::clamp(n, 0.0f, 1.0f);
}

void AnimalPoser::Start() {
    playing_ = pose;
    if (AnimalRig* rig = Rig(); rig && !drivenByAnimator())
        WriteAnimalPose(*rig, SampleAnimalPose(*rig, playing_, phase()));
}

void AnimalPoser::Update() {
    AnimalRig* rig = Rig();
    if (!rig || drivenByAnimator()) return;
    if (pose != playing_) {
        from_ = rig->pose;
        fadeLeft_ = fade;
        playing_ = pose;
        time = 0.0f;
    }
    time += engine::Time::deltaTime * speed;
    AnimalPose target = SampleAnimalPose(*rig, playing_, phase());
    if (fadeLeft_ > 0.0f) {
        fadeLeft_ = std::max(0.0f, fadeLeft_ - engine::Time::deltaTime);
        target = AnimalPose::Mix(from_, target, fade > 0.0f ? 1.0f - fadeLeft_ / fade : 1.0f);
    }
    WriteAnimalPose(*rig, target);
}

void AnimalPoser::ApplyPose(const engine::AnimatorStateInfo& current, const engine::AnimatorStateInfo* next,
                            float blend) {
    AnimalRig* rig = Rig();
    if (!rig) return;
    AnimalPose p = SampleAnimalPose(*rig, current.name, current.phase);
    if (next && next->valid()) p = AnimalPose::Mix(p, SampleAnimalPose(*rig, next->name, next->phase), blend);
    WriteAnimalPose(*rig, p);
}

void AnimalPoser::Reflect(engine::TypeBuilder<AnimalPoser>& t) {
    t.Field("pose", &AnimalPoser::pose);
    t.Field("speed", &AnimalPoser::speed);
    t.Field("time", &AnimalPoser::time);
    t.Field("fade", &AnimalPoser::fade);
    t.Get("phase", [](const AnimalPoser& p) { return p.phase(); });
    t.Op("Play", &AnimalPoser::Play);
}

}  // namespace core
