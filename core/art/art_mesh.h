// Building blocks of the procedural low-poly art: a mesh builder that places primitives by
// centre, size and turn (or between two points), and facet painting (stripes, spots, two-tone
// coats coloured facet by facet on an already faceted shape).
//
//   MeshBuilder b;
//   b.Ellipsoid({0, 0.5f, 0}, {0.3f, 0.25f, 0.5f}, coat, 2, {0, 0, 0},
//               [](glm::vec3 p, glm::vec3 n) -> std::optional<glm::vec4> { ... });
//   b.Limb({0, 0.4f, 0.3f}, {0, 0, 0.3f}, 0.06f, 0.04f, coat, 6);
//   std::shared_ptr<engine::Mesh> mesh = b.Build();
//
// Angles are degrees, turned like Transform::SetLocalEulerAngles (Z, then X, then Y). Every
// primitive is flat shaded: one normal and one colour per facet.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/mesh.h"

namespace core::art {

// Translate * rotate (Euler degrees) * scale.
glm::mat4 Trs(glm::vec3 position, glm::vec3 eulerDegrees = glm::vec3(0.0f),
              glm::vec3 scale = glm::vec3(1.0f));

// Cached unit primitives (white): a 1x1x1 box, spheres of radius 1 (icosphere subdivisions
// 0..2), a cylinder and a cone of radius 1 and height 1 centred on the origin along +Y.
const std::shared_ptr<const engine::Mesh>& UnitBox();
const std::shared_ptr<const engine::Mesh>& UnitSphere(int subdivisions);
const std::shared_ptr<const engine::Mesh>& UnitCylinder(int segments);
const std::shared_ptr<const engine::Mesh>& UnitCone(int segments);

// Colour for a facet from its centre and normal in the builder's space; nullopt keeps it.
using FacetPainter = std::function<std::optional<glm::vec4>(glm::vec3 center, glm::vec3 normal)>;

// Recolours the facets of a flat-shaded mesh (every triangle owns its three vertices).
void PaintFacets(engine::Mesh& mesh, const FacetPainter& painter);

class MeshBuilder {
public:
    // A primitive through `transform`, in `color` (replacing its vertex colours), then painted.
    MeshBuilder& Add(const engine::Mesh& mesh, const glm::mat4& transform, const glm::vec4& color,
                     const FacetPainter& painter = {});
    // A whole mesh as it is (keeps its colours).
    MeshBuilder& AddAsIs(const engine::Mesh& mesh, const glm::mat4& transform = glm::mat4(1.0f));

    MeshBuilder& Box(glm::vec3 center, glm::vec3 size, const glm::vec4& color,
                     glm::vec3 euler = glm::vec3(0.0f), const FacetPainter& painter = {});
    // A sphere scaled to `radii` (x, y, z).
    MeshBuilder& Ellipsoid(glm::vec3 center, glm::vec3 radii, const glm::vec4& color, int subdivisions = 1,
                           glm::vec3 euler = glm::vec3(0.0f), const FacetPainter& painter = {});
    // A cylinder standing on `center` (its middle) along the turned Y axis, radii in x/z.
    MeshBuilder& Cylinder(glm::vec3 center, float radius, float height, const glm::vec4& color,
                          int segments = 8, glm::vec3 euler = glm::vec3(0.0f),
                          glm::vec3 stretch = glm::vec3(1.0f));
    // A round-ish rod from `a` to `b`, radius `ra` at a and `rb` at b (0 = a point).
    MeshBuilder& Limb(glm::vec3 a, glm::vec3 b, float ra, float rb, const glm::vec4& color, int segments = 6,
                      glm::vec2 squash = glm::vec2(1.0f), const FacetPainter& painter = {});
    // A cone with its base centred on `base` and its tip at `tip`.
    MeshBuilder& Cone(glm::vec3 base, glm::vec3 tip, float radius, const glm::vec4& color, int segments = 6,
                      glm::vec2 squash = glm::vec2(1.0f));

    // Moves/turns everything added after this call (nests by multiplication).
    void PushTransform(const glm::mat4& m);
    void PopTransform();

    // The mesh, with ShadeFacets(0.035, 0.22) applied: the house look.
    std::shared_ptr<engine::Mesh> Build(const char* name = "Art");
    bool empty() const { return mesh_.positions.empty(); }

private:
    engine::Mesh mesh_;
    std::vector<glm::mat4> stack_;
    glm::mat4 current_{1.0f};
};

// The facet look: each triangle's colour is scaled by a steady random 1 +- `jitter` and facets
// in the lowest third of the mesh darken towards its bottom by up to `lowDarken` (a cheap
// ambient occlusion by height). Triangles must own their vertices (flat shaded).
void ShadeFacets(engine::Mesh& mesh, float jitter, float lowDarken);

// The turn that carries +Y onto `dir` (normalised inside; no turn for a zero vector).
glm::mat4 AlignY(glm::vec3 dir);

// Lighter/darker versions of a colour (mixing towards white/black by `amount` 0..1).
glm::vec4 Lighten(const glm::vec4& c, float amount);
glm::vec4 Darken(const glm::vec4& c, float amount);
glm::vec4 Mix(const glm::vec4& a, const glm::vec4& b, float t);

}  // namespace core::art
