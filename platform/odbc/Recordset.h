// MFC's record set over one table, emulating a dynaset: a bound SELECT whose rows are cached,
// scrolled in both directions, and changed through parameterised INSERT, UPDATE and DELETE
// statements keyed by the column the caller names in m_strKeyColumn.
//
// With a key column, byte blocks are read by key when their row becomes current, so the cache
// never holds a table's blocks at once.
//
// Names (table, columns, filter and sort columns) may be written bare, in brackets or in
// double quotes; they are stored bare and quoted with the driver's quote character. A schema
// written before the table ("[dbo].[T]") is dropped: the database's schema setting decides.
// The filter is a conjunction of "column = ?" terms whose values are the param fields of
// DoFieldExchange, in order; the sort is "column [ASC|DESC], ...". Nothing else is accepted,
// so no value is ever part of the SQL text.
#pragma once

#include "afx/GlobalMemory.h"
#include "afx/String.h"
#include "afx/Time.h"
#include "afx/Types.h"
#include "odbc/Database.h"

#include <memory>
#include <vector>

// A block of bytes (BLOB, bytea): m_dwDataLength bytes in the global block m_hData, which the
// object owns.
class CLongBinary {
 public:
  CLongBinary() = default;
  ~CLongBinary();
  CLongBinary(const CLongBinary&) = delete;
  CLongBinary& operator=(const CLongBinary&) = delete;

  HGLOBAL m_hData = nullptr;
  size_t m_dwDataLength = 0;
};

namespace odbc {
enum class FieldKind { Int, Bool, BigInt, Single, Double, Text, Date, LongBinary };
struct FieldBinding {
  CString column;  // bare name
  FieldKind kind;
  void* member;
};
struct Value;
}  // namespace odbc

// Collects the bindings that DoFieldExchange makes through the RFX_ functions.
class CFieldExchange {
 public:
  enum FieldType { noFieldType = -1, outputColumn = 0, param = 1 };
  void SetFieldType(UINT fieldType) { m_fieldType = static_cast<int>(fieldType); }
  // The RFX_ functions' entry: the column name as written by the caller.
  void Bind(const CString& column, odbc::FieldKind kind, void* member);

  std::vector<odbc::FieldBinding> m_columns;
  std::vector<odbc::FieldBinding> m_params;

 private:
  int m_fieldType = noFieldType;
};

void RFX_Int(CFieldExchange* pFX, const CString& column, int& value);
void RFX_Bool(CFieldExchange* pFX, const CString& column, BOOL& value);
void RFX_BigInt(CFieldExchange* pFX, const CString& column, long long& value);
void RFX_Single(CFieldExchange* pFX, const CString& column, float& value);
void RFX_Double(CFieldExchange* pFX, const CString& column, double& value);
// Sent and read as UTF-8; the maximum length is the column's business and is not enforced here.
void RFX_Text(CFieldExchange* pFX, const CString& column, CString& value, int maxLength = 255);
// Stored as a timestamp holding the UTC time.
void RFX_Date(CFieldExchange* pFX, const CString& column, CTime& value);
void RFX_LongBinary(CFieldExchange* pFX, const CString& column, CLongBinary& value);

class CRecordset {
 public:
  enum OpenType : UINT { dynaset = 0, snapshot = 1, forwardOnly = 2, dynamic = 3 };
  enum OpenOptions : DWORD { none = 0, readOnly = 0x0004, appendOnly = 0x0008 };
  static constexpr UINT AFX_DB_USE_DEFAULT_TYPE = 0xFFFFFFFF;

  explicit CRecordset(CDatabase* database = nullptr);
  virtual ~CRecordset();
  CRecordset(const CRecordset&) = delete;
  CRecordset& operator=(const CRecordset&) = delete;

  // Every open type behaves as a dynaset. `table` (a table name) replaces GetDefaultSQL().
  // Without m_pDatabase the record set opens its own connection from GetDefaultConnect().
  // Returns TRUE; driver errors and a filter or sort of another form throw CDBException.
  virtual BOOL Open(UINT openType = AFX_DB_USE_DEFAULT_TYPE, const CString& table = CString(), DWORD options = none);
  virtual void Close();
  BOOL IsOpen() const { return m_bOpen ? TRUE : FALSE; }
  // Runs DoFieldExchange and the SELECT again with the current m_strFilter, m_strSort and
  // parameters. When it throws, the rows and bindings stay those of before.
  virtual BOOL Requery();

  BOOL IsBOF() const;
  BOOL IsEOF() const;
  // The current row was deleted through this record set.
  BOOL IsDeleted() const { return m_bDeleted ? TRUE : FALSE; }
  long GetRecordCount() const { return static_cast<long>(m_rows.size()); }
  // Moving past the end (or before the start) sets IsEOF (IsBOF); moving on from there throws.
  void MoveFirst();
  void MoveNext();
  void MovePrev();
  void MoveLast();

  BOOL CanUpdate() const;
  BOOL CanAppend() const;
  BOOL CanRestart() const { return TRUE; }
  BOOL CanScroll() const { return TRUE; }

  // AddNew sets every field to 0 or empty; Edit keeps the current row's values. Update writes
  // all fields (INSERT, or UPDATE of the row whose key was current at Edit) and returns FALSE
  // without an edit in progress or when no row was changed; driver errors throw.
  virtual void AddNew();
  virtual void Edit();
  virtual BOOL Update();
  void CancelUpdate();
  // Deletes the current row by its key; the fields become 0 or empty until the next move.
  virtual void Delete();

  virtual CString GetDefaultConnect() { return CString(); }
  virtual CString GetDefaultSQL() { return CString(); }
  virtual void DoFieldExchange(CFieldExchange* pFX) { (void)pFX; }

  CDatabase* m_pDatabase;
  CString m_strFilter;
  CString m_strSort;
  CString m_strKeyColumn;  // the column that identifies a row for Edit/Update/Delete
  UINT m_nFields = 0;
  UINT m_nParams = 0;

 private:
  enum class EditMode { none, edit, addNew };
  using Row = std::vector<odbc::Value>;

  void query();
  void load();
  odbc::Value fetchDeferred(const Row& row, size_t k);
  void clearFields();
  odbc::Value fieldValue(const odbc::FieldBinding& field) const;
  int keyIndex() const;
  void* statement();
  void run(const CString& sql, const std::vector<odbc::Value>& params);
  long affectedRows();

  std::unique_ptr<CDatabase> m_ownDatabase;
  std::vector<odbc::FieldBinding> m_columns;
  std::vector<odbc::FieldBinding> m_params;
  std::vector<Row> m_rows;
  CString m_table;  // bare
  long m_current = 0;  // -1 before the first row, size() after the last
  bool m_bOpen = false;
  bool m_bDeleted = false;
  bool m_bReadOnly = false;
  EditMode m_editMode = EditMode::none;
  std::shared_ptr<odbc::Value> m_editKey;
  void* m_hstmt = nullptr;
};
