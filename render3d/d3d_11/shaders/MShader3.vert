#version 330 core
// Pair 3, vertex stage: position, normal and colour, written as both COLOR0 and COLOR1.
#define HAS_NORMAL
#define HAS_COLOR
#define PAIR3
#define RESOLVE_VS resolveColours3(c, c)
#define USE_VERTEX true
//@include WorldViewProj.glsl
//@include Lighting.glsl
//@include ColorSrc.glsl
//@include Vertex.glsl
