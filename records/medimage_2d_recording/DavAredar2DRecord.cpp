/*
 * Stores 2D image records and their pixel data in two tables, and moves them to and from local
 * files and archives. A record row holds the descriptive columns and, in uMedImage2DDataxID, the
 * key of an image row whose blob is the image's own archive. Writes follow a fixed path: open the
 * set, begin a row with AddNew or Edit, fill the fields, update, close. Opening a set overwrites
 * the bound fields, so m_uKeptMedImageID remembers which row the record stands for. One column
 * list macro drives table creation, field exchange and copying, which keeps them in step.
 */
#include "records/medimage_2d_recording/DavAredar2DRecord.h"

#include "afx/Archive.h"
#include "afx/File.h"
#include "afx/MessageBox.h"
#include "afx/ProfileSettings.h"
#include "afx/SafeSave.h"
#include "anatomy/segmentation/3DSurfaceMaker.h"
#include "outside/mri_reader/M3DReaderFace.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace medimage2d {

namespace {
// Guards g_counter and g_lastID, which have to change together for identifiers to keep rising
// across threads.
std::mutex g_idLock;
int g_counter = 0;
long long g_lastID = 0;
CTime (*g_now)() = nullptr;
}  // namespace

// Packs the time into one number that sorts by date: year from bit 40, month from 32, day from 24,
// second of the day from 7, counter in the low 7 bits. The second of the day is at most 86399,
// which fits the 17 bits below the day. For 00:01:00 and counter 5 the low part is 60 * 128 + 5 =
// 7685.
long long composeMedImageID(const CTime& t, int counter) {
  const long long secondOfDay = t.GetHour() * 3600LL + t.GetMinute() * 60LL + t.GetSecond();
  return (static_cast<long long>(t.GetYear()) << 40) | (static_cast<long long>(t.GetMonth()) << 32) |
         (static_cast<long long>(t.GetDay()) << 24) | (secondOfDay << 7) | (counter & 127);
}

long long newMedImageID() {
  const CTime now = g_now ? g_now() : CTime::GetCurrentTime();
  std::lock_guard<std::mutex> lock(g_idLock);
  long long id = composeMedImageID(now, g_counter);
  g_counter = (g_counter + 1) & 127;
  // Keeps identifiers strictly rising in this process when the counter wraps or the clock steps
  // back. If the last one ended in counter 127 and the same second gives counter 0, the composed
  // value is 127 lower, so last + 1 is used. Other processes are not covered; the UNIQUE columns
  // and the retries at insertion handle them.
  if (id <= g_lastID) id = g_lastID + 1;
  g_lastID = id;
  return id;
}

// Replaces the clock that newMedImageID reads; null brings back the system time.
void setMedImageIDClock(CTime (*now)()) { g_now = now; }

namespace {
// The DBMS the connection reaches, upper case ("SQLITE", "POSTGRESQL").
CString dbmsName(CDatabase& db) {
  CString text = db.GetDBMSName();
  text.MakeUpper();
  return text;
}

// Maps a column kind from the record's column list to an SQL type. A kind not named here becomes a
// binary column, whose type name differs between PostgreSQL and the rest.
const char* sqlType(const char* kind, bool postgres) {
  const std::string k(kind);
  if (k == "Id") return "BIGINT";
  if (k == "Text") return "VARCHAR(255)";
  if (k == "Box") return "TEXT";
  if (k == "Float") return "REAL";
  if (k == "Flag") return "INTEGER";
  if (k == "Date") return "TIMESTAMP";
  return postgres ? "BYTEA" : "BLOB";
}
}  // namespace

