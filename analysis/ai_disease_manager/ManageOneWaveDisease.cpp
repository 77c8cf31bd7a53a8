// The operations of CManageOneWaveDisease, CManageOneWaveDisease02Prcs, CManageOneWaveDisease09File,
// CManageOneWaveDiseaseqv, answered as the header says.
#include "analysis/ai_disease_manager/ManageOneWaveDisease.h"

int CManageOneWaveDisease02Prcs::addOneWave(double* samples, INT64 begin, INT64 end, double sampleRate,
                                            CFilterDcLtSettingqv* filter, int flag, CString typeName,
                                            CString channelName, int sensorKind, int channelIndex) {
  return 0;
}
int CManageOneWaveDisease02Prcs::addWave2Stat(double* samples, INT64 begin, INT64 end, double sampleRate,
                                              CFilterDcLtSettingqv* filter, int flag, CString typeName,
                                              CString channelName, int sensorKind, int channelIndex) {
  return 0;
}
int CManageOneWaveDiseaseqv::showDlgSetup1WD(CWnd* parent, CString title) { return 0; }
int CManageOneWaveDiseaseqv::showDlgManageW2D(CWnd* parent, CString title) { return 0; }
