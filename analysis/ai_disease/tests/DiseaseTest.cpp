// The disease model: presets, symptoms, identifiers, registered dialogs and the archive bytes.
#include "analysis/ai_disease/Disease.h"

#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using testsupport::Bytes;
using testsupport::loadWith;
using testsupport::storeWith;

// Stands in for the local time with 2017-06-12 09:04:05. Years in std::tm count from 1900 and
// months from 0, so month 5 is June. A symptom added under this clock gets the uid
// 2017061209040500: the date and time digits followed by 00.
std::tm fixedClock() {
  std::tm t{};
  t.tm_year = 2017 - 1900;
  t.tm_mon = 5;
  t.tm_mday = 12;
  t.tm_hour = 9;
  t.tm_min = 4;
  t.tm_sec = 5;
  return t;
}

// Replaces the model's clock for the length of one test, which makes the uids predictable. The
// clock is set through a static function and so outlives any single disease; TearDown must put the
// former one back, or later tests in the same program would run on the fixed time.
class DiseaseTest : public ::testing::Test {
 protected:
  void SetUp() override { previous = CDisease02Prcs::setLocalClock(&fixedClock); }
  void TearDown() override { CDisease02Prcs::setLocalClock(previous); }
  CDisease02Prcs::LocalClock previous = nullptr;
  // Collects the message boxes raised during a test, so that a refusal can be checked by its text
  // and a normal load by the absence of one.
  testsupport::MessageBoxRecorder boxes;
};

// Reduces the symptom list to its names in list order, so that one comparison covers the count,
// the order and the spelling.
std::vector<std::string> names(const CDisease& d) {
  std::vector<std::string> out;
  for (INT_PTR i = 0; i < d.symptoms.GetSize(); ++i)
    out.push_back(CStringA(static_cast<SYMPTOM_WT*>(d.symptoms[i])->name).GetString());
  return out;
}

// The list stores untyped pointers, hence the cast. The index is passed on unclamped, unlike in
// getSymptom, so a test must know that the entry exists.
SYMPTOM_WT* symptom(const CDisease& d, int i) { return static_cast<SYMPTOM_WT*>(d.symptoms[i]); }

// One row of the preset table. The preset is held as a pointer to a member function, which lets
// one loop apply them all to a fresh disease.
struct PresetCase {
  int (CDiseaseqvEpilepsy::*apply)(int);
  const char* diagnosis;
  const char* typeName;
  INT64 code;
  std::vector<std::string> symptoms;
  std::vector<std::string> descriptions;  // empty: every one is " 3-5 minutes"
  // When true, the loop skips the description check for the row, because those texts are long and
  // are searched for key phrases elsewhere.
  bool ownDescriptions = false;           // checked in a test of their own
};

