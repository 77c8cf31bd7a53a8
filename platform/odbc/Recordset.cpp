/*
 * Runs keyed table access over ODBC: it builds SELECT, INSERT, UPDATE and DELETE from a table
 * name, a small filter and sort grammar and the members a record set binds, and sends values as
 * statement parameters. DoFieldExchange registers member addresses through the RFX functions;
 * query reads the whole result into m_rows, and load copies the row at m_current into those
 * members. Moves only change m_current and load again, while AddNew or Edit must come before
 * Update, which reads the members back through fieldValue. All statements share the one handle
 * m_hstmt, so starting one ends the one before. With a key column bound, byte blocks stay in the
 * database until their row becomes current.
 */
#include "odbc/Recordset.h"

#include "odbc/OdbcApi.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>

namespace odbc {

// One cell: what the driver returned or what a parameter sends.
struct Value {
  // Deferred: a byte block left in the database until its row becomes current.
  enum Kind { Null, Integer, Real, Text, Time, Bytes, Deferred } kind = Null;
  // Serves two kinds: the number of an Integer and the seconds since 1970 (UTC) of a Time. The
  // zero defaults matter, because load reads a Null cell through the same fields and so gives the
  // member 0 or empty text.
  long long i = 0;
  double d = 0;
  std::string text;  // UTF-8
  std::vector<unsigned char> bytes;
};

}  // namespace odbc

using odbc::FieldBinding;
using odbc::FieldKind;
using odbc::Value;

// The object owns its block. load and clearFields also free the old block before they replace or
// drop it, so a handle kept elsewhere dies at the next move.
CLongBinary::~CLongBinary() { GlobalFree(m_hData); }

