// The source image settings dialog.
#include "source/volume_source_image/DlgSrcImagSettings.h"

#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/SrcImagDlgCommon.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include "afxui/CommonDialogs.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using afxui::Control;

// Sets the view mode, shown components, color scale, cuts and display limits of the current image
// or, with All Files, of the loaded images together. loadStep copies the current image into
// members and controls, storeStep reads the controls and writes them into one image or all, and
// redrawStep makes the viewers repaint; the button handlers chain these steps. The scroll bars
// bypass storeStep: OnHScroll changes a cut directly. The image member is a cached pointer, so
// handlers fetch it anew or check it through liveImage before using it.
enum : int {
  IDC_APPLY = 18018,
  IDC_APPLY_ALL = 18020,
  IDC_AVERAGE = 18033,
  IDC_ALL_FILES = 18034,
  IDC_RATIO = 18039,
  IDC_UPPER0 = 18045,
  IDC_LOWER0 = 18047,
  IDC_LOWER1 = 18055,
  IDC_UPPER1 = 18058,
  IDC_LOWER2 = 18060,
  IDC_UPPER2 = 18061,
  IDC_SCALE_1 = 18067,
  IDC_SCALE_2 = 18068,
  IDC_SCALE_256 = 18066,
  IDC_SCALE_512 = 18072,
  IDC_SCALE_768 = 18073,
  IDC_SOURCE_ACTIVE = 18069,
  IDC_SOURCE_VISIBLE = 18071,
  IDC_SOURCE_ALL = 18070,
  IDC_VIEW_MODE = 18107,
  IDC_COMPONENT1 = 18121,
  IDC_COMPONENT2 = 18124,
  IDC_ONE_SLICE = 18111,
  IDC_ALL_SLICES = 18113,
};

// Index k ties these arrays together: bar, label and edit number k all serve range k of an image
// (cutPos[k], compMax[k], showHigh[k] and their negative counterparts). Reordering one array alone
// would connect a control to another range.
constexpr int kActivationBar[3] = {18074, 18077, 18081};
constexpr int kSuppressionBar[3] = {18075, 18079, 18083};
constexpr int kActivationLabel[3] = {18099, 18102, 18104};
constexpr int kSuppressionLabel[3] = {18106, 18116, 18118};
constexpr int kUpper[3] = {IDC_UPPER0, IDC_UPPER1, IDC_UPPER2};
constexpr int kLower[3] = {IDC_LOWER0, IDC_LOWER1, IDC_LOWER2};

