// The zigzag scene's assembly: objects, names, layout, colours and the values set on the
// components (see zigzag_scene.h for the names).
#include "minigames/zigzag/zigzag_scene.h"

#include <string>

#include <glm/geometric.hpp>

#include "core/audio/audio_manager.h"
#include "core/audio/game_sounds.h"
#include "core/look/look.h"
#include "core/text/text_lookup.h"
#include "engine/audio/audio_source.h"
#include "engine/object/game_object.h"
#include "engine/object/scene.h"
#include "engine/render/color.h"
#include "engine/render/scene/camera.h"
#include "engine/render/scene/light.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/time/random.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "engine/ui/tweens.h"
#include "engine/ui/ui.h"
#include "engine/ui/widget.h"
#include "minigames/zigzag/zigzag_art.h"
#include "minigames/zigzag/zigzag_sounds.h"
#include "minigames/zigzag/zir_block.h"
#include "minigames/zigzag/zir_game_controller.h"
#include "minigames/zigzag/zir_player.h"
#include "minigames/zigzag/zir_tap_area.h"
#include "minigames/zigzag/zir_text_by_platform.h"

namespace zigzag {

using engine::GameObject;
using engine::Rgb;
namespace look = core::look;

namespace {

// Attaches the mesh with a default Material and returns the object, so callers can add tags and
// components or fetch the renderer later. A null parent makes a root object.
GameObject* MeshObject(std::string name, GameObject* parent, const art::MeshPtr& mesh) {
    GameObject* go = GameObject::Create(std::move(name), parent);
    go->AddComponent<engine::MeshRenderer>(mesh, engine::Material{});
    return go;
}

// A HUD card: a muted title over a bold number; it lets taps through to the tap area.
engine::Label* HudCard(GameObject* parent, const std::string& name, glm::vec2 pos, float width,
                       const char* titleKey, bool coinIcon = false) {
    // The label names built from name below ("ScoreValue", "CoinValue" and so on) are the ones
    // listed in the scene header, so renaming a card renames them too.
    engine::Panel* panel = look::AddPanel(parent, name, {0.5f, 1.0f}, pos, {width, 84});
    panel->raycastTarget = false;
    panel->color.a = 1.0f;
    GameObject* card = panel->gameObject();
    if (coinIcon) {
        look::AddCoinIcon(card, "CoinIcon", {0.0f, 0.5f}, {40, 0}, 48);
        // The number is centred in the space to the right of x = 64, past the icon. With width 180
        // its centre is at (180 + 64) / 2 = 122 and its box is 180 - 84 = 96 wide. This branch
        // returns early, so titleKey is not used and may be null.
        engine::Label* v = look::AddLabel(card, name + "Value", {0.0f, 0.5f}, {(width + 64) * 0.5f, 0},
                                          {width - 84, 52}, "0", 40, look::Text());
        look::Embolden(v);
        return v;
    }
    look::AddTextLabel(card, name + "Title", {0.5f, 1.0f}, {0, -20}, {width - 20, 26}, titleKey, 22,
                       look::TextMuted());
    engine::Label* value =
        look::AddLabel(card, name + "Value", {0.5f, 0.0f}, {0, 28}, {width - 20, 46}, "0", 40, look::Text());
    look::Embolden(value);
    return value;
}

// Fills the controller's public lists before its Start reads them. Several lists are matched by
// index alone (dropKinds with dropMeshes and bursts, groundDetails with detailMeshes, names with
// speeds), so an entry added to or moved in one must be added to or moved in its partners.
void BuildWorld(ZIRGameController& ctl, GameObject* ctlObj, int vehicle) {
    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetEulerAngles({50.0f, 30.0f, 0.0f});
    auto* light = sun->AddComponent<engine::Light>();
    light->intensity = 0.62f;

    // The camera rig follows the vehicle; the camera looks down the diagonal between the headings.
    GameObject* rig = GameObject::Create("CameraRig");
    rig->transform().SetPosition({0.0f, 0.0f, 0.0f});
    GameObject* camObj = GameObject::Create("Main Camera", rig);
    camObj->tag = "MainCamera";
    // The offsets in x and z are equal, so the view points halfway between heading 0 (+z) and
    // heading 90 (+x). The direction is (9.7, -11.5, 9.7) before normalising, about 40 degrees
    // downwards.
    const glm::vec3 eye{-6.5f, 11.5f, -6.5f}, lookAt{3.2f, 0.0f, 3.2f};
    camObj->transform().SetLocalPosition(eye);
    camObj->transform().SetForward(glm::normalize(lookAt - eye));
    auto* cam = camObj->AddComponent<engine::Camera>();
    cam->fieldOfView = 38.0f;
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = look::Sky();
    // The controller gets the rig, not the camera. LateUpdate moves the rig in x and z only, and
    // the camera keeps its local offset and angle as the child.
    ctl.cameraObject = rig;

    // A plane of limited size is enough for an endless road because the controller's Update keeps
    // moving it under the rig.
    GameObject* ground = MeshObject("Ground", nullptr, engine::MakePlane({140.0f, 140.0f}, Rgb(0x7DB84A), 4));
    ground->transform().SetPosition({0.0f, art::kGroundY, 0.0f});
    ctl.groundObject = ground;

    // The road pool: every ring slot holds a piece, one of each pickup and one of each decoration.
    ctl.roadStraight = art::RoadStraight();
    ctl.roadTurn = art::RoadCorner();
    // The index in this list is the pickup kind used everywhere else: 0 gem, 1 gold, 2 cone. The
    // loop below tests k against these numbers directly.
    ctl.dropKinds = {"Gem", "Gold", "Cone"};
    // The numbers are weights. Start repeats a name that many times in one list, so the list has 5
    // + 1 + 1 + 5 = 12 entries, 5 of them Gem and 1 each Gold and Cone.
    ctl.itemDrops = {{"Gem", 5}, {"Gold", 1}, {"Cone", 1}, {"", 5}};
    ctl.groundDetails = {"Pine", "RoundTree", "Boulder", "Bush", "Flowers"};
    const art::MeshPtr dropMeshes[] = {art::Gem(), art::GoldCoin(), art::TrafficCone()};
    const art::MeshPtr detailMeshes[] = {art::PineTree(), art::RoundTree(), art::Boulder(), art::Bush(),
                                         art::FlowerPatch()};
    // The bursts of taken pickups (one per kind, reused).
    GameObject* bursts[2] = {};
    const glm::vec4 burstColors[2] = {Rgb(0x3FD0E8), look::Coin()};
    // Only the gem and the gold coin have a burst. One burst serves that kind in all the slots, so
    // a second gem taken while the first burst is still growing moves it and starts it again.
    for (int k = 0; k < 2; ++k) {
        bursts[k] = GameObject::Create(k == 0 ? "GemBurst" : "GoldBurst");
        engine::Material unlit;
        unlit.lit = false;
        bursts[k]->AddComponent<engine::MeshRenderer>(art::Sparkle(burstColors[k]), unlit);
        auto* fade = bursts[k]->AddComponent<ZIRRemoveAfterTime>();
        fade->removeAfter = 0.35f;
        fade->grow = 2.5f;
        // Hidden until a block shows it; ZIRRemoveAfterTime starts its age over in OnEnable and
        // hides the object again when the time is up.
        bursts[k]->SetActive(false);
    }
    GameObject* road = GameObject::Create("Road");
    // All the road's objects are made here, once. Laying a piece then only moves, shows and hides
    // what its slot already holds, so nothing is created or destroyed while driving.
    for (int i = 0; i < kRoadSlots; ++i) {
        GameObject* slotObj = GameObject::Create("Slot" + std::to_string(i), road);
        RoadSlot slot;
        // Pieces start with the straight mesh; LayPiece sets the corner or straight mesh through
        // the kept renderer each time the slot is used.
        slot.piece = MeshObject("Piece", slotObj, ctl.roadStraight);
        slot.renderer = slot.piece->GetComponent<engine::MeshRenderer>();
        slot.piece->SetActive(false);
        for (size_t k = 0; k < ctl.dropKinds.size(); ++k) {
            GameObject* d = MeshObject(ctl.dropKinds[k], slotObj, dropMeshes[k]);
            auto* block = d->AddComponent<ZIRBlock>();
            // The cone leaves removeAfterTouches at 0, so a touch does not take it off the road,
            // and it gets neither a burst nor a spin. Its Die message goes to the Player tag,
            // while the pickups report to the controller.
            if (k == 2) {
                d->tag = "Hazard";
                block->touchFunctions = {{"Die", "Player", 0.0f}};
                block->soundHit = Sounds::Crash();
                block->touchRadius = 0.42f;
            } else {
                d->tag = "Pickup";
                // A gem is worth 100 points and a gold coin 250. The value is a float here because
                // touch parameters are floats; the controller's ChangeScore takes an int.
                block->touchFunctions = {{"ChangeScore", "GameController", k == 0 ? 100.0f : 250.0f}};
                block->removeAfterTouches = 1;
                block->deathEffect = bursts[k];
                block->soundHit = k == 0 ? Sounds::Gem() : Sounds::Gold();
                block->touchRadius = 0.5f;
                d->AddComponent<ZIRSpin>()->degreesPerSecond = k == 0 ? 110.0f : 150.0f;
                d->transform().SetLocalScale(glm::vec3(k == 0 ? 1.45f : 1.2f));
            }
            d->SetActive(false);
            slot.drops.push_back(d);
            // drops and blocks must grow together, since the controller uses one kind index to
            // reach both the object and its ZIRBlock.
            slot.blocks.push_back(block);
        }
        for (size_t k = 0; k < ctl.groundDetails.size(); ++k) {
            GameObject* d = MeshObject(ctl.groundDetails[k], slotObj, detailMeshes[k]);
            d->SetActive(false);
            slot.details.push_back(d);
        }
        ctl.slots.push_back(std::move(slot));
    }

    // The vehicles: one is in use.
    const art::MeshPtr vehicles[] = {art::Car(), art::Bus(), art::Kart()};
    const char* names[] = {"Car", "Bus", "Kart"};
    // World units per second of game time. The clock itself runs faster after speed steps, so the
    // bus at 3.0 covers 4.5 units per real second once gameSpeed is 1.5.
    const float speeds[] = {3.2f, 3.0f, 3.4f};
    GameObject* crash = MeshObject("CrashEffect", nullptr, art::CrashPuff());
    // The controller finds the crash effect by this exact tag when it resumes a run after a video,
    // so the spelling has to stay the same in both places.
    crash->tag = "PLayerCrash";
    crash->SetActive(false);
    for (int i = 0; i < 3; ++i) {
        GameObject* v = MeshObject(names[i], nullptr, vehicles[i]);
        v->tag = "Player";
        auto* p = v->AddComponent<ZIRPlayer>();
        // One crash effect and one sound source, the controller's object, are shared by the three
        // vehicles.
        p->gameController = ctlObj;
        p->speed = speeds[i];
        p->deathEffect = crash;
        p->soundTurn = {Sounds::TurnA(), Sounds::TurnB()};
        p->soundSource = ctlObj;
        ctl.playerObjects.push_back(v);
    }
    // Values from 0 to 2 choose that vehicle; others, such as the -1 passed by RegisterScene, draw
    // one at random. The upper bound 3 is exclusive. The controller's Start then leaves only this
    // vehicle active.
    ctl.currentPlayer = vehicle >= 0 && vehicle < 3 ? vehicle : engine::Random::Range(0, 3);
}

// Widgets are created from back to front: the tap area first, then the HUD, then the message. The
// cards let touches through, so a tap on a score still turns the vehicle, while the back button
// takes its own.
void BuildHud(GameObject* canvas, ZIRGameController& ctl, GameObject* ctlObj) {
    // Under everything: the tap area that turns.
    GameObject* tap = look::Stretched("TapArea", canvas);
    tap->AddComponent<ZIRTapArea>()->target = ctlObj;
    // Pause hides this object and Unpause shows it, so taps cannot turn the vehicle while the run
    // is stopped.
    ctl.canvesgame = tap;

    GameObject* hud = look::Stretched("HUD", canvas);
    // The four cards are 180 wide and placed 200 apart, which leaves a gap of 20 between
    // neighbours.
    ctl.label_score = HudCard(hud, "Score", {-250, -52}, 180, "Score");
    {
        // The score card pops on every pickup.
        GameObject* card = GameObject::FindIncludingInactive("Score");
        auto* pop = card->AddComponent<engine::TweenScale>();
        pop->from = glm::vec3(1.18f);
        pop->to = glm::vec3(1.0f);
        pop->duration = 0.25f;
        // Runs on real time; on game time the pop would get shorter with every speed step.
        pop->ignoreTimeScale = true;
        ctl.scorePop = card;
    }
    ctl.label_bestscore = HudCard(hud, "Best", {-50, -52}, 180, "Best");
    ctl.label_coin = HudCard(hud, "Coin", {150, -52}, 180, nullptr, true);
    ctl.label_speed = HudCard(hud, "Speed", {350, -52}, 180, "ZigzagSpeed");
    look::Bind(look::AddButton(hud, "ButtonPause", {0.0f, 1.0f}, {90, -52}, {150, 72}, "Back", false), ctlObj,
               "ButtonIsExitGame");
    ctl.gameCanvas = hud;

    // The speed-step message, under the HUD.
    engine::Widget* msg = engine::UI::CreateWidget("Message", canvas, {0.5f, 1.0f}, {0, -190}, {420, 90});
    engine::Panel* base = look::AddPanel(msg->gameObject(), "Base", {0.5f, 0.5f}, {0, 0}, {420, 90});
    base->raycastTarget = false;
    base->color = look::Primary();
    // The controller reaches this label through the path "Base/Text" below the message object, so
    // both names and their nesting must stay.
    engine::Label* text =
        look::AddLabel(base->gameObject(), "Text", {0.5f, 0.5f}, {0, 0}, {380, 70}, "", 52, look::White());
    look::Embolden(text, 1.6f);
    auto* pop = msg->gameObject()->AddComponent<engine::TweenScale>();
    pop->from = glm::vec3(0.4f);
    pop->to = glm::vec3(1.0f);
    pop->duration = 0.3f;
    pop->ease = engine::Ease::OutBack;
    pop->ignoreTimeScale = true;
    // Starts hidden; PlaySpeedStepEffect shows it, replays the tween and sets the timer that hides
    // it.
    msg->gameObject()->SetActive(false);
    ctl.messageObject = msg->gameObject();
}

// Built into the main canvas after the HUD so that it covers it. The controller also uses this
// panel as its pause screen, so it returns after a rewarded video and not just at the start.
void BuildStartPanel(GameObject* canvas, ZIRGameController& ctl, GameObject* ctlObj) {
    GameObject* panel = look::Stretched("StartPanel", canvas);
    // The whole screen starts the run.
    engine::Widget* area = engine::UI::CreateStretched("ButtonStart", panel);
    // The image gives the button an area to hit over the whole screen and dims the road behind it.
    auto* areaImage = area->gameObject()->AddComponent<engine::Image>();
    areaImage->color = Rgb(0x000000, 0.18f);
    look::Bind(area->gameObject()->AddComponent<engine::Button>(), ctlObj, "Unpause");

    engine::Panel* card = look::AddPanel(panel, "StartCard", {0.5f, 0.5f}, {0, 40}, {560, 330});
    // Lets taps on the card reach the full-screen button behind it.
    card->raycastTarget = false;
    card->color.a = 1.0f;
    GameObject* c = card->gameObject();
    engine::Label* title =
        look::AddTextLabel(c, "StartTitle", {0.5f, 1.0f}, {0, -70}, {500, 90}, "Zigzag", 72, look::Text());
    look::Embolden(title, 2.0f);
    engine::Label* start = look::AddTextLabel(c, "StartText", {0.5f, 0.5f}, {0, -5}, {500, 64},
                                              "ZigzagTapToStart", 46, look::Primary());
    start->gameObject()->AddComponent<ZIRTextByPlatform>();
    look::Embolden(start, 1.4f);
    auto* pulse = start->gameObject()->AddComponent<engine::TweenScale>();
    pulse->from = glm::vec3(0.94f);
    pulse->to = glm::vec3(1.04f);
    pulse->duration = 0.7f;
    pulse->style = engine::TweenStyle::PingPong;
    // Needed here because the panel is shown while timeScale is 0; on game time the pulse would
    // stand still.
    pulse->ignoreTimeScale = true;
    look::AddTextLabel(c, "HowTo", {0.5f, 0.0f}, {0, 70}, {500, 40}, "ZigzagHowTo", 26, look::TextMuted());
    // Created after the full-screen button, so it lies on top and a tap on it does not start the
    // run.
    look::Bind(look::AddButton(panel, "ButtonStartBack", {0.0f, 1.0f}, {90, -52}, {150, 72}, "Back", false),
               ctlObj, "ButtonIsExitGame");
    ctl.pauseCanvas = panel;
}

// Builds the three windows the controller switches between. Button operations are bound by name
// and must match the names in ZIRGameController::Reflect. Each window is hidden once it is
// complete and handed to the controller, which shows it when needed.
void BuildDialogs(GameObject* dialogs, ZIRGameController& ctl, GameObject* ctlObj) {
    {
        GameObject* window = look::Stretched("ResultPanel", dialogs);
        GameObject* box = look::ModalBox(window, {620, 520});
        engine::Label* title = look::AddTextLabel(box, "ResultTitle", {0.5f, 1.0f}, {0, -66}, {560, 84},
                                                  "GameOver", 62, look::Text());
        look::Embolden(title, 1.5f);
        // The controller writes the score into youscore, the best score into youbestcoin and the
        // coins into youcoin, whatever the field names suggest. The rows are 70 apart.
        ctl.youscore = look::AddResultRow(box, "ResultScore", "Score", -150);
        ctl.youbestcoin = look::AddResultRow(box, "ResultBest", "Best", -220);
        ctl.youcoin = look::AddResultRow(box, "ResultCoin", nullptr, -290);
        look::Bind(
            look::AddButton(box, "ButtonRestart", {0.5f, 0.0f}, {-120, 76}, {220, 88}, "Restart", true),
            ctlObj, "GameMainRestart");
        look::Bind(look::AddButton(box, "ButtonLeave", {0.5f, 0.0f}, {120, 76}, {220, 88}, "Back", false),
                   ctlObj, "BackTOSelectGameScene");
        window->SetActive(false);
        ctl.gameresultCanvas = window;
    }
    {
        GameObject* window = look::Stretched("ExitPanel", dialogs);
        GameObject* box = look::ModalBox(window, {560, 300});
        look::AddTextLabel(box, "Message", {0.5f, 1.0f}, {0, -92}, {500, 90}, "ExitGame", 42, look::Text());
        // Yes ends the run and leads to the result, it does not leave the scene directly; No
        // resumes the run.
        look::Bind(look::AddButton(box, "ButtonYes", {0.5f, 0.0f}, {-124, 72}, {210, 84}, "Yes", true),
                   ctlObj, "ButtonYes");
        look::Bind(look::AddButton(box, "ButtonNo", {0.5f, 0.0f}, {124, 72}, {210, 84}, "No", false), ctlObj,
                   "ButtonNo");
        window->SetActive(false);
        ctl.gameisexitCanvas = window;
    }
    {
        GameObject* window = look::Stretched("ContinuePanel", dialogs);
        GameObject* box = look::ModalBox(window, {620, 380});
        engine::Label* title = look::AddTextLabel(box, "ContinueTitle", {0.5f, 1.0f}, {0, -66}, {560, 80},
                                                  "ZigzagContinueTitle", 54, look::Text());
        look::Embolden(title, 1.5f);
        look::AddTextLabel(box, "ContinueText", {0.5f, 1.0f}, {0, -150}, {540, 70}, "ZigzagContinueText", 30,
                           look::TextMuted());
        // A play sign on the watch button tells it is a video.
        engine::Button* watch = look::Bind(
            look::AddButton(box, "ButtonWatch", {0.5f, 0.0f}, {-130, 80}, {230, 92}, "ZigzagWatch", true),
            ctlObj, "ShowRewardedAd");
        (void)watch;
        // Declining swaps this window for the result panel, whose numbers were already filled in
        // when the run ended.
        look::Bind(look::AddButton(box, "ButtonNoThanks", {0.5f, 0.0f}, {130, 80}, {230, 92},
                                   "ZigzagNoThanks", false),
                   ctlObj, "VedioAdsClose");
        window->SetActive(false);
        ctl.adsCanvase = window;
    }
}

}  // namespace

// The controller object comes first because the vehicles, the tap area and the buttons all keep a
// pointer to it. Its fields are set here and in the builders, and its Start works from them.
void BuildScene(int vehicle) {
    core::GameSounds::AddManager({});  // the click; the road plays no music

    GameObject* ctlObj = GameObject::Create("GameController");
    // Blocks send ChangeScore to this tag and play their hit sounds through the AudioSource on the
    // object that carries it.
    ctlObj->tag = "GameController";
    auto* source = ctlObj->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    auto* ctl = ctlObj->AddComponent<ZIRGameController>();
    ctl->mainMenuLevelName = core::kSelectorScene;
    // These are text keys, looked up when a message is shown, so the message follows the language
    // in use.
    ctl->levelUpMessages = {"ZigzagFaster", "ZigzagSpeedUp", "ZigzagGreat", "ZigzagOnFire"};
    ctl->soundLevelUp = Sounds::LevelUp();
    ctl->soundGameOver = Sounds::GameOver();
    // The run opens with five pieces in a row along +z, before the first generated section.
    ctl->startPieces = 5;

    BuildWorld(*ctl, ctlObj, vehicle);

    GameObject* canvas = look::AddCanvas("Canvas");
    BuildHud(canvas, *ctl, ctlObj);
    BuildStartPanel(canvas, *ctl, ctlObj);
    // Order 50 puts the dialogs above the main canvas. The exit confirmation needs this, because
    // Pause shows the start panel at the same moment.
    GameObject* dialogs = look::AddCanvas("DialogCanvas", 50);
    BuildDialogs(dialogs, *ctl, ctlObj);
}

void RegisterScene() {
    // The builder runs on each load of the scene, so a restart by scene name draws the vehicle
    // again.
    engine::SceneManager::Register(kSceneName, [] { BuildScene(-1); });
}

}  // namespace zigzag