namespace {

// Each UTF-16 unit from 0x80 up counts as a letter, so accented and non-Latin names can be written
// without brackets.
bool isNameStart(char16_t c) { return c == u'_' || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c >= 0x80; }
bool isNameChar(char16_t c) { return isNameStart(c) || (c >= u'0' && c <= u'9'); }

// Reads one name at `pos` (bare, [bracketed] or "quoted"); empty when there is none.
CString readName(const CString& s, int& pos) {
  while (pos < s.GetLength() && s[pos] == u' ') ++pos;
  if (pos >= s.GetLength()) return CString();
  const char16_t open = s[pos];
  if (open == u'[' || open == u'"' || open == u'`') {
    const char16_t close = open == u'[' ? u']' : open;
    // The name ends at the first closing character: "[Unit Price] = ?" gives Unit Price and leaves
    // pos at 12, just after the bracket. Without a closing character the result is empty, which
    // the callers report as an error.
    const int end = s.Find(close, pos + 1);
    if (end < 0) return CString();
    CString name = s.Mid(pos + 1, end - pos - 1);
    pos = end + 1;
    return name;
  }
  const int start = pos;
  if (!isNameStart(open)) return CString();
  while (pos < s.GetLength() && isNameChar(s[pos])) ++pos;
  return s.Mid(start, pos - start);
}

void skipBlanks(const CString& s, int& pos) {
  while (pos < s.GetLength() && (s[pos] == u' ' || s[pos] == u'\t' || s[pos] == u'\n' || s[pos] == u'\r')) ++pos;
}

// Matches a keyword in any case and moves pos past it only on a full match; on failure just the
// blanks before it are consumed.
bool readWord(const CString& s, int& pos, const char* word) {
  skipBlanks(s, pos);
  const CString w(word);
  if (s.Mid(pos, w.GetLength()).CompareNoCase(w) != 0) return false;
  const int after = pos + w.GetLength();
  // The word must end here, so that DESC is not found at the start of DESCRIPTION.
  if (after < s.GetLength() && isNameChar(s[after])) return false;
  pos = after;
  return true;
}

// A name that may carry qualifiers ("[dbo].[T]"): the last part, bare.
CString bareName(const CString& written) {
  // For "[dbo].[Orders]" the first pass reads dbo, the dot starts another, and Orders is returned.
  // The qualifiers are dropped: the schema in the SQL comes from the database object through
  // QualifiedTable. A trailing dot fails, since no name follows it.
  int pos = 0;
  CString name;
  for (;;) {
    name = readName(written, pos);
    if (name.IsEmpty()) odbc::throwError("42000", CString("Not a name: ") + written);
    skipBlanks(written, pos);
    if (pos < written.GetLength() && written[pos] == u'.') {
      ++pos;
      continue;
    }
    break;
  }
  if (pos != written.GetLength()) odbc::throwError("42000", CString("Not a name: ") + written);
  return name;
}

// "a = ? AND b = ?" -> the quoted condition; counts the markers.
CString parseFilter(const CString& filter, const CDatabase& db, UINT& markers) {
  // The accepted grammar is only "name = ?" joined by AND; literals, other operators and OR are
  // refused, so a value has to arrive as a bound parameter. With a double quote as the quote
  // character, "[Name] = ? and Age=?" becomes "Name" = ? AND "Age" = ? with two markers.
  markers = 0;
  CString where;
  int pos = 0;
  skipBlanks(filter, pos);
  // A blank filter is valid: it gives no condition and zero markers, and query then leaves out the
  // WHERE.
  if (pos == filter.GetLength()) return where;
  for (;;) {
    const CString column = readName(filter, pos);
    skipBlanks(filter, pos);
    if (column.IsEmpty() || pos >= filter.GetLength() || filter[pos] != u'=')
      odbc::throwError("42000", CString("The filter must read \"column = ?\": ") + filter);
    ++pos;
    skipBlanks(filter, pos);
    if (pos >= filter.GetLength() || filter[pos] != u'?')
      odbc::throwError("42000", CString("The filter must read \"column = ?\": ") + filter);
    ++pos;
    if (!where.IsEmpty()) where += " AND ";
    where += db.QuoteName(column) + CString(" = ?");
    ++markers;
    // An AND must be followed by another condition; when nothing follows, the next pass finds no
    // column name and throws.
    if (readWord(filter, pos, "AND")) continue;
    skipBlanks(filter, pos);
    if (pos != filter.GetLength())
      odbc::throwError("42000", CString("The filter must read \"column = ?\": ") + filter);
    return where;
  }
}

// Rebuilds the sort from parsed names instead of passing the text through: "Name desc, id" becomes
// "Name" DESC, "id". Blank input gives no order, and a trailing comma throws because the next pass
// finds no name.
CString parseSort(const CString& sort, const CDatabase& db) {
  CString order;
  int pos = 0;
  skipBlanks(sort, pos);
  if (pos == sort.GetLength()) return order;
  for (;;) {
    const CString column = readName(sort, pos);
    if (column.IsEmpty()) odbc::throwError("42000", CString("The sort must list columns: ") + sort);
    if (!order.IsEmpty()) order += ", ";
    order += db.QuoteName(column);
    if (readWord(sort, pos, "DESC")) order += " DESC";
    else if (readWord(sort, pos, "ASC")) order += " ASC";
    skipBlanks(sort, pos);
    if (pos == sort.GetLength()) return order;
    if (sort[pos] != u',') odbc::throwError("42000", CString("The sort must list columns: ") + sort);
    ++pos;
  }
}

// Fetches one column of the current row in the form the field wants.
Value readColumn(SQLHSTMT stmt, SQLUSMALLINT column, FieldKind kind) {
  Value v;
  SQLLEN indicator = 0;
  SQLRETURN r = SQL_SUCCESS;
  switch (kind) {
    case FieldKind::Int:
    case FieldKind::Bool:
    case FieldKind::BigInt: {
      // The integer kinds are all fetched as 64 bits and narrowed to the member's type in load, so
      // the cache needs just one integer form.
      SQLBIGINT n = 0;
      r = SQLGetData(stmt, column, SQL_C_SBIGINT, &n, sizeof n, &indicator);
      v.kind = Value::Integer;
      v.i = n;
      break;
    }
    case FieldKind::Single:
    case FieldKind::Double: {
      double d = 0;
      r = SQLGetData(stmt, column, SQL_C_DOUBLE, &d, sizeof d, &indicator);
      v.kind = Value::Real;
      v.d = d;
      break;
    }
    case FieldKind::Date: {
      SQL_TIMESTAMP_STRUCT ts{};
      r = SQLGetData(stmt, column, SQL_C_TYPE_TIMESTAMP, &ts, sizeof ts, &indicator);
      std::tm parts{};
      // tm counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2. timegm
      // reads the parts as UTC, and run turns them back with gmtime_r, so the machine's time zone
      // does not shift a stored time. Fractions of a second are dropped.
      parts.tm_year = ts.year - 1900;
      parts.tm_mon = ts.month - 1;
      parts.tm_mday = ts.day;
      parts.tm_hour = ts.hour;
      parts.tm_min = ts.minute;
      parts.tm_sec = ts.second;
      v.kind = Value::Time;
      v.i = static_cast<long long>(timegm(&parts));
      break;
    }
    case FieldKind::Text:
    case FieldKind::LongBinary: {
      // In pieces until the driver has no more; a text piece ends with a terminating zero.
      const bool text = kind == FieldKind::Text;
      v.kind = text ? Value::Text : Value::Bytes;
      std::vector<char> piece(64 * 1024);
      for (;;) {
        r = SQLGetData(stmt, column, text ? SQL_C_CHAR : SQL_C_BINARY, piece.data(),
                       static_cast<SQLLEN>(piece.size()), &indicator);
        if (r == SQL_NO_DATA) { r = SQL_SUCCESS; break; }
        if (!SQL_SUCCEEDED(r) || indicator == SQL_NULL_DATA) break;
        // The indicator tells how many bytes were left before this call, which can exceed the
        // piece. A text of 150000 bytes reports 150000, 84465 and 18930, so 65535, 65535 and 18930
        // bytes are appended; the last call returns SQL_SUCCESS and ends the loop. When the driver
        // cannot tell the total, the piece is taken as full.
        size_t got = piece.size() - (text ? 1 : 0);
        if (indicator != SQL_NO_TOTAL && static_cast<size_t>(indicator) < got) got = static_cast<size_t>(indicator);
        if (text) v.text.append(piece.data(), got);
        else v.bytes.insert(v.bytes.end(), piece.data(), piece.data() + got);
        if (r == SQL_SUCCESS) break;
      }
      break;
    }
  }
  if (!SQL_SUCCEEDED(r)) odbc::throwDiagnostics(SQL_HANDLE_STMT, stmt, r);
  // A null column leaves the buffers without a meaningful value, so whatever was converted above
  // is replaced by a plain Null. The check comes after the error check because the indicator
  // counts only when the call succeeded.
  if (indicator == SQL_NULL_DATA) v = Value();
  return v;
}

}  // namespace

