// The "Source Vertex Process" dialog: its template, data exchange and commands.
#include "source/volume_source_image_process/DlgVlmSrcImgPrcs.h"

#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "source/volume_source_image_process/VlmSrcImgProcess.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

namespace {

using C = CDlgVlmSrcImgPrcs;
using afxui::Control;

// Edit fields scroll sideways, so a number longer than the 40 to 53 unit wide boxes can still be
// typed in full.
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_TABSTOP;
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;

// Positions and sizes are in dialog units, and the order of the rows is also the tab order. The
// sphere group box has an ID of its own, unlike the other frames, because DoDataExchange and
// refreshSphereCaption rewrite its caption at run time.
const afxui::DialogTemplateRegistration registerVlmSrcImgPrcs({
    .id = C::IDD,
    .caption = "Source Vertex Process",
    .cx = 335,
    .cy = 262,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {C::IDC_ALL_IMAGES, Control::CheckBox, "All Source Images", 7, 7, 80, 10, kCheck},
        {C::IDC_AUTOFIT, Control::CheckBox, "Post-process autofit", 92, 7, 78, 10, kCheck},
        {C::IDC_ENHANCE, Control::PushButton, "Enhance", 7, 22, 46, 14, WS_TABSTOP},
        {C::IDC_NORMAL100, Control::PushButton, "Normal 100", 57, 22, 46, 14, WS_TABSTOP},
        {C::IDC_DC_OFFSET, Control::PushButton, "DC offset", 107, 22, 46, 14, WS_TABSTOP},
        {C::IDC_LOCAL_FOCUS, Control::PushButton, "Local Focus", 7, 40, 56, 14, WS_TABSTOP},
        {IDC_STATIC, Control::Text, "Range", 70, 43, 36, 8},
        {C::IDC_RANGE, Control::Edit, "", 120, 40, 50, 14, kEdit},
        {C::IDC_INVERSE, Control::PushButton, "Inverse Voxel", 7, 58, 56, 14, WS_TABSTOP},
        {IDC_STATIC, Control::Text, "Voxel ID", 70, 61, 36, 8},
        {C::IDC_INVERSE_ID, Control::Edit, "", 120, 58, 50, 14, kEdit},
        {C::IDC_SPHERE_GROUP, Control::GroupBox, "Spheric Regulate", 7, 78, 163, 158},
        {C::IDC_DECENTRALIZE, Control::CheckBox, "De-centralize", 14, 90, 70, 10, kCheck},
        {IDC_STATIC, Control::Text, "Weights", 14, 107, 70, 8},
        {C::IDC_SPHERE_WEIGHTS, Control::Edit, "", 110, 104, 53, 14, kEdit},
        {IDC_STATIC, Control::Text, "Inner Cut(0-0.5)", 14, 125, 80, 8},
        {C::IDC_INNER_CUT, Control::Edit, "", 110, 122, 53, 14, kEdit},
        {IDC_STATIC, Control::Text, "Outline Cut(0.5-1.0)", 14, 143, 80, 8},
        {C::IDC_OUTER_CUT, Control::Edit, "", 110, 140, 53, 14, kEdit},
        {IDC_STATIC, Control::Text, "Deep Cut(0.5-1.0)", 14, 161, 80, 8},
        {C::IDC_DEEP_CUT, Control::Edit, "", 110, 158, 53, 14, kEdit},
        {C::IDC_CENTER_MODE, Control::DropDownList, "", 14, 176, 149, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
        {C::IDC_SPHERE_REGULATE, Control::PushButton, "Spherical Regulate", 14, 194, 74, 14, WS_TABSTOP},
        {C::IDC_SPHERE_TEST, Control::PushButton, "Spheric Test", 92, 194, 71, 14, WS_TABSTOP},
        {C::IDC_SPHERE_CUT, Control::PushButton, "Spherical CUT", 14, 212, 50, 14, WS_TABSTOP},
        {C::IDC_SPHERE_DEEP_CUT, Control::PushButton, "Sphere-Deep Cut", 67, 212, 58, 14, WS_TABSTOP},
        {C::IDC_UPDATE, Control::PushButton, "Update", 128, 212, 35, 14, WS_TABSTOP},
        {IDC_STATIC, Control::GroupBox, "Moving Window Focal Amplifier", 177, 7, 151, 66},
        {IDC_STATIC, Control::Text, "Slices for Window", 184, 21, 70, 8},
        {C::IDC_FOCAL_WINDOW, Control::Edit, "", 271, 18, 50, 14, kEdit},
        {IDC_STATIC, Control::Text, "Weights", 184, 39, 70, 8},
        {C::IDC_FOCAL_WEIGHTS, Control::Edit, "", 271, 36, 50, 14, kEdit},
        {C::IDC_FOCAL_AMPLIFIER, Control::PushButton, "Focal Amplifier", 184, 54, 66, 14, WS_TABSTOP},
        {C::IDC_AMPLIFY_NORM, Control::PushButton, "Amplify Norm", 255, 54, 66, 14, WS_TABSTOP},
        {IDC_STATIC, Control::GroupBox, "Temporal Normalize", 177, 78, 151, 48},
        {IDC_STATIC, Control::Text, "Weights", 184, 92, 70, 8},
        {C::IDC_TEMPORAL_WEIGHTS, Control::Edit, "", 271, 89, 50, 14, kEdit},
        {C::IDC_TEMPORAL_AMPLIFIER, Control::PushButton, "Temporal Amplifier", 184, 107, 66, 14, WS_TABSTOP},
        {C::IDC_TEMPORAL_NORM, Control::PushButton, "Temporal Norm", 255, 107, 66, 14, WS_TABSTOP},
        {IDC_STATIC, Control::GroupBox, "New Source Imaging with System Noise Offset", 177, 131, 151, 48},
        {IDC_STATIC, Control::Text, "Voxel ID", 184, 145, 40, 8},
        {C::IDC_OFFSET_ID, Control::Edit, "", 227, 142, 40, 14, kEdit},
        {C::IDC_NORMALIZE, Control::CheckBox, "Normalize", 273, 144, 50, 10, kCheck},
        {C::IDC_OFFSET, Control::PushButton, "Offset...", 184, 160, 66, 14, WS_TABSTOP},
        {C::IDC_LOAD_RAW, Control::PushButton, "Load Raw Data", 177, 186, 66, 14, WS_TABSTOP},
        {IDOK, Control::DefPushButton, "OK", 221, 242, 50, 14, WS_TABSTOP},
        {IDCANCEL, Control::PushButton, "Cancel", 278, 242, 50, 14, WS_TABSTOP},
    }});

// The index of an entry is the value stored in sphereCenterMode, so reordering the texts changes
// what a selection means. The list has no sort style, which keeps this order, and the upper bound
// 2 in OnCenterModeChanged has to follow the length of the array.
constexpr const char* kCenterModes[] = {"Image Center", "Image Bottom", "System Bottom"};

}  // namespace

