// The cut-or-replace dialog: template, the preview of the marked ranges, and the new dataset
// with the ranges cut out or replaced.
#include "analysis/data_edit/DlgCutSelect.h"

#include "afx/MessageBox.h"
#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/wave2d/DatasetSwitches.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <new>

namespace {

// A running sum with the rounding of every step carried beside it (Neumaier), so that adding and
// taking off samples over a long stretch keeps the sum of the samples in the window.
class CompensatedSum {
 public:
  void add(double x) {
    const double t = m_sum + x;
    m_carry += std::fabs(m_sum) >= std::fabs(x) ? (m_sum - t) + x : (x - t) + m_sum;
    m_sum = t;
  }
  double value() const { return m_sum + m_carry; }

 private:
  double m_sum = 0.0;
  double m_carry = 0.0;
};

// The sum of a sliding window whose samples may be NaN or infinite: those are counted apart, so
// the finite sum recovers once they have left the window (a NaN added to a running sum would
// stay in it for good). With them in the window the sum is what adding them gives: NaN for a
// NaN or for both infinities, else the infinity's sign.
class WindowSum {
 public:
  void add(double x) { step(x, 1); }
  void remove(double x) { step(x, -1); }
  double value() const {
    if (m_nan > 0 || (m_plusInf > 0 && m_minusInf > 0)) return std::numeric_limits<double>::quiet_NaN();
    if (m_plusInf > 0) return std::numeric_limits<double>::infinity();
    if (m_minusInf > 0) return -std::numeric_limits<double>::infinity();
    return m_finite.value();
  }

 private:
  void step(double x, int sign) {
    if (std::isnan(x))
      m_nan += sign;
    else if (std::isinf(x))
      (x > 0 ? m_plusInf : m_minusInf) += sign;
    else
      m_finite.add(sign > 0 ? x : -x);
  }
  CompensatedSum m_finite;
  INT64 m_nan = 0, m_plusInf = 0, m_minusInf = 0;
};

}  // namespace

namespace {

using afxui::Control;
using D = CDlgCutSelect;

const afxui::DialogTemplateRegistration registerCutSelect({
    .id = D::IDD,
    .caption = " Cut or Replace Selections",
    .cx = 260,
    .cy = 170,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {D::IDC_ALL_TRIALS, Control::CheckBox, "All Trials", 7, 7, 80, 10},
        {D::IDC_DYNAMIC, Control::CheckBox, "Dynamically Replace or Cut Selection", 7, 20, 160, 10},
        {D::IDC_REPLACE, Control::CheckBox, "Replace Select (or Cut Select)...", 7, 33, 160, 10},
        {D::IDC_MODE_VALUE, Control::RadioButton, "Replace Selection with Value", 13, 48, 130, 10, WS_GROUP},
        {D::IDC_MODE_AVERAGE, Control::RadioButton, "Replace Selection with Average (LF)", 13, 60, 140, 10},
        {D::IDC_MODE_LINK, Control::RadioButton, "Replace Selection with Linear Link", 13, 72, 140, 10},
        {D::IDC_VALUE, Control::Edit, "", 7, 86, 50, 13, ES_AUTOHSCROLL | WS_GROUP},
        {IDC_STATIC, Control::Text, "Value for Replacement", 62, 88, 90, 8},
        {D::IDC_AVERAGE_SIZE, Control::Edit, "", 7, 102, 50, 13, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Average Size for Select (Low-pass Filter)", 62, 104, 150, 8},
        {D::IDC_NEW_DATASET, Control::CheckBox, "Make a New Dataset", 7, 118, 90, 10},
        {IDC_STATIC, Control::Text, "Cut Total Points", 7, 132, 56, 8},
        {D::IDC_CUT_TOTAL, Control::Edit, "", 66, 130, 187, 13, ES_AUTOHSCROLL | ES_READONLY},
        {IDC_STATIC, Control::Text, "Cut Pre-Trig Points", 7, 148, 56, 8},
        {D::IDC_CUT_PRE, Control::Edit, "", 66, 146, 130, 13, ES_AUTOHSCROLL | ES_READONLY},
        {D::IDC_RESET, Control::PushButton, "Reset", 200, 7, 53, 14},
        {D::IDC_UPDATE, Control::PushButton, "Update", 200, 24, 53, 14},
        {IDOK, Control::DefPushButton, "Apply", 200, 41, 53, 14},
        {IDCANCEL, Control::PushButton, "Exit", 200, 58, 53, 14},
    }});

const char kNoSelection[] = "There is no selection to cut or replace!";

}  // namespace

