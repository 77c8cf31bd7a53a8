/*
 * Checks the montage unit that pairs one input channel with a list of weighted reference terms and
 * a divisor. It follows the unit through defaults, loading, storing, refusal, assignment and
 * cleaning. The terms are heap objects owned by the unit, so the tests look closely at when they
 * are replaced, copied and freed. Hand-built byte records fix the archive layout.
 */
#include "core/sensors/electric/MtgUnit4IndividualRef.h"

#include "core/sensors/electric/tests/HandBytes.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using handbytes::Bytes;

namespace {

// The caller hands the new term to a unit's list, and cleanInput2ChnlAry later frees it.
CMtgChnlOperatorqv* term(double w, int id, const char* name) {
  auto* t = new CMtgChnlOperatorqv;
  t->weight = w;
  t->chnlId = id;
  t->chnlName = name;
  return t;
}

const CMtgChnlOperatorqv& termAt(const CMtgUnit4IndividualRef& u, INT_PTR i) {
  return *static_cast<const CMtgChnlOperatorqv*>(u.input2ChnlAry.GetAt(i));
}

// Every field gets a value other than its default, and the list gets two terms, so loads and
// assignments have something to replace.
void fillOld(CMtgUnit4IndividualRefqv& u) {
  u.input1Id = 90;
  u.input1Name = "OldIn";
  u.input2Name = "OldRef";
  u.input2ChnlAry.Add(term(9.0, 91, "T1"));
  u.input2ChnlAry.Add(term(8.0, 92, "T2"));
  u.refDivisor = 9.5;
  u.input2Id = 93;
}

Bytes header(int version, const std::u16string& tag = u"MONTAGEINDIVIDUALREF") {
  return Bytes().str(tag).i32(version);
}

// Field order as stored: input id, both names, the term list, the divisor and last the second id.
// Each term is a flag 1, then weight, id and name.
Bytes body() {
  return Bytes()
      .i32(7)
      .str(u"Cz")
      .str(u"M2")
      .i64(2)
      .i32(1).f64(0.5).i32(30).str(u"M1")
      .i32(1).f64(1.5).i32(31).str(u"M2")
      .f64(2.0)
      .i32(8);
}

}  // namespace

TEST(MtgUnit4IndividualRef, NewUnitDefaults) {
  CMtgUnit4IndividualRefqv u;
  EXPECT_EQ(u.input1Id, -1);
  EXPECT_EQ(u.input1Name, "Input1Unknown");
  EXPECT_EQ(u.input2Name, "Input2ArrayUnknown");
  EXPECT_EQ(u.input2ChnlAry.GetSize(), 0);
  EXPECT_EQ(u.refDivisor, 1.0);
  EXPECT_EQ(u.input2Id, -1);
}

