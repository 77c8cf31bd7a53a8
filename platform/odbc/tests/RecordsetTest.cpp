// The database classes on the SQLite ODBC driver, each test on a new database file in a
// temporary folder.
#include "odbc/Database.h"
#include "odbc/Recordset.h"

// The ODBC API for reading one value back; its window types clash with the framework's.
#define HWND odbc_sqltypes_HWND
#define HINSTANCE odbc_sqltypes_HINSTANCE
#include "odbc/OdbcApi.h"
#undef HWND
#undef HINSTANCE

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using testsupport::TempDir;

// "SQLite3" when odbcinst.ini registers it, else the driver library found on disk.
CString sqliteDriver() {
  static const CString driver = [] {
    TempDir dir;
    CDatabase probe;
    try {
      probe.OpenEx(CDatabase::SQLiteConnectString(dir.file("probe.db")));
      return CString("SQLite3");
    } catch (const CDBException&) {
    }
    for (const char* p : {"/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so", "/usr/lib/aarch64-linux-gnu/odbc/libsqlite3odbc.so",
                          "/usr/lib/odbc/libsqlite3odbc.so", "/usr/local/lib/libsqlite3odbc.so"})
      if (std::filesystem::exists(p)) return CString(p);
    return CString("SQLite3");
  }();
  return driver;
}

CString connectTo(const CString& path) { return CDatabase::SQLiteConnectString(path, sqliteDriver()); }

const char* kCreate =
    "CREATE TABLE \"Patient\" (\"ID\" BIGINT PRIMARY KEY, \"Name\" VARCHAR(255), \"Ward\" INTEGER, "
    "\"Age\" REAL, \"Weight\" DOUBLE, \"Active\" INTEGER, \"Seen\" TIMESTAMP, \"Photo\" BLOB)";

// A record set of the kind the records subsystem writes: bracketed names, a schema-qualified
// default table, a key column and one optional parameter for a filter.
class PatientSet : public CRecordset {
 public:
  explicit PatientSet(CDatabase* db = nullptr, CString connect = CString()) : CRecordset(db), m_connect(connect) {
    m_strKeyColumn = "[ID]";
  }
  CString GetDefaultConnect() override { return m_connect; }
  CString GetDefaultSQL() override { return CString("[dbo].[Patient]"); }
  void DoFieldExchange(CFieldExchange* pFX) override {
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_BigInt(pFX, "[ID]", m_id);
    RFX_Text(pFX, "[Name]", m_name);
    RFX_Int(pFX, "[Ward]", m_ward);
    RFX_Single(pFX, "[Age]", m_age);
    RFX_Double(pFX, "[Weight]", m_weight);
    RFX_Bool(pFX, "[Active]", m_active);
    RFX_Date(pFX, "[Seen]", m_seen);
    RFX_LongBinary(pFX, "[Photo]", m_photo);
    if (!m_filterParams.empty()) {
      pFX->SetFieldType(CFieldExchange::param);
      for (size_t k = 0; k < m_filterParams.size(); ++k) {
        if (m_paramIsText[k]) RFX_Text(pFX, "p", m_textParams[k]);
        else RFX_BigInt(pFX, "p", m_filterParams[k]);
      }
    }
  }
  void addParam(long long v) { m_filterParams.push_back(v); m_textParams.emplace_back(); m_paramIsText.push_back(false); }
  void addParam(const CString& v) { m_filterParams.push_back(0); m_textParams.push_back(v); m_paramIsText.push_back(true); }

  long long m_id = 0;
  CString m_name;
  int m_ward = 0;
  float m_age = 0;
  double m_weight = 0;
  BOOL m_active = FALSE;
  CTime m_seen;
  CLongBinary m_photo;

 private:
  CString m_connect;
  std::vector<long long> m_filterParams;
  std::vector<CString> m_textParams;
  std::vector<bool> m_paramIsText;
};

