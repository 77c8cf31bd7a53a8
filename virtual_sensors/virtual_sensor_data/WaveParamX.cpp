// The archive form of WAVE_PARAMX.
#include "virtual_sensors/virtual_sensor_data/WaveParamX.h"

#include "afx/Archive.h"

int serializeWaveParamX(CArchive& ar, WAVE_PARAMX& r) {
  if (ar.IsStoring()) {
    // The loading branch must keep this order exactly. Two ints of 4 bytes, five doubles (40) and
    // three interleaved triples (72) make the 120 bytes.
    ar << r.count << r.reserved << r.kurtosis << r.skewness << r.variance << r.standardDeviation << r.rms;
    for (int i = 0; i < 3; ++i) ar << r.reservedTriple[i] << r.valueTriple[i] << r.absTriple[i];
  } else {
    ar >> r.count >> r.reserved >> r.kurtosis >> r.skewness >> r.variance >> r.standardDeviation >> r.rms;
    for (int i = 0; i < 3; ++i) ar >> r.reservedTriple[i] >> r.valueTriple[i] >> r.absTriple[i];
  }
  return 1;
}
