// The USB tree enumeration: host controllers, root hubs, hubs and ports from the sysfs tree into
// tree items with node records, the viewer's counters, and the port records the walk adds to
// the port list.
#include "acquisition/ports/usb_port_trig/UsbView.h"

#include "acquisition/ports/usb_port_trig/MeUsbPort.h"
#include "acquisition/ports/usb_port_trig/TreeCtlUsb.h"
#include "afxui/WinApp.h"

#include <algorithm>

namespace {

// Texts built for items are limited to this many characters.
constexpr int kMaxItemText = 511;
// Room of the connection record for pipes.
constexpr size_t kMaxPipes = 30;

// Cuts rather than rejects: a text of 600 characters keeps its first 511, and one of exactly 511
// passes unchanged.
CString limited(const CString& text) { return text.GetLength() > kMaxItemText ? text.Left(kMaxItemText) : text; }

CString fromUtf8(const std::string& s) { return CString(s.c_str()); }

// Linux has no device setup classes: every class GUID the records would take is zero.
const GUID kNoSetupClass{};

// One pass over the sysfs tree that fills the tree control and, when list is set, the port list.
// controller() calls hub() for its root hubs, hub() calls port() for its ports, and port() calls
// hub() again for a nested hub, so the recursion follows the cabling. The list's template carries
// the current controller and hub names down to the ports. The references and the list pointer are
// borrowed from enumerateUsbTree for the length of the walk.
struct Walk {
  CUsbTreeEnumerator& e;
  CTreeCtlUsb& tree;
  CStimUsbPort* list;

  // Returns a borrowed pointer into the enumerator's lists, which own the nodes through
  // unique_ptr; it stays valid until those lists are cleared. The lists must be complete before
  // the walk starts, since nothing is added here on a miss.
  CUsbInterfaceNode* findInterface(bool hub, const CString& driverKey) {
    auto& nodes = hub ? e.m_hubList : e.m_deviceList;
    for (auto& n : nodes)
      if (n->m_driverKey.CompareNoCase(driverKey) == 0) return n.get();
    return nullptr;
  }

  // A copy of the template (an empty record without one), appended and selected.
  CMeUsbPort* appendTemplateCopy() {
    // Needs a list: the caller tests it first. The new record also becomes the list's selection,
    // so a walk moves the selection along as it appends.
    auto* r = new CMeUsbPort;
    if (list->m_pTemplate) r->copyFrom(*list->m_pTemplate);
    list->m_selected = static_cast<int>(list->Add(r));
    return r;
  }

  void controller(const usb::UsbHostController& c, HTREEITEM parent) {
    const CString path = fromUtf8(c.folder);
    // The template is started afresh for each controller before its hubs run, so that names from
    // the previous controller do not reach this one's ports.
    if (list) list->resetTemplate(path.GetString(), &kNoSetupClass);

    auto node = std::make_unique<CUsbHostControllerNode>();
    node->m_driverKey = fromUtf8(c.name);
    node->m_path = path;
    if (c.hasPciIds) {
      node->m_vendorId = c.vendorId;
      node->m_deviceId = c.deviceId;
      node->m_subSysId = c.subsystemId;
      node->m_revision = c.revision;
    }
    if (!c.description.empty()) {
      auto props = std::make_unique<CUsbDeviceProperties>();
      // Without PCI identifiers the node's fields are still 0, and the texts then read VEN_0000
      // and DEV_0000.
      props->m_instanceId.Format("PCI\\VEN_%04X&DEV_%04X&SUBSYS_%08X&REV_%02X", node->m_vendorId, node->m_deviceId,
                                 node->m_subSysId, node->m_revision);
      props->m_deviceDesc = fromUtf8(c.description);
      props->m_hardwareId.Format("PCI\\VEN_%04X&DEV_%04X", node->m_vendorId, node->m_deviceId);
      props->m_service = fromUtf8(c.driver);
      node->m_pProperties = std::move(props);
    }
    if (list && list->m_pTemplate) list->m_pTemplate->m_hubGuid = kNoSetupClass;
    node->m_busDeviceFunctionValid = c.busDeviceFunctionValid ? 1 : 0;
    node->m_busNumber = c.busNumber;
    node->m_deviceNumber = c.deviceNumber;
    node->m_functionNumber = c.functionNumber;

    const CString text = limited(node->m_pProperties ? node->m_pProperties->m_deviceDesc : path);
    const int icon = node->m_revision == 3 ? kUsbIconSuperSpeedDevice : kUsbIconDevice;
    // Set before the root hubs are walked, because records copied from the template further down
    // take the controller name as it stands then.
    if (list && list->m_pTemplate) list->m_pTemplate->m_controllerName = text;
    HTREEITEM item = addLeaf(tree, parent, std::move(node), text, icon);
    if (item == nullptr) return;
    for (const auto& hub : c.rootHubs) this->hub(*hub, item, nullptr);
  }

