// CListSymptom and CListSymptomqv: the report list of a disease's symptoms.
#pragma once

#include "afxui/afxui.h"

class CDiseaseqv;

class CListSymptom : public CListCtrl {
  DECLARE_DYNAMIC(CListSymptom)
 public:
  CListSymptom() = default;
  ~CListSymptom() override;

  // One row a symptom, in list order; the columns are made on the first call.
  int refillItems();

  CDiseaseqv* disease = nullptr;       // not owned
  CImageList* largeImages = nullptr;   // owned
  CImageList* smallImages = nullptr;   // owned

 protected:
  bool filledOnce = false;
};

class CListSymptomqv : public CListSymptom {
  DECLARE_DYNAMIC(CListSymptomqv)
};
