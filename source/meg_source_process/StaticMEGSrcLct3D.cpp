// The 3D view of the source localisation window: the frame (sphere axes, sensors, selector,
// source image, fiducials) in immediate mode on the shared compatibility context, the
// information text, selection picking of sensors, mouse drags and the context menu "ZQW3D".
#include "source/meg_source_process/StaticMEGSrcLct.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/DC.h"
#include "afxui/Menu.h"
#include "anatomy/segmentation/3DSurfaceMaker8File.h"
#include "core/geometry/Fiducial.h"
#include "core/sensors/magnetic/BscMagSns.h"
#include "core/sensors/magnetic/HeadLocalization.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "render3d/gl/GL4d.h"
#include "render3d/gl/GLObject.h"
#include "render3d/gl/GLShapes.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "ui/3DSelect.h"

#include <GL/gl.h>

namespace {

// Built at static initialisation, so the template is registered before showContextMenu() loads it
// by megsrclct::kMenu3D. The ids tie three places together: these entries, the check and enable
// calls in showContextMenu(), and the message map of CStaticMEGSrcLct3Dqv. Change an id in all of
// them at once. Headings and separators carry id 0 and so send no command.
const afxui::MenuTemplateRegistration k3DMenu({
    .id = megsrclct::kMenu3D,
    .items = {
        {0, "ZQW3D",
         {
             {2004, "Rotation", {}},
             {2005, "Zoom", {}},
             {2012, "Reset", {}},
             {0, "Sensor",
              {
                  {2073, "All MEG Coils", {}},
                  {2072, "All MEG Sensors", {}},
                  {0, "", {}},
                  {2007, "Move", {}},
                  {2008, "Rotate", {}},
                  {2014, "Reset", {}},
              }},
             {0, "", {}},
             {2024, "Dipole Seed Size", {}},
             {2025, "Sensor Size", {}},
             {2026, "Sensor Fiducial Size", {}},
             {2064, "Image Fiducial Size", {}},
             {0, "Structural Image",
              {
                  {2066, "Show 3D Image", {}},
                  {0, "", {}},
                  {2062, "Normal View", {}},
                  {2063, "Cut View", {}},
                  {0, "", {}},
                  {2056, "Render Range", {}},
                  {2057, "Render Contrast", {}},
                  {2058, "Render Step", {}},
                  {2061, "Render Size", {}},
              }},
             {0, "", {}},
             {2059, "Show 3D Selector", {}},
             {2060, "Move 3D Selector", {}},
         }},
    }});

// Sets the colour twice over: as material, which OpenGL uses while lighting is on, and as current
// colour, which it uses while lighting is off. With emissive set, the emission and specular terms
// take the colour too, so the shape keeps it however the light falls.
void setMaterialColour(const CGLmaterialqv1Face& material, const GLfloat rgba[4], bool emissive) {
  glMaterialfv(material.face, GL_AMBIENT, rgba);
  glMaterialfv(material.face, GL_DIFFUSE, rgba);
  if (emissive) {
    glMaterialfv(material.face, GL_EMISSION, rgba);
    glMaterialfv(material.face, GL_SPECULAR, rgba);
  }
  glColor4fv(rgba);
}

// A fiducial point that is set: a sphere (shape 1) or a cube of the size at its position.
void drawFiducialMarker(const CGLmaterialqv1Face& material, const CFiduciaryPtqv& point, const GLfloat rgba[4],
                        double size) {
  // Unset points are dropped here, so callers can pass all their points without testing them.
  if (!point.isSet) return;
  setMaterialColour(material, rgba, false);
  const double* p = point.posXYZ;
  if (point.ptShape == 1)
    glDrawSphere(p[0], p[1], p[2], size);
  else
    glDrawCube(p[0], p[1], p[2], size);
}

}  // namespace

// ---- primitives ----

