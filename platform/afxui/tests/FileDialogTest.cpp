// Tests of the file chooser's multiple selection as callers walk it.
#include "afxui/CommonDialogs.h"

#include <gtest/gtest.h>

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

}  // namespace
