// Layers 10 to 12 and the complete class of the MEG scan pipeline: the per-voxel operators and
// per-window work matrices, the moments of one voxel and sample, the values a result image
// stores for them (pattern-match statistics, then moment values), the matcher set-up, and the
// complete class with settings copies and the settings dialogs.
//
// A scan engine runs on its worker thread: gridDewar2VoxSnsLfx, fwdVoxSnsLf2InvsVoxSnsLf,
// checkdata4srcscan(1), _60aInitSrcSnsLfd4MomBcmp, _60bInitWavMtx4MomBcmp,
// checkPatternMatchParam; then per trial, window, voxel in use and row: _61a..., _62..., _81...
// Only the amplitude matcher is built: match type 1 ("LfdAmpMatch") scans; the other types are
// refused as not available.
#pragma once

#include "source/scan_pipelines/meg_basic_process/MEGVolumLocalqvTime.h"

#include <cstdint>

class CMEGVolumLocalqvTime06MomBcmp : public CMEGVolumLocalqvTime02SrcSnsTrlSelect {
 public:
  // The operator of every voxel in use; 0 naming the first voxel that fails.
  int _60aInitSrcSnsLfd4MomBcmp();
  int _60bInitWavMtx4MomBcmp();
  int _60cInitSelectTrl4SrcScan(int window, CMDTrialqv* trial);
  int _61aGetTimSnsMtx4SrcTrlSlc(int64_t voxel, CMDTrialqv* trial, int window);
  int _62GetMom4LfdTimData(int64_t voxel, int window, int64_t row);
};

class CMEGVolumLocalqvTime08SrcImaging : public CMEGVolumLocalqvTime06MomBcmp {
 public:
  // count: the room in out on entry, the values written on return; returns that number, 0 on
  // failure (nothing to store for this sample).
  int64_t _81GetMatchCgcMn4BmeaBcmp(int64_t voxel, int window, int64_t sample, int64_t row, int64_t& count,
                                    double* out);
};

class CMEGVolumLocalqvTime09ScanInfo : public CMEGVolumLocalqvTime08SrcImaging {
 public:
  int checkPatternMatchParam();
  int getSrcMomTimC(int window, int64_t row, int& components, double*& moments);
};

class CUnitBcmp {};
class CUnitBcmpqv : public CUnitBcmp {};

class CMEGVolumLocalqvTimeqv : public CMEGVolumLocalqvTime09ScanInfo {
 public:
  using SrcModelingCallback = int (*)(intptr_t, CMEGVolumLocalqvTimeqv*);

  CMEGVolumLocalqvTimeqv() = default;

  // The settings of other (a snapshot): windows, modes, flags, dataset, trial, dialog, stop
  // flag and the forward data pointer; the settings image as a copy of its own; the inverse
  // data shared without ownership. 0 for null.
  int setSettings(const CMEGVolumLocalqvTimeqv* other);
  int cbfshowDlgSrcModeling();
  int showDlgForwardSettings();
  int showDlgInverseSettings();

  intptr_t hostContext = 0;
  SrcModelingCallback srcModelingCallback = nullptr;
};
