// The normalisations of a trial and the normaliser's settings dialog.
#include "analysis/data_process/Normalize.h"

#include "afx/MessageBox.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "ui/Progress.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using afxui::Control;

// Scales a trial's channels in place, either sample by sample against the mean of the shown MEG
// and EEG channels or by one root mean square for the whole trial. The dialog template registered
// here shares its id with CDlgMegDataPrcs. normalizeSettings fills that dialog from normalizeKind
// and normalizeRatio and writes them back on OK, and normalizeChannelAmp reads both on its next
// call. normalizechannelWaveRMS uses neither and takes its measure from getMeanSqureChnl.
const afxui::DialogTemplateRegistration registerOperator({
    .id = CDlgMegDataPrcs::IDD,
    .caption = "MEG Data Operator",
    .cx = 211,
    .cy = 124,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = DS_SHELLFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {IDC_STATIC, Control::GroupBox, "Operator", 7, 7, 197, 86},
        {CDlgMegDataPrcs::IDC_SUBTRACT, Control::CheckBox, "Subtract", 20, 22, 80, 10},
        {CDlgMegDataPrcs::IDC_DIVIDE, Control::CheckBox, "Divide", 20, 40, 80, 10},
        {CDlgMegDataPrcs::IDC_RATIO, Control::Edit, "", 20, 60, 60, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Ratio", 86, 63, 40, 8},
        {IDOK, Control::DefPushButton, "Exit", 154, 101, 50, 14},
    }});

}  // namespace

CNormalize::~CNormalize() = default;
CNormalize01Wave::~CNormalize01Wave() = default;
CNormalize03Operator::~CNormalize03Operator() = default;
CNormalizeqv::~CNormalizeqv() = default;

int CNormalize01Wave::normalizeChannelAmp(CMEGDataqv* data) {
  if (!data) return 0;
  int C = 0;
  INT64 N = 0;
  CMDTrialqv* trial = nullptr;
  const int index = data->getCurntTrialCSD(&C, &N, &trial);
  if (N <= 0 || C <= 0 || !trial || index < 0) {
    CString text;
    text.Format("Data error: sample%I64d channel:%d!", N, C);
    AfxMessageBox(text);
    return 0;
  }
  // Kinds other than 1 and 2 fold into 3, so 0 or 7 both subtract and scale. Kind 1 does not read
  // the ratio, which is why a ratio of 0 is refused only for the others.
  const int kind = normalizeKind == 1 || normalizeKind == 2 ? normalizeKind : 3;
  if (kind != 1 && normalizeRatio == 0) {
    AfxMessageBox("The normalization ratio must not be 0!");
    return 0;
  }
  // The channels summed into the common mean are the ones that change; they alone are counted:
  // counting shown trigger or other channels too would make the "mean" smaller than the mean.
  std::vector<double*> summed;
  for (int c = 0; c < C; ++c) {
    CMDChannelqv* ch = trial->getChannel(c);
    if (ch && data->isShowChnl4Alltrials(c) && ch->isMEG_EEG_Channel() && ch->getDataWave() && ch->getTotalSample() >= N)
      summed.push_back(ch->getDataWave());
  }
  if (summed.empty()) return 1;
  const double K = static_cast<double>(summed.size());
  CProgressqv progress;
  progress.showProgress("Normalizing T ...");
  progress.setRange(0, static_cast<int>(std::min<INT64>(N, 0x7fffffff)));
  // The bar moves about a hundred times: N = 5000 gives a step of 50. The lower bound of 1 keeps t
  // % step from dividing by zero when N is below 100.
  const INT64 step = std::max<INT64>(1, N / 100);
  for (INT64 t = 0; t < N; ++t) {
    if (t % step == 0) progress.setPosition(static_cast<int>(std::min<INT64>(t, 0x7fffffff)));
    // Mean and largest magnitude must be complete before any channel is written, since the writes
    // below replace the samples they are taken from.
    double m = 0, size = 0;
    for (double* x : summed) {
      m += x[t] / K;
      size = std::max(size, std::fabs(x[t]));
    }
    switch (kind) {
      case 1:
        for (double* x : summed) x[t] -= m;
        break;
      case 2:
        // A common mean of nothing against the channels' size would blow the sample up.
        if (!(std::fabs(m) > 1e-12 * size)) break;
        // Samples 2, 4 and 6 with a ratio of 2 have the mean 4, are divided by 4 / 2 and become 1,
        // 2 and 3, so their new mean equals the ratio.
        for (double* x : summed) x[t] /= m / normalizeRatio;
        break;
      default:
        for (double* x : summed) x[t] = (x[t] - m) / normalizeRatio;
        break;
    }
  }
  return 1;
}

