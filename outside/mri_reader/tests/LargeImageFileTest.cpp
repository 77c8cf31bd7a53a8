// Image files over 2 GB: NIfTI-1 and NIfTI-2 files whose voxels lie beyond the first 2 GB (a hole
// of a sparse file before them, which costs no disk) are read, from their 64-bit positions.
#include "outside/mri_reader/MriImage.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

std::string dataPath(const std::string& name) { return std::string(SORAVEX_MRI_DATA_DIR) + "/" + name; }

TEST(LargeImageFile, NiftiVoxelsBeyondTheFirst2GBAreRead) {
  constexpr int64_t kVoxelsAt = (int64_t(1) << 31) + 4096;  // exact in NIfTI-1's float offset too
  struct Case {
    const char* file;
    size_t header;       // bytes before the voxels in the original
    size_t offsetField;  // where vox_offset is stored
    bool wide;           // NIfTI-2: int64; NIfTI-1: float
  } cases[] = {{"qform_only.nii", 352, 108, false}, {"nifti2_uint16.nii", 544, 168, true}};
  testsupport::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const Bytes original = testsupport::readFileBytes(dataPath(c.file));
    mri::MriImage expected;
    ASSERT_TRUE(mri::readImageFile(dataPath(c.file), expected).ok);

    Bytes header(original.begin(), original.begin() + static_cast<std::ptrdiff_t>(c.header));
    if (c.wide) {
      const int64_t at = kVoxelsAt;
      std::memcpy(header.data() + c.offsetField, &at, sizeof at);
    } else {
      const float at = static_cast<float>(kVoxelsAt);
      ASSERT_EQ(static_cast<int64_t>(at), kVoxelsAt);
      std::memcpy(header.data() + c.offsetField, &at, sizeof at);
    }
    const std::string path = dir.path() + "/large_" + c.file;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    const size_t voxels = original.size() - c.header;
    const bool written = ::pwrite(fd, header.data(), header.size(), 0) == static_cast<ssize_t>(header.size()) &&
                         ::pwrite(fd, original.data() + c.header, voxels, kVoxelsAt) == static_cast<ssize_t>(voxels);
    ::close(fd);
    if (!written) GTEST_SKIP() << "the file system of the temporary folder takes no file over 2 GB";
    ASSERT_GT(static_cast<int64_t>(std::filesystem::file_size(path)), int64_t(INT32_MAX));

    mri::MriImage image;
    const mri::ReadResult r = mri::readImageFile(path, image);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(image.nx, expected.nx);
    EXPECT_EQ(image.ny, expected.ny);
    EXPECT_EQ(image.nz, expected.nz);
    EXPECT_EQ(image.values, expected.values);
    std::filesystem::remove(path);
  }
}

}  // namespace
