// The vertex of the engine's procedural meshes: position, normal and texture coordinate in 48 bytes.
#pragma once

#include "dxmath/DirectXMath.h"

#include <cstddef>

struct D3DVTX_PNT {
  DirectX::XMFLOAT4 position;           // w is 0, except on the torus (1)
  DirectX::XMFLOAT4 normal;             // unit, w = 0
  DirectX::XMFLOAT2 textureCoordinate;  // u, v in 0..1
  float padding[2];                     // keeps the stride at 48 bytes
};

static_assert(sizeof(D3DVTX_PNT) == 48, "the vertex stride the meshes are drawn with");
static_assert(offsetof(D3DVTX_PNT, position) == 0 && offsetof(D3DVTX_PNT, normal) == 16 &&
                  offsetof(D3DVTX_PNT, textureCoordinate) == 32,
              "the input layout reads position, normal and texture coordinate at these offsets");
