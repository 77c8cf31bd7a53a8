// The USB view behind the viewer dialog: its shared context with the item-text buffer, the tree
// enumerator that walks the sysfs USB tree into tree items, and the node records each item
// carries.
#pragma once

#include "afx/String.h"
#include "afxui/TreeCtrl.h"
#include "usb/UsbSysfsTree.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CRichEditCtrl;
class CStimUsbPort;
class CTreeCtlUsb;
class CTreeCtlUsbqv;

// Node types, the first field of every item's node.
enum : int {
  kUsbHostControllerNode = 0,
  kUsbRootHubNode = 1,
  kUsbExternalHubNode = 2,
  kUsbDeviceNode = 3,
};

// Icon kinds of addLeaf.
enum : int {
  kUsbIconComputer = 0,
  kUsbIconHub = 1,
  kUsbIconEmptyPort = 2,
  kUsbIconDevice = 3,
  kUsbIconUnconfigured = 4,
  kUsbIconSuperSpeedDevice = 5,
  kUsbIconEmptySuperSpeedPort = 6,
};

// Connection states of a port. Only the first two occur on Linux: the kernel reports no port in
// a failure state, it drops the device instead.
enum : int {
  kNoDeviceConnected = 0,
  kDeviceConnected = 1,
  kDeviceFailedEnumeration = 2,
  kDeviceGeneralFailure = 3,
  kDeviceCausedOvercurrent = 4,
  kDeviceNotEnoughPower = 5,
  kDeviceNotEnoughBandwidth = 6,
  kDeviceHubNestedTooDeeply = 7,
  kDeviceInLegacyHub = 8,
  kDeviceEnumerating = 9,
  kDeviceReset = 10,
};

// The text of a connection state ("" for 0, 1 and anything above 10).
CString connectionStatusText(int status);

// Texts of a device, from its sysfs attributes. The description is required: a device without a
// product text has no properties.
struct CUsbDeviceProperties {
  CString m_instanceId;   // "USB\VID_%04X&PID_%04X\serial" (the bus path when no serial)
  CString m_deviceDesc;
  CString m_hardwareId;   // "USB\VID_%04X&PID_%04X&REV_%04X"
  CString m_service;      // driver of the first interface
  CString m_className;    // setup class name: empty, Linux has no setup classes
};

// One entry of an interface list: a device (or hub) as the bus lists it.
struct CUsbInterfaceNode {
  CString m_devicePath;   // its sysfs folder
  CString m_deviceDesc;
  CString m_driverKey;    // the kernel name ("1-2.3"), unique on the machine
  int m_latestPowerState = 0;
};

// What a hub reports of one port.
struct CUsbConnectionInfo {
  int m_connectionIndex = 0;
  int m_connectionStatus = kNoDeviceConnected;
  int m_speed = usb::kSpeedUnknown;
  bool m_deviceIsHub = false;
  int m_deviceAddress = 0;
  int m_currentConfigurationValue = 0;
  usb::UsbDeviceDescriptor m_deviceDescriptor;
  // The endpoints of the active configuration, standing in for the open pipes.
  std::vector<usb::UsbEndpointDescriptor> m_pipes;
};

// The port's connector (from the port's sysfs folder: connect_type and the peer link).
struct CUsbPortConnectorProperties {
  uint32_t m_usbPortProperties = 0;  // bit 0 user connectable, bit 1 debug capable
  int m_companionPortNumber = 0;
  CString m_companionHubSymbolicLinkName;
};

// Protocols the port supports and its operating flags.
struct CUsbConnectionInfoV2 {
  uint32_t m_supportedUsbProtocols = 0;  // bit 0 USB 1.1, bit 1 USB 2.0, bit 2 USB 3.0
  uint32_t m_flags = 0;                  // bit 0 operating at SuperSpeed or higher
};

// A hub's description.
struct CUsbHubInfo {
  int m_numberOfPorts = 0;
  bool m_busPowered = true;
  // wHubCharacteristics is not in sysfs; the lines that need it appear only when it is known.
  bool m_hasCharacteristics = false;
  uint16_t m_hubCharacteristics = 0;
};

struct CUsbHubInfoEx {
  int m_hubType = 0;  // 1 root hub, 2 USB 2.0 hub, 3 USB 3.0 hub
  uint8_t m_hubHdrDecLat = 0;
  uint16_t m_hubDelay = 0;
};

class CUsbNode {
 public:
  explicit CUsbNode(int type) : m_type(type) {}
  virtual ~CUsbNode();
  int m_type;
};

class CUsbHostControllerNode : public CUsbNode {
 public:
  CUsbHostControllerNode() : CUsbNode(kUsbHostControllerNode) {}
  CString m_driverKey;
  CString m_path;
  uint32_t m_vendorId = 0;
  uint32_t m_deviceId = 0;
  uint32_t m_subSysId = 0;
  uint32_t m_revision = 0;
  int m_busDeviceFunctionValid = 0;
  uint32_t m_busNumber = 0;
  uint16_t m_deviceNumber = 0;
  uint16_t m_functionNumber = 0;
  // The power mapping of the system states S0 to S5 (the controller's USB_POWER_INFO answers);
  // a state the controller gives no answer for stays zero, as every state does here, since
  // the kernel reports no such mapping.
  struct PowerInfo {
    int32_t m_systemState = 0;
    int32_t m_hcDevicePowerState = 0;
    int32_t m_hcDeviceWake = 0;
    int32_t m_hcSystemWake = 0;
    int32_t m_rhDevicePowerState = 0;
    int32_t m_rhDeviceWake = 0;
    int32_t m_rhSystemWake = 0;
    int32_t m_lastSystemSleepState = 0;
    uint8_t m_canWakeup = 0;
    uint8_t m_isPowered = 0;
  };
  PowerInfo m_powerInfo[6];
  std::unique_ptr<CUsbDeviceProperties> m_pProperties;
};

