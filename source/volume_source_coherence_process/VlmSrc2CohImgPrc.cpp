// The conversion of volume source images into network images: the windowed block kernel, the
// header copy, the four conversions, one trial and one run over the selected trials.
#include "source/volume_source_coherence_process/VlmSrc2CohImgPrc.h"

#include "core/markers/MarkerData.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/volume_source_coherence_image/FaceVolumSourceCoherenceImage.h"
#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "ui/SettingsDialogParts.h"

#include "afx/MessageBox.h"
#include "afx/SystemDevices.h"
#include "afxui/Wnd.h"

#include <cblas.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <mutex>
#include <new>
#include <thread>

namespace vlmsrc2coh {

namespace {

// Rows of a slice handled by one work item: at most 128, so that a symmetric slice is cut into
// blocks whose products skip most of the mirrored half, and a block's products stay near 32 MB
// whatever the number of nodes.
int64_t rowsPerChunk(int64_t nodes) {
  return std::clamp<int64_t>((int64_t{1} << 22) / std::max<int64_t>(nodes, 1), 1, std::min<int64_t>(nodes, 128));
}

// OpenBLAS runs on the calling thread only while a conversion's own threads share the work, and
// as it was set afterwards. The setting is the process's: conversions that overlap (the source
// image conversion and a waveform scan at once) share one guard, the first saving the setting
// and the last giving it back.
class OneBlasThread {
 public:
  OneBlasThread() {
    std::lock_guard<std::mutex> lock(s_lock);
    if (s_users++ == 0) {
      s_before = openblas_get_num_threads();
      if (s_before != 1) openblas_set_num_threads(1);
    }
  }
  ~OneBlasThread() {
    std::lock_guard<std::mutex> lock(s_lock);
    if (--s_users == 0 && s_before != 1) openblas_set_num_threads(s_before);
  }
  OneBlasThread(const OneBlasThread&) = delete;
  OneBlasThread& operator=(const OneBlasThread&) = delete;

 private:
  static inline std::mutex s_lock;
  static inline int s_users = 0;
  static inline int s_before = 1;
};

// The windows of one slice (the second only with a delay) and the product buffers of one
// worker thread.
struct Windows {
  std::vector<double> z1, z2;
};
struct Scratch {
  std::vector<double> r, best;
};

struct Kernel {
  const double* data = nullptr;
  int64_t nx = 0, ny = 0, nz = 0, items = 0, item = 0;
  BlockNetworkSettings s;
  int64_t bx = 0, by = 0, bz = 0, nodes = 0, cube = 0, starts = 0, chunk = 0;
  // Without a delay both windows are the same: each product matrix is symmetric, so only the
  // columns from a row block's first row on are computed and the rest mirrored.
  bool symmetric = false;
  std::vector<int64_t> corner;       // first voxel of each node
  std::vector<int64_t> offset;       // voxel offsets inside a cube, dx outermost, dz innermost
  std::vector<unsigned char> apart;  // nodes x nodes: 1 when farther apart than minDistance

  // The windows of every node at slices first.. (nodes x cube * window): for every cube offset
  // the centred window of that voxel, divided by its root sum of squares for a correlation. A
  // window whose values are all equal gives zeros (its rounded mean would leave a residue that
  // normalises to noise), and so does one without variance.
  void fillWindows(std::vector<double>& z, int64_t first) const {
    const int64_t W = s.window, voxels = nx * ny * nz, K = cube * W;
    z.resize(static_cast<size_t>(nodes * K));
    for (int64_t k = 0; k < W; ++k) {
      const double* slice = data + (first + k) * voxels * items + item;
      for (int64_t a = 0; a < nodes; ++a) {
        double* row = z.data() + a * K + k;
        const double* p = slice + corner[a] * items;
        for (int64_t o = 0; o < cube; ++o) row[o * W] = p[offset[o] * items];
      }
    }
    for (int64_t i = 0; i < nodes * cube; ++i) {
      double* w = z.data() + i * W;
      bool constant = true;
      double sum = 0;
      for (int64_t k = 0; k < W; ++k) {
        sum += w[k];
        if (!(w[k] == w[0])) constant = false;
      }
      if (constant) {
        std::fill(w, w + W, 0.0);
        continue;
      }
      const double mean = sum / static_cast<double>(W);
      double sxx = 0;
      for (int64_t k = 0; k < W; ++k) {
        w[k] -= mean;
        sxx += w[k] * w[k];
      }
      if (s.measure == 0) {
        const double f = sxx > 0 ? 1.0 / std::sqrt(sxx) : 0.0;
        for (int64_t k = 0; k < W; ++k) w[k] *= f;
      }
    }
  }