double CNormalize01Wave::getMeanSqureChnl(CMDChannelqv* channel, INT64 start, INT64 end) {
  if (!channel || !channel->getDataWave()) return 0;
  const INT64 n = channel->getTotalSample();
  if (start == -1) start = 0;
  if (end == -1) end = n - 1;
  // A range that leaves the channel is refused with 0, not cut to fit, so the caller clamps first.
  // Both ends count: samples 3 and 4 give (9 + 16) / 2 = 12.5.
  if (end < start || start < 0 || end >= n) return 0;
  const double* x = channel->getDataWave();
  double sum = 0;
  for (INT64 i = start; i <= end; ++i) sum += x[i] * x[i];
  return sum / static_cast<double>(end - start + 1);
}

int CNormalize01Wave::normalizechannelWaveRMS(CMEGDataqv* data, CMDTrialqv* trial, INT64 start, INT64 end,
                                              int shownOnly, int goodOnly) {
  if (!trial || !trial->getAllChannelPt()) return 0;
  const CMDChannelqv* first = trial->getChannel(0);
  if (!first || !first->getDataWave() || first->getTotalSample() <= 0) return 0;
  const INT64 N = first->getTotalSample();
  // This has to come before the clamp, which would turn -1 into 0 and end the window at the first
  // sample.
  if (end == -1) end = N - 1;
  start = std::clamp<INT64>(start, 0, N - 1);
  end = std::clamp<INT64>(end, 0, N - 1);
  const int C = trial->getTotalChannel();
  if (C <= 0) return 0;
  double sum = 0;
  int count = 0;
  for (int c = 0; c < C; ++c) {
    CMDChannelqv* ch = trial->getChannel(c);
    if (!ch) continue;
    if (shownOnly && !(data && data->isShowChnl4Alltrials(c))) continue;
    if (goodOnly && !(data && data->isGoodChnl4Alltrials(c))) continue;
    // Every channel is taken as holding the first channel's N samples; a shorter one counts
    // only as far as it goes.
    sum += getMeanSqureChnl(ch, start, std::min(end, ch->getTotalSample() - 1));
    ++count;
  }
  if (count == 0) return 0;
  const double R = sum / count;
  if (R == 0) return 0;
  const double rms = std::sqrt(R);
  // The selection decides only what is measured. One rms divides all channels that hold data, so
  // the proportions between them stay.
  for (int c = 0; c < C; ++c) {
    CMDChannelqv* ch = trial->getChannel(c);
    if (!ch || !ch->getDataWave()) continue;
    double* x = ch->getDataWave();
    const INT64 n = std::min(N, ch->getTotalSample());
    for (INT64 i = 0; i < n; ++i) x[i] /= rms;
  }
  return 1;
}

IMPLEMENT_DYNAMIC(CDlgMegDataPrcs, CDialog)

void CDlgMegDataPrcs::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Check(pDX, IDC_SUBTRACT, subtract);
  DDX_Check(pDX, IDC_DIVIDE, divide);
  DDX_Text(pDX, IDC_RATIO, ratio);
}

int CNormalizeqv::normalizeSettings() {
  CDlgMegDataPrcs dlg;
  dlg.ratio = normalizeRatio;
  dlg.subtract = normalizeKind == 1 || (normalizeKind != 2) ? 1 : 0;
  dlg.divide = normalizeKind == 2 || (normalizeKind != 1) ? 1 : 0;
  if (dlg.DoModal() == IDOK) {
    normalizeRatio = dlg.ratio;
    // Neither box ticked is stored as 3, so the dialog opens with both ticked next time. Leaving
    // other than by the Exit button, which carries IDOK, keeps the old kind and ratio.
    normalizeKind = dlg.subtract && dlg.divide ? 3 : dlg.divide ? 2 : dlg.subtract ? 1 : 3;
  }
  return 0;
}
