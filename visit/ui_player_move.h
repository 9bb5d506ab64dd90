// UIPlayerMove: the player's side of the visit scene. The action buttons (walk/run, jump, eat,
// switch animal, back), the task list with live progress, the task-information and task-complete
// windows, the one-time eat guide, the damage flash and the game-over window. The keyboard
// presses the same buttons: Space jump, E eat, Shift run/walk, Tab switch animal (Escape is the
// back key, GameControl's).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/flow/coroutine.h"
#include "engine/object/game_object.h"
#include "engine/object/handle.h"

namespace engine {
class Button;
class Image;
class Label;
class TweenAlpha;
}  // namespace engine

namespace visit {

class UIPlayerMove : public engine::Component {
    WT_COMPONENT(UIPlayerMove)
public:
    static inline engine::Ref<UIPlayerMove> instance;

    // Set per scene.
    engine::Ref<engine::Label> _label_name, _label_coin;
    engine::Ref<engine::GameObject> buttonexchange;
    engine::Ref<engine::GameObject> minimap;
    std::string sceneback = "SceneMain";
    engine::Ref<engine::Button> _runwalkbutton, _jumpbutton, _eatbutton;
    engine::Ref<engine::GameObject> paneltaskdata;
    std::array<engine::Ref<engine::Button>, 4> taskbutton{};
    engine::Ref<engine::GameObject> paneltask;
    engine::Ref<engine::GameObject> levelInfotasklist, levelInforewardlist;
    engine::AudioClipPtr taskinfo;
    engine::Ref<engine::GameObject> paneltaskEnd;
    engine::Ref<engine::GameObject> levelInforendrewardlist;
    engine::AudioClipPtr taskend;
    engine::Ref<engine::GameObject> eatfoodguide;
    engine::Ref<engine::GameObject> panelgameover;
    engine::AudioClipPtr audiogameover;
    engine::Ref<engine::GameObject> damage;

    // State.
    bool is_run = false;
    std::vector<int> tasklist;
    std::vector<int> taskplayertaglist;
    bool taskListBuilt = false;
    int gameOverShown = 0;  // how many times the game-over window was raised

    // Buttons.
    void ButtonChangeRun();
    void ButtonChangePlayer();
    void ButtonChangeJump();
    void ButtonChangeEat();
    void ButtonBack();
    void ButtonShowTaskInfo(engine::GameObject* entry);
    void ButtonCloseTask();
    void ButtonCloseTaskEnd();
    void ButtonGet();
    void FinishBloodEffect();

    // Called by the scene controller and the companions.
    void ChangeCoinNum();
    void ChangePlayerName();
    void ChangeRunOrWalk();
    void ChangePanelTaskData();
    void InitPanelTaskData();
    void InitTaskEnd(int slot);
    void ShowEatFoodGuide();
    void HideEatFoodGuide();
    void ShowGameOver();
    void Damage();
    // Fills a reward part ("PetTitle" picture, "Label" text) for a task of a level.
    static void ShowRewardInfo(engine::GameObject* part, int level, int slot);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    static void Reflect(engine::TypeBuilder<UIPlayerMove>& t);

private:
    engine::Coroutine WaitToButtonExchangeVisible();
    engine::Coroutine WaitTaskEnd();
    static std::string FamilyName();
    static void SetSprite(engine::Button* button, const std::string& sprite);
    bool AnyWindowOpen() const;
    std::array<std::string, 4> shownValue_{};  // what each entry's value label shows
};

}  // namespace visit
