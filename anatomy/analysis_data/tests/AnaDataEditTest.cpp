// The cube edits (boxes, marks, grey rescaling, installed cubes), the voxel-to-surface index and
// the deep copy of a volume.
#include "anatomy/analysis_data/3Dxyz2li.h"
#include "anatomy/analysis_data/AnaData9File.h"

#include "testsupport/TestSupport.h"
#include "ui/3DSelect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testsupport::MessageBoxRecorder;

namespace {

// A cube of ones of the given sizes.
void ones(CAnaDataqv& v, INT64 x, INT64 y, INT64 z) {
  const INT64 n = x * y * z;
  WORD* block = new WORD[static_cast<size_t>(n)];
  std::fill_n(block, n, WORD(1));
  v.setVoxels(block, x, y, z);
}

WORD at(const CAnaDataqv& v, INT64 x, INT64 y, INT64 z) { return v.voxels[x * v.dimY * v.dimZ + y * v.dimZ + z]; }

struct Box {
  INT64 x0, x1, y0, y1, z0, z1;
};

// Every voxel is 0 exactly inside (clear) or outside (keep) the box.
void expectBox(const CAnaDataqv& v, const Box& b, bool clearedInside, const std::string& what) {
  INT64 wrong = 0;
  for (INT64 x = 0; x < v.dimX; ++x)
    for (INT64 y = 0; y < v.dimY; ++y)
      for (INT64 z = 0; z < v.dimZ; ++z) {
        const bool inside = x >= b.x0 && x <= b.x1 && y >= b.y0 && y <= b.y1 && z >= b.z0 && z <= b.z1;
        const WORD want = inside == clearedInside ? 0 : 1;
        if (at(v, x, y, z) != want) ++wrong;
      }
  EXPECT_EQ(wrong, 0) << what;
}

TEST(AnaDataEdit, BoxesAreClampedIntoTheCube) {
  struct Case {
    const char* what;
    bool keep;     // isolate/crop rather than clear
    bool centred;  // delete3DRect/cropCube form
    Box args;
    Box expected;  // the box that is cleared or kept; x0 > x1 for none
  } cases[] = {
      {"clear past both ends", false, false, {-10, 10, 0, 0, 0, 1000}, {0, 10, 0, 0, 0, 15}},
      {"clear reversed ends", false, false, {9, 3, 0, 7, 0, 15}, {1, 0, 0, 0, 0, 0}},
      {"clear centred", false, true, {4, 4, 8, 3, 5, 2}, {3, 5, 2, 6, 7, 9}},
      {"keep all", true, false, {0, -1, 0, -1, 0, -1}, {0, 11, 0, 7, 0, 15}},
      {"keep past the ends", true, false, {-5, 100, 2, 3, -1, 0}, {0, 11, 2, 3, 0, 0}},
      {"crop centred", true, true, {6, 4, 8, 5, 3, 9}, {4, 8, 3, 5, 4, 12}},
  };
  for (const Case& c : cases) {
    CAnaDataqv v;
    ones(v, 12, 8, 16);
    const Box& a = c.args;
    int r = 0;
    if (c.keep)
      r = c.centred ? v.cropCube(a.x0, a.x1, a.y0, a.y1, a.z0, a.z1) : v.isolateCube(a.x0, a.x1, a.y0, a.y1, a.z0, a.z1);
    else
      r = c.centred ? v.delete3DRect(a.x0, a.x1, a.y0, a.y1, a.z0, a.z1) : v.clearCube(a.x0, a.x1, a.y0, a.y1, a.z0, a.z1);
    EXPECT_EQ(r, 1) << c.what;
    expectBox(v, c.expected, !c.keep, c.what);
  }

  // The documented crop of a 256 x 256 x 160 head keeps x, y 118..138 and z 70..90.
  CAnaDataqv head;
  ones(head, 256, 256, 160);
  ASSERT_EQ(head.cropCube(128, 128, 80, 21, 21, 21), 1);
  expectBox(head, {118, 138, 118, 138, 70, 90}, false, "head crop");

  CAnaDataqv empty;
  MessageBoxRecorder boxes;
  EXPECT_EQ(empty.clearCube(0, 1, 0, 1, 0, 1), 0);
  EXPECT_EQ(empty.cropCube(0, 0, 0, 1, 1, 1), 0);
  EXPECT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.last().toUtf8(), "Clean empty cube");
}

