// CListOneWaveDisease and CListOneWaveDiseaseqv: the report list of the knowledge base, one row
// per one-wave disease record.
#pragma once

#include "afxui/afxui.h"

class CManageOneWaveDiseaseqv;

class CListOneWaveDisease : public CListCtrl {
  DECLARE_DYNAMIC(CListOneWaveDisease)
 public:
  CListOneWaveDisease() = default;
  ~CListOneWaveDisease() override;

  // Makes the columns and the image lists, once.
  int initList();
  // One row per record, in order; 0 without a manager.
  int fillList();

  CManageOneWaveDiseaseqv* manager = nullptr;  // not owned
  CImageList* largeImages = nullptr;           // owned
  CImageList* smallImages = nullptr;           // owned

 protected:
  bool columnsMade = false;
};

class CListOneWaveDiseaseqv : public CListOneWaveDisease {
  DECLARE_DYNAMIC(CListOneWaveDiseaseqv)
};
