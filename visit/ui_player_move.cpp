/*
 * Drives the visit scene's panel: it turns buttons and keys into calls on the manager and shows
 * the records as a task list. Three seconds after Start the list of open tasks is built; from then
 * on ChangePanelTaskData, called by the animals' hooks, rewrites changed values and finishes with
 * the manager's ChangeTaskResult. That can call back into InitTaskEnd or ShowGameOver, which open
 * their windows. The eat button and the manager share the static flags TaskIsEnable and
 * TaskIsBegin, and an open window stops the keys but not the refresh.
 */
#include "visit/ui_player_move.h"

#include <algorithm>

#include "ads/ui_panel_top_ads.h"
#include "core/audio/audio_manager.h"
#include "core/boot/scene_controller.h"
#include "core/state/game_prefs_key.h"
#include "core/text/text_lookup.h"
#include "engine/flow/coroutine.h"
#include "engine/flow/tween.h"
#include "engine/input/input.h"
#include "engine/object/static_reset.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "engine/ui/tweens.h"
#include "engine/ui/ui.h"
#include "visit/player_scene_visit_manager.h"
#include "visit/visit_rules.h"

namespace visit {

using core::GamePrefsKey;
using K = core::GameCatalogue;
using Manager = PlayerSceneVisitManager;

namespace {
void ResetPanel() { UIPlayerMove::instance.reset(); }
WT_STATIC_RESET(ResetPanel);

// A missing parent, child or component gives null, which SetLabel accepts, so a scene may leave
// out parts of an entry.
engine::Label* ChildLabel(engine::GameObject* parent, const char* name) {
    engine::GameObject* o = parent ? parent->FindChild(name) : nullptr;
    return o ? o->GetComponent<engine::Label>() : nullptr;
}
engine::Image* ChildImage(engine::GameObject* parent, const char* name) {
    engine::GameObject* o = parent ? parent->FindChild(name) : nullptr;
    return o ? o->GetComponent<engine::Image>() : nullptr;
}
void SetLabel(engine::Label* l, const std::string& text) {
    if (l && l->text != text) l->SetText(text);
}
// Grows a window's child from `from` to full size over 0.4 s.
void Grow(engine::GameObject* child, float from) {
    if (!child) return;
    // Set before the tween so the growth starts from `from` whatever scale the last closing left
    // behind.
    child->transform().SetLocalScale(glm::vec3(from));
    engine::DOScale(child->transform(), 1.0f, 0.4f).SetEase(engine::Ease::OutBack).SetLink(child);
}
}  // namespace

void UIPlayerMove::Awake() { instance = engine::Ref<UIPlayerMove>(this); }

void UIPlayerMove::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

std::string UIPlayerMove::FamilyName() { return GamePrefsKey::GetPetBigName(GamePrefsKey::CurrentSelectPlayerTag); }

void UIPlayerMove::SetSprite(engine::Button* button, const std::string& sprite) {
    if (!button) return;
    if (auto* img = button->gameObject()->GetComponent<engine::Image>()) img->sprite = sprite;
}

void UIPlayerMove::Start() {
    // Button pictures are named by family and action: a family called Deer gets DeerWalk, DeerJump
    // and DeerEat.
    const std::string family = FamilyName();
    SetSprite(_runwalkbutton.get(), family + "Walk");
    SetSprite(_jumpbutton.get(), family + "Jump");
    SetSprite(_eatbutton.get(), family + "Eat");
    // Hidden until the number of spawned animals is known.
    if (buttonexchange) buttonexchange->SetActive(false);
    ChangeCoinNum();
    ChangePlayerName();
    StartCoroutine(WaitToButtonExchangeVisible());
}

engine::Coroutine UIPlayerMove::WaitToButtonExchangeVisible() {
    co_await engine::Wait(3.0f);
    // Changing animals makes sense only with at least two of them.
    if (buttonexchange) buttonexchange->SetActive(Manager::instance && Manager::instance->GetPlayerLength() > 1);
    // Toggles the gait as a press would, click sound included, and so hands the animal its first
    // gait from the panel.
    ButtonChangeRun();
    // Needs the manager's records, which are filled in its Start; the wait above has left time for
    // that.
    InitPanelTaskData();
}

bool UIPlayerMove::AnyWindowOpen() const {
    auto open = [](const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); };
    return open(paneltask) || open(paneltaskEnd) || open(panelgameover);
}

