#version 330 core
// Pair 5, pixel stage: colour sources from the interpolated vertex colour.
#define RESOLVE_PS resolveColours(vColor0)
#define ENHANCE_1 vColor0
#define ENHANCE_2 vColor0
#define USE_VERTEX true
#define OTHER_LIT false
//@include Lighting.glsl
//@include ColorSrc.glsl
//@include Pixel.glsl
