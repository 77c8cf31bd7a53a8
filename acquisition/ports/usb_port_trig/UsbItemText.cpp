// The text of a selected USB tree item, appended piece by piece to the view's buffer: controller,
// hub and port lines from the node records, the device descriptor with its rule checks and the
// endpoints of the active configuration.
#include "acquisition/ports/usb_port_trig/UsbItemText.h"

#include "acquisition/ports/usb_port_trig/TreeCtlUsb.h"
#include "usb/UsbSysfsTree.h"

#include <algorithm>

namespace {

// Turns the node behind a selected tree item into report text. writeItemText directs output to the
// given view's buffer, writes the item's caption and then branches on the node type to the
// controller, hub, port and connection writers. Their output goes through appendText, which finds
// the buffer through the current text context and not through a parameter. Writing also changes
// state: the connection writer remembers the last valid bus speed in that context, and the port
// writer stores the power state in the interface node.
constexpr uint32_t kGrowBytes = 65536;
// The buffer grows while fewer bytes than this are free. A piece has at most 255 characters, 510
// bytes, so one that finds this much room fits together with its terminator.
constexpr uint32_t kMinFreeBytes = 4096;
// Far more than any item's text; appends beyond it are dropped.
constexpr uint32_t kMaxBufferBytes = 16u << 20;
constexpr int kMaxPieceChars = 256;
// Captions are cut to this length because appendText drops a long piece whole instead of
// shortening it.
constexpr int kMaxItemTextChars = 127;

const char* yesNo(bool b) { return b ? "yes" : "no"; }
const char* YesNo(bool b) { return b ? "Yes" : "No"; }

// Each pointer may be null, and its part is then left out; the protocol lines need both connector
// and v2. External hubs pass a null interfaceNode and so get no power state line.
void writePortLines(const CUsbPortConnectorProperties* connector, const CUsbConnectionInfoV2* v2,
                    CUsbInterfaceNode* interfaceNode) {
  if (connector) {
    // Bit 0 marks a user connectable port and bit 1 a debug capable one, so a value of 3 gives yes
    // on both lines.
    appendText("Is Port User Connectable:         %s\r\n", yesNo(connector->m_usbPortProperties & 1u));
    appendText("Is Port Debug Capable:            %s\r\n", yesNo(connector->m_usbPortProperties & 2u));
    appendText("Companion Port Number:            %d\r\n", connector->m_companionPortNumber);
    appendText("Companion Hub Symbolic Link Name: %s\r\n", connector->m_companionHubSymbolicLinkName);
    if (v2) {
      appendText("Protocols Supported:\r\n");
      appendText(" USB 1.1:                         %s\r\n", yesNo(v2->m_supportedUsbProtocols & 1u));
      appendText(" USB 2.0:                         %s\r\n", yesNo(v2->m_supportedUsbProtocols & 2u));
      appendText(" USB 3.0:                         %s\r\n", yesNo(v2->m_supportedUsbProtocols & 4u));
    }
    appendText("\r\n");
  }
  if (interfaceNode) {
    // The kernel's runtime power state stands for the device power state: active is D0,
    // suspended D3; anything else cannot be read.
    const std::string status = usb::readSysfsText(interfaceNode->m_devicePath.toUtf8() + "/power/runtime_status");
    // The stored state is one above the D number: active gives 1 and prints PowerDeviceD0,
    // suspended gives 4 and prints PowerDeviceD3. An empty or different text gives 0, which is
    // outside 1 to 4 and takes the invalid line.
    const int state = status == "active" ? 1 : status == "suspended" ? 4 : 0;
    interfaceNode->m_latestPowerState = state;
    appendText("Device Power State:               ");
    if (state >= 1 && state <= 4)
      appendText("PowerDeviceD%d\r\n", state - 1);
    else
      appendText("Invalid Device Power State Value %d\r\n", state);
    appendText("\r\n");
  }
}

// Without the extended info the descriptor lines are written directly. With it the hub type
// decides, and a root hub (type 1) gets no descriptor lines. The capability lines follow in both
// cases if the capability word is present.
void writeHubLines(const CUsbHubNode& hub) {
  appendText("Hub Power:                    %s\r\n", hub.m_hubInfo.m_busPowered ? "Bus Power" : "Self Power");
  if (!hub.m_pHubInfoEx) {
    writeHubDescriptor(hub.m_hubInfo);
  } else {
    appendText("Hub type:                     ");
    switch (hub.m_pHubInfoEx->m_hubType) {
      case 1: appendText("USB Root Hub\r\n"); break;
      case 2:
        appendText("USB 2.0 Hub\r\n");
        writeHubDescriptor(hub.m_hubInfo);
        break;
      case 3:
        appendText("USB 3.0 Hub\r\n");
        writeHubDescriptor(hub.m_hubInfo);
        // Both come from the SuperSpeed hub descriptor, which sysfs does not show.
        if (hub.m_hubInfo.m_hasCharacteristics) {
          appendText("Packet Header Decode Latency: 0x%x\r\n", hub.m_pHubInfoEx->m_hubHdrDecLat);
          appendText("Delay:                        0x%x ns\r\n", hub.m_pHubInfoEx->m_hubDelay);
        }
        break;
      default: appendText("ERROR: Unknown hub type %d\r\n", hub.m_pHubInfoEx->m_hubType); break;
    }
    appendText("\r\n");
  }
  if (hub.m_pHubCapabilities) {
    const uint32_t c = *hub.m_pHubCapabilities;
    // The lines do not follow bit order: the root flag is bit 4 but is printed last, after bits 5
    // and 6. A word of 0x15 gives Yes for high speed capable, for multiple translations capable
    // and for root, and No for the others.
    appendText("High speed capable:           %s\r\n", YesNo(c & 1u));
    appendText("High speed:                   %s\r\n", YesNo(c & 2u));
    appendText("Multiple transaction translations capable:                 %s\r\n", YesNo(c & 4u));
    appendText("Performs multiple transaction translations simultaneously: %s\r\n", YesNo(c & 8u));
    appendText("Hub wakes when device is connected:                        %s\r\n", YesNo(c & 32u));
    appendText("Hub is bus powered:           %s\r\n", YesNo(c & 64u));
    appendText("Hub is root:                  %s\r\n", YesNo(c & 16u));
  }
}

// The debug-capable port under the controller's root hub, 0 when none says so.
int debugCapablePort(CTreeCtlUsb& tree, HTREEITEM controllerItem) {
  // The controller's first child is taken as the root hub, and only that hub's direct children are
  // examined, so ports behind external hubs are not searched.
  HTREEITEM rootHub = tree.GetChildItem(controllerItem);
  if (rootHub == nullptr) return 0;
  for (HTREEITEM item = tree.GetChildItem(rootHub); item != nullptr; item = tree.GetNextSiblingItem(item)) {
    const CUsbNode* node = tree.GetItemNode(item);
    if (node == nullptr) continue;
    const CUsbPortConnectorProperties* connector = nullptr;
    int index = 0;
    if (node->m_type == kUsbDeviceNode) {
      auto* d = static_cast<const CUsbDeviceNode*>(node);
      connector = d->m_pConnector.get();
      index = d->m_connection.m_connectionIndex;
    } else if (node->m_type == kUsbExternalHubNode) {
      auto* h = static_cast<const CUsbHubNode*>(node);
      // A device holds its connection by value, but a hub holds it through a pointer that may be
      // null, and without it there is no port index to return.
      if (!h->m_pConnection) continue;
      connector = h->m_pConnector.get();
      index = h->m_pConnection->m_connectionIndex;
    }
    // The same bit that writePortLines prints as debug capable. The first match in sibling order
    // wins.
    if (connector && (connector->m_usbPortProperties & 2u)) return index;
  }
  return 0;
}

// Writes the PCI identity, the debug port, the bus location when it is valid and the power state
// table. The tree is asked for the debug port first, and the fixed ID table only when no port
// there reports the capability; None is printed when both give 0.
void writeControllerText(const CUsbHostControllerNode& c, CTreeCtlUsb& tree, HTREEITEM item) {
  appendText("DriverKey: %s\r\n", c.m_driverKey);
  appendText("VendorID: %04X\r\n", c.m_vendorId);
  appendText("DeviceID: %04X\r\n", c.m_deviceId);
  appendText("SubSysID: %08X\r\n", c.m_subSysId);
  appendText("Revision: %02X\r\n", c.m_revision);
  appendText("\r\nDebug Port Number:  ");
  if (int port = debugCapablePort(tree, item))
    appendText("%d\r\n", port);
  else if (int fromTable = debugPortNumber(c.m_vendorId, c.m_deviceId))
    appendText("%d\r\n", fromTable);
  else
    appendText("None\r\n");
  if (c.m_busDeviceFunctionValid)
    appendText("Bus.Device.Function (in decimal): %d.%d.%d\r\n", c.m_busNumber, c.m_deviceNumber, c.m_functionNumber);
  appendText("\r\nHost Controller Power State Mappings\r\n");
  appendText("System State\t\tHost Controller\t\tRoot Hub\tUSB wakeup\tPowered\r\n");
  // Entries 0 to 4 are the rows of the table. Entry 5 serves only for the last sleep state below,
  // so the array needs at least six entries.
  for (int i = 0; i < 5; ++i) {
    const CUsbHostControllerNode::PowerInfo& p = c.m_powerInfo[i];
    appendText("%s\t%s\t%s%s\t\t%s\r\n", powerStateName(p.m_systemState), powerStateName(p.m_hcDevicePowerState),
               powerStateName(p.m_rhDevicePowerState), p.m_canWakeup ? "Yes" : "", p.m_isPowered ? "Yes" : "");
  }
  appendText("%s\tLast Sleep State\r\n", powerStateName(c.m_powerInfo[5].m_lastSystemSleepState));
}

}  // namespace

