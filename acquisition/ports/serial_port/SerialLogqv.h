// CSerialLogqv: a plain-text log of trigger and stimulus events kept in memory and written to a
// text file.
#pragma once

#include "afx/Object.h"
#include "afx/String.h"

#include <ctime>
#include <functional>

class CSerialLogqv : public CObject {
 public:
  CSerialLogqv();
  ~CSerialLogqv() override = default;

  CString m_strFileName;
  CString m_strLog;

  int setFileName(const CString& name);
  int empty();
  int addInfo(const CString& text);
  int addTime(int ms);
  int recordDate();
  int recordStimBegin();
  int stimBegin(const CString& title);
  int stimEnd(const CString& title);
  int saveLog();
  int saveAs();
  // Writes the log text to `path` (truncated first); false on a file error.
  bool writeTo(const CString& path) const;

  // The local time the dates are taken from: fills the tm, false when the time cannot be
  // converted. Tests set a fixed one; an empty function restores the system's.
  using LocalTimeSource = std::function<bool(std::tm&)>;
  static LocalTimeSource setLocalTimeSource(LocalTimeSource source);

 private:
  CString dateText(const char* format);
};
