// Tooltips of a window's controls: added, changed, switched off and on, and removed.
#include "afxui/ToolTip.h"

#include "afxui/Dialog.h"
#include "afxui/FrameInput.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Builds a dialog with a button and an edit box from a registered template and attaches a
// CToolTipCtrl to it. One test follows the tips as the dialog would show them, through
// controlToolTip; the other reads the stored texts back with GetText. The tooltip control has to
// be created on the dialog before it accepts tools.
enum : int { IDD_TIPS = 9061, IDC_BEGIN = 129, IDC_SAMPLE = 1022 };

const afxui::DialogTemplateRegistration registerTips({
    .id = IDD_TIPS,
    .caption = "Tips",
    .cx = 120,
    .cy = 30,
    .controls = {{IDC_BEGIN, afxui::Control::PushButton, "||<-", 2, 2, 18, 14},
                 {IDC_SAMPLE, afxui::Control::Edit, "", 30, 2, 34, 14}},
});

TEST(ToolTips, ControlsShowTheirTipsWhileTheControlIsActive) {
  CDialog dlg(IDD_TIPS);
  ASSERT_TRUE(dlg.Create(IDD_TIPS));
  CWnd* begin = dlg.GetDlgItem(IDC_BEGIN);
  CWnd* sample = dlg.GetDlgItem(IDC_SAMPLE);
  CToolTipCtrl tips;
  EXPECT_FALSE(tips.AddTool(begin, u"Show from the begin..."));  // not created yet
  ASSERT_TRUE(tips.Create(&dlg));
  ASSERT_TRUE(tips.AddTool(begin, u"Show from the begin..."));
  ASSERT_TRUE(tips.AddTool(sample, CString("Current data sample/point ID at the begin/center...")));
  tips.Activate(TRUE);
  EXPECT_EQ(afxui::input::controlToolTip(dlg, IDC_BEGIN), CString("Show from the begin..."));
  EXPECT_EQ(afxui::input::controlToolTip(dlg, IDC_SAMPLE),
            CString("Current data sample/point ID at the begin/center..."));
  EXPECT_EQ(tips.GetToolCount(), 2);

  // A second tip for the same control replaces the first.
  tips.AddTool(begin, u"From the begin");
  EXPECT_EQ(tips.GetToolCount(), 2);
  EXPECT_EQ(afxui::input::controlToolTip(dlg, IDC_BEGIN), CString("From the begin"));
  // The text comes first here and the window second, the reverse of AddTool.
  tips.UpdateTipText(u"Begin", begin);
  EXPECT_EQ(afxui::input::controlToolTip(dlg, IDC_BEGIN), CString("Begin"));

  // Switching off hides the tips but keeps their texts: "Begin" is back after Activate(TRUE)
  // without another AddTool.
  tips.Activate(FALSE);
  EXPECT_TRUE(afxui::input::controlToolTip(dlg, IDC_BEGIN).IsEmpty());
  tips.Activate(TRUE);
  EXPECT_EQ(afxui::input::controlToolTip(dlg, IDC_BEGIN), CString("Begin"));
  tips.DelTool(begin);
  EXPECT_TRUE(afxui::input::controlToolTip(dlg, IDC_BEGIN).IsEmpty());
  // Only the button's tool went; the edit box still has its own.
  EXPECT_EQ(tips.GetToolCount(), 1);
  dlg.DestroyWindow();
}

TEST(ToolTips, TheTextRegisteredForAWindowReadsBack) {
  CDialog dlg(IDD_TIPS);
  ASSERT_TRUE(dlg.Create(IDD_TIPS));
  CToolTipCtrl tips;
  ASSERT_TRUE(tips.Create(&dlg));
  // The dialog itself can be a tool, and its text stays separate from that of a control inside it.
  ASSERT_TRUE(tips.AddTool(&dlg, u"The whole window"));
  ASSERT_TRUE(tips.AddTool(dlg.GetDlgItem(IDC_BEGIN), u"Begin"));
  CString text;
  tips.GetText(text, &dlg);
  EXPECT_EQ(text, CString("The whole window"));
  tips.GetText(text, dlg.GetDlgItem(IDC_BEGIN));
  EXPECT_EQ(text, CString("Begin"));
  // text holds "Begin" from the call before, so GetText must clear it for a window without a tip.
  tips.GetText(text, dlg.GetDlgItem(IDC_SAMPLE));  // none registered
  EXPECT_TRUE(text.IsEmpty());
  dlg.DestroyWindow();
}

}  // namespace
