// MEG sensor: model ownership, element access, gains, bank copies, the axial test and the
// partial assignment of the complete class with its OPM set-up.
#include "core/sensors/magnetic/MEGSensor.h"

#include "afx/MessageBox.h"
#include "core/sensors/magnetic/BscMagSns.h"
#include "core/sensors/magnetic/DlgMegSnsOpmSetup.h"
#include "core/sensors/magnetic/MegOpm.h"
#include "core/sensors/magnetic/MegSquid.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// Tells the two hardware types that own a model object from the rest. The test is used on
// hardwareType, the declared type, while modelKind says what hardwareModel really points at; the
// two can differ for a moment during a change, and the model getters return null until they agree.
bool isModelKind(int type) { return type == CMEGSensor::hwSquid || type == CMEGSensor::hwOpm; }

template <class Model, class... Args>
Model* allocate(Args&&... args) {
  // Turns running out of memory into null, also when it happens inside the model's constructor,
  // which a non-throwing new would not cover. Other exceptions pass through.
  try {
    return new Model(std::forward<Args>(args)...);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace

CMEGSensor::CMEGSensor()
    : backupCount(0),
      rawName("SnsRaw"),
      showName("SnsShow"),
      spareValue(0),
      channelType(0),
      sensorType(0),
      hardwareType(hwNone),
      hardwareModel(nullptr),
      modelKind(hwNone),
      w12Evaluate(0),
      integOrder(0),
      integPoints(0) {
  chnlGeomType = geomMEGSensor;
  // Fills the position, orientation, sphere and weight arrays that the initialiser list leaves
  // out. It looks at modelKind, which therefore has to be hwNone by now.
  resetSensors();
}

CMEGSensor::CMEGSensor(const CMEGSensor& source)
    : CGeomqv(source), hardwareModel(nullptr), modelKind(hwNone) {
  copyOwnFields(source);
  // A model that cannot be copied leaves the copy without one.
  copyModelFrom(source);
}

CMEGSensor& CMEGSensor::operator=(const CMEGSensor& source) {
  if (this == &source) return *this;
  CGeomqv::operator=(source);
  copyOwnFields(source);
  copyModelFrom(source);
  return *this;
}

CMEGSensor::~CMEGSensor() { cleanHardwareType(); }

// Copies the plain values, including hardwareType, but neither hardwareModel nor modelKind.
// Callers must settle the model afterwards, or the declared type and the held model may disagree.
void CMEGSensor::copyOwnFields(const CMEGSensor& s) {
  backupCount = s.backupCount;
  rawName = s.rawName;
  showName = s.showName;
  auxName = s.auxName;
  spareValue = s.spareValue;
  channelType = s.channelType;
  sensorType = s.sensorType;
  hardwareType = s.hardwareType;
  std::copy(s.snsPosP4, s.snsPosP4 + 4, snsPosP4);
  std::copy(s.snsOriP4, s.snsOriP4 + 4, snsOriP4);
  std::copy(s.locSphP4, s.locSphP4 + 4, locSphP4);
  w12Evaluate = s.w12Evaluate;
  integOrder = s.integOrder;
  integPoints = s.integPoints;
  std::copy(s.integWeights, s.integWeights + kIntegWeights, integWeights);
}

// Makes a deep copy, so both sensors own separate models. A source without a usable model leaves
// this one without any and still counts as success; false means that memory ran out, and the old
// model is gone in that case too.
bool CMEGSensor::copyModelFrom(const CMEGSensor& source) {
  CMegGrdBsc* copy = nullptr;
  int kind = hwNone;
  if (CMegSquidqv* squid = source.getSquidModel()) {
    copy = allocate<CMegSquidqv>(*squid);
    kind = hwSquid;
  } else if (CMegOpmqv* opm = source.getOpmModel()) {
    copy = allocate<CMegOpmqv>(*opm);
    kind = hwOpm;
  }
  // The old model goes only after the new one is built, so a constructor that throws something
  // other than bad_alloc leaves this sensor's model in place.
  releaseModel();
  if (kind != hwNone && !copy) return false;
  hardwareModel = copy;
  modelKind = copy ? kind : hwNone;
  return true;
}

// The cast follows modelKind and not hardwareType, because useHardwareType stores the new type
// before the old model is released. Going by the declared type would then delete the object as the
// wrong class.
void CMEGSensor::releaseModel() {
  if (modelKind == hwSquid) delete static_cast<CMegSquidqv*>(hardwareModel);
  if (modelKind == hwOpm) delete static_cast<CMegOpmqv*>(hardwareModel);
  hardwareModel = nullptr;
  modelKind = hwNone;
}

bool CMEGSensor::ensureModel(int kind) {
  // A model of the wanted kind is kept with its contents; switching kind throws away the geometry
  // and gains held by the other model.
  if (modelKind == kind && hardwareModel) return true;
  releaseModel();
  if (kind == hwSquid) hardwareModel = allocate<CMegSquidqv>();
  if (kind == hwOpm) hardwareModel = allocate<CMegOpmqv>();
  if (!hardwareModel) return false;
  modelKind = kind;
  return true;
}

// Central rule for a hardware-type argument: hwNone keeps the stored type, any other value
// replaces it. Returns 1 when a matching model is there, 0 when the type carries no model, and -1
// when one could not be made. Passing hwSquid to an OPM sensor deletes its cells and starts a new
// SQUID model.
int CMEGSensor::useHardwareType(int hwType) {
  if (hwType != hwNone) hardwareType = hwType;
  if (!isModelKind(hardwareType)) {
    // Only SQUID and OPM sensors carry a model.
    releaseModel();
    return 0;
  }
  return ensureModel(hardwareType) ? 1 : -1;
}

// Null unless the declared type and the held model are both SQUID, so a caller that has just
// changed one of them must bring the other into line before asking.
CMegSquidqv* CMEGSensor::getSquidModel() const {
  return hardwareType == hwSquid && modelKind == hwSquid ? static_cast<CMegSquidqv*>(hardwareModel) : nullptr;
}

CMegOpmqv* CMEGSensor::getOpmModel() const {
  return hardwareType == hwOpm && modelKind == hwOpm ? static_cast<CMegOpmqv*>(hardwareModel) : nullptr;
}

CMegGrdBsc* CMEGSensor::getBscSns() const {
  if (CMegSquidqv* squid = getSquidModel()) return squid;
  if (CMegOpmqv* opm = getOpmModel()) return opm;
  return nullptr;
}

// The sensor takes ownership of the model and deletes it later, so it must come from new and have
// no other owner. Null detaches: the held model is deleted and the type becomes hwNone.
int CMEGSensor::attachSquidModel(CMegSquidqv* model) {
  // Attaching the model already held must stop here, since releaseModel would delete the very
  // object about to be stored.
  if (model && model == getSquidModel()) return 1;
  releaseModel();
  if (!model) {
    hardwareType = hwNone;
    return 1;
  }
  hardwareModel = model;
  modelKind = hwSquid;
  hardwareType = hwSquid;
  return 1;
}

int CMEGSensor::attachOpmModel(CMegOpmqv* model) {
  if (model && model == getOpmModel()) return 1;
  releaseModel();
  if (!model) {
    hardwareType = hwNone;
    return 1;
  }
  hardwareModel = model;
  modelKind = hwOpm;
  hardwareType = hwOpm;
  return 1;
}

// Clears the sensor's own values and resets a held model in place. The model object, hardwareType,
// channelType and auxName stay; cleanHardwareType is what removes the model.
int CMEGSensor::resetSensors() {
  backupCount = 0;
  rawName = "SnsRaw";
  showName = "SnsShow";
  sensorType = 0;
  spareValue = 0;
  std::fill(snsPosP4, snsPosP4 + 4, 0.0);
  std::fill(snsOriP4, snsOriP4 + 4, 0.0);
  std::fill(locSphP4, locSphP4 + 4, 0.0);
  w12Evaluate = 0;
  integOrder = 0;
  integPoints = 0;
  std::fill(integWeights, integWeights + kIntegWeights, 0.0);
  if (modelKind == hwSquid) static_cast<CMegSquidqv*>(hardwareModel)->resetSensors();
  if (modelKind == hwOpm) static_cast<CMegOpmqv*>(hardwareModel)->resetSensors();
  return 1;
}

int CMEGSensor::cleanHardwareType() {
  releaseModel();
  hardwareType = hwNone;
  return 1;
}

// Returns the count from before the increment, so the first call after a reset gives 0.
int CMEGSensor::setBackup() { return backupCount++; }

int CMEGSensor::initSensorBasic(int hwType, CString raw, CString show, int count, int* turns, double* areas,
                                double* pos0, double* pos1, double*) {
  if (hwType != hwNone) hardwareType = hwType;
  rawName = raw;
  showName = show;
  const int ready = useHardwareType(hwNone);
  // A failed allocation gives 0, while a type without a model gives 1: the names are stored then
  // and there are no coils to fill.
  if (ready < 0) return 0;
  if (ready == 0) return 1;
  // The banks hold eight elements whatever the vendor table says.
  const int used = std::clamp(count, 0, kBankSize);
  if (CMegSquidqv* squid = getSquidModel()) {
    squid->coilCount = used;
    CMagCoilqv* coils = squid->workCoils;
    // Two working coils at most are filled here. Positions depend on pos0 and pos1 alone, but with
    // a count of 1 the second entries of turns and areas are not read, since those lists may end
    // there.
    for (int k = 0; k < 2; ++k) {
      const double* pos = k == 0 ? pos0 : pos1;
      if (pos) coils[k].setCoilPosition(pos[0], pos[1], pos[2]);
      // The turn and area lists hold one entry per coil in use.
      if (turns && k < used) coils[k].coilTurns = turns[k];
      if (areas && k < used) coils[k].coilArea = areas[k];
    }
  } else if (CMegOpmqv* opm = getOpmModel()) {
    opm->cellCount = used;
    if (pos0) opm->workCells[0].setCoilPosition(pos0[0], pos0[1], pos0[2]);
    if (pos1) opm->workCells[1].setCoilPosition(pos1[0], pos1[1], pos1[2]);
  }
  return 1;
}

int CMEGSensor::initSensorInfo(int hwType, int snsType, int runNumber, int gradOrderNo, double properGain,
                               double gainFactor2, double gainFactor3, double gainOffset) {
  if (hwType != hwNone) hardwareType = hwType;
  sensorType = snsType;
  const int ready = useHardwareType(hwNone);
  if (ready < 0) return 0;
  if (ready == 0) return 1;
  // A positive result above means that the model matches hardwareType, so getBscSns cannot be null
  // here.
  getBscSns()->initSensorInfo(runNumber, gradOrderNo, properGain, gainFactor2, gainFactor3, gainOffset);
  return 1;
}

int CMEGSensor::getTotalCoils() const {
  if (CMegSquidqv* squid = getSquidModel()) return squid->coilCount;
  if (CMegOpmqv* opm = getOpmModel()) return opm->cellCount;
  return -1;
}

int CMEGSensor::getCurrentCoilID() const {
  if (CMegSquidqv* squid = getSquidModel()) return squid->currentCoil;
  if (CMegOpmqv* opm = getOpmModel()) return opm->currentCell;
  return -1;
}

int CMEGSensor::setCurrentCoilID(int index) {
  // Any index outside 0 to 7 selects element 0, and that includes -1, which the resolve functions
  // read as the current element. The limit is the bank size, not the number of coils in use.
  if (index < 0 || index >= kBankSize) index = 0;
  if (CMegSquidqv* squid = getSquidModel()) return squid->currentCoil = index;
  if (CMegOpmqv* opm = getOpmModel()) return opm->currentCell = index;
  return -1;
}

// -1 stands for the current element; anything outside the bank gives -1, which element turns into
// null. Without a model getCurrentCoilID is -1 as well, so the result is still -1.
int CMEGSensor::resolveIndexStrict(int index) const {
  if (index == -1) index = getCurrentCoilID();
  return index >= 0 && index < kBankSize ? index : -1;
}

// As the strict form, but a bad index falls back to element 0 instead of the nearest end: 9 gives
// 0, not 7.
int CMEGSensor::resolveIndexClamped(int index) const {
  if (index == -1) index = getCurrentCoilID();
  return index >= 0 && index < kBankSize ? index : 0;
}

// Frame 0 is the working bank, 1 the head bank and 2 the dewar bank. The pointer leads into the
// model itself and dies with it, so it must not be kept across a change of hardware type.
CBscMagSnsqv* CMEGSensor::element(int frame, int index) const {
  if (index < 0 || index >= kBankSize) return nullptr;
  if (CMegSquidqv* squid = getSquidModel()) {
    if (frame == 0) return &squid->workCoils[index];
    if (frame == 1) return &squid->headCoils[index];
    if (frame == 2) return &squid->dewarCoils[index];
  } else if (CMegOpmqv* opm = getOpmModel()) {
    if (frame == 0) return &opm->workCells[index];
    if (frame == 1) return &opm->headCells[index];
    if (frame == 2) return &opm->dewarCells[index];
  }
  return nullptr;
}

CBscMagSnsqv* CMEGSensor::getCoil(int index) const { return element(0, resolveIndexStrict(index)); }

CBscMagSnsqv* CMEGSensor::getCoilWkHdDw(int frame, int index) const {
  return element(frame, resolveIndexStrict(index));
}

// Recomputes the product and stores it in the model: 2 * 3 * 0.5 gives 3. getSensorGain returns
// the stored value without recomputing, so call this one after changing a factor.
double CMEGSensor::sensorGain() {
  CMegGrdBsc* model = getBscSns();
  if (!model) return 1.0;
  model->totalGain = model->properGain * model->gainFactor2 * model->gainFactor3;
  return model->totalGain;
}

double CMEGSensor::getSensorGain() const {
  const CMegGrdBsc* model = getBscSns();
  return model ? model->totalGain : 1.0;
}

double CMEGSensor::sensorNeuromag2Ctf(int toCtf) const {
  const CMegGrdBsc* model = getBscSns();
  if (!model) return 1.0;
  double gain = model->totalGain * model->scaleFactor * model->gainFactor2 * model->gainFactor3;
  if (toCtf) gain *= 0.04;
  return gain;
}

double CMEGSensor::getSnsGainCtf() const {
  const CMegSquidqv* squid = getSquidModel();
  if (!squid) return 1.0;
  // |g| / g would be NaN for a zero gain and poison every sample of the channel.
  return squid->properGain < 0 ? -1.0 : 1.0;
}

int CMEGSensor::getRecordedFluxSign() const {
  const CMegSquidqv* squid = getSquidModel();
  // Exact comparison is meant as a marker test: the scale has to be the constant itself, and a
  // nearly equal computed scale does not match. OPM sensors and sensors without a model give 1.
  return squid && squid->workCoils[0].unitScale == CMagCoil::kCtfUnitScale ? -1 : 1;
}

// Prepares the working elements in use and returns the sign it applied, or 0.0 without a model.
// The sign goes into the stored orientations, so with a sign of -1 a second call turns them round
// again; reload the working bank before repeating it.
double CMEGSensor::prepareFwdGeometry(double sampleSign) {
  if (!getBscSns()) return 0.0;
  // The argument counts by its sign alone, and 0 is taken as positive.
  const double sign = getFwdFluxSign(sampleSign < 0.0 ? -1.0 : 1.0);
  const int count = std::clamp(getTotalCoils(), 0, static_cast<int>(kBankSize));
  for (int i = 0; i < count; ++i) {
    CBscMagSnsqv* e = getCoil(i);
    const double length = CBscMagSns::vectorMagnitude(e->oriP4[0], e->oriP4[1], e->oriP4[2]);
    // Scales to unit length and applies the sign in one step: (0, 0, 2) with sign -1 becomes (0,
    // 0, -1). A zero orientation is skipped, as dividing by its length would give NaN.
    if (length > 0.0)
      for (int k = 0; k < 3; ++k) e->oriP4[k] *= sign / length;
    e->coilRadius = e->getFwdRadius();
    if (e->coilTurns == 0) e->coilTurns = 1;
    // Points worked out for the old orientation or radius no longer fit, so they are marked as not
    // ready.
    e->ptsReady = 0;
  }
  return sign;
}

CString CMEGSensor::getSensorTypeName() const {
  struct Entry {
    int code;
    const char* name;
  };
  static constexpr Entry kNames[] = {
      {-1, "INVALID"},
      {10, "MEG_REF"},
      {11, "MEG_REF1"},
      {12, "MEG_REF2"},
      {13, "MEG_REF3"},
      {100, "MEG_SNSR"},
      {101, "MEG_SNSR1"},
      {102, "MEG_SNSR2"},
      {103, "MEG_SNSR3"},
      {200, "MEG_RESET"},
      {300, "EEG_REF"},
      {302, "EEG_SNSR"},
      {303, "EEG_BIPOLAR"},
      {354, "EEG_OVER_RANGE_FLAG"},
      {400, "ADC"},
      {401, "DAC"},
      {402, "ADC_VOLT"},
      {600, "STIM"},
      {601, "STIM_ANALYOG"},
      {602, "STIM_DIGITAL"},
      {700, "TIME"},
      {701, "TIME_SYSTEM"},
      {800, "POSITION"},
      {900, "SAM_SNSR"},
      {901, "SAM_SNSR_NORMAL"},
      {903, "VIRTUAL_SNSR"},
      {1000, "HEADLOCATION_ANGLE"},
      {1001, "HEADLOCATION_EXTRACT"},
      {1002, "HEADLOCATION_FITERROR"},
      {4000, "OTHER"},
      {5001, "DIPOLE_SOURCE"},
  };
  // Codes match exactly, with no fallback to a neighbouring group: 103 gives "MEG_SNSR3" and 104
  // gives "Unknown".
  for (const Entry& e : kNames)
    if (e.code == sensorType) return CString(e.name);
  return CString("Unknown");
}

CString CMEGSensor::getSensorCoilTypeName() const {
  int shape = 0;
  if (const CMegSquidqv* squid = getSquidModel()) {
    // The first working coil stands for the whole sensor. OPM cells carry the same shape codes in
    // vaporAux1.
    shape = squid->workCoils[0].coilShape;
  } else if (const CMegOpmqv* opm = getOpmModel()) {
    shape = opm->workCells[0].vaporAux1;
  } else {
    return CString("None");
  }
  if (shape == 1) return CString("Circle");
  if (shape == 2) return CString("Square");
  return CString("Unknown");
}

// Overwrites the whole working bank, all eight elements whatever the count in use, so edits made
// to working elements are lost. Without a model there is nothing to copy and the result is still
// 1.
int CMEGSensor::copyBank2work(bool fromHead, bool refreshMagApha) {
  if (CMegSquidqv* squid = getSquidModel()) {
    for (int i = 0; i < kBankSize; ++i) {
      CMagCoilqv& work = squid->workCoils[i];
      work = fromHead ? squid->headCoils[i] : squid->dewarCoils[i];
      // Has to follow the assignment, since it works on the element just copied from the other
      // bank.
      work.orient2DirXYZW_VctXYRD();
      if (refreshMagApha) work.updateMagApha();
      work.ptsReady = 0;  // the points belonged to the frame the coil came from
    }
  } else if (CMegOpmqv* opm = getOpmModel()) {
    for (int i = 0; i < kBankSize; ++i) {
      CMagVaporqv& work = opm->workCells[i];
      work = fromHead ? opm->headCells[i] : opm->dewarCells[i];
      work.orient2DirXYZW_VctXYRD();
      if (refreshMagApha) work.updateMagApha();
      work.ptsReady = 0;
    }
  }
  return 1;
}

// The index is only checked for range; the entire head bank is copied, not that one coil. Unlike
// setCoilsHead2work, this skips updateMagApha.
int CMEGSensor::setHeadLocalizationCoil2work(int index) {
  if (index < 0 || index >= kBankSize) return 0;
  return copyBank2work(true, false);
}

int CMEGSensor::setCoilsHead2work() {
  if (!isModelKind(hardwareType)) {
    AfxMessageBox("Sensor hardware type is unknown: SQUID or OPM?", MB_OK);
    return 0;  // 1 here would report a copy that did not happen as done
  }
  return copyBank2work(true, true);
}

int CMEGSensor::setCoilsDewar2work() { return copyBank2work(false, true); }

int CMEGSensor::getGradOrderNo() const {
  const CMegGrdBsc* model = getBscSns();
  return model ? model->gradOrderNo : 0;
}

// Returns the previous order, as the two mode setters below do. Without a model the result is 0,
// which cannot be told from a previous order of 0.
int CMEGSensor::setGradOrderNo(int order) {
  CMegGrdBsc* model = getBscSns();
  if (!model) return 0;
  const int previous = model->gradOrderNo;
  model->gradOrderNo = order;
  return previous;
}

int CMEGSensor::setRealIdealCoefMode(bool mode) {
  CMegGrdBsc* model = getBscSns();
  // Without a model the reported previous mode is 1, in line with the getter, which answers true
  // in that case.
  if (!model) return 1;
  const int previous = model->realIdealCoefMode ? 1 : 0;
  model->realIdealCoefMode = mode;
  return previous;
}

bool CMEGSensor::getRealIdealCoefMode() const {
  const CMegGrdBsc* model = getBscSns();
  return model ? model->realIdealCoefMode : true;
}

int CMEGSensor::setAdaptiveBalance(bool on) {
  CMegGrdBsc* model = getBscSns();
  if (!model) return 1;
  const int previous = model->adaptiveBalance ? 1 : 0;
  model->adaptiveBalance = on;
  return previous;
}

bool CMEGSensor::getAdaptiveBalance() const {
  const CMegGrdBsc* model = getBscSns();
  return model ? model->adaptiveBalance : true;
}

// Writing also selects: the element written becomes the current one, so a later call with -1 goes
// to the same element. A type without a model returns 1 and stores no position, and 0 means the
// model could not be made.
int CMEGSensor::setSnsPos(int hwType, int index, double x, double y, double z) {
  const int ready = useHardwareType(hwType);
  if (ready <= 0) return ready < 0 ? 0 : 1;
  const int i = setCurrentCoilID(resolveIndexClamped(index));
  // No null check is needed: a model exists once ready is positive, and setCurrentCoilID then
  // returns 0 to 7.
  getCoil(i)->setCoilPosition(x, y, z);
  return 1;
}

int CMEGSensor::setSnsOrn(int hwType, int index, double x, double y, double z) {
  const int ready = useHardwareType(hwType);
  if (ready <= 0) return ready < 0 ? 0 : 1;
  const int i = setCurrentCoilID(resolveIndexClamped(index));
  CBscMagSnsqv* e = getCoil(i);
  e->oriP4[0] = x;
  e->oriP4[1] = y;
  e->oriP4[2] = z;
  e->ptsReady = 0;  // the points lie in the plane normal to the orientation
  return 1;
}

int CMEGSensor::readWorkingVector(int hwType, int index, bool currentForMinusOne, int which, double& x, double& y,
                                  double& z) {
  const int type = hwType == hwNone ? hardwareType : hwType;
  x = y = z = 0.0;
  // A read asked for another kind than the model the sensor holds reads zeros and changes
  // nothing: the hardware-type rule would destroy that model and its geometry.
  if (modelKind != hwNone && type != modelKind) return 1;
  // Otherwise the hardware-type rule holds as for every operation with that argument: the type
  // is stored and a SQUID or OPM sensor without a model gets one (whose elements read as zeros).
  const bool changes = (hwType != hwNone && hwType != hardwareType) || (isModelKind(type) && modelKind != type);
  if (changes && useHardwareType(hwType) < 0) return 0;
  // The type has been settled by now, so hwNone makes the peek use the stored one.
  return peekWorkingVector(hwNone, index, currentForMinusOne, which, x, y, z);
}

// What readWorkingVector reads, without applying the hardware-type rule: the element of the model
// of the asked kind when the sensor holds one, else zeros.
int CMEGSensor::peekWorkingVector(int hwType, int index, bool currentForMinusOne, int which, double& x, double& y,
                                  double& z) const {
  const int type = hwType == hwNone ? hardwareType : hwType;
  x = y = z = 0.0;
  // The cast below relies on this test: the asked kind must be the kind really held. Otherwise the
  // zeros set above are the answer and the result still reports 1.
  if (!isModelKind(type) || modelKind != type || !hardwareModel) return 1;
  const CBscMagSnsqv* bank = nullptr;
  int current = -1;
  if (type == hwSquid) {
    const auto* squid = static_cast<const CMegSquidqv*>(hardwareModel);
    current = squid->currentCoil;
    // With currentForMinusOne off, -1 is just an index out of range and falls to element 0 in the
    // next step.
    if (currentForMinusOne && index == -1) index = current;
    bank = &squid->workCoils[index >= 0 && index < kBankSize ? index : 0];
  } else {
    const auto* opm = static_cast<const CMegOpmqv*>(hardwareModel);
    current = opm->currentCell;
    if (currentForMinusOne && index == -1) index = current;
    bank = &opm->workCells[index >= 0 && index < kBankSize ? index : 0];
  }
  // 0 picks the position, 1 the orientation, and any other value the normal direction.
  const double* v = which == 0 ? bank->posP4 : which == 1 ? bank->oriP4 : bank->nmlDirXYZW;
  x = v[0];
  y = v[1];
  z = v[2];
  return 1;
}

// The overload for a sensor that may be changed: asking for a type can store it and create its
// model. Whether this or the const overload runs depends on the constness of the object
// expression.
int CMEGSensor::getSnsPos(int hwType, int index, double& x, double& y, double& z) {
  return readWorkingVector(hwType, index, true, 0, x, y, z);
}

int CMEGSensor::getSnsOrn(int hwType, int index, double& x, double& y, double& z) {
  return readWorkingVector(hwType, index, true, 1, x, y, z);
}

// Here -1 means element 0 and not the current element, unlike in getSnsPos and getSnsOrn.
int CMEGSensor::getSnsNmlDir(int hwType, int index, double& x, double& y, double& z) {
  return readWorkingVector(hwType, index, false, 2, x, y, z);
}

// On a const sensor the type argument only says which kind to read; no type is stored and no model
// is made, so a mismatch simply reads zeros.
int CMEGSensor::getSnsPos(int hwType, int index, double& x, double& y, double& z) const {
  return peekWorkingVector(hwType, index, true, 0, x, y, z);
}

int CMEGSensor::getSnsOrn(int hwType, int index, double& x, double& y, double& z) const {
  return peekWorkingVector(hwType, index, true, 1, x, y, z);
}

int CMEGSensor::getSnsNmlDir(int hwType, int index, double& x, double& y, double& z) const {
  return peekWorkingVector(hwType, index, false, 2, x, y, z);
}

// An OPM sensor counts as axial without any test. A SQUID sensor needs exactly two coils whose
// connecting line runs along the first coil's orientation, both taken from the dewar bank.
int CMEGSensor::isAxialGrad() const {
  if (getOpmModel()) return 1;
  const CMegSquidqv* squid = getSquidModel();
  if (!squid || squid->coilCount != 2) return 0;
  const double* p0 = squid->dewarCoils[0].posP4;
  const double* p1 = squid->dewarCoils[1].posP4;
  double d[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
  const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  // Coils at the same place have no direction; d stays zero, the product below is 0 and the answer
  // is 0.
  if (length > 0)
    for (double& v : d) v /= length;
  const double* o = squid->dewarCoils[0].oriP4;
  const double c = d[0] * o[0] + d[1] * o[1] + d[2] * o[2];
  // The inner fabs lets the orientation point either way along the line. Dewar coils at (0, 0, 0)
  // and (0, 0, 5) with orientation (0, 0, -1) give c = -1 and the answer 1. For a unit orientation
  // the tolerance is about 0.26 degrees; the vector is not normalised here, so (0, 0, 2) gives c =
  // 2 and fails.
  return std::fabs(1.0 - std::fabs(c)) < 1e-5 ? 1 : 0;
}

double CMEGSensor::getCoilBaseLine() const {
  const CMegSquidqv* squid = getSquidModel();
  // Two different defaults: 1.0 when there is no SQUID model, OPM sensors included, and 0.0 for a
  // SQUID sensor without exactly two coils. A difference of (3, 4, 0) gives 5.
  if (!squid) return 1.0;
  if (squid->coilCount != 2) return 0.0;
  const double* p0 = squid->dewarCoils[0].posP4;
  const double* p1 = squid->dewarCoils[1].posP4;
  const double dx = p1[0] - p0[0], dy = p1[1] - p0[1], dz = p1[2] - p0[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

int CMEGSensor::setAcqSnsParam(int hwType, int index, const MEG_OPM_NAME_POS_TYPE* record, int toDewar, int toHead,
                               int toWork, int toSensor) {
  if (!record) return 0;
  if (hwType != hwNone) hardwareType = hwType;
  showName = record->name;
  rawName = showName;
  // An index outside the bank, -1 included, means element 0; the current element is neither
  // consulted nor changed.
  const int i = index >= 0 && index < kBankSize ? index : 0;
  const int ready = useHardwareType(hwNone);
  if (ready < 0) return 0;
  if (ready > 0) {
    // The order follows the frame numbers of element, not the order of the parameters: working,
    // head, dewar.
    const int flags[3] = {toWork, toHead, toDewar};
    for (int frame = 0; frame < 3; ++frame) {
      if (!flags[frame]) continue;
      CBscMagSnsqv* e = element(frame, i);
      e->setCoilPosition(record->posX, record->posY, record->posZ);
      e->oriP4[0] = record->dirX;
      e->oriP4[1] = record->dirY;
      e->oriP4[2] = record->dirZ;
    }
  }
  // The sensor's own position and orientation do not depend on a model, so types without one are
  // filled too. If making a model failed, this point is not reached, though the names are already
  // set.
  if (toSensor) {
    snsPosP4[0] = record->posX;
    snsPosP4[1] = record->posY;
    snsPosP4[2] = record->posZ;
    snsOriP4[0] = record->dirX;
    snsOriP4[1] = record->dirY;
    snsOriP4[2] = record->dirZ;
  }
  return 1;
}

// Of the geometry base only chnlGeomType is taken over, where the assignment of CMEGSensor copies
// the whole base. A model of the same kind is assigned in place, so pointers to the model object
// stay valid.
CMEGSensorqv& CMEGSensorqv::operator=(const CMEGSensorqv& source) {
  if (this == &source) return *this;
  chnlGeomType = source.chnlGeomType;
  // Brings hardwareType over first; the getters used for the assignments below compare it with
  // modelKind and would return null under the old type.
  copyOwnFields(source);
  if (!isModelKind(hardwareType)) {
    releaseModel();
    return *this;
  }
  if (CMegSquidqv* from = source.getSquidModel()) {
    if (!ensureModel(hwSquid)) return *this;
    *getSquidModel() = *from;
  } else if (CMegOpmqv* from = source.getOpmModel()) {
    if (!ensureModel(hwOpm)) return *this;
    *getOpmModel() = *from;
  } else if (modelKind != hardwareType) {
    // A model of the other kind no longer fits the sensor.
    releaseModel();
  }
  return *this;
}

int CMEGSensorqv::setSensorParameters(const CMEGSensorqv* source) {
  if (!source) return 0;
  *this = *source;
  return 1;
}

// The sensor is made an OPM sensor before the dialog opens, and the dialog works on it
// directly: what the question, the preparation and the two choices of the dialog changed stays
// however the dialog is closed.
int CMEGSensorqv::setupSensorOpm() {
  if (hardwareType == hwSquid) {
    // Declining returns 0, the same result as cancelling the dialog, and leaves the sensor
    // unchanged.
    if (AfxMessageBox("Only OPM editable! Delete the SQUID mode?", MB_YESNO) != IDYES) return 0;
    cleanHardwareType();
  }
  // hardwareType is set only after this succeeds, so a failure does not leave the sensor declared
  // OPM by this call.
  if (!ensureModel(hwOpm)) {
    AfxMessageBox("Making OPM Sensor error", MB_OK);
    return 0;
  }
  // A direct cast, because getOpmModel also needs hardwareType to be hwOpm, and that is assigned
  // further down. ensureModel has just made sure of the kind.
  auto* model = static_cast<CMegOpmqv*>(hardwareModel);
  // A new or empty model gets one cell, selected as current, so the dialog has a cell to show.
  if (model->cellCount < 1) {
    model->cellCount = 1;
    model->currentCell = 0;
  }
  hardwareType = hwOpm;

  CDlgMegSnsOpmSetup dialog(this);
  return dialog.DoModal() == IDOK ? 1 : 0;
}
