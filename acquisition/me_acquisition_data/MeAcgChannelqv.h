// CMeAcgChannel ... CMeAcgChannelqv: one acquired channel of a trial: working samples and their
// raw backup, the geometry object the signal comes from, its kind, processing and archive.
// Each layer adds operations only; every data member is declared in the base.
#pragma once

#include <cstdint>

#include "afx/String.h"
#include "afx/Types.h"
#include "core/sensors/magnetic/MegBalInfo.h"

class CArchive;
class CFile;
class CAcqChnlGeomqv;
class CGeomqv;
class CDadodavozTime;
class CElectrodeStatusqv;
class CEEGelectrodeqv;
class CMEGSensorqv;
class CBscMagSnsqv;

class CMeAcgChannel {
 public:
  // Kinds of the linked geometry object (geomType).
  enum GeomKind : int {
    kGeomNone = 0,
    kGeomMEGSensor = 1,
    kGeomEEGElectrode = 2,
    kGeomStimTrig = 3,
    kGeomMisceSensor = 4,
    kGeomAccelerator = 5,
    kGeomAnalog = 6,
  };

  CMeAcgChannel() = default;
  ~CMeAcgChannel();
  // The channel owns its arrays and objects: a member-wise copy would free them twice. Channel
  // information is copied with copyChannelInfo.
  CMeAcgChannel(const CMeAcgChannel&) = delete;
  CMeAcgChannel& operator=(const CMeAcgChannel&) = delete;

  // Buffer allocation and filling.
  int initData(LONGLONG n, bool zero);
  int initDataBk(LONGLONG n, LONGLONG nBk, bool zero);
  int _cleanTimeDataC(bool withBackup);
  LONGLONG addV(double value);
  LONGLONG addData1(LONGLONG index, double value) {
    if (index < 0) index = currentSample;
    // A cheap range test: an index outside the buffer writes nothing.
    if (index >= 0 && index < totalSample) {
      dataWave[index] = value;
      if (index < bkDataSample) bkData[index] = value;
    }
    return totalSample;
  }
  LONGLONG addData(LONGLONG n, const double* source);
  LONGLONG addDataF(LONGLONG n, const float* source);
  LONGLONG addDataL(LONGLONG n, const int32_t* source);
  LONGLONG addDataInt(LONGLONG n, const int32_t* source) { return addDataL(n, source); }
  LONGLONG addDataFscaleD(LONGLONG n, const float* source, double scale);
  LONGLONG addDataInt4ID(LONGLONG start, LONGLONG n, const int32_t* source);
  // Takes over an array allocated with new double[n].
  LONGLONG setSizeData(LONGLONG n, double* array);
  int updateHDTrialDataL(LONGLONG n, const int32_t* source);
  LONGLONG acqVct2data();
  LONGLONG checkInitData4MontageIr();

  // Raw data (backup) handling.
  int backup2RawData();
  int reverseRawData();
  int chopSize4Select(LONGLONG n, int mode, LONGLONG start, LONGLONG last);
  int applyMEGSnsrGainDir2Data(bool once);

  double* getDataWave() const { return dataWave; }
  LONGLONG getTotalSample() const { return totalSample; }
  double* getBkData() const { return bkData; }
  LONGLONG getBkDataSample() const { return bkDataSample; }
  MEG_BalInfo* getMegBalInf() const { return megBalInf; }
  int getMegChnlNumBal();

  // Window queries over start..end inclusive (-1 the current position).
  double getCurrentV(LONGLONG start, LONGLONG end) const;
  LONGLONG getSelectMinMeaMaxV(LONGLONG start, LONGLONG end, double* minV, double* meanV, double* maxV,
                               double* meanSquare) const;
  LONGLONG getSelectMinMeaMaxSdV(LONGLONG start, LONGLONG end, double* minV, double* meanV, double* maxV,
                                 double* meanSquare, double* sd, double* meanPlus2Sd) const;
  LONGLONG getSelectData(double** out, LONGLONG start, LONGLONG end) const;
  CString traceDataInfo() const;

