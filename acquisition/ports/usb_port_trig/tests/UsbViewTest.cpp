// The USB tree enumeration over fake sysfs trees: items, icons and counters, hubs walked before
// the next port, the port records the walk adds, and clearing.
#include "acquisition/ports/usb_port_trig/UsbView.h"

#include "UsbViewFixture.h"

#include <gtest/gtest.h>

using D = CDlgUsbViewer;

namespace {

// Checks what the USB viewer dialog shows for devices that exist only in a fake tree. The fixture
// tests describe root hubs and devices, open the dialog and refresh it, then read back the tree
// items, the enumerator's counters, the status line and the port records. The order matters,
// because the tree is built by the refresh and not when a device is added. Two plain tests at the
// end create the view and the dialog by hand, to reach the bare tree walk and the link between the
// two objects. The status helper varies the two counts alone; the version numbers in its text are
// fixed.
CString status(int devices, int hubs) {
  return CString::Formatted("UVC Spec Version: %d.%d Version: %d.%d Devices Connected: %d   Hubs Connected: %d", 1, 5,
                            2, 0, devices, hubs);
}

}  // namespace

TEST_F(UsbViewFixture, AMouseOnPortTwoOfAFourPortRootHub) {
  addRoot(4);
  fake.addDevice(device("2", "USB Optical Mouse"));
  open();
  refresh();
  const auto all = items();
  // Seven items are the computer, the controller, the root hub and its four ports. The size is
  // asserted, not just expected, because the loop below indexes expected[] by the same i.
  ASSERT_EQ(all.size(), 7u);
  const CTreeCtlUsb& t = dlg.m_treeUsb;
  const struct {
    int depth;
    const char* text;
    int image;
  } expected[] = {{0, "This Computer", t.m_iComputer},      {1, "xHCI Host Controller", t.m_iDevice},
                  {2, "RootHub", t.m_iHub},                 {3, "[Port1] ", t.m_iEmptyPort},
                  {3, "[Port2]  :  USB Optical Mouse", t.m_iDevice}, {3, "[Port3] ", t.m_iEmptyPort},
                  {3, "[Port4] ", t.m_iEmptyPort}};
  for (size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(all[i].depth, expected[i].depth) << i;
    EXPECT_EQ(all[i].text, CString(expected[i].text)) << i;
    EXPECT_EQ(all[i].image, expected[i].image) << i;
  }
  EXPECT_EQ(view->m_enumerator.m_devicesConnected, 1);
  // The root hub does not count as a connected hub; the external hub in the next test does.
  EXPECT_EQ(view->m_enumerator.m_hubsConnected, 0);
  EXPECT_EQ(testsupport::textOf(dlg, D::kIdStatus), status(1, 0));
  EXPECT_TRUE(dlg.m_treeUsb.IsExpanded(dlg.m_treeUsb.GetRootItem()));
  // Both the top item and the root hub must be open after a refresh, so the ports can be seen
  // without a click.
  EXPECT_TRUE(dlg.m_treeUsb.IsExpanded(find("RootHub")));
  // The seven images are distinct entries of the image list.
  EXPECT_EQ(t.m_imageList.GetImageCount(), 7);
}

TEST_F(UsbViewFixture, AnExternalHubIsWalkedBeforeTheNextPortAndCountsAsDeviceAndHub) {
  addRoot(2);
  fake.addDevice(hub("1", 2));
  // The locator "1.2" means port 2 of the hub that sits on port 1, so the keyboard belongs below
  // the hub and not on the root hub.
  fake.addDevice(device("1.2", "Keyboard"));
  fake.addDevice(device("2", "Mouse"));
  open();
  refresh();
  // The keyboard and the mouse both sit on a "[Port2]", so the order tells them apart: the
  // external hub's two ports follow it directly, and the root hub's port 2 comes last.
  EXPECT_EQ(texts(), (std::vector<CString>{"This Computer", "xHCI Host Controller", "RootHub", "[Port1]  :  USB2.0 Hub",
                                           "[Port1] ", "[Port2]  :  Keyboard", "[Port2]  :  Mouse"}));
  EXPECT_EQ(items()[3].image, dlg.m_treeUsb.m_iHub);
  // The root hub's ports lie at depth 3, so the external hub's ports lie one level deeper, at 4.
  EXPECT_EQ(items()[4].depth, 4);
  // Three devices are the hub, the keyboard and the mouse; the hub is counted here and again in
  // the hub counter.
  EXPECT_EQ(view->m_enumerator.m_devicesConnected, 3);
  EXPECT_EQ(view->m_enumerator.m_hubsConnected, 1);
  EXPECT_EQ(testsupport::textOf(dlg, D::kIdStatus), status(3, 1));
}