void UIPlayerMove::Update() {
    using engine::Input;
    using engine::KeyCode;
    if (AnyWindowOpen() || engine::UI::inputBlocked) return;  // a window or a full-screen ad
    if (Input::GetKeyDown(KeyCode::Space)) ButtonChangeJump();
    if (Input::GetKeyDown(KeyCode::E)) ButtonChangeEat();
    if (Input::GetKeyDown(KeyCode::LeftShift) || Input::GetKeyDown(KeyCode::RightShift)) ButtonChangeRun();
    // Tab works only while the exchange button is visible, so the key can't do what the button
    // doesn't offer.
    if (Input::GetKeyDown(KeyCode::Tab) && buttonexchange && buttonexchange->activeInHierarchy()) ButtonChangePlayer();
}

// ---- buttons ------------------------------------------------------------------------------------

void UIPlayerMove::ButtonChangeRun() {
    core::AudioManager::PlayButtonClick();
    is_run = !is_run;
    ChangeRunOrWalk();
}

// The picture shows the gait the next press will give, so a running animal has the Walk picture.
// The manager also calls this after a change of animal, which is why the toggle itself stays in
// ButtonChangeRun.
void UIPlayerMove::ChangeRunOrWalk() {
    SetSprite(_runwalkbutton.get(), FamilyName() + (is_run ? "Walk" : "Run"));
    if (Manager::instance) Manager::instance->ChangeCurrentPlayerRunOrWalk(is_run);
}

void UIPlayerMove::ButtonChangePlayer() {
    core::AudioManager::PlayButtonClick();
    if (Manager::instance) Manager::instance->ChangeCurrentPlayer();
}

void UIPlayerMove::ButtonChangeJump() {
    core::AudioManager::PlayButtonClick();
    if (Manager::instance) Manager::instance->ChangeCurrentPlayerJump();
}

// Plays the click even when refused. The action starts only with the head in a zone and no meal in
// progress; the first accepted press also ends the eating guide for good.
void UIPlayerMove::ButtonChangeEat() {
    core::AudioManager::PlayButtonClick();
    if (Manager::TaskIsBegin || !Manager::TaskIsEnable) return;
    // Raised before the action starts, so further presses are refused until WaitTaskEnd lowers it
    // two seconds later.
    Manager::TaskIsBegin = true;
    StartCoroutine(WaitTaskEnd());
    if (Manager::instance) Manager::instance->ChangeCurrentPlayerEat();
    if (!GamePrefsKey::GetGuideIsEatFood()) {
        GamePrefsKey::SetGuideIsEatFood();
        HideEatFoodGuide();
    }
}

engine::Coroutine UIPlayerMove::WaitTaskEnd() {
    co_await engine::Wait(2.0f);
    // Lowered before the manager is asked for, so that the eat button is freed even if the manager
    // has gone.
    Manager::TaskIsBegin = false;
    if (Manager::instance) {
        Manager::instance->ChangeTaskResult();
        // EatCount rises after the check above, so this meal is weighed at the next
        // ChangeTaskResult, normally the hook's refresh within a second.
        Manager::instance->ChangeFoodVisibleHide();
    }
}

// Leaves the visit: the minimap is hidden, the ad request is made, and then the loading of
// `sceneback` begins. Each part is optional, so a scene without ads still goes back.
void UIPlayerMove::ButtonBack() {
    core::AudioManager::PlayButtonClick();
    if (minimap) minimap->SetActive(false);
    if (ads::UIPanelTopAds::instance) ads::UIPanelTopAds::instance->ShowInitInterstitalOrAdsVedio();
    if (core::SceneController::instance) core::SceneController::instance->LoadingScene(sceneback);
}

