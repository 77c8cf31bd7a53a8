// Fiducials, the ROI selector and sensor picking of the sensor and source 3D control.
#include "render3d/meg_sensor_source_3d_d3d/StatD3DM04FidPts.h"

int CStatD3DM04FidPts::rendSnsFidPts() { return 0; }
int CStatD3DM04FidPts::rendSnsROIselector() { return 0; }
int CStatD3DM06Pick::pick3DSnsr02(CPoint) { return 0; }
int CStatD3DM06Pick::pick3DSnsr01(CPoint) { return 0; }
int CStatD3DM06Pick::cleanD3DPick() {
  delete m_pPick;
  m_pPick = nullptr;
  return 1;
}
CD3DPickqv* CStatD3DM06Pick::pickObject() { return nullptr; }
