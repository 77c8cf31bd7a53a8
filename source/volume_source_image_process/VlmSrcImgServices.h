// The image and facade services the processing library calls, in one place: the data check,
// the statistics refresh, the sample backup and its restore, the X-Y-Z doubling, and the lookup
// of an image of a facade by index.
#pragma once

#include <cstdint>

class CFaceVolumSourceImageqv;
class CVolumSourcImagqv;

namespace vsiprocess {

// Number of samples of the image (slices x voxels x values), or 0 when the image has no samples
// to show or the product does not fit.
int64_t sampleCount(const CVolumSourcImagqv& image);
// 1 when the samples and the current-slice view are set and every size is positive.
int checkData2show(const CVolumSourcImagqv& image);
// The value statistics of the samples, and from them the ranges of the shown components
// (compMax, compMin); 0 without samples.
int checkDataParam(CVolumSourcImagqv& image);
// Keeps a copy of the samples unless the image holds a complete one already; with reset set
// and no backup block the backup sizes are zeroed first. 0 (with a message) when the copy
// cannot be had.
int bkStoreData(CVolumSourcImagqv& image, int reset);
// Puts the backup samples and sizes back; the current slice becomes 0. The new block is had
// before the samples are given up, so a failure leaves the image as it was.
int bkLoadData(CVolumSourcImagqv& image);
// Doubles the grid along X, then Y, then Z, with linear mid-samples; 1 when all three worked.
int thicker01(CVolumSourcImagqv& image);
// The image at index i of the facade (-1: the current one), the index clamped into the facade;
// null for an empty facade or an empty slot.
CVolumSourcImagqv* imageOf(CFaceVolumSourceImageqv* images, int i);

}  // namespace vsiprocess
