// The virtual spectrum display settings: template, ranges from the set, the scroll bars, the
// select and fit buttons, the colour count and the registered windows.
#include "display/virtual_spectrum/DlgVirtSpctmShowStdSet.h"

#include "afx/MessageBox.h"
#include "afxui/DataExchange.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/spectrum/DlgSpctmShowStdSet.h"
#include "display/virtual_spectrum/StaticVirtSpctm1C.h"
#include "display/virtual_spectrum/VirtSpctmDraw.h"
#include "display/virtual_spectrum/VirtSpctmShow2DFace.h"
#include "display/wave2d/RangeScrollBars.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlSpctm.h"

#include <algorithm>
#include <cmath>

using D = CDlgVirtSpctmShowStdSet;

namespace {

using afxui::Control;

// Edits the selected value range, colour count, data kind and polarity used to draw virtual
// spectra. The values exist twice, in the dialog's fields and in drawer, which is shared with the
// map window. takeControls and fillControls move them between controls and fields, while
// applyControls, selectFrom and scrollSelect carry them on to drawer. trialRange and channelRange
// read the extremes of the set, from which selectFrom derives a selection and setScrollPositions
// places the bars. Handlers that change the drawing end in repaintWindows, which serves the
// windows added by registerWindow. drawer and dataSetList have to be supplied from outside before
// resetControls can do its work.
const afxui::DialogTemplateRegistration registerSettings({
    .id = D::IDD,
    .caption = "Standard Display Parameters for 2D Spectrum",
    .cx = 285,
    .cy = 247,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {D::IDC_UNUSED, Control::DropDownList, "", 7, 7, 80, 60, WS_DISABLED},
        {D::IDC_KIND, Control::DropDownList, "", 95, 7, 80, 60},
        {D::IDC_POLARITY, Control::CheckBox, "Magnetic Polarity View", 185, 9, 95, 10},
        {D::IDC_LOW_TEXT, Control::Text, "Select Min", 7, 28, 120, 8},
        {D::IDC_LOW_BAR, Control::ScrollBar, "", 7, 38, 200, 10},
        {D::IDC_SELECT_LOW, Control::Edit, "", 215, 36, 60, 12, ES_AUTOHSCROLL},
        {D::IDC_HIGH_TEXT, Control::Text, "Select Max", 7, 54, 120, 8},
        {D::IDC_HIGH_BAR, Control::ScrollBar, "", 7, 64, 200, 10},
        {D::IDC_SELECT_HIGH, Control::Edit, "", 215, 62, 60, 12, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Trial Min", 7, 84, 40, 8},
        {D::IDC_TRIAL_MIN, Control::Edit, "", 50, 82, 60, 12, ES_AUTOHSCROLL | ES_READONLY},
        {IDC_STATIC, Control::Text, "Trial Max", 120, 84, 40, 8},
        {D::IDC_TRIAL_MAX, Control::Edit, "", 163, 82, 60, 12, ES_AUTOHSCROLL | ES_READONLY},
        {IDC_STATIC, Control::Text, "Chnl Min", 7, 102, 40, 8},
        {D::IDC_CHANNEL_MIN, Control::Edit, "", 50, 100, 60, 12, ES_AUTOHSCROLL | ES_READONLY},
        {IDC_STATIC, Control::Text, "Chnl Max", 120, 102, 40, 8},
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
    }});

// An alias and not a second number, so that the conversions here and the helpers in rangebars keep
// to one limit.
constexpr int kBarMax = rangebars::kBarMax;

}  // namespace

