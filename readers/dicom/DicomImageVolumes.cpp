// Image values to anatomical volumes: one value rule (the range spread linearly over 0..4094),
// one datatype table, one pass that turns the voxels into the volume frame while it scales them,
// and one hand-over of each new volume to the list.
#include "readers/dicom/DicomImageVolumes.h"

#include "afx/MessageBox.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "anatomy/analysis_data_process/AnaDatProcess.h"
#include "readers/dicom/VolumeFrame.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

namespace {

// How the stored values of one datatype are laid out: `channels` values of the element type
// `element` (a scalar NIfTI code) per voxel; each channel makes a volume of its own.
struct Layout {
  int element = 0;
  int channels = 0;
  int elementBytes = 0;
  int voxelBytes() const { return element ? channels * elementBytes : 0; }
};

// kRefused: a known type that is not taken (result 1); kUnknown: no NIfTI type (result 0).
enum class Kind { kMade, kUnknown, kRefused };

// The datatype table: the layout, or the refusal message and result.
Kind layoutOf(int datatype, Layout& out, CString& message) {
  out = Layout();
  switch (datatype) {
    case DT_UINT8: case DT_INT16: case DT_INT32: case DT_FLOAT32: case DT_FLOAT64: case DT_INT8:
    case DT_UINT16: case DT_UINT32: case DT_INT64: case DT_UINT64:
      out.element = datatype;
      out.channels = 1;
      break;
    case DT_COMPLEX64: out.element = DT_FLOAT32; out.channels = 2; break;
    case DT_COMPLEX128: out.element = DT_FLOAT64; out.channels = 2; break;
    case DT_RGB24: out.element = DT_UINT8; out.channels = 3; break;
    case DT_RGBA32: out.element = DT_UINT8; out.channels = 4; break;
    case DT_FLOAT128:
    case DT_COMPLEX256:
      message = "NIFTI_TYPE_COMPLEX256 is not supported";
      return Kind::kRefused;
    default:
      message.Format("NIFTI data type:%d is not supported", datatype);
      return Kind::kUnknown;
  }
  out.elementBytes = volframe::scalarBytes(out.element);
  return Kind::kMade;
}

template <class E>
E load(const unsigned char* p) {
  E v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// min and max of count stored elements; non-finite values do not count.
template <class E>
void rangeOf(const unsigned char* p, int64_t count, double& lo, double& hi) {
  for (int64_t i = 0; i < count; ++i) {
    const double v = static_cast<double>(load<E>(p + i * static_cast<int64_t>(sizeof(E))));
    if constexpr (std::is_floating_point_v<E>)
      if (!std::isfinite(v)) continue;
    if (v < lo) lo = v;
    if (v > hi) hi = v;
  }
}

void rangeOfElements(int element, const unsigned char* p, int64_t count, double& lo, double& hi) {
  switch (element) {
    case DT_UINT8: rangeOf<uint8_t>(p, count, lo, hi); break;
    case DT_INT8: rangeOf<int8_t>(p, count, lo, hi); break;
    case DT_INT16: rangeOf<int16_t>(p, count, lo, hi); break;
    case DT_UINT16: rangeOf<uint16_t>(p, count, lo, hi); break;
    case DT_INT32: rangeOf<int32_t>(p, count, lo, hi); break;
    case DT_UINT32: rangeOf<uint32_t>(p, count, lo, hi); break;
    case DT_FLOAT32: rangeOf<float>(p, count, lo, hi); break;
    case DT_FLOAT64: rangeOf<double>(p, count, lo, hi); break;
    case DT_INT64: rangeOf<int64_t>(p, count, lo, hi); break;
    case DT_UINT64: rangeOf<uint64_t>(p, count, lo, hi); break;
    default: break;
  }
}

// Where the voxels of the source block go in the volume's words: the source is walked in its
// own order (x fastest) and each axis steps through the word block of the turned volume
// (word of (X, Y, Z) at X*NY*NZ + Y*NZ + Z).
struct Placement {
  int64_t n[3] = {1, 1, 1};      // source sizes
  int64_t turned[3] = {1, 1, 1};  // volume sizes
  int64_t step[3] = {0, 0, 0};    // word step per source axis
  int64_t start = 0;

  Placement(const volframe::AxisMap& map, const int64_t (&sizes)[3]) {
    std::copy(sizes, sizes + 3, n);
    volframe::turnedSizes(map, n, turned);
    const int64_t wordStride[3] = {turned[1] * turned[2], turned[2], 1};
    for (int t = 0; t < 3; ++t) {
      const int s = map.from[t];
      step[s] = map.sign[t] * wordStride[t];
      if (map.sign[t] < 0) start += (n[s] - 1) * wordStride[t];
    }
  }
};

// Grey word of a stored value (volframe::greyWord); non-finite values are grey 0.
template <class E>
inline WORD grey(E stored, double lo, double range) {
  const double v = static_cast<double>(stored);
  if constexpr (std::is_floating_point_v<E>)
    if (!std::isfinite(v)) return 0;
  return volframe::greyWord(v, lo, range);
}

// Walks the source in blocks of kTile^3 voxels, so that both the reads and the turned writes
// stay within a few hundred cache lines whichever axis goes where; `word` gives each value's word.
constexpr int64_t kTile = 16;

template <class E, class Word>
void fillBlocks(const unsigned char* p, int channels, int channel, const Placement& at, WORD* words, Word word) {
  const int64_t voxelBytes = channels * static_cast<int64_t>(sizeof(E));
  const unsigned char* base = p + channel * static_cast<int64_t>(sizeof(E));
  const int64_t nx = at.n[0], ny = at.n[1], nz = at.n[2];
  for (int64_t z0 = 0; z0 < nz; z0 += kTile)
    for (int64_t y0 = 0; y0 < ny; y0 += kTile)
      for (int64_t x0 = 0; x0 < nx; x0 += kTile) {
        const int64_t z1 = std::min(nz, z0 + kTile), y1 = std::min(ny, y0 + kTile), x1 = std::min(nx, x0 + kTile);
        for (int64_t z = z0; z < z1; ++z)
          for (int64_t y = y0; y < y1; ++y) {
            int64_t w = at.start + z * at.step[2] + y * at.step[1] + x0 * at.step[0];
            const unsigned char* q = base + (x0 + y * nx + z * nx * ny) * voxelBytes;
            for (int64_t x = x0; x < x1; ++x, w += at.step[0], q += voxelBytes) words[w] = word(load<E>(q));
          }
      }
}

template <class E>
void fillChannel(const unsigned char* p, int channels, int channel, const Placement& at, double lo, double range,
                 WORD* words) {
  if constexpr (std::is_integral_v<E> && sizeof(E) <= 2) {
    // Few distinct values: each one's word once, then a table look-up per voxel (the same
    // arithmetic, so the same words).
    std::vector<WORD> table(size_t(1) << (8 * sizeof(E)));
    for (size_t i = 0; i < table.size(); ++i) {
      const E v = static_cast<E>(std::is_signed_v<E> ? static_cast<int64_t>(i) - (int64_t(1) << (8 * sizeof(E) - 1))
                                                      : static_cast<int64_t>(i));
      table[i] = grey<E>(v, lo, range);
    }
    const int64_t shift = std::is_signed_v<E> ? (int64_t(1) << (8 * sizeof(E) - 1)) : 0;
    fillBlocks<E>(p, channels, channel, at, words,
                  [&](E v) { return table[static_cast<size_t>(static_cast<int64_t>(v) + shift)]; });
  } else {
    fillBlocks<E>(p, channels, channel, at, words, [&](E v) { return grey<E>(v, lo, range); });
  }
}

void fillChannelOf(int element, const unsigned char* p, int channels, int channel, const Placement& at, double lo,
                   double range, WORD* words) {
  switch (element) {
    case DT_UINT8: fillChannel<uint8_t>(p, channels, channel, at, lo, range, words); break;
    case DT_INT8: fillChannel<int8_t>(p, channels, channel, at, lo, range, words); break;
    case DT_INT16: fillChannel<int16_t>(p, channels, channel, at, lo, range, words); break;
    case DT_UINT16: fillChannel<uint16_t>(p, channels, channel, at, lo, range, words); break;
    case DT_INT32: fillChannel<int32_t>(p, channels, channel, at, lo, range, words); break;
    case DT_UINT32: fillChannel<uint32_t>(p, channels, channel, at, lo, range, words); break;
    case DT_FLOAT32: fillChannel<float>(p, channels, channel, at, lo, range, words); break;
    case DT_FLOAT64: fillChannel<double>(p, channels, channel, at, lo, range, words); break;
    case DT_INT64: fillChannel<int64_t>(p, channels, channel, at, lo, range, words); break;
    case DT_UINT64: fillChannel<uint64_t>(p, channels, channel, at, lo, range, words); break;
    default: break;
  }
}

// The geometry every volume of one image shares: the source sizes, the spacings and the
// voxel-to-patient matrix of the source axes.
struct Geometry {
  int64_t n[3] = {1, 1, 1};
  double spacing[3] = {1, 1, 1};
  double matrix[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
};

// One conversion run: the processing link, the list, and the one question asked when the list
// has no room left for the run's volumes.
struct Run {
  CAnaDatProcessqv* process = nullptr;
  CFaceAnaDataqv* list = nullptr;
  int roomAnswer = 0;  // 0 not asked yet, else the answer
};

// Appends a finished volume (taken over). A full list is asked about once per run; Yes lets
// each further volume take the last item's place, No drops the run's further volumes.
void append(Run& run, CAnaDataqv* volume) {
  std::unique_ptr<CAnaDataqv> owned(volume);
  CFaceAnaDataqv& list = *run.list;
  if (list.getTotalVolumeItem() >= CFaceAnaData::kMaxItems) {
    if (run.roomAnswer == 0) run.roomAnswer = AfxMessageBox("Delete the existing structural data?", MB_YESNO);
    if (run.roomAnswer != IDYES) return;
    list.deleteCurrent3DPtBqv(CFaceAnaData::kMaxItems - 1);
  }
  if (list.addAnaData(-1, owned.get())) owned.release();
}

// The hand-over of one new volume: sizes, spacings and words (already in the volume frame when
// there is a processing object), orientation fields from the turned matrix, the display fit,
// then the size question and the resampling to cubic voxels.
int handOver(CAnaDatProcessqv* process, const Geometry* g, const volframe::AxisMap& map, WORD* words,
             CAnaDataqv* volume) {
  if (!g || !volume) return 0;
  int64_t m[3];
  volframe::turnedSizes(map, g->n, m);
  double turned[3][4];
  volframe::turnedMatrix(map, g->n, g->matrix, turned);
  volume->setVoxels(words, m[0], m[1], m[2]);
  volume->planeX = m[0] / 2;
  volume->planeY = m[1] / 2;
  volume->planeZ = m[2] / 2;
  volume->spaceX = g->spacing[map.from[0]];
  volume->spaceY = g->spacing[map.from[1]];
  volume->spaceZ = g->spacing[map.from[2]];
  volframe::frameFields(turned, volume->orientation, volume->position);
  volume->checkDataRange();
  volume->autoFocusView();
  volume->autfit3DVisibleRange();
  volume->autoFit3DrendBrightContrst();
  volume->set3DRenderStep(1, 2);
  volume->setXYZoMm2SizeCenter();
  if (!process) return 1;
  process->anaData = volume;
  if ((volume->dimX > 256 || volume->dimZ > 256) && AfxMessageBox("Image Size > 256, Scale it?", MB_YESNO) == IDYES)
    process->scaleDimensionTo256();
  const double sx = volume->spaceX, sy = volume->spaceY, sz = volume->spaceZ;
  const double spread = std::max({std::fabs(sx - sy), std::fabs(sx - sz), std::fabs(sy - sz)});
  if (spread > 0.02) process->spatial3Dformat();
  return 1;
}

// One block of voxels (one volume of the image, every channel) with a range already known:
// allocates, fills, hands over and appends each channel's volume. 0 after "Not enough memory?".
int makeVolumes(Run& run, const Geometry& g, const Layout& layout, const unsigned char* block, double lo, double hi) {
  // Only an image with its processing object is turned into the frame.
  const volframe::AxisMap map = run.process ? volframe::axisMapOf(g.matrix) : volframe::AxisMap();
  const Placement at(map, g.n);
  const int64_t count = g.n[0] * g.n[1] * g.n[2];
  const double range = hi - lo;
  for (int c = 0; c < layout.channels; ++c) {
    std::unique_ptr<WORD[]> words(new (std::nothrow) WORD[static_cast<size_t>(count)]());
    std::unique_ptr<CAnaDataqv> volume(words ? new (std::nothrow) CAnaDataqv() : nullptr);
    if (!words || !volume) {
      AfxMessageBox("Not enough memory?");
      return 0;
    }
    fillChannelOf(layout.element, block, layout.channels, c, at, lo, range, words.get());
    handOver(run.process, &g, map, words.release(), volume.get());
    append(run, volume.release());
  }
  return 1;
}

// The range of n elements; false (after "Data range error!") when it is empty.
bool rangeOrMessage(const Layout& layout, const unsigned char* p, int64_t elements, double& lo, double& hi) {
  lo = std::numeric_limits<double>::infinity();
  hi = -lo;
  rangeOfElements(layout.element, p, elements, lo, hi);
  if (!(hi - lo > 0) || !std::isfinite(hi - lo)) {
    AfxMessageBox("Data range error!");
    return false;
  }
  return true;
}

// The DICOM form: the geometry of a NIfTI-1 header (the sform in DICOM patient coordinates as
// the DICOM steps fill it, else the qform, else the spacings on the diagonal).
Geometry geometryOf(const nifti_1_header& h) {
  Geometry g;
  for (int i = 0; i < 3; ++i) {
    g.n[i] = h.dim[0] > i && h.dim[i + 1] > 1 ? h.dim[i + 1] : 1;
    g.spacing[i] = h.pixdim[i + 1];
  }
  double pixdim[4] = {h.pixdim[0], h.pixdim[1], h.pixdim[2], h.pixdim[3]};
  if (h.sform_code > 0) {
    const float* rows[3] = {h.srow_x, h.srow_y, h.srow_z};
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 4; ++c) g.matrix[r][c] = rows[r][c];
  } else if (h.qform_code > 0) {
    const double q[6] = {h.quatern_b, h.quatern_c, h.quatern_d, h.qoffset_x, h.qoffset_y, h.qoffset_z};
    volframe::quaternionMatrix(q, pixdim, g.matrix);
  } else {
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 4; ++c) g.matrix[r][c] = r == c ? pixdim[r + 1] : 0.0;
  }
  return g;
}

int64_t volumeCountOf(const nifti_1_header& h) {
  int64_t v = 1;
  for (int i = 4; i <= 7; ++i)
    if (i <= h.dim[0] && h.dim[i] > 1) v *= h.dim[i];
  return v;
}

int convertImage(Run& run, const nifti_1_header& h, const unsigned char* buffer, size_t bytes) {
  if (!run.list || !buffer || h.dim[0] < 2) return 0;
  Layout layout;
  CString refusal;
  const Kind kind = layoutOf(h.datatype, layout, refusal);
  if (kind != Kind::kMade) {
    AfxMessageBox(refusal);
    return kind == Kind::kRefused ? 1 : 0;
  }
  const Geometry g = geometryOf(h);
  const int64_t perVolume = g.n[0] * g.n[1] * g.n[2];
  const int64_t volumes = volumeCountOf(h);
  const int64_t volumeBytes = perVolume * layout.voxelBytes();
  if (volumes > static_cast<int64_t>(bytes) / std::max<int64_t>(volumeBytes, 1) || volumeBytes <= 0) {
    AfxMessageBox("The image holds fewer voxel bytes than its header says.");
    return 0;
  }
  double lo, hi;
  if (!rangeOrMessage(layout, buffer, volumes * perVolume * layout.channels, lo, hi)) return 0;
  for (int64_t v = 0; v < volumes; ++v)
    if (!makeVolumes(run, g, layout, buffer + v * volumeBytes, lo, hi)) return 0;
  return 1;
}

}  // namespace

