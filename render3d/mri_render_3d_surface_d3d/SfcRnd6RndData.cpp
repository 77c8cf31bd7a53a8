// Filling the render grid from the anatomical volume: the mark filter, the selection and the
// cut-edge frame tests, and the fills of the MRI/MSI surface and of the cut edge.
#include "render3d/mri_render_3d_surface_d3d/SfcRnd6RndData.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "render3d/d3d_grid_polygon/GridPolygonPass.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Fills the render grid shared by the MRI/MSI surface and the cut edge with positions, colours and
// grey values taken from a 16-bit voxel volume. A public fill picks an averaging mode, startFill
// resets the grid and copies the volume's view settings into the data set, and forVoxelPoints then
// visits the points on several threads. Each visit tests mark and place first, then the grey
// range, and writes a value only to points that pass; the others keep 0. The tests read the copied
// settings, so startFill has to run before them. In a voxel word the top four bits are the mark
// and the low twelve the grey: 0x2123 is mark 2, grey 291.
int CSfcRnd5CheckMarkSelect::checkMark4Show(INT64 index, const WORD* voxels, CData4SfcRndqv* data) {
  if (!voxels || !data) return 0;
  const WORD v = voxels[index];
  const int mark = v >> 12;
  switch (data->m_nMarkComponents) {
    case 100: return 1;
    case 101: return v > 4095;
    case 102: return mark >= 1 && mark <= 3;
    case 103: return mark == 1;
    case 104: return mark == 2;
    case 105: return mark == 3;
    case 106: return mark == 4;
    case 107: return mark != 1;
    case 108: return mark != 2;
    case 109: return mark != 3;
    case 110: return mark != 4;
    case 111: return mark == 0;
    default: return 0;
  }
}

// Both ends of the box count as inside, and the bounds are voxel indices, not the grid indices
// that the cut-edge tests use. Mode 2 keeps exactly the voxels that mode 1 drops; an unknown mode
// keeps nothing.
int CSfcRnd5CheckMarkSelect::selectAnaXYZ(INT64 x, INT64 y, INT64 z, CData4SfcRndqv* data) {
  const INT64* b = data->m_cubeVoxel.bound;
  const bool inside = x >= b[0] && x <= b[1] && y >= b[2] && y <= b[3] && z >= b[4] && z <= b[5];
  switch (data->m_n3DSelectMode) {
    case 0: return 1;
    case 1: return inside;
    case 2: return !inside;
    default: return 0;
  }
}

namespace {
// Point (i, j, k) within w of a face of the box, inside the box on the other two axes.
int nearFrame(INT64 i, INT64 j, INT64 k, const INT64* b, INT64 w) {
  // The tolerance w applies only across a face, and in both directions: with a face at 10 and w =
  // 1, indices 9, 10 and 11 pass. The other two axes must lie strictly within the box, so the band
  // does not widen past the box edges. With w = 0 only the face itself passes.
  auto within = [](INT64 v, INT64 lo, INT64 hi) { return v >= lo && v <= hi; };
  auto near = [w](INT64 v, INT64 face) { return std::llabs(v - face) <= w; };
  return ((near(i, b[0]) || near(i, b[1])) && within(j, b[2], b[3]) && within(k, b[4], b[5])) ||
         ((near(j, b[2]) || near(j, b[3])) && within(i, b[0], b[1]) && within(k, b[4], b[5])) ||
         ((near(k, b[4]) || near(k, b[5])) && within(i, b[0], b[1]) && within(j, b[2], b[3]));
}
}  // namespace

int CSfcRnd5CheckMarkSelect::onCutEdgeFrame(INT64 i, INT64 j, INT64 k, CData4SfcRndqv* data) {
  return nearFrame(i, j, k, data->m_cubeGrid.bound, 0);
}

int CSfcRnd5CheckMarkSelect::byCutEdgeFrame(INT64 i, INT64 j, INT64 k, CData4SfcRndqv* data) {
  return nearFrame(i, j, k, data->m_cubeGrid.bound, m_nCutEdgeSz);
}

int CSfcRnd5CheckMarkSelect::localAvrgMode() {
  const int* s = m_rndData.nStep;
  // Steps 2, 2, 1 add up to 5 and switch averaging off; 2, 2, 2 keep it. The member itself is
  // overwritten, so mode 0 stays in force when the step grows again. This also guarantees a window
  // length of at least 2 in localGrey, whose divisor would otherwise be 0 for very small steps.
  if (s[0] + s[1] + s[2] < 6) m_nLocalAvrg = 0;
  return m_nLocalAvrg >= 0 && m_nLocalAvrg <= 2 ? m_nLocalAvrg : -1;
}

