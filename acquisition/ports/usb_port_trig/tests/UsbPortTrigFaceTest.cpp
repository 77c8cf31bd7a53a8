// The USB trigger facade: its members, sending through its device, the port selection and its
// archive against the golden bytes of scripts/make_usb_trig_fixtures.py.
#include "acquisition/ports/usb_port_trig/UsbPortTrigFace.h"

#include "acquisition/ports/usb_port_trig/DlgUsbViewer.h"
#include "acquisition/ports/usb_port_trig/MeUsbPort.h"
#include "acquisition/ports/usb_port_trig/UsbView.h"
#include "acquisition/ports/usb_port_trig/WinUsbDevice.h"
#include "afx/File.h"
#include "afx/MessageBox.h"
#include "afxui/Dialog.h"
#include "usb/testing/FakeUsbTransport.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "data/UsbTrigFixtures.inc"

using usb::testing::FakeUsbTransport;
using usb::testing::makeTriggerDevice;

namespace {

// Records message boxes in place of showing them and answers each with IDOK. The handler uses this
// object, so the destructor puts the previous one back before the texts are gone.
class Boxes {
 public:
  Boxes() {
    m_prev = AfxSetMessageBoxHandler([this](const CString& t, UINT) {
      texts.push_back(t.toUtf8());
      return IDOK;
    });
  }
  ~Boxes() { AfxSetMessageBoxHandler(m_prev); }
  std::vector<std::string> texts;

 private:
  AfxMessageBoxHandler m_prev;
};

using Face = CUsbPortTrigFaceqv;

// Returns the archive bytes of a facade, for comparison with the golden arrays.
std::vector<BYTE> store(CUsbPortTrigFaceqv& f) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    EXPECT_EQ(f.serialize(ar), 1);
    // Closing flushes what the archive still buffers. Without it Detach could return incomplete
    // bytes.
    ar.Close();
  }
  return file.Detach();
}

// The cast is needed because CMemFile takes a non-const buffer; a loading archive only reads from
// it. A cut archive leaves this function as a CArchiveException, a refused one as the result 0.
int load(CUsbPortTrigFaceqv& f, const unsigned char* data, size_t n) {
  CMemFile file(const_cast<unsigned char*>(data), n);
  CArchive ar(&file, CArchive::load);
  return f.serialize(ar);
}

// The template takes the array length from its type, so a fixture and its size cannot drift apart.
template <size_t N>
std::vector<BYTE> bytes(const unsigned char (&a)[N]) {
  return std::vector<BYTE>(a, a + N);
}

}  // namespace

// A new facade has no view, device or port list, and its calls must cope with that. The lookup by
// index answers "Unknown", whereas the selected path and the setters by index give an empty
// string.
TEST(UsbPortTrigFace, WithoutMembersEverythingIsRefusedOrUnknown) {
  Face f;
  EXPECT_EQ(f.sendTrig(5), 0);
  EXPECT_EQ(f.sendTrig2UsbPin(5), 0);
  EXPECT_EQ(f.initUsbTrig(), 0);
  EXPECT_EQ(f.isPortOpen(), 0);
  EXPECT_EQ(f.testAllTrigger(5, 3, true, 2, 10, nullptr), 0);
  EXPECT_EQ(f.setTrigValue2PinMode(1), 0);
  EXPECT_EQ(f.getTrigValue2PinMode(), 0);
  EXPECT_EQ(f.fingUsbPortPath(-1), CString("Unknown"));
  EXPECT_EQ(f.getUsbPortPath(), CString());
  EXPECT_EQ(f.setUsbPort(0), CString());
  EXPECT_EQ(f.setUsbPortPath(CString("1-1")), 0);
}

