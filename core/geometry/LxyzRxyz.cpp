// Digitised point records and their archive forms.
#include "core/geometry/LxyzRxyz.h"

#include "afx/MessageBox.h"

#include <cmath>

namespace {

const char kTag[] = "LxyzRxyz";
constexpr int kVersion = 20211129;
const char kWrongFormat[] = "CLxyzRxyz:Wrong file format!";

// The parts both point classes share, on their common field names.
template <class P>
void zeroFields(P& p) {
  p.auxCode = 0;
  p.x = p.y = p.z = 0.0;
  p.dirX = p.dirY = p.dirZ = 0.0;
  for (int i = 0; i < 4; ++i) p.auxValue[i] = 0.0;
  for (int i = 0; i < 3; ++i) p.vectorA[i] = p.vectorB[i] = p.vectorC[i] = 0.0;
  for (int i = 0; i < 4; ++i) p.flag[i] = 0;
  p.name.Empty();
}

template <class P>
int normalize(P& p) {
  const double length = std::sqrt(p.dirX * p.dirX + p.dirY * p.dirY + p.dirZ * p.dirZ);
  if (!(length > 0.0) || !std::isfinite(length)) return 0;
  p.dirX /= length;
  p.dirY /= length;
  p.dirZ /= length;
  return 1;
}

template <class P>
int samePosition(const P* a, const P* b) {
  if (!a || !b) return 0;
  return a->x == b->x && a->y == b->y && a->z == b->z ? 1 : 0;
}

// Short record: position, direction, then the one integer the class keeps there.
template <class P>
void shortRecord(CArchive& ar, P& p, int& number) {
  if (ar.IsStoring()) {
    ar << p.x << p.y << p.z << p.dirX << p.dirY << p.dirZ << number;
  } else {
    ar >> p.x >> p.y >> p.z >> p.dirX >> p.dirY >> p.dirZ >> number;
  }
}

// Tagged body after the two integers.
template <class P>
void bodyTail(CArchive& ar, P& p) {
  if (ar.IsStoring()) {
    ar << p.x << p.y << p.z << p.dirX << p.dirY << p.dirZ;
    for (double v : p.auxValue) ar << v;
    for (int i = 0; i < 3; ++i) ar << p.vectorA[i] << p.vectorB[i] << p.vectorC[i];
    for (BYTE f : p.flag) ar << f;
    ar << p.name;
  } else {
    ar >> p.x >> p.y >> p.z >> p.dirX >> p.dirY >> p.dirZ;
    for (double& v : p.auxValue) ar >> v;
    for (int i = 0; i < 3; ++i) ar >> p.vectorA[i] >> p.vectorB[i] >> p.vectorC[i];
    for (BYTE& f : p.flag) ar >> f;
    ar >> p.name;
  }
}

// Tag and version; on load 0 (with the message) when they are not this record's.
bool header(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kTag) << kVersion;
    return true;
  }
  CString tag;
  ar >> tag;
  if (tag != kTag) {
    AfxMessageBox(kWrongFormat);
    return false;
  }
  int version = 0;
  ar >> version;
  if (version != kVersion) {
    AfxMessageBox(kWrongFormat);
    return false;
  }
  return true;
}

}  // namespace

// CLxyzRxyz

CLxyzRxyz::CLxyzRxyz() { zeroPt(); }
CLxyzRxyz::CLxyzRxyz(const CLxyzRxyz&) = default;
CLxyzRxyz& CLxyzRxyz::operator=(const CLxyzRxyz&) = default;
CLxyzRxyz::~CLxyzRxyz() = default;

int CLxyzRxyz::zeroPt() {
  status = 0;
  zeroFields(*this);
  return 1;
}

int CLxyzRxyz::changePositionUnit(double factor) {
  x *= factor;
  y *= factor;
  z *= factor;
  return 1;
}

int CLxyzRxyz::isSamePt(const CLxyzRxyz* a, const CLxyzRxyz* b) { return samePosition(a, b); }
int CLxyzRxyz::normalizeDirection() { return normalize(*this); }
void CLxyzRxyz::traceData() {}

int CLxyzRxyz::serialize(CArchive& ar) {
  shortRecord(ar, *this, status);
  return 1;
}

int CLxyzRxyz::serializex(CArchive& ar) {
  if (!header(ar)) return 0;
  return serialize202111(ar);
}