int convertDicomImageToVolumes(CAnaDatProcessqv* process, CFaceAnaDataqv* volumes, const nifti_1_header& h,
                               const unsigned char* buffer, size_t bytes) {
  Run run{process, volumes};
  return convertImage(run, h, buffer, bytes);
}

int convertDicomImageVolumeByVolume(CAnaDatProcessqv* process, CFaceAnaDataqv* volumes, const nifti_1_header& h,
                                    const unsigned char* buffer, size_t bytes, const DicomImportOptions&) {
  if (!volumes || !buffer) return 0;
  nifti_1_header one = h;
  for (int i = 4; i <= 7; ++i) one.dim[i] = 0;
  one.dim[0] = 3;
  int64_t volumeBytes = std::max(h.bitpix / 8, 1);
  for (int i = 1; i <= 3; ++i)
    if (h.dim[i] > 1) volumeBytes *= h.dim[i];
  const int64_t count = volumeCountOf(h);
  Run run{process, volumes};
  for (int64_t v = 0; v < count; ++v) {
    const int64_t offset = v * volumeBytes;
    if (offset >= static_cast<int64_t>(bytes)) return 0;
    if (!convertImage(run, one, buffer + offset, bytes - static_cast<size_t>(offset))) return 0;
  }
  return 1;
}

