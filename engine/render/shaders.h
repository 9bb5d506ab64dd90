// GLSL sources for the renderer. The bodies stay inside the GLSL ES 3.00 subset (explicit
// attribute/output locations, in/out, texture(), no uniform blocks, no integer textures, no
// geometry stages); only the header differs between desktop GL 3.3 and GLES 3.0.
#pragma once

#include <string>
#include <string_view>

namespace engine::shaders {

enum class Dialect { Desktop330, Es300 };
enum class Stage { Vertex, Fragment };

// Attribute locations shared by the sources and the vertex layouts.
namespace attrib {
inline constexpr int kPosition = 0, kNormal = 1, kColor = 2, kUv = 3, kItem = 4;                         // meshes
inline constexpr int kUiPosition = 0, kUiUv = 1, kUiLocal = 2, kUiHalfSize = 3, kUiParams = 4,  // interface
    kUiColor = 5, kUiBorderColor = 6;
}  // namespace attrib

// Interface quad modes (UiVertex::params.z).
inline constexpr float kUiModeShape = 0.0f;  // rounded rect with border, signed distance
inline constexpr float kUiModeImage = 1.0f;  // RGBA texture times tint
inline constexpr float kUiModeAlpha = 2.0f;  // R8 texture as alpha of the tint (glyphs)

// Texture modes for the mesh shaders (uniform uTextureMode).
inline constexpr int kTexNone = 0, kTexRgba = 1, kTexAlpha = 2;

// Items a merged draw holds (three rows of a model matrix and a tint each in the batched
// vertex stage: 4 * 48 + a few uniform vectors, inside GLES 3.0's guaranteed 256).
inline constexpr int kBatchItems = 48;

// The mesh vertex stage; with "#define WT_BATCHED", WT_BATCH_ROWS (3 * kBatchItems) and
// WT_BATCH_ITEMS before it, the merged-draw variant. BatchedMeshVertex() gives that text.
extern const char* const kMeshVertex;
std::string BatchedMeshVertex();
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kLitFragment;
extern const char* const kUnlitFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

// The header line(s) for a dialect and stage ("#version 330 core" or "#version 300 es" plus
// default precisions).
std::string_view Header(Dialect dialect, Stage stage);
std::string Compose(Dialect dialect, Stage stage, std::string_view body);

}  // namespace engine::shaders
