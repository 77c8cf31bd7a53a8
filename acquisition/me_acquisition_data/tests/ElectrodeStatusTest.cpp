// Board command strings, impedance colours and grades, the railed check and the indicators.
#include "acquisition/me_acquisition_data/ElectrodeStatusqv.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <memory>
#include <vector>


TEST(ElectrodeStatus, DefaultsAndDeepCopy) {
  CElectrodeStatusqv s;
  EXPECT_EQ(s.statusValue4, 140000.0);
  EXPECT_EQ(s.measureEnd, 140000.0);
  EXPECT_EQ(s.sampleRate, 250.0);
  EXPECT_EQ(s.boardValue, 24.0);
  EXPECT_EQ(s.colourNearRailed, 0x0DB2DD);
  EXPECT_EQ(s.railedIndicator.colour, 0x7D7D7D);
  EXPECT_EQ(s.electrodeEntry.value2, 1);
  EXPECT_EQ(s.electrodeEntry.text2, "EEG");
  // The railed limit comes first and the near-railed limit second; later tests pass them in this
  // order.
  CElectrodeStatusqv limits(80.0, 50.0);
  EXPECT_EQ(limits.railedThreshold, 80.0);
  EXPECT_EQ(limits.nearRailedThreshold, 50.0);
  s.values = {1, 2};
  s.boardSettings[3][4] = 9;
  CElectrodeStatusqv copy(s);
  // The source is changed after the copy was made, so a shared buffer would show 7 in the copy.
  s.values[0] = 7;
  EXPECT_EQ(copy.values[0], 1);
  EXPECT_EQ(copy.boardSettings[3][4], 9);
}

TEST(ElectrodeStatus, LeadOffCommand) {
  CElectrodeStatusqv s;
  CStringA cmd;
  s.boardSettings[4][8] = 1;
  EXPECT_EQ(s.setCheckingImpedance4cmd(8, 1, cmd), 1);
  // After z comes the channel's character (index 0 is 1, 8 is Q, 15 is I), then two digits. Row 4
  // of boardSettings picks the digit that is raised: 1 raises the second, as here, and 0 the
  // first, as for channel 15. Switching off sends 00.
  EXPECT_EQ(cmd, "zQ01Z");
  EXPECT_EQ(s.impedanceMeasuring, 1);
  EXPECT_EQ(s.setCheckingImpedance4cmd(15, 1, cmd), 1);
  EXPECT_EQ(cmd, "zI10Z");
  EXPECT_EQ(s.setCheckingImpedance4cmd(0, 0, cmd), 1);
  EXPECT_EQ(cmd, "z100Z");
  // A channel the board does not have indexes nothing.
  cmd = "kept";
  EXPECT_EQ(s.setCheckingImpedance4cmd(16, 1, cmd), 0);
  EXPECT_EQ(s.setCheckingImpedance4cmd(-1, 1, cmd), 0);
  EXPECT_EQ(cmd, "kept");
}

TEST(ElectrodeStatus, TestSwitchingBuildsBothCommands) {
  CElectrodeStatusqv s;
  for (int r = 10; r <= 14; ++r) s.boardSettings[r][0] = r % 2;  // 0 1 0 1 0
  s.boardSettings[0][0] = 1;
  s.checkingP = 1;
  CStringA cmd;
  EXPECT_EQ(s.setCheckingImpedance4cmdx(0, 0, 0, cmd), 1);
  // Switching off sends the channel character 1, then row 0 (1) and rows 10 to 14 (01010),
  // followed by the z command with both digits 0.
  EXPECT_EQ(cmd, "x1101010Xz100Z");
  EXPECT_EQ(s.checkingP, 0);

  EXPECT_EQ(s.setCheckingImpedance4cmdx(2, 1, 1, cmd), 1);
  // Switching on writes this fixed pattern into rows 1 to 5. The x command then carries row 0,
  // still 0 for this channel, followed by the pattern: 0 and 10100.
  const int rows[5] = {1, 0, 1, 0, 0};
  for (int r = 0; r < 5; ++r) EXPECT_EQ(s.boardSettings[1 + r][2], rows[r]);
  EXPECT_EQ(cmd, "x3010100Xz301Z");
  EXPECT_EQ(s.checkingN, 1);
  EXPECT_EQ(s.boardChannel, 2);

  // The third argument selects the input: 0 raises the first z digit and checkingP, 1 the second
  // digit and checkingN.
  EXPECT_EQ(s.setCheckingImpedance4cmdx(9, 1, 0, cmd), 1);
  EXPECT_EQ(cmd, "xW010100XzW10Z");
  EXPECT_EQ(s.checkingP, 1);
  EXPECT_EQ(s.setCheckingImpedance4cmdx(16, 1, 0, cmd), 0);
}

