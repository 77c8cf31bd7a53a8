// The standard spectrum display settings: templates, the range taken from the data, the
// scroll bars, the fit buttons and the controlled windows.
#include "display/spectrum/DlgSpctmShowStdSet.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/DataExchange.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/spectrum/MEGSpctmDrawqv.h"
#include "display/spectrum/MEGSpctmShow2DFace.h"
#include "display/wave2d/RangeScrollBars.h"

#include <algorithm>
#include <cmath>

using D = CDlgSpctmShowStdSet;

namespace {

using afxui::Control;

// Two settings windows share one dialog layout, one message map and one set of handlers. A typical
// handler reads the boxes with UpdateData(TRUE), looks up the current dataset and trial, writes
// the selected range into the drawer and invalidates the listed windows, whose next paint shows
// it. The first successful updateControls takes the range from the data and hands it to the
// drawer; later calls read it back from the drawer instead. Spectra are read or recomputed here
// after a check that the dataset is not being processed.
afxui::DialogTemplate settingsTemplate(UINT id, const char* caption, const char* polarity) {
  return {.id = id,
          .caption = caption,
          .cx = 285,
          .cy = 247,
          .fontName = "MS Sans Serif",
          .fontSize = 8,
          .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
          .controls = {
              {D::IDC_KIND, Control::DropDownList, "", 7, 7, 80, 60},
              {D::IDC_TYPE, Control::DropDownList, "", 95, 7, 80, 60},
              {D::IDC_POLARITY, Control::CheckBox, polarity, 185, 9, 95, 10},
              {D::IDC_LOW_LABEL, Control::Text, "", 7, 28, 120, 8},
              {D::IDC_LOW_BAR, Control::ScrollBar, "", 7, 38, 200, 10},
              {D::IDC_SELECT_LOW, Control::Edit, "", 215, 36, 60, 12, ES_AUTOHSCROLL},
              {D::IDC_HIGH_LABEL, Control::Text, "", 7, 54, 120, 8},
              {D::IDC_HIGH_BAR, Control::ScrollBar, "", 7, 64, 200, 10},
              {D::IDC_SELECT_HIGH, Control::Edit, "", 215, 62, 60, 12, ES_AUTOHSCROLL},
              {IDC_STATIC, Control::Text, "Trial Min", 7, 84, 40, 8},
              {D::IDC_TRIAL_MIN, Control::Edit, "", 50, 82, 60, 12, ES_AUTOHSCROLL | ES_READONLY},
              {IDC_STATIC, Control::Text, "Trial Max", 120, 84, 40, 8},
              {D::IDC_TRIAL_MAX, Control::Edit, "", 163, 82, 60, 12, ES_AUTOHSCROLL | ES_READONLY},
              {IDC_STATIC, Control::Text, "Channel Min", 7, 102, 40, 8},
              {D::IDC_CHANNEL_MIN, Control::Edit, "", 50, 100, 60, 12, ES_AUTOHSCROLL | ES_READONLY},
              {IDC_STATIC, Control::Text, "Channel Max", 120, 102, 40, 8},
              {D::IDC_CHANNEL_MAX, Control::Edit, "", 163, 100, 60, 12, ES_AUTOHSCROLL | ES_READONLY},
              {IDC_STATIC, Control::GroupBox, "Color Scale", 7, 120, 130, 30},
              {D::IDC_COLORS_256, Control::RadioButton, "256", 12, 133, 28, 10, WS_GROUP},
              {D::IDC_COLORS_512, Control::RadioButton, "512", 42, 133, 28, 10},
              {D::IDC_COLORS_768, Control::RadioButton, "768", 72, 133, 28, 10},
              {D::IDC_COLORS_1024, Control::RadioButton, "1024", 102, 133, 32, 10},
              {D::IDC_GET_RANGE, Control::PushButton, "Get Data Range", 145, 122, 65, 14, WS_GROUP},
              {D::IDC_CHECK_SPECTRUM, Control::PushButton, "Check Spectrum...", 213, 122, 65, 14},
              {D::IDC_TRIAL_TO_SELECT, Control::PushButton, "Set Trial  to Select", 7, 158, 85, 14},
              {D::IDC_CHANNEL_TO_SELECT, Control::PushButton, "Set Channel to Select", 97, 158, 85, 14},
              {D::IDC_RAW_DATA, Control::PushButton, "Raw Data", 187, 158, 90, 14},
              {D::IDC_AUTOFIT_TRIAL, Control::PushButton, "Autofit Trial Data", 7, 178, 85, 14},
              {D::IDC_AUTOFIT_CHANNEL, Control::PushButton, "Autofit Channel Data", 97, 178, 85, 14},
              {D::IDC_REFRESH, Control::PushButton, "Refresh", 187, 178, 90, 14},
              {D::IDC_UPDATE, Control::PushButton, "Update", 7, 224, 60, 14},
              {D::IDC_APPLY, Control::PushButton, "Apply", 75, 224, 60, 14},
              {IDOK, Control::DefPushButton, "Exit", 217, 224, 60, 14},
          }};
}

// Both templates carry the same control ids and differ in id, caption and polarity text, so the
// base class can serve either window. Being at namespace scope, they are built during static
// initialization.
const afxui::DialogTemplateRegistration registerMeg(settingsTemplate(
    CDlgMegSpctmShowStdSet::IDD, "Standard Display Parameters for 2D MEG Spectrum", "Polarity View"));
const afxui::DialogTemplateRegistration registerEeg(settingsTemplate(
    CDlgEegSpctmShowStdSet::IDD, "Standard Display Parameters for 2D EEG Spectrum", "Magnetic Polarity View"));

}  // namespace

