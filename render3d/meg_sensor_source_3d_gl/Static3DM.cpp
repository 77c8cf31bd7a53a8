// The OpenGL sensor control's context handling, coils, direction lines and select mark.
#include "render3d/meg_sensor_source_3d_gl/Static3DM.h"

#include "afx/MessageBox.h"
#include "afxui/DC.h"
#include "core/sensors/magnetic/BscMagSns.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "render3d/gl/GL4d.h"
#include "render3d/gl/GLShapes.h"

#include <GL/gl.h>

// Draws the MEG sensors of a dataset with fixed-function OpenGL and manages the scene object tied
// to the control's window. _initOpenGL makes the scene and its context, _initSize needs that
// scene, and _killOpenGL, which the destructor also runs, ends both. _p3D01Sensors filters the
// trial's channels and hands each sensor to drawCoils, then the current one to drawSelectMark. The
// drawing methods make no context current themselves, so the caller must have done so.
IMPLEMENT_DYNAMIC(CStatic3DM, CStatic)
IMPLEMENT_DYNAMIC(CStatic3DM01Basic, CStatic3DM)
IMPLEMENT_DYNAMIC(CStatic3DM02Coils, CStatic3DM01Basic)
IMPLEMENT_DYNAMIC(CStatic3DM03Sns, CStatic3DM02Coils)

CStatic3DM::~CStatic3DM() { _killOpenGL(); }

int CStatic3DM::_initOpenGL() {
  CDC* dc = GetDC();
  if (!dc) return 0;
  // An existing scene is reused. After a failure below, the scene stays in m_pGL, where a later
  // call can try again or _killOpenGL can free it.
  if (!m_pGL) m_pGL = new CGL4dqv;
  const HDC hdc = dc->GetSafeHdc();
  // The order matters: a GL context can only be created on a DC whose pixel format is already set.
  if (m_pGL->setWindowPixelFormat(hdc) && m_pGL->createViewGLContext(hdc)) {
    m_pGL->glqvInit();
    ReleaseDC(dc);
    m_bInitialized = 1;
    return 1;
  }
  ReleaseDC(dc);
  return 0;
}

int CStatic3DM::_killOpenGL() {
  if (m_pGL) {
    // The context is released while the scene object that handles it still exists. The null check
    // makes a repeated call harmless, such as the destructor's after an explicit one.
    m_pGL->killGLCurrentContext();
    delete m_pGL;
    m_pGL = nullptr;
  }
  m_bInitialized = 0;
  return 1;
}

int CStatic3DM::_initSize() {
  if (!m_pGL) return 0;
  RECT rect{};
  GetClientRect(&rect);
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) return 1;
  CDC* dc = GetDC();
  if (!dc) return 1;
  m_pGL->setViewGLContextCurrent(dc->GetSafeHdc());
  m_pGL->reshape(width, height);
  // The context is current only for the reshape, so the paint that follows has to make it current
  // again.
  m_pGL->killGLCurrentContext();
  if (!ReleaseDC(dc)) AfxMessageBox("Release hDC error!");
  Invalidate(TRUE);
  return 1;
}

int CStatic3DM02Coils::_c22setColor(double v, double upper, double lower, double, double) {
  // Both comparisons are strict, so a value on a threshold is class 0: with limits 1 and -1, 1
  // gives 0 and 1.0001 gives 2.
  if (v > upper) return 2;
  if (v < lower) return 1;
  return 0;
}

int CStatic3DM02Coils::drawCoils(CMEGSensorqv* sensor, double, int showDirection, double lineLength,
                                 double lineSize) {
  if (!sensor) return 0;
  if (!m_iShowAllCoils && !sensor->getCoil(0)) return 0;
  const int count = m_iShowAllCoils ? sensor->getTotalCoils() : 1;
  for (int i = 0; i < count; ++i) {
    const CBscMagSnsqv* coil = sensor->getCoil(i);
    // With the direction off the loop draws nothing, yet the method still returns 1, so the caller
    // goes on to the select mark.
    if (!coil || !showDirection) continue;
    double p[3] = {}, n[3] = {};
    coil->getCoilPositionD(p[0], p[1], p[2]);
    coil->getNmlDirXYZ(n[0], n[1], n[2]);
    drawGLVectorLine(p[0], p[1], p[2], n[0], n[1], n[2], lineLength, lineSize);
  }
  return 1;
}

int CStatic3DM02Coils::drawSelectMark(double x, double y, double z, double s) {
  m_snsMaterial.initMaterial();
  const GLfloat white[4] = {1, 1, 1, 1};
  glMaterialfv(m_snsMaterial.face, GL_EMISSION, white);
  // Emission keeps the mark white whatever the lamps do; glColor4fv below covers drawing with
  // lighting off, where materials are ignored.
  glMaterialfv(m_snsMaterial.face, GL_SPECULAR, white);
  glColor4fv(white);
  glLineWidth(6);
  glDrawBoxEdges(x - s, x + s, y - s, y + s, z - s, z + s);
  return 1;
}

int CStatic3DM03Sns::_p3D01Sensors(CMEGDataqv* dataset, CMDTrialqv* trial) {
  if (!dataset) return 0;
  const CDatasetDisplay& d = dataset->getDisplaySettings();
  if (!d.sensors.showSensors) return 0;
  if (!trial) trial = dataset->getTrialqv(-1);
  if (!trial) return 0;
  INT64 start = 0, end = 0;
  dataset->getSelect(start, end);
  // Equal ends are a selection of one sample and pass.
  if (end < start) return 0;
  const int colourByValue = d.kept.afterSensorSwitches[0], showDirection = d.kept.afterSensorSwitches[1];
  const double coilSize = d.sensors.coilSize3D;
  m_snsMaterial.initMaterial();
  const int current = trial->getCurntChnlIndx();
  for (int i = 0; i < trial->getTotalChannel(); ++i) {
    CMDChannelqv* channel = trial->getChannel(i);
    if (!channel || !(m_iAllMegChnl ? channel->isMEGChannel() : channel->isMEGMeasureChannel())) continue;
    CMEGSensorqv* sensor = channel->getMEGSensorqv();
    if (!sensor) continue;
    // The value is read as the colour layers will use it; no colour is applied yet.
    if (colourByValue) dataset->getSelectData(i, -1, -1);
    if (!drawCoils(sensor, coilSize, showDirection, d.sensors.directionMarkSizes3D[0],
                   d.sensors.directionMarkSizes3D[1]))
      break;
    // With every coil shown a sensor without coils passes the drawing, but has no first coil
    // to mark.
    const CBscMagSnsqv* first = sensor->getCoil(0);
    // The mark is reached only if the current channel passed the MEG filter and has a sensor. Its
    // half-edge is the coil size: size 2 around x = 1 spans -1 to 3.
    if (i == current && m_iShowSelMark && first) {
      double p[3] = {};
      first->getCoilPositionD(p[0], p[1], p[2]);
      drawSelectMark(p[0], p[1], p[2], coilSize);
    }
  }
  return 1;
}
