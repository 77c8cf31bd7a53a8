// One frame of the engine, its core initialisation and the complete engine object.
#include "render3d/d3d_11/M3Dqv.h"

#include "render3d/d3d_11/DlgM3DRenderStateSettings.h"

#include <algorithm>

using namespace DirectX;

int CM3D02Rsc08Render::rend00Init3DCore(bool, CWnd* renderWnd, CWnd* presentWnd) {
  if (checkWinds(renderWnd, presentWnd)) return 1;
  if (!checkDirectXMathSupport()) return 1;
  m_iCoreInitialised = 1;
  _a00createDxgiFactoryAdapter();
  if (FAILED(_a012makeDvcCntSwpChn4Hwnd(renderWnd, presentWnd))) {
    if (_a011makeDvcCnt() != 0) return 1;
    if (_a011dxgiFactory2Swapchain4Hwnd(renderWnd, presentWnd, 0) != 0) return 1;
  }
  _a02D3Device2dxgiDevice();
  _a02SwpChn2BkBuf4TgtView();
  checkSetWndSz2ViewportSz(renderWnd);
  createSetDepthStencilState();
  createSetRasterizerState();
  m_presentParameters = DXGI_PRESENT_PARAMETERS{};
  linkMembers();
  return 0;
}

int CM3D02Rsc08Render::rendB() {
  if (!m_pd3dDevice || !m_pImmediateContext) return E_FAIL;
  linkMembers();
  createSetDepthStencilState();
  createSetRasterizerState();
  ID3D11DeviceContext* c = m_pImmediateContext.Get();
  c->RSSetViewports(1, &m_viewport);
  c->RSSetState(m_pRasterizerState.Get());
  c->OMSetDepthStencilState(m_pDepthStencilState.Get(), 0);
  c->OMSetRenderTargets(1, m_pRenderTargetView.GetAddressOf(), m_pDepthStencilView.Get());
  if (m_pRenderTargetView) c->ClearRenderTargetView(m_pRenderTargetView.Get(), m_fClearColor);
  if (m_pDepthStencilView)
    c->ClearDepthStencilView(m_pDepthStencilView.Get(), D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL, m_fDepthClear,
                             UINT8(m_uStencilClear));
  setWorldTRS(nullptr);
  setVPCamera(nullptr);
  m_light.constBufPxlShadMake();
  basicObjMake();
  return 0;
}

int CM3D02Rsc08Render::rendC() {
  basicObjShow();
  return 1;
}

int CM3D02Rsc08Render::rendE() {
  updateConstBufLight();
  return 0;
}

int CM3D02Rsc08Render::show(int, CWnd*) {
  UINT interval = 0;
  if (m_iVerticalSync) {
    m_iSyncInterval = std::clamp(m_iSyncInterval, 0, 4);
    interval = UINT(m_iSyncInterval);
  }
  if (m_pSwapChain) {
    m_pSwapChain->Present(interval, 0);
  } else if (m_pSwapChain1) {
    m_pSwapChain1->Present1(interval, 0, &m_presentParameters);
  } else if (m_pSwapChain3) {
    m_pSwapChain3->Present1(interval, 0, &m_presentParameters);
  }
  return 0;
}

int CM3D02Rsc08Render::basicObjMake() {
  if (m_bShowMesh && m_meshMadeOn.device != m_pd3dDevice.Get()) {
    m_mesh.m_pM3D = m_self.engine;
    m_mesh.m_pLight = &m_light;
    m_mesh.m_pWvp = &m_worldViewProj;
    m_mesh.makeContent();
    m_meshMadeOn.device = m_pd3dDevice.Get();
  }
  return 0;
}

int CM3D02Rsc08Render::basicObjShow() {
  if (m_bShowMesh && m_meshMadeOn.device && m_meshMadeOn.device == m_pd3dDevice.Get()) m_mesh.rend();
  return 0;
}

CM3Dqv::CM3Dqv() {
  m_self.engine = this;
  linkMembers();
}

CM3Dqv::CM3Dqv(const CM3Dqv& other) : CM3D02Rsc09File(other) {
  m_self.engine = this;
  linkMembers();
}

CM3Dqv& CM3Dqv::operator=(const CM3Dqv& other) {
  CM3D02Rsc09File::operator=(other);
  linkMembers();
  return *this;
}

CM3Dqv::~CM3Dqv() = default;

int CM3Dqv::showDlgM3DRendStates(CWnd* window) {
  if (!m_pDlgRendStates) m_pDlgRendStates = std::make_unique<CDlgM3DRenderStateSettings>(window);
  CDlgM3DRenderStateSettings& dlg = *m_pDlgRendStates;
  dlg.m_pEngine = this;
  dlg.m_pWnd = window;
  // Made again when its window went with the window that owned it.
  if (!dlg.GetSafeHwnd()) dlg.Create(CDlgM3DRenderStateSettings::IDD, window);
  dlg.ShowWindow(SW_SHOW);
  dlg.resetControls();
  dlg.SetForegroundWindow();
  return 1;
}
