// The 2D image kind: loading and capture, the size and place of the picture, both send paths,
// the visual note and its archive.
#include "stimulus/visual/visual_stimulus/Image2D.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "afx/MultimediaTimer.h"
#include "afxui/CommonDialogs.h"
#include "afxui/DC.h"
#include "afxui/Image.h"
#include "afxui/Wnd.h"
#include "afxui/WndClass.h"
#include "stimulus/d3d/D3Dstim.h"
#include "stimulus/items/stimulus_general/StimArchive.h"
#include "stimulus/visual/bio_analysis_data_to_stimulus_image/BioAnaData2StimImagFace.h"
#include "stimulus/visual/visual_stimulus/StimPicture.h"
#include "ui/screen_shot/ScreenShotFace.h"

#include <algorithm>
#include <new>

IMPLEMENT_DYNAMIC(CStimParaqvVisualqvImage2D, CStimParaqvVisualqv)
IMPLEMENT_DYNAMIC(CStimParaqvVisualqvImage2D02OffScrn, CStimParaqvVisualqvImage2D)
IMPLEMENT_DYNAMIC(CStimParaqvVisualqvImage2D09File, CStimParaqvVisualqvImage2D02OffScrn)
IMPLEMENT_DYNAMIC(CStimParaqvVisualqvImage2Dqv, CStimParaqvVisualqvImage2D09File)

int CStimParaqvVisualqvImage2D::s_nFileFilterIndex = 1;

namespace {

const char kReplaceAsk[] = "Old image data will be deleted";
const char kSizeError[] = "Presentation image size error!?";
const char kLocusError[] = "Presentation location error!?";
const char kFileFilter[] =
    "Image files (*.bmp;*.jpg;*.tif)|*.tqz;*.bmp;*.jpg| BMP Files(*.BMP)|*.BMP|PCX Files(*.PCX)|*.PCX|Targa "
    "Files(*.TGA)|*.TGA|Jpeg Files(*.JPG)|*.JPG|Tif Files(*.TIF)|*.TIF|All Files(*.*)|*.*||";

using stimpicture::fileNameOf;
using stimpicture::isPictureExtension;

}  // namespace

CStimParaqvVisualqvImage2D::CStimParaqvVisualqvImage2D() {
  m_nScreenWidth = std::max(10, GetSystemMetrics(SM_CXSCREEN));
  m_nScreenHeight = std::max(10, GetSystemMetrics(SM_CYSCREEN));
  m_nWndWidth = m_nSetWidth = m_nScreenWidth;
  m_nWndHeight = m_nSetHeight = m_nScreenHeight;
  m_bShowIntvl = true;
}

CStimParaqvVisualqvImage2D::~CStimParaqvVisualqvImage2D() { releaseSurface(); }

void CStimParaqvVisualqvImage2D::releaseSurface() {
  CD3Dstimqv* presenter = getStaticD3Dstimqv();
  if (presenter && m_pSurface) presenter->releaseOffScreenSurface(m_pSurface);
  m_pSurface = nullptr;
}

bool CStimParaqvVisualqvImage2D::confirmReplace() const {
  return !m_pImageqvx || AfxMessageBox(kReplaceAsk, MB_YESNO) == IDYES;
}

std::unique_ptr<CBioAnaData2StimImagFaceqv> CStimParaqvVisualqvImage2D::loadNewImage(const CString& path) const {
  return stimpicture::loadPicture(path);
}

int CStimParaqvVisualqvImage2D::loadStimImage() {
  if (!confirmReplace()) return 0;
  CFileDialog dialog(TRUE, CString(), CString(), OFN_FILEMUSTEXIST, CString(kFileFilter));
  dialog.m_ofn.nFilterIndex = static_cast<DWORD>(s_nFileFilterIndex);
  if (dialog.DoModal() != IDOK) return 0;
  s_nFileFilterIndex = static_cast<int>(dialog.m_ofn.nFilterIndex);
  const CString path = dialog.GetPathName();
  std::unique_ptr<CBioAnaData2StimImagFaceqv> fresh = loadNewImage(path);
  if (!fresh) return 0;
  m_pImageqvx = std::move(fresh);
  m_strNote = path;
  m_strStimName = dialog.GetFileName();
  return 1;
}

