// The built-in EEG board lists: default board channels, serial-port setting names, amplifier
// test signals and input modes, radio dongle baud rates and SD-card logging choices.
#pragma once

#include "afx/String.h"

// One channel of the EEG board. A record made from name, type, pin and channel number holds
// those and zeros everywhere else.
struct BOARD_CHANNEL {
  BOARD_CHANNEL() = default;
  BOARD_CHANNEL(const CStringA& name, const CStringA& type, const CStringA& pin, int channelNumber);

  int first = 0;
  int channelNumber = 0;
  CStringA name;
  CStringA type;
  float value1[2] = {0.0f, 0.0f};
  CStringA pin;
  float value2[2] = {0.0f, 0.0f};
};

// A baud rate of the radio dongle with the byte code that selects it.
struct DONGLE_BAUD_RATE {
  int number;
  int baud;
  unsigned char code;
  CString label;
};

// An SD-card logging choice with the board command that starts it (empty: do not log).
struct SD_CARD_LOGGING {
  int number;
  CStringA label;
  CStringA command;
};

// The sixteen default board channels: Fp1 "1N" to P4 "16N", type "EEG".
extern const BOARD_CHANNEL g_boardChannel1;
extern const BOARD_CHANNEL g_boardChannel2;
extern const BOARD_CHANNEL g_boardChannel3;
extern const BOARD_CHANNEL g_boardChannel4;
extern const BOARD_CHANNEL g_boardChannel5;
extern const BOARD_CHANNEL g_boardChannel6;
extern const BOARD_CHANNEL g_boardChannel7;
extern const BOARD_CHANNEL g_boardChannel8;
extern const BOARD_CHANNEL g_boardChannel9;
extern const BOARD_CHANNEL g_boardChannel10;
extern const BOARD_CHANNEL g_boardChannel11;
extern const BOARD_CHANNEL g_boardChannel12;
extern const BOARD_CHANNEL g_boardChannel13;
extern const BOARD_CHANNEL g_boardChannel14;
extern const BOARD_CHANNEL g_boardChannel15;
extern const BOARD_CHANNEL g_boardChannel16;
inline constexpr int g_boardChannelCount = 16;
// The same sixteen in channel order, for callers that walk them.
extern const BOARD_CHANNEL* const g_defaultBoardChannels[g_boardChannelCount];

inline constexpr int g_serialBaudRateCount = 15;
inline constexpr int g_serialParityCount = 5;
inline constexpr int g_serialDataBitsCount = 5;
inline constexpr int g_serialStopBitsCount = 3;
inline constexpr int g_ampTestSignalCount = 6;
inline constexpr int g_ampInputModeCount = 8;
inline constexpr int g_dongleBaudRateCount = 3;
inline constexpr int g_sdCardLoggingCount = 9;

// Names of the serial baud-rate constants; the last two end in a blank.
extern const CString g_serialBaudRates[g_serialBaudRateCount];
// In the order of the parity values 0 to 4.
extern const CString g_serialParity[g_serialParityCount];
// The number of data bits is the position + 4.
extern const CString g_serialDataBits[g_serialDataBitsCount];
// In the order of the stop-bit values 0 to 2.
extern const CString g_serialStopBits[g_serialStopBitsCount];

extern const CStringA g_ampTestSignals[g_ampTestSignalCount];
// In the order of the amplifier's channel input multiplexer codes 0 to 7.
extern const CStringA g_ampInputModes[g_ampInputModeCount];
// The versions of the EXG and OpenBCI controls.
extern const CStringA g_ampTestSignalsShort[g_ampTestSignalCount];
extern const CStringA g_ampInputModesShort[g_ampInputModeCount];

extern const DONGLE_BAUD_RATE g_dongleBaudRates[g_dongleBaudRateCount];
extern const SD_CARD_LOGGING g_sdCardLogging[g_sdCardLoggingCount];
// Ends logging and closes the SD file.
extern const SD_CARD_LOGGING g_sdCardStopLogging;
