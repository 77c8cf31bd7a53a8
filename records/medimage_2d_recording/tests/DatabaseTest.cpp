// The record and image-data tables on the SQLite ODBC driver every run, and on the PostgreSQL
// server of the CI run when SORAVEX_PG_ODBC names it: rows added, edited, linked to their image
// and deleted by identifier; hostile and Chinese text verbatim; a 1 MB block; a read-only file.
#include "records/medimage_2d_recording/DavAredar2DFace.h"
#include "records/medimage_2d_recording/DavAredar2DRecord.h"
#include "records/medimage_2d_recording/DlgMedImage2DRecord.h"

#include "MedImage2DTestSupport.h"
#include "anatomy/segmentation/3DSurfaceMaker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <new>
#include <cstring>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Set while a test wants the next image object of the no-throw form to find no memory.
std::atomic<bool> g_noMemoryForImages{false};
}  // namespace

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (g_noMemoryForImages && size == sizeof(C3DSurfaceMakerqv)) return nullptr;
  try {
    return ::operator new(size);
  } catch (...) {
    return nullptr;
  }
}

namespace {

using testsupport::MessageBoxRecorder;

enum class Backend { SQLite, PostgreSQL };

class MedImage2DDatabaseTest : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    if (GetParam() == Backend::PostgreSQL && mi2dtest::postgresConnect().IsEmpty())
      GTEST_SKIP() << "SORAVEX_PG_ODBC is not set: no PostgreSQL test server (.ci/run starts one)";
    m_data = std::make_unique<mi2dtest::TestDatabase>(GetParam() == Backend::PostgreSQL);
  }
  CDatabase& db() { return m_data->db; }
  // The number of rows of a table, through a record set of its own.
  long rows(const char* table) {
    if (std::string(table) == "DavAredar2DRecord") {
      CDavAredar2DRecord set(&db());
      set.Open();
      return set.GetRecordCount();
    }
    CDavAredar2DData set(&db());
    set.Open();
    return set.GetRecordCount();
  }
  std::unique_ptr<mi2dtest::TestDatabase> m_data;
};

TEST_P(MedImage2DDatabaseTest, ANewRecordIsAddedEditedThroughTheDialogAndDeletedByItsIdentifier) {
  MessageBoxRecorder boxes;
  CDavAredar2DFaceqv face;
  testsupport::DialogScript script;
  script.then([](CDialog& dlg) {
    EXPECT_EQ(testsupport::textOf(dlg, IDC_EDIT_MI2D_PATIENT_NAME), CString("database patient Name"));
    EXPECT_EQ(testsupport::textOf(dlg, IDC_RICHEDIT_MI2D_SCAN_INFO), CString("Image scan information"));
    testsupport::typeInto(dlg, IDC_EDIT_MI2D_PATIENT_NAME, CString("Robert'); DROP TABLE \"DavAredar2DRecord\";--"));
    testsupport::typeInto(dlg, IDC_EDIT_MI2D_TITLE, CString("头颅 MRI [a] \"b\" 'c'"));
    testsupport::typeInto(dlg, IDC_EDIT_MI2D_AGE, CString("35.5"));
    testsupport::clickButton(dlg, IDOK);
  });
  ASSERT_EQ(face.addMedImage2DRecord(&db(), nullptr), 1);
  EXPECT_EQ(boxes.count(), 0u) << boxes.last();
  const long long id = face.m_pRecord->uMedImageID;
  EXPECT_EQ(face.m_pRecord->m_uKeptMedImageID, id);
  EXPECT_EQ(face.m_pRecord->uMedImagePtntHlthID, id);

  // A second record of the same second gets another identifier.
  CDavAredar2DFaceqv other;
  other.m_pRecord = new CDavAredar2DRecordqv(&db());
  ASSERT_EQ(other.m_pRecord->addNewMedImageRecord(), 1);
  EXPECT_NE(other.m_pRecord->uMedImageID, id);
  EXPECT_EQ(rows("DavAredar2DRecord"), 2);

  CDavAredar2DRecord read(&db());
  read.m_strFilter = "[uMedImageID] = ?";
  read.m_uFilterMedImageID = id;
  read.Open();
  ASSERT_FALSE(read.IsEOF());
  EXPECT_EQ(read.cMedImagePtntName, CString("Robert'); DROP TABLE \"DavAredar2DRecord\";--"));
  EXPECT_EQ(read.cMedImageTitle, CString("头颅 MRI [a] \"b\" 'c'"));
  EXPECT_EQ(read.fMedImagePtntAge, 35.5f);
  EXPECT_EQ(read.cMedImageKeyWord, CString("Key words"));
  EXPECT_EQ(read.sMedImageReportInfo, CString("Image report"));
  EXPECT_EQ(read.dtMedImageBackupDatetime, face.m_pRecord->dtMedImageBackupDatetime);
  EXPECT_GT(read.dtMedImageBackupDatetime.GetTime(), 1700000000);  // the time the row was made
  read.Close();

  ASSERT_EQ(face.deleteMedImage2DRecord(&db(), nullptr), 1);
  EXPECT_EQ(rows("DavAredar2DRecord"), 1);
  // The other record is still there; deleting the first again finds no row.
  EXPECT_EQ(face.deleteMedImage2DRecord(&db(), nullptr), 0);
  EXPECT_EQ(boxes.last(), CString("Can't remove NULL recording"));
  EXPECT_EQ(rows("DavAredar2DRecord"), 1);
}

