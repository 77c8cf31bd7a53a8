// The complete dataset class.
#include "dataset/megdata/MEGDataqv.h"

#include "afx/MessageBox.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "dataset/dialogs/DlgEegChannelManager.h"
#include "dataset/dialogs/DlgEegElectrodeSetup.h"
#include "dataset/dialogs/DlgMEGChannelManager.h"
#include "dataset/dialogs/DlgMEGSensorSetup.h"
#include "dataset/dialogs/DlgReSamplingMEGData.h"
#include "dataset/dialogs/DlgSeegProbeManager.h"
#include "dataset/dialogs/DlgSetupROIDewar.h"
#include "dataset/dialogs/DlgTrialManager.h"
#include "dataset/trial/MDTrialqv.h"

#include <new>

// Brings up a dataset's modeless dialogs, copies recording information from another dataset,
// spreads sensor geometry over the trials and gives access to selection points held in static
// members. To show a dialog, hasTrialsForDialog first turns away a dataset without trials,
// dialogOf then finds or makes the dialog, and the dialog gets its dataset before it is shown and
// refreshed. The dialog pointers belong to one dataset, while the selection points start at zero
// and keep their values from one dataset to the next.
double CMEGDataqv::m_dMsiSelectX = 0.0;
double CMEGDataqv::m_dMsiSelectY = 0.0;
double CMEGDataqv::m_dMsiSelectZ = 0.0;
double CMEGDataqv::m_dSelectSeegProbeContactX = 0.0;
double CMEGDataqv::m_dSelectSeegProbeContactY = 0.0;
double CMEGDataqv::m_dSelectSeegProbeContactZ = 0.0;
int CMEGDataqv::m_nSelectSeegProbeID = 0;
int CMEGDataqv::m_nSelectSeegProbeContactID = 0;

// A dialog that was never shown is still null, and deleting null does nothing. The dialog headers
// must stay included here: the class header only declares these types, and delete needs the
// complete type to run its destructor.
CMEGDataqv::~CMEGDataqv() {
  delete m_pDlgMEGChannelManager;
  delete m_pDlgMEGSensorSetup;
  delete m_pDlgEegChannelManager;
  delete m_pDlgEegElectrodeSetup;
  delete m_pDlgSetupROIDewar;
  delete m_pDlgReSampling;
  delete m_pDlgTrialManager;
  delete m_pDlgSeegProbeManager;
}

// ---- Dialogs ----------------------------------------------------------------------------------

template <class Dialog>
Dialog* CMEGDataqv::dialogOf(Dialog*& slot) {
  // The slot is a reference to the member pointer, so a dialog made by an earlier call is found
  // here and keeps its state.
  if (slot) return slot;
  auto* dialog = new (std::nothrow) Dialog();
  if (!dialog) return nullptr;
  if (!dialog->Create(Dialog::IDD)) {
    delete dialog;
    return nullptr;
  }
  // Stored only after Create has succeeded: a failed attempt leaves the slot null, and the next
  // call tries again.
  slot = dialog;
  return slot;
}

bool CMEGDataqv::hasTrialsForDialog() {
  // Counts trials, not loaded ones, so a dataset whose slots are all empty still passes.
  if (m_trials.slots.count() > 0) return true;
  AfxMessageBox("There is no data!");
  return false;
}

int CMEGDataqv::showMEGChannelManagers(CWnd* parent, int (*notify)(int, int), int) {
  if (!hasTrialsForDialog()) return 0;
  CDlgMEGChannelManager* dialog = dialogOf(m_pDlgMEGChannelManager);
  if (!dialog) return 0;
  dialog->m_pMEGData = this;
  if (parent) dialog->m_pParent = parent;
  // A null callback leaves the one from an earlier call in place.
  if (notify) dialog->m_pfnChannelSelected = notify;
  dialog->ShowWindow(SW_SHOW);
  dialog->updateCurrentChannel();
  dialog->SetForegroundWindow();
  return 1;
}

