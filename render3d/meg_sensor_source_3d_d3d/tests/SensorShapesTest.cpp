// The sensor array drawn on an engine with every light off, so that a pixel is the emissive
// plus the ambient colour of what covers it: coils at their positions in their value colours (a
// channel the filter drops neither drawn nor coloured), electrodes in the EEG scale, SEEG
// shafts and contacts in their colours; and the shape choices that need no device.
#include "render3d/meg_sensor_source_3d_d3d/StatD3DMqv.h"

#include "core/sensors/electric/EEGelectrode.h"
#include "core/sensors/electric/SeegProbe.h"
#include "core/sensors/magnetic/MegSquid.h"
#include "d3d11gl/EglContextProvider.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/d3d_11/tests/EngineOnProvider.h"
#include "render3d/meg_sensor_source_3d_d3d/tests/SensorDataset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 64, kHeight = 48;

// Bytes of a colour component in 0..1.
int byteOf(double f) { return int(std::lround(f * 255.0)); }

class SensorShapesOnEngine : public enginetest::EngineOnProvider {
 protected:
  void SetUp() override {
    enginetest::EngineOnProvider::SetUp();
    if (IsSkipped()) return;
    engine.reset();
    window.ShowWindow(SW_SHOW);
    control = std::make_unique<CStatD3DMqv>();
    ASSERT_TRUE(control->Create(CString("").GetString(), WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), &window,
                                1000));
    ASSERT_EQ(control->snsSrc3Dinit(&window), 1);
    control->setCbfGetMEGData(&data.list);
    CM3Dqv& e = *control->m_pM3D;
    e.setClearColor255(0, 0, 0);
    e.m_bShowXYZ = 0;
    for (MeLIGHT11& l : e.m_light.m_light.meLit) l.bOnOff = 0;
    ambient(0);

    // Sensors 150 mm left and right of the centre, spheres 60 across, no directions; every
    // value on the standard scale 0..510 (one entry per unit).
    place(0, -150, 0, 0);
    place(2, 150, 0, 0);
    data.data->setGoodChnl4Alltrials(5, 0);
    CDatasetDisplay d = data.data->getDisplaySettings();
    d.kept.afterSensorSwitches[0] = 1;  // colour by value
    d.kept.afterSensorSwitches[1] = 0;  // no directions
    d.sensors.coilSize3D = 60;
    d.electrodes.size = 40;
    d.electrodes.showSeegContacts = 1;
    data.data->setDisplaySettings(d);
    for (int kind : {0, 1}) {
      CSnsColourScale3D s;
      s.stdMin = 0;
      s.stdMax = 510;
      ASSERT_TRUE(CStatD3DM01Basic::setColourScale3D(data.data, kind, s));
    }
    control->m_iCoilShape = 1;
  }
  void TearDown() override {
    control.reset();
    enginetest::EngineOnProvider::TearDown();
  }
  void ambient(float a) { control->m_pM3D->m_light.m_light.globalAmbient = {a, a, a, 1}; }
  void place(int channel, double x, double y, double z) {
    CMEGSensorqv* sensor = data.data->getMDTrial(0)->getChannel(channel)->getMEGSensorqv();
    ASSERT_NE(sensor, nullptr);
    sensor->setSnsPos(CMEGSensor::hwNone, 0, x, y, z);
  }
  void fill(int channel, double v) {
    double* s = data.data->getMDTrial(0)->getChannMEGData(channel);
    for (int i = 0; i < 8; ++i) s[i] = v;
  }
  CEEGelectrodeqv* electrode(int channel, double x, double y) {
    CMDChannelqv* c = data.data->getMDTrial(0)->getChannel(channel);
    EXPECT_EQ(c->setGeomType(CMDChannel::geomEEGElectrode), 1);
    CEEGelectrodeqv* e = c->getEegElectrode(0);
    if (e) {
      e->position[0] = x;
      e->position[1] = y;
      e->position[2] = 0;
    }
    return e;
  }
  template <class Draw>
  void frame(Draw draw) {
    CM3Dqv& e = *control->m_pM3D;
    ASSERT_EQ(e.rendB(), 0);
    draw();
    e.rendE();
    p = enginetest::pixels(e.m_pd3dDevice.Get(), e.m_pImmediateContext.Get(), e.m_pBackBuffer.Get());
    ASSERT_EQ(p.size(), size_t(kWidth) * kHeight);
  }
  // The pixel where a point of the z = 0 plane shows: 512 mm in front of the eye with a 45 degree
  // view, 48 pixels high.
  std::uint32_t at(double x, double y) const {
    const double mmPerPixel = 512 * std::tan(M_PI / 8) / (kHeight / 2);
    const int col = int(kWidth / 2 + x / mmPerPixel), row = int(kHeight / 2 + y / mmPerPixel);
    return p[size_t(row) * kWidth + col] & 0xFFFFFFu;
  }
  static void expectRgb(std::uint32_t pixel, int r, int g, int b, const char* what) {
    EXPECT_NEAR(int(pixel & 0xFF), r, 1) << what;
    EXPECT_NEAR(int((pixel >> 8) & 0xFF), g, 1) << what;
    EXPECT_NEAR(int((pixel >> 16) & 0xFF), b, 1) << what;
  }

  std::unique_ptr<CStatD3DMqv> control;
  sensortest::DatasetList data;
  std::vector<std::uint32_t> p;
};

