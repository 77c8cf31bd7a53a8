// CLogConfigAcq: settings, log text and the profile entry of the acquisition log, and the time
// stamps, names and texts that the log's files are made of.
#include "LogConfigAcqqv.h"

#include "afx/File.h"
#include "afx/MessageBox.h"
#include "afx/MessageBoxTitle.h"
#include "afx/MultimediaTimer.h"
#include "afx/ProfileSettings.h"
#include "ui/RichInfo.h"

#include <QDir>
#include <QStandardPaths>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Keeps the log's settings, its text in memory and its open file, and supplies the helpers for
// times, file names and texts. Text takes one of two paths: the record methods append to
// m_strLogText, while the write methods go through writeToFile to the open file, and in this class
// both need m_bRecord. The file path is read from the profile on construction and stored again on
// destruction. dropFile closes and deletes the open file and may be called when there is none.
const char* const kProfileSection = "ME_LOGCONFIGACQ";
const char* const kProfileEntry = "LOGFILE_PATHWAY";
// How many serial numbers a stamp may take before creating a log file gives up.
constexpr int kMaxSerial = 1000;

// A log file created exclusively: the name must not exist yet.
class CNewLogFile : public CFile {
 public:
  // O_EXCL makes the test for a taken name and the creation one step, so no other process can put
  // a file there in between. After a false result the caller reads errno to tell a taken name from
  // other errors.
  bool createNew(const CString& path) {
    const std::string native = afx::nativePath(path);
    m_fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (m_fd < 0) return false;
    m_path = path;
    return true;
  }
};

// <local application data>/MeAcq, made when missing; empty when there is no such folder.
CString appDataFolder() {
  const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (base.isEmpty()) return CString();
  const QString folder = base + QStringLiteral("/MeAcq");
  // mkpath also succeeds when the folder already exists, so the empty result means that it could
  // not be made.
  if (!QDir().mkpath(folder)) return CString();
  return CString(folder.toStdString().c_str());
}

bool endsWithSeparator(const CString& s) {
  // An empty text has no last character to look at.
  if (s.IsEmpty()) return false;
  const auto c = s[s.GetLength() - 1];
  return c == '/' || c == '\\';
}

}  // namespace

namespace logacq {

LogLocalTime localTimeOf(int64_t t) {
  LogLocalTime out;
  const time_t tt = static_cast<time_t>(t);
  std::tm tm{};
  if (!localtime_r(&tt, &tm)) return out;
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 become 2024 and 3.
  out.year = tm.tm_year + 1900;
  out.month = tm.tm_mon + 1;
  out.day = tm.tm_mday;
  out.hour = tm.tm_hour;
  out.minute = tm.tm_min;
  out.second = tm.tm_sec;
  return out;
}

LogLocalTime localNow() {
  // One clock reading gives both seconds and milliseconds; two readings could fall on either side
  // of a new second and produce a time that never was.
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  LogLocalTime out = localTimeOf(ts.tv_sec);
  // The division cuts rather than rounds, so 999999999 ns gives 999 and fits the three digits of
  // the stamp.
  out.millisecond = static_cast<int>(ts.tv_nsec / 1000000);
  return out;
}

int64_t timeNow() { return static_cast<int64_t>(::time(nullptr)); }

CString logStamp(const LogLocalTime& t) {
  return CString::Formatted("%04d%02d%02d%02d%02d%02d%03d", t.year, t.month, t.day, t.hour, t.minute, t.second,
                            t.millisecond);
}

// "run.DOC" becomes "run"; a name without the ending comes back unchanged.
CString stripDocExtension(const CString& fileName) {
  CString name = fileName;
  if (name.GetLength() >= 4 && name.Right(4).CompareNoCase(CString(".doc")) == 0) name = name.Left(name.GetLength() - 4);
  return name;
}

// Folder "/logs" and name "run.doc" give "/logs/run20240305090712042" for the stamp
// 20240305090712042.
CString logPathStem(const CString& folder, const CString& fileName, const LogLocalTime& t) {
  CString stem = folder;
  if (!endsWithSeparator(stem)) stem += CString("/");
  return stem + stripDocExtension(fileName) + logStamp(t);
}

CFile* createUniqueLogFile(const CString& stem, CString& path) {
  for (int serial = 1; serial <= kMaxSerial; ++serial) {
    const CString candidate = serial == 1 ? stem + CString(".doc") : stem + CString::Formatted("_%d.doc", serial);
    auto* file = new CNewLogFile;
    if (file->createNew(candidate)) {
      path = candidate;
      return file;
    }
    // errno is copied before the delete, which may change it.
    const int err = errno;
    delete file;
    // Only a taken name is worth another serial number. An error such as a missing folder would
    // come back for every name, so it ends the search at once.
    if (err != EEXIST) return nullptr;
  }
  return nullptr;
}

// The split works on the absolute difference, and the sign is then put on each part. 90061 seconds
// give 1 day, 1 hour, 1 minute and 1 second; -61 seconds give 0 0 -1 -1.
CString durationRecord(const CString& title, int64_t start, int64_t end) {
  const int64_t diff = end - start;
  const int sign = diff < 0 ? -1 : 1;
  const int64_t total = diff < 0 ? -diff : diff;
  const int days = static_cast<int>(total / 86400) * sign;
  const int hours = static_cast<int>(total % 86400 / 3600) * sign;
  const int minutes = static_cast<int>(total % 3600 / 60) * sign;
  const int seconds = static_cast<int>(total % 60) * sign;
  return CString::Formatted("\n\n***Duration for %s***\n Year Month Day Hour Minute Second: %d %d %d %d %d %d \n",
                            title, 0, 0, days, hours, minutes, seconds);
}

// Splitting by mask and shift puts the low byte first on any machine: 'A' (0x41) becomes 41 00.
// Bytes already in out stay in front.
void appendUtf16Le(const CString& text, std::vector<BYTE>& out) {
  out.reserve(out.size() + static_cast<size_t>(text.GetLength()) * 2);
  for (int i = 0; i < text.GetLength(); ++i) {
    const auto u = static_cast<uint16_t>(text[i]);
    out.push_back(static_cast<BYTE>(u & 0xFF));
    out.push_back(static_cast<BYTE>(u >> 8));
  }
}

CString dateHeader(const LogLocalTime& t) {
  return CString::Formatted("\n***Quillon log file***\n Date:%d, %d, %d; %d: %d: %d.\n", t.year, t.month, t.day, t.hour,
                            t.minute, t.second);
}

}  // namespace logacq

