// The transform dialog and the 3D selector dialog of the image facade.
#include "source/volume_source_image/DlgSrcImg6DSelect.h"

#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/SrcImagDlgCommon.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "ui/3DSelect.h"

#include <algorithm>
#include <vector>

namespace {

using afxui::Control;

// Runs two small modeless dialogs on a facade's current image: one swaps or mirrors its axes by
// button, the other sizes and places a selection box with sliders and has the facade cut by it.
// The selector counts in voxels of the current image. refresh() converts the box to that grid and
// fills the controls, scrolling writes the slider positions back into the box, and the cut buttons
// hand the box to the facade. refresh() has to run before scrolling, and again when another image
// becomes current, because the slider ranges and the box values depend on the image's grid.
enum : int {
  IDC_REVERSE_X = 18022,
  IDC_REVERSE_Y = 18023,
  IDC_REVERSE_Z = 18024,
  IDC_X_TO_Y = 18025,
  IDC_X_TO_Z = 18026,
  IDC_Y_TO_Z = 18027,
  IDC_APPLY = 18007,
  IDC_CROP = 18008,
  IDC_CUT = 18009,
  IDC_EXIT = 18010,
  IDC_SHOW_SELECTOR = 18011,
  IDC_ALL = 18029,
};

// Width, height, depth, then x, y, z.
constexpr int kSlider[6] = {18080, 18078, 18076, 18085, 18088, 18093};
// Same order as kSlider, so one index reaches a slider, its edit field and its entry in values.
// The captions in selectorControls() and the box fields follow this order too.
constexpr int kEdit[6] = {18003, 18002, 18001, 18004, 18005, 18006};

const afxui::DialogTemplateRegistration registerTransform({
    .id = CDlgSrcImagTransform::IDD,
    .caption = "Transform",
    .cx = 150,
    .cy = 48,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {IDC_X_TO_Y, Control::PushButton, "X to Y", 7, 7, 42, 14},
        {IDC_X_TO_Z, Control::PushButton, "X to Z", 53, 7, 42, 14},
        {IDC_Y_TO_Z, Control::PushButton, "Yto Z", 99, 7, 42, 14},
        {IDC_REVERSE_X, Control::PushButton, "Reverse X", 7, 27, 42, 14},
        {IDC_REVERSE_Y, Control::PushButton, "Reverse Y", 53, 27, 42, 14},
        {IDC_REVERSE_Z, Control::PushButton, "Reverse Z", 99, 27, 42, 14},
    }});

std::vector<afxui::DialogControl> selectorControls() {
  std::vector<afxui::DialogControl> c = {
      {IDC_STATIC, Control::GroupBox, "Selected Dimension (voxel)", 7, 7, 200, 62},
      {IDC_STATIC, Control::GroupBox, "Selected Location (voxel)", 7, 73, 200, 62},
  };
  const char* const captions[6] = {"Width", "Height", "Depth", "X", "Y", "Z"};
  for (int i = 0; i < 6; ++i) {
    // Rows are 16 units apart, and the last three drop by 66, the distance between the tops of the
    // two group boxes (7 and 73). For i = 4 this gives 18 + 16 + 66 = 100.
    const int y = 18 + 16 * (i % 3) + (i >= 3 ? 66 : 0);
    c.push_back({IDC_STATIC, Control::Text, captions[i], 12, y + 2, 28, 8});
    c.push_back({kSlider[i], Control::Slider, "", 42, y, 120, 14, TBS_HORZ});
    c.push_back({kEdit[i], Control::Edit, "", 166, y, 36, 14, ES_AUTOHSCROLL});
  }
  const std::vector<afxui::DialogControl> buttons = {
      {IDC_ALL, Control::CheckBox, "All", 7, 141, 30, 10},
      {IDC_SHOW_SELECTOR, Control::PushButton, "Show Selector", 40, 139, 50, 14},
      {IDC_CUT, Control::PushButton, "Cut", 93, 139, 28, 14},
      {IDC_CROP, Control::PushButton, "Crop", 124, 139, 28, 14},
      {IDC_APPLY, Control::PushButton, "Apply", 155, 139, 28, 14},
      {IDC_EXIT, Control::PushButton, "Exit", 186, 139, 28, 14},
  };
  c.insert(c.end(), buttons.begin(), buttons.end());
  return c;
}

