// The mesh maker's settings, its grid ownership and the settings it takes from the volume.
#include "render3d/mri_render_3d_surface_gl/MeshMaker.h"

#include "afx/MessageBox.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "core/geometry/VoxelGridSteps.h"
#include "outside/common_analysis_data/AnalysisRecords.h"

#include <algorithm>

// Holds the mesh maker's settings, copies and releases its sub-sampled grid, and takes colour,
// material and grey scale from a bound volume. The grid is the one buffer owned here; the volume,
// dipole, source image and origin pointers are shared between copies. set3DRendData drives the
// volume side: it takes the look first, then the point set, then the colour that set selects.
int CMeshMaker::setMeshMakeMode(unsigned mode) {
  if (mode != 0 && mode != 2 && mode != 3) {
    AfxMessageBox(CString("Set wrong mesh making mode"));
    return 0;
  }
  m_nMeshMakeMode = mode;
  return 1;
}

unsigned CMeshMaker::setMeshMakePt(unsigned value) {
  if (value != 100 && (value < 103 || value > 105)) {
    AfxMessageBox(CString("Wrong mesh make point set"));
    return 0;
  }
  m_nMeshMakePt = value;
  return value;
}

CMeshMaker1VolumeInfo::CMeshMaker1VolumeInfo(const CMeshMaker1VolumeInfo& other) : CMeshMaker(other) {
  copyGrid(other);
}

CMeshMaker1VolumeInfo& CMeshMaker1VolumeInfo::operator=(const CMeshMaker1VolumeInfo& other) {
  if (this == &other) return *this;
  CMeshMaker::operator=(other);
  // The self-assignment test above matters here: without it this would free the very grid that
  // copyGrid is about to read.
  delete[] m_pGrid;
  m_pGrid = nullptr;
  copyGrid(other);
  return *this;
}

// Overwrites m_pGrid without freeing it, so the caller must have released the old grid or never
// had one.
void CMeshMaker1VolumeInfo::copyGrid(const CMeshMaker1VolumeInfo& other) {
  m_pSrcImage = other.m_pSrcImage;
  m_pDipoles = other.m_pDipoles;
  m_pAnaData = other.m_pAnaData;
  m_nGridX = other.m_nGridX;
  m_nGridY = other.m_nGridY;
  m_nGridZ = other.m_nGridZ;
  m_dCellX = other.m_dCellX;
  m_dCellY = other.m_dCellY;
  m_dCellZ = other.m_dCellZ;
  m_pOrigin = other.m_pOrigin;
  m_nIsoLow = other.m_nIsoLow;
  m_nIsoHigh = other.m_nIsoHigh;
  m_nStepX = other.m_nStepX;
  m_nStepY = other.m_nStepY;
  m_nStepZ = other.m_nStepZ;
  m_nGridPlane = other.m_nGridPlane;
  m_select = other.m_select;
  m_cubeSelect = other.m_cubeSelect;
  m_cubeUpdated = other.m_cubeUpdated;
  m_pGrid = nullptr;
  if (other.m_pGrid) {
    // The sizes were copied above, so they already describe the other's grid.
    const size_t n = size_t(m_nGridX * m_nGridY * m_nGridZ);
    m_pGrid = new unsigned short[n];
    std::copy(other.m_pGrid, other.m_pGrid + n, m_pGrid);
  }
}

CMeshMaker1VolumeInfo::~CMeshMaker1VolumeInfo() { delete[] m_pGrid; }

int CMeshMaker1VolumeInfo::cleanVolumeInfo() {
  m_pSrcImage = nullptr;
  m_pDipoles = nullptr;
  m_pAnaData = nullptr;
  m_pGrid = nullptr;
  m_nGridX = m_nGridY = m_nGridZ = 0;
  m_nGridPlane = 0;
  m_dCellX = m_dCellY = m_dCellZ = 0;
  m_pOrigin = nullptr;
  m_nIsoLow = m_nIsoHigh = 0;
  // The steps go to 0 here, not to the 1 of a new object.
  m_nStepX = m_nStepY = m_nStepZ = 0;
  return 1;
}

int CMeshMaker2process::getMks4MergeMkComponent(unsigned value, unsigned short& mark, unsigned short& keep) {
  // A value above 16 bits becomes 0 instead of being cut: 65639 would otherwise wrap to 103 and
  // pick up that set's mark.
  return CAnaDataqv::getMks4MergeMkComponent(static_cast<unsigned short>(value > 0xFFFF ? 0 : value), mark, keep);
}

bool CMeshMaker2process::meshColourFor(unsigned value, const CAnaDataqv& volume, UINT32& colour) {
  if (!hasKeepRule(value)) return false;
  unsigned long m1, m2, m3, marks, basic;
  volume.getMkColors(m1, m2, m3, marks, basic);
  switch (value) {
    case 100: colour = UINT32(basic); break;
    case 101: colour = UINT32(marks); break;
    case 103: colour = UINT32(m1); break;
    case 104: colour = UINT32(m2); break;
    case 105: colour = UINT32(m3); break;
    // Sets such as 21, 102 or 106 have a keep rule but no colour of their own, so the caller's
    // colour stays.
    default: break;
  }
  return true;
}

void CMeshMaker2process::takeVolumeLook(CAnaDataqv& volume) {
  m_vlmRnd.setAMat2GlMat(&volume.material, &m_material);
  // With no parameter record, the previous flag and fixed normal stay in force.
  if (m_pRendParam) {
    m_bRendParamFlag = m_pRendParam->autoFit;
    std::copy(m_pRendParam->rawNormal, m_pRendParam->rawNormal + 3, m_dFixedNml);
  }
  volume.get3DGrayLevelRule(m_dGrayContrast, m_dGrayBright);
  m_nMergeModality = volume.get3DRendMergeModality();
}

int CMeshMaker2process::set3DRendData(CAnaDataqv* volume, CVolumRenderFaceqv*) {
  if (!volume) return 0;
  takeVolumeLook(*volume);
  // Stored directly, so sets that setMeshMakePt refuses, such as 101, can arrive here; the value
  // stays even when the next line returns 0.
  m_nMeshMakePt = static_cast<UINT32>(volume->mkComponents);
  if (!meshColourFor(m_nMeshMakePt, *volume, m_rgbMesh)) return 0;
  // Red is the lowest byte. Dividing by 256 keeps each part below 1: 128 gives 0.5, 255 about
  // 0.996.
  for (int c = 0; c < 3; ++c) m_fRgbMesh[c] = float((m_rgbMesh >> (8 * c)) & 0xFF) / 256.0f;
  return 1;
}

int CMeshMaker2process::getCubeSelectShift(INT64& x0, INT64& x1, INT64& y0, INT64& y1, INT64& z0, INT64& z1) const {
  return voxelgrid::lastOfBounds(m_cubeSelect.bound, x0, x1, y0, y1, z0, z1);
}
