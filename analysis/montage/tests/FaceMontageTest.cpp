// Tests of the montage facade: the standard montages, agreement with MNE-Python on a real
// recording, the montage file and the application of a montage to a dataset.
#include "analysis/montage/FaceMontage.h"

#include "analysis/montage/MtgCommonRef.h"
#include "analysis/montage/MtgIndividualRef.h"
#include "analysis/montage/tests/MontageFixtures.h"
#include "afxui/Document.h"
#include "core/sensors/electric/MtgChnlIdName.h"
#include "core/sensors/electric/MtgChnlOperator.h"
#include "core/sensors/electric/MtgUnit4IndividualRef.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/megdata/tests/MEGDataTestState.h"

#include "testsupport/ArchiveBytes.h"
#include "testsupport/Json.h"
#include "testsupport/Mutate.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

using mtgfix::samples;
using testsupport::Bytes;

namespace {

// The facade with its builders reachable.
struct Face : CFaceMontageqv {
  using CFaceMontage::stdMtg01A1A2;
  using CFaceMontage::stdMtg04Cz;
  using CFaceMontage::stdMtg06Average;
  using CFaceMontage::stdMtg07IrAvrgWt;
  using CFaceMontage::stdMtg08IrLongitudinal;
  using CFaceMontage::stdMtg09IrTransverse;
  using CFaceMontage::stdMtg10IrLaplacian;
  CMtgCommonRefqv* cr(int i) { return static_cast<CMtgCommonRefqv*>(getMtgAt(i)); }
  CMtgIndividualRefqv* ir(int i) { return static_cast<CMtgIndividualRefqv*>(getMtgAt(i)); }
};

std::vector<CString> inputNames(const CMtgCommonRefqv& m) {
  std::vector<CString> out;
  for (void* p : m.inputChnls) out.push_back(static_cast<CMtgChnlIdNameqv*>(p)->chnlName);
  return out;
}
std::vector<CString> operatorNames(const CMtgCommonRefqv& m) {
  std::vector<CString> out;
  for (void* p : m.refOperators) out.push_back(static_cast<CMtgChnlOperatorqv*>(p)->chnlName);
  return out;
}

TEST(FaceMontage, EarReferenceBuilderTakesBothEarsOrOne) {
  struct Case {
    std::vector<std::string> names;
    std::vector<CString> operators;
    double divisor;
    const char* text;
    std::vector<CString> inputs;
  };
  const std::vector<Case> cases = {
      {{"Fp1", "A1", "Cz", "A2"}, {"A1", "A2"}, 2, "(A1+A2)/2", {"Fp1", "Cz"}},
      {{"Fp1", "Cz", "A2"}, {"A2"}, 1, "A2", {"Fp1", "Cz"}},
      {{"Fp1", "M1", "M2"}, {"M1", "M2"}, 2, "(A1+A2)/2", {"Fp1"}},
      {{"Fp1", "Cz"}, {}, 1, "(A?+A?)/2.0", {"Fp1", "Cz"}},
      // "A1" is no part of "FA1" or "A10".
      {{"FA1", "A10", "Cz"}, {}, 1, "(A?+A?)/2.0", {"FA1", "A10", "Cz"}},
      // Until both are found a later match replaces an earlier one; the scan stops there.
      {{"A1", "EEG A1-REF", "A2", "M1"}, {"EEG A1-REF", "A2"}, 2, "(A1+A2)/2", {"A1", "M1"}},
      // EDF labels: the ears by their labels, never the references of other channels.
      {{"EEG FP1-REF", "EEG A1-REF", "EEG A2-REF", "EEG FC3-REF"}, {"EEG A1-REF", "EEG A2-REF"}, 2, "(A1+A2)/2",
       {"EEG FP1-REF", "EEG FC3-REF"}},
      {{"Fp1-A1", "Cz-A1", "A2"}, {"A2"}, 1, "A2", {"Fp1-A1", "Cz-A1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto t = mtgfix::trial(mtgfix::ramps(c.names));
    Face f;
    ASSERT_EQ(f.stdMtg01A1A2(t->getTotalChannel(), t->getAllChannelPt()), 1);
    ASSERT_EQ(f.getMtgCount(), 1);
    EXPECT_EQ(operatorNames(*f.cr(0)), c.operators);
    EXPECT_EQ(f.cr(0)->divisor, c.divisor);
    EXPECT_EQ(f.cr(0)->refText, CString(c.text));
    EXPECT_EQ(inputNames(*f.cr(0)), c.inputs);
    EXPECT_EQ(f.cr(0)->name, CString("Std1: CR A1-A2"));
  }
}

TEST(FaceMontage, VertexReferenceWithoutCzHasNoOperator) {
  testsupport::MessageBoxRecorder boxes;
  auto t = mtgfix::trial(mtgfix::ramps({"Fp1", "FCz", "C3"}));
  Face f;
  ASSERT_EQ(f.stdMtg04Cz(t->getTotalChannel(), t->getAllChannelPt()), 1);
  EXPECT_EQ(f.cr(0)->refOperators.GetSize(), 0);
  EXPECT_EQ(f.cr(0)->refText, CString("Cz?"));
  CMDTrialqv target;
  EXPECT_EQ(f.cr(0)->doCommonRefWx(t.get(), &target), 0);
  EXPECT_EQ(boxes.last(), "No reference channel has been setup");
}

TEST(FaceMontage, TheAverageMontageAveragesByOperatorsAndLeavesTheTrialsAlike) {
  testsupport::TempDir dir;
  CMEGDataqv d;
  d.setTrialSlots(1, true);
  auto t = mtgfix::trial(mtgfix::ramps({"Fp1", "F7", "T3", "A1", "VEOG", "A2", "Cz"}));
  t->getChannel(4)->setChannelType(mtgfix::kEog);
  CString path = dir.file("T0.trl");
  ASSERT_EQ(t->saveTrialData(path, nullptr, CString(), true), 1);
  datasettest::addTrialPath(d, path);
  d.setCurrentTrialIndx(0);
  ASSERT_NE(d.getTrialqv(0), nullptr);
  Face f;
  f.dataSet = &d;
  ASSERT_EQ(f.initCommonRefStd(), 1);
  // The trial keeps its channels: an average channel in one trial only would set it apart from
  // the dataset's other trials.
  CMDTrialqv* trial = d.getCurrentTrialPt();
  ASSERT_EQ(trial->getTotalChannel(), 7);
  ASSERT_EQ(f.initCommonRefStd(), 1);
  EXPECT_EQ(trial->getTotalChannel(), 7);
  ASSERT_EQ(f.getMtgCount(), 20);
  EXPECT_EQ(f.stdCount, 10);
  const char* names[] = {"Std1: CR A1-A2", "Std1: CR Mastoids", "Std1: CR Chest-Neck", "Std4: CR CZ",
                         "Std5: CR Nose",  "Std6: CR Average",  "Std7: CR AvWt",       "Std8:Longitudinal",
                         "Std8:Transverse", "Std8:Laplacian"};
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(f.getMtgAt(i)->name, CString(names[i]));
    EXPECT_EQ(f.getMtgAt(i)->mtgType, i);
    EXPECT_EQ(f.getMtgAt(i)->mtgClass, i < 7 ? 0 : 1);
    EXPECT_EQ(f.getMtgAt(i + 10)->name, CString(names[i]));
  }
  // The average montage: the EEG measure channels are its inputs and its operators, the divisor
  // their count; the EOG channel is neither.
  const std::vector<CString> eeg = {"Fp1", "F7", "T3", "A1", "A2", "Cz"};
  EXPECT_EQ(inputNames(*f.cr(5)), eeg);
  EXPECT_EQ(operatorNames(*f.cr(5)), eeg);
  EXPECT_EQ(f.cr(5)->divisor, 6.0);
  EXPECT_EQ(f.cr(5)->refText, CString("Average:6"));
  // Applied to this trial and to another trial of the same channels, each channel loses the
  // mean of the EEG measure channels of its own trial.
  auto other = mtgfix::trial(mtgfix::ramps({"Fp1", "F7", "T3", "A1", "VEOG", "A2", "Cz"}));
  other->getChannel(4)->setChannelType(mtgfix::kEog);
  for (CMDTrialqv* source : {trial, other.get()}) {
    std::vector<double> mean(4, 0.0);
    for (int c : {0, 1, 2, 3, 5, 6})
      for (int i = 0; i < 4; ++i) mean[static_cast<size_t>(i)] += samples(*source, c)[static_cast<size_t>(i)] / 6;
    CMDTrialqv target;
    ASSERT_EQ(f.cr(5)->doCommonRefWx(source, &target), 1);
    ASSERT_EQ(target.getTotalChannel(), 6);
    const int from[] = {0, 1, 2, 3, 5, 6};
    for (int k = 0; k < 6; ++k)
      for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(samples(target, k)[static_cast<size_t>(i)],
                    samples(*source, from[k])[static_cast<size_t>(i)] - mean[static_cast<size_t>(i)], 1e-12)
            << k << " " << i;
  }
  // The weighted average takes the EEG measure channels themselves.
  EXPECT_EQ(inputNames(*f.cr(6)), eeg);
  EXPECT_EQ(operatorNames(*f.cr(6)), eeg);
  EXPECT_EQ(f.cr(6)->divisor, 6.0);
  EXPECT_EQ(f.cr(6)->refText, CString("(Channel x Weight)/6"));
  EXPECT_EQ(f.ir(7)->units.GetSize(), 19);
  EXPECT_EQ(f.ir(8)->units.GetSize(), 20);
  EXPECT_EQ(f.ir(9)->units.GetSize(), 19);
  const auto* t3t5 = static_cast<CMtgUnit4IndividualRefqv*>(f.ir(7)->units.GetAt(2));
  EXPECT_EQ(t3t5->input1Id, 2);
  EXPECT_EQ(static_cast<CMtgChnlOperatorqv*>(t3t5->input2ChnlAry.GetAt(0))->chnlId, -1);
}

// A null channel pointer ends a builder with nothing made when the builder's scan meets it:
// the reference scans stop at their reference, the averages scan every channel.
TEST(FaceMontage, ANullChannelEndsTheBuilderThatScansIt) {
  auto t = mtgfix::trial(mtgfix::ramps({"A1", "A2", "Cz", "Fp1"}));
  CMDChannelqv* c[4];
  for (int i = 0; i < 4; ++i) c[i] = t->getChannel(i);
  struct Case {
    const char* what;
    int builder;  // 1, 4, 6 or 7
    std::vector<int> channels;  // -1 for a null pointer
    int result;
  } cases[] = {
      {"ears found before the null", 1, {0, 1, -1, 3}, 1}, {"null before the second ear", 1, {0, -1, 1}, 0},
      {"Cz found before the null", 4, {2, -1}, 1},         {"null before Cz", 4, {0, -1, 2}, 0},
      {"average", 6, {0, 1, 2, -1}, 0},                     {"weighted average", 7, {3, -1}, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::vector<CMDChannelqv*> table;
    for (int i : k.channels) table.push_back(i < 0 ? nullptr : c[i]);
    Face f;
    const int n = static_cast<int>(table.size());
    const int got = k.builder == 1   ? f.stdMtg01A1A2(n, table.data())
                    : k.builder == 4 ? f.stdMtg04Cz(n, table.data())
                    : k.builder == 6 ? f.stdMtg06Average(n, table.data())
                                     : f.stdMtg07IrAvrgWt(n, table.data());
    EXPECT_EQ(got, k.result);
    EXPECT_EQ(f.getMtgCount(), k.result);
  }
}

// The chains and the Laplacian find their electrodes in EDF labels ("EEG FP1-REF"), never in
// longer names or in references.
TEST(FaceMontage, IndividualReferenceBuildersFindElectrodesInEdfLabels) {
  auto t = mtgfix::trial(mtgfix::ramps({"EEG FP1-REF", "EEG F7-REF", "EEG FT7-REF", "EEG T7-REF", "EEG P7-REF",
                                        "EEG O1-REF", "Fp2-A1"}));
  Face f;
  ASSERT_EQ(f.stdMtg08IrLongitudinal(t->getTotalChannel(), t->getAllChannelPt()), 1);
  struct Pair {
    int channel, reference;
  } pairs[] = {{0, 1}, {1, 3}, {3, 4}, {4, 5}};  // Fp1-F7, F7-T3, T3-T5, T5-O1
  for (int u = 0; u < 4; ++u) {
    SCOPED_TRACE(u);
    const auto* unit = static_cast<CMtgUnit4IndividualRefqv*>(f.ir(0)->units.GetAt(u));
    EXPECT_EQ(unit->input1Id, pairs[u].channel);
    EXPECT_EQ(static_cast<CMtgChnlOperatorqv*>(unit->input2ChnlAry.GetAt(0))->chnlId, pairs[u].reference);
  }
  // Fp2 is the electrode of "Fp2-A1"; A1 is nobody's.
  const auto* fp2f4 = static_cast<CMtgUnit4IndividualRefqv*>(f.ir(0)->units.GetAt(11));
  EXPECT_EQ(fp2f4->input1Name, CString("Fp2"));
  EXPECT_EQ(fp2f4->input1Id, 6);
  CMDTrialqv target;
  ASSERT_EQ(f.ir(0)->doIndividualRefX(t.get(), &target), 1);
  for (int i = 0; i < 4; ++i)
    EXPECT_DOUBLE_EQ(samples(target, 0)[static_cast<size_t>(i)],
                     samples(*t, 0)[static_cast<size_t>(i)] - samples(*t, 1)[static_cast<size_t>(i)]);
}

// The recording and its references as MNE made them (scripts/make_montage_goldens.py).
struct Golden {
  testsupport::json::Value meta;
  std::vector<double> values;
  size_t samples = 0;
  std::map<std::string, size_t> offset;  // first value of each block

  bool load() {
    const std::string dir = SORAVEX_MONTAGE_REFERENCE_DIR;
    std::ifstream j(dir + "/montage_ca208.json");
    std::stringstream s;
    s << j.rdbuf();
    if (!testsupport::json::parse(s.str(), meta)) return false;
    const std::vector<unsigned char> bytes = testsupport::readFileBytes(dir + "/montage_ca208.f64");
    values.resize(bytes.size() / 8);
    std::memcpy(values.data(), bytes.data(), values.size() * 8);
    samples = static_cast<size_t>(meta["samples"].number);
    size_t at = 0;
    for (size_t i = 0; i < meta["order"].size(); ++i) {
      const std::string key = meta["order"][i].text;
      offset[key] = at;
      at += meta["blocks"][key].size() * samples;
    }
    return at == values.size();
  }
  std::vector<std::string> names(const std::string& block) const {
    std::vector<std::string> out;
    for (const auto& v : meta["blocks"][block].items) out.push_back(v.text);
    return out;
  }
  std::vector<double> row(const std::string& block, size_t r) const {
    const double* p = values.data() + offset.at(block) + r * samples;
    return std::vector<double>(p, p + samples);
  }
};

std::unique_ptr<CMDTrialqv> goldenTrial(const Golden& g) {
  const std::vector<std::string> names = g.names("input");
  std::vector<mtgfix::Chan> chans;
  for (size_t c = 0; c < names.size(); ++c) {
    const std::string type = g.meta["types"][c].text;
    chans.push_back({names[c], g.row("input", c), type == "eeg" ? mtgfix::kEeg : type == "eog" ? mtgfix::kEog : 0});
  }
  return mtgfix::trial(chans);
}

double worst = 0;  // the largest deviation seen, relative to the recording's largest value

void expectClose(const std::vector<double>& got, const std::vector<double>& want, double scale) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    worst = std::max(worst, std::fabs(got[i] - want[i]) / scale);
    ASSERT_NEAR(got[i], want[i], 1e-12 * std::max(std::fabs(want[i]), scale)) << "sample " << i;
  }
}

TEST(FaceMontage, StandardMontagesAgreeWithMneOnARealRecording) {
  Golden g;
  ASSERT_TRUE(g.load());
  auto source = goldenTrial(g);
  double scale = 0;
  for (size_t i = 0; i < g.offset.at("average"); ++i) scale = std::max(scale, std::fabs(g.values[i]));
  Face f;
  const int n = source->getTotalChannel();
  CMDChannelqv** table = source->getAllChannelPt();
  ASSERT_EQ(f.stdMtg01A1A2(n, table), 1);  // M1 and M2 on this cap
  ASSERT_EQ(f.stdMtg06Average(n, table), 1);
  ASSERT_EQ(f.stdMtg08IrLongitudinal(n, table), 1);
  ASSERT_EQ(f.stdMtg09IrTransverse(n, table), 1);
  ASSERT_EQ(f.stdMtg10IrLaplacian(n, table), 1);
  struct Case {
    int montage;
    const char* block;
  };
  for (const Case& c : {Case{0, "mastoids"}, Case{1, "average"}, Case{2, "longitudinal"}, Case{3, "transverse"},
                        Case{4, "laplacian"}}) {
    SCOPED_TRACE(c.block);
    CMontageqv* m = f.getMtgAt(c.montage);
    CMDTrialqv target;
    const int ok = m->mtgClass == 0 ? static_cast<CMtgCommonRefqv*>(m)->doCommonRefWx(source.get(), &target)
                                    : static_cast<CMtgIndividualRefqv*>(m)->doIndividualRefX(source.get(), &target);
    ASSERT_EQ(ok, 1);
    const std::vector<std::string> want = g.names(c.block);
    ASSERT_EQ(target.getTotalChannel(), static_cast<int>(want.size()));
    for (size_t k = 0; k < want.size(); ++k) {
      SCOPED_TRACE(want[k]);
      const std::string anode = want[k].substr(0, want[k].find('-'));
      EXPECT_EQ(target.getChannel(static_cast<int>(k))->getSensorTypeName(), CString(anode.c_str()));
      expectClose(samples(target, static_cast<int>(k)), g.row(c.block, k), scale);
    }
  }
  RecordProperty("largest_relative_deviation", std::to_string(worst));
  std::printf("largest deviation from MNE, relative to the largest sample: %.3g\n", worst);
}

// A list of two montages and its file bytes' round trip.
void fillTwo(Face& f) {
  auto* cr = new CMtgCommonRefqv;
  cr->name = "mine";
  cr->addInputChnl(1, CString("C3"));
  cr->addRefOperator(2, CString("Cz"));
  f.mtgList.Add(static_cast<CMontageqv*>(cr));
  auto* ir = new CMtgIndividualRefqv;
  ir->addChnlRefPair(CString("C3"), 1, CString("C4"), 3);
  f.mtgList.Add(static_cast<CMontageqv*>(ir));
  f.currentIndex = 1;
  f.stdCount = 0;
}

TEST(FaceMontage, MontageFileRoundTripAndLayout) {
  testsupport::TempDir dir;
  Face f;
  fillTwo(f);
  ASSERT_EQ(f.saveFaceMontageData(dir.file("list")), 1);
  const std::vector<unsigned char> bytes = testsupport::readFileBytes(dir.path() + "/list.mtg");
  Bytes head = Bytes().str("FACEMONTAGE").i32(20160704).i32(1).i32(0).i64(2).i32(1).i32(0).i32(1).str("MTGCOMMONREF");
  ASSERT_GE(bytes.size(), head.b.size());
  EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + static_cast<long>(head.b.size())), head.b);
  Face back;
  ASSERT_EQ(back.openFaceMontageData(dir.file("list.mtg")), 1);
  ASSERT_EQ(back.getMtgCount(), 2);
  EXPECT_EQ(back.currentIndex, 1);
  EXPECT_EQ(back.getMtgAt(0)->name, CString("mine"));
  EXPECT_EQ(back.getMtgAt(1)->mtgClass, 1);
  EXPECT_EQ(back.ir(1)->units.GetSize(), 1);
  // An empty list keeps its index and count.
  Face empty;
  empty.currentIndex = 5;
  empty.stdCount = 10;
  ASSERT_EQ(empty.saveFaceMontageData(dir.file("e.mtg.bak")), 1);
  EXPECT_TRUE(CFile::Exists(dir.file("e.mtg.bak")));
  Face e2;
  ASSERT_EQ(e2.openFaceMontageData(dir.file("e.mtg.bak")), 1);
  EXPECT_EQ(e2.currentIndex, 5);
  EXPECT_EQ(e2.stdCount, 10);
  EXPECT_EQ(e2.getMtgCount(), 0);
}

