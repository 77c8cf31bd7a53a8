// The information window on its own: modal use, its buttons, the save file, the context menu,
// resizing and the application messages.
#include "ui/DlgRichInfo.h"

#include "testsupport/MenuAnswer.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using testsupport::MenuAnswer;

using testsupport::DialogScript;
using testsupport::FileDialogScript;

// A modeless window as CRichInfoqv makes it, shown, with a known text.
struct ShownWindow {
  CDlgRichInfoqv dlg;
  ShownWindow() {
    dlg.Create(CDlgRichInfoqv::IDD);
    // update() fills the control only while the window is visible, so tests that read the control
    // need it shown.
    dlg.ShowWindow(SW_SHOW);
  }
};

// Builds the expected file: an eight-byte count, low byte first, then the UTF-16 units, low byte
// first, then a zero unit. For "abc" the count is 4 and the file has 8 + 8 bytes.
std::vector<unsigned char> savedBytes(const std::u16string& units) {
  std::vector<unsigned char> b;
  // The closing zero unit is counted too. The type must be 64 bits wide, because the loop below
  // shifts by up to 56.
  unsigned long long n = units.size() + 1;
  for (int i = 0; i < 8; ++i) b.push_back(static_cast<unsigned char>(n >> (8 * i)));
  for (char16_t u : units) {
    b.push_back(static_cast<unsigned char>(u & 0xFF));
    b.push_back(static_cast<unsigned char>(u >> 8));
  }
  b.push_back(0);
  b.push_back(0);
  return b;
}

