/*
 * Compares the command builders and reply parsers with literal texts and bytes, so any change in
 * what goes to the board fails a test. Channel indexes run from 0 to 15, and a refused index gives
 * the character 0 or an empty command. The tests share no state and can run in any order.
 */
#include "acquisition/openbci_board_core/OpenBciProtocol.h"

#include <gtest/gtest.h>

using namespace openbci;

TEST(ProtocolCommand, ChannelCharactersAndRefusedIndexes) {
  const char* settings = "12345678QWERTYUI";
  const char* off = "12345678qwertyui";
  const char* on = "!@#$%^&*QWERTYUI";
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(channelChar(i), settings[i]);
    EXPECT_EQ(channelOffChar(i), off[i]);
    EXPECT_EQ(channelOnChar(i), on[i]);
  }
  for (int bad : {-1, 16, 17, 255, -1000}) {
    EXPECT_EQ(channelChar(bad), 0) << bad;
    EXPECT_EQ(channelOffChar(bad), 0) << bad;
    EXPECT_EQ(channelOnChar(bad), 0) << bad;
    EXPECT_TRUE(channelSettingsCommand(bad, false, 24, CString("ADSI Normal"), true, true, false).IsEmpty());
    EXPECT_TRUE(impedanceCommand(bad, ImpedanceCurrent::p).IsEmpty());
  }
}

TEST(ProtocolCommand, ChannelSettingsText) {
  // Read the first case as x, W for index 9, power-down 0, gain code 6 for gain 24, input 0, bias
  // 1, SRB2 1, SRB1 0, X. Input names match regardless of case, as "adsi shorted" shows. The
  // unknown gain 5 gets the same digit as 24.
  const struct {
    int index;
    bool powerDown;
    int gain;
    const char* input;
    bool bias, srb2, srb1;
    const char* text;
  } cases[] = {
      {9, false, 24, "ADSI Normal", true, true, false, "xW060110X"},
      {0, true, 1, "adsi shorted", false, false, true, "x1101001X"},
      {7, false, 12, "ADSI BIAS DRN", true, false, false, "x8057100X"},
      {15, false, 6, "ADSI Test Signals", false, true, true, "xI035011X"},
      {3, false, 5, "no such input", true, true, false, "x4060110X"},  // unknown gain and input
  };
  for (const auto& c : cases)
    EXPECT_EQ(channelSettingsCommand(c.index, c.powerDown, c.gain, CString(c.input), c.bias, c.srb2, c.srb1),
              CStringA(c.text));
  // A gain's position in this list is its code, checked in both directions.
  const int gains[] = {1, 2, 4, 6, 8, 12, 24};
  for (int code = 0; code < 7; ++code) {
    EXPECT_EQ(gainCode(gains[code]), code);
    EXPECT_EQ(gainOfCode(code), gains[code]);
  }
}

TEST(ProtocolCommand, ImpedanceCurrentsHaveOneMeaning) {
  // After the channel character comes the p digit, then the n digit; index 12 gives T.
  EXPECT_EQ(impedanceCommand(0, ImpedanceCurrent::p), CStringA("z110Z"));
  EXPECT_EQ(impedanceCommand(0, ImpedanceCurrent::n), CStringA("z101Z"));
  EXPECT_EQ(impedanceCommand(0, ImpedanceCurrent::both), CStringA("z111Z"));
  EXPECT_EQ(impedanceCommand(0, ImpedanceCurrent::none), CStringA("z100Z"));
  EXPECT_EQ(impedanceCommand(12, ImpedanceCurrent::n), CStringA("zT01Z"));
}

TEST(ProtocolCommand, RadioCommandsAndPollTimeByte) {
  uint8_t out[3];
  // The return value is the number of bytes to send. A status query has no value byte, so out[2]
  // is not part of it.
  ASSERT_EQ(radioCommand(kRadioSystemStatus, 0, out), 2);
  EXPECT_EQ(out[0], 0xF0);
  EXPECT_EQ(out[1], 0x07);
  ASSERT_EQ(radioCommand(kRadioSetChannel, 7, out), 3);
  EXPECT_EQ(out[2], 7);
  // The poll time travels as one value byte, never as hexadecimal digits.
  ASSERT_EQ(radioCommand(kRadioSetPollTime, 0x50, out), 3);
  EXPECT_EQ(out[2], 0x50);
  // Values outside one byte are clamped, not wrapped: 300 would otherwise become 44.
  EXPECT_EQ(pollTimeByte(300), 255);
  EXPECT_EQ(pollTimeByte(-4), 0);
}

TEST(ProtocolCommand, ReplyTestsAreSubstringSearches) {
  EXPECT_TRUE(replyHasSystemUp(CStringA("xx Success: System is Up$$$")));
  // "System is Up" alone is not enough to count as success.
  EXPECT_FALSE(replyHasSystemUp(CStringA("Toast: System is Up$$$")));
  EXPECT_TRUE(replyHasFailure(CStringA("Failure: Communications timeout - Device failed to poll Host$$$")));
  EXPECT_FALSE(replyHasFailure(CStringA("Success: System is Up$$$")));
  EXPECT_TRUE(replyIsBoard(CStringA("OpenBCI V3 8-16 channel\nOn Board ADS1299 Device ID: 0x3E\n$$$")));
  EXPECT_TRUE(replyHasDaisy(CStringA("On Daisy ADS1299 Device ID: 0x3E\n$$$")));
  EXPECT_FALSE(replyComplete(CStringA("OpenBCI V3 $$")));
  EXPECT_EQ(replyPollTime(CStringA("Success: Poll time: 80$$$")), 80);
  // -1 means no number was found, which keeps it apart from a poll time of 0.
  EXPECT_EQ(replyPollTime(CStringA("Success: Poll time: $$$")), -1);
  EXPECT_EQ(replyPollTime(CStringA("nothing")), -1);
}
