// The shared pieces of the cross-channel map windows: the menu's link pens and the captions of
// the data classes, the windows' icons.
#include "display/cc_wave/CxcMapWindow.h"

#include "display/cc_wave/DlgCxcContourFieldLine2DMap.h"
#include "display/cc_wave/DlgCxcTopLink2DMap.h"
#include "display/cc_wave/DlgCxcTopWave2DMap.h"
#include "display/cc_wave/DlgMegCxcShowStdSet.h"
#include "testsupport/TestSupport.h"
#include "ui/DlgPenSetup.h"

#include <gtest/gtest.h>

// Each command starts from three fresh black pens, and all three are checked afterwards, so
// editing a wrong or an extra pen fails just as editing none does.
TEST(CxcMapWindow, EachPenCommandEditsItsOwnLinkPen) {
  struct Case {
    UINT id;
    int edited;  // 0 all links, 1 positive, 2 negative
  };
  const Case cases[] = {{cxclinkdlg::ID_BLACK_PEN, 0}, {cxclinkdlg::ID_RED_PEN, 1}, {cxclinkdlg::ID_BLUE_PEN, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    CPen pens[3];
    for (CPen& p : pens) p.CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    // Both scripts must stand before chooseLinkPen is called, because the dialogs run inside that
    // call: the click on IDC_PEN_COLOR takes the green queued here, and Return then accepts the
    // pen dialog.
    testsupport::ColorDialogScript colours;
    colours.choose(RGB(0, 160, 0));
    testsupport::DialogScript script;
    script.then([](CDialog& d) {
      testsupport::clickButton(d, IDC_PEN_COLOR);
      testsupport::pressKey(d, 0, VK_RETURN);
    });
    cxcmapwnd::chooseLinkPen(c.id, pens[0], pens[1], pens[2], nullptr);
    EXPECT_EQ(script.runs(), 1);
    // For ID_RED_PEN, edited is 1: pens[1] must be green while pens[0] and pens[2] stay black.
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(pens[i].logPen().lopnColor, i == c.edited ? RGB(0, 160, 0) : RGB(0, 0, 0)) << i;
  }
}

TEST(CxcMapWindow, CaptionsNameTheDataClass) {
  struct Case {
    int dataClass;
    const char* caption;
  };
  // 3 and -1 lie just outside the known classes 0 to 2 at either end; both get the "Unknown"
  // prefix, which has no colon.
  const Case cases[] = {{0, "Active Selection: Waveform CxC Map 2D"},
                        {1, "Control Selection: Waveform CxC Map 2D"},
                        {2, "Active-Control Result: Waveform CxC Map 2D"},
                        {3, "Unknown Waveform CxC Map 2D"},
                        {-1, "Unknown Waveform CxC Map 2D"}};
  for (const Case& c : cases)
    EXPECT_EQ(cxcmapwnd::classCaption(c.dataClass, "Waveform CxC Map 2D"), CString(c.caption)) << c.dataClass;
}

// Every map window and the standard settings show their large icon.
TEST(CxcMapWindow, WindowsShowTheirLargeIcons) {
  // The dialogs are of different types, hence the generic parameter. The check is EXPECT_TRUE
  // since ASSERT_TRUE returns without a value, which a lambda returning the icon's id cannot do.
  auto iconOf = [](auto& dialog) {
    EXPECT_TRUE(dialog.Create(dialog.IDD, nullptr));
    return afxui::iconResourceId(dialog.GetIcon(TRUE));
  };
  CDlgMegCxcTopLink2DMap megLink;
  CDlgEegCxcTopLink2DMap eegLink;
  CDlgMegCxcTopWave2DMap megWave;
  CDlgEegCxcTopWave2DMap eegWave;
  CDlgMegCxcContourFieldLine2DMap megContour;
  CDlgEegCxcContourFieldLine2DMap eegContour;
  CDlgMegCxcShowStdSet settings;
  EXPECT_EQ(iconOf(megLink), 3774u);
  EXPECT_EQ(iconOf(eegLink), 3774u);
  EXPECT_EQ(iconOf(megWave), 3774u);
  EXPECT_EQ(iconOf(eegWave), 3774u);
  EXPECT_EQ(iconOf(megContour), 3774u);
  EXPECT_EQ(iconOf(eegContour), 3774u);
  // The settings dialog has its own icon, unlike the six maps, which share one.
  EXPECT_EQ(iconOf(settings), 3781u);
}
