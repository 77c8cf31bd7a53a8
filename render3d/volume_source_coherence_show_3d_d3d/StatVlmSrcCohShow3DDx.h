// CStatVlmSrcCohShow3DDx ... CStatVlmSrcCohShow3DDxqv: the 3D control of the "3D Neural Network
// Viewer". On the sensor and source 3D control it draws the current time slice of the current
// trial's volume source network: a line or arrow from voxel s to voxel t for every pair whose
// |coherence| reaches the threshold (s outermost, t inside, both in voxel index order, at most
// connect max of them), optional voxel marks, coordinate axes, the image's fiducials and four
// corner texts.
//
// Voxel (i, j, k) of a W x H x D grid has index (i * H + j) * D + k and lies at (i * sx + x0,
// j * sy + y0, k * sz + z0): the image's origin and per-axis steps.
//
// The links of a slice are kept between paints and found again when the slice, the grid, the
// threshold, the region boxes or connect max change, or a kept link's value changed; a change in
// place that only makes new links needs invalidateNetworkCache().
#pragma once

#include "afx/String.h"
#include "render3d/d3d_11/MMaterial.h"
#include "render3d/meg_sensor_source_3d_d3d/StatD3DMqv.h"

#include <cstdint>
#include <vector>

class CDC;
class CFaceVolumSourceCoherenceImageqv;
class CNtwkRegionqv;
class CVolumSourcCoherencImagqv;

// An inclusive box of voxel indices along W, H and D.
struct CVicsVoxelBox {
  int64_t w0 = 0, w1 = -1, h0 = 0, h1 = -1, d0 = 0, d1 = -1;
  // The whole grid.
  static CVicsVoxelBox grid(int64_t w, int64_t h, int64_t d) { return {0, w - 1, 0, h - 1, 0, d - 1}; }
  // This box held inside the grid (empty when it lies outside or its bounds are reversed).
  CVicsVoxelBox clipped(int64_t w, int64_t h, int64_t d) const;
  bool operator==(const CVicsVoxelBox&) const = default;
};

// One drawn connection: source and target voxel index and the value.
struct CVicsLink {
  int64_t source = 0, target = 0;
  double value = 0.0;
};

// The first `limit` pairs (s over `sources`, t over `targets`, each in index order, s outermost)
// whose |value| reaches the threshold; a value that is not a number never does. Empty for a
// limit below 1. Rows are N = W*H*D pointers to N values; false when a row the walk needs is
// null (the links found before it are kept).
bool findVicsLinks(double* const* rows, int64_t w, int64_t h, int64_t d, double threshold, const CVicsVoxelBox& sources,
                   const CVicsVoxelBox& targets, int64_t limit, std::vector<CVicsLink>& links);

// One corner text of the last paint as handed to the engine's text output.
struct CVicsText {
  CString text;
  unsigned format = 0;  // 0 top left, 2 top right, 8 bottom left, 10 bottom right
  uint32_t colour = 0;
};

class CStatVlmSrcCohShow3DDx : public CStatD3DMqv {
 public:
  CStatVlmSrcCohShow3DDx();
  ~CStatVlmSrcCohShow3DDx() override;
  CStatVlmSrcCohShow3DDx(const CStatVlmSrcCohShow3DDx&) = delete;
  CStatVlmSrcCohShow3DDx& operator=(const CStatVlmSrcCohShow3DDx&) = delete;

  // The current trial's network image facade and its current image after refreshing the
  // binding; null when a step is missing.
  CFaceVolumSourceCoherenceImageqv* currentImageFace();
  CVolumSourcCoherencImagqv* currentImage();

  // Range minimum/maximum := smallest/largest |value| of the current slice (both 0 for an
  // empty grid), threshold := their mean. 0 (nothing changed) without a current slice.
  int autoFitColor2Sci();

