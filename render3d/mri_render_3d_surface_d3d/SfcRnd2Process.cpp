// The renderer's accessors, the grid helpers of the selection, and the change tests.
#include "render3d/mri_render_3d_surface_d3d/SfcRnd2Process.h"

#include "afx/MessageBox.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "core/geometry/VoxelGridSteps.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <algorithm>
#include <cmath>

CMVBqv* CSfcRnd1Basic::getShowMvb4CutEdg() {
  return m_dataCutEdge.m_nMerged ? &m_dataCutEdge.m_mvbMsi : &m_dataCutEdge.m_mvbMri;
}

CAnaDataqv* CSfcRnd1Basic::getAnaDataShowed() {
  // A shown MRI/MSI surface that has no volume yet falls through to the cut edge.
  if (m_bShowMriMsi && m_dataMriMsi.m_pAnaData) return m_dataMriMsi.m_pAnaData;
  if (m_bShowCutEdge) return m_dataCutEdge.m_pAnaData;
  return nullptr;
}

int CSfcRnd1Basic::getCubeSelectShift(INT64& x0, INT64& x1, INT64& y0, INT64& y1, INT64& z0, INT64& z1,
                                      CData4SfcRndqv* data) {
  return voxelgrid::lastOfBounds(data->m_cubeGrid.bound, x0, x1, y0, y1, z0, z1);
}

// Updates the grid in place after the selection box moved, instead of refilling it. When steps,
// point counts or visible range no longer match the grid, it returns 1 and touches nothing.
int CSfcRnd1Basic::updateSelectRngData(CAnaDataqv* volume, CData4SfcRndqv* data) {
  RNDATA4AD& g = m_rndData;
  if (!g.pData) return 0;
  if (!volume || !data) return 1;
  const int step = m_nGridStep;
  if (step < 1 || g.nStep[0] != step || g.nStep[1] != step || g.nStep[2] != step) return 1;
  INT64 dim[3] = {};
  volume->getDimensionXYZ(&dim[0], &dim[1], &dim[2]);
  if (g.nx != dim[0] / step || g.ny != dim[1] / step || g.nz != dim[2] / step) return 1;
  INT64 low = 0, high = 0;
  volume->getVisibleRange3D(&low, &high);
  if (low != g.nLow || high != g.nHigh) return 1;
  INT64 rect[6] = {};
  if (!volume->get3DSelectRect(rect[0], rect[1], rect[2], rect[3], rect[4], rect[5], false)) return 1;
  INT64 box[6];
  // Turns voxel bounds into grid indices; i / 2 picks the axis of each low/high pair. At step 3 on
  // 256 voxels, a bound of 100 becomes 33 and the upper limit is 85.
  for (int i = 0; i < 6; ++i) box[i] = std::clamp<INT64>(rect[i] / step, 0, dim[i / 2] / step);
  INT64* old = data->m_cubeGrid.bound;
  if (std::equal(box, box + 6, old)) return 1;
  INT64 from[3], to[3];
  for (int a = 0; a < 3; ++a) {
    // Membership can change only within the old or the new box, so the range spans both. Old 10 to
    // 20 and new 15 to 30 give 10 up to but not including 30, cut to the grid.
    from[a] = std::max<INT64>(std::min(box[2 * a], old[2 * a]), 0);
    to[a] = std::min<INT64>(std::max(box[2 * a + 1], old[2 * a + 1]), a == 0 ? g.nx : a == 1 ? g.ny : g.nz);
  }
  const WORD* voxels = volume->get3DPtData();
  for (INT64 i = from[0]; i < to[0]; ++i)
    for (INT64 j = from[1]; j < to[1]; ++j)
      for (INT64 k = from[2]; k < to[2]; ++k) {
        const INT64 x = i * step, y = j * step, z = k * step;
        float value = 0;
        // Both comparisons are strict, so the faces of the box keep their values: bounds 10 and 20
        // empty the indices 11 to 19 on that axis.
        const bool inside = i > box[0] && i < box[1] && j > box[2] && j < box[3] && k > box[4] && k < box[5];
        if (voxels && x < dim[0] && y < dim[1] && z < dim[2] && !inside) {
          // Voxels are stored with z running fastest, then y, then x. The mask keeps the low 12
          // bits, so greys lie between 0 and 4095.
          const INT64 grey = voxels[(x * dim[1] + y) * dim[2] + z] & 0xFFF;
          if (grey >= low && grey <= high) value = float(grey);
        }
        g.at(i, j, k)->value = value;
      }
  // The new box is recorded after the points are rewritten, because the next call compares against
  // it to find what moved.
  std::copy(box, box + 6, old);
  if (const C3DSelectqv* selector = volume->get3DSelectqv()) data->m_select = *selector;
  for (int a = 0; a < 3; ++a) {
    data->m_cubeUpdated.bound[2 * a] = from[a];
    data->m_cubeUpdated.bound[2 * a + 1] = to[a];
  }
  return 1;
}