  // Geometry link.
  int _initGeomHw(int kind);
  int _cleanGeomHw();

  double* bkData = nullptr;
  LONGLONG bkDataSample = 0;
  double* dataWave = nullptr;
  LONGLONG totalSample = 0;
  LONGLONG currentSample = 0;
  CString channelTypeName = "None";
  int channelType = -1;
  int geomType = 0;
  CGeomqv* geomHw = nullptr;  // object of the class that geomType names
  int megBalParam = 0;
  int megChnlNumBal = 0;
  MEG_BalInfo* megBalInf = nullptr;  // new MEG_BalInfo[megChnlNumBal]
  LONGLONG chnlInfoValue1 = 0;
  int gainDirApplied = 0;
  int chnlInfoInt1 = 0;
  int chnlInfoInt2 = 0;
  double geomScale = 1.0;
  double meg2DPosX = 0;
  double meg2DPosY = 0;
  double eeg2DPosX = 0;
  double eeg2DPosY = 0;
  CString rawName;
  CString showName;
  int chnlInfoInt3 = 0;
  int chnlInfoInt4 = 1;
  int chnlInfoInt5 = 1;
  LONGLONG chnlInfoValue4 = 0;
  int megListNumber = -1;
  int eegListNumber = -1;
  int rangeWord = -1;
  double dataMin = 0;
  double dataMean = 0;
  double dataMax = 0;
  double dataMaxAbs = 0;
  double stdDev = 0;
  double stdDevStart = 0;
  double stdDevEnd = 0;
  double digitalMin = 0;
  double digitalMax = 0;
  CString rangeText1;
  CString rangeText2;
  double rangeValue1 = 0;
  double rangeValue2 = 0;
  double rangeValue3 = 0;
  CElectrodeStatusqv* acqDataStatus = nullptr;
  double measuredRate = 0;
  int traceColor = 0;

 protected:
  // Frees both arrays (or only the working samples); counts and position follow.
  void freeWave();
  void freeBackup();
  // Makes both arrays exactly n long, reusing them when they already are; "Not enough
  // memory!" and false when an allocation fails.
  bool prepareBoth(LONGLONG n);
  // A new object of the class that kind names (1 to 6), a copy of source when given (null
  // also when source is not of that class); null when it cannot be made.
  static CGeomqv* makeGeom(int kind, const CGeomqv* source);
  void clampPosition();
  // Exchanges every member that the channel archive holds (not the status object, the list
  // numbers of the EEG list, the 2D EEG position, the statistics or the trace colour).
  void swapArchived(CMeAcgChannel& other);
};

class CMeAcgChannel00SensorInfo : public CMeAcgChannel {
 public:
  int getChannelType() const { return channelType; }
  int setChannelType(int code);
  int getGeomType() const { return geomHw ? geomType : 0; }
  int setGeomType(int kind);
  CString getChannelTypeName() const { return channelTypeName; }
  int setChannelTypeName(const CString& name) {
    channelTypeName = name;
    return 1;
  }
  CString chnlType2Name(int code = -1) const;
  static CString typeName(int code);

  CMEGSensorqv* getMEGSensorqv() const;
  CBscMagSnsqv* getMEGCoilqv(int index) const;
  CEEGelectrodeqv* getEegElectrode(int measureOnly) const;
  int getSnsCoilWkCpyXYZ(int index, double& x, double& y, double& z) const;
  int setChannelName(const CString& name, bool raw);
  int replaceDataChannlName(const CString& oldText, const CString& newText, bool fromRaw);
  CString getSensorTypeName() const { return showName; }

  int initSensorBasic(int hwType, int type, CString raw, CString shown, int count, int* turns, double* areas,
                      double* pos0, double* pos1, double* unused);
  int initSensorInfo(int hwType, int type, int runNumber, int gradOrderNo, double properGain, double gainFactor2,
                     double gainFactor3, double gainOffset);

  static bool isMEGChannelType(int c) { return c >= 10 && c <= 200; }
  static bool isEEGChannelType(int c) { return c >= 300 && c <= 354; }
  static bool isTriggerChannelType(int c) { return c >= 600 && c <= 607; }

