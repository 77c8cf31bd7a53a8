// The complete data set: the 3D points shared with source-image views and SEEG probes, and the
// four channel and sensor dialogs it shows.
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"

#include "afx/MessageBox.h"

double CMeAcqDataqv::m_dMsiSelectX = 0;
double CMeAcqDataqv::m_dMsiSelectY = 0;
double CMeAcqDataqv::m_dMsiSelectZ = 0;
double CMeAcqDataqv::m_dSelectSeegProbeContactX = 0;
double CMeAcqDataqv::m_dSelectSeegProbeContactY = 0;
double CMeAcqDataqv::m_dSelectSeegProbeContactZ = 0;
int CMeAcqDataqv::m_nSelectSeegProbeID = 0;
int CMeAcqDataqv::m_nSelectSeegProbeContactID = 0;

// The dialog classes come with the channel-manager layer; until then no dialog is ever created,
// so the four pointers stay null and there is nothing to destroy.
CMeAcqDataqv::~CMeAcqDataqv() = default;

namespace {

// Common check of the four show operations; the dialogs themselves are not built yet.
int showDialog(const CMeAcqDataqv& data) {
  if (data.trialCount < 1) {
    AfxMessageBox("There is no data!");
    return 0;
  }
  return 0;
}

}  // namespace

int CMeAcqDataqv::showMEGChannelManagers(CWnd*, void*, int) { return showDialog(*this); }
int CMeAcqDataqv::showMEGSensorSetupDlg(CWnd*) { return showDialog(*this); }
int CMeAcqDataqv::showEEGChannelManagers(CWnd*, void*, int) { return showDialog(*this); }
int CMeAcqDataqv::showEEGSensorSetupDlg(CWnd*) { return showDialog(*this); }

namespace {

int copy3(double x, double y, double z, double& a, double& b, double& c) {
  a = x;
  b = y;
  c = z;
  return 1;
}

}  // namespace

int CMeAcqDataqv::setMsiSelect3DPts2Me(double x, double y, double z) {
  return copy3(x, y, z, m_dMsiSelectX, m_dMsiSelectY, m_dMsiSelectZ);
}

int CMeAcqDataqv::getMsiSelect3DPts2Me(double& x, double& y, double& z) const {
  return copy3(m_dMsiSelectX, m_dMsiSelectY, m_dMsiSelectZ, x, y, z);
}

int CMeAcqDataqv::getMsiSelect3DPtrs(double*& x, double*& y, double*& z) const {
  x = &m_dMsiSelectX;
  y = &m_dMsiSelectY;
  z = &m_dMsiSelectZ;
  return 1;
}

int CMeAcqDataqv::setSeegProbContact2Me(double x, double y, double z) {
  return copy3(x, y, z, m_dSelectSeegProbeContactX, m_dSelectSeegProbeContactY, m_dSelectSeegProbeContactZ);
}

int CMeAcqDataqv::getSeegProbContact2Me(double& x, double& y, double& z) const {
  return copy3(m_dSelectSeegProbeContactX, m_dSelectSeegProbeContactY, m_dSelectSeegProbeContactZ, x, y, z);
}