  void fillSlice(int64_t t, Windows& w) const {
    fillWindows(w.z1, t);
    if (!symmetric) fillWindows(w.z2, t + s.delay);
  }

  // One slice: the windows of every node, then the product rows block by block.
  void runSlice(int64_t t, Windows& w, Scratch& sc, double*** out) const {
    fillSlice(t, w);
    for (int64_t a0 = 0; a0 < nodes; a0 += chunk) run(t, a0, std::min(chunk, nodes - a0), w, sc, out);
  }

  // A correlation stays inside [-1, 1] whatever the rounding of its products.
  double bounded(double v) const { return s.measure == 0 ? std::clamp(v, -1.0, 1.0) : v; }

  // The cell after a new value: replaced, or combined with the kept one when accumulating.
  double combined(double cell, double v) const {
    if (!s.accumulate) return v;
    if (s.localMode == 0) return cell + v;
    return std::fabs(v) > std::fabs(cell) ? v : cell;
  }

  // Rows a0 .. a0 + count - 1 of slice t. Without a delay only the columns from a0 on are
  // computed (the block's own square as its upper triangle) and the lower part mirrored.
  void run(int64_t t, int64_t a0, int64_t count, const Windows& w, Scratch& sc, double*** out) const {
    const int64_t W = s.window, K = cube * W, blockEnd = a0 + count;
    const int64_t b0 = symmetric ? a0 : 0, cols = nodes - b0;
    // The covariance's 1 / window and the average's 1 / cube go into the products' factor.
    const double measureScale = s.measure != 0 ? 1.0 / static_cast<double>(W) : 1.0;
    // The first windows of the block's rows; the second ones past the block (symmetric), or of
    // every node at the delay.
    const double* xRows = w.z1.data() + a0 * K;
    const int64_t yFirst = symmetric ? blockEnd : 0, yCount = nodes - yFirst;
    const double* yRows = (symmetric ? w.z1.data() : w.z2.data()) + yFirst * K;
    // products(kStart, kLength, alpha, c): the block's values for window columns kStart.. of
    // every row into c (count x cols, leading dimension cols).
    auto products = [&](int64_t k0, int64_t kn, double alpha, double* c) {
      const double* x = xRows + k0;
      if (symmetric) {
        cblas_dsyrk(CblasRowMajor, CblasUpper, CblasNoTrans, int(count), int(kn), alpha, x, int(K), 0.0, c, int(cols));
        if (yCount > 0)
          cblas_dgemm(CblasRowMajor, CblasNoTrans, CblasTrans, int(count), int(yCount), int(kn), alpha, x, int(K),
                      yRows + k0, int(K), 0.0, c + count, int(cols));
      } else {
        cblas_dgemm(CblasRowMajor, CblasNoTrans, CblasTrans, int(count), int(cols), int(kn), alpha, x, int(K),
                    yRows + k0, int(K), 0.0, c, int(cols));
      }
    };
    // First valid column of row a (the block's square holds its upper triangle only).
    auto firstColumn = [&](int64_t a) { return symmetric ? a - a0 : int64_t{0}; };
    sc.r.resize(static_cast<size_t>(count * cols));
    const double* values = sc.r.data();
    if (s.localMode == 0) {
      products(0, K, measureScale / static_cast<double>(cube), sc.r.data());
    } else {
      sc.best.assign(static_cast<size_t>(count * cols), 0.0);
      for (int64_t o = 0; o < cube; ++o) {
        products(o * W, W, measureScale, sc.r.data());
        // A later value replaces the kept one only when its magnitude is strictly greater.
        for (int64_t a = a0; a < blockEnd; ++a) {
          const double* r = sc.r.data() + (a - a0) * cols;
          double* best = sc.best.data() + (a - a0) * cols;
          for (int64_t j = firstColumn(a); j < cols; ++j) {
            const double v = bounded(r[j]);
            if (std::fabs(v) > std::fabs(best[j])) best[j] = v;
          }
        }
      }
      values = sc.best.data();
    }
    for (int64_t a = a0; a < blockEnd; ++a) {
      const double* v = values + (a - a0) * cols;
      const unsigned char* far = apart.data() + a * nodes + b0;
      double* dst = out[t][a] + b0;
      for (int64_t j = firstColumn(a); j < cols; ++j) {
        if (far[j])
          dst[j] = combined(dst[j], bounded(v[j]));
        else if (!s.accumulate)
          dst[j] = 0.0;
      }
    }
    if (!symmetric) return;
    // The lower part: out[t][b][a] for b > a from the same value, in tiles so that both sides
    // stay in the cache. Replacing copies the upper cell; accumulating combines the lower cell
    // with the new value, as the upper one was.
    constexpr int64_t kTile = 32;
    for (int64_t bt = a0; bt < nodes; bt += kTile)
      for (int64_t at = a0; at < blockEnd && at < bt + kTile; at += kTile)
        for (int64_t bb = bt; bb < std::min(bt + kTile, nodes); ++bb) {
          double* row = out[t][bb];
          const int64_t end = std::min({at + kTile, blockEnd, bb});
          if (!s.accumulate) {
            for (int64_t aa = at; aa < end; ++aa) row[aa] = out[t][aa][bb];
            continue;
          }
          const unsigned char* far = apart.data() + bb * nodes;
          for (int64_t aa = at; aa < end; ++aa)
            if (far[aa]) row[aa] = combined(row[aa], bounded(values[(aa - a0) * cols + (bb - b0)]));
        }
  }
};

}  // namespace

int64_t windowStarts(int64_t slices, int64_t window, int64_t delay) {
  if (window < 1 || delay < 0) return 0;
  return slices - window - delay + 1;
}

bool networkBytes(int64_t starts, int64_t nodes, uint64_t& bytes) {
  if (starts < 0 || nodes < 0) return false;
  uint64_t perSlice = 0;
  const auto n = static_cast<uint64_t>(nodes);
  return !__builtin_mul_overflow(n, n + 1, &perSlice) && !__builtin_mul_overflow(perSlice, uint64_t{8}, &perSlice) &&
         !__builtin_mul_overflow(perSlice, static_cast<uint64_t>(starts), &bytes);
}

int computeBlockNetwork(const double* data, int64_t slices, int64_t nx, int64_t ny, int64_t nz, int64_t items,
                        int64_t item, const BlockNetworkSettings& settings, double*** out) {
  if (!data || !out || settings.step < 1 || items < 1 || item < 0 || item >= items) return 0;
  Kernel k;
  k.data = data;
  k.nx = nx;
  k.ny = ny;
  k.nz = nz;
  k.items = items;
  k.item = item;
  k.s = settings;
  k.starts = windowStarts(slices, settings.window, settings.delay);
  const int64_t s = settings.step;
  k.bx = nx / s;
  k.by = ny / s;
  k.bz = nz / s;
  if (k.starts < 1 || k.bx < 1 || k.by < 1 || k.bz < 1) return 0;
  k.nodes = k.bx * k.by * k.bz;
  k.symmetric = settings.delay == 0;
  k.cube = s * s * s;
  k.chunk = settings.rowsPerBlock > 0 ? std::min(settings.rowsPerBlock, k.nodes) : rowsPerChunk(k.nodes);
  try {
    k.corner.resize(static_cast<size_t>(k.nodes));
    std::vector<int64_t> cx(k.nodes), cy(k.nodes), cz(k.nodes);
    for (int64_t a = 0, x = 0; x < k.bx; ++x)
      for (int64_t y = 0; y < k.by; ++y)
        for (int64_t z = 0; z < k.bz; ++z, ++a) {
          cx[a] = x * s;
          cy[a] = y * s;
          cz[a] = z * s;
          k.corner[a] = (cx[a] * ny + cy[a]) * nz + cz[a];
        }
    for (int64_t dx = 0; dx < s; ++dx)
      for (int64_t dy = 0; dy < s; ++dy)
        for (int64_t dz = 0; dz < s; ++dz) k.offset.push_back((dx * ny + dy) * nz + dz);
    // The distance of two corners depends only on their node differences along the axes: one
    // test per difference, looked up for every pair.
    std::vector<unsigned char> far(static_cast<size_t>(k.nodes));
    for (int64_t a = 0, x = 0; x < k.bx; ++x)
      for (int64_t y = 0; y < k.by; ++y)
        for (int64_t z = 0; z < k.bz; ++z, ++a) {
          const double ex = double(x * s), ey = double(y * s), ez = double(z * s);
          far[a] = std::sqrt(ex * ex + ey * ey + ez * ez) > settings.minDistance ? 1 : 0;
        }
    k.apart.resize(static_cast<size_t>(k.nodes * k.nodes));
    unsigned char* row = k.apart.data();
    for (int64_t x1 = 0; x1 < k.bx; ++x1)
      for (int64_t y1 = 0; y1 < k.by; ++y1)
        for (int64_t z1 = 0; z1 < k.bz; ++z1)
          for (int64_t x2 = 0; x2 < k.bx; ++x2)
            for (int64_t y2 = 0; y2 < k.by; ++y2) {
              const unsigned char* line = far.data() + (std::abs(x1 - x2) * k.by + std::abs(y1 - y2)) * k.bz;
              for (int64_t z2 = 0; z2 < k.bz; ++z2) *row++ = line[std::abs(z1 - z2)];
            }
  } catch (const std::bad_alloc&) {
    return 0;
  }

  const int64_t work = k.starts;
  const int threads =
      settings.threads > 0 ? settings.threads : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::atomic<bool> failed{false};
  auto stopped = [&] {
    if (failed.load() || (settings.stop && settings.stop->load() != 0)) failed.store(true);
    return failed.load();
  };
  // Runs body(caller) on `count` threads, this one (caller true) included; fewer when no more
  // can be started.
  auto shared = [](int count, const std::function<void(bool)>& body) {
    std::vector<std::thread> pool;
    try {
      for (int i = 1; i < count; ++i) pool.emplace_back(body, false);
    } catch (const std::system_error&) {
      // The ones that started and this one share the work.
    }
    body(true);
    for (std::thread& th : pool) th.join();
  };
  // Progress goes out on the calling thread only (a receiver may answer it synchronously).
  int64_t reported = 0;
  auto report = [&](int64_t done) {
    if (settings.progress && done > reported) settings.progress(done);
    reported = std::max(reported, done);
  };
  OneBlasThread oneBlasThread;

  if (threads <= work) {
    // Each thread computes whole slices.
    std::atomic<int64_t> next{0}, finished{0};
    shared(threads, [&](bool caller) {
      try {
        Windows w;
        Scratch sc;
        while (!stopped()) {
          const int64_t t = next.fetch_add(1);
          if (t >= work) return;
          k.runSlice(t, w, sc, out);
          const int64_t done = ++finished;
          if (caller) report(done);
        }
      } catch (const std::bad_alloc&) {
        failed.store(true);
      }
    });
    report(finished.load());
    return failed.load() ? 0 : 1;
  }

  // Fewer slices than threads (a scan's segment has one): the slices one after another, the
  // row blocks of each shared out, small enough that every thread gets some.
  if (settings.rowsPerBlock <= 0)
    k.chunk = std::max<int64_t>(1, std::min(k.chunk, (k.nodes + 4 * threads - 1) / (4 * threads)));
  const int64_t blocks = (k.nodes + k.chunk - 1) / k.chunk;
  Windows w;
  for (int64_t t = 0; t < work; ++t) {
    if (stopped()) return 0;
    try {
      k.fillSlice(t, w);
    } catch (const std::bad_alloc&) {
      return 0;
    }
    std::atomic<int64_t> next{0};
    shared(static_cast<int>(std::min<int64_t>(threads, blocks)), [&](bool) {
      try {
        Scratch sc;
        while (!stopped()) {
          const int64_t a0 = next.fetch_add(1) * k.chunk;
          if (a0 >= k.nodes) return;
          k.run(t, a0, std::min(k.chunk, k.nodes - a0), w, sc, out);
        }
      } catch (const std::bad_alloc&) {
        failed.store(true);
      }
    });
    if (failed.load()) return 0;
    report(t + 1);
  }
  return 1;
}

int cpSrcImg2SrcCohImg(const CVolumSourcImagqv* source, CVolumSourcCoherencImagqv* network) {
  if (!source || !network) return 0;
  const CVolumSourcImagqv& s = *source;
  CVolumSourcCoherencImagqv& n = *network;
  n._clean();
  // The peaks of the current component, as many as the network image keeps.
  n.totalPeaks = 0;
  n.crntPeakID = -1;
  for (SAM_PEAK& p : n.samPeaks) p = SAM_PEAK();
  const CSrcPeakPkgqv& peaks = s.peaks;
  if (!peaks.records.empty() && peaks.itemCurrent >= 0 && peaks.itemCurrent < static_cast<int64_t>(peaks.records.size())) {
    const std::vector<SAM_PEAK>& list = peaks.records[static_cast<size_t>(peaks.itemCurrent)];
    const int64_t kept = std::min<int64_t>(static_cast<int64_t>(list.size()), 12);
    for (int64_t i = 0; i < kept; ++i) n.samPeaks[i] = list[static_cast<size_t>(i)];
    n.totalPeaks = kept;
    n.crntPeakID = kept > 0 ? std::clamp<int64_t>(peaks.peakCurrent, 0, kept - 1) : -1;
  }
  n.samName = s.samName;
  n.samShown = s.shown;
  n.colorMode = s.colorMode;
  n.colorBasic = s.colorOne;
  n.colorSuppress = s.colorSuppressive;
  n.colorActive = s.colorActive;
  n.showDataID = s.showDataID;
  n.showFiducialPt = s.showFiducialPt;
  n.hideSelectRegion = s.hideSelectRegion;
  n.showComponentID = s.showComp[0];
  for (int i = 0; i < 3; ++i) {
    n.colorRatio[i] = s.colorScaleRatio[i];
    n.cutActive[i] = s.cutPos[i];
    n.cutSuppress[i] = s.cutNeg[i];
    n.limitSuppress[i] = s.showLow[i];
    n.limitActive[i] = s.showHigh[i];
    n.samMax[i] = s.compMax[i];
    n.samMin[i] = s.compMin[i];
    n.showExtraD[i] = static_cast<double>(s.mousePtVoxel[i]);
    n.samRangeX[i] = s.rangeX[i];
    n.samRangeY[i] = s.rangeY[i];
    n.samRangeZ[i] = s.rangeZ[i];
  }
  n.megSnsFiducial = s.fidMegSns;
  n.mriFiducialVoxel = s.fidMriVoxel;
  n.samFiducialWk = s.fidSamWork;
  n.samOriginal = s.originSphere;
  n.samRotation = s.rotationSphere;
  n.samStep[0] = s.stepX;
  n.samStep[1] = s.stepY;
  n.samStep[2] = s.stepZ;
  n.halfExtent = s.meanHalfExtent;
  n.srcMoments = s.srcMoments;
  // The grid and slices describe the source until the conversion gives its own; no data is held.
  n.sizeW = s.dimX;
  n.sizeH = s.dimY;
  n.sizeD = s.dimZ;
  n.timeSliceTotal = s.sliceTotal;
  n.timeSliceID = s.sliceCurrent;
  n.netTimVxlData = nullptr;
  n.crntSliceData = nullptr;
  for (int i = 0; i < 3; ++i) {
    n.origRanges[2][i] = s.actLatencyMs[i];
    n.origRanges[3][i] = s.ctlLatencyMs[i];
  }
  double low = 0, high = 0;
  s.getFreqRange(low, high);
  n.setFreqRange(low, high);
  n._cleanMFB4SI();
  for (const auto& band : s.freqBands)
    if (band) n.addMFB4SI(band->low, band->high);
  n.note = s.notes;
  return 1;
}

void setNodeGrid(const CVolumSourcImagqv* source, CVolumSourcCoherencImagqv* network, int64_t step) {
  const double b = static_cast<double>(step);
  const double steps[3] = {source->stepX, source->stepY, source->stepZ};
  const double starts[3] = {source->rangeX[0], source->rangeY[0], source->rangeZ[0]};
  double* ranges[3] = {network->samRangeX, network->samRangeY, network->samRangeZ};
  for (int i = 0; i < 3; ++i) {
    network->samStep[i] = b * steps[i];
    ranges[i][0] = starts[i] + b * steps[i] / 2;
  }
}

void shiftByOneNode(CVolumSourcCoherencImagqv* network) {
  network->samOriginal.addXYZR(network->samStep[0], network->samStep[1], network->samStep[2], 0);
  network->samRangeX[0] += network->samStep[0];
  network->samRangeY[0] += network->samStep[1];
  network->samRangeZ[0] += network->samStep[2];
}

int64_t networkItemCount(int64_t values, bool allItems) {
  return allItems ? std::clamp<int64_t>(values, 0, kMaxNetworkItems) : 1;
}

}  // namespace vlmsrc2coh

