// The "Zoom pattern dialog": its template, what it loads from and applies to a zoom item.
#include "stimulus/visual/visual_stimulus/DlgZoom.h"

#include "stimulus/visual/visual_stimulus/Zoom.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/Wnd.h"
#include "afxui/WndClass.h"

namespace {

using afxui::Control;

const afxui::DialogTemplateRegistration registerZoom({
    .id = IDD_DLG_ZOOM,
    .caption = "Zoom pattern dialog",
    .cx = 300,
    .cy = 200,
    .controls = {
        {IDC_CHECK_ZM_CIRCLE, Control::CheckBox, "Circle", 7, 7, 50, 10, WS_TABSTOP},
        {IDC_CHECK_ZM_RECT, Control::CheckBox, "Rect", 60, 7, 50, 10, WS_TABSTOP},
        {0, Control::Text, "Location", 7, 24, 40, 8},
        {IDC_EDIT_ZM_LOCATION_X, Control::Edit, "", 50, 22, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_EDIT_ZM_LOCATION_Y, Control::Edit, "", 95, 22, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, Control::Text, "Size", 7, 42, 40, 8},
        {IDC_EDIT_ZM_START_WIDTH, Control::Edit, "", 50, 40, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_EDIT_ZM_START_HEIGHT, Control::Edit, "", 95, 40, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, Control::GroupBox, "Zoom range", 150, 7, 143, 48},
        {0, Control::Text, "Width", 157, 20, 40, 8},
        {IDC_EDIT_ZM_RANGE_WIDTH, Control::Edit, "", 157, 32, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, Control::Text, "Height", 207, 20, 40, 8},
        {IDC_EDIT_ZM_RANGE_HEIGHT, Control::Edit, "", 207, 32, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, Control::Text, "Name", 7, 62, 40, 8},
        {IDC_EDIT_ZM_NAME, Control::Edit, "", 50, 60, 90, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, Control::Text, "Steps", 7, 82, 40, 8},
        {IDC_EDIT_ZM_STEPS, Control::Edit, "", 50, 80, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, Control::Text, "Speed", 100, 82, 40, 8},
        {IDC_EDIT_ZM_SPEED, Control::Edit, "", 140, 80, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, Control::Text, "Trial", 7, 100, 40, 8},
        {IDC_EDIT_ZM_TRIAL, Control::Edit, "", 50, 98, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, Control::Text, "Interval", 100, 100, 40, 8},
        {IDC_EDIT_ZM_INTERVAL, Control::Edit, "", 140, 98, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, Control::Text, "Trigger", 190, 100, 40, 8},
        {IDC_EDIT_ZM_TRIGGER, Control::Edit, "", 230, 98, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_CHECK_ZM_STEP_TRIGGER, Control::CheckBox, "Send step trigger", 7, 120, 80, 10, WS_TABSTOP},
        {IDC_CHECK_ZM_SHOW_FIXPOINT, Control::CheckBox, "Show fix point", 95, 120, 70, 10, WS_TABSTOP},
        {IDC_BUTTON_ZM_FIXPOINT, Control::PushButton, "Fix point", 170, 118, 50, 14, WS_TABSTOP},
        {IDC_BUTTON_ZM_BACKGROUND, Control::PushButton, "Background", 7, 140, 55, 14, WS_TABSTOP},
        {IDC_BUTTON_ZM_FOREGROUND, Control::PushButton, "Foreground", 67, 140, 55, 14, WS_TABSTOP},
        {IDC_BUTTON_ZM_LOAD_IMAGE, Control::PushButton, "Load image", 127, 140, 55, 14, WS_TABSTOP},
        {IDC_BUTTON_ZM_BASIC_SETUP, Control::PushButton, "Basic Setup", 187, 140, 55, 14, WS_TABSTOP},
        {IDOK, Control::DefPushButton, "Ok", 182, 179, 50, 14, WS_TABSTOP},
        {IDCANCEL, Control::PushButton, "Cancel", 243, 179, 50, 14, WS_TABSTOP},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgZoom, CDialog)

BEGIN_MESSAGE_MAP(CDlgZoom, CDialog)
  ON_BN_CLICKED(IDC_BUTTON_ZM_BACKGROUND, &CDlgZoom::OnBackground)
  ON_BN_CLICKED(IDC_BUTTON_ZM_FOREGROUND, &CDlgZoom::OnForeground)
  ON_BN_CLICKED(IDC_BUTTON_ZM_LOAD_IMAGE, &CDlgZoom::OnLoadImage)
  ON_BN_CLICKED(IDC_BUTTON_ZM_FIXPOINT, &CDlgZoom::OnFixPoint)
  ON_BN_CLICKED(IDC_BUTTON_ZM_BASIC_SETUP, &CDlgZoom::OnBasicSetup)
END_MESSAGE_MAP()

CDlgZoom::CDlgZoom(CStimParaqvVisualqvZoomqv* item, CWnd* parent) : CDialog(IDD, parent), m_pItem(item) {}

void CDlgZoom::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_EDIT_ZM_LOCATION_X, m_nLocationX);
  DDX_Text(pDX, IDC_EDIT_ZM_LOCATION_Y, m_nLocationY);
  DDX_Text(pDX, IDC_EDIT_ZM_START_WIDTH, m_nStartWidth);
  DDX_Text(pDX, IDC_EDIT_ZM_START_HEIGHT, m_nStartHeight);
  // The range's Width edit holds the end width and its Height edit the end height.
  DDX_Text(pDX, IDC_EDIT_ZM_RANGE_WIDTH, m_nEndWidth);
  DDX_Text(pDX, IDC_EDIT_ZM_RANGE_HEIGHT, m_nEndHeight);
  DDX_Text(pDX, IDC_EDIT_ZM_NAME, m_strName);
  DDX_Text(pDX, IDC_EDIT_ZM_STEPS, m_nSteps);
  DDX_Text(pDX, IDC_EDIT_ZM_SPEED, m_nSpeed);
  DDX_Text(pDX, IDC_EDIT_ZM_TRIAL, m_nTrial);
  DDX_Text(pDX, IDC_EDIT_ZM_INTERVAL, m_nInterval);
  DDX_Text(pDX, IDC_EDIT_ZM_TRIGGER, m_nTrigger);
  DDX_Check(pDX, IDC_CHECK_ZM_STEP_TRIGGER, m_bStepTrigger);
}

void CDlgZoom::loadFromItem() {
  CStimParaqvVisualqvZoom01Object& it = *m_pItem;
  it.showTrigger(m_nTrigger);
  m_nInterval = static_cast<int>(it.m_fIntvlTime);
  m_nLocationX = it.m_nLocationX;
  m_nLocationY = it.m_nLocationY;
  m_nStartWidth = it.m_nStartWidth;
  m_nStartHeight = it.m_nStartHeight;
  m_nEndWidth = it.m_nEndWidth;
  m_nEndHeight = it.m_nEndHeight;
  m_strName = it.m_strStimName;
  m_nSteps = it.m_nSteps;
  m_nSpeed = it.m_nSpeed;
  m_nTrial = it.m_nTrial;
  m_bStepTrigger = it.m_bStepTrigger;
  if (GetSafeHwnd()) UpdateData(FALSE);
}

bool CDlgZoom::applyToItem() {
  if (!UpdateData(TRUE)) return false;
  CStimParaqvVisualqvZoom01Object& it = *m_pItem;
  it.m_nStartWidth = m_nStartWidth;
  it.m_nStartHeight = m_nStartHeight;
  it.m_nEndWidth = m_nEndWidth;
  it.m_nEndHeight = m_nEndHeight;
  it.setIntvlTime(static_cast<float>(m_nInterval));
  it.m_nLocationX = m_nLocationX;
  it.m_nLocationY = m_nLocationY;
  it.m_nSpeed = m_nSpeed;
  it.m_nSteps = m_nSteps;
  it.setTrgValue2TrgPkg(m_nTrigger, m_nTrigger, m_nTrigger, 0);
  it.setStimName(m_strName);
  it.setStimTime(static_cast<float>(m_nSteps) * static_cast<float>(m_nSpeed));
  it.setTrial(m_nTrial);
  it.m_bStepTrigger = m_bStepTrigger;
  return true;
}

BOOL CDlgZoom::OnInitDialog() {
  CDialog::OnInitDialog();
  SetIcon(afxui::loadIcon(IDI_ZOOM_STIM), TRUE);
  loadFromItem();
  return TRUE;
}

void CDlgZoom::OnOK() {
  if (!applyToItem()) return;
  EndDialog(IDOK);
}

void CDlgZoom::OnBackground() { m_pItem->setStimColorBkgrnd(); }

void CDlgZoom::OnForeground() {
  CColorDialog dlg(0, CC_FULLOPEN | CC_RGBINIT);
  if (dlg.DoModal() == IDOK) m_pItem->m_crObject = dlg.GetColor();
}

void CDlgZoom::OnLoadImage() {
  m_pItem->loadStimImage();
  loadFromItem();
}

void CDlgZoom::OnFixPoint() { m_pItem->setupFixPoint(1); }

void CDlgZoom::OnBasicSetup() {
  if (!applyToItem()) return;
  m_pItem->showBasicStimSetup(false);
  loadFromItem();
}
