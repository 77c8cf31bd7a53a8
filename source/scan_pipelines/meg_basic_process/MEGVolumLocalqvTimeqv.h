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

#include "source/cai_engines/source_scan_basic_process/ScanMatchLayer.h"
#include "source/cai_engines/source_scan_basic_process/ScanMomentLayer.h"
#include "source/scan_pipelines/meg_basic_process/MEGVolumLocalqvTime.h"

#include <cstdint>
#include <vector>

// The measured side of the block match of one window, made once per pass and read by every
// thread: the window's samples of the voxels' shared sensors (rows x sensors, row by row) and,
// per row, the mean, the sum of squares and the mean-removed sum of squares of those samples.
struct CBlockMatchWindow {
  std::vector<double> samples, mean, sumSq, centredSq;
  int64_t rows = 0;
  int64_t sensors = 0;
};

// One thread's projections of a block of voxels: per row of the window and voxel of the
// block, the samples on the voxel's kept left singular vectors (0 for a dropped one), and per
// voxel the sum of each kept vector over the sensors, with the voxel's singular values and
// right singular vectors side by side.
struct CBlockMatchWork {
  std::vector<double> vectors;      // sensors x (voxels x components)
  std::vector<double> projections;  // rows x (voxels x components)
  std::vector<double> vectorSums;   // voxels x components
  std::vector<double> singular;     // voxels x components: the kept singular values, 0 dropped
  std::vector<double> right;        // voxels x components x components: V, row by row
  std::vector<CSrcSnsMatchSums> sums;  // per row of a voxel
  int64_t first = 0;
  int64_t voxels = 0;
  int64_t components = 0;
};

class CMEGVolumLocalqvTime06MomBcmp : public CScanMomentLayer<CMEGVolumLocalqvTime02SrcSnsTrlSelect> {
 public:
  int _60bInitWavMtx4MomBcmp();
};

extern template class CScanMomentLayer<CMEGVolumLocalqvTime02SrcSnsTrlSelect>;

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

  // The block match: what _62 and _81 give, computed for many voxels at once where the
  // settings allow it: match type 1 on all sensors with a measure set that reads only its
  // sums, the SVD operator ready for every voxel in use, and one sensor set (the same channels
  // in the same order, at most three moment components) for all of them. The field of the
  // moment V diag(1/w) U^T b is U U^T b over the kept vectors, so the sums follow from the
  // projections U^T b, which are one matrix product per block of voxels. Results agree with
  // the per-voxel path to rounding.
  bool blockMatchApplies() const;
  // The trial's window w as the measured side; 0 when it cannot be built.
  int blockMatchWindow(CMDTrialqv* trial, int window, CBlockMatchWindow& out);
  // The projections of the window on the voxels [first, last); 0 when memory is short.
  int blockMatchProject(const CBlockMatchWindow& data, int64_t first, int64_t last, CBlockMatchWork& work) const;
  // For a voxel of the projected block and the rows [first, first + rows): the moments into
  // those rows of the moment matrix of window w, and into out + (r - first) x stride what _81
  // writes for row r (count: the room on entry, the values of every row on return); 0 for
  // nothing to store.
  int64_t blockMatchRows(const CBlockMatchWindow& data, CBlockMatchWork& work, int64_t voxel, int window, int64_t first,
                         int64_t rows, int64_t& count, double* out, int64_t stride);

 private:
  // The match of a unit-moment field: not defined; does nothing and returns 0.
  int64_t _81GetMatchCgcMn4BmeaBcmpBunit(int64_t, int, int64_t, int64_t&, double*) { return 0; }
};

class CMEGVolumLocalqvTime09ScanInfo : public CScanMatchLayer<CMEGVolumLocalqvTime08SrcImaging> {
 public:
  int checkPatternMatchParam();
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

  intptr_t hostContext = 0;
  SrcModelingCallback srcModelingCallback = nullptr;
};

extern template class CScanMatchLayer<CMEGVolumLocalqvTime08SrcImaging>;
