// Item texts of the USB viewer: whole texts of a device, a hub and a controller from fake sysfs
// trees, the descriptor rule checks, endpoint lines, the debug port table and the buffer.
#include "acquisition/ports/usb_port_trig/UsbItemText.h"

#include "UsbViewFixture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// A context of its own receives the appends of a test that writes pieces directly.
class ItemText : public ::testing::Test {
 protected:
  // The write functions take no context argument: they append to the newest context, which in
  // these tests is this member.
  CUsbViewContext context;

  // Builds a device that passes the checks when speed and packet size fit each other, as full
  // speed with 8 does. A test then changes one field and knows that the error it finds comes from
  // that change.
  static CUsbConnectionInfo connected(int speed, uint8_t maxPacket0) {
    CUsbConnectionInfo c;
    c.m_connectionIndex = 1;
    c.m_connectionStatus = kDeviceConnected;
    c.m_speed = speed;
    c.m_currentConfigurationValue = 1;
    c.m_deviceDescriptor.bLength = 18;
    c.m_deviceDescriptor.bDescriptorType = 1;
    c.m_deviceDescriptor.bMaxPacketSize0 = maxPacket0;
    c.m_deviceDescriptor.bNumConfigurations = 1;
    usb::UsbEndpointDescriptor ep;
    ep.bLength = 7;
    ep.bDescriptorType = 5;
    // 0x81 is endpoint 1 with the IN bit 0x80 set, and attributes 3 make it an interrupt endpoint.
    ep.bEndpointAddress = 0x81;
    ep.bmAttributes = 3;
    ep.wMaxPacketSize = 8;
    ep.bInterval = 10;
    // One pipe must be present, because a connected device without any gets the "No open pipes!"
    // error.
    c.m_pipes.push_back(ep);
    return c;
  }
  // Clears the buffer first, so the result holds the text of this connection alone. The bus speed
  // kept in the context is not cleared with it and carries over to the next call.
  CString write(const CUsbConnectionInfo& c) {
    context.resetText();
    writeConnectionText(c, nullptr);
    return context.text();
  }
  // Find gives the position of the match, so 0 is a hit at the very start and only a negative
  // result means absent.
  static bool has(const CString& text, const char* piece) { return text.Find(CString(piece)) >= 0; }
};

}  // namespace

// Each speed has one accepted and one refused size. SuperSpeed gives the size as a power of two,
// so 9 means 2^9 = 512 bytes and a plain 64 is refused, while the other speeds give the bytes
// themselves.
TEST_F(ItemText, MaxPacketSizeRulesByBusSpeed) {
  const struct {
    int speed;
    uint8_t size;
    const char* error;  // null: no packet-size error
  } cases[] = {
      {usb::kSpeedLow, 8, nullptr},
      {usb::kSpeedLow, 64, "*!*ERROR:  Low Speed Devices require bMaxPacketSize0 = 8\r\n"},
      {usb::kSpeedFull, 32, nullptr},
      {usb::kSpeedFull, 24, "*!*ERROR:  Full Speed Devices require bMaxPacketSize0 = 8, 16, 32, or 64\r\n"},
      {usb::kSpeedHigh, 64, nullptr},
      {usb::kSpeedHigh, 8, "*!*ERROR:  High Speed Devices require bMaxPacketSize0 = 64\r\n"},
      {usb::kSpeedSuper, 9, nullptr},
      {usb::kSpeedSuper, 64, "*!*ERROR:  SuperSpeed Devices require bMaxPacketSize0 = 9 (512)\r\n"},
  };
  for (const auto& c : cases) {
    const CString text = write(connected(c.speed, c.size));
    // Writing a connection also records its speed in the context, and the packet size rule follows
    // that speed.
    EXPECT_EQ(context.m_busSpeed, c.speed);
    // The accepted sizes are tested against the words that all four messages share, so a message
    // belonging to another speed would fail the case too.
    if (c.error)
      EXPECT_TRUE(has(text, c.error)) << c.speed << " " << int(c.size);
    else
      EXPECT_FALSE(has(text, "require bMaxPacketSize0")) << c.speed << " " << int(c.size);
  }
}

