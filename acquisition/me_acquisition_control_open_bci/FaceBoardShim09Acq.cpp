#include "acquisition/me_acquisition_control_open_bci/FaceBoardShim09Acq.h"

CFaceBoardShim09Acq::~CFaceBoardShim09Acq() = default;
int CFaceBoardShim09Acq::_01findConnectHdwr(CHdwrConfigqv*, CMeAcqDataqv*) { return 0; }
int CFaceBoardShim09Acq::_02prepare2connectWifishield(CHdwrConfigqv*, CMeAcqDataqv*) { return 0; }
int CFaceBoardShim09Acq::_03makeAcgSns() { return 0; }
int CFaceBoardShim09Acq::setupAcg(CWnd*, CDialog*) { return 0; }
CDadodavozArray<CAcqChnlGeomqv*>* CFaceBoardShim09Acq::getHdwrAcg() { return nullptr; }
int CFaceBoardShim09Acq::_09CheckInitTrlChn(CMeAcqDataqv*, bool) { return 0; }
int CFaceBoardShim09Acq::manageAcqInitInfo(bool) { return 0; }
int CFaceBoardShim09Acq::AcqMonit(CStimTrigqv*, CMeAcqDataqv*, CMeAcqTrialqv*, CWnd*) { return 0; }
int CFaceBoardShim09Acq::AcqRecord(CStimTrigqv*, CMeAcqDataqv*, CMeAcqTrialqv*, CWnd*) { return 0; }
int CFaceBoardShim09Acq::AcqStop() { return 0; }
int CFaceBoardShim09Acq::joinAcqThreads() { return 1; }
int CFaceBoardShim09Acq::startAcq(CStimTrigqv*, CMeAcqDataqv*, CMeAcqTrialqv*, bool) { return 0; }
void CFaceBoardShim09Acq::readerThreadRun(bool) {}
