// The global and local sphere fits against MNE and SciPy, the per-sensor fallback of diverging
// local fits and the fit through a dataset's sensors.
#include "render3d/multi_modal_integration/DigitalShape.h"
#include "render3d/multi_modal_integration/HeadModel.h"

#include "core/sensors/magnetic/BscMagSns.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "dsp/math/meg/MFitUtils.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "render3d/multi_modal_integration/tests/data/HeadshapeSphereGoldens.inc"

namespace {

using testsupport::MessageBoxRecorder;

constexpr double kPi = 3.14159265358979323846;

// The golden head shape points as a shape object. shapeKind keeps its default, and
// EachFitIsOneSphereFitFromItsStart hard-codes the 70 mm search radius that goes with it. Giving
// this shape kind 2 or 3 would shrink the radius to 45 and break that comparison.
CDigitalShapeqv btiShape() {
  CDigitalShapeqv shape;
  for (const auto& p : kFitPoints) shape.points.push_back({p[0], p[1], p[2]});
  return shape;
}

// Points of a sphere cap (polar angle up to maxPolar degrees) around centre.
void addCap(std::vector<CPoint3Du>& out, CPoint3Du c, double r, double maxPolar) {
  // Rings every 7.5 degrees with 24 points each; at t == 0 the azimuth step is 360, so the pole is
  // stored once instead of 24 times. 7.5 is exact in binary, so a ring at maxPolar itself is
  // included: 60 gives 1 + 8 * 24 = 193 points, while 40 ends at 37.5 with 1 + 5 * 24 = 121.
  for (double t = 0; t <= maxPolar; t += 7.5)
    for (double a = 0; a < 360; a += (t == 0 ? 360 : 15)) {
      const double tr = t * kPi / 180, ar = a * kPi / 180;
      // The cap opens toward +z, with its pole at (c.x, c.y, c.z + r). Each point is r from c up
      // to rounding, so whichever neighbourhood a local fit takes from a single cap, it samples
      // the same sphere.
      out.push_back({c.x + r * std::sin(tr) * std::cos(ar), c.y + r * std::sin(tr) * std::sin(ar), c.z + r * std::cos(tr)});
    }
}

TEST(LocalSpheres, GlobalSphereAgreesWithMne) {
  MessageBoxRecorder boxes;
  CDigitalShapeqv shape = btiShape();
  CHeadModelqv m;
  // Empty name and sensor lists are accepted: the global sphere is still fitted, and the run
  // counts as valid with no local spheres.
  ASSERT_EQ(m.fitLocalSpheres(&shape, {}, {}, 0), 1);
  EXPECT_NEAR(m.globalCentre.x, kMneSphere[0], 0.01);
  EXPECT_NEAR(m.globalCentre.y, kMneSphere[1], 0.01);
  EXPECT_NEAR(m.globalCentre.z, kMneSphere[2], 0.01);
  EXPECT_NEAR(m.globalRadius, kMneSphere[3], 0.01);
  EXPECT_NEAR(m.megSphere.radius, kMneSphere[3], 0.01) << "the MEG sphere is the global one, in mm";
  EXPECT_EQ(m.localSpheresValid, 1);
  EXPECT_TRUE(m.localSpheres.empty());
}

TEST(LocalSpheres, EachFitIsOneSphereFitFromItsStart) {
  // Global: from centre (0, 0, 50) and radius 70 over all points; local: from the global
  // sphere over the points within the search radius of the point nearest the sensor.
  MessageBoxRecorder boxes;
  CDigitalShapeqv shape = btiShape();
  const CPoint3Du sensor{kLocalSpheres[0].sensor[0], kLocalSpheres[0].sensor[1], kLocalSpheres[0].sensor[2]};
  CHeadModelqv m;
  // The fit returns 1 only while its largest error stays within this limit; RefusalsAndLimits
  // shows the 0 that a tighter limit gives.
  m.fitErrorLimit = 1.0;
  ASSERT_EQ(m.fitLocalSpheres(&shape, {CString("S0")}, {sensor}, 0), 1);
  // A copy, because the fitter takes its points through a non-const pointer and the shape should
  // stay as the model saw it.
  std::vector<CPoint3Du> all = shape.points;
  // FitSphereToPoints reads its start from these variables and overwrites them with the result, so
  // they must hold the start values right before the call.
  CPoint3Du centre{0, 0, 50};
  double radius = 70;
  CMFitUtils::FitSphereToPoints(&centre, &radius, &all);
  // Compared for exact equality: the same solver, start and point order must give the same bits. A
  // different start or a reordered point array can change the last digits and fail here.
  EXPECT_EQ(m.globalCentre.x, centre.x);
  EXPECT_EQ(m.globalCentre.y, centre.y);
  EXPECT_EQ(m.globalCentre.z, centre.z);
  EXPECT_EQ(m.globalRadius, radius);

  size_t nearest = 0;
  // Larger than any squared distance in a head-sized shape, so the first point always replaces it.
  double best = 1e12;
  const auto d2 = [](const CPoint3Du& a, const CPoint3Du& b) {
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z);
  };
  // The strict comparison keeps the first of equally near points, the same tie rule that
  // TheEarlierOfEquallyNearPointsWins demands of the model.
  for (size_t i = 0; i < all.size(); ++i)
    if (d2(all[i], sensor) < best) best = d2(all[i], sensor), nearest = i;
  std::vector<CPoint3Du> patch;
  // The neighbourhood is measured from the shape point found above, not from the sensor, which
  // sits off the surface. Squares are compared to avoid a root, and a point at exactly 70 mm stays
  // out.
  for (const CPoint3Du& p : all)
    if (d2(p, all[nearest]) < 70.0 * 70.0) patch.push_back(p);
  CPoint3Du local = centre;
  double localRadius = radius;
  CMFitUtils::FitSphereToPoints(&local, &localRadius, &patch);
  ASSERT_EQ(m.localSpheres.size(), 1u);
  EXPECT_EQ(m.localSpheres[0].centreX, local.x);
  EXPECT_EQ(m.localSpheres[0].centreY, local.y);
  EXPECT_EQ(m.localSpheres[0].centreZ, local.z);
  EXPECT_EQ(m.localSpheres[0].radius, localRadius);
}

