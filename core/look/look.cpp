#include "core/look/look.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/audio/audio_manager.h"
#include "core/boot/scene_controller.h"
#include "core/boot/spin_icon.h"
#include "core/text/text_lookup.h"
#include "core/text/ui_localize_text.h"
#include "engine/object/game_object.h"
#include "engine/render/scene/camera.h"
#include "engine/render/texture.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "engine/ui/sprites.h"
#include "engine/ui/tweens.h"
#include "engine/ui/ui.h"
#include "engine/ui/widget.h"

namespace core::look {

using engine::GameObject;
using engine::UI;

void AddSkyCamera() {
    GameObject* obj = GameObject::Create("Main Camera");
    obj->tag = "MainCamera";
    auto* cam = obj->AddComponent<engine::Camera>();
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = Sky();
}

GameObject* AddCanvas(std::string name, int sortOrder) {
    GameObject* canvas = UI::CreateCanvas(std::move(name), sortOrder);
    canvas->GetComponent<engine::Canvas>()->scaleMode = engine::CanvasScaleMode::Expand;
    return canvas;
}

engine::Image* AddRect(GameObject* parent, std::string name, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
                       glm::vec4 color, float cornerRadius) {
    engine::Widget* w = UI::CreateWidget(std::move(name), parent, anchor, pos, size);
    auto* image = w->gameObject()->AddComponent<engine::Image>();
    image->color = color;
    image->cornerRadius = cornerRadius;
    image->raycastTarget = false;
    return image;
}

engine::Panel* AddPanel(GameObject* parent, std::string name, glm::vec2 anchor, glm::vec2 pos,
                        glm::vec2 size) {
    engine::Widget* w = UI::CreateWidget(std::move(name), parent, anchor, pos, size);
    auto* panel = w->gameObject()->AddComponent<engine::Panel>();
    panel->color = PanelFill();
    panel->borderColor = PanelBorder();
    panel->borderWidth = 2.0f;
    panel->cornerRadius = 16.0f;
    return panel;
}

engine::Panel* AddCircle(GameObject* parent, std::string name, glm::vec2 anchor, glm::vec2 pos,
                         float diameter, glm::vec4 color, glm::vec4 rim, float rimWidth) {
    engine::Widget* w = UI::CreateWidget(std::move(name), parent, anchor, pos, {diameter, diameter});
    auto* disc = w->gameObject()->AddComponent<engine::Panel>();
    disc->color = color;
    disc->cornerRadius = diameter * 0.5f;
    disc->borderWidth = rimWidth;
    disc->borderColor = rim;
    disc->raycastTarget = false;
    return disc;
}

GameObject* AddCoinIcon(GameObject* parent, std::string name, glm::vec2 anchor, glm::vec2 pos,
                        float diameter) {
    engine::Panel* coin = AddCircle(parent, std::move(name), anchor, pos, diameter, Coin(), CoinRim(),
                                    std::max(2.0f, diameter * 0.09f));
    GameObject* obj = coin->gameObject();
    // An inner ring and a shine make it read as a coin rather than a dot.
    AddCircle(obj, "Ring", {0.5f, 0.5f}, {0, 0}, diameter * 0.62f, glm::vec4(0.0f),
              CoinRim() * glm::vec4(1, 1, 1, 0.55f), std::max(1.5f, diameter * 0.05f));
    AddCircle(obj, "Shine", {0.5f, 0.5f}, {-diameter * 0.17f, diameter * 0.17f}, diameter * 0.2f,
              engine::Rgb(0xFFF1B8, 0.9f));
    return obj;
}

GameObject* AddPaw(GameObject* parent, std::string name, glm::vec2 anchor, glm::vec2 pos, float size,
                   glm::vec4 color) {
    engine::Widget* holder = UI::CreateWidget(std::move(name), parent, anchor, pos, {size, size});
    GameObject* obj = holder->gameObject();
    AddRect(obj, "Pad", {0.5f, 0.5f}, {0, -0.14f * size}, {0.58f * size, 0.46f * size}, color, 0.21f * size);
    const glm::vec2 toes[] = {{-0.37f, 0.12f}, {-0.14f, 0.33f}, {0.14f, 0.33f}, {0.37f, 0.12f}};
    int i = 0;
    for (glm::vec2 t : toes)
        AddCircle(obj, "Toe" + std::to_string(++i), {0.5f, 0.5f}, t * size, 0.24f * size, color);
    return obj;
}

engine::Label* AddLabel(GameObject* parent, std::string name, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
                        std::string text, float fontSize, glm::vec4 color, engine::TextAnchor align) {
    engine::Widget* w = UI::CreateWidget(std::move(name), parent, anchor, pos, size);
    auto* label = w->gameObject()->AddComponent<engine::Label>();
    label->text = std::move(text);
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = align;
    label->wrap = false;
    label->autoSize = true;
    label->minFontSize = std::min(fontSize, 14.0f);
    return label;
}

engine::Label* AddTextLabel(GameObject* parent, std::string name, glm::vec2 anchor, glm::vec2 pos,
                            glm::vec2 size, std::string_view key, float fontSize, glm::vec4 color,
                            engine::TextAnchor align) {
    // The text is right from the first frame; the localizer keeps it right after a language change.
    engine::Label* label =
        AddLabel(parent, std::move(name), anchor, pos, size, TextLookup::Get(key), fontSize, color, align);
    label->gameObject()->AddComponent<UILocalizeText>()->key = std::string(key);
    return label;
}

void Embolden(engine::Label* label, float width) {
    label->outlineWidth = width;
    label->outlineColor = label->color;
}

namespace {
engine::Button* MakeButton(GameObject* parent, std::string name, glm::vec2 anchor, glm::vec2 pos,
                           glm::vec2 size, bool primary) {
    engine::Widget* w =
        UI::CreateWidget(std::move(name), parent, anchor, pos, {size.x, std::max(64.0f, size.y)});
    GameObject* obj = w->gameObject();
    auto* face = obj->AddComponent<engine::Image>();
    face->color = primary ? Primary() : Secondary();
    face->cornerRadius = std::min(24.0f, std::max(64.0f, size.y) * 0.5f);
    auto* button = obj->AddComponent<engine::Button>();
    button->usePressedColor = true;
    button->pressedColor = primary ? PrimaryPressed() : SecondaryPressed();
    return button;
}
engine::Label* ButtonWord(engine::Button* button) {
    engine::Widget* w = UI::CreateStretched("Label", button->gameObject());
    w->Stretch(16, 16, 6, 6);
    auto* label = w->gameObject()->AddComponent<engine::Label>();
    label->color = White();
    label->fontSize = 34.0f;
    label->wrap = false;
    label->autoSize = true;
    label->minFontSize = 14.0f;
    return label;
}
}  // namespace

engine::Button* AddButton(GameObject* parent, std::string name, glm::vec2 anchor, glm::vec2 pos,
                          glm::vec2 size, std::string_view textKey, bool primary) {
    engine::Button* button = MakeButton(parent, std::move(name), anchor, pos, size, primary);
    engine::Label* word = ButtonWord(button);
    word->text = TextLookup::Get(textKey);
    word->gameObject()->AddComponent<UILocalizeText>()->key = std::string(textKey);
    return button;
}

engine::Button* AddButtonCaption(GameObject* parent, std::string name, glm::vec2 anchor, glm::vec2 pos,
                                 glm::vec2 size, std::string caption, bool primary) {
    engine::Button* button = MakeButton(parent, std::move(name), anchor, pos, size, primary);
    ButtonWord(button)->text = std::move(caption);
    return button;
}

void AddMeadowBackdrop(GameObject* canvas) {
    engine::Widget* root = UI::CreateStretched("Backdrop", canvas);
    GameObject* back = root->gameObject();
    auto* sky = Stretched("Sky", back)->AddComponent<engine::Image>();
    sky->sprite = "SkyGradient";
    sky->raycastTarget = false;

    AddCircle(back, "Sun", {0.86f, 0.82f}, {0, 0}, 150, engine::Rgb(0xFFE27A), engine::Rgb(0xFFD04D), 8);
    const glm::vec4 cloud = engine::Rgb(0xFFFFFF, 0.92f);
    const glm::vec3 clouds[] = {{0.16f, 0.80f, 1.0f}, {0.47f, 0.89f, 0.8f}, {0.70f, 0.70f, 0.65f}};
    int n = 0;
    for (glm::vec3 c : clouds) {
        engine::Widget* w =
            UI::CreateWidget("Cloud" + std::to_string(++n), back, {c.x, c.y}, {0, 0}, {260, 120});
        w->transform().SetLocalScale(glm::vec3(c.z));
        GameObject* puff = w->gameObject();
        AddRect(puff, "Base", {0.5f, 0.3f}, {0, 0}, {240, 60}, cloud, 30);
        AddCircle(puff, "PuffLeft", {0.5f, 0.5f}, {-50, 5}, 90, cloud);
        AddCircle(puff, "PuffRight", {0.5f, 0.5f}, {40, 15}, 110, cloud);
    }

    // Far hills, then the meadow in front, with a soil path winding off to the right.
    AddCircle(back, "HillLeft", {0.12f, 0.0f}, {0, -120}, 760, GrassDark());
    AddCircle(back, "HillRight", {0.82f, 0.0f}, {0, -200}, 900, engine::Rgb(0x74B338));
    engine::Image* meadow = AddRect(back, "Meadow", {0.5f, 0.0f}, {0, 0}, {0, 190}, GrassLight());
    engine::Widget* mw = meadow->widget();
    mw->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    mw->pivot = {0.5f, 0.0f};
    mw->sizeDelta = {0.0f, 190.0f};
    mw->SetAnchoredPosition({0, 0});
    // Two cottages and a few trees on the meadow, clear of the middle of the screen.
    struct Prop {
        float x, y, size;
        int house;  // -1: a tree
    };
    const Prop props[] = {{0.075f, 150, 150, 0},
                          {0.17f, 175, 120, -1},
                          {0.80f, 178, 110, -1},
                          {0.90f, 160, 140, 1},
                          {0.97f, 200, 90, -1}};
    n = 0;
    for (const Prop& p : props) {
        ++n;
        if (p.house >= 0) {
            engine::Image* house =
                AddRect(back, "House" + std::to_string(n), {p.x, 0.0f}, {0, p.y}, {p.size, p.size}, White());
            house->sprite = HouseSprite(p.house);
            continue;
        }
        engine::Widget* tree = UI::CreateWidget("Tree" + std::to_string(n), back, {p.x, 0.0f}, {0, p.y},
                                                {p.size, p.size * 1.4f});
        GameObject* t = tree->gameObject();
        AddRect(t, "Trunk", {0.5f, 0.0f}, {0, p.size * 0.25f}, {p.size * 0.18f, p.size * 0.5f},
                engine::Rgb(0xA0522D), p.size * 0.05f);
        AddCircle(t, "Crown", {0.5f, 1.0f}, {0, -p.size * 0.5f}, p.size * 0.9f, GrassDark());
        AddCircle(t, "CrownLight", {0.5f, 1.0f}, {-p.size * 0.12f, -p.size * 0.38f}, p.size * 0.42f,
                  engine::Rgb(0x74B338));
    }
    // Tufts and flowers.
    const glm::vec2 tufts[] = {{0.05f, 40}, {0.3f, 60}, {0.62f, 30}, {0.72f, 110}};
    n = 0;
    for (glm::vec2 t : tufts) {
        AddCircle(back, "Tuft" + std::to_string(++n), {t.x, 0.0f}, {0, t.y}, 46, GrassDark());
        AddCircle(back, "Flower" + std::to_string(n), {t.x, 0.0f}, {18, t.y + 16}, 16,
                  n % 2 ? engine::Rgb(0xFFFFFF) : engine::Rgb(0xF0AD4E));
    }
}

void AddGameName(GameObject* parent, glm::vec2 anchor, glm::vec2 pos, float scale) {
    engine::Label* en = AddLabel(parent, "GameNameEnglish", anchor, pos + glm::vec2(0, 40 * scale),
                                 glm::vec2(700, 120) * scale, "Wildtown", 104 * scale, Text());
    en->outlineWidth = 5 * scale;
    en->outlineColor = White();
    engine::Label* zh = AddLabel(parent, "GameNameChinese", anchor, pos + glm::vec2(0, -58 * scale),
                                 glm::vec2(700, 84) * scale, "野生小镇", 64 * scale, Primary());
    zh->outlineWidth = 4 * scale;
    zh->outlineColor = White();
}

const char* HouseSprite(int variant) {
    static const char* const kNames[2] = {"boot_house0", "boot_house1"};
    static std::shared_ptr<engine::Texture> textures[2];
    variant = std::clamp(variant, 0, 1);
    constexpr int kSize = 128;
    std::shared_ptr<engine::Texture>& texture = textures[variant];
    if (!texture) {
        texture = engine::Texture::Create(kSize, kSize, engine::TextureFormat::RGBA8);
        texture->name = kNames[variant];
        texture->Fill({0, 0, 0, 0});
        const glm::u8vec4 wall =
            variant == 0 ? glm::u8vec4(0xF0, 0xAD, 0x4E, 255) : glm::u8vec4(0xFF, 0xF8, 0xEC, 255);
        const glm::u8vec4 roof =
            variant == 0 ? glm::u8vec4(0xD9, 0x53, 0x4F, 255) : glm::u8vec4(0x5B, 0x8D, 0xEF, 255);
        const glm::u8vec4 door(0xA0, 0x52, 0x2D, 255), glass(0xBF, 0xE6, 0xFF, 255),
            frame(0xFF, 0xFF, 0xFF, 255);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                glm::u8vec4 c(0);
                const float fx = float(x) + 0.5f, fy = float(y) + 0.5f;  // y grows downwards
                if (fx >= 22 && fx <= 106 && fy >= 62 && fy <= 124) c = wall;
                if (fx >= 54 && fx <= 74 && fy >= 88 && fy <= 124) c = door;
                if (fx >= 30 && fx <= 48 && fy >= 72 && fy <= 90) c = frame;
                if (fx >= 33 && fx <= 45 && fy >= 75 && fy <= 87) c = glass;
                if (fx >= 80 && fx <= 98 && fy >= 72 && fy <= 90) c = frame;
                if (fx >= 83 && fx <= 95 && fy >= 75 && fy <= 87) c = glass;
                // The roof: a triangle from the eaves (y 68) to the ridge (y 10), a little wider than the
                // walls.
                const float half = (fy - 10.0f) * (54.0f / 58.0f);
                if (fy >= 10 && fy <= 68 && std::abs(fx - 64.0f) <= half) c = roof;
                if (fx >= 82 && fx <= 94 && fy >= 16 && fy <= 44 && c.a == 0) c = door;  // chimney
                texture->SetPixel(x, y, c);
            }
        }
        texture->MarkChanged();
    }
    if (!engine::SpriteRegistry::Has(kNames[variant]))
        engine::SpriteRegistry::Add(kNames[variant], texture, engine::Rect(0, 0, 1, 1),
                                    {float(kSize), float(kSize)}, texture->Id());
    return kNames[variant];
}

