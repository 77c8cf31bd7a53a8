// The volume list's tissue items (clones for extracted tissues, named copies of the first item)
// and its show layer (shown items, cut-plane stepping, viewer registration).
#include "anatomy/analysis_data/FaceAnaData9File.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "testsupport/TestSupport.h"
#include "ui/DlgInputString.h"

#include <gtest/gtest.h>

using testsupport::clickButton;
using testsupport::DialogScript;
using testsupport::MessageBoxRecorder;
using testsupport::typeInto;

namespace {

// Fills the cube with i * 7 % 4000, so neighbouring voxels differ and values stay below 4000:
// voxel 5 is 35, voxel 571 is 3997 and voxel 572 starts again at 4. A cube of another size can be
// asked for where a test must tell a copy's source by its dimensions.
CAnaDataqv* volume(const char* name, INT64 x = 2, INT64 y = 2, INT64 z = 2, UINT32 tissue = 20) {
  auto* v = new CAnaDataqv;
  v->setNewName(CString(name));
  auto* words = new WORD[static_cast<size_t>(x * y * z)]();
  for (INT64 i = 0; i < x * y * z; ++i) words[i] = static_cast<WORD>(i * 7 % 4000);
  v->setVoxels(words, x, y, z);
  v->setTissueType(tissue);
  return v;
}

// Gives a step that types the text and presses OK. Only the pointer is captured and the step runs
// later, so the text must live that long; string literals do.
DialogScript::Step typeName(const char* text) {
  return [text](CDialog& d) {
    typeInto(d, IDC_INPUT_STRING, CString(text));
    clickButton(d, IDOK);
  };
}

DialogScript::Step cancelName() {
  return [](CDialog& d) { testsupport::pressKey(d, 0, VK_ESCAPE); };
}

TEST(FaceAnaDataManagement, CloneOfTheCurrentItemForAnotherTissue) {
  CFaceAnaDataqv list;
  list.addAnaData(-1, volume("T1", 2, 3, 4));
  // The source has no selector, so the one found on the clone below must have been set by cloning,
  // not copied along.
  list.getAnaData(0)->set3DSelectqv(nullptr);
  MessageBoxRecorder boxes;
  DialogScript script;
  // One step is used for each clone: the first name dialog is cancelled, the second gets a name. A
  // cancel does not stop the cloning; it only keeps the proposed name.
  script.then(cancelName()).then(typeName("skull"));
  boxes.answer(IDYES);
  ASSERT_EQ(list.cloneAnaDataqv(nullptr), 1);
  EXPECT_EQ(boxes.texts().at(0), CString("Would you  like to extract other tissue from T1 ?"));
  ASSERT_EQ(list.totalItem, 2);
  EXPECT_EQ(list.currentItem, 1);
  CAnaDataqv* clone = list.getAnaData(1);
  EXPECT_EQ(clone->name, CString("Volume2"));  // the proposal stays after a cancel
  EXPECT_EQ(clone->getTissueType(), 11u);
  EXPECT_EQ(clone->selector, &list.selector);
  EXPECT_EQ(clone->dimZ, 4);
  ASSERT_NE(clone->voxels, list.getAnaData(0)->voxels);  // its own cube, with a backup of it
  EXPECT_EQ(clone->voxels[5], list.getAnaData(0)->voxels[5]);
  EXPECT_TRUE(clone->_00hasBackupData());

  boxes.answer(IDYES);
  // The first clone is current now, so this one is made from "Volume2" and no longer from "T1".
  // Its tissue code goes up from 11 to 12, in step with extractCount.
  ASSERT_EQ(list.cloneAnaDataqv(nullptr), 1);
  EXPECT_EQ(list.getAnaData(2)->name, CString("skull"));
  EXPECT_EQ(list.getAnaData(2)->getTissueType(), 12u);
  EXPECT_EQ(list.extractCount, 2);
  EXPECT_EQ(script.runs(), 2);
}

// In each refusal the call returns 0, and where a list has items, neither its number of items nor
// extractCount may change.
TEST(FaceAnaDataManagement, CloneRefusals) {
  MessageBoxRecorder boxes;
  CFaceAnaDataqv empty;
  EXPECT_EQ(empty.cloneAnaDataqv(nullptr), 0);
  EXPECT_EQ(boxes.last(), CString("No volume data for clone"));

  CFaceAnaDataqv list;
  list.addAnaData(-1, volume("a"));
  boxes.answer(IDNO);
  EXPECT_EQ(list.cloneAnaDataqv(nullptr), 0);
  EXPECT_EQ(boxes.last(), CString("You can select any data in Volume Manager, and then extract tissue based on it"));
  EXPECT_EQ(list.totalItem, 1);
  EXPECT_EQ(list.extractCount, 0);

  // A full list has no slot for the clone: refused, nothing replaced.
  for (int i = 1; i < 99; ++i) list.addAnaData(-1, volume("v"));
  CAnaDataqv* last = list.getAnaData(98);
  // The question is answered with Yes, so the refusal that follows comes from the full list and
  // not from the answer.
  boxes.answer(IDYES);
  EXPECT_EQ(list.cloneAnaDataqv(nullptr), 0);
  EXPECT_EQ(list.totalItem, 99);
  EXPECT_EQ(list.getAnaData(98), last);
  EXPECT_EQ(list.extractCount, 0);
}

TEST(FaceAnaDataManagement, SegmentItemsCopyTheFirstItemOnce) {
  MessageBoxRecorder boxes;
  CFaceAnaDataqv none;
  EXPECT_EQ(none.initSegmentItem(CString("Bone"), 2), 0);
  EXPECT_EQ(boxes.last(), CString("No structural data"));

  CFaceAnaDataqv list;
  // The three items have depths of 3, 4 and 2, so dimZ alone tells which one a copy was made from.
  list.addAnaData(-1, volume("first", 2, 2, 3));
  list.addAnaData(-1, volume("second", 4, 4, 4));
  list.addAnaData(-1, volume("third"));
  list.setCurrentVolumeItem(1);
  ASSERT_EQ(list.initSegmentItem(CString("Bone"), 2), 1);
  ASSERT_EQ(list.totalItem, 4);
  EXPECT_EQ(list.currentItem, 1);  // unchanged
  CAnaDataqv* bone = list.getAnaData(3);
  EXPECT_EQ(bone->name, CString("Bone"));
  EXPECT_EQ(bone->getTissueType(), 2u);
  EXPECT_EQ(bone->dimZ, 3);  // a copy of the first item, not of the current one
  EXPECT_TRUE(bone->_00hasBackupData());
  // The check covers the old items as well as the new one: all four must point to the selector of
  // this list.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(list.getAnaData(i)->selector, &list.selector) << i;

  // A second call only rechecks the data range of the item that exists.
  bone->grayMax = 1;
  ASSERT_EQ(list.initSegmentItem(CString("Bone"), 2), 1);
  EXPECT_EQ(list.totalItem, 4);
  // The range was set to a wrong maximum of 1. The 12 voxels reach 11 * 7 = 77, so a recheck has
  // to raise it.
  EXPECT_GT(bone->grayMax, 1);
  // The single message is the one from the empty list at the start; neither call on the filled
  // list showed any.
  EXPECT_EQ(boxes.count(), 1u);

  // With two of the same tissue, the segment item is the later one and the setCurrent
  // operations pick the earlier one.
  list.getAnaData(2)->setTissueType(2);
  // Both items get the wrong maximum, so the one whose value rises is the one the call worked on.
  list.getAnaData(2)->grayMax = 1;
  bone->grayMax = 1;
  ASSERT_EQ(list.initSegmentItem(CString("Bone"), 2), 1);
  EXPECT_EQ(list.getAnaData(2)->grayMax, 1);
  EXPECT_GT(bone->grayMax, 1);
  EXPECT_EQ(list.setCurrentVolume2Bone(), 1);
  EXPECT_EQ(list.currentItem, 2);
}

TEST(FaceAnaDataManagement, SetCurrentByTissue) {
  // Pairs a member function with the tissue code it looks for and the message it shows when there
  // is no such item, so one loop can test them all.
  struct Case {
    int (CFaceAnaDataqv::*method)();
    UINT32 code;
    const char* message;
  };
  const Case cases[] = {
      {&CFaceAnaDataqv::setCurrentVolume2Skin, 1, "No skin data!"},
      {&CFaceAnaDataqv::setCurrentVolume2Bone, 2, "No bone data!"},
      {&CFaceAnaDataqv::setCurrentVolume2vessel, 3, "No vessel data!"},
      {&CFaceAnaDataqv::setCurrentVolume2Brain, 5, "No brain data!"},
      {&CFaceAnaDataqv::setCurrentVolume2Tumor, 6, "No tumor data!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    MessageBoxRecorder boxes;
    // A fresh list and recorder for each case keep items and messages of one tissue out of the
    // next.
    CFaceAnaDataqv list;
    list.addAnaData(-1, volume("raw"));
    EXPECT_EQ((list.*c.method)(), 0);
    EXPECT_EQ(boxes.last(), CString(c.message));
    EXPECT_EQ(list.currentItem, 0);
    list.addAnaData(-1, volume("t", 2, 2, 2, c.code));
    // The third item must have another code than the one looked for, hence 2 when the case is 1,
    // and 1 otherwise. Being added last it is current, so the method really has to move back to
    // index 1.
    list.addAnaData(-1, volume("other", 2, 2, 2, c.code == 1 ? 2 : 1));
    EXPECT_EQ((list.*c.method)(), 1);
    EXPECT_EQ(list.currentItem, 1);
  }
}

TEST(FaceAnaDataManagement, FindTissueTypeAsksForEachMatch) {
  CFaceAnaDataqv list;
  list.addAnaData(-1, volume("a", 2, 2, 2, 3));
  list.addAnaData(-1, volume("b"));
  list.addAnaData(-1, volume("c", 2, 2, 2, 3));
  list.setCurrentVolumeItem(1);
  MessageBoxRecorder boxes;
  // One answer for each match: items 0 and 2 have code 3, so two questions come up. After two
  // times No the result is 0 and the current item stays at index 1.
  boxes.answer(IDNO);
  boxes.answer(IDNO);
  EXPECT_EQ(list.findTissueType(3), 0);
  EXPECT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.last(), CString("The same tissue type has been found! Activate it?"));
  EXPECT_EQ(list.currentItem, 1);
  boxes.answer(IDNO);
  boxes.answer(IDYES);
  EXPECT_EQ(list.findTissueType(3), 1);
  // No to item 0 and Yes to item 2 shows that the search goes on after a refusal and activates the
  // match that was accepted.
  EXPECT_EQ(list.currentItem, 2);
  EXPECT_EQ(list.findTissueType(9), 0);
}

// With 256 voxels at a spacing of 1.0, the extent in X is 256 and half the width is 128; the
// expected positions in the next test are built on these two numbers.
CAnaDataqv* wide(const char* name) {
  CAnaDataqv* v = volume(name, 256, 2, 4);
  v->spaceX = 1.0;
  return v;
}

TEST(FaceAnaDataShow, CutEdgeStepsAndWraps) {
  CFaceAnaDataqv list;
  // Starts as true so that the false expected after the first good step proves that the call
  // writes it.
  bool wrapped = true;
  C3DSelectqv box;
  EXPECT_EQ(list.cutEdgeShowX(5, 1, 0, nullptr, wrapped), 0);
  EXPECT_EQ(list.cutEdgeShowX(5, 1, 0, &box, wrapped), 0);  // no items
  list.addAnaData(-1, wide("a"));
  list.addAnaData(-1, wide("b"));
  // Values other than zero, so that the step in X can be seen to clear the Y and Z positions.
  box.m_nLocY = 7;
  box.m_nLocZ = 9;
  ASSERT_EQ(list.cutEdgeShowX(5, 1, 0, &box, wrapped), 1);
  EXPECT_FALSE(wrapped);
  EXPECT_EQ(list.cutEdge[0], 5);
  // The cut edge goes from 0 to 5, and with a second argument of 1 half the width is added: 5 +
  // 128 = 133.
  EXPECT_EQ(box.m_nLocX, 133);
  EXPECT_EQ(box.m_nSizeX, 256);
  EXPECT_EQ(box.m_nSizeZ, 4);
  EXPECT_EQ(box.m_nLocY, 0);
  EXPECT_EQ(box.m_nLocZ, 0);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(list.getAnaData(i)->selectorViewMode, 2);
    EXPECT_EQ(list.getAnaData(i)->selector, &list.selector);
  }
  ASSERT_EQ(list.cutEdgeShowX(-3, 0, 0, &box, wrapped), 1);
  // The cut edge moves back from 5 to 2. With a second argument of 0 half the width is subtracted,
  // which gives -126.
  EXPECT_EQ(box.m_nLocX, 2 - 128);

