#version 330 core
// Pair 2, vertex stage: position, normal and colour (the same program as pair 1).
#define HAS_NORMAL
#define HAS_COLOR
#define RESOLVE_VS resolveColours(c)
#define USE_VERTEX true
//@include WorldViewProj.glsl
//@include Lighting.glsl
//@include ColorSrc.glsl
//@include Vertex.glsl
