// The "3D Segment" toolbar: its template, the per-mark grey ranges and the buttons that act on
// the whole volume of the facade's point set.
#include "anatomy/segmentation/DlgSegment3DToolbar.h"

#include "afx/MessageBox.h"
#include "afxui/DataExchange.h"
#include "afxui/Menu.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/segmentation/3DPtB.h"
#include "anatomy/segmentation/3DSurfaceMakerToolbars.h"

namespace {

using C = afxui::Control;
using D = CDlgSegmentToolbar3D;

// Shared style of the number edits in the mark groups and of the Pick Range edit, so they look and
// tab alike.
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;

// One mark group: its box, two rows of labelled edits and three buttons, top at y.
std::vector<afxui::DialogControl> markGroup(const char* title, int y, int minId, const char* minLabel, int maxId,
                                            const char* maxLabel, int rangeId, int xId, int yId, int zId, int stepId,
                                            int findId, const char* find, int dilateId, const char* dilate,
                                            int erodeId, const char* erode) {
  // The labels share IDC_STATIC because no handler addresses them, while the edits and buttons
  // take the ids passed in. Everything is placed relative to y: with y = 74 the box spans 74 to
  // 140, the grey range edits sit at 84, the point edits at 102 and the buttons at 120.
  return {
      {IDC_STATIC, C::GroupBox, title, 7, y, 231, 66},
      {IDC_STATIC, C::Text, minLabel, 13, y + 12, 36, 8},
      {minId, C::Edit, "", 50, y + 10, 30, 13, kEdit},
      {IDC_STATIC, C::Text, maxLabel, 86, y + 12, 36, 8},
      {maxId, C::Edit, "", 123, y + 10, 30, 13, kEdit},
      {IDC_STATIC, C::Text, "Range", 160, y + 12, 24, 8},
      {rangeId, C::Edit, "", 186, y + 10, 30, 13, kEdit},
      {IDC_STATIC, C::Text, "X", 13, y + 30, 8, 8},
      {xId, C::Edit, "", 22, y + 28, 30, 13, kEdit},
      {IDC_STATIC, C::Text, "Y", 58, y + 30, 8, 8},
      {yId, C::Edit, "", 67, y + 28, 30, 13, kEdit},
      {IDC_STATIC, C::Text, "Z", 103, y + 30, 8, 8},
      {zId, C::Edit, "", 112, y + 28, 30, 13, kEdit},
      {IDC_STATIC, C::Text, "Step", 150, y + 30, 18, 8},
      {stepId, C::Edit, "", 170, y + 28, 30, 13, kEdit},
      {findId, C::PushButton, find, 13, y + 46, 50, 14, WS_TABSTOP},
      {dilateId, C::PushButton, dilate, 70, y + 46, 50, 14, WS_TABSTOP},
      {erodeId, C::PushButton, erode, 127, y + 46, 50, 14, WS_TABSTOP},
  };
}

// Stacks three mark groups and the Integration box. The groups are 66 high and start 70 apart (4,
// 74, 144), which leaves a gap of 4; Integration runs from 214 to 282 in a dialog 289 high. A
// taller group needs all the later tops and cy moved as well.
afxui::DialogTemplate toolbarTemplate() {
  afxui::DialogTemplate t{
      .id = D::IDD,
      .caption = "3D Segment",
      .cx = 245,
      .cy = 289,
      .fontName = "MS Sans Serif",
      .fontSize = 8,
      .style = WS_POPUP | WS_CAPTION | WS_SYSMENU,
      .controls = {},
      .exStyle = WS_EX_TOOLWINDOW,
      .menu = D::IDR_MENU,
  };
  // Appends behind what is already there, so the groups stay in the order of the calls below.
  auto add = [&t](std::vector<afxui::DialogControl> rows) {
    t.controls.insert(t.controls.end(), rows.begin(), rows.end());
  };
  add(markGroup("Mark1 ", 4, D::IDC_MIN1, "Minimum1", D::IDC_MAX1, "Maximum1", D::IDC_RANGE1, D::IDC_X1, D::IDC_Y1,
                D::IDC_Z1, D::IDC_STEP1, D::IDC_FIND1, "Find", D::IDC_DILATE1, "Dilate ", D::IDC_ERODE1, "Erode"));
  add(markGroup("Mark2", 74, D::IDC_MIN2, "Minimum2", D::IDC_MAX2, "Maximum2", D::IDC_RANGE2, D::IDC_X2, D::IDC_Y2,
                D::IDC_Z2, D::IDC_STEP2, D::IDC_FIND2, "Find", D::IDC_DILATE2, "Dilate ", D::IDC_ERODE2, "Erode "));
  add(markGroup("Mark3", 144, D::IDC_MIN3, "Minimum3", D::IDC_MAX3, "Maximum3", D::IDC_RANGE3, D::IDC_X3, D::IDC_Y3,
                D::IDC_Z3, D::IDC_STEP3, D::IDC_FIND3, "Find", D::IDC_DILATE3, "Dilate", D::IDC_ERODE3, "Erode "));
  add({
      {IDC_STATIC, C::GroupBox, "Integration", 7, 214, 231, 68},
      {D::IDC_MARK, C::DropDown, "", 13, 228, 60, 60, WS_VSCROLL | WS_TABSTOP},
      {D::IDC_PICK_RANGE, C::CheckBox, "Pick Range", 86, 228, 52, 12, WS_TABSTOP},
      {D::IDC_PICK_RANGE_VALUE, C::Edit, "", 142, 227, 36, 13, kEdit},
      {D::IDC_RESET, C::PushButton, "Reset", 13, 258, 50, 14, WS_TABSTOP},
      {D::IDC_UNDO, C::PushButton, "Undo", 70, 258, 50, 14, WS_TABSTOP},
      {D::IDC_UPDATE, C::PushButton, "Update", 127, 258, 50, 14, WS_TABSTOP},
  });
  return t;
}

// Built during static initialisation, so that the template is registered under IDD before a dialog
// object asks for it by that id.
const afxui::DialogTemplateRegistration registerToolbar(toolbarTemplate());

const afxui::MenuTemplateRegistration registerToolbarMenu({
    .id = D::IDR_MENU,
    .items = {{0, "&File", {{D::ID_FILE_EXIT, "Exit", {}}}}},
});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgSegmentToolbar3D, CDialog)

