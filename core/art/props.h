// Procedural props, registered as object templates by name. Each is one object carrying one
// MeshRenderer (a merged, flat-shaded mesh), pivot on the ground at the prop's centre unless
// said otherwise, front towards +Z. Sizes are in world units.
//
//   houses (one per family, 2.2-3.5 tall, about 2.2-2.8 wide)
//     "HouseBoar"    round wattle hut, brown thatched cone roof
//     "HouseDeer"    cottage, red gable roof, chimney
//     "HouseFox"     A-frame, orange roof down to the ground, round door
//     "HouseTiger"   square house, two orange pyramid roofs one above the other
//     "HouseWolf"    log cabin, blue gable roof, stone chimney
//     "HouseMoose"   tall barn, wooden walls with white trim, red roof, hay loft door
//     "HouseCougar"  stone tower with a blue cone roof and a lean-to
//   HouseTemplateName(tag) gives the name for an animal tag 0..6.
//   nature
//     "TreeRound" (2.4 tall), "TreePine" (2.8), "TreeBirch" (2.6)
//     "Rock" (about 0.9 across), "RockSmall" (0.45), "Bush" (0.8), "Flowers" (0.6)
//     "Fence"        one 2-unit section along X (posts at x = -1, 0, +1, 0.8 tall)
//     "WaterPatch"   a pond, 3.1 x 2.3, its surface 0.02 above the ground
//     "Cloud"        white puffs, about 2.4 wide (place it in the sky)
//     "Volcano"      a small volcano, 2.9 across, 2.3 tall with its smoke, glowing crater
//   food and pick-ups
//     "FoodMeat"     a drumstick, 0.55 long
//     "FoodPlant"    a leafy clump with a carrot, 0.5 tall
//     "Coin"         gold (#FFC83D) disc with a #E09A00 rim, 0.5 across, 0.08 thick, standing
//                    upright facing +Z, its centre 0.5 above the pivot
//     "Marker"       an orange arrow pointing down at the pivot, its tip 0.25 above it, 1 tall,
//                    drawn unlit so it glows
//   runner (lanes along +Z)
//     "TrackStraight"   one segment: kTrackLanes lanes of kTrackLaneWidth, kTrackSegmentLength
//                       long from z = 0 to z = +length, lane centres at x = (lane - 1) * width,
//                       road surface at y = 0, grass verges outside
//     "ObstacleBarrier" a striped bar across one lane, 1.1 wide, 0.9 tall
//     "ObstacleLog"     a log lying across one lane, 1.2 long, 0.45 thick
//     "Monster"         a round purple monster with horns, 1.4 tall
//   mini-games
//     "ZigzagRoad"    a road block 1 x 1 (top at y = 0, 0.6 deep below), runs along +Z
//     "ZigzagCorner"  a corner block 1 x 1 for the turn from +Z to +X: kerbs on its outer
//                     (+Z and -X) edges
//     "BreakerBlock"  a bevelled brick 1 x 0.5 x 0.5 centred on its pivot, white (tint it with
//                     its material's colour); "BreakerBlockRed", "...Orange", "...Yellow",
//                     "...Green", "...Blue" in colour
//     "BreakerPaddle" a paddle 2 x 0.4 x 0.4 centred on its pivot
//     "BreakerBall"   a ball of radius 0.2 centred on its pivot
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/game_object.h"

namespace engine {
class Mesh;
class MeshRenderer;
}  // namespace engine

namespace core {

// On a "WaterPatch": the water's surface (its own copy of the mesh, child "Surface") shimmers,
// facet by facet, in slow waves of light and shade while a camera sees it.
class WaterShimmer : public engine::Component {
    WT_COMPONENT(WaterShimmer)
public:
    float speed = 1.4f;
    float amount = 0.07f;  // lightness swing, 0..1

    void Update() override;
    // Writes the surface colours for `time` seconds (Update does this with its own clock).
    void Shade(float time);

private:
    std::vector<glm::vec4> base_;  // the surface's colours at rest
    float clock_ = 0.0f;
};

inline constexpr int kTrackLanes = 3;
inline constexpr float kTrackLaneWidth = 1.5f;
inline constexpr float kTrackSegmentLength = 10.0f;

// "HouseBoar" ... "HouseCougar" for animal tags 0..6 ("" outside).
std::string HouseTemplateName(int animalTag);

// Every prop template name above, in that order.
const std::vector<std::string>& PropTemplateNames();

// A new prop object (awake unless built in a template/batch); null for an unknown name.
engine::GameObject* BuildProp(std::string_view name, engine::GameObject* parent = nullptr);

// Registers every prop template. Safe to call again.
void RegisterPropTemplates();

}  // namespace core
