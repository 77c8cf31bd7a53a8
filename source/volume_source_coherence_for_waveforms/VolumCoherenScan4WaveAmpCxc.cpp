// The engine's members, the network of one source image and the network image made for it.
#include "source/volume_source_coherence_for_waveforms/VolumCoherenScan4WaveAmpCxc.h"

#include "afx/MessageBox.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/cai_engines/source_scan_basic_process/VoxelPass.h"
#include "source/scan_pipelines/meg_basic_process_amplitude_cxc/MEGAmpCxcSrcPrcs.h"
#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr const char* kTooFewPoints = "Data Points for network seems too small (<0?)";

// The note appended to a network by measure, scan type and pair method.
const char* networkNote(bool covariance, bool accumulate, bool best) {
  static const char* const notes[2][2][2] = {
      {{"\n Correlation \n Real time \n Average", "\n Correlation \n Real time \n Best"},
       {"\n Correlation \n Accumulated \n Average", "\n Correlation \n Accumulated \n Best"}},
      {{"\n Covariance \n Real time \n Average", "\n Covariance \n Real time \n Best"},
       {"\n Covariance \n Accumulate \n Average", "\n Covariance \n Accumulate \n Best"}}};
  return notes[covariance ? 1 : 0][accumulate ? 1 : 0][best ? 1 : 0];
}

}  // namespace

namespace wavecoh {

int focusOnCurrentSlice(CVolumSourcCoherencImagqv* net) {
  if (net == nullptr) return 0;
  double** rows = net->getTimeSliceData(-1);
  const int64_t N = net->getSizeWHD();
  if (rows != nullptr && N > 0) {
    double hi = rows[0][0], lo = rows[0][0];
    for (int64_t u = 0; u < N; ++u)
      for (int64_t v = 0; v < N; ++v) {
        hi = std::max(hi, rows[u][v]);
        lo = std::min(lo, rows[u][v]);
      }
    for (int i = 0; i < 3; ++i) {
      net->samMax[i] = hi;
      net->samMin[i] = lo;
    }
  }
  return net->autoFocusCurrentSlice();
}

}  // namespace wavecoh

// ---------------------------------------------------------------------------------------------
// Root

CVolumCoherenScan4WaveAmpCxc::~CVolumCoherenScan4WaveAmpCxc() {
  cleanSrcCohImgs();
  delete srcPrcs;
}

int CVolumCoherenScan4WaveAmpCxc::setSettings(CMEGAmpCxcSrcPrcsqv* pipeline) {
  if (pipeline != srcPrcs) delete srcPrcs;
  srcPrcs = pipeline;
  return 1;
}

int CVolumCoherenScan4WaveAmpCxc::getSrcCmpNote(CString& note) const {
  if (srcPrcs != nullptr) return 1;
  note += CString("No information is available");
  return 0;
}

int CVolumCoherenScan4WaveAmpCxc::_01InitSetVlmSrcScan() {
  if (srcPrcs == nullptr) srcPrcs = new CMEGAmpCxcSrcPrcsqv;
  if (srcPrcs->getFwd(true) == nullptr || srcPrcs->getInvTime(true) == nullptr ||
      srcPrcs->getSamSettings(true) == nullptr || !srcPrcs->resetSamSettings())
    return 0;
  srcPrcs->progressPrefix = CString("Volumetrically scanning source coherences for waveforms");
  return 1;
}

int CVolumCoherenScan4WaveAmpCxc::_02CleanVlmSrcScanData() {
  delete srcPrcs;
  srcPrcs = nullptr;
  return 1;
}

int CVolumCoherenScan4WaveAmpCxc::addNewCohImg2Trial(CVolumSourcCoherencImagqv* image, CMDTrialqv* trial,
                                                     const CString& name, int id) {
  if (image == nullptr || trial == nullptr) return 0;
  CString label = name;
  if (label.IsEmpty() && srcPrcs != nullptr && srcPrcs->megData != nullptr)
    // The trial scanned, which a scan over several trials does not make the dataset's current one.
    label.Format("%s_trial_%d_SrcID%d", srcPrcs->megData->getSessionName(), static_cast<int>(srcPrcs->trialIndex),
                 id);
  image->setSamName(label);
  wavecoh::focusOnCurrentSlice(image);
  image->resetSamPeaks();
  return trial->addVolumeSourceCoherencImag(image, 0);
}

