// The scan dialog of the EEG/ECoG amplitude CxC volumetric localisation.
#include "source/eeg_volumetric_localize_amplitude_cxc/DlgEVolumLocalizeWaveAmpCxc.h"

#include "afx/MessageBox.h"
#include "afxui/DataExchange.h"
#include "analysis/data_process/MEGDataProcFace.h"
#include "core/markers/MarkerData.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "source/cai_engines/eeg_cell_assemble_image_amplitude_cxc/EEGVolumScanAmpCxc.h"
#include "source/meg_volumetric_localize_spectrum_mag_cxc/DlgVolumLocalizeMagCxcResource.h"
#include "source/scan_pipelines/eeg_basic_process_amplitude_cxc/EEGAmpCxcSrcPrcs.h"
#include "source/solver_core/eeg/EDataTimeInverse.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "source/volumetric_localize_frame/VolumScanSetupMenu.h"

#include <new>

namespace {
const char* const kKinds[3] = {"Wave Amp", "Wave Cxc", "Wave Mix"};
}  // namespace

template class CDlgVolumLocalizeMagCxcTwin<CEEGAmpCxcSrcPrcsqv, CEEGVolumScanAmpCxcqv>;

CDlgEVolumLocalizeWaveAmpCxc::CDlgEVolumLocalizeWaveAmpCxc(CWnd* parent)
    : CDlgVolumLocalizeMagCxcTwin(IDD, kKinds, "Amp", parent) {
  m_strInfo = CString("EEG/ECoG Volumetric Localization -- Waveform AmpCxc Data");
  m_strDone = CString("Wave CxC Data: Volumetrical  estimation is done!");
  m_scanIds.locked.insert(m_scanIds.locked.end(), {1183, 1173});
  m_pPipeline.reset(new (std::nothrow) CEEGAmpCxcSrcPrcsqv());
  if (!m_pPipeline || m_pPipeline->getFwd(true) == nullptr || m_pPipeline->getInvTime(true) == nullptr ||
      m_pPipeline->getSamSettings(true) == nullptr || !m_pPipeline->resetSamSettings())
    return;  // no engine: "Check Kernel" fails, Start says so, Setup does nothing
  m_pEngine.reset(new (std::nothrow) CEEGVolumScanAmpCxcqv());
  attachEngine();
}

CDlgEVolumLocalizeWaveAmpCxc::~CDlgEVolumLocalizeWaveAmpCxc() { cancelJobs(); }

void CDlgEVolumLocalizeWaveAmpCxc::cancelJobs() {
  if (m_pEngine && isScanning()) m_pEngine->m_bStop = 1;
  cancelScan();
}

BEGIN_MESSAGE_MAP(CDlgEVolumLocalizeWaveAmpCxc, CDlgVolumLocalizeMagCxcFrame)
  ON_BN_CLICKED(1173, &CDlgEVolumLocalizeWaveAmpCxc::OnFilterSetup)
END_MESSAGE_MAP()

void CDlgEVolumLocalizeWaveAmpCxc::setScanObjects(CArrayMEDataSetqv* datasets, CWnd* parent,
                                                  CMEGDataProcFaceqv* processing) {
  if (m_pPipeline) m_pPipeline->dataProcFace = processing;
  m_pDataSets = datasets;
  updateCurrentData();
  // Kept for the pipeline's settings dialogs; a scan's end tells no view.
  if (m_pPipeline) m_pPipeline->parentWnd = parent;
}

void CDlgEVolumLocalizeWaveAmpCxc::exchangeMember(CDataExchange* pDX) {
  CDlgVolumLocalizeMagCxcFrame::exchangeMember(pDX);
  DDX_Check(pDX, 1183, m_bGlobalNorm);
}

void CDlgEVolumLocalizeWaveAmpCxc::attachEngine() {
  if (m_pEngine) m_pEngine->setSettings(m_pPipeline.get());
}

CVolumSourcImagqv* CDlgEVolumLocalizeWaveAmpCxc::settingsImage(bool create) {
  return m_pPipeline ? m_pPipeline->getSamSettings(create) : nullptr;
}

void CDlgEVolumLocalizeWaveAmpCxc::storeImage(CVolumSourcImagqv* image) {
  if (image == nullptr) return;
  // The electrode fiducials, not the MEG ones: without them the image keeps those it had.
  const CFiducialqv kept = image->fidMegSns;
  storeScanImage(image);
  image->fidMegSns = kept;
  if (m_pData != nullptr)
    if (CFiducialqv* fid = m_pData->getFidWorkEeg()) image->setMegSnsFiducialqv(fid);
  // The working fiducials follow the electrode ones; the origin stays the region's corner.
  image->setMegSnsCoordinate();
}

