// Tests of the electrode, MEG sensor, sphere, region and SEEG probe overlays.
#include "display/slice_renderer/AtmDta2DRnd2FidCnt03Snsr.h"

#include "afxui/Document.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "core/sensors/electric/SeegProbe.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/slice_renderer/tests/RendererFixture.h"
#include "readers/ctf/MEGReaderFace.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

using rendtest::Canvas;
using rendtest::makeVolume;

namespace golden {
#include "display/slice_renderer/tests/data/OverlayGoldens.inc"
}

namespace {

// The colour of an untouched canvas. It differs from the greys and pure colours the tests expect,
// so a pixel with another value counts as drawn.
constexpr COLORREF kBackground = RGB(1, 2, 3);

// The volume and renderer of the golden scene: 2 mm voxels, one pixel per mm.
struct Scene {
  Scene()
      : volume(makeVolume(golden::kDim, golden::kDim, golden::kDim, [](int, int, int) { return WORD(100); },
                          golden::kSpacing, golden::kSpacing, golden::kSpacing)),
        canvas(golden::kW, golden::kH, kBackground) {
    // A sphere of radius 0 serves as a point here: the volume's low corner in mm. With 2 mm voxels
    // the coronal corner of -110 makes slice 60 lie at -110 + 60 * 2 = 10 mm.
    volume->lftPstBtmMm.setSphere(golden::kCorner[0], golden::kCorner[1], golden::kCorner[2], 0);
    // A kind other than -1 keeps the corner set above. The stored-spheres test sets -1 and gets a
    // centred corner in its place.
    volume->originKind = 3;
    r.attachAnaData(volume.get());
    // At one pixel per mm the coronal picture puts x mm in column 150 + x and y mm in row 220 - y,
    // because rows grow downward. The pixel numbers in the tests below follow from this, for
    // example (20, 30) mm at (170, 190).
    r.zoomCoronal = r.zoomSagittal = r.zoomAxial = golden::kZoom;
    for (int k = 0; k < 3; ++k) r.imgLeft[k] = golden::kOrigin[k][0], r.imgTop[k] = golden::kOrigin[k][1];
  }
  // Coronal slices are counted along z and sagittal ones along x; whatever other code is passed
  // sets the axial index along y.
  void setSlice(int plane, int slice) {
    (plane == kPlaneCoronal ? volume->planeZ : plane == kPlaneSagittal ? volume->planeX : volume->planeY) = slice;
  }
  // Pixels not of the background.
  std::vector<bool> drawn() {
    // The mask is row by row, index y * kW + x. The golden pixel lists use the same numbering, so
    // compareMasks can match them index by index.
    std::vector<bool> m(static_cast<size_t>(golden::kW) * golden::kH);
    for (int y = 0; y < golden::kH; ++y)
      for (int x = 0; x < golden::kW; ++x) m[y * golden::kW + x] = canvas.dc.GetPixel(x, y) != kBackground;
    return m;
  }
  // Needed between drawings on one canvas, because drawn() sees everything painted since the last
  // fill.
  void clear() { canvas.dc.FillSolidRect(0, 0, golden::kW, golden::kH, kBackground); }

  // The renderer holds a bare pointer to this volume. Members are destroyed in reverse order of
  // declaration, so the volume must stay declared before the renderer to outlive it.
  std::unique_ptr<CAnaDataqv> volume;
  CAtmDta2DRnd2FidCnt03VirtSns r;
  Canvas canvas;
};

// Pixels of one mask with no pixel of the other within one pixel, both ways.
struct MaskDifference {
  int extraDrawn = 0, missing = 0, drawnCount = 0;
};
// Turns the golden index list into a mask of the same size, then tests each set pixel against the
// 3 x 3 neighbourhood in the other mask. A line shifted by one pixel passes, while one shifted by
// two shows up both as extra and as missing.
MaskDifference compareMasks(const std::vector<bool>& drawn, const golden::OverlayCase& c) {
  std::vector<bool> want(drawn.size());
  for (int i = 0; i < c.count; ++i) want[c.pixels[i]] = true;
  auto near = [](const std::vector<bool>& m, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int u = x + dx, v = y + dy;
        // The bounds are tested before the lookup, so neighbours beyond the border count as empty.
        // Without that, column -1 would read the last pixel of the row above.
        if (u >= 0 && v >= 0 && u < golden::kW && v < golden::kH && m[v * golden::kW + u]) return true;
      }
    return false;
  };
  MaskDifference d;
  for (int y = 0; y < golden::kH; ++y)
    for (int x = 0; x < golden::kW; ++x) {
      const int i = y * golden::kW + x;
      // The raw number of drawn pixels, with no tolerance, lets callers tell an empty drawing from
      // a matching one.
      d.drawnCount += drawn[i];
      if (drawn[i] && !near(want, x, y)) ++d.extraDrawn;
      if (want[i] && !near(drawn, x, y)) ++d.missing;
    }
  return d;
}