CAnaDataqv* CSfcRnd5CheckMarkSelect::startFill(CAnaDataqv* volume, CData4SfcRndqv* data, float normalW) {
  if (!data) return nullptr;
  if (!volume) volume = data->m_pAnaData;
  if (!volume || !m_rndData.pData) return nullptr;
  // The selection is bound before the grid is touched, so a failure here leaves the grid's points
  // and range as they were.
  if (!data->set3DSelect4Rend(volume, m_nGridStep)) return nullptr;
  RNDATA4AD& g = m_rndData;
  INT64 low = 0, high = 0;
  volume->getVisibleRange3D(&low, &high);
  // The lower end of the visible range doubles as the iso level, and both ends come from the
  // volume at each fill.
  g.dIso = double(low);
  g.nLow = low;
  g.nHigh = high;
  g.dLow = double(volume->grayMin);
  g.dHigh = double(volume->grayMax);
  data->m_n3DShowDataID = volume->show3DDataID;
  // checkMark4Show and selectAnaXYZ read these copies rather than the volume, so they must be set
  // before any point is visited.
  data->m_nMarkComponents = volume->mkComponents;
  data->m_n3DSelectMode = volume->selectorViewMode;
  data->m_nBrightness = volume->brightness3D;
  data->m_dContrast = float(volume->contrast3D);
  data->m_nVisibleLow = low;
  data->m_nVisibleHigh = high;
  double space[3] = {1, 1, 1};
  volume->getSpaceXYZ(&space[0], &space[1], &space[2]);
  const int* s = g.nStep;
  const double o[3] = {m_gridOrigin[0], m_gridOrigin[1], m_gridOrigin[2]};
  // Every record written whole, once, in memory order. One thread: the first fill of a new grid
  // is the system zeroing its pages, which more threads only queue up for.
  {
    for (INT64 i = 0; i < g.nx; ++i) {
      // Index 1 is the origin and index 0 lies one step before it: with origin 0, step 2 and
      // spacing 0.5, i = 0, 1, 3 give -1, 0, 2. The layer at index 0 on each axis is never visited
      // by forVoxelPoints and keeps value 0.
      const float px = float(o[0] + (i - 1) * s[0] * space[0]);
      // One pointer walks the whole plane, which relies on the grid storing a plane without gaps
      // and with k running fastest.
      M3DSRP* p = g.at(i, 0, 0);
      for (INT64 j = 0; j < g.ny; ++j) {
        const float py = float(o[1] + (j - 1) * s[1] * space[1]);
        for (INT64 k = 0; k < g.nz; ++k, ++p) {
          p->position = {px, py, float(o[2] + (k - 1) * s[2] * space[2]), 1.0f};
          p->normal = {normalW, normalW, normalW, 1.0f};
          p->color = {0, 0, 0, 1.0f};
          p->value = 0;
        }
      }
    }
  }
  return volume;
}

INT64 CSfcRnd5CheckMarkSelect::localGrey(const CAnaDataqv* volume, INT64 x, INT64 y, INT64 z, int mode) const {
  const WORD* v = volume->get3DPtData();
  const INT64 d[3] = {volume->dimX, volume->dimY, volume->dimZ};
  if (mode == 0) return v[(x * d[1] + y) * d[2] + z] & 0xFFF;
  const int* s = m_rndData.nStep;
  // One window length serves all three axes, the mean of the steps rounded down: steps 2, 3, 3
  // give 2.
  const INT64 L = (s[0] + s[1] + s[2]) / 3;
  const INT64 c[3] = {x, y, z};
  INT64 from[3], to[3];
  for (int a = 0; a < 3; ++a) {
    // The upper end is exclusive. For L = 3 around voxel 10, mode 1 covers 9 to 11 and mode 2
    // covers 7 to 12, hence L cubed and 8 times L cubed voxels. Clamping to the volume keeps the
    // reads below in bounds.
    from[a] = std::max<INT64>(mode == 1 ? c[a] - L / 2 : c[a] - L, 0);
    to[a] = std::min<INT64>(mode == 1 ? c[a] + L - L / 2 : c[a] + L, d[a]);
  }
  // Only the grey bits are summed. Marks and selection are tested at the centre voxel alone, so
  // neighbours count whatever their mark.
  double sum = 0;
  for (INT64 i = from[0]; i < to[0]; ++i)
    for (INT64 j = from[1]; j < to[1]; ++j)
      for (INT64 k = from[2]; k < to[2]; ++k) sum += v[(i * d[1] + j) * d[2] + k] & 0xFFF;
  // The divisor is the full window's size, also where the volume clips it.
  const double divisor = mode == 1 ? double(L * L * L) : 8.0 * double(L * L * L);
  // At the volume's corner with L = 2 in mode 2, 8 of 64 voxels are summed, so a uniform grey of
  // 800 yields 100. The fraction is cut off.
  return INT64(sum / divisor);
}