TEST(AnaDataEdit, MarksAndGreyRescaling) {
  CAnaDataqv v;
  ones(v, 1, 1, 3);
  v.voxels[0] = 0x3123;
  v.voxels[1] = 0xF000;
  ASSERT_EQ(v.cleanMarkers(), 1);
  EXPECT_EQ(v.voxels[0], 0x0123);
  EXPECT_EQ(v.voxels[1], 0);
  EXPECT_EQ(v.voxels[2], 1);

  // The lowest word is not subtracted: 1000..5094 has factor 1, and 5094 ends at 4094.
  v.voxels[0] = 1000;
  v.voxels[1] = 5094;
  v.voxels[2] = 3000;
  ASSERT_EQ(v.scaleUnmarkGray0x0FFF(), 1);
  EXPECT_DOUBLE_EQ(v.grayFactor, 1.0);
  EXPECT_EQ(std::vector<WORD>(v.voxels, v.voxels + 3), (std::vector<WORD>{1000, 4094, 3000}));

  // Marked words: range 0..0xFFFF scales every word by 4094/65535, truncated.
  v.voxels[0] = 0;
  v.voxels[1] = 0xFFFF;
  v.voxels[2] = 0x8000;
  ASSERT_EQ(v.scaleUnmarkGray0x0FFF(), 1);
  EXPECT_EQ(std::vector<WORD>(v.voxels, v.voxels + 3), (std::vector<WORD>{0, 4094, 2047}));

  // A flat cube has no range: the message, and the words stay.
  std::fill_n(v.voxels, 3, WORD(700));
  MessageBoxRecorder boxes;
  EXPECT_EQ(v.scaleUnmarkGray0x0FFF(), 0);
  EXPECT_EQ(boxes.last().toUtf8(), "Data range (0) is too small!");
  EXPECT_EQ(v.voxels[2], 700);

  CAnaDataqv empty;
  EXPECT_EQ(empty.cleanMarkers(), 0);
  EXPECT_EQ(empty.scaleUnmarkGray0x0FFF(), 0);
}

TEST(AnaDataEdit, InstalledCubeTakesSizesToTheSelectorAndDropsTheIndex) {
  CAnaDataqv v;
  ones(v, 4, 4, 4);
  C3DSelectqv selector;
  v.set3DSelect(&selector);
  ASSERT_NE(v.initPLxyzAllocateNmlSpaceParam(), nullptr);
  ASSERT_NE(v.xyz2li, nullptr);
  WORD* block = new WORD[2 * 3 * 5]();
  block[29] = 9;
  ASSERT_EQ(v.setProcessedData(2, 3, 5, 0.5, 0.25, 2.0, block), 1);
  EXPECT_EQ(v.voxels, block);
  EXPECT_EQ(at(v, 1, 2, 4), 9);
  EXPECT_EQ(v.spaceY, 0.25);
  EXPECT_EQ(selector.m_nSizeX, 2);
  EXPECT_EQ(selector.m_nSizeY, 3);
  EXPECT_EQ(selector.m_nSizeZ, 5);
  EXPECT_EQ(v.xyz2li, nullptr);

  // A block with no size would leave sizes that describe nothing: refused, the cube stays.
  EXPECT_EQ(v.setProcessedData(0, 3, 5, 1, 1, 1, new WORD[1]), 0);
  EXPECT_EQ(v.setProcessedData(2, 3, 5, 1, 1, 1, nullptr), 0);
  EXPECT_EQ(v.voxels, block);
  EXPECT_EQ(v.dimX, 2);
}

