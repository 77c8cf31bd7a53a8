// The complete data set: the 3D points shared with source-image views and SEEG probes, and the
// four channel and sensor dialogs it shows.
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"

#include "acquisition/me_acquisition_data/DlgAcqEegManager.h"
#include "acquisition/me_acquisition_data/DlgAcqElectrodeSetup.h"
#include "acquisition/me_acquisition_data/DlgAcqMEGManager.h"
#include "acquisition/me_acquisition_data/DlgAcqMagsensorSetup.h"
#include "afx/MessageBox.h"

#include <new>

// Holds one source-image point and one SEEG contact point, and shows the four channel and sensor
// dialogs of a data set with trials. The selection fields are static, so a point set through one
// CMeAcqDataqv is read back through any other. The dialogs belong to the single object: each is
// made on first show, reused on later calls and destroyed with the object. A show call checks for
// trials, gets the dialog, hands it this data set and then fills it.
double CMeAcqDataqv::m_dMsiSelectX = 0;
double CMeAcqDataqv::m_dMsiSelectY = 0;
double CMeAcqDataqv::m_dMsiSelectZ = 0;
double CMeAcqDataqv::m_dSelectSeegProbeContactX = 0;
double CMeAcqDataqv::m_dSelectSeegProbeContactY = 0;
double CMeAcqDataqv::m_dSelectSeegProbeContactZ = 0;
int CMeAcqDataqv::m_nSelectSeegProbeID = 0;
int CMeAcqDataqv::m_nSelectSeegProbeContactID = 0;

CMeAcqDataqv::~CMeAcqDataqv() {
  // Destroyed before the base, so no dialog outlives the trials it shows.
  const auto destroy = [](auto*& dlg) {
    // A dialog that was never shown is still null and is skipped. For the others the window goes
    // first, while its C++ object still exists to take the closing messages.
    if (!dlg) return;
    dlg->DestroyWindow();
    delete dlg;
    dlg = nullptr;
  };
  destroy(megManagerDlg);
  destroy(magSensorSetupDlg);
  destroy(eegManagerDlg);
  destroy(electrodeSetupDlg);
}

namespace {

// Creates the data set's dialog on first use; false, with nothing kept, when it cannot be made.
template <class Dlg>
bool ensureDialog(Dlg*& dlg) {
  if (dlg) return true;
  dlg = new (std::nothrow) Dlg;
  // The window is created without a parent; the show methods hand over the owner separately
  // through ownerWindow. A failed Create falls through to the delete, so the pointer is null again
  // and the next call retries.
  if (dlg && dlg->Create(Dlg::IDD, nullptr)) return true;
  delete dlg;
  dlg = nullptr;
  return false;
}

bool hasData(const CMeAcqDataqv& data) {
  if (data.trialCount >= 1) return true;
  AfxMessageBox("There is no data!");
  return false;
}

}  // namespace

int CMeAcqDataqv::showMEGChannelManagers(CWnd* parent, void*, int) {
  // hasData runs first, so an empty data set brings up the message and no dialog is created.
  if (!hasData(*this) || !ensureDialog(megManagerDlg)) return 0;
  megManagerDlg->acqData = this;
  // A null parent keeps the owner set by an earlier call.
  if (parent) megManagerDlg->ownerWindow = parent;
  megManagerDlg->ShowWindow(SW_SHOW);
  megManagerDlg->refresh();
  megManagerDlg->SetForegroundWindow();
  return 1;
}

int CMeAcqDataqv::showMEGSensorSetupDlg(CWnd* parent) {
  if (!hasData(*this) || !ensureDialog(magSensorSetupDlg)) return 0;
  magSensorSetupDlg->acqData = this;
  if (parent) magSensorSetupDlg->ownerWindow = parent;
  magSensorSetupDlg->ShowWindow(SW_SHOW);
  magSensorSetupDlg->load();
  return 1;
}

int CMeAcqDataqv::showEEGChannelManagers(CWnd* parent, void*, int) {
  if (!hasData(*this) || !ensureDialog(eegManagerDlg)) return 0;
  eegManagerDlg->acqData = this;
  if (parent) eegManagerDlg->ownerWindow = parent;
  eegManagerDlg->ShowWindow(SW_SHOW);
  eegManagerDlg->update();
  return 1;
}

int CMeAcqDataqv::showEEGSensorSetupDlg(CWnd* parent) {
  if (!hasData(*this) || !ensureDialog(electrodeSetupDlg)) return 0;
  electrodeSetupDlg->acqData = this;
  if (parent) electrodeSetupDlg->ownerWindow = parent;
  electrodeSetupDlg->ShowWindow(SW_SHOW);
  electrodeSetupDlg->load();
  return 1;
}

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

// The pointers lead to the static fields themselves: a write through them changes the point for
// every data set, and they stay valid after this object is gone.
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
