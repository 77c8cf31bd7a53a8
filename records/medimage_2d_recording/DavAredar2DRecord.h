// The 2D medical image recording: the record set of the table DavAredar2DRecord in its four
// layers (columns, image object and image-data row, row operations, archive and copy), the
// record set of the image-data table DavAredar2DData, the record identifiers and the schema.
#pragma once

#include "afx/String.h"
#include "afx/Time.h"
#include "afx/Types.h"
#include "odbc/Database.h"
#include "odbc/Recordset.h"

#include <vector>

class CArchive;
class C3DSurfaceMakerqv;
class CDavAredar2DDataqv;

// The 64 columns of the record table in binding order: kind and name (the member has the name).
#define DAVAREDAR2D_RECORD_COLUMNS(X)                                                             \
  X(Id, uMedImageID) X(Id, uMedImagePtntHlthID) X(Id, uMedImagePtntClinID) X(Id, uMedImagePtntEnsrnID) \
  X(Id, uMedImagePtntSIN) X(Text, cMedImagePtntName) X(Float, fMedImagePtntAge) X(Text, cMedImagePtntSex) \
  X(Text, cMedImagePtntPhone) X(Text, cMedImagePtntEmail) X(Text, cMedImagePtntAddress)            \
  X(Text, cMedImagePtntEmgcyCntctPesn) X(Id, uMedImageApplicationID) X(Text, cMedImageApplicant)   \
  X(Text, cMedImageApplyDepartment) X(Text, cMedImageApplyHospital) X(Text, cMedImageApplyDiagnosis) \
  X(Box, sMedImageApplyClinicalInfo) X(Text, cMedImageApplyNotes) X(Id, cMedImageScanID)          \
  X(Text, cMedImageScanner) X(Text, cMedImageScanDepartment) X(Text, cMedImageScanHospital)       \
  X(Text, cMedImageScanModality) X(Text, cMedImageScanLocation) X(Text, cMedImageScanType)        \
  X(Text, cMedImageScanDate) X(Text, cMedImageScanTime) X(Text, cMedImageScanProtocol)            \
  X(Text, cMedImageScanContrastAgent) X(Box, sMedImageScanInfo) X(Text, cMedImageScanNotes)       \
  X(Id, uMedImageReportID) X(Text, cMedImageReporter) X(Text, cMedImageReportDepartment)          \
  X(Text, cMedImageReportHospital) X(Box, sMedImageReportInfo) X(Text, cMedImageReportDiagnos01)  \
  X(Text, cMedImageReportDiagnos02) X(Text, cMedImageReportSuggest) X(Text, cMedImageReportNote)  \
  X(Id, uMedImage2DDataxID) X(Text, cMedImageInfo) X(Text, cMedImageDescribe)                     \
  X(Text, cMedImageFindings) X(Text, cMedImageTitle) X(Text, cMedImageKeyWord)                    \
  X(Id, uMedImageLastAccession) X(Text, cMedImageLastUsers) X(Flag, bMedImageLocalHD)             \
  X(Text, cMedImageLocalFileName) X(Text, cMedImageLocalFilePath) X(Flag, bMedImageRemoteServer)  \
  X(Text, cMedImageServerName) X(Id, uMedImageServerDataxID) X(Flag, bMedImageUpdate)             \
  X(Flag, bMedImageBackup) X(Id, uMedImageBackupID) X(Date, dtMedImageBackupDatetime)             \
  X(Text, cMedImageBackuper) X(Text, cMedImageBackupMedia) X(Text, cMedImageBackupPath)           \
  X(Id, uMedImageStudyID) X(Id, uMedImageVsn)

namespace medimage2d {
using IdT = long long;
using TextT = CString;
using BoxT = CString;  // a large text box of the dialog
using FloatT = float;
using FlagT = BOOL;
using DateT = CTime;

// The identifier of a moment in local time with a counter: year << 40 | month << 32 | day << 24,
// then the second of the day (hour included) times 128 plus the counter (0 ... 127).
long long composeMedImageID(const CTime& localTime, int counter);
// A new identifier for a record or an image-data row: the current local time and the
// process-wide counter, and always above every identifier this process made before (so a
// burst of more than 128 in one second still gives distinct values). The tables also keep the
// identifiers UNIQUE, and a row is added again with a new identifier when another process took it.
long long newMedImageID();
// The clock newMedImageID reads (nullptr: the system's); for tests.
void setMedImageIDClock(CTime (*now)());

// Makes the two tables (and the schema when the database has one set) unless they exist. The
// column types follow the driver: BLOB on SQLite, BYTEA on PostgreSQL. Throws CDBException.
void createMedImage2DTables(CDatabase& db);
// On an embedded SQLite database: write-ahead journal, each commit still flushed to the disk
// before it returns (synchronous=FULL: a committed record survives a power loss). Nothing
// elsewhere.
void tuneEmbeddedDatabase(CDatabase& db);

// The stored form of an image object: its segmentation archive. An object is made again from
// the bytes; null (after the archive's message) when they do not hold one.
std::vector<BYTE> imageToBytes(C3DSurfaceMakerqv& image);
C3DSurfaceMakerqv* imageFromBytes(const BYTE* data, size_t size);
}  // namespace medimage2d