TEST_F(DiseaseTest, Ilae2017PresetsReplaceEverythingWithTheirLabelAndSymptoms) {
  using E = CDiseaseqvEpilepsy;
  // Spaces at the ends of texts such as "Seizure " and "Convulsive " are part of the expected
  // values. The unknown onset, non-motor row expects the code -1, the value a reset leaves, where
  // the other rows expect 100.
  const std::vector<PresetCase> cases = {
      {&E::setILAE2017SeizureFocalOnsetMotor, "Seizure (focus onset)", "Motor Onset", 100,
       {"Automatisms", "Atonic", "Clonic", "Epileptic spasms", "Hyperkinetic", "myoclonic", "tonic"}, {}},
      {&E::setILAE2017SeizureFocalOnsetNon_Motor, "Seizure (focus onset)", "Non-Motor Onset", 100,
       {"Autonomic", "Behavior arrest", "Cognitive", "Emotional", "Sensory"}, {}},
      {&E::setILAE2017SeizureGeneralOnsetMotor, "Seizure (generalized onset)", "Motor", 100,
       {"Tonic-clonic", "Clonic", "Tonic", "Myoclonic", "Myoclonic-tonic-clonic", "Myoclonic-atonic", "Atonic",
        "Epileptic spasms"},
       {}},
      {&E::setILAE2017SeizureGeneralOnsetNon_Motor, "Seizure (generalized onset)", "Non-Motor (absence)", 100,
       {"Typical", "Atypical", "Myoclonic", "Eyelid myoclonia"}, {}, true},
      {&E::setILAE2017SeizureUnknownOnsetMotor, "Seizure (Unknown onset)", "Motor", 100,
       {"Tonic-clonic", "Epileptic Spasms"}, {}},
      {&E::setILAE2017SeizureUnknownOnsetNon_Motor, "Seizure (Unknown onset)", "Non-Motor", -1, {"Behavior arrest"},
       {}},
      {&E::setILAE2017SeizureFocalToBilateral, "Seizure (Focal to bilateral)", "Motor", 100,
       {"Focal to bilateral tonic-clonic"}, {}},
      {&E::setILAE2017SeizureUnclassified, "Seizure ", "Unclassified", 100, {"Unclassified"}, {}},
      {&E::setILAE2017SeizureStatusEpilepticusLt5m, "status epilepticus ", "Convulsive", 100,
       {"A tonic-clonic seizure lasts 5 minutes or longer", "Repeat seizures without recovering consciousness"},
       {"Prolonged or repeated tonic-clonic (also called convulsive or grand mal) seizures",
        "Goes into a second seizure without recovering consciousness from the first one"}},
      {&E::setILAE2017SeizureStatusEpilepticusRpNc, "status epilepticus ", "Nonconvulsive", 100,
       {"Confused or not fully aware ", "Subtle unconscious"},
       {"Confused or not fully aware of what is going on, but they are not 'unconscious', ",
        "Symptoms are more subtle and it's hard to tell seizure symptoms from the recovery period"}},
      {&E::setILAE2017SeizureStatusEpilepticusRp30m, "status epilepticus ", "Convulsive ", 100,
       {"Repeated seizures for > 30 minutes"}, {" If a person is having repeated seizures for 30 minutes or longer"}},
  };
  for (const PresetCase& c : cases) {
    SCOPED_TRACE(c.diagnosis + std::string(" / ") + c.typeName);
    CDiseaseqvEpilepsyqv d;
    // The disease is dirtied first with an old symptom, odd numbers and a list item. A preset that
    // merely added to what was there would leave "old" among the names or 7 as the code.
    d.addSymptom(CString("old"), CString("old"));
    d.diseaseCode = 7;
    d.attrI0 = 5;
    d.attrD7 = 3.0;
    auto* item = new DISEASE_ITEM;
    d.itemListB.Add(item);
    // The preset returns the number of symptoms it added. The argument 0 is the same for all rows.
    EXPECT_EQ((d.*c.apply)(0), static_cast<int>(c.symptoms.size()));
    EXPECT_EQ(d.className, CString("Epilepsy"));
    EXPECT_EQ(d.diagnosis, CString(c.diagnosis));
    EXPECT_EQ(d.typeName, CString(c.typeName));
    EXPECT_EQ(d.diseaseCode, c.code);
    EXPECT_EQ(d.attrI0, 1);
    EXPECT_EQ(d.attrD7, -1.0);
    EXPECT_EQ(d.nameCode, 1);
    EXPECT_EQ(d.itemListB.GetSize(), 0);
    EXPECT_EQ(names(d), c.symptoms);
    // Each added symptom becomes the current one, so the last is current at the end: seven
    // symptoms leave index 6.
    EXPECT_EQ(d.curSymptom, static_cast<int>(c.symptoms.size()) - 1);
    for (size_t i = 0; i < c.symptoms.size(); ++i) {
      const SYMPTOM_WT* s = symptom(d, static_cast<int>(i));
      if (!c.ownDescriptions)
        EXPECT_EQ(s->description, CString(c.descriptions.empty() ? " 3-5 minutes" : c.descriptions[i].c_str()));
      EXPECT_EQ(s->oddsRatio, 100.0);
      EXPECT_EQ(s->inclusiveWeight, 100.0);
      EXPECT_EQ(s->exclusiveWeight, 0.0);
      EXPECT_EQ(s->aware, 10);
      EXPECT_EQ(s->standard, 1);
      // All symptoms of a preset share this uid, because the clock stands still. The uid therefore
      // cannot tell them apart here.
      EXPECT_EQ(s->uid, 2017061209040500LL);
    }
  }
}

