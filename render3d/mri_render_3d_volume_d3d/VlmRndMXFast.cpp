// The scans, selection drawings, show dispatch and normal settings dialog of the Direct3D
// volume renderer.
#include "render3d/mri_render_3d_volume_d3d/VlmRndMXFast.h"

#include "afx/MessageBox.h"
#include "anatomy/analysis_data/3Dxyz2li.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "outside/common_analysis_data/AnalysisRecords.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/mri_render_3d_volume_d3d/DlgNmlStdSet.h"
#include "ui/3DSelect.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {

// Calls visit(word, x, y, z, index) for every sampled voxel with first <= x <= n - 1 - last on
// each axis (inclusive) whose grey level lies in the window.
template <class Visit>
void walk(const CVlmRndMXFast01MkMk::Grid& g, INT64 first, INT64 last, Visit&& visit) {
  for (INT64 x = first; x <= g.nx - 1 - last; x += g.sx)
    for (INT64 y = first; y <= g.ny - 1 - last; y += g.sy)
      for (INT64 z = first; z <= g.nz - 1 - last; z += g.sz) {
        const INT64 i = g.index(x, y, z);
        const unsigned short w = g.voxels[i];
        if (g.inWindow(w)) visit(w, x, y, z, i);
      }
}

// The scan traversal: every voxel with a neighbour on both sides of every axis.
template <class Visit>
void scan(const CVlmRndMXFast01MkMk::Grid& g, Visit&& visit) {
  walk(g, 1, 1, visit);
}

unsigned short markOf(unsigned short word) { return word & 0xF000; }

}  // namespace

// ---- scans -------------------------------------------------------------------------------

bool CVlmRndMXFast01MkMk::readGrid(Grid& g) const {
  if (!engine || !anaData || !coordX || !coordY || !coordZ) return false;
  g.voxels = anaData->get3DPtData();
  g.nx = anaData->dimX;
  g.ny = anaData->dimY;
  g.nz = anaData->dimZ;
  if (!g.voxels || g.nx <= 0 || g.ny <= 0 || g.nz <= 0) return false;
  anaData->get3DRendSteps(g.sx, g.sy, g.sz);
  // A step below 1 would never leave its loop.
  g.sx = std::max<INT64>(g.sx, 1);
  g.sy = std::max<INT64>(g.sy, 1);
  g.sz = std::max<INT64>(g.sz, 1);
  anaData->getVisibleRange3D(&g.low, &g.high);
  return true;
}

CMMaterialqv* CVlmRndMXFast01MkMk::markMaterial(unsigned short word) {
  switch (markOf(word)) {
    case 0x3000: return &mark3Material;
    case 0x2000: return &mark2Material;
    case 0x1000: return &mark1Material;
    default: return &basicMaterial;
  }
}

int CVlmRndMXFast01MkMk::pointWithNormal(INT64 x, INT64 y, INT64 z, const CMMaterialqv* material,
                                         const double* normal) {
  if (!engine || !normal) return 0;
  if (material) engine->setMaterial(material);
  point.m_pM3D = engine;
  return point.point01(float(coordX[x]), float(coordY[y]), float(coordZ[z]), float(normal[0]), float(normal[1]),
                       float(normal[2]));
}

bool CVlmRndMXFast01MkMk::selectionOrRefuse(const char* message) {
  if (selection) return true;
  AfxMessageBox(CString(message));
  displayMode = 100;
  return false;
}

bool CVlmRndMXFast01MkMk::sourceOrRefuse() {
  if (sourceImage) return true;
  AfxMessageBox(CString("No SAM data available"));
  return false;
}

int CVlmRndMXFast01MkMk::drawXAll() {
  Grid g;
  if (!readGrid(g)) return 0;
  engine->setMaterial(&basicMaterial);
  scan(g, [&](unsigned short w, INT64 x, INT64 y, INT64 z, INT64 i) { rndPtI(x, y, z, i, w & 0x0FFF, nullptr); });
  return 1;
}

int CVlmRndMXFast01MkMk::drawXMkMk(unsigned short mark, unsigned short in) {
  Grid g;
  if (!readGrid(g)) return 0;
  // Mark 4 has no colour of its own: it is drawn in the basic colour.
  engine->setMaterial(markMaterial(mark));
  const bool wanted = in != 0;
  scan(g, [&](unsigned short w, INT64 x, INT64 y, INT64 z, INT64 i) {
    if ((markOf(w) == mark) == wanted) rndPtI(x, y, z, i, w & 0x0FFF, nullptr);
  });
  return 1;
}

