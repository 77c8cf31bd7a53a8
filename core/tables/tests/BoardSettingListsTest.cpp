/*
 * Pins the default channels of the board and the choice lists for its serial port, amplifier,
 * dongle and SD card logging. Texts and commands are compared character for character, since
 * entries that look alike differ in a trailing space, a prefix or the case of a letter. Where an
 * entry stores its own number, that number is checked against its position. The tests only read
 * the global lists, apart from one local copy of a channel.
 */
#include "core/tables/BoardSettingLists.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

TEST(BoardSettingLists, DefaultBoardChannels) {
  const char* names[] = {"Fp1", "Fp2", "C3", "C4", "P7", "P8", "O1", "O2",
                         "F7",  "F8",  "F3", "F4", "T7", "T8", "P3", "P4"};
  for (int i = 0; i < g_boardChannelCount; ++i) {
    // The list holds pointers to separately named channel objects, hence the dereference.
    const BOARD_CHANNEL& c = *g_defaultBoardChannels[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(c.first, 0);
    // Channel numbers count from 1 while the list counts from 0: index 9 is channel 10, with name
    // "F8" and pin "10N".
    EXPECT_EQ(c.channelNumber, i + 1);
    EXPECT_EQ(c.name, names[i]);
    EXPECT_EQ(c.type, "EEG");
    EXPECT_EQ(c.pin, CStringA((std::to_string(i + 1) + "N").c_str()));
    EXPECT_EQ(c.value1[0], 0.0f);
    EXPECT_EQ(c.value1[1], 0.0f);
    EXPECT_EQ(c.value2[0], 0.0f);
    EXPECT_EQ(c.value2[1], 0.0f);
  }
  // Addresses are compared, not contents: the list has to point at the named objects themselves,
  // so that both ways of access reach the same channel.
  EXPECT_EQ(g_defaultBoardChannels[0], &g_boardChannel1);
  EXPECT_EQ(g_defaultBoardChannels[15], &g_boardChannel16);
  EXPECT_EQ(g_boardChannel10.name, "F8");
  EXPECT_EQ(g_boardChannel10.type, "EEG");
  EXPECT_EQ(g_boardChannel10.pin, "10N");
  EXPECT_EQ(g_boardChannel10.channelNumber, 10);

  // A copy carries every field, the first integer included.
  BOARD_CHANNEL copy = g_boardChannel1;
  EXPECT_EQ(copy.name, "Fp1");
  EXPECT_EQ(copy.pin, "1N");
  EXPECT_EQ(copy.channelNumber, 1);
  EXPECT_EQ(copy.first, 0);
}

TEST(BoardSettingLists, SerialPortNames) {
  EXPECT_EQ(std::size(g_serialBaudRates), 15u);
  EXPECT_EQ(g_serialBaudRates[0], "CBR_110");
  EXPECT_EQ(g_serialBaudRates[6], "CBR_9600");
  EXPECT_EQ(g_serialBaudRates[12], "CBR_115200");
  // The trailing space is part of this text and the next; the entries before them that are checked
  // here have none.
  EXPECT_EQ(g_serialBaudRates[13], "CBR_128000 ");
  EXPECT_EQ(g_serialBaudRates[14], "CBR_256000 ");
  EXPECT_EQ(std::size(g_serialParity), 5u);
  EXPECT_EQ(g_serialParity[0], "NoParity");
  EXPECT_EQ(g_serialParity[2], "EvenParity");
  EXPECT_EQ(g_serialParity[4], "SpaceParity");
  EXPECT_EQ(std::size(g_serialDataBits), 5u);
  // The entries run from "4" at index 0 to "8" at index 4, so the index is not the number of bits.
  for (int i = 0; i < g_serialDataBitsCount; ++i)
    EXPECT_EQ(g_serialDataBits[i], CString(std::to_string(i + 4).c_str()));
  EXPECT_EQ(std::size(g_serialStopBits), 3u);
  EXPECT_EQ(g_serialStopBits[0], "1 Stopbit");
  EXPECT_EQ(g_serialStopBits[1], "1.5 Stopbit");
  EXPECT_EQ(g_serialStopBits[2], "2 Stopbit");
}

TEST(BoardSettingLists, AmplifierLists) {
  EXPECT_EQ(std::size(g_ampTestSignals), 6u);
  EXPECT_EQ(g_ampTestSignals[0], "To inter GND(VDD-VSS)");
  EXPECT_EQ(g_ampTestSignals[3], "DC signal");
  EXPECT_EQ(g_ampTestSignals[5], "2xAmp fast pulse");
  EXPECT_EQ(std::size(g_ampInputModes), 8u);
  EXPECT_EQ(g_ampInputModes[0], "Normal");
  EXPECT_EQ(g_ampInputModes[5], "Test Signals");
  EXPECT_EQ(g_ampInputModes[7], "BIAS DRN");
  // The short versions: the first test signal lacks its closing parenthesis, the input modes
  // carry the "ADSI " prefix.
  EXPECT_EQ(g_ampTestSignalsShort[0], "To inter GND(VDD-VSS");
  // Starts at 1 because entry 0 is the one that differs between the two versions.
  for (int i = 1; i < g_ampTestSignalCount; ++i) EXPECT_EQ(g_ampTestSignalsShort[i], g_ampTestSignals[i]);
  for (int i = 0; i < g_ampInputModeCount; ++i)
    EXPECT_EQ(g_ampInputModesShort[i], CStringA("ADSI ") + g_ampInputModes[i]);
  EXPECT_EQ(g_ampInputModesShort[7], "ADSI BIAS DRN");
}

TEST(BoardSettingLists, DongleAndLogging) {
  const struct {
    int baud;
    // The code is separate from the list position and has gaps: positions 0, 1 and 2 carry 5, 6
    // and 10.
    unsigned char code;
    const char* label;
  } dongle[] = {{115200, 5, "115200 Default"}, {230400, 6, "230400 High-Speed"}, {921600, 10, "921600 Hyper-Speed"}};
  // An assertion, so that a shorter list ends the test before the loop indexes past its end.
  ASSERT_EQ(std::size(g_dongleBaudRates), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(g_dongleBaudRates[i].number, i);
    EXPECT_EQ(g_dongleBaudRates[i].baud, dongle[i].baud);
    EXPECT_EQ(g_dongleBaudRates[i].code, dongle[i].code);
    EXPECT_EQ(g_dongleBaudRates[i].label, dongle[i].label);
  }
  const struct {
    const char* label;
    const char* command;
  } logging[] = {{"Do not write to SD...", ""},  {"5 minute maximum", "A"}, {"15 minute maximum", "S"},
                 {"30 minute maximum", "F"},     {"1 hour maximum", "G"},   {"2 hour maximum", "H"},
                 {"4 hour maximum", "J"},        {"12 hour maximum", "K"},  {"24 hour maximum", "L"}};
  ASSERT_EQ(std::size(g_sdCardLogging), std::size(logging));
  for (int i = 0; i < g_sdCardLoggingCount; ++i) {
    EXPECT_EQ(g_sdCardLogging[i].number, i);
    EXPECT_EQ(g_sdCardLogging[i].label, logging[i].label);
    EXPECT_EQ(g_sdCardLogging[i].command, logging[i].command);
  }
  EXPECT_TRUE(g_sdCardLogging[0].command.IsEmpty());
  // The stop entry stands outside the list, and its number -1 matches no position. Its command is
  // a lower-case "j", while upper-case "J" starts the 4 hour maximum, so changing the case of a
  // command changes its meaning.
  EXPECT_EQ(g_sdCardStopLogging.number, -1);
  EXPECT_EQ(g_sdCardStopLogging.label, "Stop Logging and Close SD File");
  EXPECT_EQ(g_sdCardStopLogging.command, "j");
}
