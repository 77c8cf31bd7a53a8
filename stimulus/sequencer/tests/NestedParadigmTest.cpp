// One nested paradigm entry read and written whole: a response-select item whose current
// stimulus is a parallel pattern of an image and a sensory item, with one keyboard package that
// shows a sensory result stimulus and sends a result trigger, and a no-action package that shows
// another one. The bytes come from scripts/make_nested_paradigm_fixture.py; the picture's own
// data record, checked by its own fixture, is put in by the test.
#include "stimulus/sequencer/AssembleAVSStim.h"

#include "SeqTestSupport.h"
#include "acquisition/ports/trigger_response/ResponsePackage.h"
#include "acquisition/ports/trigger_response/TriggerPackage.h"
#include "afxui/Image.h"
#include "anatomy/bio_analysis_data/BioAnaDataFile.h"
#include "stimulus/items/stimulus_general/StimPara.h"
#include "stimulus/items/stimulus_pattern_parallel/StimParaPatternParallel.h"
#include "stimulus/items/stimulus_response_select/StimParaResponseSelect.h"
#include "stimulus/items/stimulus_sensory/StimParaSensory.h"
#include "stimulus/visual/bio_analysis_data_to_stimulus_image/BioAnaData2StimImagFace.h"
#include "stimulus/visual/visual_stimulus/Image2D.h"
#include "stimulus/visual/visual_stimulus/StimFaceVisual.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/Mutate.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

#include "fixtures/NestedParadigmFixture.inc"

// Width and height differ, so a loader that swaps them cannot pass.
constexpr int kPictureWidth = 4;
constexpr int kPictureHeight = 3;

// Gives each pixel its own colour with all channels within a byte: the far corner (3, 2) becomes
// RGB(155, 149, 11). Swapped axes, flipped rows or exchanged channels therefore change the data.
COLORREF colourAt(int x, int y) { return RGB(50 * x + 5, 70 * y + 9, 3 * x + y); }

// The picture the fixture's image item holds, as the image processor takes it over.
std::unique_ptr<CBioAnaData2StimImagFaceqv> picture() {
  CImage image;
  EXPECT_TRUE(image.Create(kPictureWidth, kPictureHeight, 24));
  for (int y = 0; y < kPictureHeight; ++y)
    for (int x = 0; x < kPictureWidth; ++x) image.SetPixel(x, y, colourAt(x, y));
  auto p = std::make_unique<CBioAnaData2StimImagFaceqv>();
  EXPECT_EQ(p->setCImage2BioAnaDataSafe(&image), 1);
  return p;
}

// Copies the picture's words into a vector, so that two pictures are compared by length and
// content and not by pointer. The count is the product of the three dimensions, one UINT32 for
// each element.
std::vector<UINT32> wordsOf(const CBioAnaDataqv& d) {
  const size_t n = static_cast<size_t>(d.dimX * d.dimY * d.dimZ);
  return std::vector<UINT32>(d.words.get(), d.words.get() + n);
}


// Head, the picture's data record, tail.
std::vector<BYTE> nestedBytes() {
  // The fixture arrays are split at the place where the picture's record belongs. The record is
  // written afresh here by the same serializer that the image item's data uses, so the order head,
  // data, tail must match the layout of the whole entry.
  auto p = picture();
  const std::vector<BYTE> data =
      testsupport::storeWith([&](CArchive& ar) { return p->bioImage->serializeCAnaDataqvx(ar); });
  std::vector<BYTE> all(kNestedHead, kNestedHead + sizeof kNestedHead);
  all.insert(all.end(), data.begin(), data.end());
  all.insert(all.end(), kNestedTail, kNestedTail + sizeof kNestedTail);
  return all;
}

// The picture's record gets its length only at run time, so positions behind it cannot be fixed
// numbers from the start. The kTail offsets count from here, while the kOffset ones lie in the
// head and count from byte 0.
size_t tailStart() { return nestedBytes().size() - sizeof kNestedTail; }

// Overwrites four bytes in place, in the machine's own byte order. The caller must make sure that
// at + 4 does not pass the end; memcpy allows a position that is not aligned for an int.
void putI32(std::vector<BYTE>& b, size_t at, int32_t v) { std::memcpy(b.data() + at, &v, 4); }

