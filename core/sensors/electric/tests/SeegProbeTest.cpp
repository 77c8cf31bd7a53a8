/*
 * Runs CSeegProbeqv through loading, storing, contact placement, distance helpers, copying and
 * colour choice, and compares the results with literal values. Record tests join header() to a
 * version's body and pass the bytes to serializeqv, so reader and writer are each held to a layout
 * written out by hand and not merely to each other. fillOld() gives a probe recognisable values
 * first, which separates a field that was loaded from one that was kept. Geometry tests set tip
 * and base and then read the contacts through at(). Questions and errors go to a
 * MessageBoxRecorder, which has to exist before the call that raises them.
 */
#include "core/sensors/electric/SeegProbe.h"

#include "core/sensors/electric/tests/HandBytes.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using handbytes::Bytes;

namespace {

// Needs a filled slot within the list, because the pointer is dereferenced without a check;
// callers establish the contact count first. The reference ends with the contact, so don't hold it
// across a call that replaces the contacts.
const SEEG_CONTACT& at(const CSeegProbe& p, INT_PTR i) { return *static_cast<const SEEG_CONTACT*>(p.contacts.GetAt(i)); }

// Writes x, y and z and leaves the fourth component of a probe point as it was.
void setPoint(double* p, double x, double y, double z) {
  p[0] = x;
  p[1] = y;
  p[2] = z;
}

// A probe that holds values other than the defaults and the fixtures' values.
void fillOld(CSeegProbeqv& p) {
  // The new probe's two contacts make setProbeMode ask before it replaces them. This recorder
  // answers yes and ends with the function, so a recorder created later by the test starts without
  // this question.
  testsupport::MessageBoxRecorder boxes(IDYES);
  // Has to come before the assignments below: setProbeMode sets the diameter to 0.8 and the
  // contact distance to 3.5 and drops the current contact, which would undo 0.9, 4.5 and index 3.
  // The active length is left at its result, 7 * 3.5 + 2 = 26.5.
  p.setProbeMode(1);  // eight contacts
  p.diameter = 0.9;
  p.contactDist = 4.5;
  setPoint(p.basePoint, 90, 91, 92);
  setPoint(p.tipPoint, 93, 94, 95);
  p.crntContactIdx = 3;
  p.probeType = 5;
  p.baseSet = 1;
  p.spareFlag = 6;
  p.visible = 0;
  p.probeSize2D = 7;
  p.probeColor = 0x123456;
  p.contactColor = 0x654321;
  p.contactSize3D = 8.5;
  p.contactPenSize = 9;
  p.probeName = "Old";
  p.probeDesc = "OldDesc";
}

// The tag is a parameter so that a test can put a wrong one before an otherwise readable body.
Bytes header(int version, const std::u16string& tag = u"SEEGPROBE") { return Bytes().str(tag).i32(version); }

// The four points interleaved by component: base, tip, extend, spare for x, then y, z, w.
Bytes points() {
  Bytes b;
  for (int k = 0; k < 4; ++k) {
    // The hundreds digit tells the point and the units digit the component: the sequence runs 100,
    // 200, 300, 400, 101, 201 and so on up to 403. A reader that took the points one after another
    // would put 200 into the base's y, where 101 belongs.
    for (int p = 0; p < 4; ++p) b.f64(100.0 * (p + 1) + k);
  }
  return b;
}

// Reads the pattern of points() back by point; the tip's y, for example, has to be 100 * 2 + 1 =
// 201.
void expectPoints(const CSeegProbe& p) {
  const double* pts[] = {p.basePoint, p.tipPoint, p.extendPoint, p.sparePoint};
  for (int i = 0; i < 4; ++i) {
    for (int k = 0; k < 4; ++k) EXPECT_EQ(pts[i][k], 100.0 * (i + 1) + k) << "point " << i << " component " << k;
  }
}

// The leading 1 is the presence value of a filled slot. The contact's list row has no place in the
// record.
Bytes contact(int spare, int chnl, double x, double y, double z, double size, const std::u16string& name,
              const std::u16string& chnlName) {
  return Bytes().i32(1).i32(spare).i32(chnl).f64(x).f64(y).f64(z).f64(size).str(name).str(chnlName);
}

// The layout of version 20170923 after the header. Nearly every field has its own value, so two
// fields read in the wrong order show up in the comparison.
Bytes body20170923(int crnt, bool emptySlot) {
  Bytes b;
  b.f64(1.1).f64(2.2).f64(3.3).f64(4.4).f64(5.5).f64(6.6).append(points()).f64(7.7).i32(crnt);
  // The count is 64 bits wide and counts slots, not contacts: with the empty slot it is 3 although
  // two contacts follow.
  b.i64(emptySlot ? 3 : 2);
  b.append(contact(11, 12, 13.5, 14.5, 15.5, 16.5, u"K1", u"EEG001"));
  // The empty slot lies between the two contacts, so a reader that expected fields after the 0
  // would take K2's data out of step.
  if (emptySlot) b.i32(0);
  b.append(contact(21, 22, 23.5, 24.5, 25.5, 26.5, u"K2", u"EEG002"));
  // In order: probe type, base set, tip set, spare flag, visible, 2D size, probe colour, show
  // contacts, contact colour. The neighbouring base and tip flags are 1 and 0, so swapping them is
  // noticed.
  b.i32(31).i32(1).i32(0).i32(34).i32(1).i32(36).u32(0x00030201).i32(0).u32(0x00060504);
  b.f64(8.8).i32(41).i32(42).str(u"Probe A").str(u"Left hippocampus");
  return b;
}

// The layout of version 20160216 after the header. It has no contacts, diameter or lengths; it
// carries a counted run of integers that the reader has to step over to reach the colour and the
// names.
Bytes body20160216(int crnt, int ignoredCount) {
  Bytes b = points();
  b.f64(12.5).i32(0).i32(crnt).i32(ignoredCount);
  for (int i = 0; i < ignoredCount; ++i) b.i32(1000 + i);
  return b.u32(0x00ABCDEF).str(u"Old probe").str(u"Old desc").i32(0);
}

}  // namespace

