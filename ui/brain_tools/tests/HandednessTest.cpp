// The handedness questionnaire: scoring of known answer sets, and the dialog driven as a user
// would (tick answers, press "Calculate", read quotient and verdict).
#include "ui/brain_tools/DlgEdinburghHandednessInventory.h"

#include "testsupport/TestSupport.h"
#include "ui/brain_tools/BrainToolFace.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// These values equal the button's position in its row, so they serve both as scoring input and as
// offsets to control ids.
constexpr int kAlwaysLeft = 0, kLeft = 1, kNone = 2, kRight = 3, kAlwaysRight = 4;

struct Case {
  const char* name;
  std::vector<int> answers;  // padded with "No Preference"
  int quotient;
  const char* verdict;
};

// Both table-driven tests run these cases, so the scoring function and the dialog are held to the
// same results. The seven to three case gives 100 x (7 - 3) / 10 = 40 and its mirror -40: both
// limits themselves still count as "Ambidextrous".
const Case kCases[] = {
    {"no preference anywhere", {}, 0, "Ambidextrous"},
    {"always right", std::vector<int>(10, kAlwaysRight), 100, "Right Handed"},
    {"left", std::vector<int>(10, kLeft), -100, "Left Handed"},
    {"seven right, three left: the limit is in the middle class",
     {kRight, kRight, kRight, kRight, kRight, kRight, kRight, kLeft, kLeft, kLeft}, 40, "Ambidextrous"},
    {"three right, seven left", {kRight, kRight, kRight, kLeft, kLeft, kLeft, kLeft, kLeft, kLeft, kLeft}, -40,
     "Ambidextrous"},
    {"two always left and one right", {kAlwaysLeft, kAlwaysLeft, kRight}, -60, "Left Handed"},
    {"one always left and two right", {kAlwaysLeft, kRight, kRight}, 0, "Ambidextrous"},
    // 100 x (2 - 1) / 3 = 33.3 and 100 x (5 - 1) / 6 = 66.7 truncate toward zero.
    {"truncated third", {kLeft, kAlwaysRight}, 33, "Ambidextrous"},
    {"truncated two thirds", {kLeft, kAlwaysRight, kAlwaysRight, kRight}, 66, "Right Handed"},
    {"truncated negative", {kRight, kAlwaysLeft, kAlwaysLeft, kLeft}, -66, "Left Handed"},
};

// lateralityQuotient reads exactly kItems values through a plain pointer, so a shorter list must
// be filled up before it is passed.
std::vector<int> padded(const std::vector<int>& answers) {
  std::vector<int> all = answers;
  all.resize(CDlgEdinburghHandednessInventory::kItems, kNone);
  return all;
}

}  // namespace

// Scores the cases without a window, so a failure here points at the arithmetic and not at the
// data exchange.
TEST(Handedness, QuotientAndVerdictOfKnownAnswers) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::vector<int> answers = padded(c.answers);
    const int quotient = CDlgEdinburghHandednessInventory::lateralityQuotient(answers.data());
    EXPECT_EQ(quotient, c.quotient);
    EXPECT_EQ(CDlgEdinburghHandednessInventory::verdictOf(quotient), CString(c.verdict));
  }
}

TEST(Handedness, TheDialogOpensWithNoPreferenceAndScoresTheTickedAnswers) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    testsupport::DialogScript script;
    // The step has to be queued before the questionnaire is started below, because that call
    // returns only after the dialog has closed.
    script.then([&](CDialog& d) {
      // Before "Calculate": every row on "No Preference", quotient 2, "Ambidextrous".
      for (int k = 0; k < 10; ++k) {
        // The ids are written as numbers, so a change of the numbering in the header makes this
        // test fail.
        for (int j = 0; j < 5; ++j) EXPECT_EQ(testsupport::checkOf(d, 4000 + 5 * k + j), j == kNone ? 1 : 0);
      }
      // The 2 is the initial value of m_nQuotient, not a score: ten rows without preference would
      // calculate to 0.
      EXPECT_EQ(testsupport::textOf(d, IDC_EHI_QUOTIENT), CString("2"));
      EXPECT_EQ(testsupport::textOf(d, IDC_EHI_VERDICT), CString("Ambidextrous"));
      const std::vector<int> answers = padded(c.answers);
      // Each click moves the tick within its own row: answer 3 in row 2 is button 4000 + 10 + 3 =
      // 4013.
      for (int k = 0; k < 10; ++k) testsupport::clickButton(d, 4000 + 5 * k + answers[k]);
      // Ticking alone leaves the quotient and verdict as they were; this click does the exchange
      // and the scoring.
      testsupport::clickButton(d, IDC_EHI_CALCULATE);
      EXPECT_EQ(testsupport::textOf(d, IDC_EHI_QUOTIENT), CString::Formatted("%d", c.quotient));
      EXPECT_EQ(testsupport::textOf(d, IDC_EHI_VERDICT), CString(c.verdict));
      // Closing with OK ends the modal loop and gives the 1 expected below.
      testsupport::clickButton(d, IDOK);
    });
    EXPECT_EQ(CBrainToolFaceqv::edinburghHandednessInventory(), 1);
    EXPECT_EQ(script.captions().at(0), CString("Edinburgh Handedness Inventory"));
  }
}

// Reads the template of a dialog object that is never shown, so no script is needed.
TEST(Handedness, RowLabelsAndAnswerTextsOfTheTemplate) {
  CDlgEdinburghHandednessInventory dlg;
  const afxui::DialogTemplate* t = dlg.dialogTemplate();
  ASSERT_NE(t, nullptr);
  auto textOfId = [&](int id) {
    for (const afxui::DialogControl& row : t->controls) {
      if (row.id == id) return CString(row.text);
    }
    // An absent id gives a text that matches no expected one, so the comparison reports it by
    // name.
    return CString("(missing)");
  };
  // 4020 is row 4, answer 0; 4047 and 4049 are answers 2 and 4 of row 9, the last row.
  EXPECT_EQ(textOfId(4020), CString("Always Left"));
  EXPECT_EQ(textOfId(4047), CString("No Preference"));
  EXPECT_EQ(textOfId(4049), CString("Always Right"));
  EXPECT_EQ(textOfId(IDC_EHI_CALCULATE), CString("Calculate"));
  std::vector<CString> labels;
  for (const afxui::DialogControl& row : t->controls) {
    // The verdict is a text control too, but has its own id, so only the row labels are collected.
    if (row.kind == afxui::Control::Text && row.id == IDC_STATIC) labels.push_back(CString(row.text));
  }
  // This must stop the test on a wrong count, since the lines below index up to element 9.
  ASSERT_EQ(labels.size(), 10u);
  EXPECT_EQ(labels[4], CString("Toolthbrush"));
  EXPECT_EQ(labels[9], CString("Opening Box (lid)"));
}

// Calculates a result before cancelling, which shows that the return value depends on the closing
// button and not on the score.
TEST(Handedness, CancelGivesZero) {
  testsupport::DialogScript script;
  script.then([](CDialog& d) {
    testsupport::clickButton(d, 4004);
    testsupport::clickButton(d, IDC_EHI_CALCULATE);
    testsupport::clickButton(d, IDCANCEL);
  });
  EXPECT_EQ(CBrainToolFaceqv::edinburghHandednessInventory(), 0);
}
