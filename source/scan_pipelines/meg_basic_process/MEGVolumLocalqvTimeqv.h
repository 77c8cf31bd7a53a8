// Layers 10 to 12 and the complete class of the MEG scan pipeline: the per-voxel operators and
// per-window work matrices, the moments of one voxel and sample, the values a result image
// stores for them (pattern-match statistics, then moment values), the matcher set-up, and the
// complete class with settings copies and the settings dialogs.
//
// A scan engine runs on its worker thread: gridDewar2VoxSnsLfx, fwdVoxSnsLf2InvsVoxSnsLf,
// checkdata4srcscan(1), _60aInitSrcSnsLfd4MomBcmp, _60bInitWavMtx4MomBcmp,
// checkPatternMatchParam; then per trial, window, voxel in use and row: _61a..., _62..., _81...
// Match types: 0 and 4 the cross-channel pick matcher (pair type 0, differences and sums; other
// pair types refused at set-up), 1 the amplitude matcher, 2 the gradient matcher, 3 the pick
// matcher; the pick matchers read the trial at the sample the engine passes.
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
  // The same; with a marked point the pick matchers read the trial at the absolute sample of
  // that point (no trigger shift), as the marker pipeline scans.
  int64_t matchValues(int64_t voxel, int window, int64_t sample, int64_t row, int64_t& count, double* out,
                      const MarkTrigClass* point);
  // The whole window at once for the SVD operator on a sensor set all voxels share: per row r
  // (slice r of the image) and voxel, the goodness of fit of the least-squares field in per
  // cent, as the amplitude matcher gives it (|Q^T b|^2 / |b|^2 with Q the voxel's kept left
  // singular vectors; 0 below 0, 100 for a zero field), then the moment V diag(1/w) Q^T b in
  // the following values, as many as the image holds. Q^T B is one matrix product per block
  // of voxels; results are the same for any thread count. 0, the image untouched past the
  // rows done, when the voxels do not share their sensors, an operator is not an SVD, memory
  // is short or the scan is stopped.
  int _82GetGofMom4Window(CMDTrialqv* trial, int window, CVolumSourcImagqv* image);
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
