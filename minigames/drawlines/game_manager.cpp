/*
 * Runs one board from set-up to the next scene. Awake takes mission and level from the run
 * counters, Start builds the pieces through NewLevel, and Update turns the pointer into press,
 * move and release calls. The rules live in the board object; each of those calls ends in Apply,
 * which plays sounds, redraws from the board's state and leads to LevelComplete. Cells and lines
 * on screen are matched to the board by index, so their lists must keep its order. isRunning gates
 * presses, moves and clearing, and falls when a level is solved or times out.
 */
#include "minigames/drawlines/game_manager.h"

#include <algorithm>
#include <charconv>

#include "core/state/game_data.h"
#include "core/text/text_lookup.h"
#include "engine/audio/audio_source.h"
#include "engine/flow/coroutine.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/object/scene.h"
#include "engine/object/static_reset.h"
#include "engine/store/prefs.h"
#include "engine/time/time.h"
#include "engine/ui/graphics.h"
#include "engine/ui/tweens.h"
#include "engine/ui/ui.h"
#include "engine/ui/widget.h"
#include "minigames/drawlines/data_manager.h"
#include "minigames/drawlines/drawlines_look.h"
#include "minigames/drawlines/missions.h"
#include "minigames/drawlines/ui_events.h"

namespace drawlines {

using core::GameDrawLineData;
using engine::GameObject;
using engine::Ref;

const Level* GameManager::currentLevel = nullptr;

// Statics outlive the component that filled them. currentLevel in particular points into a
// mission's level list and must not be kept once that list is gone.
void GameManager::ResetStatics() {
    numberOfRows = numberOfColumns = 0;
    currentLevel = nullptr;
    Timer2::ResetStatics();
}
WT_STATIC_RESET(GameManager::ResetStatics);

namespace {
void SetLabel(const Ref<engine::Label>& label, const std::string& text) {
    // Labels are optional: an unset reference is skipped, so callers need no checks of their own.
    if (engine::Label* l = label.get()) l->SetText(text);
}
}  // namespace

// ---- GridCell --------------------------------------------------------------------------------

const CellState* GridCell::state() const {
    const GameManager* b = board.get();
    // A cell owns no state, it only knows its index. Null stands for a missing board or an index
    // outside it, and the getters below turn that into neutral answers: not used, empty, -1 or an
    // empty list.
    if (!b || index < 0 || index >= int(b->board.cells().size())) return nullptr;
    return &b->board.cells()[size_t(index)];
}

void GridCell::Reflect(engine::TypeBuilder<GridCell>& t) {
    t.Field("index", &GridCell::index);
    t.Get("currentlyUsed", [](const GridCell& c) { return c.state() && c.state()->currentlyUsed; });
    t.Get("isEmpty", [](const GridCell& c) { return !c.state() || c.state()->isEmpty; });
    t.Get("tragetIndex", [](const GridCell& c) { return c.state() ? c.state()->tragetIndex : -1; });
    t.Get("gridLineIndex", [](const GridCell& c) { return c.state() ? c.state()->gridLineIndex : -1; });
    t.Get("elementPairIndex", [](const GridCell& c) { return c.state() ? c.state()->elementPairIndex : -1; });
    t.Get("adjacents",
          [](const GridCell& c) { return c.state() ? c.state()->adjacents : std::vector<int>{}; });
}

// ---- Line ------------------------------------------------------------------------------------

void Line::Redraw(const std::vector<int>& path) {
    GameManager* b = board.get();
    if (!b) return;
    // The path is drawn anew from the board's cells at each call, so the points never need to be
    // patched step by step.
    points.clear();
    for (int cell : path) points.push_back(b->CellCenter(cell));
    numberOfPoints = int(points.size());
    // A path of n cells needs n - 1 pieces: four cells give three. The test for fewer than two
    // keeps the unsigned subtraction from wrapping on an empty path.
    const size_t pieces = points.size() < 2 ? 0 : points.size() - 1;
    // Surplus pieces go when a line gets shorter; the remaining ones are reused and only moved,
    // resized and recoloured below.
    while (linePieces.size() > pieces) {
        if (GameObject* p = linePieces.back().get()) engine::Destroy(p);
        linePieces.pop_back();
    }
    for (size_t i = 0; i < pieces; ++i) {
        if (i >= linePieces.size()) {
            engine::Widget* w = engine::UI::CreateWidget(
                "LinePiece-[" + std::to_string(i) + "," + std::to_string(i + 1) + "]", gameObject());
            auto* image = w->gameObject()->AddComponent<engine::Image>();
            image->raycastTarget = false;
            linePieces.emplace_back(w->gameObject());
        }
        GameObject* piece = linePieces[i].get();
        if (!piece) continue;
        const glm::vec2 a = points[i], c = points[i + 1];
        const glm::vec2 mid = (a + c) * 0.5f;
        // The box covers both centres plus half a width at each end: centres 120 apart in a row
        // and a width of 30 give 150 by 30. Neighbouring pieces thus overlap at corners, and the
        // radius of half a width rounds the joint. This relies on steps along a row or column; a
        // diagonal step would become a filled block.
        const glm::vec2 size{std::abs(c.x - a.x) + lineWidth, std::abs(c.y - a.y) + lineWidth};
        engine::Widget* w = engine::Widget::Of(piece);
        w->SetAnchoredPosition(mid);
        w->SetSize(size);
        auto* image = piece->GetComponent<engine::Image>();
        image->color = lineColor;
        image->cornerRadius = lineWidth * 0.5f;
    }
}

void Line::Reflect(engine::TypeBuilder<Line>& t) {
    t.Field("index", &Line::index);
    t.Field("lineWidth", &Line::lineWidth);
    t.Field("numberOfPoints", &Line::numberOfPoints);
    t.Get("path", [](const Line& l) {
        const GameManager* b = l.board.get();
        // A line that has no counterpart on the board reports an empty path.
        return b && l.index < int(b->board.lines().size()) ? b->board.lines()[size_t(l.index)].path
                                                           : std::vector<int>{};
    });
    t.Get("completedLine", [](const Line& l) {
        const GameManager* b = l.board.get();
        return b && l.index < int(b->board.lines().size()) && b->board.lines()[size_t(l.index)].completedLine;
    });
}

// ---- Timer2 ----------------------------------------------------------------------------------

void Timer2::Awake() {
    if (!uiText) uiText = GetComponent<engine::Label>();
    StartCounting();
}

void Timer2::StartCounting() {
    // A call while the clock runs is ignored and does not reset it. To restart from zero, call
    // Stop first, as NewLevel and RefreshGrid do.
    if (isRunning) return;
    isRunning = true;
    timeInSeconds = 0;
    routine_ = StartCoroutine(Count());
}

void Timer2::Stop() {
    if (!isRunning) return;
    // timeInSeconds is left as it is, because LevelComplete rates the solve from it after stopping
    // the clock.
    isRunning = false;
    StopCoroutine(routine_);
}

engine::Coroutine Timer2::Count() {
    while (isRunning) {
        // Adds before it waits, so the display starts at 1 and counts seconds begun: a level
        // solved after 2.5 seconds is rated with 3.
        timeInSeconds += 1;
        if (engine::Label* l = uiText.get())
            l->SetText(core::TextLookup::Get("Time") + " : " + std::to_string(timeInSeconds));
        co_await engine::Wait(1.0f);
    }
}

void Timer2::Reflect(engine::TypeBuilder<Timer2>& t) {
    t.Field("isRunning", &Timer2::isRunning);
    t.Get("timeInSeconds", [](const Timer2&) { return Timer2::timeInSeconds; });
    t.Op("StartCounting", &Timer2::StartCounting);
    t.Op("Stop", &Timer2::Stop);
}

// ---- GameManager: set-up -------------------------------------------------------------------

void GameManager::Awake() {
    // The mission the run counters name, and its level count for the run.
    GameObject* values = obj_value.get();
    // The counter is zero-based and the object names start at 1, so 0 selects "Mission-1". If no
    // such object is found, wantedMission and the level count keep their earlier values.
    GameObject* missionObj =
        values ? values->FindChild("Mission-" + std::to_string(GameDrawLineData::Current_Big_Level + 1))
               : nullptr;
    if (Mission* m = missionObj ? missionObj->GetComponent<Mission>() : nullptr) {
        Mission::wantedMission = m;
        missionId = m->ID;
        if (LevelsManager* lm = m->levelsManagerComponent.get())
            GameDrawLineData::Current_Big_Level_Count = int(lm->levels.size());
    }
    // A private copy of the level on this board. LevelComplete moves the shared counter on to the
    // next level while this one still names the level just solved.
    wantlevel_id = GameDrawLineData::Wantlevel_id;
    if (!timer) {
        if (GameObject* t = GameObject::Find("Time")) timer = t->GetComponent<Timer2>();
    }
    // Source(1) is the effects source. Without an AudioSources instance the reference stays empty
    // and PlaySound does nothing.
    if (!effectsAudioSource && AudioSources::audioSourcesInstance)
        effectsAudioSource = AudioSources::audioSourcesInstance->Source(1);
}

void GameManager::OnEnable() { ShowLabels(); }

void GameManager::Start() {
    // A refused level leaves the component alive but idle: with isRunning false, presses and moves
    // are ignored.
    if (!NewLevel()) {
        engine::Log::Info(
            "Make sure you have selected a level, and there are no empty references in GameManager "
            "component");
        isRunning = false;
    }
}

void GameManager::OnDisable() {
    if (Timer2* t = timer.get()) t->Stop();
}

void GameManager::ShowLabels() {
    // Cups and coins of the run come from the shared counters, while the best cup count is read
    // from the saved preferences and counts as 0 if it was never stored.
    const int best = engine::SavedPrefs::GetInt(kBestCupKey, 0);
    SetLabel(cup1, std::to_string(GameDrawLineData::Current_Cup));
    SetLabel(cup1_over, std::to_string(GameDrawLineData::Current_Cup));
    SetLabel(cup2_best, std::to_string(best));
    SetLabel(cup2_over, std::to_string(best));
    SetLabel(coin, std::to_string(GameDrawLineData::Current_Coin));
    SetLabel(coin_over, std::to_string(GameDrawLineData::Current_Coin));
    // "Level N" in the player's language.
    SetLabel(currentlevel,
             core::TextLookup::Get("DrawLinesLevel") + " " + std::to_string(GameDrawLineData::Wantlevel_id));
}

// Sets up the wanted level and returns false when something it needs is missing. The checks all
// come before BuildGrid, so a refusal destroys and creates nothing.
bool GameManager::NewLevel() {
    Mission* m = Mission::wantedMission.get();
    LevelsManager* lm = m ? m->levelsManagerComponent.get() : nullptr;
    if (!m || !lm || !grid || !gridContentsTransform || !gridLinesTransfrom || !gridDotsTransform)
        return false;
    numberOfRows = m->rowsNumber;
    numberOfColumns = m->colsNumber;
    if (numberOfRows <= 0 || numberOfColumns <= 0) return false;
    // Level ids start at 1: id 1 is levels[0], and an id equal to the size is the last valid one.
    if (wantlevel_id < 1 || wantlevel_id > int(lm->levels.size())) return false;
    currentLevel = &lm->levels[size_t(wantlevel_id - 1)];
    // SetupPairs and RedrawCells index color_cell by pair without a further check, so this test
    // has to hold for the whole level.
    if (color_cell.size() < currentLevel->dotsPairs.size()) return false;
    BuildGrid();
    SetupPairs();
    if (Timer2* t = timer.get()) {
        // The clock may already be running from its own Awake, and StartCounting would then be
        // ignored.
        t->Stop();
        t->StartCounting();
    }
    countdown = Countdown{};
    isRunning = true;
    return true;
}

float GameManager::CellSize() const {
    const engine::Widget* g = grid.get();
    // The smaller side wins, so that dots stay round and inside their cells on uneven grids: 600
    // by 600 with five columns and six rows gives min(120, 100) = 100.
    return g && numberOfColumns > 0
               ? std::min(g->sizeDelta.x / float(numberOfColumns), g->sizeDelta.y / float(numberOfRows))
               : 0.0f;
}

glm::vec2 GameManager::CellCenter(int cell) const {
    const engine::Widget* g = grid.get();
    if (!g || numberOfColumns <= 0) return {0, 0};
    const float w = g->sizeDelta.x / float(numberOfColumns), h = g->sizeDelta.y / float(numberOfRows);
    // Cells are numbered row by row from the top left, and positions are relative to the grid's
    // centre with y upwards. On a 600 grid of five by five, cell 7 is row 1, column 2, so x = -300
    // + 120 * 2.5 = 0 and y = 300 - 120 * 1.5 = 120.
    const int r = cell / numberOfColumns, c = cell % numberOfColumns;
    return {-g->sizeDelta.x * 0.5f + w * (float(c) + 0.5f), g->sizeDelta.y * 0.5f - h * (float(r) + 0.5f)};
}

int GameManager::CellAtScreen(glm::vec2 screen) const {
    const engine::Widget* g = grid.get();
    // Before layout the local rect cannot be used. -1 means no cell, and callers must test for it.
    if (!g || !g->laidOut() || numberOfColumns <= 0 || numberOfRows <= 0) return -1;
    const glm::vec2 local = g->ScreenToLocal(screen);
    const engine::Rect r = g->localRect();
    const float fx = (local.x - r.x) / r.width, fy = (local.y - r.y) / r.height;  // 0..1, y up
    if (fx < 0.0f || fx >= 1.0f || fy < 0.0f || fy >= 1.0f) return -1;
    const int col = int(fx * float(numberOfColumns));
    // Rows count downwards while fy grows upwards, hence the flip. On five by five, fx 0.5 and fy
    // 0.9 give column 2 and row 0, which is cell 2.
    const int row = int((1.0f - fy) * float(numberOfRows));
    // At the very bottom fy is 0 and the row comes out as numberOfRows, one too many; the clamp
    // pulls it back to the last row.
    return std::clamp(row, 0, numberOfRows - 1) * numberOfColumns + std::clamp(col, 0, numberOfColumns - 1);
}

void GameManager::BuildGrid() {
    // Takes the pieces of the previous level away first, so that NewLevel can be called on a board
    // already in use. Entries whose object is gone are passed over.
    for (auto& c : gridCells)
        if (GameObject* o = c ? c->gameObject() : nullptr) engine::Destroy(o);
    for (auto& l : gridLines)
        if (GameObject* o = l ? l->gameObject() : nullptr) engine::Destroy(o);
    for (auto& d : dots)
        if (GameObject* o = d.get()) engine::Destroy(o);
    gridCells.clear();
    gridLines.clear();
    dots.clear();
    // The board is set up before the cells, because each GridCell answers its queries from it.
    board.Setup(*currentLevel, numberOfRows, numberOfColumns);
    const engine::Widget* g = grid.get();
    const float w = g->sizeDelta.x / float(numberOfColumns), h = g->sizeDelta.y / float(numberOfRows);
    for (int r = 0; r < numberOfRows; ++r)
        for (int c = 0; c < numberOfColumns; ++c) {
            // Filled in the board's own numbering, so gridCells[i] shows board.cells()[i];
            // RedrawCells counts on that. The index starts at 0 and the object name at 1.
            const int index = r * numberOfColumns + c;
            GameObject* cell =
                look::AddBoardCell(gridContentsTransform->gameObject(),
                                   "GridCell-" + std::to_string(index + 1), CellCenter(index), {w, h});
            cell->tag = "GridCell";
            auto* gc = cell->AddComponent<GridCell>();
            gc->index = index;
            gc->board = this;
            gridCells.emplace_back(gc);
        }
}

void GameManager::SetupPairs() {
    const float cell = CellSize();
    const float s = cell * cellContentScaleFactor;
    for (size_t i = 0; i < currentLevel->dotsPairs.size(); ++i) {
        const Level::DotsPair& pair = currentLevel->dotsPairs[i];
        const glm::vec4 k = color_cell[i];
        // The inverse of the pair's colour is the preferred number colour; ReadableOn replaces it
        // where the contrast is too small.
        const glm::vec4 numberColour{1.0f - k.r, 1.0f - k.g, 1.0f - k.b, 1.0f};
        const std::string n = std::to_string(i + 1);
        // Both ends are appended one after the other, so pair i owns dots[2 * i] and dots[2 * i +
        // 1]. RedrawCells finds them by this rule.
        for (int end = 0; end < 2; ++end) {
            const int index = end == 0 ? pair.firstDot.index : pair.secondDot.index;
            GameObject* dot =
                look::AddDot(gridDotsTransform->gameObject(),
                             "Pair" + n + (end == 0 ? "-FirstElement" : "-SecondElement"), CellCenter(index),
                             s, k, currentLevel->showPairsNumber ? n : "", look::ReadableOn(k, numberColour));
            dot->tag = "GridCellContent";
            dots.emplace_back(dot);
            if (GridCell* gc = gridCells[size_t(index)].get()) gc->topBackgroundColor = k;
        }
        engine::Widget* lw = engine::UI::CreateStretched(
            "Line " + std::to_string(pair.firstDot.index) + "-" + std::to_string(pair.secondDot.index),
            gridLinesTransfrom->gameObject());
        lw->gameObject()->tag = "GridLine";
        auto* line = lw->gameObject()->AddComponent<Line>();
        line->board = this;
        // The position in gridLines, the pair number and the index into board.lines() have to be
        // the same number.
        line->index = int(i);
        line->SetWidth(s * gridLineWidthFactor);
        line->SetColor(k);
        gridLines.emplace_back(line);
    }
    if (GameObject* marker = draggingElement.get()) {
        // Sized from the level's cells, since the number of rows and columns changes from mission
        // to mission.
        engine::Widget::Of(marker)->SetSize(
            {cell * draggingElementScaleFactor, cell * draggingElementScaleFactor});
        marker->SetActive(false);
    }
}

// ---- GameManager: play ---------------------------------------------------------------------

void GameManager::Update() {
    // A solved, timed-out or refused board takes no pointer input and runs no countdown.
    if (!isRunning || board.cells().empty()) return;
    // The countdown is a separate clock from Timer2 and advances only while is_rune is set.
    if (is_rune) {
        if (countdown.Step(engine::Time::deltaTime)) TimeOut();
        if (engine::ProgressBar* p = progress.get()) p->value = countdown.progress();
        // TimeOut has just cleared isRunning, so the rest of the frame must not start or continue
        // a drag.
        if (!isRunning) return;
    }
    if (engine::UI::inputBlocked) return;
    const glm::vec2 pointer = engine::Input::mousePosition();
    // Only presses that land on the board itself: panels, veils and buttons keep theirs.
    auto onBoard = [&] {
        engine::Widget* top = engine::UI::RaycastTop(pointer);
        // No widget under the pointer counts as the board too; CellAtScreen then turns away points
        // outside the grid.
        return !top || (grid && top->transform().IsChildOf(&grid->transform()));
    };
    const bool down = engine::Input::GetMouseButtonDown(0);
    if (down && onBoard()) {
        const int cell = CellAtScreen(pointer);
        if (cell >= 0) {
            // Set before PressCell, because Apply may clear it again within that call when the
            // line is already joined.
            drawDraggingElement = true;  // the marker follows the finger
            PressCell(cell);
        }
        // The drag is sampled from here, so that the first stretch does not start at the pointer
        // position of an earlier stroke.
        lastPointer_ = pointer;
    }
    // The flag tells a pointer drag from one started by a direct PressCell, as in DrawPath. The
    // latter leaves it unset, so the pointer does not pull that line along.
    if (board.clickMoving() && drawDraggingElement) {
        // The finger's way since the last frame, sampled a quarter cell apart, so that a quick
        // stroke still passes through every cell it crosses, one neighbour at a time.
        const float cellPixels = std::max(4.0f, CellSize() * (grid ? grid->screenScale() : 1.0f));
        const glm::vec2 d = pointer - lastPointer_;
        // With cells of 100 pixels a move of 250 gives 1 + 250 / 25 = 11 samples. The cap of 64
        // bounds the work in one frame; strokes beyond about 16 cells are sampled more coarsely.
        // The lower limit of 4 pixels on the cell size keeps the divisor above zero.
        const int samples =
            std::min(64, 1 + int(std::max(std::abs(d.x), std::abs(d.y)) / (cellPixels * 0.25f)));
        // clickMoving is tested again at each sample, since a move can end the drag, and the rest
        // of the stroke must then be dropped.
        for (int i = 1; i <= samples && board.clickMoving(); ++i) {
            const int cell = CellAtScreen(lastPointer_ + d * (float(i) / float(samples)));
            if (cell >= 0) MoveToCell(cell);
        }
        lastPointer_ = pointer;
    }
    // A release (also in the frame of the press, or one missed while the pointer was away).
    if (board.clickMoving() && drawDraggingElement &&
        (engine::Input::GetMouseButtonUp(0) || !engine::Input::GetMouseButton(0)))
        ReleaseDrag();
    else if (!down && engine::Input::GetMouseButtonUp(0))
        ReleaseDrag();
    // Runs after the input handling, so the marker reflects a press or release from this same
    // frame.
    if (GameObject* marker = draggingElement.get()) {
        const bool show = drawDraggingElement && board.clickMoving();
        if (marker->activeSelf() != show) marker->SetActive(show);
        if (show && grid) {
            const glm::vec2 local = grid->ScreenToLocal(pointer);
            const engine::Rect r = grid->localRect();
            // The local point is turned into an offset from the grid's centre, where the marker is
            // anchored: 450 from the left edge of a 600 grid becomes 150.
            engine::Widget::Of(marker)->SetAnchoredPosition(
                {local.x - r.x - r.width * 0.5f, local.y - r.y - r.height * 0.5f});
        }
    }
}

void GameManager::PressCell(int cell) {
    if (!isRunning) return;
    const Outcome out = board.Press(cell);
    if (out.started) {
        if (GameObject* marker = draggingElement.get()) {
            if (auto* image = marker->GetComponent<engine::Image>()) {
                // Read after Press, when the cell already belongs to the line that was started.
                // Its pair number selects the colour, with white as the fallback for an index
                // outside the list.
                const int pair = board.cells()[size_t(cell)].gridLineIndex;
                glm::vec4 k =
                    pair >= 0 && pair < int(color_cell.size()) ? color_cell[size_t(pair)] : glm::vec4(1.0f);
                k.a = gridCellTopBackgroundAlpha;
                image->color = k;
            }
        }
    }
    Apply(out);
}

void GameManager::MoveToCell(int cell) {
    if (!isRunning) return;
    // Whether the step is allowed is the board's decision; a refused move simply comes back as an
    // outcome with nothing in it to apply.
    const Outcome out = board.Move(cell);
    Apply(out);
}

void GameManager::ReleaseDrag() {
    // There is no isRunning test here, because TimeOut clears that flag first and still has to end
    // a drag in progress.
    drawDraggingElement = false;
    if (GameObject* marker = draggingElement.get()) marker->SetActive(false);
    Apply(board.Release());
}

// Plays a whole stroke from text, with zero-based cell numbers parted by commas or spaces: "0,
// 1,2" presses 0, moves to 1 and 2 and then releases. It takes the same calls as the pointer, so
// the same rules and sounds apply.
void GameManager::DrawPath(std::string cells) {
    std::vector<int> path;
    const char* p = cells.data();
    const char* end = p + cells.size();
    while (p < end) {
        int v = 0;
        const auto r = std::from_chars(p, end, v);
        // Parsing ends at the first thing that is not a number, and the cells before it are still
        // played: "3,4,x,9" draws 3 and 4.
        if (r.ec != std::errc()) break;
        path.push_back(v);
        p = r.ptr;
        while (p < end && (*p == ',' || *p == ' ')) ++p;
    }
    if (path.empty()) return;
    PressCell(path.front());
    for (size_t i = 1; i < path.size(); ++i) MoveToCell(path[i]);
    ReleaseDrag();
}

// Single place where a board outcome becomes sound, counters and picture.
void GameManager::Apply(const Outcome& out) {
    if (out.stepped) {
        ++steps;
        PlaySound(waterBubbleSFX);
    }
    if (out.connected) {
        ++connects;
        PlaySound(connectedSFX);
        // A joined line ends the pointer's drag although the button may still be down, so the
        // marker disappears and later movement is ignored until the next press.
        drawDraggingElement = false;
    }
    if (out.changed()) RedrawCells();  // a finger resting on a cell changes nothing
    // Comes last, so the joined line and its rings are already drawn when the board freezes for
    // the solved dialog.
    if (out.levelComplete) LevelComplete();
}

void GameManager::RedrawCells() {
    // Backgrounds: a connected line tints its cells.
    for (size_t i = 0; i < gridCells.size(); ++i) {
        GridCell* gc = gridCells[i].get();
        if (!gc) continue;
        const CellState& s = board.cells()[i];
        bool tinted = false;
        glm::vec4 k{1.0f};
        // The index is checked because a used cell has to belong to an existing line before its
        // colour can be looked up.
        if (s.currentlyUsed && s.gridLineIndex >= 0 && s.gridLineIndex < int(board.lines().size())) {
            k = color_cell[size_t(s.gridLineIndex)];
            tinted = true;
            // An open line tints its cells as well, at alpha 0.18; joining the pair switches them
            // to gridCellTopBackgroundAlpha.
            if (!board.lines()[size_t(s.gridLineIndex)].completedLine)
                k.a = 0.18f;
            else
                k.a = gridCellTopBackgroundAlpha;
        }
        // Alpha 0 marks an untinted cell, which also removes the colour SetupPairs gave to the dot
        // cells.
        gc->topBackgroundColor = tinted ? k : glm::vec4(0.0f);
        if (GameObject* bg = gc->gameObject()->FindChild("background")) {
            if (bg->activeSelf() != tinted) bg->SetActive(tinted);
            if (tinted)
                if (auto* image = bg->GetComponent<engine::Image>()) image->color = k;
        }
    }
    for (size_t i = 0; i < gridLines.size(); ++i) {
        Line* line = gridLines[i].get();
        if (!line) continue;
        const LineState& ls = board.lines()[i];
        line->Redraw(ls.path);
        // Pair i has its dots at 2 * i and 2 * i + 1, so both rings follow the same completedLine
        // flag and vanish again when the line is broken.
        for (int end = 0; end < 2; ++end)
            if (GameObject* dot =
                    i * 2 + size_t(end) < dots.size() ? dots[i * 2 + size_t(end)].get() : nullptr)
                look::SetDotConnected(dot, ls.completedLine);
    }
}

void GameManager::LevelComplete() {
    // The clock stops first, so that the rating below reads a settled time.
    if (Timer2* t = timer.get()) t->Stop();
    isRunning = false;
    solved = true;
    // Stars depend on the seconds taken, the number of movements and the number of cells, here
    // rows times columns.
    lastStars = StarsRating::GetLevelStarsRating(Timer2::timeInSeconds, board.movements(),
                                                 numberOfRows * numberOfColumns);
    // The finished level keeps its stars and opens the next one in the data file.
    if (DataManager::instance) DataManager::instance->RecordSolve(missionId, wantlevel_id, lastStars);

    // The counters are copied into a plain struct for AdvanceAfterSolve to work on, then written
    // back field by field. A new run counter has to be added in both places.
    RunCounters run{GameDrawLineData::Current_Big_Level, GameDrawLineData::Current_Big_Level_Count,
                    GameDrawLineData::Wantlevel_id, GameDrawLineData::Current_Cup,
                    GameDrawLineData::Current_Coin};
    const int stored = engine::SavedPrefs::GetInt(kBestCupKey, 0);
    const int best = AdvanceAfterSolve(run, stored);
    // Written only when the record rises, so an ordinary solve leaves the preference untouched.
    if (best > stored) engine::SavedPrefs::SetInt(kBestCupKey, best);
    GameDrawLineData::Current_Big_Level = run.Current_Big_Level;
    GameDrawLineData::Current_Big_Level_Count = run.Current_Big_Level_Count;
    // From here on the shared counter may name another level than the board shows, which is why
    // RecordSolve was given wantlevel_id.
    GameDrawLineData::Wantlevel_id = run.Wantlevel_id;
    GameDrawLineData::Current_Cup = run.Current_Cup;
    GameDrawLineData::Current_Coin = run.Current_Coin;
    // Only the numbers are refreshed. ShowLabels would also rewrite the level label from the
    // advanced counter while the solved board is still in view.
    SetLabel(cup1, std::to_string(run.Current_Cup));
    SetLabel(cup2_best, std::to_string(std::max(best, stored)));
    SetLabel(coin, std::to_string(run.Current_Coin));
    if (GameObject* dialog = awesome.get())
        if (auto* a = dialog->GetComponent<AwesomeDialog>()) a->ShowStars(lastStars);
    StartCoroutine(SolvedThenNext());
}

engine::Coroutine GameManager::SolvedThenNext() {
    co_await engine::Wait(solvedPause);
    BlackArea::Show();
    // Gives the black sheet time to come up before the scene is replaced.
    co_await engine::Wait(0.35f);
    // Without UIEvents the active scene is loaded again; its Awake reads the advanced counters and
    // so brings up the next level.
    if (UIEvents::instance)
        UIEvents::instance->LoadNextScene();
    else
        engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name());
}

