// The network drawing settings dialog and the set's entry point that opens it.
#include "source/volume_source_coherence_image/DlgNetwkShowSettings.h"

#include "source/volume_source_coherence_image/FaceVolumSourceCoherenceImage.h"
#include "source/volume_source_coherence_image/SrcCohImgWindowHooks.h"
#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"
#include "ui/RichInfo.h"

#include "afx/MessageBox.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace {

using afxui::Control;
using D = CDlgNetwkShowSettings;

constexpr const char* kNoData = "No Source Imaging data";
// showDataID counts up to this value and then restarts at 0, so a long animation cannot run the
// counter into signed overflow.
constexpr int kShowDataIdLimit = 1073741823;

// Registered while the program's static objects are constructed, under the same IDD that
// showNetDrawSettingDlg later passes to Create. The control ids must agree with DoDataExchange and
// the message map; 1001 to 1004 are plain labels that neither of them mentions.
const afxui::DialogTemplateRegistration registerNetworkSettings({
    .id = CDlgNetwkShowSettings::IDD,
    .caption = "Network",
    .cx = 311,
    .cy = 244,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls =
        {
            {D::IDC_SLICE_TEXT, Control::Text, "Total Time Slices", 7, 7, 122, 8},
            {D::IDC_SLICE, Control::Edit, "", 7, 23, 53, 14, ES_AUTOHSCROLL},
            {D::IDC_SLICE_SPIN, Control::Spin, "", 65, 23, 12, 16, UDS_ARROWKEYS},
            {D::IDC_RANGE_TEXT, Control::Text, "Coherence Range", 7, 45, 122, 8},
            {D::IDC_THRESHOLD, Control::Edit, "", 7, 61, 53, 14, ES_AUTOHSCROLL},
            {D::IDC_THRESHOLD_SPIN, Control::Spin, "", 65, 60, 12, 16, UDS_ARROWKEYS},
            {D::IDC_CONNECT_TEXT, Control::Text, "Connect Max", 7, 79, 98, 8},
            {D::IDC_CONNECT_MAX, Control::Edit, "", 7, 89, 53, 14, ES_AUTOHSCROLL},
            {1001, Control::Text, "Connect Size", 7, 105, 98, 8},
            {D::IDC_CONNECT_SIZE, Control::Edit, "", 7, 116, 53, 14, ES_AUTOHSCROLL},
            {1002, Control::Text, "Source Size", 7, 133, 98, 8},
            {D::IDC_SOURCE_SIZE, Control::Edit, "", 7, 143, 53, 14, ES_AUTOHSCROLL},
            {1003, Control::Text, "Link Weight Size Min", 7, 161, 98, 8},
            {D::IDC_LINK_MIN, Control::Edit, "", 7, 173, 53, 14, ES_AUTOHSCROLL},
            {1004, Control::Text, "Link Weight Size MAX", 7, 190, 98, 8},
            {D::IDC_LINK_MAX, Control::Edit, "", 7, 202, 53, 14, ES_AUTOHSCROLL},
            {D::IDC_SLICE_MODE, Control::DropDownList, "", 7, 219, 64, 53, WS_VSCROLL},
            {D::IDC_AUTOFIT_PLACE, Control::CheckBox, "Autofit  Place", 181, 18, 74, 10},
            {D::IDC_SHOW_SOURCES, Control::CheckBox, "Show Sources", 181, 30, 74, 10},
            {D::IDC_SHOW_CONNECT, Control::CheckBox, "Show  Connect (Link)", 181, 42, 90, 10},
            {D::IDC_CONNECT_DIRECTION, Control::CheckBox, "Connect Direction", 181, 54, 74, 10},
            {D::IDC_WEIGHTED, Control::CheckBox, "Connect Weighted Lines", 181, 66, 122, 10},
            {D::IDC_CONNECT_COLOR, Control::CheckBox, "Connect Color", 181, 78, 74, 10},
            {D::IDC_FIDUCIAL, Control::CheckBox, "Fiducial...", 181, 90, 74, 10},
            {D::IDC_INFORMATION, Control::CheckBox, "Information...", 181, 102, 74, 10},
            {D::IDC_EXCLUDE_DIAGONAL, Control::CheckBox, "Exclude Diagonal for Range", 180, 116, 102, 10},
            {D::IDC_ANIMATE, Control::PushButton, "Animate...", 181, 139, 44, 14},
            {D::IDC_ADVANCED, Control::PushButton, "Advanced...", 181, 155, 44, 14},
            {D::IDC_GRAPH, Control::PushButton, "GT SW Data", 181, 171, 44, 14},
            {D::IDC_UPDATE, Control::PushButton, "Update", 181, 187, 44, 14},
            {D::IDC_APPLY, Control::PushButton, "Apply", 181, 203, 44, 14},
            {D::IDC_EXIT, Control::DefPushButton, "Exit", 181, 219, 44, 14},
        },
});

