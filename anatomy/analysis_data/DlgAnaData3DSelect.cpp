// The "3D Selector" dialog: its template, the box shown in sliders and numbers, and the
// buttons that act with it on the current item of the volume list.
#include "anatomy/analysis_data/DlgAnaData3DSelect.h"

#include "afxui/BitmapResource.h"
#include "afxui/DC.h"
#include "afxui/DataExchange.h"
#include "afxui/Menu.h"
#include "afxui/MouseInput.h"
#include "afxui/ScrollBar.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "ui/3DSelect.h"

#include <algorithm>
#include <cstdint>

namespace {

using C = afxui::Control;
using D = CDlgAnaData3DSelectqv;

// ES_NUMBER limits what can be typed to digits. It does not limit text the program sets, so a
// negative centre offset taken from a slider can still be shown in the Xo, Yo and Zo edits.
constexpr DWORD kCentredNumber = ES_CENTER | ES_NUMBER | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
// Used for the six range edits, which show a result: updateRange computes them again from the box,
// so a number typed there is overwritten at the next refresh.
constexpr DWORD kCentredEdit = ES_CENTER | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
constexpr DWORD kBitmapButton = 0x0080;  // BS_BITMAP: the picture in place of the text

// A namespace-scope constant, so the template is registered during static initialisation, under
// the IDD that the constructor passes to CDialog. The sliders get no range here; resetControls
// sets it from the current item's dimensions.
const afxui::DialogTemplateRegistration registerSelector({
    .id = D::IDD,
    .caption = "3D Selector",
    .cx = 180,
    .cy = 321,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls =
        {
            {IDC_STATIC, C::GroupBox, "Selected Dimension (voxel)", 7, 7, 165, 65},
            {D::IDC_WIDTH, C::Edit, "", 7, 17, 40, 14, kCentredNumber},
            {D::IDC_HEIGHT, C::Edit, "", 7, 36, 40, 14, kCentredNumber},
            {D::IDC_DEPTH, C::Edit, "", 7, 55, 40, 14, kCentredNumber},
            {D::IDC_SLIDER_WIDTH, C::Slider, "", 53, 17, 76, 15, TBS_HORZ | TBS_AUTOTICKS | WS_TABSTOP},
            {D::IDC_SLIDER_HEIGHT, C::Slider, "", 53, 35, 76, 15, TBS_HORZ | TBS_AUTOTICKS | WS_TABSTOP},
            {D::IDC_SLIDER_DEPTH, C::Slider, "", 53, 52, 76, 15, TBS_HORZ | TBS_AUTOTICKS | WS_TABSTOP},
            {IDC_STATIC, C::Text, "Width", 139, 19, 30, 8},
            {IDC_STATIC, C::Text, "Height", 139, 38, 30, 8},
            {IDC_STATIC, C::Text, "Depth", 139, 55, 30, 8},
            {IDC_STATIC, C::GroupBox, "Selected Central  Location (voxel)", 7, 74, 165, 71},
            {D::IDC_X, C::Edit, "", 7, 87, 40, 14, kCentredNumber},
            {D::IDC_Y, C::Edit, "", 7, 107, 40, 14, kCentredNumber},
            {D::IDC_Z, C::Edit, "", 7, 127, 40, 14, kCentredNumber},
            {D::IDC_SLIDER_X, C::Slider, "", 53, 86, 76, 15, TBS_HORZ | WS_TABSTOP},
            {D::IDC_SLIDER_Y, C::Slider, "", 53, 107, 76, 15, TBS_HORZ | WS_TABSTOP},
            {D::IDC_SLIDER_Z, C::Slider, "", 53, 126, 76, 15, TBS_HORZ | WS_TABSTOP},
            {IDC_STATIC, C::Text, "Xo", 139, 89, 20, 8},
            {IDC_STATIC, C::Text, "Yo", 139, 110, 20, 8},
            {IDC_STATIC, C::Text, "Zo", 139, 129, 20, 8},
            {IDC_STATIC, C::GroupBox, "Selected Range in 3D Images (voxel)", 7, 146, 165, 71},
            {IDC_STATIC, C::Text, "X 1", 14, 162, 20, 8},
            {D::IDC_RANGE_X1, C::Edit, "", 39, 159, 36, 14, kCentredEdit},
            {IDC_STATIC, C::Text, "X 2", 82, 162, 20, 8},
            {D::IDC_RANGE_X2, C::Edit, "", 106, 159, 36, 14, kCentredEdit},
            {IDC_STATIC, C::Text, "Y 1", 14, 181, 20, 8},
            {D::IDC_RANGE_Y1, C::Edit, "", 39, 178, 36, 14, kCentredEdit},
            {IDC_STATIC, C::Text, "Y 2", 82, 181, 20, 8},
            {D::IDC_RANGE_Y2, C::Edit, "", 106, 178, 36, 14, kCentredEdit},
            {IDC_STATIC, C::Text, "Z 1", 14, 200, 20, 8},
            {D::IDC_RANGE_Z1, C::Edit, "", 39, 197, 36, 14, kCentredEdit},
            {IDC_STATIC, C::Text, "Z 2", 82, 200, 20, 8},
            {D::IDC_RANGE_Z2, C::Edit, "", 106, 197, 36, 14, kCentredEdit},
            {D::IDC_VIEW, C::DropDownList, "", 9, 221, 48, 93, WS_VSCROLL | WS_TABSTOP},
            {D::IDC_FASTER, C::CheckBox, "Faster 3D", 69, 220, 44, 14, WS_TABSTOP},
            {D::IDC_HIDE, C::PushButton, "Hide Selector", 7, 237, 50, 16, WS_TABSTOP},
            {D::IDC_EXPLORE, C::PushButton, "Explore", 65, 236, 50, 16, BS_ICON | WS_TABSTOP},
            {D::IDC_SCOPE, C::PushButton, "Scope", 124, 236, 50, 16, BS_ICON | WS_TABSTOP},
            {D::IDC_CUT, C::PushButton, "Cut", 7, 257, 50, 16, kBitmapButton | WS_TABSTOP},
            {D::IDC_CROP, C::PushButton, "Crop", 65, 257, 50, 16, kBitmapButton | WS_TABSTOP},
            {D::IDC_MARK, C::PushButton, "Mark", 123, 257, 50, 16, kBitmapButton | WS_TABSTOP},
            {D::IDC_SELECT_ALL, C::PushButton, "Select All", 7, 278, 50, 16, WS_TABSTOP},
            {D::IDC_EXPAND, C::PushButton, "Expand", 65, 278, 50, 16, WS_TABSTOP},
            {D::IDC_CONTRACT, C::PushButton, "Contract", 123, 278, 50, 16, WS_TABSTOP},
            {D::IDC_UPDATE, C::PushButton, "Update", 7, 298, 50, 16, WS_TABSTOP},
            {D::IDC_APPLY, C::PushButton, "Apply", 65, 298, 50, 16, WS_TABSTOP},
            {D::IDC_EXIT, C::PushButton, "Exit", 123, 298, 50, 16, WS_TABSTOP},
        },
    .exStyle = WS_EX_TOOLWINDOW,
    .menu = D::IDR_MENU,
});

// The menu's commands have no action in this dialog.
const afxui::MenuTemplateRegistration registerSelectorMenu({
    .id = D::IDR_MENU,
    .items = {{0, "File", {{D::ID_FILE_EXIT, "Exit", {}}}},
              {0, "Select",
               {{D::ID_SELECT_UNDO, "Undo", {}},
                {D::ID_SELECT_COLOR, "Select Color", {}},
                {D::ID_BASIC_COLOR, "Basic Color", {}}}}},
});

// The pictures of "Cut", "Crop" and "Mark" where the program has registered none of its own: a
// box with the part that stays drawn in (outside it, inside it, or the box marked).
void registerButtonPictures() {
  // The lambda initialises a function-local static, so its body runs once, on the first opening of
  // a selector, and later openings reuse the registered pictures.
  static const bool registered = [] {
    for (int kind = 0; kind < 3; ++kind) {
      const CString name = D::kButtonBitmaps[kind];
      CBitmap known;
      // A bitmap that already loads under this name wins, and nothing is drawn for that button.
      if (afxui::loadBitmapResource(known, name)) continue;
      constexpr int w = 40, h = 14;
      CDC dc;
      dc.CreateCompatibleDC(nullptr);
      CBitmap picture;
      picture.CreateCompatibleBitmap(&dc, w, h);
      // The previous bitmap is kept so that it can be selected back before the picture is handed
      // on; a bitmap should not be used elsewhere or destroyed while a device context still holds
      // it.
      CBitmap* old = dc.SelectObject(&picture);
      const COLORREF paper = RGB(236, 236, 236), kept = RGB(70, 110, 170), mark = RGB(220, 40, 40);
      dc.FillSolidRect(0, 0, w, h, kind == 0 ? kept : paper);
      dc.FillSolidRect(12, 2, 16, 10, kind == 0 ? paper : kind == 1 ? kept : mark);
      CBrush frame(RGB(30, 30, 30));
      // The same rectangle as the inner fill: 12 + 16 = 28 and 2 + 10 = 12. The frame therefore
      // lies on the edge of that fill and has to be drawn after it.
      const CRect box(12, 2, 28, 12);
      dc.FrameRect(&box, &frame);
      dc.SelectObject(old);
      afxui::registerBitmapResource(name, picture);
    }
    return true;
  }();
  (void)registered;
}

// Sliders work in int while the box and the volume use INT64. Clamping keeps the sign and the
// order of large values, where a plain cast could wrap: 3000000000 becomes 2147483647 and not a
// negative number.
int clampToInt(INT64 v) {
  return static_cast<int>(std::clamp<INT64>(v, INT32_MIN, INT32_MAX));
}

// A box centre in the cube's voxel indices: half the size plus the offset, kept to 32 bits.
INT64 centreIndex(INT64 dim, INT64 offset) {
  // For a dimension of 256 and an offset of -10 the index is 128 - 10 = 118; for an odd 181 the
  // middle is 90, as the division drops the remainder. The unsigned cast makes a sum beyond 32
  // bits wrap modulo 2^32 before it is read as signed, so 4294967300 would give 4.
  return static_cast<INT64>(static_cast<std::int32_t>(static_cast<std::uint32_t>(dim / 2 + offset)));
}

}  // namespace

