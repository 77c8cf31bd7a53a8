// The response-select item: a current stimulus, response packages with their consequences
// (result stimulus, time changes, result trigger), the matching of incoming responses, the run
// path, the totals and the "STIMPARA_RESPONSE_SELECT" archive; and its facade with the
// "STIMFACE_RESPONSE_SELECT" archive.
#pragma once

#include "stimulus/items/stimulus_general/StimFace.h"
#include "stimulus/items/stimulus_general/StimPara.h"

#include <memory>
#include <vector>

class CArchive;
class CDialog;
class CResponsePackageqv;
class CStimFaceqv;
class CTriggerPackageqv;

class CStimParaqvResponseSelect : public CStimParaqv {
 public:
  static constexpr DWORD kDefaultMaxWaitTime = 10000;
  static constexpr DWORD kDefaultSleepTime = 10;

  CStimParaqvResponseSelect();
  ~CStimParaqvResponseSelect() override;
  CStimParaqvResponseSelect(const CStimParaqvResponseSelect&) = delete;
  CStimParaqvResponseSelect& operator=(const CStimParaqvResponseSelect&) = delete;

  // The item's own defaults, without the base's: times 300 ms, list id 0, 30 trials, the name
  // " Response Stim" and module code 7000; the current stimulus and the packages stay.
  int _reset() override;
  // Makes `face` (taken over; null allowed) the current stimulus, releasing the old one. 1.
  int addStimResponseSelect(CStimFaceqv* face);
  // Releases the current stimulus and clears the matched-package slot. 1. Replacing or deleting
  // the current stimulus also takes it from every package that shows it as result stimulus.
  int deleteCurrentStim();
  // Opens the design dialog of the current stimulus by its module code: 1, or 0 without a
  // current stimulus or for a code without a dialog.
  int editCurrentStim();
  CStimFaceqv* getStimResponseSelect4Index(int) const { return m_pStimFaceCurrent.get(); }
  int getTotalStimuli() const { return 1; }

  // Packages are owned by the item. Adding takes over `pkg`; 0 for null.
  int addOwnedResponsePkg(CResponsePackageqv* pkg);
  // Makes `pkg` (taken over) the no-action package, releasing the old one with its results. 1.
  int setOwnedNoActionPkg(CResponsePackageqv* pkg);
  // Removes and releases the listed package at `index`; 0 when there is none.
  int releaseResponsePkg(int index);
  // A package a dialog fills before the user confirms it: the item holds it (taken over), so
  // that it can be given a result stimulus and trigger, but neither runs nor counts it. Adding
  // it as listed or no-action package later keeps what it was given.
  int holdPendingResponsePkg(CResponsePackageqv* pkg);
  // Releases a pending package with its results; 0 when `pkg` is not pending here.
  int releasePendingResponsePkg(CResponsePackageqv* pkg);
  // Removes the package of the selected row of a package list (the no-action slot, or a listed
  // package, the current package index then clamped) and releases it with its results. 1 for
  // the no-action row, 2 for a listed one, 0 when no package is selected.
  int releaseSelectedResponsePkg(CListCtrl* list);
  // Makes the current stimulus also the result stimulus of `pkg`, shared, not copied; 0 when
  // there is no current stimulus (the package then has none) or the package is not this item's.
  int shareCurrentStimAsResult(CResponsePackageqv* pkg);
  // The result stimulus of a package held by this item (taken over; null removes it). 0 when
  // the package is not this item's.
  int setResultStim(CResponsePackageqv* pkg, CStimFaceqv* face);
  int setResultTrig(CResponsePackageqv* pkg, CTriggerPackageqv* trig);
  CStimFaceqv* getResultStim(const CResponsePackageqv* pkg) const;
  CTriggerPackageqv* getResultTrig(const CResponsePackageqv* pkg) const;
  CResponsePackageqv* getMatchedRspPkg() const;

  float getMaxStimTime() const;
  float getMaxStimInterval() const;
  int findStimuliVisual() const;
  int findStimVisualVideo() const;
  int _cleanAllData();

  int m_bWaitResponse = 0;
  DWORD m_dwMaxWaitTime = kDefaultMaxWaitTime;
  DWORD m_dwSleepTime = kDefaultSleepTime;

 protected:
  struct Owned;
  struct State;
  std::shared_ptr<CStimFaceqv> m_pStimFaceCurrent;
  std::unique_ptr<State> m_state;
  void setMatched(CResponsePackageqv* pkg);
  Owned* ownedOf(const CResponsePackageqv* pkg) const;
  // Takes the current stimulus from every package that shows it.
  void dropCurrentFromResults();
  friend class CStimParaqvResponseSelect09File;
};

