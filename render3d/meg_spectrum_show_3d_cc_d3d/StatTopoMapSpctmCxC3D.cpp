// The cross-channel topography control: patches or links of the reference row's pairs.
#include "render3d/meg_spectrum_show_3d_cc_d3d/StatTopoMapSpctmCxC3D.h"

#include "afxui/DC.h"

std::vector<CxcTopoLink> findCxcTopoLinks(const CSpctmTrlCCDataqv&, int, int64_t, int64_t, int64_t, int64_t, double,
                                          int64_t) {
  return {};
}

CStatTopoMapSpctmCxC3D::CStatTopoMapSpctmCxC3D() = default;
CStatTopoMapSpctmCxC3D::~CStatTopoMapSpctmCxC3D() = default;
int CStatTopoMapSpctmCxC3D::autofitColour() { return 0; }
CSpctmTrlCCDataqv* CStatTopoMapSpctmCxC3D::windowData() { return nullptr; }
int64_t CStatTopoMapSpctmCxC3D::referenceRow(const CSpctmTrlCCDataqv*) const { return -1; }
bool CStatTopoMapSpctmCxC3D::pairColour(CSpctmChnChnDataqv*, float[4]) { return false; }
CMEGSensorqv* CStatTopoMapSpctmCxC3D::channelSensor(int64_t) const { return nullptr; }
int CStatTopoMapSpctmCxC3D::drawCxcSensors() { return 0; }
int CStatTopoMapSpctmCxC3D::drawCxcLinks(bool) { return 0; }
int CStatTopoMapSpctmCxC3D::buildCxcPatches() { return 0; }
int CStatTopoMapSpctmCxC3D::recolourCxcPatches() { return 0; }
int CStatTopoMapSpctmCxC3D::drawCxcPatches() { return 0; }
int CStatTopoMapSpctmCxC3D::drawLinkInfo() { return 0; }
int CStatTopoMapSpctmCxC3D::drawPatchInfo() { return 0; }
CString CStatTopoMapSpctmCxC3D::rotationText() const { return {}; }
CString CStatTopoMapSpctmCxC3D::linkCountText(const CSpctmTrlCCDataqv*) const { return {}; }
CString CStatTopoMapSpctmCxC3D::linkSpanText(const CSpctmTrlCCDataqv*) const { return {}; }
CString CStatTopoMapSpctmCxC3D::patchSpanText(const CSpctmTrlCCDataqv*) const { return {}; }
int CStatTopoMapSpctmCxC3D::paintFrame(CDC*) { return 0; }
int CStatTopoMapSpctmCxC3D::preTranslateTopoKey(const MSG*) { return 0; }
void CStatTopoMapSpctmCxC3D::animationWindow(int64_t&, int64_t&, int64_t&, int64_t&) const {}
bool CStatTopoMapSpctmCxC3D::selectedBlock(CSpctmTrlCCDataqv*, int64_t&, int64_t&, int64_t&, int64_t&) { return false; }
CSnsFanPlainRec* CStatTopoMapSpctmCxC3D::fanRecord(int64_t) const { return nullptr; }

BEGIN_MESSAGE_MAP(CStatTopoMapSpctmCxC3Dqv, CStatD3DMqv)
  ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CStatTopoMapSpctmCxC3Dqv::PreTranslateMessage(MSG* message) {
  return preTranslateTopoKey(message) ? TRUE : CStatD3DMqv::PreTranslateMessage(message);
}

void CStatTopoMapSpctmCxC3Dqv::OnPaint() {
  CPaintDC dc(this);
  paintFrame(&dc);
}
