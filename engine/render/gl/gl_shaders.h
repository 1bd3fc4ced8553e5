/*
 * Holds the GLSL text for lit meshes, blob shadows and UI quads; nothing here runs on the CPU.
 * Data reaches the shaders by attribute location and uniform name, so a change to either must be
 * matched where the buffers are laid out and the uniforms looked up. The outputs of a vertex
 * source must also agree in name and type with the inputs of the fragment source it is linked
 * with.
 */
#pragma once
// GLSL sources of the OpenGL backend, in the language GLSL 3.30 and GLSL ES 3.00 share; each is
// compiled after GLSL_PROLOGUE (gl_api.h), which names the version. Lighting is computed in engine
// world space; only the view-projection matrix knows about OpenGL's handedness.

namespace engine::gl {

// iModel is a mat4 and takes locations 3 to 6, one per column, which is why iColor sits at 7. With
// a scale of (2, 1, 1) the cofactor diagonal is (1, 2, 2), so a normal (1, 1, 0) becomes (1, 2,
// 0), still square to the stretched face. The dot product is the determinant; it is negative for a
// mirrored model, whose normals would otherwise point inwards.
inline constexpr const char* MESH_VERTEX = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    // The cofactor matrix is the inverse transpose up to the determinant: normals stay correct
    // under non-uniform scale without a per-vertex inverse.
    mat3 m = mat3(iModel);
    mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    float handedness = dot(m[0], cofactor[0]) < 0.0 ? -1.0 : 1.0;
    vWorld = world.xyz;
    vNormal = cofactor * aNormal * handedness;
    vUv = aUv;
    vColor = iColor;
    gl_Position = uViewProj * world;
}
)";

// The wrap lets sunlight reach zero at a dot product of -0.3 instead of 0; a face edge-on to the
// sun still gets 0.3 / 1.3, about 0.23. Fog also covers unlit meshes and stops at 60%: with a
// range of 40 to 140, a distance of 90 gives 0.5 * 0.6 = 30%.
inline constexpr const char* MESH_FRAGMENT = R"(in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform bool uUseTexture;
uniform bool uUnlit;
uniform bool uOpaque;
uniform vec3 uCameraPosition;
uniform vec3 uSunDirection;   // the way the light travels
uniform vec3 uSunColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform vec3 uRimColor;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 outColor;
void main() {
    vec4 base = vColor;
    if (uUseTexture) base *= texture(uTexture, vUv);
    vec3 color = base.rgb;
    if (!uUnlit) {
        vec3 n = normalize(vNormal);
        float up = n.y * 0.5 + 0.5;
        vec3 ambient = mix(uGroundColor, uSkyColor, up);
        // Wrapped diffuse: faces turned slightly away still catch some sun, which keeps shapes soft.
        float diffuse = clamp((dot(n, -uSunDirection) + 0.3) / 1.3, 0.0, 1.0);
        vec3 toEye = normalize(uCameraPosition - vWorld);
        float rim = pow(1.0 - clamp(dot(n, toEye), 0.0, 1.0), 3.0) * (0.35 + 0.65 * up);
        color = base.rgb * (ambient + uSunColor * diffuse) + uRimColor * rim;
    }
    float distance = length(uCameraPosition - vWorld);
    color = mix(color, uFogColor, smoothstep(uFogRange.x, uFogRange.y, distance) * 0.6);
    outColor = vec4(color, uOpaque ? 1.0 : base.a);
}
)";

// Lays the quad flat in the xz plane at the centre's height. vLocal stays unscaled, so a length of
// 1 means the full radius and the fade looks the same for every disc size.
inline constexpr const char* SHADOW_VERTEX = R"(layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iCentreRadius;
layout(location = 2) in float iStrength;
uniform mat4 uViewProj;
out vec2 vLocal;
out float vStrength;
void main() {
    vLocal = aCorner;
    vStrength = iStrength;
    vec3 world = iCentreRadius.xyz + vec3(aCorner.x, 0.0, aCorner.y) * iCentreRadius.w;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Shadows accumulate into the alpha channel as (1 - darkness) with MIN blending, so overlapping
// discs darken once; the resolve pass then tints the colour by what was gathered.
inline constexpr const char* SHADOW_FRAGMENT = R"(in vec2 vLocal;
in float vStrength;
out vec4 outColor;
void main() {
    float r = length(vLocal);
    float darkness = vStrength * (1.0 - smoothstep(0.25, 1.0, r));
    outColor = vec4(0.0, 0.0, 0.0, 1.0 - darkness);
}
)";

// Writes a flat colour; how much of it lands on a pixel is left to the blend state.
inline constexpr const char* SHADOW_RESOLVE_FRAGMENT = R"(uniform vec3 uShadowColor;
out vec4 outColor;
void main() { outColor = vec4(uShadowColor, 1.0); }
)";

// There is no model matrix, so positions must already be in the space uViewProj maps from. Half
// size, radius and mode are interpolated, so a quad's vertices must agree on them.
inline constexpr const char* UI_VERTEX = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aLocalHalf;    // position from the centre, half size
layout(location = 4) in vec2 aRadiusMode;   // corner radius, mode (0 colour, 1 texture, 2 one-channel mask)
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec4 vLocalHalf;
out vec2 vRadiusMode;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocalHalf = aLocalHalf;
    vRadiusMode = aRadiusMode;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// d is the signed distance to the rounded outline, negative inside. For half size (50, 20) and
// radius 8, the point (50, 0) gives q = (8, -12) and d = 0, hence half coverage. Dividing by
// fwidth keeps the soft edge about a pixel wide at any scale.
inline constexpr const char* UI_FRAGMENT = R"(in vec2 vUv;
in vec4 vColor;
in vec4 vLocalHalf;
in vec2 vRadiusMode;
uniform sampler2D uTexture;
out vec4 outColor;
void main() {
    vec4 color = vColor;
    if (vRadiusMode.y > 1.5) color.a *= texture(uTexture, vUv).r;
    else if (vRadiusMode.y > 0.5) color *= texture(uTexture, vUv);
    float radius = vRadiusMode.x;
    if (radius > 0.0) {
        vec2 q = abs(vLocalHalf.xy) - (vLocalHalf.zw - vec2(radius));
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
        float w = max(fwidth(d), 1e-5);
        color.a *= clamp(0.5 - d / w, 0.0, 1.0);
    }
    if (color.a <= 0.0) discard;
    outColor = color;
}
)";

}  // namespace engine::gl
