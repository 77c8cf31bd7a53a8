// The display layer of the dataset chain: shown channels, zoom, 2D colours and viewers.
#pragma once

#include "dataset/megdata/MEGData7Measure.h"

// Display state of the waveform windows.
class CMEGData8Show : public CMEGData7Measure {
 public:
  CMEGData8Show();
  ~CMEGData8Show() override;
};
