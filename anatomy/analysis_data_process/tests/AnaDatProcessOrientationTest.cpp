// Orientation letters and slice-direction codes in DICOM patient axes (x left, y posterior,
// z head), from vectors and from patient-orientation texts, and a DICOM volume brought into
// the volume frame.
#include "anatomy/analysis_data_process/AnaDatProcess.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "display/slice_renderer/AtmDta2DRnd.h"

#include "afx/MessageBox.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

TEST(AnaDatProcessOrientation, LettersStrongestFirstInDicomPatientAxes) {
  const struct {
    float v[3];
    const char* want;
  } cases[] = {
      {{-1, 0, 0}, "R"},          {{1, 0, 0}, "L"},          {{0, 1, 0}, "P"},    {{0, -1, 0}, "A"},
      {{0, 0, 1}, "H"},           {{0, 0, -1}, "F"},         {{0.6f, 0, 0.8f}, "HL"},
      {{0.6f, 0.8f, 0}, "PL"},    {{0.1f, -0.3f, 0.9f}, "HAL"}, {{0.7071f, 0.7071f, 0}, ""},  // a tie ends it
      {{0, 0, 5e-5f}, ""},        {{0.5f, 0.5f, 0.7f}, "H"},  // the two left over tie
      {{-0.2f, 0.9f, -0.4f}, "PFR"},
  };
  for (const auto& c : cases) {
    std::unique_ptr<char[]> text(CAnaDatProcess6CoordConvers::_getDicomOrientation(c.v));
    EXPECT_STREQ(text.get(), c.want) << c.v[0] << " " << c.v[1] << " " << c.v[2];
  }
  std::unique_ptr<char[]> none(CAnaDatProcess6CoordConvers::_getDicomOrientation(nullptr));
  EXPECT_STREQ(none.get(), "");
}

TEST(AnaDatProcessOrientation, SliceDirectionFromImageVectors) {
  const struct {
    CPoint3Du row, column;
    bool ok;
    int dir;
    bool colFlag, rowFlag;
  } cases[] = {
      {{1, 0, 0}, {0, 0, -1}, true, 2, false, true},    // coronal, columns toward the feet
      {{-1, 0, 0}, {0, 0, 1}, true, 2, true, false},    // coronal, mirrored both ways
      {{1, 0, 0}, {0, 1, 0}, true, 3, false, true},     // axial, columns toward posterior
      {{1, 0, 0}, {0, -0.9, 0.1}, true, 3, true, true}, // axial, columns toward anterior
      {{0, -1, 0}, {0, 0, -1}, true, 1, false, true},   // sagittal
      {{0, 1, 0}, {0, 0, 1}, true, 1, true, false},
      {{0, 0, 1}, {1, 0, 0}, false, 0, false, false},   // rows head-foot
  };
  CAnaDatProcess6CoordConvers p;
  for (const auto& c : cases) {
    int dir = -1;
    bool col = !c.colFlag, row = !c.rowFlag;
    EXPECT_EQ(p.extractImageOrientation(&c.row, &c.column, &dir, &col, &row), c.ok);
    EXPECT_EQ(dir, c.dir);
    if (!c.ok) continue;
    EXPECT_EQ(col, c.colFlag) << c.dir;
    EXPECT_EQ(row, c.rowFlag) << c.dir;
  }
  // Rows and columns both along x: known, but nothing decided and the flags untouched.
  const CPoint3Du r{1, 0, 0}, c{0.9, 0.1, 0};
  int dir = 7;
  bool col = true, row = true;
  EXPECT_TRUE(p.extractImageOrientation(&r, &c, &dir, &col, &row));
  EXPECT_EQ(dir, 0);
  EXPECT_TRUE(col);
  EXPECT_TRUE(row);
}

TEST(AnaDatProcessOrientation, SliceDirectionFromPatientOrientationText) {
  const struct {
    const char* text;
    bool ok;
    int dir;
    bool colFlag, rowFlag;
  } cases[] = {
      {"L\\F", true, 2, false, true}, {"R\\H", true, 2, true, false}, {"xL-P", true, 3, false, true},
      {"R\\A", true, 3, true, false}, {"A\\F", true, 1, false, true}, {"P\\H", true, 1, true, false},
  };
  CAnaDatProcess6CoordConvers p;
  for (const auto& c : cases) {
    int dir = -1;
    bool col = !c.colFlag, row = !c.rowFlag;
    ASSERT_EQ(p.extractPatientOrientation(c.text, &dir, &col, &row), c.ok) << c.text;
    EXPECT_EQ(dir, c.dir) << c.text;
    EXPECT_EQ(col, c.colFlag) << c.text;
    EXPECT_EQ(row, c.rowFlag) << c.text;
  }
  int dir = 0;
  bool col = false, row = false;
  for (const char* bad : {"H\\F", "L", "", "xyz"}) EXPECT_FALSE(p.extractPatientOrientation(bad, &dir, &col, &row)) << bad;
  EXPECT_FALSE(p.extractPatientOrientation(nullptr, &dir, &col, &row));
}

