// The renderer's grid and buffers: construction, sizing and release.
#include "render3d/mri_render_3d_surface_d3d/SfcRnd.h"

#include "afx/HugePages.h"
#include "afx/MessageBox.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "render3d/d3d_11/MVB.h"

#include <climits>
#include <cstdint>
#include <cstdlib>

INT32 CSfcRnd::m_nCutEdgeSz = 1;

bool CSfcRnd::gridPointsFor(const INT64 dim[3], int step, INT64 n[3]) {
  if (step < 1) return false;
  for (int a = 0; a < 3; ++a) {
    n[a] = dim[a] / step + 2;  // one extra point on each side
    if (n[a] < 3) return false;
  }
  return true;
}

CSfcRnd::CSfcRnd() {
  m_rndData.dIso = 1.0;
  m_rndData.nStep[0] = m_rndData.nStep[1] = m_rndData.nStep[2] = 0;
  m_colorTables.initD3DColor256();
  m_colorTables.initD3DColor512();
  m_colorTables.initD3DColor768();
}

CSfcRnd::~CSfcRnd() {
  _08realeasVtxBufMriMsi();
  _08realeasVtxBufCutEdg();
  cleanSfcRndData();
}

int CSfcRnd::cleanSfcRndData() {
  std::free(m_rndData.pData);
  m_rndData.pData = nullptr;
  m_rndData.dIso = 1.0;
  m_rndData.nx = m_rndData.ny = m_rndData.nz = 0;
  for (int a = 0; a < 3; ++a) {
    m_rndData.nStep[a] = 0;
    m_rndData.dVoxel[a] = 0;
  }
  m_rndData.nLow = m_rndData.nHigh = 0;
  m_rndData.dLow = m_rndData.dHigh = 0;
  return 1;
}

int CSfcRnd::_08realeasVtxBufMriMsi() {
  m_dataMriMsi.m_mvb.releaseMVB();
  return 1;
}

int CSfcRnd::_08realeasVtxBufCutEdg() {
  m_dataCutEdge.m_mvbMri.releaseMVB();
  m_dataCutEdge.m_mvbMsi.releaseMVB();
  return 1;
}

int CSfcRnd::_a01checkInitRndGrid4AnaData(CAnaDataqv* volume) {
  INT64 dim[3] = {};
  if (volume) volume->getDimensionXYZ(&dim[0], &dim[1], &dim[2]);
  if (!volume || dim[0] <= 0 || dim[1] <= 0 || dim[2] <= 0) {
    AfxMessageBox("There is no grid data for  surface rendering !");
    return 0;
  }
  INT64 n[3];
  if (!gridPointsFor(dim, m_nGridStep, n)) return 0;
  if (!m_rndData.pData || m_rndData.nx != n[0] || m_rndData.ny != n[1] || m_rndData.nz != n[2]) {
    std::free(m_rndData.pData);
    m_rndData.pData = nullptr;
    m_rndData.nx = m_rndData.ny = m_rndData.nz = 0;
    const INT64 count = n[0] * n[1] * n[2];
    void* block = count > 0 && count <= INT64(SIZE_MAX / sizeof(M3DSRP)) ? std::calloc(size_t(count), sizeof(M3DSRP))
                                                                          : nullptr;
    if (!block) {
      AfxMessageBox("Memory is not enough!");
      return 0;
    }
    m_rndData.pData = static_cast<M3DSRP*>(block);
    // A large block comes from the system unfaulted: taken in huge pages, the first fill faults
    // once per 2 MiB instead of once per 4 KiB (the block stays the calloc's, zeroed, freed by free).
    afx::adviseHugePages(block, size_t(count) * sizeof(M3DSRP));
  }
  INT64 low = 0, high = 0;
  volume->getVisibleRange3D(&low, &high);
  double space[3] = {1, 1, 1};
  volume->getSpaceXYZ(&space[0], &space[1], &space[2]);
  m_rndData.dIso = double(low);
  m_rndData.nx = n[0];
  m_rndData.ny = n[1];
  m_rndData.nz = n[2];
  for (int a = 0; a < 3; ++a) {
    m_rndData.nStep[a] = m_nGridStep;
    m_rndData.dVoxel[a] = m_nGridStep * space[a];
  }
  m_rndData.nLow = low;
  m_rndData.nHigh = high;
  m_rndData.dLow = double(low);
  m_rndData.dHigh = double(high);
  const CSphereqv* origin = volume->getLftPstBtmMm();
  m_gridOrigin[0] = origin->centreX;
  m_gridOrigin[1] = origin->centreY;
  m_gridOrigin[2] = origin->centreZ;
  return 1;
}

// The surface buffers are not sized here for a worst case of vertices per cell (at step 1 on a
// 256^3 volume that is gigabytes for a surface of a tenth of it): the polygoniser counts the
// triangles first and makes the buffer exactly that size. These check that a polygonising can
// be done and set the cut edge's vertex format.
int CSfcRnd::_a02checkInitVtxBuf4CutEdg(CData4SfRdCutEdge* data) {
  const RNDATA4AD& g = m_rndData;
  if (!data || !g.pData) return 0;
  const INT64 size = 2 * (g.nx * g.ny + g.nx * g.nz + g.ny * g.nz);
  if (size < 1 || !vtxshade::deviceOf(m_pM3D)) return 0;
  if (data->m_mvbMri.m_nVtxType == 0) data->m_mvbMri.m_nVtxType = 1;
  return 1;
}

int CSfcRnd::_a02checkInitVtxBuf4MriMsi(CData4SfRdMriMsi* data) {
  const RNDATA4AD& g = m_rndData;
  if (!data || !g.pData) return 0;
  return g.nx * g.ny * g.nz >= 1 && vtxshade::deviceOf(m_pM3D) ? 1 : 0;
}

int CSfcRnd::changeSetting() {
  m_nSettingCount = m_nSettingCount >= INT_MAX ? 1 : m_nSettingCount + 1;
  return m_nSettingCount;
}