TEST(MtgUnit4IndividualRef, LoadOverHeldTermsReplacesThemAndStoresBack) {
  CMtgUnit4IndividualRefqv u;
  fillOld(u);
  // Kept for the comparison at the end. It has no empty slots, so storing the loaded unit must
  // give back the same bytes.
  const auto fixture = header(20160704).append(body()).b;
  ULONGLONG left = 1;
  ASSERT_EQ(handbytes::load(u, &CMtgUnit4IndividualRefqv::serialize, fixture, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(u.input1Id, 7);
  EXPECT_EQ(u.input1Name, "Cz");
  EXPECT_EQ(u.input2Name, "M2");
  ASSERT_EQ(u.input2ChnlAry.GetSize(), 2);
  EXPECT_EQ(termAt(u, 0).weight, 0.5);
  EXPECT_EQ(termAt(u, 0).chnlId, 30);
  EXPECT_EQ(termAt(u, 0).chnlName, "M1");
  EXPECT_EQ(termAt(u, 1).weight, 1.5);
  EXPECT_EQ(termAt(u, 1).chnlId, 31);
  EXPECT_EQ(termAt(u, 1).chnlName, "M2");
  EXPECT_EQ(u.refDivisor, 2.0);
  EXPECT_EQ(u.input2Id, 8);
  EXPECT_EQ(handbytes::store(u, &CMtgUnit4IndividualRefqv::serialize), fixture);
}

TEST(MtgUnit4IndividualRef, EmptyTermSlotsAreSkipped) {
  CMtgUnit4IndividualRefqv u;
  // Only the middle one of three slots is filled, so one term remains. The final id of 2 is read
  // correctly only if each empty slot consumes its flag and nothing more.
  const auto fixture = header(20160704)
                           .i32(1).str(u"a").str(u"b")
                           .i64(3).i32(0).i32(1).f64(3.0).i32(4).str(u"X").i32(0)
                           .f64(1.0).i32(2)
                           .b;
  ASSERT_EQ(handbytes::load(u, &CMtgUnit4IndividualRefqv::serialize, fixture), 1);
  ASSERT_EQ(u.input2ChnlAry.GetSize(), 1);
  EXPECT_EQ(termAt(u, 0).chnlName, "X");
  EXPECT_EQ(u.input2Id, 2);
}

TEST(MtgUnit4IndividualRef, RefusedRecordsLeaveTheUnitAsItWas) {
  struct Case {
    const char* name;
    Bytes bytes;
    size_t messages;
  };
  // A wrong version is refused silently, a wrong tag with one message; in both cases the two old
  // terms must survive, so the list may not be emptied before these checks pass.
  const Case cases[] = {
      {"other version", header(20170101).append(body()), 0},
      {"other tag", header(20160704, u"MONTAGECOMMONREF").append(body()), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::MessageBoxRecorder boxes;
    CMtgUnit4IndividualRefqv u;
    fillOld(u);
    EXPECT_EQ(handbytes::load(u, &CMtgUnit4IndividualRefqv::serialize, c.bytes.b), 0);
    ASSERT_EQ(boxes.count(), c.messages);
    if (c.messages) {
      EXPECT_EQ(boxes.last(), "The opened file is not trial data or corrupted!");
    }
    EXPECT_EQ(u.input1Name, "OldIn");
    EXPECT_EQ(u.input2ChnlAry.GetSize(), 2);
    EXPECT_EQ(u.input2Id, 93);
  }
}

TEST(MtgUnit4IndividualRef, TermCountBeyondTheFileThrows) {
  CMtgUnit4IndividualRefqv u;
  // Claims 1000 terms with only four bytes left in the record.
  const auto b = header(20160704).i32(1).str(u"a").str(u"b").i64(1000).i32(1).b;
  EXPECT_THROW(handbytes::load(u, &CMtgUnit4IndividualRefqv::serialize, b), CArchiveException);
}

TEST(MtgUnit4IndividualRef, AssignmentGivesTheTargetItsOwnCopiesOfEveryField) {
  auto src = std::make_unique<CMtgUnit4IndividualRefqv>();
  src->input1Id = 3;
  src->input1Name = "O1";
  src->input2Name = "Avg";
  src->input2ChnlAry.Add(term(0.5, 10, "P3"));
  src->input2ChnlAry.Add(term(0.25, 11, "P4"));
  src->input2ChnlAry.Add(term(-1.0, 12, "Pz"));
  src->refDivisor = 3.0;
  src->input2Id = 4;

  CMtgUnit4IndividualRefqv dst;
  // The target already holds two terms, so the assignment must drop them: three terms are expected
  // afterwards, not five.
  fillOld(dst);
  dst = *src;
  // Destroys the source before the checks. If the target had copied only the term pointers, the
  // reads below would touch freed objects.
  src.reset();      // the target must not share anything with the source

  EXPECT_EQ(dst.input1Id, 3);
  EXPECT_EQ(dst.input1Name, "O1");
  EXPECT_EQ(dst.input2Name, "Avg");
  ASSERT_EQ(dst.input2ChnlAry.GetSize(), 3);
  const double weights[] = {0.5, 0.25, -1.0};
  const char* names[] = {"P3", "P4", "Pz"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(termAt(dst, i).weight, weights[i]);
    EXPECT_EQ(termAt(dst, i).chnlId, 10 + i);
    EXPECT_EQ(termAt(dst, i).chnlName, names[i]);
  }
  EXPECT_EQ(dst.refDivisor, 3.0);
  EXPECT_EQ(dst.input2Id, 4);
}

TEST(MtgUnit4IndividualRef, SelfAssignmentKeepsTheTerms) {
  CMtgUnit4IndividualRefqv u;
  fillOld(u);
  CMtgUnit4IndividualRefqv& alias = u;
  // An assignment that emptied its target before reading the source would lose both terms here.
  u = alias;
  ASSERT_EQ(u.input2ChnlAry.GetSize(), 2);
  EXPECT_EQ(termAt(u, 1).chnlName, "T2");
  EXPECT_EQ(u.input1Name, "OldIn");
}

TEST(MtgUnit4IndividualRef, CleanReturnsHowManyTermsItFreed) {
  CMtgUnit4IndividualRefqv u;
  fillOld(u);
  EXPECT_EQ(u.cleanInput2ChnlAry(), 2);
  EXPECT_EQ(u.input2ChnlAry.GetSize(), 0);
  // Cleaning the list leaves the divisor alone, unlike cleanMontageCrInfo of the common reference
  // unit, which sets it back to 1.0.
  EXPECT_EQ(u.refDivisor, 9.5);
}
