// The paradigm log: text and settings, the run's file written line by line, the run header and
// footer, the "LOGFIELDATA" archive and the window that shows the text.
#include "stimulus/items/stimulus_general/StimLog.h"

#include "afx/Archive.h"
#include "afx/Exception.h"
#include "afx/File.h"
#include "afx/MessageBox.h"
#include "stimulus/items/stimulus_general/StimArchive.h"
#include "afx/MultimediaTimer.h"
#include "afx/SafeSave.h"
#include "afxui/CommonDialogs.h"
#include "stimulus/items/stimulus_general/DlgSetupLogfile.h"
#include "ui/RichInfo.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <unistd.h>

// Keeps a paradigm log as text in memory and, while a run file is open, copies each appended piece
// to it as UTF-16LE. A run goes through stimBegin, a series of appends and stimEnd: the first
// replaces the text with a header and may make the file, the last adds the footer with the
// duration and closes it. One mutex guards text, settings, file and start time. It is not
// recursive, so methods ending in Locked expect it held, while appendText and the getters take it
// themselves. Dialogs run with it released. The archive holds settings and text, not the open
// file.
IMPLEMENT_DYNAMIC(CStimLog, CObject)
IMPLEMENT_DYNAMIC(CStimLog9File, CStimLog)
IMPLEMENT_DYNAMIC(CStimLogqv, CStimLog9File)

namespace {

// How many "_N" names a stamp may take before making a log file gives up.
constexpr int kMaxSerial = 1000;

// A log file made exclusively (never an existing one), readable by its owner only.
class CNewLogFile : public CFile {
 public:
  // O_EXCL makes the open fail with EEXIST when the name is taken. createRunFileLocked reads errno
  // right after a false return to tell that case from real failures, so nothing that may change
  // errno belongs after the open.
  bool createNew(const CString& path) {
    m_fd = ::open(afx::nativePath(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600);
    if (m_fd < 0) return false;
    m_path = path;
    return true;
  }
};

// Local fields and UTC seconds come from one clock reading and so belong to the same instant. If
// localtime_r fails, the date fields keep their 1970 defaults, while milliseconds and calendar are
// still set.
StimLogLocalTime realLocalNow() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  StimLogLocalTime out;
  const time_t tt = ts.tv_sec;
  std::tm tm{};
  if (localtime_r(&tt, &tm)) {
    out.year = tm.tm_year + 1900;
    out.month = tm.tm_mon + 1;
    out.day = tm.tm_mday;
    out.hour = tm.tm_hour;
    out.minute = tm.tm_min;
    out.second = tm.tm_sec;
  }
  // Cut, not rounded: 987654321 ns gives 987, so the value stays within 0 to 999 and fits the
  // three digits of the file stamp.
  out.millisecond = static_cast<int>(ts.tv_nsec / 1000000);
  out.calendar = static_cast<int64_t>(ts.tv_sec);
  return out;
}

// Splits each unit by shifts, low byte first, so the result does not depend on the byte order of
// the machine. "A" (0x0041) becomes the bytes 41 00; a character beyond U+FFFF takes two units and
// so four bytes.
std::string utf16le(const CString& s) {
  const std::u16string u = s.toUtf16();
  std::string bytes;
  bytes.reserve(u.size() * 2);
  for (char16_t c : u) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>((c >> 8) & 0xFF));
  }
  return bytes;
}

// Numbers are not zero-padded: 5 March 2024, 09:07:02 gives " Date:2024, 3, 5; 9: 7: 2."
CString dateLine(const StimLogLocalTime& t) {
  return CString::Formatted("\n***Quillon log file***\n Date:%d, %d, %d; %d: %d: %d.\n", t.year, t.month, t.day, t.hour,
                            t.minute, t.second);
}

// Century years are leap only when divisible by 400: 2000 is, 1900 is not.
bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// A month outside 1 to 12 answers 30 instead of indexing past the table.
int daysInMonth(int year, int month) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 30;
  return month == 2 && isLeap(year) ? 29 : kDays[month - 1];
}

// Making a file in a folder takes both write and search permission on it. The answer holds for the
// moment of the call, so createRunFileLocked still has to cope with a failing open.
bool folderWritable(const CString& folder) {
  return ::access(afx::nativePath(folder).c_str(), W_OK | X_OK) == 0;
}

}  // namespace

