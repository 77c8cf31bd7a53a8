// The processor's doubling, halving, size limits, cubic resampling and cropping.
#include "anatomy/analysis_data_process/AnaDatProcess3Scale.h"

#include "afx/MessageBox.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data_process/ProgressPace.h"
#include "display/slice_renderer/AtmDta2DRnd.h"
#include "ui/3DSelect.h"
#include "ui/Progress.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace {

// Rebuilds the bound volume on another voxel grid and carries its slice positions, spacings,
// origin, fiducials and selection box along. Each rebuild fills a new block from the old voxels
// and hands it over with setVoxels only when complete, so a refused size or failed allocation
// returns 0 with the volume as it was. Doubling and halving share one walk along a chosen axis,
// and the size limits are chains of halvings. Cubic resampling and cropping do their own copying,
// then adjust the same members.
constexpr WORD kGrey = 0x0FFF;
constexpr WORD kMark = 0xF000;

// The per-axis members of a volume (0 x, 1 y, 2 z) that a change of the grid moves.
double& spaceOf(CAnaDataqv& v, int a) { return a == 0 ? v.spaceX : a == 1 ? v.spaceY : v.spaceZ; }
double& scaleOf(CAnaDataqv& v, int a) { return a == 0 ? v.resampleX : a == 1 ? v.resampleY : v.resampleZ; }
INT64& planeOf(CAnaDataqv& v, int a) { return a == 0 ? v.planeX : a == 1 ? v.planeY : v.planeZ; }
double& originOf(CAnaDataqv& v, int a) {
  return a == 0 ? v.lftPstBtmMm.centreX : a == 1 ? v.lftPstBtmMm.centreY : v.lftPstBtmMm.centreZ;
}
double& originVoxelOf(CAnaDataqv& v, int a) {
  return a == 0 ? v.originVoxel.centreX : a == 1 ? v.originVoxel.centreY : v.originVoxel.centreZ;
}
INT64& boxLocOf(C3DSelectqv& b, int a) { return a == 0 ? b.m_nLocX : a == 1 ? b.m_nLocY : b.m_nLocZ; }
INT64& boxSizeOf(C3DSelectqv& b, int a) { return a == 0 ? b.m_nSizeX : a == 1 ? b.m_nSizeY : b.m_nSizeZ; }

// Moves every voxel position along axis a through p -> p * factor + shift: the fiducials and
// the head origin in voxels.
void mapVoxelPositions(CAnaDataqv& v, int a, double factor, double shift) {
  // Only voxel coordinates move here. The caller shifts the millimetre origin itself, and not at
  // all when doubling, because voxel 0 then keeps its place.
  for (auto& pt : v.fiducialsVoxel.fidPt) pt.posXYZ[a] = pt.posXYZ[a] * factor + shift;
  double& o = originVoxelOf(v, a);
  o = o * factor + shift;
}

INT64 clampIndex(INT64 i, INT64 n) { return std::clamp<INT64>(i, 0, std::max<INT64>(n - 1, 0)); }

// Fills the new grid nd (old grid d, axis a changed) voxel by voxel: word(line, t) gives the
// word at place t of the axis, line pointing at the old line through the voxel (step sa).
template <class Word>
void rebuildAlongAxis(const WORD* in, const INT64 d[3], const INT64 nd[3], int a, const char* text, WORD* out,
                      Word word) {
  // Words lie with z fastest, then y, then x, and these steps belong to the old grid. In a 4 x 5 x
  // 6 volume voxel (1, 2, 3) is word 1 * 30 + 2 * 6 + 3 = 45.
  const INT64 stride[3] = {d[1] * d[2], d[2], 1};
  CProgressqv progress;
  progress.showProgress(CString(text));
  // The walk goes by new x slices; the window counts the source's z slices, each once.
  progress.setRange(0, static_cast<int>(d[2]));
  CProgressPace pace(progress, d[2], nd[0]);
  WORD* o = out;
  for (INT64 x = 0; x < nd[0]; ++x) {
    pace.before(x);
    for (INT64 y = 0; y < nd[1]; ++y)
      for (INT64 z = 0; z < nd[2]; ++z) {
        const INT64 idx[3] = {x, y, z};
        // The changed axis is left out of base, so word gets the start of the old line and applies
        // the step itself. For new voxel (1, 2, 3) with axis 1 in the volume above, base is 30 + 3
        // = 33 and the step is 6.
        INT64 base = 0;
        for (int k = 0; k < 3; ++k)
          if (k != a) base += idx[k] * stride[k];
        *o++ = word(in + base, stride[a], idx[a]);
      }
  }
  pace.finish();
}

