// The resource numbers of the OpenGL coherence windows: commands of their menu, controls of the
// settings window and of the sensor settings dialog, and the mouse-mode cursors.
#pragma once

#include "afx/Types.h"

namespace cohmap {

enum : UINT {
  kMenu = 9901,
  kCmdNormal = 32771,
  kCmdRotate = 32772,
  kCmdZoom = 32773,
  kCmdPickSensor = 32774,
  kCmdSensorSize = 32775,
  kCmdLineWidth = 32776,
  kCmdCheckCoherence = 32778,
  kCmdDefaultCoherence = 32779,
  kCmdCheckLoci = 32780,
  kCmdUpdateData = 32781,
  kCmdSetupSensor = 32782,
  // the settings window
  kMapControl = 1000,
  kMarkSelect = 1001,
  kFiducial = 1002,
  kApply = 1005,
  kAnimate = 1006,
  kTotalCoherences = 1007,
  kTotalFrequencyBands = 1008,
  kRange = 1011,
  kTotalTimePoints = 1013,
  kLoci = 1017,
  kLociColor = 1018,
  kAutofitColor = 2003,
  kThresholdN = 2004,
  kThresholdP = 2005,
  kCoherence = 2006,
  kAutofitPlace = 2008,
  kCoherenceColor = 2009,
  kCurrent = 2015,
  kTime = 2016,
  kFrequency = 2017,
  kRatioN = 2018,
  kRatioP = 2019,
  // the sensor settings dialog
  kMinimum = 2007,
  kSensors = 2010,
  kSensorColor = 2011,
  kContourmap = 2012,
  kContourmapColor = 2013,
  kMaximum = 2014,
  kNegative = 2020,
  kPositive = 2021,
  kCheckDataRange = 1014,
  kCheckSensorPosition = 1015,
  kSensorApply = 1016,
  // cursors
  kCursorZoom = 2002,
  kCursorRotate = 2003,
  kCursorPick = 2004,
};

}  // namespace cohmap
