// The operations of CDlgVolumLocalizeAmpCxcTwin and of the facades' shared part; included by
// the .cpp of each front end, where the pipeline and engine types are complete.
#pragma once

#include "source/meg_volumetric_localize_spectrum_mag_cxc/DlgVolumLocalizeAmpCxcTwin.h"

#include "afx/MessageBox.h"
#include "afxui/DataExchange.h"
#include "analysis/data_process/MEGDataProcFace.h"
#include "source/meg_volumetric_localize_spectrum_mag_cxc/DlgVolumLocalizeMagCxcResource.h"
#include "source/volumetric_localize_frame/VolumScanSetupMenu.h"

#include <memory>
#include <new>

namespace ampcxcfront {
// Runs the wave amplitude scan dialog on a pipeline and an engine that it owns, where the engine
// works through a raw pointer to the pipeline. Settings go from the controls into the members and
// on into the pipeline before a check, a setup or a scan, and come back from the pipeline when the
// dialog reloads. A start passes checkScanSettings, then makeScanJob hands the grid scan to a
// worker, and onScanEnded reloads the dialog and takes over the engine's report. The engine has
// its own stop flag, so stopping needs that flag as well as the worker's. The two free functions
// at the end create the dialog on first show and tear it down in a fixed order.
inline const char* const kKinds[3] = {"Wave Amp", "Wave Cxc", "Wave Mix"};
constexpr UINT kFilterSetup = 1173;
constexpr UINT kGlobalNorm = 1183;
}  // namespace ampcxcfront

// Both objects come from nothrow new, so a failed allocation leaves a null pointer that later
// methods test for. After the early return the pipeline may exist without an engine: hasPipeline()
// is then true while hasEngine() is false.
template <class Pipeline, class Engine>
CDlgVolumLocalizeAmpCxcTwin<Pipeline, Engine>::CDlgVolumLocalizeAmpCxcTwin(UINT templateId, const char* info,
                                                                            CWnd* parent)
    : CDlgVolumLocalizeMagCxcTwin<Pipeline, Engine>(templateId, ampcxcfront::kKinds, "Amp", parent) {
  this->m_strInfo = CString(info);
  this->m_strDone = CString("Wave CxC Data: Volumetrical  estimation is done!");
  // The frame's constructor has already filled this list, so the two extra controls are appended
  // rather than assigned.
  this->m_scanIds.locked.insert(this->m_scanIds.locked.end(), {ampcxcfront::kGlobalNorm, ampcxcfront::kFilterSetup});
  this->m_pPipeline.reset(new (std::nothrow) Pipeline());
  Pipeline* p = this->m_pPipeline.get();
  if (!p || p->getFwd(true) == nullptr || p->getInvTime(true) == nullptr || p->getSamSettings(true) == nullptr ||
      !p->resetSamSettings())
    return;  // no engine: "Check Kernel" fails, Start says so, Setup does nothing
  this->m_pEngine.reset(new (std::nothrow) Engine());
  attachEngine();
}

// The stop has to happen here: the scan job uses the engine through a raw pointer, and by the time
// the frame's destructor calls cancelScan() the owned engine and pipeline are already destroyed.
template <class Pipeline, class Engine>
CDlgVolumLocalizeAmpCxcTwin<Pipeline, Engine>::~CDlgVolumLocalizeAmpCxcTwin() {
  cancelJobs();
}

template <class Pipeline, class Engine>
void CDlgVolumLocalizeAmpCxcTwin<Pipeline, Engine>::cancelJobs() {
  // Set before the wait in cancelScan(), because the engine polls this flag and would otherwise
  // keep scanning while the dialog waits.
  if (this->m_pEngine && this->isScanning()) this->m_pEngine->m_bStop = 1;
  this->cancelScan();
}

// The dataset list, parent and facade are kept as raw pointers, so the caller must keep them alive
// as long as the dialog can use them.
template <class Pipeline, class Engine>
void CDlgVolumLocalizeAmpCxcTwin<Pipeline, Engine>::setScanObjects(CArrayMEDataSetqv* datasets, CWnd* parent,
                                                                   CMEGDataProcFaceqv* processing) {
  if (this->m_pPipeline) this->m_pPipeline->dataProcFace = processing;
  this->m_pDataSets = datasets;
  this->updateCurrentData();
  // Kept for the pipeline's settings dialogs; a scan's end tells no view.
  if (this->m_pPipeline) this->m_pPipeline->parentWnd = parent;
}