int CVolumCoherenScan4WaveAmpCxc::cleanSrcCohImgs() {
  for (int i = 0; i < kSums; ++i) {
    delete cohSumAct[i];
    delete cohSumCtl[i];
    delete cohSumSub[i];
    cohSumAct[i] = cohSumCtl[i] = cohSumSub[i] = nullptr;
  }
  return 1;
}

// ---------------------------------------------------------------------------------------------
// 00Basic

int CVolumCoherenScan4WaveAmpCxc00Basic::cpSrcImg2SrcCohImg(const CVolumSourcImagqv* src,
                                                            CVolumSourcCoherencImagqv* net) {
  if (src == nullptr || net == nullptr) return 0;
  net->_clean();
  // The current peak list: the current component's peaks, as many as the network keeps.
  for (SAM_PEAK& p : net->samPeaks) p = SAM_PEAK();
  const CSrcPeakPkgqv& peaks = src->peaks;
  if (!peaks.records.empty()) {
    const auto& list = peaks.records[static_cast<size_t>(
        std::clamp<int64_t>(peaks.itemCurrent, 0, static_cast<int64_t>(peaks.records.size()) - 1))];
    for (size_t i = 0; i < list.size() && i < 12; ++i) net->samPeaks[i] = list[i];
  }
  net->setSamName(src->getSamName());
  net->samShown = src->shown;
  net->showFiducialPt = src->showFiducialPt;
  net->hideSelectRegion = src->hideSelectRegion;
  net->colorMode = src->colorMode;
  net->colorBasic = src->colorOne;
  net->colorSuppress = src->colorSuppressive;
  net->colorActive = src->colorActive;
  for (int i = 0; i < 3; ++i) {
    net->colorRatio[i] = src->colorScaleRatio[i];
    net->cutActive[i] = src->cutPos[i];
    net->cutSuppress[i] = src->cutNeg[i];
    net->limitActive[i] = src->showHigh[i];
    net->limitSuppress[i] = src->showLow[i];
    net->samRangeX[i] = src->rangeX[i];
    net->samRangeY[i] = src->rangeY[i];
    net->samRangeZ[i] = src->rangeZ[i];
  }
  net->megSnsFiducial = src->fidMegSns;
  net->mriFiducialVoxel = src->fidMriVoxel;
  net->samFiducialWk = src->fidSamWork;
  net->samOriginal = src->originSphere;
  net->samRotation = src->rotationSphere;
  net->samStep[0] = src->stepX;
  net->samStep[1] = src->stepY;
  net->samStep[2] = src->stepZ;
  net->halfExtent = src->meanHalfExtent;
  net->srcMoments = src->srcMoments;
  // The windows' latencies and the active band, as the network keeps them.
  net->origRanges[2][0] = src->actLatencyMs[0];
  net->origRanges[2][1] = src->actLatencyMs[1];
  net->origRanges[3][0] = src->ctlLatencyMs[0];
  net->origRanges[3][1] = src->ctlLatencyMs[1];
  net->origRanges[4][0] = src->actFreqHz[0];
  net->origRanges[4][1] = src->actFreqHz[1];
  net->origRanges[5][0] = src->actFreqHz[1] - src->actFreqHz[0];
  for (const auto& band : src->freqBands)
    if (band) net->addMFB4SI(band->low, band->high);
  net->note = src->notes;
  // The grid and slice counts are the network's own once checkInit has made its data.
  net->timeSliceID = 0;
  return 1;
}

