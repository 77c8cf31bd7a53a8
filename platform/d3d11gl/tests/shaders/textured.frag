#version 330 core
// Samples the texture on slot t0 at the fragment's place in a 2x2 target.
uniform sampler2D MeTexture;
out vec4 fragColour;
void main() { fragColour = texture(MeTexture, gl_FragCoord.xy / 2.0); }
