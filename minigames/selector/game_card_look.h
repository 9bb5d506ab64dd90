// GameCardLook: how a selector card shows whether its game can be started. While the card's
// button is not interactable (the build has no such game yet) the card is solid grey: the face
// takes the disabled grey, the caption the disabled text colour, and the drawn icon turns to
// greys of the same lightness; nothing of it is see-through. The "coming soon" badge keeps its
// own colours. When the button becomes interactable again the card gets its colours back.
#pragma once

#include <vector>

#include <glm/vec4.hpp>

#include "engine/object/game_object.h"

namespace engine {
class Button;
class Graphic;
class Image;
class Label;
}  // namespace engine

namespace minigames {

class GameCardLook : public engine::Component {
    WT_COMPONENT(GameCardLook)
public:
    // Set per scene.
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Image> face;
    engine::Ref<engine::Label> caption;
    engine::Ref<engine::GameObject> badge;  // left as it is

    bool greyed() const { return greyed_; }

    void Start() override { Apply(); }
    void LateUpdate() override { Apply(); }
    static void Reflect(engine::TypeBuilder<GameCardLook>& t);

private:
    struct Kept {
        engine::Ref<engine::Graphic> graphic;
        glm::vec4 color{1.0f};
        glm::vec4 outline{0.0f};  // a label's outline or a panel's rim
    };
    void Apply();
    void Collect();

    std::vector<Kept> kept_;  // every graphic of the card but the badge, with its own colours
    bool greyed_ = false;
    bool applied_ = false;
};

}  // namespace minigames
