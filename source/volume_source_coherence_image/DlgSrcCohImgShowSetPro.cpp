// The network image display settings dialog and the set's entry point that opens it.
#include "source/volume_source_coherence_image/DlgSrcCohImgShowSetPro.h"

#include "source/volume_source_coherence_image/FaceVolumSourceCoherenceImage.h"
#include "source/volume_source_coherence_image/SrcCohImgWindowHooks.h"
#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"
#include "source/volume_source_image/SrcImagDlgCommon.h"

#include "afx/MessageBox.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

using afxui::Control;
using D = CDlgSrcCohImgShowSetPro;

// Registers the settings dialog's template and carries values between its controls, the current
// network image and the set. loadSettings copies image and set into the members and fillControls
// shows them; the handlers run the other way, with UpdateData(TRUE) taking the controls,
// applySettings or a direct write storing them, and notifyViewers or invalidateParent asking for a
// repaint. allFiles decides whether a setting goes to one image or to the whole list.
// showSamSettingDlg binds the dialog to its set before anything is loaded.
constexpr const char* kNoData = "No Source Imaging data";
constexpr int kShowDataIdLimit = 1073741823;

// The order of the radio buttons matters: WS_GROUP on the first scale and on the "Ratio" text
// encloses the five scales, and DDX_Radio numbers them by place, not by id. Moving "256" ahead of
// "2 " would turn it into mode 1.
const afxui::DialogTemplateRegistration registerShowSettings({
    .id = CDlgSrcCohImgShowSetPro::IDD,
    .caption = "Network (Graph Small World or Coherence) Image  Settings",
    .cx = 216,
    .cy = 298,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls =
        {
            {D::IDC_ONE_SLICE, Control::PushButton, "One Slice Data", 2, 14, 54, 14},
            {D::IDC_ALL_SLICES, Control::PushButton, "All Slice Data", 58, 14, 54, 14},
            {D::IDC_SLICE_EDIT, Control::Edit, "", 117, 15, 40, 14, ES_AUTOHSCROLL},
            {IDC_STATIC, Control::GroupBox, "Network (Graph or Small World) color scale", 2, 40, 206, 41},
            {D::IDC_SCALE_1, Control::RadioButton, "1 ", 5, 52, 22, 10, WS_GROUP},
            {D::IDC_SCALE_2, Control::RadioButton, "2 ", 55, 52, 22, 10},
            {D::IDC_SCALE_256, Control::RadioButton, "256", 105, 52, 28, 10},
            {D::IDC_SCALE_512, Control::RadioButton, "512", 161, 52, 31, 10},
            {D::IDC_SCALE_768, Control::RadioButton, "768", 5, 68, 29, 10},
            {IDC_STATIC, Control::Text, "Ratio", 123, 68, 27, 8, WS_GROUP},
            {D::IDC_RATIO, Control::Edit, "", 152, 64, 41, 14, ES_AUTOHSCROLL},
            {IDC_STATIC, Control::GroupBox, "Source Imaging color output mode", 2, 88, 206, 29},
            {D::IDC_MODE_ACTIVE, Control::RadioButton, "Active", 9, 100, 40, 10, WS_GROUP},
            {D::IDC_MODE_VISIBLE, Control::RadioButton, "Visible", 55, 100, 38, 10},
            {D::IDC_MODE_ALL, Control::RadioButton, "All", 99, 100, 26, 10},
            {D::IDC_AVERAGE, Control::CheckBox, "Average", 145, 100, 43, 10, WS_GROUP},
            {D::IDC_USE_THRESHOLD, Control::CheckBox, "Using Absolute Threshold", 9, 123, 94, 10},
            {IDC_STATIC, Control::Text, "Absolute Threshold", 10, 142, 75, 8},
            {D::IDC_THRESHOLD, Control::Edit, "", 90, 139, 40, 14, ES_AUTOHSCROLL},
            {D::IDC_ACTIVATION_TEXT, Control::CenteredText, "Activation", 2, 173, 206, 8},
            {D::IDC_ACTIVATION_BAR, Control::ScrollBar, "", 2, 184, 206, 8, SBS_HORZ},
            {D::IDC_SUPPRESSION_TEXT, Control::CenteredText, "Suppression", 2, 198, 206, 8},
            {D::IDC_SUPPRESSION_BAR, Control::ScrollBar, "", 2, 210, 206, 8, SBS_HORZ},
            {IDC_STATIC, Control::GroupBox, "Display Limits", 2, 230, 206, 42},
            {IDC_STATIC, Control::Text, "Activation ", 9, 242, 77, 8},
            {D::IDC_LIMIT_ACTIVE, Control::Edit, "", 96, 241, 90, 12, ES_AUTOHSCROLL},
            {IDC_STATIC, Control::Text, "Suppression ", 9, 259, 80, 8},
            {D::IDC_LIMIT_SUPPRESS, Control::Edit, "", 95, 257, 91, 12, ES_AUTOHSCROLL},
            {D::IDC_ALL_FILES, Control::CheckBox, "All Files", 6, 285, 39, 10},
            {D::IDC_APPLY_ALL, Control::PushButton, "Apply All", 59, 281, 43, 14},
            {D::IDC_APPLY, Control::PushButton, "Apply", 110, 281, 43, 14},
            {IDOK, Control::DefPushButton, "Exit", 161, 281, 43, 14},
        },
});

