// The USB viewer dialog: tree refresh and item texts, hardware listings from sysfs, the port
// list with its combo box, opening and closing the trigger device, test triggers and the
// splitter between tree and text.
#include "acquisition/ports/usb_port_trig/DlgUsbViewer.h"

#include "acquisition/ports/usb_port_trig/MeUsbPort.h"
#include "acquisition/ports/usb_port_trig/UsbItemText.h"
#include "acquisition/ports/usb_port_trig/UsbView.h"
#include "acquisition/ports/usb_port_trig/WinUsbDevice.h"
#include "afxui/Cursor.h"
#include "afxui/MouseInput.h"
#include "afxui/WinApp.h"
#include "usb/UsbSysfsTree.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;
using D = CDlgUsbViewer;

namespace {

// Shows the USB devices as a tree with text per item, and fills the port list from which the
// trigger device is opened. Handlers pull the controls into members with UpdateData(TRUE), change
// members or the list, and push back with UpdateData(FALSE). View, device and port list are
// borrowed pointers that may be null, so handlers check them before use. showPortArray is the
// common last step after list changes and rewrites text, combo box and edits. Listings come from
// sysfs on each request, not from the tree control. Opening a device starts a timer that repaints
// the busy flag until the device is closed.
constexpr int kMargin = 10;
// Narrowest width in pixels that a splitter drag may leave to either pane.
constexpr int kMinPane = 30;
// This is the repaint interval only. The 200 passed to SetTimer and tested in OnTimer is the
// timer's id, so changing one does not need the other changed.
constexpr UINT kTimerMs = 200;
// Bounds one folder read. The cut happens before sorting, so in a larger folder the directory's
// own order decides which names are kept.
constexpr size_t kMaxListed = 4096;

// The default trigger port's interface GUID {031847C2-2111-4A4D-A54B-0DDC9817C852}.
constexpr GUID kDefaultPortGuid{0x031847C2, 0x2111, 0x4A4D, {0xA5, 0x4B, 0x0D, 0xDC, 0x98, 0x17, 0xC8, 0x52}};

// The tree control's place in dialog units (the template has no tree kind; it is made at start).
constexpr RECT kTreeRect{7, 7, 150, 230};

afxui::DialogTemplate viewerTemplate() {
  using afxui::Control;
  afxui::DialogTemplate t{.id = D::IDD,
                          .caption = "USB Viewer",
                          .cx = 385,
                          .cy = 283,
                          .style = DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
                          .controls = {},
                          .menu = D::kMenu};
  // Places are x, y, width and height, while kTreeRect holds left, top, right and bottom. The text
  // box at 7 with height 223 therefore ends at 230, level with the tree, and the splitter from 151
  // to 155 fills the gap between the tree's right edge 150 and the text at 156. Moving one of the
  // three means adjusting the others. Labels that no code looks up share the id -1.
  t.controls = {
      {D::kIdText, Control::RichEdit, "", 156, 7, 222, 223, ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER},
      {D::kIdSplitter, Control::Text, "||", 151, 7, 4, 223, 0},
      {D::kIdStatus, Control::Text, "USB Status", 7, 233, 371, 9, 0},
      {D::kIdUsbTree, Control::PushButton, "USB Tree", 7, 245, 40, 14, WS_TABSTOP},
      {D::kIdAllHardware, Control::PushButton, "All Hardware", 49, 245, 48, 14, WS_TABSTOP},
      {D::kIdPeripheral, Control::PushButton, "Peripheral", 99, 245, 42, 14, WS_TABSTOP},
      {D::kIdCustomize, Control::PushButton, "Customize...", 143, 245, 46, 14, WS_TABSTOP},
      {D::kIdUsbPath, Control::PushButton, "USB Path", 191, 245, 38, 14, WS_TABSTOP},
      {D::kIdUsbGuid, Control::PushButton, "USB GUID", 231, 245, 38, 14, WS_TABSTOP},
      {D::kIdUpdate, Control::PushButton, "Update", 271, 245, 32, 14, WS_TABSTOP},
      {D::kIdCheck, Control::PushButton, "Check", 305, 245, 24, 14, WS_TABSTOP},
      {D::kIdAdd, Control::PushButton, "Add", 331, 245, 20, 14, WS_TABSTOP},
      {D::kIdDelete, Control::PushButton, "Delete", 353, 245, 25, 14, WS_TABSTOP},
      {-1, Control::Text, "Port Path", 7, 263, 30, 8, 0},
      {D::kIdPortPath, Control::Edit, "", 38, 261, 110, 12, ES_AUTOHSCROLL},
      {-1, Control::Text, "Port GUID", 150, 263, 32, 8, 0},
      {D::kIdPortGuid, Control::Edit, "", 183, 261, 90, 12, ES_AUTOHSCROLL},
      {D::kIdPortCombo, Control::DropDownList, "", 275, 261, 103, 60, WS_VSCROLL | WS_TABSTOP},
      {D::kIdOpenPath, Control::PushButton, "Open Path", 7, 275, 38, 14, WS_TABSTOP},
      {D::kIdOpenGuid, Control::PushButton, "Open Guid", 47, 275, 38, 14, WS_TABSTOP},
      {D::kIdClose, Control::PushButton, "Close", 87, 275, 26, 14, WS_TABSTOP},
      {D::kIdBusy, Control::Text, "", 115, 276, 12, 12, 0},
      {-1, Control::Text, "Trigger", 130, 278, 24, 8, 0},
      {D::kIdTrigger, Control::Edit, "", 155, 276, 20, 12, ES_NUMBER},
      {-1, Control::Text, "Trials", 177, 278, 18, 8, 0},
      {D::kIdTrials, Control::Edit, "", 196, 276, 18, 12, ES_NUMBER},
      {-1, Control::Text, "Time", 216, 278, 16, 8, 0},
      {D::kIdTime, Control::Edit, "", 233, 276, 20, 12, ES_NUMBER},
      {-1, Control::Text, "Step", 255, 278, 15, 8, 0},
      {D::kIdStep, Control::Edit, "", 271, 276, 16, 12, 0},
      {D::kIdSendTrigger, Control::PushButton, "Send trigger", 289, 275, 44, 14, WS_TABSTOP},
      {D::kIdTestAll, Control::PushButton, "Test All", 335, 275, 30, 14, WS_TABSTOP},
      {D::kIdTriggerRun, Control::CheckBox, "Trigger run", 7, 291, 50, 10, WS_TABSTOP},
      {D::kIdPresentOnly, Control::CheckBox, "Present device", 59, 291, 60, 10, WS_TABSTOP},
      {D::kIdGuidFirst, Control::CheckBox, "GUID First", 121, 291, 50, 10, WS_TABSTOP},
      {D::kIdReset, Control::PushButton, "Reset", 175, 290, 28, 14, WS_TABSTOP},
      {D::kIdCleanInfo, Control::PushButton, "Clean Info", 205, 290, 38, 14, WS_TABSTOP},
      {IDOK, Control::DefPushButton, "OK", 300, 290, 38, 14, WS_TABSTOP},
      {IDCANCEL, Control::PushButton, "Cancel", 340, 290, 38, 14, WS_TABSTOP},
  };
  return t;
}

// Both registrations are namespace-scope objects, so their constructors run in static
// initialisation, ahead of dialogs made later by id. The template's menu field and the menu below
// must keep the same id.
const afxui::DialogTemplateRegistration registerViewer(viewerTemplate());
const afxui::MenuTemplateRegistration registerViewerMenu(
    {.id = D::kMenu,
     .items = {{0, "File", {{D::kIdExit, "Exit", {}}}},
               {0,
                "Edit",
                {{D::kIdRemoveDuplicated, "Remove Duplicated Ports", {}},
                 {D::kIdSetDefaultPort, "Set Default USB Port", {}}}}}});

CString fromUtf8(const std::string& s) { return CString(s.c_str()); }

// The non-root USB devices of the tree, in tree order (parents before their ports).
void collectDevices(const usb::UsbSysfsDevice& hub, std::vector<const usb::UsbSysfsDevice*>& out) {
  // Depth first: a device is stored before its own ports are visited, so with 1-1, its child 1-1.2
  // and 1-2 the order is 1-1, 1-1.2, 1-2. An empty port is null and is skipped. The stored
  // pointers lead into the tree and own nothing.
  for (const auto& p : hub.ports) {
    if (!p) continue;
    out.push_back(p.get());
    collectDevices(*p, out);
  }
}

std::vector<std::string> sortedEntries(const fs::path& folder, bool& ok) {
  std::vector<std::string> names;
  std::error_code ec;
  // The error_code overload reports a missing or unreadable folder through ec instead of throwing.
  // `ok` tells only whether the folder opened; an error during the walk ends the loop and keeps
  // the names read so far.
  fs::directory_iterator it(folder, ec);
  ok = !ec;
  for (fs::directory_iterator end; !ec && it != end && names.size() < kMaxListed; it.increment(ec))
    names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The non-root devices of the tree read from `root`, handed to `use` while the tree lives.
template <class Use>
void withDevices(const std::string& root, Use use) {
  // The tree is local, so the device pointers die when this function returns. `use` must copy what
  // it wants to keep. It is called once, with an empty vector if no device was found.
  usb::UsbSysfsTree tree(root);
  tree.read();
  std::vector<const usb::UsbSysfsDevice*> devices;
  for (const auto& c : tree.controllers())
    for (const auto& h : c->rootHubs) collectDevices(*h, devices);
  use(devices);
}

// A listing's start: `text` becomes its title and `entries` the folder's sorted entries; false,
// with the error line after the title, when the folder cannot be read.
bool listingOpens(CString& text, const char* title, const fs::path& folder, std::vector<std::string>& entries) {
  // Assigning the title drops whatever text the caller pulled in before, so each listing starts
  // fresh.
  text = title;
  bool ok = false;
  entries = sortedEntries(folder, ok);
  if (!ok) text += "SetupDiGetClassDevs error \n";
  return ok;
}

}  // namespace

IMPLEMENT_DYNAMIC(CDlgUsbViewer, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgUsbViewer, CDialogEx)
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_NOTIFY(TVN_SELCHANGEDW, D::kIdTree, &D::OnSelChangedTree)
ON_BN_CLICKED(D::kIdUsbTree, &D::OnUsbTree)
ON_BN_CLICKED(D::kIdAllHardware, &D::OnAllHardware)
ON_BN_CLICKED(D::kIdPeripheral, &D::OnPeripheral)
ON_BN_CLICKED(D::kIdCustomize, &D::OnCustomize)
ON_BN_CLICKED(D::kIdUpdate, &D::OnUpdate)
ON_BN_CLICKED(D::kIdUsbPath, &D::OnUsbPath)
ON_BN_CLICKED(D::kIdUsbGuid, &D::OnUsbGuid)
ON_BN_CLICKED(D::kIdReset, &D::OnReset)
ON_BN_CLICKED(D::kIdCleanInfo, &D::OnCleanInfo)
ON_BN_CLICKED(D::kIdOpenPath, &D::OnOpenPath)
ON_BN_CLICKED(D::kIdOpenGuid, &D::OnOpenGuid)
ON_BN_CLICKED(D::kIdClose, &D::OnCloseDevice)
ON_BN_CLICKED(D::kIdSendTrigger, &D::OnSendTrigger)
ON_BN_CLICKED(D::kIdTestAll, &D::OnTestAll)
ON_CBN_SELCHANGE(D::kIdPortCombo, &D::OnSelChangePortCombo)
ON_COMMAND(D::kIdRemoveDuplicated, &D::OnRemoveDuplicated)
ON_COMMAND(D::kIdSetDefaultPort, &D::OnSetDefaultPort)
ON_WM_TIMER()
END_MESSAGE_MAP()

CDlgUsbViewer::CDlgUsbViewer(CWnd* parent) : CDialogEx(IDD, parent) { AfxInitRichEdit2(); }

CDlgUsbViewer::~CDlgUsbViewer() {
  // The view outlives the dialog: it must not keep pointing at the dialog's controls.
  if (m_pUsbView) {
    CUsbViewContext& c = m_pUsbView->m_context;
    // Only pointers that still lead to this dialog are cleared, so another dialog that attached
    // itself since then keeps its own. The view must still exist when the dialog is destroyed.
    if (c.m_pTree == &m_treeUsb) c.m_pTree = nullptr;
    if (c.m_pTextCtrl == &m_editText) c.m_pTextCtrl = nullptr;
  }
}

BOOL CDlgUsbViewer::Create(UINT templateId, CWnd* parent) { return CDialogEx::Create(templateId, parent); }

// One exchange moves all values in one direction. A handler that changes a single member therefore
// pulls first; otherwise its later push would overwrite what the user typed in the other fields.
// The text pane is bound twice, as a control and through m_text, so text set directly on the
// control reaches m_text at the next pull.
void CDlgUsbViewer::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, kIdText, m_editText);
  DDX_Control(pDX, kIdStatus, m_status);
  DDX_Control(pDX, kIdSplitter, m_splitter);
  DDX_Control(pDX, kIdBusy, m_busy);
  DDX_Control(pDX, kIdPortPath, m_editPath);
  DDX_Control(pDX, kIdPortGuid, m_editGuid);
  DDX_Control(pDX, kIdPortCombo, m_comboPorts);
  DDX_Text(pDX, kIdText, m_text);
  DDX_Text(pDX, kIdPortPath, m_portPath);
  DDX_Text(pDX, kIdPortGuid, m_portGuid);
  DDX_Text(pDX, kIdTrigger, m_trigger);
  DDX_Text(pDX, kIdTrials, m_trials);
  DDX_Text(pDX, kIdTime, m_timeMs);
  DDX_Text(pDX, kIdStep, m_step);
  DDX_Check(pDX, kIdPresentOnly, m_presentOnly);
  DDX_Check(pDX, kIdTriggerRun, m_triggerRun);
  DDX_Check(pDX, kIdGuidFirst, m_guidFirst);
}

