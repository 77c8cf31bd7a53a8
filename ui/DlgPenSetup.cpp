// The waveform pen dialog: lists of styles and widths, the colour swatch, and the pen remade
// after every change.
#include "ui/DlgPenSetup.h"

namespace {

// Edits a caller's pen in place. On opening, the lists and the swatch are filled from the pen;
// each later change reads the lists back, remakes the pen inside the same CPen object and
// invalidates the caller's window, so the effect shows while the dialog is open. Closing it
// another way than by OK or Apply does not bring the old pen back.
const afxui::DialogTemplateRegistration registerPenSetup({
    .id = IDD_DLG_PEN_SETUP,
    .caption = "Waveform Drawing Pen",
    .cx = 264,
    .cy = 29,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {IDC_STATIC, afxui::Control::CenteredText, "Pen style", 0, 4, 72, 8},
        {IDC_PEN_STYLE, afxui::Control::DropDownList, "", 0, 15, 72, 85, WS_VSCROLL | WS_TABSTOP},
        {IDC_STATIC, afxui::Control::CenteredText, "Pen width", 77, 4, 72, 8},
        {IDC_PEN_WIDTH, afxui::Control::DropDownList, "", 77, 16, 72, 70, WS_VSCROLL | WS_TABSTOP},
        {IDC_STATIC, afxui::Control::CenteredText, "Color", 154, 4, 54, 8},
        {IDC_PEN_COLOR, afxui::Control::PushButton, "Set color", 154, 16, 54, 12, WS_TABSTOP},
        {IDC_PEN_APPLY, afxui::Control::PushButton, "Apply", 224, 8, 32, 20, WS_TABSTOP},
    },
    .exStyle = 0});

const char* const kStyleNames[5] = {"Solid", "Dash", "Dot", "Dashdot", "Dashdotdot"};
// Runs parallel to kStyleNames. The Windows values of these styles are 0 to 4, equal to their
// indices, and initPenStyle relies on that when it selects an entry by style value.
const int kStyles[5] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT};

}  // namespace

// Static, so the custom colours a user mixes are offered again by the next dialog in the same run.
COLORREF CDlgPenSetup::s_customColors[16] = {};

IMPLEMENT_DYNAMIC(CDlgPenSetup, CDialog)

BEGIN_MESSAGE_MAP(CDlgPenSetup, CDialog)
  ON_CBN_SELCHANGE(IDC_PEN_STYLE, &CDlgPenSetup::OnSelchangeCbPsDrawline)
  ON_CBN_SELCHANGE(IDC_PEN_WIDTH, &CDlgPenSetup::OnSelchangeCbPwDrawline)
  ON_BN_CLICKED(IDC_PEN_COLOR, &CDlgPenSetup::OnBtnColor)
  ON_BN_CLICKED(IDC_PEN_APPLY, &CDlgPenSetup::OnBtnUpdate)
END_MESSAGE_MAP()

CDlgPenSetup::CDlgPenSetup(CWnd* parent) : CDialog(IDD, parent) {}

CDlgPenSetup::~CDlgPenSetup() = default;

void CDlgPenSetup::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_PEN_COLOR, m_btnColor);
  DDX_Control(pDX, IDC_PEN_WIDTH, m_cbPenWidth);
  DDX_Control(pDX, IDC_PEN_STYLE, m_cbPenStyle);
}

BOOL CDlgPenSetup::OnInitDialog() {
  CDialog::OnInitDialog();
  initPenStyle();
  initPenWidth();
  if (m_pPen) {
    LOGPEN logPen;
    if (m_pPen->GetLogPen(&logPen)) {
      m_penColor = logPen.lopnColor;
      // A style the list does not offer stays the pen's own when the list is left alone.
      m_nPenStyle = static_cast<int>(logPen.lopnStyle & PS_STYLE_MASK);
    }
  }
  // Set after the pen has been read, so the swatch starts with the pen's colour, or with the
  // member's initial one when there is no pen.
  m_btnColor.m_color = m_penColor;
  return TRUE;
}