  // What port() has gathered about one port. If the port carries a hub, hub() moves the parts into
  // its own node; otherwise port() moves them into a device node. Either way the parts end up with
  // a single owner.
  struct PortData {
    std::unique_ptr<CUsbConnectionInfo> connection;
    std::unique_ptr<CUsbPortConnectorProperties> connector;
    std::unique_ptr<CUsbConnectionInfoV2> v2;
    std::unique_ptr<CUsbDeviceProperties> properties;
  };

  // A null port means a root hub. With a port, its connection must be set, as the item text reads
  // it without a test; the other parts may be null.
  void hub(const usb::UsbSysfsDevice& h, HTREEITEM parent, PortData* port) {
    auto node = std::make_unique<CUsbHubNode>(port ? kUsbExternalHubNode : kUsbRootHubNode);
    node->m_hubName = fromUtf8(h.name);
    node->m_hubInfo.m_numberOfPorts = h.maxChild;
    node->m_hubInfo.m_busPowered = !h.selfPowered;
    auto ex = std::make_unique<CUsbHubInfoEx>();
    // The root test comes first, so a SuperSpeed root hub is type 1 and not 3.
    ex->m_hubType = h.isRootHub() ? 1 : (h.speed == usb::kSpeedSuper ? 3 : 2);
    node->m_pHubInfoEx = std::move(ex);
    const bool multiTT = h.descriptors.hasDevice && h.descriptors.device.bDeviceProtocol == 2;
    // The bits add up independently. A self-powered high-speed root hub without wakeup or multiple
    // transaction translators gets 1 + 2 + 16 = 19; a bus-powered external high-speed hub with
    // device protocol 2 gets 1 + 2 + 4 + 8 + 64 = 79. The first test relies on the speed constants
    // rising with speed.
    uint32_t caps = 0;
    if (h.speed >= usb::kSpeedHigh) caps |= 1u;
    if (h.speed == usb::kSpeedHigh) caps |= 2u;
    if (multiTT) caps |= 4u | 8u;
    if (h.isRootHub()) caps |= 16u;
    if (h.wakeupEnabled) caps |= 32u;
    if (!h.selfPowered) caps |= 64u;
    node->m_pHubCapabilities = std::make_unique<uint32_t>(caps);

    CString text;
    if (!port) {
      text = "RootHub";
    } else {
      text.Format("[Port%d] ", port->connection->m_connectionIndex);
      text += connectionStatusText(port->connection->m_connectionStatus);
      text += " :  ";
      if (port->properties) {
        // A description of 128 characters or more is left out whole, not shortened. The status
        // text of a connected port is empty, so port 2 normally reads "[Port2]  :  " followed by
        // the description.
        if (port->properties->m_deviceDesc.GetLength() < 128) text += port->properties->m_deviceDesc;
      } else {
        text += node->m_hubName;
      }
      // The moves come after the text is built, since the text reads the connection and the
      // properties, and both pointers in port are null from here on.
      node->m_pConnection = std::move(port->connection);
      node->m_pConnector = std::move(port->connector);
      node->m_pConnectionV2 = std::move(port->v2);
      node->m_pProperties = std::move(port->properties);
    }
    text = limited(text);
    HTREEITEM item = addLeaf(tree, parent, std::move(node), text, kUsbIconHub);
    if (item == nullptr) return;
    // From here the template names this hub, for the ports walked below. port() saves the outer
    // hub's values before it calls hub() and puts them back afterwards.
    if (list && list->m_pTemplate) {
      list->m_pTemplate->m_hubPath = fromUtf8(h.name);
      list->m_pTemplate->m_hubName = text;
    }
    // Port numbers start at 1 and index ports[n - 1]. The second bound holds the loop inside the
    // vector when the hub claims more ports than were read: with maxChild 4 and two entries, only
    // ports 1 and 2 are walked.
    for (int n = 1; n <= h.maxChild && n <= static_cast<int>(h.ports.size()); ++n) this->port(h, n, item);
  }

