/*
 * Builds the drawing targets and fixed pipeline states on top of an existing device and swap
 * chain, and makes textures from caller data. The targets depend on each other in order: back
 * buffer, render-target view, then a depth texture of the same size and its view. A resize
 * therefore drops all four before it changes the chain and derives them again. Several methods
 * return 0 even after a failure, so m_hr carries the real outcome.
 */
#include "render3d/d3d_11/M3D02Rsc01BufferSwapChain.h"

#include "render3d/d3d_11/TextureDesc.h"

// ---- CM3D02Rsc01BufferSwapChain ---------------------------------------------------------------

int CM3D02Rsc01BufferSwapChain::makeTargetViews(bool basicChainOnly) {
  // Starts as a failure so that a missing basic chain leads on to the newer interfaces, and so
  // that having no chain at all is reported.
  m_hr = E_FAIL;
  if (m_pSwapChain) {
    m_hr = m_pSwapChain->GetBuffer(0, __uuidof(ID3D11Texture2D),
                                   reinterpret_cast<void**>(m_pBackBuffer.ReleaseAndGetAddressOf()));
  }
  if (!basicChainOnly && FAILED(m_hr) && m_pSwapChain1) {
    m_hr = m_pSwapChain1->GetBuffer(0, __uuidof(ID3D11Texture2D),
                                    reinterpret_cast<void**>(m_pBackBuffer.ReleaseAndGetAddressOf()));
  }
  if (!basicChainOnly && FAILED(m_hr) && m_pSwapChain3) {
    m_hr = m_pSwapChain3->GetBuffer(0, __uuidof(ID3D11Texture2D),
                                    reinterpret_cast<void**>(m_pBackBuffer.ReleaseAndGetAddressOf()));
  }
  // The second choice covers a back buffer that was fetched while no device exists: m_hr is a
  // success then and would hide the problem.
  if (FAILED(m_hr) || !m_pBackBuffer || !m_pd3dDevice) return FAILED(m_hr) ? m_hr : E_FAIL;

  m_pBackBuffer->GetDesc(&m_descBackBuffer);
  // The size is read from the buffer itself, not from the window, since a chain may have been
  // created with another size or with 0.
  m_viewport = D3D11_VIEWPORT{0.0f, 0.0f, float(m_descBackBuffer.Width), float(m_descBackBuffer.Height), 0.0f, 1.0f};
  if (m_pImmediateContext) m_pImmediateContext->RSSetViewports(1, &m_viewport);

  m_hr = m_pd3dDevice->CreateRenderTargetView(m_pBackBuffer.Get(), nullptr,
                                              m_pRenderTargetView.ReleaseAndGetAddressOf());
  if (FAILED(m_hr)) return m_hr;

  // Direct3D needs colour and depth targets of equal size and sample count when they are bound
  // together, so the depth texture copies the back buffer's dimensions.
  const D3D11_TEXTURE2D_DESC depth = d3dtexture::desc2d(m_descBackBuffer.Width, m_descBackBuffer.Height,
                                                         DXGI_FORMAT_D24_UNORM_S8_UINT, D3D11_USAGE_DEFAULT,
                                                         D3D11_BIND_DEPTH_STENCIL);
  m_hr = m_pd3dDevice->CreateTexture2D(&depth, nullptr, m_pDepthStencil.ReleaseAndGetAddressOf());
  // The colour target is usable at this point, so 0 is returned although m_hr has failed and the
  // depth view may be missing. Callers that need depth must check m_hr.
  if (FAILED(m_hr)) return 0;
  m_hr = m_pd3dDevice->CreateDepthStencilView(m_pDepthStencil.Get(), nullptr,
                                              m_pDepthStencilView.ReleaseAndGetAddressOf());
  return 0;
}

int CM3D02Rsc01BufferSwapChain::resizeSwapChain2BkBufRndTgtDpthStncBufTgt(int width, int height) {
  // ResizeBuffers fails while anything still refers to a back buffer, and a bound target counts as
  // a reference. The binding and the members therefore go first.
  if (m_pImmediateContext) m_pImmediateContext->OMSetRenderTargets(0, nullptr, nullptr);
  m_pBackBuffer = nullptr;
  m_pRenderTargetView = nullptr;
  m_pDepthStencil = nullptr;
  m_pDepthStencilView = nullptr;
  // A size of 0 would make ResizeBuffers use the window's client area; a minimised window asking
  // for 0 x 0 gets a 1 x 1 buffer instead.
  if (width < 1) width = 1;
  if (height < 1) height = 1;
  if (!m_pSwapChain) return 0;
  m_hr = m_pSwapChain->ResizeBuffers(1, UINT(width), UINT(height), DXGI_FORMAT_R8G8B8A8_UNORM, 0);
  // The 0 returned here equals S_OK, so only m_hr tells a failed resize from a finished one.
  if (FAILED(m_hr)) return 0;
  // Only the basic chain was resized, so the buffer must come from it. The result is ignored
  // because the test below looks at m_hr and both views.
  makeTargetViews(true);
  if (FAILED(m_hr) || !m_pRenderTargetView || !m_pDepthStencilView) return 0;
  if (m_pImmediateContext) {
    m_pImmediateContext->OMSetRenderTargets(1, m_pRenderTargetView.GetAddressOf(), m_pDepthStencilView.Get());
  }
  return m_hr;
}

