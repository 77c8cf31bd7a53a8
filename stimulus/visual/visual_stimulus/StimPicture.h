// What the visual kinds that show a loaded picture share: reading a picture file into a new
// stimulus image object, the name part of a path, picture extensions, and the size that fits a
// picture into an area.
#pragma once

#include "afx/Geometry.h"
#include "afx/String.h"

#include <memory>

class CArchive;
class CBioAnaData2StimImagFaceqv;

namespace stimpicture {

// The picture file at the path in a new stimulus image object, or null when it cannot be read
// (after "Initializing image error!" when no object can be made). The file's contents decide
// its format, so the case of its extension does not matter.
std::unique_ptr<CBioAnaData2StimImagFaceqv> loadPicture(const CString& path);

// After a flag of 1, the picture's own record read into a new object. True for a flag of 0 (no
// picture) or a picture read whole; false for another flag or a picture that cannot be read.
bool readFlaggedPicture(CArchive& ar, int flag, std::unique_ptr<CBioAnaData2StimImagFaceqv>& picture);

// The picture file chosen in the file dialog; false when it is cancelled.
bool choosePictureFile(CString& path, CString& fileName);

// The part of a path after its last separator (either kind: stored paths may come from Windows).
CString fileNameOf(const CString& path);

// .bmp, .jpg, .jpeg, .tif, .tiff or .png, in any case.
bool isPictureExtension(const CString& path);

// The picture's size scaled by s = min(areaWidth / width, areaHeight / height), in single
// precision and truncated; with shrinkOnly a picture that fits keeps its own size. 0 x 0 for an
// empty picture.
SIZE fittedSize(int width, int height, int areaWidth, int areaHeight, bool shrinkOnly);

}  // namespace stimpicture