const char* axisName(int a) { return a == 0 ? "X" : a == 1 ? "Y" : "Z"; }

}  // namespace

void CAnaDatProcess3Scale::resetRendererDisplay() {
  if (!renderer) return;
  renderer->_cleanAllDisplayData();
  renderer->setDefaultDisplayPmt();
}

int CAnaDatProcess3Scale::doubleAxis(int a) {
  if (!anaData || !anaData->voxels) return 0;
  CAnaDataqv& v = *anaData;
  const INT64 d[3] = {v.dimX, v.dimY, v.dimZ};
  const INT64 n = d[a];
  if (2 * n < 1) {
    AfxMessageBox(CString(axisName(a)) + CString(" dimension is smaller than 1"));
    return 0;
  }
  INT64 nd[3] = {d[0], d[1], d[2]};
  nd[a] = 2 * n;
  const char* memory = a == 1 ? "Not enough memory to scale 3D points" : "Not enough memory to scale X to 128";
  const INT64 count = CAnaData::voxelCount(nd[0], nd[1], nd[2]);
  WORD* out = count > 0 && count <= kMaxVoxels ? newVoxelBlock(count) : nullptr;
  if (!out) {
    AfxMessageBox(memory);
    return 0;
  }
  const INT64 last = n - 1;
  rebuildAlongAxis(v.voxels, d, nd, a, a == 0 ? "Expanding X ..." : a == 1 ? "double Y ..." : "Expanding Z ...", out,
                   [last](const WORD* line, INT64 sa, INT64 t) {
                     // Even places copy the old word, mark included; odd places average the greys
                     // alone. Greys 10, 20, 30 become 10, 15, 20, 25, 30, 30. Two 12-bit greys sum
                     // to 8190 at most, so the mean stays clear of the mark bits.
                     const INT64 m = t / 2;
                     const WORD lower = line[m * sa];
                     if (t % 2 == 0) return lower;
                     const WORD upper = line[std::min(m + 1, last) * sa];  // the edge repeats
                     return static_cast<WORD>((lower & kMark) | (((lower & kGrey) + (upper & kGrey)) / 2));
                   });
  // The walk reads v.voxels, so the new block can go in only after it has finished.
  v.setVoxels(out, nd[0], nd[1], nd[2]);
  // Twice the index at half the spacing is the same distance: slice 10 at 1.0 mm becomes slice 20
  // at 0.5 mm. The origin therefore needs no shift.
  planeOf(v, a) *= 2;
  spaceOf(v, a) /= 2;
  scaleOf(v, a) /= 2;
  mapVoxelPositions(v, a, 2.0, 0.0);  // old voxel i is new voxel 2i at the same millimetres
  resetRendererDisplay();
  v.invalidateVlmRndParam(true);
  if (C3DSelectqv* box = v.get3DSelectqv()) {
    boxLocOf(*box, a) *= 2;
    boxSizeOf(*box, a) *= 2;
  }
  return 1;
}