// The format must take exactly two doubles. With %3.f a cut of 12.6 and an edge of 100 read as "
// 13" and "100": whole numbers, padded to three places.
CString rangeText(const char* format, double cut, double edge) {
  CString text;
  text.Format(format, cut, edge);
  return text;
}

// The position after a scroll notice, from the position the cut stands at.
double scrolledPosition(double position, UINT code, UINT pos) {
  // Lines move by 1 and pages by 10 from a position that may hold a fraction; only thumb tracking
  // replaces it. The result is not limited here: 3 less a page is -7, which both callers bring
  // back into range.
  switch (code) {
    case SB_LINELEFT: return position - 1;
    case SB_LINERIGHT: return position + 1;
    case SB_PAGELEFT: return position - 10;
    case SB_PAGERIGHT: return position + 10;
    case SB_THUMBTRACK: return static_cast<double>(pos);
    default: return position;
  }
}

}  // namespace

IMPLEMENT_DYNAMIC(CDlgSrcCohImgShowSetPro, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgSrcCohImgShowSetPro, CDialogEx)
  ON_WM_HSCROLL()
  ON_BN_CLICKED(IDC_APPLY, &CDlgSrcCohImgShowSetPro::onApply)
  ON_BN_CLICKED(IDC_APPLY_ALL, &CDlgSrcCohImgShowSetPro::onApplyAll)
  ON_BN_CLICKED(IDC_SCALE_1, &CDlgSrcCohImgShowSetPro::onColorScale)
  ON_BN_CLICKED(IDC_SCALE_2, &CDlgSrcCohImgShowSetPro::onColorScale)
  ON_BN_CLICKED(IDC_SCALE_256, &CDlgSrcCohImgShowSetPro::onColorScale)
  ON_BN_CLICKED(IDC_SCALE_512, &CDlgSrcCohImgShowSetPro::onColorScale)
  ON_BN_CLICKED(IDC_SCALE_768, &CDlgSrcCohImgShowSetPro::onColorScale)
  ON_BN_CLICKED(IDC_ONE_SLICE, &CDlgSrcCohImgShowSetPro::onSliceData)
  ON_BN_CLICKED(IDC_ALL_SLICES, &CDlgSrcCohImgShowSetPro::onSliceData)
  ON_BN_CLICKED(IDC_AVERAGE, &CDlgSrcCohImgShowSetPro::onAverage)
  ON_BN_CLICKED(IDC_MODE_ACTIVE, &CDlgSrcCohImgShowSetPro::onModeActive)
  ON_BN_CLICKED(IDC_MODE_VISIBLE, &CDlgSrcCohImgShowSetPro::onModeVisible)
  ON_BN_CLICKED(IDC_MODE_ALL, &CDlgSrcCohImgShowSetPro::onModeAll)
  ON_EN_CHANGE(IDC_LIMIT_ACTIVE, &CDlgSrcCohImgShowSetPro::onLimitsChanged)
  ON_EN_CHANGE(IDC_LIMIT_SUPPRESS, &CDlgSrcCohImgShowSetPro::onLimitsChanged)
  ON_BN_CLICKED(IDC_ALL_FILES, &CDlgSrcCohImgShowSetPro::onTakeControls)
  ON_EN_CHANGE(IDC_RATIO, &CDlgSrcCohImgShowSetPro::onTakeControls)