namespace {

// The sizes of a source image that a conversion reads.
struct SourceShape {
  int64_t slices = 0, nx = 0, ny = 0, nz = 0, items = 0;
};

SourceShape shapeOf(const CVolumSourcImagqv& s) {
  SourceShape g;
  g.slices = s.getTimeSliceTotal();
  s.getSAMdimension(g.nx, g.ny, g.nz);
  g.items = s.getDataPts4Voxel();
  return g;
}

// The processing flag of a dataset held for a run and given back on every path.
class ProcessingClaim {
 public:
  explicit ProcessingClaim(CMEGDataqv* data) : m_data(data && data->claimProcessing() ? data : nullptr) {}
  ~ProcessingClaim() {
    if (m_data) m_data->setProcessing(0);
  }
  bool held() const { return m_data != nullptr; }

 private:
  CMEGDataqv* m_data;
};

}  // namespace

// ---- CVlmSrc2CohImgPrc ----

CVlmSrc2CohImgPrc::CVlmSrc2CohImgPrc() = default;
CVlmSrc2CohImgPrc::~CVlmSrc2CohImgPrc() = default;

int CVlmSrc2CohImgPrc::updateMEGdata() {
  megData = dataSets ? dataSets->getSessionData(-1) : nullptr;
  trial = megData ? megData->getCurrentTrialPt() : nullptr;
  return trial ? 1 : 0;
}

