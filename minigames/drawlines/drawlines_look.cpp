/*
 * Builds the puzzle's visible pieces and restyles them later. The builders create each part up
 * front, hidden or neutral, and the setters change colour, ring width or visibility on those
 * parts, which are found by component or by child name. Child names are therefore a contract
 * between builder and user.
 */
#include "minigames/drawlines/drawlines_look.h"

#include "core/look/look.h"
#include "engine/object/game_object.h"
#include "engine/render/color.h"
#include "engine/ui/graphics.h"
#include "engine/ui/ui.h"
#include "engine/ui/widget.h"

namespace drawlines::look {

using engine::GameObject;
using engine::Rgb;

std::vector<glm::vec4> PairColours() {
    // Bright, far apart, readable on the cream board.
    return {Rgb(0xE74C3C), Rgb(0x3B7DD8), Rgb(0x3FAE49), Rgb(0xF2B705), Rgb(0x9B59B6),
            Rgb(0xFF8C42), Rgb(0x1ABC9C), Rgb(0xE84393), Rgb(0x8B5A2B), Rgb(0x34495E)};
}

GameObject* AddBoardCell(GameObject* parent, std::string name, glm::vec2 pos, glm::vec2 size) {
    // Four units less than the cell's share of the grid leave a gap between neighbours: a share of
    // 120 gives a face of 116.
    engine::Image* cell = core::look::AddRect(parent, std::move(name), {0.5f, 0.5f}, pos,
                                              size - glm::vec2(4.0f), Rgb(0xFFF1D6), 8);
    engine::Image* bg = core::look::AddRect(cell->gameObject(), "background", {0.5f, 0.5f}, {0, 0},
                                            size - glm::vec2(4.0f), Rgb(0xFFFFFF), 8);
    bg->raycastTarget = false;
    // GameManager::RedrawCells finds this child by name and shows it while a line holds the cell.
    bg->gameObject()->SetActive(false);
    return cell->gameObject();
}

GameObject* AddDot(GameObject* parent, std::string name, glm::vec2 pos, float diameter, glm::vec4 k,
                   const std::string& number, glm::vec4 numberColour) {
    engine::Panel* dot =
        core::look::AddCircle(parent, std::move(name), {0.5f, 0.5f}, pos, diameter, k, Rgb(0xFFFFFF), 0.0f);
    dot->raycastTarget = false;
    engine::Label* label = core::look::AddLabel(dot->gameObject(), "Number", {0.5f, 0.5f}, {0, 0},
                                                {diameter, diameter}, number, diameter * 0.5f, numberColour);
    core::look::Embolden(label, 1.0f);
    label->raycastTarget = false;
    return dot->gameObject();
}

void SetDotConnected(GameObject* dot, bool connected) {
    if (auto* p = dot->GetComponent<engine::Panel>()) {
        // The ring grows with the dot: a diameter of 60 gives a border of 7.2.
        const float d = engine::Widget::Of(dot)->sizeDelta.x;
        p->borderWidth = connected ? d * 0.12f : 0.0f;
    }
}

glm::vec4 ReadableOn(glm::vec4 k, glm::vec4 preferred) {
    auto lum = [](glm::vec4 c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; };
    // The weights add up to 1, so luminance runs from 0 to 1. SetupPairs passes the inverse of k,
    // so a k of 0.8 meets 0.2 and keeps it, while 0.7 meets 0.3, differs by only 0.4 and falls
    // through to the dark text colour.
    const float diff = std::abs(lum(k) - lum(preferred));
    if (diff > 0.45f) return preferred;
    return lum(k) > 0.6f ? core::look::Text() : core::look::White();
}

GameObject* AddStars(GameObject* parent, std::string name, glm::vec2 anchor, glm::vec2 pos, float starSize) {
    engine::Widget* row =
        engine::UI::CreateWidget(std::move(name), parent, anchor, pos, {starSize * 3.3f, starSize});
    // SetStars looks the stars up by these same names. Centres lie 1.1 sizes apart, so size 52
    // puts them at -57.2, 0 and 57.2.
    const char* names[3] = {"FirstStar", "SecondStar", "ThirdStar"};
    for (int i = 0; i < 3; ++i) {
        engine::Widget* w =
            engine::UI::CreateWidget(names[i], row->gameObject(), {0.5f, 0.5f},
                                     {(float(i) - 1.0f) * starSize * 1.1f, 0}, {starSize, starSize});
        auto* image = w->gameObject()->AddComponent<engine::Image>();
        image->sprite = "IconStar";
        image->color = StarOff();
        image->raycastTarget = false;
    }
    return row->gameObject();
}

void SetStars(GameObject* stars, int filled) {
    const char* names[3] = {"FirstStar", "SecondStar", "ThirdStar"};
    // A count of 3 or more lights the whole row, 0 or less lights none, and a star that is not
    // found is skipped.
    for (int i = 0; i < 3; ++i)
        if (GameObject* s = stars->FindChild(names[i]))
            if (auto* image = s->GetComponent<engine::Image>())
                image->color = i < filled ? StarOn() : StarOff();
}

glm::vec4 StarOn() { return Rgb(0xFFFFFF); }
glm::vec4 StarOff() { return Rgb(0x6E6458, 0.35f); }

}  // namespace drawlines::look