END_MESSAGE_MAP()

CDlgSrcCohImgShowSetPro::CDlgSrcCohImgShowSetPro() : CDialogEx(IDD, nullptr) {}

CDlgSrcCohImgShowSetPro::~CDlgSrcCohImgShowSetPro() { DestroyWindow(); }

// UpdateData(FALSE) writes the members to the controls through this and UpdateData(TRUE) reads
// them back. Text that is no number makes the reading call return FALSE, which is why the handlers
// test it before they apply anything.
void CDlgSrcCohImgShowSetPro::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_ACTIVATION_TEXT, activationText);
  DDX_Control(pDX, IDC_SUPPRESSION_BAR, suppressionBar);
  DDX_Text(pDX, IDC_SUPPRESSION_TEXT, suppressionText);
  DDX_Control(pDX, IDC_ACTIVATION_BAR, activationBar);
  DDX_Text(pDX, IDC_LIMIT_ACTIVE, activationLimit);
  DDX_Text(pDX, IDC_LIMIT_SUPPRESS, suppressionLimit);
  DDX_Text(pDX, IDC_THRESHOLD, absoluteThreshold);
  DDX_Check(pDX, IDC_USE_THRESHOLD, useAbsoluteThreshold);
  DDX_Text(pDX, IDC_RATIO, ratio);
  DDX_Check(pDX, IDC_AVERAGE, average);
  DDX_Check(pDX, IDC_ALL_FILES, allFiles);
  DDX_Radio(pDX, IDC_SCALE_1, colorMode);
  DDX_Radio(pDX, IDC_MODE_ACTIVE, showMode);
  DDX_Control(pDX, IDC_SLICE_EDIT, sliceEdit);
}

BOOL CDlgSrcCohImgShowSetPro::OnInitDialog() {
  // The base call runs the first exchange, which attaches the two scroll bar members to their
  // controls, so the ranges can only be set after it.
  CDialogEx::OnInitDialog();
  activationBar.SetScrollRange(0, 255, FALSE);
  suppressionBar.SetScrollRange(0, 255, FALSE);
  // Set last, so that onLimitsChanged and onTakeControls ignore the edit notices sent while the
  // window is being made and first filled.
  m_ready = true;
  return TRUE;
}

// Exit and the Enter key only hide the window. The base version is not called because it ends a
// modal dialog, while this object stays for the next showSamSettingDlg.
void CDlgSrcCohImgShowSetPro::OnOK() { ShowWindow(SW_HIDE); }

void CDlgSrcCohImgShowSetPro::OnCancel() { ShowWindow(SW_HIDE); }

void CDlgSrcCohImgShowSetPro::fillControls() {
  UpdateData(FALSE);
}

// The remembered pointer is compared with the slots before it is used, so an image the set has
// dropped is not read through it. The result is also stored in image, which lets the scroll
// methods use that member after a non-null return.
CVolumSourcCoherencImagqv* CDlgSrcCohImgShowSetPro::liveImage() {
  if (!set) return image = nullptr;
  for (int i = 0; i < set->totalSamFiles && i < CFaceVolumSourceCoherenceImage::kMaxImages; ++i)
    if (image && set->samFiles[i] == image) return image;
  return image = set->getCurrentSam3Dqv();
}

void CDlgSrcCohImgShowSetPro::refocus() {
  if (!set) return;
  if (!allFiles) {
    if (CVolumSourcCoherencImagqv* current = set->getCurrentSam3Dqv()) current->autoFocusAllSlices();
    return;
  }
  for (int i = 0; i < set->totalSamFiles && i < CFaceVolumSourceCoherenceImage::kMaxImages; ++i)
    if (set->samFiles[i]) set->samFiles[i]->autoFocusAllSlices();
}