// The class-wide run state that every item block stores and loads, put back after each test.
class NestedParadigm : public ::testing::Test {
 protected:
  // These values are static and shared by the whole process, so they are saved before they are
  // zeroed. Stored item blocks include them, and any other value left by an earlier test would
  // make the written bytes differ from the fixture.
  void SetUp() override {
    m_routing = CStimParaqv::m_bRouting.load();
    m_monitor = CStimParaqv::m_bMonitorSndInput.load();
    m_wait = CStimParaqv::s_dwRTWaitLength.load();
    m_point = CStimParaqv::s_dwRTTimePoint.load();
    m_stop = CStimParaqv::s_bRTStop.load();
    // A process at rest, as the fixture's item blocks record it.
    CStimParaqv::m_bRouting = 0;
    CStimParaqv::m_bMonitorSndInput = 0;
    CStimParaqv::s_dwRTWaitLength = 0;
    CStimParaqv::s_dwRTTimePoint = 0;
    CStimParaqv::s_bRTStop = 0;
  }
  // googletest runs this even when an ASSERT has ended the test body early, so the saved state
  // comes back after a failed test too.
  void TearDown() override {
    CStimParaqv::m_bRouting = m_routing;
    CStimParaqv::m_bMonitorSndInput = m_monitor;
    CStimParaqv::s_dwRTWaitLength = m_wait;
    CStimParaqv::s_dwRTTimePoint = m_point;
    CStimParaqv::s_bRTStop = m_stop;
  }

  // An entry that a failed read must leave as it is: a sensory item named "Kept".
  static void makeKept(CAssembleAVSStimqv& entry) {
    // The facade is handed to the entry as a raw pointer and is not deleted here.
    auto* face = new CStimFaceqvSensoryqv;
    face->getStimParaSensoryqv(1);
    face->setStimName(CString("Kept"));
    face->setStimTime(777.0f);
    entry.setStimuliSensory(face);
    entry.setSelect(1);
    // The value 5 differs from the fixture's 42, as mode 3000 differs from 7000, so a partly
    // applied load shows up in the stored bytes.
    entry.m_nEntryValue = 5;
  }

  // Message boxes raised during a test are recorded here, and each test starts with a new recorder
  // because googletest builds a new fixture object for it.
  testsupport::MessageBoxRecorder m_boxes;

 private:
  int m_routing = 0, m_monitor = 0, m_stop = 0;
  DWORD m_wait = 0, m_point = 0;
};

// Reaches the response-select parameters through the entry's facade. The checks are EXPECT because
// googletest's ASSERT macros only work in functions that return void.
CStimParaqvResponseSelectqv& decisionOf(CAssembleAVSStimqv& entry) {
  auto* face = dynamic_cast<CStimFaceqvResponseSelectqv*>(entry.getStimFace());
  EXPECT_NE(face, nullptr);
  EXPECT_NE(face->getStimParaqvResponseSelect(), nullptr);
  return *face->getStimParaqvResponseSelect();
}

// Gives 0 both for a missing facade and for one without a trigger package. A check against a
// nonzero trigger thus also proves that both exist.
unsigned firstTrigger(CStimFaceqv* face) {
  return face && face->getTriggerPackage() ? face->getTriggerPackage()->getFirstTrigger() : 0u;
}

}  // namespace