template <class Pipeline, class Engine>
void CDlgVolumLocalizeAmpCxcTwin<Pipeline, Engine>::exchangeMember(CDataExchange* pDX) {
  CDlgVolumLocalizeMagCxcFrame::exchangeMember(pDX);
  DDX_Check(pDX, ampcxcfront::kGlobalNorm, m_bGlobalNorm);
}

template <class Pipeline, class Engine>
void CDlgVolumLocalizeAmpCxcTwin<Pipeline, Engine>::attachEngine() {
  if (this->m_pEngine) this->m_pEngine->setSettings(this->m_pPipeline.get());
}

template <class Pipeline, class Engine>
CVolumSourcImagqv* CDlgVolumLocalizeAmpCxcTwin<Pipeline, Engine>::settingsImage(bool create) {
  return this->m_pPipeline ? this->m_pPipeline->getSamSettings(create) : nullptr;
}

// Dereferences the pipeline without a test; storeSettings() calls it only after hasPipeline().
template <class Pipeline, class Engine>
void CDlgVolumLocalizeAmpCxcTwin<Pipeline, Engine>::writePipeline() {
  Pipeline& p = *this->m_pPipeline;
  p.dataSets = this->m_pDataSets;
  this->writeSharedPipeline(p);
  p.alignTrigger = this->m_bFixTriggerShift;
  p.channelNorm = m_bGlobalNorm;
  // The count includes the active window: 0 + 1 = 1 without a control window, 1 + 1 = 2 with one.
  p.activeWindows = this->m_bComputeControl + 1;
  // Both windows share one slice count, which is why readPipeline() can take it from window 0
  // alone.
  p.windows[0].slices = p.windows[1].slices = this->m_slices.sourceSlice;
  p.cxcMode = this->m_nMatchMethod;
  p.cxcWindow = this->m_nWindowLength;
  p.cxcStep = this->m_nWindowStep;
  p.infText = this->scanInfoText();
  p.infDialog = this;
}

// Reads back fewer values than writePipeline() writes: the time windows and "Good Channel", for
// example, are not restored from here. loadSettings() skips this call while a job is using the
// pipeline.
template <class Pipeline, class Engine>
void CDlgVolumLocalizeAmpCxcTwin<Pipeline, Engine>::readPipeline() {
  const Pipeline& p = *this->m_pPipeline;
  this->readSharedPipeline(p);
  this->m_bFixTriggerShift = p.alignTrigger;
  m_bGlobalNorm = p.channelNorm;
  this->m_nMatchMethod = p.cxcMode;
  this->m_slices.sourceSlice = p.windows[0].slices;
  this->m_nWindowLength = p.cxcWindow;
  this->m_nWindowStep = p.cxcStep;
}

template <class Pipeline, class Engine>
void CDlgVolumLocalizeAmpCxcTwin<Pipeline, Engine>::setPipelineMatch(int method) {
  this->m_pPipeline->cxcMode = method;
}

template <class Pipeline, class Engine>
int CDlgVolumLocalizeAmpCxcTwin<Pipeline, Engine>::checkScanSettings() {
  if (!this->m_pPipeline || !this->m_pEngine) return 0;
  attachEngine();
  // The shared checks may change members, such as the slice count, and show them in the controls.
  // storeSettings() reads the controls again and fills the pipeline, so it must follow them and
  // precede the pipeline's own window check.
  if (!this->checkSharedSettings()) return 0;
  this->storeSettings();
  if (!this->m_pPipeline->checkSelectBE4ScanStor(1)) return 0;
  return this->isBusy() ? 0 : 1;
}

template <class Pipeline, class Engine>
BOOL CDlgVolumLocalizeAmpCxcTwin<Pipeline, Engine>::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  // The engine polls its own flag: Stop reaches it as well as the worker's.
  if (id == this->m_scanIds.stop && code == BN_CLICKED && lParam != 0 && this->m_pEngine && this->isScanning())
    this->m_pEngine->m_bStop = 1;
  // A control's click carries its window handle in lParam, while a menu command carries 0; the
  // menu branch below relies on the same distinction.
  if (id == ampcxcfront::kFilterSetup && code == BN_CLICKED && lParam != 0) {
    onFilterSetup();
    return TRUE;
  }
  Pipeline* p = this->m_pPipeline.get();
  // Menu commands are handled here only when no scan runs, since they can change the pipeline the
  // engine is reading.
  if (lParam == 0 && !this->isScanning()) {
    if (id == vlscan::kCmdSourceMatch || id == magcxc::kCmdSourceMatchCxc) {
      auto* inverse = p ? (id == magcxc::kCmdSourceMatchCxc ? p->getInvCxc() : p->getInvAmp()) : nullptr;
      if (!p) {
        AfxMessageBox(CString("Please setup the basic source scan class first!"), MB_OK);
      } else if (inverse == nullptr) {
        AfxMessageBox(CString("Please initialize the inverse data first!"), MB_OK);
      } else {
        p->ampMatch.setupPatternMatch(inverse->m_nTotalSns, inverse->m_nKeySns, this);
      }
      return TRUE;
    }
    if (id == vlscan::kCmdSourceModeling) {
      // Stored first so that the modeling dialog opens on what the controls show now.
      this->storeSettings();
      if (p) p->cbfshowDlgSrcModeling();
      return TRUE;
    }
    if (id == vlscan::kCmdCovarianceOperation || id == vlscan::kCmdFileExit) return TRUE;
    if (vlscan::runSetupCommand(id, p, this, [this] { return this->storeSettings(); })) return TRUE;
  }
  // A Stop click also arrives here, because setting the engine's flag above does not return; the
  // frame's handling still has to run.
  return CDlgVolumLocalizeMagCxcFrame::OnCommand(wParam, lParam);
}

