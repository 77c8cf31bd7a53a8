// COneWaveDisease to COneWaveDiseaseqv: one record of the knowledge base, a knowledge item (wave
// sample, statistic or criteria) with the diseases it stands for. CManageOneWaveDisease to
// CManageOneWaveDiseaseqv: the knowledge base, an ordered list of records, with its ".awd" file.
//
// A knowledge base holds no computer or login name unless the program asks for them
// (useHostNames); the author comes from the author prompt the program installs. Loading reads
// into a fresh manager and takes its records only when the whole file was read, so a damaged
// file leaves the knowledge base as it was.
#pragma once

#include <ctime>
#include <functional>

#include "afx/Archive.h"
#include "afx/Collections.h"
#include "afx/String.h"
#include "afx/Types.h"

class CDiseaseqv;
class CDlgManagerOneWaveDisease;
class CFilterDcLtSettingqv;
class CKbMeBaseqv;
class CListCtrl;
class CWnd;

// The local time the creation numbers and the "born on" note are made from; tests replace it.
using OneWaveDiseaseClock = std::function<std::tm()>;
// Installs a clock and returns the previous one; an empty clock restores the system's.
OneWaveDiseaseClock setOneWaveDiseaseClock(OneWaveDiseaseClock clock);
std::tm oneWaveDiseaseLocalTime();

// Asks the user for an author name when a record or a knowledge base gets its defaults; the
// program installs a dialog, the default answers with an empty name.
using OneWaveDiseaseAuthorPrompt = std::function<CString()>;
OneWaveDiseaseAuthorPrompt setOneWaveDiseaseAuthorPrompt(OneWaveDiseaseAuthorPrompt prompt);

// The computer's name (up to the first dot) and the login name of the user; empty when unknown.
CString oneWaveDiseaseComputerName();
CString oneWaveDiseaseLoginName();

class COneWaveDisease {
 public:
  COneWaveDisease() = default;
  COneWaveDisease(const COneWaveDisease&) = delete;
  COneWaveDisease& operator=(const COneWaveDisease&) = delete;
  ~COneWaveDisease();

  CKbMeBaseqv* kbItem = nullptr;               // owned
  CArray<CDiseaseqv*, CDiseaseqv*> diseases;  // owned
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
  int cleanData();
  int reset();
  // YYYYMMDDhhmmss00 of the local time into uid; returns it.
  INT64 checkInitUID();
  // The author from the author prompt when empty; the computer and login names only with
  // useHostNames. Returns 1.
  int getDefaultAuthor(bool useHostNames = false);
  // Only without diseases: one epilepsy disease holding the seizure-type list, made current.
  int checkInitDiseaseEpilepsy();
  CString getAllDiseaseName() const;
  CString getAllDiseaseInfo() const;
  // -1 means curDisease; the index is clamped and made current. Null without diseases.
  CDiseaseqv* getDisease(int index);
  CDiseaseqv* addDisease();
  // Takes the disease at the clamped index (-1: current) out of the list and destroys it;
  // returns the new count, 0 when the list was empty.
  int deleteDisease(int index);
  int setFilterParam(CFilterDcLtSettingqv* filter, int copy);
  CFilterDcLtSettingqv* getFilterParam() const;
};

class COneWaveDisease09File : public COneWaveDisease02Prcs {
 public:
  // The record's "ONEWAVEDISEASE" archive. Stores kVersion, which carries criteria items too;
  // reads kVersion and 20170615. 1 on success, 0 on a wrong tag or version or a bad item.
  int serialize(CArchive& ar);
  int serialize_20170615(CArchive& ar, INT32 version);
  int _01serializeMeBase(CArchive& ar, INT32 version);

  static constexpr INT32 kVersionOld = 20170615;
  static constexpr INT32 kVersion = 20261231;
};

class COneWaveDiseaseqv : public COneWaveDisease09File {};

class CManageOneWaveDisease {
 public:
  CManageOneWaveDisease() = default;
  CManageOneWaveDisease(const CManageOneWaveDisease&) = delete;
  CManageOneWaveDisease& operator=(const CManageOneWaveDisease&) = delete;
  virtual ~CManageOneWaveDisease();

  CArray<COneWaveDiseaseqv*, COneWaveDiseaseqv*> records;  // owned
  INT32 curRecord = 0;
  INT64 uid = -1;
  CString name;
  CString note;
  CString author;
  INT32 protectMode = 0;
  // When true, an empty name and author of the knowledge base and its records are filled with
  // the computer and login names; off unless the user asks for it.
  bool useHostNames = false;
};

