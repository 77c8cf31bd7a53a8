#version 330 core
// Pair 5, vertex stage: position and colour (the colour read from byte 12); the position stands for the normal.
#define HAS_COLOR
#define RESOLVE_VS resolveColours(c)
#define USE_VERTEX true
//@include WorldViewProj.glsl
//@include Lighting.glsl
//@include ColorSrc.glsl
//@include Vertex.glsl
