// The ".comMeg" settings file: the byte layout field by field, writing back byte for byte,
// damaged files.
#include "acquisition/ports/serial_port/MegSerialPortqv.h"
#include "acquisition/ports/serial_port/tests/SerialPortTestUtil.h"

#include "afx/Archive.h"
#include "afx/File.h"
#include "testsupport/FileSizeLimit.h"

#include <filesystem>

#include <fstream>
#include <iterator>

#include "acquisition/ports/serial_port/tests/data/MegComFixture.inc"

using namespace serial_port_testing;

namespace {

// The reference record for these tests: the good case reads it and must write it back, and most
// damaged cases are altered or shortened copies of it.
const std::vector<BYTE> kFixture(std::begin(kMegComFixture), std::end(kMegComFixture));

class SettingsFile : public ::testing::Test {
 protected:
  // The stream is a temporary that closes at the end of its statement, so the bytes are written
  // out before the path is returned. An existing file of that name is truncated, so a short case
  // keeps no tail of a longer one.
  std::string writeFile(const std::vector<BYTE>& bytes, const char* name = "port.comMeg") {
    const std::string path = settings.folder() + "/" + name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path;
  }
  static std::vector<BYTE> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static std::vector<BYTE> store(CMegSerialPortqv& port) {
    CMemFile file;
    {
      CArchive ar(&file, CArchive::store);
      EXPECT_EQ(port.serializeMegCom(ar), 1);
      // The archive buffers its output, so it must be closed before GetData is called, or the end
      // of the record could be absent.
      ar.Close();
    }
    return file.GetData();
  }
  comm::testing::TempSettings settings;
  MessageRecorder boxes;
};

}  // namespace

