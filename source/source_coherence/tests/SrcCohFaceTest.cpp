/*
 * Checks a set of coherence items: the current item and slice, value ranges, removal of weak
 * items, link widths and the file form in two versions. Most sets are built by a helper that gives
 * an item one value at all its slices, so reading slice 0 is enough to tell which items are left.
 * File tests compare whole byte streams or go through scripted file dialogs, with messages counted
 * by a recorder. The failure tests also check what the set holds afterwards, since a failed open
 * must not disturb it.
 */
#include "source/source_coherence/SrcCohFace.h"

#include "afx/Archive.h"
#include "afx/Exception.h"
#include "afxui/CommonDialogs.h"
#include "source/source_coherence/SrcCohData.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

using testsupport::Bytes;

namespace {

std::vector<BYTE> fixture(const char* name) {
  return testsupport::readFileBytes(std::string(SORAVEX_SRCCOH_TEST_DATA) + "/" + name);
}

// Appends items whose value at every slice is the given one.
void addItems(CSrcCohFaceqv& f, std::initializer_list<double> values, int slices = 3) {
  for (double v : values) {
    // The call appends an item and returns its value buffer, which is filled in place. It also
    // makes the new item current, which later tests count on.
    double* p = f.addSrcCohDataPt(slices, true);
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < slices; ++i) p[i] = v;
  }
}

std::vector<double> shownValues(const CSrcCohFaceqv& f) {
  std::vector<double> v;
  for (int64_t i = 0; i < f.getCohDataPtsTotal(); ++i) v.push_back(f.getSrcCohData(i)->getCohV(0));
  return v;
}

// TempDir ends with a path separator, so the leaf is appended directly.
std::string tempPath(const char* leaf) { return testing::TempDir() + leaf; }

}  // namespace

TEST(SrcCohFace, NewSetAndEmptyNavigation) {
  CSrcCohFaceqv f;
  EXPECT_EQ(f.getCohDataPtsTotal(), 0);
  EXPECT_EQ(f.getCohDataIDCrnt(), 0);
  EXPECT_EQ(f.name, CString("Source wave network"));
  EXPECT_EQ(f.getCohAnaData(-1), nullptr);
  EXPECT_EQ(f.getSrcCohData(-1), nullptr);
  EXPECT_EQ(f.getNextCohAnaData(1), nullptr);
  EXPECT_EQ(f.getNextSlice(), 0);
  EXPECT_EQ(f.checkCorrectSrcCohSlices(), 0);
  // Both start at 5 to show that an empty set writes zeros even though it returns 0.
  double lo = 5, hi = 5;
  EXPECT_EQ(f.getSrcCohRange(lo, hi), 0);
  EXPECT_EQ(lo, 0.0);
  EXPECT_EQ(hi, 0.0);
  // Setting an index on an empty set leaves -1, while a new set starts at 0.
  EXPECT_EQ(f.setCohDataIDCrnt(3), 0);
  EXPECT_EQ(f.getCohDataIDCrnt(), -1);
  EXPECT_EQ(f.getCoh2PtsListID(0), -1);
  EXPECT_EQ(f.setCohPtShow(0, false), 0);
  EXPECT_EQ(f.deleteCohPts(0, true), 0);
}