// Covers the row that the preset table marks with ownDescriptions. Find returns -1 when the phrase
// is absent, so anything else means it was found. The fourth symptom has the common default text.
TEST_F(DiseaseTest, GeneralizedNonMotorPresetDescribesTheAbsences) {
  CDiseaseqvEpilepsyqv d;
  d.setILAE2017SeizureGeneralOnsetNon_Motor(0);
  EXPECT_NE(symptom(d, 0)->description.Find(CString("blank stare")), -1);
  EXPECT_NE(symptom(d, 1)->description.Find(CString("spike-wave")), -1);
  EXPECT_NE(symptom(d, 2)->description.Find(CString("1 to 2 s")), -1);
  EXPECT_EQ(symptom(d, 3)->description, CString(" 3-5 minutes"));
}

// The order matters as well as the names, because the checks below pick symptoms by index: 7 is
// "Complex Partial Seizures" and 9 is "Febrile Seizures".
TEST_F(DiseaseTest, SeizureTypeListHasTheTwentyThreeTypesInOrder) {
  CDiseaseqvEpilepsyqv d;
  EXPECT_EQ(d.addSeizureType(), 23);
  const std::vector<std::string> expected = {
      "Absence Seizures", "Atypical Absence Seizures", "Childhood Absence Epilepsy", "Juvenile Absence Epilepsy",
      "Atonic Seizures", "Benign Rolandic Epilepsy", "Clonic Seizures", "Complex Partial Seizures",
      "Frontal Lobe Epilepsy", "Febrile Seizures", "Hypothalamic Hamartoma", "Infantile Spasms",
      "Juvenile Myoclonic Epilepsy", "Lennox-Gastaut Syndrome", "Landau-Kleffner Syndrome", "Myoclonic Seizures",
      "Progressive Myoclonic Epilepsies", "Reflex Epilepsies", "Rasmussen's Syndrome", "Simple Partial Seizures",
      "Secondarily Generalized Seizures", "Tonic-clonic Seizures", "Tonic Seizures"};
  EXPECT_EQ(names(d), expected);
  EXPECT_EQ(d.diagnosis, CString("Seizure"));
  EXPECT_EQ(d.typeName, CString("Seizures"));
  EXPECT_EQ(d.diseaseCode, 100);
  EXPECT_EQ(symptom(d, 7)->description, CString("affect alertness and awareness"));
  EXPECT_EQ(symptom(d, 9)->description,
            CString("Children aged 3 months to 5 years may have tonic-clonic seizures when they have a high fever"));
  // The streamed index names the symptom whose description is missing, since the loop goes on
  // after a failure.
  for (int i = 0; i < 23; ++i) EXPECT_FALSE(symptom(d, i)->description.IsEmpty()) << i;
}

// A reset clears the content of the disease but not its ties to the user interface. A curSymptom
// of 5 survives although the list is then empty, so code that uses the index after a reset has to
// allow for one outside the list.
TEST_F(DiseaseTest, ResetEmptiesTextsAndListsButKeepsCurrentAndDialogs) {
  CDiseaseqv d;
  EXPECT_EQ(d.typeName, CString("Tonic-clonic Seizure"));
  d.addSymptom(CString("a"), CString("b"));
  d.itemListA.Add(new DISEASE_ITEM);
  d.dlgAdd(reinterpret_cast<CDialog*>(&d));  // only compared, never called
  d.curSymptom = 5;
  d.diseaseCode = 9;
  d.resetData();
  EXPECT_TRUE(d.className.IsEmpty());
  EXPECT_TRUE(d.diagnosis.IsEmpty());
  EXPECT_TRUE(d.typeName.IsEmpty());
  EXPECT_EQ(d.symptoms.GetSize(), 0);
  EXPECT_EQ(d.itemListA.GetSize(), 0);
  EXPECT_EQ(d.diseaseCode, -1);
  EXPECT_EQ(d.curSymptom, 5);
  EXPECT_EQ(d.dialogs.GetSize(), 1);
  // Drops the registration of the made-up dialog pointer before the disease is destroyed.
  d.dlgRemove(nullptr, true);
}