TEST(DlgRichInfo, ModalRunShowsTextTitleAndIcon) {
  CDlgRichInfoqv dlg;
  EXPECT_EQ(dlg.m_szTitle, CString("Information"));
  EXPECT_EQ(dlg.m_szInfo, CString("No information available"));
  dlg.m_szInfo = "line one\r\nline two";
  dlg.m_szTitle = "Fit results";
  // The steps must be queued before DoModal, which returns only after a step has closed the
  // dialog.
  DialogScript script;
  script.then([](CDialog& d) {
    EXPECT_EQ(testsupport::textOf(d, IDC_RICHEDIT_INFO), CString("line one\r\nline two"));
    EXPECT_EQ(afxui::iconResourceId(d.GetIcon(TRUE)), IDI_ICON_RICHINFO);
    // Ends the modal loop; without it DoModal would keep waiting.
    testsupport::clickButton(d, IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  ASSERT_EQ(script.captions().size(), 1u);
  EXPECT_EQ(script.captions()[0], CString("Fit results"));
}

TEST(DlgRichInfo, ExitTakesTheEditedTextBackEscapeDoesNot) {
  // Both cases type the same text and differ only in how the dialog is closed, so the different
  // m_szInfo comes from the closing alone.
  struct Case {
    bool exit;
    INT_PTR result;
    const char* info;
  } cases[] = {{true, IDOK, "edited by hand"}, {false, IDCANCEL, "as given"}};
  for (const Case& c : cases) {
    CDlgRichInfoqv dlg;
    dlg.m_szInfo = "as given";
    DialogScript script;
    // Holding c by reference is fine here, because the step runs inside DoModal, within the same
    // pass of the loop.
    script.then([&c](CDialog& d) {
      testsupport::typeInto(d, IDC_RICHEDIT_INFO, "edited by hand");
      if (c.exit) testsupport::clickButton(d, IDOK);
      else afxui::input::pressEscape(d);
    });
    EXPECT_EQ(dlg.DoModal(), c.result) << c.exit;
    EXPECT_EQ(dlg.m_szInfo, CString(c.info)) << c.exit;
  }
}

TEST(DlgRichInfo, ResetEmptiesUpdateDiscardsTyping) {
  ShownWindow w;
  w.dlg.setInfo("stored");
  // Typing changes only the control; m_szInfo still holds "stored", which is what the update
  // button puts back.
  testsupport::typeInto(w.dlg, IDC_RICHEDIT_INFO, "typed, not taken");
  testsupport::clickButton(w.dlg, IDC_BTN_UPDATE);
  EXPECT_EQ(testsupport::textOf(w.dlg, IDC_RICHEDIT_INFO), CString("stored"));
  testsupport::clickButton(w.dlg, IDC_BTN_RESET);
  // Reset clears the stored text as well as the control, so a later update cannot bring the old
  // text back.
  EXPECT_EQ(w.dlg.m_szInfo, CString());
  EXPECT_EQ(testsupport::textOf(w.dlg, IDC_RICHEDIT_INFO), CString());
}

TEST(DlgRichInfo, SetAddAndUpdateRefreshCaptionAndControl) {
  ShownWindow w;
  // Setting the member does not change the caption by itself; the refresh done by setInfo and
  // addResults does.
  w.dlg.m_szTitle = "Log";
  w.dlg.setInfo("a");
  w.dlg.addResults("b");
  CString caption;
  w.dlg.GetWindowText(caption);
  EXPECT_EQ(caption, CString("Log"));
  EXPECT_EQ(testsupport::textOf(w.dlg, IDC_RICHEDIT_INFO), CString("ab"));
  // Written straight into the members, past setInfo, so the screen changes only when update() is
  // called.
  w.dlg.m_szInfo = "c";
  w.dlg.m_szTitle = "Later";
  EXPECT_EQ(w.dlg.update(), 1);
  w.dlg.GetWindowText(caption);
  EXPECT_EQ(caption, CString("Later"));
  EXPECT_EQ(testsupport::textOf(w.dlg, IDC_RICHEDIT_INFO), CString("c"));
  // Hidden: update leaves the control as it was.
  w.dlg.ShowWindow(SW_HIDE);
  w.dlg.m_szInfo = "d";
  w.dlg.update();
  EXPECT_EQ(testsupport::textOf(w.dlg, IDC_RICHEDIT_INFO), CString("c"));
}

TEST(DlgRichInfo, ExitAndCloseBoxOnlyHideTheModelessWindow) {
  ShownWindow w;
  w.dlg.setInfo("kept");
  testsupport::clickButton(w.dlg, IDOK);
  EXPECT_FALSE(w.dlg.IsWindowVisible());
  // The handle outlives both ways of closing, so the owner can show the same window again with its
  // text.
  EXPECT_TRUE(::IsWindow(w.dlg.GetSafeHwnd()));
  EXPECT_EQ(w.dlg.m_szInfo, CString("kept"));
  // Shown again, so that the close box has a visible window to hide.
  w.dlg.ShowWindow(SW_SHOW);
  afxui::input::closeBox(w.dlg);
  EXPECT_FALSE(w.dlg.IsWindowVisible());
  EXPECT_TRUE(::IsWindow(w.dlg.GetSafeHwnd()));
}

TEST(DlgRichInfo, SaveWritesCountAndUnitsOfTheStoredText) {
  testsupport::TempDir dir;
  // ".doc" is added when the chosen name holds neither ending: "report" becomes "report.doc",
  // while "a.txt" stays as it is.
  struct Case {
    const char* chosen;
    const char* written;
  } cases[] = {
      {"report", "report.doc"},
      {"a.txt", "a.txt"},
      {"b.doc", "b.doc"},
      {"c.TXT", "c.TXT.doc"},  // the search is case-sensitive
  };
  ShownWindow w;
  w.dlg.setInfo("abc");
  for (const Case& c : cases) {
    // A new script for each pass, so requests() holds just the one request of this save.
    FileDialogScript files;
    files.choose(dir.file(c.chosen));
    testsupport::clickButton(w.dlg, IDC_BTN_SAVE);
    ASSERT_EQ(files.requests().size(), 1u);
    const FileDialogRequest& r = files.requests()[0];
    EXPECT_FALSE(r.open);
    EXPECT_EQ(r.filter, CString("Text file (*.doc)|*.doc|All Files(*.*)|*.*||"));
    // The dialog gets no default extension, so the added ending is the work of the window's own
    // code.
    EXPECT_TRUE(r.defaultExtension.IsEmpty());
    // Only these two flags are masked out and compared; others may be set as well.
    EXPECT_EQ(r.flags & (OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT), DWORD(OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT));
    std::string path = dir.path() + "/" + c.written;
    ASSERT_TRUE(std::filesystem::exists(path)) << c.chosen;
    EXPECT_EQ(testsupport::readFileBytes(path), savedBytes(u"abc")) << c.chosen;
  }
  // 8 + 8 bytes for three characters, nothing left beside the targets.
  EXPECT_EQ(std::filesystem::file_size(dir.path() + "/report.doc"), 16u);
  int files = 0;
  // Each regular file adds 1. Four names were saved, so a fifth file would be a leftover.
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) files += e.is_regular_file();
  EXPECT_EQ(files, 4);
}

// "Save" writes what the window shows: the typing, taken back as "Exit" takes it; text a worker
// appended while the control was not refreshed stays after it, and without typing the stored
// text (appended text included) is written as it stands.
TEST(DlgRichInfo, SaveWritesTheTypingAndKeepsTextAppendedSince) {
  testsupport::TempDir dir;
  // In the second case the control was filled with "stored", then "typed" replaced that and
  // ";appended" went to the stored text only. Saving has to join the two as "typed;appended" and
  // lose neither.
  struct Case {
    const char* typed;      // nullptr: nothing typed
    const char* appended;   // posted after the control was filled, nullptr: nothing
    const char16_t* saved;
  } cases[] = {
      {"a note typed in", nullptr, u"a note typed in"},
      {"typed", ";appended", u"typed;appended"},
      {nullptr, ";appended", u"stored;appended"},
      {nullptr, nullptr, u"stored"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed ? c.typed : "(nothing typed)");
    ShownWindow w;
    w.dlg.setInfo("stored");
    if (c.typed) testsupport::typeInto(w.dlg, IDC_RICHEDIT_INFO, c.typed);
    // SendMessage returns after the handler has run, so the text is appended before the save. The
    // CString goes to the window, which frees it, so the test must not delete it.
    if (c.appended) ASSERT_EQ(w.dlg.SendMessage(WM_RICHINFO_ADDTEXT, reinterpret_cast<WPARAM>(new CString(c.appended)), 0), 1);
    FileDialogScript files;
    files.choose(dir.file("note.txt"));
    testsupport::clickButton(w.dlg, IDC_BTN_SAVE);
    EXPECT_EQ(testsupport::readFileBytes(dir.path() + "/note.txt"), savedBytes(c.saved));
    // Saving also takes the joined text into m_szInfo; otherwise the update below would bring back
    // the old one.
    EXPECT_EQ(w.dlg.m_szInfo, CString(c.saved));
    // The window shows what was saved, and "Update" keeps it.
    testsupport::clickButton(w.dlg, IDC_BTN_UPDATE);
    EXPECT_EQ(testsupport::textOf(w.dlg, IDC_RICHEDIT_INFO), CString(c.saved));
  }
}

TEST(DlgRichInfo, SaveKeepsNonAsciiUnitsAndAnEmptyText) {
  testsupport::TempDir dir;
  ShownWindow w;
  // Seven units, each written as two bytes whatever the character, and the line end stays CR LF.
  // With the closing zero the count is 8 and the file has 24 bytes.
  w.dlg.setInfo(CString(u"\u8111\u78c1 \u00b5V\r\n"));
  FileDialogScript files;
  files.choose(dir.file("cn.txt"));
  testsupport::clickButton(w.dlg, IDC_BTN_SAVE);
  EXPECT_EQ(testsupport::readFileBytes(dir.path() + "/cn.txt"), savedBytes(u"\u8111\u78c1 \u00b5V\r\n"));
  // An empty text still makes a file: the count 1 and the zero unit, 10 bytes in all.
  w.dlg.setInfo("");
  files.choose(dir.file("empty.txt"));
  testsupport::clickButton(w.dlg, IDC_BTN_SAVE);
  EXPECT_EQ(testsupport::readFileBytes(dir.path() + "/empty.txt"), savedBytes(u""));
}

TEST(DlgRichInfo, FailedOrCancelledSaveLeavesTheDiskAsItWas) {
  testsupport::TempDir dir;
  ShownWindow w;
  w.dlg.setInfo("new text");
  // Overwriting an existing file: the old contents stay until the new file is complete.
  testsupport::writeFileBytes(dir.path() + "/old.txt", {1, 2, 3});
  // A target that cannot be replaced (a folder of that name, with a file in it).
  std::filesystem::create_directory(dir.path() + "/busy.doc");
  testsupport::writeFileBytes(dir.path() + "/busy.doc/inside", {9});
  FileDialogScript files;
  // One answer for each of the three clicks below, in this order: a cancel, a target that is a
  // folder, and a path whose folder does not exist.
  files.cancel();
  files.choose(dir.file("busy.doc"));
  files.choose(dir.file("no such folder/x.doc"));
  testsupport::MessageBoxRecorder boxes;
  for (int i = 0; i < 3; ++i) testsupport::clickButton(w.dlg, IDC_BTN_SAVE);
  EXPECT_EQ(files.requests().size(), 3u);
  // A cancel says nothing; each failed save names its file.
  const std::vector<CString> said = {CString("The file ") + dir.file("busy.doc") + " could not be saved!",
                                     CString("The file ") + dir.file("no such folder/x.doc") + " could not be saved!"};
  // Three clicks but two messages, in the order of the failed saves.
  EXPECT_EQ(boxes.texts(), said);
  EXPECT_EQ(testsupport::readFileBytes(dir.path() + "/old.txt"), (std::vector<unsigned char>{1, 2, 3}));
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() + "/busy.doc"));
  EXPECT_EQ(testsupport::readFileBytes(dir.path() + "/busy.doc/inside"), std::vector<unsigned char>{9});
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  // old.txt and busy.doc; the file inside busy.doc is not counted, as the iterator does not go
  // into folders.
  EXPECT_EQ(entries, 2);  // no temporary file left behind
  EXPECT_EQ(w.dlg.m_szInfo, CString("new text"));
  // The same text over the old file replaces it whole.
  boxes.clear();
  files.choose(dir.file("old.txt"));
  testsupport::clickButton(w.dlg, IDC_BTN_SAVE);
  EXPECT_EQ(testsupport::readFileBytes(dir.path() + "/old.txt"), savedBytes(u"new text"));
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(DlgRichInfo, ContextMenuCutsAndCopiesTheSelection) {
  ShownWindow w;
  w.dlg.setInfo("alpha beta");
  CRichEditCtrl& edit = w.dlg.m_richEdit;
  {
    // The answer must be in place before WM_CONTEXTMENU is sent, since the menu is shown and
    // answered inside that SendMessage.
    MenuAnswer copy(ID_REDIT_COPY);
    // The end is exclusive: 0 to 5 is "alpha" without the blank.
    edit.SetSel(0, 5);
    w.dlg.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(edit.GetSafeHwnd()), MAKELPARAM(20, 30));
    ASSERT_EQ(copy.shown.size(), 1u);
    ASSERT_EQ(copy.shown[0].entries.size(), 2u);
    EXPECT_EQ(copy.shown[0].entries[0].text, CString("Cut"));
    EXPECT_EQ(copy.shown[0].entries[0].id, ID_REDIT_CUT);
    EXPECT_EQ(copy.shown[0].entries[1].text, CString("Copy"));
    EXPECT_EQ(copy.shown[0].point, CPoint(20, 30));
    EXPECT_EQ(testsupport::textOf(w.dlg, IDC_RICHEDIT_INFO), CString("alpha beta"));
  }
  {
    // Paste the copied word at the end, then cut the first word away.
    edit.SetSel(10, 10);
    edit.Paste();
    EXPECT_EQ(testsupport::textOf(w.dlg, IDC_RICHEDIT_INFO), CString("alpha betaalpha"));
    MenuAnswer cut(ID_REDIT_CUT);
    // Six characters, "alpha " with its blank, which leaves "betaalpha".
    edit.SetSel(0, 6);
    w.dlg.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(edit.GetSafeHwnd()), MAKELPARAM(1, 1));
    EXPECT_EQ(testsupport::textOf(w.dlg, IDC_RICHEDIT_INFO), CString("betaalpha"));
  }
  {
    // 0 stands for a menu closed without a choice. The whole text is selected, so a cut made by
    // mistake would empty the control.
    MenuAnswer dismissed(0);
    edit.SetSel(0, -1);
    w.dlg.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(edit.GetSafeHwnd()), MAKELPARAM(1, 1));
    EXPECT_EQ(testsupport::textOf(w.dlg, IDC_RICHEDIT_INFO), CString("betaalpha"));
  }
  // Only the stored text is what "Update" shows again.
  testsupport::clickButton(w.dlg, IDC_BTN_UPDATE);
  EXPECT_EQ(testsupport::textOf(w.dlg, IDC_RICHEDIT_INFO), CString("alpha beta"));
}

