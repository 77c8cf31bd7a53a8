#include "stimulus/items/stimulus_response_select/DlgStimResponseSelectSettings.h"

#include "acquisition/ports/trigger_response/ResponsePackage.h"
#include "afx/MessageBox.h"
#include "afxui/Menu.h"
#include "stimulus/items/stimulus_response_select/DlgResponseSetting.h"
#include "stimulus/items/stimulus_response_select/DlgResponseSettingsSoundMC.h"
#include "stimulus/items/stimulus_response_select/StimParaResponseSelect.h"

#include <memory>
#include <new>
#include <cstdlib>

namespace {

using afxui::Control;

const afxui::DialogTemplateRegistration registerSettings({
    .id = IDD_DLG_STIM_RESPONSE_SELECT_SETTINGS,
    .caption = "Stimulation Response Selection",
    .cx = 420,
    .cy = 290,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    .controls = {
        {0, Control::Text, "Name", 7, 9, 40, 8},
        {IDC_EDIT_RS_NAME, Control::Edit, "", 50, 7, 110, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, Control::Text, "Trial", 170, 9, 30, 8},
        {IDC_EDIT_RS_TRIAL, Control::Edit, "", 200, 7, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, Control::Text, "Trigger", 250, 9, 30, 8},
        {IDC_EDIT_RS_TRIGGER, Control::Edit, "", 282, 7, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_BUTTON_RS_SETUP, Control::PushButton, "Setup", 330, 7, 50, 14, WS_TABSTOP},
        {0, Control::Text, "Time", 7, 29, 40, 8},
        {IDC_EDIT_RS_TIME, Control::Edit, "", 50, 27, 60, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, Control::Text, "Interval", 120, 29, 40, 8},
        {IDC_EDIT_RS_INTERVAL, Control::Edit, "", 160, 27, 60, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, Control::Text, "Total Time", 7, 49, 40, 8},
        {IDC_EDIT_RS_TOTAL_TIME, Control::Edit, "", 50, 47, 110, 14, ES_AUTOHSCROLL | ES_READONLY},
        {0, Control::Text, "Total Interval", 170, 49, 50, 8},
        {IDC_EDIT_RS_TOTAL_INTVL, Control::Edit, "", 222, 47, 110, 14, ES_AUTOHSCROLL | ES_READONLY},
        {0, Control::Text, "Total Responses", 7, 69, 60, 8},
        {IDC_EDIT_RS_TOTAL_RESPONSES, Control::Edit, "", 70, 67, 40, 14, ES_AUTOHSCROLL | ES_READONLY},
        {IDC_CHECK_RS_WAIT_RESPONSE, Control::CheckBox, "Wait Response", 120, 69, 70, 10, WS_TABSTOP},
        {0, Control::Text, "Sleep Time (ms)", 195, 69, 55, 8},
        {IDC_EDIT_RS_SLEEP_TIME, Control::Edit, "", 250, 67, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, Control::Text, "Wait Time (ms)", 300, 69, 55, 8},
        {IDC_EDIT_RS_WAIT_TIME, Control::Edit, "", 355, 67, 55, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_BUTTON_RS_NO_ACTION, Control::PushButton, "No Action", 7, 90, 48, 14, WS_TABSTOP},
        {IDC_BUTTON_RS_KEYBOARD, Control::PushButton, "Keyboard...", 58, 90, 48, 14, WS_TABSTOP},
        {IDC_BUTTON_RS_MOUSE, Control::PushButton, "Mouse...", 109, 90, 48, 14, WS_TABSTOP},
        {IDC_BUTTON_RS_PARALLEL, Control::PushButton, "Parallel Port...", 160, 90, 60, 14, WS_TABSTOP},
        {IDC_BUTTON_RS_SERIAL, Control::PushButton, "Serial Port...", 223, 90, 55, 14, WS_TABSTOP},
        {IDC_BUTTON_RS_USB, Control::PushButton, "USB Port...", 281, 90, 48, 14, WS_TABSTOP},
        {IDC_BUTTON_RS_SOUND, Control::PushButton, "Sound...", 332, 90, 38, 14, WS_TABSTOP},
        {IDC_BUTTON_RS_LIGHT, Control::PushButton, "Light...", 373, 90, 38, 14, WS_TABSTOP},
        {IDC_LIST_RS_STIM_FACE, Control::ListView, "", 7, 110, 406, 40,
         LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP},
        {IDC_LIST_RS_RESPONSE_PKG, Control::ListView, "", 7, 155, 406, 108,
         LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP},
        {IDOK, Control::DefPushButton, "OK", 306, 269, 50, 14, WS_TABSTOP},
        {IDCANCEL, Control::PushButton, "Cancel", 363, 269, 50, 14, WS_TABSTOP},
    },
    .menu = IDR_MENU_RS_SETTINGS});

const afxui::MenuTemplateRegistration registerSettingsMenu({
    .id = IDR_MENU_RS_SETTINGS,
    .items = {{0,
               "Stimulus",
               {{ID_RS_RECORD_SOUND, "Record Sound...", {}},
                {ID_RS_AUDITORY_2D, "Add Auditory 2D...", {}},
                {ID_RS_AUDITORY_3D, "Add Auditory 3D...", {}},
                {},
                {ID_RS_CAPTURE_IMAGE, "Capture Image...", {}},
                {ID_RS_VISUAL_IMAGE, "Add Visual Image...", {}},
                {ID_RS_VISUAL_PATTERN, "Add Visual Pattern...", {}},
                {ID_RS_VISUAL_MOTION, "Add Visual Motion...", {}},
                {ID_RS_VISUAL_ZOOM, "Add Visual Zoom...", {}},
                {ID_RS_VISUAL_DOTS, "Add Visual Random Dots...", {}},
                {ID_RS_VISUAL_PIXELS, "Add Visual Random Pixels...", {}},
                {ID_RS_VISUAL_LANGUAGE, "Add Visual Language...", {}},
                {},
                {ID_RS_VIDEO, "Add Video", {}},
                {},
                {ID_RS_SENSORY, "Add Sensory...", {}},
                {ID_RS_MOTOR, "Add Motor...", {}},
                {},
                {ID_RS_PATTERN_PARALLEL, "Add Pattern Parallel...", {}},
                {ID_RS_PATTERN_LINK, "Add Pattern Link...", {}},
                {},
                {ID_RS_DELETE_SELECTED, "Delete Selected...", {}},
                {ID_RS_EDIT_SELECTED, "Edit Selected...", {}}}},
              {0, "Response Pakage", {{ID_RS_PKG_EDIT, "Edit", {}}, {ID_RS_PKG_DELETE, "Delete", {}}}}}});

// A new package of a device for a response dialog. The item holds it while the dialog is open
// (so that the consequence dialog can give it a result stimulus and trigger); on Cancel it is
// released with them.
class NewPackage {
 public:
  NewPackage(CStimParaqvResponseSelectqv* item, int device) : m_item(item) {
    m_own.reset(new (std::nothrow) CResponsePackageqv);
    if (!m_own) return;
    m_own->m_nResponseDevice = device;
    m_pkg = m_own.get();
    if (m_item && m_item->holdPendingResponsePkg(m_pkg)) m_own.release();
  }
  ~NewPackage() {
    if (m_pkg && !m_own && m_item) m_item->releasePendingResponsePkg(m_pkg);
  }
  NewPackage(const NewPackage&) = delete;
  NewPackage& operator=(const NewPackage&) = delete;
  CResponsePackageqv* get() const { return m_pkg; }
  // The package leaves this guard for the item (which keeps what it was given).
  CResponsePackageqv* release() {
    CResponsePackageqv* p = m_pkg;
    m_pkg = nullptr;
    m_own.release();
    return p;
  }

