// The USB viewer dialog over a fake sysfs tree and a fake USB bus: opening by path and GUID and
// their messages, the busy timer, triggers and test series, the port list commands, the
// listings, the splitter and the layout.
#include "acquisition/ports/usb_port_trig/DlgUsbViewer.h"

#include "UsbViewFixture.h"
#include "acquisition/ports/usb_port_trig/WinUsbDevice.h"
#include "afx/Clock.h"
#include "afxui/MouseInput.h"
#include "afxui/UserInput.h"
#include "usb/testing/FakeUsbTransport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using D = CDlgUsbViewer;
using testsupport::clickButton;
using testsupport::textOf;
using usb::testing::FakeUsbTransport;
using usb::testing::makeTriggerDevice;

namespace {

// Joins the dialog and port list of the base fixture to a real CWinUsbDevice that opens its
// devices on a fake bus, so a button click can be followed down to the bytes sent. The declaration
// order matters: members are destroyed in reverse, so device_ goes first, and its destructor can
// still close an open device while useBus and bus exist.
class UsbViewer : public UsbViewFixture {
 protected:
  // Both pointers are set before open(), so the dialog has its device from the start. Tests of a
  // dialog without a device call open() directly.
  void openWithDevice() {
    device_.m_pPortList = &list;
    dlg.m_pWinUsbDevice = &device_;
    open();
  }
  // Rebuilds trigger values from the 4 little-endian bytes of each transfer, in sending order: 09
  // 00 00 00 gives 9. Transfers of another length are skipped, since they cannot be trigger
  // writes.
  std::vector<int> sentValues() const {
    std::vector<int> out;
    for (const auto& t : bus.transfers()) {
      if (t.bytes.size() != 4) continue;
      out.push_back(t.bytes[0] | t.bytes[1] << 8 | t.bytes[2] << 16 | t.bytes[3] << 24);
    }
    return out;
  }
  // Sends the timer message directly, so the handler has run when this returns and no test waits
  // for a real interval. 200 is the id that the KillTimer checks use too.
  void tick() { dlg.SendMessage(WM_TIMER, 200, 0); }
  // The rectangle is in the dialog's client coordinates, the same ones that mouse() sends, so a
  // point taken from it can be used as a pointer position.
  CRect placement(int id) {
    WINDOWPLACEMENT p;
    dlg.GetDlgItem(id)->GetWindowPlacement(&p);
    return CRect(p.rcNormalPosition);
  }
  CRect treePlacement() {
    WINDOWPLACEMENT p;
    dlg.m_treeUsb.GetWindowPlacement(&p);
    return CRect(p.rcNormalPosition);
  }
  // The key flags are always 0, even for moves during a drag, so the dialog has to know from its
  // own m_dragging that a drag is on.
  void mouse(UINT message, CPoint p) { dlg.SendMessage(message, 0, makePointLParam(p.x, p.y)); }

  FakeUsbTransport bus;
  // Holds a reference to bus and therefore has to be declared after it.
  usb::ScopedOpener useBus{bus};
  CWinUsbDevice device_;
};

}  // namespace

TEST_F(UsbViewer, TheDialogAsItStarts) {
  openWithDevice();
  CString caption;
  dlg.GetWindowText(caption);
  EXPECT_EQ(caption, CString("USB Viewer"));
  EXPECT_EQ(textOf(dlg, D::kIdText), CString("No"));
  EXPECT_EQ(textOf(dlg, D::kIdPortPath), CString("None"));
  EXPECT_EQ(textOf(dlg, D::kIdPortGuid), CString("0"));
  EXPECT_EQ(textOf(dlg, D::kIdTrigger), CString("1"));
  EXPECT_EQ(textOf(dlg, D::kIdTrials), CString("10"));
  EXPECT_EQ(textOf(dlg, D::kIdTime), CString("200"));
  EXPECT_EQ(textOf(dlg, D::kIdStep), CString("1"));
  EXPECT_EQ(testsupport::checkOf(dlg, D::kIdPresentOnly), 1);
  EXPECT_EQ(testsupport::checkOf(dlg, D::kIdGuidFirst), 1);
  EXPECT_EQ(testsupport::checkOf(dlg, D::kIdTriggerRun), 0);
  EXPECT_EQ(dlg.m_treeUsb.GetCount(), 0u);
  EXPECT_EQ(view->m_context.m_pTree, &dlg.m_treeUsb);
  // The tree keeps indexes into its image list; iconIdAt turns them back into icon resource ids,
  // so a wrong loading order of the icons would show here.
  EXPECT_EQ(dlg.m_treeUsb.m_imageList.iconIdAt(dlg.m_treeUsb.m_iComputer), 1003u);
  EXPECT_EQ(dlg.m_treeUsb.m_imageList.iconIdAt(dlg.m_treeUsb.m_iEmptySuperSpeedPort), 1005u);
}

