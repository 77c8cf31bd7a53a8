// The material dialogs: the settings buttons, the colour-material radio groups by their
// OpenGL values, transparency, the tissue list with "Define", and the openers' restores.
#include "render3d/gl/DlgMaterialSettings.h"

#include "GlDialogTest.h"
#include "afxui/Slider.h"
#include "render3d/gl/DlgGLColorSetting.h"
#include "render3d/gl/GLmaterialqv.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using CM = CDlgColorMaterialSettings;
using testsupport::checkOf;
using testsupport::clickButton;
using testsupport::setChecked;

using gldlgtest::openModeless;
using gldlgtest::sameColor;

namespace {

// GetCheckedRadioButton looks at the ids from the first to the last argument and gives 0 when none
// is checked. A button added to the group needs an id inside this range, or it will not be found.
int checkedFace(CWnd& d) { return d.GetCheckedRadioButton(CM::IDC_FACE_DEFAULT, CM::IDC_FACE_BACK); }
// The mode group runs the other way from the face group: its default button has the last id, not
// the first.
int checkedMode(CWnd& d) { return d.GetCheckedRadioButton(CM::IDC_MODE_AMBIENT, CM::IDC_MODE_DEFAULT); }

}  // namespace

// Both directions are tested for each row: a material that holds the value must open with that
// button checked, and clicking the button must store the value in a second material.
TEST(DlgColorMaterialSettings, EveryRadioButtonShowsAndSetsItsValue) {
  struct Case {
    int id;
    GLenum value;
    // Tells which group and which material field the row belongs to, the face or the
    // colour-material mode.
    bool face;
  };
  const Case cases[] = {
      {CM::IDC_FACE_DEFAULT, GL_FRONT_AND_BACK, true}, {CM::IDC_FACE_FRONT, GL_FRONT, true},
      {CM::IDC_FACE_BACK, GL_BACK, true},              {CM::IDC_MODE_DEFAULT, GL_AMBIENT_AND_DIFFUSE, false},
      {CM::IDC_MODE_AMBIENT, GL_AMBIENT, false},       {CM::IDC_MODE_DIFFUSE, GL_DIFFUSE, false},
      {CM::IDC_MODE_SPECULAR, GL_SPECULAR, false},     {CM::IDC_MODE_EMISSION, GL_EMISSION, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    CGLmaterialqv m;
    (c.face ? m.face : m.colorMaterialMode) = c.value;
    CDlgColorMaterialSettings shown;
    shown.material = &m;
    openModeless(shown);
    EXPECT_EQ(c.face ? checkedFace(shown) : checkedMode(shown), c.id);

    CGLmaterialqv set;
    // The second dialog always starts from back and diffuse, which decides the button to click
    // first. For the back row, front is clicked and then back; for the front row, back is clicked,
    // which changes nothing, and then front.
    set.face = GL_BACK;
    set.colorMaterialMode = GL_DIFFUSE;
    CCountingView view;
    CDlgColorMaterialSettings d;
    d.material = &set;
    d.viewWindow = &view;
    openModeless(d);
    // A button that is already checked sends no click: start from another one.
    const int other = c.face ? (c.id == CM::IDC_FACE_BACK ? CM::IDC_FACE_FRONT : CM::IDC_FACE_BACK)
                             : (c.id == CM::IDC_MODE_DIFFUSE ? CM::IDC_MODE_AMBIENT : CM::IDC_MODE_DIFFUSE);
    setChecked(d, other, 1);
    EXPECT_TRUE(view.repaintsAfter([&] { setChecked(d, c.id, 1); }));
    EXPECT_EQ(c.face ? set.face : set.colorMaterialMode, c.value);
  }
}

// GL_LEFT and GL_SHININESS are real OpenGL values that have no button here. The messages come
// while the dialog opens, face before mode, so the recorder must exist by then. The dialog stays
// usable, as the switch clicked at the end shows.
TEST(DlgColorMaterialSettings, AValueOutsideTheTableIsReportedAndLeavesItsGroupEmpty) {
  testsupport::MessageBoxRecorder boxes;
  CGLmaterialqv m;
  m.face = GL_LEFT;
  m.colorMaterialMode = GL_SHININESS;
  // Off at the start, so that checking the box later is a change and sends a click.
  m.colorMaterialOn = 0;
  CDlgColorMaterialSettings d;
  d.material = &m;
  openModeless(d);
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{"Wrong color material face", "Wrong color material mode"}));
  EXPECT_EQ(checkedFace(d), 0);
  EXPECT_EQ(checkedMode(d), 0);
  EXPECT_EQ(checkOf(d, CM::IDC_COLOR_MATERIAL), 0);
  setChecked(d, CM::IDC_COLOR_MATERIAL, 1);
  EXPECT_EQ(m.colorMaterialOn, 1);
}

