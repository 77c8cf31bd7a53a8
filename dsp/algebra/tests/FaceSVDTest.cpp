// The SVD facade's choices and results, and its settings dialog driven as a user would.
#include "dsp/algebra/FaceSVD.h"

#include "dsp/algebra/DataSvd.h"
#include "dsp/algebra/DlgSvdSettings.h"
#include "dsp/algebra/tests/AlgebraFixtures.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// A record of one column: the default engine refuses n <= 1, the others take it.
CDataSvdqv oneColumn() {
  // The column (1, 2, 2) has the length sqrt(1 + 4 + 4) = 3, which is its one singular value.
  CDataSvdqv d;
  d.initDataMN(3, 1);
  d.m_U[0][0] = 1;
  d.m_U[1][0] = 2;
  d.m_U[2][0] = 2;
  return d;
}

}  // namespace

TEST(FaceSVD, ChoicesOutsideTheTableUseTheDefaultEngine) {
  CFaceSVDqv face;
  EXPECT_EQ(face.m_nSvdType, CFaceSVD::kTypeI);
  EXPECT_EQ(face.m_truncation, 1e-6);
  struct Case {
    int choice;
    int result;
  };
  // The result shows which engine ran. The default one refuses a single column, so 0 for the
  // choices 7 and -1 means that they landed there, like choice 0, and not on an engine from 1 to
  // 3.
  for (const Case& c : {Case{0, 0}, {7, 0}, {-1, 0}, {1, 1}, {2, 1}, {3, 1}}) {
    SCOPED_TRACE(c.choice);
    face.m_nSvdType = c.choice;
    // Each choice gets a fresh record, because a decomposition works on the record it is given and
    // would leave changed data for the next one.
    CDataSvdqv d = oneColumn();
    EXPECT_EQ(face.svd01DataSvd(&d), c.result);
    if (c.result == 1) {
      EXPECT_DOUBLE_EQ(d.m_S[0], 3.0);
    }
  }
  EXPECT_EQ(face.svd01DataSvd(nullptr), 0);
  EXPECT_EQ(face.cleanSvd(), 1);
  EXPECT_EQ(face.m_nSvdType, 3);  // the settings stay
}

TEST(FaceSVD, BackSubstitutionIntoTheMomentsAndAssignmentOfTheSettings) {
  CFaceSVDqv face;
  CDataSvdqv d = oneColumn();
  // The default engine would refuse this single column, so another type must be set before
  // decomposing.
  face.m_nSvdType = CFaceSVD::kTypeII;
  ASSERT_EQ(face.svd01DataSvd(&d), 1);
  const double b[] = {1, 2, 2};
  // Without a target the solution goes into the record's moments; with one, as below, into x.
  // Along the unit vector (1, 2, 2) / 3 the field measures 9 / 3 = 3, and dividing by the singular
  // value 3 gives 1.
  ASSERT_EQ(face.svdBksb01(&d, 3, 1, b, nullptr), 1);
  EXPECT_NEAR(d.m_moments[0], 1.0, 1e-15);  // b = A exactly
  double x = 0.0;
  ASSERT_EQ(face.svdBksb01(&d, 3, 1, b, &x), 1);
  EXPECT_NEAR(x, 1.0, 1e-15);

  CFaceSVDqv other;
  // Set to something other than the default, so that the 1e-6 found after the assignment can only
  // have come from face.
  other.m_truncation = 1e-3;
  other = face;
  EXPECT_EQ(other.m_nSvdType, CFaceSVD::kTypeII);
  EXPECT_EQ(other.m_truncation, 1e-6);
  CDataSvdqv d2 = oneColumn();
  // Both facades must still decompose after the assignment, the target first and then the source.
  EXPECT_EQ(other.svd01DataSvd(&d2), 1);  // its own engine
  EXPECT_EQ(face.svd01DataSvd(&d), 1);
}

TEST(DlgSvdSettings, TheTemplateAsTheResourceDescribesIt) {
  CDlgSvdSettings dlg;
  const afxui::DialogTemplate* t = dlg.dialogTemplate();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(CString(t->caption), CString("SVD Settings"));
  EXPECT_EQ(t->cx, 307);
  EXPECT_EQ(t->cy, 121);
  struct Row {
    int id;
    const char* text;
    int x, y, cx, cy;
  };
  // The fields are id, text, position and size. Ids 1 and 2 are the standard IDOK and IDCANCEL,
  // and 7019 is the edit field for the threshold, which carries no text in the template.
  const Row rows[] = {{7000, "Type I", 17, 41, 37, 10},   {7003, "Type II", 83, 41, 39, 10},
                      {7004, "Type III", 151, 41, 42, 10}, {7007, "Type IV", 222, 41, 41, 10},
                      {3002, "Update", 36, 95, 50, 14},    {3001, "Apply", 99, 95, 50, 14},
                      {1, "OK", 173, 95, 50, 14},          {2, "Cancel", 235, 95, 50, 14},
                      {7019, "", 17, 57, 62, 14}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.id);
    const afxui::DialogControl* found = nullptr;
    for (const afxui::DialogControl& c : t->controls) {
      if (c.id == r.id) found = &c;
    }
    // Stops here if the id is missing, before the pointer is used below.
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(CString(found->text), CString(r.text));
    EXPECT_EQ(found->x, r.x);
    EXPECT_EQ(found->y, r.y);
    EXPECT_EQ(found->cx, r.cx);
    EXPECT_EQ(found->cy, r.cy);
  }
}

