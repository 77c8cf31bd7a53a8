// CAtmDta2DRnd2FidCnt06Msi and CAtmDta2DRnd2FidCnt06MsiMltVlmItm: merged source-image bitmaps:
// a copy of the plane's composed slice in which the source colours replace the grey of tissue
// pixels, drawn in place of the plain slice; from one source image, or from the current image
// of a source-image collection shown as a multi-volume item.
#pragma once

#include "display/slice_renderer/AtmDta2DRnd2FidCnt04StrImg.h"

class CFaceVolumSourceImageqv;

class CAtmDta2DRnd2FidCnt06Msi : public CAtmDta2DRnd2FidCnt04StrImg {
 public:
  CAtmDta2DRnd2FidCnt06Msi() = default;
  ~CAtmDta2DRnd2FidCnt06Msi() override = default;

  // Builds and draws the merged bitmap of a plane from the current source image and volume.
  // The arguments are switches: a null image clears the current source image, a null volume
  // detaches the renderer's volume (-1). -1 without device context, voxels or positive sizes,
  // or for another plane code (not stored, no box: this runs while painting); 0 when the
  // bitmap cannot be built (no current source image); else the slice index.
  int showMergeMriSam(CDC* dc, CVolumSourcImagqv* image, CAnaDataqv* volume, int plane);
  // Mirrors the merged axial bitmap left to right; 1, or 0 when it is not built for the volume.
  int reverseMsiAxial_3Dz_2Dy();

  // The merged pixels of a plane (bitmap pixels, bottom row first) or null.
  const DWORD* mergedPixels(int plane) const;

 protected:
  // Builds the merged bitmap of a plane; a non-null image becomes the current source image and
  // a non-null volume the renderer's volume. 0 without either, for another plane code, or when
  // the slice cannot be composed or copied; else 1 (also when the slice misses the grid).
  int mergeMriSamColor(CVolumSourcImagqv* image, CAnaDataqv* volume, int plane);
  // Builds from the grid of `image` with colours colourOf(i, j, k); the plane is valid.
  int buildMerged(const CVolumSourcImagqv& image, int plane,
                  const std::function<unsigned(INT64, INT64, INT64)>& colourOf);
  // Draws the built merged bitmap of a valid plane; the slice index.
  int drawMerged(CDC* dc, int plane);
  // The checks of a merged draw before building: -1 when it cannot draw, else 1.
  int mergedDrawable(CDC* dc, CAnaDataqv* volume, int& plane);
};

class CAtmDta2DRnd2FidCnt06MsiMltVlmItm : public CAtmDta2DRnd2FidCnt06Msi {
 public:
  CAtmDta2DRnd2FidCnt06MsiMltVlmItm() = default;
  ~CAtmDta2DRnd2FidCnt06MsiMltVlmItm() override = default;

  // As showMergeMriSam with the collection's current image and its multi-volume colours (item
  // displaySwitches[5]); a null volume detaches the renderer's volume (-1).
  int showSam_MergeMriMltVlmItm(CDC* dc, CFaceVolumSourceImageqv* images, CAnaDataqv* volume, int plane);
  // As showSam_OverMri with the collection's current image and its multi-volume colours; a
  // non-null volume becomes the renderer's. 0 for a null collection, no current image or no
  // volume.
  int showSam_OverMriMltVlmItm(CDC* dc, CFaceVolumSourceImageqv* images, CAnaDataqv* volume, int plane);

 protected:
  // As mergeMriSamColor with the collection's current image, which does not become the current
  // source image; 0 for a null collection or no current image.
  int MergeMriMltVlmItm(CFaceVolumSourceImageqv* images, CAnaDataqv* volume, int plane);

 private:
  // The collection's current image after a non-null volume is attached; null without a
  // collection, current image or renderer volume.
  CVolumSourcImagqv* collectionImage(CFaceVolumSourceImageqv* images, CAnaDataqv* volume);
  // Colours of the collection's cells for the multi-volume item displaySwitches[5].
  std::function<unsigned(INT64, INT64, INT64)> collectionColours(CFaceVolumSourceImageqv* images) const;
};