TEST(UsbPortTrigFace, SendsThroughTheSelectedPortOnceOpened) {
  FakeUsbTransport bus;
  usb::ScopedOpener use(bus);
  bus.addDevice(makeTriggerDevice("1-2", 0x04d8, 0xf2bf));
  // Both devices carry the same ids, so only the port path can tell which one is opened.
  bus.addDevice(makeTriggerDevice("1-3", 0x04d8, 0xf2bf));
  Face f;
  ASSERT_EQ(f.checkInitUsbClass(), 1);
  ASSERT_NE(f.m_pUsbView, nullptr);
  ASSERT_NE(f.m_pWinUsbDevice, nullptr);
  ASSERT_NE(f.m_pPortList, nullptr);
  EXPECT_EQ(f.fingUsbPortPath(-1), CString("Unknown"));  // empty list

  // Adding a port also selects it: after the second call the selection is "1-3".
  f.m_pPortList->addPort(u"1-2", nullptr);
  f.m_pPortList->addPort(u"1-3", nullptr);
  EXPECT_EQ(f.fingUsbPortPath(0), CString("1-2"));
  // Index -1 stands for the current selection, other indexes for the entry at that place.
  EXPECT_EQ(f.fingUsbPortPath(-1), CString("1-3"));
  EXPECT_EQ(f.fingUsbPortPath(2), CString("Unknown"));
  EXPECT_EQ(f.setUsbPort(5), CString());  // outside: the selection stays
  EXPECT_EQ(f.getUsbPortPath(), CString("1-3"));
  EXPECT_EQ(f.setUsbPort(0), CString("1-2"));
  EXPECT_EQ(f.getUsbPortPath(), CString("1-2"));

  EXPECT_EQ(f.sendTrig(1), 0);  // created but closed: refused
  EXPECT_TRUE(bus.transfers().empty());
  Boxes boxes;
  // 2 is the result for an opened device, and no message box may appear on the way.
  ASSERT_EQ(f.initUsbTrig(), 2);
  EXPECT_TRUE(boxes.texts.empty());
  EXPECT_EQ(f.isPortOpen(), 1);
  EXPECT_EQ(f.sendTrig(258), 1);
  auto log = bus.transfers();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].portPath, "1-2");
  // The value goes out as four bytes, lowest first: 258 = 0x0102 becomes 02 01 00 00.
  EXPECT_EQ(log[0].bytes, (std::vector<uint8_t>{0x02, 0x01, 0x00, 0x00}));

  // The test series leaves the caller's start value alone (it is passed by value).
  bus.clearTransfers();
  // Three triggers starting at 5 with a step of 2 send 5, 7 and 9, so the last transfer begins
  // with 9.
  EXPECT_EQ(f.testAllTrigger(5, 3, true, 2, 0, nullptr), 1);
  log = bus.transfers();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[2].bytes[0], 9);

  // The call answers 1 even for 7, but the mode still reads as 0; the valid mode 1 is kept.
  EXPECT_EQ(f.setTrigValue2PinMode(7), 1);
  EXPECT_EQ(f.getTrigValue2PinMode(), 0);
  EXPECT_EQ(f.setTrigValue2PinMode(1), 1);
  EXPECT_EQ(f.getTrigValue2PinMode(), 1);

  // Initialising again closes the device.
  EXPECT_EQ(f.checkInitUsbClass(), 1);
  EXPECT_EQ(f.isPortOpen(), 0);
  EXPECT_EQ(bus.openHandles(), 0);
  // Here the port is selected by its path instead of its index.
  EXPECT_EQ(f.setUsbPortPath(CString("1-3")), 1);
  EXPECT_EQ(f.getUsbPortPath(), CString("1-3"));
  EXPECT_EQ(f.cleanUsbClass(), 1);
  // The pointers are reset as well as released, so later calls see a facade without members.
  EXPECT_EQ(f.m_pUsbView, nullptr);
  EXPECT_EQ(f.m_pWinUsbDevice, nullptr);
  EXPECT_EQ(f.m_pPortList, nullptr);
}

TEST(UsbPortTrigFace, OwnsItsMembersAndIsNotCopied) {
  // A copy would share the three members, and the first of the two to release them would leave
  // the other pointing at freed objects.
  static_assert(!std::is_copy_constructible_v<CUsbPortTrigFaceqv>);
  // Both assertions are checked at compile time: making the class copyable stops the build.
  static_assert(!std::is_copy_assignable_v<CUsbPortTrigFaceqv>);
  FakeUsbTransport bus;
  usb::ScopedOpener use(bus);
  bus.addDevice(makeTriggerDevice("1-2", 0x04d8, 0xf2bf));
  {
    // The inner scope ends the facade's life while the fake bus still exists to count its open
    // handles.
    Face f;
    ASSERT_EQ(f.checkInitUsbClass(), 1);
    f.m_pPortList->addPort(u"1-2", nullptr);
    ASSERT_EQ(f.setUsbPort(0), CString("1-2"));
    Boxes boxes;
    ASSERT_EQ(f.initUsbTrig(), 2);
    // Proves that a handle was open, so the count of 0 at the end is the work of the destructor.
    ASSERT_EQ(bus.openHandles(), 1);
  }
  // Destroyed without cleanUsbClass: the device is closed (and, under the sanitizers, nothing leaks).
  EXPECT_EQ(bus.openHandles(), 0);
}