// In the message map below, IDC_DEPTH (2525) needs a range of its own because it lies apart from
// IDC_WIDTH and IDC_HEIGHT (2546 and 2547). The ids between IDC_HEIGHT and IDC_X belong to
// sliders, so those ranges stay separate too. "Explore" and "Apply" share one handler.
IMPLEMENT_DYNAMIC(CDlgAnaData3DSelectqv, CDialog)

BEGIN_MESSAGE_MAP(CDlgAnaData3DSelectqv, CDialog)
  ON_WM_HSCROLL()
  ON_CONTROL_RANGE(EN_CHANGE, CDlgAnaData3DSelectqv::IDC_DEPTH, CDlgAnaData3DSelectqv::IDC_DEPTH,
                   &CDlgAnaData3DSelectqv::OnChangeNumber)
  ON_CONTROL_RANGE(EN_CHANGE, CDlgAnaData3DSelectqv::IDC_WIDTH, CDlgAnaData3DSelectqv::IDC_HEIGHT,
                   &CDlgAnaData3DSelectqv::OnChangeNumber)
  ON_CONTROL_RANGE(EN_CHANGE, CDlgAnaData3DSelectqv::IDC_X, CDlgAnaData3DSelectqv::IDC_Z,
                   &CDlgAnaData3DSelectqv::OnChangeNumber)
  ON_BN_CLICKED(CDlgAnaData3DSelectqv::IDC_UPDATE, &CDlgAnaData3DSelectqv::OnUpdate)
  ON_BN_CLICKED(CDlgAnaData3DSelectqv::IDC_SELECT_ALL, &CDlgAnaData3DSelectqv::OnSelectAll)
  ON_BN_CLICKED(CDlgAnaData3DSelectqv::IDC_EXPAND, &CDlgAnaData3DSelectqv::OnExpand)
  ON_BN_CLICKED(CDlgAnaData3DSelectqv::IDC_CONTRACT, &CDlgAnaData3DSelectqv::OnContract)
  ON_BN_CLICKED(CDlgAnaData3DSelectqv::IDC_CROP, &CDlgAnaData3DSelectqv::OnCrop)
  ON_BN_CLICKED(CDlgAnaData3DSelectqv::IDC_CUT, &CDlgAnaData3DSelectqv::OnCut)
  ON_BN_CLICKED(CDlgAnaData3DSelectqv::IDC_MARK, &CDlgAnaData3DSelectqv::OnMark)
  ON_BN_CLICKED(CDlgAnaData3DSelectqv::IDC_SCOPE, &CDlgAnaData3DSelectqv::OnScope)
  ON_BN_CLICKED(CDlgAnaData3DSelectqv::IDC_HIDE, &CDlgAnaData3DSelectqv::OnHideSelector)
  ON_BN_CLICKED(CDlgAnaData3DSelectqv::IDC_EXPLORE, &CDlgAnaData3DSelectqv::OnApply)
  ON_BN_CLICKED(CDlgAnaData3DSelectqv::IDC_APPLY, &CDlgAnaData3DSelectqv::OnApply)
  ON_BN_CLICKED(CDlgAnaData3DSelectqv::IDC_FASTER, &CDlgAnaData3DSelectqv::OnFaster)
  ON_BN_CLICKED(CDlgAnaData3DSelectqv::IDC_EXIT, &CDlgAnaData3DSelectqv::OnExit)
  ON_CBN_SELCHANGE(CDlgAnaData3DSelectqv::IDC_VIEW, &CDlgAnaData3DSelectqv::OnSelchangeView)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

