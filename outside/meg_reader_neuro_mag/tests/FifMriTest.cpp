// FIF anatomical volumes: the volumes written by scripts/make_fif_mri_fixtures.py read into the
// volume list against what the script wrote (sizes, voxel sizes, directions, every voxel's value
// at its place), single slices and their thickness, files refused with their reasons, cut and
// damaged copies, and the import's file dialog.
#include "outside/meg_reader_neuro_mag/MEGReadFaceNeuromag.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "anatomy/analysis_data_process/AnaDatProcess.h"
#include "outside/meg_reader_neuro_mag/FifMri.h"
#include "outside/meg_reader_neuro_mag/tests/FifWriter.h"
#include "readers/dicom/VolumeFrame.h"
#include "testsupport/Json.h"
#include "testsupport/Mutate.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kData = SORAVEX_FIF_FIXTURE_DIR;

std::string str(const CString& s) { return s.toUtf8(); }

testsupport::json::Value loadExpectations() {
  std::ifstream in(kData + "/mri_fixtures.json");
  std::stringstream ss;
  ss << in.rdbuf();
  testsupport::json::Value v;
  EXPECT_TRUE(testsupport::json::parse(ss.str(), v));
  return v;
}

struct Import {
  testsupport::MessageBoxRecorder boxes{IDNO};
  CFaceAnaDataqv list;
  CAnaDatProcessqv process;
  CMEGReadFaceNeuromagqv face;
  int read(const std::string& path, bool withProcess = true) {
    return face.readNeuromagMri(CString(path.c_str()), &list, withProcess ? &process : nullptr);
  }
};

double dot(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

TEST(FifMri, SlicesBecomeTheVolumeTheScriptWrote) {
  const testsupport::json::Value all = loadExpectations();
  for (const char* name : {"mri_sagittal_words.fif", "mri_oblique_bytes.fif"}) {
    SCOPED_TRACE(name);
    const testsupport::json::Value& e = all[name];
    ASSERT_EQ(e.kind, testsupport::json::Value::Object);
    Import run;
    // A volume already in the list stays; the new one comes after it and is current.
    ASSERT_TRUE(run.list.addAnaData(-1, new CAnaDataqv));
    ASSERT_EQ(run.read(kData + "/" + name), 1);
    EXPECT_EQ(run.boxes.count(), 0u) << str(run.boxes.last());
    ASSERT_EQ(run.list.getTotalVolumeItem(), 2);
    EXPECT_EQ(run.list.getCurrentAnaDataID(), 1);
    const CAnaDataqv& v = *run.list.getAnaData(1);
    const testsupport::json::Value& f = e["frame"];
    ASSERT_EQ(v.dimX, f["sizes"][0].number);
    ASSERT_EQ(v.dimY, f["sizes"][1].number);
    ASSERT_EQ(v.dimZ, f["sizes"][2].number);
    const double spacing[3] = {v.spaceX, v.spaceY, v.spaceZ};
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(spacing[a], f["spacing_mm"][a].number, 1e-5) << a;
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(v.orientation[k], f["row"][k].number, 1e-6) << k;
      EXPECT_NEAR(v.orientation[3 + k], f["column"][k].number, 1e-6) << k;
    }
    // Every source voxel's value lies in the voxel of the volume at its place: the patient
    // position of voxel (X, Y, Z) is position + X sx row + Y sy column + Z sz third.
    const double row[3] = {f["row"][0].number, f["row"][1].number, f["row"][2].number};
    const double column[3] = {f["column"][0].number, f["column"][1].number, f["column"][2].number};
    const double third[3] = {f["third"][0].number, f["third"][1].number, f["third"][2].number};
    const testsupport::json::Value& values = e["values"];
    double lo = values[0].number, hi = lo;
    for (size_t i = 0; i < values.size(); ++i) lo = std::min(lo, values[i].number), hi = std::max(hi, values[i].number);
    const int columns = static_cast<int>(e["columns"].number), rows = static_cast<int>(e["rows"].number);
    const testsupport::json::Value& m = e["matrix_mm"];
    ASSERT_EQ(values.size(), size_t(columns) * rows * static_cast<size_t>(e["slices"].number));
    for (size_t i = 0; i < values.size(); ++i) {
      const double c = static_cast<double>(i % columns), r = static_cast<double>(i / columns % rows),
                   s = static_cast<double>(i / (size_t(columns) * rows));
      double mri[3];
      for (int k = 0; k < 3; ++k) mri[k] = m[k][0].number * c + m[k][1].number * r + m[k][2].number * s + m[k][3].number;
      // MRI coordinates (right, front, up) in the frame (left, up, back), from voxel (0, 0, 0).
      const double at[3] = {-mri[0] - v.position[0], mri[2] - v.position[1], -mri[1] - v.position[2]};
      const double X = dot(at, row) / v.spaceX, Y = dot(at, column) / v.spaceY, Z = dot(at, third) / v.spaceZ;
      const INT64 x = std::llround(X), y = std::llround(Y), z = std::llround(Z);
      ASSERT_NEAR(X, static_cast<double>(x), 1e-3) << "voxel " << i;
      ASSERT_NEAR(Y, static_cast<double>(y), 1e-3) << "voxel " << i;
      ASSERT_NEAR(Z, static_cast<double>(z), 1e-3) << "voxel " << i;
      ASSERT_TRUE(x >= 0 && x < v.dimX && y >= 0 && y < v.dimY && z >= 0 && z < v.dimZ) << "voxel " << i;
      EXPECT_EQ(v.voxels[x * v.dimY * v.dimZ + y * v.dimZ + z], volframe::greyWord(values[i].number, lo, hi - lo))
          << "voxel " << i;
    }
  }
}

