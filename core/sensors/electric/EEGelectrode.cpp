// The EEG electrode: construction, type mapping, position look-ups, projections and the
// "EEGELECTRODESQV" archive record with all its versions.
#include "core/sensors/electric/EEGelectrode.h"

#include "core/sensors/electric/DlgSnsElectrodGeom.h"
#include "core/sensors/electric/ElectrodePositionTables.h"

#include "afx/MessageBox.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// This text is shown in two cases: when the record tag does not match, and when a loaded geometry
// kind is neither electrode nor none.
const char* const kWrongTag = "The opened file is not EEG electrodes file or corrupted!";
const char* const kWrongVersion = "Wrong file format!!?";

// The entry name, lower-cased, occurs somewhere in the lower-cased electrode name. An empty
// entry name would occur in every name, so it matches nothing.
bool nameMatches(const CString& lowerElectrodeName, const ELCTD_POS_NAME_PXYZ& entry) {
  // Without this check the first unnamed entry would end every look-up, because an empty string is
  // found at offset 0.
  if (entry.name.IsEmpty()) return false;
  CString entryName = entry.name;
  entryName.MakeLower();
  // This is a substring test, so an entry "P1" also matches an electrode named "Fp1". The order of
  // a table therefore decides which entry wins, and longer names belong before shorter ones that
  // they contain.
  return lowerElectrodeName.Find(entryName) >= 0;
}

}  // namespace

// Delegates to the default constructor so that chnlGeomType becomes geomEEGElectrode. Only the two
// angles are recorded: position stays at zero, positionSet stays 0 and auxName keeps its default.
CEEGelectrode::CEEGelectrode(CString name, double azimuth, double elevation) : CEEGelectrode() {
  electrodeName = name;
  givenName = name;
  azimuthDeg = azimuth;
  elevationDeg = elevation;
}

int CEEGelectrode::getElectrodePositionD(double& x, double& y, double& z) const {
  x = position[0];
  y = position[1];
  z = position[2];
  return 1;
}

int CEEGelectrode::flatten3Dto2D(double x, double y, double z, double& u, double& v) const {
  // 0.6 pi is 108 degrees, the polar angle that lands on radius 1. A point on the equator such as
  // (1, 0, 0) has theta = 90 degrees and gives u = 90 / 108 = 0.833, v = 0.
  const double K = 0.6 * std::numbers::pi;
  const double rho2 = x * x + y * y;
  const double r2 = rho2 + z * z;
  double theta = std::numbers::pi / 2;
  // Points with z = 0 skip the division and keep theta at 90 degrees. The origin does too, which
  // avoids 0 / 0 and maps it to (0.833, 0).
  if (rho2 < r2) {
    theta = std::asin(std::min(1.0, std::sqrt(rho2) / std::sqrt(r2)));
    // asin yields only 0 to 90 degrees, so the lower half is mirrored. For (1, 0, -1) 45 degrees
    // becomes 135, and the radius is 135 / 108 = 1.25, outside the unit circle.
    if (z < 0) theta = std::numbers::pi - theta;
  }
  const double phi = (x == 0 && y == 0) ? 0.0 : std::atan2(y, x);
  u = std::cos(phi) * theta / K;
  v = std::sin(phi) * theta / K;
  return 1;
}

void CEEGelectrode::takePosition(const ELCTD_POS_NAME_PXYZ& entry) {
  position[0] = entry.x;
  position[1] = entry.y;
  position[2] = entry.z;
  // The entry's type value as it stands (a channel type code in the built-in tables); the
  // caller gives it to the channel. channelType stays.
  electrodeType = entry.electrodeType;
  // setPosDiir and setAcqElcParam also write a position but leave this flag as it is.
  positionSet = 1;
}

