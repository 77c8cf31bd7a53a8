// MFC's ODBC database classes over unixODBC: the connection (CDatabase) and the driver error
// (CDBException). Values never become SQL text; see Recordset.h for the record sets.
#pragma once

#include "afx/Exception.h"
#include "afx/String.h"
#include "afx/Types.h"

#include <memory>

// An error reported by the driver or the driver manager, or by the layer itself when a call
// cannot be made (state HY000 or 42000 then).
class CDBException : public CException {
 public:
  CDBException(short retCode, const CString& sqlState, long nativeError, const CString& message);
  // The driver's message text, for a message box.
  CString GetErrorMessage() const override { return m_strError; }

  short m_nRetCode;
  CString m_strSQLState;           // five-character SQLSTATE, e.g. "IM002"
  long m_nNativeError;
  CString m_strError;              // the driver's message text
  CString m_strStateNativeOrigin;  // "State:IM002,Native:0,Origin:..." as MFC forms it
};

class CDatabase {
 public:
  enum DbOpenOptions : DWORD {
    openExclusive = 0x0001,
    openReadOnly = 0x0002,
    useCursorLib = 0x0004,
    noOdbcDialog = 0x0008,
    forceOdbcDialog = 0x0010,
  };

  CDatabase();
  virtual ~CDatabase();
  CDatabase(const CDatabase&) = delete;
  CDatabase& operator=(const CDatabase&) = delete;

  // Connects through SQLDriverConnect with a full connection string ("DRIVER=...;..."); a
  // leading "ODBC;" is dropped. Never prompts. Throws CDBException when the driver refuses.
  // A connection to SQLite commits durably: it runs with synchronous=FULL.
  virtual BOOL OpenEx(const CString& connect, DWORD options = 0);
  virtual void Close();
  BOOL IsOpen() const;
  // FALSE when opened with openReadOnly.
  BOOL CanUpdate() const;
  // Runs one statement without results (CREATE, DROP, ...). Throws CDBException on failure.
  void ExecuteSQL(const CString& sql);

  // The product the connection reaches (SQL_DBMS_NAME: "SQLite", "PostgreSQL", ...), for the
  // few column types that differ between them; empty when not open.
  CString GetDBMSName() const;
  // The driver's SQL_IDENTIFIER_QUOTE_CHAR (a blank when the driver quotes nothing).
  char16_t GetIdentifierQuoteChar() const;
  // The schema that qualifies table names ("dbo" on a server); empty, the default, for SQLite.
  void SetSchema(const CString& schema) { m_strSchema = schema; }
  const CString& GetSchema() const { return m_strSchema; }
  // A bare name quoted with the driver's quote character (embedded quote characters doubled).
  CString QuoteName(const CString& name) const;
  // A bare table name quoted and qualified with the schema when one is set.
  CString QualifiedTable(const CString& table) const;

  // The connection string of the embedded database: DRIVER=<driver>;Database=<path>. The
  // driver is a name registered in odbcinst.ini ("SQLite3") or the driver library's path. The
  // SQLite driver reads no braced values, so the path cannot hold a ';'.
  static CString SQLiteConnectString(const CString& databasePath, const CString& driver = CString("SQLite3"));

  // The ODBC connection handle (SQLHDBC) for the record sets; null when not open.
  void* GetConnectionHandle() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
  CString m_strSchema;
};

namespace odbc {
// Throws CDBException with the state of the handle's first error record (type SQL_HANDLE_*)
// and the messages of all its records joined by line breaks.
[[noreturn]] void throwDiagnostics(short handleType, void* handle, short retCode);
// Throws CDBException for an error found by the layer itself.
[[noreturn]] void throwError(const char* sqlState, const CString& message);
}  // namespace odbc
