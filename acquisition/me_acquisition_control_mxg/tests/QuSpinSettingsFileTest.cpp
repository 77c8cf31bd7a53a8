// The QuSpin device record and the ".rcdQs" settings file: golden bytes, a round trip of three
// sensor geometries, refused tags and versions, every truncation, the extension rule and the
// file dialogs.
#include "acquisition/me_acquisition_control_mxg/QuSpinDriver09File.h"
#include "acquisition/me_acquisition_control_mxg/QuSpinDevice.h"

#include "acquisition/channel_geometry/AcqChnlGeom.h"
#include "afx/Archive.h"
#include "afx/File.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/QuSpinSettingsFixture.inc"

namespace {

using Bytes = std::vector<unsigned char>;

// Expected for a wrong tag in either archive and for a list count that the bytes left cannot hold.
// A wrong version gives the second text instead, so the text tells which check refused the file.
constexpr const char* kCorrupted = "The opened file is not EEG electrodes file or corrupted!";
constexpr const char* kWrongVersion = "Wrong ACQ Protocol file format!!?";

// Gives each test its own copy, so a test can damage bytes without changing the fixture that the
// others compare with.
Bytes bytesOf(const unsigned char* p, size_t n) { return Bytes(p, p + n); }

// A driver whose device record holds the geometries of n hand-made sensor records (no ports).
struct Driver : CQuSpinDriver09File {
  // With n = 0 getDevice is not called and the driver has no device record, which the no-device
  // file and the failed-load checks rely on. Otherwise index j selects the geometry: 0 is MLFP1, 1
  // is MRFP2 and 2 is MLF7.
  explicit Driver(int n = 0) {
    for (int j = 0; j < n; ++j) {
      auto* sns = new QZFM4DTParamV1;
      m_arrSnsParam.Add(sns);
      // The device gets the same pointer as the sensor list, so the geometry it enters in the
      // sensor record is also seen through m_arrSnsParam.
      getDevice(1)->addAcgSns(j, sns);
    }
  }
  // Runs the driver's own serialization into memory and returns exactly the bytes a settings file
  // would hold.
  Bytes store() {
    CMemFile file;
    {
      // The archive buffers what it writes, so it is closed and gone before the length is taken;
      // otherwise the last bytes could be missing from the result.
      CArchive ar(&file, CArchive::store);
      EXPECT_EQ(serializeQuSpin(ar), 1);
      ar.Close();
    }
    const ULONGLONG n = file.GetLength();
    Bytes out(static_cast<size_t>(n));
    // After storing, the file position is at the end, and a read from there would return nothing.
    file.SeekToBegin();
    file.Read(out.data(), static_cast<UINT>(n));
    return out;
  }
  // Returns the result of serializeQuSpin: 1 for a loaded file, 0 for a refused one. The memory
  // file works directly on the caller's bytes, which must live until the call returns. The cast
  // only satisfies the parameter type, as a loading archive does not write.
  int load(const Bytes& bytes) {
    CMemFile file(const_cast<unsigned char*>(bytes.data()), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    return serializeQuSpin(ar);
  }
};

// Names in list order. Comparing them shows at once whether the list came from the file, from the
// driver's own sensors, or was changed halfway.
std::vector<CString> names(CQuSpinDeviceqv& device) {
  std::vector<CString> out;
  for (uint32_t i = 0; i < device.m_arrQuspinGeom.Size(); ++i) out.push_back(device.m_arrQuspinGeom[i]->getGeom2ChnlName());
  return out;
}

// A device record like the fixture's: one miscellaneous channel "Timer" on link word 4.
void makeFixtureDevice(Driver& d) {
  // A failed ASSERT here returns from this helper only, and the calling test goes on with an
  // incomplete device.
  CQuSpinDeviceqv* device = d.getDevice(1);
  CAcqChnlGeomqv* g = device->makeChnGeom(CString("Timer"), CAcqChnlGeom::kindMisc, 0);
  ASSERT_NE(g, nullptr);
  g->m_nLink = 4;
  ASSERT_EQ(device->addQuspinGeom(g), 1);
  // addAcgSns would enter this name, but no sensor is added here, so it is set by hand to match
  // the fixture.
  device->m_sSystemName = "OPM MEG System";
  device->m_nCurGeom = 0;
}

// Comparing with fixed bytes catches a layout change made to storing and loading alike, which the
// round trip below would not notice.
TEST(QuSpinSettingsFile, StoresTheFixtureBytes) {
  testsupport::MessageBoxRecorder boxes;
  Driver none;
  EXPECT_EQ(none.store(), bytesOf(kQuSpinSettingsNoDevice, sizeof kQuSpinSettingsNoDevice));
  Driver withDevice;
  makeFixtureDevice(withDevice);
  EXPECT_EQ(withDevice.store(), bytesOf(kQuSpinSettingsDevice, sizeof kQuSpinSettingsDevice));
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(QuSpinSettingsFile, LoadsTheFixtureBytes) {
  testsupport::MessageBoxRecorder boxes;
  Driver none;
  // A file that says it has no device record is valid: the result is 1, not a refusal.
  EXPECT_EQ(none.load(bytesOf(kQuSpinSettingsNoDevice, sizeof kQuSpinSettingsNoDevice)), 1);
  EXPECT_EQ(none.m_pDevice, nullptr) << "a file without device record leaves the driver without one";

  Driver d;
  ASSERT_EQ(d.load(bytesOf(kQuSpinSettingsDevice, sizeof kQuSpinSettingsDevice)), 1);
  ASSERT_NE(d.m_pDevice, nullptr);
  EXPECT_EQ(d.m_pDevice->m_nLinkType, 8);
  EXPECT_EQ(d.m_pDevice->m_sSystemName, CString("OPM MEG System"));
  EXPECT_EQ(d.m_pDevice->m_nCurGeom, 0);
  EXPECT_DOUBLE_EQ(d.m_pDevice->m_dOutScale, 2.696969697);
  ASSERT_EQ(d.m_pDevice->m_arrQuspinGeom.Size(), 1u);
  EXPECT_EQ(d.m_pDevice->m_arrQuspinGeom[0]->m_nGeomType, CAcqChnlGeom::kindMisc);
  EXPECT_EQ(d.m_pDevice->m_arrQuspinGeom[0]->m_nLink, 4);
  EXPECT_EQ(names(*d.m_pDevice), std::vector<CString>{CString("Timer")});
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(QuSpinSettingsFile, ThreeSensorsRoundTripIntoANewDriver) {
  testsupport::MessageBoxRecorder boxes;
  Driver found(3);
  // Sensor record and device list hold the same geometry object, not equal copies.
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(found.m_arrSnsParam[i]->m_pSnsGeom, found.m_pDevice->m_arrQuspinGeom[i]);
  const Bytes file = found.store();
  Driver fresh;
  ASSERT_EQ(fresh.load(file), 1);
  CQuSpinDeviceqv& device = *fresh.m_pDevice;
  EXPECT_EQ(names(device), (std::vector<CString>{"MLFP1", "MRFP2", "MLF7"}));
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(device.m_arrQuspinGeom[i]->m_nGeomType, CAcqChnlGeom::kindMagSensor);
    EXPECT_EQ(device.m_arrQuspinGeom[i]->m_nLink, 4);
    // No byte image of a sensor record is written.
    EXPECT_EQ(device.m_arrQuspinGeom[i]->m_pBlock, nullptr);
    EXPECT_EQ(device.m_arrQuspinGeom[i]->m_nBlockSize, 0);
  }
  EXPECT_EQ(device.m_nLinkType, 8);
  EXPECT_EQ(device.m_sSystemName, CString("OPM MEG System"));
  // The result is the number of geometries in the selected list, here 3, and the call also points
  // m_pChnlGeom at that list.
  EXPECT_EQ(device.selectChnGeom2Link(static_cast<DEVICE_LINK_TYPE>(3)), 3);
  EXPECT_EQ(device.m_pChnlGeom, &device.m_arrQuspinGeom);
  EXPECT_EQ(boxes.count(), 0u);
}

// A loaded list replaces the geometries the sensors pointed at: they point at none afterwards.
TEST(QuSpinSettingsFile, LoadingForgetsTheSensorsGeometries) {
  testsupport::MessageBoxRecorder boxes;
  Driver d(2);
  // Two sensors meet a file of three, so the new list cannot be mistaken for the old one. The
  // sensors are not tied to the loaded geometries by position either, although 0 and 1 would have
  // matches.
  ASSERT_EQ(d.load(Driver(3).store()), 1);
  EXPECT_EQ(d.m_pDevice->m_arrQuspinGeom.Size(), 3u);
  for (uint32_t i = 0; i < 2; ++i) EXPECT_EQ(d.m_arrSnsParam[i]->m_pSnsGeom, nullptr);
}

// Wrong tags and versions of either archive: the message, result 0, the record unchanged.
TEST(QuSpinSettingsFile, RefusesWrongTagsAndVersions) {
  const Bytes good = bytesOf(kQuSpinSettingsDevice, sizeof kQuSpinSettingsDevice);
  // The offsets follow the order of the stored fields: the settings tag starts at 4, its version
  // at 4 + 54 = 58, the device tag at 58 + 12 = 70 and the device version at 70 + 58 = 128. They
  // must be changed together with the fixture's layout.
  const size_t settingsTagAt = 4, settingsVersionAt = 4 + 2 * 27, deviceTagAt = settingsVersionAt + 8 + 4,
               deviceVersionAt = deviceTagAt + 2 * 29;
  const struct {
    const char* what;
    size_t at;
    const char* message;
  } cases[] = {
      {"settings tag", settingsTagAt, kCorrupted},
      {"settings version", settingsVersionAt, kWrongVersion},
      {"device tag", deviceTagAt, kCorrupted},
      {"device version", deviceVersionAt, kWrongVersion},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::MessageBoxRecorder boxes;
    Bytes bad = good;
    // Flipping one bit always gives a different byte, and everything else in the file stays valid,
    // so only the check under test can refuse it.
    bad[c.at] ^= 0x01;
    // The two sensors give the driver a list that differs from the file's single "Timer", so the
    // names below show that nothing of the refused file got in.
    Driver d(2);
    EXPECT_EQ(d.load(bad), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString(c.message));
    EXPECT_EQ(names(*d.m_pDevice), (std::vector<CString>{"MLFP1", "MRFP2"}));
  }
}

// Truncations of a three-sensor file (68 kB: every length through the headers and the first
// geometry's fields, then a stride, then every length of the end) are refused with a message
// and change nothing; a count far beyond the bytes left is refused before anything is allocated.
TEST(QuSpinSettingsFile, TruncationsAndHugeCountsAreRefused) {
  const Bytes file = Driver(3).store();
  std::vector<size_t> lengths;
  // The whole conditional is the step: lengths 0 to 400 are taken one by one, then 497, 594 and so
  // on. The full length is never in the list, since that file would load.
  for (size_t n = 0; n < file.size(); n += n < 400 || n + 64 > file.size() ? 1 : 97) lengths.push_back(n);
  for (size_t n : lengths) {
    SCOPED_TRACE(n);
    testsupport::MessageBoxRecorder boxes;
    Driver d(1);
    EXPECT_EQ(d.load(Bytes(file.begin(), file.begin() + static_cast<long>(n))), 0);
    EXPECT_GE(boxes.count(), 1u);
    ASSERT_NE(d.m_pDevice, nullptr);
    EXPECT_EQ(names(*d.m_pDevice), std::vector<CString>{CString("MLFP1")});
    // A successful load clears this pointer, so a refused one must not have reached that step: the
    // sensor still shares the geometry in the list.
    EXPECT_EQ(d.m_arrSnsParam[0]->m_pSnsGeom, d.m_pDevice->m_arrQuspinGeom[0]);
  }
  testsupport::MessageBoxRecorder boxes;
  Bytes huge = bytesOf(kQuSpinSettingsDevice, sizeof kQuSpinSettingsDevice);
  // The list's count follows its tag and version at the end of the device body.
  const Bytes listHead = {0x12, 0x3b, 0x34, 0x01};  // 20200210
  // The search spares a fixed offset, which would depend on the lengths of the texts stored before
  // the list.
  auto at = std::search(huge.begin(), huge.end(), listHead.begin(), listHead.end());
  ASSERT_NE(at, huge.end());
  at += 4;
  // Little-endian 0x7fffffff, or 2147483647, the largest count that is still positive as a signed
  // 32-bit number.
  at[0] = 0xff, at[1] = 0xff, at[2] = 0xff, at[3] = 0x7f;
  // Starts without a device record, so that one created during the failed load would show.
  Driver d;
  EXPECT_EQ(d.load(huge), 0);
  EXPECT_EQ(boxes.last(), CString(kCorrupted));
  EXPECT_EQ(d.m_pDevice, nullptr) << "no record is left from a failed load";
}

TEST(QuSpinSettingsFile, SavingAppendsTheExtensionUnlessThePathHoldsIt) {
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  Driver d(2);
  const struct {
    // The extension counts wherever it stands in the path: "b.rcdQs.bak" is written under that
    // name, while "plain" becomes "plain.rcdQs".
    const char* given;
    const char* written;
  } cases[] = {{"plain", "plain.rcdQs"}, {"a.rcdQs", "a.rcdQs"}, {"b.rcdQs.bak", "b.rcdQs.bak"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    ASSERT_EQ(d.saveChnlDataPath(dir.file(c.given)), 1);
    // A new driver has no device record, so the two geometries found below can only come from the
    // file just written.
    Driver back;
    EXPECT_EQ(back.openChnlDataPath(dir.file(c.written)), 1);
    ASSERT_NE(back.m_pDevice, nullptr);
    EXPECT_EQ(back.m_pDevice->m_arrQuspinGeom.Size(), 2u);
  }
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(QuSpinSettingsFile, FileDialogsAskWithTheFilterAndCancelChangesNothing) {
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  testsupport::FileDialogScript files;
  Driver d(2);
  // The answer for a dialog is set before the call that opens it. Requests are kept in order,
  // cancelled ones included: 0 and 1 are the saves, 2 and 3 the first two opens.
  files.cancel();
  EXPECT_EQ(d.saveChnlDataStd(), 0);
  files.choose(dir.file("chosen"));
  EXPECT_EQ(d.saveChnlDataStd(), 1);
  ASSERT_EQ(files.requests().size(), 2u);
  EXPECT_FALSE(files.requests()[1].open);
  EXPECT_EQ(files.requests()[1].fileName, CString("AcqSetQuSpin.rcdQs"));
  EXPECT_EQ(files.requests()[1].filter, CString(kQuSpinSettingsFilter));
  EXPECT_EQ(files.requests()[1].filterIndex, 1);

  Driver back(1);
  files.cancel();
  EXPECT_EQ(back.openChnlDataStd(), 0);
  EXPECT_EQ(back.m_pDevice->m_arrQuspinGeom.Size(), 1u);
  // The name was chosen without the extension and saving added it, so the file must be opened
  // under its full name.
  files.choose(dir.file("chosen.rcdQs"));
  EXPECT_EQ(back.openChnlDataStd(), 1);
  EXPECT_EQ(back.m_pDevice->m_arrQuspinGeom.Size(), 2u);
  EXPECT_TRUE(files.requests()[3].open);
  // A missing file gives 0 without a message box, unlike a damaged one; the box count below covers
  // this.
  files.choose(dir.file("missing.rcdQs"));
  EXPECT_EQ(back.openChnlDataStd(), 0);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(QuSpinDeviceRecord, SensorGeometriesFromTheTableUpToTwentyOne) {
  CQuSpinDeviceqv device;
  EXPECT_EQ(device.m_nLinkType, 8);
  EXPECT_TRUE(device.m_sSystemName.IsEmpty());
  EXPECT_DOUBLE_EQ(device.m_dOutScale, 2.696969697);
  std::vector<std::unique_ptr<QZFM4DTParamV1>> sensors;
  for (int j = 0; j < 22; ++j) {
    sensors.push_back(std::make_unique<QZFM4DTParamV1>());
    // Indices 0 to 20 have a table entry. Index 21 is refused with 0, the list stays at 21 and the
    // sensor gets no geometry.
    EXPECT_EQ(device.addAcgSns(j, sensors.back().get()), j < 21 ? 1 : 0) << j;
  }
  EXPECT_EQ(device.addAcgSns(0, nullptr), 0);
  EXPECT_EQ(device.m_arrQuspinGeom.Size(), 21u);
  EXPECT_EQ(sensors[21]->m_pSnsGeom, nullptr);
  EXPECT_EQ(device.m_sSystemName, CString("OPM MEG System"));
  EXPECT_EQ(device.m_arrQuspinGeom[20]->getGeom2ChnlName(), CString("MGR0"));
  // The link type does not change the outcome here: even -1 selects the same list and returns its
  // size.
  for (int type : {-1, 0, 8, 12}) EXPECT_EQ(device.selectChnGeom2Link(static_cast<DEVICE_LINK_TYPE>(type)), 21);
}

// A copy shares the geometries of its list; neither the copy's end nor a clean deletes them, so
// the original and the sensor records still reach them; the last record frees them.
TEST(QuSpinDeviceRecord, CopiesShareTheGeometriesAndACleanKeepsThem) {
  QZFM4DTParamV1 a, b;
  auto original = std::make_unique<CQuSpinDeviceqv>();
  ASSERT_EQ(original->addAcgSns(0, &a), 1);
  ASSERT_EQ(original->addAcgSns(1, &b), 1);
  // Selecting before the copy sets m_pChnlGeom in the original. A plainly copied pointer would
  // still lead to the original's list.
  original->selectChnGeom2Link(LINK_QUSPIN_OPM);
  // Differs from the 2.696969697 of a new record, so an equal value in the copy proves that it was
  // copied.
  original->m_dOutScale = 3.5;
  {
    CQuSpinDeviceqv copy(*original);
    ASSERT_EQ(copy.m_arrQuspinGeom.Size(), 2u);
    EXPECT_EQ(copy.m_arrQuspinGeom[0], original->m_arrQuspinGeom[0]);
    EXPECT_EQ(copy.m_pChnlGeom, &copy.m_arrQuspinGeom) << "the selected list is the copy's own";
    EXPECT_EQ(copy.m_dOutScale, 3.5);
    copy.cleanQuspinGeom();
    EXPECT_EQ(copy.m_arrQuspinGeom.Size(), 0u);
  }
  ASSERT_EQ(original->m_arrQuspinGeom.Size(), 2u);
  EXPECT_EQ(original->m_arrQuspinGeom[1]->getGeom2ChnlName(), CString("MRFP2"));
  CQuSpinDeviceqv assigned;
  // Assignment to an existing record is a separate path from the copy constructor above and must
  // share the geometries in the same way.
  assigned = *original;
  original->cleanQuspinGeom();
  EXPECT_EQ(original->m_arrQuspinGeom.Size(), 0u);
  // From here the assigned record alone keeps the geometries alive, and the sensors' pointers are
  // good only as long as it holds them.
  original.reset();
  // Both sensor records and the assigned record still reach live geometries.
  ASSERT_EQ(assigned.m_arrQuspinGeom.Size(), 2u);
  EXPECT_EQ(a.m_pSnsGeom, assigned.m_arrQuspinGeom[0]);
  EXPECT_EQ(b.m_pSnsGeom->m_nGeomType, CAcqChnlGeom::kindMagSensor);
  EXPECT_EQ(assigned.m_arrQuspinGeom[0]->getGeom2ChnlName(), CString("MLFP1"));
}

}  // namespace