TEST_P(MedImage2DDatabaseTest, RecordsOfTheSameSecondInAnotherHourKeepTheirOwnRows) {
  MessageBoxRecorder boxes;
  static CTime now;
  medimage2d::setMedImageIDClock([] { return now; });
  now = CTime(2003, 6, 30, 14, 25, 7);
  CDavAredar2DRecordqv first(&db());
  ASSERT_EQ(first.addNewMedImageRecord(), 1);
  now = CTime(2003, 6, 30, 15, 25, 7);
  CDavAredar2DRecordqv second(&db());
  ASSERT_EQ(second.addNewMedImageRecord(), 1);
  medimage2d::setMedImageIDClock(nullptr);
  EXPECT_NE(first.uMedImageID, second.uMedImageID);

  // Editing and deleting the second touches only its own row.
  CDlgMedImage2DRecord dlg;
  dlg.m_pRecord = &second;
  dlg.loadFromRecord();
  dlg.m_cMedImageTitle = "second";
  ASSERT_EQ(dlg.updateRecordInDatabase(), 1);
  ASSERT_EQ(second.deleteMedImageRecord(), 1);
  CDavAredar2DRecord left(&db());
  left.Open();
  ASSERT_EQ(left.GetRecordCount(), 1);
  EXPECT_EQ(left.uMedImageID, first.uMedImageID);
  EXPECT_EQ(left.cMedImageTitle, CString("Image title"));

  // A row under an identifier another process took is added under a new one, never over it.
  CDavAredar2DRecord taken(&db());
  taken.Open();
  taken.AddNew();
  taken.uMedImageID = medimage2d::newMedImageID() + 1;  // the next one this process would make
  taken.cMedImagePtntName = "another process";
  ASSERT_TRUE(taken.Update());
  taken.Close();
  CDavAredar2DRecordqv third(&db());
  ASSERT_EQ(third.addNewMedImageRecord(), 1) << boxes.last();
  CDavAredar2DRecord check(&db());
  check.m_strFilter = "[uMedImageID] = ?";
  check.m_uFilterMedImageID = third.uMedImageID;
  check.Open();
  ASSERT_FALSE(check.IsEOF());
  EXPECT_EQ(check.cMedImagePtntName, CString("database patient Name"));
  EXPECT_EQ(rows("DavAredar2DRecord"), 3);
}

