// The runner scene's assembly: camera, light, track pools, controller, input, HUD, menus, tutorial
// and the `runner` automation command (see runner_scene.h for the names).
#include "runner/runner_scene.h"

#include <cstdio>
#include <sstream>
#include <string>

#include "core/art/animal_pose.h"
#include "core/audio/audio_manager.h"
#include "core/audio/game_sounds.h"
#include "core/look/look.h"
#include "core/scene_names.h"
#include "core/state/game_data.h"
#include "core/state/game_prefs_key.h"
#include "core/util/object_pool.h"
#include "engine/audio/synth.h"
#include "engine/flow/static_ops.h"
#include "engine/object/game_object.h"
#include "engine/object/scene.h"
#include "engine/render/color.h"
#include "engine/render/scene/camera.h"
#include "engine/render/scene/light.h"
#include "engine/text/localization.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "engine/ui/tweens.h"
#include "engine/ui/ui.h"
#include "engine/ui/widget.h"
#include "runner/autopilot.h"
#include "runner/game_controller.h"
#include "runner/monsters_control.h"
#include "runner/player_camera.h"
#include "runner/player_controller.h"
#include "runner/runner_art.h"
#include "runner/ui_control.h"

namespace runner {

using engine::GameObject;
using engine::Rgb;
namespace look = core::look;

namespace {

// ---- sounds ---------------------------------------------------------------------------------------

namespace synth = engine::synth;

// The buffer is taken by value and moved into the clip, so a caller hands over its own buffer and
// must not use it afterwards. Peak sets the loudness of one sound against another: the swipe at
// 0.25 stays well under the hit at 0.5. The short fade comes last, so the clip ends in silence
// instead of a click.
engine::AudioClipPtr Clip(const char* name, synth::Buffer b, float peak) {
    synth::Normalize(b, peak);
    synth::FadeOut(b, 0.01f);
    return engine::AudioClip::Create(name, std::move(b));
}

// The clips are synthesized in code rather than loaded from files. The constructor follows one
// pattern per clip: make a raw wave or noise, filter it where it is too harsh or too dull, shape
// it with a decay, then let Clip level it. A new sound needs a field here, its recipe in the
// constructor and an assignment in BuildScene's onPlayerSpawned.
struct Sounds {
    engine::AudioClipPtr swipe, roll, hit, pad, jump, crash, pickUp;
    Sounds() {
        using namespace engine::synth;
        Buffer s = Noise(0.12f, 7, 0.6f);
        HighPass(s, 1800.0f);
        ApplyDecay(s, 0.03f, 0.01f);
        swipe = Clip("runner_swipe", std::move(s), 0.25f);
        Buffer r = Noise(0.3f, 11, 0.6f);
        LowPass(r, 900.0f);
        ApplyDecay(r, 0.1f, 0.01f);
        roll = Clip("runner_roll", std::move(r), 0.3f);
        // The hit has two layers of equal length, 0.25 s each: a low sine for the weight and
        // filtered noise for the slap. They are mixed before the decay so that both die away
        // together.
        Buffer h = Tone(Wave::Sine, 90.0f, 0.25f, 1.0f);
        Buffer hn = Noise(0.25f, 5, 0.5f);
        LowPass(hn, 1200.0f);
        // Named hit2 because plain hit would hide the member that receives the finished clip.
        Buffer hit2 = Mix({&h, &hn});
        ApplyDecay(hit2, 0.06f, 0.002f);
        hit = Clip("runner_hit", std::move(hit2), 0.5f);
        Buffer p = Sweep(Wave::Triangle, 300.0f, 1200.0f, 0.3f, 0.8f);
        ApplyDecay(p, 0.15f, 0.005f);
        pad = Clip("runner_pad", std::move(p), 0.4f);
        Buffer j = Sweep(Wave::Sine, 380.0f, 700.0f, 0.16f, 0.8f);
        ApplyDecay(j, 0.08f, 0.004f);
        jump = Clip("runner_jump", std::move(j), 0.3f);
        Buffer c = Sweep(Wave::Triangle, 520.0f, 140.0f, 0.6f, 0.8f);
        ApplyDecay(c, 0.25f, 0.005f);
        crash = Clip("runner_crash", std::move(c), 0.45f);
        Buffer u = Chord(Wave::Triangle, {76.0f, 83.0f, 88.0f}, 0.35f, 0.9f);
        ApplyDecay(u, 0.12f, 0.003f);
        pickUp = Clip("runner_pickup", std::move(u), 0.4f);
    }
};
// The set is built on the first call and then kept for the rest of the process. The cost of
// synthesis therefore falls on the first runner spawned, and a restarted scene reuses the same
// clips.
const Sounds& TheSounds() {
    static const Sounds s;
    return s;
}

// ---- interface pieces -----------------------------------------------------------------------------

engine::Button* Wire(engine::Button* button, GameObject* ui, const char* name) {
    // The last argument is the action UIControl::OnButtonClick compares against, not the button's
    // object name. A string with no branch there still plays the click and sets lastButton but
    // does nothing more, so a typing error here shows up as a dead button rather than as a failed
    // build.
    button->AddCall(ui, "OnButtonClick", std::string(name));
    return button;
}

// A bold label that starts as "0". The builders keep the returned pointer in a field of UIControl
// or GameEnd, and those classes write the real value later.
engine::Label* Number(GameObject* parent, std::string name, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
                      float fontSize, glm::vec4 color = look::Text(),
                      engine::TextAnchor align = engine::TextAnchor::MiddleCenter) {
    engine::Label* l =
        look::AddLabel(parent, std::move(name), anchor, pos, size, "0", fontSize, color, align);
    look::Embolden(l);
    return l;
}

// A small picture of a magnet or a doubler gem for the power-up bars.
void PowerIcon(GameObject* parent, bool magnet) {
    // The magnet is put together from rectangles around x = 26. With positions read as centres,
    // the base, 26 wide, covers 13 to 39, and the legs, 8 wide at 17 and 35, end at the same two
    // edges. Moving one piece means moving the others with it.
    if (magnet) {
        look::AddRect(parent, "IconBase", {0.0f, 0.5f}, {26, -8}, {26, 9}, look::Warning(), 2);
        look::AddRect(parent, "IconLeft", {0.0f, 0.5f}, {17, 2}, {8, 22}, look::Warning(), 2);
        look::AddRect(parent, "IconRight", {0.0f, 0.5f}, {35, 2}, {8, 22}, look::Warning(), 2);
        look::AddRect(parent, "TipLeft", {0.0f, 0.5f}, {17, 13}, {8, 6}, look::White(), 1);
        look::AddRect(parent, "TipRight", {0.0f, 0.5f}, {35, 13}, {8, 6}, look::White(), 1);
    } else {
        // The doubler is a coin-rimmed disc with a "2" at the same centre, x = 26, so both
        // power-up rows line up with their labels and bars.
        look::AddCircle(parent, "Icon", {0.0f, 0.5f}, {26, 0}, 30, Rgb(0xA77BDB), look::Coin(), 3);
        look::AddLabel(parent, "IconText", {0.0f, 0.5f}, {26, 0}, {30, 28}, "2", 22, look::White());
    }
}

// Creates the widget and hands its bar component back through out, because the caller needs the
// component while the return value is the widget. The size and place are fixed here, so the two
// power-up rows match.
engine::Widget* Bar(GameObject* parent, const char* name, glm::vec4 color, engine::ProgressBar** out) {
    engine::Widget* w = engine::UI::CreateWidget(name, parent, {0.0f, 0.5f}, {196, 0}, {100, 16});
    // The engine's bar is meant, so the namespace must stay: runner has a ProgressBar of its own,
    // the component that drains the power-ups and writes its result into bars like this one.
    auto* bar = w->gameObject()->AddComponent<engine::ProgressBar>();
    bar->fillColor = color;
    bar->backgroundColor = look::PanelBorder();
    bar->cornerRadius = 8;
    // Starts full; ProgressBar::Update overwrites the value with the clamped fill.
    bar->value = 1.0f;
    *out = bar;
    return w;
}

// Builds the overlay seen during a run and stores the parts that change in ui and bars, which is
// how UIControl and ProgressBar reach them later. The indicators and banners are completed first
// and then switched off, so the code that shows them has only to activate an object. uiObj is the
// object that receives the button calls.
void BuildHud(GameObject* canvas, UIControl& ui, ProgressBar& bars, GameObject* uiObj) {
    GameObject* hud = look::Stretched("HUD", canvas);
    ui.HUD = hud;

    GameObject* coins = look::AddPanel(hud, "CoinPanel", {0.0f, 1.0f}, {130, -52}, {220, 76})->gameObject();
    ui.coinIcon = look::AddCoinIcon(coins, "CoinIcon", {0.0f, 0.5f}, {42, 0}, 50);
    ui.coinsCountText = Number(coins, "CoinsCount", {0.0f, 0.5f}, {138, 0}, {140, 56}, 42);

    GameObject* dist = look::AddPanel(hud, "DistancePanel", {0.5f, 1.0f}, {0, -52}, {300, 76})->gameObject();
    ui.distanceCountText = Number(dist, "DistanceCount", {0.5f, 0.5f}, {-18, 0}, {210, 56}, 44);
    look::AddLabel(dist, "DistanceUnit", {1.0f, 0.5f}, {-30, -4}, {40, 40}, "m", 30, look::TextMuted());

    engine::Panel* multi = look::AddPanel(hud, "MultiplierPanel", {0.0f, 1.0f}, {82, -128}, {124, 54});
    multi->color = Rgb(0xA77BDB, 0.96f);
    ui.multiplierCountText =
        Number(multi->gameObject(), "MultiplierCount", {0.5f, 0.5f}, {0, 0}, {110, 46}, 34, look::White());

    // The caption is empty because the pause sign is drawn by hand. Two bars 12 wide at x = -12
    // and x = 12 leave a gap of 12 between them.
    engine::Button* pause =
        look::AddButtonCaption(hud, "ButtonPause", {1.0f, 1.0f}, {-62, -52}, {84, 76}, "", false);
    for (float x : {-12.0f, 12.0f})
        look::AddRect(pause->gameObject(), x < 0 ? "BarLeft" : "BarRight", {0.5f, 0.5f}, {x, 0}, {12, 36},
                      look::White(), 3);
    Wire(pause, uiObj, "Pause");

    // The power-up bars, shown while a power-up runs.
    GameObject* mag =
        look::AddPanel(hud, "MagnetIndicator", {0.0f, 1.0f}, {150, -196}, {260, 52})->gameObject();
    PowerIcon(mag, true);
    look::AddTextLabel(mag, "MagnetLabel", {0.0f, 0.5f}, {96, 0}, {80, 30}, "RunnerMagnet", 22,
                       look::TextMuted());
    // Bar writes through a raw pointer, so a local takes the result before it goes into the field
    // of the runner's ProgressBar component.
    engine::ProgressBar* mbar = nullptr;
    Bar(mag, "MagnetBar", look::Warning(), &mbar);
    bars.magnetProgressBar = mbar;
    mag->SetActive(false);
    ui.magnetIndicator = mag;

    GameObject* mul =
        look::AddPanel(hud, "MultiplierIndicator", {0.0f, 1.0f}, {150, -256}, {260, 52})->gameObject();
    PowerIcon(mul, false);
    look::AddTextLabel(mul, "MultiplierLabel", {0.0f, 0.5f}, {96, 0}, {80, 30}, "RunnerDouble", 22,
                       look::TextMuted());
    engine::ProgressBar* xbar = nullptr;
    Bar(mul, "MultiplierBar", Rgb(0xA77BDB), &xbar);
    bars.multiplierProgressBar = xbar;
    mul->SetActive(false);
    ui.multiplierIndicator = mul;

    // Banners.
    engine::Panel* power = look::AddPanel(hud, "PowerUpBanner", {0.5f, 1.0f}, {0, -140}, {420, 60});
    power->color = Rgb(0xFF8C42, 0.96f);
    // Left empty here: ShowPowerIndicatorAnim fills in the localized text each time the banner
    // appears.
    ui.powerUpIndicatorText = look::AddLabel(power->gameObject(), "PowerUpText", {0.5f, 0.5f}, {0, 0},
                                             {390, 48}, "", 32, look::White());
    look::Embolden(ui.powerUpIndicatorText.get());
    power->gameObject()->SetActive(false);
    ui.powerIndicator = power->gameObject();

    GameObject* best =
        look::AddPanel(hud, "HighestScoreBanner", {1.0f, 1.0f}, {-150, -136}, {230, 56})->gameObject();
    look::AddTextLabel(best, "HighestScoreTitle", {0.0f, 0.5f}, {54, 0}, {90, 36}, "Best", 26,
                       look::TextMuted());
    // ShowHighestIndicatorAnim replaces the "0" with the stored best distance just before the
    // banner is shown.
    ui.highestScoreText = Number(best, "HighestScoreText", {1.0f, 0.5f}, {-72, 0}, {130, 44}, 30);
    ui.highestScoreText->autoSize = true;  // "1547.2" fits as well as "0"
    best->SetActive(false);
    ui.highestScore = best;
}

// A green banner with a button to the hub. Its action "YesBtnUnLock" shares the branch of "Home",
// so pressing it pays the run's coins and leaves the scene. UIControl::Start records the place
// given here as the banner's resting position and both slides are measured from it, so the panel
// has to be placed before Start runs.
void BuildUnlockBanner(GameObject* canvas, UIControl& ui, GameObject* uiObj) {
    engine::Panel* p = look::AddPanel(canvas, "UnlockPanel", {0.5f, 0.0f}, {0, 96}, {560, 156});
    p->color = Rgb(0x58B947, 0.96f);
    look::AddTextLabel(p->gameObject(), "UnlockText", {0.5f, 1.0f}, {0, -36}, {520, 48}, "RunnerTaskDone", 32,
                       look::White());
    Wire(look::AddButton(p->gameObject(), "ButtonToBoard", {0.5f, 0.0f}, {0, 44}, {240, 64}, "RunnerToBoard",
                         false),
         uiObj, "YesBtnUnLock");
    p->gameObject()->SetActive(false);
    ui.panelunlcok = p->gameObject();
}

// The pause window is kept in the field ResumeMenuParent. "Pause" swaps it for the HUD, "Resume"
// swaps them back, and the other two buttons leave the scene through UIControl::Leave, which
// restores the time scale.
void BuildPause(GameObject* dialogs, UIControl& ui, GameObject* uiObj) {
    GameObject* window = look::Stretched("PauseMenu", dialogs);
    GameObject* box = look::ModalBox(window, {520, 440});
    look::Embolden(
        look::AddTextLabel(box, "PauseTitle", {0.5f, 1.0f}, {0, -62}, {460, 70}, "Paused", 52, look::Text()));
    Wire(look::AddButton(box, "ButtonResume", {0.5f, 0.5f}, {0, 30}, {320, 84}, "Resume", true), uiObj,
         "Resume");
    Wire(look::AddButton(box, "ButtonRestart", {0.5f, 0.5f}, {0, -70}, {320, 76}, "Restart", false), uiObj,
         "Restart");
    Wire(look::AddButton(box, "ButtonHome", {0.5f, 0.5f}, {0, -160}, {320, 76}, "Home", false), uiObj,
         "Home");
    window->SetActive(false);
    ui.ResumeMenuParent = window;
}

// Builds two windows that replace one another: the continue offer and the notice that the wallet
// is too small. The offer's three buttons pay with coins, watch a video or give up. Giving up and
// closing the notice both send "Okay", which ends the run and hides whichever of the two is open.
void BuildContinue(GameObject* dialogs, UIControl& ui, GameObject* uiObj) {
    GameObject* window = look::Stretched("ContinueScreen", dialogs);
    GameObject* box = look::ModalBox(window, {600, 500});
    look::Embolden(look::AddTextLabel(box, "ContinueTitle", {0.5f, 1.0f}, {0, -58}, {540, 70},
                                      "RunnerContinue", 52, look::Text()),
                   1.5f);
    // The countdown: the seconds left in a clock face and a bar that empties.
    look::AddCircle(box, "ClockBack", {0.5f, 1.0f}, {0, -160}, 112, look::Primary());
    look::AddCircle(box, "ClockFace", {0.5f, 1.0f}, {0, -160}, 90, look::White());
    look::AddRect(box, "ClockBarBack", {0.5f, 1.0f}, {0, -236}, {320, 14}, look::PanelBorder(), 7);
    engine::Image* bar =
        look::AddRect(box, "ClockBar", {0.5f, 1.0f}, {0, -236}, {320, 14}, look::Primary(), 7);
    // Filled and horizontal so that fillAmount alone shortens the bar. UIControl::Update sets it
    // to the time left divided by the full time: 2 s left of 5 gives 0.4. The field is called
    // countdownRing although it holds a straight bar.
    bar->type = engine::ImageType::Filled;
    bar->fillMethod = engine::FillMethod::Horizontal;
    ui.countdownRing = bar;
    // Shares the centre of the clock face, and is narrow because the countdown shows a single
    // digit.
    ui.countdownText = Number(box, "CountdownText", {0.5f, 1.0f}, {0, -160}, {80, 70}, 56);

    engine::Button* pay =
        look::AddButtonCaption(box, "ButtonCoinContinue", {0.5f, 0.0f}, {-140, 150}, {240, 84}, "", true);
    look::AddCoinIcon(pay->gameObject(), "PriceCoin", {0.5f, 0.5f}, {-40, 0}, 44);
    // The price is written when the offer opens, from the same GameData::Coin_relive that the
    // payment uses, so the label and the charge agree.
    ui.continuePriceText =
        Number(pay->gameObject(), "PriceText", {0.5f, 0.5f}, {30, 0}, {90, 50}, 40, look::White());
    Wire(pay, uiObj, "CoinContinue");
    Wire(look::AddButton(box, "ButtonVideoContinue", {0.5f, 0.0f}, {140, 150}, {240, 84}, "RunnerWatchVideo",
                         false),
         uiObj, "YesBtn");
    Wire(look::AddButton(box, "ButtonNoThanks", {0.5f, 0.0f}, {0, 56}, {240, 64}, "RunnerNoThanks", false),
         uiObj, "Okay");
    // Shows the saved coins, not those picked up in this run. UIControl refreshes it in Start and
    // again whenever the offer opens.
    GameObject* wallet =
        look::AddRect(box, "Wallet", {1.0f, 1.0f}, {-86, -40}, {140, 44}, Rgb(0xF3E6CF), 14)->gameObject();
    look::AddCoinIcon(wallet, "WalletCoin", {0.0f, 0.5f}, {24, 0}, 30);
    ui.walletText = Number(wallet, "WalletText", {0.0f, 0.5f}, {84, 0}, {90, 36}, 28);
    window->SetActive(false);
    ui.continueScreen = window;

    // While this notice replaces the offer the countdown stands still, because UIControl::Update
    // counts only when the offer itself is showing. The player can read it for as long as they
    // like.
    GameObject* poor = look::Stretched("NotEnoughCoins", dialogs);
    GameObject* pbox = look::ModalBox(poor, {520, 300});
    look::AddCoinIcon(pbox, "PoorCoin", {0.5f, 1.0f}, {0, -64}, 64);
    look::Embolden(look::AddTextLabel(pbox, "NotEnoughText", {0.5f, 1.0f}, {0, -140}, {460, 56},
                                      "RunnerNotEnough", 40, look::Warning()));
    Wire(look::AddButton(pbox, "ButtonNotEnoughOkay", {0.5f, 0.0f}, {0, 62}, {220, 76}, "RunnerOkay", true),
         uiObj, "Okay");
    poor->SetActive(false);
    ui.unSufficentCoins = poor;
}

// Builds the result window and the loading panel. The GameEnd component sits on the window itself,
// so activating the window is what starts its count-up through OnEnable. The three value labels,
// the badge and the button group are handed to it as fields.
void BuildGameEnd(GameObject* dialogs, UIControl& ui, GameObject* uiObj) {
    GameObject* window = look::Stretched("GameEndMenu", dialogs);
    GameObject* box = look::ModalBox(window, {640, 500});
    look::Embolden(look::AddTextLabel(box, "EndTitle", {0.5f, 1.0f}, {0, -62}, {560, 76}, "RunnerRunOver", 58,
                                      look::Text()),
                   1.5f);
    auto* end = window->AddComponent<GameEnd>();
    // One line of the result table. The name becomes part of the object names, and key is the
    // localization key of the title, or null for a row that shows a coin icon instead.
    struct Row {
        const char* name;
        const char* key;
        float y;
    };
    // Rows are 62 high and 75 apart, which leaves 13 between them. Their order is tied to kNames
    // and to the assignments after the loop: index 0 is the distance, 1 the coins and 2 the best.
    // Reordering one means reordering all three.
    const Row rows[] = {
        {"Distance", "RunnerDistance", -150}, {"Coins", nullptr, -225}, {"Best", "Best", -300}};
    engine::Label* values[3] = {};
    for (int i = 0; i < 3; ++i) {
        const Row& r = rows[i];
        GameObject* row = look::AddRect(box, std::string(r.name) + "Row", {0.5f, 1.0f}, {0, r.y}, {480, 62},
                                        Rgb(0xF3E6CF), 16)
                              ->gameObject();
        if (r.key)
            look::AddTextLabel(row, std::string(r.name) + "Title", {0.0f, 0.5f}, {120, 0}, {200, 48}, r.key,
                               32, look::TextMuted(), engine::TextAnchor::MiddleLeft);
        else
            look::AddCoinIcon(row, "CoinIcon", {0.0f, 0.5f}, {48, 0}, 44);
        static const char* const kNames[] = {"FinalScore", "FinalCoins", "BestScore"};
        values[i] = Number(row, kNames[i], {1.0f, 0.5f}, {-110, 0}, {190, 52}, 40, look::Text(),
                           engine::TextAnchor::MiddleRight);
    }
    end->finalScore = values[0];
    end->finalCoins = values[1];
    end->bestScore = values[2];
    // Starts hidden and slightly tilted. GameEnd::OnEnable turns it on when the run beats the
    // stored distance and off when it does not.
    engine::Panel* badge = look::AddPanel(box, "NewBest", {1.0f, 1.0f}, {-96, -40}, {170, 48});
    badge->color = look::Good();
    badge->gameObject()->transform().SetLocalEulerAngles({0, 0, -8});
    look::AddTextLabel(badge->gameObject(), "NewBestText", {0.5f, 0.5f}, {0, 0}, {160, 40}, "RunnerNewBest",
                       28, look::White());
    badge->gameObject()->SetActive(false);
    end->newBestScore_Image = badge->gameObject();
    // The two buttons share a parent so that GameEnd can hide them together while the numbers
    // count up and show them in one step at the end.
    GameObject* buttons =
        engine::UI::CreateWidget("ButtonGroup", box, {0.5f, 0.0f}, {0, 80}, {560, 90})->gameObject();
    Wire(look::AddButton(buttons, "ButtonEndRestart", {0.5f, 0.5f}, {-130, 0}, {240, 84}, "Restart", true),
         uiObj, "Restart");
    Wire(look::AddButton(buttons, "ButtonEndHome", {0.5f, 0.5f}, {130, 0}, {240, 84}, "Home", false), uiObj,
         "Home");
    end->buttonGroup = buttons;
    window->SetActive(false);
    ui.GameEndMenuParent = window;

    // A veil with a "Loading" box, shown by the "Restart", "Home" and "YesBtnUnLock" actions just
    // before the asynchronous scene load, so the player sees that the press was taken.
    GameObject* loading = look::Stretched("LoadingPanel", dialogs);
    loading->AddComponent<engine::Image>()->color = look::Veil();
    look::AddTextLabel(look::AddPanel(loading, "LoadingBox", {0.5f, 0.5f}, {0, 0}, {360, 110})->gameObject(),
                       "LoadingText", {0.5f, 0.5f}, {0, 0}, {320, 60}, "Loading", 40, look::Text());
    loading->SetActive(false);
    ui.loadingParent = loading;
}

// Two nested objects on purpose: the outer one carries the Tutorials component, the inner one
// holds what is visible. Tutorials can then hide the inner object without switching off the object
// it lives on. The HUD is passed in because the lesson hides it and brings it back, so BuildHud
// has to run first.
void BuildTutorial(GameObject* canvas, GameObject* hud) {
    GameObject* obj = look::Stretched("Tutorial", canvas);
    GameObject* parent = look::Stretched("TutorialParent", obj);
    engine::Panel* p = look::AddPanel(parent, "HintBox", {0.5f, 0.0f}, {0, 150}, {520, 170});
    auto* t = obj->AddComponent<Tutorials>();
    t->swipeInfo =
        look::AddLabel(p->gameObject(), "SwipeInfo", {0.5f, 0.0f}, {0, 36}, {480, 50}, "", 36, look::Text());
    look::Embolden(t->swipeInfo.get());
    // The hints: big chevrons pointing the way to swipe.
    auto arrow = [&](const char* name, const char* glyphs) {
        engine::Label* l = look::AddLabel(p->gameObject(), name, {0.5f, 1.0f}, {0, -58}, {240, 80}, glyphs,
                                          72, look::Primary());
        look::Embolden(l, 3.0f);
        l->gameObject()->SetActive(false);
        return l->gameObject();
    };
    t->swipeLeft_Obj = arrow("SwipeLeftHint", "<<<");
    t->swiperight_Obj = arrow("SwipeRightHint", ">>>");
    t->swipeUp_Obj = arrow("SwipeUpHint", "^ ^ ^");
    t->tutorialParent = parent;
    t->hud = hud;
}

// ---- the automation command -----------------------------------------------------------------------

std::string Json(const std::string& s) {
    // Wraps the text in quotes and puts a backslash before each quote or backslash inside it: a"b
    // comes out as "a\"b".
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Collects the state from the three singletons, and any of them may be absent. The player and
// interface parts end with their own comma, and the segment list, which is always written, closes
// the object. Leaving a part out therefore keeps the JSON valid: outside the runner scene the
// answer is {"runner":{"segments":[],"segmentsPlaced":0}}.
std::string StateJson() {
    std::ostringstream o;
    PlayerController* p = PlayerController::Static.get();
    UIControl* ui = UIControl::Static.get();
    GameController* gc = GameController::Static.get();
    o << "{\"runner\":{";
    if (p)
        o << "\"lane\":" << p->sim.lane << ",\"x\":" << p->sim.x << ",\"y\":" << p->sim.y
          << ",\"z\":" << p->sim.z << ",\"state\":" << Json(p->state()) << ",\"coins\":" << p->Coin << ",";
    if (ui) {
        o << "\"distance\":" << ui->inGameDistance
          << ",\"coinsText\":" << Json(ui->coinsCountText ? ui->coinsCountText->text : "")
          << ",\"distanceText\":" << Json(ui->distanceCountText ? ui->distanceCountText->text : "")
          << ",\"multiplierText\":" << Json(ui->multiplierCountText ? ui->multiplierCountText->text : "")
          << ",\"continueOffer\":" << (ui->continueShowing() ? "true" : "false")
          << ",\"gameEnd\":" << (ui->gameEndShowing() ? "true" : "false") << ",";
        if (ProgressBar* b = ui->progressBarScript.get()) {
            // Without a player both flags are false and both times are reported as 0.
            const bool m = p && p->isMagnetIndicator, x = p && p->isMultiplierIndicator;
            // Seconds left are the fill divided by the drain per second, the same rate
            // ProgressBar::Update uses. At level 0 the rate is 5 * 0.02 = 0.1, so a fill of 0.5
            // means 5 s. ProgressBar::Reflect repeats this formula, so a change to the rate has to
            // be made in all three places.
            o << "\"magnetLeft\":" << (m ? b->magnetFill / (float(5 - b->MagnetValue) * 0.02f) : 0.0f)
              << ",\"multiplierLeft\":"
              << (x ? b->multiplierFill / (float(5 - b->MultiplerValue) * 0.02f) : 0.0f) << ",";
        }
    }
    o << "\"segments\":[";
    if (gc)
        for (std::size_t i = 0; i < gc->live.size(); ++i)
            o << (i ? "," : "") << "{\"index\":" << gc->live[i]->index << ",\"z\":" << gc->live[i]->placed.z
              << "}";
    o << "],\"segmentsPlaced\":" << (gc ? gc->segmentsPlaced : 0) << "}}";
    return o.str();
}

// Answers with JSON, or sets error and returns an empty string. No argument means "state". A known
// word with too few arguments matches no branch and falls through to the usage text at the end.
std::string Command(const std::vector<std::string>& args, std::string& error) {
    const std::string sub = args.empty() ? "state" : args[0];
    if (sub == "state") return StateJson();
    if (sub == "swipe" && args.size() >= 2) {
        InputController* in = InputController::Static.get();
        if (!in) {
            error = "no runner input in this scene";
            return {};
        }
        const std::string& d = args[1];
        const Swipe s = d == "left"    ? Swipe::Left
                        : d == "right" ? Swipe::Right
                        : d == "up"    ? Swipe::Up
                        : d == "down"  ? Swipe::Down
                                       : Swipe::None;
        // None stands for a word that is not a direction; it is turned into an error here and
        // never reaches Act.
        if (s == Swipe::None) {
            error = "swipe left|right|up|down";
            return {};
        }
        // Goes straight to the input controller, without a simulated touch. The state returned is
        // read at once, before another frame has run.
        in->Act(s);
        return StateJson();
    }
    if (sub == "autopilot" && args.size() >= 2) {
        // The autopilot sits on the GameController object, so it is looked up by that name. The
        // object exists only where BuildScene has run, hence the error elsewhere.
        GameObject* g = GameObject::Find("GameController");
        Autopilot* a = g ? g->GetComponent<Autopilot>() : nullptr;
        if (!a) {
            error = "no runner in this scene";
            return {};
        }
        // "on" switches it on and any other word switches it off. The answer reads the flag back
        // instead of repeating the argument.
        a->SetEnabled(args[1] == "on");
        return "{\"autopilot\":" + std::string(a->enabled() ? "true" : "false") + "}";
    }
    if (sub == "select" && args.size() >= 3) {
        const int tag = std::atoi(args[1].c_str()), small = std::atoi(args[2].c_str());
        if (!core::GameCatalogue::IsAnimalTag(tag) || !core::GameCatalogue::IsSmallTag(small)) {
            error = "select TAG (0-6) SMALL (0-3)";
            return {};
        }
        // Both values are stored only after both have passed the check, so a refused pair leaves
        // the earlier choice whole. BuildScene reads the tag while assembling the scene, so a
        // track already running keeps its family.
        core::GamePrefsKey::CurrentSelectPlayerTag = tag;
        core::GamePrefsKey::CurrentSelectPlayerSmallTag = small;
        return "{\"tag\":" + std::to_string(tag) + ",\"small\":" + std::to_string(small) + "}";
    }
    if (sub == "lang" && args.size() >= 2) {  // the interface language, for screenshots of one scene
        if (!engine::Localization::SetLanguage(args[1])) {
            error = "lang English|Chinese";
            return {};
        }
        return "{\"language\":" + Json(engine::Localization::CurrentLanguage()) + "}";
    }
    error =
        "runner state | lang English|Chinese | swipe left|right|up|down | autopilot on|off | select TAG "
        "SMALL";
    return {};
}

}  // namespace

// Assembles the scene in order of need: the UIControl exists before the builders fill its fields,
// the HUD before the tutorial that hides it, and the camera and block parent before the
// GameController that points at them. No PlayerController is created here; the controller's spawn
// callback completes it later.
void BuildScene() {
    // A stored tag that is not a valid animal falls back to family 0, so the look, the run-up and
    // the pools are always built for a real family.
    const int family = core::GameCatalogue::IsAnimalTag(core::GamePrefsKey::CurrentSelectPlayerTag)
                           ? core::GamePrefsKey::CurrentSelectPlayerTag
                           : 0;
    const WorldLook& worldLook = LookOf(family);
    core::GameSounds::AddManager({engine::kMusicRunner});

    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->tag = "MainCamera";
    auto* cam = camObj->AddComponent<engine::Camera>();
    cam->backgroundColor = worldLook.sky;
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->fieldOfView = 58.0f;
    cam->farClipPlane = 170.0f;
    camObj->transform().SetPosition({0.0f, 9.0f, -16.0f});
    camObj->transform().SetEulerAngles({19.0f, 0.0f, 0.0f});
    auto* pcam = camObj->AddComponent<PlayerCamera>();
    pcam->currentCam = Cam::StartingCam;

    GameObject* sun = GameObject::Create("Sun");
    auto* light = sun->AddComponent<engine::Light>();
    light->intensity = 0.55f;
    sun->transform().SetEulerAngles(engine::Light::kDefaultSunEuler);

    // The track pools: enough copies of each segment for the longest stretch the track can hold.
    BuildRunUp(family);
    GameObject* blocks = GameObject::Create("NewBlockParent");
    // Pools are made for the chosen family alone, five copies of each segment. New returns the
    // pool's index in poolList; a negative one is skipped. Reserving 16 places in both lists lets
    // the copies move between active and inactive without a reallocation.
    for (int i = 0; i < kSegmentsPerWorld; ++i) {
        const int id = core::ObjectPoolManager::New(SegmentTemplateName(family, i), 5);
        if (id >= 0 && core::ObjectPoolManager::instance) {  // room enough that running never grows them
            core::Pool& pool = core::ObjectPoolManager::instance->poolList[std::size_t(id)];
            pool.activeList.reserve(16);
            pool.inactiveList.reserve(16);
        }
    }

    GameObject* inputObj = GameObject::Create("InputController");
    inputObj->AddComponent<InputController>();

    GameObject* canvas = look::AddCanvas("Canvas");
    GameObject* uiObj = GameObject::Create("UIControl");
    // UIControl and ProgressBar share one object. The link in progressBarScript is how the
    // `runner` command finds the power-up times.
    auto* ui = uiObj->AddComponent<UIControl>();
    auto* bars = uiObj->AddComponent<ProgressBar>();
    ui->progressBarScript = bars;
    BuildHud(canvas, *ui, *bars, uiObj);
    BuildUnlockBanner(canvas, *ui, uiObj);
    BuildTutorial(canvas, ui->HUD.get());
    GameObject* dialogs = look::AddCanvas("DialogCanvas", 50);
    BuildPause(dialogs, *ui, uiObj);
    BuildContinue(dialogs, *ui, uiObj);
    BuildGameEnd(dialogs, *ui, uiObj);

    GameObject* gcObj = GameObject::Create("GameController");
    gcObj->tag = "GameController";
    auto* gc = gcObj->AddComponent<GameController>();
    gc->NewWayDistance = kSegmentLength;
    gc->distanceToStopWorlds = kStopWorldsDistance;
    // All families are listed, although only the chosen one has pools. The names come from the
    // same SegmentTemplateName that named the pools, so a name taken from the chosen family's list
    // matches its pool.
    for (int f = 0; f < kFamilies; ++f)
        for (int i = 0; i < kSegmentsPerWorld; ++i)
            gc->Worlds[std::size_t(f)].push_back(SegmentTemplateName(f, i));
    // 28 is 7 animal tags times 4 small tags, the ranges that `runner select` accepts. Adding an
    // animal means changing this count as well.
    for (int a = 0; a < 28; ++a) gc->AllPlayers.push_back(RunnerTemplateName(a));
    gc->NewBlockParent = &blocks->transform();
    gc->cameraScript = pcam;
    gc->mainCameraTrans = &camObj->transform();
    // Added switched off, so a normal run is steered by the player until `runner autopilot on`.
    gcObj->AddComponent<Autopilot>()->SetEnabled(false);

    // The runner's sounds go to the runner when it is spawned.
    gc->onPlayerSpawned = [](PlayerController& p) {
        const Sounds& s = TheSounds();
        p.SwipClip = s.swipe;
        p.RollClip = s.roll;
        p.HitClip = s.hit;
        p.JumpTriggerClip = s.pad;
        p.JumpClip = s.jump;
        p.YunClip = s.crash;
        p.PickUpClip = s.pickUp;
    };
}

// Call this before the runner scene is loaded: it registers the poses, the templates whose names
// BuildScene uses, and BuildScene itself as the scene's builder. The command is registered here
// rather than in BuildScene, so it also answers in other scenes, which is why its branches check
// for missing objects.
void RegisterScene() {
    core::RegisterRunnerPoses();  // before any animator of the runner is built
    RegisterRunnerTemplates();
    engine::SceneManager::Register(core::kRunnerScene, BuildScene);
    engine::StaticOps::RegisterCommand(
        "runner", Command,
        "runner state | runner swipe left|right|up|down | runner autopilot on|off | runner select TAG "
        "SMALLTAG | runner lang English|Chinese",
        "the runner: its lane, position, state, distance, the run's coins, magnet and multiplier time left, "
        "the HUD labels, the continue offer, the segment list; a swipe; the dodging autopilot; the animal; "
        "the language");
}

}  // namespace runner