const afxui::DialogTemplateRegistration registerSelector({
    .id = CDlgSrcImg6DSelect::IDD,
    .caption = "Source Imaging Selector",
    .cx = 220,
    .cy = 160,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = selectorControls(),
});

}  // namespace

// ---- Transform ----

IMPLEMENT_DYNAMIC(CDlgSrcImagTransform, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgSrcImagTransform, CDialogEx)
  ON_COMMAND_RANGE(IDC_REVERSE_X, IDC_Y_TO_Z, &CDlgSrcImagTransform::onAxis)
END_MESSAGE_MAP()

CDlgSrcImagTransform::CDlgSrcImagTransform() : CDialogEx(IDD, nullptr) {}

CDlgSrcImagTransform::~CDlgSrcImagTransform() { DestroyWindow(); }

BOOL CDlgSrcImagTransform::OnInitDialog() {
  CDialogEx::OnInitDialog();
  SetIcon(afxui::loadIcon(srcimgdlg::IDI_SRCIMG), TRUE);
  return TRUE;
}

// Six buttons arrive through one command range, so their ids must stay consecutive from
// IDC_REVERSE_X to IDC_Y_TO_Z (18022 to 18027).
void CDlgSrcImagTransform::onAxis(UINT id) {
  image = facade && facade->totalSamFiles > 0 ? facade->currentImage() : nullptr;
  if (!image) return;
  switch (id) {
    case IDC_X_TO_Y: image->flipX2Y(); break;
    case IDC_X_TO_Z: image->flipX2Z(); break;
    case IDC_Y_TO_Z: image->flipY2Z(); break;
    case IDC_REVERSE_X: image->reverseX(); break;
    case IDC_REVERSE_Y: image->reverseY(); break;
    case IDC_REVERSE_Z: image->reverseZ(); break;
    // Leaves before the repaint, since the image was not touched.
    default: return;
  }
  // The viewer is optional: with none, or one whose window is gone, the image is still changed but
  // nothing is repainted here.
  if (viewer && viewer->GetSafeHwnd()) viewer->Invalidate(TRUE);
}

// ---- Selector ----

IMPLEMENT_DYNAMIC(CDlgSrcImg6DSelect, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgSrcImg6DSelect, CDialogEx)
  ON_WM_HSCROLL()
  ON_BN_CLICKED(IDC_SHOW_SELECTOR, &CDlgSrcImg6DSelect::onShowSelector)
  ON_BN_CLICKED(IDC_CUT, &CDlgSrcImg6DSelect::onCut)
  ON_BN_CLICKED(IDC_CROP, &CDlgSrcImg6DSelect::onCrop)
  ON_BN_CLICKED(IDC_APPLY, &CDlgSrcImg6DSelect::onApply)
  ON_BN_CLICKED(IDC_ALL, &CDlgSrcImg6DSelect::onApply)
  ON_BN_CLICKED(IDC_EXIT, &CDlgSrcImg6DSelect::onExit)
END_MESSAGE_MAP()

CDlgSrcImg6DSelect::CDlgSrcImg6DSelect() : CDialogEx(IDD, nullptr) {}

// The window goes first, while the slider members attached to its controls still exist.
CDlgSrcImg6DSelect::~CDlgSrcImg6DSelect() { DestroyWindow(); }

// Slider positions are not exchanged here, only the numbers and the check box. refresh() and
// OnHScroll() have to move positions to and from values themselves.
void CDlgSrcImg6DSelect::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  for (int i = 0; i < 6; ++i) {
    DDX_Control(pDX, kSlider[i], sliders[i]);
    DDX_Text(pDX, kEdit[i], values[i]);
  }
  DDX_Check(pDX, IDC_ALL, all);
}

BOOL CDlgSrcImg6DSelect::OnInitDialog() {
  CDialogEx::OnInitDialog();
  SetIcon(afxui::loadIcon(srcimgdlg::IDI_SRCIMG), TRUE);
  return TRUE;
}

void CDlgSrcImg6DSelect::OnOK() { onExit(); }

// The facade's currentImage() also writes its index back into range, so this lookup can change
// which slot is current.
CVolumSourcImagqv* CDlgSrcImg6DSelect::currentImage() {
  return facade && facade->totalSamFiles > 0 ? facade->currentImage() : nullptr;
}