void setPhoto(CLongBinary& blob, const std::vector<unsigned char>& bytes) {
  blob.m_hData = GlobalFree(blob.m_hData);
  blob.m_hData = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  std::memcpy(GlobalLock(blob.m_hData), bytes.data(), bytes.size());
  GlobalUnlock(blob.m_hData);
  blob.m_dwDataLength = bytes.size();
}

std::vector<unsigned char> photoOf(const CLongBinary& blob) {
  if (!blob.m_hData) return {};
  const auto* p = static_cast<const unsigned char*>(GlobalLock(blob.m_hData));
  std::vector<unsigned char> bytes(p, p + blob.m_dwDataLength);
  GlobalUnlock(blob.m_hData);
  return bytes;
}

// The first column of the first row of a query on the connection, as text.
std::string scalar(CDatabase& db, const char* sql) {
  SQLHSTMT stmt = SQL_NULL_HSTMT;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, db.GetConnectionHandle(), &stmt))) return "no statement";
  char value[64] = {};
  SQLLEN length = 0;
  if (!SQL_SUCCEEDED(SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql)), SQL_NTS)) ||
      !SQL_SUCCEEDED(SQLFetch(stmt)) || !SQL_SUCCEEDED(SQLGetData(stmt, 1, SQL_C_CHAR, value, sizeof value, &length)))
    std::strcpy(value, "failed");
  SQLFreeHandle(SQL_HANDLE_STMT, stmt);
  return value;
}

class RecordsetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_path = m_dir.file("patients.db");
    m_db.OpenEx(connectTo(m_path));
    m_db.ExecuteSQL(CString(kCreate));
  }
  // Adds rows with IDs `ids`, names "P<id>" and ward id % 3.
  void addRows(std::initializer_list<long long> ids) {
    PatientSet set(&m_db);
    set.Open();
    for (long long id : ids) {
      set.AddNew();
      set.m_id = id;
      set.m_name.Format("P%lld", id);
      set.m_ward = static_cast<int>(id % 3);
      ASSERT_TRUE(set.Update());
    }
  }
  std::vector<long long> idsWhere(PatientSet& set) {
    std::vector<long long> ids;
    for (; !set.IsEOF(); set.MoveNext()) ids.push_back(set.m_id);
    return ids;
  }

  TempDir m_dir;
  CString m_path;
  CDatabase m_db;
};

TEST_F(RecordsetTest, EveryFieldTypeAndHostileTextRoundTripThroughANewConnection) {
  const std::vector<CString> names = {
      CString("O'Brien"), CString("say \"hi\""), CString("a]b[c"), CString("Robert'); DROP TABLE x;--"),
      CString("Robert'); DROP TABLE \"Patient\";--"), CString("张三 病人 検査"), CString(""), CString("emoji \xF0\x9F\x98\x80 ok"),
      CString("x") + CString(u'病', 40000)};  // 120,001 UTF-8 bytes: read in pieces split inside characters
  const CTime seen(1056983107);  // 2003-06-30 14:25:07 UTC
  {
    PatientSet set(&m_db);
    ASSERT_TRUE(set.Open());
    for (size_t k = 0; k < names.size(); ++k) {
      set.AddNew();
      set.m_id = 2202348065195776LL + static_cast<long long>(k);
      set.m_name = names[k];
      set.m_ward = -7;
      set.m_age = 35.5f;
      set.m_weight = 70.125;
      set.m_active = TRUE;
      set.m_seen = seen;
      ASSERT_TRUE(set.Update()) << names[k];
    }
    EXPECT_EQ(set.GetRecordCount(), static_cast<long>(names.size()));
  }
  m_db.Close();
  CDatabase again;
  again.OpenEx(connectTo(m_path));
  PatientSet set(&again);
  set.m_strSort = "[ID]";
  set.Open();
  for (size_t k = 0; k < names.size(); ++k, set.MoveNext()) {
    ASSERT_FALSE(set.IsEOF());
    EXPECT_EQ(set.m_id, 2202348065195776LL + static_cast<long long>(k));
    EXPECT_EQ(set.m_name, names[k]);
    EXPECT_EQ(set.m_ward, -7);
    EXPECT_EQ(set.m_age, 35.5f);
    EXPECT_EQ(set.m_weight, 70.125);
    EXPECT_EQ(set.m_active, TRUE);
    EXPECT_EQ(set.m_seen.GetTime(), seen.GetTime());
  }
  EXPECT_TRUE(set.IsEOF());
}

