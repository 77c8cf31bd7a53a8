// The "TRIG_RESP_FACE" archive: byte fixtures of every body, which slots each load replaces or
// keeps, loads that open nothing, refused forms, and cut or refused loads that keep what they read.
#include "acquisition/ports/trigger_response/TriggerResponseFace.h"

#include "TriggerResponseFaceTestUtil.h"
#include "acquisition/ports/parallel_port_trig/ParallelPortTrigFace.h"
#include "acquisition/ports/serial_port/SerialPortqv5trigger.h"
#include "acquisition/ports/usb_port_trig/MeUsbPort.h"
#include "acquisition/ports/usb_port_trig/UsbPortTrigFace.h"
#include "comm/testing/PtyPeer.h"
#include "parport/testing/FakeParport.h"
#include "parport/testing/FakeParportTree.h"
#include "usb/testing/FakeUsbTransport.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using facetest::CleanApp;
using testsupport::Bytes;

namespace {

#include "fixtures/TriggerFaceFixture.inc"

template <size_t N>
std::vector<BYTE> bytesOf(const unsigned char (&table)[N]) {
  return std::vector<BYTE>(table, table + N);
}

// The facade with its version bodies reachable, as the archive of another form would call them.
class FaceWithBodies : public CTriggerResponseFaceqv {
 public:
  // Tag "TRIG_RESP_FACE", version 20220606 and that body.
  int serializeWithPipes(CArchive& ar) {
    if (ar.IsStoring()) {
      ar << CString(kArchiveTag) << static_cast<int>(kVersion20220606);
      return serialize20220606(ar);
    }
    CString tag;
    int version = 0;
    ar >> tag >> version;
    return tag == CString(kArchiveTag) && version == kVersion20220606 ? serialize20220606(ar) : 0;
  }
  int store20061002(CArchive& ar) {
    ar << CString(kArchiveTag) << static_cast<int>(kVersion20061002);
    return serialize20061002(ar);
  }
};

std::vector<BYTE> store(CTriggerResponseFace9File& face) {
  int result = 0;
  std::vector<BYTE> bytes = testsupport::storeWith([&](CArchive& ar) { return face.serialize(ar); }, &result);
  EXPECT_EQ(result, 1);
  return bytes;
}

int load(CTriggerResponseFace9File& face, const std::vector<BYTE>& bytes) {
  return testsupport::loadWith(bytes, [&](CArchive& ar) { return face.serialize(ar); });
}

// The slots that hold a device, as "N1 P2 S5 U3" (family letter, slot number), and the count.
std::string slotsOf(const CTriggerResponseFace& face) {
  std::string s;
  for (int i = 0; i < CTriggerResponseFace::kSlots; ++i) {
    const std::string n = std::to_string(i + 1);
    if (face.getNetPipe(i)) s += " N" + n;
    if (face.getParallelPort(i)) s += " P" + n;
    if (face.getSerialPort(i)) s += " S" + n;
    if (face.getUsbPort(i)) s += " U" + n;
  }
  return s + " ref " + std::to_string(face.getReference());
}

TEST(TriggerResponseFaceArchive, StoredBytesOfAnEmptyFacadeAndTheFixturesOfEveryBody) {
  CleanApp app;
  FaceWithBodies face;
  for (int i = 0; i < 3; ++i) face.addReference();
  EXPECT_EQ(store(face), bytesOf(kFace20140821Empty));

  // 20061002: reference count and six parallel flags only.
  face.addReference();
  face.addReference();
  face.addReference();
  face.addReference();
  int result = 0;
  EXPECT_EQ(testsupport::storeWith([&](CArchive& ar) { return face.store20061002(ar); }, &result),
            bytesOf(kFace20061002Empty));
  EXPECT_EQ(result, 1);

  // 20220606: the network pipes first, each with its server record.
  FaceWithBodies pipes;
  pipes.addReference();
  pipes.addReference();
  pipes.setNetPipeSlot(0, std::make_unique<CStimWinsockServerqv>());
  pipes.getNetPipe(0)->setServer(CString("127.0.0.1"), 5110);
  pipes.setNetPipeSlot(2, std::make_unique<CStimWinsockServerqv>());
  pipes.getNetPipe(2)->setServer(CString("192.168.1.20"), 6001);
  EXPECT_EQ(testsupport::storeWith([&](CArchive& ar) { return pipes.serializeWithPipes(ar); }, &result),
            bytesOf(kFace20220606Pipes));
  EXPECT_EQ(result, 1);

  FaceWithBodies loaded;
  ASSERT_EQ(testsupport::loadWith(bytesOf(kFace20220606Pipes), [&](CArchive& ar) { return loaded.serializeWithPipes(ar); }), 1);
  EXPECT_EQ(slotsOf(loaded), " N1 N3 ref 2");
  EXPECT_EQ(loaded.getNetPipe(0)->getServerName(), CString("127.0.0.1:5110"));
  EXPECT_EQ(loaded.getNetPipe(2)->getServerName(), CString("192.168.1.20:6001"));
  EXPECT_EQ(loaded.getNetPipe(2)->isNetPilpeOpen(), 0);  // settings only: nothing listens
}

// A facade with network pipes is stored in the one form that holds them, and read back whole:
// a paradigm file keeps the pipes of its trigger routes with their own addresses.
TEST(TriggerResponseFaceArchive, NetworkPipesAreStoredInTheirFormAndComeBack) {
  CleanApp app;
  CTriggerResponseFaceqv pipes;
  pipes.addReference();
  pipes.addReference();
  pipes.setNetPipeSlot(0, std::make_unique<CStimWinsockServerqv>());
  pipes.getNetPipe(0)->setServer(CString("127.0.0.1"), 5110);
  pipes.setNetPipeSlot(2, std::make_unique<CStimWinsockServerqv>());
  pipes.getNetPipe(2)->setServer(CString("192.168.1.20"), 6001);
  EXPECT_EQ(store(pipes), bytesOf(kFace20220606Pipes));

  CTriggerResponseFaceqv loaded;
  loaded.setSerialPortSlot(0, std::make_unique<CSerialPortqv6trigx>());
  ASSERT_EQ(load(loaded, bytesOf(kFace20220606Pipes)), 1);
  EXPECT_EQ(slotsOf(loaded), " N1 N3 ref 2");
  EXPECT_EQ(loaded.getNetPipe(0)->getServerName(), CString("127.0.0.1:5110"));
  EXPECT_EQ(loaded.getNetPipe(2)->getServerName(), CString("192.168.1.20:6001"));
  EXPECT_EQ(loaded.getNetPipe(2)->isNetPilpeOpen(), 0);  // settings only: nothing listens
  // Each loaded pipe keeps its settings under its own slot from here on.
  EXPECT_EQ(loaded.getNetPipe(0)->getSettingsSlot(), 0);
  EXPECT_EQ(loaded.getNetPipe(2)->getSettingsSlot(), 2);
  EXPECT_EQ(store(loaded), bytesOf(kFace20220606Pipes));
}

TEST(TriggerResponseFaceArchive, LoadingTheCurrentBodyReplacesEveryDeviceAndDropsTheNetworkPipes) {
  CleanApp app;
  CTriggerResponseFaceqv face;
  face.setNetPipeSlot(0, std::make_unique<CStimWinsockServerqv>());
  face.setSerialPortSlot(3, std::make_unique<CSerialPortqv6trigx>());
  ASSERT_EQ(load(face, bytesOf(kFace20140821Empty)), 1);
  EXPECT_EQ(slotsOf(face), " ref 3");
}

TEST(TriggerResponseFaceArchive, DevicesComeBackFromTheirOwnPartsWithoutBeingOpened) {
  CleanApp app;
  CTriggerResponseFaceqv face;
  face.addReference();
  face.setParallelPortSlot(0, std::make_unique<CParallelPortTrigFaceqv>());
  auto serial = std::make_unique<CSerialPortqv6trigx>();
  serial->setTrigMethod(CSerialPortqv6trigx::kMethodNumber);
  serial->m_trigSendTime = 77;  // a field of its stored record
  face.setSerialPortSlot(1, std::move(serial));
  face.setUsbPortSlot(2, std::make_unique<CUsbPortTrigFaceqv>());
  face.setSerialPortSlot(5, std::make_unique<CSerialPortqv6trigx>());  // slots 4-6 are kept too
  face.setNetPipeSlot(0, std::make_unique<CStimWinsockServerqv>());
  const std::vector<BYTE> bytes = store(face);

  // The whole facade replaces the one loaded into, network pipe and all.
  CTriggerResponseFaceqv loaded;
  loaded.setNetPipeSlot(1, std::make_unique<CStimWinsockServerqv>());
  ASSERT_EQ(load(loaded, bytes), 1);
  EXPECT_EQ(slotsOf(loaded), " N1 P1 S2 U3 S6 ref 1");
  EXPECT_EQ(loaded.getSerialPort(1)->m_trigSendTime, 77u);
  EXPECT_FALSE(loaded.getSerialPort(1)->isSerialPortOpening());
  EXPECT_EQ(loaded.getParallelPort(0)->isPortOpen(), 0);
  EXPECT_EQ(loaded.getUsbPort(2)->isPortOpen(), 0);
  // And the same bytes again.
  EXPECT_EQ(store(loaded), bytes);
}

TEST(TriggerResponseFaceArchive, LoadingOpensNoneOfTheDevicesItsPartsName) {
  CleanApp app;
  testsupport::MessageBoxRecorder boxes;
  parport::testing::FakeParportTree tree;
  tree.addPort(0, 0x378, 0, "PCSPP,TRISTATE,COMPAT");
  parport::testing::FakeParportBus ports;
  ports.registers(0);
  usb::testing::FakeUsbTransport usbBus;
  usbBus.addDevice(usb::testing::makeTriggerDevice("1-2", 0x04d8, 0xf2bf));
  usb::ScopedOpener useUsb(usbBus);
  comm::testing::PtyPeer pty(7);
  ASSERT_TRUE(pty.ok());

  // Every device connected, so that each part names a port that is there to be opened.
  std::vector<BYTE> bytes;
  {
    CTriggerResponseFaceqv face;
    ASSERT_EQ(face.initPPTrig(), 0x378);
    auto serial = std::make_unique<CSerialPortqv6trigx>();
    ASSERT_EQ(serial->openComORW(CString("COM7")), 1);
    face.setSerialPortSlot(0, std::move(serial));
    auto usbPort = std::make_unique<CUsbPortTrigFaceqv>();
    ASSERT_EQ(usbPort->checkInitUsbClass(), 1);
    usbPort->m_pPortList->addPort(u"1-2", nullptr);
    usbPort->initUsbTrig();
    ASSERT_EQ(usbPort->isPortOpen(), 1);
    face.setUsbPortSlot(0, std::move(usbPort));
    bytes = store(face);
  }
  ASSERT_EQ(ports.claimedCount(), 0);
  ASSERT_EQ(usbBus.openHandles(), 0);
  const int parallelOpens = ports.openCount(), usbOpens = usbBus.openCount();
  ports.registers(0).clearLog();

  CTriggerResponseFaceqv loaded;
  ASSERT_EQ(load(loaded, bytes), 1);
  EXPECT_EQ(slotsOf(loaded), " P1 S1 U1 ref 0");
  EXPECT_EQ(ports.openCount(), parallelOpens);
  EXPECT_TRUE(ports.registers(0).log().empty());
  EXPECT_EQ(loaded.getParallelPort(0)->isPortOpen(), 0);
  EXPECT_FALSE(loaded.getSerialPort(0)->isSerialPortOpening());
  EXPECT_EQ(usbBus.openCount(), usbOpens);
  EXPECT_EQ(loaded.getUsbPort(0)->isPortOpen(), 0);
  EXPECT_EQ(loaded.getUsbPort(0)->getUsbPortPath(), CString("1-2"));
  // A serial port can still be opened on COM7: nobody holds it.
  CSerialPortqv6trigx probe;
  EXPECT_EQ(probe.openComORW(CString("COM7")), 1);
}

TEST(TriggerResponseFaceArchive, TheOldBodyChangesOnlyTheParallelSlotsItNames) {
  CleanApp app;
  // A 20061002 archive with parallel slot 2 present (its part as the parallel facade writes it).
  CParallelPortTrigFaceqv port;
  const std::vector<BYTE> part = testsupport::storeWith([&](CArchive& ar) { return port.serialize(ar); });
  Bytes old;
  old.str("TRIG_RESP_FACE").i32(20061002).i32(9).i32(0).i32(1).append(part).i32(0).i32(0).i32(0).i32(0);

  CTriggerResponseFaceqv face;
  face.setUsbPortSlot(0, std::make_unique<CUsbPortTrigFaceqv>());
  face.setNetPipeSlot(1, std::make_unique<CStimWinsockServerqv>());
  face.setParallelPortSlot(0, std::make_unique<CParallelPortTrigFaceqv>());
  CParallelPortTrigFaceqv* kept = face.getParallelPort(0);
  ASSERT_EQ(load(face, bytesOf(kFace20061002Empty)), 1);
  EXPECT_EQ(slotsOf(face), " P1 U1 N2 ref 7");
  EXPECT_EQ(face.getParallelPort(0), kept);
  ASSERT_EQ(load(face, old.b), 1);
  EXPECT_EQ(slotsOf(face), " P1 U1 N2 P2 ref 9");
  // A slot the file names that holds a device is loaded over: the same device stays.
  CParallelPortTrigFaceqv* second = face.getParallelPort(1);
  Bytes both;
  both.str("TRIG_RESP_FACE").i32(20061002).i32(3).i32(1).append(part).i32(1).append(part).i32(0).i32(0).i32(0).i32(0);
  ASSERT_EQ(load(face, both.b), 1);
  EXPECT_EQ(slotsOf(face), " P1 U1 N2 P2 ref 3");
  EXPECT_EQ(face.getParallelPort(0), kept);
  EXPECT_EQ(face.getParallelPort(1), second);
}

TEST(TriggerResponseFaceArchive, AWrongTagOrVersionLeavesTheFacadeAsItWas) {
  CleanApp app;
  testsupport::MessageBoxRecorder boxes;
  CTriggerResponseFaceqv face;
  for (int i = 0; i < 42; ++i) face.addReference();
  face.setNetPipeSlot(0, std::make_unique<CStimWinsockServerqv>());
  face.setSerialPortSlot(4, std::make_unique<CSerialPortqv6trigx>());
  CSerialPortqv6trigx* serial = face.getSerialPort(4);
  for (const auto& bytes : {bytesOf(kFaceWrongTag), bytesOf(kFaceWrongVersion)}) {
    boxes.clear();
    EXPECT_EQ(load(face, bytes), 0);
    EXPECT_EQ(slotsOf(face), " N1 S5 ref 42");
    EXPECT_EQ(face.getSerialPort(4), serial);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString("CTriggerResponseFace9File:: wrong file format!"));
  }
}

