// The archive "MEGCOHPTS" of sensor coherence data in all its versions, .cxc files and the text
// export.
#include "analysis/channel_coherence/SnsCohData.h"

#include "analysis/channel_coherence/GroupMeegCxcFace.h"
#include "analysis/channel_coherence/SnsCohFace.h"

#include "analysis/channel_coherence/tests/CohFixtures.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/Mutate.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using cohtest::fill;
using cohtest::sameValues;
using testsupport::Bytes;
using testsupport::loadWith;
using testsupport::MessageBoxRecorder;
using testsupport::storeWith;

namespace {

// Writes one cell as the archive holds it. Row and col are channel labels, not positions in the
// matrix: the second column of today's dataset carries channel 2. The count comes from the list,
// so an empty list makes a cell of 0 values.
Bytes cell(INT64 row, INT64 col, short code, std::initializer_list<double> values) {
  Bytes b;
  b.str("MMATRIX1DX").i32(20120222).i64(0).i64(row).i64(col).u16(static_cast<uint16_t>(code));
  b.i64(static_cast<int64_t>(values.size())).i32(1).f64s(values).i64(0).i32(0);
  return b;
}

// Settings 1 to 29 of a dataset as the fixtures set them.
Bytes settings() {
  // The order here is the archive's order, and setSettings has to give the same values field by
  // field, or the byte comparison fails. At a rate of 1000, latency 0.25 is sample 250, and 0.75
  // ends at sample 749, the last one before 750.
  Bytes b;
  b.i32(1).i32(64).i32(1).i32(0).i32(1).i32(3).i32(1).i32(0).i32(0);
  b.f64(1000.0).f64(0.25).f64(0.75).i64(250).i64(749).i64(10).i64(5).i64(5).f64(0.1).f64(1.0);
  b.str("Active CxC").boolean(true).i32(2).i32(0).f64(0).f64(-1).f64(3).f64(0.5).i32(0).f64(0);
  return b;
}

// Sets only part of what settings() writes. The zeros left out, and the 0.1 and 1.0, have to be in
// the dataset already, so a changed default there breaks the byte comparison.
void setSettings(CSnsCohDataqv& d) {
  d.cxcClass = 1;
  d.channelTotal = 64;
  d.goodChannelOnly = 1;
  d.chnlTypeID = 1;
  d.trialCount = 3;
  d.goodTrialOnly = 1;
  d.sampleRate = 1000.0;
  d.latencyStart = 0.25;
  d.latencyEnd = 0.75;
  d.startSample = 250;
  d.endSample = 749;
  d.windowPoints = 10;
  d.stepPoints = 5;
  d.halfWindowPoints = 5;
  d.name = "Active CxC";
  d.shown = true;
  d.listRow = 2;
  d.valueMin = -1;
  d.valueMax = 3;
  d.valueMean = 0.5;
}

// A 1 x 2 dataset of 2 slices in today's layout.
Bytes today(CSnsCohDataqv& d) {
  // The default rule gives 100 * row + 10 * column + slice, so the two cells hold 0, 1 and 10, 11.
  // These are the values written by hand below, and 11 is the largest of them, as absMax says.
  fill(d, 1, 2, 2);
  setSettings(d);
  d.operatorIndex = 8;
  d.selectEnd = 1;
  d.computeInfo = "Two sensor covariance";
  d.auxWord = 4;
  d.absMax = 11.0;
  d.colourScale = 2;
  d.valueMode = 1;
  Bytes b;
  // After the version and the operator index 8 comes the number of slices, 2. The header ends with
  // 1 row, 2 columns and a 1 saying that cells follow; with a 0 there, the settings come next.
  b.str("MEGCOHPTS").i32(20160311).i32(8).i64(2).i64(0).i64(1).i64(0).i64(0).i64(1).i64(2).i32(1);
  b.append(cell(0, 0, 1, {0, 1})).append(cell(0, 2, 1, {10, 11}));
  b.append(settings()).str("Two sensor covariance").i64(4).f64(0).f64(11.0).f64(0).i32(2).i32(1);
  return b;
}

}  // namespace

