// The full-screen layout chooser of the slice renderer.
#include "display/slice_renderer/DlgFullScreenSettings.h"

#include "display/slice_renderer/AtmDta2DRnd3FullScrn.h"

#include "afxui/CommonDialogs.h"
#include "anatomy/analysis_data/AnaData9File.h"

namespace {

using afxui::Control;
using namespace fsset;

// Registers the template of a modal dialog that changes a renderer's full-screen grid, then
// handles its buttons and two edits. The grid buttons go through chooseGrid and the typed numbers
// through OnOK; both drop the renderer's built images with cleanImages before they hand two
// numbers to setFSColumnRow. Choices are written straight into the renderer, so a caller finds the
// outcome there. At opening, sliceCount decides which grid buttons are enabled and whether the
// edits start from the present layout.
const afxui::DialogTemplateRegistration registerFullScreen({
    .id = CDlgFullScreenSettings::IDD,
    .caption = "Full Screen Settings",
    .cx = 186,
    .cy = 76,
    .controls =
        {
            {IDC_ONE, Control::PushButton, "OneTCTR", 7, 7, 24, 22, BS_ICON},
            {IDC_C2R1, Control::PushButton, "C2R1", 36, 7, 24, 22, BS_ICON},
            {IDC_FOUR, Control::PushButton, "FourTCTR", 65, 7, 24, 22, BS_ICON},
            {IDC_C3R3, Control::PushButton, "C3R3", 94, 7, 24, 22, BS_ICON},
            {IDC_C4R4, Control::PushButton, "C4R4", 123, 7, 24, 22, BS_ICON},
            {IDC_ALL, Control::PushButton, "All", 152, 7, 24, 22, BS_ICON},
            {IDC_STATIC, Control::Text, "Column", 7, 38, 28, 8},
            {IDC_COLUMN, Control::Edit, "", 36, 36, 30, 12, ES_AUTOHSCROLL},
            {IDC_STATIC, Control::Text, "Raw", 76, 38, 20, 8},
            {IDC_ROW, Control::Edit, "", 98, 36, 30, 12, ES_AUTOHSCROLL},
            {IDOK, Control::DefPushButton, "OK", 72, 55, 50, 14},
            {IDCANCEL, Control::PushButton, "Cancel", 129, 55, 50, 14},
        },
});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgFullScreenSettings, CDialog)

BEGIN_MESSAGE_MAP(CDlgFullScreenSettings, CDialog)
  ON_BN_CLICKED(IDC_ONE, &CDlgFullScreenSettings::onOne)
  ON_BN_CLICKED(IDC_C2R1, &CDlgFullScreenSettings::onC2R1)
  ON_BN_CLICKED(IDC_FOUR, &CDlgFullScreenSettings::onFour)
  ON_BN_CLICKED(IDC_C3R3, &CDlgFullScreenSettings::onC3R3)
  ON_BN_CLICKED(IDC_C4R4, &CDlgFullScreenSettings::onC4R4)
  ON_BN_CLICKED(IDC_ALL, &CDlgFullScreenSettings::onAll)
END_MESSAGE_MAP()

CDlgFullScreenSettings::CDlgFullScreenSettings(CAtmDta2DRnd3FullScrn* r, CDialog* parent, CButton* a, int p)
    : CDialog(IDD, parent), renderer(r), parentDialog(parent), anchor(a), plane(p) {}

int CDlgFullScreenSettings::showFor(CAtmDta2DRnd3FullScrn* renderer, CDialog* parent, CButton* anchor, int plane) {
  CDlgFullScreenSettings dialog(renderer, parent, anchor, plane);
  dialog.DoModal();
  return 1;
}

int CDlgFullScreenSettings::sliceCount() const {
  if (!renderer || !renderer->anaData) return 0;
  const CAnaDataqv& v = *renderer->anaData;
  // Minus one is resolved at each call, so the count then follows the renderer's current plane.
  const int p = plane == -1 ? renderer->getCurrentViewPlane() : plane;
  // The count is the dimension that runs across the plane: a volume of 256 x 200 x 180 (X, Y, Z)
  // has 180 coronal, 256 sagittal and 200 axial slices.
  const INT64 n = p == kPlaneCoronal ? v.dimZ : p == kPlaneSagittal ? v.dimX : p == kPlaneAxial ? v.dimY : 0;
  return static_cast<int>(std::max<INT64>(n, 0));
}

