// The head model: the ".hdm" reader on hand-written files, its sphere and fiducial queries.
#include "render3d/multi_modal_integration/HeadModel.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::MessageBoxRecorder;
using testsupport::TempDir;

// The text is written byte for byte, so carriage returns reach the reader unchanged. The directory
// object lives only for this call, so the tests judge what the model holds afterwards. The result
// is the reader's own: 1 for a file it accepts, 0 for one it refuses.
int readModel(CHeadModelqv& model, const std::string& text) {
  TempDir dir;
  testsupport::writeFileBytes(dir.path() + "/m.hdm", std::vector<unsigned char>(text.begin(), text.end()));
  CString path = dir.file("m.hdm");
  return model.findReadHeadModel(path);
}

// The sections mix the spellings the reader must accept: headers and keys with and without a
// colon, keys in capitals and in mixed case, a comment line inside a section. Sphere and MEG
// lengths are written in centimetres and come back ten times larger, while voxel sizes and MRI
// points keep their numbers.
const std::string kModel =
    "// head model\n"
    "File_Info\n{\n\tVERSION:\tV1.2\n\tDATE:\t31-Dec-2026\n\tPATIENT:\tP01\n\tSTATUS:\tOK\n}\n"
    "Model\n{\n\tMODEL_TYPE:\tMULTI_SPHERE\n\tMRI_FILE:\thead.mri\n}\n"
    "MEG_Sphere:\n{\n\tORIGIN_X:\t0.5\n\tORIGIN_Y:\t-0.25\n\tORIGIN_Z:\t4.5\n\tRADIUS:\t8.25\n}\n"
    "Voxel_Resolution:\n{\n\t// mm\n\tSAGITTAL:\t0.9375\n\tCORONAL:\t0.9375\n\tAXIAL:\t1.5\n}\n"
    "MRI_Fid_Points:\n{\n\tNASION:\t128 200 100\n\tLEFT_EAR:\t200 128 90\n\tRIGHT_EAR:\t56 128 90\n}\n"
    "MEG_Fid_Points:\n{\n\tNasion:\t10 0 0\n\tLeftEar\t0 7 0\n\tRightEar:\t0 -7 0\n\tNominal:\tFALSE\n}\n"
    "MultiSphere_Data\n{\n\tSEARCH_RADIUS:\t7\n\tHEADSHAPE_FILE:\thead.shape\n"
    "\tMLC11:\t0.5 1.0 4.0 8.0\n\tMRF22\t-0.5 -1.0 4.5 8.5\n}\n";

TEST(HeadModelReader, ReadsEverySectionInMillimetres) {
  for (bool crlf : {false, true}) {
    SCOPED_TRACE(crlf ? "CR LF" : "LF");
    std::string text;
    // Each line feed becomes a CR LF pair in the second pass. The expectations are the same for
    // both, so a carriage return left at the end of a text value would fail the test.
    for (char c : kModel) text += (crlf && c == '\n') ? std::string("\r\n") : std::string(1, c);
    CHeadModelqv m;
    ASSERT_EQ(readModel(m, text), 1) << m.getReadNote().toUtf8();
    EXPECT_TRUE(m.getReadNote().IsEmpty()) << m.getReadNote().toUtf8();
    // One tab stands before the key and one after its colon. Cutting out "VERSION:" leaves both,
    // hence two tabs in front of the value.
    EXPECT_EQ(m.versionText.toUtf8(), "\t\tV1.2") << "the key goes, the rest stays untrimmed";
    EXPECT_EQ(m.patientText.toUtf8(), "\t\tP01");
    EXPECT_EQ(m.modelType.toUtf8(), "\t\tMULTI_SPHERE");
    EXPECT_EQ(m.headshapeFile.toUtf8(), "\t\thead.shape");
    EXPECT_DOUBLE_EQ(m.megSphere.centreX, 5.0);
    EXPECT_DOUBLE_EQ(m.megSphere.centreY, -2.5);
    EXPECT_DOUBLE_EQ(m.megSphere.centreZ, 45.0);
    EXPECT_DOUBLE_EQ(m.megSphere.radius, 82.5);
    EXPECT_DOUBLE_EQ(m.voxelResolution[2], 1.5);
    // Reading a resolution or fiducials from a file fills the values but leaves the set flags at
    // 0. The resolution flag goes to 1 when setFiducialPtsMRI is given a resolution.
    EXPECT_EQ(m.voxelResolutionSet, 0);
    EXPECT_DOUBLE_EQ(m.mriFiducials.fidPt[1].posXYZ[0], 200.0) << "voxels stay voxels";
    EXPECT_DOUBLE_EQ(m.megFiducials.fidPt[0].posXYZ[0], 100.0);
    EXPECT_DOUBLE_EQ(m.megFiducials.fidPt[1].posXYZ[1], 70.0);
    EXPECT_DOUBLE_EQ(m.megFiducials.fidPt[2].posXYZ[1], -70.0);
    EXPECT_EQ(m.nominalFlag, 0);
    EXPECT_EQ(m.megFiducialsSet, 0);
    EXPECT_EQ(m.mriFiducialsSet, 0);
    EXPECT_DOUBLE_EQ(m.searchRadius, 70.0);
    ASSERT_EQ(m.localSpheres.size(), 2u);
    // The name loses its colon where the file has one; MRF22 is written without. Lookup by name is
    // case sensitive, as the last check shows.
    EXPECT_EQ(m.localSpheres[0].name.toUtf8(), "MLC11");
    EXPECT_EQ(m.localSpheres[1].name.toUtf8(), "MRF22");
    EXPECT_DOUBLE_EQ(m.localSpheres[1].centreZ, 45.0);
    EXPECT_DOUBLE_EQ(m.localSpheres[1].radius, 85.0);
    EXPECT_NE(m.getSphere4Name("MLC11"), nullptr);
    EXPECT_EQ(m.getSphere4Name("mlc11"), nullptr);
  }
}