// Capacity and used count are in bytes while the buffer holds 16-bit characters, hence the factors
// of 2 below. Without a current context the piece is silently discarded.
void appendText(const CString& piece) {
  CUsbViewContext* c = currentUsbTextContext();
  if (c == nullptr) return;
  // The first comparison protects the unsigned subtraction, which would wrap to a huge free count
  // if the used count were above the capacity.
  if (c->m_textCapacity < c->m_textUsed || c->m_textCapacity - c->m_textUsed < kMinFreeBytes) {
    const uint32_t capacity = c->m_textCapacity + kGrowBytes;
    // When another step would pass the limit, a piece is dropped as soon as fewer than 4096 bytes
    // are free, even if it would still fit.
    if (capacity > kMaxBufferBytes) return;
    c->m_textBuffer.resize(capacity / 2, u'\0');
    c->m_textCapacity = capacity;
  }
  // This check follows the growth, so a piece that is dropped for its length can still have
  // enlarged the buffer.
  if (piece.GetLength() >= kMaxPieceChars) return;
  // One element stays reserved for the terminator, and the next piece starts by overwriting it.
  // After 10 characters the used count is 20; a piece of 5 then goes to positions 10 to 14, the
  // terminator to 15, and the used count becomes 30.
  const size_t units = std::min<size_t>(c->m_textUsed / 2, c->m_textBuffer.size() - 1);
  const size_t room = c->m_textBuffer.size() - 1 - units;
  const size_t n = std::min<size_t>(static_cast<size_t>(piece.GetLength()), room);
  std::copy_n(piece.GetString(), n, c->m_textBuffer.begin() + static_cast<std::ptrdiff_t>(units));
  c->m_textBuffer[units + n] = u'\0';
  c->m_textUsed = static_cast<uint32_t>((units + n) * 2);
}