TEST_F(ItemText, AnUnknownSpeedKeepsTheBusSpeedOfTheDeviceBefore) {
  // This first write is needed only for its side effect: it leaves high speed in the context.
  write(connected(usb::kSpeedHigh, 64));
  // Size 8 is valid at low and at full speed, so a complaint can only come from the high speed
  // rule, that is, from the speed left by the first write.
  CUsbConnectionInfo c = connected(usb::kSpeedUnknown, 8);
  const CString text = write(c);
  EXPECT_EQ(context.m_busSpeed, usb::kSpeedHigh);
  EXPECT_TRUE(has(text, "High Speed Devices require"));
}

// Each expected piece joins the message to a neighbouring line and so fixes the order as well: the
// bLength message stands before its value line, the class, subclass, protocol and wMaxPacketSize
// messages after theirs. In the last case 0x2040 is 0x2000, which is bit 13, plus a size of 0x40 =
// 64 bytes.
TEST_F(ItemText, DescriptorChecksAddTheirLines) {
  const struct {
    const char* what;
    // Applied to a fresh connection, so the cases do not add up.
    std::function<void(CUsbConnectionInfo&)> change;
    const char* line;
  } cases[] = {
      {"two configurations", [](CUsbConnectionInfo& c) { c.m_deviceDescriptor.bNumConfigurations = 2; },
       "bNumConfigurations:                0x02\r\n*!*CAUTION:    Most host controllers will only work withone "
       "configuration per speed\r\n"},
      {"bLength", [](CUsbConnectionInfo& c) { c.m_deviceDescriptor.bLength = 0; },
       "*!*ERROR:  bLength of 0 incorrect, should be 18\r\nbLength:                           0x00\r\n"},
      {"no pipes", [](CUsbConnectionInfo& c) { c.m_pipes.clear(); }, "\r\n*!*ERROR:  No open pipes!\r\n"},
      {"IAD class", [](CUsbConnectionInfo& c) { c.m_deviceDescriptor.bDeviceClass = 239; },
       "bDeviceClass:                      0xEF\r\n*!*ERROR:  Multi-interface Function code 239 used for device with "
       "no IAD descriptors\r\n"},
      {"unknown class", [](CUsbConnectionInfo& c) { c.m_deviceDescriptor.bDeviceClass = 3; },
       "0x03\r\n*!*ERROR:  unknown bDeviceClass 3\r\n"},
      {"subclass", [](CUsbConnectionInfo& c) { c.m_deviceDescriptor.bDeviceSubClass = 1; },
       "bDeviceSubClass:                   0x01\r\n*!*ERROR:  bDeviceSubClass of 1 is invalid\r\n"},
      {"protocol on class 0", [](CUsbConnectionInfo& c) { c.m_deviceDescriptor.bDeviceProtocol = 7; },
       "bDeviceProtocol:                   0x07\r\n*!*ERROR:  bDeviceProtocol of 7 is invalid\r\n"},
      {"wMaxPacketSize bits", [](CUsbConnectionInfo& c) { c.m_pipes[0].wMaxPacketSize = 0x2040; },
       "wMaxPacketSize:                  0x2040\r\n*!*ERROR:  wMaxPacketSize bits 15-13 should be 0\r\n"},
  };
  for (const auto& c : cases) {
    // Full speed allows a packet size of 8, so no size error mixes with the line under test.
    CUsbConnectionInfo info = connected(usb::kSpeedFull, 8);
    c.change(info);
    // The second write runs only when the check fails, to print the whole text. It gives the same
    // text because write starts from an empty buffer.
    EXPECT_TRUE(has(write(info), c.line)) << c.what << "\n" << write(info).toUtf8();
  }
  // A hub class device (9) does not have its protocol checked.
  CUsbConnectionInfo hubInfo = connected(usb::kSpeedHigh, 64);
  hubInfo.m_deviceDescriptor.bDeviceClass = 9;
  // Protocol 2 is a normal value for a high speed hub with several transaction translators,
  // whereas class 0 with a nonzero protocol is reported in the table above.
  hubInfo.m_deviceDescriptor.bDeviceProtocol = 2;
  EXPECT_FALSE(has(write(hubInfo), "bDeviceProtocol of"));
}

