// The MEG sensor's archive record "MEGSENSORQV": the current body with its hardware model and
// the readers of the four older bodies, three of which describe SQUID sensors only.
#include "core/sensors/magnetic/MEGSensor.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "core/sensors/magnetic/MegOpm.h"
#include "core/sensors/magnetic/MegSquid.h"

#include <algorithm>

namespace {

constexpr int kVersionWritten = 20200210;
const char* const kNotSensorFile = "The opened file is not MEG sensor file or corrupted!";

// The 24 coil records of the SQUID-only bodies: dewar, head and working coil of each index.
int loadCoilBanks(CArchive& ar, CMegSquidqv& squid) {
  for (int i = 0; i < CMEGSensor::kBankSize; ++i) {
    for (CMagCoilqv* coil : {&squid.dewarCoils[i], &squid.headCoils[i], &squid.workCoils[i]}) {
      // A refused coil record leaves the stream inside its body: nothing after it fits.
      if (!coil->serializeqv(ar)) return 0;
    }
  }
  return 1;
}

// Item 12 of 20140513 and item 15 of 20091117: the sensor vectors and the model reserves.
void loadVectorsAndReserves(CArchive& ar, double* pos, double* ori, double* sph, CMegSquidqv& squid) {
  for (int k = 0; k < 4; ++k)
    ar >> pos[k] >> ori[k] >> sph[k] >> squid.reserveA[k] >> squid.reserveB[k] >> squid.reserveCode[k];
}

}  // namespace

int CMEGSensor09File::serializeqv(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("MEGSENSORQV") << kVersionWritten;
    return serialize20200210(ar) ? 1 : 0;
  }
  CString tag;
  ar >> tag;
  if (tag != "MEGSENSORQV") {
    AfxMessageBox(kNotSensorFile, MB_OK);
    return 0;
  }
  int version = 0;
  ar >> version;
  switch (version) {
    case 20080101: return serialize20080101(ar);
    case 20091117: return serialize20091117(ar);
    case 20140513: return serialize20140513(ar);
    case 20190201: return serialize20190201(ar);
    case 20200210: return serialize20200210(ar);
    default: break;
  }
  AfxMessageBox("Wrong file format!!?", MB_OK);
  return 0;
}

int CMEGSensor09File::serialize20200210(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << chnlGeomType;
    return serializeFields20190201(ar);
  }
  int geomType = 0;
  ar >> geomType;
  // Checked before anything is changed: the owning channel picks the object's class by it.
  if (!acceptsLoadedGeomType(geomType, geomMEGSensor)) {
    AfxMessageBox(kNotSensorFile, MB_OK);
    return 0;
  }
  chnlGeomType = geomType;
  return serializeFields20190201(ar);
}

int CMEGSensor09File::serialize20190201(CArchive& ar) { return serializeFields20190201(ar); }

int CMEGSensor09File::serializeFields20190201(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << backupCount << rawName << showName << auxName << channelType << sensorType << spareValue;
    for (int k = 0; k < 4; ++k) ar << snsPosP4[k] << snsOriP4[k] << locSphP4[k];
    ar << w12Evaluate << integOrder << integPoints;
    ar.WriteArray(integWeights, kIntegWeights);
    ar << hardwareType;
    CMegSquidqv* squid = getSquidModel();
    CMegOpmqv* opm = getOpmModel();
    ar << static_cast<int>(squid || opm ? 1 : 0);
    if (squid) return squid->serialize(ar) ? 1 : 0;
    if (opm) return opm->serialize(ar) ? 1 : 0;
    return 1;
  }
  cleanHardwareType();
  int points = 0;
  ar >> backupCount >> rawName >> showName >> auxName >> channelType >> sensorType >> spareValue;
  for (int k = 0; k < 4; ++k) ar >> snsPosP4[k] >> snsOriP4[k] >> locSphP4[k];
  ar >> w12Evaluate >> integOrder >> points;
  integPoints = points;  // as stored: its users take at most the weights there are
  ar.ReadArray(integWeights, kIntegWeights);
  int type = hwNone;
  int modelFlag = 0;
  ar >> type >> modelFlag;
  hardwareType = type;
  if (!modelFlag) return 1;
  if (hardwareType != hwSquid && hardwareType != hwOpm) {
    // A model record follows, but no reader knows its kind: the rest cannot be read in step.
    AfxMessageBox(kNotSensorFile, MB_OK);
    return 0;
  }
  if (useHardwareType(hwNone) < 0) return 0;
  if (CMegSquidqv* squid = getSquidModel()) return squid->serialize(ar) ? 1 : 0;
  return getOpmModel()->serialize(ar) ? 1 : 0;
}

int CMEGSensor09File::serialize20140513(CArchive& ar) {
  if (ar.IsStoring()) return 0;  // only the current body is written
  if (useHardwareType(hwSquid) < 0) return 0;
  CMegSquidqv& squid = *getSquidModel();
  ar >> backupCount >> rawName >> showName >> auxName >> channelType >> sensorType;
  ar >> squid.runNumber >> squid.scaleFactor >> squid.gainOffset >> squid.rangeLimit >> squid.properGain >>
      squid.gainFactor2 >> squid.gainFactor3 >> squid.totalGain >> squid.gradOrderNo >> squid.auxCode >>
      squid.realIdealCoefMode >> squid.adaptiveBalance >> squid.extraA >> squid.extraB;
  ar >> spareValue;
  loadVectorsAndReserves(ar, snsPosP4, snsOriP4, locSphP4, squid);
  int points = 0, count = 0, current = 0;
  ar >> w12Evaluate >> integOrder >> points;
  integPoints = points;  // as stored: its users take at most the weights there are
  ar.ReadArray(integWeights, kIntegWeights);
  ar >> count >> current;
  // A stored count of 2^31 would make every loop over the coils run two billion empty steps.
  squid.coilCount = std::clamp(count, 0, kBankSize);
  squid.currentCoil = current;  // as stored: every use of it checks it against the bank
  return loadCoilBanks(ar, squid);
}

int CMEGSensor09File::serialize20091117(CArchive& ar) { return serializeOldSquid(ar, true); }

int CMEGSensor09File::serialize20080101(CArchive& ar) { return serializeOldSquid(ar, false); }

int CMEGSensor09File::serializeOldSquid(CArchive& ar, bool withWeights) {
  if (ar.IsStoring()) return 0;  // only the current body is written
  if (useHardwareType(hwSquid) < 0) return 0;
  CMegSquidqv& squid = *getSquidModel();
  int discardedType = 0, count = 0, current = 0;
  ar >> rawName >> showName >> auxName >> backupCount >> discardedType >> squid.runNumber;
  ar >> squid.properGain >> squid.gainFactor2 >> squid.gainFactor3 >> squid.gainOffset;
  ar >> count >> current >> squid.gradOrderNo >> squid.auxCode >> squid.rangeLimit >> squid.totalGain;
  // A stored count of 2^31 would make every loop over the coils run two billion empty steps.
  squid.coilCount = std::clamp(count, 0, kBankSize);
  squid.currentCoil = current;  // as stored: every use of it checks it against the bank
  ar >> squid.realIdealCoefMode >> squid.adaptiveBalance >> sensorType >> squid.extraA >> squid.extraB >> spareValue;
  loadVectorsAndReserves(ar, snsPosP4, snsOriP4, locSphP4, squid);
  if (!loadCoilBanks(ar, squid)) return 0;
  if (!withWeights) return 1;
  int points = 0;
  ar >> points;
  integPoints = points;  // as stored: its users take at most the weights there are
  ar.ReadArray(integWeights, kIntegWeights);
  return 1;
}
