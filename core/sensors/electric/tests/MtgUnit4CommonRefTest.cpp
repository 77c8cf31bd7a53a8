/*
 * Checks the montage unit that holds a list of input channels and a list of weighted reference
 * terms with one divisor. Hand-built byte records are loaded into a unit, and units are stored and
 * compared with such records, which pins the archive layout. Other tests cover refused records,
 * impossible list counts and the freeing of both lists. Loads mostly start from a unit filled with
 * old values, to tell replaced data from kept data.
 */
#include "core/sensors/electric/MtgUnit4CommonRef.h"

#include "core/sensors/electric/tests/HandBytes.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using handbytes::Bytes;

namespace {

// Allocated with new because the unit's list takes over the pointer and cleanMontageCrInfo frees
// it. spareId keeps its default of -1.
CMtgChnlIdNameqv* input(int id, const char* name) {
  auto* c = new CMtgChnlIdNameqv;
  c->chnlId = id;
  c->chnlName = name;
  return c;
}

CMtgChnlOperatorqv* term(double w, int id, const char* name) {
  auto* t = new CMtgChnlOperatorqv;
  t->weight = w;
  t->chnlId = id;
  t->chnlName = name;
  return t;
}

// The list does not hold typed pointers, hence the cast. The index must be in range and the slot
// must not be null, since the result is dereferenced.
const CMtgChnlIdNameqv& inputAt(const CMtgUnit4CommonRefqv& u, INT_PTR i) {
  return *static_cast<const CMtgChnlIdNameqv*>(u.inputChnls.GetAt(i));
}
const CMtgChnlOperatorqv& termAt(const CMtgUnit4CommonRefqv& u, INT_PTR i) {
  return *static_cast<const CMtgChnlOperatorqv*>(u.refTerms.GetAt(i));
}

// A unit that already holds other values, to show what a load replaces.
void fillOld(CMtgUnit4CommonRefqv& u) {
  u.inputChnls.Add(input(90, "Old1"));
  u.refName = "OldRef";
  u.refTerms.Add(term(9.0, 91, "OldT"));
  u.refDivisor = 9.5;
  u.crFlag = 9;
}

Bytes header(int version, const std::u16string& tag = u"MONTAGECOMMONREF") { return Bytes().str(tag).i32(version); }

// Two inputs and two terms, with an empty slot in each list.
Bytes bodyWithEmptySlots() {
  // A list is a 64-bit slot count followed by a 32-bit flag per slot; flag 0 marks an empty slot
  // with no data after it. The count of 3 therefore covers two filled slots and one empty one.
  return Bytes()
      .i64(3)
      .i32(1).i32(5).str(u"C3")
      .i32(0)
      .i32(1).i32(6).str(u"C4")
      .str(u"(A1+A2)/2")
      .i64(3)
      .i32(1).f64(0.25).i32(20).str(u"A1")
      .i32(0)
      .i32(1).f64(0.75).i32(21).str(u"A2")
      .f64(2.0)
      .i32(3);
}

}  // namespace

TEST(MtgUnit4CommonRef, NewUnitStoresTwoZeroCountsEmptyNameOneAndOne) {
  CMtgUnit4CommonRefqv u;
  int result = 0;
  auto bytes = handbytes::store(u, &CMtgUnit4CommonRefqv::serialize, &result);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(bytes, header(20160704).i64(0).str(u"").i64(0).f64(1.0).i32(1).b);
}

TEST(MtgUnit4CommonRef, LoadReplacesListsAndSkipsEmptySlots) {
  CMtgUnit4CommonRefqv u;
  fillOld(u);
  ULONGLONG left = 1;
  ASSERT_EQ(handbytes::load(u, &CMtgUnit4CommonRefqv::serialize, header(20160704).append(bodyWithEmptySlots()).b, &left), 1);
  EXPECT_EQ(left, 0u);
  // The empty middle slot is dropped, so C4 moves from slot 2 of the file to index 1.
  ASSERT_EQ(u.inputChnls.GetSize(), 2);
  EXPECT_EQ(inputAt(u, 0).chnlId, 5);
  EXPECT_EQ(inputAt(u, 0).chnlName, "C3");
  EXPECT_EQ(inputAt(u, 0).spareId, -1);  // not stored: the default of a new reference
  EXPECT_EQ(inputAt(u, 1).chnlId, 6);
  EXPECT_EQ(inputAt(u, 1).chnlName, "C4");
  EXPECT_EQ(u.refName, "(A1+A2)/2");
  ASSERT_EQ(u.refTerms.GetSize(), 2);
  EXPECT_EQ(termAt(u, 0).weight, 0.25);
  EXPECT_EQ(termAt(u, 0).chnlId, 20);
  EXPECT_EQ(termAt(u, 0).chnlName, "A1");
  EXPECT_EQ(termAt(u, 1).weight, 0.75);
  EXPECT_EQ(termAt(u, 1).chnlId, 21);
  EXPECT_EQ(termAt(u, 1).chnlName, "A2");
  EXPECT_EQ(u.refDivisor, 2.0);
  EXPECT_EQ(u.crFlag, 3);
}

