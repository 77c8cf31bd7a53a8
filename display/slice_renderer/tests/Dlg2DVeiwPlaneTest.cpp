// The view-plane chooser and the display parameters: what each button stores, what OK and
// Cancel keep, and the image border refused outside -256 .. 256.
#include "display/slice_renderer/Dlg2DVeiwPlane.h"

#include "display/slice_renderer/AtmDta2DRnd.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using testsupport::clickButton;
using testsupport::DialogScript;
using testsupport::MessageBoxRecorder;
using testsupport::textOf;
using testsupport::typeInto;

namespace {
// These numbers have to match the control ids the two dialogs create, since the scripts find
// buttons and edits by them.
enum : int { IDC_CORONAL = 1053, IDC_SAGITTAL = 1054, IDC_AXIAL = 1055, IDC_BORDER = 1039, IDC_ANIMATION = 1040 };
}  // namespace

// The scripted step runs while the modal chooser is open, so the script has to exist before
// chooseFor is called.
TEST(Dlg2DVeiwPlane, EachButtonMakesItsPlaneCurrent) {
  struct Case {
    int button;
    int plane;
  } cases[] = {{IDC_CORONAL, 10}, {IDC_SAGITTAL, 11}, {IDC_AXIAL, 12}};
  for (const Case& c : cases) {
    CAtmDta2DRndqv renderer;
    // The start differs from the wanted plane: button 12 starts on 10, the other two on 12. A
    // button that stored nothing would therefore fail.
    renderer.setCurrentViewPlane(c.plane == 12 ? 10 : 12);
    const int before = renderer.getCurrentViewPlane();
    DialogScript script;
    int shown = 0;
    script.then([&](CDialog& d) {
      // The plane is copied out here because the dialog object is out of reach once chooseFor has
      // returned.
      shown = static_cast<CDlg2DVeiwPlane&>(d).plane;
      clickButton(d, c.button);
    });
    EXPECT_EQ(CDlg2DVeiwPlane::chooseFor(renderer, nullptr), c.plane);
    EXPECT_EQ(renderer.getCurrentViewPlane(), c.plane);
    EXPECT_EQ(shown, before) << "the chooser starts on the current plane";
    EXPECT_EQ(script.captions(), std::vector<CString>{CString("Dialog")});
  }
  CAtmDta2DRndqv renderer;
  renderer.setCurrentViewPlane(11);
  DialogScript script;
  script.then([](CDialog& d) { d.EndDialog(IDCANCEL); });
  // Cancel gives back the plane that was already current, 11, rather than an error value.
  EXPECT_EQ(CDlg2DVeiwPlane::chooseFor(renderer, nullptr), 11);
}

TEST(CDlgShowParameters, TheImageBorderIsRefusedOutsideItsRange) {
  struct Case {
    const char* border;
    bool accepted;
  } cases[] = {{"300", false}, {"-257", false}, {"257", false}, {"256", true}, {"-256", true}, {"0", true}};
  for (const Case& c : cases) {
    // 7 and 60 occur in no case, so a kept value cannot be mistaken for a stored one.
    int border = 7;
    UINT32 animation = 60;
    MessageBoxRecorder boxes;
    DialogScript script;
    script.then([&](CDialog& d) {
      EXPECT_EQ(textOf(d, IDC_BORDER), CString("7"));
      EXPECT_EQ(textOf(d, IDC_ANIMATION), CString("60"));
      typeInto(d, IDC_BORDER, c.border);
      typeInto(d, IDC_ANIMATION, "125");
      clickButton(d, IDOK);
      // After a refusal the modal loop is still running, and editFor returns only when the dialog
      // is ended by hand.
      if (!c.accepted) d.EndDialog(IDCANCEL);  // still open after the refusal
    });
    const int result = CDlgShowParameters::editFor(border, animation, nullptr);
    EXPECT_EQ(script.unfinished(), 0);
    if (c.accepted) {
      EXPECT_EQ(result, 1) << c.border;
      EXPECT_EQ(border, atoi(c.border));
      EXPECT_EQ(animation, 125u);
      EXPECT_EQ(boxes.count(), 0u);
    } else {
      EXPECT_EQ(result, 0) << c.border;
      EXPECT_EQ(border, 7);
      // The valid 125 is held back too: a refused border stores neither number.
      EXPECT_EQ(animation, 60u);
      EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("Please enter an integer between -256 and 256.")});
    }
  }
}

// Two openings, one script step for each: the first has its -5 refused and is then cancelled, the
// second cancels over a valid 9.
TEST(CDlgShowParameters, CancelAndANegativeAnimationTimeKeepTheValues) {
  int border = 3;
  UINT32 animation = 40;
  MessageBoxRecorder boxes;
  DialogScript script;
  script.then([](CDialog& d) {
    typeInto(d, IDC_ANIMATION, "-5");
    clickButton(d, IDOK);
    d.EndDialog(IDCANCEL);
  });
  script.then([](CDialog& d) {
    typeInto(d, IDC_BORDER, "9");
    clickButton(d, IDCANCEL);
  });
  EXPECT_EQ(CDlgShowParameters::editFor(border, animation, nullptr), 0);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("Please enter a positive integer.")});
  EXPECT_EQ(CDlgShowParameters::editFor(border, animation, nullptr), 0);
  EXPECT_EQ(border, 3);
  EXPECT_EQ(animation, 40u);
  EXPECT_EQ(script.captions(), (std::vector<CString>{CString("Display Parameters"), CString("Display Parameters")}));
}