// Names, sensors, fitted spheres and goldens share one index, so this also fixes the order of
// localSpheres: entry i belongs to sensor i. The goldens come from another solver, hence a
// tolerance of 0.01 instead of the exact comparison above.
TEST(LocalSpheres, LocalSpheresAgreeWithSciPy) {
  MessageBoxRecorder boxes;
  CDigitalShapeqv shape = btiShape();
  std::vector<CString> names;
  std::vector<CPoint3Du> sensors;
  for (size_t i = 0; i < std::size(kLocalSpheres); ++i) {
    CString name;
    name.Format("S%d", static_cast<int>(i));
    names.push_back(name);
    sensors.push_back({kLocalSpheres[i].sensor[0], kLocalSpheres[i].sensor[1], kLocalSpheres[i].sensor[2]});
  }
  CHeadModelqv m;
  m.fitErrorLimit = 1.0;
  ASSERT_EQ(m.fitLocalSpheres(&shape, names, sensors, 0), 1);
  ASSERT_EQ(m.localSpheres.size(), sensors.size());
  for (size_t i = 0; i < sensors.size(); ++i) {
    SCOPED_TRACE(i);
    const CSphereqv& s = m.localSpheres[i];
    EXPECT_EQ(s.name.Compare(names[i]), 0);
    EXPECT_NEAR(s.centreX, kLocalSpheres[i].centre[0], 0.01);
    EXPECT_NEAR(s.centreY, kLocalSpheres[i].centre[1], 0.01);
    EXPECT_NEAR(s.centreZ, kLocalSpheres[i].centre[2], 0.01);
    EXPECT_NEAR(s.radius, kLocalSpheres[i].radius, 0.01);
  }
  // A second fit replaces the spheres of the first.
  ASSERT_EQ(m.fitLocalSpheres(&shape, names, sensors, 0), 1);
  // Spheres appended to those of the first run would give twice this count.
  EXPECT_EQ(m.localSpheres.size(), sensors.size());
}

