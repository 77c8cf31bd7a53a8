// The map settings of the modelling window.
#include "source/meg_basic_modeling/DlgModelMapSettings.h"

#include "afxui/DataExchange.h"
#include "afxui/MessageMap.h"
#include "source/meg_basic_modeling/StaticModelDx.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/scan_pipelines/meg_basic_process/MEGVolumLocalqvTimeqv.h"
#include "source/solver_core/meg/MDataTimeInverse.h"

#include <array>

using afxui::Control;
using S = CDlgModelMapSettings;

namespace {

// Lays out the settings dialog in code and carries its values between three places: the controls,
// the dialog's own fields, and the views and data sets they come from. loadSettings runs from the
// sources through the fields to the controls, and storeSettings runs the other way. The commands
// and the timer combine these with a voxel step, a refit of the colour scales and a redraw, in
// that order, so that the controls show what the views will paint. Voxel access goes to the
// forward data or to the selected inverse data, as useForwardData says. While m_filling is set, a
// change of the voxel edit counts as the program's own.
const char* const kLeadfieldNames[] = {"Lf 1", "Lf 2", "Lf 3", "Normal", "Bcmp"};

// One group of the three maps: two value labels, four edits. The measured group's minimum label
// keeps its own spelling ("View Mininum"); the forward and inverse groups say "View Minimum".
void addGroup(std::vector<afxui::DialogControl>& rows, const char* title, int y, const int ids[6],
              const char* minimumLabel) {
  // ids runs maximum, minimum, view maximum, view minimum, ratio P, ratio N. The first two become
  // text labels and the other four edits.
  rows.push_back({IDC_STATIC, Control::GroupBox, title, 7, y, 160, 82});
  rows.push_back({IDC_STATIC, Control::Text, "Maximum", 14, y + 12, 40, 8});
  rows.push_back({ids[0], Control::Text, "", 60, y + 12, 100, 8});
  rows.push_back({IDC_STATIC, Control::Text, "Minimum", 14, y + 24, 40, 8});
  rows.push_back({ids[1], Control::Text, "", 60, y + 24, 100, 8});
  const char* labels[] = {"View Maximum", minimumLabel, "Ratio (P)", "Ratio (N)"};
  // The last row (k = 3) puts its edit at y + 66 with height 10, so it ends at y + 76, inside the
  // 82 units of the group box.
  for (int k = 0; k < 4; ++k) {
    rows.push_back({IDC_STATIC, Control::Text, labels[k], 14, y + 38 + 10 * k, 50, 8});
    rows.push_back({ids[2 + k], Control::Edit, "", 66, y + 36 + 10 * k, 94, 10, ES_AUTOHSCROLL});
  }
}

afxui::DialogTemplate settingsTemplate() {
  std::vector<afxui::DialogControl> rows;
  const int meas[6] = {S::IDC_MEAS_MAX, S::IDC_MEAS_MIN, S::IDC_MEAS_VIEW_MAX, S::IDC_MEAS_VIEW_MIN,
                       S::IDC_MEAS_RATIO_P, S::IDC_MEAS_RATIO_N};
  const int comp[6] = {S::IDC_COMP_MAX, S::IDC_COMP_MIN, S::IDC_COMP_VIEW_MAX, S::IDC_COMP_VIEW_MIN,
                       S::IDC_COMP_RATIO_P, S::IDC_COMP_RATIO_N};
  const int diff[6] = {S::IDC_DIFF_MAX, S::IDC_DIFF_MIN, S::IDC_DIFF_VIEW_MAX, S::IDC_DIFF_VIEW_MIN,
                       S::IDC_DIFF_RATIO_P, S::IDC_DIFF_RATIO_N};
  addGroup(rows, "Measured MEG Data", 7, meas, "View Mininum");
  addGroup(rows, "Forward Data", 92, comp, "View Minimum");
  addGroup(rows, "Inverse Data", 177, diff, "View Minimum");
  rows.push_back({IDC_STATIC, Control::Text, "GOF (%)", 14, 262, 40, 8});
  rows.push_back({S::IDC_GOF, Control::Text, "", 60, 262, 100, 8});
  rows.push_back({IDC_STATIC, Control::GroupBox, "Settings", 174, 7, 163, 250});
  rows.push_back({IDC_STATIC, Control::Text, "Voxel ID", 181, 20, 40, 8});
  rows.push_back({S::IDC_VOXEL_ID, Control::Edit, "", 230, 18, 60, 12, ES_AUTOHSCROLL});
  rows.push_back({S::IDC_FORWARD, Control::CheckBox, "Forward...", 181, 36, 80, 10, WS_TABSTOP});
  rows.push_back({S::IDC_LEADFIELD, Control::DropDownList, "", 181, 50, 80, 60, WS_TABSTOP});
  rows.push_back({S::IDC_AUTOFIT, Control::CheckBox, "Auto_fit_color...", 181, 68, 90, 10, WS_TABSTOP});
  rows.push_back({S::IDC_LOCAL_SPHERE, Control::CheckBox, "Show local sphere", 181, 82, 90, 10, WS_TABSTOP});
  rows.push_back({S::IDC_GLOBAL_SPHERE, Control::CheckBox, "Show global sphere...", 181, 96, 90, 10, WS_TABSTOP});
  rows.push_back({IDC_STATIC, Control::Text, "Timer (ms)", 181, 112, 40, 8});
  rows.push_back({S::IDC_INTERVAL, Control::Edit, "", 230, 110, 40, 12, ES_AUTOHSCROLL});
  const struct {
    int id;
    const char* text;
  } buttons[] = {{S::IDC_NEXT, "Next"},   {S::IDC_PREVIOUS, "Previous"}, {S::IDC_RUN, "Run..."},
                 {S::IDC_NORMAL, "Normal"}, {S::IDC_APPLY, "Apply"},      {IDOK, "OK"},
                 {IDCANCEL, "Cancel"}};
  // Seven buttons 17 units apart put the last one at 130 + 6 * 17 = 232. It ends at 246, above the
  // lower edge of the Settings box at 257, so one more button would not fit without a taller box.
  int y = 130;
  for (const auto& b : buttons) {
    // OK is the default button, so Enter in the dialog leads to OnOK, which hides the window.
    rows.push_back({b.id, b.id == IDOK ? Control::DefPushButton : Control::PushButton, b.text, 181, y, 60, 14});
    y += 17;
  }
  return {.id = IDD_DLG_MODEL_MAP_SETTINGS,
          .caption = "Modeling Map Settings",
          .cx = 344,
          .cy = 311,
          .fontName = "MS Sans Serif",
          .fontSize = 8,
          .style = WS_POPUP | WS_CAPTION | WS_SYSMENU,
          .controls = rows};
}

// Registered during static initialisation, because the constructor passes just the dialog id and
// the template has to be found under it.
const afxui::DialogTemplateRegistration registerSettings(settingsTemplate());

// The sources of a group of fields, in field order: maximum, minimum, view maximum, view minimum,
// ratio P, ratio N. The residual map has a scale of its own, so the difference group edits the
// difference ratios.
std::array<double*, 6> computedSources(CStaticModelDxQv& v) {
  // Pointers into the view let loadSettings and storeSettings share one order of fields. They hold
  // as long as the view lives, so both callers fetch them anew.
  return {&v.computedStats.maximum, &v.computedStats.minimum, &v.computedViewMax,
          &v.computedViewMin,       &v.computedRatioP,        &v.computedRatioN};
}
std::array<double*, 6> differenceSources(CStaticModelDxQv& v) {
  return {&v.differenceStats.maximum, &v.differenceStats.minimum, &v.differenceViewMax,
          &v.differenceViewMin,       &v.differenceRatioP,        &v.differenceRatioN};
}

}  // namespace

