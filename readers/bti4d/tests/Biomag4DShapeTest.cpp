// The head-shape file and the fiducials from it or from the configuration's coil points.
#include "readers/bti4d/Biomag4DRead.h"

#include "core/geometry/Fiducial.h"
#include "dataset/megdata/MEGDataqv.h"
#include "readers/bti4d/tests/BtiFixtures.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace {

std::string str(const CString& s) { return s.toUtf8(); }

struct ShapeReader {
  ShapeReader() { reader.dataset = &data; }
  CBiomag4DReadqv reader;
  CMEGDataqv data;
  testsupport::TempDir dir;
  CString write(const std::vector<uint8_t>& bytes) {
    const CString path = dir.file("hs_file");
    testsupport::writeFileBytes(dir.path() + "/hs_file", bytes);
    return path;
  }
};

void expectPoint(bool set, double x, double y, double z, double ex, double ey, double ez) {
  EXPECT_TRUE(set);
  EXPECT_NEAR(x, ex, 1e-9);
  EXPECT_NEAR(y, ey, 1e-9);
  EXPECT_NEAR(z, ez, 1e-9);
}

}  // namespace

TEST(Biomag4DShape, FiducialsGoIntoAllThreeSetsInTheSystemAxes) {
  ShapeReader s;
  const std::vector<uint8_t> file =
      btifix::headShape(1, {{0.07, 0, 0}, {0, -0.07, 0}, {0, 0.1, 0.02}, {9, 9, 9}, {8, 8, 8}}, {{0.01, 0.02, 0.03}});
  ASSERT_EQ(s.reader.readHeadShapeFile(s.write(file)), 1);
  ASSERT_TRUE(s.reader.headShapeRead);
  ASSERT_EQ(s.reader.headShape.points.size(), 3u);
  EXPECT_DOUBLE_EQ(s.reader.headShape.points[2], 30.0);
  EXPECT_FALSE(s.reader.headShapeExtraRead);
  ASSERT_EQ(s.reader.setFiducialsFromHeadShape(), 1);
  CFiducialqv* sets[] = {s.data.getFidHeadMsr(), s.data.getFidDewarStd(), s.data.getFidDewarMsr(),
                         s.data.getFidWorkMeg()};
  for (CFiducialqv* f : sets) {
    double x, y, z;
    bool set = f->getLeftEar(x, y, z);
    expectPoint(set, x, y, z, 0, 0, -70);  // (0.07, 0, 0) m -> (y, z, -x) mm
    set = f->getRightEar(x, y, z);
    expectPoint(set, x, y, z, -70, 0, 0);
    set = f->getNasion(x, y, z);
    expectPoint(set, x, y, z, 100, 20, 0);
  }
  EXPECT_EQ(s.data.getHeadLocationDataset()->headLocalType, 1);
  EXPECT_EQ(s.data.getHeadLocationDataset()->fidCoilCount, 3);
}

TEST(Biomag4DShape, HeaderOnlyFileIsAcceptedAndASecondBlockIsHeld) {
  ShapeReader s;
  std::vector<uint8_t> file = btifix::headShape(1, {{0.07, 0, 0}}, {});
  ASSERT_EQ(file.size(), 136u);
  ASSERT_EQ(s.reader.readHeadShapeFile(s.write(file)), 1);
  EXPECT_TRUE(s.reader.headShapeRead);
  EXPECT_TRUE(s.reader.headShape.points.empty());
  EXPECT_EQ(s.reader.setFiducialsFromHeadShape(), 1);

  // A second block: 184-byte header and its points, held and scaled like the first.
  btifix::Be extra;
  extra.i32(1).i32(0).i32(0).i32(1);
  for (int i = 0; i < 21; ++i) extra.f64(0.0);
  extra.f64(0.005).f64(0).f64(0);
  file.insert(file.end(), extra.b.begin(), extra.b.end());
  ShapeReader t;
  ASSERT_EQ(t.reader.readHeadShapeFile(t.write(file)), 1);
  ASSERT_TRUE(t.reader.headShapeExtraRead);
  ASSERT_EQ(t.reader.headShapeExtra.points.size(), 3u);
  EXPECT_DOUBLE_EQ(t.reader.headShapeExtra.points[0], 5.0);
}

