// The "Visual Note" dialog: template, the picture buttons, the background and the show time.
#include "stimulus/visual/visual_stimulus/DlgVisualNote.h"

#include "afx/MessageBox.h"
#include "afxui/WndClass.h"
#include "stimulus/visual/visual_stimulus/Image2D.h"


namespace {

using afxui::Control;

const afxui::DialogTemplateRegistration registerVisualNote({
    .id = IDD_DLG_VISUAL_NOTE,
    .caption = "Visual Note",
    .cx = 320,
    .cy = 230,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    .controls = {
        {IDC_BUTTON_NOTE_OPEN, Control::PushButton, "Open...", 7, 7, 50, 14, WS_TABSTOP},
        {IDC_BUTTON_NOTE_CAPTURE, Control::PushButton, "Capture...", 61, 7, 50, 14, WS_TABSTOP},
        {IDC_BUTTON_NOTE_PROCESS, Control::PushButton, "Process Image", 115, 7, 60, 14, WS_TABSTOP},
        {IDC_BUTTON_NOTE_BACKGROUND, Control::PushButton, "Background ", 179, 7, 55, 14, WS_TABSTOP},
        {IDOK, Control::DefPushButton, "OK", 263, 7, 50, 14, WS_TABSTOP},
        {IDC_CHECK_NOTE_BACKGROUND, Control::CheckBox, "Background", 7, 27, 55, 10, WS_TABSTOP},
        {0, Control::Text, "Show time (ms)", 70, 28, 55, 8},
        {IDC_EDIT_NOTE_SHOW_TIME, Control::Edit, "", 127, 25, 50, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDCANCEL, Control::PushButton, "Cancel", 263, 25, 50, 14, WS_TABSTOP},
        {IDC_STATIC_NOTE_PREVIEW, Control::Text, "", 7, 45, 306, 178, SS_NOTIFY},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgVisualNote, CDialog)

BEGIN_MESSAGE_MAP(CDlgVisualNote, CDialog)
  ON_BN_CLICKED(IDC_BUTTON_NOTE_OPEN, &CDlgVisualNote::OnOpen)
  ON_BN_CLICKED(IDC_BUTTON_NOTE_CAPTURE, &CDlgVisualNote::OnCapture)
  ON_BN_CLICKED(IDC_BUTTON_NOTE_PROCESS, &CDlgVisualNote::OnProcessImage)
  ON_BN_CLICKED(IDC_BUTTON_NOTE_BACKGROUND, &CDlgVisualNote::OnBackgroundColour)
  ON_BN_CLICKED(IDC_CHECK_NOTE_BACKGROUND, &CDlgVisualNote::OnBackgroundCheck)
  ON_EN_CHANGE(IDC_EDIT_NOTE_SHOW_TIME, &CDlgVisualNote::OnShowTimeChange)
  ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgVisualNote::CDlgVisualNote(CStimParaqvVisualqvImage2Dqv* para, CWnd* parent)
    : CDialog(IDD, parent), m_pImagePara(para) {
  if (para) {
    m_bBackground = para->m_bFlag3 ? 1 : 0;
    m_fShowTime = para->m_fStimTime;
  }
}

void CDlgVisualNote::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_STATIC_NOTE_PREVIEW, m_ctlPreview);
  DDX_Check(pDX, IDC_CHECK_NOTE_BACKGROUND, m_bBackground);
  DDX_Text(pDX, IDC_EDIT_NOTE_SHOW_TIME, m_fShowTime);
}

BOOL CDlgVisualNote::OnInitDialog() {
  if (m_pImagePara) m_bBackground = m_pImagePara->m_bFlag3 ? 1 : 0;
  m_bLoading = true;
  CDialog::OnInitDialog();
  m_bLoading = false;
  SetIcon(afxui::loadIcon(IDI_VISUAL_NOTE), TRUE);
  m_ctlPreview.m_pImagePara = m_pImagePara;
  return TRUE;
}

void CDlgVisualNote::repaintPreview() { m_ctlPreview.showItem(m_pImagePara); }

void CDlgVisualNote::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDlgVisualNote::OnOpen() {
  if (!m_pImagePara) return;
  m_pImagePara->loadStimImage();
  repaintPreview();
}

void CDlgVisualNote::OnCapture() {
  if (!m_pImagePara) return;
  m_pImagePara->showScreenCapturer();
  repaintPreview();
}

void CDlgVisualNote::OnProcessImage() { m_ctlPreview.processItemImage(m_pImagePara); }

void CDlgVisualNote::OnBackgroundColour() {
  if (!m_pImagePara) return;
  m_pImagePara->setStimColorBkgrnd();
  repaintPreview();
}

void CDlgVisualNote::OnBackgroundCheck() {
  m_bBackground = IsDlgButtonChecked(IDC_CHECK_NOTE_BACKGROUND) ? 1 : 0;
  if (m_pImagePara) m_pImagePara->m_bFlag3 = m_bBackground != 0;
  repaintPreview();
}

// While the time is typed only a complete number is taken; a negative one becomes 0 at once.
void CDlgVisualNote::OnShowTimeChange() {
  if (m_bLoading) return;
  CString text;
  GetDlgItemText(IDC_EDIT_NOTE_SHOW_TIME, text);
  double value = 0;
  if (!afx::parseDouble(text, value)) return;
  m_fShowTime = static_cast<float>(value);
  if (m_fShowTime < 0.0f) {
    m_fShowTime = 0.0f;
    m_bLoading = true;
    SetDlgItemText(IDC_EDIT_NOTE_SHOW_TIME, CString("0"));
    m_bLoading = false;
  }
}

void CDlgVisualNote::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  m_ctlPreview.fitToDialog(*this, cx, cy);
}
