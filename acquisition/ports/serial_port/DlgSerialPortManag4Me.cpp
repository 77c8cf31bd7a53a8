/*
 * Lists the ports of a facade object, lets the user select and open them, and shows their DCB or
 * system information. The facade reaches the dialog through hooks, either as a modal picker that
 * returns the selected port or as a modeless window that is reused. m_pSelected and the list rows
 * refer to port objects owned by the facade, so commands that replace or delete those objects
 * clear the selection and refill the list. The synchronize option travels between the check box
 * and the facade's m_nOpenMode through refreshFromFacade and applyOption.
 */
#include "DlgSerialPortManag4Me.h"

#include "DlgPortShared.h"
#include "FaceMegSerialPort.h"
#include "MeComEnumser.h"
#include "MegSerialPortqv.h"
#include "afx/MessageBox.h"
#include "afxui/Menu.h"

namespace {

using D = CDlgSerialPortManag4Me;

constexpr int kMargin = 10;
constexpr const char* kInfoTitle = "Serial Port DCB information";

// Naming kMenu here ties the dialog to the menu registered below; both registrations must use the
// same id.
afxui::DialogTemplate managerTemplate() {
  using afxui::Control;
  afxui::DialogTemplate t{.id = D::IDD,
                          .caption = "Serial Port Manager",
                          .cx = 420,
                          .cy = 180,
                          .style = DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
                          .controls = {},
                          .menu = D::kMenu};
  t.controls = {
      {D::kIdPortName, Control::Edit, "", 7, 3, 78, 14, ES_AUTOHSCROLL | ES_READONLY},
      {D::kIdSyncOption, Control::CheckBox, "Synchronize RW", 90, 5, 70, 10, WS_TABSTOP},
      {D::kIdUpdate, Control::PushButton, "Update...", 290, 3, 43, 14, WS_TABSTOP},
      {IDOK, Control::DefPushButton, "OK", 337, 3, 38, 14, WS_TABSTOP},
      {D::kIdCancel, Control::PushButton, "Cancel", 379, 3, 34, 14, WS_TABSTOP},
      {D::kIdList, Control::ListView, "", 7, 22, 406, 151, LVS_REPORT | WS_BORDER | WS_TABSTOP},
  };
  return t;
}

const afxui::DialogTemplateRegistration registerManager(managerTemplate());
const afxui::MenuTemplateRegistration registerManagerMenu(
    {.id = D::kMenu,
     .items = {{0,
                "Ports",
                {{D::kIdOpenAll, "Open All Ports", {}},
                 {D::kIdOpenSelectSync, "Open Select Synchronize", {}},
                 {D::kIdOpenSelectOverlapped, "Open Select Overlappe", {}},
                 {0, "", {}},
                 {D::kIdDcbInfo, "Get Port DCB Info", {}},
                 {D::kIdAllPortInfo, "Get All Port Info", {}}}}}});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgSerialPortManag4Me, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgSerialPortManag4Me, CDialogEx)
  ON_WM_SIZE()
  ON_NOTIFY(LVN_ITEMCHANGED, kIdList, &CDlgSerialPortManag4Me::OnItemChanged)
  ON_BN_CLICKED(kIdUpdate, &CDlgSerialPortManag4Me::OnUpdate)
  ON_BN_CLICKED(kIdCancel, &CDlgSerialPortManag4Me::OnCancelButton)
  ON_COMMAND(kIdOpenAll, &CDlgSerialPortManag4Me::OnOpenAll)
  ON_COMMAND(kIdOpenSelectSync, &CDlgSerialPortManag4Me::OnOpenSelectSync)
  ON_COMMAND(kIdOpenSelectOverlapped, &CDlgSerialPortManag4Me::OnOpenSelectOverlapped)
  ON_COMMAND(kIdDcbInfo, &CDlgSerialPortManag4Me::OnDcbInfo)
  ON_COMMAND(kIdAllPortInfo, &CDlgSerialPortManag4Me::OnAllPortInfo)
