// "Game2048": a sky-blue stage with the board in the middle (a soil-coloured frame, sixteen cream
// cells, the tiles above them), the game's name, score and best on the left, coins, restart and
// back on the right, and two modal panels over a veil: game over and the exit question.
#include "minigames/tiles2048/scene.h"

#include <string>
#include <vector>

#include "core/audio/game_sounds.h"
#include "core/look/look.h"
#include "engine/flow/static_ops.h"
#include "engine/object/game_object.h"
#include "engine/object/scene.h"
#include "engine/render/scene/camera.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/render/scene/text_mesh.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "engine/ui/ui.h"
#include "engine/ui/widget.h"
#include "minigames/tiles2048/game.h"
#include "minigames/tiles2048/panel_opener.h"
#include "minigames/tiles2048/tile.h"
#include "minigames/tiles2048/tile_animator.h"
#include "minigames/tiles2048/tile_look.h"
#include "minigames/tiles2048/tile_materials.h"

namespace tiles2048 {

using engine::GameObject;
using namespace core::look;

namespace {

constexpr glm::vec2 kBoardCentre{0.05f, 0.05f};  // the middle of the 4 x 4 cells (default spacing)
constexpr float kBoardEdge = 5.5f;               // cells plus a margin as wide as the gaps
constexpr float kLeftColumn = -470.0f, kRightColumn = 470.0f;

GameObject* MakeCell() {
    GameObject* obj = GameObject::Create("Cell");
    obj->AddComponent<engine::MeshRenderer>(CellMesh(), engine::Material::Unlit(engine::Rgb(0xEAD9BC)));
    return obj;
}

GameObject* MakeTile() {
    GameObject* obj = GameObject::Create("Tile");
    obj->tag = Game::kTileTag;
    obj->transform().SetLocalScale(TileAnimator::kFullScale);
    auto* tile = obj->AddComponent<Tile>();
    obj->AddComponent<TileAnimator>();
    // The tile stands turned half a turn about the view axis; its face turns back so it reads
    // upright.
    GameObject* face = GameObject::Create("Face", obj);
    face->transform().SetLocalEulerAngles({0.0f, 0.0f, 180.0f});
    auto* body = face->AddComponent<engine::MeshRenderer>(TileMesh(), *LoadMaterial(MaterialName(2)));
    GameObject* numberObj = GameObject::Create("Number", face);
    numberObj->transform().SetLocalPosition({0.0f, 0.02f, -1.0f});  // just in front of the face
    auto* number = numberObj->AddComponent<engine::TextMesh>();
    number->anchor = engine::TextMesh::Anchor::MiddleCenter;
    number->pixelsPerEm = 96.0f;
    GameObject* boldObj = GameObject::Create("NumberBold", face);
    boldObj->transform().SetLocalPosition({0.014f, 0.02f, -1.0f});
    auto* bold = boldObj->AddComponent<engine::TextMesh>();
    bold->anchor = number->anchor;
    bold->pixelsPerEm = number->pixelsPerEm;
    tile->face = body;
    tile->number = number;
    tile->numberBold = bold;
    return obj;
}

void AddCamera() {
    GameObject* obj = GameObject::Create("Main Camera");
    obj->tag = "MainCamera";
    obj->transform().SetPosition({kBoardCentre.x, kBoardCentre.y - 0.1f, -10.0f});
    auto* cam = obj->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 3.6f;
    cam->nearClipPlane = 0.1f;
    cam->farClipPlane = 30.0f;
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = Sky();
}

void AddBoard() {
    GameObject* board = GameObject::Create("Board");
    board->transform().SetPosition({kBoardCentre.x, kBoardCentre.y, 0.0f});
    board->AddComponent<engine::MeshRenderer>(BoardMesh({kBoardEdge, kBoardEdge}),
                                              engine::Material::Unlit(engine::Rgb(0xC9A66B)));
}

// A small panel: a muted caption over a bold number.
engine::Label* AddStat(GameObject* parent, const char* name, glm::vec2 pos, const char* captionKey) {
    engine::Panel* panel = AddPanel(parent, name, {0.5f, 0.5f}, pos, {220, 104});
    panel->color.a = 1.0f;  // solid on the stage, as the modal boxes are over their veil
    GameObject* p = panel->gameObject();
    AddTextLabel(p, "Caption", {0.5f, 1.0f}, {0, -24}, {190, 30}, captionKey, 24, TextMuted());
    engine::Label* value = AddLabel(p, "Value", {0.5f, 0.0f}, {0, 36}, {190, 52}, "0", 44, Text());
    Embolden(value);
    return value;
}

void BuildHud(GameObject* canvas, Game& game, GameObject* controller) {
    // The game's name as a golden tile.
    engine::Image* logo =
        AddRect(canvas, "Logo", {0.5f, 0.5f}, {kLeftColumn, 196}, {170, 150}, TileColour(2048), 22);
    engine::Label* name =
        AddLabel(logo->gameObject(), "LogoLabel", {0.5f, 0.5f}, {0, 0}, {150, 80}, "2048", 58, White());
    Embolden(name, 1.6f);

    game._text_Score = AddStat(canvas, "ScorePanel", {kLeftColumn, 40}, "Score");
    game._text_Best = AddStat(canvas, "BestPanel", {kLeftColumn, -84}, "Best");

    engine::Panel* wallet = AddPanel(canvas, "CoinPanel", {0.5f, 0.5f}, {kRightColumn, 196}, {220, 84});
    wallet->color.a = 1.0f;
    AddCoinIcon(wallet->gameObject(), "CoinIcon", {0.0f, 0.5f}, {44, 0}, 50);
    engine::Label* coins = AddLabel(wallet->gameObject(), "CoinLabel", {0.0f, 0.5f}, {140, 0}, {120, 56}, "0",
                                    42, Text(), engine::TextAnchor::MiddleLeft);
    Embolden(coins);
    game._text_coin = coins;

    AddButton(canvas, "ButtonRestart", {0.5f, 0.5f}, {kRightColumn, 62}, {220, 80}, "Restart", true)
        ->AddCall(controller, "RestartGame");
    AddButton(canvas, "ButtonExit", {0.5f, 0.5f}, {kRightColumn, -44}, {220, 80}, "Back", false)
        ->AddCall(controller, "ExitGame");
    AddTextLabel(canvas, "Hint", {0.5f, 0.5f}, {kRightColumn, -150}, {240, 40}, "SwipeToMove", 24,
                 TextMuted());
}

// A full-screen veil (the panel object, hidden) holding a rounded box that pops open.
GameObject* AddModal(GameObject* canvas, const char* name, glm::vec2 boxSize, GameObject*& box) {
    GameObject* veil = engine::UI::CreateStretched(name, canvas)->gameObject();
    veil->AddComponent<engine::Image>()->color = Veil();  // takes the taps meant for the HUD
    engine::Panel* panel = AddPanel(veil, std::string(name) + "Box", {0.5f, 0.5f}, {0, 0}, boxSize);
    panel->color.a = 1.0f;
    box = panel->gameObject();
    veil->AddComponent<PanelOpener>()->box = &box->transform();
    veil->SetActive(false);
    return veil;
}

// A caption on the left of the row and its number on the right.
engine::Label* AddResultRow(GameObject* box, const char* name, float y, const char* captionKey, bool coin) {
    AddTextLabel(box, (std::string(name) + "Caption").c_str(), {0.5f, 1.0f}, {-90, y}, {200, 44}, captionKey,
                 32, TextMuted(), engine::TextAnchor::MiddleLeft);
    if (coin) AddCoinIcon(box, std::string(name) + "Icon", {0.5f, 1.0f}, {-52, y}, 38);
    engine::Label* value = AddLabel(box, std::string(name) + "Value", {0.5f, 1.0f}, {150, y}, {120, 48}, "0",
                                    40, Text(), engine::TextAnchor::MiddleRight);
    Embolden(value);
    return value;
}

void BuildPanels(Game& game, GameObject* controller) {
    GameObject* canvas = AddCanvas("PanelCanvas", 10);

    GameObject* box = nullptr;
    GameObject* over = AddModal(canvas, "Game_Over", {520, 440}, box);
    engine::Label* title =
        AddTextLabel(box, "Title", {0.5f, 1.0f}, {0, -58}, {460, 72}, "GameOver", 56, Text());
    Embolden(title, 1.2f);
    game._text_over_score = AddResultRow(box, "Score", -140, "Score", false);
    game._text_over_coin = AddResultRow(box, "Coin", -200, "Coins", true);
    game._text_over_bestscore = AddResultRow(box, "Best", -260, "Best", false);
    AddButton(box, "ButtonRestart", {0.5f, 0.0f}, {-122, 66}, {220, 80}, "Restart", true)
        ->AddCall(controller, "RestartGame");
    AddButton(box, "ButtonExit", {0.5f, 0.0f}, {122, 66}, {220, 80}, "Back", false)
        ->AddCall(controller, "ExitGame");
    game.Game_Over = over;

    GameObject* exit = AddModal(canvas, "Game_IsExit", {540, 290}, box);
    AddTextLabel(box, "Message", {0.5f, 1.0f}, {0, -90}, {480, 90}, "ExitGame", 44, Text());
    AddButton(box, "ButtonYes", {0.5f, 0.0f}, {-120, 70}, {200, 80}, "Yes", true)
        ->AddCall(controller, "ButtonYes");
    AddButton(box, "ButtonNo", {0.5f, 0.0f}, {120, 70}, {200, 80}, "No", false)
        ->AddCall(controller, "ButtonNo");
    game.Game_IsExit = exit;
}

engine::Value NoBoard(std::string& error) {
    error = "no 2048 board in this scene";
    return {};
}

void RegisterAutomation() {
    namespace ops = engine::StaticOps;
    ops::Register("Game2048.Grid", [] {
        return Game::instance ? engine::Value(Game::instance->GridRowByRow()) : engine::Value();
    });
    ops::Register("Game2048.SetGrid",
                  ops::Fn([](const std::vector<std::string>& args, std::string& error) -> engine::Value {
                      if (!Game::instance) return NoBoard(error);
                      std::string joined;
                      for (const std::string& a : args) joined += a + ",";
                      if (!Game::instance->SetGrid(joined)) {
                          error = "expects 16 tile values (0 or a power of two), row by row";
                          return {};
                      }
                      return Game::instance->GridRowByRow();
                  }));
}

}  // namespace

void RegisterTemplates() {
    engine::Templates::Register(kCellTemplate, MakeCell);
    engine::Templates::Register(kTileTemplate, MakeTile);
}

void BuildScene() {
    core::GameSounds::AddManager({engine::kMusicPuzzle});  // first: others find it live
    RegisterTemplates();
    AddCamera();
    AddBoard();

    GameObject* controller = GameObject::Create("GameController");
    auto* game = controller->AddComponent<Game>();
    game->cell = kCellTemplate;
    game->slider = kTileTemplate;

    BuildHud(AddCanvas("Canvas"), *game, controller);
    BuildPanels(*game, controller);
}

void RegisterScene() {
    engine::SceneManager::Register(kSceneName, BuildScene);
    RegisterAutomation();
}

}  // namespace tiles2048