int megsrclct::drawGLWireBox(CGLmaterialqv1Face& material, double x, double y, double z, double h) {
  // h is half the edge length: with x = 10 and h = 4 the box runs from 6 to 14. Four face loops
  // are enough for a whole wire box, because the faces at +z and -z hold the edges along x and y,
  // and the faces at +y and -y add the four edges along z.
  material.initMaterial();
  static const GLfloat kWhite[4] = {1, 1, 1, 1};
  glMaterialfv(material.face, GL_EMISSION, kWhite);
  glMaterialfv(material.face, GL_SPECULAR, kWhite);
  glColor4fv(kWhite);
  glLineWidth(6);
  // The corner signs of the faces at +z and -z, then at +y and -y.
  static const int kLoops[4][4][3] = {
      {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},
      {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}},
      {{-1, 1, -1}, {1, 1, -1}, {1, 1, 1}, {-1, 1, 1}},
      {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}},
  };
  for (const auto& loop : kLoops) {
    glBegin(GL_LINE_LOOP);
    for (const auto& c : loop) {
      // Each corner is the centre moved by h along the three signs of the table.
      const double v[3] = {x + c[0] * h, y + c[1] * h, z + c[2] * h};
      glNormal3dv(v);
      glVertex3dv(v);
    }
    glEnd();
  }
  return 1;
}

// Draws one segment of length 2r along each coordinate axis, all crossing at the centre. With
// centre (0, 0, 50) and r = 80 the z segment runs from -30 to 130.
int megsrclct::drawAxes(CGLmaterialqv1Face& material, const double centre[3], double r) {
  material.initMaterial();
  static const GLfloat kYellow[4] = {1, 1, 0, 1};
  setMaterialColour(material, kYellow, true);
  for (int axis = 0; axis < 3; ++axis) {
    // Both ends start at the centre, and only the coordinate of the current axis is then moved,
    // which keeps the segment parallel to that axis.
    double a[3] = {centre[0], centre[1], centre[2]}, b[3] = {centre[0], centre[1], centre[2]};
    a[axis] -= r;
    b[axis] += r;
    glDrawSegment(GL_LINES, a, b, 6);
  }
  return 1;
}

// ---- the 3D view ----

IMPLEMENT_DYNAMIC(CStaticMEGSrcLct3D, CStaticMEGSrcLct)

BEGIN_MESSAGE_MAP(CStaticMEGSrcLct3D, CStaticMEGSrcLct)
  ON_WM_PAINT()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CStaticMEGSrcLct3D::CStaticMEGSrcLct3D() {
  // The information text starts switched on; OnPaint() tests this flag. The font size below is in
  // tenths of a point, so 90 means 9 points.
  m_iShowInfo = 1;
  m_font.CreatePointFont(90, "Arial");
}

CStaticMEGSrcLct3D::~CStaticMEGSrcLct3D() { releaseGL(); }

// Can be called repeatedly: the pointer is nulled after the delete, so the destructor finds
// nothing left to free when OnDestroy() has already run. The context is unbound before its owner
// is deleted. Clearing m_bGLReady makes a later OnPaint() build the scene again.
int CStaticMEGSrcLct3D::releaseGL() {
  if (m_pGL) {
    m_pGL->killGLCurrentContext();
    delete m_pGL;
    m_pGL = nullptr;
  }
  m_bGLReady = false;
  return 1;
}

void CStaticMEGSrcLct3D::OnDestroy() {
  // The GL objects go first, while the window they were made for still exists.
  releaseGL();
  CStaticMEGSrcLct::OnDestroy();
}

