// The "Picking 3D point" dialog: its template and menu, the picker moved by sliders and
// numbers, and the buttons that mark from the picked point.
#include "anatomy/segmentation/DlgSegment3DPick.h"

#include "afxui/DataExchange.h"
#include "afxui/Menu.h"
#include "afxui/ScrollBar.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/segmentation/3DPtB.h"
#include "outside/common_analysis_data/AnalysisRecords.h"

#include <algorithm>
#include <cstdint>

namespace {

using C = afxui::Control;
using D = CDlg3DPick;

// Lets the user move a 3D picker by sliders, typed coordinates and face buttons, and mark voxels
// from the picked point. The owner sets the point set and the pick record, then calls initFromPick
// to fill the controls. Most handlers follow one path: takeValues reads the controls into members,
// the members go to the pick record and the point set, loadPickValues fetches the results and
// showValues displays them. Pick, Aggregate and Reset first keep an undo state and stop when that
// fails.
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;

// Each pair of face buttons begins with WS_GROUP, so the pairs switch independently and each
// yields one index. The WS_GROUP on Dynamic ends the last pair.
const afxui::DialogTemplateRegistration registerPick({
    .id = D::IDD,
    .caption = "Picking 3D point",
    .cx = 210,
    .cy = 135,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls =
        {
            {D::IDC_FACE_LEFT, C::RadioButton, "Face left", 7, 7, 48, 10, WS_GROUP | WS_TABSTOP},
            {D::IDC_FACE_RIGHT, C::RadioButton, "Face right", 7, 19, 48, 10},
            {D::IDC_FACE_UP, C::RadioButton, "Face up", 60, 7, 48, 10, WS_GROUP | WS_TABSTOP},
            {D::IDC_FACE_DOWN, C::RadioButton, "Face down", 60, 19, 48, 10},
            {D::IDC_FACE_FRONT, C::RadioButton, "Face front", 113, 7, 48, 10, WS_GROUP | WS_TABSTOP},
            {D::IDC_FACE_BACK, C::RadioButton, "Face back", 113, 19, 48, 10},
            {D::IDC_DYNAMIC, C::CheckBox, "Dynamic", 164, 7, 40, 10, WS_GROUP | WS_TABSTOP},
            {IDC_STATIC, C::Text, "X", 7, 37, 8, 8},
            {D::IDC_X, C::Edit, "", 17, 35, 30, 13, kEdit},
            {D::IDC_SLIDER_X, C::Slider, "", 50, 35, 100, 14, TBS_HORZ | WS_TABSTOP},
            {IDC_STATIC, C::Text, "Y", 7, 55, 8, 8},
            {D::IDC_Y, C::Edit, "", 17, 53, 30, 13, kEdit},
            {D::IDC_SLIDER_Y, C::Slider, "", 50, 53, 100, 14, TBS_HORZ | WS_TABSTOP},
            {IDC_STATIC, C::Text, "Z", 7, 73, 8, 8},
            {D::IDC_Z, C::Edit, "", 17, 71, 30, 13, kEdit},
            {D::IDC_SLIDER_Z, C::Slider, "", 50, 71, 100, 14, TBS_HORZ | WS_TABSTOP},
            {IDC_STATIC, C::Text, "Value", 156, 37, 22, 8},
            {D::IDC_VALUE, C::Edit, "", 178, 35, 26, 13, kEdit},
            {IDC_STATIC, C::Text, "Minimum", 7, 93, 32, 8},
            {D::IDC_MINIMUM, C::Edit, "", 40, 91, 30, 13, kEdit},
            {IDC_STATIC, C::Text, "Maximum", 76, 93, 32, 8},
            {D::IDC_MAXIMUM, C::Edit, "", 110, 91, 30, 13, kEdit},
            {D::IDC_PICK, C::PushButton, "Pick", 7, 114, 45, 14, WS_TABSTOP},
            {D::IDC_AGGREGATE, C::PushButton, "Aggregate", 56, 114, 45, 14, WS_TABSTOP},
            {D::IDC_APPLY, C::PushButton, "Apply", 105, 114, 45, 14, WS_TABSTOP},
            {D::IDC_RESET, C::PushButton, "Reset", 154, 114, 45, 14, WS_TABSTOP},
        },
    .exStyle = WS_EX_TOOLWINDOW,
    .menu = D::IDR_MENU,
});

// Items with id 0 are submenus and send no command. The Hide Picker text is only the initial one,
// as updatePickerMenu rewrites it from the pick record.
const afxui::MenuTemplateRegistration registerPickMenu({
    .id = D::IDR_MENU,
    .items = {{0, "File", {{D::ID_FILE_EXIT, "Exit", {}}}},
              {0, "Option",
               {{D::ID_HIDE_PICKER, "Hide Picker", {}},
                {0, "Plane Color",
                 {{D::ID_COLOR_GRAY, "Gray", {}},
                  {D::ID_COLOR_RED, "Red", {}},
                  {D::ID_COLOR_GREEN, "Green", {}},
                  {D::ID_COLOR_BLUE, "Blue", {}}}},
                {D::ID_PICKED_COLOR, "Picked Color", {}}}}},
});

// Slider ranges and picker sizes are int while volume extents are 64-bit: 512 stays 512, whereas
// 3000000000 becomes 2147483647 instead of wrapping to a negative number.
int toInt(INT64 v) { return static_cast<int>(std::clamp<INT64>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

IMPLEMENT_DYNAMIC(CDlg3DPick, CDialog)

BEGIN_MESSAGE_MAP(CDlg3DPick, CDialog)
  ON_WM_HSCROLL()
  ON_BN_CLICKED(CDlg3DPick::IDC_APPLY, &CDlg3DPick::OnApply)
  ON_BN_CLICKED(CDlg3DPick::IDC_PICK, &CDlg3DPick::OnPick)
  ON_BN_CLICKED(CDlg3DPick::IDC_AGGREGATE, &CDlg3DPick::OnAggregate)
  ON_BN_CLICKED(CDlg3DPick::IDC_RESET, &CDlg3DPick::OnReset)
  ON_BN_CLICKED(CDlg3DPick::IDC_DYNAMIC, &CDlg3DPick::OnDynamic)
  ON_BN_CLICKED(CDlg3DPick::IDC_FACE_LEFT, &CDlg3DPick::OnApply)
  ON_BN_CLICKED(CDlg3DPick::IDC_FACE_RIGHT, &CDlg3DPick::OnApply)
  ON_BN_CLICKED(CDlg3DPick::IDC_FACE_UP, &CDlg3DPick::OnApply)
  ON_BN_CLICKED(CDlg3DPick::IDC_FACE_DOWN, &CDlg3DPick::OnApply)
  ON_BN_CLICKED(CDlg3DPick::IDC_FACE_FRONT, &CDlg3DPick::OnApply)
  ON_BN_CLICKED(CDlg3DPick::IDC_FACE_BACK, &CDlg3DPick::OnApply)
  ON_COMMAND(CDlg3DPick::ID_FILE_EXIT, &CDlg3DPick::OnExit)
  ON_COMMAND(CDlg3DPick::ID_HIDE_PICKER, &CDlg3DPick::OnHidePicker)
  ON_COMMAND_RANGE(CDlg3DPick::ID_COLOR_RED, CDlg3DPick::ID_COLOR_GRAY, &CDlg3DPick::OnPlaneColor)
  ON_COMMAND(CDlg3DPick::ID_PICKED_COLOR, &CDlg3DPick::OnPickedColor)
END_MESSAGE_MAP()

void CDlg3DPick::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_DYNAMIC, m_btnDynamic);
  DDX_Control(pDX, IDC_SLIDER_Z, m_sliderZ);
  DDX_Control(pDX, IDC_SLIDER_Y, m_sliderY);
  DDX_Control(pDX, IDC_SLIDER_X, m_sliderX);
  DDX_Text(pDX, IDC_X, m_x);
  DDX_Text(pDX, IDC_Y, m_y);
  DDX_Text(pDX, IDC_Z, m_z);
  // Every coordinate is exchanged twice, as text and as slider position. The two members can
  // differ after a read, and each handler decides which one wins.
  DDX_Slider(pDX, IDC_SLIDER_Y, m_posY);
  DDX_Slider(pDX, IDC_SLIDER_Z, m_posZ);
  DDX_Slider(pDX, IDC_SLIDER_X, m_posX);
  // Named by the first button of the pair: 0 is left, 1 is right and -1 means neither is checked.
  // The other two pairs work the same way.
  DDX_Radio(pDX, IDC_FACE_LEFT, m_faceLR);
  DDX_Radio(pDX, IDC_FACE_UP, m_faceUD);
  DDX_Radio(pDX, IDC_FACE_FRONT, m_faceFB);
  DDX_Text(pDX, IDC_VALUE, m_value);
  DDX_Text(pDX, IDC_MAXIMUM, m_maximum);
  DDX_Text(pDX, IDC_MINIMUM, m_minimum);
}

CAnaDataqv* CDlg3DPick::volume() const { return m_pPtSet != nullptr ? m_pPtSet->m_pAnaData : nullptr; }

// False when there is no window yet or when a box holds text that cannot be converted; the window
// test keeps UpdateData from running without a dialog.
bool CDlg3DPick::takeValues() { return GetSafeHwnd() != nullptr && UpdateData(TRUE) != FALSE; }

void CDlg3DPick::showValues() {
  if (GetSafeHwnd() != nullptr) UpdateData(FALSE);
}

// Fills the members only; the boxes change at the next showValues.
void CDlg3DPick::loadPickValues() {
  if (m_pPick == nullptr) return;
  m_value = m_pPick->value;
  m_minimum = m_pPick->minimum;
  m_maximum = m_pPick->maximum;
}

void CDlg3DPick::invalidate3DViewers() {
  if (CAnaDataqv* v = volume()) v->viewer3DInvalidate(0, nullptr, true);
}

// Without a point set it returns 0 and leaves the controls alone. Without a pick record it still
// sets the slider ranges.
int CDlg3DPick::initFromPick() {
  if (m_pPtSet == nullptr) return 0;
  // The zeros remain when there is no volume, which gives each slider the range 0 to 0.
  INT64 nx = 0, ny = 0, nz = 0;
  if (CAnaDataqv* v = volume()) v->getDimensionXYZ(&nx, &ny, &nz);
  // The sliders reach the extent itself, as the picker's range does.
  m_sliderX.SetRange(0, toInt(nx), FALSE);
  // An extent of 256 therefore allows the positions 0 to 256.
  m_sliderY.SetRange(0, toInt(ny), FALSE);
  m_sliderZ.SetRange(0, toInt(nz), FALSE);
  if (m_pPick != nullptr) {
    if (CAnaDataqv* v = volume()) {
      m_pPick->spaceX = v->spaceX;
      m_pPick->spaceY = v->spaceY;
      m_pPick->spaceZ = v->spaceZ;
    }
    m_x = m_posX = m_pPick->x;
    m_y = m_posY = m_pPick->y;
    m_z = m_posZ = m_pPick->z;
    // Comes after SetRange, because a slider limits its position to the range it has at that time.
    m_sliderX.SetPos(m_x);
    m_sliderY.SetPos(m_y);
    m_sliderZ.SetPos(m_z);
    m_faceLR = m_pPick->sideLR;
    m_faceUD = m_pPick->sideUD;
    m_faceFB = m_pPick->sideFB;
    // The check state is not part of DoDataExchange, so it is set directly on the control.
    m_btnDynamic.SetCheck(m_pPick->dynamic != 0 ? BST_CHECKED : BST_UNCHECKED);
    loadPickValues();
    updatePickerMenu();
  }
  showValues();
  return 1;
}

// Callers must have tested m_pPtSet, since it is used here without a check.
void CDlg3DPick::markPickEdge() {
  m_pPtSet->mark3DPtPickEdge(m_x, m_y, m_z);
  if (CAnaDataqv* v = volume()) {
    // Set before the viewers are invalidated, so that the redraw already uses this mode.
    v->selectorViewMode = 2;  // "View Out"
    v->viewer3DInvalidate(0, nullptr, true);
  }
}

// Typed coordinates win here. With 40 typed in X and the slider at 25, the edge is marked at 40
// and the slider moves to 40. The face choice reaches the pick record even when there is no point
// set.
int CDlg3DPick::applySettings() {
  takeValues();
  if (m_pPick != nullptr) {
    m_pPick->sideLR = m_faceLR;
    m_pPick->sideUD = m_faceUD;
    m_pPick->sideFB = m_faceFB;
  }
  if (m_pPtSet == nullptr) return 1;
  markPickEdge();
  m_posX = m_x;
  m_posY = m_y;
  m_posZ = m_z;
  if (m_pPick != nullptr) {
    m_pPick->x = m_x;
    m_pPick->y = m_y;
    m_pPick->z = m_z;
    // Read after the marking, so the boxes show what the record holds once the point set has
    // handled the new position.
    loadPickValues();
  }
  showValues();
  return 1;
}

// The slider position wins here, the reverse of applySettings: with 10 in the X box and the slider
// dragged to 25, the box, the record and the members all become 25.
void CDlg3DPick::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
  if (m_pPtSet == nullptr) return;
  if (m_pPick != nullptr) {
    takeValues();
    if (CAnaDataqv* v = volume()) {
      m_pPick->spaceX = v->spaceX;
      m_pPick->spaceY = v->spaceY;
      m_pPick->spaceZ = v->spaceZ;
      // The sizes are refreshed on every scroll, so the record follows the volume the point set
      // works on now.
      m_pPick->sizeX = toInt(v->dimX);
      m_pPick->sizeY = toInt(v->dimY);
      m_pPick->sizeZ = toInt(v->dimZ);
    }
    m_x = m_pPick->x = m_posX;
    m_y = m_pPick->y = m_posY;
    m_z = m_pPick->z = m_posZ;
    // Without Dynamic a drag changes only the numbers, and the edge is marked when a later action
    // calls applySettings.
    if (m_btnDynamic.GetCheck() == BST_CHECKED) {
      markPickEdge();
      loadPickValues();
    }
    showValues();
  }
  CDialog::OnHScroll(code, pos, bar);
}

