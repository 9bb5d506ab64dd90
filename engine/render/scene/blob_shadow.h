// BlobShadow: a soft dark patch on the ground under something, the cheap shadow every animal,
// prop and house gets. It sits under its caster (the object's own transform, or `caster` when
// set: an animal's Body, which jumps while the root stays put), flat on the ground at world
// height `groundHeight`, turned with the object's yaw. The higher the caster is above its rest
// height, the smaller and fainter the patch: gone at `fadeHeight`.
//
//   auto* s = animal->AddComponent<engine::BlobShadow>();
//   s->size = {0.5f, 0.8f};           // across and along the object, world units
//   s->caster = body;                 // follows the body; rest height taken at Start
//
// Drawn as one transparent, unlit disc (dark centre fading to nothing at the rim) before the
// other transparent things, never writing depth.
#pragma once

#include <limits>
#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/object/handle.h"
#include "engine/render/mesh.h"
#include "engine/render/scene/renderer_component.h"

namespace engine {

class BlobShadow : public RendererComponent {
    WT_COMPONENT(BlobShadow)
public:
    glm::vec2 size{1.0f};     // world units across (x) and along (z) the object, at rest
    glm::vec2 offset{0.0f};   // centre offset in the object's x/z, world units
    float strength = 0.32f;   // darkness at the centre, 0..1
    float groundHeight = 0.0f;
    float fadeHeight = 1.5f;  // above rest height: gone (0: never fades)
    Ref<Transform> caster;    // null: this object's transform
    // Size and offset are in the object's units, times its scale (props fitted to a place).
    bool scaleWithObject = false;
    // Set: the patch lies at the object's own foot (its position plus this, in its units)
    // instead of at groundHeight: a prop on a raised track. Unset: NaN.
    float baseHeight = std::numeric_limits<float>::quiet_NaN();

    // Rest height of the caster above the ground (taken at Start; set it to override). A
    // caster that is a child of this object is measured in this object's units (its local y).
    float restHeight = -1.0f;

    // Lie on a fixed ground at world height `height` (not at the object's foot): for things
    // whose whole object leaves the ground, like an animal jumping in the runner.
    void LieOnGround(float height) {
        baseHeight = std::numeric_limits<float>::quiet_NaN();
        groundHeight = height;
    }

    // What is drawn now: the centre on the ground, the size and the darkness (0 = not drawn).
    glm::vec3 center() const;
    glm::vec2 currentSize() const;
    float currentStrength() const;

    void Start() override;
    Bounds bounds() const override;
    void Draw(Renderer& renderer, const SceneView& view) override;

    // The shared disc mesh (unit radius, in the XZ plane facing +Y).
    static const std::shared_ptr<Mesh>& DiscMesh();

    static void Reflect(TypeBuilder<BlobShadow>& t);

private:
    const Transform& Caster() const;
    float Lift() const;  // 0 at rest, 1 at fadeHeight and above
    float Ground() const;
    bool CasterIsChild() const;
    float CasterHeight() const;
    glm::vec2 ObjectScale() const;
};

}  // namespace engine
