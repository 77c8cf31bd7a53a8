// CMeMontage ... CMeMontageqv: the live re-referencing of a trial's MEG and EEG measurement
// channels by the average of the modality's measurement channels (kind 1) or of its reference
// channels (kind 0), over the whole trial or over a range of samples just acquired. The waves
// are kept in the trial's four montageRefChannels.
#pragma once

#include "afx/Types.h"

class CMeAcqTrialqv;
class CMeAcgChannelqv;

class CMeMontage {
 public:
  int montageKind = -1;  // -1 none, 0 reference-channel average, 1 common average
  INT64 spareValue = 0;

 protected:
  enum Modality { kMeg = 0, kEeg = 1 };
  // Builds the wave of the modality over from ... to (both included), or with whole over every
  // sample of the trial, into its reference channel; 1 when built.
  int buildWave(CMeAcqTrialqv* trial, Modality m, INT64 from, INT64 to, bool whole = false);
  // Builds, then subtracts the wave from every measurement channel of the modality over the range.
  int subtractWave(CMeAcqTrialqv* trial, Modality m, INT64 from, INT64 to, bool whole = false);
  // The samples of the trial's channels: those of the first channel that has any, 0 without.
  static INT64 trialLength(const CMeAcqTrialqv* trial);
};

class CMeMontage02Prcs : public CMeMontage {
 public:
  int montageMeg(CMeAcqTrialqv* trial);
  int montageEeg(CMeAcqTrialqv* trial);

 protected:
  int checkInitMontageMEG(CMeAcqTrialqv* trial);
  int checkInitMontageEEG(CMeAcqTrialqv* trial);
};

class CMeMontage03Acq : public CMeMontage02Prcs {
 public:
  // The range from ... to, both included, with 0 <= from < to < the trial's length; the flag is
  // passed through and not used.
  int montageAcqMeg(CMeAcqTrialqv* trial, INT64 from, INT64 to, int flag);
  int montageAcqEeg(CMeAcqTrialqv* trial, INT64 from, INT64 to, int flag);
  // The EEG, then the MEG montage; the number of modalities montaged (0 to 2).
  int montageAcq(CMeAcqTrialqv* trial, INT64 from, INT64 to, int flag);

 protected:
  int checkInitMontageAcqMEG(CMeAcqTrialqv* trial, INT64 from, INT64 to, int flag);
  int checkInitMontageAcqEEG(CMeAcqTrialqv* trial, INT64 from, INT64 to, int flag);
};

class CMeMontageqv : public CMeMontage03Acq {};
