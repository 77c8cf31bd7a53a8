// The patient record: its archives byte by byte against hand-built fixtures, round trips,
// every truncation, refused tags and versions, the getters, copies that share the volume, and
// the image file of a record (naming, lay-off, reload, path refusals, no overwritten file).
#include "records/patient_record/PatientRecordFace.h"

#include "afx/Archive.h"
#include "afx/ProfileSettings.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "dataset/megdata/MEGDataqv.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <regex>
#include <string>

using testsupport::Bytes;
using testsupport::loadWith;
using testsupport::MessageBoxRecorder;
using testsupport::storeWith;

namespace {

// Patient part as a new record stores it. The order is that of the archive: the id and the address
// come before the name. The defaulted arguments let a test spoil just the version or the tag.
Bytes patientDataBytes(int version = 20020616, const char* tag = "PATIENTDATA") {
  Bytes b;
  b.str(tag).i32(version).i32(0).u32(900009).str("City").str("Country").str("Street").str("Name").str("Fax");
  b.str("Phone").str("Sex").i32(1).i32(1).i32(2002).str("E-mail");
  return b;
}

// Hospital part of a new record: tag, version, a 16-bit and a 32-bit zero, nine strings, then two
// dates as day, month, year. The second date, 2 1 2002, is the test date that the scan time
// getters report.
Bytes hospitalBytes(int version = 20020616) {
  Bytes b;
  b.str("HOSPITALRECORDS").i32(version).u16(0).i32(0);
  for (const char* s : {"NON", "Department", "Physician", "Hospital", "Diagnosis", "Contrast", "Scanner", "Others",
                        "Protocol"})
    b.str(s);
  b.i32(0).i32(0).i32(2002).i32(2).i32(1).i32(2002);
  return b;
}

// The image record of a new facade; version 20020616 stops before the in-file flag.
Bytes imageBytes(int version = 20021002, uint32_t bk3First = 0, uint32_t bk3Second = 0) {
  Bytes b;
  b.str("MIRECORDS").i32(version).str("Non").str("No").str("No").str("Non").str("Non");
  b.i32(0).u32(bk3First).u32(0).u32(bk3Second).u32(0).u32(0).str("").str("").str("").str("Non");
  // The newer version ends with the in-file flag, the extra text and a zero for "no volume". Other
  // version numbers get no such tail: the older format lacks it, and an unknown one is refused.
  if (version == 20021002) b.i32(0).str("").i32(0);
  return b;
}

// A whole record file: the facade's tag and version, the three parts, each with its own tag and
// version, and a 16-bit zero for the empty log.
Bytes newFacadeBytes() {
  Bytes b;
  b.str("PATIENTRECORDFILE").i32(20030130);
  b.append(patientDataBytes()).append(hospitalBytes()).append(imageBytes());
  b.u16(0);
  return b;
}

// Stores through serialize, the same method that loads; the direction comes from the archive. The
// result is checked here, so callers can use the bytes directly.
std::vector<BYTE> store(CPatientRecordFaceqv& face) {
  int result = 0;
  auto bytes = storeWith([&](CArchive& ar) { return face.serialize(ar); }, &result);
  EXPECT_EQ(result, 1);
  return bytes;
}

// A facade whose every stored field holds a value of its own.
void fill(CPatientRecordFaceqv& f) {
  // Values differ from field to field wherever possible, so that two fields swapped between
  // storing and loading show up as a difference.
  CPatientDataqv& p = f.m_patientData;
  p.m_strName = "Zhang";
  p.m_strSex = "F";
  p.m_nAgeYears = 41;
  p.m_nBirthDay = 9;
  p.m_nBirthMonth = 7;
  p.m_nBirthYear = 1983;
  // Text outside ASCII checks that strings keep their characters through the archive.
  p.m_strCity = "上海";
  p.m_strCountry = "China";
  p.m_strStreet = "1 Road \"A\"";
  // Above 2147483647, the largest signed 32-bit value. Read as signed it would turn into
  // -294967295.
  p.m_uPatientID = 4000000001u;
  p.m_strFax = "F1";
  p.m_strPhone = "P1";
  p.m_strEmail = "z@example.org";
  CHospitalRecordqv& h = f.m_hospitalRecord;
  // Negative values show that the sign survives, here in 32 bits and on the next line in 16.
  h.m_nReserved = -5;
  h.m_sReserved = -3;
  h.m_strReserved = "R";
  h.m_strApplyDepartment = "Neuro";
  h.m_strApplyPhysician = "Dr. Li";
  h.m_strApplyHospital = "General";
  h.m_strDiagnosis = "Epilepsy";
  h.m_strContrast = "None";
  h.m_strScanner = "MEG1";
  h.m_strOthers = "o";
  h.m_strProtocol = "p";
  h.m_nApplyDay = 3;
  h.m_nApplyMonth = 4;
  h.m_nApplyYear = 2020;
  h.m_nTestDay = 5;
  h.m_nTestMonth = 6;
  h.m_nTestYear = 2021;
  CMedicalImageRecordsqv& m = f.m_imageRecord;
  m.m_strImageFilePath = "C:\\X\\a.dat";
  m.m_strImageText1 = "t1";
  m.m_strImageText2 = "t2";
  m.m_strImageText3 = "t3";
  m.m_strImageText4 = "t4";
  m.m_nBk6 = -6;
  m.m_uBk2 = 2;
  m.m_uBk3 = 3;
  m.m_uBk4 = 4;
  m.m_uBk5 = 5;
  m.m_strBkText2 = "b2";
  m.m_strBkMedium = "DVD";
  m.m_strBkText1 = "b1";
  m.m_strDatabaseDir = "C:\\X";
  m.m_bImageInFile = 1;
  m.m_strExtra = "extra";
  // Two entries, so that both the count and the order of the log are tested.
  f.addlog("first");
  f.addlog("second");
}

// Compares two records through their archives, which covers every stored field without naming it.
// Fields that are not stored cannot be seen this way.
void expectSameStored(CPatientRecordFaceqv& a, CPatientRecordFaceqv& b) {
  EXPECT_EQ(store(a), store(b));
}

}  // namespace

