// The draw-lines board (scene "GameDrawLine"): GameManager builds the grid of the level the run
// counters name, places the dots, and lets the player drag lines from a dot through neighbouring
// cells to the other dot of its pair (the rules are in board_rules.h). 20 seconds per level; a
// solved level stores its stars and unlocks the next in the data file, counts a cup and the
// mission's coins, and reloads the board for the next level behind the fade.
//
//   Sections: GridCell · Line · Timer2 · GameManager
//
// The board is drawn in the interface layer: "Grid" (a square widget) holds "Contents" (the
// cells "GridCell-<index + 1>", each with a child "background"), "GridLines" (one "Line a-b" per
// pair, made of "LinePiece-[i,j]" bars) and "Dots" ("Pair<n>-FirstElement" / "-SecondElement",
// each with a child "Number"). A press is mapped to the cell under it through the grid's
// rectangle; presses on other interface objects (panels, buttons) never reach the board.
#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/flow/coroutine.h"
#include "engine/object/game_object.h"
#include "minigames/drawlines/board_rules.h"

namespace engine {
class AudioSource;
class Image;
class Label;
class ProgressBar;
class Widget;
}  // namespace engine

namespace drawlines {

class GameManager;

// ---- GridCell --------------------------------------------------------------------------------

// The view of one cell; its state lives in the board (read through the fields below).
class GridCell : public engine::Component {
    WT_COMPONENT(GridCell)
public:
    int index = 0;
    glm::vec4 topBackgroundColor{0.0f};
    engine::Ref<GameManager> board;
    const CellState* state() const;
    static void Reflect(engine::TypeBuilder<GridCell>& t);
};

// ---- Line ------------------------------------------------------------------------------------

class Line : public engine::Component {
    WT_COMPONENT(Line)
public:
    float lineWidth = 0.0f;
    glm::vec4 lineColor{1.0f};
    std::vector<glm::vec2> points;  // the centre of every cell of the path (grid pixels)
    std::vector<engine::Ref<engine::GameObject>> linePieces;
    int numberOfPoints = 0;
    int index = 0;
    engine::Ref<GameManager> board;

    void SetWidth(float w) { lineWidth = w; }
    void SetColor(glm::vec4 k) { lineColor = k; }
    // Rebuilds the pieces for `path` (one bar per two consecutive cells, lengthened by half the
    // width at both ends so that corners close).
    void Redraw(const std::vector<int>& path);
    static void Reflect(engine::TypeBuilder<Line>& t);
};

// ---- Timer2 ----------------------------------------------------------------------------------

// The elapsed-time label "Time : N", counting whole seconds from 1.
class Timer2 : public engine::Component {
    WT_COMPONENT(Timer2)
public:
    engine::Ref<engine::Label> uiText;
    static inline int timeInSeconds = 0;
    bool isRunning = false;

    void Awake() override;
    void StartCounting();
    void Stop();
    static void Reflect(engine::TypeBuilder<Timer2>& t);
    static void ResetStatics() { timeInSeconds = 0; }

private:
    engine::Coroutine Count();
    engine::CoroutineId routine_{};
};

// ---- GameManager -----------------------------------------------------------------------------

class GameManager : public engine::Component {
    WT_COMPONENT(GameManager)
public:
    static constexpr const char* kBestCupKey = "GameDrawLineCup";
    enum class ClickType { Began = 0, Moved = 1, Ended = 2 };

    // Set per scene.
    float gridCellTopBackgroundAlpha = 0.5f;
    float gridLineWidthFactor = 0.5f;
    float cellContentScaleFactor = 0.7f;
    float draggingElementAlpha = 0.47f;
    float draggingElementScaleFactor = 1.0f;
    engine::Ref<engine::Widget> grid, gridContentsTransform, gridLinesTransfrom, gridDotsTransform;
    engine::Ref<engine::GameObject> draggingElement;
    engine::Ref<engine::GameObject> obj_value;  // parent of the "Mission-<ID>" objects
    engine::Ref<Timer2> timer;
    engine::Ref<engine::AudioSource> effectsAudioSource;
    engine::AudioClipPtr waterBubbleSFX, levelLockedSFX, connectedSFX;
    engine::Ref<engine::Label> cup1, coin, cup2_best, currentlevel;
    engine::Ref<engine::Label> cup1_over, coin_over, cup2_over;
    engine::Ref<engine::GameObject> over_obj;  // the time-out panel
    engine::Ref<engine::GameObject> awesome;   // the solved-level dialog
    engine::Ref<engine::ProgressBar> progress;
    std::vector<glm::vec4> color_cell;  // colour of pair i
    float solvedPause = 1.2f;           // seconds the solved board shows before the fade

    // The level.
    static inline int numberOfRows = 0, numberOfColumns = 0;
    static const Level* currentLevel;
    int wantlevel_id = 1;
    int missionId = 0;
    Board board;
    std::vector<engine::Ref<GridCell>> gridCells;
    std::vector<engine::Ref<Line>> gridLines;
    std::vector<engine::Ref<engine::GameObject>> dots;  // two per pair
    Countdown countdown;
    bool is_rune = true;
    bool isRunning = false;
    bool drawDraggingElement = false;
    bool solved = false;
    StarsNumber lastStars = StarsNumber::ZERO;
    int connects = 0, steps = 0;  // sounds played, for inspection

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void RefreshGrid();
    // Input by cell (the automation surface and the tests): what a press, a drag step and a
    // release on these cells do.
    void PressCell(int cell);
    void MoveToCell(int cell);
    void ReleaseDrag();
    // Press, drag through and release: "3,4,9,14".
    void DrawPath(std::string cells);
    // The cell under a screen point, or -1.
    int CellAtScreen(glm::vec2 screen) const;
    glm::vec2 CellCenter(int cell) const;  // grid pixels from the grid's centre
    float CellSize() const;
    bool ShowingTimeOut() const;

    static void Reflect(engine::TypeBuilder<GameManager>& t);
    static void ResetStatics();

private:
    bool NewLevel();
    void BuildGrid();
    void SetupPairs();
    void Apply(const Outcome& out);
    void RedrawCells();
    void LevelComplete();
    void TimeOut();
    void PlaySound(const engine::AudioClipPtr& clip);
    void ShowLabels();
    engine::Coroutine SolvedThenNext();
    glm::vec2 lastPointer_{0.0f};
};

}  // namespace drawlines
