#version 330 core
// Pair 4, vertex stage: position, normal and texture coordinate.
//@include WorldViewProj.glsl
//@include Lighting.glsl
//@include Vertex4.glsl