TEST(ElectrodeStatus, CheckingQueries) {
  CElectrodeStatusqv s;
  EXPECT_EQ(s.isCheckingImpedanceOnAnyChannelsNorP(), nullptr);
  EXPECT_EQ(s.isCheckingImpedanceOnChannel(), -1);
  // The search moves boardChannel along as it goes, so finding nothing leaves it at the last
  // channel, 15.
  EXPECT_EQ(s.boardChannel, 15);
  EXPECT_EQ(s.isCheckingImpedanceC(3), 0);
  EXPECT_EQ(s.boardChannel, 3);
  s.checkingP = 1;
  // The object has one pair of flags and not one per channel, so channel 4 counts as checked even
  // though checkingP was set while boardChannel was 3.
  EXPECT_EQ(s.isCheckingImpedanceC(4), 1);
  EXPECT_EQ(s.isCheckingImpedanceNorP(0, 0), 1);
  EXPECT_EQ(s.isCheckingImpedanceNorP(0, 1), 0);
  // The caller owns the returned pair. Its channel is the current boardChannel, here 4 from the
  // query above.
  std::unique_ptr<AcqPair> pair(s.isCheckingImpedanceOnAnyChannelsNorP());
  ASSERT_NE(pair, nullptr);
  EXPECT_EQ(pair->channel, 4);
  EXPECT_EQ(pair->input, "P");
  s.checkingN = 1;
  pair.reset(s.isCheckingImpedanceOnAnyChannelsNorP());
  // With both flags set, N is reported before P.
  EXPECT_EQ(pair->input, "N");
  // The flags hold for whichever channel is asked about, so the search already stops at 0.
  EXPECT_EQ(s.isCheckingImpedanceOnChannel(), 0);
  EXPECT_EQ(s.boardChannel, 0);
  EXPECT_EQ(s.forceStopImpedanceFrontEnd(-1, 1), 0);
  EXPECT_EQ(s.checkingN, 1);
  // The second argument names the input to stop: 1 clears checkingN, 0 clears checkingP. A
  // negative channel clears neither.
  EXPECT_EQ(s.forceStopImpedanceFrontEnd(2, 1), 1);
  EXPECT_EQ(s.checkingN, 0);
  EXPECT_EQ(s.forceStopImpedanceFrontEnd(2, 0), 1);
  EXPECT_EQ(s.checkingP, 0);
}

TEST(ElectrodeStatus, FftSizeAndPopulationDeviation) {
  struct Case {
    double rate;
    int size;
  } cases[] = {{0, 256}, {124.9, 256}, {125, 512}, {499, 512}, {500, 1024}, {1000, 2048}, {1e6, 2048}};
  for (const Case& c : cases) EXPECT_EQ(CElectrodeStatusqv::getFftSize4SampleRate(c.rate), c.size) << c.rate;
  // The mean is 5 and the squared deviations add up to 32; 32 / 8 = 4, whose root is 2. Dividing
  // by n - 1 would give about 2.14.
  EXPECT_DOUBLE_EQ(CElectrodeStatusqv::stdx({2, 4, 4, 4, 5, 5, 7, 9}), 2.0);
  EXPECT_EQ(CElectrodeStatusqv::stdx({3}), 0.0);
  EXPECT_EQ(CElectrodeStatusqv::stdx({}), 0.0);
}

