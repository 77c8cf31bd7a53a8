// The NIfTI-1 import: nibabel's images against NumPy goldens, orientation phantoms, the file-kind
// check, the datatype table through real files, damaged files and the plain float read.
#include "readers/nifti/NiftiReadFace.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "anatomy/analysis_data_process/AnaDatProcess.h"

extern "C" {
#include <nifti1_io.h>
}

#include <testsupport/TestSupport.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// One expected result per volume of an image file. volume is the index in the list, turned says
// whether the read gets a CAnaDatProcessqv, and the rest are values of the finished words.
struct NiftiGolden {
  const char* file;
  int volume;
  bool turned;
  int64_t sizes[3];
  long long sum;
  // Sum of each word times its position weight. The plain sum cannot notice voxels that changed
  // places, this one can.
  long long weighted;
  // Pairs of flat voxel index and expected word, so that a wrong sum can be narrowed down to a
  // place.
  int64_t samples[7][2];
};
// Expected size and marker positions of one phantom file; the positions are voxel indices in x, y,
// z order of the imported volume.
struct PhantomGolden {
  const char* file;
  int64_t sizes[3];
  int64_t markers[4][3];  // centre, left, anterior, head
};
#include "data/nifti_import_goldens.inc"

namespace fs = std::filesystem;

// The folder where the Debian package puts its images. The tests that need it skip themselves when
// it is absent, so a missing package is no failure.
const char* kNibabelData = "/usr/lib/python3/dist-packages/nibabel/tests/data";
const std::string kFixtures = std::string(SORAVEX_NIFTI_FIXTURES);

// Everything one read needs, made new for each case so that no volumes or message counts carry
// over. The recorder comes first and is therefore destroyed last; it answers Yes, which lets a
// .nii.gz file pass the question about its ending.
struct Import {
  testsupport::MessageBoxRecorder boxes{IDYES};
  CFaceAnaDataqv list;
  CAnaDatProcessqv process;
  CNiftiReadFaceqv reader;
  // Without withProcess the reader gets a null process, and the words come out in the order of the
  // file's own axes, as the masked.nii test shows for x.
  int read(const std::string& path, bool withProcess) {
    return reader.readNIfTIfile(CString(path), nullptr, &list, withProcess ? &process : nullptr);
  }
};

TEST(NiftiImport, NibabelImagesGiveTheNumpyWords) {
  if (!fs::exists(kNibabelData)) GTEST_SKIP() << "python3-nibabel's test data is not installed";
  for (const NiftiGolden& g : kNiftiGoldens) {
    SCOPED_TRACE(std::string(g.file) + " volume " + std::to_string(g.volume) + (g.turned ? " turned" : ""));
    Import run;
    // The ASSERT forms stop this test at once, because the lines below index into the list and the
    // voxels.
    ASSERT_EQ(run.read(std::string(kNibabelData) + "/" + g.file, g.turned), 1);
    ASSERT_GT(run.list.getTotalVolumeItem(), g.volume);
    const CAnaDataqv& v = *run.list.getAnaData(g.volume);
    ASSERT_EQ(v.dimX, g.sizes[0]);
    ASSERT_EQ(v.dimY, g.sizes[1]);
    ASSERT_EQ(v.dimZ, g.sizes[2]);
    // Two voxels 5 and 7 give the sum 12 and the weighted sum 5*1 + 7*2 = 19; swapped, the sum
    // stays 12 but the weighted one becomes 17. The modulus keeps the weights at 1000003 or less,
    // so the 64-bit total has ample room.
    long long sum = 0, weighted = 0;
    const int64_t n = v.dimX * v.dimY * v.dimZ;
    for (int64_t i = 0; i < n; ++i) {
      sum += v.voxels[i];
      weighted += static_cast<long long>(v.voxels[i]) * (i % 1000003 + 1);
    }
    EXPECT_EQ(sum, g.sum);
    EXPECT_EQ(weighted, g.weighted);
    for (const auto& s : g.samples) EXPECT_EQ(v.voxels[s[0]], s[1]) << "word " << s[0];
  }
}

