// The visit scene's automation: "visit" answers the whole state as one object; Visit.HoldStick X Y
// holds the on-screen stick (x to the right, y forward, each -1..1) until Visit.ReleaseStick;
// Visit.Place X Z puts the animal under control on the ground there (tests reach a spot quickly).
#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>

#include "core/state/game_prefs_key.h"
#include "engine/flow/static_ops.h"
#include "engine/object/game_object.h"
#include "engine/text/localization.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "engine/ui/virtual_stick.h"
#include "visit/action_zone.h"
#include "visit/animal_controller.h"
#include "visit/player_scene_visit_manager.h"
#include "visit/player_visit_ai.h"
#include "visit/ui_player_move.h"
#include "visit/visit_rules.h"
#include "visit/visit_scene.h"

namespace visit {

namespace {

using nlohmann::json;
using Args = std::vector<std::string>;

// Looks the stick up by object name on each call, so no pointer is kept across a scene change.
// Null covers both a missing object and one without a VirtualStick; the callers report the two
// alike.
engine::VirtualStick* Stick() {
    engine::GameObject* o = engine::GameObject::Find("Stick");
    return o ? o->GetComponent<engine::VirtualStick>() : nullptr;
}

// An unset reference counts as inactive, so in the state object a window or area that was never
// assigned reads the same as a hidden one.
bool Active(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }

json Vec(glm::vec3 v) { return json::array({v.x, v.y, v.z}); }

// Returns an empty optional and fills the error when the text is not a number. The callers parse
// both arguments before testing either, so with "a b" the message names b, the later one.
std::optional<float> FloatArg(const std::string& s, std::string& error) {
    auto v = engine::Value(s).AsFloat();
    if (!v) error = "not a number: " + s;
    return v;
}

}  // namespace

// Builds the answer afresh from live objects on each call. Parts whose source is absent are left
// out instead of being filled with defaults, so a reader has to test for a key before using it.
std::string VisitStateJson() {
    json out;
    auto* m = PlayerSceneVisitManager::instance.get();
    // These two flags are static, so they can be reported even when no manager exists; that case
    // then ends early with "scene" set to false.
    out["TaskIsEnable"] = PlayerSceneVisitManager::TaskIsEnable;
    out["TaskIsBegin"] = PlayerSceneVisitManager::TaskIsBegin;
    if (!m) {
        out["scene"] = false;
        return out.dump();
    }
    out["current"] = m->GetCurrentPlayerName();
    out["current_player_tag"] = m->current_player_tag;
    if (engine::Transform* t = m->GetCurrentPlayer()) {
        json a;
        a["position"] = Vec(t->position());
        // The position needs only a transform, while the movement fields need an AnimalController.
        // Without one, "animal" holds just the position.
        if (auto* c = t->gameObject()->GetComponent<AnimalController>()) {
            a["speed"] = c->speed;
            a["pace"] = c->pace() == 0 ? "still" : c->pace() == 1 ? "walk" : "run";
            a["grounded"] = c->isGrounded;
            a["jumping"] = c->isJumping;
            a["falling"] = c->isFalling;
            a["swimming"] = c->isSwimming;
            a["inWater"] = c->inWater;
            a["eating"] = c->isEating;
            a["emotion"] = c->emotion;
            a["horizontal"] = c->horizontal;
            a["vertical"] = c->vertical;
            // Run mode takes both flags: Speed3 set and Speed2 clear. This is the selected mode,
            // not the movement, so an animal can stand "still" with runMode true.
            a["runMode"] = c->Speed3 && !c->Speed2;
        }
        out["animal"] = a;
    }
    json animals = json::array();
    // Empty slots are skipped, so an index in this array need not be the index in
    // _player_move_snap.
    for (auto& t : m->_player_move_snap)
        if (t) animals.push_back(t->gameObject()->name);
    out["animals"] = animals;
    json records = json::array();
    // Records are listed for the whole playerdatalist, not just the current animal, with the tag
    // turned into the catalogue name that LifeBarView also matches on.
    for (const auto& r : m->playerdatalist)
        records.push_back({{"name", CatalogueName(r.playertag)}, {"life", r.life}, {"MoveTime", r.MoveTime},
                           {"RunTime", r.RunTime}, {"SwimTime", r.SwimTime}, {"AdventureTime", r.AdventureTime},
                           {"JumpCount", r.JumpCount}, {"EatCount", r.EatCount}, {"SearchCount", r.SearchCount},
                           {"DivingCount", r.DivingCount}, {"CrashedCount", r.CrashedCount}});
    out["records"] = records;
    out["areas"] = {{"EatFoodMeat", Active(m->EatFoodMeat)}, {"EatFoodPlant", Active(m->EatFoodPlant)},
                    {"SearchObj", Active(m->SearchObj)},     {"AdventureObj", Active(m->AdventureObj)},
                    {"CrashedObj", Active(m->CrashedObj)}};
    // Without the UI component, the tasks, is_run, windows and gameOverShown keys are all missing
    // from the answer.
    if (auto* ui = UIPlayerMove::instance.get()) {
        json tasks = json::array();
        for (std::size_t i = 0; i < ui->tasklist.size(); ++i) {
            // The two lists run in parallel: entry i of taskplayertaglist belongs to entry i of
            // tasklist, so they have to be filled and cleared together.
            json e{{"slot", ui->tasklist[i]}, {"animal", ui->taskplayertaglist[i]}};
            // There are four task buttons. A task past the fourth, or one whose button is not set,
            // is still listed with its slot and animal but without label texts.
            if (i < ui->taskbutton.size() && ui->taskbutton[i]) {
                engine::GameObject* entry = ui->taskbutton[i]->gameObject();
                // The texts are read from the labels on screen, so they show what the player sees
                // and not a value recomputed from the records.
                for (const char* n : {"LabelType", "LabelValue"})
                    if (auto* l = entry->FindChild(n)) e[n] = l->GetComponent<engine::Label>()->text;
            }
            tasks.push_back(e);
        }
        out["tasks"] = tasks;
        out["is_run"] = ui->is_run;
        out["windows"] = {{"PanelTask", Active(ui->paneltask)},         {"PanelTaskEnd", Active(ui->paneltaskEnd)},
                          {"PanelGameOver", Active(ui->panelgameover)}, {"EatFoodGuide", Active(ui->eatfoodguide)},
                          {"Damage", Active(ui->damage)},               {"ButtonExchange", Active(ui->buttonexchange)}};
        out["gameOverShown"] = ui->gameOverShown;
    }
    json wild = json::array();
    for (PlayerVisitAI* ai : engine::FindObjectsOfType<PlayerVisitAI>()) {
        static const char* names[] = {"waiting", "roaming", "chasing", "holding"};
        wild.push_back({{"name", ai->gameObject()->name},
                        {"state", names[std::clamp(ai->state, 0, 3)]},
                        {"position", Vec(ai->transform().position())},
                        {"home", Vec(ai->startposition)},
                        {"bites", ai->bites}});
    }
    out["wild"] = wild;
    return out.dump();
}

// Handlers share one convention: on failure they set the error text and return an empty value.
// They find the stick, manager and animal when called instead of capturing them, so registration
// does not depend on the visit scene being loaded.
void RegisterVisitAutomation() {
    namespace ops = engine::StaticOps;
    ops::Register("Visit.HoldStick", ops::Fn([](const Args& a, std::string& e) -> engine::Value {
                      if (a.size() != 2) {
                          e = "expects X Y";
                          return {};
                      }
                      auto x = FloatArg(a[0], e);
                      auto y = FloatArg(a[1], e);
                      // Tests whether the values are present, not what they are, so 0 is a valid
                      // coordinate. The error text was already set by FloatArg.
                      if (!x || !y) return {};
                      engine::VirtualStick* s = Stick();
                      if (!s) {
                          e = "no stick in this scene";
                          return {};
                      }
                      s->Hold({*x, *y, 0.0f});
                      return true;
                  }));
    ops::Register("Visit.ReleaseStick", ops::Fn([](const Args&, std::string& e) -> engine::Value {
                      engine::VirtualStick* s = Stick();
                      if (!s) {
                          e = "no stick in this scene";
                          return {};
                      }
                      s->Release();
                      return true;
                  }));
    ops::Register("Visit.Place", ops::Fn([](const Args& a, std::string& e) -> engine::Value {
                      if (a.size() != 2) {
                          e = "expects X Z";
                          return {};
                      }
                      auto x = FloatArg(a[0], e);
                      auto z = FloatArg(a[1], e);
                      if (!x || !z) return {};
                      auto* m = PlayerSceneVisitManager::instance.get();
                      // A missing manager, animal or controller each falls through to a null c, so
                      // one check and one message cover all three.
                      engine::Transform* t = m ? m->GetCurrentPlayer() : nullptr;
                      auto* c = t ? t->gameObject()->GetComponent<AnimalController>() : nullptr;
                      if (!c) {
                          e = "no animal under control";
                          return {};
                      }
                      // The command takes no height; the y passed on is a fixed 0.
                      c->PlaceAt({*x, 0.0f, *z});
                      return true;
                  }));
    // The interface language, for scripted screenshots that start straight in the visit scene
    // (the language is otherwise chosen by the boot chain).
    ops::Register("Visit.Language", ops::Fn([](const Args& a, std::string& e) -> engine::Value {
                      // The names are compared exactly, so "english" is refused here and never
                      // reaches SetLanguage.
                      if (a.size() != 1 || (a[0] != "English" && a[0] != "Chinese")) {
                          e = "expects English or Chinese";
                          return {};
                      }
                      // Unlike the commands above, which return a fixed true, this one passes on
                      // the result of SetLanguage.
                      return engine::Localization::SetLanguage(a[0]);
                  }));
    ops::RegisterCommand(
        "visit", [](const Args&, std::string&) { return VisitStateJson(); }, "visit",
        "the visit scene's state: the animal under control (position, pace, flags, animator speed), every "
        "counter of every record, the task flags and areas, the open windows, the companions");
}

}  // namespace visit
