// Correlation measures of multichannel data (sensor x time row pointers): the chain
// Ccorrelation -> Ccorrelation01Ctf (windowed covariance with an active-sample count) ->
// Ccorrelation02Pearson -> Ccorrelation03SpearmanRank -> Ccorrelation04CrossCorrelation ->
// Ccorrelationqv (the selector), with the rank workspace CSpearManCorrDataqv and the result
// holder CDataCorrelationqv.
#pragma once

#include <cstdint>

// Rank workspace: two rank arrays and the sort arrays, all of the same capacity.
class CSpearManCorrDataqv {
 public:
  CSpearManCorrDataqv() = default;
  CSpearManCorrDataqv(const CSpearManCorrDataqv& other);
  CSpearManCorrDataqv& operator=(const CSpearManCorrDataqv& other);
  ~CSpearManCorrDataqv();

  // Capacity n (fresh arrays); 0 for n <= 0 or a failed allocation (the workspace is empty).
  int initData(int64_t n);
  // Frees the arrays, capacity 0; returns 0.
  int cleanData();

  double* m_rankX = nullptr;
  double* m_rankY = nullptr;
  double* m_sortValue = nullptr;
  int64_t* m_sortIndex = nullptr;
  int64_t m_capacity = 0;
};

// A correlation result: a count, an owned array of that many values and two further counts.
class CDataCorrelationqv {
 public:
  CDataCorrelationqv() = default;
  CDataCorrelationqv(const CDataCorrelationqv& other);
  CDataCorrelationqv& operator=(const CDataCorrelationqv& other);
  ~CDataCorrelationqv();
  int clean();  // frees the array, zeroes the counts; 1

  int64_t m_nData = 0;
  double* m_data = nullptr;
  int64_t m_nRow = 0;
  int64_t m_nCol = 0;
};

class Ccorrelation {
 public:
  Ccorrelation() = default;
  Ccorrelation(const Ccorrelation& other);
  Ccorrelation& operator=(const Ccorrelation& other);
  ~Ccorrelation();

  CSpearManCorrDataqv m_rankWork;  // the object's own rank workspace
  int m_nCorrelationKind = 0;      // 0 CTF-style, 1 Pearson, 2 Spearman
  double m_tmplMean = 0;
  double* m_tmplDeviation = nullptr;
  double m_tmplSumSq = 0;
  double m_tmplNorm = 0;

 protected:
  int64_t m_tmplDeviationSize = 0;  // length of m_tmplDeviation
};

class Ccorrelation01Ctf : public Ccorrelation {
 public:
  // Covariance over the window [start, end] of the samples at which some sensor is nonzero:
  // means and sums run over those active samples only and are divided by their count, so
  // zero padding does not dilute it. 0 for a bad window or no active sample.
  int corr_Ctf(double** data, int64_t sensors, int64_t samples, int64_t start, int64_t end, double** out);
  // Pearson matrix over all samples (every entry 0 for samples <= 0); 1, or 0 for null
  // arrays or a lack of memory.
  int snsTim2CrlSns_Ctf(double** data, double** out, int64_t sensors, int64_t samples);

 private:
  int windowCovariance(double** data, int64_t sensors, int64_t start, int64_t width, double** out);
};

class Ccorrelation02Pearson : public Ccorrelation01Ctf {
 public:
  // In [-1, 1]; 0 for n <= 1 or a constant series.
  double pearsoncorrelation(const double* x, const double* y, int64_t n);
  int snsTim2CrlSns_pearson(double** data, double** out, int64_t sensors, int64_t samples);
  // Pearson coefficients of column col of the template rows 0..count-1 (count = last - first
  // + 1) against every window of count rows of data within rows [c, d); out receives
  // d - c - count + 1 values (a constant window gives 0). 0 for a template of <= 1 row,
  // without variance, or null arrays.
  int timeFreq2pearson(double** tmpl, int64_t first, int64_t last, double** data, int64_t c, int64_t d, int64_t col,
                       double* out);
};

class Ccorrelation03SpearmanRank : public Ccorrelation02Pearson {
 public:
  double spearmanRankCorrelation(const double* x, const double* y, int64_t n);
  // work null: the object's own workspace, grown when smaller than n.
  double spearmanRankCorrOptm(const double* x, const double* y, int64_t n, CSpearManCorrDataqv* work);
  // Ranks every channel once, then correlates the ranks pairwise; 0 when memory runs out.
  int snsTim2CrlSns_spearMan(double** data, double** out, int64_t sensors, int64_t samples);

 protected:
  // Average 1-based ranks of x (ties share the mean of their ranks); 1.
  int rankx(const double* x, int64_t n, double* ranks);
  int rankOptm(const double* x, int64_t n, double* ranks, CSpearManCorrDataqv* work);
};

class Ccorrelation04CrossCorrelation : public Ccorrelation03SpearmanRank {
 public:
  // Normalised cross-correlation: a new array of max(2 maxLag, 1) values (array delete),
  // element k for lag k - maxLag (so -maxLag .. maxLag - 1), sum over i of dx[i] dy[i + lag]
  // divided by the product of the two norms; in circular mode i + lag wraps round n, else
  // pairs outside the series are left out. Zeros when either series is constant or n <= 0.
  // Null for null input or a lack of memory.
  double* crossCorrl01(const double* x, const double* y, int64_t n, int64_t maxLag, bool circular);
};

class Ccorrelationqv : public Ccorrelation04CrossCorrelation {
 public:
  // kind 0 CTF-style, 1 Pearson, 2 Spearman; -1 the stored kind, any other kind is stored
  // first. 0 for an unknown kind (out untouched).
  int snsTim2CrlSns(double** data, double** out, int64_t sensors, int64_t samples, int kind);
};