int CVlmSrc2CohImgPrc::setDlgInfo(CString text) {
  // The dialog's text is its own: the worker hands over a copy instead of writing the string
  // the user-interface thread shows.
  if (progressWnd && progressWnd->GetSafeHwnd()) {
    settingsparts::postText(progressWnd->GetSafeHwnd(), WM_APP + 9, text);
    return 1;
  }
  if (!progressText) return 0;
  *progressText = text;
  return 1;
}

int CVlmSrc2CohImgPrc::updateProgressInfo(int64_t total, int64_t done) {
  CString text;
  text.Format("%s:%I64d->%I64d", progressLabel, total, done);
  return setDlgInfo(text);
}

// ---- CVlmSrc2CohImgPrc02Basic ----

int CVlmSrc2CohImgPrc02Basic::cpSrcImg2SrcCohImg(CVolumSourcImagqv* source, CVolumSourcCoherencImagqv* network) {
  return vlmsrc2coh::cpSrcImg2SrcCohImg(source, network);
}

// ---- CVlmSrc2CohImgPrc03Correlat ----

CVolumSourcCoherencImagqv* CVlmSrc2CohImgPrc03Correlat::convert(CVolumSourcImagqv* source,
                                                                CVolumSourcCoherencImagqv* network, int64_t item,
                                                                int measure, int local, const char* label) {
  if (!source || !network || !source->checkData2show()) return nullptr;
  const SourceShape g = shapeOf(*source);
  if (item < 0 || item >= g.items || stepDilution < 1) return nullptr;
  const int64_t starts = vlmsrc2coh::windowStarts(g.slices, timeWindow, timeDelay);
  const int64_t s = stepDilution, bx = g.nx / s, by = g.ny / s, bz = g.nz / s;
  if (starts <= 0 || bx <= 0 || by <= 0 || bz <= 0) return nullptr;
  network->_clean();
  cpSrcImg2SrcCohImg(source, network);
  if (!network->checkInit(starts, bx, by, bz, true)) {
    network->_clean();
    return nullptr;
  }
  progressLabel = CString(label);

  vlmsrc2coh::BlockNetworkSettings k;
  k.measure = measure;
  k.localMode = local;
  k.window = timeWindow;
  k.delay = timeDelay;
  k.step = s;
  k.minDistance = minDistance;
  k.threads = threads;
  k.stop = &stopFlag;
  k.progress = [this, starts](int64_t done) { updateProgressInfo(starts, done); };
  if (!vlmsrc2coh::computeBlockNetwork(source->getTimeVoxelPt(), g.slices, g.nx, g.ny, g.nz, g.items, item, k,
                                       network->getTimeVoxelPt())) {
    network->_clean();  // nothing half computed is kept
    return nullptr;
  }
  network->setTimeSliceData(0);
  vlmsrc2coh::setNodeGrid(source, network, s);
  for (double& d : network->showExtraD) d = 0;
  source->checkDataParam();
  // The range, cuts and limits copied with the source image's header are the source's values:
  // the network's own range takes their place, with the limits at it and the cuts at half.
  network->checkDataParam();
  network->autoFocusCurrentSlice();
  return network;
}

