// Documents of the MDI application: opening (the same file twice, failures), new documents'
// titles, Save and Save As with the overwrite question, failed saves, the save question on
// closing, and several views of one document.
#include "afxui/DocTemplate.h"

#include "NoteApp.h"
#include "afx/MessageBox.h"
#include "afxui/FrameInput.h"
#include "afxui/Ui.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace noteapp {
namespace {

using testsupport::FileDialogScript;
using testsupport::MessageBoxRecorder;

class DocTemplateTest : public NoteAppTest {
 protected:
  int childFrames() { return static_cast<int>(main().childFrames().size()); }
  // The cast gives null for a failed open and also for a document of another class, so tests that
  // go on to use the result assert it first.
  CNoteDoc* open(const CString& path) { return dynamic_cast<CNoteDoc*>(app->OpenDocumentFile(path)); }
  // Returns the stored bytes, not the note's text, so a before/after comparison shows whether a
  // file was touched without knowing its format.
  std::string readText(const CString& path) {
    const std::vector<unsigned char> b = testsupport::readFileBytes(path.toUtf8());
    return std::string(b.begin(), b.end());
  }
};

TEST_F(DocTemplateTest, OpeningAFileThatIsOpenAlreadyBringsItsDocumentBack) {
  const CString a = writeNote("a.note", "alpha");
  const CString b = writeNote("b.note", "beta");
  CNoteDoc* first = open(a);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->text, CString("alpha"));
  EXPECT_EQ(first->GetTitle(), CString("a.note"));
  EXPECT_FALSE(first->IsModified());
  ASSERT_NE(open(b), nullptr);
  // With b.note in front, the later check that a.note is active can only pass if reopening it
  // switched documents.
  EXPECT_NE(activeDoc(), first);
  // The same file, also spelled another way: the open document, activated; no second one.
  const CString other = CString(tmp.path() + "/sub/../a.note");
  EXPECT_EQ(open(other), first);
  EXPECT_EQ(activeDoc(), first);
  EXPECT_EQ(open(a), first);
  EXPECT_EQ(app->GetOpenDocumentCount(), 2);
  EXPECT_EQ(childFrames(), 2);
  EXPECT_EQ(CNoteDoc::alive, 2);
}

TEST_F(DocTemplateTest, AFailedOpenLeavesNoDocumentAndNoFrame) {
  ASSERT_NE(newDoc(), nullptr);  // an open document stays as it was
  const CString good = writeNote("good.note", "fine");
  const CString garbage = tmp.file("garbage.note");
  testsupport::writeFileBytes(garbage.toUtf8(), {0xFF, 0xFE, 0xFF, 0x40});  // a string longer than the file
  struct Case {
    const char* what;
    CString path;
    bool failOpen, throwOnLoad, throwFromOpen;
    // A refusal by return value is expected to stay silent; an exception, a missing file and a
    // damaged one give one message box each.
    size_t messages;
  } cases[] = {
      {"OnOpenDocument says no", good, true, false, false, 0},
      {"Serialize throws", good, false, true, false, 1},
      {"OnOpenDocument throws", good, false, false, true, 1},
      {"a missing file", tmp.file("missing.note"), false, false, false, 1},
      {"a damaged file", garbage, false, false, false, 1},
  };
  for (const Case& c : cases) {
    // The switches are static, so all three are set in each round; otherwise throwOnLoad from the
    // second case would still be on in the third.
    CNoteDoc::failOpen = c.failOpen;
    CNoteDoc::throwOnLoad = c.throwOnLoad;
    CNoteDoc::throwFromOpen = c.throwFromOpen;
    MessageBoxRecorder boxes;
    // Calls the application directly, because open() would also turn a document of the wrong class
    // into null and hide it.
    EXPECT_EQ(app->OpenDocumentFile(c.path), nullptr) << c.what;
    EXPECT_EQ(boxes.count(), c.messages) << c.what;
    // The new document made at the start is the one expected here: 0 would mean the failed open
    // closed it, 2 that a half-opened document stayed behind.
    EXPECT_EQ(app->GetOpenDocumentCount(), 1) << c.what;
    EXPECT_EQ(childFrames(), 1) << c.what;
    EXPECT_EQ(CNoteDoc::alive, 1) << c.what;
    EXPECT_EQ(CNoteView::alive, 1) << c.what;
    EXPECT_EQ(app->m_pRecentFileList->GetCount(), 0) << c.what;
  }
  // Opening good.note now shows that its three failures came from the switches and not from the
  // file itself.
  CNoteDoc::failOpen = CNoteDoc::throwOnLoad = CNoteDoc::throwFromOpen = false;
  EXPECT_NE(open(good), nullptr);
}

