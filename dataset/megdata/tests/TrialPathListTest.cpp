#include "dataset/megdata/TrialPathList.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The index follows every change of the list, and finds a path as Windows compares paths.
TEST(TrialPathList, IndexFollowsEveryChange) {
  CTrialPathList list;
  list.Add("/data/Study_Trial0.trl");
  list.Add("/data/Study_Trial1.trl");
  list.Add("/data/Study_Trial1.trl");  // two entries of one path: one removal leaves the other
  EXPECT_TRUE(list.contains("\\data\\STUDY_trial0.TRL"));
  EXPECT_FALSE(list.contains("/data/Study_Trial2.trl"));

  list.SetAt(0, "/data/Study_Trial2.trl");
  EXPECT_FALSE(list.contains("/data/Study_Trial0.trl"));
  EXPECT_TRUE(list.contains("/data/study_trial2.trl"));

  list.RemoveAt(1);
  EXPECT_TRUE(list.contains("/data/Study_Trial1.trl"));
  list.RemoveAt(1);
  EXPECT_FALSE(list.contains("/data/Study_Trial1.trl"));
  ASSERT_EQ(list.GetSize(), 1);
  EXPECT_EQ(list[0], CString("/data/Study_Trial2.trl"));

  EXPECT_THROW(list.SetAt(5, "/x.trl"), CInvalidArgException);
  EXPECT_THROW(list.RemoveAt(0, 2), CInvalidArgException);
  EXPECT_TRUE(list.contains("/data/Study_Trial2.trl")) << "a refused change changes nothing";

  CStringArray other;
  other.Add("C:\\old\\t0.trl");
  list.assign(other);
  EXPECT_FALSE(list.contains("/data/Study_Trial2.trl"));
  EXPECT_TRUE(list.contains("c:/OLD/t0.trl"));
  list.RemoveAll();
  EXPECT_FALSE(list.contains("c:/OLD/t0.trl"));
  EXPECT_TRUE(list.IsEmpty());
}

}  // namespace
