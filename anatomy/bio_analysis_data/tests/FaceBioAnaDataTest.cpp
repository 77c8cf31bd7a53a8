// The bio-image list: current index, deletion, tissue items and clones, shown images, cut
// planes, and the list archive "FACEBIOANADATA" (byte layout, empty slots, refusals and
// truncation, which leave the list as it was).
#include "anatomy/bio_analysis_data/FaceBioAnaData.h"

#include "afx/Archive.h"
#include "afx/Exception.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"
#include "ui/DlgInputString.h"

#include <gtest/gtest.h>

using testsupport::Bytes;
using testsupport::clickButton;
using testsupport::DialogScript;
using testsupport::loadWith;
using testsupport::MessageBoxRecorder;
using testsupport::storeWith;
using testsupport::typeInto;

namespace {

// The caller gets a raw heap pointer and hands it to add3DPt. The words count up from 10, so a 4
// by 3 image holds 10 to 21; later checks such as words[5] == 15 and dataMax == 21 rest on this
// fill.
CBioAnaDataqv* image(const char* name, UINT32 tissue = 0xFFFFFFFF, INT64 x = 4, INT64 y = 3) {
  auto* v = new CBioAnaDataqv;
  v->setNewName(CString(name));
  v->setTissueType(tissue);
  EXPECT_EQ(v->checkInitData(x, y, 1, 1), 1);
  for (INT64 i = 0; i < x * y; ++i) v->words[static_cast<size_t>(i)] = static_cast<UINT32>(10 + i);
  return v;
}

// The list's one serialize method both stores and loads, so its result is caught here and checked.
// The bytes also serve as a snapshot for comparing a list before and after a failed load.
std::vector<BYTE> archiveOf(CFaceBioAnaDataqv& list) {
  int result = 0;
  auto bytes = storeWith([&](CArchive& ar) { return list.serialize(ar); }, &result);
  EXPECT_EQ(result, 1);
  return bytes;
}

int loadInto(CFaceBioAnaDataqv& list, const std::vector<BYTE>& bytes) {
  return loadWith(bytes, [&](CArchive& ar) { return list.serialize(ar); });
}

}  // namespace

TEST(FaceBioAnaData, CurrentIndexAndDeletion) {
  CFaceBioAnaDataqv list;
  // An index of -1 stands for the current image, and an empty list answers it with null.
  EXPECT_EQ(list.getAnaData(-1), nullptr);
  EXPECT_EQ(list.getCurrentAnaDataID(), -1);
  EXPECT_EQ(list.setCurrentVolumeItem(0), 0);
  EXPECT_EQ(list.deleteCurrent3DPtBqv(-1), 0);
  EXPECT_EQ(list.add3DPt(nullptr), 0);
  list.add3DPt(image("a"));
  list.add3DPt(image("b"));
  list.add3DPt(image("c"));
  // Adding makes the new image current, so after three additions the index is 2.
  EXPECT_EQ(list.getCurrentAnaDataID(), 2);
  EXPECT_EQ(list.getAnaData(0)->get3DSelectqv(), &list.selector);
  EXPECT_EQ(list.selector.m_clrOutline, 0xFF0000u);
  EXPECT_EQ(list.getAnaData(3), nullptr);
  EXPECT_EQ(list.getAnaData(-2), nullptr);
  // An index past the end leaves the current one as it was.
  list.setCurrentVolumeItem(9);
  EXPECT_EQ(list.getCurrentAnaDataID(), 2);
  list.deleteCurrent3DPtBqv(-1);  // the last, current: the new last becomes current
  EXPECT_EQ(list.getTotalVolumeItem(), 2);
  EXPECT_EQ(list.getCurrentAnaDataID(), 1);
  EXPECT_EQ(list.getAnaData(-1)->name, CString("b"));
  // Image 0 goes while image 1 is current. The index must drop to 0 so that it still names "b".
  list.deleteCurrent3DPtBqv(0);
  EXPECT_EQ(list.getCurrentAnaDataID(), 0);
  EXPECT_EQ(list.getAnaData(-1)->name, CString("b"));
  list.deleteCurrent3DPtBqv(-1);
  EXPECT_EQ(list.getCurrentAnaDataID(), -1);
  EXPECT_EQ(list.getTotalVolumeItem(), 0);

  // Three images without pixels are created and the first becomes current, unlike add3DPt, which
  // selects the newest.
  CBioAnaDataqv* first = list.initSurfaceMake(3);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(list.getTotalVolumeItem(), 3);
  EXPECT_EQ(list.getCurrentAnaDataID(), 0);
  // Giving pixels to the middle image alone lets removeEmptyAna drop the other two, which leaves
  // one.
  list.getAnaData(1)->checkInitData(2, 2, 1, 1);
  list.removeEmptyAna();
  EXPECT_EQ(list.getTotalVolumeItem(), 1);
  // A count of zero returns null but still clears the list: the image left from the step above is
  // gone.
  EXPECT_EQ(list.initSurfaceMake(0), nullptr);
  EXPECT_EQ(list.getTotalVolumeItem(), 0);
}