TEST_F(UsbViewFixture, IconsFollowConfigurationSpeedAndTheHubsProtocols) {
  addRoot(2, "480", 1);
  addRoot(2, "5000", 2);
  usb::testing::FakeUsbDevice unconfigured = device("1", "Unconfigured");
  // Configuration value 0 is what selects the unconfigured icon for this device, although it has a
  // product text like any other.
  unconfigured.configurationValue = 0;
  fake.addDevice(unconfigured);
  usb::testing::FakeUsbDevice disk = device("1", "Fast Disk");
  // Both devices are on port "1", so the bus number alone decides which root hub shows the disk.
  disk.bus = 2;
  disk.speed = "5000";
  disk.maxPacketSize0 = 9;
  disk.bcdUsb = 0x0320;
  fake.addDevice(disk);
  open();
  refresh();
  const CTreeCtlUsb& t = dlg.m_treeUsb;
  // One controller item holds both root hubs.
  EXPECT_EQ(texts(), (std::vector<CString>{"This Computer", "xHCI Host Controller", "RootHub", "[Port1]  :  Unconfigured",
                                           "[Port2] ", "RootHub", "[Port1]  :  Fast Disk", "[Port2] "}));
  const auto all = items();
  EXPECT_EQ(all[3].image, t.m_iUnconfigured);
  EXPECT_EQ(all[4].image, t.m_iEmptyPort);
  EXPECT_EQ(all[6].image, t.m_iSuperSpeed);
  // The icon of an empty port depends on its hub: port 2 of the 480 hub gets the plain empty
  // image, port 2 of the 5000 hub the SuperSpeed one.
  EXPECT_EQ(all[7].image, t.m_iEmptySuperSpeedPort);
}

TEST_F(UsbViewFixture, DescriptionsAndMissingPropertiesInItemTexts) {
  addRoot(3);
  // These two lengths sit on either side of the limit: 99 characters appear in full, while 100 are
  // dropped altogether and not cut to 99. The separator remains in both cases.
  fake.addDevice(device("1", std::string(99, 'a')));
  fake.addDevice(device("2", std::string(100, 'b')));
  fake.addDevice(device("3", ""));
  open();
  refresh();
  const auto t = texts();
  ASSERT_EQ(t.size(), 6u);
  EXPECT_EQ(t[3], CString("[Port1]  :  ") + CString(std::string(99, 'a').c_str()));
  EXPECT_EQ(t[4], CString("[Port2]  :  "));
  // Without a product text the device has no properties: no separator.
  EXPECT_EQ(t[5], CString("[Port3] "));
  // A device counts as connected even when its description is too long or empty.
  EXPECT_EQ(view->m_enumerator.m_devicesConnected, 3);
}