// Stores the member's address, not its value, so the member must live as long as the binding.
// m_fieldType, which DoFieldExchange sets before its RFX calls, decides the list. Parameters are
// matched to the filter's markers by their order here; their names are checked for form but not
// compared with the filter.
void CFieldExchange::Bind(const CString& column, FieldKind kind, void* member) {
  FieldBinding b{bareName(column), kind, member};
  if (m_fieldType == param) m_params.push_back(b);
  else m_columns.push_back(b);
}

// The RFX functions move no data; they pair a member with the kind that load, clearFields and
// fieldValue later use to cast the untyped pointer. The kind must therefore match the member's
// real type.
void RFX_Int(CFieldExchange* pFX, const CString& column, int& value) { pFX->Bind(column, FieldKind::Int, &value); }
void RFX_Bool(CFieldExchange* pFX, const CString& column, BOOL& value) { pFX->Bind(column, FieldKind::Bool, &value); }
void RFX_BigInt(CFieldExchange* pFX, const CString& column, long long& value) { pFX->Bind(column, FieldKind::BigInt, &value); }
void RFX_Single(CFieldExchange* pFX, const CString& column, float& value) { pFX->Bind(column, FieldKind::Single, &value); }
void RFX_Double(CFieldExchange* pFX, const CString& column, double& value) { pFX->Bind(column, FieldKind::Double, &value); }
// The last argument is ignored, so text is not cut to a maximum length.
void RFX_Text(CFieldExchange* pFX, const CString& column, CString& value, int) { pFX->Bind(column, FieldKind::Text, &value); }
void RFX_Date(CFieldExchange* pFX, const CString& column, CTime& value) { pFX->Bind(column, FieldKind::Date, &value); }
void RFX_LongBinary(CFieldExchange* pFX, const CString& column, CLongBinary& value) {
  pFX->Bind(column, FieldKind::LongBinary, &value);
}

CRecordset::CRecordset(CDatabase* database) : m_pDatabase(database) {}

CRecordset::~CRecordset() { Close(); }

BOOL CRecordset::Open(UINT openType, const CString& table, DWORD options) {
  (void)openType;
  Close();
  // Without a database the record set creates and owns one, which Close destroys. A database given
  // by the caller is opened here if needed, but Close leaves it open.
  if (!m_pDatabase || !m_pDatabase->IsOpen()) {
    if (!m_pDatabase) {
      m_ownDatabase = std::make_unique<CDatabase>();
      m_pDatabase = m_ownDatabase.get();
    }
    m_pDatabase->OpenEx(GetDefaultConnect());
  }
  m_table = bareName(table.IsEmpty() ? GetDefaultSQL() : table);
  CFieldExchange fx;
  DoFieldExchange(&fx);
  m_columns = fx.m_columns;
  m_params = fx.m_params;
  m_nFields = static_cast<UINT>(m_columns.size());
  m_nParams = static_cast<UINT>(m_params.size());
  if (m_columns.empty()) odbc::throwError("42000", CString("The record set binds no column."));
  // Read-only if either the caller asks for it or the connection does not allow updates.
  m_bReadOnly = (options & readOnly) != 0 || !m_pDatabase->CanUpdate();
  query();
  // Set last, so that a failure in the binding or the query leaves the record set reported as not
  // open.
  m_bOpen = true;
  return TRUE;
}