TEST(FaceMontage, AFileThatFailsToReadLeavesTheListAsItWas) {
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  Face f;
  fillTwo(f);
  ASSERT_EQ(f.saveFaceMontageData(dir.file("good.mtg")), 1);
  const std::vector<unsigned char> good = testsupport::readFileBytes(dir.path() + "/good.mtg");
  Bytes classTwo = Bytes().str("FACEMONTAGE").i32(20160704).i32(0).i32(0).i64(1).i32(1).i32(2).i32(1);
  // A malformed archive gives its reader's message or the archive's exception, which reaches
  // the caller (the framework reports it); the list stays as it was either way.
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
    bool message, thrown;
  };
  const std::vector<Case> cases = {
      {"an entry of class 2", classTwo.b, false, false},
      {"another version", Bytes().str("FACEMONTAGE").i32(20160705).i32(0).i32(0).i64(0).b, false, false},
      {"cut short", std::vector<unsigned char>(good.begin(), good.begin() + static_cast<long>(good.size() / 2)),
       false, true},
      {"another tag", Bytes().str("FACEMONTAGX").i32(20160704).b, true, false},
      {"a count beyond the file", Bytes().str("FACEMONTAGE").i32(20160704).i32(0).i32(0).i64(1LL << 50).b, false,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t before = boxes.count();
    testsupport::writeFileBytes(dir.path() + "/bad.mtg", c.bytes);
    Face held;
    fillTwo(held);
    if (c.thrown) EXPECT_THROW(held.openFaceMontageData(dir.file("bad.mtg")), CArchiveException);
    else EXPECT_EQ(held.openFaceMontageData(dir.file("bad.mtg")), 0);
    if (c.message) {
      ASSERT_EQ(boxes.count(), before + 1);
      EXPECT_EQ(boxes.last(), "The opened file is not trial data or corrupted!");
    } else {
      EXPECT_EQ(boxes.count(), before);
    }
    EXPECT_EQ(held.getMtgCount(), 2);
    EXPECT_EQ(held.getMtgAt(0)->name, CString("mine"));
    EXPECT_EQ(held.currentIndex, 1);
  }
  // A save that cannot be written leaves the file that was there.
  Face other;
  EXPECT_EQ(other.saveFaceMontageData(dir.file("missing-folder/x.mtg")), 0);
  EXPECT_EQ(testsupport::readFileBytes(dir.path() + "/good.mtg"), good);
}

