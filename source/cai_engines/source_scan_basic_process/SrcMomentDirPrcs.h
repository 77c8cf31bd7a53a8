// The moment-direction processor: the values a scan appends to a voxel's record after its
// pattern-match measures (raw moment, magnitude or orientation, optionally weighted by the
// voxel's correlation), and the radial measures that compare two value arrays.
#pragma once

#include <cstdint>

class CDlgMomImgSettings;
class CMMatrix2Dqv;

class CSrcMomentDirPrcs {
 public:
  enum { kRawMoment = 0, kMagnitude = 1, kOrientation = 2 };

  // Row r of moments as values of the current type into out; the number written, 0 when the
  // row does not exist or the type is none of the three. room is the caller's space left.
  int64_t mom2SrcImg(const CMMatrix2Dqv* moments, int64_t r, int64_t& room, double* out) const;
  // The same weighted by (max(crl, 0))^2; a zero moment writes no orientation.
  int64_t mom2SrcImg_crl(const CMMatrix2Dqv* moments, int64_t r, int64_t& room, double* out, double crl) const;
  // sqrt(sum (q/p)^2 / n), |sum (q/p) / n| and |sum (q/p + q p) / 2 / n| over the positions
  // where p is not 0 (the others count in n). 0 for n < 1 or null arrays.
  static double getRadMom(int64_t n, const double* p, const double* q);
  static double getRadMom2(int64_t n, const double* p, const double* q);
  static double getRadMom3(int64_t n, const double* p, const double* q);

  int32_t m_nMomImgType = kMagnitude;
  int32_t m_bMatchCorrect = 1;  // the correlation setting: the pipelines then use mom2SrcImg_crl
};

class CSrcMomentDirPrcsqv : public CSrcMomentDirPrcs {
 public:
  CSrcMomentDirPrcsqv() = default;
  // A copy takes the settings; the settings dialog stays with the processor that opened it.
  CSrcMomentDirPrcsqv(const CSrcMomentDirPrcsqv& other);
  CSrcMomentDirPrcsqv& operator=(const CSrcMomentDirPrcsqv& other);
  ~CSrcMomentDirPrcsqv();

  // Opens (the first time creates) the modeless settings dialog on this processor; 1.
  int showDlgMomImgSetting();
  CDlgMomImgSettings* getDlgMomImg() const { return m_pDlgMomImg; }

 private:
  CDlgMomImgSettings* m_pDlgMomImg = nullptr;  // owned
};
