// The note archives "MINOTEITEMDATA" and "MINOTEDATA": hand-built bytes, round trips, every
// truncation, damaged counts, pens and tags, and loading that leaves the notes as they were
// whenever a record is refused.
#include "records/medimage_note/DavaredarNoteFace.h"

#include "records/medimage_note/MedImageNoteResources.h"

#include "afxui/Gdi.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using testsupport::Bytes;
using testsupport::loadWith;
using testsupport::MessageBoxRecorder;
using testsupport::storeWith;

namespace {

// An item record: the kind, the text, the points (nullopt-like entries as present 0) and, when
// penFlag is 1, the pen.
Bytes itemBody(int kind, const char* text, const std::vector<std::pair<bool, CPoint>>& points, int penFlag,
               COLORREF colour = 0, int style = 0, int width = 0) {
  Bytes b;
  // The count includes empty entries. Two points with an empty entry between them give a count of
  // 3, followed by 12 + 4 + 12 = 28 bytes.
  b.i32(kind).str(text).i32(static_cast<int32_t>(points.size()));
  for (const auto& [present, p] : points) {
    if (present) b.i32(1).i32(p.x).i32(p.y);
    else b.i32(0);
  }
  b.i32(penFlag);
  // Only flag 1 is followed by pen fields. A flag of 2 is written bare, which is how the tests
  // build a damaged one.
  if (penFlag == 1) b.u32(colour).i32(style).i32(width);
  return b;
}

// The defaults are the tag and version the reader accepts; a test passes others to damage the head
// while the body stays intact.
Bytes itemRecord(const Bytes& body, const char* tag = "MINOTEITEMDATA", int version = 20030816) {
  return Bytes().str(tag).i32(version).append(body);
}

// The line note of the fixtures: blue, solid, 3 wide, with an empty point entry between its
// two points.
Bytes lineItem(bool emptyEntry = true) {
  std::vector<std::pair<bool, CPoint>> points = {{true, {20, 10}}, {true, {10, 10}}};
  // Index 1 puts the empty entry between the two points, where a reader that lost its place after
  // it would get the second point wrong.
  if (emptyEntry) points.insert(points.begin() + 1, {false, {}});
  return itemRecord(itemBody(kNoteLine, "Lesion 1", points, 1, RGB(0, 0, 255), PS_SOLID, 3));
}
Bytes polygonItem() {
  return itemRecord(itemBody(kNotePolygon, "\u75c5\u4eba", {{true, {0, 0}}, {true, {8, 0}}, {true, {4, 6}}}, 1,
                             RGB(255, 0, 255), PS_DASHDOT, 1));
}
// A list with the line, an empty entry and the polygon.
Bytes listRecord(const char* tag = "MINOTEDATA", bool emptyPoint = true) {
  // The count of 3 covers the empty entry too, although loading this record yields two notes.
  return Bytes().str(tag).i32(20030816).i32(3).i32(1).append(lineItem(emptyPoint)).i32(0).i32(1).append(polygonItem());
}

std::vector<CPoint> pointsOf(const CDavaredarNoteItem& n) {
  std::vector<CPoint> out;
  // Every entry is dereferenced, so this is for notes without null points, such as loaded ones.
  for (INT_PTR i = 0; i < n.m_arPoints.GetSize(); ++i) out.push_back(*static_cast<CPoint*>(n.m_arPoints[i]));
  return out;
}

// What a list holds, as text, to compare lists before and after.
std::string describe(const CDavaredarNoteFace& f) {
  std::string s;
  for (INT_PTR i = 0; i < f.m_arNoteItems.GetSize(); ++i) {
    // The array holds untyped pointers, so the cast has to name the type that newNote puts in. A
    // null entry is possible and is shown as such.
    auto* n = static_cast<const CDavaredarNoteItemqv*>(f.m_arNoteItems[i]);
    if (!n) {
      s += "null;";
      continue;
    }
    s += std::to_string(n->m_nNoteType) + " " + n->m_strNote.toUtf8();
    for (const CPoint& p : pointsOf(*n)) s += " " + std::to_string(p.x) + "," + std::to_string(p.y);
    // Needs a note that has a pen; m_pPen is not checked here.
    const LOGPEN& pen = n->m_pPen->logPen();
    s += " pen " + std::to_string(pen.lopnStyle) + "/" + std::to_string(pen.lopnWidth.x) + "/" + std::to_string(pen.lopnColor) + ";";
  }
  return s;
}

CDavaredarNoteItemqv* newNote(int kind, const char* text, std::vector<CPoint> points) {
  auto* n = new CDavaredarNoteItemqv;
  n->m_nNoteType = kind;
  n->m_strNote = CString(text);
  // The note gets a heap copy of each point, since the array stores pointers and the vector's
  // elements go away with the call.
  for (const CPoint& p : points) n->m_arPoints.Add(new CPoint(p));
  return n;
}

int loadList(CDavaredarNoteFaceqv& f, const std::vector<BYTE>& bytes, ULONGLONG* left = nullptr) {
  return loadWith(bytes, [&](CArchive& ar) { return f.serialize(ar); }, left);
}

TEST(NoteArchive, ItemFixtureLoadsEveryField) {
  MessageBoxRecorder boxes;
  CDavaredarNoteItemqv n;
  // Starts at 1 so that the later check for 0 proves the value was set and the whole record was
  // read.
  ULONGLONG left = 1;
  EXPECT_EQ(loadWith(lineItem().b, [&](CArchive& ar) { return n.serialize(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(n.m_nNoteType, kNoteLine);
  EXPECT_EQ(n.m_strNote, CString("Lesion 1"));
  EXPECT_EQ(pointsOf(n), (std::vector<CPoint>{{20, 10}, {10, 10}})) << "the empty entry is not kept";
  EXPECT_EQ(n.m_pPen->logPen().lopnColor, RGB(0, 0, 255));
  EXPECT_EQ(n.m_pPen->logPen().lopnStyle, static_cast<UINT>(PS_SOLID));
  EXPECT_EQ(n.m_pPen->logPen().lopnWidth.x, 3);
}

// The writer keeps a null point as an entry with present 0, while the reader drops it. The
// expected bytes therefore include the empty entry that the loading test does not get back.
TEST(NoteArchive, ItemWriterGivesTheFixtureBytes) {
  CDavaredarNoteItemqv n;
  n.m_nNoteType = kNoteLine;
  n.m_strNote = CString("Lesion 1");
  n.m_arPoints.Add(new CPoint(20, 10));
  n.m_arPoints.Add(nullptr);
  n.m_arPoints.Add(new CPoint(10, 10));
  // A constructed note already has a pen, held by a raw pointer, so the old one is deleted before
  // it is replaced.
  delete n.m_pPen;
  n.m_pPen = new CPen(PS_SOLID, 3, RGB(0, 0, 255));
  int result = -1;
  EXPECT_EQ(storeWith([&](CArchive& ar) { return n.serialize(ar); }, &result), lineItem().b);
  EXPECT_EQ(result, 1);
  // Without a pen the flag is 0 and the result 0.
  delete n.m_pPen;
  n.m_pPen = nullptr;
  const Bytes bare = itemRecord(itemBody(kNoteLine, "Lesion 1", {{true, {20, 10}}, {false, {}}, {true, {10, 10}}}, 0));
  EXPECT_EQ(storeWith([&](CArchive& ar) { return n.serialize(ar); }, &result), bare.b);
  EXPECT_EQ(result, 0);
}

TEST(NoteArchive, ItemWithoutPenKeepsTheDefaultPen) {
  CDavaredarNoteItemqv n;
  const Bytes b = itemRecord(itemBody(kNoteEllipse, "", {{true, {1, 2}}, {true, {3, 4}}}, 0));
  // The result is 0 although the record loads, because it has no pen. For a single item, 0
  // therefore does not by itself mean refusal; the checks below show that the fields did arrive.
  EXPECT_EQ(loadWith(b.b, [&](CArchive& ar) { return n.serialize(ar); }), 0);
  EXPECT_EQ(n.m_nNoteType, kNoteEllipse);
  EXPECT_EQ(pointsOf(n), (std::vector<CPoint>{{1, 2}, {3, 4}}));
  EXPECT_EQ(n.m_pPen->logPen().lopnStyle, static_cast<UINT>(PS_DASHDOT));
  EXPECT_EQ(n.m_pPen->logPen().lopnWidth.x, 2);
  EXPECT_EQ(n.m_pPen->logPen().lopnColor, RGB(255, 0, 0));
}

TEST(NoteArchive, ListFixtureLoadsAfterTheNotesHeld) {
  MessageBoxRecorder boxes;
  CDavaredarNoteFaceqv f;
  // A note held beforehand shows that loading appends and leaves earlier notes first.
  f.m_arNoteItems.Add(newNote(kNoteRectangle, "old", {{1, 1}, {2, 2}}));
  ULONGLONG left = 1;
  ASSERT_EQ(loadList(f, listRecord().b, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(boxes.count(), 0u);
  // Each pen reads style/width/colour. COLORREF keeps red in the lowest byte, so red is 255, blue
  // is 255 * 65536 = 16711680, and both together are 16711935. The first note shows the default
  // pen, style 3 being PS_DASHDOT.
  EXPECT_EQ(describe(f), "201 old 1,1 2,2 pen 3/2/255;"
                         "200 Lesion 1 20,10 10,10 pen 0/3/16711680;"
                         "203 \u75c5\u4eba 0,0 8,0 4,6 pen 3/1/16711935;");
}

TEST(NoteArchive, ListWriterGivesTheFixtureBytesAndRoundTrips) {
  CDavaredarNoteFaceqv f;
  ASSERT_EQ(loadList(f, listRecord().b), 1);
  // Empty entries are not kept on reading; a list holding one writes it as present 0.
  f.m_arNoteItems.InsertAt(1, nullptr);
  // The fixture is asked for without the empty point, since the load dropped it. The null note put
  // back at index 1 restores the count of 3 and the present 0 between the notes.
  EXPECT_EQ(storeWith([&](CArchive& ar) { return f.serialize(ar); }), listRecord("MINOTEDATA", false).b);
  CDavaredarNoteFaceqv back;
  ASSERT_EQ(loadList(back, storeWith([&](CArchive& ar) { return f.serialize(ar); })), 1);
  // Reading dropped the null entry from the second list, so it is taken out here before the two
  // are compared.
  f.m_arNoteItems.RemoveAt(1);
  EXPECT_EQ(describe(back), describe(f));
  // An empty list is its head and a count of 0.
  CDavaredarNoteFaceqv empty;
  EXPECT_EQ(storeWith([&](CArchive& ar) { return empty.serialize(ar); }), Bytes().str("MINOTEDATA").i32(20030816).i32(0).b);
}

TEST(NoteArchive, TagsAreComparedWithoutRegardToCase) {
  CDavaredarNoteFaceqv f;
  ASSERT_EQ(loadList(f, listRecord("minotedata").b), 1);
  EXPECT_EQ(f.noteCount(), 2);
  CDavaredarNoteItemqv n;
  // No points at all is a valid record, and the pen makes the result 1.
  EXPECT_EQ(loadWith(itemRecord(itemBody(kNoteLine, "x", {}, 1, 0, 0, 1), "MinoteItemData").b,
                     [&](CArchive& ar) { return n.serialize(ar); }),
            1);
}

TEST(NoteArchive, ListsAppendWhatTheyLoad) {
  // A list of 2 loading an archive of 3 holds 5.
  CDavaredarNoteFaceqv three;
  for (int i = 0; i < 3; ++i) three.m_arNoteItems.Add(newNote(kNoteLine, "n", {{i, i}, {i + 1, i}}));
  const auto bytes = storeWith([&](CArchive& ar) { return three.serialize(ar); });
  CDavaredarNoteFaceqv f;
  f.m_arNoteItems.Add(newNote(kNoteRectangle, "a", {{0, 0}, {5, 5}}));
  f.m_arNoteItems.Add(newNote(kNoteRectangle, "b", {{0, 0}, {6, 6}}));
  ASSERT_EQ(loadList(f, bytes), 1);
  EXPECT_EQ(f.m_arNoteItems.GetSize(), 5);
}

TEST(NoteArchive, RefusedRecordsLeaveTheNotesAsTheyWere) {
  const Bytes good = lineItem();
  struct Case {
    const char* name;
    Bytes list;
    const char* message;  // null: none
  };
  // The bad item comes second, after a good one. A loader that appended notes while reading would
  // leave the first behind, and the comparison with the earlier state would show it.
  auto listWith = [](const Bytes& item) { return Bytes().str("MINOTEDATA").i32(20030816).i32(2).i32(1).append(lineItem()).i32(1).append(item); };
  // The bad values sit just outside what is accepted: widths 0 and 41 around 1 to 40, styles -1
  // and PS_NULL (5) around 0 to 4. A wrong version is refused without a message, unlike the other
  // damage.
  const Case cases[] = {
      {"list tag", Bytes().str("MINOTEDATX").i32(20030816).i32(0), "MINOTEDATA file format error!"},
      {"list version", Bytes().str("MINOTEDATA").i32(20030817).i32(0), nullptr},
      {"negative count", Bytes().str("MINOTEDATA").i32(20030816).i32(-1), "MINOTEDATA file format error!"},
      {"present flag 2", Bytes().str("MINOTEDATA").i32(20030816).i32(1).i32(2), "MINOTEDATA file format error!"},
      {"item tag", listWith(itemRecord(itemBody(kNoteLine, "", {}, 0), "MINOTEITEMDATX")), "MINOTEITEMDATA file format error!"},
      {"item version", listWith(itemRecord(itemBody(kNoteLine, "", {}, 0), "MINOTEITEMDATA", 1)), nullptr},
      {"point flag", listWith(itemRecord(itemBody(kNoteLine, "", {}, 0)).cut(0).append(
                         itemRecord(Bytes().i32(kNoteLine).str("").i32(1).i32(7).i32(0)))),
       "MINOTEITEMDATA file format error!"},
      {"pen flag", listWith(itemRecord(itemBody(kNoteLine, "", {}, 2))), "MINOTEITEMDATA file format error!"},
      {"pen style", listWith(itemRecord(itemBody(kNoteLine, "", {}, 1, 0, PS_NULL, 1))), "MINOTEITEMDATA file format error!"},
      {"negative style", listWith(itemRecord(itemBody(kNoteLine, "", {}, 1, 0, -1, 1))), "MINOTEITEMDATA file format error!"},
      {"pen width 0", listWith(itemRecord(itemBody(kNoteLine, "", {}, 1, 0, PS_SOLID, 0))), "MINOTEITEMDATA file format error!"},
      {"pen width 41", listWith(itemRecord(itemBody(kNoteLine, "", {}, 1, 0, PS_SOLID, 41))), "MINOTEITEMDATA file format error!"},
  };
  for (const Case& c : cases) {
    MessageBoxRecorder boxes;
    CDavaredarNoteFaceqv f;
    f.m_arNoteItems.Add(newNote(kNoteRectangle, "kept", {{1, 2}, {3, 4}}));
    const std::string before = describe(f);
    EXPECT_EQ(loadList(f, c.list.b), 0) << c.name;
    EXPECT_EQ(describe(f), before) << c.name;
    // Exactly one message is expected, so a list that fails because of an item must not add its
    // own message to the item's.
    if (c.message) EXPECT_EQ(boxes.texts(), std::vector<CString>{CString(c.message)}) << c.name;
    else EXPECT_EQ(boxes.count(), 0u) << c.name;
  }
  // Counts far beyond the bytes left end the archive before anything is made, as reading their
  // entries would; the notes stay as they were.
  for (const Bytes& list : {Bytes().str("MINOTEDATA").i32(20030816).i32(0x7FFFFFFF).i32(0),
                            listWith(itemRecord(Bytes().i32(kNoteLine).str("").i32(0x40000000).i32(0)))}) {
    MessageBoxRecorder boxes;
    CDavaredarNoteFaceqv f;
    f.m_arNoteItems.Add(newNote(kNoteRectangle, "kept", {{1, 2}, {3, 4}}));
    const std::string before = describe(f);
    // Running out of bytes ends in an exception rather than a result of 0, and no message box
    // appears.
    EXPECT_THROW(loadList(f, list.b), CArchiveException);
    EXPECT_EQ(describe(f), before);
    EXPECT_EQ(boxes.count(), 0u);
  }
  // A refused item record leaves the item as it was too.
  MessageBoxRecorder boxes;
  CDavaredarNoteItemqv n;
  n.m_strNote = CString("kept");
  // Width 99 is refused at the very end of the record, after kind, text and point were read, so
  // those values must not reach the note before the pen has been checked.
  EXPECT_EQ(loadWith(itemRecord(itemBody(kNoteLine, "new", {{true, {1, 1}}}, 1, 0, PS_SOLID, 99)).b,
                     [&](CArchive& ar) { return n.serialize(ar); }),
            0);
  EXPECT_EQ(n.m_strNote, CString("kept"));
  // These are the values a new note starts with: a rectangle, no points and a pen of width 2.
  EXPECT_EQ(n.m_nNoteType, kNoteRectangle);
  EXPECT_EQ(n.m_arPoints.GetSize(), 0);
  EXPECT_EQ(n.m_pPen->logPen().lopnWidth.x, 2);
}

TEST(NoteArchive, EveryTruncationThrowsOrRefusesAndChangesNothing) {
  const std::vector<BYTE> whole = listRecord().b;
  // Stops one byte short of the full record, because the full one loads. Each length in between,
  // including 0, must fail.
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    MessageBoxRecorder boxes;
    CDavaredarNoteFaceqv f;
    f.m_arNoteItems.Add(newNote(kNoteLine, "kept", {{5, 5}, {6, 6}}));
    const std::string before = describe(f);
    // -1 is neither outcome, so the check for 0 cannot pass on a value that was never set.
    int result = -1;
    try {
      result = loadList(f, std::vector<BYTE>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)));
    } catch (CArchiveException&) {
      // An exception and a refusal count alike; which one occurs depends on where the cut falls.
      // What matters is that the list is unchanged either way.
      result = 0;
    }
    ASSERT_EQ(result, 0) << "cut at " << cut;
    ASSERT_EQ(describe(f), before) << "cut at " << cut;
  }
  const std::vector<BYTE> item = lineItem().b;
  for (size_t cut = 0; cut < item.size(); ++cut) {
    MessageBoxRecorder boxes;
    CDavaredarNoteItemqv n;
    try {
      EXPECT_EQ(loadWith(std::vector<BYTE>(item.begin(), item.begin() + static_cast<std::ptrdiff_t>(cut)),
                         [&](CArchive& ar) { return n.serialize(ar); }),
                0)
          << "cut at " << cut;
    } catch (CArchiveException&) {
    }
    // The note started out empty, so any point or text found here would come from a partly read
    // record.
    ASSERT_EQ(n.m_arPoints.GetSize(), 0) << "cut at " << cut;
    ASSERT_TRUE(n.m_strNote.IsEmpty()) << "cut at " << cut;
  }
}

TEST(NoteArchive, CopiedListHoldsItsOwnNotes) {
  CDavaredarNoteFaceqv f;
  ASSERT_EQ(loadList(f, listRecord().b), 1);
  CDavaredarNoteFaceqv copy(f);
  EXPECT_EQ(describe(copy), describe(f));
  // Removing a note from the source must not touch the copy, which would lose an entry if the two
  // shared their list.
  ASSERT_TRUE(f.removeNoteAt(0));
  EXPECT_EQ(copy.noteCount(), 2);
  EXPECT_EQ(f.noteCount(), 1);
}

}  // namespace
