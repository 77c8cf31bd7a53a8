// The acquired-dataset reading layer of the dataset chain: the acquisition archive
// "MEACQDATASETQV" (.mega) read into a dataset, whose acquired trials become trial files.
#pragma once

#include "dataset/megdata/MEGData9FileC.h"

class CArchive;
class CDocument;

// Reading acquired datasets.
class CMEGData9FileRecord : public CMEGData9FileC {
 public:
  static constexpr int kAcqDatasetVersion = 20220918;

  CMEGData9FileRecord() = default;
  ~CMEGData9FileRecord() override;

  // Loading reads an acquisition archive (versions 20200727, 20220418, 20220918) and converts its
  // acquired trials into trial files of the dataset; 0 for a wrong tag or version, a section that
  // could not be read (its message shown) or a conversion that could not finish ("Import recorded
  // trial to data trail error!"; the trials converted before keep their files). Storing writes
  // version 20220918 from the dataset's members.
  int serializeRecordMe(CArchive& ar, CDocument* document);
  int serializeAcq20200727(CArchive& ar, CDocument* document);
  int serializeAcq20220418(CArchive& ar, CDocument* document);
  int serializeAcq20220918(CArchive& ar, CDocument* document);

  // Asks for a .mega file and reads it without a document; 1 when it was read.
  int openRecordMeStd();
  // Binds the dataset to the document (which must have a path) and reads the .mega file at path;
  // 1 when it was read.
  int openRecordMeX(CString path, CDocument* document);
  // Reads every acquired trial and writes it as a trial file of the dataset, whose path list
  // then holds those files; 0 when the conversion could not finish.
  int moveRcdTrl2NewDatasetTrl(CString acqFilePath, CDocument* document);
  // Makes the trial (-1 the current one) current and loaded: from the acquired trial file at its
  // path when acqFilePath is given, else from its trial file. 1 or 0.
  int openTrialRecord(int index, CString acqFilePath);
  // openTrialRecord from the trial file; the current trial, or null.
  CMDTrialqv* getTrialRecord(int index);

  // The sections of the acquisition archive, each in both directions.
  int _00serializeMDTrialInfo(CArchive& ar);
  int _01serializeAcqFiducialPts(CArchive& ar);
  int _02serializeAcqTrgMkSgTrPtAm(CArchive& ar);
  int _03serializeAcqSensors(CArchive& ar);
  // The process form of section 04; no reader uses it.
  int _04serializeAcqProcessInfo(CArchive& ar);
  int _04serializeAcqFilterInfo(CArchive& ar);
  // The record information in the base record's archive; loading makes the values just read the
  // ones from which re-sampling starts.
  int _06serializeAcqRecordInfo(CArchive& ar);
  // Display settings with nine zoom factors (20200727, 20220418) and with eleven (20220918); the
  // factors of types 903, 902 and 904 are skipped on loading, 1.0 on storing.
  int _09serializeAcqShowInfo_obsolete20220918(CArchive& ar);
  int _09serializeAcqShowInfo(CArchive& ar);
  int _10serializeAcqMEGOthers(CArchive& ar);
  int _11serializeAcqROI(CArchive& ar);
  // Three per-channel flag arrays (20200727), four (later).
  int _12serializeAcqParam4AllTrlChnlShow_obsolete20220418(CArchive& ar);
  int _12serializeAcqParam4AllTrlChnlShow(CArchive& ar);
  int _13serializeAcqMkMgSelect4Cut(CArchive& ar);
  int _14serializeAcqEegData(CArchive& ar);

  // The acquired trial files the archive read, one a trial, and the folder of the acquisition.
  const CStringArray& getAcqTrialPaths() const { return m_acqTrialPaths; }
  CString getAcqFolder() const { return m_acqFolder; }

 protected:
  CStringArray m_acqTrialPaths;
  CString m_acqFolder;

 private:
  using AcqSection = int (CMEGData9FileRecord::*)(CArchive&);
  // Runs the sections, then converts the trials when loading.
  int serializeAcqSections(CArchive& ar, CDocument* document, const AcqSection* sections, size_t count);
  // The late settings from the selection to the last SEEG value.
  int _15serializeAcqLateSettings(CArchive& ar);
};