int32_t writeItemText(CUsbView& view, CTreeCtlUsb* tree, HTREEITEM item) {
  if (tree == nullptr || item == nullptr) return 0;
  // Into this view's buffer, which its viewer shows, even when another view was made later.
  ScopedUsbTextTarget target(view.m_context);
  CString text = tree->GetItemText(item);
  if (text.GetLength() > kMaxItemTextChars) text = text.Left(kMaxItemTextChars);
  appendText(text);
  appendText("\r\n");
  const CUsbNode* node = tree->GetItemNode(item);
  // An item without a node record keeps just its caption line.
  if (node == nullptr) return 0;
  appendText("\r\n\r\n");
  switch (node->m_type) {
    case kUsbHostControllerNode:
      writeControllerText(*static_cast<const CUsbHostControllerNode*>(node), *tree, item);
      break;
    case kUsbRootHubNode: {
      auto* h = static_cast<const CUsbHubNode*>(node);
      appendText("Root Hub: %s\r\n", h->m_hubName);
      writeHubLines(*h);
      break;
    }
    case kUsbExternalHubNode: {
      auto* h = static_cast<const CUsbHubNode*>(node);
      appendText("External Hub: %s\r\n", h->m_hubName);
      writePortLines(h->m_pConnector.get(), h->m_pConnectionV2.get(), nullptr);
      writeHubLines(*h);
      if (h->m_pConnection) writeConnectionText(*h->m_pConnection, h);
      break;
    }
    case kUsbDeviceNode: {
      auto* d = static_cast<const CUsbDeviceNode*>(node);
      writePortLines(d->m_pConnector.get(), d->m_pConnectionV2.get(), d->m_pInterface);
      writeConnectionText(d->m_connection, d);
      break;
    }
    default: break;
  }
  return 0;
}