// Builds the control table in code because the three ranges repeat the same controls at shifted
// positions.
std::vector<afxui::DialogControl> settingsControls() {
  // WS_GROUP on the Ratio edit and on Average ends the radio group before each; without it the
  // group would run on into the controls that follow.
  std::vector<afxui::DialogControl> c = {
      {IDC_ALL_FILES, Control::CheckBox, "All Files", 7, 7, 50, 10},
      {IDC_VIEW_MODE, Control::DropDownList, "", 60, 6, 50, 80, WS_VSCROLL},
      {srcimgdlg::IDC_COMPONENT, Control::DropDownList, "", 114, 6, 40, 80, WS_VSCROLL},
      {IDC_COMPONENT1, Control::Edit, "", 158, 6, 25, 14, ES_AUTOHSCROLL},
      {IDC_COMPONENT2, Control::Edit, "", 187, 6, 25, 14, ES_AUTOHSCROLL},
      {IDC_STATIC, Control::GroupBox, "Source Imaging color scale", 7, 24, 160, 26},
      {IDC_SCALE_1, Control::RadioButton, "1 ", 12, 35, 25, 10, WS_GROUP},
      {IDC_SCALE_2, Control::RadioButton, "2 ", 40, 35, 25, 10},
      {IDC_SCALE_256, Control::RadioButton, "256", 68, 35, 30, 10},
      {IDC_SCALE_512, Control::RadioButton, "512", 100, 35, 30, 10},
      {IDC_SCALE_768, Control::RadioButton, "768", 132, 35, 30, 10},
      {IDC_STATIC, Control::Text, "Ratio", 172, 36, 20, 8},
      {IDC_RATIO, Control::Edit, "", 194, 33, 40, 14, ES_AUTOHSCROLL | WS_GROUP},
      {IDC_STATIC, Control::GroupBox, "Source Imaging color output mode", 7, 54, 160, 26},
      {IDC_SOURCE_ACTIVE, Control::RadioButton, "Active", 12, 65, 40, 10, WS_GROUP},
      {IDC_SOURCE_VISIBLE, Control::RadioButton, "Visible", 55, 65, 40, 10},
      {IDC_SOURCE_ALL, Control::RadioButton, "All", 98, 65, 30, 10},
      {IDC_AVERAGE, Control::CheckBox, "Average", 172, 65, 45, 10, WS_GROUP},
  };
  for (int k = 0; k < 3; ++k) {
    // Rows start at 86, 120 and 154; the last bar ends at 173, above the limit boxes at 190.
    const int y = 86 + 34 * k;
    // These texts last only until the first exchange from the members, which writes activationText
    // and suppressionText over them.
    c.push_back({kActivationLabel[k], Control::Text, k == 0 ? "Activation (0-0)" : k == 1 ? "Activation2(0-0)" : "Activation3(0-0)", 7, y, 110, 8});
    c.push_back({kActivationBar[k], Control::ScrollBar, "", 7, y + 9, 110, 10, SBS_HORZ});
    c.push_back({kSuppressionLabel[k], Control::Text, k == 0 ? "Suppression (0-0)" : k == 1 ? "Suppression2(0-0)" : "Suppression3(0-0)", 122, y, 110, 8});
    c.push_back({kSuppressionBar[k], Control::ScrollBar, "", 122, y + 9, 110, 10, SBS_HORZ});
  }
  const char* const groups[3] = {"Display Limits", "Display Limits 2", "Display Limits 3"};
  const char* const activation[3] = {"Activation ", "Activation 2", "Activation 3"};
  const char* const suppression[3] = {"Suppression ", "Suppression 2", "Suppression 3"};
  for (int k = 0; k < 3; ++k) {
    // Columns at 7, 87 and 167: each box is 78 wide, which leaves a gap of 2.
    const int x = 7 + 80 * k;
    c.push_back({IDC_STATIC, Control::GroupBox, groups[k], x, 190, 78, 44});
    c.push_back({IDC_STATIC, Control::Text, activation[k], x + 3, 203, 42, 8});
    c.push_back({kUpper[k], Control::Edit, "", x + 46, 200, 29, 14, ES_AUTOHSCROLL});
    c.push_back({IDC_STATIC, Control::Text, suppression[k], x + 3, 219, 42, 8});
    c.push_back({kLower[k], Control::Edit, "", x + 46, 216, 29, 14, ES_AUTOHSCROLL});
  }
  c.push_back({IDC_APPLY, Control::DefPushButton, "Apply", 7, 240, 40, 14});
  c.push_back({IDC_APPLY_ALL, Control::PushButton, "Apply All", 51, 240, 40, 14});
  c.push_back({IDC_ONE_SLICE, Control::PushButton, "One Slice Data", 95, 240, 50, 14});
  c.push_back({IDC_ALL_SLICES, Control::PushButton, "All Slice Data", 149, 240, 50, 14});
  c.push_back({IDOK, Control::PushButton, "Exit", 203, 240, 40, 14});
  return c;
}

// settingsControls runs during static initialization. It depends only on constexpr arrays, which
// are ready by then whatever the order of initialization.
const afxui::DialogTemplateRegistration registerSettings({
    .id = CDlgSrcImagSettings::IDD,
    .caption = "CTF Source Imaging  Settings",
    .cx = 250,
    .cy = 261,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = settingsControls(),
});

// Finds which range a control id belongs to, or -1 when it is in none; OnHScroll uses that to tell
// activation bars from suppression bars.
int barIndex(const int (&ids)[3], int id) {
  for (int k = 0; k < 3; ++k)
    if (ids[k] == id) return k;
  return -1;
}

