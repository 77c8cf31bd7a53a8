#include "outside/mri_reader/MriImage.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "outside/mri_reader/M3DReaderFace.h"
#include "testsupport/Json.h"
#include "testsupport/Mutate.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

std::string dataPath(const std::string& name) { return std::string(SORAVEX_MRI_DATA_DIR) + "/" + name; }

template <typename T>
void put(Bytes& b, size_t offset, T v) {
  std::memcpy(b.data() + offset, &v, sizeof v);
}

struct HeaderCase {
  const char* what;
  std::function<void(Bytes&)> damage;
  const char* error;  // the start of the message
};

// Hand-damaged NIfTI-1 headers of a float64 image placed by its qform: each is refused with a
// message that names the fault, before its voxels are allocated.
TEST(DamagedImage, Nifti1HeaderFaultsAreRefusedByName) {
  const Bytes original = testsupport::readFileBytes(dataPath("qform_only.nii"));
  const HeaderCase cases[] = {
      {"zero size", [](Bytes& b) { put<int16_t>(b, 42, 0); }, "The image's size along axis 1 is not positive."},
      {"negative size", [](Bytes& b) { put<int16_t>(b, 44, -4); }, "The image's size along axis 2 is not positive."},
      {"huge sizes", [](Bytes& b) { for (int i = 1; i <= 3; ++i) put<int16_t>(b, 40 + 2 * i, 32767); },
       "The image is too large"},
      {"RGB data", [](Bytes& b) { put<int16_t>(b, 70, 128); put<int16_t>(b, 72, 24); },
       "The NIfTI data type RGB24 (128) is not supported."},
      {"int8 data", [](Bytes& b) { put<int16_t>(b, 70, 256); put<int16_t>(b, 72, 8); },
       "The NIfTI data type INT8 (256) is not supported."},
      {"infinite slope", [](Bytes& b) { put<float>(b, 112, std::numeric_limits<float>::infinity()); },
       "The image's value scaling (scl_slope, scl_inter) is not finite."},
      {"NaN offset", [](Bytes& b) { put<float>(b, 112, 2.0f); put<float>(b, 116, std::nanf("")); },
       "The image's value scaling (scl_slope, scl_inter) is not finite."},
      {"zero spacing", [](Bytes& b) { put<float>(b, 80, 0.0f); }, "The image's voxel spacing along axis 1 is not positive."},
      {"negative spacing", [](Bytes& b) { put<float>(b, 84, -2.0f); },
       "The image's voxel spacing along axis 2 is not positive."},
      {"NaN spacing", [](Bytes& b) { put<float>(b, 88, std::nanf("")); },
       "The image's voxel spacing along axis 3 is not positive."},
      {"offset beyond the file", [](Bytes& b) { put<float>(b, 108, 1e9f); }, "The image file \"x.nii\" is truncated"},
      {"truncated voxels", [](Bytes& b) { b.resize(b.size() - 9); }, "The image file \"x.nii\" is truncated"},
      {"truncated header", [](Bytes& b) { b.resize(200); }, "The header \"x.nii\" is shorter"},
      {"not a header", [](Bytes& b) { put<int32_t>(b, 0, 1234); }, "\"x.nii\" is not a NIfTI or Analyze image."},
  };
  testsupport::TempDir dir;
  const std::string path = dir.path() + "/x.nii";
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes b = original;
    c.damage(b);
    testsupport::writeFileBytes(path, b);
    mri::MriImage image;
    const mri::ReadResult r = mri::readImageFile(path, image);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << r.error;
  }
}

TEST(DamagedImage, Nifti2SizesThatOverflowAreRefused) {
  const Bytes original = testsupport::readFileBytes(dataPath("nifti2_uint16.nii"));
  testsupport::TempDir dir;
  const std::string path = dir.path() + "/x.nii";
  const int64_t sizes[][3] = {{int64_t(1) << 40, int64_t(1) << 40, 8}, {-1, 4, 3}, {5, 4, int64_t(1) << 62}};
  for (const auto& s : sizes) {
    Bytes b = original;
    for (int i = 0; i < 3; ++i) put<int64_t>(b, 16 + 8 * (i + 1), s[i]);
    testsupport::writeFileBytes(path, b);
    mri::MriImage image;
    const mri::ReadResult r = mri::readImageFile(path, image);
    EXPECT_FALSE(r.ok) << s[0];
    EXPECT_FALSE(r.error.empty());
  }
}