// The list holds plain pointers and owns nothing, so a window must outlive its entry:
// repaintControlledWindows calls into it.
int spctmsettings::addControlledWindow(ControlledWindows& windows, CWnd* window, const char* fullMessage) {
  if (!window) return 0;
  // The whole list is searched before a slot is taken, because an empty slot may precede the
  // entry. With {null, A}, adding A again must give 0 and not fill slot 0.
  for (CWnd* w : windows)
    if (w == window) return 0;
  for (CWnd*& w : windows) {
    if (!w) {
      w = window;
      return 1;
    }
  }
  AfxMessageBox(fullMessage);
  return 0;
}

// Empty slots are skipped and do not end the walk, so the list may have gaps.
void spctmsettings::repaintControlledWindows(const ControlledWindows& windows) {
  for (CWnd* w : windows)
    if (w && w->IsWindowVisible()) w->Invalidate(FALSE);
}

// The trial is replaced on every call and becomes null without a dataset, while the dataset
// survives a null list. A non-null trial therefore implies a non-null dataset.
int spctmsettings::findCurrentTrial(CArrayMEDataSetqv* list, CMEGDataqv*& data, CMDTrialqv*& trial) {
  if (list) data = list->getSessionData(-1);
  trial = data ? data->getTrialqv(-1) : nullptr;
  return trial ? 1 : 0;
}

// A count outside the four, such as 300, selects the 1024 button, and the next applyControls then
// writes 1024 into the drawer.
int spctmsettings::colourIndexOf(int colourCount) {
  switch (colourCount) {
    case 256: return 0;
    case 512: return 1;
    case 768: return 2;
    default: return 3;
  }
}

// Clamping keeps the array access in bounds: -1, which DDX_Radio uses for no checked button, gives
// 256, and 7 gives 1024.
int spctmsettings::colourCountOf(int index) {
  static constexpr int counts[] = {256, 512, 768, 1024};
  return counts[std::clamp(index, 0, 3)];
}

