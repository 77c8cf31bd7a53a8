/*
 * Registers the templates and the menu of the response dialogs and runs the keyboard, mouse and
 * consequence dialogs. A settings dialog fills its controls from the response package when it
 * opens and writes them back through apply(), both on OK and before the Consequence button opens
 * the nested result dialog on the same package. The nested dialog loads the consequence fields,
 * passes menu commands to its list and stores the fields on OK. Package and item are plain
 * pointers that must be set before DoModal; with a null package the edits go nowhere.
 */
#include "stimulus/items/stimulus_response_select/DlgResponseSetting.h"

#include "stimulus/items/stimulus_response_select/StimParaResponseSelect.h"

#include "acquisition/ports/trigger_response/ResponsePackage.h"
#include "acquisition/ports/trigger_response/TriggerPackage.h"
#include "afx/MessageBox.h"
#include "afxui/Menu.h"

#include <new>

namespace {

using afxui::Control;

// The constructors of these namespace-scope objects register the templates during static
// initialization, before a dialog asks for one by its IDD. Controls with id 0 are labels that no
// code here looks up.
const afxui::DialogTemplateRegistration registerKeyboard({
    .id = IDD_DLG_RESPONSE_SETTING_KEYBOARD,
    .caption = "Keyboard Settings",
    .cx = 200,
    .cy = 80,
    .controls = {
        {0, Control::Text, "Keyboard Inputs", 7, 7, 120, 8},
        {IDC_EDIT_RESPONSE_KEY_INPUT, Control::Edit, "", 7, 18, 186, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_BUTTON_RESPONSE_CONSEQUENCE, Control::PushButton, "Consequence", 7, 59, 60, 14, WS_TABSTOP},
        {IDOK, Control::DefPushButton, "OK", 86, 59, 50, 14, WS_TABSTOP},
        {IDCANCEL, Control::PushButton, "Cancel", 143, 59, 50, 14, WS_TABSTOP},
    }});

// The order of the six radio buttons is part of the data: DDX_Radio numbers them from the first,
// and that number is the row in kButtons and kActions. WS_GROUP on the first radio opens the group
// and WS_GROUP on the Consequence button closes it, so a radio added or moved here needs the same
// change in both tables.
const afxui::DialogTemplateRegistration registerMouse({
    .id = IDD_DLG_RESPONSE_SETTING_MOUSE,
    .caption = "Mouse Settings",
    .cx = 200,
    .cy = 110,
    .controls = {
        {IDC_RADIO_MOUSE_LEFT_DOWN, Control::RadioButton, "Left Mouse Down", 7, 7, 90, 10, WS_GROUP | WS_TABSTOP},
        {IDC_RADIO_MOUSE_LEFT_UP, Control::RadioButton, "Left Mouse Up", 7, 21, 90, 10},
        {IDC_RADIO_MOUSE_LEFT_CLICK, Control::RadioButton, "Left Mouse Click", 7, 35, 90, 10},
        {IDC_RADIO_MOUSE_RIGHT_DOWN, Control::RadioButton, "Right Mouse Down", 103, 7, 90, 10},
        {IDC_RADIO_MOUSE_RIGHT_UP, Control::RadioButton, "Right Mouse Up", 103, 21, 90, 10},
        {IDC_RADIO_MOUSE_RIGHT_CLICK, Control::RadioButton, "Right  Mouse Click", 103, 35, 90, 10},
        {IDC_BUTTON_RESPONSE_CONSEQUENCE, Control::PushButton, "Consequence", 7, 89, 60, 14,
         WS_GROUP | WS_TABSTOP},
        {IDOK, Control::DefPushButton, "OK", 86, 89, 50, 14, WS_TABSTOP},
        {IDCANCEL, Control::PushButton, "Cancel", 143, 89, 50, 14, WS_TABSTOP},
    }});

const afxui::DialogTemplateRegistration registerParallel({
    .id = IDD_DLG_RESPONSE_SETTING_PARALLEL,
    .caption = "Parallel Port Settings",
    .cx = 200,
    .cy = 80,
    .controls = {
        {0, Control::Text, "Parallel Port Inputs", 7, 7, 120, 8},
        {IDC_EDIT_RESPONSE_PARALLEL_INPUT, Control::Edit, "", 7, 18, 186, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_BUTTON_RESPONSE_CONSEQUENCE, Control::PushButton, "Consequence", 7, 59, 60, 14, WS_TABSTOP},
        {IDOK, Control::DefPushButton, "OK", 86, 59, 50, 14, WS_TABSTOP},
        {IDCANCEL, Control::PushButton, "Cancel", 143, 59, 50, 14, WS_TABSTOP},
    }});

// The menu bar named at the end uses the same menu template that OnContextMenu opens as a popup,
// so both offer the same commands.
const afxui::DialogTemplateRegistration registerResultMaker({
    .id = IDD_DLG_RESPONSE_RESULT_MAKER,
    .caption = "Consequence resulted from response ",
    .cx = 260,
    .cy = 200,
    .controls = {
        {IDC_CHECK_RESULT_SHOW_STIM, Control::CheckBox, "Response result in showing stim", 7, 7, 150, 10,
         WS_TABSTOP},
        {0, Control::GroupBox, "Response changes main stim parameter", 7, 22, 246, 50},
        {IDC_CHECK_RESULT_CHANGE_STIM_TIME, Control::CheckBox, "Change stim time", 14, 35, 100, 10, WS_TABSTOP},
        {IDC_EDIT_RESULT_STIM_TIME_CHANGE, Control::Edit, "", 130, 33, 115, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_CHECK_RESULT_CHANGE_INTVL, Control::CheckBox, "Change stim interval", 14, 53, 100, 10, WS_TABSTOP},
        {IDC_EDIT_RESULT_INTVL_TIME_CHANGE, Control::Edit, "", 130, 51, 115, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, Control::GroupBox, "Response result in sending trigger", 7, 78, 246, 34},
        {IDC_CHECK_RESULT_SEND_TRIG, Control::CheckBox, "Send response trigger", 14, 93, 100, 10, WS_TABSTOP},
        {IDC_BUTTON_RESULT_SETUP_TRIGGER, Control::PushButton, "Setup Trigger", 180, 90, 65, 14, WS_TABSTOP},
        {IDC_LIST_RS_RESULT_STIM, Control::ListView, "", 7, 117, 246, 56,
         LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP},
        {IDOK, Control::DefPushButton, "OK", 146, 179, 50, 14, WS_TABSTOP},
        {IDCANCEL, Control::PushButton, "Cancel", 203, 179, 50, 14, WS_TABSTOP},
    },
    .menu = IDR_MENU_RS_RESULT});

// The items sit under one top-level entry because OnContextMenu takes submenu 0 as its popup. The
// dialog's message map has no entries for these commands; they reach the result list through
// OnCmdMsg.
const afxui::MenuTemplateRegistration registerResultMenu({
    .id = IDR_MENU_RS_RESULT,
    .items = {{0,
               "Stimulus",
               {{ID_RS_ORIGINAL_STIM, "Original Stimulus", {}},
                {},
                {ID_RS_RECORD_SOUND, "New Record Sound...", {}},
                {ID_RS_AUDITORY_2D, "New Auditory 2D...", {}},
                {ID_RS_NEW_AUDITORY_3D, "New Auditory 3D...", {}},
                {},
                {ID_RS_CAPTURE_IMAGE, "New Capture Image...", {}},
                {ID_RS_VISUAL_IMAGE, "New  Visual Image...", {}},
                {ID_RS_VISUAL_PATTERN, "New Visual Pattern...", {}},
                {ID_RS_VISUAL_MOTION, "New Visual Motion...", {}},
                {ID_RS_NEW_VISUAL_ZOOM, "New Visual Zoom...", {}},
                {ID_RS_NEW_VISUAL_DOTS, "New Visual Random Dots...", {}},
                {ID_RS_NEW_VISUAL_PIXELS, "New Visual Random Pixels...", {}},
                {ID_RS_VISUAL_LANGUAGE, "New Visual Language...", {}},
                {},
                {ID_RS_NEW_VIDEO, "New Video", {}},
                {},
                {ID_RS_SENSORY, "New Sensory...", {}},
                {ID_RS_NEW_MOTOR, "New Motor", {}},
                {},
                {ID_RS_NEW_PATTERN_PARALLEL, "New Pattern Parallel...", {}},
                {ID_RS_NEW_PATTERN_LINK, "New Pattern Link...", {}},
                {ID_RS_NEW_RESPONSE_SELECT, "New Response Select...", {}},
                {},
                {ID_RS_DELETE_SELECTED, "Delete Selected...", {}},
                {ID_RS_EDIT_SELECTED, "Edit Selected...", {}}}}}});

// Row i of kButtons and kActions together describes radio button i of the mouse template. Choice
// 4, for example, is kRespMouseRight with action 20, the "Right Mouse Up" button.
constexpr int kButtons[6] = {kRespMouseLeft, kRespMouseLeft, kRespMouseLeft,
                             kRespMouseRight, kRespMouseRight, kRespMouseRight};
// These numbers are stored in the package and matched again by choiceOf, so after a change here a
// package holding an old number would open with no radio selected.
constexpr int kActions[6] = {1, 20, 30, 1, 20, 30};

}  // namespace