BOOL CDlgUsbViewer::OnInitDialog() {
  // The tree first: the data exchange of the base initialisation finds every control.
  CRect treeRect(kTreeRect);
  // kTreeRect is in dialog units, and Create needs pixels. The mapping depends on the dialog's
  // font, so it can run only once the dialog window exists.
  MapDialogRect(&treeRect);
  m_treeUsb.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                       TVS_SHOWSELALWAYS,
                   treeRect, this, kIdTree);
  // Taken over before the base initialisation, whose data exchange puts m_guidFirst into the check
  // box. OnOK writes it back to the device.
  if (m_pWinUsbDevice) m_guidFirst = m_pWinUsbDevice->m_guidFirst;
  CDialogEx::OnInitDialog();
  SetIcon(AfxGetApp() ? AfxGetApp()->LoadIcon(kIcon) : nullptr, TRUE);
  // Linux sends no device-interface notifications to a window; the tree is rebuilt on request.
  if (m_pUsbView) {
    // The shared context now points at this dialog's controls, so item texts and tree work land
    // here until the destructor detaches them.
    m_pUsbView->m_context.m_pTree = &m_treeUsb;
    m_pUsbView->m_context.m_pTextCtrl = &m_editText;
    m_pUsbView->m_context.m_pPortList = m_pPortList;
    m_pUsbView->m_enumerator.m_hubList.clear();
    m_pUsbView->m_enumerator.m_deviceList.clear();
  }
  setupTreeIcons(m_treeUsb);
  m_hSplitCursor = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(kSplitCursor));
  UpdateData(FALSE);
  return TRUE;
}

