// The QuSpin stream reader.
#include "acquisition/me_acquisition_control_mxg/QuSpinDriver06Record.h"

int parseQzfmStreamRecord(const unsigned char*, uint32_t&) { return 0; }
double qzfmStreamValue(uint32_t, double, double) { return 0.0; }
int CQuSpinDriver06Record::s0ReadStream2MeDataset() { return 0; }
int CQuSpinDriver06Record::findSetStimTrigTrlData(int, CMeAcqTrialqv*, int) { return 0; }
int CQuSpinDriver06Record::isMonitRecordStream() { return 0; }
std::vector<QZFM_STREAM_COUNTS> CQuSpinDriver06Record::getStreamCounts() const { return {}; }
void CQuSpinDriver06Record::readSensorStream(int, QZFM4DTParamV1&, SensorStream&) {}
void CQuSpinDriver06Record::pushValue(SensorStream&, double) {}
int CQuSpinDriver06Record::sendStreamCommand(CUsbComBscqv*, unsigned char) { return 0; }
