// The electrode file (".epos", "ELECTRODINFOFILE" 20170726) and the SEEG file (".seeg",
// "SEEGINFO" 20171006) of an acquisition: written from the current trial, read into the current
// trial or into every trial in memory. The data set's electrode and SEEG file layer works
// through this view of its trial slots.
#pragma once

#include "afx/String.h"

class CArchive;
class CMeAcqTrialqv;

class CAcqElectrodeSeegFiles {
 public:
  static constexpr int kElectrodeVersion = 20170726;
  static constexpr int kSeegVersion = 20171006;

  // trials: null or count slots (a slot may be null); current: the data set's current index.
  CAcqElectrodeSeegFiles(CMeAcqTrialqv** trials, int count, int current)
      : trials_(trials), count_(count), current_(current) {}

  // The dialogs around the files; 1 when a file was created or opened (whatever its read gave),
  // 0 when the dialog was cancelled or the file could not be created or opened.
  int saveElectrodesInfo();
  int openElectrodeInfo(bool allTrials);
  int saveSeegInfo();
  int openSeegInfo(bool allTrials);

  int serializeElectrodeInfo(CArchive& ar, bool allTrials);
  int serializeElectrodeInfo20170726(CArchive& ar, bool allTrials);
  int serializeSeegInfo(CArchive& ar, bool allTrials);
  int serializeSeegInfo20171006(CArchive& ar, bool allTrials);

  // The slot at the current index brought below the count and then to at least 0; null if none.
  CMeAcqTrialqv* currentTrial() const;

 private:
  int saveChosen(const char* filter, const char* extension, bool electrodes);
  int openChosen(const char* filter, bool electrodes, bool allTrials);

  CMeAcqTrialqv** trials_;
  int count_;
  int current_;
};