// Rebuilds in a fixed order: empty the port list, clear the old tree, insert the root, enumerate
// below it, expand, then show the ports. Without a view, or if the root cannot be inserted, only
// the status line reports an error and the port display is still refreshed.
void CDlgUsbViewer::refreshUsbTree() {
  if (m_pPortList) m_pPortList->removeAllPorts();
  m_text = "";
  HTREEITEM root = nullptr;
  if (m_pUsbView) {
    clearUsbTree(m_pUsbView->m_enumerator);
    root = m_treeUsb.InsertItem(CString("This Computer"), TVI_ROOT, TVI_LAST);
    m_treeUsb.m_hRoot = root;
  }
  if (root) {
    m_treeUsb.SetItemImage(root, m_treeUsb.m_iComputer, m_treeUsb.m_iComputer);
    CUsbTreeEnumerator& e = m_pUsbView->m_enumerator;
    enumerateUsbTree(e, root);
    // Expanding has to follow the enumeration, because a tree item without children does not
    // expand. The walk starts at the root's first child, so the root is expanded separately.
    walkTreeItems(m_treeUsb, m_treeUsb.GetChildItem(root), [this](HTREEITEM item) { m_treeUsb.Expand(item); });
    m_treeUsb.Expand(root);
    CString status;
    // The four version numbers are constants that print as 1.5 and 2.0; only the two counts come
    // from the enumerator.
    status.Format("UVC Spec Version: %d.%d Version: %d.%d Devices Connected: %d   Hubs Connected: %d", 1, 5, 2, 0,
                  e.m_devicesConnected, e.m_hubsConnected);
    m_status.SetWindowText(status);
  } else {
    m_status.SetWindowText(CString("refresh USB tree error"));
  }
  // showPortArray starts by pulling the controls, which would bring the old text back into m_text.
  // Pushing the emptied text first prevents that when there is no port list to replace it.
  UpdateData(FALSE);
  showPortArray();
  UpdateData(FALSE);
}