TEST_F(NestedParadigm, LoadingGivesTheWholeTree) {
  // The run state of this process is its own: the item blocks do not overwrite it.
  CStimParaqv::s_dwRTWaitLength = 250;
  // The fixture's blocks hold 0 for these two values. A loader that copied them into the statics
  // would turn 250 and 1234 into 0, which the checks further down would catch.
  CStimParaqv::s_dwRTTimePoint = 1234;
  CAssembleAVSStimqv entry;
  ASSERT_EQ(seqtest::loadEntry(entry, nestedBytes()), 1);
  EXPECT_EQ(m_boxes.count(), 0u);

  // The entry and its response-select item.
  EXPECT_EQ(entry.getStimMode(), 7000);
  EXPECT_EQ(entry.getModeName(), CString("Response Select"));
  EXPECT_TRUE(entry.isResponseSelectStimuli());
  EXPECT_EQ(entry.isSelected(), 1);
  EXPECT_EQ(entry.m_nEntryValue, 42);
  EXPECT_EQ(entry.getStimListItemName(), CString("Decide"));
  EXPECT_EQ(entry.getStimListItemID(), 3);
  EXPECT_EQ(entry.getTrials(), 12);
  // Every trigger in the tree has its own value: 7 for the entry, 9 for the pattern, 21 for the
  // image, 33 for Touch, 55 for Timeout, 44 for Reward and 77 for the result trigger. A package
  // attached to the wrong owner is then seen at once.
  EXPECT_EQ(entry.getFirstTriggerValue(), 7);
  CStimParaqvResponseSelectqv& decision = decisionOf(entry);
  EXPECT_EQ(decision.m_nStimModule, 7000);
  EXPECT_EQ(decision.m_fStimTime, 900.0f);
  EXPECT_EQ(decision.m_fIntvlTime, 600.0f);
  EXPECT_EQ(decision.m_bWaitResponse, 1);
  EXPECT_EQ(decision.m_dwMaxWaitTime, 2500u);
  EXPECT_EQ(decision.m_dwSleepTime, 5u);
  EXPECT_EQ(CStimParaqv::s_dwRTWaitLength.load(), 250u);
  EXPECT_EQ(CStimParaqv::s_dwRTTimePoint.load(), 1234u);
  EXPECT_EQ(CStimParaqv::s_bRTStop.load(), 0);

  // Its current stimulus: the parallel pattern.
  auto* parallel = dynamic_cast<CStimFaceqvPatternParallelqv*>(decision.getStimResponseSelect4Index(0));
  // ASSERT ends the test here, since the lines below would dereference a null pointer if the child
  // had the wrong type.
  ASSERT_NE(parallel, nullptr);
  EXPECT_EQ(parallel->getStimModule(), 5000u);
  EXPECT_EQ(parallel->getStimName(), CString("Both"));
  EXPECT_EQ(parallel->getStimTime(), 500.0f);
  EXPECT_EQ(parallel->getIntvlTime(), 300.0f);
  EXPECT_EQ(parallel->getTrials(), 8);
  EXPECT_EQ(parallel->hasInterval(), 0);
  EXPECT_EQ(firstTrigger(parallel), 9u);
  CStimParaqvgPatternParallelqv* pattern = parallel->getStimParaPatternParallel(0);
  ASSERT_NE(pattern, nullptr);
  EXPECT_EQ(pattern->m_nCurrentStim, 1);
  EXPECT_EQ(pattern->m_nPresentMode, 1);
  ASSERT_EQ(pattern->getTotalStimuli(), 2);

  // The image child.
  auto* visual = dynamic_cast<CStimFaceqvVisualqv*>(pattern->getStimPatternParallel4Index(0));
  ASSERT_NE(visual, nullptr);
  // The module code and the C++ type are checked separately: the cast proves which facade was
  // built, the code what it reports about itself.
  EXPECT_EQ(visual->getStimModule(), 1000u);
  EXPECT_EQ(visual->getVisualKind(), 1);
  auto* image = dynamic_cast<CStimParaqvVisualqvImage2Dqv*>(visual->getStimParaqvVisualqv());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->m_strStimName, CString("pict4x3"));
  EXPECT_EQ(image->m_strNote, CString("/data/pict4x3.bmp"));
  EXPECT_EQ(image->m_fStimTime, 400.0f);
  EXPECT_EQ(image->m_fIntvlTime, 150.0f);
  EXPECT_EQ(image->m_nTrial, 6);
  EXPECT_TRUE(image->m_bShowIntvl);
  // This flag is false between two true ones, so a field skipped or read one place off changes the
  // pattern.
  EXPECT_FALSE(image->m_bFlag2);
  EXPECT_TRUE(image->m_bFlag3);
  // A COLORREF holds its bytes as 0x00bbggrr, so this is red 0x30, green 0x20 and blue 0x10. Three
  // different values reveal a swapped channel order.
  EXPECT_EQ(image->m_crIntvlBkgrnd, 0x00102030u);
  EXPECT_EQ(image->m_crStimBkgrnd, 0x00405060u);
  EXPECT_EQ(image->m_nReserved2, 2);
  EXPECT_EQ(firstTrigger(visual), 21u);
  EXPECT_EQ(image->m_nSizeMode, 2);
  EXPECT_EQ(image->m_nScreenWidth, 1920);
  EXPECT_EQ(image->m_nScreenHeight, 1080);
  EXPECT_EQ(image->m_nWndWidth, 640);
  EXPECT_EQ(image->m_nWndHeight, 480);
  EXPECT_EQ(image->m_nSetWidth, 8);
  EXPECT_EQ(image->m_nSetHeight, 6);
  EXPECT_EQ(image->m_nLocusMode, 1);
  const std::vector<int> loci = {image->m_nScreenLocusX, image->m_nScreenLocusY, image->m_nWndLocusX,
                                 image->m_nWndLocusY,    image->m_nSetLocusX,    image->m_nSetLocusY,
                                 image->m_nLocusX,       image->m_nLocusY,       image->m_nPresentWidth,
                                 image->m_nPresentHeight, image->m_nSurfaceWidth, image->m_nSurfaceHeight};
  // The twelve fields hold 1 to 12 in the order of the list above, so two exchanged fields show up
  // as two wrong positions.
  EXPECT_EQ(loci, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  CBioAnaData2StimImagFaceqv* processor = image->getImageqvx();
  ASSERT_NE(processor, nullptr);
  ASSERT_NE(processor->bioImage, nullptr);
  EXPECT_EQ(processor->getWidth(), kPictureWidth);
  EXPECT_EQ(processor->getHeight(), kPictureHeight);
  // Loading restores the picture data only; no renderer exists yet at this point.
  EXPECT_EQ(processor->renderer, nullptr);
  // The expected words come from a newly built picture, not from the bytes that were loaded.
  EXPECT_EQ(wordsOf(*processor->bioImage), wordsOf(*picture()->bioImage));

  // The sensory child.
  CStimFaceqv* touch = pattern->getStimPatternParallel4Index(1);
  ASSERT_NE(dynamic_cast<CStimFaceqvSensoryqv*>(touch), nullptr);
  EXPECT_EQ(touch->getStimModule(), 3000u);
  EXPECT_EQ(touch->getStimName(), CString("Touch"));
  EXPECT_EQ(touch->getStimTime(), 120.0f);
  EXPECT_EQ(touch->getIntvlTime(), 80.0f);
  EXPECT_EQ(touch->getTrials(), 4);
  EXPECT_EQ(touch->getListItemId(), 1);
  EXPECT_EQ(firstTrigger(touch), 33u);

  // The packages: the no-action package and one keyboard package, each with its results.
  CResponsePackageqv* none = decision.getDefaultNoActionResponsePkg();
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->getResponseDeviceID(), 0);
  EXPECT_EQ(none->m_bShowResultStim, 1);
  CStimFaceqv* timeout = decision.getResultStim(none);
  ASSERT_NE(dynamic_cast<CStimFaceqvSensoryqv*>(timeout), nullptr);
  EXPECT_EQ(timeout->getStimName(), CString("Timeout"));
  EXPECT_EQ(timeout->getStimTime(), 60.0f);
  EXPECT_EQ(firstTrigger(timeout), 55u);
  // A package without a result trigger gives null, not an empty trigger package.
  EXPECT_EQ(decision.getResultTrig(none), nullptr);
  EXPECT_EQ(decision.m_nCurrentRspPkg, 0);
  EXPECT_EQ(decision.m_nRspPkgAux, 3);
  // The no-action package is held apart and does not count here: the total is 1 although two
  // packages were loaded.
  ASSERT_EQ(decision.getTotalResponsePkgs(), 1);
  CResponsePackageqv* pkg = decision.getResponsePkg(0);
  ASSERT_NE(pkg, nullptr);
  EXPECT_EQ(pkg->getResponseDeviceID(), 1);
  // Code 50 is the character "2", so the code and the key text below describe the same key.
  EXPECT_EQ(pkg->m_nKeyCode, 50);
  EXPECT_EQ(pkg->m_strKeyStrokes, CString("2"));
  EXPECT_EQ(pkg->m_bShowResultStim, 1);
  EXPECT_EQ(pkg->m_bChangeStimTime, 1);
  // A negative value must survive the round trip, so the sign matters as well as the size.
  EXPECT_EQ(pkg->m_dNewStimTime, -50.0);
  EXPECT_EQ(pkg->m_bChangeStimIntvl, 0);
  CStimFaceqv* reward = decision.getResultStim(pkg);
  ASSERT_NE(dynamic_cast<CStimFaceqvSensoryqv*>(reward), nullptr);
  EXPECT_EQ(reward->getStimName(), CString("Reward"));
  EXPECT_EQ(reward->getStimTime(), 250.0f);
  EXPECT_EQ(firstTrigger(reward), 44u);
  ASSERT_NE(decision.getResultTrig(pkg), nullptr);
  EXPECT_EQ(decision.getResultTrig(pkg)->getFirstTrigger(), 77u);
}

