#version 330 core
// Position as given (already in clip space), for the layer's pipeline tests.
layout(location = 0) in vec4 inPos;
void main() { gl_Position = vec4(inPos.xyz, 1.0); }
