#include "acquisition/me_acquisition_control_exg/ExgDriverBciOpen06Record.h"

int CExgDriverBciOpen06Record::s6ReadStream() { return 0; }
int CExgDriverBciOpen06Record::s6ReadStreamCyton() { return 0; }
int CExgDriverBciOpen06Record::s6ReadStreamDaisy() { return 0; }
int CExgDriverBciOpen06Record::findSetStimTrigTrlData(int, CMeAcqTrialqv*, int) { return 0; }
CExgDriverBciOpen06Record::StreamCounts CExgDriverBciOpen06Record::streamCounts() const { return {}; }
int CExgDriverBciOpen06Record::readStream(bool) { return 0; }