// The index of the next (delta -1, the upper arrow of an up-down control's default range) or
// previous (+1) slice, within 0 .. total - 1.
int64_t steppedSlice(int64_t slice, int delta, int64_t total) {
  // Only the sign of delta counts, so an accelerated click with delta -5 still moves one slice.
  // With 10 slices, slice 9 steps to 10 and is held at 9, and slice 0 stepped down becomes -1 and
  // is held at 0.
  if (delta < 0) ++slice;
  else if (delta > 0) --slice;
  // total must be at least 1, because std::clamp is undefined when the upper bound lies below the
  // lower one. onSliceSpin returns early for an image without slices.
  return std::clamp<int64_t>(slice, 0, total - 1);
}

// The number of ordered source pairs of a grid, held at the largest int64 for a grid whose
// count does not fit.
int64_t sourcePairs(int64_t w, int64_t h, int64_t d) {
  int64_t n = 0, pairs = 0;
  if (w < 0 || h < 0 || d < 0) return 0;
  // Each product is formed only if the one before it fitted, so n is valid wherever it is used
  // again. A grid of 8 x 5 x 1 gives n = 40 and 1600 pairs. Squaring is the tightest step: it
  // overflows from 3037000500 voxels upward.
  if (__builtin_mul_overflow(w, h, &n) || __builtin_mul_overflow(n, d, &n) || __builtin_mul_overflow(n, n, &pairs))
    return std::numeric_limits<int64_t>::max();
  return pairs;
}

}  // namespace

CRichInfoqv& ntwkdlg::graphMeasureInfo(int which) {
  // Kept to the end of the program: the windows may outlive every set.
  static CRichInfoqv* windows = new CRichInfoqv[2];
  // Any argument other than 1 selects the first window, so the index stays inside the array of
  // two.
  return windows[which == 1 ? 1 : 0];
}

