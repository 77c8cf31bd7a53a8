// COneWaveDisease to COneWaveDiseaseqv: one record of the knowledge base, a knowledge item with
// the diseases it stands for. Only what the items' setup dialogs use is here so far: the fields
// and the disease list's add and remove.
#pragma once

#include "afx/Collections.h"
#include "afx/String.h"
#include "afx/Types.h"

class CDiseaseqv;
class CKbMeBaseqv;

class COneWaveDisease {
 public:
  COneWaveDisease() = default;
  COneWaveDisease(const COneWaveDisease&) = delete;
  COneWaveDisease& operator=(const COneWaveDisease&) = delete;
  ~COneWaveDisease();

  CKbMeBaseqv* kbItem = nullptr;  // owned
  CPtrArray diseases;             // CDiseaseqv*, owned
  INT32 curDisease = 0;
  INT64 uid = -1;
  CString name;
  CString note;
  CString author;
  INT32 protectMode = 0;
  INT32 iconIndex = 0;
  INT32 listRow = 0;
};

class COneWaveDisease02Prcs : public COneWaveDisease {
 public:
  // Appends a new plain disease and makes it current; null when it cannot be made.
  CDiseaseqv* addDisease();
  // Takes the disease at the clamped index (-1: the current one) out of the list without
  // destroying it, clamps curDisease and returns the new count; 0 when the list was empty.
  int deleteDisease(int index);
  // curDisease clamped into the list's range (0 for an empty list).
  int clampCurDisease();
};

class COneWaveDisease09File : public COneWaveDisease02Prcs {};

class COneWaveDiseaseqv : public COneWaveDisease09File {};