// Edits a copy of the settings and stores it back; without the last call the dataset would keep
// its old values. The two trailing arguments default to 0, so a call that names just the sensors
// switches the probe and contact overlaps off.
void setOverlap(CMEGDataqv& d, int sensorsEverySlice, int contactsEverySlice = 0, int probesEverySlice = 0) {
  CDatasetDisplay s = d.getDisplaySettings();
  s.sensors.overlap2D = sensorsEverySlice;
  s.electrodes.seegValues[0] = contactsEverySlice;
  s.electrodes.seegValues[1] = probesEverySlice;
  d.setDisplaySettings(s);
}

// A dataset of one trial whose channels are EEG electrodes of the given types and positions.
struct Electrodes {
  struct Entry {
    int type;
    double x, y, z;
  };
  explicit Electrodes(const std::vector<Entry>& entries) {
    data = new CMEGDataqv();
    // EXPECT is used because the ASSERT macros return from the function, which a constructor does
    // not allow.
    EXPECT_EQ(data->initMEGData(1, static_cast<int>(entries.size()), 4), 1);
    list.addNewData(data);
    // Tests that pass a null dataset let the renderer find it through this list, so a session has
    // to be selected first.
    list.setCurrentSession(0);
    CMDTrialqv* trial = data->getTrialqv(0);
    for (size_t i = 0; i < entries.size(); ++i) {
      CMDChannelqv* c = trial->getChannel(static_cast<int>(i));
      // The geometry type is set before the electrode is fetched and positioned two lines below.
      EXPECT_EQ(c->setGeomType(CMDChannel::geomEEGElectrode), 1);
      c->setChannelType(entries[i].type);
      CEEGelectrodeqv* e = c->getEegElectrode(0);
      e->position[0] = entries[i].x, e->position[1] = entries[i].y, e->position[2] = entries[i].z;
    }
    // Starts with marks limited to the neighbourhood of the slice; a test that wants them on all
    // slices calls setOverlap again.
    setOverlap(*data, 0);
  }
  CArrayMEDataSetqv list;
  CMEGDataqv* data;  // owned by the list
};

// Both corners belong to the rectangle: 164 to 176 covers 13 columns. The result is the number of
// pixels that differ from the colour, so 0 means the area holds nothing else.
int countNot(Canvas& c, int x0, int y0, int x1, int y1, COLORREF colour) {
  int n = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) n += c.dc.GetPixel(x, y) != colour;
  return n;
}

}  // namespace