const char* SpinnerSprite() {
    static constexpr const char* kName = "boot_spinner";
    static std::shared_ptr<engine::Texture> texture;
    constexpr int kSize = 96;
    if (!texture) {
        texture = engine::Texture::Create(kSize, kSize, engine::TextureFormat::RGBA8);
        texture->name = kName;
        texture->Fill({0, 0, 0, 0});
        constexpr int kDots = 8;
        constexpr float kRing = 34.0f, kDot = 10.0f, kPi = 3.14159265f;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                float px = float(x) + 0.5f - kSize * 0.5f, py = float(y) + 0.5f - kSize * 0.5f;
                float best = 0.0f;
                for (int d = 0; d < kDots; ++d) {
                    // Dot 0 at the top, the tail fading clockwise behind it.
                    float ang = kPi * 0.5f + float(d) * 2.0f * kPi / kDots;
                    float cx = kRing * std::cos(ang), cy = -kRing * std::sin(ang);
                    float radius = kDot * (1.0f - 0.06f * float(d));
                    float cover = std::clamp(radius - std::hypot(px - cx, py - cy) + 0.5f, 0.0f, 1.0f);
                    best = std::max(best, cover * (1.0f - 0.1f * float(d)));
                }
                texture->SetPixel(x, y, {255, 255, 255, std::uint8_t(best * 255.0f + 0.5f)});
            }
        }
        texture->MarkChanged();
    }
    if (!engine::SpriteRegistry::Has(kName))
        engine::SpriteRegistry::Add(kName, texture, engine::Rect(0, 0, 1, 1), {float(kSize), float(kSize)},
                                    texture->Id());
    return kName;
}