  bool isMEGChannel() const { return isMEGChannelType(channelType); }
  int isMEGMeasureChannel() const { return channelType >= 100 && channelType <= 103; }
  bool isMEGReferenceChannel() const { return channelType >= 10 && channelType <= 13; }
  int isMEG_EEG_Channel() const { return isMEGChannelType(channelType) || isEEGChannelType(channelType); }
  int isMXG_EXG_Channel() const {
    return (channelType >= 9 && channelType <= 209) || (channelType >= 299 && channelType <= 309);
  }
  int isEEGChannel() const { return isEEGChannelType(channelType); }
  int isEEGMeasureChannel() const { return channelType == 302 || channelType == 303; }
  int isEEGReferenceChannel() const { return channelType == 300; }
  int isEKGChannel() const { return channelType == 330; }
  int isIeegChannel() const { return channelType == 340; }
  int isSeegChannel() const { return channelType == 350; }
  int isMKGChannel() const { return channelType >= 120 && channelType <= 140; }
  int isMKGMeasureChannel() const { return channelType == 120; }
  int isMKGReferenceChannel() const { return channelType == 140; }
  bool isTriggerChannel() const { return isTriggerChannelType(channelType); }
  int isNeuromagQuaternionChnl() const { return channelType >= 670 && channelType <= 679; }
  int isAcceleratChnl() const { return channelType >= 900 && channelType <= 903 ? channelType - 899 : 0; }
};

class CMeAcgChannel02Acq : public CMeAcgChannel00SensorInfo {
 public:
  CElectrodeStatusqv* getAcqDataStatus(int create);
  int reset4record() {
    currentSample = 0;
    return 1;
  }
  int update(const CDadodavozTime& elapsed, const CDadodavozTime& unused);
  int sync(const CDadodavozTime&, bool) { return 1; }
  int setDriftCorrectEnable(int) { return 1; }
};

class CMeAcgChannel07Process : public CMeAcgChannel02Acq {
 public:
  int computeDataRange();
  int stdDeviat(LONGLONG first, LONGLONG last);
  int checkValidity4StdDeviat() const;
  int scaleWaveData(double factor, int alsoBackup);
  int stimTrgChnl_Dc(int alsoBackup);
  int stimTrigChnl_AbsDc(int subtract, int alsoBackup);
  int stimTrigChnl_AbsDcM(int subtract, int alsoBackup);
  double getBitValue() const;
  double getOffset() const;
  int isAxialGrad() const;
  int hasSyntheticGradiometer() const;
  double getCoilBaseLine() const;
  static int eegType2ChnlType(int eegType);
  static int chnlType2eegType(int code);

 protected:
  // The rectification steps shared by the two stimTrigChnl_Abs operations.
  int rectify(int subtract, int alsoBackup, bool byMean);
};

class CMeAcgChannel09File : public CMeAcgChannel07Process {
 public:
  int serializeAcqqv(CArchive& ar);
  int exportMEGData2TxtFile(CFile& file, LONGLONG first, LONGLONG last, int useRange);
  int exportSnsrInf2TxtFile(CFile& file);
  static int exportCString(CFile& file, const CString& text);
  static int exportDWORD(CFile& file, uint32_t value);
  static int exportDouble(CFile& file, double value);

 protected:
  int serializeAcq20200727(CArchive& ar);
  int _01serializeAcqChnlInfo(CArchive& ar);
  int _02serializeAcqGeomHwx(CArchive& ar);
  int _03serializeAcqTimeData(CArchive& ar);
  int serializeRangeBlock(CArchive& ar);
};

class CMeAcgChannelqv : public CMeAcgChannel09File {
 public:
  CMeAcgChannelqv() = default;

  int setChnlGeom(const CAcqChnlGeomqv* record);
  int copyChannelInfo(const CMeAcgChannelqv* source);
  int operateChnl(const CMeAcgChannelqv* a, const CMeAcgChannelqv* b, bool unused, int op);
};
