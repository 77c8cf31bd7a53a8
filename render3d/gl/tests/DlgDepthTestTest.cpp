// The depth dialog: each radio button against its OpenGL value, a value outside the eight,
// and the switch.
#include "render3d/gl/DlgDepthTest.h"

#include "GlDialogTest.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using D = CDlgDepthTest;

namespace {

// Holds the dialog together with the two variables it points to. They are declared before it and
// so destroyed after it, which keeps the pointers valid for the dialog's whole life.
struct Opened {
  int enabled;
  GLenum function;
  D dlg;
  Opened(int e, GLenum f, CWnd* view = nullptr) : enabled(e), function(f) {
    dlg.depthTest = &enabled;
    dlg.depthFunction = &function;
    dlg.viewWindow = view;
    EXPECT_TRUE(dlg.Create(D::IDD));
    dlg.ShowWindow(SW_SHOW);
  }
  int checked() { return dlg.GetCheckedRadioButton(D::IDC_NEVER, D::IDC_ALWAYS); }
};

}  // namespace

TEST(DlgDepthTest, EveryButtonShowsAndSetsItsDepthFunction) {
  const struct {
    int id;
    GLenum value;
  } cases[] = {{D::IDC_NEVER, GL_NEVER},     {D::IDC_LESS, GL_LESS},         {D::IDC_EQUAL, GL_EQUAL},
               {D::IDC_LEQUAL, GL_LEQUAL},   {D::IDC_GREATER, GL_GREATER},   {D::IDC_NOTEQUAL, GL_NOTEQUAL},
               {D::IDC_GEQUAL, GL_GEQUAL},   {D::IDC_ALWAYS, GL_ALWAYS}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    Opened shown(1, c.value);
    EXPECT_EQ(shown.checked(), c.id);

    CCountingView view;
    // The start value differs from the one under test, so the click has to change something:
    // GL_NEVER starts from GL_LESS, the others from GL_NEVER.
    Opened set(1, c.value == GL_NEVER ? GL_LESS : GL_NEVER, &view);
    EXPECT_TRUE(view.repaintsAfter([&] { testsupport::setChecked(set.dlg, c.id, 1); }));
    EXPECT_EQ(set.function, c.value);
  }
}

TEST(DlgDepthTest, AValueOutsideTheEightIsReportedAndShowsNever) {
  // Must exist before the dialog, because the message comes up while Opened's constructor creates
  // the window.
  testsupport::MessageBoxRecorder boxes;
  // The eight depth functions are consecutive and end with GL_ALWAYS, so this is the first value
  // past them.
  Opened o(0, GL_ALWAYS + 1);
  EXPECT_EQ(boxes.last(), CString("Not correct OpenGL depth value"));
  EXPECT_EQ(o.checked(), D::IDC_NEVER);
  EXPECT_EQ(o.function, static_cast<GLenum>(GL_ALWAYS + 1)) << "showing Never sets nothing";
  EXPECT_EQ(testsupport::checkOf(o.dlg, D::IDC_ENABLE), 0);
  // The switch still has to work while the function is one the dialog cannot show.
  testsupport::setChecked(o.dlg, D::IDC_ENABLE, 1);
  EXPECT_EQ(o.enabled, 1);
}