GameObject* Stretched(std::string name, GameObject* parent) {
    return UI::CreateStretched(std::move(name), parent)->gameObject();
}

engine::Button* Bind(engine::Button* button, GameObject* target, const char* operation,
                     engine::Value argument) {
    button->AddCall(target, operation, std::move(argument));
    button->AddListener([] { core::AudioManager::PlayButtonClick(); });
    return button;
}

GameObject* ModalBox(GameObject* window, glm::vec2 size, glm::vec2 pos, float openSeconds) {
    Stretched("Veil", window)->AddComponent<engine::Image>()->color = Veil();
    engine::Panel* box = AddPanel(window, "Box", {0.5f, 0.5f}, pos, size);
    box->color.a = 1.0f;
    auto* open = box->gameObject()->AddComponent<engine::TweenScale>();
    open->from = glm::vec3(0.1f);
    open->to = glm::vec3(1.0f);
    open->duration = openSeconds;
    open->ease = engine::Ease::OutBack;
    open->ignoreTimeScale = true;
    return box->gameObject();
}

engine::Label* AddResultRow(GameObject* box, const char* name, const char* textKey, float y) {
    GameObject* row =
        AddRect(box, name, {0.5f, 1.0f}, {0, y}, {440, 60}, engine::Rgb(0xF3E6CF), 16)->gameObject();
    if (textKey)
        AddTextLabel(row, std::string(name) + "Title", {0.0f, 0.5f}, {110, 0}, {190, 48}, textKey, 32,
                     TextMuted(), engine::TextAnchor::MiddleLeft);
    else
        AddCoinIcon(row, "CoinIcon", {0.0f, 0.5f}, {44, 0}, 44);
    engine::Label* value = AddLabel(row, std::string(name) + "Value", {1.0f, 0.5f}, {-90, 0}, {160, 50}, "0",
                                    40, Text(), engine::TextAnchor::MiddleRight);
    Embolden(value);
    return value;
}