// This dialog has no Apply in play: the switch, face and mode are written as they are clicked.
// Cancel therefore has to put back three values that have already been overwritten.
TEST(GLmaterialqv1Face, SetColorMaterialRestoresTheSwitchFaceAndModeOnCancel) {
  CGLmaterialqv1Face m;
  testsupport::DialogScript script;
  const auto edit = [](int button) {
    // Copies button, since the handler runs after edit has returned.
    return [=](CDialog& d) {
      setChecked(d, CM::IDC_COLOR_MATERIAL, 0);
      setChecked(d, CM::IDC_FACE_BACK, 1);
      setChecked(d, CM::IDC_MODE_EMISSION, 1);
      clickButton(d, button);
    };
  };
  script.then(edit(IDCANCEL)).then(edit(IDOK));
  EXPECT_EQ(m.setColorMaterial(nullptr), 0);
  // This and the next two values are the defaults of a new material, which the first dialog had
  // changed to 0, back and emission.
  EXPECT_EQ(m.colorMaterialOn, 1);
  EXPECT_EQ(m.face, static_cast<GLenum>(GL_FRONT_AND_BACK));
  EXPECT_EQ(m.colorMaterialMode, static_cast<GLenum>(GL_AMBIENT));
  EXPECT_EQ(m.setColorMaterial(nullptr), 1);
  EXPECT_EQ(m.colorMaterialOn, 0);
  EXPECT_EQ(m.face, static_cast<GLenum>(GL_BACK));
  EXPECT_EQ(m.colorMaterialMode, static_cast<GLenum>(GL_EMISSION));
}

// The slider works in whole hundredths of alpha. On opening, 0.759 becomes 75, cut and not rounded
// to 76; dragged to 35 it stores 0.35. Blending belongs to the box alone, so moving the slider
// leaves it at 0.
TEST(DlgMatTransparency, TheSliderGivesHundredthsOfAlphaAndTheBoxTheBlending) {
  CCountingView view;
  CGLmaterialqv m;
  m.currentColor.alpha = 0.759;
  CDlgMatTransparency d;
  d.material = &m;
  d.viewWindow = &view;
  openModeless(d);
  EXPECT_EQ(static_cast<CSliderCtrl*>(d.GetDlgItem(CDlgMatTransparency::IDC_TRANSPARENCY))->GetPos(), 75);
  EXPECT_TRUE(view.repaintsAfter(
      [&] { ASSERT_TRUE(afxui::input::sliderDrag(d, CDlgMatTransparency::IDC_TRANSPARENCY, {35})); }));
  // An exact comparison of doubles: 35 / 100.0 gives this 0.35, while 35 * 0.01 would give
  // 0.35000000000000003 and fail.
  EXPECT_EQ(m.currentColor.alpha, 0.35);
  EXPECT_EQ(m.blending, 0);
  setChecked(d, CDlgMatTransparency::IDC_ENABLE, 1);
  EXPECT_EQ(m.blending, 1);
}

TEST(GLmaterialqv1Face, SetTransparencyStartsFromBlendingAndRestoresBothOnCancel) {
  CGLmaterialqv1Face m;
  m.blending = 1;
  testsupport::DialogScript script;
  const auto edit = [](int button) {
    return [=](CDialog& d) {
      // Runs in both dialogs, so the second pass also shows that cancelling the first left
      // blending on.
      EXPECT_EQ(checkOf(d, CDlgMatTransparency::IDC_ENABLE), 1);
      ASSERT_TRUE(afxui::input::sliderDrag(d, CDlgMatTransparency::IDC_TRANSPARENCY, {20}));
      clickButton(d, button);
    };
  };
  script.then(edit(IDCANCEL)).then(edit(IDOK));
  EXPECT_EQ(m.setTransparency(nullptr), 0);
  // The drag to 20 had already written 0.2; Cancel returns alpha to its default 1.
  EXPECT_EQ(m.currentColor.alpha, 1.0);
  EXPECT_EQ(m.blending, 1);
  EXPECT_EQ(m.setTransparency(nullptr), 1);
  EXPECT_EQ(m.currentColor.alpha, 0.2);
}

