#include "engine/render/scene/blob_shadow.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/renderer.h"

namespace engine {

namespace {
constexpr float kLift = 0.025f;  // above the ground and the paths laid on it
}

const std::shared_ptr<Mesh>& BlobShadow::DiscMesh() {
    static const std::shared_ptr<Mesh> disc = [] {
        auto m = std::make_shared<Mesh>();
        m->name = "BlobShadow";
        // Three rings: a dark core, a half-dark ring and a clear rim, for a soft edge.
        constexpr int kSegments = 20;
        const float radii[] = {0.0f, 0.55f, 0.82f, 1.0f};
        const float alpha[] = {1.0f, 0.85f, 0.4f, 0.0f};
        for (int r = 0; r < 4; ++r) {
            const int count = r == 0 ? 1 : kSegments;
            for (int i = 0; i < count; ++i) {
                const float a = float(i) / float(kSegments) * 6.2831853f;
                m->positions.push_back({radii[r] * std::cos(a), 0.0f, radii[r] * std::sin(a)});
                m->normals.push_back({0, 1, 0});
                m->colors.push_back({1, 1, 1, alpha[r]});
            }
        }
        auto ring = [](int r, int i) { return std::uint32_t(r == 0 ? 0 : 1 + (r - 1) * kSegments + i % kSegments); };
        for (int i = 0; i < kSegments; ++i) {
            // Facing +Y seen from above (the renderer's clockwise front faces under the view).
            m->indices.insert(m->indices.end(), {ring(0, 0), ring(1, i), ring(1, i + 1)});
            for (int r = 1; r < 3; ++r) {
                m->indices.insert(m->indices.end(), {ring(r, i), ring(r + 1, i), ring(r + 1, i + 1)});
                m->indices.insert(m->indices.end(), {ring(r, i), ring(r + 1, i + 1), ring(r, i + 1)});
            }
        }
        m->MarkChanged();
        return m;
    }();
    return disc;
}

const Transform& BlobShadow::Caster() const {
    const Transform* c = caster.get();
    return c ? *c : transform();
}

bool BlobShadow::CasterIsChild() const {
    const Transform* c = caster.get();
    return c && c->parent() == &transform();
}

float BlobShadow::CasterHeight() const {
    // A child caster (an animal's body) is measured in the object's own units, so a scaled
    // or raised animal keeps the same rest.
    if (CasterIsChild()) return caster.get()->localPosition().y;
    return Caster().position().y - Ground();
}

void BlobShadow::Start() {
    if (restHeight < 0.0f) restHeight = std::max(0.0f, CasterHeight());
}

float BlobShadow::Lift() const {
    if (fadeHeight <= 0.0f) return 0.0f;
    const float rest = std::max(restHeight, 0.0f);
    float above = CasterHeight() - rest;
    // On a fixed ground the whole object may leave it too (a runner's jump moves the root).
    if (CasterIsChild() && std::isnan(baseHeight)) above += transform().position().y - groundHeight;
    return std::clamp(above / fadeHeight, 0.0f, 1.0f);
}

float BlobShadow::Ground() const {
    if (std::isnan(baseHeight)) return groundHeight;
    const glm::mat4& m = transform().localToWorldMatrix();
    return m[3].y + baseHeight * glm::length(glm::vec3(m[1]));
}

glm::vec2 BlobShadow::ObjectScale() const {
    if (!scaleWithObject) return glm::vec2(1.0f);
    const glm::mat4& m = transform().localToWorldMatrix();
    return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[2]))};
}

glm::vec3 BlobShadow::center() const {
    const glm::vec3 at = Caster().position();
    const glm::mat4& m = transform().localToWorldMatrix();
    glm::vec3 along = glm::vec3(m[2]), across = glm::vec3(m[0]);
    along.y = across.y = 0.0f;
    const float la = glm::length(along), lc = glm::length(across);
    const glm::vec2 k = ObjectScale();
    glm::vec3 c(at.x, Ground() + kLift, at.z);
    if (la > 1e-6f) c += along / la * offset.y * k.y;
    if (lc > 1e-6f) c += across / lc * offset.x * k.x;
    return c;
}

glm::vec2 BlobShadow::currentSize() const { return size * ObjectScale() * (1.0f - 0.45f * Lift()); }

float BlobShadow::currentStrength() const {
    const float lift = Lift();
    return std::clamp(strength, 0.0f, 1.0f) * (1.0f - lift) * (1.0f - lift * 0.3f);
}

Bounds BlobShadow::bounds() const {
    const glm::vec2 s = currentSize();
    const float r = 0.5f * std::max(s.x, s.y);
    return Bounds::FromCenterSize(center(), glm::vec3(2.0f * r, 0.02f, 2.0f * r));
}

void BlobShadow::Draw(Renderer& renderer, const SceneView&) {
    if (!renderer.settings().shadows) return;
    const float k = currentStrength();
    if (k <= 0.003f) return;
    const glm::mat4& m = transform().localToWorldMatrix();
    // The object's yaw only: the patch lies flat whatever the object's tilt.
    glm::vec3 fwd = glm::vec3(m[2]);
    fwd.y = 0.0f;
    const float yaw = glm::length(fwd) > 1e-6f ? std::atan2(fwd.x, fwd.z) : 0.0f;
    const glm::vec2 s = currentSize() * 0.5f;
    glm::mat4 model = glm::translate(glm::mat4(1.0f), center());
    model = glm::rotate(model, yaw, glm::vec3(0, 1, 0));
    model = glm::scale(model, glm::vec3(s.x, 1.0f, s.y));
    Material mat = Material::Transparent(glm::vec4(0.08f, 0.10f, 0.12f, k));
    mat.sortOrder = -1000;  // before the other transparent things, right on the ground
    mat.depthSorted = false;
    mat.doubleSided = true;
    renderer.DrawMesh(DiscMesh(), mat, model);
}

void BlobShadow::Reflect(TypeBuilder<BlobShadow>& t) {
    t.Field("strength", &BlobShadow::strength)
        .Field("groundHeight", &BlobShadow::groundHeight)
        .Field("fadeHeight", &BlobShadow::fadeHeight)
        .Get("currentStrength", [](const BlobShadow& s) { return s.currentStrength(); })
        .Get("center", [](const BlobShadow& s) {
            const glm::vec3 c = s.center();
            return std::vector<float>{c.x, c.y, c.z};
        });
}

}  // namespace engine
