// CStimParaqvgPatternParallel ... CStimParaqvgPatternParallelqv and CStimFaceqvPatternParallel ...
// CStimFaceqvPatternParallelqv: the item whose stimulus is a group of other items, presented all
// at once (a thread per child) or one per step, with its archive.
#pragma once

#include "afx/Collections.h"
#include "stimulus/items/stimulus_general/StimFace.h"
#include "stimulus/items/stimulus_general/StimFaceOf.h"
#include "stimulus/items/stimulus_general/StimPara.h"

#include <cstdint>

class CDialog;

// The presentation modes (m_nPresentMode).
enum PatternParallelMode : int {
  kPatternAllAtOnce = 0,
  kPatternAbcAbc = 1,
  kPatternAaBbCc = 2,
  kPatternRandom = 3,
};

// A new facade of the modality of `module` (1000, 2000, 2600, 3000, 4000), null for any other.
CStimFaceqv* newStimFace4Module(int module);

class CStimParaqvgPatternParallel : public CStimParaqv {
  DECLARE_DYNAMIC(CStimParaqvgPatternParallel)

 public:
  CStimParaqvgPatternParallel();
  ~CStimParaqvgPatternParallel() override;  // deletes the children

  // Times 300 ms, 30 trials, list id 0, name "PatternParallel", module 5000, no interval.
  int _reset() override;

  // Takes ownership; raises the item's times to the child's. -1 for null, else the child count.
  int addStimPatternParallel(CStimFaceqv* child);
  // Deletes the child at the cursor (clamped); the cursor, 0 with no children or cursor < 0.
  int deleteCurrentStim();
  // The design dialog of the child at the cursor; 1, 0 with none or an unknown module code.
  int editCurrentStim();
  int findStimuliVisual() const;
  int findStimVisualVideo() const;
  float getMaxStimTime() const;      // -1 without children
  float getMaxStimInterval() const;  // -1 without children
  int getMaxStimTrial();             // -1 without children; may raise the item's trial count
  CStimFaceqv* getStimPatternParallel4Index(int index) const;
  int getTotalStimuli() const { return static_cast<int>(m_arrStimPattern.GetSize()); }
  int setCurrentStim2ListID(int id);
  // Deletes every child; cursor -1; 1.
  int _cleanAllData();

  CPtrArray m_arrStimPattern;  // CStimFaceqv*, owned
  int m_nCurrentStim = 0;
  int m_nLastShownStim = 0;
  int m_nPresentMode = kPatternAllAtOnce;
};

class CStimParaqvgPatternParallel01Prcs : public CStimParaqvgPatternParallel {
  DECLARE_DYNAMIC(CStimParaqvgPatternParallel01Prcs)
};

class CStimParaqvgPatternParallel02Stim : public CStimParaqvgPatternParallel01Prcs {
  DECLARE_DYNAMIC(CStimParaqvgPatternParallel02Stim)

 public:
  // Prepares every child, resets the trial counters and the cursor and seeds the run's random
  // sequence once; 0 without children.
  int stimPreparation(int n);
  // One step of the mode: a single trigger, at the onset. 0 without children, for an unknown
  // mode, on a stop, or (modes 2 and 3) when the child refused.
  int sendStim(DWORD& t) override;
  int sendInterval(DWORD& t) override;
  int stimClean();

 protected:
  int sendStim_Parallel(DWORD& t);
  int sendStim_AbcAbc(DWORD& t);
  int sendStim_AaBbCc(DWORD& t);
  int sendStim_Random(DWORD& t);
  int sendInterval_Parallel(DWORD& t);
  int sendInterval_AbcAbc(DWORD& t);
  int sendInterval_AaBbCc(DWORD& t);
  int sendInterval_Random(DWORD& t);