// The current and the network bodies empty the facade first; a cut archive raises its exception
// to the caller with the slots read so far filled, a refused device part ends the load with 0.
TEST(TriggerResponseFaceArchive, ALoadThatEndsEarlyKeepsTheSlotsItRead) {
  CleanApp app;
  testsupport::MessageBoxRecorder boxes;
  CTriggerResponseFaceqv full;
  full.addReference();
  full.setParallelPortSlot(0, std::make_unique<CParallelPortTrigFaceqv>());
  full.setSerialPortSlot(1, std::make_unique<CSerialPortqv6trigx>());
  full.setUsbPortSlot(2, std::make_unique<CUsbPortTrigFaceqv>());
  const std::vector<BYTE> complete = store(full);
  CParallelPortTrigFaceqv port;
  const std::vector<BYTE> part = testsupport::storeWith([&](CArchive& ar) { return port.serialize(ar); });

  auto heldFacade = [](CTriggerResponseFaceqv& face) {
    face.setNetPipeSlot(0, std::make_unique<CStimWinsockServerqv>());
    face.setSerialPortSlot(4, std::make_unique<CSerialPortqv6trigx>());
  };
  // Cut in the tag or the version: nothing has changed yet.
  {
    CTriggerResponseFaceqv face;
    heldFacade(face);
    EXPECT_THROW(load(face, Bytes(complete).cut(10).b), CArchiveException);
    EXPECT_EQ(slotsOf(face), " N1 S5 ref 0");
  }
  // Cut inside the first parallel part: the facade is empty but for that slot's new device.
  {
    CTriggerResponseFaceqv face;
    heldFacade(face);
    Bytes cut;
    cut.str("TRIG_RESP_FACE").i32(20140821).i32(4).i32(1).append(part);
    EXPECT_THROW(load(face, Bytes(cut).cut(cut.b.size() - 2).b), CArchiveException);
    EXPECT_EQ(slotsOf(face), " P1 ref 4");
  }
  // Cut after the serial family: the parallel and serial slots read stay.
  {
    CTriggerResponseFaceqv face;
    heldFacade(face);
    EXPECT_THROW(load(face, Bytes(complete).cut(complete.size() - 3).b), CArchiveException);
    const std::string slots = slotsOf(face);
    EXPECT_NE(slots.find(" P1 S2"), std::string::npos) << slots;
    EXPECT_EQ(slots.find("N1"), std::string::npos) << slots;
    EXPECT_EQ(face.getSerialPort(4), nullptr);
  }
  // The network body empties the facade first too.
  {
    CTriggerResponseFaceqv face;
    heldFacade(face);
    const std::vector<BYTE> pipes = bytesOf(kFace20220606Pipes);
    EXPECT_THROW(load(face, Bytes(pipes).cut(pipes.size() - 1).b), CArchiveException);
    EXPECT_EQ(face.getSerialPort(4), nullptr);
  }
  // A refused parallel part in slot 2 ends the load; slot 1 stays loaded, slot 2 stays empty.
  {
    CTriggerResponseFaceqv face;
    heldFacade(face);
    Bytes refused;
    refused.str("TRIG_RESP_FACE").i32(20140821).i32(6).i32(1).append(part).i32(1).str("NOT_A_PORT").i32(1);
    boxes.clear();
    EXPECT_EQ(load(face, refused.b), 0);
    EXPECT_NE(face.getParallelPort(0), nullptr);
    EXPECT_EQ(face.getParallelPort(1), nullptr);
    EXPECT_EQ(face.getNetPipe(0), nullptr);
    EXPECT_EQ(face.getReference(), 6);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString("CParallelPortTrigFace9File:: wrong file format!"));
  }
}

// Only a flag of 1 brings a device: any other value is an empty slot and the load reads on.
TEST(TriggerResponseFaceArchive, APresentFlagOtherThanOneIsAnEmptySlot) {
  CleanApp app;
  CParallelPortTrigFaceqv port;
  const std::vector<BYTE> part = testsupport::storeWith([&](CArchive& ar) { return port.serialize(ar); });
  Bytes bytes;
  bytes.str("TRIG_RESP_FACE").i32(20140821).i32(3).i32(2).i32(1).append(part);
  for (int i = 0; i < 16; ++i) bytes.i32(i == 3 ? -1 : 0);
  CTriggerResponseFaceqv face;
  ASSERT_EQ(load(face, bytes.b), 1);
  EXPECT_EQ(slotsOf(face), " P2 ref 3");
  Bytes old;
  old.str("TRIG_RESP_FACE").i32(20061002).i32(5).i32(7).i32(0).i32(1).append(part).i32(0).i32(0).i32(0);
  ASSERT_EQ(load(face, old.b), 1);
  EXPECT_EQ(slotsOf(face), " P2 P3 ref 5");
}

}  // namespace
