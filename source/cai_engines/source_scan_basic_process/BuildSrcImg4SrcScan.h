// The source image builder of the scan engines: the default scan grid, the image check and the
// active-minus-control and summed images made after a scan.
#pragma once

class CVolumSourcImagqv;

class CBuildSrcImg4SrcScan {
 public:
  // The default box -80..80, 20..120, -100..100 mm at a 6 mm step, with floor(extent / step) + 1
  // points per axis (27 x 17 x 34) so that each axis covers its whole extent. 0 for a null image,
  // or for one whose samples were laid out for another voxel count (they would no longer fit).
  int resetSrcImg(CVolumSourcImagqv* image) const;
  int checkSrcImg(const CVolumSourcImagqv* image) const { return image != nullptr ? 1 : 0; }
  // result = each slice of active minus the mean over the slices of control, per voxel and
  // point; appends "Active-Control substract\n" to result's label. 0 for missing images or
  // different layouts.
  int _10ActCtlSubCGCQ(const CVolumSourcImagqv* active, const CVolumSourcImagqv* control,
                       CVolumSourcImagqv* result) const;
  // sum += image element by element; 0 for missing images or different layouts.
  int _11Sam2SumCGCQ(const CVolumSourcImagqv* image, CVolumSourcImagqv* sum) const;
};

class CBuildSrcImg4SrcScanqv : public CBuildSrcImg4SrcScan {};
