// The localisation layers of the dataset chain: MEG fiducials and head frame, EEG fiducial points.
#pragma once

#include "dataset/megdata/MEGData0SensorInfo.h"

// MEG fiducials in the dewar and head frames, head location, dewar region of interest.
class CMEGData1Localization01Meg : public CMEGData0SensorInfo {
 public:
  CMEGData1Localization01Meg() = default;
  ~CMEGData1Localization01Meg() override;
};

// EEG fiducial points.
class CMEGData1Localization02Eeg : public CMEGData1Localization01Meg {
 public:
  CMEGData1Localization02Eeg() = default;
  ~CMEGData1Localization02Eeg() override;
};