// Every cut, boundary count and inverted word of a saved montage file, and seeded damage: read
// whole (and then written and read back the same) or refused, with the list held before kept; no
// block larger than the file could describe.
TEST(FaceMontage, DamagedMontageFilesAreReadWholeOrRefused) {
  testsupport::TempDir dir;
  Face f;
  fillTwo(f);
  auto* lap = new CMtgIndividualRefqv;
  lap->addChnlRef4(CString("Cz"), 4, CString("Fz"), CString("C3"), CString("Pz"), CString("C4"), 1, 2, 3, 5);
  f.mtgList.Add(static_cast<CMontageqv*>(lap));
  ASSERT_EQ(f.saveFaceMontageData(dir.file("good.mtg")), 1);
  const std::vector<unsigned char> good = testsupport::readFileBytes(dir.path() + "/good.mtg");
  // The file's buffers aside, nothing larger than a few times the file.
  const size_t allowed = 64 * good.size() + (1 << 20);
  auto check = [&](const testsupport::Mutant& m) {
    SCOPED_TRACE(m.what);
    testsupport::writeMutantFile(dir.path() + "/m.mtg", m.bytes);
    testsupport::MessageBoxRecorder boxes{IDOK};
    Face held;
    fillTwo(held);
    int read = 0;
    {
      testsupport::LargestAllocation largest;
      try {
        read = held.openFaceMontageData(dir.file("m.mtg"));
      } catch (const CArchiveException&) {
        read = 0;  // reaches the framework's report
      }
      EXPECT_LE(largest.bytes(), allowed);
    }
    if (!read) {
      // A record of another version or an entry of another class is refused without a message,
      // and damage anywhere before it can make one of them; no refusal says more than once.
      EXPECT_LE(boxes.count(), 1u);
      ASSERT_EQ(held.getMtgCount(), 2);
      EXPECT_EQ(held.getMtgAt(0)->name, CString("mine"));
      EXPECT_EQ(held.currentIndex, 1);
      return;
    }
    int stored = 0;
    const std::vector<BYTE> again = testsupport::storeWith([&](CArchive& ar) { return held.serialize(ar); }, &stored);
    ASSERT_EQ(stored, 1);
    Face back;
    ASSERT_EQ(testsupport::loadWith(again, [&](CArchive& ar) { return back.serialize(ar); }), 1);
    EXPECT_EQ(testsupport::storeWith([&](CArchive& ar) { return back.serialize(ar); }), again);
  };
  const testsupport::SystematicMutants systematic(good);
  for (size_t i = 0; i < systematic.size(); ++i) check(systematic[i]);
  for (const testsupport::Mutant& m : testsupport::makeMutants(good, 300, 25104, good.size())) check(m);
}