// The text ends with a line feed even without symptoms, so the empty case gives "\n" and not an
// empty string. Numbering starts at 1 and each entry ends in "; ", the last one included. The
// return value is the number of symptoms listed.
TEST_F(DiseaseTest, DiagnosisTextListsTheSymptomsNumbered) {
  CDiseaseqv d;
  CString diag, text;
  d.resetData();
  EXPECT_EQ(d.getIDiagSymp(diag, text), 0);
  EXPECT_EQ(text, CString("\n"));
  d.diagnosis = CString("Seizure");
  d.addSymptom(CString("Clonic"), CString());
  d.addSymptom(CString("Tonic"), CString());
  EXPECT_EQ(d.getIDiagSymp(diag, text), 2);
  EXPECT_EQ(diag, CString("Seizure"));
  EXPECT_EQ(text, CString("(1) Clonic; (2) Tonic; \n"));
}

// Reading and deleting treat a bad index differently: getSymptom clamps it to the list, while
// deleteSymptom refuses it and returns 0. In both, -1 stands for the current symptom.
TEST_F(DiseaseTest, SymptomIndicesAreClampedAndDeletionKeepsCurrentInside) {
  CDiseaseqv d;
  EXPECT_EQ(d.getSymptom(0), nullptr);
  EXPECT_EQ(d.deleteSymptom(-1), 0);
  d.addSymptom(CString("only"), CString());
  // Deleting the last remaining symptom sets curSymptom to -1, and the next addSymptom brings it
  // back to 0.
  EXPECT_EQ(d.deleteSymptom(-1), 1);
  EXPECT_EQ(d.curSymptom, -1);
  EXPECT_EQ(d.getSymptom(-1), nullptr);
  d.addSymptom(CString("a"), CString());
  EXPECT_EQ(d.curSymptom, 0);
  d.addSymptom(CString("b"), CString());
  d.addSymptom(CString("c"), CString());
  // With a, b and c in the list, 99 is clamped to the last index, 2, and -5 to the first, 0. The
  // current symptom is c at this point, so -5 is clearly not taken as "current".
  EXPECT_EQ(d.getSymptom(99)->name, CString("c"));
  EXPECT_EQ(d.getSymptom(-5)->name, CString("a"));
  d.curSymptom = -1;  // as a load leaves it after the only symptom was deleted
  EXPECT_EQ(d.getSymptom(-1)->name, CString("a"));
  d.curSymptom = 2;
  EXPECT_EQ(d.curSymptom, 2);
  // Index 3 is one past the end of the three symptoms.
  EXPECT_EQ(d.deleteSymptom(3), 0);
  EXPECT_EQ(d.deleteSymptom(-2), 0);
  // The current index 2 would point past the two symptoms left, so it moves back to 1. Deleting
  // index 0 next shifts b from 1 to 0, and the current index follows it.
  EXPECT_EQ(d.deleteSymptom(2), 1);  // the current one, the last
  EXPECT_EQ(d.curSymptom, 1);
  EXPECT_EQ(d.deleteSymptom(0), 1);
  EXPECT_EQ(d.curSymptom, 0);
  EXPECT_EQ(names(d), std::vector<std::string>{"b"});
}

