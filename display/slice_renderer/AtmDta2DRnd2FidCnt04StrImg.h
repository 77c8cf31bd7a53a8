// CAtmDta2DRnd2FidCnt04StrImg: the structural slice image: each plane's current slice composed
// into a 32-bit bottom-up bitmap by the grey-scale mode, and drawn at the plane's zoom and
// position, stretched whole-pixel or through the smooth drawer.
#pragma once

#include "display/slice_renderer/AtmDta2DRnd2FidCnt03Snsr.h"

#include "anatomy/image_process_basic/Basic2PassScale.h"

#include <memory>
#include <vector>

class CAtmDta2DRnd2FidCnt04StrImg : public CAtmDta2DRnd2FidCnt03VirtSns {
 public:
  CAtmDta2DRnd2FidCnt04StrImg();
  ~CAtmDta2DRnd2FidCnt04StrImg() override;

  // Compose the plane's bitmap for a slice (-1: the volume's current one; others clamped into
  // the volume, and stored as its current slice). 0 without volume, voxels or positive sizes,
  // or when the bitmap cannot be allocated (nothing half-made is kept).
  int prepare2DisplayCoronal(int slice);
  int prepare2DisplaySagittal(int slice);
  int prepare2DisplayAxial(int slice);
  int prepare2DisplayPlane(int plane, int slice);
  // Compose the current slice and draw it; the slice index, -1 on failure.
  int drawFidCntMriCoronal(CDC* dc);
  int drawFidCntMriSagital(CDC* dc);
  int drawFidCntMriAxial(CDC* dc);
  // The structural image of a plane (-1: current; a valid code becomes current). The slice
  // index; 0 without volume, voxels or with the volume's 2D switch off; -1 for another plane
  // code, which is not stored and shows no box (this runs while painting).
  int showStrImg2FidCnt(CDC* dc, int plane);
  int _clean3PlaneColor();
  int _cleanPlaneColor(int plane);
  // Mirrors the composed axial bitmap left to right.
  int reverseMriAxial_3Dz_2Dy();

  bool getShowColorCodeMarks() const { return showColorCodeMarks != 0; }
  // Stores the switch as 0 or 1; returns the value given.
  bool setShowColorCodeMarks(bool v) {
    showColorCodeMarks = v ? 1 : 0;
    return v;
  }

  // The composed pixels of a plane (columns x rows, bottom row first) or null.
  const RGBQUAD* planePixels(int plane) const;
  SliceBitmapHeader* planeHeader(int plane) const;

  INT32 showColorCodeMarks = 1;
  CBitmapHighQualityDrawqv drawers[3];  // axial, coronal, sagittal

 protected:
  // Draws pixels laid out as the plane's composed slice (its header, columns and rows) at the
  // plane's zoom and position, and stores the image's right and bottom; the slice index.
  int drawComposed(CDC* dc, int plane, const RGBQUAD* pixels);
  // The composed pixels of a plane to write over, or null.
  RGBQUAD* planePixelsToWrite(int plane);
  // The plane's header and pixel buffer at the plane's size: all three headers and buffers are
  // freed first when the header's size differs; a new buffer is zero-filled (fresh set). Reads
  // no voxel and no slice. 0 without volume or voxels, for a size of 0 or when memory runs out.
  int preparePlaneBitmap(int plane, bool* fresh = nullptr);
  // Composes a slice of a plane into cols x rows pixels by the grey-scale mode (a volume with
  // voxels is attached and the sizes are the plane's).
  void fill(int plane, INT64 slice, RGBQUAD* out, INT64 cols, INT64 rows);
  // Whether the grey-scale mode writes the composed pixels at all (modes 5 and above 6 do not).
  bool composesPixels() const;

 private:
  PixelBuffer& bufferOf(int plane) { return m_buffers[planeSlot(plane)]; }
  SliceBitmapHeader*& headerOf(int plane);
  int drawPlane(CDC* dc, int plane);
  // A slice composed again lands here first: only colours that differ from the plane's
  // bitmap replace it and send the smooth drawer's picture to be scaled again.
  std::vector<RGBQUAD> m_recomposed;
};
