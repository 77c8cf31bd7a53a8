// The link map windows: templates and menu, the exchange with the map control and the class
// data, the threshold fits, stepping and animation of the time range, clicks, pens and the
// graph report.
#include "display/cc_wave/DlgCxcTopLink2DMap.h"

#include "afxui/CommonDialogs.h"
#include "afxui/DialogTemplate.h"
#include "afxui/Menu.h"
#include "afx/MessageBox.h"
#include "analysis/channel_coherence/SnsCohFace.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/cc_wave/CxcMapWindow.h"
#include "display/cc_wave/DlgMegCxcShowStdSet.h"
#include "ui/RichInfo.h"

#include <algorithm>
#include <cmath>

using namespace cxclinkdlg;

namespace {

using afxui::Control;

// Lays out the controls in dialog units, in two rows of settings and one of buttons, for both data
// classes. The map control takes the rest of the window: at 5, 56 with width - 12 and height - 63
// it keeps 7 units free on the right and at the bottom. For the 450 by 395 MEG window that is 438
// by 332, for the 411 by 394 EEG window 399 by 331. A new row of controls means moving 56 and 63
// together.
std::vector<afxui::DialogControl> linkControls(bool meg, int width, int height) {
  std::vector<afxui::DialogControl> c = {
      {IDC_MAIN, Control::DropDownList, "", 4, 4, 60, 160},
      {IDC_CROSS_CHANNEL, Control::DropDownList, "", 68, 4, 60, 160},
      {IDC_LABEL, Control::CheckBox, "Label", 132, 5, 30, 10},
      {IDC_RADIOLOGY, Control::CheckBox, "Radiology... ", 164, 5, 50, 10},
      {IDC_NOSE_UP, Control::CheckBox, "Nose Up", 216, 5, 40, 10},
      {IDC_SENSOR, Control::CheckBox, "Sensor", 258, 5, 34, 10},
      {IDC_SHOW_LINK, Control::CheckBox, "Show Link", 294, 5, 44, 10},
      {IDC_COLOR_LINK, Control::CheckBox, "Color Link", 340, 5, 46, 10},
      {IDC_STATIC, Control::Text, "Sns Size", 4, 22, 28, 8},
      {IDC_SENSOR_SIZE, Control::Edit, "", 34, 20, 24, 12, ES_AUTOHSCROLL},
      {IDC_STATIC, Control::Text, "Max Link", 62, 22, 30, 8},
      {IDC_MAX_LINK, Control::Edit, "", 94, 20, 30, 12, ES_AUTOHSCROLL},
      {IDC_STATIC, Control::Text, "Threshold", 128, 22, 32, 8},
      {IDC_THRESHOLD, Control::Edit, "", 162, 20, 40, 12, ES_AUTOHSCROLL},
      {IDC_STATIC, Control::Text, "SelectB", 206, 22, 26, 8},
      {IDC_SELECT_B, Control::Edit, "", 234, 20, 30, 12, ES_AUTOHSCROLL},
      {IDC_STATIC, Control::Text, "SelectE", 268, 22, 26, 8},
      {IDC_SELECT_E, Control::Edit, "", 296, 20, 30, 12, ES_AUTOHSCROLL},
      {IDC_STATIC, Control::Text, "Top(%)", 330, 22, 26, 8},
      {IDC_TOP, Control::Edit, "", 358, 20, 26, 12, ES_AUTOHSCROLL},
      {IDC_RESET, Control::PushButton, "Reset", 4, 36, 30, 14},
      {IDC_GT_SW, Control::PushButton, "GT SW", 36, 36, 30, 14},
      {IDC_FORWARD, Control::PushButton, ">>>", 68, 36, 24, 14},
      {IDC_BACK, Control::PushButton, "<<<", 94, 36, 24, 14},
      {IDC_FIT_TOP, Control::PushButton, "Fit Top", 120, 36, 32, 14},
      {IDC_PLAY, Control::PushButton, "Play", 154, 36, 30, 14},
      {IDC_UPDATE, Control::PushButton, "Update", 186, 36, 32, 14},
      {IDC_APPLY, Control::PushButton, "Apply", 220, 36, 30, 14},
  };
  // Only the MEG layout has this button, as OnSetting does nothing in the EEG instantiation. It
  // starts 2 units after Apply, which ends at 220 + 30 = 250.
  if (meg) c.push_back({IDC_SETTING, Control::PushButton, "Setting", 252, 36, 32, 14});
  c.push_back({IDC_MAP, Control::Text, "", 5, 56, width - 12, height - 63});
  return c;
}

afxui::DialogTemplate linkTemplate(UINT id, bool meg) {
  const int cx = meg ? 450 : 411, cy = meg ? 395 : 394;
  return cxcmapwnd::windowTemplate(id, meg ? "MEG Waveform CxC TopLink 2D Map" : "EEG Waveform CxC TopLink 2D Map",
                                   cx, cy, linkControls(meg, cx, cy));
}

// The registration objects are built during static initialisation, under the same IDD that the
// dialog constructors pass to their base, so the template id and the class's enum must stay equal.
const afxui::DialogTemplateRegistration registerMegLink(linkTemplate(CDlgMegCxcTopLink2DMap::IDD, true));
const afxui::DialogTemplateRegistration registerEegLink(linkTemplate(CDlgEegCxcTopLink2DMap::IDD, false));

// Must stay defined above the menu: objects at namespace scope in one source file are initialised
// in the order of their definitions, and the menu below copies this one.
const afxui::MenuItem separator{0, "", {}};
// The pen ids and the graph ids are caught by ON_COMMAND_RANGE in the message maps, so each group
// needs values that run without foreign ids in between, with the first and last named there as its
// ends. The wave map windows handle the normalize, range, pen and information ids from this menu
// as well.
const afxui::MenuTemplateRegistration registerMapMenu({
    .id = IDM_MAP_MENU,
    .items = {
        {0,
         "Edit",
         {{ID_NORMALIZE, "Normalize (RMS)", {}},
          {ID_CHECK_RANGE, "Check Data Range", {}},
          separator,
          {ID_BLACK_PEN, "Setup Black Pen", {}},
          {ID_RED_PEN, "Setup Red Pen", {}},
          {ID_BLUE_PEN, "Setup Blue Pen", {}},
          separator,
          {ID_GT_THRESHOLD, "Graph Theory (Small World) Threshold", {}},
          {ID_GT_PRECISE, "Graph Theory (Small World) Precise", {}},
          {ID_GT_ACTIVE_ONLY, "Graph Theory for Active Channel Only", {}}}},
        {0, "View", {{ID_REFRESH, "Refresh", {}}, {ID_SHOW_INFO, "Show Information", {}}}},
    }});

}  // namespace

