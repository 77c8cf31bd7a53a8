#version 330 core
// Position and colour from the vertex (POSITION, COLOR0), the colour scaled by a constant
// buffer on slot b3.
#pragma register(MeScale, b3)
layout(std140) uniform MeScale { vec4 scale; };
layout(location = 0) in vec4 inPos;
layout(location = 2) in vec4 inColour;
out vec4 vColour;
void main() {
  gl_Position = vec4(inPos.xyz, 1.0);
  vColour = inColour * scale;
}