TEST(AnaDatProcessOrientation, RecordingTheOrientationInTheVolume) {
  CAnaDataqv v;
  CAnaDatProcess6CoordConvers p;
  p.anaData = &v;
  using Record = CAnaDatProcess6CoordConvers::VolumeOrientation;
  // From tilted vectors: axial (columns toward posterior), oblique, known.
  EXPECT_EQ(p.checkImageOrientation("L\\F", CPoint3Du{0.98, 0.2, 0}, CPoint3Du{0, 0.99, 0.1}, 1, 1), 1);
  Record r = CAnaDatProcess6CoordConvers::orientationOf(v);
  EXPECT_EQ(r.sliceDirection, 3);
  EXPECT_EQ(r.obliqueFlag, 1);
  EXPECT_EQ(r.orientationKnown, 1);
  EXPECT_FALSE(r.columnFlag);
  EXPECT_TRUE(r.rowFlag);
  // Straight vectors of a coronal image: not oblique.
  EXPECT_EQ(p.checkImageOrientation("", CPoint3Du{1, 0, 0}, CPoint3Du{0, 0, -1}, 1, 0), 1);
  r = CAnaDatProcess6CoordConvers::orientationOf(v);
  EXPECT_EQ(r.sliceDirection, 2);
  EXPECT_EQ(r.obliqueFlag, 0);
  EXPECT_FALSE(r.columnFlag);
  EXPECT_TRUE(r.rowFlag);
  // Rows head-foot: not known, nothing decided.
  EXPECT_EQ(p.checkImageOrientation("", CPoint3Du{0, 0, 1}, CPoint3Du{1, 0, 0}, 1, 0), 1);
  r = CAnaDatProcess6CoordConvers::orientationOf(v);
  EXPECT_EQ(r.orientationKnown, 0);
  EXPECT_EQ(r.sliceDirection, 0);
  // From the text when the vectors are not to be used.
  EXPECT_EQ(p.checkImageOrientation("A\\F", CPoint3Du{}, CPoint3Du{}, 0, 1), 1);
  r = CAnaDatProcess6CoordConvers::orientationOf(v);
  EXPECT_EQ(r.sliceDirection, 1);
  EXPECT_EQ(r.orientationKnown, 1);
  EXPECT_TRUE(r.rowFlag);
  EXPECT_FALSE(r.columnFlag);
  // Neither: nothing decided, flags cleared.
  EXPECT_EQ(p.checkImageOrientation("", CPoint3Du{1, 0, 0}, CPoint3Du{0, 1, 0}, 0, 1), 1);
  r = CAnaDatProcess6CoordConvers::orientationOf(v);
  EXPECT_EQ(r.sliceDirection, 0);
  EXPECT_FALSE(r.rowFlag);
  EXPECT_FALSE(r.columnFlag);
}

TEST(AnaDatProcessOrientation, ScanDirectionNeedsOneLargestMove) {
  std::vector<std::string> texts;
  auto previous = AfxSetMessageBoxHandler([&](const CString& t, UINT) {
    texts.push_back(t.toUtf8());
    return int(IDOK);
  });
  CAnaDatProcess6CoordConvers p;
  EXPECT_EQ(p.scanMoveDir2coordinate(0, 0, -2), 1);
  EXPECT_EQ(p.scanMoveDir2coordinate(0.1, -3, 2), 1);
  EXPECT_TRUE(texts.empty());
  EXPECT_EQ(p.scanMoveDir2coordinate(1, 1, 0), 0);
  EXPECT_EQ(p.scanMoveDir2coordinate(0, 0, 0), 0);
  EXPECT_EQ(texts, (std::vector<std::string>(
                       2, "Please use the Coordinate Transformation Dialog to correct the data coordinates!")));
  AfxSetMessageBoxHandler(previous);
  char text[] = "AX";
  int v = 5;
  EXPECT_EQ(p.scanSliceDir(text, &v), 0);
  EXPECT_EQ(v, 5);
}

// A DICOM grid (x along the rows, y along the columns, z the slices) with word x*100+y*10+z.
void dicomGrid(CAnaDataqv& v, INT64 nx, INT64 ny, INT64 nz, double sz, const double (&cosines)[6]) {
  WORD* block = new WORD[static_cast<size_t>(nx * ny * nz)];
  for (INT64 x = 0; x < nx; ++x)
    for (INT64 y = 0; y < ny; ++y)
      for (INT64 z = 0; z < nz; ++z) block[(x * ny + y) * nz + z] = static_cast<WORD>(x * 100 + y * 10 + z);
  v.setVoxels(block, nx, ny, nz);
  v.spaceX = v.spaceY = 1.0;
  v.spaceZ = sz;
  std::copy(std::begin(cosines), std::end(cosines), v.orientation);
}

