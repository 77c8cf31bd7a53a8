// The bio-image view facade: its members, the picture operations, the drawings and its archive.
#include "display/bio_view/BioAnaDataView2Dface.h"

#include "afx/Archive.h"
#include "afx/Exception.h"
#include "afx/File.h"
#include "afx/MessageBox.h"
#include "afxui/DC.h"
#include "afxui/Image.h"
#include "anatomy/bio_analysis_data/BioAnaDataFile.h"
#include "anatomy/bio_analysis_data_process/BioAnaDataBm2Ad.h"
#include "anatomy/bio_analysis_data_process/BioAnaDataBmPrcoess.h"
#include "anatomy/bio_analysis_data_process/BioAnaDataImagePixel.h"
#include "anatomy/bio_analysis_data_process/BioAnaDataProcess.h"
#include "anatomy/bio_analysis_data_read_picture/MsImageLoad.h"
#include "display/bio_render/BioAnaDataRnd2Dqv.h"
#include "ui/Progress.h"

#include <memory>
#include <new>

namespace {

// Takes the pointer by reference so that the member itself becomes null. Deleting null does
// nothing, so a second call is harmless.
template <class T>
void destroy(T*& p) {
  delete p;
  p = nullptr;
}

// Creates the object only when there is none, so an existing one keeps its state. A failed
// allocation gives false instead of an exception.
template <class T>
bool make(T*& p) {
  if (!p) p = new (std::nothrow) T;
  return p != nullptr;
}

// A renderer holding the settings of source (its archived fields), or null when it could not be
// made. The image pointer and the plane caches are not copied: the owner attaches its image.
CBioAnaDataRnd2Dqv* copyRenderer(CBioAnaDataRnd2Dqv& source) {
  // The copy goes through the archive code: the source is stored to memory and loaded into a new
  // renderer. Only fields that the archive code handles are carried over.
  CMemFile stored;
  {
    CArchive ar(&stored, CArchive::store);
    source.serializeAtmDta2DRndqvx(ar);
    // Closing flushes what the archive still buffers, so it must come before the bytes are
    // detached below.
    ar.Close();
  }
  auto copy = std::unique_ptr<CBioAnaDataRnd2Dqv>(new (std::nothrow) CBioAnaDataRnd2Dqv);
  if (!copy) return nullptr;
  CMemFile loaded(stored.Detach());
  CArchive ar(&loaded, CArchive::load);
  if (!copy->serializeAtmDta2DRndqvx(ar)) return nullptr;
  return copy.release();
}

// A null DC becomes a null handle, which is passed on to the renderer.
HDC handleOf(CDC* dc) { return dc ? dc->GetSafeHdc() : nullptr; }

const char kTagError[] = "BioAnaData2StimImagFace09File format error, please use new version!";
const char kVersionError[] = "BioAnaData2StimImagFace09File Wrong file format or version ";

}  // namespace

// ---- members ----

CBioAnaDataView2Dface::CBioAnaDataView2Dface(const CBioAnaDataView2Dface& other) { *this = other; }

// Both copies are built before cleanClass drops the old members. The copy constructor also runs
// this on a new object, so the member pointers must already be null there, or cleanClass would
// delete garbage.
CBioAnaDataView2Dface& CBioAnaDataView2Dface::operator=(const CBioAnaDataView2Dface& other) {
  if (this == &other) return *this;
  std::unique_ptr<CBioAnaDataqv> image;
  std::unique_ptr<CBioAnaDataRnd2Dqv> render;
  if (other.bioImage) {
    image.reset(new (std::nothrow) CBioAnaDataqv);
    if (image) *image = *other.bioImage;
  }
  if (other.renderer) render.reset(copyRenderer(*other.renderer));
  cleanClass();
  bioImage = image.release();
  renderer = render.release();
  // The copied renderer has no image yet. It must get this object's image, not the one in other,
  // whose lifetime is separate.
  if (renderer) renderer->bioImage = bioImage;
  fitQuality = other.fitQuality;
  // The loader, processors and converter hold no state of their own: made afresh on first use.
  if (other.loader) make(loader);
  if (other.geometryProcessor) make(geometryProcessor);
  if (other.colourProcessor) make(colourProcessor);
  if (other.converter) make(converter);
  // Comes last because the processors need the new image and renderer.
  pointProcessors();
  return *this;
}

