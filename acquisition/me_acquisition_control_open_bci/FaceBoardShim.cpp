#include "acquisition/me_acquisition_control_open_bci/FaceBoardShim.h"

#include "acquisition/common_hardware_measure/HdwrConfig.h"

CFaceBoardShim::CFaceBoardShim() { m_sDriverName = CString("WiFi"); }
CFaceBoardShim::CFaceBoardShim(int) : CFaceBoardShim() {}
CFaceBoardShim::~CFaceBoardShim() = default;
CMeBoardqvWifiOBqv* CFaceBoardShim::getDevice(int) { return nullptr; }
int CFaceBoardShim::cleanDevice() { return 1; }
int CFaceBoardShim::clean() { return 1; }
int CFaceBoardShim::setDriverDevice2BoardId(CHdwrConfigqv*) { return 0; }
double CFaceBoardShim::get_sampling_rate(int) { return 1000.0; }
int CFaceBoardShim::config_board(std::string) { return 0; }
int CFaceBoardShim::setParams2string(BrainFlowInputParams) { return 1; }
OPENBCIPARAMV1* CFaceBoardShim::getChnlParam(int) { return nullptr; }
int CFaceBoardShim::storeChnlParam(int) { return 0; }
int CFaceBoardShim::traceWifiError() { return 1; }
int CFaceBoardShim::configuredType() const { return m_pConfigUser ? m_pConfigUser->m_nHardwareType : -1; }
int32_t& CFaceBoardShim::foundFlag(CHdwrConfigqv& config) { return config.m_nReserved2; }
int32_t& CFaceBoardShim::connectedFlag(CHdwrConfigqv& config) { return config.m_nReserved3; }
int32_t& CFaceBoardShim::portWord(CHdwrConfigqv& config) { return config.m_nReserved0; }
