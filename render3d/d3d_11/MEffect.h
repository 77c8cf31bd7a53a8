// CMEffect, the holder of a shader-effect object with its technique, and its layers. The
// effect object is made outside the engine; loading writes the light and material blocks into it.
#pragma once

#include "d3d11gl/ComPtr.h"
#include "d3d11gl/D3D11Types.h"
#include "d3d11gl/Effect.h"

class CMLight0Shade;
class CMMaterial01Shade;

// Copies share the effect and technique objects and copy the rest.
class CMEffect {
 public:
  CMEffect() = default;
  CMEffect(const CMEffect&) = default;
  CMEffect& operator=(const CMEffect&) = default;
  virtual ~CMEffect() = default;

  // Reads the description of pass 0 of the technique, then writes the light set's 1200-byte
  // block into the effect's variable "light" and the material's 80-byte block into "material"
  // (each from byte 0). Whatever is missing (technique, effect, light set, material) is skipped. 0.
  int loadShade4CreatEffect();

  ComPtr<ID3DX11Effect> m_pEffect;              // the effect object, made outside the engine; owned
  ComPtr<ID3DX11EffectTechnique> m_pTechnique;  // its technique; owned
  CMLight0Shade* m_pLight = nullptr;        // the light set whose block goes to "light"
  CMMaterial01Shade* m_pMaterial = nullptr;  // the material whose block goes to "material"
  float m_fReserved = 3.0f;
};

class CMEffect09File : public CMEffect {};

class CMEffectqv : public CMEffect09File {};
