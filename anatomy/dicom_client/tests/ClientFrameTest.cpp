// The client frame made by the facade: its bars, menu, panes and title; the quick-connect
// command; the placement kept in the profile, its switch and its partial entries.
#include "anatomy/dicom_client/DicomClientFace.h"
#include "anatomy/dicom_client/DicomClientViews.h"
#include "anatomy/dicom_client/MainFramDicomClient.h"
#include "anatomy/dicom_client/TraceView.h"

#include "afx/MessageBox.h"
#include "afx/ProfileSettings.h"
#include "afxui/Menu.h"
#include "afxui/SystemImageList.h"
#include "afxui/Ui.h"
#include "afxui/WinApp.h"
#include "afxui/WndClass.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

class ClientFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    afx::profile::setFile((dir.path() + "/profile.ini").toStdString());
  }
  void TearDown() override {
    for (CWnd* w : made)
      if (w->GetSafeHwnd()) w->DestroyWindow();
    afxui::processEvents();
    afx::profile::setFile(std::string());
  }
  CMainFramDicomClient* open(CDicomClientFace& face) {
    if (face.initDicomClientMainWnd() != 1) return nullptr;
    auto* frame = dynamic_cast<CMainFramDicomClient*>(face.m_pMainWnd);
    if (frame) made.push_back(frame);
    afxui::processEvents();
    return frame;
  }
  static int entry(const char* name) {
    return afx::profile::getInt(CString("MainFrameDICOMClientWndSet"), CString(name), -1);
  }
  static void setEntry(const char* section, const char* name, int value) {
    CString text;
    text.Format("%d", value);
    afx::profile::setString(CString(section), CString(name), text);
  }
  QTemporaryDir dir;
  std::vector<CWnd*> made;
};

TEST_F(ClientFrame, HasItsBarsPanesAndTitle) {
  CDicomClientFaceqv face;
  CMainFramDicomClient* frame = open(face);
  ASSERT_NE(frame, nullptr);
  CString title;
  frame->GetWindowText(title);
  EXPECT_EQ(title, CString("DICOM Client"));
  EXPECT_TRUE(frame->IsWindowVisible());
  EXPECT_NE(frame->GetControlBar(AFX_IDW_TOOLBAR), nullptr);
  EXPECT_NE(frame->GetControlBar(AFX_IDW_STATUS_BAR), nullptr);
  ASSERT_EQ(frame->GetControlBar(CMainFramDicomClient::kQuickConnectCommand), &frame->m_wndDlgBar);
  EXPECT_EQ(frame->m_wndDlgBar.m_pFrame, frame);
  frame->m_wndDlgBar.GetWindowText(title);
  EXPECT_EQ(title, CString("Quick Connect"));

  CMenu* menu = frame->GetMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->GetMenuItemCount(), 2);
  CString text;
  menu->GetSubMenu(0)->GetMenuString(CMainFramDicomClient::kConnectCommand, text, MF_BYCOMMAND);
  EXPECT_EQ(text, CString("Connect..."));
  menu->GetSubMenu(1)->GetMenuString(CMainFramDicomClient::kQuickConnectCommand, text, MF_BYCOMMAND);
  EXPECT_EQ(text, CString("Quick Connect..."));

  // Tree and list over the trace log; the log is the frame's trace view.
  auto* tree = dynamic_cast<CTreeViewDicomClient*>(frame->m_wndSplitter2.GetPane(0, 0));
  auto* list = dynamic_cast<CListViewDICOMClient*>(frame->m_wndSplitter2.GetPane(0, 1));
  ASSERT_NE(tree, nullptr);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(frame->m_wndSplitter.GetPane(0, 0), &frame->m_wndSplitter2);
  ASSERT_NE(frame->m_pTraceView, nullptr);
  EXPECT_EQ(frame->m_wndSplitter.GetPane(1, 0), frame->m_pTraceView);
  EXPECT_EQ(tree->GetTreeCtrl().GetCount(), 0u);
  EXPECT_EQ(list->GetListCtrl().GetItemCount(), 0);
  EXPECT_TRUE(tree->GetTreeCtrl().GetStyle() & TVS_LINESATROOT);
  EXPECT_TRUE(list->GetListCtrl().GetStyle() & LVS_REPORT);
  // The desktop's shared file icons: small ones for the tree and the list, large ones for the
  // list's normal icons.
  ASSERT_NE(afxui::systemImageList(true), nullptr);
  ASSERT_NE(afxui::systemImageList(false), nullptr);
  EXPECT_EQ(tree->GetTreeCtrl().GetImageList(TVSIL_NORMAL), afxui::systemImageList(true));
  EXPECT_EQ(list->GetListCtrl().GetImageList(LVSIL_SMALL), afxui::systemImageList(true));
  EXPECT_EQ(list->GetListCtrl().GetImageList(LVSIL_NORMAL), afxui::systemImageList(false));
  EXPECT_TRUE(list->GetListCtrl().GetStyle() & LVS_SHAREIMAGELISTS);
  // A message through the frame reaches the log: not connected, so the blue notice.
  EXPECT_EQ(frame->sendText(CString("hello")), 0);
  CColorListBox& log = frame->m_pTraceView->traceList();
  ASSERT_EQ(log.GetCount(), 1);
  CString line;
  log.GetText(0, line);
  EXPECT_EQ(line, CString("Please connect server first..."));
  EXPECT_EQ(static_cast<COLORREF>(log.GetItemData(0)), RGB(0, 0, 255));

  // The View menu's command hides and shows the quick-connect bar, its check following it.
  EXPECT_TRUE(frame->m_wndDlgBar.IsWindowVisible());
  frame->SendMessage(WM_COMMAND, CMainFramDicomClient::kQuickConnectCommand);
  EXPECT_FALSE(frame->m_wndDlgBar.IsWindowVisible());
  frame->SendMessage(WM_COMMAND, CMainFramDicomClient::kQuickConnectCommand);
  EXPECT_TRUE(frame->m_wndDlgBar.IsWindowVisible());

  // Another call makes another frame; the facade remembers the newest.
  CMainFramDicomClient* second = open(face);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, frame);
  EXPECT_EQ(face.m_pMainWnd, second);
}

