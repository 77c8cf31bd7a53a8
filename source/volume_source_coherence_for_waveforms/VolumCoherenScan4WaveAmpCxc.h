// The waveform coherence scan engine: it scans trial windows of a dataset with the amplitude CxC
// source pipeline into volume source images and turns each image into network images, one
// N x N matrix of Pearson correlations or covariances between grid nodes (cubes of dilutStep^3
// source voxels) per slice, which it hands to the trial.
//
// Real time: one slice per start time of the window, every start time that fits (the image
// of nt time points gives nt - ntwkWnd - gcDelay + 1 slices). Accumulation: the window is cut
// into segments of ntwkWnd + gcDelay points, each segment is scanned into an image of its own
// and its network is added into slice (segment mod acumSlices); each slice is divided by the
// number of segments it received. Two nodes are compared only when the Euclidean distance of
// their block origins exceeds miniDist voxels, with both pair methods. The networks are those of
// the source image conversion's block kernel (vlmsrc2coh::computeBlockNetwork), which also copies
// the source header, places the node grid and shifts it for the 3D adjustment.
//
// A stop request (atomic) ends the scan of a window early; a stopped window hands no network
// to its trial, so a trial never receives a network computed from a partly scanned image.
#pragma once

#include "afx/String.h"


#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CMDTrialqv;
class CMEGAmpCxcSrcPrcsqv;
class CVolumSourcCoherencImagqv;
class CVolumSourcImagqv;

class CVolumCoherenScan4WaveAmpCxc {
 public:
  static constexpr int kSums = 21;
  static constexpr int64_t kAllItems = 13;  // data points with allVxlItems set

  CVolumCoherenScan4WaveAmpCxc() = default;
  // The engine owns its pipeline and running sums: it is not copied.
  CVolumCoherenScan4WaveAmpCxc(const CVolumCoherenScan4WaveAmpCxc&) = delete;
  CVolumCoherenScan4WaveAmpCxc& operator=(const CVolumCoherenScan4WaveAmpCxc&) = delete;
  virtual ~CVolumCoherenScan4WaveAmpCxc();

  // Stores the pipeline pointer (the engine then owns it); 1.
  int setSettings(CMEGAmpCxcSrcPrcsqv* pipeline);
  // 1 with a pipeline; else "No information is available" is appended and 0 returned.
  int getSrcCmpNote(CString& note) const;
  int normTrlData(CMDTrialqv*) { return 0; }
  // Creates the pipeline when there is none and gets its forward data, time inverse and
  // template image (reset to the default box); 0 when one of them fails.
  int _01InitSetVlmSrcScan();
  int _02CleanVlmSrcScanData();
  // Names the image ("<session>_trial_<scanned trial>_SrcID<id>" for an empty name with a
  // dataset), focuses its current slice, clears its peaks and hands it to the trial's network
  // list; on 1 the trial owns it, on 0 (null arguments, a full list) the caller still does.
  int addNewCohImg2Trial(CVolumSourcCoherencImagqv* image, CMDTrialqv* trial, const CString& name, int id);
  // Deletes every running-sum image; 1.
  int cleanSrcCohImgs();

  CMEGAmpCxcSrcPrcsqv* srcPrcs = nullptr;  // owned
  std::vector<double> timeCounts;   // accumulation: segments added into each source time point
  std::vector<double> sliceCounts;  // accumulation: segments added into each network slice

  int64_t ntwkVxlID = 1;
  int32_t allVxlItems = 0;
  int32_t cohType = 0;  // 0 Pearson correlation, 1 covariance
  int64_t gcDelay = 0;
  int64_t ntwkWnd = 10;
  int64_t dilutStep = 4;
  int32_t miniDist = 6;
  int32_t vxlPairMode = 0;  // 0 average over the voxel pairs, 1 best pair
  int32_t multiCohSum = 0;
  int64_t acumSlices = 1;
  int64_t segmentCount = 1;
  int64_t ntwkStep = 1;
  CString title = CString("Compute Coherence Image");
  CVolumSourcCoherencImagqv* cohSumAct[kSums] = {};  // owned until handed over
  CVolumSourcCoherencImagqv* cohSumCtl[kSums] = {};
  CVolumSourcCoherencImagqv* cohSumSub[kSums] = {};
  int32_t adjust3DCoord = 1;

  // Set by the user interface thread, read between voxels and slices.
  std::atomic<int32_t> stopFlag{0};
  bool stopRequested() const { return stopFlag.load(std::memory_order_relaxed) != 0; }
  // Runs the handing of a trial's results to the trial; the dialog runs it on the user
  // interface thread, which draws the trials' lists. Empty: run where the scan runs.
  std::function<int(const std::function<int()>&)> handOver;
  // The set-up's lead-field step on the pipeline. Empty: the lead fields of the template grid
  // (posGridDewar2VxlSnsLfd).
  std::function<int(CMEGAmpCxcSrcPrcsqv&)> leadFields;
  // Threads of the voxel pass; 0: the machine's, at most 8.
  int threads = 0;
  // The trials the last dataset scan handed their results to.
  int64_t scannedTrials = 0;
};