// The real recording: the reader's sensor positions equal MNE's, and the drawn circles match the
// golden masks of the three planes.
TEST(AtmDta2DRnd2FidCnt03, MegSensorsOfARealRecordingMatchTheGoldenMasks) {
  SORAVEX_REQUIRE_TESTDATA(folder);
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  CDocument doc;
  doc.SetPathName(dir.file("Session.meg"), false);
  CPtrArray datasets;
  CMEGReaderFaceqv reader;
  const std::string ds = folder + "/ctf/somMDYO-18av.ds";
  ASSERT_EQ(reader.readCTFMEGData2HdPa(CString(ds + "/somMDYO-18av.meg4"), &datasets, &doc, nullptr), 1);
  ASSERT_EQ(datasets.GetSize(), 1);
  CArrayMEDataSetqv list;
  CMEGDataqv* data = static_cast<CMEGDataqv*>(datasets[0]);
  // The list becomes the owner of the dataset, while the array filled by the reader still holds
  // the same bare pointer.
  list.addNewData(data);
  list.setCurrentSession(0);
  CMDTrialqv* trial = data->getTrialqv(-1);
  ASSERT_NE(trial, nullptr);
  setOverlap(*data, 0);

  // Maps each sensor name to its row of three coordinates in the golden table; nothing is copied.
  std::map<std::string, const double*> mne;
  for (int i = 0; i < golden::kSensorCount; ++i) mne[golden::kSensorNames[i]] = golden::kSensorPos[i];
  int measuring = 0;
  double worst = 0;
  for (int i = 0; i < trial->getTotalChannel(); ++i) {
    CMDChannelqv* c = trial->getChannel(i);
    if (!c || !c->isMEGMeasureChannel()) continue;
    ++measuring;
    std::string name = afx::utf16ToUtf8(std::u16string_view(c->getSensorTypeName().GetString()));
    // Keeps the part before the first dash, so "A-1" becomes "A", the form the table is keyed by.
    // A name with no dash stays whole, because find then returns npos.
    name = name.substr(0, name.find('-'));
    // Checked before the lookup below, since operator[] would insert a null pointer for an unknown
    // name and the next line would read through it.
    ASSERT_TRUE(mne.count(name)) << name;
    double x, y, z;
    ASSERT_EQ(c->getMEGSensorqv()->getSnsPos(CMEGSensor::hwNone, 0, x, y, z), 1);
    const double* p = mne[name];
    // The largest error along a single axis over the sensors so far, not a distance in space.
    worst = std::max({worst, std::fabs(x - p[0]), std::fabs(y - p[1]), std::fabs(z - p[2])});
  }
  EXPECT_EQ(measuring, golden::kSensorCount);
  EXPECT_LT(worst, 0.05);  // mm; MNE goes through its own device-to-head transform

  // Declared after the list, so the renderer is destroyed before the datasets it points to.
  Scene scene;
  scene.r.setCbfGetMEGData(&list);
  for (const golden::OverlayCase& c : golden::kSensorCases) {
    scene.clear();
    scene.setSlice(c.plane, c.slice);
    // The null dataset makes the renderer take the one from the list set above.
    EXPECT_EQ(scene.r.showMEGSensor(nullptr, &scene.canvas.dc, CRect(), 0, c.plane), 1);
    const MaskDifference d = compareMasks(scene.drawn(), c);
    EXPECT_EQ(d.extraDrawn, 0) << "plane " << c.plane;
    EXPECT_EQ(d.missing, 0) << "plane " << c.plane;
    // This checks the golden table and not the renderer: a case without sensors would prove
    // nothing.
    EXPECT_GT(c.drawn, 0);
  }
  // Only virtual channels: nothing drawn, still 1.
  scene.clear();
  scene.r.setShowVirtChnlOnly(true);
  EXPECT_EQ(scene.r.showMEGSensor(data, &scene.canvas.dc, CRect(), 0, golden::kSensorCases[0].plane), 1);
  EXPECT_EQ(countNot(scene.canvas, 0, 0, golden::kW - 1, golden::kH - 1, kBackground), 0);
  scene.r.setShowVirtChnlOnly(false);

  // The source-imaging workspace places an empty volume around the array.
  ASSERT_GE(data->getFidWorkMeg()->getTotalFiduciaryPts(true), 3);
  EXPECT_EQ(scene.r.setMEG2AnaWHDFids(data), 0);  // the scene's volume has voxels
  CAnaDataqv empty;
  // Just the renderer's pointer changes; the scene still owns its own volume. The null dataset in
  // the next call works because the renderer kept the one from the drawings above.
  scene.r.anaData = &empty;
  EXPECT_EQ(scene.r.setMEG2AnaWHDFids(nullptr), 1);
  EXPECT_EQ(empty.dimX, 256);
  EXPECT_EQ(empty.dimZ, 256);
  double e[6];
  // The six values are low and high per axis, so e[0] and e[1] are the extent in x that the two
  // checks below compare with the cube.
  ASSERT_EQ(data->getSnsDimension(e[0], e[1], e[2], e[3], e[4], e[5], false), 1);
  // The cube spans the array: its corner lies below the array's low x.
  EXPECT_LE(empty.lftPstBtmMm.centreX, e[0]);
  EXPECT_GE(empty.lftPstBtmMm.centreX + 256 * empty.spaceX, e[1]);
  // Takes the local volume away from the renderer and sets up the last case, in which the absence
  // of a volume gives 0.
  scene.r.anaData = nullptr;
  EXPECT_EQ(scene.r.setMEG2AnaWHDFids(data), 0);
}

