// The package of virtual-channel wave sets a trial holds by value: owned sets with a current
// one, and the check of its nested archive.
#pragma once

#include "afx/Collections.h"

class CArchive;
class CFaceVirtChnlWaveqv;

class CPkgFaceVirtChnlWave {
 public:
  CPkgFaceVirtChnlWave() = default;
  CPkgFaceVirtChnlWave(const CPkgFaceVirtChnlWave&) = delete;
  CPkgFaceVirtChnlWave& operator=(const CPkgFaceVirtChnlWave&) = delete;
  // Deletes every set.
  virtual ~CPkgFaceVirtChnlWave();

  int getTotalFvcw() const;
  // index -1 means the current entry. With create set, an index inside the list gives that
  // entry (made when the slot is empty) and makes it current; any other index appends a new
  // entry, makes it current and gives it; null when a set cannot be made. With create clear,
  // the entry at an index inside the list (null for an empty slot), otherwise null.
  CFaceVirtChnlWaveqv* getFaceVirtChnlWave(int index, int create);
  // Appends set, which the package then owns, makes it current and returns the new count. 0 for
  // null, for a set the package already holds and when the list cannot grow; the set then
  // stays with the caller.
  int addFaceVirtChnlWave(CFaceVirtChnlWaveqv* set);
  // Deletes every set, empties the list and sets the current index to -1; returns 1.
  int cleanFaceVirtSnsWav();

  CPtrArray fvcwList;  // CFaceVirtChnlWaveqv*, owned; a slot may be null
  int current = -1;    // index of the current set; -1: none
};

class CPkgFaceVirtChnlWave09File : public CPkgFaceVirtChnlWave {
 public:
  static constexpr int kVersion = 20190730;

  // Tag "PACKAGEVIRTCHNLWAVEQV", version 20190730. The package's body is not built yet:
  // storing writes nothing and returns 0 (the trial then writes presence flag 0), and loading
  // checks tag and version and returns 0 with the sets unchanged.
  int serializeqv(CArchive& ar);
};

class CPkgFaceVirtChnlWaveqv : public CPkgFaceVirtChnlWave09File {};
