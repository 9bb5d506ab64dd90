// The screens around the board: UIEvents (back key, exit confirmation, result panel, the scene
// loads between levels, the level table's opening), the fade BlackArea, the solved-level dialog
// AwesomeDialog, the level table LevelsTable with its entries TableLevel, and the sound holders
// AudioSources / AudioSourceSlider that survive the board's reloads.
//
// Where the level table opens: from the board's "Levels" button (the countdown waits meanwhile)
// and from the result and time-out panels. The mission tabs sit beside the levels; a locked
// mission's tab and a locked level's entry take no press. Choosing a level plays it at once.
#pragma once

#include <string>
#include <vector>

#include "engine/flow/coroutine.h"
#include "engine/object/game_object.h"
#include "minigames/drawlines/board_rules.h"

namespace engine {
class AudioSource;
class Image;
class Label;
class ScrollList;
class Slider;
class Widget;
}  // namespace engine

namespace drawlines {

class GameManager;
class TableLevel;

// ---- UIEvents --------------------------------------------------------------------------------

class UIEvents : public engine::Component {
    WT_COMPONENT(UIEvents)
public:
    static engine::Ref<UIEvents> instance;
    engine::Ref<engine::GameObject> _obj_result;  // result panel
    engine::Ref<engine::GameObject> _obj_isexit;  // exit confirmation
    engine::Ref<engine::GameObject> levelsPanel;  // the level table
    engine::Ref<GameManager> _manager;
    engine::Ref<engine::Label> resultCup, resultCoin, resultBest;
    bool left = false;  // the run's coins were paid and the selector is loading

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void LoadGameScene();
    void LoadNextScene();
    void ButtonIsExitGame();
    void ButtonYes();
    void ButtonNo();
    void BackTOSelectGameScene();
    void ButtonLevels();       // opens the level table; the countdown waits
    void ButtonCloseLevels();  // back to the board
    // The data file's locks and stars back to a new player's; the open table shows mission 1.
    void ButtonResetProgress();
    bool Showing(const engine::Ref<engine::GameObject>& panel) const;

    static void Reflect(engine::TypeBuilder<UIEvents>& t);
    static void ResetStatics();

private:
    void ExitLittleGame();
    engine::Coroutine LoadAsync(std::string scene);
    static void Open(engine::GameObject* panel);
    bool loading_ = false;
};

// ---- BlackArea -------------------------------------------------------------------------------

// The full-screen fade: Show() darkens the screen, Hide() clears it.
class BlackArea : public engine::Component {
    WT_COMPONENT(BlackArea)
public:
    static engine::Ref<BlackArea> blackAreaAnimator;
    bool Running = false;
    float fadeSeconds = 0.3f;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    static void Show();
    static void Hide();
    static void Reflect(engine::TypeBuilder<BlackArea>& t);
    static void ResetStatics() { blackAreaAnimator.reset(); }
};

// ---- AwesomeDialog ---------------------------------------------------------------------------

class AwesomeDialog : public engine::Component {
    WT_COMPONENT(AwesomeDialog)
public:
    AwesomeStars starsNumber = AwesomeStars::ONE;
    engine::Ref<engine::GameObject> stars;  // FirstStar, SecondStar, ThirdStar

    void OnEnable() override {}
    void Show();
    void Hide();
    void ShowStars(StarsNumber s);
    static void Reflect(engine::TypeBuilder<AwesomeDialog>& t);
};

// ---- LevelsTable -----------------------------------------------------------------------------

class LevelsTable : public engine::Component {
    WT_COMPONENT(LevelsTable)
public:
    static std::vector<engine::Ref<TableLevel>> tableLevels;
    static inline int currentLevelID = 0;      // not used
    engine::Ref<engine::Widget> levelsParent;  // the scroll list's content
    engine::Ref<engine::ScrollList> scroll;
    engine::Ref<engine::Label> topTitle;   // "TopTitle"
    engine::Ref<engine::Image> tableTint;  // the table's back, tinted with the mission colour

    void OnEnable() override;
    void Update() override;
    void OnScroll();
    // A mission tab: the table shows that mission's levels.
    void ShowMission(int id);
    static void Reflect(engine::TypeBuilder<LevelsTable>& t);
    static void ResetStatics() { tableLevels.clear(); }

private:
    bool CreateEntries();
    void SetupEntry(TableLevel& entry);
    float lastScroll_ = -1.0f;
};

class TableLevel : public engine::Component {
    WT_COMPONENT(TableLevel)
public:
    static engine::Ref<TableLevel> wantedLevel;  // not set by the program
    int ID = 1;                                  // -1: taken from the object's name
    StarsNumber starsNumber = StarsNumber::ZERO;
    bool locked = true;

    void Start() override;
    // The entry's button: play this level of the shown mission.
    void ButtonPlay();
    static void Reflect(engine::TypeBuilder<TableLevel>& t);
};

// ---- sound holders ---------------------------------------------------------------------------

class AudioSources : public engine::Component {
    WT_COMPONENT(AudioSources)
public:
    static engine::Ref<AudioSources> audioSourcesInstance;
    void Awake() override;
    void OnDestroy() override;
    engine::AudioSource* Source(int i) const;
    static void Reflect(engine::TypeBuilder<AudioSources>& t);
    static void ResetStatics() { audioSourcesInstance.reset(); }
};

class AudioSourceSlider : public engine::Component {
    WT_COMPONENT(AudioSourceSlider)
public:
    std::string audioSourceHolderName = "AudioSources";
    int audioSourceIndex = 1;
    void Start() override;
    void Update() override;
    static void Reflect(engine::TypeBuilder<AudioSourceSlider>& t);
};

}  // namespace drawlines
