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
#include <unistd.h>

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
  CString schema;  // PostgreSQL only

  explicit TestDatabase(bool postgres) {
    if (postgres) {
      // A schema of its own, so that tests running at the same time on the one server never see
      // each other's rows; it goes with the test.
      static int serial = 0;
      schema.Format("dbo_mi2d_%d_%d", static_cast<int>(::getpid()), ++serial);
      db.OpenEx(postgresConnect());
      db.SetSchema(schema);
      medimage2d::createMedImage2DTables(db);
    } else {
      path = dir.file("images.db");
      db.OpenEx(sqliteConnect(path));
      medimage2d::createMedImage2DTables(db);
    }
  }
  ~TestDatabase() {
    if (schema.IsEmpty()) return;
    try {
      if (!db.IsOpen()) db.OpenEx(postgresConnect());
      db.ExecuteSQL(CString("DROP SCHEMA IF EXISTS ") + db.QuoteName(schema) + CString(" CASCADE"));
    } catch (const CDBException&) {
    }
  }
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;
};

}  // namespace mi2dtest
