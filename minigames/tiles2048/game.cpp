#include "minigames/tiles2048/game.h"

#include <cmath>

#include "core/audio/audio_manager.h"
#include "core/state/game_prefs_key.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/object/scene.h"
#include "engine/store/prefs.h"
#include "engine/time/random.h"
#include "engine/ui/graphics.h"
#include "engine/ui/ui.h"
#include "minigames/selector/exit_convention.h"
#include "minigames/tiles2048/tile.h"
#include "minigames/tiles2048/tile_animator.h"

namespace tiles2048 {

using engine::Input;

namespace {

const std::array<std::string, Game::SIZE * Game::SIZE>& CellNames() {
    static const auto names = [] {
        std::array<std::string, Game::SIZE * Game::SIZE> n;
        for (int y = 0; y < Game::SIZE; ++y)
            for (int x = 0; x < Game::SIZE; ++x)
                n[size_t(y * Game::SIZE + x)] = std::to_string(x) + "_" + std::to_string(y);
        return n;
    }();
    return names;
}

}  // namespace

// ---- buttons and the exit convention -------------------------------------------------------

void Game::RestartGame() {
    core::AudioManager::PlayButtonClick();
    Pay();
    score = 0;
    for (auto& column : grid) column.fill(0);
    SaveGame();  // the old board is done with: nothing to resume
    DestroyAllTiles();
    for (engine::GameObject* t : engine::GameObject::FindGameObjectsWithTag(kTileTag)) engine::Destroy(t);
    success = false;
    movement = Movement::none;
    queued_ = Movement::none;
    gameState = GameStates::loaded;
    RefreshLabels();
    if (Showing(Game_Over)) {
        Game_Over->SetActive(false);
        minigames::ShowBottomBanner();
    }
}

void Game::ExitGame() {
    core::AudioManager::PlayButtonClick();
    ExitLittleGame();
}

void Game::ButtonYes() {
    core::AudioManager::PlayButtonClick();
    if (Game_IsExit) Game_IsExit->SetActive(false);
    gameState = GameStates::over;
    SaveGame();  // ended by the player: not resumed next time
}

void Game::ButtonNo() {
    core::AudioManager::PlayButtonClick();
    if (Game_IsExit) Game_IsExit->SetActive(false);
}

void Game::ButtonIsExitGame() {
    if (Showing(Game_Over))
        ExitLittleGame();
    else
        ShowPanel(Game_IsExit.get());
}

void Game::ExitLittleGame() {
    // Once: a second press while the ad or the load is under way pays nothing more.
    if (leaving_) return;
    leaving_ = true;
    KeepBest();
    Pay();
    minigames::ReturnToSelector();
}

void Game::Pay() {
    if (coin == 0) return;
    core::GamePrefsKey::AddGameCoins(coin);
    coin = 0;
    SaveGame();  // at once: the coins now in the wallet leave the saved game
}

void Game::ShowPanel(engine::GameObject* panel) {
    if (panel && !panel->activeSelf()) panel->SetActive(true);
}

bool Game::Showing(const engine::Ref<engine::GameObject>& panel) { return panel && panel->activeSelf(); }

void Game::RefreshLabels() {
    if (engine::Label* l = _text_Score.get()) {
        l->text = std::to_string(score);
        if (engine::Label* o = _text_over_score.get()) o->text = l->text;
    }
    if (engine::Label* l = _text_coin.get()) {
        l->text = std::to_string(coin);
        if (engine::Label* o = _text_over_coin.get()) o->text = l->text;
    }
    if (engine::Label* l = _text_Best.get()) {
        l->text = std::to_string(engine::SavedPrefs::GetInt(kHiscoreKey, 0));
        if (engine::Label* o = _text_over_bestscore.get()) o->text = l->text;
    }
}

// ---- the board model -----------------------------------------------------------------------

glm::vec3 Game::CellPosition(int x, int y, float depth) const {
    const float step = tileSize + spacing;
    return {horizontalSpacing + step * float(x), verticalSpacing - step * float(y), depth};
}

std::string Game::CellName(int x, int y) { return CellNames()[size_t(y * SIZE + x)]; }

bool Game::Move(Movement direction) {
    const MoveResult result = tiles2048::Move(grid, direction);
    for (int i = 0; i < result.slideCount; ++i) {
        const TileSlide& s = result.slides[size_t(i)];
        if (TileAnimator* tile = FindTile({s.from.x, s.from.y}))
            tile->setPosition(CellPosition(s.from.x, s.from.y, kTileDepth), CellPosition(s.to.x, s.to.y, kTileDepth));
    }
    if (result.merges > 0) {
        score += result.score;
        coin += result.coins;
        KeepBest();
        RefreshLabels();
    }
    return result.changed;
}

void Game::KeepBest() {
    // Written the moment it is beaten, so neither a restart nor closing the app loses it.
    if (score <= best) return;
    best = score;
    engine::SavedPrefs::SetInt(kHiscoreKey, score);
}

void Game::AddRandomTile() {
    const int empty = EmptyCount(grid);
    if (empty == 0) return;
    const float r = engine::Random::Range(0.0f, 0.99f);
    const int value = NewTileValue(r, lowestNewTileValue, highestNewTileValue);
    // The empty cells row by row, each row from the left.
    if (const std::optional<CellPos> c = NthEmptyCell(grid, engine::Random::Range(0, empty))) {
        grid[size_t(c->x)][size_t(c->y)] = value;
        SpawnTile(c->x, c->y, value, true);
    }
}

void Game::ResumeOrStart() {
    for (auto& column : grid) column.fill(0);
    DestroyAllTiles();
    for (engine::GameObject* t : engine::GameObject::FindGameObjectsWithTag(kTileTag)) engine::Destroy(t);
    const std::string saved = engine::SavedPrefs::GetString(kSaveKey);
    std::optional<SavedGame> game;
    if (!saved.empty()) {
        game = ParseSavedGame(saved);
        if (!game) engine::Log::Warning("Game: the saved 2048 game is damaged; a new game starts");
    }
    if (game) {
        // Coins earned and not yet paid carry over in every case; a board only when play can go on.
        coin = game->coins;
        if (!IsEmpty(game->grid) && !tiles2048::IsGameOver(game->grid)) {
            grid = game->grid;
            score = game->score;
            KeepBest();
        }
    }
    if (IsEmpty(grid)) {
        score = 0;
        AddRandomTile();
        AddRandomTile();
    } else {
        RebuildTiles();
    }
    SaveGame();
    RefreshLabels();
}

void Game::SaveGame() const {
    // A game that is over keeps only its unpaid coins: the next visit starts a new board.
    const bool over = gameState == GameStates::over;
    engine::SavedPrefs::SetString(kSaveKey, FormatSavedGame({over ? Grid{} : grid, over ? 0 : score, coin}));
}

TileAnimator* Game::FindTile(glm::ivec2 c) const {
    const std::string& name = CellNames()[size_t(c.y * SIZE + c.x)];
    for (const engine::Ref<TileAnimator>& ref : tiles_) {
        TileAnimator* a = ref.get();
        if (a && !a->gameObject()->destroyQueued() && a->gameObject()->name == name) return a;
    }
    return nullptr;
}

engine::GameObject* Game::SpawnTile(int x, int y, int value, bool entry) {
    if (slider.empty()) return nullptr;
    engine::GameObject* obj = engine::Templates::Instantiate(slider, CellPosition(x, y, kTileDepth),
                                                             engine::QuatFromEuler({0.0f, 0.0f, 180.0f}));
    if (!obj) return nullptr;
    obj->name = CellNames()[size_t(y * SIZE + x)];
    obj->tag = kTileTag;
    if (Tile* tile = obj->GetComponent<Tile>()) tile->setValue(value);
    TileAnimator* animator = obj->GetComponent<TileAnimator>();
    if (!animator) animator = obj->AddComponent<TileAnimator>();
    if (entry) {
        obj->transform().SetLocalScale(glm::vec3(0.0f));
        animator->entryAnimation();
    }
    // Drop the handles of tiles that are gone, so the list stays as long as the board.
    std::erase_if(tiles_,
                  [](const engine::Ref<TileAnimator>& t) { return !t || t->gameObject()->destroyQueued(); });
    tiles_.emplace_back(animator);
    return obj;
}

void Game::DestroyAllTiles() {
    for (const engine::Ref<TileAnimator>& ref : tiles_)
        if (TileAnimator* a = ref.get()) engine::Destroy(a->gameObject());
    tiles_.clear();
}

void Game::RebuildTiles() {
    DestroyAllTiles();
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x)
            if (grid[x][y] != 0) SpawnTile(x, y, grid[x][y], false);
}

