// The four-slider colour dialogs: what they show, what a move writes (live, with the view
// repainted), the light model's switches, and the openers that restore what a cancelled
// dialog changed.
#include "render3d/gl/DlgGLColorSetting.h"

#include "GlDialogTest.h"
#include "afxui/Slider.h"
#include "render3d/gl/GLightqv.h"
#include "render3d/gl/GLmaterialqv.h"
#include "render3d/gl/tests/GlRecordTest.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using afxui::input::sliderDrag;
using testsupport::checkOf;
using testsupport::clickButton;
using testsupport::textOf;

using gldlgtest::openModeless;
using gldlgtest::sameColor;

namespace {

// This order is also the index order of the arrays that positionsOf returns.
constexpr int kSliders[4] = {CDlgGLSliders::IDC_RED, CDlgGLSliders::IDC_GREEN, CDlgGLSliders::IDC_BLUE,
                             CDlgGLSliders::IDC_ALPHA};

std::array<int, 4> positionsOf(CWnd& d) {
  std::array<int, 4> p{};
  for (int i = 0; i < 4; ++i) p[i] = static_cast<CSliderCtrl*>(d.GetDlgItem(kSliders[i]))->GetPos();
  return p;
}

}  // namespace

TEST(DlgGLColorSetting, ShowsTheColourCutToWholePositionsAndAllAt255WithoutOne) {
  // Positions are cut, not rounded: 0.999 * 255 = 254.7 shows as 254 and 0.5 * 255 = 127.5 as 127.
  // The negative component stops at 0.
  CGrgba colour(0.999, 0.5, -0.2, 1.0);
  CDlgGLColorSetting shown;
  shown.color = &colour;
  openModeless(shown);
  EXPECT_EQ(positionsOf(shown), (std::array<int, 4>{254, 127, 0, 255}));
  EXPECT_EQ(checkOf(shown, CDlgGLColorSetting::IDC_BOTH_FACES), 0);
  CString title;
  shown.GetWindowText(title);
  EXPECT_EQ(title, CString("Set color component: red, green, blue and alpha"));

  // No colour is attached here, which the dialog must survive and show as 255 on all four sliders.
  CDlgGLColorSetting none;
  openModeless(none);
  EXPECT_EQ(positionsOf(none), (std::array<int, 4>{255, 255, 255, 255}));
}

TEST(DlgGLColorSetting, RedGreenBlueFollowTheSlidersLiveAndAlphaIsNeverRead) {
  CCountingView view;
  // Components a slider holds exactly, so that a rewrite from the sliders shows as no change.
  CGrgba colour(51 / 255.0f, 102 / 255.0f, 153 / 255.0f, 0.8);
  CDlgGLColorSetting d;
  d.color = &colour;
  d.viewWindow = &view;
  openModeless(d);

  const CGrgba before = colour;
  ASSERT_TRUE(sliderDrag(d, CDlgGLSliders::IDC_ALPHA, {10}));
  EXPECT_TRUE(sameColor(colour, before)) << "moving only alpha changes nothing";

  EXPECT_TRUE(view.repaintsAfter([&] { ASSERT_TRUE(sliderDrag(d, CDlgGLSliders::IDC_RED, {255})); }));
  EXPECT_EQ(colour.red, 1.0);
  // The expected value is divided in float and then widened, as the colour was built. 102 / 255.0
  // in double differs in its last bits and would fail the exact comparison.
  EXPECT_EQ(colour.green, static_cast<double>(102 / 255.0f));
  EXPECT_EQ(colour.blue, static_cast<double>(153 / 255.0f));
  // 0.8 is kept as a double; a rewrite from the slider's position would bring back a float
  // quotient and break this equality.
  EXPECT_EQ(colour.alpha, 0.8);
}

TEST(DlgMaterialAmbientDiffuse, ShowsAmbientAndSetsAllFourComponentsOfBoth) {
  CCountingView view;
  // The two colours differ so that the positions tell which one is shown: 0.2 * 255 is 51, while
  // diffuse would give 204.
  CGrgba ambient(0.2, 0.2, 0.2, 1.0), diffuse(0.8, 0.8, 0.8, 1.0);
  CDlgMaterialAmbientDiffuse d;
  d.ambient = &ambient;
  d.diffuse = &diffuse;
  d.viewWindow = &view;
  openModeless(d);
  EXPECT_EQ(positionsOf(d), (std::array<int, 4>{51, 51, 51, 255}));
  // Only alpha moves, yet the diffuse red, green and blue must go from 0.8 to 51/255, since any
  // move writes all four sliders to both colours.
  EXPECT_TRUE(view.repaintsAfter([&] { ASSERT_TRUE(sliderDrag(d, CDlgGLSliders::IDC_ALPHA, {51})); }));
  for (const CGrgba* c : {&ambient, &diffuse}) {
    EXPECT_TRUE(sameColor(*c, CGrgba(51 / 255.0f, 51 / 255.0f, 51 / 255.0f, 51 / 255.0f)));
  }
}

