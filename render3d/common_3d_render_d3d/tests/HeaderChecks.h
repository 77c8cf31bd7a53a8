// The checks of the renderers' archive headers: a load that reads the bytes whole, and one that
// is refused with the format message, leaving a given number of bytes unread.
#pragma once

#include "afx/Archive.h"
#include "afx/String.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace fidtest {

// load(CArchive&) is the serialize of a fresh renderer.
template <class Load>
void expectLoaded(const std::vector<BYTE>& bytes, Load load) {
  testsupport::MessageBoxRecorder messages;
  ULONGLONG left = 1;
  EXPECT_EQ(testsupport::loadWith(bytes, load, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(messages.count(), 0u);
}

template <class Load>
void expectRefused(const std::vector<BYTE>& bytes, ULONGLONG left, Load load) {
  testsupport::MessageBoxRecorder messages;
  ULONGLONG unread = 99;
  EXPECT_EQ(testsupport::loadWith(bytes, load, &unread), 0);
  EXPECT_EQ(unread, left);
  ASSERT_EQ(messages.count(), 1u);
  EXPECT_EQ(messages.last(), CString("Fiducial point 3D File format error"));
}

}  // namespace fidtest