int CSfcRnd1Basic::setCntCrossEdge4TriangleNormal(CAnaDataqv* volume, CData4SfcRndqv* data) {
  RNDATA4AD& g = m_rndData;
  if (!volume || !data || !g.pData) return 0;
  INT64 dim[3] = {};
  volume->getDimensionXYZ(&dim[0], &dim[1], &dim[2]);
  double space[3] = {1, 1, 1};
  volume->getSpaceXYZ(&space[0], &space[1], &space[2]);
  INT64 low = 0, high = 0;
  volume->getVisibleRange3D(&low, &high);
  const WORD* voxels = volume->get3DPtData();
  const int* s = g.nStep;
  const INT64 plane[3] = {s[0] > 0 ? data->m_select.m_nLocX / s[0] : -1, s[1] > 0 ? data->m_select.m_nLocY / s[1] : -1,
                          s[2] > 0 ? data->m_select.m_nLocZ / s[2] : -1};
  for (INT64 i = 0; i < g.nx; ++i)
    for (INT64 j = 0; j < g.ny; ++j)
      for (INT64 k = 0; k < g.nz; ++k) {
        M3DSRP* p = g.at(i, j, k);
        // Grid index 1 lies on voxel 0, which leaves index 0 one step outside the volume. At step
        // 3, indices 0, 1 and 2 stand for voxels -3, 0 and 3.
        const INT64 x = (i - 1) * s[0], y = (j - 1) * s[1], z = (k - 1) * s[2];
        // Position and cleared value are written before the tests below, so points outside the
        // volume also hold defined data.
        p->position = {float(m_gridOrigin[0] + x * space[0]), float(m_gridOrigin[1] + y * space[1]),
                       float(m_gridOrigin[2] + z * space[2]), 1.0f};
        p->normal = {0, 0, 0, 1.0f};
        p->color = {0, 0, 0, 1.0f};
        p->value = 0;
        if (!voxels || x < 0 || y < 0 || z < 0 || x >= dim[0] || y >= dim[1] || z >= dim[2]) continue;
        if (x != plane[0] && y != plane[1] && z != plane[2]) continue;
        const INT64 grey = voxels[(x * dim[1] + y) * dim[2] + z] & 0xFFF;
        if (grey >= low && grey <= high) p->value = float(grey);
      }
  return 1;
}

// Run this before the grid is allocated: a result of 1 for a changed grid comes with the old
// points already freed. A volume without voxels frees the grid too, while one without dimensions
// leaves it alone.
int CSfcRnd2Process::_c01check4RndGridChange(CAnaDataqv* volume) {
  if (!volume || !volume->get3DPtData()) {
    cleanSfcRndData();
    return 0;
  }
  INT64 dim[3] = {};
  volume->getDimensionXYZ(&dim[0], &dim[1], &dim[2]);
  if (dim[0] <= 0 || dim[1] <= 0 || dim[2] <= 0) {
    AfxMessageBox("Volume surface rendering need volume data!");
    return 0;
  }
  INT64 n[3];
  // Fails for an axis shorter than the step: 2 voxels at step 3 give 0 + 2 points, below the
  // minimum of 3.
  if (!gridPointsFor(dim, m_nGridStep, n)) return 0;
  const RNDATA4AD& g = m_rndData;
  // Counts alone cannot show a changed step: 10 voxels give 3 points at step 6 and also at step 8.
  // The steps are therefore compared as well.
  if (g.nx == n[0] && g.ny == n[1] && g.nz == n[2] && g.nStep[0] == m_nGridStep && g.nStep[1] == m_nGridStep &&
      g.nStep[2] == m_nGridStep)
    return g.pData ? 2 : 1;
  cleanSfcRndData();
  return 1;
}

int CSfcRnd2Process::_c02aCheckAnaDataViewRange(CAnaDataqv* volume, CData4SfcRndqv* data) {
  INT64 low = 0, high = 0;
  volume->getVisibleRange3D(&low, &high);
  // The grid serves both surfaces, so two records are tested: the range the grid was filled with,
  // and the range this data set last used. Either may be out of date without the other.
  if (low != m_rndData.nLow || high != m_rndData.nHigh) return 1;
  if (low != data->m_nVisibleLow || high != data->m_nVisibleHigh) return 1;
  // Contrast differences up to 0.01 count as equal, so 1.0 against 1.005 rebuilds nothing.
  if (std::fabs(data->m_dContrast - volume->contrast3D) > 0.01) return 1;
  return data->m_nBrightness != volume->brightness3D ? 1 : 0;
}

