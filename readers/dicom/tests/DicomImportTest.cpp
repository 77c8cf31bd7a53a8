// The import of small files written by pydicom, GDCM and DCMTK (scripts/make_dicom_import_fixtures.py):
// a single slice without a slice distance keeps the pixel spacing its data set gives, whatever its
// encoding, and 12-bit extended JPEG decodes to the values pydicom reads.
#include "readers/dicom/DicomSeries.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "anatomy/analysis_data_process/AnaDatProcess.h"
#include "readers/dicom/DicomParse.h"
#include "readers/dicom/DicomPixels.h"

#include <testsupport/TestSupport.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct ImportGolden {
  const char* file;
  int columns, rows;
  double rowSpacing, columnSpacing;  // Pixel Spacing as pydicom reads it
};
const ImportGolden kGoldens[] = {
#include "data/import/import_goldens.inc"
};

const ImportGolden& golden(const std::string& file) {
  for (const ImportGolden& g : kGoldens)
    if (file == g.file) return g;
  throw std::runtime_error("no golden for " + file);
}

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
// 2.26 mm image was stretched to 2.26 times its size and given 1 x 1 mm pixels.
TEST(DicomImport, ASingleSliceWithoutASliceDistanceKeepsItsPixelSpacing) {
  for (const char* name : {"nm_single.dcm", "nm_single_j2k.dcm"}) {
    SCOPED_TRACE(name);
    const ImportGolden& g = golden(name);
    Imported run(fixture(name));
    ASSERT_EQ(run.log.volumesMade, 1) << run.log.message();
    const CAnaDataqv* v = run.volumes.getAnaData(0);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->dimX * v->dimY * v->dimZ, int64_t(g.columns) * g.rows) << "the image is not resampled";
    EXPECT_NEAR(v->spaceX, g.columnSpacing, 1e-5);
    EXPECT_NEAR(v->spaceY, g.rowSpacing, 1e-5);
    EXPECT_NEAR(v->spaceZ, g.rowSpacing, 1e-5);
    EXPECT_EQ(run.boxes.count(), 0u) << run.boxes.last();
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
