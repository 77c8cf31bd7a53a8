// The wave viewer's template, menus and tool cursors, its binding to the drawer, the boxes, the
// navigation fields with the scroll bar, and the show settings command.
#include "display/virtual_wave/DlgVirtSnsWaveView.h"

#include "afx/MessageBox.h"
#include "afxui/Cursor.h"
#include "afxui/Menu.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "display/virtual_wave/DlgVcShowSettings.h"
#include "display/virtual_wave/DrawVirtSnsWave.h"
#include "ui/RichInfo.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlWave.h"

#include <algorithm>

using namespace vswave;

namespace {

using afxui::Control;

// IDC_WAVE_WINDOW is a plain text control that only reserves the area; DoDataExchange attaches
// waveWindow to it, and the waves are drawn there. The page count is read-only because
// refreshNavigation computes it, while the sample, latency and page fields beside it are typed by
// the user and take effect with "Set".
const afxui::DialogTemplateRegistration registerViewer({
    .id = CDlgVirtSnsWaveView::IDD,
    .caption = "Virtual Sensor/electrode Wave Viewer (ID:0)",
    .cx = 590,
    .cy = 348,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
    .controls = {
        {IDC_DATASETS, Control::DropDownList, "", 7, 4, 90, 80, CBS_DROPDOWNLIST},
        {IDC_TRIALS, Control::DropDownList, "", 101, 4, 90, 80, CBS_DROPDOWNLIST},
        {IDC_MODE, Control::DropDownList, "", 195, 4, 50, 60, CBS_DROPDOWNLIST},
        {IDC_COLUMNS, Control::DropDownList, "", 249, 4, 54, 80, CBS_DROPDOWNLIST},
        {IDC_AMPLITUDE, Control::Edit, "", 309, 4, 44, 12, ES_AUTOHSCROLL},
        {IDC_AMPLITUDE_SPIN, Control::Spin, "", 353, 4, 10, 12},
        {IDC_HORIZONTAL, Control::Edit, "", 367, 4, 44, 12, ES_AUTOHSCROLL},
        {IDC_HORIZONTAL_SPIN, Control::Spin, "", 411, 4, 10, 12, UDS_HORZ},
        {IDC_SET_PEN, Control::PushButton, "Set Pen", 7, 20, 40, 13},
        {IDC_REFRESH, Control::PushButton, "Refresh", 51, 20, 40, 13},
        {IDC_SELECT, Control::PushButton, "Select...", 95, 20, 40, 13},
        {IDC_NORMAL, Control::PushButton, "Normal", 139, 20, 40, 13},
        {IDC_MOVE_TIME, Control::PushButton, "<-->", 183, 20, 40, 13},
        {IDC_MOVE_BASELINE, Control::PushButton, "v--^", 227, 20, 40, 13},
        {IDC_MEASURE, Control::PushButton, "Measure...", 271, 20, 40, 13},
        {IDC_FORWARD, Control::PushButton, "Forward...", 315, 20, 40, 13},
        {IDC_STOP, Control::PushButton, "Stop", 359, 20, 40, 13},
        {IDC_BACKWARD, Control::PushButton, "Backward...", 403, 20, 40, 13},
        {IDC_MANAGER, Control::PushButton, "Manager", 447, 20, 40, 13},
        {IDC_RESET, Control::PushButton, "Reset", 491, 20, 40, 13},
        {IDC_CURRENT_OFF, Control::PushButton, "VlmCrnt Off", 535, 20, 48, 13},
        {IDC_WAVE_WINDOW, Control::Text, "", 7, 37, 576, 287},
        {IDC_FIRST_PAGE, Control::PushButton, "||<-", 7, 329, 20, 12},
        {IDC_PREVIOUS_PAGE, Control::PushButton, "<-", 29, 329, 20, 12},
        {IDC_CENTRE, Control::PushButton, "->||<-", 51, 329, 26, 12},
        {IDC_NEXT_PAGE, Control::PushButton, "->", 79, 329, 20, 12},
        {IDC_LAST_PAGE, Control::PushButton, "->||", 101, 329, 20, 12},
        {IDC_SET, Control::PushButton, "Set", 125, 329, 24, 12},
        {IDC_NAV_SAMPLE, Control::Edit, "", 151, 329, 50, 12, ES_AUTOHSCROLL},
        {IDC_NAV_LATENCY, Control::Edit, "", 203, 329, 50, 12, ES_AUTOHSCROLL},
        {IDC_NAV_PAGE, Control::Edit, "", 255, 329, 36, 12, ES_AUTOHSCROLL},
        {IDC_NAV_PAGES, Control::Edit, "", 293, 329, 36, 12, ES_AUTOHSCROLL | ES_READONLY},
        {IDC_SCROLL, Control::ScrollBar, "", 333, 330, 250, 10},
    },
    .menu = IDM_VIEWER});

// Has to stand before the menu below: statics of one source file are initialized from top to
// bottom, and the menu's item lists use this one.
const afxui::MenuItem separator{0, "", {}};
// The five top entries have id 0 because they only open a submenu. The ids of the entries inside
// are the commands sent to the dialog; ID_SETUP_SHOW, for one, reaches OnSetupShow through the
// message map.
const afxui::MenuTemplateRegistration registerViewerMenu({
    .id = IDM_VIEWER,
    .items = {
        {0,
         "File",
         {{ID_EXPORT_ALL, "Export All Virtual Sensor Waves to One File", {}},
          {ID_EXPORT_SELECT, "Export Select Virtual Sensor Wave to One File", {}},
          separator,
          {ID_TRANSFER_SEEG, "Transfer to SEEG Dataset", {}},
          {ID_TRANSFER_IEEG, "Transfer to iEEG Dataset", {}},
          {ID_TRANSFER_EEG, "Transfer to EEG Dataset", {}}}},
        {0,
         "Edit",
         {{ID_DC_OFFSET_ALL, "DC Offset (All)", {}},
          {ID_DC_OFFSET_SELECT, "DC Offset (Select)", {}},
          {ID_REMOVE_AVERAGE, "Remove Channel Average...", {}},
          {ID_TEMPORAL_NORMALIZE, "Temporal Normalize", {}},
          separator,
          {ID_LOAD_RAW, "Load Raw Data", {}},
          separator,
          {ID_SETUP_PARAMETERS, "Setup Parameters", {}}}},
        {0,
         "Process",
         {{ID_FOCAL_AMPLIFY, "Focal Amplify", {}},
          {ID_FOCAL_PRIMARY, "Focal Amplify Primary", {}},
          {ID_FOCAL_MIRROR, "Focal Amplify Mirror", {}},
          {ID_FOCAL_SURROUND, "Focal Amplify Surround", {}},
          {ID_FOCAL_PEAK, "Taggle Focal Peak", {}},
          separator,
          {ID_MONTAGE_1_N_1, "Montage 1-N-1", {}},
          {ID_MONTAGE_N_1, "Montage N-1", {}},
          {ID_MONTAGE_PICK, "Montage Pick Channel as Reference", {}},
          {ID_MONTAGE_FIRST_LAST, "Montage 1st-Last as Reference", {}},
          {ID_MONTAGE_PAIR, "Montage Reference Pair", {}},
          separator,
          {ID_SPATIAL_MIRROR, "Montage Spatial Mirror", {}},
          {ID_SPATIAL_SURROUND4, "Montage Spatial Surround 4", {}},
          {ID_SPATIAL_NEIGHBOR2, "Montage Spatial Neighbor 2", {}},
          {ID_SPATIAL_NEIGHBOR4, "Montage Spatial Neighbor 4", {}},
          separator,
          {ID_MONTAGE_VISIBLE, "Montage Visible Channel", {}},
          {ID_MONTAGE_EXCLUDE_AVERAGE, "Montage Exclude Average Channel", {}},
          {ID_WEIGHT_UP, "Increase Montage Sensor Weight", {}},
          {ID_WEIGHT_DOWN, "Decrease Montage Sensor Weight", {}}}},
        {0,
         "View",
         {{ID_SETUP_SHOW, "Setup Show...", {}},
          separator,
          {ID_SHOW_ALL, "Show All Virtual Sensors", {}},
          {ID_HIDE_ALL, "Hide All Virtual Sensors", {}},
          {ID_SHOW_PRIMARY, "Show All Primary Channels", {}},
          {ID_SHOW_SECONDARY, "Show All Secondary Sensors", {}},
          {ID_HIDE_SEEG, "Hide SEEG Extended Virtual Sensors", {}},
          {ID_HIDE_MIRROR, "Hide Mirror Virtual Sensors", {}},
          {ID_HIDE_SURROUND, "Hide Surround Virtual Sensors", {}},
          separator,
          {ID_SHARE_PEN, "Sensors Share a Pen", {}},
          {ID_HIGHLIGHT, "Highlight Select Sensor", {}}}},
        {0,
         "Analysis",
         {{ID_STATISTICS, "Statistical Analysis", {}}, {ID_BRAIN_LABELS, "Setup Brain Area Labels", {}}}},
    }});

// These entries reuse the command ids of the main menu, so one handler per command serves both
// places. "Popup" is just the holder of the submenu.
const afxui::MenuTemplateRegistration registerViewerContextMenu({
    .id = IDM_VIEWER_CONTEXT,
    .items = {{0,
               "Popup",
               {{ID_DC_OFFSET_ALL, "DC Offset (All)", {}},
                {ID_DC_OFFSET_SELECT, "DC Offset (Select)", {}},
                {ID_LOAD_RAW, "Load Raw Data", {}}}}}});

// The tool cursors: a double arrow across (move in time), one upright (move the baseline) and a
// cross with a ruler mark (measure).
const afxui::CursorResourceRegistration registerMoveTimeCursor(
    IDR_CURSOR_MOVE_TIME, {{"               ", "               ", "               ", "               ",
                            "  X         X  ", " XX         XX ", "XXXXXXXXXXXXXXX", " XX         XX ",
                            "  X         X  ", "               ", "               ", "               ",
                            "               ", "               ", "               "},
                           CPoint(7, 6)});
// The point (7, 7), counted from 0, lies on the shaft in the middle column, between the two arrow
// heads.
const afxui::CursorResourceRegistration registerMoveBaselineCursor(
    IDR_CURSOR_MOVE_BASELINE, {{"       X       ", "      XXX      ", "     XXXXX     ", "       X       ",
                                "       X       ", "       X       ", "       X       ", "       X       ",
                                "       X       ", "       X       ", "       X       ", "     XXXXX     ",
                                "      XXX      ", "       X       ", "               "},
                               CPoint(7, 7)});
// The point (7, 7) is where the two long lines of the cross meet; the ruler marks sit to the lower
// right of it.
const afxui::CursorResourceRegistration registerMeasureCursor(
    IDR_CURSOR_MEASURE, {{"       X       ", "       X       ", "       X       ", "       X       ",
                          "       X       ", "       X       ", "       X       ", "XXXXXXXXXXXXXXX",
                          "       X       ", "       X X X X ", "       XXXXXXX ", "       X       ",
                          "       X       ", "       X       ", "       X       "},
                         CPoint(7, 7)});

}  // namespace

