/*
 * Shows the facade's device records as rows of a report list and turns menu and button commands
 * into facade calls. The records stay in the facade; the dialog holds a shared handle to the
 * selected one, and each record remembers the row it was given. Searches, resets and cycles end in
 * refresh(), which reads the current port again and rebuilds the rows. A row change travels the
 * other way, from row to record to the facade's current port. Static initialisers register the
 * templates and install the dialog's functions in the facade, whose pointer must be set before the
 * window is created.
 */
#include "DlgUsbComManager.h"

#include "acquisition/ports/serial_port/DlgPortShared.h"
#include "acquisition/ports/usb_com_ftdi_vcp_d3d/FaceFtdiCdm.h"
#include "afx/MessageBox.h"
#include "afxui/Menu.h"

#include <iterator>

namespace {

using D = CDlgUsbComManager;

// Track select picks a row when the mouse rests on it, so the current port can change without a
// click.
constexpr DWORD kListExStyle = LVS_EX_ONECLICKACTIVATE | LVS_EX_TRACKSELECT;  // 0x48
// The order is tied to refillList(): the first column takes the running number and the eleven
// cells there fill the other columns in turn. A column added here needs its cell at the same place
// there.
constexpr const char* kColumns[] = {"Name", "SN",  "Dsc", "Com", "ChipID", "DvcID",
                                    "LocID", "DvcType", "ComType", "Vid", "Pid", "Flag"};
constexpr const char* kInfoTitle = "USB to ComDCB information";
constexpr const char* kNoSelection = "Please open and select a port first!";
constexpr int kMargin = 10;

afxui::DialogTemplate managerTemplate() {
  using afxui::Control;
  afxui::DialogTemplate t{.id = D::IDD,
                          .caption = "USB Com Manager",
                          .cx = 523,
                          .cy = 181,
                          .style = DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
                          .controls = {},
                          .menu = D::kMenu};
  t.controls = {
      {D::kIdDescription, Control::Edit, "", 7, 3, 78, 14, ES_AUTOHSCROLL | ES_READONLY},
      {D::kIdOpenFound, Control::CheckBox, "Open Found Device", 90, 4, 79, 10, WS_TABSTOP},
      {D::kIdCycleButton, Control::PushButton, "Cycle Ports...", 178, 5, 56, 14, WS_TABSTOP},
      {D::kIdUpdate, Control::PushButton, "Update...", 394, 3, 43, 14, WS_TABSTOP},
      {IDOK, Control::DefPushButton, "Ok", 438, 3, 38, 14, WS_TABSTOP},
      {D::kIdCancel, Control::PushButton, "Cancel", 478, 3, 34, 14, WS_TABSTOP},
      {D::kIdList, Control::ListView, "", 7, 22, 509, 152, LVS_REPORT | LVS_ALIGNLEFT | WS_BORDER | WS_TABSTOP},
  };
  return t;
}

const afxui::DialogTemplateRegistration registerManager(managerTemplate());
const afxui::MenuTemplateRegistration registerManagerMenu(
    {.id = D::kMenu,
     .items = {{0,
                "UsbComs",
                {{D::kIdOpenAll, "Open All Ports", {}},
                 {D::kIdOpenSelect, "Open Select Port", {}},
                 {0, "", {}},
                 {D::kIdCloseAll, "Close All Ports", {}},
                 {D::kIdCloseSelect, "Close Select Port", {}},
                 {0, "", {}},
                 {D::kIdGetAllInfo, "Get All Port Info", {}},
                 {D::kIdGetSelectInfo, "Get Select Port Info", {}}}},
               {0,
                "Devices",
                {{D::kIdFindArray, "Find Device Array", {}},
                 {D::kIdFindDetails, "Find Device Details", {}},
                 {D::kIdFindEach, "Find Device Each", {}},
                 {D::kIdFindList, "Find Device List", {}},
                 {0, "", {}},
                 {D::kIdResetDevices, "Reset Devices", {}},
                 {D::kIdResetPorts, "Reset Ports", {}},
                 {D::kIdCyclePorts, "Cycle Ports", {}}}}}});

// The COM port name without the device-namespace prefix.
CString shortComName(const CString& name) {
  // For example "\\.\COM12" becomes "COM12"; a name without the prefix comes back unchanged.
  CString s = name;
  s.Replace(CString("\\\\.\\"), CString());
  return s;
}

// Pads to eight digits, so 1027 gives "0x00000403". The cast gives the argument the type that %lX
// expects.
CString hex8(DWORD v) { return CString::Formatted(CString("0x%08lX"), static_cast<unsigned long>(v)); }

}  // namespace