CVolumSourcCoherencImagqv* CVlmSrc2CohImgPrc03Correlat::srcImg2SrcCohImgCrlSelectVPacum(
    CVolumSourcImagqv* source, CVolumSourcCoherencImagqv* network, int64_t item) {
  return convert(source, network, item, 0, 0, "Source to correlation connection (accumulation)");
}

CVolumSourcCoherencImagqv* CVlmSrc2CohImgPrc03Correlat::srcImg2SrcCohImgCrlSelectVPbest(
    CVolumSourcImagqv* source, CVolumSourcCoherencImagqv* network, int64_t item) {
  return convert(source, network, item, 0, 1, "Source to correlation connection (best)");
}

// ---- CVlmSrc2CohImgPrc04Covarianc ----

CVolumSourcCoherencImagqv* CVlmSrc2CohImgPrc04Covarianc::srcImg2SrcCohImgCovSelectVPacum(
    CVolumSourcImagqv* source, CVolumSourcCoherencImagqv* network, int64_t item) {
  return convert(source, network, item, 1, 0, "Source to covariance connection (accumulation)");
}

CVolumSourcCoherencImagqv* CVlmSrc2CohImgPrc04Covarianc::srcImg2SrcCohImgCovSelectVPbest(
    CVolumSourcImagqv* source, CVolumSourcCoherencImagqv* network, int64_t item) {
  return convert(source, network, item, 1, 1, "Source to covariance connection (best) ");
}

