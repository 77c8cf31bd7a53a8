// The document's classification checks and ICA commands.
#include "app/SoravexDoc.h"

#include "afx/MessageBox.h"
#include "afxui/CmdUI.h"
#include "afxui/CommonDialogs.h"
#include "afxui/Frame.h"
#include "afxui/WinApp.h"
#include "analysis/data_process/MEGDataProcFace.h"
#include "analysis/ica_process/FaceIcaProcess.h"
#include "analysis/ica_process_bin/FaceIcaBin.h"
#include "analysis/wave_result/ica_show/FaceShowIca2D.h"
#include "core/markers/MarkerManager.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "outside/me_ica_data/FaceIca.h"

#include <new>

// ---- Classification checks ------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CSoravexDoc08Classify, CSoravexDoc07StructImage)

BEGIN_MESSAGE_MAP(CSoravexDoc08Classify, CSoravexDoc07StructImage)
  ON_COMMAND(200, &CSoravexDoc08Classify::onCheckChannelPolarity)
  ON_UPDATE_COMMAND_UI(200, &CSoravexDoc08Classify::onUpdateHasCurrentData)
  ON_COMMAND(301, &CSoravexDoc08Classify::onCheckTrialRecord)
  ON_UPDATE_COMMAND_UI(301, &CSoravexDoc08Classify::onUpdateHasCurrentData)
  ON_COMMAND(32991, &CSoravexDoc08Classify::onTrialTriggerInformation)
  ON_UPDATE_COMMAND_UI(32991, &CSoravexDoc08Classify::onUpdateHasCurrentData)
  ON_COMMAND(310, &CSoravexDoc08Classify::onTriggerManager)
  ON_UPDATE_COMMAND_UI(310, &CSoravexDoc08Classify::onUpdateHasCurrentData)
END_MESSAGE_MAP()

CSoravexDoc08Classify::CSoravexDoc08Classify() = default;
CSoravexDoc08Classify::~CSoravexDoc08Classify() = default;

// A current dataset is enough; whether it has a current trial is not tested.
void CSoravexDoc08Classify::onUpdateHasCurrentData(CCmdUI* ui) { ui->Enable(getCurrentData() != nullptr); }

void CSoravexDoc08Classify::onCheckChannelPolarity() {
  CWaitCursor wait;
  CMEGDataqv* data = getCurrentData();
  if (!data) return;
  // Any answer but No counts as yes, including the 0 that AfxMessageBox returns when the box
  // cannot be shown.
  const bool once = AfxMessageBox("Apply polarity once?", MB_YESNO) != IDNO;
  if (AfxMessageBox("Check All Trials?", MB_YESNO) == IDYES) {
    // Opening a trial changes the current one, so its index is kept and reopened after the loop.
    // With five trials and index 2 current, trials 0 to 4 are opened in turn, then 2 again. A
    // trial that fails to open is skipped.
    const int current = data->getCurrentTrialIndx();
    for (int i = 0; i < data->getTotalTrial(); ++i)
      if (data->openTrial(i)) data->applyMEGSnsrGainDirTrial(i, once);
    data->openTrial(current);
  } else {
    // No trial is opened on this path, and -1 is passed in place of an index.
    data->applyMEGSnsrGainDirTrial(-1, once);
  }
  UpdateAllViews(nullptr, 0, nullptr);
}

void CSoravexDoc08Classify::onCheckTrialRecord() {
  CWaitCursor wait;
  CMEGDataqv* data = getCurrentData();
  if (!data) return;
  const int current = data->getCurrentTrialIndx();
  // Mode 2 is used only on a clear No; everything else gives mode 1, the fast check.
  const int mode = AfxMessageBox("Would you like a fast check?", MB_YESNO) == IDNO ? 2 : 1;
  // Filled through references by the check and shown only when it succeeds.
  int recorded = 0, virtualTrials = 0;
  if (data->getTrialRecordVirtual(recorded, virtualTrials, mode)) {
    CString text;
    text.Format(u"Recorded trials:%d Virtual trials:%d", recorded, virtualTrials);
    AfxMessageBox(text);
  } else {
    AfxMessageBox("Check trial error");
  }
  // Reopened after success and failure alike, so the check leaves the user on the trial where it
  // began.
  data->openTrial(current);
  UpdateAllViews(nullptr, 0, nullptr);
}

void CSoravexDoc08Classify::onTrialTriggerInformation() {
  if (CMEGDataqv* data = getCurrentData()) data->getTrialTrigInfoStd();
}

void CSoravexDoc08Classify::onTriggerManager() {
  CMEGDataqv* data = getCurrentData();
  CMarkerManagerqv* triggers = data ? data->getTrigManager() : nullptr;
  if (!triggers) return;
  // The cast gives null when the main window is not an MDI frame; the manager is then shown with a
  // null window argument.
  auto* frame = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
  triggers->showTrigManager(frame ? frame->MDIGetActive() : nullptr);
}

// ---- ICA ------------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CSoravexDoc08Ica, CSoravexDoc08Classify)

