// The shared workings of the light, material and world layers of the OpenGL views.
#include "render3d/gl/GLSceneLayers.h"

#include "afx/MessageBox.h"
#include "afxui/Wnd.h"
#include "render3d/gl/DlgGLColorSetting.h"
#include "render3d/gl/DlgGLLocationSetting.h"
#include "render3d/gl/DlgLightPosition.h"

namespace glscene {

namespace {

// A modal point dialog of type Dialog on `point` with a title: true after OK; otherwise `point`
// restored and false.
template <class Dialog>
bool editPoint(CGxyz& point, CWnd* window, const char* title) {
  // Copied before the dialog gets the pointer, since the dialog works on the caller's point
  // itself.
  const CGxyz kept = point;
  Dialog dialog;
  dialog.point = &point;
  dialog.viewWindow = window;
  dialog.m_strTitle = title;
  if (dialog.DoModal() == IDOK) return true;
  point = kept;
  return false;
}

}  // namespace

void repaint(CWnd* window) {
  // Only marks the window for a later paint message, without erasing its background; a null
  // pointer or a window without a handle is skipped.
  if (window && window->GetSafeHwnd()) window->InvalidateRect(nullptr, FALSE);
}

void noMoreLights() { AfxMessageBox("No more light available"); }

// Takes the pointer by reference and nulls it, so a second call does nothing and showLightDialog
// can make a new dialog.
void deleteLightDialog(CDlgLightsCtl*& dialog) {
  delete dialog;
  dialog = nullptr;
}

int showLightDialog(CDlgLightsCtl*& dialog, CGLightqv* light, int n, CWnd* window, bool titled) {
  if (!light) {
    AfxMessageBox("Please make new light1 first");
    return 0;
  }
  light->viewWindow = window;
  if (!dialog) dialog = new CDlgLightsCtl;
  // The dialog object can exist without a window, so the handle is checked apart from the pointer
  // and the window is made again on the same object.
  if (!dialog->GetSafeHwnd()) dialog->Create(CDlgLightsCtl::IDD);
  // One dialog serves all the lights, so each call points it at the light asked for, even when it
  // is already open.
  dialog->light = light;
  dialog->viewWindow = window;
  if (titled) dialog->m_strTitle.Format("Set light%d parameters", n);
  dialog->ShowWindow(SW_SHOW);
  if (titled) dialog->refresh();
  return 1;
}

bool runLightModelDialog(CLightModel& model, CWnd* window) {
  CDlgLightModel dialog;
  dialog.model = &model;
  dialog.viewWindow = window;
  dialog.m_strTitle = "Setting light model ambient: red, green and blue";
  return dialog.DoModal() == IDOK;
}

bool editLightModel(CLightModel& model, CWnd* window, CWnd* repainted) {
  const CLightModel kept = model;
  if (runLightModelDialog(model, window)) return true;
  model = kept;
  // The model is put back first, so the repaint shows the old values; a null `repainted` just
  // means no repaint.
  repaint(repainted);
  return false;
}

void applyColorMaterial(const CGrgba& color, GLenum face) {
  glColor4fv(color.toFloats().data());
  // Face and mode are chosen before the switch goes on: enabling copies the current colour into
  // the tracked material at once, and the other order would write it to the previously tracked
  // face.
  glColorMaterial(face, GL_AMBIENT_AND_DIFFUSE);
  glEnable(GL_COLOR_MATERIAL);
}

bool editColorMaterial(CGrgba& color, GLenum& face, CWnd* window) {
  const CGrgba kept = color;
  CDlgGLColorSetting dialog;
  dialog.color = &color;
  dialog.viewWindow = window;
  dialog.m_strTitle = "Set color material: red, green and blue";
  if (dialog.DoModal() == IDOK) {
    if (dialog.m_bothFaces) face = GL_FRONT_AND_BACK;
    return true;
  }
  color = kept;
  repaint(window);
  return false;
}

bool editRotation(CGxyz& rotation, CWnd* window) {
  if (editPoint<CDlgRotationSetting>(rotation, window, "Setup world rotation coordinates")) return true;
  repaint(window);
  return false;
}

bool editLocation(CGxyz& point, CWnd* window, const char* title) {
  return editPoint<CDlgGLLocationSetting>(point, window, title);
}

bool editTranslation(CGxyz& translation, CWnd* window) {
  return editLocation(translation, window, "Setup world translation coordinates");
}

// Each call multiplies the current matrix on the right, so with all flags set a vertex is turned
// about z first, then y, then x.
void rotateWorld(CGxyz& rotation, int useX, int useY, int useZ) {
  if (useX) glRotated(rotation.x, 1, 0, 0);
  if (useY) glRotated(rotation.y, 0, 1, 0);
  if (useZ) glRotated(rotation.z, 0, 0, 1);
  // Runs after the angles are used and for unflagged axes too. It subtracts once: 370 becomes 10,
  // 360 stays, and 730 becomes 370, then 10 on the next call.
  for (double* angle : {&rotation.z, &rotation.x, &rotation.y})
    if (*angle > 360.0) *angle -= 360.0;
}

void translateWorld(const CGxyz& translation) { glTranslated(translation.x, translation.y, translation.z); }

void keyRotate(unsigned int key, CGxyz& rotation, int& useX, int& useY, int& useZ) {
  constexpr double kStep = 10.0;
  CGxyz r = rotation;
  switch (key) {
    case 27:  // Esc
      rotation = CGxyz(0, 0, 0);
      useX = useY = useZ = 0;
      // Returns here because the shared ending would set the flags again.
      return;
    case 33: r.y += kStep; break;  // Page Up
    case 34: r.y -= kStep; break;  // Page Down
    case 37: r.z += kStep; break;  // Left
    case 38: r.x -= kStep; break;  // Up
    case 39: r.z -= kStep; break;  // Right
    case 40: r.x += kStep; break;  // Down
    default: return;
  }
  rotation = r;
  // All three flags go on, whichever key came: an angle of 30 about x that was switched off takes
  // effect again after a Left press.
  useX = useY = useZ = 1;
}

}  // namespace glscene
