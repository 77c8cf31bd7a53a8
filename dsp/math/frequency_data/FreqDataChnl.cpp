// Frequency data of one channel: array handling, copies, latency and the archive record.
#include "dsp/math/frequency_data/FreqDataChnl.h"

#include "afx/Archive.h"
#include "afx/Exception.h"
#include "afx/MessageBox.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <new>
#include <utility>

namespace {

constexpr int kVersion = 20210115;
// The spelling is part of the record format: loading compares the tag exactly, so changing a
// letter would make stored records unreadable.
constexpr const char* kTag = "FREQUNCYDATAQV";
// The record frames each array block with a 32-bit byte count.
constexpr INT64 kMaxRecordPoints = 0xFFFFFFFFll / 8;
// Keeps n * sizeof(double) within PTRDIFF_MAX, so the byte counts passed to memset and memcpy
// cannot wrap.
constexpr INT64 kMaxPoints = static_cast<INT64>(PTRDIFF_MAX / sizeof(double));

// Returns uninitialised memory, or null for a count of 0 or less, a count above the limit, or a
// failed allocation; callers test the pointer instead of catching an exception.
double* allocate(INT64 n) {
  if (n <= 0 || n > kMaxPoints) return nullptr;
  return new (std::nothrow) double[static_cast<size_t>(n)];
}

double* allocateZeros(INT64 n) {
  double* p = allocate(n);
  if (p) std::memset(p, 0, static_cast<size_t>(n) * sizeof(double));
  return p;
}

// A copy of n values of src, or null when src is absent or the allocation fails.
double* duplicate(const double* src, INT64 n) {
  if (!src) return nullptr;
  double* p = allocate(n);
  if (p) std::memcpy(p, src, static_cast<size_t>(n) * sizeof(double));
  return p;
}

// Takes the pointer by reference to null the member itself, so a second release does nothing and
// checkInit sees the array as absent.
void release(double*& p) {
  delete[] p;
  p = nullptr;
}

void copyValues(double* dst, const double* src, INT64 n) {
  if (dst && src && n > 0) std::memcpy(dst, src, static_cast<size_t>(n) * sizeof(double));
}

}  // namespace

CFreqDataChnl::CFreqDataChnl(const CFreqDataChnl& other) {
  copyScalars(other);
  // The count is set first because the duplicates are sized by it. A null array beside a positive
  // count is a valid state meaning "absent"; checkInit later fills such gaps with zeros.
  m_nFreq = other.m_nFreq;
  m_real = duplicate(other.m_real, m_nFreq);
  m_imag = duplicate(other.m_imag, m_nFreq);
  m_magnitude = duplicate(other.m_magnitude, m_nFreq);
  m_angle = duplicate(other.m_angle, m_nFreq);
  m_nBk = other.m_nBk;
  m_bkReal = duplicate(other.m_bkReal, m_nBk);
  m_bkImag = duplicate(other.m_bkImag, m_nBk);
  m_bkMagnitude = duplicate(other.m_bkMagnitude, m_nBk);
  m_bkAngle = duplicate(other.m_bkAngle, m_nBk);
}

CFreqDataChnl& CFreqDataChnl::operator=(const CFreqDataChnl& other) {
  if (this == &other) return *this;
  // All allocation happens in the temporary; the swap then hands it the old arrays, which its
  // destructor frees.
  CFreqDataChnl copy(other);
  swapAll(copy);
  return *this;
}

CFreqDataChnl::~CFreqDataChnl() {
  cleanFreqData();
  cleanBkFreqData();
}

// A new scalar field has to be added both here and in swapAll, since copying, assignment and
// loading rely on the two and would otherwise lose it.
void CFreqDataChnl::copyScalars(const CFreqDataChnl& other) {
  m_name = other.m_name;
  m_freqMax = other.m_freqMax;
  m_freqStep = other.m_freqStep;
  m_freqMin = other.m_freqMin;
  m_text = other.m_text;
  m_defaultPart = other.m_defaultPart;
  m_kind = other.m_kind;
  m_label = other.m_label;
  m_sampleRate = other.m_sampleRate;
  m_preTrigPts = other.m_preTrigPts;
  m_halfPts = other.m_halfPts;
  m_fftPts = other.m_fftPts;
  m_firstSample = other.m_firstSample;
  m_lastSample = other.m_lastSample;
}

