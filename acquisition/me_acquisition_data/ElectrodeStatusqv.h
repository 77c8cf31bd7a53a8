// CAcqDataStatus ... CElectrodeStatusqv: the live state of one electrode and of the EEG board
// input behind it (lead-off test, board settings, impedance grade, railed detection).
#pragma once

#include <vector>

#include "afx/String.h"
#include "afx/Types.h"

// Result of isCheckingImpedanceOnAnyChannelsNorP: board channel and the tested input ("N" or
// "P"). The caller owns and deletes it.
struct AcqPair {
  BYTE channel = 0;
  CStringA input;
};

// Description of the electrode line that every status object starts from.
struct AcqElectrodeEntry {
  int value1 = 0;
  int value2 = 1;
  CStringA text1;
  CStringA text2 = "EEG";
  float f1 = 0;
  float f2 = 0;
  CStringA text3;
  float f3 = 0;
  float f4 = 0;
};

struct AcqIndicator {
  int state = 0;
  int colour = 0x7D7D7D;
};

class CAcqDataStatus {
 public:
  static constexpr int kBoardRows = 27;
  static constexpr int kBoardChannels = 16;
  // Letters of the board channels 0 to 15 in its command strings.
  static constexpr const char* kChannelLetters = "12345678QWERTYUI";

  CAcqDataStatus() = default;
  CAcqDataStatus(double railedLimit, double nearRailedLimit);
  CAcqDataStatus(const CAcqDataStatus&) = default;
  CAcqDataStatus& operator=(const CAcqDataStatus&) = default;
  virtual ~CAcqDataStatus() = default;

  // Lead-off command "z<letter><p><n>Z" for one channel; sets impedanceMeasuring. Returns 1.
  int setCheckingImpedance4cmd(int channel, BYTE on, CStringA& command);
  // Switches the test of one input on or off in the settings table and builds the
  // channel-settings command followed by the lead-off command. Returns 1.
  int setCheckingImpedance4cmdx(int channel, BYTE on, BYTE negative, CStringA& command);
  int isCheckingImpedanceC(int channel);
  int isCheckingImpedanceNorP(int unused, BYTE negative) const;
  AcqPair* isCheckingImpedanceOnAnyChannelsNorP() const;
  int isCheckingImpedanceOnChannel();
  int forceStopImpedanceFrontEnd(int channel, BYTE negative);

  CStringA auxText1;
  CStringA auxText2;
  int boardChannel = 0;
  int statusWord = 0;
  CStringA portName;
  CStringA netAddress;
  int statusInt1 = 0;
  int statusInt2 = 0;
  double statusValue1 = 0.0;
  double statusValue2 = 0.0;
  double statusValue3 = 0.0;
  double statusValue4 = 140000.0;
  double statusValue5 = 140000.0;
  double statusValue6 = 140000.0;
  double impedance = 140000.0;
  double measureStart = 140000.0;
  double measureEnd = 140000.0;
  std::vector<double> values;
  int impedanceMeasuring = 0;
  int checkingN = 0;
  int checkingP = 0;
  BYTE railedFlag = 0;
  double railedThreshold = 0.0;
  BYTE nearRailedFlag = 0;
  double nearRailedThreshold = 0.0;
  double railedPercent = 0.0;
  CStringA railedText;
  int colourNotRailed = 0x291201;
  int colourNearRailed = 0x0DB2DD;
  int colourRailed = 0x2D38E0;
  int railedColour = 0x291201;
  int statusWord2 = 0;
  int railedCheckMode = 0;
  double sampleRate = 250.0;
  int checkConstant = 0;
  int boardSettings[kBoardRows][kBoardChannels] = {};
  double boardValue = 24.0;
  BYTE boardFlag = 0;
  AcqElectrodeEntry electrodeEntry;
  CStringA auxText3;
  CStringA auxText4;
  LONGLONG statusValue7 = 0;
  double displayValue = 0.0;
  CStringA auxText5;
  AcqIndicator railedIndicator;
  AcqIndicator impedanceIndicator;
  int statusInt3 = 0;
  LONGLONG statusValue8 = 0;
  LONGLONG statusValue9 = 0;
  BYTE statusFlag1 = 0;
  BYTE streamImpedanceMode = 0;
  BYTE statusFlag2 = 0;
};

class CAcqDataStatusqv : public CAcqDataStatus {
 public:
  using CAcqDataStatus::CAcqDataStatus;

  static int getFftSize4SampleRate(double rate);
  // Population standard deviation; 0.0 for an empty vector.
  static double stdx(const std::vector<double>& v);
};

class CElectrodeStatus : public CAcqDataStatusqv {
 public:
  using CAcqDataStatusqv::CAcqDataStatusqv;

  int getImpedanceColor() const;
  static double convertImpedance2grade(double x);
  // Railed check of the last 3 seconds of samples; 0 for count < 1, else 1.
  int update2colorIndcator(const double* samples, int count, int unused = 0);
  int update2StreamImpdncState(BYTE impedanceMode);
  // The railed percent as the status texts show it: two decimals with ',' grouping.
  static CStringA formatPercent(double percent);
};

class CElectrodeStatusqv : public CElectrodeStatus {
 public:
  using CElectrodeStatus::CElectrodeStatus;
};
