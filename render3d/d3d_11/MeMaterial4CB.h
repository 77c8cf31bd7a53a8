// The 80-byte material block that the shaders read as MeMaterial (register b1), and the
// colour-to-material mapping record that says how a vertex colour overrides it.
#pragma once

#include "dxmath/DirectXMath.h"

#include <cstddef>
#include <type_traits>

// The CPU copy of the shaders' meMat, byte for byte (std140 and HLSL pack it alike).
struct MeMaterial4CB {
  DirectX::XMFLOAT4 Emissive;
  DirectX::XMFLOAT4 Ambient;
  DirectX::XMFLOAT4 Diffuse;
  DirectX::XMFLOAT4 Specular;
  float SpecularPower;
  int nColorEnhance;  // colour-enhance mode of the shaders, 0..6
  int bUseTexture;    // 1: the textured pixel shader samples the texture
  float Padding;
};

static_assert(sizeof(MeMaterial4CB) == 80);
static_assert(offsetof(MeMaterial4CB, Emissive) == 0 && offsetof(MeMaterial4CB, Ambient) == 16);
static_assert(offsetof(MeMaterial4CB, Diffuse) == 32 && offsetof(MeMaterial4CB, Specular) == 48);
static_assert(offsetof(MeMaterial4CB, SpecularPower) == 64 && offsetof(MeMaterial4CB, nColorEnhance) == 68);
static_assert(offsetof(MeMaterial4CB, bUseTexture) == 72 && offsetof(MeMaterial4CB, Padding) == 76);
static_assert(std::is_trivially_copyable_v<MeMaterial4CB>);

// Per material field: a factor applied to the vertex colour and a switch that lets the colour
// replace the field.
struct MCOLOR2MATERIAL {
  float fDiffuse;
  float fAmbient;
  float fSpecular;
  float fEmissive;
  int bMap2Diffuse;
  int bMap2Ambient;
  int bMap2Specular;
  int bMap2Emissive;
  int nReserved;  // stored and copied with the record; nothing reads it (1 by default)
};

static_assert(sizeof(MCOLOR2MATERIAL) == 36);
static_assert(offsetof(MCOLOR2MATERIAL, bMap2Diffuse) == 16 && offsetof(MCOLOR2MATERIAL, nReserved) == 32);
static_assert(std::is_trivially_copyable_v<MCOLOR2MATERIAL>);
