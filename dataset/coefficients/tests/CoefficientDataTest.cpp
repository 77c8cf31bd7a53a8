/*
 * Checks one coefficient set: its type codes, its copying and its archive record. The record tests
 * use two descriptions of the same data, bytes built field by field and a set filled member by
 * member, so that reading and writing are each checked without the other. Reads start from a set
 * that is already full: a successful read must replace all of it, a refused or broken one must
 * change nothing.
 */
#include "dataset/coefficients/CoefficientData.h"

#include "afx/Archive.h"
#include "afx/Exception.h"
#include "dataset/coefficients/tests/CoefficientBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using coeftest::Bytes;
using coeftest::setBody;
using coeftest::setRecord;

namespace {

// The characters of the type name, the first in the highest byte: 0x47 G, 0x31 1, 0x42 B, 0x52 R.
constexpr uint32_t kG1BR = 0x47314252;
constexpr uint32_t kG3AI = 0x47334149;

// A set whose every field differs from the fixtures below.
CCoefficientDataqv heldSet() {
  CCoefficientDataqv s;
  s.m_sensorName = "HELD";
  s.m_coefType = kG3AI;
  // All 50 slots get a non-empty name and a non-zero coefficient, so a slot that a read skips or
  // wrongly clears shows in the comparison.
  s.m_nCoef = 50;
  for (int i = 0; i < CCoefficientData::kSlotCount; ++i) {
    s.m_refName[i].Format("R%d", i);
    s.m_coef[i] = 1000.0 + i;
  }
  return s;
}

// Compares all slots rather than the first m_nCoef, because slots beyond that number are copied
// and stored too. Exact comparison is right here: coefficients are only copied or archived, not
// computed.
void expectSameSet(const CCoefficientData& a, const CCoefficientData& b) {
  EXPECT_EQ(a.m_sensorName, b.m_sensorName);
  EXPECT_EQ(a.m_coefType, b.m_coefType);
  EXPECT_EQ(a.m_nCoef, b.m_nCoef);
  for (int i = 0; i < CCoefficientData::kSlotCount; ++i) {
    EXPECT_EQ(a.m_refName[i], b.m_refName[i]) << "slot " << i;
    EXPECT_EQ(a.m_coef[i], b.m_coef[i]) << "slot " << i;
  }
}

// When given, remaining receives the number of bytes left unread, which shows how far the reader
// got.
int load(CCoefficientDataqv& s, const Bytes& bytes, ULONGLONG* remaining = nullptr) {
  return coeftest::loadWith(bytes.b, [&](CArchive& ar) { return s.serialize(ar); }, remaining);
}

// Three slots in use and slot 49 filled as well, so that all 50 slots must travel.
Bytes threeSlotFixture() {
  return setRecord("MLC11-1609", kG1BR, 3,
                   {{0, "BG1", 0.5}, {1, "BP2", -1.25}, {2, "G11", 2.0}, {49, "Q23", 7.75}});
}

// Must hold the same values as threeSlotFixture: each is the expected result for the other, so
// change both together.
CCoefficientDataqv threeSlotSet() {
  CCoefficientDataqv s;
  s.m_sensorName = "MLC11-1609";
  s.m_coefType = kG1BR;
  s.m_nCoef = 3;
  s.m_refName[0] = "BG1";
  s.m_coef[0] = 0.5;
  s.m_refName[1] = "BP2";
  s.m_coef[1] = -1.25;
  s.m_refName[2] = "G11";
  s.m_coef[2] = 2.0;
  s.m_refName[49] = "Q23";
  s.m_coef[49] = 7.75;
  return s;
}

}  // namespace

TEST(CCoefficientData, TypeCodesFollowOrderKindAndCoefficientMode) {
  struct Case {
    int order;
    bool real;
    bool adaptive;
    const char* name;  // nullptr: no type
  };
  // Order 0 has a code only when real and adaptive are both set; orders 1 to 3 have one in all
  // four combinations. The last entry is the smallest int.
  const Case cases[] = {
      {0, true, true, "G0AR"},  {1, true, true, "G1AR"},  {2, true, true, "G2AR"},  {3, true, true, "G3AR"},
      {0, false, true, nullptr}, {1, false, true, "G1AI"}, {2, false, true, "G2AI"}, {3, false, true, "G3AI"},
      {0, true, false, nullptr}, {1, true, false, "G1BR"}, {2, true, false, "G2BR"}, {3, true, false, "G3BR"},
      {0, false, false, nullptr}, {1, false, false, "G1OI"}, {2, false, false, "G2OI"}, {3, false, false, "G3OI"},
      {4, true, true, nullptr}, {-1, true, true, nullptr}, {-2147483647 - 1, true, false, nullptr},
  };
  for (const Case& c : cases) {
    const unsigned int code = CCoefficientData::getCoefficientType(c.order, c.real, c.adaptive);
    SCOPED_TRACE(testing::Message() << "order " << c.order << " real " << c.real << " adaptive " << c.adaptive);
    if (!c.name) {
      EXPECT_EQ(code, 0u);
      EXPECT_EQ(CCoefficientData::coefficientsType2Name(code), CString("NOGRAD"));
      continue;
    }
    // For "G1BR" this is 0x47000000 | 0x310000 | 0x4200 | 0x52 = 0x47314252.
    const unsigned int expected = (unsigned(c.name[0]) << 24) | (unsigned(c.name[1]) << 16) |
                                  (unsigned(c.name[2]) << 8) | unsigned(c.name[3]);
    EXPECT_EQ(code, expected);
    EXPECT_EQ(CCoefficientData::coefficientsType2Name(code), CString(c.name));
  }
  EXPECT_EQ(CCoefficientData::getCoefficientType(1, true, false), kG1BR);
  EXPECT_EQ(CCoefficientData::coefficientsType2Name(0x47324152), CString("G2AR"));
}