void CDlgUsbViewer::OnUsbTree() {
  CWaitCursor wait;
  UpdateData(TRUE);
  refreshUsbTree();
}

void CDlgUsbViewer::selectTreeItem(HTREEITEM item) {
  // The handler called below ignores its header and asks the tree for the selected item, so the
  // selection must be set first. The header is filled in only to match a real notification.
  m_treeUsb.SelectItem(item);
  NMHDR header;
  header.hwndFrom = m_treeUsb.GetSafeHwnd();
  header.idFrom = kIdTree;
  header.code = TVN_SELCHANGEDW;
  LRESULT result = 0;
  OnSelChangedTree(&header, &result);
}

void CDlgUsbViewer::OnSelChangedTree(NMHDR*, LRESULT* result) {
  if (result) *result = 0;
  if (!m_pUsbView) return;
  CUsbViewContext& c = m_pUsbView->m_context;
  // The context collects the text across calls, so it is emptied before the new item is written
  // and read only afterwards. Without the reset, the previous item's text would stay in front.
  c.resetText();
  writeItemText(*m_pUsbView, &m_treeUsb, m_treeUsb.GetSelectedItem());
  m_editText.SetWindowText(c.text());
}

void CDlgUsbViewer::showPortArray() {
  UpdateData(TRUE);
  if (m_pPortList) {
    CString text;
    // Ports are numbered from 1 by their place in the list. A null entry is skipped but still uses
    // up its number, so after a gap at index 1 the next heading is "Port Array:3".
    for (INT_PTR i = 0; i < m_pPortList->GetSize(); ++i) {
      const CMeUsbPort* r = m_pPortList->port(i);
      if (!r) continue;
      text.AppendFormat("\n Port Array:%d \n", static_cast<int>(i + 1));
      text += r->getPortInfo();
    }
    m_text = text;
    // Writes the selected record's path and GUID into the members, so it has to come before the
    // push below. With no selected record, both edits keep their text.
    m_pPortList->fillPortCombo(m_comboPorts, &m_portPath, &m_portGuid);
  }
  UpdateData(FALSE);
}