// Only pointers change hands, so nothing is allocated and each array keeps exactly one owner.
void CFreqDataChnl::swapAll(CFreqDataChnl& other) {
  using std::swap;
  swap(m_name, other.m_name);
  swap(m_nFreq, other.m_nFreq);
  swap(m_real, other.m_real);
  swap(m_imag, other.m_imag);
  swap(m_magnitude, other.m_magnitude);
  swap(m_angle, other.m_angle);
  swap(m_nBk, other.m_nBk);
  swap(m_bkReal, other.m_bkReal);
  swap(m_bkImag, other.m_bkImag);
  swap(m_bkMagnitude, other.m_bkMagnitude);
  swap(m_bkAngle, other.m_bkAngle);
  swap(m_freqMax, other.m_freqMax);
  swap(m_freqStep, other.m_freqStep);
  swap(m_freqMin, other.m_freqMin);
  swap(m_text, other.m_text);
  swap(m_defaultPart, other.m_defaultPart);
  swap(m_kind, other.m_kind);
  swap(m_label, other.m_label);
  swap(m_sampleRate, other.m_sampleRate);
  swap(m_preTrigPts, other.m_preTrigPts);
  swap(m_halfPts, other.m_halfPts);
  swap(m_fftPts, other.m_fftPts);
  swap(m_firstSample, other.m_firstSample);
  swap(m_lastSample, other.m_lastSample);
}

int CFreqDataChnl::checkInit(INT64 n) {
  // A different size discards all four arrays, while the same size keeps those present and
  // allocates just the missing ones. Going from 100 to 200 points thus gives 200 zeros, not the
  // old 100 values followed by zeros.
  if (n != m_nFreq) cleanFreqData();
  if (n <= 0) return 0;
  for (double** p : {&m_real, &m_imag, &m_magnitude, &m_angle}) {
    if (*p) continue;
    *p = allocateZeros(n);
    // On failure the whole set goes, including arrays that already held values, so that no partly
    // sized set remains under one count.
    if (!*p) {
      cleanFreqData();
      return 0;
    }
  }
  m_nFreq = n;
  return 1;
}

int CFreqDataChnl::checkInitBk(INT64 n) {
  // Resolved before the comparison, so -1 is not taken for a new size. With no spectrum loaded it
  // becomes 0, which releases the backup and returns 0.
  if (n == -1) n = m_nFreq;
  if (n != m_nBk) cleanBkFreqData();
  if (n <= 0) return 0;
  for (double** p : {&m_bkReal, &m_bkImag, &m_bkMagnitude, &m_bkAngle}) {
    if (*p) continue;
    *p = allocateZeros(n);
    if (!*p) {
      cleanBkFreqData();
      return 0;
    }
  }
  m_nBk = n;
  return 1;
}

int CFreqDataChnl::setRealImag(double* re, double* im, INT64 n, int, int) {
  if (!re || !im || n <= 0) return 0;
  // When n differs from the stored count, the old arrays are freed here before re and im are read,
  // so these must not point into this object in that case.
  if (!checkInit(n)) return 0;
  for (INT64 i = 0; i < n; ++i) {
    m_real[i] = re[i];
    m_imag[i] = im[i];
    m_magnitude[i] = std::sqrt(re[i] * re[i] + im[i] * im[i]);
    m_angle[i] = std::atan2(im[i], re[i]);
  }
  return 1;
}

int CFreqDataChnl::addRealImag(double* re, double* im, INT64 n, int, int) {
  if (!re || !im || n <= 0) return 0;
  // The first call on an empty object starts from zeros. A call with another n drops the sum
  // gathered so far and starts a new one at that size.
  if (!checkInit(n)) return 0;
  for (INT64 i = 0; i < n; ++i) {
    m_real[i] += re[i];
    m_imag[i] += im[i];
    // This is the sum of the magnitudes, not the magnitude of the sum: adding 1 and then -1 leaves
    // a real part of 0 but a magnitude of 2.
    m_magnitude[i] += std::sqrt(re[i] * re[i] + im[i] * im[i]);
    // The phase of the summed (and so of the mean) complex value: a sum of angles would make
    // +pi and -pi, one and the same phase, average to 0.
    m_angle[i] = std::atan2(m_imag[i], m_real[i]);
  }
  return 1;
}

// Hands out the object's own array, not a copy: it is valid until the data are resized, cleaned or
// assigned. The return value is 1 even when the array is absent, so callers must test data for
// null.
int CFreqDataChnl::getFreqData(int part, double*& data, INT64& n) {
  if (part == -1) part = m_defaultPart;
  switch (part) {
    case 0: data = m_real; break;
    case 1: data = m_imag; break;
    case 3: data = m_angle; break;
    default: data = m_magnitude; break;
  }
  n = m_nFreq;
  return 1;
}