TEST(SrcCohFace, CurrentItemClampsAndWraps) {
  CSrcCohFaceqv f;
  addItems(f, {0.1, 0.2, 0.3});
  EXPECT_EQ(f.getCohDataIDCrnt(), 2);
  // Three items end at index 2, so 7 is pulled back to 2 and the call still returns 1.
  EXPECT_EQ(f.setCohDataIDCrnt(7), 1);
  EXPECT_EQ(f.getCohDataIDCrnt(), 2);
  // Forward from the last item wraps to the first, but backward from the first stays there. The
  // current index moves along with both calls.
  EXPECT_EQ(f.getNextCohAnaData(1), f.getSrcCohData(0));
  EXPECT_EQ(f.getNextCohAnaData(-1), f.getSrcCohData(0));
  EXPECT_EQ(f.getCohDataIDCrnt(), 0);
  EXPECT_EQ(f.getCohAnaData(-5), f.getSrcCohData(0));
  // The two getters treat an index past the end differently: this one falls back to the last item,
  // getSrcCohData returns null.
  EXPECT_EQ(f.getCohAnaData(9), f.getSrcCohData(2));
  EXPECT_EQ(f.getSrcCohData(3), nullptr);

  // A null item is not appended but still moves the current index to the last item.
  f.setCohDataIDCrnt(0);
  EXPECT_EQ(f.addCohData(nullptr), 3);
  EXPECT_EQ(f.getCohDataIDCrnt(), 2);
  // addCoherenceData appends without moving the current item.
  const double p[3] = {1, 2, 3};
  EXPECT_EQ(f.addCoherenceData(3, p, p, 0.5, "D"), 4);
  EXPECT_EQ(f.getCohDataIDCrnt(), 2);
  EXPECT_EQ(f.getSrcCohData(3)->name, CString("D"));
  EXPECT_EQ(f.getSrcCohData(3)->position2[2], 3.0);

  EXPECT_EQ(f.setCoh2PtsListID(1, 5), 1);
  EXPECT_EQ(f.getCoh2PtsListID(1), 5);
  // A negative ID is refused, and so is item 4, since the set now holds items 0 to 3.
  EXPECT_EQ(f.setCoh2PtsListID(1, -1), 0);
  EXPECT_EQ(f.setCoh2PtsListID(4, 2), 0);
  EXPECT_EQ(f.setCohPtSelect(1, true), 1);
  EXPECT_EQ(f.getSrcCohData(1)->selected, 1);
  EXPECT_EQ(f.setCohPtShow(1, false), 1);
  EXPECT_FALSE(f.getSrcCohData(1)->show);
}

TEST(SrcCohFace, SliceNavigation) {
  CSrcCohFaceqv f;
  addItems(f, {0.1}, 10);
  // Ten slices run from 0 to 9. Next from 9 wraps to 0, previous from 0 stays, and the end slice
  // is brought along with the current one.
  f.crntSlice = 9;
  EXPECT_EQ(f.getNextSlice(), 0);
  EXPECT_EQ(f.getPreviousSlice(), 0);
  EXPECT_EQ(f.getNextSlice(), 1);
  EXPECT_EQ(f.endSlice, 1);
  // A slice past the end goes to 0 and is not pulled back to 9.
  EXPECT_EQ(f.setCohDataSlice(12), 0);
  EXPECT_EQ(f.setCohDataSlice(7), 7);
  EXPECT_EQ(f.endSlice, 7);

  // The current slice is brought into 0 to 9 first, then the end slice is held between it and 9.
  // So 12 and 3 become 9 and 9, 4 and 2 become 4 and 4, and 4 and 11 become 4 and 9; 3 and 6 are
  // already in order.
  struct Case {
    int64_t crnt, end, wantCrnt, wantEnd;
  } cases[] = {{12, 3, 9, 9}, {-4, -2, 0, 0}, {4, 2, 4, 4}, {4, 11, 4, 9}, {3, 6, 3, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.crnt << " " << c.end);
    f.crntSlice = c.crnt;
    f.endSlice = c.end;
    EXPECT_EQ(f.checkCorrectSrcCohSlices(), 1);
    EXPECT_EQ(f.crntSlice, c.wantCrnt);
    EXPECT_EQ(f.endSlice, c.wantEnd);
  }
}

