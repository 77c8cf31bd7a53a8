#include "acquisition/me_acquisition_control_open_bci/FaceBoardShim06Record.h"

int CFaceBoardShim06Record::s0ReadStream() { return 0; }
int CFaceBoardShim06Record::s0ReadCyton() { return 0; }
int CFaceBoardShim06Record::s0ReadDaisy() { return 0; }
CString CFaceBoardShim06Record::readEndMessage() const {
  std::lock_guard lock(m_endMutex);
  return m_sReadEndMessage;
}
CFaceBoardShim06Record::StreamCounts CFaceBoardShim06Record::streamCounts() const { return {}; }
int CFaceBoardShim06Record::findSetStimTrigTrlData(int, CMeAcqTrialqv*, int) { return 0; }
int CFaceBoardShim06Record::readStream(bool) { return 0; }
void CFaceBoardShim06Record::setReadEnd(ReadEnd, const CString&) {}
