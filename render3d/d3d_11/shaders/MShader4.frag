#version 330 core
// Pair 4, pixel stage: the texture MeTexture (unit 0) times the colour.
//@include Lighting.glsl
//@include Pixel4.glsl