// Creates the GL object on first use, gives the window its pixel format and context, and sizes the
// viewport. Returns 0 on failure. The device context has to be released on each way out after
// GetDC() has succeeded.
int CStaticMEGSrcLct3D::makeScene() {
  CDC* dc = GetDC();
  if (!dc) return 0;
  if (!m_pGL) m_pGL = new CGL4dqv;
  m_pGL->viewWindow = this;
  const HDC hdc = dc->GetSafeHdc();
  // A failure here leaves without setting m_bGLReady. The GL object is kept, so the next OnPaint()
  // tries again with the same one.
  if (!m_pGL->setWindowPixelFormat(hdc) || !m_pGL->createViewGLContext(hdc)) {
    ReleaseDC(dc);
    return 0;
  }
  m_pGL->glqvInit();
  m_bGLReady = true;
  CRect client;
  GetClientRect(&client);
  // A client area without width or height skips the reshape, as there is no viewport to set up,
  // and still counts as success.
  if (client.Width() > 0 && client.Height() > 0) {
    if (!m_pGL->setViewGLContextCurrent(hdc)) {
      ReleaseDC(dc);
      return 0;
    }
    m_pGL->reshape(client.Width(), client.Height());
    m_pGL->killGLCurrentContext();
    if (!ReleaseDC(dc)) AfxMessageBox("Release hDC error!");
    Invalidate(TRUE);
    return 1;
  }
  ReleaseDC(dc);
  return 1;
}

void CStaticMEGSrcLct3D::OnPaint() {
  CPaintDC dc(this);
  // The scene is built lazily by the first paint that finds no ready context.
  if ((!m_pGL || !m_bGLReady) && !makeScene()) return;
  // Guards against re-entry: a paint that arrives while a frame is being drawn returns at once
  // instead of starting a second frame on the same context.
  if (m_bPainting) return;
  m_bPainting = true;
  if (m_pGL->setViewGLContextCurrent(dc)) {
    m_pGL->viewWindow = this;
    m_pGL->glqvInit();
    m_pGL->beginGLqv();
    // The draw methods from here to endGLqv() need the context current. Each one tests its own
    // switches and data and returns 0 when it has nothing to show, so no tests are needed here.
    drawSphereAxes();
    drawSensors();
    drawSelector();
    drawSourceImage();
    drawFiducials();
    m_pGL->endGLqv();
    m_pGL->glSwapBuffers(dc);
    m_pGL->killGLCurrentContext();
    // The text is drawn with the device context, not with GL, and so has to come after the buffer
    // swap; drawn earlier, it would be covered by the swapped image.
    if (m_iShowInfo) drawInfoText(dc);
  }
  m_bPainting = false;
}

int CStaticMEGSrcLct3D::drawSphereAxes() {
  // The switch belongs to the owning window and is read through a pointer; a null pointer counts
  // as off.
  if (!m_pbShowSphere || !*m_pbShowSphere || !m_pFitFace) return 0;
  double sphere[4] = {0, 0, 0, 0};
  if (!megsrclct::fitSphere(m_pFitFace, sphere)) return 0;
  // The first three values of sphere are the centre and the fourth is the radius, so each axis
  // ends on the sphere's surface.
  return megsrclct::drawAxes(m_material, sphere, sphere[3]);
}

int CStaticMEGSrcLct3D::drawSensors() {
  CMDTrialqv* trial = m_pData ? m_pData->getTrialqv(-1) : nullptr;
  if (!trial) return 0;
  const CSensorDisplay& d = m_pData->getDisplaySettings().sensors;
  // This slot holds the "Show Sensor Orientation" switch.
  const int showOrientation = m_pData->getDisplaySettings().kept.afterSensorSwitches[1];
  m_material.initMaterial();
  const int current = trial->getCurntChnlIndx();
  for (int i = 0; i < trial->getTotalChannel(); ++i) {
    CMDChannelqv* channel = trial->getChannel(i);
    // "All MEG Sensors" changes the channel test from isMEGMeasureChannel() to isMEGChannel().
    if (!channel || !(m_bAllMegSensors ? channel->isMEGChannel() : channel->isMEGMeasureChannel())) continue;
    CMEGSensorqv* sensor = channel->getMEGSensorqv();
    if (!sensor) continue;
    // Without "All MEG Coils" only coil 0 of each sensor is visited.
    const int coils = m_bAllMegCoils ? sensor->getTotalCoils() : 1;
    for (int c = 0; c < coils; ++c) {
      const CBscMagSnsqv* coil = sensor->getCoil(c);
      if (!coil) continue;
      double p[3] = {}, n[3] = {};
      coil->getCoilPositionD(p[0], p[1], p[2]);
      coil->getNmlDirXYZ(n[0], n[1], n[2]);
      // The current channel gets a box around each visited coil. The size is passed as half the
      // edge length, so a coil size of 4 gives a box 8 wide.
      if (i == current && m_bHighlightChannel) megsrclct::drawGLWireBox(m_material, p[0], p[1], p[2], d.coilSize3D);
      if (showOrientation)
        drawGLVectorLine(p[0], p[1], p[2], n[0], n[1], n[2], d.directionMarkSizes3D[0], d.directionMarkSizes3D[1]);
    }
  }
  return 1;
}