TEST(AtmDta2DRnd2FidCnt03, ElectrodesAreDrawnWithinOneSliceOfTheCurrentOne) {
  // Coronal slice 60 is z = 10 mm; slices are 2 mm.
  struct Case {
    double z;
    int everySlice;
    bool drawn;
  };
  // In slices of 2 mm the offsets are 1.4, 2, 2, 0.5 and 20. The limit therefore lies above 1.4
  // slices and no higher than 2, and the last case is drawn just because its overlap switch is on.
  const Case cases[] = {{10.0 + 2.8, 0, true}, {10.0 + 4.0, 0, false}, {10.0 - 4.0, 0, false},
                        {10.0 - 1.0, 0, true}, {10.0 + 40.0, 1, true}};
  for (const Case& c : cases) {
    Scene scene;
    scene.setSlice(kPlaneCoronal, 60);
    Electrodes f({{302, 20.0, 30.0, c.z}});
    setOverlap(*f.data, c.everySlice);
    scene.r.setCbfGetMEGData(&f.list);
    // Plane -1 means the current plane. The expected pixels are coronal, so this also relies on a
    // new renderer starting there.
    EXPECT_EQ(scene.r.showElectrode(nullptr, &scene.canvas.dc, CRect(), 0, -1), 1);
    // Centre (170, 190); radius 4 + 1.
    const int ring = countNot(scene.canvas, 164, 184, 176, 196, kBackground);
    EXPECT_EQ(ring > 0, c.drawn) << c.z;
    // The rightmost point of the outline: 170 + 5 = 175.
    EXPECT_EQ(scene.canvas.dc.GetPixel(175, 190) != kBackground, c.drawn) << c.z;
    EXPECT_EQ(scene.canvas.dc.GetPixel(170, 190), kBackground);  // an outline only
  }
}

TEST(AtmDta2DRnd2FidCnt03, ShowAllElectrodesDecidesWhetherReferencesAreDrawn) {
  Scene scene;
  scene.setSlice(kPlaneCoronal, 60);
  // Type 302 is the measuring electrode and 300 the reference. At x = -40 and 40 their centres
  // fall in columns 110 and 190 of row 190, far enough apart for separate count boxes.
  Electrodes f({{302, -40.0, 30.0, 10.0}, {300, 40.0, 30.0, 10.0}});
  scene.r.setCbfGetMEGData(&f.list);
  for (bool all : {true, false}) {
    scene.clear();
    EXPECT_EQ(scene.r.setShowAllElectrodes(all), all);
    ASSERT_EQ(scene.r.showElectrode(f.data, &scene.canvas.dc, CRect(), 0, kPlaneCoronal), 1);
    EXPECT_GT(countNot(scene.canvas, 100, 180, 120, 200, kBackground), 0);            // measuring
    EXPECT_EQ(countNot(scene.canvas, 180, 180, 200, 200, kBackground) > 0, all);      // reference
  }
  EXPECT_EQ(scene.r.updateMEGData(), 1);
  // The list emptied: no dataset and no trial are kept from it.
  f.list.cleanData();
  EXPECT_EQ(scene.r.updateMEGData(), 0);
  EXPECT_EQ(scene.r.megTrial, nullptr);
  EXPECT_EQ(scene.r.showElectrode(nullptr, &scene.canvas.dc, CRect(), 0, kPlaneCoronal), 0);
  // Without dataset or trial: 0 and nothing drawn.
  CAtmDta2DRnd2FidCnt03VirtSns none;
  EXPECT_EQ(none.showElectrode(nullptr, &scene.canvas.dc, CRect(), 0, kPlaneCoronal), 0);
  EXPECT_EQ(none.showMEGSensor(nullptr, &scene.canvas.dc, CRect(), 0, kPlaneCoronal), 0);
  EXPECT_EQ(none.updateMEGData(), 0);
}

TEST(AtmDta2DRnd2FidCnt03, ColouredMarksAreFilledAndTheCallersToolsComeBack) {
  Scene scene;
  scene.setSlice(kPlaneCoronal, 60);
  Electrodes f({{302, 20.0, 30.0, 10.0}});
  CPen callerPen(PS_SOLID, 3, RGB(9, 9, 9));
  CBrush callerBrush(RGB(8, 8, 8));
  scene.canvas.dc.SelectObject(&callerPen);
  scene.canvas.dc.SelectObject(&callerBrush);
  // The sample value is 50 in both passes. With the switch at 0 it has no effect and the mark is
  // plain grey; with 1 the fill takes another colour.
  for (int active : {0, 1}) {
    CDatasetDisplay s = f.data->getDisplaySettings();
    s.sensors.showActiveSensors = active;
    f.data->setDisplaySettings(s);
    f.data->getTrialqv(0)->getChannel(0)->getDataWave()[0] = 50.0;
    scene.clear();
    // The fourth argument is 1 here and fills the mark. The outline tests pass 0 and find the
    // background at the centre.
    ASSERT_EQ(scene.r.showElectrode(f.data, &scene.canvas.dc, CRect(), 1, kPlaneCoronal), 1);
    const COLORREF centre = scene.canvas.dc.GetPixel(170, 190);
    EXPECT_NE(centre, kBackground);
    if (!active) EXPECT_EQ(centre, RGB(125, 125, 125));
    else EXPECT_NE(centre, RGB(125, 125, 125));
    // Compares addresses, so the very objects the caller selected must be back, not equal ones.
    EXPECT_EQ(scene.canvas.dc.GetCurrentPen(), &callerPen);
    EXPECT_EQ(scene.canvas.dc.GetCurrentBrush(), &callerBrush);
  }
}

