// Merged source-image bitmaps.
#include "display/slice_renderer/AtmDta2DRnd2FidCnt06Msi.h"

#include "afxui/DC.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Builds a bitmap per view plane that holds a copy of the composed grey slice, with source colours
// written over the pixels that pass the colouring window, and draws it in place of the plain
// slice. A draw first checks context, volume and plane, then builds, then hands the merged pixels
// to the base class drawing. The single-image and collection variants share that path and differ
// just in the colour function they pass. The smooth drawer keeps a scaled picture per plane, so
// code that changes merged pixels must also clear that plane's drawer.
bool hasVoxels(const CAnaDataqv* v) {
  return v && v->get3DPtData() && v->dimX > 0 && v->dimY > 0 && v->dimZ > 0;
}

}  // namespace

// A plane code without a slot gives null instead of indexing the array out of range.
const DWORD* CAtmDta2DRnd2FidCnt06Msi::mergedPixels(int plane) const {
  const int k = planeSlot(plane);
  return k < 0 ? nullptr : mergedBitmaps[k].pixels;
}

// Null arguments keep what is already set, which is how showMergeMriSam rebuilds from the current
// image and volume.
int CAtmDta2DRnd2FidCnt06Msi::mergeMriSamColor(CVolumSourcImagqv* image, CAnaDataqv* volume, int plane) {
  if (image) currentSam = image;
  if (volume && volume != anaData) attachAnaData(volume);
  if (!currentSam || !anaData) return 0;
  CVolumSourcImagqv* sam = currentSam;
  return buildMerged(*sam, plane, [sam](INT64 i, INT64 j, INT64 k) { return sam->getRGB4Voxel(i, j, k); });
}