TEST_P(MedImage2DDatabaseTest, AnImportedImageIsLinkedFetchedAgainAndDeletedWithItsRecord) {
  MessageBoxRecorder boxes;
  CDavAredar2DFaceqv face;
  ASSERT_EQ(face.importImagex2NewRecord(&db(), nullptr), 1);
  // Without a row of its own the record holds the image but cannot link it: no image row is
  // left behind that nothing points to.
  EXPECT_NE(face.m_pRecord->m_pImage, nullptr);
  EXPECT_EQ(rows("DavAredar2DData"), 0);
  EXPECT_EQ(face.m_pRecord->uMedImage2DDataxID, 0);

  CDavAredar2DFaceqv added;
  added.m_pRecord = new CDavAredar2DRecordqv(&db());
  ASSERT_EQ(added.m_pRecord->addNewMedImageRecord(), 1);
  ASSERT_EQ(added.m_pRecord->importDavAredar2DBinaryData(), 1);
  const std::vector<BYTE> stored = medimage2d::imageToBytes(*added.m_pRecord->m_pImage);
  ASSERT_EQ(added.m_pRecord->addDavAredar2DBinaryData(), 1) << boxes.last();
  const long long dataID = added.m_pRecord->uMedImage2DDataxID;
  EXPECT_GT(dataID, 0);
  EXPECT_EQ(rows("DavAredar2DData"), 1);

  // Linking again asks first; No keeps the row.
  boxes.answer(IDNO);
  EXPECT_EQ(added.m_pRecord->addDavAredar2DBinaryData(), 0);
  EXPECT_EQ(boxes.last(), CString("There is already has binary medical image data, do you want to delete it?"));
  EXPECT_EQ(rows("DavAredar2DData"), 1);

  // A fresh record of the same row fetches its image from the data table.
  CDavAredar2DFaceqv reader;
  CDavAredar2DRecordqv* r = reader.getDavAredar2DRecordqv(&db(), false, false);
  ASSERT_NE(r, nullptr);
  r->uMedImage2DDataxID = dataID;
  C3DSurfaceMakerqv* image = reader.getAnaDataProcessqv(&db(), false);
  ASSERT_NE(image, nullptr) << boxes.last();
  EXPECT_EQ(medimage2d::imageToBytes(*image), stored);

  added.m_pRecord->keepMedImageID4LocalSearch();
  ASSERT_EQ(added.deleteMedImage2DRecord(&db(), nullptr), 1);
  EXPECT_EQ(rows("DavAredar2DData"), 0);
  EXPECT_EQ(rows("DavAredar2DRecord"), 0);

  // The image-data row that is gone gives its message.
  CDavAredar2DDataqv data(&db());
  data.uMedImage2DXDataID = dataID;
  boxes.clear();
  EXPECT_EQ(data.loadImageData(), nullptr);
  EXPECT_EQ(boxes.last(), CString("No medical image data!"));
  data.uMedImage2DXDataID = 0;
  EXPECT_EQ(data.loadImageData(), nullptr);
  EXPECT_EQ(boxes.last(), CString("Please set primary medical image data ID first!"));
}

TEST_P(MedImage2DDatabaseTest, ANewImageAsANewRecordAsksBeforeReplacingTheImageAndTheConnection) {
  MessageBoxRecorder boxes;
  CDavAredar2DFaceqv face;
  auto* first = new C3DSurfaceMakerqv;
  ASSERT_EQ(face.setAnaDataProcessqv(first, nullptr, false), 1);
  face.m_pRecord->m_pDatabase = &db();
  // No to the old image: nothing changes.
  auto* second = new C3DSurfaceMakerqv;
  boxes.answer(IDNO);
  face.setAnaDataProcessqv(second, &db(), true);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("Do you would like to delete the old data?")});
  EXPECT_EQ(face.m_pRecord->m_pImage, first);
  EXPECT_EQ(rows("DavAredar2DRecord"), 0);
  // Yes to both: the image is replaced and a new row is written under a new identifier.
  boxes.clear();
  boxes.answer(IDYES);
  boxes.answer(IDYES);
  ASSERT_EQ(face.setAnaDataProcessqv(second, &db(), true), 1);
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{CString("Do you would like to delete the old data?"),
                                                 CString("Do you would like to replace old database connection?")}));
  EXPECT_EQ(face.m_pRecord->m_pImage, second);
  EXPECT_EQ(rows("DavAredar2DRecord"), 1);
  CDavAredar2DRecord set(&db());
  set.Open();
  EXPECT_EQ(set.uMedImageID, face.m_pRecord->uMedImageID);
  EXPECT_EQ(set.cMedImageTitle, CString("Image title"));
  EXPECT_EQ(set.cMedImageBackupMedia, CString("Image backup media"));
  set.Close();
  // A null image only drops the record's image.
  EXPECT_EQ(face.setAnaDataProcessqv(nullptr, &db(), true), 1);
  EXPECT_EQ(face.m_pRecord->m_pImage, nullptr);
}

