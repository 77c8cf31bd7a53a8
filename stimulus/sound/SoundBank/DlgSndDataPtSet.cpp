// The waveform display settings dialog's template, its data exchange and the colour buttons.
#include "stimulus/sound/SoundBank/DlgSndDataPtSet.h"

#include "afxui/CommonDialogs.h"

namespace {

// Registers the layout of the settings dialog and links its controls to the members in two ways.
// The numbers and the check box go through DoDataExchange(), so edits reach the members when OK is
// pressed. The colour buttons bypass it: the message map calls a handler, and chooseColor() writes
// the member directly, so a colour confirmed there stays even if this dialog is then cancelled.
const afxui::DialogTemplateRegistration registerSndDataPtSet({
    .id = IDD_DLG_SNDDATAPTSET,
    .caption = "Sound display settings",
    .cx = 200,
    .cy = 170,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {0, afxui::Control::Text, "Zoom Y", 7, 9, 80, 8},
        {IDC_EDIT_SNDPT_ZOOMY, afxui::Control::Edit, "", 95, 7, 95, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, afxui::Control::Text, "Zoom X", 7, 27, 80, 8},
        {IDC_EDIT_SNDPT_ZOOMX, afxui::Control::Edit, "", 95, 25, 95, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, afxui::Control::Text, "Base line X", 7, 45, 80, 8},
        {IDC_EDIT_SNDPT_BASEX, afxui::Control::Edit, "", 95, 43, 95, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, afxui::Control::Text, "Base line Y left", 7, 63, 80, 8},
        {IDC_EDIT_SNDPT_BASEYL, afxui::Control::Edit, "", 95, 61, 95, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, afxui::Control::Text, "Base line Y right", 7, 81, 80, 8},
        {IDC_EDIT_SNDPT_BASEYR, afxui::Control::Edit, "", 95, 79, 95, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, afxui::Control::Text, "Left channel color", 7, 99, 80, 8},
        {IDC_BUTTON_SNDPT_COLORL, afxui::Control::PushButton, "Color", 95, 97, 50, 14, WS_TABSTOP},
        {0, afxui::Control::Text, "Right channel color", 7, 117, 80, 8},
        {IDC_BUTTON_SNDPT_COLORR, afxui::Control::PushButton, "Color", 95, 115, 50, 14, WS_TABSTOP},
        {IDC_CHECK_SNDPT_AUTOFITY, afxui::Control::CheckBox, "Autofit Y (Vertical)", 7, 135, 120, 10, WS_TABSTOP},
        {IDOK, afxui::Control::DefPushButton, "OK", 40, 150, 50, 14},
        {IDCANCEL, afxui::Control::PushButton, "Cancel", 110, 150, 50, 14},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgSndDataPtSet, CDialog)

BEGIN_MESSAGE_MAP(CDlgSndDataPtSet, CDialog)
  ON_BN_CLICKED(IDC_BUTTON_SNDPT_COLORL, &CDlgSndDataPtSet::OnColorLeft)
  ON_BN_CLICKED(IDC_BUTTON_SNDPT_COLORR, &CDlgSndDataPtSet::OnColorRight)
END_MESSAGE_MAP()

CDlgSndDataPtSet::CDlgSndDataPtSet(CWnd* parent) : CDialog(IDD, parent) {}

CDlgSndDataPtSet::~CDlgSndDataPtSet() = default;

// Fills the controls on opening and reads them on OK. Text that is not a number makes DDX_Text
// fail the exchange, and the dialog stays open.
void CDlgSndDataPtSet::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Check(pDX, IDC_CHECK_SNDPT_AUTOFITY, m_autofitY);
  DDX_Text(pDX, IDC_EDIT_SNDPT_BASEX, m_baseLineX);
  DDX_Text(pDX, IDC_EDIT_SNDPT_BASEYR, m_baseLineYR);
  DDX_Text(pDX, IDC_EDIT_SNDPT_BASEYL, m_baseLineYL);
  // The zoom factors are doubles, so 0.5 is a valid entry; the base lines above are whole numbers.
  DDX_Text(pDX, IDC_EDIT_SNDPT_ZOOMX, m_zoomX);
  DDX_Text(pDX, IDC_EDIT_SNDPT_ZOOMY, m_zoomY);
}

void CDlgSndDataPtSet::chooseColor(COLORREF& colour) {
  // CC_RGBINIT makes the chooser start from the colour passed in; without it that value would be
  // ignored.
  CColorDialog chooser(colour, CC_FULLOPEN | CC_RGBINIT, this);
  // Leaving the chooser by Cancel keeps the caller's colour.
  if (chooser.DoModal() == IDOK) colour = chooser.GetColor();
}

void CDlgSndDataPtSet::OnColorLeft() { chooseColor(m_colorLeft); }

void CDlgSndDataPtSet::OnColorRight() { chooseColor(m_colorRight); }
