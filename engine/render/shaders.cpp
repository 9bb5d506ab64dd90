#include "engine/render/shaders.h"

namespace engine::shaders {

const char* const kMeshVertex = R"GLSL(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
#ifdef WT_BATCHED
// Merged draws: each vertex names its item, whose model matrix is three rows here.
layout(location = 4) in float aItem;
uniform vec4 uRows[WT_BATCH_ROWS];
uniform vec4 uTints[WT_BATCH_ITEMS];  // each item's material colour
#else
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
#endif
uniform mat4 uViewProj;
uniform vec4 uColor;
uniform float uUseVertexColor;
uniform vec4 uUvTransform;  // offset.xy, scale.zw
uniform vec3 uEye;

out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
out float vEyeDistance;

void main() {
#ifdef WT_BATCHED
    int i = int(aItem + 0.5) * 3;
    vec4 r0 = uRows[i], r1 = uRows[i + 1], r2 = uRows[i + 2];
    vec4 p = vec4(aPosition, 1.0);
    vec3 world = vec3(dot(r0, p), dot(r1, p), dot(r2, p));
    // The cofactor matrix turns normals like the inverse transpose (up to a scale).
    vec3 c0 = vec3(r0.x, r1.x, r2.x), c1 = vec3(r0.y, r1.y, r2.y), c2 = vec3(r0.z, r1.z, r2.z);
    vec3 a = cross(c1, c2);
    float det = dot(c0, a);
    vNormal = mat3(a, cross(c2, c0), cross(c0, c1)) * aNormal * (det < 0.0 ? -1.0 : 1.0);
#else
    vec3 world = (uModel * vec4(aPosition, 1.0)).xyz;
    vNormal = uNormalMatrix * aNormal;
#endif
    gl_Position = uViewProj * vec4(world, 1.0);
#ifdef WT_BATCHED
    vColor = uTints[int(aItem + 0.5)] * aColor;
#else
    vColor = uColor * mix(vec4(1.0), aColor, uUseVertexColor);
#endif
    vUv = uUvTransform.xy + aUv * uUvTransform.zw;
    vEyeDistance = length(world - uEye);
}
)GLSL";

#define WT_MESH_FRAGMENT_COMMON                                          \
    "in vec3 vNormal;\n"                                                 \
    "in vec4 vColor;\n"                                                  \
    "in vec2 vUv;\n"                                                     \
    "in float vEyeDistance;\n"                                           \
    "uniform vec4 uFog;\n"                                               \
    "uniform vec3 uFogColor;\n"                                          \
    "uniform sampler2D uTexture;\n"                                      \
    "uniform int uTextureMode;\n"                                        \
    "uniform float uAlphaCutoff;\n"                                      \
    "layout(location = 0) out vec4 fragColor;\n"                         \
    "vec4 BaseColor() {\n"                                               \
    "    vec4 c = vColor;\n"                                             \
    "    if (uTextureMode == 1) c *= texture(uTexture, vUv);\n"          \
    "    else if (uTextureMode == 2) c.a *= texture(uTexture, vUv).r;\n" \
    "    if (c.a < uAlphaCutoff) discard;\n"                             \
    "    return c;\n"                                                    \
    "}\n"                                                               \
    "vec3 Fog(vec3 c) {\n"                                               \
    "    float f = clamp((vEyeDistance - uFog.x) * uFog.y, 0.0, 1.0);\n" \
    "    return mix(c, uFogColor, f * f * (3.0 - 2.0 * f) * uFog.z);\n"  \
    "}\n"

const char* const kLitFragment = WT_MESH_FRAGMENT_COMMON R"GLSL(
uniform vec3 uSunDirection;  // towards the sun, unit length
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;

void main() {
    vec4 base = BaseColor();
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    // Flat Lambert from one sun, plus ambient that leans to the sky colour on faces that look
    // up and to the ground colour on faces that look down.
    float sun = max(dot(n, uSunDirection), 0.0);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    fragColor = vec4(Fog(base.rgb * (ambient + uSunColor * sun)), base.a);
}
)GLSL";

