// One instance record of a batched shape draw, as the batched pair-4 stages read it from their
// MeBatch block (register b3): the three matrices of the shape's b0 record that pair 4 uses and
// the shape's material block, byte for byte.
#pragma once

#include "dxmath/DirectXMath.h"
#include "render3d/d3d_11/MeMaterial4CB.h"

#include <cstddef>
#include <type_traits>

struct MeInstance4CB {
  DirectX::XMFLOAT4X4 mWorld;
  DirectX::XMFLOAT4X4 mWorldViewProj;
  DirectX::XMFLOAT4X4 mInvTrnsWorld;
  MeMaterial4CB material;
};

static_assert(sizeof(MeInstance4CB) == 272);
static_assert(offsetof(MeInstance4CB, material) == 192);
static_assert(std::is_trivially_copyable_v<MeInstance4CB>);

// The records of one MeBatch block (shaders/Batch.glsl declares the same count): 16 KiB, the
// least block size every OpenGL 3.3 offers.
inline constexpr unsigned kInstancesPerBatch = 60;