 private:
  // The stimulus or interval step of the present mode; 0 without children or for an unknown mode.
  using Step = int (CStimParaqvgPatternParallel02Stim::*)(DWORD&);
  int stepOfMode(DWORD& t, bool interval);
  // The item's own onset (stimulus) or interval start once the previous presentation has run
  // its time: the trigger with the stimulus, the time and the log line. 0 on a stop; with
  // stopEnds also 0 when the run was stopped by the time the wait ends.
  int markOnset(bool stimulus, DWORD& t, bool stopEnds = false);
  // Presents the children at once, each on its own thread, and returns when every one of them
  // has run its time (or the run was stopped): all workers are joined.
  int runParallel(bool stimulus, DWORD& t);
  int drawRandom();  // the run's generator, in the C runtime's sequence
  uint32_t m_randState = 1;
  bool m_randSeeded = false;
};

class CStimParaqvgPatternParallel04Response : public CStimParaqvgPatternParallel02Stim {
  DECLARE_DYNAMIC(CStimParaqvgPatternParallel04Response)

 public:
  int checkResponse(CResponsePackageqv* pkg) override;  // to every child; 0 without children
};

class CStimParaqvgPatternParallel09File : public CStimParaqvgPatternParallel04Response {
  DECLARE_DYNAMIC(CStimParaqvgPatternParallel09File)

 public:
  static constexpr const char* kTag = "STIMPARAPATTERN02";
  static constexpr int kVersion20050907 = 20050907;
  static constexpr int kVersion20070307 = 20070307;
  static constexpr int kVersion20080426 = 20080426;
  // Stores version 20080426. Loading: 1, or 0 for a wrong tag or version, a damaged base block, a
  // failing child, a child count beyond the data or a module code the version does not know
  // (whose data could not be skipped); children read before a failure stay.
  int serialize(CArchive& ar) override;

 private:
  int serializeChildren(CArchive& ar, int version);
};

class CStimParaqvgPatternParallelqv : public CStimParaqvgPatternParallel09File {
  DECLARE_DYNAMIC(CStimParaqvgPatternParallelqv)

 public:
  int setVisualLangSettings(CDialog* dlg);
};

class CStimFaceqvPatternParallel : public CStimFaceParaOf<CStimParaqvgPatternParallelqv> {
  DECLARE_DYNAMIC(CStimFaceqvPatternParallel)

 public:
  // The parameters; created when absent and `create` is not 0.
  CStimParaqvgPatternParallelqv* getStimParaPatternParallel(int create) { return paraOrNew(create, nullptr); }
  int _cleanStimParaqvData() {  // deletes the parameters; 1
    dropPara();
    return 1;
  }
};

// Every run call, the response check with them, goes to the parameters, which prepare and
// clean their children.
class CStimFaceqvPatternParallel02Stim : public CStimFaceRunOf<CStimFaceqvPatternParallel, true> {
  DECLARE_DYNAMIC(CStimFaceqvPatternParallel02Stim)
};

class CStimFaceqvPatternParallel04Response : public CStimFaceqvPatternParallel02Stim {
  DECLARE_DYNAMIC(CStimFaceqvPatternParallel04Response)
};

// Tag, version, a presence flag and the parameter record; loaded parameters replace the held
// ones only when their whole record was read, and a record without any drops them.
inline constexpr StimFaceArchive kPatternParallelFaceArchive{"STIMFACEPATTERN02", 20050907,
                                                 "CStimFaceqvPatternParallel09File", false, true, nullptr};

class CStimFaceqvPatternParallel09File : public CStimFaceFileOf<CStimFaceqvPatternParallel04Response, kPatternParallelFaceArchive> {
  DECLARE_DYNAMIC(CStimFaceqvPatternParallel09File)
};

class CStimFaceqvPatternParallelqv : public CStimFaceqvPatternParallel09File {
  DECLARE_DYNAMIC(CStimFaceqvPatternParallelqv)

 public:
  int addStimPatternParallel(CStimFaceqv* child);
  // The "Stimulation Pattern Parallel" dialog; 1 on OK with at least one child. Parameters this
  // call created are dropped again when the dialog is cancelled.
  int showPatternParallelDlg();
  float getMaxStimTime();
  float getMaxStimInterval();
  int setVisualLangSettings(CDialog* dlg);
};
