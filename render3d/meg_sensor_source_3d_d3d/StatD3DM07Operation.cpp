// Keys, arc-ball mouse messages and the frame of the sensor and source 3D control.
#include "render3d/meg_sensor_source_3d_d3d/StatD3DM07Operation.h"

#include "core/geometry/Fiducial.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "render3d/d3d_11/M3Dqv.h"

#include <algorithm>

namespace {
// The window's mouse messages, from WM_MOUSEMOVE to WM_MOUSEHWHEEL.
constexpr UINT kMouseFirst = 0x0200, kMouseLast = 0x020E;
}  // namespace

// Does nothing until the window exists, so the input handlers can call it without a check of their
// own. It only marks the window for painting; the drawing comes with the next paint message.
void CStatD3DM07Operation::repaint(BOOL erase) {
  if (GetSafeHwnd()) Invalidate(erase);
}

// Returns 1 only for Escape, which is thereby consumed. A key handed to the arc ball in mode 301
// still returns 0 and goes on to its usual handling.
int CStatD3DM07Operation::preTranslateMessage(const MSG* message) {
  if (!message || message->message != WM_KEYDOWN) return 0;
  const UINT key = static_cast<UINT>(message->wParam);
  // Escape resets the view in every mouse mode, so it is tested before the mode.
  if (key == VK_ESCAPE) {
    if (m_pM3D) m_pM3D->resetWorldArchBall();
    repaint(FALSE);
    return 1;
  }
  if (m_iMouseMode == 301 && m_pM3D) {
    m_pM3D->arcBall().keyRotate(key);
    repaint(FALSE);
  }
  return 0;
}

// Returns 1 only when the arc ball took the message; 0 leaves it to the caller.
int CStatD3DM07Operation::handleMouseMessages(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message < kMouseFirst || message > kMouseLast) return 0;
  if (!GetSafeHwnd() || !IsWindowVisible() || !m_pM3D) return 0;
  if (!m_pM3D->arcBall().HandleMouseMessages(GetSafeHwnd(), message, wParam, lParam)) return 0;
  repaint(TRUE);
  return 1;
}

namespace {
// A size stepped down by `step` when `shrink`, else up, and kept at least `least`.
double stepSize(double size, bool shrink, double step, double least) {
  // With step 1 and least 1, a size of 1.5 shrinks to 0.5 and is lifted back to 1.
  return std::max(least, shrink ? size - step : size + step);
}
}  // namespace

// Only the sign of direction counts: -3 shrinks by one step, just as -1 does.
int CStatD3DM07Operation::stepDisplaySize(int mode, int direction) {
  if (!m_pMEGData) return 0;
  // The kind must be checked first, because the choices below take every kind other than 0 as EEG.
  if ((mode == 406 || mode == 407) && !checkSnsType(m_iSnsType)) return 0;
  if (mode != 406 && mode != 407 && mode != 408 && mode != 409 && mode != 1002) return 0;
  // A zero step counts as success, so a purely horizontal drag still lets mouseMoveSns move its
  // last point on.
  if (direction == 0) return 1;
  const bool shrink = direction < 0;
  if (mode == 406) {
    CFiducialqv* set = m_iSnsType == 0 ? m_pMEGData->getFidWorkMeg() : m_pMEGData->getFidWorkEeg();
    if (!set) return 0;
    // The renderer draws each point at its own size, so the points follow the set.
    set->setAllFiducialSize3D(stepSize(set->size3D, shrink, 1.0, 1.0));
    return 1;
  }
  // The steps change this local copy, also through the reference in case 407; nothing reaches the
  // dataset until setDisplaySettings.
  CDatasetDisplay d = m_pMEGData->getDisplaySettings();
  switch (mode) {
    case 407: {
      double& size = m_iSnsType == 0 ? d.sensors.coilSize3D : d.electrodes.size;
      size = stepSize(size, shrink, 1.0, 1.0);
      break;
    }
    // The direction line's length is the first direction-mark size, its width the second.
    case 408: d.sensors.directionMarkSizes3D[0] = stepSize(d.sensors.directionMarkSizes3D[0], shrink, 1.0, 1.0); break;
    case 409: d.sensors.directionMarkSizes3D[1] = stepSize(d.sensors.directionMarkSizes3D[1], shrink, 1.0, 1.0); break;
    case 1002: d.sensors.connectLineSize3D = stepSize(d.sensors.connectLineSize3D, shrink, 0.25, 0.25); break;
    default: return 0;
  }
  m_pMEGData->setDisplaySettings(d);
  return 1;
}