// The derived classes have no message map of their own, so both windows dispatch through this one.
// The four colour buttons share OnApply, so a click takes effect at once. The edit boxes have no
// entry: a typed limit reaches the drawer with the next handler that reads the boxes and writes
// the range.
IMPLEMENT_DYNAMIC(CDlgSpctmShowStdSet, CDialogEx)
IMPLEMENT_DYNAMIC(CDlgMegSpctmShowStdSet, CDlgSpctmShowStdSet)
IMPLEMENT_DYNAMIC(CDlgEegSpctmShowStdSet, CDlgSpctmShowStdSet)
BEGIN_MESSAGE_MAP(CDlgSpctmShowStdSet, CDialogEx)
  ON_CBN_SELCHANGE(CDlgSpctmShowStdSet::IDC_KIND, &CDlgSpctmShowStdSet::OnSelchangeKind)
  ON_CBN_SELCHANGE(CDlgSpctmShowStdSet::IDC_TYPE, &CDlgSpctmShowStdSet::OnSelchangeType)
  ON_BN_CLICKED(CDlgSpctmShowStdSet::IDC_POLARITY, &CDlgSpctmShowStdSet::OnPolarity)
  ON_WM_HSCROLL()
  ON_BN_CLICKED(CDlgSpctmShowStdSet::IDC_GET_RANGE, &CDlgSpctmShowStdSet::OnGetDataRange)
  ON_BN_CLICKED(CDlgSpctmShowStdSet::IDC_TRIAL_TO_SELECT, &CDlgSpctmShowStdSet::OnSetTrialToSelect)
  ON_BN_CLICKED(CDlgSpctmShowStdSet::IDC_CHANNEL_TO_SELECT, &CDlgSpctmShowStdSet::OnSetChannelToSelect)
  ON_BN_CLICKED(CDlgSpctmShowStdSet::IDC_CHECK_SPECTRUM, &CDlgSpctmShowStdSet::OnCheckSpectrum)
  ON_BN_CLICKED(CDlgSpctmShowStdSet::IDC_AUTOFIT_TRIAL, &CDlgSpctmShowStdSet::OnAutofitTrial)
  ON_BN_CLICKED(CDlgSpctmShowStdSet::IDC_AUTOFIT_CHANNEL, &CDlgSpctmShowStdSet::OnAutofitChannel)
  ON_BN_CLICKED(CDlgSpctmShowStdSet::IDC_RAW_DATA, &CDlgSpctmShowStdSet::OnRawData)
  ON_BN_CLICKED(CDlgSpctmShowStdSet::IDC_REFRESH, &CDlgSpctmShowStdSet::OnRefresh)
  ON_BN_CLICKED(CDlgSpctmShowStdSet::IDC_UPDATE, &CDlgSpctmShowStdSet::OnUpdate)
  ON_BN_CLICKED(CDlgSpctmShowStdSet::IDC_APPLY, &CDlgSpctmShowStdSet::OnApply)
  ON_BN_CLICKED(CDlgSpctmShowStdSet::IDC_COLORS_256, &CDlgSpctmShowStdSet::OnApply)
  ON_BN_CLICKED(CDlgSpctmShowStdSet::IDC_COLORS_512, &CDlgSpctmShowStdSet::OnApply)
  ON_BN_CLICKED(CDlgSpctmShowStdSet::IDC_COLORS_768, &CDlgSpctmShowStdSet::OnApply)
  ON_BN_CLICKED(CDlgSpctmShowStdSet::IDC_COLORS_1024, &CDlgSpctmShowStdSet::OnApply)
END_MESSAGE_MAP()