// Seven check boxes share onCheck, which stores and redraws at once. The autofit and
// exclude-diagonal boxes have no handler, so their state reaches the members at the next
// UpdateData(TRUE).
IMPLEMENT_DYNAMIC(CDlgNetwkShowSettings, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgNetwkShowSettings, CDialogEx)
  ON_WM_TIMER()
  ON_NOTIFY(UDN_DELTAPOS, IDC_SLICE_SPIN, &CDlgNetwkShowSettings::onSliceSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_THRESHOLD_SPIN, &CDlgNetwkShowSettings::onThresholdSpin)
  ON_BN_CLICKED(IDC_FIDUCIAL, &CDlgNetwkShowSettings::onCheck)
  ON_BN_CLICKED(IDC_INFORMATION, &CDlgNetwkShowSettings::onCheck)
  ON_BN_CLICKED(IDC_CONNECT_DIRECTION, &CDlgNetwkShowSettings::onCheck)
  ON_BN_CLICKED(IDC_CONNECT_COLOR, &CDlgNetwkShowSettings::onCheck)
  ON_BN_CLICKED(IDC_SHOW_SOURCES, &CDlgNetwkShowSettings::onCheck)
  ON_BN_CLICKED(IDC_SHOW_CONNECT, &CDlgNetwkShowSettings::onCheck)
  ON_BN_CLICKED(IDC_WEIGHTED, &CDlgNetwkShowSettings::onCheck)
  ON_BN_CLICKED(IDC_ANIMATE, &CDlgNetwkShowSettings::onAnimate)
  ON_BN_CLICKED(IDC_ADVANCED, &CDlgNetwkShowSettings::onAdvanced)
  ON_BN_CLICKED(IDC_UPDATE, &CDlgNetwkShowSettings::onUpdate)
  ON_BN_CLICKED(IDC_APPLY, &CDlgNetwkShowSettings::onApply)
  ON_BN_CLICKED(IDC_GRAPH, &CDlgNetwkShowSettings::onGraphMeasures)
  ON_CBN_SELCHANGE(IDC_SLICE_MODE, &CDlgNetwkShowSettings::onSelchangeSliceMode)
  ON_BN_CLICKED(IDC_EXIT, &CDlgNetwkShowSettings::onExit)
END_MESSAGE_MAP()

CDlgNetwkShowSettings::CDlgNetwkShowSettings() : CDialogEx(IDD, nullptr) {}

// The window has to go while this object and its control members still exist. Left to a base class
// destructor, the messages sent during destruction would no longer reach this class.
CDlgNetwkShowSettings::~CDlgNetwkShowSettings() { DestroyWindow(); }

// Runs in both directions: UpdateData(FALSE) fills the controls from the members and
// UpdateData(TRUE) reads them back. A failed conversion or range check ends the exchange at that
// field, so the members above it already hold the new input while those below keep their old
// values.
void CDlgNetwkShowSettings::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_SLICE_MODE, sliceModeList);
  DDX_Text(pDX, IDC_SLICE_TEXT, sliceText);
  DDX_Text(pDX, IDC_SLICE, slice);
  DDX_Text(pDX, IDC_RANGE_TEXT, rangeText);
  DDX_Text(pDX, IDC_THRESHOLD, threshold);
  DDX_Text(pDX, IDC_CONNECT_TEXT, connectionText);
  DDX_Text(pDX, IDC_CONNECT_MAX, connectMax);
  DDX_Text(pDX, IDC_CONNECT_SIZE, connectSize);
  // A DDV check must directly follow the DDX call of its own field, since on failure it returns
  // the focus to the control exchanged last.
  DDV_MinMaxDouble(pDX, connectSize, 1, 999999);
  DDX_Text(pDX, IDC_SOURCE_SIZE, sourceSize);
  DDV_MinMaxDouble(pDX, sourceSize, 1, 99999999);
  DDX_Check(pDX, IDC_WEIGHTED, weightedLines);
  DDX_Text(pDX, IDC_LINK_MIN, linkWeightSizeMin);
  DDV_MinMaxDouble(pDX, linkWeightSizeMin, 1, 999999);
  DDX_Text(pDX, IDC_LINK_MAX, linkWeightSizeMax);
  DDV_MinMaxDouble(pDX, linkWeightSizeMax, 2, 999999);
  DDX_Check(pDX, IDC_AUTOFIT_PLACE, autofitPlace);
  DDX_Check(pDX, IDC_SHOW_SOURCES, showSources);
  DDX_Check(pDX, IDC_SHOW_CONNECT, showConnect);
  DDX_Check(pDX, IDC_CONNECT_DIRECTION, connectDirection);
  DDX_Check(pDX, IDC_CONNECT_COLOR, connectColor);
  DDX_Check(pDX, IDC_FIDUCIAL, showFiducial);
  DDX_Check(pDX, IDC_INFORMATION, information);
  DDX_Control(pDX, IDC_ANIMATE, animateButton);
  // This flag stays in the dialog: storeSettings does not copy it to the image, and loadSettings
  // passes it to autoFitColor2Sci.
  DDX_Check(pDX, IDC_EXCLUDE_DIAGONAL, excludeDiagonal);
}