CBioAnaDataView2Dface::~CBioAnaDataView2Dface() { cleanClass(); }

// Makes whatever is missing and stops with 0 at the first failure. Members made until then stay,
// and a later call carries on from there. Nothing is linked here: pointProcessors and readyToDraw
// attach the image.
int CBioAnaDataView2Dface::checkInitClass() {
  if (!make(bioImage)) return 0;
  if (!make(renderer)) return 0;
  if (!make(loader)) return 0;
  if (!make(colourProcessor)) return 0;
  if (!make(geometryProcessor)) return 0;
  if (!make(converter)) return 0;
  return 1;
}

int CBioAnaDataView2Dface::cleanClass() {
  // The renderer and the processors only point at the image; they go first.
  destroy(renderer);
  destroy(loader);
  destroy(colourProcessor);
  destroy(geometryProcessor);
  destroy(converter);
  destroy(bioImage);
  return 1;
}

// Must run again before a processor is used, because the image or renderer may have been replaced
// or created since the last time. Null members are handed on as null.
void CBioAnaDataView2Dface::pointProcessors() {
  if (colourProcessor) {
    colourProcessor->anaData = bioImage;
    colourProcessor->renderer = renderer;
  }
  if (geometryProcessor) {
    geometryProcessor->anaData = bioImage;
    geometryProcessor->renderer = renderer;
  }
}

// ---- picture operations ----

int CBioAnaDataView2Dface01Prcs::setClipHdl2bioAnadata(void*& block) {
  if (!checkInitClass()) return 0;
  const int result = converter->bm2ad(block, bioImage);
  // The cached plane bitmaps show the old words, so they are dropped, but only when the conversion
  // succeeded.
  if (result) dropBioPlaneCaches(renderer, 1);
  return result;
}

// Reads pixel by pixel whatever the image is, while setCImage2BioAnaData takes the direct route
// for a DIB section.
int CBioAnaDataView2Dface01Prcs::setCImage2BioAnaDataSafe(CImage* image) { return copyImage(image, false); }

int CBioAnaDataView2Dface01Prcs::setCImage2BioAnaData(CImage* image) { return copyImage(image, true); }

int CBioAnaDataView2Dface01Prcs::copyImage(CImage* image, bool direct) {
  if (!image || !checkInitClass()) return 0;
  // The sizes are widened to INT64 so that the product cannot overflow an int: 70000 by 70000 is
  // 4.9 billion.
  const INT64 X = image->GetWidth(), Y = image->GetHeight(), Z = 1;
  if (X * Y * Z <= 0) {
    AfxMessageBox("Image size error!");
    return 0;
  }
  // The words go into a new image first, so that a failure leaves the bio-image as it was.
  std::unique_ptr<CBioAnaDataqv> fresh(new (std::nothrow) CBioAnaDataqv);
  if (!fresh || !fresh->checkInitData(X, Y, Z, 0)) return 0;
  CImagePixelOpenqv reader;
  if (direct && image->IsDIBSection()) {
    if (!reader.setCimage2BioAna(image, fresh.get())) return 0;
  } else {
    CProgressqv progress;
    progress.showProgress("Transfering and checking every pixel/voxel...");
    progress.setRange(0, static_cast<int>(X));
    UINT32* words = fresh->get3DPtData();
    for (INT64 x = 0; x < X; ++x) {
      // Words are stored column by column, with y counted from the bottom. For Y = 4 and x = 2,
      // the top pixel y = 0 goes to index 2 * 4 + 3 = 11 and the bottom pixel y = 3 to index 8.
      for (INT64 y = 0; y < Y; ++y)
        words[x * Y + (Y - 1 - y)] =
            static_cast<UINT32>(image->GetPixel(static_cast<int>(x), static_cast<int>(y))) & kBioValueMask;
      progress.setPosition(static_cast<int>(x));
    }
  }
  CBioAnaDataqv& bio = *bioImage;
  // Releasing the block first keeps fresh from freeing it when it goes out of scope, as the
  // bio-image holds it from here on.
  bio.setWords(fresh->words.release(), X, Y, Z);
  bio.spaceX = bio.spaceY = bio.spaceZ = 1.0;
  bio.nameTexts[1] = CString("transfered");
  dropBioPlaneCaches(renderer, 1);
  return 1;
}