void UIPlayerMove::ButtonGet() { ButtonBack(); }

// ---- labels -----------------------------------------------------------------------------------

void UIPlayerMove::ChangePlayerName() {
    if (_label_name && Manager::instance) SetLabel(_label_name.get(), Manager::instance->GetCurrentPlayerName());
}

void UIPlayerMove::ChangeCoinNum() {
    if (_label_coin) SetLabel(_label_coin.get(), std::to_string(GamePrefsKey::GetGameCoins()));
}

// ---- the task list ------------------------------------------------------------------------------

void UIPlayerMove::InitPanelTaskData() {
    tasklist.clear();
    taskplayertaglist.clear();
    Manager* m = Manager::instance.get();
    const int level = GamePrefsKey::GetGameCurrentLevelData();
    if (m) {
        for (int slot = 0; slot < K::kTaskSlots; ++slot) {
            const auto& task = K::TaskAt(level, slot);
            for (int i = 0; i < int(m->playerdatalist.size()); ++i) {
                if (m->playerdatalist[std::size_t(i)].playertag != task[core::kTaskAnimal]) continue;
                // The same tasks are left out as in ChangeTaskResult, so the panel doesn't list
                // one that can't complete there.
                if (task[core::kTaskType] == 1 || GamePrefsKey::GetTaskIsFinshed(slot)) continue;
                tasklist.push_back(slot);
                taskplayertaglist.push_back(i);
            }
        }
    }
    // Set before the refresh, which would otherwise hide the panel as not yet built.
    taskListBuilt = true;
    ChangePanelTaskData();
}

// Refreshes the entries in place and then has the manager judge the tasks. It never rebuilds the
// list, so ChangeTaskResult may complete a slot without upsetting the loop here.
void UIPlayerMove::ChangePanelTaskData() {
    Manager* m = Manager::instance.get();
    if (taskListBuilt) {
        if (paneltaskdata) paneltaskdata->SetActive(!tasklist.empty());
        const int level = GamePrefsKey::GetGameCurrentLevelData();
        for (std::size_t i = 0; i < taskbutton.size(); ++i) {
            engine::Button* b = taskbutton[i].get();
            if (!b) continue;
            engine::GameObject* entry = b->gameObject();
            // Entries beyond the list are hidden: with one open task, those from index 1 on
            // disappear.
            if (i >= tasklist.size() || !m) {
                entry->SetActive(false);
                continue;
            }
            entry->SetActive(true);
            const auto& task = K::TaskAt(level, tasklist[i]);
            const int type = task[core::kTaskType];
            const std::size_t who = std::size_t(taskplayertaglist[i]);
            // The stored position may lie past the end if the records were rebuilt with fewer
            // animals.
            if (who >= m->playerdatalist.size()) continue;
            const core::PlayerData& r = m->playerdatalist[who];
            if (engine::Image* pic = ChildImage(entry, "PetTitle")) {
                const std::string_view name = CatalogueName(r.playertag);
                if (pic->sprite != name) pic->sprite = std::string(name);
            }
            const core::TaskTypeInfo* info = K::FindTaskType(type);
            if (!info) continue;
            // Written only when the value changes: the list refreshes every second.
            std::string value = FormatCounter(CounterValue(r, type));
            engine::Label* valueLabel = ChildLabel(entry, "LabelValue");
            // The second test fills an entry whose label is still empty although the remembered
            // value matches.
            if (value != shownValue_[i] || (valueLabel && valueLabel->text.empty())) {
                shownValue_[i] = value;
                SetLabel(ChildLabel(entry, "LabelType"), core::TextLookup::Get("TaskType" + std::to_string(type)));
                SetLabel(valueLabel, value + core::TextLookup::Get(info->unitKey));
            }
        }
    } else if (paneltaskdata) {
        paneltaskdata->SetActive(false);  // the list is built three seconds after the start
    }
    // Runs on both branches, so tasks can complete even before the list is built.
    if (m) m->ChangeTaskResult();
}

