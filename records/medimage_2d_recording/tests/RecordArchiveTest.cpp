// The record identifiers, the record archive "DavAredar2DRecordqv" and the facade archive
// "CDavAredar2DFaceqv": bytes built by hand, both versions, round trips, refusals and every cut.
#include "records/medimage_2d_recording/DavAredar2DFace.h"
#include "records/medimage_2d_recording/DavAredar2DRecord.h"

#include "anatomy/segmentation/3DPtB.h"
#include "anatomy/segmentation/3DSurfaceMaker.h"
#include "testsupport/FileSizeLimit.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

#include <set>
#include <sys/stat.h>

namespace {

using testsupport::Bytes;
using testsupport::loadWith;
using testsupport::MessageBoxRecorder;
using testsupport::storeWith;

TEST(MedImageIDTest, TheHourIsPartOfTheIdentifierAndABurstStaysDistinct) {
  // The two times differ in the hour alone, so any layout without the hour would give them equal
  // identifiers.
  const CTime at1425(2003, 6, 30, 14, 25, 7);
  const CTime at1525(2003, 6, 30, 15, 25, 7);
  // The layout that dropped the hour gave both 2202348065195776.
  const long long a = medimage2d::composeMedImageID(at1425, 0);
  const long long b = medimage2d::composeMedImageID(at1525, 0);
  EXPECT_NE(a, b);
  // This constant has the same date bits followed by 25 << 16 and 7 << 8, the minute and second
  // without the hour, so 14:25:07 and 15:25:07 would share it.
  EXPECT_NE(a, 2202348065195776LL);
  EXPECT_EQ(a >> 24, (2003LL << 16) | (6LL << 8) | 30LL);  // year, month and day where they were
  // The low 24 bits hold the second of the day shifted left by 7, leaving 7 bits, 0 to 127, for a
  // counter. Here 14:25:07 is second 51907, which gives 6644096. The last second of a day, 86399,
  // gives 11059072 and still fits below 2^24, so the time never runs into the day.
  EXPECT_EQ(a & 0xFFFFFF, (14LL * 3600 + 25 * 60 + 7) << 7);
  EXPECT_EQ(medimage2d::composeMedImageID(at1425, 5) - a, 5);

  // More identifiers in one second than the counter holds: all distinct and rising.
  static CTime fixed;
  // The clock lambda captures nothing and can read this variable because it is static. Assigning
  // to it later moves the clock without installing a new one.
  fixed = at1425;
  medimage2d::setMedImageIDClock([] { return fixed; });
  std::set<long long> seen;
  long long last = 0;
  // 300 is more than the 128 values the counter bits can hold, while the clock stands still, so
  // the generator has to go on rising past its counter's range.
  for (int k = 0; k < 300; ++k) {
    const long long id = medimage2d::newMedImageID();
    EXPECT_GT(id, last);
    last = id;
    seen.insert(id);
  }
  // An hour adds 3600 << 7 = 460800 to an identifier, far more than the 300 just handed out, so
  // the next one must not meet any of them.
  fixed = at1525;  // same minute and second, the next hour
  const long long nextHour = medimage2d::newMedImageID();
  // The clock is set for the whole medimage2d namespace, not for one object, so it is put back
  // before the test ends.
  medimage2d::setMedImageIDClock(nullptr);
  EXPECT_EQ(seen.size(), 300u);
  EXPECT_EQ(seen.count(nextHour), 0u);
}

// A record with a distinct value in every column the archive carries.
void fill(CDavAredar2DRecordqv& r) {
  // The ID columns count from 1001 to 1007, so two of them swapped in the archive would show up as
  // different bytes.
  r.uMedImageID = 1001;
  r.uMedImagePtntHlthID = 1002;
  r.uMedImagePtntEnsrnID = 1003;
  // The name mixes Chinese characters, a space and an apostrophe, so an archive that narrowed the
  // text would not match the expected bytes.
  r.cMedImagePtntName = "张三 O'Brien";
  r.fMedImagePtntAge = 35.5f;
  r.cMedImagePtntSex = "F";
  r.cMedImagePtntPhone = "555-0100";
  r.cMedImagePtntEmail = "a@b.c";
  r.cMedImagePtntAddress = "1 Road";
  r.cMedImageTitle = "Title";
  r.cMedImageKeyWord = "Keys";
  r.uMedImageStudyID = 1004;
  r.uMedImage2DDataxID = 1005;
  r.bMedImageUpdate = 1;
  // The local flag stays 0 although a file name and path are set below; the storing test relies on
  // this to see that storing does not turn it on.
  r.bMedImageLocalHD = 0;
  r.cMedImageLocalFileName = "img.dat";
  r.cMedImageLocalFilePath = "/data/img.dat";
  r.cMedImageServerName = "server";
  r.uMedImageServerDataxID = 1006;
  r.bMedImageBackup = 1;
  r.dtMedImageBackupDatetime = CTime(1056983107);
  r.cMedImageBackuper = "backuper";
  r.cMedImageBackupMedia = "DVD 7";
  r.cMedImageBackupPath = "/backup";
  r.cMedImageApplicant = "Dr A";
  r.cMedImageApplyDepartment = "Neuro";
  r.cMedImageApplyDiagnosis = "diag";
  // The line break inside the text checks that a multi-line column is stored unchanged.
  r.sMedImageApplyClinicalInfo = "clinical\nline 2";
  r.cMedImageScanner = "scanner";
  r.cMedImageScanProtocol = "protocol";
  r.cMedImageScanContrastAgent = "contrast";
  r.cMedImageScanLocation = "location";
  r.cMedImageScanType = "type";
  r.sMedImageScanInfo = "scan info";
  r.cMedImageScanDate = "2003-06-30";
  r.cMedImageScanTime = "14:25";
  r.cMedImageScanModality = "MR";
  r.cMedImageScanHospital = "hospital";
  r.cMedImageScanDepartment = "radiology";
  r.cMedImageReporter = "reporter";
  r.cMedImageReportDiagnos01 = "d1";
  r.cMedImageReportDiagnos02 = "d2";
  r.sMedImageReportInfo = "report";
  r.cMedImageInfo = "info";
  r.uMedImageLastAccession = 1007;
  r.cMedImageLastUsers = "users";
}

// Must equal the age set in fill(), because the expected bytes copy this float's four bytes as
// they are.
const float kAge = 35.5f;

// The first eleven columns, record ID to keywords, which both versions write alike. The values
// repeat those of fill() and have to be changed together with them.
Bytes head() {
  Bytes b;
  b.i64(1001).i64(1002).i64(1003).str(u"张三 O'Brien").raw(&kAge, 4).str("F").str("555-0100").str("a@b.c").str("1 Road");
  b.str("Title").str("Keys");
  return b;
}
// The run from the image data ID to the clinical information, the same in both versions. The study
// ID is not part of it, since just the newer version has that column, between head() and this run.
Bytes storage() {
  Bytes b;
  b.i64(1005).i32(1).i32(0).str("img.dat").str("/data/img.dat").str("server").i64(1006).i32(1).i64(1056983107);
  b.str("backuper").str("DVD 7").str("/backup").str("Dr A").str("Neuro").str("diag").str("clinical\nline 2");
  return b;
}
// The five report columns, again shared; what comes before and after them differs between the
// versions.
Bytes report() { return Bytes().str("reporter").str("d1").str("d2").str("report").str("info"); }

// Expected bytes of the newer version: tag, version number, then the columns in a set order, as
// nothing in the stream names them. The image flag comes last, and no image bytes follow it even
// when it is 1.
Bytes version20030906(int image) {
  Bytes b;
  b.str("DavAredar2DRecordqv").i32(20030906).append(head()).i64(1004).append(storage());
  b.str("scanner").str("protocol").str("contrast").str("location").str("type").str("scan info").str("2003-06-30");
  b.str("14:25").str("MR").str("hospital").str("radiology").append(report()).i64(1007).str("users").i32(image);
  return b;
}

// The older version has no study ID, scan location, scan type, scan date, time, modality,
// hospital, scan department, last accession or last users. Those ten values are the ones the
// loading test has to preset.
Bytes version20030630(int image) {
  Bytes b;
  b.str("DavAredar2DRecordqv").i32(20030630).append(head()).append(storage());
  b.str("scanner").str("protocol").str("contrast").str("scan info").append(report()).i32(image);
  return b;
}

TEST(RecordArchiveTest, StoresTheNewerVersionByteForByteAndKeepsTheLocalFlagAsItIs) {
  MessageBoxRecorder boxes;
  CDavAredar2DRecordqv r;
  fill(r);
  int result = 0;
  // The comparison covers the whole stream, so a column added, dropped or moved in serialize()
  // fails here.
  EXPECT_EQ(storeWith([&](CArchive& ar) { return r.serialize(ar); }, &result), version20030906(0).b);
  EXPECT_EQ(result, 1);
  // Storing says nothing about a local file: the flag stays 0 until a lay-off wrote one.
  EXPECT_EQ(r.bMedImageLocalHD, 0);
  r.setImage(new C3DSurfaceMakerqv);
  // With an image set, the sole difference is the last flag, now 1; the image's content is not
  // written to the record archive.
  EXPECT_EQ(storeWith([&](CArchive& ar) { return r.serialize(ar); }), version20030906(1).b);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(RecordArchiveTest, BothVersionsLoadAndTheOlderOneKeepsTheColumnsItDoesNotCarry) {
  MessageBoxRecorder boxes;
  CDavAredar2DRecordqv expected;
  fill(expected);
  {
    CDavAredar2DRecordqv r;
    ASSERT_EQ(loadWith(version20030906(1).b, [&](CArchive& ar) { return r.serialize(ar); }), 1);
    // Storing the loaded record again and comparing all bytes checks every column at once, instead
    // of one assertion per member.
    EXPECT_EQ(storeWith([&](CArchive& ar) { return r.serialize(ar); }), version20030906(1).b);
    // The flag 1 alone makes the record create an image object, since the archive carries no
    // content for it.
    EXPECT_NE(r.m_pImage, nullptr);
  }
  CDavAredar2DRecordqv r;
  r.uMedImageStudyID = 1004;  // not in the older version: kept
  r.cMedImageScanLocation = "location";
  r.cMedImageScanType = "type";
  r.cMedImageScanDate = "2003-06-30";
  r.cMedImageScanTime = "14:25";
  r.cMedImageScanModality = "MR";
  r.cMedImageScanHospital = "hospital";
  r.cMedImageScanDepartment = "radiology";
  r.uMedImageLastAccession = 1007;
  r.cMedImageLastUsers = "users";
  // An image is set first to show that loading an archive with image flag 0 removes it.
  r.setImage(new C3DSurfaceMakerqv);
  ASSERT_EQ(loadWith(version20030630(0).b, [&](CArchive& ar) { return r.serialize(ar); }), 1);
  EXPECT_EQ(r.m_pImage, nullptr);
  // Storing writes the newer version even after an older one was loaded. The bytes match
  // version20030906(0) just because the ten preset columns survived the load.
  EXPECT_EQ(storeWith([&](CArchive& ar) { return r.serialize(ar); }), version20030906(0).b);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(RecordArchiveTest, RefusesOtherTagsAndVersionsWithTheirMessages) {
  struct Case {
    Bytes bytes;
    const char* message;
  };
  const std::vector<BYTE> whole = version20030906(0).b;
  // The tag has 19 characters; at two bytes each plus a 4-byte string header that makes 42 bytes.
  // The slice therefore starts at the version number, and the letter case of the tag is the one
  // thing wrong with this archive.
  const Bytes lower = Bytes().str("davaredar2drecordqv").append(std::vector<BYTE>(whole.begin() + 42, whole.end()));
  // One above the newer version: the number must match exactly, so a higher version is refused as
  // well. The columns after it are never used.
  const Bytes wrongVersion = Bytes().str("DavAredar2DRecordqv").i32(20030907).append(head());
  const Case cases[] = {{lower, "The opened file is not Orvanel file or corrupted!"},
                        {wrongVersion, "Wrong file format!!?"}};
  for (const Case& c : cases) {
    MessageBoxRecorder boxes;
    CDavAredar2DRecordqv r;
    fill(r);
    // A wrong tag or version is reported with a single box and a return of 0, whereas an archive
    // that ends too early throws.
    EXPECT_EQ(loadWith(c.bytes.b, [&](CArchive& ar) { return r.serialize(ar); }), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString(c.message));
    // The refusal comes before any column is assigned, so the filled record still has its name.
    EXPECT_EQ(r.cMedImagePtntName, CString("张三 O'Brien"));
  }
}

TEST(RecordArchiveTest, AnArchiveCutAtAnyByteThrowsAndChangesNothing) {
  const std::vector<BYTE> whole = version20030906(1).b;
  // Runs from the empty archive to one byte short of the whole; the full length is left out
  // because it would load.
  for (size_t n = 0; n < whole.size(); ++n) {
    MessageBoxRecorder boxes;
    CDavAredar2DRecordqv r;
    r.cMedImagePtntName = "kept";
    r.uMedImageID = 77;
    const std::vector<BYTE> cut(whole.begin(), whole.begin() + static_cast<long>(n));
    EXPECT_THROW(loadWith(cut, [&](CArchive& ar) { return r.serialize(ar); }), CArchiveException) << n;
    // The image flag is the last thing in the archive, so the longest cuts fail after every other
    // column was read. The record can stay unchanged there just if loading gathers all values
    // before it assigns any.
    EXPECT_EQ(r.cMedImagePtntName, CString("kept")) << n;
    EXPECT_EQ(r.uMedImageID, 77) << n;
    EXPECT_EQ(r.m_pImage, nullptr) << n;
  }
}

// The facade archive is its own tag, its own version and a flag, followed by a complete record
// archive when the flag is 1. The two version numbers are independent: 20030630 outside, 20030906
// inside.
Bytes faceArchive(bool record) {
  Bytes b;
  b.str("CDavAredar2DFaceqv").i32(20030630).i32(record ? 1 : 0);
  if (record) b.append(version20030906(0));
  return b;
}

TEST(FaceArchiveTest, StoresAndLoadsTheRecordBehindItsTagAndVersion) {
  MessageBoxRecorder boxes;
  CDavAredar2DFaceqv empty;
  // A facade without a record still writes a valid archive, ending with the flag 0.
  EXPECT_EQ(storeWith([&](CArchive& ar) { return empty.serialize(ar); }), faceArchive(false).b);
  CDavAredar2DFaceqv face;
  face.m_pRecord = new CDavAredar2DRecordqv;
  fill(*face.m_pRecord);
  EXPECT_EQ(storeWith([&](CArchive& ar) { return face.serialize(ar); }), faceArchive(true).b);

  CDavAredar2DFaceqv loaded;
  ASSERT_EQ(loadWith(faceArchive(true).b, [&](CArchive& ar) { return loaded.serialize(ar); }), 1);
  ASSERT_NE(loaded.m_pRecord, nullptr);
  EXPECT_EQ(loaded.m_pRecord->cMedImagePtntName, CString("张三 O'Brien"));
  EXPECT_EQ(loaded.m_pRecord->uMedImageLastAccession, 1007);
  // Loading an archive without a record into a facade that has one drops it: the result mirrors
  // the archive and does not merge with what was there.
  ASSERT_EQ(loadWith(faceArchive(false).b, [&](CArchive& ar) { return loaded.serialize(ar); }), 1);
  EXPECT_EQ(loaded.m_pRecord, nullptr);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(FaceArchiveTest, RefusesTheTagInLowerCaseAndOtherVersionsAndSurvivesEveryCut) {
  {
    MessageBoxRecorder boxes;
    CDavAredar2DFaceqv face;
    Bytes lower;
    lower.str("cdavaredar2dfaceqv").i32(20030630).i32(0);
    EXPECT_EQ(loadWith(lower.b, [&](CArchive& ar) { return face.serialize(ar); }), 0);
    EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("The opened file is not Orvanel file or corrupted!")});
    Bytes other;
    // 20030906 is a good version for a record but not for the facade, so this also catches a
    // mix-up of the two constants.
    other.str("CDavAredar2DFaceqv").i32(20030906).i32(0);
    EXPECT_EQ(loadWith(other.b, [&](CArchive& ar) { return face.serialize(ar); }), 0);
    EXPECT_EQ(boxes.last(), CString("Wrong file format!!?"));
  }
  const std::vector<BYTE> whole = faceArchive(true).b;
  // The cuts fall in the facade's own header and in the nested record alike; in both cases the
  // exception has to leave the earlier record in place.
  for (size_t n = 0; n < whole.size(); ++n) {
    MessageBoxRecorder boxes;
    CDavAredar2DFaceqv face;
    face.m_pRecord = new CDavAredar2DRecordqv;
    face.m_pRecord->cMedImageTitle = "before";
    const std::vector<BYTE> cut(whole.begin(), whole.begin() + static_cast<long>(n));
    EXPECT_THROW(loadWith(cut, [&](CArchive& ar) { return face.serialize(ar); }), CArchiveException) << n;
    ASSERT_NE(face.m_pRecord, nullptr) << n;
    EXPECT_EQ(face.m_pRecord->cMedImageTitle, CString("before")) << n;
  }
}

TEST(RecordCopyTest, CopiesTheOlderVersionsColumnsAndTheConnectionOnly) {
  CDavAredar2DRecordqv from;
  fill(from);
  CDatabase db;
  from.m_pDatabase = &db;
  from.m_strFilter = "[uMedImageID] = ?";
  from.m_uFilterMedImageID = 31;
  // The target gets values of its own first, so the assertions can tell a copied member from one
  // the assignment leaves alone.
  CDavAredar2DRecordqv to;
  to.m_uKeptMedImageID = 5;
  to.m_uFilterMedImageID = 5;
  to.cMedImageScanLocation = "mine";
  to.uMedImageStudyID = 9;
  to = from;
  EXPECT_EQ(to.cMedImagePtntName, from.cMedImagePtntName);
  EXPECT_EQ(to.sMedImageReportInfo, CString("report"));
  EXPECT_EQ(to.dtMedImageBackupDatetime, from.dtMedImageBackupDatetime);
  EXPECT_EQ(to.m_pDatabase, &db);
  // The filter text has a "?" whose value is the filter ID, so the two must be copied together;
  // the new text with the old 5 would select another row.
  EXPECT_EQ(to.m_strFilter, from.m_strFilter);
  EXPECT_EQ(to.m_uFilterMedImageID, 31);  // the filter selects the source's row
  EXPECT_EQ(to.cMedImageScanLocation, CString("mine"));
  EXPECT_EQ(to.uMedImageStudyID, 9);
  // The kept ID stays the target's own: assigning the columns does not change which row the target
  // stands for.
  EXPECT_EQ(to.m_uKeptMedImageID, 5);
  EXPECT_EQ(to.m_pImage, nullptr);
  to.m_pDatabase = nullptr;  // the record closes nothing of the caller's connection
}

TEST(RecordConnectTest, TheDefaultConnectionsNameTheirSourcesAndCarryNoPassword) {
  CDavAredar2DRecord record;
  CDavAredar2DData data;
  const CString r = record.GetDefaultConnect();
  const CString d = data.GetDefaultConnect();
  // Find returns -1 when the text is absent, so "at least 0" means present and "below 0" further
  // down means absent.
  EXPECT_GE(r.Find(CString("DSN=SQLServerqv;Description=Davaredar;")), 0) << r;
  EXPECT_GE(d.Find(CString("DSN=Medical Imagex 2D Database;Description=Medical Imagex 2D Database development version;")), 0) << d;
  // The loop works on copies, so changing s leaves r and d as they were for the checks after it.
  for (CString s : {r, d}) {
    EXPECT_GE(s.Find(CString("DATABASE=DavAredar2DDatabase")), 0) << s;
    EXPECT_GE(s.Find(CString("Trusted_Connection=Yes")), 0) << s;
    // Upper case makes the password search cover any spelling. It has to come after the two
    // mixed-case searches above, which would fail on the changed text.
    s.MakeUpper();
    EXPECT_LT(s.Find(CString("PWD")), 0) << s;
    EXPECT_LT(s.Find(CString("PASSWORD")), 0) << s;
  }
  EXPECT_GE(d.Find(CString("LANGUAGE=us_english")), 0);
  EXPECT_EQ(record.GetDefaultSQL(), CString("[dbo].[DavAredar2DRecord]"));
  EXPECT_EQ(data.GetDefaultSQL(), CString("[dbo].[DavAredar2DData]"));
}

TEST(RecordImageTest, ALocalLayOffRoundTripsAndTheBackupMediumIsAskedFor) {
  testsupport::TempDir dir;
  MessageBoxRecorder boxes;
  CDavAredar2DRecordqv r;
  EXPECT_EQ(r.layoffDavAredar2DBinaryDataLocal(), 0);  // no image
  r.bMedImageBackup = 1;
  r.cMedImageBackupMedia = "DVD 7";
  // With no image loaded and the backup flag set, the call returns null and names the medium from
  // the record in its message.
  EXPECT_EQ(r.getDavAredar2DBinaryData(false), nullptr);
  EXPECT_EQ(boxes.last(), CString("Please insert DVD 7 into disk driver and try again!"));

  ASSERT_EQ(r.importDavAredar2DBinaryData(), 1);
  ASSERT_NE(r.m_pImage, nullptr);
  ASSERT_NE(r.m_pImage->get3DPtBqv(), nullptr);
  // These bytes are the reference for the rest of the test: the file, the reloaded image and the
  // file after a failed write are compared with them.
  const std::vector<BYTE> stored = medimage2d::imageToBytes(*r.m_pImage);
  r.cMedImageLocalFilePath = dir.file("image.dat");
  ASSERT_EQ(r.layoffDavAredar2DBinaryDataLocal(), 1);
  EXPECT_EQ(r.bMedImageLocalHD, TRUE);
  EXPECT_EQ(testsupport::readFileBytes(dir.path() + "/image.dat"), stored);
  struct stat st {};
  ASSERT_EQ(::stat((dir.path() + "/image.dat").c_str(), &st), 0);
  // The mask drops the file type bits and leaves the permissions; 0600 is read and write for the
  // owner and nothing for group or others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);  // patient data: the owner's only
  C3DSurfaceMakerqv* again = r.getDavAredar2DBinaryData(true);  // reload from the local file
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(medimage2d::imageToBytes(*again), stored);

  // A local file cut short or of another kind gives no image and keeps the file.
  for (size_t n : {size_t(0), size_t(5), stored.size() / 2, stored.size() - 1}) {
    testsupport::writeFileBytes(dir.path() + "/image.dat", std::vector<BYTE>(stored.begin(), stored.begin() + static_cast<long>(n)));
    boxes.clear();
    EXPECT_EQ(r.getDavAredar2DBinaryData(true), nullptr) << n;
    EXPECT_FALSE(boxes.texts().empty()) << n;
    // A failed reload leaves the record without an image instead of keeping the one it had, which
    // is why the next part has to import again.
    EXPECT_EQ(r.m_pImage, nullptr);
  }

  // A folder that cannot take the file: the message, and the flag is cleared.
  ASSERT_EQ(r.importDavAredar2DBinaryData(), 1);
  r.cMedImageLocalFilePath = dir.file("no/such/folder/image.dat");
  boxes.clear();
  EXPECT_EQ(r.layoffDavAredar2DBinaryDataLocal(), 0);
  EXPECT_EQ(boxes.last(), CString("File could not be opened "));
  // The successful lay-off above had set the flag to TRUE, so this shows that failing to open the
  // file clears it.
  EXPECT_EQ(r.bMedImageLocalHD, FALSE);

  // A write that fails part way reaches the caller; the file there keeps its bytes.
  r.cMedImageLocalFilePath = dir.file("image.dat");
  testsupport::writeFileBytes(dir.path() + "/image.dat", stored);
  // Set by hand because the previous failure cleared it; the check further down then shows that a
  // write that throws leaves the flag alone.
  r.bMedImageLocalHD = TRUE;
  boxes.clear();
  {
    // The 16-byte limit lets the file be opened but stops the write part way. The block ends the
    // limit before the file is read back.
    testsupport::FileSizeLimit limit(16);
    EXPECT_THROW(r.layoffDavAredar2DBinaryDataLocal(), CException);
  }
  // The exception is the report in this case, so no box may appear as well.
  EXPECT_TRUE(boxes.texts().empty());
  EXPECT_EQ(testsupport::readFileBytes(dir.path() + "/image.dat"), stored);
  EXPECT_EQ(r.bMedImageLocalHD, TRUE);
  // Counts the folder's entries: image.dat alone, with no partly written file left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
}

// Reading an image file into a new record takes the file's content: the image's stored form, as
// a lay-off writes it. A file that cannot be opened or holds no image keeps the image there was.
TEST(RecordImageTest, AnImageFileIsReadIntoTheNewImage) {
  testsupport::TempDir dir;
  MessageBoxRecorder boxes;
  CDavAredar2DRecordqv source;
  ASSERT_EQ(source.importDavAredar2DBinaryData(), 1);
  // Without a changed setting, a reader that ignored the file and made an empty image could pass
  // unnoticed; 71 has to come from the file.
  source.m_pImage->get3DPtBqv()->m_nGreyTolerance = 71;  // a setting the empty image does not have
  source.cMedImageLocalFilePath = dir.file("laid-off.dat");
  ASSERT_EQ(source.layoffDavAredar2DBinaryDataLocal(), 1);
  const std::vector<BYTE> stored = medimage2d::imageToBytes(*source.m_pImage);

  CDavAredar2DRecordqv r;
  CString path = dir.file("laid-off.dat");
  ASSERT_EQ(r.readDavAredar2DBinaryData(path), 1);
  ASSERT_NE(r.m_pImage, nullptr);
  ASSERT_NE(r.m_pImage->get3DPtBqv(), nullptr);
  EXPECT_EQ(r.m_pImage->get3DPtBqv()->m_nGreyTolerance, 71);
  EXPECT_EQ(medimage2d::imageToBytes(*r.m_pImage), stored);
  EXPECT_EQ(r.bMedImageLocalHD, FALSE) << "the record still has no local file of its own";
  EXPECT_TRUE(boxes.texts().empty());

  // The pointer itself is kept, so the loop checks that the same image object survives each failed
  // read, not just an equal one.
  C3DSurfaceMakerqv* kept = r.m_pImage;
  testsupport::writeFileBytes(dir.path() + "/picture.bmp", {'B', 'M', 0, 0, 0, 0});
  // One byte short of a valid image: the read must notice the missing end and not accept the part
  // it has.
  testsupport::writeFileBytes(dir.path() + "/cut.dat", std::vector<BYTE>(stored.begin(), stored.end() - 1));
  struct Case {
    const char* file;
    const char* message;
  } cases[] = {{"missing.dat", "File could not be opened "},
               {"picture.bmp", "No medical image data!"},
               {"cut.dat", "No medical image data!"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    boxes.clear();
    path = dir.file(c.file);
    EXPECT_EQ(r.readDavAredar2DBinaryData(path), 0);
    // Comparing the whole list means exactly one box per failure. A missing file has its own
    // message, while a file of another kind and a cut one share the other.
    EXPECT_EQ(boxes.texts(), std::vector<CString>{CString(c.message)});
    EXPECT_EQ(r.m_pImage, kept);
  }
}

}  // namespace