TEST(HeadModelReader, SmallAndBrokenFiles) {
  struct Case {
    const char* what;
    std::string text;
    int result;
    size_t spheres;
    double megRadius;
  };
  // A default sphere has radius 75, so 75 in the last column means no radius was taken from the
  // file. Reading stops at the first bad line but keeps what came before: of the three MLC lines
  // the second is short, so one sphere remains. A missing closing brace is accepted at the end of
  // the file.
  const std::vector<Case> cases = {
      {"only the MEG sphere", "MEG_Sphere:\n{\nORIGIN_X: 0\nORIGIN_Y: 0\nORIGIN_Z: 4\nRADIUS: 9\n}\n", 1, 0, 90.0},
      {"a sphere line with three numbers",
       "MultiSphere_Data\n{\nMLC11: 1 2 3 8\nMLC12: 1 2 3\nMLC13: 1 2 3 8\n}\n", 0, 1, 75.0},
      {"a radius that is no number", "MEG_Sphere:\n{\nRADIUS: big\n}\n", 0, 0, 75.0},
      {"a section without its brace", "MEG_Sphere:\n{\nRADIUS: 9\n", 1, 0, 90.0},
      {"an empty file", "", 1, 0, 75.0},
      {"a line longer than a line can be", "MEG_Sphere:\n{\nRADIUS: 9" + std::string(3000, '0') + "\n}\n", 0, 0, 75.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CHeadModelqv m;
    EXPECT_EQ(readModel(m, c.text), c.result);
    EXPECT_EQ(m.localSpheres.size(), c.spheres);
    EXPECT_DOUBLE_EQ(m.megSphere.radius, c.megRadius);
    // A refusal has to leave a reason in the read note.
    if (c.result == 0) {
      EXPECT_FALSE(m.getReadNote().IsEmpty());
    }
  }
}

// Every prefix of the full file reads without fault; spheres come in file order.
TEST(HeadModelReader, Truncations) {
  // The bound is inclusive, so the loop covers the empty text as well as the whole file. A cut may
  // fall inside a number or between sections, so either result is allowed.
  for (size_t n = 0; n <= kModel.size(); ++n) {
    CHeadModelqv m;
    const int result = readModel(m, kModel.substr(0, n));
    ASSERT_TRUE(result == 0 || result == 1);
    ASSERT_LE(m.localSpheres.size(), 2u);
    // A sphere may be stored only under its full name; a cut inside "MLC11" must not leave one
    // with a shortened name.
    if (!m.localSpheres.empty()) {
      EXPECT_EQ(m.localSpheres[0].name.toUtf8(), "MLC11");
    }
  }
}

TEST(HeadModelReader, RefusesWrongPaths) {
  MessageBoxRecorder boxes;
  TempDir dir;
  CHeadModelqv m;
  CString wrong = dir.file("m.hdx");
  CString missing = dir.file("none.hdm");
  EXPECT_EQ(m.findReadHeadModel(wrong), 0);
  EXPECT_EQ(m.findReadHeadModel(missing), 0);
  // Refused paths are reported by the return value alone, without a message box.
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(HeadModel, SphereQueries) {
  CHeadModelqv m;
  // With no local spheres there is nothing to average, so the call returns 0.
  EXPECT_EQ(m.averageMultiSphere2MEGSphere(), 0);
  // The averages are (0.04 + 0.06) / 2 = 0.05 for z and (0.07 + 0.09) / 2 = 0.08 for the radius.
  // Spheres added in code keep their numbers; the factor ten belongs to file reading.
  CPoint3Du a{0, 0, 0.04}, b{0, 0, 0.06};
  m.addLocalSphere(a, 0.07, "A");
  m.addLocalSphere(b, 0.09, "B");
  // Ids are indexes from 0 in the order of adding, so with two spheres 2 and -1 are both out of
  // range and give a null pointer.
  EXPECT_EQ(m.getSphere4ID(2), nullptr);
  EXPECT_EQ(m.getSphere4ID(-1), nullptr);
  ASSERT_NE(m.getSphere4ID(1), nullptr);
  EXPECT_EQ(m.getSphere4ID(1)->name.toUtf8(), "B");
  EXPECT_EQ(m.averageMultiSphere2MEGSphere(), 1);
  EXPECT_NEAR(m.megSphere.centreZ, 0.05, 1e-15);
  EXPECT_NEAR(m.megSphere.radius, 0.08, 1e-15);
  EXPECT_EQ(m.megSphere.centreX, 0.0);

  // A copy owns its spheres.
  CHeadModelqv copy = m;
  copy.getSphere4ID(0)->radius = 1;
  copy.localSpheres.clear();
  EXPECT_DOUBLE_EQ(m.getSphere4ID(0)->radius, 0.07);

  m.defaultOriginSelector = 2;
  EXPECT_EQ(m.getDefaultOrigin(), &m.secondOriginSphere);
  // The reset also puts the origin selector back, so the default origin is the MEG sphere again.
  m.setDefaultParams();
  EXPECT_TRUE(m.localSpheres.empty());
  EXPECT_EQ(m.getDefaultOrigin(), &m.megSphere);
  EXPECT_DOUBLE_EQ(m.megSphere.radius, 75.0);
}

TEST(HeadModel, FiducialDistanceIsTheLargestEuclidean) {
  CFiducialqv a, b;
  for (int k = 0; k < 3; ++k) {
    a.fidPt[k].setFidPtPosition(10.0 * k, 0, 0);
    b.fidPt[k].setFidPtPosition(10.0 * k, 0, 0);
  }
  // Shifts that cancel in a signed mean.
  b.fidPt[0].setFidPtPosition(1, 0, 0);
  b.fidPt[1].setFidPtPosition(10, 0, -1);
  b.fidPt[2].setFidPtPosition(20, 3, 4);
  // The three points lie 1, 1 and sqrt(9 + 16) = 5 apart, and the largest counts. If either set is
  // null the distance is 0.
  EXPECT_DOUBLE_EQ(CHeadModelqv::checkFiducialPts4MegMri(&a, &b), 5.0);
  EXPECT_EQ(CHeadModelqv::checkFiducialPts4MegMri(&a, nullptr), 0.0);
  EXPECT_EQ(CHeadModelqv::checkFiducialPts4MegMri(nullptr, &b), 0.0);

  CHeadModelqv m;
  EXPECT_EQ(m.validateMriFidPts(&b, nullptr, nullptr), 1) << "no MRI fiducials: nothing to disagree with";
  m.setFiducialPtsMRI(&a, nullptr);
  // The tolerance is inclusive: a distance of 5 passes at 5.0 and fails at 4.9.
  double tol = 5.0;
  EXPECT_EQ(m.validateMriFidPts(&b, nullptr, &tol), 1);
  tol = 4.9;
  EXPECT_EQ(m.validateMriFidPts(&b, nullptr, &tol), 0);
  EXPECT_EQ(m.validateMriFidPts(&b, nullptr, nullptr), 0) << "without a tolerance the limit is 0.3";
  EXPECT_EQ(m.validateMriFidPts(&a, nullptr, nullptr), 1);
  // Either argument may be null: before, fiducials came without a resolution, here a resolution
  // comes without fiducials.
  double res[3] = {1, 1, 1.5};
  m.setFiducialPtsMRI(nullptr, res);
  EXPECT_EQ(m.voxelResolutionSet, 1);
  EXPECT_DOUBLE_EQ(m.voxelResolution[2], 1.5);
}

}  // namespace
