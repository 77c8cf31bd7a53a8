// CVlmSrc2CohImgPrc ... CVlmSrc2CohImgPrcqv: the conversion of volume source images into volume
// source network images. The grid is coarsened into cubes of `stepDilution` voxels per edge (the
// network's nodes); for every window start t and every ordered pair of nodes one connection
// strength is computed from the item's time courses at matching voxels of the two cubes: the
// Pearson correlation or the covariance of a window of `timeWindow` slices against the window
// `timeDelay` slices later, averaged over the cube (accumulation) or the one of largest
// magnitude (best). Pairs of nodes whose corners lie within `minDistance` voxels (Euclidean)
// stay 0. A run converts the selected images of the current trial, of every trial, or of the
// trials marked by one trigger class; its results reach each trial only when that trial's
// conversions have all succeeded, through the delivery hook (the dialog's worker hands them to
// the user-interface thread).
#pragma once

#include "afx/String.h"
#include "dsp/algebra/Correlation.h"
#include "dsp/algebra/Covariance.h"
#include "outside/matrix/Matrix2D.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CArrayMEDataSetqv;
class CMarkerDataqv;
class CMDTrialqv;
class CMEGDataqv;
class CVolumSourcCoherencImagqv;
class CVolumSourcImagqv;
class CWnd;

namespace vlmsrc2coh {

// What one conversion computes; the source is [slice][x][y][z][item] as the source image lays
// out its values. The conversion of source images and the waveform coherence scan both compute
// their networks here.
struct BlockNetworkSettings {
  int measure = 0;        // 0 Pearson correlation, 1 covariance (means removed, divided by the window)
  int localMode = 0;      // 0 average over the cube's voxel pairs, 1 the value of largest magnitude
  int64_t window = 10;    // slices per window
  int64_t delay = 0;      // slices between the first and the second window
  int64_t step = 4;       // cube edge in voxels
  double minDistance = 6; // node pairs not farther apart (voxels) stay 0
  // Combine with the values already in out instead of replacing them: the average adds its
  // value, the best replaces the kept one only when its magnitude is strictly greater; pairs too
  // close keep theirs. Used to accumulate the segments of a scan into one slice.
  bool accumulate = false;
  int threads = 0;        // worker threads; 0: one per core
  int64_t rowsPerBlock = 0;  // node rows a work item computes; 0: as many as keep its products near 32 MB
  const std::atomic<int32_t>* stop = nullptr;  // nonzero: end after the slices under way
  // Called on the calling thread as window starts finish, with the number finished so far (the
  // last call gives every one that finished).
  std::function<void(int64_t done)> progress;
};

// Window starts of a conversion: T - window - delay + 1 (every window that fits, the last one
// included); 0 or less when none fits.
int64_t windowStarts(int64_t slices, int64_t window, int64_t delay);

// Bytes of the network a conversion makes: 8 T' N'^2 for the values and 8 T' N' for the rows;
// false when it overflows.
bool networkBytes(int64_t windowStarts, int64_t nodes, uint64_t& bytes);

// Fills out[t][a][b] for t < windowStarts, a, b < nodes (nodes = (nx/s)(ny/s)(nz/s), index
// (bx ny' + by) nz' + bz) from the item's values. A window whose values are all equal has no
// variance: it correlates 0 with every other. 1 when every slice was computed, 0 when the
// settings or sizes are unusable or a stop was asked (the slices not reached are left as they
// were).
int computeBlockNetwork(const double* data, int64_t slices, int64_t nx, int64_t ny, int64_t nz, int64_t items,
                        int64_t item, const BlockNetworkSettings& settings, double*** out);

// Copies the description of the source image into the network image: the current component's
// peaks, the name, display flags, colour scale and cuts, the three fiducial sets, the origin and
// rotation spheres, the grid (sizes, steps, start, end and range), slice count and current
// slice, the frequency band and window latencies, and the processing note. The network image
// holds no data afterwards. 0 when either is null.
int cpSrcImg2SrcCohImg(const CVolumSourcImagqv* source, CVolumSourcCoherencImagqv* network);

// The network grid of a conversion with cubes of `step` voxels: the voxel size of each axis is
// step times the source's, the start the centre of the first cube.
void setNodeGrid(const CVolumSourcImagqv* source, CVolumSourcCoherencImagqv* network, int64_t step);

// The 3D adjustment: the origin sphere and the start of each axis move by one network step.
void shiftByOneNode(CVolumSourcCoherencImagqv* network);

// The voxel items converted from an image of `values` items per voxel: every item up to 13
// with allItems, else the chosen one.
constexpr int64_t kMaxNetworkItems = 13;
int64_t networkItemCount(int64_t values, bool allItems);
inline int64_t networkItem(int64_t k, bool allItems, int64_t chosen) { return allItems ? k : chosen; }

}  // namespace vlmsrc2coh

class CVlmSrc2CohImgPrc : public Covarianceqv {
 public:
  CVlmSrc2CohImgPrc();
  CVlmSrc2CohImgPrc(const CVlmSrc2CohImgPrc&) = delete;
  CVlmSrc2CohImgPrc& operator=(const CVlmSrc2CohImgPrc&) = delete;
  virtual ~CVlmSrc2CohImgPrc();

  // megData := the current dataset, trial := its current trial; 1 when there is a trial.
  int updateMEGdata();
  // The text goes to the progress target: posted as message 32777 to progressWnd when one is
  // set (a copy for the receiver), and kept in progressText; 1 when there is a target, else 0.
  int setDlgInfo(CString text);
  // "<progressLabel>:<total>-><done>" through setDlgInfo.
  int updateProgressInfo(int64_t total, int64_t done);
  // True once a stop was asked for the run under way.
  bool stopAsked() const { return stopFlag.load() != 0; }