TEST(SrcCohFace, RangesUseTheShownSlice) {
  CSrcCohFaceqv f;
  addItems(f, {0.4, -0.6, 0.2}, 3);
  // The fourth item is longer than the others and has different values at its first and last
  // slice, so the three slice choices below give three different ranges.
  double* p = f.addSrcCohDataPt(5, true);
  ASSERT_NE(p, nullptr);
  p[0] = 0.9;
  p[4] = -0.95;
  f.getSrcCohData(3)->activeSlice = 4;
  double lo = 0, hi = 0;
  // Slice 0 holds 0.4, -0.6, 0.2 and 0.9.
  f.crntSlice = 0;
  EXPECT_EQ(f.getSrcCohRange(lo, hi), 1);
  EXPECT_EQ(lo, -0.6);
  EXPECT_EQ(hi, 0.9);
  // The range is also kept in the set, where the link width calculation finds it.
  EXPECT_EQ(f.minCohV, -0.6);
  EXPECT_EQ(f.maxCohV, 0.9);
  // The first three items are still at slice 0 and the fourth is at 4, which gives 0.4, -0.6, 0.2
  // and -0.95.
  f.crntSlice = -1;  // each item's own active slice
  EXPECT_EQ(f.getSrcCohRange(lo, hi), 1);
  EXPECT_EQ(lo, -0.95);
  EXPECT_EQ(hi, 0.4);
  // The values are 0, 0, 0 and -0.95, so the upper end is 0.
  f.crntSlice = 4;  // outside the three-slice items: their value is 0
  EXPECT_EQ(f.getSrcCohRange(lo, hi), 1);
  EXPECT_EQ(lo, -0.95);
  EXPECT_EQ(hi, 0.0);
  int64_t smin = 0, smax = 0;
  EXPECT_EQ(f.getSrcCohSlics(smin, smax), 1);
  EXPECT_EQ(smin, 3);
  EXPECT_EQ(smax, 5);
  EXPECT_EQ(f.maxSlices, 5);
}

TEST(SrcCohFace, CutAndDelete) {
  CSrcCohFaceqv f;
  addItems(f, {0.2, -0.5, 0.3});
  // The cut goes by magnitude and keeps a value equal to the limit: 0.2 goes, while -0.5 and 0.3
  // stay. The current index was 2 and follows the shorter list to 1.
  EXPECT_EQ(f.cutLowCorrelatPts(0.3), 1);
  EXPECT_EQ(shownValues(f), (std::vector<double>{-0.5, 0.3}));
  EXPECT_EQ(f.getCohDataIDCrnt(), 1);

  CSrcCohFaceqv g;
  addItems(g, {0.1, 0.2, 0.3});
  // Deleting the last item while it is current moves the index back to the new last item.
  EXPECT_EQ(g.deleteCohPts(2, true), 1);
  EXPECT_EQ(g.getCohDataIDCrnt(), 1);
  EXPECT_EQ(g.deleteCohPts(5, true), 0);
  EXPECT_EQ(g.deleteCohPts(-1, true), 0);
  EXPECT_EQ(shownValues(g), (std::vector<double>{0.1, 0.2}));

  CSrcCohFaceqv one;
  addItems(one, {0.1});
  EXPECT_EQ(one.deleteCohPts(0, true), 1);
  EXPECT_EQ(one.getCohDataPtsTotal(), 0);
  // An emptied set has index 0 again, not the -1 that setting an index on an empty set gives.
  EXPECT_EQ(one.getCohDataIDCrnt(), 0);

  CSrcCohFaceqv all;
  addItems(all, {0.1, -0.1});
  EXPECT_EQ(all.cutLowCorrelatPts(0.5), 1);
  EXPECT_EQ(all.getCohDataPtsTotal(), 0);
  EXPECT_EQ(all.getCohDataIDCrnt(), 0);

  EXPECT_EQ(f.resetCohGeneralInfo(), 1);
  EXPECT_EQ(f.getCohDataPtsTotal(), 0);
  EXPECT_EQ(f.name, CString("Non"));
}

