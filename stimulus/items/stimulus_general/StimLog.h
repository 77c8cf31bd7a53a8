// CStimLog ... CStimLogqv: the paradigm log: its text, its settings with the "LOGFIELDATA"
// archive, the run header and footer, the run's log file and the window that shows the text.
#pragma once

#include "afx/Object.h"
#include "afx/String.h"
#include "afx/Types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

class CArchive;
class CFile;
class CRichInfoqv;

// A local date and time to the millisecond.
struct StimLogLocalTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
  int64_t calendar = 0;  // seconds since 1970-01-01 UTC
};

// Text and settings. Every append takes the log's one lock, so lines from several threads never
// interleave; while a run file is open each appended piece also goes to it at once.
class CStimLog : public CObject {
  DECLARE_DYNAMIC(CStimLog)

 public:
  CStimLog();
  ~CStimLog() override;
  CStimLog(const CStimLog&) = delete;
  CStimLog& operator=(const CStimLog&) = delete;

  bool getRecordLogFile() const;
  int setRecordLogFile(bool on);
  // "\n***Quillon log file***\n Date:..." when recording; 1, or 0.
  int recordDate();
  // "%s\t %d \n" with the text and timeGetTime() when recording; 1, or 0.
  int recordTimeEvent(const CString& text);

  // Appends to the text (and the open run file); thread-safe.
  void appendText(const CString& piece);
  CString getLogText() const;
  CString getFolder() const;
  CString getFileName() const;
  CString getFilePath() const;
  int setFolder(const CString& folder);

  // The local time now; tests replace it.
  static std::function<StimLogLocalTime()> s_localNow;
  static StimLogLocalTime localNow() { return s_localNow(); }

 protected:
  // Straight to the open file: the date line, or "%s %d \n" with the text and timeGetTime().
  int writeDate();
  int writeTimeEvent(const CString& text);

  // Writes a piece to the open file as UTF-16LE (no byte-order mark); with m_lock held.
  bool writeToFileLocked(const CString& piece);

  mutable std::mutex m_lock;
  CString m_strLogText;
  CString m_strFolder;
  CString m_strFileName;
  CString m_strFilePath;
  bool m_bRecordLogFile = false;
  std::unique_ptr<CFile> m_pLogFile;  // the run's file while open
  int64_t m_tmStart = 0;
  StimLogLocalTime m_startLocal;
  std::unique_ptr<CRichInfoqv> m_pRichInfo;
};

// Files and the settings archive.
class CStimLog9File : public CStimLog {
  DECLARE_DYNAMIC(CStimLog9File)

 public:
  static constexpr const char* kTag = "LOGFIELDATA";
  static constexpr int kVersion20060922 = 20060922;

  ~CStimLog9File() override;

  // The "Log file setup" dialog; on OK openLogFile() when recording, else closeLogFile(); 0 on
  // Cancel.
  int setupLogFileProf();
  // 1; 0 for a wrong tag or version (with its message) or a truncated record, which leave the
  // settings unchanged.
  int serialize(CArchive& ar);

  // The path of a new log file for the local time t: folder, the name without ".doc", the
  // stamp yyyymmddhhmmss and the milliseconds (zero-padded), ".doc".
  CString buildLogFileName(const StimLogLocalTime& t) const;

 protected:
  // Checks that log files can be made: folder and name set and the folder writable. No file is
  // made here (a run makes its own when it writes its first line), so no empty file is left.
  // Otherwise asks whether to set the log up.
  int openLogFile();
  int closeLogFile();
  // Makes the run's file (never an existing one: a taken name gets "_2", "_3", ...) and writes
  // the text so far into it; the later appends follow line by line. 1, or 0.
  int createRunFileLocked(const StimLogLocalTime& t);
  // The text into a new file now (when none is open), then closes the file.
  int saveRecordLogFile();
  // Closes any open file and starts a new one now (without asking); 1, or 0.
  int renewLogFile();

 private:
  int saveLog();
  int saveAs();
  int setFileName(const CString& name);
};

class CStimLogqv : public CStimLog9File {
  DECLARE_DYNAMIC(CStimLogqv)

 public:
  CStimLogqv();
  ~CStimLogqv() override;

  // Empties the text, writes the run header into a new run file (when recording) and keeps the
  // start time; 1.
  int stimBegin(const CString& caption);
  // 0 without text; else the footer and the legend, then the file is completed and closed; 1.
  int stimEnd(const CString& caption);
  // The text (or how to record one) in the info window "Quillon Paradigm Log Data"; 1, or 0.
  int showLogData();

  // The run's duration from its start to `end` as years, months, days, hours, minutes, seconds
  // of the calendar, each field non-negative.
  static void durationFields(const StimLogLocalTime& start, const StimLogLocalTime& end, int out[6]);

 private:
  int addInfo(const CString& text);
  int addTime(DWORD t);
  int empty();
  int recordStimTime(const CString& text);
  int recordDate();
  int recordStimBegin();
  int preparelogfile();
  friend class CStimPara6log;
};