// Covers two different failures: no device object at all, and a device whose port list has no
// selected record. The second needs a dialog of its own, because the fixture's dialog was opened
// without a device.
TEST_F(UsbViewer, OpeningWithoutADeviceOrARecordSaysSo) {
  open();
  clickButton(dlg, D::kIdOpenPath);
  EXPECT_EQ(boxes.last(), CString("Please initiailize WinUsbDevice first!"));
  dlg.DestroyWindow();

  CDlgUsbViewer second;
  second.m_pUsbView = view.get();
  second.m_pPortList = &list;
  // openWithDevice() is not used here, so the device has to be given its list by hand.
  device_.m_pPortList = &list;
  second.m_pWinUsbDevice = &device_;
  ASSERT_TRUE(second.Create(D::IDD));
  // Drops the message of the first dialog, so that last() can only return one raised by the
  // second.
  boxes.clear();
  clickButton(second, D::kIdOpenPath);
  EXPECT_EQ(boxes.last(), CString("Open Usb port with PATH failed, please select another one and try again!"));
  clickButton(second, D::kIdOpenGuid);
  EXPECT_EQ(boxes.last(), CString("Open Usb port with GUID failed, please select another one and try again!"));
  EXPECT_EQ(device_.m_state, 0);
}

TEST_F(UsbViewer, OpenPathUsesTheSelectedRecordAndTheTimerStopsAtTheFirstTickAfterClose) {
  bus.addDevice(makeTriggerDevice("1-2", 0x04d8, 0xf2bf));
  // addPort also selects the new record, which is why the open button finds it without a choice in
  // the combo box. The path has to equal that of the device on the bus.
  list.addPort(u"1-2", nullptr);
  openWithDevice();
  clickButton(dlg, D::kIdOpenPath);
  EXPECT_EQ(device_.m_state, 2);
  tick();
  EXPECT_TRUE(dlg.KillTimer(200));  // still running after a tick with the device open
  // The KillTimer check above has itself stopped the timer, so the port is opened again to restart
  // it before closing is tested.
  clickButton(dlg, D::kIdOpenPath);
  clickButton(dlg, D::kIdClose);
  EXPECT_EQ(device_.m_state, 0);
  tick();
  // KillTimer returns FALSE when no such timer exists: the one tick after the close has ended it.
  EXPECT_FALSE(dlg.KillTimer(200));
}

TEST_F(UsbViewer, SendTriggerAndATestSeriesStepTheTriggerEdit) {
  // On the process clock: the series waits 3 x 100 ms on the dialog's thread.
  bus.addDevice(makeTriggerDevice("1-2", 0x04d8, 0xf2bf));
  list.addPort(u"1-2", nullptr);
  openWithDevice();
  clickButton(dlg, D::kIdOpenPath);
  testsupport::typeInto(dlg, D::kIdTrigger, "9");
  clickButton(dlg, D::kIdSendTrigger);
  EXPECT_EQ(sentValues(), std::vector<int>{9});
  // Forgets the single trigger 9, so the next check sees the series alone.
  bus.clearTransfers();

  testsupport::typeInto(dlg, D::kIdTrigger, "1");
  testsupport::typeInto(dlg, D::kIdTrials, "3");
  testsupport::typeInto(dlg, D::kIdStep, "2");
  testsupport::typeInto(dlg, D::kIdTime, "100");
  clickButton(dlg, D::kIdTestAll);
  EXPECT_EQ(sentValues(), (std::vector<int>{1, 3, 5}));
  // The step is added after every write, the last one included: 1, 3 and 5 are sent and the edit
  // is left at 7, the value a further series would start with.
  EXPECT_EQ(textOf(dlg, D::kIdTrigger), CString("7"));
}

TEST_F(UsbViewer, UpdateResetCleanInfoAndTheComboSelection) {
  openWithDevice();
  // The second record is added last and so is the selected one. This explains selection 1 and path
  // 1-3 after the update, while the texts number the records from 1.
  list.addPort(u"1-2", nullptr)->m_portName = "A";
  list.addPort(u"1-3", nullptr)->m_portName = "B";
  clickButton(dlg, D::kIdUpdate);
  // The rich edit keeps its own line ends; the text as set is the dialog's field.
  const CString text = dlg.m_text;
  EXPECT_EQ(text.Left(16), CString("\n Port Array:1 \n"));
  EXPECT_TRUE(text.Find(CString("\n Port Array:2 \nController Name:")) >= 0);
  EXPECT_EQ(testsupport::itemsOf(dlg, D::kIdPortCombo), (std::vector<CString>{"PA1 A\n", "PA2 B\n"}));
  EXPECT_EQ(testsupport::selectionOf(dlg, D::kIdPortCombo), 1);
  EXPECT_EQ(textOf(dlg, D::kIdPortPath), CString("1-3"));
  EXPECT_EQ(textOf(dlg, D::kIdPortGuid), CString("00000000-0000-0000-0000-000000000000"));

  // A choice in the combo box has to reach the list as well as the edits, because the device opens
  // the list's selected record.
  testsupport::chooseItem(dlg, D::kIdPortCombo, 0);
  EXPECT_EQ(list.m_selected, 0);
  EXPECT_EQ(textOf(dlg, D::kIdPortPath), CString("1-2"));

  clickButton(dlg, D::kIdCleanInfo);
  EXPECT_EQ(textOf(dlg, D::kIdText), CString());
  clickButton(dlg, D::kIdReset);
  EXPECT_EQ(list.GetSize(), 0);
  EXPECT_EQ(list.m_selected, -1);
  EXPECT_TRUE(testsupport::itemsOf(dlg, D::kIdPortCombo).empty());
}

