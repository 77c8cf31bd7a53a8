// CLogConfigAcq: settings, log text and the profile entry of the acquisition log.
#include "LogConfigAcqqv.h"

CLogConfigAcq::CLogConfigAcq() = default;
CLogConfigAcq::~CLogConfigAcq() = default;
bool CLogConfigAcq::getRecordLogFile() { return m_bRecord; }
int CLogConfigAcq::setRecordLogFile(bool record) { m_bRecord = record; return 1; }
int CLogConfigAcq::writeDate() { return 0; }
int CLogConfigAcq::writeTimeEvent(CString&) { return 0; }
int CLogConfigAcq::recordDate() { return 0; }
int CLogConfigAcq::recordTimeEvent(CString) { return 0; }
int CLogConfigAcq::findFilePath() { return 0; }
CString CLogConfigAcq::getAppDataPath() { return CString(); }
bool CLogConfigAcq::dropFile() { return false; }
int CLogConfigAcq::writeToFile(const CString&) { return 0; }

CLogConfigAcq09File::~CLogConfigAcq09File() = default;
int CLogConfigAcq09File::setupLogFileProf() { return 0; }
int CLogConfigAcq09File::serialize(CArchive&) { return 0; }
int CLogConfigAcq09File::openLogFile() { return 0; }
int CLogConfigAcq09File::closeLogFile() { return 0; }
int CLogConfigAcq09File::saveRecordLogFile() { return 0; }
int CLogConfigAcq09File::setFileName(const CString& name) { m_strFileName = name; return 1; }
int CLogConfigAcq09File::saveLog() { return 0; }
int CLogConfigAcq09File::saveAs() { return 0; }
int CLogConfigAcq09File::renewLogFile() { return 0; }
int CLogConfigAcq09File::openStampedFile() { return 0; }
int CLogConfigAcq09File::writeTextFile(const CString&) { return 0; }

int CLogConfigAcqqv::stimBegin(CString) { return 0; }
int CLogConfigAcqqv::stimEnd(CString) { return 0; }
int CLogConfigAcqqv::showLogData() { return 0; }
int CLogConfigAcqqv::recordDate() { return 0; }
int CLogConfigAcqqv::recordStimBegin() { return 0; }
int CLogConfigAcqqv::addTime(DWORD) { return 0; }
int CLogConfigAcqqv::addInfo(CString) { return 0; }
int CLogConfigAcqqv::empty() { return 0; }
int CLogConfigAcqqv::recordStimTime(CString&) { return 0; }
int CLogConfigAcqqv::preparelogfile() { return 0; }
