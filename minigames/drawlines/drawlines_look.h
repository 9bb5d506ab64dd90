// The puzzle's own shapes, built from the look kit: board cells, dots, the pair colours, the
// level-table entry and its stars. Scene assembly and the board's view only.
#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {
class GameObject;
}

namespace drawlines::look {

// One colour per pair index (ten: the largest level has at most ten pairs).
std::vector<glm::vec4> PairColours();
// A light board cell centred at pos in its parent, with the hidden child "background".
engine::GameObject* AddBoardCell(engine::GameObject* parent, std::string name, glm::vec2 pos, glm::vec2 size);
// A dot of `diameter` in colour k with the child "Number".
engine::GameObject* AddDot(engine::GameObject* parent, std::string name, glm::vec2 pos, float diameter,
                           glm::vec4 k, const std::string& number, glm::vec4 numberColour);
// A connected dot wears a white ring.
void SetDotConnected(engine::GameObject* dot, bool connected);
// The number colour when it reads on k, else white or dark text, whichever reads better.
glm::vec4 ReadableOn(glm::vec4 k, glm::vec4 preferred);
// Three stars in a row under `parent` named FirstStar, SecondStar, ThirdStar.
engine::GameObject* AddStars(engine::GameObject* parent, std::string name, glm::vec2 anchor, glm::vec2 pos,
                             float starSize);
void SetStars(engine::GameObject* stars, int filled);
glm::vec4 StarOn();
glm::vec4 StarOff();

}  // namespace drawlines::look
