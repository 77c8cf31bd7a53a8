// The light, material and world layers that the view base (GL4d.h) and the stimulus scene
// (GLqv.h) share: the light and material layers as templates over the layer below, the world
// workings as functions on each chain's own angles and offsets. Where the two chains answer
// differently, a parameter says how.
#pragma once

#include "render3d/gl/GLightqv.h"
#include "render3d/gl/GLmaterialqv.h"
#include "render3d/gl/Grgba.h"

#include <GL/gl.h>

class CWnd;
class CDlgLightsCtl;

namespace glscene {

// Invalidates a live window so that it repaints.
void repaint(CWnd* window);

// Lights.

// "No more light available".
void noMoreLights();
void deleteLightDialog(CDlgLightsCtl*& dialog);
// The modeless light dialog (made on first use) on light n, with `window` as the light's and the
// dialog's window; "Please make new light1 first" and 0 without the light (null). A `titled`
// dialog names the light in its caption and refreshes its controls from it.
int showLightDialog(CDlgLightsCtl*& dialog, CGLightqv* light, int n, CWnd* window, bool titled);
// The modal light-model dialog on `model` with `window`: true after OK.
bool runLightModelDialog(CLightModel& model, CWnd* window);
// As runLightModelDialog; anything but OK restores the model and repaints `repainted`.
bool editLightModel(CLightModel& model, CWnd* window, CWnd* repainted);

// Material.

// `color` as the colour material of `face`'s ambient and diffuse, switched on.
void applyColorMaterial(const CGrgba& color, GLenum face);
// The colour-material dialog on `color`: after OK with both faces chosen `face` becomes both;
// anything but OK restores the colour and repaints the window. True after OK.
bool editColorMaterial(CGrgba& color, GLenum& face, CWnd* window);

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

// Where the light layers of the two chains answer differently.
struct LightAnswers {
  int enableWhileOff;       // what enableAllLight answers while lighting is switched off
  bool switchAnswersOn;     // setAllLightOn answers the switch it stored (else 1)
  bool titledDialog;        // the light dialog names its light and refreshes from it
  int withoutCurrentLight;  // what the current light's openers answer without one
};
// The view base answers 1 throughout; the stimulus scene answers what happened.
inline constexpr LightAnswers kViewLights{1, false, true, 1};
inline constexpr LightAnswers kSceneLights{0, true, false, 0};

// The light layer over Base (which has `viewWindow`): up to eight lights of type Light, made
// with light 0, owned and deleted with the layer, the light dialog and the light model.
template <class Base, class Light, LightAnswers kAnswers>
class LightLayer : public Base {
 public:
  static constexpr int kMaxLights = 8;

  LightLayer() { newLight(); }
  ~LightLayer() override {
    deleteLightDialog(lightDialog);
    for (Light*& light : lights) {
      delete light;
      light = nullptr;
    }
  }

  // A new light at index `lightCount`, which becomes `currentLight`; "No more light available"
  // and 0 when eight exist.
  int newLight() {
    if (lightCount >= static_cast<unsigned int>(kMaxLights)) {
      noMoreLights();
      return 0;
    }
    // A light kept past the count by a loaded record is made new in place: a dialog may show it.
    Light* light = lights[lightCount];
    if (light)
      *light = Light();
    else
      light = lights[lightCount] = new Light;
    light->setLightID(lightCount);
    light->viewWindow = this->viewWindow;
    currentLight = static_cast<int>(lightCount);
    ++lightCount;
    return 1;
  }
  unsigned int getTotalLight() const { return lightCount; }
  int isAllLightOn() const { return allLightOn; }
  int enableAllLight() {
    if (!allLightOn) return kAnswers.enableWhileOff;
    glEnable(GL_LIGHTING);
    for (unsigned int i = 0; i < lightCount; ++i)
      if (lights[i]) lights[i]->enableLight();
    return 1;
  }
  int enableLightModel() { return lightModel.apply(), 1; }
  int setAllLightOn(int on) {
    allLightOn = on;
    if (on) glEnable(GL_LIGHTING);
    for (unsigned int i = 0; i < lightCount; ++i)
      if (lights[i]) lights[i]->setLightOn(on ? 1 : 0);
    if (!on) glDisable(GL_LIGHTING);
    return kAnswers.switchAnswersOn ? allLightOn : 1;
  }
  // The modeless light dialog on light N (index N - 1); "Please make new light1 first" and 0
  // when fewer than N lights exist.
  int setLight1(CWnd* window) { return setLightN(1, window); }
  int setLight2(CWnd* window) { return setLightN(2, window); }
  int setLight3(CWnd* window) { return setLightN(3, window); }
  int setLight4(CWnd* window) { return setLightN(4, window); }
  int setLight5(CWnd* window) { return setLightN(5, window); }
  int setLight6(CWnd* window) { return setLightN(6, window); }
  // The modal light-model dialog on `viewWindow`: 1 after OK; otherwise the model is restored,
  // the window repainted, and 0.
  int setLightModel() { return editLightModel(lightModel, this->viewWindow, this->viewWindow) ? 1 : 0; }