// A root hub (type 1) or an external hub with its port's data (type 2).
class CUsbHubNode : public CUsbNode {
 public:
  explicit CUsbHubNode(int type) : CUsbNode(type) {}
  CUsbHubInfo m_hubInfo;
  std::unique_ptr<CUsbHubInfoEx> m_pHubInfoEx;
  CString m_hubName;
  std::unique_ptr<uint32_t> m_pHubCapabilities;  // bit 0 high-speed capable ... bit 6 bus powered
  // External hubs only.
  std::unique_ptr<CUsbConnectionInfo> m_pConnection;
  std::unique_ptr<CUsbPortConnectorProperties> m_pConnector;
  std::unique_ptr<CUsbConnectionInfoV2> m_pConnectionV2;
  std::unique_ptr<CUsbDeviceProperties> m_pProperties;
};

class CUsbDeviceNode : public CUsbNode {
 public:
  CUsbDeviceNode() : CUsbNode(kUsbDeviceNode) {}
  CUsbConnectionInfo m_connection;
  std::unique_ptr<CUsbPortConnectorProperties> m_pConnector;
  std::unique_ptr<CUsbConnectionInfoV2> m_pConnectionV2;
  std::unique_ptr<CUsbDeviceProperties> m_pProperties;
  CUsbInterfaceNode* m_pInterface = nullptr;  // in the enumerator's list, not owned
};

// The item-text buffer and the controls and list the view works on.
class CUsbViewContext {
 public:
  static constexpr uint32_t kInitialBytes = 65536;

  CUsbViewContext();
  ~CUsbViewContext();
  CUsbViewContext(const CUsbViewContext&) = delete;
  CUsbViewContext& operator=(const CUsbViewContext&) = delete;

  // The text appended since the last reset.
  CString text() const;
  void resetText();

  std::vector<char16_t> m_textBuffer;  // zero-terminated UTF-16
  uint32_t m_textCapacity = kInitialBytes;
  uint32_t m_textUsed = 0;
  int m_busSpeed = usb::kSpeedLow;
  CTreeCtlUsbqv* m_pTree = nullptr;
  CRichEditCtrl* m_pTextCtrl = nullptr;
  CStimUsbPort* m_pPortList = nullptr;
};

// The context whose buffer text appends go to: the most recently created one still alive, or
// the one a ScopedUsbTextTarget names.
CUsbViewContext* currentUsbTextContext();

// Sends text appends to this context while it lives (the view whose item is being written).
class ScopedUsbTextTarget {
 public:
  explicit ScopedUsbTextTarget(CUsbViewContext& context);
  ~ScopedUsbTextTarget();
  ScopedUsbTextTarget(const ScopedUsbTextTarget&) = delete;
  ScopedUsbTextTarget& operator=(const ScopedUsbTextTarget&) = delete;

 private:
  CUsbViewContext* m_previous;
};

// Walks the USB tree into tree items.
class CUsbTreeEnumerator {
 public:
  explicit CUsbTreeEnumerator(CUsbViewContext* context, std::string usbRoot = usb::UsbSysfsTree::kDefaultRoot);
  ~CUsbTreeEnumerator();

  CUsbViewContext* m_pContext;
  std::string m_usbRoot;  // the sysfs folder of the USB devices
  std::vector<std::unique_ptr<CUsbInterfaceNode>> m_hubList;
  std::vector<std::unique_ptr<CUsbInterfaceNode>> m_deviceList;
  int m_devicesConnected = 0;
  int m_hubsConnected = 0;
};

// The view: the context and the enumerator over it.
class CUsbView {
 public:
  explicit CUsbView(std::string usbRoot = usb::UsbSysfsTree::kDefaultRoot);
  ~CUsbView();
  CUsbView(const CUsbView&) = delete;
  CUsbView& operator=(const CUsbView&) = delete;

  CUsbViewContext m_context;
  CUsbTreeEnumerator m_enumerator;
};

// The whole walk under `parent` (the "This Computer" item); fills the two counters. The number
// of controller items.
int enumerateUsbTree(CUsbTreeEnumerator& enumerator, HTREEITEM parent);
// Deselects, frees every node, deletes every item, forgets the root item and both lists; 1.
int clearUsbTree(CUsbTreeEnumerator& enumerator);
// A new last child of parent with the node (or none) and the icon kind's image; the item.
HTREEITEM addLeaf(CTreeCtlUsb& tree, HTREEITEM parent, std::unique_ptr<CUsbNode> node, const CString& text,
                  int iconKind);
// For the item and each following sibling: first its children, then the callback on it.
void walkTreeItems(CTreeCtrl& tree, HTREEITEM first, const std::function<void(HTREEITEM)>& callback);
// The device's properties, null when it has no description.
std::unique_ptr<CUsbDeviceProperties> getDeviceProperties(const usb::UsbSysfsDevice& device);
// The image list and the seven image indexes.
void setupTreeIcons(CTreeCtlUsb& tree);
