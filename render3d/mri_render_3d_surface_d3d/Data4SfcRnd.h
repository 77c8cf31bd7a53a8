// CData4SfcRnd ... CData4SfcRndqv: what the two surfaces of a surface renderer have in common:
// the volume they render, the selection box they were cut with, and the record of the volume,
// view and merge parameters their grid and vertex colours were last built from.
#pragma once

#include "afx/Types.h"
#include "core/geometry/Cube8Pt.h"
#include "ui/3DSelect.h"

class CAnaDataqv;
class CFaceVolumSourceImageqv;
class CVolumSourcImagqv;

class CData4SfcRnd {
 public:
  CData4SfcRnd() = default;
  CData4SfcRnd(const CData4SfcRnd&) = default;
  CData4SfcRnd& operator=(const CData4SfcRnd&) = default;
  ~CData4SfcRnd() = default;

  // Binds the volume and derives the voxel and grid boxes of its 3D selector for the render
  // step. 1 when both boxes are valid; 0 without volume, selector or a step below 1, for a grid
  // of fewer than 3 points on an axis, and (after a message) for a volume without voxels.
  int set3DSelect4Rend(CAnaDataqv* volume, int step);

  // Pointers are not owned.
  CAnaDataqv* m_pAnaData = nullptr;
  INT32 m_n3DShowDataID = 0;
  INT64 m_nBrightness = 0;
  double m_dContrast = 0.1;  // written at single precision by the grid builders
  CFaceVolumSourceImageqv* m_pFaceSrcImg = nullptr;
  CVolumSourcImagqv* m_pSrcImg = nullptr;
  INT32 m_nSrcColorMode = 0;  // 0 the current image, 1 the visible images, 2 all images
  INT32 m_nSrcShowDataID = 0;
  INT32 m_nMarkComponents = 100;  // 100 to 111
  INT32 m_n3DSelectMode = 0;      // 0 no selection, 1 keep inside, 2 keep outside
  INT32 m_nMerged = 0;
  INT32 m_nMergeModeRec = 0;
  double m_dMriWeightRec = 0.5;
  double m_dSrcWeightRec = 0.5;
  INT32 m_nCutEdgeColorRec = 0;
  INT64 m_nVisibleLow = 0;
  INT64 m_nVisibleHigh = 0;
  C3DSelectqv m_select;
  CCube8Ptqv m_cubeVoxel;    // x from, x to, y from, y to, z from, z to, in voxels
  CCube8Ptqv m_cubeGrid;     // the same box in render-grid cells
  CCube8Ptqv m_cubeUpdated;  // the grid region last rewritten after a change of the selection
  INT32 m_nStep = 0;
  INT32 m_nSettingChangeRec = 0;
  INT32 m_nSmoothRec = 0;
  INT32 m_nSmoothDegreeRec = 0;
};

class CData4SfcRndqv : public CData4SfcRnd {
 public:
  CData4SfcRndqv() = default;
  CData4SfcRndqv(const CData4SfcRndqv&) = default;
  CData4SfcRndqv& operator=(const CData4SfcRndqv&) = default;
  ~CData4SfcRndqv() = default;
};
