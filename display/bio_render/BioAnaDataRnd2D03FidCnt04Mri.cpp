// The plane bitmaps of the bio-image renderer.
#include "display/bio_render/BioAnaDataRnd2D03FidCnt04Mri.h"

#include "afx/MessageBox.h"
#include "anatomy/bio_analysis_data/BioAnaDataFile.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// trunc(x) clamped into 0..top (NaN gives 0).
inline int levelOf(double x, int top) {
  if (!(x > 0)) return 0;
  if (x >= top) return top;
  return static_cast<int>(x);
}

}  // namespace

int CBioAnaDataRnd2D03FidCnt04Mri::prepare2DisplayCoronal(int slice) { return preparePlane(kPlaneCoronal, slice); }
int CBioAnaDataRnd2D03FidCnt04Mri::prepare2DisplaySagittal(int slice) { return preparePlane(kPlaneSagittal, slice); }
int CBioAnaDataRnd2D03FidCnt04Mri::prepare2DisplayAxial(int slice) { return preparePlane(kPlaneAxial, slice); }

int CBioAnaDataRnd2D03FidCnt04Mri::preparePlane(int plane, int slice) {
  if (!bioImage || !bioImage->get3DPtData() || !isViewPlane(plane)) return 0;
  CBioAnaDataqv& v = *bioImage;
  if (v.dimX <= 0 || v.dimY <= 0 || v.dimZ <= 0 || CBioAnaData::wordCount(v.dimX, v.dimY, v.dimZ) < 1) return 0;
  INT64 w, h;
  planeSize(plane, w, h);
  // A bitmap header holds 32-bit sizes.
  if (w > 0x7FFFFFFF || h > 0x7FFFFFFF) return 0;
  INT64& position = *planeSliceOf(plane);
  const INT64 depth = plane == kPlaneCoronal ? v.dimZ : plane == kPlaneSagittal ? v.dimX : v.dimY;
  const INT64 s = std::clamp<INT64>(slice == -1 ? position : slice, 0, depth - 1);

  SliceBitmapHeader*& header = *planeHeaderOf(plane);
  if (header && (header->bmiHeader.biWidth != w || header->bmiHeader.biHeight != h)) {
    _clean3BMhdr();
    _clean3PlaneColor();
    planeDrawer(plane)->cleanData();
  }
  std::unique_ptr<RGBQUAD[]>& buffer = *planeBufferOf(plane);
  INT64& count = *planeCountOf(plane);
  // A buffer of another size (its header was freed on its own while the image changed) goes too.
  if (buffer && count != w * h) {
    buffer.reset();
    count = 0;
    planeDrawer(plane)->cleanData();
  }
  if (!header) {
    header = newSliceHeader(w, h);
    if (!header) return 0;
  }
  if (!buffer) {
    // Zero-filled, so that a table kind that writes nothing shows black, not old memory.
    buffer.reset(new (std::nothrow) RGBQUAD[static_cast<size_t>(w * h)]());
    if (!buffer) {
      if (plane == kPlaneCoronal)
        AfxMessageBox("coronal RGBQUAD is failed! Is memory enough?! Turn the Minimize Memory Usage on!", MB_OK);
      return 0;
    }
    count = w * h;
  }
  if (plane == kPlaneCoronal) fillCoronal(s, buffer.get());
  else fillGrey(plane, s, buffer.get(), w, h);
  // The smooth drawer keys its picture by the buffer's address, which stays while the colours
  // behind it change (table kind, window, marks, words): it must scale them again.
  planeDrawer(plane)->cleanData();
  position = s;
  return 1;
}

void CBioAnaDataRnd2D03FidCnt04Mri::fillCoronal(INT64 slice, RGBQUAD* out) const {
  const CBioAnaDataqv& v = *bioImage;
  const UINT32* words = v.get3DPtData();
  for (INT64 x = 0; x < v.dimX; ++x) {
    const UINT32* column = words + x * v.dimY * v.dimZ + slice;
    for (INT64 y = 0; y < v.dimY; ++y) {
      const UINT32 c = column[y * v.dimZ];
      RGBQUAD& p = out[y * v.dimX + x];
      p.rgbRed = static_cast<BYTE>(c & 0xFF);
      p.rgbGreen = static_cast<BYTE>((c >> 8) & 0xFF);
      p.rgbBlue = static_cast<BYTE>((c >> 16) & 0xFF);
      p.rgbReserved = 0;
    }
  }
}

void CBioAnaDataRnd2D03FidCnt04Mri::fillGrey(int plane, INT64 slice, RGBQUAD* out, INT64 w, INT64 h) const {
  const CBioAnaDataqv& v = *bioImage;
  const int kind = showFocusScale;
  if (kind < 0 || kind == 5 || kind > 6) return;
  int levels = 256;
  const RGBQUAD* grey = colorMap.rgbqGray;
  double scale = 1, offset = 0;
  if (kind == 1) levels = 512, grey = colorMap.rgbq512, v.get2DGrayScale512(scale, offset);
  else if (kind == 2) levels = 768, grey = colorMap.rgbq768, v.get2DGrayScale768(scale, offset);
  else if (kind == 3) levels = 1024, grey = colorMap.rgbq1024, v.get2DGrayScale1024(scale, offset);
  else v.get2DGrayScale256(scale, offset);

  // The table a word's top byte chooses; marks only for kind 0 with the mark colours on.
  const RGBQUAD* tableOf[256];
  for (auto& t : tableOf) t = grey;
  if (kind == 0 && showColorCodeMarks) {
    for (int m = 1; m <= 4; ++m) tableOf[m << 4] = colorMap.rgbqRamp[m];
    tableOf[0xFF] = colorMap.rgbqStep10;
  }
  // Kind 4 holds the value inside the window [L, U] and measures it from L: comparing v - L
  // with the window's own bounds would show values above the window as black.
  const INT64 lo = std::max(v.displayMin, v.dataMin), hi = std::min(v.dataMax, v.displayMax);

  const UINT32* words = v.get3DPtData();
  const INT64 yz = v.dimY * v.dimZ;
  // Pixel (i, j) reads word base + i * across + j * up.
  INT64 base, across, up;
  if (plane == kPlaneSagittal) base = slice * yz, across = 1, up = v.dimZ;
  else base = slice * v.dimZ, across = yz, up = 1;
  for (INT64 j = 0; j < h; ++j) {
    RGBQUAD* row = out + j * w;
    for (INT64 i = 0; i < w; ++i) {
      const UINT32 word = words[base + i * across + j * up];
      const INT64 value = word & kBioValueMask;
      if (kind == 4) {
        const INT64 d = std::min(std::max(value, lo), hi) - lo;
        const int n = levelOf(static_cast<double>(d) * scale + offset, 255);
        row[i] = CADRindex2ColorRGBQ4Bitmap::setColorRgbq(n, n, n);
      } else if (kind == 6) {
        const int n = levelOf(static_cast<double>(value) * scale + offset, 255);
        row[i] = CADRindex2ColorRGBQ4Bitmap::setColorRgbq(n, n, n);
      } else {
        row[i] = tableOf[word >> 24][levelOf(static_cast<double>(value) * scale + offset, levels - 1)];
      }
    }
  }
}