int CStimParaqvVisualqvImage2D::readImagePathWizard(CString& path) {
  if (!isPictureExtension(path)) return 0;
  if (!confirmReplace()) return 0;
  std::unique_ptr<CBioAnaData2StimImagFaceqv> fresh = loadNewImage(path);
  if (!fresh) return 0;
  m_pImageqvx = std::move(fresh);
  m_strNote = path;
  CString name = fileNameOf(path);
  const int dot = name.ReverseFind(u'.');
  m_strStimName = dot >= 0 ? name.Left(dot) : name;
  return 1;
}

int CStimParaqvVisualqvImage2D::showScreenCapturer() {
  std::unique_ptr<CImage> shot;
  {
    CScreenShotFaceqv capturer;
    shot.reset(capturer.getSelectScreen2CImage(false));
  }
  if (!shot) return 0;
  if (!confirmReplace()) return 0;
  std::unique_ptr<CBioAnaData2StimImagFaceqv> fresh(new (std::nothrow) CBioAnaData2StimImagFaceqv);
  if (!fresh) return 0;
  const int result = fresh->setCImage2BioAnaData(shot.get());
  if (!result) return 0;
  m_pImageqvx = std::move(fresh);
  m_strStimName = CString("ScreenCapture");
  return result;
}

int CStimParaqvVisualqvImage2D::cleanImage() {
  m_pImageqvx.reset();
  return 1;
}

int CStimParaqvVisualqvImage2D::processImage(CWnd* preview) {
  if (m_pImageqvx) m_pImageqvx->processImage(preview);
  return 1;
}

int CStimParaqvVisualqvImage2D::scrambleImage(CWnd* preview) {
  if (!m_pImageqvx) return 0;
  m_pImageqvx->scrambleImageP();
  if (preview && preview->GetSafeHwnd()) preview->Invalidate(TRUE);
  return 0;
}

int CStimParaqvVisualqvImage2D::setImageBPP(int) { return m_pImageqvx ? 1 : 0; }

int CStimParaqvVisualqvImage2D::getNumBits() const { return m_pImageqvx ? 32 : 0; }

int CStimParaqvVisualqvImage2D::getScreenSize() {
  m_nScreenWidth = GetSystemMetrics(SM_CXSCREEN);
  m_nScreenHeight = GetSystemMetrics(SM_CYSCREEN);
  return 1;
}

int CStimParaqvVisualqvImage2D::drawImageFit(CDC* dc, int width, int height) {
  if (!m_pImageqvx) return 1;
  const int iw = m_pImageqvx->getWidth(), ih = m_pImageqvx->getHeight();
  if (iw < 1 || ih < 1) return 1;
  const SIZE d = stimpicture::fittedSize(iw, ih, width, height, true);
  m_pImageqvx->draw2XYWH(dc, (width - d.cx) / 2, (height - d.cy) / 2, d.cx, d.cy);
  return 1;
}

int CStimParaqvVisualqvImage2D::drawImageCenter(CDC* dc, CRect rect) {
  if (!m_pImageqvx) return 1;
  const int iw = m_pImageqvx->getWidth(), ih = m_pImageqvx->getHeight();
  m_pImageqvx->drawMoveXY(dc, (rect.Width() - iw) / 2, (rect.Height() - ih) / 2);
  return 1;
}

int CStimParaqvVisualqvImage2D::presentGeometry(int sw, int sh, int& pw, int& ph, int& x, int& y) const {
  const int iw = m_pImageqvx ? m_pImageqvx->getWidth() : 0;
  const int ih = m_pImageqvx ? m_pImageqvx->getHeight() : 0;
  // With the proportion kept, the picture is scaled to fit the area, up or down: a scale of at
  // least 1 would never shrink a large picture, and a set size scaled by screen / set size
  // would grow the picture the smaller the size set (800 x 600 giving 7200 x 5400).
  auto fitted = [&](int aw, int ah) {
    const SIZE s = stimpicture::fittedSize(iw, ih, aw, ah, false);
    pw = s.cx;
    ph = s.cy;
  };
  switch (m_nSizeMode) {
    case kImageSize:
      pw = iw;
      ph = ih;
      break;
    case kScreenSize:
      if (m_bConstrainProportion) fitted(sw, sh);
      else pw = sw, ph = sh;
      break;
    case kSetSize:
      if (m_bConstrainProportion) fitted(m_nSetWidth, m_nSetHeight);
      else pw = m_nSetWidth, ph = m_nSetHeight;
      break;
    default:
      AfxMessageBox(kSizeError);
      return 0;
  }
  if (pw < 1 || ph < 1 || iw < 1 || ih < 1) {
    AfxMessageBox(kSizeError);
    return 0;
  }
  switch (m_nLocusMode) {
    case kFitCenter:
      x = (sw - pw) / 2;
      y = (sh - ph) / 2;
      break;
    case kSetLocus:
      x = m_nSetLocusX;
      y = m_nSetLocusY;
      break;
    default:
      AfxMessageBox(kLocusError);
      return 0;
  }
  return 1;
}

