// The three dialogs of the auditory item: the direct-sound designer (sound source, format,
// ear, times, trigger), the 3D designer and the notice-sound dialog.
#pragma once

#include "afxui/afxui.h"

// Declares three modal dialogs that edit one auditory item in place, together with the IDs that
// tie them to their templates. Each dialog copies the item's values into its public members, and
// the data exchange moves them between members and controls. The apply methods carry them back, so
// a show method must run before the controls mean anything and an apply method before the item
// sees typed values. Sound buttons act on the item at once, so Cancel does not take back a sound
// that was already loaded or generated.
class CStimParaqvAuditoryqv;

// Dialog, icon and control IDs are looked up separately, so equal numbers do not clash: 9064 is
// both this template and IDC_SND_FILE_NAME, and 9152 is both the icon and IDC_SND_DURATION.
inline constexpr UINT IDD_DLG_SND_STIM_3DSND = 9064;
inline constexpr UINT IDD_DLG_SND_STIM_DSND = 9065;
inline constexpr UINT IDD_DLG_SND_NOTE = 9066;
inline constexpr UINT IDI_SND_STIM = 9152;

// Several of these controls appear in more than one dialog, so a number may be changed only if it
// stays unique within each template that uses it.
inline constexpr UINT IDC_SND_TRIGGER = 9011;
inline constexpr UINT IDC_SND_TRIALS = 9013;
inline constexpr UINT IDC_SND_INTERVAL = 9043;
inline constexpr UINT IDC_SND_3D_TIME = 9044;
inline constexpr UINT IDC_SND_TIME_CRITICAL = 9060;
inline constexpr UINT IDC_SND_FILE_NAME = 9064;
inline constexpr UINT IDC_SND_CHANNELS = 9069;
inline constexpr UINT IDC_SND_RATE = 9070;
inline constexpr UINT IDC_SND_BITS = 9071;
inline constexpr UINT IDC_SND_SOUND_TIME = 9076;
inline constexpr UINT IDC_SND_DATA_SIZE = 9077;
inline constexpr UINT IDC_SND_FILE = 9084;
inline constexpr UINT IDC_SND_SINE = 9086;
inline constexpr UINT IDC_SND_OPTIMIZE = 9097;
inline constexpr UINT IDC_SND_PLAY = 9098;
inline constexpr UINT IDC_SND_STOP = 9099;
inline constexpr UINT IDC_SND_SAME_FORMAT = 9107;
inline constexpr UINT IDC_SND_ONE_BUFFER = 9108;
inline constexpr UINT IDC_SND_STREAM_BUFFER = 9109;
inline constexpr UINT IDC_SND_ENGINE_ACTIVE = 9110;
inline constexpr UINT IDC_SND_BLOCK_BUFFER = 9111;
inline constexpr UINT IDC_SND_3D_FILE_NAME = 9112;
inline constexpr UINT IDC_SND_LEFT_EAR = 9113;
inline constexpr UINT IDC_SND_RIGHT_EAR = 9114;
inline constexpr UINT IDC_SND_3D_LOAD = 9115;
inline constexpr UINT IDC_SND_3D_PLAY = 9118;
inline constexpr UINT IDC_SND_3D_STOP = 9120;
inline constexpr UINT IDC_SND_3D_SQUARE = 9124;
inline constexpr UINT IDC_SND_3D_SET = 9125;
inline constexpr UINT IDC_SND_BASIC_SETUP = 9126;
inline constexpr UINT IDC_SND_3D_SINE = 9131;
inline constexpr UINT IDC_SND_3D_NOISE = 9132;
inline constexpr UINT IDC_SND_NOISE = 9140;
inline constexpr UINT IDC_SND_SQUARE = 9141;
// Not adjacent to the left and right ear IDs. The radio group is formed by template order and
// WS_GROUP, not by consecutive numbers.
inline constexpr UINT IDC_SND_TWO_EARS = 9142;
inline constexpr UINT IDC_SND_3D_OPTIMIZE = 9146;
inline constexpr UINT IDC_SND_3D_TRIALS = 9147;
inline constexpr UINT IDC_SND_3D_TRIGGER = 9148;
inline constexpr UINT IDC_SND_DURATION = 9152;
inline constexpr UINT IDC_SND_RECORD_NOTE = 9153;
inline constexpr UINT IDC_SND_NOTICE_TIME = 9154;

