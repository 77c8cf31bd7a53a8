// The application: the command line and what it starts, the recent-file list (order, size,
// what it keeps between runs, its menu entries), files and folders dropped on the main
// window, a view's timer and the event loop that ends with the main window.
#include "afxui/WinApp.h"

#include "NoteApp.h"
#include "afx/ProfileSettings.h"
#include "afxui/Dialog.h"
#include "afxui/Drop.h"
#include "afxui/FrameInput.h"
#include "afxui/Print.h"
#include "afxui/Ui.h"
#include "testsupport/PrintSupport.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace noteapp {
namespace {

using testsupport::MessageBoxRecorder;

TEST(CommandLine, ParametersBecomeTheShellCommandAndItsFiles) {
  struct Case {
    std::vector<const char*> args;
    int command;
    const char* file;
    const char* printer;
    const char* port;
    BOOL splash;
    BOOL embedded;
  } cases[] = {
      {{}, CCommandLineInfo::FileNew, "", "", "", TRUE, FALSE},
      {{"a.meg"}, CCommandLineInfo::FileOpen, "a.meg", "", "", TRUE, FALSE},
      // An absolute path is a file, even where it starts like a switch.
      {{"/home/lab/run.meg"}, CCommandLineInfo::FileOpen, "/home/lab/run.meg", "", "", TRUE, FALSE},
      {{"/proc/data.meg"}, CCommandLineInfo::FileOpen, "/proc/data.meg", "", "", TRUE, FALSE},
      {{"-p", "/data/x.meg"}, CCommandLineInfo::FilePrint, "/data/x.meg", "", "", TRUE, FALSE},
      {{"/P", "x.meg"}, CCommandLineInfo::FilePrint, "x.meg", "", "", TRUE, FALSE},
      {{"/pt", "x.meg", "Laser", "drv", "lp0"}, CCommandLineInfo::FilePrintTo, "x.meg", "Laser", "lp0", TRUE, FALSE},
      {{"-Embedding"}, CCommandLineInfo::FileNew, "", "", "", FALSE, TRUE},
      {{"/dde"}, CCommandLineInfo::FileDDE, "", "", "", TRUE, FALSE},
      {{"/Register"}, CCommandLineInfo::AppRegister, "", "", "", TRUE, FALSE},
      {{"-unregserver"}, CCommandLineInfo::AppUnregister, "", "", "", TRUE, FALSE},
      {{"a.meg", "b.meg"}, CCommandLineInfo::FileOpen, "a.meg", "", "", TRUE, FALSE},  // the first file counts
  };
  for (const Case& c : cases) {
    CWinApp app(u"Test");
    std::vector<CString> args;
    for (const char* a : c.args) args.emplace_back(a);
    app.SetCommandLine(args);
    CCommandLineInfo info;
    app.ParseCommandLine(info);
    const std::string what = c.args.empty() ? std::string("(none)") : std::string(c.args[0]);
    EXPECT_EQ(info.m_nShellCommand, c.command) << what;
    EXPECT_EQ(info.m_strFileName, CString(c.file)) << what;
    EXPECT_EQ(info.m_strPrinterName, CString(c.printer)) << what;
    EXPECT_EQ(info.m_strPortName, CString(c.port)) << what;
    EXPECT_EQ(info.m_bShowSplash, c.splash) << what;
    EXPECT_EQ(info.m_bRunEmbedded, c.embedded) << what;
  }
}

class WinAppTest : public NoteAppTest {
 protected:
  CCommandLineInfo parse(std::vector<CString> args) {
    app->SetCommandLine(args);
    CCommandLineInfo info;
    app->ParseCommandLine(info);
    return info;
  }
  std::vector<CString> recentFiles() {
    std::vector<CString> out;
    for (int i = 0; i < app->m_pRecentFileList->GetCount(); ++i) out.push_back((*app->m_pRecentFileList)[i]);
    return out;
  }
  // A fresh application reading the same settings, as the next start of the program.
  void restart() {
    app->ExitInstance();
    app.reset();
    app = std::make_unique<CNoteApp>();
    ASSERT_TRUE(app->InitInstance());
  }
};

TEST_F(WinAppTest, TheShellCommandMakesANewDocumentOpensAFileOrPrintsIt) {
  CCommandLineInfo none = parse({});
  EXPECT_TRUE(app->ProcessShellCommand(none));
  EXPECT_EQ(app->GetOpenDocumentCount(), 1);
  const CString note = writeNote("start.note", "hello");
  CCommandLineInfo open = parse({note});
  EXPECT_TRUE(app->ProcessShellCommand(open));
  ASSERT_NE(activeDoc(), nullptr);
  EXPECT_EQ(activeDoc()->text, CString("hello"));
  {
    MessageBoxRecorder boxes;
    CCommandLineInfo missing = parse({tmp.file("missing.note")});
    EXPECT_FALSE(app->ProcessShellCommand(missing));  // the program would end here
    EXPECT_EQ(boxes.count(), 1u);
  }
  // Printing from the command line prints the file and ends the program.
  const CString pdf = tmp.file("printed.pdf");
  afxui::choosePrinter(CString(), pdf);
  CCommandLineInfo print = parse({CString("/p"), note});
  EXPECT_FALSE(app->ProcessShellCommand(print));
  EXPECT_EQ(testsupport::pdfPageCount(pdf.toUtf8()), 1);
}

TEST_F(WinAppTest, RecentFilesKeepTheNewestFirstWithoutDuplicatesUpToTheirSize) {
  for (int i = 1; i <= 11; ++i) app->AddToRecentFileList(tmp.file("f" + std::to_string(i) + ".note"));
  std::vector<CString> expected;
  for (int i = 11; i >= 3; --i) expected.push_back(tmp.file("f" + std::to_string(i) + ".note"));
  EXPECT_EQ(recentFiles(), expected);
  // Again, spelled another way: it moves to the front.
  app->AddToRecentFileList(CString(tmp.path() + "/./f5.note"));
  EXPECT_EQ(recentFiles().front(), tmp.file("f5.note"));
  EXPECT_EQ(recentFiles().size(), 9u);
  EXPECT_EQ(recentFiles()[1], tmp.file("f11.note"));
}

TEST_F(WinAppTest, RecentFilesAreKeptForTheNextStart) {
  const CString a = writeNote("a.note", "a"), b = writeNote("b.note", "b"), c = writeNote("c.note", "c");
  // Bringing back a document that is open (b) does not reorder the list, as in MFC.
  for (const CString& p : {a, b, c, b}) ASSERT_NE(app->OpenDocumentFile(p), nullptr);
  EXPECT_EQ(recentFiles(), (std::vector<CString>{c, b, a}));
  restart();
  EXPECT_EQ(recentFiles(), (std::vector<CString>{c, b, a}));
  EXPECT_EQ(afx::profile::getString("Recent File List", "File1"), c);
  EXPECT_EQ(afx::profile::getString("Recent File List", "File3"), a);
}

TEST_F(WinAppTest, TheFileMenuListsRecentFilesAndOpensThem) {
  // No recent files yet: the placeholder, disabled.
  std::vector<afxui::PopupMenuEntry> file = afxui::input::openMenu(main(), 0);
  ASSERT_GE(file.size(), 4u);
  EXPECT_EQ(file[3].text, CString("Recent File"));
  EXPECT_FALSE(file[3].enabled);
  const CString a = writeNote("a.note", "a"), b = writeNote("b.note", "b");
  ASSERT_NE(app->OpenDocumentFile(a), nullptr);
  ASSERT_NE(app->OpenDocumentFile(b), nullptr);
  command(ID_FILE_CLOSE);
  command(ID_FILE_CLOSE);
  file = afxui::input::openMenu(main(), 0);
  ASSERT_GE(file.size(), 5u);
  // Entries shortened in the middle to 30 characters when the path is longer: the first folder,
  // "...", and the name.
  auto shown = [](const CString& path) {
    CString name = path.Mid(path.ReverseFind(u'/') + 1);
    return path.GetLength() <= 30 ? path : path.Left(path.Find(u'/', 1)) + CString("/.../") + name;
  };
  EXPECT_EQ(file[3].id, ID_FILE_MRU_FILE1);
  EXPECT_EQ(file[3].text, CString("&1 ") + shown(b));
  EXPECT_EQ(file[4].id, ID_FILE_MRU_FILE1 + 1);
  EXPECT_EQ(file[4].text, CString("&2 ") + shown(a));
  EXPECT_TRUE(file[4].enabled);
  // Opened again from the menu; it moves to the front.
  EXPECT_TRUE(afxui::input::chooseMenuCommand(main(), ID_FILE_MRU_FILE1 + 1));
  ASSERT_NE(activeDoc(), nullptr);
  EXPECT_EQ(activeDoc()->GetPathName(), a);
  EXPECT_EQ(recentFiles(), (std::vector<CString>{a, b}));
  // A recent file that is gone leaves the list when it cannot be opened.
  command(ID_FILE_CLOSE);
  std::filesystem::remove(b.toUtf8());
  MessageBoxRecorder boxes;
  EXPECT_TRUE(afxui::input::chooseMenuCommand(main(), ID_FILE_MRU_FILE1 + 1));
  EXPECT_EQ(boxes.count(), 1u);
  EXPECT_EQ(recentFiles(), std::vector<CString>{a});
}

TEST(DropHandle, GivesTheCountAndEachPathCutToTheBuffer) {
  HDROP drop = afxui::makeDrop({CString("/data/a.meg"), CString("/data/folder")}, CPoint(5, 7));
  EXPECT_EQ(DragQueryFile(drop, 0xFFFFFFFFu, nullptr, 0), 2u);
  EXPECT_EQ(DragQueryFile(drop, 0, nullptr, 0), 11u);
  TCHAR buffer[8];
  EXPECT_EQ(DragQueryFile(drop, 1, buffer, 8), 7u);
  EXPECT_EQ(CString(buffer), CString("/data/f"));
  EXPECT_EQ(DragQueryFile(drop, 2, buffer, 8), 0u);
  POINT at{};
  EXPECT_TRUE(DragQueryPoint(drop, &at));
  EXPECT_EQ(at.x, 5);
  EXPECT_EQ(at.y, 7);
  DragFinish(drop);
  // A finished handle reads as empty.
  EXPECT_EQ(DragQueryFile(drop, 0xFFFFFFFFu, nullptr, 0), 0u);
}

TEST_F(WinAppTest, FilesAndFoldersDroppedOnTheMainWindowArriveInOrder) {
  const CString a = writeNote("a.note", "a");
  std::filesystem::create_directory(tmp.path() + "/folder.ds");
  const CString folder = tmp.file("folder.ds");
  const CString b = writeNote("b.note", "b");
  ASSERT_TRUE(afxui::input::dropFiles(main(), {a, folder + "/", b}));
  EXPECT_EQ(main().dropped, (std::vector<CString>{a, folder, b}));
  // Also when they are dropped over a document's window.
  ASSERT_NE(newDoc(), nullptr);
  main().dropped.clear();
  const CRect area = afxui::input::clientArea(main());
  CPoint inside(area.left + 20, area.top + 20);
  main().ScreenToClient(&inside);
  ASSERT_TRUE(afxui::input::dropFiles(main(), {b, a}, inside));
  EXPECT_EQ(main().dropped, (std::vector<CString>{b, a}));
}

TEST_F(WinAppTest, TheFramesOwnDropHandlerOpensTheDroppedFiles) {
  main().openDrops = true;
  const CString a = writeNote("a.note", "first"), b = writeNote("b.note", "second");
  ASSERT_TRUE(afxui::input::dropFiles(main(), {a, b}));
  EXPECT_EQ(app->GetOpenDocumentCount(), 2);
  ASSERT_NE(activeDoc(), nullptr);
  EXPECT_EQ(activeDoc()->text, CString("second"));
}

TEST_F(WinAppTest, AViewsTimerTicksUntilItIsKilled) {
  ASSERT_NE(newDoc(), nullptr);
  CNoteView* view = activeView();
  EXPECT_EQ(view->SetTimer(101, 5), 101u);
  EXPECT_TRUE(testsupport::pumpUntil([&] { return view->ticks.size() >= 2; }));
  for (int i = 0; i < 20; ++i) afxui::processEvents();
  EXPECT_EQ(view->ticks, (std::vector<UINT_PTR>{101, 101}));  // the handler killed it at the second
  // A timer still running goes with its window.
  view->SetTimer(102, 5);
  command(ID_FILE_CLOSE);
  for (int i = 0; i < 20; ++i) afxui::processEvents();
}

const afxui::DialogTemplateRegistration registerWaitDialog({
    .id = 9510, .caption = "Waiting", .cx = 100, .cy = 40,
    .controls = {{IDOK, afxui::Control::DefPushButton, "OK", 25, 20, 50, 14}}});

TEST_F(WinAppTest, AViewsTimerTicksWhileAModalDialogIsOpen) {
  ASSERT_NE(newDoc(), nullptr);
  CNoteView* view = activeView();
  CDialog waiting(9510);
  view->onTick = [&] {
    if (view->ticks.size() == 2) waiting.EndDialog(IDOK);
  };
  view->SetTimer(101, 5);
  const afxui::ModalDriver previous = afxui::setModalDriver({});  // the real modal loop
  EXPECT_EQ(waiting.DoModal(), IDOK);
  afxui::setModalDriver(previous);
  EXPECT_EQ(view->ticks.size(), 2u);
  view->onTick = nullptr;
}

TEST_F(WinAppTest, TheEventLoopEndsWhenTheMainWindowCloses) {
  ASSERT_NE(newDoc(), nullptr);
  EXPECT_TRUE(main().PostMessage(WM_CLOSE));
  EXPECT_EQ(app->Run(), 0);
  EXPECT_EQ(app->m_pMainWnd, nullptr);
  EXPECT_EQ(CNoteDoc::alive, 0);
}

}  // namespace
}  // namespace noteapp