IMPLEMENT_DYNAMIC(CDlgCutSelect, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgCutSelect, CDialogEx)
  ON_BN_CLICKED(CDlgCutSelect::IDC_RESET, &CDlgCutSelect::OnReset)
  ON_BN_CLICKED(CDlgCutSelect::IDC_UPDATE, &CDlgCutSelect::OnUpdate)
  ON_BN_CLICKED(CDlgCutSelect::IDC_ALL_TRIALS, &CDlgCutSelect::OnReadChecks)
  ON_BN_CLICKED(CDlgCutSelect::IDC_DYNAMIC, &CDlgCutSelect::OnReadChecks)
  ON_BN_CLICKED(CDlgCutSelect::IDC_REPLACE, &CDlgCutSelect::OnReadChecks)
END_MESSAGE_MAP()

CDlgCutSelect::CDlgCutSelect(CWnd* parent) : CDialogEx(IDD, parent) {}

CDlgCutSelect::~CDlgCutSelect() {
  deletePending();
  DestroyWindow();
}

void CDlgCutSelect::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Check(pDX, IDC_ALL_TRIALS, allTrials);
  DDX_Check(pDX, IDC_DYNAMIC, dynamicCut);
  DDX_Check(pDX, IDC_REPLACE, replace);
  DDX_Radio(pDX, IDC_MODE_VALUE, replaceMode);
  DDX_Text(pDX, IDC_VALUE, value);
  DDX_Text(pDX, IDC_AVERAGE_SIZE, averageHalfWidth);
  DDX_Check(pDX, IDC_NEW_DATASET, newDataset);
  DDX_Text(pDX, IDC_CUT_TOTAL, cutTotalText);
  DDX_Text(pDX, IDC_CUT_PRE, cutPreText);
}

BOOL CDlgCutSelect::OnInitDialog() {
  CDialogEx::OnInitDialog();
  for (int id : {IDC_DYNAMIC, IDC_NEW_DATASET})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(FALSE);
  return TRUE;
}

void CDlgCutSelect::OnReadChecks() { UpdateData(TRUE); }

void CDlgCutSelect::deletePending() {
  for (INT_PTR i = 0; i < pendingDatasets.GetSize(); ++i) delete static_cast<CMEGDataqv*>(pendingDatasets.GetAt(i));
  pendingDatasets.RemoveAll();
}

CMarkerDataqv* CDlgCutSelect::selection() {
  return dataset ? dataset->getMkManagerSelect4Move()->getMarkerRoundIndx(-1, true) : nullptr;
}

std::vector<bool> CDlgCutSelect::cutMask(const CMarkerDataqv& marks, INT64 length) {
  std::vector<bool> cut(static_cast<size_t>(std::max<INT64>(length, 0)), false);
  if (length <= 0) return cut;
  for (INT64 i = 0; i < marks.getTotalTrgMrkPts(); ++i) {
    const MarkTrigClass* p = marks.pointAt(static_cast<INT_PTR>(i));
    if (!p) continue;
    const INT64 b = std::clamp<INT64>(p->ptBegin, 0, length - 1), e = std::clamp<INT64>(p->ptEnd, 0, length - 1);
    for (INT64 s = b; s <= e; ++s) cut[s] = true;
  }
  return cut;
}

int CDlgCutSelect::preview() {
  if (!dataset) return 0;
  const CMEGRecordInfoqvProqv& info = *dataset->getMEGRecordInfoqv();
  const INT64 n = info.samplesPerTrial, p = info.preTrigPts;
  const double rate = info.sampleRate;
  CMarkerDataqv* marks = selection();
  if (!marks) {
    cutTotalText = cutPreText = "0";
    return 0;
  }
  if (marks->getTotalTrgMrkPts() <= 0) {
    cutTotalText.Format("Total Cut Points:%I64d  (Data Size:%I64d->%I64d)", INT64(0), n, n);
    cutPreText.Format("Total Cut Points:%I64d (Data Size:%I64d->%I64d)", INT64(0), p, p);
  } else if (rate - marks->m_dSampleRate > 1e-5) {
    cutTotalText = "The sampling rate changed, the cut range is invalidated!!??";
    cutPreText = "The sampling rate changed, the pre-trigger cut range is invalidated!!??";
  } else {
    const std::vector<bool> cut = cutMask(*marks, n);
    INT64 C = 0, Cp = 0;
    for (INT64 i = 0; i < n; ++i) {
      if (!cut[i]) continue;
      ++C;
      if (i < p) ++Cp;
    }
    cutTotalText.Format(" %I64d  (Data Size:%I64d->%I64d)", C, n, n - C);
    cutPreText.Format(" %I64d (Data Size:%I64d->%I64d)", Cp, p, p - Cp);
  }
  UpdateData(FALSE);
  return 1;
}

