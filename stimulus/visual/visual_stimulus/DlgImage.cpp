// The picture preview control and the "Image Stimulus" dialog: template, settings in and out,
// and the buttons that load, process and place the picture.
#include "stimulus/visual/visual_stimulus/DlgImage.h"

#include "afx/MessageBox.h"
#include "afxui/DC.h"
#include "afxui/WndClass.h"
#include "stimulus/visual/bio_analysis_data_to_stimulus_image/BioAnaData2StimImagFace.h"
#include "stimulus/visual/visual_stimulus/DlgImageSetting.h"
#include "stimulus/visual/visual_stimulus/Image2D.h"

namespace {

using afxui::Control;

// Edits one image stimulus through a parameter object that the dialog and its preview control both
// point to. showSettings copies the parameters into the dialog's fields and then into the
// controls; applySettings2Stim takes the way back, and OK closes once it succeeds. The buttons for
// picture, colours and fix point call the parameter object directly instead of going through those
// fields. The preview paints from the same object, so code that changes the picture has to
// invalidate the control afterwards.
const afxui::DialogTemplateRegistration registerImage({
    .id = IDD_DLG_IMAGE,
    .caption = "Image Stimulus",
    .cx = 360,
    .cy = 250,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    .controls = {
        {0, Control::Text, "Trials", 7, 9, 40, 8},
        {IDC_EDIT_IMAGE_TRIALS, Control::Edit, "", 50, 7, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, Control::Text, "Show time(ms)", 100, 9, 50, 8},
        {IDC_EDIT_IMAGE_SHOW_TIME, Control::Edit, "", 152, 7, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, Control::Text, "Interval(ms)", 202, 9, 45, 8},
        {IDC_EDIT_IMAGE_INTERVAL, Control::Edit, "", 250, 7, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, Control::Text, "Trigger", 7, 29, 40, 8},
        {IDC_EDIT_IMAGE_TRIGGER, Control::Edit, "", 50, 27, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_CHECK_IMAGE_FIX_POINT, Control::CheckBox, "Fix point", 100, 29, 50, 10, WS_TABSTOP},
        {IDC_CHECK_IMAGE_INTERVAL, Control::CheckBox, "Interval", 152, 29, 45, 10, WS_TABSTOP},
        {IDC_CHECK_IMAGE_BACKGROUND, Control::CheckBox, "Background", 202, 29, 55, 10, WS_TABSTOP},
        {IDC_BUTTON_IMAGE_ADD, Control::PushButton, "Add Image", 7, 47, 55, 14, WS_TABSTOP},
        {IDC_BUTTON_IMAGE_PROCESS, Control::PushButton, "Process Image", 66, 47, 55, 14, WS_TABSTOP},
        {IDC_BUTTON_IMAGE_SCRAMBLE, Control::PushButton, "Scramble Image", 125, 47, 60, 14, WS_TABSTOP},
        {IDC_BUTTON_IMAGE_ADVANCED, Control::PushButton, "Advanced Set", 189, 47, 55, 14, WS_TABSTOP},
        {IDC_BUTTON_IMAGE_BASIC_SETUP, Control::PushButton, "Basic Setup", 248, 47, 55, 14, WS_TABSTOP},
        {IDC_BUTTON_IMAGE_FIX_POINT, Control::PushButton, "Fix point", 7, 65, 55, 14, WS_TABSTOP},
        {IDC_BUTTON_IMAGE_INTERVAL_COLOR, Control::PushButton, "Interval Color", 66, 65, 55, 14, WS_TABSTOP},
        {IDC_BUTTON_IMAGE_BACKGROUND, Control::PushButton, "Background", 125, 65, 60, 14, WS_TABSTOP},
        {IDOK, Control::DefPushButton, "OK", 248, 65, 50, 14, WS_TABSTOP},
        {IDCANCEL, Control::PushButton, "Cancel", 302, 65, 50, 14, WS_TABSTOP},
        {IDC_STATIC_IMAGE_PREVIEW, Control::Text, "", 7, 85, 346, 158, SS_NOTIFY},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CCtlStaticImageqv, CStatic)
IMPLEMENT_DYNAMIC(CCtlStaticImageqvx, CCtlStaticImageqv)

BEGIN_MESSAGE_MAP(CCtlStaticImageqvx, CCtlStaticImageqv)
  ON_WM_PAINT()
END_MESSAGE_MAP()

void CCtlStaticImageqvx::showItem(CStimParaqvVisualqvImage2Dqv* item) {
  // The pointer is kept even while the control has no window, so the first paint after creation
  // already finds the item.
  m_pImagePara = item;
  if (GetSafeHwnd()) Invalidate(TRUE);
}

void CCtlStaticImageqvx::fitToDialog(CWnd& dialog, int cx, int cy) {
  // OnSize can call this before DoDataExchange has attached the control to its window.
  if (!GetSafeHwnd()) return;
  CRect r;
  GetWindowRect(&r);
  // GetWindowRect answers in screen coordinates, while MoveWindow places a child in its parent's
  // client coordinates.
  dialog.ScreenToClient(&r);
  // The top left corner stays and the size takes up the rest: with left 12 and cx 500 the width is
  // 500 - 10 - 12 = 478, which puts the right edge at 490.
  MoveWindow(r.left, r.top, cx - 10 - r.left, cy - 10 - r.top);
  Invalidate(FALSE);
}

void CCtlStaticImageqvx::processItemImage(CStimParaqvVisualqvImage2Dqv* item) {
  if (!item) {
    AfxMessageBox("No image for processing");
    return;
  }
  // An item without a picture gives null here, and the call then ends without a message.
  if (CBioAnaData2StimImagFaceqv* image = item->getImageqvx()) image->processImage(this);
}

void CCtlStaticImageqvx::OnPaint() {
  // Constructing CPaintDC validates the update region; without it Windows would keep sending
  // WM_PAINT.
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  // The null test is part of the flag, so a true value also guarantees the pointer that the fill
  // colour below is read from.
  const bool background = m_pImagePara && m_pImagePara->m_bFlag3;
  // The whole area is filled first because a picture fitted into it can leave margins that would
  // otherwise keep old pixels.
  dc.FillSolidRect(&rc, background ? m_pImagePara->m_crStimBkgrnd : RGB(0, 0, 0));
  if (m_pImagePara) m_pImagePara->drawImageFit(&dc, rc.Width(), rc.Height());
}

IMPLEMENT_DYNAMIC(CDlgImage, CDialog)

BEGIN_MESSAGE_MAP(CDlgImage, CDialog)
  ON_BN_CLICKED(IDC_BUTTON_IMAGE_INTERVAL_COLOR, &CDlgImage::OnIntervalColor)
  ON_BN_CLICKED(IDC_BUTTON_IMAGE_FIX_POINT, &CDlgImage::OnFixPointSetup)
  ON_BN_CLICKED(IDC_BUTTON_IMAGE_PROCESS, &CDlgImage::OnProcessImage)
  ON_BN_CLICKED(IDC_BUTTON_IMAGE_ADD, &CDlgImage::OnAddImage)
  ON_BN_CLICKED(IDC_CHECK_IMAGE_INTERVAL, &CDlgImage::OnIntervalCheck)
  ON_BN_CLICKED(IDC_CHECK_IMAGE_FIX_POINT, &CDlgImage::OnFixPointCheck)
  ON_WM_SIZE()
  ON_BN_CLICKED(IDC_BUTTON_IMAGE_SCRAMBLE, &CDlgImage::OnScrambleImage)
  ON_BN_CLICKED(IDC_BUTTON_IMAGE_BACKGROUND, &CDlgImage::OnBackground)
  ON_BN_CLICKED(IDC_BUTTON_IMAGE_ADVANCED, &CDlgImage::OnAdvancedSet)
  ON_BN_CLICKED(IDC_BUTTON_IMAGE_BASIC_SETUP, &CDlgImage::OnBasicSetup)
END_MESSAGE_MAP()

CDlgImage::CDlgImage(CStimParaqvVisualqvImage2Dqv* para, CWnd* parent) : CDialog(IDD, parent), m_pImagePara(para) {}

// Defined here, where Image2D.h is included, because the unique_ptr member needs the complete
// parameter type to delete it and the header has just a forward declaration.
CDlgImage::~CDlgImage() = default;

// One list serves both directions: UpdateData(TRUE) moves the controls into the fields,
// UpdateData(FALSE) the fields into the controls.
void CDlgImage::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // The first exchange attaches the preview to its window; until then GetSafeHwnd of m_ctlPreview
  // is null, which is why other methods test it.
  DDX_Control(pDX, IDC_STATIC_IMAGE_PREVIEW, m_ctlPreview);
  DDX_Text(pDX, IDC_EDIT_IMAGE_TRIALS, m_nTrials);
  DDX_Text(pDX, IDC_EDIT_IMAGE_SHOW_TIME, m_fShowTime);
  DDX_Text(pDX, IDC_EDIT_IMAGE_INTERVAL, m_fInterval);
  DDX_Check(pDX, IDC_CHECK_IMAGE_FIX_POINT, m_bFixPoint);
  DDX_Check(pDX, IDC_CHECK_IMAGE_INTERVAL, m_bInterval);
  DDX_Text(pDX, IDC_EDIT_IMAGE_TRIGGER, m_nTrigger);
  // Must directly follow the exchange of the trigger field, since a failed range check puts the
  // focus back on the control exchanged last. A trigger of 1001 makes UpdateData(TRUE) return
  // FALSE, and the background check below is then not read.
  DDV_MinMaxInt(pDX, m_nTrigger, 0, 1000);
  DDX_Check(pDX, IDC_CHECK_IMAGE_BACKGROUND, m_bBackground);
}

BOOL CDlgImage::OnInitDialog() {
  // A dialog opened without parameters gets its own, which live in m_pOwned and end with the
  // dialog; a pointer to them must not be kept longer.
  if (!m_pImagePara) {
    m_pOwned = std::make_unique<CStimParaqvVisualqvImage2Dqv>();
    m_pImagePara = m_pOwned.get();
  }
  // The base call runs the first exchange, so the preview has its window before showSettings uses
  // it.
  CDialog::OnInitDialog();
  SetIcon(afxui::loadIcon(IDI_IMAGE_STIM), TRUE);
  showSettings();
  return TRUE;
}

int CDlgImage::applySettings2Stim() {
  if (!m_pImagePara) return 0;
  // Without a window the fields are applied as they stand, so a caller can set them and apply
  // without showing the dialog. With a window, a failed exchange returns before anything has been
  // written to the parameters.
  if (GetSafeHwnd() && !UpdateData(TRUE)) return 0;
  m_pImagePara->setTrgValue2TrgPkg(m_nTrigger, m_nTrigger, m_nTrigger, 0);
  // The check fields are int because DDX_Check needs int; the comparison turns them into the flags
  // of the parameters.
  m_pImagePara->m_bFlag2 = m_bFixPoint != 0;
  m_pImagePara->m_bShowIntvl = m_bInterval != 0;
  m_pImagePara->m_fIntvlTime = m_fInterval;
  m_pImagePara->m_fStimTime = m_fShowTime;
  m_pImagePara->m_nTrial = m_nTrials;
  m_pImagePara->m_bFlag3 = m_bBackground != 0;
  return 1;
}

int CDlgImage::showSettings() {
  if (!m_pImagePara) return 0;
  CStimParaqvVisualqvImage2Dqv& p = *m_pImagePara;
  p.showTrigger(m_nTrigger);
  m_bFixPoint = p.m_bFlag2 ? 1 : 0;
  m_bInterval = p.m_bShowIntvl ? 1 : 0;
  m_fInterval = p.m_fIntvlTime;
  m_fShowTime = p.m_fStimTime;
  m_nTrials = p.m_nTrial;
  m_bBackground = p.m_bFlag3 ? 1 : 0;
  m_strTitle.Format("Image Stimulus:Locus(%d,%d), Present Size(%d,%d), Surface Size(%d,%d)", p.m_nLocusX, p.m_nLocusY,
                    p.m_nPresentWidth, p.m_nPresentHeight, p.m_nSurfaceWidth, p.m_nSurfaceHeight);
  // Set before the window test, so the preview knows its item even when this runs ahead of the
  // dialog's creation.
  m_ctlPreview.m_pImagePara = m_pImagePara;
  // Without a window the fields and the title text are loaded and the call still counts as a
  // success.
  if (!GetSafeHwnd()) return 1;
  SetWindowText(m_strTitle);
  enableButtons();
  if (m_ctlPreview.GetSafeHwnd()) m_ctlPreview.Invalidate(TRUE);
  UpdateData(FALSE);
  return 1;
}

// Decides from the fields and not from the controls, so the fields have to be current when it is
// called.
void CDlgImage::enableButtons() {
  if (CWnd* w = GetDlgItem(IDC_BUTTON_IMAGE_FIX_POINT)) w->EnableWindow(m_bFixPoint ? TRUE : FALSE);
  if (CWnd* w = GetDlgItem(IDC_BUTTON_IMAGE_INTERVAL_COLOR)) w->EnableWindow(m_bInterval ? TRUE : FALSE);
}

// A value that cannot be applied keeps the dialog open. EndDialog is called directly because
// applySettings2Stim has already read the controls.
void CDlgImage::OnOK() {
  if (!applySettings2Stim()) return;
  EndDialog(IDOK);
}

void CDlgImage::OnIntervalColor() {
  // Works on the parameters themselves, and this dialog has no cancel handler that would put an
  // earlier colour back.
  if (m_pImagePara) m_pImagePara->setIntvlBckgrndColor();
}

void CDlgImage::OnFixPointSetup() {
  if (m_pImagePara) m_pImagePara->setupFixPoint(1);
}

// No null test is needed here: processItemImage reports a missing item itself.
void CDlgImage::OnProcessImage() { m_ctlPreview.processItemImage(m_pImagePara); }

void CDlgImage::OnAddImage() {
  if (!m_pImagePara) return;
  m_pImagePara->loadStimImage();
  // The preview usually holds this pointer already; the call matters for the repaint after
  // loading.
  m_ctlPreview.showItem(m_pImagePara);
}

// Each check reads the controls, then decides its button.
void CDlgImage::OnIntervalCheck() {
  // Brings m_bInterval up to date with the click before the button is enabled or disabled from it.
  UpdateData(TRUE);
  if (CWnd* w = GetDlgItem(IDC_BUTTON_IMAGE_INTERVAL_COLOR)) w->EnableWindow(m_bInterval ? TRUE : FALSE);
}

void CDlgImage::OnFixPointCheck() {
  UpdateData(TRUE);
  if (CWnd* w = GetDlgItem(IDC_BUTTON_IMAGE_FIX_POINT)) w->EnableWindow(m_bFixPoint ? TRUE : FALSE);
}

void CDlgImage::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  m_ctlPreview.fitToDialog(*this, cx, cy);
}

void CDlgImage::OnScrambleImage() {
  if (!m_pImagePara) {
    AfxMessageBox("No image for processing");
    return;
  }
  if (CBioAnaData2StimImagFaceqv* image = m_pImagePara->getImageqvx()) {
    // The picture is changed in place, so the preview keeps showing the old pixels until it is
    // invalidated.
    image->scrambleImageP();
    if (m_ctlPreview.GetSafeHwnd()) m_ctlPreview.Invalidate(TRUE);
  }
}

void CDlgImage::OnBackground() {
  if (m_pImagePara) m_pImagePara->setStimColorBkgrnd();
}

void CDlgImage::OnAdvancedSet() {
  if (!m_pImagePara) return;
  // The screen and window sizes are stored before the settings dialog opens, because that dialog
  // copies them when it starts and its OK tests the locus against the screen size.
  m_pImagePara->m_nScreenWidth = GetSystemMetrics(SM_CXSCREEN);
  m_pImagePara->m_nScreenHeight = GetSystemMetrics(SM_CYSCREEN);
  if (m_ctlPreview.GetSafeHwnd()) {
    CRect rc;
    m_ctlPreview.GetClientRect(&rc);
    m_pImagePara->m_nWndWidth = rc.Width();
    m_pImagePara->m_nWndHeight = rc.Height();
  }
  CDlgImageSetting settings(m_pImagePara, this);
  settings.DoModal();
}

void CDlgImage::OnBasicSetup() {
  if (!m_pImagePara) return;
  // Pending edits go into the parameters first; otherwise the basic setup would work on older
  // values and showSettings would then overwrite what the user had typed.
  applySettings2Stim();
  m_pImagePara->showBasicStimSetup(false);
  showSettings();
}