void AddLoadingPanel(SceneController& controller) {
    engine::GameObject* loadingCanvas = AddCanvas("LoadingCanvas", 100);
    // It covers the whole screen (the meadow of the loading screen), so no card of the scene
    // behind it peeks out around the box while the next scene loads.
    engine::GameObject* panel = engine::UI::CreateStretched("LoadingPanel", loadingCanvas)->gameObject();
    panel->AddComponent<engine::Image>()->color = Sky();
    AddMeadowBackdrop(panel);
    engine::Panel* box = AddPanel(panel, "LoadingBox", {0.5f, 0.5f}, {0, 0}, {560, 170});
    box->color.a = 1.0f;
    engine::GameObject* b = box->gameObject();
    engine::Image* icon = AddRect(b, "LoadingIcon", {0.0f, 0.5f}, {60, 30}, {52, 52}, Primary());
    icon->sprite = SpinnerSprite();
    icon->gameObject()->AddComponent<SpinIcon>();
    AddTextLabel(b, "LoadingText", {0.0f, 0.5f}, {280, 30}, {380, 56}, "Loading", 36, Text(),
                 engine::TextAnchor::MiddleLeft);
    engine::Widget* barWidget = engine::UI::CreateWidget("LoadingBar", b, {0.5f, 0.5f}, {0, -40}, {480, 30});
    auto* bar = barWidget->gameObject()->AddComponent<engine::ProgressBar>();
    bar->fillColor = Good();
    bar->backgroundColor = PanelBorder();
    bar->cornerRadius = 15;
    controller._panel = panel;
    controller.mLoadingProgressBar = bar;
    panel->SetActive(false);
}

}  // namespace core::look
