/*
 * Checks the conversions between the CTF, display, MNI and Talairach axes, the transfer of
 * fiducials and the three label tables of a coordinate process. Table-driven cases call the static
 * maps through function pointers and compare with values worked out by hand; round trips, null
 * arguments and arguments that share storage follow. Pure axis maps merely reorder and negate
 * components, so they are compared exactly, while the matrix maps get a small tolerance. The last
 * test saves and opens label files through scripted dialogs, filling the three tables to show that
 * each command touches its own.
 */
#include "core/geometry/CoordinateProcess.h"

#include "core/geometry/Fiducial.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using Map = int (*)(double&, double&, double&);

// One call of an in-place map: in is copied to three variables, which the map overwrites and which
// must then equal out. For example cvtCtf_D3Dqv turns (x, y, z) into (y, z, -x), so (1, 2, 3)
// becomes (2, 3, -1).
struct MapCase {
  const char* name;
  Map map;
  double in[3];
  double out[3];
};

// Distinct components, so a swapped or unsigned component cannot pass.
const MapCase kMapCases[] = {
    {"cvtCtf_D3Dqv", &CCoordinateProcess::cvtCtf_D3Dqv, {1, 2, 3}, {2, 3, -1}},
    {"cvtCtf_D3Dqv neg", &CCoordinateProcess::cvtCtf_D3Dqv, {-4, 5, -6}, {5, -6, 4}},
    {"cvtD3Dqv_ctf", &CCoordinateProcess::cvtD3Dqv_ctf, {1, 2, 3}, {-3, 1, 2}},
    {"cvtD3Dqv_ctf neg", &CCoordinateProcess::cvtD3Dqv_ctf, {-4, 5, -6}, {6, -4, 5}},
    {"cvtCtf_D3Dqv_rotat", &CCoordinateProcess::cvtCtf_D3Dqv_rotat, {10, 20, 30}, {20, 30, 10}},
    {"cvtCtf_D3Dqv_rotat neg", &CCoordinateProcess::cvtCtf_D3Dqv_rotat, {-10, 20, -30}, {20, -30, -10}},
    {"cvtD3Dqv_ctf_Rotat", &CCoordinateProcess::cvtD3Dqv_ctf_Rotat, {10, 20, 30}, {30, 10, 20}},
    {"cvtD3Dqv_ctf_Rotat neg", &CCoordinateProcess::cvtD3Dqv_ctf_Rotat, {-10, 20, -30}, {-30, -10, 20}},
    {"cvtCtf_OpenGL", &CCoordinateProcess::cvtCtf_OpenGL, {1, 2, 3}, {2, 3, 1}},
    {"cvtCtf_OpenGL neg", &CCoordinateProcess::cvtCtf_OpenGL, {-4, 5, -6}, {5, -6, -4}},
};

// With tol 0.0 the values must be equal, though 0 and -0 still match, which negating a zero
// component can produce.
void expectNear3(const double* got, const double* want, double tol, const std::string& what) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], tol) << what << " component " << i;
}

TEST(CCoordinateProcess, AxisMapsOnDistinctComponents) {
  for (const MapCase& c : kMapCases) {
    double x = c.in[0], y = c.in[1], z = c.in[2];
    EXPECT_EQ(c.map(x, y, z), 1) << c.name;
    const double got[3] = {x, y, z};
    expectNear3(got, c.out, 0.0, c.name);
  }
}

TEST(CCoordinateProcess, ArrayFormsMatchThePointMapsAndRefuseNull) {
  // The array goes forward and back in place, so the second call starts from the result of the
  // first and must restore 1, 2, 3.
  double a[3] = {1, 2, 3};
  EXPECT_EQ(CCoordinateProcess::cvtCtf_D3DqvA3(a), 1);
  const double toD3D[3] = {2, 3, -1};
  expectNear3(a, toD3D, 0.0, "cvtCtf_D3DqvA3");
  EXPECT_EQ(CCoordinateProcess::cvtD3Dqv_ctfA3(a), 1);
  const double back[3] = {1, 2, 3};
  expectNear3(a, back, 0.0, "cvtD3Dqv_ctfA3");
  // Null gives 0 instead of the usual 1.
  EXPECT_EQ(CCoordinateProcess::cvtCtf_D3DqvA3(nullptr), 0);
  EXPECT_EQ(CCoordinateProcess::cvtD3Dqv_ctfA3(nullptr), 0);
}

