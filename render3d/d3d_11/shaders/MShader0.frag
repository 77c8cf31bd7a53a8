#version 330 core
// Pair 0, pixel stage: material colours.
#define RESOLVE_PS materialColours()
#define ENHANCE_1 vColor0
#define ENHANCE_2 vColor0
#define USE_VERTEX false
#define OTHER_LIT false
//@include Lighting.glsl
//@include Pixel.glsl