class CManageOneWaveDisease02Prcs : public CManageOneWaveDisease {
 public:
  // A wave sample record of wave[first] .. wave[last]; the number of samples taken, 0 when
  // nothing was added.
  int addOneWave(double* wave, INT64 first, INT64 last, double sampleRate, CFilterDcLtSettingqv* filter, int copy,
                 CString chnlTypeName, CString chnlName, int chnlType, int chnlIndex);
  // A statistic record with both the whole-stretch and the dual-window sets (at least 7
  // samples); 1, or 0 when nothing was added.
  int addWave2Stat(double* wave, INT64 first, INT64 last, double sampleRate, CFilterDcLtSettingqv* filter, int copy,
                   CString chnlTypeName, CString chnlName, int chnlType, int chnlIndex);
  int setWave2StatB(double* wave, INT64 first, INT64 last, double sampleRate, CFilterDcLtSettingqv* filter, int copy,
                    CString chnlTypeName, CString chnlName, int chnlType, int chnlIndex);
  int setWave2StatDwB(double* wave, INT64 first, INT64 last, double sampleRate, CFilterDcLtSettingqv* filter,
                      int copy, CString chnlTypeName, CString chnlName, int chnlType, int chnlIndex);
  int addWave2Criteria();

  int getTotalAiKnowledgeItem() const;
  // -1 means curRecord; the index is clamped. Null without records.
  COneWaveDiseaseqv* getOneWaveDisease(int index);
  int setCurrentW2D(int index);
  int checkW2Dvalidation(int index) const;
  // Destroys the record at the clamped index (-1: current); the new count, 0 when empty.
  int deleteOneWaveDisease(int index);
  int clean();
  int reset();
  INT64 setdate2Ui();
  int checkInitDatabase();

 protected:
  // Attaches item to a new record, gives it its defaults, asks whether it is epileptic activity
  // and appends it as the current record.
  int appendNewRecord(CKbMeBaseqv* item);
};

class CManageOneWaveDisease09File : public CManageOneWaveDisease02Prcs {
 public:
  // The "MANAGEONEWAVEDISEASE" archive. Loading reads into a fresh manager and swaps its
  // records in only on success; 1 on success, 0 otherwise (the knowledge base unchanged).
  int serialize(CArchive& ar);
  int serialize_20170615(CArchive& ar, INT32 version);
  // Moves the records and the knowledge base's fields of other into this one (curRecord is
  // clamped into the new range); other is left empty.
  void takeContents(CManageOneWaveDisease09File& other);

  int openOneWaveDiseaseStd();
  int saveOneWaveDiseaseStd();
  // The file forms of the two commands: 1 when the file was read (and loaded) or written.
  int openOneWaveDisease(const CString& path);
  int saveOneWaveDisease(const CString& path);
  // The path as saved: ".awd" appended when the path does not contain it.
  static CString savePathFor(const CString& chosen);

  static constexpr INT32 kVersionOld = 20170615;
  static constexpr INT32 kVersion = 20261231;
};

class CManageOneWaveDiseaseqv : public CManageOneWaveDisease09File {
 public:
  CManageOneWaveDiseaseqv() = default;
  ~CManageOneWaveDiseaseqv() override;

  int showDlgManageW2D(CWnd* parent, CString title);
  // The setup dialog of the current record's item; 0 without records.
  int showDlgSetup1WD(CWnd* parent, CString title);
  // The manager dialog's list control, null before the dialog exists.
  CListCtrl* managerList() const;

  // The manager dialog: created on first use, owned. Its factory is installed by the dialog's
  // library so that this one does not depend on it.
  CDlgManagerOneWaveDisease* dlgManager = nullptr;
  using ManagerDialogFactory = std::function<CDlgManagerOneWaveDisease*(CManageOneWaveDiseaseqv&)>;
  using ManagerDialogShow = std::function<int(CDlgManagerOneWaveDisease&, CWnd* parent, const CString& title)>;
  using ManagerDialogList = std::function<CListCtrl*(CDlgManagerOneWaveDisease&)>;
  using ManagerDialogDelete = std::function<void(CDlgManagerOneWaveDisease*)>;
  static void installManagerDialog(ManagerDialogFactory make, ManagerDialogShow show, ManagerDialogList list,
                                   ManagerDialogDelete destroy);
};
