// The hub's interface panels: the house panel (UIHouse) and the shop (UIShop), the task board
// with its card (UITask), the level panel (UILevel), the level-up panel (UIUpgrade), the menu
// (UIControl), the settings (UISetting) and the message strip (UIPrompt). Each is reached by its
// static `instance`; callers test it first. Operations bound to buttons take the button's (or
// entry's) name where the name carries a number ("ButtonBuy" of the shop passes "1".."28").
//
//   Sections: UIHouse · UIShop · UITask · UILevel · UIUpgrade · UIControl · UISetting · UIPrompt
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/flow/coroutine.h"
#include "engine/object/game_object.h"

namespace engine {
class Image;
class Label;
class ProgressBar;
class TextInput;
}  // namespace engine

namespace hub {

// Shows a game object and plays its pop-in (a TweenScale on it or on the named child).
void ShowPanel(engine::GameObject* panel, const char* popChild = nullptr);
bool IsShown(const engine::Ref<engine::GameObject>& obj);
// The object's path from its root ("Map/BoarHouse/CameraMove"), as the automation driver
// answers a field that refers to an object; null for none.
engine::Value PathOf(const engine::GameObject* obj);
inline engine::Value PathOf(const engine::Ref<engine::GameObject>& obj) { return PathOf(obj.get()); }
std::string PathText(const engine::GameObject* obj);
// Shows the prompt strip with a text key's text, when the strip exists.
void PromptText(const std::string& textKey);

// ---- UIHouse --------------------------------------------------------------------------------

class UIHouse : public engine::Component {
    WT_COMPONENT(UIHouse)
public:
    static constexpr float kCallFirst = 2.0f, kCallEvery = 4.0f;
    static inline engine::Ref<UIHouse> instance;

    engine::Ref<engine::GameObject> panelhouseinfo;
    std::vector<engine::Ref<engine::GameObject>> petlist;  // "0".."3"
    engine::Ref<engine::Label> housename;
    engine::Ref<engine::GameObject> lockedhint;    // optional: shown while the house is locked
    std::vector<engine::AudioClipPtr> playerclip;  // by animal tag
    std::string scene_vist = "SceneVisit";
    std::string scene_run = "SceneRunner";
    int calls = 0;  // family calls played (inspection)

    void ShowHouseInfo();
    void InitHouseInfo();
    void ButtonHouseInfoVisit(std::string entry);
    void ButtonHouseInfoRun(std::string entry);
    void ButtonBack();
    void ButtonBuy(std::string entry);
    bool isOpen() const { return IsShown(panelhouseinfo); }
    std::vector<std::string> entryStates() const;

    void Awake() override;
    static void Reflect(engine::TypeBuilder<UIHouse>& t);

private:
    engine::Coroutine FamilyCall();
    bool GoTo(const std::string& scene, const std::string& entry);
    engine::CoroutineId call_{};
};

// ---- UIShop ---------------------------------------------------------------------------------

class UIShop : public engine::Component {
    WT_COMPONENT(UIShop)
public:
    static constexpr float kCloseDelay = 0.3f;
    static inline engine::Ref<UIShop> instance;

    engine::Ref<engine::GameObject> Panel_NoCoin;
    std::vector<engine::Ref<engine::GameObject>> _allplayer;  // 28, by animal index
    engine::Ref<engine::GameObject> panelshop;
    int purchases = 0;

    void ButtonShop();
    void ButtonClose();
    void ButtonBuy(std::string button);
    void CloseNoCoin();
    // Buys animal index i (no click, no refresh of the entries).
    void Purchase(int i);
    void InitAllPlayerData();
    std::vector<std::string> entryStates() const;

    void Awake() override;
    static void Reflect(engine::TypeBuilder<UIShop>& t);

private:
    engine::Coroutine HideLater();
};

// ---- UITask ---------------------------------------------------------------------------------

class UITask : public engine::Component {
    WT_COMPONENT(UITask)
public:
    static constexpr float kRewardSeconds = 0.5f;
    static inline engine::Ref<UITask> instance;

    engine::Ref<engine::GameObject> task;      // the icon template (hidden)
    engine::Ref<engine::GameObject> taskzero;  // where the first icon sits
    engine::Ref<engine::GameObject> paneltask;
    std::vector<engine::Ref<engine::GameObject>> tasklist;
    std::vector<int> tasktaglist;
    int currenttasktag = 0;
    engine::Ref<engine::GameObject> buttontaskstart, buttontaskskip, buttontaskget;
    engine::Ref<engine::GameObject> levelInfotasklist, levelInforewardlist;
    std::string scene_run = "SceneRunner";
    std::string scene_vist = "SceneVisit";
    engine::Ref<engine::GameObject> labelexp, labelcoin;
    engine::Ref<engine::GameObject> expmovetaregt, coinmovetarget;
    bool rewarding = false;  // a reward effect is under way

    void InitTask() { InitTaskList(); }
    void InitTaskList();
    void ButtonTask(std::string icon);
    void ButtonCloseTask();
    void ButtonTaskStart();
    void ButtonTaskSkip();
    void ButtonTaskGet();
    void ShoeCloseeffect();
    // The slot of the task on the card (-1 when none).
    int cardSlot() const;