// The format must hold two conversions for double. The "%3.f" used by the callers rounds to whole
// numbers, so a cut of 12.6 appears as 13 and one of 0.4 as 0.
CString cutText(const char* format, double cut, double edge) {
  CString text;
  text.Format(format, cut, edge);
  return text;
}

}  // namespace

IMPLEMENT_DYNAMIC(CDlgSrcImagSettings, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgSrcImagSettings, CDialogEx)
  ON_WM_HSCROLL()
  ON_BN_CLICKED(IDC_APPLY, &CDlgSrcImagSettings::onApply)
  ON_BN_CLICKED(IDC_APPLY_ALL, &CDlgSrcImagSettings::onApplyAll)
  ON_BN_CLICKED(IDC_SCALE_1, &CDlgSrcImagSettings::onColorScale)
  ON_BN_CLICKED(IDC_SCALE_2, &CDlgSrcImagSettings::onColorScale)
  ON_BN_CLICKED(IDC_SCALE_256, &CDlgSrcImagSettings::onColorScale)
  ON_BN_CLICKED(IDC_SCALE_512, &CDlgSrcImagSettings::onColorScale)
  ON_BN_CLICKED(IDC_SCALE_768, &CDlgSrcImagSettings::onColorScale)
  ON_CBN_SELCHANGE(IDC_VIEW_MODE, &CDlgSrcImagSettings::onSelchangeViewMode)
  ON_CBN_SELCHANGE(srcimgdlg::IDC_COMPONENT, &CDlgSrcImagSettings::onSelchangeComponent)
  ON_EN_CHANGE(IDC_UPPER0, &CDlgSrcImagSettings::onLimitsChanged)
  ON_EN_CHANGE(IDC_LOWER0, &CDlgSrcImagSettings::onLimitsChanged)
  ON_BN_CLICKED(IDC_SOURCE_ACTIVE, &CDlgSrcImagSettings::onSourceActive)
  ON_BN_CLICKED(IDC_SOURCE_VISIBLE, &CDlgSrcImagSettings::onSourceVisible)
  ON_BN_CLICKED(IDC_SOURCE_ALL, &CDlgSrcImagSettings::onSourceAll)
  ON_BN_CLICKED(IDC_AVERAGE, &CDlgSrcImagSettings::onAverage)
  ON_BN_CLICKED(IDC_ONE_SLICE, &CDlgSrcImagSettings::onOneSlice)
  ON_BN_CLICKED(IDC_ALL_SLICES, &CDlgSrcImagSettings::onAllSlices)
  ON_BN_CLICKED(IDC_ALL_FILES, &CDlgSrcImagSettings::onReadControls)
  ON_EN_CHANGE(IDC_RATIO, &CDlgSrcImagSettings::onReadControls)
END_MESSAGE_MAP()

CDlgSrcImagSettings::CDlgSrcImagSettings() : CDialogEx(IDD, nullptr) {}

// The window goes first, while the bars and boxes bound to its controls are still alive.
CDlgSrcImagSettings::~CDlgSrcImagSettings() { DestroyWindow(); }

// The controls are bound before the values are exchanged. The scroll bars are only bound here;
// their positions are set directly by loadStep and OnHScroll.
void CDlgSrcImagSettings::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_VIEW_MODE, viewModeBox);
  DDX_Control(pDX, srcimgdlg::IDC_COMPONENT, componentBox);
  for (int k = 0; k < 3; ++k) {
    DDX_Control(pDX, kActivationBar[k], activationBar[k]);
    DDX_Control(pDX, kSuppressionBar[k], suppressionBar[k]);
  }
  DDX_Check(pDX, IDC_ALL_FILES, allFiles);
  DDX_CBIndex(pDX, IDC_VIEW_MODE, viewMode);
  DDX_CBIndex(pDX, srcimgdlg::IDC_COMPONENT, component);
  DDX_Text(pDX, IDC_COMPONENT1, component1);
  DDX_Text(pDX, IDC_COMPONENT2, component2);
  // Counts by place in the template and not by id: 0 to 4 stand for 1, 2, 256, 512 and 768,
  // although the id of 256 is the lowest. -1 leaves all of them unselected.
  DDX_Radio(pDX, IDC_SCALE_1, colorMode);
  DDX_Text(pDX, IDC_RATIO, ratio);
  DDX_Radio(pDX, IDC_SOURCE_ACTIVE, colorSource);
  DDX_Check(pDX, IDC_AVERAGE, average);
  for (int k = 0; k < 3; ++k) {
    DDX_Text(pDX, kActivationLabel[k], activationText[k]);
    DDX_Text(pDX, kSuppressionLabel[k], suppressionText[k]);
    DDX_Text(pDX, kUpper[k], upper[k]);
    DDX_Text(pDX, kLower[k], lower[k]);
  }
}