  // One more step of 5 would reach 515, past the end, so the edge starts again at -256, the
  // negative extent.
  list.cutEdge[0] = 510;
  ASSERT_EQ(list.cutEdgeShowX(5, 1, 0, &box, wrapped), 1);
  EXPECT_TRUE(wrapped);
  EXPECT_EQ(list.cutEdge[0], -256);
  EXPECT_EQ(box.m_nLocX, -256 + 128);

  // reset takes the item's slice index before the bound test.
  list.getAnaData(-1)->planeX = 40;
  ASSERT_EQ(list.cutEdgeShowX(5, 1, 1, &box, wrapped), 1);
  EXPECT_FALSE(wrapped);
  // The edge takes the slice index 40 as it is; the step of 5 is not added. The position is then
  // 40 + 128 = 168.
  EXPECT_EQ(list.cutEdge[0], 40);
  EXPECT_EQ(box.m_nLocX, 168);

  // Y moves element 1 only and clears the X and Z positions.
  list.getAnaData(-1)->spaceY = 0.5;
  box.m_nLocX = 3;
  box.m_nLocZ = 3;
  ASSERT_EQ(list.cutEdgeShowY(1, 1, 0, &box, wrapped), 1);
  EXPECT_EQ(list.cutEdge[0], 40);
  EXPECT_EQ(list.cutEdge[1], 1);
  // The cut edge is kept in spacing units and the box position in voxels, so the edge is divided
  // by the spacing first.
  EXPECT_EQ(box.m_nLocY, 2 + 1);  // 1 / 0.5 plus half of 2
  EXPECT_EQ(box.m_nLocX, 0);
  EXPECT_EQ(box.m_nLocZ, 0);
  ASSERT_EQ(list.cutEdgeShowZ(-8, 0, 0, &box, wrapped), 1);  // -8 <= -4
  EXPECT_TRUE(wrapped);
  EXPECT_EQ(list.cutEdge[2], -4);
  // The edge is put at -4 and half the depth of 4 is subtracted, which gives -6.
  EXPECT_EQ(box.m_nLocZ, -4 - 2);
}

