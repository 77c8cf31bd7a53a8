// Polhemus readings parsed into the point records by both layout sets, and the NDI line formats.
#include "acquisition/ports/serial_port/PolhemusRecord.h"

#include "DigitiserTestUtil.h"
#include "core/geometry/LxyzRxyz.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

// Every accepted text in this test carries these same numbers, so one expected point serves them
// all. The y checked further down is 1.5, which is the 2.0 of station 01 less the 0.5 of station
// 02.
const char* const kPlain = "01 1.0 2.0 3.0 10 20 30\r\n02 0.5 0.5 0.5 0 0 0\r\n";
const char* const kFirstF = "01F 1.0 2.0 3.0 10 20 30\r\n02 0.5 0.5 0.5 0 0 0\r\n";
const char* const kSecondF = "01 1.0 2.0 3.0 10 20 30\r\n02F 0.5 0.5 0.5 0 0 0\r\n";

}  // namespace

TEST(PolhemusRecord, ReadingsByLayoutSet) {
  // The columns port and handler hold the result expected from each layout set. The port reader
  // takes plain lines and also one F after either station number. The command handler needs
  // exactly one F, so plain text gives 1 and 0, and an F on both lines gives 0 from both.
  struct Case {
    const char* what;
    const char* text;
    int port, handler;
  } cases[] = {
      {"plain lines", kPlain, 1, 0},
      {"F after station 1", kFirstF, 1, 1},
      {"F after station 2", kSecondF, 1, 1},
      {"exponents and signs", "01 +1e0 2.0 3 10 20 30\n02 5e-1 0.5 0.5 0 0 0", 1, 0},
      {"second line station 03", "01 1.0 2.0 3.0 10 20 30\r\n03 0.5 0.5 0.5 0 0 0\r\n", 0, 0},
      {"not starting with 01", " 01 1.0 2.0 3.0 10 20 30\r\n02 0.5 0.5 0.5 0 0 0\r\n", 0, 0},
      {"02 not right after the line feed", "01 1.0 2.0 3.0 10 20 30\r\n 02 0.5 0.5 0.5 0 0 0\r\n", 0, 0},
      {"no line feed", "01 1.0 2.0 3.0 10 20 30 02 0.5 0.5 0.5 0 0 0", 0, 0},
      {"a value missing", "01 1.0 2.0 3.0 10 20\r\n02 0.5 0.5 0.5 0 0 0\r\n", 0, 0},
      {"second line cut short", "01 1.0 2.0 3.0 10 20 30\r\n02 0.5 0.5 0.5 0 0", 0, 0},
      {"F on both lines", "01F 1 2 3 10 20 30\n02F 0.5 0.5 0.5 0 0 0", 0, 0},
      {"empty", "", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (auto [layouts, expected] : {std::pair{PolhemusLayouts::portReader, c.port},
                                     std::pair{PolhemusLayouts::commandHandler, c.handler}}) {
      CLxyzRxyz point;
      // Marker values that no reading here produces, so a refused text that still wrote to the
      // point would show.
      point.x = 99;
      point.status = 7;
      CPhRxxFloatSet stations;
      ASSERT_EQ(interpretPolhemusRecord(CString(c.text), point, stations, layouts), expected);
      if (!expected) {
        // Nothing is taken from a reading that does not parse.
        EXPECT_EQ(point.x, 99);
        EXPECT_EQ(point.status, 7);
        EXPECT_EQ(stations.receiver1.x, 0);
        // The station number is already 1 though nothing was parsed, so it comes from the set
        // itself and not from the text.
        EXPECT_EQ(stations.receiver1.receiver, 1);
        continue;
      }
      digitest::expectReadingPoint(point);
      EXPECT_EQ(stations.receiver1.receiver, 1);
      EXPECT_EQ(stations.receiver2.receiver, 2);
      EXPECT_DOUBLE_EQ(stations.receiver1.z, 3.0);
      EXPECT_DOUBLE_EQ(stations.receiver2.x, 0.5);
      EXPECT_DOUBLE_EQ(stations.receiver2.dirZ, 0);
    }
  }
}

TEST(PolhemusRecord, NumbersAreReadInTheCLocaleAndBytesAboveAsciiDoNotConfuseTheScan) {
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  // Copied at once, because the next setlocale call may overwrite the text behind the returned
  // pointer.
  const std::string saved = old ? old : "C";
  // A locale with a decimal comma, when the system has one.
  const bool german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  CLxyzRxyz point;
  CPhRxxFloatSet stations;
  EXPECT_EQ(interpretPolhemusRecord(CString(kPlain), point, stations, PolhemusLayouts::portReader), 1);
  // With a decimal comma, locale-dependent parsing would stop at the point, read 2.0 as 2 and 0.5
  // as 0, and give 2 instead of 1.5.
  EXPECT_DOUBLE_EQ(point.y, 1.5);
  // The locale belongs to the whole process, so it is put back before anything else runs.
  std::setlocale(LC_NUMERIC, saved.c_str());
  if (!german) GTEST_LOG_(INFO) << "no de_DE locale here; the C-locale path ran only";

  CString withHighBytes(kPlain);
  // The extra characters follow the last line feed, so both stations are complete before the scan
  // meets them.
  withHighBytes += CString(u"\u00ff\u00fe");
  EXPECT_EQ(interpretPolhemusRecord(withHighBytes, point, stations, PolhemusLayouts::portReader), 1);
}

TEST(NdiFormat, TheTwelveFormatsAndRefusals) {
  // The index counts stop bits fastest, then parity, then data bits. Index 9 is 6 for seven bits,
  // plus 2 for odd parity, plus 1 for two stop bits.
  struct Case {
    int index;
    BYTE bits, parity, stop;
  } cases[] = {
      {0, 8, NOPARITY, ONESTOPBIT},   {1, 8, NOPARITY, TWOSTOPBITS},   {2, 8, ODDPARITY, ONESTOPBIT},
      {3, 8, ODDPARITY, TWOSTOPBITS}, {4, 8, EVENPARITY, ONESTOPBIT},  {5, 8, EVENPARITY, TWOSTOPBITS},
      {6, 7, NOPARITY, ONESTOPBIT},   {7, 7, NOPARITY, TWOSTOPBITS},   {8, 7, ODDPARITY, ONESTOPBIT},
      {9, 7, ODDPARITY, TWOSTOPBITS}, {10, 7, EVENPARITY, ONESTOPBIT}, {11, 7, EVENPARITY, TWOSTOPBITS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    DCB d{};
    d.fParity = c.parity == NOPARITY ? 1 : 0;  // the opposite, so a missed write shows
    ASSERT_TRUE(applyNdiFormat(c.index, d));
    EXPECT_EQ(d.ByteSize, c.bits);
    EXPECT_EQ(d.Parity, c.parity);
    EXPECT_EQ(d.StopBits, c.stop);
    EXPECT_EQ(d.fParity, c.parity == NOPARITY ? 0u : 1u);
  }
  // The values -1 and 12 lie just outside the range 0 to 11. A byte size of 5 belongs to none of
  // the formats, so finding it unchanged shows that a refusal did not write it.
  for (int bad : {-1, 12, 100}) {
    DCB d{};
    d.ByteSize = 5;
    EXPECT_FALSE(applyNdiFormat(bad, d));
    EXPECT_EQ(d.ByteSize, 5);
  }
}
