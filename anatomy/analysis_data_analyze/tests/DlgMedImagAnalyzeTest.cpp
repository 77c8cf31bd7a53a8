// The result window: template, start-up state, save as UTF-16LE, context menu and resizing.
#include "anatomy/analysis_data_analyze/DlgMedImagAnalyze.h"

#include "anatomy/analysis_data_analyze/AnaDatAnalyze.h"

#include "afxui/DialogTemplate.h"
#include "testsupport/MenuAnswer.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using testsupport::FileDialogScript;
using testsupport::MenuAnswer;

// Drives a live result dialog through its buttons, window messages and public members, then checks
// the shown text, the saved bytes and the owner's fields. Each test builds its own ShownWindow,
// which creates the dialog before showing it, so no window state passes between tests. The text
// lives in two places, m_szResult and the rich edit control, and the tests change one and look at
// the other to pin down which of them a command uses. File dialogs, menus and message boxes are
// answered by scoped helper objects, which must exist before the click or message that needs them.
struct ShownWindow {
  CDlgMedImagAnalyze dlg;
  ShownWindow() {
    dlg.Create(CDlgMedImagAnalyze::IDD);
    dlg.ShowWindow(SW_SHOW);
  }
};

std::vector<unsigned char> utf16le(const std::u16string& units) {
  std::vector<unsigned char> b;
  for (char16_t u : units) {
    b.push_back(static_cast<unsigned char>(u & 0xFF));
    b.push_back(static_cast<unsigned char>(u >> 8));
  }
  return b;
}

TEST(DlgMedImagAnalyze, TemplateAndStartState) {
  const afxui::DialogTemplate* t = afxui::findDialogTemplate(IDD_MED_IMAG_ANALYZE);
  ASSERT_NE(t, nullptr);
  EXPECT_STREQ(t->caption, "Medical Imaging Analysis");
  EXPECT_EQ(t->cx, 215);
  EXPECT_EQ(t->cy, 312);
  EXPECT_NE(t->style & WS_THICKFRAME, 0u);
  struct Row {
    int id;
    const char* text;
    int x, y, w, h;
  } rows[] = {{IDC_MIA_RESULT, "", 2, 14, 209, 294},
              {IDC_MIA_RESET, "Reset", 2, 0, 34, 14},
              {IDC_MIA_SAVE, "Save", 39, 0, 34, 14},
              {IDOK, "Exit", 77, 0, 34, 14}};
  // Must stop the test on a mismatch, because the loop below indexes four controls.
  ASSERT_EQ(t->controls.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    const afxui::DialogControl& c = t->controls[i];
    EXPECT_EQ(int(c.id), rows[i].id);
    EXPECT_STREQ(c.text, rows[i].text);
    // The template stores a size and CRect wants edges, so both sides are converted: the Save row
    // 39, 0, 34, 14 becomes the rectangle 39, 0, 73, 14.
    EXPECT_EQ(CRect(c.x, c.y, c.x + c.cx, c.y + c.cy), CRect(rows[i].x, rows[i].y, rows[i].x + rows[i].w, rows[i].y + rows[i].h));
  }
  ShownWindow w;
  // The live caption differs from the template's "Medical Imaging Analysis", so start-up has to
  // replace it.
  CString caption;
  w.dlg.GetWindowText(caption);
  EXPECT_EQ(caption, CString("Information"));
  EXPECT_EQ(testsupport::textOf(w.dlg, IDC_MIA_RESULT), CString("No information available"));
  EXPECT_EQ(afxui::iconResourceId(w.dlg.GetIcon(TRUE)), IDI_MIA_ICON);
  EXPECT_EQ(w.dlg.m_pAnalyze, nullptr);
}