int CStaticMEGSrcLct3D::drawSelector() {
  if (!m_p3DSelect || !m_p3DSelect->m_bShown) return 0;
  return m_selectDrawer.drawSelect(m_p3DSelect);
}

int CStaticMEGSrcLct3D::drawSourceImage() {
  // Both switches must be on, and a null pointer to either counts as off.
  if (!m_pData || !m_piShowSourceVolume || !*m_piShowSourceVolume || !m_piShowCurrentSourceVolume ||
      !*m_piShowCurrentSourceVolume)
    return 0;
  CMDTrialqv* trial = m_pData->getTrialqv(-1);
  CFaceVolumSourceImageqv* face = trial ? trial->getVolumeSrcFaceqv(false) : nullptr;
  CVolumSourcImagqv* image = face ? face->getSam3Dqv(-1) : nullptr;
  return image ? m_srcImage.showSam(image) : 0;
}

int CStaticMEGSrcLct3D::drawFiducials() {
  if (!m_pData) return 0;
  const CFiducialqv* fids = m_pData->getHeadLocationDataset()->getCurntFiducailPts();
  if (!fids->showFids) return 0;
  // Colours go by index: point 0 is blue, point 1 green and point 2 red.
  static const GLfloat kColours[3][4] = {{0, 0, 1, 1}, {0, 1, 0, 1}, {1, 0, 0, 1}};
  for (int k = 0; k < 3; ++k) drawFiducialMarker(m_material, fids->fidPt[k], kColours[k], fids->size3D);
  return 1;
}

// Draws the scene used for selection, not for display. It differs from drawSensors(): it takes
// measuring channels with data only, whatever "All MEG Sensors" says, and only coil 0, as one
// sphere each.
int CStaticMEGSrcLct3D::drawPickSensors() {
  CMDTrialqv* trial = m_pData ? m_pData->getTrialqv(-1) : nullptr;
  if (!trial) return 0;
  const double size = m_pData->getDisplaySettings().sensors.coilSize3D;
  for (int i = 0; i < trial->getTotalChannel(); ++i) {
    CMDChannelqv* channel = trial->getChannel(i);
    if (!channel || !channel->isMEGMeasureChannel() || !channel->getDataWave()) continue;
    const CBscMagSnsqv* coil = channel->getMEGCoilqv(0);
    double p[3] = {};
    if (!coil || !coil->getCoilPositionD(p[0], p[1], p[2])) continue;
    // The channel index is the selection name, which lets pickSensor() use the name it reads back
    // as a channel index. Push and pop must stay paired, so that a hit record does not carry the
    // names of earlier channels.
    glPushName(GLuint(i));
    glDrawSphere(p[0], p[1], p[2], size);
    glPopName();
  }
  return 1;
}