void CRecordset::Close() {
  // The statement belongs to the connection, so it is freed before an owned database is destroyed
  // below.
  if (m_hstmt) {
    SQLFreeHandle(SQL_HANDLE_STMT, m_hstmt);
    m_hstmt = nullptr;
  }
  m_rows.clear();
  m_current = 0;
  m_bOpen = false;
  m_bDeleted = false;
  m_editMode = EditMode::none;
  if (m_ownDatabase) {
    m_ownDatabase.reset();
    // Cleared so that the next Open creates a new database instead of using the destroyed one.
    m_pDatabase = nullptr;
  }
}

BOOL CRecordset::Requery() {
  if (!m_bOpen) return FALSE;
  // As MFC does, the field exchange binds again at every requery: a filter changed since Open
  // runs with the parameters the record set declares for it now (never with those of the old
  // filter, nor refused for their count).
  CFieldExchange fx;
  DoFieldExchange(&fx);
  // Checked before the swap, so a failed exchange leaves the old bindings in place.
  if (fx.m_columns.empty()) odbc::throwError("42000", CString("The record set binds no column."));
  std::vector<FieldBinding> columns = std::move(fx.m_columns), params = std::move(fx.m_params);
  // After the swaps the local lists hold the old bindings, ready to be put back if the query
  // fails. query works on the members, so the new bindings have to be installed before it runs.
  m_columns.swap(columns);
  m_params.swap(params);
  try {
    query();
  } catch (...) {
    // The rows in the cache are those of the bindings before.
    m_columns.swap(columns);
    m_params.swap(params);
    throw;
  }
  m_nFields = static_cast<UINT>(m_columns.size());
  m_nParams = static_cast<UINT>(m_params.size());
  return TRUE;
}

void* CRecordset::statement() {
  if (m_hstmt) SQLFreeHandle(SQL_HANDLE_STMT, m_hstmt);
  // Cleared before anything below can throw; otherwise Close would free the same handle again.
  m_hstmt = nullptr;
  SQLHDBC dbc = m_pDatabase ? m_pDatabase->GetConnectionHandle() : nullptr;
  if (!dbc) odbc::throwError("08003", CString("The database is not open."));
  SQLHSTMT stmt = SQL_NULL_HSTMT;
  const SQLRETURN r = SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
  // The statement does not exist yet, so the driver's error is read from the connection handle.
  if (!SQL_SUCCEEDED(r)) odbc::throwDiagnostics(SQL_HANDLE_DBC, dbc, r);
  m_hstmt = stmt;
  return stmt;
}

// Prepares `sql`, binds every value as a parameter and executes it.
void CRecordset::run(const CString& sql, const std::vector<Value>& params) {
  SQLHSTMT stmt = statement();
  std::string text = sql.toUtf8();
  SQLRETURN r = SQLPrepare(stmt, reinterpret_cast<SQLCHAR*>(text.data()), static_cast<SQLINTEGER>(text.size()));
  if (!SQL_SUCCEEDED(r)) odbc::throwDiagnostics(SQL_HANDLE_STMT, stmt, r);
  // SQLBindParameter keeps addresses that the driver reads only at SQLExecute. Both vectors get
  // their full size now because growing them in the loop would move elements already bound; params
  // must stay unchanged until then for the same reason.
  std::vector<SQLLEN> lengths(params.size());
  std::vector<SQL_TIMESTAMP_STRUCT> stamps(params.size());
  for (size_t k = 0; k < params.size(); ++k) {
    const Value& v = params[k];
    const SQLUSMALLINT number = static_cast<SQLUSMALLINT>(k + 1);
    SQLPOINTER data = nullptr;
    SQLSMALLINT cType = SQL_C_CHAR, sqlType = SQL_VARCHAR;
    SQLULEN size = 1;
    SQLLEN& length = lengths[k];
    switch (v.kind) {
      case Value::Null:
      case Value::Deferred:  // never sent: a deferred block is loaded into its member first
        length = SQL_NULL_DATA;
        break;
      case Value::Integer:
        cType = SQL_C_SBIGINT; sqlType = SQL_BIGINT; size = 19;
        data = const_cast<long long*>(&v.i);
        length = sizeof v.i;
        break;
      case Value::Real:
        cType = SQL_C_DOUBLE; sqlType = SQL_DOUBLE; size = 15;
        data = const_cast<double*>(&v.d);
        length = sizeof v.d;
        break;
      case Value::Text:
        sqlType = v.text.size() > 4000 ? SQL_LONGVARCHAR : SQL_VARCHAR;
        // The declared size is in UTF-8 bytes and at least 1, even for an empty string, whose
        // length of 0 keeps it distinct from a null.
        size = std::max<SQLULEN>(1, v.text.size());
        data = const_cast<char*>(v.text.data());
        length = static_cast<SQLLEN>(v.text.size());
        break;
      case Value::Time: {
        const time_t t = static_cast<time_t>(v.i);
        std::tm parts{};
        gmtime_r(&t, &parts);
        SQL_TIMESTAMP_STRUCT& ts = stamps[k];
        ts.year = static_cast<SQLSMALLINT>(parts.tm_year + 1900);
        ts.month = static_cast<SQLUSMALLINT>(parts.tm_mon + 1);
        ts.day = static_cast<SQLUSMALLINT>(parts.tm_mday);
        ts.hour = static_cast<SQLUSMALLINT>(parts.tm_hour);
        ts.minute = static_cast<SQLUSMALLINT>(parts.tm_min);
        ts.second = static_cast<SQLUSMALLINT>(parts.tm_sec);
        ts.fraction = 0;
        cType = SQL_C_TYPE_TIMESTAMP; sqlType = SQL_TYPE_TIMESTAMP; size = 19;
        data = &ts;
        length = sizeof ts;
        break;
      }
      case Value::Bytes:
        cType = SQL_C_BINARY; sqlType = SQL_LONGVARBINARY;
        size = std::max<SQLULEN>(1, v.bytes.size());
        data = const_cast<unsigned char*>(v.bytes.data());
        length = static_cast<SQLLEN>(v.bytes.size());
        break;
    }
    r = SQLBindParameter(stmt, number, SQL_PARAM_INPUT, cType, sqlType, size, 0, data, length, &length);
    if (!SQL_SUCCEEDED(r)) odbc::throwDiagnostics(SQL_HANDLE_STMT, stmt, r);
  }
  r = SQLExecute(stmt);
  // SQL_NO_DATA is how ODBC 3 reports an UPDATE or DELETE that touched no row. It is not an error
  // here; Update finds out through affectedRows.
  if (!SQL_SUCCEEDED(r) && r != SQL_NO_DATA) odbc::throwDiagnostics(SQL_HANDLE_STMT, stmt, r);
}