  // Handles one port of hub h, empty or not. A null entry in h.ports means that nothing is plugged
  // in; the port still gets an item, with the connection record at its defaults.
  void port(const usb::UsbSysfsDevice& h, int n, HTREEITEM hubItem) {
    const usb::UsbSysfsDevice* d = h.ports[static_cast<size_t>(n - 1)].get();
    PortData data;
    data.v2 = std::make_unique<CUsbConnectionInfoV2>();
    // The protocols follow from the hub's own speed, not from the device: a SuperSpeed hub gives 4
    // (USB 3.0 alone), a full-speed hub 1 (USB 1.1), and any other speed 3 (USB 1.1 and 2.0).
    data.v2->m_supportedUsbProtocols = h.speed == usb::kSpeedSuper ? 4u : (h.speed == usb::kSpeedFull ? 1u : 3u);
    if (static_cast<size_t>(n - 1) < h.portInfo.size() && h.portInfo[static_cast<size_t>(n - 1)].present) {
      // The port's folder stands for its connector: user connectable when hot-pluggable; the
      // kernel does not say which port is debug capable.
      const usb::UsbSysfsPort& pi = h.portInfo[static_cast<size_t>(n - 1)];
      data.connector = std::make_unique<CUsbPortConnectorProperties>();
      data.connector->m_usbPortProperties = pi.connectType == "hotplug" ? 1u : 0u;
      data.connector->m_companionPortNumber = pi.peerPort;
      data.connector->m_companionHubSymbolicLinkName = fromUtf8(pi.peerHub);
    }
    auto conn = std::make_unique<CUsbConnectionInfo>();
    conn->m_connectionIndex = n;
    if (d) {
      conn->m_connectionStatus = kDeviceConnected;
      conn->m_speed = d->speed;
      conn->m_deviceIsHub = d->isHub();
      conn->m_deviceAddress = d->deviceNumber;
      conn->m_currentConfigurationValue = d->configurationValue;
      if (d->descriptors.hasDevice) {
        conn->m_deviceDescriptor = d->descriptors.device;
      } else {
        // No readable descriptor: the attributes give the identifiers, bLength stays 0.
        conn->m_deviceDescriptor.idVendor = d->idVendor;
        conn->m_deviceDescriptor.idProduct = d->idProduct;
        conn->m_deviceDescriptor.bcdDevice = d->bcdDevice;
      }
      for (const auto& c : d->descriptors.configs) {
        // Only the active configuration contributes pipes. Value 0 means unconfigured, so such a
        // device gets none even if a descriptor carries the value 0.
        if (c.bConfigurationValue != d->configurationValue || d->configurationValue == 0) continue;
        for (const auto& i : c.interfaces) {
          // Alternate setting 0 alone is taken; otherwise endpoints that recur in several settings
          // of one interface would be listed repeatedly.
          if (i.bAlternateSetting != 0) continue;
          // Endpoints beyond the thirtieth are dropped without notice.
          for (const auto& ep : i.endpoints)
            if (conn->m_pipes.size() < kMaxPipes) conn->m_pipes.push_back(ep);
        }
        break;
      }
      if (d->speed == usb::kSpeedSuper) data.v2->m_flags |= 1u;
    }

    // Counted before the name length is checked below, so a hub that gets no item for its long
    // name is still in both counters.
    if (conn->m_connectionStatus == kDeviceConnected) ++e.m_devicesConnected;
    if (conn->m_deviceIsHub) ++e.m_hubsConnected;

    CMeUsbPort* first = nullptr;
    CMeUsbPort* second = nullptr;
    CUsbInterfaceNode* match = nullptr;
    if (d) {
      const CString driverKey = fromUtf8(d->name);
      // A device whose name has 128 characters or more gets no properties, no interface match and
      // no record from addPort. If it is not a hub, it still receives an item and a template copy
      // at the end.
      if (driverKey.GetLength() < 128) {
        data.properties = getDeviceProperties(*d);
        if (list) first = list->addPort(nullptr, &kNoSetupClass);
        match = findInterface(d->isHub(), driverKey);
        // Linux has no interface GUID to open the device by: the record carries the device's
        // port path instead, which opening by path takes.
        if (match && list) second = list->addPort(match->m_driverKey.GetString(), &kNoSetupClass);
      }
    }
    // Copied out now because conn is null after the move, while the text and the icon below still
    // need these values.
    const int status = conn->m_connectionStatus;
    const int configuration = conn->m_currentConfigurationValue;
    const int speed = conn->m_speed;
    data.connection = std::move(conn);

    if (d && d->isHub()) {
      if (d->name.size() >= 128) return;
      // The hub names itself in the template for its own ports; the later ports of this hub
      // get this hub back.
      CString hubName, hubPath;
      if (list && list->m_pTemplate) {
        hubName = list->m_pTemplate->m_hubName;
        hubPath = list->m_pTemplate->m_hubPath;
      }
      hub(*d, hubItem, &data);
      if (list && list->m_pTemplate) {
        list->m_pTemplate->m_hubName = hubName;
        list->m_pTemplate->m_hubPath = hubPath;
      }
      return;
    }

    auto node = std::make_unique<CUsbDeviceNode>();
    CString text;
    text.Format("[Port%d] ", n);
    text += connectionStatusText(status);
    if (data.properties) {
      text += " :  ";
      if (data.properties->m_deviceDesc.GetLength() < 100) text += data.properties->m_deviceDesc;
    }
    text = limited(text);
    int icon;
    // The order of the tests decides: an empty port is judged by the hub's protocols, then a
    // connected device without a configuration shows as unconfigured whatever its speed, and speed
    // matters only for a configured one.
    if (status == kNoDeviceConnected)
      icon = (data.v2 && (data.v2->m_supportedUsbProtocols & 4u)) ? kUsbIconEmptySuperSpeedPort : kUsbIconEmptyPort;
    else if (configuration == 0)
      icon = kUsbIconUnconfigured;
    else
      icon = speed == usb::kSpeedSuper ? kUsbIconSuperSpeedDevice : kUsbIconDevice;
    // The record is moved by value into the node, so data.connection still points to an object but
    // its contents must not be read afterwards.
    node->m_connection = std::move(*data.connection);
    node->m_pConnector = std::move(data.connector);
    node->m_pConnectionV2 = std::move(data.v2);
    node->m_pProperties = std::move(data.properties);
    // Borrowed from the enumerator's lists, so this node must be gone, or the pointer unused, once
    // the lists are cleared.
    node->m_pInterface = match;
    addLeaf(tree, hubItem, std::move(node), text, icon);
    // The records were added before the item text existed, so they get their names only here.
    if (first) first->m_portName = text;
    if (second) second->m_portName = text;
    // An empty port never reaches addPort, so with a list present it gets its record here. The
    // template copy gives it the current controller and hub names.
    if (!first && !second && list) appendTemplateCopy()->m_portName = text;
  }
};

// Files the device and everything below it, parents before children, hubs and other devices in
// separate lists. The split uses the same isHub() test as the lookup in port(), and the key is the
// same name, so the two agree.
void buildInterfaceLists(CUsbTreeEnumerator& e, const usb::UsbSysfsDevice& d) {
  auto node = std::make_unique<CUsbInterfaceNode>();
  node->m_devicePath = fromUtf8(d.folder);
  node->m_deviceDesc = fromUtf8(d.product);
  node->m_driverKey = fromUtf8(d.name);
  (d.isHub() ? e.m_hubList : e.m_deviceList).push_back(std::move(node));
  for (const auto& p : d.ports)
    if (p) buildInterfaceLists(e, *p);
}

}  // namespace