// Returns the index of the channel whose sphere lies nearest under the point, or -1 if there is
// none. The point is in this view's client coordinates.
int CStaticMEGSrcLct3D::pickSensor(CPoint point) {
  if (!m_pGL || !m_pData) return -1;
  m_bPicking = true;
  int picked = -1;
  CDC* dc = GetDC();
  if (dc && m_pGL->setViewGLContextCurrent(dc->GetSafeHdc())) {
    m_pGL->viewWindow = this;
    const double sensorSize = m_pData->getDisplaySettings().sensors.coilSize3D;
    // The buffer grows with the sensor size: size 4, also used when the size is not positive,
    // gives 4 * 400 * 4 * 4 = 25600 entries. The limit on the next line keeps the conversion to
    // int in range; from size 15625 on, n is 0.
    const double entries = (sensorSize > 0 ? sensorSize : 4) * 400 * 4 * 4;
    const int n = entries < 1e8 ? int(entries) : 0;
    if (GLuint* buffer = m_pGL->glqvPickBegin(n, point.x, point.y, 4, 4)) {
      glMatrixMode(GL_MODELVIEW);
      glPushMatrix();
      glLoadIdentity();
      drawPickSensors();
      glPopMatrix();
      const int hits = m_pGL->glqvPickEnd();
      // The hit of the smallest minimum depth; records are (names, zmin, zmax, names...).
      GLuint nearest = 0;
      // Records vary in length, so i advances by 3 plus the number of names. For 1, 500, 510, 7,
      // 1, 300, 320, 12 the first record gives channel 7 at depth 500; the second starts at i = 4
      // and replaces it with channel 12, since 300 is less than 500. The bound on i keeps the
      // reads inside the buffer.
      for (int h = 0, i = 0; h < hits && i + 3 < n; ++h) {
        const int names = int(buffer[i]);
        // The test picked < 0 accepts the first named hit whatever its depth, so the start value
        // of nearest does not matter. Records without names are passed over.
        if (names > 0 && (picked < 0 || buffer[i + 1] < nearest)) {
          nearest = buffer[i + 1];
          picked = int(buffer[i + 3]);
        }
        i += 3 + names;
      }
    }
    m_pGL->killGLCurrentContext();
  }
  if (dc) ReleaseDC(dc);
  // Without a callback the current channel stays as it is, though the index is still returned. The
  // trial is updated first, so the callback already finds the new current channel, and by then the
  // context is unbound and the device context released.
  if (picked >= 0 && m_pPickCallback) {
    if (CMDTrialqv* trial = m_pData->getTrialqv(-1)) trial->setCurrentChannel(picked);
    m_pPickCallback(picked, -1);
  }
  m_bPicking = false;
  return picked;
}

// Applies the movement since the last handled point to whatever the current mode controls. Returns
// 1 if the mode was handled and 0 if not; a missing mode pointer counts as mode 0.
int CStaticMEGSrcLct3D::dragTo(CPoint point) {
  const int mode = m_piMode ? *m_piMode : 0;
  CHeadLocalizationqv* head = m_pData ? m_pData->getHeadLocationDataset() : nullptr;
  const double dx = point.x - m_ptClick.x, dy = point.y - m_ptClick.y;
  CWaitCursor wait;
  if (mode == megsrclct::k3DRotate && m_pGL) {
    const CGxyz r = m_pGL->getRotateValue();
    // Moving sideways turns about y, moving up or down turns about x, and 36 pixels make 10 units.
    // From (20, 0), a drag of dx = 36 and dy = -18 gives (15, 10). The z rotation is set to 0.
    m_pGL->setRotateValue(r.x + dy / 3.6, r.y + dx / 3.6, 0);
    m_pGL->setRotateBoolean(1, 1, 1);
  } else if (mode == megsrclct::k3DZoom && m_pGL) {
    m_pGL->addViewDistanceZ(float(-dy));
  } else if (mode == megsrclct::k3DSensorMove && head) {
    double x = 0, y = 0, z = 0;
    head->getSensorLocation(x, y, z);
    // Moves the sensor array in x and y only and writes z back unchanged, at the same 36 pixels to
    // 10 units. The dataset's head location is changed, not the camera.
    head->setSensorLocation(x - dx / 3.6, y - dy / 3.6, z);
  } else if (mode == megsrclct::k3DSensorRotate && head) {
    double a = 0, b = 0, c = 0;
    head->getSensorRotation(a, b, c);
    head->setSensorRotation(a + dy / 3.6, b - dx / 3.6, c);
  } else {
    return 0;
  }
  // The click point follows the mouse, so the next call sees only the new movement. Without this,
  // each call would add the whole distance from the press again.
  m_ptClick = point;
  Invalidate(FALSE);
  return 1;
}

