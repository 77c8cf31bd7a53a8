/*
 * Checks a bare CDocument, with no template or frame around it: its title follows the path name,
 * and its modified flag follows the setter.
 */
#include "afxui/Document.h"

#include <gtest/gtest.h>

TEST(Document, PathNameSetsTheTitleFromTheLastSeparator) {
  struct Case {
    const char* path;
    const char* title;
  };
  const Case cases[] = {
      {"/data/study.old/run1.meg", "run1.meg"},
      {"C:\\study.old\\run1.meg", "run1.meg"},
      {"C:\\mixed/sub\\file", "file"},
      {"plain.meg", "plain.meg"},
  };
  for (const Case& c : cases) {
    CDocument doc;
    doc.SetPathName(CString(c.path));
    EXPECT_EQ(doc.GetPathName(), CString(c.path));
    EXPECT_EQ(doc.GetTitle(), CString(c.title)) << c.path;
  }
}

TEST(Document, ModifiedFlagStartsClearAndFollowsTheSetter) {
  CDocument doc;
  EXPECT_FALSE(doc.IsModified());
  doc.SetModifiedFlag();
  EXPECT_TRUE(doc.IsModified());
  doc.SetModifiedFlag(FALSE);
  EXPECT_FALSE(doc.IsModified());
}