// Reads the count from the statement just run, so it must be called before that handle is freed.
long CRecordset::affectedRows() {
  SQLLEN count = 0;
  const SQLRETURN r = SQLRowCount(m_hstmt, &count);
  if (!SQL_SUCCEEDED(r)) odbc::throwDiagnostics(SQL_HANDLE_STMT, m_hstmt, r);
  return static_cast<long>(count);
}

void CRecordset::query() {
  UINT markers = 0;
  const CString where = parseFilter(m_strFilter, *m_pDatabase, markers);
  const CString order = parseSort(m_strSort, *m_pDatabase);
  // Refused before anything is sent: "a = ? AND b = ?" with one bound parameter ends here with
  // state 07002.
  if (markers != m_params.size()) {
    CString message;
    message.Format("The filter has %u markers but %u parameters are bound.", markers,
                   static_cast<unsigned>(m_params.size()));
    odbc::throwError("07002", message);
  }
  // Byte blocks are fetched by key when their row becomes current, so that a table of images
  // is not read into memory whole.
  const bool deferBlobs = keyIndex() >= 0;
  // Maps result columns to bindings. With id, image and name bound and image deferred, it holds 0
  // and 2, so result column 2 goes into row[2].
  std::vector<size_t> selected;
  CString sql("SELECT ");
  for (size_t k = 0; k < m_columns.size(); ++k) {
    if (deferBlobs && m_columns[k].kind == FieldKind::LongBinary) continue;
    if (!selected.empty()) sql += ", ";
    sql += m_pDatabase->QuoteName(m_columns[k].column);
    selected.push_back(k);
  }
  sql += CString(" FROM ") + m_pDatabase->QualifiedTable(m_table);
  if (!where.IsEmpty()) sql += CString(" WHERE ") + where;
  if (!order.IsEmpty()) sql += CString(" ORDER BY ") + order;
  std::vector<Value> params;
  for (const FieldBinding& p : m_params) params.push_back(fieldValue(p));
  run(sql, params);
  // Rows are collected aside and replace m_rows only once the whole result is read, so an error
  // while selecting or fetching keeps the old cache.
  std::vector<Row> rows;
  SQLHSTMT stmt = m_hstmt;
  for (;;) {
    const SQLRETURN r = SQLFetch(stmt);
    if (r == SQL_NO_DATA) break;
    if (!SQL_SUCCEEDED(r)) odbc::throwDiagnostics(SQL_HANDLE_STMT, stmt, r);
    Row row(m_columns.size());
    // Each cell starts as Deferred and the selected ones are overwritten next, which leaves the
    // mark on just the skipped byte blocks.
    for (Value& v : row) v.kind = Value::Deferred;
    // The columns are read in ascending order, which many drivers require of SQLGetData.
    for (size_t n = 0; n < selected.size(); ++n)
      row[selected[n]] = readColumn(stmt, static_cast<SQLUSMALLINT>(n + 1), m_columns[selected[n]].kind);
    rows.push_back(std::move(row));
  }
  // Released before load, which may run its own statement through m_hstmt to fetch a deferred
  // block.
  SQLFreeHandle(SQL_HANDLE_STMT, m_hstmt);
  m_hstmt = nullptr;
  m_rows = std::move(rows);
  m_editMode = EditMode::none;
  m_bDeleted = false;
  m_current = 0;
  load();
}