CString CStaticMEGSrcLct3D::sceneText() const {
  CString text;
  // This line is shown only while no fit facade is set; with one, the text stays empty and
  // drawInfoText() skips it.
  if (!m_pGL || m_pFitFace) return text;
  double rx = 0, ry = 0, rz = 0, tx = 0, ty = 0, tz = 0;
  m_pGL->getRotate(rx, ry, rz);
  m_pGL->getTranslate(tx, ty, tz);
  text.Format("R(%.1f,%.1f,%.1f) D(%.1f,%.1f,%.1f) Sphere NONE", rx, ry, rz, tx, ty, tz);
  return text;
}

CString CStaticMEGSrcLct3D::channelText() const {
  CString text;
  CMDTrialqv* trial = m_pData && m_bHighlightChannel ? m_pData->getTrialqv(-1) : nullptr;
  if (!trial) return text;
  const int index = trial->getCurntChnlIndx();
  // The index is checked against the trial's channel count before it is used; out of range means
  // no channel and an empty text.
  CMDChannelqv* channel = index >= 0 && index < trial->getTotalChannel() ? trial->getChannel(index) : nullptr;
  const CBscMagSnsqv* coil = channel ? channel->getMEGCoilqv(0) : nullptr;
  double x = 0, y = 0, z = 0;
  // The position is read last, so the text is formatted only after all other tests have passed and
  // x, y and z have been filled.
  if (channel && coil && channel->getDataWave() && m_pData->isGoodChnl4Alltrials(index) &&
      m_pData->isShowChnl4Alltrials(index) && channel->isMEGChannel() && coil->getCoilPositionD(x, y, z))
    text.Format("%s:(%0.4f;%0.4f;%0.4f)", trial->getChannelName(index), x, y, z);
  return text;
}

CString CStaticMEGSrcLct3D::sensorArrayText() const {
  CString text;
  if (!m_pData) return text;
  const CHeadLocalizationqv* head = m_pData->getHeadLocationDataset();
  double l[3] = {}, r[3] = {};
  head->getSensorLocation(l[0], l[1], l[2]);
  head->getSensorRotation(r[0], r[1], r[2]);
  text.Format("S(%.0f,%.0f,%.0f;%.0f,%.0f,%.0f)", l[0], l[1], l[2], r[0], r[1], r[2]);
  return text;
}

// Draws up to three lines over the finished frame: scene and channel at the top, the sensor array
// at the bottom. The text is white in the active view and yellow in the others.
void CStaticMEGSrcLct3D::drawInfoText(CDC& dc) {
  if (!m_pGL) return;
  CFont* oldFont = dc.SelectObject(&m_font);
  const COLORREF oldText = dc.SetTextColor(m_bActive ? RGB(255, 255, 255) : RGB(255, 255, 0));
  const COLORREF oldBack = dc.SetBkColor(RGB(0, 0, 0));
  const int line = dc.GetTextExtent(CString("A")).cy;
  CRect client;
  GetClientRect(&client);
  const struct {
    CString text;
    int y;
  } lines[] = {{sceneText(), 0}, {channelText(), line}, {sensorArrayText(), client.Height() - line}};
  for (const auto& l : lines)
    if (!l.text.IsEmpty()) dc.TextOut(0, l.y, l.text);
  dc.SetTextColor(oldText);
  dc.SetBkColor(oldBack);
  // The old font goes back in, so that m_font, which belongs to the view, does not stay selected
  // in the caller's device context.
  dc.SelectObject(oldFont);
}