double CFreqDataChnl::getSelectV(int part, INT64 index) {
  const double* data = nullptr;
  // Unlike in getFreqData, -1 is not replaced by m_defaultPart here; it falls to the default case
  // and reads the magnitude.
  switch (part) {
    case 0: data = m_real; break;
    case 1: data = m_imag; break;
    case 3: data = m_angle; break;
    default: data = m_magnitude; break;
  }
  if (!data || index < 0 || index >= m_nFreq) return 0;
  return data[index];
}

int CFreqDataChnl::backupData() {
  // An empty spectrum returns before checkInitBk, so an earlier backup survives; otherwise there
  // is one level of backup and it is overwritten.
  if (m_nFreq <= 0 || !checkInitBk(m_nFreq)) return 0;
  copyValues(m_bkReal, m_real, m_nFreq);
  copyValues(m_bkImag, m_imag, m_nFreq);
  copyValues(m_bkMagnitude, m_magnitude, m_nFreq);
  copyValues(m_bkAngle, m_angle, m_nFreq);
  return 1;
}

int CFreqDataChnl::reloadBackup() {
  // The spectrum takes the size of the backup, which itself stays and can be reloaded again.
  // Without a backup the current data are left alone. Scalars such as m_freqStep are not part of
  // it.
  if (m_nBk <= 0 || !checkInit(m_nBk)) return 0;
  copyValues(m_real, m_bkReal, m_nBk);
  copyValues(m_imag, m_bkImag, m_nBk);
  copyValues(m_magnitude, m_bkMagnitude, m_nBk);
  copyValues(m_angle, m_bkAngle, m_nBk);
  return 1;
}

int CFreqDataChnl::cleanFreqData() {
  release(m_real);
  release(m_imag);
  release(m_magnitude);
  release(m_angle);
  m_nFreq = 0;
  return 1;
}

int CFreqDataChnl::cleanBkFreqData() {
  release(m_bkReal);
  release(m_bkImag);
  release(m_bkMagnitude);
  release(m_bkAngle);
  m_nBk = 0;
  return 1;
}

double CFreqDataChnl02Prcs::getLatencyMs4TimePt(INT64 t) {
  // The negated comparison also catches a NaN rate, which a plain "less than" would let through.
  // The corrected values stay in the members and so reach a record stored later.
  if (!(m_sampleRate >= 1e-15)) m_sampleRate = 1e-15;
  if (m_preTrigPts < 0) m_preTrigPts = 0;
  // At 1000 samples per second with 200 pre-trigger points, sample 250 lies at 50 ms and sample
  // 100 at -100 ms.
  return (static_cast<double>(t) / m_sampleRate - static_cast<double>(m_preTrigPts) / m_sampleRate) * 1000.0;
}

CFreqDataChnlqv& CFreqDataChnlqv::operator=(const CFreqDataChnlqv& other) {
  if (this == &other) return *this;
  // The old arrays go before the new ones are allocated, so both sets need not fit in memory
  // together; in return, a failed allocation cannot bring the old data back.
  cleanFreqData();
  cleanBkFreqData();
  m_name = other.m_name;
  m_nFreq = other.m_nFreq;
  m_nBk = other.m_nBk;
  const std::pair<double**, const double*> data[] = {
      {&m_real, other.m_real}, {&m_imag, other.m_imag}, {&m_magnitude, other.m_magnitude}, {&m_angle, other.m_angle}};
  const std::pair<double**, const double*> backup[] = {{&m_bkReal, other.m_bkReal},
                                                       {&m_bkImag, other.m_bkImag},
                                                       {&m_bkMagnitude, other.m_bkMagnitude},
                                                       {&m_bkAngle, other.m_bkAngle}};
  for (const auto& [dst, src] : data) {
    // An absent source array is no failure: the target is already null from the cleaning above.
    if (!src) continue;
    *dst = duplicate(src, m_nFreq);
    if (!*dst) {
      AfxMessageBox("Has enough memory?");
      return *this;
    }
  }
  for (const auto& [dst, src] : backup) {
    if (!src) continue;
    *dst = duplicate(src, m_nBk);
    if (!*dst) {
      AfxMessageBox("Has enough memory?");
      return *this;
    }
  }
  // Comes last, so a copy that stopped early keeps its own scalars apart from the name and the two
  // counts.
  copyScalars(other);
  return *this;
}

// Archive record -------------------------------------------------------------------------------

