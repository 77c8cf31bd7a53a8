// The serial log's texts on a fixed clock, its file, and the three-band state flag.
#include "acquisition/ports/serial_port/SerialLogqv.h"
#include "acquisition/ports/serial_port/StaticSerialPortLog.h"
#include "acquisition/ports/serial_port/tests/SerialPortTestUtil.h"

#include <fstream>
#include <sstream>

namespace {

class SerialLog : public ::testing::Test {
 protected:
  void SetUp() override {
    // The source is static and shared by all logs, and this one captures the fixture. It must
    // therefore be removed in TearDown, before the fixture is gone.
    CSerialLogqv::setLocalTimeSource([this](std::tm& t) {
      // Returning false plays a clock that cannot be read; a test switches it on through
      // clockWorks.
      if (!clockWorks) return false;
      t = std::tm{};
      // The tm fields count years from 1900 and months from 0, so month 11 must appear in the log
      // as 12.
      t.tm_year = 2026 - 1900;
      t.tm_mon = 11;  // December
      t.tm_mday = 31;
      t.tm_hour = 13;
      t.tm_min = 5;
      t.tm_sec = 9;
      return true;
    });
  }
  void TearDown() override { CSerialLogqv::setLocalTimeSource({}); }
  static std::string fileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool clockWorks = true;
  comm::testing::TempSettings settings;
};

}  // namespace

TEST_F(SerialLog, TextsOnAFixedClock) {
  CSerialLogqv log;
  EXPECT_EQ(log.m_strFileName, CString("VisualHearingStimuliLog.txt"));
  log.recordDate();
  log.addInfo("trigger 5");
  log.addTime(1234);
  log.stimBegin("Tones");
  log.stimEnd("Tones");
  log.recordStimBegin();
  // Minutes and seconds are not padded: five past is written as 5, not 05. recordDate starts with
  // a line feed and recordStimBegin does not, though their text is otherwise the same.
  EXPECT_EQ(log.m_strLog.toUtf8(),
            "\n***Visual and Auditory Stimuli***\n Date:12 31, 2026; 13 :5 :9\n"
            "\ntrigger 5"
            "\n1234"
            "\n***Tones***\n Begin Date: 12 31, 2026; 13::5::9 \n\n"
            "\n\n***Tones***\n End Date: 12 31, 2026; 13::5::9\n"
            "***Visual and Auditory Stimuli***\n Date:12 31, 2026; 13 :5 :9\n");
  clockWorks = false;
  log.empty();
  log.stimEnd("X");
  // Without a clock the date falls back to zeros and the time to -1 in each place, which cannot be
  // mistaken for midnight.
  EXPECT_EQ(log.m_strLog.toUtf8(), "\n\n***X***\n End Date: 0 0, 0; -1::-1::-1\n");
}

TEST_F(SerialLog, SavingTwiceWritesTheTextOnce) {
  CSerialLogqv log;
  const std::string path = settings.folder() + "/log.txt";
  log.setFileName(CString(path));
  log.addInfo("one");
  EXPECT_EQ(log.saveLog(), 1);
  log.addInfo("two");
  EXPECT_EQ(log.saveLog(), 1);
  // The second save must neither repeat "one" nor lose it, whatever the first save left in the
  // file.
  EXPECT_EQ(fileText(path), "\none\ntwo");
  log.setFileName(CString(settings.folder() + "/no/such/folder/log.txt"));
  EXPECT_EQ(log.saveLog(), 0);
}

TEST(StateFlag, ThreeBandsOfTheChosenTriple) {
  CStaticSerialPortLog flag;
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&dc, 100, 20);
  dc.SelectObject(&bitmap);
  const COLORREF red = 0x0000FF, green = 0x00FF00, blue = 0xFF0000;
  // Both calls return 0, the one that sets triple 2 and the one refused for triple 3, so only the
  // bands drawn below tell them apart.
  EXPECT_EQ(flag.set3Colors(2, 0x111111, 0x222222, 0x333333), 0);
  EXPECT_EQ(flag.set3Colors(3, 1, 2, 3), 0);  // no such triple: nothing changes
  // Triples 0 and 1 are the colours the flag starts with; triple 2 is the one set above.
  const COLORREF triples[3][3] = {{red, green, blue}, {blue, green, red}, {0x111111, 0x222222, 0x333333}};
  for (int paint = 0; paint < 2; ++paint) {  // every paint starts again with the first colour
    for (int t = 0; t < 3; ++t) {
      EXPECT_EQ(flag.drawFlag(&dc, CRect(0, 0, 100, 20), flag.m_color[t]), 1);
      // Bands of 33, 33 and 34 pixels over the full height.
      const int edges[4] = {0, 33, 66, 100};
      for (int band = 0; band < 3; ++band) {
        // Checks the first pixel of a band in the top row and its last pixel in the bottom row.
        // For the middle band these are columns 33 and 65, so a border one pixel off is caught.
        EXPECT_EQ(bitmap.pixel(edges[band], 0), triples[t][band]) << t << band;
        EXPECT_EQ(bitmap.pixel(edges[band + 1] - 1, 19), triples[t][band]) << t << band;
      }
    }
  }
}
