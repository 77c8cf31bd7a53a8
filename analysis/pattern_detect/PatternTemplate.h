// Pattern templates (one channel's stretch of waveform) and template sets (one template per
// channel), their preparation for Pearson correlation and their archives.
#pragma once

#include "afx/Archive.h"
#include "afx/Collections.h"
#include "afx/String.h"
#include "afx/Types.h"

#include <cmath>

namespace ptm {
// The n values about their mean into centred, with their mean and population standard
// deviation; false, the deviation 0, for a constant series, which cannot be correlated.
inline bool centre(const double* values, INT64 n, double* centred, double& mean, double& sd) {
  double sum = 0.0;
  for (INT64 i = 0; i < n; ++i) sum += values[i];
  mean = sum / static_cast<double>(n);
  double squares = 0.0;
  for (INT64 i = 0; i < n; ++i) {
    centred[i] = values[i] - mean;
    squares += centred[i] * centred[i];
  }
  if (squares <= 0.0) {
    sd = 0.0;
    return false;
  }
  sd = std::sqrt(squares / static_cast<double>(n));
  return true;
}
}  // namespace ptm

class COnePatternTemplateData {
 public:
  COnePatternTemplateData() = default;
  COnePatternTemplateData(const COnePatternTemplateData&) = delete;
  COnePatternTemplateData& operator=(const COnePatternTemplateData&) = delete;
  ~COnePatternTemplateData();

  // Frees both arrays; sample rate, name and kind text stay. 1.
  int cleanData();
  // Makes the template hold `count` samples (freed and reallocated when the count differs);
  // with `zero` both arrays are zero-filled. The samples, or null.
  double* checkInitData(INT64 count, bool zero);
  // Mean, deviations and population standard deviation; 0 for fewer than 2 samples or a flat
  // template.
  int set4PearsonCorrelation();
  int getScanTimeWnd(double& milliseconds, INT64& points) const;
  // Sum of squared deviations (n times the variance), the template's part of the correlation.
  double deviationSquares() const { return m_std * m_std * static_cast<double>(m_n); }
  bool hasData() const { return m_n > 0 && m_samples && m_deviations; }

  INT64 m_n = 0;
  double* m_samples = nullptr;
  INT64 m_channel = -1;
  double m_mean = 0.0;
  double* m_deviations = nullptr;
  double m_std = 0.0;
  double m_sampleRate = 1.0;
  CString m_name = "Spikes";
  CString m_kindText;
};

class COnePatternTemplateDataqv : public COnePatternTemplateData {
 public:
  // Reads or writes the template archive; 0 for another tag or version, or a count the
  // stored data cannot hold. Throws the archive's exception on a truncated file.
  int serialize(CArchive& ar);
};

class CPatternTemplateData {
 public:
  CPatternTemplateData() = default;
  CPatternTemplateData(const CPatternTemplateData&) = delete;
  CPatternTemplateData& operator=(const CPatternTemplateData&) = delete;
  ~CPatternTemplateData();

  // Deletes every template; 0 when the set was already empty.
  int cleanData();
  int setPtmAry4PearsonCorrelation();
  // This set becomes zero-filled templates of the sizes of source's present templates.
  int checkInit(const CPatternTemplateData* source);
  INT64 getSize() const { return m_templates.GetSize(); }
  COnePatternTemplateDataqv* getAt(INT64 i) const {
    return i >= 0 && i < m_templates.GetSize() ? static_cast<COnePatternTemplateDataqv*>(m_templates.GetAt(i))
                                               : nullptr;
  }

  double m_sampleRate = 0.0;
  int m_channels = 0;
  CPtrArray m_templates;  // COnePatternTemplateDataqv*, owned; entries may be null
  CString m_name = "Pattern Array 1";
};

class CPatternTemplateDataqv : public CPatternTemplateData {
 public:
  int serialize(CArchive& ar);
};