// File stamps, headers and durations take their time from this function; the event lines use
// timeGetTime() instead and do not follow a replacement.
std::function<StimLogLocalTime()> CStimLog::s_localNow = realLocalNow;

// ---- CStimLog ----

CStimLog::CStimLog() = default;

// Defined here because the unique_ptr members need the complete CFile and CRichInfoqv, which the
// header merely declares.
CStimLog::~CStimLog() = default;

bool CStimLog::getRecordLogFile() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_bRecordLogFile;
}

int CStimLog::setRecordLogFile(bool on) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_bRecordLogFile = on;
  return 1;
}

// The flag is read under a lock that is released before appendText takes it again; holding it
// across the call would deadlock.
int CStimLog::recordDate() {
  if (!getRecordLogFile()) return 0;
  appendText(dateLine(localNow()));
  return 1;
}

int CStimLog::recordTimeEvent(const CString& text) {
  if (!getRecordLogFile()) return 0;
  appendText(CString::Formatted("%s\t %d \n", text, static_cast<int>(timeGetTime())));
  return 1;
}

// Text and file change under the same lock, so both hold the pieces in the same order. A failed
// file write is not reported: the piece is still in the text. Must not be called with m_lock held.
void CStimLog::appendText(const CString& piece) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_strLogText += piece;
  if (m_pLogFile) writeToFileLocked(piece);
}

// Returns its own CString made under the lock, so the caller can go on using it while other
// threads append.
CString CStimLog::getLogText() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_strLogText;
}

CString CStimLog::getFolder() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_strFolder;
}

CString CStimLog::getFileName() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_strFileName;
}

CString CStimLog::getFilePath() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_strFilePath;
}

int CStimLog::setFolder(const CString& folder) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_strFolder = folder;
  return 1;
}

// Write errors end here as false, so a full disk does not throw into the thread that logs. The
// file stays open, and the next piece is tried again.
bool CStimLog::writeToFileLocked(const CString& piece) {
  if (!m_pLogFile) return false;
  const std::string bytes = utf16le(piece);
  try {
    m_pLogFile->Write(bytes.data(), bytes.size());
  } catch (const CException&) {
    return false;
  }
  return true;
}

// Holds the lock throughout and writes past m_strLogText: the line reaches the file but not the
// text in memory, unlike recordDate.
int CStimLog::writeDate() {
  std::lock_guard<std::mutex> lock(m_lock);
  if (!m_pLogFile || !m_bRecordLogFile) return 0;
  return writeToFileLocked(dateLine(localNow())) ? 1 : 0;
}

int CStimLog::writeTimeEvent(const CString& text) {
  std::lock_guard<std::mutex> lock(m_lock);
  if (!m_pLogFile || !m_bRecordLogFile) return 0;
  return writeToFileLocked(CString::Formatted("%s %d \n", text, static_cast<int>(timeGetTime()))) ? 1 : 0;
}

// ---- CStimLog9File ----

CStimLog9File::~CStimLog9File() { closeLogFile(); }

// Folder "/data", name "run.doc" and 2024-03-05 09:07:02.045 give
// "/data/run20240305090702045.doc". A folder ending in a slash or backslash gets no second
// separator, and an empty one gives a bare name. Takes no lock, because createRunFileLocked calls
// it with the lock held.
CString CStimLog9File::buildLogFileName(const StimLogLocalTime& t) const {
  CString name = m_strFileName;
  name.Replace(CString(".doc"), CString());
  CString folder = m_strFolder;
  if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != '/' && folder[folder.GetLength() - 1] != '\\')
    folder += CString("/");
  return folder + name +
         CString::Formatted("%04d%02d%02d%02d%02d%02d%03d.doc", t.year, t.month, t.day, t.hour, t.minute, t.second,
                            t.millisecond);
}

