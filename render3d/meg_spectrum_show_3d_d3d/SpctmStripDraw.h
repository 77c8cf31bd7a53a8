// Drawing helpers of the spectrum 3D surfaces: the frame's light and material constants, and one
// vertex buffer drawn with the triangle-strip topology, which the engine's own vertex-buffer
// drawing (triangle lists) cannot do.
#pragma once

#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/d3d_11/MDXdefine.h"
#include "render3d/d3d_11/MVB.h"

namespace spctmdraw {

// The light and material pixel-shader constants of the frame.
inline void updateShadeConstants(CM3Dqv& e) {
  e.m_light.constBufPxlShadMake();
  e.m_light.constBufPxlShadRendSet();
  e.materialShadeMake(1);
}

// Uploads and draws a strip of more than 2 vertices; fewer draw nothing.
inline void drawStrip(CM3Dqv& e, CMVBqv& strip) {
  if (strip.m_nVtxUsed <= 2) return;
  strip.m_pM3D = &e;
  strip.makeContent();
  if (!strip.m_pVtxBuf || !strip.m_pVtxShader || !strip.m_pPxlShader || !strip.m_pInputLayout) return;
  ID3D11DeviceContext* c = e.m_pImmediateContext.Get();
  c->VSSetShader(strip.m_pVtxShader.Get(), nullptr, 0);
  c->PSSetShader(strip.m_pPxlShader.Get(), nullptr, 0);
  c->IASetInputLayout(strip.m_pInputLayout.Get());
  vtxshade::setVtxBuf(c, strip.m_pVtxBuf.Get(), UINT(strip.m_nStride));
  c->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
  c->Draw(UINT(strip.m_nVtxUsed), 0);
}

}  // namespace spctmdraw