TEST_P(SensorShapesOnEngine, CoilsShowAtTheirPositionsInTheirValueColours) {
  fill(0, 300.5);   // positive entry 300: (1, 45/256, 0)
  fill(2, -100.5);  // negative entry 100: (0, 0, 100/256)
  frame([&] { ASSERT_EQ(control->drawDewarSns(data.data), 1); });
  expectRgb(at(-150, 0), 255, byteOf(45 / 256.0), 0, "left coil");
  expectRgb(at(150, 0), 0, 0, byteOf(100 / 256.0), "right coil");
  EXPECT_EQ(at(0, 0), 0u);
  EXPECT_EQ(at(-150, 100), 0u);

  // A channel the filter drops is neither drawn nor coloured, also when it is current: the next
  // coil keeps its own colour.
  data.data->setGoodChnl4Alltrials(0, 0);
  frame([&] { ASSERT_EQ(control->drawDewarSns(data.data), 1); });
  EXPECT_EQ(at(-150, 0), 0u);
  expectRgb(at(150, 0), 0, 0, byteOf(100 / 256.0), "right coil");

  // Sensors hidden: nothing drawn, and that is no failure.
  CDatasetDisplay d = data.data->getDisplaySettings();
  d.sensors.showSensors = 0;
  data.data->setDisplaySettings(d);
  frame([&] { ASSERT_EQ(control->drawDewarSns(data.data), 1); });
  EXPECT_EQ(at(150, 0), 0u);
}

TEST_P(SensorShapesOnEngine, OneCoilOrAllAndTheSelectCrossOfSixCoilSizes) {
  // The right sensor gets two more coils, above and below its first.
  CMEGSensorqv* sensor = data.data->getMDTrial(0)->getChannel(2)->getMEGSensorqv();
  sensor->getSquidModel()->coilCount = 3;
  ASSERT_EQ(sensor->getTotalCoils(), 3);
  sensor->getCoil(1)->setCoilPosition(150, 120, 0);
  sensor->getCoil(2)->setCoilPosition(150, -120, 0);
  fill(2, 400.5);
  frame([&] { ASSERT_EQ(control->drawDewarSns(data.data), 1); });
  EXPECT_NE(at(150, 0), 0u);
  EXPECT_EQ(at(150, 120), 0u);
  EXPECT_EQ(at(150, -120), 0u);
  control->m_iShowAllCoils = 1;
  frame([&] { ASSERT_EQ(control->drawDewarSns(data.data), 1); });
  for (double y : {0.0, 120.0, -120.0}) expectRgb(at(150, y), 255, byteOf(145 / 256.0), 0, "every coil");

  // The cross on the current channel (the left one) along y, 6 x 20 = 120 long: it reaches 50
  // above the coil but not 70.
  control->m_iShowAllCoils = 0;
  CDatasetDisplay d = data.data->getDisplaySettings();
  d.sensors.coilSize3D = 20;
  d.sensors.directionMarkSizes3D[1] = 12;  // the line size: the cross's diameter
  data.data->setDisplaySettings(d);
  frame([&] { ASSERT_EQ(control->drawDewarSns(data.data), 1); });
  EXPECT_EQ(at(-150, 50), 0u);
  control->m_iShowMegSelMark = 1;
  frame([&] { ASSERT_EQ(control->drawDewarSns(data.data), 1); });
  EXPECT_NE(at(-150, 50), 0u);
  EXPECT_NE(at(-150, -50), 0u);
  EXPECT_EQ(at(-150, 75), 0u);
  EXPECT_EQ(at(150, 50), 0u);  // only the current channel has one
}