void CDlgSpctmShowStdSet::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  // The combo and scroll bar members are attached to their controls here, so they cannot be used
  // as controls before the first exchange.
  DDX_Control(pDX, IDC_KIND, m_kindCombo);
  DDX_Control(pDX, IDC_TYPE, m_typeCombo);
  DDX_Control(pDX, IDC_LOW_BAR, m_lowBar);
  DDX_Control(pDX, IDC_HIGH_BAR, m_highBar);
  DDX_Check(pDX, IDC_POLARITY, m_polarityView);
  DDX_Text(pDX, IDC_SELECT_LOW, m_selectLow);
  DDX_Text(pDX, IDC_SELECT_HIGH, m_selectHigh);
  // The four range boxes are read-only but still travel both ways. After new values are put into
  // these members, UpdateData(FALSE) has to run before the next UpdateData(TRUE), or the old text
  // overwrites them.
  DDX_Text(pDX, IDC_TRIAL_MIN, m_trialMin);
  DDX_Text(pDX, IDC_TRIAL_MAX, m_trialMax);
  DDX_Text(pDX, IDC_CHANNEL_MIN, m_channelMin);
  DDX_Text(pDX, IDC_CHANNEL_MAX, m_channelMax);
  DDX_Text(pDX, IDC_LOW_LABEL, m_lowLabel);
  DDX_Text(pDX, IDC_HIGH_LABEL, m_highLabel);
  // The index follows the order of the buttons in the template, 256, 512, 768, 1024, and not their
  // ids, which are in another order. The WS_GROUP style on the 256 button and on the button after
  // 1024 bounds the group.
  DDX_Radio(pDX, IDC_COLORS_256, m_colorIndex);
}

BOOL CDlgSpctmShowStdSet::OnInitDialog() {
  // The base call comes first because it attaches the combos and bars used below.
  CDialogEx::OnInitDialog();
  SetIcon(afxui::loadIcon(2007), TRUE);
  // The position of a string is the value stored in m_kind or m_type, so reordering the strings
  // changes which spectra are requested.
  for (const char* k : {"Active", "Control", "Results"}) m_kindCombo.AddString(CString(k));
  for (const char* t : {"Real Data", "Imag Data", "Power/Phase"}) m_typeCombo.AddString(CString(t));
  m_kindCombo.SetCurSel(m_kind);
  m_typeCombo.SetCurSel(m_type);
  rangebars::initBar(m_lowBar);
  rangebars::initBar(m_highBar);
  updateControls();
  // updateControls returns early without a usable trial or with an empty range, so the members are
  // shown here in any case.
  UpdateData(FALSE);
  return TRUE;
}

int CDlgSpctmShowStdSet::addControlledWindow(CWnd* window) {
  return spctmsettings::addControlledWindow(m_controlled, window);
}

void CDlgSpctmShowStdSet::repaintControlledWindows() { spctmsettings::repaintControlledWindows(m_controlled); }

int CDlgSpctmShowStdSet::checkCurrentTrial() {
  return spctmsettings::findCurrentTrial(m_dataSets, m_crntData, m_crntTrial);
}

// Refreshes m_crntData and m_crntTrial as a side effect. The dataset needs no null test, since a
// trial is found only through one.
bool CDlgSpctmShowStdSet::usableTrial() {
  // While a worker changes the dataset its spectra are neither read nor recomputed here.
  return checkCurrentTrial() && !m_crntData->getProcessing();
}

// Needs a current trial, so callers check usableTrial first. The kept trial limits change only on
// success; the two outputs may hold the rejected range after false.
bool CDlgSpctmShowStdSet::trialRange(int recompute, double& minimum, double& maximum) {
  double mean = 0;
  minimum = maximum = 0;
  m_crntTrial->getSpctmRangeAllChann(&minimum, &maximum, &mean, recompute, m_kind, m_type);
  // Written as a negated comparison so that a NaN range is refused together with an empty or
  // reversed one.
  if (!(maximum - minimum > 0)) {
    AfxMessageBox("Spectral data range error!");
    return false;
  }
  m_trialMin = minimum;
  m_trialMax = maximum;
  return true;
}