TEST(CCoordinateProcess, InverseMapsRoundTripBothWays) {
  struct Pair {
    const char* name;
    Map forward;
    Map inverse;
  };
  // Points and angles have separate pairs because their signs differ: the point map negates a
  // component, the angle map just rotates the order.
  const Pair pairs[] = {
      {"points", &CCoordinateProcess::cvtCtf_D3Dqv, &CCoordinateProcess::cvtD3Dqv_ctf},
      {"angles", &CCoordinateProcess::cvtCtf_D3Dqv_rotat, &CCoordinateProcess::cvtD3Dqv_ctf_Rotat},
  };
  // Fractions, a zero and a large value; as the maps do no rounding, each must come back exactly.
  const double points[][3] = {{1, 2, 3}, {-7.5, 0.25, 12}, {0, -3, 4e5}};
  for (const Pair& p : pairs) {
    for (const auto& pt : points) {
      // Both orders are tried, since each map has to undo the other.
      for (bool inverseFirst : {false, true}) {
        double x = pt[0], y = pt[1], z = pt[2];
        (inverseFirst ? p.inverse : p.forward)(x, y, z);
        (inverseFirst ? p.forward : p.inverse)(x, y, z);
        const double got[3] = {x, y, z};
        expectNear3(got, pt, 0.0, std::string(p.name) + (inverseFirst ? " inverse first" : " forward first"));
      }
    }
  }
}

// Arguments bound to the same variable: every component is read before any is written.
TEST(CCoordinateProcess, AliasedArgumentsSeeTheOldValues) {
  double a = 1, b = 2;
  // With a = 1 and b = 2 the inputs are (1, 2, 1) and the result is (2, 1, -1). a is written
  // twice, and the value of the third component stays, so the order of the writes counts too.
  CCoordinateProcess::cvtCtf_D3Dqv(a, b, a);  // (b, a, -a) written to a, b, a
  EXPECT_EQ(a, -1);
  EXPECT_EQ(b, 1);
  a = 1, b = 2;
  // The inputs are (1, 2, 1) again and the result is (-1, 1, 2); the third value, 2, is what
  // remains in a.
  CCoordinateProcess::cvtD3Dqv_ctf(a, b, a);  // (-a, a, b)
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 1);
}

TEST(CCoordinateProcess, CleanPtrBalDeletesEachLabelOnceAndEmpties) {
  CPtrArray labels;
  auto* one = new ME_BRAIN_POINT_LABEL;
  labels.Add(one);
  // Empty slots are allowed in the list and must be passed over.
  labels.Add(nullptr);
  labels.Add(new ME_BRAIN_POINT_LABEL);
  labels.Add(one);  // the same label twice must not be deleted twice
  EXPECT_EQ(CCoordinateProcess::cleanPtrBal(labels), 1);
  EXPECT_EQ(labels.GetSize(), 0);
  // Cleaning a list that is already empty also succeeds.
  EXPECT_EQ(CCoordinateProcess::cleanPtrBal(labels), 1);
}

TEST(CCoordinateProcessqv, ConstructedFramesAndEmptyLabelTables) {
  auto cp = std::make_unique<CCoordinateProcessqv>();
  // The expected frame codes, which differ between the Me frame and the other two; Tal and MNI
  // share the same four.
  const int meCode[4] = {0, 4, 3, -1};
  const int talCode[4] = {1, 2, 4, -1};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(cp->frameMe.frameCode[i], meCode[i]);
    EXPECT_EQ(cp->frameTal.frameCode[i], talCode[i]);
    EXPECT_EQ(cp->frameMni.frameCode[i], talCode[i]);
  }
  for (double v : cp->frameMe.refValues) EXPECT_EQ(v, 0.0);
  for (double v : cp->frameTal.refValues) EXPECT_EQ(v, 0.0);
  for (double v : cp->frameMni.refValues) EXPECT_EQ(v, 0.0);
  for (const ME_FRAME_POINT& p : cp->frameMe.framePts) EXPECT_TRUE(p.x == 0 && p.y == 0 && p.z == 0 && p.flag == 0);
  for (const ME_FRAME_POINT& p : cp->frameTal.framePts) EXPECT_TRUE(p.x == 0 && p.y == 0 && p.z == 0 && p.flag == 0);
  // While this is 0, myPt2Tal refuses to convert.
  EXPECT_EQ(cp->frameTal.originSet, 0);
  EXPECT_EQ(cp->frameMni.originSet, 0);
  EXPECT_EQ(cp->frameMe.frameName, "D3D Me");
  EXPECT_EQ(cp->frameTal.frameName, "Tal");
  EXPECT_EQ(cp->frameMni.frameName, "MNI");
  for (CBrainRegionqv* t : {&cp->labelMe, &cp->labelTal, &cp->labelMni}) {
    EXPECT_EQ(t->pointLabels.GetSize(), 0);
    EXPECT_EQ(t->currentIndex, -1);
  }
}

