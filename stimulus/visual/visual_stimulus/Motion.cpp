// The motion kind: the path, drawing a step, loading its picture, preparation, the Fast and Safe
// send paths and its archive.
#include "stimulus/visual/visual_stimulus/Motion.h"

#include "stimulus/d3d/D3DSurfaceStim.h"
#include "stimulus/d3d/D3Dstim.h"
#include "stimulus/items/stimulus_general/StimArchive.h"
#include "stimulus/visual/bio_analysis_data_to_stimulus_image/BioAnaData2StimImagFace.h"
#include "stimulus/visual/visual_stimulus/FixPoint.h"
#include "stimulus/visual/visual_stimulus/StimPicture.h"
#include "stimulus/visual/visual_stimulus/VisualSteps.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "afx/String.h"
#include "afxui/CommonDialogs.h"
#include "afxui/DC.h"
#include "afxui/Gdi.h"

#include <cmath>
#include <new>

// Moves a rectangle, an ellipse or a picture along a straight line in a number of steps, all
// within one stimulus. stepCorner gives the position of a step and drawStep paints the complete
// frame for it; both send paths rest on these two. The Fast path copies frames that
// stimPreparation drew beforehand into m_frames, one per step, while the Safe path draws each step
// on the back buffer as it goes. In both, the first step is presented as the stimulus onset, and
// its flip time is the base from which the later steps are timed. The frames belong to the
// presenter and must be handed back to it.
IMPLEMENT_DYNAMIC(CStimParaqvVisualqvMotion01Object, CStimParaqvVisualqv)
IMPLEMENT_DYNAMIC(CStimParaqvVisualqvMotion02Image, CStimParaqvVisualqvMotion01Object)
IMPLEMENT_DYNAMIC(CStimParaqvVisualqvMotion09File, CStimParaqvVisualqvMotion02Image)
IMPLEMENT_DYNAMIC(CStimParaqvVisualqvMotionqv, CStimParaqvVisualqvMotion09File)

CStimParaqvVisualqvMotion01Object::CStimParaqvVisualqvMotion01Object() {
  m_strStimName = CString("Motion");
  m_strNote = CString();
  m_nTrial = 10;
  m_fIntvlTime = 300.0f;
  m_crStimBkgrnd = 0;
}

// A call to stimClean would not reach the override in CStimParaqvVisualqvMotionqv from here, as
// that part of the object is already destroyed, so the frames are released directly.
CStimParaqvVisualqvMotion01Object::~CStimParaqvVisualqvMotion01Object() {
  // The presenter may still hold frames this item asked for; give them back.
  if (CD3Dstimqv* presenter = getStaticD3Dstimqv())
    for (CD3DSurfaceStimqv* f : m_frames) presenter->releaseOffScreenSurface(f);
}

POINT CStimParaqvVisualqvMotion01Object::stepCorner(int k) const {
  const int steps = visualsteps::clampSteps(m_nSteps);
  // A single step has no distance to divide, and steps - 1 would be 0 below.
  if (steps == 1) return POINT{m_nStartX, m_nStartY};
  // With start 10, end 600 and 10 steps, step 1 lies at 10 + 590 / 9 = 75.6, rounded to 76, and
  // step 9 exactly at 600. The difference is taken in double, so far apart end points cannot
  // overflow an int. k is not checked: a value above steps - 1 runs past the end point.
  const double t = double(k) / double(steps - 1);
  return POINT{visualsteps::toInt(std::round(m_nStartX + (double(m_nEndX) - m_nStartX) * t)),
               visualsteps::toInt(std::round(m_nStartY + (double(m_nEndY) - m_nStartY) * t))};
}