// Over a flat patch the local fit runs away; that sensor takes the global sphere and is named,
// the others keep their own.
TEST(LocalSpheres, DivergingSensorsFallBackToTheGlobalSphere) {
  MessageBoxRecorder boxes;
  CDigitalShapeqv shape;
  // Kind 3 selects the 45 mm search radius that is checked below.
  shape.shapeKind = 3;
  // The TOP sensor's nearest point is the pole (0, 0, 80). A chord of 45 mm on this sphere spans
  // about 32.7 degrees, so its neighbourhood is the pole and the rings up to 30 degrees, all on
  // the radius 80 sphere that the checks at the end expect.
  addCap(shape.points, {0, 0, 0}, 80, 60);
  // An 11 by 11 grid around (0, 0, -100), the point nearest to FLAT. Its corners are 28.3 mm away
  // and the cap's lowest ring is at z = 40, so the 45 mm neighbourhood holds the whole grid and
  // nothing else: purely coplanar points, which determine no sphere.
  for (double x = -20; x <= 20; x += 4)
    for (double y = -20; y <= 20; y += 4) shape.points.push_back({x, y, -100});
  CHeadModelqv m;
  m.fitErrorLimit = 1.0;
  // A fallback is no failure: the call still returns 1 and the spheres stay valid. The fallback
  // shows only in fallbackSensors and in the message box.
  ASSERT_EQ(m.fitLocalSpheres(&shape, {"TOP", "FLAT", "SIDE"}, {{0, 0, 110}, {0, 0, -130}, {70, 0, 60}}, 0), 1);
  EXPECT_DOUBLE_EQ(m.searchRadius, 45.0);
  ASSERT_EQ(m.fallbackSensors.size(), 1u);
  EXPECT_EQ(m.fallbackSensors[0].toUtf8(), "FLAT");
  ASSERT_EQ(m.localSpheres.size(), 3u);
  const CSphereqv* flat = m.getSphere4Name("FLAT");
  ASSERT_NE(flat, nullptr);
  EXPECT_DOUBLE_EQ(flat->centreZ, m.globalCentre.z);
  EXPECT_DOUBLE_EQ(flat->radius, m.globalRadius);
  const CSphereqv* top = m.getSphere4Name("TOP");
  EXPECT_NEAR(top->radius, 80.0, 0.01);
  EXPECT_NEAR(top->centreZ, 0.0, 0.01);
  EXPECT_EQ(m.localSpheresValid, 1);
  EXPECT_GE(boxes.last().Find("1 of 3 sensors use the global sphere"), 0) << boxes.last().toUtf8();
}

TEST(LocalSpheres, RefusalsAndLimits) {
  MessageBoxRecorder boxes;
  CHeadModelqv m;
  EXPECT_EQ(m.fitLocalSpheres(nullptr, {}, {}, 0), 0);

  CDigitalShapeqv two;
  two.points = {{0, 0, 80}, {80, 0, 0}};
  // An arbitrary marker. A refused fit must leave the flag as it was, unlike a finished fit with
  // too large an error, which sets it to 0 further down.
  m.localSpheresValid = 7;
  EXPECT_EQ(m.fitLocalSpheres(&two, {"A"}, {{0, 0, 100}}, 0), 0);
  EXPECT_EQ(m.localSpheresValid, 7);
  EXPECT_TRUE(m.localSpheres.empty());
  EXPECT_DOUBLE_EQ(m.searchRadius, 70.0);

  // Landmarks that disagree with the model's MRI fiducials stop the fit.
  CDigitalShapeqv shape;
  addCap(shape.points, {0, 0, 0}, 80, 60);
  CFiducialqv mri;
  mri.setNasionf(100, 0, 0);
  mri.setLeftEarf(0, 70, 0);
  mri.setRightEarf(0, -70, 0);
  m.setFiducialPtsMRI(&mri, nullptr);
  // All three landmarks start equal to the MRI ones, so the nasion moved next is the only
  // difference. An offset of 10 is refused and 0.2 is accepted; the tolerance lies somewhere
  // between and is not pinned here.
  shape.landmarks = mri;
  shape.landmarks.setNasionf(110, 0, 0);
  EXPECT_EQ(m.fitLocalSpheres(&shape, {"A"}, {{0, 0, 100}}, 0), 0);
  shape.landmarks.setNasionf(100.2, 0, 0);
  EXPECT_EQ(m.fitLocalSpheres(&shape, {"A"}, {{0, 0, 100}}, 0), 1);

  // A largest fit error above the limit: the spheres stay, not valid.
  for (CPoint3Du& p : shape.points) p.z += (static_cast<int>(p.x * 7 + p.y * 3) % 5) * 1.5;
  // The loop above shifted z by multiples of 1.5 between -6 and 6, so no sphere meets all points
  // to 1e-4. For x = 10.44, y = 0 the term is 73 % 5 = 3, a shift of 4.5. The landmarks still
  // agree, so the 0 below comes from the error limit alone.
  m.fitErrorLimit = 1e-4;
  EXPECT_EQ(m.fitLocalSpheres(&shape, {"A"}, {{0, 0, 100}}, 0), 0);
  EXPECT_EQ(m.localSpheresValid, 0);
  EXPECT_EQ(m.localSpheres.size(), 1u);
  EXPECT_EQ(boxes.last().toUtf8(), "fit error exceeds default limit");
}