void CDlg3DPick::OnApply() { applySettings(); }

void CDlg3DPick::OnPick() {
  if (m_pPtSet == nullptr) return;
  takeValues();
  if (m_pPick != nullptr) {
    m_pPick->x = m_x;
    m_pPick->y = m_y;
    m_pPick->z = m_z;
  }
  // The undo state has to be taken before the marks change. If that fails nothing is marked,
  // though the typed position is already in the record.
  if (!keepUndo()) return;
  const int grey = m_pPtSet->mark3DPtMk1(m_x, m_y, m_z);
  invalidate3DViewers();
  if (m_pPick == nullptr) return;
  // The grey value returned by the marking starts the new pick, and the sliders and boxes are then
  // filled from the record.
  m_pPick->newPick(grey);
  m_sliderX.SetPos(m_posX = m_pPick->x);
  m_sliderY.SetPos(m_posY = m_pPick->y);
  m_sliderZ.SetPos(m_posZ = m_pPick->z);
  loadPickValues();
  showValues();
}

void CDlg3DPick::OnAggregate() {
  if (m_pPtSet == nullptr) return;
  takeValues();
  if (m_pPick != nullptr) {
    // The record's value takes 16 bits, so only the low 16 bits of the number in the box are kept.
    m_pPick->value = static_cast<WORD>(m_value);
    m_pPick->minimum = m_minimum;
    m_pPick->maximum = m_maximum;
  }
  if (!keepUndo()) return;
  // Works with the limits as they stand in the boxes, so limits edited after a pick are the ones
  // that count.
  m_pPtSet->aggregatePtsMk1(m_minimum, m_maximum);
  invalidate3DViewers();
}