void CDlgUsbViewer::OnSelChangePortCombo() {
  UpdateData(TRUE);
  const int sel = m_comboPorts.GetCurSel();
  // GetCurSel gives -1 when nothing is selected. The combo index is used directly as the list
  // index.
  if (sel != -1 && m_comboPorts.GetCount() > 0 && m_pPortList) m_pPortList->selectPort(sel, &m_portPath, &m_portGuid);
  UpdateData(FALSE);
}

std::string CDlgUsbViewer::usbRoot() const {
  return m_pUsbView ? m_pUsbView->m_enumerator.m_usbRoot : usb::UsbSysfsTree::kDefaultRoot;
}

std::string CDlgUsbViewer::sysfsBusRoot() const {
  // <sys>/bus/usb/devices → <sys>/bus
  return fs::path(usbRoot()).parent_path().parent_path().string();
}

void CDlgUsbViewer::listInstalledHardware() {
  UpdateData(TRUE);
  const fs::path bus(sysfsBusRoot());
  std::vector<std::string> buses;
  // The counter runs on across all buses, so the numbers do not restart for each bus.
  int k = 0;
  if (listingOpens(m_text, "***Installed hardware***\n\n", bus, buses)) {
    for (const std::string& b : buses) {
      // Required by sortedEntries but not tested: a bus whose devices folder cannot be read yields
      // no names and adds no lines.
      bool found = false;
      for (const std::string& dev : sortedEntries(bus / b / "devices", found)) {
        const std::string folder = (bus / b / "devices" / dev).string();
        std::string desc = usb::readSysfsText(folder + "/product");
        // Many devices have no product text and are then shown by bus and folder name, for example
        // pci\0000:00:1f.0.
        if (desc.empty()) desc = b + "\\" + dev;
        m_text.AppendFormat("%d::  %s \n", ++k, fromUtf8(desc));
      }
    }
  }
  UpdateData(FALSE);
}

