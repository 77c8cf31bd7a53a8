// The resampling dialog: template, previews, sample-rate and pre-trigger corrections, the copy
// into a new dataset and the in-place worker.
#include "dataset/dialogs/DlgReSamplingMEGData.h"

#include "afx/MessageBox.h"
#include "afxui/WndClass.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "ui/SettingsDialogParts.h"

#include <algorithm>
#include <chrono>
#include <new>
#include <thread>

namespace {

using afxui::Control;
using D = CDlgReSamplingMEGData;

const afxui::DialogTemplateRegistration registerResampling({
    .id = D::IDD,
    .caption = "Re-sampling All Data",
    .cx = 270,
    .cy = 191,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = DS_SHELLFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {D::IDC_PRE_TRIG, Control::Edit, "", 13, 5, 46, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Pre-Trigger Points", 65, 8, 35, 8},
        {D::IDC_SET_NEW_PT, Control::PushButton, "Set New PT", 154, 4, 50, 14},
        {D::IDC_LOAD_OLD_PT, Control::PushButton, "Load Old PT", 213, 4, 50, 14},
        {D::IDC_SAMPLE_RATE, Control::Edit, "", 13, 21, 46, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Sampling Rate", 64, 24, 57, 8},
        {D::IDC_SET_NEW_SR, Control::PushButton, " Set New SR", 155, 21, 50, 14},
        {D::IDC_LOAD_OLD_SR, Control::PushButton, "Load Old SR", 213, 22, 50, 14},
        {D::IDC_ANALYSIS_FREQ, Control::DropDown, "", 13, 37, 74, 199, WS_VSCROLL},
        {IDC_STATIC, Control::Text, "Analysis Frequency", 95, 38, 69, 8},
        {D::IDC_ALL_TRIALS, Control::CheckBox, "All Trials", 13, 52, 166, 10},
        {D::IDC_AVERAGING, Control::CheckBox, "Averaging Sample (low-pass filter)", 13, 67, 196, 10},
        {D::IDC_RATIO, Control::Edit, "", 13, 84, 40, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Re-sampling Ratio", 66, 86, 197, 8},
        {D::IDC_NEW_RATE, Control::Edit, "", 13, 100, 40, 14, ES_AUTOHSCROLL},
        {D::IDC_NEW_RATE_LABEL, Control::Text, "New Sampling Rate (must < Recording SR)", 65, 102, 198, 8},
        {D::IDC_RATE_PREVIEW, Control::Edit, "", 13, 118, 250, 14, ES_AUTOHSCROLL | ES_READONLY},
        {D::IDC_SIZE_PREVIEW, Control::Edit, "", 13, 137, 250, 14, ES_AUTOHSCROLL | ES_READONLY},
        {D::IDC_MAKE_NEW, Control::CheckBox, "Make a New Dataset", 13, 155, 166, 10},
        {D::IDC_UPDATE, Control::PushButton, "Update", 81, 170, 50, 14},
        {IDOK, Control::DefPushButton, "Apply", 138, 170, 50, 14},
        {IDCANCEL, Control::PushButton, "Exit", 213, 170, 50, 14},
    }});

const char* const kAnalysisBands[] = {
    "Delta:1-4 Hz",       "Theta:4-8 Hz",        "Alpha:8-12 Hz",          "Beta: 13-30Hz",
    "Low-gamma: 30-60Hz", "High-gamma: 60-90Hz", "Ripple: 80-250Hz",       "Fast Ripple: 250-600Hz",
    "HFOs: 600-1000Hz",   "VHFOs:1000-3000Hz",
};
constexpr int kSelectedBand = 2;  // "Alpha:8-12 Hz"

// The largest single-precision value: sample rates from here on are refused.
constexpr double kLargestRate = 3.4028234663852886e38;

// Sample positions of the marks copied from the source, in the samples of a dataset re-sampled
// by ratio (their times in ms stay as they are).
void scaleMarkSamples(CMarkerManagerqv& manager, INT64 ratio) {
  if (ratio <= 1) return;
  for (int i = 0; i < manager.getTotalMarkqv(); ++i) {
    CMarkerDataqv* cls = manager.markerAt(i);
    if (!cls) continue;
    for (INT64 k = 0; k < cls->getTotalTrgMrkPts(); ++k) {
      if (MarkTrigClass* mark = cls->pointAt(k)) {
        mark->ptBegin /= ratio;
        mark->ptEnd /= ratio;
      }
    }
  }
}

// What the new dataset takes over from its source before its trials are built: the record
// information, the trigger marks (at the new sample positions), the head localisation and both
// fiducial sets.
void takeSourceInfo(CMEGDataqv* target, CMEGDataqv* source, INT64 ratio) {
  target->copyMegInfo(source);
  scaleMarkSamples(*target->getTrigManager(), ratio);
  scaleMarkSamples(*target->getTrigRecordManager(), ratio);
}

}  // namespace

// What the in-place worker needs, taken on the user-interface thread when Apply starts it.
struct CDlgReSamplingMEGData::WorkerJob {
  CDlgReSamplingMEGData* dialog = nullptr;
  HWND target = nullptr;
  CMEGDataqv* dataset = nullptr;
  bool averaging = false;
  INT64 ratio = 1;
  bool allTrials = true;
};

IMPLEMENT_DYNAMIC(CDlgReSamplingMEGData, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgReSamplingMEGData, CDialogEx)
  ON_EN_CHANGE(CDlgReSamplingMEGData::IDC_RATIO, &CDlgReSamplingMEGData::OnChangeRatio)
  ON_EN_CHANGE(CDlgReSamplingMEGData::IDC_NEW_RATE, &CDlgReSamplingMEGData::OnChangeNewRate)
  ON_EN_CHANGE(CDlgReSamplingMEGData::IDC_PRE_TRIG, &CDlgReSamplingMEGData::OnReadControls)
  ON_BN_CLICKED(CDlgReSamplingMEGData::IDC_MAKE_NEW, &CDlgReSamplingMEGData::OnReadControls)
  ON_BN_CLICKED(CDlgReSamplingMEGData::IDC_UPDATE, &CDlgReSamplingMEGData::OnUpdate)
  ON_BN_CLICKED(CDlgReSamplingMEGData::IDC_LOAD_OLD_SR, &CDlgReSamplingMEGData::OnLoadOldSR)
  ON_BN_CLICKED(CDlgReSamplingMEGData::IDC_LOAD_OLD_PT, &CDlgReSamplingMEGData::OnLoadOldPT)
  ON_BN_CLICKED(CDlgReSamplingMEGData::IDC_SET_NEW_PT, &CDlgReSamplingMEGData::OnSetNewPT)
  ON_BN_CLICKED(CDlgReSamplingMEGData::IDC_SET_NEW_SR, &CDlgReSamplingMEGData::OnSetNewSR)
  ON_MESSAGE(CDlgReSamplingMEGData::WM_RESAMPLE_PROGRESS, &CDlgReSamplingMEGData::OnResampleProgress)
END_MESSAGE_MAP()

CDlgReSamplingMEGData::CDlgReSamplingMEGData(CWnd* parent) : CDialogEx(IDD, parent) {}

CDlgReSamplingMEGData::~CDlgReSamplingMEGData() {
  // The worker may be waiting for a message box that the user-interface thread shows, so keep
  // the events running while waiting for it.
  while (m_nWorkerRunning.load() != 0) {
    afxui::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  clearHandOver();
}

void CDlgReSamplingMEGData::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDOK, m_btnApply);
  DDX_Control(pDX, IDCANCEL, m_btnExit);
  DDX_Control(pDX, IDC_ANALYSIS_FREQ, m_comboAnalysisFreq);
  DDX_Check(pDX, IDC_ALL_TRIALS, m_nAllTrials);
  DDX_Check(pDX, IDC_AVERAGING, m_nAveraging);
  DDX_Text(pDX, IDC_RATIO, m_nRatio);
  DDX_Text(pDX, IDC_RATE_PREVIEW, m_strRatePreview);
  DDX_Text(pDX, IDC_SIZE_PREVIEW, m_strSizePreview);
  DDX_Text(pDX, IDC_NEW_RATE, m_dNewSampleRate);
  DDX_Text(pDX, IDC_NEW_RATE_LABEL, m_strNewRateLabel);
  DDX_Text(pDX, IDC_SAMPLE_RATE, m_dSampleRate);
  DDX_Text(pDX, IDC_PRE_TRIG, m_nPreTrigPts);
  DDX_Check(pDX, IDC_MAKE_NEW, m_nMakeNewDataset);
}

BOOL CDlgReSamplingMEGData::OnInitDialog() {
  CDialogEx::OnInitDialog();
  m_comboAnalysisFreq.ResetContent();
  for (const char* band : kAnalysisBands) m_comboAnalysisFreq.AddString(band);
  m_comboAnalysisFreq.SetCurSel(kSelectedBand);
  widenAnalysisFreqList();
  m_bInitialised = true;
  return TRUE;
}

void CDlgReSamplingMEGData::widenAnalysisFreqList() {
  // Wide enough for the longest band text with the list's frame and scroll bar.
  settingsparts::widenDroppedList(m_comboAnalysisFreq);
}

BOOL CDlgReSamplingMEGData::exchange(BOOL saveAndValidate) { return UpdateData(saveAndValidate); }

void CDlgReSamplingMEGData::fillPreviews(INT64 samples, double rate, double newRate) {
  // A stored ratio of 0 (an old or damaged record) previews as no change instead of dividing by 0.
  // The length shown is the one the re-sampling makes: S / ratio + 1 would promise a sample more
  // than there are blocks of the ratio (numpy's x[::ratio] and scipy's decimate give as many).
  m_strSizePreview.Format("Size:%I64d->%I64d", samples,
                          CMEGData2Process::resampledLength(samples, std::max<INT64>(m_nRatio, 1)));
  m_strRatePreview.Format("SR:%08f->%08f", rate, newRate);
}

void CDlgReSamplingMEGData::updateResampleInfo() {
  if (m_pMEGData) {
    const CMEGRecordInfoqvProqv& info = *m_pMEGData->getMEGRecordInfoqv();
    m_nAveraging = info.resampleByAveraging;
    m_nRatio = info.resampleRatio;
    m_dSampleRate = m_dNewSampleRate = info.sampleRate;
    m_strNewRateLabel.Format("New SR(<%0.1f", info.orgSampleRate);
    fillPreviews(info.orgSamplesPerTrial, info.orgSampleRate,
                 info.orgSampleRate / static_cast<double>(std::max<INT64>(m_nRatio, 1)));
    m_nPreTrigPts = info.orgPreTrigPts;
  }
  exchange(FALSE);
}

void CDlgReSamplingMEGData::OnUpdate() { updateResampleInfo(); }

void CDlgReSamplingMEGData::OnChangeRatio() {
  if (!m_bInitialised) return;
  const INT64 before = m_nRatio;
  if (!exchange(TRUE)) return;
  if (m_nRatio == before || m_nRatio <= 0 || !m_pMEGData) return;
  const CMEGRecordInfoqvProqv& info = *m_pMEGData->getMEGRecordInfoqv();
  m_dNewSampleRate = info.orgSampleRate / static_cast<double>(m_nRatio);
  fillPreviews(info.orgSamplesPerTrial, info.orgSampleRate, m_dNewSampleRate);
  exchange(FALSE);
}

void CDlgReSamplingMEGData::OnChangeNewRate() {
  if (!m_bInitialised) return;
  const double before = m_dNewSampleRate;
  if (!exchange(TRUE)) return;
  if (m_dNewSampleRate == before || m_dNewSampleRate <= 0 || !m_pMEGData) return;
  const CMEGRecordInfoqvProqv& info = *m_pMEGData->getMEGRecordInfoqv();
  const double ratio = info.orgSampleRate / m_dNewSampleRate;
  // A rate above the recording's gives no whole ratio: the ratio box stays as it was.
  if (!(ratio >= 1.0) || ratio > 9.2e18) return;
  m_nRatio = static_cast<INT64>(ratio);
  fillPreviews(info.orgSamplesPerTrial, info.orgSampleRate, m_dNewSampleRate);
  exchange(FALSE);
}

void CDlgReSamplingMEGData::OnReadControls() {
  if (!m_bInitialised) return;
  exchange(TRUE);
}

void CDlgReSamplingMEGData::OnLoadOldSR() {
  if (!exchange(TRUE) || !m_pMEGData) return;
  CMEGRecordInfoqvProqv& info = *m_pMEGData->getMEGRecordInfoqv();
  m_dSampleRate = info.orgSampleRate;
  info.sampleRate = info.orgSampleRate;
  exchange(FALSE);
}

void CDlgReSamplingMEGData::OnLoadOldPT() {
  if (!exchange(TRUE) || !m_pMEGData) return;
  CMEGRecordInfoqvProqv& info = *m_pMEGData->getMEGRecordInfoqv();
  INT64 points = std::min(info.orgPreTrigPts, info.samplesPerTrial - 1);
  points = std::max<INT64>(points, 0);
  m_nPreTrigPts = points;
  info.preTrigPts = points;
  exchange(FALSE);
}

void CDlgReSamplingMEGData::OnSetNewPT() {
  if (!exchange(TRUE) || !m_pMEGData) return;
  CMEGRecordInfoqvProqv& info = *m_pMEGData->getMEGRecordInfoqv();
  const INT64 points = m_nPreTrigPts;
  const INT64 samples = info.samplesPerTrial;
  CString text;
  if (points >= samples) {
    text.Format("Pre-Trigger points (%I64d) should be smaller than sample (%I64d)", points, samples);
    AfxMessageBox(text);
    return;
  }
  if (points < 0) {
    text.Format("Pre-Trigger points (%I64d) should be larger than 0", points);
    AfxMessageBox(text);
    return;
  }
  info.preTrigPts = points;
  if (AfxMessageBox("Set Pre-trigger sample permanently? ", MB_YESNO) == IDYES) info.orgPreTrigPts = points;
}

void CDlgReSamplingMEGData::OnSetNewSR() {
  if (!exchange(TRUE) || !m_pMEGData) return;
  const double rate = m_dSampleRate;
  CString text;
  if (rate >= kLargestRate) {
    text.Format("Sampling rate (%f) should be smaller than sample (%f)", rate, kLargestRate);
    AfxMessageBox(text);
    return;
  }
  if (!(rate > 0)) {
    text.Format("Sampling rate (%f) should be larger than 0", rate);
    AfxMessageBox(text);
    return;
  }
  CMEGRecordInfoqvProqv& info = *m_pMEGData->getMEGRecordInfoqv();
  info.sampleRate = rate;
  if (AfxMessageBox("Set sampling rate permanently? ", MB_YESNO) == IDYES) info.orgSampleRate = rate;
}

void CDlgReSamplingMEGData::OnCancel() {
  // The controls are read (a field that does not parse says so) and the dialog hides either way.
  exchange(TRUE);
  ShowWindow(SW_HIDE);
}

void CDlgReSamplingMEGData::enableButtons(BOOL enable) {
  m_btnApply.EnableWindow(enable);
  m_btnExit.EnableWindow(enable);
}

void CDlgReSamplingMEGData::OnOK() {
  // Apply does nothing while this dialog's worker still changes the dataset.
  if (isResampling() || !exchange(TRUE)) return;
  if (m_pMEGData) {
    CMEGRecordInfoqvProqv& info = *m_pMEGData->getMEGRecordInfoqv();
    info.resampleByAveraging = m_nAveraging;
    info.resampleRatio = m_nRatio;
  }
  if (m_nMakeNewDataset) {
    {
      CWaitCursor wait;
      enableButtons(FALSE);
      SetWindowText("Re-sampling to a New MEG dataset...");
      makeNewDataset();
      SetWindowText("Re-sampling to a New MEG dataset has been done!");
      enableButtons(TRUE);
    }
    ShowWindow(SW_HIDE);
    return;
  }
  SetWindowText("Preparing for Re-sampling MEG data...");
  startInPlaceWorker();
}

// ---- In place, on a worker thread ----

void CDlgReSamplingMEGData::startInPlaceWorker() {
  if (!m_pMEGData) return;
  auto* job = new (std::nothrow) WorkerJob;
  if (!job) return;
  job->dialog = this;
  job->target = GetSafeHwnd();
  job->dataset = m_pMEGData;
  job->averaging = m_nAveraging != 0;
  job->ratio = m_nRatio;
  job->allTrials = m_nAllTrials != 0;
  // Disabled here, before the worker runs, so that a second Apply cannot start a second worker.
  enableButtons(FALSE);
  m_nWorkerRunning = 1;
  if (!AfxBeginThread(resampleWorker, job)) {
    m_nWorkerRunning = 0;
    delete job;
    enableButtons(TRUE);
  }
}

UINT CDlgReSamplingMEGData::resampleWorker(LPVOID param) {
  WorkerJob* job = static_cast<WorkerJob*>(param);
  CMEGDataqv* data = job->dataset;
  data->setProcessing(1);
  ::PostMessage(job->target, WM_RESAMPLE_PROGRESS, 0, 0);
  const int resampled = data->reSampleData(job->averaging, job->ratio, job->allTrials);
  // The refresh flag is written before the mark goes, so that the views see both together.
  data->setFastDrawRebuild(1);
  data->setProcessing(0);
  data->viewerInvalidate(true, nullptr, true);
  ::PostMessage(job->target, WM_RESAMPLE_PROGRESS, 1, resampled ? 1 : 0);
  CDlgReSamplingMEGData* dialog = job->dialog;
  delete job;
  dialog->m_nWorkerRunning = 0;  // the last touch: the dialog may be deleted from here on
  return 0;
}

LRESULT CDlgReSamplingMEGData::OnResampleProgress(WPARAM phase, LPARAM resampled) {
  if (phase == 0) {
    if (!m_workerCursor) m_workerCursor = std::make_unique<CWaitCursor>();
    enableButtons(FALSE);
    SetWindowText("Re-sampling MEG data...");
  } else {
    // A refused or failed run has said why in its own message; the caption does not claim it
    // was done, it goes back to the dialog's own.
    SetWindowText(resampled ? "Re-sampling MEG data has been done!" : "Re-sampling All Data");
    enableButtons(TRUE);
    m_workerCursor.reset();
  }
  return 0;
}

// ---- Into a new dataset, on the user-interface thread ----

void CDlgReSamplingMEGData::makeNewDataset() {
  CMEGDataqv* source = m_pMEGData;
  if (!source) return;
  if (m_nRatio < 1) m_nRatio = 1;
  const INT64 ratio = m_nRatio;
  const INT64 half = source->getMEGRecordInfoqv()->orgSamplesPerTrial / 2;
  if (ratio >= half) {
    CString text;
    text.Format("Re-sampling factor (%I64d) cannot be larger than half of the sampling rate (%I64d)", ratio, half);
    AfxMessageBox(text);
    return;
  }
  if (!m_pfnDocumentProvider || !m_pfnDatasetReceiver) return;
  CDocument* document = m_pfnDocumentProvider();
  if (!document) return;
  auto* target = new (std::nothrow) CMEGDataqv;
  if (!target) {
    AfxMessageBox("Not enough memory?!");
    return;
  }
  target->setDocument(document, true);
  takeSourceInfo(target, source, ratio);

  source->setProcessing(1);
  target->setProcessing(1);
  const bool copied = copyTrials(target, ratio);
  source->setProcessing(0);
  target->setProcessing(0);
  if (!copied) {
    // A dataset with some of its trials missing would pass for the whole one: it is dropped.
    delete target;
    return;
  }

  if (target->getTotalMEGChannelMeasure(true) > 1) target->setShowMEGMeasureChannel();
  CMEGRecordInfoqvProqv& out = *target->getMEGRecordInfoqv();
  const CMEGRecordInfoqvProqv& in = *source->getMEGRecordInfoqv();
  const double r = static_cast<double>(ratio);
  out.resampleByAveraging = m_nAveraging;
  out.resampleRatio = 1;
  out.sampleRate = in.sampleRate / r;
  out.orgSampleRate = in.orgSampleRate / r;
  out.samplesPerTrial = out.orgSamplesPerTrial = target->getTotalSample();
  out.preTrigPts = in.preTrigPts / ratio;
  out.orgPreTrigPts = in.orgPreTrigPts / ratio;

  handOver(target, document);
  SetWindowText("New Resampled dataset has been created successfully!");
}

bool CDlgReSamplingMEGData::copyTrials(CMEGDataqv* target, INT64 ratio) {
  CMEGDataqv* source = m_pMEGData;
  const int wasCurrent = source->getCurrentTrialIndx();
  int first = 0, last = source->getTotalTrial() - 1;
  if (!m_nAllTrials) first = last = wasCurrent;
  bool failed = false;
  std::set<CString> usedPaths;
  for (int i = first; i <= last && !failed; ++i) {
    CMDTrialqv* from = source->getTrialqv(i);
    if (!from || from->getTotalChannel() <= 0) continue;
    CMDTrialqv* trial = resampledTrial(from, i, target, ratio, usedPaths, failed);
    if (!trial) continue;
    target->checkInitChnlParam(trial);
    if (!target->addTrialSave(trial, trial->getTrialPath(), 1)) {
      delete trial;
      failed = true;
    }
  }
  // Reading the trials moved the source's current trial; it goes back to the one it was.
  if (wasCurrent >= 0 && wasCurrent != source->getCurrentTrialIndx()) source->openTrial(wasCurrent);
  return !failed;
}

CMDTrialqv* CDlgReSamplingMEGData::resampledTrial(CMDTrialqv* from, int index, CMEGDataqv* target, INT64 ratio,
                                                  std::set<CString>& usedPaths, bool& failed) {
  auto* trial = new (std::nothrow) CMDTrialqv;
  const int channels = from->getTotalChannel();
  if (!trial || !trial->allocateChannels(channels)) {
    delete trial;
    AfxMessageBox("Not enough memory?!");
    failed = true;
    return nullptr;
  }
  CTrialIdentity identity = trial->getTrialIdentity();
  identity.virtualTrial = from->getTrialIdentity().virtualTrial;
  identity.origin = from->getTrialIdentity().origin;
  identity.name = from->getTrialName() + "ReSampl";
  const CString prefix = target->getDatasetFiles().datasetFilePath;
  identity.filePath.Format("%s%s.trl", prefix, identity.name);
  // Source trials of one name would share one file, each new trial overwriting the one before:
  // a repeated name takes the source trial's index into its file name.
  if (usedPaths.count(CString(identity.filePath).MakeLower()))
    identity.filePath.Format("%s%s%d.trl", prefix, identity.name, index);
  usedPaths.insert(CString(identity.filePath).MakeLower());
  trial->setTrialIdentity(identity);
  const bool average = m_nAveraging != 0;
  for (int j = 0; j < channels; ++j) {
    const CMDChannelqv* in = from->getChannel(j);
    CMDChannelqv* out = trial->getChannel(j);
    const double* raw = in && in->hasBkData() ? in->getBkData() : nullptr;
    if (!in || !out || !in->samples || in->sampleCount <= 0 || !raw) continue;
    // The lengths and values of the dataset's own re-sampling, one value a block of `ratio`:
    // c / ratio + 1 would add a value past the last block and disagree with the in-place length.
    const INT64 c = in->sampleCount, e = in->getBkDataSample();
    const INT64 m = CMEGData2Process::resampledLength(c, ratio), k = CMEGData2Process::resampledLength(e, ratio);
    if (!out->initDataBk(m, k, true)) {
      delete trial;
      failed = true;
      return nullptr;
    }
    CMEGData2Process::resampleInto(out->samples, m, in->samples, c, ratio, average && ratio > 1);
    CMEGData2Process::resampleInto(out->getBkData(), k, raw, e, ratio, average && ratio > 1);
    out->copyChannelInfo(in);
  }
  return trial;
}

void CDlgReSamplingMEGData::clearHandOver() {
  for (INT_PTR i = 0; i < m_arrHandOver.GetSize(); ++i) delete static_cast<CMEGDataqv*>(m_arrHandOver.GetAt(i));
  m_arrHandOver.RemoveAll();
}

void CDlgReSamplingMEGData::handOver(CMEGDataqv* dataset, CDocument* document) {
  clearHandOver();
  m_arrHandOver.Add(dataset);
  // The receiver takes out of the list every dataset it keeps.
  if (m_pfnDatasetReceiver(&m_arrHandOver, document) == 0) clearHandOver();
  m_arrHandOver.RemoveAll();
}