TEST_F(SettingsFile, FixtureReadsFieldByFieldAndWritesBackByteForByte) {
  CMegSerialPortqv port;
  CMemFile file(kFixture.data(), kFixture.size());
  {
    CArchive ar(&file, CArchive::load);
    ASSERT_EQ(port.serializeMegCom(ar), 1);
  }
  const DCB& d = port.m_dcb;
  EXPECT_EQ(d.DCBlength, 28u);
  EXPECT_EQ(d.BaudRate, 115200u);
  // In DCB bit order the flags checked here make the word 0xAF567: 0x7 for the first three, 0x20
  // for fDtrControl 2, then 0x40, 0x100 and 0x400, 0x3000 for fRtsControl 3, 0x4000, and 0x15
  // shifted left by 15 bits.
  EXPECT_EQ(d.fBinary, 1u);
  EXPECT_EQ(d.fParity, 1u);
  EXPECT_EQ(d.fOutxCtsFlow, 1u);
  EXPECT_EQ(d.fOutxDsrFlow, 0u);
  EXPECT_EQ(d.fDtrControl, 2u);
  EXPECT_EQ(d.fDsrSensitivity, 1u);
  EXPECT_EQ(d.fTXContinueOnXoff, 0u);
  EXPECT_EQ(d.fOutX, 1u);
  EXPECT_EQ(d.fInX, 0u);
  EXPECT_EQ(d.fErrorChar, 1u);
  EXPECT_EQ(d.fNull, 0u);
  EXPECT_EQ(d.fRtsControl, 3u);
  EXPECT_EQ(d.fAbortOnError, 1u);
  EXPECT_EQ(d.fDummy2, 0x15u);
  EXPECT_EQ(d.wReserved1, 0x1234);
  EXPECT_EQ(d.XonLim, 2048);
  EXPECT_EQ(d.XoffLim, 512);
  EXPECT_EQ(d.ByteSize, 7);
  EXPECT_EQ(d.Parity, EVENPARITY);
  EXPECT_EQ(d.StopBits, TWOSTOPBITS);
  EXPECT_EQ(d.XonChar, 0x11);
  EXPECT_EQ(d.XoffChar, 0x13);
  // A signed character: the byte 0xFE reads as -2.
  EXPECT_EQ(d.ErrorChar, -2);
  EXPECT_EQ(d.EofChar, 0x1A);
  EXPECT_EQ(d.EvtChar, 0x0A);
  EXPECT_EQ(port.m_timeOuts.ReadIntervalTimeout, 16u);
  EXPECT_EQ(port.m_timeOuts.ReadTotalTimeoutMultiplier, 3u);
  EXPECT_EQ(port.m_timeOuts.ReadTotalTimeoutConstant, 250u);
  EXPECT_EQ(port.m_timeOuts.WriteTotalTimeoutMultiplier, 7u);
  EXPECT_EQ(port.m_timeOuts.WriteTotalTimeoutConstant, 90u);
  EXPECT_EQ(port.m_strPortName, CString("COM7"));
  EXPECT_EQ(port.m_dwSettingWord, 5u);
  EXPECT_EQ(port.m_dwResetWaitTime, 40u);
  EXPECT_EQ(port.m_dwEvtMask, 0x1FFu);
  EXPECT_EQ(port.m_dwEvtReceived.load(), 0x4u);
  // Reserved fields such as fDummy2 and wReserved1 must be kept as read, or this comparison fails.
  EXPECT_EQ(store(port), kFixture);
  EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(SettingsFile, DefaultRecordRoundTripsThroughAFile) {
  CMegSerialPortqv saved;
  saved.m_dwResetWaitTime = 25;
  const std::string path = settings.folder() + "/defaults";
  ASSERT_EQ(saved.saveMegComFile(CString(path)), 1);
  const std::vector<BYTE> bytes = readFile(path + ".comMeg");
  EXPECT_EQ(bytes, store(saved));
  CMegSerialPortqv loaded;
  // A new port already holds the defaults checked below, so the DCB is cleared first to prove that
  // its values come from the file.
  loaded.m_dcb = DCB{};
  ASSERT_EQ(loaded.openMegComFile(CString(path + ".comMeg")), 1);
  // 0x2011 is fBinary (0x1), fDtrControl 1 (0x10) and fRtsControl 2 (0x2000).
  EXPECT_EQ(dcbFlagWord(loaded.m_dcb), 0x2011u);
  EXPECT_EQ(loaded.m_dcb.BaudRate, 9600u);
  EXPECT_EQ(loaded.m_dcb.ByteSize, 8);
  EXPECT_EQ(loaded.m_timeOuts.ReadTotalTimeoutConstant, 5000u);
  EXPECT_EQ(loaded.m_dwEvtMask, 0x1FFu);
  EXPECT_EQ(loaded.m_dwResetWaitTime, 25u);
  // A name that holds the extension already is kept as it is.
  const std::string bak = settings.folder() + "/settings.comMeg.bak";
  ASSERT_EQ(saved.saveMegComFile(CString(bak)), 1);
  EXPECT_EQ(readFile(bak), bytes);
}

// A wrong tag or version is told and gives 0; a file that ends early raises the archive's
// exception to the caller. Either way the record is left as it was.
TEST_F(SettingsFile, DamagedFilesLeaveTheRecord) {
  struct Case {
    const char* what;
    std::vector<BYTE> bytes;
    const char* message;  // null: the archive's exception reaches the caller
  };
  std::vector<Case> cases;
  std::vector<BYTE> wrongTag = kFixture;
  wrongTag[4] = 'X';
  cases.push_back({"wrong tag", wrongTag, "The opened file is not EEG electrodes file or corrupted!"});
  std::vector<BYTE> wrongVersion = kFixture;
  // The version follows the tag, which takes a four-byte prefix and 27 two-byte characters, so it
  // starts at 4 + 54 = 58. Flipping one bit makes it differ whatever its value is.
  wrongVersion[4 + 2 * 27] ^= 1;
  cases.push_back({"wrong version", wrongVersion, "Wrong ACQ Protocol file format!!?"});
  // The port name claims 4 G characters that the file does not hold.
  std::vector<BYTE> hugeName(kFixture.begin(), kFixture.end() - 4 * 4 - 12);
  // The 28 bytes cut off are the four DWORDs at the end and the twelve-byte port name, a four-byte
  // prefix plus two bytes for each character of "COM7". The new length must end in
  // CArchiveException, not in a failed allocation.
  for (BYTE b : {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE}) hugeName.push_back(b);
  cases.push_back({"huge name", hugeName, nullptr});
  // Starts with an empty file; a step of 7 lets cuts fall inside fields as well as between them.
  for (size_t n = 0; n < kFixture.size(); n += 7)
    cases.push_back({"truncated", std::vector<BYTE>(kFixture.begin(), kFixture.begin() + n), nullptr});
  cases.push_back({"last byte missing", std::vector<BYTE>(kFixture.begin(), kFixture.end() - 1), nullptr});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.what << " " << c.bytes.size());
    CMegSerialPortqv port;
    // The values checked after the load differ from the fixture's (77 against 40, 9600 against
    // 115200, COM1 against COM7), so a partial load would show.
    port.m_dwResetWaitTime = 77;
    boxes.texts.clear();
    const CString path(writeFile(c.bytes));
    if (c.message) {
      EXPECT_EQ(port.openMegComFile(path), 0);
      ASSERT_EQ(boxes.texts.size(), 1u);
      EXPECT_EQ(boxes.texts[0], c.message);
    } else {
      EXPECT_THROW(port.openMegComFile(path), CArchiveException);
      EXPECT_TRUE(boxes.texts.empty());
    }
    EXPECT_EQ(port.m_dcb.BaudRate, 9600u);
    EXPECT_EQ(dcbFlagWord(port.m_dcb), 0x2011u);
    EXPECT_EQ(port.m_timeOuts.ReadIntervalTimeout, 1000u);
    EXPECT_EQ(port.m_dwResetWaitTime, 77u);
    EXPECT_EQ(port.m_strPortName, CString("COM1"));
  }
  CMegSerialPortqv port;
  EXPECT_EQ(port.openMegComFile(CString(settings.folder() + "/missing.comMeg")), 0);
}

// A write that fails part way raises its exception to the caller; the file on disk keeps its
// old bytes and no temporary file stays beside it.
TEST_F(SettingsFile, AFailedWriteReachesTheCallerAndLeavesTheOldFile) {
  const std::string path = writeFile(kFixture);
  CMegSerialPortqv port;
  {
    // The version alone starts at byte 58, so 40 bytes cannot hold the record and the write must
    // fail. The limit ends with this block, before the folder is checked.
    testsupport::FileSizeLimit limit(40);
    EXPECT_THROW(port.saveMegComFile(CString(path)), CException);
  }
  EXPECT_EQ(readFile(path), kFixture);
  size_t files = 0;
  // Only the old file may remain; a leftover temporary one would make the count 2.
  for (const auto& e : std::filesystem::directory_iterator(settings.folder())) files += e.is_regular_file();
  EXPECT_EQ(files, 1u);
}
