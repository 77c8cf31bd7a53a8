// CDlgAcqShowSetting: the modeless settings dialog of one live trace display and the acquired
// data set it shows. Every change is applied at once, and the host window is asked to repaint.
#pragma once

#include "afxui/afxui.h"

class CMeAcqDataqv;
class CAcqDrawqv;

class CDlgAcqShowSetting : public CDialogEx {
  DECLARE_DYNAMIC(CDlgAcqShowSetting)

 public:
  enum { IDD = 3158 };
  enum : int {
    kIdTimeScale = 3045,
    kIdSampleIndex = 3050,
    kIdMEGSensor = 3044,
    kIdMEGRef = 3048,
    kIdEEGSensor = 3051,
    kIdEEGRef = 3052,
    kIdOthers = 3054,
    kIdTrigger = 3046,
    kIdAccelerometer = 3049,
    kIdAnalog = 3053,
    kIdGridX = 3030,
    kIdGridY = 3038,
    kIdScaleNotes = 3036,
    kIdBaseLine = 3027,
    kIdNameBarSize = 3108,
    kIdChannelName = 3028,
    kIdDataValues = 3029,
    kIdMarks = 3032,
    kIdTrialInfo = 3034,
    kIdMarkKind = 3141,
    kIdSyncView = 3040,
    kIdSyncPoints = 3057,
    kIdInvertHighlight = 3041,
    kIdPeak = 3031,
    kIdTextFont = 3107,
    kIdWaves = 3076,
    kIdSelectWave = 3077,
    kIdApply = 3008,
    kIdSpinTimeScale = 3067,
    kIdSpinMEGSensor = 3063,
    kIdSpinMEGRef = 3064,
    kIdSpinEEGSensor = 3066,
    kIdSpinEEGRef = 3070,
    kIdSpinOthers = 3072,
    kIdSpinTrigger = 3068,
    kIdSpinAccelerometer = 3065,
    kIdSpinAnalog = 3071,
    kIdSpinSampleIndex = 3069,
  };

  explicit CDlgAcqShowSetting(CWnd* parent = nullptr) : CDialogEx(IDD, parent) {}

  // Copies the settings of the attached display and data set (either may be null) into the
  // members and shows them in the controls.
  void refreshFromTargets();
  // Moves the controls into the members and the members into the attached display and data
  // set. 0 when a field does not parse: then nothing is applied.
  int applySettings();

  CMeAcqDataqv* acqData = nullptr;  // not owned
  CAcqDrawqv* acqDraw = nullptr;    // not owned
  float timeScale = 1.0f;
  INT32 sampleIndex = 0;
  float zoomMEGSensor = 1.0f;
  float zoomMEGRef = 1.0f;
  float zoomEEGSensor = 1.0f;
  float zoomEEGRef = 1.0f;
  float zoomOthers = 1.0f;
  float zoomTrig = 1.0f;
  double zoomAccelerometer = 1.0;
  double zoomAnalog = 1.0;
  INT32 gridLinesX = 0;
  INT32 gridLinesY = 0;
  INT32 scaleNotes = 0;
  INT32 baseLine = 0;
  INT32 nameBarSize = 0;
  INT32 channelName = 0;
  INT32 dataValues = 0;
  INT32 marks = 0;
  INT32 trialInfo = 0;
  CComboBox markKind;
  INT32 syncView = 0;
  INT64 syncPoints = 10;
  INT32 invertHighlight = 0;
  INT32 peak = 1;
  CWnd* ownerWnd = nullptr;  // the host window to repaint; not owned

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

  afx_msg void OnChange();
  afx_msg void OnSpin(NMHDR* header, LRESULT* result);
  afx_msg void OnTextFont();
  afx_msg void OnMarkKind();
  afx_msg void OnSyncView();
  afx_msg void OnSyncPoints();
  afx_msg void OnWaves() { setupPen(false); }
  afx_msg void OnSelectWave() { setupPen(true); }
  DECLARE_MESSAGE_MAP()

 private:
  // Members into controls without their change notifications applying half-shown values.
  void showMembers();
  // Apply, then the data set's display-changed flag and a repaint of the host window.
  void applyAndRepaint();
  void markDisplayChanged();
  void setupPen(bool currentChannel);
};
