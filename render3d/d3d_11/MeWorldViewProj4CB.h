// The CPU image of the vertex shaders' b0 constant buffer MeWorldViewProj: world, view and
// projection, their product and inverse transpose, and an object transform with its switches.
// The record is uploaded whole, so its 576 bytes and offsets are those of the shader block.
#pragma once

#include "dxmath/DirectXMath.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

struct MeWorldViewProj4CB {
  DirectX::XMFLOAT4X4 mWorld;
  DirectX::XMFLOAT4X4 mView;
  DirectX::XMFLOAT4X4 mProject;
  DirectX::XMFLOAT4X4 mWorldViewProj;
  DirectX::XMFLOAT4X4 mInvTrnsWorldviewProj;
  DirectX::XMFLOAT4X4 mObjSRTworld;
  DirectX::XMFLOAT4X4 mObjInversTranspSRTworld;
  DirectX::XMFLOAT4X4 mObjSRTworldViewProject;
  DirectX::XMFLOAT4 fObjTrnslt;
  DirectX::XMFLOAT4 fObjRotate;  // angles about X, Y, Z; w not read
  DirectX::XMFLOAT4 fObjScale;   // factors X, Y, Z; w not read
  int32_t bRotatValuDeg;         // fObjRotate holds degrees
  int32_t bObjTrnslt;
  int32_t bObjRotate;
  int32_t bObjScale;

  // All matrices identity, translation and rotation (0, 0, 0, 1), scale (1, 1, 1, 1), angles in
  // degrees, every object switch off. Returns 1.
  int init();
  // mWorldViewProj = mWorld x mView x mProject and its inverse transpose.
  void updateWorldViewProj();
  // The object transform M = S x R x T x mWorld (row vectors: scale, then rotation about X, Y
  // and Z in turn, then translation, then the world), each of S, R and T the identity while its
  // switch is off, so the world enters exactly once; then its inverse transpose and
  // M x mView x mProject. Returns 1.
  int updateObjSRT();
};

static_assert(sizeof(MeWorldViewProj4CB) == 576);
static_assert(std::is_trivially_copyable_v<MeWorldViewProj4CB>);
static_assert(offsetof(MeWorldViewProj4CB, mObjSRTworldViewProject) == 448);
static_assert(offsetof(MeWorldViewProj4CB, fObjTrnslt) == 512);
static_assert(offsetof(MeWorldViewProj4CB, bRotatValuDeg) == 560);
static_assert(offsetof(MeWorldViewProj4CB, bObjScale) == 572);
