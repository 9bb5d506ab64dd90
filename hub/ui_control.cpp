// The hub menu (UIControl), the settings (UISetting) and the message strip (UIPrompt).
#include <SDL.h>

#include <string>

#include "ads/mobile_ads_manager.h"
#include "ads/store_link.h"
#include "ads/ui_panel_top_ads.h"
#include "core/audio/audio_manager.h"
#include "core/boot/scene_controller.h"
#include "core/state/game_prefs_key.h"
#include "core/state/state_hooks.h"
#include "core/text/text_lookup.h"
#include "engine/flow/coroutine.h"
#include "engine/flow/tween.h"
#include "engine/log/log.h"
#include "engine/object/static_reset.h"
#include "engine/time/application.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "hub/hub_rules.h"
#include "hub/panels.h"

namespace hub {

using core::GamePrefsKey;
using engine::GameObject;

namespace {
// Empties the instance references that the three Awake methods in this file fill, so that a caller
// testing one of them finds none after a reset. A further component with a static instance here
// needs its own line.
void ResetStatics() {
    UIControl::instance.reset();
    UISetting::instance.reset();
    UIPrompt::instance.reset();
}
WT_STATIC_RESET(ResetStatics);

// Accepts null, so a panel reference left unset turns a show or hide into no action.
void SetActive(GameObject* obj, bool on) {
    if (obj) obj->SetActive(on);
}
void HideBanner() {
    if (ads::MobileAdsManager* m = ads::MobileAdsManager::Instance.get()) m->HideBannerAds();
}
// Accepts a number only when the whole text is used: "12" gives 12, while "12a" stops after two of
// its three characters and gives the fallback. Empty text, text without a number and a value too
// large for int make std::stoi throw, which also ends in the fallback.
int ParseInt(const std::string& s, int fallback) {
    try {
        size_t used = 0;
        const int v = std::stoi(s, &used);
        return used == s.size() ? v : fallback;
    } catch (...) {
        return fallback;
    }
}
}  // namespace

// ---- UIControl ------------------------------------------------------------------------------

const std::array<const char*, UIControl::kMoreAppCount>& UIControl::MoreAppIds() {
    // The position in this list is the number a button passes to ClickMoreApp, so reordering
    // entries changes which app a button opens. The list must stay as long as kMoreAppCount: a
    // shorter one would leave null pointers at its end, which the range checks would let through.
    static const std::array<const char*, kMoreAppCount> ids = {
        "com.wildtownstudio.forestdash", "com.wildtownstudio.pondpuzzle", "com.wildtownstudio.farmfriends",
        "com.wildtownstudio.oceanpals",  "com.wildtownstudio.skyhopper",  "com.wildtownstudio.buggarden",
        "com.wildtownstudio.pandapark",  "com.wildtownstudio.birdsong",   "com.wildtownstudio.snowsled",
        "com.wildtownstudio.catcafe",    "com.wildtownstudio.dinodig",    "com.wildtownstudio.beehive",
        "com.wildtownstudio.horsetrail", "com.wildtownstudio.owlnight",   "com.wildtownstudio.turtlebay",
        "com.wildtownstudio.rabbitrun",  "com.wildtownstudio.lionpride",
    };
    return ids;
}

// Valid for k from 0 to 16; anything else, such as 17, gives an empty string instead of reading
// past the list.
std::string UIControl::MoreAppLink(int k) {
    if (k < 0 || k >= kMoreAppCount) return "";
    return std::string(ads::StoreLink::kMarketPrefix) + MoreAppIds()[size_t(k)];
}

// The space after the identifier ends the link, so the full stop that follows is not taken as part
// of it.
std::string UIControl::ShareText() {
    return std::string("I find a cool Talking Game, the link is market://details?id=") +
           engine::Application::identifier + " . Wish play with you.Come join me! ";
}

void UIControl::Awake() {
    instance = this;
    // The hook captures nothing and looks the menu up through the static instance on each call. It
    // therefore does nothing once that reference is empty, and it reaches the newest menu after
    // another one has run Awake.
    core::StateHooks::SetHubRefresh([] {
        if (instance) instance->ChangeGameInfo();
    });
}

void UIControl::Start() { ChangeGameInfo(); }

void UIControl::OnDestroy() {
    // If another menu has taken over the instance in the meantime, the registered hook serves that
    // one and must stay.
    if (instance.get() == this) core::StateHooks::SetHubRefresh(nullptr);
}

// Reads each value afresh from the stored game data and writes it to the controls, skipping those
// that are not set, so it can be called at any time and as often as needed.
void UIControl::ChangeGameInfo() {
    ChangeCurrentCoin();
    if (engine::Label* l = _townname_label.get()) l->SetText(GamePrefsKey::GetTownName());
    const int level = GamePrefsKey::GetGameCurrentLevelData();
    // The stored level counts from 0 and the label from 1: a stored 0 is shown as "1". ExpFor
    // below takes the stored number, not the shown one.
    if (engine::Label* l = _currentlevel_label.get()) l->SetText(std::to_string(level + 1));
    const ExpView exp = ExpFor(level, GamePrefsKey::GetGameCurrentExpData());
    if (engine::Label* l = _currentlevel_sliderlabel.get()) l->SetText(exp.label);
    if (engine::ProgressBar* bar = _currentlevel_slider.get()) bar->value = exp.value;
}

// Separate from ChangeGameInfo so that a change of coins can be shown without recomputing level
// and experience.
void UIControl::ChangeCurrentCoin() {
    if (engine::Label* l = _coin_label.get()) l->SetText(std::to_string(GamePrefsKey::GetGameCoins()));
}

void UIControl::ButtonCoin() { core::AudioManager::PlayButtonClick(); }

void UIControl::ButtonShop() {
    if (UIShop::instance) UIShop::instance->ButtonShop();
}

void UIControl::ButtonSetting() {
    core::AudioManager::PlayButtonClick();
    GameObject* s = setting.get();
    if (!s) return;
    // The button is a toggle, decided by the object's own active flag. The same value goes on to
    // UISetting, which keeps the outer object and the inner panel in step.
    const bool show = !s->activeSelf();
    s->SetActive(show);
    if (UISetting::instance) UISetting::instance->SettingVisible(show);
}

void UIControl::ButtonLittleGame() {
    core::AudioManager::PlayButtonClick();
    // The ad call comes before the scene change, and the load is requested as soon as that call
    // returns. Either step is skipped when its instance is absent.
    if (ads::UIPanelTopAds::instance) ads::UIPanelTopAds::instance->ShowInitInterstitalOrAdsVedio();
    if (core::SceneController::instance) core::SceneController::instance->LoadingScene(scene1);
}

void UIControl::ButtonLevel() {
    if (UILevel::instance) UILevel::instance->Show();
}

void UIControl::ShowMoreApp() {
    core::AudioManager::PlayButtonClick();
    HideBanner();
    ShowPanel(MoreAppPanel.get(), "Body");
}

// The panel stays visible for kCloseDelay after the click, unless the menu itself is inactive;
// CloseLater makes that choice.
void UIControl::CloseMoreApp() {
    core::AudioManager::PlayButtonClick();
    CloseLater(MoreAppPanel);
}

void UIControl::ClickMoreApp(std::string ButtonName) {
    core::AudioManager::PlayButtonClick();
    // The button's name is a list index from 0: "0" opens the first entry and "16" the last. A
    // name that is not a number becomes -1 and is dropped by the range check, after the click has
    // sounded.
    const int k = ParseInt(ButtonName, -1);
    if (k < 0 || k >= kMoreAppCount) return;
    // lastOpened changes only when the store page was reported as opened, so a failed attempt
    // leaves the previous address in place.
    if (ads::StoreLink::OpenStorePage(MoreAppIds()[size_t(k)])) lastOpened = MoreAppLink(k);
}

void UIControl::ShowRatePanel() {
    core::AudioManager::PlayButtonClick();
    ShowPanel(RatePanel.get(), "Body");
}

void UIControl::CloseRatePanel() {
    core::AudioManager::PlayButtonClick();
    CloseLater(RatePanel);
}

void UIControl::Share() {
    // Also plays the button click, which is why none is played here.
    CloseRatePanel();
    // On the desktop the share text goes to the clipboard, and the prompt says so.
    const std::string text = ShareText();
    lastOpened = text;
    engine::Log::Info("Share to Friends: " + text);
    // SDL's clipboard needs the video subsystem. In a run without it the copy is skipped, and the
    // text is still found in the log and in lastOpened.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_SetClipboardText(text.c_str());
    PromptText("ShareCopied");
}

void UIControl::Rate() {
    CloseRatePanel();
    // The address is put together here because MoreAppLink only covers the listed apps, not this
    // one.
    if (ads::StoreLink::OpenStorePage(engine::Application::identifier))
        lastOpened = std::string(ads::StoreLink::kMarketPrefix) + engine::Application::identifier;
}

void UIControl::ShowFaceBook() {
    HideBanner();
    GameObject* f = facebook.get();
    if (!f) return;
    f->SetActive(true);
    if (GameObject* p = f->FindChild("Panel")) {
        // A closing tween from CloseFaceBook may still be shrinking the panel; it is stopped first
        // so that two tweens do not drive the same scale.
        engine::KillTweensOf(*p);
        // Closing leaves the scale at or near 0, so each opening starts again from 0.1. OutBack
        // carries it slightly past 1 before it settles, within 0.4 s.
        p->transform().SetLocalScale(glm::vec3(0.1f));
        engine::DOScale(p->transform(), 1.0f, 0.4f).SetEase(engine::Ease::OutBack);
    }
}

void UIControl::CloseFaceBook() {
    GameObject* f = facebook.get();
    if (!f) return;
    // The completion callback runs about 0.4 s later, when the object may already be gone. It
    // holds this reference and tests it rather than keeping the raw pointer.
    engine::Ref<GameObject> ref = f;
    if (GameObject* p = f->FindChild("Panel")) {
        engine::KillTweensOf(*p);
        engine::DOScale(p->transform(), 0.0f, 0.4f).OnComplete([ref] {
            if (GameObject* o = ref.get()) o->SetActive(false);
        });
    } else {
        // Without a "Panel" child there is no tween whose end could hide the object, so it is
        // hidden directly.
        f->SetActive(false);
    }
}

void UIControl::CloseLater(engine::Ref<GameObject> panel) {
    // The menu is hidden during a close-up; a panel closed then (by the back key) goes at once.
    if (isActiveAndEnabled())
        StartCoroutine(HideLater(panel, kCloseDelay));
    else
        SetActive(panel.get(), false);
}

// The parameters are taken by value because the coroutine outlives the call that started it; a
// reference could dangle after the wait. The object is looked up again only once the delay is
// over.
engine::Coroutine UIControl::HideLater(engine::Ref<GameObject> obj, float delay) {
    co_await engine::Wait(delay);
    SetActive(obj.get(), false);
}

// The strings are the names by which bound buttons and the automation driver reach these members,
// so changing one breaks its users even though the code still compiles.
void UIControl::Reflect(engine::TypeBuilder<UIControl>& t) {
    t.Op("ChangeGameInfo", &UIControl::ChangeGameInfo);
    t.Op("ChangeCurrentCoin", &UIControl::ChangeCurrentCoin);
    t.Op("ButtonCoin", &UIControl::ButtonCoin);
    t.Op("ButtonShop", &UIControl::ButtonShop);
    t.Op("ButtonSetting", &UIControl::ButtonSetting);
    t.Op("ButtonLittleGame", &UIControl::ButtonLittleGame);
    t.Op("ButtonLevel", &UIControl::ButtonLevel);
    t.Op("ShowMoreApp", &UIControl::ShowMoreApp);
    t.Op("CloseMoreApp", &UIControl::CloseMoreApp);
    t.Op("ClickMoreApp", &UIControl::ClickMoreApp);
    t.Op("ShowRatePanel", &UIControl::ShowRatePanel);
    t.Op("CloseRatePanel", &UIControl::CloseRatePanel);
    t.Op("Share", &UIControl::Share);
    t.Op("Rate", &UIControl::Rate);
    t.Op("ShowFaceBook", &UIControl::ShowFaceBook);
    t.Op("CloseFaceBook", &UIControl::CloseFaceBook);
    t.Field("scene1", &UIControl::scene1);
    t.Field("lastOpened", &UIControl::lastOpened);
    // The text getters answer an empty string when their label is not set, and the bar getters
    // answer 0.
    t.Get("coins", [](const UIControl& c) { return c._coin_label ? c._coin_label->text : std::string(); });
    t.Get("townName",
          [](const UIControl& c) { return c._townname_label ? c._townname_label->text : std::string(); });
    t.Get("level", [](const UIControl& c) {
        return c._currentlevel_label ? c._currentlevel_label->text : std::string();
    });
    t.Get("sliderLabel", [](const UIControl& c) {
        return c._currentlevel_sliderlabel ? c._currentlevel_sliderlabel->text : std::string();
    });
    t.Get("sliderValue",
          [](const UIControl& c) { return c._currentlevel_slider ? c._currentlevel_slider->value : 0.0f; });
    // The Part's own names: labels answer their text, the bar its value.
    t.Get("_coin_label",
          [](const UIControl& c) { return c._coin_label ? c._coin_label->text : std::string(); });
    t.Get("_townname_label",
          [](const UIControl& c) { return c._townname_label ? c._townname_label->text : std::string(); });
    t.Get("_currentlevel_label", [](const UIControl& c) {
        return c._currentlevel_label ? c._currentlevel_label->text : std::string();
    });
    t.Get("_currentlevel_sliderlabel", [](const UIControl& c) {
        return c._currentlevel_sliderlabel ? c._currentlevel_sliderlabel->text : std::string();
    });
    t.Get("_currentlevel_slider",
          [](const UIControl& c) { return c._currentlevel_slider ? c._currentlevel_slider->value : 0.0f; });
    t.Get("MoreAppPanel", [](const UIControl& c) { return PathOf(c.MoreAppPanel); });
    t.Get("RatePanel", [](const UIControl& c) { return PathOf(c.RatePanel); });
    t.Get("facebook", [](const UIControl& c) { return PathOf(c.facebook); });
    t.Get("setting", [](const UIControl& c) { return PathOf(c.setting); });
    t.Get("moreAppOpen", [](const UIControl& c) { return IsShown(c.MoreAppPanel); });
    t.Get("rateOpen", [](const UIControl& c) { return IsShown(c.RatePanel); });
    t.Get("facebookOpen", [](const UIControl& c) { return IsShown(c.facebook); });
    t.Get("settingShown", [](const UIControl& c) { return IsShown(c.setting); });
}

// ---- UISetting ------------------------------------------------------------------------------

void UISetting::Awake() { instance = this; }

void UISetting::Start() { StartCoroutine(ApplyLater()); }

engine::Coroutine UISetting::ApplyLater() {
    co_await engine::Wait(kApplyDelay);
    ApplyMusic();
    ApplySound();
    // Set last, so whoever reads true knows that both switches have taken effect.
    applied = true;
}

// Derives both the volume and the "off" marker from the stored switch, so the two cannot disagree.
// Music is either at full volume or silent; there is no level between.
void UISetting::ApplyMusic() {
    const bool on = GamePrefsKey::GetIsMusic();
    core::AudioManager::SetMusicVolume(on ? 1.0f : 0.0f);
    SetActive(_musicclose.get(), !on);
}

void UISetting::ApplySound() {
    const bool on = GamePrefsKey::GetIsSound();
    core::AudioManager::SetSFXVolume(on ? 1.0f : 0.0f);
    SetActive(_soundclose.get(), !on);
}

void UISetting::SettingVisible(bool is_visible) {
    if (is_visible)
        ShowPanel(panel.get(), "Body");
    else
        SetActive(panel.get(), false);
    // Each opening puts the stored name back into the field, which discards an edit left
    // unconfirmed the last time.
    if (is_visible)
        if (engine::TextInput* input = townInput.get()) input->SetText(GamePrefsKey::GetTownName());
}

void UISetting::ButtonSound() {
    core::AudioManager::PlayButtonClick();
    // The new value must be saved before ApplySound, which reads the stored switch: a stored true
    // is saved as false, then read back, giving volume 0 and a visible marker. The click above is
    // requested while the old volume still applies.
    GamePrefsKey::SaveIsSound(!GamePrefsKey::GetIsSound());
    ApplySound();
}

void UISetting::ButtonMusic() {
    core::AudioManager::PlayButtonClick();
    GamePrefsKey::SaveIsMusic(!GamePrefsKey::GetIsMusic());
    ApplyMusic();
}

void UISetting::ButtonRename() {
    core::AudioManager::PlayButtonClick();
    engine::TextInput* input = townInput.get();
    // Without an input field the stored name itself is passed on, so the call still runs through
    // the check and shows a prompt.
    RenameTown(input ? input->text : GamePrefsKey::GetTownName());
}

// CheckTownName fills either the accepted name or the text key of the reason for refusal. A
// refused text leaves both the stored name and the field as they were, so the player can correct
// it.
bool UISetting::RenameTown(const std::string& text) {
    std::string name, error;
    if (!CheckTownName(text, name, error)) {
        PromptText(error);
        return false;
    }
    GamePrefsKey::SetTownName(name);
    // Writes the accepted form back, since it can differ from what was typed, for example by the
    // spaces trimmed from its ends.
    if (engine::TextInput* input = townInput.get()) input->SetText(name);
    PromptText("TownRenamed");
    return true;
}

void UISetting::Reflect(engine::TypeBuilder<UISetting>& t) {
    t.Op("SettingVisible", &UISetting::SettingVisible);
    t.Op("ButtonSound", &UISetting::ButtonSound);
    t.Op("ButtonMusic", &UISetting::ButtonMusic);
    t.Op("ButtonRename", &UISetting::ButtonRename);
    t.Op("RenameTown", &UISetting::RenameTown);
    t.Field("applied", &UISetting::applied);
    t.Get("open", [](const UISetting& s) { return IsShown(s.panel); });
    t.Get("panel", [](const UISetting& s) { return PathOf(s.panel); });
    t.Get("_musicclose", [](const UISetting& s) { return PathOf(s._musicclose); });
    t.Get("_soundclose", [](const UISetting& s) { return PathOf(s._soundclose); });
    // Answers from the marker rather than the stored switch, so until ApplyLater or a button has
    // run it reflects the marker's initial state.
    t.Get("musicOff", [](const UISetting& s) { return s._musicclose && s._musicclose->activeSelf(); });
    t.Get("soundOff", [](const UISetting& s) { return s._soundclose && s._soundclose->activeSelf(); });
    t.Get("townInput", [](const UISetting& s) { return s.townInput ? s.townInput->text : std::string(); });
}

// ---- UIPrompt -------------------------------------------------------------------------------

void UIPrompt::Awake() { instance = this; }

// Can be called while a message is still showing: the text is replaced, the slide starts again
// from _out and the time on screen begins anew.
void UIPrompt::ShowPaomptBg(std::string _message) {
    if (_clipshow) core::AudioManager::PlaySound(_clipshow);
    SetActive(_panel.get(), true);
    if (engine::Label* l = message.get()) l->SetText(_message);
    if (GameObject* bg = _spritebg.get()) {
        engine::KillTweensOf(*bg);
        bg->transform().SetLocalPosition(_out);
        engine::DOLocalMove(bg->transform(), _in, kSlide).SetEase(engine::Ease::OutBack);
    }
    // Without this the earlier countdown would go on: a message shown 2 s after another would
    // start to leave after 1 s instead of 3.
    if (hide_) StopCoroutine(hide_);
    hide_ = StartCoroutine(HideSequence());
}

// Counted from the call, the strip starts to slide out at 3.0 s, is out at about 3.3 s, and the
// panel is hidden at 3.6 s. kHideAfter must stay longer than kSlide, or the panel would vanish in
// mid-slide.
engine::Coroutine UIPrompt::HideSequence() {
    co_await engine::Wait(kStay);
    if (GameObject* bg = _spritebg.get()) {
        engine::KillTweensOf(*bg);
        engine::DOLocalMove(bg->transform(), _out, kSlide);
    }
    if (_cliphide) core::AudioManager::PlaySound(_cliphide);
    co_await engine::Wait(kHideAfter);
    // Cleared as the sequence ends, so that a later call does not try to stop a coroutine that has
    // already finished.
    hide_ = {};
    SetActive(_panel.get(), false);
}

// Hides at once, with neither slide nor sound. The pending sequence is stopped as well, since it
// would otherwise still play the hide clip later. A slide in progress needs no handling here,
// because the next message stops it and resets the position.
void UIPrompt::HidePrompt() {
    if (hide_) {
        StopCoroutine(hide_);
        hide_ = {};
    }
    SetActive(_panel.get(), false);
}

// Hiding does not clear the label, so this still answers the last message afterwards; "shown"
// tells whether the strip is visible.
std::string UIPrompt::text() const { return message ? message->text : std::string(); }

void UIPrompt::Reflect(engine::TypeBuilder<UIPrompt>& t) {
    t.Op("ShowPaomptBg", &UIPrompt::ShowPaomptBg);
    t.Op("HidePrompt", &UIPrompt::HidePrompt);
    t.Get("shown", [](const UIPrompt& p) { return IsShown(p._panel); });
    t.Get("_panel", [](const UIPrompt& p) { return PathOf(p._panel); });
    t.Get("message", [](const UIPrompt& p) { return p.text(); });
}

}  // namespace hub
