// SQUID hardware model: reset, the partial assignment of the complete class and its record.
#include "core/sensors/magnetic/MegSquid.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"

#include <algorithm>

namespace {

constexpr int kVersionWritten = 20190201;

}  // namespace

CMegSquid::CMegSquid() : reserveCount(0), coilCount(0), currentCoil(0) { resetSensors(); }

int CMegSquid::resetSensors() {
  resetBasis(true);
  coilCount = 0;
  currentCoil = 0;
  for (int i = 0; i < kBankSize; ++i) {
    dewarCoils[i].reset();
    headCoils[i].reset();
    workCoils[i].reset();
  }
  return 1;
}

int CMegSquid09File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("MSQUIDQV") << kVersionWritten;
    return serialize20190201(ar);
  }
  CString tag;
  ar >> tag;
  if (tag != "MSQUIDQV") {
    AfxMessageBox("The opened file is not MEG file or corrupted!", MB_OK);
    return 0;
  }
  int version = 0;
  ar >> version;
  if (version == kVersionWritten) return serialize20190201(ar);
  AfxMessageBox("Wrong MSQUID file format!!?", MB_OK);
  return 0;
}

int CMegSquid09File::serialize20190201(CArchive& ar) {
  serializeBasis(ar, true);
  if (ar.IsStoring()) {
    ar << reserveCount << coilCount << currentCoil;
  } else {
    ar >> reserveCount >> coilCount >> currentCoil;
    // A stored count of 2^31 would make every loop over the coils run two billion empty steps;
    // the current coil stays as stored (every use of it checks it against the bank).
    coilCount = std::clamp(coilCount, 0, kBankSize);
  }
  for (int i = 0; i < kBankSize; ++i) {
    for (CMagCoilqv* coil : {&dewarCoils[i], &headCoils[i], &workCoils[i]}) {
      // A coil record that was refused leaves the stream inside its body.
      if (!coil->serializeqv(ar) && ar.IsLoading()) return 0;
    }
  }
  return 1;
}

CMegSquidqv& CMegSquidqv::operator=(const CMegSquidqv& source) {
  if (this == &source) return *this;
  copyBasis(source, false, false, true);
  coilCount = source.coilCount;
  currentCoil = source.currentCoil;
  std::copy(source.dewarCoils, source.dewarCoils + kBankSize, dewarCoils);
  std::copy(source.headCoils, source.headCoils + kBankSize, headCoils);
  std::copy(source.workCoils, source.workCoils + kBankSize, workCoils);
  return *this;
}
