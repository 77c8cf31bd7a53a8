// One frame of the engine, its core initialisation and the complete engine object.
#include "render3d/d3d_11/M3Dqv.h"

#include "render3d/d3d_11/DlgM3DRenderStateSettings.h"

#include <algorithm>

using namespace DirectX;

int CM3D02Rsc08Render::rend00Init3DCore(bool, CWnd* renderWnd, CWnd* presentWnd) {
  // A nonzero result from the window check stops the start before anything is created.
  if (checkWinds(renderWnd, presentWnd)) return 1;
  if (!checkDirectXMathSupport()) return 1;
  m_iCoreInitialised = 1;
  _a00createDxgiFactoryAdapter();
  // First tries device and swap chain in one step. If that fails, the device is made alone and the
  // chain then comes from the DXGI 1.2 factory; only when this second way fails too is 1 returned.
  if (FAILED(_a012makeDvcCntSwpChn4Hwnd(renderWnd, presentWnd))) {
    if (_a011makeDvcCnt() != 0) return 1;
    if (_a011dxgiFactory2Swapchain4Hwnd(renderWnd, presentWnd, 0) != 0) return 1;
  }
  _a02D3Device2dxgiDevice();
  // Needs the swap chain from the steps above, since the views are made on its back buffer.
  _a02SwpChn2BkBuf4TgtView();
  checkSetWndSz2ViewportSz(renderWnd);
  createSetDepthStencilState();
  createSetRasterizerState();
  // Zeroed parameters name no dirty or scroll rectangles, so Present1 updates the whole frame.
  m_presentParameters = DXGI_PRESENT_PARAMETERS{};
  linkMembers();
  return 0;
}

int CM3D02Rsc08Render::rendB() {
  if (!m_pd3dDevice || !m_pImmediateContext) return E_FAIL;
  linkMembers();
  // Both states are rebuilt each frame, so changed mode fields take effect without a separate
  // call.
  createSetDepthStencilState();
  createSetRasterizerState();
  ID3D11DeviceContext* c = m_pImmediateContext.Get();
  c->RSSetViewports(1, &m_viewport);
  c->RSSetState(m_pRasterizerState.Get());
  c->OMSetDepthStencilState(m_pDepthStencilState.Get(), 0);
  // Bound anew each frame because presenting a flip-model chain unbinds the back buffer.
  c->OMSetRenderTargets(1, m_pRenderTargetView.GetAddressOf(), m_pDepthStencilView.Get());
  if (m_pRenderTargetView) c->ClearRenderTargetView(m_pRenderTargetView.Get(), m_fClearColor);
  if (m_pDepthStencilView)
    c->ClearDepthStencilView(m_pDepthStencilView.Get(), D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL, m_fDepthClear,
                             UINT8(m_uStencilClear));
  // Null takes the engine's own arc ball and camera. A view with its own passes them after rendB,
  // or these defaults would overwrite them.
  setWorldTRS(nullptr);
  setVPCamera(nullptr);
  m_light.constBufPxlShadMake();
  // Only makes the objects; they are drawn when rendC is called.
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
    // The limited value is stored back: 7 becomes 4, the largest interval DXGI accepts, and -1
    // becomes 0.
    m_iSyncInterval = std::clamp(m_iSyncInterval, 0, 4);
    interval = UINT(m_iSyncInterval);
  }
  // At most one chain is presented, the basic one first. Present1 exists only on the newer
  // interfaces.
  if (m_pSwapChain) {
    m_pSwapChain->Present(interval, 0);
  } else if (m_pSwapChain1) {
    m_pSwapChain1->Present1(interval, 0, &m_presentParameters);
  } else if (m_pSwapChain3) {
    m_pSwapChain3->Present1(interval, 0, &m_presentParameters);
  }
  return 0;
}

namespace {

// Colours of the three axis tori, their places and turns (degrees) about x and z.
struct TorusMark {
  float r, g, b;
  float tx, ty, tz;
  float rx, rz;
};
// The first row is a red torus at x = 100 turned 90 degrees about z. No turn about y is stored;
// basicObjShow passes 0 for it.
constexpr TorusMark kTori[] = {
    {1, 0, 0, 100, 0, 0, 0, 90},
    {0, 1, 0, -100, 0, 0, 0, -90},
    {0, 0, 1, 0, 0, -100, 90, 0},
};

}  // namespace

