// The draw-lines scene's assembly: objects, names, layout, colours and the values set on the
// components (see drawlines_scene.h for the names).
#include "minigames/drawlines/drawlines_scene.h"

#include <cstdio>
#include <functional>
#include <string>

#include "core/audio/audio_manager.h"
#include "core/audio/game_sounds.h"
#include "core/look/look.h"
#include "core/state/game_data.h"
#include "core/text/text_lookup.h"
#include "engine/audio/audio_source.h"
#include "engine/flow/static_ops.h"
#include "engine/object/game_object.h"
#include "engine/object/scene.h"
#include "engine/render/color.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "engine/ui/layout.h"
#include "engine/ui/tweens.h"
#include "engine/ui/ui.h"
#include "engine/ui/widget.h"
#include "minigames/drawlines/data_manager.h"
#include "minigames/drawlines/drawlines_look.h"
#include "minigames/drawlines/drawlines_sounds.h"
#include "minigames/drawlines/game_manager.h"
#include "minigames/drawlines/missions.h"
#include "minigames/drawlines/ui_events.h"

namespace drawlines {

using engine::GameObject;
using engine::Rgb;
namespace kit = core::look;

namespace {

// Side of the square grid in canvas units. The card behind it is 28 larger, 628 in all, which
// equals the height of the HUD panel; both sit at y -16, so their top and bottom edges line up.
constexpr float kGridSide = 600.0f;
constexpr glm::vec2 kBoardPos{-200.0f, -16.0f};
// Shared by the HUD panel and the solved-level dialog laid over it, so moving one moves both.
constexpr float kHudX = 430.0f;

// A small cup: a gold bowl on a stem and foot.
GameObject* AddCup(GameObject* parent, std::string name, glm::vec2 anchor, glm::vec2 pos, float size) {
    // Each offset and side below is a fraction of size, so the cup scales as a whole. At 44 the
    // bowl is 27.28 wide and 22 high, centred 6.16 above the middle.
    engine::Widget* w = engine::UI::CreateWidget(std::move(name), parent, anchor, pos, {size, size});
    GameObject* cup = w->gameObject();
    kit::AddRect(cup, "Bowl", {0.5f, 0.5f}, {0, size * 0.14f}, {size * 0.62f, size * 0.5f}, kit::Coin(),
                 size * 0.22f);
    kit::AddRect(cup, "Rim", {0.5f, 0.5f}, {0, size * 0.36f}, {size * 0.7f, size * 0.1f}, kit::CoinRim(),
                 size * 0.05f);
    kit::AddRect(cup, "Stem", {0.5f, 0.5f}, {0, -size * 0.18f}, {size * 0.12f, size * 0.2f}, kit::CoinRim());
    kit::AddRect(cup, "Foot", {0.5f, 0.5f}, {0, -size * 0.32f}, {size * 0.44f, size * 0.1f}, kit::CoinRim(),
                 size * 0.04f);
    return cup;
}

// A row of a stat card: an icon (cup, coin) or a muted title, then a bold number.
engine::Label* StatRow(GameObject* parent, const std::string& name, glm::vec2 pos, float width,
                       const char* titleKey, int icon /* 0 none, 1 cup, 2 coin */) {
    // The row hangs from the top centre of its parent, so callers pass a negative y. Its children
    // are named after it: "Coins" gets "CoinsTitle" and "CoinsValue".
    GameObject* row =
        kit::AddRect(parent, name, {0.5f, 1.0f}, pos, {width, 58}, Rgb(0xF3E6CF), 16)->gameObject();
    // Where the title's left edge starts. The label is placed by its centre, hence the added 70,
    // half of its width of 140. With an icon the edge moves to 70, clear of a 44-wide cup centred
    // at 36, which ends at 58.
    float textX = 24.0f;
    if (icon == 1) AddCup(row, "Cup", {0.0f, 0.5f}, {36, 0}, 44);
    if (icon == 2) kit::AddCoinIcon(row, "CoinIcon", {0.0f, 0.5f}, {36, 0}, 40);
    if (icon) textX = 70.0f;
    kit::AddTextLabel(row, name + "Title", {0.0f, 0.5f}, {textX + 70.0f, 0}, {140, 44}, titleKey, 26,
                      kit::TextMuted(), engine::TextAnchor::MiddleLeft);
    engine::Label* v = kit::AddLabel(row, name + "Value", {1.0f, 0.5f}, {-60, 0}, {100, 46}, "0", 36,
                                     kit::Text(), engine::TextAnchor::MiddleRight);
    kit::Embolden(v);
    // The caller keeps the number label, because that is the part rewritten when the counters
    // change.
    return v;
}

// Creates one child per mission definition under "MissionList" and returns the Mission components
// in definition order. BuildLevelsTable walks the same definitions by position, so this vector
// must neither skip nor reorder any.
void BuildMissions(GameObject*& listObj, std::vector<Mission*>& missions) {
    listObj = GameObject::Create("MissionList");
    const std::vector<MissionDef>& defs = LevelContent::Missions();
    for (const MissionDef& def : defs) {
        // GameManager::Awake searches for this name with Current_Big_Level + 1, so the ids have to
        // run from 1 in step with that counter.
        GameObject* m = GameObject::Create("Mission-" + std::to_string(def.id), listObj);
        m->tag = "Mission";
        auto* lm = m->AddComponent<LevelsManager>();
        lm->numberOfRows = def.rows;
        lm->numberOfCols = def.cols;
        // GameManager::currentLevel points at an element of this container while a level is in
        // play, so it must not be refilled during that time.
        lm->levels = def.levels;
        auto* mission = m->AddComponent<Mission>();
        mission->missionColor = def.color;
        // An empty title leaves the value the component already has.
        if (!def.title.empty()) mission->missionTitle = def.title;
        missions.push_back(mission);
    }
}

void BuildBoard(GameObject* canvas, GameManager& gm) {
    // Nested from the outside in: the card, the grid widget that cell positions are computed from,
    // then the layers for the pieces.
    engine::Panel* card =
        kit::AddPanel(canvas, "BoardCard", {0.5f, 0.5f}, kBoardPos, {kGridSide + 28, kGridSide + 28});
    card->color = kit::PanelFillOpaque();
    engine::Widget* grid =
        engine::UI::CreateWidget("Grid", card->gameObject(), {0.5f, 0.5f}, {0, 0}, {kGridSide, kGridSide});
    auto* back = grid->gameObject()->AddComponent<engine::Image>();
    back->color = Rgb(0xE8D9BC);
    back->cornerRadius = 10;
    // GameManager derives cell sizes and pointer hits from this widget's sizeDelta and local rect,
    // so resizing it rescales the whole board.
    gm.grid = grid;
    // Three layers stretched over the grid, so that the grid-centred coordinates of CellCenter
    // hold in each of them. BuildGrid fills the first, SetupPairs the other two. NewLevel refuses
    // to start if one of them is unset.
    gm.gridContentsTransform = engine::UI::CreateStretched("Contents", grid->gameObject());
    gm.gridLinesTransfrom = engine::UI::CreateStretched("GridLines", grid->gameObject());
    gm.gridDotsTransform = engine::UI::CreateStretched("Dots", grid->gameObject());
    // The 80 is only a starting size: SetupPairs resizes the marker to the level's cells and hides
    // it until a drag begins.
    engine::Panel* marker =
        kit::AddCircle(grid->gameObject(), "DraggingElement", {0.5f, 0.5f}, {0, 0}, 80, Rgb(0xFFFFFF, 0.47f));
    marker->raycastTarget = false;
    gm.draggingElement = marker->gameObject();
}

void BuildHud(GameObject* canvas, GameManager& gm, GameObject* eventsObj, GameObject* gmObj) {
    GameObject* hud = kit::AddPanel(canvas, "Hud", {0.5f, 0.5f}, {kHudX, -16}, {360, 628})->gameObject();
    engine::Label* title =
        kit::AddTextLabel(hud, "HudTitle", {0.5f, 1.0f}, {0, -40}, {320, 48}, "DrawLines", 38, kit::Text());
    kit::Embolden(title, 1.2f);
    engine::Label* level =
        kit::AddLabel(hud, "CurrentLevel", {0.5f, 1.0f}, {0, -90}, {320, 40}, "", 30, kit::TextMuted());
    // Created empty here; GameManager::ShowLabels writes the level number.
    gm.currentlevel = level;

    engine::Widget* barWidget = engine::UI::CreateWidget("Progress", hud, {0.5f, 1.0f}, {0, -134}, {300, 26});
    auto* bar = barWidget->gameObject()->AddComponent<engine::ProgressBar>();
    bar->fillColor = kit::Good();
    bar->backgroundColor = kit::PanelBorder();
    bar->cornerRadius = 13;
    // The bar stays full unless is_rune is set, because GameManager::Update writes the value only
    // while that countdown runs.
    bar->value = 1.0f;
    gm.progress = bar;
    GameObject* time =
        kit::AddLabel(hud, "Time", {0.5f, 1.0f}, {0, -172}, {300, 36}, "", 26, kit::TextMuted())
            ->gameObject();
    // Timer2 starts counting in its own Awake. NewLevel stops and restarts it, so the seconds
    // belong to the level that was set up.
    auto* timer = time->AddComponent<Timer2>();
    timer->uiText = time->GetComponent<engine::Label>();
    gm.timer = timer;

    // Rows are 58 high and 66 apart, which leaves 8 units between them.
    gm.cup1 = StatRow(hud, "Cups", {0, -228}, 310, "DrawLinesCups", 1);
    gm.cup2_best = StatRow(hud, "BestCups", {0, -294}, 310, "Best", 1);
    gm.coin = StatRow(hud, "Coins", {0, -360}, 310, "Coins", 2);

    // Buttons are bound by operation name, so a renamed operation has to be renamed here as well.
    // The clear button targets the GameManager object, whose Reflect publishes RefreshGrid; the
    // other two go to UIEvents.
    kit::Bind(kit::AddButton(hud, "ButtonLevels", {0.5f, 0.0f}, {0, 196}, {300, 72}, "DrawLinesLevels", true),
              eventsObj, "ButtonLevels");
    kit::Bind(
        kit::AddButton(hud, "ButtonRefresh", {0.5f, 0.0f}, {-78, 104}, {144, 72}, "DrawLinesClear", false),
        gmObj, "RefreshGrid");
    kit::Bind(kit::AddButton(hud, "ButtonBack", {0.5f, 0.0f}, {78, 104}, {144, 72}, "Back", false), eventsObj,
              "ButtonIsExitGame");
    kit::AddTextLabel(hud, "Hint", {0.5f, 0.0f}, {0, 34}, {320, 50}, "DrawLinesHint", 20, kit::TextMuted());
}

// Common frame of the result and time-out panels. It hands back the three number labels through
// the reference parameters and returns the inner box, to which the caller adds its own buttons.
GameObject* ResultBox(GameObject* dialogs, const char* name, const char* titleKey, engine::Label*& cups,
                      engine::Label*& coins, engine::Label*& best) {
    GameObject* window = kit::Stretched(name, dialogs);
    GameObject* box = kit::ModalBox(window, {600, 460});
    engine::Label* title =
        kit::AddTextLabel(box, "Title", {0.5f, 1.0f}, {0, -62}, {540, 72}, titleKey, 54, kit::Text());
    kit::Embolden(title, 1.5f);
    cups = StatRow(box, "ResultCups", {0, -140}, 420, "DrawLinesCups", 1);
    coins = StatRow(box, "ResultCoins", {0, -210}, 420, "Coins", 2);
    best = StatRow(box, "ResultBest", {0, -280}, 420, "Best", 1);
    // Hidden once it is built; the caller stores the window so that it can be shown later.
    window->SetActive(false);
    return box;
}

void BuildPanels(GameObject* dialogs, GameManager& gm, UIEvents& ev, GameObject* evObj) {
    {  // the exit confirmation
        GameObject* window = kit::Stretched("ExitWindow", dialogs);
        GameObject* box = kit::ModalBox(window, {560, 300});
        kit::AddTextLabel(box, "Message", {0.5f, 1.0f}, {0, -92}, {500, 90}, "ExitGame", 42, kit::Text());
        kit::Bind(kit::AddButton(box, "ButtonYes", {0.5f, 0.0f}, {-124, 72}, {210, 84}, "Yes", true), evObj,
                  "ButtonYes");
        kit::Bind(kit::AddButton(box, "ButtonNo", {0.5f, 0.0f}, {124, 72}, {210, 84}, "No", false), evObj,
                  "ButtonNo");
        window->SetActive(false);
        // UIEvents gets the window and not the box, so that showing or hiding it takes the whole
        // dialog along.
        ev._obj_isexit = window;
    }
    {  // the result panel: the player leaves from here or picks a level
        engine::Label *cups, *coins, *best;
        GameObject* box = ResultBox(dialogs, "ResultWindow", "DrawLinesResult", cups, coins, best);
        // These three labels belong to UIEvents. GameManager::ShowLabels does not write them,
        // unlike those of the time-out panel.
        ev.resultCup = cups;
        ev.resultCoin = coins;
        ev.resultBest = best;
        kit::Bind(kit::AddButton(box, "ButtonResultLevels", {0.5f, 0.0f}, {-130, 72}, {230, 84},
                                 "DrawLinesLevels", false),
                  evObj, "ButtonLevels");
        kit::Bind(kit::AddButton(box, "ButtonResultLeave", {0.5f, 0.0f}, {130, 72}, {230, 84}, "Back", true),
                  evObj, "BackTOSelectGameScene");
        // ResultBox returned the inner box, so the window to show is its parent. This holds only
        // while the box stays a direct child of the window.
        ev._obj_result = box->transform().parent()->gameObject();
    }
    {  // time out
        engine::Label *cups, *coins, *best;
        GameObject* box = ResultBox(dialogs, "TimeOutWindow", "TimeUp", cups, coins, best);
        // ShowLabels writes these together with their HUD counterparts, so its single call in
        // TimeOut brings both up to date.
        gm.cup1_over = cups;
        gm.coin_over = coins;
        gm.cup2_over = best;
        // Three buttons share this row: 170 wide and 186 apart, they leave gaps of 16 and reach
        // 271 from the centre, inside the box's half width of 300.
        kit::Bind(kit::AddButton(box, "ButtonRetry", {0.5f, 0.0f}, {-186, 72}, {170, 84}, "Restart", true),
                  evObj, "LoadGameScene");
        kit::Bind(kit::AddButton(box, "ButtonOverLevels", {0.5f, 0.0f}, {0, 72}, {170, 84}, "DrawLinesLevels",
                                 false),
                  evObj, "ButtonLevels");
        kit::Bind(kit::AddButton(box, "ButtonOverLeave", {0.5f, 0.0f}, {186, 72}, {170, 84}, "Back", false),
                  evObj, "BackTOSelectGameScene");
        gm.over_obj = box->transform().parent()->gameObject();
    }
}

void BuildLevelsTable(GameObject* dialogs, UIEvents& ev, GameObject* evObj,
                      const std::vector<Mission*>& missions) {
    GameObject* window = kit::Stretched("LevelsWindow", dialogs);
    GameObject* box = kit::ModalBox(window, {1060, 640}, {0, -12});
    // Mission tabs down the left side.
    kit::AddTextLabel(box, "MissionsTitle", {0.0f, 1.0f}, {130, -44}, {220, 44}, "DrawLinesMissions", 30,
                      kit::TextMuted());
    int i = 0;
    // The table component sits on the window itself, because the mission tabs address their
    // ShowMission call to that object.
    auto* table = window->AddComponent<LevelsTable>();
    for (Mission* m : missions) {
        // The id comes from the definition at the same position, which is right only because
        // BuildMissions kept the order.
        const int id = LevelContent::Missions()[size_t(i)].id;
        // Tabs are 84 high and 96 apart, so 12 units stay free between them: the first is centred
        // at -118, the third at -310.
        engine::Widget* w = engine::UI::CreateWidget("MissionTab-" + std::to_string(id), box, {0.0f, 1.0f},
                                                     {130, -118.0f - 96.0f * float(i)}, {220, 84});
        GameObject* tab = w->gameObject();
        tab->tag = "MissionTab";
        auto* face = tab->AddComponent<engine::Image>();
        face->cornerRadius = 20;
        face->color = m->missionColor;
        auto* button = tab->AddComponent<engine::Button>();
        // The tab passes its own mission id as the argument, so one operation serves all tabs.
        button->AddCall(window, "ShowMission", id);
        button->AddListener([] { core::AudioManager::PlayButtonClick(); });
        engine::Label* title =
            kit::AddLabel(tab, "Title", {0.5f, 0.5f}, {-10, 0}, {150, 60}, "", 40, kit::White());
        kit::Embolden(title, 1.5f);
        engine::Widget* lock = engine::UI::CreateWidget("Lock", tab, {1.0f, 0.5f}, {-34, 0}, {44, 44});
        auto* lockImage = lock->gameObject()->AddComponent<engine::Image>();
        lockImage->sprite = "IconLock";
        // The lock lies on top of the tab and must not take the click meant for the button
        // beneath.
        lockImage->raycastTarget = false;
        // Gives the mission a handle on its own tab.
        m->button = button;
        ++i;
    }
    engine::Label* top =
        kit::AddLabel(box, "TopTitle", {0.5f, 1.0f}, {120, -46}, {500, 56}, "", 44, kit::Text());
    kit::Embolden(top, 1.4f);
    table->topTitle = top;
    engine::Image* tint =
        kit::AddRect(box, "TableBack", {0.5f, 0.5f}, {120, -30}, {800, 480}, Rgb(0xFFFFFF, 0.3f), 20);
    table->tableTint = tint;
    engine::Widget* view = engine::UI::CreateWidget("LevelsView", box, {0.5f, 0.5f}, {120, -30}, {800, 470});
    auto* scroll = view->gameObject()->AddComponent<engine::ScrollList>();
    engine::Widget* content =
        engine::UI::CreateWidget("Content", view->gameObject(), {0.5f, 1.0f}, {0, 0}, {792, 480});
    // Anchor and pivot are both at the top centre, so the content hangs from the upper edge of the
    // view and a greater height extends it downwards only.
    content->pivot = {0.5f, 1.0f};
    scroll->content = content;
    table->scroll = scroll;
    table->levelsParent = content;

    kit::Bind(kit::AddButton(box, "ButtonCloseLevels", {1.0f, 1.0f}, {-100, -46}, {160, 64}, "Close", false),
              evObj, "ButtonCloseLevels");
    kit::Bind(kit::AddButton(box, "ButtonResetProgress", {0.0f, 0.0f}, {130, 56}, {220, 64}, "DrawLinesReset",
                             false),
              evObj, "ButtonResetProgress");
    // The effects volume of the sound holder.
    kit::AddTextLabel(box, "EffectsTitle", {0.0f, 0.0f}, {130, 150}, {220, 36}, "DrawLinesEffects", 24,
                      kit::TextMuted());
    engine::Widget* sw = engine::UI::CreateWidget("EffectsSlider", box, {0.0f, 0.0f}, {130, 116}, {200, 32});
    sw->gameObject()->AddComponent<engine::Slider>()->value = 1.0f;
    sw->gameObject()->AddComponent<AudioSourceSlider>();
    // Hidden only after the last child is in place; the window is then handed to UIEvents.
    window->SetActive(false);
    ev.levelsPanel = window;
}

}  // namespace

void BuildScene() {
    core::GameSounds::AddManager({});
    kit::AddSkyCamera();

    // Sound holder and data manager first: both outlive the board's reloads.
    GameObject* sources = GameObject::Create("AudioSources");
    sources->AddComponent<engine::AudioSource>()->playOnAwake = false;  // music (the puzzle plays none)
    // GameManager::Awake asks for Source(1) to play its effects, so this source has to stay the
    // second one on the object.
    sources->AddComponent<engine::AudioSource>()->playOnAwake = false;  // effects
    sources->AddComponent<AudioSources>();
    GameObject::Create("DataManager")->AddComponent<DataManager>();

    GameObject* listObj = nullptr;
    std::vector<Mission*> missions;
    // The mission objects come before the GameManager, which receives their parent and looks up
    // the wanted one below it.
    BuildMissions(listObj, missions);
    GameObject::Create("Missions")->AddComponent<Missions>();

    GameObject* gmObj = GameObject::Create("GameManager");
    gmObj->tag = "GameController";
    auto* gm = gmObj->AddComponent<GameManager>();
    gm->obj_value = listObj;
    // One colour is needed for each pair. NewLevel refuses a level with more pairs than this list
    // has entries, so ten colours cap a level at ten pairs.
    gm->color_cell = look::PairColours();
    gm->waterBubbleSFX = DrawLineSounds::Bubble();
    gm->connectedSFX = DrawLineSounds::Connected();
    gm->levelLockedSFX = DrawLineSounds::Locked();

    GameObject* evObj = GameObject::Create("UIEvents");
    auto* ev = evObj->AddComponent<UIEvents>();
    // UIEvents needs the manager, and the manager and HUD need the objects made above, so all of
    // these exist before any panel is built.
    ev->_manager = gm;

    GameObject* canvas = kit::AddCanvas("Canvas");
    kit::AddMeadowBackdrop(canvas);
    BuildBoard(canvas, *gm);
    BuildHud(canvas, *gm, evObj, gmObj);

    // The solved-level dialog over the board.
    GameObject* awesomeCanvas = kit::AddCanvas("AwesomeCanvas", 40);
    // Over the upper HUD, so that the finished board stays in view.
    engine::Panel* dlg =
        kit::AddPanel(awesomeCanvas, "AwesomeDialog", {0.5f, 0.5f}, {kHudX, 198}, {340, 168});
    // Full opacity keeps the HUD rows behind from showing through. The dialog spans y 114 to 282,
    // 16 below the HUD's top edge, and is 10 narrower on either side.
    dlg->color.a = 1.0f;
    // Grows from a tenth to full size in 0.3 seconds. OutBack runs slightly past the target before
    // it settles, which gives the pop.
    auto* pop = dlg->gameObject()->AddComponent<engine::TweenScale>();
    pop->from = glm::vec3(0.1f);
    pop->to = glm::vec3(1.0f);
    pop->duration = 0.3f;
    pop->ease = engine::Ease::OutBack;
    engine::Label* great = kit::AddTextLabel(dlg->gameObject(), "Title", {0.5f, 1.0f}, {0, -48}, {310, 56},
                                             "DrawLinesAwesome", 44, kit::Text());
    kit::Embolden(great, 1.4f);
    auto* awesome = dlg->gameObject()->AddComponent<AwesomeDialog>();
    awesome->stars = look::AddStars(dlg->gameObject(), "Stars", {0.5f, 0.0f}, {0, 48}, 52);
    dlg->gameObject()->SetActive(false);
    // LevelComplete looks for the AwesomeDialog component on this very object and passes it the
    // star count.
    gm->awesome = dlg->gameObject();

    // The canvases carry rising numbers: 40 for the solved dialog, 50 for the panels and 90 for
    // the fade, which has to cover the others.
    GameObject* dialogs = kit::AddCanvas("DialogCanvas", 50);
    BuildPanels(dialogs, *gm, *ev, evObj);
    BuildLevelsTable(dialogs, *ev, evObj, missions);

    GameObject* fadeCanvas = kit::AddCanvas("FadeCanvas", 90);
    GameObject* fade = kit::Stretched("BlackArea", fadeCanvas);
    auto* black = fade->AddComponent<engine::Image>();
    black->color = Rgb(0x000000);
    // The sheet fills the canvas even while it is invisible, so it starts at alpha 0 and takes no
    // raycasts; otherwise it would swallow the clicks meant for everything below.
    black->alpha = 0.0f;
    black->raycastTarget = false;
    fade->AddComponent<BlackArea>();
}

void RegisterScene() {
    engine::SceneManager::Register(kSceneName, BuildScene);
    // For scripted checks: the run counters, and a board of any mission and level.
    engine::StaticOps::Register(
        "DrawLines.Run", std::function<engine::Value()>([] {
            using core::GameDrawLineData;
            // The values carry no names, so scripts depend on this order: mission counter, level
            // count, level, cups, coins.
            return engine::Value(
                std::vector<int>{GameDrawLineData::Current_Big_Level,
                                 GameDrawLineData::Current_Big_Level_Count, GameDrawLineData::Wantlevel_id,
                                 GameDrawLineData::Current_Cup, GameDrawLineData::Current_Coin});
        }));
    engine::StaticOps::Register(
        "DrawLines.Play", [](const std::vector<std::string>& args, std::string& error) {
            int mission = 0, level = 0;
            // The size test comes first, so that args[0] and args[1] are read only when both
            // exist. Zero and negative numbers get the usage text too.
            if (args.size() != 2 || std::sscanf(args[0].c_str(), "%d", &mission) != 1 ||
                std::sscanf(args[1].c_str(), "%d", &level) != 1 || mission < 1 || level < 1) {
                error = "usage: DrawLines.Play MISSION LEVEL (both from 1)";
                return engine::Value();
            }
            // The mission counter is zero-based while the level is not: "2 5" stores 1 and 5, and
            // Awake then looks for "Mission-2". A level beyond the mission's last one passes here
            // and is refused by NewLevel.
            core::GameDrawLineData::Current_Big_Level = mission - 1;
            core::GameDrawLineData::Wantlevel_id = level;
            engine::SceneManager::LoadScene(kSceneName);
            return engine::Value(true);
        });
}

}  // namespace drawlines
