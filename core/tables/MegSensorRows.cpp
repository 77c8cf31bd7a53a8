// Turning a row of a built-in sensor set into a MEG sensor.
#include "core/tables/MegSensorSets.h"

int sensorSetRowToSensor(const MEG_OPM_NAME_POS_TYPE* row, CMEGSensorqv& sensor) {
  if (!row) return 0;
  sensor.channelType = 100;
  return sensor.setAcqSnsParam(CMEGSensor::hwOpm, 0, row, 1, 1, 1, 1);
}
