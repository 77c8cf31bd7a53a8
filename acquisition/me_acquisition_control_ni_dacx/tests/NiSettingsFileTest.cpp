// The NI settings file (.rcdNi) and the device archive against byte fixtures: the stored bytes,
// loading, wrong tags and versions, every truncation and a hostile list count; the save name.
#include "acquisition/me_acquisition_control_ni_dacx/MeDeviceNI9205.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "afx/Archive.h"
#include "afx/File.h"
#include "acquisition/me_acquisition_control_ni_dacx/tests/NiDevTestUtil.h"
#include "testsupport/TestSupport.h"

namespace {

#include "acquisition/me_acquisition_control_ni_dacx/tests/data/NiSettingsFixture.inc"

using Bytes = std::vector<unsigned char>;

// Copies n bytes of a raw fixture array into a vector, so that a test can damage or shorten its
// own copy and leave the fixture whole for the next one.
Bytes bytesOf(const unsigned char* data, size_t n) { return Bytes(data, data + n); }

using MessageRecorder = testsupport::MessageBoxRecorder;
using nidev_testing::textsOf;

Bytes fileBytes(const CString& path) { return testsupport::readFileBytes(path.toUtf8()); }

// Returns the path as a CString, so the call can stand directly as the file argument of a load.
CString writeFile(const testsupport::TempDir& dir, const std::string& name, const Bytes& bytes) {
  testsupport::writeFileBytes(dir.file(name).toUtf8(), bytes);
  return dir.file(name);
}

// What a default record holds, to see that a refused load changed nothing.
struct Snapshot {
  int link;
  CString systemName;
  int curGeom;
  int eeg;
  double scale;
  // The two lists are compared by pointer: equality means the record still holds the same geometry
  // objects in the same order. A value changed inside one of those objects would not show.
  std::vector<CAcqChnlGeomqv*> meg32;
  std::vector<CAcqChnlGeomqv*> eeg32;
  static Snapshot of(CMeDeviceNI9205qv& d) {
    Snapshot s{d.m_nLinkType, d.m_sSystemName, d.m_nCurGeom, d.m_nEEG, d.m_dScale, {}, {}};
    for (uint32_t i = 0; i < d.m_arrGeomMeg32.Size(); ++i) s.meg32.push_back(d.m_arrGeomMeg32[i]);
    for (uint32_t i = 0; i < d.m_arrGeomEeg32.Size(); ++i) s.eeg32.push_back(d.m_arrGeomEeg32[i]);
    return s;
  }
  bool operator==(const Snapshot& o) const {
    return link == o.link && systemName == o.systemName && curGeom == o.curGeom && eeg == o.eeg && scale == o.scale &&
           meg32 == o.meg32 && eeg32 == o.eeg32;
  }
};

}  // namespace

// Loads the fixture, checks single fields, then saves the loaded record again. Comparing the whole
// output with the fixture also covers fields that no line checks by name.
TEST(NiSettingsFile, LoadsTheFixtureFieldByFieldAndStoresTheSameBytes) {
  MessageRecorder box;
  testsupport::TempDir dir;
  const CString path = writeFile(dir, "in.rcdNi", bytesOf(kNiSettingWithDevice, sizeof kNiSettingWithDevice));
  // The load takes the pointer by reference. It starts null here, so the load has to create the
  // record, and the test then owns and deletes it.
  CMeDeviceNI9205qv* device = nullptr;
  ASSERT_EQ(CMeDeviceNI9205File::loadNiSettingFile(path, device), 1);
  ASSERT_NE(device, nullptr);  // created for the device archive
  EXPECT_TRUE(textsOf(box).empty());
  EXPECT_EQ(device->m_nLinkType, 9);
  EXPECT_EQ(device->m_sSystemName, CString("NI Unipolor 32 EEG System"));
  EXPECT_EQ(device->m_nCurGeom, 37);
  EXPECT_EQ(device->m_nEEG, 1);
  EXPECT_EQ(device->m_dScale, 1000000.0);
  ASSERT_EQ(device->m_arrGeomMeg32.Size(), 1u);
  const CAcqChnlGeomqv* g = device->m_arrGeomMeg32[0];
  EXPECT_EQ(g->m_nGeomType, CAcqChnlGeom::kindNone);
  EXPECT_EQ(g->m_nUsed, 0);
  EXPECT_EQ(g->m_dGain, 2.5);
  EXPECT_EQ(g->m_nLink, 5);
  EXPECT_EQ(g->m_pSensor, nullptr);
  EXPECT_EQ(device->m_arrGeomMeg16.Size(), 0u);
  EXPECT_EQ(device->m_arrGeomEeg32.Size(), 0u);
  EXPECT_EQ(device->m_arrGeomEeg16.Size(), 0u);
  // The sets that the file does not hold stay as they were built.
  EXPECT_EQ(device->m_arrGeomAnimal[0].Size(), 32u + CHardWareInfo::kExtraCount);

  const CString out = dir.file("out.rcdNi");
  ASSERT_EQ(CMeDeviceNI9205File::saveNiSettingFile(out, device), 1);
  EXPECT_EQ(fileBytes(out), bytesOf(kNiSettingWithDevice, sizeof kNiSettingWithDevice));
  delete device;
}

