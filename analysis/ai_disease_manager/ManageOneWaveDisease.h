// CManageOneWaveDisease to CManageOneWaveDiseaseqv: the wave-disease manager, the knowledge
// base of one-wave disease records. The records, their models and the manager dialog are not
// built yet: the manager holds no record, adding a wave answers 0 and the dialogs answer 0.
#pragma once

#include "afx/Collections.h"
#include "afx/String.h"
#include "afx/Types.h"

class CFilterDcLtSettingqv;
class CWnd;

class CManageOneWaveDisease {
 public:
  CManageOneWaveDisease() = default;
  CManageOneWaveDisease(const CManageOneWaveDisease&) = delete;
  CManageOneWaveDisease& operator=(const CManageOneWaveDisease&) = delete;
  virtual ~CManageOneWaveDisease() = default;

  CPtrArray records;  // the knowledge base; empty until the records are built
  INT32 curRecord = 0;
  INT64 uid = -1;
  CString name;
  CString note;
  CString author;
  INT32 protectMode = 0;
};

class CManageOneWaveDisease02Prcs : public CManageOneWaveDisease {
 public:
  CManageOneWaveDisease02Prcs() = default;
  ~CManageOneWaveDisease02Prcs() override = default;

  // A new disease record of the wave samples begin .. end; its count, 0 when it cannot be made.
  int addOneWave(double* samples, INT64 begin, INT64 end, double sampleRate, CFilterDcLtSettingqv* filter, int flag,
                 CString typeName, CString channelName, int sensorKind, int channelIndex);
  // A new disease record holding a statistics model of the segment; 0 when it cannot be made.
  int addWave2Stat(double* samples, INT64 begin, INT64 end, double sampleRate, CFilterDcLtSettingqv* filter, int flag,
                   CString typeName, CString channelName, int sensorKind, int channelIndex);
};

class CManageOneWaveDisease09File : public CManageOneWaveDisease02Prcs {
 public:
  CManageOneWaveDisease09File() = default;
  ~CManageOneWaveDisease09File() override = default;
};

class CManageOneWaveDiseaseqv : public CManageOneWaveDisease09File {
 public:
  CManageOneWaveDiseaseqv() = default;
  ~CManageOneWaveDiseaseqv() override = default;

  // The setup of the current record; 0 without records.
  int showDlgSetup1WD(CWnd* parent, CString title);
  int showDlgManageW2D(CWnd* parent, CString title);
};
