// What the visual kinds that show a loaded picture share: reading a picture file into a new
// stimulus image object, the name part of a path, picture extensions, and the size that fits a
// picture into an area.
#pragma once

#include "afx/Geometry.h"
#include "afx/String.h"

#include <memory>

class CBioAnaData2StimImagFaceqv;

namespace stimpicture {

// The picture file at the path in a new stimulus image object, or null when it cannot be read
// (after "Initializing image error!" when no object can be made). The file's contents decide
// its format, so the case of its extension does not matter.
std::unique_ptr<CBioAnaData2StimImagFaceqv> loadPicture(const CString& path);

// The part of a path after its last separator (either kind: stored paths may come from Windows).
CString fileNameOf(const CString& path);

// .bmp, .jpg, .jpeg, .tif, .tiff or .png, in any case.
bool isPictureExtension(const CString& path);

// The picture's size scaled by s = min(areaWidth / width, areaHeight / height), in single
// precision and truncated; with shrinkOnly a picture that fits keeps its own size. 0 x 0 for an
// empty picture.
SIZE fittedSize(int width, int height, int areaWidth, int areaHeight, bool shrinkOnly);

}  // namespace stimpicture