// Saves a null record and reads that same file back. The load must succeed and leave the pointer
// null, so "no device" survives a round trip and is not turned into an empty record.
TEST(NiSettingsFile, WithoutADeviceRecord) {
  MessageRecorder box;
  testsupport::TempDir dir;
  const CString out = dir.file("none.rcdNi");
  ASSERT_EQ(CMeDeviceNI9205File::saveNiSettingFile(out, nullptr), 1);
  EXPECT_EQ(fileBytes(out), bytesOf(kNiSettingNoDevice, sizeof kNiSettingNoDevice));
  CMeDeviceNI9205qv* device = nullptr;
  ASSERT_EQ(CMeDeviceNI9205File::loadNiSettingFile(out, device), 1);
  EXPECT_EQ(device, nullptr);
  EXPECT_TRUE(textsOf(box).empty());
}

TEST(NiSettingsFile, WrongTagsAndVersionsAreRefused) {
  const Bytes good = bytesOf(kNiSettingWithDevice, sizeof kNiSettingWithDevice);
  const unsigned deviceTag = kNiDeviceArchiveOffset;
  // A stored tag takes 4 bytes of prefix and then 2 bytes per character, and the version follows
  // it. For the setting tag at the start of the file this gives 4 + 2 * 23 = 50; the device
  // version lies 4 + 50 = 54 bytes after the start of its tag.
  const unsigned deviceVersion = deviceTag + 4 + 2 * 25;  // after "HARDWARE_SETTING_NIDEVICE"
  const unsigned settingVersion = 4 + 2 * 23;             // after "HARDWARE_SETTING4ACQ_NI"
  struct Case {
    const char* what;
    unsigned offset;
    const char* message;
  };
  // The tag cases hit byte 5 of the tag, just past the 4-byte prefix. The stored length therefore
  // stays right and only the text differs.
  const Case cases[] = {
      {"setting tag", 5, "The opened file is not EEG electrodes file or corrupted!"},
      {"setting version", settingVersion, "Wrong ACQ Protocol file format!!?"},
      {"device tag", deviceTag + 5, "The opened file is not EEG electrodes file or corrupted!"},
      {"device version", deviceVersion, "Acq Setup file format for NI card is wrong!!?"},
  };
  testsupport::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes bad = good;
    // Flipping one bit guarantees a byte that differs from the fixture, whatever its value, and
    // keeps the file length unchanged.
    bad[c.offset] ^= 0x01;
    MessageRecorder box;
    CMeDeviceNI9205qv* device = new CMeDeviceNI9205qv;
    const Snapshot before = Snapshot::of(*device);
    // A refused file still returns 1, the same as a good one. The refusal shows only in the
    // message and in the unchanged record, so both are checked; the list comparison also demands
    // exactly one message.
    EXPECT_EQ(CMeDeviceNI9205File::loadNiSettingFile(writeFile(dir, "bad.rcdNi", bad), device), 1);
    EXPECT_EQ(textsOf(box), std::vector<std::string>{c.message});
    EXPECT_TRUE(Snapshot::of(*device) == before);
    delete device;
  }
}

