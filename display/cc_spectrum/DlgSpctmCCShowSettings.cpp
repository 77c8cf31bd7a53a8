// The cross-channel spectrum settings windows: templates, ranges from the class data, scroll
// bars, the fit buttons and the registered windows they repaint.
#include "display/cc_spectrum/DlgSpctmCCShowSettings.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/DataExchange.h"
#include "afxui/DialogTemplate.h"
#include "analysis/spectrum_cc/MEGSpctmCCDataFace.h"
#include "analysis/spectrum_cc/SpctmTrlCCData.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/cc_spectrum/MEGSpctmCCDraw.h"
#include "display/cc_spectrum/MEGSpctmShow2DCCFace.h"
#include "display/spectrum/DlgSpctmShowStdSet.h"
#include "display/wave2d/RangeScrollBars.h"

#include <algorithm>
#include <cmath>

using B = CDlgSpctmCCShowSettings;
using S = CDlgSpctmCCShowStdSettings;
using P = CDlgSpctmCCShowProSettings;

namespace {

using afxui::Control;
// WS_VISIBLE is not among the styles, so a created window stays hidden until some caller shows it.
constexpr DWORD kStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;

// The professional dialog names its refresh and update buttons after what they reach.
std::vector<afxui::DialogControl> commonControls(bool professional = false) {
  // The base DoDataExchange binds the class, kind and channel boxes, both select bars, the six
  // number fields and the four radio buttons, so those ids must stay in this shared list or the
  // exchange fails in both dialogs. WS_GROUP on the 256 button opens the radio group and WS_GROUP
  // on Get Data Range ends it, which keeps the four colour choices exclusive among themselves.
  return {
      {B::IDC_CLASS, Control::DropDownList, "", 7, 7, 70, 60},
      {B::IDC_KIND, Control::DropDownList, "", 82, 7, 70, 60},
      {B::IDC_CHANNEL, Control::DropDownList, "", 157, 7, 70, 160},
      {B::IDC_LOW_BAR, Control::ScrollBar, "", 7, 38, 200, 10},
      {B::IDC_SELECT_LOW, Control::Edit, "", 215, 36, 60, 12, ES_AUTOHSCROLL},
      {B::IDC_HIGH_BAR, Control::ScrollBar, "", 7, 64, 200, 10},
      {B::IDC_SELECT_HIGH, Control::Edit, "", 215, 62, 60, 12, ES_AUTOHSCROLL},
      {IDC_STATIC, Control::Text, "Trial Min", 7, 138, 40, 8},
      {B::IDC_TRIAL_MIN, Control::Edit, "", 50, 136, 60, 12, ES_AUTOHSCROLL | ES_READONLY},
      {IDC_STATIC, Control::Text, "Trial Max", 120, 138, 40, 8},
      {B::IDC_TRIAL_MAX, Control::Edit, "", 163, 136, 60, 12, ES_AUTOHSCROLL | ES_READONLY},
      {IDC_STATIC, Control::Text, "Channel Min", 7, 154, 40, 8},
      {B::IDC_CHNL_MIN, Control::Edit, "", 50, 152, 60, 12, ES_AUTOHSCROLL | ES_READONLY},
      {IDC_STATIC, Control::Text, "Channel Max", 120, 154, 40, 8},
      {B::IDC_CHNL_MAX, Control::Edit, "", 163, 152, 60, 12, ES_AUTOHSCROLL | ES_READONLY},
      {IDC_STATIC, Control::GroupBox, "Color Scale", 7, 168, 130, 26},
      {B::IDC_COLORS_256, Control::RadioButton, "256", 12, 180, 28, 10, WS_GROUP},
      {B::IDC_COLORS_512, Control::RadioButton, "512", 42, 180, 28, 10},
      {B::IDC_COLORS_768, Control::RadioButton, "768", 72, 180, 28, 10},
      {B::IDC_COLORS_1024, Control::RadioButton, "1024", 102, 180, 32, 10},
      {B::IDC_GET_RANGE, Control::PushButton, "Get Data Range", 145, 170, 65, 14, WS_GROUP},
      {B::IDC_CHANNEL_TO_SELECT, Control::PushButton, "Set Channel to Select", 97, 200, 85, 14},
      {B::IDC_REFRESH, Control::PushButton, professional ? "Refresh Viewers" : "Refresh",
       187, 240, professional ? 90 : 45, 14},
      {B::IDC_UPDATE, Control::PushButton, professional ? "Update Data" : "Update", 7, 262, 60, 14},
      {B::IDC_APPLY, Control::PushButton, "Apply", 75, 262, 60, 14},
      {IDOK, Control::DefPushButton, "Exit", 217, 262, 60, 14},
  };
}

// Starts from the shared controls and appends those that this dialog alone binds or handles; an id
// named in its DoDataExchange needs an entry here or in commonControls.
afxui::DialogTemplate stdTemplate() {
  auto controls = commonControls();
  for (const afxui::DialogControl& c : std::vector<afxui::DialogControl>{
           {S::IDC_POLARITY, Control::CheckBox, "Polarity View", 232, 9, 50, 10},
           {S::IDC_LOW_TEXT, Control::Text, "", 7, 28, 120, 8},
           {S::IDC_HIGH_TEXT, Control::Text, "", 7, 54, 120, 8},
           {S::IDC_CHECK_SPECTRUM, Control::PushButton, "Check Spectrum...", 213, 170, 65, 14},
           {S::IDC_TRIAL_TO_SELECT, Control::PushButton, "Set Trial  to Select", 7, 200, 85, 14},
           {S::IDC_RAW_DATA, Control::PushButton, "Raw Data", 187, 200, 90, 14},
           {S::IDC_AUTOFIT_TRIAL, Control::PushButton, "Autofit Trial Data", 7, 220, 85, 14},
           {S::IDC_AUTOFIT_CHANNEL, Control::PushButton, "Autofit Channel Data", 97, 220, 85, 14},
       })
    controls.push_back(c);
  return {.id = S::IDD, .caption = "Standard Display Parameters for Spectrum", .cx = 285, .cy = 284,
          .fontName = "MS Sans Serif", .fontSize = 8, .style = kStyle, .controls = controls};
}

// Built like the standard template, but with the longer captions for refresh and update. The width
// bar is created disabled, and scrollBar has no branch for it.
afxui::DialogTemplate proTemplate() {
  auto controls = commonControls(true);
  for (const afxui::DialogControl& c : std::vector<afxui::DialogControl>{
           {P::IDC_VIEW_MODE, Control::DropDownList, "", 232, 7, 50, 60},
           {P::IDC_LOW_TEXT, Control::Text, "", 7, 28, 120, 8},
           {P::IDC_HIGH_TEXT, Control::Text, "", 7, 54, 120, 8},
           {P::IDC_SUMMARY, Control::Text, "", 7, 78, 270, 8},
           {P::IDC_WIDTH_BAR, Control::ScrollBar, "", 7, 88, 200, 10, WS_DISABLED},
           {P::IDC_VIEW_MIN_TEXT, Control::Text, "", 7, 102, 120, 8},
           {P::IDC_VIEW_MIN_BAR, Control::ScrollBar, "", 7, 112, 100, 10},
           {P::IDC_VIEW_MIN, Control::Edit, "", 112, 110, 50, 12, ES_AUTOHSCROLL},
           {P::IDC_VIEW_MAX_TEXT, Control::Text, "", 170, 102, 100, 8},
           {P::IDC_VIEW_MAX_BAR, Control::ScrollBar, "", 170, 112, 60, 10},
           {P::IDC_VIEW_MAX, Control::Edit, "", 232, 110, 50, 12, ES_AUTOHSCROLL},
           {P::IDC_TRIAL_TO_VIEW, Control::PushButton, "Set Trial  to View", 7, 220, 85, 14},
           {P::IDC_TRIAL_TO_SELECT, Control::PushButton, "Set Trial  to Select", 7, 200, 85, 14},
           {P::IDC_CHANNEL_TO_VIEW, Control::PushButton, "Set Channel to View", 97, 220, 85, 14},
           {P::IDC_AUTOFIT_TRIAL, Control::PushButton, "Autofit Trial Data", 7, 240, 85, 14},
           {P::IDC_AUTOFIT_CHANNEL, Control::PushButton, "Autofit Channel Data", 97, 240, 85, 14},
       })
    controls.push_back(c);
  return {.id = P::IDD, .caption = "CC-Spectrum Display Parameters", .cx = 285, .cy = 284,
          .fontName = "MS Sans Serif", .fontSize = 8, .style = kStyle, .controls = controls};
}

// These namespace-scope objects are built during static initialisation, so both templates are
// handed over before any dialog is opened by its IDD.
const afxui::DialogTemplateRegistration registerStd(stdTemplate());
const afxui::DialogTemplateRegistration registerPro(proTemplate());

// The index in this table is the value of colorStepsRadio, so its order must agree with the one
// that spctmsettings::colourIndexOf and colourCountOf use.
constexpr int kRadioIds[4] = {B::IDC_COLORS_256, B::IDC_COLORS_512, B::IDC_COLORS_768, B::IDC_COLORS_1024};

// Written as a negated comparison so that NaN counts as empty too: 3..3 and 5..2 are empty, and so
// is a range with a NaN bound, because every comparison with NaN is false.
bool emptyRange(double minimum, double maximum) { return !(maximum - minimum > 0); }

}  // namespace