void CDlg3DPick::OnReset() {
  takeValues();
  if (m_pPtSet == nullptr) return;
  if (!keepUndo()) return;
  m_pPtSet->markM1AllPt(0);
  if (m_pPick != nullptr) {
    // Follows a successful undo step and the clearing of the marks, so a refused reset leaves both
    // the marks and the pick record as they were.
    m_pPick->resetPick();
    loadPickValues();
  }
  invalidate3DViewers();
  showValues();
}

// True means the caller may go on. Without a volume there is nothing to save, so that counts as
// success.
bool CDlg3DPick::keepUndo() {
  CAnaDataqv* v = volume();
  return v == nullptr || v->_11keepUdAnaData() != 0;
}

void CDlg3DPick::OnDynamic() {
  // Only the flag is stored; OnHScroll reads the check box itself at the next drag.
  if (m_pPick != nullptr) m_pPick->dynamic = m_btnDynamic.GetCheck() == BST_CHECKED ? 1 : 0;
}

void CDlg3DPick::OnExit() { EndDialog(IDOK); }

void CDlg3DPick::OnHidePicker() {
  if (m_pPick == nullptr) return;
  // Any non-zero state becomes 0 and 0 becomes 1. The menu text is updated next, and applySettings
  // then redraws the 3D views if there is a point set.
  m_pPick->pickerShown = m_pPick->pickerShown != 0 ? 0 : 1;
  updatePickerMenu();
  applySettings();
}

