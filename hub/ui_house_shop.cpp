// UIHouse and UIShop, and the small panel helpers every hub panel uses.
#include <string>

#include "ads/mobile_ads_manager.h"
#include "core/audio/audio_manager.h"
#include "core/boot/scene_controller.h"
#include "core/state/game_prefs_key.h"
#include "core/text/text_lookup.h"
#include "engine/flow/coroutine.h"
#include "engine/object/scene.h"
#include "engine/object/static_reset.h"
#include "engine/ui/graphics.h"
#include "engine/ui/tweens.h"
#include "hub/coin_burst.h"
#include "hub/hub_rules.h"
#include "hub/map.h"
#include "hub/panels.h"

namespace hub {

using core::GamePrefsKey;
using engine::GameObject;

namespace {
// Clears both panel pointers. The code in this file tests instance before using it, so after a
// reset such calls simply do nothing.
void ResetStatics() {
    UIHouse::instance.reset();
    UIShop::instance.reset();
}
WT_STATIC_RESET(ResetStatics);

// Accepts null, so callers can pass an unset reference or a missing child without testing it
// first.
void SetActive(GameObject* obj, bool on) {
    if (obj) obj->SetActive(on);
}
// A null parent gives null, and SetActive, SetLabel and SetSprite ignore null, so a missing child
// costs one update and not a crash.
GameObject* Child(GameObject* parent, std::string_view path) {
    return parent ? parent->FindChild(path) : nullptr;
}
void SetLabel(GameObject* obj, const std::string& text) {
    if (auto* l = obj ? obj->GetComponent<engine::Label>() : nullptr) l->SetText(text);
}
void SetSprite(GameObject* obj, const std::string& sprite) {
    if (auto* i = obj ? obj->GetComponent<engine::Image>() : nullptr) i->sprite = sprite;
}
// The whole text has to be a number: "3" gives 3, while "3a" stops after one character and gives
// the fallback. Empty or out-of-range text makes stoi throw, which also ends in the fallback.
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
}  // namespace

// Activates the panel and replays the scale tween found on popChild. When popChild is null or not
// found, the tween is looked for on the panel itself; with no tween there, the panel just appears.
void ShowPanel(GameObject* panel, const char* popChild) {
    if (!panel) return;
    panel->SetActive(true);
    GameObject* pop = popChild ? panel->FindChild(popChild) : nullptr;
    if (!pop) pop = panel;
    if (auto* tween = pop->GetComponent<engine::TweenScale>()) {
        // Rewinding first makes a second opening play from the start, not from where the last run
        // ended.
        tween->ResetToBeginning();
        tween->PlayForward();
    }
}

// Climbs from the object to its root and puts each parent's name in front, so Body under Panel
// gives "Panel/Body". Null gives an empty string.
std::string PathText(const GameObject* obj) {
    std::string path;
    for (const engine::Transform* t = obj ? &obj->transform() : nullptr; t; t = t->parent())
        path = path.empty() ? t->gameObject()->name : t->gameObject()->name + "/" + path;
    return path;
}

// A null object gives a default Value, not an empty string, so that a missing object stays
// distinct from a path.
engine::Value PathOf(const GameObject* obj) { return obj ? engine::Value(PathText(obj)) : engine::Value(); }

// Tests the whole parent chain: an object that is switched on under a hidden parent counts as not
// shown.
bool IsShown(const engine::Ref<GameObject>& obj) { return obj && obj->activeInHierarchy(); }

void PromptText(const std::string& textKey) {
    if (UIPrompt::instance) UIPrompt::instance->ShowPaomptBg(core::TextLookup::Get(textKey));
}

// ---- UIHouse --------------------------------------------------------------------------------

void UIHouse::Awake() { instance = this; }

// The panel must be shown before it is filled, because InitHouseInfo tests isOpen() before it
// starts the family's call.
void UIHouse::ShowHouseInfo() {
    ShowPanel(panelhouseinfo.get(), "Body");
    InitHouseInfo();
}

// Fills the panel for the currently selected house, both on opening and again after a purchase.
// Each run pauses the music, and ButtonBack is where it resumes.
void UIHouse::InitHouseInfo() {
    core::AudioManager::PauseMusic();
    const int tag = GamePrefsKey::CurrentSelectPlayerTag;
    if (engine::Label* l = housename.get()) l->SetText(GamePrefsKey::GetPetBigName(tag));
    // Houses numbered below kFirstLockedHouse don't show the hint, whatever their saved unlock
    // flag says.
    SetActive(lockedhint.get(),
              tag >= core::GameCatalogue::kFirstLockedHouse && !GamePrefsKey::GetMapIsUnLock(tag));
    const int level = GamePrefsKey::GetGameCurrentLevelData();
    const std::string& unlock = core::TextLookup::Get("UnLock");
    // Fills four entries at most. A shorter petlist fills fewer, and an empty place in it is
    // skipped without shifting the others.
    for (int small = 0; small < int(petlist.size()) && small < 4; ++small) {
        GameObject* entry = petlist[size_t(small)].get();
        if (!entry) continue;
        const int i = core::GameCatalogue::AnimalIndex(tag, small);
        const std::string name = GamePrefsKey::GetPlayerName(i);
        SetSprite(Child(entry, "Portrait"), name);
        SetLabel(Child(entry, "Name"), core::TextLookup::Get(GamePrefsKey::GetLocalizationPlayerName(name)));
        // HouseEntryFor decides what is visible from the animal's state; the lines below only
        // apply its answer to the entry's children.
        const HouseEntryView v =
            HouseEntryFor(i, StateOf(i, level, GamePrefsKey::getPlayerIsBuy(name)), unlock);
        SetActive(Child(entry, "ButtonBuy"), v.buy);
        SetActive(Child(entry, "Lock"), v.lock);
        SetActive(Child(entry, "UnLock"), v.unlock);
        SetActive(Child(entry, "Lock/Label"), v.lockLabel);
        SetLabel(Child(entry, "Lock/Label"), v.lockText);
    }
    // The family's call, while the panel is up and the family has an animal.
    bool hasAnimal = false;
    // The tag is checked against the size of _house, and the place itself may be empty, so both
    // are tested before the count is read.
    if (PlayerSceneMainManager* m = PlayerSceneMainManager::instance.get())
        if (tag >= 0 && tag < int(m->_house.size()) && m->_house[size_t(tag)])
            hasAnimal = m->_house[size_t(tag)]->spawnedCount() > 0;
    // The old loop is stopped before a new one starts. Without this, a refill after a purchase
    // would leave two loops sounding over each other.
    if (call_) {
        StopCoroutine(call_);
        call_ = {};
    }
    if (isOpen() && hasAnimal) call_ = StartCoroutine(FamilyCall());
}

// The loop has no exit of its own. InitHouseInfo and ButtonBack end it by stopping the handle kept
// in call_.
engine::Coroutine UIHouse::FamilyCall() {
    co_await engine::Wait(kCallFirst);
    for (;;) {
        // Read again on each turn, so the sound follows the selected house even if the selection
        // changes while the loop runs.
        const int tag = GamePrefsKey::CurrentSelectPlayerTag;
        if (tag >= 0 && tag < int(playerclip.size()) && playerclip[size_t(tag)]) {
            core::AudioManager::PlaySound(playerclip[size_t(tag)]);
        }
        // Counts turns of the loop, including those where the house has no clip to play.
        ++calls;
        co_await engine::Wait(kCallEvery);
    }
}

// Shared path of the visit and run buttons. It returns false when the entry is no valid small tag
// or the scene does not exist, and true once both checks pass.
bool UIHouse::GoTo(const std::string& scene, const std::string& entry) {
    core::AudioManager::PlayButtonClick();
    const int small = ParseInt(entry, -1);
    if (!core::GameCatalogue::IsSmallTag(small)) return false;
    // A place this build does not have yet: say so and stay on the map.
    if (!engine::SceneManager::Exists(scene)) {
        PromptText("PlaceComingSoon");
        return false;
    }
    // Stored after both checks, so a refused press keeps the earlier choice, and before the load
    // starts, so the choice is in place for the new scene.
    GamePrefsKey::CurrentSelectPlayerSmallTag = small;
    if (core::SceneController::instance) core::SceneController::instance->LoadingScene(scene);
    return true;
}

// The model is set before GoTo, because GoTo may already start the load. A visit to a scene that
// does not exist leaves the model as it was.
void UIHouse::ButtonHouseInfoVisit(std::string entry) {
    if (engine::SceneManager::Exists(scene_vist))
        GamePrefsKey::CurrentVistSceneGameModel = core::VistSceneGameModel::Default;
    GoTo(scene_vist, entry);
}

void UIHouse::ButtonHouseInfoRun(std::string entry) { GoTo(scene_run, entry); }

// Undoes what opening did: music back on, call loop stopped, panel hidden, camera returned.
void UIHouse::ButtonBack() {
    core::AudioManager::ResumeMusic();
    core::AudioManager::PlayButtonClick();
    if (call_) {
        StopCoroutine(call_);
        // Cleared so that the next InitHouseInfo does not try to stop a loop that has already
        // ended.
        call_ = {};
    }
    SetActive(panelhouseinfo.get(), false);
    if (PlayerSceneMainManager::instance) PlayerSceneMainManager::instance->BackCamera();
}

// The entry passed by the button is ignored: this opens the whole shop and buys nothing by itself.
void UIHouse::ButtonBuy(std::string) {
    if (UIShop::instance) UIShop::instance->ButtonShop();
}

// Works from the saved data and not from the widgets, so it gives four states even when petlist is
// shorter or the panel is closed.
std::vector<std::string> UIHouse::entryStates() const {
    std::vector<std::string> out;
    const int tag = GamePrefsKey::CurrentSelectPlayerTag;
    for (int small = 0; small < 4; ++small) {
        const int i = core::GameCatalogue::AnimalIndex(tag, small);
        out.push_back(AnimalStateName(
            StateOf(i, GamePrefsKey::GetGameCurrentLevelData(), GamePrefsKey::getPlayerIsBuy(tag, small))));
    }
    return out;
}

// The strings are the exposed names and stand apart from the C++ names, so renaming a member here
// leaves its string unchanged.
void UIHouse::Reflect(engine::TypeBuilder<UIHouse>& t) {
    t.Op("ShowHouseInfo", &UIHouse::ShowHouseInfo);
    t.Op("InitHouseInfo", &UIHouse::InitHouseInfo);
    t.Op("ButtonHouseInfoVisit", &UIHouse::ButtonHouseInfoVisit);
    t.Op("ButtonHouseInfoRun", &UIHouse::ButtonHouseInfoRun);
    t.Op("ButtonBack", &UIHouse::ButtonBack);
    t.Op("ButtonBuy", &UIHouse::ButtonBuy);
    t.Field("scene_vist", &UIHouse::scene_vist);
    t.Field("scene_run", &UIHouse::scene_run);
    t.Field("calls", &UIHouse::calls);
    t.Get("open", [](const UIHouse& h) { return h.isOpen(); });
    t.Get("panelhouseinfo", [](const UIHouse& h) { return PathOf(h.panelhouseinfo); });
    t.Get("housename", [](const UIHouse& h) { return h.housename ? h.housename->text : std::string(); });
    t.Get("states", [](const UIHouse& h) { return h.entryStates(); });
    t.Get("petlist", [](const UIHouse& h) {
        std::vector<std::string> out;
        // An empty reference becomes an empty string, which keeps positions in the result equal to
        // positions in petlist.
        for (auto& e : h.petlist) out.push_back(e ? PathText(e.get()) : "");
        return out;
    });
}

// ---- UIShop ---------------------------------------------------------------------------------

void UIShop::Awake() { instance = this; }

// The entries are refreshed before the panel appears, so it opens with the current level and
// purchases already in place.
void UIShop::ButtonShop() {
    core::AudioManager::PlayButtonClick();
    InitAllPlayerData();
    if (GameObject* p = panelshop.get()) ShowPanel(p, "Body");
    HideBanner();
}

// The panel stays up for kCloseDelay after the press; HideLater then switches it off.
void UIShop::ButtonClose() {
    core::AudioManager::PlayButtonClick();
    if (panelshop) StartCoroutine(HideLater());
}

engine::Coroutine UIShop::HideLater() {
    co_await engine::Wait(kCloseDelay);
    SetActive(panelshop.get(), false);
}

// Buttons count from 1, animals from 0: "1" buys animal 0. Unreadable text becomes 0 and then -1,
// which has to pass IsAnimalIndex like any other value. The entries are refreshed whether or not
// something was bought.
void UIShop::ButtonBuy(std::string button) {
    core::AudioManager::PlayButtonGetCoin();
    const int i = ParseInt(button, 0) - 1;
    if (core::GameCatalogue::IsAnimalIndex(i)) Purchase(i);
    InitAllPlayerData();
}

void UIShop::CloseNoCoin() {
    core::AudioManager::PlayButtonClick();
    SetActive(Panel_NoCoin.get(), false);
}

// Checks index, coins and ownership before it changes anything. Having exactly the price is
// enough: 500 coins buy an animal that costs 500.
void UIShop::Purchase(int i) {
    if (!core::GameCatalogue::IsAnimalIndex(i)) return;
    const int price = core::GameCatalogue::PetPrice[size_t(i)];
    if (GamePrefsKey::GetGameCoins() < price) {
        ShowPanel(Panel_NoCoin.get(), "Body");
        return;
    }
    // Never bought twice: a second press on a stale button pays nothing.
    if (GamePrefsKey::getPlayerIsBuy(GamePrefsKey::GetPlayerName(i))) return;
    GamePrefsKey::SavePlayerIsBuy(GamePrefsKey::GetPlayerName(i), true);
    // AddGameCoins takes a signed amount, so the negated price is a deduction.
    GamePrefsKey::AddGameCoins(-price);
    ++purchases;
    if (CoinBurst::instance) CoinBurst::instance->PlayCentre();
    // Every current task naming the animal counts as done (its own reward is not paid). The
    // flags go first, all at this level; the experience can only reach a level-up on the last.
    const std::vector<int> slots = SlotsNamingAnimal(GamePrefsKey::GetGameCurrentLevelData(), i);
    std::vector<int> counted;
    for (int slot : slots) {
        // A task already rewarded has given its experience, so it is left out of the count.
        if (GamePrefsKey::GetTaskIsReward(slot)) continue;
        GamePrefsKey::SetTaskIsReward(slot);
        GamePrefsKey::SetTaskIsFinshed(slot);
        counted.push_back(slot);
    }
    // One step of experience per newly counted task: two tasks give two calls, none gives none.
    for (size_t k = 0; k < counted.size(); ++k) GamePrefsKey::ChangeCurrentExp();

    if (PlayerSceneMainManager::instance) PlayerSceneMainManager::instance->InitPlayerVisible();
    // Comes after the flags and the experience, since the board is built from the reward flags and
    // the current level.
    if (UITask::instance) UITask::instance->InitTaskList();
    // The house panel only while it is open: filling it pauses the music.
    if (UIHouse::instance && UIHouse::instance->isOpen()) UIHouse::instance->InitHouseInfo();
}

// The position in _allplayer is used as the animal index, so the list must keep catalogue order.
// An empty place is skipped but still holds its number.
void UIShop::InitAllPlayerData() {
    const int level = GamePrefsKey::GetGameCurrentLevelData();
    const std::string& unlock = core::TextLookup::Get("UnLock");
    const std::string& bought = core::TextLookup::Get("Bought");
    for (int i = 0; i < int(_allplayer.size()); ++i) {
        GameObject* entry = _allplayer[size_t(i)].get();
        if (!entry) continue;
        const std::string name = GamePrefsKey::GetPlayerName(i);
        const ShopEntryView v =
            ShopEntryFor(i, StateOf(i, level, GamePrefsKey::getPlayerIsBuy(name)), unlock, bought);
        SetLabel(Child(entry, "Name"), core::TextLookup::Get(GamePrefsKey::GetLocalizationPlayerName(name)));
        SetActive(Child(entry, "Lock"), v.lock);
        SetActive(Child(entry, "ButtonBuy"), v.buy);
        SetLabel(Child(entry, "ButtonBuy/Label"), v.buyLabel);
        SetActive(Child(entry, "UILabelBuy"), v.labelBuy);
        SetLabel(Child(entry, "UILabelBuy"), v.labelBuyText);
    }
}

// Covers the full catalogue by index, independent of how many entries _allplayer holds.
std::vector<std::string> UIShop::entryStates() const {
    std::vector<std::string> out;
    const int level = GamePrefsKey::GetGameCurrentLevelData();
    for (int i = 0; i < core::GameCatalogue::kAnimalCount; ++i)
        out.push_back(
            AnimalStateName(StateOf(i, level, GamePrefsKey::getPlayerIsBuy(GamePrefsKey::GetPlayerName(i)))));
    return out;
}

// ButtonBuy takes text counted from 1 and Purchase a number counted from 0, so "1" and 0 name the
// same animal.
void UIShop::Reflect(engine::TypeBuilder<UIShop>& t) {
    t.Op("ButtonShop", &UIShop::ButtonShop);
    t.Op("ButtonClose", &UIShop::ButtonClose);
    t.Op("ButtonBuy", &UIShop::ButtonBuy);
    t.Op("CloseNoCoin", &UIShop::CloseNoCoin);
    t.Op("Purchase", &UIShop::Purchase);
    t.Op("InitAllPlayerData", &UIShop::InitAllPlayerData);
    t.Field("purchases", &UIShop::purchases);
    t.Get("panelshop", [](const UIShop& s) { return PathOf(s.panelshop); });
    t.Get("Panel_NoCoin", [](const UIShop& s) { return PathOf(s.Panel_NoCoin); });
    t.Get("open", [](const UIShop& s) { return IsShown(s.panelshop); });
    t.Get("noCoinShown", [](const UIShop& s) { return IsShown(s.Panel_NoCoin); });
    t.Get("states", [](const UIShop& s) { return s.entryStates(); });
    t.Get("_allplayer", [](const UIShop& s) {
        std::vector<std::string> out;
        for (auto& e : s._allplayer) out.push_back(e ? PathText(e.get()) : "");
        return out;
    });
}

}  // namespace hub