// Handlers common to both dialogs; the derived maps chain to this one. The four colour buttons
// share OnApply, so choosing a colour also commits whatever bounds are typed at that moment.
BEGIN_MESSAGE_MAP(CDlgSpctmCCShowSettings, CDialogEx)
  ON_WM_HSCROLL()
  ON_CBN_SELCHANGE(CDlgSpctmCCShowSettings::IDC_CHANNEL, &CDlgSpctmCCShowSettings::OnChannel)
  ON_BN_CLICKED(CDlgSpctmCCShowSettings::IDC_REFRESH, &CDlgSpctmCCShowSettings::OnRefresh)
  ON_BN_CLICKED(CDlgSpctmCCShowSettings::IDC_UPDATE, &CDlgSpctmCCShowSettings::OnUpdate)
  ON_BN_CLICKED(CDlgSpctmCCShowSettings::IDC_APPLY, &CDlgSpctmCCShowSettings::OnApply)
  ON_BN_CLICKED(CDlgSpctmCCShowSettings::IDC_COLORS_256, &CDlgSpctmCCShowSettings::OnApply)
  ON_BN_CLICKED(CDlgSpctmCCShowSettings::IDC_COLORS_512, &CDlgSpctmCCShowSettings::OnApply)
  ON_BN_CLICKED(CDlgSpctmCCShowSettings::IDC_COLORS_768, &CDlgSpctmCCShowSettings::OnApply)
  ON_BN_CLICKED(CDlgSpctmCCShowSettings::IDC_COLORS_1024, &CDlgSpctmCCShowSettings::OnApply)
END_MESSAGE_MAP()

CDlgSpctmCCShowSettings::~CDlgSpctmCCShowSettings() {
  // OnOK only hides the window, so a handle may well exist when the object dies; it is destroyed
  // here while the base's control members are still alive.
  if (GetSafeHwnd()) DestroyWindow();
}

// Runs in both directions: UpdateData(FALSE) writes the members to the controls and
// UpdateData(TRUE) reads them back. The derived exchanges call this one first and then add their
// own fields.
void CDlgSpctmCCShowSettings::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_CLASS, classBox);
  DDX_Control(pDX, IDC_KIND, kindBox);
  DDX_Control(pDX, IDC_CHANNEL, channelBox);
  DDX_Control(pDX, IDC_LOW_BAR, lowBar);
  DDX_Control(pDX, IDC_HIGH_BAR, highBar);
  DDX_Text(pDX, IDC_SELECT_LOW, selectLow);
  DDX_Text(pDX, IDC_SELECT_HIGH, selectHigh);
  DDX_Text(pDX, IDC_TRIAL_MIN, trialMin);
  DDX_Text(pDX, IDC_TRIAL_MAX, trialMax);
  DDX_Text(pDX, IDC_CHNL_MIN, chnlMin);
  DDX_Text(pDX, IDC_CHNL_MAX, chnlMax);
  // The radio buttons are not in id order: exchanged one by one.
  for (int i = 0; i < 4; ++i) {
    // On loading, the button whose index equals colorStepsRadio gets 1 and the others 0. On
    // saving, DDX_Check overwrites the local, and colorStepsRadio changes only for a checked
    // button, so it keeps its value when none is checked.
    int checked = colorStepsRadio == i ? 1 : 0;
    DDX_Check(pDX, kRadioIds[i], checked);
    if (pDX->m_bSaveAndValidate && checked) colorStepsRadio = i;
  }
}

