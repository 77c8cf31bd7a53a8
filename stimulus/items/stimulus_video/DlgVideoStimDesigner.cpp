// The "Video Stimulation Designer" dialog's template, its values and commands.
#include "stimulus/items/stimulus_video/DlgVideoStimDesigner.h"

#include "stimulus/items/stimulus_video/StimParaVideo.h"

namespace {

// Registers the designer's layout, edits a video item's values and passes playback commands to the
// parameter object. showStimSettings copies parameters to the members and, once a window exists,
// to the fields; applyStimSettings writes the members back, so UpdateData(TRUE) has to run before
// it. Opening a file goes through DirectShow setup, opening, rendering and attachment to the video
// area, in that order. Resizing the dialog stretches that area and hands it over again.
const afxui::DialogTemplateRegistration registerVideoDesigner({
    .id = IDD_DLG_VIDEO_STIM_DESIGNER,
    .caption = "Video Stimulation Designer",
    .cx = 420,
    .cy = 250,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    .controls = {
        {IDC_BUTTON_VIDEO_OPEN, afxui::Control::PushButton, "Open...", 7, 7, 50, 14, WS_TABSTOP},
        {IDC_BUTTON_VIDEO_PLAY, afxui::Control::PushButton, "Play...", 61, 7, 50, 14, WS_TABSTOP},
        {IDC_BUTTON_VIDEO_STOP, afxui::Control::PushButton, "Stop...", 115, 7, 50, 14, WS_TABSTOP},
        {IDC_BUTTON_VIDEO_RESET, afxui::Control::PushButton, "Reset", 169, 7, 50, 14, WS_TABSTOP},
        {IDC_BUTTON_VIDEO_SAVE, afxui::Control::PushButton, "Save...", 223, 7, 50, 14, WS_TABSTOP},
        {0, afxui::Control::Text, "Name", 7, 29, 40, 8},
        {IDC_EDIT_VIDEO_NAME, afxui::Control::Edit, "", 50, 27, 90, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, afxui::Control::Text, "Trials", 7, 47, 40, 8},
        {IDC_EDIT_VIDEO_TRIALS, afxui::Control::Edit, "", 50, 45, 90, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, afxui::Control::Text, "Duration(ms)", 7, 65, 42, 8},
        {IDC_EDIT_VIDEO_DURATION, afxui::Control::Edit, "", 50, 63, 90, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, afxui::Control::Text, "Interval(ms)", 7, 83, 42, 8},
        {IDC_EDIT_VIDEO_INTERVAL, afxui::Control::Edit, "", 50, 81, 90, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, afxui::Control::Text, "Trigger", 7, 101, 40, 8},
        {IDC_EDIT_VIDEO_TRIGGER, afxui::Control::Edit, "", 50, 99, 90, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_RADIO_VIDEO_CENTER, afxui::Control::RadioButton, "Center", 7, 121, 44, 10, WS_GROUP | WS_TABSTOP},
        {IDC_RADIO_VIDEO_STRETCH, afxui::Control::RadioButton, "Stretch", 53, 121, 44, 10},
        {IDC_RADIO_VIDEO_FULL_SCREEN, afxui::Control::RadioButton, "Full Screen", 97, 121, 50, 10},
        {IDC_BUTTON_VIDEO_INTERVAL_COLOR, afxui::Control::PushButton, "Interval Color", 7, 139, 64, 14,
         WS_GROUP | WS_TABSTOP},
        {IDC_BUTTON_VIDEO_BASIC_SETUP, afxui::Control::PushButton, "Basic Setup", 76, 139, 64, 14, WS_TABSTOP},
        {IDC_STATIC_VIDEO_AREA, afxui::Control::Text, "", 150, 27, 263, 196, SS_SUNKEN},
        {IDOK, afxui::Control::DefPushButton, "OK", 7, 229, 64, 14, WS_TABSTOP},
        {IDCANCEL, afxui::Control::PushButton, "Cancel(Exit)", 76, 229, 64, 14, WS_TABSTOP},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgVideoStimDesigner, CDialog)

BEGIN_MESSAGE_MAP(CDlgVideoStimDesigner, CDialog)
  ON_BN_CLICKED(IDC_BUTTON_VIDEO_OPEN, &CDlgVideoStimDesigner::OnOpen)
  ON_BN_CLICKED(IDC_BUTTON_VIDEO_PLAY, &CDlgVideoStimDesigner::OnPlay)
  ON_BN_CLICKED(IDC_BUTTON_VIDEO_STOP, &CDlgVideoStimDesigner::OnStop)
  ON_BN_CLICKED(IDC_BUTTON_VIDEO_RESET, &CDlgVideoStimDesigner::OnReset)
  ON_BN_CLICKED(IDC_BUTTON_VIDEO_INTERVAL_COLOR, &CDlgVideoStimDesigner::OnIntervalColor)
  ON_BN_CLICKED(IDC_BUTTON_VIDEO_BASIC_SETUP, &CDlgVideoStimDesigner::OnBasicSetup)
  ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgVideoStimDesigner::CDlgVideoStimDesigner(CStimParaqvVideoqv* para, CWnd* parent)
    : CDialog(IDD, parent), m_pPara(para) {}

CDlgVideoStimDesigner::~CDlgVideoStimDesigner() = default;

void CDlgVideoStimDesigner::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_EDIT_VIDEO_NAME, m_strName);
  DDX_Text(pDX, IDC_EDIT_VIDEO_TRIALS, m_nTrials);
  DDX_Text(pDX, IDC_EDIT_VIDEO_DURATION, m_fStimTime);
  DDX_Text(pDX, IDC_EDIT_VIDEO_INTERVAL, m_fIntvlTime);
  DDX_Text(pDX, IDC_EDIT_VIDEO_TRIGGER, m_nTrigger);
  // Exchanges the whole radio group through its first button: 0 is Center, 1 Stretch, 2 Full
  // Screen. The group starts at the WS_GROUP style on Center and ends before the one on Interval
  // Color, so the buttons must keep their order in the template.
  DDX_Radio(pDX, IDC_RADIO_VIDEO_CENTER, m_nShowMode);
}

int CDlgVideoStimDesigner::showStimSettings() {
  if (!m_pPara) return 0;
  m_strName = m_pPara->getStimName();
  m_nTrials = m_pPara->getTrial();
  m_fStimTime = m_pPara->getStimTime();
  m_fIntvlTime = m_pPara->getIntvlTime();
  // The show mode is a static of CStimParaqvV00, not a value of this item, so applying it changes
  // the mode for whatever else reads that static.
  m_nShowMode = CStimParaqvV00::s_nShowVideoMode;
  m_pPara->showTrigger(m_nTrigger);
  if (GetSafeHwnd()) UpdateData(FALSE);
  return 1;
}

int CDlgVideoStimDesigner::applyStimSettings() {
  if (!m_pPara) return 0;
  m_pPara->setStimName(m_strName);
  m_pPara->setTrial(m_nTrials);
  m_pPara->setStimTime(m_fStimTime);
  m_pPara->setIntvlTime(m_fIntvlTime);
  CStimParaqvV00::s_nShowVideoMode = m_nShowMode;
  // The dialog has a single trigger field, so its number is passed for all three leading
  // arguments.
  m_pPara->setTrgValue2TrgPkg(m_nTrigger, m_nTrigger, m_nTrigger, 0);
  return 1;
}

BOOL CDlgVideoStimDesigner::OnInitDialog() {
  // The members have to be filled before the base call, which transfers them to the controls.
  showStimSettings();
  CDialog::OnInitDialog();
  SetIcon(afxui::loadIcon(IDI_VIDEO_DESIGNER), TRUE);
  return TRUE;
}

void CDlgVideoStimDesigner::OnOpen() {
  if (!m_pPara) return;
  // The steps' results are not examined: a step that fails leaves the video area empty.
  m_pPara->initDirectShow();
  m_pPara->openVideoFilePro();
  m_pPara->renderFile();
  m_pPara->setVideo2DesignWnd(GetDlgItem(IDC_STATIC_VIDEO_AREA));
  // Reads the parameters again so that anything the opening changed in them appears in the fields.
  showStimSettings();
}

void CDlgVideoStimDesigner::OnPlay() {
  if (m_pPara) m_pPara->playCtrl(GetDlgItem(IDC_STATIC_VIDEO_AREA));
}

void CDlgVideoStimDesigner::OnStop() {
  if (m_pPara) m_pPara->stimClean();
}

void CDlgVideoStimDesigner::OnReset() {
  if (m_pPara) m_pPara->resetPlayPosition();
}

void CDlgVideoStimDesigner::OnIntervalColor() {
  if (m_pPara) m_pPara->setIntvlBckgrndColor();
}

void CDlgVideoStimDesigner::OnBasicSetup() {
  if (!m_pPara || !UpdateData(TRUE)) return;
  // Stores the typed values first because the basic setup works on the same parameters; the
  // refresh afterwards picks up its changes.
  applyStimSettings();
  m_pPara->showBasicStimSetup(false);
  showStimSettings();
}

void CDlgVideoStimDesigner::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  CWnd* area = GetDlgItem(IDC_STATIC_VIDEO_AREA);
  // A size message can arrive before the controls exist or while the dialog is still hidden; the
  // layout is left alone then.
  if (!area || !area->IsWindowVisible()) return;
  CRect r;
  area->GetWindowRect(&r);
  // GetWindowRect gives screen coordinates, while MoveWindow places a child in its parent's client
  // coordinates.
  ScreenToClient(&r);
  // Keeps the top left corner and leaves 10 pixels free at the right and bottom. With a client
  // size of 800 x 600 and the corner at 300, 60 the area becomes 490 x 530.
  area->MoveWindow(r.left, r.top, cx - 10 - r.left, cy - 10 - r.top);
  if (m_pPara) m_pPara->setVideo2StimWnd(area);
}

void CDlgVideoStimDesigner::OnOK() {
  // A field that cannot be parsed keeps the dialog open and the parameters unchanged.
  if (!UpdateData(TRUE)) return;
  if (m_pPara) {
    const double duration = m_pPara->getVideoDuration();
    // Raises the duration to the video's length but never lowers it: for a video of 5200, a typed
    // 3000 becomes 5200 and a typed 8000 stays. This has to come before applyStimSettings, which
    // stores the member.
    if (duration > m_fStimTime) m_fStimTime = float(duration);
  }
  applyStimSettings();
  EndDialog(IDOK);
}
