// The dataset archive layer of the dataset chain: the "MEGDATASETQV" archive with its sections,
// and the trial files that belong to a dataset.
#pragma once

#include "dataset/megdata/MEGData9FileA.h"

class CArchive;
class CDocument;

// The dataset archive and the dataset's trial files.
class CMEGData9FileB : public CMEGData9FileA02Neuromag {
 public:
  static constexpr int kDatasetVersion = 20220918;

  CMEGData9FileB() = default;
  ~CMEGData9FileB() override;

  // Stores (version 20220918) or loads the whole dataset by the archive's direction. Storing
  // writes the loaded trials to their trial files after the archive; 0 when a section or a
  // trial file could not be written. Loading opens the current trial only; 0 for a wrong tag,
  // a version without reader or a section that could not be read (its message shown).
  int serializeqv(CArchive& ar);
  // The body of version 20220918, both directions.
  int serializeqv20220918(CArchive& ar);

  // ---- Readers of the older stored versions ----

  // Load bodies of the older versions, called by serializeqv with the stored version (the reader
  // serializeqv20090727 takes the stored version 20080609); each reads its sections in stored order
  // and returns 0 at the first section that fails.
  int serializeqv20080104(CArchive& ar);
  int serializeqv20090727(CArchive& ar);
  int serializeqv20100428(CArchive& ar);
  int serializeqv20110210(CArchive& ar);
  int serializeqv20120326(CArchive& ar);
  int serializeqv20120419(CArchive& ar);
  int serializeqv20120501(CArchive& ar);
  int serializeqv20120527(CArchive& ar);
  int serializeqv20120824(CArchive& ar);
  int serializeqv20130404(CArchive& ar);
  int serializeqv20130421(CArchive& ar);
  int serializeqv20130502(CArchive& ar);
  int serializeqv20130508(CArchive& ar);
  int serializeqv20140516(CArchive& ar);
  int serializeqv20150724(CArchive& ar);
  int serializeqv20150806(CArchive& ar);
  int serializeqv20160222(CArchive& ar);
  int serializeqv20161123(CArchive& ar);
  int serializeqv20170706(CArchive& ar);
  int serializeqv20171006(CArchive& ar);
  int serializeqv20190609(CArchive& ar);
  int serializeqv20190725(CArchive& ar);
  int serializeqv20200729(CArchive& ar);

  // The section forms of the older versions, each in both directions (nothing stores them).
  // Trial section with every present trial nested in the archive.
  int _Zold_00serializeMDTrialqv_doubleStoreOpenTrl(CArchive& ar);
  // Trial section with present flags only; the flagged trials are opened from their files.
  int _Zold_00serializeMDTrialqvsml(CArchive& ar);
  // Head localisation, as section 01.
  int _zold_01serializeFiducialPts(CArchive& ar);
  // Four marker lists: triggers, markers, segments, classes.
  int _zold_Zold_02serializeTrigs_obsolete20140421(CArchive& ar);
  // Six lists: the four, threshold and pattern marks.
  int _Zold_02serializeTrigs(CArchive& ar);
  // Seven lists: triggers, recorded triggers, markers, segments, classes, threshold, pattern.
  int _Zold_02serializeTrigs20170706(CArchive& ar);
  // The dataset filter setting, its application count and the further MEG information.
  int _04serializeProcessInfo(CArchive& ar);
  // Display settings without the colour range, grid size and last flag, and with nine zooms.
  int _09serializeShowInfo_obsolete20120419(CArchive& ar);
  // Display settings with nine zooms.
  int _09serializeShowInfo_obsolete20220918(CArchive& ar);
  // Per-channel good and shown flags, without the selected flags.
  int _Zold_12serializeParam4AllTrlChnlShow(CArchive& ar);
  // The cut flag and one marker record, which is read and dropped.
  int _zold_13serializeSelectCut(CArchive& ar);


  // Asks for a trial file and appends its trial; 1 when added and it has channels.
  int addNewTrial2Dataset();
  // Takes the trial out of the dataset (its file stays); 1 or 0.
  int deleteTrial4Dataset(int index);
  // Binds the document and writes every trial into its folder as
  // "<folder><session><trial name>.trl"; 1 or 0.
  int moveTrlFile2DocFold(CDocument* document);
  // Writes trial index (-1 the current one) to "<trial folder><name>.trl" and records that
  // path; the document, when given, is bound first. 1 or 0.
  int saveTrlFile2NewName(CDocument* document, CString name, int index);
  // Binds the document and finds every trial file again, asking for those it cannot find; 0
  // when the user gives up.
  int updateTrlPath4Doc(CDocument* document);

  // ---- Text and binary export and import ----

