// Source and dipole overlays: octant cuts at a position in millimetres, and the voxels marked
// where source images show a colour.
#include "anatomy/segmentation/tests/SegmentLayerBench.h"

#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
using segbench::Bench;

constexpr WORD kMk1 = 0x1000, kMk2 = 0x2000, kMk3 = 0x3000;

// A 4 x 5 x 6 volume of grey 20 with spacing 2, 1, 0.5 mm and voxel (0, 0, 0) at (-10, 5, 1)
// mm; a few voxels already marked.
std::unique_ptr<Bench> volume() {
  auto b = std::make_unique<Bench>(4, 5, 6, static_cast<unsigned short>(20));
  b->ana.spaceX = 2.0;
  b->ana.spaceY = 1.0;
  b->ana.spaceZ = 0.5;
  b->ana.lftPstBtmMm.centreX = -10.0;
  b->ana.lftPstBtmMm.centreY = 5.0;
  b->ana.lftPstBtmMm.centreZ = 1.0;
  b->at(0, 0, 0) = kMk3 | 20;
  b->at(3, 4, 5) = kMk1 | 20;
  return b;
}

// Marks expected by rule: 1 Mk1, 2 Mk2, 0 none, inside the box from (i, j, k) (and the inner
// box from (i + 1, j + 1, k + 1)), each index clamped into the volume.
int octant(int x, int y, int z, int i, int j, int k, int inBox, int inInner, int outside) {
  const bool inner = x >= std::max(i + 1, 0) && y >= std::max(j + 1, 0) && z >= std::max(k + 1, 0);
  const bool box = x >= std::max(i, 0) && y >= std::max(j, 0) && z >= std::max(k, 0);
  return inner ? inInner : box ? inBox : outside;
}

TEST(SrcOperate, CutsAtAPositionInMillimetres) {
  struct Row {
    double x, y, z;
    int i, j, k;  // voxel less 2, after clamping
  } rows[] = {
      {-3.5, 8.9, 3.2, 1, 1, 2},  // voxel (3, 3, 4): 6.5 / 2, 3.9 / 1, 2.2 / 0.5 truncated
      {-100.0, -100.0, -100.0, -2, -2, -2},  // clamped to (0, 0, 0)
      {100.0, 100.0, 100.0, 1, 2, 3},  // clamped to the last voxel
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << r.x << "," << r.y << "," << r.z);
    for (int form = 0; form < 3; ++form) {
      auto b = volume();
      b->ana.selectorViewMode = 0;
      b->ana.mkComponents = 100;
      b->ana.mergeModality = 0;
      b->at(3, 4, 4) = 0;  // air inside every box: never marked
      const int id = b->ana.show2DDataID;
      int result = 0;
      if (form == 0) result = b->points.cutDipoleShow(r.x, r.y, r.z, nullptr);
      if (form == 1) result = b->points.cutShowSam(r.x, r.y, r.z, 1, nullptr);
      if (form == 2) result = b->points.cutShowSam(r.x, r.y, r.z, 0, nullptr);
      ASSERT_EQ(result, 1);
      for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 5; ++y)
          for (int z = 0; z < 6; ++z) {
            // The box beyond the point is Mk2 throughout (the Mk1 box inside it finds its voxels
            // marked); mode 0 marks all but the octant beyond the point Mk1.
            const int want = form == 2 ? octant(x, y, z, r.i, r.j, r.k, 1, 0, 1) : octant(x, y, z, r.i, r.j, r.k, 2, 2, 0);
            const WORD expected = (x == 3 && y == 4 && z == 4) ? 0 : static_cast<WORD>((want << 12) | 20);
            EXPECT_EQ(b->at(x, y, z), expected) << form << ": " << x << "," << y << "," << z;
          }
      EXPECT_EQ(b->ana.selectorViewMode, form == 2 ? 0 : 2);
      EXPECT_EQ(b->ana.mkComponents, form == 2 ? 103 : 100);
      EXPECT_EQ(b->ana.mergeModality, form == 0 ? 0 : 1);
      EXPECT_EQ(b->ana.show2DDataID, form == 0 ? id : id + 1);
    }
  }
  // Another mode only clears the marks.
  auto b = volume();
  const int id = b->ana.show2DDataID;
  EXPECT_EQ(b->points.cutShowSam(0, 0, 0, 2, nullptr), 1);
  EXPECT_EQ(b->count(0), 120);
  EXPECT_EQ(b->ana.show2DDataID, id);
  EXPECT_EQ(b->ana.mergeModality, 0);
  // The change counter wraps as the volume's own change step does, so viewers that compare it
  // never meet a negative or overflowed id.
  for (int mode = 0; mode < 2; ++mode) {
    auto w = volume();
    w->ana.show2DDataID = 0x3FFFFFFE;
    EXPECT_EQ(w->points.cutShowSam(0, 0, 0, mode, nullptr), 1);
    EXPECT_EQ(w->ana.show2DDataID, 0) << mode;
  }
  // Without voxels nothing happens.
  C3DPtBqv empty;
  EXPECT_EQ(empty.cutDipoleShow(0, 0, 0, nullptr), 0);
  EXPECT_EQ(empty.cutShowSam(0, 0, 0, 0, nullptr), 0);
}

