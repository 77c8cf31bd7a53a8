// The Direct3D normal settings dialog: its template, loading, Apply and OK, and the arrows.
#include "render3d/mri_render_3d_volume_d3d/DlgNmlStdSet.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

using D = CDlgNmlStdSet;
using testsupport::clickButton;
using testsupport::textOf;
using testsupport::typeInto;

// A shown window that counts its paints: the view the dialog repaints.
class CPaintedView : public CDialog {
 public:
  // Created and shown at once, since a hidden window gets no paint messages and the count would
  // stay at 0.
  CPaintedView() : CDialog(afxui::DialogTemplate{.id = 0, .caption = "view", .cx = 60, .cy = 40, .controls = {}}) {
    Create(0u);
    ShowWindow(SW_SHOW);
  }
  int paints = 0;
  // Pumps first with a condition that is never true, so paints still pending from showing the
  // window are counted before the action. Only a rise above that count makes the result true;
  // false means the wait ran out.
  bool repaintsAfter(const std::function<void()>& action) {
    testsupport::pumpUntil([] { return false; }, 20);
    const int before = paints;
    action();
    return testsupport::pumpUntil([&] { return paints > before; }, 2000);
  }

 protected:
  afx_msg void OnPaint() {
    // Constructing the paint DC validates the update region. Without it the window would stay
    // invalid and paint messages would keep coming, so the count would rise with no action behind
    // it.
    CPaintDC dc(this);
    ++paints;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPaintedView, CDialog)
  ON_WM_PAINT()
END_MESSAGE_MAP()

double numberIn(CWnd& d, int id) { return std::atof(textOf(d, id).toUtf8().c_str()); }

// The volume is declared before the dialog, so it is destroyed after it and the dialog's pointer
// to it holds for the dialog's whole life. record() refers into the volume itself, so a test sees
// what the dialog writes.
struct NmlStdSetDialog : ::testing::Test {
  CAnaDataqv volume;
  CDlgNmlStdSet dlg;
  CRawVtxNmls& record() { return *volume.getRawVtxNmls(); }
  // Called after a test has filled the record, because the values are loaded on opening. A failed
  // ASSERT here leaves only this function, not the calling test.
  void open() {
    dlg.m_pAnaData = &volume;
    ASSERT_TRUE(dlg.Create(D::IDD, nullptr));
    dlg.ShowWindow(SW_SHOW);
  }
  ~NmlStdSetDialog() override {
    if (dlg.GetSafeHwnd()) dlg.DestroyWindow();
  }
};

TEST(NmlStdSetDialogTemplate, DefaultsCaptionAndSize) {
  CDlgNmlStdSet d;
  EXPECT_EQ(d.m_X, 1.0);
  EXPECT_EQ(d.m_Y, 1.0);
  EXPECT_EQ(d.m_Z, -1.0);
  EXPECT_EQ(d.m_autofit, 0);
  EXPECT_EQ(d.m_normalRatio, 1.0);
  const afxui::DialogTemplate* t = afxui::findDialogTemplate(D::IDD, nullptr);
  ASSERT_NE(t, nullptr);
  EXPECT_STREQ(t->caption, "Normal Settings");
  EXPECT_EQ(t->cx, 276);
  EXPECT_EQ(t->cy, 113);
  // Without a volume the dialog opens on its defaults.
  ASSERT_TRUE(d.Create(D::IDD, nullptr));
  // Read from the edits, so the defaults must have reached the controls and not just the members.
  EXPECT_EQ(numberIn(d, D::IDC_NML_Z), -1.0);
  EXPECT_EQ(numberIn(d, D::IDC_NML_RATIO), 1.0);
  d.DestroyWindow();
}

TEST_F(NmlStdSetDialog, OpeningLoadsTheVolumesRecord) {
  // Each value differs from the dialog's own default and from the other values, so an edit left
  // unloaded or swapped with another fails. All are exact in binary, which allows EXPECT_EQ on
  // doubles.
  record().rawNormal[0] = 1.5;
  record().rawNormal[1] = -2.0;
  record().rawNormal[2] = 3.25;
  record().normalScale = 2.5;
  record().autoFit = true;
  open();
  EXPECT_EQ(numberIn(dlg, D::IDC_NML_X), 1.5);
  EXPECT_EQ(numberIn(dlg, D::IDC_NML_Y), -2.0);
  EXPECT_EQ(numberIn(dlg, D::IDC_NML_Z), 3.25);
  EXPECT_EQ(numberIn(dlg, D::IDC_NML_RATIO), 2.5);
  EXPECT_EQ(testsupport::checkOf(dlg, D::IDC_AUTOFIT), 1);
}

TEST_F(NmlStdSetDialog, ApplyAndOkWriteTheRecordAndRepaintTheView) {
  CPaintedView view;
  dlg.m_pViewWnd = &view;
  open();
  typeInto(dlg, D::IDC_NML_X, "4");
  typeInto(dlg, D::IDC_NML_Y, "-5");
  typeInto(dlg, D::IDC_NML_Z, "0.5");
  typeInto(dlg, D::IDC_NML_RATIO, "3");
  testsupport::setChecked(dlg, D::IDC_AUTOFIT, 1);
  EXPECT_TRUE(view.repaintsAfter([&] { clickButton(dlg, D::IDC_APPLY); }));
  EXPECT_EQ(record().rawNormal[0], 4.0);
  EXPECT_EQ(record().rawNormal[1], -5.0);
  EXPECT_EQ(record().rawNormal[2], 0.5);
  EXPECT_EQ(record().normalScale, 3.0);
  EXPECT_TRUE(record().autoFit);

  // Differs from the 3 just applied, so the record can only reach 0.25 through OK.
  typeInto(dlg, D::IDC_NML_RATIO, "0.25");
  EXPECT_TRUE(view.repaintsAfter([&] { clickButton(dlg, IDOK); }));
  EXPECT_EQ(record().normalScale, 0.25);
  EXPECT_FALSE(dlg.IsWindowVisible());
}

TEST_F(NmlStdSetDialog, TextThatIsNoNumberWritesNothing) {
  open();
  // A copy, because record() returns a live reference that would only be compared with itself.
  const CRawVtxNmls before = record();
  testsupport::MessageBoxRecorder boxes;
  // X is a valid number and only the ratio is not: one bad edit must keep the good one from being
  // written too.
  typeInto(dlg, D::IDC_NML_X, "9");
  typeInto(dlg, D::IDC_NML_RATIO, "abc");
  clickButton(dlg, D::IDC_APPLY);
  EXPECT_GE(boxes.count(), 1u);
  EXPECT_EQ(record().rawNormal[0], before.rawNormal[0]);
  EXPECT_EQ(record().normalScale, before.normalScale);
}

// Each arrow steps its own value by ten (delta -1 adds, +1 subtracts), shows it and applies it
// at once; a value typed into another edit is kept.
TEST_F(NmlStdSetDialog, ArrowsStepByTenAndApplyAtOnce) {
  record().rawNormal[0] = 1.0;
  record().rawNormal[1] = 2.0;
  record().rawNormal[2] = 3.0;
  open();
  struct Case {
    int spin, edit, component;
    bool up;
    double expected;
  };
  // The rows share one dialog and run in order: X goes 1 + 10 = 11 in the first and 11 - 10 = 1 in
  // the last, while Y goes 2 - 10 = -8.
  const Case cases[] = {
      {D::IDC_SPIN_X, D::IDC_NML_X, 0, true, 11.0},
      {D::IDC_SPIN_Y, D::IDC_NML_Y, 1, false, -8.0},
      {D::IDC_SPIN_Z, D::IDC_NML_Z, 2, true, 13.0},
      {D::IDC_SPIN_X, D::IDC_NML_X, 0, false, 1.0},
  };
  for (const Case& c : cases) {
    testsupport::pressSpin(dlg, c.spin, c.up);
    EXPECT_EQ(numberIn(dlg, c.edit), c.expected) << c.spin;
    EXPECT_EQ(record().rawNormal[c.component], c.expected) << c.spin;
  }
  // Typed but not applied; the Y arrow then takes -8 to 2 and must carry the 4 into the record as
  // well.
  typeInto(dlg, D::IDC_NML_RATIO, "4");
  testsupport::pressSpin(dlg, D::IDC_SPIN_Y, true);
  EXPECT_EQ(record().rawNormal[1], 2.0);
  EXPECT_EQ(record().normalScale, 4.0);
  EXPECT_EQ(numberIn(dlg, D::IDC_NML_RATIO), 4.0);
}

}  // namespace