// The arguments are increments on the current rotation or translation, not new values. Mode 302
// uses z alone.
int CStatD3DM07Operation::stepWorld(int mode, float x, float y, float z) {
  if (!m_pM3D) return 0;
  CTRSmArchBallqv& ball = m_pM3D->arcBall();
  float ax = 0, ay = 0, az = 0;
  switch (mode) {
    case 301:
      ball.getRotateWorld(ax, ay, az);
      ball.setRotateWorld(ax + x, ay + y, az + z);
      return 1;
    case 302:
      m_pM3D->addViewDistanceZ(z);
      return 1;
    case 303:
      ball.getTransltWorld(ax, ay, az);
      ball.setTransltWorld(ax + x, ay + y, az + z);
      return 1;
    default: return 0;
  }
}

// Each move is measured from m_ptMouseLast, which must hold the drag's starting point before the
// first call, or the first step jumps. A refused step leaves that point as it was, so its distance
// counts in the next move.
int CStatD3DM07Operation::mouseMoveSns(CPoint point) {
  const int dx = point.x - m_ptMouseLast.x, dy = point.y - m_ptMouseLast.y;
  // A drag downwards (dy > 0) shrinks a size, upwards grows it.
  const int sizeStep = dy > 0 ? -1 : (dy < 0 ? 1 : 0);
  switch (m_iMouseMode) {
    case 301:
      // Vertical movement turns about x and horizontal about y, 3.6 pixels to one unit: 36 pixels
      // to the right add -10 to the y rotation.
      if (!stepWorld(301, -float(dy) / 3.6f, -float(dx) / 3.6f, 0)) return 0;
      break;
    case 302:
      if (!stepWorld(302, 0, 0, float(-dy))) return 0;
      break;
    case 303:
      // Client y grows downwards, so dy is negated to make the scene follow the mouse.
      if (!stepWorld(303, float(dx), float(-dy), 0)) return 0;
      break;
    case 406:
    case 407:
    case 408:
    case 409:
    case 1002:
      // One step per move message, however far the mouse went.
      if (!stepDisplaySize(m_iMouseMode, sizeStep)) return 0;
      break;
    default: return 0;
  }
  repaint(FALSE);
  m_ptMouseLast = point;
  return 1;
}

// Only the sign of delta is used, so a delta of 240 steps no further than one of 120.
int CStatD3DM07Operation::mouseWheelSns(UINT, short delta, CPoint) {
  const bool up = delta >= 0;
  switch (m_iMouseMode) {
    case 301:
    case 302:
    case 303:
      // The wheel supplies the z part, which dragging leaves at 0 in modes 301 and 303.
      if (!stepWorld(m_iMouseMode, 0, 0, up ? 1.0f : -1.0f)) return 0;
      break;
    // Fiducial marks and direction lines grow when the wheel turns towards the user (delta not
    // above 0), coils and electrodes when it turns away.
    case 406:
      if (!stepDisplaySize(406, delta > 0 ? -1 : 1)) return 0;
      break;
    case 407:
      if (!stepDisplaySize(407, up ? 1 : -1)) return 0;
      break;
    case 408:
    case 409:
      // Unlike the same step made by dragging, this one also needs a current trial.
      if (!m_pTrial || !stepDisplaySize(m_iMouseMode, delta > 0 ? -1 : 1)) return 0;
      break;
    default: return 0;
  }
  repaint(FALSE);
  return 1;
}

// Dataset and trial are set together, so that later drawing does not pair a new dataset with the
// previous one's trial.
void CStatD3DM08Show::takeDataset(CMEGDataqv* dataset) {
  if (!dataset) {
    updateMEGData();
    return;
  }
  m_pMEGData = dataset;
  m_pTrial = dataset->getTrialqv(-1);
}