float CSfcRnd5CheckMarkSelect::keptValue(INT64 grey) const {
  // The fat view gives every kept grey of 1 or more the same value; grey 0 stays 0.
  return m_bViewFat && grey >= 1 ? float(m_rndData.nHigh - 1) : float(grey);
}

namespace {
// Calls visit(point, index, x, y, z, i, j, k) for every grid point whose voxel lies in the volume.
// The planes i are split over the workers; visit only reads the volume and writes its point.
template <class Visit>
void forVoxelPoints(RNDATA4AD& g, const CAnaDataqv* volume, Visit visit) {
  const INT64 d[3] = {volume->dimX, volume->dimY, volume->dimZ};
  // With 10 voxels and step 3, i = 1 to 4 map to x = 0, 3, 6, 9 and planes ends at 5. Counting
  // first gives the workers only planes that have voxels.
  INT64 planes = 1;  // i = 1 .. planes - 1 lie in the volume
  while (planes < g.nx && (planes - 1) * g.nStep[0] < d[0]) ++planes;
  gridpass::forRanges(planes - 1, 4, [&](INT64 i0, INT64 i1) {
    // The ranges count from 0 and exclude their end, so both limits move up by one to skip plane
    // 0.
    for (INT64 i = i0 + 1; i < i1 + 1; ++i) {
      const INT64 x = (i - 1) * g.nStep[0];
      for (INT64 j = 1; j < g.ny; ++j) {
        const INT64 y = (j - 1) * g.nStep[1];
        if (y >= d[1]) break;
        for (INT64 k = 1; k < g.nz; ++k) {
          const INT64 z = (k - 1) * g.nStep[2];
          if (z >= d[2]) break;
          visit(*g.at(i, j, k), (x * d[1] + y) * d[2] + z, x, y, z, i, j, k);
        }
      }
    }
  });
}
}  // namespace

int CSfcRnd6RndData01MriMsi::anaData2RndGrd_MriMsi(CAnaDataqv* volume, CData4SfcRndqv* data) {
  if (!volume && data) volume = data->m_pAnaData;
  // Returning before localAvrgMode leaves m_nLocalAvrg unchanged when there is no volume.
  if (!volume) return 0;
  switch (localAvrgMode()) {
    case 0: return anaData2RndGrdLocalAvrg00_MriMsi(volume, data);
    case 1: return anaData2RndGrdLocalAvrg01_MriMsi(volume, data);
    case 2: return anaData2RndGrdLocalAvrg02_MriMsi(volume, data);
    default: return 0;
  }
}

int CSfcRnd6RndData01MriMsi::anaData2RndGrdLocalAvrg00_MriMsi(CAnaDataqv* volume, CData4SfcRndqv* data) {
  return anaData2RndGrdLocalAvrg_MriMsi(volume, data, 0);
}
int CSfcRnd6RndData01MriMsi::anaData2RndGrdLocalAvrg01_MriMsi(CAnaDataqv* volume, CData4SfcRndqv* data) {
  return anaData2RndGrdLocalAvrg_MriMsi(volume, data, 1);
}
int CSfcRnd6RndData01MriMsi::anaData2RndGrdLocalAvrg02_MriMsi(CAnaDataqv* volume, CData4SfcRndqv* data) {
  return anaData2RndGrdLocalAvrg_MriMsi(volume, data, 2);
}