int CSfcRnd2Process::_c02bCheckAnaDataSelectModPosSiz(CAnaDataqv* volume, CData4SfcRndqv* data) {
  if (data->m_n3DSelectMode != volume->selectorViewMode) return 1;
  // With equal modes of 0, the selector's place and size do not matter. In other modes a missing
  // selector counts as a change.
  if (data->m_n3DSelectMode == 0) return 0;
  const C3DSelectqv* selector = volume->get3DSelectqv();
  return selector && data->m_select.isSameSelection(selector) ? 0 : 1;
}

int CSfcRnd2Process::_c02cCheckAnaDataMarkComponents(CAnaDataqv* volume, CData4SfcRndqv* data) {
  return data->m_nMarkComponents != volume->mkComponents ? 1 : 0;
}

int CSfcRnd2Process::_c02xCheckAnaDataChange4View(CAnaDataqv* volume, CData4SfcRndqv* data) {
  if (!volume || !data) return 1;
  // This test can modify the volume: the fit runs before the comparisons so that they see the
  // fitted range and brightness. It repeats on each call until the data set records this volume.
  if (data->m_pAnaData != volume) {
    volume->autfit3DVisibleRange();
    volume->autoFit3DrendBrightContrst();
  }
  if (data->m_n3DShowDataID != volume->show3DDataID || _c02aCheckAnaDataViewRange(volume, data)) return 1;
  if (_c02bCheckAnaDataSelectModPosSiz(volume, data)) return 1;
  if (_c02cCheckAnaDataMarkComponents(volume, data)) return 1;
  // The counter is tested for inequality, not order, so its wrap back to 1 still shows as a
  // change.
  if (data->m_nSettingChangeRec != m_nSettingCount) return 1;
  // The average mode used is kept per renderer, with the shared grid, not per data set.
  return m_nLocalAvrg != m_nAvrgModeUsed ? 1 : 0;
}

int CSfcRnd2Process::_c03checkMergeSrcSetChange(CFaceVolumSourceImageqv* source, CData4SfcRndqv* data) {
  if (data->m_pFaceSrcImg != source) return 1;
  // Without a source, the remaining cause for a new merge is the merge switch differing from the
  // recorded state.
  if (!source) return m_bMergeSrc != data->m_nMerged ? 1 : 0;
  if (source->colorSource != data->m_nSrcColorMode) return 1;
  // If the source yields no image, this comparison is skipped and the tests below decide.
  if (CVolumSourcImagqv* image = source->getSam3Dqv(-1))
    if (image != data->m_pSrcImg || image->showDataID != data->m_nSrcShowDataID) return 1;
  if (m_bMergeSrc != data->m_nMerged) return 1;
  if (m_nMergeMode != data->m_nMergeModeRec) return 1;
  // The weights affect mode 3 alone, and recordMergeMode stores them in that mode alone, so other
  // modes must not compare them. A shift from 0.5 to 0.5005 is within the tolerance.
  if (m_nMergeMode == 3 &&
      (std::fabs(m_dMriRatio - data->m_dMriWeightRec) > 0.001 ||
       std::fabs(m_dSrcRatio - data->m_dSrcWeightRec) > 0.001))
    return 1;
  return 0;
}

int CSfcRnd2Process::_c04checkMvbData(CMVBqv* buffer) { return buffer && buffer->m_pVtxBuf && buffer->m_nVtxUsed > 0; }

int CSfcRnd2Process::_c06CheckCutEdgeVisible(CAnaDataqv* volume) {
  if (!volume) volume = m_dataMriMsi.m_pAnaData;
  if (!volume) return 1;
  // With the MRI/MSI surface hidden, the cut edge counts as visible whatever the selector mode is.
  if (!m_bShowMriMsi) return 1;
  return volume->selectorViewMode != 0 ? 1 : 0;
}

int CSfcRnd2Process::_c07checkEutEdgeSpecialChange(CAnaDataqv*, CData4SfcRndqv* data) {
  return m_nCutEdgeColor != data->m_nCutEdgeColorRec ? 1 : 0;
}

int CSfcRnd2Process::_c08checkSmooth(CData4SfcRndqv* data) {
  // averageNormal4SmoothMriMsi writes both records after its passes, so a smoothing that was
  // refused keeps showing as a change.
  return m_bSmooth != data->m_nSmoothRec || m_nSmoothDegree != data->m_nSmoothDegreeRec ? 1 : 0;
}
