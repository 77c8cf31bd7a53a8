// The cross-channel one-channel window's 3D control: the surface refilled from the shared
// renderer at every paint, so that a change of the shared display parameters shows at the next
// repaint, and drawn strip by strip.
#include "render3d/meg_spectrum_show_3d_cc_d3d/StatOneChnlSpctmCxC3D.h"

#include "afxui/DC.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/MEGSpctmCxC3DRnd.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/OneSpctmCxC3DVtx.h"
#include "render3d/meg_spectrum_show_3d_d3d/SpctmStripDraw.h"

BEGIN_MESSAGE_MAP(CStatOneChnlSpctmCxC3Dqv, CStatD3DMqv)
  ON_WM_PAINT()
  ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CStatOneChnlSpctmCxC3Dqv::CStatOneChnlSpctmCxC3Dqv() { m_pPick = nullptr; }

CStatOneChnlSpctmCxC3Dqv::~CStatOneChnlSpctmCxC3Dqv() {
  delete vertexSet;
  vertexSet = nullptr;
}

// The plain window handling: the sensor control's keys do not apply to the surface.
BOOL CStatOneChnlSpctmCxC3Dqv::PreTranslateMessage(MSG* msg) { return CWnd::PreTranslateMessage(msg); }

int CStatOneChnlSpctmCxC3Dqv::fillSurface() {
  if (!renderer) return 0;
  if (!m_pMEGData) updateMEGData();
  if (!m_pMEGData) return 0;
  if (!vertexSet)
    vertexSet = new COneSpctmCxC3DVtx;
  else if (vertexSet->m_stripCount == 0)
    return 0;
  applySurfaceMaterial(true);
  vertexSet->m_pM3D = m_pM3D;
  CRect rect(0, 0, 0, 0);
  if (GetSafeHwnd()) GetClientRect(&rect);
  return renderer->m_nPolarity == 1
             ? renderer->drawOneSpctmColumn2PolarityValue(vertexSet, rect, timeWindow, dataPart)
             : renderer->drawOneSpctmColumn01AbsoluteValue(vertexSet, rect, timeWindow, dataPart);
}

int CStatOneChnlSpctmCxC3Dqv::resetSurface() {
  delete vertexSet;
  vertexSet = nullptr;
  releaseSnsCoilD3DAll();
  cleanTriMegSnsVtx();
  cleanD3DPick();
  m_iInitialized = 0;
  return 1;
}

int CStatOneChnlSpctmCxC3Dqv::keyDown(UINT) {
  if (!renderer) return 0;
  return renderer->getSpctmTrlCCData(timeWindow) ? 0 : 1;
}

void CStatOneChnlSpctmCxC3Dqv::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  if (keyDown(key)) return;
  CStatD3DMqv::OnKeyDown(key, repeat, flags);
}

void CStatOneChnlSpctmCxC3Dqv::OnPaint() {
  CPaintDC dc(this);
  paintFrame();
}

int CStatOneChnlSpctmCxC3Dqv::paintFrame() {
  if (!GetSafeHwnd() || !IsWindowVisible()) return 0;
  if (!m_iInitialized || !m_pM3D) {
    if (!snsSrc3Dinit(GetParent())) return 0;
    // The surface is seen from above: its heights point at the camera.
    m_pM3D->arcBall().setRotateWorld(-90.0f, 0.0f, 0.0f);
    m_iInitialized = 1;
  }
  CM3Dqv& e = *m_pM3D;
  if (e.rendB() != 0) return 0;
  e.setLight(nullptr);
  e.setMaterial(nullptr);
  e.setVPCamera(nullptr);
  e.setWorldTRS(nullptr);
  if (fillSurface()) {
    spctmdraw::updateShadeConstants(e);
    for (int64_t f = 0; f < vertexSet->m_stripCount; ++f) {
      vertexSet->m_pStrips[f].m_pM3D = &e;
      vertexSet->m_pStrips[f].updateCnstBuf4Wvp(1);
      spctmdraw::drawStrip(e, vertexSet->m_pStrips[f]);
    }
  }
  e.rendE();
  e.show(-1, nullptr);
  e.releaseTargetSCB(0);
  return 1;
}
