// The item facade: fixed answers without parameters, forwarding with them, trials shown,
// self-random times and the archive fallback.
#include "stimulus/items/stimulus_general/StimFace.h"
#include "stimulus/items/stimulus_general/StimArchive.h"

#include "ItemTestSupport.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using itemtest::RunStateGuard;
using itemtest::TestItem;

namespace {

// The smallest concrete facade: both send calls forward to the attached parameters and return 0
// without any. It leaves serialize alone, which the fallback test below depends on.
class TestFace : public CStimFaceqv {
 public:
  int stimPreparation(int) override { return 1; }
  int sendStim(DWORD& t) override { return m_pStimParaqv ? m_pStimParaqv->sendStim(t) : 0; }
  int sendInterval(DWORD& t) override { return m_pStimParaqv ? m_pStimParaqv->sendInterval(t) : 0; }
  int stimClean() override { return 1; }
};

}  // namespace

// No parameters are attached in this test, so every call has to answer from the facade itself.
// Times and trials read as 1, the list item as -1, and the setters report 0 because there is
// nothing to store into.
TEST(StimFace, WithoutParametersGivesFixedAnswers) {
  TestFace face;
  EXPECT_EQ(face.getStimName(), CString("Wrong Module"));
  EXPECT_EQ(face.getStimTime(), 1.0f);
  EXPECT_EQ(face.getIntvlTime(), 1.0f);
  EXPECT_EQ(face.getTrials(), 1);
  EXPECT_EQ(face.hasInterval(), 1);
  EXPECT_EQ(face.getListItemId(), -1);
  EXPECT_EQ(face.getStimModule(), 0u);
  EXPECT_EQ(face.getModeName(), CString("Unknown"));
  EXPECT_EQ(face.setStimName(CString("a")), 0);
  EXPECT_EQ(face.setStimTime(1), 0);
  EXPECT_EQ(face.setIntvlTime(1), 0);
  EXPECT_EQ(face.setTrials(1), 0);
  EXPECT_EQ(face.setListItemId(1), 0);
  EXPECT_EQ(face.hasSelfRandomStimTime(), 0);
  EXPECT_EQ(face.getSelfRandomStimTime(), 0.0f);
  EXPECT_EQ(face.getSelfRandomInfoStimIntvl(), CString("NULL"));
  EXPECT_EQ(face.hasMoreTrial2Show(1), 0);
  EXPECT_EQ(face.resetTrialShowed(), 0);
  EXPECT_EQ(face.getResponseDevices(), CString("Non"));
  EXPECT_EQ(face.getTotalResponsePkgs(), 0);
  EXPECT_EQ(face.getTriggerInfo(), CString("Non"));
  EXPECT_EQ(face.getTriggerPackage(), nullptr);
  EXPECT_EQ(face.checkResponse(nullptr), 0);
  EXPECT_EQ(face.showBasicStimSetup(false), 0);
  int a = 0, b = 0, c = 0, d = 0;
  EXPECT_EQ(face.getTrigPkgValue(a, b, c, d), 0);
}

// The codes are matched exactly, not by thousands: 2600 has a name of its own beside 2000, and
// 3001 is "Unknown" although 3000 is "Sensory".
TEST(StimFace, ModeNames) {
  const std::pair<int, const char*> cases[] = {{1000, "Visual"},   {2000, "Auditory"}, {2600, "Video"},
                                               {3000, "Sensory"},  {4000, "Motorr"},   {5000, "Parallel"},
                                               {6000, "Link"},     {7000, "Decision"}, {3001, "Unknown"}};
  for (const auto& [code, name] : cases) {
    TestFace face;
    face.setStimParaqv(new TestItem);
    face.getStimParaqv()->m_nStimModule = code;
    EXPECT_EQ(face.getModeName(), CString(name)) << code;
    EXPECT_EQ(face.getStimModule(), static_cast<UINT>(code));
  }
}

// The argument decides whether a trial is counted. With 3 trials, passing 0 only asks and leaves
// the count at 0; three calls with 1 raise it to 3, and the fourth returns 0 without raising it
// further. After a reset the counting can start again.
TEST(StimFace, TrialsShown) {
  TestFace face;
  face.setStimParaqv(new TestItem);
  face.setTrials(3);
  EXPECT_EQ(face.hasMoreTrial2Show(0), 1);
  EXPECT_EQ(face.getStimParaqv()->m_nTrialShowed, 0);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(face.hasMoreTrial2Show(1), 1) << k;
  EXPECT_EQ(face.hasMoreTrial2Show(1), 0);
  EXPECT_EQ(face.getStimParaqv()->m_nTrialShowed, 3);
  EXPECT_EQ(face.resetTrialShowed(), 1);
  EXPECT_EQ(face.hasMoreTrial2Show(1), 1);
}

