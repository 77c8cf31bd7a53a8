// OPM vapour cell: reset, the geometry-only assignment and the "AMOPMQV" archive record.
#include "core/sensors/magnetic/MagVapor.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"

#include <algorithm>

namespace {

// Clears, copies and archives a vapour cell. A store writes the tag, the version and the current
// body; a load reads tag and version first and picks the body reader that matches, so the field
// order of both layouts has to stay as it is. A reset, a completed load and an assignment from
// another cell all leave ptsReady at 0, so the integration points must be placed again afterwards.
constexpr int kVersionWritten = 20211230;

void zero4(double* v) { std::fill(v, v + 4, 0.0); }
void copy4(double* to, const double* from) { std::copy(from, from + 4, to); }

}  // namespace

CMagVapor::CMagVapor() : vaporAux0(0), vaporAux1(0), vaporAux2(0) { reset(); }

int CMagVapor::reset() {
  vaporAux1 = 0;
  vaporAux2 = 0;
  coilName = "OPM";
  // auxP4b, auxP4c and auxP4d are not in this list, so a reset cell still holds their earlier
  // values.
  for (double* v : {vctXYRD, posP4, oriP4, nmlDirXYZW, rotAxis, auxP4a}) zero4(v);
  rotAngleRad = 0;
  rotAngleDeg = 0;
  for (int r = 0; r < 4; ++r) vaporPointTable[r] = BscMagSnsPoint{};
  ptsReady = 0;
  return 1;
}

int CMagVapor09File::serializeqv(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("AMOPMQV") << kVersionWritten;
    return serialize20211230(ar);
  }
  CString tag;
  ar >> tag;
  if (tag != "AMOPMQV") {
    AfxMessageBox("The opened file is not MEG file or corrupted!", MB_OK);
    return 0;
  }
  int version = 0;
  ar >> version;
  switch (version) {
    case 20190121: return serialize20190121(ar);
    case 20211230: return serialize20211230(ar);
    default:
      // An unknown body cannot be skipped: the enclosing record has to stop here.
      AfxMessageBox("Wrong AMOPM file format!!?", MB_OK);
      return 0;
  }
}

int CMagVapor09File::serialize20211230(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << vaporAux1 << coilName << vaporAux2 << rotAngleRad << rotAngleDeg;
  } else {
    ar >> vaporAux1 >> coilName >> vaporAux2 >> rotAngleRad >> rotAngleDeg;
  }
  // One list serves both directions, so its order is part of the archive format: swapping two
  // entries would put the values of existing records into the wrong vectors.
  double* const vectors[] = {posP4, oriP4, nmlDirXYZW, rotAxis, vctXYRD, auxP4a, auxP4b, auxP4c, auxP4d};
  serializeInterleaved(ar, vectors, 9);
  serializePointTable(ar, vaporPointTable);
  // The record does not hold the integration points, so those kept from before the load
  // belong to another geometry.
  if (ar.IsLoading()) ptsReady = 0;
  return 1;
}

// This layout has no rotation: rotAngleRad, rotAngleDeg and rotAxis are absent, which leaves eight
// vectors instead of nine. After such a load those three still hold what the cell had before.
int CMagVapor09File::serialize20190121(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << vaporAux1 << coilName << vaporAux2;
  } else {
    ar >> vaporAux1 >> coilName >> vaporAux2;
  }
  double* const vectors[] = {posP4, oriP4, nmlDirXYZW, vctXYRD, auxP4a, auxP4b, auxP4c, auxP4d};
  serializeInterleaved(ar, vectors, 8);
  serializePointTable(ar, vaporPointTable);
  if (ar.IsLoading()) ptsReady = 0;
  return 1;
}

CMagVaporqv& CMagVaporqv::operator=(const CMagVaporqv& source) {
  if (this == &source) return *this;
  vaporAux1 = source.vaporAux1;
  coilName = source.coilName;
  vaporAux2 = source.vaporAux2;
  copy4(posP4, source.posP4);
  copy4(oriP4, source.oriP4);
  copy4(nmlDirXYZW, source.nmlDirXYZW);
  copy4(rotAxis, source.rotAxis);
  copy4(vctXYRD, source.vctXYRD);
  copy4(auxP4a, source.auxP4a);
  copy4(auxP4b, source.auxP4b);
  copy4(auxP4c, source.auxP4c);
  copy4(auxP4d, source.auxP4d);
  std::copy(source.vaporPointTable, source.vaporPointTable + kPointRows, vaporPointTable);
  ptsReady = 0;
  return *this;
}
