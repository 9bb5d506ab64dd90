// The task zones and coins of the visit scene.
//
//   ActionZone   a trigger volume in a food or task area. ID 2 eat, 9 search, 10 crash; other IDs
//                are the controller's own emotions. A HeadOnly zone reacts only to a collider whose
//                object name contains "Head" (the animal's head); InitEffect uses it up.
//   Coin         a coin lying in the place: an "Animal"-layer collider touching it pays 1 coin.
//   CoinManager  one per scene: readies the pick-up effect's pool when the scene starts.
//   PooledEffect on the effect templates: goes back into its pool after `lifetime` seconds.
#pragma once

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/object/game_object.h"

namespace visit {

class ActionZone : public engine::Component {
    WT_COMPONENT(ActionZone)
public:
    int ID = 2;
    bool automatic = false;
    bool HeadOnly = true;
    bool ZoneIsUse = false;
    std::string effect;  // effect template spawned (from the pool) when used
    engine::AudioClipPtr audioclip;

    // Uses the zone up: refreshes the task panel, the effect 1 unit above the zone, the sound,
    // and hides the zone's object.
    void InitEffect();

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    static void Reflect(engine::TypeBuilder<ActionZone>& t);
};

class Coin : public engine::Component {
    WT_COMPONENT(Coin)
public:
    std::string Effect = "VisitCoinEffect";
    float spin = 120.0f;  // degrees per second

    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
    static void Reflect(engine::TypeBuilder<Coin>& t);
};

class CoinManager : public engine::Component {
    WT_COMPONENT(CoinManager)
public:
    std::string Effect = "VisitCoinEffect";
    int ready = 5;
    void Start() override;
    static void Reflect(engine::TypeBuilder<CoinManager>& t);
};

class PooledEffect : public engine::Component {
    WT_COMPONENT(PooledEffect)
public:
    float lifetime = 1.0f;
    void OnEnable() override { left_ = lifetime; }
    void Update() override;
    static void Reflect(engine::TypeBuilder<PooledEffect>& t);

private:
    float left_ = 0.0f;
};

}  // namespace visit
