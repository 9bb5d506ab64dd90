// Game: the 2048 board's controller. The board model (`grid`) is authoritative; the tile objects
// only show it and are rebuilt from it after every move.
//
// A move slides every tile towards one edge; two equal tiles that meet merge into one of double
// value (once per tile and move). All four directions use one column slide towards row 0: the
// board is turned so the chosen edge is on top, slid, and turned back. A move that changed the
// board adds a tile (a 2, or a 4 about once in eleven) on a random empty cell. The game ends when
// the board is full and no two neighbours are equal; play goes on past 2048.
//
// Merges score the value of one of the two tiles and, from 16 up, coins (MergeReward). The coins
// go into the wallet on leaving and on restart; the best score is kept under "hiscore", written
// the moment it is beaten.
//
// The rules of the board live in board_rules.h; this component holds the state, calls them and
// keeps the tile objects and labels in step.
//
// An unfinished game is kept in the store under "Game2048Game" (see SavedGame in board_rules.h):
// the board, its score and the coins earned and not yet paid, written after every move, at start
// and whenever coins are paid. Entering the scene resumes it, so a game cut short by closing the
// app (or the process being killed) goes on where it stopped and its coins are still to be paid.
// A payout writes the record with no coins right after the wallet, so the same coins are not
// paid again; a finished game (over) is not resumed, only its unpaid coins carry over.
//
// States: loaded → waitingForInput → (a move) checkAnimation → check → waitingForInput or over.
// Input: arrow keys (released), a touch swipe, a mouse swipe; a swipe counts within 30° of an
// axis, with no minimum length. One move asked for while the tiles slide is kept and played as
// soon as the board waits for input again.
//
// Sections: fields · buttons and the exit convention · the board model · automation · hooks
#pragma once

#include <array>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/object/game_object.h"
#include "minigames/tiles2048/board_rules.h"

namespace engine {
class Label;
}

namespace tiles2048 {

class TileAnimator;

class Game : public engine::Component {
    WT_COMPONENT(Game)
public:
    enum class GameStates { loaded = 0, waitingForInput = 1, checkAnimation = 2, check = 3, over = 4 };
    using Movement = tiles2048::Movement;

    static constexpr int SIZE = kSize;
    static constexpr const char* kHiscoreKey = "hiscore";
    static constexpr const char* kSaveKey = "Game2048Game";  // the unfinished game (SavedGame)
    static constexpr const char* kTileTag = "Tile";
    static constexpr float kCellDepth = -0.1f;
    static constexpr float kTileDepth = -0.2f;

    static inline engine::Ref<Game> instance;  // the board of the current scene

    // ---- fields ---------------------------------------------------------------------------
    Grid grid{};  // [x][y]: x column from the left, y row from the top; 0 empty
    int score = 0;
    int best = 0;  // the stored "hiscore", read at start and raised the moment it is beaten
    int coin = 0;  // coins earned since the last payout
    int lowestNewTileValue = 2;
    int highestNewTileValue = 4;
    float horizontalSpacing = -1.9f;  // x of column 0
    float verticalSpacing = 2.0f;     // y of row 0
    float tileSize = 1.0f;
    float spacing = 0.3f;
    GameStates gameState = GameStates::loaded;
    Movement movement = Movement::none;
    bool success = false;  // the last move changed the board
    glm::vec2 firstPressPos{0.0f}, secondPressPos{0.0f}, currentSwipe{0.0f};
    // For r quarter turns: the board cell that rotated cell [r][x][y] stands for.
    std::array<std::array<std::array<glm::ivec2, SIZE>, SIZE>, 4> rotMatrix{};

    std::string cell;    // template of a background cell, set per scene
    std::string slider;  // template of a tile, set per scene
    engine::Ref<engine::Label> _text_Score, _text_coin, _text_Best;
    engine::Ref<engine::Label> _text_over_score, _text_over_coin, _text_over_bestscore;
    engine::Ref<engine::GameObject> Game_Over;    // the game-over panel
    engine::Ref<engine::GameObject> Game_IsExit;  // the exit-confirmation panel

    // ---- buttons and the exit convention ----------------------------------------------------
    // Pays the coins, clears the board and starts again from 0.
    void RestartGame();
    void ExitGame();   // the exit button: ExitLittleGame
    void ButtonYes();  // ends the game: the game-over panel follows
    void ButtonNo();
    // The back key: leaves from the game-over panel, else asks for confirmation.
    void ButtonIsExitGame();
    // Stores a beaten best, pays the coins (once) and returns to the selector.
    void ExitLittleGame();

    // ---- the board model ------------------------------------------------------------------
    // Performs a move on the grid (score, coins, a beaten best, the tiles' slide targets); true
    // when it changed the board. Adds no tile: the state step does that.
    bool Move(Movement direction);
    // Full board and no two equal neighbours.
    bool IsGameOver() const { return tiles2048::IsGameOver(grid); }
    // A 2 or 4 on a random empty cell, with its tile object; nothing when the board is full.
    void AddRandomTile();
    glm::vec3 CellPosition(int x, int y, float depth) const;
    static std::string CellName(int x, int y);

    // ---- automation ------------------------------------------------------------------------
    // The grid row by row (row 0 first, each from the left): 16 values.
    std::vector<int> GridRowByRow() const;
    // Sets the grid from 16 comma- or space-separated values row by row (0 or a power of two
    // from 2) and rebuilds the tiles; play waits for input. False (nothing changes) otherwise.
    bool SetGrid(const std::string& rowByRow);
    // Labels from the current values (start, merges, restart).
    void RefreshLabels();

    // ---- hooks ------------------------------------------------------------------------------
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    static void Reflect(engine::TypeBuilder<Game>& t);

private:
    void ReadInput();
    void ClassifySwipe();
    // Starts a board: the saved unfinished game when there is one, else two random tiles.
    void ResumeOrStart();
    // Writes the unfinished game (board, score, unpaid coins) to the store.
    void SaveGame() const;
    void KeepBest();
    TileAnimator* FindTile(glm::ivec2 cell) const;
    engine::GameObject* SpawnTile(int x, int y, int value, bool entry);
    void DestroyAllTiles();
    void RebuildTiles();
    void ShowPanel(engine::GameObject* panel);
    static bool Showing(const engine::Ref<engine::GameObject>& panel);
    void Pay();

    std::vector<engine::Ref<TileAnimator>> tiles_;  // the live tile objects (reused storage)
    Movement queued_ = Movement::none;              // asked for while the tiles slide
    bool leaving_ = false;
};

}  // namespace tiles2048