// Composes the plain slice, copies it, then paints one block per source cell. The changes to the
// view plane, focusScale and the colour code marks remain after the call, even when it returns 0.
int CAtmDta2DRnd2FidCnt06Msi::buildMerged(const CVolumSourcImagqv& image, int plane,
                                          const std::function<unsigned(INT64, INT64, INT64)>& colourOf) {
  plane = resolvePlane(plane);
  if (!isViewPlane(plane)) return 0;
  currentViewPlane = static_cast<UINT32>(plane);
  // The merged colours stand on the plain grey slice.
  focusScale = 0;
  setShowColorCodeMarks(0);
  if (!hasVoxels(anaData)) return 0;
  const CAnaDataqv& v = *anaData;
  int sx, sy, mx, my, s;
  fidCntPtMm2ImgPixel_NoZoom(plane, image.originSphere.centreX, image.originSphere.centreY,
                             image.originSphere.centreZ, sx, sy, s);
  fidCntPtMm2ImgPixel_NoZoom(plane, v.lftPstBtmMm.centreX, v.lftPstBtmMm.centreY, v.lftPstBtmMm.centreZ, mx, my, s);

  // Has to come after the two settings above and before the pixels are fetched, because preparing
  // may free and replace the plane's buffers.
  if (!prepare2DisplayPlane(plane, -1)) return 0;
  INT64 cols64, rows64;
  planeSize(plane, cols64, rows64);
  const SliceBitmapHeader* header = planeHeader(plane);
  const RGBQUAD* plain = planePixels(plane);
  // The copy below reads cols x rows pixels, so the composed bitmap must have exactly that size.
  if (!header || !plain || header->bmiHeader.biWidth != cols64 || header->bmiHeader.biHeight != rows64) return 0;
  const int cols = static_cast<int>(cols64), rows = static_cast<int>(rows64);
  const size_t count = static_cast<size_t>(cols) * static_cast<size_t>(rows);
  // Bitmap pixels and the composed RGBQUADs have the same four bytes.
  static_assert(sizeof(RGBQUAD) == sizeof(DWORD));
  CMBitmapx& merged = mergedBitmaps[planeSlot(plane)];
  if (!merged.checkInit(cols, rows) || !merged.pixels) return 0;
  std::memcpy(merged.pixels, plain, count * sizeof(DWORD));
  // New colours at the merged bitmap's address: the smooth drawer must not show the old ones.
  drawers[planeSlot(plane)].cleanData();

  SourceLayout l;
  // A slice outside the source grid still counts as built: the bitmap then shows the plain grey
  // slice.
  if (!sourceLayout(image, plane, l) || l.fixed < 0 || l.fixed >= l.fixedCount) return 1;
  // A block of int(step / spacing) + 1 voxels past the cell's first one: neighbouring blocks
  // overlap by up to one voxel, and the later cell wins.
  const INT64 bw = INT64(l.colVoxels) + 1, bh = INT64(l.rowVoxels) + 1;
  // Both origins are unzoomed pixels, so their difference is the grid's offset inside the slice.
  // Rows count up from the bottom while image y runs down: with my 200, sy 180 and rowVoxels 5,
  // cell b = 2 starts at row 200 - (180 - 10) = 30.
  const auto firstColumn = [&](INT64 a) { return INT64(pixelPart(a * l.colVoxels + sx - mx)); };
  const auto firstRow = [&](INT64 b) { return INT64(pixelPart(my - (sy - b * l.rowVoxels))); };
  for (INT64 a = 0; a < l.cols; ++a)
    for (INT64 b = 0; b < l.rows; ++b) {
      const INT64 c0 = firstColumn(a);
      const INT64 r0 = firstRow(b);
      // A cell whose first voxel lies outside the slice is dropped whole, even if its block would
      // reach inside.
      if (c0 < 0 || c0 >= cols || r0 < 0 || r0 >= rows) continue;
      INT64 i, j, k;
      cellOf(plane, l.fixed, a, b, i, j, k);
      const unsigned colour = colourOf(i, j, k);
      // Colour 0 means nothing to paint, so the grey stays visible there.
      if (colour == 0) continue;
      // Red in the low byte of the colour, blue in the low byte of the pixel.
      const DWORD pixel = ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
      // The end is inclusive and clipped to the last column: with colVoxels 5.0, bw is 6 and a
      // cell starting at column 10 paints columns 10 to 16.
      const INT64 c1 = std::min<INT64>(c0 + bw, cols - 1);
      const INT64 r1 = std::min<INT64>(r0 + bh, rows - 1);
      for (INT64 r = r0; r <= r1; ++r)
        for (INT64 c = c0; c <= c1; ++c) {
          const INT64 at = r * cols + c;
          // The window is tested on the untouched plain slice, not on the merged copy, so a colour
          // painted by an earlier cell cannot change the outcome for a later one.
          if (inColouringWindow(plain[at].rgbRed)) merged.pixels[at] = pixel;
        }
    }
  return 1;
}

// Replaces plane with the resolved code, so that callers can pass -1 and still index the bitmaps
// with a valid slot afterwards.
int CAtmDta2DRnd2FidCnt06Msi::mergedDrawable(CDC* dc, CAnaDataqv* volume, int& plane) {
  if (!volume) {
    attachAnaData(nullptr);
    return -1;
  }
  if (!dc || !dc->GetSafeHdc() || !hasVoxels(anaData)) return -1;
  plane = resolvePlane(plane);
  if (!isViewPlane(plane)) return -1;
  return 1;
}

int CAtmDta2DRnd2FidCnt06Msi::drawMerged(CDC* dc, int plane) {
  const CMBitmapx& merged = mergedBitmaps[planeSlot(plane)];
  return drawComposed(dc, plane, reinterpret_cast<const RGBQUAD*>(merged.pixels));
}

// A non-null image or volume is not stored here; the build uses the ones already current. A null
// image is cleared before the checks, so it takes effect even when -1 is returned.
int CAtmDta2DRnd2FidCnt06Msi::showMergeMriSam(CDC* dc, CVolumSourcImagqv* image, CAnaDataqv* volume, int plane) {
  if (!image) currentSam = nullptr;
  if (mergedDrawable(dc, volume, plane) < 0) return -1;
  if (!mergeMriSamColor(nullptr, nullptr, plane)) return 0;
  return drawMerged(dc, plane);
}