TEST_F(UsbViewer, SetDefaultPortLeavesOneRecordWithTheDefaultGuid) {
  openWithDevice();
  // A template and a record are put in beforehand, so the test shows that the command replaces
  // both and does not merely add to an empty list.
  list.resetTemplate(u"ctrl", nullptr);
  list.addPort(u"1-2", nullptr);
  EXPECT_TRUE(afxui::input::chooseMenuCommand(dlg, D::kIdSetDefaultPort));
  ASSERT_EQ(list.GetSize(), 1);
  EXPECT_EQ(list.m_pTemplate, nullptr);
  EXPECT_EQ(formatUsbGuid(list.port(0)->m_portGuid), CString("031847c2-2111-4a4d-a54b-0ddc9817c852"));
  EXPECT_TRUE(list.port(0)->m_portPath.IsEmpty());
  EXPECT_EQ(textOf(dlg, D::kIdPortGuid), CString("031847c2-2111-4a4d-a54b-0ddc9817c852"));
}

TEST_F(UsbViewer, RemoveDuplicatedPortsRunsOnTheList) {
  openWithDevice();
  list.addPort(u"1-2", nullptr);
  list.addPort(u"1-2", nullptr);
  EXPECT_TRUE(afxui::input::chooseMenuCommand(dlg, D::kIdRemoveDuplicated));
  // Compares the combo box with the list, not with a fixed number: the point here is that the
  // dialog refills the combo after the command. Which records count as repeats is tested with the
  // list itself.
  EXPECT_EQ(testsupport::itemsOf(dlg, D::kIdPortCombo).size(), static_cast<size_t>(list.GetSize()));
}

TEST_F(UsbViewer, UsbPathAndUsbGuidAddEveryDeviceByItsPortPath) {
  // The hub sits on port 1 of the root hub and the device on port 2 of that hub, which gives the
  // paths 1-1 and 1-1.2. The root hub itself adds no record.
  addRoot(2);
  fake.addDevice(hub("1", 2));
  fake.addDevice(device("1.2", "Trigger box"));
  openWithDevice();
  testsupport::clickButton(dlg, D::kIdCleanInfo);
  clickButton(dlg, D::kIdUsbPath);
  ASSERT_EQ(list.GetSize(), 2);
  EXPECT_EQ(list.port(0)->m_portPath, CString("1-1"));
  EXPECT_EQ(list.port(1)->m_portPath, CString("1-1.2"));
  EXPECT_EQ(list.m_selected, 1);
  clickButton(dlg, D::kIdUsbGuid);
  // The GUID command appends the same two devices again without dropping repeats, 2 + 2 = 4, and
  // the selection follows the last one added.
  ASSERT_EQ(list.GetSize(), 4);
  EXPECT_EQ(list.port(3)->m_portPath, CString("1-1.2"));
  EXPECT_EQ(list.m_selected, 3);
}

