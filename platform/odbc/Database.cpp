/*
 * Implements a database connection on the ODBC C API. Opening allocates an environment and a
 * connection handle, connects, and then asks the driver for its product name and identifier quote;
 * closing releases these in reverse order. Failed calls become CDBException, filled from the
 * diagnostic records of the handle concerned or from a fixed text where there is no handle to ask.
 * The name helpers use the quote character learned while opening, so SQL text should be built
 * after that.
 */
#include "odbc/Database.h"

#include "odbc/OdbcApi.h"

#include <algorithm>
#include <iterator>
#include <string>

CDBException::CDBException(short retCode, const CString& sqlState, long nativeError, const CString& message)
    : m_nRetCode(retCode), m_strSQLState(sqlState), m_nNativeError(nativeError), m_strError(message) {
  m_strStateNativeOrigin.Format("State:%s,Native:%ld,Origin:%s", sqlState, nativeError, message);
}

namespace odbc {

// Never returns. The records belong to the handle, so call this before the handle is freed or used
// again. With a null handle the exception carries HY000 and the general text.
void throwDiagnostics(short handleType, void* handle, short retCode) {
  CString state("HY000");
  long firstNative = 0;
  bool haveError = false;
  CString text;
  for (SQLSMALLINT rec = 1; handle; ++rec) {
    SQLCHAR sqlState[6] = {};
    SQLINTEGER native = 0;
    SQLCHAR message[1024] = {};
    SQLSMALLINT length = 0;
    const SQLRETURN r = SQLGetDiagRec(handleType, handle, rec, sqlState, &native, message,
                                      sizeof message, &length);
    if (!SQL_SUCCEEDED(r)) break;
    // The state is the first error's; warnings (class 01) come before it at times.
    const bool warning = sqlState[0] == '0' && sqlState[1] == '1';
    // The first record is a fallback that the first real error replaces: 01000 followed by 08001
    // gives 08001, and later records add only their text. If there are only warnings, the first
    // one stays.
    if (rec == 1 || (!haveError && !warning)) {
      state = CString(reinterpret_cast<const char*>(sqlState));
      firstNative = native;
      haveError = !warning;
    }
    if (!text.IsEmpty()) text += "\n";
    text += CString(reinterpret_cast<const char*>(message));
  }
  if (text.IsEmpty()) text = "The ODBC call failed.";
  throw CDBException(retCode, state, firstNative, text);
}

void throwError(const char* sqlState, const CString& message) {
  throw CDBException(SQL_ERROR, CString(sqlState), 0, message);
}

}  // namespace odbc

// A connection handle can exist without being connected, so open is kept apart from dbc. A blank
// quote means that names are not quoted.
struct CDatabase::Impl {
  SQLHENV env = SQL_NULL_HENV;
  SQLHDBC dbc = SQL_NULL_HDBC;
  bool open = false;
  bool readOnly = false;
  char16_t quote = u'"';
};

CDatabase::CDatabase() : m_impl(std::make_unique<Impl>()) {}

CDatabase::~CDatabase() { Close(); }

// Failure is reported by an exception, never by FALSE. An open connection is closed first, even if
// the new one then fails.
BOOL CDatabase::OpenEx(const CString& connect, DWORD options) {
  Close();
  CString text = connect;
  if (text.Left(5).CompareNoCase(CString("ODBC;")) == 0) text = text.Mid(5);
  Impl& d = *m_impl;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &d.env)))
    odbc::throwError("HY001", CString("The ODBC environment could not be made."));
  // ODBC wants the version set before a connection handle is allocated from the environment.
  SQLSetEnvAttr(d.env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  SQLRETURN r = SQLAllocHandle(SQL_HANDLE_DBC, d.env, &d.dbc);
  if (!SQL_SUCCEEDED(r)) {
    SQLFreeHandle(SQL_HANDLE_ENV, d.env);
    d.env = SQL_NULL_HENV;
    odbc::throwError("HY001", CString("The ODBC connection could not be made."));
  }
  d.readOnly = (options & openReadOnly) != 0;
  if (d.readOnly)
    SQLSetConnectAttr(d.dbc, SQL_ATTR_ACCESS_MODE, reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0);
  // The string goes only to the driver: it is never kept, logged or put into a message.
  std::string utf8 = text.toUtf8();
  SQLCHAR out[1024];
  SQLSMALLINT outLength = 0;
  r = SQLDriverConnect(d.dbc, nullptr, reinterpret_cast<SQLCHAR*>(utf8.data()), static_cast<SQLSMALLINT>(utf8.size()),
                       out, sizeof out, &outLength, SQL_DRIVER_NOPROMPT);
  std::fill(utf8.begin(), utf8.end(), '\0');
  std::fill(std::begin(out), std::end(out), SQLCHAR(0));
  if (!SQL_SUCCEEDED(r)) {
    // The diagnostics must be read while the handle exists, so the throw comes first and the
    // clean-up runs in the catch. Nulling the handles keeps Close() from freeing them again.
    try {
      odbc::throwDiagnostics(SQL_HANDLE_DBC, d.dbc, r);
    } catch (...) {
      SQLFreeHandle(SQL_HANDLE_DBC, d.dbc);
      SQLFreeHandle(SQL_HANDLE_ENV, d.env);
      d.dbc = SQL_NULL_HDBC;
      d.env = SQL_NULL_HENV;
      throw;
    }
  }
  // Must be set before the steps below: GetDBMSName() and ExecuteSQL() both refuse to work on a
  // closed database.
  d.open = true;
  // An embedded SQLite database holds clinical records: every commit waits until it is on the
  // disk (synchronous=FULL), so that a power loss never takes a committed record. The driver's
  // own default is NORMAL, which in rollback-journal mode can even corrupt the file then.
  if (GetDBMSName().CompareNoCase(CString("SQLite")) == 0) {
    // SQLite keeps this setting per connection, so it is made at each opening. If it fails the
    // connection is closed, and no caller works with weaker durability unknowingly.
    try {
      ExecuteSQL(CString("PRAGMA synchronous=FULL"));
    } catch (...) {
      Close();
      throw;
    }
  }
  SQLCHAR quote[8] = {};
  SQLSMALLINT quoteLength = 0;
  // ODBC reports a blank when the driver has no identifier quoting; a failed query is treated the
  // same way.
  if (SQL_SUCCEEDED(SQLGetInfo(d.dbc, SQL_IDENTIFIER_QUOTE_CHAR, quote, sizeof quote, &quoteLength)) && quoteLength > 0)
    d.quote = static_cast<char16_t>(quote[0]);
  else
    d.quote = u' ';
  return TRUE;
}