class CStimParaqvResponseSelect02Stim : public CStimParaqvResponseSelect {
 public:
  int stimPreparation(int mode);
  int stimClean();
  int sendStim(DWORD& time) override;
  int sendInterval(DWORD& time) override;

 protected:
  // Presents one child: its stimulus, then its interval, pacing the shared wait. 0 when stopped.
  int presentChild(CStimFaceqv* child, DWORD& t);
  void carryOut(CResponsePackageqv* pkg, DWORD& t);
};

class CStimParaqvResponseSelect04Response : public CStimParaqvResponseSelect02Stim {
 public:
  int checkResponse(CResponsePackageqv* incoming) override;

 protected:
  int doMatchResponseAction(CResponsePackageqv* pkg);
};

class CStimParaqvResponseSelect07StimRespInfo : public CStimParaqvResponseSelect04Response {
 public:
  int getTotalStimTime(float& minTotal, float& maxTotal) const;
  int getTotalStimIntvl(float& minTotal, float& maxTotal) const;
  int getTotalResponses() const;
  int checkUpdateTimeStimIntvl();

 private:
  int totals(bool interval, float& minTotal, float& maxTotal) const;
};

class CStimParaqvResponseSelect09File : public CStimParaqvResponseSelect07StimRespInfo {
 public:
  static constexpr const char* kTag = "STIMPARA_RESPONSE_SELECT";
  static constexpr int kVersion20080426 = 20080426;
  static constexpr int kVersion20140912 = 20140912;

  // Stores version 20140912; reads 20080426 and 20140912. A load is read whole into a new
  // item and put in place only when every nested record was read: a failed load leaves the item
  // as it was. 1, or 0 with the message of the failure.
  int serialize(CArchive& ar) override;

  // A facade of the given module code, or null (with "Unknow Stim pattern: response select!")
  // for a code this build does not hold.
  static CStimFaceqv* createFace(int module);

 protected:
  int serialize20140912(CArchive& ar);
  int serialize20080426(CArchive& ar);
  int _b00SerializeBasic(CArchive& ar);
  int _b01serializeStimFace(CArchive& ar);
  int _b02serializeResponsePkgDefault(CArchive& ar);
  int _b03serializeResponsePkgSelect(CArchive& ar);

 private:
  void takeOver(CStimParaqvResponseSelect09File& loaded);
};

class CStimParaqvResponseSelectqv : public CStimParaqvResponseSelect09File {
 public:
  // Hands the language settings to the current stimulus and to every result stimulus (the
  // no-action package's first) whose module takes them (visual, parallel, linked pattern). 1.
  int setVisualLangSettings(CDialog* dlg);
};

class CStimFaceqvResponseSelect : public CStimFaceqv {
 public:
  CStimFaceqvResponseSelect() = default;
  ~CStimFaceqvResponseSelect() override;
  int _cleanStimParaqvData();
  CStimParaqvResponseSelectqv* getStimParaqvResponseSelect() const {
    return m_pStimParaqvResponseSelect;
  }
  int setStimParaqvResponseSelect(CStimParaqvResponseSelectqv* p);

 protected:
  CStimParaqvResponseSelectqv* m_pStimParaqvResponseSelect = nullptr;  // owned
};

class CStimFaceqvResponseSelect02Stim : public CStimFaceqvResponseSelect {
 public:
  int stimPreparation(int mode) override;
  int sendStim(DWORD& time) override;
  int sendInterval(DWORD& time) override;
  int stimClean() override;
};

class CStimFaceqvResponseSelect04Response : public CStimFaceqvResponseSelect02Stim {
 public:
  int checkResponse(CResponsePackageqv* p) override;
};

class CStimFaceqvResponseSelect09File : public CStimFaceqvResponseSelect04Response {
 public:
  static constexpr const char* kTag = "STIMFACE_RESPONSE_SELECT";
  static constexpr int kVersion20060312 = 20060312;
  int serialize(CArchive& ar) override;

 protected:
  int serialize20060312(CArchive& ar);
};

class CStimFaceqvResponseSelectqv : public CStimFaceqvResponseSelect09File {
 public:
  // The settings dialog on the parameters (created when missing, and released again when the
  // dialog is cancelled); 1 on OK.
  int showStimResponseSelectSettings();
  // The parameters' language settings; 0 without parameters.
  int setVisualLangSettings(CDialog* dlg);
};