// The four colour buttons share OnApply, so choosing a count takes effect at once, together with
// any values typed but not yet applied.
IMPLEMENT_DYNAMIC(CDlgVirtSpctmShowStdSet, CDialogEx)
BEGIN_MESSAGE_MAP(CDlgVirtSpctmShowStdSet, CDialogEx)
  ON_CBN_SELCHANGE(CDlgVirtSpctmShowStdSet::IDC_KIND, &CDlgVirtSpctmShowStdSet::OnSelchangeKind)
  ON_BN_CLICKED(CDlgVirtSpctmShowStdSet::IDC_POLARITY, &CDlgVirtSpctmShowStdSet::OnPolarity)
  ON_WM_HSCROLL()
  ON_BN_CLICKED(CDlgVirtSpctmShowStdSet::IDC_GET_RANGE, &CDlgVirtSpctmShowStdSet::OnGetDataRange)
  ON_BN_CLICKED(CDlgVirtSpctmShowStdSet::IDC_TRIAL_TO_SELECT, &CDlgVirtSpctmShowStdSet::OnSetTrialToSelect)
  ON_BN_CLICKED(CDlgVirtSpctmShowStdSet::IDC_CHANNEL_TO_SELECT, &CDlgVirtSpctmShowStdSet::OnSetChannelToSelect)
  ON_BN_CLICKED(CDlgVirtSpctmShowStdSet::IDC_CHECK_SPECTRUM, &CDlgVirtSpctmShowStdSet::OnCheckSpectrum)
  ON_BN_CLICKED(CDlgVirtSpctmShowStdSet::IDC_AUTOFIT_TRIAL, &CDlgVirtSpctmShowStdSet::OnAutofitTrial)
  ON_BN_CLICKED(CDlgVirtSpctmShowStdSet::IDC_AUTOFIT_CHANNEL, &CDlgVirtSpctmShowStdSet::OnAutofitChannel)
  ON_BN_CLICKED(CDlgVirtSpctmShowStdSet::IDC_RAW_DATA, &CDlgVirtSpctmShowStdSet::OnRawData)
  ON_BN_CLICKED(CDlgVirtSpctmShowStdSet::IDC_REFRESH, &CDlgVirtSpctmShowStdSet::OnRefresh)
  ON_BN_CLICKED(CDlgVirtSpctmShowStdSet::IDC_UPDATE, &CDlgVirtSpctmShowStdSet::OnUpdate)
  ON_BN_CLICKED(CDlgVirtSpctmShowStdSet::IDC_APPLY, &CDlgVirtSpctmShowStdSet::OnApply)
  ON_BN_CLICKED(CDlgVirtSpctmShowStdSet::IDC_COLORS_256, &CDlgVirtSpctmShowStdSet::OnApply)
  ON_BN_CLICKED(CDlgVirtSpctmShowStdSet::IDC_COLORS_512, &CDlgVirtSpctmShowStdSet::OnApply)
  ON_BN_CLICKED(CDlgVirtSpctmShowStdSet::IDC_COLORS_768, &CDlgVirtSpctmShowStdSet::OnApply)
  ON_BN_CLICKED(CDlgVirtSpctmShowStdSet::IDC_COLORS_1024, &CDlgVirtSpctmShowStdSet::OnApply)
END_MESSAGE_MAP()

void CDlgVirtSpctmShowStdSet::DoDataExchange(CDataExchange* pDX) {
  // UpdateData runs this in both directions. When a number does not parse, the transfer stops
  // there: fields listed earlier already hold their new values, later ones keep the old.
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_KIND, kindCombo);
  DDX_Control(pDX, IDC_LOW_BAR, lowBar);
  DDX_Control(pDX, IDC_HIGH_BAR, highBar);
  DDX_Check(pDX, IDC_POLARITY, polarityCheck);
  DDX_Text(pDX, IDC_LOW_TEXT, lowText);
  DDX_Text(pDX, IDC_HIGH_TEXT, highText);
  DDX_Text(pDX, IDC_SELECT_LOW, selectLowValue);
  DDX_Text(pDX, IDC_SELECT_HIGH, selectHighValue);
  DDX_Text(pDX, IDC_TRIAL_MIN, trialMin);
  DDX_Text(pDX, IDC_TRIAL_MAX, trialMax);
  DDX_Text(pDX, IDC_CHANNEL_MIN, channelMin);
  DDX_Text(pDX, IDC_CHANNEL_MAX, channelMax);
  // Only the first button of the group is named. The choice is the index 0 to 3 within the group,
  // which ends at the next control with WS_GROUP, the Get Data Range button, so these four must
  // stay together in the template.
  DDX_Radio(pDX, IDC_COLORS_256, colourChoice);
}