 private:
  CStimParaqvResponseSelectqv* m_item;
  std::unique_ptr<CResponsePackageqv> m_own;  // only while the item does not hold it
  CResponsePackageqv* m_pkg = nullptr;
};

}  // namespace

BEGIN_MESSAGE_MAP(CDlgStimResponseSelectSettings, CDialog)
  ON_BN_CLICKED(IDC_CHECK_RS_WAIT_RESPONSE, &CDlgStimResponseSelectSettings::OnWaitResponse)
  ON_EN_CHANGE(IDC_EDIT_RS_SLEEP_TIME, &CDlgStimResponseSelectSettings::OnWaitTimesChanged)
  ON_EN_CHANGE(IDC_EDIT_RS_WAIT_TIME, &CDlgStimResponseSelectSettings::OnWaitTimesChanged)
  ON_BN_CLICKED(IDC_BUTTON_RS_SETUP, &CDlgStimResponseSelectSettings::OnSetup)
  ON_BN_CLICKED(IDC_BUTTON_RS_KEYBOARD, &CDlgStimResponseSelectSettings::OnKeyboard)
  ON_BN_CLICKED(IDC_BUTTON_RS_MOUSE, &CDlgStimResponseSelectSettings::OnMouse)
  ON_BN_CLICKED(IDC_BUTTON_RS_NO_ACTION, &CDlgStimResponseSelectSettings::OnNoAction)
  ON_BN_CLICKED(IDC_BUTTON_RS_SOUND, &CDlgStimResponseSelectSettings::OnSound)
  ON_WM_CONTEXTMENU()
  ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgStimResponseSelectSettings::CDlgStimResponseSelectSettings(CWnd* parent) : CDialog(IDD, parent) {}