void CStaticMEGSrcLct3D::showContextMenu(CPoint clickPoint, CPoint screenPoint) {
  // Keeps the click position as the start point from which dragTo() measures.
  m_ptClick = clickPoint;
  CMenu menu;
  // The menu is loaded afresh for each click, so its ticks and greyed entries are set from the
  // current state below and need no upkeep elsewhere.
  if (!menu.LoadMenu(megsrclct::kMenu3D)) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (!popup) return;
  auto check = [&](UINT id, bool on) { popup->CheckMenuItem(id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED)); };
  auto enable = [&](UINT id, bool on) { popup->EnableMenuItem(id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED)); };
  const bool selector = m_p3DSelect && m_p3DSelect->m_bShown;
  check(2059, selector);
  // The selector can be moved only while it is shown.
  enable(2060, selector);
  check(2066, m_bShow3DImage);
  for (UINT id : {2062u, 2063u, 2056u, 2057u, 2058u, 2061u}) enable(id, m_bShow3DImage);
  check(2072, m_bAllMegSensors);
  check(2073, m_bAllMegCoils);
  trackContextMenu(*popup, screenPoint);
  // The popup is part of this menu, so the menu is destroyed only after tracking has ended.
  menu.DestroyMenu();
}

// ---- the 3D view's commands ----

IMPLEMENT_DYNAMIC(CStaticMEGSrcLct3Dqv, CStaticMEGSrcLct3D)

BEGIN_MESSAGE_MAP(CStaticMEGSrcLct3Dqv, CStaticMEGSrcLct3D)
  ON_COMMAND(2004, &CStaticMEGSrcLct3Dqv::OnRotation)
  ON_COMMAND(2005, &CStaticMEGSrcLct3Dqv::OnZoom)
  ON_COMMAND(2012, &CStaticMEGSrcLct3Dqv::OnReset)
  ON_COMMAND(2073, &CStaticMEGSrcLct3Dqv::OnAllMegCoils)
  ON_COMMAND(2072, &CStaticMEGSrcLct3Dqv::OnAllMegSensors)
  ON_COMMAND(2007, &CStaticMEGSrcLct3Dqv::OnSensorMove)
  ON_COMMAND(2008, &CStaticMEGSrcLct3Dqv::OnSensorRotate)
  ON_COMMAND(2014, &CStaticMEGSrcLct3Dqv::OnSensorReset)
  ON_COMMAND(2024, &CStaticMEGSrcLct3Dqv::OnDipoleSeedSize)
  ON_COMMAND(2025, &CStaticMEGSrcLct3Dqv::OnSensorSize)
  ON_COMMAND(2026, &CStaticMEGSrcLct3Dqv::OnSensorFiducialSize)
  ON_COMMAND(2064, &CStaticMEGSrcLct3Dqv::OnImageFiducialSize)
  ON_COMMAND(2066, &CStaticMEGSrcLct3Dqv::OnShow3DImage)
  ON_COMMAND(2062, &CStaticMEGSrcLct3Dqv::OnNormalView)
  ON_COMMAND(2063, &CStaticMEGSrcLct3Dqv::OnCutView)
  ON_COMMAND(2056, &CStaticMEGSrcLct3Dqv::OnRenderRange)
  ON_COMMAND(2057, &CStaticMEGSrcLct3Dqv::OnRenderContrast)
  ON_COMMAND(2058, &CStaticMEGSrcLct3Dqv::OnRenderStep)
  ON_COMMAND(2061, &CStaticMEGSrcLct3Dqv::OnRenderSize)
  ON_COMMAND(2059, &CStaticMEGSrcLct3Dqv::OnShow3DSelector)
  ON_COMMAND(2060, &CStaticMEGSrcLct3Dqv::OnMove3DSelector)
