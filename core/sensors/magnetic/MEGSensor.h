// The MEG sensor behind one channel: names, type codes, a SQUID or OPM hardware model with its
// three geometry banks, the sensor's own position and integration weights, its archive record
// "MEGSENSORQV" and the complete class with its partial assignment.
#pragma once

#include "afx/String.h"
#include "core/sensors/electric/Geom.h"

class CArchive;
class CBscMagSnsqv;
class CMegGrdBsc;
class CMegOpmqv;
class CMegSquidqv;

// One row of a built-in sensor table: name, position, direction and the row's channel type.
struct MEG_OPM_NAME_POS_TYPE {
  CString name;
  double posX = 0;
  double posY = 0;
  double posZ = 0;
  double dirX = 0;
  double dirY = 0;
  double dirZ = 0;
  int chnlType = 0;
};

class CMEGSensor : public CGeomqv {
 public:
  enum HardwareType : int { hwNone = -1, hwSquid = 0, hwOpm = 1 };
  static constexpr int kBankSize = 8;        // elements in each bank of a model
  static constexpr int kIntegWeights = 12;   // integration points a sensor keeps weights for

  CMEGSensor();
  // Copies every field; the model is copied into a new model of the same kind.
  CMEGSensor(const CMEGSensor& source);
  // Copies every field; the model is replaced by a copy of the source's (none when it has none).
  CMEGSensor& operator=(const CMEGSensor& source);
  ~CMEGSensor() override;

  // Names, vectors, weights and the model's scalars back to their defaults; the hardware
  // kind, the model object, channelType and auxName stay.
  int resetSensors();
  // Destroys the model; hardwareType -1.
  int cleanHardwareType();
  // Returns backupCount, then advances it.
  int setBackup();

  int initSensorBasic(int hwType, CString raw, CString show, int count, int* turns, double* areas, double* pos0,
                      double* pos1, double* unused);
  int initSensorInfo(int hwType, int snsType, int runNumber, int gradOrderNo, double properGain, double gainFactor2,
                     double gainFactor3, double gainOffset);

  // The model seen as its gradiometer basis; null without a model of the sensor's kind.
  CMegGrdBsc* getBscSns() const;
  // The model of each kind; null when the sensor holds no model of that kind.
  CMegSquidqv* getSquidModel() const;
  CMegOpmqv* getOpmModel() const;
  // Hands a model built elsewhere to the sensor, which owns it from now on: the previous
  // model is destroyed and hardwareType follows the model's kind. Null only cleans.
  int attachSquidModel(CMegSquidqv* model);
  int attachOpmModel(CMegOpmqv* model);

  // Working element index (-1 the current one); null without model or out of 0 to 7.
  CBscMagSnsqv* getCoil(int index) const;
  // Element of the bank 0 working, 1 head, 2 dewar.
  CBscMagSnsqv* getCoilWkHdDw(int frame, int index) const;
  int getTotalCoils() const;
  int getCurrentCoilID() const;
  int setCurrentCoilID(int index);

  double sensorGain();
  double getSensorGain() const;
  double sensorNeuromag2Ctf(int toCtf) const;
  // Sign of the SQUID's proper gain (+1 or -1); 1 for a zero or undefined gain, an OPM sensor
  // and without model, so that the samples it scales stay finite.
  double getSnsGainCtf() const;
  // The sign of the recorded values against the flux along the working elements' stored
  // orientations: -1 for coils read from a CTF resource file (unitScale CMagCoil::kCtfUnitScale),
  // whose counts read minus that flux (the file keeps the normal of every channel of positive
  // proper gain pointing the other way and leaves the gain's sign to the calibration), +1 for
  // every other sensor.
  int getRecordedFluxSign() const;
  // The sign that every MEG forward gives the flux along the stored orientations, so that the
  // modelled value has the sign of the channel's samples; sampleSign is the sign those samples
  // carry against the recorded values (CMDChannel::getMEGSampleSign).
  double getFwdFluxSign(double sampleSign) const { return getRecordedFluxSign() * sampleSign; }
  // Makes this sensor, a forward model's private copy, the geometry every MEG forward takes:
  // the working elements' orientations at unit length times getFwdFluxSign(sampleSign), a radius
  // in the positions' unit where only the area was recorded, and one turn for an element that
  // records none (an OPM cell reads the field at its centre). The elements' integration points
  // no longer fit. Returns the sign given; 0 without a model.
  double prepareFwdGeometry(double sampleSign);
  CString getSensorTypeName() const;
  CString getSensorCoilTypeName() const;
  CString getSensorName() const { return showName; }

  int setHeadLocalizationCoil2work(int index);
  // Head bank to the working bank; 0 with a message when the hardware kind is unknown.
  int setCoilsHead2work();
  int setCoilsDewar2work();

  int getGradOrderNo() const;
  int setGradOrderNo(int order);
  int setRealIdealCoefMode(bool mode);
  bool getRealIdealCoefMode() const;
  int setAdaptiveBalance(bool on);
  bool getAdaptiveBalance() const;
  double* getLocSphP() { return locSphP4; }

