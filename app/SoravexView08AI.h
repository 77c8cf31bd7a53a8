// The AI layer of the view: wave segments of the current channel added to the wave-disease
// knowledge base, the knowledge base's manager window, and the document's AI analysis and
// diagnosis windows.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"
#include "app/SoravexView07Tool.h"

class CMDChannelqv;
class CManageOneWaveDiseaseqv;

// The wave-disease knowledge base shared by every view and document of the process; null until
// first use.
extern CManageOneWaveDiseaseqv* g_pWaveDiseaseManager;
// The process-wide manager, made when missing; after "Initialize One Wave-Disease manager
// error!" null when it cannot be made.
CManageOneWaveDiseaseqv* getWaveDiseaseManager();
// Deletes the process-wide manager with its windows; the program calls it as it ends.
void releaseWaveDiseaseManager();

class CSoravexView08AI : public CSoravexView07Tool {
  DECLARE_DYNAMIC(CSoravexView08AI)
 public:
  ~CSoravexView08AI() override;

  // The kind code of a channel as the knowledge base keeps it: 1 MEG, 2 EEG, 3 iEEG, 4 SEEG,
  // 0 any other.
  static int sensorKindCode(const CMDChannelqv& channel);
  // The question asked before a selection of more than 3000 samples is taken.
  static CString manySamplesQuestion(INT64 samples);

 protected:
  CSoravexView08AI();
  // The selection of the current channel handed to the knowledge base as one wave sample record
  // (statistic false) or as a statistic record; then the new record's setup and the manager.
  void addWaveSegment(bool statistic);
  afx_msg void onAiAddOneWave();
  afx_msg void onAiAddWaveToStatistic();
  afx_msg void onAiAnalyzeWave();
  afx_msg void onAiMarkDiagnosis();
  afx_msg void onAiWaveDiseaseManager();
  afx_msg void onUpdateAiAlways(CCmdUI* ui);
  // "SEEG iEEG to Source Imaging" (on with a dataset): the SEEG/iEEG source image window of the
  // document, made on first use.
  afx_msg void onSeegIeegToSourceImaging();
  afx_msg void onUpdateSeegIeegToSourceImaging(CCmdUI* ui);
  DECLARE_MESSAGE_MAP()
};