// ---- consequence ----

BEGIN_MESSAGE_MAP(CDlgResponseResultMaker, CDialog)
  ON_BN_CLICKED(IDC_BUTTON_RESULT_SETUP_TRIGGER, &CDlgResponseResultMaker::OnSetupTrigger)
  ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CDlgResponseResultMaker::CDlgResponseResultMaker(CWnd* parent) : CDialog(IDD, parent) {}

// The first exchange, run by CDialog::OnInitDialog, also attaches m_listResultStim to its window;
// until then the list has no handle.
void CDlgResponseResultMaker::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_LIST_RS_RESULT_STIM, m_listResultStim);
  DDX_Text(pDX, IDC_EDIT_RESULT_STIM_TIME_CHANGE, m_dStimTimeChange);
  DDX_Text(pDX, IDC_EDIT_RESULT_INTVL_TIME_CHANGE, m_dIntvlTimeChange);
  DDX_Check(pDX, IDC_CHECK_RESULT_SHOW_STIM, m_bShowResultStim);
  DDX_Check(pDX, IDC_CHECK_RESULT_CHANGE_STIM_TIME, m_bChangeStimTime);
  DDX_Check(pDX, IDC_CHECK_RESULT_CHANGE_INTVL, m_bChangeIntvlTime);
  DDX_Check(pDX, IDC_CHECK_RESULT_SEND_TRIG, m_bSendResultTrig);
}

