// The pixel stage of pairs 0, 1, 2, 3 and 5: the vertex colour per vertex, the lit colour per
// pixel; other shadeType values light per pixel (OTHER_LIT) or give a constant.
in vec4 vNormal;
in vec4 vColor0;
#ifdef PAIR3
in vec4 vColor1;
#endif
in vec4 vSurfPos;
in vec4 vSurfNormal;
out vec4 fragColour;

void main() {
  if (perVertex()) {
#ifdef PAIR3
    fragColour = (vColor0 + vColor1) / 2.0;
#else
    fragColour = vColor0;
#endif
  } else if (perPixel() || OTHER_LIT) {
    fragColour = enhance(litColour(normalize(vSurfNormal.xyz), vSurfPos, RESOLVE_PS), ENHANCE_1, ENHANCE_2, USE_VERTEX);
  } else {
    fragColour = vec4(1.0, 0.5, 0.5, 1.0);
  }
}
