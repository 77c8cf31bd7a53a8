// SQUID pick-up coil: reset, unit conversions and the "MEGCOILQV" archive record.
#include "core/sensors/magnetic/MagCoil.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"

#include <algorithm>

namespace {

// The store branch of serializeqv writes this number and then calls the 20211230 body by name, so
// a new layout needs a new number, its own body, a changed call there and a case in the load
// switch.
constexpr int kVersionWritten = 20211230;

void zero4(double* v) { std::fill(v, v + 4, 0.0); }

}  // namespace

CMagCoil::CMagCoil() { reset(); }

int CMagCoil::reset() {
  coilTurns = 0;
  coilArea = 0;
  magApha = 0;
  coilRadius = 0;
  auxInt1 = 0;
  ptsReady = 0;
  coilShape = 0;
  unitScale = 1.0;
  coilName = "Coil";
  for (double* v : {vctXYRD, posP4, oriP4, nmlDirXYZW, rotAxis, auxP4a}) zero4(v);
  rotAngleRad = 0;
  rotAngleDeg = 0;
  for (int r = 0; r < 4; ++r) coilB12Pts[r] = BscMagSnsPoint{};
  return 1;
}

// Scales the first three elements of posP4 and leaves the fourth, the orientations and coilRadius
// as they were. With factor 10 a position of 0.5 becomes 5 and unitScale reads 10.
int CMagCoil::scaleUnits(double factor) {
  for (int k = 0; k < 3; ++k) posP4[k] *= factor;
  coilArea *= factor;
  // The value is also a marker: a coil whose unitScale equals kCtfUnitScale is taken as CTF
  // geometry when the sensor picks its flux sign, so another unit conversion must not use the
  // factor 10.
  unitScale = factor;
  ptsReady = 0;
  return 1;
}

int CMagCoil::convertCTFm2qvCm() { return scaleUnits(kCtfUnitScale); }

int CMagCoil::convertNeuromagM2mm() { return scaleUnits(1000); }

int CMagCoil09File::serializeqv(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("MEGCOILQV") << kVersionWritten;
    serialize20211230(ar);
    ar.Flush();
    return 1;
  }
  CString tag;
  ar >> tag;
  if (tag != "MEGCOILQV") {
    AfxMessageBox("The opened file is not MEG file or corrupted!", MB_OK);
    return 0;
  }
  int version = 0;
  ar >> version;
  // Fields that an older body does not hold keep the values the coil had before the load.
  switch (version) {
    case 20080102: return serialize20080102(ar);
    case 20091117: return serialize20091117(ar);
    case 20140513: return serialize20140513(ar);
    case 20211230: return serialize20211230(ar);
    default:
      // The body of an unknown version cannot be skipped, so whatever encloses this record
      // must stop reading: report the failure.
      AfxMessageBox("Wrong file format!!?", MB_OK);
      return 0;
  }
}

// The store and load lists must name the same fields in the same order, because the record carries
// no field names.
int CMagCoil09File::serialize20211230(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << auxInt1 << coilRadius << coilArea << coilTurns << magApha << unitScale << coilShape << coilName
       << ptsReady << auxReal1 << auxReal2 << rotAngleRad << rotAngleDeg;
  } else {
    ar >> auxInt1 >> coilRadius >> coilArea >> coilTurns >> magApha >> unitScale >> coilShape >> coilName >>
        ptsReady >> auxReal1 >> auxReal2 >> rotAngleRad >> rotAngleDeg;
  }
  // The order of this table is part of the file format, and the count passed below must match its
  // length.
  double* const vectors[] = {posP4, oriP4, nmlDirXYZW, rotAxis, vctXYRD, auxP4a, auxP4b, auxP4c, auxP4d};
  serializeInterleaved(ar, vectors, 9);
  serializePointTable(ar, coilB12Pts);
  return 1;
}

int CMagCoil09File::serialize20140513(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << auxInt1 << coilRadius << coilArea << coilTurns << magApha << unitScale << coilShape << coilName
       << ptsReady << auxReal1 << auxReal2;
  } else {
    ar >> auxInt1 >> coilRadius >> coilArea >> coilTurns >> magApha >> unitScale >> coilShape >> coilName >>
        ptsReady >> auxReal1 >> auxReal2;
  }
  // One vector fewer than in 20211230: rotAxis is not in this body, and neither are the two
  // rotation angles.
  double* const vectors[] = {posP4, oriP4, nmlDirXYZW, vctXYRD, auxP4a, auxP4b, auxP4c, auxP4d};
  serializeInterleaved(ar, vectors, 8);
  serializePointTable(ar, coilB12Pts);
  return 1;
}

int CMagCoil09File::serialize20091117(CArchive& ar) {
  if (ar.IsStoring()) {
    // The scalars come in another order than in the later bodies, and magApha, auxReal1 and
    // auxReal2 are not stored.
    ar << coilTurns << coilArea << coilRadius << unitScale << auxInt1 << coilShape << coilName;
  } else {
    ar >> coilTurns >> coilArea >> coilRadius >> unitScale >> auxInt1 >> coilShape >> coilName;
  }
  double* const vectors[] = {posP4, oriP4, nmlDirXYZW, vctXYRD, auxP4a};
  serializeInterleaved(ar, vectors, 5);
  serializePointTable(ar, coilB12Pts);
  // These versions do not say whether the stored points were placed for the stored
  // geometry; a flag left from before the load must not vouch for them.
  if (ar.IsLoading()) ptsReady = 0;
  return 1;
}

// Both versions share one layout, so this load also ends with ptsReady at 0.
int CMagCoil09File::serialize20080102(CArchive& ar) { return serialize20091117(ar); }