// The base call comes first because load() and the list setup need existing controls. The list
// gets its pointers before refillList, and its columns before its rows.
BOOL CDlgResponseResultMaker::OnInitDialog() {
  CDialog::OnInitDialog();
  SetIcon(afxui::loadIcon(IDI_RESPONSE_SELECT), TRUE);
  load();
  m_listResultStim.m_pDlgOwner = this;
  // Pointers already given to the list before the dialog opened are kept; the dialog's own are
  // just the fallback.
  if (!m_listResultStim.m_pStimPara) m_listResultStim.m_pStimPara = m_pStimPara;
  if (!m_listResultStim.m_pResponsePkg) m_listResultStim.m_pResponsePkg = m_pResponsePkg;
  m_listResultStim.setupImageLists();
  m_listResultStim.setupColumns();
  m_listResultStim.refillList();
  return TRUE;
}

// Commands can arrive while the dialog is still being created, so the handle is tested before the
// list is asked. Once the list reports a command as handled, the dialog's own map does not see it.
BOOL CDlgResponseResultMaker::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (m_listResultStim.GetSafeHwnd() && m_listResultStim.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return CDialog::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// WM_CONTEXTMENU delivers screen coordinates and TrackPopupMenu expects them, so the point needs
// no conversion. The dialog is the popup's owner, which sends the chosen command through OnCmdMsg
// to the list.
void CDlgResponseResultMaker::OnContextMenu(CWnd*, CPoint point) {
  CMenu menu;
  if (!menu.LoadMenu(IDR_MENU_RS_RESULT)) return;
  if (CMenu* sub = menu.GetSubMenu(0)) sub->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
  // Destroying the loaded menu also frees its submenu, so sub needs no cleanup of its own.
  menu.DestroyMenu();
}

void CDlgResponseResultMaker::load() {
  const bool known = m_pStimPara && m_pResponsePkg;
  if (known) {
    m_bShowResultStim = m_pResponsePkg->m_bShowResultStim;
    m_bChangeStimTime = m_pResponsePkg->m_bChangeStimTime;
    m_dStimTimeChange = m_pResponsePkg->m_dNewStimTime;
    m_bChangeIntvlTime = m_pResponsePkg->m_bChangeStimIntvl;
    m_dIntvlTimeChange = m_pResponsePkg->m_dNewStimIntvl;
    m_bSendResultTrig = m_pResponsePkg->m_bSendResultTrig;
  }
  // The cast gives the braced list a single element type, since IDOK is not a UINT like the other
  // ids. The Setup Trigger button is not in the list; its handler tests both pointers itself.
  for (UINT id : {UINT(IDOK), IDC_CHECK_RESULT_SHOW_STIM, IDC_CHECK_RESULT_CHANGE_STIM_TIME,
                  IDC_CHECK_RESULT_CHANGE_INTVL, IDC_EDIT_RESULT_STIM_TIME_CHANGE,
                  IDC_EDIT_RESULT_INTVL_TIME_CHANGE, IDC_CHECK_RESULT_SEND_TRIG})
    GetDlgItem(id)->EnableWindow(known);
  UpdateData(FALSE);
}

// The package is written after the whole exchange has succeeded, so a field that does not read
// leaves it unchanged and the dialog open. The two time values are stored even when their check
// boxes are off.
void CDlgResponseResultMaker::OnOK() {
  if (!UpdateData(TRUE)) return;
  if (m_pResponsePkg) {
    m_pResponsePkg->m_bShowResultStim = m_bShowResultStim;
    m_pResponsePkg->m_bChangeStimTime = m_bChangeStimTime;
    m_pResponsePkg->m_dNewStimTime = m_dStimTimeChange;
    m_pResponsePkg->m_bChangeStimIntvl = m_bChangeIntvlTime;
    m_pResponsePkg->m_dNewStimIntvl = m_dIntvlTimeChange;
    m_pResponsePkg->m_bSendResultTrig = m_bSendResultTrig;
  }
  CDialog::OnOK();
}

// The trigger is created on first use and reused later: getResultTrig finds the one that an
// earlier click attached. It is attached at once and does not wait for this dialog's OK.
void CDlgResponseResultMaker::OnSetupTrigger() {
  if (!m_pResponsePkg || !m_pStimPara) return;
  CTriggerPackageqv* trig = m_pStimPara->getResultTrig(m_pResponsePkg);
  if (!trig) {
    trig = new (std::nothrow) CTriggerPackageqv;
    if (!trig) {
      AfxMessageBox(CString("Is enough memor?!"));
      return;
    }
    // The item owns the trigger; a package it does not hold yet gets none.
    if (!m_pStimPara->setResultTrig(m_pResponsePkg, trig)) {
      delete trig;
      return;
    }
  }
  m_pStimPara->setupTriggerPkgX(trig);
}

// ---- keyboard ----

BEGIN_MESSAGE_MAP(CDlgResponseSettingKeyboard, CDialog)
  ON_BN_CLICKED(IDC_BUTTON_RESPONSE_CONSEQUENCE, &CDlgResponseSettingKeyboard::OnConsequence)
END_MESSAGE_MAP()

CDlgResponseSettingKeyboard::CDlgResponseSettingKeyboard(CWnd* parent) : CDialog(IDD, parent) {}

void CDlgResponseSettingKeyboard::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_EDIT_RESPONSE_KEY_INPUT, m_strKeyInput);
}

