// The hub's interface assembly: the menu (wallet, level and experience bar, town name, the
// buttons, the task board), and the panels over the map (house panel, shop, task card, level,
// level-up, settings with the town rename, more apps, rating, social, more games, prompt).
//
// Canvases: "MenuCanvas" (0, hidden during flights), "PanelCanvas" (20), "PromptCanvas" (70);
// the loading panel has its own (100).
#include <string>

#include "ads/ads_scene.h"
#include "ads/ui_more_games.h"
#include "core/look/look.h"
#include "core/state/game_prefs_key.h"
#include "core/text/text_lookup.h"
#include "engine/object/scene.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "engine/ui/layout.h"
#include "engine/ui/sprites.h"
#include "engine/ui/tweens.h"
#include "engine/ui/ui.h"
#include "engine/ui/widget.h"
#include "hub/coin_burst.h"
#include "hub/hub_scene.h"
#include "hub/hub_sounds.h"
#include "hub/map.h"
#include "hub/panels.h"

namespace hub {

using engine::GameObject;
using namespace core::look;
using core::GamePrefsKey;

namespace {

// Side of the square portrait, shared by the house panel's entries and the shop's cells.
constexpr float kPortrait = 112.0f;

// Binds a button to an operation by name and hands the button back, so the call can wrap the
// AddButton that creates it. The compiler does not check `op`: renaming an operation means
// changing its string here as well.
engine::Button* Wire(engine::Button* b, GameObject* target, const char* op, engine::Value arg = {}) {
    b->AddCall(target, op, std::move(arg));
    return b;
}

// Scales the object from `from` up to full size. OutBack runs slightly past 1 before it settles,
// which gives the springy look.
engine::TweenScale* Pop(GameObject* obj, float from = 0.1f, float seconds = 0.4f) {
    auto* t = obj->AddComponent<engine::TweenScale>();
    t->from = glm::vec3(from);
    t->to = glm::vec3(1.0f);
    t->duration = seconds;
    t->ease = engine::Ease::OutBack;
    return t;
}

// A modal: a veil that takes the taps meant for the map, and a body of the panel look that pops
// in. Hidden until opened.
GameObject* Modal(GameObject* canvas, const std::string& name, glm::vec2 size, glm::vec2 pos = {0, 0},
                  bool pop = true) {
    GameObject* root = Stretched(name, canvas);
    root->AddComponent<engine::Image>()->color = Veil();
    // The name "Body" is relied on: the shop, level, more-apps and rating builders fetch this
    // child with FindChild before they add anything to it.
    engine::Panel* body = AddPanel(root, "Body", {0.5f, 0.5f}, pos, size);
    // A scroll list keeps its content in bounds while its panel scales: the shop opens unscaled.
    if (pop) Pop(body->gameObject());
    // The panel is hidden before the caller fills it, so callers add their children to an inactive
    // tree.
    root->SetActive(false);
    return root;
}

// A square picture that keeps the sprite's proportions. It takes no taps, so a tap on it goes to
// the button or list behind. The sprite can be left out, as for the house panel's portraits, which
// are given none while the panel is built.
engine::Image* Picture(GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 pos,
                       float size, const std::string& sprite = "") {
    engine::Widget* w = engine::UI::CreateWidget(name, parent, anchor, pos, {size, size});
    auto* img = w->gameObject()->AddComponent<engine::Image>();
    img->sprite = sprite;
    img->preserveAspect = true;
    img->raycastTarget = false;
    return img;
}

// Places the "×" 40 units in from the body's top-right corner. The level panel, its detail, more
// apps and the rating panel repeat these numbers in their own calls, so a change of layout has to
// be made there too.
engine::Button* CloseButton(GameObject* body, const std::string& name, GameObject* target, const char* op) {
    return Wire(AddButtonCaption(body, name, {1.0f, 1.0f}, {-40, -40}, {64, 64}, "×", false), target, op);
}

// A round icon button with a word under it (menu buttons).
engine::Button* MenuButton(GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 pos,
                           const char* key, glm::vec4 colour, GameObject* target, const char* op,
                           const char* icon = nullptr) {
    engine::Button* b = AddButton(parent, name, anchor, pos, {150, 76}, key, true);
    if (auto* img = b->GetComponent<engine::Image>()) img->color = colour;
    if (icon) Picture(b->gameObject(), "Icon", {0.0f, 0.5f}, {-4, 0}, 0, icon);
    return Wire(b, target, op);
}

// ---- the menu -------------------------------------------------------------------------------------

void BuildMenu(GameObject* menu, UIControl& ctl, GameObject* ctlObj, GameObject* taskObj, UITask& task) {
    // Wallet, top-left; the whole card is the coin button.
    engine::Panel* wallet = AddPanel(menu, "Wallet", {0.0f, 1.0f}, {138, -50}, {236, 74});
    engine::Button* coinButton = wallet->gameObject()->AddComponent<engine::Button>();
    Wire(coinButton, ctlObj, "ButtonCoin");
    GameObject* coinIcon = AddCoinIcon(wallet->gameObject(), "CoinIcon", {0.0f, 0.5f}, {40, 0}, 50);
    engine::Label* coins = AddLabel(wallet->gameObject(), "CoinLabel", {0.0f, 0.5f}, {146, 0}, {150, 56}, "0",
                                    38, Text(), engine::TextAnchor::MiddleLeft);
    Embolden(coins);
    ctl._coin_label = coins;
    // UITask gets the icon object itself and not a position, so this target follows the wallet
    // card if the card is moved.
    task.coinmovetarget = coinIcon;

    // Level badge with the experience bar.
    engine::Panel* level = AddPanel(menu, "LevelCard", {0.0f, 1.0f}, {412, -50}, {296, 74});
    engine::Button* levelButton = level->gameObject()->AddComponent<engine::Button>();
    Wire(levelButton, ctlObj, "ButtonLevel");
    engine::Panel* badge =
        AddCircle(level->gameObject(), "LevelBadge", {0.0f, 0.5f}, {40, 0}, 58, Secondary(), White(), 3);
    engine::Label* levelNumber =
        AddLabel(badge->gameObject(), "LevelLabel", {0.5f, 0.5f}, {0, 0}, {54, 46}, "1", 30, White());
    Embolden(levelNumber, 1.0f);
    ctl._currentlevel_label = levelNumber;
    // AddTextLabel takes a text key, where AddLabel takes the words to show.
    AddTextLabel(level->gameObject(), "LevelTitle", {0.0f, 1.0f}, {126, -18}, {110, 26}, "Level", 20,
                 TextMuted(), engine::TextAnchor::MiddleLeft);
    // Centred at 176 and 190 wide, the bar runs from 81 to 271 on the 296-wide card. That clears
    // the badge, whose right edge is at 40 + 29 = 69.
    engine::Widget* barW =
        engine::UI::CreateWidget("ExpBar", level->gameObject(), {0.0f, 0.5f}, {176, -10}, {190, 26});
    auto* bar = barW->gameObject()->AddComponent<engine::ProgressBar>();
    bar->fillColor = Good();
    bar->backgroundColor = PanelBorder();
    // Half of the bar's height of 26, so its ends are fully round.
    bar->cornerRadius = 13;
    ctl._currentlevel_slider = bar;
    engine::Label* expLabel =
        AddLabel(barW->gameObject(), "SliderLabel", {0.5f, 0.5f}, {0, 0}, {180, 24}, "0/2", 20, Text());
    Embolden(expLabel, 0.6f);
    ctl._currentlevel_sliderlabel = expLabel;
    task.expmovetaregt = barW->gameObject();

    // The town's name.
    engine::Panel* town = AddPanel(menu, "Town", {0.5f, 1.0f}, {110, -50}, {310, 74});
    // The card sits 110 right of centre to clear the level card. On a canvas 1280 wide, the level
    // card ends at 412 + 148 = 560 from the left, which is 80 left of centre, and this card starts
    // at 110 - 155, which is 45 left of centre.
    AddTextLabel(town->gameObject(), "TownTitle", {0.5f, 1.0f}, {0, -15}, {280, 22}, "TownName", 18,
                 TextMuted());
    engine::Label* townLabel =
        AddLabel(town->gameObject(), "TownLabel", {0.5f, 0.0f}, {0, 26}, {290, 40}, "", 30, Text());
    // The name is typed by the player, so its length varies. It stays on one line and depends on
    // autoSize to fit the 290 units.
    townLabel->autoSize = true;
    townLabel->wrap = false;
    ctl._townname_label = townLabel;

    // Settings, top-right, with its highlight ring (`setting`).
    engine::Panel* ring = AddCircle(menu, "SettingRing", {1.0f, 1.0f}, {-62, -50}, 92, Primary());
    // The ring is made before the gear, so it draws behind it. At 92 against the gear's 78 it
    // shows as a rim 7 units wide once it is activated.
    ring->gameObject()->SetActive(false);
    ctl.setting = ring->gameObject();
    engine::Button* gear =
        AddButtonCaption(menu, "ButtonSetting", {1.0f, 1.0f}, {-62, -50}, {78, 78}, "", false);
    // Half of 78 turns the square button into a circle.
    if (auto* img = gear->GetComponent<engine::Image>()) img->cornerRadius = 39;
    Picture(gear->gameObject(), "Icon", {0.5f, 0.5f}, {0, 0}, 52, "IconSettings");
    Wire(gear, ctlObj, "ButtonSetting");

    // The big buttons down the right side.
    MenuButton(menu, "ButtonShop", {1.0f, 0.5f}, {-100, 150}, "Shop", Primary(), ctlObj, "ButtonShop");
    // The three buttons are 92 apart and 76 tall, which leaves 16 units between them.
    MenuButton(menu, "ButtonLevel", {1.0f, 0.5f}, {-100, 58}, "Level", Secondary(), ctlObj, "ButtonLevel");
    MenuButton(menu, "ButtonLittleGame", {1.0f, 0.5f}, {-100, -34}, "MiniGames", Good(), ctlObj,
               "ButtonLittleGame");
    // Smaller ones stacked bottom-left, clear of the bottom banner.
    auto small = [&](const char* name, float y, const char* key, const char* op) {
        engine::Button* b = AddButton(menu, name, {0.0f, 0.0f}, {92, y}, {150, 64}, key, false);
        Wire(b, ctlObj, op);
    };
    // These are 72 apart and 64 tall, so the gap is 8 units. A fourth button would go at y 268 to
    // keep the spacing.
    small("ButtonMoreApp", 196, "MoreApps", "ShowMoreApp");
    small("ButtonRate", 124, "Rate", "ShowRatePanel");
    small("ButtonFaceBook", 52, "Social", "ShowFaceBook");

    // The task board: a caption, the hidden template, and the first icon's place.
    engine::Panel* board = AddPanel(menu, "TaskBoard", {0.0f, 1.0f}, {62, -250}, {104, 340});
    AddTextLabel(board->gameObject(), "TaskTitle", {0.5f, 1.0f}, {0, -20}, {96, 28}, "Tasks", 22, Text());
    GameObject* zero =
        engine::UI::CreateWidget("TaskZero", board->gameObject(), {0.5f, 1.0f}, {0, -80}, {71, 72})
            ->gameObject();
    // An empty widget of the icon's own size, 71 by 72. It draws nothing and only marks a place on
    // the board.
    task.taskzero = zero;
    // RegisterHubTaskIconTemplate has to run before the interface is built, because this looks the
    // template up by name.
    GameObject* tmpl = engine::Templates::Instantiate("HubTaskIcon", &board->transform());
    tmpl->name = "TaskTemplate";
    // The instance stays on the board as an inactive model, and UITask receives it through
    // `task.task`.
    tmpl->SetActive(false);
    task.task = tmpl;
    (void)taskObj;
}

// ---- the house panel ------------------------------------------------------------------------------

void BuildHousePanel(GameObject* canvas, UIHouse& house, GameObject* houseObj) {
    // This panel gets no veil, unlike the ones made by Modal. The body is anchored to the right
    // edge: centred 300 units in and 560 wide, it leaves a margin of 20 and keeps to one side of
    // the map.
    GameObject* root = Stretched("HousePanel", canvas);
    engine::Panel* body = AddPanel(root, "Body", {1.0f, 0.5f}, {-300, 0}, {560, 640});
    Pop(body->gameObject());
    GameObject* b = body->gameObject();
    engine::Label* title = AddLabel(b, "HouseName", {0.5f, 1.0f}, {0, -44}, {440, 54}, "", 40, Text());
    Embolden(title, 1.0f);
    house.housename = title;
    // Four entries in two columns: i = 0 is at (-136, 120), 1 at (136, 120), 2 at (-136, -128) and
    // 3 at (136, -128). The index is the entry's name, its place in `petlist` and the argument of
    // its buttons, so the three must stay in step.
    for (int i = 0; i < 4; ++i) {
        const float x = i % 2 == 0 ? -136.0f : 136.0f;
        const float y = i < 2 ? 120.0f : -128.0f;
        GameObject* entry =
            AddRect(b, std::to_string(i), {0.5f, 0.5f}, {x, y}, {260, 236}, engine::Rgb(0xF3E6CF), 18)
                ->gameObject();
        Picture(entry, "Portrait", {0.5f, 1.0f}, {0, -66}, kPortrait);
        engine::Label* name = AddLabel(entry, "Name", {0.5f, 0.5f}, {0, -20}, {240, 32}, "", 24, Text());
        name->autoSize = true;
        name->wrap = false;
        engine::Button* buy = AddButton(entry, "ButtonBuy", {0.5f, 0.0f}, {0, 44}, {200, 64}, "Buy", true);
        // The argument counts from 0 here, while the shop's "ButtonBuy" counts from 1.
        Wire(buy, houseObj, "ButtonBuy", std::to_string(i));
        GameObject* lock =
            engine::UI::CreateWidget("Lock", entry, {0.5f, 0.0f}, {0, 44}, {240, 64})->gameObject();
        Picture(lock, "Padlock", {0.0f, 0.5f}, {36, 0}, 44, "IconLock");
        engine::Label* lockLabel =
            AddLabel(lock, "Label", {0.5f, 0.5f}, {22, 0}, {170, 40}, "", 24, TextMuted());
        lockLabel->autoSize = true;
        GameObject* unlock =
            engine::UI::CreateWidget("UnLock", entry, {0.5f, 0.0f}, {0, 44}, {240, 64})->gameObject();
        Wire(AddButton(unlock, "ButtonVisit", {0.5f, 0.5f}, {-58, 0}, {112, 64}, "Visit", true), houseObj,
             "ButtonHouseInfoVisit", std::to_string(i));
        Wire(AddButton(unlock, "ButtonRun", {0.5f, 0.5f}, {58, 0}, {112, 64}, "Run", false), houseObj,
             "ButtonHouseInfoRun", std::to_string(i));
        // The buy button, the lock and the visit/run pair share one spot, 44 units above the
        // entry's bottom edge. All three start hidden, and showing more than one at a time would
        // overlap them.
        buy->gameObject()->SetActive(false);
        lock->SetActive(false);
        unlock->SetActive(false);
        house.petlist.push_back(entry);
    }
    Wire(AddButton(b, "ButtonBack", {0.5f, 0.0f}, {0, 44}, {220, 64}, "Back", false), houseObj, "ButtonBack");
    // Over the closed house's entries: how it opens.
    engine::Image* hint =
        AddRect(b, "LockedHint", {0.5f, 0.5f}, {0, -4}, {500, 70}, engine::Rgb(0x4A3B2A, 0.88f), 20);
    // The strip lies over the entries, so it must let taps through to the buttons under it.
    hint->raycastTarget = false;
    engine::Label* hintText = AddTextLabel(hint->gameObject(), "Label", {0.5f, 0.5f}, {0, 0}, {470, 56},
                                           "HouseLocked", 26, White());
    hintText->autoSize = true;
    hint->gameObject()->SetActive(false);
    house.lockedhint = hint->gameObject();
    root->SetActive(false);
    // Only the inner panel is hidden. The object that carries UIHouse stays active, and it is the
    // target of the panel's buttons.
    house.panelhouseinfo = root;
    // The position in `playerclip` is the animal tag. The loop synthesises all seven calls while
    // the interface is being built, not at the first tap. FamilyCall has seven voices, so a higher
    // bound would only repeat voice 0.
    for (int tag = 0; tag < 7; ++tag) house.playerclip.push_back(HubSounds::FamilyCall(tag));
}

// ---- the shop -------------------------------------------------------------------------------------

void BuildShop(GameObject* canvas, UIShop& shop, GameObject* shopObj) {
    GameObject* root = Modal(canvas, "ShopPanel", {1140, 660}, {0, -20}, false);
    GameObject* b = root->FindChild("Body");
    engine::Label* title = AddTextLabel(b, "Title", {0.5f, 1.0f}, {0, -42}, {400, 56}, "Shop", 42, Text());
    Embolden(title, 1.0f);
    CloseButton(b, "ButtonClose", shopObj, "ButtonClose");

    GameObject* view = engine::UI::CreateWidget("List", b, {0.5f, 0.5f}, {0, -36}, {1090, 560})->gameObject();
    auto* scroll = view->AddComponent<engine::ScrollList>();
    engine::Widget* content = engine::UI::CreateWidget("Content", view, {0.5f, 1.0f}, {0, 0}, {1090, 560});
    // With its pivot on the top edge, the content hangs from the top of the view and grows
    // downwards as rows are added. The position is set again afterwards so that (0, 0) refers to
    // the new pivot.
    content->pivot = {0.5f, 1.0f};
    content->SetAnchoredPosition({0, 0});
    scroll->content = content;
    auto* grid = content->gameObject()->AddComponent<engine::GridLayout>();
    // Four columns take 4 × 254 + 3 × 14 = 1058 units, which leaves 32 of the list's 1090 for the
    // side padding. A wider cell or a fifth column needs a new sum.
    grid->cellSize = {254, 250};
    grid->spacing = {14, 14};
    grid->padding = {10, 10, 6, 10};
    grid->constraint = engine::GridConstraint::FixedColumnCount;
    grid->constraintCount = 4;
    // The content's height has to follow the rows for the list to scroll. Two rows take 2 × 250 +
    // 14 = 514 units and fit the 560-high view; a third brings them to 778.
    grid->fitContent = true;
    for (int i = 0; i < core::GameCatalogue::kAnimalCount; ++i) {
        // The animal's name serves three purposes: it names the entry, it is the portrait's sprite
        // name, and it leads to the text key of the label.
        const std::string name = GamePrefsKey::GetPlayerName(i);
        GameObject* entry =
            engine::UI::CreateWidget("Shop " + name, content->gameObject(), {0, 1}, {0, 0}, {254, 250})
                ->gameObject();
        auto* bg = entry->AddComponent<engine::Image>();
        bg->color = engine::Rgb(0xF3E6CF);
        bg->cornerRadius = 18;
        bg->raycastTarget = false;  // drags go through to the list
        Picture(entry, "Portrait", {0.5f, 1.0f}, {0, -68}, kPortrait, name);
        // The displayed name is looked up once, when the shop is built.
        engine::Label* label =
            AddLabel(entry, "Name", {0.5f, 0.5f}, {0, -24}, {236, 32},
                     core::TextLookup::Get(GamePrefsKey::GetLocalizationPlayerName(name)), 24, Text());
        label->autoSize = true;
        label->wrap = false;
        GameObject* lock = Picture(entry, "Lock", {0.5f, 1.0f}, {80, -30}, 44, "IconLock")->gameObject();
        engine::Button* buy =
            AddButtonCaption(entry, "ButtonBuy", {0.5f, 0.0f}, {0, 44}, {200, 64}, "0", true);
        // The argument counts from 1: the animal at index 0 sends "1". The entry's place in
        // `_allplayer` still counts from 0.
        Wire(buy, shopObj, "ButtonBuy", std::to_string(i + 1));
        AddCoinIcon(buy->gameObject(), "CoinIcon", {0.0f, 0.5f}, {30, 0}, 34);
        // Insets the price text on one side to make room for the coin icon at the button's left.
        if (GameObject* l = buy->gameObject()->FindChild("Label"))
            if (auto* w = l->GetComponent<engine::Widget>()) w->Stretch(40, 0, 0, 0);
        engine::Label* info =
            AddLabel(entry, "UILabelBuy", {0.5f, 0.0f}, {0, 44}, {236, 50}, "", 26, TextMuted());
        info->autoSize = true;
        // A new entry shows its buy button with the price "0". The lock and the text label that
        // shares the button's place stay hidden until something activates them.
        lock->SetActive(false);
        info->gameObject()->SetActive(false);
        shop._allplayer.push_back(entry);
    }
    shop.panelshop = root;

    // This is a sibling of the shop panel, not a child, so it can be shown while the shop is
    // closed. It is made later and therefore draws over the shop when both are open.
    GameObject* noCoin = Modal(canvas, "NoCoinPanel", {560, 300});
    GameObject* nb = noCoin->FindChild("Body");
    AddCoinIcon(nb, "CoinIcon", {0.5f, 1.0f}, {0, -66}, 70);
    AddTextLabel(nb, "Message", {0.5f, 0.5f}, {0, -6}, {500, 80}, "NotEnoughCoins", 32, Text())->wrap = true;
    Wire(AddButton(nb, "ButtonOk", {0.5f, 0.0f}, {0, 60}, {200, 70}, "OK", true), shopObj, "CloseNoCoin");
    shop.Panel_NoCoin = noCoin;
}

// ---- the task card, level and level-up panels -------------------------------------------------------

// Task area: "PetTitle", "Label", "LabelContext"; reward area: "PetTitle", "Label".
GameObject* TaskArea(GameObject* parent, const std::string& name, glm::vec2 pos, glm::vec2 size, float pic,
                     bool reward) {
    GameObject* a = AddRect(parent, name, {0.5f, 0.5f}, pos, size, engine::Rgb(0xF3E6CF), 16)->gameObject();
    // The shape is chosen from the size alone. A 600 by 100 row (600 > 180) and a 250 by 100 one
    // (250 > 180) count as wide. The task card's 380 by 270 area (380 < 486) and its 220 by 270
    // one stack the picture above the words.
    const bool wide = size.x > size.y * 1.8f;  // a row: picture left, words right
    if (wide) {
        Picture(a, "PetTitle", {0.0f, 0.5f}, {pic * 0.5f + 10, 0}, pic);
        // The words fill what the picture leaves. For a 600-wide row with an 84 picture, the
        // picture covers 10 to 94, the label is 600 - 84 - 30 = 486 wide and its centre is at 84 +
        // 20 + 243 = 347. The label thus runs from 104 to 590, 10 short of the edge.
        engine::Label* l = AddLabel(a, "Label", {0.0f, 1.0f}, {pic + 20 + (size.x - pic - 30) * 0.5f, -22},
                                    {size.x - pic - 30, 30}, "", 22, Text(), engine::TextAnchor::MiddleLeft);
        l->autoSize = true;
        if (!reward) {
            engine::Label* c =
                AddLabel(a, "LabelContext", {0.0f, 0.0f}, {pic + 20 + (size.x - pic - 30) * 0.5f, 26},
                         {size.x - pic - 30, 40}, "", 20, TextMuted(), engine::TextAnchor::MiddleLeft);
            c->autoSize = true;
        }
    } else {
        Picture(a, "PetTitle", {0.5f, 1.0f}, {0, -pic * 0.5f - 14}, pic);
        // A reward area has no "LabelContext", so its label takes the low place at 36. In a task
        // area the label moves up to 82 to leave that place free.
        engine::Label* l = AddLabel(a, "Label", {0.5f, 0.0f}, {0, reward ? 36.0f : 82.0f}, {size.x - 20, 34},
                                    "", 26, Text());
        l->autoSize = true;
        if (!reward) {
            engine::Label* c =
                AddLabel(a, "LabelContext", {0.5f, 0.0f}, {0, 36}, {size.x - 20, 50}, "", 22, TextMuted());
            c->autoSize = true;
        }
    }
    return a;
}

void BuildTaskCard(GameObject* canvas, UITask& task, GameObject* taskObj) {
    GameObject* root = Stretched("TaskPanel", canvas);
    root->AddComponent<engine::Image>()->color = Veil();
    // The body is named "Task", not "Body", and gets no pop tween here, so code that expects
    // Modal's structure does not fit this panel.
    engine::Panel* body = AddPanel(root, "Task", {0.5f, 0.5f}, {0, 0}, {700, 460});
    GameObject* b = body->gameObject();
    AddTextLabel(b, "Title", {0.5f, 1.0f}, {0, -40}, {400, 50}, "Task", 38, Text());
    CloseButton(b, "ButtonCloseTask", taskObj, "ButtonCloseTask");
    task.levelInfotasklist = TaskArea(b, "TaskArea", {-130, 16}, {380, 270}, 130, false);
    GameObject* reward = TaskArea(b, "RewardArea", {200, 16}, {220, 270}, 110, true);
    AddTextLabel(reward, "RewardTitle", {0.5f, 1.0f}, {0, -14}, {200, 26}, "Reward", 20, TextMuted());
    // TaskArea puts the picture 14 below the top edge, where it would run into the "Reward" title
    // that ends at 27. Moving it down by 18 starts it at 32.
    if (GameObject* pic = reward->FindChild("PetTitle"))
        pic->transform().SetLocalPosition(pic->transform().localPosition() + glm::vec3(0, -18, 0));
    task.levelInforewardlist = reward;
    // The start and skip buttons stand side by side, from -230 to -10 and from 10 to 250. The get
    // button is centred at the same height and overlaps both, so it should not be shown together
    // with them.
    task.buttontaskstart =
        Wire(AddButton(b, "ButtonTaskStart", {0.5f, 0.0f}, {-120, 56}, {220, 72}, "Start", true), taskObj,
             "ButtonTaskStart")
            ->gameObject();
    task.buttontaskskip =
        Wire(AddButtonCaption(b, "ButtonTaskSkip", {0.5f, 0.0f}, {130, 56}, {240, 72}, "", false), taskObj,
             "ButtonTaskSkip")
            ->gameObject();
    // The caption is left blank at creation; the coin at the right edge marks it as an amount of
    // coins.
    AddCoinIcon(task.buttontaskskip.get(), "CoinIcon", {1.0f, 0.5f}, {-30, 0}, 30);
    task.buttontaskget = Wire(AddButton(b, "ButtonTaskGet", {0.5f, 0.0f}, {0, 56}, {260, 72}, "Get", true),
                              taskObj, "ButtonTaskGet")
                             ->gameObject();
    root->SetActive(false);
    task.paneltask = root;

    // The flying labels, above everything on the panel canvas.
    engine::Label* exp =
        AddTextLabel(canvas, "LabelExp", {0.5f, 0.5f}, {0, 0}, {200, 44}, "ExpUp", 34, Good());
    exp->outlineWidth = 2.0f;
    exp->outlineColor = White();
    // Both flying labels start hidden and are handed to UITask, which has to activate them before
    // they can be seen.
    exp->gameObject()->SetActive(false);
    task.labelexp = exp->gameObject();
    engine::Label* coin = AddLabel(canvas, "LabelCoin", {0.5f, 0.5f}, {0, 0}, {200, 50}, "+0", 40, CoinRim());
    coin->outlineWidth = 2.0f;
    coin->outlineColor = White();
    coin->gameObject()->SetActive(false);
    task.labelcoin = coin->gameObject();
}

void BuildLevelPanel(GameObject* canvas, UILevel& level, GameObject* levelObj) {
    GameObject* root = Modal(canvas, "LevelPanel", {980, 600});
    GameObject* b = root->FindChild("Body");
    engine::Label* top = AddLabel(b, "TopLabel", {0.5f, 1.0f}, {0, -44}, {400, 54}, "", 40, Text());
    Embolden(top, 1.0f);
    level.toplabel = top;
    Wire(AddButtonCaption(b, "ButtonClose", {1.0f, 1.0f}, {-40, -40}, {64, 64}, "×", false), levelObj,
         "ButtonClose");
    // Two rows of seven: level 1 is at (-372, 110), level 7 at (372, 110) and level 8 starts the
    // second row at (-372, -80). The object's name, its number and its argument count from 1,
    // while `buttonlist` counts from 0, so level n is `buttonlist[n - 1]`.
    for (int i = 0; i < 14; ++i) {
        const int col = i % 7, row = i / 7;
        engine::Widget* w = engine::UI::CreateWidget(
            std::to_string(i + 1), b, {0.5f, 0.5f},
            {-372.0f + 124.0f * float(col), 110.0f - 190.0f * float(row)}, {104, 104});
        GameObject* o = w->gameObject();
        // Every button starts with the locked picture. This name is an alias that
        // BuildHubInterface registers before it builds the panel.
        o->AddComponent<engine::Image>()->sprite = "LevelButtonHide";
        Wire(o->AddComponent<engine::Button>(), levelObj, "ButtonLevel", std::to_string(i + 1));
        engine::Label* n =
            AddLabel(o, "Number", {0.5f, 0.0f}, {0, -24}, {100, 36}, std::to_string(i + 1), 30, Text());
        Embolden(n, 1.0f);
        level.buttonlist.push_back(o);
    }
    // The detail of one level, over the buttons.
    GameObject* info = AddPanel(b, "LevelInfo", {0.5f, 0.5f}, {0, 0}, {940, 560})->gameObject();
    // The detail covers the level buttons, so it is made fully opaque to keep them from showing
    // through.
    if (auto* p = info->GetComponent<engine::Panel>()) p->color.a = 1.0f;
    engine::Label* cap = AddLabel(info, "Caption", {0.5f, 1.0f}, {0, -40}, {400, 50}, "", 36, Text());
    Embolden(cap, 1.0f);
    level.levelinfolevel = cap;
    Wire(AddButtonCaption(info, "ButtonCloseInfo", {1.0f, 1.0f}, {-40, -40}, {64, 64}, "×", false), levelObj,
         "ButtonCloseInfo");
    for (int i = 0; i < 4; ++i) {
        // With the 40 taken off below, the rows are centred at 110, -2, -114 and -226. They are
        // 112 apart and 100 high, which leaves gaps of 12, and the last ends at -276, just inside
        // the panel's lower edge at -280.
        const float y = 150.0f - 112.0f * float(i);
        // The task part covers -420 to 180 and the reward part 195 to 445. Both lists are filled
        // in the same pass, so equal indexes belong to the same row.
        level.levelInfotasklist.push_back(
            TaskArea(info, "TaskRow" + std::to_string(i), {-120, y - 40}, {600, 100}, 84, false));
        level.levelInforewardlist.push_back(
            TaskArea(info, "RewardRow" + std::to_string(i), {320, y - 40}, {250, 100}, 84, true));
    }
    // The detail has its own switch inside the level panel. It is visible only while both it and
    // the panel's root are active.
    info->SetActive(false);
    level.levelinfo = info;
    level.panel = root;
}

void BuildUpgradePanel(GameObject* canvas, UIUpgrade& up, GameObject* upObj) {
    GameObject* root = Stretched("UpgradePanel", canvas);
    root->AddComponent<engine::Image>()->color = Veil();
    engine::Panel* bg = AddPanel(root, "BG", {0.5f, 0.5f}, {0, 0}, {660, 480});
    GameObject* b = bg->gameObject();
    engine::Label* title =
        AddTextLabel(b, "Title", {0.5f, 1.0f}, {0, -50}, {560, 70}, "LevelUp", 54, Primary());
    title->outlineWidth = 2.5f;
    title->outlineColor = White();
    up.newcaption =
        AddTextLabel(b, "NewAnimals", {0.5f, 1.0f}, {0, -116}, {560, 34}, "NewAnimals", 26, TextMuted())
            ->gameObject();
    // Four places 130 apart, at -195, -65, 65 and 195, are symmetrical about the middle. Their
    // sprites are not chosen here.
    for (int k = 0; k < 4; ++k)
        up.spriteicon.push_back(
            Picture(b, "Icon" + std::to_string(k), {0.5f, 0.5f}, {-195.0f + 130.0f * float(k), 36}, 116));
    GameObject* reward =
        AddRect(b, "Reward", {0.5f, 0.0f}, {0, 150}, {260, 64}, engine::Rgb(0xF3E6CF), 18)->gameObject();
    AddCoinIcon(reward, "CoinIcon", {0.0f, 0.5f}, {40, 0}, 46);
    engine::Label* coins = AddLabel(reward, "CoinLabel", {0.5f, 0.5f}, {24, 0}, {160, 50}, "0", 38, Text());
    Embolden(coins);
    up._label_coin = coins;
    Wire(AddButton(b, "ButtonBack", {0.5f, 0.0f}, {0, 56}, {240, 72}, "OK", true), upObj, "ButtonBack");
    root->SetActive(false);
    up._panel = root;
    up.upgrade = HubSounds::LevelUp();
}

// ---- settings, more apps, rating, social, prompt ----------------------------------------------------

void BuildSettings(GameObject* canvas, UISetting& set, GameObject* setObj) {
    // Hangs from the top-right corner below the gear: centred 270 down and 360 high, it starts 90
    // units from the top, while the gear ends at 50 + 39 = 89. It has no veil.
    engine::Panel* body = AddPanel(canvas, "SettingPanel", {1.0f, 1.0f}, {-250, -270}, {440, 360});
    GameObject* p = body->gameObject();
    body->color.a = 1.0f;
    GameObject* b = p;
    // Starts at 0.6 and takes 0.25 s, a smaller and quicker movement than Pop's default.
    Pop(p, 0.6f, 0.25f);
    AddTextLabel(b, "Title", {0.5f, 1.0f}, {0, -36}, {380, 44}, "Settings", 34, Text());
    // Builds one on/off row and returns the bar that strikes out its icon, not the button.
    // UISetting keeps these bars and shows or hides them.
    auto toggle = [&](const char* name, float y, const char* key, const char* icon, const char* op) {
        engine::Button* btn = AddButton(b, name, {0.5f, 1.0f}, {0, y}, {360, 70}, key, false);
        Picture(btn->gameObject(), "Icon", {0.0f, 0.5f}, {40, 0}, 46, icon);
        engine::Image* off = AddRect(btn->gameObject(), "Off", {0.0f, 0.5f}, {40, 0}, {56, 8}, Warning(), 4);
        // The bar is centred on the icon and made after it, so turned by 45 degrees it crosses it
        // out. It starts hidden, so the row reads as switched on until the bar is activated.
        off->transform().SetLocalEulerAngles({0, 0, 45});
        off->gameObject()->SetActive(false);
        Wire(btn, setObj, op);
        return off->gameObject();
    };
    set._musicclose = toggle("ButtonMusic", -104, "Music", "IconMusic", "ButtonMusic");
    set._soundclose = toggle("ButtonSound", -184, "Sound", "IconSound", "ButtonSound");
    AddTextLabel(b, "RenameTitle", {0.5f, 1.0f}, {0, -250}, {380, 30}, "TownName", 24, TextMuted());
    engine::Image* field = AddRect(b, "TownInput", {0.5f, 1.0f}, {-62, -306}, {250, 60}, White(), 14);
    auto* input = field->gameObject()->AddComponent<engine::TextInput>();
    input->maxLength = 24;  // room to type; the rename checks 1 to 16 after trimming
    engine::Label* text = AddLabel(field->gameObject(), "Text", {0.5f, 0.5f}, {0, 0}, {230, 48}, "", 26,
                                   Text(), engine::TextAnchor::MiddleLeft);
    text->wrap = false;
    text->autoSize = true;
    input->textLabel = text;
    // Submitting the field and pressing OK run the same operation. Neither passes the typed text
    // along; UISetting reaches the field through `townInput`.
    input->onSubmitCalls.push_back({setObj, "ButtonRename", {}});
    set.townInput = input;
    Wire(AddButton(b, "ButtonRename", {0.5f, 1.0f}, {130, -306}, {116, 64}, "OK", true), setObj,
         "ButtonRename");
    p->SetActive(false);
    set.panel = p;
}

void BuildMoreApps(GameObject* canvas, UIControl& ctl, GameObject* ctlObj) {
    GameObject* root = Modal(canvas, "MoreAppPanel", {940, 560});
    GameObject* b = root->FindChild("Body");
    AddTextLabel(b, "Title", {0.5f, 1.0f}, {0, -44}, {500, 50}, "MoreApps", 38, Text());
    Wire(AddButtonCaption(b, "ButtonClose", {1.0f, 1.0f}, {-40, -40}, {64, 64}, "×", false), ctlObj,
         "CloseMoreApp");
    // The list holds 17 names and has to match kMoreAppCount. A larger count would leave null
    // pointers at the end of the array, and a smaller one would not compile.
    static const char* names[UIControl::kMoreAppCount] = {
        "Forest Dash", "Pond Puzzle", "Farm Friends", "Ocean Pals", "Sky Hopper", "Bug Garden",
        "Panda Park",  "Bird Song",   "Snow Sled",    "Cat Cafe",   "Dino Dig",   "Bee Hive",
        "Horse Trail", "Owl Night",   "Turtle Bay",   "Rabbit Run", "Lion Pride"};
    for (int k = 0; k < UIControl::kMoreAppCount; ++k) {
        // Four columns, filled row by row. The last of the 17, k = 16, falls in row 4, column 0,
        // at y = -120 - 312 = -432, so its lower edge at -464 still fits the 560-high body.
        const int col = k % 4, row = k / 4;
        engine::Button* a = AddButtonCaption(b, std::to_string(k), {0.5f, 1.0f},
                                             {-330.0f + 220.0f * float(col), -120.0f - 78.0f * float(row)},
                                             {204, 64}, names[k], k % 2 == 0);
        Wire(a, ctlObj, "ClickMoreApp", std::to_string(k));
    }
    ctl.MoreAppPanel = root;
}

void BuildRate(GameObject* canvas, UIControl& ctl, GameObject* ctlObj) {
    GameObject* root = Modal(canvas, "RatePanel", {600, 360});
    GameObject* b = root->FindChild("Body");
    AddTextLabel(b, "Message", {0.5f, 1.0f}, {0, -90}, {520, 100}, "RateText", 32, Text())->wrap = true;
    // The stars are only pictures: they take no taps and have no button, so no score can be picked
    // here.
    for (int s = 0; s < 5; ++s)
        Picture(b, "Star" + std::to_string(s), {0.5f, 0.5f}, {-120.0f + 60.0f * float(s), 10}, 50,
                "IconStar");
    Wire(AddButton(b, "ButtonRateUs", {0.5f, 0.0f}, {-120, 64}, {210, 72}, "Rate", true), ctlObj, "Rate");
    Wire(AddButton(b, "ButtonShare", {0.5f, 0.0f}, {120, 64}, {210, 72}, "Share", false), ctlObj, "Share");
    Wire(AddButtonCaption(b, "ButtonClose", {1.0f, 1.0f}, {-40, -40}, {64, 64}, "×", false), ctlObj,
         "CloseRatePanel");
    ctl.RatePanel = root;
}

void BuildSocial(GameObject* canvas, UIControl& ctl, GameObject* ctlObj) {
    // The body of this panel is named "Panel", and it is shown without a pop tween. The root has
    // the same tap-catching veil as the Modal panels.
    GameObject* root = Stretched("SocialPanel", canvas);
    root->AddComponent<engine::Image>()->color = Veil();
    engine::Panel* body = AddPanel(root, "Panel", {0.5f, 0.5f}, {0, 0}, {560, 320});
    GameObject* b = body->gameObject();
    AddTextLabel(b, "Title", {0.5f, 1.0f}, {0, -50}, {480, 50}, "Social", 38, Text());
    AddTextLabel(b, "Message", {0.5f, 0.5f}, {0, 10}, {480, 90}, "FollowUs", 28, TextMuted())->wrap = true;
    Wire(AddButton(b, "ButtonCloseSocial", {0.5f, 0.0f}, {0, 58}, {200, 70}, "OK", true), ctlObj,
         "CloseFaceBook");
    root->SetActive(false);
    ctl.facebook = root;
}

void BuildPrompt(GameObject* canvas, UIPrompt& prompt) {
    GameObject* root = Stretched("PromptPanel", canvas);
    engine::Panel* strip = AddPanel(root, "PromptBg", {0.5f, 1.0f}, {0, 100}, {700, 84});
    strip->color = engine::Rgb(0x4A3B2A, 0.94f);
    strip->borderColor = Coin();
    // The prompt is a notice over whatever is on screen, so it must not take taps meant for the
    // interface beneath it.
    strip->raycastTarget = false;
    engine::Label* msg =
        AddLabel(strip->gameObject(), "Message", {0.5f, 0.5f}, {0, 0}, {660, 64}, "", 30, White());
    msg->autoSize = true;
    prompt.message = msg;
    prompt._spritebg = strip->gameObject();
    // `_out` is the strip's resting place, 100 units above the canvas's top edge; at 84 high it is
    // wholly out of view. `_in` is 240 lower, which puts the strip's centre 140 below that edge.
    prompt._out = strip->transform().localPosition();
    prompt._in = prompt._out + glm::vec3(0, -240, 0);
    prompt._clipshow = HubSounds::Chime();
    root->SetActive(false);
    prompt._panel = root;
}

// Sprites the hub names that the game's sprite set knows by other names.
void AliasSprite(const char* name, const char* source) {
    // An existing sprite of that name is kept, so repeated calls change nothing. If the source is
    // not registered either, no alias is made and nothing is reported.
    if (engine::SpriteRegistry::Has(name)) return;
    if (const engine::Sprite* s = engine::SpriteRegistry::Find(source))
        engine::SpriteRegistry::Add(name, s->texture, s->uv, s->size, s->textureId);
}

}  // namespace

// Creates the canvases and component objects, passes each component to a builder that fills in its
// references, and then gives the manager the menu canvas. The components must exist before the
// builders run, because the buttons are wired to their objects.
GameObject* BuildHubInterface(PlayerSceneMainManager& manager) {
    AliasSprite("LevelButtonShow", "Coin");
    AliasSprite("LevelButtonHide", "LevelLocked");

    // The component objects first, so the menu can bind to them.
    GameObject* menuCanvas = AddCanvas("MenuCanvas", 0);
    GameObject* menu = Stretched("UIControl", menuCanvas);
    auto* ctl = menu->AddComponent<UIControl>();
    // UITask is placed under the menu, not on the panel canvas, so the task card is hidden
    // whenever the menu is.
    GameObject* taskObj = Stretched("UITask", menu);
    auto* task = taskObj->AddComponent<UITask>();

    GameObject* panels = AddCanvas("PanelCanvas", 20);
    GameObject* houseObj = Stretched("UIHouse", panels);
    auto* house = houseObj->AddComponent<UIHouse>();
    GameObject* shopObj = Stretched("UIShop", panels);
    auto* shop = shopObj->AddComponent<UIShop>();
    GameObject* levelObj = Stretched("UILevel", panels);
    auto* level = levelObj->AddComponent<UILevel>();
    GameObject* upObj = Stretched("UIUpgrade", panels);
    auto* up = upObj->AddComponent<UIUpgrade>();
    BuildMenu(menu, *ctl, menu, taskObj, *task);
    // After the menu's buttons, so the settings panel draws over them.
    GameObject* setObj = Stretched("UISetting", menu);
    auto* set = setObj->AddComponent<UISetting>();
    BuildSettings(setObj, *set, setObj);
    BuildHousePanel(houseObj, *house, houseObj);
    BuildShop(shopObj, *shop, shopObj);
    BuildTaskCard(taskObj, *task, taskObj);
    BuildLevelPanel(levelObj, *level, levelObj);
    BuildUpgradePanel(upObj, *up, upObj);
    // These three panels belong to UIControl but sit on the panel canvas, so they draw above the
    // menu. Their buttons therefore target `menu`, the object that has the component, and not
    // their own parent.
    GameObject* more = Stretched("MoreApps", panels);
    BuildMoreApps(more, *ctl, menu);
    BuildRate(more, *ctl, menu);
    BuildSocial(more, *ctl, menu);
    ads::BuildMoreGamesPanel(panels);

    // Coins that fly to the wallet after a purchase or a coin reward, over every panel.
    GameObject* burstCanvas = AddCanvas("BurstCanvas", 60);
    GameObject* burstObj = Stretched("CoinBurst", burstCanvas);
    auto* burst = burstObj->AddComponent<CoinBurst>();
    // The wallet's coin icon in coordinates measured from the centre of a 1280 by 720 canvas. The
    // card's left edge is at 138 - 118 = 20 and the icon 40 further in, hence 60 from the left and
    // 50 from the top: (-580, 310). This is a fixed number, so moving the wallet card means
    // changing it too.
    burst->wallet = {-640.0f + 60.0f, 360.0f - 50.0f, 0.0f};
    // Ten coins are made in advance and kept hidden, so CoinBurst can reuse them for each burst.
    for (int k = 0; k < 10; ++k) {
        GameObject* c = AddCoinIcon(burstObj, "Coin" + std::to_string(k), {0.5f, 0.5f}, {0, 0}, 40);
        // The coins fly over every panel and must not catch taps on the way. The icon can be made
        // of several nested images and panels, so the flag is cleared on all of them and not just
        // on the root.
        if (auto* img = c->GetComponent<engine::Image>()) img->raycastTarget = false;
        for (auto* g : c->GetComponentsInChildren<engine::Image>(true)) g->raycastTarget = false;
        for (auto* g : c->GetComponentsInChildren<engine::Panel>(true)) g->raycastTarget = false;
        c->SetActive(false);
        burst->coins.push_back(c);
    }

    GameObject* promptCanvas = AddCanvas("PromptCanvas", 70);
    GameObject* promptObj = Stretched("UIPrompt", promptCanvas);
    BuildPrompt(promptObj, *promptObj->AddComponent<UIPrompt>());

    // The manager gets the whole canvas, so hiding it takes the menu, the task card and the
    // settings panel away together, while the panel canvas stays. The function returns the
    // UIControl object inside it instead.
    manager.uiobj = menuCanvas;
    return menu;
}

namespace {
// One task icon: the animal's portrait on a round card, with the "Light" ring of a finished task.
GameObject* BuildTaskIcon() {
    // Built without a parent; Instantiate supplies one for the copy. The size matches the
    // "TaskZero" widget on the board.
    GameObject* icon =
        engine::UI::CreateWidget("TaskIcon", nullptr, {0.5f, 1.0f}, {0, 0}, {71, 72})->gameObject();
    auto* face = icon->AddComponent<engine::Image>();
    face->color = White();
    face->cornerRadius = 20;
    // No call is attached here, so an icon made from the template does nothing when tapped until
    // one is added.
    icon->AddComponent<engine::Button>();
    // At 81 by 82 it reaches 5 units past the card on each side. It is added before the portrait,
    // which therefore draws over it.
    engine::Image* light = AddRect(icon, "Light", {0.5f, 0.5f}, {0, 0}, {81, 82}, Good(), 24);
    light->raycastTarget = false;
    Picture(icon, "Portrait", {0.5f, 0.5f}, {0, 0}, 64);
    // The dot is a child of the light, so switching the light off hides both.
    AddCircle(light->gameObject(), "Dot", {1.0f, 1.0f}, {-8, -8}, 22, Coin(), White(), 2);
    return icon;
}
}  // namespace

void RegisterHubTaskIconTemplate() {
    // The check is what makes repeated calls harmless: a template that is already registered is
    // left as it is.
    if (!engine::Templates::Exists("HubTaskIcon")) engine::Templates::Register("HubTaskIcon", BuildTaskIcon);
}

}  // namespace hub
