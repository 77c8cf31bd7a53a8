#include "outside/mri_reader/M3DReaderFace.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data_process/AnaDatProcess.h"
#include "outside/mri_reader/DicomTags.h"
#include "outside/mri_reader/DlgDicomInspector.h"
#include "outside/mri_reader/MriImage.h"
#include "testsupport/Json.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using testsupport::json::Value;

std::string dataPath(const std::string& name) { return std::string(SORAVEX_MRI_DATA_DIR) + "/" + name; }

Value loadGolden(const std::string& name) {
  std::ifstream f(dataPath(name));
  std::stringstream text;
  text << f.rdbuf();
  Value v;
  EXPECT_TRUE(testsupport::json::parse(text.str(), v)) << name;
  return v;
}

void expectAffine(const double (&affine)[3][4], const Value& golden, const std::string& what) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(affine[r][c], golden[r][c].number, 1e-6) << what << " row " << r << " col " << c;
}

struct Fixture {
  const char* file;    // opened
  const char* golden;  // nibabel's or pydicom's reading
};

const Fixture kFixtures[] = {
    {"oblique_scaled.nii.gz", "oblique_scaled.nii.gz.json"},
    {"qform_only.nii", "qform_only.nii.json"},
    {"four_volumes.nii", "four_volumes.nii.json"},
    {"nifti2_uint16.nii", "nifti2_uint16.nii.json"},
    {"analyze_uint8.hdr", "analyze_uint8.hdr.json"},
    {"analyze_uint8.img", "analyze_uint8.hdr.json"},
    {"dicom_series/img00.dcm", "dicom_series.json"},
    {"dicom_series/img04.dcm", "dicom_series.json"},
    {"dicom_series", "dicom_series.json"},
    {"pair_int32_be.hdr", "pair_int32_be.hdr.json"},
    {"pair_int32_be.img", "pair_int32_be.hdr.json"},
    {"nifti2_be.nii.gz", "nifti2_be.nii.gz.json"},
    {"dicom_rle/rle.dcm", "dicom_rle.json"},
    {"dicom_8bit/u8.dcm", "dicom_8bit.json"},
    {"masked_nan.nii", "masked_nan.nii.json"},
    {"dicom_deflated/deflated.dcm", "dicom_deflated.json"},
};

// The values and the world matrix as read agree with the independent reader exactly (values,
// not-a-number where it reads not-a-number) and within 1e-6 mm (matrix), before the turn into
// the volume frame.
TEST(MriImageRead, ValuesAndMatrixAgreeWithIndependentReader) {
  for (const Fixture& f : kFixtures) {
    SCOPED_TRACE(f.file);
    const Value g = loadGolden(f.golden);
    mri::MriImage image;
    const mri::ReadResult r = mri::readImageFile(dataPath(f.file), image);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(image.nx, g["shape"][0].number);
    ASSERT_EQ(image.ny, g["shape"][1].number);
    ASSERT_EQ(image.nz, g["shape"][2].number);
    ASSERT_EQ(image.values.size(), g["values"].size());
    for (size_t i = 0; i < image.values.size(); ++i) {
      const double want = g["values"][i].number;
      if (std::isnan(want))
        ASSERT_TRUE(std::isnan(image.values[i])) << "voxel " << i << ": " << image.values[i];
      else
        ASSERT_EQ(image.values[i], want) << "voxel " << i;
    }
    expectAffine(image.affine, g["affine_lps"], "read");
  }
}

