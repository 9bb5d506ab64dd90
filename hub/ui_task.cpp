// The task board with its card (UITask), the level panel (UILevel) and the level-up panel
// (UIUpgrade).
#include <string>

#include "ads/mobile_ads_manager.h"
#include "core/audio/audio_manager.h"
#include "core/boot/scene_controller.h"
#include "core/state/game_prefs_key.h"
#include "core/state/state_hooks.h"
#include "core/text/text_lookup.h"
#include "engine/flow/coroutine.h"
#include "engine/flow/tween.h"
#include "engine/object/scene.h"
#include "engine/object/static_reset.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "engine/ui/widget.h"
#include "hub/coin_burst.h"
#include "hub/hub_rules.h"
#include "hub/map.h"
#include "hub/panels.h"

namespace hub {

using core::GamePrefsKey;
using engine::GameObject;

namespace {
// Clears the three panel pointers. The level-up hook tests UIUpgrade::instance when it runs, so
// after a reset it does nothing.
void ResetStatics() {
    UITask::instance.reset();
    UILevel::instance.reset();
    UIUpgrade::instance.reset();
}
WT_STATIC_RESET(ResetStatics);

// These helpers live in an unnamed namespace, so they do not clash with the ones of the same name
// in ui_house_shop.cpp.
void SetActive(GameObject* obj, bool on) {
    if (obj) obj->SetActive(on);
}
GameObject* Child(GameObject* parent, std::string_view path) {
    return parent ? parent->FindChild(path) : nullptr;
}
void SetLabel(GameObject* obj, const std::string& text) {
    if (auto* l = obj ? obj->GetComponent<engine::Label>() : nullptr) l->SetText(text);
}
void SetSprite(GameObject* obj, const std::string& sprite) {
    if (auto* i = obj ? obj->GetComponent<engine::Image>() : nullptr) i->sprite = sprite;
}
// Accepts text only if it is a number to its last character: "12" gives 12, "1x" gives the
// fallback, and so do empty or too large numbers, through the catch.
int ParseInt(const std::string& s, int fallback) {
    try {
        size_t used = 0;
        const int v = std::stoi(s, &used);
        return used == s.size() ? v : fallback;
    } catch (...) {
        return fallback;
    }
}
void HideBanner() {
    if (ads::MobileAdsManager* m = ads::MobileAdsManager::Instance.get()) m->HideBannerAds();
}
// Pops an object in from scale 0 after a delay.
void PopIn(GameObject* obj, float delay) {
    if (!obj) return;
    // A pop still running from an earlier opening would write the same scale as the new one, so it
    // is ended first.
    engine::KillTweensOf(*obj);
    // Set at once, so the object stays invisible during the delay and does not flash at full size.
    obj->transform().SetLocalScale(glm::vec3(0.0f));
    engine::DOScale(obj->transform(), 1.0f, 0.3f).SetDelay(delay).SetEase(engine::Ease::OutBack);
}
}  // namespace

// Shared by the task card and the level info panel. A null area returns before any lookup, so
// callers need not check.
void FillTaskArea(GameObject* area, int animalIndex, int type, int target) {
    if (!area) return;
    const std::string name = GamePrefsKey::GetPlayerName(animalIndex);
    SetSprite(Child(area, "PetTitle"), name);
    SetLabel(Child(area, "Label"), core::TextLookup::Get(GamePrefsKey::GetLocalizationPlayerName(name)));
    SetLabel(Child(area, "LabelContext"), GamePrefsKey::GetTaskInfoString(type, target));
}

void FillRewardArea(GameObject* area, int kind, int value) {
    if (!area) return;
    const auto v = RewardViewFor(kind, value);
    // A reward without a view leaves the area as it was, including whatever an earlier call wrote
    // there.
    if (!v) return;
    SetSprite(Child(area, "PetTitle"), v->sprite);
    // Animal names and "Map" are shown in the player's language.
    std::string label = v->label;
    // The sprite keeps the name from the view, while the label turns that same name into a text
    // key and looks it up.
    if (kind == core::kRewardAnimal)
        label = core::TextLookup::Get(GamePrefsKey::GetLocalizationPlayerName(v->label));
    if (kind == core::kRewardHouse) label = core::TextLookup::Get("Map");
    SetLabel(Child(area, "Label"), label);
}

// ---- UITask ---------------------------------------------------------------------------------

void UITask::Awake() { instance = this; }

void UITask::Start() { InitTaskList(); }

// Rebuilds the board from the saved flags and the current level. An icon and its slot are pushed
// together, so one position in tasklist and tasktaglist means the same task.
void UITask::InitTaskList() {
    // The template is kept hidden; what the player sees are the copies made below.
    SetActive(task.get(), false);
    // The icons of the previous list go (kept hidden for reuse: the board is rebuilt after every
    // reward and purchase).
    for (auto& icon : tasklist) SetActive(icon.get(), false);
    tasklist.clear();
    tasktaglist.clear();
    GameObject* tmpl = task.get();
    if (!tmpl) return;
    const int level = GamePrefsKey::GetGameCurrentLevelData();
    std::array<bool, 4> rewarded{};
    // BoardSlots gets the level and these four flags and answers with the task slots to show, in
    // board order.
    for (int s = 0; s < 4; ++s) rewarded[size_t(s)] = GamePrefsKey::GetTaskIsReward(s);
    const std::vector<int> slots = BoardSlots(level, rewarded);
    // Position of the first icon; without a taskzero the list starts at the local origin.
    const glm::vec3 zero = taskzero ? taskzero->transform().localPosition() : glm::vec3(0.0f);
    for (size_t k = 0; k < slots.size(); ++k) {
        // The pool only grows. If three icons exist and two are needed, the third stays hidden for
        // a later rebuild. The button call is added at creation, so reusing an icon does not add
        // it a second time.
        if (pool_.size() <= k) {
            GameObject* copy = engine::Templates::Instantiate("HubTaskIcon", tmpl->transform().parent());
            // Without a copy the list ends here, holding just the tasks placed so far.
            if (!copy) break;
            // Icon k of the pool always shows the k-th task of the list.
            if (auto* b = copy->GetComponent<engine::Button>())
                b->AddCall(gameObject(), "ButtonTask", std::to_string(k));
            pool_.push_back(copy);
        }
        GameObject* icon = pool_[k].get();
        if (!icon) continue;
        const int slot = slots[k];
        const auto& rec = core::GameCatalogue::TaskAt(level, slot);
        icon->name = std::to_string(k);
        SetSprite(Child(icon, "Portrait"), GamePrefsKey::GetPlayerName(rec[core::kTaskAnimal]));
        // Icons are stacked along y: the first sits at zero, the third at zero.y minus two steps.
        icon->transform().SetLocalPosition(zero - glm::vec3(0, kTaskIconStep * float(k), 0));
        icon->transform().SetLocalScale(glm::vec3(1.0f));
        SetActive(Child(icon, "Light"), GamePrefsKey::GetTaskIsFinshed(slot));
        // Switched on last, once portrait, position and light belong to the new task.
        icon->SetActive(true);
        tasklist.push_back(icon);
        tasktaglist.push_back(slot);
    }
}

// Turns the selected board position into a task slot. With tasktaglist {1, 3}, position 1 gives
// slot 3 and position 2 gives -1. The range is checked on each call, because a rebuild can shorten
// the list while currenttasktag stays.
int UITask::cardSlot() const {
    if (currenttasktag < 0 || currenttasktag >= int(tasktaglist.size())) return -1;
    return tasktaglist[size_t(currenttasktag)];
}

// The argument is the icon's position as text, not its task slot. Unreadable text or a position
// past the end leaves the selection and the card alone.
void UITask::ButtonTask(std::string icon) {
    core::AudioManager::PlayButtonClick();
    const int k = ParseInt(icon, -1);
    if (k < 0 || k >= int(tasktaglist.size())) return;
    currenttasktag = k;
    if (GameObject* card = paneltask.get()) {
        card->SetActive(true);
        if (GameObject* body = card->FindChild("Task")) {
            // The closing animation may still be running on this body, and two tweens must not
            // drive one scale.
            engine::KillTweensOf(*body);
            body->transform().SetLocalScale(glm::vec3(0.1f));
            engine::DOScale(body->transform(), 1.0f, 0.4f).SetEase(engine::Ease::OutBack);
        }
    }
    InitTaskInfo(tasktaglist[size_t(k)]);
}

// Shrinks the card's body and switches the card off once that has finished. A card without a Task
// child is hidden at once.
void UITask::ButtonCloseTask() {
    GameObject* card = paneltask.get();
    if (!card) return;
    if (GameObject* body = card->FindChild("Task")) {
        engine::KillTweensOf(*body);
        // The callback runs 0.4 seconds later, so it holds a Ref and tests it again in case the
        // card is gone by then.
        engine::Ref<GameObject> c = card;
        engine::DOScale(body->transform(), 0.1f, 0.4f).OnComplete([c] {
            if (GameObject* o = c.get()) o->SetActive(false);
        });
    } else {
        card->SetActive(false);
    }
}

// Expects a valid slot, since it goes straight to TaskAt. ButtonTask takes it from tasktaglist
// after its range check.
void UITask::InitTaskInfo(int slot) {
    const int level = GamePrefsKey::GetGameCurrentLevelData();
    const auto& rec = core::GameCatalogue::TaskAt(level, slot);
    const CardButtons b =
        CardButtonsFor(GamePrefsKey::GetTaskIsFinshed(slot), GamePrefsKey::GetTaskIsReward(slot));
    SetActive(buttontaskstart.get(), b.start);
    SetActive(buttontaskskip.get(), b.skip);
    SetActive(buttontaskget.get(), b.get);
    // The price is written only while the button is shown: a cost of 200 reads as the word for
    // Skip followed by 200.
    if (b.skip)
        SetLabel(Child(buttontaskskip.get(), "Label"),
                 core::TextLookup::Get("Skip") + " " + std::to_string(rec[core::kTaskSkipCost]));
    SetActive(levelInfotasklist.get(), true);
    SetActive(levelInforewardlist.get(), true);
    FillTaskArea(levelInfotasklist.get(), rec[core::kTaskAnimal], rec[core::kTaskType],
                 rec[core::kTaskTarget]);
    FillRewardArea(levelInforewardlist.get(), rec[core::kTaskRewardKind], rec[core::kTaskRewardValue]);
}

// Stores the task's animal as the selected one and loads the scene for its type. With no valid
// card selected it does nothing beyond the click.
void UITask::ButtonTaskStart() {
    core::AudioManager::PlayButtonClick();
    const int slot = cardSlot();
    if (slot < 0) return;
    const auto& rec = core::GameCatalogue::TaskAt(GamePrefsKey::GetGameCurrentLevelData(), slot);
    // Type 1 goes to the run scene, every other type to the visit scene.
    const std::string scene = rec[core::kTaskType] == 1 ? scene_run : scene_vist;
    // A place this build does not have yet: say so and stay.
    if (!engine::SceneManager::Exists(scene)) {
        PromptText("PlaceComingSoon");
        return;
    }
    // Animals are numbered four to a house: animal 13 is house 3 (13 / 4), place 1 (13 % 4). Both
    // are stored before the load begins.
    GamePrefsKey::CurrentSelectPlayerTag = rec[core::kTaskAnimal] / 4;
    GamePrefsKey::CurrentSelectPlayerSmallTag = rec[core::kTaskAnimal] % 4;
    if (core::SceneController::instance) core::SceneController::instance->LoadingScene(scene);
}

// Pays the skip cost, marks the task finished and then gives its reward through the same effect as
// ButtonTaskGet. It is refused while another reward is running or once this one was taken.
void UITask::ButtonTaskSkip() {
    const int slot = cardSlot();
    if (slot < 0 || rewarding || GamePrefsKey::GetTaskIsReward(slot)) return;
    const auto& rec = core::GameCatalogue::TaskAt(GamePrefsKey::GetGameCurrentLevelData(), slot);
    const int cost = rec[core::kTaskSkipCost];
    // Coins equal to the cost are enough. With fewer, the press gives just a click and changes
    // nothing.
    if (GamePrefsKey::GetGameCoins() < cost) {
        core::AudioManager::PlayButtonClick();
        return;
    }
    // Payment and both flags are saved before the effect starts, so a repeated press meets the
    // reward flag and stops.
    GamePrefsKey::AddGameCoins(-cost);
    GamePrefsKey::SetTaskIsFinshed(slot);
    GamePrefsKey::SetTaskIsReward(slot);
    ShowAddCoinAndExpEffect();
}

void UITask::ButtonTaskGet() {
    const int slot = cardSlot();
    // Taken once: a second press during the effect pays nothing more.
    if (slot < 0 || rewarding || GamePrefsKey::GetTaskIsReward(slot)) return;
    // An unfinished task gives nothing here; its way to a reward without playing is
    // ButtonTaskSkip.
    if (!GamePrefsKey::GetTaskIsFinshed(slot)) return;
    GamePrefsKey::SetTaskIsReward(slot);
    ShowAddCoinAndExpEffect();
}

// Callers must have checked that cardSlot() is not negative. Animals and houses are granted here
// at once, while coins and experience wait for RewardEnd.
void UITask::ShowAddCoinAndExpEffect() {
    const int slot = cardSlot();
    const int level = GamePrefsKey::GetGameCurrentLevelData();
    const auto& rec = core::GameCatalogue::TaskAt(level, slot);
    const int kind = rec[core::kTaskRewardKind], value = rec[core::kTaskRewardValue];
    // Blocks the skip and get buttons until RewardEnd clears it, so two rewards cannot overlap.
    rewarding = true;
    const glm::vec3 from = buttontaskget ? buttontaskget->transform().position() : glm::vec3(0.0f);
    // The experience label flies from the get button to its target in kRewardSeconds, the same
    // time RewardEnd waits before hiding it.
    if (GameObject* exp = labelexp.get()) {
        exp->SetActive(true);
        exp->transform().SetPosition(from);
        if (expmovetaregt)
            engine::DOMove(exp->transform(), expmovetaregt->transform().position(), kRewardSeconds);
    }
    if (kind == core::kRewardAnimal) {
        // What value means depends on kind: an animal index here, a coin amount or a house number
        // in the branches below.
        GamePrefsKey::SavePlayerIsBuy(GamePrefsKey::GetPlayerName(value), true);
        if (PlayerSceneMainManager::instance) PlayerSceneMainManager::instance->InitPlayerVisible();
    } else if (kind == core::kRewardCoins) {
        core::AudioManager::PlayButtonGetCoin();
        if (CoinBurst::instance) CoinBurst::instance->Play({0.0f, -150.0f, 0.0f});
        if (GameObject* coin = labelcoin.get()) {
            coin->SetActive(true);
            // The text component may sit on the coin object itself or on its Label child; both
            // layouts are served.
            if (auto* l = coin->GetComponent<engine::Label>())
                l->SetText("+" + std::to_string(value));
            else
                SetLabel(Child(coin, "Label"), "+" + std::to_string(value));
            coin->transform().SetPosition(from);
            if (coinmovetarget)
                engine::DOMove(coin->transform(), coinmovetarget->transform().position(), kRewardSeconds);
        }
    } else if (kind == core::kRewardHouse) {
        // The unlock is saved before the cloud effect starts, so it does not depend on the
        // animation.
        GamePrefsKey::SetMapIsUnLock(value);
        if (PlayerSceneMainManager::instance) PlayerSceneMainManager::instance->ShowCloudEffect(value);
    }
    StartCoroutine(RewardEnd(slot, level, kind, value));
}

// Finishes the reward after the labels have landed. It works from the kind and value it was given,
// not from the card, whose selection may have changed meanwhile; slot and level are not used.
engine::Coroutine UITask::RewardEnd(int, int, int kind, int value) {
    co_await engine::Wait(kRewardSeconds);
    SetActive(labelexp.get(), false);
    if (kind == core::kRewardCoins) {
        SetActive(labelcoin.get(), false);
        // The coins are credited when the label arrives, not when the button was pressed.
        GamePrefsKey::AddGameCoins(value);
    }
    rewarding = false;
    GamePrefsKey::ChangeCurrentExp();
    // Must follow the experience, which can raise the level: the list is then built from the new
    // level's tasks.
    InitTaskList();
    ButtonCloseTask();
}

// Plays the cloud effect with a fixed 5 and saves no unlock.
void UITask::ShoeCloseeffect() {
    if (PlayerSceneMainManager::instance) PlayerSceneMainManager::instance->ShowCloudEffect(5);
}

// The name ButtonTask is also the text InitTaskList hands to the icon buttons, so the two strings
// have to stay the same.
void UITask::Reflect(engine::TypeBuilder<UITask>& t) {
    t.Op("InitTask", &UITask::InitTask);
    t.Op("InitTaskList", &UITask::InitTaskList);
    t.Op("ButtonTask", &UITask::ButtonTask);
    t.Op("ButtonCloseTask", &UITask::ButtonCloseTask);
    t.Op("ButtonTaskStart", &UITask::ButtonTaskStart);
    t.Op("ButtonTaskSkip", &UITask::ButtonTaskSkip);
    t.Op("ButtonTaskGet", &UITask::ButtonTaskGet);
    t.Op("ShoeCloseeffect", &UITask::ShoeCloseeffect);
    t.Field("currenttasktag", &UITask::currenttasktag);
    t.Field("rewarding", &UITask::rewarding);
    t.Field("scene_run", &UITask::scene_run);
    t.Field("scene_vist", &UITask::scene_vist);
    t.Get("tasktaglist", [](const UITask& u) { return u.tasktaglist; });
    t.Get("tasklist", [](const UITask& u) {
        std::vector<std::string> out;
        for (auto& i : u.tasklist) out.push_back(i ? PathText(i.get()) : "");
        return out;
    });
    t.Get("cardSlot", [](const UITask& u) { return u.cardSlot(); });
    t.Get("cardOpen", [](const UITask& u) { return IsShown(u.paneltask); });
    t.Get("paneltask", [](const UITask& u) { return PathOf(u.paneltask); });
    t.Get("buttontaskstart", [](const UITask& u) { return PathOf(u.buttontaskstart); });
    t.Get("buttontaskskip", [](const UITask& u) { return PathOf(u.buttontaskskip); });
    t.Get("buttontaskget", [](const UITask& u) { return PathOf(u.buttontaskget); });
    // Reads the label even while the button is hidden. InitTaskInfo writes it only when skipping
    // is offered, so it can still hold an earlier task's price.
    t.Get("skipLabel", [](const UITask& u) {
        engine::GameObject* l = u.buttontaskskip ? u.buttontaskskip->FindChild("Label") : nullptr;
        auto* label = l ? l->GetComponent<engine::Label>() : nullptr;
        return label ? label->text : std::string();
    });
    t.Get("task", [](const UITask& u) { return PathOf(u.task); });
    t.Get("taskzero", [](const UITask& u) { return PathOf(u.taskzero); });
    t.Get("startShown", [](const UITask& u) { return IsShown(u.buttontaskstart); });
    t.Get("skipShown", [](const UITask& u) { return IsShown(u.buttontaskskip); });
    t.Get("getShown", [](const UITask& u) { return IsShown(u.buttontaskget); });
    // Gives 1 for a lit icon and 0 otherwise, in tasklist order. It reads the light's own flag, so
    // a hidden board does not change the answer.
    t.Get("lights", [](const UITask& u) {
        std::vector<int> out;
        for (auto& i : u.tasklist) {
            GameObject* light = i ? i->FindChild("Light") : nullptr;
            out.push_back(light && light->activeSelf() ? 1 : 0);
        }
        return out;
    });
}

// ---- UILevel --------------------------------------------------------------------------------

void UILevel::Awake() { instance = this; }

// Opens the panel first and then fills it, which also starts the staggered pop of the level
// buttons.
void UILevel::Show() {
    core::AudioManager::PlayButtonClick();
    HideBanner();
    ShowPanel(panel.get(), "Body");
    InitData();
}

// Levels are stored from 0 and shown from 1, so stored level 0 appears as 1 in the title. It runs
// on opening and again when the info card closes.
void UILevel::InitData() {
    const int level = GamePrefsKey::GetGameCurrentLevelData();
    if (engine::Label* l = toplabel.get())
        l->SetText(core::TextLookup::Get("Level") + " " + std::to_string(level + 1));
    for (int i = 0; i < int(buttonlist.size()); ++i) {
        GameObject* b = buttonlist[size_t(i)].get();
        if (!b) continue;
        SetSprite(b, LevelButtonSprite(i, level));
        // Each button starts 0.07 seconds after the one before it: button 5 waits 0.35 seconds.
        PopIn(b, 0.07f * float(i));
    }
}

// Button text counts from 1: "3" opens stored level 2. Unreadable text becomes -1 and goes through
// the same IsStoredLevel check.
void UILevel::ButtonLevel(std::string button) {
    core::AudioManager::PlayButtonClick();
    const int l = ParseInt(button, 0) - 1;
    if (core::GameCatalogue::IsStoredLevel(l)) ShowLevelInfo(l);
}

// Checks the level again, because Reflect exposes this method directly and a call need not come
// through ButtonLevel.
void UILevel::ShowLevelInfo(int l) {
    if (!core::GameCatalogue::IsStoredLevel(l)) return;
    SetActive(levelinfo.get(), true);
    if (engine::Label* c = levelinfolevel.get())
        c->SetText(core::TextLookup::Get("Level") + " " + std::to_string(l + 1));
    for (int i = 0; i < 4; ++i) {
        // A list shorter than four gives null for the missing areas, which the helpers below
        // ignore.
        GameObject* taskArea =
            i < int(levelInfotasklist.size()) ? levelInfotasklist[size_t(i)].get() : nullptr;
        GameObject* rewardArea =
            i < int(levelInforewardlist.size()) ? levelInforewardlist[size_t(i)].get() : nullptr;
        const auto& rec = core::GameCatalogue::TaskAt(l, i);
        // An animal of -1 marks an unused task slot. Both areas are hidden and the row is skipped,
        // so -1 is not used to look up a name.
        const bool empty = rec[core::kTaskAnimal] == -1;
        SetActive(taskArea, !empty);
        SetActive(rewardArea, !empty);
        if (empty) continue;
        FillTaskArea(taskArea, rec[core::kTaskAnimal], rec[core::kTaskType], rec[core::kTaskTarget]);
        FillRewardArea(rewardArea, rec[core::kTaskRewardKind], rec[core::kTaskRewardValue]);
        // Task and reward of one row share a delay and appear together; the last row starts after
        // 0.3 seconds.
        PopIn(taskArea, 0.1f * float(i));
        PopIn(rewardArea, 0.1f * float(i));
    }
}

// Refilling sets the button sprites from the current level and plays their pop again.
void UILevel::ButtonCloseInfo() {
    SetActive(levelinfo.get(), false);
    InitData();
}

void UILevel::ButtonClose() {
    core::AudioManager::PlayButtonClick();
    StartCoroutine(HideLater());
}

engine::Coroutine UILevel::HideLater() {
    co_await engine::Wait(0.3f);
    SetActive(panel.get(), false);
}

// Keeps one string per button, empty where the button or its image is missing, so positions match
// buttonlist.
std::vector<std::string> UILevel::buttonSprites() const {
    std::vector<std::string> out;
    for (auto& b : buttonlist) {
        auto* img = b ? b->GetComponent<engine::Image>() : nullptr;
        out.push_back(img ? img->sprite : "");
    }
    return out;
}

void UILevel::Reflect(engine::TypeBuilder<UILevel>& t) {
    t.Op("Show", &UILevel::Show);
    t.Op("ButtonLevel", &UILevel::ButtonLevel);
    t.Op("ButtonCloseInfo", &UILevel::ButtonCloseInfo);
    t.Op("ButtonClose", &UILevel::ButtonClose);
    t.Op("ShowLevelInfo", &UILevel::ShowLevelInfo);
    t.Op("InitData", &UILevel::InitData);
    t.Get("open", [](const UILevel& u) { return IsShown(u.panel); });
    t.Get("infoOpen", [](const UILevel& u) { return IsShown(u.levelinfo); });
    t.Get("toplabel", [](const UILevel& u) { return u.toplabel ? u.toplabel->text : std::string(); });
    t.Get("levelinfolevel",
          [](const UILevel& u) { return u.levelinfolevel ? u.levelinfolevel->text : std::string(); });
    t.Get("sprites", [](const UILevel& u) { return u.buttonSprites(); });
    t.Get("panel", [](const UILevel& u) { return PathOf(u.panel); });
    t.Get("levelinfo", [](const UILevel& u) { return PathOf(u.levelinfo); });
    t.Get("buttonlist", [](const UILevel& u) {
        std::vector<std::string> out;
        for (auto& b : u.buttonlist) out.push_back(b ? PathText(b.get()) : "");
        return out;
    });
}

// ---- UIUpgrade ------------------------------------------------------------------------------

void UIUpgrade::Awake() {
    instance = this;
    // Lets the game state open this panel without knowing it. The callback captures nothing and
    // asks for instance when it runs, so it reaches whichever panel is current.
    core::StateHooks::SetShowLevelUp([] {
        if (instance) instance->ShowUIUpgrade();
    });
}

void UIUpgrade::OnDestroy() {
    // Only the current panel removes the hook. If a newer one has already taken over instance,
    // destroying the old one leaves the newer hook in place.
    if (instance.get() == this) core::StateHooks::SetShowLevelUp(nullptr);
}

// Runs through the level-up hook or by name. Without a panel it hides the banner and stops.
void UIUpgrade::ShowUIUpgrade() {
    HideBanner();
    GameObject* p = _panel.get();
    if (!p) return;
    p->SetActive(true);
    if (upgrade) core::AudioManager::PlaySound(upgrade);
    const int level = GamePrefsKey::GetGameCurrentLevelData();
    // The list decides three things below: whether the caption shows, how many icons are used and
    // which sprites they get.
    addsprite = NewAnimalsAt(level);
    SetActive(newcaption.get(), !addsprite.empty());
    // Icons beyond the list are hidden, and names beyond the number of icons are not shown.
    for (size_t k = 0; k < spriteicon.size(); ++k) {
        engine::Image* icon = spriteicon[k].get();
        if (!icon) continue;
        const bool used = k < addsprite.size();
        icon->gameObject()->SetActive(used);
        if (!used) continue;
        icon->sprite = addsprite[k];
        // The shown icons sit centred in their row.
        const float n = float(std::min(addsprite.size(), spriteicon.size()));
        glm::vec3 p = icon->transform().localPosition();
        // Places the icons 130 apart around x = 0: three of them sit at -130, 0 and 130, two at
        // -65 and 65. y and z stay as laid out.
        p.x = (float(k) - (n - 1.0f) * 0.5f) * 130.0f;
        icon->transform().SetLocalPosition(p);
    }
    // The amount is read at level + 1, held at 14 at most: level 3 reads entry 4, while level 14
    // still reads entry 14.
    if (engine::Label* l = _label_coin.get())
        l->SetText(std::to_string(core::GameCatalogue::Level_Reward[size_t(std::min(level + 1, 14))]));
    if (GameObject* bg = p->FindChild("BG")) {
        // A shrink left from ButtonBack would work against this pop, so it is ended before the
        // scale is set.
        engine::KillTweensOf(*bg);
        bg->transform().SetLocalScale(glm::vec3(0.1f));
        engine::DOScale(bg->transform(), 1.0f, 0.4f).SetEase(engine::Ease::OutBack);
    }
}

// Shrinks the background over 0.4 seconds while HideLater waits the same 0.4. Change both
// together, or the panel vanishes too early or lingers empty.
void UIUpgrade::ButtonBack() {
    core::AudioManager::PlayButtonClick();
    if (GameObject* p = _panel.get())
        if (GameObject* bg = p->FindChild("BG")) {
            engine::KillTweensOf(*bg);
            engine::DOScale(bg->transform(), 0.0f, 0.4f);
        }
    StartCoroutine(HideLater());
}

engine::Coroutine UIUpgrade::HideLater() {
    co_await engine::Wait(0.4f);
    SetActive(_panel.get(), false);
}

void UIUpgrade::Reflect(engine::TypeBuilder<UIUpgrade>& t) {
    t.Op("ShowUIUpgrade", &UIUpgrade::ShowUIUpgrade);
    t.Op("ButtonBack", &UIUpgrade::ButtonBack);
    t.Get("open", [](const UIUpgrade& u) { return IsShown(u._panel); });
    t.Get("_label_coin",
          [](const UIUpgrade& u) { return u._label_coin ? u._label_coin->text : std::string(); });
    t.Get("addsprite", [](const UIUpgrade& u) { return u.addsprite; });
    t.Get("_panel", [](const UIUpgrade& u) { return PathOf(u._panel); });
    // spriteicon holds image components, so the path is taken from the object that carries each
    // one; a missing icon gives an empty string.
    t.Get("spriteicon", [](const UIUpgrade& u) {
        std::vector<std::string> out;
        for (auto& i : u.spriteicon) out.push_back(i ? PathText(i->gameObject()) : "");
        return out;
    });
}

}  // namespace hub
