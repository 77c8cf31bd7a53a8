// The workings that the view base (GL4d.h) and the stimulus scene (GLqv.h) share in their light,
// material and world layers; where the two answer differently, the caller says how.
#pragma once

#include "render3d/gl/GLightqv.h"
#include "render3d/gl/GLmaterialqv.h"
#include "render3d/gl/Grgba.h"

#include <GL/gl.h>

class CWnd;
class CDlgLightsCtl;

namespace glscene {

constexpr int kMaxLights = 8;

// Invalidates a live window so that it repaints.
void repaint(CWnd* window);

// Lights.

// "No more light available".
void noMoreLights();
void deleteLightDialog(CDlgLightsCtl*& dialog);
// The dialog of openLightDialog on `light`, null when light n does not exist.
int showLightDialog(CDlgLightsCtl*& dialog, CGLightqv* light, int n, CWnd* window, bool titled);

// A new light at index `count`, which becomes `current`; "No more light available" and 0 when
// eight exist.
template <class Light>
int newLight(Light* (&lights)[kMaxLights], unsigned int& count, int& current, CWnd* window) {
  if (count >= static_cast<unsigned int>(kMaxLights)) {
    noMoreLights();
    return 0;
  }
  auto* light = new Light;
  light->setLightID(count);
  light->viewWindow = window;
  lights[count] = light;
  current = static_cast<int>(count);
  ++count;
  return 1;
}

template <class Light>
void deleteLights(CDlgLightsCtl*& dialog, Light* (&lights)[kMaxLights]) {
  deleteLightDialog(dialog);
  for (Light*& light : lights) {
    delete light;
    light = nullptr;
  }
}

// Lighting and the first `count` lights switched on.
template <class Light>
void enableLights(Light* const (&lights)[kMaxLights], unsigned int count) {
  glEnable(GL_LIGHTING);
  for (unsigned int i = 0; i < count; ++i)
    if (lights[i]) lights[i]->enableLight();
}

// Lighting and the first `count` lights switched on or off.
template <class Light>
void switchLights(Light* const (&lights)[kMaxLights], unsigned int count, int on) {
  if (on) glEnable(GL_LIGHTING);
  for (unsigned int i = 0; i < count; ++i)
    if (lights[i]) lights[i]->setLightOn(on ? 1 : 0);
  if (!on) glDisable(GL_LIGHTING);
}

// The modeless light dialog (made on first use) on light n, with `window` as the light's and the
// dialog's window; "Please make new light1 first" and 0 when light n does not exist. A `titled`
// dialog names the light in its caption and refreshes its controls from it.
template <class Light>
int openLightDialog(CDlgLightsCtl*& dialog, Light* const (&lights)[kMaxLights], unsigned int count, int n,
                    CWnd* window, bool titled) {
  CGLightqv* light = count < static_cast<unsigned int>(n) ? nullptr : lights[n - 1];
  return showLightDialog(dialog, light, n, window, titled);
}

// The current light's opener given `window`; `withoutLight` when there is no current light.
template <class Light>
int onCurrentLight(Light* const (&lights)[kMaxLights], int current, int (CGLightqv::*open)(CWnd*), CWnd* window,
                   int withoutLight) {
  Light* light = current >= 0 && current < kMaxLights ? lights[current] : nullptr;
  return light ? (light->*open)(window) : withoutLight;
}

// The modal light-model dialog on `model` with `window`: true after OK.
bool runLightModelDialog(CLightModel& model, CWnd* window);
// As runLightModelDialog; anything but OK restores the model and repaints `repainted`.
bool editLightModel(CLightModel& model, CWnd* window, CWnd* repainted);

// Material.

// `color` as the colour material of `face`'s ambient and diffuse, switched on.
void applyColorMaterial(const CGrgba& color, GLenum face);

// Creates the material on first use (on `window`), then sends it to OpenGL.
template <class Material>
int initMaterial(Material*& material, CWnd* window) {
  if (!material) {
    material = new Material;
    material->viewWindow = window;
  }
  return material->initMaterial();
}

// The colour-material dialog on `color`: after OK with both faces chosen `face` becomes both;
// anything but OK restores the colour and repaints the window. True after OK.
bool editColorMaterial(CGrgba& color, GLenum& face, CWnd* window);

// With a material, its opener given `window`; 0 without one.
inline int onMaterial(CGLmaterialqv* material, int (CGLmaterialqv::*open)(CWnd*), CWnd* window) {
  return material ? (material->*open)(window) : 0;
}

// World motion.

// The location dialog on `point` with `title`; anything but OK restores the point. True after OK.
bool editLocation(CGxyz& point, CWnd* window, const char* title);

// The rotation dialog on `rotation`; anything but OK restores it and repaints. True after OK.
bool editRotation(CGxyz& rotation, CWnd* window);
// The translation dialog on `translation`; anything but OK restores it. True after OK.
bool editTranslation(CGxyz& translation, CWnd* window);
// Rotations about x, y, z by their flags; angles above 360 are then reduced by 360.
void rotateWorld(CGxyz& rotation, int useX, int useY, int useZ);
void translateWorld(const CGxyz& translation);
// Esc clears the rotation and its flags; Page Up/Down and the arrows turn it by 10 degrees and
// set all flags. Other keys change nothing.
void keyRotate(unsigned int key, CGxyz& rotation, int& useX, int& useY, int& useZ);

}  // namespace glscene