// The lines after the port count need the characteristics word: bits 0-1 give power switching, bit
// 2 the compound flag and bits 3-4 the over-current mode. For example, 0x0009 prints Individual,
// No and Individual.
void writeHubDescriptor(const CUsbHubInfo& hub) {
  appendText("Number of Ports:              %d\r\n", hub.m_numberOfPorts);
  if (!hub.m_hasCharacteristics) return;
  const uint16_t c = hub.m_hubCharacteristics;
  switch (c & 3u) {
    case 0: appendText("Power switching:              Ganged\r\n"); break;
    case 1: appendText("Power switching:              Individual\r\n"); break;
    default: appendText("Power switching:              None\r\n"); break;
  }
  appendText((c & 4u) ? "Compound device:              Yes\r\n" : "Compound device:              No\r\n");
  // The shift binds tighter than the mask, so this tests bits 3-4 moved down to 0-3; the values 2
  // and 3 share the default line.
  switch (c >> 3 & 3u) {
    case 0: appendText("Over-current Protection:      Global\r\n"); break;
    case 1: appendText("Over-current Protection:      Individual\r\n"); break;
    default: appendText("No Over-current Protection (Bus Power Only)\r\n"); break;
  }
}

// Writes the device descriptor, with broken rules as error lines among the fields, and then one
// block for each open pipe. It ends early in three cases: right away when no device is connected,
// after the class field when enumeration failed, and before the pipe section when there are no
// pipes.
void writeConnectionText(const CUsbConnectionInfo& ci, const CUsbNode* /*node*/) {
  CUsbViewContext* ctx = currentUsbTextContext();
  if (ci.m_connectionStatus == kNoDeviceConnected) {
    appendText("ConnectionStatus:      NoDeviceConnected\r\n");
    return;
  }
  appendText("\r\n");
  // Only a speed in the range from low to super replaces the remembered one. With a value outside
  // it, the packet size check below uses the speed last stored in the context.
  if (ctx && ci.m_speed >= usb::kSpeedLow && ci.m_speed <= usb::kSpeedSuper) ctx->m_busSpeed = ci.m_speed;
  const int busSpeed = ctx ? ctx->m_busSpeed : usb::kSpeedLow;
  const usb::UsbDeviceDescriptor& d = ci.m_deviceDescriptor;
  const size_t pipes = ci.m_pipes.size();
  // Having no pipes is reported but does not stop the descriptor from being written.
  if (pipes == 0) appendText("*!*ERROR:  No open pipes!\r\n");
  appendText("\r\n          ===>Device Descriptor<===\r\n");
  if (d.bLength != 18) appendText("*!*ERROR:  bLength of %d incorrect, should be %d\r\n", d.bLength, 18);
  appendText("bLength:                           0x%02X\r\n", d.bLength);
  appendText("bDescriptorType:                   0x%02X\r\n", d.bDescriptorType);
  appendText("bcdUSB:                          0x%04X\r\n", d.bcdUSB);
  // The line is left open here; the code that follows ends it, either plainly or by starting an
  // error line. Several fields below work the same way.
  appendText("bDeviceClass:                      0x%02X", d.bDeviceClass);
  if (ci.m_connectionStatus == kDeviceFailedEnumeration || ci.m_connectionStatus == kDeviceGeneralFailure) {
    appendText("\r\n*!*ERROR:  Device enumeration failure\r\n");
    return;
  }
  // Set for class 0 and for classes the switch does not know. For those a protocol of 1 to 254
  // gets an error line, while 0 and 255 pass.
  bool checkProtocol = false;
  switch (d.bDeviceClass) {
    case 0: checkProtocol = true; [[fallthrough]];
    case 2:
    case 9:
    case 220:
    case 224:
    case 255: appendText("\r\n"); break;
    case 239:
      appendText("\r\n*!*ERROR:  Multi-interface Function code %d used for device with no IAD descriptors\r\n", 239);
      break;
    default:
      appendText("\r\n*!*ERROR:  unknown bDeviceClass %d\r\n", d.bDeviceClass);
      checkProtocol = true;
      break;
  }
  appendText("bDeviceSubClass:                   0x%02X", d.bDeviceSubClass);
  if (d.bDeviceSubClass >= 1 && d.bDeviceSubClass <= 254)
    appendText("\r\n*!*ERROR:  bDeviceSubClass of %d is invalid\r\n", d.bDeviceSubClass);
  else
    appendText("\r\n");
  appendText("bDeviceProtocol:                   0x%02X", d.bDeviceProtocol);
  if (checkProtocol && d.bDeviceProtocol >= 1 && d.bDeviceProtocol <= 254)
    appendText("\r\n*!*ERROR:  bDeviceProtocol of %d is invalid\r\n", d.bDeviceProtocol);
  else
    appendText("\r\n");
  appendText("bMaxPacketSize0:                   0x%02X", d.bMaxPacketSize0);
  appendText("\r\n");
  const int mps = d.bMaxPacketSize0;
  // The allowed value depends on the bus speed. Up to high speed the field is a size in bytes, but
  // for SuperSpeed it is an exponent, so 9 stands for 2 to the power of 9, which is 512 bytes.
  switch (busSpeed) {
    case usb::kSpeedLow:
      if (mps != 8) appendText("*!*ERROR:  Low Speed Devices require bMaxPacketSize0 = 8\r\n");
      break;
    case usb::kSpeedFull:
      if (mps != 8 && mps != 16 && mps != 32 && mps != 64)
        appendText("*!*ERROR:  Full Speed Devices require bMaxPacketSize0 = 8, 16, 32, or 64\r\n");
      break;
    case usb::kSpeedHigh:
      if (mps != 64) appendText("*!*ERROR:  High Speed Devices require bMaxPacketSize0 = 64\r\n");
      break;
    case usb::kSpeedSuper:
      if (mps != 9) appendText("*!*ERROR:  SuperSpeed Devices require bMaxPacketSize0 = 9 (512)\r\n");
      break;
    default: break;
  }
  appendText("idVendor:                        0x%04X", d.idVendor);
  appendText("\r\n");
  appendText("idProduct:                       0x%04X\r\n", d.idProduct);
  appendText("bcdDevice:                       0x%04X\r\n", d.bcdDevice);
  appendText("iManufacturer:                     0x%02X\r\n", d.iManufacturer);
  appendText("iProduct:                          0x%02X\r\n", d.iProduct);
  appendText("iSerialNumber:                     0x%02X\r\n", d.iSerialNumber);
  appendText("bNumConfigurations:                0x%02X\r\n", d.bNumConfigurations);
  if (d.bNumConfigurations != 1)
    appendText("*!*CAUTION:    Most host controllers will only work withone configuration per speed\r\n");
  if (pipes == 0) return;
  appendText("\r\n          ---===>Open Pipes<===---\r\n");
  for (const auto& ep : ci.m_pipes) writeEndpointText(ep);
}