IMPLEMENT_DYNAMIC(CListUsbCom, CListCtrl)
BEGIN_MESSAGE_MAP(CListUsbCom, CListCtrl)
END_MESSAGE_MAP()
IMPLEMENT_DYNAMIC(CListUsbComqv, CListUsbCom)
BEGIN_MESSAGE_MAP(CListUsbComqv, CListUsbCom)
END_MESSAGE_MAP()

CListUsbCom::~CListUsbCom() {
  // Both pointers start as null, so a list that was never set up has nothing to delete here.
  delete m_pImageSmall;
  delete m_pImageLarge;
}

int CListUsbCom::setupList() {
  port_dialogs::setTwoIconImages(*this, m_pImageLarge, m_pImageSmall, IDI_USB_COM_CLOSED, IDI_USB_COM_OPEN);
  for (int i = 0; i < static_cast<int>(std::size(kColumns)); ++i) InsertColumn(i, kColumns[i], LVCFMT_LEFT, 90, i);
  SetExtendedStyle(kListExStyle);
  return 1;
}

// Rows are thrown away and built again, so row numbers stored in the records hold only until the
// next call. An early return of 0 leaves the rows added so far in place.
int CListUsbCom::refillList() {
  if (!m_pFace) return 0;
  if (!DeleteAllItems()) AfxMessageBox("Clean all items error");
  const std::vector<UsbComRecord>& records = m_pFace->m_devices.m_list;
  for (int i = 0; i < static_cast<int>(records.size()); ++i) {
    CUsbComBscqv& r = *records[i];
    // Record 0 is labelled "1". The image follows the handle: 1 for an open device, 0 for a closed
    // one.
    const int row = InsertItem(i, CString::Formatted(CString("%d"), i + 1), r.m_ftHandle ? 1 : 0);
    if (row < 0) return 0;
    // OnItemChanged() finds the record of a row through this number, so it has to be the row the
    // control really assigned, not the loop index.
    r.m_nListRow = row;
    if (r.m_ftHandle) r.m_dwInUse = 1;
    const CString cells[] = {
        CString(r.m_szSerialNumber),
        CString(r.m_szDescription),
        shortComName(r.m_strComPort),
        hex8(r.m_dwChipID),
        hex8(r.m_dwDeviceID),
        hex8(r.m_dwLocationID),
        CString::Formatted(CString("0x%X"), r.m_dwListType),
        CString::Formatted(CString("0x%X"), r.m_dwInfoType),
        CString::Formatted(CString("0x%04lX"), static_cast<unsigned long>(r.m_dwVendorID)),
        CString::Formatted(CString("0x%04lX"), static_cast<unsigned long>(r.m_dwProductID)),
        CString::Formatted(CString("0x%X"), r.m_dwListFlags),
    };
    // Column 0 was filled by InsertItem, hence c + 1: cells[0], the serial number, goes to column
    // 1.
    for (int c = 0; c < static_cast<int>(std::size(cells)); ++c)
      if (!SetItemText(row, c + 1, cells[c])) return 0;
  }
  SetExtendedStyle(kListExStyle);
  return 1;
}