TEST_P(SensorShapesOnEngine, ElectrodesTakeTheEegScaleAndTheirOwnMesh) {
  ASSERT_NE(electrode(3, 0, 120), nullptr);   // measuring
  ASSERT_NE(electrode(4, 0, -120), nullptr);  // a reference
  fill(3, 200.5);
  fill(4, -50.5);
  control->m_iCoilShape = 2;  // the coil's torus does not change the electrode's sphere
  frame([&] { ASSERT_EQ(control->drawArayElt(data.data), 1); });
  expectRgb(at(0, 120), byteOf(200 / 256.0), 0, 0, "measuring electrode");
  EXPECT_EQ(at(0, -120), 0u);
  control->m_iAllEegChnl = 1;
  control->m_iEltShape = 0;
  frame([&] { ASSERT_EQ(control->drawArayElt(data.data), 1); });
  expectRgb(at(0, -120), 0, 0, byteOf(50 / 256.0), "reference electrode, a cube");
}

TEST_P(SensorShapesOnEngine, SeegShaftsAndContactsInTheirColours) {
  auto* probe = new CSeegProbeqv;
  probe->basePoint[0] = -150, probe->basePoint[1] = 100, probe->basePoint[2] = 0, probe->basePoint[3] = 30;
  probe->tipPoint[0] = 100, probe->tipPoint[1] = 100, probe->tipPoint[2] = 0, probe->tipPoint[3] = 10;
  probe->extendPoint[0] = 140, probe->extendPoint[1] = 100, probe->extendPoint[2] = 0;
  probe->probeColor = RGB(0, 250, 0);
  probe->contactColor = RGB(250, 0, 250);
  probe->contactSize3D = 40;
  probe->cleanContacts();
  auto* contact = new SEEG_CONTACT;
  contact->pos[0] = 0, contact->pos[1] = -100, contact->pos[2] = 0;
  probe->contacts.Add(contact);
  auto* hidden = new CSeegProbeqv;
  hidden->visible = 0;
  hidden->showContacts = 0;
  hidden->basePoint[0] = -150, hidden->basePoint[1] = -180, hidden->basePoint[3] = 30;
  hidden->tipPoint[0] = 150, hidden->tipPoint[1] = -180;
  CMDTrialqv* trial = data.data->getMDTrial(0);
  trial->addSeegProbe(hidden);  // skipped without ending the loop
  trial->addSeegProbe(probe);

  // Materials from the colours (bytes / 256) show through a full global ambient.
  ambient(1);
  frame([&] {
    ASSERT_EQ(control->drawAraySeegProbes(data.data), 1);
    ASSERT_EQ(control->drawAraySeegContact(data.data), 1);
  });
  expectRgb(at(0, 100), 0, byteOf(250 / 256.0), 0, "shaft");
  expectRgb(at(0, -100), byteOf(250 / 256.0), 0, byteOf(250 / 256.0), "contact");
  EXPECT_EQ(at(0, -180), 0u);
  EXPECT_EQ(at(0, 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(Profiles, SensorShapesOnEngine,
                         ::testing::Values(d3d11gl::GLProfile::Core, d3d11gl::GLProfile::Compatibility),
                         d3d11gltest::profileName);

TEST(SensorShapes, ShapeTogglesAndDrawingsWithoutEngineOrData) {
  CStatD3DMqv c;
  for (int want : {0, 1, 2}) {
    ASSERT_EQ(c.toggleMegSnsShape(), 1);
    EXPECT_EQ(c.m_iCoilShape, want);
  }
  ASSERT_EQ(c.toggleEegEltShape(), 1);
  EXPECT_EQ(c.m_iEltShape, 0);
  ASSERT_EQ(c.toggleEegEltShape(), 1);
  EXPECT_EQ(c.m_iEltShape, 1);

  EXPECT_EQ(c.drawSnsCoils(nullptr, 1), 0);
  EXPECT_EQ(c.drawElectrode(nullptr, 0), 0);
  EXPECT_EQ(c.drawSeegProbe(nullptr), 0);
  // Without a dataset bound the drawings fail; with one but no engine the MEG sensors cannot be
  // shaped.
  EXPECT_EQ(c.drawDewarSns(nullptr), 0);
  EXPECT_EQ(c.drawArayElt(nullptr), 0);
  sensortest::DatasetList data;
  EXPECT_EQ(c.drawDewarSns(data.data), 0);
  EXPECT_EQ(c.m_pMEGData, data.data);
  // A sensor whose coil 0 is missing is refused; with every coil shown its coils are walked.
  CMEGSensorqv empty;
  EXPECT_EQ(c.drawSnsCoils(&empty, 0), 0);
  c.m_iShowAllCoils = 1;
  EXPECT_EQ(c.drawSnsCoils(&empty, 0), 1);
}

}  // namespace