void CDlgFullScreenSettings::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_ONE, oneButton);
  DDX_Control(pDX, IDC_C2R1, c2r1Button);
  DDX_Control(pDX, IDC_FOUR, fourButton);
  DDX_Control(pDX, IDC_C3R3, c3r3Button);
  DDX_Control(pDX, IDC_C4R4, c4r4Button);
  DDX_Control(pDX, IDC_ALL, allButton);
  DDX_Text(pDX, IDC_COLUMN, columnValue);
  DDX_Text(pDX, IDC_ROW, rowValue);
}

BOOL CDlgFullScreenSettings::OnInitDialog() {
  // The base call attaches the button members through DoDataExchange; SetIcon and EnableWindow
  // below need them attached.
  CDialog::OnInitDialog();
  CButton* const buttons[6] = {&oneButton, &c2r1Button, &fourButton, &c3r3Button, &c4r4Button, &allButton};
  // The icon ids are consecutive from IDI_FS_ONE, so the order of the array has to match that
  // enum.
  for (int i = 0; i < 6; ++i) buttons[i]->SetIcon(afxui::loadIcon(IDI_FS_ONE + static_cast<UINT>(i)));
  const int n = sliceCount();
  // A positive count also proves that renderer and volume exist and that the plane is one of the
  // three, which this block relies on.
  if (n > 0) {
    const int p = plane == -1 ? renderer->getCurrentViewPlane() : plane;
    const CAtmDta2DRnd3FullScrn::GridLayout& layout = renderer->gridLayout[planeSlot(p)];
    // The edits keep the pairing of setFSColumnRow: the row edit holds its first number.
    rowValue = layout.columns;
    columnValue = layout.rows;
  }
  // A grid is offered when the slices can fill it: 10 slices enable 3 x 3 (9) but not 4 x 4 (16).
  c4r4Button.EnableWindow(n >= 16);
  c3r3Button.EnableWindow(n >= 9);
  fourButton.EnableWindow(n >= 4);
  c2r1Button.EnableWindow(n >= 2);
  oneButton.EnableWindow(n > 0);
  if (anchor && anchor->GetSafeHwnd()) {
    CRect at;
    anchor->GetWindowRect(&at);
    SetWindowPos(nullptr, at.right, at.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  }
  // The base call filled the edits before rowValue and columnValue were set, so the values are
  // sent again.
  UpdateData(FALSE);
  return TRUE;
}

// Dereferences renderer without a test, so callers check it for null first.
void CDlgFullScreenSettings::cleanImages() {
  renderer->_clean3BMhdr();
  renderer->_clean3PlaneColor();
  renderer->_cleanFullScreenColor();
}

void CDlgFullScreenSettings::onOne() {
  if (!renderer) return;
  cleanImages();
  renderer->fullScreenOn = 0;
  EndDialog(IDOK);
}

void CDlgFullScreenSettings::chooseGrid(int first, int second) {
  if (!renderer) return;
  cleanImages();
  if (!renderer->anaData) return;
  if (renderer->anaData->dimZ > 1) {
    renderer->fullScreenOn = 1;
    renderer->setFSColumnRow(first, second, plane, -1);
  } else {
    renderer->fullScreenOn = 0;
  }
  EndDialog(IDOK);
}

void CDlgFullScreenSettings::onC2R1() { chooseGrid(2, 1); }
void CDlgFullScreenSettings::onFour() { chooseGrid(2, 2); }
void CDlgFullScreenSettings::onC3R3() { chooseGrid(3, 3); }
void CDlgFullScreenSettings::onC4R4() { chooseGrid(4, 4); }

void CDlgFullScreenSettings::onAll() {
  CWaitCursor wait;
  chooseGrid(-1, -1);
}

void CDlgFullScreenSettings::OnOK() {
  // Text that does not parse as a number makes UpdateData fail after its own message; the dialog
  // then stays open for a correction.
  if (!UpdateData(TRUE)) return;
  if (!renderer || !renderer->anaData) return;
  if (renderer->anaData->dimZ > 1) {
    cleanImages();
    // The row edit goes first, the same pairing OnInitDialog used, so untouched edits hand over
    // the columns and rows they were loaded with.
    renderer->setFSColumnRow(rowValue, columnValue, plane, -1);
    EndDialog(IDOK);
  } else {
    renderer->fullScreenOn = 0;
  }
}
