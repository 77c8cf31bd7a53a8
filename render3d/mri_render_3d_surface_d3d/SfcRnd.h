// CSfcRnd: the data of the Direct3D surface renderer of one segmented volume: the data sets of
// its two surfaces (the MRI/MSI surface and the cut edge), the engine it draws with last, and
// its settings and counters.
#pragma once

#include "afx/Types.h"
#include "render3d/mri_render_3d_surface_d3d/Data4SfRdCutEdge.h"
#include "render3d/mri_render_3d_surface_d3d/Data4SfRdMriMsi.h"

class CM3Dqv;

class CSfcRnd {
 public:
  CSfcRnd() = default;
  CSfcRnd(const CSfcRnd&) = delete;
  CSfcRnd& operator=(const CSfcRnd&) = delete;
  ~CSfcRnd() = default;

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