// ---- CVlmSrc2CohImgPrc06CmpSelect ----

CVolumSourcCoherencImagqv* CVlmSrc2CohImgPrc06CmpSelect::srcImg2SrcCohImgSelectVP(CVolumSourcImagqv* source,
                                                                                 CVolumSourcCoherencImagqv* network,
                                                                                 int64_t item) {
  if (!network) return nullptr;
  network->showExtraI3[0] = cohMode;
  network->showExtraI3[1] = localMode;
  network->showExtraI3[2] = static_cast<int>(item);
  CVolumSourcCoherencImagqv* result = nullptr;
  if (cohMode == 0 && localMode == 0) {
    network->computeInfo += CString("\n Correlation \n Local Average ");
    result = srcImg2SrcCohImgCrlSelectVPacum(source, network, item);
  } else if (cohMode == 0 && localMode == 1) {
    network->computeInfo += CString("\n Correlation \n Local best ");
    result = srcImg2SrcCohImgCrlSelectVPbest(source, network, item);
  } else if (cohMode == 1 && localMode == 0) {
    network->computeInfo += CString("\n Covariance \n Local Average ");
    result = srcImg2SrcCohImgCovSelectVPacum(source, network, item);
  } else if (cohMode == 1 && localMode == 1) {
    network->computeInfo += CString("\n Covariance \n Local Best ");
    result = srcImg2SrcCohImgCovSelectVPbest(source, network, item);
  }
  if (result && adjust3D) vlmsrc2coh::shiftByOneNode(result);
  return result;
}

