#version 330 core
// Kept out of the checked shaders: the build check must refuse it (line 4 names an undeclared colour).
out vec4 fragColour;
void main() { fragColour = undeclaredColour; }
