// The channel-geometry manager driven offscreen: the rows it shows, selection and Apply, the
// hide/show commands, module selection, the digitiser, the refused additions and deletions, and
// the list following the dialog's size.
#include "acquisition/common_hardware_measure/DlgHdwrChnlGeomManager.h"
#include "acquisition/common_hardware_measure/HardWareInfo.h"

#include "outside/ph_digital_data/DigitTrackFace.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using D = CDlgHdwrChnlGeomManager;
using testsupport::cellOf;
using testsupport::checkOf;
using testsupport::clickButton;
using testsupport::clickListRow;
using testsupport::rowsOf;
using testsupport::setChecked;
using testsupport::textOf;
using testsupport::typeInto;

// Sends the command as a menu would, with notification code 0 and no control handle. SendMessage
// returns after the handler has run, so the effects can be checked on the next line.
void command(CWnd& dlg, UINT id) { dlg.SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); }

// A device record with two geometry sets: link 0 holds a magnetic sensor, an electrode and a
// trigger; link 1 two electrodes.
class FakeHardware : public CHardWareInfoqv {
 public:
  FakeHardware() {
    add(meg, "MEG01", CAcqChnlGeom::kindMagSensor);
    add(meg, "Fz", CAcqChnlGeom::kindElectrode);
    add(meg, "Trig", CAcqChnlGeom::kindTrigger);
    add(eeg, "C3", CAcqChnlGeom::kindElectrode);
    add(eeg, "C4", CAcqChnlGeom::kindElectrode);
    // The first three values are the position and the last three the direction. With the bad mark
    // and the gain of 2.5 they make the second row differ from the defaults in the others.
    const double pos[6] = {1, 2, 3, 0, 0.5, 1};
    meg[1]->setPosOrn(pos);
    meg[1]->m_nBad = 1;
    meg[1]->m_dGain = 2.5;
    m_pChnlGeom = &meg;
    m_nCurGeom = 0;
  }
  // The lists hold plain pointers, so the geometries are freed here. This covers a trigger added
  // through the manager too, because it joins the same list.
  ~FakeHardware() override {
    for (ACQ_CHNL_GEOM_LIST* list : {&meg, &eeg})
      for (uint32_t i = 0; i < list->Size(); ++i) {
        (*list)[i]->clean();
        delete (*list)[i];
      }
  }
  // Notes each requested link for the tests, then makes that set current. The selection returns to
  // 0, so an index from the set of three cannot point past the end of the set of two.
  int selectChnGeom2Link(DEVICE_LINK_TYPE link) override {
    links.push_back(static_cast<int>(link));
    m_pChnlGeom = link == 0 ? &meg : &eeg;
    m_nCurGeom = 0;
    return static_cast<int>(m_pChnlGeom->Size());
  }
  void add(ACQ_CHNL_GEOM_LIST& list, const char* name, int kind) { list.Add(makeChnGeom(CString(name), kind, 0)); }

  ACQ_CHNL_GEOM_LIST meg, eeg;
  std::vector<int> links;
};

class FakeDigitizer : public CDigitTrackFaceqv {
 public:
  // The values are written even when deliver is 0, so a caller that ignored the result would move
  // the geometry to 10, 20, 30.
  int getSnsPosition(double* v) override {
    const double p[6] = {10, 20, 30, 1, 0, 0};
    for (int i = 0; i < 6; ++i) v[i] = p[i];
    return deliver;
  }
  int deliver = 1;
};

// Runs the manager modally on the record with one scripted step.
int runManager(FakeHardware& hw, const testsupport::DialogScript::Step& step) {
  // The script has to exist before DoModal, which blocks until the dialog closes. The step runs
  // inside that call and must itself close the dialog.
  testsupport::DialogScript script;
  script.then(step);
  D dlg;
  dlg.setHardware(&hw);
  const int result = static_cast<int>(dlg.DoModal());
  EXPECT_EQ(script.captions().at(0), CString("Acquisition Channel Geometrical Manager"));
  return result;
}

// Reads the nine columns of a row. Counted from 0, the tests use 2 for enabled, 3 for bad, 4 for
// shown, 6 for position, 7 for direction and 8 for scale.
std::vector<CString> row(CDialog& dlg, int r) {
  std::vector<CString> cells;
  for (int c = 0; c < 9; ++c) cells.push_back(cellOf(dlg, D::kIdList, r, c));
  return cells;
}