IMPLEMENT_DYNAMIC(CDlgVlmSrcImgPrcs, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgVlmSrcImgPrcs, CDialogEx)
  ON_BN_CLICKED(CDlgVlmSrcImgPrcs::IDC_ENHANCE, &CDlgVlmSrcImgPrcs::OnEnhance)
  ON_BN_CLICKED(CDlgVlmSrcImgPrcs::IDC_LOCAL_FOCUS, &CDlgVlmSrcImgPrcs::OnLocalFocus)
  ON_BN_CLICKED(CDlgVlmSrcImgPrcs::IDC_NORMAL100, &CDlgVlmSrcImgPrcs::OnNormal100)
  ON_BN_CLICKED(CDlgVlmSrcImgPrcs::IDC_DC_OFFSET, &CDlgVlmSrcImgPrcs::OnDcOffset)
  ON_BN_CLICKED(CDlgVlmSrcImgPrcs::IDC_INVERSE, &CDlgVlmSrcImgPrcs::OnInverse)
  ON_BN_CLICKED(CDlgVlmSrcImgPrcs::IDC_SPHERE_REGULATE, &CDlgVlmSrcImgPrcs::OnSphereRegulate)
  ON_BN_CLICKED(CDlgVlmSrcImgPrcs::IDC_SPHERE_TEST, &CDlgVlmSrcImgPrcs::OnSphereTest)
  ON_BN_CLICKED(CDlgVlmSrcImgPrcs::IDC_SPHERE_CUT, &CDlgVlmSrcImgPrcs::OnSphereCut)
  ON_BN_CLICKED(CDlgVlmSrcImgPrcs::IDC_SPHERE_DEEP_CUT, &CDlgVlmSrcImgPrcs::OnSphereDeepCut)
  ON_BN_CLICKED(CDlgVlmSrcImgPrcs::IDC_FOCAL_AMPLIFIER, &CDlgVlmSrcImgPrcs::OnFocalAmplifier)
  ON_BN_CLICKED(CDlgVlmSrcImgPrcs::IDC_AMPLIFY_NORM, &CDlgVlmSrcImgPrcs::OnAmplifyNorm)
  ON_BN_CLICKED(CDlgVlmSrcImgPrcs::IDC_TEMPORAL_AMPLIFIER, &CDlgVlmSrcImgPrcs::OnTemporalAmplifier)
  ON_BN_CLICKED(CDlgVlmSrcImgPrcs::IDC_TEMPORAL_NORM, &CDlgVlmSrcImgPrcs::OnTemporalNorm)
  ON_BN_CLICKED(CDlgVlmSrcImgPrcs::IDC_UPDATE, &CDlgVlmSrcImgPrcs::OnUpdateCaption)
  ON_BN_CLICKED(CDlgVlmSrcImgPrcs::IDC_LOAD_RAW, &CDlgVlmSrcImgPrcs::OnLoadRaw)
  ON_BN_CLICKED(CDlgVlmSrcImgPrcs::IDC_OFFSET, &CDlgVlmSrcImgPrcs::OnOffset)
  ON_CBN_SELCHANGE(CDlgVlmSrcImgPrcs::IDC_CENTER_MODE, &CDlgVlmSrcImgPrcs::OnCenterModeChanged)
  ON_EN_CHANGE(CDlgVlmSrcImgPrcs::IDC_SPHERE_WEIGHTS, &CDlgVlmSrcImgPrcs::OnSphereWeightsChanged)
