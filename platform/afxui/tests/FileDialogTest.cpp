// Tests of the file chooser's multiple selection as callers walk it, and of the folder chooser.
#include "afxui/CommonDialogs.h"

#include "afxui/Ui.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

std::vector<CString> walk(const CFileDialog& dialog) {
  std::vector<CString> out;
  for (POSITION p = dialog.GetStartPosition(); p;) out.push_back(dialog.GetNextPathName(p));
  return out;
}

TEST(FileDialogMultiSelect, EveryChosenPathInOrderAndTheFirstAsPathName) {
  FileDialogHandler previous = afxui::setFileDialogHandler([](FileDialogRequest& r, CString& chosen) {
    EXPECT_TRUE(r.flags & OFN_ALLOWMULTISELECT);
    r.paths = {CString("/d/a.txt"), CString("/d/b.txt"), CString("/d/c.txt")};
    chosen = r.paths.front();
    return static_cast<int>(IDOK);
  });
  CFileDialog dialog(TRUE, CString(), CString(), OFN_ALLOWMULTISELECT, CString("T(*.txt)|*.txt||"));
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(walk(dialog), (std::vector<CString>{"/d/a.txt", "/d/b.txt", "/d/c.txt"}));
  EXPECT_EQ(dialog.GetPathName(), CString("/d/a.txt"));
  afxui::setFileDialogHandler(previous);
}

TEST(FileDialogMultiSelect, OneChosenPathIsWalkedAloneAndCancelGivesNone) {
  int calls = 0;
  FileDialogHandler previous = afxui::setFileDialogHandler([&calls](FileDialogRequest&, CString& chosen) {
    if (calls++) return static_cast<int>(IDCANCEL);
    chosen = "/d/only.lvm";
    return static_cast<int>(IDOK);
  });
  CFileDialog dialog(TRUE, CString(), CString(), OFN_ALLOWMULTISELECT, CString());
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(walk(dialog), (std::vector<CString>{"/d/only.lvm"}));
  CFileDialog cancelled(TRUE, CString(), CString(), OFN_ALLOWMULTISELECT, CString());
  EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
  EXPECT_TRUE(walk(cancelled).empty());
  afxui::setFileDialogHandler(previous);
}

// The folder chooser asks the handler for a folder and gives the chosen one as its path.
TEST(FolderPicker, TheHandlerIsAskedForAFolder) {
  testsupport::FileDialogScript files;
  files.choose("/data/rec");
  files.cancel();
  CFolderPickerDialog picker;
  ASSERT_EQ(picker.DoModal(), IDOK);
  EXPECT_EQ(picker.GetPathName(), CString("/data/rec"));
  ASSERT_EQ(files.requests().size(), 1u);
  EXPECT_TRUE(files.requests()[0].pickFolder);
  EXPECT_TRUE(files.requests()[0].open);
  EXPECT_EQ(CFolderPickerDialog().DoModal(), IDCANCEL);
  // A file chooser is no folder chooser.
  CFileDialog file(TRUE);
  file.DoModal();
  ASSERT_EQ(files.requests().size(), 3u);
  EXPECT_FALSE(files.requests()[2].pickFolder);
}

// Without a handler the program's own dialog shows folders only and gives the folder picked in it.
TEST(FolderPicker, TheProgramsDialogPicksAFolder) {
  afxui::startApplication(nullptr, nullptr, false);
  testsupport::TempDir tmp;
  std::filesystem::create_directory(tmp.path() + "/rec");
  std::ofstream(tmp.path() + "/note.txt") << "x";
  bool directoriesOnly = false;
  QString startedIn;
  const QString rec = QString::fromStdString(tmp.path() + "/rec");
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, poll, [poll, &directoriesOnly, &startedIn, rec] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    directoriesOnly = dialog->fileMode() == QFileDialog::Directory && dialog->testOption(QFileDialog::ShowDirsOnly);
    startedIn = dialog->directory().absolutePath();
    // The user walks into the folder and takes it.
    dialog->setDirectory(rec);
    static_cast<QDialog*>(dialog)->accept();  // QFileDialog::accept, through its public base
    poll->deleteLater();
  });
  poll->start(5);
  CFolderPickerDialog picker(CString(tmp.path().c_str()));
  ASSERT_EQ(picker.DoModal(), IDOK);
  EXPECT_TRUE(directoriesOnly);
  EXPECT_EQ(startedIn.toStdString(), tmp.path()) << "the picker's initial folder";
  EXPECT_EQ(picker.GetPathName(), CString((tmp.path() + "/rec").c_str()));
}

}  // namespace