void CDlgSrcImg6DSelect::refresh() {
  if (CVolumSourcImagqv* image = currentImage()) {
    const long long dims[3] = {image->dimX, image->dimY, image->dimZ};
    for (int a = 0; a < 3; ++a) {
      // The cap of 1048576 voxels keeps 2 * n + 5 within an int. For 100 voxels the sizes run from
      // -1 to 205 and the locations from -103 to 103.
      const int n = static_cast<int>(std::min<long long>(dims[a], 1 << 20));
      sliders[a].SetRange(-1, 2 * n + 5, FALSE);
      sliders[a + 3].SetRange(-(n + 3), n + 3, FALSE);
    }
    image->select3D = box;  // the current image takes the facade's own box the dialog edits
    if (box) {
      const double steps[3] = {image->stepX, image->stepY, image->stepZ};
      const double resolution[3] = {box->m_dResX, box->m_dResY, box->m_dResZ};
      const INT64 sizes[3] = {box->m_nSizeX, box->m_nSizeY, box->m_nSizeZ};
      const INT64 locations[3] = {box->m_nLocX, box->m_nLocY, box->m_nLocZ};
      for (int a = 0; a < 3; ++a) {
        // Box counts are in units of the box's own resolution, so the same length in image voxels
        // is count * resolution / step. A size of 5 at resolution 3 and step 2 gives 7.5, cut to
        // 7. A step of zero or less gives 0 instead of a division by zero.
        const double toVoxels = steps[a] > 0 ? resolution[a] / steps[a] : 0.0;
        values[a] = static_cast<int>(static_cast<double>(sizes[a]) * toVoxels);
        values[a + 3] = static_cast<int>(static_cast<double>(locations[a]) * toVoxels);
      }
      for (int i = 0; i < 6; ++i) sliders[i].SetPos(values[i]);
      // The steps and the converted counts must enter the box together, or the next refresh would
      // scale the counts again. With resolution equal to step the factor is 1, and repeated
      // refreshes leave the numbers alone.
      box->m_dResX = image->stepX;
      box->m_dResY = image->stepY;
      box->m_dResZ = image->stepZ;
      box->m_nSizeX = values[0];
      box->m_nSizeY = values[1];
      box->m_nSizeZ = values[2];
      box->m_nLocX = values[3];
      box->m_nLocY = values[4];
      box->m_nLocZ = values[5];
    }
  }
  UpdateData(FALSE);
}

// Whichever slider moved, all six are read again, so the arguments are not needed. The box takes
// the image's steps along with the positions because the sliders count that image's voxels.
void CDlgSrcImg6DSelect::OnHScroll(UINT, UINT, CScrollBar*) {
  CVolumSourcImagqv* image = currentImage();
  if (!image || !box) return;
  box->m_dResX = image->stepX;
  box->m_dResY = image->stepY;
  box->m_dResZ = image->stepZ;
  for (int i = 0; i < 6; ++i) values[i] = sliders[i].GetPos();
  box->m_nSizeX = values[0];
  box->m_nSizeY = values[1];
  box->m_nSizeZ = values[2];
  box->m_nLocX = values[3];
  box->m_nLocY = values[4];
  box->m_nLocZ = values[5];
  facade->viewer3DInvalidate(1, nullptr, true);
  UpdateData(FALSE);
}

void CDlgSrcImg6DSelect::onShowSelector() {
  if (!box) return;
  // The caption names what the next click will do, so it is chosen from the state before the
  // toggle: a shown box is about to be hidden and gets "Show...".
  SetDlgItemText(IDC_SHOW_SELECTOR, box->m_bShown ? CString("Show...") : CString("Hide..."));
  box->m_bShown = box->m_bShown ? 0 : 1;
  if (facade) facade->viewer3DInvalidate(1, nullptr, true);
}

// The controls are read first so that all holds the check box's state when it selects between
// every image and the current one. Mode 1 zeroes the samples inside the box, mode 0 in onCrop()
// those outside.
void CDlgSrcImg6DSelect::onCut() {
  UpdateData(TRUE);
  if (!facade) return;
  facade->cut3DSelect(box, 1, all);
  facade->viewer3DInvalidate(1, nullptr, true);
}

void CDlgSrcImg6DSelect::onCrop() {
  UpdateData(TRUE);
  if (!facade) return;
  facade->cut3DSelect(box, 0, all);
  facade->viewer3DInvalidate(1, nullptr, true);
}

// Also bound to the All check box, so all follows each click on it.
void CDlgSrcImg6DSelect::onApply() { UpdateData(TRUE); }

void CDlgSrcImg6DSelect::onExit() {
  UpdateData(TRUE);
  EndDialog(IDOK);
}