TEST(UsbPortTrigFace, ArchiveMatchesGoldenBytes) {
  Face empty;
  // A facade without members has an archive form of its own, which loads back as null pointers at
  // the end of this test.
  EXPECT_EQ(store(empty), bytes(kUsbPortTrigFaceEmpty));

  // The fixture's facade built by hand: a list with absent entries 1 and 3 and a template, and a
  // device in state 2 with pin mode 1 and the last reserved value 7.
  Face built;
  // The members are plain pointers owned by the facade, so what is created here is released with
  // it.
  built.m_pPortList = new CStimUsbPort;
  const GUID classGuid{0x36fc9e60, 0xc465, 0x11cf, {0x80, 0x56, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
  const GUID portGuid{0xa5dcbf10, 0x6530, 0x11d2, {0x90, 0x1f, 0x00, 0xc0, 0x4f, 0xb9, 0x51, 0xed}};
  // Gives the records the same controller and hub, so that they differ only in port name, path and
  // GUID.
  auto record = [&](const char* name, const char* path, const GUID& g) {
    auto* r = new CMeUsbPort;
    r->m_controllerName = "xHCI Controller";
    r->m_controllerPath = "0000:00:14.0";
    r->m_controllerGuid = classGuid;
    r->m_hubName = "Root Hub";
    r->m_hubPath = "usb1";
    r->m_hubGuid = classGuid;
    r->m_portName = name;
    r->m_portPath = path;
    r->m_portGuid = g;
    return r;
  };
  CMeUsbPort* a = record("Port1", "1-1", portGuid);
  // Only this record has an override, so the golden bytes cover a record with one and a record
  // without.
  a->m_pPathOverride = std::make_unique<CString>("1-1.4");
  built.m_pPortList->Add(a);
  built.m_pPortList->Add(nullptr);
  // The accented letter brings a character outside ASCII into the stored names.
  built.m_pPortList->Add(record("Port2 \u00e9", "1-2", GUID{}));
  built.m_pPortList->Add(nullptr);
  // Loading drops the absent entries, so index 1, an absent entry in this list, is the "1-2"
  // record in the loaded one. The path check after the load relies on this.
  built.m_pPortList->m_selected = 1;
  built.m_pPortList->m_pTemplate = new CMeUsbPort;
  built.m_pPortList->m_pTemplate->m_controllerName = "xHCI Controller";
  built.m_pPortList->m_pTemplate->m_controllerPath = "0000:00:14.0";
  built.m_pPortList->m_pTemplate->m_controllerGuid = classGuid;
  built.m_pWinUsbDevice = new CWinUsbDevice;
  built.m_pWinUsbDevice->m_state = 2;
  built.m_pWinUsbDevice->m_pinMode = 1;
  // A value in the last reserved place shows that the reserved block is written up to its end.
  built.m_pWinUsbDevice->m_reserved[8] = 7;
  EXPECT_EQ(store(built), bytes(kUsbPortTrigFaceFull));

  Face f;
  ASSERT_EQ(load(f, kUsbPortTrigFaceFull, sizeof kUsbPortTrigFaceFull), 1);
  ASSERT_NE(f.m_pPortList, nullptr);
  ASSERT_NE(f.m_pWinUsbDevice, nullptr);
  // The view is not part of the archive, so loading leaves it null.
  EXPECT_EQ(f.m_pUsbView, nullptr);
  EXPECT_EQ(f.m_pPortList->GetSize(), 2);
  EXPECT_EQ(f.getUsbPortPath(), CString("1-2"));
  // The stored state 2 comes back although no handle is open, so the state alone does not tell
  // whether the device can send. isPortOpen and sendTrig go by the handle.
  EXPECT_EQ(f.m_pWinUsbDevice->m_state, 2);
  EXPECT_EQ(f.isPortOpen(), 0);  // handles are not stored
  EXPECT_EQ(f.sendTrig(1), 0);
  EXPECT_EQ(f.getTrigValue2PinMode(), 1);
  // Stored again, with the closed-up list, it gives the same facade back.
  Face again;
  auto stored = store(f);
  ASSERT_EQ(load(again, stored.data(), stored.size()), 1);
  // Compared with the bytes stored from the loaded facade, not with the golden ones, which still
  // hold the absent entries.
  EXPECT_EQ(store(again), stored);

  // A loaded facade's device opens the records of the loaded list.
  FakeUsbTransport bus;
  usb::ScopedOpener use(bus);
  // The device sits at the path selected in the loaded list, where initUsbTrig looks for it.
  bus.addDevice(makeTriggerDevice("1-2", 1, 2));
  EXPECT_EQ(f.initUsbTrig(), 2);
  EXPECT_EQ(f.sendTrig(3), 1);

  Face none;
  ASSERT_EQ(load(none, kUsbPortTrigFaceEmpty, sizeof kUsbPortTrigFaceEmpty), 1);
  EXPECT_EQ(none.m_pPortList, nullptr);
  EXPECT_EQ(none.m_pWinUsbDevice, nullptr);
}

TEST(UsbPortTrigFace, RefusedAndCutArchivesLeaveTheMembers) {
  Boxes boxes;
  Face f;
  ASSERT_EQ(f.checkInitUsbClass(), 1);
  f.m_pPortList->addPort(u"kept", nullptr);
  // Kept to show that a failed load leaves the very same list object in place, not an equal copy.
  CStimUsbPort* list = f.m_pPortList;
  EXPECT_EQ(load(f, kUsbPortTrigFaceOtherVersion, sizeof kUsbPortTrigFaceOtherVersion), 0);
  EXPECT_EQ(load(f, kUsbPortTrigFaceBadDevice, sizeof kUsbPortTrigFaceBadDevice), 0);
  // Each refused archive gives one message, in the order of the loads, naming the part whose
  // format was not accepted.
  EXPECT_EQ(boxes.texts, (std::vector<std::string>{"CUsbPortTrigFace09File:: wrong file format!",
                                                   "CWinUsbDevice9File:: wrong file format!"}));
  // Cuts the archive at every length from 0 to one byte short of the whole. New members may
  // replace the old ones only after everything has been read; otherwise some cut would leave a
  // changed list.
  for (size_t n = 0; n < sizeof kUsbPortTrigFaceFull; ++n) {
    ASSERT_THROW(load(f, kUsbPortTrigFaceFull, n), CArchiveException) << n;
    ASSERT_EQ(f.m_pPortList, list) << n;
    EXPECT_EQ(f.getUsbPortPath(), CString("kept")) << n;
  }
  // Cut archives are reported by the exception alone, without a further message box.
  EXPECT_EQ(boxes.texts.size(), 2u);
}

TEST(UsbPortTrigFace, SetupRunsTheViewerOverTheFacadesMembers) {
  Boxes boxes;
  for (int button : {IDOK, IDCANCEL}) {
    Face f;
    bool sawViewer = false;
    // The driver runs in place of the modal loop, so the wiring can be checked while the dialog
    // and its controls exist.
    auto previous = afxui::setModalDriver([&](CDialog& d) {
      auto* v = dynamic_cast<CDlgUsbViewer*>(&d);
      ASSERT_NE(v, nullptr);
      sawViewer = true;
      EXPECT_EQ(v->m_pUsbView, f.m_pUsbView);
      EXPECT_EQ(v->m_pWinUsbDevice, f.m_pWinUsbDevice);
      EXPECT_EQ(v->m_pPortList, f.m_pPortList);
      // The device and the view context have to use the facade's own list, so that a port chosen
      // in the viewer is the one the device opens.
      EXPECT_EQ(f.m_pWinUsbDevice->m_pPortList, f.m_pPortList);
      EXPECT_EQ(f.m_pUsbView->m_context.m_pPortList, f.m_pPortList);
      EXPECT_EQ(f.m_pUsbView->m_context.m_pTree, &v->m_treeUsb);
      EXPECT_EQ(f.m_pUsbView->m_context.m_pTextCtrl, &v->m_editText);
      // Ends the dialog with the button of this round: IDOK makes the setup return 1, IDCANCEL 0.
      d.EndDialog(button);
    });
    EXPECT_EQ(f.setupUsbPortTrig(), button == IDOK ? 1 : 0);
    // The driver refers to variables of this round, so it must be removed before they go out of
    // scope.
    afxui::setModalDriver(previous);
    // Without this a setup that never opened the dialog would skip all checks inside the driver
    // unnoticed.
    EXPECT_TRUE(sawViewer);
    // The dialog's controls are gone: the view no longer points at them.
    ASSERT_NE(f.m_pUsbView, nullptr);
    EXPECT_EQ(f.m_pUsbView->m_context.m_pTree, nullptr);
    EXPECT_EQ(f.m_pUsbView->m_context.m_pTextCtrl, nullptr);
  }
}