// The test writer's FIF MRI file: one set of slices, each of `columns` x `rows` pixels of 1 mm
// with `pixels` bytes, slice s at z = s * 2 mm (or where `origin` puts it), axial; `slice` may add
// or change tags of each slice before its pixels.
struct MriFile {
  int slices = 2;
  int columns = 3, rows = 2;
  int32_t encoding = fif::kPixelByte;
  int32_t pixelType = fif::kTypeByte;
  std::function<double(int s, int k)> origin = [](int s, int k) { return k == 2 ? 0.002 * s : 0.0; };
  std::function<void(fiftest::Writer&, int s)> slice = [](fiftest::Writer&, int) {};
  std::function<void(fiftest::Writer&)> set = [](fiftest::Writer&) {};
  bool transform = true, sizeInMetres = true, pixels = true, endSet = true;
  double turn = 0.0;  // radians about z for slices after the first

  std::vector<unsigned char> bytes() const {
    fiftest::Writer w;
    w.fileId();
    w.start(fif::kBlockMri);
    w.start(fif::kBlockMriSet);
    set(w);
    for (int s = 0; s < slices; ++s) {
      w.start(fif::kBlockMriSlice);
      const double a = s > 0 ? turn : 0.0;
      const double rot[3][3] = {{std::cos(a), -std::sin(a), 0}, {std::sin(a), std::cos(a), 0}, {0, 0, 1}};
      const double move[3] = {origin(s, 0), origin(s, 1), origin(s, 2)};
      if (transform) w.coordTrans(fif::kCoordMriSlice, fif::kCoordMri, rot, move);
      w.intTag(fif::kMriWidth, columns);
      w.intTag(fif::kMriHeight, rows);
      if (sizeInMetres) {
        w.floatTag(fif::kMriWidthM, 0.001f * static_cast<float>(columns));
        w.floatTag(fif::kMriHeightM, 0.001f * static_cast<float>(rows));
      }
      if (encoding >= 0) w.intTag(fif::kMriPixelEncoding, encoding);
      slice(w, s);
      std::vector<unsigned char> data(size_t(columns) * rows);
      for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(10 * s + i);
      if (pixels) w.bytesTag(fif::kMriPixelData, pixelType, data);
      w.end(fif::kBlockMriSlice);
    }
    if (endSet) w.end(fif::kBlockMriSet);
    w.end(fif::kBlockMri);
    return w.b;
  }
};

