// The image stimulus dialogs through the dialog driver: what "Image Stimulus" shows and writes,
// its check buttons, and the checks of "Image Stimulus-Advanced Settings" with their texts.
#include "stimulus/visual/visual_stimulus/DlgImage.h"

#include "stimulus/visual/visual_stimulus/Dlg3DImage.h"
#include "stimulus/visual/visual_stimulus/DlgImageSetting.h"
#include "stimulus/visual/visual_stimulus/Image2D.h"

#include "afxui/Image.h"
#include "afxui/WndClass.h"
#include "stimulus/visual/bio_analysis_data_to_stimulus_image/BioAnaData2StimImagFace.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using testsupport::checkOf;
using testsupport::clickButton;
using testsupport::DialogScript;
using testsupport::MessageBoxRecorder;
using testsupport::setChecked;
using testsupport::textOf;
using testsupport::typeInto;

// Dialogs run here on parameter objects owned by the test, with closures queued beforehand to work
// the controls. DoModal returns only after the dialog is closed, so expectations inside a closure
// see the live controls, and those after DoModal see what reached the parameters. Closures are
// used up in the order dialogs open, including dialogs opened from inside another closure.
// Recorders for message boxes and colour choices therefore have to be set up before DoModal.
// Starting values differ from the typed ones, so a write that should not happen shows up.
TEST(DlgImage, ShowsTheParametersAndWritesThemOnOkOnly) {
  CStimParaqvVisualqvImage2Dqv para;
  // The second argument is the value the trigger box shows, and it comes back as the second output
  // of getTrigPkgValue.
  para.setTrgValue2TrgPkg(0, 7, 0, 0);
  para.m_nTrial = 12;
  para.m_fStimTime = 250.0f;
  para.m_fIntvlTime = 400.0f;
  para.m_bFlag2 = true;
  para.m_bShowIntvl = false;
  para.m_nLocusX = 3;
  para.m_nLocusY = 4;
  para.m_nPresentWidth = 1920;
  para.m_nPresentHeight = 1080;
  para.m_nSurfaceWidth = 5;
  para.m_nSurfaceHeight = 6;
  // Cancel runs first because it must leave the item as it was, so the OK round starts from the
  // same values and can repeat the same opening expectations.
  for (bool ok : {false, true}) {
    DialogScript script;
    script.then([ok](CDialog& d) {
      EXPECT_EQ(textOf(d, IDC_EDIT_IMAGE_TRIGGER), CString("7"));
      EXPECT_EQ(textOf(d, IDC_EDIT_IMAGE_TRIALS), CString("12"));
      EXPECT_EQ(textOf(d, IDC_EDIT_IMAGE_SHOW_TIME), CString("250"));
      EXPECT_EQ(checkOf(d, IDC_CHECK_IMAGE_FIX_POINT), BST_CHECKED);
      EXPECT_EQ(checkOf(d, IDC_CHECK_IMAGE_INTERVAL), BST_UNCHECKED);
      EXPECT_TRUE(d.GetDlgItem(IDC_BUTTON_IMAGE_FIX_POINT)->IsWindowEnabled());
      EXPECT_FALSE(d.GetDlgItem(IDC_BUTTON_IMAGE_INTERVAL_COLOR)->IsWindowEnabled());
      // Each check decides its own button at once.
      setChecked(d, IDC_CHECK_IMAGE_INTERVAL, BST_CHECKED);
      EXPECT_TRUE(d.GetDlgItem(IDC_BUTTON_IMAGE_INTERVAL_COLOR)->IsWindowEnabled());
      setChecked(d, IDC_CHECK_IMAGE_FIX_POINT, BST_UNCHECKED);
      EXPECT_FALSE(d.GetDlgItem(IDC_BUTTON_IMAGE_FIX_POINT)->IsWindowEnabled());
      // Switching the fixation check off must not disturb the interval button enabled just before;
      // the two pairs are independent.
      EXPECT_TRUE(d.GetDlgItem(IDC_BUTTON_IMAGE_INTERVAL_COLOR)->IsWindowEnabled());
      typeInto(d, IDC_EDIT_IMAGE_TRIALS, CString("5"));
      typeInto(d, IDC_EDIT_IMAGE_TRIGGER, CString("9"));
      setChecked(d, IDC_CHECK_IMAGE_BACKGROUND, BST_CHECKED);
      clickButton(d, ok ? IDOK : IDCANCEL);
    });
    CDlgImage dlg(&para);
    EXPECT_EQ(dlg.DoModal(), ok ? IDOK : IDCANCEL);
    ASSERT_EQ(script.captions().size(), 1u);
    // Six different numbers go into the caption, so a swapped pair or a mixed-up width and height
    // would fail the comparison.
    EXPECT_EQ(script.captions()[0],
              CString("Image Stimulus:Locus(3,4), Present Size(1920,1080), Surface Size(5,6)"));
    EXPECT_EQ(para.m_nTrial, ok ? 5 : 12);
    // This flag belongs to the fixation check: it starts true and the script clears it, so it ends
    // false on OK and stays true on Cancel. The interval flag below runs the other way, from false
    // to true.
    EXPECT_EQ(para.m_bFlag2, !ok);
    EXPECT_EQ(para.m_bShowIntvl, ok);
    EXPECT_EQ(para.m_bFlag3, ok);
    int nt = 0, pp = 0, sp = 0, usb = 0;
    para.getTrigPkgValue(nt, pp, sp, usb);
    EXPECT_EQ(pp, ok ? 9 : 7);
    // After Cancel only the second trigger value is compared. After OK the single typed 9 must
    // have reached three of the four values, so nt and sp are checked as well.
    if (!ok) continue;
    EXPECT_EQ(nt, 9);
    EXPECT_EQ(sp, 9);
    // Put back for the next round.
    para.m_nTrial = 12;
  }
}