BEGIN_MESSAGE_MAP(CDlgSegmentToolbar3D, CDialog)
  ON_BN_CLICKED(CDlgSegmentToolbar3D::IDC_RESET, &CDlgSegmentToolbar3D::OnReset)
  ON_BN_CLICKED(CDlgSegmentToolbar3D::IDC_UNDO, &CDlgSegmentToolbar3D::OnUndo)
  ON_BN_CLICKED(CDlgSegmentToolbar3D::IDC_UPDATE, &CDlgSegmentToolbar3D::OnUpdate)
  ON_BN_CLICKED(CDlgSegmentToolbar3D::IDC_PICK_RANGE, &CDlgSegmentToolbar3D::OnPickRange)
  ON_CBN_SELCHANGE(CDlgSegmentToolbar3D::IDC_MARK, &CDlgSegmentToolbar3D::OnSelchangeMark)
  ON_COMMAND(CDlgSegmentToolbar3D::ID_FILE_EXIT, &CDlgSegmentToolbar3D::OnExit)
  // The nine mark buttons lie in 2591 .. 2639 (with Undo among them, taken above).
  ON_CONTROL_RANGE(BN_CLICKED, CDlgSegmentToolbar3D::IDC_DILATE2, CDlgSegmentToolbar3D::IDC_FIND3,
                   &CDlgSegmentToolbar3D::OnMarkButton)
END_MESSAGE_MAP()

void CDlgSegmentToolbar3D::DoDataExchange(CDataExchange* pDX) {
  // The one list serves both directions: UpdateData(TRUE) copies edits into members and
  // UpdateData(FALSE) copies members into edits. A new edit needs its line here, or its member and
  // its control drift apart.
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_MARK, m_comboMark);
  DDX_Control(pDX, IDC_PICK_RANGE_VALUE, m_editPickRange);
  DDX_Text(pDX, IDC_MIN1, m_min1);
  DDX_Text(pDX, IDC_MAX1, m_max1);
  DDX_Text(pDX, IDC_RANGE1, m_range1);
  DDX_Text(pDX, IDC_X1, m_x1);
  DDX_Text(pDX, IDC_Y1, m_y1);
  DDX_Text(pDX, IDC_Z1, m_z1);
  DDX_Text(pDX, IDC_STEP1, m_step1);
  DDX_Text(pDX, IDC_MIN2, m_min2);
  DDX_Text(pDX, IDC_MAX2, m_max2);
  DDX_Text(pDX, IDC_RANGE2, m_range2);
  DDX_Text(pDX, IDC_X2, m_x2);
  DDX_Text(pDX, IDC_Y2, m_y2);
  DDX_Text(pDX, IDC_Z2, m_z2);
  DDX_Text(pDX, IDC_STEP2, m_step2);
  DDX_Text(pDX, IDC_MIN3, m_min3);
  DDX_Text(pDX, IDC_MAX3, m_max3);
  DDX_Text(pDX, IDC_RANGE3, m_range3);
  DDX_Text(pDX, IDC_X3, m_x3);
  DDX_Text(pDX, IDC_Y3, m_y3);
  DDX_Text(pDX, IDC_Z3, m_z3);
  DDX_Text(pDX, IDC_STEP3, m_step3);
  DDX_Check(pDX, IDC_PICK_RANGE, m_bPickRange);
  DDX_Text(pDX, IDC_PICK_RANGE_VALUE, m_pickRange);
}