void createMedImage2DTables(CDatabase& db) {
  const bool postgres = dbmsName(db).Find(CString("POSTGRES")) >= 0;
  // The schema has to exist before the tables, whose qualified names may refer to it. All
  // statements use IF NOT EXISTS, so running this against a database that already has the tables
  // leaves them as they are.
  if (!db.GetSchema().IsEmpty()) db.ExecuteSQL(CString("CREATE SCHEMA IF NOT EXISTS ") + db.QuoteName(db.GetSchema()));
  CString sql = CString("CREATE TABLE IF NOT EXISTS ") + db.QualifiedTable(CString("DavAredar2DRecord")) + CString(" (");
  bool first = true;
// Expanded once per column: adds a comma before all but the first, then the quoted name and its
// type. uMedImageID becomes UNIQUE, which is what makes a duplicate identifier fail on insertion
// and lets writeRowAndClose notice it.
#define DAVAREDAR2D_COLUMN_SQL(kind, name)                                      \
  if (!first) sql += ", ";                                                      \
  first = false;                                                                \
  sql += db.QuoteName(CString(#name)) + CString(" ") + CString(sqlType(#kind, postgres)); \
  if (std::string(#name) == "uMedImageID") sql += " NOT NULL UNIQUE";
  DAVAREDAR2D_RECORD_COLUMNS(DAVAREDAR2D_COLUMN_SQL)
#undef DAVAREDAR2D_COLUMN_SQL
  sql += ")";
  db.ExecuteSQL(sql);
  db.ExecuteSQL(CString("CREATE TABLE IF NOT EXISTS ") + db.QualifiedTable(CString("DavAredar2DData")) + CString(" (") +
                db.QuoteName(CString("uMedImage2DXDataID")) + CString(" BIGINT NOT NULL UNIQUE, ") +
                db.QuoteName(CString("uMedImageID")) + CString(" BIGINT, ") +
                db.QuoteName(CString("nMedImageBinarySize")) + CString(" INTEGER, ") +
                db.QuoteName(CString("mMedImageBinaryData")) + CString(" ") + CString(postgres ? "BYTEA" : "BLOB") +
                CString(")"));
}

void tuneEmbeddedDatabase(CDatabase& db) {
  if (dbmsName(db).Find(CString("SQLITE")) < 0) return;
  db.ExecuteSQL(CString("PRAGMA journal_mode=WAL"));
  // Clinical records: a commit is on the disk before it returns (FULL), in WAL mode too.
  db.ExecuteSQL(CString("PRAGMA synchronous=FULL"));
}

std::vector<BYTE> imageToBytes(C3DSurfaceMakerqv& image) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    image.serialize(ar);
    // Closing the archive flushes its buffer into the memory file; detaching earlier could lose
    // the tail of the image.
    ar.Close();
  }
  return file.Detach();
}

// Builds an image from its archived bytes and passes ownership to the caller. Null means that
// memory ran out, the archive threw, or serialize returned something other than 1; the last case
// shows no message here.
C3DSurfaceMakerqv* imageFromBytes(const BYTE* data, size_t size) {
  auto* image = new (std::nothrow) C3DSurfaceMakerqv;
  if (!image) {
    AfxMessageBox("Please make sure the memory is enough!");
    return nullptr;
  }
  try {
    CMemFile file(data, size);
    CArchive ar(&file, CArchive::load);
    if (image->serialize(ar) == 1) return image;
  } catch (const CException&) {
    AfxMessageBox("No medical image data!");
  }
  delete image;
  return nullptr;
}

}  // namespace medimage2d

using medimage2d::newMedImageID;

namespace {
// The data source names of the default connections are settings; the strings carry no
// password (the server authenticates the user of the process).
CString settingOr(const char* key, const char* fallback) {
  return afx::profile::getString(CString("MedImage2DRecording"), CString(key), CString(fallback));
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// CDavAredar2DRecord

CDavAredar2DRecord::CDavAredar2DRecord(CDatabase* db) : CRecordset(db) {
  m_nFields = 64;
  m_strKeyColumn = "[uMedImageID]";
}

CDavAredar2DRecord::~CDavAredar2DRecord() = default;

CString CDavAredar2DRecord::GetDefaultConnect() {
  return CString("ODBC;DSN=") + settingOr("RecordDataSource", "SQLServerqv") +
         CString(";Description=Davaredar;APP=") + settingOr("ApplicationName", "Soravex") + CString(";WSID=") +
         settingOr("Workstation", "Soravex") + CString(";DATABASE=DavAredar2DDatabase;Trusted_Connection=Yes");
}

CString CDavAredar2DRecord::GetDefaultSQL() { return CString("[dbo].[DavAredar2DRecord]"); }

namespace {
void rfx(CFieldExchange* pFX, const char* name, long long& v) { RFX_BigInt(pFX, CString(name), v); }
void rfx(CFieldExchange* pFX, const char* name, CString& v) { RFX_Text(pFX, CString(name), v, 255); }
void rfx(CFieldExchange* pFX, const char* name, float& v) { RFX_Single(pFX, CString(name), v); }
void rfx(CFieldExchange* pFX, const char* name, BOOL& v) { RFX_Bool(pFX, CString(name), v); }
void rfx(CFieldExchange* pFX, const char* name, CTime& v) { RFX_Date(pFX, CString(name), v); }
}  // namespace

void CDavAredar2DRecord::DoFieldExchange(CFieldExchange* pFX) {
  pFX->SetFieldType(CFieldExchange::outputColumn);
// The column list supplies both the bracketed column name and the member of the same name, so a
// column added to the list is exchanged without a change here.
#define DAVAREDAR2D_RFX(kind, name) rfx(pFX, "[" #name "]", name);
  DAVAREDAR2D_RECORD_COLUMNS(DAVAREDAR2D_RFX)
#undef DAVAREDAR2D_RFX
  if (!m_strFilter.IsEmpty()) {
    pFX->SetFieldType(CFieldExchange::param);
    RFX_BigInt(pFX, CString("[uMedImageID]"), m_uFilterMedImageID);
  }
}

// ---------------------------------------------------------------------------------------------
// CDavAredar2DData

CDavAredar2DData::CDavAredar2DData(CDatabase* db) : CRecordset(db) {
  m_nFields = 4;
  m_strKeyColumn = "[uMedImage2DXDataID]";
}

CDavAredar2DData::~CDavAredar2DData() = default;

CString CDavAredar2DData::GetDefaultConnect() {
  return CString("ODBC;DSN=") + settingOr("DataDataSource", "Medical Imagex 2D Database") +
         CString(";Description=Medical Imagex 2D Database development version;APP=") +
         settingOr("ApplicationName", "Soravex") + CString(";WSID=") + settingOr("Workstation", "Soravex") +
         CString(";DATABASE=DavAredar2DDatabase;LANGUAGE=us_english;Trusted_Connection=Yes");
}

CString CDavAredar2DData::GetDefaultSQL() { return CString("[dbo].[DavAredar2DData]"); }

void CDavAredar2DData::DoFieldExchange(CFieldExchange* pFX) {
  pFX->SetFieldType(CFieldExchange::outputColumn);
  RFX_BigInt(pFX, CString("[uMedImage2DXDataID]"), uMedImage2DXDataID);
  RFX_BigInt(pFX, CString("[uMedImageID]"), uMedImageID);
  RFX_Int(pFX, CString("[nMedImageBinarySize]"), nMedImageBinarySize);
  RFX_LongBinary(pFX, CString("[mMedImageBinaryData]"), mMedImageBinaryData);
  if (!m_strFilter.IsEmpty()) {
    pFX->SetFieldType(CFieldExchange::param);
    RFX_BigInt(pFX, CString("[uMedImage2DXDataID]"), m_uFilterDataID);
  }
}

// True means that the query ran, not that a row was found: callers test IsEOF afterwards. The set
// is closed first because a new filter takes effect only at the next Open.
bool CDavAredar2DDataqv::selectRow(long long dataID) {
  try {
    if (IsOpen()) Close();
    m_strFilter = "[uMedImage2DXDataID] = ?";
    m_uFilterDataID = dataID;
    return Open() != FALSE;
  } catch (const CDBException&) {
    return false;
  }
}

// Opens without a filter, and so without a parameter; used before a new image row is appended.
bool CDavAredar2DDataqv::openAll() {
  try {
    if (IsOpen()) Close();
    m_strFilter.Empty();
    return Open() != FALSE;
  } catch (const CDBException&) {
    return false;
  }
}

// Takes the key from the uMedImage2DXDataID field, which the caller sets beforehand, and returns a
// new image that the caller owns. Once the row has been selected, the set is closed on each way
// out.
C3DSurfaceMakerqv* CDavAredar2DDataqv::loadImageData() {
  if (!m_pDatabase || !m_pDatabase->IsOpen()) return nullptr;
  if (uMedImage2DXDataID <= 0) {
    AfxMessageBox("Please set primary medical image data ID first!");
    return nullptr;
  }
  if (!selectRow(uMedImage2DXDataID)) {
    AfxMessageBox("Open medical image 2Dx data error!");
    return nullptr;
  }
  // Only a stored count of 0 means no image; the bytes are copied by their own length.
  const size_t size = mMedImageBinaryData.m_hData ? mMedImageBinaryData.m_dwDataLength : 0;
  if (IsEOF() || nMedImageBinarySize == 0) {
    AfxMessageBox("No medical image data!");
    Close();
    return nullptr;
  }
  std::vector<BYTE> bytes;
  try {
    bytes.resize(size);
  } catch (const std::bad_alloc&) {
    AfxMessageBox("Allocating memory error!");
    Close();
    return nullptr;
  }
  if (size) {
    // The blob sits in a movable global block, so it has to be locked to get an address and
    // unlocked after the copy.
    std::memcpy(bytes.data(), GlobalLock(mMedImageBinaryData.m_hData), size);
    GlobalUnlock(mMedImageBinaryData.m_hData);
  }
  C3DSurfaceMakerqv* image = medimage2d::imageFromBytes(bytes.data(), bytes.size());
  Close();
  return image;
}

// ---------------------------------------------------------------------------------------------
// CDavAredar2DRecord1Backup

CDavAredar2DRecord1Backup::CDavAredar2DRecord1Backup(CDatabase* db) : CDavAredar2DRecord(db) {
  char buffer[256] = {};
  if (::getcwd(buffer, sizeof buffer)) cMedImageLocalFilePath = CString(buffer).Left(255);
}

CDavAredar2DRecord1Backup::~CDavAredar2DRecord1Backup() {
  Close();
  delete m_pImage;
  delete m_pImageData;
}

// Takes ownership of the image and frees the previous one. The early return matters: passing the
// image already held would otherwise delete it and keep a dangling pointer.
void CDavAredar2DRecord1Backup::setImage(C3DSurfaceMakerqv* image) {
  if (m_pImage == image) return;
  delete m_pImage;
  m_pImage = image;
}

bool CDavAredar2DRecord1Backup::connected() const { return m_pDatabase && m_pDatabase->IsOpen(); }

// Opens the set on the row named by m_uKeptMedImageID rather than by uMedImageID, which the user
// or an open may have changed. An open that matches no row still returns true, so callers check
// onRow. With a null failure text an error stays silent.
bool CDavAredar2DRecord1Backup::selectKeptRow(const char* failure) {
  try {
    if (IsOpen()) Close();
    m_strFilter = "[uMedImageID] = ?";
    m_uFilterMedImageID = m_uKeptMedImageID;
    if (Open()) return true;
  } catch (const CDBException&) {
  }
  if (failure) AfxMessageBox(failure);
  return false;
}

bool CDavAredar2DRecord1Backup::onRow() const { return IsOpen() && !IsBOF() && !IsEOF() && !IsDeleted(); }

// Makes the image-data set on first use and gives it the record's current connection. A set still
// open on another connection is closed before the switch.
bool CDavAredar2DRecord1Backup::prepareImageData() {
  if (!m_pImageData) m_pImageData = new (std::nothrow) CDavAredar2DDataqv;
  if (!m_pImageData) {
    AfxMessageBox("Please make sure there is enough memory!");
    return false;
  }
  if (m_pImageData->m_pDatabase != m_pDatabase) {
    if (m_pImageData->IsOpen()) m_pImageData->Close();
    m_pImageData->m_pDatabase = m_pDatabase;
  }
  return true;
}

// Later selections use this copy, so uMedImageID may be edited without losing the row the record
// came from.
int CDavAredar2DRecord1Backup::keepMedImageID4LocalSearch() {
  m_uKeptMedImageID = uMedImageID;
  return 0;
}

int CDavAredar2DRecord1Backup::deleteDavAredar2DBinaryData() {
  if (!connected()) return 0;
  if (!prepareImageData()) return 0;
  if (!m_pImageData->selectRow(uMedImage2DDataxID)) {
    AfxMessageBox("Open medical image recordings error!");
    return 0;
  }
  // An image row that is already gone counts as deleted; uMedImage2DDataxID keeps its value in
  // that case.
  if (m_pImageData->IsEOF() || m_pImageData->IsBOF()) {
    m_pImageData->Close();
    return 1;
  }
  try {
    m_pImageData->Delete();
    // After Delete the set still stands on the deleted row, so it is moved off before anything
    // else uses it.
    m_pImageData->MoveNext();
  } catch (const CDBException&) {
    m_pImageData->Close();
    AfxMessageBox("Update failed");
    return 0;
  }
  m_pImageData->Close();
  uMedImage2DDataxID = 0;
  return 1;
}

// Stores the image in two steps: first a new image row, then its key in the record's own row. That
// order means the record row never names an image row that has not been written. Returns 1 only
// after both steps.
int CDavAredar2DRecord1Backup::addDavAredar2DBinaryData() {
  if (!m_pImage || !connected()) return 0;
  if (uMedImage2DDataxID > 0) {
    if (AfxMessageBox("There is already has binary medical image data, do you want to delete it?", MB_YESNO) != IDYES)
      return 0;
    deleteDavAredar2DBinaryData();
  }
  if (!prepareImageData()) return 0;
  // Without a row of its own the record could not point to the image row: none is added then.
  try {
    // A separate set does the check, because opening this one would overwrite the record's fields
    // with stored values.
    CDavAredar2DRecord probe(m_pDatabase);
    probe.m_strFilter = "[uMedImageID] = ?";
    probe.m_uFilterMedImageID = m_uKeptMedImageID;
    probe.Open();
    if (probe.IsEOF()) return 0;
  } catch (const CDBException&) {
    AfxMessageBox("Open medical image record error!");
    return 0;
  }
  if (!m_pImageData->openAll()) return 0;
  const std::vector<BYTE> bytes = medimage2d::imageToBytes(*m_pImage);
  long long dataID = 0;
  try {
    // At most four tries: an exception on attempts 0, 1 and 2 starts again with a fresh
    // identifier, and on attempt 3 it goes to the outer handler. AddNew is repeated each time, so
    // the fields and the blob are filled again too.
    for (int attempt = 0;; ++attempt) {
      dataID = newMedImageID();
      m_pImageData->AddNew();
      m_pImageData->uMedImage2DXDataID = dataID;
      m_pImageData->uMedImageID = uMedImageID;
      m_pImageData->nMedImageBinarySize = static_cast<int>(bytes.size());
      CLongBinary& blob = m_pImageData->mMedImageBinaryData;
      blob.m_hData = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
      if (!blob.m_hData) {
        m_pImageData->CancelUpdate();
        m_pImageData->Close();
        AfxMessageBox("Please make sure there is enough memory!");
        return 0;
      }
      std::memcpy(GlobalLock(blob.m_hData), bytes.data(), bytes.size());
      GlobalUnlock(blob.m_hData);
      blob.m_dwDataLength = bytes.size();
      try {
        if (m_pImageData->Update()) break;
      } catch (const CDBException&) {
        // Another process may have taken the identifier (the column is UNIQUE): once more.
        if (attempt >= 3) throw;
        continue;
      }
      m_pImageData->Close();
      AfxMessageBox("Update failed");
      return 0;
    }
  } catch (const CDBException&) {
    m_pImageData->Close();
    AfxMessageBox("Update failed");
    return 0;
  }
  m_pImageData->Close();
  if (!selectKeptRow("Open medical image record error!")) return 0;
  if (!onRow()) {
    Close();
    return 0;
  }
  try {
    // Edit comes before the assignment because the record set writes the changes made after it.
    Edit();
    uMedImage2DDataxID = dataID;
    if (CanUpdate() && !Update()) {
      Close();
      AfxMessageBox("Update failed");
      return 0;
    }
  } catch (const CDBException&) {
    Close();
    AfxMessageBox("Update failed");
    return 0;
  }
  Close();
  // Set once more after the close, so the record in memory names the image row just added whatever
  // the update left in the field.
  uMedImage2DDataxID = dataID;
  return 1;
}

// Returns an image that the record keeps owning, looked up in a fixed order: the one in memory,
// the image row, the local file. For example, with uMedImage2DDataxID = 0 and bMedImageLocalHD
// set, the file is read. A record marked only as backed up asks for its medium and returns null.
C3DSurfaceMakerqv* CDavAredar2DRecord1Backup::getDavAredar2DBinaryData(bool reload) {
  if (m_pImage) {
    // reload has an effect only while bMedImageLocalHD is set; otherwise the image in memory is
    // returned as it is. After a reload drops it, the image row still comes before the local file.
    if (!(reload && bMedImageLocalHD)) return m_pImage;
    setImage(nullptr);
  }
  if (uMedImage2DDataxID <= 0) {
    if (bMedImageLocalHD) return loadDavAredar2DBinaryDataLocal();
    if (bMedImageBackup) {
      CString text;
      text.Format("Please insert %s into disk driver and try again!", cMedImageBackupMedia);
      AfxMessageBox(text);
    }
    return nullptr;
  }
  if (!prepareImageData()) return nullptr;
  if (m_pImageData->IsOpen()) m_pImageData->Close();
  // loadImageData reads its key from this field. The set is closed first, and the field is filled
  // afterwards.
  m_pImageData->uMedImage2DXDataID = uMedImage2DDataxID;
  // A failed load gives null, which leaves the record without an image.
  setImage(m_pImageData->loadImageData());
  return m_pImage;
}

namespace {

// A new, empty image, made once a reader for it can be made; null after the message when
// memory runs out for either.
C3DSurfaceMakerqv* newReadableImage() {
  auto* reader = new (std::nothrow) CM3DReaderFaceqv;
  if (!reader) {
    AfxMessageBox("Not enough memory");
    return nullptr;
  }
  delete reader;
  auto* image = new (std::nothrow) C3DSurfaceMakerqv;
  if (!image) AfxMessageBox("Please make sure you have enough memory!");
  return image;
}

enum class ImageFileRead { cannotOpen, notAnImage, read };

// Reads an image's stored form from a file: the form the local file and the image-data rows
// hold (the image's archive). A file of another kind or cut short is not an image.
ImageFileRead readImageFile(const CString& path, C3DSurfaceMakerqv& image) {
  CFile file;
  if (!file.Open(path, CFile::modeRead)) return ImageFileRead::cannotOpen;
  int result = 0;
  try {
    CArchive ar(&file, CArchive::load, 4096);
    result = image.serialize(ar);
    // Closed inside the try block so that an error at closing counts as a failed read too. The
    // archive is also gone before the file under it is closed.
    ar.Close();
  } catch (const CException&) {
    result = 0;
  }
  file.Close();
  return result == 1 ? ImageFileRead::read : ImageFileRead::notAnImage;
}

}  // namespace

int CDavAredar2DRecord1Backup::importDavAredar2DBinaryData() {
  C3DSurfaceMakerqv* image = newReadableImage();
  if (!image) return 0;
  // A null result discards the new image and leaves the record's current one untouched.
  if (image->initSurfaceMake() == nullptr) {
    delete image;
    return 0;
  }
  setImage(image);
  return 1;
}

int CDavAredar2DRecord1Backup::readDavAredar2DBinaryData(CString& path) {
  std::unique_ptr<C3DSurfaceMakerqv> image(newReadableImage());
  if (!image) return 0;
  // The file's content goes into the new image; one that cannot be read leaves the record's
  // image as it was.
  switch (readImageFile(path, *image)) {
    case ImageFileRead::cannotOpen: AfxMessageBox("File could not be opened "); return 0;
    case ImageFileRead::notAnImage: AfxMessageBox("No medical image data!"); return 0;
    case ImageFileRead::read: break;
  }
  setImage(image.release());
  return 1;
}

int CDavAredar2DRecord1Backup::layoffDavAredar2DBinaryDataLocal() {
  if (!m_pImage) return 0;
  C3DSurfaceMakerqv& image = *m_pImage;
  // A write that fails part way raises its exception to the caller; the file there stays.
  const bool saved = afx::saveArchivePassingErrors(
      cMedImageLocalFilePath, [&](CArchive& ar) { return image.serialize(ar) == 1; }, 4096);
  if (!saved) {
    AfxMessageBox("File could not be opened ");
    bMedImageLocalHD = FALSE;
    return 0;
  }
  // The image is patient data: readable by its owner only.
  ::chmod(cMedImageLocalFilePath.toUtf8().c_str(), 0600);
  bMedImageLocalHD = TRUE;
  return 1;
}

// Unlike readDavAredar2DBinaryData, this drops the current image before reading, so a failure
// leaves the record with none. A file that cannot be opened also clears bMedImageLocalHD, and
// later calls then no longer try it.
C3DSurfaceMakerqv* CDavAredar2DRecord1Backup::loadDavAredar2DBinaryDataLocal() {
  setImage(nullptr);
  auto* image = new (std::nothrow) C3DSurfaceMakerqv;
  if (!image) {
    AfxMessageBox("Please make sure you have enough memory!");
    return nullptr;
  }
  const ImageFileRead read = readImageFile(cMedImageLocalFilePath, *image);
  if (read == ImageFileRead::cannotOpen) {
    delete image;
    AfxMessageBox("File could not be opened ");
    bMedImageLocalHD = FALSE;
    return nullptr;
  }
  if (read != ImageFileRead::read) {
    // A damaged file keeps nothing of it; the flag stays, the file is still where it was.
    delete image;
    AfxMessageBox("No medical image data!");
    return nullptr;
  }
  bMedImageLocalHD = TRUE;
  m_pImage = image;
  return image;
}

namespace {

// The values of all columns: what an archive is read into first (so that a refused or cut
// archive changes nothing), and what a row keeps while it is added again.
struct ArchiveFields {
#define DAVAREDAR2D_MEMBER(kind, name) medimage2d::kind##T name{};
  DAVAREDAR2D_RECORD_COLUMNS(DAVAREDAR2D_MEMBER)
#undef DAVAREDAR2D_MEMBER
  INT32 imagePresent = 0;
};

template <class R>
void copyColumns(R& to, const ArchiveFields& from) {
#define DAVAREDAR2D_COPY(kind, name) to.name = from.name;
  DAVAREDAR2D_RECORD_COLUMNS(DAVAREDAR2D_COPY)
#undef DAVAREDAR2D_COPY
}
// The reverse direction, from a record into the plain copy. The type of the first argument picks
// the overload, so the target always comes first.
template <class R>
void copyColumns(ArchiveFields& to, const R& from) {
#define DAVAREDAR2D_COPY(kind, name) to.name = from.name;
  DAVAREDAR2D_RECORD_COLUMNS(DAVAREDAR2D_COPY)
#undef DAVAREDAR2D_COPY
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// CDavAredar2DRecord2Process

void CDavAredar2DRecord2Process::setImageFieldDefaults() {
  cMedImageTitle = "Image title";
  cMedImageKeyWord = "Key words";
  uMedImage2DDataxID = 0;
  bMedImageUpdate = FALSE;
  bMedImageLocalHD = FALSE;
  cMedImageLocalFileName = "File name";
  cMedImageLocalFilePath = "File path";
  cMedImageServerName = "Server name";
  bMedImageBackup = FALSE;
  dtMedImageBackupDatetime = CTime::GetCurrentTime();
  cMedImageBackuper = "Image backuper";
  cMedImageBackupMedia = "Image backup media";
  cMedImageBackupPath = "Image backup path";
  sMedImageApplyClinicalInfo = "Image clinical information";
  sMedImageReportInfo = "Image report";
  cMedImageInfo = "Image other information";
}

// Ends a row begun with AddNew or Edit and closes the set on success and on failure. Fields must
// be filled before the call. A false result from Update is final; an exception may lead to another
// try.
int CDavAredar2DRecord2Process::writeRowAndClose() {
  try {
    for (int attempt = 0;; ++attempt) {
      // The record set shows the row that was current before the write again; the record keeps
      // what it wrote.
      ArchiveFields written;
      copyColumns(written, *this);
      try {
        if (!CanUpdate() || Update()) {
          copyColumns(*this, written);
          break;
        }
        Close();
        AfxMessageBox("Update failed");
        return 0;
      } catch (const CDBException&) {
        // A new row whose identifier another process took (the column is UNIQUE) is added again
        // under a new one; any other refusal ends here.
        if (attempt >= 3 || !IsOpen()) throw;
        // Looks for the identifier in the table through a second set. A row found there means the
        // refusal came from a duplicate; if there is none, the error has another cause and a new
        // identifier would not help.
        CDavAredar2DRecord probe(m_pDatabase);
        probe.m_strFilter = "[uMedImageID] = ?";
        probe.m_uFilterMedImageID = uMedImageID;
        probe.Open();
        const bool taken = !probe.IsEOF();
        probe.Close();
        if (!taken) throw;
        const long long id = newMedImageID();
        // A new record starts with its own identifier as the patient's health number, and the two
        // stay equal when the identifier changes. If both were 7700 and the new one is 7701, both
        // become 7701; a health number set to anything else is kept.
        if (uMedImagePtntHlthID == uMedImageID) uMedImagePtntHlthID = id;
        uMedImageID = id;
        // The kept and filter identifiers follow the new value, or later selections would open the
        // other process's row.
        m_uKeptMedImageID = id;
        m_uFilterMedImageID = id;
        ArchiveFields kept;
        copyColumns(kept, *this);
        AddNew();  // clears the fields: they are put back
        copyColumns(*this, kept);
      }
    }
  } catch (const CDBException&) {
    if (IsOpen()) Close();
    AfxMessageBox("Update failed");
    return 0;
  }
  Close();
  return 1;
}

// Opens the set unfiltered and leaves a new row pending. AddNew clears the fields, so callers fill
// them after this call and then finish with writeRowAndClose.
bool CDavAredar2DRecord2Process::openForNewRow() {
  try {
    if (IsOpen()) Close();
    m_strFilter.Empty();
    Open();
  } catch (const CDBException&) {
    AfxMessageBox("Open medical image recording for add a new one error!");
    return false;
  }
  if (!CanAppend()) {
    Close();
    AfxMessageBox("Can't add new medical image recordings!");
    return false;
  }
  AddNew();
  return true;
}

int CDavAredar2DRecord2Process::addNewMedImageRecord() {
  if (!openForNewRow()) return 0;
  const long long id = newMedImageID();
  uMedImageID = id;
  uMedImagePtntHlthID = id;
  cMedImagePtntName = "database patient Name";
  setImageFieldDefaults();
  sMedImageScanInfo = "Image scan information";
  // From here on the record stands for the new row: later selections look for this identifier, and
  // the next Open returns that row alone.
  m_uKeptMedImageID = id;
  m_strFilter = "[uMedImageID] = ?";
  m_uFilterMedImageID = id;
  return writeRowAndClose();
}

int CDavAredar2DRecord2Process::resetMedImageFields() {
  setImageFieldDefaults();
  m_uKeptMedImageID = uMedImageID;
  m_strFilter = "[uMedImageID] = ?";
  m_uFilterMedImageID = uMedImageID;
  // With no connection or a closed set only the fields in memory change, and that counts as
  // success. With an open set the pending row is written and the set closed, which is how
  // setNewMedImageData completes its row.
  if (!connected() || !IsOpen()) return 1;
  return writeRowAndClose();
}

// Puts an image into a new record on the given connection. If the first question is declined the
// image still belongs to the caller; after setImage it belongs to the record, even when the second
// question is declined and 0 is returned.
int CDavAredar2DRecord2Process::setNewMedImageData(C3DSurfaceMakerqv* image, CDatabase* db) {
  if (m_pImage && m_pImage != image) {
    if (AfxMessageBox("Do you would like to delete the old data?", MB_YESNO) != IDYES) return 0;
  }
  setImage(image);
  if (m_pDatabase) {
    if (AfxMessageBox("Do you would like to replace old database connection?", MB_YESNO) != IDYES) return 0;
  }
  // The old set is closed while its own connection is still in place.
  if (IsOpen() && m_pDatabase != db) Close();
  m_pDatabase = db;
  if (db && db->IsOpen() && !openForNewRow()) return 0;
  // Assigned after openForNewRow, whose AddNew would have cleared it. The reset then keeps it as
  // the row's identifier and writes the row if one is pending.
  uMedImageID = newMedImageID();
  return resetMedImageFields();
}

int CDavAredar2DRecord2Process::deleteMedImageRecord() {
  // Selecting the row also reloads its fields, so the uMedImage2DDataxID used below is the stored
  // one.
  if (!selectKeptRow("Failed in opening recording!")) return 0;
  if (!onRow()) {
    Close();
    AfxMessageBox("Can't remove NULL recording");
    return 0;
  }
  // The image row goes first, because its key is held in the record row that is deleted next.
  if (uMedImage2DDataxID > 0 && deleteDavAredar2DBinaryData()) {
    delete m_pImageData;
    m_pImageData = nullptr;
    uMedImage2DDataxID = 0;
  }
  try {
    Delete();
    MoveNext();
  } catch (const CDBException&) {
    Close();
    AfxMessageBox("Update failed");
    return 0;
  }
  Close();
  return 1;
}

// ---------------------------------------------------------------------------------------------
// CDavAredar2DRecordqv

namespace {

// Each overload handles both directions, so one call sequence defines writing and reading and the
// two cannot drift apart.
void exchange(CArchive& ar, long long& v) {
  if (ar.IsStoring()) ar << v;
  else ar >> v;
}
void exchange(CArchive& ar, CString& v) {
  if (ar.IsStoring()) ar << v;
  else ar >> v;
}
void exchange(CArchive& ar, float& v) {
  if (ar.IsStoring()) ar << v;
  else ar >> v;
}
void exchange(CArchive& ar, INT32& v) {
  if (ar.IsStoring()) ar << v;
  else ar >> v;
}
// A time travels as a 64-bit count of seconds. When storing, the value is rebuilt from the same
// count and stays the same.
void exchange(CArchive& ar, CTime& v) {
  long long seconds = v.GetTime();
  exchange(ar, seconds);
  v = CTime(seconds);
}
// The fold over the comma operator runs from left to right, so the argument order is the order in
// the archive. Reordering, adding or removing an argument in the functions below would make
// existing archives unreadable.
template <class... T>
void exchangeAll(CArchive& ar, T&... v) {
  (exchange(ar, v), ...);
}

// Rows 1 to 7 of both versions.
void exchangeHead(CArchive& ar, ArchiveFields& f) {
  exchangeAll(ar, f.uMedImageID, f.uMedImagePtntHlthID, f.uMedImagePtntEnsrnID, f.cMedImagePtntName, f.fMedImagePtntAge,
              f.cMedImagePtntSex, f.cMedImagePtntPhone, f.cMedImagePtntEmail, f.cMedImagePtntAddress, f.cMedImageTitle,
              f.cMedImageKeyWord);
}

// Rows 9 to 17 of both versions.
void exchangeStorage(CArchive& ar, ArchiveFields& f) {
  exchangeAll(ar, f.uMedImage2DDataxID, f.bMedImageUpdate, f.bMedImageLocalHD, f.cMedImageLocalFileName,
              f.cMedImageLocalFilePath, f.cMedImageServerName, f.uMedImageServerDataxID, f.bMedImageBackup,
              f.dtMedImageBackupDatetime, f.cMedImageBackuper, f.cMedImageBackupMedia, f.cMedImageBackupPath,
              f.cMedImageApplicant, f.cMedImageApplyDepartment, f.cMedImageApplyDiagnosis, f.sMedImageApplyClinicalInfo);
}

void exchangeReport(CArchive& ar, ArchiveFields& f) {
  exchangeAll(ar, f.cMedImageReporter, f.cMedImageReportDiagnos01, f.cMedImageReportDiagnos02, f.sMedImageReportInfo,
              f.cMedImageInfo);
}

// Reads the leading tag, which moves the archive on to the version number. A mismatch shows the
// message and returns false before any record field is changed.
bool checkTag(CArchive& ar, const char* tag) {
  CString read;
  ar >> read;
  if (read == CString(tag)) return true;
  AfxMessageBox("The opened file is not Orvanel file or corrupted!");
  return false;
}

}  // namespace

// Writes the kVersion layout and reads that one or kVersionOld. The image's content is not part of
// the archive; only a flag says whether there was one.
int CDavAredar2DRecordqv::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("DavAredar2DRecordqv") << kVersion;
    serialize_2003_09_06(ar);
    ar.Flush();
    return 1;
  }
  if (!checkTag(ar, "DavAredar2DRecordqv")) return 0;
  INT32 version = 0;
  ar >> version;
  if (version == kVersion) return serialize_2003_09_06(ar);
  if (version == kVersionOld) return serialize_2003_06_30(ar);
  AfxMessageBox("Wrong file format!!?");
  return 0;
}

int CDavAredar2DRecordqv::serialize_2003_09_06(CArchive& ar) {
  ArchiveFields f;
  // The copy starts from the record's current values: they are what gets written when storing, and
  // when loading they remain for columns the archive does not hold.
  copyColumns(f, *this);
  f.imagePresent = m_pImage ? 1 : 0;
  exchangeHead(ar, f);
  exchange(ar, f.uMedImageStudyID);
  exchangeStorage(ar, f);
  exchangeAll(ar, f.cMedImageScanner, f.cMedImageScanProtocol, f.cMedImageScanContrastAgent, f.cMedImageScanLocation,
              f.cMedImageScanType, f.sMedImageScanInfo, f.cMedImageScanDate, f.cMedImageScanTime, f.cMedImageScanModality,
              f.cMedImageScanHospital, f.cMedImageScanDepartment);
  exchangeReport(ar, f);
  exchangeAll(ar, f.uMedImageLastAccession, f.cMedImageLastUsers, f.imagePresent);
  // The record changes only here, after the last value has been read, so an exception from a short
  // archive leaves it as it was.
  if (ar.IsLoading()) {
    copyColumns(*this, f);
    // The flag yields an empty image object as a sign that an image existed; its content is not
    // loaded here. A flag of 0 drops the current image.
    setImage(f.imagePresent ? new C3DSurfaceMakerqv : nullptr);
  }
  return 1;
}

// The older layout has no study number, no last-access values, and just four of the scan columns.
// Loading it therefore leaves, for example, uMedImageStudyID at the value the record already had.
int CDavAredar2DRecordqv::serialize_2003_06_30(CArchive& ar) {
  ArchiveFields f;
  copyColumns(f, *this);
  f.imagePresent = m_pImage ? 1 : 0;
  exchangeHead(ar, f);
  exchangeStorage(ar, f);
  exchangeAll(ar, f.cMedImageScanner, f.cMedImageScanProtocol, f.cMedImageScanContrastAgent, f.sMedImageScanInfo);
  exchangeReport(ar, f);
  exchange(ar, f.imagePresent);
  if (ar.IsLoading()) {
    copyColumns(*this, f);
    setImage(f.imagePresent ? new C3DSurfaceMakerqv : nullptr);
  }
  return 1;
}

// Copies the columns of the 2003_06_30 layout together with the connection and the filter. The
// image pointer is not copied: each record deletes its own image, so sharing one would free it
// twice.
CDavAredar2DRecordqv& CDavAredar2DRecordqv::operator=(CDavAredar2DRecordqv& o) {
  if (this == &o) return *this;
  uMedImageID = o.uMedImageID;
  uMedImagePtntHlthID = o.uMedImagePtntHlthID;
  uMedImagePtntEnsrnID = o.uMedImagePtntEnsrnID;
  cMedImagePtntName = o.cMedImagePtntName;
  fMedImagePtntAge = o.fMedImagePtntAge;
  cMedImagePtntSex = o.cMedImagePtntSex;
  cMedImagePtntPhone = o.cMedImagePtntPhone;
  cMedImagePtntEmail = o.cMedImagePtntEmail;
  cMedImagePtntAddress = o.cMedImagePtntAddress;
  cMedImageTitle = o.cMedImageTitle;
  cMedImageKeyWord = o.cMedImageKeyWord;
  uMedImage2DDataxID = o.uMedImage2DDataxID;
  bMedImageUpdate = o.bMedImageUpdate;
  bMedImageLocalHD = o.bMedImageLocalHD;
  cMedImageLocalFileName = o.cMedImageLocalFileName;
  cMedImageLocalFilePath = o.cMedImageLocalFilePath;
  cMedImageServerName = o.cMedImageServerName;
  uMedImageServerDataxID = o.uMedImageServerDataxID;
  bMedImageBackup = o.bMedImageBackup;
  dtMedImageBackupDatetime = o.dtMedImageBackupDatetime;
  cMedImageBackuper = o.cMedImageBackuper;
  cMedImageBackupMedia = o.cMedImageBackupMedia;
  cMedImageBackupPath = o.cMedImageBackupPath;
  cMedImageApplicant = o.cMedImageApplicant;
  cMedImageApplyDepartment = o.cMedImageApplyDepartment;
  cMedImageApplyDiagnosis = o.cMedImageApplyDiagnosis;
  sMedImageApplyClinicalInfo = o.sMedImageApplyClinicalInfo;
  cMedImageScanner = o.cMedImageScanner;
  cMedImageScanProtocol = o.cMedImageScanProtocol;
  cMedImageScanContrastAgent = o.cMedImageScanContrastAgent;
  sMedImageScanInfo = o.sMedImageScanInfo;
  cMedImageReporter = o.cMedImageReporter;
  cMedImageReportDiagnos01 = o.cMedImageReportDiagnos01;
  cMedImageReportDiagnos02 = o.cMedImageReportDiagnos02;
  sMedImageReportInfo = o.sMedImageReportInfo;
  cMedImageInfo = o.cMedImageInfo;
  // The target's set is closed before it changes connection, since its open rows belong to the old
  // one.
  if (m_pDatabase != o.m_pDatabase && IsOpen()) Close();
  m_pDatabase = o.m_pDatabase;
  // The filter with the row it binds: the text alone would select the target's old row.
  m_strFilter = o.m_strFilter;
  m_uFilterMedImageID = o.m_uFilterMedImageID;
  return *this;
}