// The length selects the tail of the block: 7 prints an 8-bit interval, and any other length is
// treated as the longer form with a 16-bit interval and a sync address.
void writeEndpointText(const usb::UsbEndpointDescriptor& ep) {
  appendText("\r\n          ===>Endpoint Descriptor<===\r\n");
  appendText("bLength:                           0x%02X\r\n", ep.bLength);
  appendText("bDescriptorType:                   0x%02X\r\n", ep.bDescriptorType);
  appendText("bEndpointAddress:                  0x%02X", ep.bEndpointAddress);
  appendText("\r\n");
  appendText("bmAttributes:                      0x%02X", ep.bmAttributes);
  appendText("\r\n");
  appendText("wMaxPacketSize:                  0x%04X", ep.wMaxPacketSize);
  appendText("\r\n");
  // The mask covers exactly bits 15 to 13: 0x0200 passes, while 0x2200 has bit 13 set and gets the
  // error line.
  if (ep.wMaxPacketSize & 0xE000) appendText("*!*ERROR:  wMaxPacketSize bits 15-13 should be 0\r\n");
  if (ep.bLength == 7) {
    appendText("bInterval:                         0x%02X\r\n", ep.bInterval);
  } else {
    // The 9-byte form: bytes 6-7 as a 16-bit interval and byte 8.
    appendText("wInterval:                       0x%04X\r\n", ep.bInterval | ep.bRefresh << 8);
    appendText("bSyncAddress:                      0x%02X\r\n", ep.bSynchAddress);
  }
}

