// MeshRenderer draws a mesh with a material at its object's transform; SpriteRenderer draws a
// textured (or plain coloured) quad in the object's XY plane or turned to the camera.
#pragma once

#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/rect.h"
#include "engine/render/scene/renderer_component.h"

namespace engine {

class MeshRenderer : public RendererComponent {
    WT_COMPONENT(MeshRenderer)
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<Mesh> m, const Material& mat = Material{})
        : mesh(std::move(m)), material(mat) {}

    std::shared_ptr<Mesh> mesh;
    Material material;
    bool castShadows = true;     // kept for scene assembly; shadows are BlobShadow components
    bool receiveShadows = true;  // likewise

    // The mesh's bounds through the object's transform (empty without a mesh).
    Bounds bounds() const override;
    void Draw(Renderer& renderer, const SceneView& view) override;

    static void Reflect(TypeBuilder<MeshRenderer>& t);
};

class SpriteRenderer : public RendererComponent {
    WT_COMPONENT(SpriteRenderer)
public:
    std::shared_ptr<Texture> sprite;  // null: a plain quad in `color`
    Rect uv{0.0f, 0.0f, 1.0f, 1.0f};  // the part of the texture shown (origin top-left)
    glm::vec2 size{1.0f};             // world units, before the object's scale
    glm::vec2 pivot{0.5f};            // 0..1 within the quad; (0.5, 0) = bottom middle
    glm::vec4 color{1.0f};
    int sortingOrder = 0;  // among sprites and transparent meshes, lower draws first
    bool flipX = false;
    bool billboard = false;  // turn to face the camera (keeps position and scale)
    bool lit = false;
    float alphaCutoff = 0.0f;  // > 0: cut out (opaque) instead of blended

    Bounds bounds() const override;
    void Draw(Renderer& renderer, const SceneView& view) override;

    static void Reflect(TypeBuilder<SpriteRenderer>& t);
};

}  // namespace engine
