// Entries of the frequency band, device, modality, duration and sample-rate lists.
#include "core/tables/AcquisitionLists.h"

// Defines the constant choice lists for the acquisition settings; there is no logic here, and
// readers pick entries by position or by field. The counts in the header fix the array lengths: a
// surplus entry fails to compile, while a missing one leaves a blank entry at the end. The band
// edges neither tile nor exclude each other: 12.5 Hz lies only in entry 0 and 85 Hz lies in both
// entries 8 and 9, so a lookup by frequency may not give one clear answer.
const FREQ_BAND g_freqBands[g_freqBandCount] = {
    {0, 1.0, 30.0, "Customize"},
    {1, 0.00001, 0.1, "Infra-slow: 0.0~0.1 Hz"},
    {2, 0.1, 1.0, "Slow:0.1-1"},
    {3, 1.0, 4.0, "Delta:1-4 Hz"},
    {4, 4.0, 8.0, "Theta:4-8 Hz"},
    {5, 8.0, 12.0, "Alpha:8-12 Hz"},
    {6, 13.0, 30.0, "Beta: 13-30Hz"},
    {7, 30.0, 60.0, "Low-gamma: 30-60Hz"},
    {8, 60.0, 90.0, "High-gamma: 60-90Hz"},
    {9, 80.0, 250.0, "Ripple: 80-250Hz"},
    {10, 250.0, 600.0, "Fast Ripple: 250-600Hz"},
    {11, 600.0, 1000.0, "HFOs: 600-1000Hz"},
    {12, 1000.0, 3000.0, "VHFOs:1000-3000Hz"},
};

// A separate copy of band 10's label, so a change to that label, or a wider new one, has to be
// repeated here.
const CString g_freqBandWidestLabel = "Fast Ripple: 250-600Hz";

const CString g_deviceFamilies[g_deviceFamilyCount] = {
    "Virtual MEG/EEG", "OpenBci EEGc", "OpenBci EEGw", "MutiBoard EEG", "QuSpin OPMs",
    "NI9205cDAQ9171", "BrnFlwTelEEG", "Zidore OPMs", "Not Implemented",
};

const CString g_deviceModels[g_deviceModelCount] = {
    "vMEG OPM21 ",
    "vEEG Wireless21 ",
    "OpenBci8ble Cyton EEG",
    "OpenBci16ble Daisy EEG",
    "OpenBci8wifi Cyton EEG",
    "OpenBci16wifi Daisy EEG",
    "Multi-board EEG 8_200c",
    "Multi-board EEG 16_400c",
    "QuSpin Magnetometers",
    "NI9205cDAQ9171 EEG32 Unipolar",
    "NI9205cDAQ9171 EEG16 Bipolar",
    "NI9205cDAQ9171 MEG32sc",
    "NI9205cDAQ9171 MEG16pd",
    "NI9205cDAQ9171 MEG32sc6Animal",
    "NI9205cDAQ9171 MEG32sc9Animal",
    "NI9205cDAQ9171 MEG32sc12Animal",
    "NI9205cDAQ9171 MEG32sc15Animal",
    "NI9205cDAQ9171 MEG32sc18Animal",
    "NI9205cDAQ9171 MEG32sc21Animal",
    "NI9205cDAQ9171 MEG32sc24Animal",
    "NI9205cDAQ9171 MEG32sc27Animal",
    "BrnFlw BleCom EEG 8c Cyton",
    "BrnFlw BleCom EEG 16c Daisy",
    "BrnFlw Wifi EEG 8c Cyton",
    "BrnFlw Wifi EEG 16c Daisy",
    "BrnFlw BleCom EEG 8c Galea",
    "BrnFlw Wifi EEG 8c Galea",
    "BrnFlw BleCom EEG 4c Ganglion",
    "BrnFlw Wifi EEG 4c Ganglion",
    "BrnFlw  EEG 4c Ganglion Native",
    "OpenBci4w Ganglion EEG",
    "Zidore Magnetometers",
    "WIFI Data Streamer",
    "Unimplemented",
};

