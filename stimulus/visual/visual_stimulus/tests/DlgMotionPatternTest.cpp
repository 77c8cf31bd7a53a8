// The "Motion pattern dialog" through the dialog script: what it loads, the shape and show
// switches enabling their controls, the stimulus time raised to cover the movement, and loading
// a picture.
#include "stimulus/visual/visual_stimulus/DlgMotionPattern.h"

#include "stimulus/visual/visual_stimulus/Motion.h"

#include "afxui/Image.h"
#include "afxui/WndClass.h"
#include "stimulus/visual/bio_analysis_data_to_stimulus_image/BioAnaData2StimImagFace.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using testsupport::checkOf;
using testsupport::clickButton;
using testsupport::DialogScript;
using testsupport::setChecked;
using testsupport::textOf;
using testsupport::typeInto;

// One item is edited through the modal dialog by a queued closure, and the item is read back after
// DoModal returns. The closures follow the controls' enabled states step by step, since a shape or
// show switch acts at once while the item's own fields are compared after OK. The first case
// reuses its item in a second dialog, so the values stored by the first OK are the input of the
// second. The picture case needs its file written and the file dialog's answers queued before the
// dialog starts.
TEST(DlgMotionPattern, LoadsSwitchesAndApplies) {
  CStimParaqvVisualqvMotionqv item;
  item.setTrgValue2TrgPkg(0, 4, 0, 0);
  // Shape 2 shows as the ellipse and 1 as the rectangle here. The zoom item numbers its shapes
  // differently: there 2 is the picture.
  item.m_nShape = 2;
  // Set below the 1200 that the typed movement will need, so that OK has to raise it.
  item.m_fStimTime = 1000.0f;
  CDlgMotionPattern dlg(&item);
  DialogScript script;
  script.then([](CDialog& d) {
    EXPECT_EQ(textOf(d, IDC_EDIT_MO_TRIGGER), CString("4"));
    EXPECT_EQ(textOf(d, IDC_EDIT_MO_INTERVAL), CString("300"));
    EXPECT_EQ(textOf(d, IDC_EDIT_MO_NAME), CString("Motion"));
    EXPECT_EQ(checkOf(d, IDC_RADIO_MO_ELLIPSE), BST_CHECKED);
    EXPECT_FALSE(d.GetDlgItem(IDC_BUTTON_MO_LOAD_IMAGE)->IsWindowEnabled());
    // Stays disabled until the show check is set further down, while the load button follows the
    // shape instead.
    EXPECT_FALSE(d.GetDlgItem(IDC_BUTTON_MO_FIXPOINT)->IsWindowEnabled());
    clickButton(d, IDC_RADIO_MO_IMAGE);
    EXPECT_TRUE(d.GetDlgItem(IDC_BUTTON_MO_LOAD_IMAGE)->IsWindowEnabled());
    EXPECT_FALSE(d.GetDlgItem(IDC_EDIT_MO_WIDTH)->IsWindowEnabled());
    clickButton(d, IDC_RADIO_MO_RECTANGLE);
    EXPECT_TRUE(d.GetDlgItem(IDC_BUTTON_MO_FOREGROUND)->IsWindowEnabled());
    setChecked(d, IDC_CHECK_MO_SHOW_FIXPOINT, BST_CHECKED);
    EXPECT_TRUE(d.GetDlgItem(IDC_BUTTON_MO_FIXPOINT)->IsWindowEnabled());
    setChecked(d, IDC_CHECK_MO_SHOW_INTERVAL, BST_CHECKED);
    EXPECT_TRUE(d.GetDlgItem(IDC_BUTTON_MO_INTERVAL_COLOR)->IsWindowEnabled());
    typeInto(d, IDC_EDIT_MO_STEPS, CString("20"));
    typeInto(d, IDC_EDIT_MO_SPEED, CString("50"));
    typeInto(d, IDC_EDIT_MO_END_X, CString("900"));
    clickButton(d, IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(script.captions().at(0), CString("Motion pattern dialog"));
  EXPECT_EQ(item.m_nShape, 1);
  EXPECT_EQ(item.m_nSteps, 20);
  EXPECT_EQ(item.m_nEndX, 900);
  EXPECT_TRUE(item.m_bFlag2);
  EXPECT_TRUE(item.m_bShowIntvl);
  // The old 1000 is shorter than the result, so it is replaced.
  EXPECT_EQ(item.m_fStimTime, 1200.0f);  // 20 x 50 + 200

  // A longer stimulus time stays.
  item.m_fStimTime = 1500.0f;
  // A fresh dialog loads the item again, with the 20 steps kept from the first OK. The movement
  // still needs 1200, which is below 1500, so OK has nothing to raise.
  CDlgMotionPattern again(&item);
  DialogScript keep;
  keep.then([](CDialog& d) { clickButton(d, IDOK); });
  EXPECT_EQ(again.DoModal(), IDOK);
  EXPECT_EQ(item.m_fStimTime, 1500.0f);
}

// "Load image" offers the picture files; a loaded picture becomes the shape and names the item,
// a cancelled dialog changes nothing, and the controls show the item either way.
TEST(DlgMotionPattern, LoadImageMakesThePictureTheShape) {
  testsupport::TempDir dir;
  CImage image;
  // Width and height differ, so the width of 12 read at the end can't be the height by mistake.
  ASSERT_TRUE(image.Create(12, 8, 24));
  const CString path = dir.file("Face.BMP");
  ASSERT_EQ(image.Save(path), S_OK);
  CStimParaqvVisualqvMotionqv item;
  CDlgMotionPattern dlg(&item);
  testsupport::FileDialogScript files;
  // Answers are used in order: the first press of "Load image" is cancelled, the second gets the
  // file.
  files.cancel();
  files.choose(path);
  DialogScript script;
  script.then([](CDialog& d) {
    clickButton(d, IDC_RADIO_MO_IMAGE);
    typeInto(d, IDC_EDIT_MO_NAME, CString("typed"));
    clickButton(d, IDC_BUTTON_MO_LOAD_IMAGE);  // cancelled: the item's values come back
    // The typed name and the picture radio button were only in the controls, so showing the item
    // again drops both. The rectangle that returns is the shape the item still had.
    EXPECT_EQ(textOf(d, IDC_EDIT_MO_NAME), CString("Motion"));
    EXPECT_EQ(checkOf(d, IDC_RADIO_MO_RECTANGLE), BST_CHECKED);
    EXPECT_FALSE(d.GetDlgItem(IDC_BUTTON_MO_LOAD_IMAGE)->IsWindowEnabled());
    // The picture shape has to be chosen again, because the reload disabled the load button.
    clickButton(d, IDC_RADIO_MO_IMAGE);
    clickButton(d, IDC_BUTTON_MO_LOAD_IMAGE);
    EXPECT_EQ(textOf(d, IDC_EDIT_MO_NAME), CString("Face.BMP"));
    EXPECT_EQ(checkOf(d, IDC_RADIO_MO_IMAGE), BST_CHECKED);
    EXPECT_TRUE(d.GetDlgItem(IDC_BUTTON_MO_LOAD_IMAGE)->IsWindowEnabled());
    EXPECT_FALSE(d.GetDlgItem(IDC_EDIT_MO_WIDTH)->IsWindowEnabled());
    EXPECT_FALSE(d.GetDlgItem(IDC_BUTTON_MO_FOREGROUND)->IsWindowEnabled());
    clickButton(d, IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  ASSERT_EQ(files.requests().size(), 2u);
  EXPECT_TRUE(files.requests()[0].open);
  EXPECT_EQ(files.requests()[0].filter,
            CString("Bitmap Files(*.bmp)|*.bmp|Tiff file(*.tif)|*.tif|JPEG(*.jpg)|*.jpg|PCX (*.pcx)|*.pcx|"
                    "TGA(*.tga)|*tga|All Files(*.*)|*.*||"));
  // Stops the test here if no picture was loaded, as the next line uses the pointer.
  ASSERT_NE(item.getImageqvx(), nullptr);
  EXPECT_EQ(item.getImageqvx()->getWidth(), 12);
  EXPECT_EQ(item.m_nShape, CStimParaqvVisualqvMotion01Object::kShapePicture);
  // The name takes just the file name with its case kept, while the note holds the whole path.
  EXPECT_EQ(item.m_strStimName, CString("Face.BMP"));
  EXPECT_EQ(item.m_strNote, path);
}