// Replaces the modal ending of the base class: the window is modeless and keeps its members, so it
// can be shown again with the same settings. Nothing is read from the edits here, so typed bounds
// that were not applied do not reach the drawer.
void CDlgSpctmCCShowSettings::OnOK() { ShowWindow(SW_HIDE); }

// The shared helpers walk ctrlWnds by their own limit, so the two constants have to agree;
// changing one alone stops the build.
static_assert(CDlgSpctmCCShowSettings::maxControlledWindows == spctmsettings::maxControlledWindows);

int CDlgSpctmCCShowSettings::addControlledWindow(CWnd* window) {
  // The professional dialog names 9 windows, although it also keeps 12.
  return spctmsettings::addControlledWindow(ctrlWnds, window,
                                            dynamic_cast<CDlgSpctmCCShowProSettings*>(this)
                                                ? "Spectral settings control maximum 9 windows!"
                                                : "Spectral settings control maximum 12 windows!");
}

// On a zero result both versions of updateControls return before they use the trial or the class
// data.
int CDlgSpctmCCShowSettings::checkCurrentTrial() { return spctmsettings::findCurrentTrial(dataSets, dataSet, trial); }

void CDlgSpctmCCShowSettings::repaintControlledWindows() { spctmsettings::repaintControlledWindows(ctrlWnds); }

// Brings typed text into the members. Without a window, or before m_ready is set, there is nothing
// to read and the members count as valid, hence true. When the exchange fails or a select bound is
// not finite, low and high return to their values on entry and the result is false, so a caller
// can avoid passing a half-typed number to the drawer.
bool CDlgSpctmCCShowSettings::readControls() {
  if (!GetSafeHwnd() || !m_ready) return true;
  const double keep[6] = {selectLow, selectHigh, trialMin, trialMax, chnlMin, chnlMax};
  const BOOL ok = UpdateData(TRUE);
  if (ok && std::isfinite(selectLow) && std::isfinite(selectHigh)) return true;
  selectLow = keep[0];
  selectHigh = keep[1];
  return false;
}

// A non-null result also proves that spctmDraw is set; selectRange, OnCheckSpectrum and both
// updateControls rely on this and use the drawer without a test of their own.
CSpctmTrlCCDataqv* CDlgSpctmCCShowSettings::classData() {
  if (!spctmDraw) return nullptr;
  return spctmDraw->getSpctmTrlCCData(dataClass);
}

// Range over the channel array for selChnl and the chosen kind. Both outputs are zeroed first, so
// a query that writes nothing leaves 0..0, which emptyRange reports.
void CDlgSpctmCCShowSettings::arrayRange(CSpctmTrlCCDataqv* d, bool absolute, double& mn, double& mx) const {
  mn = mx = 0;
  if (absolute) d->getSpctmRange4ChnlArrayAbs(&mn, &mx, 1, dataKind, selChnl);
  else d->getSpctmRange4ChnlArray(&mn, &mx, 1, dataKind, selChnl);
}

// Same contract as arrayRange, but narrowed to one pair, selChnl with rangeChnl. The pointer d is
// not tested here either, so callers must check classData first.
void CDlgSpctmCCShowSettings::pairRange(CSpctmTrlCCDataqv* d, bool absolute, double& mn, double& mx) const {
  mn = mx = 0;
  if (absolute) d->getSpctmRange4OneChnlShowAbs(&mn, &mx, 1, dataKind, selChnl, -1, rangeChnl);
  else d->getSpctmRange4OneChnlShow(&mn, &mx, 1, dataKind, selChnl, -1, rangeChnl);
}

// Lists the selected cells of the active row. The box is emptied before the data checks, so an
// early return leaves it blank and not filled with entries of an earlier row.
void CDlgSpctmCCShowSettings::fillChannelList(CSpctmTrlCCDataqv* d) {
  if (!channelBox.GetSafeHwnd()) return;
  channelBox.ResetContent();
  if (!d->spctmCC || d->actSnsCount <= 0 || !trial) return;
  // The active index is held inside the row table before it is used as a subscript: with 10 rows,
  // 12 becomes 9 and -1 becomes 0.
  const INT64 row = std::clamp<INT64>(d->actSns, 0, d->actSnsCount - 1);
  CSpctmChnChnDataqv* cells = d->spctmCC[row];
  if (!cells) return;
  int active = -1;
  for (INT64 c = 0; c < d->cxcSnsCount; ++c) {
    // Skipped cells make list position and cell index differ. With cells 0, 2 and 3 selected, the
    // second entry has position 1 but carries cell 2 as its item data, which is what OnChannel
    // reads.
    if (!cells[c].selected) continue;
    // A channel number outside the trial gets a placeholder name, but its entry stays in the list
    // and still leads to its cell.
    const INT64 ch = cells[c].secondChannel;
    const CString name = ch >= 0 && ch < trial->getTotalChannel() ? trial->getChannelName(static_cast<int>(ch))
                                                                  : CString("Wrong Chnl ID");
    const int item = channelBox.AddString(name);
    channelBox.SetItemData(item, static_cast<DWORD_PTR>(c));
    if (c == row) active = item;
  }
  // The active entry is the one whose cell index equals the row. If that cell is not selected,
  // active is still -1, and SetCurSel(-1) leaves the box without a selection.
  channelBox.SetCurSel(active);
}

// Without a drawer the radio button for 1024 colours is taken. colourStepsFromRadio goes the other
// way, and the two applyControls use it to set the drawer's count.
void CDlgSpctmCCShowSettings::colourRadioFromDrawer() {
  colorStepsRadio = spctmsettings::colourIndexOf(spctmDraw ? spctmDraw->m_colorCount : 1024);
}

int CDlgSpctmCCShowSettings::colourStepsFromRadio() const { return spctmsettings::colourCountOf(colorStepsRadio); }

void CDlgSpctmCCShowSettings::showValues() {
  if (!GetSafeHwnd()) return;
  UpdateData(FALSE);
}

// bar is null for a window's own scroll bar; for a control, its id goes to scrollBar, where each
// dialog maps the position to its own bounds.
void CDlgSpctmCCShowSettings::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
  if (bar) scrollBar(bar->GetDlgCtrlID(), code, pos);
}

// Takes the cell index from the item data, not from the list position, and keeps it in two places:
// selChnl for the range queries of this dialog, and the class data through setActSns. The number
// fields keep their old ranges until a range button or an update reads them again.
void CDlgSpctmCCShowSettings::OnChannel() {
  const int sel = channelBox.GetCurSel();
  if (sel < 0) return;
  const INT64 cell = static_cast<INT64>(channelBox.GetItemData(sel));
  selChnl = static_cast<int>(cell);
  if (CSpctmTrlCCDataqv* d = classData()) d->setActSns(cell);
  repaintControlledWindows();
}

