// The mesh maker's grid: building it, checking it against the volume and refilling it.
#include "render3d/mri_render_3d_surface_gl/MeshMaker7Render1Std.h"

#include "afx/MessageBox.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "render3d/d3d_grid_polygon/GridPolygonPass.h"

#include <algorithm>
#include <new>

namespace {

// The visible range of the volume as grid words.
void visibleRange(const CAnaDataqv& volume, unsigned short& low, unsigned short& high) {
  // Both ends are clamped before the cast because a 16-bit word would wrap: 65536 would become 0,
  // and -1 would become 65535. With the clamp they become 65535 and 0.
  INT64 lo = 0, hi = 0;
  volume.getVisibleRange3D(&lo, &hi);
  low = static_cast<unsigned short>(std::clamp<INT64>(lo, 0, 0xFFFF));
  high = static_cast<unsigned short>(std::clamp<INT64>(hi, 0, 0xFFFF));
}

}  // namespace

bool CMeshMaker7Render1Std::gridSizes(const CAnaDataqv& volume, INT64* size, INT64* step) {
  volume.get3DRendSteps(step[0], step[1], step[2]);
  const INT64 dim[3] = {volume.dimX, volume.dimY, volume.dimZ};
  for (int a = 0; a < 3; ++a) {
    // A step below 1 would divide by zero: no grid then.
    if (step[a] < 1) return false;
    // The division rounds down, so the last grid point still reads inside the volume: 255 voxels
    // at step 2 give 127 points, the last one at voxel 252. A step larger than the dimension gives
    // 0 points and is refused on the next line.
    size[a] = dim[a] / step[a];
    if (size[a] <= 0) return false;
  }
  return true;
}

int CMeshMaker7Render1Std::cleanSfcRndData() {
  // The null pointer is what tells prepareShow to build again. The stored sizes and range stay as
  // they were, so test the pointer and not the sizes to learn whether a grid exists.
  delete[] m_pGrid;
  m_pGrid = nullptr;
  return 1;
}

int CMeshMaker7Render1Std::checkMergeModalities(CAnaDataqv* volume, CFaceVolumSourceImageqv* source,
                                                CDipoleFaceqv* dipoles) {
  if (!volume) return 0;
  const unsigned merge = volume->get3DRendMergeModality();
  // Refused before anything is stored or freed, so the previous bindings and grid survive a failed
  // check.
  if ((merge == 1 && !source) || (merge == 2 && !dipoles)) return 0;
  // The grid holds just the points its point set kept, so another set cannot reuse it.
  // m_nMeshMakePt still has the set of the earlier frame here.
  if (UINT32(volume->mkComponents) != m_nMeshMakePt) cleanSfcRndData();
  m_pAnaData = volume;
  m_pSrcImage = source;
  m_pDipoles = dipoles;
  return 1;
}

int CMeshMaker7Render1Std::checkUpdateStepRndData(CAnaDataqv* volume, CVolumRenderFaceqv*) {
  if (!volume) return 0;
  if (!volume->get3DPtData()) {
    AfxMessageBox(CString("No valume data for surface rendering"));
    return 0;
  }
  if (volume->dimX <= 0 || volume->dimY <= 0 || volume->dimZ <= 0) {
    AfxMessageBox(CString("Volume surface rendering need volume data!"));
    return 0;
  }
  INT64 size[3], step[3];
  if (!gridSizes(*volume, size, step)) return 0;
  unsigned short low, high;
  visibleRange(*volume, low, high);
  const UINT32 set = UINT32(volume->mkComponents);
  // The members on the right describe the grid as initData4SfcRnd last filled it. Freeing it here
  // makes prepareShow rebuild it in the same frame.
  if (size[0] != m_nGridX || size[1] != m_nGridY || size[2] != m_nGridZ || low != m_nIsoLow || high != m_nIsoHigh ||
      set != m_nMeshMakePt || set == 31)
    cleanSfcRndData();
  takeVolumeLook(*volume);
  return 1;
}