std::vector<CString> cells(std::initializer_list<const char*> texts) {
  std::vector<CString> out;
  for (const char* t : texts) out.emplace_back(t);
  return out;
}

TEST(CDlgHdwrChnlGeomManager, ShowsOneRowPerGeometryAndTheSelectedGeometrysValues) {
  testsupport::MessageBoxRecorder boxes;
  FakeHardware hw;
  hw.m_nCurGeom = 7;  // out of range: the last geometry is the selected one
  const int result = runManager(hw, [&](CDialog& dlg) {
    ASSERT_EQ(rowsOf(dlg, D::kIdList), 3);
    // The first column counts from 1, while the channel ids checked at the end of this test count
    // from 0.
    EXPECT_EQ(row(dlg, 0), cells({"1", "MEG01", "Enable", "Good", "Show", "N/A", "0.000  0.000  0.000",
                                  "0.000  0.000  0.000", "1.000"}));
    EXPECT_EQ(row(dlg, 1), cells({"2", "Fz", "Enable", "Bad", "Show", "N/A", "1.000  2.000  3.000",
                                  "0.000  0.500  1.000", "2.500"}));
    // A trigger has no position: both columns read "N/A".
    EXPECT_EQ(row(dlg, 2), cells({"3", "Trig", "Enable", "Good", "Show", "N/A", "N/A", "N/A", "1.000"}));
    EXPECT_EQ(boxes.count(), 0u) << boxes.last().toUtf8();
    // These boxes belong to the selected trigger in the last row; the bad box is clear although
    // the electrode above it is marked bad.
    EXPECT_EQ(checkOf(dlg, D::kIdEnable), 1);
    EXPECT_EQ(checkOf(dlg, D::kIdShow), 1);
    EXPECT_EQ(checkOf(dlg, D::kIdBad), 0);
    EXPECT_EQ(textOf(dlg, D::kIdEditPosDir), CString("Edit PosDir"));
    EXPECT_EQ(textOf(dlg, D::kIdDigitPosDir), CString("Digit PosDir"));
    EXPECT_EQ(textOf(dlg, IDOK), CString("Exit"));
    clickButton(dlg, IDOK);
  });
  EXPECT_EQ(result, IDOK);
  // The index 7 was brought into range in the record itself: three geometries make 2 the last one.
  EXPECT_EQ(hw.m_nCurGeom, 2);
  // Showing the list numbers the geometries by their row, which makes the channel ids 0, 1 and 2.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(hw.meg[i]->m_nChnlId, i);
}

TEST(CDlgHdwrChnlGeomManager, ChangingTheRowShowsItsValuesAndApplyWritesThemBack) {
  FakeHardware hw;
  runManager(hw, [&](CDialog& dlg) {
    clickListRow(dlg, D::kIdList, 1);
    EXPECT_EQ(hw.m_nCurGeom, 1);
    EXPECT_EQ(checkOf(dlg, D::kIdBad), 1);
    // The edit field shows the gain in its short form, whereas the list column has three decimals:
    // 0.25 typed here appears there as 0.250.
    EXPECT_EQ(textOf(dlg, D::kIdScale), CString("2.5"));
    // Showing a row changes nothing in its geometry.
    EXPECT_EQ(hw.meg[1]->m_nBad, 1);
    EXPECT_DOUBLE_EQ(hw.meg[1]->m_dGain, 2.5);

    typeInto(dlg, D::kIdScale, CString("0.25"));
    clickButton(dlg, D::kIdApply);
    EXPECT_DOUBLE_EQ(hw.meg[1]->m_dGain, 0.25);
    EXPECT_EQ(cellOf(dlg, D::kIdList, 1, 8), CString("0.250"));

    // Each check box applies at once.
    setChecked(dlg, D::kIdEnable, 0);
    EXPECT_EQ(hw.meg[1]->m_nChnlFlag, 0);
    EXPECT_EQ(cellOf(dlg, D::kIdList, 1, 2), CString("Disable"));
    setChecked(dlg, D::kIdBad, 0);
    EXPECT_EQ(cellOf(dlg, D::kIdList, 1, 3), CString("Good"));
    EXPECT_EQ(hw.meg[0]->m_nChnlFlag, 1);  // the others keep theirs

    // A scale that is not a number writes nothing.
    typeInto(dlg, D::kIdScale, CString("abc"));
    clickButton(dlg, D::kIdApply);
    EXPECT_DOUBLE_EQ(hw.meg[1]->m_dGain, 0.25);
    typeInto(dlg, D::kIdScale, CString("1"));
    clickButton(dlg, IDOK);
  });
}