TEST(FaceBioAnaData, BackupAndRedoOfTheCurrentImage) {
  CFaceBioAnaDataqv list;
  MessageBoxRecorder boxes;
  EXPECT_EQ(list._backupCurrent3DPtData(true), 0);
  EXPECT_EQ(boxes.last(), CString("No  data for backup"));
  EXPECT_EQ(list._redoCurrent3DPtData(), 0);
  EXPECT_EQ(boxes.last(), CString("No volume data for clone"));
  list.add3DPt(image("a"));
  ASSERT_EQ(list._backupCurrent3DPtData(true), 1);
  // Changing a pixel after the backup shows that the backup holds its own copy. The redo brings
  // back the 10 that image() wrote.
  list.getAnaData(0)->words[0] = 999;
  ASSERT_EQ(list._redoCurrent3DPtData(), 1);
  EXPECT_EQ(list.getAnaData(0)->words[0], 10u);
}

TEST(FaceBioAnaData, TissuesSegmentsAndClones) {
  CFaceBioAnaDataqv list;
  MessageBoxRecorder boxes;
  // With no image to copy from, both the segment and the clone calls stop with the same message.
  EXPECT_EQ(list.initSegmentItem(CString("skin"), 1), 0);
  EXPECT_EQ(boxes.last(), CString("No structural data"));
  EXPECT_EQ(list.cloneAnaDataqv(nullptr), 0);
  EXPECT_EQ(boxes.last(), CString("No structural data"));
  list.add3DPt(image("T1", 0xFFFFFFFF, 4, 3));
  EXPECT_EQ(list.setCurrentVolume2Bone(), 0);
  EXPECT_EQ(boxes.last(), CString("No bone data!"));

  // The new item becomes current and starts with the same pixel values as "T1" in a buffer of its
  // own, so editing one image does not change the other.
  ASSERT_EQ(list.initSegmentItem(CString("skin"), 1), 1);
  ASSERT_EQ(list.getTotalVolumeItem(), 2);
  CBioAnaDataqv* skin = list.getAnaData(-1);
  EXPECT_EQ(skin->name, CString("skin"));
  EXPECT_EQ(skin->getTissueType(), 1u);
  EXPECT_NE(skin->get3DPtData(), list.getAnaData(0)->get3DPtData());
  EXPECT_EQ(skin->words[5], 15u);
  EXPECT_TRUE(skin->_00hasBackupData());
  EXPECT_EQ(skin->dataMax, 21);  // the data range was taken
  // Stepping back to image 0 makes the search visible: the index has to return to 1. The match
  // goes by tissue type 1, since the name "again" differs from "skin".
  list.setCurrentVolumeItem(0);
  ASSERT_EQ(list.initSegmentItem(CString("again"), 1), 1);  // found: no new item
  EXPECT_EQ(list.getTotalVolumeItem(), 2);
  EXPECT_EQ(list.getCurrentAnaDataID(), 1);
  list.setCurrentVolumeItem(0);
  EXPECT_EQ(list.setCurrentVolume2Skin(), 1);
  EXPECT_EQ(list.getCurrentAnaDataID(), 1);

  // Clones: the proposal is filled with the new current index + 1 and kept after a cancel.
  list.setCurrentVolumeItem(0);
  // The steps answer the name dialogs in order: the first is cancelled with Escape, the second
  // gets a typed name. The yes or no question before each dialog is answered through the recorder.
  DialogScript script;
  script.then([](CDialog& d) { testsupport::pressKey(d, 0, VK_ESCAPE); });
  script.then([](CDialog& d) {
    typeInto(d, IDC_INPUT_STRING, CString("vessels"));
    clickButton(d, IDOK);
  });
  boxes.answer(IDYES);
  // The clone lands at index 2, so its proposed name is "Volume3", and cancelling the dialog does
  // not undo the clone.
  ASSERT_EQ(list.cloneAnaDataqv(nullptr), 1);
  EXPECT_EQ(boxes.texts().back(), CString("Would you  like to extract other tissue from T1 ?"));
  EXPECT_EQ(list.getAnaData(-1)->name, CString("Volume3"));
  EXPECT_EQ(list.getAnaData(-1)->getTissueType(), 11u);
  EXPECT_EQ(list.getAnaData(-1)->get3DSelectqv(), &list.selector);
  boxes.answer(IDYES);
  ASSERT_EQ(list.cloneAnaDataqv(nullptr), 1);
  EXPECT_EQ(list.getAnaData(-1)->name, CString("vessels"));
  EXPECT_EQ(list.getAnaData(-1)->getTissueType(), 12u);
  // The tissue type follows the clone counter and not the position: 10 + 1 for the first clone, 10
  // + 2 for the second.
  EXPECT_EQ(list.cloneCounter, 2);
  // Answering no adds nothing, so the total stays at four: the source, the skin item and two
  // clones.
  boxes.answer(IDNO);
  EXPECT_EQ(list.cloneAnaDataqv(nullptr), 0);
  EXPECT_EQ(boxes.last(), CString("You can select any data in Volume Manager, and then extract tissue based on it"));
  EXPECT_EQ(list.getTotalVolumeItem(), 4);

  // findTissueType asks for each match in order.
  list.getAnaData(0)->setTissueType(11);
  // Images 0 and 2 now both have type 11. The first answer turns down image 0 and the second
  // accepts image 2, which becomes current.
  list.setCurrentVolumeItem(1);
  boxes.answer(IDNO);
  boxes.answer(IDYES);
  EXPECT_EQ(list.findTissueType(11), 1);
  EXPECT_EQ(list.getCurrentAnaDataID(), 2);
  EXPECT_EQ(boxes.last(), CString("The same tissue type has been found! Activate it?"));
  // Turning down both matches counts as not found, and the call returns 0.
  boxes.answer(IDNO);
  boxes.answer(IDNO);
  EXPECT_EQ(list.findTissueType(11), 0);
}

