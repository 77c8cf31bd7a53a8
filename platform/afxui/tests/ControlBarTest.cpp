// Control bars of the main frame: toolbar buttons and their states at idle time, tips and
// status-bar prompts, controls over separators, the status bar's panes, the dialog bar's own
// commands and controls, and where the bars are laid out.
#include "afxui/ControlBar.h"

#include "NoteApp.h"
#include "afxui/BitmapResource.h"
#include "afxui/FrameInput.h"
#include "afxui/Ui.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace noteapp {
namespace {

using Log = std::vector<std::string>;
namespace input = afxui::input;

class ControlBarTest : public NoteAppTest {};

TEST_F(ControlBarTest, ButtonsAreEnabledByTheirHandlersAlongTheRoutingAtIdleTime) {
  struct Case {
    UINT id;
    bool enabledWithoutDocument;
    bool enabledWithDocument;
  } cases[] = {
      {ID_FILE_NEW, true, true},     // the application
      {ID_FILE_SAVE, false, true},   // the document
      {ID_R_VIEW, true, true},       // the main frame, then the view
      {ID_R_NOBODY, false, false},   // nobody
      {ID_R_CHECKED, false, true},   // the view only
  };
  afxui::processEvents();
  for (const Case& c : cases) EXPECT_EQ(input::toolBarButtonEnabled(main().tools, c.id), c.enabledWithoutDocument) << c.id;
  ASSERT_NE(newDoc(), nullptr);
  afxui::processEvents();
  for (const Case& c : cases) EXPECT_EQ(input::toolBarButtonEnabled(main().tools, c.id), c.enabledWithDocument) << c.id;
  EXPECT_TRUE(input::toolBarButtonChecked(main().tools, ID_R_CHECKED));
  EXPECT_FALSE(input::toolBarButtonChecked(main().tools, ID_R_VIEW));
  // The second toolbar is updated too (the main frame handles its button).
  EXPECT_TRUE(input::toolBarButtonEnabled(main().secondTools, ID_R_MAIN));
}

TEST_F(ControlBarTest, AClickedButtonGoesThroughTheRoutingAndADisabledOneCannotBeClicked) {
  ASSERT_NE(newDoc(), nullptr);
  afxui::processEvents();
  log().clear();
  EXPECT_TRUE(input::clickToolBarButton(main().tools, ID_R_VIEW));
  EXPECT_TRUE(input::clickToolBarButton(main().tools, ID_R_APP));
  EXPECT_FALSE(input::clickToolBarButton(main().tools, ID_R_NOBODY));
  EXPECT_EQ(log(), (Log{"view", "app"}));
}

TEST_F(ControlBarTest, ButtonsShowTheTipAfterTheLineBreakAndFlyByPromptsGoToTheStatusBar) {
  EXPECT_EQ(input::toolBarToolTip(main().tools, ID_FILE_OPEN), CString("Open"));
  EXPECT_EQ(input::toolBarToolTip(main().tools, ID_R_VIEW), CString("View first"));
  EXPECT_EQ(input::toolBarToolTip(main().tools, ID_R_APP), CString());  // a prompt without a tip
  EXPECT_EQ(main().status.GetPaneText(0), CString("Ready"));
  ASSERT_TRUE(input::hoverToolBarButton(main().tools, ID_FILE_OPEN));
  EXPECT_EQ(main().status.GetPaneText(0), CString("Open an existing document"));
  ASSERT_TRUE(input::hoverToolBarButton(main().tools, ID_FILE_OPEN, false));
  EXPECT_EQ(main().status.GetPaneText(0), CString("Ready"));
  // Menu items give their prompts the same way.
  ASSERT_TRUE(input::hoverMenuCommand(main(), ID_FILE_NEW));
  EXPECT_EQ(main().status.GetPaneText(0), CString("Create a new document"));
}

TEST_F(ControlBarTest, ButtonPicturesComeFromTheBitmapStripOfTheToolbar) {
  constexpr UINT IDR_STRIP = 9505;
  static const afxui::ToolBarTemplateRegistration registerStrip({.id = IDR_STRIP, .items = {ID_R_VIEW, 0, ID_R_APP}});
  CBitmap strip;  // two images of 16 x 15: red, then blue
  std::vector<unsigned char> bits(32 * 15 * 4, 0);
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 32; ++x) bits[static_cast<size_t>((y * 32 + x) * 4 + (x < 16 ? 2 : 0))] = 255;
  ASSERT_TRUE(strip.CreateBitmap(32, 15, 1, 32, bits.data()));
  afxui::registerBitmapResource(IDR_STRIP, strip);
  CToolBar extra;
  ASSERT_TRUE(extra.CreateEx(&main()));
  ASSERT_TRUE(extra.LoadToolBar(IDR_STRIP));
  CBitmap first, second, plain;
  ASSERT_TRUE(input::toolBarButtonImage(extra, ID_R_VIEW, first));
  ASSERT_TRUE(input::toolBarButtonImage(extra, ID_R_APP, second));
  EXPECT_EQ(first.pixel(8, 7), RGB(255, 0, 0));
  EXPECT_EQ(second.pixel(8, 7), RGB(0, 0, 255));
  // A toolbar without a strip draws its buttons itself.
  ASSERT_TRUE(input::toolBarButtonImage(main().tools, ID_R_VIEW, plain));
  EXPECT_NE(plain.pixel(8, 7), RGB(255, 0, 0));
  EXPECT_EQ(main().GetControlBar(AFX_IDW_TOOLBAR), &main().tools);
}