    void Awake() override;
    void Start() override;
    static void Reflect(engine::TypeBuilder<UITask>& t);

private:
    void InitTaskInfo(int slot);
    void ShowAddCoinAndExpEffect();
    engine::Coroutine RewardEnd(int slot, int level, int kind, int value);
    engine::Coroutine HideCardLater();
    std::vector<engine::Ref<engine::GameObject>> pool_;  // icons made so far, reused
};

// Fills a task area ("PetTitle", "Label", "LabelContext") and a reward area for a record.
void FillTaskArea(engine::GameObject* area, int animalIndex, int type, int target);
void FillRewardArea(engine::GameObject* area, int kind, int value);

// ---- UILevel --------------------------------------------------------------------------------

class UILevel : public engine::Component {
    WT_COMPONENT(UILevel)
public:
    static inline engine::Ref<UILevel> instance;

    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Label> toplabel;
    std::vector<engine::Ref<engine::GameObject>> buttonlist;                              // "1".."14"
    std::vector<engine::Ref<engine::GameObject>> levelInfotasklist, levelInforewardlist;  // 4 each
    engine::Ref<engine::GameObject> levelinfo;
    engine::Ref<engine::Label> levelinfolevel;

    void Show();
    void ButtonLevel(std::string button);
    void ButtonCloseInfo();
    void ButtonClose();
    void ShowLevelInfo(int level);
    void InitData();
    std::vector<std::string> buttonSprites() const;

    void Awake() override;
    static void Reflect(engine::TypeBuilder<UILevel>& t);

private:
    engine::Coroutine HideLater();
};

// ---- UIUpgrade ------------------------------------------------------------------------------

class UIUpgrade : public engine::Component {
    WT_COMPONENT(UIUpgrade)
public:
    static inline engine::Ref<UIUpgrade> instance;

    engine::Ref<engine::GameObject> _panel;  // child "BG" scales
    engine::Ref<engine::Label> _label_coin;
    engine::Ref<engine::GameObject> newcaption;  // optional: shown when there are new animals
    std::vector<engine::Ref<engine::Image>> spriteicon;
    engine::AudioClipPtr upgrade;
    std::vector<std::string> addsprite;

    void ShowUIUpgrade();
    void ButtonBack();

    void Awake() override;
    void OnDestroy() override;
    static void Reflect(engine::TypeBuilder<UIUpgrade>& t);

private:
    engine::Coroutine HideLater();
};

// ---- UIControl ------------------------------------------------------------------------------

class UIControl : public engine::Component {
    WT_COMPONENT(UIControl)
public:
    static constexpr float kCloseDelay = 0.5f;
    static constexpr int kMoreAppCount = 17;
    static inline engine::Ref<UIControl> instance;

    engine::Ref<engine::Label> _coin_label, _townname_label, _currentlevel_label, _currentlevel_sliderlabel;
    engine::Ref<engine::ProgressBar> _currentlevel_slider;
    engine::Ref<engine::GameObject> setting;
    std::string scene1 = "LittleGameSelector";
    engine::Ref<engine::GameObject> MoreAppPanel, RatePanel, facebook;
    std::string lastOpened;  // the last address handed to the platform (inspection)

    // The store identifiers of the publisher's other apps (configuration).
    static const std::array<const char*, kMoreAppCount>& MoreAppIds();
    static std::string MoreAppLink(int k);
    static std::string ShareText();

    void ChangeGameInfo();
    void ChangeCurrentCoin();
    void ButtonCoin();
    void ButtonShop();
    void ButtonSetting();
    void ButtonLittleGame();
    void ButtonLevel();
    void ShowMoreApp();
    void CloseMoreApp();
    void ClickMoreApp(std::string ButtonName);
    void ShowRatePanel();
    void CloseRatePanel();
    void Share();
    void Rate();
    void ShowFaceBook();
    void CloseFaceBook();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    static void Reflect(engine::TypeBuilder<UIControl>& t);

private:
    void CloseLater(engine::Ref<engine::GameObject> panel);
    engine::Coroutine HideLater(engine::Ref<engine::GameObject> obj, float delay);
};

// ---- UISetting ------------------------------------------------------------------------------

class UISetting : public engine::Component {
    WT_COMPONENT(UISetting)
public:
    static constexpr float kApplyDelay = 0.5f;
    static inline engine::Ref<UISetting> instance;

    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::GameObject> _soundclose, _musicclose;
    engine::Ref<engine::TextInput> townInput;  // the rename field
    bool applied = false;                      // the stored switches have been applied

    void SettingVisible(bool is_visible);
    void ButtonSound();
    void ButtonMusic();
    // Renames the town from the text field (or the given text): 1 to 16 characters after trimming.
    void ButtonRename();
    bool RenameTown(const std::string& text);

    void Awake() override;
    void Start() override;
    static void Reflect(engine::TypeBuilder<UISetting>& t);

private:
    void ApplyMusic();
    void ApplySound();
    engine::Coroutine ApplyLater();
};

// ---- UIPrompt -------------------------------------------------------------------------------

class UIPrompt : public engine::Component {
    WT_COMPONENT(UIPrompt)
public:
    static constexpr float kStay = 3.0f, kHideAfter = 0.6f, kSlide = 0.3f;
    static inline engine::Ref<UIPrompt> instance;

    engine::Ref<engine::GameObject> _panel;
    engine::Ref<engine::Label> message;
    engine::AudioClipPtr _clipshow, _cliphide;
    engine::Ref<engine::GameObject> _spritebg;
    glm::vec3 _out{0.0f}, _in{0.0f};

    void ShowPaomptBg(std::string _message);
    void HidePrompt();
    std::string text() const;

    void Awake() override;
    static void Reflect(engine::TypeBuilder<UIPrompt>& t);

private:
    engine::Coroutine HideSequence();
    engine::CoroutineId hide_{};
};

}  // namespace hub