// ---- input ---------------------------------------------------------------------------------

void Game::ClassifySwipe() {
    const glm::vec2 d = secondPressPos - firstPressPos;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    if (length <= 0.0f) return;  // a tap
    currentSwipe = d / length;
    const glm::vec2 s = currentSwipe;
    if (s.y > 0 && s.x > -0.5f && s.x < 0.5f)
        movement = Movement::up;
    else if (s.y < 0 && s.x > -0.5f && s.x < 0.5f)
        movement = Movement::down;
    else if (s.x < 0 && s.y > -0.5f && s.y < 0.5f)
        movement = Movement::left;
    else if (s.x > 0 && s.y > -0.5f && s.y < 0.5f)
        movement = Movement::right;
}

void Game::ReadInput() {
    if (Input::GetKeyUp(engine::KeyCode::UpArrow))
        movement = Movement::up;
    else if (Input::GetKeyUp(engine::KeyCode::DownArrow))
        movement = Movement::down;
    else if (Input::GetKeyUp(engine::KeyCode::LeftArrow))
        movement = Movement::left;
    else if (Input::GetKeyUp(engine::KeyCode::RightArrow))
        movement = Movement::right;

    if (Input::touchCount() > 0) {
        const engine::Touch t = Input::GetTouch(0);
        if (t.phase == engine::TouchPhase::Began) firstPressPos = t.position;
        if (t.phase == engine::TouchPhase::Ended) {
            secondPressPos = t.position;
            ClassifySwipe();
        }
    }

    if (Input::GetMouseButtonDown(0)) firstPressPos = Input::mousePosition();
    if (Input::GetMouseButtonUp(0)) {
        secondPressPos = Input::mousePosition();
        ClassifySwipe();
    }
}

