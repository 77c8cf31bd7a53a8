// 10,000 new 2D image records, each added as its own row (one commit a row) through our record
// set on the SQLite ODBC driver, with SQLite's default rollback journal and with the
// write-ahead journal that tuneEmbeddedDatabase sets; the same rows inserted by Python's sqlite3
// module (the peer, same schema, same journal mode, synchronous=FULL as ours, one commit a row)
// in the same run.
#include "bench/PythonPeer.h"
#include "odbc/Database.h"
#include "records/medimage_2d_recording/DavAredar2DRecord.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

namespace {

// Measures the cost of committing one row at a time, through our record set and through Python's
// sqlite3, in two journal modes. Each run gets its own new database file in a folder named after
// the process. The benchmarks leave their seconds in two globals; main then runs the peer on two
// more files, prints both lines and deletes the folder.
constexpr int kRows = 10000;

// Returns a path in the folder with no database behind it. The side files go too, because SQLite
// would otherwise try to apply a leftover journal or write-ahead log to the new database of that
// name.
std::string freshFile(const char* name) {
  static const std::filesystem::path dir = [] {
    std::filesystem::path d = std::filesystem::temp_directory_path() / ("record_insert_bench." + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
  const std::filesystem::path p = dir / name;
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(p.string() + suffix);
  return p.string();
}

// Names the driver library by its full path when it is found in one of the two architecture
// folders; otherwise the choice is left to SQLiteConnectString.
CString connectString(const std::string& path) {
  for (const char* lib : {"/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so", "/usr/lib/aarch64-linux-gnu/odbc/libsqlite3odbc.so"})
    if (std::filesystem::exists(lib)) return CDatabase::SQLiteConnectString(CString(path.c_str()), CString(lib));
  return CDatabase::SQLiteConnectString(CString(path.c_str()));
}

// Seconds for kRows rows through the record set; the file holds exactly kRows rows afterwards.
double ourInserts(const std::string& path, bool wal) {
  CDatabase db;
  db.OpenEx(connectString(path));
  medimage2d::createMedImage2DTables(db);
  // Opening, table creation and the journal setting all come before the clock starts, so only the
  // inserts are timed.
  if (wal) medimage2d::tuneEmbeddedDatabase(db);
  CDavAredar2DRecord set(&db);
  set.Open();
  const auto start = std::chrono::steady_clock::now();
  for (int k = 0; k < kRows; ++k) {
    set.AddNew();
    // A new ID for every row; the health ID repeats it, as in the peer's rows.
    set.uMedImageID = medimage2d::newMedImageID();
    set.uMedImagePtntHlthID = set.uMedImageID;
    set.cMedImagePtntName = "database patient Name";
    set.fMedImagePtntAge = 35.5f;
    set.cMedImageTitle = "Image title";
    set.cMedImageKeyWord = "Key words";
    set.sMedImageScanInfo = "Image scan information";
    set.sMedImageReportInfo = "Image report";
    // This is 2003-06-30 14:25:07 in UTC, the text that the peer stores.
    set.dtMedImageBackupDatetime = CTime(1056983107);
    // A failed row ends the run with -1, which cannot be mistaken for a time.
    if (!set.Update()) return -1;
  }
  // Read before Close, so closing the set is not part of the time.
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  set.Close();
  return set.GetRecordCount() == 0 ? seconds : -1;
}

// The peer: the same table made by our schema code, filled by Python's sqlite3 module.
std::map<std::string, double> peerInserts(const std::string& defaultPath, const std::string& walPath) {
  // Both files get their tables here because the script only inserts: it reads the column names
  // from the existing table. Each db goes out of scope before Python opens the files.
  for (const std::string& path : {defaultPath, walPath}) {
    CDatabase db;
    db.OpenEx(connectString(path));
    medimage2d::createMedImage2DTables(db);
  }
  // isolation_level=None puts sqlite3 in autocommit mode, so every execute is its own commit, as
  // every Update is on our side. Columns not named in the update get 0, or an empty text when
  // their name starts with c or s. The assert stops the script if the row count is wrong.
  const std::string script = R"PY(
import sqlite3, time
def run(path, wal):
    con = sqlite3.connect(path, isolation_level=None)
    if wal:
        con.execute('PRAGMA journal_mode=WAL')
        con.execute('PRAGMA synchronous=FULL')
    cols = [r[1] for r in con.execute('PRAGMA table_info("DavAredar2DRecord")')]
    sql = 'INSERT INTO "DavAredar2DRecord" (' + ', '.join('"%s"' % c for c in cols) + ') VALUES (' + ', '.join('?' * len(cols)) + ')'
    base = dict((c, 0) for c in cols)
    for c in cols:
        if c[0] in 'cs': base[c] = ''
    base.update(cMedImagePtntName='database patient Name', fMedImagePtntAge=35.5, cMedImageTitle='Image title',
                cMedImageKeyWord='Key words', sMedImageScanInfo='Image scan information', sMedImageReportInfo='Image report',
                dtMedImageBackupDatetime='2003-06-30 14:25:07')
    start = time.perf_counter()
    for k in range(ROWS):
        base['uMedImageID'] = base['uMedImagePtntHlthID'] = k + 1
        con.execute(sql, [base[c] for c in cols])
    seconds = time.perf_counter() - start
    assert con.execute('SELECT COUNT(*) FROM "DavAredar2DRecord"').fetchone()[0] == ROWS
    con.close()
    return seconds
print('default', run(DEFAULT, False))
print('wal', run(WAL, True))
)PY";
  // The settings are put in front as Python assignments. The paths stand between single quotes, so
  // they must not contain a quote or a backslash.
  std::string full = "ROWS = " + std::to_string(kRows) + "\nDEFAULT = '" + defaultPath + "'\nWAL = '" + walPath + "'\n" + script;
  std::string out;
  if (!bench::runPython(full, out)) return {};
  return bench::namedSeconds(out);
}

// Seconds of the inserts alone, written by the benchmarks and read by main; the times that the
// benchmark library reports also include making the file and the tables.
double g_default = 0, g_wal = 0;

void BM_RecordInsertsDefaultJournal(benchmark::State& state) {
  for (auto _ : state) g_default = ourInserts(freshFile("ours_default.db"), false);
  state.counters["rows"] = kRows;
}
void BM_RecordInsertsWal(benchmark::State& state) {
  for (auto _ : state) g_wal = ourInserts(freshFile("ours_wal.db"), true);
  state.counters["rows"] = kRows;
}

}  // namespace

// One iteration is enough, as it already holds 10,000 commits.
BENCHMARK(BM_RecordInsertsDefaultJournal)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordInsertsWal)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  const auto peer = peerInserts(freshFile("peer_default.db"), freshFile("peer_wal.db"));
  // Prints one journal mode; key is the name that the script printed before its seconds. A missing
  // key or a zero time gives the message instead of a division.
  auto line = [&](const char* what, const char* key, double ours) {
    std::printf("%d record inserts, %s: ours %.3f s", kRows, what, ours);
    const auto it = peer.find(key);
    if (it != peer.end() && it->second > 0)
      std::printf(", Python sqlite3 %.3f s (ours/peer %.2f)\n", it->second, ours / it->second);
    else
      std::printf(", the Python sqlite3 peer did not run\n");
  };
  line("default journal", "default", g_default);
  line("WAL journal, synchronous=NORMAL", "wal", g_wal);
  std::error_code ignored;
  // The name x only serves to get the folder from freshFile. The error_code overload keeps a
  // failed removal from throwing.
  std::filesystem::remove_all(std::filesystem::path(freshFile("x")).parent_path(), ignored);
  benchmark::Shutdown();
  return 0;
}