CRichInfoqv& cxclinkdlg::reportWindow(bool eeg) {
  // They live for the whole run: their windows must not be destroyed after the application's.
  static CRichInfoqv* meg = new CRichInfoqv;
  // Both windows are made on the first call, whichever class asks, and later calls return the same
  // two objects. An EEG report therefore does not replace the text of a MEG report.
  static CRichInfoqv* eegWindow = new CRichInfoqv;
  return eeg ? *eegWindow : *meg;
}

template <class Base, class Map, bool Eeg>
const ::afxui::MessageMap* CDlgCxcTopLink2DMapT<Base, Map, Eeg>::GetMessageMap() const {
  // Message routing asks the object through this virtual method. The final classes have empty maps
  // of their own that chain to the one returned here.
  return GetThisMessageMap();
}

template <class Base, class Map, bool Eeg>
const ::afxui::MessageMap* CDlgCxcTopLink2DMapT<Base, Map, Eeg>::GetThisMessageMap() {
  using ThisClass = CDlgCxcTopLink2DMapT<Base, Map, Eeg>;
  // One map exists per instantiation, built on first use; what it does not list goes on to the map
  // of Base. EN_CHANGE also arrives when code fills an edit field, not just when the user types,
  // so the handlers for edit fields test typing() before they act.
  static const ::afxui::MessageMap messageMap(
      Base::GetThisMessageMap(),
      {ON_CBN_SELCHANGE(IDC_MAIN, &ThisClass::OnMain)
       ON_CBN_SELCHANGE(IDC_CROSS_CHANNEL, &ThisClass::OnCross)
       ON_BN_CLICKED(IDC_APPLY, &ThisClass::OnApply)
       ON_BN_CLICKED(IDC_RADIOLOGY, &ThisClass::OnViewChecks)
       ON_BN_CLICKED(IDC_LABEL, &ThisClass::OnViewChecks)
       ON_BN_CLICKED(IDC_SENSOR, &ThisClass::OnViewChecks)
       ON_EN_CHANGE(IDC_SENSOR_SIZE, &ThisClass::OnApplyQuiet)
       ON_EN_CHANGE(IDC_SELECT_B, &ThisClass::OnApplyQuiet)
       ON_EN_CHANGE(IDC_SELECT_E, &ThisClass::OnApplyQuiet)
       ON_BN_CLICKED(IDC_SHOW_LINK, &ThisClass::OnReadAndRepaint)
       ON_BN_CLICKED(IDC_COLOR_LINK, &ThisClass::OnReadAndRepaint)
       ON_EN_CHANGE(IDC_MAX_LINK, &ThisClass::OnReadAndRepaint)
       ON_EN_CHANGE(IDC_THRESHOLD, &ThisClass::OnReadAndRepaint)
       ON_EN_CHANGE(IDC_TOP, &ThisClass::OnReadOnly)
       ON_BN_CLICKED(IDC_UPDATE, &ThisClass::OnUpdate)
       ON_BN_CLICKED(IDC_FIT_TOP, &ThisClass::OnFitTop)
       ON_BN_CLICKED(IDC_FORWARD, &ThisClass::OnForward)
       ON_BN_CLICKED(IDC_BACK, &ThisClass::OnBack)
       ON_BN_CLICKED(IDC_PLAY, &ThisClass::OnPlay)
       ON_BN_CLICKED(IDC_RESET, &ThisClass::OnReset)
       ON_BN_CLICKED(IDC_GT_SW, &ThisClass::OnGraphReport)
       ON_BN_CLICKED(IDC_SETTING, &ThisClass::OnSetting)
       ON_WM_TIMER()
       ON_WM_SIZE()
       ON_MESSAGE(WM_LBUTTONDOWN, &ThisClass::OnLButtonDown)
       ON_COMMAND(ID_NORMALIZE, &ThisClass::OnNormalize)
       ON_COMMAND(ID_CHECK_RANGE, &ThisClass::OnCheckRange)
       ON_COMMAND_RANGE(ID_BLACK_PEN, ID_BLUE_PEN, &ThisClass::OnPen)
       ON_COMMAND(ID_SHOW_INFO, &ThisClass::OnShowInfo)
       ON_COMMAND_RANGE(ID_GT_THRESHOLD, ID_GT_ACTIVE_ONLY, &ThisClass::OnGtMode)});
  return &messageMap;
}

