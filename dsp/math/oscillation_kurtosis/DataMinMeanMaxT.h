// Range records of oscillation statistics: minimum, mean and maximum over time
// (CDataMinMeanMaxT) and the same of the negative, positive and absolute values
// (CDataNagPosAbsT), each with its complete class. Values only: construction zeroes them,
// copies copy them.
#pragma once

#include <cstdint>

class CDataMinMeanMaxT {
 public:
  double m_min = 0;
  double m_mean = 0;
  double m_max = 0;
  int64_t m_count = 0;  // values summarised
};

class CDataMinMeanMaxT09File : public CDataMinMeanMaxT {};

class CDataMinMeanMaxTqv : public CDataMinMeanMaxT09File {};

class CDataNagPosAbsT {
 public:
  CDataMinMeanMaxT m_negative;
  CDataMinMeanMaxT m_positive;
  CDataMinMeanMaxT m_absolute;
};

class CDataNagPosAbsT02Prcs : public CDataNagPosAbsT {};

class CDataNagPosAbsT09File : public CDataNagPosAbsT02Prcs {};

class CDataNagPosAbsTqv : public CDataNagPosAbsT09File {};