void CDlgSrcCohImgShowSetPro::invalidateParent() {
  if (parent && parent->GetSafeHwnd()) parent->Invalidate(TRUE);
}

int CDlgSrcCohImgShowSetPro::loadSettings() {
  image = set ? set->getCurrentSam3Dqv() : nullptr;
  if (!image) return 0;
  // With one image there is nothing to share, so the tick is dropped before the caption and the
  // ranges depend on it.
  if (set->getTotalSamFiles() <= 1) allFiles = 0;
  CString caption;
  if (allFiles)
    caption = "All files -- Source Imaging settings";
  else
    caption.Format("%s -- Source Imaging settings", image->samName);
  if (GetSafeHwnd()) SetWindowText(caption);
  componentID = image->showComponentID;
  componentOffset0 = image->componentOffset[0];
  // A mode outside the five buttons becomes -1: no button is checked, and applySettings then
  // leaves the image's own mode alone.
  colorMode = image->colorMode >= 0 && image->colorMode <= 4 ? image->colorMode : -1;
  ratio = image->colorRatio[0];
  absoluteThreshold = image->netThreshold[0];
  activationLimit = image->limitActive[0];
  suppressionLimit = image->limitSuppress[0];
  average = set->samColorOutputAvrg;
  showMode = set->showSamMode >= 0 && set->showSamMode <= 2 ? set->showSamMode : -1;
  double lowest = 0, highest = 0;
  // Each call also stores that component's range in the set, so all three are asked for although
  // only component 0 is shown. The set's cuts are replaced by the current image's, from which the
  // bars start with All Files too.
  for (int c = 0; c < 3; ++c) {
    double cmin = 0, cmax = 0;
    set->getAllSamRange(c, cmin, cmax);
    if (c == 0) lowest = cmin, highest = cmax;
    set->allCutActive[c] = image->cutActive[c];
    set->allCutSuppress[c] = image->cutSuppress[c];
  }
  // Only the far end differs between the two modes. If the current image reaches 80 and another
  // 120, the text ends at 80 for the one image and at 120 with All Files.
  const double top = allFiles ? highest : image->samMax[0];
  const double bottom = allFiles ? lowest : image->samMin[0];
  const double cut = allFiles ? set->allCutActive[0] : image->cutActive[0];
  const double cutS = allFiles ? set->allCutSuppress[0] : image->cutSuppress[0];
  activationText = rangeText("Activation(%3.f ~ %3.f)", cut, top);
  suppressionText = rangeText("Suppression (%3.f ~ %3.f)", cutS, bottom);
  if (GetSafeHwnd()) {
    activationBar.SetScrollPos(srcimgdlg::cutBarPosition(cut, top));
    suppressionBar.SetScrollPos(srcimgdlg::cutBarPosition(cutS, bottom));
    fillControls();
  }
  return 1;
}

int CDlgSrcCohImgShowSetPro::applySettings() {
  if (!set) return 0;
  if (!allFiles) {
    image = set->getCurrentSam3Dqv();
    if (!image) return 0;
  }
  auto applyTo = [this](CVolumSourcCoherencImagqv& target) {
    if (colorMode >= 0 && colorMode <= 4) target.colorMode = colorMode;
    target.showComponentID = componentID;
    target.componentOffset[0] = componentOffset0;
    target.colorRatio[0] = ratio;
    // The limit is kept between the cut and the image's maximum. With a maximum of 100 and a cut
    // of 30, 150 becomes 100 and 10 becomes 30. The cut is applied last, so it wins if it lies
    // above the maximum.
    target.limitActive[0] = std::max(std::min(activationLimit, target.samMax[0]), target.cutActive[0]);
    target.limitSuppress[0] = std::min(std::max(suppressionLimit, target.samMin[0]), target.cutSuppress[0]);
    target.netThreshold[0] = absoluteThreshold;
  };
  if (allFiles) {
    for (int i = 0; i < set->totalSamFiles && i < CFaceVolumSourceCoherenceImage::kMaxImages; ++i)
      if (set->samFiles[i]) applyTo(*set->samFiles[i]);
  } else {
    applyTo(*image);
  }
  return 1;
}