CVolumSourcCoherencImagqv* CVolumCoherenScan4WaveAmpCxc00Basic::getVolumSourcCoherenc4SrcImag(
    const CVolumSourcImagqv* src, int64_t point, int type) {
  if (src == nullptr || !src->checkData2show() || point < 0 || point >= src->getDataPts4Voxel()) return nullptr;
  int64_t slices = 0;
  if (type == 0)
    slices = src->getTimeSliceTotal() - ntwkWnd - gcDelay + 1;
  else if (type == 1)
    slices = acumSlices;
  else
    return nullptr;
  if (slices < 1 || dilutStep < 1) return nullptr;
  int64_t nx = 0, ny = 0, nz = 0;
  src->getSAMdimension(nx, ny, nz);
  const int64_t gx = nx / dilutStep, gy = ny / dilutStep, gz = nz / dilutStep;
  if (gx < 1 || gy < 1 || gz < 1) return nullptr;
  auto net = std::make_unique<CVolumSourcCoherencImagqv>();
  cpSrcImg2SrcCohImg(src, net.get());
  if (net->checkInit(slices, gx, gy, gz, true) == nullptr) return nullptr;
  net->setTimeSliceData(0);
  const double B = static_cast<double>(dilutStep);
  const double steps[3] = {src->stepX, src->stepY, src->stepZ};
  for (int i = 0; i < 3; ++i) net->samStep[i] = B * steps[i];
  double x = 0, y = 0, z = 0;
  src->getSAMstartPoint(x, y, z);
  net->setSAMstartPoint(x + B * steps[0] / 2, y + B * steps[1] / 2, z + B * steps[2] / 2);
  // Measure, pair method and data point, in the carried source-data range.
  net->origRanges[0][0] = cohType;
  net->origRanges[0][1] = vxlPairMode;
  net->origRanges[0][2] = static_cast<double>(point);
  net->checkDataParam();
  return net.release();
}

