// CSfcRnd5CheckMarkSelect, CSfcRnd6RndData01MriMsi and CSfcRnd6RndData02CutEge: filling the
// render grid from the anatomical volume for the MRI/MSI surface and for the cut edge.
#pragma once

#include "render3d/mri_render_3d_surface_d3d/SfcRnd4Color.h"

class CSfcRnd5CheckMarkSelect : public CSfcRnd4Color {
 public:
  // 1 when the voxel at `index` passes the data set's mark components (100 to 111).
  int checkMark4Show(INT64 index, const WORD* voxels, CData4SfcRndqv* data);
  // 1 when voxel (x, y, z) passes the data set's selection mode against its voxel box.
  int selectAnaXYZ(INT64 x, INT64 y, INT64 z, CData4SfcRndqv* data);
  // 1 when grid point (i, j, k) lies on a face of the grid-index box (within m_nCutEdgeSz of
  // it for byCutEdgeFrame).
  int onCutEdgeFrame(INT64 i, INT64 j, INT64 k, CData4SfcRndqv* data);
  int byCutEdgeFrame(INT64 i, INT64 j, INT64 k, CData4SfcRndqv* data);

 protected:
  // The local-average mode a fill uses: 0 for a step of 1 (m_nLocalAvrg reset), else
  // m_nLocalAvrg; -1 for a mode outside 0 to 2.
  int localAvrgMode();
  // The common start of every fill: binds the selection, records the volume's view, and sets
  // every grid point's position, normal (normalW) and colour with value 0. The volume used,
  // null on failure.
  CAnaDataqv* startFill(CAnaDataqv* volume, CData4SfcRndqv* data, float normalW);
  // The grey value a point takes in mode 0 (g) or 1/2 (the local average), before the range test.
  INT64 localGrey(const CAnaDataqv* volume, INT64 x, INT64 y, INT64 z, int mode) const;
  // The value of a kept grey: nVisHigh - 1 for the fat view, else the grey.
  float keptValue(INT64 grey) const;
};

class CSfcRnd6RndData01MriMsi : public CSfcRnd5CheckMarkSelect {
 public:
  // Fills the grid for the MRI/MSI surface by the local-average rule; a null volume uses the
  // data set's. 1; 0 without a volume, for a failed selection or a mode outside 0 to 2.
  int anaData2RndGrd_MriMsi(CAnaDataqv* volume, CData4SfcRndqv* data);

 private:
  // The fillers of local-average modes 0, 1 and 2; one pass that takes the mode.
  int anaData2RndGrdLocalAvrg00_MriMsi(CAnaDataqv* volume, CData4SfcRndqv* data);
  int anaData2RndGrdLocalAvrg01_MriMsi(CAnaDataqv* volume, CData4SfcRndqv* data);
  int anaData2RndGrdLocalAvrg02_MriMsi(CAnaDataqv* volume, CData4SfcRndqv* data);
  int anaData2RndGrdLocalAvrg_MriMsi(CAnaDataqv* volume, CData4SfcRndqv* data, int mode);
};

class CSfcRnd6RndData02CutEge : public CSfcRnd6RndData01MriMsi {
 public:
  // Fills the grid for the cut edge: points on (or by) the selection box faces, coloured from
  // colour table m_nCutEdgeColor. As anaData2RndGrd_MriMsi otherwise.
  int anaData2RndGrd_CutEdge(CAnaDataqv* volume, CData4SfcRndqv* data);

 private:
  int anaData2RndGrdLocalAvrg00_CutEdge(CAnaDataqv* volume, CData4SfcRndqv* data);
  int anaData2RndGrdLocalAvrg01_CutEdge(CAnaDataqv* volume, CData4SfcRndqv* data);
  int anaData2RndGrdLocalAvrg02_CutEdge(CAnaDataqv* volume, CData4SfcRndqv* data);
  int anaData2RndGrdLocalAvrg_CutEdge(CAnaDataqv* volume, CData4SfcRndqv* data, int mode);
};