// Needs m_lock held. A run file still open is closed first, and stays closed even when no new one
// can be made.
int CStimLog9File::createRunFileLocked(const StimLogLocalTime& t) {
  if (m_strFolder.IsEmpty() || m_strFileName.IsEmpty()) return 0;
  if (m_pLogFile) {
    m_pLogFile->Close();
    m_pLogFile.reset();
  }
  const CString first = buildLogFileName(t);
  // Cuts the four characters of ".doc", which buildLogFileName always ends with, so that the
  // serial goes before the extension: "..._2.doc".
  const CString stem = first.Left(first.GetLength() - 4);
  for (int serial = 1; serial <= kMaxSerial; ++serial) {
    const CString candidate = serial == 1 ? first : stem + CString::Formatted("_%d.doc", serial);
    auto file = std::make_unique<CNewLogFile>();
    if (file->createNew(candidate)) {
      m_pLogFile = std::move(file);
      m_strFilePath = candidate;
      // Brings the new file level with the text in memory, such as the header stimBegin has just
      // set; from here appendText adds to both.
      if (!m_strLogText.IsEmpty()) writeToFileLocked(m_strLogText);
      return 1;
    }
    // Other errors, such as a missing folder, would come back for each serial, so only a taken
    // name is worth another try.
    if (errno != EEXIST) return 0;
  }
  return 0;
}

// Success means the settings are usable; no file is open afterwards, since one left from earlier
// is closed here.
int CStimLog9File::openLogFile() {
  bool ready = false;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    ready = !m_strFolder.IsEmpty() && !m_strFileName.IsEmpty() && folderWritable(m_strFolder);
    if (ready && m_pLogFile) {
      m_pLogFile->Close();
      m_pLogFile.reset();
    }
  }
  if (ready) return 1;
  // Asked with the lock released, because setupLogFileProf takes it. That method calls this one
  // again after OK with recording on, so the question returns until the settings work or the user
  // declines.
  if (AfxMessageBox(CString("Open stimulation log  file error, do you like to setup it?"), MB_YESNO) == IDYES)
    return setupLogFileProf();
  return 0;
}

// Answers 1 only when a file was open. An exception from Close is swallowed, since the destructor
// calls this and must not throw; the object is dropped either way.
int CStimLog9File::closeLogFile() {
  std::lock_guard<std::mutex> lock(m_lock);
  if (!m_pLogFile) return 0;
  try {
    m_pLogFile->Close();
  } catch (const CException&) {
  }
  m_pLogFile.reset();
  return 1;
}

// The text is not emptied, so the new file starts with everything logged so far.
int CStimLog9File::renewLogFile() {
  std::lock_guard<std::mutex> lock(m_lock);
  if (!m_bRecordLogFile) return 0;
  return createRunFileLocked(localNow());
}

// The record flag is not consulted here; text, folder and name decide. Answers 0 when one of them
// is empty, when no file can be made or when closing it fails.
int CStimLog9File::saveRecordLogFile() {
  std::lock_guard<std::mutex> lock(m_lock);
  if (m_strLogText.IsEmpty() || m_strFolder.IsEmpty() || m_strFileName.IsEmpty()) return 0;
  // A run file already holds every line; otherwise the text goes into a new one now.
  if (!m_pLogFile && !createRunFileLocked(localNow())) return 0;
  try {
    m_pLogFile->Close();
  } catch (const CException&) {
    m_pLogFile.reset();
    return 0;
  }
  m_pLogFile.reset();
  return 1;
}

// Settings are copied out and back under two short locks, so threads that log are not held up
// while the dialog is open. After OK the answer is that of openLogFile or closeLogFile, so
// switching recording off with no file open also gives 0.
int CStimLog9File::setupLogFileProf() {
  CDlgSetupLogfile dlg;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    dlg.m_strFileName = m_strFileName;
    dlg.m_strFolder = m_strFolder;
    dlg.m_strFilePath = m_strFilePath;
    dlg.m_bRecordLogFile = m_bRecordLogFile;
  }
  if (dlg.DoModal() != IDOK) return 0;
  bool recording = false;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    m_strFileName = dlg.m_strFileName;
    m_strFolder = dlg.m_strFolder;
    m_strFilePath = dlg.m_strFilePath;
    m_bRecordLogFile = dlg.m_bRecordLogFile != 0;
    recording = m_bRecordLogFile;
  }
  return recording ? openLogFile() : closeLogFile();
}