int CAnaDatProcess3Scale::halfAxis(int a) {
  if (!anaData || !anaData->voxels) return 0;
  CAnaDataqv& v = *anaData;
  const INT64 d[3] = {v.dimX, v.dimY, v.dimZ};
  const INT64 n = d[a];
  if (n / 2 < 1) {
    AfxMessageBox(CString(axisName(a)) + CString(" dimension is smaller than 1"));
    return 0;
  }
  INT64 nd[3] = {d[0], d[1], d[2]};
  nd[a] = n / 2;
  const INT64 count = CAnaData::voxelCount(nd[0], nd[1], nd[2]);
  WORD* out = count > 0 ? newVoxelBlock(count) : nullptr;
  if (!out) {
    AfxMessageBox(a == 0 ? "Not enough memory to scale X to 128" : "Not enough memory to scale 3D points");
    return 0;
  }
  rebuildAlongAxis(v.voxels, d, nd, a, a == 0 ? "Squeezing X ..." : a == 1 ? "Squeezing Y ..." : "Squeezing Z ...", out,
                   [](const WORD* line, INT64 sa, INT64 t) {
                     // t stays below n / 2, so 2t + 1 is at most n - 1 and the pair lies inside
                     // the line. Greys 10, 21, 30 give the single value 15, the 30 being dropped.
                     const WORD first = line[2 * t * sa], second = line[(2 * t + 1) * sa];
                     return static_cast<WORD>((first & kMark) | (((first & kGrey) + (second & kGrey)) / 2));
                   });
  v.setVoxels(out, nd[0], nd[1], nd[2]);
  resetRendererDisplay();
  planeOf(v, a) /= 2;
  // New voxel m is the mean of old voxels 2m and 2m + 1: its centre lies half an old voxel up.
  originOf(v, a) += spaceOf(v, a) / 2;
  // The pair centre 2m + 0.5 must land on m, and 0.5 * (2m + 0.5) - 0.25 = m. Old voxels 6 and 7
  // come to lie at 2.75 and 3.25.
  mapVoxelPositions(v, a, 0.5, -0.25);
  // Doubled only after the origin has used the old spacing; the other way round the origin would
  // move a whole old voxel instead of half.
  spaceOf(v, a) *= 2;
  scaleOf(v, a) *= 2;
  v.invalidateVlmRndParam(true);
  if (C3DSelectqv* box = v.get3DSelectqv()) {
    boxLocOf(*box, a) /= 2;
    boxSizeOf(*box, a) /= 2;
  }
  return 1;
}

int CAnaDatProcess3Scale::doubleX() { return doubleAxis(0); }
int CAnaDatProcess3Scale::doubleY() { return doubleAxis(1); }
int CAnaDatProcess3Scale::doubleZ() { return doubleAxis(2); }
int CAnaDatProcess3Scale::halfX() { return halfAxis(0); }
int CAnaDatProcess3Scale::halfY() { return halfAxis(1); }
int CAnaDatProcess3Scale::halfZ() { return halfAxis(2); }

void CAnaDatProcess3Scale::limitDimension(INT64 limit) {
  if (!anaData) return;
  // One halving per axis, so an axis of 1500 under limit 512 ends at 750, still above it. The
  // results are not looked at: an axis whose halving fails keeps its size and the next one is
  // tried.
  if (anaData->dimX > limit) halfX();
  if (anaData->dimY > limit) halfY();
  if (anaData->dimZ > limit) halfZ();
}

namespace {
bool anyAbove(const CAnaDataqv* v, INT64 limit) {
  return v && (v->dimX > limit || v->dimY > limit || v->dimZ > limit);
}
}  // namespace

int CAnaDatProcess3Scale::scaleDimensionTo512() {
  limitDimension(512);
  return 1;
}
int CAnaDatProcess3Scale::scaleDimensionTo256() {
  limitDimension(256);
  return 1;
}
int CAnaDatProcess3Scale::scaleDimensionTo128() {
  limitDimension(128);
  return 1;
}
int CAnaDatProcess3Scale::scaleDimensionTo64() {
  if (anyAbove(anaData, 128)) scaleDimensionTo128();
  limitDimension(64);
  return 1;
}
int CAnaDatProcess3Scale::scaleDimensionTo32() {
  // An axis of 200 goes through the larger limits first, 200 to 100 to 50 to 25. One of 300 ends
  // at 37, because each stage halves only once.
  if (anyAbove(anaData, 64)) scaleDimensionTo64();
  limitDimension(32);
  return 1;
}