  // The connection routines: whole grid, or the region's seed box for the sources and result
  // box for the targets (a box whose switch is clear covers the grid). 1 when they ran; 0 when
  // data is missing, and the region routines without a region.
  int rendVlmSrcCohFibers01BasicLine() { return rendLinks(false, false, false); }
  int rendVlmSrcCohFibers01BasicArrow() { return rendLinks(false, false, true); }
  int rendVlmSrcCohFibers02ColorLine() { return rendLinks(false, true, false); }
  int rendVlmSrcCohFibers02ColorArrow() { return rendLinks(false, true, true); }
  int rendVlmSrcCohFibersSRR01BasicLine() { return rendLinks(true, false, false); }
  int rendVlmSrcCohFibersSRR01BasicArrow() { return rendLinks(true, false, true); }
  int rendVlmSrcCohFibersSRR02ColorLine() { return rendLinks(true, true, false); }
  int rendVlmSrcCohFibersSRR02ColorArrow() { return rendLinks(true, true, true); }
  // The corner texts (recorded in m_lastTexts). 1 at once when information is off; 0 without
  // engine, dataset or current image, and without a head localisation after the other texts.
  int _drawD3DInfo();

  // The thickness of a connection of value v by the size rule (updates the size slope).
  double connectThickness(double v);
  // Whether the region routines are used: a region with the seed or result switch set.
  bool usesRegion() const;
  // Forget the links kept for the current slice.
  void invalidateNetworkCache() { m_cacheValid = false; }

  // One paint: the engine made on first use, connections, axes, fiducials, texts, present.
  // 0 when no frame was drawn.
  int paintFrame(CDC* dc);

  // Network settings, in declared order.
  int dewarText = 1;
  int showConnect = 1;
  CMMaterialqv connectMaterial;          // 0.5, 0.5, 0.5; also the X axis
  CMMaterialqv connectMaterialPositive;  // 0.9, 0, 0; also the Y axis
  CMMaterialqv connectMaterialNegative;  // 0, 0, 0.9; also the Z axis
  int connectWeighted = 0;
  double connectSizeMin = 1.0;
  double connectSizeMax = 2.0;
  double connectSizeSlope = 0.5;
  double connectSize = 1.0;
  int connectColor = 1;
  int connectDirection = 1;
  int64_t connectMax = 100;
  int64_t drawnCount = 0;
  double rangeMin = 0.0;
  double rangeMax = 1.0;
  double threshold = 0.5;
  int animationFlag = 0;
  int animationInterval = 100;
  CMMaterialqv sourceVoxelMaterial;  // 0.9, 0.9, 0
  CMMaterialqv targetVoxelMaterial;  // 0.9, 0, 0.9
  int showSources = 0;
  double sourceSize = 3.0;
  int showAxes = 0;
  double axisSize = 2.0;
  int axisDirection = 0;
  int showFiducials = 0;
  int showInformation = 0;
  uint32_t textColor = 0xFFFFFFFFu;
  uint32_t limitTextColor = 0xFFFF0000u;
  CNtwkRegionqv* region = nullptr;  // owned

  // The links and the texts of the last paint (the links kept for the next one).
  std::vector<CVicsLink> m_lastLinks;
  std::vector<CVicsText> m_lastTexts;

 protected:
  int rendLinks(bool useRegion, bool coloured, bool arrows);
  int rendAxes();
  int rendImageFiducials();
  // Sets the material as the engine's current one for the shapes that follow.
  void useMaterial(const CMMaterialqv& material);
  void addText(const CString& text, unsigned format, uint32_t colour);

 private:
  // What the kept links were found for.
  struct CacheKey {
    const void* image = nullptr;
    double* const* rows = nullptr;
    int64_t slice = -1, w = 0, h = 0, d = 0, limit = 0;
    uint64_t edits = 0;  // the image's value-change count
    double threshold = 0.0;
    CVicsVoxelBox sources, targets;
    bool operator==(const CacheKey&) const = default;
  };
  CacheKey m_cacheKey;
  bool m_cacheValid = false;
};

class CStatVlmSrcCohShow3DDxqv : public CStatVlmSrcCohShow3DDx {
 protected:
  afx_msg void OnPaint();
  afx_msg void OnNoCommand() {}
  DECLARE_MESSAGE_MAP()
};