void CDlgAnaData3DSelectqv::DoDataExchange(CDataExchange* pDX) {
  // Runs in both directions: UpdateData(TRUE) reads the window into the members and
  // UpdateData(FALSE) writes them back. The DDX_Control lines also tie the button, slider and
  // combo members to their windows, which OnInitDialog relies on.
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_CROP, cropButton);
  DDX_Control(pDX, IDC_SCOPE, scopeButton);
  DDX_Control(pDX, IDC_MARK, markButton);
  DDX_Control(pDX, IDC_HIDE, hideButton);
  DDX_Control(pDX, IDC_EXPLORE, exploreButton);
  DDX_Control(pDX, IDC_CUT, cutButton);
  DDX_Control(pDX, IDC_EXIT, exitButton);
  DDX_Control(pDX, IDC_APPLY, applyButton);
  DDX_Control(pDX, IDC_FASTER, fasterButton);
  DDX_Control(pDX, IDC_SLIDER_Z, sliderZo);
  DDX_Control(pDX, IDC_SLIDER_Y, sliderYo);
  DDX_Control(pDX, IDC_SLIDER_X, sliderXo);
  DDX_Control(pDX, IDC_SLIDER_HEIGHT, sliderHeight);
  DDX_Control(pDX, IDC_SLIDER_DEPTH, sliderDepth);
  DDX_Control(pDX, IDC_SLIDER_WIDTH, sliderWidth);
  DDX_Control(pDX, IDC_VIEW, viewCombo);
  // These six numbers are the dialog's working copy of the box. Reading them from the edits does
  // not change selectBox; OnChangeNumber and OnHScroll carry them over.
  DDX_Text(pDX, IDC_WIDTH, boxWidth);
  DDX_Text(pDX, IDC_DEPTH, boxDepth);
  DDX_Text(pDX, IDC_HEIGHT, boxHeight);
  DDX_Text(pDX, IDC_X, boxX);
  DDX_Text(pDX, IDC_Y, boxY);
  DDX_Text(pDX, IDC_Z, boxZ);
  // The range values travel with the rest, so text here that does not parse makes takeValues
  // report failure as well, although the numbers are recomputed later.
  DDX_Text(pDX, IDC_RANGE_X1, rangeX1);
  DDX_Text(pDX, IDC_RANGE_X2, rangeX2);
  DDX_Text(pDX, IDC_RANGE_Y1, rangeY1);
  DDX_Text(pDX, IDC_RANGE_Y2, rangeY2);
  DDX_Text(pDX, IDC_RANGE_Z1, rangeZ1);
  DDX_Text(pDX, IDC_RANGE_Z2, rangeZ2);
  DDX_Check(pDX, IDC_FASTER, faster3D);
}