  // Writes the samples of a loaded trial (-1 the current one) as UTF-16 text after a save
  // dialog: every channel, the shown ones or the given channel (-1 the trial's current one);
  // with selectionMode only the selected points; with oneFilePerChannel each channel into
  // "<path><channel index>.txt". 1 once the file was written, 0 when there is nothing to write,
  // the dialog was cancelled or a file could not be written (which is said).
  int exportMEGData2TxtFile(int selectionMode, int oneFilePerChannel, int trial, int channel);
  // The session name, the trial index and the sensor block of every channel as text; 1 or 0
  // as above.
  int exportSnsrInf2TxtFile(int trial);
  // Writes a loaded trial (-1 the current one) as a binary trial file ".mtb", whose layout keeps
  // the sampling rate and the session name but not the trial's data (which is said); 1 or 0 as
  // above.
  int exportMEGData(int trial);
  // Asks for a binary trial file and appends its trial, which becomes the current one; 1 or 0.
  int importMEGData();
  // The binary trial file in both directions: storing writes trial `trial` (already checked to
  // be loaded); loading appends a new trial. 1 or 0.
  int export_importMEGData(class CFile* file, bool importing, int trial);

 protected:
  // The trial-store section that the dataset and acquisition archives share: counts, titles,
  // the folder, the list of trial paths and whether slots follow. Loading empties the store
  // first; badMessage is shown for counts the file cannot hold.
  int serializeTrialStore(CArchive& ar, CString& folder, CStringArray& paths, const char* badMessage);
  // A trial count read from a file, bounded by the trial paths the file stored (each trial is
  // opened from its path): a larger count is cut to the paths after a message.
  static int trialsWithPaths(int trials, INT64 paths);
  // The display settings section: `zooms` display gains (9 in older layouts, 11 today); with
  // mapSettings the colour range of measured values, the grid size and the flag after it follow.
  // The acquisition archive keeps no gains of virtual sensors and of types 902 and 904: it stores
  // 1.0 in their place and skips them when loading.
  int exchangeShowInfo(CArchive& ar, int zooms, bool mapSettings, bool acquisition);
  // The late settings as far as the stored version carries them.
  int serializeLateSettingsOf(CArchive& ar, int version);
  // The per-channel flag arrays (good, shown, selected, fourth), the first arraysStored of them
  // stored, each behind its presence flag.
  int serializeChnlFlags(CArchive& ar, int arraysStored, const char* badMessage);
  // Shows a save dialog with the filter, remembering its filter index in *filterIndex (null:
  // always the first filter), and appends `extension` when the chosen path does not contain it
  // (ignoring case). A file that exists under the appended name is replaced only when the user
  // agrees, since the dialog asked about the name without it. Empty when cancelled.
  static CString askSavePath(const char* filter, const char* extension, DWORD* filterIndex);
  // The trial that an export works on: -1 the current one, others clamped into the trials;
  // null (and *index unchanged) when there are no trials or that trial is not in memory.
  CMDTrialqv* loadedTrialForExport(int trial, int* index) const;

 public:
  // The sections, each in both directions; 1, or 0 when a loaded section is unusable.
  int _00serializeMDTrialInfo(CArchive& ar);
  int _01serializeFiducialPts(CArchive& ar);
  int _02serializeTrgMkSgTrPtAm(CArchive& ar);
  int _03serializeSensors(CArchive& ar);
  int _04serializeFilterInfo(CArchive& ar);
  int _06serializeRecordInfo(CArchive& ar);
  int _09serializeShowInfo(CArchive& ar);
  int _10serializeMEGOthers(CArchive& ar);
  int _11serializeROI(CArchive& ar);
  int _12serializeParam4AllTrlChnlShow_new(CArchive& ar);
  int _13serializeMkMgSelect4Cut(CArchive& ar);
  int _14serializeEegData(CArchive& ar);
  // Storing (1): writes every loaded trial to its trial file; 0 when one could not be written.
  // Loading (0): opens the current trial from its file.
  int _20serializeTrials(int storing);

 private:
  using Section = int (CMEGData9FileB::*)(CArchive&);
  // The reader of an older stored version; null when that version has none.
  static Section olderReader(int version);
  // Runs the sections in order; 0 at the first that fails.
  template <size_t N>
  int runSections(CArchive& ar, const Section (&sections)[N]);
  // Both older trial forms begin alike: the counts, the trial folder, the paths, the two names,
  // the dataset flag and the has-slots flag. Storing writes them from the dataset. Loading
  // releases the dataset's trials and paths and reads them, the counts into trials and current;
  // the has-slots flag, or -1 after the message when the stored counts cannot be right.
  int exchangeOldTrialHead(CArchive& ar, int& trials, int& current);
  // The slot block of an older trial section: `trials` empty slots, with one present flag a
  // trial still to come in the archive; 0 after its message.
  int makeOldTrialSlots(CArchive& ar, int trials);
  int serializeWaveResults(CArchive& ar);
  int serializeLateSettings(CArchive& ar);
  // True when the trial has channels and both its re-sampling factor and the sample count of
  // its first channel differ from the recording's; samples receives that count.
  bool trialSamplesDiffer(CMDTrialqv* trial, INT64& samples) const;
};