int CVlmRndMXFast01MkMk::drawXMksAll(int flag) {
  Grid g;
  if (!readGrid(g)) return 0;
  engine->setMaterial(&marksMaterial);
  const bool marked = flag != 0;
  scan(g, [&](unsigned short w, INT64 x, INT64 y, INT64 z, INT64 i) {
    if ((w > 4095) == marked) rndPtI(x, y, z, i, w & 0x0FFF, nullptr);
  });
  return 1;
}

int CVlmRndMXFast01MkMk::drawXAllLightMks() {
  Grid g;
  if (!readGrid(g)) return 0;
  scan(g, [&](unsigned short w, INT64 x, INT64 y, INT64 z, INT64 i) {
    rndPtI(x, y, z, i, w & 0x0FFF, markMaterial(w));
  });
  return 1;
}

int CVlmRndMXFast01MkMk::drawXSamColorAll() {
  Grid g;
  if (!readGrid(g) || !sourceOrRefuse()) return 0;
  scan(g, [&](unsigned short w, INT64 x, INT64 y, INT64 z, INT64 i) {
    rndPtSamMergeI(x, y, z, i, w & 0x0FFF, &basicMaterial);
  });
  return 1;
}

int CVlmRndMXFast01MkMk::drawXSamColorAllLightMks() { return drawXSamColorAll(); }

int CVlmRndMXFast01MkMk::drawXSamColorMkMk(unsigned short mark, bool in) {
  Grid g;
  if (!readGrid(g) || !sourceOrRefuse()) return 0;
  scan(g, [&](unsigned short w, INT64 x, INT64 y, INT64 z, INT64 i) {
    if ((markOf(w) == mark) == in) rndPtSamMergeI(x, y, z, i, w & 0x0FFF, &marksMaterial);
  });
  return 1;
}

int CVlmRndMXFast01MkMk::drawXSamColorMksAll(bool flag) {
  Grid g;
  if (!readGrid(g) || !sourceOrRefuse()) return 0;
  scan(g, [&](unsigned short w, INT64 x, INT64 y, INT64 z, INT64 i) {
    if ((markOf(w) != 0) == flag) rndPtSamMergeI(x, y, z, i, w & 0x0FFF, &marksMaterial);
  });
  return 1;
}

int CVlmRndMXFast01MkMk::drawXLowFillReverse() {
  Grid g;
  if (!readGrid(g) || !normalField) return 0;
  engine->setMaterial(&basicMaterial);
  scan(g, [&](unsigned short w, INT64 x, INT64 y, INT64 z, INT64 i) {
    if (markOf(w) == 0x4000) pointWithNormal(x, y, z, nullptr, normalField + 3 * i);
  });
  return 1;
}

// ---- selection drawings --------------------------------------------------------------------

int CVlmRndMXFast02Select::greyPoint(Face kind, unsigned short word, INT64 x, INT64 y, INT64 z, INT64 index) {
  return kind == Face::Grey ? rndPtMriColor(word & 0x0FFF, x, y, z, index)
                            : rndPtMriColorSamMerge(word & 0x0FFF, x, y, z, index);
}