TEST(AtmDta2DRnd2FidCnt03, SphereCutsMatchTheGoldenMasks) {
  for (const golden::OverlayCase& c : golden::kSphereCases) {
    Scene scene;
    scene.setSlice(c.plane, c.slice);
    double xyzr[4] = {golden::kSphere[0], golden::kSphere[1], golden::kSphere[2], golden::kSphere[3]};
    EXPECT_EQ(scene.r.showSphereXYZR(&scene.canvas.dc, CRect(), xyzr, c.plane), 1);
    const MaskDifference d = compareMasks(scene.drawn(), c);
    EXPECT_EQ(d.extraDrawn, 0) << c.plane << " " << c.slice;
    EXPECT_EQ(d.missing, 0) << c.plane << " " << c.slice;
    // Ties an empty picture to an empty golden list, for a slice that the sphere does not reach.
    EXPECT_EQ(d.drawnCount > 0, c.count > 0);
  }
}

TEST(AtmDta2DRnd2FidCnt03, StoredSpheresHiddenSpheresAndBadArguments) {
  Scene scene;
  // The cut radius follows from the sphere radius 50 and the distance 30: sqrt(2500 - 900) = 40.
  scene.setSlice(kPlaneCoronal, 67);  // z = 24: 30 mm from the centre, cut radius 40
  CSphereqv s;
  s.setSphere(golden::kSphere[0], golden::kSphere[1], golden::kSphere[2], golden::kSphere[3]);
  EXPECT_EQ(scene.r.showEegSphere(&scene.canvas.dc, CRect(), nullptr, -1), 0);  // none kept yet
  EXPECT_EQ(scene.r.showEegSphere(&scene.canvas.dc, CRect(), &s, -1), 1);
  // The renderer keeps the address and not a copy. A later change to s therefore reaches it, which
  // the hidden-sphere check below depends on. The EEG and MEG spheres are kept in separate
  // pointers.
  EXPECT_EQ(scene.r.eegSphere, &s);
  EXPECT_EQ(scene.r.showSphere(&scene.canvas.dc, CRect(), &s, -1), 1);
  EXPECT_EQ(scene.r.megSphere, &s);
  const auto first = scene.drawn();
  // Cut radius 40 around (160, 180): the widest row spans 120 to 200.
  EXPECT_TRUE(first[180 * golden::kW + 120] || first[180 * golden::kW + 121]);
  EXPECT_FALSE(first[180 * golden::kW + 160]);
  scene.clear();
  // Hides the sphere through the object itself. The null argument below then finds the kept
  // sphere, draws nothing and gives 0.
  s.sphereFlag1 = 0;
  EXPECT_EQ(scene.r.showEegSphere(&scene.canvas.dc, CRect(), nullptr, -1), 0);
  EXPECT_EQ(countNot(scene.canvas, 0, 0, golden::kW - 1, golden::kH - 1, kBackground), 0);
  EXPECT_EQ(scene.r.showEegSphereXYZR(&scene.canvas.dc, CRect(), nullptr, -1), 0);
  EXPECT_EQ(scene.r.showROIDewar_Sphere(&scene.canvas.dc, CRect(), nullptr, -1), 0);
  // The box sphere: centre in the box, radius the mean half extent: the golden sphere again.
  double box[6] = {-40, 60, -10, 90, -56, 44};
  scene.clear();
  EXPECT_EQ(scene.r.showROIEegArray_Sphere(&scene.canvas.dc, CRect(), box, kPlaneCoronal), 1);
  const auto again = scene.drawn();
  // An exact comparison without the one-pixel tolerance. The first picture held the EEG and MEG
  // outlines on top of each other, so one outline has to cover the same pixels.
  EXPECT_EQ(again, first);
  // A volume without head coordinates gets them first: centred, its corner at -110 mm.
  scene.volume->originKind = -1;
  scene.volume->lftPstBtmMm.setSphere(0, 0, 0, 0);
  EXPECT_EQ(scene.r.showROIDewar_Sphere(&scene.canvas.dc, CRect(), box, kPlaneCoronal), 1);
  EXPECT_EQ(scene.volume->originKind, 0);
  // Centring puts the corner at minus half the extent, here 220 / 2 = 110 mm.
  EXPECT_DOUBLE_EQ(scene.volume->lftPstBtmMm.centreX, -110.0);
  scene.r.anaData = nullptr;
  EXPECT_EQ(scene.r.showROIEegArray_Sphere(&scene.canvas.dc, CRect(), box, kPlaneCoronal), 0);
}

