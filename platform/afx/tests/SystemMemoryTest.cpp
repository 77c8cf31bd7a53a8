// The memory a process can still take: the system's available memory lowered to what the
// memory limit of its control group leaves.
#include "afx/SystemDevices.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

// Builds a small /proc and /sys tree in a temporary directory, points the library's system root at
// it and checks the available memory after each file is added. The files stay in place between
// steps, so each expectation rests on the ones before it.
TEST(SystemMemory, AvailableMemoryHonoursTheControlGroupLimit) {
  testsupport::TempDir tmp;
  afx::sys::setSystemRoot(tmp.path());
  EXPECT_EQ(AfxGetAvailableMemoryMB(), 0.0) << "no memory table";
  std::filesystem::create_directories(tmp.path() + "/proc");
  std::ofstream(tmp.path() + "/proc/meminfo") << "MemAvailable:    4194304 kB\n";
  EXPECT_DOUBLE_EQ(AfxGetAvailableMemoryMB(), 4096.0);

  // Making the deeper directory also makes /sys/fs/cgroup, which the next writes need, since an
  // ofstream creates no directories.
  std::filesystem::create_directories(tmp.path() + "/sys/fs/cgroup/memory");
  std::ofstream(tmp.path() + "/sys/fs/cgroup/memory.max") << "max\n";
  std::ofstream(tmp.path() + "/sys/fs/cgroup/memory.current") << "1048576\n";
  EXPECT_DOUBLE_EQ(AfxGetAvailableMemoryMB(), 4096.0) << "no limit";
  std::ofstream(tmp.path() + "/sys/fs/cgroup/memory.max") << "3221225472\n";  // 3 GiB, 1 MiB used
  // (3221225472 - 1048576) / 1048576 = 3071, below the 4096 of the memory table.
  EXPECT_DOUBLE_EQ(AfxGetAvailableMemoryMB(), 3071.0);
  std::ofstream(tmp.path() + "/sys/fs/cgroup/memory/memory.limit_in_bytes") << "1073741824\n";
  std::ofstream(tmp.path() + "/sys/fs/cgroup/memory/memory.usage_in_bytes") << "2147483648\n";
  EXPECT_EQ(AfxGetAvailableMemoryMB(), 0.0) << "a group above its limit leaves nothing";
  // The root outlives the temporary directory, so it is put back.
  afx::sys::setSystemRoot("/");
  EXPECT_GT(AfxGetAvailableMemoryMB(), 0.0) << "this machine's own figures";
}