// The current row into the members; 0 or empty outside the rows.
void CRecordset::load() {
  if (m_current < 0 || m_current >= static_cast<long>(m_rows.size())) {
    clearFields();
    return;
  }
  const Row& row = m_rows[static_cast<size_t>(m_current)];
  for (size_t k = 0; k < m_columns.size(); ++k) {
    const FieldBinding& f = m_columns[k];
    // The fetched block is not stored in the cache, so it is read again each time its row is
    // loaded and at most the current row's blocks are held. The reference below avoids copying
    // cells that are already cached.
    const Value fetched = row[k].kind == Value::Deferred ? fetchDeferred(row, k) : Value();
    const Value& v = row[k].kind == Value::Deferred ? fetched : row[k];
    switch (f.kind) {
      case FieldKind::Int: *static_cast<int*>(f.member) = static_cast<int>(v.i); break;
      case FieldKind::Bool: *static_cast<BOOL*>(f.member) = v.i != 0 ? TRUE : FALSE; break;
      case FieldKind::BigInt: *static_cast<long long*>(f.member) = v.i; break;
      case FieldKind::Single: *static_cast<float*>(f.member) = static_cast<float>(v.d); break;
      case FieldKind::Double: *static_cast<double*>(f.member) = v.d; break;
      case FieldKind::Text: *static_cast<CString*>(f.member) = CString(v.text); break;
      case FieldKind::Date: *static_cast<CTime*>(f.member) = CTime(v.i); break;
      case FieldKind::LongBinary: {
        auto* blob = static_cast<CLongBinary*>(f.member);
        // The old block is freed first and the handle takes GlobalFree's result, null on success.
        // A null or empty value then leaves no handle and length 0.
        blob->m_hData = GlobalFree(blob->m_hData);
        blob->m_dwDataLength = 0;
        if (!v.bytes.empty()) {
          blob->m_hData = GlobalAlloc(GMEM_MOVEABLE, v.bytes.size());
          if (!blob->m_hData) throw CMemoryException();
          std::memcpy(GlobalLock(blob->m_hData), v.bytes.data(), v.bytes.size());
          GlobalUnlock(blob->m_hData);
          blob->m_dwDataLength = v.bytes.size();
        }
        break;
      }
    }
  }
}

void CRecordset::clearFields() {
  for (const FieldBinding& f : m_columns) {
    switch (f.kind) {
      case FieldKind::Int: *static_cast<int*>(f.member) = 0; break;
      case FieldKind::Bool: *static_cast<BOOL*>(f.member) = FALSE; break;
      case FieldKind::BigInt: *static_cast<long long*>(f.member) = 0; break;
      case FieldKind::Single: *static_cast<float*>(f.member) = 0; break;
      case FieldKind::Double: *static_cast<double*>(f.member) = 0; break;
      case FieldKind::Text: static_cast<CString*>(f.member)->Empty(); break;
      case FieldKind::Date: *static_cast<CTime*>(f.member) = CTime(); break;
      case FieldKind::LongBinary: {
        auto* blob = static_cast<CLongBinary*>(f.member);
        blob->m_hData = GlobalFree(blob->m_hData);
        blob->m_dwDataLength = 0;
        break;
      }
    }
  }
}

// The deferred column `k` of `row`, read by the row's key.
Value CRecordset::fetchDeferred(const Row& row, size_t k) {
  // Cells are marked Deferred only when a key was found, so the index is valid as long as
  // m_strKeyColumn does not change while rows are cached.
  const size_t key = static_cast<size_t>(keyIndex());
  const CString sql = CString("SELECT ") + m_pDatabase->QuoteName(m_columns[k].column) + CString(" FROM ") +
                      m_pDatabase->QualifiedTable(m_table) + CString(" WHERE ") +
                      m_pDatabase->QuoteName(m_columns[key].column) + CString(" = ?");
  run(sql, {row[key]});
  Value v;  // a row deleted meanwhile reads as null
  const SQLRETURN r = SQLFetch(m_hstmt);
  if (r != SQL_NO_DATA) {
    if (!SQL_SUCCEEDED(r)) odbc::throwDiagnostics(SQL_HANDLE_STMT, m_hstmt, r);
    v = readColumn(m_hstmt, 1, m_columns[k].kind);
  }
  SQLFreeHandle(SQL_HANDLE_STMT, m_hstmt);
  m_hstmt = nullptr;
  return v;
}

