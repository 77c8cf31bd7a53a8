// The light editor and its opener CMLightqv::setupLight: the controls from the current light,
// the live lists, Apply/OK/Cancel, a cancel putting the whole light set back, the colour editors
// it opens and the camera link.
#include "render3d/d3d_11/DlgLightSetup.h"

#include "afxui/Slider.h"
#include "platform/d3d11gl/tests/GlTestContext.h"
#include "render3d/d3d_11/DlgColorSet256.h"
#include "render3d/d3d_11/DlgTranslateSetup.h"
#include "render3d/d3d_11/ETUPcamera.h"
#include "render3d/d3d_11/MLight.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using d3d11gl::GLProfile;
using DirectX::XMFLOAT4;
using testsupport::checkOf;
using testsupport::chooseItem;
using testsupport::clickButton;
using testsupport::selectionOf;
using testsupport::setChecked;
using testsupport::textOf;
using testsupport::typeInto;

namespace {

// A light set whose light 7 is a spot with a distinct value in every field the dialog shows.
CMLightqv spotAt7() {
  CMLightqv lights;
  MeLIGHT11& l = lights.m_light.meLit[7];
  l.Type = 2;
  l.Range = 1024;
  l.Falloff = 1;
  l.ConstantAttenuation = 0.5f;
  l.LinearAttenuation = 0.125f;
  l.QuadraticAttenuation = 0.25f;
  l.ConeInSpotLit = 0.375f;
  l.ConeOutSpotLit = 0.75f;
  l.bOnOff = 0;
  l.Diffuse = XMFLOAT4(0.2f, 0.4f, 0.6f, 1);
  lights.m_strLightName[7] = "Spot";
  lights.m_light.shadeType = 1;
  lights.m_light.nSpeculType = 1;
  return lights;
}

bool sameBlock(const MeLIGHT& a, const MeLIGHT& b) { return std::memcmp(&a, &b, sizeof(MeLIGHT)) == 0; }

}  // namespace

TEST(DlgLightSetup, SetupLightShowsTheClampedLightAndOkStoresTheControls) {
  CMLightqv lights = spotAt7();
  const MeLIGHT11 light0 = lights.m_light.meLit[0];
  testsupport::DialogScript script;
  script.then([&](CDialog& d) {
    EXPECT_EQ(testsupport::itemsOf(d, IDC_LIGHT_TYPE), (std::vector<CString>{"Directional", "Point", "Spot"}));
    EXPECT_EQ(testsupport::itemsOf(d, IDC_LIGHT_SHADING),
              (std::vector<CString>{"Vertex Phong", "Vertex BlinnPhong", "Pixel Phong", "Pixel BlinnPhong"}));
    EXPECT_EQ(testsupport::itemsOf(d, IDC_LIGHT_SPECULAR_MODEL), (std::vector<CString>{"Phong", "Blinn Phong"}));
    EXPECT_EQ(selectionOf(d, IDC_LIGHT_TYPE), 2);
    EXPECT_EQ(selectionOf(d, IDC_LIGHT_SHADING), 1);
    EXPECT_EQ(selectionOf(d, IDC_LIGHT_SPECULAR_MODEL), 1);
    // Every edit shows its own field (loading them must not read the others back half-way).
    const std::pair<int, const char*> shown[] = {
        {IDC_LIGHT_RANGE, "1024"},       {IDC_LIGHT_FALLOFF, "1"},      {IDC_LIGHT_ATTENU_CONST, "0.5"},
        {IDC_LIGHT_ATTENU_LINE, "0.125"}, {IDC_LIGHT_ATTENU_QUAD, "0.25"}, {IDC_LIGHT_CONE_IN, "0.375"},
        {IDC_LIGHT_CONE_OUT, "0.75"},     {IDC_LIGHT_NAME, "Spot"}};
    for (const auto& [id, text] : shown) EXPECT_EQ(textOf(d, id), CString(text)) << id;
    EXPECT_EQ(checkOf(d, IDC_LIGHT_ON), 0);

    // The lists act at once, without Apply.
    chooseItem(d, IDC_LIGHT_SHADING, "Pixel Phong");
    EXPECT_EQ(lights.m_light.shadeType, 2);
    chooseItem(d, IDC_LIGHT_TYPE, "Point");
    EXPECT_EQ(lights.m_light.meLit[7].Type, 1);
    chooseItem(d, IDC_LIGHT_SPECULAR_MODEL, "Phong");
    EXPECT_EQ(lights.m_light.nSpeculType, 0);
    // The edits wait for Apply or OK.
    typeInto(d, IDC_LIGHT_RANGE, "512");
    typeInto(d, IDC_LIGHT_CONE_OUT, "1.5");
    typeInto(d, IDC_LIGHT_NAME, "Lamp");
    EXPECT_EQ(lights.m_light.meLit[7].Range, 1024.0f);
    clickButton(d, IDOK);
  });
  EXPECT_EQ(lights.setupLight(9, nullptr, nullptr), 1);
  EXPECT_EQ(script.captions(), (std::vector<CString>{"Setup light"}));
  EXPECT_EQ(lights.m_nLightEdit, 7);
  EXPECT_EQ(lights.m_light.meLit[7].Range, 512.0f);
  EXPECT_EQ(lights.m_light.meLit[7].ConeOutSpotLit, 1.5f);
  EXPECT_EQ(lights.m_light.meLit[7].ConeInSpotLit, 0.375f);
  EXPECT_EQ(lights.m_strLightName[7], CString("Lamp"));
  EXPECT_EQ(std::memcmp(&lights.m_light.meLit[0], &light0, sizeof(MeLIGHT11)), 0);

  // A negative index opens the edited light; "Light on" applies (the other edits too) at once.
  script.then([&](CDialog& d) {
    EXPECT_EQ(textOf(d, IDC_LIGHT_NAME), CString("Lamp"));
    typeInto(d, IDC_LIGHT_FALLOFF, "3");
    setChecked(d, IDC_LIGHT_ON, 1);
    EXPECT_EQ(lights.m_light.meLit[7].bOnOff, 1);
    EXPECT_EQ(lights.m_light.meLit[7].Falloff, 3.0f);
    clickButton(d, IDCANCEL);
  });
  EXPECT_EQ(lights.setupLight(-1, nullptr, nullptr), 0);
  EXPECT_EQ(lights.m_nLightEdit, 7);
  // Without a device nothing is put back.
  EXPECT_EQ(lights.m_light.meLit[7].bOnOff, 1);
}