TEST(AtmDta2DRnd2FidCnt03, RegionBoxesAreCutStrictlyInsideTheirExtent) {
  Scene scene;
  scene.setSlice(kPlaneCoronal, 60);  // z = 10
  struct Case {
    double zLow, zHigh;
    bool drawn;
  };
  // With the slice at 10 mm, a box that starts or ends exactly there is not cut; one that starts
  // at 9.9 is.
  const Case cases[] = {{10.0, 50.0, false}, {-30.0, 10.0, false}, {9.9, 50.0, true}};
  for (const Case& c : cases) {
    scene.clear();
    double box[6] = {-40, 40, 0, 60, c.zLow, c.zHigh};
    EXPECT_EQ(scene.r.showEegArrayROI(&scene.canvas.dc, CRect(), box, -1), 1);
    // Column 110 is the edge at x = -40, and row 200 is y = 20, inside the box's 0 to 60.
    EXPECT_EQ(scene.canvas.dc.GetPixel(110, 200) == RGB(0, 255, 0), c.drawn) << c.zLow;  // left edge
  }
  double box[6] = {-40, 40, 0, 60, -30, 50};
  EXPECT_EQ(scene.r.showEegArrayROI(&scene.canvas.dc, CRect(), nullptr, -1), 0);
  EXPECT_EQ(scene.r.showSnsDewarROI(&scene.canvas.dc, CRect(), box, 13), 0);
  // A dataset's region shape 1 draws a circle: box 80 x 60 px gives radius (80 + 60) / 4 = 35
  // about (150, 190), in the dataset's colour.
  Electrodes f({{302, 0, 0, 0}});
  CDewarRegion region = f.data->getDewarRegion();
  region.shape = 1;
  region.colour = RGB(200, 10, 20);
  f.data->setDewarRegion(region);
  // Called for its side effect: it leaves f.data as the renderer's dataset. The region call below
  // has no dataset argument and takes shape and colour from there. The marks it draws are wiped by
  // the clear that follows.
  scene.r.showElectrode(f.data, &scene.canvas.dc, CRect(), 0, kPlaneCoronal);
  scene.clear();
  EXPECT_EQ(scene.r.showSnsDewarROI(&scene.canvas.dc, CRect(), box, kPlaneCoronal), 1);
  EXPECT_EQ(scene.canvas.dc.GetPixel(110, 200), kBackground);  // no rectangle
  EXPECT_GT(countNot(scene.canvas, 184, 188, 186, 192, kBackground), 0);  // (150 + 35, 190)
  EXPECT_EQ(countNot(scene.canvas, 140, 180, 160, 200, kBackground), 0);
  // The circle's edge may round to either neighbour of column 185, so one match among the three is
  // enough.
  EXPECT_EQ(scene.canvas.dc.GetPixel(185, 190) == RGB(200, 10, 20) ||
                scene.canvas.dc.GetPixel(184, 190) == RGB(200, 10, 20) ||
                scene.canvas.dc.GetPixel(186, 190) == RGB(200, 10, 20),
            true);
  // f is destroyed before scene, being declared later, so the renderer drops its dataset pointer
  // first.
  scene.r.megData = nullptr;
}

namespace {

// A dataset of one trial with SEEG probes.
struct Probes {
  Probes() {
    data = new CMEGDataqv();
    EXPECT_EQ(data->initMEGData(1, 1, 4), 1);
    list.addNewData(data);
    list.setCurrentSession(0);
    trial = data->getTrialqv(0);
  }
  // Returns the pointer it handed to the trial, so that a test can still change size, visibility
  // or contacts after adding. Callers do not delete it.
  CSeegProbeqv* add(const double base[3], const double tip[3]) {
    auto* p = new CSeegProbeqv();
    for (int k = 0; k < 3; ++k) p->basePoint[k] = base[k], p->tipPoint[k] = tip[k];
    trial->addSeegProbe(p);
    return p;
  }
  CArrayMEDataSetqv list;
  CMEGDataqv* data;
  CMDTrialqv* trial;
};

}  // namespace

