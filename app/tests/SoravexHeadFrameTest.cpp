// The document brings its volumes into the head frame of their fiducials after an image import,
// once the user agrees: backup and undo copy first, then the move and one smoothing pass. A
// volume already in that frame, one without fiducials and one without voxels are left as they
// were.
#include "app/SoravexDoc.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "app/tests/ProgramFixture.h"
#include "core/geometry/Fiducial.h"
#include "render3d/multi_modal_integration/MultiModalUtility.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct Doc : CSoravexDocqv {
  using CSoravexDoc::m_pAnaData;
};

const CString kQuestion("Transform images to MEG/EEG coordinates may affect image quanlity, Continue?");

// A 16 x 14 x 10 volume of 1 mm voxels whose grey rises along x, centred on the origin; with
// fiducials, the ears are tilted and shifted away from the head frame.
CAnaDataqv* volume(const char* name, bool fiducials) {
  auto* v = new CAnaDataqv;
  v->setNewName(CString(name));
  const int nx = 16, ny = 14, nz = 10;
  WORD* block = new WORD[nx * ny * nz];
  for (int x = 0; x < nx; ++x)
    for (int y = 0; y < ny; ++y)
      for (int z = 0; z < nz; ++z) block[(x * ny + y) * nz + z] = static_cast<WORD>(200 + 100 * x + (y % 3) * 40);
  EXPECT_EQ(v->setProcessedData(nx, ny, nz, 1.0, 1.0, 1.0, block), 1);
  v->getLftPstBtmMm()->setSphere(-8, -7, -5, 0);
  if (fiducials) {
    CFiducialqv& mm = *v->getFiducialPtsMm();
    const double p[3][3] = {{1.3, 2.1, -5.7}, {-5.2, 0.4, 1.9}, {6.1, -0.8, 2.6}};
    const int which[3] = {CFiducial::kNasion, CFiducial::kLeft, CFiducial::kRight};
    for (int i = 0; i < 3; ++i) {
      mm.fidPt[which[i]].setFidPtPosition(p[i][0], p[i][1], p[i][2]);
      mm.fidPt[which[i]].isSet = 1;
    }
  }
  return v;
}

std::vector<WORD> voxelsOf(const CAnaDataqv& v) {
  INT64 x = 0, y = 0, z = 0;
  v.getDimensionXYZ(&x, &y, &z);
  return std::vector<WORD>(v.get3DPtData(), v.get3DPtData() + x * y * z);
}

class HeadFrameTest : public programtest::ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    doc.m_pAnaData = new CFaceAnaDataqv;
  }
  CAnaDataqv* add(CAnaDataqv* v) {
    EXPECT_EQ(doc.m_pAnaData->addAnaData(-1, v), 1);
    return v;
  }
  // The volume's offset from the head frame of its fiducials: translation (mm) and turns (deg).
  static double offset(CAnaDataqv* v) {
    CMultiModalUtilityqv utility;
    double t[3] = {}, r[3] = {};
    EXPECT_EQ(utility.getMriTranRotat4HdCnt(v, t[0], t[1], t[2], r[0], r[1], r[2]), 1);
    double most = 0;
    for (int k = 0; k < 3; ++k) most = std::max({most, std::fabs(t[k]), std::fabs(r[k])});
    return most;
  }

  Doc doc;
};

}  // namespace

TEST_F(HeadFrameTest, YesMovesEveryVolumeIntoItsHeadFrameOnce) {
  CAnaDataqv* head = add(volume("head", true));
  ASSERT_GT(offset(head), 1.0);
  const std::vector<WORD> before = voxelsOf(*head);

  boxes.answer(IDYES);
  ASSERT_EQ(doc.transformVolumesToHeadCoordinates(), 1);
  EXPECT_EQ(boxes.texts().front(), kQuestion);
  EXPECT_LT(offset(head), 1e-6);
  EXPECT_NE(voxelsOf(*head), before);
  // The volume before the move stays as its undo copy.
  ASSERT_EQ(head->_11hasUdAnaData(), 1);
  EXPECT_EQ(std::vector<WORD>(head->udVoxels, head->udVoxels + before.size()), before);

  // A second import asks again; the volume already in the frame is neither resampled nor
  // smoothed a second time.
  const std::vector<WORD> moved = voxelsOf(*head);
  boxes.answer(IDYES);
  ASSERT_EQ(doc.transformVolumesToHeadCoordinates(), 1);
  EXPECT_EQ(voxelsOf(*head), moved);
}

TEST_F(HeadFrameTest, NoLeavesTheVolumesAsTheyWere) {
  CAnaDataqv* head = add(volume("head", true));
  const std::vector<WORD> before = voxelsOf(*head);
  boxes.answer(IDNO);
  EXPECT_EQ(doc.transformVolumesToHeadCoordinates(), 0);
  EXPECT_EQ(voxelsOf(*head), before);
  EXPECT_GT(offset(head), 1.0);
  EXPECT_EQ(head->_11hasUdAnaData(), 0);
}

TEST_F(HeadFrameTest, VolumesThatCannotMoveAreNeitherMovedNorSmoothed) {
  CAnaDataqv* plain = add(volume("plain", false));
  add(new CAnaDataqv);
  doc.m_pAnaData->getAnaData(1)->setNewName(CString("empty"));
  CAnaDataqv* head = add(volume("head", true));
  const std::vector<WORD> before = voxelsOf(*plain);

  boxes.answer(IDYES);
  ASSERT_EQ(doc.transformVolumesToHeadCoordinates(), 1);
  const std::vector<CString> expected = {kQuestion, CString("Please set the fiducial points first!"),
                                         CString("Dataset 1 empty has no data!?")};
  EXPECT_EQ(boxes.texts(), expected);
  EXPECT_EQ(voxelsOf(*plain), before);
  // The volumes after them are still moved.
  EXPECT_LT(offset(head), 1e-6);
}