// The pointers lead into this engine, so a shape is valid only while the engine lives. madeHere
// compares the engine pointer to notice a shape bound elsewhere.
void CM3D00GO::bindShape(CShapeT& shape) {
  shape.engine = *m_self;
  shape.light = &m_light;
  shape.camera = &m_worldViewProj;
}

bool CM3D00GO::madeHere(const CShapeT& shape) const {
  // The middle test rejects a shape never made; without it, null would equal null on an engine
  // without a device.
  return shape.engine == *m_self && shape.deviceMade && shape.deviceMade == m_pd3dDevice.Get();
}

int CM3D02Rsc08Render::basicObjMake() {
  // Made on the first frame that shows it and again after a device change; other frames skip the
  // work.
  if (m_bShowXYZ && !madeHere(*m_axes)) {
    bindShape(*m_axes);
    m_axes->LoadContent();
  }
  if (m_bShowTorus && !madeHere(*m_torus)) {
    CShapeTqvTorus& torus = *m_torus;
    const float yellow[4] = {1.0f, 1.0f, 0.0f, 1.0f};
    std::copy(yellow, yellow + 4, torus.fColor);
    bindShape(torus);
    torus.LoadContent(0, -1);
    torus.mkTorus(40.0f, 20.0f);
  }
  // The mesh is no CShapeT, so the device it was made on is remembered in m_meshMadeOn instead of
  // being tested by madeHere.
  if (m_bShowMesh && *m_meshMadeOn != m_pd3dDevice.Get()) {
    m_mesh.m_pM3D = *m_self;
    m_mesh.m_pLight = &m_light;
    m_mesh.m_pWvp = &m_worldViewProj;
    m_mesh.makeContent();
    *m_meshMadeOn = m_pd3dDevice.Get();
  }
  return 0;
}

int CM3D02Rsc08Render::basicObjShow() {
  // Tested again because a switch turned on after rendB has nothing made yet; the object then
  // appears from the next frame.
  if (m_bShowXYZ && madeHere(*m_axes)) m_axes->OnRender();
  if (m_bShowTorus && madeHere(*m_torus)) {
    CShapeTqvTorus& torus = *m_torus;
    // One torus mesh is drawn three times, with colour, material and place set before each draw.
    for (const TorusMark& t : kTori) {
      torus.fColor[0] = t.r;
      torus.fColor[1] = t.g;
      torus.fColor[2] = t.b;
      torus.material.initMaterialDAS(t.r, t.g, t.b);
      torus.setRotateTranslate(t.tx, t.ty, t.tz, t.rx, 0.0f, t.rz, 1);
      torus.OnRender();
    }
  }
  if (m_bShowMesh && *m_meshMadeOn && *m_meshMadeOn == m_pd3dDevice.Get()) m_mesh.rend();
  return 0;
}

// A destructor body runs before members and bases are destroyed, so the device is still there for
// the shapes to release.
CM3D02Rsc08Render::~CM3D02Rsc08Render() { m_basicShape->releaseAll(); }

CM3Dqv::CM3Dqv() {
  *m_self = this;
  // The base constructors do not set the complete object's address, so it is stored here, before
  // linkMembers.
  m_basicShape->m_pEngine = this;
  linkMembers();
}

CM3Dqv::CM3Dqv(const CM3Dqv& other) : CM3D02Rsc09File(other) {
  *m_self = this;
  // Points the drawer at the copy, not at the engine copied from. The panel is not copied and
  // starts as null.
  m_basicShape->m_pEngine = this;
  linkMembers();
}

CM3Dqv& CM3Dqv::operator=(const CM3Dqv& other) {
  CM3D02Rsc09File::operator=(other);
  linkMembers();
  return *this;
}

// Defined here because unique_ptr needs the complete dialog type to delete it, and the header only
// declares that type.
CM3Dqv::~CM3Dqv() = default;

int CM3Dqv::showDlgM3DRendStates(CWnd* window) {
  if (!m_pDlgRendStates) m_pDlgRendStates = std::make_unique<CDlgM3DRenderStateSettings>(window);
  CDlgM3DRenderStateSettings& dlg = *m_pDlgRendStates;
  // Set on every call and before resetControls, since the panel object is reused and the window
  // may differ.
  dlg.m_pEngine = this;
  dlg.m_pWnd = window;
  // Made again when its window went with the window that owned it.
  if (!dlg.GetSafeHwnd()) dlg.Create(CDlgM3DRenderStateSettings::IDD, window);
  dlg.ShowWindow(SW_SHOW);
  dlg.resetControls();
  dlg.SetForegroundWindow();
  return 1;
}