TEST_F(RecordsetTest, OneMegabyteBlobRoundTripsByteForByte) {
  std::vector<unsigned char> bytes(1 << 20);
  std::mt19937 random(26);
  for (auto& b : bytes) b = static_cast<unsigned char>(random());
  bytes[0] = 0;  // zero bytes must not end the block
  bytes[1000] = 0;
  {
    PatientSet set(&m_db);
    set.Open();
    set.AddNew();
    set.m_id = 1;
    setPhoto(set.m_photo, bytes);
    ASSERT_TRUE(set.Update());
    set.AddNew();
    set.m_id = 2;  // no photo
    ASSERT_TRUE(set.Update());
  }
  PatientSet set(&m_db);
  set.m_strSort = "ID";
  set.Open();
  EXPECT_EQ(set.m_photo.m_dwDataLength, bytes.size());
  EXPECT_TRUE(photoOf(set.m_photo) == bytes);
  set.MoveNext();
  EXPECT_EQ(set.m_id, 2);
  EXPECT_EQ(set.m_photo.m_dwDataLength, 0u);
  EXPECT_EQ(set.m_photo.m_hData, nullptr);

  // Editing another field of the row keeps its block; moving back reads it again.
  set.MoveFirst();
  set.Edit();
  set.m_name = "with photo";
  ASSERT_TRUE(set.Update());
  set.MoveNext();
  set.MovePrev();
  EXPECT_EQ(set.m_name, "with photo");
  EXPECT_TRUE(photoOf(set.m_photo) == bytes);
}

TEST_F(RecordsetTest, FilterSelectsByBoundParameterValues) {
  addRows({1, 2, 3, 4, 5, 6, 7});
  {
    PatientSet set(&m_db);
    set.m_strFilter = "[Ward] = ?";
    set.m_strSort = "[ID] DESC";
    set.addParam(1);
    set.Open();
    EXPECT_EQ(idsWhere(set), (std::vector<long long>{7, 4, 1}));
  }
  {
    PatientSet set(&m_db);
    set.m_strFilter = "Ward = ? and \"ID\" = ?";
    set.addParam(2);
    set.addParam(5);
    set.Open();
    EXPECT_EQ(idsWhere(set), (std::vector<long long>{5}));
  }
  {
    // A hostile value is only a value: no row matches and the table is still there.
    PatientSet set(&m_db);
    set.m_strFilter = "[Name] = ?";
    set.addParam(CString("P1' OR '1'='1"));
    set.Open();
    EXPECT_TRUE(set.IsEOF());
    EXPECT_TRUE(set.IsBOF());
  }
  PatientSet all(&m_db);
  all.Open();
  EXPECT_EQ(all.GetRecordCount(), 7);
}