TEST(SnsCohDataFile, TodaysBytesAndRoundTrip) {
  CSnsCohDataqv d;
  // The expected bytes are put together by hand, without serialize, so a layout change made alike
  // in storing and loading still fails here. A round trip alone would not notice it.
  const Bytes expected = today(d);
  const std::vector<BYTE> bytes = storeWith([&](CArchive& ar) { return d.serialize(ar); });
  EXPECT_EQ(bytes, expected.b);

  CSnsCohDataqv back;
  back.basicColour = RGB(1, 2, 3);
  ASSERT_EQ(loadWith(bytes, [&](CArchive& ar) { return back.serialize(ar); }), 1);
  EXPECT_TRUE(sameValues(back, d));
  EXPECT_EQ(back.computeInfo, d.computeInfo);
  EXPECT_EQ(back.colourScale, 2);
  EXPECT_EQ(back.basicColour, RGB(1, 2, 3));  // colours are not stored
  EXPECT_EQ(storeWith([&](CArchive& ar) { return back.serialize(ar); }), bytes);

  // Totals without matrices are stored as they are, and read as describing no cells: from a
  // file whose totals are the largest there are, the walks over the cells end at once.
  CSnsCohDataqv empty;
  // The dataset claims 3 rows but has no cells. It is read into back, which still holds the cells
  // of the first load, so the null below also shows that a load drops the old matrix.
  empty.rowTotal = 3;
  const std::vector<BYTE> none = storeWith([&](CArchive& ar) { return empty.serialize(ar); });
  ASSERT_EQ(loadWith(none, [&](CArchive& ar) { return back.serialize(ar); }), 1);
  EXPECT_EQ(back.matrices, nullptr);
  EXPECT_EQ(back.rowTotal, 0);
  // All three totals are INT64_MAX and the flag says that no cells follow. Totals kept as read
  // would overflow when multiplied and keep a loop over them running practically for ever.
  const Bytes hugeTotals = Bytes().str("MEGCOHPTS").i32(20160311).i32(0).i64(INT64_MAX).i64(0).i64(0).i64(0).i64(0)
                               .i64(INT64_MAX).i64(INT64_MAX).i32(0).append(settings()).str("").i64(0)
                               .f64s({0, 0, 0}).i32(0).i32(0);
  const Bytes oldRows = Bytes().str("MEGCOHPTS").i32(20080720).i64(INT64_MAX).i64(0).i64(0).f64(0).f64(0).i32(0)
                            .boolean(true).str("old");
  for (const Bytes* b : {&hugeTotals, &oldRows}) {
    CSnsCohDataqv d;
    ASSERT_EQ(loadWith(b->b, [&](CArchive& ar) { return d.serialize(ar); }), 1);
    EXPECT_EQ(d.rowTotal, 0);
    // Only one of the two factors has to be 0 for this to hold; rowTotal is checked on its own
    // above.
    EXPECT_EQ(d.columnTotal * d.timeTotal, 0);
    EXPECT_TRUE(d.cellChannels().empty());
  }
}