int CBioAnaDataView2Dface01Prcs::processImage(CWnd*) {
  checkInitClass();
  if (bioImage) pointProcessors();
  return 0;
}

// A different, non-null image replaces the current one, and the facade then owns it, even if the
// scrambling itself returns 0. The caller must not delete it afterwards. Null or the current image
// means working on what is already there.
int CBioAnaDataView2Dface01Prcs::scrambleImage(int x0, int y0, int x1, int y1, CBioAnaDataqv* image, int stepX,
                                               int stepY, int rangeX, int rangeY) {
  if (!checkInitClass()) return 0;
  if (image && image != bioImage) {
    // The renderer must not keep pointing at the image that is freed here.
    if (renderer->bioImage == bioImage) renderer->_resetRender();
    dropBioPlaneCaches(renderer, 1);
    delete bioImage;
    bioImage = image;
  }
  // Only after the exchange, since until now the processors may point at the image just deleted.
  pointProcessors();
  const int result = colourProcessor->scrambleX(x0, y0, x1, y1, stepX, stepY, rangeX, rangeY);
  // The plane bitmaps still show the old colours: the next drawing rebuilds them.
  if (result) dropBioPlaneCaches(renderer, 1);
  return result;
}

int CBioAnaDataView2Dface01Prcs::scrambleImageP() {
  if (!checkInitClass()) return 0;
  pointProcessors();
  const int result = colourProcessor->scrambleP();
  if (result) dropBioPlaneCaches(renderer, 1);
  return result;
}

// Returns one value for each pixel of the current plane, in the column order of the words. The
// caller owns the array and frees it with delete[]. The weights are not normalised, so their sum
// sets the scale of the result.
unsigned short* CBioAnaDataView2Dface01Prcs::getDicom4bmp(float wR, float wG, float wB, float) {
  if (!bioImage || !bioImage->get3DPtData()) return nullptr;
  const INT64 X = bioImage->dimX, Y = bioImage->dimY, Z = bioImage->dimZ;
  if (X <= 0 || Y <= 0 || Z <= 0) return nullptr;
  unsigned short* grey = new (std::nothrow) unsigned short[static_cast<size_t>(X * Y)];
  if (!grey) {
    AfxMessageBox("Has enough memory?");
    return nullptr;
  }
  // A plane index outside the image falls back to plane 0.
  const INT64 z = bioImage->planeZ >= 0 && bioImage->planeZ < Z ? bioImage->planeZ : 0;
  const UINT32* words = bioImage->get3DPtData();
  for (INT64 i = 0; i < X * Y; ++i) {
    // The planes of one pixel lie next to each other, so the step is Z. With Y = 4 and Z = 5, the
    // pixel x = 1, y = 2 has i = 6, and its word in plane 3 is 6 * 5 + 3 = 33. Red is in the
    // lowest byte, then green, then blue.
    const UINT32 w = words[i * Z + z];
    const float r = static_cast<float>(w & 0xFF), g = static_cast<float>((w >> 8) & 0xFF),
                b = static_cast<float>((w >> 16) & 0xFF);
    grey[i] = static_cast<unsigned short>(static_cast<int>(r * wR + g * wG + b * wB));
  }
  return grey;
}

// The weights add up to 100, so white gives 255 * 100 = 25500, which fits in 16 bits. Pure green
// gives 15045.
unsigned short* CBioAnaDataView2Dface01Prcs::getDicom4bmpP() { return getDicom4bmp(30, 59, 11, 0); }

// ---- drawings ----

bool CBioAnaDataView2Dface08Show::readyToDraw() {
  // Creates nothing, so drawing an empty facade just returns 0. The image is attached again before
  // each drawing because it may have been replaced.
  if (!bioImage || !renderer) return false;
  renderer->bioImage = bioImage;
  return true;
}

int CBioAnaDataView2Dface08Show::getWidth() const { return bioImage ? static_cast<int>(bioImage->dimX) : 0; }

int CBioAnaDataView2Dface08Show::getHeight() const { return bioImage ? static_cast<int>(bioImage->dimY) : 0; }

int CBioAnaDataView2Dface08Show::draw2XYWH(CDC* dc, int x, int y, int w, int h) {
  if (!readyToDraw()) return 0;
  return renderer->show2XYWH(handleOf(dc), x, y, w, h);
}

