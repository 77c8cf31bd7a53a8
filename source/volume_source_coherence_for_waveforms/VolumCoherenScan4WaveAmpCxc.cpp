// The engine's members, the network of one source image and the network image made for it.
#include "source/volume_source_coherence_for_waveforms/VolumCoherenScan4WaveAmpCxc.h"

#include "afx/MessageBox.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/cai_engines/source_scan_basic_process/VoxelPass.h"
#include "source/scan_pipelines/meg_basic_process_amplitude_cxc/MEGAmpCxcSrcPrcs.h"
#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"
#include "source/volume_source_coherence_process/VlmSrc2CohImgPrc.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Shown by getDataPoint4OneNetwork when the window and the delay add up to zero or less.
constexpr const char* kTooFewPoints = "Data Points for network seems too small (<0?)";

// The note appended to a network by measure, scan type and pair method.
const char* networkNote(bool covariance, bool accumulate, bool best) {
  // Indexed as measure, then scan type, then pair method, so the initializer's order must stay in
  // step with the lookup. For example, covariance true, accumulate false and best true read
  // notes[1][0][1], the covariance, real time, best text.
  static const char* const notes[2][2][2] = {
      {{"\n Correlation \n Real time \n Average", "\n Correlation \n Real time \n Best"},
       {"\n Correlation \n Accumulated \n Average", "\n Correlation \n Accumulated \n Best"}},
      {{"\n Covariance \n Real time \n Average", "\n Covariance \n Real time \n Best"},
       {"\n Covariance \n Accumulate \n Average", "\n Covariance \n Accumulate \n Best"}}};
  return notes[covariance ? 1 : 0][accumulate ? 1 : 0][best ? 1 : 0];
}

}  // namespace

namespace wavecoh {

// checkDataParam has to run first, because the focus works from the samMax and samMin it takes
// from the current slice. Returns 0 for a null image, otherwise the result of the focus.
int focusOnCurrentSlice(CVolumSourcCoherencImagqv* net) {
  if (net == nullptr) return 0;
  net->checkDataParam();
  return net->autoFocusCurrentSlice();
}

}  // namespace wavecoh

// ---------------------------------------------------------------------------------------------
// Root

CVolumCoherenScan4WaveAmpCxc::~CVolumCoherenScan4WaveAmpCxc() {
  // The running sums still held here belong to the engine, while sums already handed over must
  // have had their slots cleared by then.
  cleanSrcCohImgs();
  delete srcPrcs;
}

int CVolumCoherenScan4WaveAmpCxc::setSettings(CMEGAmpCxcSrcPrcsqv* pipeline) {
  // The comparison keeps a call with the pipeline already held from deleting the object that is
  // about to be stored. Passing null drops the current pipeline.
  if (pipeline != srcPrcs) delete srcPrcs;
  srcPrcs = pipeline;
  return 1;
}

int CVolumCoherenScan4WaveAmpCxc::getSrcCmpNote(CString& note) const {
  if (srcPrcs != nullptr) return 1;
  note += CString("No information is available");
  return 0;
}

// An existing pipeline is reused, so repeated calls keep its state apart from the template reset.
// When a step fails, the later ones are skipped and the pipeline stays in place, so a 0 does not
// mean that srcPrcs is null.
int CVolumCoherenScan4WaveAmpCxc::_01InitSetVlmSrcScan() {
  if (srcPrcs == nullptr) srcPrcs = new CMEGAmpCxcSrcPrcsqv;
  if (srcPrcs->getFwd(true) == nullptr || srcPrcs->getInvTime(true) == nullptr ||
      srcPrcs->getSamSettings(true) == nullptr || !srcPrcs->resetSamSettings())
    return 0;
  // Written again on each successful call, so a caller that wants its own progress text must set
  // it afterwards, as showDlgWave2VlmSrcCoh does.
  srcPrcs->progressPrefix = CString("Volumetrically scanning source coherences for waveforms");
  return 1;
}

int CVolumCoherenScan4WaveAmpCxc::_02CleanVlmSrcScanData() {
  delete srcPrcs;
  // Cleared so that the destructor does not delete the pipeline twice and the next
  // _01InitSetVlmSrcScan builds a new one.
  srcPrcs = nullptr;
  return 1;
}

