// CDadodavozTime: a span of time in seconds, as the acquisition measures elapsed time.
#pragma once

class CDadodavozTime {
 public:
  CDadodavozTime() = default;
  // A value of 0 is the "set to 0" of a new device record.
  explicit CDadodavozTime(double seconds) : m_dSeconds(seconds) {}

  double getSeconds() const { return m_dSeconds; }
  bool operator>(double seconds) const { return m_dSeconds > seconds; }

 private:
  double m_dSeconds = 0.0;
};