TEST_F(NestedParadigm, StoringTheLoadedTreeGivesTheFixtureBytes) {
  const std::vector<BYTE> bytes = nestedBytes();
  CAssembleAVSStimqv entry;
  // Starts at 1 so that the 0 expected below must have been set by the load.
  ULONGLONG left = 1;
  ASSERT_EQ(seqtest::loadEntry(entry, bytes, &left), 1);
  EXPECT_EQ(left, 0u) << "the reader takes the whole record, no more";
  const std::vector<BYTE> stored = seqtest::storedEntry(entry);
  ASSERT_EQ(stored.size(), bytes.size());
  // The sizes were compared first, so the index stays within both vectors. Comparing byte by byte
  // names the first difference, which is easier to trace to a field than two whole dumps.
  for (size_t i = 0; i < bytes.size(); ++i) ASSERT_EQ(stored[i], bytes[i]) << "first difference at byte " << i;
  // A second generation reads and writes the same again.
  CAssembleAVSStimqv again;
  ASSERT_EQ(seqtest::loadEntry(again, stored), 1);
  // Comparing with the fixture bytes, not just with the first output, keeps both generations tied
  // to the same reference.
  EXPECT_EQ(seqtest::storedEntry(again), bytes);
}

TEST_F(NestedParadigm, ATruncatedEntryFailsAndLeavesTheEntryAsItWas) {
  const std::vector<BYTE> bytes = nestedBytes();
  CAssembleAVSStimqv entry;
  makeKept(entry);
  // The stored form serves as a snapshot: comparing it later covers every field that the entry
  // writes, not just the few with getters used below.
  const std::vector<BYTE> before = seqtest::storedEntry(entry);
  // Every length from 0 to one byte short is tried, so the record is cut inside each field and at
  // each border. The full length is left out because it must succeed. The same entry is used
  // throughout, so harm done by one failed load would show in the next rounds.
  for (size_t n = 0; n < bytes.size(); ++n) {
    const std::vector<BYTE> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
    ASSERT_EQ(seqtest::loadEntry(entry, cut), 0) << "cut to " << n << " bytes";
    // 3000 is the mode of the kept sensory item; the fixture's entry would report 7000.
    ASSERT_EQ(entry.getStimMode(), 3000) << n;
    ASSERT_EQ(entry.getStimListItemName(), CString("Kept")) << n;
    ASSERT_EQ(seqtest::storedEntry(entry), before) << "cut to " << n << " bytes";
  }
  // The whole record still reads into the same entry afterwards.
  ASSERT_EQ(seqtest::loadEntry(entry, bytes), 1);
  EXPECT_EQ(entry.getStimMode(), 7000);
}