TEST(Biomag4DShape, DamagedFilesAreDiscarded) {
  const std::vector<uint8_t> good = btifix::headShape(1, {{0.07, 0, 0}}, {{0, 0, 0}, {1, 1, 1}});
  {
    ShapeReader s;
    EXPECT_EQ(s.reader.readHeadShapeFile(s.write(btifix::headShape(2, {{0.07, 0, 0}}, {}))), 0);
    EXPECT_FALSE(s.reader.headShapeRead);
    EXPECT_EQ(s.reader.setFiducialsFromHeadShape(), 0);
  }
  for (size_t n : {0ul, 4ul, 135ul}) {
    SCOPED_TRACE(n);
    ShapeReader s;
    EXPECT_EQ(s.reader.readHeadShapeFile(s.write(std::vector<uint8_t>(good.begin(), good.begin() + n))), 0);
    EXPECT_FALSE(s.reader.headShapeRead);
  }
  {
    // Points cut short: the head shape stays, without digitised points.
    ShapeReader s;
    EXPECT_EQ(s.reader.readHeadShapeFile(s.write(std::vector<uint8_t>(good.begin(), good.end() - 1))), 1);
    EXPECT_TRUE(s.reader.headShape.points.empty());
  }
  {
    // A huge point count is refused before anything is allocated.
    std::vector<uint8_t> huge = good;
    huge[12] = 0x7F;
    ShapeReader s;
    EXPECT_EQ(s.reader.readHeadShapeFile(s.write(huge)), 1);
    EXPECT_TRUE(s.reader.headShape.points.empty());
  }
  {
    ShapeReader s;
    testsupport::MessageBoxRecorder boxes;
    EXPECT_EQ(s.reader.readHeadShapeFile(s.dir.file("missing")), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(str(boxes.last()).rfind("Can't open file " + s.dir.path() + "/missing, error = ", 0), 0u);
  }
}

TEST(Biomag4DShape, CoilPointsAreAveragedOverBlocksAndMovedByTheFirstTransform) {
  btifix::Config c;
  c.blocks = {{"B_COH_Points", btifix::cohPoints({{0.01, 0, 0}, {0, 0.01, 0}, {0, 0, 0.01}}, 3)},
              {"B_COH_Points", btifix::cohPoints({{0.03, 0, 0}, {0, 0.03, 0}, {0, 0, 0.03}}, 5)},
              {"B_COH_Points", btifix::cohPoints({{9, 9, 9}, {9, 9, 9}}, 2)}};  // too few points
  {
    CBiomag4DReadqv reader;
    CMEGDataqv data;
    reader.dataset = &data;
    ASSERT_EQ(reader.parseConfig(c.bytes()), 1);
    ASSERT_EQ(reader.setFiducialsFromCoilPoints(), 1);
    EXPECT_EQ(reader.cohBlocksUsed, 2);
    double x, y, z;
    bool set = data.getFidHeadMsr()->getLeftEar(x, y, z);
    expectPoint(set, x, y, z, 0, 0, -20);
    set = data.getFidDewarMsr()->getRightEar(x, y, z);
    expectPoint(set, x, y, z, 20, 0, 0);
    set = data.getFidDewarStd()->getNasion(x, y, z);
    expectPoint(set, x, y, z, 0, 20, 0);
  }
  {
    // A translation of the first transform moves the mean points.
    c.transforms = {{1, 0, 0, 5, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
    CBiomag4DReadqv reader;
    CMEGDataqv data;
    reader.dataset = &data;
    ASSERT_EQ(reader.parseConfig(c.bytes()), 1);
    ASSERT_EQ(reader.setFiducialsFromCoilPoints(), 1);
    double x, y, z;
    bool set = data.getFidHeadMsr()->getLeftEar(x, y, z);
    expectPoint(set, x, y, z, 0, 0, -25);
  }
  {
    c.transformCount = 0;
    c.transforms.clear();
    CBiomag4DReadqv reader;
    CMEGDataqv data;
    reader.dataset = &data;
    ASSERT_EQ(reader.parseConfig(c.bytes()), 1);
    EXPECT_EQ(reader.setFiducialsFromCoilPoints(), 0);
    double x, y, z;
    EXPECT_FALSE(data.getFidHeadMsr()->getLeftEar(x, y, z));
  }
}
