// The selection boxes of a surface data set.
#include "render3d/mri_render_3d_surface_d3d/Data4SfcRnd.h"

#include "afx/MessageBox.h"
#include "anatomy/analysis_data/AnaData9File.h"

#include <algorithm>

int CData4SfcRnd::set3DSelect4Rend(CAnaDataqv* volume, int step) {
  m_pAnaData = volume;
  if (!volume) return 0;
  INT64 box[6] = {};
  if (!volume->get3DSelectRect(box[0], box[1], box[2], box[3], box[4], box[5], false)) {
    m_n3DSelectMode = 0;
    return 0;
  }
  for (int i = 0; i < 6; ++i) m_cubeVoxel.bound[i] = box[i];
  if (const C3DSelectqv* selector = volume->get3DSelectqv()) m_select = *selector;

  INT64 n[3] = {};
  volume->getDimensionXYZ(&n[0], &n[1], &n[2]);
  if (n[0] <= 0 || n[1] <= 0 || n[2] <= 0) {
    AfxMessageBox("Volume surface rendering need volume data!");
    return 0;
  }
  // A step below 1 would divide by zero; the renderer's steps are 1 to 8.
  if (step < 1) return 0;
  INT64 grid[3];
  for (int a = 0; a < 3; ++a) {
    grid[a] = n[a] / step + 2;  // one extra cell on each side
    if (grid[a] < 3) return 0;
  }
  m_nStep = step;
  for (int i = 0; i < 6; ++i) m_cubeGrid.bound[i] = std::clamp<INT64>(m_cubeVoxel.bound[i] / step + 1, 0, grid[i / 2]);
  return 1;
}