TEST(CDlgHdwrChnlGeomManager, HideAllAndShowAllSetEveryRowAndTheShowBox) {
  FakeHardware hw;
  runManager(hw, [&](CDialog& dlg) {
    // Hiding comes first because the geometries start out shown, so both passes make a real
    // change. The number serves both as the expected used flag and as the state of the box.
    for (auto [id, text, check] : {std::tuple{D::kIdHideAll, "Hide", 0}, std::tuple{D::kIdShowAll, "Show", 1}}) {
      command(dlg, id);
      for (int r = 0; r < 3; ++r) EXPECT_EQ(cellOf(dlg, D::kIdList, r, 4), CString(text)) << r;
      for (int i = 0; i < 3; ++i) EXPECT_EQ(hw.meg[i]->m_nUsed, check);
      EXPECT_EQ(checkOf(dlg, D::kIdShow), check);
    }
    clickButton(dlg, IDOK);
  });
}

TEST(CDlgHdwrChnlGeomManager, AdditionsAndDeletionsAreRefusedWithTheirMessages) {
  FakeHardware hw;
  testsupport::MessageBoxRecorder boxes;
  runManager(hw, [&](CDialog& dlg) {
    const struct {
      UINT id;
      const char* message;
    } cases[] = {
        {D::kIdAddMegSensor, "Hardware channels cannot be add!?"},
        {D::kIdAddEegElectrode, "Hardware channels cannot be add!?"},
        {D::kIdAddTrigger, "Hardware channels cannot be add!?"},
        {D::kIdDelete, "Hardware channels can be disabled/hidden, but cannot be deleted!?"},
    };
    for (const auto& c : cases) {
      // The recorder is emptied for each command, so the count of 1 below belongs to this command
      // and not to an earlier one.
      boxes.clear();
      command(dlg, c.id);
      ASSERT_EQ(boxes.count(), 1u) << c.id;
      EXPECT_EQ(boxes.last(), CString(c.message));
      EXPECT_EQ(rowsOf(dlg, D::kIdList), 3);
    }
    clickButton(dlg, IDOK);
  });
  // The record's own list is checked as well as the rows, since a refused command must leave both
  // alone.
  EXPECT_EQ(hw.meg.Size(), 3u);
}

TEST(CDlgHdwrChnlGeomManager, AnAddedTriggerJoinsTheListOnlyWhenItsSetupIsConfirmed) {
  FakeHardware hw;
  testsupport::DialogScript script;
  // The steps are taken in the order in which dialogs open: this one for the manager, the next two
  // for the trigger dialogs it opens while still running. Caption 1 is therefore that of the first
  // trigger dialog.
  script.then([&](CDialog& dlg) {
    auto& manager = static_cast<D&>(dlg);
    // The flag opens the way that is refused with a message by default, as the test before shows.
    manager.m_nMayAdd = 1;
    command(dlg, D::kIdAddTrigger);  // the trigger's dialog: cancelled
    EXPECT_EQ(rowsOf(dlg, D::kIdList), 3);
    command(dlg, D::kIdAddTrigger);  // confirmed
    EXPECT_EQ(rowsOf(dlg, D::kIdList), 4);
    clickButton(dlg, IDOK);
  });
  script.then([](CDialog& dlg) { dlg.EndDialog(IDCANCEL); });  // the trigger dialog has no Cancel button
  script.then([](CDialog& dlg) { clickButton(dlg, IDOK); });
  D dlg;
  dlg.setHardware(&hw);
  dlg.DoModal();
  EXPECT_EQ(script.captions().at(1), CString("Digital Trigger Setting"));
  ASSERT_EQ(hw.meg.Size(), 4u);
  // The confirmed trigger is appended, so it stands at index 3 behind the three original
  // geometries.
  EXPECT_EQ(hw.meg[3]->m_nGeomType, CAcqChnlGeom::kindTrigger);
}

