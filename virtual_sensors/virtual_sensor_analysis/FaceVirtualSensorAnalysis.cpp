// CFaceVirtualSensorAnalysisqv has no operation of its own yet; its header is all there is to it.
#include "virtual_sensors/virtual_sensor_analysis/FaceVirtualSensorAnalysis.h"
