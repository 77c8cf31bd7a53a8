// "Spectral Processor".
#include "analysis/spectral_post/data_process/DlgSpctmDataPrcs.h"

#include "afx/MessageBox.h"
#include "afxui/DialogTemplate.h"
#include "afxui/Menu.h"
#include "analysis/spectral_post/data_process/MEGSpctmPrcsFace.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"

namespace {

using D = CDlgSpctmDataPrcs;
using afxui::Control;
using afxui::DialogControl;

DialogControl button(int id, int x, int y, int w, const char* t) { return {id, Control::PushButton, t, x, y, w, 14, WS_TABSTOP}; }
DialogControl edit(int id, int x, int y, int w) { return {id, Control::Edit, "", x, y, w, 12, ES_AUTOHSCROLL | WS_TABSTOP}; }
DialogControl text(int id, int x, int y, int w, const char* t) { return {id, Control::Text, t, x, y + 2, w, 8}; }
DialogControl combo(int id, int x, int y, int w) {
  return {id, Control::DropDownList, "", x, y, w, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP};
}

// "Check Data..." carries the same id as the "Correct Error Data" button, so both lead to the same
// case in runCommand.
const afxui::MenuTemplateRegistration registerMenu({D::IDR_MENU,
                                                    {{0,
                                                      "Process",
                                                      {{D::IDC_CORRECT, "Check Data...", {}},
                                                       {0, "", {}},
                                                       {D::IDM_FREQ_NORMALIZE, "Frequency Normalize...", {}},
                                                       {D::IDM_REVERSE_NORMALIZE, "Reverse Frequency Normalization", {}},
                                                       {0, "", {}},
                                                       {D::IDM_GLOBAL_NORMALIZE, "Global Normalize", {}}}},
                                                     {0,
                                                      "Results",
                                                      {{D::IDM_MAGNITUDE, "Compute Magnitude...", {}},
                                                       {D::IDM_POLARITY_REAL, "Set Magnitude Polarity Real..", {}},
                                                       {D::IDM_POLARITY_IMAG, "Set Magnitude Polority Imag...", {}},
                                                       {0, "", {}},
                                                       {D::IDM_PHASE, "Compute Phase...", {}}}}}});

afxui::DialogTemplate makeTemplate() {
  afxui::DialogTemplate t;
  t.id = D::IDD;
  t.caption = "Spectral Processor";
  t.cx = 396;
  t.cy = 148;
  // Ties the dialog to the menu registered above under the same id; OnInitDialog later greys one
  // of its entries.
  t.menu = D::IDR_MENU;
  t.style = DS_MODALFRAME | DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
  t.controls = {
      combo(D::IDC_LAYER, 7, 7, 70),
      combo(D::IDC_PART, 85, 7, 70),
      combo(D::IDC_SCOPE, 163, 7, 70),
      {D::IDC_ALL_CLASS, Control::CheckBox, "All Class", 241, 9, 60, 10, WS_TABSTOP},
      {D::IDC_ALL_TYPES, Control::CheckBox, "All  Data Type", 305, 9, 80, 10, WS_TABSTOP},
      {IDC_STATIC, Control::GroupBox, "Spectral Data Edit", 7, 24, 240, 100},
      text(IDC_STATIC, 95, 32, 50, "Minimum"),
      text(IDC_STATIC, 165, 32, 50, "Maximum"),
      button(D::IDC_CUT_EXTRA, 13, 44, 75, "Cut Extra (value)"),
      edit(D::IDC_MINIMUM, 95, 44, 65),
      edit(D::IDC_MAXIMUM, 165, 44, 65),
      button(D::IDC_CUT_TIME, 13, 62, 75, "Cut Time Block (ID)"),
      edit(D::IDC_TIME_FIRST, 95, 62, 65),
      edit(D::IDC_TIME_LAST, 165, 62, 65),
      button(D::IDC_CUT_FREQ, 13, 80, 75, "Cut Freq Block (ID)"),
      edit(D::IDC_FREQ_FIRST, 95, 80, 65),
      edit(D::IDC_FREQ_LAST, 165, 80, 65),
      text(IDC_STATIC, 13, 102, 60, "Cut Fill Value"),
      edit(D::IDC_FILL, 95, 100, 65),
      button(D::IDC_GET_LIMITS, 165, 100, 65, "Get Limits"),
      text(D::IDC_RANGE_TEXT, 255, 30, 135, "Spectral Value Range"),
      text(D::IDC_TIME_TEXT, 255, 44, 135, "Time Block Range"),
      text(D::IDC_FREQ_TEXT, 255, 58, 135, "Frequency ID Range"),
      button(D::IDC_SELECT_RANGE, 255, 74, 65, "Select Data Range"),
      button(D::IDC_CHANNEL_RANGE, 325, 74, 65, "Channel Data Range"),
      button(D::IDC_TRIAL_RANGE, 255, 92, 65, "Trial Data Range"),
      button(D::IDC_CORRECT, 325, 92, 65, "Correct Error Data"),
      {IDOK, Control::DefPushButton, "Exit", 336, 127, 54, 14, WS_TABSTOP},
  };
  return t;
}

const afxui::DialogTemplateRegistration registerTemplate(makeTemplate());

// Private window messages: 32777 is WM_APP (32768) plus 9. Whoever posts them must use these same
// numbers, or the message map will not route them.
constexpr UINT kWorkerNote = 32777;
constexpr UINT kWorkerDone = 32778;

}  // namespace