TEST(CDlgHdwrChnlGeomManager, ModulesSelectTheRecordsSetsAndTheDigitiserMovesTheSelectedGeometry) {
  FakeHardware hw;
  FakeDigitizer digitizer;
  runManager(hw, [&](CDialog& dlg) {
    command(dlg, D::kIdEegModule);
    EXPECT_EQ(rowsOf(dlg, D::kIdList), 2);
    EXPECT_EQ(cellOf(dlg, D::kIdList, 1, 1), CString("C4"));
    command(dlg, D::kIdMegModule);
    EXPECT_EQ(rowsOf(dlg, D::kIdList), 3);
    // The EEG command asks for link 1 and the MEG command for link 0. Two entries also mean that
    // opening the manager did not select a link by itself.
    EXPECT_EQ(hw.links, (std::vector<int>{1, 0}));

    // Selecting a module put the selection back to 0, so the electrode has to be clicked again
    // before the digitiser can move it.
    clickListRow(dlg, D::kIdList, 1);
    clickButton(dlg, D::kIdDigitPosDir);  // no digitiser registered: nothing happens
    EXPECT_EQ(cellOf(dlg, D::kIdList, 1, 6), CString("1.000  2.000  3.000"));
    CHardWareInfoqv::setDigitizer(&digitizer);
    digitizer.deliver = 0;
    clickButton(dlg, D::kIdDigitPosDir);
    EXPECT_EQ(cellOf(dlg, D::kIdList, 1, 6), CString("1.000  2.000  3.000"));
    digitizer.deliver = 1;
    clickButton(dlg, D::kIdDigitPosDir);
    EXPECT_EQ(cellOf(dlg, D::kIdList, 1, 6), CString("10.000  20.000  30.000"));
    EXPECT_EQ(cellOf(dlg, D::kIdList, 1, 7), CString("1.000  0.000  0.000"));
    // The digitiser pointer is static and this digitiser is a local of the test, so it must be
    // unset before the object goes away.
    CHardWareInfoqv::setDigitizer(nullptr);
    clickButton(dlg, IDOK);
  });
}

TEST(CDlgHdwrChnlGeomManager, EditPosDirOpensTheElectrodesOwnDialogAndTheListFollowsTheSize) {
  FakeHardware hw;
  testsupport::DialogScript script;
  script.then([&](CDialog& dlg) {
    clickListRow(dlg, D::kIdList, 1);
    clickButton(dlg, D::kIdEditPosDir);
    EXPECT_EQ(cellOf(dlg, D::kIdList, 1, 6), CString("1.000  2.000  3.000"));  // cancelled
    // The list keeps a margin of 10 on the right and at the bottom: 900 gives 890 and 600 gives
    // 590. The rectangle comes in screen coordinates and is converted before the comparison.
    testsupport::resizeClient(dlg, 900, 600);
    CRect r;
    dlg.GetDlgItem(D::kIdList)->GetWindowRect(&r);
    dlg.ScreenToClient(&r);
    EXPECT_EQ(r.right, 890);
    EXPECT_EQ(r.bottom, 590);
    clickButton(dlg, IDOK);
  });
  // Serves the electrode's dialog, which opens inside the first step; cancelling it leaves the
  // position in the list as it was.
  script.then([](CDialog& dlg) { clickButton(dlg, IDCANCEL); });
  D dlg;
  dlg.setHardware(&hw);
  dlg.DoModal();
  EXPECT_EQ(script.captions().at(1), CString("Electrode Geometric Settings"));
}

}  // namespace

namespace {

TEST(CDlgHdwrChnlGeomManager, TheModelessManagerHidesOnExitAndARefreshShowsTheRecordAnew) {
  FakeHardware hw;
  D dlg;
  dlg.setHardware(&hw);
  ASSERT_TRUE(dlg.Create(D::IDD, nullptr));
  dlg.ShowWindow(SW_SHOW);
  EXPECT_EQ(rowsOf(dlg, D::kIdList), 3);
  // In the modeless form Exit hides the window and does not destroy it, so the same object can be
  // shown again below.
  clickButton(dlg, IDOK);
  EXPECT_FALSE(dlg.IsWindowVisible());
  hw.meg[0]->m_nUsed = 0;
  hw.selectChnGeom2Link(1);
  dlg.ShowWindow(SW_SHOW);
  // The record was changed while the manager was hidden; the refresh reads the current list again,
  // and the two rows of link 1 replace the three shown before.
  dlg.refresh();
  EXPECT_EQ(rowsOf(dlg, D::kIdList), 2);
  hw.selectChnGeom2Link(0);
  dlg.refresh();
  EXPECT_EQ(cellOf(dlg, D::kIdList, 0, 4), CString("Hide"));
  EXPECT_EQ(checkOf(dlg, D::kIdShow), 0);
  // Exit merely hid the window, so it is destroyed here while the record it refers to still
  // exists.
  dlg.DestroyWindow();
}

}  // namespace