  CDlgLightsCtl* lightDialog = nullptr;
  Light* lights[kMaxLights] = {};
  int currentLight = -1;
  unsigned int lightCount = 0;
  CLightModel lightModel;
  int allLightOn = 1;

 protected:
  // The dialog on light index n - 1 (setLight1 .. setLight6).
  int setLightN(int n, CWnd* window) {
    CGLightqv* light = lightCount < static_cast<unsigned int>(n) ? nullptr : lights[n - 1];
    return showLightDialog(lightDialog, light, n, window, kAnswers.titledDialog);
  }

 private:
  // Each calls the same-named opener of the current light with the window.
  int setLightAmbient(CWnd* w) { return onCurrentLight(&CGLightqv::setLightAmbient, w); }
  int setLightDiffuse(CWnd* w) { return onCurrentLight(&CGLightqv::setLightDiffuse, w); }
  int setLightSpecular(CWnd* w) { return onCurrentLight(&CGLightqv::setLightSpecular, w); }
  int setLightPosition(CWnd* w) { return onCurrentLight(&CGLightqv::setLightPosition, w); }
  int onCurrentLight(int (CGLightqv::*open)(CWnd*), CWnd* w) {
    Light* light = currentLight >= 0 && currentLight < kMaxLights ? lights[currentLight] : nullptr;
    return light ? (light->*open)(w) : kAnswers.withoutCurrentLight;
  }
};

// The material layer over Base (which has `viewWindow`): a material of type Material made on
// first use and owned, and the colour material. `kColorCancelAnswer` is what setColorMaterial
// answers when its dialog is cancelled.
template <class Base, class Material, int kColorCancelAnswer>
class MaterialLayer : public Base {
 public:
  ~MaterialLayer() override { delete material; }

  int initColorMaterial() {
    applyColorMaterial(colorMaterialColor, colorMaterialFace);
    return 1;
  }
  // Creates the material on first use, then sends it to OpenGL.
  int initMaterial() {
    if (!material) {
      material = new Material;
      material->viewWindow = this->viewWindow;
    }
    return material->initMaterial();
  }
  // The colour-material dialog: 1 after OK.
  int setColorMaterial() {
    return editColorMaterial(colorMaterialColor, colorMaterialFace, this->viewWindow) ? 1 : kColorCancelAnswer;
  }
  // With a material, each returns the same-named opener of the material given `viewWindow`; 0
  // without one.
  int setMaterialAmbient() { return onMaterial(&CGLmaterialqv::setMaterialAmbient); }
  int setMaterialDiffuse() { return onMaterial(&CGLmaterialqv::setMaterialDiffuse); }
  int setMaterialSpecular() { return onMaterial(&CGLmaterialqv::setMaterialSpecular); }
  int setMaterialEmission() { return onMaterial(&CGLmaterialqv::setMaterialEmission); }
  int setShininess() { return onMaterial(&CGLmaterialqv::setShininess); }

  Material* material = nullptr;
  GLenum colorMaterialFace = GL_FRONT_AND_BACK;
  CGrgba colorMaterialColor{0.5, 0.5, 0.5, 1.0};

 private:
  int onMaterial(int (CGLmaterialqv::*open)(CWnd*)) {
    return material ? (material->*open)(this->viewWindow) : 0;
  }
};

}  // namespace glscene
