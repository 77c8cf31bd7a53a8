// The default voxel box of a scan's template image, shared by the spectral, cross-channel and
// amplitude cross-channel pipelines, the pipelines' own settings image and the image builder.
#pragma once

#include <cstdint>

class CVolumSourcImagqv;

namespace srcscan {

// x -80..80, y 20..120, z -100..100 mm, step 6.
inline constexpr double kTemplateBoxStep = 6.0;
inline constexpr double kTemplateBoxLow[3] = {-80.0, 20.0, -100.0};
inline constexpr double kTemplateBoxHigh[3] = {80.0, 120.0, 100.0};

// floor(extent/step)+1 points per axis (27 x 17 x 34).
void templateBoxPoints(int64_t dims[3]);

// The box's ranges and step, with dims points per axis; 0 for no image.
int placeTemplateBox(CVolumSourcImagqv* image, const int64_t dims[3]);

// The box with templateBoxPoints; 0 for no image.
int resetTemplateBox(CVolumSourcImagqv* image);

}  // namespace srcscan
