// The "Random dots dialog": its template, the shape, area and location switches, and OK, which
// applies the controls and scatters the dots.
#include "stimulus/visual/visual_stimulus/DlgRandomDot.h"

#include "stimulus/visual/visual_stimulus/RandomDot.h"

#include "afxui/CommonDialogs.h"
#include "afxui/WndClass.h"

#include <cstdlib>

namespace {

using afxui::Control;

// Edits a random-dot stimulus item in a modal dialog and, on OK, has the item scatter its dots.
// Most values travel through the members: loadFromItem fills them and the controls, applyToItem
// reads the controls and writes the item. The dot shape, colours and fix point skip that path and
// reach the item as soon as their control is used. Edits to the area size and dot count are
// handled while the user types, so m_bLoading is raised around the dialog's own writes to those
// fields to tell them from typing. With "Center" checked, a change of area also moves the
// location.
const afxui::DialogTemplateRegistration registerRandomDot({
    .id = IDD_DLG_RANDOM_DOT,
    .caption = "Random dots dialog",
    .cx = 300,
    .cy = 230,
    .controls = {
        {IDC_CHECK_RD_CIRCLE, Control::CheckBox, "Circle", 7, 7, 50, 10, WS_TABSTOP},
        {IDC_CHECK_RD_RECT, Control::CheckBox, "Rect", 60, 7, 50, 10, WS_TABSTOP},
        {IDC_CHECK_RD_NO_OVERLAP, Control::CheckBox, "No dot covered", 113, 7, 70, 10, WS_TABSTOP},
        {0, Control::GroupBox, "Dots size", 7, 22, 90, 48},
        {0, Control::Text, "Width", 12, 36, 30, 8},
        {IDC_EDIT_RD_DOT_WIDTH, Control::Edit, "", 45, 34, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, Control::Text, "Height", 12, 52, 30, 8},
        {IDC_EDIT_RD_DOT_HEIGHT, Control::Edit, "", 45, 50, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, Control::GroupBox, "Dots Border", 103, 22, 90, 48},
        {0, Control::Text, "X", 108, 36, 30, 8},
        {IDC_EDIT_RD_BORDER_X, Control::Edit, "", 141, 34, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, Control::Text, "Y", 108, 52, 30, 8},
        {IDC_EDIT_RD_BORDER_Y, Control::Edit, "", 141, 50, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, Control::GroupBox, "Location", 199, 22, 94, 62},
        {0, Control::Text, "X", 204, 36, 30, 8},
        {IDC_EDIT_RD_LOCATION_X, Control::Edit, "", 237, 34, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, Control::Text, "Y", 204, 52, 30, 8},
        {IDC_EDIT_RD_LOCATION_Y, Control::Edit, "", 237, 50, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_CHECK_RD_CENTER, Control::CheckBox, "Center", 204, 68, 50, 10, WS_TABSTOP},
        {0, Control::GroupBox, "Stimulation area", 7, 76, 186, 48},
        {0, Control::Text, "Width", 12, 90, 30, 8},
        {IDC_EDIT_RD_AREA_WIDTH, Control::Edit, "", 45, 88, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, Control::Text, "Height", 12, 106, 30, 8},
        {IDC_EDIT_RD_AREA_HEIGHT, Control::Edit, "", 45, 104, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_CHECK_RD_FULL_SCREEN, Control::CheckBox, "Full Screen", 108, 90, 60, 10, WS_TABSTOP},
        {0, Control::Text, "Dot number", 7, 134, 40, 8},
        {IDC_EDIT_RD_DOT_COUNT, Control::Edit, "", 50, 132, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, Control::Text, "Time", 100, 134, 30, 8},
        {IDC_EDIT_RD_TIME, Control::Edit, "", 133, 132, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, Control::Text, "Interval", 183, 134, 30, 8},
        {IDC_EDIT_RD_INTERVAL, Control::Edit, "", 216, 132, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, Control::Text, "Trial", 7, 152, 40, 8},
        {IDC_EDIT_RD_TRIAL, Control::Edit, "", 50, 150, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, Control::Text, "Trigger", 100, 152, 30, 8},
        {IDC_EDIT_RD_TRIGGER, Control::Edit, "", 133, 150, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_CHECK_RD_SHOW_FIXPOINT, Control::CheckBox, "Show fix point", 7, 172, 70, 10, WS_TABSTOP},
        {IDC_BUTTON_RD_SET_FIXPOINT, Control::PushButton, "Set fix point", 80, 170, 55, 14, WS_TABSTOP},
        {IDC_BUTTON_RD_FOREGROUND, Control::PushButton, "Foreground", 140, 170, 50, 14, WS_TABSTOP},
        {IDC_BUTTON_RD_BACKGROUND, Control::PushButton, "Background", 195, 170, 50, 14, WS_TABSTOP},
        {IDC_BUTTON_RD_BASIC_SETUP, Control::PushButton, "Basic Setup", 7, 190, 55, 14, WS_TABSTOP},
        {IDOK, Control::DefPushButton, "Ok", 182, 209, 50, 14, WS_TABSTOP},
        {IDCANCEL, Control::PushButton, "Cancel", 243, 209, 50, 14, WS_TABSTOP},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgRandomDot, CDialog)

BEGIN_MESSAGE_MAP(CDlgRandomDot, CDialog)
  ON_BN_CLICKED(IDC_CHECK_RD_CIRCLE, &CDlgRandomDot::OnCircle)
  ON_BN_CLICKED(IDC_CHECK_RD_RECT, &CDlgRandomDot::OnRect)
  ON_BN_CLICKED(IDC_CHECK_RD_CENTER, &CDlgRandomDot::OnCenter)
  ON_BN_CLICKED(IDC_CHECK_RD_FULL_SCREEN, &CDlgRandomDot::OnFullScreen)
  ON_EN_CHANGE(IDC_EDIT_RD_DOT_COUNT, &CDlgRandomDot::OnDotCountChange)
  ON_EN_CHANGE(IDC_EDIT_RD_AREA_WIDTH, &CDlgRandomDot::OnAreaChange)
  ON_EN_CHANGE(IDC_EDIT_RD_AREA_HEIGHT, &CDlgRandomDot::OnAreaChange)
  ON_BN_CLICKED(IDC_CHECK_RD_SHOW_FIXPOINT, &CDlgRandomDot::OnShowFixPoint)
  ON_BN_CLICKED(IDC_BUTTON_RD_SET_FIXPOINT, &CDlgRandomDot::OnSetFixPoint)
  ON_BN_CLICKED(IDC_BUTTON_RD_FOREGROUND, &CDlgRandomDot::OnForeground)
  ON_BN_CLICKED(IDC_BUTTON_RD_BACKGROUND, &CDlgRandomDot::OnBackground)
  ON_BN_CLICKED(IDC_BUTTON_RD_BASIC_SETUP, &CDlgRandomDot::OnBasicSetup)
END_MESSAGE_MAP()

CDlgRandomDot::CDlgRandomDot(CStimParaqvVisualqvRdmDotqv* item, CWnd* parent) : CDialog(IDD, parent), m_pItem(item) {}

void CDlgRandomDot::DoDataExchange(CDataExchange* pDX) {
  // The order below matters to none of the handlers that test the result of UpdateData: they go on
  // only after a complete exchange.
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_EDIT_RD_TRIGGER, m_nTrigger);
  DDX_Text(pDX, IDC_EDIT_RD_TIME, m_nTime);
  DDX_Text(pDX, IDC_EDIT_RD_INTERVAL, m_nInterval);
  DDX_Text(pDX, IDC_EDIT_RD_TRIAL, m_nTrial);
  DDX_Text(pDX, IDC_EDIT_RD_DOT_WIDTH, m_nDotWidth);
  DDX_Text(pDX, IDC_EDIT_RD_DOT_HEIGHT, m_nDotHeight);
  DDX_Text(pDX, IDC_EDIT_RD_BORDER_X, m_nBorderX);
  DDX_Text(pDX, IDC_EDIT_RD_BORDER_Y, m_nBorderY);
  DDX_Text(pDX, IDC_EDIT_RD_LOCATION_X, m_nLocationX);
  DDX_Text(pDX, IDC_EDIT_RD_LOCATION_Y, m_nLocationY);
  DDX_Text(pDX, IDC_EDIT_RD_AREA_WIDTH, m_nAreaWidth);
  DDX_Text(pDX, IDC_EDIT_RD_AREA_HEIGHT, m_nAreaHeight);
  DDX_Text(pDX, IDC_EDIT_RD_DOT_COUNT, m_nDotCount);
  DDX_Check(pDX, IDC_CHECK_RD_CENTER, m_bCenter);
  DDX_Check(pDX, IDC_CHECK_RD_FULL_SCREEN, m_bFullScreen);
  DDX_Check(pDX, IDC_CHECK_RD_NO_OVERLAP, m_bNoOverlap);
  DDX_Check(pDX, IDC_CHECK_RD_CIRCLE, m_bCircle);
  DDX_Check(pDX, IDC_CHECK_RD_RECT, m_bRect);
  DDX_Check(pDX, IDC_CHECK_RD_SHOW_FIXPOINT, m_bShowFixPoint);
}

void CDlgRandomDot::loadFromItem() {
  // The item is dereferenced without a test here and in the handlers, so the dialog must be given
  // one, and it must outlive the dialog.
  CStimParaqvVisualqvRdmDot& it = *m_pItem;
  it.showTrigger(m_nTrigger);
  // Interval and time are floats in the item and ints here; the casts cut the fraction, so 250.9
  // is shown as 250.
  m_nInterval = static_cast<int>(it.m_fIntvlTime);
  m_nTime = static_cast<int>(it.m_fStimTime);
  m_nTrial = it.m_nTrial;
  m_nDotWidth = it.m_nDotWidth;
  m_nDotHeight = it.m_nDotHeight;
  m_nBorderX = it.m_nBorderX;
  m_nBorderY = it.m_nBorderY;
  m_nAreaWidth = it.m_nAreaWidth;
  m_nAreaHeight = it.m_nAreaHeight;
  m_nDotCount = it.m_nDotCount;
  m_nLocationX = it.m_nLocationX;
  m_nLocationY = it.m_nLocationY;
  m_bCenter = it.m_bCenter;
  m_bFullScreen = it.m_bFullScreen;
  m_bNoOverlap = it.m_bNoOverlap;
  // The item has one shape number where the dialog has two boxes; a number that matches neither
  // constant leaves both unchecked.
  m_bCircle = it.m_nDotShape == CStimParaqvVisualqvRdmDot::kShapeEllipse;
  m_bRect = it.m_nDotShape == CStimParaqvVisualqvRdmDot::kShapeRect;
  if (GetSafeHwnd()) {
    // Writing the edit fields raises the same change notices as typing. The flag makes
    // OnDotCountChange and OnAreaChange return at once, so they do not read the controls back
    // while these are only partly filled.
    m_bLoading = true;
    UpdateData(FALSE);
    m_bLoading = false;
  }
}

// The dot shape is not written here, because OnCircle and OnRect have stored it when clicked.
// Returns false, with the item unchanged, when a field does not parse.
bool CDlgRandomDot::applyToItem() {
  if (!UpdateData(TRUE)) return false;
  CStimParaqvVisualqvRdmDot& it = *m_pItem;
  it.setTrgValue2TrgPkg(m_nTrigger, m_nTrigger, m_nTrigger, 0);
  it.setIntvlTime(static_cast<float>(m_nInterval));
  it.setStimTime(static_cast<float>(m_nTime));
  it.setTrial(m_nTrial);
  it.m_nLocationX = m_nLocationX;
  it.m_nLocationY = m_nLocationY;
  it.m_nDotWidth = m_nDotWidth;
  it.m_nDotHeight = m_nDotHeight;
  it.m_nBorderX = m_nBorderX;
  it.m_nBorderY = m_nBorderY;
  it.m_nAreaWidth = m_nAreaWidth;
  it.m_nAreaHeight = m_nAreaHeight;
  // Clamped again although OnDotCountChange does so during typing, so the item gets a count within
  // the limits whichever way the number came into the field.
  it.m_nDotCount = CStimParaqvVisualqvRdmDot::clampDotCount(m_nDotCount);
  it.m_bNoOverlap = m_bNoOverlap;
  it.m_bCenter = m_bCenter != 0;
  it.m_bFullScreen = m_bFullScreen != 0;
  return true;
}

BOOL CDlgRandomDot::OnInitDialog() {
  CDialog::OnInitDialog();
  // Follows the base call, which fills the controls from the members as constructed; this replaces
  // them with the item's values.
  loadFromItem();
  return TRUE;
}

void CDlgRandomDot::OnOK() {
  if (!applyToItem()) return;
  // Must follow applyToItem, so that the dots are placed with the new count, size, border and
  // area. It runs only on OK, and after a failed parse neither this nor the closing happens.
  m_pItem->generatePositions();
  EndDialog(IDOK);
}

void CDlgRandomDot::OnCircle() {
  // Reads the one box directly and not through UpdateData, so an unfinished number elsewhere does
  // not get in the way.
  m_bCircle = IsDlgButtonChecked(IDC_CHECK_RD_CIRCLE) == BST_CHECKED;
  // Goes to the item at once. Unchecking stores 0.
  m_pItem->m_nDotShape = m_bCircle ? CStimParaqvVisualqvRdmDot::kShapeEllipse : 0;
  // While the circle is checked the other shape cannot be clicked; unchecking it frees the "Rect"
  // box again.
  if (CWnd* w = GetDlgItem(IDC_CHECK_RD_RECT)) w->EnableWindow(!m_bCircle);
}

void CDlgRandomDot::OnRect() {
  m_bRect = IsDlgButtonChecked(IDC_CHECK_RD_RECT) == BST_CHECKED;
  // The mirror image of OnCircle: this box sets the rectangle, or 0 when cleared, and locks the
  // "Circle" box while it is on.
  m_pItem->m_nDotShape = m_bRect ? CStimParaqvVisualqvRdmDot::kShapeRect : 0;
  if (CWnd* w = GetDlgItem(IDC_CHECK_RD_CIRCLE)) w->EnableWindow(!m_bRect);
}

void CDlgRandomDot::recentre() {
  // Half of the space left over becomes the margin: on a 1920 by 1080 screen a 600 by 600 area
  // gives X = (1920 - 600) * 0.5 = 660 and Y = (1080 - 600) * 0.5 = 240. An odd remainder is cut,
  // and an area wider than the screen gives a negative X: 2000 gives -40.
  m_nLocationX = static_cast<int>((GetSystemMetrics(SM_CXSCREEN) - m_nAreaWidth) * 0.5);
  m_nLocationY = static_cast<int>((GetSystemMetrics(SM_CYSCREEN) - m_nAreaHeight) * 0.5);
  m_bLoading = true;
  // Writes every member to its control, not only the location, so callers must have read the
  // controls first or typed values would be lost.
  UpdateData(FALSE);
  m_bLoading = false;
}

void CDlgRandomDot::OnCenter() {
  // Reads the area as typed before centring. Clearing the box keeps the last location.
  if (!UpdateData(TRUE)) return;
  if (m_bCenter) recentre();
}

void CDlgRandomDot::OnFullScreen() {
  if (!UpdateData(TRUE)) return;
  // Clearing the box leaves the area at its present size.
  if (!m_bFullScreen) return;
  m_nAreaWidth = GetSystemMetrics(SM_CXSCREEN);
  m_nAreaHeight = GetSystemMetrics(SM_CYSCREEN);
  if (m_bCenter) m_nLocationX = 0;
  // Both area fields are about to change; with the flag up, OnAreaChange does not run in the
  // middle of the refill.
  m_bLoading = true;
  UpdateData(FALSE);
  m_bLoading = false;
}

void CDlgRandomDot::OnDotCountChange() {
  // The change came from the dialog itself, so there is nothing typed to check.
  if (m_bLoading) return;
  if (!UpdateData(TRUE)) return;
  const int typed = m_nDotCount;
  m_nDotCount = CStimParaqvVisualqvRdmDot::clampDotCount(typed);
  // The field is rewritten only when the clamp changed the number, so ordinary typing is not
  // disturbed by having its text replaced.
  if (m_nDotCount != typed) {
    m_bLoading = true;
    // SetDlgItemInt takes a UINT; the final TRUE has it treated as signed, so the cast does not
    // alter the number shown. The flag is up because this write raises the same change notice
    // again.
    SetDlgItemInt(IDC_EDIT_RD_DOT_COUNT, UINT(m_nDotCount), TRUE);
    m_bLoading = false;
  }
}

// Every change reads the controls and recentres while "Center" is checked.
void CDlgRandomDot::OnAreaChange() {
  // recentre and the other refills write these fields as well; without this test their own notices
  // would start another round of centring.
  if (m_bLoading) return;
  if (!UpdateData(TRUE)) return;
  if (m_bCenter) recentre();
}

void CDlgRandomDot::OnShowFixPoint() {
  const bool on = IsDlgButtonChecked(IDC_CHECK_RD_SHOW_FIXPOINT) == BST_CHECKED;
  // Clearing the box goes to the item immediately. Checking it only unlocks the button, and
  // OnSetFixPoint makes the call with 1.
  if (!on) m_pItem->setupFixPoint(0);
  if (CWnd* w = GetDlgItem(IDC_BUTTON_RD_SET_FIXPOINT)) w->EnableWindow(on);
}

void CDlgRandomDot::OnSetFixPoint() { m_pItem->setupFixPoint(1); }

void CDlgRandomDot::OnForeground() {
  CColorDialog dlg(0, CC_FULLOPEN | CC_RGBINIT);
  // m_crDot changes only if the picker is confirmed, and without waiting for the dialog's own OK.
  if (dlg.DoModal() == IDOK) m_pItem->m_crDot = dlg.GetColor();
}

void CDlgRandomDot::OnBackground() { m_pItem->setStimColorBkgrnd(); }

void CDlgRandomDot::OnBasicSetup() {
  // Stores the typed values first, since the reload at the end replaces all the fields with the
  // item's. A field that does not parse keeps the setup from opening. Dot positions are left to
  // OnOK.
  if (!applyToItem()) return;
  m_pItem->showBasicStimSetup(false);
  loadFromItem();
}