// ---- CVlmSrc2CohImgPrc07Trial ----

namespace {

// The source images of a trial that srcImageSel names; false when image k - 1 does not exist.
bool selectedImages(CFaceVolumSourceImageqv& face, int selection, std::vector<CVolumSourcImagqv*>& images) {
  const int count = face.getTotalSamFiles();
  if (selection == 0) {
    for (int i = 0; i < count; ++i) images.push_back(face.samFiles[i]);
    return true;
  }
  if (selection < 1 || selection > count || !face.samFiles[selection - 1]) return false;
  images.push_back(face.samFiles[selection - 1]);
  return true;
}

// Items converted from one source image: every item up to 13 with allItems, else one.
int64_t itemsOf(const CVolumSourcImagqv& image, int allItems) {
  return vlmsrc2coh::networkItemCount(image.getDataPts4Voxel(), allItems != 0);
}

}  // namespace

int64_t CVlmSrc2CohImgPrc07Trial::plannedImages(CMDTrialqv* t, uint64_t& bytes) {
  bytes = 0;
  CFaceVolumSourceImageqv* face = t ? t->getVolumeSrcFaceqv(false) : nullptr;
  std::vector<CVolumSourcImagqv*> images;
  if (!face || !selectedImages(*face, srcImageSel, images)) return 0;
  int64_t planned = 0;
  for (CVolumSourcImagqv* image : images) {
    if (!image) continue;
    const SourceShape g = shapeOf(*image);
    const int64_t starts = vlmsrc2coh::windowStarts(g.slices, timeWindow, timeDelay);
    if (stepDilution < 1 || starts < 1) continue;
    const int64_t nodes = (g.nx / stepDilution) * (g.ny / stepDilution) * (g.nz / stepDilution);
    uint64_t one = 0;
    if (!vlmsrc2coh::networkBytes(starts, nodes, one)) {
      bytes = UINT64_MAX;
      return planned + 1;
    }
    const int64_t n = itemsOf(*image, allVoxelItems);
    planned += n;
    if (__builtin_mul_overflow(one, static_cast<uint64_t>(n), &one) || __builtin_add_overflow(bytes, one, &bytes))
      bytes = UINT64_MAX;
  }
  return planned;
}

int CVlmSrc2CohImgPrc07Trial::checkTrl4CohImg(CMDTrialqv* t) {
  CFaceVolumSourceImageqv* face = t ? t->getVolumeSrcFaceqv(false) : nullptr;
  if (!face) {
    AfxMessageBox("No Source Image data!?");
    return 0;
  }
  std::vector<CVolumSourcImagqv*> images;
  if (!selectedImages(*face, srcImageSel, images)) return 0;
  // The trial's results are kept here until every conversion has succeeded: a failure or a stop
  // hands nothing to the trial.
  std::vector<std::unique_ptr<CVolumSourcCoherencImagqv>> results;
  const auto visited = static_cast<int64_t>(images.size());
  for (int64_t i = 0; i < visited; ++i) {
    CVolumSourcImagqv* image = images[static_cast<size_t>(i)];
    if (!image) continue;
    const int64_t items = itemsOf(*image, allVoxelItems);
    for (int64_t k = 0; k < items; ++k) {
      auto network = std::unique_ptr<CVolumSourcCoherencImagqv>(new (std::nothrow) CVolumSourcCoherencImagqv);
      if (!network) return 0;
      const int64_t item = vlmsrc2coh::networkItem(k, allVoxelItems != 0, voxelItemId);
      if (!srcImg2SrcCohImgSelectVP(image, network.get(), item) || stopAsked()) return 0;
      results.push_back(std::move(network));
    }
    if (srcImageSel == 0) {
      progressLabel = CString("Source to connection files ");
      updateProgressInfo(visited, i + 1);
    }
  }
  if (stopAsked()) return 0;
  const int taken = deliver ? deliver(t, results) : handOver(t, results);
  return taken >= 0 ? 1 : 0;
}

