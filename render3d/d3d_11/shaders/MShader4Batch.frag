#version 330 core
#define MATERIAL_PER_INSTANCE 1
// Pair 4's pixel stage for the batched draws: lit per pixel, the material is the instance's, read
// from the block the vertex stage reads. A batched instance never takes a texture (its record
// carries bUseTexture 0), so the colour is the lit one alone.
//@include Lighting.glsl
//@include Batch.glsl
flat in int vInstance;
in vec4 vNormal;
in vec4 vColor0;
in vec4 vSurfPos;
in vec4 vSurfNormal;
in vec2 vTex;
out vec4 fragColour;

void main() {
  vec4 colour = vColor0;
  if (perPixel()) {
    meMat = batch[vInstance].material;
    vec4 none = vec4(0.0);
    colour = enhance(litColour(normalize(vSurfNormal.xyz), vSurfPos, materialColours()), none, none, false);
  }
  fragColour = colour;
}