IMPLEMENT_DYNAMIC(CDlgSpctmDataPrcs, CDialog)

BEGIN_MESSAGE_MAP(CDlgSpctmDataPrcs, CDialog)
  ON_COMMAND_RANGE(D::IDC_GET_LIMITS, D::IDM_REVERSE_NORMALIZE, &D::OnCommandId)
  ON_CBN_SELCHANGE(D::IDC_LAYER, &D::OnLayerChosen)
  ON_CBN_SELCHANGE(D::IDC_PART, &D::OnPartChosen)
  ON_CBN_SELCHANGE(D::IDC_SCOPE, &D::OnScopeChosen)
  ON_MESSAGE(kWorkerNote, &D::OnWorkerNote)
  ON_MESSAGE(kWorkerDone, &D::OnWorkerDone)
END_MESSAGE_MAP()

CDlgSpctmDataPrcs::CDlgSpctmDataPrcs(CWnd* parent) : CDialog(IDD, parent) {}

// The three combo boxes are only attached here. Their choices travel through the selection
// handlers into m_layer, m_part and m_scope, while the fields and check boxes are moved by
// UpdateData.
void CDlgSpctmDataPrcs::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_LAYER, m_layerCombo);
  DDX_Control(pDX, IDC_PART, m_partCombo);
  DDX_Control(pDX, IDC_SCOPE, m_scopeCombo);
  DDX_Text(pDX, IDC_FILL, m_fill);
  DDX_Text(pDX, IDC_MINIMUM, m_minimum);
  DDX_Text(pDX, IDC_MAXIMUM, m_maximum);
  DDX_Text(pDX, IDC_TIME_FIRST, m_timeFirst);
  DDX_Text(pDX, IDC_TIME_LAST, m_timeLast);
  DDX_Text(pDX, IDC_FREQ_FIRST, m_freqFirst);
  DDX_Text(pDX, IDC_FREQ_LAST, m_freqLast);
  DDX_Text(pDX, IDC_RANGE_TEXT, m_rangeText);
  DDX_Text(pDX, IDC_TIME_TEXT, m_timeText);
  DDX_Text(pDX, IDC_FREQ_TEXT, m_freqText);
  DDX_Check(pDX, IDC_ALL_CLASS, m_allLayers);
  DDX_Check(pDX, IDC_ALL_TYPES, m_allParts);
}

BOOL CDlgSpctmDataPrcs::OnInitDialog() {
  CDialog::OnInitDialog();
  SetIcon(afxui::loadIcon(3000), TRUE);
  // The position of each string is the index stored in m_layer, m_part or m_scope and passed on to
  // the trial, so "Results" is class 2 and "Imag Data" is data type 1. The strings must keep this
  // order.
  for (const char* s : {"Active", "Control", "Results"}) m_layerCombo.AddString(s);
  for (const char* s : {"Real Data", "Imag Data", "Junction"}) m_partCombo.AddString(s);
  for (const char* s : {"Current Trial", "All Trial"}) m_scopeCombo.AddString(s);
  m_layerCombo.SetCurSel(m_layer);
  m_partCombo.SetCurSel(m_part);
  m_scopeCombo.SetCurSel(m_scope);
  // Undoing a frequency normalisation has no operation behind it: the command would report
  // success and change nothing.
  if (CMenu* menu = GetMenu()) menu->EnableMenuItem(IDM_REVERSE_NORMALIZE, MF_BYCOMMAND | MF_GRAYED);
  return TRUE;
}