namespace {

// Writes a presence flag and, when the array exists and n > 0, its values.
void storeBlock(CArchive& ar, const double* values, INT64 n) {
  // The flag is written even for an absent array, because loadBlock reads one flag per array;
  // leaving it out would shift all that follows in the record.
  const int present = values && n > 0 ? 1 : 0;
  ar << present;
  if (present) ar.WriteArray(values, static_cast<size_t>(n));
}

// An absent array passes at any count, since just its flag is stored. A present one may hold up to
// 536870911 values, the whole doubles that fit in 0xFFFFFFFF bytes.
bool storableBlock(const double* values, INT64 n) { return !values || n <= kMaxRecordPoints; }

// Reads a presence flag and the values it announces into a new array (null when absent).
// Returns false after "Has enough memory?" when the array cannot be allocated. A count that the
// record cannot hold or the archive does not contain throws like a truncated archive.
bool loadBlock(CArchive& ar, double*& values, INT64 n) {
  int present = 0;
  ar >> present;
  if (!present || n == 0) return true;
  // Has to precede the cast to ULONGLONG below, which would turn a negative count into a huge one.
  if (n < 0 || n > kMaxRecordPoints) throw CArchiveException(CArchiveException::badIndex, ar.m_strFileName);
  if (!ar.CanHold(static_cast<ULONGLONG>(n), sizeof(double)))
    throw CArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
  // Reached only once the archive is known to hold n values, so a damaged count cannot trigger a
  // huge allocation.
  values = allocate(n);
  if (!values) {
    AfxMessageBox("Has enough memory?");
    return false;
  }
  // The caller's member already owns the array at this point, so if the read throws, the owner's
  // destructor frees it.
  ar.ReadArray(values, static_cast<size_t>(n));
  return true;
}

}  // namespace

int CFreqDataChnl09File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kTag) << kVersion;
    if (!serializeFreqData20210115(ar)) {
      AfxMessageBox("Channel spectral file error !!!?");
      return 0;
    }
    return 1;
  }
  CString tag;
  ar >> tag;
  // A wrong tag or version returns before any field of this object has changed.
  if (tag != kTag) {
    AfxMessageBox("This is error in opening channel spectral data!");
    return 0;
  }
  int version = 0;
  ar >> version;
  if (version != kVersion) {
    AfxMessageBox("Frequency data fileformat error !!!?");
    return 0;
  }
  // Read into a scratch object carrying this object's fields, so that an exception from a
  // damaged archive leaves this object untouched; a failed allocation keeps what was read.
  CFreqDataChnl09File read;
  // m_kind and m_defaultPart are not in the record; without this copy the swap below would reset
  // them to their defaults.
  read.copyScalars(*this);
  const int ok = read.serializeFreqData20210115(ar);
  // Runs after a failed allocation as well, so the partly read data replace the old ones, which
  // are freed together with the scratch object.
  swapAll(read);
  return ok;
}

int CFreqDataChnl09File::serializeFreqData20210115(CArchive& ar) {
  if (ar.IsStoring()) {
    // All lengths are checked before the first field is written here, so a refusal does not break
    // off in the middle of the arrays.
    for (const double* p : {m_real, m_imag, m_magnitude, m_angle})
      if (!storableBlock(p, m_nFreq)) return 0;
    for (const double* p : {m_bkReal, m_bkImag, m_bkMagnitude, m_bkAngle})
      if (!storableBlock(p, m_nBk)) return 0;
    ar << m_name << m_nFreq;
    for (const double* p : {m_real, m_imag, m_magnitude, m_angle}) storeBlock(ar, p, m_nFreq);
    ar << m_nBk;
    for (const double* p : {m_bkReal, m_bkImag, m_bkMagnitude, m_bkAngle}) storeBlock(ar, p, m_nBk);
    ar << m_freqMax << m_freqStep << m_freqMin << m_text << m_label << m_sampleRate << m_preTrigPts << m_halfPts
       << m_fftPts << m_firstSample << m_lastSample;
    return 1;
  }
  // loadBlock overwrites the pointers without freeing them, so they must be null before it runs.
  cleanFreqData();
  cleanBkFreqData();
  // Each count precedes its four blocks because loadBlock needs it to know how many values follow
  // a flag.
  ar >> m_name >> m_nFreq;
  for (double** p : {&m_real, &m_imag, &m_magnitude, &m_angle})
    if (!loadBlock(ar, *p, m_nFreq)) return 0;
  ar >> m_nBk;
  for (double** p : {&m_bkReal, &m_bkImag, &m_bkMagnitude, &m_bkAngle})
    if (!loadBlock(ar, *p, m_nBk)) return 0;
  // Must match the order and types of the storing branch exactly, as the fields carry no names in
  // the record. If an array failed above, these keep their previous values.
  ar >> m_freqMax >> m_freqStep >> m_freqMin >> m_text >> m_label >> m_sampleRate >> m_preTrigPts >> m_halfPts >>
      m_fftPts >> m_firstSample >> m_lastSample;
  return 1;
}