TEST(ElectrodeStatus, ImpedanceColourAndIndicator) {
  // Colours keep red in the low byte, so 0x0000FF is red and 0xFF0000 blue. The rows sit at the
  // band edges: 2500001 ohms is red, while 2500000 belongs to no band and leaves the indicator
  // alone. In state 2 the indicator's colour differs from the one getImpedanceColor returns.
  struct Case {
    double ohms;
    int colour;
    int state, indicatorColour;  // state 0: indicator unchanged
  } cases[] = {
      {2500001, 0x0000FF, 1, 0x0000FF}, {2500000, 0x291201, 0, 0},     {1000000, 0x00FFFF, 2, 0x007DFF},
      {750000, 0x291201, 0, 0},         {100000, 0x00FF00, 3, 0x00FF00}, {0, 0x291201, 0, 0},
      {-5, 0x291201, 0, 0},
  };
  for (const Case& c : cases) {
    CElectrodeStatusqv s;
    s.impedance = c.ohms;
    EXPECT_EQ(s.getImpedanceColor(), 0xFF0000) << c.ohms;  // no samples: blue
    s.values = {1.0};
    EXPECT_EQ(s.getImpedanceColor(), c.colour) << c.ohms;
    // Values that no band produces, so an untouched indicator can be told from a rewritten one.
    s.impedanceIndicator = {9, 0x123456};
    EXPECT_EQ(s.update2StreamImpdncState(1), 1);
    // The impedance is displayed in kilo-ohms: 750000 ohms becomes 750.
    EXPECT_EQ(s.displayValue, c.ohms / 1000);
    EXPECT_EQ(s.impedanceIndicator.state, c.state ? c.state : 9) << c.ohms;
    EXPECT_EQ(s.impedanceIndicator.colour, c.state ? c.indicatorColour : 0x123456) << c.ohms;
  }
}

TEST(ElectrodeStatus, RailedIndicatorAndFreeze) {
  CElectrodeStatusqv s;
  s.railedPercent = 12.5;
  s.railedFlag = 1;
  // Mode 0 displays the railed percentage and updates railedIndicator; mode 1 does the same with
  // the impedance.
  EXPECT_EQ(s.update2StreamImpdncState(0), 1);
  EXPECT_EQ(s.displayValue, 12.5);
  EXPECT_EQ(s.railedIndicator.state, 1);
  s.railedFlag = 0;
  s.nearRailedFlag = 1;
  s.update2StreamImpdncState(0);
  EXPECT_EQ(s.railedIndicator.state, 2);
  EXPECT_EQ(s.railedIndicator.colour, 0x007DFF);
  // State 4 of the railed indicator freezes the impedance indicator too. The call returns 0 and,
  // although 1e7 ohms would otherwise give state 1, the state stays 0; only the mode is still
  // taken over.
  s.railedIndicator.state = 4;
  s.impedance = 1e7;
  EXPECT_EQ(s.update2StreamImpdncState(1), 0);
  EXPECT_EQ(s.streamImpedanceMode, 1);
  EXPECT_EQ(s.impedanceIndicator.state, 0);
}

TEST(ElectrodeStatus, ImpedanceGradeSwitchesPolynomialAt22) {
  auto cubic = [](double x) { return 0.0034 * x * x * x - 0.1443 * x * x + 3.1324 * x - 10.59; };
  auto quartic = [](double x) { return 9e-6 * x * x * x * x - 0.001 * x * x * x + 0.0409 * x * x + 0.6445 * x - 1; };
  // 22 itself still belongs to the cubic.
  for (double x : {0.0, 10.0, 22.0}) EXPECT_DOUBLE_EQ(CElectrodeStatusqv::convertImpedance2grade(x), cubic(x)) << x;
  for (double x : {22.0001, 50.0}) EXPECT_DOUBLE_EQ(CElectrodeStatusqv::convertImpedance2grade(x), quartic(x)) << x;
  // The curves do not meet at the switch, about 24.68 against 24.43, so the checks above can tell
  // which one was used.
  EXPECT_NE(cubic(22.0001), quartic(22.0001));
}

TEST(ElectrodeStatus, PercentIsPrintedWithTwoDecimalsAndGrouping) {
  // 1.005 prints as 1.00 because the nearest double lies slightly below it.
  struct Case {
    double v;
    const char* text;
  } cases[] = {{0, "0.00"},           {1.005, "1.00"},        {99.999, "100.00"}, {999.994, "999.99"},
               {1000, "1,000.00"},    {12345.678, "12,345.68"}, {1234567.891, "1,234,567.89"},
               {-1234.5, "-1,234.50"}};
  for (const Case& c : cases) EXPECT_EQ(CElectrodeStatusqv::formatPercent(c.v), c.text) << c.v;
}

