// CStimParaqvVisual ... CStimParaqvVisualqv: the parameter base of every visual kind: the
// optional fixation point, the shared stimulus presenter, the interval presentation, the onset
// after a confirmed flip, and the archive of the visual part ("STIMPARAQVVISUAL", "STIMPARMQV").
#pragma once

#include "stimulus/items/stimulus_general/StimPara.h"
#include "stimulus/visual/visual_stimulus/FixPoint.h"

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class CArchive;
class CD3DSurfaceStimqv;
class CD3Dstimqv;

class CStimParaqvVisual : public CStimParaqv {
  DECLARE_DYNAMIC(CStimParaqvVisual)

 public:
  CStimParaqvVisual();
  CStimParaqvVisual(const CStimParaqvVisual& other);  // with its own copy of the fixation point
  CStimParaqvVisual& operator=(const CStimParaqvVisual& other);
  ~CStimParaqvVisual() override;

  static CD3Dstimqv* getStaticD3Dstimqv() { return s_pD3Dstimqv.load(); }
  static int setStaticD3Dstimqv(CD3Dstimqv* presenter) {
    s_pD3Dstimqv.store(presenter);
    return 1;
  }

  // on = 0: deletes the fixation point, 0. Otherwise creates it with its defaults when missing
  // and returns its dialog's result.
  int setupFixPoint(int on);
  CFixPointqv* getFixPoint() const { return m_pFixPoint.get(); }
  // The fixation point, created with its defaults when missing.
  CFixPointqv* getFixPointCreate();

 protected:
  std::unique_ptr<CFixPointqv> m_pFixPoint;
  static std::atomic<CD3Dstimqv*> s_pD3Dstimqv;  // not owned; set by the host before a run
};

class CStimParaqvVisual8Stim : public CStimParaqvVisual {
  DECLARE_DYNAMIC(CStimParaqvVisual8Stim)

 public:
  // The interval: the interval colour when the item has an interval, shown at the next flip
  // after the previous stimulus has lasted its time; the onset is the flip time (the clock's
  // time when nothing is shown). 0 when the run was stopped or showing failed.
  int sendInterval(DWORD& onset) override;
  virtual int stimPreparation(int mode) = 0;
  virtual int stimClean() = 0;

 protected:
  // The end of every stimulus onset once the back buffer holds the frame: waits for the
  // previous stimulus, presents, and only when the flip is confirmed sends the trigger; the
  // onset is the flip time, and the stimulus is logged. 0 when stopped or the present failed.
  int presentStimOnset(CD3Dstimqv* presenter, DWORD& onset);
  // The prepared surface copied to the back buffer, then presentStimOnset; 0 without a presenter
  // or the surface, or when the copy fails.
  int presentSurfaceOnset(CD3DSurfaceStimqv* surface, DWORD& onset);
  // Gives the surfaces back to the presenter (when there is one) and empties the list; 1.
  static int releaseSurfaces(std::vector<CD3DSurfaceStimqv*>& surfaces);
  // A preparation: a mode other than -1 becomes the send mode and `clean` gives back what an
  // earlier one holds; then `prepare` for send mode 2 (and mode 1 when `oneToo`), 1 for the
  // other modes of 1 to 3, 0 for any other mode.
  int prepareForMode(int mode, bool oneToo, const std::function<int()>& clean, const std::function<int()>& prepare);
  // The stimulus on the send mode's path: `fast` (the prepared frames) for mode 2, and mode 1
  // when `oneFast`; `safe` (drawn now) for the other modes of 1 to 3; 0, nothing shown, else.
  int sendForMode(DWORD& onset, bool oneFast, const std::function<int(DWORD&)>& fast,
                  const std::function<int(DWORD&)>& safe);
};

class CStimParaqvVisual9File : public CStimParaqvVisual8Stim {
  DECLARE_DYNAMIC(CStimParaqvVisual9File)

 public:
  static constexpr const char* kTag = "STIMPARAQVVISUAL";
  static constexpr int kVersion20060507 = 20060507;
  static constexpr const char* kTagOld = "STIMPARMQV";
  static constexpr int kVersion20040322 = 20040322;
  static constexpr int kVersion20050811 = 20050811;

  int serialize(CArchive& ar) override;
  // The current form. Loading a foreign or damaged record gives 0 and leaves the item as it was.
  int serializeStimParaqvVisualqv(CArchive& ar);
  // The older form: stores version 20050811; loads 20040322 and 20050811.
  int serializeStimParaqvVisualqv_obsolete20060507(CArchive& ar);
  int serializeParaqvxBase2004_03_22(CArchive& ar);
  int serializeParaqvxBase2005_08_11(CArchive& ar);

 protected:
  // What a load may change, put back when it fails part-way.
  struct Snapshot {
    explicit Snapshot(const CStimParaqvVisual9File& item);
    void restore(CStimParaqvVisual9File& item) const;
    CStimPara base;
    std::unique_ptr<CFixPointqv> fixPoint;
  };
  // A kind's record after its tag: the older base record, then `fields`, which take their
  // values only once they have read them whole. 1; 0 when either fails or the archive ends
  // early, with the item put back as it was.
  int loadKindRecord(CArchive& ar, const std::function<bool(CArchive&)>& fields);

 private:
  int readFixPoint(CArchive& ar);
};

class CStimParaqvVisualqv : public CStimParaqvVisual9File {
  DECLARE_DYNAMIC(CStimParaqvVisualqv)

 public:
  CStimParaqvVisualqv();
};