  // Working element geometry. Setters and getters apply the hardware-type argument (they may set
  // the hardware kind and create a missing model), except that a getter asked for another kind
  // than the model the sensor holds reads zeros and keeps that model.
  int setSnsPos(int hwType, int index, double x, double y, double z);
  int setSnsOrn(int hwType, int index, double x, double y, double z);
  int getSnsPos(int hwType, int index, double& x, double& y, double& z);
  int getSnsOrn(int hwType, int index, double& x, double& y, double& z);
  int getSnsNmlDir(int hwType, int index, double& x, double& y, double& z);
  // The same reads through a const sensor: the same values, but the sensor is not changed (where
  // the hardware-type rule would make a missing model, its elements read as zeros).
  int getSnsPos(int hwType, int index, double& x, double& y, double& z) const;
  int getSnsOrn(int hwType, int index, double& x, double& y, double& z) const;
  int getSnsNmlDir(int hwType, int index, double& x, double& y, double& z) const;

  int isAxialGrad() const;
  double getCoilBaseLine() const;
  int isW12Evaluate() const { return w12Evaluate; }

  int setAcqSnsParam(int hwType, int index, const MEG_OPM_NAME_POS_TYPE* record, int toDewar, int toHead, int toWork,
                     int toSensor);

  int backupCount;
  CString rawName;
  CString showName;
  CString auxName;
  int spareValue;
  int channelType;
  int sensorType;
  int hardwareType;

 protected:
  // The model the sensor owns, and the class it really is (-1 none, 0 SQUID, 1 OPM). The kind
  // is kept apart from hardwareType so that a model is never seen as the other class.
  CMegGrdBsc* hardwareModel;
  int modelKind;

 public:
  double snsPosP4[4];
  double snsOriP4[4];
  double locSphP4[4];
  int w12Evaluate;
  int integOrder;
  int integPoints;
  double integWeights[kIntegWeights];

 protected:
  // Applies the hardware-type argument: stores it unless -1, drops a model of another kind and
  // creates a missing one for kinds 0 and 1. Returns 1 with a model ready, 0 for a kind without
  // model, -1 when the model could not be made.
  int useHardwareType(int hwType);
  // Makes a model of the given kind (0 or 1) when the sensor holds none of it; false when that
  // failed.
  bool ensureModel(int kind);
  void releaseModel();
  // A copy of source's model, or nothing; false when it could not be allocated.
  bool copyModelFrom(const CMEGSensor& source);
  void copyOwnFields(const CMEGSensor& source);
  // Index rules: -1 the current element; then out of range gives 0 (clamp) or -1 (strict).
  int resolveIndexClamped(int index) const;
  int resolveIndexStrict(int index) const;
  // Bank elements of the model of the sensor's kind: 0 working, 1 head, 2 dewar.
  CBscMagSnsqv* element(int frame, int index) const;
  int readWorkingVector(int hwType, int index, bool currentForMinusOne, int which, double& x, double& y,
                        double& z);
  int peekWorkingVector(int hwType, int index, bool currentForMinusOne, int which, double& x, double& y,
                        double& z) const;
  int copyBank2work(bool fromHead, bool refreshMagApha);
};

class CMEGSensor09File : public CMEGSensor {
 public:
  CMEGSensor09File() = default;
  CMEGSensor09File(const CMEGSensor09File&) = default;
  CMEGSensor09File& operator=(const CMEGSensor09File&) = default;
  ~CMEGSensor09File() override = default;

  // Record "MEGSENSORQV", written as version 20200210; reads every version since 20080101.
  int serializeqv(CArchive& ar);
  int serialize20200210(CArchive& ar);

 private:
  int serialize20080101(CArchive& ar);
  int serialize20091117(CArchive& ar);
  int serialize20140513(CArchive& ar);
  int serialize20190201(CArchive& ar);
  // Items after chnlGeomType of 20200210, which are the whole body of 20190201.
  int serializeFields20190201(CArchive& ar);
  // The shared SQUID-only bodies of 20080101 and 20091117; the newer one adds the weights.
  int serializeOldSquid(CArchive& ar, bool withWeights);
};

class CMEGSensorqv : public CMEGSensor09File {
 public:
  CMEGSensorqv() = default;
  CMEGSensorqv(const CMEGSensorqv&) = default;
  ~CMEGSensorqv() override = default;

  // Of the channel geometry record only chnlGeomType; every sensor field; the model with the
  // models' own partial assignment, so the target keeps its model's name and scale factor.
  CMEGSensorqv& operator=(const CMEGSensorqv& source);
  // 0 for null, else the assignment and 1.
  int setSensorParameters(const CMEGSensorqv* source);
  // Makes the sensor an OPM sensor (a SQUID model goes only after Yes to the question) and runs
  // the OPM set-up dialog on it; 1 when it ended with OK, 0 otherwise. What the dialog's type
  // and cell choices changed stays also after Cancel.
  int setupSensorOpm();
};