TEST(SrcCohFace, LinkWidthFromValue) {
  CSrcCohFaceqv f;
  // The expected widths fit a linear scale from the threshold to the larger magnitude of the
  // range. That is 0.2 to 0.8 here, spread over widths 1 to 4: 0.5 lies halfway, 1 + 1.5 = 2.5,
  // and is expected as 2. Below the threshold the smallest width is used, and the sign does not
  // matter.
  f.minCohV = -0.8;
  f.maxCohV = 0.6;
  f.cohThreshold = 0.2;
  f.linkSize2D = 1;
  f.linkSizeMax2D = 4;
  struct Case {
    // The values of 1e300 would not fit an int once scaled, so they check that the width is
    // limited before it is converted.
    double value;
    int width;
  } cases[] = {{0.5, 2}, {-0.5, 2}, {0.8, 4}, {0.1, 1}, {1e300, 4}, {-1e300, 4}};
  for (const Case& c : cases) EXPECT_EQ(f.getLinkSize4CohValue2D(c.value), c.width) << c.value;
  // The threshold equals the largest magnitude, so the span to divide by is zero and the smallest
  // width is expected.
  f.cohThreshold = 0.8;  // no range above the threshold
  EXPECT_EQ(f.getLinkSize4CohValue2D(0.9), 1);
  f.cohThreshold = 0.2;
  f.linkSize2D = 3;
  EXPECT_EQ(f.getLinkSize4CohValue2D(0.1), 3);
}

TEST(SrcCohFace, DifferentSizesAreReported) {
  CSrcCohFaceqv a, b;
  addItems(a, {0.1, 0.2, 0.3});
  addItems(b, {0.1, 0.2, 0.3, 0.4});
  testsupport::MessageBoxRecorder boxes;
  // The mismatch is reported by message while the return value stays 1, so a caller cannot tell
  // from the result. Neither set is changed.
  EXPECT_EQ(a.sumDatSetSrc(b), 1);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("The coherence dataset does not match!?"));
  EXPECT_EQ(shownValues(a), (std::vector<double>{0.1, 0.2, 0.3}));
  EXPECT_EQ(b.getCohDataPtsTotal(), 4);
}

// The struct-made file: three slots, the middle one empty, current index 2, then the settings.
TEST(SrcCohFace, ReadsCurrentFileAndWritesItBack) {
  const std::vector<BYTE> bytes = fixture("set_20160429.swnt");
  ASSERT_FALSE(bytes.empty());
  CSrcCohFaceqv f;
  ULONGLONG remaining = 99;
  EXPECT_EQ(testsupport::loadWith(bytes, [&](CArchive& ar) { return f.serialize(ar); }, &remaining), 1);
  EXPECT_EQ(remaining, 0u);
  ASSERT_EQ(f.getCohDataPtsTotal(), 2);
  EXPECT_EQ(f.getCohDataIDCrnt(), 2);
  EXPECT_EQ(f.getSrcCohData(0)->name, CString("A"));
  EXPECT_EQ(f.getSrcCohData(1)->name, CString("B"));
  EXPECT_EQ(f.getSrcCohData(1)->getCohV(4), -0.9);
  EXPECT_EQ(f.getSrcCohData(1)->range2[3], 233.25);
  EXPECT_EQ(f.name, CString("Net A"));
  EXPECT_EQ(f.minSlices, 3);
  EXPECT_EQ(f.maxSlices, 5);
  EXPECT_EQ(f.crntSlice, 2);
  EXPECT_EQ(f.endSlice, 4);
  EXPECT_EQ(f.minCohV, -0.8);
  EXPECT_EQ(f.maxCohV, 0.6);
  EXPECT_EQ(f.showLinks2D, 0);
  EXPECT_EQ(f.showArrows2D, 0);
  EXPECT_EQ(f.optionFlag, 9);
  EXPECT_EQ(f.linkSizeByValue2D, 1);
  EXPECT_EQ(f.linkSize3D, 1.5);
  EXPECT_EQ(f.linkSizeMax3D, 2.5);
  EXPECT_EQ(f.linkSize2D, 2);
  EXPECT_EQ(f.linkSizeMax2D, 6);
  EXPECT_EQ(f.showHubs2D, 0);
  EXPECT_EQ(f.hubSize3D, 3.5);
  EXPECT_EQ(f.hubSizeMax3D, 4.5);
  EXPECT_EQ(f.hubSize2D, 2);
  EXPECT_EQ(f.hubSizeMax2D, 5);
  EXPECT_EQ(f.maxLinks2D, 77);
  EXPECT_EQ(f.cohThreshold, 0.2);
  EXPECT_EQ(f.reservedA, 11);
  EXPECT_EQ(f.drawMode2D, 1);
  EXPECT_EQ(f.reservedB, 12);
  EXPECT_EQ(f.linkColour, 0x112233u);
  EXPECT_EQ(f.negColour, 0x445566u);
  EXPECT_EQ(f.posColour, 0x778899u);
  EXPECT_EQ(f.reservedC, 13);

  // The empty slot is gone, so the stored form holds two slots; otherwise the same bytes.
  const std::vector<BYTE> again = testsupport::storeWith([&](CArchive& ar) { return f.serialize(ar); });
  const Bytes item1 = Bytes(fixture("item.bin"));
  // Builds the expected header by hand: tag, version, a 64-bit slot count and a 32-bit current
  // index. The count is 2 where the fixture has 3.
  std::vector<BYTE> expected = Bytes().str("SRCCOHFACE").i32(20160429).i64(2).i32(2).b;
  // The slots start right after the header, each with a 4-byte presence flag; head is where the
  // first item's own bytes begin.
  const size_t head = expected.size() + 4;  // the stored bytes also hold the first presence flag here
  // The first item is the same as item.bin, so its length leads to the flag of the empty slot.
  const size_t emptySlot = head + item1.b.size();
  // Takes the first presence flag and the first item from the fixture.
  expected.insert(expected.end(), bytes.begin() + static_cast<long>(head - 4), bytes.begin() + static_cast<long>(emptySlot));
  // Steps over the 4-byte flag of the empty slot; the second item and the settings follow
  // unchanged.
  expected.insert(expected.end(), bytes.begin() + static_cast<long>(emptySlot + 4), bytes.end());
  EXPECT_EQ(again, expected);
}