TEST(SeegProbe, NewProbeHasTheUserDefinedRow) {
  // No answer is prepared, since building a probe must not ask anything.
  testsupport::MessageBoxRecorder boxes;
  CSeegProbeqv p;
  EXPECT_EQ(boxes.count(), 0u);
  ASSERT_EQ(p.getContactCount(), 2);
  EXPECT_EQ(at(p, 0).cntctName, "Contact1");
  EXPECT_EQ(at(p, 1).cntctName, "Contact2");
  EXPECT_EQ(at(p, 0).pos[0], 0.0);
  EXPECT_EQ(at(p, 1).pos[0], 3.5);
  EXPECT_EQ(at(p, 1).pos[1], 0.0);
  EXPECT_EQ(at(p, 1).chnlId, -1);
  EXPECT_EQ(at(p, 1).size, 3.0);
  // The starting length is not worked out from the two contacts: the formula of the fixed probe
  // types would give 1 * 3.5 + 2 = 5.5 for them.
  EXPECT_EQ(p.activeLen, 33.5);
  EXPECT_EQ(p.activeLenPlus10, 43.5);
  EXPECT_EQ(p.activeLenPlus50, 83.5);
  EXPECT_EQ(p.crntContactIdx, 0);
  EXPECT_EQ(p.probeColor, 0x00FA0000u);
  EXPECT_EQ(p.contactColor, 0x00FA00FAu);
  EXPECT_EQ(p.basePoint[3], 3.0);
  EXPECT_EQ(p.extendPoint[0], -0.8);
  EXPECT_EQ(p.probeName, "SEEG Probe");
  EXPECT_EQ(p.probeDesc, "SEEG depth electrodes");
}