// The base call comes first because it runs DoDataExchange; before that the combo box and button
// members have no window to work on.
BOOL CDlgAnaData3DSelectqv::OnInitDialog() {
  m_pushing = true;  // the edits are filled by the base; their notifications wait
  CDialog::OnInitDialog();
  m_pushing = false;
  // The position of a string is the value stored in the item's selectorViewMode, so these three
  // have to keep the order 0, 1, 2 that resetControls and OnSelchangeView use.
  viewCombo.AddString("View All");
  viewCombo.AddString("View IN");
  viewCombo.AddString("View Out");
  viewCombo.SetCurSel(0);
  exploreButton.SetIcon(afxui::loadIcon(IDI_EXPLORE));
  scopeButton.SetIcon(afxui::loadIcon(IDI_SCOPE));
  // Has to precede the loop below, which looks the pictures up by name.
  registerButtonPictures();
  // Same order as kButtonBitmaps, since one index picks both the button and its picture.
  CButton* pictured[3] = {&cutButton, &cropButton, &markButton};
  for (int k = 0; k < 3; ++k) {
    CBitmap picture;
    if (afxui::loadBitmapResource(picture, CString(kButtonBitmaps[k]))) afxui::setButtonBitmap(*pictured[k], picture);
  }
  // Shows the members as they stand. Slider ranges, the view mode and the box come from
  // resetControls, which is not called here.
  pushValues();
  return TRUE;
}

