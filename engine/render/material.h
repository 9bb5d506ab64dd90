// How a mesh is drawn: colour, optional texture, blending and lighting. Plain data, copied
// into each draw.
#pragma once

#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/texture.h"

namespace engine {

struct Material {
    glm::vec4 color{1.0f};             // multiplies the vertex colours and the texture
    std::shared_ptr<Texture> texture;  // optional; RGBA8 multiplies, R8 is used as alpha
    bool transparent = false;          // alpha-blended, drawn after opaques, back to front
    bool lit = true;                   // sun + ambient; false = flat colour
    bool vertexColors = true;          // use the mesh's per-vertex colours
    bool doubleSided = false;          // no back-face culling
    float alphaCutoff = 0.0f;          // > 0: discard fragments with alpha below it
    int sortOrder = 0;                 // among the same pass, lower draws first
    // Transparent only: false = drawn in submission order among its sortOrder, before the
    // depth-sorted ones (things on the ground that never overlap in a way order would show,
    // like shadows: their merged draws then keep their contents while things move).
    bool depthSorted = true;

    static Material Lit(const glm::vec4& c) {
        Material m;
        m.color = c;
        return m;
    }
    static Material Unlit(const glm::vec4& c) {
        Material m;
        m.color = c;
        m.lit = false;
        return m;
    }
    static Material Transparent(const glm::vec4& c, bool lit = false) {
        Material m;
        m.color = c;
        m.transparent = true;
        m.lit = lit;
        return m;
    }
};

// The scene light: one directional sun plus ambient with a sky/ground (hemisphere) tint.
// Defaults give the soft sun from the upper left of a camera looking along +Z.
struct Lighting {
    glm::vec3 sunDirection{-0.45f, 0.80f, -0.40f};  // towards the sun (normalized on use)
    glm::vec3 sunColor{0.50f, 0.48f, 0.44f};
    glm::vec3 skyAmbient{0.62f, 0.64f, 0.70f};     // light from above (normal +Y)
    glm::vec3 groundAmbient{0.50f, 0.46f, 0.40f};  // light from below (normal -Y)
};

}  // namespace engine