// The callers share one object, made on the first call, so results from different places end up in
// the same window.
CRichInfoqv& vswave::measureResults() {
  // Made once and never destroyed: its window's message map is a static of another library,
  // which may be gone when statics are destroyed at exit.
  static CRichInfoqv* const results = new CRichInfoqv;
  return *results;
}

IMPLEMENT_DYNAMIC(CDlgVirtSnsWaveView, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgVirtSnsWaveView, CDialogEx)
  ON_EN_CHANGE(IDC_NAV_SAMPLE, &CDlgVirtSnsWaveView::OnChangeNavSample)
  ON_EN_CHANGE(IDC_NAV_LATENCY, &CDlgVirtSnsWaveView::OnChangeNavLatency)
  ON_EN_CHANGE(IDC_NAV_PAGE, &CDlgVirtSnsWaveView::OnChangeNavPage)
  ON_BN_CLICKED(IDC_SET, &CDlgVirtSnsWaveView::OnSet)
  ON_COMMAND(ID_SETUP_SHOW, &CDlgVirtSnsWaveView::OnSetupShow)
END_MESSAGE_MAP()

CDlgVirtSnsWaveView::CDlgVirtSnsWaveView(CWnd* parent) : CDialogEx(IDD, parent) {}

CDlgVirtSnsWaveView::~CDlgVirtSnsWaveView() {
  // The window has to go while the dialog and its members still exist. Left to the base class
  // destructor, it would be destroyed after waveWindow, the combo boxes and the other members are
  // already gone.
  if (GetSafeHwnd()) DestroyWindow();
}