TEST_F(NestedParadigm, AWrongChildCodeInsideFailsTheWholeEntry) {
  const std::vector<BYTE> bytes = nestedBytes();
  const size_t tail = tailStart();
  struct Place {
    const char* what;
    size_t at;
    int32_t code;
  };
  // Each place is where a child's code is stored, with the code expected there. The first two lie
  // in the head, and the other three need the start of the tail added because they come after the
  // picture's record.
  const Place places[] = {
      {"current stimulus of the response select", kOffsetCurrentCode, 5000},
      {"image child of the parallel pattern", kOffsetImageCode, 1000},
      {"sensory child of the parallel pattern", tail + kTailOffsetSensoryCode, 3000},
      {"result stimulus of the no-action package", tail + kTailOffsetNoActionCode, 3000},
      {"result stimulus of the package", tail + kTailOffsetResultCode, 3000},
  };
  for (const Place& place : places) {
    int32_t stored = 0;
    std::memcpy(&stored, bytes.data() + place.at, 4);
    // Proves that the offset really points at the code before anything is overwritten. If the
    // fixture's layout moved, the loop would otherwise damage some other field and could pass for
    // the wrong reason.
    ASSERT_EQ(stored, place.code) << place.what;
    // Unknown codes, a code no pattern child may have, and known codes of another record.
    for (int code : {0, 1234, -1, 7000, 6000, 2000, 2600, 4000}) {
      // Each round starts from an undamaged copy, so exactly one code is wrong at a time.
      std::vector<BYTE> damaged = bytes;
      putI32(damaged, place.at, code);
      CAssembleAVSStimqv entry;
      makeKept(entry);
      const std::vector<BYTE> before = seqtest::storedEntry(entry);
      EXPECT_EQ(seqtest::loadEntry(entry, damaged), 0) << place.what << " code " << code;
      EXPECT_EQ(seqtest::storedEntry(entry), before) << place.what << " code " << code;
    }
  }
  // The response select names a code outside its table.
  m_boxes.clear();
  std::vector<BYTE> damaged = bytes;
  putI32(damaged, kOffsetCurrentCode, 1234);
  CAssembleAVSStimqv entry;
  EXPECT_EQ(seqtest::loadEntry(entry, damaged), 0);
  // At least one box is needed before last() can be read; the exact number is left open.
  ASSERT_GE(m_boxes.count(), 1u);
  EXPECT_EQ(m_boxes.last(), CString("Unknow Stim pattern: response select!"));
}

