// The normal settings dialog: loading, applying, the range check, the arrows and the repaint.
#include "render3d/mri_render_3d_volume_gl/DlgNormalSettings.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using D = CDlgNormalSettings;
using testsupport::clickButton;
using testsupport::textOf;
using testsupport::typeInto;

// A shown window that counts its paints: the view the dialog repaints.
class CPaintedView : public CDialog {
 public:
  CPaintedView() : CDialog(afxui::DialogTemplate{.id = 0, .caption = "view", .cx = 60, .cy = 40, .controls = {}}) {
    // The window must exist and be visible, as a hidden one gets no paint messages.
    Create(0u);
    ShowWindow(SW_SHOW);
  }
  int paints = 0;
  bool repaintsAfter(const std::function<void()>& action) {
    // The condition never holds, so this wait runs to its limit and lets paints still pending from
    // earlier steps arrive. Only then is the count read, so that a later rise belongs to the
    // action.
    testsupport::pumpUntil([] { return false; }, 20);
    const int before = paints;
    action();
    return testsupport::pumpUntil([&] { return paints > before; }, 2000);
  }

 protected:
  afx_msg void OnPaint() {
    // Constructing the paint DC validates the update region; without it WM_PAINT would keep coming
    // and the count would rise with no repaint requested.
    CPaintDC dc(this);
    ++paints;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPaintedView, CDialog)
  ON_WM_PAINT()
END_MESSAGE_MAP()

double numberIn(CDlgNormalSettings& d, int id) { return std::atof(textOf(d, id).toUtf8().c_str()); }

// The volume is declared before the dialog that points to it, so it is destroyed after the dialog.
// Tests fill record() first and then call open(), because the edits are expected to show the
// record's values once the window is created.
struct NormalDialog : ::testing::Test {
  CAnaDataqv volume;
  CDlgNormalSettings dlg;
  CRawVtxNmls& record() { return *volume.getRawVtxNmls(); }
  void open() {
    dlg.volume = &volume;
    ASSERT_TRUE(dlg.Create());
    dlg.ShowWindow(SW_SHOW);
  }
  ~NormalDialog() override {
    // Some tests may end without a window, for instance when creation fails, so the handle is
    // checked first.
    if (dlg.GetSafeHwnd()) dlg.DestroyWindow();
  }
};

TEST(NormalDialogConstruction, StartsEmptyWithTheTemplateCaption) {
  CDlgNormalSettings d;
  EXPECT_EQ(d.volume, nullptr);
  EXPECT_EQ(d.view, nullptr);
  EXPECT_EQ(d.normalRatio, 0.0);
  EXPECT_EQ(d.normalX + d.normalY + d.normalZ, 0.0);
  EXPECT_EQ(d.autoFit, 0);
  // Without a volume nothing is loaded or written.
  EXPECT_EQ(d.loadSettings(), 1);
  EXPECT_EQ(d.applySettings(), 1);
  ASSERT_TRUE(d.Create());
  CString caption;
  d.GetWindowText(caption);
  EXPECT_EQ(caption, CString("Normal Settings"));
  d.DestroyWindow();
}

TEST_F(NormalDialog, LoadsEveryValueAndEnablesTheValuesOnlyWithoutAutofit) {
  // Three different values, one negative and two with fractions, so that swapped axes or a lost
  // sign would show.
  record().rawNormal[0] = 1.5;
  record().rawNormal[1] = -2.0;
  record().rawNormal[2] = 3.25;
  record().normalScale = 2.5;
  record().autoFit = false;
  open();
  // Every edit shows its own value (writing one edit must not read the others back early).
  EXPECT_EQ(numberIn(dlg, D::IDC_NORMAL_X), 1.5);
  EXPECT_EQ(numberIn(dlg, D::IDC_NORMAL_Y), -2.0);
  EXPECT_EQ(numberIn(dlg, D::IDC_NORMAL_Z), 3.25);
  EXPECT_EQ(numberIn(dlg, D::IDC_NORMAL_RATIO), 2.5);
  EXPECT_EQ(testsupport::checkOf(dlg, D::IDC_AUTOFIT), 0);
  for (int id : {D::IDC_NORMAL_X, D::IDC_NORMAL_Y, D::IDC_NORMAL_Z, D::IDC_SPIN_X, D::IDC_SPIN_Y, D::IDC_SPIN_Z})
    EXPECT_TRUE(dlg.GetDlgItem(id)->IsWindowEnabled()) << id;

  // Autofit on: the values are locked when loaded, and clicking "Autofit" applies without
  // changing the enabled state.
  record().autoFit = true;
  // Changing the record does not reach an open dialog by itself; the load carries the new state
  // into the controls.
  dlg.loadSettings();
  EXPECT_EQ(testsupport::checkOf(dlg, D::IDC_AUTOFIT), 1);
  for (int id : {D::IDC_NORMAL_X, D::IDC_NORMAL_Y, D::IDC_NORMAL_Z, D::IDC_SPIN_X, D::IDC_SPIN_Y, D::IDC_SPIN_Z})
    EXPECT_FALSE(dlg.GetDlgItem(id)->IsWindowEnabled()) << id;
  // The click turns the box from on to off and applies it, so the record's flag becomes false. The
  // edits stay locked all the same, since their enabled state follows a load and not the click.
  clickButton(dlg, D::IDC_AUTOFIT);
  EXPECT_FALSE(record().autoFit);
  EXPECT_FALSE(dlg.GetDlgItem(D::IDC_NORMAL_X)->IsWindowEnabled());
}

TEST_F(NormalDialog, ApplyAndOkWriteTheRecordAndRepaintTheView) {
  CPaintedView view;
  dlg.view = &view;
  open();
  typeInto(dlg, D::IDC_NORMAL_X, "4");
  typeInto(dlg, D::IDC_NORMAL_Y, "-5");
  typeInto(dlg, D::IDC_NORMAL_Z, "0.5");
  typeInto(dlg, D::IDC_NORMAL_RATIO, "3");
  // The wrapper requires a paint that arrives after the click, so writing the record without
  // repainting the view would fail here.
  EXPECT_TRUE(view.repaintsAfter([&] { clickButton(dlg, D::IDC_APPLY); }));
  EXPECT_EQ(record().rawNormal[0], 4.0);
  EXPECT_EQ(record().rawNormal[1], -5.0);
  EXPECT_EQ(record().rawNormal[2], 0.5);
  EXPECT_EQ(record().normalScale, 3.0);

  typeInto(dlg, D::IDC_NORMAL_RATIO, "0.1");  // the lower bound is allowed
  EXPECT_TRUE(view.repaintsAfter([&] { clickButton(dlg, IDOK); }));
  EXPECT_EQ(record().normalScale, 0.1);
  EXPECT_FALSE(dlg.IsWindowVisible());  // OK hides; a later load shows fresh values
  // The record is changed while the dialog is hidden; the edit can show 7 only if loadSettings
  // reads the record again.
  record().rawNormal[0] = 7.0;
  dlg.ShowWindow(SW_SHOW);
  dlg.loadSettings();
  EXPECT_EQ(numberIn(dlg, D::IDC_NORMAL_X), 7.0);
}

TEST_F(NormalDialog, ARatioOutOfRangeIsRefusedWithTheRangeMessage) {
  open();
  // A copy by value, so it keeps the state from before the refused attempts.
  const CRawVtxNmls before = record();
  for (const char* ratio : {"0.05", "10.5"}) {
    testsupport::MessageBoxRecorder boxes;
    // X gets a valid new value along with the bad ratio: the refusal must cover the whole record,
    // not just the ratio.
    typeInto(dlg, D::IDC_NORMAL_X, "9");
    typeInto(dlg, D::IDC_NORMAL_RATIO, ratio);
    // Cleared after the typing, so the count below covers only boxes raised by the click on Apply.
    boxes.clear();
    clickButton(dlg, D::IDC_APPLY);
    ASSERT_GE(boxes.count(), 1u) << ratio;
    EXPECT_NE(boxes.last().Find("0.1"), -1) << boxes.last().toUtf8();
    EXPECT_EQ(record().rawNormal[0], before.rawNormal[0]) << ratio;
    EXPECT_EQ(record().normalScale, before.normalScale) << ratio;
  }
}

TEST_F(NormalDialog, EachArrowStepsItsOwnValueByTenAndApplies) {
  // The arrows apply the whole dialog, ratio included, so the ratio is set to a value that the
  // range check accepts.
  record().normalScale = 1.0;
  open();
  typeInto(dlg, D::IDC_NORMAL_X, "5.0");
  // The value moves against the delta, by -10 times it: delta -1 takes 5 to 15 here, and delta +1
  // takes Y from 2 to -8 below.
  testsupport::pressSpin(dlg, D::IDC_SPIN_X, true);  // the default range runs down: delta -1
  EXPECT_EQ(numberIn(dlg, D::IDC_NORMAL_X), 15.0);
  EXPECT_EQ(record().rawNormal[0], 15.0);

  typeInto(dlg, D::IDC_NORMAL_Y, "2");
  testsupport::pressSpin(dlg, D::IDC_SPIN_Y, false);  // delta +1
  EXPECT_EQ(record().rawNormal[1], -8.0);
  testsupport::pressSpin(dlg, D::IDC_SPIN_Z, true);
  EXPECT_EQ(numberIn(dlg, D::IDC_NORMAL_Z), record().rawNormal[2]);
  // Z was never typed, so its step starts from the default that a newly constructed record
  // carries.
  EXPECT_EQ(record().rawNormal[2], CRawVtxNmls().rawNormal[2] + 10.0);
  EXPECT_EQ(record().rawNormal[0], 15.0);  // the other values stay
}

}  // namespace
