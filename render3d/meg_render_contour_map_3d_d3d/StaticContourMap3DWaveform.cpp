// The painting of the time-domain contour-map control.
#include "render3d/meg_render_contour_map_3d_d3d/StaticContourMap3DWaveform.h"

#include "afxui/DC.h"
#include "render3d/d3d_11/M3Dqv.h"

// Paints the contour map: OnPaint calls paintFrame, which sets up the engine when first needed and
// draws one frame for the map's sensor kind.
BEGIN_MESSAGE_MAP(CStaticContourMap3DWaveform, CStatD3DMqv)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CStaticContourMap3DWaveform::CStaticContourMap3DWaveform() {
  m_iShowSurface = 1;
  m_iColorSurface = 0;
}

int CStaticContourMap3DWaveform::paintFrame() {
  if (!GetSafeHwnd() || !IsWindowVisible()) return 0;
  if (!m_iInitialized || !m_pM3D) {
    if (!snsSrc3Dinit(m_pWndOwner ? m_pWndOwner : GetParent())) return 0;
    m_iInitialized = 1;
  }
  CM3Dqv& engine = *m_pM3D;
  if (engine.rendB() != 0) return 0;
  engine.setLight(nullptr);
  engine.setMaterial(nullptr);
  engine.setVPCamera(nullptr);
  engine.setWorldTRS(nullptr);
  if (m_iSnsType == 0)
    rendSnsCnt3D();
  else if (m_iSnsType == 1)
    rendEltCnt3D();
  engine.rendE();
  engine.show(-1, nullptr);
  engine.releaseTargetSCB(0);
  return 1;
}

void CStaticContourMap3DWaveform::OnPaint() {
  // Constructing CPaintDC validates the update region, even when paintFrame draws nothing; without
  // it Windows would keep sending WM_PAINT.
  CPaintDC dc(this);
  paintFrame();
}