// The six buttons that open an editor are checked by the captions of what they open, and the
// seventh, which opens nothing, by the colours it sets.
TEST(DlgMaterialSettings, EachButtonRunsItsMaterialOperation) {
  CCountingView view;
  CGLmaterialqv m;
  CDlgMaterialSettings d;
  d.material = &m;
  d.viewWindow = &view;
  openModeless(d);
  EXPECT_EQ(gldlgtest::captionsOpenedBy(d, {CDlgMaterialSettings::IDC_AMBIENT, CDlgMaterialSettings::IDC_DIFFUSE, CDlgMaterialSettings::IDC_SPECULAR,
                 CDlgMaterialSettings::IDC_EMISSION, CDlgMaterialSettings::IDC_SHININESS,
                 CDlgMaterialSettings::IDC_ILLUMINATION}),
            (std::vector<CString>{"Setting material ambient: red, green and blue",
                                  "Setting material diffuse: red, green and blue",
                                  "Setting material specular: red, green and blue",
                                  "Setting material emission: red, green and blue", "Shininess: 0 to 128",
                                  "Material diffuse and ambient "}));
  EXPECT_EQ(m.viewWindow, &view);

  // A preset is loaded first so that the default button has something to replace. The colours
  // expected after it are OpenGL's own default material, 0.2 ambient and 0.8 diffuse with alpha 1.
  m.setMaterial2Tissue(3);
  clickButton(d, CDlgMaterialSettings::IDC_ALL_DEFAULT);
  EXPECT_TRUE(sameColor(m.ambient, CGrgba(0.2, 0.2, 0.2, 1.0)));
  EXPECT_TRUE(sameColor(m.diffuse, CGrgba(0.8, 0.8, 0.8, 1.0)));
}

TEST(GLmaterialqv1Face, SetMaterialParametersRestoresTheColoursAndShininessOnCancel) {
  CGLmaterialqv1Face m;
  m.shininess = 10;
  testsupport::DialogScript script;
  const auto edit = [](int button) {
    return [=](CDialog& d) {
      clickButton(d, CDlgMaterialSettings::IDC_ALL_DEFAULT);
      clickButton(d, button);
    };
  };
  script.then(edit(IDCANCEL)).then(edit(IDOK));
  m.setMaterial2Tissue(5);
  // The copy must be taken after the preset and before the dialog: it is what Cancel has to bring
  // back. The preset comes after the shininess of 10, so the copy and not that number is compared.
  const CGLmaterialqv1Face tissue = m;
  EXPECT_EQ(m.setMaterialParameters(nullptr), 0);
  EXPECT_EQ(m.shininess, tissue.shininess);
  EXPECT_TRUE(sameColor(m.ambient, tissue.ambient));
  EXPECT_TRUE(sameColor(m.specular, tissue.specular));
  EXPECT_EQ(m.setMaterialParameters(nullptr), 1);
  // With OK the defaults stay, and the default shininess is 0.
  EXPECT_EQ(m.shininess, 0.0f);
}