void CDlgCutSelect::OnUpdate() { preview(); }

void CDlgCutSelect::OnReset() {
  CWaitCursor wait;
  CMarkerDataqv* marks = selection();
  if (!dataset || !marks) return;
  marks->cleanMarkedPts();
  dataset->prepareRawData4DcOffFiltDatset(nullptr, -1);
  preview();
  wave2d::requestMainRedraw(dataset);
  dataset->viewerInvalidate(false, nullptr, true);
}

void CDlgCutSelect::replaceRanges(const double* src, double* out, INT64 L, const CMarkerDataqv& marks, int mode,
                                  double fill, INT64 A) {
  if (L <= 0) return;
  const std::vector<bool> bad = cutMask(marks, L);
  for (INT64 i = 0; i < marks.getTotalTrgMrkPts(); ++i) {
    const MarkTrigClass* p = marks.pointAt(static_cast<INT_PTR>(i));
    if (!p) continue;
    const INT64 u = std::clamp<INT64>(p->ptBegin, 0, L - 1), o = std::clamp<INT64>(p->ptEnd, 0, L - 1);
    if (o < u) continue;
    switch (mode) {
      case 0:
        for (INT64 l = u; l <= o; ++l) out[l] = fill;
        break;
      case 1: {
        // The sum over the window, cut short at the record's ends, over the full window's width.
        // The window slides one sample per step: the sample entering is added and the one
        // leaving taken off, with their rounding carried, so a range costs its length, not its
        // length times the window's.
        const double width = static_cast<double>(2 * A + 1);
        if (A < 0) {
          for (INT64 l = u; l <= o; ++l) out[l] = 0.0 / width;
          break;
        }
        WindowSum sum;
        for (INT64 k = std::max<INT64>(u - A, 0); k <= std::min<INT64>(u + A, L - 1); ++k) sum.add(src[k]);
        out[u] = sum.value() / width;
        for (INT64 l = u + 1; l <= o; ++l) {
          if (l + A <= L - 1) sum.add(src[l + A]);
          if (l - 1 - A >= 0) sum.remove(src[l - 1 - A]);
          out[l] = sum.value() / width;
        }
        break;
      }
      default: {
        // The line between the nearest unmarked samples either side (a line between the marked
        // ends would carry the artefact being replaced); one side alone holds its value; with
        // none the samples stay as they are.
        INT64 left = u - 1, right = o + 1;
        while (left >= 0 && bad[left]) --left;
        while (right < L && bad[right]) ++right;
        for (INT64 l = u; l <= o; ++l) {
          if (left >= 0 && right < L)
            out[l] = src[left] + static_cast<double>(l - left) * (src[right] - src[left]) / static_cast<double>(right - left);
          else if (left >= 0)
            out[l] = src[left];
          else if (right < L)
            out[l] = src[right];
        }
        break;
      }
    }
  }
}

namespace {

// A new trial like the source, named after it with the suffix, with a file in the new dataset's
// place; null when its channels cannot be had.
CMDTrialqv* trialLike(CMDTrialqv* source, CMEGDataqv* made, const char* suffix, CString& fileName) {
  auto* trial = new (std::nothrow) CMDTrialqv;
  if (!trial || !trial->allocateChannels(source->getTotalChannel())) {
    delete trial;
    return nullptr;
  }
  CTrialIdentity identity = trial->getTrialIdentity();
  identity.virtualTrial = source->getTrialIdentity().virtualTrial;
  identity.origin = source->getTrialIdentity().origin;
  identity.name = source->getTrialName() + suffix;
  trial->setTrialIdentity(identity);
  fileName.Format("%s%s.trl", made->getDatasetFiles().datasetFilePath, trial->getTrialName());
  return trial;
}

}  // namespace

int CDlgCutSelect::mayBuild() {
  CMarkerDataqv* marks = selection();
  if (!marks || marks->getTotalTrgMrkPts() <= 0) {
    AfxMessageBox(kNoSelection);
    return 0;
  }
  if (replace) return 1;
  if (dataset->getSampleRate() - marks->m_dSampleRate > 1e-5 &&
      AfxMessageBox("The sampling rate changed, the cut range is invalidated!!?? Continue?", MB_YESNO) != IDYES)
    return 0;
  const std::vector<bool> cut = cutMask(*marks, dataset->getMEGRecordInfoqv()->orgSamplesPerTrial);
  if (std::find(cut.begin(), cut.end(), false) == cut.end()) {
    // Refused, not asked: going on would make trials of no samples.
    AfxMessageBox("All data points have been cut!");
    return 0;
  }
  return 1;
}

