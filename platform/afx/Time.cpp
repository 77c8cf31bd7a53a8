#include "afx/Time.h"

#include <ctime>

namespace {
std::tm localParts(__time64_t t) {
  const time_t tt = static_cast<time_t>(t);
  std::tm parts{};
  localtime_r(&tt, &parts);
  return parts;
}
}  // namespace

CTime::CTime(int year, int month, int day, int hour, int minute, int second) {
  std::tm parts{};
  parts.tm_year = year - 1900;
  parts.tm_mon = month - 1;
  parts.tm_mday = day;
  parts.tm_hour = hour;
  parts.tm_min = minute;
  parts.tm_sec = second;
  parts.tm_isdst = -1;
  m_time = static_cast<__time64_t>(mktime(&parts));
}

CTime CTime::GetCurrentTime() { return CTime(static_cast<__time64_t>(time(nullptr))); }

int CTime::GetYear() const { return localParts(m_time).tm_year + 1900; }
int CTime::GetMonth() const { return localParts(m_time).tm_mon + 1; }
int CTime::GetDay() const { return localParts(m_time).tm_mday; }
int CTime::GetHour() const { return localParts(m_time).tm_hour; }
int CTime::GetMinute() const { return localParts(m_time).tm_min; }
int CTime::GetSecond() const { return localParts(m_time).tm_sec; }