int CVlmRndMXFast02Select::boxFaces(Face kind) {
  if (!selectionOrRefuse("3DSelectqv is not initialized \n")) return 0;
  if (kind == Face::Grey && engine) {
    grayMaterial.initMaterialColorDAS(selection->m_clrNonSelect);
    engine->setMaterial(&grayMaterial);
  }
  INT64 xl, xh, yl, yh, zl, zh;
  if (!get3DSelectRect(xl, xh, yl, yh, zl, zh)) return 0;
  if (xl > xh) return 1;
  Grid g;
  if (!readGrid(g)) return 0;
  // Bounds belong to the box (both variants visit the high faces); the volume may report a
  // bound equal to the dimension, and positions past the last voxel are skipped. A sample lies
  // on a low face within one step above the bound, on a high face when it is the last sample
  // at or below the bound, so that every face appears at any step; it is drawn when it lies on
  // a face with the two other coordinates strictly inside (so the box edges are left out).
  const INT64 xe = std::min(xh, g.nx - 1), ye = std::min(yh, g.ny - 1), ze = std::min(zh, g.nz - 1);
  auto onFace = [](INT64 v, INT64 low, INT64 high, INT64 step) {
    return (v - low >= 0 && v - low <= step) || (high - v >= 0 && high - v < step);
  };
  for (INT64 x = std::max<INT64>(xl, 0); x <= xe; x += g.sx)
    for (INT64 y = std::max<INT64>(yl, 0); y <= ye; y += g.sy)
      for (INT64 z = std::max<INT64>(zl, 0); z <= ze; z += g.sz) {
        const INT64 i = g.index(x, y, z);
        const unsigned short w = g.voxels[i];
        if (!g.inWindow(w)) continue;
        const bool inX = xl < x && x < xh, inY = yl < y && y < yh, inZ = zl < z && z < zh;
        const bool drawn = (onFace(x, xl, xh, g.sx) && inY && inZ) || (onFace(y, yl, yh, g.sy) && inX && inZ) ||
                           (onFace(z, zl, zh, g.sz) && inX && inY);
        if (drawn) greyPoint(kind, w, x, y, z, i);
      }
  return 1;
}

int CVlmRndMXFast02Select::drawCubeEdgeGrayScale() { return boxFaces(Face::Grey); }
int CVlmRndMXFast02Select::drawCubeEdgeGrayScaleSAM() { return boxFaces(Face::Sam); }

int CVlmRndMXFast02Select::centreCross(Face kind) {
  if (!selectionOrRefuse("3DSelectqv is not initialized \n")) return 0;
  Grid g;
  if (!readGrid(g)) return 0;
  selectMaterial.initMaterialColorDAS(selection->m_clrNonSelect);
  engine->setMaterial(&selectMaterial);
  // The planes through the box's centre in voxel indices, as the volume maps the box's ends.
  INT64 cx = selection->m_nLocX, cy = selection->m_nLocY, cz = selection->m_nLocZ;
  if (anaData) anaData->get3DSelectCentre(cx, cy, cz);
  walk(g, 0, 0, [&](unsigned short w, INT64 x, INT64 y, INT64 z, INT64 i) {
    if (x == cx || y == cy || z == cz) greyPoint(kind, w, x, y, z, i);
  });
  return 1;
}

int CVlmRndMXFast02Select::drawCubeCenterCrossEdgeGrayScale() { return centreCross(Face::Grey); }
int CVlmRndMXFast02Select::drawCubeCenterCrossEdgeGrayScaleSAM() { return centreCross(Face::Sam); }