TEST(PatientRecordArchive, NewFacadeStoresTheDefaults) {
  CPatientRecordFaceqv face;
  // Byte equality with the hand-built fixture pins field order, widths and defaults. A round trip
  // alone would miss a change made alike to storing and loading.
  EXPECT_EQ(store(face), newFacadeBytes().b);
}

TEST(PatientRecordArchive, RoundTripRestoresEveryStoredField) {
  CPatientRecordFaceqv face;
  fill(face);
  const std::vector<BYTE> bytes = store(face);
  CPatientRecordFaceqv read;
  // Starts at 1 so that the zero expected below has to come from the load, showing that no byte
  // was left unread.
  ULONGLONG left = 1;
  ASSERT_EQ(loadWith(bytes, [&](CArchive& ar) { return read.serialize(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(read.getPatientName(), CString("Zhang"));
  EXPECT_EQ(read.m_patientData.m_strCity, CString("上海"));
  EXPECT_EQ(read.getHospitalID(), 4000000001ul);
  EXPECT_EQ(read.m_hospitalRecord.m_sReserved, -3);
  EXPECT_EQ(read.m_hospitalRecord.m_nReserved, -5);
  EXPECT_EQ(read.getDiagnosis(), CString("Epilepsy"));
  // Built from the test date as year, month, day without leading zeros: 2021, 6 and 5 give "2021 6
  // 5".
  EXPECT_EQ(read.getScanTime(), CString("2021 6 5"));
  EXPECT_EQ(read.m_imageRecord.m_strExtra, CString("extra"));
  EXPECT_EQ(read.m_imageRecord.m_bImageInFile, 1);
  EXPECT_EQ(read.m_imageRecord.m_uBk3, 3u);
  EXPECT_EQ(read.getLog(0), CString("first"));
  // Index -1 means the newest entry.
  EXPECT_EQ(read.getLog(-1), CString("second"));
  // Storing the loaded record again catches any stored field that the checks above do not name.
  expectSameStored(face, read);
}

// Cuts the archive at each length from 0 up to one byte short. Whatever the cut, the load must
// fail and leave the target as it was.
TEST(PatientRecordArchive, EveryTruncationThrowsOrFailsAndLeavesTheRecord) {
  CPatientRecordFaceqv face;
  fill(face);
  const Bytes bytes(store(face));
  // Catches the message boxes that refused loads may raise during the loop.
  MessageBoxRecorder boxes;
  for (size_t n = 0; n < bytes.b.size(); ++n) {
    CPatientRecordFaceqv read;
    int result = -1;
    // A short archive may end in an exception or in a result of 0, and both count as a refusal.
    // Another exception type would escape and fail the test.
    try {
      result = loadWith(bytes.cut(n).b, [&](CArchive& ar) { return read.serialize(ar); });
    } catch (const CArchiveException&) {
      result = 0;
    }
    EXPECT_EQ(result, 0) << "cut at " << n;
    // The archive holds "Zhang" and a new record "Name". The default must stay even when the cut
    // falls long after the patient part, so nothing may reach the record before the whole archive
    // has been read.
    EXPECT_EQ(read.getPatientName(), CString("Name")) << "cut at " << n;
    EXPECT_EQ(read.getLogSAP()->GetSize(), 0) << "cut at " << n;
  }
}

TEST(PatientRecordArchive, OlderVersionsAreRead) {
  // Facade 20020616 carries no log, image record 20020616 no in-file flag, extra text or volume;
  // of the two stored values of backup number 3 the second is kept.
  Bytes b;
  // The facade and the image part are both in their older version; the patient and hospital parts
  // have one version in these fixtures.
  b.str("PATIENTRECORDFILE").i32(20020616);
  b.append(patientDataBytes()).append(hospitalBytes()).append(imageBytes(20020616, 11, 22));
  CPatientRecordFaceqv face;
  // The log, the flag and the extra text are set beforehand because the old format has no bytes
  // for them. A load must leave such fields alone instead of resetting them.
  face.addlog("kept");
  face.m_imageRecord.m_bImageInFile = 1;
  face.m_imageRecord.m_strExtra = "stays";
  ULONGLONG left = 1;
  ASSERT_EQ(loadWith(b.b, [&](CArchive& ar) { return face.serialize(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(face.getLog(0), CString("kept"));
  // The archive carries 11 and then 22, and the later value wins.
  EXPECT_EQ(face.m_imageRecord.m_uBk3, 22u);
  EXPECT_EQ(face.m_imageRecord.m_bImageInFile, 1);
  EXPECT_EQ(face.m_imageRecord.m_strExtra, CString("stays"));
}

// Spoils one tag or version at a time and expects one message, the same text in lastError and an
// untouched record.
TEST(PatientRecordArchive, OtherTagsAndVersionsStopTheLoad) {
  struct Case {
    const char* what;
    Bytes bytes;
    const char* message;
  };
  // Builds a complete file around the given parts, so the spoiled part is the one reason for the
  // refusal.
  auto facade = [](const Bytes& patient, const Bytes& hospital, const Bytes& image) {
    Bytes b;
    b.str("PATIENTRECORDFILE").i32(20030130).append(patient).append(hospital).append(image).u16(0);
    return b;
  };
  // The two facade cases need no more than a header, since the load stops there. "PATIENTDATB"
  // differs from the real tag in its last letter alone, so the whole tag has to be compared.
  const Case cases[] = {
      {"facade tag", Bytes().str("PATIENTRECORD").i32(20030130), "The opened file is not Orvanel file or corrupted!"},
      {"facade version", Bytes().str("PATIENTRECORDFILE").i32(20040101), "Wrong file format!!?"},
      {"patient tag", facade(patientDataBytes(20020616, "PATIENTDATB"), hospitalBytes(), imageBytes()),
       "The opened file is not Orvanel file or corrupted!"},
      {"patient version", facade(patientDataBytes(20020617), hospitalBytes(), imageBytes()), "Wrong file format!!?"},
      {"hospital version", facade(patientDataBytes(), hospitalBytes(1), imageBytes()), "Wrong file format!!?"},
      {"image version", facade(patientDataBytes(), hospitalBytes(), imageBytes(20021003)),
       "MedicalImageRecordsqv:Wrong file format!!?"},
  };
  for (const Case& c : cases) {
    // A new recorder for each case keeps the count below free of messages from earlier cases.
    MessageBoxRecorder boxes;
    CPatientRecordFaceqv face;
    face.addlog("before");
    EXPECT_EQ(loadWith(c.bytes.b, [&](CArchive& ar) { return face.serialize(ar); }), 0) << c.what;
    // Exactly one box: when a part refuses, the facade must not add a message of its own.
    ASSERT_EQ(boxes.count(), 1u) << c.what;
    EXPECT_EQ(boxes.last(), CString(c.message)) << c.what;
    EXPECT_EQ(face.lastError(), CString(c.message)) << c.what;
    EXPECT_EQ(face.getLog(-1), CString("before")) << c.what;
    EXPECT_EQ(face.getPatientName(), CString("Name")) << c.what;
  }
}

TEST(PatientRecordArchive, PartsAloneRefuseOthersAndKeepTheirFields) {
  MessageBoxRecorder boxes;
  CPatientDataqv p;
  p.m_strName = "kept";
  // The hospital tag is refused by the patient part, which keeps its name.
  EXPECT_EQ(loadWith(hospitalBytes().b, [&](CArchive& ar) { return p.serialize(ar); }), 0);
  EXPECT_EQ(p.m_strName, CString("kept"));
  CHospitalRecordqv h;
  // The same bytes load into the hospital part, so the refusal above was due to the type and not
  // to a bad fixture.
  EXPECT_EQ(loadWith(hospitalBytes().b, [&](CArchive& ar) { return h.serialize(ar); }), 1);
  // Single-byte strings written without the UTF-16 mark are read too.
  Bytes old;
  // The letters stand in archive order: city, country, street, name, then fax, phone and sex. The
  // name must therefore come out as "N" and the id as 12.
  old.str8("PATIENTDATA").i32(20020616).i32(7).u32(12).str8("C").str8("K").str8("S").str8("N").str8("F");
  old.str8("P").str8("M").i32(2).i32(3).i32(1990).str8("E");
  ASSERT_EQ(loadWith(old.b, [&](CArchive& ar) { return p.serialize(ar); }), 1);
  EXPECT_EQ(p.m_strName, CString("N"));
  EXPECT_EQ(p.m_uPatientID, 12u);
  // The one box is from the refused load at the start; the two good loads added none.
  EXPECT_EQ(boxes.count(), 1u);
}

TEST(PatientRecordFace, Getters) {
  CPatientRecordFaceqv face;
  EXPECT_EQ(face.getScanTimeDW(), 32038ul);
  EXPECT_EQ(face.getScanTime(), CString("2002 1 2"));
  // With an empty log the two fallbacks differ in spelling: "NON" for a negative index and "Non"
  // for one past the end. Code that compares with them must use the right one.
  EXPECT_EQ(face.getLog(-1), CString("NON"));
  EXPECT_EQ(face.getLog(0), CString("Non"));
  // The result is the index of the new entry, so the first call gives 0.
  EXPECT_EQ(face.addlog("a"), 0);
  EXPECT_EQ(face.addlog("b"), 1);
  EXPECT_EQ(face.addlog("c"), 2);
  // Three entries use indices 0 to 2, so 3 is already past the end. On the next line -2 falls back
  // as well: -1 is the one negative index with a meaning, and there is no counting from the end.
  EXPECT_EQ(face.getLog(3), CString("Non"));
  EXPECT_EQ(face.getLog(-2), CString("NON"));
  EXPECT_EQ(face.getLog(-1), CString("c"));
  face.m_patientData.m_nAgeYears = 3;
  face.m_patientData.m_nAgeMonths = 4;
  face.m_patientData.m_nAgeDays = 5;
  EXPECT_EQ(face.getPatientAges(), CString("3Y4M5D"));
  face.m_patientData.m_strName2 = "B";
  face.m_patientData.m_strName3 = "C";
  // Replaces the first name part and the id but leaves the second and third parts alone. The full
  // name joins the three without separators, so "A", "B" and "C" give "ABC".
  face.setNewPatientNameID("A", 77);
  EXPECT_EQ(face.getPatientName(), CString("ABC"));
  EXPECT_EQ(face.getHospitalID(), 77ul);
  EXPECT_EQ(face.getPatientSex(), CString("Sex"));
  EXPECT_EQ(face.hasMedialImage(), 0);
  EXPECT_EQ(face.getUpdateImage(), 0);
  face.setUpdateImage(1);
  EXPECT_EQ(face.getUpdateImage(), 1);
  MessageBoxRecorder boxes;
  // Without an image the getter returns a fallback text and also shows a message, hence the
  // recorder just above.
  EXPECT_EQ(face.getImageFilePath(), CString("NON"));
  EXPECT_EQ(boxes.last(), CString("No images or have been moved"));
}

TEST(PatientRecordFace, AssignmentsOfTheCompleteClassesCopyTheStoredFieldsOnly) {
  CPatientDataqv a;
  a.m_strName2 = "second";
  a.m_nAgeMonths = 4;
  CPatientDataqv b;
  b.m_strName = "Other";
  b.m_strName2 = "other second";
  b.m_nAgeMonths = 9;
  // Assignment leaves the second name and the age in months of the target as they were, though the
  // source has its own.
  a = b;
  EXPECT_EQ(a.m_strName, CString("Other"));
  EXPECT_EQ(a.m_strName2, CString("second"));
  EXPECT_EQ(a.m_nAgeMonths, 4);
  // Copy construction differs from assignment: it takes over the second name too. Replacing one by
  // the other changes which fields survive.
  CPatientDataqv c(b);
  EXPECT_EQ(c.m_strName2, CString("other second"));

  CMedicalImageRecordsqv m;
  m.m_bImageInFile = 1;
  m.m_strExtra = "x";
  m.m_bUpdateImage = 1;
  CMedicalImageRecordsqv n;
  n.m_strImageFilePath = "p";
  n.m_uBk3 = 5;
  // The path and the backup number come across. The in-file flag, the extra text and the update
  // flag keep the target's values, so after an assignment the path and the flag can come from
  // different records.
  m = n;
  EXPECT_EQ(m.m_strImageFilePath, CString("p"));
  EXPECT_EQ(m.m_uBk3, 5u);
  EXPECT_EQ(m.m_bImageInFile, 1);
  EXPECT_EQ(m.m_strExtra, CString("x"));
  EXPECT_EQ(m.m_bUpdateImage, 1);
  // After construction: the reset of the middle layer replaced the base's folder.
  EXPECT_EQ(CMedicalImageRecordsqv().m_strDatabaseDir, CString("Non"));
  EXPECT_EQ(CMedicalImageRecords().m_strDatabaseDir, CString("C:\\ORVANELDATA\\"));
  CMedicalImageRecordsqv bk;
  // Gives the backup fields their starting values, which the checks below list.
  bk.resetBk();
  EXPECT_EQ(bk.m_strBkMedium, CString("CD"));
  EXPECT_EQ(bk.m_uBk2, 8u);
  EXPECT_EQ(bk.m_uBk3, 1u);
  EXPECT_EQ(bk.m_strBkText2, CString("Unknow"));
}

namespace {

// A small volume with voxels of its own.
CAnaDataqv* newVolume(WORD first = 100) {
  // The tests pass each volume straight to setImageData and do not delete it themselves.
  auto* v = new CAnaDataqv;
  WORD* block = new WORD[6];
  // Voxel i holds first + i, so a volume starting at 100 ends with 105 at index 5. The six values
  // match the dimensions 2 x 3 x 1, and different starts tell volumes apart.
  for (int i = 0; i < 6; ++i) block[i] = static_cast<WORD>(first + i);
  v->setVoxels(block, 2, 3, 1);
  v->spaceX = 0.5;
  return v;
}

// Image files go into a folder of the test, set as the profile's image folder.
class PatientImageFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder is only named here, not created, so a test can check that laying off an image
    // makes it.
    root = dir.path() + "/images";
    afx::profile::setString("Patient Record", "Image Folder", CString(root.c_str()));
  }
  // Blanks the setting, which would otherwise go on naming this test's folder in later tests.
  void TearDown() override { afx::profile::setString("Patient Record", "Image Folder", CString()); }
  // Permission bits of a path, or 0 when it does not exist, so that a missing file also fails a
  // comparison with 0600 or 0700.
  static unsigned mode(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
  }
  testsupport::TempDir dir;
  std::string root;
};

}  // namespace

TEST_F(PatientImageFiles, NewImageIsNamedLaidOffAndReadBack) {
  CPatientRecordFaceqv face;
  // The id must be set before the image is handed over, because the file name is built from it at
  // that moment.
  face.setNewPatientNameID("A", 1234);
  face.setImageData(newVolume());
  EXPECT_EQ(face.hasMedialImage(), 1);
  const std::string path = face.m_imageRecord.m_strImageFilePath.toUtf8();
  // The name is the id, an underscore and fourteen digits beginning with 20, under the profile's
  // image folder.
  EXPECT_TRUE(std::regex_match(path, std::regex(root + "/1234_20[0-9]{12}\\.dat"))) << path;

  // Laying off writes the volume to its file and lets go of the one in memory. The record still
  // counts as having an image, now through the file.
  ASSERT_EQ(face.m_imageRecord.layOffImage(), 1);
  EXPECT_EQ(face.m_imageRecord.imageData(), nullptr);
  EXPECT_EQ(face.hasMedialImage(), 1);
  EXPECT_EQ(face.getImageFilePath(), CString(path.c_str()));
  // The file and its folder are open to their owner alone.
  EXPECT_EQ(mode(path), 0600u);
  EXPECT_EQ(mode(root), 0700u);

  // The getter reads the file back when no volume is held.
  CAnaDataqv* v = face.getPatientAnaDatProc();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->dimY, 3);
  EXPECT_EQ(v->voxels[5], 105);
  // A held volume comes back without reading, even while it is in its file; reload rereads.
  EXPECT_EQ(face.m_imageRecord.loadImage(false), v);
  // Changes the volume in memory but not the file. Finding 105 again after the forced reload
  // proves that the file was really read.
  v->voxels[5] = 7;
  CAnaDataqv* again = face.m_imageRecord.loadImage(true);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->voxels[5], 105);
}

TEST_F(PatientImageFiles, ImagesOfTheSameMomentNeverOverwriteEachOther) {
  CPatientRecordFaceqv a, b;
  a.setImageData(newVolume(100));
  b.setImageData(newVolume(200));
  // Forces the clash that two records with the same id and the same moment would have, without
  // depending on the clock.
  b.m_imageRecord.m_strImageFilePath = a.m_imageRecord.m_strImageFilePath;  // the same name
  ASSERT_EQ(a.m_imageRecord.layOffImage(), 1);
  ASSERT_EQ(b.m_imageRecord.layOffImage(), 1);
  // The second lay-off found its name taken, chose another and recorded it. Both volumes can then
  // be read back with their own voxels, 100 and 200.
  EXPECT_NE(a.getImageFilePath(), b.getImageFilePath());
  ASSERT_NE(a.getPatientAnaDatProc(), nullptr);
  ASSERT_NE(b.getPatientAnaDatProc(), nullptr);
  EXPECT_EQ(a.getPatientAnaDatProc()->voxels[0], 100);
  EXPECT_EQ(b.getPatientAnaDatProc()->voxels[0], 200);
}

TEST_F(PatientImageFiles, StoredWindowsPathsLieUnderTheImageFolder) {
  CPatientRecordFaceqv face;
  face.setImageData(newVolume());
  // Comes after setImageData, which sets a path of its own and would replace this one.
  face.setImageFilePath("C:\\new\\deep\\x.dat", 0);
  ASSERT_EQ(face.m_imageRecord.layOffImage(), 1);
  // Each folder created on the way gets the owner's rights alone, not just the last one.
  EXPECT_EQ(mode(root + "/new"), 0700u);
  EXPECT_EQ(mode(root + "/new/deep"), 0700u);
  EXPECT_EQ(mode(root + "/new/deep/x.dat"), 0600u);
  // The drive gives way to the image folder and backslashes become slashes. The record keeps the
  // resulting path, not the one it was given.
  EXPECT_EQ(face.getImageFilePath(), CString((root + "/new/deep/x.dat").c_str()));
}

// Paths that must not be written to: another drive, the default text, steps up through "..", an
// absolute path outside the image folder, and a folder without a file name.
TEST_F(PatientImageFiles, LayOffRefusals) {
  struct Case {
    const char* path;
    const char* message;
  } cases[] = {
      {"D:\\data\\x.dat", "File path error"},
      {"Non", "File path error"},
      {"C:\\..\\..\\etc\\x.dat", "File path error"},
      {"/tmp/elsewhere/x.dat", "File path error"},
      {"C:\\dir\\", "File path error"},
  };
  for (const Case& c : cases) {
    MessageBoxRecorder boxes;
    CPatientRecordFaceqv face;
    face.setImageData(newVolume());
    face.setImageFilePath(c.path, 0);
    EXPECT_EQ(face.m_imageRecord.layOffImage(), 0) << c.path;
    EXPECT_EQ(boxes.last(), CString(c.message)) << c.path;
    // After a refusal the volume must stay in memory, as no file holds it.
    EXPECT_NE(face.m_imageRecord.imageData(), nullptr) << c.path;
  }
  // A file where a folder must go.
  testsupport::writeFileBytes(root + "-file", {1});
  // The image folder has to exist before an ordinary file can be put where the path needs a
  // subfolder.
  std::filesystem::create_directories(root);
  testsupport::writeFileBytes(root + "/blocker", {1});
  MessageBoxRecorder boxes;
  CPatientRecordFaceqv face;
  face.setImageData(newVolume());
  // Maps to blocker/x.dat under the image folder, but blocker is a file, so the folder cannot be
  // made.
  face.setImageFilePath("C:\\blocker\\x.dat", 0);
  EXPECT_EQ(face.m_imageRecord.layOffImage(), 0);
  EXPECT_EQ(boxes.last(), CString("Create Directory error:20\n"));
  EXPECT_EQ(CPatientRecordFaceqv().m_imageRecord.layOffImage(), 0);  // no volume: nothing said
}

TEST_F(PatientImageFiles, UnreadableImageFileClearsTheFlag) {
  CPatientRecordFaceqv face;
  // The flag claims a laid-off image although no such file exists.
  face.m_imageRecord.m_bImageInFile = 1;
  face.setImageFilePath(CString((root + "/missing.dat").c_str()), 0);
  MessageBoxRecorder boxes;
  EXPECT_EQ(face.getPatientAnaDatProc(), nullptr);
  EXPECT_EQ(boxes.last(), CString("File could not be opened "));
  // The failed read clears the flag, so the record no longer reports an image that it cannot
  // deliver.
  EXPECT_EQ(face.m_imageRecord.m_bImageInFile, 0);
  EXPECT_EQ(face.hasMedialImage(), 0);
}

TEST_F(PatientImageFiles, VolumeTravelsInTheArchiveAndCopiesShareIt) {
  CPatientRecordFaceqv face;
  face.setImageData(newVolume(300));
  const std::vector<BYTE> bytes = store(face);
  CPatientRecordFaceqv read;
  // The target already holds a volume, so the load has to replace it and not just fill an empty
  // place.
  read.setImageData(newVolume(1));  // replaced by the load
  ASSERT_EQ(loadWith(bytes, [&](CArchive& ar) { return read.serialize(ar); }), 1);
  ASSERT_NE(read.m_imageRecord.imageData(), nullptr);
  // Voxel 2 of a volume starting at 300 is 302; the old volume would give 3.
  EXPECT_EQ(read.m_imageRecord.imageData()->voxels[2], 302);
  EXPECT_EQ(store(read), bytes);

  // A copy keeps the volume when the original resets or lays it off.
  CPatientRecordFaceqv copy(read);
  // The same pointer: copying a record shares the volume and does not duplicate the voxels. A
  // change made through one copy is seen by the other.
  EXPECT_EQ(copy.m_imageRecord.imageData(), read.m_imageRecord.imageData());
  // Resetting one holder drops its share alone, and the copy can still read the voxels.
  read.m_imageRecord.reset();
  ASSERT_NE(copy.m_imageRecord.imageData(), nullptr);
  EXPECT_EQ(copy.m_imageRecord.imageData()->voxels[2], 302);
  // Now the copy lays off its image while a second one still holds it. Lay-off must release the
  // volume without destroying it for the others.
  CMedicalImageRecordsqv second(copy.m_imageRecord);
  copy.m_imageRecord.m_strImageFilePath = "C:\\c.dat";
  ASSERT_EQ(copy.m_imageRecord.layOffImage(), 1);
  ASSERT_NE(second.imageData(), nullptr);
  EXPECT_EQ(second.imageData()->voxels[0], 300);
}

// The record owns the dataset it is given. When another one arrives it asks about the one it
// holds, and the answer decides who has to delete that one.
TEST(MegEegRecord, HandingAnotherDatasetAsksAboutTheHeldOne) {
  CMegEegRecordqv record;
  EXPECT_EQ(record.getMegEegData(), nullptr);
  EXPECT_EQ(record.loadMegEegData(false), nullptr);  // no file named
  auto* first = new CMEGDataqv;
  EXPECT_EQ(record.setMEGData(first), 1);
  EXPECT_EQ(record.getMegEegData(), first);
  {
    MessageBoxRecorder boxes;
    // The answer must be set before the call that asks, since setMEGData does not return until the
    // box is answered.
    boxes.answer(IDNO);
    auto* second = new CMEGDataqv;
    EXPECT_EQ(record.setMEGData(second), 1);
    EXPECT_EQ(boxes.last(), CString("This is one dataset, do you would like to delete it?"));
    // "No" does not refuse the new dataset. The record takes it and hands the duty to delete the
    // old one to the caller.
    EXPECT_EQ(record.getMegEegData(), second);
    delete first;  // kept for the caller, who said No
  }
  MessageBoxRecorder boxes;
  boxes.answer(IDYES);
  // With "Yes" the record deletes the dataset it held, so the test must not touch that one again.
  // The new one then belongs to the record.
  EXPECT_EQ(record.setMEGData(new CMEGDataqv), 1);  // the second goes (LeakSanitizer would tell)
  EXPECT_EQ(boxes.count(), 1u);
}

TEST_F(PatientImageFiles, DatasetFileIsReadWhenNamed) {
  const std::string path = dir.path() + "/set.ds";
  {
    // Stores an empty dataset with its own serializer, which gives a valid file without a
    // hand-built fixture.
    CMEGDataqv empty;
    testsupport::writeFileBytes(path, storeWith([&](CArchive& ar) { return empty.serializeqv(ar); }));
  }
  CPatientRecordFaceqv face;
  CMegEegRecordqv& record = *face.getMegEegRecordqv();
  record.m_strDatasetPath = CString(path.c_str());
  // The path and this flag together mark a dataset that lies in a file, and the getter below then
  // reads it on demand.
  record.m_bDatasetInFile = 1;
  MessageBoxRecorder boxes;
  CMEGDataqv* dataset = face.getPatientEegData();
  ASSERT_NE(dataset, nullptr);
  EXPECT_EQ(face.getPatientEegData(), dataset);  // held: not read again
  // A file that is not a dataset: the message, no dataset and the flag cleared.
  testsupport::writeFileBytes(path, {1, 2, 3});
  // The forced reload gives up the held dataset even though the new read fails, so the pointer
  // obtained earlier must not be used after this.
  EXPECT_EQ(record.loadMegEegData(true), nullptr);
  EXPECT_EQ(boxes.last(), CString("File could not be opened "));
  EXPECT_EQ(record.m_bDatasetInFile, 0);
  EXPECT_EQ(record.getMegEegData(), nullptr);
}

// Repeats the truncation test with a volume in the image part, where a failed load must also drop
// the volume it has already built.
TEST(PatientRecordArchive, EveryTruncationOfARecordWithItsVolume) {
  CPatientRecordFaceqv face;
  face.setImageData(newVolume(500));
  const Bytes bytes(store(face));
  MessageBoxRecorder boxes;
  for (size_t n = 0; n < bytes.b.size(); ++n) {
    CPatientRecordFaceqv read;
    int result = -1;
    try {
      result = loadWith(bytes.cut(n).b, [&](CArchive& ar) { return read.serialize(ar); });
    } catch (const CArchiveException&) {
      result = 0;
    }
    EXPECT_EQ(result, 0) << "cut at " << n;
    // The log count follows the image part. With just the last byte cut off, the volume has been
    // read completely and must still not appear in the record.
    EXPECT_EQ(read.m_imageRecord.imageData(), nullptr) << "cut at " << n;
  }
}