// Fiducial transfer

CPoint3Du pt(double x, double y, double z) { return CPoint3Du{x, y, z}; }

void expectPoint(const CPoint3Du& p, double x, double y, double z, const char* what) {
  EXPECT_EQ(p.x, x) << what;
  EXPECT_EQ(p.y, y) << what;
  EXPECT_EQ(p.z, z) << what;
}

// Checks the stored position together with isSet, since a position written without its flag would
// not count as a set point.
void expectFidPos(const CFiducialqv& f, int index, double x, double y, double z, const char* what) {
  EXPECT_EQ(f.fidPt[index].posXYZ[0], x) << what;
  EXPECT_EQ(f.fidPt[index].posXYZ[1], y) << what;
  EXPECT_EQ(f.fidPt[index].posXYZ[2], z) << what;
  EXPECT_EQ(f.fidPt[index].isSet, 1) << what;
}

TEST(CCoordinateProcess02MD, CtfFiducialsEnterTheSetInDisplayAxes) {
  CFiducialqv fids;
  // Positions change axes on the way in: the nasion at CTF (90, 0, 0) is stored as (0, 0, -90),
  // and the left ear at (0, 75, 0) as (75, 0, 0).
  EXPECT_EQ(CCoordinateProcess02MD::setFidsCtf2Qv(pt(90, 0, 0), pt(0, 75, 0), pt(0, -75, 0), fids), 1);
  expectFidPos(fids, CFiducial::kNasion, 0, 0, -90, "nasion");
  expectFidPos(fids, CFiducial::kLeft, 75, 0, 0, "left");
  expectFidPos(fids, CFiducial::kRight, -75, 0, 0, "right");
  EXPECT_EQ(fids.totalFidPts, 3);

  // Distinct components, and a second transfer counts no point again.
  EXPECT_EQ(CCoordinateProcess02MD::setFidsCtf2Qv(pt(91, 2, 3), pt(4, 76, 6), pt(7, -74, 9), fids), 1);
  expectFidPos(fids, CFiducial::kNasion, 2, 3, -91, "nasion again");
  expectFidPos(fids, CFiducial::kLeft, 76, 6, -4, "left again");
  expectFidPos(fids, CFiducial::kRight, -74, 9, -7, "right again");
  EXPECT_EQ(fids.totalFidPts, 3);
  // The transfer covers three points; the inion must not be marked as set.
  EXPECT_EQ(fids.fidPt[CFiducial::kInion].isSet, 0);
}

TEST(CCoordinateProcess02MD, SetFiducialsComeBackInCtfAxes) {
  CFiducialqv fresh;
  // The 9s must be overwritten even though the set is new.
  CPoint3Du n = pt(9, 9, 9), l = n, r = n;
  EXPECT_EQ(CCoordinateProcess02MD::setFidsQv2Ctf(fresh, n, l, r), 1);
  // A set without transferred points still yields usable defaults: unit positions, the nasion on
  // +x and the ears on +y and -y.
  expectPoint(n, 1, 0, 0, "new nasion");
  expectPoint(l, 0, 1, 0, "new left");
  expectPoint(r, 0, -1, 0, "new right");

  CFiducialqv fids;
  // Each component is different, so a mixed-up axis, sign or ear cannot go unnoticed after the way
  // there and back.
  const CPoint3Du nasion = pt(91, 2, 3), left = pt(4, 76, 6), right = pt(7, -74, 9);
  CCoordinateProcess02MD::setFidsCtf2Qv(nasion, left, right, fids);
  Fid3Points rec;
  EXPECT_EQ(CCoordinateProcess02MD::setQvFid2CtfFid(fids, rec), 1);
  expectPoint(rec.nasion, 91, 2, 3, "record nasion");
  expectPoint(rec.leftEar, 4, 76, 6, "record left");
  expectPoint(rec.rightEar, 7, -74, 9, "record right");
}