class CDlgSndStimDSnd : public CDialog {
  DECLARE_DYNAMIC(CDlgSndStimDSnd)

 public:
  enum { IDD = IDD_DLG_SND_STIM_DSND };
  explicit CDlgSndStimDSnd(CStimParaqvAuditoryqv* item, CWnd* parent = nullptr);

  int showStimSettings();
  // Returns 0 and leaves the item alone if a control cannot be parsed.
  int applyStimSettings();

  // Dialog values.
  CString m_name;
  // Describes the current sound. These are refreshed from the item and shown in read-only fields.
  int m_channels = 0, m_rate = 0, m_bits = 0, m_dataSize = 0, m_soundTime = 0;
  int m_engineActive = 0, m_timeCritical = 0, m_blockBuffer = 0, m_streamBuffer = 0, m_sameFormat = 0,
      m_oneBuffer = 0, m_optimize = 0;
  // Position in the ear radio group: 0 both, 1 left, 2 right.
  int m_ear = 0;
  int m_trials = 0;
  float m_stimTime = 0.0f;
  int m_trigger = 0;
  int m_interval = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnSoundFile();
  afx_msg void OnSine();
  afx_msg void OnSquare();
  afx_msg void OnNoise();
  afx_msg void OnPlay();
  afx_msg void OnStop();
  afx_msg void OnTwoEars();
  afx_msg void OnLeftEar();
  afx_msg void OnRightEar();
  afx_msg void OnBasicSetup();
  DECLARE_MESSAGE_MAP()

 private:
  void afterNewSound(int made);
  void earClicked(int ear);
  // Borrowed, not deleted here. The handlers use it unchecked, so it must be non-null and outlive
  // the dialog.
  CStimParaqvAuditoryqv* m_item;
};

// Unlike the direct-sound dialog, it has no ear choice, and its OK reports IDCANCEL when the item
// has no sound source.
class CDlgSndStim3DSnd : public CDialog {
  DECLARE_DYNAMIC(CDlgSndStim3DSnd)

 public:
  enum { IDD = IDD_DLG_SND_STIM_3DSND };
  explicit CDlgSndStim3DSnd(CStimParaqvAuditoryqv* item, CWnd* parent = nullptr);

  int showStimSettings();
  int applyStimSettings();

  CString m_name;
  int m_trials = 0;
  int m_interval = 0;
  int m_time = 0;
  int m_trigger = 0;
  int m_optimize = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnLoadFile();
  afx_msg void OnSquare();
  afx_msg void OnSine();
  afx_msg void OnNoise();
  afx_msg void OnSet3D();
  afx_msg void OnPlay();
  afx_msg void OnStop();
  afx_msg void OnBasicSetup();
  DECLARE_MESSAGE_MAP()

 private:
  void afterNewSound();
  CStimParaqvAuditoryqv* m_item;
};

class CDlgSndNote : public CDialog {
  DECLARE_DYNAMIC(CDlgSndNote)

 public:
  enum { IDD = IDD_DLG_SND_NOTE };
  explicit CDlgSndNote(CStimParaqvAuditoryqv* item, CWnd* parent = nullptr);

  int showSettings();
  int applySettings();

  CString m_name;
  int m_ear = 0;
  // Editable stimulus time. A new sound longer than this raises it to the play time plus 1.
  float m_showTime = 0.0f;
  // Play time of the sound, for display only.
  float m_noticeTime = 0.0f;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnSoundFile();
  afx_msg void OnRecordNote();
  afx_msg void OnPlay();
  afx_msg void OnStop();
  DECLARE_MESSAGE_MAP()

 private:
  void afterNewSound();
  CStimParaqvAuditoryqv* m_item;
};
