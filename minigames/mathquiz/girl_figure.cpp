#include "minigames/mathquiz/girl_figure.h"

#include <string>

#include "core/look/look.h"
#include "engine/anim/animator.h"
#include "engine/object/game_object.h"
#include "engine/render/color.h"
#include "engine/ui/graphics.h"
#include "engine/ui/ui.h"
#include "engine/ui/widget.h"
#include "minigames/mathquiz/girl_animation_control.h"
#include "minigames/mathquiz/girl_poser.h"
#include "minigames/mathquiz/girl_sprites.h"

namespace mathquiz {

using engine::GameObject;
using engine::Rgb;
namespace look = core::look;

namespace {

const glm::vec4 kSkin = Rgb(0xFFE0C7);
const glm::vec4 kHair = Rgb(0x6B4226);
const glm::vec4 kHairDark = Rgb(0x4E2F1B);
const glm::vec4 kDress = Rgb(0x5B8DEF);
const glm::vec4 kDressDark = Rgb(0x4470C8);
const glm::vec4 kRibbon = Rgb(0xFF6F91);
const glm::vec4 kCheek = Rgb(0xFF8FA3, 0.55f);
const glm::vec4 kInk = Rgb(0x2B2522);
const glm::vec4 kMouth = Rgb(0xC8414B);
const glm::vec4 kShoe = Rgb(0xD9534F);
const glm::vec4 kWhite = Rgb(0xFFFFFF);

// A part that turns about `pivot` (0..1 in its own box), placed at `pos` from `anchor`.
engine::Widget* Part(GameObject* parent, std::string name, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
                     glm::vec2 pivot) {
    engine::Widget* w = engine::UI::CreateWidget(std::move(name), parent, anchor, pos, size);
    w->pivot = pivot;
    return w;
}

// A shape of the figure: a tinted sprite, so that it turns with the parts above it.
GameObject* Shape(GameObject* parent, std::string name, GirlShape shape, glm::vec2 anchor, glm::vec2 pos,
                  glm::vec2 size, glm::vec4 color) {
    engine::Widget* w = engine::UI::CreateWidget(std::move(name), parent, anchor, pos, size);
    auto* image = w->gameObject()->AddComponent<engine::Image>();
    image->sprite = GirlSprite(shape);
    image->color = color;
    image->raycastTarget = false;
    return w->gameObject();
}

// Centred shapes (on the parent's middle).
GameObject* Disc(GameObject* parent, std::string name, glm::vec2 pos, glm::vec2 size, glm::vec4 color) {
    return Shape(parent, std::move(name), GirlShape::Disc, {0.5f, 0.5f}, pos, size, color);
}
GameObject* Disc(GameObject* parent, std::string name, glm::vec2 pos, float diameter, glm::vec4 color) {
    return Disc(parent, std::move(name), pos, {diameter, diameter}, color);
}

// A leg hanging from the hip: skin, a white sock and a red shoe pointing outwards.
engine::Widget* Leg(GameObject* figure, const char* name, float x, float outwards) {
    engine::Widget* leg = Part(figure, name, {0.5f, 0.0f}, {x, 120}, {28, 88}, {0.5f, 1.0f});
    GameObject* l = leg->gameObject();
    Shape(l, "Skin", GirlShape::PillTall, {0.5f, 0.5f}, {0, 0}, {26, 88}, kSkin);
    Shape(l, "Sock", GirlShape::PillWide, {0.5f, 0.0f}, {0, 20}, {30, 18}, kWhite);
    Shape(l, "Shoe", GirlShape::PillWide, {0.5f, 0.0f}, {outwards * 6.0f, 4}, {48, 26}, kShoe);
    Shape(l, "Strap", GirlShape::PillWide, {0.5f, 0.0f}, {outwards * 2.0f, 15}, {30, 6}, Rgb(0xB83E3A));
    return leg;
}

// An arm from the shoulder: the arm, a round hand and a puffed sleeve over the shoulder.
engine::Widget* Arm(GameObject* figure, const char* name, float x) {
    engine::Widget* arm = Part(figure, name, {0.5f, 0.0f}, {x, 250}, {26, 96}, {0.5f, 1.0f});
    GameObject* a = arm->gameObject();
    Shape(a, "Skin", GirlShape::PillTall, {0.5f, 0.5f}, {0, -6}, {22, 86}, kSkin);
    Shape(a, "Hand", GirlShape::Disc, {0.5f, 0.0f}, {0, 4}, {30, 30}, kSkin);
    Shape(a, "Sleeve", GirlShape::Disc, {0.5f, 1.0f}, {0, -12}, {42, 40}, kDress);
    return arm;
}

// A speech bubble above her right shoulder, with a little tail towards her head.
GameObject* Bubble(GameObject* figure, const char* name, const char* textKey, glm::vec4 textColor) {
    engine::Panel* box = look::AddPanel(figure, name, {0.5f, 0.0f}, {160, 474}, {184, 78});
    box->color.a = 1.0f;
    box->raycastTarget = false;
    GameObject* b = box->gameObject();
    GameObject* tail = Shape(b, "Tail", GirlShape::Block, {0.0f, 0.0f}, {36, 2}, {24, 24}, box->color);
    tail->transform().SetLocalEulerAngles({0, 0, 45});
    tail->transform().SetSiblingIndex(0);
    engine::Label* word =
        look::AddTextLabel(b, "Label", {0.5f, 0.5f}, {0, 0}, {166, 62}, textKey, 38, textColor);
    look::Embolden(word, 1.0f);
    b->SetActive(false);
    return b;
}

}  // namespace

GameObject* BuildGirlFigure(GameObject* parent, glm::vec2 anchor, glm::vec2 position, float scale) {
    engine::Widget* root = Part(parent, "Girl", anchor, position, {300, 470}, {0.5f, 0.0f});
    root->transform().SetLocalScale(glm::vec3(scale, scale, 1.0f));
    GameObject* girl = root->gameObject();

    Shape(girl, "Shadow", GirlShape::Disc, {0.5f, 0.0f}, {0, 8}, {180, 28}, Rgb(0x000000, 0.16f));

    engine::Widget* figureWidget = Part(girl, "Figure", {0.5f, 0.0f}, {0, 0}, {300, 470}, {0.5f, 0.0f});
    GameObject* figure = figureWidget->gameObject();

    engine::Widget* legLeft = Leg(figure, "LegLeft", -24, -1.0f);
    engine::Widget* legRight = Leg(figure, "LegRight", 24, 1.0f);

    // The dress: a flared skirt with a darker hem, the bodice, a white collar and a "+" on the front.
    Shape(figure, "Skirt", GirlShape::Skirt, {0.5f, 0.0f}, {0, 156}, {180, 96}, kDress);
    Shape(figure, "Hem", GirlShape::PillWide, {0.5f, 0.0f}, {0, 116}, {176, 18}, kDressDark);
    Shape(figure, "Bodice", GirlShape::Bodice, {0.5f, 0.0f}, {0, 214}, {108, 100}, kDress);
    Shape(figure, "CollarLeft", GirlShape::Disc, {0.5f, 0.0f}, {-17, 254}, {38, 30}, kWhite);
    Shape(figure, "CollarRight", GirlShape::Disc, {0.5f, 0.0f}, {17, 254}, {38, 30}, kWhite);
    Shape(figure, "EmblemBar", GirlShape::PillWide, {0.5f, 0.0f}, {0, 208}, {34, 10}, kWhite);
    Shape(figure, "EmblemPost", GirlShape::PillTall, {0.5f, 0.0f}, {0, 208}, {10, 34}, kWhite);
    engine::Widget* armLeft = Arm(figure, "ArmLeft", -54);
    engine::Widget* armRight = Arm(figure, "ArmRight", 54);

    // The head turns about the neck.
    engine::Widget* headWidget = Part(figure, "Head", {0.5f, 0.0f}, {0, 250}, {220, 220}, {0.5f, 0.0f});
    GameObject* head = headWidget->gameObject();
    Disc(head, "PigtailLeft", {-106, -2}, {74, 86}, kHair);
    Disc(head, "PigtailRight", {106, -2}, {74, 86}, kHair);
    Disc(head, "HairBack", {0, 10}, 206, kHair);
    Disc(head, "Face", {0, -10}, {178, 170}, kSkin);
    Shape(head, "Bangs", GirlShape::Bangs, {0.5f, 0.5f}, {0, 56}, {186, 84}, kHair);
    Disc(head, "Shine", {-46, 78}, {34, 14}, Rgb(0xFFFFFF, 0.25f));
    // Ribbons where the pigtails are tied, each a bow of two loops and a knot.
    for (float side : {-1.0f, 1.0f}) {
        const char* n = side < 0 ? "RibbonLeft" : "RibbonRight";
        GameObject* bow =
            engine::UI::CreateWidget(n, head, {0.5f, 0.5f}, {side * 84, 46}, {48, 30})->gameObject();
        Disc(bow, "LoopA", {-11, 0}, {24, 26}, kRibbon);
        Disc(bow, "LoopB", {11, 0}, {24, 26}, kRibbon);
        Disc(bow, "Knot", {0, 0}, 12, Rgb(0xE0557A));
    }

    engine::Widget* eyeLeft = engine::UI::CreateWidget("EyeLeft", head, {0.5f, 0.5f}, {-38, -12}, {24, 32});
    engine::Widget* eyeRight = engine::UI::CreateWidget("EyeRight", head, {0.5f, 0.5f}, {38, -12}, {24, 32});
    for (engine::Widget* eye : {eyeLeft, eyeRight}) {
        Disc(eye->gameObject(), "Pupil", {0, 0}, {24, 32}, kInk);
        Disc(eye->gameObject(), "Shine", {4, 7}, 9, kWhite);
    }
    GameObject* browLeft =
        Shape(head, "BrowLeft", GirlShape::PillWide, {0.5f, 0.5f}, {-38, 18}, {28, 8}, kHairDark);
    GameObject* browRight =
        Shape(head, "BrowRight", GirlShape::PillWide, {0.5f, 0.5f}, {38, 18}, {28, 8}, kHairDark);
    Disc(head, "CheekLeft", {-62, -42}, {36, 28}, kCheek);
    Disc(head, "CheekRight", {62, -42}, {36, 28}, kCheek);

    // The mouth: a disc whose top half a skin-coloured cover hides (a smile); without the cover, "o".
    engine::Widget* mouth = engine::UI::CreateWidget("Mouth", head, {0.5f, 0.5f}, {0, -46}, {40, 40});
    Disc(mouth->gameObject(), "Lips", {0, 0}, 34, kMouth);
    Disc(mouth->gameObject(), "Tongue", {0, -9}, {18, 12}, kRibbon);
    GameObject* mouthCover =
        Shape(mouth->gameObject(), "Cover", GirlShape::Block, {0.5f, 0.5f}, {0, 10}, {42, 20}, kSkin);

    GameObject* sweat = Disc(head, "Sweat", {-80, 10}, {18, 26}, Rgb(0x7FD0F5));
    sweat->SetActive(false);

    GameObject* bubbleWin = Bubble(figure, "BubbleWin", "Correct", look::Good());
    GameObject* bubbleMiss = Bubble(figure, "BubbleMiss", "Wrong", Rgb(0xE74C3C));

    auto* animator = girl->AddComponent<engine::Animator>(GirlController());
    auto* poser = girl->AddComponent<GirlPoser>();
    poser->figure = &figure->transform();
    poser->head = &head->transform();
    poser->armLeft = &armLeft->transform();
    poser->armRight = &armRight->transform();
    poser->legLeft = &legLeft->transform();
    poser->legRight = &legRight->transform();
    poser->eyeLeft = &eyeLeft->transform();
    poser->eyeRight = &eyeRight->transform();
    poser->browLeft = &browLeft->transform();
    poser->browRight = &browRight->transform();
    poser->mouth = &mouth->transform();
    poser->mouthCover = mouthCover;
    poser->sweat = sweat;
    poser->bubbleWin = bubbleWin;
    poser->bubbleMiss = bubbleMiss;
    girl->AddComponent<GirlAnimationControl>()->gril_animator = animator;
    return girl;
}

}  // namespace mathquiz