// Looks the item up on each call and keeps no pointer, so a change of the current item or a
// deletion in the list is seen by the next handler. The result is null without a list, and callers
// test for that.
CAnaDataqv* CDlgAnaData3DSelectqv::currentItem() const {
  return faceAnaData ? faceAnaData->getAnaData(-1) : nullptr;
}

// Also false while the dialog has no window. OnChangeNumber stops on false; the other handlers go
// on with whatever the members hold.
bool CDlgAnaData3DSelectqv::takeValues() {
  if (!GetSafeHwnd()) return false;
  return UpdateData(TRUE) != FALSE;
}

// UpdateData(FALSE) writes the edits one after another, and each write can raise EN_CHANGE.
// Without the flag, OnChangeNumber would read the whole dialog back after the first edit, and the
// old text of the later edits would replace their new members. The former flag value is restored,
// not cleared, so a call made while it is already set leaves it set.
void CDlgAnaData3DSelectqv::pushValues() {
  if (!GetSafeHwnd()) return;
  const bool was = m_pushing;
  m_pushing = true;
  UpdateData(FALSE);
  m_pushing = was;
}

// Copies from the item and selectBox towards the window, the reverse of OnHScroll. Pending numbers
// in the six box members are lost when a box is set; without a box only the title, slider ranges
// and view mode follow the item.
int CDlgAnaData3DSelectqv::resetControls() {
  CAnaDataqv* item = currentItem();
  if (!item) return 0;
  if (GetSafeHwnd() && IsWindowVisible()) SetWindowText(CString("3D Selector for") + item->name);
  // Ranges are set before positions, because a slider holds its position within its current range
  // and would cut a new position to the old limits.
  sliderWidth.SetRange(0, clampToInt(item->dimX));
  sliderHeight.SetRange(0, clampToInt(item->dimY));
  sliderDepth.SetRange(0, clampToInt(item->dimZ));
  // The centre is an offset from the middle of the volume, not a voxel index: a dimension of 256
  // gives -128 to 128, and 181 gives -90 to 90.
  sliderXo.SetRange(clampToInt(-(item->dimX / 2)), clampToInt(item->dimX / 2));
  sliderYo.SetRange(clampToInt(-(item->dimY / 2)), clampToInt(item->dimY / 2));
  sliderZo.SetRange(clampToInt(-(item->dimZ / 2)), clampToInt(item->dimZ / 2));
  // A mode outside 0 to 2 has no line in the combo box, so the present choice stays.
  if (item->selectorViewMode >= 0 && item->selectorViewMode <= 2) viewCombo.SetCurSel(item->selectorViewMode);
  if (selectBox) {
    boxWidth = selectBox->m_nSizeX;
    boxHeight = selectBox->m_nSizeY;
    boxDepth = selectBox->m_nSizeZ;
    boxX = selectBox->m_nLocX;
    boxY = selectBox->m_nLocY;
    boxZ = selectBox->m_nLocZ;
    // A box larger than the volume leaves the slider at its end while the edit shows the full
    // number.
    sliderWidth.SetPos(clampToInt(boxWidth));
    sliderHeight.SetPos(clampToInt(boxHeight));
    sliderDepth.SetPos(clampToInt(boxDepth));
    sliderXo.SetPos(clampToInt(boxX));
    sliderYo.SetPos(clampToInt(boxY));
    sliderZo.SetPos(clampToInt(boxZ));
    updateRange();
  }
  // Comes last so that the box and the range just computed reach the edits together.
  pushValues();
  return 1;
}