// A filter set after Open is queried with the parameters the field exchange declares for it
// then, as MFC binds them again at every Requery: going from no filter to one, from one column to
// another and back to all rows each shows the rows of the filter now in force.
TEST_F(RecordsetTest, RequeryRunsTheFilterAndParametersSetSinceOpen) {
  addRows({1, 2, 3, 4, 5, 6, 7});
  PatientSet set(&m_db);
  set.m_strSort = "[ID]";
  set.Open();
  ASSERT_EQ(set.GetRecordCount(), 7);
  set.MoveLast();
  set.m_strFilter = "[Ward] = ?";
  set.addParam(1);
  ASSERT_TRUE(set.Requery());
  EXPECT_EQ(idsWhere(set), (std::vector<long long>{1, 4, 7}));
  // Another column with a parameter of another kind in a new member (the old one's storage may
  // have moved): the new one is read.
  PatientSet other(&m_db);
  other.m_strSort = "[ID]";
  other.m_strFilter = "[Ward] = ?";
  other.addParam(2);
  other.Open();
  EXPECT_EQ(idsWhere(other), (std::vector<long long>{2, 5}));
  other.m_strFilter = "[Ward] = ? AND [Name] = ?";
  other.addParam(CString("P5"));
  ASSERT_TRUE(other.Requery());
  EXPECT_EQ(idsWhere(other), (std::vector<long long>{5}));
  // A filter the layer refuses leaves the rows and bindings as they were.
  other.m_strFilter = "[Ward] = 2";
  EXPECT_THROW(other.Requery(), CDBException);
  other.MoveFirst();
  EXPECT_EQ(idsWhere(other), (std::vector<long long>{5}));
}

TEST_F(RecordsetTest, FiltersAndSortsOfAnotherFormAreRefused) {
  addRows({1});
  struct Case {
    const char* filter;
    const char* sort;
    int params;
  };
  const Case cases[] = {
      {"ID = 1", "", 0},          {"ID = ? OR 1 = 1", "", 1}, {"ID = ?; DROP TABLE Patient", "", 1},
      {"ID = ?", "", 0},          {"", "ID; DROP TABLE Patient", 0}, {"", "ID, (SELECT 1)", 0},
  };
  for (const Case& c : cases) {
    PatientSet set(&m_db);
    set.m_strFilter = c.filter;
    set.m_strSort = c.sort;
    for (int k = 0; k < c.params; ++k) set.addParam(1);
    try {
      set.Open();
      ADD_FAILURE() << "accepted filter \"" << c.filter << "\" sort \"" << c.sort << "\"";
    } catch (const CDBException& e) {
      EXPECT_EQ(e.m_strSQLState.GetLength(), 5) << c.filter;
      EXPECT_FALSE(e.GetErrorMessage().IsEmpty());
    }
  }
  PatientSet all(&m_db);
  all.Open();
  EXPECT_EQ(all.GetRecordCount(), 1);
}

TEST_F(RecordsetTest, EditAndDeleteWorkOnTheRowOfTheKey) {
  addRows({10, 20, 30});
  {
    PatientSet set(&m_db);
    set.m_strSort = "ID";
    set.Open();
    set.MoveNext();
    set.Edit();
    set.m_name = "renamed";
    set.m_id = 21;  // the key itself may change: the row is found by its old key
    ASSERT_TRUE(set.Update());
    EXPECT_EQ(set.m_name, "renamed");

    set.MoveFirst();
    set.Delete();
    EXPECT_TRUE(set.IsDeleted());
    EXPECT_EQ(set.m_id, 0);
    set.MoveNext();
    EXPECT_EQ(set.m_id, 21);
    EXPECT_EQ(set.GetRecordCount(), 2);
  }
  PatientSet set(&m_db);
  set.m_strSort = "ID";
  set.Open();
  ASSERT_EQ(set.GetRecordCount(), 2);
  EXPECT_EQ(set.m_id, 21);
  EXPECT_EQ(set.m_name, "renamed");
  set.MoveNext();
  EXPECT_EQ(set.m_id, 30);
  EXPECT_EQ(set.m_name, "P30");

  // Deleting the last row and moving on reaches the end, as in MFC.
  {
    PatientSet last(&m_db);
    last.m_strFilter = "ID = ?";
    last.addParam(21);
    last.Open();
    last.Delete();
    EXPECT_NO_THROW(last.MoveNext());
    EXPECT_TRUE(last.IsEOF());
    EXPECT_THROW(last.MoveNext(), CDBException);
  }

  // A row that another record set deleted meanwhile is not updated, and Update says so.
  PatientSet other(&m_db);
  other.m_strFilter = "ID = ?";
  other.addParam(30);
  other.Open();
  other.Delete();
  set.Edit();
  set.m_name = "gone";
  EXPECT_FALSE(set.Update());
  EXPECT_FALSE(set.Update());  // no edit in progress any more
}

