#version 330 core
// Pair 1, vertex stage: position, normal and colour.
#define HAS_NORMAL
#define HAS_COLOR
#define RESOLVE_VS resolveColours(c)
#define USE_VERTEX true
//@include WorldViewProj.glsl
//@include Lighting.glsl
//@include ColorSrc.glsl
//@include Vertex.glsl
