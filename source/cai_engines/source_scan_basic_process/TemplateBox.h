// The default voxel box of a scan's template image, shared by the spectral, cross-channel and
// amplitude cross-channel pipelines.
#pragma once

class CVolumSourcImagqv;

namespace srcscan {

// x -80..80, y 20..120, z -100..100 mm, step 6, floor(extent/step)+1 points per axis
// (27 x 17 x 34); 0 for no image.
int resetTemplateBox(CVolumSourcImagqv* image);

}  // namespace srcscan
