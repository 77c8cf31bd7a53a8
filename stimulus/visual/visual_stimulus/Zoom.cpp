// The zoom kind: the sizes and boxes of the steps, drawing, loading its picture, preparation,
// the Fast and Safe send paths and its archive.
#include "stimulus/visual/visual_stimulus/Zoom.h"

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
#include "afxui/WndClass.h"

#include <algorithm>
#include <cmath>
#include <new>

// Shows a circle, rectangle or picture that changes from a start size to an end size in a number
// of steps. drawStep renders one step and serves both send paths: prepareFrames draws the steps
// ahead into m_frames for the fast path, while the safe path draws each into the back buffer just
// before it is shown. Both paths pass through presentStep, which times the later steps from the
// first flip. Prepared frames are not redrawn when a setting or the picture changes, so
// stimPreparation has to run again after a change.
IMPLEMENT_DYNAMIC(CStimParaqvVisualqvZoom01Object, CStimParaqvVisualqv)
IMPLEMENT_DYNAMIC(CStimParaqvVisualqvZoom02Image, CStimParaqvVisualqvZoom01Object)
IMPLEMENT_DYNAMIC(CStimParaqvVisualqvZoom09File, CStimParaqvVisualqvZoom02Image)
IMPLEMENT_DYNAMIC(CStimParaqvVisualqvZoomqv, CStimParaqvVisualqvZoom09File)

CStimParaqvVisualqvZoom01Object::CStimParaqvVisualqvZoom01Object() {
  // The location is the top left corner of the start size, here centred: a width of 200 on a 1920
  // pixel screen gives 860.
  m_nLocationX = (GetSystemMetrics(SM_CXSCREEN) - m_nStartWidth) / 2;
  m_nLocationY = (GetSystemMetrics(SM_CYSCREEN) - m_nStartHeight) / 2;
}

// The stimClean of this kind belongs to a derived class that is already destroyed at this point,
// so the frames are released directly.
CStimParaqvVisualqvZoom01Object::~CStimParaqvVisualqvZoom01Object() {
  // The presenter may still hold frames this item asked for; give them back.
  if (CD3Dstimqv* presenter = getStaticD3Dstimqv())
    for (CD3DSurfaceStimqv* f : m_frames) presenter->releaseOffScreenSurface(f);
}

int CStimParaqvVisualqvZoom01Object::stepCount() const { return visualsteps::clampSteps(m_nSteps); }

SIZE CStimParaqvVisualqvZoom01Object::stepSize(int k) const {
  const int steps = stepCount();
  // A single step shows the start size; the division below would otherwise be by zero.
  if (steps == 1) return SIZE{m_nStartWidth, m_nStartHeight};
  // Runs from 0 at the first step to 1 at the last, so both end sizes are met exactly. From 100 to
  // 400 in 4 steps, k = 1 gives t = 1/3 and a size of 200.
  const double t = double(k) / double(steps - 1);
  return SIZE{visualsteps::toInt(std::round(m_nStartWidth + (double(m_nEndWidth) - m_nStartWidth) * t)),
              visualsteps::toInt(std::round(m_nStartHeight + (double(m_nEndHeight) - m_nStartHeight) * t))};
}

RECT CStimParaqvVisualqvZoom01Object::stepBox(int k, int width, int height) const {
  const SIZE s = stepSize(k);
  // Half the growth is taken off the location, which keeps the centre in place: location 860,
  // start 200 and step size 400 give 760 to 1160, still centred on 960. Past the left or top edge
  // the box starts at 0 with its size kept, so there the centre does move.
  const int left =
      std::max(0, visualsteps::toInt(std::trunc(float(m_nLocationX) - float(double(s.cx) - m_nStartWidth) * 0.5f)));
  const int top =
      std::max(0, visualsteps::toInt(std::trunc(float(m_nLocationY) - float(double(s.cy) - m_nStartHeight) * 0.5f)));
  // Added as long long because left plus a size from a damaged record can exceed an int.
  return RECT{left, top, LONG(std::min<long long>(width, (long long)left + s.cx)),
              LONG(std::min<long long>(height, (long long)top + s.cy))};
}

