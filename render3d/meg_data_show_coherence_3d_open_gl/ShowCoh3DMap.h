// The OpenGL coherence map, CShowCoh3DMap <- CShowCoh3DMap01Sensor: the display settings of the
// coherence window and the immediate-mode drawing of a dataset's sensors (spheres coloured by
// their value, triangle fans to the sensors within reach), the working fiducials, the select
// mark, lines and link cylinders. Everything draws into the caller's current compatibility
// context; the map owns none.
#pragma once

#include "render3d/gl/GLPoint.h"
#include "render3d/gl/GLmaterialqv.h"
#include "render3d/gl/Index2ColorOpenGLqv.h"

class CFiduciaryPtqv;
class CMDTrialqv;
class CMEGDataqv;
class CSnsCohFaceqv;

class CShowCoh3DMap {
 public:
  CShowCoh3DMap() = default;
  CShowCoh3DMap(const CShowCoh3DMap&) = default;
  CShowCoh3DMap& operator=(const CShowCoh3DMap&) = default;

  // Binds the dataset and its current trial, and the trial's sensor coherence facade when it has
  // a trial; a null dataset clears the trial. 1.
  int setMEGDataqv(CMEGDataqv* data);
  // Refreshes the trial and the coherence facade from the bound dataset. Null.
  void* getCohDataqv(int);
  // Thresholds -0.88 and 0.88, steps -0.12 / 380 and 0.12 / 380. 1.
  int defaultCohDataRange();
  // The ramp colour of a coherence value as emission, specular and current colour: 2 from the
  // positive ramp, 1 from the negative one, 0 the neutral colour.
  int _setCoherenceColor(double value);

  // A cylinder of the link radius from p1 to p2 (16 slices, 16 stacks); 0 for two equal points.
  int _01drawCylinderBetween2Pts(double x1, double y1, double z1, double x2, double y2, double z2);
  // One line segment, each vertex its own normal. 1.
  int _02drawline(double x1, double y1, double z1, double x2, double y2, double z2);
  // A GLU sphere of 15 slices and 10 stacks. 1.
  int _03drawSphere(double x, double y, double z, double r);
  // A sphere at an active point in the colour (lower 24 bits, red lowest); 0 for a missing or
  // inactive point.
  int _04drawFiduciaryPt3D(CFiduciaryPtqv* point, unsigned long colour, double r);
  // White, line width 6: the squares at z +- d and the faces at y +- d of the cube around the
  // point. 1.
  int _05drawSelectMark(double x, double y, double z, double d);
  // The working MEG fiducials in the order 1, 2, 0, 4, 3, 5; 0 without dataset or set.
  int drawFiducial();

  // No work; each 1.
  int checkCohDataRange() { return 1; }
  int checkLoci() { return 1; }
  int drawCohLoci() { return 1; }
  int drawCoherence() { return 1; }
  int pickCohLoci() { return 1; }

  // The position a stored one is drawn at: minus the centre while the centre flag is set.
  void drawnPosition(const double in[3], double out[3]) const;

  int coherence = 1;        // "Coherence"
  int coherenceColor = 0;   // "Coherence Color"
  int loci = 1;             // "Loci"
  int lociColor = 0;        // "Loci Color"
  int centerFlag = 0;       // "Autofit  Place": positions relative to the centre
  int autofitColor = 0;     // "Autofit Color"
  int fiducialFlag = 0;     // draw the fiducials with the sensors
  int* markSelect = nullptr;  // the owning window's "Mark Select..." flag; not owned
  int spectrumFlag = 0;     // values from spectra (1) or waveforms (0)
  double sensorRadius = 6.0;
  double center[3] = {0, 0, 0};
  CIndex2ColorOpenGLqv colorRamps;  // warm: positive, cool: negative
  CGLPointqv point;
  CGLmaterialqv1Face material;
  CMEGDataqv* dataset = nullptr;  // not owned
  CMDTrialqv* trial = nullptr;    // not owned
  double cohThresholdN = -0.88;
  double cohThresholdP = 0.88;
  double cohStepN = 0.01;
  double cohStepP = 0.01;
  double fiducialRadius = 7.0;
  double linkRadius = 2.0;  // "Line Width"
  double rangeMin = -1.0;
  double rangeMax = 1.0;
  CSnsCohFaceqv* cohFace = nullptr;  // not owned
  int spectrumClass = 0;             // 0 active, 1 control, 2 result

 protected:
  // The colour of `value` by the thresholds and steps, from the two ramps.
  int setRampColor(double value, double thresholdN, double thresholdP, double stepN, double stepP);
  // Front ambient and diffuse grey, emission, specular and current colour black.
  static void setDefaultMaterial();
  static void setBlackColor();
};

class CShowCoh3DMap01Sensor : public CShowCoh3DMap {
 public:
  // The ramp colour of a sensor value (the sensor thresholds and steps): 2, 1 or 0.
  int _setSensorColor(float value);
  // Minimum, maximum, half of each as thresholds and steps of a 380th of the other half, from
  // the shown channels' values; 0 without dataset, trial or spectrum trial, or
  // when no channel has a value.
  int checkSensorDataRange();
  // The centre of the box of the shown channels' positions; 0 without a trial.
  int checkSensorPosition();
  // A sphere of the sensor radius at each shown channel with a position, and the select mark
  // at the current channel. 0 without a trial or spectrum trial.
  int drawSensor();
  // A triangle fan from each shown channel to the shown channels within 60 of it. 0 as
  // drawSensor.
  int drawSensorTriFan();

  // The channel's value: its spectrum entry at the selected time and frequency (spectrum flag)
  // or its waveform at the first selected sample; false without one.
  bool sensorValue(int channel, double& value) const;
  // The channel's coil-0 position; false for a channel without an MEG sensor.
  bool sensorPosition(int channel, double position[3]) const;

  int drawSensors = 0;  // "Sensors"
  int sensorColor = 0;  // "Sensor Color"
  int drawFans = 0;     // "Contourmap"
  int fanColor = 0;     // "Contourmap Color"
  double sensorStepN = 1.0;
  double sensorStepP = 1.0;
  double sensorThresholdN = -15.0;
  double sensorThresholdP = 50.0;
  double sensorMin = -100.0;
  double sensorMax = 100.0;
  int spectrumData = 0;  // which data of a channel spectrum is read

  // Fans join sensors at most this far apart (position units).
  static constexpr double kFanReach = 60.0;

 protected:
  // Whether the map can read and draw: a trial with its spectrum trial of the spectrum class.
  bool hasValueSource() const;
  // The number of channels to walk: the dataset's channels of the current trial.
  int channelCount() const;
};