void CDlgPenSetup::initPenStyle() {
  for (int i = 0; i < 5; ++i) m_cbPenStyle.InsertString(i, CString(kStyleNames[i]));
  int style = 0;
  if (m_pPen) {
    LOGPEN logPen;
    if (m_pPen->GetLogPen(&logPen)) style = static_cast<int>(logPen.lopnStyle & PS_STYLE_MASK);
  }
  // A style beyond the five, such as PS_NULL with value 5, leaves the list without a selection,
  // and updatePenStyle then keeps m_nPenStyle.
  m_cbPenStyle.SetCurSel(style < 5 ? style : -1);
}

void CDlgPenSetup::initPenWidth() {
  for (int i = 1; i <= 9; ++i) m_cbPenWidth.AddString(CString::Formatted("%d", i));
  int position = 0;
  if (m_pPen) {
    LOGPEN logPen;
    // Entry 0 is width 1, so a width of 3 selects position 2. Widths outside 1 to 9 select
    // nothing.
    if (m_pPen->GetLogPen(&logPen)) position = logPen.lopnWidth.x - 1;
  }
  m_cbPenWidth.SetCurSel(position >= 0 && position < 9 ? position : -1);
}

void CDlgPenSetup::updatePenStyle() {
  const int position = m_cbPenStyle.GetCurSel();
  if (position >= 0 && position < 5) m_nPenStyle = kStyles[position];
}

void CDlgPenSetup::updatePenWidth() {
  // Nothing selected (CB_ERR) gives width 0, the one-pixel cosmetic pen.
  m_nPenWidth = m_cbPenWidth.GetCurSel() + 1;
}

int CDlgPenSetup::getNewPen() {
  if (m_pPen) {
    // The old GDI object must go before CreatePen attaches a new one. The CPen itself stays, so
    // the caller's pointer remains valid, but the pen should not be selected into a device context
    // at this moment.
    m_pPen->DeleteObject();
    m_pPen->CreatePen(m_nPenStyle, m_nPenWidth, m_penColor);
  }
  return 1;
}

// Both members are refreshed from the lists before the pen is made, since getNewPen uses only the
// members.
void CDlgPenSetup::applyAndRepaint() {
  updatePenStyle();
  updatePenWidth();
  getNewPen();
  if (m_pWnd) m_pWnd->Invalidate(TRUE);
}

void CDlgPenSetup::OnSelchangeCbPsDrawline() {
  UpdateData(TRUE);
  applyAndRepaint();
}

void CDlgPenSetup::OnSelchangeCbPwDrawline() {
  UpdateData(TRUE);
  applyAndRepaint();
}

void CDlgPenSetup::OnBtnColor() {
  // The pen's present colour comes first; m_penColor serves when there is no pen to ask.
  COLORREF initial = m_penColor;
  if (m_pPen) {
    LOGPEN logPen;
    if (m_pPen->GetLogPen(&logPen)) initial = logPen.lopnColor;
  }
  CColorDialog dlg(initial, CC_FULLOPEN | CC_RGBINIT, this);
  dlg.m_cc.lpCustColors = s_customColors;
  // Cancelling leaves the colour, the swatch and the pen untouched.
  if (dlg.DoModal() != IDOK) return;
  m_penColor = dlg.GetColor();
  m_btnColor.m_color = m_penColor;
  m_btnColor.Invalidate(TRUE);
  applyAndRepaint();
}

void CDlgPenSetup::OnBtnUpdate() {
  UpdateData(TRUE);
  applyAndRepaint();
  EndDialog(IDOK);
}

void CDlgPenSetup::OnOK() {
  UpdateData(TRUE);
  updatePenStyle();
  updatePenWidth();
  getNewPen();
  EndDialog(IDOK);
}

// The pen and window are borrowed for the modal run and either may be null. A result of 0 does not
// mean an unchanged pen, as list and colour changes take effect at once.
int CPenSetupqv::setupPen(CPen* pen, CWnd* window) {
  CDlgPenSetup dlg;
  dlg.m_pPen = pen;
  dlg.m_pWnd = window;
  return dlg.DoModal() == IDOK ? 1 : 0;
}
