// The vertex stage of the textured pair 4. Its users upload the matrices untransposed, so the
// column products give the world position (mWorld x p) and the normal turned by the inverse
// transpose of the world (mInvTrnsWorldviewProj holds it); per-vertex lighting uses these.
layout(location = 0) in vec4 inPos;
layout(location = 1) in vec4 inNormal;
layout(location = 4) in vec2 inTex;
out vec4 vNormal;
out vec4 vColor0;
out vec4 vSurfPos;
out vec4 vSurfNormal;
out vec2 vTex;

void main() {
  vec4 p = vec4(inPos.xyz, 1.0);
  gl_Position = mWorldViewProj * p;
  vNormal = vec4(inNormal.xyz * mat3(mWorld), 1.0);
  vSurfPos = mWorld * p;
  vSurfNormal = vec4(mat3(mInvTrnsWorldviewProj) * inNormal.xyz, 1.0);
  vTex = inTex;
  vec4 none = vec4(0.0);
  vColor0 = perVertex() ? enhance(litColour(normalize(vSurfNormal.xyz), vSurfPos, materialColours()), none, none, false)
                        : none;
}