void CDlgVirtSnsWaveView::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  // The controls are attached before the values are exchanged. From the first exchange on, the
  // combo boxes, the scroll bar and the wave window can be used through these members.
  DDX_Control(pDX, IDC_WAVE_WINDOW, waveWindow);
  DDX_Control(pDX, IDC_DATASETS, dataSetCombo);
  DDX_Control(pDX, IDC_TRIALS, trialCombo);
  DDX_Control(pDX, IDC_MODE, modeCombo);
  DDX_Control(pDX, IDC_COLUMNS, columnCombo);
  DDX_Control(pDX, IDC_SCROLL, scrollBar);
  DDX_Text(pDX, IDC_AMPLITUDE, amplitudeScale);
  DDX_Text(pDX, IDC_HORIZONTAL, horizontalScale);
  // The passes divide by the scales: a scale of 0 or below would leave nothing to draw.
  if (pDX->m_bSaveAndValidate && (amplitudeScale <= 0 || horizontalScale <= 0)) {
    AfxMessageBox("The scale must be larger than 0!");
    // Puts the focus on the field to correct; when both scales are wrong the amplitude comes
    // first.
    pDX->PrepareEditCtrl(amplitudeScale <= 0 ? IDC_AMPLITUDE : IDC_HORIZONTAL);
    // Fail leaves the exchange by an exception, so UpdateData returns FALSE and the navigation
    // fields below are not read. The check applies only when reading from the controls, never when
    // filling them.
    pDX->Fail();
  }
  DDX_Text(pDX, IDC_NAV_SAMPLE, navSample);
  DDX_Text(pDX, IDC_NAV_LATENCY, navLatency);
  DDX_Text(pDX, IDC_NAV_PAGE, navPage);
  DDX_Text(pDX, IDC_NAV_PAGES, navPageCount);
}

