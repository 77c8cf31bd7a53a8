// CFaceAnaData2DShowqv: the facade of the slice renderer library for owners that keep one
// renderer per anatomical volume: a table of up to 99 renderers that it owns, the current one,
// and fiducial points clicked in a slice view placed into the volumes behind the renderers.
#pragma once

#include "afx/Geometry.h"

class CAtmDta2DRndqv;

class CFaceAnaData2DShow {
 public:
  static constexpr int kMaxRenderers = 99;

  CFaceAnaData2DShow() = default;
  ~CFaceAnaData2DShow();
  // Its renderers belong to exactly one facade.
  CFaceAnaData2DShow(const CFaceAnaData2DShow&) = delete;
  CFaceAnaData2DShow& operator=(const CFaceAnaData2DShow&) = delete;

  // Deletes every renderer of the table; count 0, no current one. 1.
  int clean3DPts();
  // The renderer at an index (-1: the current one); null outside the used entries.
  CAtmDta2DRndqv* getAnaRnd2D(int index);
  // The used entries: count clamped into the table.
  int usedCount() const;

  void* reserved = nullptr;
  // The owner stores renderers made with new into the next free entries and raises the count.
  int rendererCount = 0;
  int currentIndex = -1;
  CAtmDta2DRndqv* renderers[kMaxRenderers] = {};
};

class CFaceAnaData2DShow2Process : public CFaceAnaData2DShow {
 public:
  // Places fiducial `fiducial` (0 nasion .. 5 bottom) at the voxel under a point of a plane view
  // (10, 11, 12): into every renderer's volume in table order, stopping with 0 at the first
  // whose volume the point misses or that refuses it; or only into the current renderer's.
  // 1 when placed (also for an empty table with allRenderers).
  int setFiducial2DPt(CPoint point, int plane, int fiducial, bool allRenderers);

 private:
  static int placeFiducial(CAtmDta2DRndqv& renderer, CPoint point, int plane, int fiducial);
};

class CFaceAnaData2DShow9File : public CFaceAnaData2DShow2Process {};

class CFaceAnaData2DShowqv : public CFaceAnaData2DShow9File {};
