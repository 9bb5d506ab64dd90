#include "minigames/selector/game_card_look.h"

#include "core/look/palette.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"

namespace minigames {

namespace {

// The grey of the same lightness, at the colour's own alpha (outlines and rims too).
glm::vec4 GreyOf(glm::vec4 c) {
    const float l = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    return {l, l, l, c.a};
}

}  // namespace

void GameCardLook::Collect() {
    kept_.clear();
    const engine::Transform* badgeRoot = badge ? &badge->transform() : nullptr;
    for (engine::Graphic* g : gameObject()->GetComponentsInChildren<engine::Graphic>(true)) {
        const engine::Transform& t = g->transform();
        if (badgeRoot && (&t == badgeRoot || t.IsChildOf(badgeRoot))) continue;
        Kept k{g, g->color, glm::vec4(0.0f)};
        if (auto* label = dynamic_cast<engine::Label*>(g)) k.outline = label->outlineColor;
        if (auto* panel = dynamic_cast<engine::Panel*>(g)) k.outline = panel->borderColor;
        kept_.push_back(k);
    }
}

void GameCardLook::Apply() {
    const bool grey = button && !button->interactable;
    if (applied_ && grey == greyed_) return;
    if (!applied_) Collect();
    applied_ = true;
    greyed_ = grey;
    for (const Kept& k : kept_) {
        engine::Graphic* g = k.graphic.get();
        if (!g) continue;
        auto* label = dynamic_cast<engine::Label*>(g);
        auto* panel = dynamic_cast<engine::Panel*>(g);
        glm::vec4 outline = k.outline;
        if (!grey) {
            g->color = k.color;
        } else if (g == face.get()) {
            g->color = core::look::Disabled();
        } else if (label && label == caption.get()) {
            g->color = core::look::DisabledText();
        } else {
            g->color = GreyOf(k.color);
            outline = GreyOf(k.outline);
        }
        if (label) label->outlineColor = outline;
        if (panel) panel->borderColor = outline;
    }
}

void GameCardLook::Reflect(engine::TypeBuilder<GameCardLook>& t) {
    t.Get("greyed", [](const GameCardLook& l) { return l.greyed(); });
}

}  // namespace minigames