// The key text is set before the base call because that call copies the members into the controls.
// Without a package the edit shows the member's initial "A".
BOOL CDlgResponseSettingKeyboard::OnInitDialog() {
  if (m_pResponsePkg) m_strKeyInput = m_pResponsePkg->m_strKeyStrokes;
  CDialog::OnInitDialog();
  SetIcon(afxui::loadIcon(IDI_RESPONSE_SELECT), TRUE);
  return TRUE;
}

void CDlgResponseSettingKeyboard::apply() {
  UpdateData(TRUE);
  if (!m_pResponsePkg) return;
  m_pResponsePkg->m_strKeyStrokes = m_strKeyInput;
  // The code is a UTF-16 unit, with no change of case: "AB" gives 65, "a" gives 97 and an empty
  // text gives 0. A character beyond the 16-bit range gives its high surrogate.
  const std::u16string units = m_strKeyInput.toUtf16();
  m_pResponsePkg->m_nKeyCode = units.empty() ? 0 : static_cast<int>(units[0]);
}

void CDlgResponseSettingKeyboard::OnOK() {
  apply();
  CDialog::OnOK();
}

// apply() runs first so that the nested dialog works on a package that already holds the typed
// key. The device kind is set on this path and not in apply(), so OK alone leaves it as it was.
// The result of DoModal is not needed, since the nested dialog writes the package itself.
void CDlgResponseSettingKeyboard::OnConsequence() {
  apply();
  if (!m_pResponsePkg) return;
  m_pResponsePkg->m_nResponseDevice = kRespDeviceKeyboard;
  CDlgResponseResultMaker dlg(this);
  dlg.m_pDlgOwner = this;
  dlg.m_pStimPara = m_pStimPara;
  dlg.m_pResponsePkg = m_pResponsePkg;
  dlg.DoModal();
}