void CDlgUsbViewer::listPciHardware() {
  UpdateData(TRUE);
  const fs::path pci = fs::path(sysfsBusRoot()) / "pci" / "devices";
  std::vector<std::string> devices;
  if (listingOpens(m_text, "***Peripheral Component Interconnect bus***\n\n", pci, devices)) {
    int k = 0;
    for (const std::string& dev : devices) {
      const std::string folder = (pci / dev).string();
      CString desc;
      desc.Format("PCI\\VEN_%s&DEV_%s (%s)", fromUtf8(usb::readSysfsText(folder + "/vendor")),
                  fromUtf8(usb::readSysfsText(folder + "/device")), fromUtf8(dev));
      m_text.AppendFormat("%d::  %s \n", ++k, desc);
    }
  }
  UpdateData(FALSE);
}

void CDlgUsbViewer::listCustomizedHardware() {
  UpdateData(TRUE);
  m_text = "***Customized hardware***\n\n";
  withDevices(usbRoot(), [this](const std::vector<const usb::UsbSysfsDevice*>& devices) {
    int k = 0;
    for (const auto* d : devices) {
      ++k;
      m_text.AppendFormat("%d::  %s \n", k, fromUtf8(d->folder));
      m_text.AppendFormat("P%d::  %s \n", k, fromUtf8(d->name));
    }
    // Numbering restarts so that both passes agree: P3 in the first block and G3 in the second are
    // the same device.
    k = 0;
    for (const auto* d : devices) {
      ++k;
      m_text.AppendFormat("G%d::  %s \n", k, fromUtf8(d->name));
      // Linux has no device setup classes: the class GUID is the zero GUID.
      m_text.AppendFormat("%d::  %s \n", k, formatUsbGuid(GUID{}));
    }
  });
  UpdateData(FALSE);
}

void CDlgUsbViewer::addUsbPathPorts() {
  UpdateData(TRUE);
  withDevices(usbRoot(), [this](const std::vector<const usb::UsbSysfsDevice*>& devices) {
    int k = 0;
    for (const auto* d : devices) {
      // The port path ("1-2.3") is what opening by path takes on Linux.
      const CString path = fromUtf8(d->name);
      m_text.AppendFormat("%d::  %s \n", ++k, path);
      // The null GUID leaves the record with the template's GUID, or its own default without a
      // template. addPort also selects each new record, so the last device ends up selected.
      // Repeated presses append again; the Edit menu removes the duplicates.
      if (m_pPortList) m_pPortList->addPort(path.GetString(), nullptr);
    }
  });
  showPortArray();
  UpdateData(FALSE);
}

void CDlgUsbViewer::addUsbGuidPorts() {
  CWaitCursor wait;
  UpdateData(TRUE);
  // sysfs lists present devices only, so "Present device" changes nothing here.
  withDevices(usbRoot(), [this](const std::vector<const usb::UsbSysfsDevice*>& devices) {
    if (!m_pPortList) return;
    for (const auto* d : devices) {
      // Built here rather than through addPort. The list stores the bare pointer and deletes it in
      // removeAllPorts, so nothing else may free the record.
      auto* r = new CMeUsbPort;
      if (m_pPortList->m_pTemplate) r->copyFrom(*m_pPortList->m_pTemplate);
      r->m_portPath = fromUtf8(d->name);
      // Set after the template copy, so a GUID from the template does not survive.
      r->m_portGuid = GUID{};
      m_pPortList->m_selected = static_cast<int>(m_pPortList->Add(r));
    }
  });
  showPortArray();
}