int CStimParaqvVisualqvZoom01Object::drawStep(CDC* dc, int k, int width, int height) {
  if (!dc) {
    AfxMessageBox(CString("drawZoomCircle pDC == NULL"));
    return 0;
  }
  // The whole frame is painted first, so nothing of an earlier, larger step shows around a
  // shrinking object.
  dc->FillSolidRect(0, 0, width, height, m_crStimBkgrnd);
  const RECT r = stepBox(k, width, height);
  const visualsteps::Box b = visualsteps::box(r.left, r.top, double(r.right) - r.left, double(r.bottom) - r.top);
  const RECT box{b.left, b.top, b.right, b.bottom};
  if (m_nShape == kShapeCircle) {
    CBrush brush(m_crObject);
    CBrush* old = dc->SelectObject(&brush);
    dc->Ellipse(&box);
    // The old brush goes back in before the local one is destroyed; a brush must not be deleted
    // while a DC has it selected.
    dc->SelectObject(old);
  } else if (m_nShape == kShapeRect) {
    dc->FillSolidRect(&box, m_crObject);
  } else if (m_nShape == kShapePicture && m_pImageqvx) {
    // The picture takes the full step size, not the box cut at the screen edge, so it runs off the
    // screen instead of being squeezed. Outside 1 to kMaxPictureExtent no picture is drawn, yet
    // the step still counts as drawn.
    const SIZE s = stepSize(k);
    if (s.cx >= 1 && s.cy >= 1 && s.cx <= kMaxPictureExtent && s.cy <= kMaxPictureExtent)
      m_pImageqvx->draw2XYWH(dc, b.left, b.top, s.cx, s.cy);
  }
  // Drawn last so that the object cannot cover it.
  if (m_pFixPoint) m_pFixPoint->drawFixPoint(dc, width, height);
  return 1;
}

// ---- picture ----

int CStimParaqvVisualqvZoom02Image::loadStimImage() {
  CString path, fileName;
  return stimpicture::choosePictureFile(path, fileName) ? loadStimImagePath(path, fileName) : 0;
}

int CStimParaqvVisualqvZoom02Image::loadStimImagePath(const CString& path, const CString& fileName) {
  // The held picture goes only once the new one has loaded.
  std::unique_ptr<CBioAnaData2StimImagFaceqv> fresh = stimpicture::loadPicture(path);
  if (!fresh) return 0;
  const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  // Read before the move below, which leaves fresh empty.
  const SIZE start{fresh->getWidth(), fresh->getHeight()};
  m_pImageqvx = std::move(fresh);
  m_strStimName = fileName.IsEmpty() ? stimpicture::fileNameOf(path) : fileName;
  m_strNote = path;
  m_nShape = kShapePicture;
  m_nStartWidth = start.cx;
  m_nStartHeight = start.cy;
  // Negative for a picture wider than the screen: 2400 on 1920 gives -240, which stepBox then
  // holds at 0. The end size is left as it was.
  m_nLocationX = (sw - start.cx) / 2;
  m_nLocationY = (sh - start.cy) / 2;
  return 1;
}

// ---- preparation and sending ----

int CStimParaqvVisualqvZoomqv::stimClean() { return releaseSurfaces(m_frames); }

int CStimParaqvVisualqvZoomqv::stimPreparation(int mode) {
  // The false matches the one in sendStim: mode 1 prepares nothing and is sent by the safe path.
  return prepareForMode(mode, false, [this] { return stimClean(); }, [this] { return prepareFrames(); });
}

int CStimParaqvVisualqvZoomqv::prepareFrames() {
  CD3Dstimqv* presenter = getStaticD3Dstimqv();
  int w = 0, h = 0;
  if (!presenter || !presenter->getPresntSize(&w, &h)) return 0;
  m_nSteps = visualsteps::clampSteps(m_nSteps);
  // At 1920 x 1080 a step counts as 16,588,800 bytes, so 100 steps need about 1.66 GB. When they
  // do not fit, the loop stops at its first frame, before any surface is requested.
  const bool fits = visualsteps::framesFitMemory(m_nSteps, w, h);
  for (int k = 0; k < m_nSteps; ++k) {
    CD3DSurfaceStimqv* f = fits ? presenter->getOffScreenSurface(0, 0) : nullptr;
    if (!f) {
      AfxMessageBox(CString("Making off screen surface error!"));
      // Gives back the frames already made for earlier steps, so no partial set stays behind after
      // this error.
      stimClean();
      return 0;
    }
    CDC* dc = f->getDC(1, 1);
    if (!dc) {
      presenter->releaseOffScreenSurface(f);
      return 1;
    }
    drawStep(dc, k, w, h);
    if (!f->releaseDC()) {
      presenter->releaseOffScreenSurface(f);
      return 1;
    }
    m_frames.push_back(f);
  }
  return 1;
}

int CStimParaqvVisualqvZoomqv::sendStim(DWORD& onset) {
  return sendForMode(
      onset, false, [this](DWORD& t) { return sendStim_Fast(t); }, [this](DWORD& t) { return sendStim_Safe(t); });
}

