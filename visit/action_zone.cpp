/*
 * Turns contacts with trigger volumes into results in the visit scene. An animal entering a zone
 * gets an emotion or action sent by name to its root object, or a search or crash counted on its
 * record; one touching a coin adds to the game coins. Head-only zones also raise the manager's
 * static TaskIsEnable, shared between zones, next to their own ZoneIsUse, and leaving the zone or
 * InitEffect lowers both. Effects are spawned from pools, and PooledEffect hands its object back
 * when the countdown ends.
 */
#include "visit/action_zone.h"

#include <glm/gtc/quaternion.hpp>

#include "core/audio/audio_manager.h"
#include "core/state/game_prefs_key.h"
#include "core/util/object_pool.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/render/scene/particle_system.h"
#include "engine/time/time.h"
#include "visit/player_scene_visit_manager.h"
#include "visit/ui_player_move.h"

namespace visit {

using Manager = PlayerSceneVisitManager;

// ---- ActionZone -------------------------------------------------------------------------------

void ActionZone::InitEffect() {
    if (UIPlayerMove::instance) UIPlayerMove::instance->ChangePanelTaskData();
    if (!effect.empty())
        core::ObjectPoolManager::Spawn(effect, transform().position() + glm::vec3(0.0f, 1.0f, 0.0f),
                                       glm::quat(1, 0, 0, 0));
    if (audioclip) core::AudioManager::PlaySound(audioclip);
    // Both flags go down before the object is hidden, so the shared one does not stay raised for a
    // zone that is already used up.
    ZoneIsUse = false;
    Manager::TaskIsEnable = false;
    gameObject()->SetActive(false);
}

void ActionZone::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    engine::GameObject* root = other->transform().root()->gameObject();
    if (!HeadOnly) {
        root->SendMessage("Emotion", ID);
        if (automatic) root->SendMessage("StartAction");
        return;
    }
    if (other->gameObject()->name.find("Head") == std::string::npos) return;
    Manager::TaskIsEnable = true;
    ZoneIsUse = true;
    // The guide tells the player to tap Eat at the food: shown at food zones only (at a crate or a
    // treasure it would point at a button that does nothing there).
    if (ID == 2 && !core::GamePrefsKey::GetGuideIsEatFood() && UIPlayerMove::instance)
        UIPlayerMove::instance->ShowEatFoodGuide();
    // Search and crash zones act on contact alone: they count, use themselves up and return
    // without sending an emotion or StartAction.
    if (ID == 9 || ID == 10) {
        Manager* m = Manager::instance.get();
        if (!m) return;
        const std::string current = m->GetCurrentPlayerName();
        bool counted = false;
        for (auto& r : m->playerdatalist) {
            // Records are matched by catalogue name and the loop does not stop at the first hit,
            // so two records of the same name would both gain 1.
            if (CatalogueName(r.playertag) != current) continue;
            (ID == 9 ? r.SearchCount : r.CrashedCount) += 1;
            counted = true;
        }
        // The count is raised before InitEffect refreshes the task panel. Without a matching
        // record the zone stays in place.
        if (counted) InitEffect();
        return;
    }
    root->SendMessage("Emotion", ID);
    if (automatic) root->SendMessage("StartAction");
}

void ActionZone::OnTriggerExit(engine::Collider* other) {
    if (!other) return;
    if (HeadOnly && other->gameObject()->name.find("Head") == std::string::npos) return;
    Manager::TaskIsEnable = false;
    ZoneIsUse = false;
    other->transform().root()->gameObject()->SendMessage("Emotion", -1);
}

void ActionZone::Reflect(engine::TypeBuilder<ActionZone>& t) {
    t.Field("ID", &ActionZone::ID)
        .Field("automatic", &ActionZone::automatic)
        .Field("HeadOnly", &ActionZone::HeadOnly)
        .Field("ZoneIsUse", &ActionZone::ZoneIsUse)
        .Field("effect", &ActionZone::effect)
        .Op("InitEffect", &ActionZone::InitEffect);
}

// ---- Coin ---------------------------------------------------------------------------------------

void Coin::Update() {
    transform().Rotate(glm::vec3(0.0f, spin * engine::Time::deltaTime, 0.0f));
}

void Coin::OnTriggerEnter(engine::Collider* other) {
    // The coin hides itself once paid, so a second collider of the same animal arriving afterwards
    // is turned away here and cannot pay twice.
    if (!other || !gameObject()->activeSelf()) return;
    static const int animalLayer = engine::LayerMask::NameToLayer("Animal");
    if (other->gameObject()->layer != animalLayer) return;
    core::GamePrefsKey::AddGameCoins(1);
    if (UIPlayerMove::instance) UIPlayerMove::instance->ChangeCoinNum();
    core::AudioManager::PlayButtonGetCoin();
    core::ObjectPoolManager::Spawn(Effect, transform().position(), transform().rotation());
    gameObject()->SetActive(false);
}

void Coin::Reflect(engine::TypeBuilder<Coin>& t) { t.Field("Effect", &Coin::Effect).Field("spin", &Coin::spin); }

// ---- CoinManager / PooledEffect -----------------------------------------------------------------

void CoinManager::Start() { core::ObjectPoolManager::New(Effect, ready); }

void CoinManager::Reflect(engine::TypeBuilder<CoinManager>& t) {
    t.Field("Effect", &CoinManager::Effect).Field("ready", &CoinManager::ready);
}

void PooledEffect::Update() {
    // OnEnable refills left_ from lifetime, so an object reused from the pool starts a full
    // countdown again.
    left_ -= engine::Time::deltaTime;
    if (left_ > 0.0f) return;
    core::ObjectPoolManager::Unspawn(gameObject());
}

void PooledEffect::Reflect(engine::TypeBuilder<PooledEffect>& t) { t.Field("lifetime", &PooledEffect::lifetime); }

}  // namespace visit
