// The spectrogram window's 3D control: the surface rebuilt from the shared renderer and drawn
// as triangle strips.
#include "render3d/meg_spectrum_show_3d_d3d/StatOneChnlSpctm3D.h"

#include "afxui/DC.h"
#include "dataset/trial/MDTrialqv.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/d3d_11/MDXdefine.h"
#include "render3d/meg_spectrum_show_3d_d3d/MEGSpctm3DRnd.h"
#include "render3d/meg_spectrum_show_3d_d3d/OneSpctm3DVtx.h"
#include "render3d/meg_spectrum_show_3d_d3d/SpctmStripDraw.h"

BEGIN_MESSAGE_MAP(CStatOneChnlSpctm3Dqv, CStatD3DMqv)
  ON_WM_PAINT()
  ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CStatOneChnlSpctm3Dqv::CStatOneChnlSpctm3Dqv() { m_pPick = nullptr; }

CStatOneChnlSpctm3Dqv::~CStatOneChnlSpctm3Dqv() {
  delete m_pVtx;
  m_pVtx = nullptr;
}

// The plain window handling: the sensor control's keys do not apply to the spectrogram.
BOOL CStatOneChnlSpctm3Dqv::PreTranslateMessage(MSG* msg) { return CWnd::PreTranslateMessage(msg); }

int CStatOneChnlSpctm3Dqv::rebuildSurface() {
  if (!m_pRenderer) return 0;
  if (!m_pVtx) m_pVtx = new COneSpctm3DVtx;
  m_pVtx->m_pM3D = m_pM3D;
  CRect rect(0, 0, 0, 0);
  if (GetSafeHwnd()) GetClientRect(&rect);
  return m_pRenderer->showSpctmOneChl(m_pVtx, rect, m_nTimeWindow, m_nDataPart);
}

int CStatOneChnlSpctm3Dqv::resetSurface() {
  if (m_pRenderer) {
    m_pRenderer->m_nLinkTime = 0;
    m_pRenderer->m_nLinkFreq = 0;
  }
  delete m_pVtx;
  m_pVtx = nullptr;
  releaseSnsCoilD3DAll();
  cleanTriMegSnsVtx();
  cleanTriEegEltVtx();
  delete m_pPick;
  m_pPick = nullptr;
  m_iInitialized = 0;
  m_bPaintSetUp = 0;
  return 1;
}

int CStatOneChnlSpctm3Dqv::keyDown(UINT) {
  if (!m_pRenderer) return 0;
  if (m_pArrayMEData) updateMEGData();
  return m_pTrial && m_pTrial->getSpctmTrial(false, m_nTimeWindow) ? 0 : 1;
}

void CStatOneChnlSpctm3Dqv::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  if (keyDown(key)) return;
  CStatD3DMqv::OnKeyDown(key, repeat, flags);
}

void CStatOneChnlSpctm3Dqv::OnPaint() {
  CPaintDC dc(this);
  paintFrame();
}

void CStatOneChnlSpctm3Dqv::updateShadeConstants() { spctmdraw::updateShadeConstants(*m_pM3D); }

void CStatOneChnlSpctm3Dqv::drawStrip(CMVBqv& strip) { spctmdraw::drawStrip(*m_pM3D, strip); }

int CStatOneChnlSpctm3Dqv::paintFrame() {
  if (!GetSafeHwnd() || !IsWindowVisible()) return 0;
  if (!m_bPaintSetUp || !m_pM3D) {
    if (!snsSrc3Dinit(GetParent())) return 0;
    // The spectrogram is seen from above: its heights point at the camera.
    m_pM3D->arcBall().setRotateWorld(-90.0f, 0.0f, 0.0f);
    m_bPaintSetUp = 1;
  }
  if (m_pArrayMEData) updateMEGData();
  CM3Dqv& e = *m_pM3D;
  if (e.rendB() != 0) return 0;
  e.m_outputMerg.setVertexColor1SrcMode(m_nVtxColorMode, 1);
  e.m_pImmediateContext->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);

  // The surface is rebuilt only when the vertex set is new; the handlers that change what it
  // shows rebuild it themselves, so a paint costs one upload and one draw.
  const bool fresh = !m_pVtx;
  if (m_nCombinedDrawing) {
    // A surface that could not be built is skipped.
    const bool built = !fresh || rebuildSurface();
    if (built && m_pVtx && m_pVtx->m_combined.m_nVtxUsed == 0) {
      // The strips are joined now and drawn by the next paint; nothing to join asks for no
      // paint, else an empty surface would repaint without end.
      if (m_pVtx->combineVb4Spctm() > 0) Invalidate(FALSE);
    } else if (built && m_pVtx && m_pMEGData) {
      updateShadeConstants();
      m_pVtx->m_combined.m_pM3D = m_pM3D;
      m_pVtx->m_combined.updateCnstBuf4Wvp(1);
      drawStrip(m_pVtx->m_combined);
    }
  } else if (m_pMEGData) {
    if (fresh) rebuildSurface();
    if (m_pVtx) {
      updateShadeConstants();
      for (int64_t f = 0; f < m_pVtx->m_stripCount; ++f) {
        m_pVtx->m_pStrips[f].m_pM3D = m_pM3D;
        m_pVtx->m_pStrips[f].updateCnstBuf4Wvp(1);
        drawStrip(m_pVtx->m_pStrips[f]);
      }
    }
  }
  e.rendE();
  e.show(0, this);
  return 1;
}
