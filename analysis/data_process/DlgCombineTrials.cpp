// The combine-trials dialog: template, counting of the used trials and the join into one trial
// of a new dataset.
#include "analysis/data_process/DlgCombineTrials.h"

#include "afx/MessageBox.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <algorithm>
#include <memory>
#include <new>

namespace {

using afxui::Control;
using D = CDlgCombineTrials;

// Joins the used trials of the current dataset end to end into one trial of a new dataset and
// registers the dialog that starts it. The check boxes feed used(), which decides for both passes
// over the trials: countWorkTrials sums samples and channel counts, then combineToOneTrial
// allocates the joined channels and copies each used trial behind the last. Both passes must pick
// the same trials, because the buffers are sized from the first one. The result waits in
// pendingDatasets for the handOver callback, and the dialog deletes whatever is still in that
// array.
const afxui::DialogTemplateRegistration registerCombine({
    .id = D::IDD,
    .caption = "Combine Trials",
    .cx = 240,
    .cy = 120,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {IDC_STATIC, Control::Text, "Name", 7, 9, 22, 8},
        {D::IDC_NAME, Control::Edit, "", 32, 7, 200, 13, ES_AUTOHSCROLL},
        {D::IDC_EXCLUDE_BAD, Control::CheckBox, "Exclude Bad Trials", 7, 26, 90, 10},
        {D::IDC_RECORDED_ONLY, Control::CheckBox, "Combine Recorded..", 100, 26, 90, 10},
        {D::IDC_TRIAL_SAMPLE, Control::Text, "Trail Sample", 7, 44, 226, 8},
        {D::IDC_TRIAL_NUMBER, Control::Text, "Trial Number", 7, 56, 226, 8},
        {D::IDC_COMBINED_SAMPLE, Control::Text, "Total Sample", 7, 68, 226, 8},
        {D::IDC_UPDATE_INFO, Control::PushButton, "Update Info", 68, 99, 52, 14},
        {D::IDC_APPLY, Control::PushButton, "Apply", 124, 99, 52, 14},
        {IDOK, Control::DefPushButton, "Exit", 181, 99, 52, 14},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgCombineTrials, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgCombineTrials, CDialogEx)
  ON_BN_CLICKED(CDlgCombineTrials::IDC_APPLY, &CDlgCombineTrials::OnApply)
  ON_BN_CLICKED(CDlgCombineTrials::IDC_UPDATE_INFO, &CDlgCombineTrials::OnUpdateInfo)
  ON_BN_CLICKED(CDlgCombineTrials::IDC_EXCLUDE_BAD, &CDlgCombineTrials::OnReadControls)
  ON_BN_CLICKED(CDlgCombineTrials::IDC_RECORDED_ONLY, &CDlgCombineTrials::OnReadControls)
  ON_EN_CHANGE(CDlgCombineTrials::IDC_NAME, &CDlgCombineTrials::OnReadControls)
END_MESSAGE_MAP()

CDlgCombineTrials::CDlgCombineTrials(CWnd* parent) : CDialogEx(IDD, parent) {}

// The array holds bare pointers, so a dataset still listed here has to be deleted by hand.
CDlgCombineTrials::~CDlgCombineTrials() {
  for (INT_PTR i = 0; i < pendingDatasets.GetSize(); ++i) delete static_cast<CMEGDataqv*>(pendingDatasets.GetAt(i));
  pendingDatasets.RemoveAll();
  DestroyWindow();
}

void CDlgCombineTrials::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_NAME, datasetName);
  DDX_Check(pDX, IDC_EXCLUDE_BAD, excludeBadTrials);
  DDX_Check(pDX, IDC_RECORDED_ONLY, recordedOnly);
  DDX_Text(pDX, IDC_TRIAL_SAMPLE, trialSampleText);
  DDX_Text(pDX, IDC_TRIAL_NUMBER, trialNumberText);
  DDX_Text(pDX, IDC_COMBINED_SAMPLE, combinedSampleText);
}

// Returns 1 even when the list yields no dataset, so callers test dataset itself. Without a list
// the pointer set earlier stays in use.
int CDlgCombineTrials::updateCurrentDataset() {
  if (!datasetList) return 0;
  dataset = datasetList->getSessionData(-1);
  return 1;
}

BOOL CDlgCombineTrials::OnInitDialog() {
  // The name written into its edit must not read the boxes back before they are written.
  m_exchanging = true;
  CDialogEx::OnInitDialog();
  updateCurrentDataset();
  if (dataset) {
    const int T = dataset->getTotalTrial();
    const INT64 S = dataset->getTotalSample();
    trialSampleText.Format("Trial sample:%I64d", S);
    trialNumberText.Format("Trial Number:%d", T);
    // An upper estimate that ignores the check boxes: 10 trials of 1000 samples show 10000 here,
    // while Update Info shows 7000 if 3 of them are bad and excluded.
    combinedSampleText.Format("Estimated Combined %I64d", T * S);
    datasetName = dataset->getSessionName() + "combined";
    UpdateData(FALSE);
  }
  m_exchanging = false;
  return TRUE;
}