// Hides the window instead of closing it, so that Enter does not end the viewer and its state is
// still there when it is shown again. The window itself is destroyed in the destructor.
void CDlgVirtSnsWaveView::OnOK() { ShowWindow(SW_HIDE); }

void CDlgVirtSnsWaveView::OnCancel() { ShowWindow(SW_HIDE); }

// Not to be confused with UpdateData, which exchanges the fields. This one lets the wave window
// look up its data pointers and copies them, so that the dialog and the drawing work on the same
// wave set. Methods here call it before they use waveSet, and a result of 0 means there is none.
int CDlgVirtSnsWaveView::updateData() {
  waveWindow.updateDataPointers();
  dataSetList = waveWindow.dataSetList;
  dataSet = waveWindow.dataSet;
  trial = waveWindow.trial;
  waveSet = waveWindow.waveSet;
  return waveSet ? 1 : 0;
}

// Relies on the waveSet copied by the last updateData. It gives 0 without a wave set, which the
// callers have to allow for when they subtract 1.
INT64 CDlgVirtSnsWaveView::longestChannel() { return waveSet ? waveSet->getMaxSample(1) : 0; }

void CDlgVirtSnsWaveView::fillColumnCombo() {
  CDrawVirtSnsWaveqv* d = drawer();
  columnCombo.ResetContent();
  // In overlay mode (0) there are no columns to choose, so "All" is the only row.
  if (d && d->displayMode == 0) {
    columnCombo.AddString(CString("All"));
    columnCombo.SetCurSel(0);
    return;
  }
  for (int n = 1; n <= 7; ++n) {
    CString text;
    text.Format(n == 1 ? "%d Column" : "%d Columns", n);
    columnCombo.AddString(text);
  }
  // Row 0 stands for one column, so a count of 3 selects row 2. The clamp keeps a count outside 1
  // to 7 on an existing row: 9 selects row 6. Without a drawer the first row is chosen.
  columnCombo.SetCurSel(d ? std::clamp(d->columnCount, 1, 7) - 1 : 0);
}