// ---- windows ------------------------------------------------------------------------------------

void UIPlayerMove::ButtonShowTaskInfo(engine::GameObject* entry) {
    core::AudioManager::PlayButtonClick();
    if (!entry) return;
    int n = 0;
    try {
        // The entry's object name is its number in the list, counted from 1: "2" opens
        // `tasklist[1]`. A name that doesn't start with a number, or one too large for an int,
        // makes stoi throw, and the press is ignored.
        n = std::stoi(entry->name);
    } catch (...) {
        return;
    }
    // Also turns away an entry whose number exceeds the present list, and any press made before
    // the list is built.
    if (n < 1 || n > int(tasklist.size())) return;
    const int slot = tasklist[std::size_t(n - 1)];
    const int level = GamePrefsKey::GetGameCurrentLevelData();
    const auto& task = K::TaskAt(level, slot);

    if (taskinfo) core::AudioManager::PlaySound(taskinfo);
    if (!paneltask) return;
    paneltask->SetActive(true);
    Grow(paneltask->FindChild("Task"), 0.1f);
    if (levelInfotasklist) {
        levelInfotasklist->SetActive(true);
        const std::string name(CatalogueName(task[core::kTaskAnimal]));
        if (engine::Image* pic = ChildImage(levelInfotasklist.get(), "PetTitle")) pic->sprite = name;
        SetLabel(ChildLabel(levelInfotasklist.get(), "Label"), name);
        SetLabel(ChildLabel(levelInfotasklist.get(), "LabelContext"),
                 GamePrefsKey::GetTaskInfoString(task[core::kTaskType], task[core::kTaskTarget]));
    }
    if (levelInforewardlist) {
        levelInforewardlist->SetActive(true);
        ShowRewardInfo(levelInforewardlist.get(), level, slot);
    }
}

void UIPlayerMove::ButtonCloseTask() {
    core::AudioManager::PlayButtonClick();
    engine::GameObject* task = paneltask ? paneltask->FindChild("Task") : nullptr;
    if (!task) {
        if (paneltask) paneltask->SetActive(false);
        return;
    }
    // The callback holds its own reference to the window instead of `this`, so it doesn't depend
    // on the panel still existing when the tween ends.
    engine::Ref<engine::GameObject> window = paneltask;
    engine::DOScale(task->transform(), 0.1f, 0.4f).SetLink(task).OnComplete([window] {
        // The window is hidden only after the shrinking, or the 0.4 s would not be seen.
        if (window && window->activeSelf()) window->SetActive(false);
    });
}

// Fills the picture and text of a reward by its kind: an animal shows its catalogue name in both,
// coins show the amount, and a house of value 3 gives "Map3" in both. An unknown kind leaves the
// part as it was.
void UIPlayerMove::ShowRewardInfo(engine::GameObject* part, int level, int slot) {
    if (!part) return;
    const auto& task = K::TaskAt(level, slot);
    std::string picture, text;
    switch (task[core::kTaskRewardKind]) {
        case core::kRewardAnimal:
            picture = text = std::string(CatalogueName(task[core::kTaskRewardValue]));
            break;
        case core::kRewardCoins:
            picture = "Coin";
            text = std::to_string(task[core::kTaskRewardValue]);
            break;
        case core::kRewardHouse:
            picture = text = "Map" + std::to_string(task[core::kTaskRewardValue]);
            break;
        default: return;
    }
    if (engine::Image* pic = ChildImage(part, "PetTitle")) pic->sprite = picture;
    SetLabel(ChildLabel(part, "Label"), text);
}