TEST(DlgSvdSettings, OkStoresTheChoiceAndTheThreshold) {
  CFaceSVDqv face;
  testsupport::DialogScript script;
  // The script has to be queued before setupSVD is called, since that call comes back only after
  // the dialog has closed.
  script.then([](CDialog& d) {
    EXPECT_EQ(testsupport::checkOf(d, 7000), 1);
    EXPECT_EQ(testsupport::textOf(d, 7019), CString("1e-06"));
    testsupport::clickButton(d, 7004);
    testsupport::typeInto(d, 7019, CString("0.001"));
    testsupport::clickButton(d, IDOK);
  });
  EXPECT_EQ(face.setupSVD(), 1);
  EXPECT_EQ(script.captions().at(0), CString("SVD Settings"));
  EXPECT_EQ(face.m_nSvdType, CFaceSVD::kTypeIII);
  EXPECT_EQ(face.m_truncation, 1e-3);
  // The next decomposition uses the Type III engine, which takes one column.
  CDataSvdqv d = oneColumn();
  EXPECT_EQ(face.svd01DataSvd(&d), 1);
}

TEST(DlgSvdSettings, CancelAfterApplyKeepsWhatWasApplied) {
  CFaceSVDqv face;
  testsupport::DialogScript script;
  script.then([](CDialog& d) {
    testsupport::clickButton(d, 7007);
    testsupport::typeInto(d, 7019, CString("0.5"));
    testsupport::clickButton(d, 3001);  // Apply
    // This choice is made after Apply and dropped by Cancel, so Type IV from the first click must
    // remain.
    testsupport::clickButton(d, 7003);
    testsupport::clickButton(d, IDCANCEL);
  });
  // The return value tells how the dialog was closed, not whether the settings changed: it is 0
  // here although Apply has already stored new ones. A caller must not take 0 to mean untouched.
  EXPECT_EQ(face.setupSVD(), 0);
  EXPECT_EQ(face.m_nSvdType, CFaceSVD::kTypeIV);
  EXPECT_EQ(face.m_truncation, 0.5);
}

TEST(DlgSvdSettings, UpdateReloadsTheOwnersValues) {
  CFaceSVDqv face;
  face.m_nSvdType = CFaceSVD::kTypeII;
  face.m_truncation = 0.25;
  testsupport::DialogScript script;
  script.then([](CDialog& d) {
    EXPECT_EQ(testsupport::checkOf(d, 7003), 1);
    testsupport::clickButton(d, 7004);
    testsupport::typeInto(d, 7019, CString("0.75"));
    // Update goes from the owner to the controls and throws away what was not applied. Type III
    // and 0.75 vanish, so the OK that follows writes back the owner's own Type II and 0.25.
    testsupport::clickButton(d, 3002);  // Update
    EXPECT_EQ(testsupport::checkOf(d, 7003), 1);
    EXPECT_EQ(testsupport::checkOf(d, 7004), 0);
    EXPECT_EQ(testsupport::textOf(d, 7019), CString("0.25"));
    testsupport::clickButton(d, IDOK);
  });
  EXPECT_EQ(face.setupSVD(), 1);
  EXPECT_EQ(face.m_nSvdType, CFaceSVD::kTypeII);
  EXPECT_EQ(face.m_truncation, 0.25);
}

// After the prompt for a text that is not a number, Update still brings the owner's values
// back, and Apply still stores the choice read before the text, with the last valid threshold.
TEST(DlgSvdSettings, UpdateAndApplyGoOnAfterTextThatIsNotANumber) {
  CFaceSVDqv face;
  face.m_nSvdType = CFaceSVD::kTypeII;
  face.m_truncation = 0.25;
  testsupport::MessageBoxRecorder boxes;
  testsupport::DialogScript script;
  script.then([](CDialog& d) {
    testsupport::typeInto(d, 7019, CString("small"));
    testsupport::clickButton(d, 3002);  // Update
    EXPECT_EQ(testsupport::textOf(d, 7019), CString("0.25"));
    testsupport::clickButton(d, 7007);
    testsupport::typeInto(d, 7019, CString("tiny"));
    testsupport::clickButton(d, 3001);  // Apply
    testsupport::clickButton(d, IDCANCEL);
  });
  EXPECT_EQ(face.setupSVD(), 0);
  ASSERT_GE(boxes.count(), 2u);  // the edit's change reads the controls too
  // Every prompt must carry the same text, whichever button or edit raised it.
  for (const CString& text : boxes.texts()) EXPECT_EQ(text, CString("Please enter a number."));
  EXPECT_EQ(face.m_nSvdType, CFaceSVD::kTypeIV);
  EXPECT_EQ(face.m_truncation, 0.25);
}

TEST(DlgSvdSettings, TextThatIsNotANumberKeepsTheDialogOpen) {
  CFaceSVDqv face;
  testsupport::MessageBoxRecorder boxes;
  testsupport::DialogScript script;
  script.then([](CDialog& d) {
    testsupport::typeInto(d, 7019, CString("small"));
    // OK checks the text before closing. With a bad number the dialog stays up, and the second OK,
    // after 2e-5 has been typed, ends it with 1.
    testsupport::clickButton(d, IDOK);
    EXPECT_EQ(d.modalResult(), -1);  // still open
    testsupport::typeInto(d, 7019, CString("2e-5"));
    testsupport::clickButton(d, IDOK);
  });
  EXPECT_EQ(face.setupSVD(), 1);
  // A lower bound and not an exact count, because typing may raise a prompt as well as the button.
  ASSERT_GE(boxes.count(), 1u);
  EXPECT_EQ(boxes.texts().at(0), CString("Please enter a number."));
  EXPECT_EQ(face.m_truncation, 2e-5);
}
