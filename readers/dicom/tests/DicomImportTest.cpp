// The import of small files written by pydicom, GDCM and DCMTK (scripts/make_dicom_import_fixtures.py):
// a single slice without a slice distance keeps the pixel spacing its data set gives, whatever its
// encoding, and 12-bit extended JPEG decodes to the values pydicom reads.
#include "readers/dicom/DicomSeries.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "anatomy/analysis_data_process/AnaDatProcess.h"
#include "readers/dicom/DicomParse.h"
#include "readers/dicom/DicomPixels.h"
#include "readers/dicom/tests/ImportGoldens.h"

#include <testsupport/TestSupport.h>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using dicomimport::golden;
using dicomimport::ImportGolden;

std::string fixture(const std::string& name) { return std::string(SORAVEX_DICOM_IMPORT_DATA) + "/" + name; }

// The file's one series through the import, as the facade runs it.
struct Imported {
  testsupport::MessageBoxRecorder boxes{IDNO};
  CFaceAnaDataqv volumes;
  CAnaDatProcessqv process;
  DicomImportLog log;

  explicit Imported(const std::string& path) {
    auto table = std::make_unique<DicomVolumeTable>();
    std::vector<DicomFileHeader> records{parseDicomHeader(path, table.get())};
    std::vector<std::string> files{path};
    importDicomSeries(&process, records, DicomImportOptions(), files, &volumes, &log);
  }
};

// Without a slice distance, the 1 mm of the defaults made the volume's cubic voxels 1 mm wide: a
// 2.26 mm image was stretched to 2.26 times its size and given 1 x 1 mm pixels. Every encoding a
// gamma camera writes keeps the pixel spacing and pydicom's values.
TEST(DicomImport, ASingleSliceWithoutASliceDistanceKeepsItsPixelSpacing) {
  for (const char* name : dicomimport::kGammaCameraFrames) {
    SCOPED_TRACE(name);
    const ImportGolden& g = golden(name);
    Imported run(fixture(name));
    ASSERT_EQ(run.log.volumesMade, 1) << run.log.message();
    const CAnaDataqv* v = run.volumes.getAnaData(0);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->dimX * v->dimY * v->dimZ, int64_t(g.columns) * g.rows) << "the image is not resampled";
    EXPECT_TRUE(dicomimport::holdsFrame(*v, g, dicomimport::pydicomValues(SORAVEX_DICOM_IMPORT_DATA, name)));
    EXPECT_EQ(run.boxes.count(), 0u) << run.boxes.last();
  }
}

// The structural import reads the chosen file's series from its folder into an image with its
// voxel-to-patient matrix, whose column lengths become the volume's spacing: a frame without a
// position had the unit matrix in place of its own, and came in with 1 mm pixels.
TEST(DicomImport, AFrameWithoutAPositionKeepsItsSpacingInTheImageMatrix) {
  for (const char* name : dicomimport::kGammaCameraFrames) {
    SCOPED_TRACE(name);
    const ImportGolden& g = golden(name);
    DicomSeriesImage image;
    std::string why;
    ASSERT_TRUE(readDicomSeriesImage(fixture(name), image, &why)) << why;
    const nifti_1_header& h = image.header;
    const float* rows[3] = {h.srow_x, h.srow_y, h.srow_z};
    double length[3] = {0, 0, 0};
    for (int c = 0; c < 3; ++c)
      for (int r = 0; r < 3; ++r) length[c] += double(rows[r][c]) * rows[r][c];
    EXPECT_NEAR(std::sqrt(length[0]), g.columnSpacing, 1e-5);
    EXPECT_NEAR(std::sqrt(length[1]), g.rowSpacing, 1e-5);
    EXPECT_NEAR(std::sqrt(length[2]), std::min(g.rowSpacing, g.columnSpacing), 1e-5);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(rows[r][3], 0.0f) << "no position: the first voxel at 0";
  }
}

// A slice distance the data set gives stays, also for a single slice.
TEST(DicomImport, AGivenSliceThicknessStaysTheSliceDistance) {
  auto table = std::make_unique<DicomVolumeTable>();
  const DicomFileHeader plain = parseDicomHeader(fixture("nm_single.dcm"), table.get());
  EXPECT_FALSE(plain.sliceDistanceGiven);
  EXPECT_EQ(plain.pixelSpacing[3], 1.0f) << "the record keeps the default until the import";
  const DicomFileHeader extended = parseDicomHeader(fixture("mr12_extended.dcm"), table.get());
  EXPECT_FALSE(extended.sliceDistanceGiven);
}

// Extended sequential JPEG of 12-bit samples: DCMTK decodes what the baseline decoder cannot, to
// the very values pydicom decodes (both use the IJG 12-bit decoder).
TEST(DicomImport, TwelveBitExtendedJpegGivesThePydicomValues) {
  const std::string path = fixture("mr12_extended.dcm");
  const ImportGolden& g = golden("mr12_extended.dcm");
  std::ifstream in(fixture("mr12_extended.expected"), std::ios::binary);
  const std::vector<unsigned char> expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(expected.size(), size_t(g.columns) * g.rows * 2);

  auto table = std::make_unique<DicomVolumeTable>();
  std::string why;
  const DicomFileHeader record = parseDicomHeader(path, table.get(), &why);
  ASSERT_TRUE(record.isValid) << why;
  EXPECT_EQ(record.bitsStored, 12);
  nifti_1_header h;
  const std::vector<unsigned char> image = loadDicomImage(path, h, record, false, true, 0, &why);
  ASSERT_EQ(image.size(), expected.size()) << why;
  EXPECT_EQ(image, expected);
  EXPECT_EQ(h.dim[1], g.columns);
  EXPECT_EQ(h.dim[2], g.rows);

  Imported run(path);
  EXPECT_EQ(run.log.volumesMade, 1) << run.log.message();
}

}  // namespace
