// The patient list and the patient table: numbering by the table's key (also when rows come
// unsorted or another station adds a row meanwhile), texts that look like SQL stored verbatim,
// the browse window's buttons, a database file that cannot be written, and the default
// connection. The table tests run on the SQLite driver and, when SORAVEX_PG_ODBC names a
// server, on PostgreSQL too.
#include "records/patient_record/DatabasePatients.h"

#include "afx/ProfileSettings.h"
#include "records/patient_record/PatientRecordFace.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

using testsupport::clickButton;
using testsupport::MessageBoxRecorder;
using testsupport::textOf;
using testsupport::typeInto;

TEST(DatabasePatients, FindsTheFirstExactMatch) {
  CPatientRecordFaceqv a, b, c;
  a.setNewPatientNameID("Li", 5);
  b.setNewPatientNameID("Li", 6);
  c.setNewPatientNameID("Li", 6);
  CDatabasePatientsqv list;
  EXPECT_EQ(list.m_nCurrent, -1);
  EXPECT_EQ(list.findPatient("Li", 6), nullptr);
  list.m_arrPatients.Add(&a);
  list.m_arrPatients.Add(nullptr);
  list.m_arrPatients.Add(&b);
  list.m_arrPatients.Add(&c);
  EXPECT_EQ(list.getTotalPatient(), 4);
  EXPECT_EQ(list.findPatient("Li", 6), &b);
  EXPECT_EQ(list.findPatient("li", 6), nullptr);
  EXPECT_EQ(list.findPatient("Li", 7), nullptr);
}

namespace {

CString sqliteConnect(const CString& path) { return CDatabase::SQLiteConnectString(path); }

// One table per test: a new SQLite file, or a schema of its own on the PostgreSQL server.
class PatientTable : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (std::string(GetParam()) == "postgresql") {
      const char* pg = std::getenv("SORAVEX_PG_ODBC");
      if (!pg || !*pg) GTEST_SKIP() << "SORAVEX_PG_ODBC is not set: no PostgreSQL server to run the table tests on";
      m_connect = CString(pg);
      db.OpenEx(m_connect);
      static int serial = 0;
      m_schema = "soravex_patient_" + std::to_string(::getpid()) + "_" + std::to_string(++serial);
      db.ExecuteSQL(CString(("DROP SCHEMA IF EXISTS \"" + m_schema + "\" CASCADE").c_str()));
      db.ExecuteSQL(CString(("CREATE SCHEMA \"" + m_schema + "\"").c_str()));
      db.SetSchema(CString(m_schema.c_str()));
    } else {
      m_path = dir.path() + "/patients.db";
      m_connect = sqliteConnect(CString(m_path.c_str()));
      db.OpenEx(m_connect);
    }
    CPatientInfoRecord4Database::createTable(db);
  }
  void TearDown() override {
    dlg.reset();
    if (!m_schema.empty() && db.IsOpen()) db.ExecuteSQL(CString(("DROP SCHEMA \"" + m_schema + "\" CASCADE").c_str()));
  }
  std::unique_ptr<CPatientInfoRecord4Databaseqv> newSet() { return std::make_unique<CPatientInfoRecord4Databaseqv>(&db); }
  CDlgPatientRecord01& window() {
    if (!dlg) {
      dlg = std::make_unique<CDlgPatientRecord01>();
      set = newSet();
      dlg->m_pSet = set.get();
    }
    return *dlg;
  }
  void insert(long long id, const char* family) {
    db.ExecuteSQL(CString("INSERT INTO ") + db.QualifiedTable("PatientInfoRecord") + " (" + db.QuoteName("PatntMang_ID") +
                  ", " + db.QuoteName("PatntNameFamily") + ") VALUES (" + CString(std::to_string(id).c_str()) + ", '" +
                  family + "')");
  }
  // Every row's number and family name, in key order.
  std::vector<std::pair<long long, CString>> rows() {
    auto s = newSet();
    s->Open();
    std::vector<std::pair<long long, CString>> out;
    for (; !s->IsEOF(); s->MoveNext()) out.emplace_back(s->m_PatntMang_ID, s->m_PatntNameFamily);
    return out;
  }

  testsupport::TempDir dir;
  CDatabase db;
  std::unique_ptr<CPatientInfoRecord4Databaseqv> set;
  std::unique_ptr<CDlgPatientRecord01> dlg;
  std::string m_schema, m_path;
  CString m_connect;
};

}  // namespace

