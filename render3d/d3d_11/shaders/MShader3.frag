#version 330 core
// Pair 3, pixel stage: colour sources from COLOR1 (source 1) and COLOR0 (source 2).
#define PAIR3
#define RESOLVE_PS resolveColours3(vColor1, vColor0)
#define ENHANCE_1 vColor1
#define ENHANCE_2 vColor0
#define USE_VERTEX true
#define OTHER_LIT false
//@include Lighting.glsl
//@include ColorSrc.glsl
//@include Pixel.glsl
