/*
 * Pins the fixed lists that the acquisition settings are built from: how many entries they have,
 * their exact texts, and the numbers stored beside the texts. Entries are reached by position, so
 * the tests fix the order as well as the content. Where a list follows a rule, such as the
 * doubling sample rates, a loop checks the rule over the whole list next to a few written-out
 * rows. The tests only read global tables, so they can run in any order.
 */
#include "core/tables/AcquisitionLists.h"

#include <gtest/gtest.h>

#include <iterator>

// std::size takes the extent of the array itself, so an added or dropped entry fails here before
// the position-based tests below are read as wrong texts.
TEST(AcquisitionLists, Counts) {
  EXPECT_EQ(std::size(g_freqBands), 13u);
  EXPECT_EQ(std::size(g_deviceFamilies), 9u);
  EXPECT_EQ(std::size(g_deviceModels), 34u);
  EXPECT_EQ(std::size(g_shortDeviceFamilies), 7u);
  EXPECT_EQ(std::size(g_shortDeviceModels), 23u);
  EXPECT_EQ(std::size(g_modalities), 7u);
  EXPECT_EQ(std::size(g_acqDurations), 4u);
  EXPECT_EQ(std::size(g_boardSampleRates), 7u);
  EXPECT_EQ(std::size(g_wifiBoardSampleRates), 5u);
  EXPECT_EQ(std::size(g_daqInputModes), 3u);
}

// The band at a position gives its edges; the edges stand as given, whatever the label says.
TEST(AcquisitionLists, FrequencyBandsByPosition) {
  // The position serves twice: as the index into g_freqBands and as the number the entry has to
  // carry.
  struct Band {
    int position;
    double low, high;
    const char* label;
  };
  // The bands are not a partition: positions 8 and 9 both cover 80 to 90 Hz, so a frequency does
  // not identify one band.
  const Band bands[] = {
      {0, 1.0, 30.0, "Customize"},
      {1, 0.00001, 0.1, "Infra-slow: 0.0~0.1 Hz"},
      {5, 8.0, 12.0, "Alpha:8-12 Hz"},
      {6, 13.0, 30.0, "Beta: 13-30Hz"},
      {8, 60.0, 90.0, "High-gamma: 60-90Hz"},
      {9, 80.0, 250.0, "Ripple: 80-250Hz"},
      {10, 250.0, 600.0, "Fast Ripple: 250-600Hz"},
      {12, 1000.0, 3000.0, "VHFOs:1000-3000Hz"},
  };
  for (const Band& b : bands) {
    const FREQ_BAND& f = g_freqBands[b.position];
    // The stored number repeats the index, so a band inserted in the middle means renumbering
    // those after it.
    EXPECT_EQ(f.number, b.position);
    EXPECT_EQ(f.lowHz, b.low) << b.label;
    EXPECT_EQ(f.highHz, b.high) << b.label;
    EXPECT_EQ(f.label, b.label);
  }
  // Covers the positions missing from the list above too. The strict comparison rules out an empty
  // band.
  for (int i = 0; i < g_freqBandCount; ++i) {
    EXPECT_EQ(g_freqBands[i].number, i);
    EXPECT_LT(g_freqBands[i].lowHz, g_freqBands[i].highHz) << i;
  }
  // Width here is a count of characters. This label has 22, and so has "Infra-slow: 0.0~0.1 Hz",
  // which is why the loop below allows equality.
  EXPECT_EQ(g_freqBandWidestLabel, "Fast Ripple: 250-600Hz");
  for (const FREQ_BAND& f : g_freqBands) EXPECT_LE(f.label.GetLength(), g_freqBandWidestLabel.GetLength());
}

// The comparison is exact, so the trailing space in "vMEG OPM21 " and the double space in "BrnFlw
// EEG" belong to the texts. Trimming them in the table fails here.
TEST(AcquisitionLists, DeviceTexts) {
  EXPECT_EQ(g_deviceFamilies[0], "Virtual MEG/EEG");
  EXPECT_EQ(g_deviceFamilies[3], "MutiBoard EEG");
  EXPECT_EQ(g_deviceFamilies[8], "Not Implemented");
  EXPECT_EQ(g_deviceModels[0], "vMEG OPM21 ");
  EXPECT_EQ(g_deviceModels[1], "vEEG Wireless21 ");
  EXPECT_EQ(g_deviceModels[17], "NI9205cDAQ9171 MEG32sc18Animal");
  EXPECT_EQ(g_deviceModels[29], "BrnFlw  EEG 4c Ganglion Native");
  EXPECT_EQ(g_deviceModels[30], "OpenBci4w Ganglion EEG");
  EXPECT_EQ(g_deviceModels[33], "Unimplemented");
  EXPECT_EQ(g_shortDeviceFamilies[0], "Virtual MEG/EEG");
  EXPECT_EQ(g_shortDeviceFamilies[3], "QuSpin OPMs");
  EXPECT_EQ(g_shortDeviceFamilies[6], "Not Implemented");
  EXPECT_EQ(g_shortDeviceModels[0], "OPM21 vMEG");
  EXPECT_EQ(g_shortDeviceModels[8], "Zidore Magnetometers");
  EXPECT_EQ(g_shortDeviceModels[11], "NI9205cDAQ9171 MEG32sc");
  EXPECT_EQ(g_shortDeviceModels[22], "Unimplemented");
  EXPECT_EQ(g_modalities[0], "EEG");
  EXPECT_EQ(g_modalities[3], "MEG");
  EXPECT_EQ(g_modalities[6], "FMEG");
  EXPECT_EQ(g_daqInputModes[0], "Unset");
  EXPECT_EQ(g_daqInputModes[1], "NiAiSingle2Com32");
  EXPECT_EQ(g_daqInputModes[2], "NiAiPair4Diff16");
}