TEST_P(PatientTable, AddNumbersRowsByTheLargestKey) {
  CDlgPatientRecord01& w = window();
  ASSERT_EQ(w.addNewRow(), 1);
  EXPECT_TRUE(w.m_bJustAdded);
  EXPECT_FALSE(set->IsOpen());
  auto s = newSet();
  s->Open();
  ASSERT_EQ(s->GetRecordCount(), 1);
  EXPECT_EQ(s->m_PatntMang_ID, 1);
  EXPECT_EQ(s->m_PatntHsptl_ID, 1);
  EXPECT_EQ(s->m_PatntNameFamily, CString("Patient1"));
  EXPECT_EQ(s->m_PatntNameGiven, CString("Given Name"));
  EXPECT_EQ(s->m_PatntSex, CString("Male"));
  EXPECT_EQ(s->m_PatntAge, 0);
  EXPECT_EQ(s->m_PatntBirthday, 10);
  EXPECT_EQ(s->m_PatntBirthMonth, 1);
  EXPECT_EQ(s->m_PatntBirthYear, 2003);
  EXPECT_EQ(s->m_PatntAddressPostCode, CString("M5G 1XX"));
  EXPECT_EQ(s->m_PatntAddressState, CString("Canada"));
  s->Close();
  // Rows stored out of order: the next number follows the largest, not the last row read.
  insert(41, "A");
  insert(7, "B");
  ASSERT_EQ(w.addNewRow(), 1);
  const auto all = rows();
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all.back().first, 42);
  EXPECT_EQ(all.back().second, CString("Patient42"));
}

TEST_P(PatientTable, NumberTakenMeanwhileIsNeverGivenTwice) {
  insert(41, "ours");
  CDlgPatientRecord01& w = window();
  set->Open();  // the window has read the rows
  insert(42, "other station");
  ASSERT_EQ(w.addNewRow(), 1);
  const auto all = rows();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[1], std::make_pair(42LL, CString("other station")));
  EXPECT_EQ(all[2], std::make_pair(43LL, CString("Patient43")));
}