void CDlgUsbViewer::OnReset() {
  UpdateData(TRUE);
  if (m_pPortList) {
    m_pPortList->removeAllPorts();
    // With the list empty no record is selected, so the combo box is cleared while the path and
    // GUID edits keep what they showed.
    showPortArray();
  }
  UpdateData(FALSE);
}

void CDlgUsbViewer::OnCleanInfo() {
  // Pulled first so that the push below changes only the text pane and leaves other typed values
  // alone. The port list is not touched.
  UpdateData(TRUE);
  m_text = "";
  UpdateData(FALSE);
}

void CDlgUsbViewer::OnRemoveDuplicated() {
  if (!m_pPortList) return;
  m_pPortList->removeDuplicatedPorts();
  showPortArray();
}

void CDlgUsbViewer::OnSetDefaultPort() {
  if (!m_pPortList) return;
  m_pPortList->removeAllPorts();
  // Must go before addPort, which copies the template into the new record. The result is a single
  // selected record that carries just the default GUID.
  m_pPortList->deleteTemplate();
  m_pPortList->addPort(nullptr, &kDefaultPortGuid);
  showPortArray();
}

// byGuid is 1 to open by interface GUID and 0 to open by path. A result of 0 from openPort shows a
// message, but whether the timer starts depends on the device's state alone.
void CDlgUsbViewer::openSelected(int byGuid) {
  if (!m_pWinUsbDevice) {
    AfxMessageBox(CString("Please initiailize WinUsbDevice first!"), MB_OK);
    return;
  }
  if (m_pWinUsbDevice->openPort(byGuid, 0) == 0)
    AfxMessageBox(CString(byGuid ? "Open Usb port with GUID failed, please select another one and try again!"
                                 : "Open Usb port with PATH failed, please select another one and try again!"),
                  MB_OK);
  if (m_pWinUsbDevice->m_state > 0) {
    // Stops a timer left from an earlier open before starting the next, so repeated opens leave
    // one timer running.
    KillTimer(static_cast<UINT_PTR>(m_timerId));
    m_timerId = static_cast<int>(SetTimer(200, kTimerMs));
  }
}

void CDlgUsbViewer::OnOpenPath() { openSelected(0); }
void CDlgUsbViewer::OnOpenGuid() { openSelected(1); }

void CDlgUsbViewer::OnCloseDevice() {
  // The timer is not stopped here. The next tick finds the device without a positive state or
  // handle and stops it.
  if (m_pWinUsbDevice) m_pWinUsbDevice->close();
}

void CDlgUsbViewer::OnSendTrigger() {
  UpdateData(TRUE);
  if (m_pWinUsbDevice) m_pWinUsbDevice->writeTrig(static_cast<int>(m_trigger));
}

void CDlgUsbViewer::OnTestAll() {
  UpdateData(TRUE);
  if (!m_pWinUsbDevice) return;
  // The series steps the value the "Trigger" edit shows (same object, signed view).
  m_pWinUsbDevice->testTrigger(reinterpret_cast<int&>(m_trigger), m_trials, true, m_step, m_timeMs, this);
}

void CDlgUsbViewer::OnTimer(UINT_PTR id) {
  // Each tick repaints the busy flag while the device is open. The first tick that finds it closed
  // kills the timer, so closing needs no timer code elsewhere.
  if (id == 200) {
    if (m_pWinUsbDevice && m_pWinUsbDevice->m_state > 0 && m_pWinUsbDevice->hasHandle())
      m_busy.Invalidate(TRUE);
    else
      KillTimer(static_cast<UINT_PTR>(m_timerId));
  }
  CDialogEx::OnTimer(id);
}

void CDlgUsbViewer::OnOK() {
  UpdateData(TRUE);
  // The GUID First choice reaches the device only through OK; Cancel drops it. The pull above must
  // come first, or the old member value would be stored.
  if (m_pWinUsbDevice) m_pWinUsbDevice->m_guidFirst = m_guidFirst;
  // Done before the base class ends the dialog, while the tree control is still there.
  if (m_pUsbView) clearUsbTree(m_pUsbView->m_enumerator);
  CDialogEx::OnOK();
}

void CDlgUsbViewer::OnCancel() {
  if (m_pUsbView) clearUsbTree(m_pUsbView->m_enumerator);
  CDialogEx::OnCancel();
}