// Two caps mirrored about x = 0 with the sensor on that plane: their nearest points lie equally
// far from it, and the cap that comes first in the point array picks the neighbourhood, so the
// two orders give mirrored spheres leaning toward the first cap.
TEST(LocalSpheres, TheEarlierOfEquallyNearPointsWins) {
  MessageBoxRecorder boxes;
  const double tilt = std::atan2(30.0, 150.0);  // cap axis from (-30, 0, 0) toward the sensor
  std::vector<CPoint3Du> cap, left, right;
  addCap(cap, {0, 0, 0}, 80, 40);
  for (const CPoint3Du& p : cap) {
    // Turns the cap about the y axis and then shifts it by -30 in x. The pole (0, 0, 80) lands
    // near (-14.3, 0, 78.5), on the line from (-30, 0, 0) to the sensor and about 73 from it.
    const CPoint3Du q{p.x * std::cos(tilt) + p.z * std::sin(tilt) - 30, p.y, -p.x * std::sin(tilt) + p.z * std::cos(tilt)};
    left.push_back(q);
    // Negating x is exact in floating point, so for a sensor at x = 0 a point and its mirror image
    // have squared distances equal to the last bit. Rotating a second cap by -tilt could differ by
    // rounding and leave no real tie.
    right.push_back({-q.x, q.y, q.z});
  }
  double centreX[2] = {0, 0};
  for (int leftFirst = 0; leftFirst < 2; ++leftFirst) {
    SCOPED_TRACE(leftFirst);
    CDigitalShapeqv shape;
    shape.shapeKind = 3;
    // Index 0 of centreX is the run with the right cap first, index 1 the one with the left cap
    // first. Both runs hold the same points, so only their order can change the result.
    shape.points = leftFirst ? left : right;
    const std::vector<CPoint3Du>& second = leftFirst ? right : left;
    shape.points.insert(shape.points.end(), second.begin(), second.end());
    CHeadModelqv m;
    m.fitErrorLimit = 1.0;
    ASSERT_EQ(m.fitLocalSpheres(&shape, {"S"}, {{0, 0, 150}}, 1000), 1);
    ASSERT_EQ(m.localSpheres.size(), 1u);
    // A sensor that fell back would report the global sphere, and centreX would say nothing about
    // the neighbourhood.
    EXPECT_TRUE(m.fallbackSensors.empty());
    centreX[leftFirst] = m.localSpheres[0].centreX;
  }
  EXPECT_LT(centreX[1], -1.0) << "left cap first: the sphere leans to the left";
  EXPECT_NEAR(centreX[0], -centreX[1], 1e-3);
}

TEST(LocalSpheres, SearchRadiusByShapeKind) {
  MessageBoxRecorder boxes;
  const struct {
    int kind;
    // Kinds 2 and 3 get 45 mm, the others tried here 70, including 4 above them. The radius is set
    // even when there are no sensors to fit.
    double radius;
  } cases[] = {{0, 70}, {1, 70}, {2, 45}, {3, 45}, {4, 70}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    CDigitalShapeqv shape;
    shape.shapeKind = c.kind;
    addCap(shape.points, {0, 0, 0}, 80, 60);
    CHeadModelqv m;
    EXPECT_EQ(m.fitLocalSpheres(&shape, {}, {}, 0), 1);
    EXPECT_DOUBLE_EQ(m.searchRadius, c.radius);
    EXPECT_EQ(m.shapeKind, c.kind);
  }
}

