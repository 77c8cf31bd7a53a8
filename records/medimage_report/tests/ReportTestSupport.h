// Helpers of the report tests: pictures written as BMP files and loaded into views, and a
// report document filled with known content.
#pragma once

#include "afx/String.h"
#include "display/bio_view/BioAnaDataView2Dface.h"

#include <string>

namespace reporttest {

// A w x h BMP file of one colour with a dark frame; its path.
std::string writePicture(const std::string& folder, const std::string& name, int w, int h, unsigned rgb);
// A view holding that picture; null when it cannot be loaded.
CBioAnaDataView2Dfaceqv* pictureView(const std::string& folder, const std::string& name, int w, int h,
                                      unsigned rgb = 0x3060c0);

}  // namespace reporttest