int CDlgVirtSnsWaveView::fillCombos() {
  // The combo boxes exist only with the window, so before creation nothing is filled.
  if (!GetSafeHwnd()) return 0;
  // The lists below come from the pointers fetched here, so this goes first.
  updateData();
  dataSetCombo.ResetContent();
  if (dataSetList) {
    for (int i = 0; i < dataSetList->getTotalDataset(); ++i)
      if (CMEGDataqv* d = dataSetList->getSessionData(i)) dataSetCombo.AddString(d->getSessionName());
    dataSetCombo.SetCurSel(dataSetList->getCurrentID());
  }
  trialCombo.ResetContent();
  if (dataSet) {
    for (int i = 0; i < dataSet->getTotalTrial(); ++i) trialCombo.AddString(dataSet->getTrialFileName(i));
    trialCombo.SetCurSel(dataSet->getCurrentTrialIndx());
  }
  modeCombo.ResetContent();
  modeCombo.AddString(CString("Overlay"));
  modeCombo.AddString(CString("Column"));
  CDrawVirtSnsWaveqv* d = drawer();
  // Without a drawer the box shows "Column", and a mode other than 0 or 1 is reported and then
  // shown as "Column" too. The drawer's own mode is not changed.
  const int mode = d ? d->displayMode : 1;
  if (mode != 0 && mode != 1) AfxMessageBox("Set wrong display mode!");
  modeCombo.SetCurSel(mode == 0 ? 0 : 1);
  fillColumnCombo();
  return 1;
}

void CDlgVirtSnsWaveView::setupScrollBar() {
  CDrawVirtSnsWaveqv* d = drawer();
  if (!d || !scrollBar.GetSafeHwnd()) return;
  const double pps = d->pixelsPerSample;
  // The length of the longest channel in pixels at the current zoom, which is the unit of the
  // scroll bar as long as no scaling is needed.
  const INT64 t = static_cast<INT64>(pps * static_cast<double>(longestChannel()));
  double position = 0, page = 0;
  if (t > 31999) {
    // Long recordings are squeezed into a fixed range. At 0.5 pixels per sample, 100000 samples
    // make 50000 pixels, so the scale is 32000 / 50000 = 0.64. Up to 31999 pixels, one scroll unit
    // is one pixel.
    scrollRange = 32000;
    scrollScale = 32000.0 / static_cast<double>(t);
  } else {
    scrollRange = t;
    scrollScale = 1.0;
  }
  // In the same example a view that begins at sample 20000 stands at 20000 * 0.5 * 0.64 = 6400.
  // Going back from a scroll position to a sample means dividing by both factors, so scrollScale
  // has to be kept with scrollRange.
  position = static_cast<double>(d->drawBeginSample) * pps * scrollScale;
  page = static_cast<double>(d->viewSampleCount) * pps * scrollScale;
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = 0;
  info.nMax = static_cast<int>(scrollRange);
  // The page size is unsigned, so a negative value has to be raised to 0 before the cast.
  info.nPage = static_cast<UINT>(std::max(0.0, page));
  info.nPos = static_cast<int>(position);
  scrollBar.SetScrollInfo(&info);
}