int CMeshMaker7Render1Std::initData4SfcRnd(CAnaDataqv* volume, CVolumRenderFaceqv* face) {
  if (!volume) return 0;
  if (volume->dimX <= 0 || volume->dimY <= 0 || volume->dimZ <= 0) {
    AfxMessageBox(CString("Volume surface rendering need volume data!"));
    return 0;
  }
  INT64 size[3], step[3];
  if (!gridSizes(*volume, size, step)) return 0;
  const WORD* voxels = volume->get3DPtData();
  if (!voxels) return 0;
  unsigned short low, high;
  visibleRange(*volume, low, high);
  // A buffer of the right size is refilled in place; a new one is allocated just when there is
  // none or a size changed.
  if (!m_pGrid || size[0] != m_nGridX || size[1] != m_nGridY || size[2] != m_nGridZ) {
    cleanSfcRndData();
    // The nothrow form returns null instead of throwing, which the test below relies on. After a
    // failure m_pGrid is null, so the next show tries to build again.
    m_pGrid = new (std::nothrow) unsigned short[size_t(size[0] * size[1] * size[2])];
    if (!m_pGrid) {
      AfxMessageBox(CString("Memory is not enough!"));
      return 0;
    }
  }
  const unsigned set = unsigned(volume->mkComponents);
  const bool cross = set == 21 || set == 31;
  // Without a selection the cross-section planes lie outside the grid.
  INT64 cut[3] = {-1, -1, -1};
  if (cross && volume->get3DSelectqv()) {
    m_select = *volume->get3DSelectqv();
    // The selected voxel is turned into a grid index by the same rounding division as the sizes:
    // voxel 101 at step 2 lies on grid plane 50.
    cut[0] = m_select.m_nLocX / step[0];
    cut[1] = m_select.m_nLocY / step[1];
    cut[2] = m_select.m_nLocZ / step[2];
  }
  unsigned short mark = 0, keepMark = 0;
  getMks4MergeMkComponent(set, mark, keepMark);
  const bool all = set == 100 || set == 102;
  const INT64 vy = volume->dimY, vz = volume->dimZ;
  // Every grid point depends on its voxel alone: the planes are filled apart on the workers.
  gridpass::forRanges(size[0], 4, [&](INT64 i0, INT64 i1) {
    for (INT64 i = i0; i < i1; ++i)
      for (INT64 j = 0; j < size[1]; ++j)
        for (INT64 k = 0; k < size[2]; ++k) {
          // Voxels run z fastest, then y, then x. With dimY and dimZ 256 and all steps 2, grid
          // point (1, 2, 3) reads (2 * 256 + 4) * 256 + 6 = 132102.
          const WORD w = voxels[(i * step[0] * vy + j * step[1]) * vz + k * step[2]];
          // The low 12 bits are the grey value and the top 4 bits the mark: 0x2123 splits into
          // grey 0x123 and mark word 0x2000. The mark stays in its shifted place for the
          // comparisons below.
          const unsigned short grey = w & 0x0FFF, word = w & 0xF000;
          bool keep;
          if (all) keep = true;
          else if (cross) keep = word != 0 || i == cut[0] || j == cut[1] || k == cut[2];
          else if (set == 101) keep = word != 0;
          else if (set == 111) keep = word == 0;
          else if (set >= 103 && set <= 109) keep = keepMark ? word == mark : word != mark;
          else keep = false;
          // A dropped point is stored as 0. Both ends of the range are kept: with 100 to 2000,
          // grey 99 becomes 0 and grey 100 stays.
          m_pGrid[(i * size[1] + j) * size[2] + k] = keep && grey >= low && grey <= high ? grey : 0;
        }
  });
  // The members change after the fill has succeeded, so an early return above leaves the old
  // description in place. The checks before each frame and updateSelectRngData compare against
  // these values.
  m_nGridX = size[0];
  m_nGridY = size[1];
  m_nGridZ = size[2];
  m_nGridPlane = size[1] * size[2];
  m_pAnaData = volume;
  m_nStepX = UINT32(step[0]);
  m_nStepY = UINT32(step[1]);
  m_nStepZ = UINT32(step[2]);
  // A cell is as wide as the voxels it steps over: step 2 with spacing 0.5 gives 1.0.
  m_dCellX = double(step[0]) * volume->spaceX;
  m_dCellY = double(step[1]) * volume->spaceY;
  m_dCellZ = double(step[2]) * volume->spaceZ;
  m_pOrigin = volume->getLftPstBtmMm();
  m_nIsoLow = low;
  m_nIsoHigh = high;
  set3DRendData(volume, face);
  return 1;
}

