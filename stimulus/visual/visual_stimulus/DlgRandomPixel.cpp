// The random-pixel dialog: its template, the channel switches acting on the item at once, the
// centred or full-screen area, and what Ok applies.
#include "stimulus/visual/visual_stimulus/DlgRandomPixel.h"

#include "stimulus/visual/visual_stimulus/RandomPixel.h"

#include "afxui/WndClass.h"

namespace {

using afxui::Control;

// Runs the dialog that edits one random-pixel item. On opening, load() copies the item's values
// into the members and show() pushes them to the controls; on Ok, or before the basic setup,
// apply() pulls the controls back and writes the item. The colour switches bypass that path and
// write the item as soon as they are clicked. Handlers that rewrite fields first pull the controls
// with UpdateData(TRUE), change members, then call show(), because show() overwrites every
// exchanged field with its member. When a field does not parse, the pull fails and the handler
// stops before it touches the item.
const afxui::DialogTemplateRegistration registerRandomPixel({
    .id = IDD_DLG_RANDOM_PIXEL,
    .caption = "Random pixel dialog",
    .cx = 260,
    .cy = 170,
    .controls = {
        {IDC_CHECK_RP_RED, Control::CheckBox, "Red", 7, 9, 40, 10, WS_TABSTOP},
        {IDC_CHECK_RP_BLUE, Control::CheckBox, "Blue", 50, 9, 40, 10, WS_TABSTOP},
        {IDC_CHECK_RP_GREEN, Control::CheckBox, "Green", 93, 9, 40, 10, WS_TABSTOP},
        {IDC_CHECK_RP_GREY, Control::CheckBox, "White and black", 136, 9, 80, 10, WS_TABSTOP},
        {0, Control::GroupBox, "Show area", 7, 25, 120, 48},
        {0, Control::Text, "Width", 14, 40, 30, 8},
        {IDC_EDIT_RP_WIDTH, Control::Edit, "", 50, 38, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, Control::Text, "Height", 14, 56, 30, 8},
        {IDC_EDIT_RP_HEIGHT, Control::Edit, "", 50, 54, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, Control::GroupBox, "Location", 133, 25, 120, 48},
        {0, Control::Text, "X", 140, 40, 10, 8},
        {IDC_EDIT_RP_X, Control::Edit, "", 155, 38, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, Control::Text, "Y", 140, 56, 10, 8},
        {IDC_EDIT_RP_Y, Control::Edit, "", 155, 54, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_CHECK_RP_FULL_SCREEN, Control::CheckBox, "Full Screen", 7, 80, 60, 10, WS_TABSTOP},
        {IDC_CHECK_RP_CENTER, Control::CheckBox, "Center", 70, 80, 50, 10, WS_TABSTOP},
        {IDC_CHECK_RP_SHOW_FIXPOINT, Control::CheckBox, "Show fix point", 125, 80, 65, 10, WS_TABSTOP},
        {0, Control::Text, "Time", 7, 100, 30, 8},
        {IDC_EDIT_RP_TIME, Control::Edit, "", 40, 98, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, Control::Text, "Interval", 90, 100, 30, 8},
        {IDC_EDIT_RP_INTERVAL, Control::Edit, "", 125, 98, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, Control::Text, "Trial", 7, 118, 30, 8},
        {IDC_EDIT_RP_TRIAL, Control::Edit, "", 40, 116, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, Control::Text, "Trigger", 90, 118, 30, 8},
        {IDC_EDIT_RP_TRIGGER, Control::Edit, "", 125, 116, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_BUTTON_RP_SET_FIXPOINT, Control::PushButton, "Set fix point", 7, 146, 60, 14, WS_TABSTOP},
        {IDC_BUTTON_RP_BASIC_SETUP, Control::PushButton, "Basic Setup", 72, 146, 60, 14, WS_TABSTOP},
        {IDOK, Control::DefPushButton, "Ok", 145, 146, 50, 14, WS_TABSTOP},
        {IDCANCEL, Control::PushButton, "Cancel", 203, 146, 50, 14, WS_TABSTOP},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgRandomPixel, CDialog)

BEGIN_MESSAGE_MAP(CDlgRandomPixel, CDialog)
  ON_BN_CLICKED(IDC_CHECK_RP_RED, &CDlgRandomPixel::OnRed)
  ON_BN_CLICKED(IDC_CHECK_RP_GREEN, &CDlgRandomPixel::OnGreen)
  ON_BN_CLICKED(IDC_CHECK_RP_BLUE, &CDlgRandomPixel::OnBlue)
  ON_BN_CLICKED(IDC_CHECK_RP_GREY, &CDlgRandomPixel::OnGrey)
  ON_EN_CHANGE(IDC_EDIT_RP_WIDTH, &CDlgRandomPixel::OnSizeChange)
  ON_EN_CHANGE(IDC_EDIT_RP_HEIGHT, &CDlgRandomPixel::OnSizeChange)
  ON_BN_CLICKED(IDC_CHECK_RP_FULL_SCREEN, &CDlgRandomPixel::OnFullScreen)
  ON_BN_CLICKED(IDC_CHECK_RP_CENTER, &CDlgRandomPixel::OnCenter)
  ON_BN_CLICKED(IDC_BUTTON_RP_SET_FIXPOINT, &CDlgRandomPixel::OnSetFixPoint)
  ON_BN_CLICKED(IDC_BUTTON_RP_BASIC_SETUP, &CDlgRandomPixel::OnBasicSetup)
END_MESSAGE_MAP()

CDlgRandomPixel::CDlgRandomPixel(CStimParaqvVisualqvRdmPixelqv* item, CWnd* parent)
    : CDialog(IDD, parent), m_pItem(item) {}

CDlgRandomPixel::~CDlgRandomPixel() = default;

// Runs in both directions: UpdateData(TRUE) fills the members from the controls, UpdateData(FALSE)
// does the reverse. A control missing from this list would be neither shown nor read. The numeric
// members are ints, so text that is no integer makes the pull fail, and the handlers take that as
// the signal to stop.
void CDlgRandomPixel::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Check(pDX, IDC_CHECK_RP_RED, m_bRed);
  DDX_Check(pDX, IDC_CHECK_RP_GREEN, m_bGreen);
  DDX_Check(pDX, IDC_CHECK_RP_BLUE, m_bBlue);
  DDX_Check(pDX, IDC_CHECK_RP_GREY, m_bGrey);
  DDX_Text(pDX, IDC_EDIT_RP_WIDTH, m_nWidth);
  DDX_Text(pDX, IDC_EDIT_RP_HEIGHT, m_nHeight);
  DDX_Check(pDX, IDC_CHECK_RP_FULL_SCREEN, m_bFullScreen);
  DDX_Check(pDX, IDC_CHECK_RP_CENTER, m_bCenter);
  DDX_Text(pDX, IDC_EDIT_RP_X, m_nX);
  DDX_Text(pDX, IDC_EDIT_RP_Y, m_nY);
  DDX_Text(pDX, IDC_EDIT_RP_TIME, m_nTime);
  DDX_Text(pDX, IDC_EDIT_RP_INTERVAL, m_nInterval);
  DDX_Text(pDX, IDC_EDIT_RP_TRIAL, m_nTrial);
  DDX_Text(pDX, IDC_EDIT_RP_TRIGGER, m_nTrigger);
  DDX_Check(pDX, IDC_CHECK_RP_SHOW_FIXPOINT, m_bShowFixPoint);
}

// Writes all exchanged members at once, not just the changed ones. Call it only after a successful
// pull or a load(), or text typed since the last exchange is replaced by old member values.
void CDlgRandomPixel::show() {
  UpdateData(FALSE);
}

void CDlgRandomPixel::load() {
  m_pItem->showTrigger(m_nTrigger);
  // The item keeps its times as floats while the dialog edits whole numbers, so the cast drops the
  // fraction: 16.7 is shown as 16, and a later apply() stores 16.
  m_nTime = static_cast<int>(m_pItem->m_fStimTime);
  m_nInterval = static_cast<int>(m_pItem->m_fIntvlTime);
  m_nTrial = m_pItem->m_nTrial;
  m_nWidth = m_pItem->m_nAreaWidth;
  m_nHeight = m_pItem->m_nAreaHeight;
  m_nX = m_pItem->m_nLeft;
  m_nY = m_pItem->m_nTop;
  m_bCenter = m_pItem->m_bCenter ? 1 : 0;
  m_bFullScreen = m_pItem->m_bFullScreen ? 1 : 0;
  // The controls can only be written once the window exists; without one, load() just fills the
  // members.
  if (GetSafeHwnd()) show();
}

bool CDlgRandomPixel::apply() {
  // The pull comes before the first write, so a field that does not parse leaves the item wholly
  // unchanged rather than half updated.
  if (!UpdateData(TRUE)) return false;
  m_pItem->setTrgValue2TrgPkg(m_nTrigger, m_nTrigger, m_nTrigger, 0);
  m_pItem->setTrial(m_nTrial);
  m_pItem->setStimTime(static_cast<float>(m_nTime));
  m_pItem->setIntvlTime(static_cast<float>(m_nInterval));
  m_pItem->m_nAreaHeight = m_nHeight;
  m_pItem->m_nAreaWidth = m_nWidth;
  m_pItem->m_nLeft = m_nX;
  m_pItem->m_nTop = m_nY;
  m_pItem->m_bCenter = m_bCenter != 0;
  return true;
}

// Computes the top left corner that puts the area in the middle of the primary screen. On a 1920
// by 1080 screen a 400 by 400 area gives x = (1920 - 400) * 0.5 = 760 and y = 340. An odd
// remainder is cut towards zero, so a width of 401 gives 759, and an area wider than the screen
// gives a negative x. Only the members change; the caller has to follow with show().
void CDlgRandomPixel::centre() {
  m_nX = static_cast<int>((GetSystemMetrics(SM_CXSCREEN) - m_nWidth) * 0.5);
  m_nY = static_cast<int>((GetSystemMetrics(SM_CYSCREEN) - m_nHeight) * 0.5);
}

BOOL CDlgRandomPixel::OnInitDialog() {
  CDialog::OnInitDialog();
  // The window exists by now, so load() also refreshes the controls, replacing what the base class
  // call put there from the member defaults.
  if (m_pItem) load();
  // The colour boxes are greyed while the grey mode is on, the same rule OnGrey keeps up after
  // each click.
  for (UINT id : {IDC_CHECK_RP_RED, IDC_CHECK_RP_GREEN, IDC_CHECK_RP_BLUE})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(!m_bGrey);
  return TRUE;
}

void CDlgRandomPixel::OnOK() {
  // Returning without EndDialog keeps the dialog open so that the bad field can be corrected.
  // Without an item there is nothing to apply and the dialog simply closes.
  if (m_pItem && !apply()) return;
  EndDialog(IDOK);
}

// Writes the item directly, so the change stands even if the dialog is then cancelled. The pull
// covers the whole dialog: an unreadable number in any edit field keeps the switch from reaching
// the item.
void CDlgRandomPixel::OnRed() {
  if (UpdateData(TRUE) && m_pItem) m_pItem->m_bRed = m_bRed;
}
void CDlgRandomPixel::OnGreen() {
  if (UpdateData(TRUE) && m_pItem) m_pItem->m_bGreen = m_bGreen;
}
void CDlgRandomPixel::OnBlue() {
  if (UpdateData(TRUE) && m_pItem) m_pItem->m_bBlue = m_bBlue;
}

// Reads just its own box instead of pulling the whole dialog, so a half-typed number elsewhere
// cannot block the switch or leave the colour boxes in the wrong state.
void CDlgRandomPixel::OnGrey() {
  m_bGrey = IsDlgButtonChecked(IDC_CHECK_RP_GREY) == BST_CHECKED;
  if (m_pItem) m_pItem->m_bGrey = m_bGrey;
  for (UINT id : {IDC_CHECK_RP_RED, IDC_CHECK_RP_GREEN, IDC_CHECK_RP_BLUE})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(!m_bGrey);
}

void CDlgRandomPixel::OnSizeChange() {
  // Fires on each change of the text, including moments when the field is empty or half typed;
  // those fail to parse and leave the location alone.
  if (!UpdateData(TRUE)) return;
  // With centring on, the location depends on the size, so it is worked out again: widening the
  // area from 400 to 600 on a 1920 wide screen moves x from 760 to 660.
  if (m_bCenter) {
    centre();
    show();
  }
}

void CDlgRandomPixel::OnFullScreen() {
  if (!UpdateData(TRUE)) return;
  // Ticking overwrites the typed size with that of the primary screen. The former size is not
  // kept, so unticking leaves the numbers as they are.
  if (m_bFullScreen) {
    m_nWidth = GetSystemMetrics(SM_CXSCREEN);
    m_nHeight = GetSystemMetrics(SM_CYSCREEN);
    m_nX = 0;
    show();
  }
}

void CDlgRandomPixel::OnCenter() {
  // Although only the location changes, show() rewrites all fields; this pull keeps a time or
  // trial number typed just before the click.
  if (!UpdateData(TRUE)) return;
  centre();
  show();
}

// Works on the item alone: the dialog's fields are neither applied nor reloaded, so pending edits
// stay in the controls.
void CDlgRandomPixel::OnSetFixPoint() {
  if (m_pItem) m_pItem->setupFixPoint(1);
}

void CDlgRandomPixel::OnBasicSetup() {
  // Applying first hands the typed values to the item before the setup runs. Without it the load()
  // below would replace them with the item's older ones. A field that does not parse stops the
  // setup from opening.
  if (!m_pItem || !apply()) return;
  m_pItem->showBasicStimSetup(false);
  // Runs whatever the outcome of the setup, so the fields again match the item.
  load();
}