TEST_F(DocTemplateTest, NewDocumentsAreNumberedAndTheirFramesShowTheTitle) {
  CNoteDoc* one = newDoc();
  CNoteDoc* two = newDoc();
  ASSERT_TRUE(one && two);
  EXPECT_EQ(one->GetTitle(), CString("Note1"));
  EXPECT_EQ(two->GetTitle(), CString("Note2"));
  EXPECT_TRUE(one->GetPathName().IsEmpty());
  CString title;
  main().MDIGetActive()->GetWindowText(title);
  EXPECT_EQ(title, CString("Note2"));
  // No update call stands between the rename and the checks: SetTitle alone must reach the child
  // frame and the main window, whose title puts "Notes Test - " before the document's.
  two->SetTitle("Renamed");
  main().MDIGetActive()->GetWindowText(title);
  EXPECT_EQ(title, CString("Renamed"));
  main().GetWindowText(title);
  EXPECT_EQ(title, CString("Notes Test - Renamed"));
}

TEST_F(DocTemplateTest, SavingANewDocumentAsksForAFileWithTheTemplatesFilter) {
  CNoteDoc* doc = newDoc();
  ASSERT_NE(doc, nullptr);
  doc->text = "saved text";
  doc->SetModifiedFlag();
  const CString path = tmp.file("first.note");
  FileDialogScript files;
  files.choose(path);
  command(ID_FILE_SAVE);
  ASSERT_EQ(files.requests().size(), 1u);
  const FileDialogRequest& r = files.requests()[0];
  EXPECT_FALSE(r.open);
  // The suggested name is the document's title with the template's extension: Note1 and .note give
  // Note1.note.
  EXPECT_EQ(r.fileName, CString("Note1.note"));
  EXPECT_EQ(r.filter, CString("Note Files (*.note)|*.note|All Files (*.*)|*.*||"));
  EXPECT_EQ(r.defaultExtension, CString("note"));
  EXPECT_EQ(r.title, CString("Save As"));
  // A successful save gives the document the chosen path, takes the title from the file name,
  // clears the modified flag and enters the path in the recent files.
  EXPECT_EQ(doc->GetPathName(), path);
  EXPECT_EQ(doc->GetTitle(), CString("first.note"));
  EXPECT_FALSE(doc->IsModified());
  ASSERT_EQ(app->m_pRecentFileList->GetCount(), 1);
  EXPECT_EQ((*app->m_pRecentFileList)[0], path);
  // Saved again: no question, the same file.
  doc->text = "changed";
  // The text was changed without SetModifiedFlag, so this also requires the command to write a
  // document whose flag is clear.
  command(ID_FILE_SAVE);
  EXPECT_EQ(files.requests().size(), 1u);
  // The document has to be closed first: opening a path that is still open returns the document in
  // memory and would prove nothing about the file.
  command(ID_FILE_CLOSE);
  CNoteDoc* back = open(path);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->text, CString("changed"));
}