int CVlmRndMXFast02Select::shell(Shell kind, bool lightMarks) {
  if (!selectionOrRefuse("3DSelectqv is not initialized \n")) return 0;
  if (selection->m_nSizeX < 6 || selection->m_nSizeY < 6 || selection->m_nSizeZ < 6) {
    AfxMessageBox(CString("The selected region is too small!"));
    return 0;
  }
  Grid g;
  if (!readGrid(g)) return 0;
  // Without a source image the merged shell draws nothing (each sample's merge refuses) and
  // still ends with 1; only the source-image scans say "No SAM data available".
  selectMaterial.initMaterialColorDAS(selection->m_clrNonSelect);
  engine->setMaterial(&selectMaterial);
  INT64 xl, xh, yl, yh, zl, zh;
  if (!get3DSelectRect(xl, xh, yl, yh, zl, zh)) return 0;
  xl = std::max<INT64>(xl, 0);
  yl = std::max<INT64>(yl, 0);
  zl = std::max<INT64>(zl, 0);
  // Samples from the low bound by the step up to the high bound included (as the box faces),
  // never past the last voxel.
  auto count = [](INT64 low, INT64 high, INT64 n, INT64 step) {
    const INT64 end = std::min(high, n - 1);
    return end < low ? INT64(0) : (end - low) / step + 1;
  };
  const INT64 cx = count(xl, xh, g.nx, g.sx), cy = count(yl, yh, g.ny, g.sy), cz = count(zl, zh, g.nz, g.sz);
  if (cx < 1 || cy < 1 || cz < 1) return 0;
  std::vector<unsigned short> copy;
  try {
    copy.resize(size_t(cx * cy * cz));
  } catch (const std::bad_alloc&) {
    return 0;
  }
  auto at = [&](INT64 i, INT64 j, INT64 k) -> unsigned short& { return copy[size_t((i * cy + j) * cz + k)]; };
  for (INT64 i = 0; i < cx; ++i)
    for (INT64 j = 0; j < cy; ++j)
      for (INT64 k = 0; k < cz; ++k) at(i, j, k) = g.voxels[g.index(xl + i * g.sx, yl + j * g.sy, zl + k * g.sz)];
  // Hollow: samples three or more from every side along all three axes.
  for (INT64 i = 3; i <= cx - 4; ++i)
    for (INT64 j = 3; j <= cy - 4; ++j)
      for (INT64 k = 3; k <= cz - 4; ++k) at(i, j, k) = 0;

  const double s = normalScale();
  const INT64 threshold = normalSettings ? normalSettings->normalThreshold : 0;
  for (INT64 i = 0; i < cx; ++i)
    for (INT64 j = 0; j < cy; ++j)
      for (INT64 k = 0; k < cz; ++k) {
        const unsigned short w = at(i, j, k);
        const unsigned short grey = w & 0x0FFF;
        if (!g.inWindow(w)) continue;
        const INT64 x = xl + i * g.sx, y = yl + j * g.sy, z = zl + k * g.sz;
        if (kind == Shell::Sam) {
          rndPtSamMergeI(x, y, z, g.index(x, y, z), grey, lightMarks ? markMaterial(w) : &basicMaterial);
          continue;
        }
        if (!lightMarks && grey < threshold) continue;
        double n[3];
        nmlBorder(i, j, k, cx, cy, cz, s, copy.data(), n);
        pointWithNormal(x, y, z, lightMarks ? markMaterial(w) : nullptr, n);
      }
  return 1;
}

int CVlmRndMXFast02Select::drawCubeEdgeNmlLightMkMk(bool lightMarks) { return shell(Shell::Light, lightMarks); }
int CVlmRndMXFast02Select::drawCubeEdgeNmlMergeSAM(bool lightMarks) { return shell(Shell::Sam, lightMarks); }

int CVlmRndMXFast02Select::drawXCubeHide(bool lightMarks) {
  if (!selectionOrRefuse("The selection is not initialized \n")) return 0;
  INT64 xl, xh, yl, yh, zl, zh;
  if (!get3DSelectRect(xl, xh, yl, yh, zl, zh)) return 0;
  Grid g;
  if (!readGrid(g)) return 0;
  engine->setMaterial(&basicMaterial);
  scan(g, [&](unsigned short w, INT64 x, INT64 y, INT64 z, INT64 i) {
    if (x >= xl && x <= xh && y >= yl && y <= yh && z >= zl && z <= zh) return;
    const double* n = getNml4Pxyz(x, y, z, i, coordX[x], coordY[y], coordZ[z]);
    pointWithNormal(x, y, z, lightMarks ? markMaterial(w) : nullptr, n);
  });
  return 1;
}

int CVlmRndMXFast02Select::drawXCubeHideMergeSAM(bool lightMarks) {
  if (!selectionOrRefuse("Selection is not initialized \n")) return 0;
  INT64 xl, xh, yl, yh, zl, zh;
  if (!get3DSelectRect(xl, xh, yl, yh, zl, zh)) return 0;
  Grid g;
  if (!readGrid(g) || !sourceOrRefuse()) return 0;
  scan(g, [&](unsigned short w, INT64 x, INT64 y, INT64 z, INT64 i) {
    if (x >= xl && x <= xh && y >= yl && y <= yh && z >= zl && z <= zh) return;
    const unsigned short m = markOf(w);
    CMMaterialqv* fallback =
        lightMarks && (m == 0x1000 || m == 0x2000 || m == 0x3000) ? &mark1Material : &basicMaterial;
    rndPtSamMergeI(x, y, z, i, w & 0x0FFF, fallback);
  });
  return 1;
}

// ---- show ----------------------------------------------------------------------------------

