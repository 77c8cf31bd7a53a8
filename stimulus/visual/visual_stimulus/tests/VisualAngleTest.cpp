// The visual-angle calculator through the dialog script: its start values, the five
// conversions (expected values from NumPy with the same constants) and the refusals with their
// texts.
#include "stimulus/visual/visual_stimulus/DlgVisualAngleCalculate.h"

#include "stimulus/visual/visual_stimulus/StimFaceVisual.h"

#include "afxui/BitmapResource.h"
#include "afxui/DC.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using testsupport::clickButton;
using testsupport::DialogScript;
using testsupport::textOf;
using testsupport::typeInto;

namespace {

double valueOf(CWnd& d, int id) { return std::stod(textOf(d, id).toUtf8()); }

// A computed value as its edit shows it: six significant digits at least (the next step reads
// the value whole).
void expectShown(CWnd& d, int id, double value) {
  EXPECT_NEAR(valueOf(d, id), value, 5e-6 * std::abs(value)) << textOf(d, id).toUtf8();
}

}  // namespace

TEST(VisualAngleCalculator, ConversionsFromTheStartValues) {
  // numpy with the same constants: arctan2(0.5*x, d)*114.59156, x/(2*tan(θ*0.01745329*0.5)) (not
  // quite 5300, as the two constants differ), pixels/size, 2*d*tan(θ*0.01745329*0.5); the edits
  // show them with the digits of a computed value.
  DialogScript script;
  script.then([](CDialog& d) {
    EXPECT_EQ(textOf(d, IDC_EDIT_VA_SIZE), CString("26.3281"));
    EXPECT_EQ(textOf(d, IDC_EDIT_VA_RATIO), CString("3.79822"));
    clickButton(d, IDC_BUTTON_VA_ANGLE);
    expectShown(d, IDC_EDIT_VA_ANGLE, 0.2846199855440886);
    clickButton(d, IDC_BUTTON_VA_DISTANCE);
    expectShown(d, IDC_EDIT_VA_DISTANCE, 5300.00072018719);
    clickButton(d, IDC_BUTTON_VA_PIXELS);
    expectShown(d, IDC_EDIT_VA_RATIO, 3.798219584569733);
    expectShown(d, IDC_EDIT_VA_PIXELS, 99.99990504451038);
    typeInto(d, IDC_EDIT_VA_PIXELS, CString("100"));
    clickButton(d, IDC_BUTTON_VA_SIZE_FROM_PIXELS);
    expectShown(d, IDC_EDIT_VA_SIZE, 26.328125);
    typeInto(d, IDC_EDIT_VA_ANGLE, CString("30"));
    clickButton(d, IDC_BUTTON_VA_SIZE);
    expectShown(d, IDC_EDIT_VA_SIZE, 2840.26139627913);
    typeInto(d, IDC_EDIT_VA_ANGLE, CString("360"));
    clickButton(d, IDC_BUTTON_VA_SIZE);
    expectShown(d, IDC_EDIT_VA_SIZE, -0.00480805246341765);
    clickButton(d, IDOK);
  });
  EXPECT_EQ(CStimFaceqvVisualqv::visualAngleCalculate(), 1);
  EXPECT_EQ(script.captions().at(0), CString("Visual Angle Calculator"));
}

