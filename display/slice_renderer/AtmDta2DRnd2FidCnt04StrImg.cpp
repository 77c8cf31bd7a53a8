// Composition and drawing of the structural slice images.
#include "display/slice_renderer/AtmDta2DRnd2FidCnt04StrImg.h"

#include "afxui/DC.h"
#include "anatomy/analysis_data/AnaData9File.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {

// Turns one slice of the 16-bit voxel block into a 32-bit bitmap and stretches it onto a DC.
// drawPlane runs the whole path: prepare2DisplayPlane gets header and pixel buffer ready through
// preparePlaneBitmap, fill composes the colours, and drawComposed scales and places the result.
// Each plane has its own header, buffer and smooth drawer, while the slice index lives in the
// volume, where the composing step stores it and the drawing step reads it back. When a buffer's
// pixels change or go, its drawer must be cleaned too, or it could show an outdated scaled
// picture.
struct PlaneGeometry {
  INT64 cols = 0, rows = 0, fixed = 0;  // in-plane sizes and the size of the axis across
};

PlaneGeometry geometryOf(const CAnaDataqv& v, int plane) {
  switch (plane) {
    case kPlaneCoronal: return {v.dimX, v.dimY, v.dimZ};
    case kPlaneSagittal: return {v.dimZ, v.dimY, v.dimX};
    case kPlaneAxial: return {v.dimX, v.dimZ, v.dimY};
    default: return {};
  }
}

// Returned by reference, so that prepare2DisplayPlane can store the slice it settled on. A code
// that is not a plane would get planeY.
INT64& sliceOf(CAnaDataqv& v, int plane) {
  return plane == kPlaneCoronal ? v.planeZ : plane == kPlaneSagittal ? v.planeX : v.planeY;
}

// The level of x = g * scale + offset, truncated toward zero and clamped into 0..top.
inline int levelOf(double x, int top) {
  if (!(x > 0)) return 0;  // also NaN
  // Tested before the cast, since converting a double beyond the range of int is undefined.
  if (x >= top) return top;
  return static_cast<int>(x);
}

}  // namespace

CAtmDta2DRnd2FidCnt04StrImg::CAtmDta2DRnd2FidCnt04StrImg() {
  for (int k = 0; k < 3; ++k) imgLeft[k] = imgTop[k] = imgRight[k] = imgBottom[k] = 0;
}

CAtmDta2DRnd2FidCnt04StrImg::~CAtmDta2DRnd2FidCnt04StrImg() = default;

// An unknown code gets the axial header here, so the plane has to be valid beforehand; planeHeader
// returns null instead.
SliceBitmapHeader*& CAtmDta2DRnd2FidCnt04StrImg::headerOf(int plane) {
  return plane == kPlaneCoronal ? coronalBitmap : plane == kPlaneSagittal ? sagittalBitmap : axialBitmap;
}

SliceBitmapHeader* CAtmDta2DRnd2FidCnt04StrImg::planeHeader(int plane) const {
  return plane == kPlaneCoronal ? coronalBitmap : plane == kPlaneSagittal ? sagittalBitmap
                                                : plane == kPlaneAxial  ? axialBitmap
                                                                        : nullptr;
}

const RGBQUAD* CAtmDta2DRnd2FidCnt04StrImg::planePixels(int plane) const {
  const int k = planeSlot(plane);
  return k < 0 ? nullptr : m_buffers[k].pixels.get();
}

int CAtmDta2DRnd2FidCnt04StrImg::prepare2DisplayCoronal(int slice) { return prepare2DisplayPlane(kPlaneCoronal, slice); }
int CAtmDta2DRnd2FidCnt04StrImg::prepare2DisplaySagittal(int slice) {
  return prepare2DisplayPlane(kPlaneSagittal, slice);
}
int CAtmDta2DRnd2FidCnt04StrImg::prepare2DisplayAxial(int slice) { return prepare2DisplayPlane(kPlaneAxial, slice); }