TEST(FifMri, FilesThatHoldNoVolumeAreRefusedWithTheirReason) {
  struct Case {
    const char* what;
    std::function<void(MriFile&)> change;
    const char* why;
  } cases[] = {
      {"RGB pixels", [](MriFile& f) { f.encoding = fif::kPixelRgb; }, "its slices hold RGB colours, which this reader does not read"},
      {"indexed colours", [](MriFile& f) { f.encoding = fif::kPixelIndexedColour; },
       "its slices hold indexed colours, which this reader does not read"},
      {"an unknown encoding", [](MriFile& f) { f.encoding = 77; }, "its slices use pixel encoding 77, which this reader does not read"},
      {"pixels in another file",
       [](MriFile& f) {
         f.pixels = false;
         f.slice = [](fiftest::Writer& w, int) { w.intTag(fif::kMriPixelDataOffset, 0); };
       },
       "its slices keep their pixels in another file"},
      {"no pixels", [](MriFile& f) { f.pixels = false; }, "slice 1 holds no pixels"},
      {"words for bytes", [](MriFile& f) { f.encoding = fif::kPixelWord; }, "slice 1's pixels do not match its width and height"},
      {"no transform", [](MriFile& f) { f.transform = false; }, "slice 1 gives no slice transform"},
      {"no size in metres", [](MriFile& f) { f.sizeInMetres = false; }, "slice 1 gives no size in metres"},
      {"uneven steps",
       [](MriFile& f) {
         f.slices = 3;
         f.origin = [](int s, int k) { return k == 2 ? (s == 2 ? 0.005 : 0.002 * s) : 0.0; };
       },
       "its slices are not evenly spaced"},
      {"turned slices", [](MriFile& f) { f.turn = 0.2; }, "its slices are not parallel"},
      {"slices on each other", [](MriFile& f) { f.origin = [](int, int) { return 0.0; }; }, "its slices lie on each other"},
      {"slices side by side",
       [](MriFile& f) { f.origin = [](int s, int k) { return k == 0 ? 0.003 * s : 0.0; }; },
       "its slices do not follow each other across their planes"},
      {"slices of two sizes",
       [](MriFile& f) {
         f.slice = [](fiftest::Writer& w, int s) {
           if (s == 1) w.floatTag(fif::kMriWidthM, 0.005f);  // the later tag of the slice counts
         };
       },
       "its slices differ in size or encoding"},
      {"a damaged width", [](MriFile& f) { f.slice = [](fiftest::Writer& w, int) { w.floatTag(fif::kMriWidth, 3.0f); }; },
       "slice 1 has a damaged tag (2010)"},
      {"an open set", [](MriFile& f) { f.endSet = false; }, "its blocks do not nest"},
  };
  testsupport::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MriFile file;
    c.change(file);
    const std::string path = dir.path() + "/refused.fif";
    testsupport::writeFileBytes(path, file.bytes());
    Import run;
    ASSERT_TRUE(run.list.addAnaData(-1, new CAnaDataqv));
    EXPECT_EQ(run.read(path), 0);
    EXPECT_EQ(run.list.getTotalVolumeItem(), 1);
    ASSERT_EQ(run.boxes.count(), 1u);
    EXPECT_EQ(str(run.boxes.last()), path + " is not read: " + c.why + ".");
  }
  // A raw recording holds no slices, and a file that is no FIF file says so.
  for (const auto& [path, why] : {std::pair<std::string, std::string>{kData + "/ctf_short_raw.fif", "it holds no MRI slices"},
                                  {kData + "/mri_fixtures.json", "it does not begin with a FIF file identifier"}}) {
    SCOPED_TRACE(path);
    Import run;
    EXPECT_EQ(run.read(path), 0);
    EXPECT_EQ(run.list.getTotalVolumeItem(), 0);
    ASSERT_EQ(run.boxes.count(), 1u);
    EXPECT_EQ(str(run.boxes.last()), path + " is not read: " + why + ".");
  }
}

// One slice has the thickness its own tag gives, else the set's, else its pixel width; the
// values are the stored ones times the pixel scale, words in either byte order.
TEST(FifMri, OneSliceTakesItsThicknessAndEveryEncodingItsValues) {
  struct Case {
    const char* what;
    std::function<void(MriFile&)> change;
    double thickness;  // mm
  } thicknesses[] = {
      {"slice thickness",
       [](MriFile& f) { f.slice = [](fiftest::Writer& w, int) { w.floatTag(fif::kMriThickness, 0.004f); }; }, 4.0},
      {"set thickness", [](MriFile& f) { f.set = [](fiftest::Writer& w) { w.floatTag(fif::kMriThickness, 0.003f); }; },
       3.0},
      {"pixel width", [](MriFile&) {}, 1.0},
  };
  testsupport::TempDir dir;
  const std::string path = dir.path() + "/one.fif";
  for (const Case& c : thicknesses) {
    SCOPED_TRACE(c.what);
    MriFile file;
    file.slices = 1;
    c.change(file);
    testsupport::writeFileBytes(path, file.bytes());
    const std::vector<unsigned char> bytes = file.bytes();
    fif::MemorySource held(bytes);
    fif::MriVolume mri;
    std::string why;
    ASSERT_TRUE(fif::parseMri(held, mri, why)) << why;
    EXPECT_EQ(mri.slices, 1);
    EXPECT_NEAR(mri.matrix[2][2] * 1000.0, c.thickness, 1e-6);
    // Without a processor the volume keeps the file's axes.
    Import run;
    ASSERT_EQ(run.read(path, false), 1);
    const CAnaDataqv& v = *run.list.getAnaData(0);
    EXPECT_EQ(v.dimX, 3);
    EXPECT_EQ(v.dimY, 2);
    EXPECT_EQ(v.dimZ, 1);
    EXPECT_NEAR(v.spaceZ, c.thickness, 1e-5);
  }
  struct Encoding {
    int32_t encoding, type;
    std::vector<unsigned char> pixels;  // two pixels
    float scale;
    std::vector<float> values;
  } encodings[] = {
      {fif::kPixelByte, fif::kTypeByte, {7, 250}, 2.0f, {14, 500}},
      {fif::kPixelWord, fif::kTypeUShort, {0x01, 0x02, 0xFF, 0xFE}, 1.0f, {258, 65534}},
      {fif::kPixelWord, fif::kTypeShort, {0x01, 0x02, 0xFF, 0xFE}, 1.0f, {258, -2}},
      {fif::kPixelSwapWord, fif::kTypeUShort, {0x01, 0x02, 0xFF, 0xFE}, 0.5f, {256.5f, 32639.5f}},
      {fif::kPixelFloat, fif::kTypeFloat, {0x3F, 0xC0, 0, 0, 0xC1, 0x20, 0, 0}, 1.0f, {1.5f, -10.0f}},
      {-1, fif::kTypeFloat, {0x3F, 0xC0, 0, 0, 0xC1, 0x20, 0, 0}, 1.0f, {1.5f, -10.0f}},  // the tag's type says
  };
  for (const Encoding& e : encodings) {
    SCOPED_TRACE(testing::Message() << "encoding " << e.encoding << " type " << e.type);
    MriFile file;
    file.slices = 1;
    file.columns = 2;
    file.rows = 1;
    file.encoding = e.encoding;
    file.pixels = false;
    file.slice = [&e](fiftest::Writer& w, int) {
      w.floatTag(fif::kMriPixelScale, e.scale);
      w.bytesTag(fif::kMriPixelData, e.type, e.pixels);
    };
    const std::vector<unsigned char> bytes = file.bytes();
    fif::MemorySource source(bytes);
    fif::MriVolume mri;
    std::string why;
    ASSERT_TRUE(fif::parseMri(source, mri, why)) << why;
    EXPECT_EQ(mri.values, e.values);
  }
}

