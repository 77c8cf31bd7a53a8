// Small vector helpers: CVector/CVectorqv (the base object with QV_Assert) and
// CVector01StatFunct (operations on arrays of n doubles, the 3D cross product and the
// associated Legendre values of orders 0 and 1).
#pragma once

#include <cstdint>

class CVector {
 public:
  // Reports message on stderr when cond is false; returns cond, so that a caller can stop.
  static bool QV_Assert(bool cond, const char* message);
};

class CVectorqv : public CVector {};

class CVector01StatFunct {
 public:
  static void copyA2B(const double* a, double* b, int64_t n);  // b = a
  static double normal(const double* v, int64_t n);            // Euclidean norm, without overflow
  static double dotpF(const double* a, const double* b, double* r, int64_t n);  // *r = a . b (r may be null)
  static void subAB2A(double* a, const double* b, int64_t n);  // a -= b
  static void addB2Af(double* a, const double* b, int64_t n);  // a += b
  static void scaleA2B(const double* a, double* b, double f, int64_t n);  // b = f a
  static void addAB2Cf(const double* a, const double* b, double* c, int64_t n);  // c = a + b
  static double dotVct(const double* a, const double* b, int64_t n);            // a . b
  static double normP(const double* v, double* length, int64_t n);  // *length = |v| (length may be null)
  // Makes v unit length and returns its old length; a zero vector stays as it is.
  static double normalizeVect(double* v, int64_t n);
  static void subAB2C(const double* a, const double* b, double* c, int64_t n);  // c = a - b
  static void scaleA(double* a, double f, int64_t n);                          // a *= f
  static double* scale(double* a, double f, int64_t n);  // a *= f; returns a
  // a - b in storage of this thread that the next call overwrites; null when n is not 1 to 64.
  static const double* sub(const double* a, const double* b, int64_t n);
  static void crossAB2C(const double* a, const double* b, double* c);  // c = a x b (3 values)
  // The associated Legendre value P_l^m(x) for m = 0 or 1 and |x| <= 1, with the
  // Condon-Shortley phase (-1)^m, so P_1^1(x) = -sqrt(1 - x^2). NaN for any other m, a
  // negative l, l < m or |x| > 1.
  static double plgndr(int l, int m, double x);
};
