/*
 * Per-frame view pieces for the visit scene: camera swing and collision, minimap mark, life bar
 * and a zone marker's motion. CameraMood, MinimapIcon and LifeBarView ask PlayerSceneVisitManager
 * for the current animal as they run, so a switch of animal needs no notice to them. CameraMood
 * sets the rig's offset in Update, while CameraGuard adjusts the resulting position in LateUpdate
 * and so has to come after the rig.
 */
#include "visit/view_helpers.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "core/state/player_info.h"
#include "engine/rigs/camera_rigs.h"
#include "engine/render/color.h"
#include "engine/time/time.h"
#include "engine/ui/graphics.h"
#include "visit/animal_controller.h"
#include "visit/player_scene_visit_manager.h"
#include "visit/visit_rules.h"

namespace visit {

// Obstacles are taken in list order, and each push moves p for the tests after it. The ground
// comes last because a sideways push changes the terrain underneath. With clearance 0.6, a camera
// 0.8 from the axis of an obstacle of radius 1.0 is moved out to 1.6 in the same direction.
glm::vec3 CameraGuard::Guard(glm::vec3 p) const {
    if (auto* m = PlayerSceneVisitManager::instance.get()) {
        for (const glm::vec4& o : m->obstacles) {  // x, z, radius, top
            if (p.y > o.w + clearance) continue;
            const glm::vec2 d(p.x - o.x, p.z - o.y);
            const float need = o.z + clearance, dist = glm::length(d);
            if (dist >= need) continue;
            // At the very centre there is no direction to push along, so -Z stands in and the
            // division by zero is avoided.
            const glm::vec2 dir = dist > 1e-4f ? d / dist : glm::vec2(0.0f, -1.0f);
            p.x = o.x + dir.x * need;
            p.z = o.y + dir.y * need;
        }
    }
    // The ground under the camera and a little around it (the near plane reaches sideways).
    float ground = GroundHeight(p.x, p.z);
    for (glm::vec2 off : {glm::vec2(0.5f, 0.0f), glm::vec2(-0.5f, 0.0f), glm::vec2(0.0f, 0.5f), glm::vec2(0.0f, -0.5f)})
        ground = std::max(ground, GroundHeight(p.x + off.x, p.z + off.y));
    if (p.y < ground + clearance) p.y = ground + clearance;
    return p;
}

void CameraGuard::LateUpdate() {
    const glm::vec3 p = transform().position();
    const glm::vec3 q = Guard(p);
    corrected = q != p;
    if (corrected) transform().SetPosition(q);
}

void CameraGuard::Reflect(engine::TypeBuilder<CameraGuard>& t) {
    t.Field("clearance", &CameraGuard::clearance).Field("corrected", &CameraGuard::corrected);
}

void CameraMood::Update() {
    auto* m = PlayerSceneVisitManager::instance.get();
    engine::Transform* t = m ? m->GetCurrentPlayer() : nullptr;
    auto* rig = GetComponent<engine::CameraFollowRig>();
    if (!t || !rig) return;
    auto* c = t->gameObject()->GetComponent<AnimalController>();
    auto* info = t->gameObject()->GetComponent<core::PlayerInfo>();
    if (!c || !info) return;
    const float want = c->isEating ? swing : 0.0f;
    angle += (want - angle) * engine::DampFraction(damping, engine::Time::deltaTime);
    // The easing only approaches zero, so the last hundredth of a degree is cut off to bring the
    // camera exactly behind the animal.
    if (std::fabs(angle) < 0.01f) angle = 0.0f;
    const float a = glm::radians(angle);
    const glm::vec3 o = info->TransposerVec;
    // Turns the animal's own offset about the Y axis, starting from TransposerVec each frame so
    // that rotation does not pile up. An offset of (0, 3, -6) at 70 degrees becomes about (-5.6,
    // 3, -2.1).
    rig->followOffset = {o.x * std::cos(a) + o.z * std::sin(a), o.y, -o.x * std::sin(a) + o.z * std::cos(a)};
}

void CameraMood::Reflect(engine::TypeBuilder<CameraMood>& t) {
    t.Field("swing", &CameraMood::swing).Field("angle", &CameraMood::angle);
}

void MinimapFrame::OnEnable() {
    if (camera) camera->SetActive(true);
}
void MinimapFrame::OnDisable() {
    if (camera) camera->SetActive(false);
}

void MinimapIcon::LateUpdate() {
    if (!followCurrent) return;
    auto* m = PlayerSceneVisitManager::instance.get();
    engine::Transform* t = m ? m->GetCurrentPlayer() : nullptr;
    if (!t) return;
    const glm::vec3 f = t->forward();
    transform().SetPosition(t->position() + glm::vec3(0.0f, height, 0.0f));
    transform().SetLocalEulerAngles({0.0f, glm::degrees(std::atan2(f.x, f.z)), 0.0f});
}

void LifeBarView::Update() {
    auto* bar = GetComponent<engine::ProgressBar>();
    auto* m = PlayerSceneVisitManager::instance.get();
    if (!bar || !m) return;
    float life = 0.0f;
    // Records are matched to the animal by object name; with no match life stays 0 and the bar is
    // empty.
    for (const auto& r : m->playerdatalist)  // the record of the animal under control
        if (m->GetCurrentPlayer() && CatalogueName(r.playertag) == m->GetCurrentPlayer()->gameObject()->name)
            life = r.life;
    shown = std::clamp(life, 0.0f, 100.0f);
    bar->value = shown / 100.0f;
    bar->fillColor = shown > 30.0f ? engine::Rgb(0x58B947) : engine::Rgb(0xE74C3C);
}

void LifeBarView::Reflect(engine::TypeBuilder<LifeBarView>& t) { t.Field("shown", &LifeBarView::shown); }

void SpinBob::Start() { rest_ = transform().localPosition(); }

void SpinBob::Update() {
    t_ += engine::Time::deltaTime;
    // Offsets from the stored rest position, not the current one, or the marker would drift away.
    transform().SetLocalPosition(rest_ + glm::vec3(0.0f, 0.15f * std::sin(t_ * 3.0f), 0.0f));
    transform().SetLocalEulerAngles({0.0f, std::fmod(t_ * 90.0f, 360.0f), 0.0f});
}

}  // namespace visit