int CMeshMaker7Render1Std::prepareShow(CAnaDataqv* volume, CFaceVolumSourceImageqv* source, CDipoleFaceqv* dipoles,
                                       CVolumRenderFaceqv* face) {
  if (!m_bShow) return 0;
  // The order matters: the bindings are checked first, and either check may free the grid that the
  // next line tests.
  if (!checkMergeModalities(volume, source, dipoles) || !checkUpdateStepRndData(volume, face)) return 0;
  return m_pGrid ? 1 : initData4SfcRnd(volume, face);
}

int CMeshMaker7Render1Std::set3DRendMkCompnentsColor(unsigned value, CAnaDataqv* volume) {
  if (volume) value = unsigned(volume->mkComponents);
  if (!volume) {
    // Without a volume there is no colour to take: only the point set is stored.
    if (!hasKeepRule(value)) return 0;
    m_nMeshMakePt = value;
    return 1;
  }
  // On failure the stored point set stays unchanged, as it is assigned after the colour was found.
  if (!meshColourFor(value, *volume, m_rgbMesh)) return 0;
  m_nMeshMakePt = value;
  return 1;
}

int CMeshMaker7Render1Std::updateSelectRngData(CAnaDataqv* volume) {
  if (!volume || !m_pGrid || !volume->get3DPtData()) return 0;
  INT64 size[3], step[3];
  if (!gridSizes(*volume, size, step)) return 0;
  // The refill writes into the existing buffer, so steps, sizes and visible range must equal those
  // it was built with. A 0 leaves the grid untouched.
  if (UINT32(step[0]) != m_nStepX || UINT32(step[1]) != m_nStepY || UINT32(step[2]) != m_nStepZ) return 0;
  if (size[0] != m_nGridX || size[1] != m_nGridY || size[2] != m_nGridZ) return 0;
  unsigned short low, high;
  visibleRange(*volume, low, high);
  if (low != m_nIsoLow || high != m_nIsoHigh) return 0;
  INT64 v[6];
  if (!volume->get3DSelectRect(v[0], v[1], v[2], v[3], v[4], v[5], true)) return 0;
  CCube8Ptqv box;
  // Bounds come in pairs, low then high for each axis, so b / 2 is the axis: bound 3 is the upper
  // y bound. The upper limit is the size itself because the loops below stop before it.
  for (int b = 0; b < 6; ++b) box.bound[b] = std::clamp<INT64>(v[b] / step[b / 2], 0, size[b / 2]);
  if (std::equal(box.bound, box.bound + 6, m_cubeSelect.bound)) return 1;
  CCube8Ptqv region;
  for (int a = 0; a < 3; ++a) {
    // The region spans both boxes, since points leaving the old box need their grey back and
    // points entering the new one must go. Old 10 to 20 and new 15 to 30 give 10 to 30. The stored
    // box is clamped again as it may date from a grid of another size.
    region.bound[2 * a] = std::clamp<INT64>(std::min(box.bound[2 * a], m_cubeSelect.bound[2 * a]), 0, size[a]);
    region.bound[2 * a + 1] =
        std::clamp<INT64>(std::max(box.bound[2 * a + 1], m_cubeSelect.bound[2 * a + 1]), 0, size[a]);
  }
  const WORD* voxels = volume->get3DPtData();
  const INT64 vy = volume->dimY, vz = volume->dimZ;
  const INT64* r = region.bound;
  const INT64* n = box.bound;
  for (INT64 i = r[0]; i < r[1]; ++i)
    for (INT64 j = r[2]; j < r[3]; ++j)
      for (INT64 k = r[4]; k < r[5]; ++k) {
        const unsigned short grey = voxels[(i * step[0] * vy + j * step[1]) * vz + k * step[2]] & 0x0FFF;
        // The comparisons are strict, so the box faces survive: bounds 10 to 20 drop 11 to 19 on
        // that axis.
        const bool inside = i > n[0] && i < n[1] && j > n[2] && j < n[3] && k > n[4] && k < n[5];
        m_pGrid[(i * size[1] + j) * size[2] + k] = grey < low || grey > high || inside ? 0 : grey;
      }
  m_cubeSelect = box;
  // updateSelectRngNml takes its region from here, so it has to run after this refill.
  m_cubeUpdated = region;
  if (volume->get3DSelectqv()) m_select = *volume->get3DSelectqv();
  return 1;
}
