// The two "SERIALPORTPARAM" archives against golden bytes written by
// scripts/make_serial_trigger_fixtures.py: the trigger settings record and the digitiser port
// settings file, their refusals and their truncations.
#include "acquisition/ports/serial_port/SerialPortParamRecord.h"

#include "acquisition/ports/serial_port/SerialPortqv5trigger.h"
#include "acquisition/ports/serial_port/SerialPortqv7ReadNDI.h"
#include "SerialPortqvTestUtil.h"
#include "afx/File.h"
#include "comm/testing/PtyPeer.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "data/SerialPortParamFixtures.inc"

using namespace serialtest;

namespace {

std::vector<BYTE> bytesOf(const unsigned char* data, size_t n) { return std::vector<BYTE>(data, data + n); }

// Runs one port's serialize call on a storing archive and returns the bytes it wrote. The callable
// is a parameter because the two port classes name their methods differently.
template <typename Port, typename Serialize>
std::vector<BYTE> store(Port& port, Serialize serialize) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    EXPECT_EQ(serialize(port, ar), 1);
    // Closing flushes the archive's buffer into the memory file; detaching before that could lose
    // the end of the record.
    ar.Close();
  }
  return file.Detach();
}

// Hands the serialize result straight back, so a caller can expect 1 for a good record and 0 for a
// refused one.
template <typename Port, typename Serialize>
int load(Port& port, Serialize serialize, const std::vector<BYTE>& bytes) {
  CMemFile file(bytes.data(), bytes.size());
  CArchive ar(&file, CArchive::load);
  return serialize(port, ar);
}

// The settings the fixtures hold, as the line-settings block.
DCB fixtureDcb() {
  // These values must agree with the golden bytes, so a change here needs newly generated fixtures
  // as well. Fields not set stay zero, among them wReserved, which the loading tests rely on.
  DCB d{};
  d.DCBlength = 28;
  d.BaudRate = 19200;
  d.fBinary = 1;
  d.fOutxCtsFlow = 1;
  // This field and fRtsControl are two bits wide, so the values 2 and 3 show that more than the
  // lowest bit is kept.
  d.fDtrControl = 2;
  d.fDsrSensitivity = 1;
  d.fOutX = 1;
  d.fErrorChar = 1;
  d.fRtsControl = 3;
  d.fAbortOnError = 1;
  d.wReserved1 = 7;
  d.XonLim = 2048;
  d.XoffLim = 512;
  d.ByteSize = 7;
  d.Parity = 2;
  d.StopBits = 2;
  d.XonChar = 0x11;
  d.XoffChar = 0x13;
  d.ErrorChar = '?';
  d.EofChar = 0x1A;
  d.EvtChar = '\n';
  return d;
}

// Compares two blocks by the bytes their bodies serialize to, and then compares DCBlength and
// wReserved separately.
bool sameDcb(const DCB& a, const DCB& b) {
  CMemFile fa, fb;
  {
    CArchive ar(&fa, CArchive::store);
    // The cast is needed because the same function serves loading too and so takes a reference it
    // can write to.
    serializeDcbBody(ar, const_cast<DCB&>(a));
    ar.Close();
  }
  {
    CArchive ar(&fb, CArchive::store);
    serializeDcbBody(ar, const_cast<DCB&>(b));
    ar.Close();
  }
  return fa.Detach() == fb.Detach() && a.DCBlength == b.DCBlength && a.wReserved == b.wReserved;
}

// Opens the protected settings to the test, so that a record can be set up and read back without
// opening a device.
class TriggerPort : public CSerialPortqv6trigx {
 public:
  void setRecord(const CString& name, DWORD mask, const DCB& dcb, const COMMTIMEOUTS& t, DWORD in, DWORD out,
                 DWORD send) {
    m_currentPortName = name;
    m_evtMask = mask;
    m_dcb = dcb;
    m_commTimeOuts = t;
    m_inQueueSize = in;
    m_outQueueSize = out;
    m_trigSendTime = send;
  }
  const DCB& dcb() const { return m_dcb; }
  const COMMTIMEOUTS& timeouts() const { return m_commTimeOuts; }
  DWORD evtMask() const { return m_evtMask; }
  DWORD inQueue() const { return m_inQueueSize; }
  DWORD outQueue() const { return m_outQueueSize; }
};

// The same access for the digitiser port, whose record also holds the digitiser type, the break
// duration and the events received so far.
class DigiPort : public CSerialPortqvx {
 public:
  void setRecord(const DCB& dcb, const COMMTIMEOUTS& t, const CString& name, int type, DWORD breakMs, DWORD mask,
                 DWORD received) {
    m_dcb = dcb;
    m_commTimeOuts = t;
    m_currentPortName = name;
    m_digiTrackType = type;
    m_breakDuration = breakMs;
    m_evtMask = mask;
    m_receivedEvts = received;
  }
  const DCB& dcb() const { return m_dcb; }
  const COMMTIMEOUTS& timeouts() const { return m_commTimeOuts; }
  DWORD evtMask() const { return m_evtMask; }
  // Read through load because the base class keeps this value as an atomic.
  DWORD receivedEvts() const { return m_receivedEvts.load(); }
};