TEST_F(RecordsetTest, ScrollingKeepsBeginningAndEndApart) {
  {
    PatientSet set(nullptr, connectTo(m_path));  // opens its own connection
    set.Open();
    EXPECT_TRUE(set.IsBOF());
    EXPECT_TRUE(set.IsEOF());
    EXPECT_EQ(set.GetRecordCount(), 0);
    EXPECT_THROW(set.MoveNext(), CDBException);
    set.Close();
  }
  addRows({1, 2, 3});
  PatientSet set(nullptr, connectTo(m_path));
  set.m_strSort = "ID";
  set.Open();
  EXPECT_FALSE(set.IsBOF());
  EXPECT_EQ(set.m_id, 1);
  set.MovePrev();
  EXPECT_TRUE(set.IsBOF());
  EXPECT_FALSE(set.IsEOF());
  EXPECT_EQ(set.m_id, 0);
  EXPECT_THROW(set.MovePrev(), CDBException);
  set.MoveLast();
  EXPECT_EQ(set.m_id, 3);
  set.MoveNext();
  EXPECT_TRUE(set.IsEOF());
  EXPECT_THROW(set.MoveNext(), CDBException);
  set.MoveLast();
  set.MovePrev();
  EXPECT_EQ(set.m_id, 2);

  // A row added shows at the end; Requery brings the sort order back.
  set.AddNew();
  set.m_id = 0;
  ASSERT_TRUE(set.Update());
  set.MoveLast();
  EXPECT_EQ(set.m_id, 0);
  ASSERT_TRUE(set.Requery());
  EXPECT_EQ(set.m_id, 0);
  set.MoveLast();
  EXPECT_EQ(set.m_id, 3);
}

TEST_F(RecordsetTest, NamesAreQuotedWithTheDriversCharacterAndTheSchemaSetting) {
  EXPECT_EQ(m_db.GetDBMSName(), CString("SQLite"));
  EXPECT_EQ(CDatabase().GetDBMSName(), CString());
  EXPECT_EQ(m_db.GetIdentifierQuoteChar(), u'"');
  EXPECT_EQ(m_db.QuoteName(CString("a\"b")), CString("\"a\"\"b\""));
  EXPECT_EQ(m_db.QualifiedTable(CString("T")), CString("\"T\""));
  m_db.SetSchema(CString("dbo"));
  EXPECT_EQ(m_db.QualifiedTable(CString("T")), CString("\"dbo\".\"T\""));
  // SQLite has no schema "dbo": the setting reaches the statement.
  PatientSet set(&m_db);
  EXPECT_THROW(set.Open(), CDBException);
  m_db.SetSchema(CString());
  EXPECT_TRUE(set.Open());
}

// The writes the caller makes on a database file it may only read.
int writeToReadOnlyFile(const CString& path) {
  CDatabase db;
  db.OpenEx(connectTo(path));
  PatientSet set(&db);
  set.Open();
  if (set.GetRecordCount() != 1) return 10;
  int failures = 0;
  for (int attempt = 0; attempt < 3; ++attempt) {
    try {
      if (attempt == 0) {
        set.AddNew();
        set.m_id = 2;
      } else if (attempt == 1) {
        set.MoveFirst();
        set.Edit();
        set.m_name = "changed";
      } else {
        set.MoveFirst();
        set.Delete();
        return 23;
      }
      if (set.Update()) return 20 + attempt;
    } catch (const CDBException& e) {
      if (e.GetErrorMessage().IsEmpty() || e.m_strSQLState.GetLength() != 5) return 30 + attempt;
    }
    ++failures;
  }
  PatientSet check(&db);
  check.Open();
  if (check.GetRecordCount() != 1 || check.m_name != "P1") return 40;
  return failures == 3 ? 0 : 50;
}