TEST_F(NestedParadigm, DamagedFieldsAnywhereAreReadWholeOrRefused) {
  const std::vector<BYTE> bytes = nestedBytes();
  testsupport::SystematicMutants mutants(bytes, 3, 6);
  // Must exist before the loop starts, as its figure is read once after all mutants have been
  // loaded.
  testsupport::LargestAllocation largest;
  for (size_t i = 0; i < mutants.size(); ++i) {
    const testsupport::Mutant m = mutants[i];
    CAssembleAVSStimqv entry;
    makeKept(entry);
    const std::vector<BYTE> before = seqtest::storedEntry(entry);
    // A mutant may be refused or accepted, and both are valid. If refused, the entry must store
    // the same bytes as before; if accepted, storing it walks the whole loaded tree, and only
    // completing that without a crash matters, so the bytes are not compared.
    if (seqtest::loadEntry(entry, m.bytes) == 0) ASSERT_EQ(seqtest::storedEntry(entry), before) << m.what;
    else seqtest::storedEntry(entry);
  }
  // The limit is 16 times 2 to the 20th, or 16,777,216 bytes. A damaged count or length must be
  // refused before it is used as the size of a buffer.
  EXPECT_LT(largest.bytes(), size_t{16} << 20) << "no allocation beyond what the record could describe";
}

// Each nested facade record on its own: it reads into a facade of its kind and writes the same
// bytes back; cut anywhere it fails and the facade keeps the tree it held.
TEST_F(NestedParadigm, EveryNestedFacadeReadsWholeOrKeepsWhatItHeld) {
  const std::vector<BYTE> bytes = nestedBytes();
  const size_t tail = tailStart();
  struct Level {
    const char* what;
    size_t begin, end;
    // Builds an empty facade of the kind whose record is read, since serialize() is called on an
    // existing object and not on a factory.
    std::function<CStimFaceqv*()> make;
  };
  // Each record begins in the head and ends in the tail, so all three contain the picture's
  // record. They are nested: the image lies within the pattern, and the pattern within the
  // response select.
  const Level levels[] = {
      {"response select", kOffsetDecisionFace, bytes.size(), [] { return new CStimFaceqvResponseSelectqv; }},
      {"parallel pattern", kOffsetParallelFace, tail + kTailParallelEnd, [] { return new CStimFaceqvPatternParallelqv; }},
      {"image", kOffsetImageFace, tail + kTailImageEnd, [] { return new CStimFaceqvVisualqv; }},
  };
  for (const Level& level : levels) {
    const std::vector<BYTE> record(bytes.begin() + static_cast<std::ptrdiff_t>(level.begin),
                                   bytes.begin() + static_cast<std::ptrdiff_t>(level.end));
    // Takes ownership of the new facade, so it is freed at the end of the round or when an ASSERT
    // leaves the test.
    std::unique_ptr<CStimFaceqv> face(level.make());
    ULONGLONG left = 1;
    ASSERT_EQ(testsupport::loadWith(record, [&](CArchive& ar) { return face->serialize(ar); }, &left), 1)
        << level.what;
    EXPECT_EQ(left, 0u) << level.what;
    // Writes the facade as it stands at the time of the call, so the same lambda serves for the
    // first check and after each cut.
    const auto store = [&] { return testsupport::storeWith([&](CArchive& ar) { return face->serialize(ar); }); };
    ASSERT_EQ(store(), record) << level.what;
    // The facade still holds the tree from the full load above. After each failed load it must
    // write the complete record again, which shows that no child was dropped or replaced halfway.
    for (size_t n = 0; n < record.size(); ++n) {
      const std::vector<BYTE> cut(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(n));
      ASSERT_EQ(testsupport::loadWith(cut, [&](CArchive& ar) { return face->serialize(ar); }), 0)
          << level.what << " cut to " << n;
      ASSERT_EQ(store(), record) << level.what << " cut to " << n;
    }
  }
}
