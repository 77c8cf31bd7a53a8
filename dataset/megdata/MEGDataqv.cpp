// The complete dataset class.
#include "dataset/megdata/MEGDataqv.h"

#include "afx/MessageBox.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "dataset/trial/MDTrialqv.h"

double CMEGDataqv::m_dMsiSelectX = 0.0;
double CMEGDataqv::m_dMsiSelectY = 0.0;
double CMEGDataqv::m_dMsiSelectZ = 0.0;
double CMEGDataqv::m_dSelectSeegProbeContactX = 0.0;
double CMEGDataqv::m_dSelectSeegProbeContactY = 0.0;
double CMEGDataqv::m_dSelectSeegProbeContactZ = 0.0;
int CMEGDataqv::m_nSelectSeegProbeID = 0;
int CMEGDataqv::m_nSelectSeegProbeContactID = 0;

CMEGDataqv::~CMEGDataqv() = default;

int CMEGDataqv::copyMegInfo(const CMEGDataqv* other) {
  if (!other) return 0;
  if (other == this) return 1;
  m_recordInfo = other->m_recordInfo;
  m_mkTrig = other->m_mkTrig;
  m_mkTrigRecord = other->m_mkTrigRecord;
  m_headLocalization = other->m_headLocalization;
  m_fidEeg = other->m_fidEeg;
  m_fidWorkEeg = other->m_fidWorkEeg;
  if (m_ppTrials && other->m_ppTrials && m_nTotalTrial > 0 && other->m_nTotalTrial > 0 && m_ppTrials[0] &&
      other->m_ppTrials[0])
    m_ppTrials[0]->copyTrialInfo(other->m_ppTrials[0]);
  return 1;
}

int CMEGDataqv::setRecordGeom2Trials(CPtrArray* sensors) {
  if (!sensors) return 1;
  const int count = static_cast<int>(sensors->GetSize());
  for (int t = 0; t < m_nTotalTrial; ++t) {
    if (!openTrial(t)) continue;
    CMDTrialqv* trial = getCurrentTrialPt();
    if (!trial) continue;
    for (int i = 0; i < count; ++i) {
      const auto* sensor = static_cast<const CMEGSensorqv*>(sensors->GetAt(i));
      if (!sensor) {
        AfxMessageBox("Finding recorded MEG sensor error!");
        continue;
      }
      trial->setMEGSensorParameter(sensor, i);
    }
  }
  return 1;
}

int CMEGDataqv::getMsiSelect3DPtrs(double*& x, double*& y, double*& z) {
  x = &m_dMsiSelectX;
  y = &m_dMsiSelectY;
  z = &m_dMsiSelectZ;
  return 1;
}

int CMEGDataqv::getMsiSelect3DPts2Me(double& x, double& y, double& z) {
  x = m_dMsiSelectX;
  y = m_dMsiSelectY;
  z = m_dMsiSelectZ;
  return 1;
}

int CMEGDataqv::setMsiSelect3DPts2Me(double x, double y, double z) {
  m_dMsiSelectX = x;
  m_dMsiSelectY = y;
  m_dMsiSelectZ = z;
  return 1;
}

int CMEGDataqv::getSeegProbContact2Me(double& x, double& y, double& z) {
  x = m_dSelectSeegProbeContactX;
  y = m_dSelectSeegProbeContactY;
  z = m_dSelectSeegProbeContactZ;
  return 1;
}

int CMEGDataqv::setSeegProbContact2Me(double x, double y, double z) {
  m_dSelectSeegProbeContactX = x;
  m_dSelectSeegProbeContactY = y;
  m_dSelectSeegProbeContactZ = z;
  return 1;
}