// Has no "MutiBoard EEG" or "BrnFlwTelEEG", which shifts positions against g_deviceFamilies:
// "QuSpin OPMs" is 3 here and 4 there. An index into one list must not be used in the other.
const CString g_shortDeviceFamilies[g_shortDeviceFamilyCount] = {
    "Virtual MEG/EEG", "OpenBci EEGc", "OpenBci EEGw", "QuSpin OPMs",
    "NI9205cDAQ9171", "Zidore OPMs", "Not Implemented",
};

// Only the NI9205cDAQ9171 models, positions 9 to 20, match g_deviceModels in both place and text;
// "Zidore Magnetometers" is 8 here and 31 there.
const CString g_shortDeviceModels[g_shortDeviceModelCount] = {
    "OPM21 vMEG",
    "Wireless21 vEEG",
    "OpenBci8c Cyton EEG",
    "OpenBci16c Daisy EEG",
    "OpenBci8w Cyton EEG",
    "OpenBci16w Daisy EEG",
    "OpenBci4w Ganglion EEG",
    "QuSpin Magnetometers",
    "Zidore Magnetometers",
    "NI9205cDAQ9171 EEG32 Unipolar",
    "NI9205cDAQ9171 EEG16 Bipolar",
    "NI9205cDAQ9171 MEG32sc",
    "NI9205cDAQ9171 MEG16pd",
    "NI9205cDAQ9171 MEG32sc6Animal",
    "NI9205cDAQ9171 MEG32sc9Animal",
    "NI9205cDAQ9171 MEG32sc12Animal",
    "NI9205cDAQ9171 MEG32sc15Animal",
    "NI9205cDAQ9171 MEG32sc18Animal",
    "NI9205cDAQ9171 MEG32sc21Animal",
    "NI9205cDAQ9171 MEG32sc24Animal",
    "NI9205cDAQ9171 MEG32sc27Animal",
    "WIFI Data Streamer",
    "Unimplemented",
};

const CString g_modalities[g_modalityCount] = {"EEG", "EKG", "EMG", "MEG", "MKG", "MMG", "FMEG"};

const ACQ_MODE_WORD g_acqModeLive = {0, "Live"};
const ACQ_MODE_WORD g_acqModeImpedance = {1, "Impedance"};
const ACQ_CHANNEL_WORD g_acqPinChannel = {0, "PinChnl", 0};
const ACQ_CHANNEL_WORD g_acqAnalysisChannel = {1, "DataAnaChnl", 0};

const ACQ_DURATION g_acqDurations[g_acqDurationCount] = {
    {0, 4000.0, "4 sec", 0},
    {1, 5000.0, "5 sec", 0},
    {2, 7000.0, "7 sec", 0},
    {3, 10000.0, "10 sec", 0},
};

// Each step doubles the rate and lowers the command digit by one: position p has 250 * 2^p Hz and
// digit 6 - p, so position 2 is 1000 Hz with "~4".
const BOARD_SAMPLE_RATE g_boardSampleRates[g_boardSampleRateCount] = {
    {"250 Hz", 250.0, "~6"},
    {"500 Hz", 500.0, "~5"},
    {"1000 Hz", 1000.0, "~4"},
    {"2000 Hz", 2000.0, "~3"},
    {"4000 Hz", 4000.0, "~2"},
    {"8000 Hz", 8000.0, "~1"},
    {"16000 Hz", 16000.0, "~0"},
};

// This list and the next share one command text, so only the rate or label tells them apart.
const BOARD_SAMPLE_RATE g_boardSampleRate250[1] = {{"250 Hz", 250.0, "~~"}};
const BOARD_SAMPLE_RATE g_boardSampleRate125[1] = {{"125 Hz", 125.0, "~~"}};

// Positions are one lower than in g_boardSampleRates, but the command stays with its rate: 1000 Hz
// is position 1 here and still "~4".
const BOARD_SAMPLE_RATE g_wifiBoardSampleRates[g_wifiBoardSampleRateCount] = {
    {"500 Hz", 500.0, "~5"},
    {"1000 Hz", 1000.0, "~4"},
    {"2000 Hz", 2000.0, "~3"},
    {"4000 Hz", 4000.0, "~2"},
    {"8000 Hz", 8000.0, "~1"},
};

const CString g_daqInputModes[g_daqInputModeCount] = {"Unset", "NiAiSingle2Com32", "NiAiPair4Diff16"};
