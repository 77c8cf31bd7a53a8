// Sorts of double arrays and of arrays of pointers to sort records (CSortItm, CSortItmqv), the
// sort record CSortDataqv with its list head, and CMPickQuickqv, which picks the k largest of n
// values.
#pragma once

#include <cstdint>

// A value with six payload words that the caller fills and reads back; sorts move pointers to
// records, never the records.
class CSortDataqv {
 public:
  CSortDataqv() = default;
  CSortDataqv(const CSortDataqv&) = default;
  CSortDataqv& operator=(const CSortDataqv&) = default;
  ~CSortDataqv() = default;
  int reset();  // all seven words 0; 1

  double m_dValue = 0;  // the key
  void* m_pData = nullptr;
  int64_t m_nIndex = 0;  // for example the value's position in its source array
  int64_t m_nPayload[4] = {};
};

// The same record as the pick uses it; destruction zeroes it.
class CMPickData : public CSortDataqv {
 public:
  CMPickData() = default;
  CMPickData(const CMPickData&) = default;
  CMPickData& operator=(const CMPickData&) = default;
  ~CMPickData() { reset(); }
};

class CSortDataqvList {
 public:
  void* m_pHead = nullptr;
  int64_t m_nCount = 0;
  int64_t m_nReserved = 0;
};

class CSortItm {
 public:
  // Ascending, straight insertion (stable).
  int sortMin0MaxT01Pik(CSortDataqv** p, int64_t n);
  int sortMin0MaxT01Pik(double* v, int64_t n);
  // Ascending, the Recipes partition sort with insertion below 8 elements.
  int sortMin0MaxT03(CSortDataqv** p, int64_t n);
  // Ascending bubble sort with early exit; 0 for a null array or n <= 0.
  int sortMin0MaxT04Bubble(double* v, int64_t n);
  // A placeholder: returns 1 and leaves the array as it is.
  int sortMin0MaxT02Cocktail(CSortDataqv** p, int64_t n);
  // Heap sort ascending by key, carrying each key's value; 0 for n = 1 (nothing to do), 1
  // without change for n < 1.
  int hpsortd(int64_t n, int64_t* keys, double* values);

 protected:
  int swapD(double& a, double& b);
  // A placeholder: returns 1 without exchanging.
  int swapSD(CSortDataqv*& a, CSortDataqv*& b);
};

class CSortItmqv : public CSortItm {
 public:
  using CSortItm::sortMin0MaxT01Pik;
  // Ascending quicksort (Hoare partition; equal values may change order).
  int sortMin0MaxT_Quick(CSortDataqv** p, int64_t n);
  // Descending bubble sort with full passes.
  int sortMax0MinT01Sam(double* v, int64_t n);
  // A placeholder for record pointers: returns 1 and leaves the array as it is.
  int sortMax0MinT01Sam(CSortDataqv** p, int64_t n);
  // Descending gnome sort, stable.
  int sortMax0MinT02(CSortDataqv** p, int64_t n);

 private:
  int sortMin0MaxT_Quick01(CSortDataqv** p, int64_t lo, int64_t hi);
};

class CMPickQuickqv {
 public:
  CMPickQuickqv() = default;
  CMPickQuickqv(const CMPickQuickqv& other);
  CMPickQuickqv& operator=(const CMPickQuickqv& other);
  ~CMPickQuickqv();

  // n zeroed records and k empty picks (the same records when n and k are unchanged); 0
  // unless 0 < k < n, or when memory runs out (the object is then empty).
  int checkInitPickData(int64_t n, int64_t k);
  int cleanPickData();
  // The picks become the k records of largest value (of largest absolute value), in no
  // particular order; among equal values the earlier record stays. 0 when not prepared.
  int pickBigValRaw();
  int pickBigValAbs();

  int64_t m_nData = 0;
  int64_t m_nPick = 0;
  CMPickData** m_ppData = nullptr;  // n records, owned
  CMPickData** m_ppPick = nullptr;  // k pointers into the records

 private:
  template <class Key>
  int pick(Key key);
};
