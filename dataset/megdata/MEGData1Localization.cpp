// The MEG and EEG localisation layers of the dataset chain.
#include "dataset/megdata/MEGData1Localization.h"

CMEGData1Localization01Meg::~CMEGData1Localization01Meg() = default;
CMEGData1Localization02Eeg::~CMEGData1Localization02Eeg() = default;