TEST(SrcCohFace, OldFileKeepsTheSettingsItDoesNotHold) {
  const std::vector<BYTE> bytes = fixture("set_20120222.swnt");
  ASSERT_FALSE(bytes.empty());
  CSrcCohFaceqv f;
  // These four settings are not in the older form. They get values of their own before the load,
  // so resetting them would be noticed.
  f.linkSize2D = 3;
  f.drawMode2D = 2;
  f.posColour = 0x123456;
  f.maxLinks2D = 40;
  ULONGLONG remaining = 99;
  EXPECT_EQ(testsupport::loadWith(bytes, [&](CArchive& ar) { return f.serialize(ar); }, &remaining), 1);
  EXPECT_EQ(remaining, 0u);
  EXPECT_EQ(f.getCohDataPtsTotal(), 2);
  EXPECT_EQ(f.name, CString("Net B"));
  EXPECT_EQ(f.minSlices, 3);
  EXPECT_EQ(f.maxSlices, 5);
  EXPECT_EQ(f.crntSlice, 1);
  EXPECT_EQ(f.endSlice, 2);
  EXPECT_EQ(f.minCohV, -0.4);
  EXPECT_EQ(f.maxCohV, 0.9);
  EXPECT_EQ(f.hubSize3D, 5.5);
  EXPECT_EQ(f.linkSize3D, 0.75);
  EXPECT_EQ(f.linkSize2D, 3);
  EXPECT_EQ(f.drawMode2D, 2);
  EXPECT_EQ(f.posColour, 0x123456u);
  EXPECT_EQ(f.maxLinks2D, 40);
}

TEST(SrcCohFace, RoundTripOfNullSlotsAndDefaults) {
  CSrcCohFaceqv f;
  addItems(f, {0.25, -0.75}, 4);
  // Puts a null slot between the two items, which the stored form has to carry and the load has to
  // drop.
  f.InsertAt(1, nullptr);
  f.cohThreshold = 0.125;
  f.negColour = 0xABCDEF;
  const std::vector<BYTE> bytes = testsupport::storeWith([&](CArchive& ar) { return f.serialize(ar); });
  CSrcCohFaceqv g;
  EXPECT_EQ(testsupport::loadWith(bytes, [&](CArchive& ar) { return g.serialize(ar); }), 1);
  EXPECT_EQ(shownValues(g), (std::vector<double>{0.25, -0.75}));
  EXPECT_EQ(g.getCohDataIDCrnt(), f.getCohDataIDCrnt());
  EXPECT_EQ(g.cohThreshold, 0.125);
  EXPECT_EQ(g.negColour, 0xABCDEFu);
  EXPECT_EQ(g.maxLinks2D, f.maxLinks2D);
}