END_MESSAGE_MAP()

CDlgVlmSrcImgPrcs::CDlgVlmSrcImgPrcs() : CDialogEx(IDD, nullptr) {}

// One table serves both directions: UpdateData(TRUE) moves control values into the members,
// UpdateData(FALSE) moves them back. m_nCenterMode is absent because OnCenterModeChanged keeps it
// up to date.
void CDlgVlmSrcImgPrcs::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_CENTER_MODE, m_centerList);
  DDX_Check(pDX, IDC_ALL_IMAGES, m_bAllImages);
  DDX_Check(pDX, IDC_AUTOFIT, m_bAutofit);
  DDX_Text(pDX, IDC_RANGE, m_nRange);
  DDX_Text(pDX, IDC_INVERSE_ID, m_nInverseID);
  DDX_Check(pDX, IDC_DECENTRALIZE, m_bDecentralize);
  DDX_Text(pDX, IDC_SPHERE_WEIGHTS, m_dSphereWeights);
  DDX_Text(pDX, IDC_INNER_CUT, m_dInnerCut);
  DDX_Text(pDX, IDC_OUTER_CUT, m_dOuterCut);
  DDX_Text(pDX, IDC_DEEP_CUT, m_dDeepCut);
  // The caption takes part in reads as well, so UpdateData(TRUE) replaces m_strSphereGroup with
  // the text on screen.
  DDX_Text(pDX, IDC_SPHERE_GROUP, m_strSphereGroup);
  DDX_Text(pDX, IDC_FOCAL_WINDOW, m_nFocalWindow);
  DDX_Text(pDX, IDC_FOCAL_WEIGHTS, m_dFocalWeights);
  DDX_Text(pDX, IDC_TEMPORAL_WEIGHTS, m_dTemporalWeights);
  DDX_Text(pDX, IDC_OFFSET_ID, m_nOffsetID);
  DDX_Check(pDX, IDC_NORMALIZE, m_bNormalize);
}