int CAnaDatProcess3Scale::spatial3Dformat() {
  if (!anaData || !anaData->hasAnaData()) return 0;
  CAnaDataqv& v = *anaData;
  const double s[3] = {v.spaceX, v.spaceY, v.spaceZ};
  const INT64 n[3] = {v.dimX, v.dimY, v.dimZ};
  const double smin = std::min({s[0], s[1], s[2]}), smax = std::max({s[0], s[1], s[2]});
  if (!(smin >= 1e-7)) {
    AfxMessageBox("New standard spatial resolution (pixel space) is < 0.0000001!");
    return 0;
  }
  if (!std::isfinite(smax)) return 0;
  // The question is asked only for nearly equal spacings. Declining keeps the volume but still
  // returns 1, unlike the refusals above.
  if (smax - smin < 0.01 &&
      AfxMessageBox("Pixel space in X, Y, and Z direction seems to be similar (<0.01 mm), Continue?", MB_YESNO) !=
          IDYES)
    return 1;
  // New sizes in double first, so that a huge spacing ratio is refused instead of overflowing.
  INT64 nn[3];
  double total = 1.0;
  for (int a = 0; a < 3; ++a) {
    // The extra 2 leaves a blank rim of at most one new voxel on each side. With 100 voxels of 2.5
    // mm and smin 1, size is 252 and the margin below is (252 - 250) / 2 = 1 mm.
    const double size = std::trunc(static_cast<double>(n[a]) * s[a] / smin + 2.0);
    if (size < 1.0) return 0;
    total *= size;
    if (total > static_cast<double>(kMaxVoxels)) {
      AfxMessageBox("Not enough memory to squeeze 3D points");
      return 0;
    }
    nn[a] = static_cast<INT64>(size);
  }
  WORD* out = newVoxelBlock(nn[0] * nn[1] * nn[2]);
  if (!out) {
    AfxMessageBox("Not enough memory to squeeze 3D points");
    return 0;
  }
  // Source index of every new index per axis (-1: outside the old extent, the voxel is 0).
  double margin[3];
  std::vector<INT64> source[3];
  for (int a = 0; a < 3; ++a) {
    margin[a] = (static_cast<double>(nn[a]) * smin - static_cast<double>(n[a]) * s[a]) / 2;
    const double end = static_cast<double>(n[a]) * s[a] + margin[a];
    source[a].assign(static_cast<size_t>(nn[a]), -1);
    for (INT64 i = 0; i < nn[a]; ++i) {
      const double pos = static_cast<double>(i) * smin;
      if (pos < margin[a] || pos > end) continue;
      // With the numbers above, index 4 lies at 4 mm, and (4 - 1) / 2.5 = 1.2 takes source voxel
      // 1. Index 251 falls exactly on the end and gives 100, one past the last voxel, so the range
      // test is needed to leave it at -1.
      const INT64 j = static_cast<INT64>((pos - margin[a]) / s[a]);
      if (j >= 0 && j < n[a]) source[a][static_cast<size_t>(i)] = j;
    }
  }
  CProgressqv progress;
  progress.showProgress(CString("Spatially formating 3D data ..."));
  progress.setRange(0, static_cast<int>(nn[0]));
  const WORD* in = v.voxels;
  WORD* o = out;
  for (INT64 i = 0; i < nn[0]; ++i) {
    const INT64 si = source[0][static_cast<size_t>(i)];
    for (INT64 j = 0; j < nn[1]; ++j) {
      const INT64 sj = source[1][static_cast<size_t>(j)];
      if (si < 0 || sj < 0) {
        std::fill(o, o + nn[2], WORD(0));
        o += nn[2];
        continue;
      }
      const WORD* line = in + (si * n[1] + sj) * n[2];
      for (INT64 k = 0; k < nn[2]; ++k) {
        const INT64 sk = source[2][static_cast<size_t>(k)];
        *o++ = sk < 0 ? WORD(0) : line[sk];
      }
    }
    progress.setPosition(static_cast<int>(i));
  }
  // Old voxel position p (in voxels) lies at p * s + margin on the new grid of step smin.
  for (int a = 0; a < 3; ++a) {
    // Slice 10 at 2.5 mm with margin 1 goes to 10 * 2.5 + 1 = 26. The origin moves back by 1 mm,
    // so 26 - 1 = 25 mm is where the slice was before. The box size is a length and takes the
    // factor without the shift.
    const double factor = s[a] / smin, shift = margin[a] / smin;
    mapVoxelPositions(v, a, factor, shift);
    originOf(v, a) -= margin[a];
    planeOf(v, a) = clampIndex(std::llround(static_cast<double>(planeOf(v, a)) * factor + shift), nn[a]);
    scaleOf(v, a) *= smin / s[a];
    if (C3DSelectqv* box = v.get3DSelectqv()) {
      boxLocOf(*box, a) = std::llround(static_cast<double>(boxLocOf(*box, a)) * factor + shift);
      boxSizeOf(*box, a) = std::llround(static_cast<double>(boxSizeOf(*box, a)) * factor);
    }
  }
  v.invalidateVlmRndParam(true);
  if (renderer) {
    renderer->_clean3PlaneColor();
    renderer->_clean3BMhdr();
  }
  v.setVoxels(out, nn[0], nn[1], nn[2]);
  v.spaceX = v.spaceY = v.spaceZ = smin;
  v.checkDataRange();
  return 1;
}