TEST_F(UsbViewFixture, PortRecordsFromTheWalk) {
  addRoot(3);
  fake.addDevice(device("2", "USB Optical Mouse"));
  fake.addDevice(hub("3", 1));
  open();
  refresh();
  // Port 1 empty: one record; port 2 the mouse: two; port 3 the hub: two with empty names, then
  // its empty port 1: one.
  ASSERT_EQ(list.GetSize(), 6);
  // The last record added is left as the selected one, so six records give index 5.
  EXPECT_EQ(list.m_selected, 5);
  const CMeUsbPort* r[6];
  for (int i = 0; i < 6; ++i) {
    r[i] = list.port(i);
    ASSERT_NE(r[i], nullptr) << i;
    EXPECT_EQ(r[i]->m_controllerName, CString("xHCI Host Controller")) << i;
    EXPECT_EQ(r[i]->m_portGuid, GUID{}) << i;
  }
  EXPECT_EQ(r[0]->m_portName, CString("[Port1] "));
  EXPECT_EQ(r[0]->m_hubName, CString("RootHub"));
  EXPECT_EQ(r[0]->m_hubPath, CString("usb1"));
  EXPECT_TRUE(r[0]->m_portPath.IsEmpty());
  EXPECT_EQ(r[1]->m_portName, CString("[Port2]  :  USB Optical Mouse"));
  EXPECT_TRUE(r[1]->m_portPath.IsEmpty());
  EXPECT_EQ(r[2]->m_portName, CString("[Port2]  :  USB Optical Mouse"));
  // The mouse's two records share their name and differ in the path: the first has none, the
  // second carries the locator that the device can be opened by.
  EXPECT_EQ(r[2]->m_portPath, CString("1-2"));
  EXPECT_TRUE(r[3]->m_portName.IsEmpty());
  EXPECT_TRUE(r[4]->m_portName.IsEmpty());
  EXPECT_EQ(r[4]->m_portPath, CString("1-3"));
  // Records under the external hub carry it as their hub.
  EXPECT_EQ(r[5]->m_portName, CString("[Port1] "));
  EXPECT_EQ(r[5]->m_hubName, CString("[Port3]  :  USB2.0 Hub"));
  EXPECT_EQ(r[5]->m_hubPath, CString("1-3"));
  EXPECT_EQ(list.m_pTemplate->m_controllerPath.IsEmpty(), false);
}

TEST_F(UsbViewFixture, WithoutAPortListTheTreeIsTheSameAndNothingIsRecorded) {
  addRoot(2);
  fake.addDevice(device("2", "Mouse"));
  open(false);
  refresh();
  // The five items are the computer, the controller, the root hub and two ports, as they would be
  // with a port list.
  EXPECT_EQ(texts().size(), 5u);
  EXPECT_EQ(list.GetSize(), 0);
}

TEST_F(UsbViewFixture, ARefreshRebuildsAndClearingFreesEverything) {
  addRoot(2);
  fake.addDevice(device("2", "Mouse"));
  open();
  refresh();
  const auto first = texts();
  const INT_PTR records = list.GetSize();
  refresh();
  EXPECT_EQ(texts(), first);
  // The second refresh must start the list again; appending would double the number of records.
  EXPECT_EQ(list.GetSize(), records);
  EXPECT_EQ(view->m_enumerator.m_deviceList.size(), 1u);
  // The one entry is the root hub, which has a place in this list although the hub counter leaves
  // it out.
  EXPECT_EQ(view->m_enumerator.m_hubList.size(), 1u);

  EXPECT_EQ(clearUsbTree(view->m_enumerator), 1);
  EXPECT_EQ(dlg.m_treeUsb.GetCount(), 0u);
  // The stored root handle has to be reset together with the items, or it would refer to an item
  // that is gone.
  EXPECT_EQ(dlg.m_treeUsb.m_hRoot, nullptr);
  EXPECT_TRUE(view->m_enumerator.m_deviceList.empty());
  EXPECT_TRUE(view->m_enumerator.m_hubList.empty());
}

TEST_F(UsbViewFixture, AMachineWithoutUsbControllersShowsThisComputerAlone) {
  open();
  refresh();
  EXPECT_EQ(texts(), std::vector<CString>{"This Computer"});
  EXPECT_EQ(testsupport::textOf(dlg, D::kIdStatus), status(0, 0));
}