TEST(SeegProbe, LoadsHandBuiltCurrentVersionOverOldValues) {
  CSeegProbeqv p;
  fillOld(p);
  // Starts at 1 so that the 0 checked below must have been written by the load. It shows that the
  // record was read to its last byte.
  ULONGLONG left = 1;
  ASSERT_EQ(handbytes::load(p, &CSeegProbeqv::serializeqv, header(20170923).append(body20170923(1, true)).b, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(p.diameter, 1.1);
  EXPECT_EQ(p.contactDist, 2.2);
  EXPECT_EQ(p.contactLen, 3.3);
  EXPECT_EQ(p.activeLen, 4.4);
  EXPECT_EQ(p.activeLenPlus10, 5.5);
  EXPECT_EQ(p.activeLenPlus50, 6.6);
  expectPoints(p);
  EXPECT_EQ(p.extendPercent, 7.7);
  EXPECT_EQ(p.crntContactIdx, 1);
  ASSERT_EQ(p.getContactCount(), 2);  // the empty slot is not restored; the eight old contacts are gone
  EXPECT_EQ(at(p, 0).spareId, 11);
  EXPECT_EQ(at(p, 0).chnlId, 12);
  EXPECT_EQ(at(p, 0).pos[0], 13.5);
  EXPECT_EQ(at(p, 0).pos[1], 14.5);
  EXPECT_EQ(at(p, 0).pos[2], 15.5);
  EXPECT_EQ(at(p, 0).size, 16.5);
  EXPECT_EQ(at(p, 0).cntctName, "K1");
  EXPECT_EQ(at(p, 0).chnlName, "EEG001");
  // The row is not in the record, so a restored contact has -1.
  EXPECT_EQ(at(p, 0).listRow, -1);
  EXPECT_EQ(at(p, 1).chnlId, 22);
  EXPECT_EQ(at(p, 1).pos[2], 25.5);
  EXPECT_EQ(at(p, 1).chnlName, "EEG002");
  EXPECT_EQ(p.probeType, 31);
  EXPECT_EQ(p.baseSet, 1);
  EXPECT_EQ(p.tipSet, 0);
  EXPECT_EQ(p.spareFlag, 34);
  EXPECT_EQ(p.visible, 1);
  EXPECT_EQ(p.probeSize2D, 36);
  EXPECT_EQ(p.probeColor, 0x00030201u);
  EXPECT_EQ(p.showContacts, 0);
  EXPECT_EQ(p.contactColor, 0x00060504u);
  EXPECT_EQ(p.contactSize3D, 8.8);
  EXPECT_EQ(p.contactSize2D, 41);
  EXPECT_EQ(p.contactPenSize, 42);
  EXPECT_EQ(p.probeName, "Probe A");
  EXPECT_EQ(p.probeDesc, "Left hippocampus");
}

TEST(SeegProbe, StoresTheHandBuiltLayout) {
  // Built without an empty slot because loading drops such slots, and the stored bytes could then
  // not equal the input.
  const auto fixture = header(20170923).append(body20170923(1, false)).b;
  CSeegProbeqv p;
  ASSERT_EQ(handbytes::load(p, &CSeegProbeqv::serializeqv, fixture), 1);
  int result = 0;
  EXPECT_EQ(handbytes::store(p, &CSeegProbeqv::serializeqv, &result), fixture);
  EXPECT_EQ(result, 1);
  // An empty slot is written as a lone presence value 0.
  p.contacts.InsertAt(1, nullptr);
  // The null moves K2 to index 2, and the written count rises from 2 to 3 while the current index
  // stays 1.
  EXPECT_EQ(handbytes::store(p, &CSeegProbeqv::serializeqv), header(20170923).append(body20170923(1, true)).b);
}

TEST(SeegProbe, NewProbeStoresAndLoadsBackUnchanged) {
  CSeegProbeqv a;
  const auto bytes = handbytes::store(a, &CSeegProbeqv::serializeqv);
  CSeegProbeqv b;
  // With old values in `b`, a stored field that the load skipped would come out of the second
  // store as a byte difference.
  fillOld(b);
  ASSERT_EQ(handbytes::load(b, &CSeegProbeqv::serializeqv, bytes), 1);
  EXPECT_EQ(handbytes::store(b, &CSeegProbeqv::serializeqv), bytes);
  ASSERT_EQ(b.getContactCount(), 2);
  EXPECT_EQ(at(b, 1).cntctName, "Contact2");
  EXPECT_EQ(b.crntContactIdx, 0);
}

TEST(SeegProbe, LoadedCurrentContactIsKeptAsStored) {
  // The list has two contacts, so 0 and 1 name one and the others do not, yet the load neither
  // clamps nor rejects them. With -1 stored, the index equals the argument that asks for the
  // current contact, and the lookup still has to end in null.
  for (const int stored : {0, 1, 2, 1000, -1, -7}) {
    CSeegProbeqv p;
    ASSERT_EQ(handbytes::load(p, &CSeegProbeqv::serializeqv, header(20170923).append(body20170923(stored, false)).b), 1);
    EXPECT_EQ(p.crntContactIdx, stored);
    // The current contact beyond the list is no contact, never a read past it.
    EXPECT_EQ(p.getContact(-1) != nullptr, stored == 0 || stored == 1) << "stored " << stored;
  }
}

TEST(SeegProbe, OlderVersionReadsPointsColourNamesAndKeepsTheRest) {
  struct Case {
    const char* name;
    int crnt;
    int ignored;
    int wantCrnt;  // the probe keeps its eight contacts
  };
  // The ignored run is tried empty and filled, because a wrong step over it would spoil the colour
  // and names behind it. Index 40 lies past the eight kept contacts and is still taken as stored.
  const Case cases[] = {
      {"no ignored values", 2, 0, 2},
      {"three ignored values", 5, 3, 5},
      {"current contact beyond the kept contacts", 40, 1, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CSeegProbeqv p;
    fillOld(p);
    ULONGLONG left = 1;
    ASSERT_EQ(handbytes::load(p, &CSeegProbeqv::serializeqv, header(20160216).append(body20160216(c.crnt, c.ignored)).b, &left), 1);
    EXPECT_EQ(left, 0u);
    expectPoints(p);
    EXPECT_EQ(p.extendPercent, 12.5);
    EXPECT_EQ(p.crntContactIdx, c.wantCrnt);
    EXPECT_EQ(p.probeColor, 0x00ABCDEFu);
    EXPECT_EQ(p.probeName, "Old probe");
    EXPECT_EQ(p.probeDesc, "Old desc");
    EXPECT_EQ(p.visible, 0);
    // Not in this version: kept.
    ASSERT_EQ(p.getContactCount(), 8);
    EXPECT_EQ(at(p, 7).cntctName, "Contact8");
    EXPECT_EQ(p.diameter, 0.9);
    EXPECT_EQ(p.contactDist, 4.5);
    // Comes from fillOld's eight contacts, 7 * 3.5 + 2, and shows that loading this version does
    // not recompute the lengths.
    EXPECT_EQ(p.activeLen, 26.5);
    EXPECT_EQ(p.probeType, 5);
    EXPECT_EQ(p.baseSet, 1);
    EXPECT_EQ(p.spareFlag, 6);
    EXPECT_EQ(p.probeSize2D, 7);
    EXPECT_EQ(p.contactColor, 0x654321u);
    EXPECT_EQ(p.contactSize3D, 8.5);
    EXPECT_EQ(p.contactPenSize, 9);
  }
}

TEST(SeegProbe, RefusedRecordsShowTheirMessageAndLeaveTheProbe) {
  struct Case {
    const char* name;
    Bytes bytes;
    const char* message;
  };
  // The bodies are well formed, so the header alone causes the refusal. The wrong tag is the right
  // one plus a letter, which a prefix comparison would accept, and 20170922 lies between the two
  // readable versions, which a range check would accept.
  const Case cases[] = {
      {"other tag", header(20170923, u"SEEGPROBES").append(body20170923(0, false)),
       "The opened file is not SEEG Probe file or corrupted!"},
      {"version between the two", header(20170922).append(body20170923(0, false)), "Wrong file SEEG Probe format!!?"},
      {"newer version", header(20200101).append(body20170923(0, false)), "Wrong file SEEG Probe format!!?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CSeegProbeqv p;
    fillOld(p);
    // Created after fillOld so that the single message counted below belongs to the load.
    testsupport::MessageBoxRecorder boxes;
    EXPECT_EQ(handbytes::load(p, &CSeegProbeqv::serializeqv, c.bytes.b), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), c.message);
    EXPECT_EQ(p.getContactCount(), 8);
    EXPECT_EQ(p.tipPoint[0], 93.0);
    EXPECT_EQ(p.probeName, "Old");
  }
}

TEST(SeegProbe, CountsBeyondTheFileThrowBeforeAllocating) {
  Bytes current = header(20170923);
  // Announces 2^40 slots with a single integer behind the count.
  current.f64(1).f64(2).f64(3).f64(4).f64(5).f64(6).append(points()).f64(7).i32(0).i64(1LL << 40).i32(1);
  // The same for the older layout: its run of ignored integers claims the largest 32-bit count.
  Bytes older = header(20160216).append(points()).f64(1).i32(0).i32(0).i32(0x7FFFFFFF).i32(1);
  for (const Bytes* b : {&current, &older}) {
    CSeegProbeqv p;
    // A count that the data cannot satisfy leaves as an exception, not as result 0 with a message
    // as for a wrong header.
    EXPECT_THROW(handbytes::load(p, &CSeegProbeqv::serializeqv, b->b), CArchiveException);
  }
}

TEST(SeegProbe, ProbeTypesSetContactsAndLengths) {
  struct Case {
    int mode;
    int contacts;
    double activeLen;
  };
  // Each length is the span between the outer contacts plus the contact length of 2: mode 3 has
  // twelve contacts, so 11 * 3.5 + 2 = 40.5.
  const Case cases[] = {{1, 8, 26.5}, {2, 10, 33.5}, {3, 12, 40.5}, {4, 16, 54.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    CSeegProbeqv p;
    // Values that the call has to replace. The row below is spaced by 3.5, so for these modes the
    // earlier distance of 9 must not enter the positions.
    p.contactDist = 9.0;
    p.diameter = 2.0;
    testsupport::MessageBoxRecorder boxes;
    boxes.answer(IDYES);
    ASSERT_EQ(p.setProbeMode(c.mode), 1);
    ASSERT_EQ(boxes.count(), 1u);  // a new probe has two contacts
    EXPECT_EQ(boxes.last(), "Delete the existing contacts and set new?!");
    EXPECT_EQ(boxes.types()[0] & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
    ASSERT_EQ(p.getContactCount(), c.contacts);
    for (int i = 0; i < c.contacts; ++i) {
      CString name;
      name.Format(CString("Contact%d"), i + 1);
      EXPECT_EQ(at(p, i).cntctName, name);
      EXPECT_EQ(at(p, i).pos[0], 3.5 * i);
      EXPECT_EQ(at(p, i).pos[1], 1.0);
      EXPECT_EQ(at(p, i).pos[2], 1.0);
    }
    EXPECT_EQ(p.activeLen, c.activeLen);
    EXPECT_EQ(p.activeLen, (c.contacts - 1) * 3.5 + 2.0);
    EXPECT_EQ(p.activeLenPlus10, c.activeLen + 10);
    EXPECT_EQ(p.activeLenPlus50, c.activeLen + 50);
    EXPECT_EQ(p.contactDist, 3.5);
    EXPECT_EQ(p.diameter, 0.8);
    EXPECT_EQ(p.contactLen, 2.0);
    // The mode number is not recorded in probeType, which keeps its value from before the call.
    EXPECT_EQ(p.probeType, 0);
  }
}

TEST(SeegProbe, UnknownProbeTypeIsTheUserDefinedRowAtTheTip) {
  CSeegProbeqv p;
  setPoint(p.tipPoint, 1, 2, 3);
  p.contactDist = 5.0;
  p.activeLen = 1.0;
  testsupport::MessageBoxRecorder boxes(IDYES);
  // 9 is none of the modes 1 to 4 and still succeeds: it gives the two-contact row, starting at
  // the tip and running along x.
  ASSERT_EQ(p.setProbeMode(9), 1);
  ASSERT_EQ(p.getContactCount(), 2);
  EXPECT_EQ(at(p, 0).pos[0], 1.0);
  // The row is placed before the distance is reset: 1 + 5 = 6. With the new distance of 3.5 it
  // would be 4.5.
  EXPECT_EQ(at(p, 1).pos[0], 6.0);  // the distance before the call
  EXPECT_EQ(at(p, 1).pos[1], 2.0);
  EXPECT_EQ(at(p, 1).pos[2], 3.0);
  EXPECT_EQ(p.contactDist, 3.5);
  EXPECT_EQ(p.activeLen, 33.5);
  EXPECT_EQ(p.activeLenPlus50, 83.5);
}

TEST(SeegProbe, DecliningTheQuestionChangesNothing) {
  CSeegProbeqv p;
  p.contactDist = 5.0;
  // Answers both calls with no. The question comes before any change, so the distance stays 5 and
  // becomes neither 3.5 nor 2.
  testsupport::MessageBoxRecorder boxes(IDNO);
  EXPECT_EQ(p.setProbeMode(4), 0);
  EXPECT_EQ(p.setUserContact(5, 2.0), 0);
  EXPECT_EQ(boxes.count(), 2u);
  EXPECT_EQ(p.getContactCount(), 2);
  EXPECT_EQ(p.contactDist, 5.0);
  EXPECT_EQ(p.activeLen, 33.5);
}

TEST(SeegProbe, SingleContactStaysAndTheNewRowFollowsIt) {
  CSeegProbeqv p;
  // The contact is freed here because removing the slot drops just the pointer. Both steps are
  // needed, or the probe would keep a pointer to a freed contact.
  delete static_cast<SEEG_CONTACT*>(p.contacts.GetAt(1));
  p.contacts.RemoveAt(1);
  testsupport::MessageBoxRecorder boxes;
  ASSERT_EQ(p.setProbeMode(1), 1);
  // Two contacts raise the question, a single one does not; it is then kept and the new row is
  // appended, 1 + 8 = 9.
  EXPECT_EQ(boxes.count(), 0u);
  ASSERT_EQ(p.getContactCount(), 9);
  EXPECT_EQ(at(p, 0).cntctName, "Contact1");
  EXPECT_EQ(at(p, 0).pos[1], 0.0);  // the kept contact
  // Numbering starts again at 1 for the new row, so names can repeat within a probe.
  EXPECT_EQ(at(p, 1).cntctName, "Contact1");
  EXPECT_EQ(at(p, 1).pos[1], 1.0);
}

TEST(SeegProbe, ContactPositionsRunFromTheTipTowardsTheBaseAndBeyond) {
  CSeegProbeqv p;
  testsupport::MessageBoxRecorder boxes(IDYES);
  p.setUserContact(4, 1.0);  // four contacts
  // Set after setUserContact, which stores its own distance argument of 1.0 in this field.
  p.contactDist = 3.5;
  setPoint(p.tipPoint, 0, 0, 0);
  setPoint(p.basePoint, 0, 0, 10);
  p.baseSet = p.tipSet = 1;
  // Drops the questions of the setup, so the count below speaks for computeContactPos alone.
  boxes.clear();
  EXPECT_EQ(p.computeContactPos(), 1);
  EXPECT_EQ(boxes.count(), 0u);
  // Contact i lies i * 3.5 from the tip in the direction of the base. The fourth, at 10.5, passes
  // the base at 10: the line is not cut off there.
  const double z[] = {0.0, 3.5, 7.0, 10.5};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(at(p, i).pos[2], z[i], 1e-12);
    EXPECT_EQ(at(p, i).pos[0], 0.0);
  }
}

TEST(SeegProbe, ContactPositionsWithTipOnBaseReportEveryFailureAndAnswerZero) {
  CSeegProbeqv p;
  testsupport::MessageBoxRecorder boxes(IDYES);
  p.setProbeMode(1);
  setPoint(p.tipPoint, 5, 5, 5);
  setPoint(p.basePoint, 5, 5, 5);
  p.baseSet = p.tipSet = 1;
  boxes.clear();
  EXPECT_EQ(p.computeContactPos(), 0);
  // The first of the eight contacts needs no direction, while each of the other seven fails and
  // reports for itself; the loop does not stop at the first failure.
  ASSERT_EQ(boxes.count(), 7u);
  for (const CString& t : boxes.texts()) EXPECT_EQ(t, "Calculate SEEG Probe error!");
  EXPECT_EQ(at(p, 0).pos[0], 5.0);  // the first takes the tip
  // 3 * 3.5 from setProbeMode, so a failed contact is not overwritten.
  EXPECT_EQ(at(p, 3).pos[0], 10.5);  // the others keep their positions
}

TEST(SeegProbe, ContactPositionsAskAboutUnsetPoints) {
  struct Case {
    int baseSet, tipSet;
    std::vector<int> answers;
    std::vector<const char*> questions;
    int result;
  };
  const char* base = "SEEG Probe base position has not been set! Continue?";
  const char* tip = "SEEG Probe tip position has not been set! Continue?";
  // The base is asked about before the tip, and a no to either ends the call with 0. A point that
  // is set raises no question.
  const Case cases[] = {
      {0, 1, {IDNO}, {base}, 0},
      {1, 0, {IDNO}, {tip}, 0},
      {0, 0, {IDYES, IDNO}, {base, tip}, 0},
      {0, 0, {IDYES, IDYES}, {base, tip}, 1},
  };
  for (const Case& c : cases) {
    CSeegProbeqv p;
    setPoint(p.tipPoint, 7, 0, 0);
    setPoint(p.basePoint, 7, 10, 0);
    p.baseSet = c.baseSet;
    p.tipSet = c.tipSet;
    testsupport::MessageBoxRecorder boxes;
    for (int a : c.answers) boxes.answer(a);
    EXPECT_EQ(p.computeContactPos(), c.result);
    ASSERT_EQ(boxes.count(), c.questions.size());
    for (size_t i = 0; i < c.questions.size(); ++i) EXPECT_EQ(boxes.texts()[i], c.questions[i]);
    // On success the first contact takes the tip's x of 7 and the second lies 3.5 along y towards
    // the base. After a no, both keep the positions of a new probe.
    EXPECT_EQ(at(p, 0).pos[0], c.result ? 7.0 : 0.0);
    EXPECT_EQ(at(p, 1).pos[1], c.result ? 3.5 : 0.0);
  }
}

TEST(SeegProbe, PointingMarkAndDistances) {
  CSeegProbeqv p;
  p.extendPercent = 10;
  setPoint(p.basePoint, 0, 0, 0);
  setPoint(p.tipPoint, 0, 0, 50);
  p.extendPoint[3] = 4.25;
  EXPECT_EQ(p.computeExtend(), 1);
  EXPECT_EQ(p.extendPoint[0], 0.0);
  // Ten percent of the 50 between base and tip is 5, added beyond the tip.
  EXPECT_EQ(p.extendPoint[2], 55.0);
  EXPECT_EQ(p.extendPoint[3], 4.25);

  double out[3] = {9, 9, 9};
  // Here the 5 is a length and not a percentage; the result agrees because 10 percent of 50 is
  // also 5.
  EXPECT_EQ(p.extendTip2Dist(5, out), 1);
  EXPECT_NEAR(out[2], 55.0, 1e-12);
  // Result 0 does not mean that the output is untouched: a distance of 0 writes the tip itself.
  EXPECT_EQ(p.extendTip2Dist(0, out), 0);
  EXPECT_EQ(out[2], 50.0);  // the tip
}

TEST(SeegProbe, BaseSideDistanceCountsFromTheLastContact) {
  CSeegProbeqv p;
  testsupport::MessageBoxRecorder boxes(IDYES);
  p.setProbeMode(2);
  setPoint(p.tipPoint, 0, 0, 0);
  setPoint(p.basePoint, 0, 100, 0);
  double out[3] = {};
  EXPECT_EQ(p.extendBas2Dist(2, out), 1);
  // The last of ten contacts lies 9 * 3.5 = 31.5 from the tip, and 2 more towards the base gives
  // 33.5.
  EXPECT_NEAR(out[1], 33.5, 1e-12);
  EXPECT_EQ(out[0], 0.0);

  setPoint(p.basePoint, 0, 0, 0);  // tip on base
  boxes.clear();
  EXPECT_EQ(p.extendBas2Dist(2, out), 0);
  EXPECT_EQ(boxes.last(), "Calculate SEEG Probe error!");
  setPoint(p.basePoint, 4, 5, 6);
  // 31.5 - 100 is negative. The answer is 0 and the output becomes the base, whereas
  // extendTip2Dist falls back to the tip.
  EXPECT_EQ(p.extendBas2Dist(-100, out), 0);
  EXPECT_EQ(out[2], 6.0);  // the base
}

TEST(SeegProbe, LerpByDistance) {
  CSeegProbeqv p;
  const double from[3] = {1, 1, 1};
  const double to[3] = {1, 1, 5};
  double out[3] = {7, 7, 7};
  // The third argument is a length, not a fraction: from z = 1 towards 5, a distance of 10 ends at
  // 11.
  EXPECT_EQ(p.lerpByDistance(from, to, 10, out), 1);  // beyond `to`, on the same line
  EXPECT_EQ(out[2], 11.0);
  EXPECT_EQ(p.lerpByDistance(from, to, 0, out), 0);
  EXPECT_EQ(out[2], 1.0);
  double kept[3] = {7, 7, 7};
  // Two different zero results: distance 0 copies the start point into the output, but equal end
  // points give no direction and leave the output alone.
  EXPECT_EQ(p.lerpByDistance(from, from, 2, kept), 0);
  EXPECT_EQ(kept[0], 7.0);
}

TEST(SeegProbe, GetContactChecksTheIndex) {
  CSeegProbeqv p;
  // -1 stands for the current contact, which is index 0 in a new probe; other negative values are
  // plain out of range.
  EXPECT_EQ(p.getContact(-1), p.getContact(0));
  EXPECT_NE(p.getContact(1), nullptr);
  EXPECT_EQ(p.getContact(2), nullptr);
  EXPECT_EQ(p.getContact(-2), nullptr);
  p.crntContactIdx = 5;
  EXPECT_EQ(p.getContact(-1), nullptr);
  // Emptying the list also sets the current index to -1, so the stale 5 cannot point at a contact
  // added later.
  EXPECT_EQ(p.cleanContacts(), 1);
  EXPECT_EQ(p.crntContactIdx, -1);
  EXPECT_EQ(p.getContact(-1), nullptr);
  EXPECT_EQ(p.getContact(0), nullptr);
}

TEST(SeegProbe, UserContacts) {
  CSeegProbeqv p;
  setPoint(p.tipPoint, 0, 0, 0);
  // A 30-40-50 triangle, so the direction from tip to base is (0.6, 0.8, 0).
  setPoint(p.basePoint, 30, 40, 0);  // 50 away
  p.activeLen = 1.5;
  p.probeType = 3;
  {
    testsupport::MessageBoxRecorder boxes;
    // A count or a distance of 0 is refused before the question about replacing contacts.
    EXPECT_EQ(p.setUserContact(0, 2.0), 0);
    EXPECT_EQ(p.setUserContact(3, 0.0), 0);
    EXPECT_EQ(boxes.count(), 0u);
  }
  testsupport::MessageBoxRecorder boxes;
  boxes.answer(IDYES);  // replace the two contacts
  boxes.answer(IDYES);  // tip not set: go on
  ASSERT_EQ(p.setUserContact(3, 5.0), 3);
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.texts()[1], "SEEG Probe tip position should be obtained before adding contacts, Continue?");
  EXPECT_EQ(p.contactDist, 5.0);
  EXPECT_EQ(at(p, 0).cntctName, "UserCntct1");
  EXPECT_EQ(at(p, 2).cntctName, "UserCntct3");
  // One distance of 5 along the direction gives (3, 4); the third contact, at 10, has x = 6.
  EXPECT_NEAR(at(p, 1).pos[0], 3.0, 1e-12);
  EXPECT_NEAR(at(p, 1).pos[1], 4.0, 1e-12);
  EXPECT_NEAR(at(p, 2).pos[0], 6.0, 1e-12);
  EXPECT_EQ(p.activeLen, 1.5);
  EXPECT_EQ(p.probeType, 3);

  // Tip on base: each later contact keeps its first position along x.
  setPoint(p.basePoint, 0, 0, 0);
  // With the tip marked as set, its question disappears, so the two boxes are the replacement
  // question and the calculation error.
  p.tipSet = 1;
  boxes.clear();
  boxes.answer(IDYES);
  ASSERT_EQ(p.setUserContact(2, 4.0), 2);
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.last(), "Calculate SEEG Probe error!");
  // 1 * 4.0 along x. The failed direction is reported, but the call still returns the number of
  // contacts made.
  EXPECT_EQ(at(p, 1).pos[0], 4.0);
}

TEST(SeegProbe, AssignmentCopiesEveryFieldWithOwnContacts) {
  auto src = std::make_unique<CSeegProbeqv>();
  fillOld(*src);
  {
    testsupport::MessageBoxRecorder boxes(IDYES);
    // Replaces the contacts and resets diameter and current index after fillOld, but leaves
    // probeType at 5, which explains the values expected of the copy.
    src->setProbeMode(3);
  }
  static_cast<SEEG_CONTACT*>(src->contacts.GetAt(4))->chnlId = 44;
  static_cast<SEEG_CONTACT*>(src->contacts.GetAt(4))->listRow = 3;
  static_cast<SEEG_CONTACT*>(src->contacts.GetAt(4))->chnlName = "EEG044";
  src->sparePoint[1] = 2.5;
  src->extendPercent = 3.25;
  src->tipSet = 1;
  src->showContacts = 0;
  src->contactSize2D = 5;

  CSeegProbeqv dst;
  dst = *src;
  // The source and its contacts are gone before the checks, so a copy that shared contact pointers
  // would read freed memory here.
  src.reset();
  ASSERT_EQ(dst.getContactCount(), 12);
  EXPECT_EQ(at(dst, 11).cntctName, "Contact12");
  EXPECT_EQ(at(dst, 4).chnlId, 44);
  EXPECT_EQ(at(dst, 4).listRow, 3);
  EXPECT_EQ(at(dst, 4).chnlName, "EEG044");
  EXPECT_EQ(dst.probeSize2D, 7);
  EXPECT_EQ(dst.diameter, 0.8);
  EXPECT_EQ(dst.activeLen, 40.5);
  EXPECT_EQ(dst.basePoint[2], 92.0);
  EXPECT_EQ(dst.tipPoint[0], 93.0);
  EXPECT_EQ(dst.sparePoint[1], 2.5);
  EXPECT_EQ(dst.extendPercent, 3.25);
  EXPECT_EQ(dst.crntContactIdx, -1);  // the source's, after its contacts were replaced
  EXPECT_EQ(dst.probeType, 5);
  EXPECT_EQ(dst.baseSet, 1);
  EXPECT_EQ(dst.tipSet, 1);
  EXPECT_EQ(dst.spareFlag, 6);
  EXPECT_EQ(dst.visible, 0);
  EXPECT_EQ(dst.probeColor, 0x123456u);
  EXPECT_EQ(dst.showContacts, 0);
  EXPECT_EQ(dst.contactColor, 0x654321u);
  EXPECT_EQ(dst.contactSize3D, 8.5);
  EXPECT_EQ(dst.contactSize2D, 5);
  EXPECT_EQ(dst.contactPenSize, 9);
  EXPECT_EQ(dst.probeName, "Old");
  EXPECT_EQ(dst.probeDesc, "OldDesc");
}

TEST(SeegProbe, SelfAssignmentKeepsTheContacts) {
  CSeegProbeqv p;
  fillOld(p);
  CSeegProbeqv& alias = p;
  // An assignment that emptied the target's contacts before copying would lose them here, because
  // source and target are the same object.
  p = alias;
  ASSERT_EQ(p.getContactCount(), 8);
  EXPECT_EQ(at(p, 7).cntctName, "Contact8");
  EXPECT_EQ(p.probeName, "Old");
}

TEST(SeegProbe, ColourChoosersArePresetAndKeepTheColourOnCancel) {
  CSeegProbeqv p;
  // The scripted replies are used up in call order: two for the probe colour, then one for the
  // contact colour.
  testsupport::ColorDialogScript colours;
  colours.choose(RGB(1, 2, 3));
  colours.cancel();
  colours.choose(RGB(4, 5, 6));
  EXPECT_EQ(p.setupProbeColor(), 1);
  EXPECT_EQ(p.probeColor, RGB(1, 2, 3));
  EXPECT_EQ(p.setupProbeColor(), 0);
  EXPECT_EQ(p.probeColor, RGB(1, 2, 3));
  EXPECT_EQ(p.setupContactColor(), 1);
  EXPECT_EQ(p.contactColor, RGB(4, 5, 6));
  ASSERT_EQ(colours.initialColors().size(), 3u);
  EXPECT_EQ(colours.initialColors()[0], 0x00FA0000u);
  // The second dialog opens with the colour chosen in the first, so the preset follows the current
  // field and not the default.
  EXPECT_EQ(colours.initialColors()[1], RGB(1, 2, 3));
  EXPECT_EQ(colours.initialColors()[2], 0x00FA00FAu);
}