TEST(SrcCohFace, WrongTagVersionOrItemIsReported) {
  // In the third case the set's header is valid and announces one slot that is present, but the
  // item inside has a wrong version. The item reports this itself, and the set must not add a
  // second message.
  struct Case {
    Bytes bytes;
    const char* message;
  } cases[] = {
      {Bytes().str("SRCCOHDATA").i32(20160429), "Unknown source coherence face file!"},
      {Bytes().str("SRCCOHFACE").i32(20120221), "Source coherence face format error!"},
      {Bytes().str("SRCCOHFACE").i32(20160429).i64(1).i32(0).i32(1).str("SRCCOHDATA").i32(1),
       "Source coherence data format error!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    testsupport::MessageBoxRecorder boxes;
    CSrcCohFaceqv f;
    EXPECT_EQ(testsupport::loadWith(c.bytes.b, [&](CArchive& ar) { return f.serialize(ar); }), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString(c.message));
    EXPECT_EQ(f.getCohDataPtsTotal(), 0);
  }
}

// Every cut of both files ends in 0 or the end-of-file error; a huge slot count reads only
// the slots that are there and then meets the end of the data.
TEST(SrcCohFace, TruncatedAndMutatedFiles) {
  testsupport::MessageBoxRecorder boxes;
  for (const char* name : {"set_20160429.swnt", "set_20120222.swnt"}) {
    const std::vector<BYTE> bytes = fixture(name);
    ASSERT_FALSE(bytes.empty());
    // A shortened file may fail through the return value or through the exception, depending on
    // where the cut falls, so both are turned into 0.
    for (size_t n = 0; n < bytes.size(); ++n) {
      SCOPED_TRACE(testing::Message() << name << " " << n);
      CSrcCohFaceqv f;
      int result = -1;
      try {
        result = testsupport::loadWith(Bytes(bytes).cut(n).b, [&](CArchive& ar) { return f.serialize(ar); });
      } catch (CArchiveException&) {
        result = 0;
      }
      EXPECT_EQ(result, 0);
    }
  }
  std::vector<BYTE> bytes = fixture("set_20160429.swnt");
  // Writing the tag and version with the same helper gives the offset of the count, including
  // whatever the string form adds around its characters.
  const size_t countAt = Bytes().str("SRCCOHFACE").i32(0).b.size();
  const int64_t huge = int64_t(1) << 62;
  std::memcpy(bytes.data() + countAt, &huge, 8);
  CSrcCohFaceqv f;
  int result = -1;
  try {
    result = testsupport::loadWith(bytes, [&](CArchive& ar) { return f.serialize(ar); });
  } catch (CArchiveException&) {
    result = 0;
  }
  EXPECT_EQ(result, 0);
  // The fixture has two filled slots, so no more than these can have been read before the data ran
  // out.
  EXPECT_LE(f.getCohDataPtsTotal(), 2);
}

TEST(SrcCohFace, FileSaveAndOpen) {
  const std::string base = tempPath("srccoh_net");
  // Removes what an earlier run may have left, so that the file found below comes from this save.
  std::remove((base + ".swnt").c_str());
  CSrcCohFaceqv f;
  addItems(f, {0.5, -0.25});
  // With an empty name the dialog offers the default text checked below. The reopened set has that
  // same text as its name, although the file is called srccoh_net.
  f.name = CString();
  {
    testsupport::FileDialogScript dialogs;
    // Chosen without an extension; the file is expected with ".swnt" added, and the dialog itself
    // has no default extension to add.
    dialogs.choose(CString(base.c_str()));
    EXPECT_EQ(f.saveFaceSrcWavNetwkStd(), 1);
    ASSERT_EQ(dialogs.requests().size(), 1u);
    const auto& r = dialogs.requests()[0];
    EXPECT_FALSE(r.open);
    EXPECT_EQ(r.fileName, CString("Source Wave Network.swnt"));
    EXPECT_EQ(r.filter, CString("Source wave networks(*.swnt)|*.swnt|All Files(*.*)|*.*||"));
    EXPECT_EQ(r.filterIndex, 1);
    EXPECT_TRUE(r.flags & OFN_OVERWRITEPROMPT);
    EXPECT_TRUE(r.defaultExtension.IsEmpty());
  }
  EXPECT_FALSE(testsupport::readFileBytes(base + ".swnt").empty());

  // A path that holds ".swnt" anywhere is kept as chosen.
  const std::string bak = tempPath("a.swnt.bak");
  std::remove(bak.c_str());
  {
    testsupport::FileDialogScript dialogs;
    dialogs.choose(CString(bak.c_str()));
    EXPECT_EQ(f.saveFaceSrcWavNetwkStd(), 1);
  }
  // Saving the same set twice must give the same bytes under both names.
  EXPECT_EQ(testsupport::readFileBytes(bak), testsupport::readFileBytes(base + ".swnt"));
  {
    testsupport::FileDialogScript dialogs;
    dialogs.cancel();
    EXPECT_EQ(f.saveFaceSrcWavNetwkStd(), 0);
  }

  CSrcCohFaceqv g;
  {
    testsupport::FileDialogScript dialogs;
    dialogs.choose(CString((base + ".swnt").c_str()));
    EXPECT_EQ(g.openFaceSrcWavNetwkStd(), 1);
    ASSERT_EQ(dialogs.requests().size(), 1u);
    EXPECT_TRUE(dialogs.requests()[0].open);
    EXPECT_TRUE(dialogs.requests()[0].flags & OFN_FILEMUSTEXIST);
  }
  EXPECT_EQ(shownValues(g), (std::vector<double>{0.5, -0.25}));
  EXPECT_EQ(g.name, CString("Source Wave Network.swnt"));
  std::remove(bak.c_str());
}

// A file that is damaged or of another kind fails the open and leaves the set as it was.
TEST(SrcCohFace, FailedOpenKeepsTheSet) {
  const std::vector<BYTE> good = fixture("set_20160429.swnt");
  ASSERT_FALSE(good.empty());
  // The first file lacks its last 10 bytes, so it fails after the items have been read; the second
  // fails at its tag. Loading straight into the set would lose its content in the first case.
  struct Case {
    const char* leaf;
    std::vector<BYTE> bytes;
  } cases[] = {
      {"cut.swnt", Bytes(good).cut(good.size() - 10).b},
      {"other.swnt", Bytes().str("SRCCOHDATA").i32(20160429).b},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.leaf);
    const std::string path = tempPath(c.leaf);
    {
      // The inner block closes the stream, so the bytes are on disk before the set opens the file.
      std::ofstream out(path, std::ios::binary);
      out.write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
    }
    CSrcCohFaceqv f;
    addItems(f, {0.5});
    f.name = "kept";
    f.drawMode2D = 2;
    testsupport::MessageBoxRecorder boxes;
    EXPECT_EQ(f.openFaceSrcWavNetwk(CString(path.c_str())), 0);
    EXPECT_EQ(boxes.count(), 1u);
    EXPECT_EQ(shownValues(f), (std::vector<double>{0.5}));
    EXPECT_EQ(f.name, CString("kept"));
    EXPECT_EQ(f.drawMode2D, 2);
    std::remove(path.c_str());
  }
  CSrcCohFaceqv f;
  EXPECT_EQ(f.openFaceSrcWavNetwk(CString(tempPath("missing.swnt").c_str())), 0);
}

// A file that cannot be written is reported, not passed off as saved.
TEST(SrcCohFace, SaveThatCannotBeWrittenFails) {
  CSrcCohFaceqv f;
  addItems(f, {0.5});
  testsupport::MessageBoxRecorder boxes;
  // The folder does not exist, so the file cannot be created.
  const std::string path = tempPath("no_such_folder/x.swnt");
  EXPECT_EQ(f.saveFaceSrcWavNetwk(CString(path.c_str())), 0);
  EXPECT_EQ(boxes.count(), 1u);
  EXPECT_TRUE(testsupport::readFileBytes(path).empty());
}