void GameManager::TimeOut() {
    // Cleared so that the countdown cannot run out a second time.
    is_rune = false;
    if (Timer2* t = timer.get()) t->Stop();
    isRunning = false;
    // A finger may still be dragging at this moment; ending the stroke takes the marker away from
    // beneath the panel.
    ReleaseDrag();
    if (GameObject* over = over_obj.get()) {
        over->SetActive(true);
        if (auto* open = over->GetComponentInChildren<engine::TweenScale>()) {
            // Rewound before playing, so the panel opens from the start of its animation even if
            // the tween has run before.
            open->ResetToBeginning();
            open->PlayForward();
        }
    }
    // Fills the panel's cup, coin and best labels with the current counters.
    ShowLabels();
}

bool GameManager::ShowingTimeOut() const { return over_obj && over_obj->activeSelf(); }

void GameManager::RefreshGrid() {
    if (!isRunning) return;  // a solved or timed-out board stays as it is
    if (Timer2* t = timer.get()) t->Stop();
    // Only the lines and the seconds clock start over. The countdown and the steps and connects
    // counters carry on.
    board.EraseAll();
    RedrawCells();
    if (Timer2* t = timer.get()) t->StartCounting();
}

void GameManager::PlaySound(const engine::AudioClipPtr& clip) {
    engine::AudioSource* source = effectsAudioSource.get();
    // A missing clip or source just means silence, so play never depends on audio.
    if (!clip || !source) return;
    source->PlayOneShot(clip, 1.0f);
}

