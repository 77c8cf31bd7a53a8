// The raw voxel file ".rsx": the bytes against a fixture built field by field, both widths of
// the size fields, the path rules, the dialogs and every damaged file refused with the volume
// left as it was.
#include "anatomy/analysis_data/AnaData9File.h"

#include "testsupport/ArchiveBytes.h"
#include "testsupport/FileSizeLimit.h"
#include "testsupport/Mutate.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using testsupport::Bytes;
using testsupport::FileDialogScript;
using testsupport::MessageBoxRecorder;
using testsupport::readFileBytes;
using testsupport::TempDir;
using testsupport::writeFileBytes;

namespace {

constexpr WORD kWords[6] = {0x1234, 0xABCD, 0x0001, 0xF000, 0x0FFF, 0x8000};

void fill(CAnaDataqv& v) {
  WORD* block = new WORD[6];
  std::copy(kWords, kWords + 6, block);
  v.setVoxels(block, 3, 2, 1);
  v.spaceX = 0.5;
  v.spaceY = 1.25;
  v.spaceZ = 2.0;
}

// The file of fill's volume with the sizes in the given width.
std::vector<BYTE> fixture(bool wide) {
  Bytes b;
  b.raw("MIRX", 4);
  if (wide)
    b.i64(3).i64(2).i64(1);
  else
    b.i32(3).i32(2).i32(1);
  b.f64s({0.5, 1.25, 2.0});
  for (WORD w : kWords) b.u16(w);
  return b.b;
}

std::string str(const CString& s) { return s.toUtf8(); }

// A volume holding other state, to see that a refused read changes nothing.
void other(CAnaDataqv& v) {
  WORD* block = new WORD[8]();
  block[7] = 77;
  v.setVoxels(block, 2, 2, 2);
  v.spaceX = v.spaceY = v.spaceZ = 9.0;
  v.planeX = 5;
}

void expectUnchanged(const CAnaDataqv& v) {
  EXPECT_EQ(v.dimX, 2);
  EXPECT_EQ(v.dimY, 2);
  EXPECT_EQ(v.dimZ, 2);
  EXPECT_EQ(v.spaceX, 9.0);
  ASSERT_NE(v.voxels, nullptr);
  EXPECT_EQ(v.voxels[7], 77);
}

TEST(RawVoxelFile, SaveWritesTheDocumentedBytesAndTheExtensionRule) {
  TempDir dir;
  CAnaDataqv v;
  fill(v);
  struct Case {
    const char* given;
    const char* used;
  } cases[] = {
      {"a", "a.rsx"},
      {"b.RSX", "b.RSX"},          // the test is on the lower-cased name
      {"c.rsx.bak", "c.rsx.bak"},  // .rsx anywhere counts
      {"d.raw", "d.raw.rsx"},
  };
  for (const Case& c : cases) {
    CString path = dir.file(c.given);
    ASSERT_EQ(v.saveRawDataSX(path), 1) << c.given;
    EXPECT_EQ(str(path), str(dir.file(c.used))) << c.given;
    EXPECT_EQ(readFileBytes(str(path)), fixture(true)) << c.given;
  }
}

TEST(RawVoxelFile, ReadsEitherSizeWidthAndChangesOnlyTheCube) {
  TempDir dir;
  // Bytes after the voxels are not read.
  for (const auto& [wide, extra] : {std::pair{true, 0}, std::pair{false, 0}, std::pair{true, 1}, std::pair{false, 5}}) {
    SCOPED_TRACE(std::string(wide ? "64" : "32") + " bits, bytes after the voxels: " + std::to_string(extra));
    const std::string name = dir.path() + (wide ? "/w64.rsx" : "/w32.rsx");
    std::vector<BYTE> bytes = fixture(wide);
    bytes.insert(bytes.end(), static_cast<size_t>(extra), BYTE(0x5A));
    writeFileBytes(name, bytes);
    CAnaDataqv v;
    other(v);
    v.name = "kept";
    v.grayMax = 4000;
    CString path(name.c_str());
    ASSERT_EQ(v.readRawDataSX(path), 1);
    EXPECT_EQ(v.dimX, 3);
    EXPECT_EQ(v.dimY, 2);
    EXPECT_EQ(v.dimZ, 1);
    EXPECT_EQ(v.spaceX, 0.5);
    EXPECT_EQ(v.spaceY, 1.25);
    EXPECT_EQ(v.spaceZ, 2.0);
    EXPECT_EQ(std::vector<WORD>(v.voxels, v.voxels + 6), std::vector<WORD>(kWords, kWords + 6));
    EXPECT_EQ(v.planeX, 5);  // slice indices are not clamped to the new sizes
    EXPECT_EQ(v.grayMax, 4000);
    EXPECT_EQ(str(v.name), "kept");
  }

  // A save and a read give the same cube back.
  CAnaDataqv a, b;
  fill(a);
  CString path = dir.file("round");
  ASSERT_EQ(a.saveRawDataSX(path), 1);
  ASSERT_EQ(b.readRawDataSX(path), 1);
  EXPECT_EQ(std::vector<WORD>(b.voxels, b.voxels + 6), std::vector<WORD>(kWords, kWords + 6));
}

// Files that are no raw voxel file say so; a size product that overflows and voxels cut short
// fail without a message. The volume stays as it was.
TEST(RawVoxelFile, DamagedFilesAreRefusedAndTheVolumeStays) {
  TempDir dir;
  const char* format = "File format error!";
  struct Bad {
    std::string what;
    std::vector<BYTE> bytes;
    const char* message;  // null: none
  };
  std::vector<Bad> files;
  for (size_t i = 0; i < 4; ++i) {
    std::vector<BYTE> f = fixture(true);
    f[i] ^= 0x20;
    files.push_back({"magic byte " + std::to_string(i), f, format});
  }
  for (int axis = 0; axis < 3; ++axis) {
    std::vector<BYTE> f = fixture(true);
    std::fill_n(f.begin() + 4 + 8 * axis, 8, BYTE(0));
    files.push_back({"size 0 on axis " + std::to_string(axis), f, format});
  }
  {
    // Sizes whose product overflows, with the bytes of a small file behind them.
    Bytes b;
    b.raw("MIRX", 4).i64(INT64_C(0x100000000)).i64(INT64_C(0x100000000)).i64(INT64_C(0x100000000));
    b.f64s({1, 1, 1}).u16(0);
    files.push_back({"overflowing sizes", b.b, nullptr});
  }
  {
    Bytes b;
    b.raw("MIRX", 4).i64(-1).i64(-1).i64(1).f64s({1, 1, 1}).u16(0);
    files.push_back({"negative sizes", b.b, format});
  }
  // Every truncation, down to the empty file: without the whole header no sizes are read, a
  // cut in the voxels (one byte short among them) is short voxel data.
  const std::vector<BYTE> whole = fixture(true);
  const size_t header = 4 + 3 * 8 + 3 * 8;
  for (size_t n = 0; n < whole.size(); ++n)
    files.push_back({"cut to " + std::to_string(n), std::vector<BYTE>(whole.begin(), whole.begin() + n),
                     n < header ? format : nullptr});

  for (const Bad& bad : files) {
    SCOPED_TRACE(bad.what);
    const std::string name = dir.path() + "/bad.rsx";
    writeFileBytes(name, bad.bytes);
    CAnaDataqv v;
    other(v);
    MessageBoxRecorder boxes;
    CString path(name.c_str());
    EXPECT_EQ(v.readRawDataSX(path), 0);
    if (bad.message) EXPECT_EQ(boxes.texts(), std::vector<CString>{CString(bad.message)});
    else EXPECT_TRUE(boxes.texts().empty());
    expectUnchanged(v);
  }

  CAnaDataqv v;
  other(v);
  MessageBoxRecorder boxes;
  CString missing = dir.file("missing.rsx");
  EXPECT_EQ(v.readRawDataSX(missing), 0);
  EXPECT_EQ(str(boxes.last()), "Open file error!");
  expectUnchanged(v);
}

TEST(RawVoxelFile, DialogsWhenNoPathIsGivenAndRefusedSaves) {
  TempDir dir;
  CAnaDataqv v;
  fill(v);
  {
    FileDialogScript dialogs;
    dialogs.cancel();
    CString path;
    EXPECT_EQ(v.saveRawDataSX(path), 0);
    EXPECT_TRUE(path.IsEmpty());
    dialogs.choose(dir.file("chosen"));
    ASSERT_EQ(v.saveRawDataSX(path), 1);
    EXPECT_EQ(str(path), str(dir.file("chosen.rsx")));
    ASSERT_EQ(dialogs.requests().size(), 2u);
    EXPECT_FALSE(dialogs.requests()[1].open);
    EXPECT_EQ(str(dialogs.requests()[1].filter), "Raw Image(*.rsx)|*.rsx|All Files(*.*)|*.*||");
    EXPECT_TRUE(dialogs.requests()[1].defaultExtension.IsEmpty());
    EXPECT_TRUE(dialogs.requests()[1].flags & OFN_OVERWRITEPROMPT);
  }
  {
    FileDialogScript dialogs;
    dialogs.cancel();
    dialogs.choose(dir.file("chosen.rsx"));
    CAnaDataqv w;
    CString path;
    EXPECT_EQ(w.readRawDataSX(path), 0);
    EXPECT_EQ(w.voxels, nullptr);
    ASSERT_EQ(w.readRawDataSX(path), 1);
    EXPECT_EQ(str(path), str(dir.file("chosen.rsx")));
    EXPECT_TRUE(dialogs.requests()[1].open);
    EXPECT_TRUE(dialogs.requests()[1].flags & OFN_FILEMUSTEXIST);
    EXPECT_EQ(w.voxels[1], 0xABCD);
  }

  MessageBoxRecorder boxes;
  CString folder(dir.path().c_str());
  folder += "/no/such/folder/x.rsx";
  EXPECT_EQ(v.saveRawDataSX(folder), 0);
  EXPECT_EQ(str(boxes.last()), "Create file error!");

  // A volume without voxels writes no file.
  CAnaDataqv empty;
  CString path = dir.file("empty.rsx");
  EXPECT_EQ(empty.saveRawDataSX(path), 0);
  EXPECT_FALSE(CFile::Exists(path));
}

// A save that cannot be finished (the disk fills up) says so and keeps the file that was there.
TEST(RawVoxelFile, AFailedSaveKeepsTheOldFile) {
  TempDir dir;
  CAnaDataqv small;
  fill(small);
  CString path = dir.file("kept.rsx");
  ASSERT_EQ(small.saveRawDataSX(path), 1);
  const std::vector<BYTE> before = readFileBytes(str(path));
  CAnaDataqv big;
  big.setVoxels(new WORD[64 * 64 * 64](), 64, 64, 64);
  MessageBoxRecorder boxes;
  {
    testsupport::FileSizeLimit limit(4096);
    EXPECT_EQ(big.saveRawDataSX(path), 0);
  }
  EXPECT_EQ(str(boxes.last()), "Create file error!");
  EXPECT_EQ(readFileBytes(str(path)), before);
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++files;
  EXPECT_EQ(files, 1u) << "no temporary file is left";
}

TEST(RawVoxelFile, EveryDamagedCopyIsReadWholeOrRefused) {
  TempDir dir;
  const std::string name = dir.path() + "/m.rsx";
  for (bool wide : {true, false}) {
    const testsupport::SystematicMutants mutants(fixture(wide));
    for (size_t i = 0; i < mutants.size(); ++i) {
      const testsupport::Mutant m = mutants[i];
      testsupport::writeMutantFile(name, m.bytes);
      MessageBoxRecorder boxes;
      CAnaDataqv v;
      other(v);
      CString path(name.c_str());
      testsupport::LargestAllocation largest;
      const int result = v.readRawDataSX(path);
      ASSERT_LE(largest.bytes(), size_t(1) << 20) << m.what;
      if (result == 1) {
        // Read whole: sizes whose voxels the bytes hold, with either width of the sizes.
        const INT64 words = v.voxelCount(v.dimX, v.dimY, v.dimZ) * 2, size = static_cast<INT64>(m.bytes.size());
        ASSERT_TRUE(words + 52 <= size || words + 40 <= size) << m.what;
      } else {
        ASSERT_EQ(result, 0) << m.what;
        ASSERT_LE(boxes.count(), 1u) << m.what;
        expectUnchanged(v);
      }
    }
  }
}

}  // namespace