// One record goes through all the cuts and is compared with a single early snapshot, so a change
// made by one cut would also fail the cuts after it.
TEST(NiSettingsFile, EveryTruncationLeavesTheRecordAsItWas) {
  const Bytes good = bytesOf(kNiSettingWithDevice, sizeof kNiSettingWithDevice);
  testsupport::TempDir dir;
  CMeDeviceNI9205qv* device = new CMeDeviceNI9205qv;
  // A link is selected before the snapshot, so the loads are measured against this state and not
  // against the one the constructor left.
  device->selectChnGeom2Link(12);
  const Snapshot before = Snapshot::of(*device);
  // Runs from the empty file to one byte short of the whole. The full length is left out because
  // that file is valid and would rightly change the record.
  for (size_t n = 0; n < good.size(); ++n) {
    SCOPED_TRACE(n);
    MessageRecorder box;
    const CString path = writeFile(dir, "cut.rcdNi", Bytes(good.begin(), good.begin() + n));
    EXPECT_EQ(CMeDeviceNI9205File::loadNiSettingFile(path, device), 1);
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(Snapshot::of(*device) == before);
    // A file that ends before the presence flag or inside the device archive is reported.
    if (n > 0) {
      // Only the presence of a message is required, since its text may depend on where the cut
      // falls. The empty file, n = 0, is exempt from this check.
      EXPECT_FALSE(textsOf(box).empty());
    }
  }
  delete device;
}

TEST(NiSettingsFile, HostileListCountIsRefusedWithoutAllocating) {
  Bytes bad = bytesOf(kNiSettingWithDevice, sizeof kNiSettingWithDevice);
  // Writes ff ff ff 7f, which read as a little-endian 32-bit count is 0x7fffffff, or 2147483647:
  // the largest positive signed value, so a test for negative counts alone would let it through.
  for (int i = 0; i < 4; ++i) bad[kNiFirstListCountOffset + i] = i == 3 ? 0x7f : 0xff;
  testsupport::TempDir dir;
  MessageRecorder box;
  CMeDeviceNI9205qv* device = new CMeDeviceNI9205qv;
  const Snapshot before = Snapshot::of(*device);
  EXPECT_EQ(CMeDeviceNI9205File::loadNiSettingFile(writeFile(dir, "count.rcdNi", bad), device), 1);
  EXPECT_TRUE(Snapshot::of(*device) == before);
  delete device;
}

// Here the result is 0, unlike the refused contents above, which give 1: 0 stands for a file that
// could not be opened or created at all.
TEST(NiSettingsFile, FilesThatCannotBeOpenedOrCreated) {
  testsupport::TempDir dir;
  CMeDeviceNI9205qv* device = nullptr;
  EXPECT_EQ(CMeDeviceNI9205File::loadNiSettingFile(dir.file("missing.rcdNi"), device), 0);
  EXPECT_EQ(CMeDeviceNI9205File::saveNiSettingFile(dir.file("no/such/folder/a.rcdNi"), nullptr), 0);
}

// The extension is added when the name lacks it and is not doubled when present. A name with
// .rcdNi in the middle, such as a.rcdNi.bak, also stays as chosen.
TEST(NiSettingsFile, SaveName) {
  struct Case {
    const char* chosen;
    const char* saved;
  };
  const Case cases[] = {{"/d/setup", "/d/setup.rcdNi"},
                        {"/d/a.rcdNi", "/d/a.rcdNi"},
                        {"/d/a.rcdNi.bak", "/d/a.rcdNi.bak"},
                        {"/d/AcqSetNI", "/d/AcqSetNI.rcdNi"}};
  for (const Case& c : cases)
    EXPECT_EQ(CMeDeviceNI9205File::niSettingSaveName(c.chosen), CString(c.saved)) << c.chosen;
}