TEST(MtgUnit4CommonRef, StoresTheHandBuiltLayout) {
  CMtgUnit4CommonRefqv u;
  u.inputChnls.Add(input(5, "C3"));
  // A null entry is stored, not skipped: it counts towards the 2 and is written as a lone flag 0.
  // Loading such a record and storing it again therefore gives a shorter one.
  u.inputChnls.Add(nullptr);
  u.refName = "Ref";
  u.refTerms.Add(term(0.25, 20, "A1"));
  u.refDivisor = 2.0;
  u.crFlag = 3;
  const auto want = header(20160704)
                        .i64(2).i32(1).i32(5).str(u"C3").i32(0)
                        .str(u"Ref")
                        .i64(1).i32(1).f64(0.25).i32(20).str(u"A1")
                        .f64(2.0).i32(3)
                        .b;
  EXPECT_EQ(handbytes::store(u, &CMtgUnit4CommonRefqv::serialize), want);
}

TEST(MtgUnit4CommonRef, RefusedRecordsLeaveTheUnitAsItWas) {
  struct Case {
    const char* name;
    Bytes bytes;
    size_t messages;
  };
  // The version must match exactly, one lower or higher is refused without a message; a wrong tag
  // is reported in one message box.
  const Case cases[] = {
      {"older version", header(20160703).append(bodyWithEmptySlots()), 0},
      {"newer version", header(20160705).append(bodyWithEmptySlots()), 0},
      {"the other unit's tag", header(20160704, u"MONTAGEINDIVIDUALREF").append(bodyWithEmptySlots()), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::MessageBoxRecorder boxes;
    CMtgUnit4CommonRefqv u;
    fillOld(u);
    EXPECT_EQ(handbytes::load(u, &CMtgUnit4CommonRefqv::serialize, c.bytes.b), 0);
    ASSERT_EQ(boxes.count(), c.messages);
    if (c.messages) {
      EXPECT_EQ(boxes.last(), "The opened file is not trial data or corrupted!");
    }
    ASSERT_EQ(u.inputChnls.GetSize(), 1);
    EXPECT_EQ(inputAt(u, 0).chnlName, "Old1");
    ASSERT_EQ(u.refTerms.GetSize(), 1);
    EXPECT_EQ(u.refName, "OldRef");
    EXPECT_EQ(u.refDivisor, 9.5);
    EXPECT_EQ(u.crFlag, 9);
  }
}

TEST(MtgUnit4CommonRef, CountsBeyondTheFileThrowBeforeAllocating) {
  // Both counts far exceed the four bytes that follow. The second record has an empty input list
  // and a name first, so that loading gets as far as the term count.
  const Bytes cases[] = {
      header(20160704).i64(1LL << 40).i32(1),
      header(20160704).i64(0).str(u"R").i64(0x7FFFFFFFFFFFFFFFLL).i32(1),
  };
  for (const Bytes& b : cases) {
    CMtgUnit4CommonRefqv u;
    EXPECT_THROW(handbytes::load(u, &CMtgUnit4CommonRefqv::serialize, b.b), CArchiveException);
  }
}

TEST(MtgUnit4CommonRef, CleanFreesBothListsAndResetsOnlyTheDivisor) {
  CMtgUnit4CommonRefqv u;
  u.inputChnls.Add(input(1, "a"));
  u.refTerms.Add(term(1.0, 2, "b"));
  u.refTerms.Add(term(1.0, 3, "c"));
  u.refTerms.Add(nullptr);
  u.refName = "keep";
  u.crFlag = 0;
  u.refDivisor = 2.0;
  // One input and two terms are counted; the null slot is removed as well but adds nothing to the
  // result.
  EXPECT_EQ(u.cleanMontageCrInfo(), 3);
  EXPECT_EQ(u.inputChnls.GetSize(), 0);
  EXPECT_EQ(u.refTerms.GetSize(), 0);
  EXPECT_EQ(u.refDivisor, 1.0);
  EXPECT_EQ(u.refName, "keep");
  EXPECT_EQ(u.crFlag, 0);
}