class CVolumCoherenScan4WaveAmpCxc00Basic : public CVolumCoherenScan4WaveAmpCxc {
 public:
  // The description of the source image (peaks, name, display, fiducials, spheres, grid, slice
  // counts, bands, windows, note) into the network image, which is left without data; 0 for a
  // missing image.
  int cpSrcImg2SrcCohImg(const CVolumSourcImagqv* src, CVolumSourcCoherencImagqv* net);
  // A new zero network image for the source image and data point: scan type 0 real time
  // (nt - ntwkWnd - gcDelay + 1 slices), 1 accumulation (acumSlices); null when the image has no
  // data, the data point is out of range, the slice count or a node-grid size is below 1, or
  // the memory is short.
  CVolumSourcCoherencImagqv* getVolumSourcCoherenc4SrcImag(const CVolumSourcImagqv* src, int64_t point, int type);
  // ntwkWnd + gcDelay, after "Data Points for network seems too small (<0?)" when that is <= 0.
  int64_t getDataPoint4OneNetwork();
  // A new source image for the scan of time points (see the scan layers).
  CVolumSourcImagqv* _voxelProduceStoreSelect(int64_t points);

 protected:
  // The network of a source image: real time fills every slice t from start time t; an
  // accumulation run adds the one position (start 0) into slice g. Null when the image and the
  // network do not fit each other or the scan was stopped.
  CVolumSourcCoherencImagqv* networkOf(const CVolumSourcImagqv* src, CVolumSourcCoherencImagqv* net, int64_t point,
                                       bool covariance, bool best, bool accumulate, int64_t slice);
};

class CVolumCoherenScan4WaveAmpCxc01aCorrelat : public CVolumCoherenScan4WaveAmpCxc00Basic {
 public:
  CVolumSourcCoherencImagqv* srcImg2SrcCohImgCrlSelectVPavrg(const CVolumSourcImagqv* src,
                                                             CVolumSourcCoherencImagqv* net, int64_t point);
  CVolumSourcCoherencImagqv* srcImg2SrcCohImgCrlSelectVPbest(const CVolumSourcImagqv* src,
                                                             CVolumSourcCoherencImagqv* net, int64_t point);
  CVolumSourcCoherencImagqv* srcImg2AcumSrcCohImgCrlSelectVPavrg(const CVolumSourcImagqv* src,
                                                                 CVolumSourcCoherencImagqv* net, int64_t point,
                                                                 int64_t slice);
  CVolumSourcCoherencImagqv* srcImg2AcumSrcCohImgCrlSelectVPbest(const CVolumSourcImagqv* src,
                                                                 CVolumSourcCoherencImagqv* net, int64_t point,
                                                                 int64_t slice);
};

class CVolumCoherenScan4WaveAmpCxc01bCovarianc : public CVolumCoherenScan4WaveAmpCxc01aCorrelat {
 public:
  CVolumSourcCoherencImagqv* srcImg2SrcCohImgCovSelectVPavrg(const CVolumSourcImagqv* src,
                                                             CVolumSourcCoherencImagqv* net, int64_t point);
  CVolumSourcCoherencImagqv* srcImg2SrcCohImgCovSelectVPbest(const CVolumSourcImagqv* src,
                                                             CVolumSourcCoherencImagqv* net, int64_t point);
  CVolumSourcCoherencImagqv* srcImg2AcumSrcCohImgCovSelectVPavrg(const CVolumSourcImagqv* src,
                                                                 CVolumSourcCoherencImagqv* net, int64_t point,
                                                                 int64_t slice);
  CVolumSourcCoherencImagqv* srcImg2AcumSrcCohImgCovSelectVPbest(const CVolumSourcImagqv* src,
                                                                 CVolumSourcCoherencImagqv* net, int64_t point,
                                                                 int64_t slice);
};

class CVolumCoherenScan4WaveAmpCxc01cSelect : public CVolumCoherenScan4WaveAmpCxc01bCovarianc {
 public:
  // The member cohType and vxlPairMode choose; null for any other value.
  CVolumSourcCoherencImagqv* srcImg2SrcCohImgSelectVP(const CVolumSourcImagqv* src, CVolumSourcCoherencImagqv* net,
                                                      int64_t point);
  CVolumSourcCoherencImagqv* srcImg2AcumSrcCohImgSelectVP(const CVolumSourcImagqv* src,
                                                          CVolumSourcCoherencImagqv* net, int64_t point,
                                                          int64_t slice);
};

// One trial window scanned into its source image and networks. A scan of several windows hands
// a trial its results only when all its windows were scanned through.
struct CWaveCohTrialResults {
  std::vector<std::unique_ptr<CVolumSourcImagqv>> sources;
  struct Network {
    std::unique_ptr<CVolumSourcCoherencImagqv> image;
    int id = 0;
    int window = 0;
    int64_t point = 0;
  };
  std::vector<Network> networks;
};

