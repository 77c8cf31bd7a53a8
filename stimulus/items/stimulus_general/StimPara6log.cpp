// The log layer of the item parameters: one line per stimulus, interval and response, with the
// event time and its distance to the previous events of each kind.
#include "stimulus/items/stimulus_general/StimPara.h"

#include "afx/MultimediaTimer.h"
#include "stimulus/items/stimulus_general/StimLog.h"

namespace {

// The event time: the given one, else the clock now.
DWORD eventTime(const DWORD* t) { return t ? *t : timeGetTime(); }

// The unsigned subtraction wraps with the millisecond clock, so a distance stays right across its
// rollover: t = 5 after last = 4294967290 gives 11. An event stamped before the last one comes out
// negative.
int since(DWORD t, DWORD last) { return static_cast<int>(t - last); }

// Set on a thread whose lines the log does not take (ThreadLogPause).
thread_local bool t_logPaused = false;

}  // namespace

// Keeps the flag it found, so pauses can nest: when an inner one ends, the thread stays paused
// until the outer one ends too. The flag is per thread, so a pause must end on the thread that
// began it.
CStimPara6log::ThreadLogPause::ThreadLogPause() : m_previous(t_logPaused) { t_logPaused = true; }

CStimPara6log::ThreadLogPause::~ThreadLogPause() { t_logPaused = m_previous; }

void CStimPara6log::appendLogLine(const CString& line) {
  if (t_logPaused) return;
  CStimLogqv* log = m_pStimLogqv.load();
  // The switch is tested again here because another thread may have turned recording off since the
  // caller checked.
  if (log && log->getRecordLogFile()) log->appendText(line);
}

// SS and SI are the distances to the last stimulus and the last interval. With a stimulus at 1000,
// an interval at 1300 and this stimulus at 1600, the line shows SS 600 and SI 300.
int CStimPara6log::logRecordStim(DWORD* t) {
  if (!isLogRecording()) return 1;
  const DWORD now = eventTime(t);
  const char* format = t ? "%s Time: %d SS: %d SI: %d Trg->%s \n" : "%s Time: %d  SS: %d SI: %d Trg->%s \n";
  appendLogLine(CString::Formatted(format, m_strStimName, static_cast<int>(now), since(now, s_dwLogStimTimeP.load()),
                                   since(now, s_dwLogStimIntvlP.load()), m_TriggerPackage.getTriggerInfo()));
  // Stored only after the line is built; stored earlier, SS would always be 0.
  s_dwLogStimTimeP.store(now);
  return 1;
}

// Shares its time stamps with logRecordStim, so both kinds of line continue one series of
// distances; the leading line break sets this one apart.
int CStimPara6log::logRecordStimBP(DWORD* t) {
  if (!isLogRecording()) return 1;
  const DWORD now = eventTime(t);
  const char* format = t ? "\n %s Time: %d SS: %d SI: %d Trg->%s \n" : "\n %s Time: %d  SS: %d SI: %d Trg->%s \n";
  appendLogLine(CString::Formatted(format, m_strStimName, static_cast<int>(now), since(now, s_dwLogStimTimeP.load()),
                                   since(now, s_dwLogStimIntvlP.load()), m_TriggerPackage.getTriggerInfo()));
  s_dwLogStimTimeP.store(now);
  return 1;
}

// Moves only the interval stamp, so IS still counts from the last stimulus and II from the
// previous interval.
int CStimPara6log::logRecordIntvl(DWORD* t) {
  if (!isLogRecording()) return 1;
  const DWORD now = eventTime(t);
  const char* format = t ? "%s Intvl: %d IS: %d II: %d \n" : "%s Intvl: %d  IS: %d II: %d \n";
  appendLogLine(CString::Formatted(format, m_strStimName, static_cast<int>(now), since(now, s_dwLogStimTimeP.load()),
                                   since(now, s_dwLogStimIntvlP.load())));
  s_dwLogStimIntvlP.store(now);
  return 1;
}

int CStimPara6log::logRecordIntvlBP(DWORD* t) {
  if (!isLogRecording()) return 1;
  const DWORD now = eventTime(t);
  const char* format = t ? "\n%s Intvl: %d IS: %d II: %d \n" : "\n%s Intvl: %d  IS: %d II: %d \n";
  appendLogLine(CString::Formatted(format, m_strStimName, static_cast<int>(now), since(now, s_dwLogStimTimeP.load()),
                                   since(now, s_dwLogStimIntvlP.load())));
  s_dwLogStimIntvlP.store(now);
  return 1;
}

// Leaves the stimulus and interval stamps alone, so several responses to one stimulus all measure
// SR from the same onset, while RR counts from the previous response.
int CStimPara6log::logRecordResponse(const CString& text, DWORD* t) {
  if (!isLogRecording()) return 1;
  const DWORD now = eventTime(t);
  const char* format =
      t ? "%s Response: %d SR: %d IR: %d RR: %d \n" : "%s Response: %d SR: %d IR: %d RR: %d  \n";
  appendLogLine(CString::Formatted(format, text, static_cast<int>(now), since(now, s_dwLogStimTimeP.load()),
                                   since(now, s_dwLogStimIntvlP.load()), since(now, s_dwLogResponseP.load())));
  s_dwLogResponseP.store(now);
  return 1;
}

// Null is allowed and turns logging off for all items.
int CStimPara6log::setStimLogqv(CStimLogqv* log) {
  m_pStimLogqv.store(log);
  return 1;
}

CStimLogqv* CStimPara6log::getStimLogqv() { return m_pStimLogqv.load(); }

int CStimPara6log::isLogRecording() {
  if (t_logPaused) return 0;
  CStimLogqv* log = m_pStimLogqv.load();
  return log && log->getRecordLogFile() ? 1 : 0;
}

// Changes the log's own switch, which affects every thread; a ThreadLogPause neither blocks this
// nor is lifted by it.
int CStimPara6log::setLogRecording(bool on) {
  CStimLogqv* log = m_pStimLogqv.load();
  if (!log) return 0;
  log->setRecordLogFile(on);
  return 1;
}

int CStimPara6log::logRecordBegin(const CString& caption) {
  if (!isLogRecording()) return 0;
  const DWORD now = timeGetTime();
  // One clock reading goes into all three stamps, so the first distances of a run count from its
  // beginning and not from events of an earlier run.
  s_dwLogStimTimeP.store(now);
  s_dwLogStimIntvlP.store(now);
  s_dwLogResponseP.store(now);
  return m_pStimLogqv.load()->stimBegin(caption);
}

int CStimPara6log::logRecordEnd(const CString& caption) {
  if (!isLogRecording()) return 0;
  return m_pStimLogqv.load()->stimEnd(caption);
}

// Installs the log even when it is null, in which case the result is 0 and the previous log is no
// longer used.
int CStimPara6log::prepareLogfile(CStimLogqv* log) {
  m_pStimLogqv.store(log);
  return log ? log->preparelogfile() : 0;
}

int CStimPara6log::openLogFile() {
  CStimLogqv* log = m_pStimLogqv.load();
  return log ? log->openLogFile() : 0;
}

int CStimPara6log::renewLogFile() {
  CStimLogqv* log = m_pStimLogqv.load();
  return log ? log->renewLogFile() : 0;
}

int CStimPara6log::closeLogFile() {
  CStimLogqv* log = m_pStimLogqv.load();
  return log ? log->closeLogFile() : 0;
}

int CStimPara6log::logFileSetupNew() {
  CStimLogqv* log = m_pStimLogqv.load();
  return log ? log->setupLogFileProf() : 0;
}
