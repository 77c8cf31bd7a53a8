// The EEG virtual spectrum makers: the maker's stores, copies and window check, and the facade's
// dialog, which shows the controls and does nothing with them.
#include "virtual_sensors/virtual_sensor_maker_spectrum_eeg/EEGMakerVirtChnlSpctm.h"

#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/eeg_forward_leadfield/MeDataForward.h"
#include "source/solver_core/eeg/EDataTimeInverse.h"
#include "source/solver_core/eeg_spectrum/EDataSrcSnsWtsRI.h"
#include "virtual_sensors/virtual_sensor_maker_spectrum/DlgSpctmVirtChnlSrc.h"
#include "virtual_sensors/virtual_sensor_maker_spectrum/DlgWave2VirtSpctm.h"
#include "virtual_sensors/virtual_sensor_maker_spectrum_eeg/DlgEegWave2VirtSpctm.h"
#include "virtual_sensors/virtual_sensor_maker_spectrum_eeg/EEGCellAsmWave2VirtSpctm.h"

#include "afxui/Menu.h"
#include "afxui/ResourceModule.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

using namespace testsupport;

// Covers the ownership rule of the three stores: a getter makes one only when asked to, and
// neither copying nor assigning hands it to another maker. The destructor deletes whatever its
// maker holds, so a shared pointer would be freed twice.
TEST(EEGMakerVirtChnlSpctm, StoresAreMadeOnRequestAndNeverShared) {
  CEEGMakerVirtChnlSpctmqv maker;
  EXPECT_EQ(maker.getDataFwd(false), nullptr);
  EXPECT_EQ(maker.getDataInvs(0), nullptr);
  EXPECT_EQ(maker.getDataWtsRI(0), nullptr);
  CMeDataForwardqv* fwd = maker.getDataFwd(true);
  CEDataTimeInverseqv* inv = maker.getDataInvs(1);
  CEDataSrcSnsWtsRIqv* wts = maker.getDataWtsRI(1);
  ASSERT_NE(fwd, nullptr);
  ASSERT_NE(inv, nullptr);
  ASSERT_NE(wts, nullptr);
  // Asking again gives the same stores.
  EXPECT_EQ(maker.getDataFwd(true), fwd);
  EXPECT_EQ(maker.getDataInvs(1), inv);
  EXPECT_EQ(maker.getDataWtsRI(1), wts);

  maker.timeStart = 3;
  maker.timeEnd = 9;
  maker.freqEnd = 4;
  maker.spectrumKind = 2;
  maker.trialMode = 1;
  maker.goodTrialsOnly = 0;
  maker.normaliseLeadFields = 0;
  maker.progressPrefix = "P";
  // The copy is taken while the source holds all three stores, so the nulls below show that they
  // were left behind and were not simply missing in the source.
  CEEGMakerVirtChnlSpctmqv copy(maker);
  EXPECT_EQ(copy.getDataFwd(false), nullptr);
  EXPECT_EQ(copy.getDataInvs(0), nullptr);
  EXPECT_EQ(copy.getDataWtsRI(0), nullptr);
  EXPECT_EQ(copy.timeStart, 3);
  EXPECT_EQ(copy.timeEnd, 9);
  EXPECT_EQ(copy.freqEnd, 4);
  EXPECT_EQ(copy.spectrumKind, 2);
  EXPECT_EQ(copy.trialMode, 1);
  EXPECT_EQ(copy.goodTrialsOnly, 0);
  EXPECT_EQ(copy.normaliseLeadFields, 0);
  EXPECT_EQ(copy.progressPrefix, CString("P"));

  // Assignment keeps the target's own stores.
  CEEGMakerVirtChnlSpctmqv other;
  // Only the forward store exists in the target. This covers both outcomes of one assignment: a
  // store that is present stays the same object, and an absent one stays absent although the
  // source has it.
  CMeDataForwardqv* own = other.getDataFwd(true);
  other = maker;
  EXPECT_EQ(other.getDataFwd(false), own);
  EXPECT_EQ(other.getDataInvs(0), nullptr);
  EXPECT_EQ(other.timeEnd, 9);
}