TEST(AnaDataEdit, ScalePositionsMapOntoTheWindow) {
  CAnaDataqv v;
  v.showMin2D = 100;
  v.showMax2D = 900;
  v.grayMin = 0;
  v.grayMax = 800;
  // width 9 centred at 4: c = 3.5, h = 4; positions up to -0.5 give the low end, past 7.5 the high.
  struct Case {
    INT64 pos, centre, width, want;
  } cases[] = {
      {0, 4, 1, 0},     {-1, 4, 9, 100}, {8, 4, 9, 900}, {0, 4, 9, 150},
      {4, 4, 9, 550},   {7, 4, 9, 850},  {2, 2, 2, 900}, {1, 2, 2, 100},
  };
  for (const Case& c : cases) EXPECT_EQ(v.getWinCW4Show(c.pos, c.centre, c.width), c.want) << c.pos << " " << c.width;

  INT64 r[6] = {1, 2, 3, 4, 5, 6};
  EXPECT_EQ(v.selectCenterDimension2VoxelRange(0, 0, 0, 9, 9, 9, r[0], r[1], r[2], r[3], r[4], r[5]), 1);
  EXPECT_EQ(std::vector<INT64>(r, r + 6), (std::vector<INT64>{1, 2, 3, 4, 5, 6}));
}

TEST(VoxelSurfaceIndex, TablesCoordinatesAndNormals) {
  CAnaDataqv v;
  ones(v, 256, 4, 3);
  v.lftPstBtmMm.centreX = -128;
  v.lftPstBtmMm.centreY = -2;
  v.lftPstBtmMm.centreZ = -80;
  v.spaceY = 0.5;
  EXPECT_EQ(v.get3Dxyz2liqv(false, false), nullptr);
  C3Dxyz2liqv* index = v.get3Dxyz2liqv(true, true);
  ASSERT_NE(index, nullptr);
  double *nml = nullptr, *x = nullptr, *y = nullptr, *z = nullptr;
  ASSERT_EQ(index->getVlmRndNmlPLxyz(&v, &nml, &x, &y, &z), 3 * 256 * 4 * 3);
  EXPECT_EQ(x[0], -128);
  EXPECT_EQ(x[255], 127);
  EXPECT_EQ(y[3], -0.5);
  EXPECT_EQ(z[2], -78);
  EXPECT_EQ(std::count(nml, nml + 3 * 256 * 4 * 3, 0.0), 3 * 256 * 4 * 3);
  EXPECT_EQ(index->getPLxyzStatus(), 1);
  EXPECT_FALSE(index->getVlmRndNmlInitStatus());
  EXPECT_TRUE(index->setVlmRndNmlInitStatus(true));
  EXPECT_TRUE(index->getVlmRndNmlInitStatus());

  // After a resampling the renderer is told to rebuild.
  CAnaDataqv resampled;
  ones(resampled, 128, 4, 3);
  EXPECT_EQ(index->getVlmRndNmlPLxyz(&resampled, &nml, &x, &y, &z), 0);
  EXPECT_EQ(index->getVlmRndNmlPLxyz(nullptr, &nml, &x, &y, &z), 0);

  // Emptied, then deleted; a second delete does nothing.
  EXPECT_EQ(v.invalidateVlmRndParam(false), index);
  EXPECT_EQ(index->getVlmRndAllocateStatus(), 0);
  EXPECT_FALSE(index->getVlmRndNmlInitStatus());
  EXPECT_EQ(index->getPLxyz(&x, &y, &z), 0);
  EXPECT_EQ(v.invalidateVlmRndParam(true), nullptr);
  EXPECT_EQ(v.xyz2li, nullptr);
  EXPECT_EQ(v.invalidateVlmRndParam(true), nullptr);
}