TEST(DlgLightSetup, CancelWithADevicePutsTheEditedLightBackAndKeepsTheRest) {
  D3D11GL_EGL_OR_SKIP(provider, GLProfile::Core);
  ComPtr<ID3D11Device> device;
  ComPtr<ID3D11DeviceContext> context;
  D3D_FEATURE_LEVEL level{};
  ASSERT_EQ(D3D11GLCreateDevice(provider.get(), nullptr, 0, device.GetAddressOf(), &level, context.GetAddressOf()),
            S_OK);

  CMLightqv lights = spotAt7();
  lights.m_nLightEdit = 7;
  const CMLightqv before = lights;
  testsupport::DialogScript script;
  int shadeTypeChosen = -1;
  script.then([&](CDialog& d) {
    typeInto(d, IDC_LIGHT_RANGE, "5");
    typeInto(d, IDC_LIGHT_NAME, "Changed");
    clickButton(d, IDC_LIGHT_APPLY);
    chooseItem(d, IDC_LIGHT_SHADING, 3);
    setChecked(d, IDC_LIGHT_LINK_CAMERA, 1);
    clickButton(d, IDC_LIGHT_GLOBAL_AMBIENT);  // its editor ends with OK: kept until this cancel
    EXPECT_EQ(lights.m_light.globalAmbient.x, 1.0f);
    EXPECT_EQ(lights.m_light.meLit[7].Range, 5.0f);
    shadeTypeChosen = lights.m_light.shadeType;
    clickButton(d, IDCANCEL);
  });
  script.then([](CDialog& d) {
    ASSERT_TRUE(afxui::input::sliderDrag(d, IDC_COLOR256_RED, {255}));
    clickButton(d, IDOK);
  });
  EXPECT_EQ(lights.setupLight(-1, device.Get(), nullptr), 0);
  // The light record saved before the dialog is back ...
  EXPECT_EQ(std::memcmp(&lights.m_light.meLit[7], &before.m_light.meLit[7], sizeof(MeLIGHT11)), 0);
  // ... and what lies outside it stays as the dialog left it.
  EXPECT_NE(shadeTypeChosen, before.m_light.shadeType);
  EXPECT_EQ(lights.m_light.shadeType, shadeTypeChosen);
  EXPECT_EQ(lights.m_light.globalAmbient.x, 1.0f);
  EXPECT_EQ(lights.m_strLightName[7], CString("Changed"));
  EXPECT_EQ(lights.m_bEyeFollowCamera, 1);
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(std::memcmp(&lights.m_light.meLit[i], &before.m_light.meLit[i], sizeof(MeLIGHT11)), 0) << i;
}

