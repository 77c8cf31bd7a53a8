// CTime: seconds since 1970 UTC, its parts in local time.
#include "afx/Time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// Sets TZ for one test and puts the old value back.
class ZoneGuard {
 public:
  explicit ZoneGuard(const char* zone) {
    if (const char* old = std::getenv("TZ")) m_old = old, m_had = true;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ZoneGuard() {
    if (m_had) setenv("TZ", m_old.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

 private:
  std::string m_old;
  bool m_had = false;
};

TEST(TimeTest, PartsAreLocalAndTheValueIsUtc) {
  ZoneGuard zone("EST5EDT,M3.2.0,M11.1.0");
  struct Case {
    int y, mo, d, h, mi, s;
    long long utc;
  };
  const Case cases[] = {
      {2003, 6, 30, 14, 25, 7, 1056997507},  // summer time, UTC-4
      {2024, 1, 15, 9, 7, 0, 1705327620},    // winter time, UTC-5
      {1970, 1, 1, 0, 0, 0, 18000},
  };
  for (const Case& c : cases) {
    const CTime t(c.y, c.mo, c.d, c.h, c.mi, c.s);
    EXPECT_EQ(t.GetTime(), c.utc) << c.y;
    EXPECT_EQ(t.GetYear(), c.y);
    EXPECT_EQ(t.GetMonth(), c.mo);
    EXPECT_EQ(t.GetDay(), c.d);
    EXPECT_EQ(t.GetHour(), c.h);
    EXPECT_EQ(t.GetMinute(), c.mi);
    EXPECT_EQ(t.GetSecond(), c.s);
  }
  const long long now = static_cast<long long>(time(nullptr));
  EXPECT_LE(std::llabs(CTime::GetCurrentTime().GetTime() - now), 1);
}

}  // namespace