// The image is renamed, refocused and stripped of its peaks before the trial is asked to take it,
// so an image the trial refuses comes back to the caller already changed.
int CVolumCoherenScan4WaveAmpCxc::addNewCohImg2Trial(CVolumSourcCoherencImagqv* image, CMDTrialqv* trial,
                                                     const CString& name, int id) {
  if (image == nullptr || trial == nullptr) return 0;
  CString label = name;
  // With session name S, trialIndex 2 and id 5 the label becomes S_trial_2_SrcID5. Without a
  // pipeline or dataset an empty name stays empty.
  if (label.IsEmpty() && srcPrcs != nullptr && srcPrcs->megData != nullptr)
    // The trial scanned, which a scan over several trials does not make the dataset's current one.
    label.Format("%s_trial_%d_SrcID%d", srcPrcs->megData->getSessionName(), static_cast<int>(srcPrcs->trialIndex),
                 id);
  image->setSamName(label);
  wavecoh::focusOnCurrentSlice(image);
  // No peaks, and neither a threshold nor a separation left over for the next search.
  image->setSamPeaks(0, 0);
  return trial->addVolumeSourceCoherencImag(image, 0);
}

int CVolumCoherenScan4WaveAmpCxc::cleanSrcCohImgs() {
  for (int i = 0; i < kSums; ++i) {
    delete cohSumAct[i];
    delete cohSumCtl[i];
    delete cohSumSub[i];
    // Nulling the slots makes a second call harmless, which matters because the destructor calls
    // this again.
    cohSumAct[i] = cohSumCtl[i] = cohSumSub[i] = nullptr;
  }
  return 1;
}

// ---------------------------------------------------------------------------------------------
// 00Basic

int CVolumCoherenScan4WaveAmpCxc00Basic::cpSrcImg2SrcCohImg(const CVolumSourcImagqv* src,
                                                            CVolumSourcCoherencImagqv* net) {
  return vlmsrc2coh::cpSrcImg2SrcCohImg(src, net);
}

// On success the caller owns the returned image. Its slice count and node grid follow the same
// formulas that networkOf checks, so changing ntwkWnd, gcDelay or dilutStep between the two calls
// can make networkOf refuse the image.
CVolumSourcCoherencImagqv* CVolumCoherenScan4WaveAmpCxc00Basic::getVolumSourcCoherenc4SrcImag(
    const CVolumSourcImagqv* src, int64_t point, int type) {
  if (src == nullptr || !src->checkData2show() || point < 0 || point >= src->getDataPts4Voxel()) return nullptr;
  // In real time, 100 time points with a window of 10 and a delay of 5 give 100 - 10 - 5 + 1 = 86
  // slices. For accumulation the count is acumSlices, whatever the length of the source image.
  int64_t slices = 0;
  if (type == 0)
    slices = src->getTimeSliceTotal() - ntwkWnd - gcDelay + 1;
  else if (type == 1)
    slices = acumSlices;
  else
    return nullptr;
  // The step must be checked before the divisions below, where a zero would divide by zero.
  if (slices < 1 || dilutStep < 1) return nullptr;
  int64_t nx = 0, ny = 0, nz = 0;
  src->getSAMdimension(nx, ny, nz);
  // Integer division drops voxels that do not fill a whole cube: 50 x 60 x 45 voxels with a step
  // of 4 give 12 x 15 x 11 nodes, leaving out the last 2 columns in x and the last layer in z.
  const int64_t gx = nx / dilutStep, gy = ny / dilutStep, gz = nz / dilutStep;
  if (gx < 1 || gy < 1 || gz < 1) return nullptr;
  auto net = std::make_unique<CVolumSourcCoherencImagqv>();
  // The header copy leaves the network without data, so it must come before checkInit allocates
  // the slices. The values written to showExtraD and origRanges further down must follow it, or
  // the copy would replace them.
  cpSrcImg2SrcCohImg(src, net.get());
  if (net->checkInit(slices, gx, gy, gz, true) == nullptr) return nullptr;
  net->setTimeSliceData(0);
  vlmsrc2coh::setNodeGrid(src, net.get(), dilutStep);
  for (double& d : net->showExtraD) d = 0;
  // Measure, pair method and data point, in the carried source-data range.
  net->origRanges[0][0] = cohType;
  net->origRanges[0][1] = vxlPairMode;
  net->origRanges[0][2] = static_cast<double>(point);
  net->checkDataParam();
  return net.release();
}