BOOL CDlgVirtSpctmShowStdSet::OnInitDialog() {
  // The base call attaches the combo box and both bars to their members; they cannot be used
  // before it.
  CDialogEx::OnInitDialog();
  SetIcon(afxui::loadIcon(2142), TRUE);
  for (const char* k : {"Real Data", "Imag Data", "Junction"}) kindCombo.AddString(CString(k));
  // The position in the list is the dataKind value, so the order of the strings above matters.
  kindCombo.SetCurSel(dataKind);
  // The bars are set up before resetControls, which may already place them.
  rangebars::initBar(lowBar);
  rangebars::initBar(highBar);
  resetControls();
  // resetControls returns early when there is no set or no drawer, so the fields are written once
  // more here to show their present values in that case too.
  fillControls();
  return TRUE;
}

int CDlgVirtSpctmShowStdSet::registerWindow(CWnd* window) {
  return spctmsettings::addControlledWindow(windows, window);
}

void CDlgVirtSpctmShowStdSet::repaintWindows() { spctmsettings::repaintControlledWindows(windows); }

int CDlgVirtSpctmShowStdSet::fetchSpectrumFace() {
  return virtspctm::fetchSpectrumFace(dataSetList, dataSet, trial, spectrumSet);
}

// The order of the test matters: dataSet is read only after the lookup has succeeded.
bool CDlgVirtSpctmShowStdSet::usable() {
  // While a worker changes the dataset its spectra are neither read nor recomputed here.
  return fetchSpectrumFace() && !dataSet->getProcessing();
}

// With no window yet there is nothing to read, and the fields count as valid.
bool CDlgVirtSpctmShowStdSet::takeControls() { return !GetSafeHwnd() || UpdateData(TRUE); }

void CDlgVirtSpctmShowStdSet::fillControls() {
  if (GetSafeHwnd()) UpdateData(FALSE);
}

// Reads the range over all channels. A failure is reported to the user here, so callers just
// return, and trialMin and trialMax keep their former values.
bool CDlgVirtSpctmShowStdSet::trialRange(int scan) {
  double minimum = 0, maximum = 0, mean = 0;
  // A set with no spectrum of the kind answers 0 with a made-up range of -1 to 1.
  const INT64 found = spectrumSet->getSpctmRangeAllChann(&minimum, &maximum, &mean, scan, dataKind);
  // An empty range is refused as well: a minimum and maximum of 3 differ by 0. Written as a
  // negated comparison, the test also catches NaN, for which a plain "less or equal" would be
  // false.
  if (found <= 0 || !(maximum - minimum > 0)) {
    AfxMessageBox("Spectral data range error!");
    return false;
  }
  trialMin = minimum;
  trialMax = maximum;
  return true;
}

// Fails without a message, unlike trialRange. resetControls and OnGetDataRange ignore the result
// and go on with the old channel values, while the buttons that derive a selection from it stop.
bool CDlgVirtSpctmShowStdSet::channelRange(bool absolute) {
  double minimum = 0, maximum = 0, mean = 0;
  const int found = absolute
                        ? spectrumSet->getSpctmRange4OneChnlShowAbs(showSource, -1, &minimum, &maximum, &mean, true,
                                                                    dataKind)
                        : spectrumSet->getSpctmRange4OneChnlShow(showSource, -1, &minimum, &maximum, &mean, true,
                                                                 dataKind);
  if (!found) return false;
  channelMin = minimum;
  channelMax = maximum;
  return true;
}

// Sets the fields and drawer together; the caller still has to write the controls and repaint. A
// fit halves the upper value only: a selection of 0 to 10 becomes 0 to 5, so values in the upper
// half lie beyond the selected range.
void CDlgVirtSpctmShowStdSet::selectFrom(double minimum, double maximum, bool fit) {
  rangebars::selectionOf(minimum, maximum, selectLowValue, selectHighValue);
  if (fit) selectHighValue /= 2;
  if (drawer) {
    drawer->selectHigh = selectHighValue;
    drawer->selectLow = selectLowValue;
  }
}