void CDlgSrcCohImgShowSetPro::notifyViewers() {
  if (CVolumSourcCoherencImagqv* current = set ? set->getCurrentSam3Dqv() : nullptr)
    current->showDataID = current->showDataID >= kShowDataIdLimit ? 0 : current->showDataID + 1;
  if (updateCallback)
    updateCallback(false);
  else if (parent && parent->GetSafeHwnd())
    parent->Invalidate(FALSE);
}

void CDlgSrcCohImgShowSetPro::onApply() {
  if (!UpdateData(TRUE)) return;
  // Has to follow UpdateData, which would otherwise overwrite it with the state of the check box.
  // fillControls at the end then clears the tick.
  allFiles = 0;
  applySettings();
  notifyViewers();
  fillControls();
}

void CDlgSrcCohImgShowSetPro::onApplyAll() {
  if (!UpdateData(TRUE)) return;
  allFiles = 1;
  applySettings();
  notifyViewers();
  fillControls();
}

void CDlgSrcCohImgShowSetPro::onColorScale() {
  if (!UpdateData(TRUE)) return;
  applySettings();
  notifyViewers();
  fillControls();
}

void CDlgSrcCohImgShowSetPro::onSliceData() {
  if (!UpdateData(TRUE)) return;
  // The edits must be stored before loadSettings, which overwrites the members with the image's
  // values and would lose them.
  applySettings();
  refocus();
  loadSettings();
}

void CDlgSrcCohImgShowSetPro::onAverage() {
  if (!UpdateData(TRUE)) return;
  if (set && set->getTotalSamFiles() > 0) set->samColorOutputAvrg = average;
  invalidateParent();
}

void CDlgSrcCohImgShowSetPro::onModeActive() {
  if (set) set->showSamMode = 0;
  invalidateParent();
}

void CDlgSrcCohImgShowSetPro::onModeVisible() {
  if (set) set->showSamMode = 1;
  invalidateParent();
}

void CDlgSrcCohImgShowSetPro::onModeAll() {
  if (set) set->showSamMode = 2;
  invalidateParent();
}

void CDlgSrcCohImgShowSetPro::onLimitsChanged() {
  // Filling the controls changes these texts too; only the user's typing applies the limits.
  if (!m_ready || !UpdateData(TRUE)) return;
  // Each keystroke comes through here: typing 120 passes 1, 12 and 120 in turn. The controls are
  // not refilled, as that would rewrite the text while the user types.
  if (set) set->setShowMaxLimits(activationLimit, suppressionLimit, allFiles);
  notifyViewers();
}

// Scrolling reads allFiles and refills the controls without taking them first. Taking the tick and
// the ratio as they change keeps a scroll from using the old tick or putting the old ratio back.
void CDlgSrcCohImgShowSetPro::onTakeControls() {
  if (m_ready) UpdateData(TRUE);
}

void CDlgSrcCohImgShowSetPro::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
  if (!bar) return;
  if (bar->GetDlgCtrlID() == IDC_ACTIVATION_BAR)
    scrollActivation(code, pos);
  else if (bar->GetDlgCtrlID() == IDC_SUPPRESSION_BAR)
    scrollSuppression(code, pos);
}