// Both arguments are ignored: the existing chain is returned without an added reference, so the
// caller must not release it.
IDXGISwapChain* CM3D02Rsc01BufferSwapChain::makeAdditionSwapChain(int, CWnd*) { return m_pSwapChain.Get(); }

int CM3D02Rsc01BufferSwapChain::createSetDepthStencilState() {
  if (!m_pd3dDevice) return m_hr = E_FAIL;
  D3D11_DEPTH_STENCIL_DESC desc{};
  desc.DepthEnable = TRUE;
  desc.DepthWriteMask = D3D11_DEPTH_WRITE_MASK_ALL;
  // With LESS, a stored depth of 0.5 lets 0.4 pass but not another 0.5, so of two surfaces at
  // equal depth the one drawn first stays.
  desc.DepthFunc = D3D11_COMPARISON_LESS;
  desc.StencilEnable = FALSE;
  desc.StencilReadMask = 0;
  desc.StencilWriteMask = 0;
  m_pDepthStencilState = nullptr;
  m_hr = m_pd3dDevice->CreateDepthStencilState(&desc, m_pDepthStencilState.GetAddressOf());
  if (SUCCEEDED(m_hr) && m_pImmediateContext) m_pImmediateContext->OMSetDepthStencilState(m_pDepthStencilState.Get(), 0);
  return m_hr;
}

int CM3D02Rsc01BufferSwapChain::createSetRasterizerState() {
  if (!m_pd3dDevice) return m_hr = E_FAIL;
  m_rasterizerDesc = D3D11_RASTERIZER_DESC{};
  // The mode members are plain numbers cast to the enums, so they must hold valid fill and cull
  // values or the creation fails.
  m_rasterizerDesc.FillMode = D3D11_FILL_MODE(m_iFillMode);
  m_rasterizerDesc.CullMode = D3D11_CULL_MODE(m_iCullMode);
  m_rasterizerDesc.FrontCounterClockwise = m_iFrontCounterClockwise;
  m_rasterizerDesc.DepthBias = 0;
  m_rasterizerDesc.DepthBiasClamp = 0.0f;
  m_rasterizerDesc.SlopeScaledDepthBias = 0.0f;
  m_rasterizerDesc.DepthClipEnable = TRUE;
  m_rasterizerDesc.ScissorEnable = FALSE;
  m_rasterizerDesc.MultisampleEnable = FALSE;
  m_rasterizerDesc.AntialiasedLineEnable = FALSE;
  // After a failed creation the member stays empty, while the context keeps the state it had
  // before.
  m_pRasterizerState = nullptr;
  m_hr = m_pd3dDevice->CreateRasterizerState(&m_rasterizerDesc, m_pRasterizerState.GetAddressOf());
  if (SUCCEEDED(m_hr) && m_pImmediateContext) m_pImmediateContext->RSSetState(m_pRasterizerState.Get());
  return m_hr;
}

// ---- CM3D02Rsc02aBkBufTexRgtView --------------------------------------------------------------

int CM3D02Rsc02aBkBufTexRgtView::_a02SwpChn2BkBuf4TgtView() {
  m_pBackBuffer = nullptr;
  m_pRenderTargetView = nullptr;
  m_pDepthStencilView = nullptr;
  m_pDepthStencil = nullptr;
  // All three chain members may supply the back buffer here, tried from the oldest interface to
  // the newest.
  return makeTargetViews(false);
}

