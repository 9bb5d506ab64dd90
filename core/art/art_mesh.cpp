#include "core/art/art_mesh.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/object/transform.h"

namespace core::art {

glm::mat4 Trs(glm::vec3 position, glm::vec3 eulerDegrees, glm::vec3 scale) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    if (eulerDegrees != glm::vec3(0.0f)) m *= glm::mat4_cast(engine::QuatFromEuler(eulerDegrees));
    return glm::scale(m, scale);
}

const std::shared_ptr<const engine::Mesh>& UnitBox() {
    static const std::shared_ptr<const engine::Mesh> box = engine::MakeBox(glm::vec3(1.0f));
    return box;
}

const std::shared_ptr<const engine::Mesh>& UnitSphere(int subdivisions) {
    static const std::array<std::shared_ptr<const engine::Mesh>, 3> spheres = {
        engine::MakeSphere(1.0f, engine::kWhite, 0), engine::MakeSphere(1.0f, engine::kWhite, 1),
        engine::MakeSphere(1.0f, engine::kWhite, 2)};
    return spheres[std::size_t(std::clamp(subdivisions, 0, 2))];
}

namespace {
// Cylinders and cones with 3..16 sides.
constexpr int kMinSides = 3, kMaxSides = 16;
using SideTable = std::array<std::shared_ptr<const engine::Mesh>, kMaxSides - kMinSides + 1>;

const std::shared_ptr<const engine::Mesh>& FromTable(SideTable& table, int segments, bool cone) {
    const int s = std::clamp(segments, kMinSides, kMaxSides);
    auto& slot = table[std::size_t(s - kMinSides)];
    if (!slot)
        slot = cone ? engine::MakeCone(1.0f, 1.0f, engine::kWhite, s)
                    : engine::MakeCylinder(1.0f, 1.0f, engine::kWhite, s);
    return slot;
}
}  // namespace

const std::shared_ptr<const engine::Mesh>& UnitCylinder(int segments) {
    static SideTable table;
    return FromTable(table, segments, false);
}

const std::shared_ptr<const engine::Mesh>& UnitCone(int segments) {
    static SideTable table;
    return FromTable(table, segments, true);
}

void PaintFacets(engine::Mesh& mesh, const FacetPainter& painter) {
    if (!painter) return;
    if (mesh.colors.size() != mesh.positions.size())
        mesh.colors.resize(mesh.positions.size(), engine::kWhite);
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const std::uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        const glm::vec3 pa = mesh.positions[a], pb = mesh.positions[b], pc = mesh.positions[c];
        glm::vec3 n = glm::cross(pb - pa, pc - pa);
        const float len = glm::length(n);
        n = len > 1e-20f ? n / len : glm::vec3(0, 1, 0);
        if (auto col = painter((pa + pb + pc) / 3.0f, n)) {
            mesh.colors[a] = *col;
            mesh.colors[b] = *col;
            mesh.colors[c] = *col;
        }
    }
    mesh.MarkChanged();
}

glm::mat4 AlignY(glm::vec3 dir) {
    const float len = glm::length(dir);
    if (len < 1e-8f) return glm::mat4(1.0f);
    dir /= len;
    const glm::vec3 up(0, 1, 0);
    const float d = glm::dot(up, dir);
    if (d > 0.99999f) return glm::mat4(1.0f);
    if (d < -0.99999f) return glm::mat4_cast(glm::angleAxis(glm::pi<float>(), glm::vec3(1, 0, 0)));
    return glm::mat4_cast(glm::rotation(up, dir));
}

MeshBuilder& MeshBuilder::Add(const engine::Mesh& mesh, const glm::mat4& transform, const glm::vec4& color,
                              const FacetPainter& painter) {
    if (!painter) {
        engine::AppendMesh(mesh_, mesh, current_ * transform, color);
        return *this;
    }
    engine::Mesh part;
    engine::AppendMesh(part, mesh, current_ * transform, color);
    PaintFacets(part, painter);
    engine::AppendMesh(mesh_, part, glm::mat4(1.0f));
    return *this;
}

MeshBuilder& MeshBuilder::AddAsIs(const engine::Mesh& mesh, const glm::mat4& transform) {
    engine::AppendMesh(mesh_, mesh, current_ * transform);
    return *this;
}

MeshBuilder& MeshBuilder::Box(glm::vec3 center, glm::vec3 size, const glm::vec4& color, glm::vec3 euler,
                              const FacetPainter& painter) {
    return Add(*UnitBox(), Trs(center, euler, size), color, painter);
}