// ---- mouse ----

BEGIN_MESSAGE_MAP(CDlgResponseSettingMouse, CDialog)
  ON_BN_CLICKED(IDC_BUTTON_RESPONSE_CONSEQUENCE, &CDlgResponseSettingMouse::OnConsequence)
  ON_BN_CLICKED(IDC_RADIO_MOUSE_LEFT_DOWN, &CDlgResponseSettingMouse::OnRadio)
  ON_BN_CLICKED(IDC_RADIO_MOUSE_LEFT_UP, &CDlgResponseSettingMouse::OnRadio)
  ON_BN_CLICKED(IDC_RADIO_MOUSE_LEFT_CLICK, &CDlgResponseSettingMouse::OnRadio)
  ON_BN_CLICKED(IDC_RADIO_MOUSE_RIGHT_DOWN, &CDlgResponseSettingMouse::OnRadio)
  ON_BN_CLICKED(IDC_RADIO_MOUSE_RIGHT_UP, &CDlgResponseSettingMouse::OnRadio)
  ON_BN_CLICKED(IDC_RADIO_MOUSE_RIGHT_CLICK, &CDlgResponseSettingMouse::OnRadio)
END_MESSAGE_MAP()

CDlgResponseSettingMouse::CDlgResponseSettingMouse(CWnd* parent) : CDialog(IDD, parent) {}

// An out-of-range choice, including the -1 for no selection, gives 0 for both codes. No row has
// action 0, so choiceOf turns that pair back into -1.
void CDlgResponseSettingMouse::codesOf(int choice, int& button, int& action) {
  if (choice < 0 || choice > 5) {
    button = action = 0;
    return;
  }
  button = kButtons[choice];
  action = kActions[choice];
}

int CDlgResponseSettingMouse::choiceOf(int button, int action) {
  for (int i = 0; i < 6; ++i)
    if (kButtons[i] == button && kActions[i] == action) return i;
  return -1;
}

// Naming the first radio is enough: DDX_Radio walks the group from there and uses -1 for no
// selection.
void CDlgResponseSettingMouse::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Radio(pDX, IDC_RADIO_MOUSE_LEFT_DOWN, m_nMouseChoice);
}

// The choice is reset to -1 because the member starts at 0, which would select "Left Mouse Down"
// when there is no package. Consequence stays disabled until a radio is chosen.
BOOL CDlgResponseSettingMouse::OnInitDialog() {
  m_nMouseChoice = -1;
  if (m_pResponsePkg) m_nMouseChoice = choiceOf(m_pResponsePkg->m_nMouseButtonId, m_pResponsePkg->m_nMouseActionId);
  CDialog::OnInitDialog();
  SetIcon(afxui::loadIcon(IDI_RESPONSE_SELECT), TRUE);
  GetDlgItem(IDC_BUTTON_RESPONSE_CONSEQUENCE)->EnableWindow(m_nMouseChoice >= 0 && m_nMouseChoice <= 5);
  return TRUE;
}

void CDlgResponseSettingMouse::OnRadio() {
  UpdateData(TRUE);
  GetDlgItem(IDC_BUTTON_RESPONSE_CONSEQUENCE)->EnableWindow(m_nMouseChoice >= 0 && m_nMouseChoice <= 5);
}

// codesOf writes straight into the package through its reference parameters; with no radio
// selected both ids become 0.
void CDlgResponseSettingMouse::apply() {
  UpdateData(TRUE);
  if (!m_pResponsePkg) return;
  codesOf(m_nMouseChoice, m_pResponsePkg->m_nMouseButtonId, m_pResponsePkg->m_nMouseActionId);
}

void CDlgResponseSettingMouse::OnOK() {
  apply();
  CDialog::OnOK();
}

// Same sequence as in the keyboard dialog: the choice is stored, the device kind is set, then the
// nested dialog opens on the same package.
void CDlgResponseSettingMouse::OnConsequence() {
  apply();
  if (!m_pResponsePkg) return;
  m_pResponsePkg->m_nResponseDevice = kRespDeviceMouse;
  CDlgResponseResultMaker dlg(this);
  dlg.m_pDlgOwner = this;
  dlg.m_pStimPara = m_pStimPara;
  dlg.m_pResponsePkg = m_pResponsePkg;
  dlg.DoModal();
}