CLogConfigAcq::CLogConfigAcq() {
  const CString path = afx::profile::getString(CString(kProfileSection), CString(kProfileEntry));
  if (!path.IsEmpty()) m_strFilePath = path;
}

CLogConfigAcq::~CLogConfigAcq() {
  dropFile();
  delete m_pRichInfo;
  // An empty path is not stored, so it cannot wipe the one kept from an earlier session.
  if (!m_strFilePath.IsEmpty()) afx::profile::setString(CString(kProfileSection), CString(kProfileEntry), m_strFilePath);
}

bool CLogConfigAcq::getRecordLogFile() { return m_bRecord; }

int CLogConfigAcq::setRecordLogFile(bool record) {
  m_bRecord = record;
  return 1;
}

int CLogConfigAcq::writeDate() {
  // writeToFile uses m_pFile without a test, so its callers must make sure that a file is open.
  if (!m_bRecord || !m_pFile) return 0;
  return writeToFile(logacq::dateHeader(logacq::localTimeOf(logacq::timeNow())));
}

int CLogConfigAcq::writeTimeEvent(CString& text) {
  if (!m_bRecord || !m_pFile) return 0;
  return writeToFile(CString::Formatted("%s %d \n", text, static_cast<int>(timeGetTime())));
}

int CLogConfigAcq::recordDate() {
  if (!m_bRecord) return 0;
  m_strLogText += logacq::dateHeader(logacq::localTimeOf(logacq::timeNow()));
  return 1;
}

int CLogConfigAcq::recordTimeEvent(CString text) {
  if (!m_bRecord) return 0;
  m_strLogText += CString::Formatted("%s\t %d \n", text, static_cast<int>(timeGetTime()));
  return 1;
}

// Here 0 means success, the reverse of writeDate or recordDate. On failure the old path stays.
int CLogConfigAcq::findFilePath() {
  const CString folder = appDataFolder();
  if (folder.IsEmpty()) {
    MessageBoxW(nullptr, CString("SHGetKnownFolderPath() failed."), nullptr, MB_OK);
    return 1;
  }
  m_strFilePath = folder + CString("/MeLogConfigAcq.init");
  return 0;
}

// Nothing is assigned until the folder is known, so a failure leaves folder, name and path as they
// were.
CString CLogConfigAcq::getAppDataPath() {
  const CString folder = appDataFolder();
  if (folder.IsEmpty()) return CString();
  m_strFolder = folder;
  m_strFileName = CString("LogConfigAcq.ini");
  m_strFilePath = m_strFolder + CString("/") + m_strFileName;
  return m_strFilePath;
}

bool CLogConfigAcq::dropFile() {
  if (!m_pFile) return false;
  try {
    m_pFile->Flush();
    m_pFile->Close();
  } catch (CException& e) {
    // Flush and Close may raise an exception, for instance on a full disk. Abort then gives up the
    // file, so that the delete and the reset below still run.
    m_pFile->Abort();
  }
  delete m_pFile;
  // The null marks the file as closed, for the write methods as well as for the second dropFile
  // call that the base destructor makes after the derived one.
  m_pFile = nullptr;
  return true;
}

int CLogConfigAcq::writeToFile(const CString& text) {
  std::vector<BYTE> bytes;
  logacq::appendUtf16Le(text, bytes);
  try {
    m_pFile->Write(bytes.data(), bytes.size());
    m_pFile->Flush();
  } catch (CException& e) {
    // Part of the text may already be in the file at this point; saveRecordLogFile removes its
    // file for that reason.
    return 0;
  }
  return 1;
}
