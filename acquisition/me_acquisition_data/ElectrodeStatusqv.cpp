/*
 * Builds the text commands that switch impedance checking on a board channel, and turns samples
 * and impedance values into percentages, texts and colours for display. The command side records
 * which input, positive or negative, is under test and on which channel, and the query methods
 * answer from that record. On the display side, update2colorIndcator measures the latest samples
 * against full scale, and update2StreamImpdncState then shows either that result or the impedance.
 * The first must therefore run before the second for the shown percentage to be current.
 */
#include "acquisition/me_acquisition_data/ElectrodeStatusqv.h"

#include <cfloat>
#include <cmath>

namespace {

bool validBoardChannel(int channel) { return channel >= 0 && channel < CAcqDataStatus::kBoardChannels; }

// Does not check its index; callers test validBoardChannel first.
char channelLetter(int channel) { return CAcqDataStatus::kChannelLetters[channel]; }

// Positive '1' and negative '0' give "z", the channel's letter, "10" and "Z".
CStringA leadOffCommand(int channel, char positive, char negative) {
  CStringA text;
  text.Format("z%c%c%cZ", channelLetter(channel), positive, negative);
  return text;
}

// Full scale of the board's 24-bit converter in microvolts.
const double kFullScale = 8388608.0 * (4.5 / (8388608.0 - 1.0)) * 1000000.0;

}  // namespace

CAcqDataStatus::CAcqDataStatus(double railedLimit, double nearRailedLimit)
    : railedThreshold(railedLimit), nearRailedThreshold(nearRailedLimit) {}

int CAcqDataStatus::setCheckingImpedance4cmd(int channel, BYTE on, CStringA& command) {
  // The channel indexes the letters and the settings table: refuse one the board does not have.
  if (!validBoardChannel(channel)) return 0;
  // Off clears both inputs. Otherwise row 4 of the channel's settings picks the input: 1 tests the
  // negative one, any other value the positive one.
  if (!on)
    command = leadOffCommand(channel, '0', '0');
  else if (boardSettings[4][channel] == 1)
    command = leadOffCommand(channel, '0', '1');
  else
    command = leadOffCommand(channel, '1', '0');
  impedanceMeasuring = 1;
  return 1;
}

int CAcqDataStatus::setCheckingImpedance4cmdx(int channel, BYTE on, BYTE negative, CStringA& command) {
  if (!validBoardChannel(channel)) return 0;
  if (on) {
    // Rows 1 to 5 take the test settings, and row 0 is left alone. Switching off copies rows 10 to
    // 14 back over them, so those rows must hold the normal settings by then.
    const int testRows[5] = {1, 0, 1, 0, 0};
    for (int r = 0; r < 5; ++r) boardSettings[1 + r][channel] = testRows[r];
  } else {
    for (int r = 0; r < 5; ++r) boardSettings[1 + r][channel] = boardSettings[10 + r][channel];
  }
  // With row 0 at 0 and the test rows set, this gives "x", the letter, "010100" and "X"; the
  // lead-off command follows in the same string.
  CStringA settings;
  settings.Format("x%c%d%d%d%d%d%dX", channelLetter(channel), boardSettings[0][channel], boardSettings[1][channel],
                  boardSettings[2][channel], boardSettings[3][channel], boardSettings[4][channel],
                  boardSettings[5][channel]);
  CStringA leadOff;
  if (!on)
    leadOff = leadOffCommand(channel, '0', '0');
  else if (negative)
    leadOff = leadOffCommand(channel, '0', '1');
  else
    leadOff = leadOffCommand(channel, '1', '0');
  command = settings + leadOff;
  if (negative)
    checkingN = on;
  else
    checkingP = on;
  boardChannel = channel;
  return 1;
}

// Not a pure query: the channel passed in is stored and is what
// isCheckingImpedanceOnAnyChannelsNorP reports afterwards.
int CAcqDataStatus::isCheckingImpedanceC(int channel) {
  boardChannel = channel;
  return (checkingN || checkingP) ? 1 : 0;
}

int CAcqDataStatus::isCheckingImpedanceNorP(int, BYTE negative) const { return negative ? checkingN : checkingP; }

// The caller owns the returned pair. Null means that no check is running or that the allocation
// failed. If both inputs are marked, "N" is reported.
AcqPair* CAcqDataStatus::isCheckingImpedanceOnAnyChannelsNorP() const {
  if (!checkingN && !checkingP) return nullptr;
  auto* pair = new (std::nothrow) AcqPair;
  if (!pair) return nullptr;
  pair->channel = static_cast<BYTE>(boardChannel & 0xFF);
  pair->input = checkingN ? "N" : "P";
  return pair;
}

int CAcqDataStatus::isCheckingImpedanceOnChannel() {
  if (checkingN || checkingP) {
    boardChannel = 0;
    return 0;
  }
  boardChannel = 15;
  return -1;
}

// Clears the flag only. No command is built and the settings rows stay as they are;
// setCheckingImpedance4cmdx with on 0 does both.
int CAcqDataStatus::forceStopImpedanceFrontEnd(int channel, BYTE negative) {
  if (channel == -1) return 0;
  if (negative)
    checkingN = 0;
  else
    checkingP = 0;
  return 1;
}