int CAtmDta2DRnd2FidCnt04StrImg::preparePlaneBitmap(int plane, bool* fresh) {
  if (fresh) *fresh = false;
  if (!anaData || !anaData->get3DPtData() || !isViewPlane(plane)) return 0;
  const CAnaDataqv& v = *anaData;
  if (v.dimX <= 0 || v.dimY <= 0 || v.dimZ <= 0) return 0;
  const PlaneGeometry g = geometryOf(v, plane);
  // A bitmap header holds 32-bit sizes.
  if (g.cols > 0x7FFFFFFF || g.rows > 0x7FFFFFFF) return 0;
  SliceBitmapHeader*& header = headerOf(plane);
  // A new size on this one plane drops the headers and colours of all three. header refers to the
  // member itself, so the null test further down sees its state after the clean.
  if (header && (header->bmiHeader.biWidth != g.cols || header->bmiHeader.biHeight != g.rows)) {
    _clean3BMhdr();
    _clean3PlaneColor();
  }
  PixelBuffer& buffer = bufferOf(plane);
  // A buffer of another size (its header was freed on its own, or another axis changed) goes too.
  if (buffer.pixels && buffer.count != g.cols * g.rows) {
    buffer = PixelBuffer{};
    drawers[planeSlot(plane)].cleanData();
  }
  const bool newHeader = header == nullptr;
  if (newHeader) {
    header = newSliceHeader(g.cols, g.rows);
    if (!header) return 0;
  }
  if (!buffer.pixels) {
    // Zero-filled, so that a mode that writes nothing shows black, not old memory.
    buffer.pixels.reset(new (std::nothrow) RGBQUAD[static_cast<size_t>(g.cols * g.rows)]());
    if (!buffer.pixels) {
      // Only a header made in this call is removed again, so a failure leaves no new header
      // without pixels.
      if (newHeader) {
        delete header;
        header = nullptr;
      }
      return 0;
    }
    buffer.count = g.cols * g.rows;
    if (fresh) *fresh = true;
  }
  return 1;
}

int CAtmDta2DRnd2FidCnt04StrImg::prepare2DisplayPlane(int plane, int slice) {
  bool fresh = false;
  if (!preparePlaneBitmap(plane, &fresh)) return 0;
  CAnaDataqv& v = *anaData;
  const PlaneGeometry g = geometryOf(v, plane);
  INT64 s = slice == -1 ? sliceOf(v, plane) : slice;
  // With 256 slices, 300 becomes 255 and -5 becomes 0; only -1 means the current slice.
  s = std::max<INT64>(std::min(s, g.fixed - 1), 0);
  PixelBuffer& buffer = bufferOf(plane);
  // The smooth drawer keys its picture by the buffer's address, slice and plane; the colours
  // behind that address follow the grey mode, window, marks and voxels. So the slice is composed
  // aside and compared: its picture is scaled again only when a colour really changed.
  const size_t n = static_cast<size_t>(g.cols * g.rows);
  bool changed = true;
  if (fresh || !composesPixels()) {
    fill(plane, s, buffer.pixels.get(), g.cols, g.rows);
    // In a mode that composes nothing, fill leaves the buffer alone, so nothing has changed here
    // unless the buffer is new.
    changed = fresh;
  } else {
    RGBQUAD* aside = nullptr;
    try {
      m_recomposed.resize(n);
      aside = m_recomposed.data();
    } catch (const std::bad_alloc&) {
      // Frees what the scratch vector held; the slice is then composed in place and, as no
      // comparison is possible, counted as changed.
      m_recomposed = std::vector<RGBQUAD>();
    }
    if (aside) {
      fill(plane, s, aside, g.cols, g.rows);
      changed = std::memcmp(aside, buffer.pixels.get(), n * sizeof(RGBQUAD)) != 0;
      if (changed) std::memcpy(buffer.pixels.get(), aside, n * sizeof(RGBQUAD));
    } else {
      fill(plane, s, buffer.pixels.get(), g.cols, g.rows);
    }
  }
  if (changed) drawers[planeSlot(plane)].cleanData();
  // The clamped index becomes the volume's current slice, which drawComposed reads; preparing a
  // slice therefore also moves the view to it.
  sliceOf(v, plane) = s;
  return 1;
}