TEST(CCoordinateProcess02MD, PointToFourVectorLeavesTheFourthAndRefusesNull) {
  // 42 marks the fourth element, which the call must leave to the caller.
  double out[4] = {-1, -1, -1, 42};
  EXPECT_EQ(CCoordinateProcess02MD::setPuCtf2QvA4(pt(1, 2, 3), out), 1);
  const double want[4] = {2, 3, -1, 42};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i], want[i]) << i;
  EXPECT_EQ(CCoordinateProcess02MD::setPuCtf2QvA4(pt(1, 2, 3), nullptr), 0);
}

TEST(CCoordinateProcess03Neuromag_CTF, SetCtfPosOriChangesNothing) {
  double pos[3] = {1, 2, 3}, ori[3] = {4, 5, 6};
  // The call reports 0 and leaves both arrays alone, and null arrays give the same result.
  EXPECT_EQ(CCoordinateProcess03Neuromag_CTF::setCtfPosOri(pos, ori, 1), 0);
  const double wantPos[3] = {1, 2, 3}, wantOri[3] = {4, 5, 6};
  expectNear3(pos, wantPos, 0.0, "pos");
  expectNear3(ori, wantOri, 0.0, "ori");
  EXPECT_EQ(CCoordinateProcess03Neuromag_CTF::setCtfPosOri(nullptr, nullptr, 0), 0);
}

// MNI and Talairach. Expected values worked out by hand from the coefficients:
// MNI2Tal  (0.88x - 0.8, 0.97y - 3.32, 0.05y + 0.88z - 0.44);
// MNI2Talx x' = 0.99x, z >= 0: (0.9688y + 0.046z, 0.0485y + 0.9189z),
//                      z <  0: (0.9688y + 0.042z, 0.0485y + 0.839z).
struct TalCase {
  // Input in MNI millimetres and the Talairach point expected for it; Tal2MNIx uses the same rows
  // from right to left.
  double mni[3];
  double tal[3];
};

// The first row isolates the offsets, because a zero input leaves nothing else.
const TalCase kMni2Tal[] = {
    {{0, 0, 0}, {-0.8, -3.32, -0.44}},
    {{10, 20, 30}, {8.0, 16.08, 26.96}},     // 8.8-0.8, 19.4-3.32, 1+26.4-0.44
    {{-5, -40, -20}, {-5.2, -42.12, -20.04}},  // -4.4-0.8, -38.8-3.32, -2-17.6-0.44
};

const TalCase kMni2Talx[] = {
    {{10, 10, -10}, {9.9, 9.268, -7.905}},
    {{10, 10, 10}, {9.9, 10.148, 9.674}},
    {{-20, 30, 40}, {-19.8, 30.904, 38.211}},    // 29.064+1.84, 1.455+36.756
    {{5, -40, -20}, {4.95, -39.592, -18.72}},    // -38.752-0.84, -1.94-16.78
    {{1, 2, 0}, {0.99, 1.9376, 0.097}},          // on z = 0: the upper matrix
    {{0, 100, -1}, {0, 96.838, 4.011}},          // below z = 0, yet Talairach z > 0
};

TEST(CCoordinateProcess06MNI_Talairach, MniToTalairachAgainstHandValues) {
  for (const TalCase& c : kMni2Tal) {
    // out starts at 7, so a component that is not written shows up.
    double in[3] = {c.mni[0], c.mni[1], c.mni[2]}, out[3] = {7, 7, 7};
    EXPECT_EQ(CCoordinateProcess06MNI_Talairach::MNI2Tal(in, out), 1);
    // The products round in binary, so the decimal values match only within a tolerance.
    expectNear3(out, c.tal, 1e-12, "MNI2Tal");
    // The source array must keep its values when the output is a separate one.
    expectNear3(in, c.mni, 0.0, "MNI2Tal input");
  }
  for (const TalCase& c : kMni2Talx) {
    double in[3] = {c.mni[0], c.mni[1], c.mni[2]}, out[3] = {7, 7, 7};
    EXPECT_EQ(CCoordinateProcess06MNI_Talairach::MNI2Talx(in, out), 1);
    expectNear3(out, c.tal, 1e-12, "MNI2Talx");
  }
}

