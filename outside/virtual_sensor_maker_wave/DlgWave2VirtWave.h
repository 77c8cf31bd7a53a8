// Making virtual sensor waves of a dataset: the lead fields of its wave-maker positions from the
// forward model, a unit-gain LCMV beamformer per trial (CLcmvWaveMakerqv), and the waves stored
// as one wave group of each trial; and the window from which the user edits the positions and
// starts the run (CDlgWave2VirtWave).
#pragma once

#include "afxui/afxui.h"
#include "afx/String.h"

#include "outside/virtual_sensor_maker_wave/VcSrcLocations.h"

class CMEGDataqv;

struct VirtWaveMakeSettings {
  int group = 1;               // the wave group filled, 1 to 9
  bool allTrials = false;      // every trial, else the current one
  bool ownDirection = true;    // along each position's direction; else its largest-power direction
  int sensorsPerSource = 0;    // 0: all sensors; else each position's own strongest sensors
};

struct VirtWaveMakeResult {
  int trials = 0;    // trials whose group was filled
  int channels = 0;  // virtual channels made in all
  int skipped = 0;   // positions without a wave (no lead field, direction off the sensed plane)
};

// Fills the wave group of the chosen trials with one channel per wave-maker position of the
// dataset, its samples in nA m. A trial's group is replaced only when every step for it succeeded; the other groups
// stay. The current trial is current again afterwards. 1 with `result` filled; 0 with the
// reason in `error` when nothing could be made (no positions, a busy dataset, no sensors, a
// forward model that fails, a trial without data).
int makeVirtWaves4Dataset(CMEGDataqv* data, const VirtWaveMakeSettings& settings, VirtWaveMakeResult& result,
                          CString& error);

class CDlgWave2VirtWave : public CDialog {
  DECLARE_DYNAMIC(CDlgWave2VirtWave)
 public:
  enum {
    IDD = 44780,
    IDD_LOCAL = 44781,  // the same controls, with the sensors per position
    IDC_WV_DATASET = 44782,
    IDC_WV_LIST = 44783,
    IDC_WV_ADD = 44784,
    IDC_WV_EDIT = 44785,
    IDC_WV_CURRENT = 44786,
    IDC_WV_ALL = 44787,
    IDC_WV_GROUP = 44788,
    IDC_WV_OWNDIR = 44789,
    IDC_WV_SENSORS = 44790,
    IDC_WV_COMPUTE = 44791,
    IDC_WV_STATUS = 44792,
  };
  // local: each position uses only its own strongest sensors (their number edited in the window).
  CDlgWave2VirtWave(CMEGDataqv* data, bool local, CWnd* parent = nullptr);
  ~CDlgWave2VirtWave() override;

  // Binds the window to another dataset (its title and position list follow).
  void bind(CMEGDataqv* data);
  const VirtWaveMakeSettings& settings() const { return m_settings; }
  // Whether a run made waves since the window opened.
  bool madeWaves() const { return m_made; }

 protected:
  BOOL OnInitDialog() override;
  afx_msg void onAdd();
  afx_msg void onEdit();
  afx_msg void onCompute();
  DECLARE_MESSAGE_MAP()

 private:
  void refreshList();
  bool takeSettings();

  CMEGDataqv* m_data;
  bool m_local;
  VirtWaveMakeSettings m_settings;
  bool m_made = false;
  CListVcSrcLocationsqv m_list;
};
