// The cross-channel one-channel window's 3D control.
#include "render3d/meg_spectrum_show_3d_cc_d3d/StatOneChnlSpctmCxC3D.h"

#include "render3d/meg_spectrum_show_3d_cc_d3d/OneSpctmCxC3DVtx.h"

BEGIN_MESSAGE_MAP(CStatOneChnlSpctmCxC3Dqv, CStatD3DMqv)
  ON_WM_PAINT()
  ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CStatOneChnlSpctmCxC3Dqv::CStatOneChnlSpctmCxC3Dqv() = default;

CStatOneChnlSpctmCxC3Dqv::~CStatOneChnlSpctmCxC3Dqv() {
  delete vertexSet;
  vertexSet = nullptr;
}

BOOL CStatOneChnlSpctmCxC3Dqv::PreTranslateMessage(MSG* msg) { return CWnd::PreTranslateMessage(msg); }
int CStatOneChnlSpctmCxC3Dqv::fillSurface() { return 0; }
int CStatOneChnlSpctmCxC3Dqv::paintFrame() { return 0; }
int CStatOneChnlSpctmCxC3Dqv::resetSurface() { return 0; }
void CStatOneChnlSpctmCxC3Dqv::drawStrip(CMVBqv&) {}
void CStatOneChnlSpctmCxC3Dqv::OnPaint() {}
void CStatOneChnlSpctmCxC3Dqv::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  CStatD3DMqv::OnKeyDown(key, repeat, flags);
}
