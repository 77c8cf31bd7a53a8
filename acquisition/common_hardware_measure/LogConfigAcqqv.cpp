// CLogConfigAcqqv: the records of a stimulus run (start, completion, duration, legend) and the
// display of the log text.
#include "LogConfigAcqqv.h"

#include <new>

#include "afx/MultimediaTimer.h"
#include "ui/RichInfo.h"

namespace {

// Gathers the text of a stimulus run in memory and saves it when the run ends. stimBegin clears
// the text and notes the start, the other record methods append, and stimEnd adds completion,
// duration and legend before it calls saveRecordLogFile. m_tStart joins the two ends, so the
// duration counts from the latest stimBegin or recordStimBegin. The methods here append whether or
// not m_bRecord is set, unlike those of the base class.
const char* const kLogTitle = "Quillon Paradigm Log Data";
const char* const kNoLogData =
    "No log data.\n To record log file:\n (1)File Menu->Setup Log File;\n (2)Click Setup file button to define the "
    "fold and name;\n (3)Check the Record Log File";

// The format is a parameter, so each caller must keep to one %s followed by six %d, in the order
// of the arguments here.
CString runRecord(const char* format, const CString& title, const LogLocalTime& t) {
  return CString::Formatted(format, title, t.year, t.month, t.day, t.hour, t.minute, t.second);
}

}  // namespace

int CLogConfigAcqqv::stimBegin(CString title) {
  empty();
  // One reading serves both the printed start and m_tStart, so the duration in stimEnd agrees with
  // the times in the text.
  const int64_t now = logacq::timeNow();
  m_strLogText += runRecord("\n*** Quillon Start:%s ***\n Year Month Day Hour Minute Second: %d %d %d %d %d %d \n\n",
                            title, logacq::localTimeOf(now));
  m_tStart = now;
  return 1;
}

int CLogConfigAcqqv::stimEnd(CString title) {
  // stimBegin leaves a header in the text, so an empty text means that there is no run to
  // complete.
  if (m_strLogText.IsEmpty()) return 0;
  const int64_t now = logacq::timeNow();
  m_strLogText += runRecord("\n\n***Quillon Complete:%s***\n Year Month Day Hour Minute Second: %d %d %d %d %d %d \n",
                            title, logacq::localTimeOf(now));
  m_strLogText += logacq::durationRecord(title, m_tStart, now);
  m_strLogText += CString("\n SS: stimulus-stimulus duration; SI: stimulus-interval duration \n");
  m_strLogText += CString("\n IS: interval-stimulus duration; II: interval-interval duration \n");
  m_strLogText +=
      CString("\n SR: stimulus-response duration; IR: interval-response duration; RR: response-response duration \n");
  // Without a folder and name no file is wanted; with them, a log that could not be written is
  // reported as a failure rather than lost without a word.
  if (m_strFolder.IsEmpty() || m_strFileName.IsEmpty()) return 1;
  return saveRecordLogFile();
}

int CLogConfigAcqqv::showLogData() {
  if (!m_pRichInfo) m_pRichInfo = new (std::nothrow) CRichInfoqv;
  if (!m_pRichInfo) return 0;
  // The window is reused between calls, so its earlier content goes first.
  m_pRichInfo->cleanInfo();
  // The help text goes only to the window; m_strLogText stays empty, so it cannot end up in a
  // file.
  const CString text = m_strLogText.IsEmpty() ? CString(kNoLogData) : m_strLogText;
  return m_pRichInfo->setInfoTitle(text, CString(kLogTitle), 1) ? 1 : 0;
}

// Hides the base method, which is not virtual: a call through a CLogConfigAcq reference still runs
// the base version, with its m_bRecord test and another date order.
int CLogConfigAcqqv::recordDate() {
  const LogLocalTime t = logacq::localTimeOf(logacq::timeNow());
  m_strLogText += CString::Formatted("\n***Quillon Stimuli***\n Date:%d %d, %d; %d :%d :%d\n", t.month, t.day, t.year,
                                     t.hour, t.minute, t.second);
  return 1;
}

// Keeps the text gathered so far, unlike stimBegin, but moves the start that the next duration
// counts from.
int CLogConfigAcqqv::recordStimBegin() {
  const int64_t now = logacq::timeNow();
  const LogLocalTime t = logacq::localTimeOf(now);
  m_strLogText += CString::Formatted("***Visual and Auditory Stimuli***\n Date:%d %d, %d; %d :%d :%d\n", t.month, t.day,
                                     t.year, t.hour, t.minute, t.second);
  m_tStart = now;
  return 1;
}

// The line break comes before the number, so the entry starts a new line and leaves it open.
int CLogConfigAcqqv::addTime(DWORD time) {
  m_strLogText += CString::Formatted("\n%d", static_cast<int>(time));
  return 1;
}

int CLogConfigAcqqv::addInfo(CString text) {
  m_strLogText += CString::Formatted("\n%s", text);
  return 1;
}

int CLogConfigAcqqv::empty() {
  m_strLogText.Empty();
  return 1;
}

// Takes the time itself at the moment of the call, where addTime logs a value that the caller
// brings.
int CLogConfigAcqqv::recordStimTime(CString& text) {
  m_strLogText += CString::Formatted("%s %d \n", text, static_cast<int>(timeGetTime()));
  return 1;
}

// With recording on, this may bring up the question and dialog of openLogFile. With it off, a
// result of 0 means only that no file was open.
int CLogConfigAcqqv::preparelogfile() {
  if (m_bRecord) return openLogFile();
  return closeLogFile();
}