// The value is returned even after the message, so a caller must still test for zero or less. The
// default window of 10 with no delay gives 10.
int64_t CVolumCoherenScan4WaveAmpCxc00Basic::getDataPoint4OneNetwork() {
  const int64_t n = ntwkWnd + gcDelay;
  if (n <= 0) AfxMessageBox(CString(kTooFewPoints), MB_OK);
  return n;
}

// All the srcImg2... members end here and differ only in the flags they pass. The result is the
// same net pointer, not a new image, so ownership does not move; null means that nothing usable
// was computed.
CVolumSourcCoherencImagqv* CVolumCoherenScan4WaveAmpCxc00Basic::networkOf(const CVolumSourcImagqv* src,
                                                                         CVolumSourcCoherencImagqv* net,
                                                                         int64_t point, bool covariance, bool best,
                                                                         bool accumulate, int64_t slice) {
  if (src == nullptr || net == nullptr || !src->checkData2show()) return nullptr;
  const int64_t P = src->getDataPts4Voxel(), nt = src->getTimeSliceTotal();
  if (point < 0 || point >= P) return nullptr;
  const int64_t B = dilutStep, W = ntwkWnd, D = gcDelay;
  int64_t first0 = 0, positions = 0;
  if (!accumulate) {
    // Every start time whose delayed window still ends inside the image.
    positions = nt - W - D + 1;
    // With 12 time points, a window of 10 and a delay of 5 the count is -2, so no start time fits.
    if (positions <= 0) {
      // Only the correlation average says so; the other members refuse without a word.
      if (!covariance && !best)
        AfxMessageBox(CString("Source time window <= 0, to small to compute network!"), MB_OK);
      return nullptr;
    }
  } else {
    // A segment must hold exactly one window position. A window of 10 and a delay of 5 need 15
    // points, since 15 - 10 - 5 + 1 = 1.
    if (nt != W + D) {
      AfxMessageBox(CString("Source slice is to small to compute network!"), MB_OK);
      return nullptr;
    }
    positions = 1;
    // A slice outside the network falls back to slice 0 instead of indexing past the slice table.
    first0 = (slice >= 0 && slice < net->timeSliceTotal) ? slice : 0;
    if (srcPrcs != nullptr) {
      CString text;
      text.Format("Source to Accumulated Network (%I64d)->%I64d", static_cast<long long>(slice),
                  static_cast<long long>(segmentCount));
      srcPrcs->setDlgInfo(text);
    }
  }
  // The fit test that follows checks B before dividing by it and relies on short-circuit
  // evaluation for that.
  int64_t nx = 0, ny = 0, nz = 0;
  src->getSAMdimension(nx, ny, nz);
  // The network must be one made for this image: one node per cube of the grid, its slices
  // enough.
  if (net->getTimeVoxelPt() == nullptr || W < 1 || B < 1 || nx * ny * nz * nt <= 0 || net->sizeW != nx / B ||
      net->sizeH != ny / B || net->sizeD != nz / B || net->timeSliceTotal < (accumulate ? 1 : positions))
    return nullptr;
  vlmsrc2coh::BlockNetworkSettings k;
  k.measure = covariance ? 1 : 0;
  k.localMode = best ? 1 : 0;
  k.window = W;
  k.delay = D;
  k.step = B;
  k.minDistance = miniDist;
  k.accumulate = accumulate;
  // Zero or a negative count selects the default number of threads.
  k.threads = threads > 0 ? threads : srcscan::defaultScanThreads();
  // The kernel gets the address of the flag, not its value, so a stop requested while it runs can
  // still be seen.
  k.stop = &stopFlag;
  // Only real time reports progress, as an accumulation call covers a single position. The
  // kernel's count of finished positions is turned into a zero-based index, so the 86th of 86 is
  // reported as 85.
  if (!accumulate && srcPrcs != nullptr)
    k.progress = [this, positions](int64_t done) { srcPrcs->updateProgressInf(positions, done - 1); };
  // An accumulation segment is one window position, added into its slice.
  if (!vlmsrc2coh::computeBlockNetwork(src->getTimeVoxelPt(), nt, nx, ny, nz, P, point, k,
                                       net->getTimeVoxelPt() + first0))
    return nullptr;
  // Appended only after the kernel succeeds, so a refused or stopped network carries no note from
  // this call.
  net->computeInfo += CString(networkNote(covariance, accumulate, best));
  return net;
}