TEST(CCoefficientData, NewSetIsEmptyAndCopiesCarryAllSlots) {
  const CCoefficientDataqv fresh;
  EXPECT_TRUE(fresh.getCoefficientDataSensorName().IsEmpty());
  EXPECT_EQ(fresh.m_coefType, 0u);
  EXPECT_EQ(fresh.m_nCoef, 0);
  for (int i = 0; i < CCoefficientData::kSlotCount; ++i) {
    EXPECT_TRUE(fresh.m_refName[i].IsEmpty());
    EXPECT_EQ(fresh.m_coef[i], 0.0);
  }

  const CCoefficientDataqv held = heldSet();
  const CCoefficientDataqv copied(held);
  expectSameSet(copied, held);
  // Starts from other values, so that a field left out by the assignment would keep its three-slot
  // value and be caught.
  CCoefficientDataqv assigned = threeSlotSet();
  assigned = held;
  expectSameSet(assigned, held);
  EXPECT_EQ(assigned.getCoefficientDataSensorName(), CString("HELD"));
}

TEST(CCoefficientData, RecordReadsAllFiftySlotsFromBytesWrittenByHand) {
  testsupport::MessageBoxRecorder boxes;
  CCoefficientDataqv s = heldSet();
  ULONGLONG remaining = 1;
  ASSERT_EQ(load(s, threeSlotFixture(), &remaining), 1);
  EXPECT_EQ(remaining, 0u);
  expectSameSet(s, threeSlotSet());
  EXPECT_EQ(s.m_refName[3], CString(""));  // an unused slot read as stored, not kept
  EXPECT_EQ(s.m_coef[48], 0.0);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(CCoefficientData, RecordWritesTheHandBuiltBytes) {
  CCoefficientDataqv s = threeSlotSet();
  int result = 0;
  const std::vector<BYTE> bytes = coeftest::storeWith([&](CArchive& ar) { return s.serialize(ar); }, &result);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(bytes, threeSlotFixture().b);
}

TEST(CCoefficientData, RefusedRecordsLeaveTheSetAsItWas) {
  struct Case {
    const char* what;
    Bytes bytes;
    int result;
    const char* message;  // nullptr: none
    ULONGLONG remaining;  // bytes left unread after the call
  };
  const Bytes body = setBody("MLC11", kG1BR, 1, {{0, "BG1", 3.5}});
  const Bytes tooMany = setRecord("MLC11", kG1BR, 51, {{0, "BG1", 3.5}});
  const Bytes negative = setRecord("MLC11", kG1BR, -1, {{0, "BG1", 3.5}});
  // The unread bytes tell where each refusal happens: a wrong tag leaves the 4-byte version and
  // the body, a wrong version leaves the body, and a bad number leaves nothing, because the body
  // is read to its end first. 51 is one more than the 50 slots.
  const Case cases[] = {
      {"another tag", Bytes().str("DATASETINF0").i32(20080104).append(body), 0,
       "Wrong coefficient file format!!?", body.b.size() + 4},
      {"an older version", Bytes().str("DATASETINFO").i32(20080103).append(body), 0,
       "Wrong coefficient file format!!?", body.b.size()},
      {"a newer version", Bytes().str("DATASETINFO").i32(20080105).append(body), 0,
       "Wrong coefficient file format!!?", body.b.size()},
      {"more coefficients than slots", tooMany, 0, "Wrong coefficient file format!!?", 0},
      {"a negative number of coefficients", negative, 0, "Wrong coefficient file format!!?", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::MessageBoxRecorder boxes;
    CCoefficientDataqv s = heldSet();
    ULONGLONG remaining = 0;
    EXPECT_EQ(load(s, c.bytes, &remaining), c.result);
    EXPECT_EQ(remaining, c.remaining);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString(c.message));
    expectSameSet(s, heldSet());
  }
}

TEST(CCoefficientData, RecordCutShortThrowsAndKeepsTheSet) {
  std::vector<BYTE> bytes = threeSlotFixture().b;
  bytes.resize(bytes.size() - 3);  // inside the last coefficient
  // When the archive throws, the name, type, number and 49 whole slots have already been read, so
  // the unchanged set shows that none of them reach it early.
  CCoefficientDataqv s = heldSet();
  EXPECT_THROW(coeftest::loadWith(bytes, [&](CArchive& ar) { return s.serialize(ar); }), CArchiveException);
  expectSameSet(s, heldSet());
}