BOOL CDlgSrcImagSettings::OnInitDialog() {
  CDialogEx::OnInitDialog();
  SetIcon(afxui::loadIcon(srcimgdlg::IDI_SRCIMG), TRUE);
  for (int k = 0; k < 3; ++k) {
    // Same 0 to 255 steps as the division by 255 in OnHScroll.
    activationBar[k].SetScrollRange(0, 255, FALSE);
    suppressionBar[k].SetScrollRange(0, 255, FALSE);
  }
  viewModeBox.ResetContent();
  for (const char* mode : {"1V1DP", "1V2DP", "1V3DP"}) viewModeBox.AddString(mode);
  componentBox.ResetContent();
  for (const char* index : {"0", "1", "2", "3"}) componentBox.AddString(index);
  // The base call already exchanged once, but with empty boxes where no index could be selected;
  // this second pass selects them.
  UpdateData(FALSE);
  // From here on the edit handlers act; earlier notifications are ignored by onLimitsChanged and
  // onReadControls.
  m_ready = true;
  return TRUE;
}

void CDlgSrcImagSettings::OnOK() { EndDialog(IDOK); }

CVolumSourcImagqv* CDlgSrcImagSettings::liveImage() {
  if (!facade) return image = nullptr;
  // Keeps the cached image as long as the facade holds it, even if another has become current, and
  // falls back to the current one after it was removed.
  if (!facade->holdsImage(image)) image = facade->totalSamFiles > 0 ? facade->currentImage() : nullptr;
  return image;
}

// Rebuilds both boxes for the image and forces viewMode and component into range, so both members
// must be set before the call. componentLimit bounds the selection only; the box still offers each
// value.
void CDlgSrcImagSettings::fillLists(long long componentLimit) {
  if (!image) return;
  // An image that reports no values still gets one entry, and the upper bound keeps the list
  // finite.
  const long long values = std::clamp<long long>(image->ptsPerVoxel, 1, 1 << 16);
  viewModeBox.ResetContent();
  viewModeBox.AddString("1V1DP");
  if (values >= 2) viewModeBox.AddString("1V2DP");
  if (values >= 3) viewModeBox.AddString("1V3DP");
  if (values == 1) viewMode = 0;
  // An image with two values cannot show three: mode 2 drops to 1, while 0 and 1 stay.
  if (values == 2) viewMode = std::min(viewMode, 1);
  viewMode = std::clamp(viewMode, 0, 2);
  viewModeBox.SetCurSel(viewMode);
  componentBox.ResetContent();
  for (long long i = 0; i < values; ++i) {
    CString index;
    index.Format("%lld", i);
    componentBox.AddString(index);
  }
  if (component < 0) component = 0;
  // With five values and view mode 2, onSelchangeViewMode passes 3, so component 4 is lowered to
  // 2.
  if (component >= componentLimit) component = static_cast<int>(std::max<long long>(componentLimit - 1, 0));
  componentBox.SetCurSel(component);
}

// Runs autofocus on the current slice, through the facade for all files or on the current image
// alone. The lists are rebuilt afterwards from whichever image is then held.
void CDlgSrcImagSettings::focusStep() {
  if (!facade) return;
  if (allFiles) {
    facade->autofocusAllImgCrntSlice();
    liveImage();
  } else {
    image = facade->totalSamFiles > 0 ? facade->currentImage() : nullptr;
    if (image) image->autoFocusCurrentSlice();
  }
  if (image) fillLists(image->ptsPerVoxel);
}