// Reads the fields and hides the window without calling the base class, which would end the
// dialog. The object and its values stay available for the next showing.
void CDlgSpctmDataPrcs::OnOK() {
  UpdateData(TRUE);
  ShowWindow(SW_HIDE);
}

void CDlgSpctmDataPrcs::OnLayerChosen() {
  // An empty selection reports -1 and leaves the index alone. Choosing another class does not
  // refresh the limit fields; updateDataInfo does that.
  if (m_layerCombo.GetCurSel() >= 0) m_layer = m_layerCombo.GetCurSel();
}
void CDlgSpctmDataPrcs::OnPartChosen() {
  if (m_partCombo.GetCurSel() >= 0) m_part = m_partCombo.GetCurSel();
}
void CDlgSpctmDataPrcs::OnScopeChosen() {
  if (m_scopeCombo.GetCurSel() >= 0) m_scope = m_scopeCombo.GetCurSel();
}

// Handled in the thread that owns the window, so the worker itself need not touch the Exit button
// or m_busy.
LRESULT CDlgSpctmDataPrcs::OnWorkerDone(WPARAM, LPARAM) {
  m_busy = 0;
  if (CWnd* exit = GetDlgItem(IDOK)) exit->EnableWindow(TRUE);
  return 0;
}

// Looks up the current data set and trial afresh, since either may have changed since the last
// command. It must succeed before m_pTrial is used; on failure at least one of the two pointers is
// null.
bool CDlgSpctmDataPrcs::refresh() {
  m_pMEGData = m_pDataSetList ? m_pDataSetList->getSessionData(m_pDataSetList->getCurrentID()) : nullptr;
  m_pTrial = m_pMEGData ? m_pMEGData->getCurrentTrialPt() : nullptr;
  return m_pMEGData && m_pTrial;
}

// Calls op(layer, part) for each chosen pair. With both check boxes set that is 9 calls; with "All
// Class" alone and data type 1 it is (0,1), (1,1) and (2,1); with neither it is the single pair
// from the combo boxes.
template <class Op>
void CDlgSpctmDataPrcs::forLayersAndParts(Op op) {
  for (int layer = 0; layer < 3; ++layer) {
    if (!m_allLayers && layer != m_layer) continue;
    for (int part = 0; part < 3; ++part) {
      if (!m_allParts && part != m_part) continue;
      op(layer, part);
    }
  }
}

// Proposes limits for the cut commands from the current trial, class and data type. It returns 0
// without a trial, a spectrum header or a usable range, and in those cases the limit fields keep
// their earlier values.
int CDlgSpctmDataPrcs::updateDataInfo() {
  if (!refresh()) return 0;
  CString caption;
  caption.Format("Operating on dataset:%s trial:%s", m_pMEGData->getSessionName().toUtf8().c_str(),
                 m_pTrial->getTrialName().toUtf8().c_str());
  if (GetSafeHwnd()) SetWindowText(caption);
  CSpctmTrialqv* header = m_pTrial->getSpctmTrial(false, m_layer);
  if (!header) return 0;
  double minimum = 0, maximum = 0, mean = 0;
  m_pTrial->getSpctmRangeAllChann(&minimum, &maximum, &mean, 0, m_layer, m_part);
  // Written as a negated comparison so that a NaN is refused as well, since comparisons with NaN
  // are false. Constant data is refused too: 5 to 5 gives a width of 0.
  if (!(maximum - minimum > 0)) {
    AfxMessageBox("Spectral data range error!");
    return 0;
  }
  // From here on the values typed by the user are replaced, the fill value included, which goes
  // back to 0.
  m_minimum = minimum;
  m_maximum = maximum;
  m_fill = 0;
  m_timeFirst = header->m_timePt - header->m_timeStep;
  m_timeLast = header->m_timePt;
  m_freqFirst = 0;
  // Frequency ids count from 0, so 64 points give the range 0 to 63.
  m_freqLast = header->m_freqPt - 1;
  if (GetSafeHwnd()) {
    UpdateData(FALSE);
    // UpdateData does not carry the combo box choices, so they are set from the members
    // separately. SetCurSel sends no selection message, so the handlers do not run.
    m_layerCombo.SetCurSel(m_layer);
    m_partCombo.SetCurSel(m_part);
  }
  return 1;
}