TEST(VoxelSurfaceIndex, BlockTablesFollowTheVoxelOrderAndTheirSizes) {
  C3Dxyz2liqv t;
  EXPECT_EQ(t.cleanAllData(), 1);  // nothing built: harmless
  CSphereqv origin;
  origin.centreX = 10;
  double *x = nullptr, *y = nullptr, *z = nullptr;
  EXPECT_EQ(t.getXYZ2XY(3, 4, 5, 1, 1, 1, &origin, &x, &y, &z, false), nullptr);
  INT64** xy = t.getXYZ2XY(3, 4, 5, 2, 1, 1, &origin, &x, &y, &z, true);
  ASSERT_NE(xy, nullptr);
  EXPECT_EQ(xy[2][3], 2 * 4 * 5 + 3 * 5);
  EXPECT_EQ(x[2], 14);
  EXPECT_EQ(t.getXYZ2XY(3, 4, 5, 2, 1, 1, &origin, &x, &y, &z, false), xy);  // same sizes: kept

  ASSERT_EQ(t.initialDataPPPI(), 1);
  EXPECT_EQ(t.checkSize(3, 4, 5), 1);
  EXPECT_EQ(t.checkSize(3, 4, 6), 0);
  int wrong = 0;
  for (INT64 i = 0; i < 3; ++i)
    for (INT64 j = 0; j < 4; ++j)
      for (INT64 k = 0; k < 5; ++k)
        if (t.xyzIndex[i][j][k] != i * 20 + j * 5 + k) ++wrong;
  EXPECT_EQ(wrong, 0);

  // Other sizes: both tables go before the sizes change, so neither is walked with sizes it
  // was not built for (larger here, which would run past its rows).
  ASSERT_NE(t.getXYZ2XY(6, 7, 2, 1, 1, 1, &origin, &x, &y, &z, true), nullptr);
  EXPECT_EQ(t.xyzIndex, nullptr);
  EXPECT_EQ(t.xyBase[5][6], 5 * 14 + 6 * 2);
  ASSERT_NE(t.initPLxyzAllocateNmlSpace6(2, 2, 2, 1, 1, 1, &origin), nullptr);
  EXPECT_EQ(t.xyBase, nullptr);
  EXPECT_EQ(t.getVlmRndAllocateStatus(), 24);
}

// A volume whose every copied field differs from a fresh one.
void dress(CAnaDataqv& s) {
  ones(s, 2, 3, 4);
  s.voxels[5] = 55;
  s.spaceX = 0.5;
  s.planeX = 1;
  s.grayMax = 3000;
  s.stateWord = 4;
  s.tissueType = 7;
  for (int k = 1; k <= CAnaData1Info::kTexts; ++k) s.text(k) = CString(("s" + std::to_string(k)).c_str());
  s.dateTime[0] = 2024;
  s.orientation[4] = 1;
  s.infoTable5[2] = 8;
  s.brightness2D = -100;
  s.contrast2D = 1.5;
  s.colorBasic = 0x010203;
  s.colorMark1 = 1;
  s.colorMark2 = 2;
  s.colorMark3 = 3;
  s.colorMark4 = 4;
  s.renderState[0] = 9;
  s.renderState[1] = 8;
  s.show2DDataID = 12;
  s.show3DDataID = 13;
  s.rendStepX = 5;
  s.material.transparency = 1;
  s.fiducialsVoxel.setNasionf(1, 2, 3);
  s.lftPstBtmMm.centreX = -90;
  s.mtro2[3][2] = 6;
  s.dataWord = 42;
}

