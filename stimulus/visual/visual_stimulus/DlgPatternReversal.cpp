// The "Block Board Settings" dialog: its template, and the board settings it applies to both
// boards of a pattern-reversal item.
#include "stimulus/visual/visual_stimulus/DlgPatternReversal.h"

#include "stimulus/visual/visual_stimulus/PatternReversal.h"

#include "afxui/CommonDialogs.h"
#include "afxui/WndClass.h"

namespace {

using afxui::Control;

// Edits the check board settings of one pattern-reversal item in a modal dialog. loadFromItem
// shows the first board's values, and applyToItem writes the first board and copies it over the
// second, so the two leave the dialog with the same settings. The buttons and check boxes that
// change a board directly do so on both, for the same reason. Handlers that end in a reload apply
// the controls first, because loadFromItem overwrites the fields it covers. Timing, trials,
// trigger and name belong to the item itself and not to a board.
const afxui::DialogTemplateRegistration registerPatternReversal({
    .id = IDD_DLG_PATTERN_REVERSAL,
    .caption = "Block Board Settings",
    .cx = 300,
    .cy = 220,
    .controls = {
        {0, Control::GroupBox, "Board size", 7, 7, 140, 48},
        {0, Control::Text, "Width", 14, 22, 30, 8},
        {IDC_EDIT_PR_BOARD_WIDTH, Control::Edit, "", 50, 20, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, Control::Text, "Height", 14, 38, 30, 8},
        {IDC_EDIT_PR_BOARD_HEIGHT, Control::Edit, "", 50, 36, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, Control::GroupBox, "Block size", 153, 7, 140, 48},
        {0, Control::Text, "Width", 160, 22, 30, 8},
        {IDC_EDIT_PR_BLOCK_WIDTH, Control::Edit, "", 196, 20, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, Control::Text, "Height", 160, 38, 30, 8},
        {IDC_EDIT_PR_BLOCK_HEIGHT, Control::Edit, "", 196, 36, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_CHECK_PR_FULL_SCREEN, Control::CheckBox, "Full screen", 7, 62, 60, 10, WS_TABSTOP},
        {IDC_CHECK_PR_FULL_BLOCK, Control::CheckBox, "Full block", 75, 62, 60, 10, WS_TABSTOP},
        {IDC_CHECK_PR_CIRCLE, Control::CheckBox, "Show circle", 143, 62, 60, 10, WS_TABSTOP},
        {IDC_CHECK_PR_SIDE_EQUAL, Control::CheckBox, "Side equal", 211, 62, 60, 10, WS_TABSTOP},
        {IDC_RADIO_PR_FULL_FIELD, Control::RadioButton, "Full Field", 7, 80, 70, 10, WS_GROUP | WS_TABSTOP},
        {IDC_RADIO_PR_RIGHT_HALF, Control::RadioButton, "Right half field", 80, 80, 70, 10, 0},
        {IDC_RADIO_PR_LEFT_HALF, Control::RadioButton, "Left  half field", 153, 80, 70, 10, 0},
        {IDC_RADIO_PR_RIGHT_UP, Control::RadioButton, "Right up field", 7, 94, 70, 10, 0},
        {IDC_RADIO_PR_RIGHT_DOWN, Control::RadioButton, "Right down field", 80, 94, 70, 10, 0},
        {IDC_RADIO_PR_LEFT_UP, Control::RadioButton, "Left up  field", 153, 94, 70, 10, 0},
        {IDC_RADIO_PR_LEFT_DOWN, Control::RadioButton, "Left down field", 226, 94, 70, 10, 0},
        {0, Control::Text, "Name", 7, 114, 40, 8, WS_GROUP},
        {IDC_EDIT_PR_NAME, Control::Edit, "", 60, 112, 90, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, Control::Text, "Present time(ms)", 7, 132, 55, 8},
        {IDC_EDIT_PR_PRESENT_TIME, Control::Edit, "", 60, 130, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, Control::Text, "Interval (ms)", 110, 132, 45, 8},
        {IDC_EDIT_PR_INTERVAL, Control::Edit, "", 158, 130, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, Control::Text, "Trial", 7, 150, 40, 8},
        {IDC_EDIT_PR_TRIAL, Control::Edit, "", 60, 148, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, Control::Text, "Trigger", 110, 150, 40, 8},
        {IDC_EDIT_PR_TRIGGER, Control::Edit, "", 158, 148, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_BUTTON_PR_FIXPOINT, Control::PushButton, "Setup fixing point", 7, 172, 70, 14, WS_TABSTOP},
        {IDC_BUTTON_PR_BACKGROUND, Control::PushButton, "Background", 82, 172, 55, 14, WS_TABSTOP},
        {IDC_BUTTON_PR_FOREGROUND, Control::PushButton, "Foreground", 142, 172, 55, 14, WS_TABSTOP},
        {IDC_BUTTON_PR_BASIC_SETUP, Control::PushButton, "Basic Setup", 202, 172, 55, 14, WS_TABSTOP},
        {IDOK, Control::DefPushButton, "OK", 182, 199, 50, 14, WS_TABSTOP},
        {IDCANCEL, Control::PushButton, "Cancel", 243, 199, 50, 14, WS_TABSTOP},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgPatternReversal, CDialog)

BEGIN_MESSAGE_MAP(CDlgPatternReversal, CDialog)
  ON_BN_CLICKED(IDC_CHECK_PR_FULL_SCREEN, &CDlgPatternReversal::OnFullScreen)
  ON_BN_CLICKED(IDC_CHECK_PR_FULL_BLOCK, &CDlgPatternReversal::OnFullBlock)
  ON_BN_CLICKED(IDC_CHECK_PR_CIRCLE, &CDlgPatternReversal::OnCircle)
  ON_BN_CLICKED(IDC_CHECK_PR_SIDE_EQUAL, &CDlgPatternReversal::OnSideEqual)
  ON_BN_CLICKED(IDC_RADIO_PR_FULL_FIELD, &CDlgPatternReversal::OnFullField)
  ON_BN_CLICKED(IDC_BUTTON_PR_FIXPOINT, &CDlgPatternReversal::OnFixPoint)
  ON_BN_CLICKED(IDC_BUTTON_PR_BACKGROUND, &CDlgPatternReversal::OnBackground)
  ON_BN_CLICKED(IDC_BUTTON_PR_FOREGROUND, &CDlgPatternReversal::OnForeground)
  ON_BN_CLICKED(IDC_BUTTON_PR_BASIC_SETUP, &CDlgPatternReversal::OnBasicSetup)
END_MESSAGE_MAP()

CDlgPatternReversal::CDlgPatternReversal(CStimParaqvVisualqvPatternReversalqv* item, CWnd* parent)
    : CDialog(IDD, parent) {
  // The fallback item keeps m_pItem non-null, which every handler below counts on. An item passed
  // in stays the caller's and has to live as long as the dialog.
  if (!item) {
    m_pOwned = std::make_unique<CStimParaqvVisualqvPatternReversalqv>();
    item = m_pOwned.get();
  }
  m_pItem = item;
}

// The item type is complete here, as the unique_ptr's deleter requires; in the header it is only a
// forward declaration.
CDlgPatternReversal::~CDlgPatternReversal() = default;

void CDlgPatternReversal::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_EDIT_PR_BOARD_WIDTH, m_nBoardWidth);
  DDX_Text(pDX, IDC_EDIT_PR_BOARD_HEIGHT, m_nBoardHeight);
  DDX_Text(pDX, IDC_EDIT_PR_BLOCK_WIDTH, m_nBlockWidth);
  DDX_Text(pDX, IDC_EDIT_PR_BLOCK_HEIGHT, m_nBlockHeight);
  DDX_Check(pDX, IDC_CHECK_PR_FULL_SCREEN, m_bFullScreen);
  DDX_Check(pDX, IDC_CHECK_PR_FULL_BLOCK, m_bFullBlock);
  DDX_Check(pDX, IDC_CHECK_PR_CIRCLE, m_bCircle);
  DDX_Check(pDX, IDC_CHECK_PR_SIDE_EQUAL, m_bSideEqual);
  // Takes the id of the group's first radio and yields a zero-based index in template order: "Full
  // Field" is 0, "Right half field" 1 and "Left down field" 6. The group ends at the "Name" label,
  // which carries the next WS_GROUP.
  DDX_Radio(pDX, IDC_RADIO_PR_FULL_FIELD, m_nField);
  DDX_Text(pDX, IDC_EDIT_PR_NAME, m_strName);
  DDX_Text(pDX, IDC_EDIT_PR_PRESENT_TIME, m_nPresentTime);
  // Exchanged as a float, so 16.7 survives a load and an apply; the present time is an int and
  // loses its fraction.
  DDX_Text(pDX, IDC_EDIT_PR_INTERVAL, m_fInterval);
  DDX_Text(pDX, IDC_EDIT_PR_TRIAL, m_nTrial);
  DDX_Text(pDX, IDC_EDIT_PR_TRIGGER, m_nTrigger);
}

void CDlgPatternReversal::loadFromItem() {
  // Board 0 stands for both, since applyToItem makes board 1 a copy of it.
  const CCheckBoardqv& b = m_pItem->m_board[0];
  m_nBlockWidth = b.m_nBlockWidth;
  m_nBlockHeight = b.m_nBlockHeight;
  m_nBoardWidth = b.m_nBoardWidth;
  m_nBoardHeight = b.m_nBoardHeight;
  m_pItem->showTrigger(m_nTrigger);
  m_nPresentTime = static_cast<int>(m_pItem->m_fStimTime);
  m_fInterval = m_pItem->m_fIntvlTime;
  m_nTrial = m_pItem->m_nTrial;
  m_strName = m_pItem->m_strStimName;
  // There are seven field radios, 0 to 6. A value outside them, such as 9, selects "Full Field".
  m_nField = b.m_nField >= 0 && b.m_nField <= 6 ? b.m_nField : 0;
  // Lets the members be filled before the window exists, when there are no controls to update.
  if (GetSafeHwnd()) UpdateData(FALSE);
}

bool CDlgPatternReversal::applyToItem() {
  // Returns before the first write, so one bad field leaves boards and item as they were.
  if (!UpdateData(TRUE)) return false;
  CCheckBoardqv* boards = m_pItem->m_board;
  boards[0].m_nBlockWidth = m_nBlockWidth;
  boards[0].m_nBlockHeight = m_nBlockHeight;
  boards[0].setSizeCheckboard(m_nBoardWidth, m_nBoardHeight);
  boards[0].m_nField = m_nField;
  // Copies the whole board, not just the sizes above, so it must stay after the last write to
  // boards[0]; a value set later would reach one board only.
  boards[1] = boards[0];
  m_pItem->setTrgValue2TrgPkg(m_nTrigger, m_nTrigger, m_nTrigger, 0);
  m_pItem->setStimTime(static_cast<float>(m_nPresentTime));
  m_pItem->setIntvlTime(m_fInterval);
  m_pItem->setTrial(m_nTrial);
  m_pItem->setStimName(m_strName);
  return true;
}

BOOL CDlgPatternReversal::OnInitDialog() {
  CDialog::OnInitDialog();
  // Runs after the base class has done its own exchange, so the item's values are the ones left
  // showing.
  loadFromItem();
  return TRUE;
}

void CDlgPatternReversal::OnOK() {
  // A field that does not parse keeps the dialog open, with nothing written to the item.
  if (!applyToItem()) return;
  EndDialog(IDOK);
}

void CDlgPatternReversal::OnFullScreen() {
  if (!UpdateData(TRUE)) return;
  if (m_bFullScreen) {
    // SM_CXSCREEN and SM_CYSCREEN give the primary screen in pixels, so a 1920 by 1080 screen
    // makes the board 1920 by 1080. Clearing the box does not bring the earlier size back.
    m_nBoardWidth = GetSystemMetrics(SM_CXSCREEN);
    m_nBoardHeight = GetSystemMetrics(SM_CYSCREEN);
    // Must come before applyToItem, which reads the edit fields again: without it the old sizes
    // still in the controls would overwrite the two members just set.
    UpdateData(FALSE);
    applyToItem();
  } else if (CWnd* w = GetDlgItem(IDC_CHECK_PR_FULL_BLOCK)) {
    w->EnableWindow(TRUE);
  }
}

void CDlgPatternReversal::OnFullBlock() {
  // Applied first: the reload that follows would otherwise throw away the sizes just typed.
  if (!applyToItem()) return;
  // Both boards get the flag, to keep them alike; the reload then shows the block and board sizes
  // as board 0 holds them afterwards.
  for (CCheckBoardqv& b : m_pItem->m_board) b.setFullBlock(m_bFullBlock);
  loadFromItem();
}

void CDlgPatternReversal::OnCircle() {
  if (!UpdateData(TRUE)) return;
  // Written to the boards at once and not on OK. Switching on goes through setDrawCircle,
  // switching off just clears the flag.
  for (CCheckBoardqv& b : m_pItem->m_board) {
    if (m_bCircle) b.setDrawCircle(1);
    else b.m_bCircle = 0;
  }
  // The two colour buttons are usable only while the circle is off.
  for (UINT id : {IDC_BUTTON_PR_BACKGROUND, IDC_BUTTON_PR_FOREGROUND})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(!m_bCircle);
}

void CDlgPatternReversal::OnSideEqual() {
  // Applied first: the reload that follows would otherwise throw away the sizes just typed.
  if (!applyToItem()) return;
  // Done on each board, as in OnFullBlock, so that reading back board 0 alone still describes the
  // pair.
  for (CCheckBoardqv& b : m_pItem->m_board) b.setSideEqual(m_bSideEqual);
  loadFromItem();
}

// Only brings the members up to date. The other field radios need no handler, because applyToItem
// reads the whole group before it writes m_nField to the boards.
void CDlgPatternReversal::OnFullField() { UpdateData(TRUE); }

void CDlgPatternReversal::OnFixPoint() { m_pItem->setupFixPoint(1); }

// Shared by the two colour buttons. The picker opens on black, and the chosen colour goes into
// both boards immediately; cancelling changes neither.
void CDlgPatternReversal::chooseColour(bool foreground) {
  CColorDialog dlg(0, CC_FULLOPEN | CC_RGBINIT);
  if (dlg.DoModal() != IDOK) return;
  // The conditional in parentheses yields the member itself and not a copy, so the assignment
  // lands in the board.
  for (CCheckBoardqv& b : m_pItem->m_board) (foreground ? b.m_crForeground : b.m_crBackground) = dlg.GetColor();
}

void CDlgPatternReversal::OnBackground() { chooseColour(false); }
void CDlgPatternReversal::OnForeground() { chooseColour(true); }

void CDlgPatternReversal::OnBasicSetup() {
  // The setup opens only when the fields parse, and it then works on an item that already has the
  // typed values. The reload fetches the timing, trials or name it may have changed.
  if (!applyToItem()) return;
  m_pItem->showBasicStimSetup(false);
  loadFromItem();
}