TEST(DamagedImage, DicomFaultsAreRefusedByName) {
  testsupport::TempDir dir;
  const std::string folder = dataPath("dicom_series");
  // Two copies of one slice (the same SOP instance): the copy is dropped, one slice is read.
  fs::copy_file(folder + "/img00.dcm", dir.path() + "/a.dcm");
  fs::copy_file(folder + "/img00.dcm", dir.path() + "/b.dcm");
  mri::MriImage image;
  mri::ReadResult r = mri::readImageFile(dir.path() + "/a.dcm", image);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(image.nz, 1);

  // Slices 0, 1, 2 and 4 of the series: the gap of the missing slice shows.
  testsupport::TempDir gap;
  for (const char* name : {"img01.dcm", "img03.dcm", "img04.dcm", "img02.dcm"})  // slices 0, 1, 2, 4
    fs::copy_file(folder + "/" + name, gap.path() + "/" + name);
  r = mri::readImageFile(gap.path() + "/img01.dcm", image);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error.rfind("The slices of the series are not evenly spaced", 0), 0u) << r.error;

  // A JPEG 2000 stream that disagrees with its data set is refused by the decoder, named.
  r = mri::readImageFile(dataPath("dicom_j2k/j2k.dcm"), image);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error.rfind("\"j2k.dcm\" cannot be read: ", 0), 0u) << r.error;

  // A folder without DICOM files.
  testsupport::TempDir empty;
  r = mri::readImageFile(empty.path(), image);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error.rfind("The folder", 0), 0u) << r.error;

  // A slice cut inside its pixels.
  testsupport::TempDir cut;
  Bytes b = testsupport::readFileBytes(folder + "/img00.dcm");
  b.resize(b.size() - 20);
  testsupport::writeFileBytes(cut.path() + "/c.dcm", b);
  r = mri::readImageFile(cut.path() + "/c.dcm", image);
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.error.empty());
}

testsupport::json::Value loadJson(const std::string& name) {
  std::ifstream f(dataPath(name));
  std::stringstream text;
  text << f.rdbuf();
  testsupport::json::Value v;
  EXPECT_TRUE(testsupport::json::parse(text.str(), v)) << name;
  return v;
}

// Damaged copies of a deflated slice, each read alone: read where pydicom reads it (with its
// values, and a note where something was set right) and refused with a message where pydicom
// refuses it; the one case where the summary says why the reader differs from pydicom is
// refused.
TEST(DamagedImage, DeflatedDicomCopiesAreReadAsPydicomReadsThem) {
  const testsupport::json::Value table = loadJson("dicom_deflated_damaged.json");
  const testsupport::json::Value golden = loadJson("dicom_deflated.json");
  const testsupport::json::Value& cases = table["cases"];
  ASSERT_GE(cases.size(), 5u);
  for (size_t k = 0; k < cases.size(); ++k) {
    const testsupport::json::Value& c = cases[k];
    const std::string name = c["file"].text;
    SCOPED_TRACE(name + " (pydicom: " + c["pydicom"].text + ")");
    testsupport::TempDir dir;
    fs::copy_file(dataPath("dicom_deflated_damaged/" + name), dir.path() + "/" + name);
    mri::MriImage image;
    const mri::ReadResult r = mri::readImageFile(dir.path() + "/" + name, image);
    if (c["expected"].text == "read") {
      // Read as pydicom reads it; what the reader tolerated is not said any more.
      ASSERT_TRUE(r.ok) << r.error;
      ASSERT_EQ(image.values.size(), golden["values"].size());
      if (c["values_equal"].flag) {
        for (size_t i = 0; i < image.values.size(); ++i) ASSERT_EQ(image.values[i], golden["values"][i].number) << i;
      }
    } else {
      EXPECT_FALSE(r.ok);
      EXPECT_EQ(r.error.rfind("\"" + name + "\" ", 0), 0u) << r.error;
    }
  }
}

