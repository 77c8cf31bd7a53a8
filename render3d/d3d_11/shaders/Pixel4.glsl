// The pixel stage of the textured pair 4: the texel (when bUseTexture) times the vertex colour,
// or times the colour lit per pixel from the material alone.
uniform sampler2D MeTexture;
in vec4 vNormal;
in vec4 vColor0;
in vec4 vSurfPos;
in vec4 vSurfNormal;
in vec2 vTex;
out vec4 fragColour;

void main() {
  vec4 colour = vColor0;
  if (perPixel()) {
    vec4 none = vec4(0.0);
    colour = enhance(litColour(normalize(vSurfNormal.xyz), vSurfPos, materialColours()), none, none, false);
  }
  fragColour = meMat.bUseTexture != 0 ? texture(MeTexture, vTex) * colour : colour;
}