class CDavAredar2DRecord : public CRecordset {
 public:
  explicit CDavAredar2DRecord(CDatabase* db = nullptr);
  ~CDavAredar2DRecord() override;

  CString GetDefaultConnect() override;
  CString GetDefaultSQL() override;
  void DoFieldExchange(CFieldExchange* pFX) override;

#define DAVAREDAR2D_MEMBER(kind, name) medimage2d::kind##T name{};
  DAVAREDAR2D_RECORD_COLUMNS(DAVAREDAR2D_MEMBER)
#undef DAVAREDAR2D_MEMBER

  // The value of the filter "[uMedImageID] = ?" when a filter is set.
  long long m_uFilterMedImageID = 0;
};

class CDavAredar2DRecord1Backup : public CDavAredar2DRecord {
 public:
  explicit CDavAredar2DRecord1Backup(CDatabase* db = nullptr);
  ~CDavAredar2DRecord1Backup() override;

  int addDavAredar2DBinaryData();
  int deleteDavAredar2DBinaryData();
  C3DSurfaceMakerqv* getDavAredar2DBinaryData(bool reload);
  int importDavAredar2DBinaryData();
  // A new image object read from the file at path, in the image's stored form (that of the
  // local file); it becomes the record's image. 0 with a message when the file cannot be opened
  // or holds no image, the record's image unchanged.
  int readDavAredar2DBinaryData(CString& path);
  int keepMedImageID4LocalSearch();
  int layoffDavAredar2DBinaryDataLocal();

  // Replaces the image object (deleting the old one unless it is the same).
  void setImage(C3DSurfaceMakerqv* image);
  // Whether the connection is there and open.
  bool connected() const;

  C3DSurfaceMakerqv* m_pImage = nullptr;
  CDavAredar2DDataqv* m_pImageData = nullptr;
  long long m_uKeptMedImageID = 0;

 protected:
  C3DSurfaceMakerqv* loadDavAredar2DBinaryDataLocal();

 public:
  // Closes the record set and opens it on the row of m_uKeptMedImageID; false (after `failure`
  // when given) when it cannot be opened.
  bool selectKeptRow(const char* failure);
  bool onRow() const;

 protected:
  // Makes the image-data record set when there is none and hands it the connection.
  bool prepareImageData();
};

class CDavAredar2DRecord2Process : public CDavAredar2DRecord1Backup {
 public:
  explicit CDavAredar2DRecord2Process(CDatabase* db = nullptr) : CDavAredar2DRecord1Backup(db) {}
  ~CDavAredar2DRecord2Process() override = default;

  int addNewMedImageRecord();
  int deleteMedImageRecord();
  int resetMedImageFields();
  int setNewMedImageData(C3DSurfaceMakerqv* image, CDatabase* db);

 protected:
  // Writes the row being added or edited and closes; a row added under an identifier another
  // process took meanwhile is added again under a new one. 0 after "Update failed".
  int writeRowAndClose();
  // The record set opened on every row with a new row added; false, after the message, when it
  // cannot be opened or (closed again) takes no new rows.
  bool openForNewRow();
  void setImageFieldDefaults();
};

class CDavAredar2DRecordqv : public CDavAredar2DRecord2Process {
 public:
  static constexpr INT32 kVersion = 20030906;
  static constexpr INT32 kVersionOld = 20030630;

  explicit CDavAredar2DRecordqv(CDatabase* db = nullptr) : CDavAredar2DRecord2Process(db) {}
  ~CDavAredar2DRecordqv() override = default;
  CDavAredar2DRecordqv(const CDavAredar2DRecordqv&) = delete;

  int serialize(CArchive& ar);
  CDavAredar2DRecordqv& operator=(CDavAredar2DRecordqv& other);

 private:
  int serialize_2003_06_30(CArchive& ar);
  int serialize_2003_09_06(CArchive& ar);
};

class CDavAredar2DData : public CRecordset {
 public:
  explicit CDavAredar2DData(CDatabase* db = nullptr);
  ~CDavAredar2DData() override;

  CString GetDefaultConnect() override;
  CString GetDefaultSQL() override;
  void DoFieldExchange(CFieldExchange* pFX) override;

  long long uMedImage2DXDataID = 0;
  long long uMedImageID = 0;
  int nMedImageBinarySize = 0;
  CLongBinary mMedImageBinaryData;

  long long m_uFilterDataID = 0;  // the value of the filter "[uMedImage2DXDataID] = ?"
};

class CDavAredar2DDataqv : public CDavAredar2DData {
 public:
  explicit CDavAredar2DDataqv(CDatabase* db = nullptr) : CDavAredar2DData(db) {}
  ~CDavAredar2DDataqv() override = default;

  C3DSurfaceMakerqv* loadImageData();
  // Closes and opens the record set on the row of `dataID`; false when it cannot be opened.
  bool selectRow(long long dataID);
  // Closes and opens it on the whole table (for adding rows).
  bool openAll();
};
