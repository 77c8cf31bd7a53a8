// The OpenGL 3D contour map of one MEG dataset, CShow3DCntMap ... CShow3DCntMapqv: a coloured
// triangle fan per sensor joining it with its nearest neighbours in angle order, a sphere per sensor, a wire box
// around the selected channel and the fiducial points. Three kinds of value: the sample at the
// selection start (time domain), one frequency bin (frequency) or one time-frequency element
// (spectral). The map owns no context: callers make one current and call the drawing inside
// their frame.
#pragma once

#include "render3d/gl/GLPoint.h"
#include "render3d/gl/GLmaterialqv.h"
#include "render3d/gl/Index2ColorOpenGLqv.h"

#include <vector>

class CFiduciaryPtqv;
class CMDChannelqv;
class CMDTrialqv;
class CMEGDataqv;
class CSpctmTrialqv;

class CShow3DCntMap {
 public:
  // Neighbours farther than this from a sensor (coil position units) are not joined to it.
  static constexpr double kNeighbourDistance = 60.0;
  // A fan keeps at most this many nearest neighbours.
  static constexpr int kMaxNeighbours = 8;

  CShow3DCntMap() = default;
  CShow3DCntMap(const CShow3DCntMap&) = default;
  CShow3DCntMap& operator=(const CShow3DCntMap&) = default;
  virtual ~CShow3DCntMap() = default;

  // Recompute centre, thresholds and steps from the bound trial; 0 without trial (or spectrum).
  int _checkSensorPosVlm();
  int _checkSensorPosVlmFrqc();
  int _checkSensorPosVlmSpctm();

  int drawSensorMapTriFan();
  int drawSensorMapTriFanFrqc();
  int drawSensorMapTriFanSpctm();

  int drawSensors();
  int drawSensorsFrqc();
  int drawSensorsSpctm();

  // The spheres of the sensors with samples, each under its channel index as selection name.
  int pickSensor();

  // 2 a colour of the positive table, 1 of the negative table, 0 the neutral band.
  int _setColor(float value);
  int _drawSphere(double x, double y, double z, double radius);
  int _drawSelectMark(double x, double y, double z, double half);
  int _pickCube(double, double, double, double) { return 1; }

  double centerX = 0, centerY = 0, centerZ = 0;
  double lowerStep = 0;
  double upperStep = 0;
  double upperThreshold = 0;  // "Max"
  double lowerThreshold = 0;  // "Min"
  double sensorSize = 9.0;
  int showSensors = 1;      // "Sensors"
  int colorSensors = 1;     // "Sensor Act"
  int showMap = 1;          // "Contourmap"
  int colorMap = 1;         // "Contour Act"
  int autofitPlace = 1;     // "Autofit  Place"
  int autofitColor = 1;     // "Autofit Color"
  int* markFlag = nullptr;  // "Mark Selection" of the time-domain window; read only
  int spectrumKind = 0;     // 0 active, 1 control, 2 result
  int spectrumDataKind = 0;
  CIndex2ColorOpenGLqv colorTables;
  CGLPointqv point;
  CGLmaterialqv1Face material;
  CMEGDataqv* dataset = nullptr;  // not owned
  CMDTrialqv* trial = nullptr;    // not owned

 protected:
  enum class Kind { Time, Frequency, Spectral };
  // One map sensor: its channel index, position, and value when it has one.
  struct Sensor {
    int channel = 0;
    double x = 0, y = 0, z = 0;
    double normal[3] = {0, 0, 0};  // of the coil
    bool hasValue = false;
    float value = 0;
    bool good = true;  // may join other sensors' fans
  };

  // The map sensors of the bound trial for a kind, in channel order. Frequency and spectral:
  // only those with the spectrum and data array, unless `withoutValue`. Empty without trial (or
  // trial spectrum).
  std::vector<Sensor> mapSensors(Kind kind, bool withoutValue = false) const;
  CSpctmTrialqv* trialSpectrum() const;
  // The value of a channel for a kind; false without one.
  bool valueOf(Kind kind, CMDChannelqv* channel, float& value) const;
  // The position drawn for a stored one: minus the centre when autofit place is on.
  void drawnPosition(double x, double y, double z, float out[3]) const;
  int checkRange(Kind kind);
  int drawFans(Kind kind);
  int drawSpheres(Kind kind);
  // Thresholds from the extremes of the value over the MEG channels that have one; 1 when any.
  int autofitThresholds(Kind kind);
  static void setGreyFrontMaterial();
};

class CShow3DCntMap03Sensor : public CShow3DCntMap {
 public:
  // The dataset's six MEG work fiducials, each that is set; 0 without dataset or fiducials.
  int drawFiducial();
  // A sphere of radius at the point (shifted by the centre as the sensors are) in colour; 0
  // when the point is not set.
  int drawFiduciaryPt3D(CFiduciaryPtqv* point, unsigned long colour, double radius);
  bool getShowFiducialPts() const { return showFiducials; }
  int setShowFiducialPts(bool show) {
    showFiducials = show;
    return int(show);
  }
  double getShowFiducialPtsSize() const { return fiducialRadius; }
  int setShowFiducialPtsSize(double radius) {
    fiducialRadius = radius;
    return int(radius);
  }

  double fiducialRadius = 7.0;
  bool showFiducials = true;
};

class CShow3DCntMap06Show : public CShow3DCntMap03Sensor {
 public:
  // Sensors, map and (time domain) fiducials, each when its flag is on. 1.
  int show3DCntMap();
  int show3DCntMapFrqc();
  int show3DCntMapSpctm();
};

class CShow3DCntMapqv : public CShow3DCntMap06Show {
 public:
  // Binds the dataset and its current trial; thresholds from the samples at the selection start
  // when autofit colour is on. "setMegData Data error: sample%I64d channel:%d!" for a dataset
  // without channels or current trial. 0 without trial, else 1.
  int setMegData(CMEGDataqv* data);
  // Binds the dataset and its current trial for the frequency map; 0 without data, trial or
  // trial spectrum.
  int setMegDataFrqc(CMEGDataqv* data);
  int setMegDataSpctm(CMEGDataqv* data);
  double getSensorSize() const { return sensorSize; }
  int setSensorSize(double size) {
    sensorSize = size;
    return 1;
  }

 private:
  int bindCurrentTrial(CMEGDataqv* data);
};