// The number of bytes of address space the process holds now.
rlim_t addressSpaceNow() {
  std::ifstream statm("/proc/self/statm");
  unsigned long long pages = 0;
  statm >> pages;
  return static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

// A deflated data set that inflates to more than the largest image: 280 MB of zeros after the
// fixture's meta information.
std::vector<unsigned char> deflateBomb() {
  const Bytes good = testsupport::readFileBytes(dataPath("dicom_deflated/deflated.dcm"));
  const size_t metaEnd = 144 + (good[140] | (good[141] << 8) | (good[142] << 16) | (size_t{good[143]} << 24));
  Bytes out(good.begin(), good.begin() + static_cast<long>(metaEnd));
  z_stream z{};
  EXPECT_EQ(deflateInit2(&z, 1, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY), Z_OK);
  std::vector<unsigned char> zeros(1 << 20), chunk(1 << 16);
  for (int mb = 0; mb <= 280; ++mb) {
    z.next_in = zeros.data();
    z.avail_in = mb < 280 ? static_cast<uInt>(zeros.size()) : 0;
    int rc = Z_OK;
    do {
      z.next_out = chunk.data();
      z.avail_out = static_cast<uInt>(chunk.size());
      rc = deflate(&z, mb < 280 ? Z_NO_FLUSH : Z_FINISH);
      out.insert(out.end(), chunk.data(), chunk.data() + (chunk.size() - z.avail_out));
    } while (z.avail_out == 0 || (mb == 280 && rc != Z_STREAM_END));
  }
  deflateEnd(&z);
  return out;
}

// With the address space held to what the process has now and 256 MB more, a deflated slice of
// about 1 KB whose pixel data says 1.3 GB, a deflated data set of 280 MB and a plain slice whose
// pixel data says 1.3 GB are refused for what they are, with no attempt to reserve what they
// announce.
TEST(DamagedImage, DicomIsBoundedByItsFileBeforeItIsLoaded) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address-space limit this test sets cannot work beside AddressSanitizer's shadow memory";
#endif
  testsupport::TempDir dir;
  const std::string huge = dir.path() + "/huge_pixel_length.dcm";
  fs::copy_file(dataPath("dicom_deflated_damaged/huge_pixel_length.dcm"), huge);
  EXPECT_LT(fs::file_size(huge), 2000u);
  testsupport::TempDir bombDir;
  const std::string bomb = bombDir.path() + "/bomb.dcm";
  testsupport::writeFileBytes(bomb, deflateBomb());
  // A plain slice whose pixel data says 1.3 GB.
  Bytes plain = testsupport::readFileBytes(dataPath("dicom_series/img00.dcm"));
  const Bytes pixelTag = {0xE0, 0x7F, 0x10, 0x00, 'O', 'W'};
  const auto tagAt = std::search(plain.begin(), plain.end(), pixelTag.begin(), pixelTag.end());
  ASSERT_NE(tagAt, plain.end());
  put<uint32_t>(plain, static_cast<size_t>(tagAt - plain.begin()) + 8, 0x50000000u);
  testsupport::TempDir plainDir;
  const std::string plainHuge = plainDir.path() + "/plain.dcm";
  testsupport::writeFileBytes(plainHuge, plain);
  struct Case {
    std::string path;
    std::string error;  // how the message starts
  } cases[] = {
      {huge, "\"huge_pixel_length.dcm\" cannot be read: "},
      {bomb, "\"bomb.dcm\" cannot be read: "},
      {plainHuge, "\"plain.dcm\" cannot be read: "},
  };
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_AS, &before), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    rlimit limited = before;
    limited.rlim_cur = std::min<rlim_t>(before.rlim_max, addressSpaceNow() + (rlim_t(256) << 20));
    ASSERT_EQ(setrlimit(RLIMIT_AS, &limited), 0);
    mri::MriImage image;
    const mri::ReadResult r = mri::readImageFile(c.path, image);
    setrlimit(RLIMIT_AS, &before);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << r.error;
  }
}