TEST(StimFace, SelfRandomTimesBecomeTheItemsTimes) {
  TestFace face;
  face.setStimParaqv(new TestItem);
  // The item has no self-random object yet, so both calls return 0 and set nothing.
  EXPECT_EQ(face.checkSetSelfRandomStimTime(), 0);
  EXPECT_EQ(face.checkSetSelfRandomIntvltime(), 0);
  CStimSelfRandomqv* r = face.getStimParaqv()->getSelfRandom(1);
  EXPECT_EQ(face.checkSetSelfRandomStimTime(), 0);  // not applied
  EXPECT_EQ(face.getStimTime(), 300.0f);
  r->m_bApplyStimTime = 1;
  // Equal bounds make the draw predictable: the range is 0, so the result is the mean, (150 + 150)
  // * 0.5 = 150.
  r->m_fStimTimeMin = r->m_fStimTimeMax = 150.0f;
  r->m_bApplyIntvl = 1;
  r->m_bOverthrowIntvl = 0;
  r->m_fIntvlMin = r->m_fIntvlMax = 40.0f;
  EXPECT_EQ(face.hasSelfRandomStimTime(), 1);
  // The answer also carries the overthrow setting: the stimulus time is applied with overthrow
  // left at its default 1 and gives 1, while the interval is applied with overthrow 0 and gives 2.
  EXPECT_EQ(face.hasSelfRandomStimIntvl(), 2);
  // These calls write the drawn values into the item, which is why the ordinary getters return 150
  // and 40 afterwards.
  EXPECT_EQ(face.checkSetSelfRandomStimTime(), 1);
  EXPECT_EQ(face.checkSetSelfRandomIntvltime(), 1);
  EXPECT_EQ(face.getStimTime(), 150.0f);
  EXPECT_EQ(face.getIntvlTime(), 40.0f);
  EXPECT_EQ(face.getSelfRandomInfoStimIntvl(), CString("40.000000~40.000000"));
}

// A facade that does not replace serialize says so and still stores its parameters.
TEST(StimFace, SerializeFallbackWarnsAndStoresTheParameters) {
  RunStateGuard state;
  TestFace face;
  testsupport::MessageBoxRecorder boxes;
  // Without parameters nothing is written, but the warning still appears; it is the first of the
  // two messages counted below.
  EXPECT_EQ(testsupport::storeWith([&](CArchive& ar) { return face.serialize(ar); }), std::vector<BYTE>());
  face.setStimParaqv(new TestItem);
  face.setStimName(CString("kept"));
  int result = 0;
  const std::vector<BYTE> bytes = testsupport::storeWith([&](CArchive& ar) { return face.serialize(ar); }, &result);
  EXPECT_EQ(result, 1);
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.last(), CString("serialize StimFace virtual error!? reach a wrong function call"));
  TestItem copy;
  // A plain item can read the bytes, so the facade adds nothing of its own around the item's
  // record.
  ASSERT_EQ(testsupport::loadWith(bytes, [&](CArchive& ar) { return copy.serialize(ar); }), 1);
  EXPECT_EQ(copy.getStimName(), CString("kept"));
}

TEST(StimFace, RunTimeSettersReachTheSharedState) {
  // The setters below write class-wide values, which the guard puts back to 0 for the tests that
  // follow.
  RunStateGuard state;
  EXPECT_EQ(CStimFace6Stim::setRTStimTimePoint(77), 1);
  EXPECT_EQ(CStimFace6Stim::setRTNextWaitTime(12), 1);
  EXPECT_EQ(CStimPara8Stim::getRTStimTimePoint(), 77u);
  EXPECT_EQ(CStimPara8Stim::getRTNextWaitTime(), 12u);
  EXPECT_EQ(CStimFace2Trigger::setTrigResponseFace(nullptr), 1);
}

// The tag-and-version read the visual kinds open their records with: the version after the
// tag, 0 after another tag (the version left unread), false with 0 on an early end.
TEST(StimFace, TagOrZeroReadsTheVersionOnlyAfterTheTag) {
  const std::vector<BYTE> whole = testsupport::storeWith([](CArchive& ar) { ar << CString("KIND") << 20060507; });
  const std::vector<BYTE> other = testsupport::storeWith([](CArchive& ar) { ar << CString("OTHER") << 20060507; });
  const std::vector<BYTE> tagOnly = testsupport::storeWith([](CArchive& ar) { ar << CString("KIND"); });
  struct Case {
    const char* what;
    std::vector<BYTE> bytes;
    int ok;
    int version;
    // The bytes still unread after the call. After another tag it is 4, the 32-bit version number
    // that was left in place.
    ULONGLONG left;
  };
  const Case cases[] = {
      {"tag and version", whole, 1, 20060507, 0},
      {"another tag", other, 1, 0, 4},
      {"ends after the tag", tagOnly, 0, 0, 0},
      {"empty", {}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // Starts at -1 so that an expected 0 proves the call wrote it.
    int version = -1;
    ULONGLONG left = 99;
    const int ok = testsupport::loadWith(
        c.bytes, [&](CArchive& ar) { return readStimArchiveTagOrZero(ar, "KIND", version) ? 1 : 0; }, &left);
    EXPECT_EQ(ok, c.ok) << c.what;
    EXPECT_EQ(version, c.version) << c.what;
    // The remaining length is compared only where the read succeeded; the 0 in the two failing
    // rows is not checked.
    if (c.ok) EXPECT_EQ(left, c.left) << c.what;
  }
}