TEST(AnaDataClone, CopiesDeeplyAndKeepsTheTargetsOwnIdentities) {
  CAnaDataqv s;
  dress(s);
  ASSERT_EQ(s._00bkupAnaData(true), 1);
  s.bkVoxels[0] = 66;

  // Values held for the readers only stay the target's.
  s.infoWord4 = s.infoWord9 = 9;
  s.infoFlag1 = s.infoFlag4 = 1;
  s.infoValue5 = 2.5;
  s.infoVector[2] = 3;

  CAnaDataqv c;
  c = s;
  EXPECT_EQ(std::vector<double>({double(c.infoWord4), double(c.infoWord9), double(c.infoFlag1),
                                 double(c.infoFlag4), c.infoValue5, c.infoVector[2]}),
            std::vector<double>(6, 0.0));
  ASSERT_NE(c.voxels, nullptr);
  EXPECT_NE(c.voxels, s.voxels);
  EXPECT_EQ(at(c, 0, 1, 1), 55);
  c.voxels[5] = 1;
  EXPECT_EQ(s.voxels[5], 55);
  EXPECT_EQ(c._00hasBackupData(), 1);
  EXPECT_NE(c.bkVoxels, s.bkVoxels);
  EXPECT_EQ(c.bkVoxels[0], 66);
  EXPECT_EQ(c._11hasUdAnaData(), 0);

  EXPECT_EQ(c.spaceX, 0.5);
  EXPECT_EQ(c.planeX, 1);
  EXPECT_EQ(c.grayMax, 3000);
  EXPECT_EQ(c.stateWord, 4);
  EXPECT_EQ(c.tissueType, 7u);
  EXPECT_EQ(c.text(1).toUtf8(), "s1");
  EXPECT_EQ(c.text(80).toUtf8(), "s80");
  EXPECT_TRUE(c.text(7).IsEmpty());  // texts 7 and 71 stay the target's
  EXPECT_TRUE(c.text(71).IsEmpty());
  EXPECT_EQ(c.dateTime[0], 2024);
  EXPECT_EQ(c.orientation[4], 1);
  EXPECT_EQ(c.infoTable5[2], 8);
  EXPECT_EQ(c.brightness2D, -100);
  EXPECT_EQ(c.contrast2D, 1.5);
  EXPECT_EQ(std::vector<COLORREF>({c.colorBasic, c.colorMark1, c.colorMark2, c.colorMark3, c.colorMark4}),
            std::vector<COLORREF>({0x010203, 1, 2, 3, 4}));
  EXPECT_EQ(c.material.transparency, 1);
  EXPECT_TRUE(c.fiducialsVoxel.fidPt[CFiducial::kNasion].isSet);
  EXPECT_EQ(c.lftPstBtmMm.centreX, -90);
  EXPECT_EQ(c.mtro2[3][2], 6);
  // The target's own display identities, steps and words.
  EXPECT_EQ(c.renderState[0], 0);
  EXPECT_EQ(c.renderState[1], 8);
  EXPECT_EQ(c.show2DDataID, 0);
  EXPECT_EQ(c.show3DDataID, 0);
  EXPECT_EQ(c.rendStepX, 1);
  EXPECT_EQ(c.dataWord, 1);
}

TEST(AnaDataClone, ReplacesTheTargetsBlocks) {
  // A target with voxels, a backup, an undo copy and an index takes the source's state: a
  // source without voxels leaves sizes and no block; its missing copies clear the target's.
  CAnaDataqv t;
  ones(t, 3, 3, 3);
  t._00bkupAnaData(true);
  t._11keepUdAnaData();
  t.initPLxyzAllocateNmlSpaceParam();
  CAnaDataqv s;
  s.dimX = 4;
  s.dimY = 5;
  s.dimZ = 6;
  t = s;
  EXPECT_EQ(t.voxels, nullptr);
  EXPECT_EQ(t.dimY, 5);
  EXPECT_EQ(t._00hasBackupData(), 0);
  EXPECT_EQ(t._11hasUdAnaData(), 0);
  EXPECT_EQ(t.xyz2li, nullptr);

  // An undo copy but no backup.
  CAnaDataqv u;
  ones(u, 1, 2, 2);
  u._11keepUdAnaData();
  u.udVoxels[3] = 3;
  CAnaDataqv w;
  ones(w, 2, 2, 2);
  w._00bkupAnaData(true);
  w = u;
  EXPECT_EQ(w._00hasBackupData(), 0);
  ASSERT_EQ(w._11hasUdAnaData(), 1);
  EXPECT_NE(w.udVoxels, u.udVoxels);
  EXPECT_EQ(w.udVoxels[3], 3);
  w = w;  // self-assignment keeps everything
  EXPECT_EQ(w.udVoxels[3], 3);
}

}  // namespace