BOOL CDlgNetwkShowSettings::OnInitDialog() {
  // The base call comes first because its data exchange attaches sliceModeList to its window; the
  // list calls below need that.
  CDialogEx::OnInitDialog();
  sliceModeList.ResetContent();
  // The position in the list is the stored value: 0 for all slices, 1 for the current one.
  // Reordering the strings would change the meaning of netSliceMode.
  sliceModeList.AddString("All Slices");
  sliceModeList.AddString("Current Slice");
  sliceModeList.SetCurSel(0);
  if (CVolumSourcCoherencImagqv* image = currentImage())
    if (image->netSliceMode >= 0 && image->netSliceMode <= 1) sliceModeList.SetCurSel(image->netSliceMode);
  return TRUE;
}

// Hiding keeps the modeless window for the next showNetDrawSettingDlg. Nothing is stored here, so
// values typed but not applied are replaced by the image's values when the dialog is shown again.
void CDlgNetwkShowSettings::OnOK() { ShowWindow(SW_HIDE); }

void CDlgNetwkShowSettings::OnCancel() { ShowWindow(SW_HIDE); }

void CDlgNetwkShowSettings::onExit() { ShowWindow(SW_HIDE); }

// Null when no set is attached or the set has no current image; the handlers look the image up
// afresh each time instead of keeping a pointer, so they follow a change of the current image.
CVolumSourcCoherencImagqv* CDlgNetwkShowSettings::currentImage() const {
  return set ? set->getCurrentSam3Dqv() : nullptr;
}

int CDlgNetwkShowSettings::loadSettings() {
  if (CVolumSourcCoherencImagqv* image = currentImage()) {
    if (image->netSliceMode >= 0 && image->netSliceMode <= 1) sliceModeList.SetCurSel(image->netSliceMode);
    slice = image->getTimeSliceID();
    showFiducial = image->showFiducialPt;
    threshold = image->netThreshold[0];
    showConnect = image->showConnect;
    connectMax = image->connectMax;
    connectDirection = image->connectDirection;
    connectColor = image->connectColor;
    connectSize = image->connectSize;
    weightedLines = image->connectWeighted;
    linkWeightSizeMax = image->linkSizeMax;
    linkWeightSizeMin = image->linkSizeMin;
    showSources = image->showSources;
    sourceSize = image->sourceSize;
    sliceText.Format("Slice:0~%I64d", static_cast<long long>(image->timeSliceTotal));
    // A one-time request: the flag is cleared after the fit, so the spin handlers and the timer,
    // which also come through here, do not repeat it. The threshold is read again because the copy
    // taken above predates the fit, and the range text is formatted afterwards for the same
    // reason.
    if (autofitColorPending) {
      image->autoFitColor2Sci(excludeDiagonal);
      threshold = image->netThreshold[0];
      autofitColorPending = 0;
    }
    rangeText.Format("VSC Range:%0.3f~%0.3f", image->cohRangeMin, image->cohRangeMax);
    // For a grid of 8 x 5 x 1 this reads "Connect Num:0~1600".
    connectionText.Format("Connect Num:0~%I64d",
                          static_cast<long long>(sourcePairs(image->sizeW, image->sizeH, image->sizeD)));
  } else {
    // Without an image the slice and the three texts are reset, while the other members keep their
    // last values and are shown again.
    slice = 0;
    sliceText.Format("No Slice:%I64d", 0LL);
    rangeText.Format("No Range:%0.3f %0.3f", 0.0, 1.0);
    connectionText.Format("No Connect:0~%I64d", 0LL);
  }
  UpdateData(FALSE);
  return 1;
}