// These two adapters give both record methods one call shape, so store and load can work with
// either port.
const auto serializeTrig = [](TriggerPort& p, CArchive& ar) { return p.serializeTrig(ar); };
const auto serializeDigi = [](DigiPort& p, CArchive& ar) { return p.serialize(ar); };
// All five values differ, so two timeouts swapped in the record would be noticed.
const COMMTIMEOUTS kFixtureTimeouts{16, 160, 100, 10, 500};

}  // namespace

TEST(SerialTriggerRecord, StoresTheGoldenBytesAndLoadsThemBack) {
  comm::testing::TempSettings settings;  // the ports keep their name in the profile
  TriggerPort port;
  DCB d = fixtureDcb();
  d.wReserved = 0x5555;  // not part of the record
  // Each number goes to its own field: 1024 to the input queue, 128 to the output queue and 25 to
  // the trigger send time.
  port.setRecord(CString("COM3"), 0x105, d, kFixtureTimeouts, 1024, 128, 25);
  const auto golden = bytesOf(kSerialTriggerRecord20140821, sizeof kSerialTriggerRecord20140821);
  EXPECT_EQ(store(port, serializeTrig), golden);

  // Loading goes into a fresh port, so no value can be left over from the one that stored the
  // record.
  TriggerPort loaded;
  ASSERT_EQ(load(loaded, serializeTrig, golden), 1);
  EXPECT_EQ(loaded.getComPortName(), CString("COM3"));
  EXPECT_EQ(loaded.evtMask(), 0x105u);
  EXPECT_TRUE(sameDcb(loaded.dcb(), fixtureDcb()));  // DCBlength 28, wReserved 0
  // The structure is five DWORDs with no padding between them, so comparing its raw memory is
  // exact.
  EXPECT_EQ(std::memcmp(&loaded.timeouts(), &kFixtureTimeouts, sizeof kFixtureTimeouts), 0);
  EXPECT_EQ(loaded.inQueue(), 1024u);
  EXPECT_EQ(loaded.outQueue(), 128u);
  EXPECT_EQ(loaded.getTrigSendTime(), 25u);
}

TEST(DigiTrackPortRecord, StoresTheGoldenBytesAndLoadsThemBack) {
  comm::testing::TempSettings settings;  // the ports keep their name in the profile
  DigiPort port;
  port.setRecord(fixtureDcb(), kFixtureTimeouts, CString("COM5"), 3, 256, 0x1FF, 0x4);
  const auto golden = bytesOf(kDigiTrackPortRecord20050808, sizeof kDigiTrackPortRecord20050808);
  EXPECT_EQ(store(port, serializeDigi), golden);

  DigiPort loaded;
  ASSERT_EQ(load(loaded, serializeDigi, golden), 1);
  EXPECT_TRUE(sameDcb(loaded.dcb(), fixtureDcb()));
  EXPECT_EQ(std::memcmp(&loaded.timeouts(), &kFixtureTimeouts, sizeof kFixtureTimeouts), 0);
  EXPECT_EQ(loaded.getComPortName(), CString("COM5"));
  EXPECT_EQ(loaded.getDigitiserType(), 3);
  EXPECT_EQ(loaded.getBreakDuration(), 256u);
  EXPECT_EQ(loaded.evtMask(), 0x1FFu);
  // The received events are part of this record, so loading brings back the stored 0x4 and not an
  // empty set.
  EXPECT_EQ(loaded.receivedEvts(), 0x4u);
}

TEST(SerialPortParamRecords, TagsInAnyCaseAreTakenOtherTagsAndVersionsRefused) {
  comm::testing::TempSettings settings;  // the ports keep their name in the profile
  // The tag's letters are UTF-16 units at bytes 4, 6, ...; the version follows the 34-byte tag.
  auto trig = bytesOf(kSerialTriggerRecord20140821, sizeof kSerialTriggerRecord20140821);
  auto digi = bytesOf(kDigiTrackPortRecord20050808, sizeof kDigiTrackPortRecord20050808);
  // The tag has 15 letters of two bytes each, so they fill bytes 4 to 33. Only the low byte of
  // each letter is changed, and the loop's last index is 32.
  auto lowerTag = [](std::vector<BYTE> b) {
    for (size_t i = 4; i < 34; i += 2) b[i] = static_cast<BYTE>(std::tolower(b[i]));
    return b;
  };
  // Overwrites bytes 34 to 37, the four-byte version right behind the tag.
  auto version = [](std::vector<BYTE> b, uint32_t v) {
    std::memcpy(&b[34], &v, 4);
    return b;
  };
  auto otherTag = [](std::vector<BYTE> b) {
    b[4] = 'X';
    return b;
  };
  MessageRecorder boxes;
  {
    TriggerPort p;
    EXPECT_EQ(load(p, serializeTrig, lowerTag(trig)), 1);
    EXPECT_EQ(p.getComPortName(), CString("COM3"));
    DigiPort d;
    EXPECT_EQ(load(d, serializeDigi, lowerTag(digi)), 1);
    EXPECT_TRUE(boxes.texts().empty());
  }
  // Both records carry the same tag, so the version alone tells them apart. Each port is therefore
  // given the other record's version, and then a tag with one wrong letter.
  struct Case {
    const char* what;
    std::vector<BYTE> trig, digi;
  } cases[] = {
      {"the other record's version", version(trig, 20050808), version(digi, 20140821)},
      {"another tag", otherTag(trig), otherTag(digi)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boxes.clear();
    TriggerPort p;
    // The name is taken before loading and compared afterwards, since a refused record must not
    // change the port.
    const CString before = p.getComPortName();
    EXPECT_EQ(load(p, serializeTrig, c.trig), 0);
    EXPECT_EQ(p.getComPortName(), before);
    DigiPort d;
    EXPECT_EQ(load(d, serializeDigi, c.digi), 0);
    // Each refusal shows one message, and the order follows the two loads above.
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"CSerialPortqv6TrigFile error!", "SerialPortqv9File error!"}));
  }
}

