// CTopographicWaveMap: what the topographic wave dialogs and the facade use of the contour-map
// control that draws the waves, so that the dialogs hold the control through it.
// CTopographicWaveMapOf<Map> forwards to a control class with the contour-map control's
// members and operations (CStaticContourMapqv); tests give the dialogs a control of their own.
#pragma once

#include "afx/Geometry.h"
#include "afx/Types.h"

#include <memory>

class CMEGDataqv;
class CMDTrialqv;
class CArrayMEDataSetqv;
class CPen;
class CWnd;

class CTopographicWaveMap {
 public:
  virtual ~CTopographicWaveMap() = default;

  // The control's window, bound to the dialog's static control by the dialog's data exchange.
  virtual CWnd& window() = 0;

  // Settings of the control.
  virtual int& channelType() = 0;
  virtual int& waveMode() = 0;
  virtual int& colourMode() = 0;
  virtual int& autoLevel() = 0;
  virtual int& showSensors() = 0;
  virtual int& showSensorNames() = 0;
  virtual int& mirrorX() = 0;
  virtual int& sensorRadius() = 0;
  virtual int& showTimeInfo() = 0;
  virtual int& workMode() = 0;
  virtual int& sensorPenWidth() = 0;
  virtual int& spatialNameColours() = 0;
  virtual int& nameLength() = 0;
  virtual int& wavesFromSensor() = 0;
  virtual INT64& waveBegin() = 0;
  virtual INT64& waveEnd() = 0;
  virtual double& waveTimeZoom() = 0;
  virtual double& waveAmplitudeZoom() = 0;
  virtual CPen& wavePen() = 0;
  virtual CPen& waveColourPen() = 0;
  virtual CMEGDataqv* megData() = 0;
  virtual CMDTrialqv* trial() = 0;

  // Operations.
  virtual int setDrawMEGData(CArrayMEDataSetqv* list) = 0;
  virtual int updateMEGData() = 0;
  virtual int releaseMemoryDC() = 0;
  virtual int resetField() = 0;
  virtual int resetGrid() = 0;
  virtual int rebuildMap() = 0;
  virtual int computeGridValues() = 0;
  virtual int project2DPlane(int type, int force) = 0;
  virtual int setSensorSize(int radius) = 0;
  virtual int chooseSensorNameFont() = 0;
  virtual int pickSensor(CPoint point, bool mirror, bool toggleSelect, bool toggleShow) = 0;
  virtual int showContextMenu(CPoint screenPoint, CPoint clientPoint) = 0;
};

template <class Map>
class CTopographicWaveMapOf : public CTopographicWaveMap {
 public:
  Map map;

  CWnd& window() override { return map; }
  int& channelType() override { return map.channelType; }
  int& waveMode() override { return map.waveMode; }
  int& colourMode() override { return map.colourMode; }
  int& autoLevel() override { return map.autoLevel; }
  int& showSensors() override { return map.showSensors; }
  int& showSensorNames() override { return map.showSensorNames; }
  int& mirrorX() override { return map.mirrorX; }
  int& sensorRadius() override { return map.sensorRadius; }
  int& showTimeInfo() override { return map.showTimeInfo; }
  int& workMode() override { return map.workMode; }
  int& sensorPenWidth() override { return map.sensorPenWidth; }
  int& spatialNameColours() override { return map.spatialNameColours; }
  int& nameLength() override { return map.nameLength; }
  int& wavesFromSensor() override { return map.wavesFromSensor; }
  INT64& waveBegin() override { return map.waveBegin; }
  INT64& waveEnd() override { return map.waveEnd; }
  double& waveTimeZoom() override { return map.waveTimeZoom; }
  double& waveAmplitudeZoom() override { return map.waveAmplitudeZoom; }
  CPen& wavePen() override { return map.wavePen; }
  CPen& waveColourPen() override { return map.waveColourPen; }
  CMEGDataqv* megData() override { return map.megData; }
  CMDTrialqv* trial() override { return map.trial; }
  int setDrawMEGData(CArrayMEDataSetqv* list) override { return map.setDrawMEGData(list); }
  int updateMEGData() override { return map.updateMEGData(); }
  int releaseMemoryDC() override { return map.releaseMemoryDC(); }
  int resetField() override { return map.resetField(); }
  int resetGrid() override { return map.resetGrid(); }
  int rebuildMap() override { return map.rebuildMap(); }
  int computeGridValues() override { return map.computeGridValues(); }
  int project2DPlane(int type, int force) override { return map.project2DPlane(type, force); }
  int setSensorSize(int radius) override { return map.setSensorSize(radius); }
  int chooseSensorNameFont() override { return map.chooseSensorNameFont(); }
  int pickSensor(CPoint point, bool mirror, bool toggleSelect, bool toggleShow) override {
    return map.pickSensor(point, mirror, toggleSelect, toggleShow);
  }
  int showContextMenu(CPoint screenPoint, CPoint clientPoint) override {
    return map.showContextMenu(screenPoint, clientPoint);
  }
};

namespace wave2d {
using TopographicWaveMapMaker = std::unique_ptr<CTopographicWaveMap> (*)();
// Sets what makes the control of the facade's topographic wave dialogs (tests give them a
// control of their own); the previous maker. Without one (null) the facade's dialogs get the
// library's contour-map control, CTopographicWaveMapOf<CStaticContourMapqv>.
TopographicWaveMapMaker setTopographicWaveMapMaker(TopographicWaveMapMaker maker);
// A new control from the maker, or the contour-map control without one; null when the maker
// gives none.
std::unique_ptr<CTopographicWaveMap> makeTopographicWaveMap();
}  // namespace wave2d
