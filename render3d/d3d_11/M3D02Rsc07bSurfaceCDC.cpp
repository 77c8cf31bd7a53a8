// The current targets of the engine: the back buffer, its description, binding and clearing.
#include "render3d/d3d_11/M3D02Rsc07bSurfaceCDC.h"

// ---- CM3D02Rsc07bSurfaceCDC -------------------------------------------------------------------

int CM3D02Rsc07bSurfaceCDC::getBackBuffSurfDesc(D3D11_TEXTURE2D_DESC* desc) {
  if (!desc) return 0;
  // Refreshes the stored description too, which the overload without arguments hands out. Without
  // a back buffer the last stored one is copied.
  if (m_pBackBuffer) m_pBackBuffer->GetDesc(&m_descBackBuffer);
  *desc = m_descBackBuffer;
  return 1;
}

D3D11_TEXTURE2D_DESC* CM3D02Rsc07bSurfaceCDC::getBackBuffSurfDesc() {
  // Points into the engine and is not refreshed here, so it shows what was last stored.
  return m_pBackBuffer ? &m_descBackBuffer : nullptr;
}

int CM3D02Rsc07bSurfaceCDC::checkSetRendTargetViews(int, int) {
  if (!m_pd3dDevice || !m_pImmediateContext) return E_FAIL;
  ComPtr<ID3D11RenderTargetView> target;
  ComPtr<ID3D11DepthStencilView> depth;
  // This call adds a reference to each view it returns; the ComPtrs release them on exit.
  m_pImmediateContext->OMGetRenderTargets(1, target.GetAddressOf(), depth.GetAddressOf());
  // One missing view replaces both: a colour target bound without depth gives way to the engine's
  // own pair.
  if (!target || !depth) {
    target = m_pRenderTargetView;
    depth = m_pDepthStencilView;
  }
  if (target) m_pImmediateContext->ClearRenderTargetView(target.Get(), m_fClearColor);
  if (depth) m_pImmediateContext->ClearDepthStencilView(depth.Get(), D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL, 1.0f, 0);
  // Needed for the fallback case, where the engine's pair was cleared but not yet bound.
  m_pImmediateContext->OMSetRenderTargets(1, target.GetAddressOf(), depth.Get());
  return 0;
}
