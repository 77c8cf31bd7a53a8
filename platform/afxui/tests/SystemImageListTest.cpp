// The shell's system image lists: made once from the desktop's file icons, 16 and 32 pixels
// wide, shared by every caller; none off the user-interface thread.
#include "afxui/SystemImageList.h"

#include "afxui/detail/WindowImpl.h"

#include <gtest/gtest.h>

#include <QPixmap>

#include <thread>
#include <utility>

namespace {

TEST(SystemImageList, SmallAndLargeFileIconsMadeOnceAndShared) {
  CImageList* small = afxui::systemImageList(true);
  CImageList* large = afxui::systemImageList(false);
  ASSERT_NE(small, nullptr);
  ASSERT_NE(large, nullptr);
  EXPECT_NE(small, large);
  EXPECT_EQ(afxui::systemImageList(true), small);
  EXPECT_EQ(afxui::systemImageList(false), large);
  ASSERT_GT(small->GetImageCount(), 0);
  EXPECT_EQ(small->GetImageCount(), large->GetImageCount());
  // Each entry is the desktop's picture, drawn at the list's size.
  for (auto [list, size] : {std::pair{small, 16}, std::pair{large, 32}}) {
    const QPixmap first = afxui::detail::imageListPixmap(list->GetSafeHandle(), 0);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.width(), size);
  }

  CImageList* fromWorker = small;
  std::thread([&] { fromWorker = afxui::systemImageList(true); }).join();
  EXPECT_EQ(fromWorker, nullptr);
}

}  // namespace