template <class Base, class Map, bool Eeg>
CDlgCxcTopLink2DMapT<Base, Map, Eeg>::~CDlgCxcTopLink2DMapT() {
  // The settings window holds the address of this window's map control, so it has to go while the
  // map still exists; members are destroyed only after this body. Deleting null, when Setting was
  // never clicked, does nothing.
  delete settings;
  // The window is closed here, while the map and the other members bound to its controls are still
  // alive. The handle is null if the window was never created or is already gone.
  if (this->GetSafeHwnd()) this->DestroyWindow();
}

template <class Base, class Map, bool Eeg>
void CDlgCxcTopLink2DMapT<Base, Map, Eeg>::OnSetting() {
  // The EEG instantiation discards this whole block at compile time, which leaves it an empty
  // handler.
  if constexpr (!Eeg) {
    // The window is made once and then reused. If Create fails, settings stays null, so the next
    // click tries again.
    if (!settings) {
      auto* made = new CDlgMegCxcShowStdSet();
      if (!made->Create(CDlgMegCxcShowStdSet::IDD, nullptr)) {
        delete made;
        AfxMessageBox(CString("Error creating Dialog!"));
        return;
      }
      settings = made;
    }
    // The trial is looked up before the pointers are handed over, and they are handed over again
    // at each click. A change of trial made in between thus reaches the settings window on the
    // next click.
    checkCurrentTrial();
    settings->fitRange = this->firstDisplay;
    settings->dataSets = this->dataSets;
    settings->megData = this->megData;
    settings->trial = this->trial;
    settings->map = &this->map;
    settings->ShowWindow(SW_SHOWNORMAL);
    // Comes after the assignments above, since the settings window has to fill its controls from
    // the data set, trial and map it was just given.
    settings->updateControls();
    settings->SetForegroundWindow();
  }
}