END_MESSAGE_MAP()

void CStaticMEGSrcLct3Dqv::setModeRedraw(int mode) {
  // The handlers below go through here to choose what the next drag changes. The mode is written
  // to the window's shared 3D mode, which dragTo() reads back through m_piMode.
  setMode(mode);
  Invalidate(TRUE);
}

void CStaticMEGSrcLct3Dqv::OnRotation() { setModeRedraw(megsrclct::k3DRotate); }
void CStaticMEGSrcLct3Dqv::OnZoom() { setModeRedraw(megsrclct::k3DZoom); }
void CStaticMEGSrcLct3Dqv::OnSensorMove() { setModeRedraw(megsrclct::k3DSensorMove); }
void CStaticMEGSrcLct3Dqv::OnSensorRotate() { setModeRedraw(megsrclct::k3DSensorRotate); }
void CStaticMEGSrcLct3Dqv::OnDipoleSeedSize() { setModeRedraw(megsrclct::k3DSeedSize); }
void CStaticMEGSrcLct3Dqv::OnSensorSize() { setModeRedraw(megsrclct::k3DSensorSize); }
void CStaticMEGSrcLct3Dqv::OnSensorFiducialSize() { setModeRedraw(megsrclct::k3DFiducialSize); }
void CStaticMEGSrcLct3Dqv::OnImageFiducialSize() { setModeRedraw(megsrclct::k3DImageFiducialSize); }
void CStaticMEGSrcLct3Dqv::OnRenderRange() { setModeRedraw(megsrclct::k3DRenderRange); }
void CStaticMEGSrcLct3Dqv::OnRenderContrast() { setModeRedraw(megsrclct::k3DRenderContrast); }
void CStaticMEGSrcLct3Dqv::OnRenderStep() { setModeRedraw(megsrclct::k3DRenderStep); }
void CStaticMEGSrcLct3Dqv::OnRenderSize() { setModeRedraw(megsrclct::k3DRenderSize); }
void CStaticMEGSrcLct3Dqv::OnMove3DSelector() { setModeRedraw(megsrclct::k3DMoveSelector); }

void CStaticMEGSrcLct3Dqv::OnReset() {
  if (m_pGL) m_pGL->keyRotate(27);
  Invalidate(TRUE);
}

void CStaticMEGSrcLct3Dqv::OnAllMegCoils() {
  // Read by drawSensors(); picking keeps to coil 0 either way.
  m_bAllMegCoils = !m_bAllMegCoils;
  Invalidate(TRUE);
}

void CStaticMEGSrcLct3Dqv::OnAllMegSensors() {
  m_bAllMegSensors = !m_bAllMegSensors;
  Invalidate(TRUE);
}

void CStaticMEGSrcLct3Dqv::OnSensorReset() {
  if (!m_pData) return;
  // Changes the head location kept in the dataset, not just this view's display.
  m_pData->getHeadLocationDataset()->resetSensorFdcPosDir();
  Invalidate(FALSE);
}

void CStaticMEGSrcLct3Dqv::OnShow3DImage() {
  m_bShow3DImage = !m_bShow3DImage;
  Invalidate(TRUE);
}

void CStaticMEGSrcLct3Dqv::OnNormalView() { CWaitCursor wait; }

void CStaticMEGSrcLct3Dqv::OnCutView() {
  CWaitCursor wait;
  if (!m_pSegmentation) return;
  m_pSegmentation->cutEgeShowAllVlmItm(m_p3DSelect, true);
  Invalidate(FALSE);
}

void CStaticMEGSrcLct3Dqv::OnShow3DSelector() {
  if (!m_p3DSelect) return;
  // The flag lives in the selector object, not in the view, so whoever holds the same selector
  // sees the change. It also decides whether "Move 3D Selector" is enabled.
  m_p3DSelect->m_bShown = !m_p3DSelect->m_bShown;
  Invalidate(FALSE);
}
