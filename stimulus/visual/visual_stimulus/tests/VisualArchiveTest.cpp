// The visual records: "STIMPARAQVVISUAL" and "STIMPARMQV" of the parameter base,
// "CHECKBOARDPARM", "STIMPARMPATTERN" and the facade's "VISUALSTIMQV": hand-built bytes, round
// trips, refusals with their texts, and every truncation leaving the object as it was.
#include "stimulus/visual/visual_stimulus/StimFaceVisual.h"

#include "stimulus/visual/visual_stimulus/Image2D.h"
#include "stimulus/visual/visual_stimulus/Motion.h"
#include "stimulus/visual/visual_stimulus/RandomDot.h"
#include "stimulus/visual/visual_stimulus/Zoom.h"
#include "stimulus/visual/visual_stimulus/PatternReversal.h"
#include "stimulus/visual/visual_stimulus/StimParaVisual.h"

#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using testsupport::Bytes;
using testsupport::loadWith;
using testsupport::storeWith;

namespace {

// The visual base alone, complete.
class BaseItem : public CStimParaqvVisualqv {
 public:
  // These overrides only give 1; they make the class one that can be created, so that the tests
  // exercise the reading and writing of the base.
  int sendStim(DWORD&) override { return 1; }
  int stimPreparation(int) override { return 1; }
  int stimClean() override { return 1; }
  using CStimPara9File::serializeParaqv;
};

// The item's own STIMPARA record, as its library writes it (its bytes are checked there).
std::vector<BYTE> stimParaBytes(const CStimParaqvVisual& item) {
  // Only the CStimPara part of the item is copied, into an object whose serializeParaqv is made
  // public above. This way the record can be had from an item of any visual class.
  BaseItem copy;
  static_cast<CStimPara&>(copy) = item;
  return storeWith([&](CArchive& ar) { return copy.serializeParaqv(ar); });
}

// Width and placement vary; the other values are those a new fixation point stores, so a change of
// its defaults shows up as a byte difference in the tests that compare whole records.
Bytes fixPointBytes(int width, int placement) {
  Bytes b;
  b.str("FIXPOINTQV").i32(20070216).i32(1).u32(0x0000FFFF).i32(10).i32(width).i32(0).i32(0).i32(1).i32(placement);
  return b;
}

// After the tag and version come fourteen integers. The arguments fill the first, sixth, seventh
// and ninth; the others are what a new board stores, and so are 0, 0, 60 and 600 for the
// arguments.
Bytes boardBytes(int circle, int field, int blockW, int boardW) {
  Bytes b;
  b.str("CHECKBOARDPARM").i32(20030309);
  b.i32(circle).i32(0).i32(0).u32(0).u32(0x00FFFFFF).i32(field).i32(blockW).i32(60).i32(boardW).i32(600);
  b.i32(0).i32(0).i32(0).i32(0);
  return b;
}

// Loads every proper prefix and expects 0 each time, with `unchanged` holding afterwards.
template <class Make, class Load, class Check>
void expectEveryTruncationFails(const std::vector<BYTE>& full, Make make, Load load, Check unchanged) {
  // Takes the message boxes that refused prefixes may raise, so the loop runs on without anyone to
  // answer them.
  testsupport::MessageBoxRecorder boxes;
  // Starts with no bytes at all and stops one short of the full record, which would load and give
  // 1.
  for (size_t n = 0; n < full.size(); ++n) {
    // A new object for each length, so that a change made by one prefix cannot be hidden or
    // carried over by the next.
    auto object = make();
    EXPECT_EQ(loadWith(Bytes(full).cut(n).b, [&](CArchive& ar) { return load(*object, ar); }), 0) << n;
    unchanged(*object, n);
  }
}

}  // namespace

