// Serial ports on ptys and fake lines.
#include "comm/Comm.h"

#include <gtest/gtest.h>

TEST(Comm, UnknownHandleIsRefused) {
  DWORD n = 0;
  EXPECT_FALSE(ReadFile(INVALID_HANDLE_VALUE, nullptr, 0, &n, nullptr));
}