// A member as the value it sends.
Value CRecordset::fieldValue(const FieldBinding& f) const {
  // No member is sent as Null: an empty string goes out as zero-length text and an empty block as
  // zero bytes.
  Value v;
  switch (f.kind) {
    case FieldKind::Int: v.kind = Value::Integer; v.i = *static_cast<const int*>(f.member); break;
    case FieldKind::Bool: v.kind = Value::Integer; v.i = *static_cast<const BOOL*>(f.member) ? 1 : 0; break;
    case FieldKind::BigInt: v.kind = Value::Integer; v.i = *static_cast<const long long*>(f.member); break;
    case FieldKind::Single: v.kind = Value::Real; v.d = *static_cast<const float*>(f.member); break;
    case FieldKind::Double: v.kind = Value::Real; v.d = *static_cast<const double*>(f.member); break;
    case FieldKind::Text: v.kind = Value::Text; v.text = static_cast<const CString*>(f.member)->toUtf8(); break;
    case FieldKind::Date: v.kind = Value::Time; v.i = static_cast<const CTime*>(f.member)->GetTime(); break;
    case FieldKind::LongBinary: {
      const auto* blob = static_cast<const CLongBinary*>(f.member);
      v.kind = Value::Bytes;
      if (blob->m_hData && blob->m_dwDataLength > 0) {
        // The caller may set the length apart from the block, so the smaller of the two is copied
        // and the read stays inside the allocation.
        const size_t n = std::min(blob->m_dwDataLength, GlobalSize(blob->m_hData));
        const auto* p = static_cast<const unsigned char*>(GlobalLock(blob->m_hData));
        v.bytes.assign(p, p + n);
        GlobalUnlock(blob->m_hData);
      }
      break;
    }
  }
  return v;
}

// Finds the key among the bound columns, ignoring case, or gives -1 when none is named or it is
// not bound. That result decides whether blocks are deferred and whether rows can be edited or
// deleted.
int CRecordset::keyIndex() const {
  if (m_strKeyColumn.IsEmpty()) return -1;
  const CString key = bareName(m_strKeyColumn);
  for (size_t k = 0; k < m_columns.size(); ++k)
    if (m_columns[k].column.CompareNoCase(key) == 0) return static_cast<int>(k);
  return -1;
}

// After a query the position runs from -1, before the first row, to m_rows.size(), past the last.
// An empty set stands at 0 and is at both ends at once.
BOOL CRecordset::IsBOF() const { return m_current < 0 || m_rows.empty() ? TRUE : FALSE; }
BOOL CRecordset::IsEOF() const { return m_current >= static_cast<long>(m_rows.size()) ? TRUE : FALSE; }

void CRecordset::MoveFirst() {
  m_editMode = EditMode::none;
  m_bDeleted = false;
  m_current = 0;
  load();
}

void CRecordset::MoveLast() {
  m_editMode = EditMode::none;
  m_bDeleted = false;
  // An empty set stays at 0, the end position, rather than at -1.
  m_current = m_rows.empty() ? 0 : static_cast<long>(m_rows.size()) - 1;
  load();
}

void CRecordset::MoveNext() {
  // After deleting the last row the move goes to the end instead of failing.
  if (IsEOF() && !m_bDeleted) odbc::throwError("HY109", CString("Attempt to scroll past the end of the record set."));
  m_editMode = EditMode::none;
  // After a delete the row that followed already sits at the current position.
  if (!m_bDeleted) ++m_current;
  m_bDeleted = false;
  load();
}

void CRecordset::MovePrev() {
  if (m_current < 0 || m_rows.empty())
    odbc::throwError("HY109", CString("Attempt to scroll before the beginning of the record set."));
  m_editMode = EditMode::none;
  m_bDeleted = false;
  // From the first row this gives -1: the members are cleared and IsBOF turns true. Another
  // MovePrev then throws, while MoveNext returns to row 0.
  --m_current;
  load();
}

// Changing or deleting a row needs a key for its WHERE; adding one does not, so CanAppend leaves
// the key out.
BOOL CRecordset::CanUpdate() const { return m_bOpen && !m_bReadOnly && keyIndex() >= 0 ? TRUE : FALSE; }
BOOL CRecordset::CanAppend() const { return m_bOpen && !m_bReadOnly ? TRUE : FALSE; }

void CRecordset::AddNew() {
  if (!CanAppend()) odbc::throwError("HY000", CString("The record set cannot add rows."));
  // Only the members are emptied. m_current stays where it was, so Update and CancelUpdate can
  // show that row again.
  clearFields();
  m_editMode = EditMode::addNew;
}