void CDlgStimResponseSelectSettings::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_LIST_RS_STIM_FACE, m_listStimFace);
  DDX_Control(pDX, IDC_LIST_RS_RESPONSE_PKG, m_listResponsePkg);
  DDX_Check(pDX, IDC_CHECK_RS_WAIT_RESPONSE, m_bWaitResponse);
  DDX_Text(pDX, IDC_EDIT_RS_SLEEP_TIME, m_nSleepTime);
  DDX_Text(pDX, IDC_EDIT_RS_WAIT_TIME, m_nWaitTime);
  DDX_Text(pDX, IDC_EDIT_RS_NAME, m_strDlgName);
  DDX_Text(pDX, IDC_EDIT_RS_TRIAL, m_nDlgTrial);
  DDX_Text(pDX, IDC_EDIT_RS_TRIGGER, m_dwTrigger);
  DDX_Text(pDX, IDC_EDIT_RS_TIME, m_fDlgStimTime);
  DDX_Text(pDX, IDC_EDIT_RS_INTERVAL, m_fDlgIntvlTime);
  DDX_Text(pDX, IDC_EDIT_RS_TOTAL_TIME, m_strTotalTime);
  DDX_Text(pDX, IDC_EDIT_RS_TOTAL_INTVL, m_strTotalIntvl);
  DDX_Text(pDX, IDC_EDIT_RS_TOTAL_RESPONSES, m_nTotalResponses);
}

BOOL CDlgStimResponseSelectSettings::OnInitDialog() {
  CDialog::OnInitDialog();
  SetIcon(afxui::loadIcon(IDI_RESPONSE_SELECT), TRUE);
  // These devices have no response dialog.
  for (UINT id : {IDC_BUTTON_RS_PARALLEL, IDC_BUTTON_RS_SERIAL, IDC_BUTTON_RS_USB, IDC_BUTTON_RS_LIGHT})
    GetDlgItem(id)->EnableWindow(FALSE);
  load();
  m_listStimFace.m_pDlgOwner = this;
  m_listStimFace.m_pStimPara = m_pStimPara;
  m_listStimFace.m_pStimFace = m_pStimFaceResponseSelect;
  m_listResponsePkg.m_pDlgOwner = this;
  m_listResponsePkg.m_pStimPara = m_pStimPara;
  m_listResponsePkg.m_pStimFace = m_pStimFaceResponseSelect;
  m_listStimFace.setupImageLists();
  m_listStimFace.setupColumns();
  m_listStimFace.refillList();
  m_listResponsePkg.setupImageLists();
  m_listResponsePkg.setupColumns();
  m_listResponsePkg.refillList();
  enableWaitFields();
  return TRUE;
}