int CDlgSrcImagSettings::loadStep() {
  if (!facade || facade->totalSamFiles <= 0) return 0;
  CVolumSourcImagqv* current = facade->currentImage();
  if (!current) return 0;
  image = current;
  // With a single file All Files makes no difference, so the box is cleared and the one image's
  // own ranges are shown.
  if (facade->totalSamFiles <= 1) allFiles = 0;
  CString caption;
  if (allFiles)
    caption = "All files -- Source Imaging settings";
  else
    caption.Format("%s -- Source Imaging settings", image->samName);
  SetWindowText(caption);
  viewMode = image->viewMode;
  component = image->showComp[0];
  component1 = image->showComp[1];
  component2 = image->showComp[2];
  // Must follow the assignments above, because it limits viewMode and component to what this image
  // has.
  fillLists(image->ptsPerVoxel);
  average = facade->averageColors;
  // A value outside 0 to 2 becomes -1, which selects no button instead of a wrong one.
  colorSource = facade->colorSource >= 0 && facade->colorSource <= 2 ? facade->colorSource : -1;
  colorMode = image->colorMode >= 0 && image->colorMode <= 4 ? image->colorMode : -1;
  ratio = image->colorScaleRatio[0];
  for (int k = 0; k < 3; ++k) {
    double vmin = 0, vmax = 0;
    facade->getAllSamRange(k, vmin, vmax);
    // Hands the current image's cuts to the facade, so that a bar moved in All Files mode starts
    // from the cut shown here.
    facade->cutEdgePos[k] = image->cutPos[k];
    facade->cutEdgeNeg[k] = image->cutNeg[k];
    // The far end of label and bar is the range over all files or the image's own, matching the
    // scope OnHScroll works in.
    const double top = allFiles ? vmax : image->compMax[k];
    const double bottom = allFiles ? vmin : image->compMin[k];
    activationText[k] = cutText("Activation(%3.f ~ %3.f)", image->cutPos[k], top);
    suppressionText[k] = cutText("Suppression (%3.f ~ %3.f)", image->cutNeg[k], bottom);
    activationBar[k].SetScrollPos(srcimgdlg::cutBarPosition(image->cutPos[k], top));
    suppressionBar[k].SetScrollPos(srcimgdlg::cutBarPosition(image->cutNeg[k], bottom));
    upper[k] = image->showHigh[k];
    lower[k] = image->showLow[k];
  }
  UpdateData(FALSE);
  return 1;
}

int CDlgSrcImagSettings::storeStep(int allFilesScope) {
  // A field that does not read ends the store before any image is touched.
  if (!UpdateData(TRUE)) return 0;
  // Comes after the read, which would otherwise put the check box state back. A negative scope
  // keeps what the box says; Apply passes 0 and Apply All 1.
  if (allFilesScope >= 0) allFiles = allFilesScope;
  if (!facade) return 0;
  if (!allFiles) {
    image = facade->totalSamFiles > 0 ? facade->currentImage() : nullptr;
    if (!image) return 0;
  }
  auto storeInto = [this](CVolumSourcImagqv& target) {
    const int values = static_cast<int>(std::clamp<long long>(target.ptsPerVoxel, 1, 1 << 16));
    // -1 means no button is selected; each image then keeps its own mode.
    if (colorMode >= 0) target.colorMode = colorMode;
    // Limited per image, since files may differ in values per voxel: mode 2 becomes 1 for an image
    // with two.
    target.viewMode = std::clamp(viewMode, 0, std::min(2, values - 1));
    const int shown[3] = {component, component1, component2};
    for (int k = 0; k < 3; ++k) target.showComp[k] = std::clamp(shown[k], 0, values - 1);
    target.colorScaleRatio[0] = ratio;
    for (int k = 0; k < 3; ++k) {
      // Held between the cut and the maximum: with a cut of 10 and a maximum of 80, an entry of
      // 100 is stored as 80 and one of 5 as 10. If the two bounds cross, the cut wins.
      target.showHigh[k] = std::max(target.cutPos[k], std::min(upper[k], target.compMax[k]));
      // The mirror image: with a cut of -10 and a minimum of -60, -90 is stored as -60 and -3 as
      // -10.
      target.showLow[k] = std::min(target.cutNeg[k], std::max(target.compMin[k], lower[k]));
    }
  };
  if (allFiles) {
    for (int i = 0; i < facade->totalSamFiles && i < CFaceVolumSourceImage::kMaxImages; ++i)
      if (facade->samFiles[i]) storeInto(*facade->samFiles[i]);
  } else {
    storeInto(*image);
  }
  return 1;
}