TEST(FaceMontage, RemoveAndFindKeepTheCurrentIndexInTheList) {
  Face f;
  EXPECT_EQ(f.removeMontage(-1), 0);
  fillTwo(f);
  f.getMtgAt(1)->listId = 8;
  EXPECT_EQ(f.findMtgDatabase4ListID(8), f.getMtgAt(1));
  EXPECT_EQ(f.currentIndex, 1);
  EXPECT_EQ(f.findMtgDatabase4ListID(9), nullptr);
  EXPECT_EQ(f.getCurrentMtgDatabase(7), f.getMtgAt(1));
  EXPECT_EQ(f.removeMontage(-1), 2);
  EXPECT_EQ(f.currentIndex, 0);
  EXPECT_EQ(f.removeMontage(-1), 1);
  EXPECT_EQ(f.currentIndex, -1);
  EXPECT_EQ(f.getCurrentMtgDatabase(-1), nullptr);
}

// A dataset of three trials in files, trial 1 current, and the document and hand-over that
// the program passes.
struct ApplyFrame {
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes{IDOK};
  CDocument document;
  CArrayMEDataSetqv list;
  CMEGDataqv* source = new CMEGDataqv;
  static inline std::vector<CMEGDataqv*> handed;
  static inline CArrayMEDataSetqv* into = nullptr;