TEST(FaceBioAnaData, CloneOfTheOnlyImage) {
  CFaceBioAnaDataqv list;
  list.add3DPt(image("only"));
  MessageBoxRecorder boxes;
  DialogScript script;
  // The dialog is accepted unchanged, which gives the proposal itself: new index 1 plus 1,
  // "Volume2". The type is again 11, because the counter starts afresh with this list.
  script.then([](CDialog& d) { clickButton(d, IDOK); });
  boxes.answer(IDYES);
  ASSERT_EQ(list.cloneAnaDataqv(nullptr), 1);
  EXPECT_EQ(list.getAnaData(-1)->name, CString("Volume2"));
  EXPECT_EQ(list.getAnaData(-1)->getTissueType(), 11u);
}

TEST(FaceBioAnaData, ShownImages) {
  CFaceBioAnaDataqv list;
  // The two calls differ on an empty list: hiding succeeds with nothing to do, while choosing an
  // active image fails.
  EXPECT_EQ(list.hideAllShowCurrentVolumeItem(0), 1);
  EXPECT_EQ(list.setShowActive(0, true), 0);
  list.add3DPt(image("a", 5));
  list.add3DPt(image("b", 6));
  list.add3DPt(image("c", 5));
  list.hideAllShowCurrentVolumeItem(1);
  EXPECT_EQ(list.getAnaData(0)->shown, 0);
  EXPECT_EQ(list.getAnaData(1)->shown, 1);
  EXPECT_EQ(list.setShowActive(-1, false), 0);  // the current one is shown: nothing changes
  // Once the current image is hidden, the call with -1 and false moves on to an image that is
  // shown, here index 2.
  list.getAnaData(1)->shown = 0;
  list.getAnaData(2)->shown = 1;
  EXPECT_EQ(list.setShowActive(-1, false), 1);
  EXPECT_EQ(list.getCurrentAnaDataID(), 2);
  EXPECT_EQ(list.setShowActive(7, true), 0);
  // With true the given image becomes current even though the earlier hide call left it hidden.
  EXPECT_EQ(list.setShowActive(0, true), 1);
  EXPECT_EQ(list.getCurrentAnaDataID(), 0);

  // Images 0 and 2 have type 5. Both are shown, image 1 is hidden, and the last match becomes
  // current.
  list.setShowTissue(5);
  EXPECT_EQ(list.getAnaData(0)->shown, 1);
  EXPECT_EQ(list.getAnaData(1)->shown, 0);
  EXPECT_EQ(list.getAnaData(2)->shown, 1);
  EXPECT_EQ(list.getCurrentAnaDataID(), 2);
  MessageBoxRecorder boxes;
  // A type that no image has still returns 1, but it reports the type and leaves all three images
  // hidden.
  EXPECT_EQ(list.setShowTissue(7), 1);
  EXPECT_EQ(boxes.last(), CString("Can't find  tissue for displaying:7"));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(list.getAnaData(i)->shown, 0);

  // Both checked steps come out as 1 although the second argument is 0.
  list.set3DRenderStep(1, 0, true);
  EXPECT_EQ(list.getAnaData(0)->stepX, 1);
  EXPECT_EQ(list.getAnaData(0)->stepZ, 1);
  CWnd w;
  list.viewer3DAdd(&w);
  // Registering the same window twice must leave one entry in the viewer list.
  list.viewer3DAdd(&w);
  EXPECT_EQ(list.getAnaData(2)->viewers3D.size(), 1u);
  list.viewer2DSgmntAdd(&w);
  EXPECT_EQ(list.getAnaData(0)->sgmnt2DViewers.size(), 1u);
}