namespace {
// Full scale of the board in microvolts: 2^23 x 4.5 / (2^23 - 1) x 10^6.
double fullScale() { return 8388608.0 * (4.5 / 8388607.0) * 1e6; }
}  // namespace

TEST(ElectrodeStatus, RailedCheck) {
  const double fs = fullScale();
  // Samples are fractions of full scale, so the largest magnitude gives the percentage directly:
  // -0.2 * fs reads 20.00%. With limits of 0 a tiny sample is railed though it prints 0.00%, while
  // exact zero is not. A constant signal gets its own text only below the railed limit.
  struct Case {
    const char* what;
    double railed, nearRailed;
    int checkConstant;
    std::vector<double> samples;
    const char* text;
    int flag, colour;
  } cases[] = {
      {"default limits, one non-zero sample", 0, 0, 0, {0, 0, 1e-3, 0}, "Railed 0.00% ", 1, 0x2D38E0},
      {"default limits, all zero", 0, 0, 0, {0, 0, 0}, "Not Railed 0.00% ", 0, 0x291201},
      {"below both", 90, 50, 0, {0.1 * fs, -0.2 * fs}, "Not Railed 20.00% ", 0, 0x291201},
      {"near railed", 90, 50, 0, {0.6 * fs, 0}, "Near Railed 60.00% ", 1, 0x0DB2DD},
      {"railed", 90, 50, 0, {0, -0.95 * fs}, "Railed 95.00% ", 1, 0x2D38E0},
      {"constant below the limits", 90, 50, 1, {0.1 * fs, 0.1 * fs, 0.1 * fs}, "Data from the board doesn't change", 1,
       0x2D38E0},
      {"constant above the railed limit", 90, 50, 1, {0.95 * fs, 0.95 * fs}, "Railed 95.00% ", 1, 0x2D38E0},
      {"changing with checkConstant", 90, 50, 1, {0.1 * fs, 0.2 * fs}, "Not Railed 20.00% ", 0, 0x291201},
  };
  for (const Case& c : cases) {
    CElectrodeStatusqv s(c.railed, c.nearRailed);
    // Without this mode the samples are not judged at all, as the end of the next test shows.
    s.railedCheckMode = 1;
    s.checkConstant = c.checkConstant;
    s.nearRailedFlag = 1;
    EXPECT_EQ(s.update2colorIndcator(c.samples.data(), static_cast<int>(c.samples.size())), 1) << c.what;
    EXPECT_EQ(s.railedText, c.text) << c.what;
    EXPECT_EQ(s.railedFlag, c.flag) << c.what;
    EXPECT_EQ(s.railedColour, c.colour) << c.what;
    EXPECT_EQ(s.nearRailedFlag, 0) << c.what;
  }
}

TEST(ElectrodeStatus, RailedCheckLooksAtTheLastThreeSeconds) {
  const double fs = fullScale();
  CElectrodeStatusqv s(90, 50);
  s.railedCheckMode = 1;
  std::vector<double> v(1000, 0.0);
  // Three seconds at the default 250 samples per second are 750 samples, so of 1000 the first 250
  // are skipped. Were index 249 included, the result would be 99 and not 30.
  v[249] = 0.99 * fs;  // outside the window 250..999
  v[250] = 0.3 * fs;
  s.update2colorIndcator(v.data(), 1000);
  EXPECT_NEAR(s.railedPercent, 30.0, 1e-5);
  std::vector<double> w(500, 0.0);
  w[0] = 0.4 * fs;  // 500 samples: all of them
  s.update2colorIndcator(w.data(), 500);
  EXPECT_NEAR(s.railedPercent, 40.0, 1e-5);

  // With the check off, the call still succeeds and resets flag and percentage but leaves the text
  // alone. An empty block returns 0.
  s.railedCheckMode = 0;
  s.railedFlag = 1;
  s.railedText = "old";
  EXPECT_EQ(s.update2colorIndcator(w.data(), 500), 1);
  EXPECT_EQ(s.railedFlag, 0);
  EXPECT_EQ(s.railedPercent, 0.0);
  EXPECT_EQ(s.railedText, "old");
  EXPECT_EQ(s.update2colorIndcator(w.data(), 0), 0);
}