TEST(SnsCohDataFile, OlderVersionsReadInStep) {
  // Versions 20130402 and 20130511 share this block and put it before the settings. Version
  // 20120714 has a shorter run of settings first and the same block after it.
  Bytes matrix;
  matrix.i32(5).i64(2).i64(0).i64(1).i64(0).i64(0).i64(1).i64(1).i32(1).append(cell(4, 6, 0, {7, 8}));
  struct Case {
    const char* what;
    Bytes bytes;
    bool cells;
    const char* info;
  };
  // The oldest form ends right after its version number, and the next has a name but no cells.
  // Only the last one stores the info text, so each other case expects the text set before the
  // load.
  const Case cases[] = {
      {"20080601", std::move(Bytes().str("MEGCOHPTS").i32(20080601)), false, "kept"},
      {"20080720", std::move(Bytes().str("MEGCOHPTS").i32(20080720).i64(3).i64(1).i64(2).f64(0.25).f64(0.75).i32(2)
                                 .boolean(true).str("Active CxC")),
       false, "kept"},
      {"20120714", std::move(Bytes().str("MEGCOHPTS").i32(20120714).i32(1).i32(64).i32(1).i32(0).i32(1).i32(3).i32(1)
                                 .i32(0).i32(0).f64(1000.0).f64(0.25).f64(0.75).i64(250).i64(749).i64(10).i64(5).i64(5)
                                 .f64(0.1).f64(1.0).str("Active CxC").boolean(true).i32(2).i32(0).i32(5).i64(2).i64(0)
                                 .i64(1).i64(0).i64(0).i64(1).i64(1).i32(1).append(cell(4, 6, 0, {7, 8}))),
       true, "kept"},
      {"20130402", std::move(Bytes().str("MEGCOHPTS").i32(20130402).append(matrix).append(settings())), true, "kept"},
      {"20130511", std::move(Bytes().str("MEGCOHPTS").i32(20130511).append(matrix).append(settings()).str("Info")), true,
       "Info"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes stream = c.bytes;
    // A marker follows the archive. It reads back as 0x5EA7 only if serialize consumed exactly its
    // own bytes; one field too many or too few would shift it.
    stream.i32(0x5EA7);
    CSnsCohDataqv d;
    d.computeInfo = "kept";
    int after = 0;
    ASSERT_EQ(loadWith(stream.b, [&](CArchive& ar) {
                const int ok = d.serialize(ar);
                ar >> after;
                return ok;
              }),
              1);
    EXPECT_EQ(after, 0x5EA7);
    EXPECT_EQ(d.computeInfo, CString(c.info));
    if (std::string(c.what) != "20080601") {
      EXPECT_EQ(d.name, CString("Active CxC"));
    }
    if (c.cells) {
      ASSERT_NE(d.matrices, nullptr);
      EXPECT_EQ(d.operatorIndex, 5);
      // The slice is the first argument: the cell holds 7 and 8, so slice 1 gives 8. Its column
      // label is 6 although it stands at position 0, which tells labels and positions apart.
      EXPECT_EQ(d.getValue(1, 0, 0), 8.0);
      EXPECT_EQ(d.matrices[0][0].colChannel, 6);
    } else {
      EXPECT_EQ(d.matrices, nullptr);
    }
  }
}

TEST(SnsCohDataFile, RefusedArchives) {
  struct Case {
    const char* what;
    Bytes bytes;
    const char* message;
  };
  Bytes head = std::move(Bytes().str("MEGCOHPTS").i32(20160311).i32(0));
  // Each case that starts from head breaks one rule of the matrix: 3 slices but 2 values in the
  // cell, 2^40 x 2^40 cells, whose product of 2^80 does not fit in 64 bits, and 0 slices, refused
  // even though the cell's count of 0 agrees.
  const Case cases[] = {
      {"tag", Bytes().str("MEGCOHPT").i32(20160311), "The opened file is not CCoherenceData09File or corrupted!"},
      {"version", Bytes().str("MEGCOHPTS").i32(20140101), "Wrong CxC data format!"},
      // A cell whose count is not the number of slices would be indexed past its values.
      {"count", Bytes(head).i64(3).i64(0).i64(1).i64(0).i64(0).i64(1).i64(1).i32(1).append(cell(0, 0, 1, {1, 2})),
       "The opened file is not CCoherenceData09File or corrupted!"},
      {"matrix", Bytes(head).i64(2).i64(0).i64(1).i64(0).i64(0).i64(1LL << 40).i64(1LL << 40).i32(1),
       "The opened file is not CCoherenceData09File or corrupted!"},
      {"slices", Bytes(head).i64(0).i64(0).i64(1).i64(0).i64(0).i64(1).i64(1).i32(1).append(cell(0, 0, 1, {})),
       "The opened file is not CCoherenceData09File or corrupted!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MessageBoxRecorder boxes;
    CSnsCohDataqv d;
    EXPECT_EQ(loadWith(c.bytes.b, [&](CArchive& ar) { return d.serialize(ar); }), 0);
    EXPECT_EQ(boxes.last(), CString(c.message));
    // A refusal must leave no half-read matrix behind, and reading a value from the dataset then
    // gives 0 instead of touching missing cells.
    EXPECT_EQ(d.matrices, nullptr);
    EXPECT_EQ(d.getValue(0, 0, 0), 0.0);
  }
}

TEST(SnsCohDataFile, DamagedArchivesEndCleanly) {
  CSnsCohDataqv d;
  const Bytes bytes = today(d);
  MessageBoxRecorder boxes;
  // Every n is shorter than the whole archive, so no cut may succeed. Running out of data may show
  // as a return of 0 or as a CArchiveException; both count as refused.
  for (size_t n = 0; n < bytes.b.size(); ++n) {
    CSnsCohDataqv w;
    int result = -1;
    try {
      result = loadWith(bytes.cut(n).b, [&](CArchive& ar) { return w.serialize(ar); });
    } catch (const CArchiveException&) {
      result = 0;
    }
    EXPECT_EQ(result, 0) << n;
    // The matrix is read whole or not at all; the settings after it may be cut.
    if (w.matrices) {
      EXPECT_TRUE(sameValues(w, d)) << n;
    }
  }
  // Damage may hit a mere value and leave a readable archive, so the result is ignored here and
  // only the state left behind is checked.
  for (const testsupport::Mutant& m : testsupport::makeMutants(bytes.b, 300, 31, bytes.b.size())) {
    CSnsCohDataqv w;
    try {
      loadWith(m.bytes, [&](CArchive& ar) { return w.serialize(ar); });
    } catch (const CArchiveException&) {
    }
    if (!w.matrices) continue;
    // Every cell holds one value per slice, whatever was read.
    for (INT64 r = 0; r < w.rowTotal; ++r)
      for (INT64 c = 0; c < w.columnTotal; ++c) ASSERT_EQ(w.matrices[r][c].count, w.timeTotal) << m.what;
  }
}

TEST(SnsCohDataFile, SaveAndOpenCxcFiles) {
  testsupport::TempDir dir;
  testsupport::FileDialogScript files;
  MessageBoxRecorder boxes;
  CSnsCohDataqv d;
  today(d);
  // With an empty name the dialog suggests "CxC Data", and the dataset takes that name. It is set
  // before the data are written, since the copy opened from first.cxc below carries it too.
  d.name.Empty();
  files.choose(dir.file("first"));
  ASSERT_EQ(d.saveCxcDataStd(), 1);
  ASSERT_EQ(files.requests().size(), 1u);
  EXPECT_EQ(files.requests()[0].fileName, CString("CxC Data"));
  EXPECT_EQ(d.name, CString("CxC Data"));
  EXPECT_TRUE(std::filesystem::exists(dir.path() + "/first.cxc"));
  files.choose(dir.file("second.CXC"));  // the search is case-sensitive: capitals get ".cxc" appended
  ASSERT_EQ(d.saveCxcDataStd(), 1);
  EXPECT_TRUE(std::filesystem::exists(dir.path() + "/second.CXC.cxc"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/second.CXC"));
  files.choose(dir.file("third.cxc.v2"));  // ".cxc" anywhere in the path is taken as given
  ASSERT_EQ(d.saveCxcDataStd(), 1);
  EXPECT_TRUE(std::filesystem::exists(dir.path() + "/third.cxc.v2"));
  files.cancel();
  EXPECT_EQ(d.saveCxcDataStd(), 0);

  CSnsCohDataqv opened;
  opened.activeColour = RGB(9, 9, 9);
  files.choose(dir.file("first.cxc"));
  ASSERT_EQ(opened.openCxcDataStd(), 1);
  EXPECT_TRUE(sameValues(opened, d));
  EXPECT_EQ(opened.name, CString("CxC Data"));
  EXPECT_EQ(opened.activeColour, RGB(9, 9, 9));

  // A damaged file leaves the open data as they were.
  std::vector<unsigned char> damaged = testsupport::readFileBytes(dir.path() + "/first.cxc");
  // Opening is stricter than serialize, which may leave a dataset with cells but incomplete
  // settings. Here the file has to be read whole before anything of the open dataset changes.
  damaged.resize(damaged.size() / 2);
  testsupport::writeFileBytes(dir.path() + "/cut.cxc", damaged);
  files.choose(dir.file("cut.cxc"));
  EXPECT_EQ(opened.openCxcDataStd(), 0);
  EXPECT_TRUE(sameValues(opened, d));
  files.cancel();
  EXPECT_EQ(opened.openCxcDataStd(), 0);
  EXPECT_TRUE(sameValues(opened, d));

  // A save that cannot be written reports it and leaves what is there.
  EXPECT_EQ(d.saveCxcData(dir.file("missing/folder/x.cxc")), 0);
}

TEST(SnsCohDataFile, TextExportBlocks) {
  testsupport::TempDir dir;
  testsupport::FileDialogScript files;
  CSnsCohDataqv d;
  fill(d, 2, 2, 2);
  d.name = "Trial";
  files.choose(dir.file("out"));
  ASSERT_EQ(d.exportCxc2txtFile(), 1);
  EXPECT_EQ(files.requests()[0].fileName, CString("Trialto text.txt"));
  const std::vector<unsigned char> bytes = testsupport::readFileBytes(dir.path() + "/out.txt");
  // Gives the bytes of a string as 16-bit characters, low byte first, with a 16-bit zero at the
  // end. Every piece brings its own terminator, so header, slice heading and rows are converted
  // apart and not joined first. It works for plain ASCII only, as the high byte is 0.
  auto utf16 = [](const std::string& s) {
    std::vector<unsigned char> out;
    for (char ch : s) out.insert(out.end(), {static_cast<unsigned char>(ch), 0});
    out.insert(out.end(), {0, 0});
    return out;
  };
  std::vector<unsigned char> expected = utf16("Trial (2 x 2\n");
  for (int t = 0; t < 2; ++t) {
    const std::vector<unsigned char> slice = utf16("Time Slice: " + std::to_string(t) + "\n");
    expected.insert(expected.end(), slice.begin(), slice.end());
    char rows[200];
    // Rows are numbered from 1 but slices from 0. For slice 1 the first line is "1 1.000000
    // 11.000000  ". Both lines together take about 50 characters, well within the buffer.
    std::snprintf(rows, sizeof rows, "1 %f  %f  \n2 %f  %f  \n", 0.0 + t, 10.0 + t, 100.0 + t, 110.0 + t);
    const std::vector<unsigned char> block = utf16(rows);
    expected.insert(expected.end(), block.begin(), block.end());
  }
  EXPECT_EQ(bytes, expected);
}

// A saved .cxc file cut at every byte, with every boundary count and inverted word and seeded
// damage: opened whole (then its cells walked in bounded time, and it is written and read back
// the same) or refused with a message and the open data as they were; no block larger than the
// file could describe.
TEST(SnsCohDataFile, EveryDamagedCopyOfASavedFileIsOpenedWholeOrRefused) {
  testsupport::TempDir dir;
  CSnsCohDataqv saved;
  today(saved);
  ASSERT_EQ(saved.saveCxcData(dir.file("good.cxc")), 1);
  const std::vector<unsigned char> good = testsupport::readFileBytes(dir.path() + "/good.cxc");
  CSnsCohDataqv before;
  // Same content as the dataset each check opens into, and of another shape than the saved one (2
  // x 1 x 3 against 1 x 2 x 2), so a partly applied load shows as a difference.
  fill(before, 2, 1, 3);
  // The file's buffers aside, nothing larger than a few times the file.
  const size_t allowed = 16 * good.size() + (1 << 20);
  const std::string path = dir.path() + "/m.cxc";
  auto check = [&](const testsupport::Mutant& m) {
    SCOPED_TRACE(m.what);
    testsupport::writeMutantFile(path, m.bytes);
    MessageBoxRecorder boxes;
    CSnsCohDataqv open;
    fill(open, 2, 1, 3);
    int result = 0;
    {
      // Lives only in this inner block, so that the stores and comparisons further down are not
      // measured.
      testsupport::LargestAllocation largest;
      result = open.openCxcData(CString(path.c_str()));
      EXPECT_LE(largest.bytes(), allowed);
    }
    if (result != 1) {
      EXPECT_EQ(result, 0);
      EXPECT_GE(boxes.count(), 1u) << "refused without a message";
      EXPECT_TRUE(sameValues(open, before));
      return;
    }
    // Whatever the totals say, the walks over the cells end.
    EXPECT_LE(open.cellChannels().size(), 2 * good.size());
    // An accepted copy may hold other values than the saved file, so it is compared with its own
    // second reading and not with saved.
    const std::vector<BYTE> again = storeWith([&](CArchive& ar) { return open.serialize(ar); });
    CSnsCohDataqv back;
    ASSERT_EQ(loadWith(again, [&](CArchive& ar) { return back.serialize(ar); }), 1);
    EXPECT_TRUE(sameValues(back, open));
    EXPECT_EQ(storeWith([&](CArchive& ar) { return back.serialize(ar); }), again);
  };
  // Both sets of damaged copies go through the same check. Its early return after a refusal ends
  // that one copy only, and the loop goes on.
  const testsupport::SystematicMutants systematic(good);
  for (size_t i = 0; i < systematic.size(); ++i) check(systematic[i]);
  for (const testsupport::Mutant& m : testsupport::makeMutants(good, 400, 1707, good.size())) check(m);
}

// Each archive form is on the file, not only in the archive's buffer, when its store returns:
// a crash right after a store keeps what was stored.
TEST(SnsCohDataFile, EveryStoreFlushesItsArchive) {
  CSnsCohDataqv data;
  fill(data, 2, 2, 3, [](INT64 r, INT64 c, INT64 t) { return 10.0 * r + c + 0.5 * t; });
  CSnsCohFaceqv package;
  package.setCohData(new CSnsCohDataqv, 0);
  fill(*package.cohData[0], 2, 2, 3, [](INT64, INT64, INT64 t) { return static_cast<double>(t); });
  CGroupMeegCxcFaceqv group;
  ASSERT_EQ(group.checkInitSnsCohPkg(2, 3, true), 1);
  // Each form is stored by itself, because the flush of an outer form would hide a missing one in
  // a form nested in it, as the cells are in MEGCOHPTS. The functions capture the objects above by
  // reference, so those must outlive the table.
  const struct Case {
    const char* form;
    std::function<int(CArchive&)> store;
  } cases[] = {
      {"MMATRIX1DX", [&](CArchive& ar) { return data.matrices[0][1].serialize(ar); }},
      {"MEGCOHPTS", [&](CArchive& ar) { return data.serialize(ar); }},
      {"SNSCOHFACE", [&](CArchive& ar) { return package.serialize(ar); }},
      {"GROUPCXCDATAFACE", [&](CArchive& ar) { return group.serialize(ar); }},
  };
  for (const Case& c : cases) {
    const testsupport::FlushedStore s = testsupport::storeFlushed(c.store);
    ASSERT_EQ(s.result, 1) << c.form;
    // Without this check, a store that wrote nothing would pass the next comparison as 0 == 0.
    EXPECT_GT(s.written, 0u) << c.form;
    EXPECT_EQ(s.onFileAtReturn, s.written) << c.form;
  }
}