TEST_P(MedImage2DDatabaseTest, AnImageRowWithoutMemoryForItsImageSaysSo) {
  MessageBoxRecorder boxes;
  CDavAredar2DFaceqv added;
  added.m_pRecord = new CDavAredar2DRecordqv(&db());
  ASSERT_EQ(added.m_pRecord->addNewMedImageRecord(), 1);
  ASSERT_EQ(added.m_pRecord->importDavAredar2DBinaryData(), 1);
  ASSERT_EQ(added.m_pRecord->addDavAredar2DBinaryData(), 1) << boxes.last();
  CDavAredar2DDataqv data(&db());
  data.uMedImage2DXDataID = added.m_pRecord->uMedImage2DDataxID;
  boxes.clear();
  g_noMemoryForImages = true;
  C3DSurfaceMakerqv* image = data.loadImageData();
  g_noMemoryForImages = false;
  EXPECT_EQ(image, nullptr);
  EXPECT_EQ(boxes.last(), CString("Please make sure the memory is enough!"));
  // With memory the same row gives its image.
  std::unique_ptr<C3DSurfaceMakerqv> again(data.loadImageData());
  EXPECT_NE(again, nullptr) << boxes.last();
}

// The image is made from the row's bytes by their own length; only a stored count of 0 means
// that the row has no image.
TEST_P(MedImage2DDatabaseTest, AnImageRowIsReadByItsBytesAndACountOfZeroHasNone) {
  MessageBoxRecorder boxes;
  C3DSurfaceMakerqv image;
  const std::vector<BYTE> bytes = medimage2d::imageToBytes(image);
  ASSERT_FALSE(bytes.empty());
  struct Case {
    int count;
    bool image;
  } cases[] = {{int(bytes.size()) + 77, true}, {1 << 30, true}, {0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    const long long dataID = medimage2d::newMedImageID();
    {
      CDavAredar2DDataqv data(&db());
      ASSERT_TRUE(data.openAll());
      data.AddNew();
      data.uMedImage2DXDataID = dataID;
      data.nMedImageBinarySize = c.count;
      data.mMedImageBinaryData.m_hData = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
      std::memcpy(GlobalLock(data.mMedImageBinaryData.m_hData), bytes.data(), bytes.size());
      GlobalUnlock(data.mMedImageBinaryData.m_hData);
      data.mMedImageBinaryData.m_dwDataLength = bytes.size();
      ASSERT_TRUE(data.Update());
    }
    boxes.clear();
    CDavAredar2DRecordqv record(&db());
    record.uMedImage2DDataxID = dataID;
    C3DSurfaceMakerqv* got = record.getDavAredar2DBinaryData(false);
    EXPECT_EQ(got != nullptr, c.image);
    if (!c.image) EXPECT_EQ(boxes.last(), CString("No medical image data!"));
  }
}

std::vector<unsigned char> megabyte() {
  std::vector<unsigned char> bytes(1 << 20);
  std::mt19937 random(110);
  for (auto& b : bytes) b = static_cast<unsigned char>(random());
  bytes[0] = 0;
  bytes[4096] = 0;
  return bytes;
}

std::string sha256Of(const std::string& path) {
  std::string command = "sha256sum '" + path + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {};
  char out[128] = {};
  const size_t n = fread(out, 1, 64, pipe);
  pclose(pipe);
  return std::string(out, n);
}

TEST_P(MedImage2DDatabaseTest, AOneMegabyteImageRowIsAddedReadAndDeletedByteForByte) {
  const std::vector<unsigned char> bytes = megabyte();
  const long long dataID = medimage2d::newMedImageID();
  {
    CDavAredar2DDataqv data(&db());
    ASSERT_TRUE(data.openAll());
    data.AddNew();
    data.uMedImage2DXDataID = dataID;
    data.uMedImageID = 42;
    data.nMedImageBinarySize = static_cast<int>(bytes.size());
    data.mMedImageBinaryData.m_hData = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(GlobalLock(data.mMedImageBinaryData.m_hData), bytes.data(), bytes.size());
    GlobalUnlock(data.mMedImageBinaryData.m_hData);
    data.mMedImageBinaryData.m_dwDataLength = bytes.size();
    ASSERT_TRUE(data.Update());
    data.Close();
  }
  CDavAredar2DDataqv data(&db());
  ASSERT_TRUE(data.selectRow(dataID));
  ASSERT_FALSE(data.IsEOF());
  ASSERT_EQ(data.mMedImageBinaryData.m_dwDataLength, bytes.size());
  EXPECT_EQ(std::memcmp(GlobalLock(data.mMedImageBinaryData.m_hData), bytes.data(), bytes.size()), 0);
  GlobalUnlock(data.mMedImageBinaryData.m_hData);
  data.Close();

  if (GetParam() == Backend::SQLite) {
    // The sqlite3 program reads the block on its own; its digest is the original's.
    const std::string original = m_data->dir.path() + "/original.bin";
    const std::string fromCli = m_data->dir.path() + "/cli.bin";
    testsupport::writeFileBytes(original, bytes);
    db().Close();
    char command[1024];
    std::snprintf(command, sizeof command,
                  "sqlite3 '%s' \"SELECT writefile('%s', mMedImageBinaryData) FROM DavAredar2DData WHERE uMedImage2DXDataID = %lld\" > /dev/null",
                  m_data->path.toUtf8().c_str(), fromCli.c_str(), dataID);
    ASSERT_EQ(std::system(command), 0);
    EXPECT_EQ(sha256Of(fromCli), sha256Of(original));
    EXPECT_EQ(sha256Of(fromCli).size(), 64u);
    db().OpenEx(mi2dtest::sqliteConnect(m_data->path));
  }

  CDavAredar2DRecordqv record(&db());
  record.uMedImage2DDataxID = dataID;
  ASSERT_EQ(record.deleteDavAredar2DBinaryData(), 1);
  EXPECT_EQ(record.uMedImage2DDataxID, 0);
  EXPECT_EQ(rows("DavAredar2DData"), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, MedImage2DDatabaseTest, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& info) { return info.param == Backend::SQLite ? "SQLite" : "PostgreSQL"; });

TEST(MedImage2DSchemaTest, TheIdentifierIsAUniqueKeyOfEachTable) {
  mi2dtest::TestDatabase data(false);
  MessageBoxRecorder boxes;
  CDavAredar2DRecord set(&data.db);
  set.Open();
  for (int k = 0; k < 2; ++k) {
    set.AddNew();
    set.uMedImageID = 7;
    if (k == 0) ASSERT_TRUE(set.Update());
    else EXPECT_THROW(set.Update(), CDBException);
  }
  set.Close();
  data.db.SetSchema(CString("dbo"));
  EXPECT_EQ(data.db.QualifiedTable(CString("DavAredar2DRecord")), CString("\"dbo\".\"DavAredar2DRecord\""));
}

// What the caller gets for writes on a database file it may only read.
int addToReadOnlyFile(const CString& path, CString& message) {
  MessageBoxRecorder boxes;
  CDatabase db;
  db.OpenEx(mi2dtest::sqliteConnect(path));
  CDavAredar2DRecordqv record(&db);
  const int result = record.addNewMedImageRecord();
  message = boxes.last();
  CDavAredar2DRecord check(&db);
  check.Open();
  return result == 0 && check.GetRecordCount() == 0 ? 0 : 10 + result;
}

TEST(MedImage2DReadOnlyTest, AReadOnlyFileSaysUpdateFailedAndGivesZero) {
  testsupport::TempDir dir;
  const CString path = dir.file("readonly.db");
  {
    CDatabase db;
    db.OpenEx(mi2dtest::sqliteConnect(path));
    medimage2d::createMedImage2DTables(db);
  }
  ASSERT_EQ(chmod(path.toUtf8().c_str(), 0444), 0);
  if (geteuid() != 0) {
    CString message;
    EXPECT_EQ(addToReadOnlyFile(path, message), 0);
    EXPECT_EQ(message, CString("Update failed"));
    return;
  }
  // Root writes any file: the child that tries runs as nobody.
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  EXPECT_EXIT(
      {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(99);
        CString message;
        int result = 0;
        try {
          result = addToReadOnlyFile(path, message);
        } catch (const CDBException&) {
          result = 98;
        }
        _exit(result != 0 ? result : (message == CString("Update failed") ? 0 : 97));
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace

// A driver error while the facade opens its record (here: a database without the tables) goes
// to the caller as the database exception, with no message of the facade's own.
TEST(MedImage2DFaceTest, ADriverErrorOfTheRecordReachesTheCaller) {
  testsupport::TempDir dir;
  CDatabase db;
  db.OpenEx(mi2dtest::sqliteConnect(dir.file("empty.db")));
  MessageBoxRecorder boxes;
  CDavAredar2DFaceqv face;
  EXPECT_THROW(face.getDavAredar2DRecordqv(&db, false, true), CDBException);
  EXPECT_EQ(boxes.count(), 0u);
}