// Works from the dialog's members, not from selectBox, and fills the six range members. It does
// not touch the window, so callers follow it with pushValues.
int CDlgAnaData3DSelectqv::updateRange() {
  CAnaDataqv* item = currentItem();
  if (!item) return 0;
  item->selectCenterDimension2VoxelRange(boxX, boxY, boxZ, boxWidth, boxHeight, boxDepth, rangeX1, rangeX2, rangeY1,
                                         rangeY2, rangeZ1, rangeZ2);
  return 1;
}

// Starts by reading the window, so a caller that has changed the members or the box must push them
// first; otherwise the old text in the edits replaces the new values. The read also brings in the
// state of "Faster 3D".
int CDlgAnaData3DSelectqv::refreshViewers() {
  takeValues();
  CAnaDataqv* item = currentItem();
  if (!item) return 0;
  if (!faster3D) {
    linkWnds.redraw(false, false);
  } else {
    // The views paint now with the coarser step, which is then given back.
    const int step = item->get3DRenderStep();
    // With a step of 2 the views paint at 4 and the item then gets 2 back. This works because the
    // redraw below is immediate; a delayed paint would find the finer step restored.
    item->set3DRenderStep(0, 2 * step);
    linkWnds.redraw(false, true);
    item->set3DRenderStep(0, step);
  }
  updateRange();
  pushValues();
  return 1;
}

// Returns 1 even when refreshViewers found no current item, so the result does not tell whether
// anything was redrawn.
int CDlgAnaData3DSelectqv::applyAndRefresh() {
  takeValues();
  refreshViewers();
  return 1;
}

// The message parameters are not needed: whichever slider moved, the handler reads the positions
// of all six.
void CDlgAnaData3DSelectqv::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
  takeValues();
  CAnaDataqv* item = currentItem();
  if (item && selectBox) {
    // The box carries its own voxel spacing, which is brought in line with the current item before
    // the new size is used.
    selectBox->m_dResX = item->spaceX;
    selectBox->m_dResY = item->spaceY;
    selectBox->m_dResZ = item->spaceZ;
    // Since every slider is read, a value that lay beyond a slider's range is cut as soon as
    // another one moves. In a volume 256 wide, a box expanded to 258 goes back to 256 when the
    // depth slider is dragged.
    boxWidth = selectBox->m_nSizeX = sliderWidth.GetPos();
    boxHeight = selectBox->m_nSizeY = sliderHeight.GetPos();
    boxDepth = selectBox->m_nSizeZ = sliderDepth.GetPos();
    boxX = selectBox->m_nLocX = sliderXo.GetPos();
    boxY = selectBox->m_nLocY = sliderYo.GetPos();
    boxZ = selectBox->m_nLocZ = sliderZo.GetPos();
    updateRange();
    // Has to come before refreshViewers, which reads the edits again. If the width slider went
    // from 100 to 120 and the edit still said 100, boxWidth would fall back to 100.
    pushValues();
    refreshViewers();
  }
  (void)code;
  (void)pos;
  (void)bar;
}

