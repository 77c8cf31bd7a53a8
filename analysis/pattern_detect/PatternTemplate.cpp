// Pattern templates and template sets: preparation and archives.
#include "analysis/pattern_detect/PatternTemplate.h"

#include "afx/MessageBox.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <new>

namespace {
// Both archives write this number and accept no other on reading, so a change to the order or type
// of a stored field needs a new one.
constexpr int kTemplateVersion = 20130426;
}

COnePatternTemplateData::~COnePatternTemplateData() { cleanData(); }

// Resetting the channel to -1 also takes the template out of a set search, which uses a template
// only if its channel equals its slot.
int COnePatternTemplateData::cleanData() {
  delete[] m_samples;
  delete[] m_deviations;
  m_samples = nullptr;
  m_deviations = nullptr;
  m_n = 0;
  m_channel = -1;
  m_mean = 0.0;
  m_std = 0.0;
  return 1;
}

// With an unchanged count the arrays are reused, and channel, mean and deviation keep their old
// values; without zero the old samples stay too. A new count goes through cleanData and resets
// them.
double* COnePatternTemplateData::checkInitData(INT64 count, bool zero) {
  if (count <= 0) return nullptr;
  if (count != m_n) cleanData();
  if (!m_samples || !m_deviations) {
    delete[] m_samples;
    delete[] m_deviations;
    m_samples = new (std::nothrow) double[static_cast<size_t>(count)];
    m_deviations = new (std::nothrow) double[static_cast<size_t>(count)];
    // If either allocation fails both arrays are released, so the template never holds one without
    // the other.
    if (!m_samples || !m_deviations) {
      cleanData();
      return nullptr;
    }
    m_n = count;
  }
  if (zero) {
    std::memset(m_samples, 0, sizeof(double) * static_cast<size_t>(count));
    std::memset(m_deviations, 0, sizeof(double) * static_cast<size_t>(count));
  }
  return m_samples;
}

// Works from m_samples each time, so it can be repeated after the samples change. Samples 1 and 3
// give mean 2, deviations -1 and 1 and a standard deviation of 1.
int COnePatternTemplateData::set4PearsonCorrelation() {
  if (m_n <= 1 || !m_samples || !m_deviations) return 0;
  return ptm::centre(m_samples, m_n, m_deviations, m_mean, m_std) ? 1 : 0;
}

// 300 samples at 600 Hz give 500 ms. The negated test also turns away a rate that is not a number.
int COnePatternTemplateData::getScanTimeWnd(double& milliseconds, INT64& points) const {
  milliseconds = 0.0;
  points = 0;
  if (!(m_sampleRate > 0.0)) return 0;
  milliseconds = static_cast<double>(m_n) / m_sampleRate * 1000.0;
  points = m_n;
  return 1;
}

int COnePatternTemplateDataqv::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    const int present = hasData() ? 1 : 0;
    // The presence flag tells the reader whether two arrays follow the count. Reading below must
    // take the fields in exactly this order.
    ar << CString("ONEPATTERNTEMPLATEDATA") << kTemplateVersion << static_cast<long long>(m_n) << present;
    if (present) {
      ar.WriteArray(m_samples, static_cast<size_t>(m_n));
      ar.WriteArray(m_deviations, static_cast<size_t>(m_n));
    }
    ar << static_cast<long long>(m_channel) << m_mean << m_std << m_sampleRate << m_name;
    ar.Flush();
    return 1;
  }
  CString tag;
  ar >> tag;
  if (tag != CString("ONEPATTERNTEMPLATEDATA")) {
    AfxMessageBox(CString("Unknown OnePatternTemplateData file!"));
    return 0;
  }
  int version = 0;
  ar >> version;
  if (version != kTemplateVersion) {
    AfxMessageBox(CString("OnePatternTemplateData format error!"));
    return 0;
  }
  // The old content is dropped only after tag and version have passed, so a file of another kind
  // leaves the template as it was.
  cleanData();
  long long count = 0;
  int present = 0;
  ar >> count >> present;
  if (present && count > 0) {
    // Two arrays of `count` doubles must still be in the file before anything is allocated.
    if (!ar.CanHold(static_cast<ULONGLONG>(count), 2 * sizeof(double))) {
      AfxMessageBox(CString("OnePatternTemplateData format error!"));
      return 0;
    }
    if (!checkInitData(count, true)) return 0;
    ar.ReadArray(m_samples, static_cast<size_t>(count));
    ar.ReadArray(m_deviations, static_cast<size_t>(count));
  } else {
    // A length without samples describes nothing the file holds: the search would take it as
    // its window and its scratch templates would be made that long.
    m_n = 0;
  }
  long long channel = -1;
  // These are read after checkInitData, because its cleanData resets channel, mean and deviation.
  ar >> channel >> m_mean >> m_std >> m_sampleRate >> m_name;
  m_channel = channel;
  return 1;
}