int CMEGDataqv::showMEGSensorSetupDlg(CWnd* parent) {
  if (!hasTrialsForDialog()) return 0;
  CDlgMEGSensorSetup* dialog = dialogOf(m_pDlgMEGSensorSetup);
  if (!dialog) return 0;
  dialog->m_pMEGData = this;
  if (parent) dialog->m_pParent = parent;
  dialog->ShowWindow(SW_SHOW);
  dialog->loadCurrentSensor();
  return 1;
}

int CMEGDataqv::showEEGChannelManagers(CWnd* parent, int (*notify)(int, int), int) {
  if (!hasTrialsForDialog()) return 0;
  CDlgEegChannelManager* dialog = dialogOf(m_pDlgEegChannelManager);
  if (!dialog) return 0;
  dialog->m_pDataset = this;
  if (parent) dialog->m_pParent = parent;
  if (notify) dialog->m_pfnChannelSelected = notify;
  dialog->ShowWindow(SW_SHOW);
  dialog->updateCurrentChannel();
  return 1;
}

int CMEGDataqv::showEEGSensorSetupDlg(CWnd* parent) {
  if (!hasTrialsForDialog()) return 0;
  CDlgEegElectrodeSetup* dialog = dialogOf(m_pDlgEegElectrodeSetup);
  if (!dialog) return 0;
  dialog->m_pDataset = this;
  if (parent) dialog->m_pParent = parent;
  dialog->ShowWindow(SW_SHOW);
  dialog->loadCurrentElectrode();
  return 1;
}

int CMEGDataqv::showDlgSetupROIDewar(CWnd* parent) {
  if (!hasTrialsForDialog()) return 0;
  CDlgSetupROIDewar* dialog = dialogOf(m_pDlgSetupROIDewar);
  if (!dialog) return 0;
  dialog->m_pMEGData = this;
  if (parent) dialog->m_pRedrawWnd = parent;
  dialog->ShowWindow(SW_SHOW);
  dialog->loadRoiSettings();
  return 1;
}

int CMEGDataqv::showDlgResampleData(CWnd* parent) {
  if (!hasTrialsForDialog()) return 0;
  CDlgReSamplingMEGData* dialog = dialogOf(m_pDlgReSampling);
  if (!dialog) return 0;
  dialog->m_pMEGData = this;
  if (parent) dialog->m_pOwner = parent;
  dialog->ShowWindow(SW_SHOW);
  dialog->updateResampleInfo();
  dialog->SetForegroundWindow();
  return 1;
}

int CMEGDataqv::showDlgTrialManager(CWnd* parent) {
  if (!hasTrialsForDialog()) return 0;
  CDlgTrialManager* dialog = dialogOf(m_pDlgTrialManager);
  if (!dialog) return 0;
  // The trial list inside the dialog takes the dataset, not the dialog itself; it must have it
  // before selectCurrentTrial runs.
  dialog->m_listTrial.m_pDataset = this;
  if (parent) dialog->m_pParent = parent;
  dialog->ShowWindow(SW_SHOW);
  dialog->selectCurrentTrial();
  dialog->SetForegroundWindow();
  return 1;
}

int CMEGDataqv::showDlgSeegProbeManager(CWnd* parent, int trial) {
  if (!hasTrialsForDialog()) return 0;
  // Opened before the dialog is refreshed, so that updateCurrentProbe finds the requested trial
  // current; -1 keeps the trial that is current now.
  if (trial != -1) openTrial(trial);
  CDlgSeegProbeManager* dialog = dialogOf(m_pDlgSeegProbeManager);
  if (!dialog) return 0;
  dialog->m_listProbes.m_pMEGData = this;
  if (parent) dialog->m_pParent = parent;
  dialog->ShowWindow(SW_SHOW);
  dialog->updateCurrentProbe();
  return 1;
}

