// The volume list: item bookkeeping, the operations handed to the items, its record
// "FACEANADATA" in both versions with the refusals, and its ".m3d" file.
#include "anatomy/analysis_data/FaceAnaData9File.h"

#include "afx/Archive.h"
#include "afx/File.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/Mutate.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

#include <filesystem>

using testsupport::Bytes;
using testsupport::loadWith;
using testsupport::MessageBoxRecorder;
using testsupport::storeWith;

namespace {

// The block is zero-filled by the trailing (), so every voxel starts at 0 and a default volume has
// 2 x 2 x 2 = 8 words. No test deletes the object: it is handed to a list or put straight into one
// of its slots.
CAnaDataqv* volume(const char* name, INT64 x = 2, INT64 y = 2, INT64 z = 2) {
  auto* v = new CAnaDataqv;
  v->setNewName(CString(name));
  v->setVoxels(new WORD[static_cast<size_t>(x * y * z)](), x, y, z);
  return v;
}

// Index -1 stands for the current item throughout this test, both when reading and when deleting.
// On an empty list currentItem is -1 and there is nothing to return, so the lookup gives null.
TEST(FaceAnaData, ItemBookkeeping) {
  CFaceAnaDataqv list;
  EXPECT_EQ(list.getAnaData(-1), nullptr);
  // Selecting in an empty list fails and must leave currentItem at -1; clamping the 3 to a first
  // item would point at a slot that holds nothing.
  EXPECT_EQ(list.setCurrentVolumeItem(3), 0);
  EXPECT_EQ(list.currentItem, -1);
  for (const char* n : {"a", "b", "c"}) ASSERT_EQ(list.addAnaData(-1, volume(n)), 1);
  EXPECT_EQ(list.getTotalVolumeItem(), 3);
  EXPECT_EQ(list.getAnaData(-1)->name, CString("c"));  // the new item is current
  EXPECT_EQ(list.getAnaData(-1)->selector, &list.selector);
  // Only -1 is an alias for the current item. -2 is below the range and 3 is one past the last of
  // three items, and both give null instead of being clamped.
  EXPECT_EQ(list.getAnaData(-2), nullptr);
  EXPECT_EQ(list.getAnaData(3), nullptr);
  // Unlike getAnaData, selecting clamps its index: with three items -5 becomes 0 and 7 becomes 2,
  // so a non-empty list keeps a valid current item.
  list.setCurrentVolumeItem(-5);
  EXPECT_EQ(list.currentItem, 0);
  list.setCurrentVolumeItem(7);
  EXPECT_EQ(list.currentItem, 2);
  // Deleting the current last item, "c" in slot 2, leaves two items, and currentItem has to step
  // back from 2 to 1 or it would point past the end.
  ASSERT_EQ(list.deleteCurrent3DPtBqv(-1), 1);  // the last one, current
  EXPECT_EQ(list.totalItem, 2);
  EXPECT_EQ(list.currentItem, 1);
  // Removing slot 0 moves the later items down: "b" goes from slot 1 to slot 0. Indices held from
  // before a deletion are therefore no longer valid.
  list.deleteCurrent3DPtBqv(0);
  EXPECT_EQ(list.getAnaData(0)->name, CString("b"));
  list.deleteCurrent3DPtBqv(-1);
  EXPECT_EQ(list.totalItem, 0);
  EXPECT_EQ(list.currentItem, -1);
  EXPECT_EQ(list.deleteCurrent3DPtBqv(-1), 0);
}

// The list holds at most 99 volumes, in slots 0 to 98. Adding one more does not grow it: the user
// is asked, and on consent the new volume takes slot 98 while the count stays 99.
TEST(FaceAnaData, FullListAsksBeforeReplacingTheLastSlot) {
  CFaceAnaDataqv list;
  for (int i = 0; i < 99; ++i) list.addAnaData(-1, volume("v"));
  MessageBoxRecorder boxes;
  boxes.answer(IDNO);
  CAnaDataqv* extra = volume("extra");
  // After a "no" the volume still belongs to the caller. The same pointer is offered again below,
  // so a refused add must not delete it.
  EXPECT_EQ(list.addAnaData(-1, extra), 0);
  EXPECT_EQ(boxes.last(), CString("Delete the existing structural data?"));
  boxes.answer(IDYES);
  EXPECT_EQ(list.addAnaData(-1, extra), 1);
  EXPECT_EQ(list.totalItem, 99);
  EXPECT_EQ(list.getAnaData(98), extra);
  EXPECT_EQ(list.currentItem, 98);
}

TEST(FaceAnaData, InitAndCompaction) {
  CFaceAnaDataqv list;
  // The request for 120 items is cut to 98, which is one fewer than the 99 that addAnaData
  // accepts. The returned pointer is the first item, the one an importer goes on to fill.
  CAnaDataqv* made = list.initFaceAnaData(120);
  EXPECT_EQ(made, list.getAnaData(0));
  EXPECT_NE(made, nullptr);
  EXPECT_EQ(list.totalItem, 98);
  // A count of 0 empties the list: the 98 items made before are gone and there is no first item to
  // return.
  EXPECT_EQ(list.initFaceAnaData(0), nullptr);
  EXPECT_EQ(list.totalItem, 0);

  // An import fills the first item again and keeps the others listed.
  list.addAnaData(-1, volume("first"));
  list.addAnaData(-1, volume("second"));
  CAnaDataqv* first = list.getAnaData(0);
  // The same object has to come back, not a new one, so pointers to the first volume stay valid.
  // The count stays 2, although 1 was asked for, and the current item moves from 1 to 0.
  EXPECT_EQ(list.initFaceAnaData(1), first);
  EXPECT_EQ(list.totalItem, 2);
  EXPECT_EQ(list.currentItem, 0);

  // The slots are filled directly and totalItem is left alone, so checkIntegrat has to find the
  // volumes itself. It moves them down in order, slot 1 to 0 and slot 3 to 1, clears the slots
  // they left and sets the count to 2. The current item ends on "three", as before.
  CFaceAnaDataqv gaps;
  gaps.items[1] = volume("one");
  gaps.items[3] = volume("three");
  gaps.currentItem = 3;
  gaps.checkIntegrat();
  EXPECT_EQ(gaps.totalItem, 2);
  EXPECT_EQ(gaps.getAnaData(0)->name, CString("one"));
  EXPECT_EQ(gaps.getAnaData(1)->name, CString("three"));
  EXPECT_EQ(gaps.items[3], nullptr);
  EXPECT_EQ(gaps.currentItem, 1);
}

TEST(FaceAnaData, OperationsOnTheItems) {
  CFaceAnaDataqv list;
  // The largest extent is taken over all axes of all items: 4 from "a" and 8 from the Y axis of
  // "b" give 8. The volume without voxels added next does not change that.
  list.addAnaData(-1, volume("a", 4, 2, 2));
  list.addAnaData(-1, volume("b", 2, 8, 2));
  // A volume without voxels may sit in the list, since addAnaData does not refuse it.
  // removeEmptyAna takes it out again and keeps the two that have voxels.
  auto* empty = new CAnaDataqv;
  list.addAnaData(-1, empty);
  EXPECT_EQ(list.getMaxDimensionVoxel(), 8);
  EXPECT_EQ(list.getMaxRange(), 8.0);
  EXPECT_EQ(list.removeEmptyAna(), 1);
  EXPECT_EQ(list.totalItem, 2);

  C3DSelectqv other;
  other.m_nLocX = 5;
  // The link is cut first so that the check after the call proves something: addAnaData had
  // already set it. The items are linked to the list's own selector, not to the address of the one
  // passed in.
  list.getAnaData(0)->set3DSelectqv(nullptr);
  EXPECT_EQ(list.setSelector2AnaData(&other, true), 1);
  EXPECT_EQ(list.getAnaData(0)->selector, &list.selector);

  C3DPickqv pick;
  // With false the items point at the caller's pick itself. Linking them changes that object, so
  // its sizeY becomes 8, the Y size of "b", while the list's member keeps the earlier state with
  // sizeX 0.
  EXPECT_EQ(list.setPickSlice2AnaData(&pick, false), 1);
  EXPECT_EQ(list.getAnaData(1)->pick, &pick);
  EXPECT_EQ(pick.sizeY, 8);  // the last item synchronised the pick
  EXPECT_EQ(list.pick.sizeX, 0);  // the member holds the copy taken before
  EXPECT_EQ(list.invalidDataViewers(true, nullptr, true), 1);

  MessageBoxRecorder boxes;
  CFaceAnaDataqv none;
  EXPECT_EQ(none._backupCurrentAnaData(true), 0);
  EXPECT_EQ(boxes.last(), CString("No  data for backup"));
  // The backup is made on the current item, and the flag on that same item shows it afterwards.
  // The empty list above has no current item and therefore reports the refusal instead.
  EXPECT_EQ(list._backupCurrentAnaData(false), 1);
  EXPECT_TRUE(list.getAnaData(-1)->_00hasBackupData());
}

// Nested records are produced by the object's own serialize, so the fixtures below fix where such
// a record stands in the list's record without repeating its inner layout.
Bytes selectorRecord(C3DSelectqv& s) { return Bytes(storeWith([&](CArchive& ar) { return s.serialize(ar); })); }
Bytes pickRecord(C3DPickqv& p) { return Bytes(storeWith([&](CArchive& ar) { return p.serialize(ar); })); }

TEST(FaceAnaData, EmptyListRecordBytes) {
  CFaceAnaDataqv list;
  // The fields get different non-zero values, so two fields written in the wrong order, or one
  // left out, change the bytes.
  list.cutEdge[0] = 1;
  list.cutEdge[4] = 5;
  list.optionFlag = true;
  list.extractCount = 2;
  list.optionWord1 = 3;
  list.optionWord2 = 4;
  // The order after the name is item count, current item, the five cutEdge words, optionFlag,
  // extractCount and the two option words, then the selector and the pick. With a count of 0 no
  // presence words stand between the current item and cutEdge.
  const Bytes expected = Bytes()
                             .str("FACEANADATA")
                             .i32(20170303)
                             .str("Medical 3D Image")
                             .i32(0)
                             .i32(-1)
                             .i32(1).i32(0).i32(0).i32(0).i32(5)
                             .boolean(true)
                             .i32(2).i32(3).i32(4)
                             .append(selectorRecord(list.selector))
                             .append(pickRecord(list.pick));
  EXPECT_EQ(storeWith([&](CArchive& ar) { return list.serialize(ar); }), expected.b);

  CFaceAnaDataqv back;
  // The list is not empty before loading, so a count of 0 afterwards shows that an empty record
  // really removes the volume held before.
  back.addAnaData(-1, volume("replaced"));
  ASSERT_EQ(loadWith(expected.b, [&](CArchive& ar) { return back.serialize(ar); }), 1);
  EXPECT_EQ(back.totalItem, 0);
  EXPECT_EQ(back.currentItem, -1);
  EXPECT_EQ(back.cutEdge[4], 5);
  EXPECT_TRUE(back.optionFlag);
  EXPECT_EQ(back.optionWord2, 4);
  EXPECT_EQ(back.selector.m_clrOutline, 0xFF0000u);
}

TEST(FaceAnaData, ItemsRoundTripBehindTheirPresenceWords) {
  CFaceAnaDataqv list;
  list.addAnaData(-1, volume("mri", 3, 2, 2));
  list.addAnaData(-1, volume("ct", 2, 2, 5));
  // Adding "ct" made item 1 current. Going back to item 0 makes the stored index differ from the
  // one that adding alone would leave.
  list.setCurrentVolumeItem(0);
  list.name = CString("patient");
  const std::vector<BYTE> bytes = storeWith([&](CArchive& ar) { return list.serialize(ar); });
  // Only the start of the record is compared. After the name come the count 2, the current item 0
  // and the presence word 1 that announces the first item's own record.
  const Bytes head = Bytes().str("FACEANADATA").i32(20170303).str("patient").i32(2).i32(0).i32(1);
  EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + head.b.size()), head.b);

  CFaceAnaDataqv back;
  // The counter starts at 1 so that the 0 checked below must have been set by the load. It shows
  // that the reader consumed the whole record.
  ULONGLONG left = 1;
  ASSERT_EQ(loadWith(bytes, [&](CArchive& ar) { return back.serialize(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(back.name, CString("patient"));
  ASSERT_EQ(back.totalItem, 2);
  EXPECT_EQ(back.currentItem, 0);
  EXPECT_EQ(back.getAnaData(1)->name, CString("ct"));
  EXPECT_EQ(back.getAnaData(1)->dimZ, 5);
  EXPECT_TRUE(back.getAnaData(0)->hasAnaData());
}

// A presence word of 0 leaves its slot empty, in both versions: the items keep their slots.
TEST(FaceAnaData, EmptySlotsOfTheRecordStayEmpty) {
  // Count and slots are set by hand because addAnaData would leave no gaps. The result is three
  // listed slots, of which only slot 1 holds a volume.
  CFaceAnaDataqv source;
  source.totalItem = 3;
  source.items[1] = volume("mri", 2, 1, 3);
  source.currentItem = 1;
  source.name = CString("gaps");
  const Bytes current(storeWith([&](CArchive& ar) { return source.serialize(ar); }));
  const Bytes item(storeWith([&](CArchive& ar) { return source.items[1]->serializeCAnaDataqvx(ar); }));
  // The older layout puts cutEdge[4], optionFlag and extractCount before the item count, whereas
  // the current one has its cutEdge words and options after the items. The presence words 0, 1, 0
  // follow the current item in both.
  const Bytes old = Bytes()
                        .str("FACEANADATA")
                        .i32(20101003)
                        .str("gaps")
                        .i32(0)          // cutEdge[4]
                        .boolean(false)  // optionFlag
                        .i32(0)          // extractCount
                        .i32(3)          // totalItem
                        .i32(1)          // currentItem
                        .i32(0)
                        .i32(1)
                        .append(item)
                        .i32(0)
                        .append(selectorRecord(source.selector))
                        .append(pickRecord(source.pick));
  // Both layouts must give the same list. Loading does not compact it: if "mri" moved down to slot
  // 0, the stored current index 1 would no longer find it.
  for (const auto& [version, record] : {std::pair{"20170303", current}, std::pair{"20101003", old}}) {
    SCOPED_TRACE(version);
    CFaceAnaDataqv back;
    ASSERT_EQ(loadWith(record.b, [&](CArchive& ar) { return back.serialize(ar); }), 1);
    EXPECT_EQ(back.totalItem, 3);
    EXPECT_EQ(back.currentItem, 1);
    EXPECT_EQ(back.items[0], nullptr);
    ASSERT_NE(back.items[1], nullptr);
    EXPECT_EQ(back.getAnaData(-1)->name, CString("mri"));
    EXPECT_EQ(back.getAnaData(1)->dimZ, 3);
    EXPECT_EQ(back.items[2], nullptr);
  }
}

TEST(FaceAnaData, OldVersionKeepsWhatItDoesNotCarry) {
  CFaceAnaDataqv source;
  C3DSelectqv& sel = source.selector;
  const Bytes old = Bytes()
                        .str("FACEANADATA")
                        .i32(20101003)
                        .str("old")
                        .i32(9)          // cutEdge[4]
                        .boolean(true)   // optionFlag
                        .i32(6)          // extractCount
                        .i32(0)          // totalItem
                        .i32(-1)         // currentItem
                        .append(selectorRecord(sel))
                        .append(pickRecord(source.pick));
  CFaceAnaDataqv back;
  // The older record has neither cutEdge[0] nor the option words. They are preset to 11 and 12 so
  // that a reader that resets them, instead of leaving them alone, is noticed.
  back.cutEdge[0] = 11;
  back.optionWord1 = 12;
  ASSERT_EQ(loadWith(old.b, [&](CArchive& ar) { return back.serialize(ar); }), 1);
  EXPECT_EQ(back.name, CString("old"));
  EXPECT_EQ(back.cutEdge[4], 9);
  EXPECT_EQ(back.cutEdge[0], 11);
  EXPECT_EQ(back.optionWord1, 12);
  EXPECT_EQ(back.extractCount, 6);
}

TEST(FaceAnaData, RefusalsLeaveTheListAlone) {
  struct Case {
    const char* what;
    Bytes bytes;
    const char* message;  // null: no message
  };
  // Both records end right after the version, so the refusal has to come before the name is read.
  // The tag must match exactly: one trailing blank is enough for the format message, while an
  // unknown version is refused silently.
  const Case cases[] = {
      {"tag with a blank", Bytes().str("FACEANADATA ").i32(20170303), "AnaData File format error"},
      {"unknown version", Bytes().str("FACEANADATA").i32(20170304), nullptr},
  };
  for (const Case& c : cases) {
    MessageBoxRecorder boxes;
    CFaceAnaDataqv list;
    list.addAnaData(-1, volume("kept"));
    EXPECT_EQ(loadWith(c.bytes.b, [&](CArchive& ar) { return list.serialize(ar); }), 0) << c.what;
    EXPECT_EQ(list.totalItem, 1) << c.what;
    if (c.message) {
      EXPECT_EQ(boxes.last(), CString(c.message)) << c.what;
    } else {
      EXPECT_EQ(boxes.count(), 0u) << c.what;
    }
  }

  // A count the list cannot hold is refused before any item is read.
  MessageBoxRecorder boxes;
  CFaceAnaDataqv list;
  // 100 is one more than the 99 slots. The current index 0 and the presence word 1 are valid in
  // themselves, so the count alone causes the refusal.
  const Bytes tooMany = Bytes().str("FACEANADATA").i32(20170303).str("x").i32(100).i32(0).i32(1);
  EXPECT_EQ(loadWith(tooMany.b, [&](CArchive& ar) { return list.serialize(ar); }), 0);
  EXPECT_EQ(boxes.last(), CString("AnaData File format error"));
  EXPECT_EQ(list.totalItem, 0);
  EXPECT_EQ(list.currentItem, -1);

  // An item whose record fails stops the reading there.
  const Bytes badItem = Bytes().str("FACEANADATA").i32(20170303).str("x").i32(1).i32(0).i32(1).str("ANADATB");
  // The presence word 1 announces an item, but its tag is "ANADATB" where "ANADATA" is required.
  // The item's failure becomes the failure of the whole list record.
  EXPECT_EQ(loadWith(badItem.b, [&](CArchive& ar) { return list.serialize(ar); }), 0);
  EXPECT_EQ(boxes.last(), CString("AnaData File format error"));
}

// A record nested in a document archive replaces the list only when it was read whole: a
// failing item record or a record cut short leaves the volumes held before in place.
TEST(FaceAnaData, NestedRecordIsReadWholeBeforeItReplacesTheList) {
  CFaceAnaDataqv source;
  source.addAnaData(-1, volume("one", 2, 2, 3));
  source.addAnaData(-1, volume("two", 2, 2, 3));
  const std::vector<BYTE> good = storeWith([&](CArchive& ar) { return source.serialize(ar); });
  const Bytes badSecond = Bytes().str("FACEANADATA").i32(20170303).str("x").i32(2).i32(1).append(
      Bytes(storeWith([&](CArchive& ar) { return source.getAnaData(0)->serializeCAnaDataqvx(ar); })))
                              .i32(1)
                              .str("ANADATB");
  struct Case {
    const char* what;
    std::vector<BYTE> bytes;
  };
  // The failures lie progressively later in the record. In the last case both volumes and the
  // selector can be read and just two bytes of the pick are missing, yet nothing may have been
  // taken over by then.
  const Case cases[] = {
      {"second item refused", badSecond.b},
      {"cut inside the second item", std::vector<BYTE>(good.begin(), good.begin() + good.size() * 3 / 4)},
      {"cut inside the pick", std::vector<BYTE>(good.begin(), good.end() - 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MessageBoxRecorder boxes;
    CFaceAnaDataqv list;
    CAnaDataqv* kept = volume("kept");
    list.addAnaData(-1, kept);
    list.name = CString("mine");
    list.extractCount = 4;
    int result = -1;
    // A refused record returns 0 and a record that ends early may throw from the archive. Either
    // counts as a refusal here; result starts at -1 so that a missing assignment would show.
    try {
      result = loadWith(c.bytes, [&](CArchive& ar) { return list.serialize(ar); });
    } catch (const CArchiveException&) {
      result = 0;  // the archive's own report; the document's open command shows it
    }
    EXPECT_EQ(result, 0);
    ASSERT_EQ(list.totalItem, 1);
    // The pointer is compared, not the contents: the volume must be the same object, not a copy
    // put back after the failure.
    EXPECT_EQ(list.getAnaData(0), kept);
    EXPECT_EQ(list.name, CString("mine"));
    EXPECT_EQ(list.extractCount, 4);
  }
  // The uncut record is loaded as a counter-check, so the refusals above come from the damage and
  // not from the record itself.
  CFaceAnaDataqv whole;
  whole.addAnaData(-1, volume("old"));
  ASSERT_EQ(loadWith(good, [&](CArchive& ar) { return whole.serialize(ar); }), 1);
  ASSERT_EQ(whole.totalItem, 2);
  EXPECT_EQ(whole.getAnaData(1)->name, CString("two"));
}

TEST(FaceAnaData, OpeningAFileThatIsNotAListReportsItAndFails) {
  testsupport::TempDir tmp;
  const std::string path = tmp.path() + "/wrong.m3d";
  testsupport::writeMutantFile(path, Bytes().str("FACEANADATA ").i32(20170303).b);
  testsupport::FileDialogScript dialogs;
  MessageBoxRecorder boxes;
  CFaceAnaDataqv list;
  list.addAnaData(-1, volume("kept"));
  dialogs.choose(CString(path.c_str()));
  EXPECT_EQ(list.openFaceAnaDataStd(), 0);
  EXPECT_EQ(boxes.last(), CString("AnaData File format error"));
  EXPECT_EQ(list.totalItem, 1);
  // Cancelling the dialog also returns 0, so the return value alone does not tell a caller whether
  // the user gave up or the file was refused.
  dialogs.cancel();
  EXPECT_EQ(list.openFaceAnaDataStd(), 0);
}

TEST(FaceAnaData, FileRoundTripAndDamagedFileKeepsTheList) {
  testsupport::TempDir tmp;
  const std::filesystem::path root(tmp.path());
  testsupport::FileDialogScript dialogs;
  CFaceAnaDataqv list;
  list.addAnaData(-1, volume("saved", 2, 3, 4));
  // An empty name makes saving fall back to a default, which is both stored in the list and
  // proposed in the dialog. Choosing "scan" changes the file on disk, scan.m3d, but not the list's
  // name.
  list.name = CString();
  dialogs.choose(CString((root / "scan").string().c_str()));
  ASSERT_EQ(list.saveFaceAnaData(), 1);
  EXPECT_EQ(list.name, CString("Medical 3D image.m3d"));
  EXPECT_EQ(dialogs.requests().back().fileName, CString("Medical 3D image.m3d"));
  const std::filesystem::path written = root / "scan.m3d";
  ASSERT_TRUE(std::filesystem::exists(written));

  CFaceAnaDataqv opened;
  ASSERT_EQ(opened.openFaceAnaDataX(CString(written.string().c_str())), 1);
  ASSERT_EQ(opened.totalItem, 1);
  EXPECT_EQ(opened.getAnaData(0)->dimZ, 4);

  // A truncated copy is reported and changes nothing.
  const std::filesystem::path cut = root / "cut.m3d";
  std::filesystem::copy_file(written, cut);
  // The last 10 bytes are cut, so the volume itself comes before the damage. The list must still
  // show "saved" afterwards.
  std::filesystem::resize_file(cut, std::filesystem::file_size(cut) - 10);
  MessageBoxRecorder boxes;
  EXPECT_EQ(opened.openFaceAnaDataX(CString(cut.string().c_str())), 0);
  EXPECT_GE(boxes.count(), 1u);
  ASSERT_EQ(opened.totalItem, 1);
  EXPECT_EQ(opened.getAnaData(0)->name, CString("saved"));

  // The name check is case-sensitive: a.M3D gets the ending, a.m3d.bak keeps its name.
  dialogs.choose(CString((root / "a.M3D").string().c_str()));
  ASSERT_EQ(list.saveFaceAnaData(), 1);
  EXPECT_TRUE(std::filesystem::exists(root / "a.M3D.m3d"));
  dialogs.choose(CString((root / "a.m3d.bak").string().c_str()));
  ASSERT_EQ(list.saveFaceAnaData(), 1);
  EXPECT_TRUE(std::filesystem::exists(root / "a.m3d.bak"));
  dialogs.cancel();
  EXPECT_EQ(list.saveFaceAnaData(), 0);
}

// A saved .m3d file cut at every byte, with every boundary count and inverted word and seeded
// damage: opened whole (and then written and read back the same) or refused with a message and
// the list as it was; no block larger than the file could describe.
TEST(FaceAnaData, EveryDamagedCopyOfASavedFileIsOpenedWholeOrRefused) {
  testsupport::TempDir tmp;
  // One small volume after an empty slot.
  CFaceAnaDataqv saved;
  saved.totalItem = 2;
  saved.items[1] = volume("first", 2, 1, 3);
  saved.currentItem = 1;
  saved.name = CString("one.m3d");
  const std::vector<BYTE> good = storeWith([&](CArchive& ar) { return saved.serialize(ar); });

  // The file's buffers aside, nothing larger than a few times the file.
  const size_t allowed = 16 * good.size() + (1 << 20);
  const std::string path = tmp.path() + "/m.m3d";
  // The version stands after the tag "FACEANADATA" (FF FE FF, 11, 22 bytes of text).
  const size_t versionAt = 4 + 2 * 11;
  // A file shorter than 26 + 4 = 30 bytes has no complete version and counts as known, so its
  // refusal must come with a message. Only a complete version with another value may be refused
  // silently.
  auto knownVersion = [&](const std::vector<BYTE>& bytes) {
    if (bytes.size() < versionAt + 4) return true;
    INT32 v = 0;
    std::memcpy(&v, bytes.data() + versionAt, 4);
    return v == 20170303 || v == 20101003;
  };
  // A failing ASSERT inside the lambda leaves just this call, so the remaining damaged copies are
  // still tried. The trace names the copy that failed.
  auto check = [&](const testsupport::Mutant& m) {
    SCOPED_TRACE(m.what);
    testsupport::writeMutantFile(path, m.bytes);
    MessageBoxRecorder boxes;
    CFaceAnaDataqv list;
    list.addAnaData(-1, volume("kept"));
    int result = 0;
    {
      // The inner block ends the measurement right after the opening, so the later saves and
      // reloads do not count against the limit.
      testsupport::LargestAllocation largest;
      result = list.openFaceAnaDataX(CString(path.c_str()));
      EXPECT_LE(largest.bytes(), allowed);
    }
    if (result != 1) {
      EXPECT_EQ(result, 0);
      // A version without a reader is refused without a message; all else says why.
      if (knownVersion(m.bytes)) EXPECT_GE(boxes.count(), 1u) << "refused without a message";
      ASSERT_EQ(list.totalItem, 1);
      EXPECT_EQ(list.getAnaData(0)->name, CString("kept"));
      return;
    }
    ASSERT_LE(list.totalItem, 99);
    int stored = 0;
    // A damaged value can be readable and still not be accepted for writing. Such a list may
    // refuse the save, but not without a message.
    const std::vector<BYTE> again = storeWith([&](CArchive& ar) { return list.serialize(ar); }, &stored);
    if (stored != 1) {
      EXPECT_GE(boxes.count(), 1u) << "a save refused without a message";
      return;
    }
    CFaceAnaDataqv back;
    ASSERT_EQ(loadWith(again, [&](CArchive& ar) { return back.serialize(ar); }), 1);
    // The second save is compared with the first one and not with the damaged bytes: what was
    // accepted has to be stable from its first writing on.
    EXPECT_EQ(storeWith([&](CArchive& ar) { return back.serialize(ar); }), again);
  };
  const testsupport::SystematicMutants systematic(good);
  for (size_t i = 0; i < systematic.size(); ++i) check(systematic[i]);
  for (const testsupport::Mutant& m : testsupport::makeMutants(good, 400, 3303, good.size())) check(m);
}

}  // namespace