TEST(DlgImage, ATriggerOutOfRangeKeepsTheDialogOpen) {
  MessageBoxRecorder boxes;
  CStimParaqvVisualqvImage2Dqv para;
  para.m_nTrial = 12;
  DialogScript script;
  script.then([](CDialog& d) {
    // A valid change goes in together with the bad trigger. If OK wrote field by field, the trial
    // count would become 5 before the trigger was refused; the 12 expected at the end shows that
    // nothing was written.
    typeInto(d, IDC_EDIT_IMAGE_TRIALS, CString("5"));
    // 1001 is the first value above the accepted range of 0 to 1000.
    typeInto(d, IDC_EDIT_IMAGE_TRIGGER, CString("1001"));
    clickButton(d, IDOK);
    EXPECT_TRUE(d.GetSafeHwnd() && d.IsWindowVisible());
    // The refused OK leaves the modal loop running, so the script has to cancel or DoModal would
    // not return.
    clickButton(d, IDCANCEL);
  });
  CDlgImage dlg(&para);
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Please enter an integer between 0 and 1000."));
  EXPECT_EQ(para.m_nTrial, 12);
}

// Each check reads the controls first: an edit that does not parse says so then.
TEST(DlgImage, TheChecksReadTheControls) {
  CStimParaqvVisualqvImage2Dqv para;
  for (const int check : {IDC_CHECK_IMAGE_INTERVAL, IDC_CHECK_IMAGE_FIX_POINT}) {
    MessageBoxRecorder boxes;
    DialogScript script;
    script.then([check](CDialog& d) {
      typeInto(d, IDC_EDIT_IMAGE_TRIALS, CString("x"));
      // The check is flipped from whatever state it has, so the click is a real change for both
      // checks without relying on their defaults.
      setChecked(d, check, checkOf(d, check) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
      clickButton(d, IDCANCEL);
    });
    CDlgImage dlg(&para);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // Exactly one box: the flip reports the unreadable edit, and the Cancel that follows adds no
    // second message.
    ASSERT_EQ(boxes.count(), 1u) << check;
    EXPECT_EQ(boxes.last(), CString("Please enter an integer.")) << check;
  }
}

TEST(DlgImageSetting, ChecksTheSetSizeAndLocusBeforeWriting) {
  struct Case {
    const char* name;
    const char *setW, *setH, *setX, *setY;
    const char* message;  // null: written
  };
  // Each row breaks one rule or just keeps it, on a 1920 x 1080 screen. Visible columns are 0 to
  // 1919, so a left edge at 1920 is already outside. At x = -50 a width of 40 ends at -10, wholly
  // off the left side; at x = -39 it ends at 1, so one column still shows and the row is accepted.
  const Case cases[] = {
      {"set size 0 x 100", "0", "100", "0", "0", "Set size must large or equal to 1x1!?"},
      {"locus x at the screen width", "40", "40", "1920", "0", "Image is not visible, bottom-right!?"},
      {"left of the screen", "40", "40", "-50", "10", "Image is not visible, up-left corner!?"},
      {"visible", "40", "30", "-39", "10", nullptr},
  };
  for (const Case& c : cases) {
    MessageBoxRecorder boxes;
    CStimParaqvVisualqvImage2Dqv para;
    // The screen size is set by hand because the rows' numbers are chosen for it.
    para.m_nScreenWidth = 1920;
    para.m_nScreenHeight = 1080;
    para.m_nSetWidth = 800;
    para.m_nLocusX = 1;
    para.m_nPresentWidth = 2;
    CImage image;
    ASSERT_TRUE(image.Create(2, 2, 24));
    // The high-quality setting is kept in the picture object, not in the item, so a picture must
    // be present for the check to have something to read and write. It starts false so that a
    // write can be seen.
    para.m_pImageqvx = std::make_unique<CBioAnaData2StimImagFaceqv>();
    ASSERT_EQ(para.m_pImageqvx->setCImage2BioAnaData(&image), 1);
    para.m_pImageqvx->setDrawHighQuality(false);
    DialogScript script;
    script.then([&c](CDialog& d) {
      EXPECT_EQ(textOf(d, IDC_EDIT_IMGSET_SCREEN_WIDTH), CString("1920")) << c.name;
      EXPECT_EQ(textOf(d, IDC_EDIT_IMGSET_SET_WIDTH), CString("800")) << c.name;
      EXPECT_EQ(checkOf(d, IDC_RADIO_IMGSET_IMAGE_SIZE), BST_CHECKED) << c.name;
      EXPECT_EQ(checkOf(d, IDC_CHECK_IMGSET_HIGH_QUALITY), BST_UNCHECKED) << c.name;
      // Both radio buttons are switched to the typed values first, which is what modes 2 and 1 in
      // the accepted case record.
      clickButton(d, IDC_RADIO_IMGSET_SET_SIZE);
      clickButton(d, IDC_RADIO_IMGSET_SET_LOCUS);
      setChecked(d, IDC_CHECK_IMGSET_CONSTRAIN, BST_CHECKED);
      setChecked(d, IDC_CHECK_IMGSET_HIGH_QUALITY, BST_CHECKED);
      typeInto(d, IDC_EDIT_IMGSET_SET_WIDTH, CString(c.setW));
      typeInto(d, IDC_EDIT_IMGSET_SET_HEIGHT, CString(c.setH));
      typeInto(d, IDC_EDIT_IMGSET_SET_LOCUS_X, CString(c.setX));
      typeInto(d, IDC_EDIT_IMGSET_SET_LOCUS_Y, CString(c.setY));
      clickButton(d, IDOK);
    });
    CDlgImageSetting dlg(&para);
    // OK closes this dialog even when a check fails, unlike the trigger check of CDlgImage, which
    // keeps its dialog open. The return value therefore doesn't tell whether the settings were
    // written; the message and the fields do.
    EXPECT_EQ(dlg.DoModal(), IDOK) << c.name;
    ASSERT_EQ(script.captions().size(), 1u);
    EXPECT_EQ(script.captions()[0],
              CString("Image Stimulus: Locus(1,0), Present Size(2,0), Surface Size(0,0)")) << c.name;
    if (c.message) {
      // A refused row must leave everything alone: mode, size, proportion flag and the picture's
      // quality setting keep their earlier values, although the script changed them all in the
      // dialog.
      ASSERT_EQ(boxes.count(), 1u) << c.name;
      EXPECT_EQ(boxes.last(), CString(c.message)) << c.name;
      EXPECT_EQ(para.m_nSizeMode, 0) << c.name;
      EXPECT_EQ(para.m_nSetWidth, 800) << c.name;
      EXPECT_EQ(para.m_bConstrainProportion, 0) << c.name;
      EXPECT_EQ(para.m_pImageqvx->getDrawHighQuality(), 0) << c.name;
    } else {
      EXPECT_EQ(boxes.count(), 0u) << c.name;
      EXPECT_EQ(para.m_nSizeMode, 2) << c.name;
      EXPECT_EQ(para.m_nLocusMode, 1) << c.name;
      // The picture is 2 x 2 and the proportion check is set, yet 40 x 30 is stored as typed.
      EXPECT_EQ(para.m_nSetWidth, 40) << c.name;
      EXPECT_EQ(para.m_nSetHeight, 30) << c.name;
      EXPECT_EQ(para.m_nSetLocusX, -39) << c.name;
      EXPECT_EQ(para.m_nSetLocusY, 10) << c.name;
      EXPECT_EQ(para.m_bConstrainProportion, 1) << c.name;
      EXPECT_EQ(para.m_pImageqvx->getDrawHighQuality(), 1) << c.name;
    }
  }
}

TEST(Dlg3DImage, OpensWithZerosAndClosesOnOk) {
  DialogScript script;
  script.then([](CDialog& d) {
    EXPECT_EQ(textOf(d, IDC_BUTTON_3D_SPHERE), CString("Sphere"));
    EXPECT_EQ(textOf(d, IDC_EDIT_3D_RANGE_MIN), CString("0"));
    // Both buttons are pressed before OK to show that the dialog can still be closed normally
    // afterwards.
    clickButton(d, IDC_BUTTON_3D_CUBE);
    clickButton(d, IDC_BUTTON_3D_BASIC_SETUP);
    clickButton(d, IDOK);
  });
  CDlg3DImage dlg;
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(script.runs(), 1);
}

// The buttons that act on the parameters at once: "Background" and "Interval Color" choose from
// the item's colours, "Basic Setup" writes the dialog first and shows the item afterwards,
// "Advanced Set" hands over the screen and preview sizes, and "Process Image" / "Scramble Image"
// do nothing without a picture. Resizing keeps the preview 10 pixels from the right and bottom.
TEST(DlgImage, TheButtonsActOnTheParametersAtOnce) {
  CStimParaqvVisualqvImage2Dqv para;
  para.m_crStimBkgrnd = RGB(1, 2, 3);
  para.m_crIntvlBkgrnd = RGB(4, 5, 6);
  para.m_bShowIntvl = true;
  para.m_nTrial = 12;
  MessageBoxRecorder boxes;
  testsupport::ColorDialogScript colours;
  // Choices are handed out in the order queued: the first answers "Background", the second
  // "Interval Color".
  colours.choose(RGB(200, 0, 0));
  colours.choose(RGB(0, 200, 0));
  // Declared outside the closures because the first one measures it and the third compares it with
  // what the advanced settings show.
  CRect preview;
  DialogScript script;
  // The second and third closures run nested inside the first: a button click that opens a dialog
  // returns only once that dialog has been closed. Reordering the clicks means reordering the
  // closures.
  script
      .then([&](CDialog& d) {
        EXPECT_EQ(afxui::iconResourceId(d.GetIcon(TRUE)), 19183u);
        clickButton(d, IDC_BUTTON_IMAGE_BACKGROUND);
        EXPECT_EQ(para.m_crStimBkgrnd, RGB(200, 0, 0));
        clickButton(d, IDC_BUTTON_IMAGE_INTERVAL_COLOR);
        EXPECT_EQ(para.m_crIntvlBkgrnd, RGB(0, 200, 0));
        clickButton(d, IDC_BUTTON_IMAGE_PROCESS);
        clickButton(d, IDC_BUTTON_IMAGE_SCRAMBLE);
        typeInto(d, IDC_EDIT_IMAGE_TRIALS, CString("5"));
        clickButton(d, IDC_BUTTON_IMAGE_BASIC_SETUP);  // the basic settings: the next step
        // The count goes from 12 to a typed 5, which is written before the basic settings open;
        // their closure then sets 8, and the box has to show that 8 once they close.
        EXPECT_EQ(textOf(d, IDC_EDIT_IMAGE_TRIALS), CString("8"));
        // Measured before the window is resized, since this is the size the advanced settings are
        // given.
        d.GetDlgItem(IDC_STATIC_IMAGE_PREVIEW)->GetClientRect(&preview);
        clickButton(d, IDC_BUTTON_IMAGE_ADVANCED);  // the advanced settings: the step after
        d.MoveWindow(0, 0, 900, 700);
        CRect client, r;
        d.GetClientRect(&client);
        d.GetDlgItem(IDC_STATIC_IMAGE_PREVIEW)->GetWindowRect(&r);
        // GetWindowRect answers in screen coordinates, so the rectangle is converted before it is
        // compared with the client area.
        d.ScreenToClient(&r);
        EXPECT_EQ(r.right, client.right - 10);
        EXPECT_EQ(r.bottom, client.bottom - 10);
        clickButton(d, IDCANCEL);
      })
      .then([&](CDialog& d) {
        EXPECT_EQ(para.m_nTrial, 5) << "the dialog's values are written before";
        para.m_nTrial = 8;  // as the basic settings would change it
        clickButton(d, IDCANCEL);
      })
      .then([&](CDialog& d) {
        EXPECT_EQ(afxui::iconResourceId(d.GetIcon(TRUE)), 19183u);
        EXPECT_EQ(textOf(d, IDC_EDIT_IMGSET_SCREEN_WIDTH), CString::Formatted("%d", GetSystemMetrics(SM_CXSCREEN)));
        EXPECT_EQ(textOf(d, IDC_EDIT_IMGSET_SCREEN_HEIGHT), CString::Formatted("%d", GetSystemMetrics(SM_CYSCREEN)));
        EXPECT_EQ(textOf(d, IDC_EDIT_IMGSET_WND_WIDTH), CString::Formatted("%d", preview.Width()));
        EXPECT_EQ(textOf(d, IDC_EDIT_IMGSET_WND_HEIGHT), CString::Formatted("%d", preview.Height()));
        clickButton(d, IDCANCEL);
      });
  CDlgImage dlg(&para);
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(script.runs(), 3);
  // The starting colours are the item's own from before either choice, which also proves that each
  // button opened on its own colour.
  EXPECT_EQ(colours.initialColors(), (std::vector<COLORREF>{RGB(1, 2, 3), RGB(4, 5, 6)}));
  EXPECT_EQ(boxes.count(), 0u);
  // The screen and preview sizes are still there although both dialogs were cancelled: they are
  // written when "Advanced Set" is pressed, not on OK.
  EXPECT_EQ(para.m_nScreenWidth, GetSystemMetrics(SM_CXSCREEN));
  // Keeps the size comparison from passing with zero on both sides.
  EXPECT_GT(preview.Width(), 0);
  EXPECT_EQ(para.m_nWndWidth, preview.Width());
}

// "Fix point" makes the item's fixation point with its defaults when it has none, then opens
// the fixation point's setup on it; a second press works on the same point.
TEST(DlgImage, FixPointButtonMakesThePointAndOpensItsSetup) {
  CStimParaqvVisualqvImage2Dqv para;
  // With this flag set the fixation check starts checked, which is what enables the button the
  // script presses.
  para.m_bFlag2 = true;
  ASSERT_EQ(para.getFixPoint(), nullptr);
  CFixPointqv* first = nullptr;
  DialogScript script;
  script
      .then([&](CDialog& d) {
        clickButton(d, IDC_BUTTON_IMAGE_FIX_POINT);  // the setup: the next step
        // Read after the setup has been cancelled: the new point stays with the item even then.
        first = para.getFixPoint();
        clickButton(d, IDC_BUTTON_IMAGE_FIX_POINT);
        EXPECT_EQ(para.getFixPoint(), first);
        clickButton(d, IDCANCEL);
      })
      .then([](CDialog& d) { clickButton(d, IDCANCEL); })
      .then([](CDialog& d) { clickButton(d, IDCANCEL); });
  CDlgImage dlg(&para);
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  // The first caption is the image dialog's own; the other two show that each press opened the
  // setup.
  ASSERT_EQ(script.captions().size(), 3u);
  EXPECT_EQ(script.captions()[1], CString("Fixing point setup dialog"));
  EXPECT_EQ(script.captions()[2], CString("Fixing point setup dialog"));
  // Without this, the pointer comparison in the script would also pass if no point had been made,
  // as null equals null.
  EXPECT_NE(first, nullptr);
}
