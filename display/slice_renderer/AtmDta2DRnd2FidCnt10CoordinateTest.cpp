// The coordinate test pattern of the slice renderer.
#include "display/slice_renderer/AtmDta2DRnd2FidCnt10CoordinateTest.h"

#include "afxui/DC.h"
#include "anatomy/analysis_data/AnaData9File.h"

int CAtmDta2DRnd2FidCnt10CoordinateTest::prepare2StdCoronal() { return prepare2StdPlane(kPlaneCoronal); }
int CAtmDta2DRnd2FidCnt10CoordinateTest::prepare2StdSagittal() { return prepare2StdPlane(kPlaneSagittal); }
int CAtmDta2DRnd2FidCnt10CoordinateTest::prepare2StdAxial() { return prepare2StdPlane(kPlaneAxial); }

int CAtmDta2DRnd2FidCnt10CoordinateTest::prepare2StdPlane(int plane) {
  if (!anaData || !anaData->get3DPtData() || !isViewPlane(plane)) return 0;
  const CAnaDataqv& v = *anaData;
  if (v.dimX <= 0 || v.dimY <= 0 || v.dimZ <= 0) return 0;
  // The header and buffer of the structural image, remade when the sizes changed; the slice
  // it composes is overwritten below.
  if (!prepare2DisplayPlane(plane, -1)) return 0;
  RGBQUAD* out = planePixelsToWrite(plane);
  INT64 cols, rows;
  if (!out || !planeSize(plane, cols, rows)) return 0;
  for (INT64 r = 0; r < rows; ++r) {
    RGBQUAD* line = out + r * cols;
    const int row = static_cast<int>(r & 0xFF);
    for (INT64 c = 0; c < cols; ++c) {
      const int col = static_cast<int>(c & 0xFF);
      if (plane == kPlaneCoronal) line[c] = CADRindex2ColorRGBQ4Bitmap::setColorRgbq(col, row, 0);
      else if (plane == kPlaneSagittal) line[c] = CADRindex2ColorRGBQ4Bitmap::setColorRgbq(0, row, col);
      else line[c] = CADRindex2ColorRGBQ4Bitmap::setColorRgbq(col, 0, row);
    }
  }
  // The pattern replaced the slice at the same address: the smooth drawer scales it anew.
  drawers[planeSlot(plane)].cleanData();
  return 1;
}

int CAtmDta2DRnd2FidCnt10CoordinateTest::showStdGrid2FidCnt(CDC* dc, int plane) {
  if (!dc) return -1;
  if (!anaData) return 0;
  plane = resolvePlane(plane);
  if (!warnUnlessViewPlane(plane)) return -1;
  currentViewPlane = static_cast<UINT32>(plane);
  if (!prepare2StdPlane(plane)) return -1;
  return drawComposed(dc, plane, planePixels(plane));
}
