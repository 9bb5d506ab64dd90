// The runner's art, as object templates: one template per segment of the seven track sets
// ("RunnerWorld1_0" ... "RunnerWorld7_6"), one runner per catalogue animal ("RunnerPlayer0" ...
// "RunnerPlayer27"), and the four monsters built into the segments.
//
// Each family's set has its own landscape: World1 boar, oak forest; World2 deer, birch meadow;
// World3 fox, autumn wood; World4 tiger, savanna; World5 wolf, snowfield; World6 moose, taiga lake
// shore; World7 cougar, red canyon. A segment template is a root carrying RunnerSegment and
// GroundDestroyer with children "Ground" (track and landscape, one merged mesh), "Decor" (the far
// hills, with a Destroyer), one object per obstacle ("Pf_Barrier", "Pf_HighBar", "Pf_Block",
// tagged "Obstacle"; "Monster_WildBoar", "Monster_RockGolem", "Monster_Ghost", "Monster_Dragon",
// tagged "Monster"), per coin ("Coin", tagged "Coin"), per pick-up ("Magnet", "Multiplier") and
// per jump pad ("DoubleJump").
#pragma once

#include <string>

#include <glm/vec4.hpp>

namespace engine {
class GameObject;
}

namespace runner {

std::string SegmentTemplateName(int family, int index);
std::string RunnerTemplateName(int animalIndex);

struct WorldLook {
    const char* name;  // "Oak forest", for the notes and the gallery
    glm::vec4 sky;     // the camera's clear colour
    glm::vec4 ground, track, lane, verge;
    glm::vec4 block, barrier, bar;
};
const WorldLook& LookOf(int family);

// A monster model (feet on y = 0, facing -Z) with parts "Body", "Head", "Body/ArmLeft",
// "Body/ArmRight" moved by MonsterPoser. `kind` 0 wild boar, 1 rock golem, 2 ghost, 3 dragon.
engine::GameObject* BuildMonsterModel(int kind, engine::GameObject* parent);

// The ground behind the start of a run (the opening camera looks over it).
engine::GameObject* BuildRunUp(int family);

// Registers every template above. Safe to call again.
void RegisterRunnerTemplates();

}  // namespace runner