// Lower-cases the electrode name once, then scans in table order. Without a match no member
// changes, which lets findAll try one table after another.
int CEEGelectrode::findPosInTable(const ELCTD_POS_NAME_PXYZ* table, int count) {
  CString lower = electrodeName;
  lower.MakeLower();
  for (int i = 0; i < count; ++i) {
    if (nameMatches(lower, table[i])) {
      takePosition(table[i]);
      return i;
    }
  }
  return -1;
}

int CEEGelectrode::findPos32() { return findPosInTable(elcPos32, elcPos32Count); }
int CEEGelectrode::findPos81() { return findPosInTable(elcPos81, elcPos81Count); }
int CEEGelectrode::findPosMe() { return findPosInTable(elcPosMe, elcPosMeCount); }
int CEEGelectrode::findPosEasyCap74() { return findPosInTable(elcPosEasyCap74, elcPosEasyCap74Count); }

int CEEGelectrode::findPosReadPea(CPtrArray* list) {
  // Callers compare with -1, since 0 is a valid index.
  if (!list) return -1;  // 0 would report a match at index 0 for a list that is not there
  CString lower = electrodeName;
  lower.MakeLower();
  const INT_PTR count = list->GetSize();
  for (INT_PTR i = 0; i < count; ++i) {
    const auto* entry = static_cast<const ELCTD_POS_NAME_PXYZ*>(list->GetAt(i));
    if (entry && nameMatches(lower, *entry)) {
      takePosition(*entry);
      return static_cast<int>(i);
    }
  }
  return -1;
}

// Stops at the first table that matches, so a later table cannot overwrite the position already
// taken. The result tells only that a match exists, not its table or index.
int CEEGelectrode::findAll() {
  if (findPosEasyCap74() != -1) return 1;
  if (findPosMe() != -1) return 1;
  if (findPos32() != -1) return 1;
  if (findPos81() != -1) return 1;
  return -1;
}

// Returns how many vectors were copied, 0 to 2; a null pointer leaves its vector unchanged. Each
// source must hold three values, and the fourth slot of position and direction is not written.
int CEEGelectrode::setPosDiir(const double* pos, const double* dir) {
  int n = 0;
  if (pos) {
    std::copy(pos, pos + 3, position);
    ++n;
  }
  if (dir) {
    std::copy(dir, dir + 3, direction);
    ++n;
  }
  return n;
}

int CEEGelectrode::setAcqElcParam(const ELCTD_POS_NAME_PXYZ* rec) {
  if (!rec) return 0;
  electrodeName = rec->name;
  givenName = rec->name;
  position[0] = rec->x;
  position[1] = rec->y;
  position[2] = rec->z;
  return 1;
}

// Codes without a case of their own fall to index 9, which electrode2channel turns into 351. So
// 310 gives 4 and comes back as 310, but 352 gives 9 and comes back as 351.
int CEEGelectrode::channel2electrode(int code) {
  switch (code) {
    case 300: return 0;
    case 301: return 1;
    case 302: return 2;
    case 303: return 3;
    case 310: return 4;
    case 320: return 5;
    case 330: return 6;
    case 340: return 7;
    case 350: return 8;
    default: return 9;
  }
}

int CEEGelectrode::electrode2channel(int index) {
  static const int codes[9] = {300, 301, 302, 303, 310, 320, 330, 340, 350};
  return (index >= 0 && index <= 8) ? codes[index] : 351;
}

double CEEGelectrode02Prcs::getRadiusFrom3DProjection(double elevation) const {
  return std::fabs((elevation - 90.0) / 90.0);
}

// The z member carries the projected radius again, not a height. Elevation 45 and azimuth 90 give
// rho = 0.5, hence x about 0, y = 0.5 and z = 0.5; name and types keep their defaults.
ELCTD_POS_NAME_PXYZ CEEGelectrode02Prcs::get2DPosition(double elevation, double azimuth) const {
  const double rho = std::fabs((elevation - 90.0) / 90.0);
  const double a = azimuth * std::numbers::pi / 180.0;
  ELCTD_POS_NAME_PXYZ p;
  p.x = rho * std::cos(a);
  p.y = rho * std::sin(a);
  p.z = rho;
  return p;
}