const char* const kUnlitFragment = WT_MESH_FRAGMENT_COMMON R"GLSL(
void main() {
    vec4 c = BaseColor();
    fragColor = vec4(Fog(c.rgb), c.a);
}
)GLSL";

#undef WT_MESH_FRAGMENT_COMMON

const char* const kSkyVertex = R"GLSL(
// One triangle over the whole viewport, no vertex buffer.
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)GLSL";

const char* const kSkyFragment = R"GLSL(
in vec2 vNdc;
uniform mat4 uInverseViewProj;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uSunDirection;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 nearP = uInverseViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 farP = uInverseViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(farP.xyz / farP.w - nearP.xyz / nearP.w);
    float h = clamp(dir.y, 0.0, 1.0);
    vec3 c = mix(uHorizon, uZenith, pow(h, 0.55));
    // A soft warm glow round the sun.
    float glow = pow(max(dot(dir, uSunDirection), 0.0), 24.0);
    c = mix(c, vec3(1.0, 0.97, 0.88), glow * 0.45);
    fragColor = vec4(c, 1.0);
}
)GLSL";

const char* const kUiVertex = R"GLSL(
layout(location = 0) in vec2 aPosition;   // screen pixels, origin bottom-left
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;      // pixels from the shape's centre
layout(location = 3) in vec2 aHalfSize;
layout(location = 4) in vec4 aParams;     // corner radius, border width, mode, unused
layout(location = 5) in vec4 aColor;
layout(location = 6) in vec4 aBorderColor;

uniform vec2 uScreenSize;

out vec2 vUv;
out vec2 vLocal;
out vec2 vHalfSize;
out vec4 vParams;
out vec4 vColor;
out vec4 vBorderColor;

void main() {
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
    vUv = aUv;
    vLocal = aLocal;
    vHalfSize = aHalfSize;
    vParams = aParams;
    vColor = aColor;
    vBorderColor = aBorderColor;
}
)GLSL";

const char* const kUiFragment = R"GLSL(
in vec2 vUv;
in vec2 vLocal;
in vec2 vHalfSize;
in vec4 vParams;
in vec4 vColor;
in vec4 vBorderColor;

uniform sampler2D uTexture;

layout(location = 0) out vec4 fragColor;

// Signed distance to a rounded box (negative inside), in pixels.
float RoundedBox(vec2 p, vec2 halfSize, float radius) {
    vec2 q = abs(p) - halfSize + vec2(radius);
    return length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - radius;
}

void main() {
    if (vParams.z < 0.5) {
        float radius = clamp(vParams.x, 0.0, min(vHalfSize.x, vHalfSize.y));
        float d = RoundedBox(vLocal, vHalfSize, radius);
        float coverage = clamp(0.5 - d, 0.0, 1.0);
        vec4 c = vColor;
        float border = vParams.y;
        if (border > 0.0) {
            // Inside the border band the border colour shows; blend over one pixel.
            float fill = clamp(0.5 - (d + border), 0.0, 1.0);
            c = mix(vBorderColor, vColor, fill);
        }
        fragColor = vec4(c.rgb, c.a * coverage);
    } else if (vParams.z < 1.5) {
        fragColor = texture(uTexture, vUv) * vColor;
    } else {
        fragColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUv).r);
    }
}
)GLSL";

std::string BatchedMeshVertex() {
    return "#define WT_BATCHED 1\n#define WT_BATCH_ROWS " + std::to_string(3 * kBatchItems) +
           "\n#define WT_BATCH_ITEMS " + std::to_string(kBatchItems) + "\n" + kMeshVertex;
}

std::string_view Header(Dialect dialect, Stage stage) {
    if (dialect == Dialect::Desktop330) return "#version 330 core\n";
    if (stage == Stage::Vertex) return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision mediump sampler2D;\n";
}

std::string Compose(Dialect dialect, Stage stage, std::string_view body) {
    std::string out(Header(dialect, stage));
    out += body;
    return out;
}

}  // namespace engine::shaders