// Expects refresh to have succeeded, as m_pTrial is used unchecked. Only the three range texts
// change; the limit fields used by the cuts stay as they are.
int CDlgSpctmDataPrcs::showRange(bool oneChannel) {
  m_pTrial->findSpctmChnl4Show(m_layer, m_part);
  double minimum = 0, maximum = 0, mean = 0;
  if (oneChannel) {
    m_pTrial->getSpctmRange4OneChnlShow(0, -1, &minimum, &maximum, &mean, true, m_layer, m_part);
  } else {
    m_pTrial->getSpctmRangeAllChann(&minimum, &maximum, &mean, 0, m_layer, m_part);
  }
  // Here the message is a notice only: the texts below are still filled and the result is still 1,
  // whereas updateDataInfo stops at the same condition.
  if (!(maximum - minimum > 0)) AfxMessageBox("Spectral data range error!");
  int count = 0;
  INT64 times = 0, freqs = 0;
  m_pTrial->getChnlnumberSpctmTimeFreqPts(&count, &times, &freqs, -1, m_layer);
  // One decimal is shown, so -3.26 and 12.04 read "Range:-3.3<->12.0". The members behind the cut
  // fields are not rounded by this.
  m_rangeText.Format("Range:%.1f<->%.1f", minimum, maximum);
  m_timeText.Format("Time:0<->%lld", static_cast<long long>(times));
  m_freqText.Format("Freq:0<->%lld", static_cast<long long>(freqs));
  // Writes all fields, not just the texts. runCommand has read the controls beforehand, so typed
  // limits come back instead of being lost.
  if (GetSafeHwnd()) UpdateData(FALSE);
  return 1;
}

