// The engine layer over the camera, light, material and output-merger layers that reaches the
// current targets: the back buffer and its description, binding and clearing.
#pragma once

#include "render3d/d3d_11/M3D02Rsc05Operation.h"

class CM3D02Rsc07bSurfaceCDC : public CM3D02Rsc07aOutputMerg {
 public:
  CM3D02Rsc07bSurfaceCDC() = default;
  CM3D02Rsc07bSurfaceCDC(const CM3D02Rsc07bSurfaceCDC&) = default;
  CM3D02Rsc07bSurfaceCDC& operator=(const CM3D02Rsc07bSurfaceCDC&) = default;
  ~CM3D02Rsc07bSurfaceCDC() override = default;

  ID3D11Texture2D* getBackBuffer() { return m_pBackBuffer.Get(); }
  // Fills desc from the back buffer (or the stored description without one); 0 for null, else 1.
  int getBackBuffSurfDesc(D3D11_TEXTURE2D_DESC* desc);
  // The stored description, null without back buffer.
  D3D11_TEXTURE2D_DESC* getBackBuffSurfDesc();
  // Clears the bound targets (or, when none are bound, binds and clears the engine's own) with
  // the clear colour, depth 1 and stencil 0; E_FAIL without device or context, else 0.
  int checkSetRendTargetViews(int, int);
};