TEST_F(ClientFrame, FindsTreeItemsDepthFirstWrappingOnce) {
  CDicomClientFaceqv face;
  CMainFramDicomClient* frame = open(face);
  ASSERT_NE(frame, nullptr);
  auto* view = dynamic_cast<CTreeViewDicomClient*>(frame->m_wndSplitter2.GetPane(0, 0));
  ASSERT_NE(view, nullptr);
  CTreeCtrl& tree = view->GetTreeCtrl();
  // a (a1 (x), a2), b (x), c
  const HTREEITEM a = tree.InsertItem(u"a");
  const HTREEITEM a1 = tree.InsertItem(u"a1", a);
  const HTREEITEM x1 = tree.InsertItem(u"x", a1);
  const HTREEITEM a2 = tree.InsertItem(u"a2", a);
  const HTREEITEM b = tree.InsertItem(u"b");
  const HTREEITEM x2 = tree.InsertItem(u"x", b);
  const HTREEITEM c = tree.InsertItem(u"c");
  EXPECT_EQ(view->nextItem(a), a1);
  EXPECT_EQ(view->nextItem(x1), a2);
  EXPECT_EQ(view->nextItem(a2), b);
  EXPECT_EQ(view->nextItem(x2), c);
  EXPECT_EQ(view->nextItem(c), nullptr);
  EXPECT_EQ(view->findItemByText(CString("x"), a), x1);
  EXPECT_EQ(view->findItemByText(CString("x"), x1), x2);
  EXPECT_EQ(view->findItemByText(CString("x"), x2), x1);  // wraps to the first root item
  EXPECT_EQ(view->findItemByText(CString("a"), c), a);
  EXPECT_EQ(view->findItemByText(CString("X"), a), nullptr);  // case matters
  EXPECT_EQ(view->findItemByText(CString("b"), b), nullptr);  // back at the start
  // Null start: from the selected item.
  tree.SelectItem(a2);
  EXPECT_EQ(view->findItemByText(CString("x"), nullptr), x2);
}

TEST_F(ClientFrame, PlacementIsKeptUnlessSwitchedOff) {
  {
    CDicomClientFaceqv face;
    CMainFramDicomClient* frame = open(face);
    ASSERT_NE(frame, nullptr);
    frame->MoveWindow(40, 30, 500, 400);
    afxui::processEvents();
    frame->SendMessage(WM_CLOSE);
    afxui::processEvents();
    made.clear();
  }
  EXPECT_EQ(entry("MainFrameDICOMClientWndSet_LFT"), 40);
  EXPECT_EQ(entry("MainFrameDICOMClientWndSet_TOP"), 30);
  EXPECT_EQ(entry("MainFrameDICOMClientWndSet_RGT"), 540);
  EXPECT_EQ(entry("MainFrameDICOMClientWndSet_BTM"), 430);
  EXPECT_NE(entry("MainFrameDICOMClientWndSet_STATUS"), -1);

  // The next frame opens where the last one was closed; a left edge beyond the screen is kept
  // an icon's width inside it.
  CMainFramDicomClient probe;
  CREATESTRUCT cs;
  probe.restoreWindowPlacement(cs);
  EXPECT_EQ(cs.cx, 500);
  EXPECT_EQ(cs.cy, 400);
  setEntry("MainFrameDICOMClientWndSet", "MainFrameDICOMClientWndSet_LFT", 100000);
  setEntry("MainFrameDICOMClientWndSet", "MainFrameDICOMClientWndSet_RGT", 100500);
  probe.restoreWindowPlacement(cs);
  EXPECT_EQ(cs.x, GetSystemMetrics(SM_CXSCREEN) - 32);
  EXPECT_EQ(cs.cx, 500);

  // The saved show state becomes the application's, a minimised one too.
  {
    CWinApp app{u"ClientFrameTest"};
    app.m_nCmdShow = SW_SHOW;
    setEntry("MainFrameDICOMClientWndSet", "MainFrameDICOMClientWndSet_STATUS", SW_SHOWMINIMIZED);
    probe.restoreWindowPlacement(cs);
    EXPECT_EQ(app.m_nCmdShow, SW_SHOWMINIMIZED);
  }

  // One entry missing: the creation structure stays as it was.
  afx::profile::setString(CString("MainFrameDICOMClientWndSet"), CString("MainFrameDICOMClientWndSet_TOP"),
                          CString("-1"));
  CREATESTRUCT untouched;
  untouched.cx = 7;
  probe.restoreWindowPlacement(untouched);
  EXPECT_EQ(untouched.cx, 7);

  // Switched off: nothing read and nothing written.
  setEntry("Settings", "SavePosition", 0);
  setEntry("MainFrameDICOMClientWndSet", "MainFrameDICOMClientWndSet_TOP", 30);
  CREATESTRUCT off;
  off.cx = 9;
  probe.restoreWindowPlacement(off);
  EXPECT_EQ(off.cx, 9);
  CDicomClientFaceqv face;
  CMainFramDicomClient* frame = open(face);
  ASSERT_NE(frame, nullptr);
  frame->MoveWindow(5, 6, 300, 200);
  frame->SendMessage(WM_CLOSE);
  afxui::processEvents();
  made.clear();
  EXPECT_EQ(entry("MainFrameDICOMClientWndSet_LFT"), 100000);
}

}  // namespace