int CMEGDataqv::showDlgSeegProbeSetup(CWnd* parent, int trial) {
  showDlgSeegProbeManager(parent, trial);
  if (!m_pDlgSeegProbeManager) return 0;
  m_pDlgSeegProbeManager->onEditProbe();
  return 1;
}

int CMEGDataqv::copyMegInfo(const CMEGDataqv* other) {
  if (!other) return 0;
  // Copying onto itself counts as success and touches nothing.
  if (other == this) return 1;
  m_recordInfo = other->m_recordInfo;
  m_markers.triggers = other->m_markers.triggers;
  m_markers.recordedTriggers = other->m_markers.recordedTriggers;
  m_fiducials.headLocalization = other->m_fiducials.headLocalization;
  m_fiducials.eeg = other->m_fiducials.eeg;
  m_fiducials.eegWorking = other->m_fiducials.eegWorking;
  // Nothing is opened for this: with only trial 3 loaded in either dataset, slot 0 there reads as
  // null and the trial information is left out, yet the result is still 1.
  if (m_trials.slots.at(0) && other->m_trials.slots.at(0))
    m_trials.slots.at(0)->copyTrialInfo(other->m_trials.slots.at(0));
  return 1;
}

int CMEGDataqv::setRecordGeom2Trials(CPtrArray* sensors) {
  if (!sensors) return 1;
  const int count = static_cast<int>(sensors->GetSize());
  for (int t = 0; t < m_trials.slots.count(); ++t) {
    if (!openTrial(t)) continue;
    // Fetched anew on each pass, because opening a trial unloads the one before and a pointer kept
    // from the last pass would no longer be valid. The loop leaves the last trial it opened
    // current.
    CMDTrialqv* trial = getCurrentTrialPt();
    if (!trial) continue;
    for (int i = 0; i < count; ++i) {
      // The array holds untyped pointers and the cast checks nothing, so the caller must put only
      // CMEGSensorqv pointers in it.
      const auto* sensor = static_cast<const CMEGSensorqv*>(sensors->GetAt(i));
      if (!sensor) {
        AfxMessageBox("Finding recorded MEG sensor error!");
        // The index still advances, so later sensors keep their channels: with entry 1 null,
        // sensor 2 goes to channel 2. The message comes once a trial, so one null entry and three
        // opened trials give three messages.
        continue;
      }
      trial->setMEGSensorParameter(sensor, i);
    }
  }
  return 1;
}

int CMEGDataqv::getMsiSelect3DPtrs(double*& x, double*& y, double*& z) {
  // Hands out the addresses of the shared values themselves: writing through them moves the
  // selection for every dataset, and they stay valid after this dataset is gone.
  x = &m_dMsiSelectX;
  y = &m_dMsiSelectY;
  z = &m_dMsiSelectZ;
  return 1;
}

int CMEGDataqv::getMsiSelect3DPts2Me(double& x, double& y, double& z) {
  x = m_dMsiSelectX;
  y = m_dMsiSelectY;
  z = m_dMsiSelectZ;
  return 1;
}

int CMEGDataqv::setMsiSelect3DPts2Me(double x, double y, double z) {
  m_dMsiSelectX = x;
  m_dMsiSelectY = y;
  m_dMsiSelectZ = z;
  return 1;
}

int CMEGDataqv::getSeegProbContact2Me(double& x, double& y, double& z) {
  x = m_dSelectSeegProbeContactX;
  y = m_dSelectSeegProbeContactY;
  z = m_dSelectSeegProbeContactZ;
  return 1;
}

int CMEGDataqv::setSeegProbContact2Me(double x, double y, double z) {
  // Only the coordinates change; the probe and contact numbers are separate static members and
  // keep their values.
  m_dSelectSeegProbeContactX = x;
  m_dSelectSeegProbeContactY = y;
  m_dSelectSeegProbeContactZ = z;
  return 1;
}
