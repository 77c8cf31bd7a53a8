// The b0 block, read by the vertex stages only. Matrices arrive in the bytes the CPU writes;
// std140 reads them column-major as HLSL does, so mul(v, M) is v * M and mul(M, v) is M * v.
#pragma register(MeWorldViewProj, b0)
layout(std140) uniform MeWorldViewProj {
  mat4 mWorld;
  mat4 mView;
  mat4 mProject;
  mat4 mWorldViewProj;
  mat4 mInvTrnsWorldviewProj;
  mat4 mObjSRTworld;
  mat4 mObjInversTranspSRTworld;
  mat4 mObjSRTworldViewProject;
  vec4 fObjTrnslt;
  vec4 fObjRotate;
  vec4 fObjScale;
  int bRotatValuDeg;
  int bObjTrnslt;
  int bObjRotate;
  int bObjScale;
};