CString connectionStatusText(int status) {
  static const char* const texts[] = {"",
                                      "",
                                      "FailedEnumeration",
                                      "GeneralFailure",
                                      "Overcurrent",
                                      "NotEnoughPower",
                                      "NotEnoughBandwidth",
                                      "HubNestedTooDeeply",
                                      "InLegacyHub",
                                      "Enumerating",
                                      "Reset"};
  // The bound 10 is the last index of the table and has to move with it when a state is added.
  return status >= 0 && status <= 10 ? CString(texts[status]) : CString();
}

CUsbNode::~CUsbNode() = default;

namespace {
// The buffer that text appends go to: the most recently created context's.
CUsbViewContext* g_textContext = nullptr;
}  // namespace

CUsbViewContext* currentUsbTextContext() { return g_textContext; }

// The initializer saves the old target before the body replaces it. Nested targets must end in
// reverse order, as local objects do, for the right one to come back.
ScopedUsbTextTarget::ScopedUsbTextTarget(CUsbViewContext& context) : m_previous(g_textContext) {
  g_textContext = &context;
}

// The earlier context is restored without a check that it still exists, so it has to outlive this
// object.
ScopedUsbTextTarget::~ScopedUsbTextTarget() { g_textContext = m_previous; }

// The size is given in bytes and the buffer holds 16-bit units: 65536 / 2 = 32768 units, all zero.
// Creating a context also makes it the text target.
CUsbViewContext::CUsbViewContext() : m_textBuffer(kInitialBytes / 2, u'\0') { g_textContext = this; }