IMPLEMENT_DYNAMIC(CDlgUsbComManager, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgUsbComManager, CDialogEx)
  ON_WM_SIZE()
  ON_NOTIFY(LVN_ITEMCHANGED, kIdList, &CDlgUsbComManager::OnItemChanged)
  ON_COMMAND(kIdOpenAll, &CDlgUsbComManager::OnOpenAll)
  ON_COMMAND(kIdOpenSelect, &CDlgUsbComManager::OnOpenSelect)
  ON_COMMAND(kIdCloseAll, &CDlgUsbComManager::OnCloseAll)
  ON_COMMAND(kIdCloseSelect, &CDlgUsbComManager::OnCloseSelect)
  ON_COMMAND(kIdGetAllInfo, &CDlgUsbComManager::OnGetAllInfo)
  ON_COMMAND(kIdGetSelectInfo, &CDlgUsbComManager::OnGetSelectInfo)
  ON_COMMAND(kIdFindArray, &CDlgUsbComManager::OnFindArray)
  ON_COMMAND(kIdFindDetails, &CDlgUsbComManager::OnFindDetails)
  ON_COMMAND(kIdFindEach, &CDlgUsbComManager::OnFindEach)
  ON_COMMAND(kIdFindList, &CDlgUsbComManager::OnFindEach)
  ON_COMMAND(kIdResetDevices, &CDlgUsbComManager::OnResetDevices)
  ON_COMMAND(kIdResetPorts, &CDlgUsbComManager::OnResetPorts)
  ON_COMMAND(kIdCyclePorts, &CDlgUsbComManager::OnCyclePorts)
  ON_BN_CLICKED(kIdCycleButton, &CDlgUsbComManager::OnCyclePorts)
  ON_BN_CLICKED(kIdUpdate, &CDlgUsbComManager::OnUpdate)
  ON_BN_CLICKED(kIdOpenFound, &CDlgUsbComManager::OnOpenFound)
  ON_BN_CLICKED(kIdCancel, &CDlgUsbComManager::OnCancelButton)
END_MESSAGE_MAP()

void CDlgUsbComManager::installAsFacadeManager() {
  // The lambdas capture nothing, which lets them convert to the plain function pointers of the
  // table; the facade and the dialog reach them as arguments.
  UsbComManagerDialogCalls calls;
  calls.showModeless = [](CFaceFtdiCdmqv& face, CDlgUsbComManager* existing) -> CDlgUsbComManager* {
    // The first callback binds the dialog to its facade and marks it modeless, the second brings
    // its contents up to date.
    return port_dialogs::showManager(
        existing,
        [&face](CDlgUsbComManager& dlg) {
          dlg.m_pFace = &face;
          dlg.m_nModal = 0;
        },
        [](CDlgUsbComManager& dlg) { dlg.refresh(); });
  };
  calls.runModal = [](CFaceFtdiCdmqv& face) -> CUsbComBscqv* {
    // This dialog lives on the stack and its shared handle ends with it. The caller gets a bare
    // pointer, valid only while the facade's list or another handle keeps the record.
    CDlgUsbComManager dlg;
    dlg.m_pFace = &face;
    dlg.m_nModal = 1;
    if (dlg.DoModal() != IDOK) return nullptr;
    // OK without a selected record falls back to the facade's current port.
    return dlg.selected() ? dlg.selected() : face.getUsbCom(-1);
  };
  calls.destroy = [](CDlgUsbComManager* dialog) { port_dialogs::destroyManager(dialog); };
  setUsbComManagerDialogCalls(calls);
}

namespace {
// Whoever loads the library gets the facade's manager dialog; tests replace the calls.
[[maybe_unused]] const bool g_managerInstalled = (CDlgUsbComManager::installAsFacadeManager(), true);
}  // namespace

// UpdateData(TRUE) copies the controls into the members and UpdateData(FALSE) copies them back.
// Handlers therefore read first, so that a later write does not undo the state of the check box.
void CDlgUsbComManager::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, kIdList, m_list);
  DDX_Control(pDX, IDOK, m_btnOk);
  DDX_Text(pDX, kIdDescription, m_strDescription);
  DDX_Check(pDX, kIdOpenFound, m_nOpenFound);
}