// Each limit belongs to the larger size: 125 gives 512 and 500 gives 1024. At 250 samples per
// second the size is 512, about 0.49 Hz per bin.
int CAcqDataStatusqv::getFftSize4SampleRate(double rate) {
  if (rate < 125) return 256;
  if (rate < 500) return 512;
  if (rate < 1000) return 1024;
  return 2048;
}

// Population deviation, divided by n and not n - 1: for 1 and 3 the result is 1.
double CAcqDataStatusqv::stdx(const std::vector<double>& v) {
  if (v.empty()) return 0.0;
  double sum = 0.0;
  for (double x : v) sum += x;
  const double mean = sum / static_cast<double>(v.size());
  double sq = 0.0;
  for (double x : v) sq += (x - mean) * (x - mean);
  return std::sqrt(sq / static_cast<double>(v.size()));
}

int CElectrodeStatus::getImpedanceColor() const {
  if (values.empty()) return 0xFF0000;
  // The limits are in thousands, so an impedance of 800000 is compared as 800. FLT_MIN stands in
  // for "above zero".
  const double k = impedance / 1000.0;
  if (k > 2500) return 0x0000FF;
  if (k > 750 && k < 2500) return 0x00FFFF;
  if (k < 750 && k > FLT_MIN) return 0x00FF00;
  return 0x291201;
}

// Two fitted curves that nearly meet at 22, with about 24.68 on the left and 24.43 on the right.
// The result is not clamped: 0 gives -10.59.
double CElectrodeStatus::convertImpedance2grade(double x) {
  if (x <= 22) return 0.0034 * x * x * x - 0.1443 * x * x + 3.1324 * x - 10.59;
  return 9e-6 * x * x * x * x - 0.001 * x * x * x + 0.0409 * x * x + 0.6445 * x - 1;
}

CStringA CElectrodeStatus::formatPercent(double percent) {
  CStringA plain;
  plain.Format("%.2f", percent);
  std::string s(plain.GetString(), static_cast<size_t>(plain.GetLength()));
  size_t begin = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
  size_t point = s.find('.');
  if (point == std::string::npos) point = s.size();
  // Only runs of digits are grouped ("inf" and "nan" stay as they are).
  for (size_t i = begin; i < point; ++i)
    if (s[i] < '0' || s[i] > '9') return plain;
  // Works from the point leftwards, so an insertion does not shift the places still to come:
  // 1234567.89 becomes 1234,567.89 and then 1,234,567.89.
  for (size_t at = point; at > begin + 3; at -= 3) s.insert(at - 3, 1, ',');
  return CStringA(s.c_str());
}

int CElectrodeStatus::update2colorIndcator(const double* samples, int count, int) {
  // Reset before the early returns, so an empty block leaves no old flags behind.
  railedPercent = 0;
  railedFlag = 0;
  nearRailedFlag = 0;
  if (count < 1 || !samples) return 0;
  if (railedCheckMode != 1) return 1;
  // Only the last three seconds count: at 250 samples per second and 1000 samples, the scan starts
  // at 750 before the end, index 250.
  const long long span = static_cast<long long>(std::trunc(sampleRate * 3));
  const long long first = std::max<long long>(0, static_cast<long long>(count) - span);
  float maxAbs = 0.0f;
  bool constant = checkConstant != 0;
  for (long long i = first; i < count; ++i) {
    const float a = static_cast<float>(std::fabs(samples[i]));
    if (a > maxAbs) maxAbs = a;
    // Data counts as changing once a sample differs from its predecessor and is itself not close
    // to zero. The i > first test keeps the comparison inside the window.
    if (constant && i > first && std::fabs(samples[i] - samples[i - 1]) > 1e-5 && std::fabs(samples[i]) > 1e-5)
      constant = false;
  }
  // A peak of 2250000 microvolts gives about 50 percent.
  railedPercent = static_cast<double>(maxAbs) / kFullScale * 100.0;
  const CStringA p = formatPercent(railedPercent);
  railedText = "Not Railed " + p + "% ";
  railedColour = colourNotRailed;
  if (railedPercent > nearRailedThreshold) {
    railedFlag = 1;
    railedText = "Near Railed " + p + "% ";
    railedColour = colourNearRailed;
  }
  // Tested after the near limit so that it overrides that text. Unchanging data is reported only
  // below the railed limit.
  if (railedPercent > railedThreshold) {
    railedFlag = 1;
    railedText = "Railed " + p + "% ";
    railedColour = colourRailed;
  } else if (constant) {
    railedFlag = 1;
    railedText = "Data from the board doesn't change";
    railedColour = colourRailed;
  }
  return 1;
}

int CElectrodeStatus::update2StreamImpdncState(BYTE impedanceMode) {
  streamImpedanceMode = impedanceMode;
  // State 4 locks the indicators and the shown value; the mode has already been stored.
  if (railedIndicator.state == 4) return 0;
  if (impedanceMode) {
    const double k = impedance / 1000.0;
    displayValue = k;
    if (k > 2500)
      impedanceIndicator = {1, 0x0000FF};
    else if (k > 750 && k < 2500)
      impedanceIndicator = {2, 0x007DFF};
    else if (k > FLT_MIN && k < 750)
      impedanceIndicator = {3, 0x00FF00};
  } else {
    // Percentage and flag come from the last update2colorIndcator call.
    displayValue = railedPercent;
    if (railedFlag)
      railedIndicator = {1, 0x0000FF};
    else if (nearRailedFlag)
      railedIndicator = {2, 0x007DFF};
  }
  return 1;
}