TEST(FaceAnaDataShow, ShownAndCurrentItems) {
  CFaceAnaDataqv list;
  // On an empty list hiding all still succeeds and leaves the index at -1, while setShowActive
  // reports 0.
  EXPECT_EQ(list.hideAllShowCurrentVolumeItem(-1), 1);
  EXPECT_EQ(list.currentItem, -1);
  EXPECT_EQ(list.setShowActive(-1, true), 0);
  for (const char* n : {"a", "b", "c"}) list.addAnaData(-1, volume(n, 2, 2, 2, 7));
  list.getAnaData(0)->setTissueType(4);

  EXPECT_EQ(list.hideAllShowCurrentVolumeItem(1), 1);
  EXPECT_EQ(list.currentItem, 1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(list.getAnaData(i)->switchPts, i == 1 ? 1 : 0) << i;

  // Without force a hidden current item gives way to the first shown one, whatever the index.
  list.getAnaData(0)->switchPts = 0;
  list.getAnaData(2)->switchPts = 1;
  list.getAnaData(1)->switchPts = 0;
  // Item 1 is current but hidden and item 2 is the only one shown, so item 2 becomes current
  // although index 0 was asked for.
  EXPECT_EQ(list.setShowActive(0, false), 1);
  EXPECT_EQ(list.currentItem, 2);
  EXPECT_EQ(list.setShowActive(0, false), 0);  // shown already
  EXPECT_EQ(list.setShowActive(5, true), 0);
  // With force the index counts: item 0 becomes current although it was hidden before the call.
  EXPECT_EQ(list.setShowActive(0, true), 1);
  EXPECT_EQ(list.currentItem, 0);

  MessageBoxRecorder boxes;
  // Items 1 and 2 have tissue 7 and item 0 has 4, so the first is hidden and the other two are
  // shown.
  EXPECT_EQ(list.setShowTissue(7), 1);
  EXPECT_EQ(list.currentItem, 2);  // the last of them
  EXPECT_EQ(list.getAnaData(0)->switchPts, 0);
  EXPECT_EQ(list.getAnaData(1)->switchPts, 1);
  EXPECT_EQ(boxes.count(), 0u);
  // No item has tissue 9. The call still returns 1, but it shows a message and leaves all items
  // hidden.
  EXPECT_EQ(list.setShowTissue(9), 1);
  EXPECT_EQ(boxes.last(), CString("Can't find display tissue:9"));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(list.getAnaData(i)->switchPts, 0) << i;
}

TEST(FaceAnaDataShow, ViewersAndRenderStepsReachTheItems) {
  CFaceAnaDataqv list;
  list.addAnaData(-1, volume("a", 8, 8, 8));
  list.addAnaData(-1, volume("b", 8, 8, 8));
  CWnd window;
  EXPECT_EQ(list.viewer2DSgmntAdd(&window), 1);
  EXPECT_EQ(list.viewer3DAdd(&window), 1);
  // The same window is added a second time on purpose; the items must still list it once.
  EXPECT_EQ(list.viewer3DAdd(&window), 1);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(list.getAnaData(i)->sgmnt2DViewers.GetSize(), 1) << i;
    EXPECT_EQ(list.getAnaData(i)->viewers3D.GetSize(), 1) << i;
  }
  const INT64 before = list.getAnaData(0)->rendStepX;
  list.set3DRenderStep(0, 2, false);  // the current item only
  EXPECT_EQ(list.getAnaData(0)->rendStepX, before);
  // Compared with the starting value of item 0, which serves for both since the two items are
  // built alike.
  EXPECT_NE(list.getAnaData(1)->rendStepX, before);
  list.set3DRenderStep(0, 2, true);
  EXPECT_EQ(list.getAnaData(0)->rendStepX, list.getAnaData(1)->rendStepX);
}