// Each check box only removes trials: with both clear, every trial that exists is used. A null
// trial is never used, so callers can pass a failed lookup straight in.
bool CDlgCombineTrials::used(CMDTrialqv* trial) const {
  return trial && (!trial->isVirtualTrial() || !recordedOnly) && (trial->isGoodTrial() || !excludeBadTrials);
}

// The early returns leave the four outputs untouched, so callers set them to 0 first. The callers
// here judge the outputs rather than the result, which lets them tell an empty selection from a
// single trial.
int CDlgCombineTrials::countWorkTrials(int& count, int& minChannels, int& maxChannels, INT64& totalSamples) {
  updateCurrentDataset();
  if (!dataset) return 0;
  const int T = dataset->getTotalTrial();
  if (T <= 0 || dataset->getTotalChannel(-1) <= 0 || dataset->getTotalSample() <= 0) return 0;
  count = minChannels = maxChannels = 0;
  totalSamples = 0;
  for (int i = 0; i < T; ++i) {
    CMDTrialqv* trial = dataset->getMDTrial(i);
    if (!trial) trial = dataset->getTrialqv(i);
    if (!used(trial)) continue;
    totalSamples += trial->getTotalSample(-1);
    const int channels = trial->getTotalChannel();
    // The first used trial seeds both bounds; otherwise the minimum would stay at its initial 0.
    // Trials with 64, 60 and 64 channels give 60 and 64.
    minChannels = count == 0 ? channels : std::min(minChannels, channels);
    maxChannels = count == 0 ? channels : std::max(maxChannels, channels);
    ++count;
    CString caption;
    caption.Format("Check Trial%d->%d sample:%I64d...", T, count, totalSamples);
    SetWindowText(caption);
  }
  return totalSamples > 0 && count > 1 ? 1 : 0;
}

// Changes only the text members; the caller has to follow with UpdateData(FALSE) to show them.
void CDlgCombineTrials::infoTexts(int count, int minChannels, int maxChannels, INT64 total, bool error) {
  trialNumberText.Format(error ? "Error Work Trials:%d (channels:%d->%d)" : "Work Trials:%d (channels:%d->%d)", count,
                         minChannels, maxChannels);
  combinedSampleText.Format(error ? "Error Check Combined: %I64d" : "Check Combined: %I64d", total);
}

void CDlgCombineTrials::OnUpdateInfo() {
  CWaitCursor wait;
  // The boxes are read before counting because used() looks at the members, not at the controls.
  UpdateData(TRUE);
  int count = 0, lo = 0, hi = 0;
  INT64 total = 0;
  countWorkTrials(count, lo, hi, total);
  infoTexts(count, lo, hi, total, false);
  if (dataset) trialSampleText.Format("Trial sample:%I64d", dataset->getTotalSample());
  UpdateData(FALSE);
}

// Skipped while OnInitDialog fills the controls: a read at that moment would replace the members
// with the state of boxes not yet written.
void CDlgCombineTrials::OnReadControls() {
  if (!m_exchanging) UpdateData(TRUE);
}