TEST(SerialPortParamRecords, EveryTruncationGivesZeroAndLeavesTheObject) {
  comm::testing::TempSettings settings;  // the ports keep their name in the profile
  const auto trig = bytesOf(kSerialTriggerRecord20140821, sizeof kSerialTriggerRecord20140821);
  const auto digi = bytesOf(kDigiTrackPortRecord20050808, sizeof kDigiTrackPortRecord20050808);
  MessageRecorder boxes;
  // The loop stops one short of the full size, because the whole record would load. At the longest
  // cut only the last byte is missing, so a loader must hold back what it has read until the
  // record is complete.
  for (size_t n = 0; n < trig.size(); ++n) {
    TriggerPort p;
    // A marker set by the test, so an overwritten send time shows.
    p.setTrigSendTime(77);
    ASSERT_EQ(load(p, serializeTrig, std::vector<BYTE>(trig.begin(), trig.begin() + long(n))), 0) << n;
    EXPECT_EQ(p.getTrigSendTime(), 77u) << n;
    // COM1 is the name a new port has with empty settings, so finding it here means the stored
    // COM3 was not taken over.
    EXPECT_EQ(p.getComPortName(), CString("COM1")) << n;
  }
  for (size_t n = 0; n < digi.size(); ++n) {
    DigiPort d;
    ASSERT_EQ(load(d, serializeDigi, std::vector<BYTE>(digi.begin(), digi.begin() + long(n))), 0) << n;
    EXPECT_EQ(d.getComPortName(), CString("COM1")) << n;
    EXPECT_EQ(d.getBreakDuration(), 100u) << n;
  }
  // A port name claiming four billion characters is refused by its length, not allocated.
  auto huge = trig;
  // In the MFC string format FF FE FF marks UTF-16 text. The next FF says that a 16-bit length
  // follows, FF FF there says that a 32-bit length follows, and the last four bytes are that
  // length.
  const BYTE name[] = {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  // Cuts the record to its tag and version, 34 plus 4 bytes, so the oversized name comes where the
  // port name is read.
  huge.resize(38);
  huge.insert(huge.end(), name, name + sizeof name);
  TriggerPort p;
  EXPECT_EQ(load(p, serializeTrig, huge), 0);
}

TEST(DigiTrackSettingFile, SavedBesideItsFolderAndLoadedIntoANewPort) {
  comm::testing::TempSettings settings;
  // The test does not create this subfolder itself, yet the save below must succeed in it.
  CSerialPortqvx::setDigiTrackSettingFolder(CString(settings.folder().c_str()) + CString("/sub"));
  EXPECT_EQ(CSerialPortqvx::digiTrackSettingPath(),
            CString((settings.folder() + "/sub/DigiTrackSerialportqvP.ini").c_str()));
  {
    // This has to run before the save, while no file exists yet.
    DigiPort missing;
    EXPECT_EQ(missing.openDigiTrackSetting(), 0);  // no file: silently the defaults
  }
  DigiPort port;
  port.setRecord(fixtureDcb(), kFixtureTimeouts, CString("COM5"), 3, 256, 0x1FF, 0x4);
  ASSERT_EQ(port.saveDigiTrackSetting(), 1);
  std::ifstream in(settings.folder() + "/sub/DigiTrackSerialportqvP.ini", std::ios::binary);
  // Despite its extension the file is binary. It must hold exactly the golden record, with nothing
  // before or after it.
  const std::vector<BYTE> onDisk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(onDisk, bytesOf(kDigiTrackPortRecord20050808, sizeof kDigiTrackPortRecord20050808));

  DigiPort loaded;
  ASSERT_EQ(loaded.openDigiTrackSetting(), 1);
  EXPECT_EQ(loaded.getComPortName(), CString("COM5"));
  EXPECT_EQ(loaded.getDigitiserType(), 3);
  // The folder is static, so it is reset to keep later tests from using this temporary one.
  CSerialPortqvx::setDigiTrackSettingFolder(CString());
}
