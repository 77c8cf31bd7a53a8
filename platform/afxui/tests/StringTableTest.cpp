// String resources: the program's strings over the framework's, prompts and tooltips of a
// command string, %1 arguments, and message boxes by id.
#include "afxui/StringTable.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Three strings are registered during static initialization, before the tests run, and read back
// through both the afxui helpers and the Afx calls. The tests share this one table, so IDS_PLAIN
// has to keep its text: the message box test relies on the same words that another test tries to
// replace. IDS_MISSING is left unregistered to exercise failed lookups.
enum : UINT { IDS_WITH_TIP = 41001, IDS_PLAIN = 41002, IDS_QUESTION = 41003, IDS_MISSING = 41099 };

const afxui::StringTableRegistration registerStrings({
    {IDS_WITH_TIP, "Open an existing document\nOpen"},
    {IDS_PLAIN, "Just a prompt"},
    {IDS_QUESTION, "Delete %1 from %2?"},
});

TEST(StringTable, PromptIsTheTextBeforeTheLineBreakAndTheTooltipTheTextAfterIt) {
  EXPECT_EQ(afxui::promptOf(IDS_WITH_TIP), CString("Open an existing document"));
  EXPECT_EQ(afxui::tooltipOf(IDS_WITH_TIP), CString("Open"));
  EXPECT_EQ(afxui::promptOf(IDS_PLAIN), CString("Just a prompt"));
  EXPECT_EQ(afxui::tooltipOf(IDS_PLAIN), CString());
  EXPECT_EQ(afxui::promptOf(IDS_MISSING), CString());
}

TEST(StringTable, TheFirstRegistrationOfAnIdStaysAndFrameworkTextsAreDefaults) {
  EXPECT_FALSE(afxui::registerString(IDS_PLAIN, "Another text"));
  EXPECT_EQ(afxui::loadString(IDS_PLAIN), CString("Just a prompt"));
  CString text;
  EXPECT_TRUE(AfxLoadString(AFX_IDS_IDLEMESSAGE, text));
  EXPECT_EQ(text, CString("Ready"));
  // text still holds "Ready" here, so the failed load has to empty it as well as return FALSE.
  EXPECT_FALSE(AfxLoadString(IDS_MISSING, text));
  EXPECT_TRUE(text.IsEmpty());
}

TEST(StringTable, ArgumentsReplacePercentOneAndTwo) {
  CString s;
  AfxFormatString2(s, IDS_QUESTION, "a.meg", "the list");
  EXPECT_EQ(s, CString("Delete a.meg from the list?"));
  // Only %1 has an argument; the lone percent signs and %3 stay as written.
  EXPECT_EQ(afxui::formatString("100%1% %3", "x"), CString("100x% %3"));
}

TEST(StringTable, MessageBoxByIdShowsTheString) {
  testsupport::MessageBoxRecorder boxes(IDYES);
  EXPECT_EQ(AfxMessageBox(IDS_PLAIN, MB_YESNO), IDYES);
  EXPECT_EQ(AfxMessageBox(IDS_MISSING, MB_OK), 0);
  // Two calls but one box: the missing id returned 0 without showing anything.
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Just a prompt"));
  EXPECT_EQ(boxes.types()[0], static_cast<UINT>(MB_YESNO));
}

}  // namespace
