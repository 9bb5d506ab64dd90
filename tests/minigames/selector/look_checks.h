// Look checks shared by the mini-game suites (included by path from the others):
//   LabelsOutOfTheirBox  every label of the active scene that shows text is drawn inside its box at
//                        the size it is drawn at (auto-sized labels after their fitting), with the
//                        interface's own text measure; labels hidden by a zero alpha (an icon
//                        font's stand-in) are left out
//   DrawnColour          the colour an object's own rectangle was drawn with in the last frame
//                        (the topmost rectangle of its size and place)
#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/object/game_object.h"
#include "engine/ui/graphics.h"
#include "engine/ui/text_measure.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/widget.h"

namespace minigames_test {

// "name: text (w x h in a box of w x h)" for each label whose text runs out of its box.
inline std::vector<std::string> LabelsOutOfTheirBox() {
    engine::UI::Layout();
    std::vector<std::string> out;
    for (engine::Label* l : engine::FindObjectsOfType<engine::Label>()) {
        if (l->text.empty() || l->alpha <= 0.0f || !l->isActiveAndEnabled()) continue;
        const engine::Widget* w = l->widget();
        if (!w) continue;
        const glm::vec2 box = w->size();
        const glm::vec2 size =
            engine::ui_detail::MeasureTextSize(l->text, l->resolvedFontSize(), l->wrap ? box.x : 0.0f);
        if (size.x <= box.x + 0.5f && size.y <= box.y + 0.5f) continue;
        out.push_back(l->gameObject()->name + ": '" + l->text + "' (" + std::to_string(int(size.x)) + " x " +
                      std::to_string(int(size.y)) + " in a box of " + std::to_string(int(box.x)) + " x " +
                      std::to_string(int(box.y)) + ")");
    }
    return out;
}

// The colour of the first shape drawn over exactly the object's rectangle in the last frame's draw
// list (an object's own graphic is drawn before its children); nothing when none was.
inline std::optional<glm::vec4> DrawnColour(const engine::GameObject* obj) {
    const engine::Widget* w = obj ? obj->GetComponent<engine::Widget>() : nullptr;
    if (!w) return std::nullopt;
    const engine::Rect r = w->screenRect();
    // The last rectangle of that size drawn is the one on top (a full-screen veil is drawn over
    // the full-screen sky behind it).
    const auto& commands = engine::UI::DrawList().commands();
    for (auto it = commands.rbegin(); it != commands.rend(); ++it) {
        const engine::UIDrawCommand& cmd = *it;
        if (cmd.kind == engine::UIDrawCommand::Kind::Text) continue;
        if (std::abs(cmd.rect.x - r.x) < 1 && std::abs(cmd.rect.y - r.y) < 1 &&
            std::abs(cmd.rect.width - r.width) < 1 && std::abs(cmd.rect.height - r.height) < 1)
            return cmd.color;
    }
    return std::nullopt;
}

}  // namespace minigames_test