int CAtmDta2DRnd2FidCnt06Msi::reverseMsiAxial_3Dz_2Dy() {
  if (!anaData || !axialBitmap) return 0;
  const INT64 cols = anaData->dimX, rows = anaData->dimZ;
  CMBitmapx& axial = mergedBitmaps[planeSlot(kPlaneAxial)];
  // The mirror relies on the volume's present size, so a bitmap built for another size is refused.
  if (axialBitmap->bmiHeader.biWidth != cols || axialBitmap->bmiHeader.biHeight != rows || !axial.pixels ||
      axial.width != cols || axial.height != rows)
    return 0;
  if (!mergedSpare.checkInit(static_cast<int>(cols), static_cast<int>(rows)) || !mergedSpare.pixels) return 0;
  for (INT64 r = 0; r < rows; ++r) {
    const DWORD* src = axial.pixels + r * cols;
    DWORD* dst = mergedSpare.pixels + r * cols;
    // With 4 columns, source column 0 goes to 3 and column 1 to 2. A second call restores the
    // first picture.
    for (INT64 c = 0; c < cols; ++c) dst[cols - 1 - c] = src[c];
  }
  // Exchanging the pointers avoids copying back; it is valid because both bitmaps are cols x rows.
  std::swap(axial.pixels, mergedSpare.pixels);
  drawers[planeSlot(kPlaneAxial)].cleanData();
  return 1;
}

// The image is looked up before the volume is attached, so a failed lookup leaves the renderer's
// volume as it was.
CVolumSourcImagqv* CAtmDta2DRnd2FidCnt06MsiMltVlmItm::collectionImage(CFaceVolumSourceImageqv* images,
                                                                    CAnaDataqv* volume) {
  if (!images) return nullptr;
  CVolumSourcImagqv* image = images->getCurrentSam3Dqv();
  if (!image) return nullptr;
  if (volume && volume != anaData) attachAnaData(volume);
  return anaData ? image : nullptr;
}

// The item number is fixed when the function is made, while the collection is held by plain
// pointer and must outlive the function.
std::function<unsigned(INT64, INT64, INT64)> CAtmDta2DRnd2FidCnt06MsiMltVlmItm::collectionColours(
    CFaceVolumSourceImageqv* images) const {
  const int item = displaySwitches[5];
  return [images, item](INT64 i, INT64 j, INT64 k) { return images->getRGB4VoxelMltVlmItm(i, j, k, item); };
}

int CAtmDta2DRnd2FidCnt06MsiMltVlmItm::MergeMriMltVlmItm(CFaceVolumSourceImageqv* images, CAnaDataqv* volume,
                                                        int plane) {
  CVolumSourcImagqv* image = collectionImage(images, volume);
  return image ? buildMerged(*image, plane, collectionColours(images)) : 0;
}

int CAtmDta2DRnd2FidCnt06MsiMltVlmItm::showSam_MergeMriMltVlmItm(CDC* dc, CFaceVolumSourceImageqv* images,
                                                                 CAnaDataqv* volume, int plane) {
  // After this check the build gets a null volume, which keeps the attached one.
  if (mergedDrawable(dc, volume, plane) < 0) return -1;
  if (!MergeMriMltVlmItm(images, nullptr, plane)) return 0;
  return drawMerged(dc, plane);
}

// Draws the source cells as a layer through drawSourceLayer and leaves the merged bitmaps alone.
int CAtmDta2DRnd2FidCnt06MsiMltVlmItm::showSam_OverMriMltVlmItm(CDC* dc, CFaceVolumSourceImageqv* images,
                                                                CAnaDataqv* volume, int plane) {
  CVolumSourcImagqv* image = collectionImage(images, volume);
  return image ? drawSourceLayer(dc, *image, plane, collectionColours(images)) : 0;
}
