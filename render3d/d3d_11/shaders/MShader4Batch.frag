#version 330 core
#define MATERIAL_PER_INSTANCE 1
// Pair 4's pixel stage for the batched draws: the material is the instance's, passed on by the
// vertex stage.
//@include Lighting.glsl
flat in vec4 vEmissive;
flat in vec4 vAmbient;
flat in vec4 vDiffuse;
flat in vec4 vSpecular;
flat in float vSpecularPower;
flat in int vColorEnhance;
flat in int vUseTexture;
uniform sampler2D MeTexture;
in vec4 vNormal;
in vec4 vColor0;
in vec4 vSurfPos;
in vec4 vSurfNormal;
in vec2 vTex;
out vec4 fragColour;

void main() {
  meMat = _MeMaterial(vEmissive, vAmbient, vDiffuse, vSpecular, vSpecularPower, vColorEnhance, vUseTexture, 0.0);
  vec4 colour = vColor0;
  if (perPixel()) {
    vec4 none = vec4(0.0);
    colour = enhance(litColour(normalize(vSurfNormal.xyz), vSurfPos, materialColours()), none, none, false);
  }
  fragColour = meMat.bUseTexture != 0 ? texture(MeTexture, vTex) * colour : colour;
}