  // Trial 2 lacks Cz when `lastWithoutCz` is set.
  explicit ApplyFrame(bool lastWithoutCz = false) {
    handed.clear();
    into = &list;
    document.SetPathName(dir.file("study.sdoc"), false);
    source->setTrialSlots(3, true);
    for (int i = 0; i < 3; ++i) {
      auto t = mtgfix::trial(mtgfix::ramps({"C3", i == 2 && lastWithoutCz ? "Pz" : "Cz", "C4"}));
      t->setTrialName(CString(("T" + std::to_string(i)).c_str()));
      CString path = dir.file("T" + std::to_string(i) + ".trl");
      EXPECT_EQ(t->saveTrialData(path, nullptr, CString(), true), 1);
      datasettest::addTrialPath(*source, path);
    }
    datasettest::changeFiles(*source, [&](CDatasetFiles& files) { files.trialFolder = CString(dir.path().c_str()) + "/"; });
    source->setCurrentTrialIndx(1);
    EXPECT_NE(source->getTrialqv(1), nullptr);
    list.addNewData(source);
    list.setCurrentSession(0);
  }
  ~ApplyFrame() {
    // The handed datasets joined the list as the document's do; they are deleted here.
    while (list.m_arrDataset.GetSize() > 1) list.m_arrDataset.RemoveAt(list.m_arrDataset.GetSize() - 1);
    into = nullptr;
    for (CMEGDataqv* d : handed) delete d;
  }
  static int take(CPtrArray* datasets, CDocument*) {
    for (void* p : *datasets) {
      handed.push_back(static_cast<CMEGDataqv*>(p));
      if (into) into->addNewData(static_cast<CMEGDataqv*>(p));
    }
    return 1;
  }
};