TEST(VisualBaseArchive, CurrentFormByteForByteAndBack) {
  BaseItem item;
  item.m_strStimName = CString("checker");
  item.m_fStimTime = 250.0f;
  // Asking through getFixPointCreate makes the point, which turns the presence integer into 1 and
  // adds the point's record.
  item.getFixPointCreate()->m_nWidth = 14;
  Bytes want;
  want.str("STIMPARAQVVISUAL").i32(20060507).append(stimParaBytes(item)).i32(1).append(fixPointBytes(14, 1));
  int result = 0;
  const std::vector<BYTE> stored = storeWith([&](CArchive& ar) { return item.serialize(ar); }, &result);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(stored, want.b);

  BaseItem back;
  // Starts at a value other than 0, so the check below fails if the count of unread bytes is never
  // set.
  ULONGLONG left = 9;
  ASSERT_EQ(loadWith(stored, [&](CArchive& ar) { return back.serialize(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(back.m_strStimName, CString("checker"));
  EXPECT_EQ(back.m_fStimTime, 250.0f);
  EXPECT_EQ(back.m_nStimModule, 1000);
  ASSERT_NE(back.getFixPoint(), nullptr);
  EXPECT_EQ(back.getFixPoint()->m_nWidth, 14);

  // Without a fixation point the presence integer is 0, and a 0 keeps one that exists.
  BaseItem none;
  const std::vector<BYTE> noFix = storeWith([&](CArchive& ar) { return none.serialize(ar); });
  EXPECT_EQ(noFix, Bytes().str("STIMPARAQVVISUAL").i32(20060507).append(stimParaBytes(none)).i32(0).b);
  // The item loaded here still has its point of width 14 from the load before, which is what shows
  // that a 0 does not remove it.
  ASSERT_EQ(loadWith(noFix, [&](CArchive& ar) { return back.serialize(ar); }), 1);
  ASSERT_NE(back.getFixPoint(), nullptr);
  EXPECT_EQ(back.getFixPoint()->m_nWidth, 14);
}

TEST(VisualBaseArchive, OlderFormReadsBothBodies) {
  // 2005-08-11 is the current body under the older tag.
  BaseItem item;
  item.m_nTrial = 7;
  // This function still writes as well as reads the older tag, and the pattern-reversal record
  // relies on that for its base part.
  const std::vector<BYTE> stored =
      storeWith([&](CArchive& ar) { return item.serializeStimParaqvVisualqv_obsolete20060507(ar); });
  EXPECT_EQ(stored, Bytes().str("STIMPARMQV").i32(20050811).append(stimParaBytes(item)).i32(0).b);
  BaseItem back;
  ASSERT_EQ(loadWith(stored, [&](CArchive& ar) { return back.serializeStimParaqvVisualqv_obsolete20060507(ar); }), 1);
  EXPECT_EQ(back.m_nTrial, 7);

  // 2004-03-22: the flags and values as bytes, floats and integers, then the fixation point.
  Bytes old;
  old.str("STIMPARMQV").i32(20040322);
  // Four flag bytes and then the colour. The single 0 is the second byte and must arrive in
  // m_sendTrig, so a shift by one byte would be noticed.
  old.u8(1).u8(0).u8(1).u8(1).u32(RGB(4, 5, 6));
  const float stimTime = 123.5f, intvlTime = 77.0f;
  // The two floats go in as their four raw bytes each, then a byte for the route value, the trial
  // count 12, and the name and note as strings.
  old.raw(&stimTime, 4).raw(&intvlTime, 4).u8(9).i32(12).str("old one").str("note");
  old.i32(1).append(fixPointBytes(20, 2));
  BaseItem o;
  ULONGLONG left = 5;
  ASSERT_EQ(loadWith(old.b, [&](CArchive& ar) { return o.serializeStimParaqvVisualqv_obsolete20060507(ar); }, &left),
            1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(o.m_TriggerPackage.m_sendTrig, 0);
  EXPECT_TRUE(o.m_bFlag2);
  EXPECT_TRUE(o.m_bShowIntvl);
  EXPECT_EQ(o.m_crIntvlBkgrnd, RGB(4, 5, 6));
  EXPECT_EQ(o.m_fStimTime, stimTime);
  EXPECT_EQ(o.m_fIntvlTime, intvlTime);
  EXPECT_EQ(o.m_TriggerPackage.m_routeValue[kTrigRoutePP1], 9);
  EXPECT_EQ(o.m_nTrial, 12);
  EXPECT_EQ(o.m_strStimName, CString("old one"));
  EXPECT_EQ(o.m_strNote, CString("note"));
  ASSERT_NE(o.getFixPoint(), nullptr);
  EXPECT_EQ(o.getFixPoint()->m_nWidth, 20);
  EXPECT_EQ(o.getFixPoint()->m_nPlacement, 2);

  // The longer prefixes already contain the trial count 12 and the name and break off only in the
  // fixation point. The item must still show its default of 30, so nothing may be applied before
  // the whole record has been read.
  expectEveryTruncationFails(
      old.b, [] { return std::make_unique<BaseItem>(); },
      [](BaseItem& i, CArchive& ar) { return i.serializeStimParaqvVisualqv_obsolete20060507(ar); },
      [](BaseItem& i, size_t n) {
        EXPECT_EQ(i.m_nTrial, 30) << n;
        EXPECT_EQ(i.m_strStimName, BaseItem().m_strStimName) << n;
        EXPECT_EQ(i.getFixPoint(), nullptr) << n;
      });
}

TEST(VisualBaseArchive, RefusalsNameTheirClass) {
  struct Case {
    Bytes bytes;
    bool current;
    const char* text;
  };
  // Version numbers belong to their tag: 20050811 is good under STIMPARMQV but refused under
  // STIMPARAQVVISUAL, and 20060507 the other way round. The text tells which of the two readers
  // refused.
  const Case cases[] = {
      {Bytes().str("STIMPARAQVVISUAX").i32(20060507), true, "CStimParaqvVisual9File:: wrong file format!"},
      {Bytes().str("STIMPARAQVVISUAL").i32(20050811), true, "CStimParaqvVisual9File:: wrong file format!"},
      {Bytes().str("STIMPARMQV").i32(20060507), false, "CStimParaqvVisualqv:: wrong file format!"},
      {Bytes().str("STIMPARAQVVISUAL").i32(20050811), false, "CStimParaqvVisualqv:: wrong file format!"},
  };
  for (const Case& c : cases) {
    testsupport::MessageBoxRecorder boxes;
    BaseItem item;
    const int r = loadWith(c.bytes.b, [&](CArchive& ar) {
      return c.current ? item.serialize(ar) : item.serializeStimParaqvVisualqv_obsolete20060507(ar);
    });
    EXPECT_EQ(r, 0) << c.text;
    EXPECT_EQ(boxes.last(), CString(c.text));
  }
}

TEST(VisualBaseArchive, EveryTruncationOfTheCurrentFormLeavesTheItem) {
  BaseItem item;
  // Both values differ from those of a new item, which has 30 trials and no point, so anything
  // taken from a cut record would show.
  item.m_nTrial = 3;
  item.getFixPointCreate()->m_nWidth = 3;
  const std::vector<BYTE> full = storeWith([&](CArchive& ar) { return item.serialize(ar); });
  expectEveryTruncationFails(
      full, [] { return std::make_unique<BaseItem>(); }, [](BaseItem& i, CArchive& ar) { return i.serialize(ar); },
      [](BaseItem& i, size_t n) {
        EXPECT_EQ(i.m_nTrial, 30) << n;
        EXPECT_EQ(i.getFixPoint(), nullptr) << n;
      });
}

TEST(CheckBoardArchive, FourteenIntegersInTheirOrder) {
  CCheckBoardqv board;
  board.m_bCircle = 1;
  board.m_nField = 3;
  board.m_nBlockWidth = 40;
  board.m_nBoardWidth = 800;
  // Four fields are set, each to a value other than its default, so the comparison also pins the
  // place of each one among the fourteen integers.
  EXPECT_EQ(storeWith([&](CArchive& ar) { return board.serialize(ar); }), boardBytes(1, 3, 40, 800).b);
  CCheckBoardqv back;
  ASSERT_EQ(loadWith(boardBytes(1, 3, 40, 800).b, [&](CArchive& ar) { return back.serialize(ar); }), 1);
  EXPECT_EQ(back.m_bCircle, 1);
  EXPECT_EQ(back.m_nField, 3);
  EXPECT_EQ(back.m_nBlockWidth, 40);
  EXPECT_EQ(back.m_nBoardWidth, 800);
  testsupport::MessageBoxRecorder boxes;
  // The tag is right and the version is one too high; no board data is needed, as the header alone
  // must lead to the refusal.
  Bytes wrong = Bytes().str("CHECKBOARDPARM").i32(20030310);
  EXPECT_EQ(loadWith(wrong.b, [&](CArchive& ar) { return back.serialize(ar); }), 0);
  EXPECT_EQ(boxes.last(), CString("CCheckBoardqv:: wrong file format!"));
}

TEST(PatternReversalArchive, RecordWithOlderBaseAndTwoBoards) {
  CStimParaqvVisualqvPatternReversalqv item;
  item.m_nPhaseIndex = 1;
  item.m_board[0].m_nField = 2;
  item.m_board[1].m_nBlockWidth = 30;
  Bytes want;
  // The base part is in the older form, tag STIMPARMQV with version 20050811, not in the current
  // one. Its closing 0 says that there is no fixation point.
  want.str("STIMPARMPATTERN").i32(20030309).str("STIMPARMQV").i32(20050811).append(stimParaBytes(item)).i32(0);
  // The phase index 1, then the number of boards, 2, then the boards in order. Only the field of
  // the first and the block width of the second differ from the defaults.
  want.i32(1).i32(2).append(boardBytes(0, 2, 60, 600)).append(boardBytes(0, 0, 30, 600));
  const std::vector<BYTE> stored = storeWith([&](CArchive& ar) { return item.serialize(ar); });
  EXPECT_EQ(stored, want.b);

  CStimParaqvVisualqvPatternReversalqv back;
  ULONGLONG left = 1;
  ASSERT_EQ(loadWith(stored, [&](CArchive& ar) { return back.serialize(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(back.m_nPhaseIndex, 1);
  EXPECT_EQ(back.m_board[0].m_nField, 2);
  EXPECT_EQ(back.m_board[1].m_nBlockWidth, 30);
  EXPECT_EQ(back.m_strStimName, CString("Pattern Reversal"));

  // A cut inside the second board comes after a complete base, phase index and first board. Even
  // then the item must keep its defaults 0, 0 and 60 instead of the stored 1, 2 and 30.
  expectEveryTruncationFails(
      stored, [] { return std::make_unique<CStimParaqvVisualqvPatternReversalqv>(); },
      [](CStimParaqvVisualqvPatternReversalqv& i, CArchive& ar) { return i.serialize(ar); },
      [](CStimParaqvVisualqvPatternReversalqv& i, size_t n) {
        EXPECT_EQ(i.m_nPhaseIndex, 0) << n;
        EXPECT_EQ(i.m_board[0].m_nField, 0) << n;
        EXPECT_EQ(i.m_board[1].m_nBlockWidth, 60) << n;
      });

  testsupport::MessageBoxRecorder boxes;
  EXPECT_EQ(loadWith(Bytes().str("STIMPARMPATTERX").i32(20030309).b, [&](CArchive& ar) { return back.serialize(ar); }),
            0);
  EXPECT_EQ(boxes.last(), CString("CStimParaqvVisualqvPatternReversalqv:: wrong file format!"));
}

namespace {

// The presence integer is given separately from the parameter bytes, so a test decides on each by
// itself.
std::vector<BYTE> facadeBytes(int version, int kind, int present, const std::vector<BYTE>& para = {}) {
  return Bytes().str("VISUALSTIMQV").i32(version).i32(kind).i32(present).append(para).b;
}

}  // namespace

TEST(VisualFacadeArchive, StoresKindPresenceAndTheKindsOwnRecord) {
  CStimFaceqvVisualqv empty;
  EXPECT_EQ(storeWith([&](CArchive& ar) { return empty.serialize(ar); }), facadeBytes(20060507, 0, 0));

  // A facade holding pattern-reversal parameters, made by a load.
  CStimParaqvVisualqvPatternReversalqv para;
  para.m_nTrial = 44;
  const std::vector<BYTE> paraBytes = storeWith([&](CArchive& ar) { return para.serialize(ar); });
  // Kind 3 stands for pattern reversal; the facade picks the class to create from this number, as
  // the runtime class check below confirms.
  const std::vector<BYTE> full = facadeBytes(20060507, 3, 1, paraBytes);
  CStimFaceqvVisualqv face;
  ASSERT_EQ(loadWith(full, [&](CArchive& ar) { return face.serialize(ar); }), 1);
  EXPECT_EQ(face.getVisualKind(), 3);
  ASSERT_NE(face.getStimParaqvVisualqv(), nullptr);
  EXPECT_EQ(face.getStimParaqvVisualqv()->m_nTrial, 44);
  EXPECT_TRUE(face.getStimParaqvVisualqv()->IsKindOf(RUNTIME_CLASS(CStimParaqvVisualqvPatternReversalqv)));
  // Storing what was loaded must give the very same bytes, so neither the kind nor the parameters
  // may change on the way.
  EXPECT_EQ(storeWith([&](CArchive& ar) { return face.serialize(ar); }), full);

  // Every truncation: 0, and the facade keeps the parameters it held.
  expectEveryTruncationFails(
      full,
      [&] {
        // The facade is first filled from the full record and its trial count then set to 5. The
        // bytes say 44, so a 5 afterwards proves that the old parameters are still there and were
        // not replaced by equal ones.
        auto f = std::make_unique<CStimFaceqvVisualqv>();
        loadWith(full, [&](CArchive& ar) { return f->serialize(ar); });
        f->getStimParaqvVisualqv()->m_nTrial = 5;
        return f;
      },
      [](CStimFaceqvVisualqv& f, CArchive& ar) { return f.serialize(ar); },
      [](CStimFaceqvVisualqv& f, size_t n) {
        // Stops this check before the pointer is used, should a cut record have removed the
        // parameters.
        ASSERT_NE(f.getStimParaqvVisualqv(), nullptr) << n;
        EXPECT_EQ(f.getStimParaqvVisualqv()->m_nTrial, 5) << n;
        EXPECT_EQ(f.getVisualKind(), 3) << n;
      });
}

// Each kind's parameters come back through the facade as that kind, with the same bytes.
template <class Para>
void expectKindThroughTheFacade(int kind, const CRuntimeClass* runtimeClass) {
  // A trial count of 12 differs from the default 30, so it can only have come through the record.
  Para para;
  para.m_nTrial = 12;
  const std::vector<BYTE> full =
      facadeBytes(20060507, kind, 1, storeWith([&](CArchive& ar) { return para.serialize(ar); }));
  CStimFaceqvVisualqv face;
  ASSERT_EQ(loadWith(full, [&](CArchive& ar) { return face.serialize(ar); }), 1) << kind;
  EXPECT_EQ(face.getVisualKind(), kind);
  ASSERT_NE(face.getStimParaqvVisualqv(), nullptr) << kind;
  EXPECT_TRUE(face.getStimParaqvVisualqv()->IsKindOf(runtimeClass)) << kind;
  EXPECT_EQ(face.getStimParaqvVisualqv()->m_nTrial, 12) << kind;
  EXPECT_EQ(storeWith([&](CArchive& ar) { return face.serialize(ar); }), full) << kind;
}

TEST(VisualFacadeArchive, EveryKindsRecordLoadsIntoItsKind) {
  // The number and the class must agree, as the record does: a facade that made another class for
  // the number would fail the runtime class check or refuse the bytes.
  expectKindThroughTheFacade<CStimParaqvVisualqvImage2Dqv>(1, RUNTIME_CLASS(CStimParaqvVisualqvImage2Dqv));
  expectKindThroughTheFacade<CStimParaqvVisualqvMotionqv>(4, RUNTIME_CLASS(CStimParaqvVisualqvMotionqv));
  expectKindThroughTheFacade<CStimParaqvVisualqvZoomqv>(6, RUNTIME_CLASS(CStimParaqvVisualqvZoomqv));
  expectKindThroughTheFacade<CStimParaqvVisualqvRdmDotqv>(7, RUNTIME_CLASS(CStimParaqvVisualqvRdmDotqv));
}

TEST(VisualFacadeArchive, VersionsKindsAndPresence) {
  CStimParaqvVisualqvPatternReversalqv para;
  const std::vector<BYTE> current = storeWith([&](CArchive& ar) { return para.serialize(ar); });
  const std::vector<BYTE> older =
      storeWith([&](CArchive& ar) { return para.serializeStimParaqvVisualqv_obsolete20060507(ar); });
  // Without a fixation point the record ends in its 4-byte presence integer, so this cuts off
  // exactly that and leaves all the rest readable.
  const std::vector<BYTE> truncated(older.begin(), older.end() - 4);
  struct Case {
    const char* name;
    std::vector<BYTE> bytes;
    int result;
    // Every facade below starts with kind 3, so the refused rows expect 3 again, whatever kind
    // their bytes name.
    int kindAfter;
    bool parameters;
  };
  // The first row is a success that takes the parameters away: presence 0 leaves the facade with
  // kind 6 and none held. The refused rows must leave everything alone.
  const Case cases[] = {
      {"no parameters: the kind as read", facadeBytes(20060507, 6, 0), 1, 6, false},
      {"kind 5 does not exist", facadeBytes(20060507, 5, 1, current), 0, 3, true},
      {"kind outside 1..8", facadeBytes(20060507, 9, 1, current), 0, 3, true},
      {"version 20030309 reads only the visual base", facadeBytes(20030309, 3, 1, older), 1, 3, true},
      {"version 20030309 takes kinds 1 to 4 only", facadeBytes(20030309, 6, 1, older), 0, 3, true},
      {"version 20030309 whose base is cut short", facadeBytes(20030309, 3, 1, truncated), 0, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::MessageBoxRecorder boxes;
    CStimFaceqvVisualqv face;
    // A facade with parameters for each row, so a refusal has something it could wrongly destroy.
    ASSERT_EQ(loadWith(facadeBytes(20060507, 3, 1, current), [&](CArchive& ar) { return face.serialize(ar); }), 1);
    CStimParaqvVisualqv* before = face.getStimParaqvVisualqv();
    EXPECT_EQ(loadWith(c.bytes, [&](CArchive& ar) { return face.serialize(ar); }), c.result);
    EXPECT_EQ(face.getVisualKind(), c.kindAfter);
    EXPECT_EQ(face.getStimParaqvVisualqv() != nullptr, c.parameters);
    // The pointer is compared only after a refusal; a successful load may put another object in
    // its place.
    if (c.result == 0) {
      EXPECT_EQ(face.getStimParaqvVisualqv(), before);
    }
    // A bad kind or a short base inside a valid header is refused without a message, unlike the
    // wrong headers below.
    EXPECT_EQ(boxes.count(), 0u);
  }
  testsupport::MessageBoxRecorder boxes;
  CStimFaceqvVisualqv face;
  // First a wrong tag with a valid version, then the right tag with an unknown version. Both must
  // give 0 and the facade's own text.
  for (const std::vector<BYTE>& b : {Bytes().str("VISUALSTIMQW").i32(20060507).b, facadeBytes(20050507, 3, 0)}) {
    EXPECT_EQ(loadWith(b, [&](CArchive& ar) { return face.serialize(ar); }), 0);
    EXPECT_EQ(boxes.last(), CString("CStimFaceqvVisualqv:: wrong file format!"));
  }
}
