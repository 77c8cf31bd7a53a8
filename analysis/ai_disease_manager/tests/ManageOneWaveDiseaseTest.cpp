// The knowledge base: records added, deleted and made current; the defaults a knowledge base
// gets (no computer or login name unless asked); the ".awd" archive against hand-built bytes,
// round trips of every item kind, and damaged files refused with the knowledge base kept.
#include "analysis/ai_disease_manager/ManageOneWaveDisease.h"

#include "afx/Exception.h"
#include "analysis/ai_disease/Disease.h"
#include "analysis/ai_disease_manager/KbMeStatistic.h"
#include "analysis/ai_disease_manager/KbMeWaveCriteria.h"
#include "analysis/ai_disease_manager/KbMeWaveSample.h"
#include "core/settings/FilterDcLtSetting.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/FileSizeLimit.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

// 14 July 2017, 09:30:05 local time, and the author "Dr. Ada" for as long as it lives.
class FixedWorld {
 public:
  // Swaps in a fixed clock and an author prompt without a dialog, and keeps the ones they replace
  // for the destructor. Objects that nest must end in reverse order, as scopes do, for the
  // restoring to work out.
  FixedWorld() {
    previousClock = setOneWaveDiseaseClock([] {
      std::tm t{};
      // Years count from 1900 and months from 0, so 117 and 6 mean July 2017. The knowledge base's
      // uid then comes out as 20170714093005.
      t.tm_year = 117, t.tm_mon = 6, t.tm_mday = 14, t.tm_hour = 9, t.tm_min = 30, t.tm_sec = 5;
      return t;
    });
    // The lambda reads the member when it is called, so a test can change author midway. It holds
    // this object's address, so the object must stay where it is while installed.
    previousPrompt = setOneWaveDiseaseAuthorPrompt([this] { return author; });
  }
  // Without this, the prompt would go on using the address of a destroyed object in later tests.
  ~FixedWorld() {
    setOneWaveDiseaseClock(previousClock);
    setOneWaveDiseaseAuthorPrompt(previousPrompt);
  }
  // An empty value makes the prompt give no name, which lets the login-name fallback come into
  // play when host names are asked for.
  CString author = "Dr. Ada";

 private:
  OneWaveDiseaseClock previousClock;
  OneWaveDiseaseAuthorPrompt previousPrompt;
};

// Despite its name the curve turns: it climbs to 6.25 at index 25 and then falls. Neighbouring
// values differ, so the statistics have a spread to work with.
std::vector<double> ramp(int n) {
  std::vector<double> v(n);
  for (int i = 0; i < n; ++i) v[i] = 0.5 * i - 0.01 * i * i;
  return v;
}

using testsupport::FileSizeLimit;

// Loads bytes into the manager the way a file is read: a short stream ends in an exception.
int loadManager(CManageOneWaveDiseaseqv& m, const std::vector<BYTE>& bytes, ULONGLONG* left = nullptr) {
  // A stream that ends early counts as a refused load, the same 0 that serialize returns for bad
  // content. Exceptions of other types still reach the test.
  try {
    return testsupport::loadWith(bytes, [&](CArchive& ar) { return m.serialize(ar); }, left);
  } catch (CException&) {
    return 0;
  }
}

std::vector<BYTE> storeManager(CManageOneWaveDiseaseqv& m) {
  int ok = 0;
  auto bytes = testsupport::storeWith([&](CArchive& ar) { return m.serialize(ar); }, &ok);
  // An EXPECT is used because an ASSERT can't return from a function that has a result.
  EXPECT_EQ(ok, 1);
  return bytes;
}

// A knowledge base with one record of each item kind, the first with two diseases.
void fillAllKinds(CManageOneWaveDiseaseqv& m, testsupport::MessageBoxRecorder& boxes) {
  auto wave = ramp(40);
  CFilterDcLtSettingqv filter;
  filter.highPassOn = 1;
  filter.highPassHz = 1.5;
  // Answers are queued before the addition that asks for them. Yes gives the first record its
  // epilepsy disease, so the one added below makes two.
  boxes.answer(IDYES);
  // The stretch from 5 to 24 is inclusive, and the return value is its length of 20 samples. The
  // statistic and criteria calls below return 1 instead.
  ASSERT_EQ(m.addOneWave(wave.data(), 5, 24, 1000, &filter, 1, "EEG", "Cz", 2, 7), 20);
  m.getOneWaveDisease(0)->addDisease()->diagnosis = "Absence";
  boxes.answer(IDNO);
  ASSERT_EQ(m.addWave2Stat(wave.data(), 0, 29, 500, &filter, 1, "MEG", "MLC11", 1, 3), 1);
  boxes.answer(IDNO);
  ASSERT_EQ(m.addWave2Criteria(), 1);
  // The cast relies on the order of the additions: the criteria record was added third, so it sits
  // at index 2.
  auto* criteria = static_cast<CKbMeWaveCriteriaqv*>(m.getOneWaveDisease(2)->kbItem);
  criteria->ampLow = 2.75;
  criteria->chnlName = "LA1";
  m.getOneWaveDisease(2)->note = "fast ripples";
  m.getOneWaveDisease(1)->protectMode = 2;
  m.name = "Ward 3";
}

