// Entries of the EEG board channel, serial-port, amplifier, dongle and SD-card logging lists.
#include "core/tables/BoardSettingLists.h"

// Defines the default EEG board channels and the setting lists for the serial port, amplifier,
// dongle and SD card. The constructor takes the channel number last, yet sets it first, because
// members are initialized in the order of their declaration; first, value1 and value2 are not
// listed and keep their zero defaults. The sixteen records are separate objects, and the pointer
// table after them refers to them without copying.
BOARD_CHANNEL::BOARD_CHANNEL(const CStringA& name_, const CStringA& type_, const CStringA& pin_, int number)
    : channelNumber(number), name(name_), type(type_), pin(pin_) {}

const BOARD_CHANNEL g_boardChannel1("Fp1", "EEG", "1N", 1);
const BOARD_CHANNEL g_boardChannel2("Fp2", "EEG", "2N", 2);
const BOARD_CHANNEL g_boardChannel3("C3", "EEG", "3N", 3);
const BOARD_CHANNEL g_boardChannel4("C4", "EEG", "4N", 4);
const BOARD_CHANNEL g_boardChannel5("P7", "EEG", "5N", 5);
const BOARD_CHANNEL g_boardChannel6("P8", "EEG", "6N", 6);
const BOARD_CHANNEL g_boardChannel7("O1", "EEG", "7N", 7);
const BOARD_CHANNEL g_boardChannel8("O2", "EEG", "8N", 8);
const BOARD_CHANNEL g_boardChannel9("F7", "EEG", "9N", 9);
const BOARD_CHANNEL g_boardChannel10("F8", "EEG", "10N", 10);
const BOARD_CHANNEL g_boardChannel11("F3", "EEG", "11N", 11);
const BOARD_CHANNEL g_boardChannel12("F4", "EEG", "12N", 12);
const BOARD_CHANNEL g_boardChannel13("T7", "EEG", "13N", 13);
const BOARD_CHANNEL g_boardChannel14("T8", "EEG", "14N", 14);
const BOARD_CHANNEL g_boardChannel15("P3", "EEG", "15N", 15);
const BOARD_CHANNEL g_boardChannel16("P4", "EEG", "16N", 16);

// Positions count from 0 and channel numbers from 1, so channel n is at n - 1: entry 12 is channel
// 13, "T7".
const BOARD_CHANNEL* const g_defaultBoardChannels[g_boardChannelCount] = {
    &g_boardChannel1,  &g_boardChannel2,  &g_boardChannel3,  &g_boardChannel4,
    &g_boardChannel5,  &g_boardChannel6,  &g_boardChannel7,  &g_boardChannel8,
    &g_boardChannel9,  &g_boardChannel10, &g_boardChannel11, &g_boardChannel12,
    &g_boardChannel13, &g_boardChannel14, &g_boardChannel15, &g_boardChannel16,
};

// These are constant names, not numbers: reading "CBR_9600" as a number does not give 9600.
const CString g_serialBaudRates[g_serialBaudRateCount] = {
    "CBR_110",   "CBR_300",   "CBR_600",   "CBR_1200",   "CBR_2400",
    "CBR_4800",  "CBR_9600",  "CBR_14400", "CBR_19200",  "CBR_38400",
    "CBR_56000", "CBR_57600", "CBR_115200", "CBR_128000 ", "CBR_256000 ",
};

const CString g_serialParity[g_serialParityCount] = {"NoParity", "OddParity", "EvenParity", "MarkParity",
                                                     "SpaceParity"};

const CString g_serialDataBits[g_serialDataBitsCount] = {"4", "5", "6", "7", "8"};

// The position is not the number of stop bits: position 1 means 1.5 and position 2 means 2.
const CString g_serialStopBits[g_serialStopBitsCount] = {"1 Stopbit", "1.5 Stopbit", "2 Stopbit"};

const CStringA g_ampTestSignals[g_ampTestSignalCount] = {
    "To inter GND(VDD-VSS)", "1xAmp slow pulse", "1xAmp fast pulse",
    "DC signal",             "2xAmp slow pulse", "2xAmp fast pulse",
};

const CStringA g_ampInputModes[g_ampInputModeCount] = {
    "Normal", "Shorted", "BIAS Meas", "MVDD", "Temp", "Test Signals", "BIAS DRP", "BIAS DRN",
};

const CStringA g_ampTestSignalsShort[g_ampTestSignalCount] = {
    "To inter GND(VDD-VSS", "1xAmp slow pulse", "1xAmp fast pulse",
    "DC signal",            "2xAmp slow pulse", "2xAmp fast pulse",
};

// Each text is the g_ampInputModes entry of the same position with "ADSI " in front, so both lists
// must keep the same order.
const CStringA g_ampInputModesShort[g_ampInputModeCount] = {
    "ADSI Normal", "ADSI Shorted",      "ADSI BIAS Meas", "ADSI MVDD",
    "ADSI Temp",   "ADSI Test Signals", "ADSI BIAS DRP",  "ADSI BIAS DRN",
};

// The codes are not consecutive (5, 6, 10), so take the code field and do not compute it from the
// position.
const DONGLE_BAUD_RATE g_dongleBaudRates[g_dongleBaudRateCount] = {
    {0, 115200, 5, "115200 Default"},
    {1, 230400, 6, "230400 High-Speed"},
    {2, 921600, 10, "921600 Hyper-Speed"},
};

// The command letters follow no formula from the number, so keep each letter beside its duration.
const SD_CARD_LOGGING g_sdCardLogging[g_sdCardLoggingCount] = {
    {0, "Do not write to SD...", ""},
    {1, "5 minute maximum", "A"},
    {2, "15 minute maximum", "S"},
    {3, "30 minute maximum", "F"},
    {4, "1 hour maximum", "G"},
    {5, "2 hour maximum", "H"},
    {6, "4 hour maximum", "J"},
    {7, "12 hour maximum", "K"},
    {8, "24 hour maximum", "L"},
};

// The number -1 keeps this record apart from choices 0 to 8 and must not serve as an index. Its
// "j" differs only in case from the "J" that starts 4-hour logging, so commands must not be
// case-folded.
const SD_CARD_LOGGING g_sdCardStopLogging = {-1, "Stop Logging and Close SD File", "j"};
