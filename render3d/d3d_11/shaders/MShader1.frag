#version 330 core
// Pair 1, pixel stage: colour sources from the interpolated vertex colour; any shadeType but 0 and 1 lights per pixel.
#define RESOLVE_PS resolveColours(vColor0)
#define ENHANCE_1 vColor0
#define ENHANCE_2 vColor0
#define USE_VERTEX true
#define OTHER_LIT true
//@include Lighting.glsl
//@include ColorSrc.glsl
//@include Pixel.glsl
