// The coils of the real CTF recording against the independent reader's: the first coil of every
// MEG and reference channel, in the dewar frame and in the head frame.
#include "readers/ctf/MEGReaderFace.h"

#include "afxui/Document.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "core/sensors/magnetic/MegSquid.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "testsupport/Json.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>

namespace {

std::string u8(const CString& s) { return s.toUtf8(); }

// File (x, y, z) in the system's axes: (y, z, -x).
std::array<double, 3> systemAxes(const testsupport::json::Value& v) {
  return {v[1].number, v[2].number, -v[0].number};
}

// The independent reader keeps the coils in the dewar frame and gives the transform to the head
// frame; ours hold both frames as the resource file writes them, in millimetres, and work in the
// head frame.
TEST(CtfCoilPositions, FirstCoilsLieWhereTheIndependentReaderPutsThemInBothFrames) {
  SORAVEX_REQUIRE_TESTDATA(data);
  testsupport::json::Value golden;
  {
    std::string path = SORAVEX_CTF_REFERENCE_DIR;
    path += "/somMDYO-18av.coils.json";
    const std::vector<unsigned char> bytes = testsupport::readFileBytes(path);
    ASSERT_TRUE(testsupport::json::parse(std::string(bytes.begin(), bytes.end()), golden)) << "goldens unreadable";
  }
  const testsupport::json::Value& expected = golden["channels"];
  ASSERT_GT(expected.size(), 0u);
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  CDocument doc;
  doc.SetPathName(dir.file("Session.meg"), false);
  CPtrArray array;
  CMEGReaderFaceqv face;
  ASSERT_EQ(face.readCTFMEGData2HdPa(CString(data + "/ctf/somMDYO-18av.ds/somMDYO-18av.meg4"), &array, &doc, nullptr), 1);
  ASSERT_EQ(array.GetSize(), 1);
  std::unique_ptr<CMEGDataqv> dataset(static_cast<CMEGDataqv*>(array[0]));
  CMDTrialqv* trial = dataset->getTrialqv(0);
  ASSERT_NE(trial, nullptr);
  // Channels by name, with and without the resource file's "-606" suffix.
  std::map<std::string, CMDChannelqv*> byName;
  for (int k = 0; k < trial->getTotalChannel(); ++k) {
    const std::string name = u8(trial->getChannel(k)->getSensorTypeName());
    byName[name] = trial->getChannel(k);
    byName[name.substr(0, name.find('-'))] = trial->getChannel(k);
  }
  for (size_t i = 0; i < expected.size(); ++i) {
    const testsupport::json::Value& e = expected[i];
    const std::string& name = e["name"].text;
    SCOPED_TRACE(name);
    ASSERT_EQ(byName.count(name.substr(0, name.find('-'))), 1u);
    CMDChannelqv* ch = byName[name.substr(0, name.find('-'))];
    CMEGSensorqv* sensor = ch->getMEGSensorqv();
    ASSERT_NE(sensor, nullptr);
    const CMegSquidqv* squid = sensor->getSquidModel();
    ASSERT_NE(squid, nullptr);
    // The independent reader places an off-diagonal reference gradiometer midway between its
    // coils, and turns a normal round where the proper gain is positive: normals are compared
    // as lines.
    const int coils = e["between_coils"].flag ? 2 : 1;
    struct Frame {
      const CMagCoilqv* bank;
      const char* pos;
      const char* normal;
    };
    for (const Frame& f : {Frame{squid->dewarCoils, "dewar_pos", "dewar_normal"},
                           Frame{squid->headCoils, "head_pos", "head_normal"},
                           Frame{squid->workCoils, "head_pos", "head_normal"}}) {
      SCOPED_TRACE(f.pos);
      const std::array<double, 3> pos = systemAxes(e[f.pos]), normal = systemAxes(e[f.normal]);
      double along = 0.0;
      for (size_t k = 0; k < 3; ++k) {
        double centre = 0.0;
        for (int c = 0; c < coils; ++c) centre += f.bank[c].posP4[k] / coils;
        // The independent reader moves the coils between frames itself: 1 um apart.
        EXPECT_NEAR(centre, pos[k], 1e-3) << "axis " << k;
        along += f.bank[0].oriP4[k] * normal[k];
      }
      EXPECT_NEAR(std::fabs(along), 1.0, 1e-9);
    }
  }
}

}  // namespace