TEST(VisualAngleCalculator, RefusalsLeaveTheValues) {
  testsupport::MessageBoxRecorder boxes;
  DialogScript script;
  script.then([&](CDialog& d) {
    typeInto(d, IDC_EDIT_VA_ANGLE, CString("360.5"));
    clickButton(d, IDC_BUTTON_VA_SIZE);
    EXPECT_EQ(boxes.last(), CString("Angle in degree must be smaller than 360 !?"));
    EXPECT_EQ(textOf(d, IDC_EDIT_VA_SIZE), CString("26.3281"));
    clickButton(d, IDC_BUTTON_VA_DISTANCE);
    EXPECT_EQ(textOf(d, IDC_EDIT_VA_DISTANCE), CString("5300"));
    typeInto(d, IDC_EDIT_VA_ANGLE, CString("0"));
    clickButton(d, IDC_BUTTON_VA_DISTANCE);
    EXPECT_EQ(textOf(d, IDC_EDIT_VA_DISTANCE), CString("0"));
    typeInto(d, IDC_EDIT_VA_SCREEN_PIXELS, CString("0"));
    clickButton(d, IDC_BUTTON_VA_SIZE_FROM_PIXELS);
    EXPECT_EQ(boxes.last(), CString("The number of screen pixels must be large than 0 !?"));
    EXPECT_EQ(textOf(d, IDC_EDIT_VA_SIZE), CString("26.3281"));
    typeInto(d, IDC_EDIT_VA_SCREEN_SIZE, CString("0"));
    clickButton(d, IDC_BUTTON_VA_PIXELS);
    EXPECT_EQ(boxes.last(), CString("Screen Size must be large than 0 millimeter (mm) !?"));
    clickButton(d, IDCANCEL);
  });
  EXPECT_EQ(CStimFaceqvVisualqv::visualAngleCalculate(), 0);
  EXPECT_EQ(boxes.count(), 4u);
}

// Typing a size or a distance takes the number at once (before any button reads the controls);
// a half-typed number is left.
TEST(VisualAngleCalculator, EditingSizeOrDistanceTakesTheNumber) {
  CDlgVisualAngleCalculate dlg;
  dlg.m_dSize = 26.3281;
  dlg.m_dDistance = 5300;
  DialogScript script;
  script.then([&](CDialog& d) {
    typeInto(d, IDC_EDIT_VA_SIZE, CString("50"));
    EXPECT_EQ(dlg.m_dSize, 50.0);
    typeInto(d, IDC_EDIT_VA_DISTANCE, CString("1200.5"));
    EXPECT_EQ(dlg.m_dDistance, 1200.5);
    typeInto(d, IDC_EDIT_VA_DISTANCE, CString("-"));
    EXPECT_EQ(dlg.m_dDistance, 1200.5);
    clickButton(d, IDCANCEL);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

// The window icon is resource 5000; the picture control shows bitmap 19246 once the program has
// it, and a sketch of the eye and the lines of sight on white before.
TEST(VisualAngleCalculator, IconAndThePictureOfTheEye) {
  DialogScript script;
  script.then([](CDialog& d) {
    EXPECT_EQ(afxui::iconResourceId(d.GetIcon(TRUE)), 5000u);
    CWnd* picture = d.GetDlgItem(IDC_STATIC_VA_PICTURE);
    ASSERT_NE(picture, nullptr);
    auto pixelsOf = [&](COLORREF& corner, int& dark) {
      CBitmap shot;
      ASSERT_TRUE(afxui::renderWindow(picture, shot));
      CDC dc;
      dc.CreateCompatibleDC(nullptr);
      dc.SelectObject(&shot);
      BITMAP info{};
      shot.GetBitmap(&info);
      ASSERT_GT(info.bmWidth, 10);
      corner = dc.GetPixel(1, 1);
      dark = 0;
      for (int x = 0; x < info.bmWidth; ++x)
        for (int y = 0; y < info.bmHeight; ++y) dark += dc.GetPixel(x, y) == RGB(0, 0, 0) ? 1 : 0;
    };
    COLORREF corner = 0;
    int dark = 0;
    pixelsOf(corner, dark);
    EXPECT_EQ(corner, RGB(255, 255, 255));
    EXPECT_GT(dark, 20) << "the sketch's lines";
    CBitmap eye;
    {
      CDC dc;
      dc.CreateCompatibleDC(nullptr);
      eye.CreateCompatibleBitmap(&dc, 20, 30);
      dc.SelectObject(&eye);
      dc.FillSolidRect(0, 0, 20, 30, RGB(30, 90, 200));
    }
    afxui::registerBitmapResource(IDB_VISUAL_ANGLE, eye);
    pixelsOf(corner, dark);
    EXPECT_EQ(corner, RGB(30, 90, 200));
    EXPECT_EQ(dark, 0);
    clickButton(d, IDOK);
  });
  EXPECT_EQ(CStimFaceqvVisualqv::visualAngleCalculate(), 1);
}