int convertNiftiBricksToVolumes(CAnaDatProcessqv* process, const nifti_image* image, const nifti_brick_list* bricks,
                                CFaceAnaDataqv* volumes) {
  if (!volumes || !image || !bricks) return 0;
  if (bricks->nbricks > 0 && !bricks->bricks) return 0;
  if (!(image->nx > 0 && image->ny > 0 && image->nz > 0)) return 0;
  if (bricks->nbricks <= 0) return 1;
  Layout layout;
  CString refusal;
  const Kind kind = layoutOf(image->datatype, layout, refusal);
  if (kind != Kind::kMade) {
    AfxMessageBox(refusal);
    return kind == Kind::kRefused ? 1 : 0;
  }
  Geometry g;
  g.n[0] = image->nx;
  g.n[1] = image->ny;
  g.n[2] = image->nz;
  g.spacing[0] = image->dx;
  g.spacing[1] = image->dy;
  g.spacing[2] = image->dz;
  double srow[3][4], quatern[6] = {image->quatern_b, image->quatern_c, image->quatern_d,
                                   image->qoffset_x, image->qoffset_y, image->qoffset_z};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) srow[r][c] = image->sto_xyz.m[r][c];
  const double pixdim[4] = {image->qfac < 0 ? -1.0 : 1.0, image->dx, image->dy, image->dz};
  volframe::niftiVoxelToPatient(image->sform_code, srow, image->qform_code, quatern, pixdim, g.matrix);
  const int64_t perVolume = g.n[0] * g.n[1] * g.n[2];
  if (static_cast<int64_t>(bricks->bsize) < perVolume * layout.voxelBytes()) {
    AfxMessageBox("The image holds fewer voxel bytes than its header says.");
    return 0;
  }
  Run run{process, volumes};
  for (int b = 0; b < bricks->nbricks; ++b) {
    const unsigned char* block = static_cast<const unsigned char*>(bricks->bricks[b]);
    if (!block) return 0;
    double lo, hi;
    if (!rangeOrMessage(layout, block, perVolume * layout.channels, lo, hi)) return 0;
    if (!makeVolumes(run, g, layout, block, lo, hi)) return 0;
  }
  return 1;
}
