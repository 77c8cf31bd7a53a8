// The channel geometry record's mapping from channel type codes to geometry kinds.
#include "core/sensors/electric/Geom.h"

int CGeomqv::geomTypeOfChannelType(int code) {
  if (code == 100) return geomMEGSensor;
  if (code >= 300 && code <= 352) return geomEEGElectrode;
  if (code == 602) return geomStimTrig;
  if (code == 632) return geomMisceSensor;
  if (code == 900) return geomAccelerator;
  if (code == 420) return geomNone;
  return -1;
}