TEST(AcquisitionLists, ModeWordsAndDurations) {
  EXPECT_EQ(g_acqModeLive.number, 0);
  EXPECT_EQ(g_acqModeLive.word, "Live");
  EXPECT_EQ(g_acqModeImpedance.number, 1);
  EXPECT_EQ(g_acqModeImpedance.word, "Impedance");
  EXPECT_EQ(g_acqPinChannel.number, 0);
  EXPECT_EQ(g_acqPinChannel.word, "PinChnl");
  EXPECT_EQ(g_acqPinChannel.extra, 0);
  EXPECT_EQ(g_acqAnalysisChannel.number, 1);
  EXPECT_EQ(g_acqAnalysisChannel.word, "DataAnaChnl");
  EXPECT_EQ(g_acqAnalysisChannel.extra, 0);
  const struct {
    double ms;
    const char* label;
  } durations[] = {{4000.0, "4 sec"}, {5000.0, "5 sec"}, {7000.0, "7 sec"}, {10000.0, "10 sec"}};
  // The number is the position, not a duration: entry 2 stands for 7000 ms, so the length has to
  // be read from durationMs.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(g_acqDurations[i].number, i);
    EXPECT_EQ(g_acqDurations[i].durationMs, durations[i].ms);
    EXPECT_EQ(g_acqDurations[i].label, durations[i].label);
    EXPECT_EQ(g_acqDurations[i].extra, 0);
  }
}

TEST(AcquisitionLists, BoardSampleRates) {
  struct Rate {
    // A reference, so the checks read the table entry itself and not a copy of it.
    const BOARD_SAMPLE_RATE& r;
    const char* label;
    double hz;
    const char* command;
  };
  // The rate alone does not determine the command: 250 Hz goes with "~6" in the seven-rate list
  // but with "~~" in the one taken from g_boardSampleRate250.
  const Rate rates[] = {
      {g_boardSampleRates[0], "250 Hz", 250.0, "~6"},
      {g_boardSampleRates[3], "2000 Hz", 2000.0, "~3"},
      {g_boardSampleRates[6], "16000 Hz", 16000.0, "~0"},
      {g_boardSampleRate250[0], "250 Hz", 250.0, "~~"},
      {g_boardSampleRate125[0], "125 Hz", 125.0, "~~"},
      {g_wifiBoardSampleRates[0], "500 Hz", 500.0, "~5"},
      {g_wifiBoardSampleRates[2], "2000 Hz", 2000.0, "~3"},
      {g_wifiBoardSampleRates[4], "8000 Hz", 8000.0, "~1"},
  };
  for (const Rate& r : rates) {
    EXPECT_EQ(r.r.label, r.label);
    EXPECT_EQ(r.r.rateHz, r.hz) << r.label;
    EXPECT_EQ(r.r.command, r.command) << r.label;
  }
  // Commands ~6 down to ~0 as the rate doubles; the Wi-Fi list is the 500 to 8000 Hz part of it.
  for (int i = 0; i < g_boardSampleRateCount; ++i) {
    // For i = 3 this is 250 * 8 = 2000, and for i = 6 it is 250 * 64 = 16000. These products are
    // exact in a double, so no tolerance is needed.
    EXPECT_EQ(g_boardSampleRates[i].rateHz, 250.0 * (1 << i));
    // The digit is 6 - i, which reaches 0 at the seventh rate. An eighth entry would make this
    // expect "~-1".
    EXPECT_EQ(g_boardSampleRates[i].command, CStringA("~") + CStringA(std::to_string(6 - i).c_str()));
  }
  // Offset by one: Wi-Fi entry 0 is board entry 1 (500 Hz, "~5") and entry 4 is board entry 5
  // (8000 Hz, "~1").
  for (int i = 0; i < g_wifiBoardSampleRateCount; ++i) {
    EXPECT_EQ(g_wifiBoardSampleRates[i].label, g_boardSampleRates[i + 1].label);
    EXPECT_EQ(g_wifiBoardSampleRates[i].rateHz, g_boardSampleRates[i + 1].rateHz);
    EXPECT_EQ(g_wifiBoardSampleRates[i].command, g_boardSampleRates[i + 1].command);
  }
}
