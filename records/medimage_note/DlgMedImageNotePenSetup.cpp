// The note pen dialog: its template, the two lists and the colour chooser.
#include "records/medimage_note/DlgMedImageNotePenSetup.h"

#include <cstdlib>
#include <string>

namespace {

// Lets the user choose a pen's line style, width and colour. The template is registered under the
// id the constructor passes on; opening the dialog attaches the two combo boxes and then fills
// them. The colour goes into its member as soon as the chooser is confirmed, while style and width
// are read from the boxes' text only on OK.
const afxui::DialogTemplateRegistration registerNotePen({
    .id = IDD_DLG_MEDIMAGE_NOTE_PEN,
    .caption = "Pen Setup",
    .cx = 186,
    .cy = 62,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {IDC_CB_NOTE_PEN_STYLE, afxui::Control::DropDown, "", 7, 7, 80, 90, WS_VSCROLL | WS_TABSTOP},
        {IDC_CB_NOTE_PEN_WIDTH, afxui::Control::DropDown, "", 93, 7, 40, 90, WS_VSCROLL | WS_TABSTOP},
        {IDC_BTN_NOTE_PEN_COLOR, afxui::Control::PushButton, "Color", 139, 7, 40, 14, WS_TABSTOP},
        {IDOK, afxui::Control::DefPushButton, "OK", 36, 41, 50, 14},
        {IDCANCEL, afxui::Control::PushButton, "Cancel", 100, 41, 50, 14},
    }});

struct StyleName {
  const char* name;
  int style;
};
// The order matters: fillPenStyles adds the names in this order and selects by index. OnOK maps
// the text back through the same table.
const StyleName kStyles[] = {{"PS_SOLID", PS_SOLID},
                             {"PS_DASH", PS_DASH},
                             {"PS_DOT", PS_DOT},
                             {"PS_DASHDOT", PS_DASHDOT},
                             {"PS_DASHDOTDOT", PS_DASHDOTDOT}};

}  // namespace

COLORREF CDlgMedImageNotePenSetup::s_customColors[16] = {};

IMPLEMENT_DYNAMIC(CDlgMedImageNotePenSetup, CDialog)

BEGIN_MESSAGE_MAP(CDlgMedImageNotePenSetup, CDialog)
  ON_BN_CLICKED(IDC_BTN_NOTE_PEN_COLOR, &CDlgMedImageNotePenSetup::OnBtnColor)
END_MESSAGE_MAP()

CDlgMedImageNotePenSetup::CDlgMedImageNotePenSetup(CWnd* parent) : CDialog(IDD, parent) {}

CDlgMedImageNotePenSetup::~CDlgMedImageNotePenSetup() = default;

void CDlgMedImageNotePenSetup::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_CB_NOTE_PEN_STYLE, m_cbPenStyle);
  DDX_Control(pDX, IDC_CB_NOTE_PEN_WIDTH, m_cbPenWidth);
}

BOOL CDlgMedImageNotePenSetup::OnInitDialog() {
  // Must come first: the base call runs DoDataExchange, which attaches the combo boxes that the
  // fill methods use.
  CDialog::OnInitDialog();
  fillPenStyles();
  fillPenWidths();
  UpdateData(FALSE);
  return TRUE;
}

void CDlgMedImageNotePenSetup::fillPenStyles() {
  m_cbPenStyle.ResetContent();
  for (const StyleName& s : kStyles) m_cbPenStyle.AddString(CString(s.name));
  // Index 3 is PS_DASHDOT. The selection ignores m_nPenStyle, so OK on an untouched dialog gives
  // PS_DASHDOT and width 1.
  m_cbPenStyle.SetCurSel(3);
}

void CDlgMedImageNotePenSetup::fillPenWidths() {
  m_cbPenWidth.ResetContent();
  for (int i = 1; i < 40; ++i) m_cbPenWidth.AddString(CString::Formatted("%d", i));
  m_cbPenWidth.SetCurSel(0);
}

void CDlgMedImageNotePenSetup::OnBtnColor() {
  CColorDialog dlg(m_crPenColor, CC_FULLOPEN | CC_RGBINIT, this);
  dlg.m_cc.lpCustColors = s_customColors;  // one table for every pen dialog of the process
  if (dlg.DoModal() == IDOK) m_crPenColor = dlg.GetColor();
}

void CDlgMedImageNotePenSetup::OnOK() {
  CString style;
  m_cbPenStyle.GetWindowText(style);
  style = style.Left(255);
  // Text that matches no name leaves m_nPenStyle as it was.
  for (const StyleName& s : kStyles)
    if (style == CString(s.name)) m_nPenStyle = s.style;
  CString widthText;
  m_cbPenWidth.GetWindowText(widthText);
  // A decimal number at the start of the text, 1 when there is none.
  const std::string digits = widthText.Left(255).toUtf8();
  char* end = nullptr;
  long long width = std::strtoll(digits.c_str(), &end, 10);
  // No digits were read, as for "abc" or an empty box. "12x" gives 12, and "0" is a number, so it
  // goes on to the range check.
  if (end == digits.c_str()) width = 1;
  if (width < 1 || width > 40) return;
  // The cast cannot lose anything after the range check; strtoll turns an overlong number into a
  // huge value, which that check refuses.
  m_nPenWidth = static_cast<int>(width);
  EndDialog(IDOK);
}
