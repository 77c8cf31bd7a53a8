// The OpenGL mesh maker's core: CMeshMaker (mesh-make settings, display colour, grey-scale
// control, GL material), CMeshMaker1VolumeInfo (the bound volume, dipoles and source images and
// the sub-sampled grey-value grid built from the volume) and CMeshMaker2process (the volume's 3D
// display settings taken over, the selection box in cells, the point-set keep rule).
#pragma once

#include "afx/Types.h"
#include "core/geometry/Cube8Pt.h"
#include "render3d/gl/GLmaterialqv.h"
#include "render3d/mri_render_3d_volume_gl/VlmRnd1Rnd.h"
#include "ui/3DSelect.h"

class CAnaDataqv;
class CDipoleFaceqv;
class CFaceVolumSourceImageqv;
class CRawVtxNmls;
class CSphereqv;
class CVolumRenderFaceqv;

class CMeshMaker {
 public:
  CMeshMaker() = default;
  CMeshMaker(const CMeshMaker&) = default;
  CMeshMaker& operator=(const CMeshMaker&) = default;
  virtual ~CMeshMaker() = default;

  unsigned getMeshMakeMode() const { return m_nMeshMakeMode; }
  unsigned getMeshMakePt() const { return m_nMeshMakePt; }
  // 0, 2 or 3 is stored (1); another value says "Set wrong mesh making mode" (0).
  int setMeshMakeMode(unsigned mode);
  // 100, 103, 104 or 105 is stored and returned; another value says "Wrong mesh make point
  // set" (0) and keeps the old one.
  unsigned setMeshMakePt(unsigned value);

  UINT32 m_nMeshMakeMode = 0;
  CRawVtxNmls* m_pRendParam = nullptr;  // borrowed: its flag and raw normal are copied
  UINT32 m_nMeshMakePt = 100;
  UINT32 m_nMergeModality = 0;  // 0 none, 1 source images, 2 dipoles
  bool m_bMergeEmission = false;
  bool m_bRendParamFlag = true;
  double m_dFixedNml[3] = {0.5, 0.5, 0.5};
  INT32 m_bShow = 1;
  UINT32 m_rgbMesh = 0;  // 0x00BBGGRR
  float m_fRgbMesh[3] = {0, 0, 0};
  double m_dGrayContrast = 0.5;
  double m_dGrayBright = 1.0;
  CGLmaterialqv1Face m_material;
  CVlmRnd1Rnd m_vlmRnd;  // converts the volume's material only
};

class CMeshMaker1VolumeInfo : public CMeshMaker {
 public:
  CMeshMaker1VolumeInfo() = default;
  // Copies settings, bindings and sizes; the grid is copied, never shared.
  CMeshMaker1VolumeInfo(const CMeshMaker1VolumeInfo& other);
  CMeshMaker1VolumeInfo& operator=(const CMeshMaker1VolumeInfo& other);
  ~CMeshMaker1VolumeInfo() override;

  // Forgets the bindings and the grid pointer (callers free the grid first) and zeroes the
  // sizes, cells, origin, visible range and steps. 1.
  int cleanVolumeInfo();

  // Grid value of point (x, y, z); the point must lie in the grid.
  unsigned short gridAt(INT64 x, INT64 y, INT64 z) const { return m_pGrid[x * m_nGridPlane + y * m_nGridZ + z]; }

  CFaceVolumSourceImageqv* m_pSrcImage = nullptr;
  CDipoleFaceqv* m_pDipoles = nullptr;
  CAnaDataqv* m_pAnaData = nullptr;
  unsigned short* m_pGrid = nullptr;  // owned; x slowest, z fastest
  INT64 m_nGridX = 0, m_nGridY = 0, m_nGridZ = 0;
  double m_dCellX = 0, m_dCellY = 0, m_dCellZ = 0;
  CSphereqv* m_pOrigin = nullptr;  // borrowed: the volume's left-posterior-bottom point in mm
  unsigned short m_nIsoLow = 0, m_nIsoHigh = 0;
  UINT32 m_nStepX = 1, m_nStepY = 1, m_nStepZ = 1;
  INT64 m_nGridPlane = 0;
  C3DSelectqv m_select;
  CCube8Ptqv m_cubeSelect;   // cells: first and one past the last on x, y, z
  CCube8Ptqv m_cubeUpdated;  // the region the last selection refill rewrote

 private:
  void copyGrid(const CMeshMaker1VolumeInfo& other);
};

class CMeshMaker2process : public CMeshMaker1VolumeInfo {
 public:
  // The volume's material, the parameter record, the grey-scale control, the merge modality,
  // the mark-component setting as point set and its mesh colour. 0 for a null volume or a
  // setting without a mesh colour, else 1. The facade is not read.
  int set3DRendData(CAnaDataqv* volume, CVolumRenderFaceqv* face);
  // The selection box as inclusive cell ranges. 1.
  int getCubeSelectShift(INT64& x0, INT64& x1, INT64& y0, INT64& y1, INT64& z0, INT64& z1) const;
  // Mark word and keep flag of a point set: 103..106 keep the word 0x1000..0x4000, 107..109 drop
  // 0x1000..0x3000, others (0, 0). 1.
  static int getMks4MergeMkComponent(unsigned value, unsigned short& mark, unsigned short& keep);

 protected:
  // The volume's material, the parameter record's fit switch and fixed normal, the grey-scale
  // control and the merge modality into this maker.
  void takeVolumeLook(CAnaDataqv& volume);
  // The mesh colour a point set takes from the volume into `colour` (left as it is for the
  // sets that keep the colour); false for a value with no keep rule.
  static bool meshColourFor(unsigned value, const CAnaDataqv& volume, UINT32& colour);
  // The point sets with a keep rule: 21, 31, 100 to 109, 111.
  static bool hasKeepRule(unsigned value) {
    return value == 21 || value == 31 || (value >= 100 && value <= 109) || value == 111;
  }
};