// Select high becomes the drawer's maximum and select low its threshold. Without a drawer the
// selection stays in the dialog.
void CDlgSpctmShowStdSet::writeRange() {
  if (!m_drawer) return;
  m_drawer->m_stdMax = m_selectHigh;
  m_drawer->m_stdThreshold = m_selectLow;
}

int CDlgSpctmShowStdSet::updateControls() {
  if (!usableTrial()) return 0;
  if (m_drawer) {
    if (m_crntTrial->getSpctmTrial(false, m_kind)) {
      // The flag is cleared only after the range has been computed and written, so a missing
      // spectrum or an empty range leaves the first-time setup to be tried again by the next call.
      if (m_firstRange) {
        double mn = 0, mx = 0, spare = 0;
        if (!trialRange(1, mn, mx)) return 0;
        m_crntTrial->findSpctmChnl4Show(m_kind, m_type);
        m_crntTrial->getSpctmRange4OneChnlShow(m_groupMode, -1, &m_channelMin, &m_channelMax, &spare, true, m_kind,
                                                m_type);
        rangebars::firstSelection(mn, mx, m_selectLow, m_selectHigh);
        writeRange();
        m_firstRange = 0;
      } else {
        // From now on the drawer's values win, so limits typed but not yet applied are replaced
        // here.
        m_selectHigh = m_drawer->m_stdMax;
        m_selectLow = m_drawer->m_stdThreshold;
      }
    }
    // SetCurSel sends no selection-change notification, so this does not run the combo handlers.
    // The handle tests allow a call before the window exists.
    if (m_kindCombo.GetSafeHwnd()) m_kindCombo.SetCurSel(m_kind);
    if (m_typeCombo.GetSafeHwnd()) m_typeCombo.SetCurSel(m_type);
    m_lowLabel.Format("select low:%0.3f", m_selectLow);
    m_highLabel.Format("select high:%0.3f", m_selectHigh);
    updateScrollBars();
    m_colorIndex = spctmsettings::colourIndexOf(m_drawer->m_colorCount);
  }
  if (GetSafeHwnd()) UpdateData(FALSE);
  return 1;
}

// The reverse of updateControls. It takes neither kind nor type from the combos and repaints
// nothing; callers do that.
int CDlgSpctmShowStdSet::applyControls() {
  if (GetSafeHwnd()) UpdateData(TRUE);
  if (m_drawer) {
    writeRange();
    m_drawer->m_colorCount = spctmsettings::colourCountOf(m_colorIndex);
  }
  return 1;
}

void CDlgSpctmShowStdSet::updateScrollBars() {
  // One scroll step is 1/1024 of the larger trial magnitude. For a trial range of -2048 to 1024
  // the step is 2, and a select high of 1024 puts the thumb at 512.
  const double step = std::max(std::fabs(m_trialMax), std::fabs(m_trialMin)) / 1024;
  // Before a range is known both limits are 0 and so is the step; returning leaves the thumbs
  // alone and avoids the division.
  if (!(std::fabs(step) > 1e-7)) return;
  // Converting a double outside the range of int is undefined, so the quotient is limited first.
  auto position = [](double v) { return static_cast<int>(std::clamp(v, -1e9, 1e9)); };
  m_lowBar.SetScrollPos(position(std::fabs(m_selectLow) / step));
  m_highBar.SetScrollPos(position(std::fabs(m_selectHigh) / step));
}