END_MESSAGE_MAP()

void CDlgSerialPortManag4Me::installAsFacadeManager() {
  // The lambdas capture nothing from this scope, so the hooks stay usable after the function has
  // returned.
  FaceManagerDialogHooks hooks;
  hooks.runModal = [](CFaceMegSerialPortqv& face, bool& ok) -> CMegSerialPortqv* {
    // The dialog lives on the stack for the duration of DoModal. Returning m_pSelected is still
    // valid afterwards because the port belongs to the facade, not to the dialog. Cancelling
    // yields null and ok false.
    D dlg;
    dlg.m_pFace = &face;
    dlg.m_bConnectMode = 1;
    ok = dlg.DoModal() == IDOK;
    return ok ? dlg.m_pSelected : nullptr;
  };
  hooks.showModeless = [](CFaceMegSerialPortqv& face, CDialog* existing) -> CDialog* {
    // The cast requires that existing is null or a dialog of this same class.
    return port_dialogs::showManager(
        static_cast<D*>(existing),
        [&face](D& dlg) {
          dlg.m_pFace = &face;
          // OnInitDialog hands the facade to the list, but it does not run again for a window that
          // is already open, so the list is given the facade here as well.
          dlg.m_list.m_pFace = &face;
          dlg.m_bConnectMode = 0;
        },
        [](D& dlg) {
          dlg.refreshFromFacade();
          dlg.m_list.refreshList();
        });
  };
  hooks.destroy = port_dialogs::destroyManager;
  setFaceManagerDialogHooks(std::move(hooks));
}

void CDlgSerialPortManag4Me::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, kIdList, m_list);
  DDX_Control(pDX, IDOK, m_btnOk);
  DDX_Text(pDX, kIdPortName, m_strPortName);
  DDX_Check(pDX, kIdSyncOption, m_bSyncRW);
}

BOOL CDlgSerialPortManag4Me::OnInitDialog() {
  CDialogEx::OnInitDialog();
  SetIcon(AfxGetApp() ? AfxGetApp()->LoadIcon(IDI_SERIAL_PORT_OPEN) : nullptr, TRUE);
  m_list.ModifyStyle(0x2, 0x801);
  // The list needs its facade before setupList and refreshList use it. The base OnInitDialog has
  // to come earlier still, since its data exchange attaches m_list to the control.
  m_list.m_pFace = m_pFace;
  m_list.setupList();
  m_list.refreshList();
  m_btnOk.SetWindowText(m_bConnectMode ? CString("Connect") : CString("Exit"));
  refreshFromFacade();
  return TRUE;
}

BOOL CDlgSerialPortManag4Me::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The check box shares its id with "Open Select Synchronize": a click on it only sets the
  // option; reopening the selected port on each click would close it and drop what it queued.
  if (LOWORD(wParam) == kIdSyncOption && lParam != 0) return TRUE;
  // Menu commands carry 0 in lParam, whereas a control passes its window handle, so the menu entry
  // with the shared id still gets through to its handler.
  return CDialogEx::OnCommand(wParam, lParam);
}

// Goes from the facade to the screen: a check box change not yet stored with applyOption is
// overwritten.
void CDlgSerialPortManag4Me::refreshFromFacade() {
  if (m_pFace) {
    m_bSyncRW = m_pFace->m_nOpenMode ? 1 : 0;
    // The facade is asked only when nothing is selected, so an update does not move the user's
    // selection.
    if (!m_pSelected) m_pSelected = m_pFace->getSerialPort4Id(-1, 1);
  }
  if (m_pSelected) m_strPortName = m_pSelected->m_strPortName;
  UpdateData(FALSE);
}

// The counterpart of refreshFromFacade. The mode is reduced to 0 or 1 before the facade gets it.
void CDlgSerialPortManag4Me::applyOption() {
  UpdateData(TRUE);
  if (m_pFace) m_pFace->m_nOpenMode = m_bSyncRW ? 1 : 0;
}