namespace {

// The ids of the range that are commands; the others are check boxes, texts and the reverse
// normalisation, which has no operation behind it.
bool isCommand(UINT id) {
  // A new command needs an entry here as well as a case in runCommand. With the case alone it is
  // turned away at the start; with the entry alone it falls to the default there and returns 0.
  switch (id) {
    case D::IDC_CUT_EXTRA:
    case D::IDC_CUT_TIME:
    case D::IDC_CUT_FREQ:
    case D::IDC_CORRECT:
    case D::IDC_GET_LIMITS:
    case D::IDC_SELECT_RANGE:
    case D::IDC_TRIAL_RANGE:
    case D::IDC_CHANNEL_RANGE:
    case D::IDM_FREQ_NORMALIZE:
    case D::IDM_GLOBAL_NORMALIZE:
    case D::IDM_MAGNITUDE:
    case D::IDM_POLARITY_REAL:
    case D::IDM_POLARITY_IMAG:
    case D::IDM_PHASE:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Checks come before any change to the data: the id, the typed values, the current trial and then
// whether the data set is busy. Without a window the members are used as they stand. A result of 1
// means that the command's case ran, not that a range was found.
int CDlgSpctmDataPrcs::runCommand(UINT id) {
  if (!isCommand(id)) return 0;
  if (GetSafeHwnd() && !UpdateData(TRUE)) return 0;
  if (!refresh()) return 0;
  // A worker may be writing the same spectra.
  if (m_pMEGData->getProcessing()) {
    AfxMessageBox("The dataset is being processed: try again when it has finished!");
    return 0;
  }
  CWaitCursor wait;
  CMDTrialqv* t = m_pTrial;
  // Summed spectra left as they were before a command would be stale: the views and the spatial
  // offset removal would use means of values that are no longer there.
  enum { kNone, kTrial, kAllTrials } recompute = kTrial;
  // Cases that leave recompute alone get the trial's sums rebuilt afterwards, which is the right
  // default for a command that changes spectra. Those that only read, or have already rebuilt the
  // sums, set kNone.
  switch (id) {
    // Works on the single class and data type in the combo boxes; "All Class" and "All Data Type"
    // take effect only in the cases that go through forLayersAndParts.
    case IDC_CUT_EXTRA:
      t->cutSpctmDataExtrama(m_minimum, m_maximum, m_fill, m_layer, m_part);
      break;
    case IDC_CUT_TIME:
      forLayersAndParts([&](int l, int p) { t->cutSpctmTimeBlock(m_timeFirst, m_timeLast, m_fill, l, p); });
      break;
    case IDC_CUT_FREQ:
      forLayersAndParts([&](int l, int p) { t->cutSpctmFreqBlock(m_freqFirst, m_freqLast, m_fill, l, p); });
      break;
    // The order matters: the spectra are changed first, then the sums are rebuilt, and only then
    // does updateDataInfo measure the range, so that the proposed limits describe the changed
    // data. With the sums already rebuilt, kNone avoids a second pass.
    case IDC_CORRECT:
      forLayersAndParts([&](int l, int p) { t->setAllChnlSpctmNAN2zero(l, p); });
      m_pMEGData->computTrialSpctmAllClassDataType(t, false, false, false, false);
      updateDataInfo();
      recompute = kNone;
      break;
    // More than a read: normSpctmValue2ShrtAllChnl runs on each chosen pair before the limits are
    // taken, which is why the sums are rebuilt here too. The limits and fill value typed before
    // are overwritten.
    case IDC_GET_LIMITS:
      forLayersAndParts([&](int l, int p) { t->normSpctmValue2ShrtAllChnl(true, l, p); });
      m_pMEGData->computTrialSpctmAllClassDataType(t, false, false, false, false);
      updateDataInfo();
      recompute = kNone;
      break;
    case IDC_SELECT_RANGE: {
      t->findSpctmChnl4Show(m_layer, m_part);
      // Copies the selection held in the trial's spectrum header into the time and frequency
      // fields, ready for the block cuts. Without a header the fields keep their values; the
      // minimum, maximum and fill value are untouched either way.
      if (CSpctmTrialqv* h = t->getSpctmTrial(false, m_layer)) {
        m_timeFirst = h->m_selTimeBegin;
        m_timeLast = h->m_selTimeEnd;
        m_freqFirst = h->m_selFreqBegin;
        m_freqLast = h->m_selFreqEnd;
        if (GetSafeHwnd()) UpdateData(FALSE);
      }
      recompute = kNone;
      break;
    }
    case IDC_TRIAL_RANGE:
      showRange(false);
      recompute = kNone;
      break;
    case IDC_CHANNEL_RANGE:
      showRange(true);
      recompute = kNone;
      break;
    case IDM_FREQ_NORMALIZE:
      t->normalizeFreq(0, 1.0, false, m_layer, m_part);
      break;
    case IDM_GLOBAL_NORMALIZE:
      t->normSpctmGlobEachFreqAllChnAllTim_mean(1.0, m_layer, m_part);
      break;
    // This and the polarity and phase cases are asked of the whole data set and take the class but
    // no data type, so the data type combo box has no influence on them.
    case IDM_MAGNITUDE:
      m_pMEGData->doSpctmMagnitude(m_layer);
      recompute = kAllTrials;
      break;
    case IDM_POLARITY_REAL:
    case IDM_POLARITY_IMAG:
      // The first argument is 1 for the real entry and 2 for the imaginary one.
      m_pMEGData->setSpctmPolarity(id == IDM_POLARITY_REAL ? 1 : 2, m_layer);
      recompute = kAllTrials;
      break;
    case IDM_PHASE:
      m_pMEGData->doSpctmPhase(m_layer);
      recompute = kAllTrials;
      break;
    default:
      return 0;
  }
  // After a walk over the whole data set the current trial is asked for again rather than taken
  // from t, which was fetched before the walk. Commands on a single trial can go on using t.
  if (recompute == kTrial) {
    m_pMEGData->computTrialSpctmAllClassDataType(t, false, false, false, false);
  } else if (recompute == kAllTrials) {
    // The dataset's operations walk every trial; the current one's summed spectra are the ones
    // the views show.
    if (CMDTrialqv* current = m_pMEGData->getCurrentTrialPt())
      m_pMEGData->computTrialSpctmAllClassDataType(current, false, false, false, false);
  }
  if (id >= IDM_MAGNITUDE && id <= IDM_POLARITY_IMAG && GetSafeHwnd()) UpdateData(FALSE);
  return 1;
}