TEST_P(PatientTable, TextsAreStoredVerbatim) {
  db.ExecuteSQL(CString("CREATE TABLE ") + db.QualifiedTable("x") + " (" + db.QuoteName("a") + " INTEGER)");
  insert(1, "first");
  const char* texts[] = {"O'Brien", "say \"hi\"", "a]b", "x;--", "Robert'); DROP TABLE x;--", "张伟", "'; DELETE FROM \"PatientInfoRecord\";--"};
  CDlgPatientRecord01& w = window();
  ASSERT_TRUE(w.Create(CDlgPatientRecord01::IDD));
  w.ShowWindow(SW_SHOW);
  for (const char* text : texts) {
    clickButton(w, CDlgPatientRecord01::IDC_NEXT);  // opens and shows the row
    typeInto(w, CDlgPatientRecord01::IDC_FAMILY_NAME, text);
    typeInto(w, CDlgPatientRecord01::IDC_CITY, text);
    clickButton(w, CDlgPatientRecord01::IDC_UPDATE);
    auto s = newSet();
    s->Open();
    ASSERT_EQ(s->GetRecordCount(), 1) << text;
    EXPECT_EQ(s->m_PatntNameFamily, CString(text));
    EXPECT_EQ(s->m_PatntAddressCity, CString(text));
  }
  db.ExecuteSQL(CString("SELECT COUNT(*) FROM ") + db.QualifiedTable("x"));  // throws if it went
  if (!m_path.empty()) {
    // And as the database's own tool counts them: the two tables, no more, no fewer.
    const std::string command = "sqlite3 '" + m_path + "' \"SELECT count(*) FROM sqlite_master WHERE type='table'\"";
    FILE* p = ::popen(command.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char line[32] = {};
    ASSERT_NE(std::fgets(line, sizeof line, p), nullptr);
    ::pclose(p);
    EXPECT_EQ(std::string(line), "2\n");
  }
  w.DestroyWindow();
}

TEST_P(PatientTable, BrowseButtons) {
  insert(1, "one");
  insert(2, "two");
  CDlgPatientRecord01& w = window();
  ASSERT_TRUE(w.Create(CDlgPatientRecord01::IDD));
  w.ShowWindow(SW_SHOW);
  // Next opens the set on the first row and moves on; the boxes, which showed no row yet, are
  // not stored into it.
  clickButton(w, CDlgPatientRecord01::IDC_NEXT);
  EXPECT_EQ(textOf(w, CDlgPatientRecord01::IDC_FAMILY_NAME), CString("two"));
  clickButton(w, CDlgPatientRecord01::IDC_NEXT);  // past the end: stays on the last row
  EXPECT_EQ(textOf(w, CDlgPatientRecord01::IDC_FAMILY_NAME), CString("two"));
  typeInto(w, CDlgPatientRecord01::IDC_GIVEN_NAME, "Second");
  clickButton(w, CDlgPatientRecord01::IDC_PREVIOUS);
  EXPECT_EQ(textOf(w, CDlgPatientRecord01::IDC_FAMILY_NAME), CString("one"));  // row 1 kept its values
  clickButton(w, CDlgPatientRecord01::IDC_PREVIOUS);  // before the start: the first row
  clickButton(w, CDlgPatientRecord01::IDC_DELETE);
  EXPECT_EQ(textOf(w, CDlgPatientRecord01::IDC_GIVEN_NAME), CString("Second"));
  clickButton(w, CDlgPatientRecord01::IDC_DELETE);  // the only row: cleared fields
  EXPECT_EQ(textOf(w, CDlgPatientRecord01::IDC_FAMILY_NAME), CString(""));
  EXPECT_EQ(textOf(w, CDlgPatientRecord01::IDC_HEALTH_ID), CString("0"));
  EXPECT_TRUE(rows().empty());
  // After Add, edits go into the added row, and the health card box becomes read-only.
  insert(5, "five");
  set->Close();
  clickButton(w, CDlgPatientRecord01::IDC_ADD);
  typeInto(w, CDlgPatientRecord01::IDC_FAMILY_NAME, "Edited");
  clickButton(w, CDlgPatientRecord01::IDC_NEXT);
  const auto all = rows();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0], std::make_pair(5LL, CString("five")));
  EXPECT_EQ(all[1], std::make_pair(6LL, CString("Edited")));
  EXPECT_EQ(textOf(w, CDlgPatientRecord01::IDC_FAMILY_NAME), CString("five"));  // the current row
  EXPECT_NE(w.GetDlgItem(CDlgPatientRecord01::IDC_HEALTH_ID)->GetStyle() & ES_READONLY, 0u);
  clickButton(w, IDOK);
  EXPECT_FALSE(set->IsOpen());
  w.DestroyWindow();
}

// The record navigation commands, as a menu or toolbar of the host sends them, move as the
// buttons do.
TEST_P(PatientTable, RecordCommandsMoveToFirstPreviousNextAndLast) {
  insert(1, "one");
  insert(2, "two");
  insert(3, "three");
  CDlgPatientRecord01& w = window();
  ASSERT_TRUE(w.Create(CDlgPatientRecord01::IDD));
  const struct {
    UINT command;
    const char* shown;
  } steps[] = {
      {CDlgPatientRecord01::ID_RECORD_LAST, "three"}, {CDlgPatientRecord01::ID_RECORD_PREV, "two"},
      {CDlgPatientRecord01::ID_RECORD_FIRST, "one"},  {CDlgPatientRecord01::ID_RECORD_NEXT, "two"},
      {CDlgPatientRecord01::ID_RECORD_LAST, "three"}, {CDlgPatientRecord01::ID_RECORD_NEXT, "three"},
  };
  for (const auto& step : steps) {
    w.SendMessage(WM_COMMAND, MAKEWPARAM(step.command, 0), 0);
    EXPECT_EQ(textOf(w, CDlgPatientRecord01::IDC_FAMILY_NAME), CString(step.shown)) << std::hex << step.command;
  }
  EXPECT_EQ(rows().size(), 3u);
  w.DestroyWindow();
}

