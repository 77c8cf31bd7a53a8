// The QuSpin driver's facade steps and the start and stop of an acquisition.
#include "acquisition/me_acquisition_control_mxg/QuSpinDriver09Acq.h"

CQuSpinDriver09Acq::~CQuSpinDriver09Acq() = default;
int CQuSpinDriver09Acq::_01findConnectHdwr(CHdwrConfigqv*, CMeAcqDataqv*) { return 0; }
int CQuSpinDriver09Acq::_02connectCom2Device(CHdwrConfigqv*, CMeAcqDataqv*) { return 0; }
int CQuSpinDriver09Acq::_03makeAcgSns() { return 0; }
int CQuSpinDriver09Acq::_09CheckInitTrlChn(CMeAcqDataqv*, int) { return 0; }
int CQuSpinDriver09Acq::setupAcg(CWnd*, CDialog*) { return 0; }
int CQuSpinDriver09Acq::manageAcqInitInfo(int) { return 0; }
CDadodavozArray<CAcqChnlGeomqv*>* CQuSpinDriver09Acq::getHdwrAcg() { return nullptr; }
int CQuSpinDriver09Acq::checkHideStatusDlg() { return 0; }
int CQuSpinDriver09Acq::AcqMonit(CMeAcqDataqv*, CWnd*) { return 0; }
int CQuSpinDriver09Acq::AcqStart(CMeAcqDataqv*, CWnd*) { return 0; }
int CQuSpinDriver09Acq::AcqStop() { return 1; }
void CQuSpinDriver09Acq::runAcquisition() {}
bool CQuSpinDriver09Acq::joinAcquisition() { return true; }
int CQuSpinDriver09Acq::startAcquisition(CMeAcqDataqv*, bool) { return 0; }