IMPLEMENT_DYNAMIC(CDlgModelMapSettings, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgModelMapSettings, CDialogEx)
  ON_WM_TIMER()
END_MESSAGE_MAP()

CDlgModelMapSettings::CDlgModelMapSettings() : CDialogEx(IDD_DLG_MODEL_MAP_SETTINGS, nullptr) {}

// Serves both directions. The rows of ids must keep the order of the field arrays, since the index
// k pairs a control with its value. The labels and the goodness of fit are exchanged like the
// edits, but storeSettings passes no goodness of fit on to a view.
void CDlgModelMapSettings::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  const int ids[3][6] = {{IDC_MEAS_MAX, IDC_MEAS_MIN, IDC_MEAS_VIEW_MAX, IDC_MEAS_VIEW_MIN, IDC_MEAS_RATIO_P, IDC_MEAS_RATIO_N},
                         {IDC_COMP_MAX, IDC_COMP_MIN, IDC_COMP_VIEW_MAX, IDC_COMP_VIEW_MIN, IDC_COMP_RATIO_P, IDC_COMP_RATIO_N},
                         {IDC_DIFF_MAX, IDC_DIFF_MIN, IDC_DIFF_VIEW_MAX, IDC_DIFF_VIEW_MIN, IDC_DIFF_RATIO_P, IDC_DIFF_RATIO_N}};
  double* groups[3] = {measured, computed, difference};
  for (int g = 0; g < 3; ++g)
    for (int k = 0; k < 6; ++k) DDX_Text(pDX, ids[g][k], groups[g][k]);
  DDX_Text(pDX, IDC_GOF, goodnessOfFitPercent);
  // The local gives DDX_Text a long long to bind to, whatever type INT64 stands for on the
  // platform.
  long long voxel = voxelId;
  DDX_Text(pDX, IDC_VOXEL_ID, voxel);
  voxelId = voxel;
  DDX_Check(pDX, IDC_FORWARD, useForwardData);
  DDX_Control(pDX, IDC_RUN, runButton);
  DDX_Control(pDX, IDC_LEADFIELD, leadfieldList);
  DDX_Check(pDX, IDC_AUTOFIT, autoFitColor);
  DDX_Check(pDX, IDC_LOCAL_SPHERE, showLocalSphere);
  DDX_Check(pDX, IDC_GLOBAL_SPHERE, showGlobalSphere);
  DDX_Text(pDX, IDC_INTERVAL, timerIntervalMs);
}