int CDlgVirtSnsWaveView::refreshNavigation() {
  CDrawVirtSnsWaveqv* d = drawer();
  if (!d || !updateData()) return 0;
  const INT64 first = d->drawBeginSample, last = d->drawEndSample;
  // The sample shown is either the first of the view or its middle. For a view from 1000 to 3000
  // that is 1000 or 2000, and applyNavigation reads the field by the same flag.
  const INT64 a = navigateFromStart ? first : (first + last) / 2;
  navSample = a;
  navLatency = waveSet->getLatency4PtSecond(a);
  const INT64 view = d->viewSampleCount;
  // Pages count from 0 and are rounded down: with 1000 samples per view, a start at 2500 is page
  // 2. A view of 0 samples would divide by zero, hence the test.
  navPage = view > 0 ? static_cast<INT32>(first / view) : 0;
  navPageCount = view > 0 ? static_cast<INT32>(waveSet->getMaxSample(1) / view) : 0;
  setupScrollBar();
  // Writing the edit fields raises their change notifications during the call. Without the flag
  // they would look like typing, and as the page field is written last, the next "Set" would jump
  // to a page.
  m_writing = true;
  UpdateData(FALSE);
  m_writing = false;
  return 1;
}

void CDlgVirtSnsWaveView::OnChangeNavSample() {
  // The last field typed in decides what "Set" does: 1 is the sample, 2 the latency and 3 the
  // page. The other two handlers work the same way.
  if (!m_writing) lastNavigationEdit = 1;
}

void CDlgVirtSnsWaveView::OnChangeNavLatency() {
  if (!m_writing) lastNavigationEdit = 2;
}

void CDlgVirtSnsWaveView::OnChangeNavPage() {
  if (!m_writing) lastNavigationEdit = 3;
}

int CDlgVirtSnsWaveView::applyNavigation() {
  CDrawVirtSnsWaveqv* d = drawer();
  if (!d || !updateData()) return 0;
  const INT64 longest = longestChannel();
  const INT64 view = d->viewSampleCount;
  if (lastNavigationEdit == 1 || lastNavigationEdit == 2) {
    INT64 target = navSample;
    if (lastNavigationEdit == 2) {
      // A latency is turned into a sample first, and from there on both cases are the same.
      target = waveSet->getDataPt4LatencySecond(navLatency);
      navSample = target;
    }
    if (navigateFromStart) {
      d->drawBeginSample = target;
    } else {
      // Places the target in the middle of the view: sample 5000 with 2000 samples shown gives a
      // view from 4000 to 6000.
      INT64 first = static_cast<INT64>(static_cast<double>(target) - static_cast<double>(view) * 0.5);
      first = std::min(first, longest - 1);
      d->drawBeginSample = first;
      d->drawEndSample = first + view;
      navSample = first;
    }
  } else if (lastNavigationEdit == 3) {
    // The reverse of the page number in refreshNavigation: page 3 with 1000 samples per view
    // begins at sample 3000.
    d->drawBeginSample = static_cast<INT64>(navPage) * view;
  }
  // The lower limit is applied last on purpose. With an empty wave set the upper limit is -1, and
  // a target near the start can give a negative first sample; both end at 0.
  d->drawBeginSample = std::max<INT64>(0, std::min(d->drawBeginSample, longest - 1));
  // Once used, the edit is forgotten. Pressing "Set" again without typing only limits the current
  // start and redraws.
  lastNavigationEdit = 0;
  waveWindow.redrawAll();
  return 1;
}

void CDlgVirtSnsWaveView::OnSet() {
  // An unreadable number or a wrong scale stops here: the view does not move, and the last edit is
  // still remembered for the next try.
  if (!UpdateData(TRUE)) return;
  applyNavigation();
}

void CDlgVirtSnsWaveView::OnSetupShow() {
  CDrawVirtSnsWaveqv* d = drawer();
  if (!d) return;
  CDlgVcShowSettings settings(this);
  // The settings dialog writes its check boxes straight into this drawer and redraws waveWindow
  // while it is open, so those changes stay even after Cancel.
  settings.drawer = d;
  settings.waveWindow = &waveWindow;
  settings.animateStep = animateStep;
  // The animation step belongs to the viewer, not the drawer, so it is handed in above and taken
  // back only on OK.
  if (settings.DoModal() == IDOK) animateStep = settings.animateStep;
}
