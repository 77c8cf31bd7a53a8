// Shared pieces of the 2D image recording tests: a fresh SQLite database with the two tables,
// and the PostgreSQL server of the CI run when one is given.
#pragma once

#include "odbc/Database.h"
#include "records/medimage_2d_recording/DavAredar2DRecord.h"
#include "testsupport/TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace mi2dtest {

inline CString sqliteDriver() {
  for (const char* p : {"/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so", "/usr/lib/aarch64-linux-gnu/odbc/libsqlite3odbc.so"})
    if (std::filesystem::exists(p)) return CString(p);
  return CString("SQLite3");
}

inline CString sqliteConnect(const CString& path) { return CDatabase::SQLiteConnectString(path, sqliteDriver()); }

// The connection string of the PostgreSQL test database (SORAVEX_PG_ODBC), empty without one.
inline CString postgresConnect() {
  const char* s = std::getenv("SORAVEX_PG_ODBC");
  return s && *s ? CString(s) : CString();
}

// One database of either kind with the tables made and emptied.
struct TestDatabase {
  testsupport::TempDir dir;
  CString path;  // the SQLite file; empty for PostgreSQL
  CDatabase db;

  explicit TestDatabase(bool postgres) {
    if (postgres) {
      db.OpenEx(postgresConnect());
      db.SetSchema(CString("dbo"));
      medimage2d::createMedImage2DTables(db);
      db.ExecuteSQL(CString("DELETE FROM ") + db.QualifiedTable(CString("DavAredar2DRecord")));
      db.ExecuteSQL(CString("DELETE FROM ") + db.QualifiedTable(CString("DavAredar2DData")));
    } else {
      path = dir.file("images.db");
      db.OpenEx(sqliteConnect(path));
      medimage2d::createMedImage2DTables(db);
    }
  }
};

}  // namespace mi2dtest