template <class Base, class Map, bool Eeg>
void CDlgCxcTopLink2DMapT<Base, Map, Eeg>::DoDataExchange(CDataExchange* pDX) {
  // Some controls are bound to the map control's own fields (links, colour, maximum, threshold)
  // and others to members of this window. Reading the dialog changes the first group in the map at
  // once; the second group, such as sensor size and time range, takes effect only through
  // applyControls. A new control must be put in the group that its handler expects.
  Base::DoDataExchange(pDX);
  this->exchangeControls(pDX);
  Map& map = this->map;
  DDX_Check(pDX, IDC_RADIOLOGY, this->radiologyCheck);
  DDX_Check(pDX, IDC_LABEL, this->labelCheck);
  DDX_Check(pDX, IDC_SENSOR, this->sensorCheck);
  DDX_Check(pDX, IDC_SHOW_LINK, map.showLinks);
  // Both branches are variables of the same type, so the conditional yields a reference that the
  // exchange can write to. The one checkbox thus drives linksBySign in EEG windows and colorLink
  // in MEG windows.
  DDX_Check(pDX, IDC_COLOR_LINK, Eeg ? map.linksBySign : map.colorLink);
  DDX_Text(pDX, IDC_SENSOR_SIZE, this->sensorSize);
  DDX_Text(pDX, IDC_MAX_LINK, map.maxLinks);
  DDX_Text(pDX, IDC_THRESHOLD, map.linkThreshold);
  DDX_Text(pDX, IDC_SELECT_B, this->selectBegin);
  DDX_Text(pDX, IDC_SELECT_E, this->selectEnd);
  // The percentage is a whole number from 0 to 100.
  int top = static_cast<int>(topPercent);
  DDX_Text(pDX, IDC_TOP, top);
  DDV_MinMaxInt(pDX, top, 0, 100);
  // Written back in both directions of the exchange, so a fraction is dropped even when the fields
  // are only being filled: 33.7 becomes 33.
  topPercent = top;
}

template <class Base, class Map, bool Eeg>
BOOL CDlgCxcTopLink2DMapT<Base, Map, Eeg>::OnInitDialog() {
  Base::OnInitDialog();
  this->SetIcon(afxui::loadIcon(cxcmapwnd::kBigIcon), TRUE);
  updateMenuChecks();
  // Set last, when the base has initialised the dialog and the icon and menu marks are in place.
  this->m_ready = true;
  return TRUE;
}