TEST(CCoordinateProcess06MNI_Talairach, Tal2MNIxInvertsMNI2Talx) {
  for (const TalCase& c : kMni2Talx) {
    double tal[3] = {c.tal[0], c.tal[1], c.tal[2]}, mni[3] = {7, 7, 7};
    // The output comes first here, unlike in the other two conversions. The inverse has to choose
    // its matrix by the MNI side of z = 0: in the last row Talairach z is 4.011, yet MNI z is -1,
    // and the inverse of the upper matrix would give about -0.913.
    EXPECT_EQ(CCoordinateProcess06MNI_Talairach::Tal2MNIx(mni, tal), 1);
    expectNear3(mni, c.mni, 1e-12, "Tal2MNIx");
    expectNear3(tal, c.tal, 0.0, "Tal2MNIx input");
  }
}

// The output array may be the input array.
TEST(CCoordinateProcess06MNI_Talairach, AliasedArraysGiveTheSameResult) {
  using Fn = int (*)(double*, double*);
  // One signature covers the three conversions, and outFirst tells which argument receives the
  // result.
  struct Case {
    const char* name;
    Fn fn;
    bool outFirst;  // Tal2MNIx writes its first argument
    double in[3];
  };
  // MNI2Talx appears twice to run both of its matrices.
  const Case cases[] = {
      {"MNI2Tal", &CCoordinateProcess06MNI_Talairach::MNI2Tal, false, {10, 20, 30}},
      {"MNI2Talx up", &CCoordinateProcess06MNI_Talairach::MNI2Talx, false, {-20, 30, 40}},
      {"MNI2Talx down", &CCoordinateProcess06MNI_Talairach::MNI2Talx, false, {5, -40, -20}},
      {"Tal2MNIx", &CCoordinateProcess06MNI_Talairach::Tal2MNIx, true, {4.95, -39.592, -18.72}},
  };
  for (const Case& c : cases) {
    double in[3] = {c.in[0], c.in[1], c.in[2]}, separate[3] = {0, 0, 0};
    // Computes the reference with separate arrays; the shared call below must match it exactly,
    // since the arithmetic is the same. A conversion that wrote y before reading it for z would
    // differ.
    if (c.outFirst) c.fn(separate, in); else c.fn(in, separate);
    double same[3] = {c.in[0], c.in[1], c.in[2]};
    EXPECT_EQ(c.fn(same, same), 1) << c.name;
    expectNear3(same, separate, 0.0, c.name);
  }
}

TEST(CCoordinateProcess06MNI_Talairach, NullArraysAreRefused) {
  double a[3] = {1, 2, 3};
  const double keep[3] = {1, 2, 3};
  for (auto fn : {&CCoordinateProcess06MNI_Talairach::MNI2Tal, &CCoordinateProcess06MNI_Talairach::MNI2Talx,
                  &CCoordinateProcess06MNI_Talairach::Tal2MNIx}) {
    // Null is tried in each position, and the valid array must stay as it was whether it is the
    // input or the output.
    EXPECT_EQ(fn(a, nullptr), 0);
    EXPECT_EQ(fn(nullptr, a), 0);
    expectNear3(a, keep, 0.0, "untouched");
  }
  CCoordinateProcessqv cp;
  // Needed so that the 0 below comes from the null argument and not from the missing origin.
  cp.frameTal.originSet = 1;
  EXPECT_EQ(cp.myPt2Tal(a, nullptr), 0);
  EXPECT_EQ(cp.myPt2Tal(nullptr, a), 0);
  expectNear3(a, keep, 0.0, "myPt2Tal untouched");
}