TEST_F(ItemText, AFailedEnumerationEndsAfterTheDeviceClassAndAnEmptyPortIsOneLine) {
  CUsbConnectionInfo failed = connected(usb::kSpeedFull, 8);
  // The descriptor and the pipe stay filled in, so their absence from the text is due to the
  // status alone.
  failed.m_connectionStatus = kDeviceGeneralFailure;
  const CString text = write(failed);
  const CString tail = "bDeviceClass:                      0x00\r\n*!*ERROR:  Device enumeration failure\r\n";
  ASSERT_GE(text.GetLength(), tail.GetLength());
  // Comparing the end of the text shows that nothing follows the failure message: no further
  // descriptor fields and no pipe section.
  EXPECT_EQ(text.Right(tail.GetLength()), tail);

  // A default connection has no device. Its zeroed descriptor must not be checked, or bLength 0
  // would add an error to the single line.
  CUsbConnectionInfo empty;
  EXPECT_EQ(write(empty), CString("ConnectionStatus:      NoDeviceConnected\r\n"));
}

TEST_F(ItemText, EndpointsInBothLengths) {
  CUsbConnectionInfo c = connected(usb::kSpeedFull, 8);
  usb::UsbEndpointDescriptor audio;
  // An endpoint descriptor is 7 bytes long, or 9 in the audio class form, which adds bRefresh and
  // bSynchAddress. The writer has to choose its lines by this length.
  audio.bLength = 9;
  audio.bDescriptorType = 5;
  audio.bEndpointAddress = 0x02;
  // The low two bits, 01, mean isochronous and the next two, also 01, asynchronous. 0x00C0 below
  // is 192 bytes per packet.
  audio.bmAttributes = 0x05;
  audio.wMaxPacketSize = 0x00C0;
  audio.bInterval = 1;
  audio.bRefresh = 0;
  audio.bSynchAddress = 0x83;
  c.m_pipes.push_back(audio);
  const CString text = write(c);
  int parts = 0;
  // Each search starts one character after the last hit, so the loop moves on and ends when Find
  // returns a negative position.
  for (int at = text.Find(CString("===>Endpoint Descriptor<===")); at >= 0;
       at = text.Find(CString("===>Endpoint Descriptor<==="), at + 1))
    ++parts;
  EXPECT_EQ(parts, 2);
  // This line comes from the 7-byte endpoint, whose interval of 10 is shown as a byte.
  EXPECT_TRUE(has(text, "bInterval:                         0x0A\r\n"));
  // The 9-byte endpoint shows a four-digit wInterval instead, 0x0001 for bInterval 1 and bRefresh
  // 0, and then its sync address.
  EXPECT_TRUE(has(text, "wInterval:                       0x0001\r\nbSyncAddress:                      0x83\r\n"));
}

// Bits 0-1 of the characteristics give the power switching, bit 2 the compound device and bits 3-4
// the over-current protection. 0x000D is binary 01101: switching 01 is individual, the compound
// bit is set, protection 01 is individual. 0x0012 is binary 10010: switching 10 is none, not
// compound, protection 10 is none.
TEST_F(ItemText, HubDescriptorLinesWhenTheCharacteristicsAreKnown) {
  const struct {
    uint16_t characteristics;
    const char* text;
  } cases[] = {
      {0x0000,
       "Number of Ports:              4\r\nPower switching:              Ganged\r\nCompound device:              No\r\n"
       "Over-current Protection:      Global\r\n"},
      {0x000D,
       "Number of Ports:              4\r\nPower switching:              Individual\r\nCompound device:              "
       "Yes\r\nOver-current Protection:      Individual\r\n"},
      {0x0012,
       "Number of Ports:              4\r\nPower switching:              None\r\nCompound device:              No\r\n"
       "No Over-current Protection (Bus Power Only)\r\n"},
  };
  for (const auto& c : cases) {
    CUsbHubInfo hub;
    hub.m_numberOfPorts = 4;
    // The characteristics count only while this flag is set. A value of 0 is valid and means
    // ganged and global, so zero cannot stand for unknown.
    hub.m_hasCharacteristics = true;
    hub.m_hubCharacteristics = c.characteristics;
    context.resetText();
    writeHubDescriptor(hub);
    EXPECT_EQ(context.text(), CString(c.text)) << c.characteristics;
  }
  // The flag stays unset here, so the port count is the whole text.
  CUsbHubInfo unknown;
  unknown.m_numberOfPorts = 7;
  context.resetText();
  writeHubDescriptor(unknown);
  EXPECT_EQ(context.text(), CString("Number of Ports:              7\r\n"));
}