// The list position is the class number. With no selection, GetCurSel gives -1 and the old class
// stays, though the windows are still repainted. Bounds are not refitted to the new class.
void CDlgSpctmCCShowSettings::takeChosenClass() {
  if (classBox.GetCurSel() >= 0) dataClass = classBox.GetCurSel();
  repaintControlledWindows();
}

// Without a selection this leaves before anything changes. Otherwise the face is told of the new
// kind before the registered windows repaint.
void CDlgSpctmCCShowSettings::takeChosenKind() {
  if (kindBox.GetCurSel() < 0) return;
  dataKind = kindBox.GetCurSel();
  if (face) face->sendMessageX(4, dataKind);
  repaintControlledWindows();
}

// Fills the trial and channel fields with absolute ranges and leaves the select bounds alone. An
// empty range only raises a message and the result is still true; false means that there is no
// class data.
bool CDlgSpctmCCShowSettings::readBothRanges() {
  CSpctmTrlCCDataqv* d = classData();
  if (!d) return false;
  arrayRange(d, true, trialMin, trialMax);
  if (emptyRange(trialMin, trialMax)) AfxMessageBox("Spectral data range error!?");
  pairRange(d, true, chnlMin, chnlMax);
  if (emptyRange(chnlMin, chnlMax)) AfxMessageBox("Spectral data range error!?");
  return true;
}

void CDlgSpctmCCShowSettings::OnRefresh() { repaintControlledWindows(); }
// Update and Apply work in opposite directions: updateControls loads the drawer's bounds into the
// window and so replaces unapplied typing, while applyControls sends the window's bounds to the
// drawer.
void CDlgSpctmCCShowSettings::OnUpdate() { updateControls(); }
void CDlgSpctmCCShowSettings::OnApply() {
  applyControls();
  // The repaint does not depend on the result of applyControls, because the colour count is
  // applied even when the typed bounds are refused.
  repaintControlledWindows();
}

// The runtime class names CDialogEx as its base, while the message map chains to
// CDlgSpctmCCShowSettings, which handles scrolling, channel choice, refresh, update and apply.
IMPLEMENT_DYNAMIC(CDlgSpctmCCShowStdSettings, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgSpctmCCShowStdSettings, CDlgSpctmCCShowSettings)
  ON_CBN_SELCHANGE(CDlgSpctmCCShowSettings::IDC_CLASS, &CDlgSpctmCCShowStdSettings::OnClassChange)
  ON_CBN_SELCHANGE(CDlgSpctmCCShowSettings::IDC_KIND, &CDlgSpctmCCShowStdSettings::OnKindChange)
  ON_BN_CLICKED(CDlgSpctmCCShowStdSettings::IDC_POLARITY, &CDlgSpctmCCShowStdSettings::OnPolarity)
  ON_EN_CHANGE(CDlgSpctmCCShowSettings::IDC_SELECT_LOW, &CDlgSpctmCCShowStdSettings::OnEditChange)
  ON_EN_CHANGE(CDlgSpctmCCShowSettings::IDC_SELECT_HIGH, &CDlgSpctmCCShowStdSettings::OnEditChange)
  ON_BN_CLICKED(CDlgSpctmCCShowSettings::IDC_GET_RANGE, &CDlgSpctmCCShowStdSettings::OnGetRange)
  ON_BN_CLICKED(CDlgSpctmCCShowStdSettings::IDC_TRIAL_TO_SELECT, &CDlgSpctmCCShowStdSettings::OnTrialToSelect)
  ON_BN_CLICKED(CDlgSpctmCCShowSettings::IDC_CHANNEL_TO_SELECT, &CDlgSpctmCCShowStdSettings::OnChannelToSelect)
  ON_BN_CLICKED(CDlgSpctmCCShowStdSettings::IDC_AUTOFIT_TRIAL, &CDlgSpctmCCShowStdSettings::OnAutofitTrial)
  ON_BN_CLICKED(CDlgSpctmCCShowStdSettings::IDC_AUTOFIT_CHANNEL, &CDlgSpctmCCShowStdSettings::OnAutofitChannel)
  ON_BN_CLICKED(CDlgSpctmCCShowStdSettings::IDC_CHECK_SPECTRUM, &CDlgSpctmCCShowStdSettings::OnCheckSpectrum)
  ON_BN_CLICKED(CDlgSpctmCCShowStdSettings::IDC_RAW_DATA, &CDlgSpctmCCShowStdSettings::OnRawData)
END_MESSAGE_MAP()

CDlgSpctmCCShowStdSettings::CDlgSpctmCCShowStdSettings(CWnd* parent) : CDlgSpctmCCShowSettings(IDD, parent) {
  // Placeholder bounds; the first updateControls that finds class data replaces them with the
  // measured range.
  selectLow = 0;
  selectHigh = 1.0;
}

void CDlgSpctmCCShowStdSettings::DoDataExchange(CDataExchange* pDX) {
  CDlgSpctmCCShowSettings::DoDataExchange(pDX);
  DDX_Check(pDX, IDC_POLARITY, polarity);
  DDX_Text(pDX, IDC_LOW_TEXT, lowText);
  DDX_Text(pDX, IDC_HIGH_TEXT, highText);
}

BOOL CDlgSpctmCCShowStdSettings::OnInitDialog() {
  // The base call performs the first data exchange, which attaches the box and bar members;
  // filling them earlier would act on controls without a window.
  CDialogEx::OnInitDialog();
  SetIcon(afxui::loadIcon(2004), TRUE);
  // A position in these lists is used directly as dataClass or dataKind, so the order of the names
  // is part of their meaning.
  for (const char* k : {"Active", "Control", "Mix A~C"}) classBox.AddString(CString(k));
  for (const char* k : {"Real Data", "Imag Data", "Power/Phase"}) kindBox.AddString(CString(k));
  classBox.SetCurSel(std::clamp(dataClass, 0, 2));
  kindBox.SetCurSel(std::clamp(dataKind, 0, 2));
  rangebars::initBar(lowBar);
  rangebars::initBar(highBar);
  showValues();
  // Set last, so that change notices raised while the controls are being filled are ignored by
  // OnEditChange and readControls.
  m_ready = true;
  return TRUE;
}