void CDlg3DPick::OnPlaneColor(UINT id) {
  if (m_pPick == nullptr) return;
  // The message map routes a whole range of ids here, from red to gray, so an id in between that
  // is not listed leaves the colour unchanged and causes no redraw.
  switch (id) {
    case ID_COLOR_GRAY: m_pPick->planeColor = 0; break;
    case ID_COLOR_RED: m_pPick->planeColor = 1; break;
    case ID_COLOR_GREEN: m_pPick->planeColor = 2; break;
    case ID_COLOR_BLUE: m_pPick->planeColor = 3; break;
    default: return;
  }
  applySettings();
}

void CDlg3DPick::OnPickedColor() {
  if (m_pPick == nullptr) return;
  m_pPick->setPickedColor();
  applySettings();
}

void CDlg3DPick::updatePickerMenu() {
  CMenu* menu = GetSafeHwnd() != nullptr ? GetMenu() : nullptr;
  if (menu == nullptr || m_pPick == nullptr) return;
  // The text names what the next click will do, not the current state. The item keeps its command
  // id, so its handler and later lookups by command still find it.
  menu->ModifyMenu(ID_HIDE_PICKER, MF_BYCOMMAND | MF_STRING, ID_HIDE_PICKER,
                   CString(m_pPick->pickerShown != 0 ? "Hide picker" : "Show picker"));
}
