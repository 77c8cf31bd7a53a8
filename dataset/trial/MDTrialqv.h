// CMDTrialqv: the complete trial, with channel allocation, sample installation, copies of
// channel information and the placing of EEG electrodes.
#pragma once

#include "dataset/trial/MDTrial9FileC.h"

class CEEGelectrodeqv;

class CMDTrialqv : public CMDTrial9FileC {
 public:
  CMDTrialqv() = default;
  ~CMDTrialqv() override = default;

  // Replaces all channels by n new empty ones, current 0; 0 (and no channels) for n <= 0 or
  // when memory runs out.
  int allocateChannels(int n);
  // n blocks of `samples` values from data become the samples of channels 0 to n-1,
  // reallocating the channels when their number differs.
  int setChnlWaveData(int n, INT64 samples, const double* data);
  // Restores the working samples from the raw backup of the MEG channels, EEG channels or all.
  int copyRawData(bool meg, bool eeg, bool third, bool all);
  // The channel information of the source's channels, channel by channel; 0 for a null source.
  int copyTrialInfo(const CMDTrialqv* source);
  // The electrode goes to the first EEG electrode whose channel's recorded name equals its name.
  int setEEG_electrodes(const CEEGelectrodeqv* electrode);
  int setEEG_electrodesPositionMe(CPtrArray* positions);
  int setEEG_electrodesPositionPohemus(int number, double x, double y, double z);
};
