// CAtmDta2DRnd2FidCnt02SrcImg: the source-image layer of the slice renderer: a volume source
// image drawn over the current slice as one filled rectangle per coloured source cell, the
// slice pixel buffers and merged bitmaps that the structural and merged images fill, and the
// source display settings that the renderer's archive keeps.
#pragma once

#include "display/slice_renderer/AtmDta2DRnd2FidCnt.h"

#include "outside/common_analysis_data/AnalysisRecords.h"

#include <functional>
#include <memory>
#include <vector>

class CVolumSourcImagqv;

// The integer part of a window coordinate or size, kept within +-2^28 (NaN gives 0), so that
// absurd steps or zooms give far-off pixels rather than an undefined conversion, and a corner
// plus a size still fits an int.
inline int pixelPart(double v) {
  if (!(v == v)) return 0;
  if (v > 268435456.0) return 268435456;
  if (v < -268435456.0) return -268435456;
  return static_cast<int>(v);
}

class CAtmDta2DRnd2FidCnt02SrcImg : public CAtmDta2DRnd2FidCnt02Dpl {
 public:
  CAtmDta2DRnd2FidCnt02SrcImg() = default;
  ~CAtmDta2DRnd2FidCnt02SrcImg() override;

  int setShowSam2D(bool show) {
    showSam2D = show ? 1 : 0;
    return showSam2D;
  }
  int getShowSam2D() const { return showSam2D; }
  int setSamFile(CVolumSourcImagqv* image) {
    currentSam = image;
    return 1;
  }
  CVolumSourcImagqv* getSamFile() const { return currentSam; }
  int setMergeMriSam(int merge) {
    mergeMriSam = merge;
    return 1;
  }

  // Every coloured cell of the source layer that holds the current slice. 0 for a null image,
  // without volume or for a plane code other than 10, 11, 12 (-1: the current plane); 1 also
  // when the slice misses the grid.
  int showSam_OverMri(CDC* dc, CVolumSourcImagqv* image, int plane);
  // Only the coloured cells that hold at least one voxel of the slice whose grey value lies
  // strictly inside the 2D display window. 0 as above, and without voxels or positive sizes.
  int showSam_MergMri(CDC* dc, CVolumSourcImagqv* image, int plane);

  // The source colour (red in the low byte) as a bitmap pixel (blue in the low byte) when the
  // grey of the MRI colour lies within the colouring window, else the MRI colour.
  DWORD combineColorrf(COLORREF source, COLORREF mri, double, double) const;
  RGBQUAD combineRGBQ(COLORREF source, RGBQUAD mri, double, double) const;
  // Whether a grey level takes the source colour.
  bool inColouringWindow(int grey) const { return grey >= colourGreyLow && grey <= colourGreyHigh; }

  // The slice pixel buffers, axial, coronal, sagittal (filled by the structural image).
  struct PixelBuffer {
    std::unique_ptr<RGBQUAD[]> pixels;
    INT64 count = 0;
  };
  PixelBuffer m_buffers[3];
  PixelBuffer m_spare;  // the other half of the structural axial mirror
  // Merged axial, coronal, sagittal bitmaps and the spare of their axial mirror.
  CMBitmapx mergedBitmaps[3];
  CMBitmapx mergedSpare;

  INT32 showSam2D = 1;
  double samSetting = 0.9;  // kept by the settings archive only
  INT32 colourGreyLow = 9;
  INT32 colourGreyHigh = 253;
  CVolumSourcImagqv* currentSam = nullptr;  // not owned
  INT32 mergeMriSam = 1;

 protected:
  // In-plane layout of a source grid on a plane: the fixed cell index across the plane (from
  // the current slice's position), the in-plane cell counts, and the cell sizes in voxels.
  struct SourceLayout {
    INT64 fixed = 0, cols = 0, rows = 0, fixedCount = 0;
    double colVoxels = 0, rowVoxels = 0;  // cell step / voxel spacing along columns and rows
  };
  // False without a volume, for an empty grid or zero steps (nothing can be laid out).
  bool sourceLayout(const CVolumSourcImagqv& image, int plane, SourceLayout& out) const;
  // Grid indices (i, j, k) of in-plane cell (a, b) of the layout's fixed layer.
  static void cellOf(int plane, INT64 fixed, INT64 a, INT64 b, INT64& i, INT64& j, INT64& k);
  // Draws the cells of the fixed layer whose colour (colourOf(i, j, k), 0 for none) is not 0.
  // 0 without volume or device context or for another plane code (not stored); else the
  // plane becomes current and 1 (also when the slice misses the grid).
  int drawSourceLayer(CDC* dc, const CVolumSourcImagqv& image, int plane,
                      const std::function<unsigned(INT64, INT64, INT64)>& colourOf);
  // Paints the coloured cells of the layer (only those marked in `only`, by a x rows + b,
  // when given) and keeps the device context's background colour.
  void paintLayer(CDC* dc, const CVolumSourcImagqv& image, int plane, const SourceLayout& l,
                  const std::function<unsigned(INT64, INT64, INT64)>& colourOf, const std::vector<char>* only);
  // Window rectangle of in-plane cell (a, b): its left, top and size in pixels.
  void cellRect(int plane, int px0, int py0, const SourceLayout& l, INT64 a, INT64 b, int& x, int& y, int& w,
                int& h) const;
};