CUsbViewContext::~CUsbViewContext() {
  // Destroying a context that is not the current target leaves the current one in place.
  if (g_textContext == this) g_textContext = nullptr;
}

CString CUsbViewContext::text() const {
  // m_textUsed counts bytes, so 10 means 5 units. The cap keeps the last unit for the terminator:
  // a count of 65536 on the initial buffer gives 32767 units, not 32768.
  const size_t units = std::min<size_t>(m_textUsed / 2, m_textBuffer.empty() ? 0 : m_textBuffer.size() - 1);
  return CString(std::u16string(m_textBuffer.data(), units).c_str());
}

// Terminates the text at its start and keeps the allocated buffer for the next item.
void CUsbViewContext::resetText() {
  if (!m_textBuffer.empty()) m_textBuffer[0] = u'\0';
  m_textUsed = 0;
}

CUsbTreeEnumerator::CUsbTreeEnumerator(CUsbViewContext* context, std::string usbRoot)
    : m_pContext(context), m_usbRoot(std::move(usbRoot)) {}

CUsbTreeEnumerator::~CUsbTreeEnumerator() = default;

// The enumerator keeps the address of the context. m_context is declared first in the class, so it
// is constructed before the enumerator and destroyed after it.
CUsbView::CUsbView(std::string usbRoot) : m_enumerator(&m_context, std::move(usbRoot)) {}

CUsbView::~CUsbView() = default;

// Counters and lists are reset even when there is no tree to fill. Items left from an earlier walk
// hold pointers into these lists, so clearUsbTree has to run before a second walk.
int enumerateUsbTree(CUsbTreeEnumerator& e, HTREEITEM parent) {
  e.m_devicesConnected = 0;
  e.m_hubsConnected = 0;
  e.m_hubList.clear();
  e.m_deviceList.clear();
  CTreeCtlUsb* tree = e.m_pContext ? e.m_pContext->m_pTree : nullptr;
  if (tree == nullptr) return 0;

  usb::UsbSysfsTree usbTree(e.m_usbRoot);
  usbTree.read();
  // A separate pass ahead of the walk: port() looks its device up in the finished lists.
  for (const auto& c : usbTree.controllers())
    for (const auto& h : c->rootHubs) buildInterfaceLists(e, *h);

  // The port list may be null; the walk then fills the tree and the counters alone. The sysfs tree
  // is local to this function, so the nodes keep copies of its data and no pointers into it.
  Walk walk{e, *tree, e.m_pContext->m_pPortList};
  int count = 0;
  for (const auto& c : usbTree.controllers()) {
    walk.controller(*c, parent);
    ++count;
  }
  return count;
}

int clearUsbTree(CUsbTreeEnumerator& e) {
  CTreeCtlUsb* tree = e.m_pContext ? e.m_pContext->m_pTree : nullptr;
  if (tree != nullptr) {
    tree->SelectItem(nullptr);
    // The nodes are taken from their items and freed while the item handles are still valid, which
    // DeleteAllItems ends. The walk starts at the first root item and covers its siblings too.
    walkTreeItems(*tree, tree->GetRootItem(), [tree](HTREEITEM item) { tree->TakeItemNode(item).reset(); });
    tree->DeleteAllItems();
    tree->forgetItems();
    tree->m_hRoot = nullptr;
  }
  // Cleared after the tree's nodes, because device nodes point into these lists.
  e.m_hubList.clear();
  e.m_deviceList.clear();
  return 1;
}