ID3D11Texture2D* CM3D02Rsc02aBkBufTexRgtView::_102MakeTex2dTgtView(int width, int height, UINT rowPitch,
                                                                    UINT slicePitch, const void* pixels) {
  if (!m_pd3dDevice) {
    m_hr = E_FAIL;
    return nullptr;
  }
  const D3D11_TEXTURE2D_DESC desc = d3dtexture::desc2d(UINT(width), UINT(height), DXGI_FORMAT_R32G32B32A32_FLOAT,
                                                        D3D11_USAGE_DEFAULT, D3D11_BIND_SHADER_RESOURCE);
  // One pixel is four floats, 16 bytes, so rowPitch must be at least 16 times the width: 4096 for
  // 256 pixels.
  const D3D11_SUBRESOURCE_DATA data{pixels, rowPitch, slicePitch};
  m_hr = m_pd3dDevice->CreateTexture2D(&desc, pixels ? &data : nullptr, m_pBackBuffer.ReleaseAndGetAddressOf());
  if (SUCCEEDED(m_hr)) {
    m_hr = m_pd3dDevice->CreateRenderTargetView(m_pBackBuffer.Get(), nullptr,
                                                m_pRenderTargetView.ReleaseAndGetAddressOf());
  }
  // The member keeps the ownership; the pointer is valid only until m_pBackBuffer is replaced or
  // emptied.
  return m_pBackBuffer.Get();
}

ID3D11ShaderResourceView* CM3D02Rsc02aBkBufTexRgtView::tex2RscViewShad(ID3D11Texture2D* texture) {
  if (!texture || !m_pd3dDevice) return nullptr;
  const D3D11_SHADER_RESOURCE_VIEW_DESC desc = d3dtexture::view2d(DXGI_FORMAT_R32G32B32A32_FLOAT);
  // A raw pointer on purpose of the return value: the view's reference passes to the caller, who
  // has to release it.
  ID3D11ShaderResourceView* view = nullptr;
  m_hr = m_pd3dDevice->CreateShaderResourceView(texture, &desc, &view);
  if (FAILED(m_hr)) {
    texture->Release();
    return nullptr;
  }
  return view;
}

int CM3D02Rsc02aBkBufTexRgtView::makeColorTexShadRscView(DWORD colour, ID3D11Texture2D** texture,
                                                         ID3D11ShaderResourceView** view) {
  if (!m_pd3dDevice || !texture || !view) return m_hr = E_FAIL;
  const D3D11_TEXTURE2D_DESC desc =
      d3dtexture::desc2d(1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, D3D11_USAGE_IMMUTABLE, D3D11_BIND_SHADER_RESOURCE);
  // The lowest byte is red, so 0xFF0000FF is opaque red. The immutable texture needs this data at
  // creation, as it cannot be written later.
  const D3D11_SUBRESOURCE_DATA data{&colour, 4, 0};
  // Overwrites *texture without releasing an earlier object, unlike the array version below. If
  // the view then fails, the new texture still belongs to the caller.
  m_hr = m_pd3dDevice->CreateTexture2D(&desc, &data, texture);
  if (FAILED(m_hr)) return m_hr;
  const D3D11_SHADER_RESOURCE_VIEW_DESC vd = d3dtexture::view2d(DXGI_FORMAT_R8G8B8A8_UNORM);
  m_hr = m_pd3dDevice->CreateShaderResourceView(*texture, &vd, view);
  return m_hr;
}

int CM3D02Rsc02aBkBufTexRgtView::makeColorArrayTexShadRscView(const DWORD* pixels, int width, int height,
                                                              ID3D11Texture2D** texture,
                                                              ID3D11ShaderResourceView** view) {
  if (!m_pd3dDevice || !texture || !view || !pixels) return m_hr = E_FAIL;
  const D3D11_TEXTURE2D_DESC desc = d3dtexture::desc2d(UINT(width), UINT(height), DXGI_FORMAT_R8G8B8A8_UNORM,
                                                        D3D11_USAGE_DEFAULT, D3D11_BIND_SHADER_RESOURCE);
  // Rows follow each other without padding: 3 pixels make a pitch of 12 bytes.
  const D3D11_SUBRESOURCE_DATA data{pixels, UINT(4 * width), 0};
  ComPtr<ID3D11Texture2D> made;
  m_hr = m_pd3dDevice->CreateTexture2D(&desc, &data, made.GetAddressOf());
  if (FAILED(m_hr)) return m_hr;
  // The old texture is released only once the new one exists, so a failed creation leaves the
  // caller's pair untouched. The pointer must be null or valid on entry.
  if (*texture) (*texture)->Release();
  *texture = made.Detach();
  const D3D11_SHADER_RESOURCE_VIEW_DESC vd = d3dtexture::view2d(DXGI_FORMAT_R8G8B8A8_UNORM);
  ComPtr<ID3D11ShaderResourceView> madeView;
  m_hr = m_pd3dDevice->CreateShaderResourceView(*texture, &vd, madeView.GetAddressOf());
  // The caller then has the new texture beside the old view, which still shows the former texture.
  if (FAILED(m_hr)) return m_hr;
  if (*view) (*view)->Release();
  *view = madeView.Detach();
  return m_hr;
}
