// The trigger and stimulus event log.
#include "acquisition/ports/serial_port/SerialLogqv.h"

#include "afx/File.h"
#include "afxui/CommonDialogs.h"

namespace {

// Gathers log entries in one string in memory and writes them out only when saveLog or saveAs is
// called. Date lines take their time from localNow, which prefers an installed time source to the
// system clock. Both saves go through writeTo, which replaces the file with the whole log; the
// text stays in memory until empty() is called.
CSerialLogqv::LocalTimeSource& timeSource() {
  static CSerialLogqv::LocalTimeSource source;
  return source;
}

bool localNow(std::tm& out) {
  // The source's answer is final: when it reports false, the system clock is not tried.
  if (timeSource()) return timeSource()(out);
  const std::time_t now = std::time(nullptr);
  return localtime_r(&now, &out) != nullptr;
}

}  // namespace

CSerialLogqv::CSerialLogqv() : m_strFileName("VisualHearingStimuliLog.txt") {}

// An empty source brings the system clock back; the former one is returned so it can be
// reinstalled.
CSerialLogqv::LocalTimeSource CSerialLogqv::setLocalTimeSource(LocalTimeSource source) {
  LocalTimeSource old = std::move(timeSource());
  timeSource() = std::move(source);
  return old;
}

int CSerialLogqv::setFileName(const CString& name) {
  m_strFileName = name;
  return 1;
}

int CSerialLogqv::empty() {
  m_strLog.Empty();
  return 1;
}

int CSerialLogqv::addInfo(const CString& text) {
  // The line break comes first, so an entry starts a new line whatever precedes it.
  m_strLog.AppendFormat(u"\n%s", text);
  return 1;
}

int CSerialLogqv::addTime(int ms) {
  m_strLog.AppendFormat(u"\n%d", ms);
  return 1;
}

// The format must take six integers in this order: month, day, year, hour, minute, second.
CString CSerialLogqv::dateText(const char* format) {
  std::tm t{};
  // These values are printed when no time can be had, so the entry is still made, with time fields
  // of -1.
  int month = 0, day = 0, year = 0, hour = -1, minute = -1, second = -1;
  if (localNow(t)) {
    // tm counts months from 0 and years from 1900, so 0 and 100 give month 1 and year 2000.
    month = t.tm_mon + 1;
    day = t.tm_mday;
    year = t.tm_year + 1900;
    hour = t.tm_hour;
    minute = t.tm_min;
    second = t.tm_sec;
  }
  return CString::Formatted(CString(format), month, day, year, hour, minute, second);
}

int CSerialLogqv::recordDate() {
  m_strLog += dateText("\n***Visual and Auditory Stimuli***\n Date:%d %d, %d; %d :%d :%d\n");
  return 1;
}

int CSerialLogqv::recordStimBegin() {
  m_strLog += dateText("***Visual and Auditory Stimuli***\n Date:%d %d, %d; %d :%d :%d\n");
  return 1;
}

int CSerialLogqv::stimBegin(const CString& title) {
  m_strLog.AppendFormat(u"\n***%s***\n", title);
  m_strLog += dateText(" Begin Date: %d %d, %d; %d::%d::%d \n\n");
  return 1;
}

int CSerialLogqv::stimEnd(const CString& title) {
  m_strLog.AppendFormat(u"\n\n***%s***\n", title);
  m_strLog += dateText(" End Date: %d %d, %d; %d::%d::%d\n");
  return 1;
}

bool CSerialLogqv::writeTo(const CString& path) const {
  CFile file;
  // Once the open succeeds, the file's earlier content is gone.
  if (!file.Open(path, CFile::modeCreate | CFile::modeWrite)) return false;
  try {
    const std::string bytes = m_strLog.toUtf8();
    file.Write(bytes.data(), bytes.size());
    // Flushing and closing stay inside the try, so a write error that shows up late also gives
    // false.
    file.Flush();
    file.Close();
  } catch (CException&) {
    return false;
  }
  return true;
}

// 1 when written: a constant 0 would report every successful save as a failure.
int CSerialLogqv::saveLog() { return writeTo(m_strFileName) ? 1 : 0; }

int CSerialLogqv::saveAs() {
  CFileDialog dlg(FALSE, CString(), CString(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                  CString("Text Files(*.TXT)|*.TXT|All Files(*.*)|*.*||"));
  if (dlg.DoModal() != IDOK) return 0;
  const CString path = dlg.GetPathName();
  if (!writeTo(path)) return 0;
  // The name is taken over only after a successful write; later saveLog calls then go to this
  // file, and a cancelled or failed save keeps the former name.
  m_strFileName = path;
  return 1;
}