TEST(DlgMedImagAnalyze, SaveWritesUtf16LeWithoutByteOrderMark) {
  testsupport::TempDir dir;
  // A name that contains ".txt" or ".doc" is kept, and any other name gets ".doc" added: "report"
  // becomes "report.doc", while "d.txtx" contains ".txt" and stays.
  struct Case {
    const char* chosen;
    const char* written;
  } cases[] = {
      {"report", "report.doc"},
      {"a.txt", "a.txt"},
      {"b.doc", "b.doc"},
      {"c.doc.old", "c.doc.old"},  // anywhere in the name
      {"d.txtx", "d.txtx"},
      {"e.TXT", "e.TXT.doc"},  // the search is case-sensitive
  };
  ShownWindow w;
  const CString text(u"**Distance (mm)**\n 5.0000 \n\u00b5m\u8111");
  // Set without UpdateData(FALSE), so the control does not receive this text. The saved bytes then
  // prove that Save writes m_szResult and not what the control shows.
  w.dlg.m_szResult = text;
  for (const Case& c : cases) {
    // A new script for each case keeps requests() at exactly one entry per click.
    FileDialogScript files;
    files.choose(dir.file(c.chosen));
    testsupport::clickButton(w.dlg, IDC_MIA_SAVE);
    ASSERT_EQ(files.requests().size(), 1u);
    const FileDialogRequest& r = files.requests()[0];
    EXPECT_FALSE(r.open);
    EXPECT_EQ(r.filter, CString("Text file (*.doc)|*.doc|All Files(*.*)|*.*||"));
    EXPECT_EQ(r.flags & (OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT), DWORD(OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT));
    const std::string path = dir.path() + "/" + c.written;
    ASSERT_TRUE(std::filesystem::exists(path)) << c.chosen;
    // The comparison is byte for byte, so a \n must stay 0A 00 and not grow into a carriage return
    // and line feed pair.
    EXPECT_EQ(testsupport::readFileBytes(path), utf16le(u"**Distance (mm)**\n 5.0000 \n\u00b5m\u8111")) << c.chosen;
  }
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) files += e.is_regular_file();
  // Six different names must leave six files, so a stray temporary file or an extra "report"
  // without its ending would show up here.
  EXPECT_EQ(files, 6);
}

TEST(DlgMedImagAnalyze, FailedSaveIsReportedAndCancelDoesNothing) {
  testsupport::TempDir dir;
  ShownWindow w;
  w.dlg.m_szResult = "new";
  testsupport::writeFileBytes(dir.path() + "/old.txt", {1, 2, 3});
  // A directory that holds a file cannot be replaced by a saved file, which forces the write to
  // "busy.doc" to fail.
  std::filesystem::create_directory(dir.path() + "/busy.doc");
  testsupport::writeFileBytes(dir.path() + "/busy.doc/inside", {9});
  testsupport::MessageBoxRecorder messages;
  FileDialogScript files;
  // Answers are used in the order they are queued: the first click gets the cancel, the next two
  // get "busy.doc" and the missing folder. The message order checked below depends on this.
  files.cancel();
  testsupport::clickButton(w.dlg, IDC_MIA_SAVE);
  EXPECT_EQ(messages.count(), 0u);
  files.choose(dir.file("busy.doc"));
  files.choose(dir.file("no such folder/x.doc"));
  testsupport::clickButton(w.dlg, IDC_MIA_SAVE);
  testsupport::clickButton(w.dlg, IDC_MIA_SAVE);
  ASSERT_EQ(messages.count(), 2u);
  EXPECT_EQ(messages.texts()[0], CString("Save analysis result error: ") + dir.file("busy.doc"));
  EXPECT_EQ(messages.texts()[1], CString("Save analysis result error: ") + dir.file("no such folder/x.doc"));
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() + "/busy.doc"));
  EXPECT_EQ(testsupport::readFileBytes(dir.path() + "/busy.doc/inside"), std::vector<unsigned char>{9});
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 2);  // no temporary file left
  files.choose(dir.file("old.txt"));
  testsupport::clickButton(w.dlg, IDC_MIA_SAVE);
  // The old three bytes give way to exactly six, 6E 00 65 00 77 00. The message count stays at 2,
  // so a successful save says nothing.
  EXPECT_EQ(testsupport::readFileBytes(dir.path() + "/old.txt"), utf16le(u"new"));
  EXPECT_EQ(messages.count(), 2u);
}