TEST_F(ItemText, DebugPortTableAndPowerStateNames) {
  // The vendor and the device id are looked up together: 0x3B34 gives port 2 under vendor 0x8086
  // but 0 under 0x10DE. The answer 0 means that no debug port is known.
  EXPECT_EQ(debugPortNumber(0x8086, 0x3B34), 2);
  EXPECT_EQ(debugPortNumber(0x8086, 0x268C), 1);
  EXPECT_EQ(debugPortNumber(0x10DE, 0x00D8), 1);
  EXPECT_EQ(debugPortNumber(0x10DE, 0x3B34), 0);
  EXPECT_EQ(debugPortNumber(0x1022, 0x7808), 0);
  // System states are numbered from the 100s and device states from the 200s. The names are padded
  // with blanks to 16 characters, so that the columns of the power table line up; the loop below
  // checks this for unknown numbers as well.
  EXPECT_EQ(powerStateName(101), CString("S0 (working)    "));
  EXPECT_EQ(powerStateName(204), CString("D3              "));
  EXPECT_EQ(powerStateName(7), CString("(invalid state) "));
  for (int s : {0, 100, 101, 102, 103, 104, 105, 106, 200, 201, 202, 203, 204, 300})
    EXPECT_EQ(powerStateName(s).GetLength(), 16) << s;
}

TEST_F(ItemText, LongPiecesAreDroppedAndTheBufferGrowsKeepingItsText) {
  context.resetText();
  // 255 characters is the longest piece that is taken. One character more and the whole piece is
  // dropped, not cut, so the length stays at 255 after the second append.
  appendText(CString(std::string(255, 'x').c_str()));
  EXPECT_EQ(context.text().GetLength(), 255);
  appendText(CString(std::string(256, 'y').c_str()));
  EXPECT_EQ(context.text().GetLength(), 255);
  // Past the first 64 KiB: 300 pieces of 200 characters are 120,000 bytes.
  for (int i = 0; i < 300; ++i) appendText(CString(std::string(200, static_cast<char>('a' + i % 26)).c_str()));
  const CString text = context.text();
  ASSERT_EQ(text.GetLength(), 255 + 300 * 200);
  // The count is in bytes, two for each character and none for a terminator: 60,255 characters
  // make 120,510 bytes.
  EXPECT_EQ(context.m_textUsed, static_cast<uint32_t>(2 * text.GetLength()));
  // Beyond the text there must still be at least 4096 bytes of room, so the buffer has to grow
  // before it is full.
  EXPECT_GE(context.m_textCapacity, context.m_textUsed + 4096);
  // The dropped piece left nothing behind: the first loop piece starts right after the 255
  // characters of x.
  EXPECT_EQ(text.Mid(255, 1), CString("a"));
  // 299 % 26 is 13, so the last piece consists of the letter n.
  EXPECT_EQ(text.Right(1), CString(std::string(1, static_cast<char>('a' + 299 % 26)).c_str()));
  // A format is filled in, a piece is taken as it is.
  context.resetText();
  // A plain char string is a format with arguments, while a CString is appended unchanged. The %d
  // in the second piece therefore reads no argument that was never passed.
  appendText("%d%%", 5);
  appendText(CString("100%d"));
  EXPECT_EQ(context.text(), CString("5%100%d"));
}

