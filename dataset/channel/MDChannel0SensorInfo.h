// CMDChannel0SensorInfo: the channel's identity, namely its type code with the family tests,
// its names and access to its sensor object.
#pragma once

#include "dataset/channel/MDChannel.h"

class CBscMagSnsqv;
class CCoefficientDataqv;
class CEEGelectrodeqv;
class CMEGSensorqv;

class CMDChannel0SensorInfo : public CMDChannel {
 public:
  CMDChannel0SensorInfo() = default;
  ~CMDChannel0SensorInfo() override = default;

  int getChannelType() const { return channelType; }
  // 0 when the code, taken as unsigned, is above 4000.
  int setChannelType(int code);
  int getGeomType() const { return geomType; }
  // Kinds 1 to 4. A different kind replaces the sensor object by a new one of that kind, so
  // that the object is always of the class the kind names; 0 when that allocation fails.
  int setGeomType(int kind);
  CString getChannelTypeName() const { return channelTypeName; }
  int setChannelTypeName(const CString& name);
  // The channel name.
  CString getSensorTypeName() const { return channelName; }
  int setChannelName(const CString& name, bool recorded);
  // With restore the channel name first becomes the recorded name; the number of replacements.
  int replaceDataChannlName(const CString& from, const CString& to, bool restore);

  // How well this channel's name answers a name look-up: 2 when the channel name equals the
  // query, or the part of the query before its first "-" (a recorded name such as MLC11-1609);
  // 1 when the channel name occurs inside the query; 0 otherwise or for an empty channel name.
  // A look-up over channels takes a 2 before any 1, so "MLC11-1609" finds MLC11, not MLC1.
  int matchSensorName(const CString& query) const;

  CMEGSensorqv* getMEGSensorqv() const;
  CBscMagSnsqv* getMEGCoilqv(int coil) const;
  int getSnsCoilWkCpyXYZ(int unused, double& x, double& y, double& z) const;
  // With measuringOnly: the electrode of a channel of type 302; else of type 300 to 354.
  CEEGelectrodeqv* getEegElectrode(int measuringOnly) const;

  int initSensorInfo(int kind, int type, int a, int b, double c, double d, double e, double f);
  int initSensorBasic(int kind, int type, CString s1, CString s2, int v, int* ip, double* d1, double* d2, double* d3,
                      double* d4);
  // A test only: 1 when the coefficient set exists and the MEG sensor has gradiometer order
  // `order` (at most 3).
  int setGradientNoiseReduction(int order, CCoefficientDataqv* coefficients) const;

  int isMXG_EXG_Channel() const;
  bool isMEGReferenceChannel() const;
  bool isMEGChannel() const;
  int isMEGMeasureChannel() const;
  int isMKGChannel() const;
  int isMKGMeasureChannel() const;
  int isMKGReferenceChannel() const;
  int isEEGChannel() const;
  int isEEGReferenceChannel() const;
  int isEEGMeasureChannel() const;
  int isEKGChannel() const;
  int isIeegChannel() const;
  int isSeegChannel() const;
  bool isTriggerChannel() const;
  int isMEG_EEG_Channel() const;
  int isNeuromagQuaternionChnl() const { return 1; }

 protected:
  int isVirtualChannel_obsolete() const;

 private:
  // The channel type within lo..hi, compared as unsigned so that -1 lies in no range.
  bool typeIn(unsigned lo, unsigned hi) const {
    const unsigned t = static_cast<unsigned>(channelType);
    return t >= lo && t <= hi;
  }
  // The MEG sensor, made (replacing any object of another kind) when the channel has none.
  CMEGSensorqv* ensureMEGSensor();
};
