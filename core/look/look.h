// The game's one look kit, used by every scene: the palette (palette.h) and small assembly
// helpers for the shapes the interface is drawn with (rounded panels, circles, big buttons,
// localized labels, the coin icon), the meadow backdrop and the procedural sprites (the busy
// icon). Scene assembly only.
#pragma once

#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "core/look/palette.h"
#include "engine/object/value.h"
#include "engine/render/color.h"
#include "engine/ui/ui_draw_list.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Label;
class Panel;
class Widget;
}  // namespace engine

namespace core {
class SceneController;
}

namespace core::look {

// A camera that clears to the sky (the screens are all interface).
void AddSkyCamera();
// A canvas that covers the whole screen (reference 1280 x 720).
engine::GameObject* AddCanvas(std::string name, int sortOrder = 0);

// A plain rounded rectangle.
engine::Image* AddRect(engine::GameObject* parent, std::string name, glm::vec2 anchor, glm::vec2 pos,
                       glm::vec2 size, glm::vec4 color, float cornerRadius = 0.0f);
// The interface panel look (16 px corners, 2 px border).
engine::Panel* AddPanel(engine::GameObject* parent, std::string name, glm::vec2 anchor, glm::vec2 pos,
                        glm::vec2 size);
// A disc of `diameter`, optionally with a rim.
engine::Panel* AddCircle(engine::GameObject* parent, std::string name, glm::vec2 anchor, glm::vec2 pos,
                         float diameter, glm::vec4 color, glm::vec4 rim = glm::vec4(0.0f),
                         float rimWidth = 0.0f);
// The coin icon: a gold disc with a darker rim and a small shine.
engine::GameObject* AddCoinIcon(engine::GameObject* parent, std::string name, glm::vec2 anchor, glm::vec2 pos,
                                float diameter);
// A paw print of five discs centred on pos; `size` is the width of the whole print.
engine::GameObject* AddPaw(engine::GameObject* parent, std::string name, glm::vec2 anchor, glm::vec2 pos,
                           float size, glm::vec4 color);

// A label with literal text (names, numbers).
engine::Label* AddLabel(engine::GameObject* parent, std::string name, glm::vec2 anchor, glm::vec2 pos,
                        glm::vec2 size, std::string text, float fontSize, glm::vec4 color = Text(),
                        engine::TextAnchor align = engine::TextAnchor::MiddleCenter);
// A label whose text is the text key `key` in the current language, kept up to date.
engine::Label* AddTextLabel(engine::GameObject* parent, std::string name, glm::vec2 anchor, glm::vec2 pos,
                            glm::vec2 size, std::string_view key, float fontSize, glm::vec4 color = Text(),
                            engine::TextAnchor align = engine::TextAnchor::MiddleCenter);
// Numbers in a heavier face: the text drawn with a thin outline of its own colour.
void Embolden(engine::Label* label, float width = 1.2f);

// A big rounded button (at least 64 px high) with a localized white word.
engine::Button* AddButton(engine::GameObject* parent, std::string name, glm::vec2 anchor, glm::vec2 pos,
                          glm::vec2 size, std::string_view textKey, bool primary = true);
// The same with a literal caption (a scene with no text key).
engine::Button* AddButtonCaption(engine::GameObject* parent, std::string name, glm::vec2 anchor,
                                 glm::vec2 pos, glm::vec2 size, std::string caption, bool primary = true);

// A child widget that fills its parent.
engine::GameObject* Stretched(std::string name, engine::GameObject* parent);
// The button calls `operation` on `target` (with `argument`) and answers every tap with the click.
engine::Button* Bind(engine::Button* button, engine::GameObject* target, const char* operation,
                     engine::Value argument = {});
// A modal box: a veil over the whole window that takes the taps meant for what is behind it and a
// solid box of the panel look opening with a scale tween from 0.1 (on real time, so it opens
// while a game holds its time at 0).
engine::GameObject* ModalBox(engine::GameObject* window, glm::vec2 size, glm::vec2 pos = {0, 0},
                             float openSeconds = 0.4f);
// One row of a result panel (score, coins, best): a tinted strip with the text key's title (or
// the coin icon when `textKey` is null) and a bold number on the right, which it returns.
engine::Label* AddResultRow(engine::GameObject* box, const char* name, const char* textKey, float y);

// The loading panel a scene's SceneController shows while it changes scenes: a veil, a box
// with the spinner, "Loading" and the bar; wired into the controller, hidden until used.
void AddLoadingPanel(SceneController& controller);

// Sky, sun, clouds, hills and a meadow along the bottom of the canvas.
void AddMeadowBackdrop(engine::GameObject* canvas);
// The game's name in both languages, stacked, centred on pos.
void AddGameName(engine::GameObject* parent, glm::vec2 anchor, glm::vec2 pos, float scale = 1.0f);

// A cottage (0: orange walls, red roof; 1: cream walls, blue roof), registered once per run.
const char* HouseSprite(int variant);
// The procedural busy icon (a ring of dots fading round), registered once per run.
const char* SpinnerSprite();

}  // namespace core::look