// Every cut and damaged copy of a volume's file is read whole or refused with a reason, without
// asking for more memory than the file's bytes can fill.
TEST(FifMri, CutAndDamagedCopiesAreReadWholeOrRefused) {
  const std::vector<unsigned char> original = testsupport::readFileBytes(kData + "/mri_sagittal_words.fif");
  ASSERT_FALSE(original.empty());
  auto check = [&](const std::vector<unsigned char>& bytes, const std::string& what) {
    fif::MemorySource source(bytes);
    fif::MriVolume mri;
    std::string why;
    testsupport::LargestAllocation largest;
    const bool read = fif::parseMri(source, mri, why);
    EXPECT_LE(largest.bytes(), 64 * bytes.size() + 4096) << what;
    if (read) {
      EXPECT_EQ(mri.values.size(), static_cast<size_t>(mri.columns * mri.rows * mri.slices)) << what;
    } else {
      EXPECT_FALSE(why.empty()) << what;
    }
  };
  // A cut before the end of the MRI block (the file's last tag, 16 bytes, follows it) loses a
  // part of the volume.
  for (size_t cut = 0; cut + 16 < original.size(); ++cut) {
    const std::vector<unsigned char> part(original.begin(), original.begin() + static_cast<long>(cut));
    fif::MemorySource source(part);
    fif::MriVolume mri;
    std::string why;
    EXPECT_FALSE(fif::parseMri(source, mri, why)) << "cut at " << cut;
  }
  for (const testsupport::Mutant& m : testsupport::makeMutants(original, 600, 21, original.size())) check(m.bytes, m.what);
  testsupport::SystematicMutants systematic(original);
  for (size_t i = 0; i < systematic.size(); ++i) {
    const testsupport::Mutant m = systematic[i];
    check(m.bytes, m.what);
  }
}

TEST(FifMri, ImportAsksForTheFileAndACancelReadsNothing) {
  testsupport::FileDialogScript dialogs;
  dialogs.cancel();
  dialogs.choose(CString((kData + "/mri_sagittal_words.fif").c_str()));
  Import run;
  EXPECT_EQ(run.face.importNeuromagMri(&run.list, &run.process), 0);
  EXPECT_EQ(run.list.getTotalVolumeItem(), 0);
  EXPECT_EQ(run.face.importNeuromagMri(&run.list, &run.process), 1);
  EXPECT_EQ(run.list.getTotalVolumeItem(), 1);
  EXPECT_EQ(run.boxes.count(), 0u) << str(run.boxes.last());
  ASSERT_EQ(dialogs.requests().size(), 2u);
  EXPECT_TRUE(dialogs.requests()[0].open);
  EXPECT_EQ(dialogs.requests()[0].filter, CString("FIF Files(*.fif)|*.fif|All Files(*.*)|*.*||"));
  // Without a volume list nothing is asked.
  EXPECT_EQ(run.face.importNeuromagMri(nullptr, &run.process), 0);
  EXPECT_EQ(dialogs.requests().size(), 2u);
}

}  // namespace