TEST_F(RecordsetTest, ReadOnlyFileRefusesWritesWithAMessageAndNeverReportsSuccess) {
  addRows({1});
  m_db.Close();
  const std::string path = m_path.toUtf8();
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  if (geteuid() != 0) {
    EXPECT_EQ(writeToReadOnlyFile(m_path), 0);
    return;
  }
  // Root writes any file: the writes are made by a child that runs as nobody.
  ASSERT_EQ(chmod(m_dir.path().c_str(), 0755), 0);
  EXPECT_EXIT(
      {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(99);
        int result = 0;
        try {
          result = writeToReadOnlyFile(m_path);
        } catch (const CDBException& e) {
          result = 98;
        }
        _exit(result);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(DatabaseTest, BadConnectionStringsThrowTheSQLState) {
  TempDir dir;
  struct Case {
    CString connect;
    const char* state;  // null: any state
  };
  const Case cases[] = {
      // unixODBC takes an unknown driver name for a library path: "Can't open lib", state 01000.
      {CString("DRIVER=NoSuchDriver;Database=x.db;PWD=secret"), nullptr},
      {CString("DSN=NoSuchSource;PWD=secret"), "IM002"},
      {connectTo(CString("/nonexistent/folder/x.db")) + CString(";PWD=secret"), nullptr},
  };
  for (const Case& c : cases) {
    CDatabase db;
    try {
      db.OpenEx(c.connect);
      ADD_FAILURE() << "opened " << c.connect;
    } catch (const CDBException& e) {
      if (c.state) {
        EXPECT_EQ(e.m_strSQLState, CString(c.state)) << c.connect;
      }
      EXPECT_EQ(e.m_strSQLState.GetLength(), 5);
      EXPECT_FALSE(e.GetErrorMessage().IsEmpty());
      EXPECT_LT(e.GetErrorMessage().Find("secret"), 0);
      EXPECT_GE(e.m_strStateNativeOrigin.Find(e.m_strSQLState), 0);
    }
    EXPECT_FALSE(db.IsOpen());
  }
}

// A store of clinical records: each commit is on the disk before it returns, on connections
// made directly and on those a record set makes for itself from its default connection.
TEST(DatabaseTest, SQLiteConnectionsCommitDurably) {
  TempDir dir;
  CDatabase db;
  db.OpenEx(connectTo(dir.file("durable.db")));
  EXPECT_EQ(scalar(db, "PRAGMA synchronous"), "2");  // FULL
  db.ExecuteSQL(CString(kCreate));
  PatientSet own(nullptr, connectTo(dir.file("durable.db")));
  own.Open();
  ASSERT_NE(own.m_pDatabase, nullptr);
  EXPECT_EQ(scalar(*own.m_pDatabase, "PRAGMA synchronous"), "2");
}

TEST(DatabaseTest, TheDriverIsReachedByItsRegisteredNameOrItsLibraryPath) {
  TempDir dir;
  std::vector<CString> drivers = {CString("SQLite3")};
  for (const char* p : {"/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so", "/usr/lib/aarch64-linux-gnu/odbc/libsqlite3odbc.so"})
    if (std::filesystem::exists(p)) drivers.push_back(CString(p));
  if (drivers.size() == 1) GTEST_SKIP() << "no SQLite ODBC driver library at the usual paths";
  for (const CString& driver : drivers) {
    CDatabase db;
    try {
      db.OpenEx(CDatabase::SQLiteConnectString(dir.file("by_driver.db"), driver));
    } catch (const CDBException& e) {
      if (driver == CString("SQLite3")) continue;  // not registered on this machine
      FAIL() << driver << ": " << e.GetErrorMessage();
    }
    EXPECT_TRUE(db.IsOpen()) << driver;
    db.ExecuteSQL(CString("CREATE TABLE IF NOT EXISTS t (x INTEGER)"));
  }
  EXPECT_TRUE(std::filesystem::exists(dir.file("by_driver.db").toUtf8()));
}

}  // namespace