class CVolumCoherenScan4WaveAmpCxc02ScanRealTime : public CVolumCoherenScan4WaveAmpCxc01cSelect {
 public:
  // Scans window 0 or 1 of the trial into the source image (row j into time point j) and
  // makes the networks of the data points from it (kept in results, handed over later). 0 for
  // missing arguments, an image of another layout, a network that cannot be made or computed,
  // or a stop request (the window's networks are then dropped).
  int grdScanWav01TrlSrc_RealTime2CohSrcImg(CMDTrialqv* trial, int window, CVolumSourcImagqv* image,
                                            CWaveCohTrialResults& results);

 protected:
  // A trial, window 0 or 1 and an image with samples laid out on the pipeline's voxels.
  bool scannable(CMDTrialqv* trial, int window, const CVolumSourcImagqv* image) const;
  // The data points the networks are made for: 0 .. min(values, 13) - 1, or ntwkVxlID.
  std::vector<int64_t> networkPoints(int64_t values) const;
  // The voxel pass of one window: raw rows into image (and, with accumulate, best and summed
  // rows into accumulated); 0 when stopped. values: the most values a row held.
  int scanVoxels(CMDTrialqv* trial, int window, CVolumSourcImagqv* image, CVolumSourcImagqv* accumulated,
                 int64_t& values);
  CString memoryMessage();
};

class CVolumCoherenScan4WaveAmpCxc03ScanAcumul : public CVolumCoherenScan4WaveAmpCxc02ScanRealTime {
 public:
  // Cuts the window into segments of ntwkWnd + gcDelay points, scans each into a segment image
  // of its own, adds its network into slice (segment mod acumSlices) and its rows into the
  // source image (best and summed values); then divides the sums by their counts. The window
  // of the pipeline is restored. 0 as the real-time scan.
  int grdScanWav01TrlSrc_Accumult2SohSrcImg(CMDTrialqv* trial, int window, CVolumSourcImagqv* image,
                                            CWaveCohTrialResults& results);
};

class CVolumCoherenScan4WaveAmpCxc04SetScan : public CVolumCoherenScan4WaveAmpCxc03ScanAcumul {
 public:
  // The source image for the pipeline's scan type: the active window's slices (real time) or
  // ntwkWnd + gcDelay time points (accumulation); null for another type or short memory.
  CVolumSourcImagqv* _filtVoxStorWndSelect(int type);
  int caiGridScan03SelectMethods(CMDTrialqv* trial, int window, CVolumSourcImagqv* image,
                                 CWaveCohTrialResults& results);
};

class CVolumCoherenScan4WaveAmpCxc06Filter : public CVolumCoherenScan4WaveAmpCxc04SetScan {
 public:
  // The windows of one trial under the pipeline's filter (mode 1 scans a filtered copy; the
  // trial keeps its samples): source images of the active and control window and their
  // difference, added into the sums given (each may be null), and the networks; the trial
  // receives them only when all were made. 0 on failure or stop.
  int filterGridScanCrnt(CMDTrialqv* trial, CVolumSourcImagqv* sumActive, CVolumSourcImagqv* sumControl,
                         CVolumSourcImagqv* sumDifference);

 protected:
  // Hands the results to the trial (through handOver); 0 when one was refused (the rest are
  // deleted).
  int deliver(CMDTrialqv* trial, CWaveCohTrialResults& results);
};

class CVolumCoherenScan4WaveAmpCxc07Trial : public CVolumCoherenScan4WaveAmpCxc06Filter {
 public:
  // The pipeline's dataset brought up to date (a single trial makes the choice the current
  // trial), then the first trial its choice scans; 0 without pipeline, data or such a trial.
  int getCheck1stTrl4InitFwdInvData();
};

class CVolumCoherenScan4WaveAmpCxc08Dataset : public CVolumCoherenScan4WaveAmpCxc07Trial {
 public:
  // The current trial, all trials or the trials of the marker class, each scanned once; with
  // the multi-source sum the summed source images go to the summary trial. The dataset carries
  // its processing mark meanwhile. 0 on failure ("Source network scan error!").
  int gridSrcScan01AllTrials();
};

class CVolumCoherenScan4WaveAmpCxcqv : public CVolumCoherenScan4WaveAmpCxc08Dataset {
 public:
  // Lead fields, picks, matchers, windows, operators and work rows of the pipeline.
  int gridSrcScanInit();
  // gridSrcScanInit ("Initializing scan error!" when it fails), then gridSrcScan01AllTrials.
  int gridSrcScan();
};

// Helpers the scan shares with its tests.
namespace wavecoh {
// samMax and samMin from the extremes of the current slice, then the image's own focus:
// display limits at the extremes, cuts at half of them.
int focusOnCurrentSlice(CVolumSourcCoherencImagqv* net);
}  // namespace wavecoh
