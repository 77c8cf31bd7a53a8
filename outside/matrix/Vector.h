// Small vector helpers: CVector/CVectorqv (the base object with QV_Assert) and
// CVector01StatFunct (operations on arrays of n doubles).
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
};