MeshBuilder& MeshBuilder::Ellipsoid(glm::vec3 center, glm::vec3 radii, const glm::vec4& color,
                                    int subdivisions, glm::vec3 euler, const FacetPainter& painter) {
    return Add(*UnitSphere(subdivisions), Trs(center, euler, radii), color, painter);
}

MeshBuilder& MeshBuilder::Cylinder(glm::vec3 center, float radius, float height, const glm::vec4& color,
                                   int segments, glm::vec3 euler, glm::vec3 stretch) {
    return Add(*UnitCylinder(segments), Trs(center, euler, glm::vec3(radius, height, radius) * stretch),
               color);
}

MeshBuilder& MeshBuilder::Limb(glm::vec3 a, glm::vec3 b, float ra, float rb, const glm::vec4& color,
                               int segments, glm::vec2 squash, const FacetPainter& painter) {
    const glm::vec3 d = b - a;
    const float len = glm::length(d);
    if (len < 1e-6f) return *this;
    auto rod = engine::MakeTaperedCylinder(ra, rb, len, engine::kWhite, segments);
    glm::mat4 m = glm::translate(glm::mat4(1.0f), (a + b) * 0.5f) * AlignY(d) *
                  glm::scale(glm::mat4(1.0f), glm::vec3(squash.x, 1.0f, squash.y));
    return Add(*rod, m, color, painter);
}

MeshBuilder& MeshBuilder::Cone(glm::vec3 base, glm::vec3 tip, float radius, const glm::vec4& color,
                               int segments, glm::vec2 squash) {
    const glm::vec3 d = tip - base;
    const float len = glm::length(d);
    if (len < 1e-6f) return *this;
    glm::mat4 m = glm::translate(glm::mat4(1.0f), (base + tip) * 0.5f) * AlignY(d) *
                  glm::scale(glm::mat4(1.0f), glm::vec3(radius * squash.x, len, radius * squash.y));
    return Add(*UnitCone(segments), m, color);
}

void MeshBuilder::PushTransform(const glm::mat4& m) {
    stack_.push_back(current_);
    current_ = current_ * m;
}

void MeshBuilder::PopTransform() {
    if (stack_.empty()) return;
    current_ = stack_.back();
    stack_.pop_back();
}

void ShadeFacets(engine::Mesh& mesh, float jitter, float lowDarken) {
    if (mesh.colors.size() != mesh.positions.size() || mesh.indices.size() < 3) return;
    float lo = 1e30f, hi = -1e30f;
    for (const glm::vec3& p : mesh.positions) lo = std::min(lo, p.y), hi = std::max(hi, p.y);
    const float height = std::max(hi - lo, 1e-4f);
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const std::uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        const glm::vec3 centre = (mesh.positions[a] + mesh.positions[b] + mesh.positions[c]) / 3.0f;
        // A steady pseudo-random lightness per facet (the same facet always gets the same one).
        const float h = std::sin(glm::dot(centre, glm::vec3(127.1f, 311.7f, 74.7f))) * 43758.5453f;
        const float noise = (h - std::floor(h)) * 2.0f - 1.0f;
        // Facets in the lowest third of the mesh darken towards its bottom.
        const float up = std::clamp((centre.y - lo) / (height * 0.35f), 0.0f, 1.0f);
        const float k = (1.0f + jitter * noise) * (1.0f - lowDarken * (1.0f - up) * (1.0f - up));
        for (std::uint32_t v : {a, b, c}) {
            glm::vec4& col = mesh.colors[v];
            col = glm::vec4(glm::clamp(glm::vec3(col) * k, glm::vec3(0.0f), glm::vec3(1.0f)), col.a);
        }
    }
}

std::shared_ptr<engine::Mesh> MeshBuilder::Build(const char* name) {
    ShadeFacets(mesh_, 0.035f, 0.22f);
    auto out = std::make_shared<engine::Mesh>(std::move(mesh_));
    mesh_ = engine::Mesh();
    stack_.clear();
    current_ = glm::mat4(1.0f);
    out->name = name;
    out->MarkChanged();
    return out;
}

glm::vec4 Lighten(const glm::vec4& c, float amount) {
    return Mix(c, glm::vec4(1.0f, 1.0f, 1.0f, c.a), amount);
}
glm::vec4 Darken(const glm::vec4& c, float amount) {
    return Mix(c, glm::vec4(0.0f, 0.0f, 0.0f, c.a), amount);
}
glm::vec4 Mix(const glm::vec4& a, const glm::vec4& b, float t) { return a + (b - a) * t; }

}  // namespace core::art