TEST_F(DocTemplateTest, SaveAsOverAnExistingFileReplacesItOnlyWhenTheUserSaysYes) {
  const CString existing = writeNote("existing.note", "old");
  const std::string before = readText(existing);
  CNoteDoc* doc = newDoc();
  ASSERT_NE(doc, nullptr);
  doc->text = "new";
  {
    // No: the dialog comes again, and the second name is used.
    FileDialogScript files;
    MessageBoxRecorder boxes(IDNO);
    // The script hands out its answers in order: existing.note, which the No turns down, then
    // other.note for the dialog that comes again.
    files.choose(existing);
    files.choose(tmp.file("other.note"));
    command(ID_FILE_SAVE_AS);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString("existing.note already exists.\nDo you want to replace it?"));
    EXPECT_EQ(boxes.types()[0], static_cast<UINT>(MB_YESNO | MB_ICONEXCLAMATION));
    ASSERT_EQ(files.requests().size(), 2u);
    EXPECT_EQ(files.requests()[1].fileName, existing);  // the dialog opens on the refused name
    EXPECT_EQ(readText(existing), before);
    EXPECT_EQ(doc->GetPathName(), tmp.file("other.note"));
  }
  {
    // Cancelled: nothing is written and the document keeps its file.
    FileDialogScript files;
    MessageBoxRecorder boxes(IDNO);
    files.choose(existing);
    files.cancel();
    command(ID_FILE_SAVE_AS);
    EXPECT_EQ(readText(existing), before);
    // The path is still the one from the block above; the three blocks share one document and
    // depend on their order.
    EXPECT_EQ(doc->GetPathName(), tmp.file("other.note"));
  }
  {
    FileDialogScript files;
    MessageBoxRecorder boxes(IDYES);
    files.choose(existing);
    command(ID_FILE_SAVE_AS);
    EXPECT_EQ(boxes.count(), 1u);
    EXPECT_NE(readText(existing), before);
    EXPECT_EQ(doc->GetPathName(), existing);
  }
}

TEST_F(DocTemplateTest, AFailedSaveSaysSoAndKeepsTheFileThatWasThere) {
  const CString path = writeNote("kept.note", "old");
  const std::string before = readText(path);
  CNoteDoc* doc = open(path);
  ASSERT_NE(doc, nullptr);
  doc->text = "new";
  doc->SetModifiedFlag();
  // The document now throws while it is being stored, so the old bytes survive only if the target
  // is not emptied before storing has succeeded.
  CNoteDoc::throwOnStore = true;
  MessageBoxRecorder boxes;
  command(ID_FILE_SAVE);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Unexpected error while reading or writing the file."));
  EXPECT_EQ(readText(path), before);
  // The flag must stay set after a failed save, or the document could later be closed without a
  // question and the change lost.
  EXPECT_TRUE(doc->IsModified());
  // Save As of the failing document over another file keeps that file as well.
  const CString other = writeNote("other.note", "other");
  const std::string otherBefore = readText(other);
  FileDialogScript files;
  // Yes to the overwrite question lets the save go ahead, so other.note is kept because of the
  // failed store and not because the user refused.
  boxes.answer(IDYES);
  files.choose(other);
  command(ID_FILE_SAVE_AS);
  EXPECT_EQ(readText(other), otherBefore);
  EXPECT_EQ(doc->GetPathName(), path);
  // No temporary file is left beside them.
  for (const auto& e : std::filesystem::directory_iterator(tmp.path())) {
    const std::string name = e.path().filename().string();
    EXPECT_TRUE(name == "kept.note" || name == "other.note" || name == "settings.ini") << name;
  }
}

TEST_F(DocTemplateTest, ClosingAModifiedDocumentAsksWhetherToSaveIt) {
  struct Case {
    int answer;
    bool closed;
    bool saved;
  } cases[] = {{IDCANCEL, false, false}, {IDNO, true, false}, {IDYES, true, true}};
  int n = 0;
  for (const Case& c : cases) {
    CNoteDoc* doc = newDoc();
    ASSERT_NE(doc, nullptr);
    doc->SetModifiedFlag();
    const CString title = doc->GetTitle();
    // A new name per round, closed1.note to closed3.note, keeps the existence check from seeing a
    // file of an earlier round.
    const CString path = tmp.file("closed" + std::to_string(++n) + ".note");
    MessageBoxRecorder boxes(c.answer);
    FileDialogScript files;
    // Queued in all rounds but used only after Yes: a new document has no path, so saving it has
    // to ask for one.
    files.choose(path);
    // Counted per round because the cancelled document stays open: the counts go from 1 to 1 for
    // Cancel, then from 2 to 1 for No and again for Yes.
    const int before = app->GetOpenDocumentCount();
    command(ID_FILE_CLOSE);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString("Save changes to ") + title + "?");
    EXPECT_EQ(boxes.types()[0], static_cast<UINT>(MB_YESNOCANCEL));
    EXPECT_EQ(app->GetOpenDocumentCount(), c.closed ? before - 1 : before) << c.answer;
    EXPECT_EQ(std::filesystem::exists(path.toUtf8()), c.saved) << c.answer;
  }
}

