// The "Zoom pattern dialog" through the dialog script: what it loads, the range edits writing
// their own fields, what Ok applies, its icon and loading a picture.
#include "stimulus/visual/visual_stimulus/DlgZoom.h"

#include "stimulus/visual/visual_stimulus/Zoom.h"

#include "afxui/Image.h"
#include "afxui/Wnd.h"
#include "afxui/WndClass.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using testsupport::checkOf;
using testsupport::clickButton;
using testsupport::DialogScript;
using testsupport::textOf;
using testsupport::typeInto;

// Runs the zoom dialog on an item and checks what moves in each direction between them. The first
// test gives every checked field a value that can be told apart, edits some of them and reads the
// item after OK. The second queues answers for the file chooser as well as for the dialog, since
// the chooser opens from inside the dialog's own script.
TEST(DlgZoom, LoadsAndAppliesEachRangeToItsOwnField) {
  CStimParaqvVisualqvZoomqv item;
  item.setTrgValue2TrgPkg(0, 7, 0, 0);
  // Width and height differ before and after the edits, so an edit writing the other's field would
  // be noticed.
  item.m_nEndWidth = 500;
  item.m_nEndHeight = 300;
  item.m_fIntvlTime = 99.9f;
  // This value does not survive: OK replaces it with the loaded 20 steps times the typed speed of
  // 10, which is 200.
  item.m_fStimTime = 5000.0f;
  CDlgZoom dlg(&item);
  DialogScript script;
  script.then([](CDialog& d) {
    EXPECT_EQ(textOf(d, IDC_EDIT_ZM_TRIGGER), CString("7"));
    EXPECT_EQ(textOf(d, IDC_EDIT_ZM_INTERVAL), CString("99"));
    EXPECT_EQ(textOf(d, IDC_EDIT_ZM_RANGE_WIDTH), CString("500"));
    EXPECT_EQ(textOf(d, IDC_EDIT_ZM_RANGE_HEIGHT), CString("300"));
    EXPECT_EQ(textOf(d, IDC_EDIT_ZM_STEPS), CString("20"));
    EXPECT_EQ(checkOf(d, IDC_CHECK_ZM_STEP_TRIGGER), BST_UNCHECKED);
    typeInto(d, IDC_EDIT_ZM_RANGE_WIDTH, CString("800"));
    typeInto(d, IDC_EDIT_ZM_RANGE_HEIGHT, CString("200"));
    typeInto(d, IDC_EDIT_ZM_SPEED, CString("10"));
    typeInto(d, IDC_EDIT_ZM_NAME, CString("grow"));
    // The box starts unchecked, so one click turns the step trigger on.
    clickButton(d, IDC_CHECK_ZM_STEP_TRIGGER);
    clickButton(d, IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(script.captions().at(0), CString("Zoom pattern dialog"));
  EXPECT_EQ(item.m_nEndWidth, 800);
  EXPECT_EQ(item.m_nEndHeight, 200);
  EXPECT_EQ(item.m_fStimTime, 200.0f);  // steps x speed
  // The untouched interval loses its fraction on the way through the edit: 99.9 is shown as 99 and
  // stored as 99.0.
  EXPECT_EQ(item.m_fIntvlTime, 99.0f);
  EXPECT_EQ(item.m_strStimName, CString("grow"));
  EXPECT_EQ(item.m_bStepTrigger, 1);
  int nt = 0, pp = 0, sp = 0, usb = 0;
  item.getTrigPkgValue(nt, pp, sp, usb);
  EXPECT_EQ(nt, 7);
  EXPECT_EQ(sp, 7);
}

// The dialog's icon; "Load image" makes the picture the shape at its own size, centred on the
// screen, and the controls show it; a cancelled dialog changes nothing.
TEST(DlgZoom, IconAndLoadImage) {
  testsupport::TempDir dir;
  CImage image;
  // Unequal sides, neither of them the default start width of 60, show that the size comes from
  // the picture and is not swapped.
  ASSERT_TRUE(image.Create(30, 10, 24));
  const CString path = dir.file("ring.Png");
  ASSERT_EQ(image.Save(path), S_OK);
  CStimParaqvVisualqvZoomqv item;
  CDlgZoom dlg(&item);
  testsupport::FileDialogScript files;
  // Answers are used in order: the first click on the load button is cancelled, the second gets
  // the file.
  files.cancel();
  files.choose(path);
  const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  DialogScript script;
  script.then([&](CDialog& d) {
    EXPECT_EQ(afxui::iconResourceId(d.GetIcon(TRUE)), 19244u);
    clickButton(d, IDC_BUTTON_ZM_LOAD_IMAGE);
    // After the cancelled chooser the item has no picture and the start width is still the
    // default.
    EXPECT_EQ(item.getImageqvx(), nullptr);
    EXPECT_EQ(textOf(d, IDC_EDIT_ZM_START_WIDTH), CString("60"));
    clickButton(d, IDC_BUTTON_ZM_LOAD_IMAGE);
    EXPECT_EQ(textOf(d, IDC_EDIT_ZM_NAME), CString("ring.Png"));
    EXPECT_EQ(textOf(d, IDC_EDIT_ZM_START_WIDTH), CString("30"));
    EXPECT_EQ(textOf(d, IDC_EDIT_ZM_START_HEIGHT), CString("10"));
    // A 1920 x 1080 screen gives (1920 - 30) / 2 = 945 and (1080 - 10) / 2 = 535.
    EXPECT_EQ(textOf(d, IDC_EDIT_ZM_LOCATION_X), CString::Formatted("%d", (sw - 30) / 2));
    EXPECT_EQ(textOf(d, IDC_EDIT_ZM_LOCATION_Y), CString::Formatted("%d", (sh - 10) / 2));
    clickButton(d, IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  // The cancelled request is recorded too, so the successful one is at index 1.
  ASSERT_EQ(files.requests().size(), 2u);
  EXPECT_EQ(files.requests()[1].filter,
            CString("Bitmap Files(*.bmp)|*.bmp|Tiff file(*.tif)|*.tif|JPEG(*.jpg)|*.jpg|PCX (*.pcx)|*.pcx|"
                    "TGA(*.tga)|*tga|All Files(*.*)|*.*||"));
  ASSERT_NE(item.getImageqvx(), nullptr);
  EXPECT_EQ(item.m_nShape, CStimParaqvVisualqvZoom01Object::kShapePicture);
  EXPECT_EQ(item.m_nStartWidth, 30);
  // The note keeps the full path, while the name edit showed the file name alone.
  EXPECT_EQ(item.m_strNote, path);
}
