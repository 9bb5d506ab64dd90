// "LittleGameSelector": the meadow, a title, the wallet, a back button and a 3 x 3 grid of game
// cards, each with a small drawn icon (greyed, solid, while its game is not in the build); the
// loading panel sits on a canvas of its own above it all.
#include "minigames/selector/selector_scene.h"

#include <string>

#include "core/audio/game_sounds.h"
#include "core/backkey/game_control.h"
#include "core/look/look.h"
#include "core/boot/scene_controller.h"
#include "core/boot/spin_icon.h"
#include "core/state/game_prefs_key.h"
#include "engine/object/game_object.h"
#include "engine/object/scene.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "engine/ui/ui.h"
#include "engine/ui/widget.h"
#include "minigames/selector/game_card_look.h"
#include "minigames/selector/game_slots.h"
#include "minigames/selector/little_game_controller.h"
#include "minigames/selector/little_game_selector_ui.h"

namespace minigames {

using engine::GameObject;
using namespace core::look;

namespace {

constexpr glm::vec2 kCardSize{300.0f, 136.0f};
constexpr glm::vec2 kCardGap{24.0f, 20.0f};

glm::vec4 CardColour(int slot) {
    static constexpr std::uint32_t colours[kGameSlotCount] = {
        0xF0AD4E, 0x5B8DEF, 0x58B947, 0xD9534F, 0x8E6BD8, 0xFF8C42, 0x4FB3E8, 0xA0522D, 0x8A7A66};
    return engine::Rgb(colours[slot]);
}

glm::vec4 Darker(glm::vec4 c, float f = 0.8f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

engine::Image* Rect(GameObject* parent, const char* name, glm::vec2 pos, glm::vec2 size, glm::vec4 colour,
                    float corner = 0.0f, float rotation = 0.0f) {
    engine::Image* r = AddRect(parent, name, {0.5f, 0.5f}, pos, size, colour, corner);
    if (rotation != 0.0f) r->transform().SetLocalEulerAngles({0, 0, rotation});
    return r;
}

// The picture on a game's card, drawn in a white disc of 96 px.
void DrawIcon(GameObject* disc, int slot, glm::vec4 ink) {
    const glm::vec4 paper = White();
    switch (slot) {
        case 0: {  // a 2048 tile
            engine::Image* tile = Rect(disc, "Tile", {0, 0}, {62, 62}, ink, 10);
            engine::Label* n =
                AddLabel(tile->gameObject(), "Number", {0.5f, 0.5f}, {0, 0}, {56, 40}, "2048", 22, paper);
            Embolden(n, 0.8f);
            break;
        }
        case 1:  // two cards, one turned up
            Rect(disc, "CardBack", {-12, 4}, {36, 50}, Darker(ink), 6, 12);
            Rect(disc, "CardFace", {12, -2}, {36, 50}, ink, 6, -8);
            AddLabel(disc, "Mark", {0.5f, 0.5f}, {12, -2}, {30, 36}, "?", 30, paper);
            break;
        case 2: {  // a sum
            engine::Label* sum = AddLabel(disc, "Sum", {0.5f, 0.5f}, {0, 0}, {84, 50}, "1+2", 34, ink);
            Embolden(sum, 1.0f);
            break;
        }
        case 3:  // two dots joined by a line round a corner
            Rect(disc, "LineA", {-8, 14}, {40, 10}, ink, 5);
            Rect(disc, "LineB", {12, -2}, {10, 42}, ink, 5);
            AddCircle(disc, "DotA", {0.5f, 0.5f}, {-28, 14}, 24, ink);
            AddCircle(disc, "DotB", {0.5f, 0.5f}, {12, -24}, 24, ink);
            break;
        case 4:  // a few keys
            for (int k = 0; k < 4; ++k)
                Rect(disc, "White", {-24.0f + 16.0f * float(k), 0}, {14, 52}, engine::Rgb(0xF3EEE6), 3);
            Rect(disc, "Frame", {0, 27}, {66, 6}, ink, 2);
            for (int k = 0; k < 3; ++k) Rect(disc, "Black", {-16.0f + 16.0f * float(k), 10}, {9, 30}, ink, 2);
            break;
        case 5:  // bricks and a ball
            for (int row = 0; row < 2; ++row)
                for (int c = 0; c < 3; ++c)
                    Rect(disc, "Brick", {-22.0f + 22.0f * float(c), 18.0f - 14.0f * float(row)}, {19, 11},
                         row == 0 ? ink : Darker(ink), 2);
            AddCircle(disc, "Ball", {0.5f, 0.5f}, {6, -12}, 12, ink);
            Rect(disc, "Paddle", {0, -28}, {36, 7}, Darker(ink), 3);
            break;
        case 6: {  // a road that turns at every step, and the ball on it
            const glm::vec2 steps[] = {{-30, -24}, {-18, -24}, {-18, -12}, {-6, -12}, {-6, 0},
                                       {6, 0},     {6, 12},    {18, 12},   {18, 24}};
            for (glm::vec2 p : steps) Rect(disc, "Road", p, {13, 13}, ink, 2);
            AddCircle(disc, "Ball", {0.5f, 0.5f}, {30, 24}, 14, Darker(ink));
            break;
        }
        case 7:  // three lanes and a coin
            for (int l = 0; l < 3; ++l)
                Rect(disc, "Lane", {-18.0f + 18.0f * float(l), -4}, {6, 56}, Darker(ink, 0.9f), 3);
            AddCoinIcon(disc, "Coin", {0.5f, 0.5f}, {0, 12}, 30);
            break;
        default:  // more to come
            for (int d = 0; d < 3; ++d)
                AddCircle(disc, "Dot", {0.5f, 0.5f}, {-22.0f + 22.0f * float(d), 0}, 14, ink);
            break;
    }
}

void BuildCard(GameObject* grid, int slot, GameObject* panelObj, LittleGameSelectorUI& ui) {
    const int col = slot % 3, row = slot / 3;
    const glm::vec2 pos{(float(col) - 1.0f) * (kCardSize.x + kCardGap.x),
                        (1.0f - float(row)) * (kCardSize.y + kCardGap.y)};
    const glm::vec4 colour = CardColour(slot);
    const std::string digit = std::to_string(slot);

    engine::Widget* w = engine::UI::CreateWidget("ButtonGame" + digit, grid, {0.5f, 0.5f}, pos, kCardSize);
    GameObject* card = w->gameObject();
    auto* face = card->AddComponent<engine::Image>();
    face->color = colour;
    face->cornerRadius = 24.0f;
    auto* button = card->AddComponent<engine::Button>();
    button->usePressedColor = true;
    button->pressedColor = Darker(colour, 0.86f);
    button->disabledTint = glm::vec4(1.0f);  // never see-through: GameCardLook greys the card
    button->AddCall(panelObj, "StartLittleGame_" + digit);

    engine::Panel* disc =
        AddCircle(card, "Icon", {0.0f, 0.5f}, {70, 0}, 96, White(), Darker(colour, 0.85f), 3);
    DrawIcon(disc->gameObject(), slot, colour);
    // The caption keeps clear of the icon and of the card's rounded edge.
    engine::Label* caption = AddTextLabel(card, "Label", {0.0f, 0.5f}, {207, 0}, {150, 96},
                                          kGameSlots[size_t(slot)].textKey, 32, White());
    caption->wrap = true;

    // "Coming soon": a pill over the card's top edge, hidden while the game exists.
    engine::Image* badge = AddRect(card, "ComingSoon", {0.5f, 1.0f}, {40, -4}, {190, 38}, Text(), 19);
    AddTextLabel(badge->gameObject(), "Label", {0.5f, 0.5f}, {0, 0}, {176, 32}, "ComingSoon", 22, White());
    badge->gameObject()->SetActive(false);

    auto* look = card->AddComponent<GameCardLook>();
    look->button = button;
    look->face = face;
    look->caption = caption;
    look->badge = badge->gameObject();

    ui.gameButtons[size_t(slot)] = button;
    ui.comingSoon[size_t(slot)] = badge->gameObject();
}

void BuildTopBar(GameObject* canvas, GameObject* panelObj) {
    engine::Button* back =
        AddButton(canvas, "ButtonBack", {0.0f, 1.0f}, {120, -60}, {190, 80}, "Back", false);
    back->AddCall(panelObj, "BackToMainGame");

    engine::Panel* title = AddPanel(canvas, "Title", {0.5f, 1.0f}, {0, -60}, {360, 84});
    engine::Label* t = AddTextLabel(title->gameObject(), "TitleLabel", {0.5f, 0.5f}, {0, 0}, {320, 64},
                                    "MiniGames", 44, Text());
    Embolden(t, 1.0f);

    engine::Panel* wallet = AddPanel(canvas, "Wallet", {1.0f, 1.0f}, {-140, -60}, {230, 76});
    AddCoinIcon(wallet->gameObject(), "CoinIcon", {0.0f, 0.5f}, {40, 0}, 50);
    engine::Label* coins = AddLabel(wallet->gameObject(), "CoinsLabel", {0.0f, 0.5f}, {142, 0}, {140, 60},
                                    std::to_string(core::GamePrefsKey::GetGameCoins()), 38, Text(),
                                    engine::TextAnchor::MiddleLeft);
    Embolden(coins);
}

}  // namespace

void BuildSelectorScene() {
    core::GameSounds::AddManager({engine::kMusicPuzzle, engine::kMusicTown});  // first: others find it live
    AddSkyCamera();

    auto* sceneController = GameObject::Create("SceneController")->AddComponent<core::SceneController>();
    GameObject::Create("GameControl")->AddComponent<core::GameControl>();  // the back key: to the hub
    auto* controller = GameObject::Create("LittleGameController")->AddComponent<LittleGameController>();
    for (const GameSlot& slot : kGameSlots) controller->SceneNames.emplace_back(slot.scene);

    GameObject* canvas = AddCanvas("Canvas");
    AddMeadowBackdrop(canvas);
    GameObject* panelObj = engine::UI::CreateStretched("LittleGameSelectorUI", canvas)->gameObject();
    auto* ui = panelObj->AddComponent<LittleGameSelectorUI>();

    GameObject* grid =
        engine::UI::CreateWidget("Games", panelObj, {0.5f, 0.5f}, {0, -22},
                                 {3 * kCardSize.x + 2 * kCardGap.x, 3 * kCardSize.y + 2 * kCardGap.y})
            ->gameObject();
    for (int slot = 0; slot < kGameSlotCount; ++slot) BuildCard(grid, slot, panelObj, *ui);
    BuildTopBar(panelObj, panelObj);
    AddLoadingPanel(*sceneController);
}

void RegisterSelectorScene() { engine::SceneManager::Register(kSelectorScene, BuildSelectorScene); }

}  // namespace minigames