int CStimLog9File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    std::lock_guard<std::mutex> lock(m_lock);
    ar << CString(kTag) << kVersion20060922;
    ar << m_bRecordLogFile;
    // The load reads these by position, so a field added or moved on one side alone would shift
    // the rest.
    ar << m_strFilePath << m_strFolder << m_strFileName << m_strLogText;
    return 1;
  }
  // An archive that ends early raises its exception to the caller; the settings change only
  // once all of them were read.
  bool record = false;
  CString path, folder, name, text;
  if (!readStimArchiveTag(ar, kTag, kVersion20060922, "CStimLog9File")) return 0;
  ar >> record >> path >> folder >> name >> text;
  // Taken after the last read, so appends are not blocked by the archive, nor is the lock held if
  // it throws. An open run file is left as it is.
  std::lock_guard<std::mutex> lock(m_lock);
  m_bRecordLogFile = record;
  m_strFilePath = path;
  m_strFolder = folder;
  m_strFileName = name;
  m_strLogText = text;
  return 1;
}

// Text and path are fetched first, so the disk is written without the lock. This file is UTF-8,
// unlike the run file.
int CStimLog9File::saveLog() {
  const CString text = getLogText();
  const CString path = getFilePath();
  if (path.IsEmpty()) return 0;
  const std::string utf8 = text.toUtf8();
  return afx::saveFile(path, [&](CFile& f) {
           f.Write(utf8.data(), utf8.size());
           return true;
         })
             ? 1
             : 0;
}

int CStimLog9File::saveAs() {
  CFileDialog dlg(FALSE, CString(), CString(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                  CString("Text Files(*.TXT)|*.TXT|All Files(*.*)|*.*||"));
  if (dlg.DoModal() != IDOK) return 0;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    // The chosen path is kept even if the save that follows fails.
    m_strFilePath = dlg.GetPathName();
  }
  return saveLog();
}

int CStimLog9File::setFileName(const CString& name) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_strFileName = name;
  return 1;
}

// ---- CStimLogqv ----

CStimLogqv::CStimLogqv() = default;

CStimLogqv::~CStimLogqv() = default;

// One time reading serves header, file stamp and start time. The answer is 1 even when the file
// cannot be made; the run is then logged in memory, and stimEnd tries for a file again.
int CStimLogqv::stimBegin(const CString& caption) {
  const StimLogLocalTime t = localNow();
  std::lock_guard<std::mutex> lock(m_lock);
  // Closed even with recording off; otherwise the appends of this run would land in the file of
  // the previous one.
  if (m_pLogFile) {
    m_pLogFile->Close();
    m_pLogFile.reset();
  }
  m_strLogText = CString::Formatted(
      "\n*** Quillon Start:%s ***\n Year Month Day Hour Minute Second: %d %d %d %d %d %d \n\n", caption, t.year,
      t.month, t.day, t.hour, t.minute, t.second);
  m_tmStart = t.calendar;
  m_startLocal = t;
  if (m_bRecordLogFile) createRunFileLocked(t);
  return 1;
}

// Subtracts field by field, then borrows from seconds upwards. From 2024-02-28 23:59:50 to
// 2024-03-01 00:00:05 the seconds become 15, minutes and hours 0, and the days -28 plus the 29 of
// February, so 1: the result is 0 0 1 0 0 15.
void CStimLogqv::durationFields(const StimLogLocalTime& s, const StimLogLocalTime& e, int out[6]) {
  for (int i = 0; i < 6; ++i) out[i] = 0;
  // An end before the start, as after the clock was set back, gives six zeros.
  if (e.calendar < s.calendar) return;
  int year = e.year - s.year, month = e.month - s.month, day = e.day - s.day;
  int hour = e.hour - s.hour, minute = e.minute - s.minute, second = e.second - s.second;
  // Each borrow lowers the next larger field, which is tested after it; another order would leave
  // a negative field behind.
  if (second < 0) second += 60, --minute;
  if (minute < 0) minute += 60, --hour;
  if (hour < 0) hour += 24, --day;
  if (day < 0) {
    // Borrow the length of the month before the end's month.
    const int prevMonth = e.month == 1 ? 12 : e.month - 1;
    const int prevYear = e.month == 1 ? e.year - 1 : e.year;
    day += daysInMonth(prevYear, prevMonth);
    --month;
  }
  if (month < 0) month += 12, --year;
  // Local fields can run backwards while the UTC seconds advance, as when summer time ends. Start
  // 02:50 and end 02:10 on the same day borrow through to year -1, and the zeros set above stand.
  if (year < 0) return;
  const int fields[6] = {year, month, day, hour, minute, second};
  for (int i = 0; i < 6; ++i) out[i] = fields[i];
}