template <class Base, class Map, bool Eeg>
void CDlgCxcTopLink2DMapT<Base, Map, Eeg>::updateMenuChecks() {
  // The marks follow the three flags, so this has to run after each change to them. With the
  // initial values 1, 1 and 0 the threshold and precise entries are checked and the active channel
  // entry is not.
  if constexpr (Eeg) {
    CMenu* menu = this->GetMenu();
    if (!menu) return;
    menu->CheckMenuItem(ID_GT_THRESHOLD, MF_BYCOMMAND | (gtThreshold ? MF_CHECKED : MF_UNCHECKED));
    menu->CheckMenuItem(ID_GT_PRECISE, MF_BYCOMMAND | (gtPrecise ? MF_CHECKED : MF_UNCHECKED));
    menu->CheckMenuItem(ID_GT_ACTIVE_ONLY, MF_BYCOMMAND | (gtActiveOnly ? MF_CHECKED : MF_UNCHECKED));
  }
}

template <class Base, class Map, bool Eeg>
int CDlgCxcTopLink2DMapT<Base, Map, Eeg>::checkCurrentTrial() {
  return cxcmapwnd::findCurrentTrial(this->dataSets, this->megData, this->trial);
}

template <class Base, class Map, bool Eeg>
double CDlgCxcTopLink2DMapT<Base, Map, Eeg>::strongest() {
  CSnsCohDataqv* data = this->classData();
  if (!data) return 0.0;
  double lo = 0.0, hi = 0.0;
  // The whole-data range without the diagonal, stored in the data for the info text.
  data->getSnsCohRange(lo, hi, false, 0, 0, 1);
  // The threshold comes from the range of time point 0.
  data->getSnsCohRange(lo, hi, true, 0, 0, 1);
  // The sign is ignored, so strong negative values count like positive ones: a range of -0.8 to
  // 0.3 gives 0.8. The result is the top of the scale for the link threshold.
  return std::max(std::fabs(lo), std::fabs(hi));
}

template <class Base, class Map, bool Eeg>
int CDlgCxcTopLink2DMapT<Base, Map, Eeg>::updateControls() {
  // Loads the window's members from the map control and the class data, the opposite direction to
  // applyControls. It returns 0 when takeClassData reports 0, and otherwise the result of
  // showCaption.
  this->readView();
  checkCurrentTrial();
  const int taken = this->takeClassData(this->classData());
  if (taken == 0) return 0;
  // Only a positive result together with the first display fits the threshold. A strongest value
  // of 0.8 gives a threshold of 0.4, which is what Fit Top would compute from the 50 percent set
  // here. Clearing firstDisplay keeps later calls, such as those from step, from overwriting a
  // threshold the user has chosen.
  if (taken > 0 && this->firstDisplay) {
    const double m = strongest();
    this->map.linkThreshold = m / 2.0;
    if (!Eeg) this->map.linkColorTop = m;
    topPercent = 50.0;
    this->firstDisplay = 0;
  }
  return this->showCaption("Waveform CxC Map 2D");
}

template <class Base, class Map, bool Eeg>
int CDlgCxcTopLink2DMapT<Base, Map, Eeg>::applyControls() {
  // Reading must come first, because applyView and applySelection work from the members it fills.
  // If a field cannot be read, neither of them runs and the result is 0.
  if (!this->UpdateData(TRUE)) return 0;
  this->applyView();
  return this->applySelection();
}

template <class Base, class Map, bool Eeg>
void CDlgCxcTopLink2DMapT<Base, Map, Eeg>::OnMain() {
  if (!this->pickRow()) return;
  // Done only after a row was really picked, and before the repaint. Picking a column in OnCross
  // leaves the map's memory alone.
  this->map.releaseMemory();
  this->repaint(true);
}

template <class Base, class Map, bool Eeg>
void CDlgCxcTopLink2DMapT<Base, Map, Eeg>::OnCross() {
  if (this->pickColumn()) this->repaint(true);
}