TEST(ManageOneWaveDisease, RecordsAddDeleteAndCurrent) {
  FixedWorld world;
  testsupport::MessageBoxRecorder boxes(IDNO);
  CManageOneWaveDiseaseqv m;
  // Index -1 means the current record, and an empty knowledge base has none, so the lookup gives
  // null and the deletion below gives 0.
  EXPECT_EQ(m.getOneWaveDisease(-1), nullptr);
  EXPECT_EQ(m.showDlgSetup1WD(nullptr, "t"), 0);
  EXPECT_EQ(m.deleteOneWaveDisease(-1), 0);

  auto wave = ramp(30);
  CFilterDcLtSettingqv filter;
  // A wave sample needs one sample, a statistic seven: shorter stretches add nothing.
  EXPECT_EQ(m.addOneWave(wave.data(), 4, 3, 1000, nullptr, 1, "EEG", "Fz", 2, 0), 0);
  // From 0 to 5 there are six samples, one below the minimum for a statistic.
  EXPECT_EQ(m.addWave2Stat(wave.data(), 0, 5, 1000, &filter, 1, "EEG", "Fz", 2, 0), 0);
  EXPECT_EQ(m.addOneWave(nullptr, 0, 3, 1000, nullptr, 1, "EEG", "Fz", 2, 0), 0);
  EXPECT_EQ(m.getTotalAiKnowledgeItem(), 0);
  // The uid is still -1 and no question was asked, so refused additions leave the knowledge base
  // without its first-record defaults.
  EXPECT_EQ(m.uid, -1);
  EXPECT_TRUE(boxes.texts().empty());

  EXPECT_EQ(m.addOneWave(wave.data(), 3, 3, 1000, &filter, 1, "EEG", "Fz", 2, 0), 1);
  EXPECT_EQ(m.addWave2Stat(wave.data(), 0, 6, 1000, &filter, 1, "EEG", "Fz", 2, 0), 1);
  // Four samples are accepted here, so the minimum of seven that addWave2Stat keeps does not apply
  // to this call.
  EXPECT_EQ(m.setWave2StatB(wave.data(), 0, 3, 1000, &filter, 1, "EEG", "Fz", 2, 0), 1);
  EXPECT_EQ(m.setWave2StatDwB(wave.data(), 0, 6, 1000, &filter, 1, "EEG", "Fz", 2, 0), 1);
  EXPECT_EQ(m.addWave2Criteria(), 1);
  ASSERT_EQ(m.getTotalAiKnowledgeItem(), 5);
  // One question per added record: the five additions asked once apiece, and the recorder answered
  // No by default.
  EXPECT_EQ(boxes.count(), 5u);
  EXPECT_EQ(boxes.last(), CString("Is epileptic activity? "));
  const int kinds[] = {0, 1, 1, 1, 2};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(m.getOneWaveDisease(i)->kbItem->kbType, kinds[i]) << i;
  EXPECT_EQ(m.curRecord, 4);

  struct Case {
    // Columns are the index passed, the record that becomes current, and the validity result.
    // Setting clamps, so -3 gives 0 and 99 gives 4, while the validity check reports out-of-range
    // indexes without clamping them.
    int index, current, checked;
  } cases[] = {{-3, 0, 0}, {0, 0, 1}, {2, 2, 1}, {4, 4, 1}, {5, 4, 0}, {99, 4, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(m.setCurrentW2D(c.index), c.current) << c.index;
    EXPECT_EQ(m.getOneWaveDisease(-1), m.getOneWaveDisease(c.current)) << c.index;
    EXPECT_EQ(m.checkW2Dvalidation(c.index), c.checked) << c.index;
  }
  // Of the negative indexes, -1 stands for the current record, whereas -7 is clamped to the first.
  EXPECT_EQ(m.getOneWaveDisease(-7), m.getOneWaveDisease(0));

  COneWaveDiseaseqv* third = m.getOneWaveDisease(3);
  // Makes the last record current, so that deleting one before it must shift the current index
  // too.
  m.setCurrentW2D(4);
  // The result is the number of records left. The old record 3 moves to index 2, and the current
  // index follows its record from 4 to 3.
  EXPECT_EQ(m.deleteOneWaveDisease(1), 4);
  EXPECT_EQ(m.getOneWaveDisease(2), third);
  EXPECT_EQ(m.curRecord, 3);
  // Deletes the current record, which is also the last. The index then has to step back to 2 or it
  // would point past the end.
  EXPECT_EQ(m.deleteOneWaveDisease(-1), 3);
  EXPECT_EQ(m.curRecord, 2);
  EXPECT_EQ(m.clean(), 1);
  EXPECT_EQ(m.getTotalAiKnowledgeItem(), 0);
  EXPECT_EQ(m.name, CString());  // clean keeps the knowledge base's own fields
  EXPECT_EQ(m.uid, 20170714093005);
  // Unlike clean, reset also clears the knowledge base's own fields, so the uid returns to -1.
  m.reset();
  EXPECT_EQ(m.uid, -1);
  EXPECT_TRUE(m.note.IsEmpty() && m.author.IsEmpty());
}

TEST(ManageOneWaveDisease, EpilepticAnswerAndRecordDiseases) {
  FixedWorld world;
  testsupport::MessageBoxRecorder boxes;
  // Answers are used in order: Yes goes to the first record and No to the second.
  boxes.answer(IDYES);
  boxes.answer(IDNO);
  CManageOneWaveDiseaseqv m;
  auto wave = ramp(10);
  ASSERT_EQ(m.addOneWave(wave.data(), 0, 9, 1000, nullptr, 1, "EEG", "Fz", 2, 0), 10);
  ASSERT_EQ(m.addOneWave(wave.data(), 0, 9, 1000, nullptr, 1, "EEG", "Fz", 2, 0), 10);
  COneWaveDiseaseqv* yes = m.getOneWaveDisease(0);
  COneWaveDiseaseqv* no = m.getOneWaveDisease(1);
  ASSERT_EQ(yes->diseases.GetSize(), 1);
  // The expected symptom count comes from a fresh preset object, so a longer preset list does not
  // break the test. The check that it exceeds zero keeps two empty lists from passing as equal.
  CDiseaseqvEpilepsyqv presets;
  presets.addSeizureType();
  EXPECT_EQ(yes->diseases[0]->symptoms.GetSize(), presets.symptoms.GetSize());
  EXPECT_GT(presets.symptoms.GetSize(), 0);
  EXPECT_EQ(no->diseases.GetSize(), 0);
  EXPECT_EQ(no->getAllDiseaseName(), CString("None"));
  EXPECT_EQ(no->getAllDiseaseInfo(), CString("None"));
  // With no diseases, -1 has no current one to stand for, and the name and info texts read "None"
  // instead of being empty.
  EXPECT_EQ(no->getDisease(-1), nullptr);
  EXPECT_EQ(no->deleteDisease(-1), 0);
  // The record's uid has two more digits than the knowledge base's: 20170714093005 followed by 00.
  EXPECT_EQ(no->uid, 2017071409300500);
  EXPECT_EQ(no->author, CString("Dr. Ada"));

  CDiseaseqv* a = no->addDisease();
  CDiseaseqv* b = no->addDisease();
  a->diagnosis = "Absence";
  b->diagnosis = "West";
  b->addSymptom("spasms", "clusters");
  // Adding a disease makes it current, so after two additions the index is 1.
  EXPECT_EQ(no->curDisease, 1);
  EXPECT_EQ(no->getAllDiseaseName(), CString("Absence\nWest\n"));
  CString diagA, sympA, diagB, sympB;
  a->getIDiagSymp(diagA, sympA);
  b->getIDiagSymp(diagB, sympB);
  CString info;
  // Diseases are numbered from 1 in this text although their indexes start at 0.
  info.Format("1):%s \n %s \n2):%s \n %s \n", diagA, sympA, diagB, sympB);
  EXPECT_EQ(no->getAllDiseaseInfo(), info);
  // A lookup also moves the current disease: -5 clamps to the first and sets curDisease to 0. The
  // lookup of 9 then clamps to the last.
  EXPECT_EQ(no->getDisease(-5), a);
  EXPECT_EQ(no->curDisease, 0);
  EXPECT_EQ(no->getDisease(9), b);
  // The lookup above left b current, so -1 deletes b. One disease remains, and the current index
  // falls back to 0.
  EXPECT_EQ(no->deleteDisease(-1), 1);
  EXPECT_EQ(no->curDisease, 0);
  EXPECT_EQ(no->getDisease(-1), a);
  // A second call leaves the existing diseases alone.
  no->checkInitDiseaseEpilepsy();
  EXPECT_EQ(no->diseases.GetSize(), 1);
}

TEST(ManageOneWaveDisease, DefaultsOfTheFirstRecordWithoutHostNames) {
  FixedWorld world;
  testsupport::MessageBoxRecorder boxes(IDNO);
  CManageOneWaveDiseaseqv m;
  EXPECT_EQ(m.addWave2Criteria(), 1);
  EXPECT_EQ(m.uid, 20170714093005);
  // The text carries the month and day, then the year, taken from the fixed clock.
  EXPECT_EQ(m.note, CString("AI Wave-Disease Core born on 07-14, 2017"));
  EXPECT_EQ(m.author, CString("Dr. Ada"));
  EXPECT_TRUE(m.name.IsEmpty());  // no computer name unasked
  EXPECT_TRUE(m.getOneWaveDisease(0)->name.IsEmpty());

  // Later additions and a second call keep what the user set.
  m.name = "Mine", m.note = "n", m.author = "A";
  // The prompt now gives another name, so asking again and overwriting the author would be
  // noticed.
  world.author = "Other";
  m.addWave2Criteria();
  m.checkInitDatabase();
  EXPECT_EQ(m.name, CString("Mine"));
  EXPECT_EQ(m.note, CString("n"));
  EXPECT_EQ(m.author, CString("A"));

  // Only when asked: the computer and the login name (never asserted as text: CI runs as root).
  world.author = CString();
  CManageOneWaveDiseaseqv asked;
  // Must be set before the first record is added, because that addition fills in the defaults.
  asked.useHostNames = true;
  asked.addWave2Criteria();
  EXPECT_EQ(asked.name, oneWaveDiseaseComputerName());
  EXPECT_EQ(asked.author, oneWaveDiseaseLoginName());
  EXPECT_EQ(asked.getOneWaveDisease(0)->author, oneWaveDiseaseLoginName());
}

TEST(ManageOneWaveDisease, SavedFileHoldsNoHostOrUserNameUnasked) {
  FixedWorld world;
  // A prompted author would take the place of the login name, and the search below would then miss
  // it in the second pass.
  world.author = CString();
  testsupport::MessageBoxRecorder boxes(IDYES);
  auto wave = ramp(20);
  CFilterDcLtSettingqv filter;
  // The second pass is the control: with host names on, the same search has to find them, which
  // shows that a miss in the first pass means something.
  for (bool asked : {false, true}) {
    CManageOneWaveDiseaseqv m;
    m.useHostNames = asked;
    ASSERT_EQ(m.addOneWave(wave.data(), 0, 19, 1000, &filter, 1, "EEG", "Fz", 2, 0), 20);
    ASSERT_EQ(m.addWave2Stat(wave.data(), 0, 19, 1000, &filter, 1, "EEG", "Fz", 2, 0), 1);
    const auto bytes = storeManager(m);
    for (const CString& secret : {oneWaveDiseaseComputerName(), oneWaveDiseaseLoginName()}) {
      // An empty needle is found in any data, and a single character may well occur by chance, so
      // such names prove nothing.
      if (secret.GetLength() < 2) continue;
      testsupport::Bytes needle;
      needle.str(secret);
      // The string's UTF-16 body, without its length prefix.
      const std::vector<BYTE> body(needle.b.end() - 2 * secret.GetLength(), needle.b.end());
      EXPECT_EQ(std::search(bytes.begin(), bytes.end(), body.begin(), body.end()) != bytes.end(), asked) << asked;
    }
  }
}

// The file of a knowledge base with one record (no item, one disease) and an empty slot.
testsupport::Bytes handBuilt(INT32 managerVersion, INT32 recordVersion, CDiseaseqv& disease) {
  testsupport::Bytes b;
  // The count covers slots, not records: two slots are announced, and the second is the empty one
  // written further down.
  b.str("MANAGEONEWAVEDISEASE").i32(managerVersion).i64(2);
  // Presence flag of the slot, the record's header, then 0 for a record without an item.
  b.i32(1).str("ONEWAVEDISEASE").i32(recordVersion).i32(0);
  b.i64(1).i32(1).append(testsupport::storeWith([&](CArchive& ar) { return disease.serialize(ar); }));
  // The record's tail: uid, name, note, author and protect mode. The note holds a character
  // outside ASCII to check that text survives the trip.
  b.i64(2017071409300500).str("spike").str(u"n\u00f6te").str("Ada").i32(3);
  // An empty slot is its presence flag alone, with no record header behind it.
  b.i32(0);
  b.i64(20170714093005).str("Base").str("note").str("Bea").i32(1);
  return b;
}

TEST(ManageOneWaveDisease, ArchiveAgainstHandBuiltBytes) {
  testsupport::MessageBoxRecorder boxes;
  CDiseaseqv disease;
  disease.diagnosis = "Rolandic";
  disease.addSymptom("centrotemporal spikes", "sleep");
  // A record with no item has the same layout in the older and the current version, so one set of
  // checks serves both.
  for (INT32 version : {INT32(20170615), INT32(20261231)}) {
    CManageOneWaveDiseaseqv m;
    // Starts at 99 so that the check for 0 can't pass on an unset value.
    ULONGLONG left = 99;
    ASSERT_EQ(loadManager(m, handBuilt(version, version, disease).b, &left), 1) << version;
    EXPECT_EQ(left, 0u);
    ASSERT_EQ(m.getTotalAiKnowledgeItem(), 1);  // the empty slot is skipped
    COneWaveDiseaseqv* r = m.getOneWaveDisease(0);
    EXPECT_EQ(r->kbItem, nullptr);
    ASSERT_EQ(r->diseases.GetSize(), 1);
    EXPECT_EQ(r->diseases[0]->diagnosis, CString("Rolandic"));
    EXPECT_EQ(r->diseases[0]->symptoms.GetSize(), 1);
    EXPECT_EQ(r->uid, 2017071409300500);
    EXPECT_EQ(r->name, CString("spike"));
    EXPECT_EQ(r->note, CString(u"n\u00f6te"));
    EXPECT_EQ(r->author, CString("Ada"));
    EXPECT_EQ(r->protectMode, 3);
    EXPECT_EQ(m.uid, 20170714093005);
    EXPECT_EQ(m.name, CString("Base"));
    EXPECT_EQ(m.note, CString("note"));
    EXPECT_EQ(m.author, CString("Bea"));
    EXPECT_EQ(m.protectMode, 1);
  }
  EXPECT_TRUE(boxes.texts().empty());

  // Written back: the record under the new version, byte for byte otherwise the same, with the
  // empty slot gone.
  CManageOneWaveDiseaseqv m;
  // Starts from the older version, so the comparison below also shows that saving rewrites both
  // version numbers.
  ASSERT_EQ(loadManager(m, handBuilt(20170615, 20170615, disease).b), 1);
  testsupport::Bytes want;
  want.str("MANAGEONEWAVEDISEASE").i32(20261231).i64(1);
  want.i32(1).str("ONEWAVEDISEASE").i32(20261231).i32(0);
  want.i64(1).i32(1).append(testsupport::storeWith([&](CArchive& ar) { return disease.serialize(ar); }));
  want.i64(2017071409300500).str("spike").str(u"n\u00f6te").str("Ada").i32(3);
  want.i64(20170714093005).str("Base").str("note").str("Bea").i32(1);
  EXPECT_EQ(storeManager(m), want.b);
}

TEST(ManageOneWaveDisease, OldFileCriteriaRecordKeepsNoItem) {
  testsupport::MessageBoxRecorder boxes;
  testsupport::Bytes b;
  b.str("MANAGEONEWAVEDISEASE").i32(20170615).i64(1);
  // The item flag is 1, the kind 2 (criteria) and the data flag 0: the file says there was an item
  // but holds no data for it. The loaded record therefore has a null item and keeps its other
  // fields.
  b.i32(1).str("ONEWAVEDISEASE").i32(20170615).i32(1).i32(2).i32(0);
  b.i64(0).i64(7).str("hfo").str("").str("").i32(0);
  b.i64(5).str("").str("").str("").i32(0);
  CManageOneWaveDiseaseqv m;
  ULONGLONG left = 99;
  ASSERT_EQ(loadManager(m, b.b, &left), 1);
  // Nothing may be left over. If the kind or the data flag were not read, the following fields
  // would shift and this count or the name would be wrong.
  EXPECT_EQ(left, 0u);
  ASSERT_EQ(m.getTotalAiKnowledgeItem(), 1);
  EXPECT_EQ(m.getOneWaveDisease(0)->kbItem, nullptr);
  EXPECT_EQ(m.getOneWaveDisease(0)->name, CString("hfo"));
}

TEST(ManageOneWaveDisease, RoundTripOfEveryItemKind) {
  FixedWorld world;
  testsupport::MessageBoxRecorder boxes;
  CManageOneWaveDiseaseqv m;
  fillAllKinds(m, boxes);
  const auto bytes = storeManager(m);

  CManageOneWaveDiseaseqv back;
  back.curRecord = 7;  // not stored: clamped into the loaded range
  ULONGLONG left = 99;
  ASSERT_EQ(loadManager(back, bytes, &left), 1);
  EXPECT_EQ(left, 0u);
  ASSERT_EQ(back.getTotalAiKnowledgeItem(), 3);
  // The index 7 set before loading has come down to 2, the last of three records, so -1 finds that
  // one.
  EXPECT_EQ(back.getOneWaveDisease(-1), back.getOneWaveDisease(2));
  EXPECT_EQ(back.name, CString("Ward 3"));
  EXPECT_EQ(back.note, m.note);
  EXPECT_EQ(back.uid, m.uid);

  // The dynamic cast checks that the loader created the right class from the stored kind. The
  // original's class is known from how it was added.
  auto* sample = dynamic_cast<CKbMeWaveSampleqv*>(back.getOneWaveDisease(0)->kbItem);
  ASSERT_NE(sample, nullptr);
  auto* original = static_cast<CKbMeWaveSampleqv*>(m.getOneWaveDisease(0)->kbItem);
  // The stretch from 5 to 24 holds 24 - 5 + 1 = 20 samples, and the values must match exactly,
  // without a tolerance.
  ASSERT_EQ(sample->rawCount, 20);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(sample->rawData[i], original->rawData[i]);
  EXPECT_EQ(sample->chnlName, CString("Cz"));
  ASSERT_NE(back.getOneWaveDisease(0)->getFilterParam(), nullptr);
  EXPECT_EQ(back.getOneWaveDisease(0)->getFilterParam()->highPassHz, 1.5);
  EXPECT_EQ(back.getOneWaveDisease(0)->diseases.GetSize(), 2);
  EXPECT_EQ(back.getOneWaveDisease(0)->getAllDiseaseName(), m.getOneWaveDisease(0)->getAllDiseaseName());

  auto* statistic = dynamic_cast<CKbMeStatisticqv*>(back.getOneWaveDisease(1)->kbItem);
  ASSERT_NE(statistic, nullptr);
  auto* statOriginal = static_cast<CKbMeStatisticqv*>(m.getOneWaveDisease(1)->kbItem);
  EXPECT_EQ(statistic->statB.dMean, statOriginal->statB.dMean);
  EXPECT_EQ(statistic->statDwBChange.dSD, statOriginal->statDwBChange.dSD);
  EXPECT_EQ(statistic->sampleRate, 500);
  EXPECT_EQ(statistic->chnlType, 1);
  EXPECT_EQ(back.getOneWaveDisease(1)->protectMode, 2);

  // Criteria records keep their item.
  auto* criteria = dynamic_cast<CKbMeWaveCriteriaqv*>(back.getOneWaveDisease(2)->kbItem);
  ASSERT_NE(criteria, nullptr);
  EXPECT_EQ(criteria->ampLow, 2.75);
  EXPECT_EQ(criteria->chnlName, CString("LA1"));
  EXPECT_EQ(back.getOneWaveDisease(2)->note, CString("fast ripples"));
  EXPECT_EQ(back.getOneWaveDisease(2)->diseases.GetSize(), 0);

  // Storing the loaded copy again covers the stored fields that were not compared one by one
  // above.
  EXPECT_EQ(storeManager(back), bytes);
}

// Whatever is wrong with a file, the knowledge base stays as it was.
void expectKept(CManageOneWaveDiseaseqv& m, COneWaveDiseaseqv* first, const char* what, size_t at) {
  // An ASSERT, so that a wrong count ends the helper before it looks into record 0.
  ASSERT_EQ(m.getTotalAiKnowledgeItem(), 1) << what << " " << at;
  // Compares addresses: a record replaced by an equal copy would also count as a change.
  EXPECT_EQ(m.getOneWaveDisease(0), first) << what << " " << at;
  EXPECT_EQ(m.name, CString("kept")) << what << " " << at;
  EXPECT_EQ(m.curRecord, 0) << what << " " << at;
}

TEST(ManageOneWaveDisease, DamagedFilesAreRefusedAndTheBaseKept) {
  FixedWorld world;
  testsupport::MessageBoxRecorder boxes(IDNO);
  CManageOneWaveDiseaseqv source;
  fillAllKinds(source, boxes);
  const auto bytes = storeManager(source);

  CManageOneWaveDiseaseqv m;
  m.addWave2Criteria();
  m.name = "kept";
  COneWaveDiseaseqv* first = m.getOneWaveDisease(0);

  // The same knowledge base goes through the whole run of failed loads, so a trace left by one of
  // them would show in the checks that follow.
  for (size_t n = 0; n < bytes.size(); ++n) {
    EXPECT_EQ(loadManager(m, testsupport::Bytes(bytes).cut(n).b), 0) << n;
    expectKept(m, first, "cut", n);
  }

  // Counts and presence flags: the record count, the first record's item flag, item-data flag
  // and disease count, and its first disease's presence flag.
  const size_t managerHead = testsupport::Bytes().str("MANAGEONEWAVEDISEASE").b.size() + 4;
  // Steps over the record count (8), the presence flag (4), the record's tag and its version (4),
  // and lands on the item flag.
  const size_t recordHead = managerHead + 8 + 4 + testsupport::Bytes().str("ONEWAVEDISEASE").b.size() + 4;
  auto* sample = static_cast<CKbMeWaveSampleqv*>(source.getOneWaveDisease(0)->kbItem);
  // The sample's size is measured by storing it alone, because the disease count lies right behind
  // it.
  const size_t sampleBytes = testsupport::storeWith([&](CArchive& ar) { return sample->serialize(ar); }).size();
  // The 12 bytes are three 32-bit values before the sample: item flag, item kind and item-data
  // flag.
  const size_t diseaseCount = recordHead + 12 + sampleBytes;
  // One overwritten field. The source has three records and its first record two diseases, so the
  // "one more" rows write 4 and 3, a single step past the truth.
  struct Mutation {
    const char* what;
    size_t at;
    int bytes;
    INT64 value;
  } mutations[] = {
      {"record count -1", managerHead, 8, -1},
      {"record count huge", managerHead, 8, INT64(1) << 40},
      {"record count one more", managerHead, 8, 4},
      {"record presence 2", managerHead + 8, 4, 2},
      {"item flag 2", recordHead, 4, 2},
      {"item kind 7", recordHead + 4, 4, 7},
      {"item kind of a statistic", recordHead + 4, 4, 1},
      {"item data flag 5", recordHead + 8, 4, 5},
      {"disease count -1", diseaseCount, 8, -1},
      {"disease count huge", diseaseCount, 8, INT64(1) << 40},
      {"disease count one more", diseaseCount, 8, 3},
      {"disease presence 9", diseaseCount + 8, 4, 9},
  };
  for (const Mutation& mu : mutations) {
    auto mutated = bytes;
    ASSERT_LE(mu.at + mu.bytes, mutated.size()) << mu.what;
    // Copies the first mu.bytes bytes of a 64-bit value. On a little-endian machine those are the
    // low ones, so a 4-byte field receives the value itself.
    std::memcpy(mutated.data() + mu.at, &mu.value, mu.bytes);
    // Guards the table: a row that writes what is already there would leave a valid file and test
    // nothing.
    ASSERT_NE(mutated, bytes) << mu.what;
    EXPECT_EQ(loadManager(m, mutated), 0) << mu.what;
    expectKept(m, first, mu.what, mu.at);
  }

  // Wrong tags and versions, with their messages.
  struct Head {
    const char* tag;
    INT32 version;
    const char* message;
  } heads[] = {{"MANAGEONEWAVE", 20261231, "The opened file is not disease file or corrupted!"},
               {"MANAGEONEWAVEDISEASE", 20170614, "Wrong Disease file format!!?"}};
  for (const Head& h : heads) {
    testsupport::Bytes b;
    // Apart from the header this is a complete, empty knowledge base, so the refusal must come
    // from the tag or the version.
    b.str(h.tag).i32(h.version).i64(0).i64(1).str("").str("").str("").i32(0);
    // Clears earlier messages, so the text compared below belongs to this load.
    boxes.clear();
    EXPECT_EQ(loadManager(m, b.b), 0) << h.tag;
    EXPECT_EQ(boxes.last(), CString(h.message));
    expectKept(m, first, h.tag, 0);
  }
  struct RecordHead {
    const char* tag;
    INT32 version;
    const char* message;
  } recordHeads[] = {{"ONEWAVE", 20261231, "The opened file is not wave-disease file or corrupted!"},
                     {"ONEWAVEDISEASE", 20170616, "Wrong Wave-Disease file format!!?"}};
  for (const RecordHead& h : recordHeads) {
    testsupport::Bytes b;
    // The outer header is good and announces one record, so reading gets as far as the record's
    // own tag and version. 20170616 lies between the two versions that load and is refused.
    b.str("MANAGEONEWAVEDISEASE").i32(20261231).i64(1).i32(1).str(h.tag).i32(h.version).i32(0).i64(0);
    b.i64(1).str("").str("").str("").i32(0).i64(1).str("").str("").str("").i32(0);
    boxes.clear();
    EXPECT_EQ(loadManager(m, b.b), 0) << h.tag;
    EXPECT_EQ(boxes.last(), CString(h.message));
    expectKept(m, first, h.tag, 0);
  }
}

TEST(ManageOneWaveDisease, FilesAndTheirDialogs) {
  FixedWorld world;
  testsupport::MessageBoxRecorder boxes(IDNO);
  testsupport::TempDir dir;
  struct Case {
    const char* chosen;
    const char* saved;
  } cases[] = {{"/d/base", "/d/base.awd"}, {"/d/base.awd", "/d/base.awd"}, {"/d/base.awd.bak", "/d/base.awd.bak"},
               {"/d/x.awdx", "/d/x.awdx"}, {"/d/x.AWD", "/d/x.AWD.awd"}};
  // A name that contains ".awd" anywhere stays as chosen, which is why "base.awd.bak" and "x.awdx"
  // gain nothing. Case counts: "x.AWD" does not match and becomes "x.AWD.awd".
  for (const Case& c : cases) EXPECT_EQ(CManageOneWaveDisease09File::savePathFor(c.chosen), CString(c.saved));

  CManageOneWaveDiseaseqv m;
  m.addWave2Criteria();
  m.name = "on disk";
  testsupport::FileDialogScript dialogs;
  dialogs.cancel();
  EXPECT_EQ(m.saveOneWaveDiseaseStd(), 0);
  // The chosen name has no suffix, and the file is read back below as kb.awd, so the dialog path
  // goes through savePathFor's rule.
  dialogs.choose(dir.file("kb"));
  EXPECT_EQ(m.saveOneWaveDiseaseStd(), 1);
  ASSERT_EQ(dialogs.requests().size(), 2u);
  EXPECT_FALSE(dialogs.requests()[1].open);
  EXPECT_EQ(dialogs.requests()[1].filter, CString("AI One Wave Disease(*.awd)|*.awd|All Files(*.*)|*.*||"));
  // The file on disk equals the bytes of serialize, with nothing added before or after.
  EXPECT_EQ(testsupport::readFileBytes(dir.path() + "/kb.awd"), storeManager(m));

  CManageOneWaveDiseaseqv back;
  dialogs.cancel();
  EXPECT_EQ(back.openOneWaveDiseaseStd(), 0);
  dialogs.choose(dir.file("kb.awd"));
  EXPECT_EQ(back.openOneWaveDiseaseStd(), 1);
  // Request 3 is the fourth dialog: two for saving and a cancelled one for opening came before it.
  EXPECT_TRUE(dialogs.requests()[3].open);
  EXPECT_EQ(back.name, CString("on disk"));
  EXPECT_EQ(back.getTotalAiKnowledgeItem(), 1);

  // A short file is refused with a message and the knowledge base kept.
  auto bytes = storeManager(m);
  // The file ends with the 4-byte protect mode, so this cut leaves one byte of it. The records and
  // the name can be read in full, and the open knowledge base must still not change.
  bytes.resize(bytes.size() - 3);
  testsupport::writeFileBytes(dir.path() + "/short.awd", bytes);
  back.name = "kept";
  boxes.clear();
  EXPECT_EQ(back.openOneWaveDisease(dir.file("short.awd")), 0);
  EXPECT_EQ(boxes.last(), CString("The opened file is not disease file or corrupted!"));
  EXPECT_EQ(back.name, CString("kept"));
  // A file that does not exist gives the same 0 as a damaged one.
  EXPECT_EQ(back.openOneWaveDisease(dir.file("missing.awd")), 0);
}

TEST(ManageOneWaveDisease, AFailedSaveKeepsTheFileAlreadyThere) {
  FixedWorld world;
  testsupport::MessageBoxRecorder boxes(IDNO);
  testsupport::TempDir dir;
  CManageOneWaveDiseaseqv saved;
  saved.addWave2Criteria();
  saved.name = "on disk";
  ASSERT_EQ(saved.saveOneWaveDisease(dir.file("kb.awd")), 1);
  // Taken before the failing save, as the yardstick for what has to be there afterwards.
  const auto before = testsupport::readFileBytes(dir.path() + "/kb.awd");

  // A base of 20 000 samples (about 320 kB) on a disk that takes 16 kB: the save fails part-way.
  CManageOneWaveDiseaseqv large;
  auto wave = ramp(20000);
  CFilterDcLtSettingqv filter;
  // The raw and the working series hold 20000 doubles apiece, 160000 bytes for each of the two,
  // far beyond the limit set below.
  ASSERT_EQ(large.addOneWave(wave.data(), 0, 19999, 1000, &filter, 1, "EEG", "Cz", 2, 0), 20000);
  {
    // The inner block confines the limit to this one save.
    FileSizeLimit limit(16384);
    EXPECT_EQ(large.saveOneWaveDisease(dir.file("kb.awd")), 0);
  }
  EXPECT_EQ(testsupport::readFileBytes(dir.path() + "/kb.awd"), before);
  size_t files = 0;
  // A boolean adds 0 or 1, so this counts the regular files in the folder.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) files += entry.is_regular_file();
  EXPECT_EQ(files, 1u);  // no partial file stays behind
  CManageOneWaveDiseaseqv back;
  // Opening the file again shows that it is still a usable knowledge base and that it is the
  // earlier one, by its name.
  ASSERT_EQ(back.openOneWaveDisease(dir.file("kb.awd")), 1);
  EXPECT_EQ(back.name, CString("on disk"));
}

}  // namespace