int CDlgSpctmShowStdSet::scrollSelect(UINT code, UINT pos, CScrollBar* bar, bool low) {
  // Typed limits are read before anything changes, because the UpdateData(FALSE) at the end
  // rewrites all boxes from the members.
  UpdateData(TRUE);
  if (!m_drawer || !bar) return 0;
  SCROLLINFO info;
  bar->GetScrollInfo(&info);
  int p = bar->GetScrollPos();
  switch (code) {
    case SB_LINELEFT: p -= 1; break;
    case SB_LINERIGHT: p += 1; break;
    // The page size is unsigned; the cast keeps the arithmetic signed, so paging past the left end
    // gives a negative position instead of a huge one.
    case SB_PAGELEFT: p -= static_cast<int>(info.nPage); break;
    case SB_PAGERIGHT: p += static_cast<int>(info.nPage); break;
    case SB_LEFT: p = info.nMin; break;
    case SB_RIGHT: p = info.nMax; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: p = static_cast<int>(pos); break;
    // SB_ENDSCROLL arrives here and leaves the position as it is.
    default: break;
  }
  // The bar limits the position to its range, and reading it back gives the value really used. On
  // a bar starting at 0, position 3 less a page of 10 comes back as 0.
  bar->SetScrollPos(p);
  p = bar->GetScrollPos();
  const double value = std::fabs(m_trialMax) / 1024 * p;
  if (low) {
    m_selectLow = value;
    m_drawer->m_stdThreshold = value;
    m_lowLabel.Format("Select Low:%0.3f", value);
  } else {
    m_selectHigh = value;
    m_drawer->m_stdMax = value;
    m_highLabel.Format("Select High: %0.3f", value);
  }
  UpdateData(FALSE);
  repaintControlledWindows();
  return 1;
}

int CDlgSpctmShowStdSet::scrollSelectLow(UINT code, UINT pos, CScrollBar* bar) { return scrollSelect(code, pos, bar, true); }
int CDlgSpctmShowStdSet::scrollSelectHigh(UINT code, UINT pos, CScrollBar* bar) {
  return scrollSelect(code, pos, bar, false);
}

// The bar is recognized by address, which works because DDX_Control tied the two members to their
// windows.
void CDlgSpctmShowStdSet::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
  if (bar == &m_lowBar) scrollSelectLow(code, pos, bar);
  else if (bar == &m_highBar) scrollSelectHigh(code, pos, bar);
}

// For -8 to 4 this selects 0 to 4; for 2 to 10 it selects 2 to 5. The thumbs are placed on the
// scale of the trial limits, so a caller with a new trial range must have stored it already.
int CDlgSpctmShowStdSet::autofitRange(double low, double high) {
  m_selectHigh = 0.5 * std::max(std::fabs(high), std::fabs(low));
  m_selectLow = low <= 0 ? 0 : std::fabs(low);
  writeRange();
  updateScrollBars();
  repaintControlledWindows();
  if (GetSafeHwnd()) UpdateData(FALSE);
  return 1;
}

void CDlgSpctmShowStdSet::OnSelchangeKind() {
  // Typed limits and the colour choice are saved to the drawer before the kind changes. The shown
  // trial and channel ranges are not read again here.
  applyControls();
  const int selection = m_kindCombo.GetCurSel();
  if (selection >= 0) m_kind = selection;
  repaintControlledWindows();
}

void CDlgSpctmShowStdSet::OnSelchangeType() {
  applyControls();
  const int selection = m_typeCombo.GetCurSel();
  // Without a choice neither the facade nor the windows are told, unlike OnSelchangeKind, which
  // repaints anyway.
  if (selection < 0) return;
  m_type = selection;
  if (m_facade) m_facade->sendMessageX(4, m_kind, m_type);
  repaintControlledWindows();
}

// Only the polarity goes to the drawer. Limits typed before the click are read into the members
// but not applied.
void CDlgSpctmShowStdSet::OnPolarity() {
  UpdateData(TRUE);
  if (m_drawer) m_drawer->m_polarity = m_polarityView;
  repaintControlledWindows();
}

// Recomputes and shows the trial and channel ranges while the selected limits stay as typed.
// Without a usable trial it returns silently.
void CDlgSpctmShowStdSet::OnGetDataRange() {
  UpdateData(TRUE);
  if (!usableTrial() || !m_drawer) return;
  double mn = 0, mx = 0, spare = 0;
  if (!trialRange(1, mn, mx)) return;
  m_crntTrial->findSpctmChnl4Show(m_kind, m_type);
  m_crntTrial->getSpctmRange4OneChnlShow(m_groupMode, -1, &m_channelMin, &m_channelMax, &spare, true, m_kind, m_type);
  updateScrollBars();
  repaintControlledWindows();
  UpdateData(FALSE);
}