// Takes over the node: if the insertion fails, it is freed on return and the caller gets null,
// which hub() and controller() take as the sign not to descend.
HTREEITEM addLeaf(CTreeCtlUsb& tree, HTREEITEM parent, std::unique_ptr<CUsbNode> node, const CString& text,
                  int iconKind) {
  HTREEITEM item = tree.InsertItem(text, parent, TVI_LAST);
  if (item == nullptr) return nullptr;
  tree.SetItemNode(item, std::move(node));
  int image;
  // The tree's m_i fields must hold the indexes from setupTreeIcons by now. The unconfigured kind
  // has no case of its own and shares the default with unknown values.
  switch (iconKind) {
    case kUsbIconComputer: image = tree.m_iComputer; break;
    case kUsbIconHub: image = tree.m_iHub; break;
    case kUsbIconEmptyPort: image = tree.m_iEmptyPort; break;
    case kUsbIconDevice: image = tree.m_iDevice; break;
    case kUsbIconSuperSpeedDevice: image = tree.m_iSuperSpeed; break;
    case kUsbIconEmptySuperSpeedPort: image = tree.m_iEmptySuperSpeedPort; break;
    default: image = tree.m_iUnconfigured; break;
  }
  tree.SetItemImage(item, image, image);
  return item;
}

void walkTreeItems(CTreeCtrl& tree, HTREEITEM first, const std::function<void(HTREEITEM)>& callback) {
  // The next sibling is read after the callback returns, so a callback may free an item's node but
  // must not delete the item itself.
  for (HTREEITEM item = first; item != nullptr; item = tree.GetNextSiblingItem(item)) {
    if (HTREEITEM child = tree.GetChildItem(item)) walkTreeItems(tree, child, callback);
    callback(item);
  }
}

std::unique_ptr<CUsbDeviceProperties> getDeviceProperties(const usb::UsbSysfsDevice& d) {
  if (d.product.empty()) return nullptr;
  auto p = std::make_unique<CUsbDeviceProperties>();
  p->m_instanceId.Format("USB\\VID_%04X&PID_%04X\\", d.idVendor, d.idProduct);
  // The bus name stands in for a missing serial number: identifiers 1234 and 00AB (hex) on bus
  // path 1-2.3 give USB\VID_1234&PID_00AB\1-2.3.
  p->m_instanceId += fromUtf8(d.serial.empty() ? d.name : d.serial);
  p->m_deviceDesc = fromUtf8(d.product);
  p->m_hardwareId.Format("USB\\VID_%04X&PID_%04X&REV_%04X", d.idVendor, d.idProduct, d.bcdDevice);
  // The driver bound to the first interface is preferred; the device's own driver is used only
  // when no interface driver is listed.
  p->m_service = fromUtf8(d.interfaceDrivers.empty() ? d.driver : d.interfaceDrivers[0]);
  return p;
}

void setupTreeIcons(CTreeCtlUsb& tree) {
  // The old list is dropped before a new one is created, so the function can be run again. It has
  // to run before addLeaf, which reads the indexes stored below.
  tree.m_imageList.DeleteImageList();
  tree.m_imageList.Create(32, 32, ILC_COLOR, 7, 1);
  tree.SetImageList(&tree.m_imageList, TVSIL_NORMAL);
  auto add = [&tree](UINT id) { return tree.m_imageList.Add(::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(id))); };
  tree.m_iDevice = add(IDI_USB_DEVICE);
  tree.m_iUnconfigured = add(IDI_USB_UNCONFIGURED);
  tree.m_iComputer = add(IDI_USB_COMPUTER);
  tree.m_iHub = add(IDI_USB_HUB);
  tree.m_iEmptyPort = add(IDI_USB_EMPTY_PORT);
  tree.m_iSuperSpeed = add(IDI_USB_SUPERSPEED);
  tree.m_iEmptySuperSpeedPort = add(IDI_USB_EMPTY_SUPERSPEED_PORT);
}
