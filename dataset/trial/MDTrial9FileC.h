// CMDTrial9FileC: trial files chosen in file dialogs.
#pragma once

#include "dataset/trial/MDTrial9FileBRecord.h"

// Trial files chosen in file dialogs.
class CMDTrial9FileC : public CMDTrial9FileBRecord {
 public:
  CMDTrial9FileC() = default;
  ~CMDTrial9FileC() override = default;

  // Reads a trial file the user picks into this trial; the trial file path stays as it was.
  // 0 when cancelled or the file cannot be opened (silently), or when reading fails ("Open
  // trail data error!").
  int openTrialStd();
  // Writes this trial under a name the user picks (".trl" added when the name lacks it); an
  // existing file is replaced only when the whole trial was written. 0 when cancelled, refused
  // or not creatable (silently), or when writing fails ("Save trail data error!").
  int saveTrialStd();
};
