// The fixation-point dialog's template, its radio groups and the centred position it keeps.
#include "stimulus/visual/visual_stimulus/DlgFixPointSetup.h"

#include "afxui/CommonDialogs.h"
#include "afxui/WndClass.h"

namespace {

// Lets the user edit a fixation mark's size, shape, colour and position, working directly on the
// member m_fixPoint. Size, position and placement travel through DoDataExchange, while shape and
// colour are written at once by their click handlers. While the placement is screen centre, the
// position is derived from the size and recomputed when the dialog opens, when that button is
// clicked and when the size changes. WS_GROUP in the template separates the shape radios from the
// placement radios, so the order of the controls matters.
const afxui::DialogTemplateRegistration registerFixPointSetup({
    .id = IDD_DLG_FIXPOINT_SETUP,
    .caption = "Fixing point setup dialog",
    .cx = 236,
    .cy = 128,
    .controls = {
        {0, afxui::Control::Text, "Width", 10, 12, 30, 8},
        {IDC_EDIT_FIXPOINT_WIDTH, afxui::Control::Edit, "", 44, 10, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, afxui::Control::Text, "Height", 10, 30, 30, 8},
        {IDC_EDIT_FIXPOINT_HEIGHT, afxui::Control::Edit, "", 44, 28, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_RADIO_FIXPOINT_CIRCLE, afxui::Control::RadioButton, "Circle", 96, 12, 40, 10, WS_GROUP | WS_TABSTOP},
        {IDC_RADIO_FIXPOINT_RECT, afxui::Control::RadioButton, "Rect", 96, 30, 40, 10, 0},
        {IDC_BUTTON_FIXPOINT_COLOR, afxui::Control::PushButton, "Color", 150, 10, 50, 14, WS_GROUP | WS_TABSTOP},
        {0, afxui::Control::Text, "X", 10, 52, 10, 8},
        {IDC_EDIT_FIXPOINT_X, afxui::Control::Edit, "", 24, 50, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, afxui::Control::Text, "Y", 74, 52, 10, 8},
        {IDC_EDIT_FIXPOINT_Y, afxui::Control::Edit, "", 88, 50, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_RADIO_FIXPOINT_USER_DEFINE, afxui::Control::RadioButton, "User Define", 10, 74, 60, 10,
         WS_GROUP | WS_TABSTOP},
        {IDC_RADIO_FIXPOINT_SCREEN_CENTER, afxui::Control::RadioButton, "Screen Center", 76, 74, 70, 10, 0},
        {IDC_RADIO_FIXPOINT_IMAGE_CENTER, afxui::Control::RadioButton, "Image Center", 150, 74, 70, 10, 0},
        {IDOK, afxui::Control::DefPushButton, "OK", 122, 104, 50, 14, WS_GROUP | WS_TABSTOP},
        {IDCANCEL, afxui::Control::PushButton, "Cancel", 178, 104, 50, 14, WS_TABSTOP},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgFixPointSetup, CDialog)

BEGIN_MESSAGE_MAP(CDlgFixPointSetup, CDialog)
  ON_BN_CLICKED(IDC_RADIO_FIXPOINT_CIRCLE, &CDlgFixPointSetup::OnCircle)
  ON_BN_CLICKED(IDC_RADIO_FIXPOINT_RECT, &CDlgFixPointSetup::OnRect)
  ON_BN_CLICKED(IDC_BUTTON_FIXPOINT_COLOR, &CDlgFixPointSetup::OnColor)
  ON_BN_CLICKED(IDC_RADIO_FIXPOINT_SCREEN_CENTER, &CDlgFixPointSetup::OnScreenCenter)
  ON_EN_CHANGE(IDC_EDIT_FIXPOINT_WIDTH, &CDlgFixPointSetup::OnSizeChange)
  ON_EN_CHANGE(IDC_EDIT_FIXPOINT_HEIGHT, &CDlgFixPointSetup::OnSizeChange)
END_MESSAGE_MAP()

CDlgFixPointSetup::CDlgFixPointSetup(CWnd* parent) : CDialog(IDD, parent) {}

CDlgFixPointSetup::~CDlgFixPointSetup() = default;

void CDlgFixPointSetup::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_EDIT_FIXPOINT_WIDTH, m_fixPoint.m_nWidth);
  DDX_Text(pDX, IDC_EDIT_FIXPOINT_HEIGHT, m_fixPoint.m_nHeight);
  DDX_Text(pDX, IDC_EDIT_FIXPOINT_X, m_fixPoint.m_nX);
  DDX_Text(pDX, IDC_EDIT_FIXPOINT_Y, m_fixPoint.m_nY);
  // Stores the index of the checked button within its group: User Define 0, Screen Center 1, Image
  // Center 2. The template order must therefore agree with the placement constants of CFixPoint.
  DDX_Radio(pDX, IDC_RADIO_FIXPOINT_USER_DEFINE, m_fixPoint.m_nPlacement);
}

// Places the mark's top left corner so that its middle falls on the middle of the primary screen:
// 1920 wide with a mark of 20 gives X = 950. It changes only the members; the edits need
// UpdateData(FALSE) afterwards.
void CDlgFixPointSetup::centre() {
  m_fixPoint.m_nX = (GetSystemMetrics(SM_CXSCREEN) - m_fixPoint.m_nWidth) / 2;
  m_fixPoint.m_nY = (GetSystemMetrics(SM_CYSCREEN) - m_fixPoint.m_nHeight) / 2;
}

BOOL CDlgFixPointSetup::OnInitDialog() {
  // Has to precede the base call, which copies the members into the edits; otherwise the old
  // position would be shown.
  if (m_fixPoint.m_nPlacement == CFixPoint::kScreenCenter) centre();
  CDialog::OnInitDialog();
  // The shape is set by hand because its values run against the button order: Circle comes first
  // but is stored as 1. Any other value shows as Rect.
  CheckRadioButton(IDC_RADIO_FIXPOINT_CIRCLE, IDC_RADIO_FIXPOINT_RECT,
                   m_fixPoint.m_nShape == 1 ? IDC_RADIO_FIXPOINT_CIRCLE : IDC_RADIO_FIXPOINT_RECT);
  return TRUE;
}

void CDlgFixPointSetup::OnCircle() { m_fixPoint.m_nShape = 1; }
void CDlgFixPointSetup::OnRect() { m_fixPoint.m_nShape = 0; }

void CDlgFixPointSetup::OnColor() {
  CColorDialog dlg(m_fixPoint.m_crColor, CC_FULLOPEN | CC_RGBINIT);
  // Cancelling the colour dialog keeps the previous colour.
  if (dlg.DoModal() == IDOK) m_fixPoint.m_crColor = dlg.GetColor();
}

void CDlgFixPointSetup::OnScreenCenter() {
  // Fetches the typed size and the new placement first, since centre works from the members. If
  // the exchange fails, nothing is recentred.
  if (!UpdateData(TRUE)) return;
  centre();
  UpdateData(FALSE);
}

void CDlgFixPointSetup::OnSizeChange() {
  if (!UpdateData(TRUE)) return;
  // Positions of the other two placements are left as typed. With screen centre on a 1920 screen,
  // widening the mark from 20 to 40 moves X from 950 to 940.
  if (m_fixPoint.m_nPlacement != CFixPoint::kScreenCenter) return;
  centre();
  UpdateData(FALSE);
}

void CDlgFixPointSetup::OnOK() {
  // Input that cannot be converted keeps the dialog open. The transfer is done here, so the base
  // OnOK is not needed.
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}