ELCTD_POS_NAME_PXYZ CEEGelectrode02Prcs::get3DPosition(double radius, double azimuth, double elevation) const {
  // The angle is measured from the vertex: elevation 90 gives t = 0 and the point (0, 0, radius).
  // Below 90 the sine is negative, so radius 100, azimuth 0, elevation 0 gives x = -100 and z
  // about 0.
  const double t = (elevation - 90.0) * std::numbers::pi / 180.0;
  const double a = azimuth * std::numbers::pi / 180.0;
  const double s = radius * std::sin(t);
  ELCTD_POS_NAME_PXYZ p;
  p.x = s * std::cos(a);
  p.y = s * std::sin(a);
  p.z = radius * std::cos(t);
  return p;
}

int CEEGelectrode09File::serializeqv(CArchive& ar) {
  if (ar.IsStoring()) {
    // The version number and the writer called next must change together, because a load picks its
    // reader by this number alone.
    ar << CString("EEGELECTRODESQV") << 20230101;
    return serialize20230101(ar);
  }
  CString tag;
  ar >> tag;
  if (tag != "EEGELECTRODESQV") {
    AfxMessageBox(kWrongTag);
    return 0;
  }
  int version = 0;
  ar >> version;
  switch (version) {
    case 20090701: return serialize20090701(ar);
    case 20151013: return serialize20151013(ar);
    case 20160216: return serialize20160216(ar);
    case 20161122: return serialize20161122(ar);
    case 20170725: return serialize20170725(ar);
    case 20200210: return serialize20200210(ar);
    case 20230101: return serialize20230101(ar);
    default:
      AfxMessageBox(kWrongVersion);
      return 0;
  }
}

// Values are interleaved by index: direction[0], position[0], auxVector[0], direction[1] and so
// on, 12 doubles with the auxiliary vector and 8 without. Storing and loading must keep this
// order.
void CEEGelectrode09File::serializeGroups(CArchive& ar, bool withAux) {
  for (int i = 0; i < 4; ++i) {
    if (ar.IsStoring()) {
      ar << direction[i] << position[i];
      if (withAux) ar << auxVector[i];
    } else {
      ar >> direction[i] >> position[i];
      if (withAux) ar >> auxVector[i];
    }
  }
}

// hwParam1, hwParam0, hwParam2, an unused integer (written as 0), positionSet,
// nameFromChannel, electrodeType: the tail of the 2016 versions.
void CEEGelectrode09File::serializeHwParamsAndFlags(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << hwParam1 << hwParam0 << hwParam2 << 0 << positionSet << nameFromChannel << electrodeType;
  } else {
    // The placeholder must still be read, or positionSet and the fields after it would each take
    // the value of their neighbour.
    int unused = 0;
    ar >> hwParam1 >> hwParam0 >> hwParam2 >> unused >> positionSet >> nameFromChannel >> electrodeType;
  }
}

void CEEGelectrode09File::serializeSeeg(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << auxInt << seegProbeId << seegContactId;
  } else {
    ar >> auxInt >> seegProbeId >> seegContactId;
  }
}

// The oldest layout. Members that a version does not carry, here auxVector among others, keep the
// values they had before the load.
int CEEGelectrode09File::serialize20090701(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << impedance;
    serializeGroups(ar, false);
    ar << digitizerId << electrodeName << givenName;
  } else {
    ar >> impedance;
    serializeGroups(ar, false);
    ar >> digitizerId >> electrodeName >> givenName;
  }
  return 1;
}

int CEEGelectrode09File::serialize20151013(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << impedance;
    serializeGroups(ar, true);
    ar << digitizerId << electrodeName << givenName;
  } else {
    ar >> impedance;
    serializeGroups(ar, true);
    ar >> digitizerId >> electrodeName >> givenName;
  }
  return 1;
}