TEST_F(UsbViewer, HardwareListingsFromSysfs) {
  addRoot(1);
  fake.addDevice(device("1", "Mouse"));
  const std::filesystem::path pci = std::filesystem::path(dir.path()) / "sys/bus/pci/devices/0000:00:14.0";
  std::filesystem::create_directories(pci);
  // The files end in a line feed as in sysfs; the expected listing shows that it is cut off while
  // the 0x prefix is kept.
  std::ofstream(pci / "vendor") << "0x8086\n";
  std::ofstream(pci / "device") << "0xa36d\n";
  openWithDevice();
  clickButton(dlg, D::kIdPeripheral);
  EXPECT_EQ(dlg.m_text, CString("***Peripheral Component Interconnect bus***\n\n"
                                             "1::  PCI\\VEN_0x8086&DEV_0xa36d (0000:00:14.0) \n"));
  clickButton(dlg, D::kIdAllHardware);
  const CString all = dlg.m_text;
  EXPECT_EQ(all.Left(26), CString("***Installed hardware***\n\n"));
  // The search text starts at the colons, so the test does not depend on the number an entry gets.
  EXPECT_TRUE(all.Find(CString("::  Mouse \n")) >= 0);
  EXPECT_TRUE(all.Find(CString("::  pci\\0000:00:14.0 \n")) >= 0);
  clickButton(dlg, D::kIdCustomize);
  const CString custom = dlg.m_text;
  EXPECT_EQ(custom.Left(27), CString("***Customized hardware***\n\n"));
  EXPECT_TRUE(custom.Find(CString("P1::  1-1 \nG1::  1-1 \n1::  00000000-0000-0000-0000-000000000000 \n")) >= 0);

  // Without a sysfs bus folder the listing says it could not be made.
  std::filesystem::remove_all(std::filesystem::path(dir.path()) / "sys/bus/pci");
  clickButton(dlg, D::kIdPeripheral);
  // The heading is still written, and the error takes the place of the entries.
  EXPECT_EQ(dlg.m_text,
            CString("***Peripheral Component Interconnect bus***\n\nSetupDiGetClassDevs error \n"));
}

TEST_F(UsbViewer, OkReturnsGuidFirstAndBothButtonsClearTheTree) {
  addRoot(1);
  openWithDevice();
  refresh();
  // Makes sure the tree holds something, as the check for an empty hub list after OK would
  // otherwise prove nothing.
  EXPECT_GT(dlg.m_treeUsb.GetCount(), 0u);
  testsupport::setChecked(dlg, D::kIdGuidFirst, 0);
  clickButton(dlg, IDOK);
  EXPECT_EQ(device_.m_guidFirst, 0);
  EXPECT_TRUE(view->m_enumerator.m_hubList.empty());
}

TEST_F(UsbViewer, CancelClearsTheTreeAndKeepsGuidFirst) {
  addRoot(1);
  openWithDevice();
  refresh();
  testsupport::setChecked(dlg, D::kIdGuidFirst, 0);
  clickButton(dlg, IDCANCEL);
  EXPECT_EQ(device_.m_guidFirst, 1);
  // The dialog may have destroyed the tree window or just emptied it. The handle is tested first,
  // so GetCount is not called on a window that is gone.
  EXPECT_EQ(dlg.m_treeUsb.GetSafeHwnd() == nullptr || dlg.m_treeUsb.GetCount() == 0, true);
}

TEST_F(UsbViewer, TheSplitterMovesTreeAndTextAndRefusesToSqueezeEither) {
  openWithDevice();
  const CRect tree0 = treePlacement();
  const CRect text0 = placement(D::kIdText);
  const CRect split0 = placement(D::kIdSplitter);
  // Drag distances count from this point: a pointer 20 pixels to its right moves the splitter and
  // both neighbours by 20.
  const CPoint grab = split0.CenterPoint();
  mouse(WM_LBUTTONDOWN, grab);
  EXPECT_EQ(dlg.m_dragging, 1);
  mouse(WM_MOUSEMOVE, grab + CPoint(20, 0));
  EXPECT_EQ(treePlacement().right, tree0.right + 20);
  EXPECT_EQ(placement(D::kIdText).left, text0.left + 20);
  EXPECT_EQ(placement(D::kIdSplitter).left, split0.left + 20);
  EXPECT_EQ(placement(D::kIdSplitter).right, split0.right + 20);
  // So far right that fewer than 30 pixels of the text would remain: refused.
  const int far = text0.right - text0.left;
  // The text's left edge would land at text0.left + 20 + far, which is 20 pixels beyond its right
  // edge, so the whole move is dropped and the controls keep their last places.
  mouse(WM_MOUSEMOVE, grab + CPoint(20 + far, 0));
  EXPECT_EQ(placement(D::kIdText).left, text0.left + 20);
  EXPECT_EQ(dlg.m_dragging, 0);  // the pointer is no longer over the splitter
  mouse(WM_LBUTTONUP, grab);
  EXPECT_EQ(dlg.m_dragging, 0);
}

TEST_F(UsbViewer, SizingStretchesTheTextAndLowersTheTree) {
  openWithDevice();
  testsupport::resizeClient(dlg, 900, 700);
  // Everything that stretches keeps a margin of 10 pixels: 700 - 10 = 690 at the bottom and 900 -
  // 10 = 890 on the right.
  EXPECT_EQ(treePlacement().bottom, 690);
  EXPECT_EQ(placement(D::kIdText).bottom, 690);
  EXPECT_EQ(placement(D::kIdSplitter).bottom, 690);
  EXPECT_EQ(placement(D::kIdText).right, 890);
  EXPECT_EQ(placement(D::kIdStatus).right, 890);
  EXPECT_EQ(placement(D::kIdPortPath).right, 890);
  EXPECT_EQ(placement(D::kIdPortGuid).right, 890);
}