TEST(DlgLightSetup, ColourEditorsWorkLiveAndAreUndoneUnlessTheyEndWithOk) {
  struct Case {
    int button;
    const char* title;
    XMFLOAT4 MeLIGHT::*block;  // the global ambient, or null for a colour of light 7
    XMFLOAT4 MeLIGHT11::*colour;
  };
  const Case cases[] = {
      {IDC_LIGHT_DIFFUSE, "Set diffuse color for lights", nullptr, &MeLIGHT11::Diffuse},
      {IDC_LIGHT_SPECULAR, "Set specular color for light", nullptr, &MeLIGHT11::Specular},
      {IDC_LIGHT_AMBIENT, "Set ambient color for light", nullptr, &MeLIGHT11::Ambient},
      {IDC_LIGHT_GLOBAL_AMBIENT, "Set Global Ambient Light", &MeLIGHT::globalAmbient, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    CMLightqv lights = spotAt7();
    lights.m_nLightEdit = 9;  // worked on as light 7
    XMFLOAT4& colour = c.block ? lights.m_light.*c.block : lights.m_light.meLit[7].*c.colour;
    colour = XMFLOAT4(0.2f, 0.4f, 0.6f, 1);
    const XMFLOAT4 saved = colour;
    CDlgLightSetup dlg;
    dlg.m_pLight = &lights;
    testsupport::DialogScript script;
    script.then([&](CDialog& d) {
      clickButton(d, c.button);  // dragged and turned on, then cancelled
      EXPECT_EQ(std::memcmp(&colour, &saved, sizeof saved), 0);
      // Only the colour is put back: the switch stays as the editor left it.
      EXPECT_EQ(lights.m_light.meLit[7].bOnOff, c.block ? 0 : 1);
      clickButton(d, c.button);  // dragged and turned on, then OK
      EXPECT_EQ(colour.x, 0.0f);
      EXPECT_EQ(checkOf(d, IDC_LIGHT_ON), c.block ? 0 : 1);
      clickButton(d, IDOK);
    });
    script.then([&](CDialog& d) {
      auto& editor = static_cast<CDlgColorSet256&>(d);
      EXPECT_EQ(editor.m_nRed, 51);
      ASSERT_TRUE(afxui::input::sliderDrag(d, IDC_COLOR256_RED, {200, 0}));
      EXPECT_EQ(colour.x, 0.0f);  // the view follows the drag
      if (!c.block) setChecked(d, IDC_COLOR256_TURN_ON, 1);
      clickButton(d, IDCANCEL);
    });
    script.then([&](CDialog& d) {
      ASSERT_TRUE(afxui::input::sliderDrag(d, IDC_COLOR256_RED, {0}));
      if (!c.block) setChecked(d, IDC_COLOR256_TURN_ON, 1);
      clickButton(d, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(script.captions(), (std::vector<CString>{"Light parameters", c.title, c.title}));
    // The editor's switch was the light's: turned on, then OK from both dialogs keeps it on.
    EXPECT_EQ(lights.m_light.meLit[7].bOnOff, c.block ? 0 : 1);
    EXPECT_EQ(colour.y, 0.4f);
  }
}

TEST(DlgLightSetup, LinkToCameraMovesTheCameraEyeAndIsShownFromTheSwitch) {
  CETUPcamera camera;
  CMLightqv lights;
  lights.m_pCamera = &camera;
  lights.m_light.eyePosition = XMFLOAT4(10, 20, -300, 1);
  testsupport::DialogScript script;
  script.then([&](CDialog& d) {
    EXPECT_EQ(checkOf(d, IDC_LIGHT_LINK_CAMERA), 0);
    setChecked(d, IDC_LIGHT_LINK_CAMERA, 1);
    EXPECT_EQ(lights.m_bEyeFollowCamera, 1);
    EXPECT_EQ(camera.eye().x, 10.0f);
    EXPECT_EQ(camera.eye().y, 20.0f);
    EXPECT_EQ(camera.eye().z, -300.0f);
    clickButton(d, IDOK);
  });
  script.then([&](CDialog& d) {
    EXPECT_EQ(checkOf(d, IDC_LIGHT_LINK_CAMERA), 1);
    lights.m_light.eyePosition = XMFLOAT4(0, 0, -50, 1);
    setChecked(d, IDC_LIGHT_LINK_CAMERA, 0);
    setChecked(d, IDC_LIGHT_LINK_CAMERA, 1);
    EXPECT_EQ(camera.eye().z, -50.0f);
    clickButton(d, IDOK);
  });
  EXPECT_EQ(lights.setupLight(0, nullptr, nullptr), 1);
  EXPECT_EQ(lights.setupLight(0, nullptr, nullptr), 1);
}

// "Position" opens the position editor on the light's position and direction: OK stores x, y, z
// (the direction normalised) and keeps w; Cancel keeps both as they were.
TEST(DlgLightSetup, PositionButtonEditsTheLightsPositionAndDirection) {
  CMLightqv lights = spotAt7();
  lights.m_nLightEdit = 7;
  lights.m_light.meLit[7].Position = XMFLOAT4(1, 2, 3, 0.5f);
  lights.m_light.meLit[7].Direction = XMFLOAT4(0, 1, 0, 0.25f);
  testsupport::DialogScript script;
  auto edit = [&](int button, bool ok) {
    script.then([=](CDialog& d) {
      clickButton(d, button);
      clickButton(d, IDOK);
    });
    script.then([=](CDialog& d) {
      typeInto(d, CDlgTranslateSetup::IDC_POSITION_X, "10");
      typeInto(d, CDlgTranslateSetup::IDC_POSITION_Y, "20");
      typeInto(d, CDlgTranslateSetup::IDC_POSITION_Z, "30");
      typeInto(d, CDlgTranslateSetup::IDC_NORMAL_X, "0");
      typeInto(d, CDlgTranslateSetup::IDC_NORMAL_Y, "0");
      typeInto(d, CDlgTranslateSetup::IDC_NORMAL_Z, "2");
      clickButton(d, ok ? IDOK : IDCANCEL);
    });
  };
  edit(IDC_LIGHT_POSITION, false);
  EXPECT_EQ(lights.setupLight(7, nullptr, nullptr), 1);
  EXPECT_EQ(lights.m_light.meLit[7].Position.x, 1.0f);
  EXPECT_EQ(lights.m_light.meLit[7].Direction.y, 1.0f);

  edit(IDC_LIGHT_POSITION, true);
  EXPECT_EQ(lights.setupLight(7, nullptr, nullptr), 1);
  const MeLIGHT11& l = lights.m_light.meLit[7];
  EXPECT_EQ(l.Position.x, 10.0f);
  EXPECT_EQ(l.Position.z, 30.0f);
  EXPECT_EQ(l.Position.w, 0.5f);
  EXPECT_EQ(l.Direction.z, 1.0f);
  EXPECT_EQ(l.Direction.y, 0.0f);
  EXPECT_EQ(l.Direction.w, 0.25f);
}

// The position editor's "Apply" reaches the light while the editor is still open, so the view
// shows the new place; a cancel afterwards puts position and direction back.
TEST(DlgLightSetup, PositionEditorAppliesToTheLightLiveAndCancelRestoresIt) {
  CMLightqv lights = spotAt7();
  lights.m_nLightEdit = 7;
  lights.m_light.meLit[7].Position = XMFLOAT4(1, 2, 3, 0.5f);
  lights.m_light.meLit[7].Direction = XMFLOAT4(0, 1, 0, 0.25f);
  testsupport::DialogScript script;
  script.then([&](CDialog& d) {
    clickButton(d, IDC_LIGHT_POSITION);
    clickButton(d, IDOK);
  });
  script.then([&](CDialog& d) {
    typeInto(d, CDlgTranslateSetup::IDC_POSITION_X, "10");
    typeInto(d, CDlgTranslateSetup::IDC_NORMAL_Z, "2");
    clickButton(d, CDlgTranslateSetup::IDC_APPLY);
    const MeLIGHT11& l = lights.m_light.meLit[7];
    EXPECT_EQ(l.Position.x, 10.0f);
    EXPECT_EQ(l.Position.w, 0.5f);
    EXPECT_FLOAT_EQ(l.Direction.y, 1.0f / std::sqrt(5.0f));
    EXPECT_EQ(l.Direction.w, 0.25f);
    clickButton(d, IDCANCEL);
  });
  EXPECT_EQ(lights.setupLight(7, nullptr, nullptr), 1);
  EXPECT_EQ(lights.m_light.meLit[7].Position.x, 1.0f);
  EXPECT_EQ(lights.m_light.meLit[7].Direction.y, 1.0f);
  EXPECT_EQ(lights.m_light.meLit[7].Direction.z, 0.0f);
}

TEST(DlgLightSetup, AFieldThatDoesNotParseKeepsTheDialogOpenAndStoresNothing) {
  testsupport::MessageBoxRecorder boxes;
  CMLightqv lights = spotAt7();
  lights.m_nLightEdit = 7;
  CDlgLightSetup dlg;
  dlg.m_pLight = &lights;
  testsupport::DialogScript script;
  script.then([&](CDialog& d) {
    typeInto(d, IDC_LIGHT_RANGE, "2");
    typeInto(d, IDC_LIGHT_ATTENU_QUAD, "x");
    const size_t shown = boxes.count();
    EXPECT_GE(shown, 1u);
    EXPECT_EQ(boxes.last(), CString("Please enter a number."));
    clickButton(d, IDOK);
    EXPECT_EQ(d.modalResult(), -1);
    EXPECT_EQ(boxes.count(), shown + 1);
    EXPECT_EQ(lights.m_light.meLit[7].Range, 1024.0f);
    typeInto(d, IDC_LIGHT_ATTENU_QUAD, "4");
    clickButton(d, IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(lights.m_light.meLit[7].Range, 2.0f);
  EXPECT_EQ(lights.m_light.meLit[7].QuadraticAttenuation, 4.0f);
}