TEST(DlgMedImagAnalyze, ContextMenuCopiesOrCutsTheWholeControlText) {
  ShownWindow w;
  w.dlg.m_szResult = "alpha beta";
  // Pushes the member's text into the control; the menu commands work on the control, which would
  // otherwise still hold the start-up text.
  w.dlg.UpdateData(FALSE);
  CRichEditCtrl& edit = w.dlg.m_richEdit;
  {
    MenuAnswer copy(ID_MIA_COPY);
    // Selects only "al", so that a command which honoured the selection would be caught by the
    // paste below.
    edit.SetSel(0, 2);
    w.dlg.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(edit.GetSafeHwnd()), MAKELPARAM(20, 30));
    ASSERT_EQ(copy.shown.size(), 1u);
    ASSERT_EQ(copy.shown[0].entries.size(), 2u);
    EXPECT_EQ(copy.shown[0].entries[0].text, CString("Copy"));
    EXPECT_EQ(copy.shown[0].entries[0].id, ID_MIA_COPY);
    EXPECT_EQ(copy.shown[0].entries[1].text, CString("Cut"));
    EXPECT_EQ(copy.shown[0].entries[1].id, ID_MIA_CUT);
    EXPECT_EQ(copy.shown[0].point, CPoint(20, 30));
  }
  // Whole text copied: pasting at the end doubles it.
  edit.SetSel(10, 10);
  // The caret stands at 10, the length of "alpha beta". Had only the selection been copied, the
  // result would be "alpha betaal".
  edit.Paste();
  EXPECT_EQ(testsupport::textOf(w.dlg, IDC_MIA_RESULT), CString("alpha betaalpha beta"));
  {
    MenuAnswer cut(ID_MIA_CUT);
    edit.SetSel(0, 1);
    w.dlg.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(edit.GetSafeHwnd()), MAKELPARAM(1, 1));
  }
  // Cut empties the control only; the kept text is unchanged.
  EXPECT_EQ(testsupport::textOf(w.dlg, IDC_MIA_RESULT), CString());
  EXPECT_EQ(w.dlg.m_szResult, CString("alpha beta"));
  // The control is empty now, so the pasted text is exactly what Cut placed on the clipboard: all
  // twenty characters, although one was selected.
  edit.Paste();
  EXPECT_EQ(testsupport::textOf(w.dlg, IDC_MIA_RESULT), CString("alpha betaalpha beta"));
}

TEST(DlgMedImagAnalyze, ResetEmptiesTheTextAndResetsTheOwner) {
  ShownWindow w;
  // m_pAnalyze is still null here, so Reset must also work without an owner.
  testsupport::clickButton(w.dlg, IDC_MIA_RESET);
  EXPECT_EQ(testsupport::textOf(w.dlg, IDC_MIA_RESULT), CString());
  CAnaDatAnalyze owner;
  // Both fields start at values that Reset has to change, otherwise the checks below would pass
  // without any work being done.
  owner.datePending = 0;
  owner.lastAnalysis = kAnalysisDistance;
  w.dlg.m_pAnalyze = &owner;
  w.dlg.m_szResult = "x";
  testsupport::clickButton(w.dlg, IDC_MIA_RESET);
  EXPECT_EQ(w.dlg.m_szResult, CString());
  EXPECT_EQ(owner.datePending, 1);
  EXPECT_EQ(owner.lastAnalysis, kAnalysisNone);
}

TEST(DlgMedImagAnalyze, ResizingKeepsTheTextTenPixelsInside) {
  ShownWindow w;
  CRect before;
  w.dlg.m_richEdit.GetWindowRect(&before);
  w.dlg.ScreenToClient(&before);
  // Grows the window first and then shrinks it, so the edges must follow in both directions: right
  // and bottom are 590 and 490, then 290 and 190.
  for (CSize size : {CSize(600, 500), CSize(300, 200)}) {
    testsupport::resizeClient(w.dlg, size.cx, size.cy);
    CRect r;
    w.dlg.m_richEdit.GetWindowRect(&r);
    w.dlg.ScreenToClient(&r);
    EXPECT_EQ(r.TopLeft(), before.TopLeft());
    EXPECT_EQ(r.right, size.cx - 10);
    EXPECT_EQ(r.bottom, size.cy - 10);
  }
}

}  // namespace
