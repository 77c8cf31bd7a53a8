#include "acquisition/me_acquisition_control_exg/ExgDriverBciOpen09Acq.h"

CExgDriverBciOpen09Acq::CExgDriverBciOpen09Acq() = default;
CExgDriverBciOpen09Acq::~CExgDriverBciOpen09Acq() = default;
int CExgDriverBciOpen09Acq::_01findConnectHdwr(CHdwrConfigqv*, CFaceFtdiCdmqv*, CMeAcqDataqv*) { return 0; }
int CExgDriverBciOpen09Acq::_02connectCom2Device(CHdwrConfigqv*, CUsbComBscqv*, CMeAcqDataqv*) { return 0; }
int CExgDriverBciOpen09Acq::_03makeAcgSns() { return 0; }
int CExgDriverBciOpen09Acq::_09CheckInitTrlChn(CMeAcqDataqv*, int) { return 0; }
CDadodavozArray<CAcqChnlGeomqv*>* CExgDriverBciOpen09Acq::getHdwrAcg() { return nullptr; }
int CExgDriverBciOpen09Acq::setupAcg(CWnd*, CDialog*) { return 0; }
int CExgDriverBciOpen09Acq::manageAcqInitInfo(int) { return 0; }
int CExgDriverBciOpen09Acq::AcqMonit(CStimTrigqv*, CMeAcqDataqv*, CMeAcqTrialqv*, CWnd*) { return 0; }
int CExgDriverBciOpen09Acq::AcqRecord(CStimTrigqv*, CMeAcqDataqv*, CMeAcqTrialqv*, CWnd*) { return 0; }
int CExgDriverBciOpen09Acq::AcqStop() { return 0; }
int CExgDriverBciOpen09Acq::joinAcqThread() { return 0; }
int CExgDriverBciOpen09Acq::startAcq(CStimTrigqv*, CMeAcqDataqv*, bool) { return 0; }
void CExgDriverBciOpen09Acq::acqThreadRun() {}
