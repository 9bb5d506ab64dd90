// The zigzag game's own low-poly art, built with the procedural mesh kit. Every mesh is merged and
// flat shaded; no two of a mesh's surfaces lie at one height where they overlap (the asphalt, its
// lines and the grass each have their own level), so nothing flickers.
//
//   road (a piece is kPieceSize square, its top at y = 0, standing on a soil pillar down to
//   kGroundY):
//     RoadStraight()  runs along +z: grass cap, asphalt strip, white edge lines, centre dashes
//     RoadCorner()    the turn from +z to +x (entry on the -z side, exit on the +x side), an arrow
//                     sign on the outer corner
//   vehicles (front towards +z, pivot on the road at the vehicle's centre, about 0.5 wide):
//     Car(), Bus(), Kart()
//   pickups and hazards (pivot on the road): Gem() (cyan, floats), GoldCoin() (big, floats),
//     TrafficCone() (the hazard)
//   decorations (pivot on the ground): PineTree(), RoundTree(), Boulder(), Bush(), FlowerPatch()
//   CrashPuff()  a dust cloud with a few sparks; Sparkle(color) the burst of a taken pickup
#pragma once

#include <memory>

#include <glm/vec4.hpp>

#include "engine/render/mesh.h"

namespace zigzag::art {

inline constexpr float kPieceSize = 2.0f;
inline constexpr float kGroundY = -3.0f;

using MeshPtr = std::shared_ptr<engine::Mesh>;

MeshPtr RoadStraight();
MeshPtr RoadCorner();
MeshPtr Car();
MeshPtr Bus();
MeshPtr Kart();
MeshPtr Gem();
MeshPtr GoldCoin();
MeshPtr TrafficCone();
MeshPtr PineTree();
MeshPtr RoundTree();
MeshPtr Boulder();
MeshPtr Bush();
MeshPtr FlowerPatch();
MeshPtr CrashPuff();
// A burst of small sparkles in `color` (drawn unlit), about 0.8 across.
MeshPtr Sparkle(glm::vec4 color);

}  // namespace zigzag::art
