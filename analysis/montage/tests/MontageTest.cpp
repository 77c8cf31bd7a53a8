// Tests of the montage classes: electrode names, the reference arithmetic of both montage
// classes and their archives.
#include "analysis/montage/Montage.h"

#include "analysis/montage/MtgCommonRef.h"
#include "analysis/montage/MtgIndividualRef.h"
#include "analysis/montage/tests/MontageFixtures.h"
#include "core/sensors/electric/MtgChnlIdName.h"
#include "core/sensors/electric/MtgChnlOperator.h"
#include "core/sensors/electric/MtgUnit4CommonRef.h"
#include "core/sensors/electric/MtgUnit4IndividualRef.h"

#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using mtgfix::samples;
using testsupport::Bytes;

namespace {

// Each row gives a channel label, the electrode asked for and the expected verdict. Containing the
// name is not enough: "EEG FC3-REF" contains "C3" and "A10" starts with "A1", yet both must be
// false, because a wrong match would bind a montage to another electrode's signal.
TEST(Montage, AChannelLabelNamesAnElectrodeAsAWholePartOfIt) {
  struct Case {
    const char* label;
    const char* name;
    bool names;
  };
  // The rows for renamed electrodes run both ways ("T7" asked for as "T3", "t3" asked for as
  // "T7"), and an old name pairs with just its own new one, so "M2" answers to "A2" but not to
  // "A1".
  const Case cases[] = {
      // Plain names, ignoring case.
      {"Fp1", "Fp1", true}, {"FP1", "fp1", true}, {"Cz", "CZ", true}, {"", "Cz", false}, {"Cz", "", false},
      // EDF labels with a modality word and a reference (TUH "EEG Fp1-REF" / "EEG FP1-LE"),
      // bipolar derivations, GDF "EEG-Fz", Nihon Kohden "POL Fp1", PhysioNet's dotted names.
      {"EEG Fp1-REF", "Fp1", true}, {"EEG FP1-LE", "Fp1", true}, {"EEG A1-REF", "A1", true},
      {"Fp1-A1", "Fp1", true}, {"EEG-Fz", "Fz", true}, {"EEG-C3", "C3", true}, {"POL Fp1", "Fp1", true},
      {"Fc5.", "FC5", true}, {"C3..", "C3", true}, {"Fp1.", "Fp1", true}, {"ECG Chest", "Chest", true},
      {"EEG MEASURE CHANNEL AVERAGE", "EEG MEASURE CHANNEL AVERAGE", true},
      // The reference of a derivation is not the channel's electrode.
      {"Fp1-A1", "A1", false}, {"T3-T5", "T5", false}, {"EEG Fp1-REF", "REF", false},
      // A name inside a longer electrode name is no match.
      {"FC3", "C3", false}, {"EEG FC3-REF", "C3", false}, {"AF3", "F3", false}, {"FCz", "Cz", false},
      {"O10", "O1", false}, {"A10", "A1", false}, {"FA1", "A1", false}, {"EEG FCz-REF", "Cz", false},
      // The renamed 10-20 pairs, in labels too.
      {"T7", "T3", true}, {"t3", "T7", true}, {"T8", "T4", true}, {"P7", "T5", true}, {"P8", "T6", true},
      {"M1", "A1", true}, {"EEG M2-REF", "A2", true}, {"EEG T7-REF", "T3", true}, {"M2", "A1", false},
      {"T4", "T3", false}, {"P7", "T3", false},
  };
  for (const Case& c : cases) {
    // The rows share one assertion, so the trace carries both strings; without it a failure would
    // not tell which pair broke.
    SCOPED_TRACE(std::string(c.label) + " / " + c.name);
    EXPECT_EQ(CMontage01Prcs::labelNamesElectrode(CString(c.label), CString(c.name)), c.names);
  }
}

TEST(Montage, ChannelLookupFindsTheElectrodeNotALongerNameBeforeIt) {
  // A 10-10 cap where the longer names come first: a substring search would bind them.
  auto t = mtgfix::trial(mtgfix::ramps({"AF3", "FC3", "FCz", "F3", "C3", "Cz", "T7", "M1"}));
  // The lookup works on the channel table, so the table has to be set before a name is searched.
  // The same object is given a second trial's table further down and must then answer from that
  // one.
  CMontage01Prcs m;
  m.setChnlTable(t->getTotalChannel(), t->getAllChannelPt());
  // Expected values are positions in the cap above. "T3" finds T7 at 6 and "A1" finds M1 at 7
  // through the renamed pairs, while "3" gives -1 although several labels end in that digit.
  const std::pair<const char*, int> cases[] = {{"F3", 3}, {"C3", 4}, {"Cz", 5}, {"cz", 5}, {"T3", 6},
                                               {"A1", 7}, {"Fp1", -1}, {"3", -1}};
  for (const auto& [name, index] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(m.findChnlID4NameS(CString(name)), index);
  }
  // A stored index names another channel on this cap: the name wins.
  EXPECT_EQ(m.resolveChnl(0, CString("F3")), 3);
  // Here index and name agree: channel 3 is F3. The next call passes 40, beyond the eight
  // channels, and the name still leads to Cz at 5, so a stale index does no harm as long as the
  // name is present.
  EXPECT_EQ(m.resolveChnl(3, CString("F3")), 3);
  EXPECT_EQ(m.resolveChnl(40, CString("Cz")), 5);
  // Index 2 is a valid channel, but it is FCz. A name that matches nothing yields -1 and does not
  // fall back to the index, which would silently use the wrong electrode.
  EXPECT_EQ(m.resolveChnl(2, CString("Oz")), -1);
  // With no name to check against, the index is taken as it stands.
  EXPECT_EQ(m.resolveChnl(2, CString()), 2);

  // The same on an EDF cap with references in its labels.
  auto edf = mtgfix::trial(mtgfix::ramps({"EEG FC3-REF", "EEG C3-REF", "EEG Fp1-REF", "Fp2-A1", "EEG T7-REF"}));
  m.setChnlTable(edf->getTotalChannel(), edf->getAllChannelPt());
  // "A1" gives -1 although "Fp2-A1" contains it, since there it is only the reference. "C3" must
  // pass over the FC3 channel that comes first and land on 1.
  const std::pair<const char*, int> labelled[] = {{"C3", 1}, {"FC3", 0}, {"Fp1", 2}, {"Fp2", 3}, {"T3", 4}, {"A1", -1}};
  for (const auto& [name, index] : labelled) {
    SCOPED_TRACE(name);
    EXPECT_EQ(m.findChnlID4NameS(CString(name)), index);
  }
  EXPECT_EQ(m.resolveChnl(1, CString("C3")), 1);
}

TEST(Montage, ClassAndTypeNames) {
  CMontage m;
  // 11 and -1 lie just outside the listed types on either side and must give the fallback text.
  // The text is worked out from mtgType at the time of the call, so one object serves all rows.
  const std::pair<int, const char*> types[] = {{0, "Left/Right Ears (A1-A2)"}, {5, "Average"}, {9, "Laplacian"},
                                               {10, "Custom Montage"}, {11, "Unknown Montage"}, {-1, "Unknown Montage"}};
  for (const auto& [type, text] : types) {
    m.mtgType = type;
    EXPECT_EQ(m.getMtgTypeName(), CString(text));
  }
  const std::pair<int, const char*> classes[] = {{0, "Common Reference"}, {1, "Individual Reference"}, {2, "Unknown Montage"}};
  for (const auto& [cls, text] : classes) {
    m.mtgClass = cls;
    EXPECT_EQ(m.getMtgClassName(), CString(text));
  }
}

// The text is built from each operator's name, index and weight, joined by plus signs, with the
// divisor after the brackets. Numbers carry six decimals, so a change of format shows up as a
// failed comparison.
TEST(MtgCommonRef, ReferenceTextFollowsOperatorsAndDivisor) {
  // A fresh montage has no operators and a divisor of 1, hence the empty brackets over 1.000000.
  CMtgCommonRefqv m;
  m.updateCommonRefName();
  EXPECT_EQ(m.refText, CString("()/1.000000"));
  m.addRefOperator(20, CString("A1"));
  m.addRefOperator(21, CString("A2"));
  m.divisor = 2;
  m.updateCommonRefName();
  EXPECT_EQ(m.refText, CString("(A1(20) x 1.000000 + A2(21) x 1.000000)/2.000000"));
  // A divisor of 0 means no division, so both the brackets and the quotient disappear from the
  // text.
  m.divisor = 0;
  m.updateCommonRefName();
  EXPECT_EQ(m.refText, CString("A1(20) x 1.000000 + A2(21) x 1.000000"));
}

// Channels X (1,2,3,4), Y (10,20,30,40) and a short Z (100,200).
std::vector<mtgfix::Chan> xyz() {
  return {{"X", {1, 2, 3, 4}}, {"Y", {10, 20, 30, 40}}, {"Z", {100, 200}}};
}

// The reference for a sample is the sum of weight times operator, divided once by the divisor, and
// the input minus that is the output. For weight 3 and divisor 2 the first sample is 1 - (3 x 10)
// / 2 = -14.
TEST(MtgCommonRef, CopyApplicationWeighsEveryOperatorAndDividesOnce) {
  struct Op {
    const char* name;
    double weight;
  };
  struct Case {
    const char* what;
    std::vector<Op> ops;
    // Zero switches the division off, and any other value divides, negative ones included: with X
    // + Y = 11 and divisor -1 the reference is -11, so the first sample becomes 1 + 11 = 12.
    double divisor;
    std::vector<double> xOut;  // input X minus the reference
  };
  // In the row with the short Z the reference is 10 + 100 = 110 for the first sample, but from the
  // third on only Y is left, giving 3 - 30 = -27. The exact comparison below works because these
  // values are all whole numbers or halves, which a double holds exactly.
  const std::vector<Case> cases = {
      // One operator is weighted and divided like many (the reference is 1.5 Y, not Y).
      {"one operator, weight 3, divisor 2", {{"Y", 3}}, 2, {1 - 15, 2 - 30, 3 - 45, 4 - 60}},
      {"two operators, mean", {{"X", 1}, {"Y", 1}}, 2, {1 - 5.5, 2 - 11, 3 - 16.5, 4 - 22}},
      {"divisor -1 divides", {{"X", 1}, {"Y", 1}}, -1, {1 + 11, 2 + 22, 3 + 33, 4 + 44}},
      {"divisor 0 leaves the sum", {{"Y", 0.5}}, 0, {1 - 5, 2 - 10, 3 - 15, 4 - 20}},
      {"a short operator adds over its own length", {{"Y", 1}, {"Z", 1}}, 1, {1 - 110, 2 - 220, 3 - 30, 4 - 40}},
      {"an operator the trial lacks is left out", {{"Y", 1}, {"Q", 1}}, 1, {1 - 10, 2 - 20, 3 - 30, 4 - 40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto source = mtgfix::trial(xyz());
    CMtgCommonRefqv m;
    // The operators carry index -1, so they can only be found by name in the source trial.
    for (const Op& op : c.ops) m.addRefOperator(-1, CString(op.name), op.weight);
    m.divisor = c.divisor;
    m.addInputChnl(7, CString("X"));  // a stale index: resolved by name
    // An input the source does not have still takes its place in the target. That keeps output n
    // matched to input n, which is why two channels are expected below.
    m.addInputChnl(-1, CString("Nope"));
    CMDTrialqv target;
    ASSERT_EQ(m.doCommonRefWx(source.get(), &target), 1);
    ASSERT_EQ(target.getTotalChannel(), 2);
    EXPECT_EQ(samples(target, 0), c.xOut);
    // The copy gets the referenced samples as its backup too, so in the target the raw copy is
    // already referenced.
    EXPECT_EQ(mtgfix::backup(target, 0), c.xOut);
    EXPECT_EQ(target.getChannel(0)->getSensorTypeName(), CString("X"));
    EXPECT_TRUE(samples(target, 1).empty()) << "an input the trial lacks stays empty";
    EXPECT_EQ(samples(*source, 0), (std::vector<double>{1, 2, 3, 4})) << "the source is unchanged";
  }
}

// A refusal returns 0. The montages here each lack one thing: any operator, an operator the trial
// can resolve, or any input.
TEST(MtgCommonRef, CopyApplicationRefusals) {
  // The recorder has to exist before the calls, since it catches the message a refusal would
  // otherwise put on screen.
  testsupport::MessageBoxRecorder boxes;
  auto source = mtgfix::trial(xyz());
  CMDTrialqv target;
  CMtgCommonRefqv none;
  none.addInputChnl(0, CString("X"));
  EXPECT_EQ(none.doCommonRefWx(source.get(), &target), 0);
  EXPECT_EQ(boxes.last(), "No reference channel has been setup");
  CMtgCommonRefqv unresolved;
  // Index 1 is a real channel of this trial, but it is Y. Since the name decides, "Cz" stays
  // unresolved and the montage has no usable reference.
  unresolved.addRefOperator(1, CString("Cz"));
  unresolved.addInputChnl(0, CString("X"));
  EXPECT_EQ(unresolved.doCommonRefWx(source.get(), &target), 0);
  CMtgCommonRefqv noInputs;
  noInputs.addRefOperator(1, CString("Y"));
  EXPECT_EQ(noInputs.doCommonRefWx(source.get(), &target), 0);
  EXPECT_EQ(noInputs.doCommonRefWx(nullptr, &target), 0);
}

// Every unit yields one output channel, in the order the units were added, even when its own
// channel is missing from the source.
TEST(MtgIndividualRef, CopyApplicationPerUnit) {
  auto source = mtgfix::trial(mtgfix::ramps({"C3", "F3", "T3", "Cz", "P3", "O1"}));
  CMtgIndividualRefqv m;
  // With the table set, the name-only adders can look up indices as they build units. It is
  // cleared again before the montage is applied, so the application has to work from the trial it
  // is handed.
  m.setChnlTable(source->getTotalChannel(), source->getAllChannelPt());
  m.addChnlRefPairS(CString("C3"), CString("Cz"));
  m.addChnlRef4S(CString("C3"), CString("F3"), CString("T3"), CString("Cz"), CString("P3"));
  m.addChnlRefPairS(CString("O1"), CString("Nose"));  // reference missing: the channel itself
  m.addChnlRefPairS(CString("Oz"), CString("Cz"));    // channel missing: an empty output
  m.setChnlTable(0, nullptr);
  CMDTrialqv target;
  ASSERT_EQ(m.doIndividualRefX(source.get(), &target), 1);
  ASSERT_EQ(target.getTotalChannel(), 4);
  const std::vector<double> c3 = samples(*source, 0), f3 = samples(*source, 1), t3 = samples(*source, 2),
                            cz = samples(*source, 3), p3 = samples(*source, 4), o1 = samples(*source, 5);
  std::vector<double> pair, lap;
  // For the first sample C3 is 1, F3 3, T3 7, Cz 13 and P3 21, so the pair gives 1 - 13 = -12 and
  // the four-way unit 1 - 44 / 4 = -10.
  for (size_t i = 0; i < c3.size(); ++i) {
    pair.push_back(c3[i] - cz[i]);
    lap.push_back(c3[i] - (f3[i] + t3[i] + cz[i] + p3[i]) / 4.0);
  }
  EXPECT_EQ(samples(target, 0), pair);
  EXPECT_EQ(samples(target, 1), lap);
  EXPECT_EQ(samples(target, 2), o1);
  EXPECT_TRUE(samples(target, 3).empty());
  // A unit with four references shows them as one joined name. The list stores untyped pointers,
  // so each entry is cast back to its unit type.
  EXPECT_EQ(CString(static_cast<CMtgUnit4IndividualRefqv*>(m.units.GetAt(1))->input2Name), CString("(F3-T3-Cz-P3)"));
}

TEST(MtgIndividualRef, NoUsableReferenceAnywhereFails) {
  // The channels are labelled with bare numbers, so "Fp1" must not be bound to "1".
  auto source = mtgfix::trial(mtgfix::ramps({"1", "2", "3"}));
  CMtgIndividualRefqv m;
  m.setChnlTable(source->getTotalChannel(), source->getAllChannelPt());
  m.addChnlRefPairS(CString("Fp1"), CString("F7"));
  // The unit is added even though its channel was not found, and -1 marks it as unresolved.
  // Failure comes only when the montage is applied, and then the target is left without channels.
  EXPECT_EQ(static_cast<CMtgUnit4IndividualRefqv*>(m.units.GetAt(0))->input1Id, -1);
  CMDTrialqv target;
  EXPECT_EQ(m.doIndividualRefX(source.get(), &target), 0);
  EXPECT_EQ(target.getTotalChannel(), 0);
}

// The call returns the number of units left, which is 0 for an empty montage.
TEST(MtgIndividualRef, RemoveClampsIndexAndSelection) {
  CMtgIndividualRefqv m;
  EXPECT_EQ(m.removeSelectChnl(0), 0);
  for (const char* n : {"A", "B", "C"}) m.addChnlRefPair(CString(n), 0, CString("R"), 1);
  m.selectedUnit = 2;
  // Three units become two, so the selection at 2 would point past the end and moves to 1. Unit A
  // is still there at the end, so -1 does not stand for the first unit.
  EXPECT_EQ(m.removeSelectChnl(-1), 2);
  EXPECT_EQ(m.selectedUnit, 1);
  // 99 is past the end of the two remaining units and takes the last one, leaving A alone and the
  // selection at 0.
  EXPECT_EQ(m.removeSelectChnl(99), 1);
  EXPECT_EQ(static_cast<CMtgUnit4IndividualRefqv*>(m.units.GetAt(0))->input1Name, CString("A"));
  EXPECT_EQ(m.selectedUnit, 0);
}

// The record is tag, version, name, author, class, type and list id, then the inputs, the selected
// input, the reference text, the operators, the divisor and a closing flag. Both lists start with
// a 64-bit count, and every slot starts with a flag: 1 is followed by an entry, 0 is an empty slot
// with nothing behind it. The input list has 3 slots but 2 entries.
Bytes commonRefBytes() {
  return Bytes()
      .str("MTGCOMMONREF").i32(20160704)
      .str("Std1: CR A1-A2").str("Me").i32(0).i32(0).i32(4)
      .i64(3).i32(1).i32(5).str("C3").i32(0).i32(1).i32(6).str("C4")
      .i32(1).str("(A1+A2)/2")
      .i64(2).i32(1).f64(1.0).i32(20).str("A1").i32(1).f64(1.0).i32(21).str("A2")
      .f64(2.0).i32(7);
}

TEST(MtgCommonRef, ArchiveBytesAndRoundTrip) {
  CMtgCommonRefqv m;
  ASSERT_EQ(testsupport::loadWith(commonRefBytes().b, [&](CArchive& ar) { return m.serialize(ar); }), 1);
  EXPECT_EQ(m.name, CString("Std1: CR A1-A2"));
  EXPECT_EQ(m.author, CString("Me"));
  EXPECT_EQ(m.listId, 4);
  // The empty middle slot is dropped while loading, so C4 moves from slot 2 to index 1.
  ASSERT_EQ(m.inputChnls.GetSize(), 2);
  EXPECT_EQ(static_cast<CMtgChnlIdNameqv*>(m.inputChnls.GetAt(1))->chnlName, CString("C4"));
  EXPECT_EQ(m.selectedInput, 1);
  ASSERT_EQ(m.refOperators.GetSize(), 2);
  EXPECT_EQ(static_cast<CMtgChnlOperatorqv*>(m.refOperators.GetAt(1))->chnlId, 21);
  EXPECT_EQ(m.divisor, 2.0);
  EXPECT_EQ(m.trailingFlag, 7);
  // Stored back, the empty slot is gone and everything else is as read.
  Bytes again = Bytes()
                    .str("MTGCOMMONREF").i32(20160704)
                    .str("Std1: CR A1-A2").str("Me").i32(0).i32(0).i32(4)
                    .i64(2).i32(1).i32(5).str("C3").i32(1).i32(6).str("C4")
                    .i32(1).str("(A1+A2)/2")
                    .i64(2).i32(1).f64(1.0).i32(20).str("A1").i32(1).f64(1.0).i32(21).str("A2")
                    .f64(2.0).i32(7);
  // One serialize method both reads and writes, with the archive deciding the direction. Comparing
  // whole byte sequences catches a field written in another order or width than it is read.
  EXPECT_EQ(testsupport::storeWith([&](CArchive& ar) { return m.serialize(ar); }), again.b);
}

TEST(MtgCommonRef, ArchiveRefusals) {
  // Another tag is refused with the message; another version, or a record that says it is of the
  // other class, is refused without one (and never taken as the other class).
  const struct {
    const char* what;
    // Selects which of the two montage classes reads the bytes.
    bool individual;
    Bytes bytes;
    bool message;
  } cases[] = {
      {"common: another tag", false, Bytes().str("MTGINDIVIDUALREF").i32(20160704), true},
      {"common: another version", false, Bytes().str("MTGCOMMONREF").i32(20160705), false},
      {"common: class 1", false,
       Bytes().str("MTGCOMMONREF").i32(20160704).str("n").str("a").i32(1).i32(0).i32(0).i64(0).i32(0).str("t").i64(0)
           .f64(1.0).i32(0),
       false},
      {"individual: another tag", true, Bytes().str("MTGCOMMONREF").i32(20160704), true},
      {"individual: another version", true, Bytes().str("MTGINDIVIDUALREF").i32(20160703), false},
      {"individual: class 0", true,
       Bytes().str("MTGINDIVIDUALREF").i32(20160704).str("n").str("a").i32(0).i32(0).i32(0).i32(0).i64(0), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::MessageBoxRecorder boxes;
    CMtgCommonRefqv common;
    CMtgIndividualRefqv individual;
    EXPECT_EQ(testsupport::loadWith(c.bytes.b, [&](CArchive& ar) {
                return c.individual ? individual.serialize(ar) : common.serialize(ar);
              }),
              0);
    if (c.message) {
      // The count is asserted first, so that the text is only looked at when a message was really
      // shown.
      ASSERT_EQ(boxes.count(), 1u);
      EXPECT_EQ(boxes.last(), "The opened file is not trial data or corrupted!");
    } else {
      EXPECT_EQ(boxes.count(), 0u);
    }
    // A refused record must not leave its class number behind: the common montage that read class
    // 1 is still class 0, and the individual one that read class 0 is still class 1.
    EXPECT_EQ(common.mtgClass, 0);
    EXPECT_EQ(individual.mtgClass, 1);
  }
  // A count far beyond the bytes left is refused before anything is allocated.
  CMtgCommonRefqv m;
  Bytes huge = Bytes().str("MTGCOMMONREF").i32(20160704).str("n").str("a").i32(0).i32(0).i32(0).i64(1LL << 40);
  // This case ends in an archive exception and not in a return value of 0, so callers have to be
  // ready for both.
  EXPECT_THROW(testsupport::loadWith(huge.b, [&](CArchive& ar) { return m.serialize(ar); }), CArchiveException);
}

TEST(MtgIndividualRef, ArchiveRoundTrip) {
  CMtgIndividualRefqv m;
  m.name = "Std8:Laplacian";
  m.mtgType = 9;
  m.listId = 3;
  // The four reference names come first and their indices follow in the same order: Fz 1, C3 2, Pz
  // 3, C4 5. The check on the fourth operator at the end relies on that pairing.
  m.addChnlRef4(CString("Cz"), 4, CString("Fz"), CString("C3"), CString("Pz"), CString("C4"), 1, 2, 3, 5);
  m.addChnlRefPair(CString("C3"), 2, CString("Cz"), 4);
  m.selectedUnit = 1;
  const std::vector<BYTE> bytes = testsupport::storeWith([&](CArchive& ar) { return m.serialize(ar); });
  // The head of the record, byte for byte.
  Bytes head = Bytes().str("MTGINDIVIDUALREF").i32(20160704).str("Std8:Laplacian").str("Soravex").i32(1).i32(9).i32(3)
                   .i32(1).i64(2).i32(1).str("MONTAGEINDIVIDUALREF");
  // Guards the next line, which would build a range past the end of the vector if the record were
  // shorter than the expected head.
  ASSERT_GE(bytes.size(), head.b.size());
  EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + static_cast<long>(head.b.size())), head.b);
  CMtgIndividualRefqv back;
  ASSERT_EQ(testsupport::loadWith(bytes, [&](CArchive& ar) { return back.serialize(ar); }), 1);
  EXPECT_EQ(back.name, m.name);
  EXPECT_EQ(back.mtgClass, 1);
  EXPECT_EQ(back.selectedUnit, 1);
  ASSERT_EQ(back.units.GetSize(), 2);
  const auto* u = static_cast<CMtgUnit4IndividualRefqv*>(back.units.GetAt(0));
  EXPECT_EQ(u->input1Name, CString("Cz"));
  EXPECT_EQ(u->input2Name, CString("(Fz-C3-Pz-C4)"));
  // The divisor was not set by hand; it comes from the number of references, four.
  EXPECT_EQ(u->refDivisor, 4.0);
  ASSERT_EQ(u->input2ChnlAry.GetSize(), 4);
  EXPECT_EQ(static_cast<CMtgChnlOperatorqv*>(u->input2ChnlAry.GetAt(3))->chnlId, 5);
}

}  // namespace

namespace {

// Covers the two in-place variants: mode 0 changes the working samples only, mode 1 the backups as
// well. Both leave a record on the trial, and the reversal must bring the old samples back.
TEST(MtgCommonRef, InPlaceSubtractionIsRecordedAndReversible) {
  struct Case {
    bool withBackup;
    int mode;
  };
  // One weighted entry and a negative divisor come back as they were taken away.
  for (const Case& c : {Case{false, 0}, Case{true, 1}}) {
    for (const double divisor : {1.0, -2.0}) {
      SCOPED_TRACE(std::to_string(c.mode) + " over " + std::to_string(divisor));
      testsupport::MessageBoxRecorder boxes;
      auto t = mtgfix::trial(mtgfix::ramps({"C3", "Cz", "A1"}));
      const std::vector<double> c3 = samples(*t, 0), a1 = samples(*t, 2);
      CMtgCommonRefqv m;
      // Index 9 does not exist in a trial of three channels, so A1 has to be found by name.
      m.addRefOperator(9, CString("A1"), 0.5);
      m.divisor = divisor;
      m.addInputChnl(-1, CString("C3"));
      ASSERT_EQ(c.withBackup ? m.doCRsubstractWB(t.get(), 1) : m.doCRsubstractW(t.get(), 1), 1);
      // With divisor -2 the first sample is 1 - 0.5 x 7 / -2 = 2.75, and with divisor 1 it is
      // -2.5. The comparison allows for the last bits, as subtracting and adding back may round.
      for (size_t i = 0; i < c3.size(); ++i) EXPECT_DOUBLE_EQ(samples(*t, 0)[i], c3[i] - 0.5 * a1[i] / divisor);
      EXPECT_EQ(m.reverseCRadd(t.get()), 1);
      for (size_t i = 0; i < c3.size(); ++i) EXPECT_DOUBLE_EQ(samples(*t, 0)[i], c3[i]);
      if (c.withBackup)
        for (size_t i = 0; i < c3.size(); ++i) EXPECT_DOUBLE_EQ(mtgfix::backup(*t, 0)[i], c3[i]);
    }
  }
  for (const Case& c : {Case{false, 0}, Case{true, 1}}) {
    SCOPED_TRACE(c.mode);
    testsupport::MessageBoxRecorder boxes;
    auto t = mtgfix::trial(mtgfix::ramps({"C3", "Cz", "A1", "A2"}));
    const std::vector<double> c3 = samples(*t, 0), cz = samples(*t, 1), a1 = samples(*t, 2), a2 = samples(*t, 3);
    CMtgCommonRefqv m;
    m.addRefOperator(9, CString("A1"));
    m.addRefOperator(9, CString("A2"));
    m.divisor = 2;
    m.addInputChnl(-1, CString("C3"));
    m.addInputChnl(-1, CString("Cz"));
    // With 0 as second argument the user is asked first, and this answer declines: the call
    // returns 0 and the samples stay untouched. Passing 1 goes ahead.
    boxes.answer(IDNO);
    EXPECT_EQ(c.withBackup ? m.doCRsubstractWB(t.get(), 0) : m.doCRsubstractW(t.get(), 0), 0) << "declined";
    EXPECT_EQ(samples(*t, 0), c3);
    ASSERT_EQ(c.withBackup ? m.doCRsubstractWB(t.get(), 1) : m.doCRsubstractW(t.get(), 1), 1);
    std::vector<double> want;
    // For the first sample this is 1 - (7 + 13) / 2 = -9.
    for (size_t i = 0; i < c3.size(); ++i) want.push_back(c3[i] - (a1[i] + a2[i]) / 2);
    EXPECT_EQ(samples(*t, 0), want);
    // After mode 0 the backup still holds the raw samples; after mode 1 it matches the referenced
    // ones.
    EXPECT_EQ(mtgfix::backup(*t, 0), c.withBackup ? want : c3);
    ASSERT_NE(t->getMontageCr(), nullptr);
    EXPECT_EQ(t->getMontageCr()->inputChnls.GetSize(), 2);
    // Cz was added with index -1 and is recorded as 1, its place in this trial.
    EXPECT_EQ(static_cast<CMtgChnlIdNameqv*>(t->getMontageCr()->inputChnls.GetAt(1))->chnlId, 1);
    EXPECT_EQ(static_cast<CMtgChnlOperatorqv*>(t->getMontageCr()->refTerms.GetAt(1))->chnlId, 3)
        << "the record holds this trial's indices";
    // The flag keeps which variant ran, 0 for samples only and 1 for samples and backups.
    EXPECT_EQ(t->getMontageCr()->crFlag, c.mode);
    EXPECT_EQ(m.reverseCRadd(t.get()), 1);
    for (size_t i = 0; i < c3.size(); ++i) {
      EXPECT_DOUBLE_EQ(samples(*t, 0)[i], c3[i]);
      EXPECT_DOUBLE_EQ(samples(*t, 1)[i], cz[i]);
    }
  }
}

// Undoing is checked against the raw samples, not against the working ones, since the altered
// first sample of C3 is not meant to return.
TEST(MtgIndividualRef, InPlaceWorksFromTheRawBackups) {
  auto t = mtgfix::trial(mtgfix::ramps({"C3", "F3", "T3", "Cz", "P3"}));
  const std::vector<double> raw = mtgfix::backup(*t, 0);
  // Working samples that differ from the raw ones: the subtraction starts from the raw copy.
  t->getChannel(0)->getDataWave()[0] = 1e6;
  CMtgIndividualRefqv m;
  m.setChnlTable(t->getTotalChannel(), t->getAllChannelPt());
  m.addChnlRef4S(CString("C3"), CString("F3"), CString("T3"), CString("Cz"), CString("P3"));
  auto* pair = m.addChnlRefPairS(CString("Cz"), CString("P3"));
  static_cast<CMtgChnlOperatorqv*>(pair->input2ChnlAry.GetAt(0))->weight = 0.5;  // weighted like any other
  m.setChnlTable(0, nullptr);
  // Read before the call, because Cz is a reference of the first unit and the target of the
  // second, so its samples change during the run.
  const std::vector<double> f3 = samples(*t, 1), t3 = samples(*t, 2), cz = samples(*t, 3), p3 = samples(*t, 4);
  ASSERT_EQ(m.dIRsubstract(t.get()), 1);
  for (size_t i = 0; i < raw.size(); ++i) {
    // The first sample is 1 - (3 + 7 + 13 + 21) / 4 = -10, whatever the working copy held. For Cz
    // it is 13 - 0.5 x 21 = 2.5.
    EXPECT_DOUBLE_EQ(samples(*t, 0)[i], raw[i] - (f3[i] + t3[i] + cz[i] + p3[i]) / 4);
    EXPECT_DOUBLE_EQ(samples(*t, 3)[i], cz[i] - 0.5 * p3[i]);
  }
  EXPECT_EQ(t->getMontageIrCount(), 2);
  // Undone, the targets are their raw samples again, the weighted pair included.
  EXPECT_EQ(m.reverseCRadd(t.get()), 1);
  for (size_t i = 0; i < raw.size(); ++i) {
    EXPECT_DOUBLE_EQ(samples(*t, 0)[i], raw[i]);
    EXPECT_DOUBLE_EQ(samples(*t, 3)[i], cz[i]);
  }
  EXPECT_EQ(t->getMontageIrCount(), 0);
  // Only pairs: no unit has two entries, nothing is done.
  auto u = mtgfix::trial(mtgfix::ramps({"C3", "Cz"}));
  CMtgIndividualRefqv pairs;
  pairs.addChnlRefPair(CString("C3"), 0, CString("Cz"), 1);
  // The refusal concerns the montage as a whole: the Cz pair above was processed because a unit
  // with four references stood beside it.
  EXPECT_EQ(pairs.dIRsubstract(u.get()), 0);
}

// Units built without a channel table hold index -1 everywhere: the channels found by name are
// written back, into the montage and so into the trial's record, and the reversal undoes them.
TEST(MtgIndividualRef, IndicesFoundByNameAreWrittenBack) {
  for (const bool inPlace : {true, false}) {
    SCOPED_TRACE(inPlace ? "in place" : "copy");
    // C3 sits at index 1 here and not at 0, so a default of zero could not pass for a correct
    // lookup.
    auto t = mtgfix::trial(mtgfix::ramps({"F3", "C3", "T3", "Cz", "P3"}));
    const std::vector<double> c3 = samples(*t, 1);
    CMtgIndividualRefqv m;
    auto* unit = m.addChnlRef4S(CString("C3"), CString("F3"), CString("T3"), CString("Cz"), CString("P3"));
    ASSERT_EQ(unit->input1Id, -1);
    if (inPlace) {
      ASSERT_EQ(m.dIRsubstract(t.get()), 1);
      // Makes sure the samples really changed; otherwise the equality after the reversal would
      // prove nothing.
      EXPECT_NE(samples(*t, 1), c3);
      ASSERT_EQ(m.reverseCRadd(t.get()), 1);
      EXPECT_EQ(samples(*t, 1), c3);
      EXPECT_EQ(t->getMontageIrCount(), 0);
    } else {
      // The target already has a channel of its own, so the copy is also tried on a trial that is
      // not empty.
      auto target = mtgfix::trial(mtgfix::ramps({"x"}));
      ASSERT_EQ(m.doIndividualRefX(t.get(), target.get()), 1);
    }
    EXPECT_EQ(unit->input1Id, 1);
    // Positions of F3, T3, Cz and P3 in the trial; 1 is skipped because it is C3, the unit's own
    // channel.
    const int want[4] = {0, 2, 3, 4};
    for (int k = 0; k < 4; ++k)
      EXPECT_EQ(static_cast<CMtgChnlOperatorqv*>(unit->input2ChnlAry.GetAt(k))->chnlId, want[k]) << k;
  }
}

}  // namespace