// dlgAdd returns the new number of dialogs, or 0 for one already registered. dlgRemove returns the
// number left, or -1 when the pointer is not found; with true as its second argument it empties
// the list.
TEST_F(DiseaseTest, RegisteredDialogsAreKeptOnceAndRemovedByPointer) {
  CDiseaseqv d;
  // These addresses point to no object. The test works because the calls compare the pointers
  // without using what they point to.
  auto* a = reinterpret_cast<CDialog*>(0x10);
  auto* b = reinterpret_cast<CDialog*>(0x20);
  EXPECT_EQ(d.dlgAdd(a), 1);
  EXPECT_EQ(d.dlgAdd(a), 0);
  EXPECT_EQ(d.dlgAdd(b), 2);
  EXPECT_EQ(d.dlgRemove(a, false), 1);
  EXPECT_EQ(d.dlgRemove(a, false), -1);
  EXPECT_EQ(d.dlgRemove(nullptr, true), 0);
  EXPECT_EQ(d.dialogs.GetSize(), 0);
}

// A disease whose every stored field differs from the defaults.
void fillDistinct(CDiseaseqv& d) {
  // Nearly every number is different, so two fields swapped in the archive show up in the byte
  // comparison. A field added to the archive needs a value here and a place in distinctBytes.
  d.attrL1 = 11;
  d.diseaseCode = 12;
  d.attrI0 = 13;
  d.attrL3 = 14;
  d.nameCode = 15;
  d.className = CString("Cls");
  d.diagnosis = CString("Diag");
  d.typeName = CString("Typ");
  d.attrD0 = 0.5;
  d.attrD1 = 1.5;
  d.attrD2 = 2.5;
  d.attrD3 = 3.5;
  d.attrI1 = 16;
  d.attrD4 = 4.5;
  d.attrD5 = 5.5;
  d.attrD6 = 6.5;
  d.attrD7 = 7.5;
  d.attrI2 = 17;
  d.attrD8 = 8.5;
  d.attrD9 = 9.5;
  d.attrD10 = 10.5;
  // The symptom goes straight into the list instead of through addSymptom, so its uid stays 42
  // whatever the clock says.
  auto* s = new SYMPTOM_WT;
  s->standard = 0;
  s->uid = 42;
  s->name = CString("N");
  s->description = CString("D");
  s->aware = 3;
  s->oddsRatio = 2.0;
  s->exclusiveWeight = 0.25;
  s->inclusiveWeight = 0.75;
  d.symptoms.Add(s);
  d.symptoms.Add(nullptr);  // an empty slot: stored as flag 0, skipped on load
  auto* it = new DISEASE_ITEM;
  it->itemId = 77;
  it->itemName = CString("I");
  it->itemValue0 = 0.1;
  it->itemValue1 = 1.1;
  it->itemValue2 = 2.1;
  it->itemValue3 = 3.1;
  it->itemValue4 = 4.1;
  d.itemListB.Add(it);
}

// The same disease written by hand, field by field.
Bytes distinctBytes() {
  Bytes b;
  // A load checks this tag and this format number first, and other values are refused with a
  // message.
  b.str("DISEASEQV").i32(20170612);
  b.i64(11).i64(12).i32(13).i64(14).i32(15).str("Cls").str("Diag").str("Typ");
  // The doubles are not stored in the order of their names: attrD0, D2, D3, D1, D5, D6 and D4 come
  // first, then attrI1, then D8, D9, D10 and D7, and last attrI2.
  b.f64s({0.5, 2.5, 3.5, 1.5, 5.5, 6.5, 4.5}).i32(16).f64s({8.5, 9.5, 10.5, 7.5}).i32(17);
  // A count of 2 opens the symptoms. Flag 1 announces the first, stored as exclusive weight,
  // inclusive weight, odds ratio, standard, aware, uid, description and name. The closing 0 is the
  // flag of the empty slot, which has no fields after it.
  b.i64(2).i32(1).f64s({0.25, 0.75, 2.0}).i32(0).i32(3).i64(42).str("D").str("N").i32(0);
  // An empty list is stored as its count alone.
  b.i64(0);
  // The item values are written in the order 3, 4, 2, 0, 1, with the id and the name after them.
  b.i64(1).i32(1).f64s({3.1, 4.1, 2.1, 0.1, 1.1}).i64(77).str("I");
  b.i64(0);
  return b;
}