int CSfcRnd6RndData01MriMsi::anaData2RndGrdLocalAvrg_MriMsi(CAnaDataqv* volume, CData4SfcRndqv* data, int mode) {
  volume = startFill(volume, data, 0.5f);
  if (!volume) return 0;
  const WORD* voxels = volume->get3DPtData();
  const INT64 low = m_rndData.nLow, high = m_rndData.nHigh;
  forVoxelPoints(m_rndData, volume, [&](M3DSRP& p, INT64 index, INT64 x, INT64 y, INT64 z, INT64, INT64, INT64) {
    // The cheap tests come first because an average can read (2L) cubed voxels per point. This
    // runs on several threads at once, so it may write nothing but p.
    if (!checkMark4Show(index, voxels, data) || !selectAnaXYZ(x, y, z, data)) return;
    const INT64 a = localGrey(volume, x, y, z, mode);
    // The range is tested on the averaged grey, with both ends included, and before the fat view
    // replaces the value.
    if (a >= low && a <= high) p.value = keptValue(a);
  });
  // The records are written only after a complete fill, so a failed one does not pass for current.
  data->m_nSettingChangeRec = m_nSettingCount;
  m_nAvrgModeUsed = m_nLocalAvrg;
  return 1;
}

int CSfcRnd6RndData02CutEge::anaData2RndGrd_CutEdge(CAnaDataqv* volume, CData4SfcRndqv* data) {
  if (!volume && data) volume = data->m_pAnaData;
  if (!volume) return 0;
  switch (localAvrgMode()) {
    case 0: return anaData2RndGrdLocalAvrg00_CutEdge(volume, data);
    case 1: return anaData2RndGrdLocalAvrg01_CutEdge(volume, data);
    case 2: return anaData2RndGrdLocalAvrg02_CutEdge(volume, data);
    default: return 0;
  }
}

int CSfcRnd6RndData02CutEge::anaData2RndGrdLocalAvrg00_CutEdge(CAnaDataqv* volume, CData4SfcRndqv* data) {
  return anaData2RndGrdLocalAvrg_CutEdge(volume, data, 0);
}
int CSfcRnd6RndData02CutEge::anaData2RndGrdLocalAvrg01_CutEdge(CAnaDataqv* volume, CData4SfcRndqv* data) {
  return anaData2RndGrdLocalAvrg_CutEdge(volume, data, 1);
}
int CSfcRnd6RndData02CutEge::anaData2RndGrdLocalAvrg02_CutEdge(CAnaDataqv* volume, CData4SfcRndqv* data) {
  return anaData2RndGrdLocalAvrg_CutEdge(volume, data, 2);
}

int CSfcRnd6RndData02CutEge::anaData2RndGrdLocalAvrg_CutEdge(CAnaDataqv* volume, CData4SfcRndqv* data, int mode) {
  volume = startFill(volume, data, 0.5f);
  if (!volume) return 0;
  int largest = 0;
  const CD3DIndx2ColorVct32::Entry* table = m_colorTables.getColorArray(m_nCutEdgeColor, largest);
  const WORD* voxels = volume->get3DPtData();
  const INT64 low = m_rndData.nLow, high = m_rndData.nHigh;
  const float brightness = float(data->m_nBrightness), contrast = float(data->m_dContrast);
  forVoxelPoints(m_rndData, volume, [&](M3DSRP& p, INT64 index, INT64 x, INT64 y, INT64 z, INT64 i, INT64 j, INT64 k) {
    if (!checkMark4Show(index, voxels, data)) return;
    // A size below 1, negative ones included, means the exact faces; a negative tolerance would
    // match no point. The box is in grid indices, hence i, j, k and not x, y, z.
    if (!(m_nCutEdgeSz < 1 ? onCutEdgeFrame(i, j, k, data) : byCutEdgeFrame(i, j, k, data))) return;
    const INT64 a = localGrey(volume, x, y, z, mode);
    if (a < low || a > high) return;
    // Without a usable table the point keeps the black set by startFill but still gets its value,
    // so the shape does not depend on the colours.
    if (table && largest >= 1) {
      // The float product is clamped before it becomes an index, so no value can reach past the
      // table; a NaN product (a NaN contrast) takes the first colour.
      const float product = (brightness + float(a)) * contrast;
      // Brightness is added before scaling: brightness 100, grey 400 and contrast 0.5 give entry
      // 250. The upper limit is itself a valid index, and entry 0 is never used.
      const float n = std::isnan(product) ? 1.0f : std::clamp(product, 1.0f, float(largest));
      const auto& e = table[int(n)];
      p.color = {e.f[0], e.f[1], e.f[2], e.f[3]};
    }
    p.value = keptValue(a);
  });
  data->m_nSettingChangeRec = m_nSettingCount;
  m_nAvrgModeUsed = m_nLocalAvrg;
  // showCutEdg compares this record with m_nCutEdgeColor, so choosing another table refills the
  // grid.
  data->m_nCutEdgeColorRec = m_nCutEdgeColor;
  return 1;
}
