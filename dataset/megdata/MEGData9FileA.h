// The first file layers of the dataset chain: trial space, document binding and trial import.
#pragma once

#include "dataset/megdata/MEGData8Show.h"

#include <functional>
#include <memory>
#include <vector>

class CArchive;
class CFaceVirtChnlWaveqv;
struct CRecordedTrial;

// Trial space, binding to the document, virtual trials, lending a trial out.
//
// Every trial file this layer makes gets a name that neither exists on disk nor is already one
// of the dataset's paths ("_1", "_2", ... before the extension when the wanted one is taken).
// The process's current directory is neither read nor changed: folders come from the document,
// the trial folder or the paths themselves.
class CMEGData9FileA00Basic : public CMEGData8Show {
 public:
  CMEGData9FileA00Basic() = default;
  ~CMEGData9FileA00Basic() override;

  // ---- Document binding ----

  // Without derive only stores doc. With derive (doc null: the stored document) the trial
  // folder, file title, session name and dataset file path follow from the document's path,
  // else the trial folder from the current trial's file, else from a folder the user picks.
  int setDocument(CDocument* doc, bool derive);
  CDocument* getDocument() const { return m_files.document; }
  // The dataset file path becomes the path of the archive's file; 0 without one.
  int checkFilePath(CArchive* archive);
  // The trial folder becomes the folder of an existing file.
  int setFilePathDirectory(const CString& path);

  // ---- Growing and shrinking the trial store ----

  // Appends the trial (the dataset owns it from then on, unless 0 is returned) with a file of
  // its own; it becomes the current, loaded trial. A trial whose file cannot be written stays
  // loaded under the path it should have had ("Save trial data error!"), so it is not lost and
  // the dataset keeps one path a trial.
  int addTrial(CMDTrialqv* trial, int isVirtual);
  // Appends a recorded trial made from `model` (its channels with their sensors and
  // electrodes, no samples) and the samples the recording holds for it (`samples`, each value
  // times its channel's factor in `scales`, none: 1), then `finish`. It becomes the current
  // trial like one given to addTrial, with the same identity and file path, but nothing of it is
  // copied: while it is left unchanged it is dropped when another trial opens and made again
  // from the recording. The dataset's first recorded trial sets the model, factors and finish
  // of all; a trial of another model is made at once and kept in memory instead. The made trial
  // (the dataset owns it), or null when it cannot be made ("Not enough memory?") or its samples
  // lie outside their bytes.
  CMDTrialqv* addRecordedTrial(std::unique_ptr<CMDTrialqv> model, CRecordedTrial samples,
                               std::vector<double> scales = {}, std::function<bool(CMDTrialqv&)> finish = {});
  // Appends the trial; with save it is written to path (empty: a new trial file name).
  int addTrialSave(CMDTrialqv* trial, CString path, int save);
  // Gives the store `count` slots, the new ones with new empty trials; no paths are added.
  int expandTrialSpace(int count);
  // Replaces the trial store by `trials` trials of `channels` channels shaped like pattern,
  // each written to its own file; trial 0 is opened.
  int setTrialChannels(int trials, int channels, CMDTrialqv* pattern, CString suffix);
  // The same for one virtual trial, kept loaded.
  int setOneTrialChannels(int channels, CMDTrialqv* pattern, CDocument* doc, CString* suffix);
  // A trial shaped like pattern (null: the current trial) that is not part of the dataset.
  CMDTrialqv* makeInitTrial(CMDTrialqv* pattern, INT64 samples, int kind, CString folderPrefix, CString title);

  // ---- Filling trials ----

  // Appends `samples` values to each of the first `channels` channels of the trial; channel i
  // takes data[i * samples] onward.
  int addTrialDataL2F(int trial, int channels, INT64 samples, const INT32* data);
  int setTrialDataF(int trial, int channels, INT64 samples, const double* data);

  // ---- Virtual trials and lending ----

  // Appends a new virtual trial shaped like pattern (null: the current trial) with a path for
  // its file beside the pattern's; nothing is written before the document is saved. With detach
  // the caller owns it, and the dataset keeps a copy of it meanwhile. Null on failure, and then
  // the store is as it was.
  CMDTrialqv* virtualTrialInit(CMDTrialqv* pattern, int kind, CString suffix, bool detach);
  // Appends results to a virtual trial the caller holds; the working store keeps it (or a copy
  // of a detached one) as updated until the document is saved.
  int virtualTrialUpdate(CMDTrialqv* trial, int channels, INT64 samples, const double* data);
  // Hands the trial out; until it is returned the dataset reads it as it was lent, from where it
  // lives unchanged or from a copy it keeps. Nothing is written.
  CMDTrialqv* wkVtTrialRent(int trial, bool virtualOnly);
  // Takes a lent trial back into its slot, where it stays until the document is saved; on 0 the
  // caller keeps it.
  int wkVtTrialReturn(CMDTrialqv* trial);

 protected:
  // Deletes the trial (-1 the current one) and closes the gap; the current index stays unless it
  // lies past the last trial, which it then becomes. The path array is left to the caller.
  int deleteTrial(int trial);