int CBioAnaDataView2Dface08Show::drawMoveXY(CDC* dc, int x, int y) {
  if (!readyToDraw()) return 0;
  return renderer->showMoveXY(handleOf(dc), x, y);
}

int CBioAnaDataView2Dface08Show::drawFitCnt(CDC* dc, int& x, int& y, int& w, int& h) {
  if (!readyToDraw()) return 0;
  // The four values go to the renderer by reference, so changes it makes to them reach the caller.
  return renderer->showFitCnt(handleOf(dc), x, y, w, h, 1, 1, fitQuality);
}

int CBioAnaDataView2Dface08Show::drawExactImag(CDC* dc) {
  if (!readyToDraw()) return 0;
  int width = 0, height = 0;
  return renderer->showExact(handleOf(dc), width, height);
}

int CBioAnaDataView2Dface08Show::drawFitCntRect(CDC* dc, CRect r) {
  if (!readyToDraw()) return 0;
  // The rectangle becomes origin and size: (10, 20, 110, 70) gives 100 by 50. These are local
  // copies, so the caller does not see changes made by the renderer.
  int x = r.left, y = r.top, w = r.right - r.left, h = r.bottom - r.top;
  return renderer->showFitCnt(handleOf(dc), x, y, w, h, 1, 1, fitQuality);
}

int CBioAnaDataView2Dface08Show::setDrawHighQuality(bool on) {
  // Unlike the drawings, this creates the members, so quality can be set before a picture is
  // loaded. The result is ignored because only the renderer matters here.
  checkInitClass();
  if (!renderer) return 0;
  renderer->highQualityDraw = on ? 1 : 0;
  return 1;
}

int CBioAnaDataView2Dface08Show::getDrawHighQuality() const { return renderer ? renderer->highQualityDraw : 0; }

// ---- file ----

int CBioAnaDataView2Dface09File::loadImage(CString path) {
  if (!checkInitClass()) return 0;
  if (!loader->loadImage2BioAnaDataFast(path, bioImage)) return 0;
  // The renderer may still hold bitmaps of the previous picture. After a failed load this is not
  // reached.
  dropBioPlaneCaches(renderer, 1);
  return 1;
}

// Storing and loading must keep the same order: tag, version, image flag, image, renderer flag,
// renderer. fitQuality is not in the record, so loading leaves it as it was.
int CBioAnaDataView2Dface09File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kTag);
    ar << kVersion;
    ar << static_cast<INT32>(bioImage ? 1 : 0);
    if (bioImage && !bioImage->serializeCAnaDataqvx(ar)) return 0;
    ar << static_cast<INT32>(renderer ? 1 : 0);
    if (renderer && !renderer->serializeAtmDta2DRndqvx(ar)) return 0;
    return 1;
  }
  // Read into new members taken over only when the whole record was read: a cut or damaged
  // file would otherwise drop the picture the facade shows. An archive exception reaches the
  // caller.
  std::unique_ptr<CBioAnaDataqv> image;
  std::unique_ptr<CBioAnaDataRnd2Dqv> render;
  CString tag;
  ar >> tag;
  if (tag != CString(kTag)) {
    AfxMessageBox(kTagError);
    return 0;
  }
  INT32 version = 0;
  ar >> version;
  if (version != kVersion) {
    AfxMessageBox(kVersionError);
    return 0;
  }
  // A presence flag: any value but 0 says the record follows.
  auto present = [&ar]() {
    INT32 flag = 0;
    ar >> flag;
    return flag != 0;
  };
  if (present()) {
    image.reset(new (std::nothrow) CBioAnaDataqv);
    // Returning here frees the half-read image through its unique_ptr, and the members stay
    // untouched.
    if (!image || !image->serializeCAnaDataqvx(ar)) return 0;
  }
  if (present()) {
    render.reset(new (std::nothrow) CBioAnaDataRnd2Dqv);
    if (!render || !render->serializeAtmDta2DRndqvx(ar)) return 0;
  }
  // Also drops the loader, processors and converter, and with them their pointers to the old
  // image. checkInitClass makes them again when needed.
  cleanClass();
  bioImage = image.release();
  renderer = render.release();
  if (renderer) renderer->bioImage = bioImage;
  return 1;
}