// The dataset is taken before the frame begins because the drawing calls read the members. Once
// beginDefaultFrame succeeds, the path always reaches rendE.
int CStatD3DM08Show::rendSnsMeaData(CMEGDataqv* dataset) {
  if (!m_pM3D) return 0;
  takeDataset(dataset);
  // Without a device nothing is drawn, and the frame is not reported as made.
  if (!beginDefaultFrame()) return 0;
  drawDewarSns(m_pMEGData);
  draw3DSnsInfLT();
  m_pM3D->rendE();
  return 1;
}

int CStatD3DM08Show::showSns() {
  if (!m_pM3D) return 0;
  m_pM3D->show(0, this);
  m_pM3D->releaseTargetSCB(0);
  return 1;
}

// The sensors and the surface have separate switches, so either can appear alone. Style 1 draws
// the hull; style 0 only prepares the fans and issues no primitives. The result is 0 in every case
// and does not tell whether anything was drawn.
int CStatD3DM08Show::rendKindCnt3D(bool meg) {
  if (!m_pMEGData) updateMEGData();
  if (!m_pMEGData) return 0;
  const int shown = meg ? m_pMEGData->getShowMEGSensor() : m_pMEGData->getDisplaySettings().electrodes.showElectrodes;
  if (shown) meg ? drawDewarSns(m_pMEGData) : drawArayElt(m_pMEGData);
  if (m_iShowSurface && m_iSurfaceStyle == 1) meg ? cnvxHullMegDraw(m_pMEGData) : cnvxHullEegDraw(m_pMEGData);
  if (m_iShowSurface && m_iSurfaceStyle == 0) meg ? triMegSnsFan13draw(m_pMEGData) : triEegEltFan13draw(m_pMEGData);
  return 0;
}

// The hull check works on the current dataset and ignores the argument; only the fan check uses
// it. With the surface hidden, the hull check answers 0 but the fan check 1.
int CStatD3DM08Show::checkSns3DRnd1(CMEGDataqv* dataset) {
  if (m_iSurfaceStyle == 1) {
    switch (m_iSnsType) {
      case 0: return cnvxHullMegSelectUpdate();
      case 1: return cnvxHullEegSelectUpdate();
      default: return 0;
    }
  }
  if (m_iSurfaceStyle == 0) return checkSns3DRnd_SnsFan(dataset);
  return 0;
}

int CStatD3DM08Show::checkSns3DRnd_SnsFan(CMEGDataqv* dataset) {
  if (!m_iShowSurface) return 1;
  if (m_iSnsType != 0 && m_iSnsType != 1) return 0;
  const bool meg = m_iSnsType == 0;
  const CSnsFanPlainRec* fans = meg ? m_pTriMegSnsVtx : m_pTriEegEltVtx;
  const INT32 count = meg ? m_nTriMegSnsVtx : m_nTriEegEltVtx;
  // The existing fans count as current only if dataset, trial and channel count all match. Fans
  // for 100 channels with a trial of 102, or a null dataset, lead to the rebuild at the end.
  if (fans && count > 0 && dataset && dataset == m_pMEGData) {
    CMDTrialqv* trial = dataset->getTrialqv(-1);
    if (trial && trial == m_pTrial && trial->getTotalChannel() == count) {
      INT64 start = 0, end = 0;
      dataset->getSelect(start, end);
      // An unchanged selection needs no further check. A changed one is only checked against the
      // ordered fans, not rebuilt here.
      if (start == m_llFitSelStart && end == m_llFitSelEnd) return 1;
      return meg ? triMegSnsFan12UpdateSelect() : triEegEltFan12UpdateSelect();
    }
  }
  return meg ? triMegSnsFan11initx(dataset) : triEegEltFan11initx(dataset);
}

// Only the shared shapes need the engine; the coil objects are released without one too.
int CStatD3DM08Show::cleanSnsSrc() {
  if (m_pM3D) m_pM3D->m_basicShape->releaseAll();
  releaseSnsCoilD3DAll();
  return 1;
}
