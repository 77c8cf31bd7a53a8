// CBioAnaDataRnd2D03FidCnt04Mri: the plane bitmaps of the bio-image renderer: one slice of a
// plane turned into a 32-bit bottom-up bitmap, the coronal plane in the picture's own colours,
// the sagittal and axial planes through the grey table `showFocusScale` chooses.
#pragma once

#include "display/bio_render/BioAnaDataRnd2D02Note.h"

class CBioAnaDataRnd2D03FidCnt04Mri : public CBioAnaDataRnd2D03FidCnt03Sns {
 public:
  // Prepare the plane's bitmap for a slice (-1: the image's plane position; others clamped
  // into the image) and store the slice used as the image's plane position. 0 without an
  // image, words or positive sizes, or when memory runs out.
  int prepare2DisplayCoronal(int slice);
  int prepare2DisplaySagittal(int slice);
  int prepare2DisplayAxial(int slice);

 protected:
  int preparePlane(int plane, int slice);

 private:
  void fillCoronal(INT64 slice, RGBQUAD* out) const;
  void fillGrey(int plane, INT64 slice, RGBQUAD* out, INT64 w, INT64 h) const;
};

class CBioAnaDataRnd2D03FidCnt06Msi : public CBioAnaDataRnd2D03FidCnt04Mri {};
class CBioAnaDataRnd2D03FidCnt07CoordinateTest : public CBioAnaDataRnd2D03FidCnt06Msi {};
