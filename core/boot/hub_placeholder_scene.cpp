// "SceneMain" until the hub is built: the wallet, level and town of the saved game over the
// meadow, a button for each other scene in the build (through the loading panel), and an exit
// button with its confirmation dialog. It also carries what the hub's callers expect to find:
// the scene controller and the "Fade" object.
#include <string>
#include <string_view>
#include <vector>

#include "core/audio/audio_manager.h"
#include "core/audio/game_sounds.h"
#include "core/look/look.h"
#include "core/boot/boot_scenes.h"
#include "core/boot/confirm_dialog.h"
#include "core/boot/escape_event.h"
#include "core/boot/fade_in.h"
#include "core/boot/hub_placeholder.h"
#include "core/boot/scene_controller.h"
#include "core/boot/spin_icon.h"
#include "core/text/ui_localize_text.h"
#include "engine/log/log.h"
#include "engine/object/game_object.h"
#include "engine/object/scene.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "engine/ui/tweens.h"
#include "engine/ui/ui.h"
#include "engine/ui/widget.h"

namespace core {
using namespace look;
using engine::GameObject;

namespace {

struct Destination {
    std::string scene;
    std::string textKey;  // empty: the button shows the scene's name
};

// The game's places the hub leads to, those this build holds. Mini-games are reached through
// the selector; other scenes (the engine's title card, the gallery) only with --scene.
std::vector<Destination> Destinations() {
    const Destination known[] = {
        {kVisitScene, "Visit"}, {kRunnerScene, "Runner"}, {kSelectorScene, "MiniGames"}};
    std::vector<Destination> out;
    for (const Destination& d : known)
        if (engine::SceneManager::Exists(d.scene)) out.push_back(d);
    return out;
}

GameObject* Stretched(std::string name, GameObject* parent) {
    return engine::UI::CreateStretched(std::move(name), parent)->gameObject();
}

void BuildTopBar(GameObject* canvas, HubPlaceholder& hub) {
    // Wallet, top-left.
    engine::Panel* wallet = AddPanel(canvas, "Wallet", {0.0f, 1.0f}, {140, -58}, {240, 76});
    AddCoinIcon(wallet->gameObject(), "CoinIcon", {0.0f, 0.5f}, {42, 0}, 52);
    engine::Label* coins = AddLabel(wallet->gameObject(), "CoinsLabel", {0.0f, 0.5f}, {150, 0}, {140, 60},
                                    "0", 40, Text(), engine::TextAnchor::MiddleLeft);
    Embolden(coins);
    hub.coinsLabel = coins;

    // Level beside it.
    engine::Panel* level = AddPanel(canvas, "Level", {0.0f, 1.0f}, {371, -58}, {190, 76});
    engine::Panel* badge =
        AddCircle(level->gameObject(), "LevelBadge", {0.0f, 0.5f}, {42, 0}, 56, Secondary(), White(), 3);
    engine::Label* levelNumber =
        AddLabel(badge->gameObject(), "LevelLabel", {0.5f, 0.5f}, {0, 0}, {52, 46}, "1", 32, White());
    Embolden(levelNumber, 1.0f);
    hub.levelLabel = levelNumber;
    AddTextLabel(level->gameObject(), "LevelTitle", {0.0f, 0.5f}, {130, 0}, {106, 50}, "Level", 30, Text(),
                 engine::TextAnchor::MiddleLeft);

    // The town's name, top centre.
    engine::Panel* town = AddPanel(canvas, "Town", {0.5f, 1.0f}, {0, -58}, {300, 76});
    AddTextLabel(town->gameObject(), "TownTitle", {0.5f, 1.0f}, {0, -16}, {270, 24}, "TownName", 20,
                 TextMuted());
    hub.townLabel =
        AddLabel(town->gameObject(), "TownLabel", {0.5f, 0.0f}, {0, 28}, {270, 44}, "", 34, Text());

    // Sound and music switches, top-right.
    engine::Panel* sw = AddPanel(canvas, "Switches", {1.0f, 1.0f}, {-150, -58}, {260, 76});
    GameObject* s = sw->gameObject();
    AddTextLabel(s, "SoundTitle", {0.0f, 0.5f}, {90, 17}, {150, 30}, "Sound", 24, Text(),
                 engine::TextAnchor::MiddleLeft);
    AddTextLabel(s, "MusicTitle", {0.0f, 0.5f}, {90, -17}, {150, 30}, "Music", 24, Text(),
                 engine::TextAnchor::MiddleLeft);
    engine::Label* sound = AddTextLabel(s, "SoundState", {1.0f, 0.5f}, {-60, 17}, {90, 30}, "On", 24, Good());
    engine::Label* music =
        AddTextLabel(s, "MusicState", {1.0f, 0.5f}, {-60, -17}, {90, 30}, "On", 24, Good());
    hub.soundState = sound->gameObject()->GetComponent<UILocalizeText>();
    hub.musicState = music->gameObject()->GetComponent<UILocalizeText>();
}

void BuildPlaces(GameObject* canvas, GameObject* hubObj) {
    std::vector<Destination> places = Destinations();
    constexpr size_t kMaxButtons = 10;
    if (places.size() > kMaxButtons) {
        engine::Log::Warning("HubPlaceholder: only the first 10 scenes get a button");
        places.resize(kMaxButtons);
    }
    const int columns = places.size() > 4 ? 2 : 1;
    const int rows = places.empty() ? 1 : int((places.size() + size_t(columns) - 1) / size_t(columns));
    const float buttonWidth = columns == 1 ? 380.0f : 300.0f;
    const float height = 130.0f + float(rows) * 96.0f + 24.0f;
    const float width = columns == 1 ? 500.0f : 700.0f;

    engine::Panel* card = AddPanel(canvas, "Places", {0.5f, 0.5f}, {0, -30}, {width, height});
    GameObject* c = card->gameObject();
    AddTextLabel(c, "PlacesTitle", {0.5f, 1.0f}, {0, -62}, {width - 60, 80}, "Title", 60, Text());
    if (places.empty()) {
        AddTextLabel(c, "ComingSoon", {0.5f, 0.0f}, {0, 70}, {width - 60, 60}, "ComingSoon", 34, TextMuted());
        return;
    }
    for (size_t i = 0; i < places.size(); ++i) {
        const int row = int(i) / columns, col = int(i) % columns;
        const float x = columns == 1 ? 0.0f : (col == 0 ? -165.0f : 165.0f);
        const float y = -130.0f - 40.0f - float(row) * 96.0f;
        const Destination& d = places[i];
        const std::string name = "Button" + d.scene;
        engine::Button* b =
            d.textKey.empty()
                ? AddButtonCaption(c, name, {0.5f, 1.0f}, {x, y}, {buttonWidth, 80}, d.scene, i % 2 == 0)
                : AddButton(c, name, {0.5f, 1.0f}, {x, y}, {buttonWidth, 80}, d.textKey, i % 2 == 0);
        b->AddCall(hubObj, "ButtonLoadScene", d.scene);
    }
}

void BuildExit(GameObject* canvas) {
    engine::Button* quit =
        AddButton(canvas, "ButtonQuit", {1.0f, 0.0f}, {-130, 62}, {220, 80}, "Quit", false);
    auto* escape = quit->gameObject()->AddComponent<EscapeEvent>();
    escape->leaveTheApplication = true;
    quit->AddCall(quit->gameObject(), "OnEscapeClick");
    quit->AddListener([] { AudioManager::PlayButtonClick(); });

    GameObject* dialogCanvas = AddCanvas("DialogCanvas", 50);
    GameObject* holder = Stretched(EscapeEvent::kExitDialogName, dialogCanvas);
    auto* dialog = holder->AddComponent<ConfirmDialog>();
    GameObject* panel = Stretched("Panel", holder);
    panel->AddComponent<engine::Image>()->color = Veil();  // takes the taps meant for the hub
    engine::Panel* box = AddPanel(panel, "DialogBox", {0.5f, 0.5f}, {0, 0}, {540, 290});
    box->color.a = 1.0f;  // modal: nothing shows through
    GameObject* b = box->gameObject();
    AddTextLabel(b, "Message", {0.5f, 1.0f}, {0, -90}, {480, 90}, "ExitGame", 40, Text());
    AddButton(b, "ButtonYes", {0.5f, 0.0f}, {-120, 70}, {200, 80}, "Yes", true)->AddCall(holder, "ButtonYes");
    AddButton(b, "ButtonNo", {0.5f, 0.0f}, {120, 70}, {200, 80}, "No", false)->AddCall(holder, "ButtonNo");
    auto* open = b->AddComponent<engine::TweenScale>();
    open->from = glm::vec3(0.1f);
    open->to = glm::vec3(1.0f);
    open->duration = 0.4f;
    open->ease = engine::Ease::OutBack;
    dialog->panel = panel;
    dialog->opener = open;
    panel->SetActive(false);
}

}  // namespace

void BuildHubPlaceholderScene() {
    GameSounds::AddManager();  // first, so every other object finds it live
    AddSkyCamera();

    auto* controller = GameObject::Create("SceneController")->AddComponent<SceneController>();
    GameObject* hubObj = GameObject::Create("HubPlaceholder");
    auto* hub = hubObj->AddComponent<HubPlaceholder>();

    GameObject* canvas = AddCanvas("Canvas");
    AddMeadowBackdrop(canvas);
    BuildTopBar(canvas, *hub);
    BuildPlaces(canvas, hubObj);
    BuildExit(canvas);
    AddLoadingPanel(*controller);

    // The camera flights' fade: reused for every flight, so it stays after a fade.
    GameObject::Create("Fade")->AddComponent<FadeIn>()->AutoDestroy = false;
}

}  // namespace core
