// Picture loading and fitting shared by the image, motion and zoom kinds.
#include "stimulus/visual/visual_stimulus/StimPicture.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "stimulus/visual/bio_analysis_data_to_stimulus_image/BioAnaData2StimImagFace.h"

#include <algorithm>
#include <new>

namespace stimpicture {

namespace {
// Turns a file choice or an archive record into a picture object owned by the caller, and works
// out the size at which a picture fits an area. A picture is handed over only after it has been
// read, so callers can keep their old one until then.
const char kPictureFilter[] =
    "Bitmap Files(*.bmp)|*.bmp|Tiff file(*.tif)|*.tif|JPEG(*.jpg)|*.jpg|PCX (*.pcx)|*.pcx|TGA(*.tga)|*tga|All "
    "Files(*.*)|*.*||";
}  // namespace

bool readFlaggedPicture(CArchive& ar, int flag, std::unique_ptr<CBioAnaData2StimImagFaceqv>& picture) {
  picture.reset();
  if (flag == 1) {
    picture.reset(new (std::nothrow) CBioAnaData2StimImagFaceqv);
    if (picture && !picture->serialize(ar)) picture.reset();
  }
  // Only a flag of 1 brings a picture; any other value is none.
  return flag != 1 || picture;
}

bool choosePictureFile(CString& path, CString& fileName) {
  CFileDialog dialog(TRUE, CString(), CString(), OFN_FILEMUSTEXIST, CString(kPictureFilter));
  if (dialog.DoModal() != IDOK) return false;
  path = dialog.GetPathName();
  fileName = dialog.GetFileName();
  return true;
}

std::unique_ptr<CBioAnaData2StimImagFaceqv> loadPicture(const CString& path) {
  std::unique_ptr<CBioAnaData2StimImagFaceqv> fresh(new (std::nothrow) CBioAnaData2StimImagFaceqv);
  if (!fresh) {
    AfxMessageBox("Initializing image error!");
    return nullptr;
  }
  if (!fresh->loadImage(path)) return nullptr;
  // A picture without extent is refused, so callers get sizes of at least 1 x 1.
  if (fresh->getWidth() < 1 || fresh->getHeight() < 1) return nullptr;
  return fresh;
}

CString fileNameOf(const CString& path) {
  // Without a separator both searches give -1, and Mid(0) returns the whole string.
  const int cut = std::max(path.ReverseFind(u'\\'), path.ReverseFind(u'/'));
  return path.Mid(cut + 1);
}

bool isPictureExtension(const CString& path) {
  // The dot is looked for in the name only, so a folder such as "set.v2/face" does not pass for an
  // extension.
  const CString name = fileNameOf(path);
  const int dot = name.ReverseFind(u'.');
  if (dot < 0) return false;
  CString ext = name.Mid(dot + 1);
  ext.MakeLower();
  for (const char* known : {"bmp", "jpg", "jpeg", "tif", "tiff", "png"})
    if (ext == CString(known)) return true;
  return false;
}

SIZE fittedSize(int width, int height, int areaWidth, int areaHeight, bool shrinkOnly) {
  if (width < 1 || height < 1) return SIZE{0, 0};
  // 400 x 300 in 800 x 450 gives s = min(2, 1.5) = 1.5 and 600 x 450; with shrinkOnly s becomes 1
  // and the size stays 400 x 300. An area of zero or negative extent ends in 0 x 0 below.
  float s = std::min(static_cast<float>(areaWidth) / width, static_cast<float>(areaHeight) / height);
  if (shrinkOnly) s = std::min(1.0f, s);
  if (!(s > 0.0f)) return SIZE{0, 0};
  // Held below what an int can take: the areas may come from damaged records.
  const auto scaled = [s](int extent) { return static_cast<LONG>(std::min(extent * s, 2147483520.0f)); };
  return SIZE{scaled(width), scaled(height)};
}

}  // namespace stimpicture
