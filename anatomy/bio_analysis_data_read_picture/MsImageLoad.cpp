// Picture files decoded by the picture class and copied into bio-image words.
#include "anatomy/bio_analysis_data_read_picture/MsImageLoad.h"

#include "afx/MessageBox.h"
#include "afxui/Image.h"
#include "anatomy/bio_analysis_data/BioAnaDataFile.h"
#include "anatomy/bio_analysis_data_process/BioAnaDataBm2Ad.h"
#include "anatomy/bio_analysis_data_process/BioAnaDataImagePixel.h"
#include "ui/Progress.h"

#include <memory>
#include <new>

namespace {

// The target, or a new bio-image held by owned until the load succeeds.
CBioAnaDataqv* targetOrNew(CBioAnaDataqv* target, std::unique_ptr<CBioAnaDataqv>& owned) {
  if (target) return target;
  owned.reset(new (std::nothrow) CBioAnaDataqv);
  return owned.get();
}

// Decodes the picture and sets the image's name and load scales; false when the file cannot be
// decoded or the picture is empty ("Image size error!"). The sizes are set with the words, so
// that they never describe words the image does not hold.
bool openPicture(const CString& path, CImage& picture, CBioAnaDataqv& image) {
  if (FAILED(picture.Load(path))) return false;
  image.loadScaleX = image.loadScaleY = image.loadScaleZ = 1.0;
  image.setNewName(path);
  if (INT64(picture.GetWidth()) * picture.GetHeight() <= 0) {
    AfxMessageBox("Image size error!");
    return false;
  }
  return true;
}

// The target (or a new image held by owned) with the decoded picture's name and scales; null
// when there is no memory or the picture does not open (see openPicture).
CBioAnaDataqv* openInto(const CString& path, CBioAnaDataqv* target, std::unique_ptr<CBioAnaDataqv>& owned,
                        CImage& picture) {
  CBioAnaDataqv* image = targetOrNew(target, owned);
  return image && openPicture(path, picture, *image) ? image : nullptr;
}

int allocateWords(CImage& picture, CBioAnaDataqv& image) {
  return image.checkInitData(picture.GetWidth(), picture.GetHeight(), 1, 0);
}

// Pixel by pixel, one progress step per column. 16-bit pixels come from the picture with their
// 5-bit fields shifted by three; they are widened to 0..255 as the direct reader widens them.
void readPixels(CImage& picture, CBioAnaDataqv& image, CProgressqv& progress) {
  const INT64 X = image.dimX, Y = image.dimY;
  const bool fiveBit = picture.GetBPP() == 16;
  UINT32* words = image.get3DPtData();
  for (INT64 x = 0; x < X; ++x) {
    for (INT64 y = 0; y < Y; ++y) {
      COLORREF c = picture.GetPixel(static_cast<int>(x), static_cast<int>(y));
      if (fiveBit)
        c = RGB(widenField(GetRValue(c) >> 3, 5), widenField(GetGValue(c) >> 3, 5), widenField(GetBValue(c) >> 3, 5));
      words[x * Y + (Y - 1 - y)] = static_cast<UINT32>(c) & kBioValueMask;
    }
    progress.setPosition(static_cast<int>(x));
  }
}

}  // namespace

CBioAnaDataqv* CMsImageLoadqv::loadImage2BioAnaDataSafe(CString path, CBioAnaDataqv* target) {
  std::unique_ptr<CBioAnaDataqv> owned;
  CImage picture;
  CBioAnaDataqv* image = openInto(path, target, owned, picture);
  if (!image) return nullptr;
  CProgressqv progress;
  progress.showProgress("Reading and checking every pixel/voxel...");
  progress.setRange(0, picture.GetWidth());
  if (!allocateWords(picture, *image)) return nullptr;
  readPixels(picture, *image, progress);
  owned.release();
  return image;
}

CBioAnaDataqv* CMsImageLoadqv::loadImage2BioAnaDataFast(CString path, CBioAnaDataqv* target) {
  std::unique_ptr<CBioAnaDataqv> owned;
  CImage picture;
  CBioAnaDataqv* image = openInto(path, target, owned, picture);
  if (!image) return nullptr;
  if (!allocateWords(picture, *image)) return nullptr;
  CImagePixelOpenqv reader;
  if (!picture.IsDIBSection() || !reader.setCimage2BioAna(&picture, image)) {
    CProgressqv progress;
    progress.showProgress("Reading and checking every pixel/voxel...");
    progress.setRange(0, static_cast<int>(image->dimX));
    readPixels(picture, *image, progress);
  }
  owned.release();
  return image;
}