// ---------------------------------------------------------------------------------------------
// 01a, 01b, 01c

CVolumSourcCoherencImagqv* CVolumCoherenScan4WaveAmpCxc01aCorrelat::srcImg2SrcCohImgCrlSelectVPavrg(
    const CVolumSourcImagqv* src, CVolumSourcCoherencImagqv* net, int64_t point) {
  // The three flags are covariance, best and accumulate, in that order. The final slice argument
  // is ignored in real time.
  return networkOf(src, net, point, false, false, false, 0);
}
CVolumSourcCoherencImagqv* CVolumCoherenScan4WaveAmpCxc01aCorrelat::srcImg2SrcCohImgCrlSelectVPbest(
    const CVolumSourcImagqv* src, CVolumSourcCoherencImagqv* net, int64_t point) {
  return networkOf(src, net, point, false, true, false, 0);
}
CVolumSourcCoherencImagqv* CVolumCoherenScan4WaveAmpCxc01aCorrelat::srcImg2AcumSrcCohImgCrlSelectVPavrg(
    const CVolumSourcImagqv* src, CVolumSourcCoherencImagqv* net, int64_t point, int64_t slice) {
  return networkOf(src, net, point, false, false, true, slice);
}
CVolumSourcCoherencImagqv* CVolumCoherenScan4WaveAmpCxc01aCorrelat::srcImg2AcumSrcCohImgCrlSelectVPbest(
    const CVolumSourcImagqv* src, CVolumSourcCoherencImagqv* net, int64_t point, int64_t slice) {
  return networkOf(src, net, point, false, true, true, slice);
}

CVolumSourcCoherencImagqv* CVolumCoherenScan4WaveAmpCxc01bCovarianc::srcImg2SrcCohImgCovSelectVPavrg(
    const CVolumSourcImagqv* src, CVolumSourcCoherencImagqv* net, int64_t point) {
  return networkOf(src, net, point, true, false, false, 0);
}
CVolumSourcCoherencImagqv* CVolumCoherenScan4WaveAmpCxc01bCovarianc::srcImg2SrcCohImgCovSelectVPbest(
    const CVolumSourcImagqv* src, CVolumSourcCoherencImagqv* net, int64_t point) {
  return networkOf(src, net, point, true, true, false, 0);
}
CVolumSourcCoherencImagqv* CVolumCoherenScan4WaveAmpCxc01bCovarianc::srcImg2AcumSrcCohImgCovSelectVPavrg(
    const CVolumSourcImagqv* src, CVolumSourcCoherencImagqv* net, int64_t point, int64_t slice) {
  return networkOf(src, net, point, true, false, true, slice);
}
CVolumSourcCoherencImagqv* CVolumCoherenScan4WaveAmpCxc01bCovarianc::srcImg2AcumSrcCohImgCovSelectVPbest(
    const CVolumSourcImagqv* src, CVolumSourcCoherencImagqv* net, int64_t point, int64_t slice) {
  return networkOf(src, net, point, true, true, true, slice);
}

CVolumSourcCoherencImagqv* CVolumCoherenScan4WaveAmpCxc01cSelect::srcImg2SrcCohImgSelectVP(
    const CVolumSourcImagqv* src, CVolumSourcCoherencImagqv* net, int64_t point) {
  // Other values must be refused here, because the comparisons below would silently turn a cohType
  // of 2 into correlation and a vxlPairMode of 2 into average.
  if ((cohType != 0 && cohType != 1) || (vxlPairMode != 0 && vxlPairMode != 1)) return nullptr;
  return networkOf(src, net, point, cohType == 1, vxlPairMode == 1, false, 0);
}

CVolumSourcCoherencImagqv* CVolumCoherenScan4WaveAmpCxc01cSelect::srcImg2AcumSrcCohImgSelectVP(
    const CVolumSourcImagqv* src, CVolumSourcCoherencImagqv* net, int64_t point, int64_t slice) {
  // The same check as in the real-time selector. An invalid setting returns null before anything
  // is added, so the sums already in the slice stay as they were.
  if ((cohType != 0 && cohType != 1) || (vxlPairMode != 0 && vxlPairMode != 1)) return nullptr;
  return networkOf(src, net, point, cohType == 1, vxlPairMode == 1, true, slice);
}