// Handles what the user types. Changes made by pushValues are ignored through m_pushing, and text
// that does not parse leaves the box and the slider as they were.
void CDlgAnaData3DSelectqv::OnChangeNumber(UINT id) {
  if (m_pushing || !takeValues()) return;
  struct Field {
    UINT id;
    INT64* value;
    // A pointer to a member of the box, so that one loop can serve the six edits. A new edit needs
    // a row here as well as an id range in the message map.
    INT64 C3DSelectqv::*box;
    CSliderCtrl* slider;
  };
  const Field fields[] = {
      {IDC_WIDTH, &boxWidth, &C3DSelectqv::m_nSizeX, &sliderWidth},
      {IDC_HEIGHT, &boxHeight, &C3DSelectqv::m_nSizeY, &sliderHeight},
      {IDC_DEPTH, &boxDepth, &C3DSelectqv::m_nSizeZ, &sliderDepth},
      {IDC_X, &boxX, &C3DSelectqv::m_nLocX, &sliderXo},
      {IDC_Y, &boxY, &C3DSelectqv::m_nLocY, &sliderYo},
      {IDC_Z, &boxZ, &C3DSelectqv::m_nLocZ, &sliderZo},
  };
  for (const Field& f : fields) {
    if (f.id != id) continue;
    // The dialog's member is already up to date from takeValues; this passes it to the box.
    // Without a box only the slider follows.
    if (selectBox) selectBox->*f.box = *f.value;
    f.slider->SetPos(clampToInt(*f.value));
  }
  // Rewrites the numbers in the window. The views and the voxel range are not recomputed while
  // typing; that waits for a refresh such as "Apply".
  pushValues();
}

// Reloads the controls from the item and the box without redrawing the views. The last push
// matters when there is no current item, as resetControls then returns before its own.
void CDlgAnaData3DSelectqv::OnUpdate() {
  takeValues();
  resetControls();
  pushValues();
}

// Only the pointer changes hands: the box stays with the item and the dialog never deletes it. The
// dialog goes on editing this box after the command, so later slider moves and typed numbers go
// there too.
bool CDlgAnaData3DSelectqv::takeOwnBox(CAnaDataqv* item) {
  if (!item || !item->get3DSelectqv()) return false;
  selectBox = item->get3DSelectqv();
  return true;
}

void CDlgAnaData3DSelectqv::OnSelectAll() {
  CAnaDataqv* item = currentItem();
  if (!takeOwnBox(item)) return;
  selectBox->m_nSizeX = item->dimX;
  selectBox->m_nSizeY = item->dimY;
  selectBox->m_nSizeZ = item->dimZ;
  // Offset 0 is the middle of the volume, so a box of full size placed there spans it.
  selectBox->m_nLocX = selectBox->m_nLocY = selectBox->m_nLocZ = 0;
  // resetControls goes before refreshViewers here and in the two commands below: it loads the new
  // box into the edits, which refreshViewers then reads back.
  resetControls();
  refreshViewers();
}

void CDlgAnaData3DSelectqv::OnExpand() {
  if (!takeOwnBox(currentItem())) return;
  // Two voxels per axis is one on either side, as the centre stays where it is: a width of 10
  // becomes 12. The volume's size is not applied as a limit here.
  selectBox->m_nSizeX += 2;
  selectBox->m_nSizeY += 2;
  selectBox->m_nSizeZ += 2;
  resetControls();
  refreshViewers();
}

void CDlgAnaData3DSelectqv::OnContract() {
  if (!takeOwnBox(currentItem())) return;
  // A side stops at one voxel: 5 becomes 3, then 1, and stays 1.
  selectBox->m_nSizeX = std::max<INT64>(1, selectBox->m_nSizeX - 2);
  selectBox->m_nSizeY = std::max<INT64>(1, selectBox->m_nSizeY - 2);
  selectBox->m_nSizeZ = std::max<INT64>(1, selectBox->m_nSizeZ - 2);
  resetControls();
  refreshViewers();
}

