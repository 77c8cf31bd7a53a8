// Relative tolerance between two bracket ends, set by a number of bits.
#pragma once

class CEpsToleranc {
 public:
  CEpsToleranc() { bits2epsToleran(24); }
  explicit CEpsToleranc(int bits) { bits2epsToleran(bits); }

  // eps = 2^(1 - bits), but never below 4 machine epsilons (bits beyond what a double holds
  // would make the test unreachable). Returns eps.
  double bits2epsToleran(int bits);
  // |a - b| <= eps min(|a|, |b|): the ends agree to the bits asked for. Ends of different sign
  // (or one of them 0) agree only when equal.
  bool operator()(double a, double b) const;
  double tolerance() const { return m_eps; }

 private:
  double m_eps = 0.0;
};