TEST(EEGMakerVirtChnlSpctm, WindowMustLieInsideTheTrialSpectrum) {
  CMEGDataqv data;
  ASSERT_EQ(data.initMEGData(1, 2, 100), 1);
  CMDTrialqv* trial = data.getMDTrial(0);
  ASSERT_NE(trial, nullptr);
  CSpctmTrialqv* active = trial->getSpctmTrial(true, 0);
  ASSERT_NE(active, nullptr);
  // With 20 time points and 8 frequency points the last valid indices are 19 and 7, which the
  // cases below touch and overstep by one.
  active->setSpctmTimePtFreqPt(20, 8, 1);
  // Both ends of a window are included, so a count is end - start + 1: times 5 to 6 give 2, and
  // frequencies 4 to 3 give 0. A window needs at least two time points but only one frequency. The
  // counts are expected even where the check returns 0, as with times -1 to 5, which give 7.
  struct Case {
    const char* what;
    int kind;
    INT64 t0, t1, f0, f1;
    int ok;
    INT64 timeCount, freqCount;
  } cases[] = {
      {"whole spectrum", 0, 0, 19, 0, 7, 1, 20, 8},
      {"two times, one frequency", 0, 5, 6, 3, 3, 1, 2, 1},
      {"one time point", 0, 5, 5, 0, 7, 0, 1, 8},
      {"time end at the count", 0, 0, 20, 0, 7, 0, 21, 8},
      {"frequency end at the count", 0, 0, 19, 0, 8, 0, 20, 9},
      {"no frequency", 0, 0, 19, 4, 3, 0, 20, 0},
      {"negative time start", 0, -1, 5, 0, 7, 0, 7, 8},
      {"negative frequency start", 0, 0, 5, -2, 3, 0, 6, 6},
      {"control spectrum missing", 1, 0, 19, 0, 7, 0, 20, 8},
  };
  for (const Case& c : cases) {
    // A new maker for each case keeps the counts stored by one case from passing for the result of
    // the next.
    CEEGMakerVirtChnlSpctmqv maker;
    maker.trial = trial;
    maker.spectrumKind = c.kind;
    maker.timeStart = c.t0;
    maker.timeEnd = c.t1;
    maker.freqStart = c.f0;
    maker.freqEnd = c.f1;
    EXPECT_EQ(maker.checkMEGData4cmpVirtSpctm(), c.ok) << c.what;
    EXPECT_EQ(maker.timeCount, c.timeCount) << c.what;
    EXPECT_EQ(maker.freqCount, c.freqCount) << c.what;
  }
  CEEGMakerVirtChnlSpctmqv noTrial;
  noTrial.timeEnd = 5;
  EXPECT_EQ(noTrial.checkMEGData4cmpVirtSpctm(), 0);
  // An empty spectrum fits no window.
  active->setSpctmTimePtFreqPt(0, 0, 1);
  CEEGMakerVirtChnlSpctmqv empty;
  empty.trial = trial;
  empty.timeEnd = 1;
  EXPECT_EQ(empty.checkMEGData4cmpVirtSpctm(), 0);
}

// Every control's text and check state, and the window's caption and visibility.
std::map<int, std::pair<CString, int>> snapshot(CDialog& d) {
  // The map is keyed by control id, so static controls, which share IDC_STATIC, are skipped. In
  // the Win32 headers that id is -1, which leaves the key -1 free for the window's own entry at
  // the end.
  std::map<int, std::pair<CString, int>> out;
  for (const afxui::DialogControl& c : afxui::findDialogTemplate(CDlgEegWave2VirtSpctm::IDD,
                                                                   afxui::moduleOfObject(&d))->controls) {
    if (c.id == IDC_STATIC) continue;
    CWnd* w = d.GetDlgItem(c.id);
    CString text;
    if (w) w->GetWindowText(text);
    const bool button = c.kind == afxui::Control::CheckBox || c.kind == afxui::Control::RadioButton;
    // Controls that are neither check boxes nor radio buttons get -1 as their state, which keeps
    // them apart from an unchecked button. A control without a window is entered with empty text.
    out[c.id] = {text, button ? checkOf(d, c.id) : -1};
  }
  CString caption;
  d.GetWindowText(caption);
  out[-1] = {caption, d.IsWindowVisible() ? 1 : 0};
  return out;
}