BOOL CDlgModelMapSettings::OnInitDialog() {
  // The base class fills the controls during its OnInitDialog, and writing the voxel edit sends
  // EN_CHANGE. Without the guard that would run storeSettings and push half-filled controls into
  // the views.
  m_filling = 1;
  CDialogEx::OnInitDialog();
  // Can run only after the base call, whose data exchange attaches leadfieldList to its control.
  // The position of a name in the list is the leadfieldComponent it selects, so the names must not
  // be reordered on their own.
  for (const char* name : kLeadfieldNames) leadfieldList.AddString(CString(name));
  leadfieldList.SetCurSel(0);
  m_filling = 0;
  loadSettings();
  return TRUE;
}

void CDlgModelMapSettings::readFields() {
  // Before the window exists the fields keep the values they have, so the methods that start with
  // readFields also work without a window.
  if (GetSafeHwnd()) UpdateData(TRUE);
}

INT64 CDlgModelMapSettings::currentVoxel() const {
  if (!scan) return -1;
  if (useForwardData) return scan->fwdData ? scan->fwdData->getCurrentVoxID() : -1;
  const CMDataTimeInverseqv* inverse = scan->getSelectDatTimInv();
  // An id of -1 asks for the current voxel. Its number is the distance of the entry from the start
  // of the voxel array: an entry five places in gives 5.
  const CFISrcSnsLf* at = inverse ? inverse->getVxlSnsLf4VxlID(-1) : nullptr;
  return at ? INT64(at - inverse->getVxlSnsLfPt()) : -1;
}

void CDlgModelMapSettings::setCurrentVoxel(INT64 id) {
  if (!scan) return;
  if (useForwardData) {
    if (scan->fwdData) scan->fwdData->setCurrentVoxID(id);
    return;
  }
  CMDataTimeInverseqv* inverse = scan->getSelectDatTimInv();
  // An id outside 0 to count - 1 leaves the current voxel alone. The loop below takes at most as
  // many steps as there are voxels, so it ends even if the id is not met.
  if (!inverse || id < 0 || id >= inverse->getNumVxl()) return;
  // The inverse data move their current voxel only by steps.
  for (INT64 n = 0; n < inverse->getNumVxl() && currentVoxel() != id; ++n) inverse->nextVoxID(1);
}

// Takes 1 for the next voxel and 0 for the previous one, and hands back what the data report as
// the new voxel, or -1 when there is no data to step.
INT64 CDlgModelMapSettings::stepVoxel(int forward) {
  if (!scan) return -1;
  if (useForwardData) return scan->fwdData ? scan->fwdData->nextVoxID(forward) : -1;
  CMDataTimeInverseqv* inverse = scan->getSelectDatTimInv();
  return inverse ? inverse->nextVoxID(forward) : -1;
}

// Missing data count as 0 voxels, which makes timerStep stop the timer.
INT64 CDlgModelMapSettings::voxelCount() const {
  if (!scan) return 0;
  if (useForwardData) return scan->fwdData ? scan->fwdData->getNumSrc() : 0;
  const CMDataTimeInverseqv* inverse = scan->getSelectDatTimInv();
  return inverse ? inverse->getNumVxl() : 0;
}