TEST_F(UsbViewFixture, TheTextOfAMouseFromTheTree) {
  addRoot(4);
  // The chain "2" puts the mouse on the second port of the root hub, which gives the item its
  // "[Port2]" label.
  fake.addDevice(device("2", "USB Optical Mouse"));
  open();
  refresh();
  const CString expected =
      "[Port2]  :  USB Optical Mouse\r\n"
      "\r\n\r\n"
      "Device Power State:               PowerDeviceD0\r\n"
      "\r\n"
      "\r\n"
      "\r\n          ===>Device Descriptor<===\r\n"
      "bLength:                           0x12\r\n"
      "bDescriptorType:                   0x01\r\n"
      "bcdUSB:                          0x0200\r\n"
      "bDeviceClass:                      0x00\r\n"
      "bDeviceSubClass:                   0x00\r\n"
      "bDeviceProtocol:                   0x00\r\n"
      "bMaxPacketSize0:                   0x08\r\n"
      "idVendor:                        0x046D\r\n"
      "idProduct:                       0xC077\r\n"
      "bcdDevice:                       0x7200\r\n"
      "iManufacturer:                     0x01\r\n"
      "iProduct:                          0x02\r\n"
      "iSerialNumber:                     0x00\r\n"
      "bNumConfigurations:                0x01\r\n"
      "\r\n          ---===>Open Pipes<===---\r\n"
      "\r\n          ===>Endpoint Descriptor<===\r\n"
      "bLength:                           0x07\r\n"
      "bDescriptorType:                   0x05\r\n"
      "bEndpointAddress:                  0x81\r\n"
      "bmAttributes:                      0x03\r\n"
      "wMaxPacketSize:                  0x0008\r\n"
      "bInterval:                         0x0A\r\n";
  EXPECT_EQ(textFor("[Port2]  :  USB Optical Mouse"), expected);
  // The viewer shows the buffer in its text control.
  EXPECT_EQ(testsupport::textOf(dlg, CDlgUsbViewer::kIdText).GetLength() > 0, true);
  // In the Windows numbering 0 is an unspecified power state and 1 is D0, the state named in the
  // text above.
  EXPECT_EQ(view->m_enumerator.m_deviceList[0]->m_latestPowerState, 1);
}

TEST_F(UsbViewFixture, PortLinesFromThePortFoldersAndAnEmptyPort) {
  // The two calls give one controller with two root hubs, since the fixture adds the controller
  // only once.
  addRoot(2, "480", 1);
  addRoot(2, "5000", 2);
  // Port 1 of usb1 is marked as hotplug, which appears as user connectable, and its companion is
  // port 1 of usb2.
  fake.setPort("usb1", 1, "hotplug", "usb2", 1);
  open();
  refresh();
  // Both root hubs have an empty port 1. The search returns the first in tree order, and the
  // companion usb2 in the text shows that it is the one on usb1.
  const CString text = textFor("[Port1] ");
  EXPECT_EQ(text, CString("[Port1] \r\n\r\n\r\n"
                          "Is Port User Connectable:         yes\r\n"
                          "Is Port Debug Capable:            no\r\n"
                          "Companion Port Number:            1\r\n"
                          "Companion Hub Symbolic Link Name: usb2\r\n"
                          "Protocols Supported:\r\n"
                          " USB 1.1:                         yes\r\n"
                          " USB 2.0:                         yes\r\n"
                          " USB 3.0:                         no\r\n"
                          "\r\n"
                          "ConnectionStatus:      NoDeviceConnected\r\n"));
}