int CAnaDatProcess3Scale::squeeze3DPts() {
  if (!anaData || !anaData->hasAnaData() || !renderer) return 0;
  CAnaDataqv& v = *anaData;
  int lo[3] = {}, hi[3] = {};
  // The visible bounds are treated as inclusive, hence the + 1 in the sizes: 5 to 9 keeps five
  // voxels.
  renderer->getVisibleIndexX(&lo[0], &hi[0]);
  renderer->getVisibleIndexY(&lo[1], &hi[1]);
  renderer->getVisibleIndexZ(&lo[2], &hi[2]);
  const INT64 n[3] = {v.dimX, v.dimY, v.dimZ};
  INT64 nn[3];
  for (int a = 0; a < 3; ++a) nn[a] = static_cast<INT64>(hi[a]) - lo[a] + 1;
  // Nothing visible gives an empty block: nothing to keep, the volume stays.
  if (nn[0] < 1 || nn[1] < 1 || nn[2] < 1 || nn[0] * nn[1] * nn[2] >= n[0] * n[1] * n[2]) {
    AfxMessageBox("3D points can't be squeeze anymor");
    return 0;
  }
  WORD* out = newVoxelBlock(nn[0] * nn[1] * nn[2]);
  if (!out) {
    AfxMessageBox("Not enough memory to squeeze 3D points");
    return 0;
  }
  CProgressqv progress;
  progress.showProgress(CString("Squeezing 3D points ..."));
  progress.setRange(0, static_cast<int>(nn[0]));
  WORD* o = out;
  for (INT64 i = 0; i < nn[0]; ++i) {
    for (INT64 j = 0; j < nn[1]; ++j) {
      const WORD* line = v.voxels + ((i + lo[0]) * n[1] + (j + lo[1])) * n[2] + lo[2];
      o = std::copy(line, line + nn[2], o);
    }
    progress.setPosition(static_cast<int>(i));
  }
  v.setVoxels(out, nn[0], nn[1], nn[2]);
  for (int a = 0; a < 3; ++a) {
    // The block moves: old voxel lo becomes new voxel 0 at the same millimetres.
    mapVoxelPositions(v, a, 1.0, -static_cast<double>(lo[a]));
    originOf(v, a) += static_cast<double>(lo[a]) * spaceOf(v, a);
    // A slice cut away by the crop moves to the nearest one kept: with lo 5 and 10 voxels left,
    // slice 3 becomes 0 and slice 20 becomes 9.
    planeOf(v, a) = clampIndex(planeOf(v, a) - lo[a], nn[a]);
    if (C3DSelectqv* box = v.get3DSelectqv()) boxLocOf(*box, a) -= lo[a];
  }
  v.invalidateVlmRndParam(true);
  renderer->_clean3PlaneColor();
  renderer->_clean3BMhdr();
  v.checkDataRange();
  return 1;
}
