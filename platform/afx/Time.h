// CTime: a moment as whole seconds since 1970-01-01 00:00 UTC, with its parts in local time.
#pragma once

#include <cstdint>

typedef long long __time64_t;

class CTime {
 public:
  CTime() = default;
  CTime(__time64_t seconds) : m_time(seconds) {}  // NOLINT: implicit as in MFC
  // A local date and time (month 1-12, day 1-31); daylight saving as the system decides.
  CTime(int year, int month, int day, int hour, int minute, int second);
  static CTime GetCurrentTime();

  __time64_t GetTime() const { return m_time; }
  // Parts in local time.
  int GetYear() const;
  int GetMonth() const;
  int GetDay() const;
  int GetHour() const;
  int GetMinute() const;
  int GetSecond() const;

  bool operator==(const CTime& o) const { return m_time == o.m_time; }
  bool operator!=(const CTime& o) const { return m_time != o.m_time; }
  bool operator<(const CTime& o) const { return m_time < o.m_time; }

 private:
  __time64_t m_time = 0;
};