// import3DDataX fills the volume in the volume frame: sizes, grey words, spacing, orientation
// and position as nibabel's orientation code turns the same image.
TEST(M3DReaderFace, FillsVolumeInVolumeFrame) {
  for (const Fixture& f : kFixtures) {
    SCOPED_TRACE(f.file);
    const Value g = loadGolden(f.golden);
    testsupport::MessageBoxRecorder boxes;
    CM3DReaderFaceqv reader;
    CAnaDataqv volume;
    CAnaDatProcessqv processor;
    ASSERT_EQ(reader.import3DDataX(CString(dataPath(f.file).c_str()), &volume, &processor, 1, 1), 1) << boxes.last().toUtf8();
    EXPECT_EQ(processor.anaData, &volume);
    ASSERT_EQ(volume.dimX, g["volume_shape"][0].number);
    ASSERT_EQ(volume.dimY, g["volume_shape"][1].number);
    ASSERT_EQ(volume.dimZ, g["volume_shape"][2].number);
    const Value& words = g["volume_words"];
    ASSERT_EQ(static_cast<size_t>(volume.dimX * volume.dimY * volume.dimZ), words.size());
    for (size_t i = 0; i < words.size(); ++i) ASSERT_EQ(volume.voxels[i], words[i].number) << "word " << i;
    const Value& a = g["volume_affine_lps"];
    // The volume holds (left, head, posterior) components; the golden is in (left, posterior,
    // head) order.
    const int component[3] = {0, 2, 1};
    double turned[3][4];
    for (int r = 0; r < 3; ++r) {
      turned[r][0] = volume.orientation[component[r]] * volume.spaceX;
      turned[r][1] = volume.orientation[3 + component[r]] * volume.spaceY;
      turned[r][3] = volume.position[component[r]];
    }
    // The third axis is not stored: its length is the spacing, its direction the frame's
    // (the completion of x and y, right-handed in the frame's own component order).
    const double* x = volume.orientation;
    const double* y = volume.orientation + 3;
    const double z[3] = {x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2], x[0] * y[1] - x[1] * y[0]};
    for (int r = 0; r < 3; ++r) turned[r][2] = z[component[r]] * volume.spaceZ;
    expectAffine(turned, a, "volume");
    EXPECT_EQ(volume.planeX, volume.dimX / 2);
    EXPECT_GT(volume.grayMax, 4000);
  }
}

// Only the stored bits of a pixel word count, sign-extended from the top stored bit.
TEST(MriImageRead, DicomStoredBitsAreMaskedAndSignExtended) {
  const Value g = loadGolden("dicom_12bit.json");
  mri::MriImage image;
  const mri::ReadResult r = mri::readImageFile(dataPath("dicom_12bit/s12.dcm"), image);
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(image.values.size(), g["values"].size());
  for (size_t i = 0; i < image.values.size(); ++i) EXPECT_EQ(image.values[i], g["values"][i].number) << i;
}

TEST(M3DReaderFace, FourDimensionalFileSaysFirstVolumeIsRead) {
  testsupport::MessageBoxRecorder boxes;
  CM3DReaderFaceqv reader;
  CAnaDataqv volume;
  ASSERT_EQ(reader.import3DDataX(CString(dataPath("four_volumes.nii").c_str()), &volume, nullptr, 1, 1), 1);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("\"four_volumes.nii\" holds 4 volumes; the first one was read."));
}

TEST(M3DReaderFace, DicomSeriesLeavesOutOtherSeriesOfTheFolder) {
  mri::MriImage image;
  ASSERT_TRUE(mri::readImageFile(dataPath("dicom_series/img02.dcm"), image).ok);
  EXPECT_EQ(image.nz, 5);
  // The other series' file alone is a one-slice image of its own.
  mri::MriImage other;
  ASSERT_TRUE(mri::readImageFile(dataPath("dicom_series/other.dcm"), other).ok);
  EXPECT_EQ(other.nx, 4);
  EXPECT_EQ(other.nz, 1);
}

TEST(M3DReaderFace, PictureIsOneGreySlice) {
  const struct {
    const char* file;
    const char* golden;
  } pictures[] = {{"small.bmp", "small.bmp.json"}, {"small.tga", "small.tga.json"}};
  for (const auto& p : pictures) {
    SCOPED_TRACE(p.file);
    const Value g = loadGolden(p.golden);
    testsupport::MessageBoxRecorder boxes;
    CM3DReaderFaceqv reader;
    CAnaDataqv volume;
    ASSERT_EQ(reader.import3DDataX(CString(dataPath(p.file).c_str()), &volume, nullptr, 1, 1), 1)
        << boxes.last().toUtf8();
    ASSERT_EQ(volume.dimX, g["volume_shape"][0].number);
    ASSERT_EQ(volume.dimY, g["volume_shape"][1].number);
    ASSERT_EQ(volume.dimZ, 1);
    for (size_t i = 0; i < g["volume_words"].size(); ++i)
      EXPECT_EQ(volume.voxels[i], g["volume_words"][i].number) << i;
    EXPECT_DOUBLE_EQ(volume.spaceX, 1.0);
  }
}

}  // namespace