int CDlgCutSelect::cutToNewData(CMEGDataqv* made) {
  CMarkerDataqv* marks = selection();
  if (!marks || marks->getTotalTrgMrkPts() <= 0) return 0;
  const CMEGRecordInfoqvProqv& info = *dataset->getMEGRecordInfoqv();
  const INT64 N = info.orgSamplesPerTrial, P = info.orgPreTrigPts;
  const std::vector<bool> cut = cutMask(*marks, N);
  INT64 K = 0, Kp = 0;
  for (INT64 i = 0; i < N; ++i)
    if (!cut[i]) {
      ++K;
      if (i < P) ++Kp;
    }
  if (K == 0) return 0;
  std::vector<int> madeFrom;  // the source trial of each new trial
  copyTrialsInto(
      made, "SlctCut",
      [&](const CMDChannelqv* from, CMDChannelqv* to) {
        if (!to->initDataBk(K, K, true)) return true;
        INT64 a = 0, b = 0;
        for (INT64 s = 0; s < N; ++s) {
          if (cut[s]) continue;
          if (s < from->getTotalSample() && a < K) to->getDataWave()[a++] = from->getDataWave()[s];
          if (s < from->getBkDataSample() && b < K) to->getBkData()[b++] = from->getBkData()[s];
        }
        to->copyChannelInfo(from);
        return true;
      },
      [&](int d) { madeFrom.push_back(d); });
  if (madeFrom.empty()) return 0;
  if (made->getTotalMEGChannelMeasure(true) > 1) made->setShowMEGMeasureChannel();
  CMEGRecordInfoqvProqv& out = *made->getMEGRecordInfoqv();
  out.samplesPerTrial = out.orgSamplesPerTrial = made->getTotalSample();
  out.preTrigPts = out.orgPreTrigPts = Kp;
  out.trials = static_cast<int>(madeFrom.size());

  // The trigger marks follow their samples: a mark in a cut range goes, a later one moves by
  // the samples cut before it, and the trial index becomes that of the new trial (left where
  // they were they would point at other samples, or past the end of the shorter trials).
  std::vector<INT64> before(static_cast<size_t>(N) + 1, 0);
  for (INT64 s = 0; s < N; ++s) before[s + 1] = before[s] + (cut[s] ? 1 : 0);
  const double rate = dataset->getSampleRate() > 0 ? dataset->getSampleRate() : 1.0;
  const double preMs = static_cast<double>(Kp) * 1000.0 / rate;
  for (CMarkerManagerqv* store : {made->getTrigManager(), made->getTrigRecordManager()}) {
    for (int k = 0; k < store->getTotalMarkqv(); ++k) {
      CMarkerDataqv* cls = store->getMarker(k, false);
      if (!cls) continue;
      for (INT64 i = cls->getTotalTrgMrkPts() - 1; i >= 0; --i) {
        MarkTrigClass* p = cls->pointAt(static_cast<INT_PTR>(i));
        if (!p) continue;
        const auto at = std::find(madeFrom.begin(), madeFrom.end(), p->trial);
        const bool inside = p->ptBegin >= 0 && p->ptBegin < N;
        if (at == madeFrom.end() || !inside || cut[p->ptBegin]) {
          cls->deleteMarker(i);
          continue;
        }
        p->trial = static_cast<int>(at - madeFrom.begin());
        INT64 e = std::clamp<INT64>(p->ptEnd, p->ptBegin, N - 1);
        while (e > p->ptBegin && cut[e]) --e;
        p->ptBegin -= before[p->ptBegin];
        p->ptEnd = e - before[e];
        p->timeBegin = static_cast<double>(p->ptBegin) * 1000.0 / rate - preMs;
        p->timeEnd = static_cast<double>(p->ptEnd) * 1000.0 / rate - preMs;
      }
    }
  }
  return static_cast<int>(madeFrom.size());
}

