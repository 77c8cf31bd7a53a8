// CAssembleAVSStim ... CAssembleAVSStimqv: one entry of a paradigm. It holds one item facade
// slot per modality, knows which modality it is (its mode, a module code), forwards the host's
// questions and the run loop's calls to the current item, and stores itself with its item in
// the "AVSSTIMQV" archive.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"

class CArchive;
class CDialog;
class CResponsePackageqv;
class CStimFaceqv;
class CTriggerPackageqv;
class CTriggerResponseFaceqv;
class CWnd;

// The facade kinds an entry can create when it reads an archive. The sensory and motor items
// are built in; the item libraries built after the sequencer register theirs here. A mode
// without a kind cannot be read and its entry is refused.
struct AVSStimFacadeKind {
  CStimFaceqv* (*create)() = nullptr;
  // The facade's archive in the oldest entry version (the auditory item's older form); null
  // when the kind has none, and such an entry is refused.
  int (*serializeOld)(CStimFaceqv* face, CArchive& ar) = nullptr;
};

class CAssembleAVSStim {
 public:
  CAssembleAVSStim() = default;
  virtual ~CAssembleAVSStim();  // deletes every facade the entry holds
  CAssembleAVSStim(const CAssembleAVSStim&) = delete;
  CAssembleAVSStim& operator=(const CAssembleAVSStim&) = delete;

  int getStimListItemID() const;  // -1 without a facade
  int insertListItemID(int id);
  CString getStimListItemName() const;  // "Non" without a facade
  int setStimListItemName(const CString& name);
  // The stimulus (interval) time of the current trial, truncated; -1 without a facade. A
  // self-random time is drawn once per trial: on the first call after the trial's stimulus
  // (interval) was sent, and kept for every later call of the same trial.
  int getStimTime();
  int getStimIntval();
  int setStimTime(int ms);
  int setStimIntval(int ms);
  int setTrials(int trials);
  int getTrials() const;
  int hasInterval() const;
  CString getResponseDevices() const;
  int setParam01(int trials, int interval, int stimTime);
  int setSelect(int selected);
  int isSelected() const { return m_nSelected; }
  int getStimMode() const { return m_nStimMode; }
  CString getModeName() const;
  static CString modeNameOf(int mode);
  int getParadigmEnrollment() const { return m_nParadigmEnrollment; }
  int setParadigmEnrollment(int value);  // the previous value
  CStimFaceqv* getStimFace() const { return m_pStimFace; }

  int m_nSelected = 0;
  int m_nEntryValue = 0;
  int m_nParadigmEnrollment = 1;

 protected:
  int getStimTime_nonSelfRandom() const;
  int getStimIntval_nonSelfRandom() const;
  // The slot of a mode (null for a mode outside the table).
  CStimFaceqv** slotOf(int mode);
  CStimFaceqv* const* slotOf(int mode) const;
  // Puts `face` into the slot of `mode` (deleting what it held), makes it current, sets the mode.
  void setSlot(int mode, CStimFaceqv* face);

  CStimFaceqv* m_pStimFace = nullptr;  // one of the slots, not owned by itself
  CStimFaceqv* m_pStimVisual = nullptr;
  CStimFaceqv* m_pStimAuditory = nullptr;
  CStimFaceqv* m_pStimVideo = nullptr;
  CStimFaceqv* m_pStimSensory = nullptr;
  CStimFaceqv* m_pStimMotor = nullptr;
  CStimFaceqv* m_pStimPatternLink = nullptr;
  CStimFaceqv* m_pStimPatternParallel = nullptr;
  CStimFaceqv* m_pStimResponseSelect = nullptr;
  int m_nStimMode = 0;
  // A self-random time was drawn for the trial now pending.
  bool m_bStimTimeDrawn = false;
  bool m_bIntvlTimeDrawn = false;
};

class CAssembleAVSStim00Prcs : public CAssembleAVSStim {
 public:
  int hasSelfRandomStimTime() const;
  int hasSelfRandomStimIntvl() const;
  float getSelfRandomStimTime() const;  // 0.0 without a facade
  float getSelfRandomStimIntvl() const;
  CString getSelfRandomInfoStimTime() const;  // "None" without a facade
  CString getSelfRandomInfoStimIntvl() const;
};