// Through a dataset: MEG channels only, coil positions converted by the coil's unit scale.
TEST(LocalSpheres, CreateFromTheDatasetSensors) {
  MessageBoxRecorder boxes;
  struct Row {
    const char* name;
    int type;
    double x, y, z;  // metres
  };
  const Row rows[] = {{"MZC01", 100, 0, 0, 0.11}, {"EEG01", 302, 0, 0, 0}, {"MLT11", 100, 0.07, 0, 0.06}};
  auto data = std::make_unique<CMEGDataqv>();
  ASSERT_EQ(data->initMEGData(1, 3, 4), 1);
  CMDTrialqv* trial = data->getMDTrial(0);
  for (int c = 0; c < 3; ++c) {
    CMDChannelqv* channel = trial->getChannel(c);
    channel->setChannelName(CString(rows[c].name), false);
    // A row of type 300 or more gets only its name and type. Without sensor information it has no
    // position to offer, so the coordinates in its row go unused.
    if (rows[c].type >= 300) {
      channel->setChannelType(rows[c].type);
      continue;
    }
    ASSERT_EQ(channel->initSensorInfo(CMEGSensor::hwSquid, rows[c].type, 0, 0, 1.0, 1.0, 1.0, 0.0), 1);
    channel->getMEGSensorqv()->setSnsPos(CMEGSensor::hwNone, 0, rows[c].x, rows[c].y, rows[c].z);
  }
  ASSERT_EQ(data->checkInitChnlParam(trial), 1);
  // The second sensor's coil is in centimetres.
  CBscMagSnsqv* coil = trial->getChannel(2)->getMEGCoilqv(0);
  ASSERT_NE(coil, nullptr);
  double x, y, z;
  coil->getCoilPositionD(x, y, z);
  // Position and unit scale change together, so the coil stays where the table puts it; changing
  // one alone would move the sensor.
  coil->setCoilPosition(x * 10, y * 10, z * 10);
  coil->unitScale = 10;

  CDigitalShapeqv shape;
  addCap(shape.points, {0, 0, 0}, 80, 90);
  CHeadModelqv m;
  m.fitErrorLimit = 1.0;
  ASSERT_EQ(m.createLocalSpheres(&shape, data.get(), 0, false), 1);
  // Two spheres for three channels: the EEG row is skipped and the channel order is kept, so
  // sphere indices and channel indices differ from here on.
  ASSERT_EQ(m.localSpheres.size(), 2u);
  EXPECT_EQ(m.localSpheres[0].name.toUtf8(), "MZC01");
  EXPECT_EQ(m.localSpheres[1].name.toUtf8(), "MLT11");
  for (const CSphereqv& s : m.localSpheres) EXPECT_NEAR(s.radius, 80.0, 0.01);

  // -1 cannot be a fitted radius, so it marks rows that getSphereMatrix did not write.
  std::vector<double> rowsStore(9, -1), radii(3, -1);
  // One pointer per channel into the flat store: channel c has its centre at elements 3c to 3c +
  // 2.
  double* centres[3] = {&rowsStore[0], &rowsStore[3], &rowsStore[6]};
  CString missing;
  EXPECT_EQ(m.getSphereMatrix(trial, centres, radii.data(), &missing), 1);
  EXPECT_NEAR(radii[0], 80.0, 0.01);
  EXPECT_EQ(radii[1], -1) << "a non-MEG row stays untouched";
  // Drops the sphere of MLT11. The next call then returns 0 and reports that channel by name, but
  // rows handled before it are already filled, so a caller cannot take 0 to mean untouched output.
  m.localSpheres.pop_back();
  radii.assign(3, -1);
  EXPECT_EQ(m.getSphereMatrix(trial, centres, radii.data(), &missing), 0);
  EXPECT_EQ(missing.toUtf8(), "MLT11");
  EXPECT_NEAR(radii[0], 80.0, 0.01);

  EXPECT_EQ(m.createLocalSpheres(&shape, nullptr, 0, false), 0);
}

}  // namespace