BOOL CDlgUsbComManager::OnInitDialog() {
  // Has to come first: the base class runs the data exchange that attaches m_list and m_btnOk to
  // their windows, and the calls below need those windows.
  CDialogEx::OnInitDialog();
  SetIcon(AfxGetApp() ? AfxGetApp()->LoadIcon(IDI_USB_COM_OPEN) : nullptr, TRUE);
  m_list.ModifyStyle(LVS_TYPEMASK, LVS_REPORT | LVS_ALIGNLEFT);
  m_list.m_pFace = m_pFace;
  m_list.setupList();
  m_list.refillList();
  // A modal run returns a device to its caller, so OK reads "Connect"; a modeless one returns
  // nothing and reads "Exit".
  m_btnOk.SetWindowText(m_nModal ? CString("Connect") : CString("Exit"));
  refresh();
  UpdateData(FALSE);
  return TRUE;
}

void CDlgUsbComManager::OnSize(UINT type, int cx, int cy) {
  CDialogEx::OnSize(type, cx, cy);
  port_dialogs::stretchToClient(*this, m_list, cx, cy, kMargin);
}

void CDlgUsbComManager::selectCurrent() {
  // Dropped before the check, so an empty facade leaves no selection behind.
  m_selected.reset();
  if (!m_pFace || m_pFace->size() == 0) return;
  m_selected = m_pFace->holdUsbCom(-1);
  if (m_selected) m_strDescription = CString(m_selected->m_szDescription);
}

void CDlgUsbComManager::refresh() {
  if (m_pFace) {
    m_list.m_pFace = m_pFace;
    // Asked only while no record carries device information. The search lists converters without
    // opening them, and answering No goes on with the list as it is.
    if (!m_pFace->hasDvcInfo() && AfxMessageBox("Find USB Com devices?", MB_YESNO) == IDYES)
      m_pFace->findOpenAllDvcPortAllInfo(0);
    // Must follow the search, which replaces the records and moves the current port to the last
    // one found.
    selectCurrent();
  }
  m_list.refillList();
  UpdateData(FALSE);
}

// Also runs when a row loses its selection or is inserted, not just on a user's choice.
void CDlgUsbComManager::OnItemChanged(NMHDR* notify, LRESULT* result) {
  UpdateData(TRUE);
  m_strTitle = "USB to Com Manager->No Selection";
  if (m_pFace) {
    const int item = reinterpret_cast<NMLISTVIEW*>(notify)->iItem;
    const std::vector<UsbComRecord>& records = m_pFace->m_devices.m_list;
    int found = -1;
    // Looks the row up by the number stored in refillList(). For row 2 it takes the first record
    // whose m_nListRow is 2 and makes that record's index the current port; without a match the
    // current port stays.
    for (int i = 0; i < static_cast<int>(records.size()) && found < 0; ++i)
      if (records[i]->m_nListRow == item) found = i;
    if (found >= 0)
      m_pFace->setCurrentPortID(found);
    else
      m_list.SetExtendedStyle(kListExStyle);
    // Reads back through the facade, so the dialog shows the port the facade really holds after
    // its own range limit.
    selectCurrent();
    if (m_selected) m_strTitle.Format(CString("USB to ComManager => %s"), m_selected->m_strComPort);
  }
  SetWindowText(m_strTitle);
  UpdateData(FALSE);
  if (result) *result = 0;
}

void CDlgUsbComManager::OnOpenAll() {
  BeginWaitCursor();
  UpdateData(TRUE);
  if (m_pFace) m_pFace->openAllPorts();
  // Rebuilt so that the icons follow the handles; the selection is left alone.
  m_list.refillList();
  EndWaitCursor();
}

void CDlgUsbComManager::OnOpenSelect() {
  if (!m_selected) {
    AfxMessageBox(kNoSelection);
    return;
  }
  // Opening by index is tried first and openSnDsLc() is the fallback, the same order as in the
  // facade's openAllPorts().
  if (!m_selected->openIdx()) m_selected->openSnDsLc();
}

