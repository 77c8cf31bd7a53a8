// Digitised point records and their archive forms.
#include "core/geometry/LxyzRxyz.h"

#include "afx/MessageBox.h"

#include <cmath>

namespace {

const char kTag[] = "LxyzRxyz";
constexpr int kVersion = 20211129;
const char kWrongFormat[] = "CLxyzRxyz:Wrong file format!";

}  // namespace

// DigitisedPoint

int DigitisedPoint::changePositionUnit(double factor) {
  x *= factor;
  y *= factor;
  z *= factor;
  return 1;
}

int DigitisedPoint::normalizeDirection() {
  const double length = std::sqrt(dirX * dirX + dirY * dirY + dirZ * dirZ);
  if (!(length > 0.0) || !std::isfinite(length)) return 0;
  dirX /= length;
  dirY /= length;
  dirZ /= length;
  return 1;
}

void DigitisedPoint::traceData() {}

void DigitisedPoint::zeroFields() {
  auxCode = 0;
  x = y = z = 0.0;
  dirX = dirY = dirZ = 0.0;
  for (int i = 0; i < 4; ++i) auxValue[i] = 0.0;
  for (int i = 0; i < 3; ++i) vectorA[i] = vectorB[i] = vectorC[i] = 0.0;
  for (int i = 0; i < 4; ++i) flag[i] = 0;
  name.Empty();
}

int DigitisedPoint::samePosition(const DigitisedPoint* a, const DigitisedPoint* b) {
  if (!a || !b) return 0;
  return a->x == b->x && a->y == b->y && a->z == b->z ? 1 : 0;
}

void DigitisedPoint::shortRecord(CArchive& ar, int& number) {
  if (ar.IsStoring()) {
    ar << x << y << z << dirX << dirY << dirZ << number;
  } else {
    ar >> x >> y >> z >> dirX >> dirY >> dirZ >> number;
  }
}

void DigitisedPoint::bodyTail(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << x << y << z << dirX << dirY << dirZ;
    for (double v : auxValue) ar << v;
    for (int i = 0; i < 3; ++i) ar << vectorA[i] << vectorB[i] << vectorC[i];
    for (BYTE f : flag) ar << f;
    ar << name;
  } else {
    ar >> x >> y >> z >> dirX >> dirY >> dirZ;
    for (double& v : auxValue) ar >> v;
    for (int i = 0; i < 3; ++i) ar >> vectorA[i] >> vectorB[i] >> vectorC[i];
    for (BYTE& f : flag) ar >> f;
    ar >> name;
  }
}

bool DigitisedPoint::header(CArchive& ar) {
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

// CLxyzRxyz

CLxyzRxyz::CLxyzRxyz() { zeroPt(); }
CLxyzRxyz::CLxyzRxyz(const CLxyzRxyz&) = default;
CLxyzRxyz& CLxyzRxyz::operator=(const CLxyzRxyz&) = default;
CLxyzRxyz::~CLxyzRxyz() = default;

int CLxyzRxyz::zeroPt() {
  status = 0;
  zeroFields();
  return 1;
}

int CLxyzRxyz::isSamePt(const CLxyzRxyz* a, const CLxyzRxyz* b) { return samePosition(a, b); }

int CLxyzRxyz::serialize(CArchive& ar) {
  shortRecord(ar, status);
  return 1;
}

int CLxyzRxyz::serializex(CArchive& ar) {
  if (!header(ar)) return 0;
  return serialize202111(ar);
}

int CLxyzRxyz::serialize202111(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << status << auxCode;
    bodyTail(ar);
    return 1;
  }
  // Read into a copy, so a record that ends early leaves this one as it was.
  CLxyzRxyz read(*this);
  ar >> read.status >> read.auxCode;
  read.bodyTail(ar);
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
  zeroFields();
  return 1;
}

int CPhRxFloatSet::isSamePt(const CPhRxFloatSet* a, const CPhRxFloatSet* b) { return samePosition(a, b); }

int CPhRxFloatSet::serialize(CArchive& ar) {
  shortRecord(ar, receiver);
  return 1;
}

int CPhRxFloatSet::serializex(CArchive& ar) {
  if (!header(ar)) return 0;
  return serialize202111(ar);
}

int CPhRxFloatSet::serialize202111(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << auxCode << receiver;
    bodyTail(ar);
    return 1;
  }
  CPhRxFloatSet read(*this);
  ar >> read.auxCode >> read.receiver;
  read.bodyTail(ar);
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