BOOL CDlgVlmSrcImgPrcs::OnInitDialog() {
  // The base call runs the first data exchange, which attaches m_centerList to its window; the
  // list can be filled only after that.
  CDialogEx::OnInitDialog();
  m_centerList.ResetContent();
  for (const char* mode : kCenterModes) m_centerList.AddString(CString(mode));
  // Starts with no centre mode selected, in line with m_nCenterMode being -1. Selecting from code
  // sends no CBN_SELCHANGE, so OnCenterModeChanged does not run here.
  m_centerList.SetCurSel(-1);
  // Lets OnSphereWeightsChanged start reading; change notices that arrive while the dialog is
  // still being set up are ignored.
  m_initialised = true;
  return TRUE;
}

bool CDlgVlmSrcImgPrcs::readControls() { return UpdateData(TRUE) != FALSE; }

template <class Op>
void CDlgVlmSrcImgPrcs::forImages(bool all, Op op) {
  // Goes through imageFacade() rather than m_pImages, since the raw pointer keeps its old value
  // after the facade has ended.
  CFaceVolumSourceImageqv* images = imageFacade();
  if (images == nullptr) return;
  if (!all) {
    if (CVolumSourcImagqv* image = images->getSam3Dqv(-1)) op(image);
    return;
  }
  images->forEachImage([&](CVolumSourcImagqv& image) { op(&image); });
}

// Stores the pointer together with a weak reference to the facade's life notice, which neither
// owns the facade nor prolongs its life. For null the weak reference is empty, and an empty one
// counts as expired, so imageFacade() returns null in both cases.
void CDlgVlmSrcImgPrcs::setImageFacade(CFaceVolumSourceImageqv* images) {
  m_pImages = images;
  m_imagesLife = images != nullptr ? images->lifeNotice() : std::weak_ptr<const void>();
}

// Autofit comes before the repaint so that the viewers draw the refitted slices. The process is
// tested again because commands that need images alone get here without one.
void CDlgVlmSrcImgPrcs::redraw(bool all) {
  if (m_bAutofit != 0) forImages(all, [](CVolumSourcImagqv* image) { image->autoFocusCurrentSlice(); });
  if (m_pProcess != nullptr) m_pProcess->viewerInvalidate(true, nullptr, true);
}

// Requires a bound process, which command() checks before calling. The centre mode is not copied
// here, as OnCenterModeChanged hands it over directly.
void CDlgVlmSrcImgPrcs::copySphereSettings() {
  m_pProcess->decentralize = m_bDecentralize;
  m_pProcess->innerCutRatio = m_dInnerCut;
  m_pProcess->outerCutRatio = m_dOuterCut;
  m_pProcess->deepCutRatio = m_dDeepCut;
}

void CDlgVlmSrcImgPrcs::refreshSphereCaption() {
  // Reads first, so that values typed since the last exchange survive the write at the end. The
  // new caption must be formatted after this read, which would otherwise overwrite it with the old
  // text.
  UpdateData(TRUE);
  if (m_pProcess != nullptr)
    m_strSphereGroup.Format("Sperical Regulate:%f->%f", m_pProcess->distanceMin, m_pProcess->distanceMax);
  UpdateData(FALSE);
}

// Shared path of the filter buttons. All checks come before the first image is touched, so a
// refused command changes no image. True means that the checks passed, not that an image was
// processed: without a current image op is skipped and the result is still true.
template <class Op>
bool CDlgVlmSrcImgPrcs::command(Needs needs, bool currentOnly, Op op) {
  if (!readControls() || imageFacade() == nullptr) return false;
  if (needs != Needs::Images && m_pProcess == nullptr) return false;
  // Must precede op, because the spherical operations take the cut ratios from the process and not
  // from their arguments.
  if (needs == Needs::Sphere) copySphereSettings();
  // With "All Source Images" ticked and currentOnly true, as in OnSphereTest, this is false and
  // both op and the autofit stay on the current image.
  const bool all = m_bAllImages != 0 && !currentOnly;
  forImages(all, op);
  redraw(all);
  UpdateData(FALSE);
  return true;
}