void CRecordset::Edit() {
  if (!CanUpdate()) odbc::throwError("HY000", CString("The record set cannot be updated."));
  if (m_bDeleted || IsEOF() || m_current < 0)
    odbc::throwError("HY109", CString("There is no current row to edit."));
  // The key is taken from the cached row, not from the member, so that the right row is still
  // found when the caller changes the key member before Update.
  m_editKey = std::make_shared<Value>(m_rows[static_cast<size_t>(m_current)][static_cast<size_t>(keyIndex())]);
  m_editMode = EditMode::edit;
}

BOOL CRecordset::Update() {
  if (m_editMode == EditMode::none) return FALSE;
  const bool adding = m_editMode == EditMode::addNew;
  Row values;
  // Each bound column is sent, changed or not, in binding order, which is also the order of the
  // markers built below.
  for (const FieldBinding& f : m_columns) values.push_back(fieldValue(f));
  CString sql;
  std::vector<Value> params = values;
  if (adding) {
    sql = CString("INSERT INTO ") + m_pDatabase->QualifiedTable(m_table) + CString(" (");
    CString markers;
    for (size_t k = 0; k < m_columns.size(); ++k) {
      if (k) { sql += ", "; markers += ", "; }
      sql += m_pDatabase->QuoteName(m_columns[k].column);
      markers += "?";
    }
    sql += CString(") VALUES (") + markers + CString(")");
  } else {
    sql = CString("UPDATE ") + m_pDatabase->QualifiedTable(m_table) + CString(" SET ");
    for (size_t k = 0; k < m_columns.size(); ++k) {
      if (k) sql += ", ";
      sql += m_pDatabase->QuoteName(m_columns[k].column) + CString(" = ?");
    }
    sql += CString(" WHERE ") + m_pDatabase->QuoteName(m_columns[static_cast<size_t>(keyIndex())].column) + CString(" = ?");
    // The WHERE marker comes last in the text, so the old key must be the last parameter: with
    // three columns, 1 to 3 are the new values and 4 is the key.
    params.push_back(*m_editKey);
  }
  // If this throws, the edit mode and the members are still as they were, so the caller can
  // correct them and call Update again or cancel.
  run(sql, params);
  const long changed = affectedRows();
  SQLFreeHandle(SQL_HANDLE_STMT, m_hstmt);
  m_hstmt = nullptr;
  m_editMode = EditMode::none;
  // No row was changed, for instance because the edited row has since been deleted. The cache
  // stays untouched and the members return to the cached row.
  if (changed < 1) {
    load();
    return FALSE;
  }
  // The cache follows: a new row shows at the end until the next Requery, as in a dynaset.
  if (keyIndex() >= 0) {
    // With a key, blocks go back to Deferred instead of staying in memory, and load reads them
    // again by the key just written. Without a key they could not be fetched later, so they are
    // kept.
    for (size_t k = 0; k < m_columns.size(); ++k) {
      if (m_columns[k].kind != FieldKind::LongBinary) continue;
      values[k] = Value();
      values[k].kind = Value::Deferred;
    }
  }
  // m_current does not move: adding to three rows while on row 1 puts the new row at index 3, and
  // load shows row 1 again. In an empty set the new row becomes current.
  if (adding) m_rows.push_back(std::move(values));
  else m_rows[static_cast<size_t>(m_current)] = std::move(values);
  load();
  return TRUE;
}

void CRecordset::CancelUpdate() {
  m_editMode = EditMode::none;
  // After a delete, m_current already points at the following row, which must not show up before
  // the caller moves.
  if (!m_bDeleted) load();
}

void CRecordset::Delete() {
  if (!CanUpdate()) odbc::throwError("HY000", CString("The record set cannot be updated."));
  if (m_bDeleted || IsEOF() || m_current < 0)
    odbc::throwError("HY109", CString("There is no current row to delete."));
  const int key = keyIndex();
  const CString sql = CString("DELETE FROM ") + m_pDatabase->QualifiedTable(m_table) + CString(" WHERE ") +
                      m_pDatabase->QuoteName(m_columns[static_cast<size_t>(key)].column) + CString(" = ?");
  // The key is the cached one, so unsaved changes to the key member do not affect which row goes.
  // The affected count is not read: a row already gone from the table just leaves the cache too.
  run(sql, {m_rows[static_cast<size_t>(m_current)][static_cast<size_t>(key)]});
  SQLFreeHandle(SQL_HANDLE_STMT, m_hstmt);
  m_hstmt = nullptr;
  m_rows.erase(m_rows.begin() + m_current);
  m_editMode = EditMode::none;
  // Tells MoveNext not to advance. With rows A, B, C and B deleted at index 1, C slides to index 1
  // and the next MoveNext loads it there; until a move, Edit and Delete refuse to work.
  m_bDeleted = true;
  clearFields();
}