int CVlmRndMXFast03Show::showAllVR(CAnaDataqv* volume, CFaceVolumSourceImageqv* source) {
  if (!volume) return 0;
  if (!setVlmRndData(volume, source)) return 0;
  // The normal field is built once per volume: again only when the volume has dropped it or
  // holds one made for other sizes.
  C3Dxyz2liqv* normals = volume->get3Dxyz2liqv(false, false);
  if (!normals || !normals->getVlmRndNmlInitStatus() || !normalField) {
    if (!initNormal4AnaData(volume)) return 0;
    normals = volume->get3Dxyz2liqv(false, false);
  }
  if (normals) {
    double *field = nullptr, *x = nullptr, *y = nullptr, *z = nullptr;
    // Lists made for other dimensions are not taken; the renderer keeps what it had.
    if (normals->getVlmRndNmlPLxyz(volume, &field, &x, &y, &z)) {
      normalObject = normals;
      normalField = field;
      coordX = x;
      coordY = y;
      coordZ = z;
    }
  }
  int result = 0;
  if (mergeMode == 0)
    result = showBasic();
  else if (mergeMode == 1)
    result = showMergeSAM();
  point.m_pM3D = engine;
  point.flushPoints();
  return result;
}

// Marks 1 to 3 in their colours, then the centre cross in grey, with or without merge.
void CVlmRndMXFast03Show::showMarksAndCross() {
  drawXMkMk(0x1000, 1);
  drawXMkMk(0x2000, 1);
  drawXMkMk(0x3000, 1);
  drawCubeCenterCrossEdgeGrayScale();
}

int CVlmRndMXFast03Show::showBasic() {
  const int mode = displayMode;
  switch (mode) {
    case 21: drawCubeEdgeGrayScale(); return 1;
    case 31: showMarksAndCross(); return 1;
    case 100: drawXAll(); return 1;
    case 101: drawXMksAll(1); return 1;
    case 102: drawXAllLightMks(); return 1;
    case 103: case 104: case 105: case 106:
      drawXMkMk(static_cast<unsigned short>(0x1000 * (mode - 102)), 1);
      return 1;
    case 107: case 108: case 109:
      drawXMkMk(static_cast<unsigned short>(0x1000 * (mode - 106)), 0);
      return 1;
    case 111: drawXMksAll(0); return 1;
    default: return 0;
  }
}

int CVlmRndMXFast03Show::showMergeSAM() {
  if (mergeMode != 1) return 0;
  if (!sourceImage) {
    AfxMessageBox(CString("No SAM data?"));
    mergeMode = 0;
    return 0;
  }
  const int mode = displayMode;
  switch (mode) {
    case 21: drawCubeEdgeGrayScaleSAM(); return 1;
    case 31: showMarksAndCross(); return 1;
    case 100: drawXSamColorAll(); return 1;
    case 101: drawXSamColorMksAll(true); return 1;
    case 102: drawXSamColorAll(); return 1;
    case 103: case 104: case 105: case 106:
      drawXSamColorMkMk(static_cast<unsigned short>(0x1000 * (mode - 102)), true);
      return 1;
    case 107: case 108: case 109:
      drawXSamColorMkMk(static_cast<unsigned short>(0x1000 * (mode - 106)), false);
      return 1;
    case 111: drawXSamColorMksAll(false); return 1;
    default: return 0;
  }
}

// ---- complete class ------------------------------------------------------------------------

CVlmRndMXFastqv::CVlmRndMXFastqv() = default;

CVlmRndMXFastqv::~CVlmRndMXFastqv() {
  if (m_pDlgNmlStdSet) {
    if (m_pDlgNmlStdSet->GetSafeHwnd()) m_pDlgNmlStdSet->DestroyWindow();
    delete m_pDlgNmlStdSet;
    m_pDlgNmlStdSet = nullptr;
  }
}

int CVlmRndMXFastqv::showNormalSettingDlg(CAnaDataqv* volume, CWnd* view) {
  if (!m_pDlgNmlStdSet) {
    auto* dialog = new CDlgNmlStdSet();
    dialog->m_pAnaData = volume;
    if (!dialog->Create(CDlgNmlStdSet::IDD, nullptr)) {
      delete dialog;
      return 0;
    }
    m_pDlgNmlStdSet = dialog;
  }
  m_pDlgNmlStdSet->m_pAnaData = volume;
  m_pDlgNmlStdSet->m_pViewWnd = view;
  m_pDlgNmlStdSet->ShowWindow(SW_SHOW);
  if (volume) {
    m_pDlgNmlStdSet->loadFromVolume();
    m_pDlgNmlStdSet->UpdateData(FALSE);
  }
  return 1;
}