TEST(UsbViewWalk, ChildrenComeBeforeTheirItemAndSiblingsFollow) {
  testsupport::TempDir dir;
  // The view is declared before the dialog, so it is destroyed after it. The dialog holds a plain
  // pointer to the view and must not outlive it.
  CUsbView view(dir.path());
  CDlgUsbViewer dlg;
  dlg.m_pUsbView = &view;
  ASSERT_TRUE(dlg.Create(CDlgUsbViewer::IDD));
  CTreeCtlUsb& t = dlg.m_treeUsb;
  HTREEITEM a = addLeaf(t, TVI_ROOT, nullptr, "a", kUsbIconHub);
  HTREEITEM b = addLeaf(t, a, nullptr, "b", kUsbIconDevice);
  addLeaf(t, b, nullptr, "c", 42);
  addLeaf(t, a, nullptr, "d", kUsbIconEmptyPort);
  addLeaf(t, TVI_ROOT, nullptr, "e", kUsbIconComputer);
  std::vector<CString> order;
  // The callback runs on an item once its whole subtree is done: c before b, then b's sibling d,
  // then their parent a, and last a's sibling e.
  walkTreeItems(t, t.GetRootItem(), [&](HTREEITEM item) { order.push_back(t.GetItemText(item)); });
  EXPECT_EQ(order, (std::vector<CString>{"c", "b", "d", "a", "e"}));
  // Unknown icon kinds take the unconfigured image.
  EXPECT_EQ(t.GetItemImage(t.GetChildItem(b)), t.m_iUnconfigured);
}

TEST(UsbViewDialog, WithoutAViewTheRefreshSaysSoAndTheControlsAreForgottenWithTheDialog) {
  testsupport::TempDir dir;
  {
    CDlgUsbViewer dlg;
    ASSERT_TRUE(dlg.Create(CDlgUsbViewer::IDD));
    testsupport::clickButton(dlg, CDlgUsbViewer::kIdUsbTree);
    EXPECT_EQ(testsupport::textOf(dlg, CDlgUsbViewer::kIdStatus), CString("refresh USB tree error"));
    EXPECT_EQ(dlg.m_treeUsb.GetCount(), 0u);
  }
  // Declared outside the dialog's block so that its context can still be read after the dialog has
  // been destroyed.
  CUsbView view(dir.path());
  {
    CDlgUsbViewer dlg;
    dlg.m_pUsbView = &view;
    ASSERT_TRUE(dlg.Create(CDlgUsbViewer::IDD));
    EXPECT_EQ(view.m_context.m_pTree, &dlg.m_treeUsb);
  }
  EXPECT_EQ(view.m_context.m_pTree, nullptr);
  EXPECT_EQ(view.m_context.m_pTextCtrl, nullptr);
  // Enumerating without a tree control makes nothing.
  EXPECT_EQ(enumerateUsbTree(view.m_enumerator, nullptr), 0);
  // Clearing reports success even when nothing was enumerated and no tree control is attached.
  EXPECT_EQ(clearUsbTree(view.m_enumerator), 1);
}

TEST_F(UsbViewFixture, PortsAfterAnExternalHubKeepTheirOwnHubInTheirRecords) {
  addRoot(2);
  fake.addDevice(hub("1", 1));
  open();
  refresh();
  // Port 1: the hub's two records, its port 1; then root hub port 2.
  ASSERT_EQ(list.GetSize(), 4);
  EXPECT_EQ(list.port(2)->m_hubName, CString("[Port1]  :  USB2.0 Hub"));
  EXPECT_EQ(list.port(2)->m_hubPath, CString("1-1"));
  EXPECT_EQ(list.port(3)->m_portName, CString("[Port2] "));
  // Walking the external hub must not leave it behind as the current hub: record 2 belongs to it,
  // and record 3 is back on the root hub with path "usb1".
  EXPECT_EQ(list.port(3)->m_hubName, CString("RootHub"));
  EXPECT_EQ(list.port(3)->m_hubPath, CString("usb1"));
}