// The back buffer holds step k: step 0 is the onset; a later step waits for its time counted
// from the onset flip, so a late flip does not push the later steps back.
int CStimParaqvVisualqvZoomqv::presentStep(CD3Dstimqv* presenter, uint64_t& onsetUs, int k, DWORD& onset) {
  // Sets the time base, so a stimulus has to start with k = 0 and pass the same onsetUs to its
  // later steps.
  if (k == 0) {
    if (!presentStimOnset(presenter, onset)) return 0;
    onsetUs = presenter->getLastFlipTimeUs();
    return 1;
  }
  // m_nSpeed is the time per step in milliseconds, a negative one counting as 0: with 40, step 3
  // is due 120 ms after the onset flip.
  if (!visualsteps::waitUntilUs(onsetUs + uint64_t(k) * uint64_t(std::max(m_nSpeed, 0)) * 1000u)) return 0;
  if (FAILED(presenter->_06present())) return 0;
  if (m_bStepTrigger) {
    sendTrig();
    // A separate variable, so the caller's onset remains that of step 0.
    DWORD at = presenter->getLastFlipTime();
    logRecordStim(&at);
  }
  return 1;
}

int CStimParaqvVisualqvZoomqv::sendStim_Fast(DWORD& onset) {
  CD3Dstimqv* presenter = getStaticD3Dstimqv();
  if (!presenter) return 0;
  if (m_frames.empty()) return 0;
  uint64_t onsetUs = 0;
  // Frames prepared for fewer steps end the zoom early.
  for (int k = 0; k < stepCount() && size_t(k) < m_frames.size(); ++k) {
    // Copied before the wait in presentStep, so only the flip remains when the step is due.
    if (!presenter->blitOffScrnSurfce2DDVS(m_frames[size_t(k)])) return 0;
    if (!presentStep(presenter, onsetUs, k, onset)) return 0;
  }
  return 1;
}

int CStimParaqvVisualqvZoomqv::sendStim_Safe(DWORD& onset) {
  CD3Dstimqv* presenter = getStaticD3Dstimqv();
  if (!presenter) return 0;
  int w = 0, h = 0;
  if (!presenter->getPresntSize(&w, &h)) return 0;
  uint64_t onsetUs = 0;
  for (int k = 0; k < stepCount(); ++k) {
    CDC* dc = presenter->getDCback(1);
    if (!dc) return 0;
    drawStep(dc, k, w, h);
    // The back buffer's DC has to be released before the buffer can be presented. Time spent
    // drawing comes out of the wait for the step, as its deadline is counted from the onset.
    if (!presenter->releaseDCback()) return 0;
    if (!presentStep(presenter, onsetUs, k, onset)) return 0;
  }
  return 1;
}

// ---- archive ----

int CStimParaqvVisualqvZoom09File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // The record has no field for it; the user is told rather than losing it unnoticed.
    if (m_bStepTrigger) AfxMessageBox(CString("The step trigger is not saved with the zoom stimulus."));
    ar << CString(kTag) << kVersion20060426;
    if (!serializeStimParaqvVisualqv_obsolete20060507(ar)) return 0;
    // The order is the file format. Note that the start size is stored height first and the end
    // size width first; the indices of v in the loader follow this.
    ar << m_nShape << int(m_crStimBkgrnd) << int(m_crObject) << m_nStartHeight << m_nStartWidth << m_nEndWidth
       << m_nEndHeight << m_nLocationX << m_nLocationY << m_nSpeed << m_nSteps;
    ar << m_strNote << m_strStimName << int(m_pImageqvx ? 1 : 0);
    if (m_pImageqvx && !m_pImageqvx->serialize(ar)) return 0;
    return 1;
  }
  if (!readStimArchiveTagWhole(ar, kTag, kVersion20060426, "CStimParaqvVisualqvZoom09File")) return 0;
  return loadKindRecord(ar, [this](CArchive& ar) {
    // The values wait in locals until the picture has been read too, because the snapshot in
    // loadKindRecord does not cover the zoom's own fields.
    int v[11];
    for (int& x : v) ar >> x;
    CString note, name;
    int flag = 0;
    ar >> note >> name >> flag;
    std::unique_ptr<CBioAnaData2StimImagFaceqv> picture;
    if (!stimpicture::readFlaggedPicture(ar, flag, picture)) return false;
    // With a flag other than 1 this is null, so a picture held before the load is dropped.
    m_pImageqvx = std::move(picture);
    m_nShape = v[0];
    m_crStimBkgrnd = COLORREF(v[1]);
    m_crObject = COLORREF(v[2]);
    m_nStartHeight = v[3];
    m_nStartWidth = v[4];
    m_nEndWidth = v[5];
    m_nEndHeight = v[6];
    m_nLocationX = v[7];
    m_nLocationY = v[8];
    m_nSpeed = v[9];
    // Taken as stored, even when zero or negative; stepCount and prepareFrames raise it to at
    // least 1.
    m_nSteps = v[10];
    m_strNote = note;
    m_strStimName = name;
    return true;
  });
}
