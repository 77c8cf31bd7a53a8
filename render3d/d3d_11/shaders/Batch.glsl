// One instance of a batched draw: its world, world-view-projection and normal matrices as pair
// 4's b0 holds them, and its material as b1 holds it. 60 records of 272 bytes fit the 16 KiB
// that every OpenGL 3.3 uniform block may hold.
struct _MeInstance {
  mat4 mWorld;
  mat4 mWorldViewProj;
  mat4 mInvTrnsWorld;
  _MeMaterial material;
};
#pragma register(MeBatch, b3)
layout(std140) uniform MeBatch { _MeInstance batch[60]; };