// The list index is the tissue number itself: 4 opens on "Muscle", choosing 10 applies "Blood" and
// 0 is "Raw". Reordering the names would attach them to other presets.
TEST(DlgBiotissueS, ListsTheTissuesAndSelectingOneAppliesItsPreset) {
  CCountingView view;
  CGLmaterialqv m;
  m.setMaterial2Tissue(4);
  CDlgBiotissueS d;
  d.material = &m;
  d.viewWindow = &view;
  openModeless(d);
  EXPECT_EQ(testsupport::itemsOf(d, CDlgBiotissueS::IDC_TISSUE),
            (std::vector<CString>{"Raw", "Skin", "Bone", "Vessel", "Muscle", "Brain", "Tumor", "Heart", "Lung", "Liver",
                                  "Blood"}));
  EXPECT_EQ(testsupport::selectionOf(d, CDlgBiotissueS::IDC_TISSUE), 4);

  // A second material given preset 10 directly supplies the expected colours, so the test holds
  // none of the preset's numbers.
  CGLmaterialqv blood;
  blood.setMaterial2Tissue(10);
  EXPECT_TRUE(view.repaintsAfter([&] { testsupport::chooseItem(d, CDlgBiotissueS::IDC_TISSUE, 10); }));
  EXPECT_TRUE(sameColor(m.diffuse, blood.diffuse));
  EXPECT_EQ(m.tissue, 10);
  testsupport::chooseItem(d, CDlgBiotissueS::IDC_TISSUE, 0);
  EXPECT_TRUE(sameColor(m.ambient, CGrgba(0.2, 0.2, 0.2, 1.0))) << "\"Raw\" restores the default colours";
  EXPECT_TRUE(sameColor(m.diffuse, CGrgba(0.8, 0.8, 0.8, 1.0)));
}

// Two dialogs are cancelled with different effects. Cancelling the settings undoes their change of
// colours; cancelling the tissue list gives 0 but does not undo the chosen tissue.
TEST(DlgBiotissueS, DefineRestoresTheColoursWhenTheSettingsAreCancelled) {
  CGLmaterialqv1Face m;
  m.setMaterial2Tissue(2);
  const CGLmaterialqv1Face bone = m;
  testsupport::DialogScript script;
  script.then([](CDialog& tissue) {
    testsupport::chooseItem(tissue, CDlgBiotissueS::IDC_TISSUE, 1);
    // This click opens the settings dialog and returns only when it closes, so the second handler
    // runs in full before the next line cancels the tissue list.
    clickButton(tissue, CDlgBiotissueS::IDC_DEFINE);
    clickButton(tissue, IDCANCEL);
  });
  script.then([](CDialog& settings) {
    clickButton(settings, CDlgMaterialSettings::IDC_ALL_DEFAULT);
    clickButton(settings, IDCANCEL);
  });
  EXPECT_EQ(m.setTissueSelectDlg(nullptr), 0);
  CGLmaterialqv skin;
  skin.setMaterial2Tissue(1);
  EXPECT_TRUE(sameColor(m.diffuse, skin.diffuse)) << "the chosen preset stays; Define put back its colours";
  EXPECT_EQ(m.shininess, skin.shininess);
  EXPECT_EQ(m.tissue, 1);
  // The material started as preset 2. Had the outer Cancel restored it, the colours would equal
  // this copy.
  EXPECT_FALSE(sameColor(m.diffuse, bone.diffuse));
  EXPECT_EQ(script.captions(), (std::vector<CString>{"Biotissue", "Material settings"}));
}

namespace {

// The four dialog openers take their window for the dialog only: the material keeps its own.
TEST(GLmaterialqv1Face, TheDialogOpenersLeaveTheMaterialsWindow) {
  const struct {
    const char* name;
    int (CGLmaterialqv1Face::*open)(CWnd*);
  } openers[] = {{"setColorMaterial", &CGLmaterialqv1Face::setColorMaterial},
                 {"setMaterialParameters", &CGLmaterialqv1Face::setMaterialParameters},
                 {"setTissueSelectDlg", &CGLmaterialqv1Face::setTissueSelectDlg},
                 {"setTransparency", &CGLmaterialqv1Face::setTransparency}};
  // The two windows serve as different addresses, one held by the material and one passed to the
  // opener, so a mix-up between them shows.
  CWnd own, other;
  for (const auto& o : openers) {
    SCOPED_TRACE(o.name);
    // A new material for each opener, so that one opener's effect cannot carry over into the next
    // check.
    CGLmaterialqv1Face m;
    m.viewWindow = &own;
    testsupport::DialogScript script;
    script.then([](CDialog& d) { clickButton(d, IDCANCEL); });
    (m.*o.open)(&other);
    EXPECT_EQ(m.viewWindow, &own);
  }
}

}  // namespace