// ---- automation ----------------------------------------------------------------------------

std::vector<int> Game::GridRowByRow() const { return RowByRow(grid); }

bool Game::SetGrid(const std::string& rowByRow) {
    const std::optional<Grid> parsed = ParseRowByRow(rowByRow);
    if (!parsed) {
        engine::Log::Warning("Game.SetGrid: expected 16 tile values (0 or a power of two), got '" + rowByRow + "'");
        return false;
    }
    grid = *parsed;
    RebuildTiles();
    success = false;
    movement = Movement::none;
    queued_ = Movement::none;
    gameState = GameStates::waitingForInput;
    SaveGame();
    return true;
}

// ---- hooks ---------------------------------------------------------------------------------

void Game::Awake() {
    instance = this;
    movement = Movement::none;
    score = 0;
    coin = 0;
    best = engine::SavedPrefs::GetInt(kHiscoreKey, 0);
    for (auto& column : grid) column.fill(0);
    if (!cell.empty())
        for (int y = 0; y < SIZE; ++y)
            for (int x = 0; x < SIZE; ++x)
                engine::Templates::Instantiate(cell, CellPosition(x, y, kCellDepth), glm::quat(1, 0, 0, 0));
    // Layer r: the board cells seen after r quarter turns, turned like the board itself.
    for (size_t r = 0; r < 4; ++r)
        for (size_t x = 0; x < size_t(SIZE); ++x)
            for (size_t y = 0; y < size_t(SIZE); ++y) {
                const CellPos c = Rotations()[r][x][y];
                rotMatrix[r][x][y] = {c.x, c.y};
            }
    tiles_.reserve(SIZE * SIZE + 1);
    gameState = GameStates::loaded;
    RefreshLabels();
    minigames::ShowBottomBanner();
}