TEST(FaceMontage, ApplyMakesANewDatasetAndNeverOverwritesAnEarlierOne) {
  ApplyFrame a;
  Face f;
  f.dataSetList = &a.list;
  auto* m = new CMtgIndividualRefqv;
  m->addChnlRefPair(CString("C3"), -1, CString("Cz"), -1);
  m->addChnlRefPair(CString("C4"), -1, CString("Cz"), -1);
  f.mtgList.Add(static_cast<CMontageqv*>(m));
  CString status;
  ASSERT_EQ(f.applyMontage2NewData(m, 0, &a.document, &ApplyFrame::take, status), 1);
  EXPECT_EQ(status, CString("New montage dataset has been created successfully!"));
  ASSERT_EQ(ApplyFrame::handed.size(), 1u);
  CMEGDataqv* first = ApplyFrame::handed[0];
  ASSERT_EQ(first->getTotalTrial(), 1);
  CMDTrialqv* t = first->getTrialqv(0);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->getTrialName(), CString("T1Mtg1"));
  const std::vector<double> c3 = samples(*a.source->getTrialqv(1), 0), cz = samples(*a.source->getTrialqv(1), 1);
  std::vector<double> want;
  for (size_t i = 0; i < c3.size(); ++i) want.push_back(c3[i] - cz[i]);
  EXPECT_EQ(samples(*first->getTrialqv(0), 0), want);
  EXPECT_EQ(a.source->getProcessing(), 0);
  // Its trial file is written when the document is saved; until then its path is taken.
  EXPECT_EQ(first->getTrialFilePath(0), a.dir.file("studyT1Mtg1.trl"));
  EXPECT_FALSE(std::filesystem::exists(a.dir.path() + "/studyT1Mtg1.trl"));

  // Again, with all trials: the new trials take other names than the earlier dataset's.
  ASSERT_EQ(f.applyMontage2NewData(m, 1, &a.document, &ApplyFrame::take, status), 3);
  ASSERT_EQ(ApplyFrame::handed.size(), 2u);
  CMEGDataqv* second = ApplyFrame::handed[1];
  ASSERT_EQ(second->getTotalTrial(), 3);
  EXPECT_EQ(second->getTrialqv(1)->getTrialName(), CString("T1Mtg1_2"));
  EXPECT_EQ(second->getTrialqv(2)->getTrialName(), CString("T2Mtg2"));
  EXPECT_EQ(second->getMEGRecordInfoqv()->trials, 3);
  EXPECT_EQ(second->getMEGRecordInfoqv()->channels, 2);
  EXPECT_EQ(second->getTrialFilePath(1), a.dir.file("studyT1Mtg1_2.trl"));

  // Saved, each dataset's trials are in files of their own.
  ASSERT_EQ(first->saveTrialFiles(), 1);
  ASSERT_EQ(second->saveTrialFiles(), 1);
  for (CMEGDataqv* d : {first, second}) {
    for (int t = 0; t < d->getTotalTrial(); ++t) {
      CMDTrialqv reread;
      CString path = d->getTrialFilePath(t);
      ASSERT_EQ(reread.openTrialData(path, nullptr, CString()), 1) << path.toUtf8();
      EXPECT_EQ(reread.getTrialName(), d->getTrialqv(t)->getTrialName());
      EXPECT_EQ(samples(reread, 0), samples(*d->getTrialqv(t), 0));
    }
  }
  EXPECT_EQ(samples(*first->getTrialqv(0), 0), want);
}