TEST_F(UsbViewFixture, TheTextsOfARootHubAnExternalHubAndTheController) {
  addRoot(1);
  const std::string hubFolder = fake.addDevice(hub("1", 4));
  // The wake-up answer follows this file: the external hub reports Yes below, while the root hub,
  // for which nothing is written here, reports No.
  std::ofstream(hubFolder + "/power/wakeup") << "enabled\n";
  open();
  refresh();
  EXPECT_EQ(textFor("RootHub"), CString("RootHub\r\n\r\n\r\n"
                                        "Root Hub: usb1\r\n"
                                        "Hub Power:                    Self Power\r\n"
                                        "Hub type:                     USB Root Hub\r\n"
                                        "\r\n"
                                        "High speed capable:           Yes\r\n"
                                        "High speed:                   Yes\r\n"
                                        "Multiple transaction translations capable:                 No\r\n"
                                        "Performs multiple transaction translations simultaneously: No\r\n"
                                        "Hub wakes when device is connected:                        No\r\n"
                                        "Hub is bus powered:           No\r\n"
                                        "Hub is root:                  Yes\r\n"));
  const CString external = textFor("[Port1]  :  USB2.0 Hub");
  // The comparison stops before the capability lines; the three checks below pick out those that
  // matter.
  EXPECT_EQ(external.Left(external.Find(CString("High speed capable"))),
            CString("[Port1]  :  USB2.0 Hub\r\n\r\n\r\n"
                    "External Hub: 1-1\r\n"
                    "Hub Power:                    Self Power\r\n"
                    "Hub type:                     USB 2.0 Hub\r\n"
                    "Number of Ports:              4\r\n"
                    "\r\n"));
  // The fixture's hub has device protocol 2, which at high speed means one transaction translator
  // for each port.
  EXPECT_TRUE(external.Find(CString("Multiple transaction translations capable:                 Yes\r\n")) >= 0);
  EXPECT_TRUE(external.Find(CString("Hub wakes when device is connected:                        Yes\r\n")) >= 0);
  // An external hub is also a connected device, so its device descriptor follows the hub part.
  EXPECT_TRUE(external.Find(CString("bDeviceClass:                      0x09\r\n")) >= 0);

  // The PCI address 0000:00:14.0 is hexadecimal while the Bus.Device.Function line is decimal, so
  // device 14 becomes 20. Power rows that nobody filled in appear as unmapped.
  EXPECT_EQ(textFor("xHCI Host Controller"),
            CString("xHCI Host Controller\r\n\r\n\r\n"
                    "DriverKey: 0000:00:14.0\r\n"
                    "VendorID: 8086\r\n"
                    "DeviceID: A36D\r\n"
                    "SubSysID: 08701028\r\n"
                    "Revision: 10\r\n"
                    "\r\nDebug Port Number:  None\r\n"
                    "Bus.Device.Function (in decimal): 0.20.0\r\n"
                    "\r\nHost Controller Power State Mappings\r\n"
                    "System State\t\tHost Controller\t\tRoot Hub\tUSB wakeup\tPowered\r\n"
                    "S? (unmapped)   \tS? (unmapped)   \tS? (unmapped)   \t\t\r\n"
                    "S? (unmapped)   \tS? (unmapped)   \tS? (unmapped)   \t\t\r\n"
                    "S? (unmapped)   \tS? (unmapped)   \tS? (unmapped)   \t\t\r\n"
                    "S? (unmapped)   \tS? (unmapped)   \tS? (unmapped)   \t\t\r\n"
                    "S? (unmapped)   \tS? (unmapped)   \tS? (unmapped)   \t\t\r\n"
                    "S? (unmapped)   \tLast Sleep State\r\n"));
  // A state the controller answers for is shown by its names, with its wake-up and power marks;
  // only the first five states have rows, the sixth gives the last sleep state.
  auto* controller =
      static_cast<CUsbHostControllerNode*>(dlg.m_treeUsb.GetItemNode(find(CString("xHCI Host Controller"))));
  ASSERT_NE(controller, nullptr);
  // Of the ten values, the first is the system state, the second the controller state, the fifth
  // the root hub state, the eighth the last sleep state, and the last two the wake-up and power
  // marks.
  controller->m_powerInfo[0] = {101, 201, 0, 0, 204, 0, 0, 0, 1, 1};
  controller->m_powerInfo[3] = {104, 204, 0, 0, 204, 0, 0, 0, 1, 0};
  // Only the 104 of this entry may be shown, as S3 in the last line. Its own system state 106
  // would be S5, which must not appear.
  controller->m_powerInfo[5] = {106, 204, 0, 0, 204, 0, 0, 104, 0, 1};
  const CString mapped = textFor("xHCI Host Controller");
  EXPECT_GE(mapped.Find(CString("S0 (working)    \tD0              \tD3              Yes\t\tYes\r\n")), 0);
  EXPECT_GE(mapped.Find(CString("S3 (sleep)      \tD3              \tD3              Yes\t\t\r\n")), 0);
  EXPECT_EQ(mapped.Find(CString("S5 (shutdown)")), -1);
  // 16 characters of name, a tab, 16 characters of label and the line break make 35.
  EXPECT_TRUE(mapped.Right(35) == CString("S3 (sleep)      \tLast Sleep State\r\n"));
  // "This Computer" has no node: its text alone.
  EXPECT_EQ(textFor("This Computer"), CString("This Computer\r\n"));
}

