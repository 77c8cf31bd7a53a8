#version 330 core
// Position as given, each instance two pixels (of an 8-pixel target) further right.
layout(location = 0) in vec4 inPos;
void main() { gl_Position = vec4(inPos.x + 0.5 * float(gl_InstanceID), inPos.yz, 1.0); }