TEST(AtmDta2DRnd2FidCnt03, ProbeSegmentsMatchTheGoldenMasks) {
  for (const golden::OverlayCase& c : golden::kProbeCases) {
    Scene scene;
    scene.setSlice(c.plane, c.slice);
    Probes f;
    CSeegProbeqv* p = f.add(golden::kProbe[0], golden::kProbe[1]);
    p->probeSize2D = 1;
    scene.r.setCbfGetMEGData(&f.list);
    EXPECT_EQ(scene.r.showSeegProbe(nullptr, &scene.canvas.dc, CRect(), c.plane), 1);
    MaskDifference d = compareMasks(scene.drawn(), c);
    EXPECT_EQ(d.extraDrawn, 0) << c.plane << " " << c.slice;
    EXPECT_EQ(d.missing, 0) << c.plane << " " << c.slice;
    EXPECT_EQ(d.drawnCount > 0, c.count > 0) << c.plane << " " << c.slice;
    // The same probe given tip first is the same shaft.
    scene.clear();
    // Swaps the ends in place on the probe already in the trial. The cut must not depend on which
    // end is nearer the slice.
    for (int k = 0; k < 3; ++k) std::swap(p->basePoint[k], p->tipPoint[k]);
    scene.r.showSeegProbe(nullptr, &scene.canvas.dc, CRect(), c.plane);
    d = compareMasks(scene.drawn(), c);
    EXPECT_EQ(d.extraDrawn + d.missing, 0) << "reversed " << c.plane << " " << c.slice;
  }
}

TEST(AtmDta2DRnd2FidCnt03, ProbesInTheSlicePlaneHiddenProbesAndTheAllSlicesSwitch) {
  Scene scene;
  scene.setSlice(kPlaneCoronal, 60);  // z = 10, slab 8 to 12
  Probes f;
  // This probe lies at z = 10, inside the slab, so its visible flag alone keeps it out of the
  // picture.
  const double hiddenBase[3] = {-60, 0, 10}, hiddenTip[3] = {-60, 80, 10};
  CSeegProbeqv* hidden = f.add(hiddenBase, hiddenTip);
  hidden->visible = 0;
  const double inPlaneBase[3] = {-20, 20, 11}, inPlaneTip[3] = {40, 20, 11};
  f.add(inPlaneBase, inPlaneTip);
  // Runs along z from 60 to 90 mm, outside the slab, and projects to the single point (150, 260).
  const double farBase[3] = {0, -40, 60}, farTip[3] = {0, -40, 90};
  f.add(farBase, farTip);
  CPen callerPen(PS_SOLID, 1, RGB(9, 9, 9));
  CBrush callerBrush(RGB(8, 8, 8));
  scene.canvas.dc.SelectObject(&callerPen);
  scene.canvas.dc.SelectObject(&callerBrush);
  ASSERT_EQ(scene.r.showSeegProbe(f.data, &scene.canvas.dc, CRect(), kPlaneCoronal), 1);
  // The probe in the slab is drawn whole from x = -20 to 40 (pixels 130 to 190, row 200).
  EXPECT_EQ(scene.canvas.dc.GetPixel(131, 200), RGB(0, 0, 250));
  EXPECT_EQ(scene.canvas.dc.GetPixel(189, 200), RGB(0, 0, 250));
  EXPECT_EQ(countNot(scene.canvas, 88, 130, 92, 219, kBackground), 0);  // hidden
  EXPECT_EQ(countNot(scene.canvas, 148, 255, 152, 265, kBackground), 0);  // beyond the slab
  EXPECT_EQ(scene.canvas.dc.GetCurrentPen(), &callerPen);
  EXPECT_EQ(scene.canvas.dc.GetCurrentBrush(), &callerBrush);
  // Probes on all slices: every shown probe whole.
  setOverlap(*f.data, 0, 0, 1);
  scene.clear();
  scene.r.showSeegProbe(f.data, &scene.canvas.dc, CRect(), kPlaneCoronal);
  EXPECT_GT(countNot(scene.canvas, 148, 255, 152, 265, kBackground), 0);
  EXPECT_EQ(countNot(scene.canvas, 88, 130, 92, 219, kBackground), 0);
  // No probes or no trial: 0.
  Probes empty;
  EXPECT_EQ(scene.r.showSeegProbe(empty.data, &scene.canvas.dc, CRect(), kPlaneCoronal), 0);
  EXPECT_EQ(scene.r.showSeegContact(empty.data, &scene.canvas.dc, CRect(), kPlaneCoronal), 0);
  CAtmDta2DRnd2FidCnt03VirtSns none;
  EXPECT_EQ(none.showSeegProbe(nullptr, &scene.canvas.dc, CRect(), kPlaneCoronal), 0);
}