int CVlmSrc2CohImgPrc07Trial::handOver(CMDTrialqv* t, std::vector<std::unique_ptr<CVolumSourcCoherencImagqv>>& images) {
  if (!t || !t->getFaceVolumSourceCoherenceImageqv(1)) {
    AfxMessageBox("Initializing Source Coherence Imaging error! Is memory engough?");
    return -1;
  }
  int taken = 0;
  for (auto& network : images)
    if (network && t->addVolumeSourceCoherencImag(network.get(), 0)) {
      network.release();
      ++taken;
    }
  return taken;
}

// ---- CVlmSrc2CohImgPrc08Dataset ----

int CVlmSrc2CohImgPrc08Dataset::checkMemory4Run() {
  uint64_t bytes = 0;
  if (!trial || plannedImages(trial, bytes) == 0) return 1;
  ULONGLONG left = 0;
  if (!afx::sys::availableMemory(left) || bytes <= left) return 1;
  CString text;
  text.Format("The network images of one trial need %.0f MB, but only %.0f MB of memory are free. "
              "Please use a larger step, a shorter window range or fewer voxel items.",
              static_cast<double>(bytes) / 1048576.0, static_cast<double>(left) / 1048576.0);
  AfxMessageBox(text);
  return 0;
}

int CVlmSrc2CohImgPrc08Dataset::allTrlSrcImg2SrcHohImg() {
  if (!updateMEGdata()) return 0;
  const int trials = megData->getTotalTrial();
  if (trials == 1) trialMode = 0;
  ProcessingClaim claim(megData);
  if (!claim.held()) {
    AfxMessageBox("The dataset is being processed, please try again when that has finished!");
    setDlgInfo("Computing coherence image error!");
    return 0;
  }
  doneCount = 0;
  CString text;
  bool ok = false;
  const CString& task = taskName;
  switch (trialMode) {
    case 0:
      totalTrials = 1;
      currentTrialIndex = megData->getCurrentTrialIndx();
      ok = checkTrl4CohImg(trial) != 0;
      if (ok) {
        doneCount = 1;
        text.Format("Source coherence for trial %s with %s has done!",
                    trial->getTrialName(), task);
      }
      break;
    case 1:
      totalTrials = trials;
      for (int i = 0; i < trials && !stopAsked(); ++i) {
        CMDTrialqv* t = megData->getTrialqv(i);
        if (!t) continue;
        currentTrialIndex = i;
        trial = t;
        if (checkTrl4CohImg(t)) ++doneCount;
      }
      ok = true;
      text.Format("Source coherence for %d out of %d have been done successfully  with %s", doneCount, trials, task);
      break;
    case 2: {
      if (!trigClass) break;
      totalTrials = trigClass->getTotalTrgMrkPts();
      for (int64_t m = 0; m < totalTrials && !stopAsked(); ++m) {
        const MarkTrigClass* mark = trigClass->getMarkPt(static_cast<int>(m));
        if (!mark || mark->trial < 0 || mark->trial >= trials) continue;
        CMDTrialqv* t = megData->getTrialqv(mark->trial);
        if (!t) continue;
        currentTrialIndex = mark->trial;
        trial = t;
        if (checkTrl4CohImg(t)) ++doneCount;
      }
      ok = true;
      text.Format("Source coherence for %s (%d trials) have been done sucessfully with %s ",
                  trigClass->getName(), doneCount, task);
      break;
    }
    default:
      AfxMessageBox("Selected trial-trigger error!");
      break;
  }
  if (stopAsked()) {
    CString stopped;
    stopped.Format("Computing coherence image stopped: %d trials done, the trial under way got no network image.",
                   doneCount);
    setDlgInfo(stopped);
    return 0;
  }
  if (!ok) {
    setDlgInfo("Computing coherence image error!");
    return 0;
  }
  setDlgInfo(text);
  return 1;
}