void CStimParaqvVisualqvImage2D::drawFrame(CDC* dc, int sw, int sh, int pw, int ph) {
  if (m_bFlag3) dc->FillSolidRect(0, 0, sw, sh, m_crStimBkgrnd);
  m_pImageqvx->draw2XYWH(dc, m_nLocusX, m_nLocusY, pw, ph);
  // An existing fixation point is drawn whatever the fixation-point flag says.
  if (!m_pFixPoint) return;
  switch (m_pFixPoint->m_nPlacement) {
    case CFixPoint::kUserDefined: m_pFixPoint->drawFixPointUserDefined(dc); break;
    case CFixPoint::kScreenCenter: m_pFixPoint->drawFixPointScreenCenter(dc); break;
    case CFixPoint::kImageCenter: m_pFixPoint->drawFixPointImageCenter(dc, sw, sh); break;
    default: break;
  }
}

int CStimParaqvVisualqvImage2D::stimPreparation(int mode) {
  return prepareForMode(
      mode, false,
      [this] {
        releaseSurface();
        return 1;
      },
      [this] { return initSurface(); });
}

int CStimParaqvVisualqvImage2D::sendStim(DWORD& onset) {
  return sendForMode(
      onset, false, [this](DWORD& t) { return sendStim_Fast(t); }, [this](DWORD& t) { return sendStim_Safe(t); });
}

int CStimParaqvVisualqvImage2D::stimClean() {
  releaseSurface();
  return 1;
}

int CStimParaqvVisualqvImage2D::sendStim_Fast(DWORD& onset) { return presentSurfaceOnset(m_pSurface, onset); }

int CStimParaqvVisualqvImage2D::sendStim_Safe(DWORD& onset) {
  CD3Dstimqv* presenter = getStaticD3Dstimqv();
  if (!presenter || !m_pImageqvx) return 0;
  int w = 480, h = 480;
  presenter->getPresntSize(&w, &h);
  m_nPresentWidth = w;
  m_nPresentHeight = h;
  int pw = 0, ph = 0, x = 0, y = 0;
  if (!presentGeometry(w, h, pw, ph, x, y)) return 0;
  m_nLocusX = x;
  m_nLocusY = y;
  CDC* dc = presenter->getDCback(1);
  if (!dc) return 0;
  drawFrame(dc, w, h, pw, ph);
  presenter->releaseDCback();
  return presentStimOnset(presenter, onset);
}

int CStimParaqvVisualqvImage2D::showVisualNote() {
  CD3Dstimqv* presenter = getStaticD3Dstimqv();
  if (!presenter || !m_pImageqvx) return 0;
  int w = 480, h = 480;
  presenter->getPresntSize(&w, &h);
  const int iw = m_pImageqvx->getWidth(), ih = m_pImageqvx->getHeight();
  CDC* dc = presenter->getDCback(1);
  if (!dc) return 0;
  if (m_bFlag3) dc->FillSolidRect(0, 0, w, h, m_crStimBkgrnd);
  const int W = w ? w : iw, H = h ? h : ih;
  m_pImageqvx->drawMoveXY(dc, (W - iw) / 2, (H - ih) / 2);
  presenter->releaseDCback();
  if (FAILED(presenter->_06present())) return 0;
  const DWORD t0 = timeGetTime();
  const DWORD length = static_cast<DWORD>(std::max(0.0f, m_fStimTime));
  // Sleeps in short slices rather than spinning: the note has no onset to be precise about.
  while (timeGetTime() - t0 < length) {
    if (getRTStop()) return 0;
    if (isPushStartKeyPressed()) break;
    Sleep(1);
  }
  return 1;
}

// ---- prepared frame ----

int CStimParaqvVisualqvImage2D02OffScrn::getImageWidth() const { return m_pImageqvx ? m_pImageqvx->getWidth() : 0; }