void GameManager::Reflect(engine::TypeBuilder<GameManager>& t) {
    // Scripts and button bindings use these names as strings; the HUD's clear button calls
    // "RefreshGrid".
    t.Op("RefreshGrid", &GameManager::RefreshGrid);
    t.Op("PressCell", &GameManager::PressCell);
    t.Op("MoveToCell", &GameManager::MoveToCell);
    t.Op("ReleaseDrag", &GameManager::ReleaseDrag);
    t.Op("DrawPath", &GameManager::DrawPath);
    t.Field("is_rune", &GameManager::is_rune);
    t.Field("isRunning", &GameManager::isRunning);
    t.Field("solved", &GameManager::solved);
    t.Field("wantlevel_id", &GameManager::wantlevel_id);
    t.Field("missionId", &GameManager::missionId);
    t.Field("connects", &GameManager::connects);
    t.Field("steps", &GameManager::steps);
    t.Get("mission", [](const GameManager& g) { return g.missionId; });
    t.Get("level", [](const GameManager& g) { return g.wantlevel_id; });
    t.Get("numberOfRows", [](const GameManager&) { return GameManager::numberOfRows; });
    t.Get("numberOfColumns", [](const GameManager&) { return GameManager::numberOfColumns; });
    t.Get("current_time", [](const GameManager& g) { return g.countdown.current_time; });
    t.Get("time_add", [](const GameManager& g) { return g.countdown.time_add; });
    t.Get("time_count", [](const GameManager& g) { return g.countdown.time_count; });
    t.Get("stars", [](const GameManager& g) { return int(g.lastStars); });
    t.Get("movements", [](const GameManager& g) { return g.board.movements(); });
    t.Get("clickMoving", [](const GameManager& g) { return g.board.clickMoving(); });
    t.Get("cellsFilled", [](const GameManager& g) { return g.board.CellsFilled(); });
    t.Get("timeOutShowing", [](const GameManager& g) { return g.ShowingTimeOut(); });
    t.Get("dots", [](const GameManager&) {
        std::vector<int> out;
        if (!GameManager::currentLevel) return out;
        for (const auto& p : GameManager::currentLevel->dotsPairs) {
            // Two entries per pair, first dot then second, so pair i starts at position 2 * i.
            out.push_back(p.firstDot.index);
            out.push_back(p.secondDot.index);
        }
        return out;
    });
    t.Get("lines", [](const GameManager& g) {
        std::vector<std::string> out;
        for (const LineState& l : g.board.lines()) {
            // One text per line, the state followed by its cells: "done:0,1,2" for a joined line,
            // or just "open:" for one not drawn yet.
            std::string s = l.completedLine ? "done:" : "open:";
            for (size_t i = 0; i < l.path.size(); ++i) s += (i ? "," : "") + std::to_string(l.path[i]);
            out.push_back(s);
        }
        return out;
    });
    t.Get("solution", [](const GameManager&) {
        std::vector<std::string> out;
        if (!GameManager::currentLevel) return out;
        // The solver runs afresh at each read, so this getter costs far more than the others and
        // is not meant for every frame.
        const SolveResult r = SolveFilling(
            PuzzleOf(*GameManager::currentLevel, GameManager::numberOfRows, GameManager::numberOfColumns), 1);
        for (const auto& path : r.path) {
            std::string s;
            // The cells are joined with commas, the form DrawPath reads, so a script can pass an
            // entry straight back.
            for (size_t i = 0; i < path.size(); ++i) s += (i ? "," : "") + std::to_string(path[i]);
            out.push_back(s);
        }
        return out;
    });
}

}  // namespace drawlines
