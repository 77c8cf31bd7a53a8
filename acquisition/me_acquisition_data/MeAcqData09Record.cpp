// Recording and monitoring with trial switching.
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"

CMeAcqData09Record::CMeAcqData09Record() = default;
CMeAcqData09Record::~CMeAcqData09Record() = default;
int CMeAcqData09Record::acqInitDataTrlChnlGeom4Monit(int, INT64, CDadodavozArray<CAcqChnlGeomqv*>*, AcqTrialSetupFunc) { return 0; }
int CMeAcqData09Record::acqInitDataTrlChnlGeom4Record(CString, CString, int, INT64, CDadodavozArray<CAcqChnlGeomqv*>*, AcqTrialSetupFunc) { return 0; }
CMeAcqTrialqv* CMeAcqData09Record::checkInitTrls4Acq(int, int, int) { return nullptr; }
int CMeAcqData09Record::acqCheckTrls4Record() { return 0; }
CMeAcqTrialqv* CMeAcqData09Record::switchTrl4Record(int, int) { return nullptr; }
int CMeAcqData09Record::startSavePrePre4RecordThread() { return 1; }
int CMeAcqData09Record::startOpenNxt4Record() { return 1; }
int CMeAcqData09Record::saveAllTrials() { return 0; }
int CMeAcqData09Record::openTrialRecord(int) { return 0; }
CMeAcqTrialqv* CMeAcqData09Record::getTrialRecord(int, int) { return nullptr; }
CMeAcqTrialqv* CMeAcqData09Record::getTrialNext2Record(int) { return nullptr; }
CMeAcqTrialqv* CMeAcqData09Record::getTrialPrev2Record(int) { return nullptr; }
CMeAcqTrialqv* CMeAcqData09Record::getTrialPrevPre2Record(int) { return nullptr; }
INT64 CMeAcqData09Record::getTrgRecordSmp(CMeAcqTrialqv*, INT64) { return -1; }
AcqRecordStop CMeAcqData09Record::getRecordStopCause() const { return kAcqStopNone; }
CString CMeAcqData09Record::getRecordStopText() const { return CString(); }
int CMeAcqData09Record::getWrittenTrialCount() const { return 0; }
int CMeAcqData09Record::getRecorderQueueHigh() const { return 0; }
int CMeAcqData09Record::getTrialsInMemoryHigh() const { return 0; }
int CMeAcqData09Record::joinRecorder() { return 1; }
void CMeAcqData09Record::setTrialSaveHook(TrialSaveHook, void*) {}
int CMeAcqData09Record::recordSwitchTrlPcs(CMeAcqTrialqv*, INT64, INT64) { return 5; }
int CMeAcqData09Record::monitRepeat(CMeAcqTrialqv*, INT64, INT64) { return 0; }
int CMeAcqData09Record::recordTrl2trgTrl(const ACQ_TRG_RECORDX*, CMeAcqTrialqv*, CMeAcqTrialqv*, CMeAcqTrialqv*) { return 0; }
int CMeAcqData09Record::writeDataSetIndex(int) { return 0; }
