// The knowledge items' setup dialogs, driven without a screen: what they show of a record and
// its item, what their commands and presets do to the record, and what "Apply" writes.
#include "analysis/ai_disease_manager/DlgSetupKbItem.h"

#include "analysis/ai_disease/Disease.h"
#include "analysis/ai_disease/DlgSetupDisease.h"
#include "analysis/ai_disease_manager/KbMeStatistic.h"
#include "analysis/ai_disease_manager/KbMeWaveCriteria.h"
#include "analysis/ai_disease_manager/KbMeWaveSample.h"
#include "analysis/ai_disease_manager/ManageOneWaveDisease.h"
#include "core/settings/FilterDcLtSetting.h"

#include "testsupport/TestSupport.h"

#include "afxui/DC.h"
#include "afxui/Gdi.h"
#include "afxui/MouseInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <functional>
#include <vector>

namespace {

using namespace testsupport;
using B = CDlgSetupKbItem;
using S = CDlgWaveStat2Diseas;
using C = CDlgWaveCriteria2Disease;

// Gives access to a disease the record still owns. The index must be below the size of diseases,
// so callers check the size first.
CDiseaseqv* diseaseAt(COneWaveDiseaseqv& r, int i) { return r.diseases[i]; }

// The number an edit shows.
double numberOf(CDialog& dlg, int id) {
  // The text goes from UTF-16 to UTF-8 for std::stod, which throws on an empty or non-numeric text
  // and so fails the test. It stops at the first character that is no part of a number.
  const CString t = textOf(dlg, id);
  return std::stod(afx::utf16ToUtf8(std::u16string_view(t.GetString(), static_cast<size_t>(t.GetLength()))));
}

// Builds the diagnosis the way the dialogs show it, so expected values need not assume that it
// equals the diagnosis field. The symptom text is dropped.
CString diagnosisOf(const CDiseaseqv& d) {
  CString diag, symp;
  d.getIDiagSymp(diag, symp);
  return diag;
}

// A record holding a wave sample of 40 samples at 500 Hz with a 1 to 70 Hz band.
struct WaveRecord {
  // The item is made with new because the record takes it over. It first gets its samples without
  // a filter, and initFilterHpLp then supplies the band that the dialog shows.
  WaveRecord() {
    auto* w = new CKbMeWaveSampleqv;
    std::vector<double> wave(40);
    // A step of 0.3 radians gives a period of about 21 samples, so the 40 samples hold nearly two
    // swings to both sides of zero, which the plot test relies on.
    for (size_t i = 0; i < wave.size(); ++i) wave[i] = std::sin(0.3 * static_cast<double>(i));
    w->setdOneWave(wave.data(), 0, 39, 500.0, nullptr, 1, CString("MEG"), CString("MEG 0113"), 1, 3);
    w->initFilterHpLp(true, true, 1.0, 70.0);
    record.kbItem = w;
    record.name = CString("Spike A");
  }
  CKbMeWaveSampleqv& item() { return *static_cast<CKbMeWaveSampleqv*>(record.kbItem); }
  // Passes this struct's own record, no parent and no list to refresh. The dialog keeps a pointer
  // to the record, so the struct has to outlive the use of the dialog.
  int show() { return item().showDlgSetup1WD(nullptr, CString("Setup"), nullptr, &record); }
  // Valid only after a successful show, since the item has no dialog before that.
  CDialog& dlg() { return *item().dlgSetup; }
  COneWaveDiseaseqv record;
};

// A record holding a statistic of a ramp with both the whole and the dual-window sets.
struct StatRecord {
  StatRecord() {
    auto* s = new CKbMeStatisticqv;
    std::vector<double> wave(64);
    // The expression groups as (i * i) % 17, so the values jump between 0 and 1.6: i = 4 gives 1.6
    // and i = 5 gives 25 % 17 = 8, that is 0.8.
    for (size_t i = 0; i < wave.size(); ++i) wave[i] = 0.1 * static_cast<double>(i * i % 17);
    CFilterDcLtSettingqv band;
    // Both calls get the same 64 samples and differ only in the set they fill. EXPECT is used
    // because an ASSERT cannot stand in a constructor.
    EXPECT_EQ(s->setWave4StatDwB(wave.data(), 0, 63, 1000.0, &band, 1, CString("EEG"), CString("Fp1"), 2, 0), 1);
    EXPECT_EQ(s->setWave4StatB(wave.data(), 0, 63, 1000.0, &band, 1, CString("EEG"), CString("Fp1"), 2, 0), 1);
    record.kbItem = s;
    record.name = CString("Burst");
  }
  CKbMeStatisticqv& item() { return *static_cast<CKbMeStatisticqv*>(record.kbItem); }
  int show() { return item().showDlgSetup1WD(nullptr, CString("Setup"), nullptr, &record); }
  CDialog& dlg() { return *item().dlgSetup; }
  COneWaveDiseaseqv record;
};

struct CriteriaRecord {
  // Only three values are set. The amplitude and frequency thresholds and the band stay at the
  // item's own starting values, which the criteria dialog test expects to see.
  CriteriaRecord() {
    auto* c = new CKbMeWaveCriteriaqv;
    c->minSampleRate = 1200.0;
    c->prodThreshold = 2.5;
    c->wndCycles = 6;
    record.kbItem = c;
    record.name = CString("HFO");
  }
  CKbMeWaveCriteriaqv& item() { return *static_cast<CKbMeWaveCriteriaqv*>(record.kbItem); }
  int show() { return item().showDlgSetup1WD(nullptr, CString("Setup"), nullptr, &record); }
  CDialog& dlg() { return *item().dlgSetup; }
  COneWaveDiseaseqv record;
};

// The wave sample dialog's plot, bound to the plot area of the shown dialog.
CStatOneWaveDiseaseqv& plotOf(WaveRecord& r) { return r.item().dlgSetup->plot; }

// The client area excludes borders, and it is the size that the plot's layout and its off-screen
// image are based on.
CSize clientOf(CWnd& w) {
  CRect c;
  w.GetClientRect(&c);
  return c.Size();
}

class ItemSetupDialogTest : public ::testing::Test {
 protected:
  // Catches message boxes, so a reported error can be counted and does not stop the run waiting
  // for a click.
  MessageBoxRecorder boxes;
};

TEST_F(ItemSetupDialogTest, AMissingRecordIsReportedAndOpensNothing) {
  CKbMeWaveSampleqv w;
  CKbMeStatisticqv s;
  CKbMeWaveCriteriaqv c;
  // The check on the record comes before any window is made, so each kind of item returns 0, shows
  // one message and still has no dialog afterwards.
  EXPECT_EQ(w.showDlgSetup1WD(nullptr, CString("t"), nullptr, nullptr), 0);
  EXPECT_EQ(s.showDlgSetup1WD(nullptr, CString("t"), nullptr, nullptr), 0);
  EXPECT_EQ(c.showDlgSetup1WD(nullptr, CString("t"), nullptr, nullptr), 0);
  EXPECT_EQ(boxes.count(), 3u);
  EXPECT_EQ(w.dlgSetup, nullptr);
  EXPECT_EQ(s.dlgSetup, nullptr);
  EXPECT_EQ(c.dlgSetup, nullptr);
}

TEST_F(ItemSetupDialogTest, TheKnowledgeBaseOpensTheDialogOfEachKindOfItem) {
  CManageOneWaveDiseaseqv manager;
  std::vector<double> wave(80);
  for (size_t i = 0; i < wave.size(); ++i) wave[i] = 0.1 * static_cast<double>(i * i % 17);
  CFilterDcLtSettingqv band;
  ASSERT_GT(manager.addOneWave(wave.data(), 0, 79, 1000.0, &band, 1, CString("EEG"), CString("Cz"), 2, 1), 0);
  ASSERT_GT(manager.addWave2Stat(wave.data(), 0, 79, 1000.0, &band, 1, CString("EEG"), CString("Pz"), 2, 2), 0);
  // The order of the three calls fixes the indices used below: 0 is the wave sample, 1 the
  // statistic and 2 the criteria.
  ASSERT_GT(manager.addWave2Criteria(), 0);
  const std::vector<UINT> templates = {CDlgSetupOneWaveDisease::IDD, S::IDD, C::IDD};
  for (int i = 0; i < 3; ++i) {
    manager.setCurrentW2D(i);
    COneWaveDiseaseqv* record = manager.getOneWaveDisease(i);
    // A name of its own for each record shows that the dialog was filled from the current one.
    record->name.Format("Record %d", i);
    ASSERT_EQ(manager.showDlgSetup1WD(nullptr, CString("Setup")), 1) << i;
    CDialog* dlg = nullptr;
    // Each item class has its own dlgSetup member of its own type, so the item's kind must be
    // found first. Only one of the three casts succeeds for a given record.
    if (auto* w = dynamic_cast<CKbMeWaveSampleqv*>(record->kbItem)) dlg = w->dlgSetup;
    if (auto* st = dynamic_cast<CKbMeStatisticqv*>(record->kbItem)) dlg = st->dlgSetup;
    if (auto* c = dynamic_cast<CKbMeWaveCriteriaqv*>(record->kbItem)) dlg = c->dlgSetup;
    ASSERT_NE(dlg, nullptr) << i;
    EXPECT_TRUE(dlg->IsWindowVisible()) << i;
    EXPECT_EQ(textOf(*dlg, B::IDC_NAME), record->name) << i;
    // The three dialogs share a base that holds the record they edit. It must point to the
    // manager's record itself, as edits are written through it.
    EXPECT_EQ(dynamic_cast<CDlgSetupKbItem*>(dlg)->record, record) << i;
  }
}

TEST_F(ItemSetupDialogTest, ARecordWithoutDiseasesShowsNoneAndDiseaseAndDeleteDoNothing) {
  WaveRecord r;
  ASSERT_EQ(r.show(), 1);
  CDialog& dlg = r.dlg();
  EXPECT_TRUE(dlg.IsWindowVisible());
  // An empty record still fills the list with one placeholder entry, so the number of entries is
  // not the number of diseases here.
  EXPECT_EQ(itemsOf(dlg, B::IDC_DISEASES), std::vector<CString>{CString("None")});
  EXPECT_EQ(textOf(dlg, B::IDC_DIAG), CString("None"));
  EXPECT_EQ(textOf(dlg, B::IDC_SYMP), CString("No related disease, Please add..."));
  // With no disease there is nothing that the current index could refer to, so both commands have
  // to check for that before they use it.
  clickButton(dlg, B::IDC_DISEASE);
  clickButton(dlg, B::IDC_DELETE);
  EXPECT_EQ(r.record.diseases.GetSize(), 0);
  EXPECT_EQ(textOf(dlg, B::IDC_DIAG), CString("None"));
}

TEST_F(ItemSetupDialogTest, TheWaveSampleDialogShowsTheRecordAndItsItem) {
  WaveRecord r;
  ASSERT_EQ(r.show(), 1);
  CDialog& dlg = r.dlg();
  EXPECT_EQ(textOf(dlg, B::IDC_NAME), CString("Spike A"));
  EXPECT_EQ(itemsOf(dlg, B::IDC_CHNL_TYPE),
            (std::vector<CString>{CString("None"), CString("MEG"), CString("EEG"), CString("ECoG"), CString("SEEG")}));
  // The position in the list is the channel class number itself: the item was made with class 1,
  // and entry 1 is "MEG".
  EXPECT_EQ(selectionOf(dlg, B::IDC_CHNL_TYPE), 1);
  EXPECT_EQ(textOf(dlg, B::IDC_CHNL), CString("MEG 0113"));
  EXPECT_DOUBLE_EQ(numberOf(dlg, B::IDC_SR), 500.0);
  EXPECT_DOUBLE_EQ(numberOf(dlg, B::IDC_LP), 70.0);
  EXPECT_DOUBLE_EQ(numberOf(dlg, B::IDC_HP), 1.0);
}

TEST_F(ItemSetupDialogTest, WaveSampleApplyWritesNameChannelRateAndBandButKeepsTheSamples) {
  WaveRecord r;
  ASSERT_EQ(r.show(), 1);
  CDialog& dlg = r.dlg();
  // The samples are copied by value because item().data is a bare pointer. Comparing the pointer
  // later would not notice samples changed in place.
  const std::vector<double> before(r.item().data, r.item().data + r.item().dataCount);
  const double rawRate = r.item().rawSampleRate;
  typeInto(dlg, B::IDC_NAME, CString("Spike B"));
  typeInto(dlg, B::IDC_CHNL, CString("MEG 0242"));
  typeInto(dlg, B::IDC_SR, CString("250"));
  typeInto(dlg, B::IDC_LP, CString("40"));
  typeInto(dlg, B::IDC_HP, CString("0.5"));
  // Entry 2 is "EEG". This choice skips Apply, while the typed texts wait for it.
  chooseItem(dlg, B::IDC_CHNL_TYPE, 2);
  EXPECT_EQ(r.item().chnlType, 2);  // the channel class reaches the item at once
  clickButton(dlg, B::IDC_APPLY);
  EXPECT_EQ(r.record.name, CString("Spike B"));
  EXPECT_EQ(r.item().chnlName, CString("MEG 0242"));
  // The rate is only overwritten, from 500 to 250. No resampling goes with it, which is why the
  // sample values are compared next.
  EXPECT_DOUBLE_EQ(r.item().sampleRate, 250.0);
  EXPECT_DOUBLE_EQ(r.item().filterSetting->lowPassHz, 40.0);
  EXPECT_DOUBLE_EQ(r.item().filterSetting->highPassHz, 0.5);
  // Only the recorded rate changes.
  EXPECT_EQ(std::vector<double>(r.item().data, r.item().data + r.item().dataCount), before);
  EXPECT_DOUBLE_EQ(r.item().rawSampleRate, rawRate);
}

TEST_F(ItemSetupDialogTest, ValuesThatAreNotNumbersStopApplyAndLeaveTheItem) {
  struct Case {
    int id;
    const char* text;
  };
  // The text "4o" starts with a digit, so a conversion that stops at the first bad character would
  // accept it as 4. An empty text counts as no number either.
  for (Case c : {Case{B::IDC_SR, "fast"}, Case{B::IDC_LP, "4o"}, Case{B::IDC_HP, ""}}) {
    // Every case gets a new record and dialog, so a value changed by one case cannot hide in the
    // next.
    WaveRecord r;
    ASSERT_EQ(r.show(), 1);
    // Emptied for each case so that the count below is exactly the one message of this Apply.
    boxes.clear();
    typeInto(r.dlg(), B::IDC_NAME, CString("Changed"));
    typeInto(r.dlg(), c.id, CString(c.text));
    clickButton(r.dlg(), B::IDC_APPLY);
    EXPECT_EQ(boxes.count(), 1u) << c.text;
    // The typed name was acceptable but is not written either. All numbers are checked before the
    // first value is stored, so a rejected Apply never leaves a half-changed record.
    EXPECT_EQ(r.record.name, CString("Spike A")) << c.text;
    EXPECT_DOUBLE_EQ(r.item().sampleRate, 500.0) << c.text;
    EXPECT_DOUBLE_EQ(r.item().filterSetting->lowPassHz, 70.0) << c.text;
    EXPECT_DOUBLE_EQ(r.item().filterSetting->highPassHz, 1.0) << c.text;
  }
}

TEST_F(ItemSetupDialogTest, EveryPresetAddsItsEpilepsyDiseaseMakesItCurrentAndOpensIt) {
  // Pairs each menu command with the call that fills a disease the same way. The expected texts
  // are thus built by the disease class and are not repeated here.
  const std::vector<std::pair<UINT, std::function<void(CDiseaseqvEpilepsyqv&)>>> presets = {
      {28048, [](CDiseaseqvEpilepsyqv& d) { d.addSeizureType(); }},
      {28049, [](CDiseaseqvEpilepsyqv& d) { d.setILAE2017SeizureFocalOnsetMotor(); }},
      {28050, [](CDiseaseqvEpilepsyqv& d) { d.setILAE2017SeizureFocalOnsetNon_Motor(); }},
      {28051, [](CDiseaseqvEpilepsyqv& d) { d.setILAE2017SeizureGeneralOnsetMotor(); }},
      {28052, [](CDiseaseqvEpilepsyqv& d) { d.setILAE2017SeizureGeneralOnsetNon_Motor(); }},
      {28053, [](CDiseaseqvEpilepsyqv& d) { d.setILAE2017SeizureUnknownOnsetMotor(); }},
      {28054, [](CDiseaseqvEpilepsyqv& d) { d.setILAE2017SeizureUnknownOnsetNon_Motor(); }},
      {28055, [](CDiseaseqvEpilepsyqv& d) { d.setILAE2017SeizureFocalToBilateral(); }},
      {28056, [](CDiseaseqvEpilepsyqv& d) { d.setILAE2017SeizureUnclassified(); }},
      {28057, [](CDiseaseqvEpilepsyqv& d) { d.setILAE2017SeizureStatusEpilepticusLt5m(); }},
      {28058, [](CDiseaseqvEpilepsyqv& d) { d.setILAE2017SeizureStatusEpilepticusRpNc(); }},
  };
  WaveRecord w;
  StatRecord s;
  CriteriaRecord c;
  // The dialog is held as a function because the three records are of different types and reach
  // their dialogs through different item classes.
  struct Target {
    COneWaveDiseaseqv* record;
    std::function<CDialog&()> dlg;
  };
  ASSERT_EQ(w.show(), 1);
  ASSERT_EQ(s.show(), 1);
  ASSERT_EQ(c.show(), 1);
  for (Target t : {Target{&w.record, [&]() -> CDialog& { return w.dlg(); }},
                   Target{&s.record, [&]() -> CDialog& { return s.dlg(); }},
                   Target{&c.record, [&]() -> CDialog& { return c.dlg(); }}}) {
    // The presets are menu commands, so each of the three dialogs must carry the menu.
    ASSERT_TRUE(t.dlg().GetMenu());
    int count = 0;
    for (const auto& [id, fill] : presets) {
      // SendMessage returns only after the command has been handled, so the record can be checked
      // at once. The presets add up on one record: the first leaves 1 disease, the eleventh leaves
      // 11.
      t.dlg().SendMessage(WM_COMMAND, id, 0);
      ++count;
      ASSERT_EQ(t.record->diseases.GetSize(), count) << id;
      EXPECT_EQ(t.record->curDisease, count - 1) << id;
      CDiseaseqv* added = diseaseAt(*t.record, count - 1);
      // A separate disease that belongs to no record, filled directly for comparison.
      CDiseaseqvEpilepsyqv expected;
      fill(expected);
      CString diag, symp, wantDiag, wantSymp;
      added->getIDiagSymp(diag, symp);
      expected.getIDiagSymp(wantDiag, wantSymp);
      EXPECT_EQ(diag, wantDiag) << id;
      EXPECT_EQ(symp, wantSymp) << id;
      EXPECT_EQ(added->symptoms.GetSize(), expected.symptoms.GetSize()) << id;
      // Shown and selected, and its dialog open with this dialog told of its changes.
      EXPECT_EQ(static_cast<int>(itemsOf(t.dlg(), B::IDC_DISEASES).size()), count) << id;
      // The list follows the record: the disease just added is the last one, so its index is count
      // - 1 in both.
      EXPECT_EQ(selectionOf(t.dlg(), B::IDC_DISEASES), count - 1) << id;
      EXPECT_EQ(textOf(t.dlg(), B::IDC_DIAG), diag) << id;
      ASSERT_NE(added->dlgSetupDisease, nullptr) << id;
      EXPECT_TRUE(added->dlgSetupDisease->IsWindowVisible()) << id;
    }
  }
}

TEST_F(ItemSetupDialogTest, AddSelectAndDeleteWorkOnTheCurrentDisease) {
  WaveRecord r;
  ASSERT_EQ(r.show(), 1);
  CDialog& dlg = r.dlg();
  clickButton(dlg, B::IDC_ADD);
  ASSERT_EQ(r.record.diseases.GetSize(), 1);
  ASSERT_NE(diseaseAt(r.record, 0)->dlgSetupDisease, nullptr);
  // The reference stays usable through the hide and reopen below because OK only hides the
  // disease's dialog. It must not be used once that disease is deleted.
  CDlgSetupDisease& opened = *diseaseAt(r.record, 0)->dlgSetupDisease;
  // The disease's dialog takes over the record's name, which tells the user what the disease
  // belongs to.
  EXPECT_EQ(opened.name, CString("Spike A"));
  clickButton(opened, IDOK);
  EXPECT_FALSE(opened.IsWindowVisible());
  clickButton(dlg, B::IDC_DISEASE);  // reopens the current disease
  EXPECT_TRUE(opened.IsWindowVisible());
  // Writing the field directly sends no notice, so the list is out of date until the message
  // further down arrives.
  diseaseAt(r.record, 0)->diagnosis = CString("First");
  dlg.SendMessage(WM_COMMAND, 28049, 0);
  diseaseAt(r.record, 1)->diagnosis = CString("Second");
  // A disease dialog's notice refreshes the list.
  dlg.SendMessage(WM_DISEASE_CHANGED, 0, 0);
  // Both entries must show the new texts, in the order in which the record holds its diseases.
  EXPECT_EQ(itemsOf(dlg, B::IDC_DISEASES), (std::vector<CString>{diagnosisOf(*diseaseAt(r.record, 0)),
                                                                  diagnosisOf(*diseaseAt(r.record, 1))}));
  EXPECT_EQ(textOf(dlg, B::IDC_DIAG), diagnosisOf(*diseaseAt(r.record, 1)));

  // Choosing an entry moves the record's current index as well as the text shown, and Delete acts
  // on that index.
  chooseItem(dlg, B::IDC_DISEASES, 0);
  EXPECT_EQ(r.record.curDisease, 0);
  EXPECT_EQ(textOf(dlg, B::IDC_DIAG), diagnosisOf(*diseaseAt(r.record, 0)));

  clickButton(dlg, B::IDC_DELETE);
  // Deleting index 0 moves the second disease down from 1 to 0. The current index stays at 0 and
  // now means that disease.
  ASSERT_EQ(r.record.diseases.GetSize(), 1);
  EXPECT_EQ(diseaseAt(r.record, 0)->diagnosis, CString("Second"));
  EXPECT_EQ(r.record.curDisease, 0);
  clickButton(dlg, B::IDC_DELETE);
  EXPECT_EQ(r.record.diseases.GetSize(), 0);
  // Removing the last disease brings back the texts of a record without any.
  EXPECT_EQ(textOf(dlg, B::IDC_SYMP), CString("No related disease, Please add..."));
}

// A record's item replaced while both setup dialogs live: the old one going leaves the new one
// registered with the diseases, and their notices still reach it.
TEST_F(ItemSetupDialogTest, ADialogGoingUnregistersOnlyItselfFromTheDiseases) {
  // Adding a disease through the first dialog registers that dialog with it. The disease keeps a
  // list of dialogs to notify, and a dialog that goes must take its own entry out, or a later
  // notice would reach a destroyed window.
  WaveRecord r;
  ASSERT_EQ(r.show(), 1);
  clickButton(r.dlg(), B::IDC_ADD);
  ASSERT_EQ(r.record.diseases.GetSize(), 1);
  CDiseaseqv& disease = *diseaseAt(r.record, 0);
  // Declared after the record's owner and so destroyed before it. Its dialog can still unregister
  // from the diseases, which live in that record.
  CKbMeWaveSampleqv replacement;
  ASSERT_EQ(replacement.showDlgSetup1WD(nullptr, CString("Setup"), nullptr, &r.record), 1);
  CDialog& other = *replacement.dlgSetup;
  clickButton(other, B::IDC_DISEASE);  // opens the disease for this dialog too
  ASSERT_EQ(disease.dialogs.GetSize(), 2);

  // The pointer is cleared after the delete so that the item's own cleanup does not delete the
  // dialog a second time.
  delete r.item().dlgSetup;
  r.item().dlgSetup = nullptr;
  ASSERT_EQ(disease.dialogs.GetSize(), 1);
  // The entry left over must be the second dialog. A count of 1 alone would also fit if the wrong
  // one had been removed.
  EXPECT_EQ(disease.dialogs[0], &other);
  disease.diagnosis = CString("Renamed");
  // Sends the notice to the registered dialogs, as an edit of the disease would.
  disease.dlgSendMsg(WM_DISEASE_CHANGED);
  EXPECT_EQ(itemsOf(other, B::IDC_DISEASES), std::vector<CString>{diagnosisOf(disease)});
}

TEST_F(ItemSetupDialogTest, OkHidesAndTheNextShowRefreshesForTheRecordPassed) {
  WaveRecord r;
  ASSERT_EQ(r.show(), 1);
  CDialog* first = &r.dlg();
  clickButton(*first, IDOK);
  EXPECT_FALSE(first->IsWindowVisible());
  EXPECT_EQ(r.record.name, CString("Spike A"));
  // Record and item are changed behind the hidden dialog, so the new texts can only appear if the
  // next show reads them again.
  r.record.name = CString("Renamed");
  r.item().chnlName = CString("MEG 1711");
  ASSERT_EQ(r.show(), 1);
  // The item keeps one dialog for its lifetime and OK only hides it, so the address is the same.
  EXPECT_EQ(&r.dlg(), first);
  EXPECT_TRUE(first->IsWindowVisible());
  EXPECT_EQ(textOf(*first, B::IDC_NAME), CString("Renamed"));
  EXPECT_EQ(textOf(*first, B::IDC_CHNL), CString("MEG 1711"));
}

TEST_F(ItemSetupDialogTest, ResizingStretchesThePlotTo10PixelsBeforeTheEdges) {
  WaveRecord r;
  ASSERT_EQ(r.show(), 1);
  CDialog& dlg = r.dlg();
  // A channel name typed but not applied survives the resizes.
  typeInto(dlg, B::IDC_CHNL, CString("MEG 0242"));
  // The first size is larger than the second, so the second round shows that the plot also shrinks
  // and that its off-screen image is replaced.
  for (CSize size : {CSize(1200, 800), CSize(700, 500)}) {
    resizeClient(dlg, size.cx, size.cy);
    EXPECT_EQ(textOf(dlg, B::IDC_CHNL), CString("MEG 0242")) << size.cx;
    CRect plot;
    dlg.GetDlgItem(CDlgSetupOneWaveDisease::IDC_PLOT)->GetWindowRect(&plot);
    dlg.ScreenToClient(&plot);
    // The right edge follows the client width: 1200 gives 1190 and 700 gives 690.
    EXPECT_EQ(plot.right, size.cx - 10) << size.cx;
    EXPECT_EQ(plot.bottom, size.cy - 10) << size.cy;
    // The plot lays itself out for its new client area and draws a new image of that size.
    CStatOneWaveDiseaseqv& shown = plotOf(r);
    const CSize client = clientOf(shown);
    // 80 pixels are set aside and the curve takes two thirds of the rest, cut to a whole pixel: a
    // client width of 700 gives 620 * 2 / 3 = 413.
    EXPECT_EQ(shown.plotWidth, static_cast<int>((client.cx - 80) * 0.6666666666666666)) << size.cx;
    EXPECT_EQ(shown.centreY, client.cy / 2) << size.cy;
    CBitmap image;
    // The off-screen image is made while drawing, so memoSize says nothing about the new size
    // until the plot has been rendered.
    ASSERT_TRUE(afxui::renderWindow(&shown, image));
    EXPECT_EQ(shown.memoSize, client) << size.cx;
  }
}

// The channel class, channel and rate row overlaps the plot area's top edge; on the screen the
// row's edits lie over the plot, not under it.
TEST_F(ItemSetupDialogTest, TheChannelRowIsDrawnOverThePlotArea) {
  WaveRecord r;
  ASSERT_EQ(r.show(), 1);
  CDialog& dlg = r.dlg();
  CBitmap image;
  ASSERT_TRUE(afxui::renderWindow(&dlg, image));
  // The picture holds the menu bar above the client area.
  CRect client;
  dlg.GetClientRect(&client);
  // The height of what lies above the client area. Client coordinates need this offset in y before
  // they can address a pixel of the whole picture.
  const int menu = image.GetBitmapDimension().cy - client.Height();
  ASSERT_GE(menu, 0);
  for (int id : {B::IDC_CHNL, B::IDC_SR}) {
    CRect at;
    dlg.GetDlgItem(id)->GetWindowRect(&at);
    dlg.ScreenToClient(&at);
    CRect plot;
    dlg.GetDlgItem(CDlgSetupOneWaveDisease::IDC_PLOT)->GetWindowRect(&plot);
    dlg.ScreenToClient(&plot);
    // A precondition: if the edit and the plot did not overlap, there would be no question of
    // which is on top and the comparison would be empty.
    ASSERT_LT(plot.top, at.bottom) << id << ": the row and the plot overlap";
    // Where the edit lies on top, the dialog shows the edit's own picture there.
    CBitmap own;
    // The edit rendered alone is the reference. Its pixels start at 0,0, hence the subtraction of
    // its left and top in the loop.
    ASSERT_TRUE(afxui::renderWindow(dlg.GetDlgItem(id), own));
    int differ = 0, compared = 0;
    // Starts at the lower of the two top edges, so only rows covered by both the edit and the plot
    // are compared.
    for (int y = std::max<int>(at.top, plot.top); y < at.bottom; ++y)
      for (int x = at.left; x < at.right; ++x, ++compared)
        differ += image.pixel(x, y + menu) != own.pixel(x - at.left, y - at.top);
    // Without any compared pixel the check below could not mean anything.
    ASSERT_GT(compared, 0);
    // (a few pixels of the frame's edge may be blended otherwise)
    EXPECT_LT(differ, compared / 20) << id << ": the plot covers the edit";
  }
}

TEST_F(ItemSetupDialogTest, ThePlotAreaShowsTheRecordsWaveSampleLaidOutForItsClient) {
  WaveRecord r;
  ASSERT_EQ(r.show(), 1);
  CDialog& dlg = r.dlg();
  CStatOneWaveDiseaseqv& plot = plotOf(r);
  // The plot is the control of the plot area, left and top where the template puts it.
  ASSERT_NE(plot.GetSafeHwnd(), nullptr);
  // The plot object is attached to the template's own control, so looking up the id returns this
  // very object.
  EXPECT_EQ(dlg.GetDlgItem(CDlgSetupOneWaveDisease::IDC_PLOT), &plot);
  // The rectangle is in dialog units, which depend on the dialog's font. MapDialogRect turns them
  // into the pixels that the window position is compared with.
  CRect area(7, 47, 553, 301);
  dlg.MapDialogRect(&area);
  CRect at;
  plot.GetWindowRect(&at);
  dlg.ScreenToClient(&at);
  EXPECT_EQ(at.TopLeft(), area.TopLeft());
  EXPECT_EQ(plot.item, &r.item());

  const CSize client = clientOf(plot);
  ASSERT_GT(client.cx, 200);
  EXPECT_EQ(plot.leftX, 100);
  EXPECT_EQ(plot.centreY, client.cy / 2);
  EXPECT_EQ(plot.plotWidth, static_cast<int>((client.cx - 80) * 0.6666666666666666));
  // The 40 samples share the plot width evenly: a width of 413 gives 10.325 pixels for each
  // sample.
  EXPECT_DOUBLE_EQ(plot.pixelsPerSample, plot.plotWidth / 40.0);

  // On the screen: the curve in black through every sample point away from the centre line,
  // and nothing at the mirror image of those points.
  CBitmap shown;
  ASSERT_TRUE(afxui::renderWindow(&plot, shown));
  int checked = 0, mirrors = 0;
  // The first and last samples are left out, so the curve passes through every tested point from
  // both sides.
  for (int i = 1; i < 39; ++i) {
    const double v = r.item().data[i];
    // Values near zero lie close to the centre line, where a point and its mirror image would be
    // too near each other to tell apart.
    if (std::abs(v) < 0.5) continue;
    const int x = static_cast<int>(i * plot.pixelsPerSample + plot.leftX);
    // Screen y grows downwards, so a positive amplitude is subtracted and lies above the centre.
    const int y = static_cast<int>(plot.centreY - v * plot.pixelsPerUnit);
    // The point reflected at the centre line: with centreY 150 and y 100 it is 200. White there
    // shows that the curve is not drawn upside down.
    const int mirror = 2 * plot.centreY - y;
    EXPECT_EQ(shown.pixel(x, y), RGB(0, 0, 0)) << i;
    ++checked;
    // (Above the time axis and its ticks.)
    if (mirror >= plot.bottomY - plot.tickLength - 1) continue;
    EXPECT_EQ(shown.pixel(x, mirror), RGB(255, 255, 255)) << i;
    ++mirrors;
  }
  // The loop skips points, so these counts make sure that enough of them were really tested.
  EXPECT_GT(checked, 20);
  EXPECT_GT(mirrors, 10);
  // The peak reaches the end of the amplitude axis.
  EXPECT_DOUBLE_EQ(plot.pixelsPerUnit * r.item().getPeakAb(), plot.bottomY - plot.centreY);

  // A record whose item is not a wave sample leaves the plot without one: only the notice.
  COneWaveDiseaseqv other;
  other.kbItem = new CKbMeStatisticqv;
  // The same dialog is shown for another record. It looks up the item's type again, and a
  // statistic is no wave sample, so the plot's item becomes null.
  ASSERT_EQ(r.item().dlgSetup->showFor(&other, nullptr, nullptr, CString("Other")), 1);
  EXPECT_EQ(plot.item, nullptr);
  ASSERT_TRUE(afxui::renderWindow(&plot, shown));
  // Counts the black pixels of the whole client area. The notice is text, so some must be there
  // even without a curve.
  int dark = 0;
  for (int y = 0; y < client.cy; ++y)
    for (int x = 0; x < client.cx; ++x) dark += shown.pixel(x, y) == RGB(0, 0, 0);
  EXPECT_GT(dark, 20);
  // A point on the centre line just right of the amplitude axis, which is white only if no axes
  // were drawn.
  EXPECT_EQ(shown.pixel(plot.leftX + 5, plot.centreY), RGB(255, 255, 255));  // no baseline
  // Puts the dialog back on its own record. The local record is destroyed first at the end of the
  // test, and the dialog would otherwise still point to it.
  r.item().dlgSetup->showFor(&r.record, nullptr, nullptr, CString("Setup"));
  EXPECT_EQ(plot.item, &r.item());
}

TEST_F(ItemSetupDialogTest, AMouseDragOverThePlotSelectsSamplesLeftToRight) {
  WaveRecord r;
  ASSERT_EQ(r.show(), 1);
  CDialog& dlg = r.dlg();
  CStatOneWaveDiseaseqv& plot = plotOf(r);
  const double pps = plot.pixelsPerSample;
  // With more than 2 pixels for each sample, rounding up stays inside the sample. At 10.325
  // pixels, sample 5 starts at 51.625, is taken at 52, and 52 / 10.325 = 5.04 gives 5 again.
  ASSERT_GT(pps, 2.0);
  // The x of the plot that lies inside sample k's pixels.
  const auto xOf = [&](INT64 k) { return static_cast<int>(std::ceil(k * pps)) + plot.leftX; };
  const int y = plot.centreY + 20;
  const INT64 last = static_cast<INT64>(plot.plotWidth / pps);
  // Each case gives three x positions and the selection expected after them. The start is fixed by
  // the press, so only the end has separate values for the move and the release.
  const struct {
    int press, move, release;
    INT64 start, afterMove, end;
  } cases[] = {
      {xOf(5), xOf(12), xOf(20), 5, 12, 20},       // to the right
      {xOf(30), xOf(10), xOf(8), 30, 30, 30},      // to the left of the start: one sample
      {plot.leftX - 40, xOf(3), xOf(4), 0, 3, 4},  // pressed left of the axis: the first sample
      {xOf(35), xOf(39) + 60, xOf(39) + 80, 35, last, last},  // beyond the axis: the last shown
  };
  for (const auto& c : cases) {
    // The press lands on the plot and reaches it through the dialog; the drag follows it.
    ASSERT_TRUE(afxui::input::mouseDown(plot, CPoint(c.press, y)));
    // The capture sends the later moves and the release to the plot even when the pointer has left
    // it, which the last case needs.
    EXPECT_EQ(CWnd::GetCapture(), &plot) << c.press;
    EXPECT_EQ(plot.selectStart, c.start) << c.press;
    EXPECT_EQ(plot.selectEnd, c.start) << c.press;
    ASSERT_TRUE(afxui::input::mouseMove(plot, CPoint(c.move, y)));
    // In the second case the press is on 30 and the move on 10. The end is held at the start, so
    // it stays 30 and never falls below it.
    EXPECT_EQ(plot.selectEnd, c.afterMove) << c.press;
    ASSERT_TRUE(afxui::input::mouseUp(plot, CPoint(c.release, y)));
    EXPECT_EQ(CWnd::GetCapture(), nullptr) << c.press;
    EXPECT_EQ(plot.selectStart, c.start) << c.press;
    // The release sets the end once more from its own position, so a drag that goes on after the
    // last move still counts: 12 becomes 20 in the first case.
    EXPECT_EQ(plot.selectEnd, c.end) << c.press;
  }
  // A press on the dialog beside the plot changes no selection and takes no capture.
  ASSERT_TRUE(afxui::input::mouseDown(dlg, CPoint(2, 2)));
  ASSERT_TRUE(afxui::input::mouseUp(dlg, CPoint(2, 2)));
  EXPECT_EQ(CWnd::GetCapture(), nullptr);
  // Still the selection of the last case, which shows that the press on the dialog was ignored.
  EXPECT_EQ(plot.selectStart, 35);
  EXPECT_EQ(plot.selectEnd, last);

  // The selection is what the plot shows inverted: sample 10 to 20 turns the white above the
  // curve's range black over the full height.
  ASSERT_TRUE(afxui::input::mouseDown(plot, CPoint(xOf(10), y)));
  ASSERT_TRUE(afxui::input::mouseUp(plot, CPoint(xOf(20), y)));
  CBitmap shown;
  ASSERT_TRUE(afxui::renderWindow(&plot, shown));
  // A row close to the lower edge of the client area, away from the curve, so the colour depends
  // on the selection alone.
  const int bottom = clientOf(plot).cy - 2;
  // Sample 15 lies inside 10 to 20 and is inverted from white to black. Samples 25 and 5 lie on
  // either side and stay white.
  EXPECT_EQ(shown.pixel(xOf(15), bottom), RGB(0, 0, 0));
  EXPECT_EQ(shown.pixel(xOf(25), bottom), RGB(255, 255, 255));
  EXPECT_EQ(shown.pixel(xOf(5), bottom), RGB(255, 255, 255));
}

TEST_F(ItemSetupDialogTest, TheStatisticDialogShowsTheSetInForce) {
  StatRecord r;
  // Set before the dialog is shown, because the check boxes are filled from the item at that
  // moment.
  r.item().useKurtosis = 1;
  ASSERT_EQ(r.show(), 1);
  CDialog& dlg = r.dlg();
  const MeWavStatisParam& b = r.item().statB;
  // The list starts at one standard deviation, so index 2 stands for "Mean+3SD": the factor is the
  // index plus one.
  EXPECT_EQ(selectionOf(dlg, S::IDC_SD_FACTOR), 2);
  EXPECT_EQ(itemsOf(dlg, S::IDC_SD_FACTOR).front(), CString("Mean+1SD"));
  EXPECT_EQ(itemsOf(dlg, S::IDC_SD_FACTOR).back(), CString("Mean+9SD"));
  EXPECT_EQ(textOf(dlg, S::IDC_SAMPLE), CString("64"));
  // The edit shows a rounded text, so the tolerance grows with the value: a threshold of 2 may be
  // off by 0.0003.
  EXPECT_NEAR(numberOf(dlg, S::IDC_THRESHOLD), b.dThreshold, 1e-4 * (1 + std::fabs(b.dThreshold)));
  EXPECT_NEAR(numberOf(dlg, S::IDC_KURTOSIS_VALUE), b.dKurtosis, 1e-4 * (1 + std::fabs(b.dKurtosis)));
  EXPECT_EQ(checkOf(dlg, S::IDC_KURTOSIS), 1);
  // The dual box is clear, so the values shown are those of the set for the whole stretch,
  // although the record holds both sets.
  EXPECT_EQ(checkOf(dlg, S::IDC_DUAL), 0);
  EXPECT_EQ(textOf(dlg, B::IDC_CHNL), CString("Fp1"));
  EXPECT_EQ(selectionOf(dlg, B::IDC_CHNL_TYPE), 2);
}

TEST_F(ItemSetupDialogTest, ChoosingMeanPlus5SdSetsKAndShowsTheThresholdAfterRefresh) {
  StatRecord r;
  ASSERT_EQ(r.show(), 1);
  CDialog& dlg = r.dlg();
  // Index 4 means a factor of 5. The choice reaches the item at once and recomputes its threshold,
  // without Apply.
  chooseItem(dlg, S::IDC_SD_FACTOR, 4);
  EXPECT_EQ(r.item().sdFactor, 5);
  const MeWavStatisParam& b = r.item().statB;
  // The threshold is the mean plus the factor times the deviation: a mean of 0.8 and a deviation
  // of 0.5 would give 3.3.
  EXPECT_DOUBLE_EQ(b.dThreshold, 5 * b.dSD + b.dMean);
  // Update fills the fields from the item again, so the edit must now show the recomputed
  // threshold.
  clickButton(dlg, B::IDC_UPDATE);
  EXPECT_NEAR(numberOf(dlg, S::IDC_THRESHOLD), 5 * b.dSD + b.dMean, 1e-4 * (1 + std::fabs(b.dThreshold)));
  EXPECT_EQ(selectionOf(dlg, S::IDC_SD_FACTOR), 4);
}

TEST_F(ItemSetupDialogTest, TickingDualWindowsAndApplySwitchesToTheChangeSet) {
  StatRecord r;
  ASSERT_EQ(r.show(), 1);
  CDialog& dlg = r.dlg();
  // A copy by value, because Apply writes into the item and a reference would only compare the set
  // with itself.
  const MeWavStatisParam whole = r.item().statB;
  setChecked(dlg, S::IDC_DUAL, 1);
  setChecked(dlg, S::IDC_SKEWNESS, 1);
  EXPECT_EQ(r.item().dualWindow, 0);  // boxes reach the item with Apply only
  EXPECT_EQ(r.item().useSkewness, 0);
  typeInto(dlg, S::IDC_SAMPLE, CString("32"));
  typeInto(dlg, S::IDC_THRESHOLD, CString("1.25"));
  typeInto(dlg, S::IDC_KURTOSIS_VALUE, CString("2.5"));
  typeInto(dlg, S::IDC_SKEWNESS_VALUE, CString("-0.75"));
  typeInto(dlg, B::IDC_NAME, CString("Burst 2"));
  clickButton(dlg, B::IDC_APPLY);
  EXPECT_EQ(r.record.name, CString("Burst 2"));
  EXPECT_EQ(r.item().dualWindow, 1);
  EXPECT_EQ(r.item().useSkewness, 1);
  EXPECT_EQ(r.item().useSdPeak, 0);
  // The box was never ticked, so Apply must leave this switch off while it turns the other two on.
  EXPECT_EQ(r.item().statB.nValues, 32);
  EXPECT_EQ(r.item().statDwBChange.nValues, 32);
  // The sample count goes to both sets, but the typed limits go only to the set chosen by the dual
  // box, which is now the change set.
  EXPECT_DOUBLE_EQ(r.item().statDwBChange.dThreshold, 1.25);
  EXPECT_DOUBLE_EQ(r.item().statDwBChange.dKurtosis, 2.5);
  EXPECT_DOUBLE_EQ(r.item().statDwBChange.dSkewness, -0.75);
  // The whole-stretch set keeps its limits.
  EXPECT_DOUBLE_EQ(r.item().statB.dThreshold, whole.dThreshold);
  EXPECT_DOUBLE_EQ(r.item().statB.dKurtosis, whole.dKurtosis);
  double t = 0, k = 0, sk = 0;
  EXPECT_EQ(r.item().getStatParam(t, k, sk), 3);
  // The kurtosis limit comes back multiplied by 3, so the typed 2.5 gives 7.5. That also shows
  // that the change set is the one in use.
  EXPECT_DOUBLE_EQ(k, 3 * 2.5);
}

TEST_F(ItemSetupDialogTest, TheCriteriaDialogShowsItsItemAndItsOtherControlsDoNothing) {
  CriteriaRecord r;
  ASSERT_EQ(r.show(), 1);
  CDialog& dlg = r.dlg();
  EXPECT_DOUBLE_EQ(numberOf(dlg, B::IDC_SR), 1200.0);
  EXPECT_DOUBLE_EQ(numberOf(dlg, C::IDC_PROD_THRESHOLD), 2.5);
  EXPECT_EQ(textOf(dlg, C::IDC_CYCLES), CString("6"));
  // This value and the next three were not set by the record's constructor, so they are the item's
  // own starting values.
  EXPECT_DOUBLE_EQ(numberOf(dlg, C::IDC_AMP_THRESHOLD), 0.5);
  EXPECT_DOUBLE_EQ(numberOf(dlg, C::IDC_FREQ_THRESHOLD), 0.5);
  EXPECT_DOUBLE_EQ(numberOf(dlg, B::IDC_LP), 250.0);
  EXPECT_DOUBLE_EQ(numberOf(dlg, B::IDC_HP), 80.0);
  typeInto(dlg, B::IDC_NAME, CString("Other"));
  typeInto(dlg, C::IDC_PROD_THRESHOLD, CString("9"));
  // The fields hold changed texts when the buttons are clicked, so a handler that wrote or added
  // something would show up in the checks below.
  for (int id : {B::IDC_APPLY, B::IDC_ADD, B::IDC_UPDATE, B::IDC_DISEASE, B::IDC_DELETE}) clickButton(dlg, id);
  EXPECT_EQ(r.record.name, CString("HFO"));
  EXPECT_DOUBLE_EQ(r.item().prodThreshold, 2.5);
  EXPECT_EQ(r.record.diseases.GetSize(), 0);
  // Closing still works in this dialog: OK hides it, as in the other two kinds.
  clickButton(dlg, IDOK);
  EXPECT_FALSE(dlg.IsWindowVisible());
}
}  // namespace