// System and device states share one number range: Sn is 101 + n and Dn is 201 + n, so 104 is S3
// and 204 is D3. The padding to equal width keeps the columns of the controller's power table
// aligned.
CString powerStateName(int state) {
  switch (state) {
    case 0: return "S? (unmapped)   ";
    case 100: return "S? (unspecified)";
    case 101: return "S0 (working)    ";
    case 102: return "S1 (sleep)      ";
    case 103: return "S2 (sleep)      ";
    case 104: return "S3 (sleep)      ";
    case 105: return "S4 (Hibernate)  ";
    case 106: return "S5 (shutdown)   ";
    case 200: return "D? (unspecified)";
    case 201: return "D0              ";
    case 202: return "D1              ";
    case 203: return "D2              ";
    case 204: return "D3              ";
    default: return "(invalid state) ";
  }
}

// A vendor can have several rows, one for each port number, so a row counts only if its device
// list matches too. Vendor 0x8086 with device 0x1C26 is not in the first row and gets 2 from the
// second.
int debugPortNumber(uint32_t vendorId, uint32_t deviceId) {
  struct Row {
    uint32_t vendor;
    std::initializer_list<uint32_t> devices;
    int port;
  };
  static const Row rows[] = {
      {0x8086,
       {0x24CD, 0x24DD, 0x25AD, 0x265C, 0x268C, 0x27CC, 0x2836, 0x283A, 0x293A, 0x293C, 0x3A3A, 0x3A3C, 0x3A6A, 0x3A6C},
       1},
      {0x8086, {0x3B34, 0x3B36, 0x1C26, 0x1C2D, 0x1D26, 0x1D2D}, 2},
      {0x10DE, {0x00D8}, 1},
  };
  for (const Row& r : rows)
    if (r.vendor == vendorId && std::find(r.devices.begin(), r.devices.end(), deviceId) != r.devices.end())
      return r.port;
  return 0;
}