BEGIN_MESSAGE_MAP(CSoravexDoc08Ica, CSoravexDoc08Classify)
  ON_COMMAND(33018, &CSoravexDoc08Ica::onIcaStd)
  ON_UPDATE_COMMAND_UI(33018, &CSoravexDoc08Ica::onUpdateHasList)
  ON_COMMAND(33057, &CSoravexDoc08Ica::onIcaPro)
  ON_UPDATE_COMMAND_UI(33057, &CSoravexDoc08Ica::onUpdateHasList)
  ON_COMMAND(33021, &CSoravexDoc08Ica::onShowIcaData)
  ON_UPDATE_COMMAND_UI(33021, &CSoravexDoc08Ica::onUpdateTrialHasIca)
  ON_COMMAND(33019, &CSoravexDoc08Ica::onManageIcaData)
  ON_UPDATE_COMMAND_UI(33019, &CSoravexDoc08Ica::onUpdateTrialHasIca)
  ON_COMMAND(33058, &CSoravexDoc08Ica::onIcaWithTrainedData)
  ON_COMMAND(33059, &CSoravexDoc08Ica::onIcProjectToSensorData)
END_MESSAGE_MAP()

CSoravexDoc08Ica::CSoravexDoc08Ica() = default;
// Defined in the source file because deleting the facades needs their complete types, which the
// headers included above supply.
CSoravexDoc08Ica::~CSoravexDoc08Ica() = default;

// Made on the first request and kept for later ones. Null is returned only after the message, and
// as nothing is stored then, the next command tries again.
CFaceIcaProcessqv* CSoravexDoc08Ica::getIcaProcessFace() {
  if (!m_pIcaProcess) m_pIcaProcess.reset(new (std::nothrow) CFaceIcaProcessqv());
  if (!m_pIcaProcess) AfxMessageBox("Initialize  ICA computing error!?");
  return m_pIcaProcess.get();
}

CFaceIcaBinqv* CSoravexDoc08Ica::getIcaBinFace() {
  if (!m_pIcaBin) m_pIcaBin.reset(new (std::nothrow) CFaceIcaBinqv());
  if (!m_pIcaBin) AfxMessageBox("Initialize  ICA computing error!?");
  return m_pIcaBin.get();
}

CFaceShowIca2Dqv* CSoravexDoc08Ica::getShowIcaFace() {
  if (!m_pShowIca) m_pShowIca.reset(new (std::nothrow) CFaceShowIca2Dqv());
  if (!m_pShowIca) AfxMessageBox("Initialize Show ICA error!?");
  return m_pShowIca.get();
}

// An empty list is enough to enable both ICA computations, since only the pointer is tested.
void CSoravexDoc08Ica::onUpdateHasList(CCmdUI* ui) { ui->Enable(m_pDataSets != nullptr); }

// Uses the same test with which onShowIcaData and onManageIcaData begin, so the items and their
// handlers agree.
void CSoravexDoc08Ica::onUpdateTrialHasIca(CCmdUI* ui) { ui->Enable(getCurrentIcaFace() != nullptr); }

void CSoravexDoc08Ica::onIcaStd() {
  if (!m_pDataSets) return;
  // The filter call runs only once the facade exists, and its result goes straight to the
  // computation.
  if (CFaceIcaProcessqv* face = getIcaProcessFace()) face->computIca(m_pDataSets, m_dataProc._01checkInitMEGFilter());
}

void CSoravexDoc08Ica::onIcaPro() {
  if (!m_pDataSets) return;
  if (CFaceIcaBinqv* face = getIcaBinFace()) face->computIcaBin(m_pDataSets, m_dataProc._01checkInitMEGFilter());
}

void CSoravexDoc08Ica::onShowIcaData() {
  if (!getCurrentIcaFace()) return;
  if (CFaceShowIca2Dqv* face = getShowIcaFace()) face->showDlgIcaWave(m_pDataSets);
}

void CSoravexDoc08Ica::onManageIcaData() {
  CFaceIcaqv* face = getCurrentIcaFace();
  if (!face) return;
  // The window's busy test, showing and projection come from this document's facades, so it
  // never reads data a run is still writing.
  CFaceIcaProcessqv* process = getIcaProcessFace();
  // Both facades are fetched before either is bound, so a failure to make one leaves the manager
  // with no partial binding.
  CFaceShowIca2Dqv* show = getShowIcaFace();
  if (!process || !show) return;
  // Must come before the two callback members are passed below, and both binds must come before
  // the manager window opens.
  setDataCallbacks();
  process->bindIcaManager(face, m_pDataSets, m_cbNewDocumentAndSave, m_cbAddDatasetsToDocument);
  show->bindIcaManager(face, m_pDataSets);
  face->showDlgIcaManager(nullptr);
}

void CSoravexDoc08Ica::onIcaWithTrainedData() {
  // The facade is requested before the list is tested, so its failure message can appear even
  // without datasets. This command has no update handler in this class's map, so the test here
  // matters.
  CFaceIcaProcessqv* face = getIcaProcessFace();
  if (face && m_pDataSets) face->icaWithTrainedData(m_pDataSets);
}

void CSoravexDoc08Ica::onIcProjectToSensorData() {
  CFaceIcaProcessqv* face = getIcaProcessFace();
  if (!face) return;
  CWaitCursor wait;
  // Three separate conditions: a list, at least one dataset in it, and a current one. If one is
  // missing, the command ends without a message and before the callbacks are set.
  if (!m_pDataSets || m_pDataSets->getTotalDataset() < 1 || !getCurrentData()) return;
  setDataCallbacks();
  face->icaSrc2Sns(m_pDataSets, m_cbNewDocumentAndSave, m_cbAddDatasetsToDocument);
}