TEST_F(ControlBarTest, ControlsSitOverSeparatorsOfTheirWidthAndTheirNotificationsReachTheView) {
  RECT slot;
  main().tools.GetItemRect(7, &slot);
  EXPECT_EQ(slot.right - slot.left, 120);
  RECT button;
  main().tools.GetItemRect(6, &button);
  EXPECT_EQ(slot.left, button.right);  // right after the button before it
  EXPECT_EQ(main().tools.GetItemID(7), ID_TOOL_COMBO);
  RECT edit;
  main().tools.GetItemRect(8, &edit);
  EXPECT_EQ(edit.left, slot.right);
  EXPECT_EQ(edit.right - edit.left, 60);
  // The combo box lies over its slot (its closed height, not the list's).
  CRect combo;
  main().combo.GetWindowRect(&combo);
  main().tools.ScreenToClient(&combo);
  EXPECT_EQ(combo.left, slot.left);
  EXPECT_EQ(combo.Width(), 120);
  EXPECT_LT(combo.Height(), 100);
  main().combo.AddString("one");
  main().combo.AddString("two");
  ASSERT_NE(newDoc(), nullptr);
  log().clear();
  testsupport::chooseItem(main().tools, ID_TOOL_COMBO, 1);
  EXPECT_EQ(log(), Log{"view combo"});
  // The edit field tells the view when it loses the focus.
  log().clear();
  main().edit.SetFocus();
  activeView()->SetFocus();
  ASSERT_FALSE(log().empty());
  EXPECT_EQ(log().front(), "view edit");
  // Without a view nobody answers the selection, and nothing breaks.
  command(ID_FILE_CLOSE);
  log().clear();
  testsupport::chooseItem(main().tools, ID_TOOL_COMBO, 0);
  EXPECT_TRUE(log().empty());
}

TEST_F(ControlBarTest, TheStatusBarHasTheMessagePaneAndTheKeyIndicators) {
  ASSERT_EQ(main().status.GetCount(), 4);
  const struct {
    int index;
    UINT id;
    const char* text;
  } panes[] = {{1, ID_INDICATOR_CAPS, "CAP"}, {2, ID_INDICATOR_NUM, "NUM"}, {3, ID_INDICATOR_SCRL, "SCRL"}};
  afxui::processEvents();
  for (const auto& p : panes) {
    EXPECT_EQ(main().status.GetItemID(p.index), p.id);
    EXPECT_EQ(main().status.CommandToIndex(p.id), p.index);
    EXPECT_EQ(main().status.GetPaneText(p.index), CString(p.text));
    // The lock keys' states are not known here: the frame's indicator handler shows them off.
    EXPECT_TRUE(main().status.GetPaneStyle(p.index) & SBPS_DISABLED);
    EXPECT_EQ(main().status.shownPaneText(p.index), CString());
    RECT r;
    main().status.GetItemRect(p.index, &r);
    EXPECT_GT(r.right - r.left, 0);
  }
  EXPECT_EQ(main().status.GetItemID(0), ID_SEPARATOR);
  main().SetMessageText(u"Working");
  EXPECT_EQ(main().status.shownPaneText(0), CString("Working"));
}

