// The vertex stage of pairs 0, 1, 2, 3 and 5. Their matrices come transposed (row vectors), so
// the surface position and normal are row products: the world position and the normal turned
// by the inverse transpose. Per-vertex lighting uses these, as the pixel stage does.
layout(location = 0) in vec4 inPos;
#ifdef HAS_NORMAL
layout(location = 1) in vec4 inNormal;
#endif
#ifdef HAS_COLOR
layout(location = 2) in vec4 inColor;
#endif
out vec4 vNormal;
out vec4 vColor0;
#ifdef PAIR3
out vec4 vColor1;
#endif
out vec4 vSurfPos;
out vec4 vSurfNormal;

void main() {
  vec4 p = vec4(inPos.xyz, 1.0);
#ifdef HAS_NORMAL
  vec3 n = inNormal.xyz;
#else
  vec3 n = inPos.xyz;  // pair 5 has no normal input: the position stands for it
#endif
#ifdef HAS_COLOR
  vec4 c = inColor;
#else
  vec4 c = vec4(0.0, 0.0, 0.0, 1.0);
#endif
  gl_Position = p * mWorld * mView * mProject;
  vNormal = vec4(n * mat3(mWorld), 1.0);
  vSurfPos = p * mObjSRTworld;
  vSurfNormal = vec4(n * mat3(mObjInversTranspSRTworld), 1.0);
  vec4 colour = c;
  if (perVertex()) colour = enhance(litColour(normalize(vSurfNormal.xyz), vSurfPos, RESOLVE_VS), c, c, USE_VERTEX);
  vColor0 = colour;
#ifdef PAIR3
  vColor1 = colour;
#endif
}