template <class Base, class Map, bool Eeg>
void CDlgCxcTopLink2DMapT<Base, Map, Eeg>::OnApply() {
  applyControls();
  this->repaint(true);
}

template <class Base, class Map, bool Eeg>
void CDlgCxcTopLink2DMapT<Base, Map, Eeg>::OnViewChecks() {
  applyControls();
  this->repaint(false);
}

template <class Base, class Map, bool Eeg>
void CDlgCxcTopLink2DMapT<Base, Map, Eeg>::OnApplyQuiet() {
  // Typed sensor sizes and time ranges are passed on without a repaint from here; Apply does the
  // same work and then repaints.
  if (this->typing()) applyControls();
}

template <class Base, class Map, bool Eeg>
void CDlgCxcTopLink2DMapT<Base, Map, Eeg>::OnReadAndRepaint() {
  if (!this->typing()) return;
  // Reading the dialog is enough here, without applyControls, because the controls routed to this
  // handler are bound directly to the map's fields.
  this->UpdateData(TRUE);
  this->repaint(false);
}

template <class Base, class Map, bool Eeg>
void CDlgCxcTopLink2DMapT<Base, Map, Eeg>::OnReadOnly() {
  // The percentage is only stored. It becomes a threshold when Fit Top is clicked, so typing it
  // does not change the links shown.
  if (this->typing()) this->UpdateData(TRUE);
}

template <class Base, class Map, bool Eeg>
void CDlgCxcTopLink2DMapT<Base, Map, Eeg>::OnUpdate() {
  // The fields are read first because writeFields fills them all again below; a typed threshold or
  // link maximum would otherwise be lost.
  this->UpdateData(TRUE);
  updateControls();
  if (CSnsCohDataqv* data = this->classData()) {
    this->selectBegin = data->selectStart;
    this->selectEnd = data->selectEnd;
    const double m = strongest();
    // A threshold above the strongest value would leave no link to show, so it falls back to half.
    // With a strongest value of 0.6, a threshold of 0.9 becomes 0.3, while 0.5 is kept.
    if (this->map.linkThreshold > m) this->map.linkThreshold = m / 2.0;
  }
  this->writeFields();
  this->repaint(true);
}

template <class Base, class Map, bool Eeg>
void CDlgCxcTopLink2DMapT<Base, Map, Eeg>::OnFitTop() {
  if (!this->UpdateData(TRUE)) return;
  if (this->classData()) {
    const double m = strongest();
    // A top of 25 percent with a strongest value of 0.8 gives 0.2. The strongest value is built
    // from magnitudes and so is not negative, which std::clamp needs for its bounds to be in
    // order.
    this->map.linkThreshold = std::clamp(topPercent / 100.0 * m, 0.0, m);
  }
  this->writeFields();
  this->repaint(true);
}

template <class Base, class Map, bool Eeg>
void CDlgCxcTopLink2DMapT<Base, Map, Eeg>::step(int direction) {
  // The data owns the time range: it is moved there first, and updateControls then brings the
  // window in line before the repaint. Without data nothing happens.
  if (CSnsCohDataqv* data = this->classData()) {
    data->nextSelect(direction, 0);
    updateControls();
    this->repaint(false);
  }
}

template <class Base, class Map, bool Eeg>
void CDlgCxcTopLink2DMapT<Base, Map, Eeg>::OnForward() {
  step(1);
}

template <class Base, class Map, bool Eeg>
void CDlgCxcTopLink2DMapT<Base, Map, Eeg>::OnBack() {
  step(-1);
}

template <class Base, class Map, bool Eeg>
void CDlgCxcTopLink2DMapT<Base, Map, Eeg>::OnPlay() {
  // Typed values are applied before the toggle, so the animation starts from the range in the
  // fields.
  applyControls();
  this->toggleAnimation("Play...");
}