namespace {

// The patient table filtered by health card as a caller filters it, the MFC way: the filter's
// parameter is declared by the field exchange while a filter is set.
class PatientsOfHealthCard : public CPatientInfoRecord4Databaseqv {
 public:
  using CPatientInfoRecord4Databaseqv::CPatientInfoRecord4Databaseqv;
  void DoFieldExchange(CFieldExchange* pFX) override {
    CPatientInfoRecord4Databaseqv::DoFieldExchange(pFX);
    if (m_strFilter.IsEmpty()) return;
    pFX->SetFieldType(CFieldExchange::param);
    RFX_BigInt(pFX, "[PatntHsptl_ID]", m_card);
  }
  long long m_card = 0;
};

}  // namespace

// A filter set on the browsed table while the window is up is queried again: the window then
// shows the rows of the filter, and the boxes of the row shown before go into no other row.
TEST_P(PatientTable, AFilterChangedWhileBrowsingIsQueriedAndNoRowTakesAnotherRowsBoxes) {
  {
    CDlgPatientRecord01& adder = window();
    for (int k = 0; k < 3; ++k) ASSERT_EQ(adder.addNewRow(), 1);  // Patient1 ... Patient3, card = number
  }
  PatientsOfHealthCard filtered(&db);
  CDlgPatientRecord01 w;
  w.m_pSet = &filtered;
  ASSERT_TRUE(w.Create(CDlgPatientRecord01::IDD));
  clickButton(w, CDlgPatientRecord01::IDC_NEXT);
  EXPECT_EQ(textOf(w, CDlgPatientRecord01::IDC_FAMILY_NAME), CString("Patient2"));
  typeInto(w, CDlgPatientRecord01::IDC_GIVEN_NAME, "Seen");

  filtered.m_strFilter = "[PatntHsptl_ID] = ?";
  filtered.m_card = 3;
  ASSERT_TRUE(filtered.Requery());
  EXPECT_EQ(filtered.GetRecordCount(), 1);
  EXPECT_EQ(filtered.m_PatntNameFamily, CString("Patient3"));
  // Update and Delete act on the row the boxes show: the filter's row is shown first.
  clickButton(w, CDlgPatientRecord01::IDC_UPDATE);
  EXPECT_EQ(textOf(w, CDlgPatientRecord01::IDC_FAMILY_NAME), CString("Patient3"));
  EXPECT_EQ(textOf(w, CDlgPatientRecord01::IDC_GIVEN_NAME), CString("Given Name"));
  filtered.m_card = 1;
  ASSERT_TRUE(filtered.Requery());
  clickButton(w, CDlgPatientRecord01::IDC_DELETE);
  EXPECT_EQ(textOf(w, CDlgPatientRecord01::IDC_FAMILY_NAME), CString("Patient1"));
  clickButton(w, CDlgPatientRecord01::IDC_NEXT);  // now shown: stored back unchanged
  filtered.m_strFilter.Empty();
  ASSERT_TRUE(filtered.Requery());
  EXPECT_EQ(filtered.GetRecordCount(), 3);
  clickButton(w, IDOK);
  w.DestroyWindow();

  const auto all = rows();
  ASSERT_EQ(all.size(), 3u);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(all[size_t(k)].second, CString(("Patient" + std::to_string(k + 1)).c_str()));
  auto check = newSet();
  check->Open();
  for (; !check->IsEOF(); check->MoveNext())
    EXPECT_EQ(check->m_PatntNameGiven, CString("Given Name")) << check->m_PatntMang_ID;  // "Seen" went nowhere
}