namespace {
RECT placementOf(CWnd& w) {
  // For a child window the normal position is in the parent's client coordinates. That is why the
  // mouse handlers can test their points against it directly.
  WINDOWPLACEMENT p;
  w.GetWindowPlacement(&p);
  return p.rcNormalPosition;
}
void setPlacement(CWnd& w, const RECT& r) {
  WINDOWPLACEMENT p;
  // Read first so that the show state and other placement fields stay as they were and only the
  // rectangle changes.
  w.GetWindowPlacement(&p);
  p.rcNormalPosition = r;
  w.SetWindowPlacement(&p);
}
}  // namespace

void CDlgUsbViewer::OnSize(UINT type, int cx, int cy) {
  CDialogEx::OnSize(type, cx, cy);
  // Size messages can arrive before the controls have windows, since the first comes while the
  // dialog is being created.
  if (!m_treeUsb.GetSafeHwnd() || !m_editText.GetSafeHwnd()) return;
  for (CWnd* w : {static_cast<CWnd*>(&m_treeUsb), static_cast<CWnd*>(&m_splitter), static_cast<CWnd*>(&m_editText)}) {
    // Positions are read anew in both loops. The text pane is in each, so the second pass keeps
    // the bottom edge set by the first. A client height of 600 gives a bottom of 590.
    RECT r = placementOf(*w);
    r.bottom = cy - kMargin;
    setPlacement(*w, r);
  }
  for (CWnd* w : {static_cast<CWnd*>(&m_editText), static_cast<CWnd*>(&m_status), static_cast<CWnd*>(&m_editPath),
                  static_cast<CWnd*>(&m_editGuid)}) {
    RECT r = placementOf(*w);
    r.right = cx - kMargin;
    setPlacement(*w, r);
  }
}

void CDlgUsbViewer::OnLButtonDown(UINT, CPoint point) {
  if (!m_splitter.GetSafeHwnd()) return;
  const RECT s = placementOf(m_splitter);
  if (!CRect(s).PtInRect(point)) return;
  m_lastPoint = point;
  // Capture keeps the moves and the button release coming to the dialog when the pointer leaves it
  // during a drag.
  SetCapture();
  m_dragging = 1;
}

void CDlgUsbViewer::OnLButtonUp(UINT, CPoint point) {
  m_lastPoint = point;
  // Released only if this window still holds it, so a capture taken by another window is left
  // alone.
  if (CWnd::GetCapture() == this) ReleaseCapture();
  m_dragging = 0;
}

void CDlgUsbViewer::OnMouseMove(UINT, CPoint point) {
  if (!m_splitter.GetSafeHwnd()) return;
  // Tested against the splitter's place before this move shifts it.
  const bool over = CRect(placementOf(m_splitter)).PtInRect(point) != FALSE;
  const int dx = point.x - m_lastPoint.x;
  if (m_dragging && CWnd::GetCapture() == this && dx != 0) {
    RECT tree = placementOf(m_treeUsb);
    RECT text = placementOf(m_editText);
    RECT split = placementOf(m_splitter);
    // With the text pane from 300 to 400, a step of 70 is allowed, as 370 equals 400 - 30, and 71
    // is refused. To the left, a tree from 10 to 100 allows -60 and refuses -61.
    const bool refused = (dx > 0 && text.left + dx > text.right - kMinPane) || (dx < 0 && tree.right + dx < tree.left + kMinPane);
    if (refused) {
      // A refused step moves nothing. The drag goes on only while the pointer is still over the
      // splitter.
      m_dragging = over ? 1 : 0;
      m_lastPoint = point;
      return;
    }
    // The same dx goes to the tree's right edge, the text's left edge and both splitter edges.
    // Splitter width and gaps stay constant, and what one pane gains the other loses.
    tree.right += dx;
    text.left += dx;
    split.left += dx;
    split.right += dx;
    setPlacement(m_treeUsb, tree);
    setPlacement(m_editText, text);
    setPlacement(m_splitter, split);
  }
  if (over) {
    m_overSplitter = 1;
    if (m_hSplitCursor) ::SetCursor(m_hSplitCursor);
  } else {
    m_overSplitter = 0;
  }
  // Updated on every move, dragging or not, so the next dx covers just one step.
  m_lastPoint = point;
}
