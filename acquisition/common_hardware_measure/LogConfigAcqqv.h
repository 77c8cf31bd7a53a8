// CLogConfigAcqqv: the settings and text of an acquisition or stimulus log. Where log files go,
// whether a log is recorded, the open log file and the log text gathered in memory; log files
// are UTF-16LE text without byte-order mark, named by a zero-padded time stamp and never
// overwritten. The settings travel in the stimulus log's "LOGFIELDATA" archive.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"

#include <cstdint>
#include <ctime>
#include <vector>

class CArchive;
class CFile;
class CRichInfoqv;

// Local calendar time with milliseconds, as the log texts and file names use it.
struct LogLocalTime {
  int year = 0, month = 0, day = 0, hour = -1, minute = -1, second = -1, millisecond = 0;
};

namespace logacq {
// The local time of a `_time64`-style value; when the conversion fails, hour, minute and second
// read -1 and day, month and year 0.
LogLocalTime localTimeOf(int64_t t);
// Now on the wall clock, local time, with milliseconds.
LogLocalTime localNow();
// Seconds since the epoch now (the `_time64` value).
int64_t timeNow();
// The time stamp of a log file name: year, month, day, hour, minute, second and millisecond,
// zero-padded ("20240305090712042"), so that names sort by time and never run together.
CString logStamp(const LogLocalTime& t);
// The file name without a trailing ".doc" (in any case).
CString stripDocExtension(const CString& fileName);
// The date header of a log file: "\n***Quillon log file***\n Date:y, m, d; h: m: s.\n".
CString dateHeader(const LogLocalTime& t);
// The name stem of a log file: folder (a separator is put in when it has none at its end),
// file name without ".doc", and the stamp; the caller adds a serial number and ".doc".
CString logPathStem(const CString& folder, const CString& fileName, const LogLocalTime& t);
// Creates a new file for `stem` + ".doc", or `stem` + "_2.doc", "_3.doc"... when that name is
// taken (created exclusively, never opening an existing file). Returns the open file (owned by
// the caller) and its path, or nullptr when no file could be created.
CFile* createUniqueLogFile(const CString& stem, CString& path);
// The duration record of a run from `start` to `end` (seconds since the epoch): the whole
// difference in seconds split into days, hours, minutes and seconds (year and month 0),
// negative only when the end lies before the start.
CString durationRecord(const CString& title, int64_t start, int64_t end);
// The UTF-16LE bytes of a text, without byte-order mark.
void appendUtf16Le(const CString& text, std::vector<BYTE>& out);
}  // namespace logacq

// Settings, text and profile entry of the log.
class CLogConfigAcq {
 public:
  CLogConfigAcq();
  virtual ~CLogConfigAcq();
  CLogConfigAcq(const CLogConfigAcq&) = delete;
  CLogConfigAcq& operator=(const CLogConfigAcq&) = delete;

  bool getRecordLogFile();
  int setRecordLogFile(bool record);
  // While recording with an open file: the date header, flushed to the file.
  int writeDate();
  // While recording with an open file: "text timeGetTime \n", flushed to the file.
  int writeTimeEvent(CString& text);
  // While recording: the date header appended to the log text.
  int recordDate();
  // While recording: "text\t ms \n" appended to the log text.
  int recordTimeEvent(CString text);
  // File path := <local application data>/MeAcq/MeLogConfigAcq.init; returns 0, or 1 with
  // "SHGetKnownFolderPath() failed." when the folder cannot be found or made.
  int findFilePath();
  // Folder := <local application data>/MeAcq, file name "LogConfigAcq.ini"; returns the path.
  CString getAppDataPath();

  CString m_strFolder;       // the log folder (ends with a separator when chosen in the dialog)
  CString m_strFileName;     // the base name of log files
  CString m_strFilePath;     // the full path of the current log file
  int32_t m_nDetectVariant = 0;  // read by the QuSpin discovery: 0 reboots, else reads the status
  CString m_strLogText;      // the log gathered in memory
  bool m_bRecord = false;    // the log is recorded only while this is true
  CFile* m_pFile = nullptr;  // the open log file, owned; null while none is open
  int64_t m_tStart = 0;      // seconds since the epoch of the last stimulus start
  CRichInfoqv* m_pRichInfo = nullptr;  // the result window, owned, made on first display

 protected:
  // Closes and deletes the open file after a flush (errors ignored); true when one was open.
  bool dropFile();
  // Writes the whole text to the open file as UTF-16LE and flushes; 0 on a write error.
  int writeToFile(const CString& text);
};

// Log files and the settings archive.
class CLogConfigAcq09File : public CLogConfigAcq {
 public:
  CLogConfigAcq09File() = default;
  ~CLogConfigAcq09File() override;

  // The settings dialog: on OK takes back folder, name, path and flag; opens a new log file
  // while the flag is set, else closes the open one.
  int setupLogFileProf();
  // The "LOGFIELDATA" archive (tag, version 20060922, flag, path, folder, name, text).
  int serialize(CArchive& ar);

 protected:
  int openLogFile();
  int closeLogFile();
  int saveRecordLogFile();

 private:
  friend class CLogConfigAcqTestAccess;
  int setFileName(const CString& name);
  int saveLog();
  int saveAs();
  int renewLogFile();
  // Opens a new time-stamped log file for the folder and name now set; 1 when it is open.
  int openStampedFile();
  // Writes the log text to `path`, replacing the file only when the whole write worked.
  int writeTextFile(const CString& path);
};

// Stimulus-run records and the display of the log.
class CLogConfigAcqqv : public CLogConfigAcq09File {
 public:
  CLogConfigAcqqv() = default;
  ~CLogConfigAcqqv() override = default;

  int stimBegin(CString title);
  int stimEnd(CString title);
  int showLogData();

 private:
  friend class CLogConfigAcqTestAccess;
  int recordDate();
  int recordStimBegin();
  int addTime(DWORD time);
  int addInfo(CString text);
  int empty();
  int recordStimTime(CString& text);
  int preparelogfile();
};