TEST(FaceBioAnaData, CutPlanesStepAndWrap) {
  CFaceBioAnaDataqv list;
  // Starting at true shows that a successful call resets the flag when no wrap takes place.
  bool wrapped = true;
  C3DSelectqv box;
  EXPECT_EQ(list.cutEdgeShowX(1, 1, 0, nullptr, wrapped), 0);
  EXPECT_EQ(list.cutEdgeShowX(1, 1, 0, &box, wrapped), 0);
  list.add3DPt(image("a", 0xFFFFFFFF, 10, 6));
  list.add3DPt(image("b", 0xFFFFFFFF, 10, 6));
  // The halved spacing belongs to the current image, the one that positions are worked out from: a
  // cut at 4 lies 8 voxels along.
  list.getAnaData(-1)->spaceX = 0.5;
  // A leftover offset on another axis must be cleared when the X cut places the box.
  box.m_nLocY = 9;
  ASSERT_EQ(list.cutEdgeShowX(4, 1, 0, &box, wrapped), 1);
  EXPECT_FALSE(wrapped);
  EXPECT_EQ(list.cutX, 4);
  EXPECT_EQ(box.m_nSizeX, 10);
  EXPECT_EQ(box.m_nSizeY, 6);
  EXPECT_EQ(box.m_nLocY, 0);
  EXPECT_EQ(box.m_nLocX, 5 + 8);  // half size + 4 / 0.5
  EXPECT_EQ(list.getAnaData(0)->cutMode, 2);
  EXPECT_EQ(list.getAnaData(0)->get3DSelectqv(), &list.selector);
  // With 0 as the second argument the box lies on the other side of the cut: 8 voxels less the
  // half size 5 gives 3.
  ASSERT_EQ(list.cutEdgeShowX(0, 0, 0, &box, wrapped), 1);
  EXPECT_EQ(box.m_nLocX, 8 - 5);
  // The cut starts at its upper limit, twice the X size of 10, and the next call wraps it to -10.
  list.cutX = 20;  // 2 * X
  ASSERT_EQ(list.cutEdgeShowX(0, 1, 0, &box, wrapped), 1);
  EXPECT_TRUE(wrapped);
  EXPECT_EQ(list.cutX, -10);
  list.getAnaData(-1)->planeY = 2;
  // With 1 as the third argument the cut is taken from planeY, so cutY is 2 and the step of 1 is
  // not added. The box centre is half of 6 plus 2, which is 5.
  ASSERT_EQ(list.cutEdgeShowY(1, 1, 1, &box, wrapped), 1);  // from the plane
  EXPECT_EQ(list.cutY, 2);
  EXPECT_EQ(box.m_nLocX, 0);
  EXPECT_EQ(box.m_nLocY, 3 + 2);
  list.getAnaData(-1)->spaceZ = 0;
  EXPECT_EQ(list.cutEdgeShowZ(1, 1, 0, &box, wrapped), 0);  // no spacing to place by
}