int CDlgNetwkShowSettings::storeSettings() {
  // Rejected input leaves the image untouched, as nothing is copied before the whole exchange
  // succeeds.
  if (!UpdateData(TRUE)) return 0;
  CVolumSourcCoherencImagqv* image = currentImage();
  if (!image) return 0;
  if (image->netTimVxlData && image->timeSliceTotal > 0) image->setTimeSliceData(slice);
  const int mode = sliceModeList.GetCurSel();
  // GetCurSel gives -1 when nothing is selected; the image then keeps its mode.
  if (mode >= 0) image->netSliceMode = mode;
  image->showFiducialPt = showFiducial;
  image->netThreshold[0] = threshold;
  image->showConnect = showConnect;
  image->connectMax = static_cast<int32_t>(connectMax);
  image->connectDirection = connectDirection;
  image->connectColor = connectColor;
  image->connectSize = connectSize;
  image->connectWeighted = weightedLines;
  image->linkSizeMax = linkWeightSizeMax;
  image->linkSizeMin = linkWeightSizeMin;
  image->showSources = showSources;
  // The image holds a whole number, so 3.7 is stored as 3 and shows as 3 after the next load. The
  // range check above keeps the result between 1 and 99999999.
  image->sourceSize = static_cast<int>(std::trunc(sourceSize));
  // This is not a success flag: 0 comes back for rejected input, for a missing image and for
  // hidden sources alike.
  return showSources;
}

int CDlgNetwkShowSettings::stepAndRedrawViewers() {
  if (CVolumSourcCoherencImagqv* image = currentImage())
    image->showDataID = image->showDataID >= kShowDataIdLimit ? 0 : image->showDataID + 1;
  if (set) set->viewerAnalyz2DInvalidate(FALSE, nullptr, true);
  return 1;
}

void CDlgNetwkShowSettings::onSliceSpin(NMHDR* header, LRESULT* result) {
  *result = 0;
  CVolumSourcCoherencImagqv* image = currentImage();
  if (!image || image->timeSliceTotal <= 0) return;
  // The new slice goes into the image first, since loadSettings below copies from the image into
  // the dialog.
  image->timeSliceID = steppedSlice(image->timeSliceID, reinterpret_cast<NMUPDOWN*>(header)->iDelta,
                                    image->timeSliceTotal);
  // Reads the controls back before loadSettings writes them all out. Without it, boxes that
  // loadSettings does not take from the image, such as exclude-diagonal, would jump back to their
  // previous state.
  UpdateData(TRUE);
  loadSettings();
  stepAndRedrawViewers();
}

void CDlgNetwkShowSettings::onThresholdSpin(NMHDR* header, LRESULT* result) {
  *result = 0;
  CVolumSourcCoherencImagqv* image = currentImage();
  // Written as a negated comparison so that a NaN maximum is turned away too; the clamp below
  // needs an upper bound of at least 0.
  if (!image || !(image->cohRangeMax > 0)) return;
  const int delta = reinterpret_cast<NMUPDOWN*>(header)->iDelta;
  // A reference, so the step changes the image's own threshold. With a maximum of 0.8 one click
  // moves it by 0.008, and 0.796 stepped up becomes 0.804 and is held at 0.8.
  double& value = image->netThreshold[0];
  if (delta < 0) value += image->cohRangeMax / 100;
  else if (delta > 0) value -= image->cohRangeMax / 100;
  value = std::clamp(value, 0.0, image->cohRangeMax);
  UpdateData(TRUE);
  loadSettings();
  stepAndRedrawViewers();
}

void CDlgNetwkShowSettings::onCheck() {
  storeSettings();
  stepAndRedrawViewers();
}

void CDlgNetwkShowSettings::onAnimate() {
  storeSettings();
  // animating is set by the first tick in OnTimer, not here. A second click before that tick calls
  // SetTimer with the same id, which restarts the one timer instead of adding another.
  if (animating) {
    KillTimer(kAnimationTimer);
    timer = 0;
    animating = 0;
    animateButton.SetWindowText("Animate...");
  } else {
    // The lower bound of 1 keeps a negative interval from turning into a huge unsigned one.
    timer = SetTimer(kAnimationTimer, static_cast<UINT>(std::max(timerInterval, 1)));
  }
}