int CDlgCutSelect::replaceToNewData(CMEGDataqv* made) {
  CMarkerDataqv* marks = selection();
  if (!marks || marks->getTotalTrgMrkPts() <= 0) return 0;
  int trials = 0;
  copyTrialsInto(
      made, "SlctRplc",
      [&](const CMDChannelqv* from, CMDChannelqv* to) {
        const INT64 e = from->getTotalSample(), f = from->getBkDataSample();
        if (!to->initDataBk(e, f, true)) return false;
        std::copy(from->getDataWave(), from->getDataWave() + e, to->getDataWave());
        std::copy(from->getBkData(), from->getBkData() + f, to->getBkData());
        replaceRanges(from->getDataWave(), to->getDataWave(), e, *marks, replaceMode, value, averageHalfWidth);
        replaceRanges(from->getBkData(), to->getBkData(), f, *marks, replaceMode, value, averageHalfWidth);
        to->copyChannelInfo(from);
        return true;
      },
      [&](int) { ++trials; });
  return trials;
}

void CDlgCutSelect::copyTrialsInto(CMEGDataqv* made, const char* suffix,
                                   const std::function<bool(const CMDChannelqv*, CMDChannelqv*)>& fill,
                                   const std::function<void(int)>& saved) {
  const int current = dataset->getCurrentTrialIndx();
  const int first = allTrials ? 0 : current, end = allTrials ? dataset->getTotalTrial() : current + 1;
  for (int d = first; d < end; ++d) {
    CMDTrialqv* source = dataset->getMDTrial(d);
    if (!source) source = dataset->getTrialqv(d);
    if (!source || source->getTotalChannel() <= 0) continue;
    CString fileName;
    CMDTrialqv* trial = trialLike(source, made, suffix, fileName);
    if (!trial) break;
    for (int c = 0; c < source->getTotalChannel(); ++c) {
      const CMDChannelqv* from = source->getChannel(c);
      CMDChannelqv* to = trial->getChannel(c);
      if (!from || !to || !from->getDataWave() || from->getTotalSample() <= 0 || !from->getBkData() ||
          from->getBkDataSample() <= 0)
        continue;
      if (!fill(from, to)) break;
    }
    made->checkInitChnlParam(trial);
    if (!made->addTrialSave(trial, fileName, 1)) {
      delete trial;
      break;
    }
    saved(d);
    CString caption;
    caption.Format("Replace Select to New Trial%d->%d..", end, d);
    SetWindowText(caption);
  }
}

void CDlgCutSelect::OnOK() {
  CWaitCursor wait;
  UpdateData(TRUE);
  CWnd* apply = GetDlgItem(IDOK);
  CWnd* exit = GetDlgItem(IDCANCEL);
  if (apply) apply->EnableWindow(FALSE);
  if (exit) exit->EnableWindow(FALSE);
  SetWindowText("Replace/cut Select to a New MEG dataset...!");
  auto finish = [&] {
    if (apply) apply->EnableWindow(TRUE);
    if (exit) exit->EnableWindow(TRUE);
  };
  if (!dataset) {
    finish();
    return;
  }
  averageHalfWidth = static_cast<int>(std::clamp<INT64>(averageHalfWidth, 2, std::max<INT64>(2, dataset->getMEGRecordInfoqv()->orgSamplesPerTrial)));
  // The refusals come before the new document is made, and a made document that gets no
  // dataset is closed again: either way no empty, modified document window is left open.
  if (!newDocument || !handOver || !mayBuild()) {
    finish();
    SetWindowText(" Cut or Replace Selections");
    return;
  }
  if (!dataset->claimProcessing()) {
    AfxMessageBox("Data processing in progress.....");
    finish();
    return;
  }
  CDocument* doc = newDocument();
  std::unique_ptr<CMEGDataqv> made(doc ? new (std::nothrow) CMEGDataqv : nullptr);
  int trials = 0;
  if (made && made->setDocument(doc, true)) {
    made->copyMegInfo(dataset);
    made->setProcessing(1);
    trials = replace ? replaceToNewData(made.get()) : cutToNewData(made.get());
    made->setProcessing(0);
  }
  dataset->setProcessing(0);
  finish();
  // Nothing cut or replaced gives no dataset: an empty one handed over as made would report the
  // failure as success.
  if (trials <= 0) {
    made.reset();
    if (doc) doc->OnCloseDocument();
    SetWindowText(" Cut or Replace Selections");
    return;
  }
  deletePending();
  pendingDatasets.Add(made.release());
  if (handOver(&pendingDatasets, doc) == 0) deletePending();
  pendingDatasets.RemoveAll();
  SetWindowText("Cut/Replace Selection dataset has been created successfully!");
  SetWindowText("Replace/cut Selection has been done!");
  OnCancel();
}