TEST(FaceBioAnaData, SelectorPickAndRanges) {
  CFaceBioAnaDataqv list;
  EXPECT_DOUBLE_EQ(list.getMaxRange(), 0);
  EXPECT_EQ(list.getMaxDimensionVoxel(), 0);
  EXPECT_EQ(list.synchronizeSelector2CurrentData(), 0);
  list.add3DPt(image("a", 0xFFFFFFFF, 4, 3));
  list.add3DPt(image("b", 0xFFFFFFFF, 2, 9));
  // The maximum runs over all images and axes: 9 is the Y size of the second image.
  EXPECT_DOUBLE_EQ(list.getMaxRange(), 9);
  EXPECT_EQ(list.getMaxDimensionVoxel(), 9);
  C3DPickqv pick;
  list.setPickSlice2AnaData(&pick, false);
  EXPECT_EQ(list.getAnaData(0)->pick, &pick);
  EXPECT_EQ(pick.sizeY, 9);  // the last image synchronised it
  // A null pick falls back to the list's own pick object.
  list.setPickSlice2AnaData(nullptr, false);
  EXPECT_EQ(list.getAnaData(1)->pick, &list.pick);
  // Both links are cleared first, so the checks below show which images the flag reaches: with
  // false image 1, the current one, and with true both.
  list.getAnaData(0)->set3DSelectqv(nullptr);
  list.getAnaData(1)->set3DSelectqv(nullptr);
  list.setSelector2AnaData(nullptr, false);
  EXPECT_EQ(list.getAnaData(0)->get3DSelectqv(), nullptr);
  EXPECT_EQ(list.getAnaData(1)->get3DSelectqv(), &list.selector);
  list.setSelector2AnaData(nullptr, true);
  EXPECT_EQ(list.getAnaData(0)->get3DSelectqv(), &list.selector);
  EXPECT_EQ(list.synchronizeSelector2CurrentData(), 1);
  EXPECT_EQ(list.selector.m_nSizeY, 9);

  MessageBoxRecorder boxes;
  double d[3];
  EXPECT_EQ(list.getFiducialPtDimensionMm(d), 0);
  EXPECT_EQ(list.checkFiducialPts(), 0);
  // The point also reaches image 0, although image 1 is current.
  EXPECT_EQ(list.setFiducial3DPt(1, 1, 0, 0, true), 1);
  EXPECT_EQ(list.getAnaData(0)->fiducialsVoxel.getTotalFiduciaryPts(true), 1);
  // The list hands out the fiducial points and the sphere of its current image, not objects of its
  // own.
  EXPECT_EQ(list.getFiducialPtsVoxel(), list.getAnaData(1)->getFiducialPtsVoxel());
  EXPECT_EQ(list.getSphere(), list.getAnaData(1)->getSphere());
}