void CDlgUsbComManager::OnCloseAll() {
  // The list lets go of its records: those a driver holds stay open for it, the others close.
  m_selected.reset();
  if (m_pFace) m_pFace->cleanListDvc();
  m_list.refillList();
}

void CDlgUsbComManager::OnCloseSelect() {
  // The record stays listed and selected, so it can be opened again from the menu.
  if (m_selected) m_selected->closeDvc();
}

void CDlgUsbComManager::OnGetAllInfo() {
  if (!m_pFace) return;
  BeginWaitCursor();
  const CString text = m_pFace->getTraceComInfo();
  // The wait cursor covers gathering the text and ends before the window with it appears.
  EndWaitCursor();
  m_richInfo.showRichInfo(text, CString(kInfoTitle));
}

void CDlgUsbComManager::OnGetSelectInfo() {
  if (!m_pFace) return;
  if (!m_selected) {
    AfxMessageBox(kNoSelection);
    return;
  }
  BeginWaitCursor();
  // The selected record's block of the facade's device information.
  const CString all = m_pFace->getTraceComInfo();
  const std::vector<UsbComRecord>& records = m_pFace->m_devices.m_list;
  CString text;
  for (int i = 0; i < static_cast<int>(records.size()); ++i) {
    // Compares handles, not contents: only the very same record counts. If the selection has left
    // the list, the text stays empty.
    if (records[i] != m_selected) continue;
    const CString head = CString::Formatted(CString("Dev %d:\n"), i);
    const int start = all.Find(head);
    if (start < 0) break;
    // Cuts the block out between two headings. For record 1 it starts at "Dev 1:" and ends before
    // "Dev 2:", searched from 7 characters further on; the last record has no next heading and
    // runs to the end. The colon keeps "Dev 1:" from matching "Dev 12:".
    const int next = all.Find(CString::Formatted(CString("Dev %d:\n"), i + 1), start + head.GetLength());
    text = (next < 0 ? all.Mid(start) : all.Mid(start, next - start)) + CString("\n\n");
  }
  EndWaitCursor();
  m_richInfo.showRichInfo(text, CString(kInfoTitle));
}

void CDlgUsbComManager::OnFindArray() {
  if (!m_pFace) return;
  UpdateData(TRUE);
  BeginWaitCursor();
  // The 0 makes the facade ask before it drops the old devices. If the user refuses, nothing is
  // searched and refresh() shows the kept list.
  m_pFace->findAllDvcGetInfoArray(m_nOpenFound, 0);
  refresh();
  EndWaitCursor();
}

void CDlgUsbComManager::OnFindDetails() {
  if (!m_pFace) return;
  UpdateData(TRUE);
  m_pFace->findAllDvcGetDetails4Idx(m_nOpenFound, 0);
  refresh();
}

void CDlgUsbComManager::OnFindEach() {
  if (!m_pFace) return;
  UpdateData(TRUE);
  // Unlike the other two searches, this one goes on when the user keeps the old devices and
  // updates their records in place.
  m_pFace->findAllDvcGetSnDsLcCp4Idx(m_nOpenFound, 0);
  refresh();
}

void CDlgUsbComManager::OnResetDevices() {
  if (!m_pFace) return;
  // The 1 is the "all" argument, so the reset is not limited to the port given before it.
  m_pFace->resetDevices(0, 1);
  BeginWaitCursor();
  refresh();
  EndWaitCursor();
}

void CDlgUsbComManager::OnResetPorts() {
  if (!m_pFace) return;
  m_pFace->resetPorts(0, 1);
  refresh();
}

void CDlgUsbComManager::OnCyclePorts() {
  if (!m_pFace) return;
  // Reached from the menu and from the button. The last argument asks for the ports to be reopened
  // afterwards.
  m_pFace->cyclePorts(0, 1, 1);
  refresh();
}

// Does not search the bus by itself; that happens only if refresh() finds no device information
// and the user agrees.
void CDlgUsbComManager::OnUpdate() {
  BeginWaitCursor();
  refresh();
  EndWaitCursor();
}
