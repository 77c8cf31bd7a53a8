// The fiducial point setup dialog, driven through CFiduciaryPtqv::showDlgSetup as a user would.
#include "core/geometry/DlgFiducialSetup.h"

#include "core/geometry/FiduciaryPt.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using testsupport::DialogScript;
using testsupport::MessageBoxRecorder;

// The position ids must stay consecutive: the id minus IDC_POS_X is used below as the index into
// posXYZ.
enum : int { IDC_NAME = 23002, IDC_POS_X = 23003, IDC_POS_Y = 23004, IDC_POS_Z = 23005 };

// A point at (1.5, -2, 0) named "Nasion", with other fields that the dialog must not touch.
CFiduciaryPtqv nasion(int isSet = 1) {
  CFiduciaryPtqv p;
  p.setFidPtPosition(1.5, -2, 0);
  p.posXYZ[3] = 7;
  p.setFidPtDirRxy(0, 0, 1);
  p.colorRGBA[1] = 0.5;
  p.size2D = 3;
  p.isSet = isSet;
  p.name = "Nasion";
  return p;
}

// Compares with exact equality, which holds because the numbers are copied or read from short
// decimals and not computed.
void expectSamePoint(const CFiduciaryPtqv& a, const CFiduciaryPtqv& b) {
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(a.posXYZ[i], b.posXYZ[i]) << i;
    EXPECT_EQ(a.dirXYZ[i], b.dirXYZ[i]) << i;
    EXPECT_EQ(a.rotAxis[i], b.rotAxis[i]) << i;
    EXPECT_EQ(a.colorRGBA[i], b.colorRGBA[i]) << i;
  }
  EXPECT_EQ(a.rotRadian, b.rotRadian);
  EXPECT_EQ(a.isSet, b.isSet);
  EXPECT_EQ(a.size2D, b.size2D);
  EXPECT_EQ(a.name, b.name);
}

TEST(CDlgFiducialSetup, ShowsThePointAndOkWithoutEditsKeepsIt) {
  CFiduciaryPtqv p = nasion();
  DialogScript script;
  // The step is queued before showDlgSetup, because that call returns only when the dialog has
  // ended. The step must therefore end the dialog itself.
  script.then([](CDialog& d) {
    EXPECT_TRUE(d.IsKindOf(RUNTIME_CLASS(CDlgFiducialSetup)));
    EXPECT_EQ(d.GetParent(), nullptr);
    EXPECT_EQ(testsupport::textOf(d, IDC_POS_X), CString("1.5"));
    EXPECT_EQ(testsupport::textOf(d, IDC_POS_Y), CString("-2"));
    EXPECT_EQ(testsupport::textOf(d, IDC_POS_Z), CString("0"));
    EXPECT_EQ(testsupport::textOf(d, IDC_NAME), CString("Nasion"));
    testsupport::clickButton(d, IDOK);
  });
  EXPECT_EQ(p.showDlgSetup(), 1);
  EXPECT_EQ(script.captions(), std::vector<CString>{CString("Setup Fiducial Point")});
  expectSamePoint(p, nasion());
}

TEST(CDlgFiducialSetup, OkCopiesPositionAndNameButNotIsSet) {
  // Both values of isSet are tried, since a dialog that marked the point as set would go unnoticed
  // with 1 alone.
  for (int isSet : {0, 1}) {
    CFiduciaryPtqv p = nasion(isSet);
    DialogScript script;
    script.then([](CDialog& d) {
      testsupport::typeInto(d, IDC_POS_X, "-3.25");
      // An exponent is accepted, so "1e2" reads as 100, and the blanks around 42 are skipped.
      testsupport::typeInto(d, IDC_POS_Y, "1e2");
      testsupport::typeInto(d, IDC_POS_Z, " 42 ");
      testsupport::typeInto(d, IDC_NAME, "Inion");
      afxui::input::pressEnter(d);  // the default button is OK
    });
    EXPECT_EQ(p.showDlgSetup(), 1);
    CFiduciaryPtqv want = nasion(isSet);
    want.posXYZ[0] = -3.25;
    want.posXYZ[1] = 100;
    want.posXYZ[2] = 42;
    want.name = "Inion";
    expectSamePoint(p, want);
  }
}

// A field that is not a number: the framework's message, the dialog stays open with the focus
// there and the point is untouched; a corrected field then goes through.
TEST(CDlgFiducialSetup, NonNumberKeepsTheDialogOpenAndThePointUnchanged) {
  // Text, an empty field and a decimal comma must each be refused; "1,5" is not cut down to 1.
  struct Case {
    int id;
    const char* typed;
  } cases[] = {{IDC_POS_X, "abc"}, {IDC_POS_Y, ""}, {IDC_POS_Z, "1,5"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Each refusal is followed once by Cancel and once by a corrected field with a second OK.
    for (bool correct : {false, true}) {
      CFiduciaryPtqv p = nasion();
      MessageBoxRecorder boxes;
      DialogScript script;
      // The step captures by reference and runs inside showDlgSetup, so p, boxes and c are still
      // alive when it looks at them.
      script.then([&](CDialog& d) {
        // The name is valid, so this shows that one bad field keeps the good ones out of the point
        // too.
        testsupport::typeInto(d, IDC_NAME, "Changed");
        testsupport::typeInto(d, c.id, c.typed);
        testsupport::clickButton(d, IDOK);
        EXPECT_TRUE(::IsWindow(d.m_hWnd));
        // The result stays -1 for as long as the dialog has not been ended.
        EXPECT_EQ(d.modalResult(), -1);
        EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("Please enter a number.")});
        EXPECT_EQ(testsupport::focusOf(d), c.id);
        expectSamePoint(p, nasion());
        if (correct) {
          testsupport::typeInto(d, c.id, "8");
          testsupport::clickButton(d, IDOK);
        } else {
          testsupport::clickButton(d, IDCANCEL);
        }
      });
      EXPECT_EQ(p.showDlgSetup(), correct ? 1 : 0);
      CFiduciaryPtqv want = nasion();
      if (correct) {
        // Only the corrected coordinate becomes 8; for IDC_POS_Y the index is 23004 - 23003 = 1.
        want.posXYZ[c.id - IDC_POS_X] = 8;
        want.name = "Changed";
      }
      expectSamePoint(p, want);
    }
  }
}

TEST(CDlgFiducialSetup, CancelAfterEditsLeavesThePoint) {
  struct Case {
    const char* what;
    std::function<void(CDialog&)> end;
  } cases[] = {
      {"cancel button", [](CDialog& d) { testsupport::clickButton(d, IDCANCEL); }},
      {"escape", [](CDialog& d) { afxui::input::pressEscape(d); }},
      {"close box", [](CDialog& d) { afxui::input::closeBox(d); }},
  };
  for (const Case& c : cases) {
    CFiduciaryPtqv p = nasion();
    DialogScript script;
    script.then([&c](CDialog& d) {
      testsupport::typeInto(d, IDC_POS_X, "9");
      // OK would refuse this text. The three ways out tried here must still close the dialog and
      // return 0, with none of the edits reaching the point.
      testsupport::typeInto(d, IDC_POS_Y, "oops");
      testsupport::typeInto(d, IDC_NAME, "Other");
      c.end(d);
    });
    EXPECT_EQ(p.showDlgSetup(), 0) << c.what;
    EXPECT_EQ(script.unfinished(), 0) << c.what;
    expectSamePoint(p, nasion());
  }
}

}  // namespace
