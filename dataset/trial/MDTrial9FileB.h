// CMDTrial9FileB: the trial archive "MEGTRIALQV" in its stored layouts, trial files by path and
// the text export of a trial.
#pragma once

#include "dataset/trial/MDTrial9FileA.h"

#include <cstddef>

// Trial archive and text export.
class CMDTrial9FileB : public CMDTrial9FileA {
 public:
  static constexpr int kTrialVersion = 20190730;

  CMDTrial9FileB() = default;
  ~CMDTrial9FileB() override = default;

  // Writes (version 20190730) or reads the whole trial by the archive's direction; 1 or 0. A
  // read that fails, also by an archive exception, leaves the trial as it was.
  int serializeqv(class CArchive& ar);
  // Finds the trial file (asking the user when it is missing), reads it and records its path.
  int openTrialData(CString& path, const class CDocument* document, CString referencePath);
  // Writes the trial to path (resolved to an existing file first unless keepPath); the old file
  // is replaced only when the whole write succeeded. path receives the file written.
  int saveTrialData(CString& path, const class CDocument* document, CString referencePath, bool keepPath);
  // Makes the trial's file in memory and hands it to the batch, which writes it to a temporary
  // file beside path and puts it in place with the other files of the save; the trial records
  // path. A trial whose samples take more than heldFileLimit() bytes is written straight into
  // its temporary file instead. 0, nothing shown, when the trial cannot be stored or an earlier
  // file of the batch failed; a failure of its own file shows at the batch's Commit.
  int saveTrialDataWith(const CString& path, class CSaveBatch& batch);
  // 256 MB; tests set a smaller one.
  static double heldFileLimit();
  static void setHeldFileLimit(double bytes);
  // The samples of one channel (-1 the current one, others clamped) as text; 0 without channels.
  int exportMEGData2TxtFile(class CFile& file, int channel, INT64 first, INT64 last, int rangeOnly) const;
  // The sensor information of every present channel; returns how many were written.
  int exportSnsrInf2TxtFile(class CFile& file) const;
  int export_importMEGTrial(class CFile*, bool) { return 1; }

  // The stored sections; each reads or writes by the archive's direction and returns 1 or 0.
  enum class Section {
    basic,
    channels,
    acqChannels,  // channels in their acquired-channel archives
    volumeSource,
    volumeSourceCoherence,
    spectra,
    trigMarks,
    headLocation,
    coherence,
    cxcSpectra,
    virtualOld,
    virtualNew,
    montages,
    ica,
    seegProbes,
    waveResults,
    resampleTail,
  };

 protected:
  int _01serializeTralBasic(class CArchive& ar);
  int _02serializeTrialChnls(class CArchive& ar, bool acquired = false);
  int _03serializeTrialVlmSrc01(class CArchive& ar);
  int _03serializeTrialVlmSrcCoh02(class CArchive& ar);
  int _04serializeTrialSpctm(class CArchive& ar);
  int _05serializeTrigMarks(class CArchive& ar);
  int _06serializeTrialHeadLocation(class CArchive& ar);
  int _07serializeTrialCohFace(class CArchive& ar);
  int _08serializeSpctmCCDataFace(class CArchive& ar);
  int _09serializeVirtWaveSpctmSrcCoh_obsolete20190730(class CArchive& ar);
  int _09serializeVirtWaveSpctmSrcCoh(class CArchive& ar);
  int _11serializeMontages(class CArchive& ar);
  int _12serializeIcaFace(class CArchive& ar);
  int _13serializeSeegProbe(class CArchive& ar);
  int serializeWaveAnalyzedResult(class CArchive& ar);
  int serializeResampleTail(class CArchive& ar);

  int runSection(class CArchive& ar, Section section);
  // Runs the sections in order and stops at the first that fails.
  int runSections(class CArchive& ar, const Section* sections, size_t count);
  // Readers fill a new trial; once every section of the file was read, this moves what those
  // sections hold from `from` into this trial, so a file that fails half-way changes nothing.
  // Members of other sections stay. 0 only when memory runs out.
  int takeOverSections(CMDTrial9FileB& from, const Section* sections, size_t count);
  // Creates the file of a save at path. When that fails the file error is shown and the user may pick another file in a save dialog with
  // `filter` (its filter index kept in `filterIndex`); path then names that file. 1 created at
  // path, 2 created where the user chose (its folder then in `dialogFolder` when given), 0 not
  // created.
  static int createSaveFile(class CSaveFile& file, CString& path, const char* filter, DWORD& filterIndex,
                            CString* dialogFolder = nullptr);
  // Write `file` (committed on success) or read the file at path through an archive with
  // `serialize`; 1 or 0, archive and file exceptions counting as failure. Reading gives -1 when
  // the file cannot be opened.
  int writeTrialFile(class CSaveFile& file, int (CMDTrial9FileB::*serialize)(class CArchive&));
  int readTrialFile(const CString& path, int (CMDTrial9FileB::*serialize)(class CArchive&));

 private:
  int serializeqv20080229(class CArchive& ar);
  int serializeqv20080601(class CArchive& ar);
  int serializeqv20091228(class CArchive& ar);
  int serializeqv20100419(class CArchive& ar);
  int serializeqv20120228(class CArchive& ar);
  int serializeqv20120618(class CArchive& ar);
  int serializeqv20130212(class CArchive& ar);
  int serializeqv20160704(class CArchive& ar);
  int serializeqv20161110(class CArchive& ar);
  int serializeqv20161122(class CArchive& ar);
  // The layout of stored version 20190906.
  int serializeqv20190609(class CArchive& ar);
  int serializeqv20190730(class CArchive& ar);

  // Moves the content of one section from `from` (a trial just read) into this trial.
  int takeOverSection(CMDTrial9FileB& from, Section section);
  // Shared part of the two forms of the virtual-sensor section after the wave sets.
  int serializeVirtSpctmSrcCoh(class CArchive& ar);
};
