// Drawing a picture for stimulus presentation.
#include "display/bio_render/BioAnaDataRnd2D06Stim.h"

#include "afxui/DC.h"
#include "anatomy/bio_analysis_data/BioAnaDataFile.h"

#include <algorithm>

// Draws the coronal bitmap of the attached picture into a device context. Each drawing operation
// passes through stimReady, which checks the picture and has the bitmap prepared if it does not
// fit, works out a target rectangle and hands it to stimBlit. The rectangle is also stored in the
// renderer's coronal slot, and showSetXYzoom later reads its origin and the coronal zoom back from
// there.
bool CBioAnaDataRnd2D06Stim::stimPicture() const {
  return bioImage && bioImage->get3DPtData() && bioImage->dimX > 0 && bioImage->dimY > 0 && bioImage->dimZ > 0;
}

// Needs an attached image, which stimReady has checked through stimPicture before it calls this.
bool CBioAnaDataRnd2D06Stim::stimBitmap() {
  const CBioAnaDataqv& v = *bioImage;
  // The pixel count alone is not enough: 200 x 100 and 100 x 200 both have 20000 pixels, so width
  // and height are compared as well.
  const SliceBitmapHeader* header = bmiCoronal;
  // A bitmap left from a picture of another size would be read beyond its end.
  if (header && coronalPixels && planePixelCount(kPlaneCoronal) == v.dimX * v.dimY &&
      header->bmiHeader.biWidth == v.dimX && header->bmiHeader.biHeight == v.dimY)
    return true;
  return prepare2DisplayCoronal(-1) != 0;
}

void CBioAnaDataRnd2D06Stim::setCoronalRect(int left, int top, int right, int bottom) {
  const int k = planeSlot(kPlaneCoronal);
  drawLeft[k] = left, drawTop[k] = top, drawRight[k] = right, drawBottom[k] = bottom;
}

int CBioAnaDataRnd2D06Stim::stimReady(CDC* dc, int& result) {
  // Set before the checks, so the coronal plane becomes current even when nothing is drawn.
  currentViewPlane = kPlaneCoronal;
  if (!dc || !stimPicture()) {
    result = -1;
    return 0;
  }
  if (!stimBitmap()) {
    result = 0;
    return 0;
  }
  return 1;
}

int CBioAnaDataRnd2D06Stim::stimBlit(CDC& dc, int x, int y, int width, int height, bool smooth) {
  const CBioAnaDataqv& v = *bioImage;
  const INT64 slice = v.planeZ;
  dc.SetStretchBltMode(COLORONCOLOR);
  // When the smooth drawer fails, control falls through to the plain stretch below, so the picture
  // is still drawn.
  if (smooth && hqCoronal.drawHighQualityImage(dc.GetSafeHdc(), coronalPixels.get(), v.dimX, v.dimY, width, height,
                                               x, y, slice, kPlaneCoronal))
    return static_cast<int>(slice);
  if (!dc.StretchDIBits(x, y, width, height, 0, 0, static_cast<int>(v.dimX), static_cast<int>(v.dimY),
                        coronalPixels.get(), bmiCoronal->info(), DIB_RGB_COLORS, SRCCOPY))
    return -1;
  return static_cast<int>(slice);
}

int CBioAnaDataRnd2D06Stim::checkUpdateBM(CBioAnaDataqv* image) {
  if (!image) return 0;
  bioImage = image;
  hqCoronal.cleanData();
  // Prepares without asking stimBitmap, whose test looks at sizes only and would keep the old
  // pixels for a new picture of equal size.
  return prepare2DisplayCoronal(-1) ? 1 : 0;
}