  Ccorrelationqv correlation;
  CMMatrix2Dqv series1, series2;
  CArrayMEDataSetqv* dataSets = nullptr;
  CMEGDataqv* megData = nullptr;
  CMDTrialqv* trial = nullptr;
  int trigComboIndex = 0;
  int trialMode = 0;  // 0 current trial, 1 all trials, 2 trials of one trigger class
  CMarkerDataqv* trigClass = nullptr;
  int doneCount = 0;
  int64_t totalTrials = 0;
  int64_t currentTrialIndex = 0;
  int srcImageSel = 0;  // 0 every source image, k >= 1 image k - 1
  int64_t voxelItemId = 0;
  int cohMode = 0;  // 0 correlation, 1 covariance
  int64_t timeDelay = 0;
  int64_t timeWindow = 10;
  int64_t stepDilution = 4;
  int minDistance = 6;
  int localMode = 0;  // 0 accumulation, 1 best
  int allVoxelItems = 0;
  int adjust3D = 1;
  CString taskName = CString("Compute Coherence Image");
  CString progressLabel = CString("Source to Coherence:");
  CString* progressText = nullptr;  // not owned
  CWnd* progressWnd = nullptr;      // not owned

  // Run control: the stop request (polled per window start) and the threads of a conversion
  // (0: one per core).
  std::atomic<int32_t> stopFlag{0};
  int threads = 0;
  // Hands a trial's finished network images to it (handOver, where the trial may be changed:
  // the dialog's worker sends them to the user-interface thread); the images it does not take
  // are deleted by the caller. Unset: handOver on the caller's thread. Returns what handOver does.
  using Delivery = std::function<int(CMDTrialqv* trial, std::vector<std::unique_ptr<CVolumSourcCoherencImagqv>>& images)>;
  Delivery deliver;
};

class CVlmSrc2CohImgPrc02Basic : public CVlmSrc2CohImgPrc {
 public:
  int cpSrcImg2SrcCohImg(CVolumSourcImagqv* source, CVolumSourcCoherencImagqv* network);
};

class CVlmSrc2CohImgPrc03Correlat : public CVlmSrc2CohImgPrc02Basic {
 public:
  CVolumSourcCoherencImagqv* srcImg2SrcCohImgCrlSelectVPacum(CVolumSourcImagqv* source, CVolumSourcCoherencImagqv* network,
                                                            int64_t item);
  CVolumSourcCoherencImagqv* srcImg2SrcCohImgCrlSelectVPbest(CVolumSourcImagqv* source, CVolumSourcCoherencImagqv* network,
                                                            int64_t item);

 protected:
  // The conversion of one item with the measure and local mode given; null on failure or stop.
  CVolumSourcCoherencImagqv* convert(CVolumSourcImagqv* source, CVolumSourcCoherencImagqv* network, int64_t item,
                                     int measure, int local, const char* label);
};

class CVlmSrc2CohImgPrc04Covarianc : public CVlmSrc2CohImgPrc03Correlat {
 public:
  CVolumSourcCoherencImagqv* srcImg2SrcCohImgCovSelectVPacum(CVolumSourcImagqv* source, CVolumSourcCoherencImagqv* network,
                                                            int64_t item);
  CVolumSourcCoherencImagqv* srcImg2SrcCohImgCovSelectVPbest(CVolumSourcImagqv* source, CVolumSourcCoherencImagqv* network,
                                                            int64_t item);
};

class CVlmSrc2CohImgPrc06CmpSelect : public CVlmSrc2CohImgPrc04Covarianc {
 public:
  // The conversion cohMode and localMode choose, the choice noted in the network image; with
  // adjust3D the result's origin and start move by one network step per axis.
  CVolumSourcCoherencImagqv* srcImg2SrcCohImgSelectVP(CVolumSourcImagqv* source, CVolumSourcCoherencImagqv* network,
                                                     int64_t item);
};

class CVlmSrc2CohImgPrc07Trial : public CVlmSrc2CohImgPrc06CmpSelect {
 public:
  // Converts the selected source images of one trial and hands the results to it when all
  // succeeded; 0 (nothing handed over) on the first failure or a stop.
  int checkTrl4CohImg(CMDTrialqv* trial);
  // Adds the images to the trial's network image set, made when missing; the set owns those it
  // takes (one refused because the set is full is said by the set and stays in images). The
  // number taken, or -1 after "Initializing Source Coherence Imaging error! Is memory engough?"
  // when the set cannot be made.
  static int handOver(CMDTrialqv* trial, std::vector<std::unique_ptr<CVolumSourcCoherencImagqv>>& images);
  // Network images one trial's conversion makes, from its selected source images, and the
  // bytes they hold; 0 when nothing would be made.
  int64_t plannedImages(CMDTrialqv* trial, uint64_t& bytes);
};

class CVlmSrc2CohImgPrc08Dataset : public CVlmSrc2CohImgPrc07Trial {
 public:
  // One run over the trials trialMode selects, with the dataset's processing flag held.
  int allTrlSrcImg2SrcHohImg();
  // Before a run: the memory that the results of one trial hold at once must fit what is left;
  // 0 after a message when it does not.
  int checkMemory4Run();
};

class CVlmSrc2CohImgPrcqv : public CVlmSrc2CohImgPrc08Dataset {};