int CStimParaqvVisualqvMotion01Object::drawStep(CDC* dc, int k, int width, int height) {
  if (!dc) return 0;
  // The whole area is repainted for each step, which wipes out the object at its former place.
  dc->FillSolidRect(0, 0, width, height, m_crStimBkgrnd);
  const POINT p = stepCorner(k);
  const visualsteps::Box b = visualsteps::box(p.x, p.y, m_nObjectWidth, m_nObjectHeight);
  if (m_nShape == kShapeRect) {
    dc->FillSolidRect(b.left, b.top, b.right - b.left, b.bottom - b.top, m_crObject);
  } else if (m_nShape == kShapeEllipse) {
    CBrush brush(m_crObject);
    CBrush* old = dc->SelectObject(&brush);
    dc->Ellipse(b.left, b.top, b.right, b.bottom);
    // The brush is destroyed at the end of this block and must not be selected in the context by
    // then.
    dc->SelectObject(old);
  } else if (m_nShape == kShapePicture && m_pImageqvx) {
    m_pImageqvx->drawMoveXY(dc, b.left, b.top);
  }
  if (m_bFlag2 && m_pFixPoint) m_pFixPoint->drawFixPoint(dc, width, height);
  return 1;
}

// ---- picture ----

int CStimParaqvVisualqvMotion02Image::loadStimImage() {
  CString path, fileName;
  return stimpicture::choosePictureFile(path, fileName) ? loadStimImagePath(path, fileName) : 0;
}

int CStimParaqvVisualqvMotion02Image::loadStimImagePath(const CString& path, const CString& fileName) {
  // The held picture goes only once the new one has loaded.
  std::unique_ptr<CBioAnaData2StimImagFaceqv> fresh = stimpicture::loadPicture(path);
  if (!fresh) return 0;
  // Frames already prepared keep showing the former picture until the next stimPreparation.
  m_pImageqvx = std::move(fresh);
  m_strStimName = fileName.IsEmpty() ? stimpicture::fileNameOf(path) : fileName;
  m_strNote = path;
  m_nShape = kShapePicture;
  return 1;
}

// ---- preparation and sending ----

int CStimParaqvVisualqvMotionqv::stimClean() { return releaseSurfaces(m_frames); }

int CStimParaqvVisualqvMotionqv::stimPreparation(int mode) {
  return prepareForMode(mode, true, [this] { return stimClean(); }, [this] { return prepareFrames(); });
}

int CStimParaqvVisualqvMotionqv::prepareFrames() {
  // The limited count is written back to the item, so the frames made here and the steps sent
  // later agree. It is at least 1, so the loop below runs and the presenter is known to exist once
  // it has finished.
  m_nSteps = visualsteps::clampSteps(m_nSteps);
  CD3Dstimqv* presenter = getStaticD3Dstimqv();
  int fitW = 0, fitH = 0;
  // Without a presenter or a known size the memory check is skipped; a missing presenter is caught
  // in the loop.
  const bool fits = !presenter || !presenter->getPresntSize(&fitW, &fitH) ||
                    visualsteps::framesFitMemory(m_nSteps, fitW, fitH);
  for (int k = 0; k < m_nSteps; ++k) {
    // A missing presenter, too many frames for memory and a refused surface all end in the same
    // message.
    CD3DSurfaceStimqv* f = presenter && fits ? presenter->getOffScreenSurface(0, 0) : nullptr;
    if (!f) {
      AfxMessageBox(CString("Making off screen surface error!"));
      stimClean();
      return 0;
    }
    // Recorded at once, so that stimClean can give back the surfaces already obtained when a later
    // one fails.
    m_frames.push_back(f);
  }
  int w = 0, h = 0;
  if (!presenter->getPresntSize(&w, &h)) {
    stimClean();
    return 0;
  }
  for (int k = 0; k < m_nSteps; ++k) {
    CDC* dc = m_frames[size_t(k)]->getDC(1, 1);
    if (!dc) {
      stimClean();
      return 0;
    }
    drawStep(dc, k, w, h);
    if (!m_frames[size_t(k)]->releaseDC()) {
      stimClean();
      return 0;
    }
  }
  return 1;
}

int CStimParaqvVisualqvMotionqv::sendStim(DWORD& onset) {
  return sendForMode(
      onset, true, [this](DWORD& t) { return sendStim_Fast(t); }, [this](DWORD& t) { return sendStim_Safe(t); });
}

int CStimParaqvVisualqvMotionqv::presentLaterStep(CD3Dstimqv* presenter, uint64_t onsetUs, int k) {
  // Counted from the onset, so a late flip does not push the later steps back.
  if (!visualsteps::waitUntilUs(onsetUs + uint64_t(k) * uint64_t(std::max(m_nSpeed, 0)) * 1000u)) return 0;
  return FAILED(presenter->_06present()) ? 0 : 1;
}