TEST_F(DocTemplateTest, ClosingTheMainWindowAsksForEveryModifiedDocumentAndStopsAtCancel) {
  newDoc()->SetModifiedFlag();
  newDoc()->SetModifiedFlag();
  {
    MessageBoxRecorder boxes;
    boxes.answer(IDNO);
    boxes.answer(IDCANCEL);
    main().SendMessage(WM_CLOSE);
    EXPECT_EQ(boxes.count(), 2u);
    // The No for the first document must not close it at once, since a later Cancel calls off the
    // whole close; both documents are still open.
    EXPECT_EQ(app->GetOpenDocumentCount(), 2);
    ASSERT_NE(app->m_pMainWnd, nullptr);
  }
  MessageBoxRecorder boxes(IDNO);
  main().SendMessage(WM_CLOSE);
  // Both are asked about again, so the earlier No did not clear the first document's modified
  // flag.
  EXPECT_EQ(boxes.count(), 2u);
  EXPECT_EQ(app->m_pMainWnd, nullptr);
  EXPECT_EQ(app->GetOpenDocumentCount(), 0);
}

TEST_F(DocTemplateTest, ADocumentInTwoFramesUpdatesTheOtherViewsAndClosesWithItsLastFrame) {
  CNoteDoc* doc = newDoc();
  ASSERT_NE(doc, nullptr);
  CFrameWnd* second = doc->GetDocTemplate()->CreateNewFrame(doc, nullptr);
  ASSERT_NE(second, nullptr);
  doc->GetDocTemplate()->InitialUpdateFrame(second, doc);
  POSITION pos = doc->GetFirstViewPosition();
  auto* v1 = static_cast<CNoteView*>(doc->GetNextView(pos));
  auto* v2 = static_cast<CNoteView*>(doc->GetNextView(pos));
  // GetNextView moves pos on and leaves it null after the last view, so this checks for exactly
  // two views.
  ASSERT_TRUE(v1 && v2 && !pos);
  CString title;
  second->GetWindowText(title);
  // The number after the colon appears once a document has a second frame; a document with one
  // frame shows its bare title, such as Note2.
  EXPECT_EQ(title, CString("Note1:2"));
  v1->GetParentFrame()->GetWindowText(title);
  EXPECT_EQ(title, CString("Note1:1"));
  // Setting up the frames may already have recorded updates, so both lists are emptied before the
  // one under test.
  v1->updates.clear();
  v2->updates.clear();
  // The view passed as sender is skipped; the other one records the hint, 7.
  doc->UpdateAllViews(v1, 7);
  EXPECT_TRUE(v1->updates.empty());
  EXPECT_EQ(v2->updates, std::vector<LPARAM>{7});
  // One frame of two closes without a question; the last one asks.
  doc->SetModifiedFlag();
  MessageBoxRecorder boxes(IDNO);
  second->SendMessage(WM_CLOSE);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(CNoteView::alive, 1);
  EXPECT_EQ(CNoteDoc::alive, 1);
  // The remaining frame is the document's last, so its close asks, and the No lets the document go
  // unsaved.
  main().MDIGetActive()->SendMessage(WM_CLOSE);
  EXPECT_EQ(boxes.count(), 1u);
  EXPECT_EQ(CNoteDoc::alive, 0);
  EXPECT_EQ(childFrames(), 0);
}

}  // namespace
}  // namespace noteapp