// Refreshes the window from the data and the drawer. Zero means no current trial; with a trial but
// no class data the present members are still shown and the result is 1.
int CDlgSpctmCCShowStdSettings::updateControls() {
  if (!checkCurrentTrial()) return 0;
  CSpctmTrlCCDataqv* d = classData();
  if (d) {
    // The 64-bit index is forced into 0..0x7FFFFFFF before the cast, so a negative index becomes 0
    // and a huge one cannot wrap.
    selChnl = static_cast<int>(std::clamp<INT64>(d->actSns, 0, 0x7FFFFFFF));
    // The first time, the data's absolute range seeds both this window and the drawer. An empty
    // range gives a message but is taken over all the same, and firstUpdate is cleared.
    if (firstUpdate) {
      double mn = 0, mx = 0;
      arrayRange(d, true, mn, mx);
      if (emptyRange(mn, mx)) AfxMessageBox("CC-Spectral data range error!");
      trialMin = selectLow = mn;
      trialMax = selectHigh = mx;
      spctmDraw->m_stdThreshold = mn;
      spctmDraw->m_stdMax = mx;
      pairRange(d, true, chnlMin, chnlMax);
      firstUpdate = 0;
    } else {
      // From the second call on the drawer is the master, so bounds that were set elsewhere show
      // up here.
      selectHigh = spctmDraw->m_stdMax;
      selectLow = spctmDraw->m_stdThreshold;
    }
    if (classBox.GetSafeHwnd()) classBox.SetCurSel(std::clamp(dataClass, 0, 2));
    if (kindBox.GetSafeHwnd()) kindBox.SetCurSel(std::clamp(dataKind, 0, 2));
    fillChannelList(d);
    lowText.Format("Low:%0.3f", selectLow);
    highText.Format("High:%0.3f", selectHigh);
    updateScrollBars();
    colourRadioFromDrawer();
  }
  showValues();
  return 1;
}

int CDlgSpctmCCShowStdSettings::applyControls() {
  const bool typed = readControls();
  if (!spctmDraw) return 0;
  if (typed) {
    spctmDraw->m_stdMax = selectHigh;
    spctmDraw->m_stdThreshold = selectLow;
  }
  // Set outside the test, so a colour choice takes effect even when the text in an edit cannot be
  // read; the return value tells only whether the bounds were accepted.
  spctmDraw->m_colorCount = colourStepsFromRadio();
  return typed ? 1 : 0;
}

// The bars run from 0 to the magnitude of trialMax. With trialMax 4 and selectLow 1 the step is 4
// / barMax, which puts the low bar at barMax / 4. A step of 1e-7 or less, or NaN, leaves the bars
// where they are instead of dividing by almost nothing.
void CDlgSpctmCCShowStdSettings::updateScrollBars() {
  const double step = std::fabs(trialMax) / barMax;
  if (!(step > 1e-7) || !lowBar.GetSafeHwnd()) return;
  lowBar.SetScrollPos(rangebars::barPosition(selectLow / step));
  highBar.SetScrollPos(rangebars::barPosition(selectHigh / step));
}

// The inverse of updateScrollBars: half of barMax with trialMax 4 gives the bound 2. The value
// goes straight to the drawer, so scrolling needs no Apply. Zero means that the id belongs to
// neither bar.
int CDlgSpctmCCShowStdSettings::scrollBar(int id, UINT code, UINT pos) {
  if (id != IDC_LOW_BAR && id != IDC_HIGH_BAR) return 0;
  const bool low = id == IDC_LOW_BAR;
  const int p = rangebars::scrolledPosition(low ? lowBar : highBar, code, pos);
  const double value = std::fabs(trialMax) * p / barMax;
  if (low) {
    selectLow = value;
    lowText.Format("Low:%0.3f", value);
    if (spctmDraw) spctmDraw->m_stdThreshold = value;
  } else {
    selectHigh = value;
    highText.Format("High: %0.3f", value);
    if (spctmDraw) spctmDraw->m_stdMax = value;
  }
  showValues();
  repaintControlledWindows();
  return 1;
}

// High becomes half of the larger magnitude, and low the minimum if that is positive, else 0. A
// range of -6..4 gives low 0 and high 3; 2..10 gives low 2 and high 5.
int CDlgSpctmCCShowStdSettings::autofitStdRange(double minimum, double maximum) {
  selectHigh = std::max(std::fabs(minimum), std::fabs(maximum)) / 2;
  selectLow = minimum > 0 ? minimum : 0;
  if (spctmDraw) {
    spctmDraw->m_stdMax = selectHigh;
    spctmDraw->m_stdThreshold = selectLow;
  }
  updateScrollBars();
  repaintControlledWindows();
  showValues();
  return 1;
}

void CDlgSpctmCCShowStdSettings::OnClassChange() {
  // The result is not needed: if the text cannot be read, the members keep the old bounds and the
  // class change goes on.
  readControls();
  takeChosenClass();
}

void CDlgSpctmCCShowStdSettings::OnKindChange() {
  readControls();
  takeChosenKind();
}

void CDlgSpctmCCShowStdSettings::OnPolarity() {
  // DDX_Check inside this read fills polarity, so it has to come before the member is copied to
  // the drawer.
  readControls();
  if (spctmDraw) spctmDraw->m_polarity = polarity;
  repaintControlledWindows();
}

void CDlgSpctmCCShowStdSettings::OnEditChange() {
  // Writing the dialog fires the edits' change notices; those are not read back.
  if (!m_ready) return;
  // Typing moves the bars at once, but the drawer gets the new bounds only through another action
  // such as Apply.
  if (readControls()) updateScrollBars();
}

void CDlgSpctmCCShowStdSettings::OnGetRange() {
  readControls();
  if (!readBothRanges()) return;
  // The select bounds have not changed, but the bars scale with trialMax, which was just read
  // again. If it went from 4 to 8, a selectHigh of 2 moves from half to a quarter of the bar.
  updateScrollBars();
  repaintControlledWindows();
  showValues();
}

// The trial range as selection also moves the bars and repaints the windows; the channel range
// is only shown.
void CDlgSpctmCCShowStdSettings::selectRange(bool pair) {
  readControls();
  CSpctmTrlCCDataqv* d = classData();
  if (!d) return;
  // References, so the query writes directly into the fields that the window shows.
  double& mn = pair ? chnlMin : trialMin;
  double& mx = pair ? chnlMax : trialMax;
  if (pair)
    pairRange(d, true, mn, mx);
  else
    arrayRange(d, true, mn, mx);
  // Only a warning: the range is taken into the selection and the drawer even when it is empty.
  if (emptyRange(mn, mx)) AfxMessageBox("Possible Spectral data range error!?");
  selectLow = spctmDraw->m_stdThreshold = mn;
  selectHigh = spctmDraw->m_stdMax = mx;
  if (!pair) {
    updateScrollBars();
    repaintControlledWindows();
  }
  showValues();
}

