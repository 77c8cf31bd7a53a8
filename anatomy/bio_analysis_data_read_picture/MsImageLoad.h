// CMsImageLoad / CMsImageLoadqv: a picture file (BMP, PNG, GIF, JPEG and what else the picture
// decoder reads) loaded into a bio-image of X = width, Y = height, Z = 1 words 0x00BBGGRR,
// row 0 the bottom row of the picture.
#pragma once

#include "afx/String.h"

class CBioAnaDataqv;

class CMsImageLoad {
 public:
  CMsImageLoad() = default;
  virtual ~CMsImageLoad() = default;
  CMsImageLoad(const CMsImageLoad&) = default;
  CMsImageLoad& operator=(const CMsImageLoad&) = default;
};

class CMsImageLoadqv : public CMsImageLoad {
 public:
  CMsImageLoadqv() = default;

  // Both fill target (a bio-image without words; spacing kept) or, when it is null, a new
  // bio-image that the caller then owns. Null for a file that cannot be decoded (no message),
  // an empty picture ("Image size error!") or no memory; a bio-image made here is deleted then.
  // The safe way reads pixel by pixel under a progress window; the fast way reads the decoded
  // section's memory directly.
  CBioAnaDataqv* loadImage2BioAnaDataSafe(CString path, CBioAnaDataqv* target);
  CBioAnaDataqv* loadImage2BioAnaDataFast(CString path, CBioAnaDataqv* target);
};