// The base call comes first because its data exchange attaches m_comboMark and m_editPickRange to
// their controls; before that they have no window to fill or enable. The strings must stay in this
// order, since OnSelchangeMark turns index 0, 1, 2 into 0x1000, 0x2000, 0x3000. m_mark is set to
// match the selected first row.
BOOL CDlgSegmentToolbar3D::OnInitDialog() {
  CDialog::OnInitDialog();
  m_comboMark.AddString("Mark1");
  m_comboMark.AddString("Mark2");
  m_comboMark.AddString("Mark3");
  m_comboMark.SetCurSel(0);
  m_mark = 0x1000;
  m_editPickRange.EnableWindow(m_bPickRange != 0);
  showValues();
  return TRUE;
}

// Asks the facade anew on each call rather than relying on the stored pointer, because the facade
// may hold another point set by now. Handlers call this before volume(), which reads m_pPtSet and
// would otherwise answer for the previous set.
C3DPtBqv* CDlgSegmentToolbar3D::pointSet() {
  m_pPtSet = m_pFacade != nullptr ? m_pFacade->get3DPtBqv() : nullptr;
  return m_pPtSet;
}

CAnaDataqv* CDlgSegmentToolbar3D::volume() const { return m_pPtSet != nullptr ? m_pPtSet->m_pAnaData : nullptr; }

// False before the window exists or when the exchange fails. The callers here go on regardless and
// work with the values the members then hold, such as the default pick range of 10.
bool CDlgSegmentToolbar3D::takeValues() { return GetSafeHwnd() != nullptr && UpdateData(TRUE) != FALSE; }

void CDlgSegmentToolbar3D::showValues() {
  if (GetSafeHwnd() != nullptr) UpdateData(FALSE);
}

// Without a volume there is nothing to copy and the answer is true, so a caller that needs a
// volume has to test for it separately, as pick3DPtConnect does.
bool CDlgSegmentToolbar3D::keepUndo() {
  CAnaDataqv* v = volume();
  return v == nullptr || v->_11keepUdAnaData() != 0;
}

void CDlgSegmentToolbar3D::redrawAll() {
  if (CAnaDataqv* v = volume()) v->invalidateAllDataViewer(false);
}

// Overwrites the six minimum and maximum members through the pointers, then showValues writes all
// exchanged members back to their edits. That is why pick3DPtConnect and OnMarkButton read the
// edits before they end here: typed steps and points would otherwise be replaced by older member
// values.
int CDlgSegmentToolbar3D::refreshMarkColorRanges() {
  if (m_pFacade == nullptr) return 0;
  if (pointSet() == nullptr) return 0;
  m_pPtSet->getMkMkColorRange(&m_min1, &m_max1, 0x1000);
  m_pPtSet->getMkMkColorRange(&m_min2, &m_max2, 0x2000);
  m_pPtSet->getMkMkColorRange(&m_min3, &m_max3, 0x3000);
  showValues();
  return 1;
}

int CDlgSegmentToolbar3D::pick3DPtConnect(int x, int y, int z) {
  takeValues();
  pointSet();
  if (m_pPtSet == nullptr || volume() == nullptr) return 0;
  // The undo copy has to be taken before the marking below, or Undo would bring back a volume that
  // already holds the new marks.
  if (!keepUndo()) return 0;
  m_pPtSet->markMk3DPickPtConnect(x, y, z, m_mark, m_bPickRange != 0, static_cast<int>(m_pickRange));
  // The picked voxel becomes the point shown for the current mark. It reaches the edits through
  // the refreshMarkColorRanges call at the end. A mark other than 0x2000 and 0x3000 counts as
  // Mark1.
  if (m_mark == 0x2000) {
    m_x2 = x, m_y2 = y, m_z2 = z;
  } else if (m_mark == 0x3000) {
    m_x3 = x, m_y3 = y, m_z3 = z;
  } else {
    m_x1 = x, m_y1 = y, m_z1 = z;
  }
  volume()->viewer3DInvalidate(0, nullptr, true);
  refreshMarkColorRanges();
  return 1;
}