TEST(AnaDatProcessOrientation, DicomVolumeBroughtIntoSystemAxes) {
  // Patient cosines (row, column); after y and z are exchanged, the plane follows the two axes
  // the image spans and the in-plane axes that run backwards are mirrored.
  const struct {
    double cosines[6];
    int plane;
    bool mirrorX, mirrorY, mirrorZ;  // of the grid after the y-z exchange
  } cases[] = {
      {{1, 0, 0, 0, 1, 0}, kPlaneAxial, false, false, false},
      {{-1, 0, 0, 0, -1, 0}, kPlaneAxial, true, false, true},
      {{1, 0, 0, 0, 0, -1}, kPlaneCoronal, false, false, false},
      {{-1, 0, 0, 0, 0, 1}, kPlaneCoronal, true, true, false},
      {{0, 1, 0, 0, 0, -1}, kPlaneSagittal, false, false, false},
      {{0, -1, 0, 0, 0, 1}, kPlaneSagittal, false, true, true},
  };
  for (const auto& c : cases) {
    CAnaDataqv v;
    dicomGrid(v, 3, 4, 12, 1.0, c.cosines);  // 12 slices of 1 mm: not thick, nothing asked
    CAtmDta2DRndqv renderer;
    ASSERT_EQ(renderer.attachAnaData(&v), 1);
    CAnaDatProcessqv p;
    p.anaData = &v;
    p.renderer = &renderer;
    std::vector<std::string> texts;
    auto previous = AfxSetMessageBoxHandler([&](const CString& t, UINT) {
      texts.push_back(t.toUtf8());
      return int(IDNO);
    });
    EXPECT_EQ(p._transferDicom2qvCoordinates(), 1);
    AfxSetMessageBoxHandler(previous);
    EXPECT_TRUE(texts.empty());
    EXPECT_EQ(renderer.getCurrentViewPlane(), c.plane) << c.cosines[0] << c.cosines[1] << c.cosines[4];
    ASSERT_EQ(v.dimX, 3);
    ASSERT_EQ(v.dimY, 12);
    ASSERT_EQ(v.dimZ, 4);
    for (INT64 x = 0; x < 3; ++x)
      for (INT64 y = 0; y < 12; ++y)
        for (INT64 z = 0; z < 4; ++z) {
          const INT64 sx = c.mirrorX ? 2 - x : x, slice = c.mirrorY ? 11 - y : y, col = c.mirrorZ ? 3 - z : z;
          ASSERT_EQ(v.voxels[(x * 12 + y) * 4 + z], sx * 100 + col * 10 + slice) << x << " " << y << " " << z;
        }
  }
}

TEST(AnaDatProcessOrientation, ThickDicomSeriesOfferedADoubledZ) {
  const double axial[6] = {1, 0, 0, 0, 1, 0};
  const struct {
    INT64 nx, nz;
    double sz;
    bool asks;
  } cases[] = {
      {4, 12, 1.0, false}, {4, 12, 2.0, true},  // spacing twice the in-plane one
      {4, 10, 1.0, true},                       // ten slices or fewer
      {24, 12, 1.0, true},                      // half the width reaches the slice count
  };
  for (const auto& c : cases)
    for (int answer : {IDNO, IDYES}) {
      CAnaDataqv v;
      dicomGrid(v, c.nx, 4, c.nz, c.sz, axial);
      CAnaDatProcessqv p;
      p.anaData = &v;  // no renderer: the plane is not set, the axes still are
      std::vector<std::string> texts;
      auto previous = AfxSetMessageBoxHandler([&](const CString& t, UINT) {
        texts.push_back(t.toUtf8());
        return answer;
      });
      EXPECT_EQ(p._transferDicom2qvCoordinates(), 1);
      AfxSetMessageBoxHandler(previous);
      EXPECT_EQ(texts, c.asks ? std::vector<std::string>{"Do you like to format the raw DICOM data?"}
                              : std::vector<std::string>{});
      const INT64 slices = c.asks && answer == IDYES ? 2 * c.nz : c.nz;
      EXPECT_EQ(v.dimY, slices) << c.nx << " " << c.nz << " " << c.sz;
      EXPECT_EQ(v.dimZ, 4);
    }
  CAnaDatProcessqv none;
  EXPECT_EQ(none._transferDicom2qvCoordinates(), 0);
}

}  // namespace