bool CAtmDta2DRnd2FidCnt04StrImg::composesPixels() const { return !(focusScale == 5 || focusScale > 6); }

void CAtmDta2DRnd2FidCnt04StrImg::fill(int plane, INT64 slice, RGBQUAD* out, INT64 cols, INT64 rows) {
  const CAnaDataqv& v = *anaData;
  const UINT32 mode = focusScale;
  if (!composesPixels()) return;

  // One pixel per grey value and mark code: lut[mark][level[g]].
  int levels = 256;
  const RGBQUAD* greyLut = colourMap.rgbqRamp[0];
  if (mode == 1) levels = 512, greyLut = colourMap.rgbq512;
  if (mode == 2) levels = 768, greyLut = colourMap.rgbq768;
  if (mode == 3) levels = 1024, greyLut = colourMap.rgbq1024;
  double scale = 1, offset = 0;
  if (levels == 256) v.get2DGrayScale256(scale, offset);
  else if (levels == 512) v.get2DGrayScale512(scale, offset);
  else if (levels == 768) v.get2DGrayScale768(scale, offset);
  else v.get2DGrayScale1024(scale, offset);

  RGBQUAD table[4096];
  const bool windowed = mode == 4 || mode == 6;
  if (windowed) {
    const INT64 lo = mode == 4 ? std::max<INT64>(static_cast<INT32>(v.showMin2D), v.grayMin) : 0;
    const INT64 hi = mode == 4 ? std::min<INT64>(static_cast<INT32>(v.showMax2D), v.grayMax) : 4095;
    const RGBQUAD black = CADRindex2ColorRGBQ4Bitmap::setColorRgbq(0, 0, 0);
    for (int g = 0; g < 4096; ++g) {
      // Values above the window turn black as well as those below it. With a window of 100 to 300,
      // scale 1.25 and offset 0, a grey of 200 gives level 125.
      if (g < lo || g > hi) {
        table[g] = black;
        continue;
      }
      const int l = levelOf(static_cast<double>(g - lo) * scale + offset, 255);
      table[g] = CADRindex2ColorRGBQ4Bitmap::setColorRgbq(l, l, l);
    }
  }
  // Per mark code, the lookup its voxels take; marks only in the 256-level grey mode.
  const RGBQUAD* lutOfMark[16];
  // All sixteen codes get the grey table first, since the top four voxel bits can hold 0 to 15;
  // codes 5 to 13 and 15 keep it even when marks are shown.
  for (auto& p : lutOfMark) p = greyLut;
  const bool marks = mode == 0 && showColorCodeMarks;
  if (marks) {
    for (int m = 1; m <= 4; ++m) lutOfMark[m] = colourMap.rgbqRamp[m];
    lutOfMark[14] = colourMap.rgbqStep10;
  }
  WORD level[4096];
  // Filled only for the modes in which pixel reads it. With 512 levels, scale 0.5 and offset -100,
  // grey 1000 gives 400, grey 100 gives 0 and grey 3000 gives 511.
  if (!windowed)
    for (int g = 0; g < 4096; ++g) level[g] = static_cast<WORD>(levelOf(g * scale + offset, levels - 1));

  const WORD* vox = v.get3DPtData();
  const INT64 yz = v.dimY * v.dimZ, dz = v.dimZ;
  // Pixel (c, r) reads voxel base + c * colStride + r * rowStride.
  INT64 base, colStride, rowStride;
  // Voxels lie with z fastest, then y, then x: index x * dimY * dimZ + y * dimZ + z. In a 4 by 3
  // by 2 volume, coronal slice 1 reads pixel (2, 1) from 1 + 2 * 6 + 1 * 2 = 15.
  if (plane == kPlaneCoronal) base = slice, colStride = yz, rowStride = dz;
  else if (plane == kPlaneSagittal) base = slice * yz, colStride = 1, rowStride = dz;
  else base = slice * dz, colStride = yz, rowStride = 1;
  // Mode 6 takes its level from the whole voxel word, marks included, outside the sagittal plane.
  const bool wholeWord = mode == 6 && plane != kPlaneSagittal;
  const auto pixel = [&](WORD w) -> RGBQUAD {
    // The low twelve bits are the grey value, which therefore fits the 4096-entry tables, and the
    // top four are the mark code: 0x1064 is grey 100 with code 1, but 4196 as a whole word.
    const int g = w & 0x0FFF;
    if (wholeWord) {
      const int l = levelOf(static_cast<double>(w) * scale + offset, 255);
      return CADRindex2ColorRGBQ4Bitmap::setColorRgbq(l, l, l);
    }
    if (windowed) return table[g];
    return lutOfMark[w >> 12][level[g]];
  };
  if (plane != kPlaneSagittal) {
    // Columns step across the voxel block: take each column whole, so that the reads run
    // forward through memory (the writes stay within the small slice bitmap).
    for (INT64 c = 0; c < cols; ++c) {
      const WORD* src = vox + base + c * colStride;
      RGBQUAD* dst = out + c;
      for (INT64 r = 0; r < rows; ++r) dst[r * cols] = pixel(src[r * rowStride]);
    }
  } else {
    for (INT64 r = 0; r < rows; ++r) {
      const WORD* src = vox + base + r * rowStride;
      RGBQUAD* dst = out + r * cols;
      for (INT64 c = 0; c < cols; ++c) dst[c] = pixel(src[c]);
    }
  }
}