void CDlgVlmSrcImgPrcs::OnEnhance() {
  command(Needs::Images, false, [](CVolumSourcImagqv* image) { image->thicker01(); });
}

// Each value becomes twice itself minus the mean of the surrounding box, so 10 with a box mean of
// 4 gives 16. The range is clamped to between 0 and the longest axis; at 0 the box is the voxel
// itself and the data stay as they are.
void CDlgVlmSrcImgPrcs::OnLocalFocus() {
  command(Needs::Process, false, [this](CVolumSourcImagqv* image) { m_pProcess->highpass_NeighborOff(image, m_nRange); });
}

// Scales the non-negative and the negative values of each component separately onto 0 to 100.
// Non-negative values from 2 to 6 turn 4 into 50, and negative ones from -8 to -2 turn -5 into 50.
void CDlgVlmSrcImgPrcs::OnNormal100() {
  command(Needs::Process, false, [this](CVolumSourcImagqv* image) { m_pProcess->normalize_rang100X(image); });
}

// Subtracts from each component its mean over all slices and voxels: 1, 2 and 6 have the mean 3
// and become -2, -1 and 3.
void CDlgVlmSrcImgPrcs::OnDcOffset() {
  command(Needs::Process, false, [this](CVolumSourcImagqv* image) { m_pProcess->normalize_DCoffset(image); });
}

// Replaces the chosen component by its reciprocal, 4 becoming 0.25, and leaves zeros alone. An ID
// outside 0 to ptsPerVoxel - 1 leaves the image unchanged.
void CDlgVlmSrcImgPrcs::OnInverse() {
  command(Needs::Process, false, [this](CVolumSourcImagqv* image) { m_pProcess->voxel_inverse(image, m_nInverseID); });
}

// The last argument 0 distinguishes this run from OnSphereTest, which makes the same call with 1.
void CDlgVlmSrcImgPrcs::OnSphereRegulate() {
  command(Needs::Sphere, false,
          [this](CVolumSourcImagqv* image) { m_pProcess->sphericalRegulate(image, m_dSphereWeights, 0); });
}

void CDlgVlmSrcImgPrcs::OnSphereTest() {
  // The weighting map is shown on the current image only.
  command(Needs::Sphere, true,
          [this](CVolumSourcImagqv* image) { m_pProcess->sphericalRegulate(image, m_dSphereWeights, 1); });
}

void CDlgVlmSrcImgPrcs::OnSphereCut() {
  command(Needs::Sphere, false, [this](CVolumSourcImagqv* image) { m_pProcess->sphericalCut(image); });
}

void CDlgVlmSrcImgPrcs::OnSphereDeepCut() {
  command(Needs::Sphere, false, [this](CVolumSourcImagqv* image) { m_pProcess->sphericalDeepCut(image); });
}

// Both focal buttons end here; squared picks the amplifier, otherwise the norm variant runs with
// the same weight and window.
void CDlgVlmSrcImgPrcs::focalCommand(bool squared) {
  const bool ran = command(Needs::Process, false, [this, squared](CVolumSourcImagqv* image) {
    if (squared)
      m_pProcess->FocalAmplifier4Slice(image, m_dFocalWeights, m_nFocalWindow);
    else
      m_pProcess->FocalAmplifyNorm4Slice(image, m_dFocalWeights, m_nFocalWindow);
  });
  // Also protects the next line, since command() may have failed because no process is bound.
  if (!ran) return;
  // Shows the window held by the process after the run instead of the number typed. command() has
  // already written the members to the controls, hence the second write.
  m_nFocalWindow = m_pProcess->focalWindow;
  UpdateData(FALSE);
}

