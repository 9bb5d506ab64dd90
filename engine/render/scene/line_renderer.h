// LineRenderer: a polyline drawn as a ribbon that turns to the camera, its width and colour
// running from the start values at the first point to the end values at the last. The ribbon
// is rebuilt per camera pass into one mesh the renderer keeps; once the point count is steady
// nothing is allocated.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/scene/renderer_component.h"

namespace engine {

class LineRenderer : public RendererComponent {
    WT_COMPONENT(LineRenderer)
public:
    LineRenderer();

    std::vector<glm::vec3> positions;  // world points, or local ones when !useWorldSpace
    float startWidth = 0.1f, endWidth = 0.1f;
    glm::vec4 startColor{1.0f}, endColor{1.0f};
    bool useWorldSpace = true;
    bool loop = false;  // joins the last point back to the first
    // Unlit, double-sided, vertex colours; set transparent for colours with alpha.
    Material material;

    // Accessors in the count-and-index form the assembly code uses.
    int positionCount() const { return int(positions.size()); }
    void SetPositionCount(int n) { positions.resize(std::size_t(std::max(n, 0))); }
    void SetPosition(int i, const glm::vec3& p);
    glm::vec3 GetPosition(int i) const;
    void SetPositions(const std::vector<glm::vec3>& points) {
        positions.assign(points.begin(), points.end());
    }
    void SetWidth(float start, float end) { startWidth = start, endWidth = end; }
    void SetColors(const glm::vec4& start, const glm::vec4& end) { startColor = start, endColor = end; }

    // The points and the half width around them, in world space.
    Bounds bounds() const override;
    void Draw(Renderer& renderer, const SceneView& view) override;

    // Fills mesh() with the ribbon as `view` sees it (Draw does this; the null renderer skips
    // it). Two vertices per point (one more point for a loop), six indices per segment.
    void BuildMesh(const SceneView& view);
    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }

    static void Reflect(TypeBuilder<LineRenderer>& t);

private:
    glm::vec3 WorldPoint(std::size_t i) const;

    std::shared_ptr<Mesh> mesh_;
    std::size_t builtPoints_ = 0;  // ribbon points the index buffer was made for
};

}  // namespace engine