void CDlgEVolumLocalizeWaveAmpCxc::writePipeline() {
  CEEGAmpCxcSrcPrcsqv& p = *m_pPipeline;
  p.dataSets = m_pDataSets;
  writeSharedPipeline(p);
  p.alignTrigger = m_bFixTriggerShift;
  p.activeWindows = m_bComputeControl + 1;
  p.windows[0].slices = p.windows[1].slices = m_slices.sourceSlice;
  p.cxcMode = m_nMatchMethod;
  p.cxcWindow = m_nWindowLength;
  p.cxcStep = m_nWindowStep;
  p.infText = scanInfoText();
  p.infDialog = this;
}

void CDlgEVolumLocalizeWaveAmpCxc::readPipeline() {
  const CEEGAmpCxcSrcPrcsqv& p = *m_pPipeline;
  readSharedPipeline(p);
  m_bFixTriggerShift = p.alignTrigger;
  m_nMatchMethod = p.cxcMode;
  m_slices.sourceSlice = p.windows[0].slices;
  m_nWindowLength = p.cxcWindow;
  m_nWindowStep = p.cxcStep;
}

void CDlgEVolumLocalizeWaveAmpCxc::setPipelineMatch(int method) { m_pPipeline->cxcMode = method; }

int CDlgEVolumLocalizeWaveAmpCxc::checkScanSettings() {
  if (!m_pPipeline || !m_pEngine) return 0;
  attachEngine();
  if (!checkSharedSettings()) return 0;
  storeSettings();
  if (!m_pPipeline->checkSelectBE4ScanStor(1)) return 0;
  return isBusy() ? 0 : 1;
}

BOOL CDlgEVolumLocalizeWaveAmpCxc::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  // The engine polls its own flag: Stop reaches it as well as the worker's.
  if (id == m_scanIds.stop && code == BN_CLICKED && lParam != 0 && m_pEngine && isScanning()) m_pEngine->m_bStop = 1;
  if (lParam == 0 && !isScanning()) {
    if (id == vlscan::kCmdSourceMatch || id == magcxc::kCmdSourceMatchCxc) {
      CEDataTimeInverseqv* inverse = m_pPipeline ? m_pPipeline->getInvTime(false) : nullptr;
      if (!m_pPipeline) {
        AfxMessageBox(CString("Please setup the basic source scan class first!"), MB_OK);
      } else if (inverse == nullptr) {
        AfxMessageBox(CString("Please initialize the inverse data first!"), MB_OK);
      } else {
        m_pPipeline->ampMatch.setupPatternMatch(inverse->m_nTotalSns, inverse->m_nKeySns, this);
      }
      return TRUE;
    }
    if (id == vlscan::kCmdSourceModeling) {
      storeSettings();
      if (m_pPipeline) m_pPipeline->cbfshowDlgSrcModeling();
      return TRUE;
    }
    if (id == vlscan::kCmdCovarianceOperation || id == vlscan::kCmdFileExit) return TRUE;
    if (vlscan::runSetupCommand(id, m_pPipeline.get(), this, [this] { return storeSettings(); })) return TRUE;
  }
  return CDlgVolumLocalizeMagCxcFrame::OnCommand(wParam, lParam);
}

std::function<int()> CDlgEVolumLocalizeWaveAmpCxc::makeScanJob() {
  if (!m_pEngine || !m_pPipeline) return {};
  attachEngine();
  m_pPipeline->autoConfirm = 1;  // no questions on the worker
  m_pEngine->m_bStop = 0;
  CEEGVolumScanAmpCxcqv* engine = m_pEngine.get();
  return [engine] { return engine->gridSrcScan(); };
}

bool CDlgEVolumLocalizeWaveAmpCxc::acceptsProgress() const {
  return m_pEngine != nullptr && m_pEngine->m_pPipeline != nullptr;
}

void CDlgEVolumLocalizeWaveAmpCxc::onScanEnded(int result) {
  if (m_pPipeline) m_pPipeline->autoConfirm = 0;
  CDlgVolumLocalizeMagCxcFrame::onScanEnded(result);
  if (result == 0 && m_pEngine && !m_pEngine->m_strReport.IsEmpty()) m_strLastInfo = m_pEngine->m_strReport;
}

void CDlgEVolumLocalizeWaveAmpCxc::OnFilterSetup() {
  if (m_pPipeline && m_pPipeline->dataProcFace != nullptr)
    m_pPipeline->dataProcFace->doFilterStd(m_pData, m_pDataSets, m_pOwnParent);
}
