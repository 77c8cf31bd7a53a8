// The coordinate test pattern of the slice renderer.
#include "display/slice_renderer/AtmDta2DRnd2FidCnt10CoordinateTest.h"

#include "afxui/DC.h"
#include "anatomy/analysis_data/AnaData9File.h"

#include <cstring>

int CAtmDta2DRnd2FidCnt10CoordinateTest::prepare2StdCoronal() { return prepare2StdPlane(kPlaneCoronal); }
int CAtmDta2DRnd2FidCnt10CoordinateTest::prepare2StdSagittal() { return prepare2StdPlane(kPlaneSagittal); }
int CAtmDta2DRnd2FidCnt10CoordinateTest::prepare2StdAxial() { return prepare2StdPlane(kPlaneAxial); }

int CAtmDta2DRnd2FidCnt10CoordinateTest::prepare2StdPlane(int plane) {
  // The structural image's header and buffer at the plane's size; no voxel or slice is read.
  bool fresh = false;
  if (!preparePlaneBitmap(plane, &fresh)) return 0;
  RGBQUAD* out = planePixelsToWrite(plane);
  INT64 cols, rows;
  if (!out || !planeSize(plane, cols, rows)) return 0;
  auto colour = [plane](INT64 c, INT64 r) {
    const int row = static_cast<int>(r & 0xFF), col = static_cast<int>(c & 0xFF);
    if (plane == kPlaneCoronal) return CADRindex2ColorRGBQ4Bitmap::setColorRgbq(col, row, 0);
    if (plane == kPlaneSagittal) return CADRindex2ColorRGBQ4Bitmap::setColorRgbq(0, row, col);
    return CADRindex2ColorRGBQ4Bitmap::setColorRgbq(col, 0, row);
  };
  // The smooth drawer keys its picture by the buffer and the slice index, which the pattern
  // shares with the structural slice: its picture is dropped only when a pixel changed, or it
  // would show the slice in place of the pattern.
  bool changed = fresh;
  for (INT64 r = 0; r < rows; ++r) {
    RGBQUAD* line = out + r * cols;
    for (INT64 c = 0; c < cols; ++c) {
      const RGBQUAD p = colour(c, r);
      if (std::memcmp(&line[c], &p, sizeof p) != 0) {
        line[c] = p;
        changed = true;
      }
    }
  }
  if (changed) drawers[planeSlot(plane)].cleanData();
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