void CDlgSpctmCCShowStdSettings::OnTrialToSelect() { selectRange(false); }

void CDlgSpctmCCShowStdSettings::OnChannelToSelect() { selectRange(true); }

void CDlgSpctmCCShowStdSettings::OnAutofitTrial() {
  readControls();
  CWaitCursor wait;
  CSpctmTrlCCDataqv* d = classData();
  if (!d) return;
  // The active index may have moved in another window, so it is fetched again before the range
  // query that depends on it.
  selChnl = static_cast<int>(std::clamp<INT64>(d->actSns, 0, 0x7FFFFFFF));
  // The signed range is wanted here, since autofitStdRange compares the magnitudes of both ends
  // itself.
  arrayRange(d, false, trialMin, trialMax);
  if (emptyRange(trialMin, trialMax)) AfxMessageBox("Spectral data range error!?");
  autofitStdRange(trialMin, trialMax);
}

void CDlgSpctmCCShowStdSettings::OnAutofitChannel() {
  readControls();
  CWaitCursor wait;
  CSpctmTrlCCDataqv* d = classData();
  if (!d) return;
  pairRange(d, true, chnlMin, chnlMax);
  if (emptyRange(chnlMin, chnlMax)) AfxMessageBox("Spectral data range error!?");
  autofitStdRange(chnlMin, chnlMax);
}

void CDlgSpctmCCShowStdSettings::OnCheckSpectrum() {
  CWaitCursor wait;
  // Used as a guard: class data implies a drawer, so the next line can call it directly. The
  // repaint follows even when there is no data face.
  if (!classData()) return;
  if (CMEGSpctmCCDataFaceqv* f = spctmDraw->getSpctmCCDataFace(false)) f->cmpSumCCSpctmAllClassType4ActSns();
  repaintControlledWindows();
}

void CDlgSpctmCCShowStdSettings::OnRawData() {
  CWaitCursor wait;
  if (!spctmDraw) {
    AfxMessageBox("Is there any MEG data?!");
    return;
  }
  CMEGSpctmCCDataFaceqv* f = spctmDraw->getSpctmCCDataFace(false);
  if (!f) return;
  // The reload has to come first, because the summary after it is computed for the shown class and
  // kind from the reloaded data; in the other order it would still reflect the earlier contents.
  f->reloadSpctmDataAll();
  f->cmpSumCCSpctmData4ActSns(nullptr, dataClass, dataKind);
  repaintControlledWindows();
}

IMPLEMENT_DYNAMIC(CDlgSpctmCCShowProSettings, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgSpctmCCShowProSettings, CDlgSpctmCCShowSettings)
  ON_CBN_SELCHANGE(CDlgSpctmCCShowSettings::IDC_CLASS, &CDlgSpctmCCShowProSettings::OnClassChange)
  ON_CBN_SELCHANGE(CDlgSpctmCCShowSettings::IDC_KIND, &CDlgSpctmCCShowProSettings::OnKindChange)
  ON_CBN_SELCHANGE(CDlgSpctmCCShowSettings::IDC_VIEW_MODE, &CDlgSpctmCCShowProSettings::OnViewModeChange)
  ON_BN_CLICKED(CDlgSpctmCCShowSettings::IDC_GET_RANGE, &CDlgSpctmCCShowProSettings::OnGetRange)
  ON_BN_CLICKED(CDlgSpctmCCShowProSettings::IDC_TRIAL_TO_VIEW, &CDlgSpctmCCShowProSettings::OnTrialToView)
  ON_BN_CLICKED(CDlgSpctmCCShowProSettings::IDC_TRIAL_TO_SELECT, &CDlgSpctmCCShowProSettings::OnTrialToSelect)
  ON_BN_CLICKED(CDlgSpctmCCShowSettings::IDC_CHANNEL_TO_SELECT, &CDlgSpctmCCShowProSettings::OnChannelToSelect)
  ON_BN_CLICKED(CDlgSpctmCCShowProSettings::IDC_CHANNEL_TO_VIEW, &CDlgSpctmCCShowProSettings::OnChannelToView)
  ON_BN_CLICKED(CDlgSpctmCCShowProSettings::IDC_AUTOFIT_TRIAL, &CDlgSpctmCCShowProSettings::OnAutofitTrial)
  ON_BN_CLICKED(CDlgSpctmCCShowProSettings::IDC_AUTOFIT_CHANNEL, &CDlgSpctmCCShowProSettings::OnAutofitChannel)
END_MESSAGE_MAP()

CDlgSpctmCCShowProSettings::CDlgSpctmCCShowProSettings(CWnd* parent) : CDlgSpctmCCShowSettings(IDD, parent) {}

void CDlgSpctmCCShowProSettings::DoDataExchange(CDataExchange* pDX) {
  CDlgSpctmCCShowSettings::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_VIEW_MODE, viewModeBox);
  DDX_Control(pDX, IDC_WIDTH_BAR, widthBar);
  DDX_Control(pDX, IDC_VIEW_MIN_BAR, viewMinBar);
  DDX_Control(pDX, IDC_VIEW_MAX_BAR, viewMaxBar);
  // readControls checks only the select bounds for finite values, so applyControls makes the same
  // check for these two.
  DDX_Text(pDX, IDC_VIEW_MIN, viewMin);
  DDX_Text(pDX, IDC_VIEW_MAX, viewMax);
  DDX_Text(pDX, IDC_LOW_TEXT, lowText);
  DDX_Text(pDX, IDC_HIGH_TEXT, highText);
  DDX_Text(pDX, IDC_SUMMARY, summaryText);
  DDX_Text(pDX, IDC_VIEW_MIN_TEXT, viewMinText);
  DDX_Text(pDX, IDC_VIEW_MAX_TEXT, viewMaxText);
}