TEST_F(UsbViewFixture, AControllerWithAKnownDebugPortAndItemTextsTakenAsTheyAre) {
  usb::testing::FakeHostController ehci;
  // This device id has debug port 2 in the table, unlike the fixture's default controller, which
  // shows None.
  ehci.deviceId = 0x3B34;
  ehci.driver = "ehci-pci";
  fake.addController(ehci);
  // The controller was added directly, so the flag is set by hand; otherwise a call of addRoot
  // would add the default controller as well.
  controllerAdded = true;
  // The name holds format marks on purpose: passed on as a format it would read arguments that do
  // not exist.
  fake.addRootHub("0000:00:14.0", 1, 1, "480", "EHCI %s %d Host Controller");
  open();
  refresh();
  const CString text = textFor("EHCI %s %d Host Controller");
  // The name has 26 characters and the two line breaks have 4.
  EXPECT_EQ(text.Left(30), CString("EHCI %s %d Host Controller\r\n\r\n"));
  EXPECT_TRUE(text.Find(CString("\r\nDebug Port Number:  2\r\n")) >= 0);

  // An item text is read up to 127 characters.
  HTREEITEM longItem = addLeaf(dlg.m_treeUsb, TVI_ROOT, nullptr, CString(std::string(200, 'L').c_str()), 0);
  dlg.selectTreeItem(longItem);
  EXPECT_EQ(view->m_context.text(), CString(std::string(127, 'L').c_str()) + CString("\r\n"));
  // A missing tree or a missing item is refused with 0.
  EXPECT_EQ(writeItemText(*view, nullptr, longItem), 0);
  EXPECT_EQ(writeItemText(*view, &dlg.m_treeUsb, nullptr), 0);
}

TEST_F(UsbViewFixture, AnItemIsWrittenIntoItsOwnViewsBufferWhenALaterViewExists) {
  addRoot(1);
  open();
  refresh();
  // As the view built last, it becomes the target of direct appends, although the dialog still
  // belongs to the first view.
  CUsbView later(dir.path());
  later.m_context.resetText();
  // Writing an item has to direct its pieces to the buffer of the view it was given and to restore
  // the previous target afterwards.
  EXPECT_EQ(textFor("RootHub").Left(9), CString("RootHub\r\n"));
  EXPECT_TRUE(later.m_context.text().IsEmpty());
  // Pieces appended directly go to the newest view again.
  appendText("x");
  EXPECT_EQ(later.m_context.text(), CString("x"));
}

TEST_F(ItemText, TheBufferStopsGrowingAtItsLimit) {
  context.resetText();
  const CString piece(std::string(255, 'z').c_str());
  // 40,000 pieces of 255 characters need 20,400,000 bytes, more than the limit of 16 MiB =
  // 16,777,216, so the last ones find no room.
  for (int i = 0; i < 40000; ++i) appendText(piece);
  EXPECT_LE(context.m_textCapacity, 16u << 20);
  EXPECT_LT(context.m_textUsed, context.m_textCapacity);
  // A piece without room is dropped whole, so the length stays a multiple of 255.
  EXPECT_EQ(context.text().GetLength() % 255, 0);
  // 30,000 pieces take 15,300,000 bytes, just below the limit: the buffer must be nearly full
  // before it refuses.
  EXPECT_GT(context.text().GetLength(), 255 * 30000);
}