TEST(DamagedImage, FormatsWithoutReaderAreRefusedByName) {
  testsupport::TempDir dir;
  struct Case {
    const char* name;
    const char* error;
  } cases[] = {
      {"scan.mri", "The vendor image format \".mri\" has no public layout and cannot be read."},
      {"scan.SUR", "The vendor image format \".sur\" has no public layout and cannot be read."},
      {"scan.hig", "The vendor image format \".hig\" has no public layout and cannot be read."},
      {"scan.pcx", "The PCX picture \"scan.pcx\" cannot be read"},
      {"scan.xyz", "The image format \".xyz\" is not known."},
  };
  for (const Case& c : cases) {
    const std::string path = dir.path() + "/" + c.name;
    testsupport::writeFileBytes(path, Bytes(600, 7));
    testsupport::MessageBoxRecorder boxes;
    CM3DReaderFaceqv reader;
    CAnaDataqv volume;
    EXPECT_EQ(reader.import3DDataX(CString(path.c_str()), &volume, nullptr, 1, 1), 0) << c.name;
    ASSERT_EQ(boxes.count(), 1u) << c.name;
    EXPECT_EQ(boxes.last().toUtf8().rfind(c.error, 0), 0u) << boxes.last().toUtf8();
    EXPECT_EQ(volume.voxels, nullptr);
  }
}

TEST(DamagedImage, ConstantImageIsRefusedAndVolumeUntouched) {
  mri::MriImage image;
  image.nx = image.ny = image.nz = 2;
  image.values.assign(8, 5.0);
  CAnaDataqv volume;
  volume.spaceX = 0.7;
  const mri::ReadResult r = mri::fillVolume(image, volume);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "Data range error!");
  EXPECT_EQ(volume.voxels, nullptr);
  EXPECT_EQ(volume.spaceX, 0.7);
}

// Seeded truncations and mutations of every fixture kind: each is read whole or refused with a
// message; a refusal leaves the volume without voxels.
TEST(DamagedImage, MutatedFilesAreReadOrRefusedCleanly) {
  struct Source {
    const char* file;
    const char* name;  // the name the mutant is written under
    size_t headerBytes;
  } sources[] = {
      {"qform_only.nii", "m.nii", 352},
      {"masked_nan.nii", "m.nii", 352},
      {"nifti2_uint16.nii", "m.nii", 544},
      {"oblique_scaled.nii.gz", "m.nii.gz", 400},
      {"analyze_uint8.hdr", "m.hdr", 348},
      {"dicom_series/img00.dcm", "m.dcm", 1200},
      {"dicom_deflated/deflated.dcm", "m.dcm", 1214},
      {"small.bmp", "m.bmp", 54},
  };
  for (const Source& s : sources) {
    const Bytes original = testsupport::readFileBytes(dataPath(s.file));
    const auto mutants = testsupport::makeMutants(original, 120, 20261219u, s.headerBytes);
    testsupport::TempDir dir;
    const std::string path = dir.path() + "/" + s.name;
    if (std::string(s.name) == "m.hdr") fs::copy_file(dataPath("analyze_uint8.img"), dir.path() + "/m.img");
    for (const auto& m : mutants) {
      testsupport::writeFileBytes(path, m.bytes);
      testsupport::MessageBoxRecorder boxes;
      CM3DReaderFaceqv reader;
      CAnaDataqv volume;
      const int result = reader.import3DDataX(CString(path.c_str()), &volume, nullptr, 1, 1);
      if (result == 0) {
        EXPECT_EQ(volume.voxels, nullptr) << s.file << ": " << m.what;
        EXPECT_GE(boxes.count(), 1u) << s.file << ": " << m.what;
      } else {
        ASSERT_EQ(result, 1);
        EXPECT_NE(volume.voxels, nullptr) << s.file << ": " << m.what;
        EXPECT_LE(volume.dimX * volume.dimY * volume.dimZ, mri::kMaxVoxels);
      }
    }
  }
}

}  // namespace