TEST(CCoordinateProcess06MNI_Talairach, PointToTalairachNeedsTheOrigin) {
  CCoordinateProcessqv cp;
  double p[3] = {10, 20, 30}, tal[3] = {7, 8, 9};
  // Without an origin the call returns 0 and does not write to tal.
  EXPECT_EQ(cp.myPt2Tal(p, tal), 0);
  const double untouched[3] = {7, 8, 9};
  expectNear3(tal, untouched, 0.0, "no origin");

  // The origin alone is not enough while originSet is 0.
  cp.frameTal.refValues[6] = 1, cp.frameTal.refValues[7] = 2, cp.frameTal.refValues[8] = 3;
  EXPECT_EQ(cp.myPt2Tal(p, tal), 0);
  cp.frameTal.originSet = 1;
  EXPECT_EQ(cp.myPt2Tal(p, tal), 1);
  // x and y are origin minus point, 1 - 10 and 2 - 20, while z is point minus origin, 30 - 3.
  const double want[3] = {-9, -18, 27};
  expectNear3(tal, want, 0.0, "offset");
  // Input and output are the same array, so the point is replaced by its converted form.
  EXPECT_EQ(cp.myPt2Tal(p, p), 1);
  expectNear3(p, want, 0.0, "aliased");

  // The MNI frame's origin is not the one used.
  CCoordinateProcessqv other;
  // Sets the flag on the MNI frame alone; the Talairach flag is still 0, so the conversion is
  // refused.
  other.frameMni.originSet = 1;
  EXPECT_EQ(other.myPt2Tal(tal, tal), 0);
}

// Label files: each operation goes to its own table and leaves the other two alone.
TEST(CCoordinateProcess09File, EachTableOpensAndSavesItsOwnFile) {
  using Op = int (CCoordinateProcess09File::*)();
  // The table is a pointer to a data member and the commands are pointers to member functions, so
  // the same steps below run for each of the three tables.
  struct Case {
    const char* name;
    CBrainRegionqv CCoordinateProcess::*table;
    Op save;
    Op open;
  };
  const Case cases[] = {
      {"Me", &CCoordinateProcess::labelMe, &CCoordinateProcess09File::saveBrainAreaLabelMe,
       &CCoordinateProcess09File::openBrainAreaLabelMe},
      {"Tal", &CCoordinateProcess::labelTal, &CCoordinateProcess09File::saveBrainAreaLabelTal,
       &CCoordinateProcess09File::openBrainAreaLabelTal},
      {"Mni", &CCoordinateProcess::labelMni, &CCoordinateProcess09File::saveBrainAreaLabelMni,
       &CCoordinateProcess09File::openBrainAreaLabelMni},
  };
  testsupport::TempDir dir;
  testsupport::FileDialogScript dialogs;
  testsupport::MessageBoxRecorder boxes;
  for (const Case& c : cases) {
    CCoordinateProcessqv src;
    // Every table holds a label; only the chosen one must reach the file.
    for (CBrainRegionqv CCoordinateProcess::*t :
         {&CCoordinateProcess::labelMe, &CCoordinateProcess::labelTal, &CCoordinateProcess::labelMni}) {
      auto* l = new ME_BRAIN_POINT_LABEL;
      // The chosen table's label carries the case's name and the others say "other", so saving the
      // wrong table would show after the open.
      l->label = t == c.table ? CString(c.name) : CString("other");
      (src.*t).pointLabels.Add(l);
    }
    const std::string file = std::string("labels") + c.name + ".bpl";
    dialogs.choose(dir.file(file));
    EXPECT_EQ((src.*c.save)(), 1) << c.name;

    // A new object starts with empty tables, so a label found below can only come from the file.
    CCoordinateProcessqv dst;
    dialogs.choose(dir.file(file));
    EXPECT_EQ((dst.*c.open)(), 1) << c.name;
    for (CBrainRegionqv CCoordinateProcess::*t :
         {&CCoordinateProcess::labelMe, &CCoordinateProcess::labelTal, &CCoordinateProcess::labelMni}) {
      CBrainRegionqv& table = dst.*t;
      if (t != c.table) {
        // A label in another table would mean that the open filled the wrong one.
        EXPECT_EQ(table.pointLabels.GetSize(), 0) << c.name;
        continue;
      }
      ASSERT_EQ(table.pointLabels.GetSize(), 1) << c.name;
      EXPECT_EQ(static_cast<ME_BRAIN_POINT_LABEL*>(table.pointLabels[0])->label, c.name);
    }
    // A cancelled chooser gives the table's own 0.
    dialogs.cancel();
    EXPECT_EQ((dst.*c.open)(), 0) << c.name;
    dialogs.cancel();
    EXPECT_EQ((dst.*c.save)(), 0) << c.name;
  }
  // Neither the successful nor the cancelled commands may show a message; the recorder spans the
  // three cases.
  EXPECT_EQ(boxes.count(), 0u);
}

}  // namespace