void CDlgSrcCohImgShowSetPro::scrollActivation(UINT code, UINT pos) {
  if (!set || !liveImage()) return;
  double highest = image->samMax[0];
  if (allFiles) {
    double lowest = 0;
    set->getAllSamRange(0, lowest, highest);
  }
  // A zero maximum makes the step 0 and the start position 0/0; the clamps below take that to
  // position 0, and the cut stays 0.
  const double step = highest / 255;
  // The position comes from the cut itself, not from the bar, so fractions survive. With a maximum
  // of 510 the step is 2, a cut of 100 stands at 50, and a page right gives 60 and a cut of 120.
  double position = allFiles ? std::fabs(set->allCutActive[0] / step) : image->cutActive[0] / step;
  position = scrolledPosition(position, code, pos);
  if (!(position >= 0)) position = 0;
  // Past the end the position becomes 256, one step beyond the maximum: 512 for a maximum of 510.
  // At exactly 255 the cut is the maximum itself.
  if (position > 255) position = 256;
  const double cut = position * step;
  if (allFiles) {
    set->setAllSamCutEdge(0, set->allCutSuppress[0], cut);
    activationText = rangeText("Activation(%3.f ~ %3.f)", cut, highest);
    SetWindowText(CString("All FileData"));
  } else {
    image->cutActive[0] = cut;
    activationText = rangeText("Activation(%3.f ~ %3.f)", image->cutActive[0], image->samMax[0]);
    SetWindowText(image->samName);
  }
  activationBar.SetScrollPos(static_cast<int>(position));
  fillControls();
  notifyViewers();
}

void CDlgSrcCohImgShowSetPro::scrollSuppression(UINT code, UINT pos) {
  if (!set || !liveImage()) return;
  double lowest = image->samMin[0];
  if (allFiles) {
    double highest = 0;
    set->getAllSamRange(0, lowest, highest);
  }
  // For a negative minimum the step is negative as well: -510 gives -2, so a cut of -100 stands at
  // 50 and a page right leads to 60 and -120. The bar thus runs from zero towards the minimum.
  double step = lowest / 255;
  // Avoids dividing by zero when the minimum is 0. A cut of 0 still starts at position 0, and a
  // page right gives only 1e-15.
  if (step == 0) step = 1e-16;
  double position = std::fabs((allFiles ? set->allCutSuppress[0] : image->cutSuppress[0]) / step);
  position = scrolledPosition(position, code, pos);
  if (position >= 255) position = 256;
  if (!(position >= 0)) position = 0;
  const double cut = position * step;
  if (allFiles) {
    set->setAllSamCutEdge(0, cut, set->allCutActive[0]);
    suppressionText = rangeText("Suppression (%3.f ~ %3.f)", cut, lowest);
    SetWindowText(CString("All Datasets"));
  } else {
    image->cutSuppress[0] = cut;
    suppressionText = rangeText("Suppression (%3.f ~ %3.f)", image->cutSuppress[0], image->samMin[0]);
    SetWindowText(image->samName);
  }
  suppressionBar.SetScrollPos(static_cast<int>(position));
  fillControls();
  notifyViewers();
}

CDialog* CFaceVolumSourceCoherenceImageqv::showSamSettingDlg(CWnd* parent, int (*updateViewers)(bool)) {
  if (!getCurrentSam3Dqv()) {
    AfxMessageBox(kNoData);
    return nullptr;
  }
  if (!dlgSamSetting) dlgSamSetting = new (std::nothrow) CDlgSrcCohImgShowSetPro;
  if (!dlgSamSetting) return nullptr;
  CDlgSrcCohImgShowSetPro& dialog = *dlgSamSetting;
  // If Create fails the object stays in dlgSamSetting, and the next request tries Create on it
  // again.
  if (!dialog.GetSafeHwnd() && !dialog.Create(CDlgSrcCohImgShowSetPro::IDD, nullptr)) return nullptr;
  // A given callback replaces both the dialog's and the set's. Without one the dialog keeps its
  // own, and only a dialog that has none takes the set's.
  if (updateViewers) {
    dialog.updateCallback = updateViewers;
    cbfUpdateViewers = updateViewers;
  } else if (!dialog.updateCallback) {
    dialog.updateCallback = cbfUpdateViewers;
  }
  dialog.image = getCurrentSam3Dqv();
  // refocus and loadSettings do nothing useful while set is null, so this has to come before them.
  dialog.set = this;
  dialog.parent = parent;
  dialog.ShowWindow(SW_SHOWNORMAL);
  dialog.refocus();
  dialog.loadSettings();
  dialog.SetForegroundWindow();
  return &dialog;
}

// Deleting needs the complete class, which this file includes; with only a forward declaration
// delete could not run the destructor. A null window is ignored.
void srccohimgwindows::destroy(CDlgSrcCohImgShowSetPro* window) { delete window; }