void Game::Update() {
    // A full-screen ad over the scene takes the pointer and keys for itself.
    if (!engine::UI::inputBlocked) {
        if (Input::GetKeyDown(engine::KeyCode::Escape)) ButtonIsExitGame();
        // Presses are followed in every state, so a swipe that begins while tiles slide still
        // has its start; a move asked for while they slide waits for the board.
        const Movement requested = movement;
        if (gameState != GameStates::waitingForInput) movement = Movement::none;
        ReadInput();
        if (gameState != GameStates::waitingForInput) {
            if (movement != Movement::none && gameState != GameStates::over) queued_ = movement;
            movement = requested;
        }
    }

    switch (gameState) {
        case GameStates::loaded:
            ResumeOrStart();
            gameState = GameStates::waitingForInput;
            break;
        case GameStates::waitingForInput:
            if (movement == Movement::none) break;
            success = Move(movement);
            for (const engine::Ref<TileAnimator>& t : tiles_)
                if (TileAnimator* a = t.get()) a->animatePositionChange();
            gameState = GameStates::checkAnimation;
            break;
        case GameStates::checkAnimation: {
            bool finished = true;
            for (const engine::Ref<TileAnimator>& t : tiles_)
                if (TileAnimator* a = t.get()) finished = finished && a->isFinished();
            if (finished) gameState = GameStates::check;
            break;
        }
        case GameStates::check:
            if (success) {
                RebuildTiles();
                AddRandomTile();
                success = false;
            }
            movement = Movement::none;
            if (IsGameOver()) {
                engine::Log::Info("Game Over");
                queued_ = Movement::none;
                gameState = GameStates::over;
            } else {
                // A move asked for during the slide plays next.
                movement = queued_;
                queued_ = Movement::none;
                gameState = GameStates::waitingForInput;
            }
            SaveGame();  // every move: the board with its new tile, the score and the coins
            break;
        case GameStates::over:
            if (Game_Over && !Game_Over->activeSelf()) {
                minigames::HideBanner();
                ShowPanel(Game_Over.get());
            }
            if (score > best) {
                KeepBest();
                RefreshLabels();  // the panel's best shows the record just set
            }
            break;
    }
}

void Game::OnDestroy() {
    minigames::HideBanner();
    if (instance.get() == this) instance.reset();
}

void Game::Reflect(engine::TypeBuilder<Game>& t) {
    t.Field("score", &Game::score);
    t.Field("coin", &Game::coin);
    t.Field("best", &Game::best);
    t.Field("gameState", &Game::gameState);
    t.Field("movement", &Game::movement);
    t.Field("success", &Game::success);
    t.Field("lowestNewTileValue", &Game::lowestNewTileValue);
    t.Field("highestNewTileValue", &Game::highestNewTileValue);
    t.Get("grid", [](const Game& g) { return g.GridRowByRow(); });
    t.Get("gameOver", [](const Game& g) { return g.IsGameOver(); });
    t.Get("queuedMove", [](const Game& g) { return int(g.queued_); });
    t.Get("tileCount", [](const Game& g) {
        int n = 0;
        for (const auto& ref : g.tiles_) n += ref && !ref->gameObject()->destroyQueued();
        return n;
    });
    t.Op("RestartGame", &Game::RestartGame);
    t.Op("ExitGame", &Game::ExitGame);
    t.Op("ButtonYes", &Game::ButtonYes);
    t.Op("ButtonNo", &Game::ButtonNo);
    t.Op("ButtonIsExitGame", &Game::ButtonIsExitGame);
    t.Op("ExitLittleGame", &Game::ExitLittleGame);
    t.Op("AddRandomTile", &Game::AddRandomTile);
    t.Op("SetGrid", &Game::SetGrid);
}

}  // namespace tiles2048
