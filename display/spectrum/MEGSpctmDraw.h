// CMEGSpctmDraw and CMEGSpctmDrawqv: the spectrum drawer shared by every window of the spectrum
// display: for now its value window, standard-display range and data binding. The drawing
// layers, colour scales and settings archive come with the spectrum windows.
#pragma once

class CArrayMEDataSetqv;
class CMDTrialqv;
class CMEGDataqv;

class CMEGSpctmDraw {
 public:
  CMEGSpctmDraw() = default;
  CMEGSpctmDraw(const CMEGSpctmDraw&) = delete;
  CMEGSpctmDraw& operator=(const CMEGSpctmDraw&) = delete;
  ~CMEGSpctmDraw() = default;

  // Stores the list (null allowed) and refreshes; 1 when a current trial exists.
  int setDrawMEGData(CArrayMEDataSetqv* dataSets);
  // The list's current dataset and its current trial; 1 when both exist. Without a list the
  // last dataset stays.
  int updateMEGData();

  double m_windowMax = 1.0;
  double m_windowMin = -1.0;
  CArrayMEDataSetqv* m_dataSets = nullptr;  // not owned
  CMEGDataqv* m_crntData = nullptr;
  CMDTrialqv* m_crntTrial = nullptr;
  double m_stdMax = 1.0;
  double m_stdThreshold = 0.0;
};

class CMEGSpctmDrawqv : public CMEGSpctmDraw {};