void CDlgSpctmShowStdSet::OnSetTrialToSelect() {
  UpdateData(TRUE);
  if (!usableTrial() || !m_drawer) return;
  double mn = 0, mx = 0;
  // The 0 asks for no recomputation, unlike Get Data Range. The new selection reaches the drawer,
  // but no window is invalidated here.
  if (!trialRange(0, mn, mx)) return;
  rangebars::selectionOf(mn, mx, m_selectLow, m_selectHigh);
  writeRange();
  UpdateData(FALSE);
}

void CDlgSpctmShowStdSet::OnSetChannelToSelect() {
  UpdateData(TRUE);
  if (!usableTrial() || !m_drawer) return;
  double spare = 0;
  m_crntTrial->getSpctmRange4OneChnlShow(m_groupMode, -1, &m_channelMin, &m_channelMax, &spare, true, m_kind, m_type);
  rangebars::selectionOf(m_channelMin, m_channelMax, m_selectLow, m_selectHigh);
  writeRange();
  UpdateData(FALSE);
}

// The counterpart of usableTrial for actions that recompute spectra: it makes the same two checks
// but tells the user why nothing happens.
bool CDlgSpctmShowStdSet::spectraMayChange() {
  if (!checkCurrentTrial()) {
    AfxMessageBox("Is there any MEG data?!");
    return false;
  }
  if (m_crntData->getProcessing()) {
    AfxMessageBox("MEG data processing in progress...");
    return false;
  }
  return true;
}

void CDlgSpctmShowStdSet::OnCheckSpectrum() {
  if (!spectraMayChange()) return;
  m_crntData->computTrialSpctmAllPro(m_crntTrial, true);
}

// Can be called without a window. A missing trial, drawer or spectrum gives 0 silently; an empty
// range gives 0 after a message.
int CDlgSpctmShowStdSet::autofitTrialData() {
  if (GetSafeHwnd()) UpdateData(TRUE);
  if (!usableTrial() || !m_drawer || !m_crntTrial->getSpctmTrial(false, m_kind)) return 0;
  double mn = 0, mx = 0;
  // Stores the new trial limits before autofitRange uses them to scale the thumbs.
  if (!trialRange(1, mn, mx)) return 0;
  return autofitRange(mn, mx);
}

void CDlgSpctmShowStdSet::OnAutofitTrial() { autofitTrialData(); }

void CDlgSpctmShowStdSet::OnAutofitChannel() {
  UpdateData(TRUE);
  if (!usableTrial() || !m_drawer) return;
  m_crntTrial->findSpctmChnl4Show(m_kind, m_type);
  double a = 0, b = 0, spare = 0;
  m_crntTrial->getSpctmRange4OneChnlShowAbs(m_groupMode, -1, &a, &b, &spare, true, m_kind, m_type);
  // The channel boxes receive the values of the Abs call here, and not those of the call Get Data
  // Range uses.
  m_channelMin = a;
  m_channelMax = b;
  autofitRange(a, b);
}

void CDlgSpctmShowStdSet::OnRawData() {
  if (!spectraMayChange()) return;
  m_crntTrial->reloadSpctmDataAll();
  m_crntData->computTrialSpctmAllPro(nullptr, true);
  repaintControlledWindows();
}

void CDlgSpctmShowStdSet::OnRefresh() { repaintControlledWindows(); }
// Update copies from the drawer into the dialog and Apply copies the other way; Refresh merely
// repaints.
void CDlgSpctmShowStdSet::OnUpdate() { updateControls(); }

void CDlgSpctmShowStdSet::OnApply() {
  applyControls();
  repaintControlledWindows();
}