// Called by CompleteTask in the middle of a ChangeTaskResult pass, before the slot is marked
// finished. The sound doesn't depend on the window being there.
void UIPlayerMove::InitTaskEnd(int slot) {
    if (taskend) core::AudioManager::PlaySound(taskend);
    if (!paneltaskEnd) return;
    paneltaskEnd->SetActive(true);
    Grow(paneltaskEnd->FindChild("Task"), 0.1f);
    ShowRewardInfo(levelInforendrewardlist.get(), GamePrefsKey::GetGameCurrentLevelData(), slot);
}

void UIPlayerMove::ButtonCloseTaskEnd() {
    core::AudioManager::PlayButtonClick();
    engine::GameObject* task = paneltaskEnd ? paneltaskEnd->FindChild("Task") : nullptr;
    if (!task) {
        if (paneltaskEnd) paneltaskEnd->SetActive(false);
        return;
    }
    engine::Ref<engine::GameObject> window = paneltaskEnd;
    // Shrinking to nothing does no harm to the next opening, as Grow sets the scale to 0.1 first.
    engine::DOScale(task->transform(), 0.0f, 0.4f).SetLink(task).OnComplete([window] {
        if (window) window->SetActive(false);
    });
}

void UIPlayerMove::ShowEatFoodGuide() {
    if (eatfoodguide) eatfoodguide->SetActive(true);
}
void UIPlayerMove::HideEatFoodGuide() {
    if (eatfoodguide) eatfoodguide->SetActive(false);
}

// ChangeTaskResult may call this on every refresh while life is at 0, so `gameOverShown` counts
// calls and not openings, and the sound starts with each of them.
void UIPlayerMove::ShowGameOver() {
    if (audiogameover) core::AudioManager::PlaySound(audiogameover);
    ++gameOverShown;
    if (!panelgameover) return;
    // Read before SetActive, which would make it true in every case.
    const bool wasOpen = panelgameover->activeSelf();
    panelgameover->SetActive(true);
    // The box lives in the game-over window itself (it grows only when the window opens).
    if (!wasOpen) Grow(panelgameover->FindChild("GameOver"), 0.1f);
}

// Shows the red flash of a bite. A bite during a running fade restarts it from 0.5, so each one is
// seen; FinishBloodEffect hides the flash again.
void UIPlayerMove::Damage() {
    if (!damage) return;
    damage->SetActive(true);
    if (auto* fade = damage->GetComponent<engine::TweenAlpha>()) {
        fade->SetEnabled(true);
        fade->from = 0.5f;
        fade->ResetToBeginning();
        fade->PlayForward();
    }
}

void UIPlayerMove::FinishBloodEffect() {
    if (damage) damage->SetActive(false);
}

void UIPlayerMove::Reflect(engine::TypeBuilder<UIPlayerMove>& t) {
    using U = UIPlayerMove;
    // The two task lists are exposed as getters, since changing one without the other would break
    // their pairing.
    t.Field("is_run", &U::is_run)
        .Field("sceneback", &U::sceneback)
        .Field("gameOverShown", &U::gameOverShown)
        .Get("tasklist", [](const U& u) { return u.tasklist; })
        .Get("taskplayertaglist", [](const U& u) { return u.taskplayertaglist; })
        .Op("ButtonChangeRun", &U::ButtonChangeRun)
        .Op("ButtonChangePlayer", &U::ButtonChangePlayer)
        .Op("ButtonChangeJump", &U::ButtonChangeJump)
        .Op("ButtonChangeEat", &U::ButtonChangeEat)
        .Op("ButtonBack", &U::ButtonBack)
        .Op("ButtonShowTaskInfo", &U::ButtonShowTaskInfo)
        .Op("ButtonCloseTask", &U::ButtonCloseTask)
        .Op("ButtonCloseTaskEnd", &U::ButtonCloseTaskEnd)
        .Op("ButtonGet", &U::ButtonGet)
        .Op("FinishBloodEffect", &U::FinishBloodEffect)
        .Op("ChangePanelTaskData", &U::ChangePanelTaskData)
        .Op("ShowGameOver", &U::ShowGameOver)
        .Op("Damage", &U::Damage);
}

}  // namespace visit