// ODBC requires this order: disconnect, free the connection, free the environment. A second call
// finds null handles and does nothing. The quote character is kept until the next opening.
void CDatabase::Close() {
  Impl& d = *m_impl;
  if (d.dbc != SQL_NULL_HDBC) {
    if (d.open) SQLDisconnect(d.dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, d.dbc);
    d.dbc = SQL_NULL_HDBC;
  }
  if (d.env != SQL_NULL_HENV) {
    SQLFreeHandle(SQL_HANDLE_ENV, d.env);
    d.env = SQL_NULL_HENV;
  }
  d.open = false;
}

BOOL CDatabase::IsOpen() const { return m_impl->open ? TRUE : FALSE; }

BOOL CDatabase::CanUpdate() const { return m_impl->open && !m_impl->readOnly ? TRUE : FALSE; }

void* CDatabase::GetConnectionHandle() const { return m_impl->open ? m_impl->dbc : nullptr; }

void CDatabase::ExecuteSQL(const CString& sql) {
  if (!IsOpen()) odbc::throwError("08003", CString("The database is not open."));
  SQLHSTMT stmt = SQL_NULL_HSTMT;
  SQLRETURN r = SQLAllocHandle(SQL_HANDLE_STMT, m_impl->dbc, &stmt);
  if (!SQL_SUCCEEDED(r)) odbc::throwDiagnostics(SQL_HANDLE_DBC, m_impl->dbc, r);
  std::string utf8 = sql.toUtf8();
  r = SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(utf8.data()), static_cast<SQLINTEGER>(utf8.size()));
  // SQL_NO_DATA is how ODBC 3 reports an UPDATE or DELETE that matched no row, which is no error
  // here.
  if (!SQL_SUCCEEDED(r) && r != SQL_NO_DATA) {
    try {
      odbc::throwDiagnostics(SQL_HANDLE_STMT, stmt, r);
    } catch (...) {
      SQLFreeHandle(SQL_HANDLE_STMT, stmt);
      throw;
    }
  }
  SQLFreeHandle(SQL_HANDLE_STMT, stmt);
}

// Empty when the database is closed or the driver gives no answer.
CString CDatabase::GetDBMSName() const {
  if (!m_impl->open) return CString();
  SQLCHAR name[128] = {};
  SQLSMALLINT length = 0;
  if (!SQL_SUCCEEDED(SQLGetInfo(m_impl->dbc, SQL_DBMS_NAME, name, sizeof name, &length))) return CString();
  return CString(reinterpret_cast<const char*>(name));
}

char16_t CDatabase::GetIdentifierQuoteChar() const { return m_impl->quote; }

// A quote inside the name is doubled: with the double quote as quote character, a"b becomes
// "a""b".
CString CDatabase::QuoteName(const CString& name) const {
  const char16_t q = m_impl->quote;
  if (q == u' ') return name;
  CString quoted(q);
  for (int i = 0; i < name.GetLength(); ++i) {
    if (name[i] == q) quoted += q;
    quoted += name[i];
  }
  quoted += q;
  return quoted;
}

// The parts are quoted separately, because quoting schema.table as a whole would make it one name
// with a dot in it.
CString CDatabase::QualifiedTable(const CString& table) const {
  if (m_strSchema.IsEmpty()) return QuoteName(table);
  return QuoteName(m_strSchema) + CString(".") + QuoteName(table);
}

// The result has no "ODBC;" prefix; OpenEx() accepts it either way.
CString CDatabase::SQLiteConnectString(const CString& databasePath, const CString& driver) {
  return CString("DRIVER=") + driver + CString(";Database=") + databasePath;
}