int CAtmDta2DRnd2FidCnt04StrImg::drawPlane(CDC* dc, int plane) {
  if (!dc || !dc->GetSafeHdc() || !anaData || !anaData->get3DPtData()) return -1;
  CAnaDataqv& v = *anaData;
  if (v.dimX <= 0 || v.dimY <= 0 || v.dimZ <= 0) return -1;
  if (!prepare2DisplayPlane(plane, -1)) return -1;
  return drawComposed(dc, plane, bufferOf(plane).pixels.get());
}

RGBQUAD* CAtmDta2DRnd2FidCnt04StrImg::planePixelsToWrite(int plane) {
  const int k = planeSlot(plane);
  return k < 0 ? nullptr : m_buffers[k].pixels.get();
}

int CAtmDta2DRnd2FidCnt04StrImg::drawComposed(CDC* dc, int plane, const RGBQUAD* pixels) {
  if (!dc || !anaData || !headerOf(plane) || !pixels) return -1;
  CAnaDataqv& v = *anaData;
  const PlaneGeometry g = geometryOf(v, plane);
  const int k = planeSlot(plane);
  const double f = planeZoom(plane);
  double h0, v0, sh, sv;
  if (plane == kPlaneCoronal) h0 = v.lftPstBtmMm.centreX, v0 = v.lftPstBtmMm.centreY, sh = v.spaceX, sv = v.spaceY;
  else if (plane == kPlaneSagittal) h0 = v.lftPstBtmMm.centreZ, v0 = v.lftPstBtmMm.centreY, sh = v.spaceZ, sv = v.spaceY;
  else h0 = v.lftPstBtmMm.centreX, v0 = v.lftPstBtmMm.centreZ, sh = v.spaceX, sv = v.spaceZ;
  // f is screen pixels per voxel, so millimetres are first divided by the spacing; imgLeft and
  // imgTop are the pixel position of 0 mm, not the picture's corner. With corner -128, spacing 1,
  // zoom 2 and both at 300, x0 is 44 and y0 is 556.
  const int x0 = static_cast<int>(h0 / sh * f + imgLeft[k]);
  const int y0 = static_cast<int>(imgTop[k] - v0 / sv * f);
  const int w = static_cast<int>(g.cols * f), h = static_cast<int>(g.rows * f);
  dc->SetStretchBltMode(COLORONCOLOR);
  const INT64 slice = sliceOf(v, plane);
  bool drawn = false;
  if (highQualityScaling)
    drawn =
        drawers[k].drawHighQualityImage(dc->GetSafeHdc(), pixels, g.cols, g.rows, w, h, x0, y0 - h, slice, plane) != 0;
  // Also the fallback when smooth scaling fails. The header's positive height makes the bitmap
  // bottom-up, so row 0 lies lowest, at y0, and the picture extends upward from there.
  if (!drawn)
    dc->StretchDIBits(x0, y0 - h, w, h, 0, 0, static_cast<int>(g.cols), static_cast<int>(g.rows), pixels,
                      headerOf(plane)->info(), DIB_RGB_COLORS, SRCCOPY);
  imgRight[k] = x0 + w;
  imgBottom[k] = y0;
  return static_cast<int>(slice);
}