TEST(DlgLightModel, TheBoxesStartFromTheModelSoApplyKeepsItsSwitches) {
  CLightModel model;
  // One switch is on and the other off, so a box that ignored the model would show up in either
  // state.
  model.localViewer = 1;
  CCountingView view;
  CDlgLightModel d;
  d.model = &model;
  d.viewWindow = &view;
  openModeless(d);
  EXPECT_EQ(positionsOf(d), (std::array<int, 4>{51, 51, 51, 255}));
  EXPECT_EQ(textOf(d, CDlgLightModel::IDC_LOCAL_VALUE), CString("1"));
  EXPECT_EQ(textOf(d, CDlgLightModel::IDC_TWO_SIDES_VALUE), CString("0"));
  EXPECT_EQ(checkOf(d, CDlgLightModel::IDC_LOCAL_VIEW), 1);
  EXPECT_EQ(checkOf(d, CDlgLightModel::IDC_TWO_SIDES), 0);

  // Nothing was edited before Apply, so the model must come out as it went in. Boxes that started
  // cleared would turn localViewer off here.
  EXPECT_TRUE(view.repaintsAfter([&] { clickButton(d, CDlgLightModel::IDC_APPLY); }));
  EXPECT_EQ(model.localViewer, 1);
  EXPECT_EQ(model.twoSide, 0);
}

// No view is attached in this test, so the edits also have to work with nothing to repaint.
TEST(DlgLightModel, BoxesAndSlidersAllApplyAndTheEditsShowTheSwitches) {
  CLightModel model;
  CDlgLightModel d;
  d.model = &model;
  openModeless(d);
  testsupport::setChecked(d, CDlgLightModel::IDC_TWO_SIDES, 1);
  EXPECT_EQ(model.twoSide, 1);
  EXPECT_EQ(textOf(d, CDlgLightModel::IDC_TWO_SIDES_VALUE), CString("1"));
  testsupport::setChecked(d, CDlgLightModel::IDC_LOCAL_VIEW, 1);
  EXPECT_EQ(model.localViewer, 1);
  ASSERT_TRUE(sliderDrag(d, CDlgGLSliders::IDC_GREEN, {255}));
  ASSERT_TRUE(sliderDrag(d, CDlgGLSliders::IDC_ALPHA, {0}));
  // Red was not moved; the value is still the one for its starting position, 51.
  EXPECT_EQ(model.ambient[0], static_cast<double>(51 / 255.0f));
  EXPECT_EQ(model.ambient[1], 1.0);
  EXPECT_EQ(model.ambient[3], 1.0) << "the alpha slider is not read";

  // OK reads the controls but applies nothing.
  testsupport::setChecked(d, CDlgLightModel::IDC_TWO_SIDES, 0);
  model.twoSide = 1;
  // UpdateData(FALSE) copies the members to the controls, which checks the box without a click.
  // The uncheck that follows is then a real change, and it must reach the model that was just set
  // to 1.
  d.m_twoSides = 1;
  d.UpdateData(FALSE);
  testsupport::setChecked(d, CDlgLightModel::IDC_TWO_SIDES, 0);
  EXPECT_EQ(model.twoSide, 0);
}

// The colour openers of lights and materials: title, live edit, OK and Cancel.
TEST(GLColorOpeners, MaterialColoursKeepOkAndTheFaceBoxRestoreOnCancel) {
  CCountingView view;
  CGLmaterialqv m;
  // Starting from a single face makes the effect of the box visible as GL_FRONT_AND_BACK.
  m.face = GL_FRONT;
  // The openers block until their dialog closes, so the steps are queued first. They are used in
  // order: the first answers the ambient dialog with OK, the second the diffuse dialog with
  // Cancel.
  testsupport::DialogScript script;
  script.then([](CDialog& d) {
    ASSERT_TRUE(sliderDrag(d, CDlgGLSliders::IDC_RED, {255}));
    testsupport::setChecked(d, CDlgGLColorSetting::IDC_BOTH_FACES, 1);
    clickButton(d, IDOK);
  });
  script.then([](CDialog& d) {
    ASSERT_TRUE(sliderDrag(d, CDlgGLSliders::IDC_BLUE, {255}));
    clickButton(d, IDCANCEL);
  });
  EXPECT_EQ(m.setMaterialAmbient(&view), 1);
  EXPECT_EQ(m.viewWindow, &view);
  EXPECT_EQ(m.ambient.red, 1.0);
  EXPECT_EQ(m.face, static_cast<GLenum>(GL_FRONT_AND_BACK));
  const CGrgba diffuse = m.diffuse;
  // No window is passed, yet the view must be repainted: the material uses the one it remembered
  // from the ambient call.
  EXPECT_TRUE(view.repaintsAfter([&] { EXPECT_EQ(m.setMaterialDiffuse(nullptr), 0); }));
  EXPECT_TRUE(sameColor(m.diffuse, diffuse));
  EXPECT_EQ(script.captions(), (std::vector<CString>{"Setting material ambient: red, green and blue",
                                                     "Setting material diffuse: red, green and blue"}));
}

