// CPkgFaceVirtChnlWave...: the package of virtual wave sets a trial holds by value (owned sets
// with a current one) and its archive "PACKAGEVIRTCHNLWAVEQV".
#pragma once

#include "afx/Collections.h"
#include "afx/String.h"
#include "afx/Types.h"

class CArchive;
class CDlgVirtWavePkgManager;
class CFaceVirtChnlWaveqv;

class CPkgFaceVirtChnlWave {
 public:
  CPkgFaceVirtChnlWave() = default;
  CPkgFaceVirtChnlWave(const CPkgFaceVirtChnlWave&) = delete;
  CPkgFaceVirtChnlWave& operator=(const CPkgFaceVirtChnlWave&) = delete;
  // Deletes every set.
  ~CPkgFaceVirtChnlWave();

  // Deletes every set, empties the list and sets the current index to -1; returns 1.
  int cleanFaceVirtSnsWav();
  int getTotalFvcw() const;
  // Limits current into the list (-1 on an empty package); the count, 0 when empty.
  int checkCorrectCrntID();
  // index -1 means the current entry. With create clear: the entry at an index inside the list
  // (null for an empty slot), otherwise null; current does not change. With create set: an
  // index inside the list gives that entry (made when the slot is empty) and makes it current;
  // an index at or beyond the end, or any index on an empty package, appends a new set, makes
  // it current and gives it; another negative index gives null; null when a set cannot be made.
  CFaceVirtChnlWaveqv* getFaceVirtChnlWave(int index, int create);
  // Appends a new empty set and makes it current; null when it cannot be made.
  CFaceVirtChnlWaveqv* newFaceVirtChnlWave();
  // Appends set, which the package then owns, makes it current and returns the new count. 0 for
  // null, for a set the package already holds and when the list cannot grow; the set then
  // stays with the caller.
  int addFaceVirtChnlWave(CFaceVirtChnlWaveqv* set);
  // The set's name (index -1: current); empty for an index outside the list or an empty slot.
  CString getFaceVirtChnlName(int index) const;
  // 0 for an index outside the list or an empty slot, else renames the set and returns 1.
  int setFaceVirtChnlName(int index, CString name);
  // Moves the current set to newIndex (front below 1, end at or beyond the count); returns
  // newIndex, which becomes current, or 0 when nothing moved.
  int moveCurrent2FvsID(int newIndex);

  CFaceVirtChnlWaveqv* setAt(INT_PTR i) const { return static_cast<CFaceVirtChnlWaveqv*>(fvcwList.GetAt(i)); }

  CPtrArray fvcwList;  // CFaceVirtChnlWaveqv*, owned; a slot may be null
  INT64 current = -1;  // index of the current set; -1: none
};

class CPkgFaceVirtChnlWave02Prcs : public CPkgFaceVirtChnlWave {};

class CPkgFaceVirtChnlWave09File : public CPkgFaceVirtChnlWave02Prcs {
 public:
  static constexpr int kVersion = 20190730;

  // Stores or loads tag "PACKAGEVIRTCHNLWAVEQV", version 20190730, current, the slot count and
  // per slot a presence flag with the set's archive; empty slots are not recreated on load.
  // 1 done, 0 after a message. A wrong tag or version leaves the package as it was; a load that
  // fails later keeps the sets read so far. Cut-off data gives 0, never an exception.
  int serializeqv(CArchive& ar);
};

class CWnd;

class CPkgFaceVirtChnlWaveqv : public CPkgFaceVirtChnlWave09File {
 public:
  CPkgFaceVirtChnlWaveqv() = default;
  // Deletes the manager dialog first, then the sets.
  ~CPkgFaceVirtChnlWaveqv();

  // Makes the package's modeless manager (a child of parent) on the first call; every call binds
  // it to this package, shows it and refreshes it. 1, or 0 when the dialog cannot be made.
  int showDlgVirtWavePkgManager(CWnd* parent);

  CDlgVirtWavePkgManager* managerDlg = nullptr;  // owned; null until first shown
};