TEST(FaceBioAnaData, ArchiveLayoutWithAnEmptySlot) {
  CFaceBioAnaDataqv list;
  list.label = CString("report");
  list.setting = 4;
  list.settingFlag = true;
  list.cloneCounter = 2;
  list.add3DPt(image("a"));
  // The null slot is put in directly, so the next image lands at index 2 and the stored count of 3
  // includes the gap.
  list.images.emplace_back();  // an empty slot
  list.add3DPt(image("c", 6));
  const auto bytes = archiveOf(list);

  Bytes expected;
  // The header runs tag, version, label, setting, flag, clone counter, a 64-bit slot count and the
  // current index. Each slot then starts with 1 and its image, or with a bare 0 when empty.
  expected.str("FACEBIOANADATA").i32(20140728).str("report").i32(4).boolean(true).i32(2).i64(3).i32(2);
  expected.i32(1).append(storeWith([&](CArchive& ar) { return list.getAnaData(0)->serializeCAnaDataqvx(ar); }));
  expected.i32(0);
  expected.i32(1).append(storeWith([&](CArchive& ar) { return list.getAnaData(2)->serializeCAnaDataqvx(ar); }));
  expected.append(storeWith([&](CArchive& ar) { return list.selector.serialize(ar); }));
  expected.append(storeWith([&](CArchive& ar) { return list.pick.serialize(ar); }));
  EXPECT_EQ(bytes, expected.b);

  CFaceBioAnaDataqv back;
  ASSERT_EQ(loadInto(back, bytes), 1);
  // Loading drops the empty slot, so three stored slots give two images.
  EXPECT_EQ(back.getTotalVolumeItem(), 2);
  EXPECT_EQ(back.label, CString("report"));
  EXPECT_TRUE(back.settingFlag);
  EXPECT_EQ(back.cloneCounter, 2);
  // The stored index named the third slot; without the empty slot its image is the second.
  EXPECT_EQ(back.getCurrentAnaDataID(), 1);
  EXPECT_EQ(back.getAnaData(-1)->name, CString("c"));
  EXPECT_EQ(back.getAnaData(0)->words[11], 21u);
  EXPECT_EQ(back.getAnaData(0)->get3DSelectqv(), nullptr);  // loading does not link
}

TEST(FaceBioAnaData, RefusedOrDamagedArchivesLeaveTheList) {
  CFaceBioAnaDataqv source;
  source.add3DPt(image("a"));
  source.add3DPt(image("b"));
  const auto good = archiveOf(source);

  // Each list starts with known content, so a refused load that cleared or replaced something
  // would show.
  auto fresh = [](CFaceBioAnaDataqv& list) {
    list.add3DPt(image("kept", 3, 2, 2));
    list.label = CString("mine");
  };
  struct Case {
    const char* what;
    std::vector<BYTE> bytes;
    const char* message;
  };
  Bytes wrongTag, wrongVersion, hugeCount, badImage;
  wrongTag.str("BIOANADATAQV").i32(20140728);
  wrongVersion.str("FACEBIOANADATA").i32(20140101).str("x");
  // The header is valid up to a count of 2^40 slots with no image data behind it. The load has to
  // fail on the count itself.
  hugeCount.str("FACEBIOANADATA").i32(20140728).str("x").i32(0).boolean(false).i32(0).i64(INT64(1) << 40).i32(0);
  // Here the list header is valid and announces one image, so the failure comes from inside the
  // image and carries the image's own message.
  badImage.str("FACEBIOANADATA").i32(20140728).str("x").i32(0).boolean(false).i32(0).i64(1).i32(0).i32(1).str("ANADATA");
  const Case cases[] = {
      {"tag", wrongTag.b, "Face bioanatoical data File format error"},
      {"version", wrongVersion.b, ""},
      {"count", hugeCount.b, "Face bioanatoical data File format error"},
      {"image", badImage.b, "Bioanatomical data file format error"},
  };
  for (const Case& c : cases) {
    CFaceBioAnaDataqv list;
    fresh(list);
    // Comparing whole archives covers everything that serialize stores, without checking field by
    // field.
    const auto before = archiveOf(list);
    MessageBoxRecorder boxes;
    EXPECT_EQ(loadInto(list, c.bytes), 0) << c.what;
    EXPECT_EQ(boxes.last(), CString(c.message)) << c.what;
    EXPECT_EQ(archiveOf(list), before) << c.what;
  }

  CFaceBioAnaDataqv list;
  fresh(list);
  const auto before = archiveOf(list);
  MessageBoxRecorder boxes;
  // Every proper prefix is tried, from no bytes to one short of the full archive. The same list is
  // used throughout, so damage from one cut would also show up later.
  for (size_t n = 0; n < good.size(); ++n) {
    const std::vector<BYTE> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
    // A cut archive may end in a return of 0 or in an archive exception, depending on where it
    // stops. Both count as a refusal.
    int result = -1;
    try {
      result = loadInto(list, cut);
    } catch (const CArchiveException&) {
      result = 0;
    }
    ASSERT_EQ(result, 0) << "cut at " << n;
    ASSERT_EQ(archiveOf(list), before) << "cut at " << n;
  }
}
