// CSfcRnd: the data of the Direct3D surface renderer of one segmented volume: the data sets of
// its two surfaces (the MRI/MSI surface and the cut edge), the render grid both are polygonised
// from, the tools (polygoniser, normal maker, colour tables), the engine it draws with last, and
// its settings and counters. The layers above add operations only.
#pragma once

#include "afx/Types.h"
#include "render3d/common_3d_render_d3d/ShowD3DSelect.h"
#include "render3d/d3d_11/D3DIndex2Color.h"
#include "render3d/d3d_grid_polygon/FaceGridPolygon.h"
#include "render3d/d3d_grid_polygon/KSR.h"
#include "render3d/d3d_grid_polygon/KSRNmlqv.h"
#include "render3d/mri_render_3d_surface_d3d/Data4SfRdCutEdge.h"
#include "render3d/mri_render_3d_surface_d3d/Data4SfRdMriMsi.h"

class CAnaDataqv;
class CM3Dqv;

class CSfcRnd {
 public:
  CSfcRnd();
  CSfcRnd(const CSfcRnd&) = delete;
  CSfcRnd& operator=(const CSfcRnd&) = delete;
  // Releases the three buffers and the grid.
  ~CSfcRnd();

  // Frees the grid points; iso 1.0, counts, steps, spacings and ranges 0. 1.
  int cleanSfcRndData();
  // Release the MRI/MSI surface buffer, or both cut-edge buffers. 1.
  int _08realeasVtxBufMriMsi();
  int _08realeasVtxBufCutEdg();
  // Sizes the render grid for the volume: dimension / step + 2 points per axis, reused while
  // the counts stay; iso and ranges from the volume's 3D visible range. 1; 0 with a message for
  // a volume without dimensions or when the points cannot be had, 0 silently for a grid of
  // fewer than 3 points on an axis.
  int _a01checkInitRndGrid4AnaData(CAnaDataqv* volume);
  // Whether the current grid can be polygonised into the surface buffer of a data set (the
  // polygoniser sizes the buffer to the exact triangle count); a cut-edge buffer of format 0
  // becomes format 1. 0 without grid or engine device.
  int _a02checkInitVtxBuf4MriMsi(CData4SfRdMriMsi* data);
  int _a02checkInitVtxBuf4CutEdg(CData4SfRdCutEdge* data);
  // The settings counter + 1, from 2147483647 to 1; the new value.
  int changeSetting();

  // Points per axis of the render grid for a volume of `dim` voxels: dim / step + 2. False for
  // a step below 1 or fewer than 3 points on an axis.
  static bool gridPointsFor(const INT64 dim[3], int step, INT64 n[3]);

  // The render grid: nType is its state (1), dIso the level, nx..nz the point counts, nStep the
  // steps, dVoxel the spacings (mm), nLow/nHigh the visible range and dLow/dHigh the value range.
  RNDATA4AD m_rndData;
  double m_gridOrigin[3] = {0, 0, 0};  // mm position of voxel (0, 0, 0)
  INT32 m_nAvrgModeUsed = 0;           // the local-average mode of the last fill
  CFaceGridPolygonqv m_facePolygon;
  CKSRNmlqv m_nmlMaker;
  CShowD3DSelectqv m_showSelect;  // made and destroyed with the renderer; it draws nothing here
  CD3DIndx2ColorVct32 m_colorTables;

  CData4SfRdMriMsiqv m_dataMriMsi;
  CData4SfRdCutEdgeqv m_dataCutEdge;
  CM3Dqv* m_pM3D = nullptr;  // the engine of the view that drew last; not owned

  INT32 m_nRendItems = 0;      // surfaces drawn by the last show (0, 1 or 2)
  INT32 m_bSmooth = 0;         // polygonise with smoothing data and average the normals
  INT32 m_nSmoothDegree = 1;   // normal-averaging passes; the dialog offers 1 to 9
  INT32 m_bShowMriMsi = 1;
  INT32 m_bShowCutEdge = 0;
  INT32 m_bViewFat = 0;        // every kept voxel takes the top of the visible range
  INT32 m_bMergeSrc = 0;       // colour the surfaces from the bound source image
  INT32 m_nMergeMode = 0;      // 0 to 3
  double m_dMriRatio = 0.5;    // weights of merge mode 3
  double m_dSrcRatio = 0.5;
  INT32 m_nSettingCount = 0;   // settings change counter
  INT32 m_nGridStep = 3;       // voxels per grid cell, 1 to 8
  INT32 m_nLocalAvrg = 0;      // local-average mode, 0 to 2
  INT32 m_nCutEdgeColor = 0;   // cut-edge colour table, 0 to 9

  // Width of the cut-edge frame in grid points (0 to 3), shared by all renderers; not archived.
  static INT32 m_nCutEdgeSz;
};
