#version 330 core
// Pair 0, vertex stage: position and normal (the normal read from byte 16), material colours.
#define HAS_NORMAL
#define RESOLVE_VS materialColours()
#define USE_VERTEX false
//@include WorldViewProj.glsl
//@include Lighting.glsl
//@include Vertex.glsl
