// The built-in lists of frequency bands, device families and models, modalities, acquisition
// mode words, durations, board sample rates and data-acquisition card input modes.
#pragma once

#include "afx/String.h"

// A frequency band; number equals the band's position in g_freqBands.
struct FREQ_BAND {
  int number;
  double lowHz;
  double highHz;
  CString label;
};

// A numbered word of the acquisition modes.
struct ACQ_MODE_WORD {
  int number;
  CString word;
};

// A numbered word of the acquisition channel kinds, with one further integer.
struct ACQ_CHANNEL_WORD {
  int number;
  CString word;
  int extra;
};

// A recording duration choice.
struct ACQ_DURATION {
  int number;
  double durationMs;
  CString label;
  int extra;
};

// A sample rate of the EEG board with the board's command text that selects it.
struct BOARD_SAMPLE_RATE {
  CString label;
  double rateHz;
  CStringA command;
};

inline constexpr int g_freqBandCount = 13;
inline constexpr int g_deviceFamilyCount = 9;
inline constexpr int g_deviceModelCount = 34;
inline constexpr int g_shortDeviceFamilyCount = 7;
inline constexpr int g_shortDeviceModelCount = 23;
inline constexpr int g_modalityCount = 7;
inline constexpr int g_acqDurationCount = 4;
inline constexpr int g_boardSampleRateCount = 7;
inline constexpr int g_wifiBoardSampleRateCount = 5;
inline constexpr int g_daqInputModeCount = 3;

// Entry 0 is the user's own band (preset 1 to 30 Hz). The edges stand as given, whatever the
// labels say: band 1 starts at 0.00001 Hz, high-gamma and ripple overlap.
extern const FREQ_BAND g_freqBands[g_freqBandCount];
// The widest band label; a band drop-down list is sized to it.
extern const CString g_freqBandWidestLabel;

extern const CString g_deviceFamilies[g_deviceFamilyCount];
// Trailing and doubled blanks are part of the texts.
extern const CString g_deviceModels[g_deviceModelCount];
// The shorter family and model lists of the EXG and OpenBCI controls.
extern const CString g_shortDeviceFamilies[g_shortDeviceFamilyCount];
extern const CString g_shortDeviceModels[g_shortDeviceModelCount];
extern const CString g_modalities[g_modalityCount];

extern const ACQ_MODE_WORD g_acqModeLive;
extern const ACQ_MODE_WORD g_acqModeImpedance;
extern const ACQ_CHANNEL_WORD g_acqPinChannel;
extern const ACQ_CHANNEL_WORD g_acqAnalysisChannel;
extern const ACQ_DURATION g_acqDurations[g_acqDurationCount];

extern const BOARD_SAMPLE_RATE g_boardSampleRates[g_boardSampleRateCount];
extern const BOARD_SAMPLE_RATE g_boardSampleRate250[1];
extern const BOARD_SAMPLE_RATE g_boardSampleRate125[1];
// The Wi-Fi board has no 250 Hz rate.
extern const BOARD_SAMPLE_RATE g_wifiBoardSampleRates[g_wifiBoardSampleRateCount];

extern const CString g_daqInputModes[g_daqInputModeCount];
