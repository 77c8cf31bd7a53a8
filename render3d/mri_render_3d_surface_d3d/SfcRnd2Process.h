// CSfcRnd1Basic and CSfcRnd2Process: the renderer's accessors and grid helpers, and the change
// tests that decide which stage of a surface is out of date (1 changed, 0 unchanged).
#pragma once

#include "render3d/mri_render_3d_surface_d3d/SfcRnd.h"

class CFaceVolumSourceImageqv;

class CSfcRnd1Basic : public CSfcRnd {
 public:
  CMVBqv* getShowMvb4MriMsi() { return &m_dataMriMsi.m_mvb; }
  // The merged cut-edge buffer once a cut-edge merge is recorded, else the plain one.
  CMVBqv* getShowMvb4CutEdg();
  // The MRI/MSI data set's volume while that surface is shown, else the cut edge's (or null).
  CAnaDataqv* getAnaDataShowed();
  // The data set's grid-index box with each upper bound less 1. 1.
  int getCubeSelectShift(INT64& x0, INT64& x1, INT64& y0, INT64& y1, INT64& z0, INT64& z1, CData4SfcRndqv* data);
  // Rewrites the grid points whose box membership a moved selection changed, for grids of
  // exactly dimension / step points; 0 without grid points, else 1.
  int updateSelectRngData(CAnaDataqv* volume, CData4SfcRndqv* data);
  // Keeps the visible voxels of the three axis planes through the selection's location; 0
  // without a volume, else 1.
  int setCntCrossEdge4TriangleNormal(CAnaDataqv* volume, CData4SfcRndqv* data);
};

class CSfcRnd2Process : public CSfcRnd1Basic {
 public:
  // 0 no usable grid (a volume with voxels but no dimensions shows a message), 1 the grid must
  // be (re)allocated, 2 the grid fits the volume and the step.
  int _c01check4RndGridChange(CAnaDataqv* volume);
  int _c02aCheckAnaDataViewRange(CAnaDataqv* volume, CData4SfcRndqv* data);
  int _c02bCheckAnaDataSelectModPosSiz(CAnaDataqv* volume, CData4SfcRndqv* data);
  int _c02cCheckAnaDataMarkComponents(CAnaDataqv* volume, CData4SfcRndqv* data);
  // Anything the grid of the data set was filled from; auto-fits the volume's 3D range and
  // brightness first when the data set was made from another volume.
  int _c02xCheckAnaDataChange4View(CAnaDataqv* volume, CData4SfcRndqv* data);
  // Anything the merged colours of the data set were made from.
  int _c03checkMergeSrcSetChange(CFaceVolumSourceImageqv* source, CData4SfcRndqv* data);
  // 1 when the buffer's Direct3D vertex buffer exists and it holds a vertex.
  int _c04checkMvbData(CMVBqv* buffer);
  int _c06CheckCutEdgeVisible(CAnaDataqv* volume);
  int _c07checkEutEdgeSpecialChange(CAnaDataqv* volume, CData4SfcRndqv* data);
  int _c08checkSmooth(CData4SfcRndqv* data);
};