void CDlgNetwkShowSettings::OnTimer(UINT_PTR id) {
  if (id != kAnimationTimer) {
    CDialogEx::OnTimer(id);
    return;
  }
  if (CVolumSourcCoherencImagqv* image = currentImage()) {
    ++image->timeSliceID;
    // With 10 slices, 9 becomes 10 and wraps to 0; an image without slices stays at 0.
    if (image->timeSliceID >= image->timeSliceTotal) image->timeSliceID = 0;
    loadSettings();
    stepAndRedrawViewers();
  }
  // Also without an image, so that the button can still stop the timer.
  animating = 1;
  animateButton.SetWindowText("Stop...");
}

void CDlgNetwkShowSettings::onAdvanced() { AfxMessageBox("This function is not available"); }

// The opposite direction to onApply: the image's values replace whatever was typed in the dialog.
void CDlgNetwkShowSettings::onUpdate() { loadSettings(); }

void CDlgNetwkShowSettings::onApply() { storeSettings(); }

void CDlgNetwkShowSettings::onGraphMeasures() {
  storeSettings();
  CVolumSourcCoherencImagqv* image = currentImage();
  if (!image) return;
  // The measures take their threshold from the image, so the absolute value is put there before
  // the call and stays afterwards: an entry of -0.3 leaves 0.3 in the image.
  image->netThreshold[0] = std::fabs(threshold);
  CString text = image->getGraphTheoryVvalueEpathDnc(graphThreshold, connectDirection, graphPrecise);
  if (graphThreshold) {
    CString line;
    line.Format("Threshold:%f \n", image->netThreshold[0]);
    text += line;
  }
  ntwkdlg::graphMeasureInfo(0).showRichInfo02(text, image->samName);
}

void CDlgNetwkShowSettings::onSelchangeSliceMode() {
  const int selected = sliceModeList.GetCurSel();
  CVolumSourcCoherencImagqv* image = currentImage();
  if (selected < 0 || !image) return;
  // Stores the mode alone, so unfinished input in the edit fields is neither checked nor applied
  // by a change of selection.
  image->netSliceMode = selected;
  stepAndRedrawViewers();
}

CDialog* CFaceVolumSourceCoherenceImageqv::showNetDrawSettingDlg(CWnd* viewer, int (*updateViewers)(bool)) {
  if (!getCurrentSam3Dqv()) {
    AfxMessageBox(kNoData);
    return nullptr;
  }
  // The dialog is made on first use and then kept. The nothrow form gives null on failed
  // allocation, which the next line turns into a null result.
  if (!dlgNetDrawSetting) dlgNetDrawSetting = new (std::nothrow) CDlgNetwkShowSettings;
  if (!dlgNetDrawSetting) return nullptr;
  CDlgNetwkShowSettings& dialog = *dlgNetDrawSetting;
  if (!dialog.GetSafeHwnd()) {
    // The list takes the image's slice mode while the window initialises.
    dialog.set = this;
    // If this fails the object stays without a window, and the next call tries Create again.
    if (!dialog.Create(CDlgNetwkShowSettings::IDD, nullptr)) return nullptr;
  }
  // A null callback or viewer leaves what earlier calls registered in place.
  if (updateViewers) cbfUpdateViewers = updateViewers;
  if (viewer) viewerAnalyz2DAdd(viewer);
  dialog.set = this;
  dialog.ShowWindow(SW_SHOWNORMAL);
  // Loads on every showing, since the current image or its settings may have changed while the
  // window was hidden.
  dialog.loadSettings();
  dialog.SetForegroundWindow();
  return &dialog;
}

// Deletes where the dialog's full type is included, so its destructor runs and takes the window
// down; a null pointer does nothing.
void srccohimgwindows::destroy(CDlgNetwkShowSettings* window) { delete window; }