template <class Pipeline, class Engine>
std::function<int()> CDlgVolumLocalizeAmpCxcTwin<Pipeline, Engine>::makeScanJob() {
  if (!this->m_pEngine || !this->m_pPipeline) return {};
  attachEngine();
  this->m_pPipeline->autoConfirm = 1;  // no questions on the worker
  // A stop left over from the last scan would end the new one at once. Clearing it before the job
  // is handed out keeps a later Stop from being lost.
  this->m_pEngine->m_bStop = 0;
  // The job captures the bare pointer, so the engine must outlive the worker; cancelJobs() in the
  // destructor ensures that.
  Engine* engine = this->m_pEngine.get();
  return [engine] { return engine->gridSrcScan(); };
}

template <class Pipeline, class Engine>
bool CDlgVolumLocalizeAmpCxcTwin<Pipeline, Engine>::acceptsProgress() const {
  return this->m_pEngine != nullptr && this->m_pEngine->m_pPipeline != nullptr;
}

template <class Pipeline, class Engine>
void CDlgVolumLocalizeAmpCxcTwin<Pipeline, Engine>::onScanEnded(int result) {
  // Lets the pipeline ask questions again; onScanNotStarted() does the same for a job that never
  // ran.
  if (this->m_pPipeline) this->m_pPipeline->autoConfirm = 0;
  CDlgVolumLocalizeMagCxcFrame::onScanEnded(result);
  // Only a result of 0 with a non-empty report replaces the last info text.
  if (result == 0 && this->m_pEngine && !this->m_pEngine->m_strReport.IsEmpty())
    this->m_strLastInfo = this->m_pEngine->m_strReport;
}

template <class Pipeline, class Engine>
void CDlgVolumLocalizeAmpCxcTwin<Pipeline, Engine>::onFilterSetup() {
  if (this->m_pPipeline && this->m_pPipeline->dataProcFace != nullptr)
    this->m_pPipeline->dataProcFace->doFilterStd(this->m_pData, this->m_pDataSets, nullptr);
}

namespace ampcxcfront {

template <class Dialog, class Holder>
INT64 showScanDialog(Holder& dialog, CArrayMEDataSetqv* datasets, CWnd* parent, CMEGDataProcFaceqv* processing) {
  if (!dialog) {
    // The holder takes the dialog only after Create succeeds, so a failed attempt leaves it empty
    // and the next call tries again.
    std::unique_ptr<Dialog> made(new (std::nothrow) Dialog());
    if (!made || !made->Create(Dialog::IDD, nullptr)) return 0;
    dialog = std::move(made);
  }
  dialog->setScanObjects(datasets, parent, processing);
  dialog->ShowWindow(SW_SHOW);
  CWnd* start = dialog->GetDlgItem(1141);
  // The question appears only if Start is missing or disabled, or a scan runs. Answering No skips
  // the reload, but the dialog still comes to the front and the call returns 1.
  if ((start != nullptr && start->IsWindowEnabled() && !dialog->isScanning()) ||
      AfxMessageBox(CString("Source scanning in progress..., update settings?!"), MB_YESNO) == IDYES) {
    dialog->updateCurrentData();
    dialog->loadSettings();
  }
  dialog->SetForegroundWindow();
  return 1;
}

// The worker is ended before the window and the object go. An empty holder returns at once, so a
// second call does nothing, and a later showScanDialog() builds a new dialog.
template <class Holder>
void closeScanDialog(Holder& dialog) {
  if (!dialog) return;
  dialog->cancelJobs();
  dialog->DestroyWindow();
  dialog.reset();
}

}  // namespace ampcxcfront