void CDlgSrcImagSettings::redrawStep() {
  if (!facade) return;
  // Changes the number at each redraw and restarts at 0 from 1073741823, so it cannot overflow.
  if (CVolumSourcImagqv* current = facade->totalSamFiles > 0 ? facade->currentImage() : nullptr)
    current->showDataID = current->showDataID >= 1073741823 ? 0 : current->showDataID + 1;
  facade->invalidateAllDataViewer(false);
  // Holds the address of the owner's pointer, so a bar created or replaced later is found; an
  // absent or hidden one is skipped.
  if (colorBarField && *colorBarField && (*colorBarField)->IsWindowVisible()) (*colorBarField)->Invalidate(TRUE);
}

// Turns a bar movement into a new cut: the present cut is converted to steps, moved, limited and
// converted back. It uses the allFiles member without reading the controls, which is why
// onReadControls keeps that member current.
void CDlgSrcImagSettings::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
  if (!bar || !facade || !liveImage()) return;
  const int id = bar->GetDlgCtrlID();
  int k = barIndex(kActivationBar, id);
  const bool activation = k >= 0;
  if (!activation) k = barIndex(kSuppressionBar, id);
  if (k < 0) return;
  const long long values = image->ptsPerVoxel;
  if (k == 1 && values <= 1) return;
  if (k == 2 && activation && values <= 2) return;
  if (k == 2 && !activation && values <= 1) return;
  double vmin = image->compMin[k], vmax = image->compMax[k];
  if (allFiles) facade->getAllSamRange(k, vmin, vmax);
  // The value of one step. With a maximum of 510 it is 2, so a cut of 100 sits at 50 and one line
  // to the right makes 102. For suppression it carries the sign of the minimum.
  double scale = (activation ? vmax : vmin) / 255;
  // A range ending at 0 would otherwise divide by zero below.
  if (scale == 0) scale = 1e-16;
  const double cut = allFiles ? (activation ? facade->cutEdgePos[k] : facade->cutEdgeNeg[k])
                              : (activation ? image->cutPos[k] : image->cutNeg[k]);
  double position = cut / scale;
  if (!(activation && !allFiles)) position = std::fabs(position);
  switch (code) {
    case SB_LINELEFT: position -= 1; break;
    case SB_LINERIGHT: position += 1; break;
    case SB_PAGELEFT: position -= 10; break;
    case SB_PAGERIGHT: position += 10; break;
    case SB_THUMBTRACK: position = pos; break;
    // Other codes, such as the end of a scroll, apply the present cut again; tracking has already
    // set the last thumb position.
    default: break;
  }
  if (position < 0) position = 0;
  // The end of the bar counts as 256 steps, which puts the cut one step past the extreme: 512 for
  // a maximum of 510.
  if (activation ? position > 255 : position >= 255) position = 256;
  const double newCut = position * scale;
  if (allFiles) {
    // The call takes both cuts, negative first, so the side that did not move is passed on
    // unchanged.
    facade->setAllSamCutEdge(k, activation ? facade->cutEdgeNeg[k] : newCut,
                                activation ? newCut : facade->cutEdgePos[k]);
    if (activation)
      activationText[k] = cutText("Activation(%3.f ~ %3.f)", newCut, vmax);
    else
      suppressionText[k] = cutText("Suppression (%3.f ~ %3.f)", newCut, vmin);
  } else {
    if (activation) {
      image->cutPos[k] = newCut;
      activationText[k] = cutText("Activation(%3.f ~ %3.f)", image->cutPos[k], image->compMax[k]);
    } else {
      image->cutNeg[k] = newCut;
      suppressionText[k] = cutText("Suppression (%3.f ~ %3.f)", image->cutNeg[k], image->compMin[k]);
    }
  }
  if (activation && k == 0)
    SetWindowText(allFiles ? CString("All FileData") : image->samName);
  else if (!activation)
    SetWindowText(allFiles ? CString("All Datasets") : image->samName);
  bar->SetScrollPos(static_cast<int>(position));
  UpdateData(FALSE);
  redrawStep();
}