void CDlgSerialPortManag4Me::OnOK() {
  // The option is stored before the dialog closes, so a caller of the modal form finds it in the
  // facade along with the returned port.
  applyOption();
  EndDialog(IDOK);
}

void CDlgSerialPortManag4Me::OnSize(UINT type, int cx, int cy) {
  CDialogEx::OnSize(type, cx, cy);
  port_dialogs::stretchToClient(*this, m_list, cx, cy, kMargin);
}

void CDlgSerialPortManag4Me::OnItemChanged(NMHDR* notify, LRESULT* result) {
  // Fetches the check box state first, as the UpdateData(FALSE) at the end would otherwise reset
  // it to the old field value.
  UpdateData(TRUE);
  m_strTitle = "Serial Port Manager->No Selection";
  if (m_list.m_pFace) {
    // The row is made current before the facade is asked for the port; reversed, title and name
    // would lag one click behind.
    m_list.selectRow(reinterpret_cast<NMLISTVIEW*>(notify)->iItem);
    m_pSelected = m_list.m_pFace->getSerialPort4Id(-1, 0);
    if (m_pSelected) {
      m_strTitle.Format(CString("Serial Port Manager => %s"), m_pSelected->m_strPortName);
      m_strPortName = m_pSelected->m_strPortName;
    }
  }
  SetWindowText(m_strTitle);
  UpdateData(FALSE);
  if (result) *result = 1;
}

void CDlgSerialPortManag4Me::OnUpdate() {
  BeginWaitCursor();
  refreshFromFacade();
  m_list.refreshList();
  EndWaitCursor();
}

void CDlgSerialPortManag4Me::OnOpenAll() {
  BeginWaitCursor();
  // Must precede opening, because openAllPorts takes its mode from m_bSyncRW, which applyOption
  // has just read from the check box.
  applyOption();
  if (m_pFace) {
    // The facade makes new port objects: the old selection is gone with the old ones.
    m_pSelected = nullptr;
    m_strPortName.Empty();
    m_pFace->openAllPorts(m_bSyncRW);
    m_list.refreshList();
    UpdateData(FALSE);
  }
  EndWaitCursor();
}

// The mode comes from the argument, not from the check box. Without a selection the user is told
// to open and select a port, and nothing is opened.
void CDlgSerialPortManag4Me::openSelected(int sync) {
  if (!m_pSelected) {
    AfxMessageBox("Please open and select a port first!");
    return;
  }
  m_pSelected->openRW(m_pSelected->m_strPortName, sync, 0);
}

void CDlgSerialPortManag4Me::OnDcbInfo() {
  if (!m_pFace) return;
  BeginWaitCursor();
  CString text;
  for (int i = 0; i < static_cast<int>(m_pFace->m_arrPorts.GetSize()); ++i) {
    CMegSerialPortqv* port = m_pFace->m_arrPorts[i];
    // Empty slots in the facade's array are passed over. Each remaining port adds one block
    // followed by a blank line.
    if (!port) continue;
    text += m_pFace->getDbcInfo(port->getDcb(nullptr)) + CString("\n\n");
  }
  // The wait cursor ends before the text is shown, so the user does not face an hourglass while
  // reading.
  EndWaitCursor();
  m_richInfo.showRichInfo(text, CString(kInfoTitle));
}

void CDlgSerialPortManag4Me::OnAllPortInfo() {
  // Without a facade nothing is enumerated either. With one, its ports remain closed after this
  // command and have to be opened again from the menu.
  if (!m_pFace) return;
  BeginWaitCursor();
  // Closing deletes the facade's port objects: the selection and the rows go with them.
  m_pFace->closeAllPorts();
  m_pSelected = nullptr;
  m_strPortName.Empty();
  m_list.refreshList();
  UpdateData(FALSE);
  CMeComEnumser enumser;
  const CString text = enumser.getComInfo();
  EndWaitCursor();
  m_richInfo.showRichInfo(text, CString(kInfoTitle));
}