// Shared by "Crop" and "Cut". It uses the numbers in the dialog, not selectBox, so typed values
// count at once.
void CDlgAnaData3DSelectqv::boxEdit(bool crop) {
  takeValues();
  CAnaDataqv* item = currentItem();
  if (!item) return;
  // The backup must come before the edit, which changes the item's data in place. faceAnaData
  // needs no test of its own, because currentItem returns null without it.
  faceAnaData->_backupCurrentAnaData(false);
  // The dialog holds offsets from the middle, while the edits take the centre as a voxel index;
  // the sizes are passed on unchanged.
  const INT64 cx = centreIndex(item->dimX, boxX);
  const INT64 cy = centreIndex(item->dimY, boxY);
  const INT64 cz = centreIndex(item->dimZ, boxZ);
  if (crop)
    item->cropCube(cx, cy, cz, boxWidth, boxHeight, boxDepth);
  else
    item->delete3DRect(cx, cy, cz, boxWidth, boxHeight, boxDepth);
  refreshViewers();
}

void CDlgAnaData3DSelectqv::OnCrop() { boxEdit(true); }

void CDlgAnaData3DSelectqv::OnCut() { boxEdit(false); }

void CDlgAnaData3DSelectqv::OnMark() {
  takeValues();
  if (!currentItem()) return;
  faceAnaData->_backupCurrentAnaData(false);
  refreshViewers();
}

void CDlgAnaData3DSelectqv::OnScope() {
  takeValues();
  if (!currentItem()) return;
  faceAnaData->_backupCurrentAnaData(false);
  refreshViewers();
  pushValues();
}

// The button's text names what the next click does, so it changes together with m_bShown. The flag
// belongs to the box, which is why a box is required as well as a current item.
void CDlgAnaData3DSelectqv::OnHideSelector() {
  takeValues();
  if (!currentItem() || !selectBox) return;
  if (selectBox->m_bShown == 0) {
    selectBox->m_bShown = 1;
    hideButton.SetWindowText("Hide Selector");
  } else {
    selectBox->m_bShown = 0;
    hideButton.SetWindowText("Show Selector");
  }
  refreshViewers();
}

void CDlgAnaData3DSelectqv::OnApply() { applyAndRefresh(); }

// The new state of the check box need not be read here, since refreshViewers begins with
// takeValues.
void CDlgAnaData3DSelectqv::OnFaster() { refreshViewers(); }

// Hides the window without destroying it, so the box, the links and the choices remain for the
// next showing.
void CDlgAnaData3DSelectqv::OnExit() { ShowWindow(SW_HIDE); }

void CDlgAnaData3DSelectqv::OnSelchangeView() {
  CAnaDataqv* item = currentItem();
  const int index = viewCombo.GetCurSel();
  // GetCurSel gives a negative index when no line is chosen, which must not be stored as a mode.
  if (!item || index < 0) return;
  item->selectorViewMode = index;
  refreshViewers();
}

// The -1 stands in place of a step, so this changes the mode without giving the items a step of
// their own.
void CDlgAnaData3DSelectqv::setRenderStepAll(int mode) {
  if (faceAnaData) faceAnaData->set3DRenderStep(mode, -1, true);
}

// While the user drags in the dialog the views render coarsely.
void CDlgAnaData3DSelectqv::OnLButtonDown(UINT flags, CPoint point) {
  setRenderStepAll(1);
  CDialog::OnLButtonDown(flags, point);
}

void CDlgAnaData3DSelectqv::OnLButtonUp(UINT flags, CPoint point) {
  // Asks the button itself because faster3D is only as recent as the last takeValues. With "Faster
  // 3D" checked, mode 1 stays on after the drag.
  setRenderStepAll(fasterButton.GetCheck() == BST_CHECKED ? 1 : 0);
  CDialog::OnLButtonUp(flags, point);
}