TEST(DlgRichInfo, ResizingKeepsTheTextTenPixelsInside) {
  ShownWindow w;
  CRect before;
  w.dlg.m_richEdit.GetWindowRect(&before);
  // GetWindowRect gives screen coordinates; only in client coordinates can the edges be compared
  // with the client size.
  w.dlg.ScreenToClient(&before);
  // Once larger and once smaller. Left and top stay, and the other edges follow: 600 by 500 gives
  // 590 and 490.
  for (CSize size : {CSize(600, 500), CSize(300, 200)}) {
    testsupport::resizeClient(w.dlg, size.cx, size.cy);
    CRect r;
    w.dlg.m_richEdit.GetWindowRect(&r);
    w.dlg.ScreenToClient(&r);
    EXPECT_EQ(r.left, before.left);
    EXPECT_EQ(r.top, before.top);
    EXPECT_EQ(r.right, size.cx - 10);
    EXPECT_EQ(r.bottom, size.cy - 10);
  }
}

TEST(DlgRichInfo, PostedTextsAreAppliedOnTheWindowsThreadWithoutRefresh) {
  ShownWindow w;
  w.dlg.setInfo("start;");
  HWND h = w.dlg.GetSafeHwnd();
  // A posted message is handled later, so the text must live on the heap. The window owns it from
  // here on and frees it.
  ASSERT_TRUE(::PostMessage(h, WM_RICHINFO_ADDTEXT, reinterpret_cast<WPARAM>(new CString("more;")), 0));
  // A null text pointer means no new text, so only the title is in question here, and it is empty.
  ASSERT_TRUE(::PostMessage(h, WM_RICHINFO_SETTEXT, 0, reinterpret_cast<LPARAM>(new CString(""))));
  EXPECT_EQ(w.dlg.m_szInfo, CString("start;"));  // nothing before the queue runs
  afxui::processEvents();
  EXPECT_EQ(w.dlg.m_szInfo, CString("start;more;"));
  EXPECT_EQ(w.dlg.m_szTitle, CString("Information"));  // an empty title changes nothing
  // The handlers change m_szInfo but leave the control alone, so it shows "start;" until the next
  // refresh.
  EXPECT_EQ(testsupport::textOf(w.dlg, IDC_RICHEDIT_INFO), CString("start;"));
  EXPECT_EQ(w.dlg.SendMessage(WM_RICHINFO_SETTEXT, reinterpret_cast<WPARAM>(new CString("replaced")),
                              reinterpret_cast<LPARAM>(new CString("New title"))),
            1);
  EXPECT_EQ(w.dlg.m_szInfo, CString("replaced"));
  EXPECT_EQ(w.dlg.m_szTitle, CString("New title"));
  // Both pointers null: the message still counts as handled, and text and title stay.
  EXPECT_EQ(w.dlg.SendMessage(WM_RICHINFO_SETTEXT, 0, 0), 1);
  EXPECT_EQ(w.dlg.m_szInfo, CString("replaced"));
}

}  // namespace
