// The processing layer of the dataset chain: channel flags for all trials, re-sampling, segments.
#pragma once

#include "dataset/megdata/MEGData1Localization.h"

// Channel flags for all trials, re-sampling, segment cut and removal, filter settings.
class CMEGData2Process : public CMEGData1Localization02Eeg {
 public:
  CMEGData2Process() = default;
  ~CMEGData2Process() override;
};