int CDlgModelMapSettings::loadSettings() {
  if (measuredView) {
    measured[0] = measuredView->m_dMegFitMax;
    measured[1] = measuredView->m_dMegFitMin;
  }
  CSnsColourScale3D scale;
  // The measured map's thresholds and steps belong to the data set rather than to the view. If
  // they cannot be read, the four fields keep their last values.
  if (scan && CStatD3DM01Basic::getColourScale3D(scan->megData, 0, scale)) {
    measured[2] = scale.upper;
    measured[3] = scale.lower;
    measured[4] = scale.upStep;
    measured[5] = scale.downStep;
  }
  if (computedView) {
    const CStaticModelDxQv& v = *computedView;
    const std::array<double*, 6> from = computedSources(*computedView);
    for (int k = 0; k < 6; ++k) computed[k] = *from[size_t(k)];
    showLocalSphere = v.showLocalSphere ? 1 : 0;
    showGlobalSphere = v.showGlobalSphere;
    // The component is used as a list position, so a value outside the five entries leaves the
    // selection as it is.
    if (leadfieldList.GetSafeHwnd() && v.leadfieldComponent >= 0 && v.leadfieldComponent <= 4)
      leadfieldList.SetCurSel(v.leadfieldComponent);
  }
  if (differenceView) {
    const std::array<double*, 6> from = differenceSources(*differenceView);
    for (int k = 0; k < 6; ++k) difference[k] = *from[size_t(k)];
    // The view holds a fraction: 0.873 is shown as 87.3.
    goodnessOfFitPercent = 100.0 * differenceView->goodnessOfFit;
  }
  if (scan) {
    const INT64 voxel = currentVoxel();
    // A result of -1 means there is no current voxel, and the last number shown stays.
    if (voxel >= 0) voxelId = voxel;
  }
  if (measuredView) useForwardData = measuredView->useForwardData;
  // Writing the voxel edit sends EN_CHANGE, and the guard keeps OnCommand from storing the values
  // that are just being loaded.
  m_filling = 1;
  if (GetSafeHwnd()) UpdateData(FALSE);
  m_filling = 0;
  return 1;
}

int CDlgModelMapSettings::storeSettings() {
  readFields();
  if (measuredView) {
    measuredView->m_dMegFitMax = measured[0];
    measuredView->m_dMegFitMin = measured[1];
  }
  CSnsColourScale3D scale;
  // The scale is read first, so what it holds besides the four edited values goes back unchanged.
  if (scan && CStatD3DM01Basic::getColourScale3D(scan->megData, 0, scale)) {
    scale.upper = measured[2];
    scale.lower = measured[3];
    scale.upStep = measured[4];
    scale.downStep = measured[5];
    CStatD3DM01Basic::setColourScale3D(scan->megData, 0, scale);
  }
  if (computedView) {
    const std::array<double*, 6> to = computedSources(*computedView);
    for (int k = 0; k < 6; ++k) *to[size_t(k)] = computed[k];
    computedView->showLocalSphere = showLocalSphere != 0;
    computedView->showGlobalSphere = showGlobalSphere;
  }
  if (differenceView) {
    const std::array<double*, 6> to = differenceSources(*differenceView);
    for (int k = 0; k < 6; ++k) *to[size_t(k)] = difference[k];
  }
  for (CStaticModelDxQv* v : {measuredView, computedView, differenceView})
    if (v) v->useForwardData = useForwardData;
  // The views have taken their values by now. Without a scan just the voxel step is left out.
  if (!scan) return 0;
  // Comes after readFields, so the number applies to the data chosen by the Forward box as it
  // stands now.
  setCurrentVoxel(voxelId);
  return 1;
}

void CDlgModelMapSettings::redrawViews() {
  for (CStaticModelDxQv* v : {measuredView, computedView, differenceView})
    if (v && v->GetSafeHwnd()) v->Invalidate(FALSE);
}

// Enough after a voxel step, because the measured scale does not depend on the voxel. The null
// data set makes the difference view take the scan's own.
void CDlgModelMapSettings::refitComputedAndDifference() {
  if (computedView) computedView->autofitComputed(scan);
  if (differenceView) differenceView->autofitDifference(scan, nullptr);
}

void CDlgModelMapSettings::refitAll() {
  // The scan is checked here because its data set is fetched from it before the call. The other
  // two refits receive the scan pointer itself and cope with null.
  if (measuredView && scan) measuredView->autofitColor2MeasureData(scan->megData);
  refitComputedAndDifference();
}

