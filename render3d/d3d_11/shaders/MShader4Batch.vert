#version 330 core
#define MATERIAL_PER_INSTANCE 1
// Pair 4's vertex stage drawing many copies of one mesh in one call: each copy's matrices and
// material come from its record of the MeBatch block instead of b0 and b1, and the arithmetic is
// pair 4's own, so a copy looks exactly as the same mesh drawn alone.
//@include Lighting.glsl
//@include Batch.glsl
layout(location = 0) in vec4 inPos;
layout(location = 1) in vec4 inNormal;
layout(location = 4) in vec2 inTex;
out vec4 vNormal;
out vec4 vColor0;
out vec4 vSurfPos;
out vec4 vSurfNormal;
out vec2 vTex;
flat out int vInstance;  // the pixel stage reads the instance's material from the block itself

void main() {
  mat4 mWorld = batch[gl_InstanceID].mWorld;
  mat4 mWorldViewProj = batch[gl_InstanceID].mWorldViewProj;
  mat4 mInvTrnsWorldviewProj = batch[gl_InstanceID].mInvTrnsWorld;
  vInstance = gl_InstanceID;
  vec4 p = vec4(inPos.xyz, 1.0);
  gl_Position = mWorldViewProj * p;
  vNormal = vec4(inNormal.xyz * mat3(mWorld), 1.0);
  vSurfPos = mWorld * p;
  vSurfNormal = vec4(mat3(mInvTrnsWorldviewProj) * inNormal.xyz, 1.0);
  vTex = inTex;
  vec4 none = vec4(0.0);
  if (perVertex()) meMat = batch[gl_InstanceID].material;
  vColor0 = perVertex() ? enhance(litColour(normalize(vSurfNormal.xyz), vSurfPos, materialColours()), none, none, false)
                        : none;
}