CPatternTemplateData::~CPatternTemplateData() { cleanData(); }

int CPatternTemplateData::cleanData() {
  const INT64 n = m_templates.GetSize();
  for (INT64 i = 0; i < n; ++i) delete getAt(i);
  m_templates.RemoveAll();
  return n > 0 ? 1 : 0;
}

// Empty slots are skipped, and a flat template does not change the result, which only says whether
// the set has slots.
int CPatternTemplateData::setPtmAry4PearsonCorrelation() {
  for (INT64 i = 0; i < getSize(); ++i)
    if (COnePatternTemplateDataqv* t = getAt(i)) t->set4PearsonCorrelation();
  return getSize() > 0 ? 1 : 0;
}

int CPatternTemplateData::checkInit(const CPatternTemplateData* source) {
  cleanData();
  if (!source || source->getSize() == 0) return 0;
  for (INT64 i = 0; i < source->getSize(); ++i) {
    const COnePatternTemplateDataqv* s = source->getAt(i);
    if (!s) continue;
    auto* t = new (std::nothrow) COnePatternTemplateDataqv;
    if (!t) return 0;
    // The set owns the template before its arrays are made, so a failure there leaves nothing to
    // free separately.
    m_templates.Add(t);
    if (s->m_n > 0 && !t->checkInitData(s->m_n, true)) return 0;
  }
  return 1;
}

int CPatternTemplateDataqv::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("PATTERNTEMPLATEDATA") << kTemplateVersion << m_sampleRate << m_channels << m_name
       << static_cast<long long>(getSize());
    // Empty slots are stored as a 0 flag instead of being left out, because a template's position
    // in the set is its channel number.
    for (INT64 i = 0; i < getSize(); ++i) {
      COnePatternTemplateDataqv* t = getAt(i);
      ar << (t ? 1 : 0);
      if (t) t->serialize(ar);
    }
    ar.Flush();
    return 1;
  }
  CString tag;
  ar >> tag;
  if (tag != CString("PATTERNTEMPLATEDATA")) {
    AfxMessageBox(CString("Unknown PatternTemplateData file!"));
    return 0;
  }
  int version = 0;
  ar >> version;
  if (version != kTemplateVersion) {
    AfxMessageBox(CString("PatternTemplateData format error!"));
    return 0;
  }
  cleanData();
  long long entries = 0;
  ar >> m_sampleRate >> m_channels >> m_name >> entries;
  // Every slot takes at least its presence flag.
  if (entries < 0 || !ar.CanHold(static_cast<ULONGLONG>(entries), sizeof(int))) {
    AfxMessageBox(CString("PatternTemplateData format error!"));
    return 0;
  }
  for (long long i = 0; i < entries; ++i) {
    int present = 0;
    ar >> present;
    if (!present) {
      m_templates.Add(nullptr);
      continue;
    }
    // The pointer frees a template whose reading fails or throws; those read before it remain in
    // the set.
    auto t = std::unique_ptr<COnePatternTemplateDataqv>(new (std::nothrow) COnePatternTemplateDataqv);
    if (!t || !t->serialize(ar)) return 0;
    m_templates.Add(t.release());
  }
  return 1;
}
