// The math quiz scene's assembly: objects, names, layout, colours and the values set on the
// components (see mathquiz_scene.h for the names).
#include "minigames/mathquiz/mathquiz_scene.h"

#include <string>

#include "core/audio/audio_manager.h"
#include "core/audio/game_sounds.h"
#include "core/look/look.h"
#include "core/text/text_lookup.h"
#include "engine/audio/audio_source.h"
#include "engine/object/game_object.h"
#include "engine/object/scene.h"
#include "engine/render/color.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "engine/ui/tweens.h"
#include "engine/ui/ui.h"
#include "engine/ui/widget.h"
#include "minigames/mathquiz/game_math_controller.h"
#include "minigames/mathquiz/girl_figure.h"
#include "minigames/mathquiz/girl_sprites.h"
#include "minigames/mathquiz/quiz_sounds.h"
#include "minigames/mathquiz/sound_controller.h"
#include "minigames/mathquiz/sound_icon_view.h"

namespace mathquiz {

using engine::GameObject;
using engine::Rgb;
namespace look = core::look;

namespace {

// Layout, reference pixels: the play area sits right of the girl.
constexpr float kPlayX = 130.0f;  // the play area's centre, from the screen's centre
constexpr glm::vec2 kAnswerSize{296.0f, 132.0f};
constexpr float kAnswerLabelScale = 0.5f;  // answer labels are sized for twice the button

// A panel of the kit made solid: the play screen's panels sit straight on the meadow (no veil),
// where the kit's 96 % would let the clouds and houses show through.
engine::Panel* SolidPanel(GameObject* parent, std::string name, glm::vec2 anchor, glm::vec2 pos,
                          glm::vec2 size) {
    engine::Panel* panel = look::AddPanel(parent, std::move(name), anchor, pos, size);
    panel->color.a = 1.0f;
    return panel;
}

// A small HUD card: a muted title over a bold number.
engine::Label* HudCard(GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 pos,
                       float width, const char* titleKey) {
    GameObject* card = SolidPanel(parent, name, anchor, pos, {width, 84})->gameObject();
    look::AddTextLabel(card, name + "Title", {0.5f, 1.0f}, {0, -20}, {width - 20, 26}, titleKey, 22,
                       look::TextMuted());
    engine::Label* value =
        look::AddLabel(card, name + "Value", {0.5f, 0.0f}, {0, 28}, {width - 20, 46}, "0", 40, look::Text());
    look::Embolden(value);
    return value;
}

void BuildMenu(GameObject* canvas, GameMathController& ctl, GameObject* ctlObj) {
    GameObject* menu = look::Stretched("MenuWindow", canvas);
    look::Bind(look::AddButton(menu, "ButtonMenuBack", {0.0f, 1.0f}, {90, -52}, {150, 72}, "Back", false),
               ctlObj, "ButtonIsExitGame");

    GameObject* card = SolidPanel(menu, "MenuCard", {0.5f, 0.5f}, {kPlayX, -14}, {600, 520})->gameObject();
    engine::Label* title = look::AddTextLabel(card, "MenuTitle", {0.5f, 1.0f}, {0, -78}, {540, 100},
                                              "MathQuiz", 76, look::Text());
    title->outlineWidth = 3.0f;
    title->outlineColor = look::White();

    // "7+3=?" on four coloured tiles, a taste of what is coming.
    const char* tiles[] = {"7", "+", "3", "=?"};
    for (int i = 0; i < 4; ++i) {
        const float x = -162.0f + 108.0f * float(i);
        engine::Image* tile = look::AddRect(card, "Tile" + std::to_string(i), {0.5f, 1.0f}, {x, -196},
                                            {92, 92}, ctl.randomColors[size_t(i)], 22);
        engine::Label* l = look::AddLabel(tile->gameObject(), "Label", {0.5f, 0.5f}, {0, 0}, {88, 80},
                                          tiles[i], i == 3 ? 46.0f : 58.0f, look::White());
        look::Embolden(l, 1.5f);
    }

    look::Bind(look::AddButton(card, "ButtonPlay", {0.5f, 0.0f}, {0, 176}, {340, 96}, "Play", true), ctlObj,
               "StartPlay");
    look::Bind(look::AddButton(card, "ButtonMoreGames", {0.5f, 0.0f}, {0, 66}, {340, 72}, "MoreGames", false),
               ctlObj, "goToUrl", std::string(kMoreGamesUrl));
    ctl.menuWindow = menu;
}

void BuildGameWindow(GameObject* canvas, GameMathController& ctl, GameObject* ctlObj) {
    GameObject* game = look::Stretched("GameWindow", canvas);
    look::Bind(look::AddButton(game, "ButtonGameBack", {0.0f, 1.0f}, {90, -52}, {150, 72}, "Back", false),
               ctlObj, "ButtonIsExitGame");

    ctl.scoreValue = HudCard(game, "Score", {0.5f, 1.0f}, {-230, -52}, 200, "Score");
    GameObject* coins = SolidPanel(game, "Coin", {0.5f, 1.0f}, {-10, -52}, {200, 84})->gameObject();
    look::AddCoinIcon(coins, "CoinIcon", {0.0f, 0.5f}, {44, 0}, 52);
    engine::Label* coinValue =
        look::AddLabel(coins, "CoinValue", {0.0f, 0.5f}, {128, 0}, {110, 56}, "0", 42, look::Text());
    look::Embolden(coinValue);
    ctl.coinValue = coinValue;
    ctl.bestScoreValue = HudCard(game, "BestScore", {0.5f, 1.0f}, {210, -52}, 200, "Best");
    ctl.levelValue = HudCard(game, "Level", {1.0f, 1.0f}, {-210, -52}, 150, "Level");

    // The time bar.
    engine::Widget* barWidget =
        engine::UI::CreateWidget("TimeBar", game, {0.5f, 1.0f}, {90, -130}, {880, 30});
    auto* bar = barWidget->gameObject()->AddComponent<engine::ProgressBar>();
    bar->fillColor = look::Good();
    bar->backgroundColor = look::PanelBorder();
    bar->cornerRadius = 15;
    bar->value = 1.0f;
    ctl.slider = bar;

    // The question.
    GameObject* card =
        SolidPanel(game, "QuestionCard", {0.5f, 0.5f}, {kPlayX, 112}, {600, 170})->gameObject();
    engine::Label* expression =
        look::AddLabel(card, "Expression", {0.5f, 0.5f}, {0, 0}, {560, 150}, "", 120, look::Text());
    expression->minFontSize = 48.0f;  // the long questions of high levels shrink to fit
    look::Embolden(expression, 2.5f);
    ctl.expression = expression;

    // The four answers, two by two; each label is the child of its button's image.
    for (int i = 0; i < GameMathController::kAnswerCount; ++i) {
        const float x = kPlayX + (i % 2 == 0 ? -158.0f : 158.0f);
        const float y = i < 2 ? -70.0f : -222.0f;
        engine::Widget* w =
            engine::UI::CreateWidget("Answer" + std::to_string(i), game, {0.5f, 0.5f}, {x, y}, kAnswerSize);
        GameObject* b = w->gameObject();
        auto* face = b->AddComponent<engine::Image>();
        face->color = ctl.randomColors[size_t(i)];
        face->cornerRadius = 30;
        auto* button = b->AddComponent<engine::Button>();
        look::Bind(button, ctlObj, "CheckAnswer", i);
        look::AddRect(b, "Shine", {0.5f, 1.0f}, {0, -22}, {kAnswerSize.x - 36, 26}, Rgb(0xFFFFFF, 0.22f), 13);

        engine::Widget* lw = engine::UI::CreateWidget("AnswerLabel" + std::to_string(i), b, {0.5f, 0.5f},
                                                      {0, -2}, kAnswerSize / kAnswerLabelScale);
        lw->transform().SetLocalScale({kAnswerLabelScale, kAnswerLabelScale, 1.0f});
        auto* label = lw->gameObject()->AddComponent<engine::Label>();
        label->color = look::White();
        label->wrap = false;
        label->autoSize = false;
        label->fontSize = 210.0f;
        label->outlineWidth = 3.0f;
        label->outlineColor = look::White();
        ctl.answers.push_back(label);
    }
    ctl.gameWindow = game;
}

void BuildResult(GameObject* dialogs, GameMathController& ctl, GameObject* ctlObj) {
    GameObject* window = look::Stretched("FailWindow", dialogs);
    GameObject* box = look::ModalBox(window, {620, 500});
    engine::Label* title = look::AddTextLabel(box, "ResultTitle", {0.5f, 1.0f}, {0, -66}, {560, 84},
                                              "GameOver", 62, look::Text());
    look::Embolden(title, 1.5f);

    engine::Label* values[3] = {look::AddResultRow(box, "ResultScore", "Score", -150),
                                look::AddResultRow(box, "ResultCoin", nullptr, -220),
                                look::AddResultRow(box, "ResultBest", "Best", -290)};
    ctl.ResultScoreValue = values[0];
    ctl.ResultCoinValue = values[1];
    ctl.ResultHigthScoreValue = values[2];

    look::Bind(look::AddButton(box, "ButtonRestart", {0.5f, 0.0f}, {-196, 72}, {180, 84}, "Restart", true),
               ctlObj, "StartPlay");
    look::Bind(look::AddButtonCaption(box, "ButtonMenu", {0.5f, 0.0f}, {0, 72}, {180, 84},
                                      core::TextLookup::Get("Menu"), false),
               ctlObj, "gotoMenu");
    look::Bind(look::AddButton(box, "ButtonLeave", {0.5f, 0.0f}, {196, 72}, {180, 84}, "Back", false), ctlObj,
               "BackTOSelectGameScene");
    window->SetActive(false);
    ctl.failWindow = window;
}

void BuildExit(GameObject* dialogs, GameMathController& ctl, GameObject* ctlObj) {
    GameObject* window = look::Stretched("ExitWindow", dialogs);
    GameObject* box = look::ModalBox(window, {560, 300});
    look::AddTextLabel(box, "Message", {0.5f, 1.0f}, {0, -92}, {500, 90}, "ExitGame", 42, look::Text());
    look::Bind(look::AddButton(box, "ButtonYes", {0.5f, 0.0f}, {-124, 72}, {210, 84}, "Yes", true), ctlObj,
               "ButtonYes");
    look::Bind(look::AddButton(box, "ButtonNo", {0.5f, 0.0f}, {124, 72}, {210, 84}, "No", false), ctlObj,
               "ButtonNo");
    window->SetActive(false);
    ctl.isexitWindow = window;
}

// The quiz's own sound switch, top-right on every screen: a speaker drawn from shapes beside the
// icon-font label it reads.
void BuildSoundButton(GameObject* canvas, SoundController& sound, GameObject* soundObj) {
    engine::Widget* w = engine::UI::CreateWidget("ButtonSound", canvas, {1.0f, 1.0f}, {-66, -52}, {80, 80});
    GameObject* b = w->gameObject();
    auto* face = b->AddComponent<engine::Image>();
    face->color = look::Secondary();
    face->cornerRadius = 40;
    auto* button = b->AddComponent<engine::Button>();
    button->usePressedColor = true;
    button->pressedColor = look::SecondaryPressed();
    look::Bind(button, soundObj, "switchSound");

    engine::Label* icon = look::AddLabel(b, "SoundIcon", {0.5f, 0.5f}, {0, 0}, {60, 60},
                                         SoundController::kSoundOnGlyph, 40, look::White());
    icon->alpha = 0.0f;  // the game's font has no icon glyphs: the shapes below show it
    const glm::vec4 white = look::White();
    look::AddRect(b, "SpeakerBody", {0.5f, 0.5f}, {-17, 0}, {10, 16}, white, 2);
    // The cone: the flared shape turned on its side, narrow end at the body.
    engine::Widget* cone = engine::UI::CreateWidget("SpeakerCone", b, {0.5f, 0.5f}, {-5, 0}, {34, 16});
    auto* coneImage = cone->gameObject()->AddComponent<engine::Image>();
    coneImage->sprite = GirlSprite(GirlShape::Skirt);
    coneImage->color = white;
    coneImage->raycastTarget = false;
    cone->transform().SetLocalEulerAngles({0, 0, 90});
    engine::Widget* waves = engine::UI::CreateWidget("Waves", b, {0.5f, 0.5f}, {12, 0}, {30, 40});
    for (int i = 0; i < 3; ++i)
        look::AddRect(waves->gameObject(), "Wave" + std::to_string(i), {0.0f, 0.5f},
                      {4.0f + 9.0f * float(i), 0}, {5, 10.0f + 8.0f * float(i)}, white, 2.5f);
    engine::Widget* cross = engine::UI::CreateWidget("Cross", b, {0.5f, 0.5f}, {16, 0}, {30, 30});
    for (float angle : {45.0f, -45.0f}) {
        engine::Widget* stroke = engine::UI::CreateWidget(angle > 0 ? "Stroke0" : "Stroke1",
                                                          cross->gameObject(), {0.5f, 0.5f}, {0, 0}, {5, 26});
        auto* image = stroke->gameObject()->AddComponent<engine::Image>();
        image->sprite = GirlSprite(GirlShape::PillTall);  // textured, so that it turns
        image->color = white;
        image->raycastTarget = false;
        stroke->transform().SetLocalEulerAngles({0, 0, angle});
    }
    cross->gameObject()->SetActive(false);

    auto* view = b->AddComponent<SoundIconView>();
    view->icon = icon;
    view->waves = waves->gameObject();
    view->cross = cross->gameObject();
    sound.soundIcon = icon;
}

}  // namespace

void BuildScene() {
    core::GameSounds::AddManager({});  // the click; the quiz plays no music
    look::AddSkyCamera();

    GameObject* soundObj = GameObject::Create("SoundController");
    auto* soundSource = soundObj->AddComponent<engine::AudioSource>();
    soundSource->playOnAwake = false;
    auto* sound = soundObj->AddComponent<SoundController>();
    sound->source = soundSource;
    sound->wrong = QuizSounds::Wrong();
    sound->levelUp = QuizSounds::LevelUp();
    sound->bestScore = QuizSounds::BestScore();
    sound->gameover = QuizSounds::GameOver();

    GameObject* ctlObj = GameObject::Create("GameController");
    ctlObj->tag = "GameController";
    auto* tick = ctlObj->AddComponent<engine::AudioSource>();
    tick->clip = QuizSounds::Tick();
    tick->playOnAwake = false;
    auto* ctl = ctlObj->AddComponent<GameMathController>();
    ctl->tickSource = tick;
    ctl->randomColors = {Rgb(0xFF8C42), Rgb(0x5B8DEF), Rgb(0x58B947), Rgb(0xA77BDB)};

    GameObject* canvas = look::AddCanvas("Canvas");
    look::AddMeadowBackdrop(canvas);
    GameObject* girl = BuildGirlFigure(canvas, {0.0f, 0.0f}, {200, 30}, 0.92f);
    BuildMenu(canvas, *ctl, ctlObj);
    BuildGameWindow(canvas, *ctl, ctlObj);
    BuildSoundButton(canvas, *sound, soundObj);

    GameObject* dialogs = look::AddCanvas("DialogCanvas", 50);
    BuildResult(dialogs, *ctl, ctlObj);
    BuildExit(dialogs, *ctl, ctlObj);

    // The girl cheers a right answer and winces at a wrong one and at the end of a game.
    ctl->onStartPlay.push_back({girl, "PlayIdle", {}});
    ctl->onRightAnswer.push_back({girl, "PLayWin", {}});
    ctl->onWrongAnswer.push_back({girl, "PlayMiss", {}});
    ctl->onGameOver.push_back({girl, "PlayMiss", {}});
}

void RegisterScene() { engine::SceneManager::Register(kSceneName, BuildScene); }

}  // namespace mathquiz