// Comparing with bytes built by hand catches a mistake made alike in storing and loading, which a
// round trip alone would miss.
TEST_F(DiseaseTest, ArchiveBytesAreTheDocumentedLayoutBothWays) {
  CDiseaseqv d;
  fillDistinct(d);
  int result = 0;
  const auto bytes = storeWith([&](CArchive& ar) { return d.serialize(ar); }, &result);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(bytes, distinctBytes().b);

  CDiseaseqv back;
  // The current index is not part of the archive, so a load must leave this 4 alone, even though
  // it lies outside the one symptom loaded.
  back.curSymptom = 4;
  // Starts at 1 so that the 0 expected below has to come from the load, which must use up all the
  // bytes.
  ULONGLONG left = 1;
  EXPECT_EQ(loadWith(bytes, [&](CArchive& ar) { return back.serialize(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(back.curSymptom, 4);
  EXPECT_EQ(back.attrL1, 11);
  EXPECT_EQ(back.diseaseCode, 12);
  EXPECT_EQ(back.attrI0, 13);
  EXPECT_EQ(back.attrL3, 14);
  EXPECT_EQ(back.nameCode, 15);
  EXPECT_EQ(back.typeName, CString("Typ"));
  EXPECT_EQ(back.attrD0, 0.5);
  EXPECT_EQ(back.attrD1, 1.5);
  EXPECT_EQ(back.attrD4, 4.5);
  EXPECT_EQ(back.attrD7, 7.5);
  EXPECT_EQ(back.attrD10, 10.5);
  EXPECT_EQ(back.attrI1, 16);
  EXPECT_EQ(back.attrI2, 17);
  // Two slots were stored and one symptom comes back, since the empty slot is dropped. ASSERT
  // stops the test here because the next line reads entry 0.
  ASSERT_EQ(back.symptoms.GetSize(), 1);
  const SYMPTOM_WT* s = symptom(back, 0);
  EXPECT_EQ(s->standard, 0);
  EXPECT_EQ(s->uid, 42);
  EXPECT_EQ(s->aware, 3);
  EXPECT_EQ(s->name, CString("N"));
  EXPECT_EQ(s->description, CString("D"));
  EXPECT_EQ(s->exclusiveWeight, 0.25);
  EXPECT_EQ(s->inclusiveWeight, 0.75);
  EXPECT_EQ(s->oddsRatio, 2.0);
  ASSERT_EQ(back.itemListB.GetSize(), 1);
  EXPECT_EQ(back.itemListA.GetSize(), 0);
  const auto* it = static_cast<DISEASE_ITEM*>(back.itemListB[0]);
  EXPECT_EQ(it->itemId, 77);
  EXPECT_EQ(it->itemName, CString("I"));
  EXPECT_EQ(it->itemValue3, 3.1);
  EXPECT_EQ(it->itemValue0, 0.1);
  EXPECT_TRUE(boxes.texts().empty());
}

// Storing the loaded disease again must give identical bytes. That holds because this preset has
// no empty slots, which a load would drop.
TEST_F(DiseaseTest, PresetRoundTripKeepsSymptomsInOrder) {
  CDiseaseqvEpilepsyqv d;
  d.addSeizureType();
  const auto bytes = storeWith([&](CArchive& ar) { return d.serialize(ar); });
  CDiseaseqvEpilepsyqv back;
  ASSERT_EQ(loadWith(bytes, [&](CArchive& ar) { return back.serialize(ar); }), 1);
  EXPECT_EQ(names(back), names(d));
  EXPECT_EQ(symptom(back, 22)->description, symptom(d, 22)->description);
  EXPECT_EQ(storeWith([&](CArchive& ar) { return back.serialize(ar); }), bytes);
}

// A loaded disease that a refused load must leave as it was.
void expectUntouched(const CDiseaseqv& d) {
  // These are the values of setILAE2017SeizureFocalOnsetNon_Motor, so a caller must apply that
  // preset before the load. They differ from distinctBytes, which has "Diag", one real symptom and
  // code 12, so a partly applied load would be noticed.
  EXPECT_EQ(d.diagnosis, CString("Seizure (focus onset)"));
  EXPECT_EQ(d.symptoms.GetSize(), 5);
  EXPECT_EQ(d.diseaseCode, 100);
}

TEST_F(DiseaseTest, WrongTagOrVersionIsRefusedWithItsMessage) {
  struct Case {
    Bytes bytes;
    const char* message;
  };
  // The first case changes one letter of the tag, the others the format number. A number higher by
  // just one is refused too, so the match has to be exact.
  const Case cases[] = {
      {Bytes().str("DISEASEQW").i32(20170612), "The opened file is not disease file or corrupted!"},
      {Bytes().str("DISEASEQV").i32(20170613), "Wrong Disease file format!!?"},
      {Bytes().str("DISEASEQV").i32(20240101), "Wrong Disease file format!!?"},
  };
  for (const Case& c : cases) {
    CDiseaseqvEpilepsyqv d;
    d.setILAE2017SeizureFocalOnsetNon_Motor(0);
    // Cleared in each round, so the count of 1 below belongs to this load alone.
    boxes.clear();
    EXPECT_EQ(loadWith(c.bytes.b, [&](CArchive& ar) { return d.serialize(ar); }), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString(c.message));
    expectUntouched(d);
  }
}

// Tries each length from 0 to one byte short of the whole. Even when just the last byte is missing
// the disease must be unchanged, so a load may not leave values in it before everything has been
// read.
TEST_F(DiseaseTest, EveryTruncationIsRefusedAndLeavesTheDiseaseAsItWas) {
  const Bytes full = distinctBytes();
  for (size_t n = 0; n < full.b.size(); ++n) {
    CDiseaseqvEpilepsyqv d;
    d.setILAE2017SeizureFocalOnsetNon_Motor(0);
    EXPECT_EQ(loadWith(full.cut(n).b, [&](CArchive& ar) { return d.serialize(ar); }), 0) << n;
    expectUntouched(d);
  }
}

TEST_F(DiseaseTest, ImpossibleCountsAreRefusedBeforeAnyAllocation) {
  // The symptom count sits after the fixed header and the three texts.
  const size_t countAt = Bytes().str("DISEASEQV").i32(0).i64(0).i64(0).i32(0).i64(0).i32(0).str("Cls").str("Diag")
                             .str("Typ").f64s({0, 0, 0, 0, 0, 0, 0}).i32(0).f64s({0, 0, 0, 0}).i32(0).b.size();
  // The true count is 2, so 3 is the subtle case. The third flag would take four zero bytes from
  // the next list's count, and the count read after that would be 1 << 32. The other values are
  // negative or far beyond what the data could hold.
  for (int64_t bad : {int64_t(-1), int64_t(1) << 40, int64_t(3), std::numeric_limits<int64_t>::max()}) {
    Bytes b = distinctBytes();
    // Overwrites the eight bytes of the count in place and leaves the rest intact. The offset
    // holds as long as the skeleton above uses the same field widths and the same three texts as
    // distinctBytes; its numbers do not matter.
    std::memcpy(b.b.data() + countAt, &bad, sizeof bad);
    CDiseaseqvEpilepsyqv d;
    d.setILAE2017SeizureFocalOnsetNon_Motor(0);
    EXPECT_EQ(loadWith(b.b, [&](CArchive& ar) { return d.serialize(ar); }), 0) << bad;
    expectUntouched(d);
  }
}

}  // namespace
