// CDisease to CDiseaseqvEpilepsyqv: a disease label with its weighted symptoms, its numeric
// parameters, the dialogs told of confirmed changes, its archive and the ILAE 2017 presets.
#pragma once

#include <ctime>

#include "afx/Archive.h"
#include "afx/Collections.h"
#include "afx/String.h"
#include "afx/Types.h"

class CDialog;
class CWnd;
class CListCtrl;
class CDlgSetupDisease;
class CDlgSetupSymptom;

// One symptom of a disease, owned by the disease.
struct SYMPTOM_WT {
  INT32 standard = 1;
  INT64 uid = -1;
  CString name;
  CString description;
  INT32 aware = 10;  // 0 to 10; 0 or less means not aware
  double oddsRatio = 1.0;
  double exclusiveWeight = 0.0;
  double inclusiveWeight = 0.0;
  INT32 listItem = 0;  // row in the symptom list control; not stored
};

// One record of the item lists of a disease.
struct DISEASE_ITEM {
  INT64 itemId = -1;
  CString itemName;
  double itemValue0 = 0.0;
  double itemValue1 = 0.0;
  double itemValue2 = 0.0;
  double itemValue3 = 0.0;
  double itemValue4 = 0.0;
};

class CDisease {
 public:
  CDisease() = default;
  CDisease(const CDisease&) = delete;
  CDisease& operator=(const CDisease&) = delete;
  // Records hold their diseases as CDiseaseqv* and delete epilepsy diseases through it.
  virtual ~CDisease();

  // Numbers back to their defaults, the three texts empty, every list record deleted;
  // curSymptom and dialogs stay.
  int resetData();
  // diagnosisOut = diagnosis; symptomsOut = "(1) name; (2) name; ...\n". Returns the count.
  int getIDiagSymp(CString& diagnosisOut, CString& symptomsOut) const;

  INT32 attrI0 = 1;
  INT64 attrL1 = -1;
  INT64 diseaseCode = -1;
  INT64 attrL3 = -1;
  INT32 nameCode = 1;
  CString className = CString("Epilepsy");
  CString diagnosis = CString("Epilepsy");
  CString typeName = CString("Tonic-clonic Seizure");
  double attrD0 = 1.0;
  double attrD1 = 1.0;
  double attrD2 = 0.0;
  double attrD3 = 0.0;
  INT32 attrI1 = -1;
  double attrD4 = 1.0;
  double attrD5 = 0.0;
  double attrD6 = 0.0;
  double attrD7 = -1.0;
  INT32 attrI2 = -1;
  double attrD8 = 0.0;
  double attrD9 = 0.0;
  double attrD10 = 0.0;
  CPtrArray symptoms;  // SYMPTOM_WT*, owned
  INT32 curSymptom = 0;
  CPtrArray itemListA;  // DISEASE_ITEM*, owned
  CPtrArray itemListB;
  CPtrArray itemListC;
  CPtrArray dialogs;  // CDialog*, told of confirmed changes; not owned

 protected:
  void resetNumbers();
  static void deleteSymptoms(CPtrArray& list);
  static void deleteItems(CPtrArray& list);
};

class CDisease02Prcs : public CDisease {
 public:
  int setUname(int code, CString className, CString diagnosis, CString typeName);
  // Appends a symptom (standard 1, aware 10, odds 100, inclusive 100) and makes it current.
  int addSymptom(CString name, CString description, int reserved = 0);
  // The local time as the digits YYYYMMDDhhmmss followed by two zeros.
  static INT64 getDate2UID();
  // Null on an empty list; -1 means curSymptom; other indices are clamped.
  SYMPTOM_WT* getSymptom(int index) const;
  // -1 means curSymptom; 0 when the list is empty or the index lies outside it.
  int deleteSymptom(int index);

  // The local clock of getDate2UID; tests replace it. Returns the previous one.
  using LocalClock = std::tm (*)();
  static LocalClock setLocalClock(LocalClock clock);
};

class CDisease08Dlgview : public CDisease02Prcs {
 public:
  // 0 when dlg is already registered, else the new count.
  int dlgAdd(CDialog* dlg);
  // all: empties the list, returns 0; else the remaining count, or -1 when not registered.
  int dlgRemove(CDialog* dlg, bool all);
  // Sends msg (0, 0) to every registered dialog's window in list order.
  int dlgSendMsg(UINT msg);
};

class CDisease09File : public CDisease08Dlgview {
 public:
  // The "DISEASEQV" archive; 1 on success, 0 (object unchanged) on a wrong tag or version.
  int serialize(CArchive& ar);

 protected:
  int serialize_20170612(CArchive& ar);

 private:
  // Takes every stored field and the lists of from, whose lists are left empty.
  void takeBody(CDisease09File& from);
};

class CDiseaseqv : public CDisease09File {
 public:
  CDiseaseqv() = default;
  ~CDiseaseqv() override;

  int showDlgDisease(CWnd* parent, CString name, CDialog* caller);
  int showDlgSetupSymptom(CWnd* parent, CString titleSuffix, CListCtrl* listToRefresh, CDialog* caller);

  CDlgSetupDisease* dlgSetupDisease = nullptr;  // owned
  CDlgSetupSymptom* dlgSetupSymptom = nullptr;  // owned
};

// The ILAE 2017 operational classification of seizure types as presets; each returns the
// number of symptoms afterwards and ignores its argument.
class CDiseaseqvEpilepsy : public CDiseaseqv {
 public:
  int initEpilepsy();
  int setILAE2017SeizureFocalOnsetMotor(int reserved = 0);
  int setILAE2017SeizureFocalOnsetNon_Motor(int reserved = 0);
  int setILAE2017SeizureGeneralOnsetMotor(int reserved = 0);
  int setILAE2017SeizureGeneralOnsetNon_Motor(int reserved = 0);
  int setILAE2017SeizureUnknownOnsetMotor(int reserved = 0);
  int setILAE2017SeizureUnknownOnsetNon_Motor(int reserved = 0);
  int setILAE2017SeizureFocalToBilateral(int reserved = 0);
  int setILAE2017SeizureUnclassified(int reserved = 0);
  int setILAE2017SeizureStatusEpilepticusLt5m(int reserved = 0);
  int setILAE2017SeizureStatusEpilepticusRpNc(int reserved = 0);
  int setILAE2017SeizureStatusEpilepticusRp30m(int reserved = 0);
};

class CDiseaseqvEpilepsyqv : public CDiseaseqvEpilepsy {
 public:
  // The list of 23 seizure types with lay descriptions.
  int addSeizureType();
};
