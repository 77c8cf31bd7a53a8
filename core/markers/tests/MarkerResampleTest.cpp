// The re-sampling of one trigger class: ranges and marks derived from their source form, marks
// added in the current timing kept first, modified classes restored from their backup.
#include "core/markers/MarkerResample.h"

#include "core/markers/MarkerData.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

void addMark(CPtrArray& list, __int64 begin, __int64 end) {
  auto* p = new MarkTrigClass;
  p->ptBegin = begin;
  p->ptEnd = end;
  list.Add(p);
}

std::vector<__int64> edges(const CPtrArray& list) {
  std::vector<__int64> out;
  for (void* v : list) {
    out.push_back(static_cast<MarkTrigClass*>(v)->ptBegin);
    out.push_back(static_cast<MarkTrigClass*>(v)->ptEnd);
  }
  return out;
}

TEST(MarkerResample, RepeatedResamplingStartsFromTheSourceForm) {
  testsupport::MessageBoxRecorder boxes;
  CMarkerDataqv cls;
  cls.m_nPreRangeCentre = 100;
  cls.m_nPreRangeDeviation = 10;
  cls.m_nPostRangeCentre = 300;
  cls.m_nPostRangeWidth = 31;
  addMark(cls.m_arrMarkPts, 1000, 1010);
  addMark(cls.m_arrMarkPts, 2003, 2021);

  ASSERT_TRUE(resampleMarkerClass(cls, 1, 4));
  EXPECT_EQ((std::vector<__int64>{250, 252, 500, 505}), edges(cls.m_arrMarkPts));
  EXPECT_EQ((std::vector<__int64>{1000, 1010, 2003, 2021}), edges(cls.m_arrBkMarkPts));
  EXPECT_EQ(25, cls.m_nPreRangeCentre);
  EXPECT_EQ(7, cls.m_nPostRangeWidth);

  // A mark added at factor 4 lies in that timing: its source is four times its position.
  addMark(cls.m_arrMarkPts, 600, 601);
  ASSERT_TRUE(resampleMarkerClass(cls, 4, 2));
  EXPECT_EQ((std::vector<__int64>{500, 505, 1001, 1010, 1200, 1202}), edges(cls.m_arrMarkPts));
  EXPECT_EQ(50, cls.m_nPreRangeCentre);
  EXPECT_EQ(5, cls.m_nPreRangeDeviation);
  EXPECT_EQ(150, cls.m_nPostRangeCentre);
  EXPECT_EQ(15, cls.m_nPostRangeWidth);
  EXPECT_EQ(0u, boxes.count());
}

TEST(MarkerResample, DeletedMarksAreRestoredFromTheBackup) {
  testsupport::MessageBoxRecorder boxes;
  CMarkerDataqv cls;
  addMark(cls.m_arrMarkPts, 40, 44);
  addMark(cls.m_arrMarkPts, 80, 88);
  ASSERT_TRUE(resampleMarkerClass(cls, 1, 2));
  delete static_cast<MarkTrigClass*>(cls.m_arrMarkPts.GetAt(1));
  cls.m_arrMarkPts.RemoveAt(1);

  ASSERT_TRUE(resampleMarkerClass(cls, 2, 4));
  EXPECT_EQ((std::vector<__int64>{10, 11, 20, 22}), edges(cls.m_arrMarkPts));
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ(CString("The triggers have been modified and the re-sampling needs to restore original data!"), boxes.last());
}

}  // namespace
