// The driver's data and task housekeeping, the hardware search with the task and its clock,
// and the rate and name lists of the setup dialog.
#include "acquisition/me_acquisition_control_ni_dacx/MeNicDaq9171Driver.h"

#include "acquisition/me_acquisition_control_ni_dacx/MeDeviceNI9205.h"

CMeNicDaq9171Driver::CMeNicDaq9171Driver() { m_sPort2Device = CString("NI9205->Daq9171"); }
CMeNicDaq9171Driver::~CMeNicDaq9171Driver() { delete m_pDevice; }
int CMeNicDaq9171Driver::cleanDevice() { return 1; }
CMeDeviceNI9205qv* CMeNicDaq9171Driver::getDevice(int) { return m_pDevice; }
int CMeNicDaq9171Driver::daqMxErrChk(int status) { return status == 0 ? 1 : 0; }
int CMeNicDaq9171Driver::stopCheckCleanTask() { return 0; }
int CMeNicDaq9171Driver::loadLastTask() { return 0; }
int CMeNicDaq9171Driver::resetDevice() { return 0; }
int CMeNicDaq9171Driver::resetDeviceB(std::string) { return 1; }
int CMeNicDaq9171Driver::read01() { return 0; }
int CMeNicDaq9171Driver::write01() { return 1; }
const int* CMeNicDaq9171Driver::sampleRateTable(int) { return nullptr; }
std::vector<std::string> CMeNicDaq9171Driver::physicalChannels(int, const std::string&) { return {}; }
int32_t CMeNicDaq9171Driver::samplesPerBlock(double) { return 1; }
std::string CMeNicDaq9171Driver::daqmxErrorText(int32) { return {}; }
int CMeNicDaq9171Driver::stopCleanTask(int) { return 0; }
void CMeNicDaq9171Driver::splitNames(const char*, std::vector<std::string>&) {}
void CMeNicDaq9171Driver::joinEndedReader() {}

int CMeNicDaq9171Driver02FindHdwr::detectDevice() { return 0; }
int CMeNicDaq9171Driver02FindHdwr::creatTask4PinChnlTimeClock(int) { return 0; }
int CMeNicDaq9171Driver02FindHdwr::checkDaqLinkChnl() { return 0; }
std::string CMeNicDaq9171Driver02FindHdwr::getTaskName() { return {}; }
int CMeNicDaq9171Driver02FindHdwr::configTimeClock() { return 0; }
int CMeNicDaq9171Driver02FindHdwr::configTrig() { return 0; }
void CMeNicDaq9171Driver02FindHdwr::readProductTypes(const std::vector<std::string>&, bool, CStringArray&) {}

int CMeNicDaq9171Driver03Setup::setupSampRate(CComboBox&) { return 0; }
double CMeNicDaq9171Driver03Setup::getSampRate(CComboBox&) { return 0.0; }
int CMeNicDaq9171Driver03Setup::updateDeviceLIst(CComboBox&) { return 0; }
int CMeNicDaq9171Driver03Setup::updatePin2ChnlList(CComboBox&) { return 0; }
bool CMeNicDaq9171Driver03Setup::refuseWhileAcquiring() { return false; }

int CMeNicDaq9171Driver06Record::s0ReadNi32SC1() { return 0; }
int CMeNicDaq9171Driver06Record::findSetStimTrigTrlData(int, CMeAcqTrialqv*, int) { return 0; }

int CMeNicDaq9171Driver09Acq::manageAcqInitInfo(int) { return 0; }
int CMeNicDaq9171Driver09Acq::_01findConnectHdwr(CHdwrConfigqv*, CMeAcqDataqv*) { return 0; }
int CMeNicDaq9171Driver09Acq::_02connectCom2Device(CHdwrConfigqv*, CMeAcqDataqv*) { return 0; }
int CMeNicDaq9171Driver09Acq::_03makeAcgSns() { return 0; }
int CMeNicDaq9171Driver09Acq::_09CheckInitTrlChn(CMeAcqDataqv*, int) { return 0; }
CDadodavozArray<CAcqChnlGeomqv*>* CMeNicDaq9171Driver09Acq::getHdwrAcg() { return nullptr; }
int CMeNicDaq9171Driver09Acq::AcqStart(CMeAcqDataqv*, CWnd*) { return 0; }
int CMeNicDaq9171Driver09Acq::AcqStop() { return 0; }
void CMeNicDaq9171Driver09Acq::copyConfig2Device(CHdwrConfigqv*) {}

CMeNicDaq9171Driver09File::~CMeNicDaq9171Driver09File() = default;
int CMeNicDaq9171Driver09File::serializeNi(CArchive&) { return 0; }
int CMeNicDaq9171Driver09File::openChnlDataStd() { return 0; }
int CMeNicDaq9171Driver09File::saveChnlDataStd() { return 0; }

CMeNicDaq9171Driverqv::~CMeNicDaq9171Driverqv() = default;
int CMeNicDaq9171Driverqv::setupAcg(CWnd*, CDialog*) { return 0; }
int CMeNicDaq9171Driverqv::setCombSamplingRate(CComboBox&) { return 0; }
int CMeNicDaq9171Driverqv::showDlgNiDaqSetting(CHdwrConfigqv*, CMeAcqDataqv*) { return 0; }
