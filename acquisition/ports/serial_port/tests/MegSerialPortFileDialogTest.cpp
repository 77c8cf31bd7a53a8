// The operations that ask the user for a file: settings save and load, received text to a file,
// a file sent to the port.
#include "acquisition/ports/serial_port/MegSerialPortqv.h"
#include "acquisition/ports/serial_port/tests/SerialPortTestUtil.h"

#include "afxui/CommonDialogs.h"

#include <fstream>
#include <iterator>

using namespace serial_port_testing;

namespace {

class FileDialogs : public PeerTest {
 protected:
  void SetUp() override {
    PeerTest::SetUp();
    // The handler takes the place of the dialog: it notes the request and returns the path in
    // answer, or cancels while answer is empty. It holds this, so TearDown must put the old
    // handler back before the fixture goes.
    old = afxui::setFileDialogHandler([this](FileDialogRequest& r, CString& chosen) {
      requests.push_back(r);
      if (answer.empty()) return IDCANCEL;
      chosen = CString(answer);
      return IDOK;
    });
  }
  void TearDown() override { afxui::setFileDialogHandler(old); }
  static std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  FileDialogHandler old;
  std::vector<FileDialogRequest> requests;
  std::string answer;
};

}  // namespace

TEST_F(FileDialogs, SettingsFileThroughTheDialogs) {
  CMegSerialPortqv port;
  EXPECT_EQ(port.saveMegComStd(), 0);  // cancelled
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_FALSE(requests[0].open);
  EXPECT_EQ(requests[0].fileName, CString("MegCom.comMeg"));
  EXPECT_EQ(requests[0].filter, CString("MEG-Com(*.comMeg)|*.comMeg|All Files(*.*)|*.*||"));
  EXPECT_TRUE(requests[0].flags & OFN_OVERWRITEPROMPT);
  // Given without an extension; saving adds ".comMeg", the name loaded below. The rate of 4800
  // differs from the default 9600, so the later check can only pass on a value from the file.
  answer = settings.folder() + "/mine";
  port.m_dcb.BaudRate = 4800;
  EXPECT_EQ(port.saveMegComStd(), 1);
  CMegSerialPortqv loaded;
  answer = settings.folder() + "/mine.comMeg";
  EXPECT_EQ(loaded.openMegComStd(), 1);
  EXPECT_TRUE(requests.back().open);
  EXPECT_EQ(loaded.m_dcb.BaudRate, 4800u);

  // A file that opens but is no settings file: its message, the record as it was, and 1.
  answer = settings.folder() + "/other.comMeg";
  { std::ofstream(answer, std::ios::binary) << std::string("\x04XXXX\x00\x00\x00\x00", 9); }
  boxes.texts.clear();
  // The result tells whether the file opened, not whether it was understood; the absent file below
  // gives 0. openMegComFile, by contrast, gives 0 for a wrong tag as well.
  EXPECT_EQ(loaded.openMegComStd(), 1);
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_EQ(boxes.texts[0], "The opened file is not EEG electrodes file or corrupted!");
  EXPECT_EQ(loaded.m_dcb.BaudRate, 4800u);
  answer = settings.folder() + "/absent.comMeg";
  EXPECT_EQ(loaded.openMegComStd(), 0);
}

TEST_F(FileDialogs, ReceivedTextToAFileAndAFileToThePort) {
  CMegSerialPortqv port;
  ASSERT_EQ(port.openOlpRW(CString(peer.comName())), 1);
  EXPECT_EQ(port.readOL2File(), 0);
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_EQ(boxes.texts[0], "No port data!");
  ASSERT_TRUE(peer.send("AB\xe9"));
  // Bytes cross the pty at their own pace, so wait until all three are queued before one read
  // takes them.
  ASSERT_TRUE(eventually([&] { return port.getReadInQueSize() == 3; }));
  answer = settings.folder() + "/received";
  EXPECT_EQ(port.readOL2File(), 1);
  // Each received byte is written as a two-byte character, low byte first and with no byte order
  // mark: 3 bytes in, 6 in the file, and 0xE9 becomes E9 00.
  EXPECT_EQ(fileBytes(answer + ".txt"), std::string("A\0B\0\xe9\0", 6));
  {
    std::ofstream(settings.folder() + "/send.txt", std::ios::binary) << std::string("file\xff\x01", 6);
  }
  answer = settings.folder() + "/send.txt";
  EXPECT_EQ(port.writeFile(), 1);
  EXPECT_EQ(peer.receive(6), std::string("file\xff\x01", 6));  // the file's bytes as they are
  answer = settings.folder() + "/absent.txt";
  EXPECT_EQ(port.writeOLFile(), 0);
  // The recorder still holds the earlier message, so the newest entry is the one to compare.
  EXPECT_EQ(boxes.texts.back(), "Open file:" + answer + " error");
}