void CDlgVlmSrcImgPrcs::OnFocalAmplifier() { focalCommand(true); }

void CDlgVlmSrcImgPrcs::OnAmplifyNorm() { focalCommand(false); }

void CDlgVlmSrcImgPrcs::OnTemporalAmplifier() {
  command(Needs::Process, false,
          [this](CVolumSourcImagqv* image) { m_pProcess->temporalAmplify(image, m_dTemporalWeights); });
}

void CDlgVlmSrcImgPrcs::OnTemporalNorm() {
  command(Needs::Process, false,
          [this](CVolumSourcImagqv* image) { m_pProcess->temporalAmplifyNorm(image, m_dTemporalWeights); });
}

void CDlgVlmSrcImgPrcs::OnUpdateCaption() { refreshSphereCaption(); }

// Restores the copy of the values that showDlgVlmSrcImgPrcs had each image store. No process is
// needed.
void CDlgVlmSrcImgPrcs::OnLoadRaw() {
  command(Needs::Images, false, [](CVolumSourcImagqv* image) { image->_00bkLoadData(); });
}

// Does not use command(), because it adds new images to the facade instead of changing the
// existing ones.
void CDlgVlmSrcImgPrcs::OnOffset() {
  CFaceVolumSourceImageqv* images = imageFacade();
  if (!readControls() || images == nullptr || m_pProcess == nullptr) return;
  CVolumSourcImagqv* current = images->getSam3Dqv(-1);
  if (current == nullptr) return;
  // At least 1, so that the upper bound of the clamp below never falls under its lower bound 0.
  // With 5 values per voxel an ID of 7 becomes 4, and the final UpdateData(FALSE) shows the
  // corrected number.
  const int64_t values = std::max<int64_t>(current->ptsPerVoxel, 1);
  m_nOffsetID = static_cast<int>(std::clamp<int64_t>(m_nOffsetID, 0, values - 1));
  const int k = m_nOffsetID;

  // The sources are listed before the first copy is added, so the facade does not grow while it is
  // being walked and new copies are not copied in turn.
  std::vector<CVolumSourcImagqv*> sources;
  if (m_bAllImages != 0) {
    images->forEachImage([&](CVolumSourcImagqv& image) { sources.push_back(&image); });
  } else {
    sources.push_back(current);
  }
  std::vector<CVolumSourcImagqv*> made;
  for (CVolumSourcImagqv* source : sources) {
    // The copy belongs to this pointer until the facade accepts it, so a refused copy is freed at
    // the end of the turn.
    std::unique_ptr<CVolumSourcImagqv> image(new (std::nothrow) CVolumSourcImagqv);
    if (!image) continue;
    *image = *source;
    // A source named "head" with k = 4 yields "head SnOffset4".
    image->samName.Format("%s SnOffset%d", source->samName, k);
    // The facade owns what it accepts; a full facade refuses with its own message.
    if (images->addSam3Dqv(image.get(), false) == 0) continue;
    // Ownership has passed to the facade; made keeps plain pointers for the second loop.
    made.push_back(image.release());
  }
  for (CVolumSourcImagqv* image : made) {
    // Scaling comes first, so the offset then works on the scaled values.
    if (m_bNormalize != 0) m_pProcess->normalize_rang100X(image);
    m_pProcess->voxel_systemNoiseOffset(image, k);
  }
  images->updateSameFileManager();
  UpdateData(FALSE);
}

void CDlgVlmSrcImgPrcs::OnCenterModeChanged() {
  const int selection = m_centerList.GetCurSel();
  // GetCurSel gives -1 when nothing is selected; the previous mode then stays in force.
  if (selection < 0 || selection > 2) return;
  m_nCenterMode = selection;
  if (m_pProcess != nullptr) m_pProcess->sphereCenterMode = selection;
}

// Reads every control, not just the weight, whenever the weight text changes.
void CDlgVlmSrcImgPrcs::OnSphereWeightsChanged() {
  if (m_initialised) UpdateData(TRUE);
}