TEST(FaceAnaData, FiducialOperationsGoToTheCurrentItem) {
  CFaceAnaDataqv list;
  double d[3] = {};
  // Without a current item each of these calls returns 0.
  EXPECT_EQ(list.checkFiducialPts(), 0);
  EXPECT_EQ(list.getFiducialPtDimensionMm(d), 0);
  EXPECT_EQ(list.setFiducial3DPt(1, 1, 1, 0, false), 0);
  EXPECT_EQ(list.synchronizeSelector2CurrentData(), 0);
  list.addAnaData(-1, volume("a", 8, 8, 8));
  list.addAnaData(-1, volume("b", 8, 8, 8));
  ASSERT_EQ(list.synchronizeSelector2CurrentData(), 1);
  EXPECT_EQ(list.selector.m_nSizeX, 8);
  // The last argument true sends the point to all the items, which the loop checks through the
  // nasion.
  EXPECT_EQ(list.setFiducial3DPt(1, 2, 3, 0, true), 1);
  for (int i = 0; i < 2; ++i) {
    double x = 0, y = 0, z = 0;
    ASSERT_TRUE(list.getAnaData(i)->fiducialsVoxel.getNasion(x, y, z)) << i;
    EXPECT_EQ(z, 3.0) << i;
  }
  EXPECT_EQ(list.setFiducial3DPt(4, 4, 4, 0, false), 1);
  double x = 0, y = 0, z = 0;
  list.getAnaData(0)->fiducialsVoxel.getNasion(x, y, z);
  // Item 1 is current and took the point 4, 4, 4; item 0 keeps the x of 1 from the call before.
  EXPECT_EQ(x, 1.0);  // only the current item moved
}

}  // namespace