// One handler for nine buttons: the table turns the control id into an operation and a mark, and
// the mark selects the range and step. Dilate of Mark2, for example, gives kDilate with 0x2000 and
// uses m_min2, m_max2 and m_step2. A new mark button needs a table row and an id inside the range
// in the message map.
void CDlgSegmentToolbar3D::OnMarkButton(UINT id) {
  enum Op { kFind, kDilate, kErode };
  struct Button {
    UINT id;
    Op op;
    unsigned short mark;
  };
  static constexpr Button kButtons[] = {
      {IDC_FIND1, kFind, 0x1000}, {IDC_DILATE1, kDilate, 0x1000}, {IDC_ERODE1, kErode, 0x1000},
      {IDC_FIND2, kFind, 0x2000}, {IDC_DILATE2, kDilate, 0x2000}, {IDC_ERODE2, kErode, 0x2000},
      {IDC_FIND3, kFind, 0x3000}, {IDC_DILATE3, kDilate, 0x3000}, {IDC_ERODE3, kErode, 0x3000},
  };
  const Button* button = nullptr;
  for (const Button& b : kButtons)
    if (b.id == id) button = &b;
  // The message map passes on a whole span of ids, and ids in it that belong to no mark button
  // stop here before anything is read or copied.
  if (button == nullptr) return;
  takeValues();
  if (m_pFacade == nullptr) return;
  pointSet();
  if (m_pPtSet == nullptr || !keepUndo()) return;
  const int low = button->mark == 0x1000 ? m_min1 : button->mark == 0x2000 ? m_min2 : m_min3;
  const int high = button->mark == 0x1000 ? m_max1 : button->mark == 0x2000 ? m_max2 : m_max3;
  const int step = button->mark == 0x1000 ? m_step1 : button->mark == 0x2000 ? m_step2 : m_step3;
  // Find works from the grey range alone; dilate and erode also take the step typed for that mark.
  switch (button->op) {
    case kFind: m_pPtSet->markMarkedQaulifyNeighbor3D(button->mark, low, high); break;
    case kDilate: m_pPtSet->dilateMkMk3D_tmpMk4(button->mark, low, high, step, false); break;
    case kErode: m_pPtSet->erode3DMkMk_tmpMk4(button->mark, low, high, step); break;
  }
  redrawAll();
  // The operation has changed which voxels carry the marks, so the ranges are measured again and
  // replace the ones typed for it.
  refreshMarkColorRanges();
}

void CDlgSegmentToolbar3D::OnReset() {
  pointSet();
  if (m_pPtSet == nullptr) return;
  if (!keepUndo()) return;
  m_pPtSet->cleanAllMks_3D();
  if (CAnaDataqv* v = volume()) {
    // Mark1's point goes to the centre voxel by integer division: a volume of 256 x 256 x 181
    // gives 128, 128, 90. The fields of Mark2 and Mark3 are left as they were.
    INT64 nx = 0, ny = 0, nz = 0;
    v->getDimensionXYZ(&nx, &ny, &nz);
    m_x1 = static_cast<int>(nx / 2);
    m_y1 = static_cast<int>(ny / 2);
    m_z1 = static_cast<int>(nz / 2);
    int low = 0, high = 0;
    v->getVisibleRange(&low, &high);
    m_min1 = low * 2;
    m_max1 = high / 2;
  }
  redrawAll();
  showValues();
}

void CDlgSegmentToolbar3D::OnUndo() {
  takeValues();
  pointSet();
  CAnaDataqv* v = volume();
  if (v == nullptr) return;
  // Redraws only when the call reports that a copy was restored.
  if (v->_11getUdAnaDataLast()) redrawAll();
}

void CDlgSegmentToolbar3D::OnUpdate() { refreshMarkColorRanges(); }

void CDlgSegmentToolbar3D::OnSelchangeMark() {
  pointSet();
  if (CAnaDataqv* v = volume()) v->cbfRefresh3DSgmntView(0);
  const int index = m_comboMark.GetCurSel();
  // An index other than 1 or 2, including -1 for no selection, falls back to Mark1, so m_mark is
  // left with one of the three mark values.
  m_mark = index == 1 ? 0x2000 : index == 2 ? 0x3000 : 0x1000;
}

void CDlgSegmentToolbar3D::OnPickRange() {
  takeValues();
  // The box has to be read first, because m_bPickRange still holds the state from before the
  // click.
  m_editPickRange.EnableWindow(m_bPickRange != 0);
}

void CDlgSegmentToolbar3D::OnExit() { EndDialog(IDOK); }