int CStimParaqvVisualqvMotionqv::sendStim_Fast(DWORD& onset) {
  CD3Dstimqv* presenter = getStaticD3Dstimqv();
  if (!presenter) return 0;
  // Nothing is shown and onset stays untouched, yet this counts as success.
  if (m_nSteps < 1) return 1;
  const int steps = visualsteps::clampSteps(m_nSteps);
  // Frames prepared for fewer steps end the movement early.
  if (m_frames.empty() || !presenter->blitOffScrnSurfce2DDVS(m_frames[0])) return 0;
  if (!presentStimOnset(presenter, onset)) return 0;
  // Must be read before the next present, which would replace the last flip time.
  const uint64_t onsetUs = presenter->getLastFlipTimeUs();
  for (int k = 1; k < steps && size_t(k) < m_frames.size(); ++k) {
    // Copied before the wait, so that only the present is left to do when the step falls due.
    if (!presenter->blitOffScrnSurfce2DDVS(m_frames[size_t(k)])) return 0;
    if (!presentLaterStep(presenter, onsetUs, k)) return 0;
  }
  return 1;
}

int CStimParaqvVisualqvMotionqv::sendStim_Safe(DWORD& onset) {
  CD3Dstimqv* presenter = getStaticD3Dstimqv();
  if (!presenter) return 0;
  int w = 0, h = 0;
  if (!presenter->getPresntSize(&w, &h)) return 0;
  if (m_nSteps < 1) return 1;
  uint64_t onsetUs = 0;
  for (int k = 0; k < visualsteps::clampSteps(m_nSteps); ++k) {
    CDC* dc = presenter->getDCback(1);
    if (!dc) return 0;
    // Drawing and releasing the context come before the wait in presentLaterStep, which keeps the
    // drawing time out of the step's timing.
    drawStep(dc, k, w, h);
    if (!presenter->releaseDCback()) return 0;
    if (k == 0) {
      if (!presentStimOnset(presenter, onset)) return 0;
      onsetUs = presenter->getLastFlipTimeUs();
    } else if (!presentLaterStep(presenter, onsetUs, k)) {
      return 0;
    }
  }
  return 1;
}

// ---- archive ----

int CStimParaqvVisualqvMotion09File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kTag) << kVersion20040321;
    if (!serializeStimParaqvVisualqv_obsolete20060507(ar)) return 0;
    // End comes before start and height before width. The order is part of the format and matches
    // the indices of v in the loading branch.
    ar << m_nShape << m_nEndX << m_nEndY << m_nStartX << m_nStartY << int(m_crStimBkgrnd) << int(m_crObject)
       << m_nSpeed << m_nSteps << m_nObjectHeight << m_nObjectWidth;
    ar << int(m_pImageqvx ? 1 : 0);
    if (m_pImageqvx && !m_pImageqvx->serialize(ar)) return 0;
    return 1;
  }
  if (!readStimArchiveTagWhole(ar, kTag, kVersion20040321, "CStimParaqvVisualqvMotion02Image")) return 0;
  return loadKindRecord(ar, [this](CArchive& ar) {
    // Eleven parameters in v[0] to v[10], then the picture flag in v[11].
    int v[12];
    for (int& x : v) ar >> x;
    std::unique_ptr<CBioAnaData2StimImagFaceqv> picture;
    // The picture is the last thing read, so from here on nothing can fail and the members are set
    // together.
    if (!stimpicture::readFlaggedPicture(ar, v[11], picture)) return false;
    m_pImageqvx = std::move(picture);
    m_nShape = v[0];
    m_nEndX = v[1];
    m_nEndY = v[2];
    m_nStartX = v[3];
    m_nStartY = v[4];
    m_crStimBkgrnd = COLORREF(v[5]);
    m_crObject = COLORREF(v[6]);
    m_nSpeed = v[7];
    // Taken as stored; stepCorner, prepareFrames and the send paths limit it when they use it.
    m_nSteps = v[8];
    m_nObjectHeight = v[9];
    m_nObjectWidth = v[10];
    return true;
  });
}
