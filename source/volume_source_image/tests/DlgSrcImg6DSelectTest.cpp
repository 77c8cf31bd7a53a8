// The transform dialog and the 3D selector dialog.
#include "source/volume_source_image/DlgSrcImg6DSelect.h"

#include "source/volume_source_image/tests/SrcImagDialogFixture.h"
#include "testsupport/TestSupport.h"
#include "ui/3DSelect.h"

#include "afxui/DialogTemplate.h"
#include "afxui/ScrollBar.h"

#include <gtest/gtest.h>

using namespace srcimgdlgtest;
using namespace testsupport;

namespace {

enum : int {
  IDC_APPLY = 18007,
  IDC_SHOW_SELECTOR = 18011,
  IDC_WIDTH_EDIT = 18003,
  IDC_X_EDIT = 18004,
};

CDlgSrcImg6DSelect& open(CFaceVolumSourceImageqv& face, C3DSelectqv* box = nullptr) {
  EXPECT_EQ(face.show6DSelectorDlg(nullptr, box), 1);
  return *face.dlg6DSelect;
}

}  // namespace

TEST(DlgSrcImg6DSelect, SliderRangesFollowTheGrid) {
  CFaceVolumSourceImageqv face;
  addImage(face, makeImage("img", 20, 24, 18));
  CDlgSrcImg6DSelect& d = open(face);
  const int expected[6][2] = {{-1, 45}, {-1, 53}, {-1, 41}, {-23, 23}, {-27, 27}, {-21, 21}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(d.sliders[i].GetRangeMin(), expected[i][0]) << i;
    EXPECT_EQ(d.sliders[i].GetRangeMax(), expected[i][1]) << i;
  }
}

TEST(DlgSrcImg6DSelect, TheBoxIsCountedInVoxelsOfTheCurrentImage) {
  CFaceVolumSourceImageqv face;
  addImage(face, makeImage("img", 20, 24, 18));
  ASSERT_EQ(face.selectBox.m_nSizeX, 66);
  CDlgSrcImg6DSelect& d = open(face);
  EXPECT_EQ(d.box, &face.selectBox);
  EXPECT_EQ(textOf(d, IDC_WIDTH_EDIT), CString("13"));  // 66 x 1.0 / 5, truncated
  EXPECT_EQ(d.sliders[0].GetPos(), 13);
  EXPECT_EQ(face.selectBox.m_nSizeX, 13);
  EXPECT_DOUBLE_EQ(face.selectBox.m_dResX, 5.0);
  // Typed values and Apply leave the box and the sliders alone.
  typeInto(d, IDC_WIDTH_EDIT, "7");
  clickButton(d, IDC_APPLY);
  EXPECT_EQ(face.selectBox.m_nSizeX, 13);
  EXPECT_EQ(d.sliders[0].GetPos(), 13);
  // The box follows the sliders.
  d.sliders[3].SetPos(-4);
  d.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 0), reinterpret_cast<LPARAM>(d.sliders[3].GetSafeHwnd()));
  EXPECT_EQ(face.selectBox.m_nLocX, -4);
  EXPECT_EQ(face.selectBox.m_nSizeX, 13);
  EXPECT_EQ(textOf(d, IDC_X_EDIT), CString("-4"));
}

TEST(DlgSrcImg6DSelect, ShowSelectorTogglesTheBox) {
  CFaceVolumSourceImageqv face;
  addImage(face, makeImage("img"));
  ASSERT_EQ(face.selectBox.m_bShown, 0);
  CDlgSrcImg6DSelect& d = open(face);
  clickButton(d, IDC_SHOW_SELECTOR);
  EXPECT_EQ(face.selectBox.m_bShown, 1);
  EXPECT_EQ(textOf(d, IDC_SHOW_SELECTOR), CString("Hide..."));
  clickButton(d, IDC_SHOW_SELECTOR);
  EXPECT_EQ(face.selectBox.m_bShown, 0);
  EXPECT_EQ(textOf(d, IDC_SHOW_SELECTOR), CString("Show..."));
}

TEST(DlgSrcImg6DSelect, AGivenBoxOnlyLendsItsLocation) {
  CFaceVolumSourceImageqv face;
  addImage(face, makeImage("img"));
  C3DSelectqv lent;
  lent.m_nLocX = 6;
  lent.m_nSizeX = 2;
  CDlgSrcImg6DSelect& d = open(face, &lent);
  EXPECT_EQ(d.box, &face.selectBox);
  EXPECT_EQ(lent.m_nSizeX, 2);
}

// An image pointing at another box (as the manager leaves it when given one) is pointed at the
// facade's own box, and the other box is left as it was.
TEST(DlgSrcImg6DSelect, TheCurrentImageTakesTheFacadesOwnBox) {
  CFaceVolumSourceImageqv face;
  CVolumSourcImagqv* image = addImage(face, makeImage("img", 20, 24, 18));
  C3DSelectqv other;
  other.m_nSizeX = 40;
  image->select3D = &other;
  CDlgSrcImg6DSelect& d = open(face, &other);
  EXPECT_EQ(d.box, &face.selectBox);
  EXPECT_EQ(image->select3D, &face.selectBox);
  EXPECT_EQ(other.m_nSizeX, 40);
  EXPECT_DOUBLE_EQ(other.m_dResX, C3DSelectqv().m_dResX);
}

// The six axis buttons are the whole dialog: no value control, no button of its own to close it.
TEST(DlgSrcImagTransform, HoldsTheSixAxisButtonsOnly) {
  const afxui::DialogTemplate* t = afxui::findDialogTemplate(CDlgSrcImagTransform::IDD);
  ASSERT_NE(t, nullptr);
  std::vector<int> ids;
  for (const afxui::DialogControl& c : t->controls) ids.push_back(static_cast<int>(c.id));
  EXPECT_EQ(ids, (std::vector<int>{18025, 18026, 18027, 18022, 18023, 18024}));
}

TEST(DlgSrcImagTransform, WorksOnTheFacadesCurrentImageAtEachClick) {
  CFaceVolumSourceImageqv face;
  CVolumSourcImagqv* first = addImage(face, makeImage("a", 2, 3, 1));
  ASSERT_EQ(face.showSamTransformDlg(nullptr), 1);
  CDlgSrcImagTransform& d = *face.dlgTransform;
  EXPECT_EQ(d.image, first);
  clickButton(d, 18025);  // "X to Y"
  EXPECT_EQ(d.image, first);
  // The image goes: the buttons find no image and touch nothing.
  delete face.samFiles[0];
  face.samFiles[0] = nullptr;
  face.totalSamFiles = 0;
  face.crntSamFileID = -1;
  for (int button = 18022; button <= 18027; ++button) clickButton(d, button);
  EXPECT_EQ(d.image, nullptr);
}