int CStimParaqvVisualqvImage2D02OffScrn::getImageHeight() const { return m_pImageqvx ? m_pImageqvx->getHeight() : 0; }

int CStimParaqvVisualqvImage2D02OffScrn::initD3DOffScreenSurface4Image() { return initSurface(); }

int CStimParaqvVisualqvImage2D::initSurface() {
  CD3Dstimqv* presenter = getStaticD3Dstimqv();
  if (!presenter) return 0;
  int w = 480, h = 480;
  presenter->getPresntSize(&w, &h);
  m_nPresentWidth = w;
  m_nPresentHeight = h;
  m_pSurface = presenter->getOffScreenSurface(0, 0);
  if (!m_pSurface) return 0;
  CDC* dc = m_pSurface->getDC(1, 1);
  if (!dc) return 0;
  int sw = 0, sh = 0;
  m_pSurface->getSurfaceSize(&sw, &sh);
  m_nSurfaceWidth = sw;
  m_nSurfaceHeight = sh;
  int pw = 0, ph = 0, x = 0, y = 0;
  if (!presentGeometry(sw, sh, pw, ph, x, y)) {
    m_pSurface->releaseDC();
    return 0;
  }
  m_nLocusX = x;
  m_nLocusY = y;
  drawFrame(dc, sw, sh, pw, ph);
  m_pSurface->releaseDC();
  return 1;
}

// ---- archive ----

int CStimParaqvVisualqvImage2D09File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kTag) << kVersion20140908;
    if (!serializeStimParaqvVisualqv(ar)) return 0;
    ar << static_cast<int>(m_pImageqvx ? 1 : 0);
    if (m_pImageqvx && !m_pImageqvx->serialize(ar)) return 0;
    ar << m_nSizeMode << m_nScreenWidth << m_nScreenHeight << m_nWndWidth << m_nWndHeight << m_nSetWidth
       << m_nSetHeight << m_nLocusMode;
    ar << m_nScreenLocusX << m_nScreenLocusY << m_nWndLocusX << m_nWndLocusY << m_nSetLocusX << m_nSetLocusY
       << m_nLocusX << m_nLocusY << m_nPresentWidth << m_nPresentHeight << m_nSurfaceWidth << m_nSurfaceHeight;
    return 1;
  }
  int version = 0;
  readStimArchiveTagOrZero(ar, kTag, version);  // an early end leaves 0: the format message
  if (version != kVersion20140908 && version != kVersion20030309) {
    AfxMessageBox("CStimParaqvVisualqvImage2Dqv:: wrong file format!");
    return 0;
  }
  const Snapshot before(*this);
  try {
    if (loadBody(ar, version)) return 1;
  } catch (const CArchiveException&) {
  }
  before.restore(*this);
  return 0;
}

// Reads into locals and takes them over only at the end, so that a failure changes nothing here.
int CStimParaqvVisualqvImage2D09File::loadBody(CArchive& ar, int version) {
  const bool current = version == kVersion20140908;
  if (!(current ? serializeStimParaqvVisualqv(ar) : serializeStimParaqvVisualqv_obsolete20060507(ar))) return 0;
  int present = 0;
  ar >> present;
  std::unique_ptr<CBioAnaData2StimImagFaceqv> image;
  if (present == 1) {
    image.reset(new (std::nothrow) CBioAnaData2StimImagFaceqv);
    if (!image || !image->serialize(ar)) {
      // What follows the picture cannot be found once it is misread: the record is refused.
      AfxMessageBox(current ? "Open stim image error" : "Load image error");
      return 0;
    }
  } else if (present != 0) {
    return 0;
  }
  if (!current) {
    m_pImageqvx = std::move(image);
    return 1;
  }
  int v[20] = {};
  for (int& value : v) ar >> value;
  m_pImageqvx = std::move(image);
  int i = 0;
  for (int* field : {&m_nSizeMode, &m_nScreenWidth, &m_nScreenHeight, &m_nWndWidth, &m_nWndHeight, &m_nSetWidth,
                     &m_nSetHeight, &m_nLocusMode, &m_nScreenLocusX, &m_nScreenLocusY, &m_nWndLocusX, &m_nWndLocusY,
                     &m_nSetLocusX, &m_nSetLocusY, &m_nLocusX, &m_nLocusY, &m_nPresentWidth, &m_nPresentHeight,
                     &m_nSurfaceWidth, &m_nSurfaceHeight})
    *field = v[i++];
  return 1;
}