BOOL CDlgSpctmCCShowProSettings::OnInitDialog() {
  CDialogEx::OnInitDialog();
  SetIcon(afxui::loadIcon(2004), TRUE);
  for (const char* k : {"Active", "Control", "Results"}) classBox.AddString(CString(k));
  for (const char* k : {"Real Data", "Imag Data", "Junction"}) kindBox.AddString(CString(k));
  for (const char* k : {"Window Standard", "Window Cut Extra", "Peak Zero Extra", "Peak Mean Extra"})
    viewModeBox.AddString(CString(k));
  classBox.SetCurSel(std::clamp(dataClass, 0, 2));
  kindBox.SetCurSel(std::clamp(dataKind, 0, 2));
  // The list order equals the drawer's m_viewMode: 0 and 1 place the selection within the view
  // bounds, 2 measures it from zero and 3 from the middle of the view.
  viewModeBox.SetCurSel(std::clamp(viewMode(), 0, 3));
  for (CScrollBar* bar : {&lowBar, &highBar, &widthBar, &viewMinBar, &viewMaxBar}) rangebars::initBar(*bar);
  // The bars must have been initialised by now, because this call positions them. It returns early
  // without a trial or class data, which is why showValues follows on its own.
  updateControls();
  showValues();
  m_ready = true;
  return TRUE;
}

int CDlgSpctmCCShowProSettings::viewMode() const { return spctmDraw ? spctmDraw->m_viewMode : 0; }

// The drawer's select bounds are its window bounds, its view bounds the peak bounds.
void CDlgSpctmCCShowProSettings::writeDrawer() {
  if (!spctmDraw) return;
  spctmDraw->m_peakMax = viewMax;
  spctmDraw->m_peakMin = viewMin;
  spctmDraw->m_windowMax = selectHigh;
  spctmDraw->m_windowMin = selectLow;
}

// Stricter than the standard dialog: without class data it returns 0 and shows nothing new. An
// empty first range also returns 0 and leaves firstUpdate set, so the next call tries to seed the
// bounds again.
int CDlgSpctmCCShowProSettings::updateControls() {
  if (!checkCurrentTrial()) return 0;
  CSpctmTrlCCDataqv* d = classData();
  if (!d) return 0;
  if (firstUpdate) {
    double mn = 0, mx = 0;
    arrayRange(d, true, mn, mx);
    if (emptyRange(mn, mx)) {
      AfxMessageBox("Spectral data range error!");
      return 0;
    }
    trialMin = viewMin = spctmDraw->m_peakMin = mn;
    trialMax = viewMax = spctmDraw->m_peakMax = mx;
    double spare = 0;
    // The view bounds come from the whole array, the select bounds from this one-channel query.
    // spare only receives an output that is not used.
    trial->getSpctmRange4OneChnlShow(rangeChnl, -1, &chnlMin, &chnlMax, &spare, true, dataClass, dataKind);
    selectLow = spctmDraw->m_windowMin = chnlMin;
    selectHigh = spctmDraw->m_windowMax = chnlMax;
    firstUpdate = 0;
  } else {
    viewMax = spctmDraw->m_peakMax;
    viewMin = spctmDraw->m_peakMin;
    selectHigh = spctmDraw->m_windowMax;
    selectLow = spctmDraw->m_windowMin;
  }
  lowText.Format("select low:%0.3f", selectLow);
  highText.Format("select high:%0.3f", selectHigh);
  viewMinText.Format("view min:%0.3f", viewMin);
  viewMaxText.Format("view max:%0.3f", viewMax);
  const int mode = viewMode();
  selectMean = (selectHigh + selectLow) / 2;
  // In modes 0 and 1 the text gives width and mean: select -3..4 shows 7 and 0.5. In the peak
  // modes it gives the gaps between view and selection: view -8..10 with that selection shows P 6
  // and N 5.
  if (mode <= 1)
    summaryText.Format("Select range: %0.3f mean:%0.3f)", selectHigh - selectLow, selectMean);
  else if (mode == 2)
    summaryText.Format("Peak view 0: P range %0.3f  N range %0.3f)", std::fabs(viewMax - selectHigh),
                       std::fabs(viewMin - selectLow));
  else
    summaryText.Format("Peak view %0.3f: P range %0.3f  N range %0.3f)", (viewMax + viewMin) / 2,
                       std::fabs(viewMax - selectHigh), std::fabs(viewMin - selectLow));
  selectMean = (spctmDraw->m_windowMax + spctmDraw->m_windowMin) / 2;
  colourRadioFromDrawer();
  // One handle check serves the three boxes, since DoDataExchange attaches them together.
  if (classBox.GetSafeHwnd()) {
    classBox.SetCurSel(std::clamp(dataClass, 0, 2));
    kindBox.SetCurSel(std::clamp(dataKind, 0, 2));
    viewModeBox.SetCurSel(std::clamp(mode, 0, 3));
  }
  fillChannelList(d);
  // Has to precede showValues, because it also renews trialMin and trialMax, which the window
  // displays.
  updateScrollBars();
  showValues();
  return 1;
}

int CDlgSpctmCCShowProSettings::applyControls() {
  // Saved before the read, because readControls restores only the select bounds. A view bound that
  // is not finite puts both back and refuses the whole entry, so writeDrawer is not called with a
  // partly valid set.
  const double keep[2] = {viewMin, viewMax};
  bool typed = readControls();
  if (!std::isfinite(viewMin) || !std::isfinite(viewMax)) {
    viewMin = keep[0];
    viewMax = keep[1];
    typed = false;
  }
  if (!spctmDraw) return 0;
  if (typed) writeDrawer();
  spctmDraw->m_colorCount = colourStepsFromRadio();
  return typed ? 1 : 0;
}

void CDlgSpctmCCShowProSettings::updateScrollBars() {
  if (!lowBar.GetSafeHwnd()) return;
  const int mode = viewMode();
  // Each bar is left alone when its step is too small to place it.
  auto place = [](CScrollBar& bar, double offset, double step) {
    if (std::fabs(step) > 1e-7) bar.SetScrollPos(rangebars::barPosition(offset / step));
  };
  if (mode <= 1) {
    // Both bars span the view range: with view 0..10 and select 2..7 they stand at 0.2 and 0.7 of
    // barMax.
    const double step = (viewMax - viewMin) / barMax;
    place(lowBar, selectLow - viewMin, step);
    place(highBar, selectHigh - viewMin, step);
  } else {
    // In the peak modes each bar measures the distance from the centre c outwards. In mode 3 with
    // view -4..12, c is 4; selectLow 0 then lies 4 of 8 away, half the bar, and selectHigh 10 lies
    // 6 of 8 away, three quarters.
    const double c = mode == 2 ? 0.0 : (viewMax + viewMin) / 2;
    place(lowBar, c - selectLow, (c - viewMin) / barMax);
    place(highBar, selectHigh - c, (viewMax - c) / barMax);
  }
  if (checkCurrentTrial()) {
    double mn = 0, mx = 0, mean = 0;
    trial->getSpctmRangeAllChann(&mn, &mx, &mean, 0, dataClass, dataKind);
    if (emptyRange(mn, mx)) AfxMessageBox("Spectral data range error!?");
    trialMin = mn;
    trialMax = mx;
  }
  // The view bars cover the trial range widened by a tenth. The floor of 1e-4 keeps the divisions
  // below defined when the trial range is empty.
  const double c = std::max(1e-4, 1.1 * std::fabs(trialMax - trialMin));
  viewMinBar.SetScrollPos(rangebars::barPosition(std::fabs((viewMin - trialMin) * barMax / c)));
  viewMaxBar.SetScrollPos(rangebars::barPosition(std::fabs((viewMax - trialMin) * barMax / c)));
}

