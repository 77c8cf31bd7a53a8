#version 330 core
// One colour from a constant buffer on slot b1.
#pragma register(MeColour, b1)
layout(std140) uniform MeColour { vec4 colour; };
out vec4 fragColour;
void main() { fragColour = colour; }
