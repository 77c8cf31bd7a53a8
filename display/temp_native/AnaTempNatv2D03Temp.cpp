// The plane images of the template and the native, their drawing, the merged image and the
// drawing of a whole pair.
#include "display/temp_native/AnaTempNatv2D.h"

#include "afx/MessageBox.h"
#include "afxui/DC.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_temp_native_data/FaceAnaTempNatvData.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Turns one slice of a voxel volume into a 32-bit picture and draws it at a screen place worked
// out from millimetres. Showing a volume goes from the checks of plane and volume through the
// choice of slice to prepare2DisplayPlane, which fills the header and colour buffer of that plane
// and kind, and then to the stretch onto the DC. Merging prepares both volumes the same way and
// mixes the native into a third bitmap. Zoom and origins are shared state, and a drawing uses the
// values in force at that moment.
int CAnaTempNatv2D03Temp::prepare2DisplayPlane(CAnaDataqv* vol, int kind, int slice, int plane) {
  if (kind == -1) kind = activeKind;
  const int k = geometrySlot(plane);
  if (k < 0 || kind < 0 || kind >= kKinds) return 0;
  if (!vol) vol = getActData(kind);
  PlaneAxes a;
  if (!vol || !vol->get3DPtData() || !axesOf(*vol, plane, a)) return 0;
  if (a.cols <= 0 || a.rows <= 0 || a.depth <= 0) return 0;
  // A bitmap header holds 32-bit sizes.
  if (a.cols > 0x7FFFFFFF || a.rows > 0x7FFFFFFF || a.cols * a.rows > (INT64(1) << 40)) return 0;
  // A slice of -1 takes the one the volume remembers. The clamp keeps the voxel indices below
  // inside the volume: with 180 slices a request for 200 gives 179.
  const INT64 s = std::clamp<INT64>(slice == -1 ? currentSliceOf(*vol, plane) : slice, 0, a.depth - 1);

  BITMAPINFO*& header = headers[k][kind];
  if (header && (header->bmiHeader.biWidth != a.cols || header->bmiHeader.biHeight != a.rows)) {
    _clean3BMhdr();
    _clean3PlaneColor();
  }
  // This has to be read after the clean-up above, since a header of another size is dropped there
  // and must be made again.
  const bool newHeader = header == nullptr;
  if (newHeader) {
    header = static_cast<BITMAPINFO*>(std::calloc(1, sizeof(BITMAPINFO)));
    if (!header) return 0;
    header->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    header->bmiHeader.biWidth = static_cast<LONG>(a.cols);
    header->bmiHeader.biHeight = static_cast<LONG>(a.rows);
    header->bmiHeader.biPlanes = 1;
    header->bmiHeader.biBitCount = 32;
    header->bmiHeader.biCompression = BI_RGB;
  }
  RGBQUAD*& pixels = colours[k][kind];
  if (!pixels) {
    pixels = static_cast<RGBQUAD*>(std::malloc(static_cast<size_t>(a.cols * a.rows) * sizeof(RGBQUAD)));
    if (!pixels) {
      // A header made in this call is taken back when its pixels cannot be had, while one that was
      // there before stays.
      if (newHeader) {
        std::free(header);
        header = nullptr;
      }
      return 0;
    }
  }

  double scale = 1, offset = 0;
  vol->get2DGrayScale256(scale, offset);
  const RGBQUAD* table = focusScale ? ramps.paletteSetA[kind] : ramps.paletteSetB[kind];
  // The grey window and palette are worked out once for the 4096 values of 12 bits, so the pixel
  // loop is only a lookup. With scale 0.25 and offset -50, grey 600 takes entry 100, and grey 100
  // gives -25 and takes entry 0.
  RGBQUAD lut[4096];
  for (int g = 0; g < 4096; ++g) {
    const double x = g * scale + offset;
    // Truncated toward zero and kept within the table (also for a window of no width).
    const int index = !(x > 0) ? 0 : x >= 255 ? 255 : static_cast<int>(x);
    lut[g] = table[index];
  }
  const WORD* vox = vol->get3DPtData();
  // Voxel (x, y, z) lies at x * dimY * dimZ + y * dimZ + z, so z runs fastest. Sizes of 4, 5 and 6
  // give an x step of 30 and a y step of 6.
  const INT64 yz = vol->dimY * vol->dimZ, dz = vol->dimZ;
  // Pixel (c, r) reads voxel base + c * colStride + r * rowStride.
  INT64 base, colStride, rowStride;
  // Coronal fixes z and shows x across and y up, sagittal fixes x and shows z across and y up,
  // axial fixes y and shows x across and z up.
  if (plane == 10) base = s, colStride = yz, rowStride = dz;
  else if (plane == 11) base = s * yz, colStride = 1, rowStride = dz;
  else base = s * dz, colStride = yz, rowStride = 1;
  for (INT64 r = 0; r < a.rows; ++r) {
    RGBQUAD* out = pixels + r * a.cols;
    const WORD* src = vox + base + r * rowStride;
    for (INT64 c = 0; c < a.cols; ++c) out[c] = lut[src[c * colStride] & 0x0FFF];
  }
  // The smooth drawer keys its picture by the buffer's address, which stays while the colours
  // behind it change (palette, window, voxels): it must scale them again.
  drawers[k][kind].cleanData();
  // The volume remembers the slice it shows.
  (plane == 10 ? vol->planeZ : plane == 11 ? vol->planeX : vol->planeY) = s;
  return 1;
}