TEST(FaceMontage, ApplyLeavesOutATrialItCannotFillAndSaysSo) {
  ApplyFrame a(true);
  Face f;
  f.dataSetList = &a.list;
  auto* m = new CMtgIndividualRefqv;
  m->addChnlRefPair(CString("C3"), -1, CString("Cz"), -1);
  f.mtgList.Add(static_cast<CMontageqv*>(m));
  CString status;
  ASSERT_EQ(f.applyMontage2NewData(m, 1, &a.document, &ApplyFrame::take, status), 2);
  EXPECT_EQ(status, CString("New montage dataset has been created: 1 of 3 trials could not be re-referenced!"));
  ASSERT_EQ(ApplyFrame::handed.size(), 1u);
  EXPECT_EQ(ApplyFrame::handed[0]->getTotalTrial(), 2);
  EXPECT_EQ(ApplyFrame::handed[0]->getTrialqv(1)->getTrialName(), CString("T1Mtg1"));
}

// A trial that cannot be opened ends the application: nothing is handed over, the flags are
// cleared.
TEST(FaceMontage, ATrialThatCannotBeOpenedEndsTheApplication) {
  ApplyFrame a;
  Face f;
  f.dataSetList = &a.list;
  auto* m = new CMtgIndividualRefqv;
  m->addChnlRefPair(CString("C3"), -1, CString("Cz"), -1);
  f.mtgList.Add(static_cast<CMontageqv*>(m));
  std::filesystem::remove(a.dir.path() + "/T2.trl");
  CString status;
  EXPECT_EQ(f.applyMontage2NewData(m, 1, &a.document, &ApplyFrame::take, status), 0);
  EXPECT_TRUE(ApplyFrame::handed.empty()) << "no partial dataset is handed over";
  EXPECT_EQ(a.source->getProcessing(), 0);
}

TEST(FaceMontage, ApplyCountsTrialsItCouldNotFill) {
  ApplyFrame a;
  Face f;
  f.dataSetList = &a.list;
  auto* m = new CMtgCommonRefqv;
  m->addRefOperator(-1, CString("Oz"));  // not on this cap
  m->addInputChnl(-1, CString("C3"));
  f.mtgList.Add(static_cast<CMontageqv*>(m));
  CString status;
  EXPECT_EQ(f.applyMontage2NewData(m, 1, &a.document, &ApplyFrame::take, status), 0);
  EXPECT_EQ(status, CString("The montage could not be applied to any trial!"));
  EXPECT_TRUE(ApplyFrame::handed.empty()) << "nothing is handed over as a success";
  EXPECT_EQ(a.source->getProcessing(), 0);
}

}  // namespace