// Changes the flag and the button caption only. Starting or killing the timer is up to the caller
// and has to go with it.
void CDlgModelMapSettings::setRunning(int on) {
  running = on;
  if (runButton.GetSafeHwnd()) runButton.SetWindowText(CString(on ? "Stop" : "Start"));
}

void CDlgModelMapSettings::timerStep() {
  // Picks up a change of the check boxes made while the timer runs. Scale values typed without
  // Apply are not stored here, and loadSettings below replaces them with those of the views.
  readFields();
  if (!scan) {
    KillTimer(kTimer);
    setRunning(0);
    return;
  }
  stepVoxel(1);
  if (voxelCount() > 1) {
    // Refit before loadSettings, or the fields would show the scales of the previous voxel.
    if (autoFitColor) refitAll();
    loadSettings();
    redrawViews();
    setRunning(running);
  } else {
    KillTimer(kTimer);
    setRunning(0);
  }
}

void CDlgModelMapSettings::OnTimer(UINT_PTR id) {
  if (id == kTimer) timerStep();
}

// The window is hidden and not destroyed, so its owner can show it again with the fields intact. A
// running timer goes on ticking.
void CDlgModelMapSettings::OnOK() {
  readFields();
  ShowWindow(SW_HIDE);
}

// A notification code other than the expected one breaks out of the switch and goes to the base
// class. Handled commands return TRUE.
BOOL CDlgModelMapSettings::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam), code = HIWORD(wParam);
  switch (id) {
    case IDC_APPLY:
      if (code != BN_CLICKED) break;
      // Storing comes first because it sets the voxel and the data source that the refits then
      // read.
      storeSettings();
      refitAll();
      loadSettings();
      redrawViews();
      return TRUE;
    case IDC_NEXT:
    case IDC_PREVIOUS: {
      if (code != BN_CLICKED) break;
      readFields();
      // Steps from the data's current voxel, not from the number typed in the edit.
      const INT64 voxel = stepVoxel(id == IDC_NEXT ? 1 : 0);
      if (voxel >= 0) voxelId = voxel;
      refitComputedAndDifference();
      loadSettings();
      redrawViews();
      return TRUE;
    }
    case IDC_RUN:
      if (code != BN_CLICKED) break;
      if (running) {
        KillTimer(kTimer);
        setRunning(0);
      } else {
        readFields();
        // The interval is taken when the timer starts, so a new value works after a stop and a
        // start. Zero or a negative number becomes 1 ms.
        SetTimer(kTimer, UINT(timerIntervalMs > 0 ? timerIntervalMs : 1));
        setRunning(1);
      }
      return TRUE;
    case IDC_NORMAL:
      if (code != BN_CLICKED) break;
      // Scales the lead fields in the data themselves, not a copy held by the view, so the
      // difference map has to be refitted along with the computed one.
      if (computedView) computedView->normalizeLeadfields();
      refitComputedAndDifference();
      loadSettings();
      redrawViews();
      return TRUE;
    case IDC_FORWARD:
    case IDC_LOCAL_SPHERE:
    case IDC_GLOBAL_SPHERE:
      if (code != BN_CLICKED) break;
      storeSettings();
      redrawViews();
      return TRUE;
    case IDC_VOXEL_ID:
      if (code != EN_CHANGE) break;
      // EN_CHANGE comes with every keystroke: typing 12 into an empty edit goes to voxel 1 first
      // and then to voxel 12.
      if (!m_filling) {
        storeSettings();
        redrawViews();
      }
      return TRUE;
    case IDC_LEADFIELD: {
      if (code != CBN_SELCHANGE) break;
      const int selection = leadfieldList.GetCurSel();
      // Without a selection GetCurSel gives a negative value, which is left out. The colour scale
      // is not refitted here, so the new component is drawn with the old thresholds until the next
      // refit.
      if (selection >= 0 && selection <= 4) {
        if (computedView) computedView->leadfieldComponent = selection;
        if (differenceView) differenceView->leadfieldComponent = selection;
      }
      redrawViews();
      return TRUE;
    }
    case IDC_AUTOFIT:
      if (code != BN_CLICKED) break;
      readFields();
      // Switching the box on fits at once, while switching it off leaves the scales where they
      // are.
      if (autoFitColor) refitAll();
      loadSettings();
      redrawViews();
      return TRUE;
    default: break;
  }
  return CDialogEx::OnCommand(wParam, lParam);
}