void CDlgVirtSpctmShowStdSet::setScrollPositions() {
  // The larger magnitude of the trial range stands for the full bar. With a trial from -8 to 4, a
  // selected high of 4 puts its bar at half of kBarMax.
  const double s = std::max(std::fabs(trialMax), std::fabs(trialMin)) / kBarMax;
  // A scale near 0 would make the divisions below blow up, so the bars stay where they are. NaN
  // fails the comparison and ends here too.
  if (!(std::fabs(s) > 0.0000001)) return;
  // A select value far beyond the trial range puts its bar at the end.
  if (lowBar.GetSafeHwnd()) lowBar.SetScrollPos(rangebars::barPosition(std::fabs(selectLowValue) / s));
  if (highBar.GetSafeHwnd()) highBar.SetScrollPos(rangebars::barPosition(std::fabs(selectHighValue) / s));
}

// The first successful call derives the selection from the data and gives it to drawer; later
// calls go the other way and take over what drawer holds. Returns 0 with nothing changed when the
// set, the drawer or the data is not available.
int CDlgVirtSpctmShowStdSet::resetControls() {
  if (!usable() || !drawer) return 0;
  if (firstReset) {
    if (!trialRange(1)) return 0;
    spectrumSet->findSpctmChnl4Show(dataKind);
    channelRange(false);
    rangebars::firstSelection(trialMin, trialMax, selectLowValue, selectHighValue);
    drawer->selectHigh = selectHighValue;
    drawer->selectLow = selectLowValue;
    // Cleared only after the trial range was read, so a failed first attempt is made again at the
    // next call.
    firstReset = 0;
  } else {
    // Replaces values typed in the dialog but not applied, since drawer may have been changed
    // elsewhere in the meantime.
    selectHighValue = drawer->selectHigh;
    selectLowValue = drawer->selectLow;
  }
  if (kindCombo.GetSafeHwnd()) kindCombo.SetCurSel(dataKind);
  lowText.Format("select low:%0.3f", selectLowValue);
  highText.Format("select high:%0.3f", selectHighValue);
  setScrollPositions();
  // The reverse of colourCountOf in applyControls, turning the stored count back into a button
  // index.
  colourChoice = spctmsettings::colourIndexOf(drawer->colorCount);
  fillControls();
  return 1;
}

// Returns 1 on a failed transfer as well, so the result does not tell callers whether drawer was
// updated.
int CDlgVirtSpctmShowStdSet::applyControls() {
  // A field that does not parse has been reported; the drawer keeps its settings.
  if (!takeControls()) return 1;
  if (drawer) {
    drawer->selectHigh = selectHighValue;
    drawer->selectLow = selectLowValue;
    drawer->colorCount = spctmsettings::colourCountOf(colourChoice);
  }
  return 1;
}

void CDlgVirtSpctmShowStdSet::OnApply() {
  applyControls();
  repaintWindows();
}

void CDlgVirtSpctmShowStdSet::OnSelchangeKind() {
  // Typed values are carried to drawer first, so the repaint at the end uses them together with
  // the new kind.
  applyControls();
  const int selection = kindCombo.GetCurSel();
  if (selection < 0) return;
  dataKind = selection;
  // dataKind is this dialog's own field; the facade is the route by which the new kind is passed
  // on from here.
  if (facade) facade->sendMessageX(4, dataKind);
  repaintWindows();
}

int CDlgVirtSpctmShowStdSet::scrollSelect(UINT code, UINT pos, CScrollBar* bar, bool low) {
  // The controls are read first because fillControls below rewrites them all; without this, text
  // typed in the other fields would be lost on each scroll.
  if (!takeControls() || !drawer || !bar) return 0;
  // A scroll bar control does not move its own thumb on a scroll message, so the position is
  // updated here before GetScrollPos reads it back.
  rangebars::scrolledPosition(*bar, code, pos);
  const double value = std::fabs(trialMax) / kBarMax * bar->GetScrollPos();
  if (low) {
    selectLowValue = value;
    drawer->selectLow = value;
    lowText.Format("Select Low:%0.3f", value);
  } else {
    selectHighValue = value;
    drawer->selectHigh = value;
    highText.Format("Select High: %0.3f", value);
  }
  fillControls();
  repaintWindows();
  return 1;
}