  // `wanted`, or the first variant of it ("_1", "_2", ... before the extension) that is neither
  // a file on disk nor one of the dataset's paths.
  CString uniqueTrialPath(const CString& wanted) const;
  // Writes the trial to path; newFile false first resolves path to where its file is found.
  // path and the trial's file path become the file written. 1 or 0.
  int writeTrialAt(CMDTrialqv* trial, CString& path, bool newFile);
  // Reads the trial file stored as path into trial; path becomes the file read. 1 or 0.
  int readTrialAt(CMDTrialqv* trial, CString& path);
  // Gives a new trial a new file path made from `wanted` and appends the path; the trial, in its
  // slot, stays loaded until a save of the document writes the file. True.
  bool writeNewTrialFile(CMDTrialqv* trial, const CString& wanted);
  // Appends one slot holding trial, which becomes current; 0 ("Not enough memory?!") when the
  // store cannot grow.
  int appendSlot(CMDTrialqv* trial);
  // Saves the trials, appends `trial` (not yet held) as an import of this origin, names it
  // "ImportTrial<n>" and writes its new trial file; the slot n, or -1 when it is not taken.
  int appendImportTrial(CMDTrialqv* trial, int isVirtual, int origin);
  // saveAllTrials, except that `keep` (held by a caller), when it is loaded in a slot, stays
  // there loaded instead of being written and deleted.
  int saveAllTrialsExcept(CMDTrialqv* keep);
  // The slot that holds trial, -1 when none.
  int slotOf(const CMDTrialqv* trial) const;
  // Opens the trial ("Open trial data error?"), checks it has channels ("Channels have not been
  // initialized!?") and appends `samples` values of the block to each of its first `channels`
  // channels, channel i from data[i * samples]; the opened trial, or null.
  template <class T>
  CMDTrialqv* appendTrialData(int trial, int channels, INT64 samples, const T* data);
  // Splits path into folder and title; false without a folder or a title.
  static bool splitFolderTitle(const CString& path, CString& folder, CString& title);
};

// Building trials while importing: a trial of virtual-sensor waves.
class CMEGData9FileA00Maker : public CMEGData9FileA00Basic {
 public:
  CMEGData9FileA00Maker() = default;
  ~CMEGData9FileA00Maker() override;

  // A new trial of EEG-like channels, one a virtual-sensor wave, not part of any dataset; null
  // on failure. With source this dataset first takes the source's record information.
  CMDTrialqv* makeTrial4VirtSns2xEeg(CMEGData9FileA00Maker* source, CFaceVirtChnlWaveqv* waves, int type,
                                     bool useRange, INT64 first, INT64 last, bool shownOnly);
};

// Building CTF trials while importing.
class CMEGData9FileA01CtfMISL : public CMEGData9FileA00Maker {
 public:
  CMEGData9FileA01CtfMISL() = default;
  ~CMEGData9FileA01CtfMISL() override;

  // Replaces the trial store by `trials` recorded trials of `channels` channels with the
  // recording's sensors and electrodes: one model of their channels, a trial file path each (the
  // files are written when the document is saved); trial 0 is opened.
  int importTrialChannels(int trials, int channels, CPtrArray* sensors, CPtrArray* electrodes,
                          CStringArray* sensorNames, CStringArray* channelNames, CDocument* doc);
  // Where recorded trial `trial`'s samples lie in the recording; a trial opened before is made
  // again with them. 0 for samples outside their bytes or without recorded trials.
  int setRecordedSamples(int trial, CRecordedTrial samples);
  // From now on the trials made from the recording keep their values as stored, only the
  // sensors' gains applied (no scaling by 2 / trials averaged), as the reduced reads give them;
  // a trial opened before is made again. 0 without recorded trials.
  int setRecordedUnscaled();
  // What the import does to a CTF trial once its samples are in: the sensors' gains, and for
  // averaged recordings the scaling by 2 / trials averaged.
  static bool finishCtfTrial(CMDTrialqv& trial, int averaged);
  // Fills a trial (channel j takes data[j * samples] onward) and applies the sensors' gains;
  // averaged recordings are scaled by 2 / trials averaged.
  int importCtfDataT(int trial, int channels, INT64 samples, const INT32* data);
  // The same for one channel, without scaling.
  int importCtfDataC(int trial, int channel, INT64 samples, const INT32* data);
  // Fills the perSplit trials of one split from one block of a continuous recording: channel j's
  // values start at j * step, and the k-th trial of the split takes `samples` values from
  // k * samples within them.
  int importCtfDataTsplit(int split, int perSplit, int channels, INT64 step, INT64 samples, const INT32* data);
  // Sets up channel `channel` of every loaded trial.
  int initSensorBasic(int a, int channel, int b, bool show, CString name1, CString name2, int c, int* p, double* q,
                      double* r, double* s, double* t);
};

// Building imported and dropped trials.
class CMEGData9FileA02Neuromag : public CMEGData9FileA01CtfMISL {
 public:
  CMEGData9FileA02Neuromag() = default;
  ~CMEGData9FileA02Neuromag() override;

  // Appends an imported trial (owned by the dataset afterwards, unless 0 is returned).
  int addImportNeuromagTrial(CMDTrialqv* trial, int isVirtual);
  // Takes a trial dropped from the source dataset after taking the source's settings.
  int dropNewMeg(CMEGData9FileA02Neuromag* source, CMDTrialqv* trial, int mode, INT64 first, INT64 last);
  // Takes a copy (through a new file) of a trial dropped from another dataset; the dropped
  // trial stays with its owner.
  int dropNewTrial(CMDTrialqv* trial, int mode, INT64 first, INT64 last);
  // Cuts every channel to `samples` samples of the selection placed by mode.
  int chopSize4Select(CMDTrialqv* trial, INT64 samples, int mode, INT64 first, INT64 last);
};
