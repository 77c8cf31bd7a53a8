// CMEffect, the holder of a shader-effect object with its technique, and its layers. The
// effect framework has no counterpart on this engine's OpenGL layer: no effect object is ever
// made, so the holder keeps its values and loading writes nothing.
#pragma once

#include "d3d11gl/ComPtr.h"
#include "d3d11gl/D3D11Types.h"

class CMLight0Shade;
class CMMaterial01Shade;

// Copies share the effect and technique objects and copy the rest.
class CMEffect {
 public:
  CMEffect() = default;
  CMEffect(const CMEffect&) = default;
  CMEffect& operator=(const CMEffect&) = default;
  virtual ~CMEffect() = default;

  // With an effect object this would write the light set's 1200-byte block into its variable
  // "light" and the material's 80-byte block into "material"; without one (always here) it
  // writes nothing. 0.
  int loadShade4CreatEffect();

  ComPtr<IUnknown> m_pEffect;     // the effect object, made outside the engine; owned
  ComPtr<IUnknown> m_pTechnique;  // its technique; owned
  CMLight0Shade* m_pLight = nullptr;        // the light set whose block goes to "light"
  CMMaterial01Shade* m_pMaterial = nullptr;  // the material whose block goes to "material"
  float m_fReserved = 3.0f;
};

class CMEffect09File : public CMEffect {};

class CMEffectqv : public CMEffect09File {};