int CAtmDta2DRnd2FidCnt04StrImg::drawFidCntMriCoronal(CDC* dc) { return drawPlane(dc, kPlaneCoronal); }
int CAtmDta2DRnd2FidCnt04StrImg::drawFidCntMriSagital(CDC* dc) { return drawPlane(dc, kPlaneSagittal); }
int CAtmDta2DRnd2FidCnt04StrImg::drawFidCntMriAxial(CDC* dc) { return drawPlane(dc, kPlaneAxial); }

int CAtmDta2DRnd2FidCnt04StrImg::showStrImg2FidCnt(CDC* dc, int plane) {
  plane = resolvePlane(plane);
  if (!isViewPlane(plane)) return -1;
  // Set before the volume is tested, so the view plane switches even when no image is loaded or
  // shown.
  currentViewPlane = static_cast<UINT32>(plane);
  if (!anaData || !anaData->get3DPtData() || !anaData->switchPts) return 0;
  return drawPlane(dc, plane);
}

int CAtmDta2DRnd2FidCnt04StrImg::_clean3PlaneColor() {
  for (int k = 0; k < 3; ++k) {
    m_buffers[k] = PixelBuffer{};
    // The drawer knows its picture by the buffer's address, which a later allocation may get
    // again, so it is cleaned together with the buffer.
    drawers[k].cleanData();
  }
  return 1;
}

int CAtmDta2DRnd2FidCnt04StrImg::_cleanPlaneColor(int plane) {
  plane = resolvePlane(plane);
  const int k = planeSlot(plane);
  if (k < 0) return 1;
  m_buffers[k] = PixelBuffer{};
  drawers[k].cleanData();
  return 1;
}

int CAtmDta2DRnd2FidCnt04StrImg::reverseMriAxial_3Dz_2Dy() {
  if (!anaData || !axialBitmap) return 0;
  const INT64 cols = anaData->dimX, rows = anaData->dimZ;
  PixelBuffer& axial = bufferOf(kPlaneAxial);
  if (axialBitmap->bmiHeader.biWidth != cols || axialBitmap->bmiHeader.biHeight != rows || !axial.pixels ||
      axial.count != cols * rows)
    return 0;
  if (!m_spare.pixels || m_spare.count != cols * rows) {
    m_spare.pixels.reset(new (std::nothrow) RGBQUAD[static_cast<size_t>(cols * rows)]());
    if (!m_spare.pixels) {
      m_spare.count = 0;
      return 0;
    }
    m_spare.count = cols * rows;
  }
  for (INT64 r = 0; r < rows; ++r) {
    const RGBQUAD* src = axial.pixels.get() + r * cols;
    RGBQUAD* dst = m_spare.pixels.get() + r * cols;
    // Mirrors the columns: of four, 0 goes to 3 and 1 to 2, while rows keep their order.
    for (INT64 c = 0; c < cols; ++c) dst[cols - 1 - c] = src[c];
  }
  // Swapping exchanges pixels and counts without a copy, and the old buffer becomes the spare for
  // the next call. The mirror lasts until prepare2DisplayPlane composes the axial slice again.
  std::swap(axial, m_spare);
  drawers[0].cleanData();
  return 1;
}