template <class Base, class Map, bool Eeg>
void CDlgCxcTopLink2DMapT<Base, Map, Eeg>::OnTimer(UINT_PTR id) {
  if (!this->animationTick(id)) return;
  CSnsCohDataqv* data = this->classData();
  if (!data) return;
  // The order matters: the fields are read before the range moves, so that other typed values
  // survive. Reading them after nextSelect would put the old begin and end back into the members.
  // The final writeFields then shows the new range.
  this->readFields();
  data->nextSelect(1, 1);
  this->selectBegin = data->selectStart;
  this->selectEnd = data->selectEnd;
  this->repaint(false);
  this->showAnimating();
  this->writeFields();
}

template <class Base, class Map, bool Eeg>
void CDlgCxcTopLink2DMapT<Base, Map, Eeg>::OnGraphReport() {
  // Brings a just typed threshold into the map before the report is computed from it.
  this->UpdateData(TRUE);
  Map& map = this->map;
  int total = 0;
  CString text = map.graphTheoryReport(gtThreshold != 0, gtPrecise != 0, gtActiveOnly != 0, total);
  if (gtThreshold) {
    CString line;
    // The total is filled in by graphTheoryReport above, so this line can only be built after it.
    // A threshold of 0.25 with 12 links reads "Threshold:0.250000 Connect:12" in an EEG window.
    line.Format(Eeg ? "Threshold:%f Connect:%d\n" : "Threshold:%f Connection:%d \n", map.linkThreshold, total);
    text += line;
  }
  reportWindow(Eeg).showRichInfo02(text, map.dataName);
  this->writeFields();
}

template <class Base, class Map, bool Eeg>
void CDlgCxcTopLink2DMapT<Base, Map, Eeg>::OnSize(UINT type, int cx, int cy) {
  this->fitToWindow(type, cx, cy, true);
}

template <class Base, class Map, bool Eeg>
LRESULT CDlgCxcTopLink2DMapT<Base, Map, Eeg>::OnLButtonDown(WPARAM flags, LPARAM point) {
  return this->clickAt(flags, point);
}

template <class Base, class Map, bool Eeg>
void CDlgCxcTopLink2DMapT<Base, Map, Eeg>::OnGtMode(UINT id) {
  // Each id flips its own flag between 0 and 1. The active channel mode stays 0 in MEG windows,
  // and the next report picks the flags up.
  if (id == ID_GT_THRESHOLD) gtThreshold = !gtThreshold;
  if (id == ID_GT_PRECISE) gtPrecise = !gtPrecise;
  if (id == ID_GT_ACTIVE_ONLY && Eeg) gtActiveOnly = !gtActiveOnly;
  updateMenuChecks();
}

// The member functions are defined in this source file only, so other files can link against these
// two instantiations and no others. A further map class needs its own line here.
template class CDlgCxcTopLink2DMapT<CDialog, CStatMEGCClCntMapqv, false>;
template class CDlgCxcTopLink2DMapT<CDialogEx, CStatEEGCxcCntMapqv, true>;

using MegLinkBase = CDlgCxcTopLink2DMapT<CDialog, CStatMEGCClCntMapqv, false>;
using EegLinkBase = CDlgCxcTopLink2DMapT<CDialogEx, CStatEEGCxcCntMapqv, true>;

// The template between the final class and the dialog has no runtime class of its own, so the
// plain dialog class is named as the base here. The message map, in contrast, must chain to the
// template or its handlers would not be reached. It uses the alias because commas in template
// arguments would split the macro's arguments.
IMPLEMENT_DYNAMIC(CDlgMegCxcTopLink2DMap, CDialog)
BEGIN_MESSAGE_MAP(CDlgMegCxcTopLink2DMap, MegLinkBase)
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CDlgEegCxcTopLink2DMap, CDialogEx)
BEGIN_MESSAGE_MAP(CDlgEegCxcTopLink2DMap, EegLinkBase)
END_MESSAGE_MAP()