int CDlgSpctmCCShowProSettings::scrollBar(int id, UINT code, UINT pos) {
  CScrollBar* bar = id == IDC_LOW_BAR       ? &lowBar
                    : id == IDC_HIGH_BAR    ? &highBar
                    : id == IDC_VIEW_MIN_BAR ? &viewMinBar
                    : id == IDC_VIEW_MAX_BAR ? &viewMaxBar
                                             : nullptr;
  // The width bar and unknown ids end here, before any bound is changed.
  if (!bar) return 0;
  const int p = rangebars::scrolledPosition(*bar, code, pos);
  const bool peak = viewMode() >= 2;
  const double middle = (viewMax + viewMin) / 2;
  if (id == IDC_HIGH_BAR || id == IDC_LOW_BAR) {
    // In the window modes both bars run from viewMin to viewMax. In the peak modes they start at
    // the middle and run outwards, so moving the low bar to the right lowers selectLow: with view
    // -4..12 and p at half of barMax, low becomes 0 and high 8.
    const double lo = peak ? middle : viewMin;
    const double hi = id == IDC_HIGH_BAR ? viewMax : (peak ? viewMin : viewMax);
    const double value = lo + (hi - lo) * p / barMax;
    if (id == IDC_HIGH_BAR) {
      selectHigh = value;
      highText.Format("Select High: %0.3f", value);
    } else {
      selectLow = value;
      lowText.Format("Select Low:%0.3f", value);
    }
  } else {
    const double c = std::max(1e-4, 1.1 * std::fabs(trialMax - trialMin));
    // The bar reaches a little past the data at both ends: for a trial range of 0..10, c is 11 and
    // the value runs from -0.55 to 10.45.
    const double value = trialMin - 0.05 * c + c * p / barMax;
    if (id == IDC_VIEW_MAX_BAR) {
      viewMax = value;
      viewMaxText.Format("View Max:%0.3f", value);
    } else {
      viewMin = value;
      viewMinText.Format("View Min:%0.3f", value);
    }
  }
  writeDrawer();
  showValues();
  repaintControlledWindows();
  return 1;
}

// Reads the signed range into the caller's variables and copies it to the shown fields only when
// it is not empty. On false the button stops, with bounds, fields and drawer as they were.
bool CDlgSpctmCCShowProSettings::buttonRange(bool pair, double& mn, double& mx) {
  CSpctmTrlCCDataqv* d = classData();
  if (!d) return false;
  if (pair) pairRange(d, false, mn, mx);
  else arrayRange(d, false, mn, mx);
  if (emptyRange(mn, mx)) {
    AfxMessageBox("Spectral data range error!");
    return false;
  }
  if (pair) {
    chnlMin = mn;
    chnlMax = mx;
  } else {
    trialMin = mn;
    trialMax = mx;
  }
  return true;
}

// The drawer is written before the repaint so that the windows show the new bounds, and the bars
// are updated before showValues because that step renews the trial fields.
void CDlgSpctmCCShowProSettings::afterButton() {
  writeDrawer();
  updateScrollBars();
  repaintControlledWindows();
  showValues();
}

void CDlgSpctmCCShowProSettings::OnClassChange() {
  // applyControls and not just readControls: bounds typed before the switch reach the drawer and
  // are part of the repaint that follows.
  applyControls();
  takeChosenClass();
}

void CDlgSpctmCCShowProSettings::OnKindChange() {
  applyControls();
  takeChosenKind();
}

void CDlgSpctmCCShowProSettings::OnViewModeChange() {
  applyControls();
  // The mode is kept in the drawer, not in the dialog; a box without a selection gives -1 and
  // leaves it unchanged.
  if (spctmDraw && viewModeBox.GetCurSel() >= 0) spctmDraw->m_viewMode = viewModeBox.GetCurSel();
  repaintControlledWindows();
}

// Only informs: the trial and channel fields change, while the select and view bounds and the bars
// stay.
void CDlgSpctmCCShowProSettings::OnGetRange() {
  readControls();
  if (!readBothRanges()) return;
  repaintControlledWindows();
  showValues();
}

// Common path of the six range buttons: pair chooses one pair or the whole array, use chooses the
// bounds that take the range. Typed text is read first so that bounds the button does not replace
// keep what the user entered.
void CDlgSpctmCCShowProSettings::takeRange(bool pair, RangeUse use) {
  readControls();
  double mn = 0, mx = 0;
  if (!buttonRange(pair, mn, mx)) return;
  if (use == RangeUse::Select) {
    selectLow = mn;
    selectHigh = mx;
  } else {
    viewMin = mn;
    viewMax = mx;
  }
  if (use == RangeUse::Autofit) {
    // Autofit first sets the view to the full range and then selects its middle half: -8..8 gives
    // q = 4 and the selection -4..4.
    const double q = (viewMax - viewMin) / 4;
    selectHigh = viewMax - q;
    selectLow = viewMin + q;
  }
  afterButton();
}

void CDlgSpctmCCShowProSettings::OnTrialToView() { takeRange(false, RangeUse::View); }
void CDlgSpctmCCShowProSettings::OnTrialToSelect() { takeRange(false, RangeUse::Select); }
void CDlgSpctmCCShowProSettings::OnChannelToSelect() { takeRange(true, RangeUse::Select); }
void CDlgSpctmCCShowProSettings::OnChannelToView() { takeRange(true, RangeUse::View); }
void CDlgSpctmCCShowProSettings::OnAutofitTrial() { takeRange(false, RangeUse::Autofit); }
void CDlgSpctmCCShowProSettings::OnAutofitChannel() { takeRange(true, RangeUse::Autofit); }