int64_t CVolumCoherenScan4WaveAmpCxc00Basic::getDataPoint4OneNetwork() {
  const int64_t n = ntwkWnd + gcDelay;
  if (n <= 0) AfxMessageBox(CString(kTooFewPoints), MB_OK);
  return n;
}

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
    if (positions <= 0) {
      AfxMessageBox(CString("Source time window <= 0, to small to compute network!"), MB_OK);
      return nullptr;
    }
  } else {
    if (nt != W + D) {
      AfxMessageBox(CString("Source slice is to small to compute network!"), MB_OK);
      return nullptr;
    }
    positions = 1;
    first0 = (slice >= 0 && slice < net->timeSliceTotal) ? slice : 0;
    if (srcPrcs != nullptr) {
      CString text;
      text.Format("Source to Accumulated Network (%I64d)->%I64d", static_cast<long long>(slice),
                  static_cast<long long>(segmentCount));
      srcPrcs->setDlgInfo(text);
    }
  }
  int64_t nx = 0, ny = 0, nz = 0;
  src->getSAMdimension(nx, ny, nz);
  const int64_t gx = net->sizeW, gy = net->sizeH, gz = net->sizeD, N = net->getSizeWHD();
  // The network must be one made for this image: its nodes inside the grid, its slices enough.
  if (net->getTimeVoxelPt() == nullptr || W < 1 || B < 1 || nx * ny * nz * nt <= 0 || N < 1 || gx * B > nx ||
      gy * B > ny || gz * B > nz || net->timeSliceTotal < (accumulate ? 1 : positions))
    return nullptr;
  const int64_t V = nx * ny * nz;
  const double* data = src->getTimeVoxelPt();
  const double cube = static_cast<double>(B * B * B);
  auto nodeOrigin = [&](int64_t n, int64_t& x, int64_t& y, int64_t& z) {
    x = n / (gy * gz) * B;
    y = n / gz % gy * B;
    z = n % gz * B;
  };
  const int n = threads > 0 ? threads : srcscan::defaultScanThreads();
  // Per slice, each voxel's first window (from t) and delayed second window (from t + D),
  // centred as the measure centres them, with the root sums of squares: the measure of a voxel
  // pair is then one pass over the windows, with the same operations in the same order as
  // pearsoncorrelation and cmpCovx.
  const double dn = static_cast<double>(W);
  std::vector<double> first(static_cast<size_t>(V * W)), second(static_cast<size_t>(V * W));
  std::vector<double> rootFirst(static_cast<size_t>(V)), rootSecond(static_cast<size_t>(V));
  std::vector<char> flatFirst(static_cast<size_t>(V)), flatSecond(static_cast<size_t>(V));
  auto centre = [&](int64_t start, int64_t v, double* out, double& root, char& flat) {
    const double* x0 = data + (start * V + v) * P + point;
    const int64_t stride = V * P;
    double mean = 0.0, ss = 0.0;
    bool constant = true;
    for (int64_t w = 0; w < W; ++w) {
      const double x = x0[w * stride];
      mean += covariance ? x : x / dn;
      if (!(x == x0[0])) constant = false;
    }
    if (covariance) mean /= dn;
    for (int64_t w = 0; w < W; ++w) {
      out[w] = x0[w * stride] - mean;
      ss += out[w] * out[w];
    }
    root = std::sqrt(ss);
    flat = constant || ss == 0.0 ? 1 : 0;
  };
  auto measure = [&](int64_t va, int64_t vb) {
    const double* a = first.data() + va * W;
    const double* b = second.data() + vb * W;
    double sum = 0.0;
    if (covariance) {
      for (int64_t w = 0; w < W; ++w) sum += b[w] * a[w] / dn;
      return sum;
    }
    if (W <= 1 || flatFirst[static_cast<size_t>(va)] || flatSecond[static_cast<size_t>(vb)]) return 0.0;
    for (int64_t w = 0; w < W; ++w) sum += b[w] * a[w];
    const double r = sum / (rootSecond[static_cast<size_t>(vb)] * rootFirst[static_cast<size_t>(va)]);
    return r > 1.0 ? 1.0 : r < -1.0 ? -1.0 : r;
  };
  for (int64_t s = 0; s < positions; ++s) {
    const int64_t t = accumulate ? 0 : s;
    double** rows = net->netTimVxlData[accumulate ? first0 : s];
    if (!srcscan::parallelVoxelPass(V, n, 256, &stopFlag, [&](int, int64_t v) {
          const size_t i = static_cast<size_t>(v);
          centre(t, v, first.data() + v * W, rootFirst[i], flatFirst[i]);
          centre(t + D, v, second.data() + v * W, rootSecond[i], flatSecond[i]);
        }))
      return nullptr;
    // The first nodes are shared out to the threads: each writes only its own row.
    const int done = srcscan::parallelVoxelPass(N, n, 1, &stopFlag, [&](int, int64_t u) {
      int64_t x1, y1, z1;
      nodeOrigin(u, x1, y1, z1);
      for (int64_t v = 0; v < N; ++v) {
        int64_t x2, y2, z2;
        nodeOrigin(v, x2, y2, z2);
        double& cell = rows[u][v];
        if (!accumulate) cell = 0.0;
        const double dx = static_cast<double>(x1 - x2), dy = static_cast<double>(y1 - y2),
                     dz = static_cast<double>(z1 - z2);
        if (!(std::sqrt(dx * dx + dy * dy + dz * dz) > static_cast<double>(miniDist))) continue;
        double sum = 0.0, kept = 0.0;
        for (int64_t ox = 0; ox < B; ++ox)
          for (int64_t oy = 0; oy < B; ++oy)
            for (int64_t oz = 0; oz < B; ++oz) {
              const double r = measure(((x1 + ox) * ny + (y1 + oy)) * nz + (z1 + oz),
                                       ((x2 + ox) * ny + (y2 + oy)) * nz + (z2 + oz));
              sum += r;
              if (std::fabs(r) > std::fabs(kept)) kept = r;
            }
        if (!best)
          cell = accumulate ? cell + sum / cube : sum / cube;
        else if (!accumulate || std::fabs(kept) > std::fabs(cell))
          cell = kept;
      }
    });
    if (!done) return nullptr;
    if (!accumulate && srcPrcs != nullptr) srcPrcs->updateProgressInf(positions, s);
  }
  net->computeInfo += CString(networkNote(covariance, accumulate, best));
  return net;
}

// ---------------------------------------------------------------------------------------------
// 01a, 01b, 01c

CVolumSourcCoherencImagqv* CVolumCoherenScan4WaveAmpCxc01aCorrelat::srcImg2SrcCohImgCrlSelectVPavrg(
    const CVolumSourcImagqv* src, CVolumSourcCoherencImagqv* net, int64_t point) {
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
  if ((cohType != 0 && cohType != 1) || (vxlPairMode != 0 && vxlPairMode != 1)) return nullptr;
  return networkOf(src, net, point, cohType == 1, vxlPairMode == 1, false, 0);
}

CVolumSourcCoherencImagqv* CVolumCoherenScan4WaveAmpCxc01cSelect::srcImg2AcumSrcCohImgSelectVP(
    const CVolumSourcImagqv* src, CVolumSourcCoherencImagqv* net, int64_t point, int64_t slice) {
  if ((cohType != 0 && cohType != 1) || (vxlPairMode != 0 && vxlPairMode != 1)) return nullptr;
  return networkOf(src, net, point, cohType == 1, vxlPairMode == 1, true, slice);
}