// Returns 1 once the joined dataset is in pendingDatasets, and 0 on each refusal or failure before
// that. Until then the new dataset belongs to a local unique_ptr, so any early return discards it.
int CDlgCombineTrials::combineToOneTrial() {
  UpdateData(TRUE);
  updateCurrentDataset();
  if (!dataset || !newDocument) return 0;
  CDocument* doc = newDocument();
  if (!doc) return 0;
  SetWindowText("Preparing for combinging trials...");
  int count = 0, lo = 0, hi = 0;
  INT64 total = 0;
  countWorkTrials(count, lo, hi, total);
  // Tested before the trial count, so that a selection with no used trial is reported as missing
  // data and not as a single trial.
  if (total <= 0) {
    AfxMessageBox("No data is available for combining!");
    return 0;
  }
  if (count <= 1) {
    AfxMessageBox("Only one trial is available for combining!");
    return 0;
  }
  if (hi <= 0) {
    AfxMessageBox("No channel is available for combining!");
    return 0;
  }
  // If the user goes on, the joined trial gets the larger channel count, and a trial with fewer
  // channels leaves its stretch of the extra ones at zero.
  if (lo != hi && AfxMessageBox("Channel numbers in trials are not same, continue?!", MB_YESNO) != IDYES) return 0;
  SetWindowText("Multiple trial information obtained ...");
  CMDTrialqv* current = dataset->getCurrentTrialPt();
  if (!current) return 0;
  // The claim comes before the Release guard is built: a refused claim must return without
  // clearing the flag that another operation holds. After the guard, every return gives the claim
  // back.
  if (!dataset->claimProcessing()) {
    AfxMessageBox("Data processing in progress.....");
    return 0;
  }
  struct Release {
    CMEGDataqv* d;
    ~Release() { d->setProcessing(0); }
  } release{dataset};
  std::unique_ptr<CMEGDataqv> combined(new (std::nothrow) CMEGDataqv);
  if (!combined) return 0;
  CString suffix;
  suffix.Format("T%dCmbn", count);
  if (!combined->setOneTrialChannels(hi, current, doc, &suffix)) return 0;
  CMDTrialqv* joined = combined->getCurrentTrialPt();
  bool ready = joined && joined->getTotalChannel() == hi;
  // Each channel gets its full length up front. The copy loop below writes through getDataWave()
  // without testing it, so it relies on this check.
  for (int c = 0; ready && c < hi; ++c) {
    CMDChannelqv* ch = joined->getChannel(c);
    ready = ch && ch->initData(total, true) && ch->getDataWave();
  }
  if (!ready) {
    infoTexts(count, lo, hi, total, true);
    UpdateData(FALSE);
    return 0;
  }
  SetWindowText("Combined MEG Dataset has been made...");
  const int T = dataset->getTotalTrial();
  INT64 offset = 0;
  int joinedTrials = 0;
  // Repeats the lookup and the used() test of countWorkTrials, so the lengths add up to total.
  // Trials of 1000, 800 and 1200 samples start at offsets 0, 1000 and 1800 in a buffer of 3000.
  for (int i = 0; i < T; ++i) {
    CMDTrialqv* trial = dataset->getMDTrial(i);
    if (!trial) trial = dataset->getTrialqv(i);
    if (!used(trial)) continue;
    const int C = trial->getTotalChannel();
    const INT64 S = trial->getTotalSample(-1);
    // A used trial without channels or samples ends the whole combination, and the half-filled
    // dataset is dropped.
    if (C <= 0 || S <= 0) return 0;
    for (int c = 0; c < C && c < hi; ++c) {
      const CMDChannelqv* from = trial->getChannel(c);
      if (!from || !from->getDataWave()) continue;
      // Bounded by the trial, by the source channel and by the room left in the joined buffer, so
      // a channel shorter than its trial is not read past its end.
      const INT64 n = std::min({S, from->getTotalSample(), total - offset});
      std::copy(from->getDataWave(), from->getDataWave() + n, joined->getChannel(c)->getDataWave() + offset);
    }
    // Moves on by the trial's length even where a channel was missing or short, which keeps all
    // channels aligned in time.
    offset += S;
    ++joinedTrials;
    CString caption;
    caption.Format("Trial:%d->%d sample:%I64d", T, joinedTrials, offset);
    SetWindowText(caption);
  }
  // Done only after all trials are copied, so the backup covers the complete joined data.
  for (int c = 0; c < hi; ++c) joined->getChannel(c)->backup2RawData();
  combined->setSessionName(datasetName);
  const CMEGRecordInfoqvProqv* from = dataset->getMEGRecordInfoqv();
  CMEGRecordInfoqvProqv* to = combined->getMEGRecordInfoqv();
  if (!from || !to) {
    AfxMessageBox("MEG Dataset Recording Information Error!");
  } else {
    *to = *from;
    // The copied information still describes the source's trials, so the lengths and the trial
    // count are replaced with those of the single joined trial.
    to->samplesPerTrial = to->orgSamplesPerTrial = total;
    to->averageTrigValue = 0;
    to->trials = 1;
  }
  combined->setShowMEGMeasureChannel();
  // mark is a local copy, so the changed name takes effect only through setTrigMark.
  CTrialTrigMark mark = joined->getTrigMark();
  mark.sourceName = "All Triggers";
  joined->setTrigMark(mark);
  SetWindowText("Combined dataset is ready to save...");
  // A dataset the document did not take last time is this dialog's: it goes now.
  for (INT_PTR i = 0; i < pendingDatasets.GetSize(); ++i) delete static_cast<CMEGDataqv*>(pendingDatasets.GetAt(i));
  pendingDatasets.RemoveAll();
  // Ownership moves from the unique_ptr to the array. Without a handOver callback the dataset
  // stays there until the next combination or the destructor deletes it.
  pendingDatasets.Add(combined.release());
  if (handOver) handOver(&pendingDatasets, doc);
  SetWindowText("Multiple trial combination has been done successfully!");
  infoTexts(count, lo, hi, total, false);
  UpdateData(FALSE);
  return 1;
}

void CDlgCombineTrials::OnApply() {
  CWaitCursor wait;
  combineToOneTrial();
}
