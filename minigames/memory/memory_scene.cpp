// The memory cards scene's assembly: objects, names, layout and the values set on the controller
// (see memory_scene.h for the names).
#include "minigames/memory/memory_scene.h"

#include <string>

#include "core/audio/audio_manager.h"
#include "core/audio/game_sounds.h"
#include "core/look/look.h"
#include "engine/audio/audio_source.h"
#include "engine/object/game_object.h"
#include "engine/object/scene.h"
#include "engine/render/color.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "engine/ui/tweens.h"
#include "engine/ui/ui.h"
#include "engine/ui/widget.h"
#include "minigames/memory/card_properties.h"
#include "minigames/memory/game_memeoy_controller.h"
#include "minigames/memory/memory_rules.h"
#include "minigames/memory/memory_sounds.h"

namespace memory {

using engine::GameObject;
using engine::Rgb;
namespace look = core::look;

namespace {

// The felt and the table widget share this size and kTableY, so the cloth stays centred under the
// deck; the felt adds 40 x 36, a margin of 20 at the sides and 18 above and below.
constexpr glm::vec2 kTableSize{1120.0f, 536.0f};
constexpr float kTableY = -62.0f;

// Fills the parent, with `grow` added to the width and height: {18, 18} reaches 9 past each edge.
// Raycasts are off so that these layers leave taps to the card's button.
engine::Image* StretchedImage(std::string name, GameObject* parent, glm::vec4 color, float radius,
                              glm::vec2 grow = {0, 0}) {
    engine::Widget* w = engine::UI::CreateStretched(std::move(name), parent);
    w->sizeDelta = grow;
    auto* img = w->gameObject()->AddComponent<engine::Image>();
    img->color = color;
    img->cornerRadius = radius;
    img->raycastTarget = false;
    return img;
}

// A HUD card: a muted title over a bold number.
engine::Label* HudCard(GameObject* parent, const std::string& name, glm::vec2 pos, float width,
                       const char* titleKey) {
    // Positions are centres measured from the anchor, so the two 180-wide cards at -300 and -106
    // leave a gap of 14. The caller stores the returned number label in the controller; "0" stands
    // until it is rewritten.
    GameObject* card = look::AddPanel(parent, name, {0.5f, 1.0f}, pos, {width, 84})->gameObject();
    look::AddTextLabel(card, name + "Title", {0.5f, 1.0f}, {0, -20}, {width - 20, 26}, titleKey, 22,
                       look::TextMuted());
    engine::Label* value =
        look::AddLabel(card, name + "Value", {0.5f, 0.0f}, {0, 28}, {width - 20, 46}, "0", 40, look::Text());
    look::Embolden(value);
    return value;
}

// Builds the cloth, the table rectangle and the card pool, and stores them in the controller. It
// appends to ctl.shadows and ctl.cards, so it must run once per controller: a second run would
// leave 28 entries in each instead of kMaxCards.
void BuildTable(GameObject* game, GameMemeoyController& ctl, GameObject* ctlObj) {
    // The felt the cards are dealt onto.
    engine::Image* felt = look::AddRect(game, "Felt", {0.5f, 0.5f}, {0, kTableY},
                                        kTableSize + glm::vec2(40, 36), Rgb(0x3F8F4A, 0.92f), 28);
    felt->raycastTarget = false;
    // The inner cloth is 14 smaller in both directions, so the darker felt shows around it as a
    // rim 7 wide.
    engine::Widget* inner = engine::UI::CreateStretched("FeltInner", felt->gameObject());
    inner->sizeDelta = {-14, -14};
    auto* innerImage = inner->gameObject()->AddComponent<engine::Image>();
    innerImage->color = Rgb(0x4FA35A);
    innerImage->cornerRadius = 22;
    innerImage->raycastTarget = false;
    ctl.felt = felt->gameObject();

    engine::Widget* tableWidget =
        engine::UI::CreateWidget("Table", game, {0.5f, 0.5f}, {0, kTableY}, kTableSize);
    GameObject* tableObj = tableWidget->gameObject();
    ctl.table = tableObj;

    // Shadows first, so that every card lies above every shadow.
    for (int k = 0; k < kMaxCards; ++k) {
        // Shadow k belongs to card k by its place in the vector, so both loops must push in the
        // same order. The 144 x 180 start size is also that of the cards, 0.75 of the 192 x 240
        // sprite.
        engine::Image* sh = look::AddRect(tableObj, "CardShadow" + std::to_string(k), {0.5f, 0.5f}, {0, 0},
                                          {144, 180}, Rgb(0x10301A, 0.35f), 14);
        sh->raycastTarget = false;
        sh->gameObject()->tag = "CardShadow";
        ctl.shadows.push_back(sh->gameObject());
    }
    for (int k = 0; k < kMaxCards; ++k) {
        engine::Widget* w =
            engine::UI::CreateWidget("Card" + std::to_string(k), tableObj, {0.5f, 0.5f}, {0, 0}, {144, 180});
        GameObject* card = w->gameObject();
        card->tag = "Card";
        auto* props = card->AddComponent<CardProperties>();
        // The same k is the card's place in ctl.cards, its index here and the argument of
        // ClickCard below; if they parted, a tap would act on another card.
        props->index = k;
        auto* button = card->AddComponent<engine::Button>();
        button->pressedScale = 1.0f;  // the flip owns the card's scale
        button->AddCall(ctlObj, "ClickCard", k);

        // Later siblings lie on top: the glow is lowest, so only its rim shows around the card,
        // and the translucent red Miss layer tints whichever side is up. Just CardBack starts
        // active, so a card begins face down.
        StretchedImage("Glow", card, Rgb(0xFFD54A), 20, {18, 18})->gameObject()->SetActive(false);
        StretchedImage("CardBack", card, look::White(), 14)->sprite = "CardBack";
        StretchedImage("CardFront", card, look::White(), 14)->gameObject()->SetActive(false);
        StretchedImage("Miss", card, Rgb(0xE74C3C, 0.38f), 14)->gameObject()->SetActive(false);
        ctl.cards.push_back(card);
    }
}

void BuildHud(GameObject* game, GameMemeoyController& ctl, GameObject* ctlObj) {
    // Handlers are bound by name as strings, so renaming a controller method without changing them
    // here gives no compile error. This Back button asks before leaving, while the one on the
    // result panel goes straight to BackTOSelectGameScene.
    look::Bind(look::AddButton(game, "ButtonBack", {0.0f, 1.0f}, {90, -52}, {150, 72}, "Back", false), ctlObj,
               "ButtonIsExitGame");
    ctl.label_socre = HudCard(game, "Score", {-300, -52}, 180, "Score");
    ctl.label_bestscore = HudCard(game, "Best", {-106, -52}, 180, "Best");

    GameObject* coins = look::AddPanel(game, "Coin", {0.5f, 1.0f}, {76, -52}, {160, 84})->gameObject();
    // Measured from the panel's left edge, the icon ends at 64 and the number's box starts at 66,
    // so the two do not overlap.
    look::AddCoinIcon(coins, "CoinIcon", {0.0f, 0.5f}, {40, 0}, 48);
    engine::Label* coinValue =
        look::AddLabel(coins, "CoinValue", {0.0f, 0.5f}, {108, 0}, {84, 56}, "0", 40, look::Text());
    look::Embolden(coinValue);
    ctl.label_coin = coinValue;

    // Turns left: the number and a bar of turns left / allowance.
    GameObject* turns = look::AddPanel(game, "Step", {1.0f, 1.0f}, {-214, -52}, {380, 84})->gameObject();
    look::AddTextLabel(turns, "StepTitle", {0.0f, 1.0f}, {86, -20}, {150, 26}, "MemoryTurns", 22,
                       look::TextMuted());
    engine::Label* stepValue =
        look::AddLabel(turns, "StepValue", {0.0f, 0.0f}, {86, 28}, {150, 46}, "0", 40, look::Text());
    look::Embolden(stepValue);
    ctl.label_step = stepValue;
    // From the panel's left edge, the title and number end at 161 and the bar runs from 180 to 360
    // of 380.
    engine::Widget* barWidget =
        engine::UI::CreateWidget("StepBar", turns, {1.0f, 0.5f}, {-110, 0}, {180, 24});
    auto* bar = barWidget->gameObject()->AddComponent<engine::ProgressBar>();
    bar->fillColor = look::Secondary();
    bar->backgroundColor = look::PanelBorder();
    bar->cornerRadius = 12;
    // Full, as at the start of a deck, when the whole allowance is left.
    bar->value = 1.0f;
    ctl.slider_step = bar;
}

// Three rows (score, coins, best) and the panel's buttons.
void BuildGameOver(GameObject* dialogs, GameMemeoyController& ctl, GameObject* ctlObj) {
    GameObject* window = look::Stretched("gameover", dialogs);
    GameObject* box = look::ModalBox(window, {620, 500});
    engine::Label* title = look::AddTextLabel(box, "ResultTitle", {0.5f, 1.0f}, {0, -66}, {560, 84},
                                              "GameOver", 62, look::Text());
    look::Embolden(title, 1.5f);
    // The rows are 70 apart, and the assignments below rely on the array's order: score, coins,
    // best.
    engine::Label* values[3] = {look::AddResultRow(box, "ResultScore", "Score", -150),
                                look::AddResultRow(box, "ResultCoin", nullptr, -220),
                                look::AddResultRow(box, "ResultBest", "Best", -290)};
    ctl.label_youscore = values[0];
    ctl.label_youcoin = values[1];
    ctl.label_youbestScore = values[2];
    look::Bind(look::AddButton(box, "ButtonRestart", {0.5f, 0.0f}, {-120, 72}, {210, 84}, "Restart", true),
               ctlObj, "RestartGame");
    look::Bind(look::AddButton(box, "ButtonLeave", {0.5f, 0.0f}, {120, 72}, {210, 84}, "Back", false), ctlObj,
               "BackTOSelectGameScene");
    // Switched off once its contents are in place, so the scene opens without the panel; the
    // controller keeps the reference it needs to show it later. The other two dialogs do the same.
    window->SetActive(false);
    ctl.gameover = window;
}

void BuildContinueOffer(GameObject* dialogs, GameMemeoyController& ctl, GameObject* ctlObj) {
    GameObject* window = look::Stretched("gameads", dialogs);
    GameObject* box = look::ModalBox(window, {640, 380});
    engine::Label* title = look::AddTextLabel(box, "OfferTitle", {0.5f, 1.0f}, {0, -62}, {580, 70},
                                              "MemoryKeepPlaying", 52, look::Text());
    look::Embolden(title, 1.5f);
    look::AddTextLabel(box, "OfferText", {0.5f, 1.0f}, {0, -150}, {560, 80}, "MemoryContinueAsk", 32,
                       look::TextMuted());
    // The two answers to the offer: this one starts the video, the other declines. At 132 either
    // side of the centre, the 236-wide buttons leave 28 between them.
    look::Bind(look::AddButton(box, "ButtonWatch", {0.5f, 0.0f}, {-132, 72}, {236, 84}, "MemoryWatch", true),
               ctlObj, "ShowRewardedAd");
    look::Bind(
        look::AddButton(box, "ButtonNoThanks", {0.5f, 0.0f}, {132, 72}, {236, 84}, "MemoryNoThanks", false),
        ctlObj, "CloseGameAds");
    window->SetActive(false);
    ctl.gameads = window;
}

void BuildExit(GameObject* dialogs, GameMemeoyController& ctl, GameObject* ctlObj) {
    GameObject* window = look::Stretched("gameisexit", dialogs);
    GameObject* box = look::ModalBox(window, {560, 300});
    look::AddTextLabel(box, "Message", {0.5f, 1.0f}, {0, -92}, {500, 90}, "ExitGame", 42, look::Text());
    // Neither button closes the window by itself; both only call the controller, which holds the
    // reference to it.
    look::Bind(look::AddButton(box, "ButtonYes", {0.5f, 0.0f}, {-124, 72}, {210, 84}, "Yes", true), ctlObj,
               "ButtonYes");
    look::Bind(look::AddButton(box, "ButtonNo", {0.5f, 0.0f}, {124, 72}, {210, 84}, "No", false), ctlObj,
               "ButtonNo");
    window->SetActive(false);
    ctl.gameisexit = window;
}

}  // namespace

// Assembles the scene around the controller. Its object comes first because the builders fill its
// fields and bind their buttons to it.
void BuildScene() {
    core::GameSounds::AddManager({});  // the click; no music here
    look::AddSkyCamera();

    GameObject* ctlObj = GameObject::Create("GameController");
    ctlObj->tag = "GameController";
    auto* src = ctlObj->AddComponent<engine::AudioSource>();
    // The source is there for the controller's clips, so it must not start by itself when the
    // scene opens.
    src->playOnAwake = false;
    auto* ctl = ctlObj->AddComponent<GameMemeoyController>();
    ctl->source = src;
    // The back is chosen per deck from this list; with a single entry, each deck has the same one.
    ctl->spriteCardsBack = {"CardBack"};
    // Sixteen faces for at most seven pairs let decks differ in their pictures; fewer than seven
    // would leave the largest deck short.
    for (int i = 0; i < 16; ++i) ctl->spriteCardsFront.push_back("CardFace" + std::to_string(i));
    ctl->cardsPadding = 28;
    // The first deck is 2 x 2: two 240-high rows and a gap of 28 make 508 card pixels, or 482.6 at
    // scale 0.95, inside the table's height of 536.
    ctl->maxCardScale = 0.95f;  // small decks get big cards
    ctl->shadowOffsetX = 8.0f;
    ctl->shadowOffsetY = -10.0f;
    ctl->soundDealCard = MemorySounds::Deal();
    ctl->soundUncoverCard = MemorySounds::Uncover();
    ctl->soundFoundPair = MemorySounds::FoundPair();
    ctl->soundNoPair = MemorySounds::NoPair();

    GameObject* canvas = look::AddCanvas("Canvas");
    look::AddMeadowBackdrop(canvas);
    GameObject* game = look::Stretched("gamemain", canvas);
    ctl->gamemain = game;
    BuildTable(game, *ctl, ctlObj);
    BuildHud(game, *ctl, ctlObj);

    // The dialogs are not children of gamemain, so hiding the game's widgets does not hide an open
    // dialog.
    GameObject* dialogs = look::AddCanvas("DialogCanvas", 50);
    BuildGameOver(dialogs, *ctl, ctlObj);
    BuildContinueOffer(dialogs, *ctl, ctlObj);
    BuildExit(dialogs, *ctl, ctlObj);
}

// Nothing is built here: the scene manager only receives the function under the scene's name, so
// this has to run before the scene is asked for.
void RegisterScene() { engine::SceneManager::Register(kSceneName, BuildScene); }

}  // namespace memory