BOOL CDlgStimResponseSelectSettings::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (m_listStimFace.GetSafeHwnd() && m_listStimFace.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  if (m_listResponsePkg.GetSafeHwnd() && m_listResponsePkg.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return CDialog::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CDlgStimResponseSelectSettings::OnContextMenu(CWnd*, CPoint point) {
  int popup = -1;
  CRect r;
  m_listStimFace.GetWindowRect(&r);
  if (r.PtInRect(point)) popup = 0;
  m_listResponsePkg.GetWindowRect(&r);
  if (popup < 0 && r.PtInRect(point)) popup = 1;
  if (popup < 0) return;
  CMenu menu;
  if (!menu.LoadMenu(IDR_MENU_RS_SETTINGS)) return;
  if (CMenu* sub = menu.GetSubMenu(popup)) sub->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
  menu.DestroyMenu();
}

void CDlgStimResponseSelectSettings::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  if (!m_listStimFace.GetSafeHwnd() || !m_listResponsePkg.GetSafeHwnd()) return;
  CRect r;
  m_listStimFace.GetWindowRect(&r);
  ScreenToClient(&r);
  r.right = cx - 10;
  m_listStimFace.MoveWindow(&r);
  m_listResponsePkg.GetWindowRect(&r);
  ScreenToClient(&r);
  r.right = cx - 10;
  r.bottom = cy - 10;
  m_listResponsePkg.MoveWindow(&r);
}

void CDlgStimResponseSelectSettings::load() {
  if (m_pStimPara) {
    m_strDlgName = m_pStimPara->getStimName();
    m_nDlgTrial = m_pStimPara->getTrial();
    m_pStimPara->showTrigger(m_dwTrigger);
    m_fDlgStimTime = m_pStimPara->getStimTime();
    m_fDlgIntvlTime = m_pStimPara->getIntvlTime();
    float mn = 0.0f, mx = 0.0f;
    m_pStimPara->getTotalStimTime(mn, mx);
    m_strTotalTime.Format("%f~%f", double(mn), double(mx));
    m_pStimPara->getTotalStimIntvl(mn, mx);
    m_strTotalIntvl.Format("%f~%f", double(mn), double(mx));
    m_nTotalResponses = m_pStimPara->getTotalResponses();
    m_bWaitResponse = m_pStimPara->m_bWaitResponse;
    m_nSleepTime = m_pStimPara->m_dwSleepTime;
    m_nWaitTime = m_pStimPara->m_dwMaxWaitTime;
  }
  UpdateData(FALSE);
}

void CDlgStimResponseSelectSettings::apply() {
  if (!UpdateData(TRUE) || !m_pStimPara) return;
  m_pStimPara->setStimName(m_strDlgName);
  m_pStimPara->setTrial(m_nDlgTrial);
  const int v = static_cast<int>(m_dwTrigger);
  m_pStimPara->setTrgValue2TrgPkg(v, v, v, 0);
  float mn = 0.0f, mx = 0.0f;
  m_pStimPara->getTotalStimTime(mn, mx);
  if (mx > m_fDlgStimTime) {
    CString text;
    text.Format("Stim time(%f) should >= the sum of child-stim and response time (%f)", double(m_fDlgStimTime),
                double(mx));
    if (AfxMessageBox(text, MB_YESNO) == IDYES) {
      m_fDlgStimTime = mx + 1.0f;
      UpdateData(FALSE);
    }
  }
  m_pStimPara->setStimTime(m_fDlgStimTime);
  m_pStimPara->getTotalStimIntvl(mn, mx);
  if (mx > m_fDlgIntvlTime) {
    CString text;
    text.Format("Stim interval(%f) should >= the sum of child-stim and response interval (%f)",
                double(m_fDlgIntvlTime), double(mx));
    if (AfxMessageBox(text, MB_YESNO) == IDYES) {
      m_fDlgIntvlTime = mx + 1.0f;
      UpdateData(FALSE);
    }
  }
  m_pStimPara->setIntvlTime(m_fDlgIntvlTime);
  m_pStimPara->m_bWaitResponse = m_bWaitResponse;
  m_pStimPara->m_dwSleepTime = static_cast<DWORD>(m_nSleepTime);
  m_pStimPara->m_dwMaxWaitTime = static_cast<DWORD>(m_nWaitTime);
}

void CDlgStimResponseSelectSettings::OnOK() {
  apply();
  CDialog::OnOK();
}

void CDlgStimResponseSelectSettings::enableWaitFields() {
  GetDlgItem(IDC_EDIT_RS_SLEEP_TIME)->EnableWindow(m_bWaitResponse != 0);
  GetDlgItem(IDC_EDIT_RS_WAIT_TIME)->EnableWindow(m_bWaitResponse != 0);
}

void CDlgStimResponseSelectSettings::OnWaitResponse() {
  apply();
  enableWaitFields();
}

// Every change in the sleep and wait fields applies the whole dialog.
void CDlgStimResponseSelectSettings::OnWaitTimesChanged() { apply(); }

void CDlgStimResponseSelectSettings::OnSetup() {
  if (!m_pStimPara) return;
  apply();
  m_pStimPara->showBasicStimSetup(false);
  load();
}

void CDlgStimResponseSelectSettings::OnKeyboard() {
  UpdateData(TRUE);
  NewPackage pkg(m_pStimPara, kRespDeviceKeyboard);
  if (!pkg.get()) return;
  CDlgResponseSettingKeyboard dlg(this);
  dlg.m_pResponsePkg = pkg.get();
  dlg.m_pStimPara = m_pStimPara;
  if (dlg.DoModal() == IDOK && m_pStimPara) {
    m_pStimPara->addOwnedResponsePkg(pkg.release());
    m_listResponsePkg.refillList();
  }
}

void CDlgStimResponseSelectSettings::OnMouse() {
  UpdateData(TRUE);
  NewPackage pkg(m_pStimPara, kRespDeviceMouse);
  if (!pkg.get()) return;
  CDlgResponseSettingMouse dlg(this);
  dlg.m_pResponsePkg = pkg.get();
  dlg.m_pStimPara = m_pStimPara;
  if (dlg.DoModal() == IDOK && m_pStimPara) {
    m_pStimPara->addOwnedResponsePkg(pkg.release());
    m_listResponsePkg.refillList();
  }
}

void CDlgStimResponseSelectSettings::OnSound() {
  UpdateData(TRUE);
  NewPackage pkg(m_pStimPara, kRespDeviceSound);
  if (!pkg.get()) return;
  CDlgResponseSettingsSoundMC dlg(this);
  dlg.m_pResponsePkg = pkg.get();
  dlg.m_pStimPara = m_pStimPara;
  if (dlg.DoModal() == IDOK && m_pStimPara) {
    m_pStimPara->addOwnedResponsePkg(pkg.release());
    CStimParaqv::setMonitorSnd(1);
    m_listResponsePkg.refillList();
  }
}

void CDlgStimResponseSelectSettings::OnNoAction() {
  UpdateData(TRUE);
  NewPackage pkg(m_pStimPara, kRespDeviceNone);
  if (!pkg.get()) return;
  CDlgResponseResultMaker dlg(this);
  dlg.m_pDlgOwner = this;
  dlg.m_pStimPara = m_pStimPara;
  dlg.m_pResponsePkg = pkg.get();
  if (dlg.DoModal() == IDOK && m_pStimPara) {
    m_pStimPara->setOwnedNoActionPkg(pkg.release());
    m_listResponsePkg.refillList();
  }
}

int CStimFaceqvResponseSelectqv::showStimResponseSelectSettings() {
  bool created = false;
  if (!m_pStimParaqvResponseSelect) {
    auto* p = new (std::nothrow) CStimParaqvResponseSelectqv;
    if (!p) {
      AfxMessageBox(CString("Initialize CStimParaqvResponseSelectqv error!"));
      return 0;
    }
    setStimParaqvResponseSelect(p);
    created = true;
  }
  CDlgStimResponseSelectSettings dlg;
  dlg.m_pStimPara = m_pStimParaqvResponseSelect;
  dlg.m_pStimFaceResponseSelect = this;
  dlg.m_listStimFace.m_pStimPara = m_pStimParaqvResponseSelect;
  dlg.m_listStimFace.m_pStimFace = this;
  dlg.m_listResponsePkg.m_pStimPara = m_pStimParaqvResponseSelect;
  dlg.m_listResponsePkg.m_pStimFace = this;
  if (dlg.DoModal() == IDOK) return m_pStimParaqvResponseSelect->getTotalStimuli() > 0 ? 1 : 0;
  if (created) _cleanStimParaqvData();
  return 0;
}