TEST(AtmDta2DRnd2FidCnt03, ContactsWithinOneSliceAndTheirRadius) {
  struct Case {
    double z;  // coronal slice 60 is z = 10 .. 12
    int radius, allSlices;
    bool drawn;
  };
  // Contacts at 8 and 13 mm are drawn and those at 7.5 and 14 are not: the slice from 10 to 12 is
  // widened by one slice of 2 mm on each side, with its upper end excluded.
  const Case cases[] = {{10.0 + 3.0, 2, 0, true}, {10.0 + 4.0, 2, 0, false}, {10.0 - 2.0, 2, 0, true},
                        {10.0 - 2.5, 2, 0, false}, {10.0 + 40.0, 2, 1, true}, {10.0, 0, 0, true}};
  for (const Case& c : cases) {
    Scene scene;
    scene.setSlice(kPlaneCoronal, 60);
    Probes f;
    const double base[3] = {0, 0, 0}, tip[3] = {0, 0, 1};
    CSeegProbeqv* p = f.add(base, tip);
    // Both contacts go to the same spot, so they make one circle and neither leaves a mark
    // elsewhere in the counted area.
    p->getContact(0)->pos[0] = 20, p->getContact(0)->pos[1] = 30, p->getContact(0)->pos[2] = c.z;
    p->getContact(1)->pos[0] = 20, p->getContact(1)->pos[1] = 30, p->getContact(1)->pos[2] = c.z;
    p->contactSize2D = c.radius;
    p->contactPenSize = 1;
    setOverlap(*f.data, 0, c.allSlices, 0);
    ASSERT_EQ(scene.r.showSeegContact(f.data, &scene.canvas.dc, CRect(), -1), 1);
    // A radius of 0 is drawn as 1, so the contact stays visible.
    const int r = std::max(1, c.radius);
    EXPECT_EQ(countNot(scene.canvas, 165, 185, 175, 195, kBackground) > 0, c.drawn) << c.z;
    if (c.drawn) {
      EXPECT_EQ(scene.canvas.dc.GetPixel(170 + r, 190), RGB(250, 0, 250)) << c.z;
      // Starts two pixels past the edge to leave room for rounding: column 174 for radius 2 and
      // 173 for radius 1.
      EXPECT_EQ(countNot(scene.canvas, 170 + r + 2, 185, 175, 195, kBackground), 0);
    }
    // At radius 1 the outline lies right against the centre, so the hollow check is made from
    // radius 2 on.
    if (c.radius >= 2) EXPECT_EQ(scene.canvas.dc.GetPixel(170, 190), kBackground);  // not filled
  }
}

TEST(AtmDta2DRnd2FidCnt03, EegArrayPlacementNeedsAVolumeFiducialsAndAnArray) {
  Electrodes f({{302, -60, 40, 0}, {302, 60, 40, 0}, {302, 0, 90, -50}});
  CAtmDta2DRnd2FidCnt03VirtSns r;
  EXPECT_EQ(r.setEEG2AnaWHDFids(f.data), 0);  // no volume
  CAnaDataqv empty;
  r.anaData = &empty;
  // The volume is there now, but the placement still gives 0 until the three head points are set.
  EXPECT_EQ(r.setEEG2AnaWHDFids(f.data), 0);  // no working fiducials yet
  // The pointer leads to the dataset's own working points, so the three settings below take effect
  // without storing anything back.
  CFiducialqv* fids = f.data->getFidWorkEeg();
  fids->setNasionf(0, 40, -90);
  fids->setLeftEarf(-70, 30, 0);
  fids->setRightEarf(70, 30, 0);
  EXPECT_EQ(r.setEEG2AnaWHDFids(f.data), 1);
  EXPECT_EQ(empty.dimX, 256);
  EXPECT_EQ(empty.dimY, 256);
}