int CAnaTempNatv2D03Temp::prepare2DisplayCoronal(CAnaDataqv* vol, int kind, int slice) {
  return prepare2DisplayPlane(vol, kind, slice, 10);
}
int CAnaTempNatv2D03Temp::prepare2DisplaySagittal(CAnaDataqv* vol, int kind, int slice) {
  return prepare2DisplayPlane(vol, kind, slice, 11);
}
int CAnaTempNatv2D03Temp::prepare2DisplayAxial(CAnaDataqv* vol, int kind, int slice) {
  return prepare2DisplayPlane(vol, kind, slice, 12);
}

int CAnaTempNatv2D03Temp::drawPlane(int kind, CDC* dc, int plane) {
  if (kind == -1) kind = activeKind;
  if (!dc || !dc->GetSafeHdc()) return -1;
  CAnaDataqv* vol = getActData(kind);
  const int k = geometrySlot(plane);
  PlaneAxes a;
  if (!vol || !vol->get3DPtData() || k < 0 || !axesOf(*vol, plane, a)) return -1;
  const INT64 s = shownSlice(vol, plane);
  if (s < 0 || !prepare2DisplayPlane(vol, kind, s, plane)) return -1;
  const double f = zoom[k];
  // The image's lower-left corner is the screen point of the volume's voxel (0, 0, 0).
  const int x0 = static_cast<int>(originX[k] + a.originH * f);
  // Screen y grows downward while millimetres grow upward, hence the minus. With the origin at
  // 200, zoom 2 and originV -50 the lower edge lies at 300.
  const int y0 = static_cast<int>(originY[k] - a.originV * f);
  const double w = static_cast<double>(a.cols) * a.spaceH * f, h = static_cast<double>(a.rows) * a.spaceV * f;
  // The negated comparisons also turn away NaN, and the upper limits keep the casts to int in
  // range.
  if (!(w >= 1) || !(h >= 1) || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return -1;
  const int width = static_cast<int>(w), height = static_cast<int>(h);
  dc->SetStretchBltMode(COLORONCOLOR);
  const RGBQUAD* pixels = colours[k][kind];
  bool drawn = false;
  // When the smooth drawer is switched off or returns 0, StretchDIBits below draws the picture
  // instead.
  if (highQuality)
    drawn = drawers[k][kind].drawHighQualityImage(dc->GetSafeHdc(), pixels, a.cols, a.rows, width, height, x0,
                                                  y0 - height, s, plane) != 0;
  if (!drawn)
    dc->StretchDIBits(x0, y0 - height, width, height, 0, 0, static_cast<int>(a.cols), static_cast<int>(a.rows),
                      pixels, headers[k][kind], DIB_RGB_COLORS, SRCCOPY);
  endX[k] = x0 + width;
  endY[k] = y0;
  return static_cast<int>(s);
}

int CAnaTempNatv2D03Temp::drawFidCntMriCoronal(int kind, CDC* dc) { return drawPlane(kind, dc, 10); }
int CAnaTempNatv2D03Temp::drawFidCntMriSagital(int kind, CDC* dc) { return drawPlane(kind, dc, 11); }
int CAnaTempNatv2D03Temp::drawFidCntMriAxial(int kind, CDC* dc) { return drawPlane(kind, dc, 12); }

int CAnaTempNatv2D03Temp::showStrImg2FidCnt(int kind, CDC* dc, int plane) {
  plane = resolvePlane(plane);
  if (geometrySlot(plane) < 0) {
    AfxMessageBox("Wrong paint plane");
    return -1;
  }
  // The plane becomes current before the volume is checked, so a later call with -1 uses it even
  // if this one draws nothing.
  currentPlane = plane;
  const CAnaDataqv* vol = getActData(kind);
  if (!vol || !vol->get3DPtData() || !vol->switchPts || shownSlice(vol, plane) < 0) return 0;
  return drawPlane(kind, dc, plane);
}

RGBQUAD CAnaTempNatv2D06MergTmpNtv::combineColorTmpNtv(RGBQUAD a, RGBQUAD b, double, double) {
  // A half is rounded up: 100 and 101 give 101.
  const auto mix = [](BYTE p, BYTE q) {
    return static_cast<BYTE>(std::clamp(std::ceil(0.5 * p + 0.5 * q), 0.0, 255.0));
  };
  RGBQUAD c{};
  c.rgbBlue = mix(a.rgbBlue, b.rgbBlue);
  c.rgbGreen = mix(a.rgbGreen, b.rgbGreen);
  c.rgbRed = mix(a.rgbRed, b.rgbRed);
  c.rgbReserved = 0;
  return c;
}

// The result has the template's size, and only the part that the native covers is mixed. Preparing
// the two pictures also changes the slices that both volumes remember.
int CAnaTempNatv2D06MergTmpNtv::mergeAnaTmpNtv(CAnaDataqv* templ, CAnaDataqv* native, int plane) {
  plane = resolvePlane(plane);
  if (!setCurrentViewPlane(plane)) return 0;
  if (!templ || !native) return 0;
  const double w = std::clamp(mergeWeight, 0.0, 1.0);
  focusScale = 0;
  PlaneAxes t, n;
  if (!axesOf(*templ, plane, t) || !axesOf(*native, plane, n) || t.depth <= 0 || !(n.spaceD > 0)) return 0;
  const INT64 ts = std::clamp<INT64>(currentSliceOf(*templ, plane), 0, t.depth - 1);
  // The template slice becomes millimetres and then the nearest native slice. Slice 50 at 1 mm
  // from -100 lies at -50 mm, which in a native of 2 mm slices from -90 is slice 20.
  const double at = std::floor((static_cast<double>(ts) * t.spaceD + t.originD - n.originD) / n.spaceD + 0.5);
  if (!(at >= 0) || at >= static_cast<double>(n.depth)) return 0;
  if (!prepare2DisplayPlane(templ, kTemplate, static_cast<int>(ts), plane) ||
      !prepare2DisplayPlane(native, kNative, static_cast<int>(at), plane))
    return 0;
  const int k = geometrySlot(plane);
  const RGBQUAD* tp = colours[k][kTemplate];
  const RGBQUAD* np = colours[k][kNative];
  CMBitmapx& merged = mergeBitmaps[k][kMerged];
  if (!merged.setColor(reinterpret_cast<const DWORD*>(tp), static_cast<int>(t.cols), static_cast<int>(t.rows)))
    return 0;
  RGBQUAD* out = reinterpret_cast<RGBQUAD*>(merged.pixels);
  // Each native pixel covers the template pixels from its millimetre position on, as many as
  // the native spacing spans in template pixels.
  const double rh = n.spaceH / t.spaceH, rv = n.spaceV / t.spaceV;
  // Rounding up leaves no gaps between neighbours: a 1.5 mm native pixel over 1 mm template pixels
  // spans 2. A native finer than the template still spans 1.
  const INT64 spanH = std::max<INT64>(1, static_cast<INT64>(std::ceil(rh))),
              spanV = std::max<INT64>(1, static_cast<INT64>(std::ceil(rv)));
  for (INT64 j = 0; j < n.rows; ++j) {
    // The 1e-9 keeps a quotient such as 2.9999999999 from being floored to 2 when the exact value
    // is 3.
    const double rowAt = std::floor((static_cast<double>(j) * n.spaceV + n.originV - t.originV) / t.spaceV + 1e-9);
    // This is tested as a double before the cast to INT64, and rows that lie only partly outside
    // go on and are cut by the loop limits.
    if (rowAt + spanV <= 0 || rowAt >= static_cast<double>(t.rows)) continue;
    for (INT64 i = 0; i < n.cols; ++i) {
      const double colAt = std::floor((static_cast<double>(i) * n.spaceH + n.originH - t.originH) / t.spaceH + 1e-9);
      if (colAt + spanH <= 0 || colAt >= static_cast<double>(t.cols)) continue;
      const RGBQUAD nc = np[j * n.cols + i];
      const INT64 c0 = static_cast<INT64>(colAt), r0 = static_cast<INT64>(rowAt);
      // The template colour is read from tp and not from out, so where spans overlap the later
      // native pixel replaces the earlier mix instead of being averaged into it.
      for (INT64 r = std::max<INT64>(0, r0); r < std::min<INT64>(t.rows, r0 + spanV); ++r)
        for (INT64 c = std::max<INT64>(0, c0); c < std::min<INT64>(t.cols, c0 + spanH); ++c)
          out[r * t.cols + c] = combineColorTmpNtv(tp[r * t.cols + c], nc, w, 1.0 - w);
    }
  }
  return 1;
}

// The results of the two drawings are dropped, so 1 does not mean that anything was drawn.
int CAnaTempNatv2D08Show::showAnaTmpNtv(CDC* dc, int plane) {
  if (!pair) return 0;
  if (pair->templ) showStrImg2FidCnt(kTemplate, dc, plane);
  if (pair->native) showStrImg2FidCnt(kNative, dc, plane);
  return 1;
}

int CAnaTempNatv2D08Show::prepare2Display(CAnaDataqv* vol, int plane, int slice) {
  plane = resolvePlane(plane);
  if (!setCurrentViewPlane(plane)) {
    AfxMessageBox("Wrong paint plane");
    return 0;
  }
  return prepare2DisplayPlane(vol, kTemplate, slice, plane);
}