int CLxyzRxyz::serialize202111(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << status << auxCode;
    bodyTail(ar, *this);
    return 1;
  }
  // Read into a copy, so a record that ends early leaves this one as it was.
  CLxyzRxyz read(*this);
  ar >> read.status >> read.auxCode;
  bodyTail(ar, read);
  *this = read;
  return 1;
}

// CPhRxFloatSet

CPhRxFloatSet::CPhRxFloatSet() { zeroPt(); }
CPhRxFloatSet::CPhRxFloatSet(const CPhRxFloatSet&) = default;
CPhRxFloatSet& CPhRxFloatSet::operator=(const CPhRxFloatSet&) = default;
CPhRxFloatSet::~CPhRxFloatSet() = default;

int CPhRxFloatSet::zeroPt() {
  receiver = 0;
  zeroFields(*this);
  return 1;
}

int CPhRxFloatSet::changePositionUnit(double factor) {
  x *= factor;
  y *= factor;
  z *= factor;
  return 1;
}

int CPhRxFloatSet::isSamePt(const CPhRxFloatSet* a, const CPhRxFloatSet* b) { return samePosition(a, b); }
int CPhRxFloatSet::normalizeDirection() { return normalize(*this); }
void CPhRxFloatSet::traceData() {}

int CPhRxFloatSet::serialize(CArchive& ar) {
  shortRecord(ar, *this, receiver);
  return 1;
}

int CPhRxFloatSet::serializex(CArchive& ar) {
  if (!header(ar)) return 0;
  return serialize202111(ar);
}

int CPhRxFloatSet::serialize202111(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << auxCode << receiver;
    bodyTail(ar, *this);
    return 1;
  }
  CPhRxFloatSet read(*this);
  ar >> read.auxCode >> read.receiver;
  bodyTail(ar, read);
  *this = read;
  return 1;
}

// CPhRxxFloatSet

CPhRxxFloatSet::CPhRxxFloatSet() {
  receiver1.receiver = 1;
  receiver2.receiver = 2;
}

CPhRxxFloatSet::CPhRxxFloatSet(const CPhRxxFloatSet&) = default;

CPhRxxFloatSet& CPhRxxFloatSet::operator=(const CPhRxxFloatSet& other) {
  receiver2 = other.receiver2;
  receiver1 = other.receiver1;
  return *this;
}

CPhRxxFloatSet::~CPhRxxFloatSet() = default;

int CPhRxxFloatSet::serialize(CArchive& ar) {
  receiver2.serialize(ar);
  receiver1.serialize(ar);
  return 1;
}

int CPhRxxFloatSet::zeroPts() {
  receiver2.zeroPt();
  receiver1.zeroPt();
  return 0;
}

// CPhRxxStrSet

CPhRxxStrSet::CPhRxxStrSet() = default;
CPhRxxStrSet::CPhRxxStrSet(const CPhRxxStrSet&) = default;

CPhRxxStrSet& CPhRxxStrSet::operator=(const CPhRxxStrSet& other) {
  receiver2Text = other.receiver2Text;
  receiver1Text = other.receiver1Text;
  return *this;
}

CPhRxxStrSet::~CPhRxxStrSet() = default;

int CPhRxxStrSet::emptyStr() {
  receiver1Text.Empty();
  receiver2Text.Empty();
  return 1;
}

// CLxyzRxyzSets

CLxyzRxyzSets::CLxyzRxyzSets() : setValue1(0), setValue2(0), setValue3(0) {}
CLxyzRxyzSets::~CLxyzRxyzSets() = default;

CLxyzRxyzSets::CLxyzRxyzSets(const CLxyzRxyzSets& other)
    : setValue1(other.setValue1), setValue2(other.setValue2), setValue3(other.setValue3) {
  points.Copy(other.points);
}

CLxyzRxyzSets& CLxyzRxyzSets::operator=(const CLxyzRxyzSets& other) {
  points.Copy(other.points);  // reuses the assignment of the elements already there; no-op on itself
  setValue1 = other.setValue1;
  setValue2 = other.setValue2;
  setValue3 = other.setValue3;
  return *this;
}

// CDefineTrackRobotVR

CDefineTrackRobotVR::~CDefineTrackRobotVR() = default;