TEST(NiftiImport, FourDimensionalImagesGiveOneVolumePerBrick) {
  if (!fs::exists(kNibabelData)) GTEST_SKIP() << "python3-nibabel's test data is not installed";
  struct Case {
    const char* file;
    int volumes;
    int questions;  // .nii.gz is asked about
  } cases[] = {{"functional.nii", 20, 0}, {"example4d.nii.gz", 2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Import run;
    ASSERT_EQ(run.read(std::string(kNibabelData) + "/" + c.file, true), 1);
    EXPECT_EQ(run.list.getTotalVolumeItem(), c.volumes);
    EXPECT_EQ(static_cast<int>(run.boxes.count()), c.questions);
    // Anisotropic voxels were resampled to cubic ones on the turned axes.
    const CAnaDataqv& v = *run.list.getAnaData(0);
    // Exact equality is meant here: one cubic spacing has to be stored on all three axes.
    EXPECT_DOUBLE_EQ(v.spaceX, v.spaceY);
    EXPECT_DOUBLE_EQ(v.spaceX, v.spaceZ);
  }
}

// The word expected for a stored phantom value when the range 10 to 200 is stretched over 0 to
// 4094 and the fraction is cut off. Stored 50 gives 40 * 4094 / 190 = 861.9, so 861; stored 200
// gives 4094 itself.
WORD markerWord(int stored) { return static_cast<WORD>((stored - 10) * 4094.0 / 190.0); }

TEST(NiftiImport, PhantomMarkersLieWhereTheirWorldPositionsSay) {
  // Same order as PhantomGolden::markers: centre, left, anterior, head. The four values differ, so
  // each marker can be found by its word alone.
  const int stored[4] = {50, 200, 150, 100};
  for (const PhantomGolden& g : kPhantomGoldens) {
    SCOPED_TRACE(g.file);
    Import run;
    ASSERT_EQ(run.read(kFixtures + "/" + g.file, true), 1);
    ASSERT_EQ(run.list.getTotalVolumeItem(), 1);
    const CAnaDataqv& v = *run.list.getAnaData(0);
    ASSERT_EQ(v.dimX, g.sizes[0]);
    ASSERT_EQ(v.dimY, g.sizes[1]);
    ASSERT_EQ(v.dimZ, g.sizes[2]);
    int64_t at[4][3] = {};
    for (int m = 0; m < 4; ++m) {
      int found = 0;
      // Searches the whole volume instead of looking only at the expected place, so a failure
      // tells where the marker went. The flat index has x slowest and z fastest.
      for (int64_t x = 0; x < v.dimX; ++x)
        for (int64_t y = 0; y < v.dimY; ++y)
          for (int64_t z = 0; z < v.dimZ; ++z)
            if (v.voxels[x * v.dimY * v.dimZ + y * v.dimZ + z] == markerWord(stored[m])) {
              at[m][0] = x, at[m][1] = y, at[m][2] = z;
              ++found;
            }
      // Exactly one hit is required: none means that resampling or scaling altered the marker,
      // several mean that the word is not unique and the position in at would be arbitrary.
      ASSERT_EQ(found, 1) << "marker " << m;
      for (int a = 0; a < 3; ++a) EXPECT_EQ(at[m][a], g.markers[m][a]) << "marker " << m << " axis " << a;
    }
    // 8 mm is 4 voxels: left is +x, superior is +y, anterior is -z.
    EXPECT_EQ(at[1][0] - at[0][0], 4);
    // These differences check the directions independently of the golden positions, so a golden
    // table made with the same axis error would still be caught.
    EXPECT_EQ(at[3][1] - at[0][1], 4);
    EXPECT_EQ(at[2][2] - at[0][2], -4);
    // The left marker differs from the centre along x alone; a swap or tilt of axes would show up
    // here.
    EXPECT_EQ(at[1][1], at[0][1]);
    EXPECT_EQ(at[1][2], at[0][2]);
    // The row and column directions of the volume are the frame's x and y.
    const double expected[6] = {1, 0, 0, 0, 1, 0};
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(v.orientation[k], expected[k], 1e-6) << k;
  }
}

// A small NIfTI-1 file made with the library: nx x ny x nz x volumes of the datatype, with the
// given bytes as voxels.
std::string writeNifti(const testsupport::TempDir& dir, const std::string& name, const int (&dims)[8], int datatype,
                       const std::vector<unsigned char>& voxels) {
  // The last argument asks the library to allocate zeroed voxel memory, so bytes that the caller
  // does not supply stay 0.
  nifti_image* image = nifti_make_new_nim(dims, datatype, 1);
  EXPECT_NE(image, nullptr);
  const std::string path = dir.path() + "/" + name;
  // The name's ending decides the kind of file: .nii gives a single file, .hdr a header with a
  // separate .img. The 0 turns off the check for an existing file.
  nifti_set_filenames(image, path.c_str(), 0, 1);
  EXPECT_LE(voxels.size(), image->nvox * image->nbyper);
  // The copy is clipped to the image, so too long an input fails the expectation above without
  // writing past the buffer.
  std::memcpy(image->data, voxels.data(), std::min(voxels.size(), image->nvox * image->nbyper));
  nifti_image_write(image);
  // Frees the voxel memory together with the header structure.
  nifti_image_free(image);
  return path;
}

// Bytes that step by 7 modulo 256: 0, 7, 14 up to 252 at index 36, then 3. As 7 and 256 share no
// factor, all 256 values occur before the pattern repeats.
std::vector<unsigned char> ramp(size_t n) {
  std::vector<unsigned char> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<unsigned char>(i * 7 % 256);
  return v;
}

TEST(NiftiImport, DatatypesThroughFiles) {
  testsupport::TempDir dir;
  struct Case {
    const char* name;
    int datatype;
    int dims[8];
    int result;
    int volumes;
    const char* message;  // the one box shown, or empty
  } cases[] = {
      {"ten.nii", DT_UINT8, {4, 3, 4, 5, 10, 1, 1, 1}, 1, 10, ""},
      {"rgb.nii", DT_RGB24, {3, 3, 4, 5, 1, 1, 1, 1}, 1, 3, ""},
      {"complex.nii", DT_COMPLEX256, {3, 3, 4, 5, 1, 1, 1, 1}, 1, 0,
       "NIFTI_TYPE_COMPLEX256 is not supported\nNo volume was made from \"complex.nii\"."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Product of the dimensions from the fourth up to dims[0]; a 3-D case never enters the loop
    // and keeps 1. For ten.nii it is 10, which makes 3*4*5*10 = 600 bytes of one each.
    int volumes = 1;
    for (int i = 4; i <= c.dims[0]; ++i) volumes *= c.dims[i];
    int bytes = 0, swap = 0;
    // The library gives the voxel size in bytes: 1 for UINT8, 3 for RGB24, 32 for COMPLEX256.
    nifti_datatype_sizes(c.datatype, &bytes, &swap);
    const std::string path =
        writeNifti(dir, c.name, c.dims, c.datatype, ramp(size_t(c.dims[1]) * c.dims[2] * c.dims[3] * volumes * bytes));
    Import run;
    // The result tells whether the file was read, not whether a volume came out: the complex case
    // answers 1 with an empty list and one message.
    EXPECT_EQ(run.read(path, false), c.result);
    EXPECT_EQ(run.list.getTotalVolumeItem(), c.volumes);
    if (*c.message) {
      ASSERT_EQ(run.boxes.count(), 1u);
      EXPECT_EQ(run.boxes.last(), CString(c.message));
    } else {
      EXPECT_EQ(run.boxes.count(), 0u);
    }
  }
  // Each brick of the ten has its own range: every volume reaches 4094.
  Import run;
  // Reads the file left in the folder by the first case of the table.
  ASSERT_EQ(run.read(dir.path() + "/ten.nii", false), 1);
  for (int k = 0; k < run.list.getTotalVolumeItem(); ++k) {
    const CAnaDataqv& v = *run.list.getAnaData(k);
    // The first brick's largest byte is 252 and the second's is 255. With one range for the whole
    // file the first brick would end near 4045 and fail here.
    EXPECT_EQ(*std::max_element(v.voxels, v.voxels + v.dimX * v.dimY * v.dimZ), 4094) << k;
  }
}

TEST(NiftiImport, HeaderAndImagePairsAreReadFromEitherName) {
  testsupport::TempDir dir;
  const int dims[8] = {3, 3, 4, 5, 1, 1, 1, 1};
  const std::string hdr = writeNifti(dir, "pair.hdr", dims, DT_UINT8, ramp(60));
  // Shows that the library really wrote two files; without this the loop below would not be
  // testing a pair.
  ASSERT_TRUE(fs::exists(dir.path() + "/pair.img"));
  for (const char* name : {"pair.hdr", "pair.img"}) {
    SCOPED_TRACE(name);
    Import run;
    EXPECT_EQ(run.read(dir.path() + "/" + name, false), 1);
    EXPECT_EQ(run.list.getTotalVolumeItem(), 1);
    EXPECT_EQ(run.boxes.count(), 0u);
  }
  // Without its image file the pair is refused by name.
  fs::remove(dir.path() + "/pair.img");
  Import run;
  // A file that cannot be read answers 0, unlike one that was read but gave no volume.
  EXPECT_EQ(run.read(hdr, false), 0);
  ASSERT_EQ(run.boxes.count(), 1u);
  // rfind with position 0 only tests whether the text starts with this prefix. The reason after
  // the colon is left open.
  EXPECT_EQ(run.boxes.last().toUtf8().rfind("\"pair.hdr\" was not read: ", 0), 0u) << run.boxes.last().toUtf8();
}

TEST(NiftiImport, AConstantImageIsReportedOnceAndStillAnswersOne) {
  testsupport::TempDir dir;
  const int dims[8] = {3, 4, 4, 4, 1, 1, 1, 1};
  // 128 bytes of 3 fill the 64 int16 voxels with the same value, 0x0303. Minimum and maximum are
  // then equal and there is no range to scale.
  const std::string path = writeNifti(dir, "flat.nii", dims, DT_INT16, std::vector<unsigned char>(128, 3));
  Import run;
  EXPECT_EQ(run.read(path, true), 1);
  EXPECT_EQ(run.list.getTotalVolumeItem(), 0);
  // The cause and the file name have to share one box; two separate messages would make the count
  // 2.
  ASSERT_EQ(run.boxes.count(), 1u);
  EXPECT_EQ(run.boxes.last(), CString("Data range error!\nNo volume was made from \"flat.nii\"."));
}

TEST(NiftiImport, NotANumberVoxelsDoNotCountInTheRange) {
  testsupport::TempDir dir;
  const int dims[8] = {3, 4, 1, 1, 1, 1, 1, 1};
  std::vector<float> values{NAN, 10, 20, 30};
  std::vector<unsigned char> bytes(values.size() * sizeof(float));
  // writeNifti takes raw bytes, so the floats are copied bit for bit, including the NaN.
  std::memcpy(bytes.data(), values.data(), bytes.size());
  const std::string path = writeNifti(dir, "masked.nii", dims, DT_FLOAT32, bytes);
  Import run;
  ASSERT_EQ(run.read(path, false), 1);
  ASSERT_EQ(run.list.getTotalVolumeItem(), 1);
  const CAnaDataqv& v = *run.list.getAnaData(0);
  // The range is 10 to 30, taken from the numbers alone: 20 becomes (20 - 10) * 4094 / 20 = 2047
  // and 30 becomes 4094. The NaN voxel is written as 0, the same word as the minimum.
  const WORD expected[4] = {0, 0, 2047, 4094};
  for (int x = 0; x < 4; ++x) EXPECT_EQ(v.voxels[x], expected[x]) << x;
}

TEST(NiftiImport, FileEndingsAreCheckedWithoutCase) {
  struct Case {
    const char* path;
    bool asked;
  } cases[] = {{"/a/b.nii", false}, {"/a/b.NII", false}, {"/a/b.Hdr", false}, {"/a/b.img", false},
               {"/a/b.nia", false}, {"/a/b.nii.gz", true},  {"/a/b.txt", true},  {"ni", true}};
  // The table mixes upper and lower case, a compressed name whose last ending is .gz, and "ni",
  // which is shorter than any ending.
  for (const Case& c : cases) {
    // Both answers run for accepted names too, which shows that the answer matters only when the
    // question was asked.
    for (int answer : {IDYES, IDNO}) {
      SCOPED_TRACE(std::string(c.path) + (answer == IDYES ? " yes" : " no"));
      testsupport::MessageBoxRecorder boxes;
      boxes.answer(answer);
      CNiftiReadFaceqv reader;
      const int result = reader.checkEdfFileFormat(CString(c.path));
      EXPECT_EQ(boxes.count(), c.asked ? 1u : 0u);
      // Reads as (not asked, or answered Yes) ? 1 : 0, since the conditional operator binds more
      // loosely than ||.
      EXPECT_EQ(result, !c.asked || answer == IDYES ? 1 : 0);
      if (c.asked)
        EXPECT_EQ(boxes.last(), CString("The file does not like NIfTI file format! Would you like to continue?"));
    }
  }
  // No to the question ends the read before anything is opened.
  testsupport::MessageBoxRecorder boxes(IDNO);
  CFaceAnaDataqv list;
  CNiftiReadFaceqv reader;
  EXPECT_EQ(reader.readNIfTIfile(CString("/no/such.nii.gz"), nullptr, &list, nullptr), 0);
  // The file does not exist, so a second box would mean that the read went on after the No.
  EXPECT_EQ(boxes.count(), 1u);
  // A null list and, below it, an empty path are both answered with 0.
  EXPECT_EQ(reader.readNIfTIfile(CString("/no/such.nii"), nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(reader.readNIfTIfile(CString(), nullptr, &list, nullptr), 0);
}

TEST(NiftiImport, OpenDialogOffersTheNiftiFilterAndCancelReadsNothing) {
  testsupport::FileDialogScript files;
  testsupport::MessageBoxRecorder boxes;
  // The script is used up in order: the first dialog is cancelled, the second returns the phantom
  // file.
  files.cancel();
  files.choose(CString(kFixtures + "/phantom_ras.nii"));
  CFaceAnaDataqv list;
  CNiftiReadFaceqv reader;
  EXPECT_EQ(reader.openReadNIfTi2FaceVlmSrc(nullptr, &list, nullptr), 0);
  EXPECT_EQ(list.getTotalVolumeItem(), 0);
  EXPECT_EQ(reader.openReadNIfTi2FaceVlmSrc(nullptr, &list, nullptr), 1);
  EXPECT_EQ(list.getTotalVolumeItem(), 1);
  // Both calls must have opened a dialog, the cancelled one included.
  ASSERT_EQ(files.requests().size(), 2u);
  EXPECT_EQ(files.requests()[0].filter, CString("NIFTI Files(*.nii; *.hdr;*.img)|*.nii; *.hdr;*.img|All Files(*.*)|*.*||"));
  EXPECT_TRUE(files.requests()[0].open);
}

// Every truncation and a table of header mutations of a small file: refused with a message
// (or read when the mutation leaves a readable image), never a crash.
TEST(NiftiImport, DamagedFilesAreRefusedWithAMessage) {
  testsupport::TempDir dir;
  const int dims[8] = {3, 5, 4, 3, 1, 1, 1, 1};
  // 5*4*3 voxels of two bytes, 120 bytes in all.
  const std::string good = writeNifti(dir, "good.nii", dims, DT_INT16, ramp(5 * 4 * 3 * 2));
  std::vector<char> bytes;
  {
    std::ifstream f(good, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  }
  // 348 bytes of header and 4 of extension flag put the voxels at 352. The offsets in the mutation
  // table count from the start of this same file.
  ASSERT_EQ(bytes.size(), 352u + 120u);
  // Each call overwrites the same bad.nii. The stream is a temporary, so it is closed and flushed
  // before the path is returned.
  auto writeBytes = [&](const std::vector<char>& b) {
    const std::string path = dir.path() + "/bad.nii";
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(b.data(), static_cast<std::streamsize>(b.size()));
    return path;
  };
  // Cuts at 0, 5, 10 up to 470 bytes; the last one lacks only one int16 voxel of the 472 bytes, so
  // even a nearly whole file has to be refused.
  for (size_t cut = 0; cut < bytes.size(); cut += 5) {
    SCOPED_TRACE(cut);
    Import run;
    const std::string path = writeBytes(std::vector<char>(bytes.begin(), bytes.begin() + static_cast<long>(cut)));
    EXPECT_EQ(run.read(path, true), 0);
    EXPECT_EQ(run.list.getTotalVolumeItem(), 0);
    ASSERT_EQ(run.boxes.count(), 1u);
    EXPECT_TRUE(run.boxes.last().toUtf8().find("\"bad.nii\" was not read: ") == 0) << run.boxes.last().toUtf8();
  }
  struct Mutation {
    const char* what;
    // Byte position in the NIfTI-1 header: 0 is sizeof_hdr, 40 starts the dim array of int16, 70
    // is datatype, 108 is vox_offset and 344 is magic.
    size_t offset;
    std::vector<char> value;
  };
  // Low byte first, which matches the header on a little-endian machine, where the library writes
  // its numbers in that order.
  auto i16 = [](int16_t v) { return std::vector<char>{char(v & 0xff), char((v >> 8) & 0xff)}; };
  auto i32 = [](int32_t v) { return std::vector<char>{char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char((v >> 24) & 0xff)}; };
  // Copies the bits of the float and does not convert its value, so NaN reaches the file as well.
  auto f32 = [&](float v) {
    int32_t i;
    std::memcpy(&i, &v, 4);
    return i32(i);
  };
  const Mutation mutations[] = {
      {"sizeof_hdr", 0, i32(349)},          {"sizeof_hdr 0", 0, i32(0)},
      {"dim0 0", 40, i16(0)},               {"dim0 9", 40, i16(9)},
      {"dim1 -1", 42, i16(-1)},             {"dim1 32767", 42, i16(32767)},
      {"dim4 30000", 48, i16(30000)},       {"dim0 4 dim4 0", 40, i16(4)},
      {"datatype 999", 70, i16(999)},       {"datatype COMPLEX256", 70, i16(DT_COMPLEX256)},
      {"datatype FLOAT64", 70, i16(DT_FLOAT64)}, {"vox_offset 1e9", 108, f32(1e9f)},
      {"vox_offset 0", 108, f32(0)},        {"vox_offset NaN", 108, f32(NAN)},
      {"vox_offset -352", 108, f32(-352)},  {"magic", 344, {'x', 'x', 'x', 0}},
  };
  for (const Mutation& m : mutations) {
    SCOPED_TRACE(m.what);
    std::vector<char> b = bytes;
    // Overwrites bytes in a fresh copy, so the length stays 472 and the mutations do not add up.
    std::copy(m.value.begin(), m.value.end(), b.begin() + static_cast<long>(m.offset));
    Import run;
    const int result = run.read(writeBytes(b), true);
    if (result == 0) {
      ASSERT_EQ(run.boxes.count(), 1u);
      EXPECT_TRUE(run.boxes.last().toUtf8().find("\"bad.nii\" was not read: ") == 0) << run.boxes.last().toUtf8();
    } else {
      // Read, but then what was made or why nothing was made is said.
      EXPECT_TRUE(run.list.getTotalVolumeItem() > 0 || run.boxes.count() == 1u);
    }
  }
}

TEST(NiftiImport, PlainFloatReadScalesAndReportsZyxOrder) {
  testsupport::TempDir dir;
  const int dims[8] = {3, 4, 3, 2, 1, 1, 1, 1};
  nifti_image* image = nifti_make_new_nim(dims, DT_INT16, 1);
  const std::string path = dir.path() + "/plain.nii";
  nifti_set_filenames(image, path.c_str(), 0, 1);
  auto* p = static_cast<int16_t*>(image->data);
  // Stored values run from -5 to 18, so the sign is tested along with the scaling.
  for (int i = 0; i < 24; ++i) p[i] = static_cast<int16_t>(i - 5);
  image->scl_slope = 2.0f;
  image->scl_inter = 1.5f;
  // The library holds each spacing twice, as dx and in pixdim, and both are set so that they
  // agree.
  image->dx = image->pixdim[1] = 1.5f;
  image->dy = image->pixdim[2] = 2.5f;
  image->dz = image->pixdim[3] = 3.5f;
  image->sform_code = 1;
  // Zero quaternion parts mean no rotation: the matrix has the three spacings on its diagonal and
  // -7, -8, -9 as the position of the first voxel. It counts only because sform_code is not 0.
  image->sto_xyz = nifti_quatern_to_mat44(0, 0, 0, -7, -8, -9, 1.5f, 2.5f, 3.5f, 1);
  nifti_image_write(image);
  nifti_image_free(image);

  CVAduzaReadWriteNiftiqv reader;
  float* values = nullptr;
  int size[3] = {};
  CNiftiReadRecord* record = reader.read_nifti(CString(path), &values, size);
  ASSERT_NE(record, nullptr);
  ASSERT_NE(values, nullptr);
  // The file is 4 x 3 x 2 in x, y, z; the sizes come back slowest axis first, so 2, 3, 4.
  EXPECT_EQ(size[0], 2);
  EXPECT_EQ(size[1], 3);
  EXPECT_EQ(size[2], 4);
  // The values keep the file's order, since x fastest in the file is the same as the last index
  // fastest in a z, y, x array. Each is stored * 2 + 1.5: the first is -8.5, the last 37.5.
  for (int i = 0; i < 24; ++i) EXPECT_FLOAT_EQ(values[i], (i - 5) * 2.0f + 1.5f) << i;
  // Spacing and origin follow the same reversed order as the sizes: index 0 is z, index 2 is x.
  EXPECT_FLOAT_EQ(record->voxelSize[0], 3.5f);
  EXPECT_FLOAT_EQ(record->voxelSize[2], 1.5f);
  EXPECT_FLOAT_EQ(record->origin[0], -9.0f);
  EXPECT_FLOAT_EQ(record->origin[2], -7.0f);
  EXPECT_EQ(record->size[0], 2);
  // The caller owns both results: the array goes with delete[], the record through its own
  // function.
  delete[] values;
  freeNiftiReadRecord(record);
  EXPECT_EQ(reader.read_nifti(CString(dir.path() + "/none.nii"), &values, size), nullptr);

  struct Name {
    int code;
    const char* name;
  } names[] = {{0, "UNKNOWN"}, {1, "BINARY"}, {2, "UINT8"}, {16, "FLOAT32"}, {128, "RGB24"}, {1536, "FLOAT128"},
               {2048, "COMPLEX256"}, {2304, "RGBA32"}, {3, "REALLY UNKNOWN"}, {-1, "REALLY UNKNOWN"}};
  // Codes outside the table, here 3 and -1, get a name of their own that differs from that of code
  // 0.
  for (const Name& n : names) EXPECT_STREQ(CVAduzaReadWriteNifti::get_datatype(n.code), n.name) << n.code;
}

}  // namespace