INSTANTIATE_TEST_SUITE_P(Drivers, PatientTable, ::testing::Values("sqlite", "postgresql"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

namespace {

// Add on a database file that cannot be written: 0 after "Update failed", 10 + n otherwise.
int addToReadOnlyFile(const CString& connect) {
  MessageBoxRecorder boxes;
  CDatabase db;
  db.OpenEx(connect);
  CPatientInfoRecord4Databaseqv set(&db);
  CDlgPatientRecord01 w;
  w.m_pSet = &set;
  int result = 10;
  try {
    result = w.addNewRow();
  } catch (const CDBException&) {
    return 11;
  }
  if (result != 0) return 12;
  if (boxes.count() != 1 || boxes.last() != CString("Update failed")) return 13;
  CPatientInfoRecord4Databaseqv check(&db);
  check.Open(CRecordset::AFX_DB_USE_DEFAULT_TYPE, CString(), CRecordset::readOnly);
  return check.GetRecordCount() == 1 ? 0 : 14;
}

}  // namespace

TEST(PatientTableFile, ReadOnlyDatabaseSaysUpdateFailed) {
  testsupport::TempDir dir;
  const std::string path = dir.path() + "/patients.db";
  const CString connect = sqliteConnect(CString(path.c_str()));
  {
    CDatabase db;
    db.OpenEx(connect);
    CPatientInfoRecord4Database::createTable(db);
    db.ExecuteSQL(CString("INSERT INTO \"PatientInfoRecord\" (\"PatntMang_ID\") VALUES (1)"));
  }
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
  if (::geteuid() != 0) {
    EXPECT_EQ(addToReadOnlyFile(connect), 0);
  } else {
    // Root writes any file: the add is made by a child that runs as nobody.
    EXPECT_EXIT(
        {
          if (::setgid(65534) != 0 || ::setuid(65534) != 0) _exit(99);
          _exit(addToReadOnlyFile(connect));
        },
        ::testing::ExitedWithCode(0), "");
  }
  ::chmod(dir.path().c_str(), 0700);
}

TEST(PatientTableFile, DefaultConnectionIsAPrivateEmbeddedDatabase) {
  testsupport::TempDir dir;
  const char* old = std::getenv("XDG_DATA_HOME");
  const std::string saved = old ? old : "";
  ::setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
  {
    CPatientInfoRecord4Databaseqv set;
    const std::string file = dir.path() + "/Soravex/PatientManagerqv01.db";
    EXPECT_EQ(set.GetDefaultConnect(), CString(("DRIVER=SQLite3;Database=" + file).c_str()));
    EXPECT_EQ(set.GetDefaultConnect().Find("PWD"), -1);
    ASSERT_TRUE(set.Open());
    EXPECT_EQ(set.GetRecordCount(), 0);
    set.Close();
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat((dir.path() + "/Soravex").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // The profile's setting takes its place.
    const std::string other = dir.path() + "/other.db";
    afx::profile::setString("Patient Record", "Database Connection", sqliteConnect(CString(other.c_str())));
    EXPECT_EQ(set.GetDefaultConnect(), sqliteConnect(CString(other.c_str())));
    afx::profile::setString("Patient Record", "Database Connection", CString());
    EXPECT_EQ(set.GetDefaultConnect(), CString(("DRIVER=SQLite3;Database=" + file).c_str()));
  }
  if (old) ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else ::unsetenv("XDG_DATA_HOME");
}

namespace {
// The buttons' handlers, called as the framework's dispatch calls them.
struct PatientWindow : CDlgPatientRecord01 {
  using CDlgPatientRecord01::OnAdd;
  using CDlgPatientRecord01::OnDelete;
  using CDlgPatientRecord01::OnNext;
  using CDlgPatientRecord01::OnUpdateRow;
};
}  // namespace

// A driver error of a button reaches the window's caller as the database exception; the window
// shows nothing of its own.
TEST(PatientTableFile, DriverErrorsOfTheButtonsReachTheCaller) {
  afx::profile::setString("Patient Record", "Database Connection", "DRIVER=NoSuchDriverHere;Database=x");
  {
    CPatientInfoRecord4Databaseqv set;
    PatientWindow w;
    w.m_pSet = &set;
    ASSERT_TRUE(w.Create(CDlgPatientRecord01::IDD));
    MessageBoxRecorder boxes;
    EXPECT_THROW(w.OnNext(), CDBException);
    EXPECT_THROW(w.OnAdd(), CDBException);
    EXPECT_THROW(w.OnDelete(), CDBException);
    EXPECT_THROW(w.OnUpdateRow(), CDBException);
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_FALSE(set.IsOpen());
    w.DestroyWindow();
  }
  afx::profile::setString("Patient Record", "Database Connection", CString());
}