void CDlgSrcImagSettings::onApply() {
  storeStep(0);
  redrawStep();
  // Shows the box as cleared, since the scope argument switched allFiles off.
  UpdateData(FALSE);
}

void CDlgSrcImagSettings::onApplyAll() {
  storeStep(1);
  redrawStep();
  UpdateData(FALSE);
}

void CDlgSrcImagSettings::onColorScale() {
  // Read ahead of storeStep so that the scope passed to it is the box's present state and not an
  // earlier one.
  UpdateData(TRUE);
  storeStep(allFiles ? 1 : 0);
  redrawStep();
  UpdateData(FALSE);
}

void CDlgSrcImagSettings::onSelchangeViewMode() {
  UpdateData(TRUE);
  const int selected = viewModeBox.GetCurSel();
  if (selected >= 0 && viewModeBox.GetCount() > 1 && liveImage()) {
    viewMode = std::clamp(selected, 0, 2);
    // Changes only the dialog; the image receives the mode with the next store.
    fillLists(image->ptsPerVoxel - viewMode);
  }
  UpdateData(FALSE);
}

void CDlgSrcImagSettings::onSelchangeComponent() {
  UpdateData(TRUE);
  const int selected = componentBox.GetCurSel();
  if (selected >= 0 && componentBox.GetCount() > 1) {
    component = selected;
    if (liveImage() && component >= image->ptsPerVoxel) component = static_cast<int>(image->ptsPerVoxel - 1);
    // storeStep reads the controls again, so a corrected component must be in the box before it
    // runs.
    UpdateData(FALSE);
    storeStep();
  }
  UpdateData(FALSE);
}

// Only the first pair of limits is wired to this handler and takes effect while typing; the other
// two wait for a store.
void CDlgSrcImagSettings::onLimitsChanged() {
  if (!m_ready || !facade) return;
  UpdateData(TRUE);
  facade->setShowMaxLimits(upper[0], lower[0], allFiles);
  redrawStep();
}

void CDlgSrcImagSettings::onSourceActive() {
  UpdateData(TRUE);
  if (!facade) return;
  // Goes straight to the facade, because storeStep does not carry the color source.
  facade->colorSource = 0;
  facade->invalidateAllDataViewer(false);
}

void CDlgSrcImagSettings::onSourceVisible() {
  UpdateData(TRUE);
  if (!facade) return;
  facade->colorSource = 1;
  facade->invalidateAllDataViewer(false);
}

void CDlgSrcImagSettings::onSourceAll() {
  if (!facade) return;
  facade->colorSource = 2;
  facade->invalidateAllDataViewer(false);
}

void CDlgSrcImagSettings::onAverage() {
  CWaitCursor wait;
  UpdateData(TRUE);
  if (!facade) return;
  if (facade->totalSamFiles > 0) facade->averageColors = average;
  facade->invalidateAllDataViewer(false);
}

// The order matters: entries are stored before autofocus works on the images, and the load then
// shows what it left there.
void CDlgSrcImagSettings::onOneSlice() {
  storeStep();
  focusStep();
  loadStep();
}

void CDlgSrcImagSettings::onAllSlices() {
  storeStep();
  if (!facade) return;
  if (allFiles) {
    facade->autofocusAllImgAllSlices();
    liveImage();
  } else {
    image = facade->totalSamFiles > 0 ? facade->currentImage() : nullptr;
    if (image) image->autoFocusAllSlices();
  }
  if (image) fillLists(image->ptsPerVoxel);
  loadStep();
}

// Brings the members up to date when All Files or the ratio changes; no image is touched until a
// store.
void CDlgSrcImagSettings::onReadControls() {
  if (m_ready) UpdateData(TRUE);
}