class CAssembleAVSStim01Visual : public CAssembleAVSStim00Prcs {
 public:
  int setStimVisual(CStimFaceqv* face);  // 1000
  int isVisualStimuli() const { return m_nStimMode == 1000; }
  CStimFaceqv* getVisualStimqvx() const { return isVisualStimuli() ? m_pStimVisual : nullptr; }
  // The visual facade's trimString in mode 1000, else 0.
  int trimString(const CString& chars);
};

class CAssembleAVSStim02Auditory : public CAssembleAVSStim01Visual {
 public:
  int setStimuliSound(CStimFaceqv* face);  // 1
  int isHearingStimuli() const { return m_nStimMode == 2000; }
  CStimFaceqv* getStimuliSound() const { return isHearingStimuli() ? m_pStimAuditory : nullptr; }
};

class CAssembleAVSStim02Video : public CAssembleAVSStim02Auditory {
 public:
  int setStimFaceqvVideo(CStimFaceqv* face);  // 1
  int isVideoStimuli() const { return m_nStimMode == 2600; }
  CStimFaceqv* getStimFaceqvVideo() const { return isVideoStimuli() ? m_pStimVideo : nullptr; }
};

class CAssembleAVSStim03Sensomotor : public CAssembleAVSStim02Video {
 public:
  int setStimuliSensory(CStimFaceqv* face);  // 1
  int setStimuliMotor(CStimFaceqv* face);    // 4000
  int isSensoryStimuli() const { return m_nStimMode == 3000; }
  int isMotorStimuli() const { return m_nStimMode == 4000; }
};

class CAssembleAVSStim04Pattern : public CAssembleAVSStim03Sensomotor {
 public:
  int setStimPatternLink(CStimFaceqv* face);              // 6000
  int setStimFaceqvPatternParallelqv(CStimFaceqv* face);  // 5000
  int setStimFaceqvResponseSelect(CStimFaceqv* face);     // 7000
  int isPatternLinkStimuli() const { return m_nStimMode == 6000 && m_pStimPatternLink; }
  bool isPatternParallelStimuli() const { return m_nStimMode == 5000 && m_pStimPatternParallel; }
  bool isResponseSelectStimuli() const { return m_nStimMode == 7000 && m_pStimResponseSelect; }
};

class CAssembleAVSStim06Trigger : public CAssembleAVSStim04Pattern {
 public:
  int setTrigResponseFace(CTriggerResponseFaceqv* face);
  int setTriggerPackage(CTriggerPackageqv* pkg);
  CTriggerPackageqv* getTriggerPackage() const;
  CString getTriggerInfo() const;  // "Non" without a facade
  int getFirstTriggerValue() const;
};

class CAssembleAVSStim07Feedback : public CAssembleAVSStim06Trigger {
 public:
  int getTotalResponsePkg() const;
  int resetAllResponsePackageqv();
  int checkResponse(CResponsePackageqv* pkg);
};

class CAssembleAVSStim08Stim : public CAssembleAVSStim07Feedback {
 public:
  int stimPreparation(int mode);
  // The item's stimulus (interval); the trial's self-random time is used up by it.
  int sendStim(DWORD& t);
  int sendInterval(DWORD& t);
  int stimClean();
  int setRTStimTimePoint(DWORD t);
  int setRTNextWaitTime(DWORD ms);
};

class CAssembleAVSStim09File : public CAssembleAVSStim08Stim {
 public:
  static constexpr const char* kTag = "AVSSTIMQV";
  static constexpr int kVersion = 20080402;

  // Stores the entry, or loads it: 1, else 0 with the entry unchanged (the item is read into a
  // new facade and swapped in only when the whole record was read).
  int serialize(CArchive& ar);

  // The facade kind of a mode, for reading (see AVSStimFacadeKind); replaces the previous one.
  static void registerFacadeKind(int mode, const AVSStimFacadeKind& kind);
  static AVSStimFacadeKind facadeKind(int mode);

 private:
  // The version's table: which modes have an item section, and what a stored 4000 becomes.
  int readBody(CArchive& ar, int version);
};

class CAssembleAVSStimqv : public CAssembleAVSStim09File {
 public:
  int setupAVSStim(CWnd* parent);
  int setupAVSStimMultipleFlie(CWnd* parent, int& trials, int& interval, int& stimTime);
  // The design dialog of the current mode's item: its result, 0 without the item.
  // Every kind opens its own dialog.
  int designStimulus();
  // Hands a language-settings dialog to the item of a visual (1000), parallel-pattern (5000),
  // linked-pattern (6000) or response-select (7000) entry: the item's result; 0 otherwise.
  int setVisualLangSettings(CDialog* settings);
};