TEST_F(ControlBarTest, TheDialogBarAnswersItsOwnControlsFirstAndDisablesButtonsNobodyHandles) {
  ASSERT_NE(newDoc(), nullptr);
  afxui::processEvents();
  log().clear();
  testsupport::clickButton(main().bar, ID_BAR_OWN);
  EXPECT_EQ(log(), Log{"bar"});  // not the view, which also has a handler
  log().clear();
  testsupport::clickButton(main().bar, ID_BAR_FRAME);
  EXPECT_EQ(log(), Log{"frame got the bar's button"});
  // At idle time: a push button is enabled by an update handler of the bar or a command
  // handler along the frame's routing; the bar's own command handlers do not count.
  afxui::processEvents();
  EXPECT_TRUE(input::isEnabled(main().bar, ID_BAR_OWN));       // the view handles it too
  EXPECT_TRUE(input::isEnabled(main().bar, ID_BAR_FRAME));
  EXPECT_TRUE(input::isEnabled(main().bar, ID_BAR_UPDATED));   // the bar's update handler
  EXPECT_FALSE(input::isEnabled(main().bar, ID_BAR_NOBODY));
  EXPECT_TRUE(input::isEnabled(main().bar, ID_BAR_EDIT));      // only push buttons are disabled
  EXPECT_TRUE(input::isEnabled(main().bar, ID_BAR_CHECK));
  command(ID_FILE_CLOSE);
  afxui::processEvents();
  EXPECT_FALSE(input::isEnabled(main().bar, ID_BAR_OWN));
  EXPECT_TRUE(input::isEnabled(main().bar, ID_BAR_UPDATED));
  // Its controls are the bar's children.
  main().bar.SetDlgItemText(static_cast<int>(ID_BAR_EDIT), "12");
  EXPECT_EQ(main().bar.GetDlgItemText(static_cast<int>(ID_BAR_EDIT)), CString("12"));
  // Its scroll bar stays usable and tells the bar's own map.
  auto* scroll = static_cast<CScrollBar*>(main().bar.GetDlgItem(static_cast<int>(ID_BAR_SCROLL)));
  ASSERT_NE(scroll, nullptr);
  scroll->SetScrollRange(0, 1000);
  log().clear();
  EXPECT_TRUE(afxui::input::scrollDrag(main().bar, static_cast<int>(ID_BAR_SCROLL), {500}));
  EXPECT_EQ(log(), (Log{"bar scroll " + std::to_string(SB_THUMBTRACK) + " 500",
                        "bar scroll " + std::to_string(SB_THUMBPOSITION) + " 500",
                        "bar scroll " + std::to_string(SB_ENDSCROLL) + " 0"}));
}

TEST_F(ControlBarTest, BarsLieAlongTheEdgesAndTheDocumentsFillTheRest) {
  main().MoveWindow(0, 0, 900, 600);
  afxui::processEvents();
  CRect second, first, bar, status, view;
  main().secondTools.GetWindowRect(&second);
  main().tools.GetWindowRect(&first);
  main().bar.GetWindowRect(&bar);
  main().status.GetWindowRect(&status);
  // Docked at a point one pixel below the second toolbar's top: the same row, after it.
  EXPECT_EQ(first.top, second.top);
  EXPECT_EQ(first.left, second.right);
  EXPECT_EQ(bar.top, first.bottom);  // the bar that is not docked comes below the docked rows
  CRect client;
  main().GetWindowRect(&client);
  EXPECT_EQ(status.bottom, client.bottom);
  // The documents' area lies between the bars.
  const CRect documents = input::clientArea(main());
  EXPECT_EQ(documents.top, bar.bottom);
  EXPECT_EQ(documents.bottom, status.top);
  // Hiding a bar gives its room to the documents.
  main().ShowControlBar(&main().bar, FALSE, FALSE);
  EXPECT_FALSE(main().bar.IsVisible());
  EXPECT_EQ(input::clientArea(main()).top, first.bottom);
  CRect statusAfter;
  main().status.GetWindowRect(&statusAfter);
  EXPECT_EQ(statusAfter, status);
}

}  // namespace
}  // namespace noteapp