// An image of 2 x 2 x 2 voxels of value 1, step 1 mm from (0, 0, 0) mm, shown red.
CVolumSourcImagqv* redCube() {
  auto* m = new CVolumSourcImagqv;
  double* data = new double[8];
  std::fill(data, data + 8, 1.0);
  m->setSamTimVxlData(1, 2, 2, 2, 1, data);
  m->stepX = m->stepY = m->stepZ = 1;
  m->colorMode = 1;
  m->cutPos[0] = 0.5;
  m->cutNeg[0] = -0.5;
  m->colorActive = static_cast<int>(RGB(200, 0, 0));
  m->colorOne = static_cast<int>(RGB(200, 0, 0));
  m->samName = "img";
  return m;
}

TEST(SrcOperate, VisibleVoxelsWhereTheImagesShowActivity) {
  testsupport::MessageBoxRecorder boxes;
  // 4 x 4 x 4 voxels of 1 mm from (0.25, 0.25, 0.25) mm: the voxels 0 and 1 of every axis lie
  // inside the image. Grey 0 at (1, 1, 1), grey 90 (above the window) at (0, 1, 0).
  Bench b(4, 4, 4, static_cast<unsigned short>(kMk2 | 40));
  b.ana.lftPstBtmMm.centreX = b.ana.lftPstBtmMm.centreY = b.ana.lftPstBtmMm.centreZ = 0.25;
  b.at(1, 1, 1) = 0;
  b.at(0, 1, 0) = 90;
  b.ana.showMin2D = 0;
  b.ana.showMax2D = 60;
  CFaceVolumSourceImageqv images;
  ASSERT_GT(images.addSam3Dqv(redCube(), false), 0);
  const int id = b.ana.show2DDataID;
  EXPECT_EQ(b.points.markVisibleSam2VolumeMk1(&images), 1);
  EXPECT_EQ(b.points.m_pSrcImage, &images);
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 4; ++y)
      for (int z = 0; z < 4; ++z) {
        const WORD grey = (x == 1 && y == 1 && z == 1) ? 0 : (x == 0 && y == 1 && z == 0) ? 90 : 40;
        const bool active = x < 2 && y < 2 && z < 2 && grey == 40;
        EXPECT_EQ(b.at(x, y, z), active ? (kMk1 | grey) : grey) << x << "," << y << "," << z;
      }
  EXPECT_EQ(b.ana.mkComponents, 103);
  EXPECT_EQ(b.ana.show2DDataID, id + 1);
  b.ana.show2DDataID = 0x3FFFFFFE;
  EXPECT_EQ(b.points.markVisibleSam2VolumeMk1(&images), 1);
  EXPECT_EQ(b.ana.show2DDataID, 0);  // wrapped as the volume's change step wraps it

  // A window that excludes every voxel clears the marks and marks nothing; so does a list
  // without images.
  b.ana.showMin2D = 50;
  b.ana.showMax2D = 60;
  EXPECT_EQ(b.points.markVisibleSam2VolumeMk1(&images), 1);
  EXPECT_EQ(b.count(0), 64);
  CFaceVolumSourceImageqv none;
  b.ana.showMin2D = 0;
  b.at(3, 3, 3) = kMk3 | 40;
  EXPECT_EQ(b.points.markVisibleSam2VolumeMk1(&none), 1);
  EXPECT_EQ(b.count(0), 64);
  EXPECT_EQ(boxes.count(), 0u);

  // No images: the message, the marks stay, the image pointer is forgotten.
  b.at(3, 3, 3) = kMk3 | 40;
  EXPECT_EQ(b.points.markVisibleSam2VolumeMk1(nullptr), 0);
  EXPECT_EQ(boxes.last(), CString("No SAM data available"));
  EXPECT_EQ(b.at(3, 3, 3), kMk3 | 40);
  EXPECT_EQ(b.points.m_pSrcImage, nullptr);
}

}  // namespace