void CDlgVirtSpctmShowStdSet::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
  // The sender is recognised by the address of its member, so a scroll message from anything else,
  // including a null bar, is ignored.
  if (bar == &lowBar) scrollSelect(code, pos, bar, true);
  else if (bar == &highBar) scrollSelect(code, pos, bar, false);
}

// Renews the ranges but not the selection; only the bars move, because their scale follows the
// trial. With a selected high of 5, a trial magnitude growing from 10 to 20 takes its bar from a
// half to a quarter.
void CDlgVirtSpctmShowStdSet::OnGetDataRange() {
  if (!takeControls() || !usable() || !drawer) return;
  if (!trialRange(1)) return;
  channelRange(false);
  setScrollPositions();
  repaintWindows();
  fillControls();
}

void CDlgVirtSpctmShowStdSet::OnSetTrialToSelect() {
  if (!takeControls() || !usable() || !trialRange(0)) return;
  selectFrom(trialMin, trialMax, false);
  fillControls();
}

// Takes the signed channel range and does not halve it, where Autofit Channel reads the absolute
// one and does. A missing drawer is allowed here, as selectFrom tests for it.
void CDlgVirtSpctmShowStdSet::OnSetChannelToSelect() {
  if (!takeControls() || !usable() || !channelRange(false)) return;
  selectFrom(channelMin, channelMax, false);
  fillControls();
}

void CDlgVirtSpctmShowStdSet::OnAutofitTrial() {
  if (!takeControls() || !usable() || !drawer || !trialRange(1)) return;
  selectFrom(trialMin, trialMax, true);
  // Has to follow selectFrom, since the bars are placed from the selection it has just stored.
  setScrollPositions();
  repaintWindows();
  fillControls();
}

void CDlgVirtSpctmShowStdSet::OnAutofitChannel() {
  if (!takeControls() || !usable() || !drawer) return;
  spectrumSet->findSpctmChnl4Show(dataKind);
  // Leaves silently when the channel has no range, with the selection and the bars as they were.
  if (!channelRange(true)) return;
  selectFrom(channelMin, channelMax, true);
  setScrollPositions();
  repaintWindows();
  fillControls();
}

void CDlgVirtSpctmShowStdSet::OnPolarity() {
  if (!takeControls()) return;
  if (drawer) drawer->polarityView = polarityCheck;
  repaintWindows();
}

// Makes the same two tests as usable, but tells the user which one failed, as these commands were
// asked for explicitly. Absence is tested first because the busy state is read from dataSet.
bool CDlgVirtSpctmShowStdSet::dataToRecompute() {
  if (!fetchSpectrumFace()) {
    AfxMessageBox("Is there any MEG data?!");
    return false;
  }
  if (dataSet->getProcessing()) {
    AfxMessageBox("MEG data processing in progress...");
    return false;
  }
  return true;
}

void CDlgVirtSpctmShowStdSet::OnCheckSpectrum() {
  if (dataToRecompute()) dataSet->computTrialSpctmAllPro(trial, true);
}

void CDlgVirtSpctmShowStdSet::OnRawData() {
  if (!dataToRecompute()) return;
  // The order is reload, compute, repaint: the computation follows the reload, and the windows are
  // redrawn only once both calls have returned.
  trial->reloadSpctmDataAll();
  dataSet->computTrialSpctmAllClassDataType(trial, false, false, false, false);
  repaintWindows();
}

void CDlgVirtSpctmShowStdSet::OnRefresh() { repaintWindows(); }
// The opposite of Apply: it takes over drawer's values and drops those typed but not applied.
void CDlgVirtSpctmShowStdSet::OnUpdate() { resetControls(); }