int CBioAnaDataRnd2D06Stim::showFitCnt(HDC hdc, int& x, int& y, int& width, int& height, int fit, int centre,
                                       int highQuality) {
  if (!bioImage || !bioImage->get3DPtData()) return -1;
  currentViewPlane = kPlaneCoronal;
  autoFit = fit, centreImage = centre, highQualityDraw = highQuality;
  const CBioAnaDataqv& v = *bioImage;
  // The sizes divide the window below.
  if (v.dimX <= 0 || v.dimY <= 0) return -1;
  INT64 dw, dh;
  if (fit) {
    // Whole-number zoom: a 300 x 200 picture in a 1000 x 700 window gives min(3, 3) = 3, so 900 x
    // 600, centred at (50, 50). A picture larger than the window gives 0, which is raised to 1,
    // and it is drawn at natural size beyond the window's edge.
    INT64 k = std::min(width / v.dimX, height / v.dimY);
    if (k <= 0) k = 1;
    // The fitted zoom replaces the stored one, so a later showSetXYzoom draws at it too.
    zoomCoronal = static_cast<double>(k);
    dw = v.dimX * k, dh = v.dimY * k;
  } else {
    dw = scaledExtent(v.dimX, zoomCoronal), dh = scaledExtent(v.dimY, zoomCoronal);
  }
  int left = x, top = y;
  if (centre) {
    // A picture wider than the window would get a negative origin; it starts at 0 instead.
    left = static_cast<int>(std::max<INT64>(0, (width - dw) / 2));
    top = static_cast<int>(std::max<INT64>(0, (height - dh) / 2));
  }
  setCoronalRect(left, top, static_cast<int>(left + dw), static_cast<int>(top + dh));
  int result = 0;
  // Zoom and rectangle are already stored here, but the caller's x, y, width and height stay
  // unchanged when this returns early.
  if (!stimReady(CDC::FromHandle(hdc), result)) return result;
  x = left, y = top, width = static_cast<int>(dw), height = static_cast<int>(dh);
  return stimBlit(*CDC::FromHandle(hdc), left, top, width, height, highQualityDraw != 0);
}

int CBioAnaDataRnd2D06Stim::showExact(HDC hdc, int& width, int& height) {
  int result = 0;
  if (!stimReady(CDC::FromHandle(hdc), result)) return result;
  const CBioAnaDataqv& v = *bioImage;
  width = static_cast<int>(v.dimX), height = static_cast<int>(v.dimY);
  setCoronalRect(0, 0, width, height);
  return stimBlit(*CDC::FromHandle(hdc), 0, 0, width, height, false);
}

int CBioAnaDataRnd2D06Stim::show2XYWH(HDC hdc, int x, int y, int width, int height) {
  int result = 0;
  if (!stimReady(CDC::FromHandle(hdc), result)) return result;
  const CBioAnaDataqv& v = *bioImage;
  // As -1 means "not given", a picture cannot be placed at -1 here; showMoveXY takes that value
  // literally.
  if (x == -1) x = 0;
  if (y == -1) y = 0;
  if (width == -1) width = static_cast<int>(v.dimX);
  if (height == -1) height = static_cast<int>(v.dimY);
  setCoronalRect(x, y, x + width, y + height);
  return stimBlit(*CDC::FromHandle(hdc), x, y, width, height, highQualityDraw != 0);
}

int CBioAnaDataRnd2D06Stim::showMoveXY(HDC hdc, int x, int y) {
  int result = 0;
  if (!stimReady(CDC::FromHandle(hdc), result)) return result;
  const CBioAnaDataqv& v = *bioImage;
  const int w = static_cast<int>(v.dimX), h = static_cast<int>(v.dimY);
  setCoronalRect(x, y, x + w, y + h);
  return stimBlit(*CDC::FromHandle(hdc), x, y, w, h, false);
}

int CBioAnaDataRnd2D06Stim::showSetXYzoom(HDC hdc) {
  int result = 0;
  if (!stimReady(CDC::FromHandle(hdc), result)) return result;
  const CBioAnaDataqv& v = *bioImage;
  const int k = planeSlot(kPlaneCoronal);
  const int w = scaledExtent(v.dimX, zoomCoronal), h = scaledExtent(v.dimY, zoomCoronal);
  // The origin is kept; the far edges follow from the current zoom.
  drawRight[k] = drawLeft[k] + w, drawBottom[k] = drawTop[k] + h;
  return stimBlit(*CDC::FromHandle(hdc), drawLeft[k], drawTop[k], w, h, highQualityDraw != 0);
}