TEST(EEGCellAsmWave2VirtSpctm, FacadeShowsOneDialogWhoseButtonsChangeNothing) {
  // The recorder is in place before the dialog opens, so the count at the end covers message boxes
  // from opening as well as from the clicks.
  MessageBoxRecorder boxes;
  CEEGCellAsmWave2VirtSpctmqv face;
  ASSERT_EQ(face.showDlgCmpVirtSnsSpctm(nullptr, nullptr, nullptr), 1);
  CDlgEegWave2VirtSpctm* first = face.dialog;
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsWindowVisible());
  CString caption;
  first->GetWindowText(caption);
  EXPECT_EQ(caption, CString("EEG Virtual Spectrum Makers (from Waveform)"));
  // The second call must reuse the dialog that the facade owns; a new one in its place would leave
  // the first without an owner.
  ASSERT_EQ(face.showDlgCmpVirtSnsSpctm(nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(face.dialog, first);

  // Each click is compared with this one snapshot, not with the state after the previous click, so
  // a change that builds up over several buttons also shows. The snapshot includes visibility, so
  // a button that hid the dialog would fail too.
  const auto before = snapshot(*first);
  // Stop starts disabled, as in the MEG maker's dialog, and nothing enables it.
  EXPECT_FALSE(first->GetDlgItem(4051)->IsWindowEnabled());
  // 4045 has a handler with an empty body; the other ids have no entry in this dialog's own
  // message map.
  for (int id : {4045, 4047, 4043, 4044, 4052, 1184, 1157, 3074, 1185, 1183, 1198, 1199}) {
    clickButton(*first, id);
    EXPECT_EQ(snapshot(*first), before) << "button " << id;
  }
  EXPECT_EQ(boxes.count(), 0u) << boxes.last();
}

// The dialog has the controls of the MEG maker's dialog from waveforms: the same ids, kinds,
// texts, styles and places, but for the width of the point's "Add" and the place of "Get MSI
// Point".
TEST(EEGCellAsmWave2VirtSpctm, WaveDialogHasTheControlsOfTheMegMakersDialog) {
  // The probes open no window. They only tell moduleOfObject which library to search, so each
  // template comes from the library of its own dialog class.
  CDlgEegWave2VirtSpctm probe;
  const afxui::DialogTemplate* eeg = afxui::findDialogTemplate(CDlgEegWave2VirtSpctm::IDD, afxui::moduleOfObject(&probe));
  CDlgWave2VirtSpctm megProbe;
  const afxui::DialogTemplate* meg = afxui::findDialogTemplate(CDlgWave2VirtSpctm::IDD, afxui::moduleOfObject(&megProbe));
  ASSERT_NE(eeg, nullptr);
  ASSERT_NE(meg, nullptr);
  EXPECT_EQ(CString(eeg->caption), CString("EEG Virtual Spectrum Makers (from Waveform)"));
  EXPECT_EQ(CString(meg->caption), CString("Compute Virtual Spectrum with Waveforms"));
  EXPECT_EQ(eeg->cx, meg->cx);
  EXPECT_EQ(eeg->cy, meg->cy);
  EXPECT_EQ(eeg->style, meg->style);
  // The loop indexes both lists with one counter, so a difference in length has to stop the test
  // here. Pairing by position also means that the order of the controls must agree.
  ASSERT_EQ(eeg->controls.size(), meg->controls.size());
  for (size_t i = 0; i < meg->controls.size(); ++i) {
    const afxui::DialogControl& e = eeg->controls[i];
    const afxui::DialogControl& m = meg->controls[i];
    EXPECT_EQ(e.id, m.id) << i;
    EXPECT_EQ(e.kind, m.kind) << i;
    EXPECT_EQ(CString(e.text), CString(m.text)) << i;
    EXPECT_EQ(e.style, m.style) << i;
    EXPECT_EQ(e.y, m.y) << i;
    EXPECT_EQ(e.cy, m.cy) << i;
    // waveDialogControls sets this width to 44 and leaves the position alone, so x must still
    // match while cx must be smaller.
    if (m.id == CDlgWave2VirtSpctm::IDC_POINT_ADD) {
      EXPECT_EQ(e.x, m.x);
      EXPECT_LT(e.cx, m.cx);
    } else if (m.id == CDlgWave2VirtSpctm::IDC_MSI_POINT) {
      EXPECT_NE(e.x, m.x);
      EXPECT_EQ(e.cx, m.cx);
    } else {
      EXPECT_EQ(e.x, m.x) << i;
      EXPECT_EQ(e.cx, m.cx) << i;
    }
  }
}

TEST(EEGCellAsmWave2VirtSpctm, LibraryCarriesTheSpectralMakerTemplateAndTheListMenu) {
  // The spectral maker's template has no dialog class in this library, so the waveform dialog
  // stands in to name the module for both the template and the menu.
  CDlgEegWave2VirtSpctm probe;
  const void* module = afxui::moduleOfObject(&probe);
  const afxui::DialogTemplate* eeg = afxui::findDialogTemplate(CDlgEegWave2VirtSpctm::IDD_SPECTRAL_MAKER, module);
  ASSERT_NE(eeg, nullptr);
  EXPECT_EQ(CString(eeg->caption), CString("EEG Virtual Spectral Maker"));
  // The same controls as the MEG maker's dialog, whose own template keeps its caption.
  const std::vector<afxui::DialogControl>& meg = virtChnlSrcControls();
  ASSERT_EQ(eeg->controls.size(), meg.size());
  // Ids are enough here, as the registration takes its controls unchanged from
  // virtChnlSrcControls, the same list that is compared against.
  for (size_t i = 0; i < meg.size(); ++i) EXPECT_EQ(eeg->controls[i].id, meg[i].id) << i;
  CDlgSpctmVirtChnlSrc megProbe;
  const afxui::DialogTemplate* megTemplate =
      afxui::findDialogTemplate(CDlgSpctmVirtChnlSrc::IDD, afxui::moduleOfObject(&megProbe));
  ASSERT_NE(megTemplate, nullptr);
  // Compares addresses: each lookup must reach its own registration, although both dialogs are
  // built from the same controls.
  EXPECT_NE(megTemplate, eeg);
  EXPECT_EQ(CString(megTemplate->caption), CString("Source Virtual Channel Maker"));
  const afxui::MenuTemplate* menu = afxui::findMenuTemplate(CDlgEegWave2VirtSpctm::IDR_MENU_VIRT_SPCTM, module);
  ASSERT_NE(menu, nullptr);
  // The menu has a single top-level popup, and the two commands sit one level down in its own
  // items. Both size checks are assertions because the lines after them index into the lists.
  ASSERT_EQ(menu->items.size(), 1u);
  EXPECT_EQ(CString(menu->items[0].text), CString("VirtSpctm"));
  ASSERT_EQ(menu->items[0].items.size(), 2u);
  EXPECT_EQ(menu->items[0].items[0].id, 32771u);
  EXPECT_EQ(CString(menu->items[0].items[0].text), CString("Edit"));
  EXPECT_EQ(menu->items[0].items[1].id, 32772u);
  EXPECT_EQ(CString(menu->items[0].items[1].text), CString("Delete"));
}

}  // namespace
