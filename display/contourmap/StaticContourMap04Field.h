// CStaticContourMap04Field and CStaticContourMap06Line: the colour field of the map (a raster of
// one pixel per grid cell, stretched over the map), its elliptic clip, and the contour lines
// with their pens.
#pragma once

#include "anatomy/image_process_basic/Basic2PassScale.h"
#include "core/colour/ADRindex2Color.h"
#include "core/colour/MegIndex2Color.h"
#include "display/contourmap/DrawClips.h"
#include "display/contourmap/StaticContourMap03Grid.h"

class CStaticContourMap04Field : public CStaticContourMap03Grid {
  DECLARE_DYNAMIC(CStaticContourMap04Field)
 public:
  // The colour of a cell whose value is not a number.
  static constexpr COLORREF undefinedValueColour = RGB(128, 128, 128);

  CStaticContourMap04Field();
  ~CStaticContourMap04Field() override;

  // The colour field into the target at origin (x0, y0): a raster of the grid, stretched by
  // the map's scales (rebuildMap first when there are no values). 0 when that fails.
  int drawField(CDC* target, int x0, int y0);
  // The ellipse inscribed in the grid's rectangle on the screen, everything outside it in the
  // background colour (when ellipseClip is set). 1, or 0 without DC.
  int drawEllipseClip(CDC* target, int x0, int y0, int width, int height, int mirror);
  // Each cell as a filled rectangle centred on its screen point, from the colour-reference
  // tables (offered for callers; the map draws the raster).
  int drawFieldCells(CDC* target, int x0, int y0, int width, int height, int mirror);
  // Deletes the memory bitmap and DC; the next paint makes them at the control's size.
  int releaseMemoryDC();
  // Releases the grid and the sensor entries (grid first).
  int resetField();

  // The raster entry of a value: the positive table for v > 0, else the negative table, at
  // trunc(|v| / step) within 0..last; every finite value takes entry 0 when step is not
  // positive, and a value that is not a number takes undefinedValueColour.
  RGBQUAD fieldPixel(double v, double step) const;
  // The last index of the colour tables in use: 511, or 767 in colour mode 2.
  int lastColourIndex() const { return colourMode == 2 ? 767 : 511; }
  const RGBQUAD* positiveTable() const;
  const RGBQUAD* negativeTable() const;

  CADRindex2Colorqv adrColourIndex;
  CMegIndex2Colorqv colourIndex;
  CDrawClipsqv clip;
  CBitmapHighQualityDrawqv highQualityDraw;
  BITMAPINFO* dibInfo = nullptr;  // owned: the header and room for 256 colours
  RGBQUAD* dibPixels = nullptr;   // owned: dibWidth x dibHeight, bottom row first
  int dibWidth = 0;
  int dibHeight = 0;

 protected:
  DECLARE_MESSAGE_MAP()
};

class CStaticContourMap06Line : public CStaticContourMap04Field {
  DECLARE_DYNAMIC(CStaticContourMap06Line)
 public:
  CStaticContourMap06Line();
  ~CStaticContourMap06Line() override;

  // Traces the lines of the grid values at the levels given by the two magnitudes and the
  // count. 1, or 0 without values or for count <= 0.
  int buildContourLines(double lowest, double highest, int count);
  // The lines into the target (traced first when there are none, or when the values or the
  // levels changed since they were traced). 1, or 0 when they cannot be traced.
  int drawContourLines(CDC* target, int x0, int y0, int width, int height, int mirror);
  // computeGridValues, then buildContourLines(viewLevel, maxAbs, levelCount); the latter's
  // result.
  int updateValuesAndLines();
  // rebuildMap, then the lines.
  int rebuildMapAndLines();
  int createLevelPens();
  int deleteLevelPens();

  CPen* positivePens[16] = {};
  CPen* negativePens[16] = {};
  CPen* dashPen = nullptr;
  CPen* boldPen = nullptr;

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  // What the traced lines were made from.
  struct Traced {
    bool valid = false;
    unsigned values = 0;
    double lowest = 0, highest = 0;
    int count = 0;
  } m_traced;
};
