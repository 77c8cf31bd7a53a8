// The coefficient set's type codes and its archive record.
#include "dataset/coefficients/CoefficientData.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "dataset/coefficients/TaggedRecord.h"

namespace {

constexpr const char* kTag = "DATASETINFO";
constexpr int kVersion = 20080104;
constexpr const char* kWrongFormat = "Wrong coefficient file format!!?";

constexpr unsigned int fourCC(char a, char b, char c, char d) {
  return (static_cast<unsigned int>(static_cast<unsigned char>(a)) << 24) |
         (static_cast<unsigned int>(static_cast<unsigned char>(b)) << 16) |
         (static_cast<unsigned int>(static_cast<unsigned char>(c)) << 8) |
         static_cast<unsigned int>(static_cast<unsigned char>(d));
}

}  // namespace

CString CCoefficientData::coefficientsType2Name(unsigned int code) {
  if (code == 0) return CString("NOGRAD");
  CString name;
  name.Format("%c%c%c%c", static_cast<int>((code >> 24) & 0xFF), static_cast<int>((code >> 16) & 0xFF),
              static_cast<int>((code >> 8) & 0xFF), static_cast<int>(code & 0xFF));
  return name;
}

unsigned int CCoefficientData::getCoefficientType(int order, bool real, bool adaptive) {
  if (order < 0 || order > 3) return 0;
  // Without adaptive balancing, or with ideal coefficients, there is no order 0 set.
  if (order == 0 && !(adaptive && real)) return 0;
  const char digit = static_cast<char>('0' + order);
  const char kind = adaptive ? 'A' : (real ? 'B' : 'O');
  return fourCC('G', digit, kind, real ? 'R' : 'I');
}

int CCoefficientDataqv::serialize(CArchive& ar) {
  return serializeTaggedRecord(ar, kTag, kVersion, kWrongFormat, kWrongFormat,
                               [this](CArchive& a) { return serializeqv20080104(a); });
}

int CCoefficientDataqv::serializeqv20080104(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << m_sensorName << m_coefType << m_nCoef;
    for (int i = 0; i < kSlotCount; ++i) ar << m_refName[i] << m_coef[i];
    return 1;
  }
  // Read into a copy so that a record cut short or out of range leaves this set as it was.
  CCoefficientData read;
  ar >> read.m_sensorName >> read.m_coefType >> read.m_nCoef;
  for (int i = 0; i < kSlotCount; ++i) ar >> read.m_refName[i] >> read.m_coef[i];
  if (read.m_nCoef < 0 || read.m_nCoef > kSlotCount) {
    AfxMessageBox(kWrongFormat);
    return 0;
  }
  CCoefficientData::operator=(read);
  return 1;
}