// The footer is appended before the file is closed, so it reaches both text and file. The answer
// stays 1 if saving fails.
int CStimLogqv::stimEnd(const CString& caption) {
  if (getLogText().IsEmpty()) return 0;
  const StimLogLocalTime end = localNow();
  StimLogLocalTime start;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    // Zero means no start was recorded; the end then serves as start and the duration is six
    // zeros.
    start = m_tmStart ? m_startLocal : end;
  }
  int d[6];
  durationFields(start, end, d);
  CString footer = CString::Formatted(
      "\n\n***Quillon Complete:%s***\n Year Month Day Hour Minute Second: %d %d %d %d %d %d \n", caption, end.year,
      end.month, end.day, end.hour, end.minute, end.second);
  footer.AppendFormat("\n\n***Duration for %s***\n Year Month Day Hour Minute Second: %d %d %d %d %d %d \n", caption,
                      d[0], d[1], d[2], d[3], d[4], d[5]);
  footer += CString("\n SS: stimulus-stimulus duration; SI: stimulus-interval duration \n");
  footer += CString("\n IS: interval-stimulus duration; II: interval-interval duration \n");
  footer += CString(
      "\n SR: stimulus-response duration; IR: interval-response duration; RR: response-response duration \n");
  appendText(footer);
  saveRecordLogFile();
  return 1;
}

// The window object is made on first use and kept, hence the cleaning before new text is shown.
int CStimLogqv::showLogData() {
  if (!m_pRichInfo) m_pRichInfo = std::make_unique<CRichInfoqv>();
  if (!m_pRichInfo) return 0;
  CString text = getLogText();
  if (text.IsEmpty())
    text = CString(
        "No log data.\n To record log file:\n (1)File Menu->Setup Log File;\n (2)Click Setup file button to define the "
        "fold and name;\n (3)Check the Record Log File");
  m_pRichInfo->cleanInfo();
  m_pRichInfo->showRichInfo02(text, CString("Quillon Paradigm Log Data"));
  return 1;
}

int CStimLogqv::addInfo(const CString& text) {
  appendText(CString::Formatted("\n%s", text));
  return 1;
}

int CStimLogqv::addTime(DWORD t) {
  appendText(CString::Formatted("\n%d", static_cast<int>(t)));
  return 1;
}

// Clears the text in memory; an open run file keeps its lines. stimEnd answers 0 until something
// is appended again.
int CStimLogqv::empty() {
  std::lock_guard<std::mutex> lock(m_lock);
  m_strLogText.Empty();
  return 1;
}

// Unlike recordTimeEvent, appends whether or not recording is on.
int CStimLogqv::recordStimTime(const CString& text) {
  appendText(CString::Formatted("%s %d \n", text, static_cast<int>(timeGetTime())));
  return 1;
}

// Hides the base method, which is not virtual: a call through CStimLog still gives the year-first
// line and obeys the record flag, while this one puts the month first and ignores the flag.
int CStimLogqv::recordDate() {
  const StimLogLocalTime t = localNow();
  appendText(CString::Formatted("\n***Quillon Stimuli***\n Date:%d %d, %d; %d :%d :%d\n", t.month, t.day, t.year, t.hour,
                                t.minute, t.second));
  return 1;
}

// Moves the start from which stimEnd measures, but keeps the text, unlike stimBegin. The append
// comes before the lock, since appendText takes it itself.
int CStimLogqv::recordStimBegin() {
  const StimLogLocalTime t = localNow();
  appendText(CString::Formatted("***Visual and Auditory Stimuli***\n Date:%d %d, %d; %d :%d :%d\n", t.month, t.day,
                                t.year, t.hour, t.minute, t.second));
  std::lock_guard<std::mutex> lock(m_lock);
  m_tmStart = t.calendar;
  m_startLocal = t;
  return 1;
}

int CStimLogqv::preparelogfile() { return getRecordLogFile() ? openLogFile() : closeLogFile(); }