// Later versions are built by calling earlier ones, so a change to the layout of 20151013 would
// also shift this version and 20161122.
int CEEGelectrode09File::serialize20160216(CArchive& ar) {
  serialize20151013(ar);
  serializeHwParamsAndFlags(ar);
  return 1;
}

int CEEGelectrode09File::serialize20161122(CArchive& ar) {
  serialize20160216(ar);
  serializeSeeg(ar);
  return 1;
}

// Cannot reuse 20161122, because auxName sits between givenName and the hardware parameters.
int CEEGelectrode09File::serialize20170725(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << impedance;
    serializeGroups(ar, true);
    ar << digitizerId << electrodeName << givenName << auxName;
  } else {
    ar >> impedance;
    serializeGroups(ar, true);
    ar >> digitizerId >> electrodeName >> givenName >> auxName;
  }
  serializeHwParamsAndFlags(ar);
  serializeSeeg(ar);
  return 1;
}

// Fields 1 to 13 of 20230101, after chnlGeomType: impedance, the groups, digitizerId, the three
// names, positionSet, nameFromChannel, electrodeType and the SEEG numbers.
void CEEGelectrode09File::serialize20200210Fields(CArchive& ar) {
  // hwParam0 to hwParam2 are not part of this layout, so a load leaves them as they were.
  if (ar.IsStoring()) {
    ar << impedance;
    serializeGroups(ar, true);
    ar << digitizerId << electrodeName << givenName << auxName << positionSet << nameFromChannel << electrodeType;
  } else {
    ar >> impedance;
    serializeGroups(ar, true);
    ar >> digitizerId >> electrodeName >> givenName >> auxName >> positionSet >> nameFromChannel >> electrodeType;
  }
  serializeSeeg(ar);
}

int CEEGelectrode09File::serialize20200210(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << chnlGeomType;
  } else {
    // Read into a local first, so that a refused kind leaves the electrode unchanged. Only 2
    // (electrode) and 0 (none) pass.
    int geomType = 0;
    ar >> geomType;
    if (!acceptsLoadedGeomType(geomType, geomEEGElectrode)) {
      AfxMessageBox(kWrongTag);
      return 0;
    }
    chnlGeomType = geomType;
  }
  serialize20200210Fields(ar);
  return 1;
}

int CEEGelectrode09File::serialize20230101(CArchive& ar) {
  // A refused kind must end the load here, before the hardware fields are read into the members.
  if (!serialize20200210(ar)) return 0;
  if (ar.IsStoring()) {
    ar << hwName0 << hwName1 << comPort << ipAddress << hwParam3 << hwParam4 << hwParam5;
  } else {
    ar >> hwName0 >> hwName1 >> comPort >> ipAddress >> hwParam3 >> hwParam4 >> hwParam5;
  }
  return 1;
}

CEEGelectrodeqv& CEEGelectrodeqv::operator=(const CEEGelectrodeqv& other) {
  if (this == &other) return *this;
  // The base assignment overwrites the geometry part too, so it is saved here and put back
  // afterwards. The target thus keeps its own hardware names, port, address and parameters,
  // whereas the copy constructor takes those of the source.
  const CGeomqv keep = *this;
  CEEGelectrode09File::operator=(other);
  static_cast<CGeomqv&>(*this) = keep;
  chnlGeomType = other.chnlGeomType;
  return *this;
}

// The dialog works on this electrode itself: a type choice reaches it at once, name, position
// and direction on "Apply" and "OK"; whatever reached it stays when the dialog is cancelled.
int CEEGelectrodeqv::setupElectrode() {
  CDlgSnsElectrodGeom dlg(nullptr);
  // The dialog gets a pointer, not a copy, so this electrode must stay alive until DoModal
  // returns.
  dlg.editElectrode = this;
  return dlg.DoModal() == IDOK ? 1 : 0;
}