TEST(GLColorOpeners, EveryColourOpenerEditsItsOwnColourUnderItsTitle) {
  CGLmaterialqv m;
  CGLightqv light;
  struct Case {
    const char* title;
    std::function<int()> open;
    CGrgba* edited;
    // The result expected after a cancel, which differs by class: 0 from the material's openers, 1
    // from the light's.
    int cancelled;
  };
  // The lambdas and the edited pointers refer to the same m and light, so each case checks the
  // very field its opener should change.
  const Case cases[] = {
      {"Setting material specular: red, green and blue", [&] { return m.setMaterialSpecular(nullptr); }, &m.specular, 0},
      {"Setting material emission: red, green and blue", [&] { return m.setMaterialEmission(nullptr); }, &m.emission, 0},
      {"Setting light ambient: red, green and blue", [&] { return light.setLightAmbient(nullptr); }, &light.ambient, 1},
      {"Setting light Diffuse: red, green and blue", [&] { return light.setLightDiffuse(nullptr); }, &light.diffuse, 1},
      {"Setting light speuclar: red, green and blue", [&] { return light.setLightSpecular(nullptr); }, &light.specular,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // A new script for each case keeps the captions checked below to that case's two dialogs.
    testsupport::DialogScript script;
    script.then([](CDialog& d) {
      ASSERT_TRUE(sliderDrag(d, CDlgGLSliders::IDC_GREEN, {0}));
      clickButton(d, IDOK);
    });
    script.then([](CDialog& d) {
      // The cancelled run drags to the other end, so a colour that was not restored would read 1.0
      // instead of the accepted 0.0.
      ASSERT_TRUE(sliderDrag(d, CDlgGLSliders::IDC_GREEN, {255}));
      clickButton(d, IDCANCEL);
    });
    EXPECT_EQ(c.open(), 1);
    EXPECT_EQ(c.edited->green, 0.0);
    EXPECT_EQ(c.open(), c.cancelled);
    EXPECT_EQ(c.edited->green, 0.0) << "a cancelled edit is put back";
    EXPECT_EQ(script.captions(), (std::vector<CString>{c.title, c.title}));
  }
}

TEST(GLColorOpeners, AmbientAndDiffuseTogetherRestoreBothOnCancel) {
  CGLmaterialqv m;
  testsupport::DialogScript script;
  // Cancel comes first, so the restored colours can be compared with the material's starting
  // values before any edit is accepted.
  script.then([](CDialog& d) {
    ASSERT_TRUE(sliderDrag(d, CDlgGLSliders::IDC_RED, {0}));
    clickButton(d, IDCANCEL);
  });
  script.then([](CDialog& d) {
    ASSERT_TRUE(sliderDrag(d, CDlgGLSliders::IDC_RED, {255}));
    clickButton(d, IDOK);
  });
  // The cast gives the null a type, so that the overload taking a window is the one called.
  EXPECT_EQ(m.setMaterialAmbientDiffuse(static_cast<CWnd*>(nullptr)), 0);
  EXPECT_TRUE(sameColor(m.ambient, CGrgba(0.2, 0.2, 0.2, 1.0)));
  EXPECT_TRUE(sameColor(m.diffuse, CGrgba(0.8, 0.8, 0.8, 1.0)));
  EXPECT_EQ(m.setMaterialAmbientDiffuse(static_cast<CWnd*>(nullptr)), 1);
  EXPECT_EQ(m.ambient.red, 1.0);
  EXPECT_EQ(m.diffuse.red, 1.0);
  // Green was not dragged. The sliders started from ambient, so its 51/255 replaces the 0.8
  // diffuse had before.
  EXPECT_EQ(m.diffuse.green, static_cast<double>(51 / 255.0f)) << "both take the slider colour";
}
