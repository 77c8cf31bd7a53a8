// CMDTrial0SensorInfo: the trial's sensor look-ups by name, channel positions and directions, the
// extents of the measuring MEG and EEG arrays, and the filling of channels' sensor objects.
#pragma once

#include "dataset/trial/MDTrial.h"

class CMEGSensorqv;

class CMDTrial0SensorInfo : public CMDTrial {
 public:
  CMDTrial0SensorInfo() = default;
  ~CMDTrial0SensorInfo() override = default;

  // The channel answering a sensor name: one whose name equals the name (or the name's part
  // before its first "-"), else the first whose name occurs inside it; null when none.
  CMDChannelqv* findChannel4SensorName(CString name) const;
  CMDChannelqv* getChannelPt4Name(CString name) const { return findChannel4SensorName(name); }
  int getChannelID4Name(CString name) const;
  // The same among channels with a MEG sensor: its gradiometer order, or -1.
  int findSensorGradOrderNo(CString name) const;
  // The same among channels with a MEG sensor: its gain, or 0.
  double getReferenceSensorGain(CString name) const;

  int isEEGChannel(int index) const;
  int isMEGChannel(int index) const;
  CMEGSensorqv* getMEGTrialSensorqv(int index) const;

  int getChannelPos(int index, double& x, double& y, double& z) const;
  int getChannelPsnDir(double& x, double& y, double& z, double& dx, double& dy, double& dz, int index) const;

  // Bounding box of coil 0 of the measuring MEG sensors into the MEG extent of the sensor layout; the count.
  int getMeasureMegCoilADimension();
  int getMeasureMegSnsrCntDmn(double& cx, double& cy, double& cz, double& ex, double& ey, double& ez);
  // Bounding box of the measuring EEG electrodes into the EEG extent of the sensor layout; the count.
  int getMeasureEegElctDimension();
  // 0 when the user declines to go on with an array size outside 1 to 210 mm.
  int getMeasureEegElctCntDmn(double& cx, double& cy, double& cz, double& ex, double& ey, double& ez);

  int setMEGSensorAll(const CMEGSensorqv* sensor, int index);
  int setMEGSensorParameter(const CMEGSensorqv* sensor, int index);
  int setMEGSensorName(CString& recordedName, CString& name, int index);
  // -1 (not the current channel) is refused with -1; else the number of replacements.
  int replaceDataChannlName(CString from, CString to, int index, bool restore);
  // Standard cap positions for every EEG electrode; the number placed, 0 when it stops early.
  int setEegElectrodePosStd(int quiet, int cap);

 private:
  // The channel answering `name` among those `megOnly` lets through; -1 when none.
  int findSensorChannel(const CString& name, bool megOnly) const;
  // Bounding box of the positions `position` yields for the channels it accepts, into extent.
  template <class Position>
  int measureBox(CContourMap2DInfoqv& extent, Position position) const;
};
