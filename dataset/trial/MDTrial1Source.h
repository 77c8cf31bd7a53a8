// The middle layers of the trial chain, from CMDTrial1Source to CMDTrial9FileC: each adds the
// operations of one concern over the data of CMDTrial.
#pragma once

#include <functional>

#include "dataset/trial/MDTrial0SensorInfo.h"

#include <memory>

// Volume source images.
class CMDTrial1Source : public CMDTrial0SensorInfo {
 public:
  CMDTrial1Source() = default;
  ~CMDTrial1Source() override;

  // The image facade; with create set an empty slot gets a new facade ("Initializing volume
  // source error!" and null when that fails).
  CFaceVolumSourceImageqv* getVolumeSrcFaceqv(bool create);
  // The trial takes face (null empties the slot). An occupied slot is given up only when the
  // user agrees to delete the old facade; 0 (and the caller keeps face) when not.
  int setVolumeSrcFaceqv(CFaceVolumSourceImageqv* face);
  // Adds image through the facade, made when missing. With copy a deep copy is stored and the
  // caller keeps image; without it the facade takes image on success. 0 when the facade cannot
  // be made or refuses the image (full, copy failed): image then stays with the caller.
  int addVolumeSrc(class CVolumSourcImagqv* image, bool copy);
  int _cleanTriallSourceData();
};

// Volume source-coherence images.
class CMDTrial1SourceCoherenc : public CMDTrial1Source {
 public:
  CMDTrial1SourceCoherenc() = default;
  ~CMDTrial1SourceCoherenc() override = default;

  // The same rules as the source image operations, for the coherence image facade.
  CFaceVolumSourceCoherenceImageqv* getFaceVolumSourceCoherenceImageqv(int create);
  int setFaceVolumeSourceCoherencImag(CFaceVolumSourceCoherenceImageqv* face);
  int addVolumeSourceCoherencImag(class CVolumSourcCoherencImagqv* image, int copy);
  int _cleanTriallSourceCoherencData();
};

// Signal processing of the trial.
class CMDTrial2Process : public CMDTrial1SourceCoherenc {
 public:
  // The type code and names of the EEG average channel.
  static constexpr int eegAverageType = 360;
  static constexpr const char* eegAverageName = "EEG MEASURE CHANNEL AVERAGE";

  CMDTrial2Process() = default;
  ~CMDTrial2Process() override = default;

  // Each returns 1 after working on every existing channel, 0 without a channel array.
  int applyMEGSnsrGainDir2Chnls(bool once);
  int scaleWaveData(double factor, int backupToo, int unused);
  int setStimTrigChannel2AbsDc(int backupToo);

  // The first channel whose name contains text (case-sensitive), or -1.
  int findChnlID4NameS(CString text) const;
  // -1 is the current channel; null or 0 for a bad index or a missing channel.
  double* getChannMEGData(int index) const;
  double* getChnlBkData(int index) const;
  INT64 getChnlBkDataSz(int index) const;
  INT64 getTotalSample(int index) const;

  // 1 when the trial has an EEG average channel, made (with create set) from its measuring EEG
  // channels and appended last; 0 when there is none and none could be made.
  int checkInitEegMeaAvrg(int create);
};

// Common- and individual-reference montages.
class CMDTrial3Montage : public CMDTrial2Process {
 public:
  CMDTrial3Montage();
  ~CMDTrial3Montage() override;

  // Appends a copy of a target channel to the common-reference unit, made when missing.
  int addCopyMcrChnl(class CMtgChnlIdNameqv* target);
  // Appends a copy of an individual-reference unit.
  int addCopyMuIr(class CMtgUnit4IndividualRefqv* unit);
  int cleanMontageCrInfo();
  int cleanMontageIrInfo();
  // Names the common reference, appends copies of the terms (CMtgChnlOperatorqv*) and stores
  // divisor and mode; the number of terms appended, 0 when a copy cannot be allocated.
  int setMontageCr(CString name, CPtrArray* terms, double divisor, int mode);
  // Replaces the individual-reference units by copies of `units`; the number copied.
  int setMontageIr(CPtrArray* units);
  int doCommonRefSubstractW();
  int reverseMontageCrW();
  int doIndividualRefSubstract();
  int reverseMontageIr();

 private:
  int reverseMontageCrWB();
  // Mode 0 reversal: adds the reference back to the targets.
  int reverseMontageCr0();
  // The reference of the common-reference terms over the current samples (or the raw backups
  // with `backup`): copied into `buffer` (owned by the caller), length its count; 0 when there
  // is none.
  int formCommonRef(bool backup, double*& buffer, const double*& ref, INT64& length) const;
  // The first channel whose name contains `name`, -1 when none.
  int findChnlContainingName(const CString& name) const;
  bool isValidChnl(int index) const { return channels && index >= 0 && index < channelCount; }

  // What the last common-reference subtraction of this layer took away, so that its reversal
  // gives the targets back exactly; null when there is none to undo.
  struct AppliedCommonRef;
  std::unique_ptr<AppliedCommonRef> appliedCommonRef;
};

// Trial and channel spectra, frequency data.
class CMDTrial4Spctm : public CMDTrial3Montage {
 public:
  CMDTrial4Spctm() = default;
  ~CMDTrial4Spctm() override;

  // The trial spectrum of a kind (0 A, 1 C, 2 R); with create an empty slot gets a new one
  // ("Initializing trial spectrogram error!" and null when that fails). Null for other kinds.
  CSpctmTrialqv* getSpctmTrialA(bool create);
  CSpctmTrialqv* getSpctmTrialC(bool create);
  CSpctmTrialqv* getSpctmTrialR(bool create);
  CSpctmTrialqv* getSpctmTrial(bool create, int kind);
  // The trial's CFreqDataTrialqv of a kind, made on request; null without a channel array.
  void* getFreqDataTrial(int kind, bool create);

  int _cleanSpctmTrlData();
  int _cleanFreqDataTrl();
  int _cleanSpctmChnlDataAll();
  int _cleanFreqDataAllChnl();
  // Frees the data of one channel spectrum (-1 the current channel); 0 for a bad index.
  int _cleanSpctmChnlData(int index, int kind);
  // Every channel spectrum gets its planes back from its backup; 0 when one cannot.
  int reloadSpctmDataAll();

  // The channel count goes to `count`, the sizes of the channel's spectrum of the kind (when it
  // exists) to the other outputs; the result is the channel index (-1 the current one) clamped
  // into the channels, or -1 without channels.
  int getChnlnumberSpctmFreqPt(int& count, INT64& freqPt, int index, int kind);
  int getChnlnumberSpctmTimePt(int& count, INT64& timePt, int index, int kind);
  int getChnlnumberSpctmTimeFreqPts(int* count, INT64* timePt, INT64* freqPt, int index, int kind);
  // Number of channels with spectrum data, and the smallest and largest time and frequency
  // counts of their planes.
  int getSpctmChnTimFrq(INT64& channels, INT64& minTime, INT64& maxTime, INT64& minFreq,
                        INT64& maxFreq);
  // The whole spectrum or the selection of the trial spectrum; the result is its point count.
  INT64 getSpctmSize(bool whole, INT64& timeBegin, INT64& timeEnd, INT64& freqBegin,
                     INT64& freqEnd, int kind);
  int getSpctmFreqIndexMax(bool recount, int kind);
  // The sample at which a spectrum time point lies; -1 without the trial spectrum.
  INT64 getSpctmTimePt(INT64 timeIndex, int kind);
  INT64 getSample4FreqData(int kind, int unused);

  bool hasSpctmData4Chnl(int kind, int unused, int index);
  bool hasFreqData4Chnl(int kind, int unused, int index);
  // True when some channel has data to draw; the current channel moves up to the first such
  // channel when it lies before it.
  bool hasSpctmData4draw(int kind, int plane);
  bool hasFreqData4draw(int kind, int unused);
  int hasSpctmData4SrcScan(int kind, int plane);
  // Keeps a current MEG or EEG channel with data, else makes the first channel with data
  // current.
  bool findSpctmChnl4Show(int kind, int plane);

  // Selected values of a block of the trial spectrum's grid. source 0 is the channel's own
  // spectrum, 1 to 6 the summed mean, minimum, maximum, positive mean, negative mean and RMS;
  // index -1 is the current channel; bounds of -1 take the trial spectrum's selection.
  CString getSelectSpctmValue2Txt(int source, int kind, int plane, int index, INT64 timeBegin,
                                  INT64 timeEnd, INT64 freqBegin, INT64 freqEnd);
  INT64 getSelectSpctmValueMMMR(int source, int kind, int plane, int index, INT64 timeBegin,
                                INT64 timeEnd, INT64 freqBegin, INT64 freqEnd, double& minimum,
                                double& mean, double& maximum, double& rms);
  // Per frequency of the block (modes 4 to 6: of the whole grid), at most maxCount values into
  // out: modes 1/4 largest magnitude, 2/5 mean, 3/6 RMS over the time points.
  INT64 getSelectSpctmValueXX(int source, int kind, int plane, int mode, int index,
                              INT64 timeBegin, INT64 timeEnd, INT64 freqBegin, INT64 freqEnd,
                              INT64 maxCount, double* out);
  // The mean of the block and its number of values.
  int getSelectSpctmValueX_PhyVirt(int source, int index, INT64 timeBegin, INT64 timeEnd,
                                   INT64 freqBegin, INT64 freqEnd, double& mean, INT64& count,
                                   int kind, int plane);

  // Display ranges of one channel's spectrum (source 0) or of a summed array (1 to 6); one of
  // minimum and maximum must be given, mean is optional.
  int getSpctmRange4OneChnlShow(int source, int index, double* minimum, double* maximum,
                                double* mean, bool recompute, int kind, int plane);
  int getSpctmRange4OneChnlShowAbs(int source, int index, double* minimum, double* maximum,
                                   double* mean, bool recompute, int kind, int plane);
  // The range over all channel spectra, kept in the summed spectrum of the plane; the number of
  // channels that gave a range (1 for a kept range), 0 when refused.
  int getSpctmRangeAllChann(double* minimum, double* maximum, double* mean, int recompute,
                            int kind, int plane);
  int getSpctmRangeAllChannAbs(double* minimum, double* maximum, double* mean, int recompute,
                               int kind, int plane);

 private:
  int rangeOneChannel(bool absolute, int source, int index, double* minimum, double* maximum,
                      double* mean, bool recompute, int kind, int plane);
  int rangeAllChannels(bool absolute, double* minimum, double* maximum, double* mean,
                       int recompute, int kind, int plane);
};

// Spectrum processing.
class CMDTrial4SpctmProcess : public CMDTrial4Spctm {
 public:
  CMDTrial4SpctmProcess() = default;
  ~CMDTrial4SpctmProcess() override = default;

  // Cuts: values of every channel spectrum of the kind become `value`; 0 without channels.
  int cutSpctmDataExtrama(double lower, double upper, double value, int kind, int plane);
  int cutSpctmFreqBlock(INT64 freqBegin, INT64 freqEnd, double value, int kind, int plane);
  int cutSpctmTimeBlock(INT64 timeBegin, INT64 timeEnd, double value, int kind, int plane);
  // Bounds of -1 take the trial spectrum's selection; without `all` the current channel only.
  int cutSpctmSelect(INT64 timeBegin, INT64 timeEnd, INT64 freqBegin, INT64 freqEnd,
                     double value, bool all, int kind, int plane);

  // Per frequency, divides by the largest magnitude over all channels and time points (no
  // arguments: every existing kind and every plane).
  int normSpctmGlobEachFreqAllChnAllTim_max(int kind, int plane);
  int normSpctmGlobEachFreqAllChnAllTim_max();
  // Per frequency, in percent of the channels' mean.
  int normSpctmGlobEachFreqAllChnAllTim_mean(double unused, int kind, int plane);
  // Per plane and frequency, divides by the RMS over all channels and time points.
  int normSpctmGlobEachFreqAllChnAllTimSc_rms(int kind);
  int normSpctmGlobEachFreqAllChnAllTim_rms();
  // Maps the all-channel range into -32766 to 32766.
  int normSpctmValue2ShrtAllChnl(bool recompute, int kind, int plane);

  // Multiplies each frequency column by (f / lowest f) (mode 1: its square root), raised to
  // `power` with usePower, else times `power`.
  int normalizeFreq(int mode, double power, bool usePower, int kind, int plane);
  int normalizeFreqAll(int mode, double power, bool usePower);
  int normalizeFreq_reverse(int, int) { return 1; }

  // Each value relative to its frequency's mean over the baseline, times scale; index -1 the
  // current channel.
  int rootStrip(unsigned int first, unsigned int end, double scale, int index, bool all,
                int kind, int plane);
  // All four planes times factor; kind -1 every kind.
  int scaleSpctmAllDataType4Class(int kind, double factor);
  int setAllChnlSpctmNAN2zero(int kind, int plane);
  // Natural logarithm of every value; index -1 the current channel.
  int transformSpctm2log(int index, bool all, int kind, int plane);
  // Changes nothing; 1 when the trial spectrum has a summed spectrum for the plane.
  int setPeakDistTotal(int, int, double, int kind, int plane);

 private:
  // Calls fn(spectrum) for every channel spectrum of the kind.
  template <class Fn>
  void forEachSpectrum(int kind, Fn fn);
  // Per frequency of the trial spectrum, divides every channel spectrum by the divisor that
  // divisorAt(f, divisor) gives (none when it returns false); normalisation state 1.
  template <class Divisor>
  int normalizeEachFreq(int kind, int plane, Divisor divisorAt);
};

// Wave-analysis results.
class CMDTrial6Analysis : public CMDTrial4SpctmProcess {
 public:
  CMDTrial6Analysis() = default;
  ~CMDTrial6Analysis() override = default;

  // The number of channels holding a result of kind A, also kept in the trial's summary; 0
  // without channels. The argument plays no part.
  int getWadChnl(int unused);
  // The largest sample count of data type `type` over the channels with a result of kind A
  // (0 when none); that count of channels and the largest value are kept in the summary.
  INT64 getWadMaxSample(int type);
  // True when a channel's result of `kind` (0 A, 1 C, 2 X) holds data of `type`; the first
  // such channel becomes current when the current index lies before it.
  bool hasWaveAnalyzDataX4draw(int kind, int type);
};

// ICA data.
class CMDTrial6IcaFace : public CMDTrial6Analysis {
 public:
  CMDTrial6IcaFace() = default;
  // The trial base deletes the ICA facade.
  ~CMDTrial6IcaFace() override = default;

  // The CFaceIcaqv, made when missing and create is set; null when that fails.
  void* getFaceIca(int create);
  int cleanIcaFace();
};

// SEEG probes.
class CMDTrial6SeegIeeg : public CMDTrial6IcaFace {
 public:
  CMDTrial6SeegIeeg() = default;
  // The trial base deletes the probes.
  ~CMDTrial6SeegIeeg() override = default;

  // Probe indexes count from 0; -1 is the current probe; other indexes are clamped into the
  // list. The trial owns the probes in its list.

  // Appends probe (null refused with 0), makes it current and returns its index.
  int addSeegProbe(class CSeegProbeqv* probe);
  // Null without probes.
  class CSeegProbeqv* getSeegProbe(int index);
  // The current index clamped into the list and stored; 0 without probes.
  int getSeegProbeCrntID();
  // Deletes the probe at index and removes its entry (an empty entry stays); the new number of
  // probes, 0 without probes.
  int deleteSeegProbe(int index);
  // Deletes every probe; the former number of probes.
  int cleanSeegProbe();
};

// Virtual-sensor waves, spectra and source coherence.
class CMDTrial6VirtSns : public CMDTrial6SeegIeeg {
 public:
  CMDTrial6VirtSns() = default;
  ~CMDTrial6VirtSns() override;

  // The wave package's entry (see CPkgFaceVirtChnlWave::getFaceVirtChnlWave) and its size.
  class CFaceVirtChnlWaveqv* getFaceVirtChnlWave(int index, int create);
  int getTotalFaceVirtSnsWave();
  // Clamps index into the package's entries and returns their number; an empty package sets
  // index to -1 and gives 0.
  int correctFaceVirtualSnsPkgID(int& index);
  // The facades, made when missing and create is set; null when that fails.
  CFaceVirtChnlSpctmqv* getFaceVirtChnlSpctmqv(int create);
  CSrcCohFaceqv* getFaceSrcCoh(int create);
  int cleanFaceVirtWave();
  int cleanFaceVirtSpctm();
  int cleanFaceSrcCoh();
};

// Channel coherence in time.
class CMDTrial7Coh01TimeData : public CMDTrial6VirtSns {
 public:
  CMDTrial7Coh01TimeData() = default;
  // The trial base deletes the group facade.
  ~CMDTrial7Coh01TimeData() override;

  // The facades, made when missing and create is set; null when that fails.
  CSnsCohFaceqv* getCoherenceFaceqvTime(bool create);
  CGroupMeegCxcFaceqv* getGroupCxcData(int create);
  // The trial takes face (null empties the slot). An occupied slot is given up only when the
  // user agrees to delete the old facade; 0 (and the caller keeps face) when not.
  int setCoherenceFaceqvTime(CSnsCohFaceqv* face);
  int _cleanTrialCoherenceFaceqvTime();
  // Minimum, mean, maximum and RMS of the current point of the current group over the pairs of
  // the coherence data of `kind` (-1 the facade's current kind); 0 without facade or data.
  // Without pairs the minimum and maximum are 0 and the mean and RMS NaN. The bool plays no
  // part.
  int getCohMeasurementResults(int kind, double& minimum, double& mean, double& maximum, double& rms, bool unused);
  // The same four values as text, or "None" without facade or data.
  CString getCohMeasurementResults(int kind);
  // The same over the pairs of the current group whose trial channel's name contains text
  // (case-sensitive); 0 also without channels.
  int getCohMeasurementResultsSN(int kind, CString text, double& minimum, double& mean, double& maximum, double& rms,
                                 bool unused);
};

// Cross-channel spectra.
class CMDTrial7Coh02SpctmData : public CMDTrial7Coh01TimeData {
 public:
  CMDTrial7Coh02SpctmData() { cxcSpectra = nullptr; }
  ~CMDTrial7Coh02SpctmData() override;

  // The facade, made when missing and create is set; null when that fails.
  CMEGSpctmCCDataFaceqv* getTrlSpctmCCDataFace(int create);
  // As setCoherenceFaceqvTime, for the cross-channel spectral facade.
  int setCoherenceFaceqvSpctm(CMEGSpctmCCDataFaceqv* face);
  int _cleanTrialCoherenceFaceqvSpctm();
};

// 2D sensor and electrode layout.
class CMDTrial8Show : public CMDTrial7Coh02SpctmData {
 public:
  CMDTrial8Show() = default;
  ~CMDTrial8Show() override = default;

  // Perspective layout of the measuring MEG sensors (EEG electrodes) seen from above the array:
  // the 2D positions start at 0 and are divided by `divisor`, which becomes the layout scale.
  // With `refresh` the 3D box is measured first. 0 when refused (also for a divisor that is not
  // positive, or when the work buffer cannot be allocated).
  int projectMegMeasureSns3Dto2Dstd(double divisor, bool refresh);
  int projectEegMeasureElectrode3Dto2Dstd(double divisor, bool refresh);
  // The same perspective, flatter, for the channels whose flag is non-zero; `count` must be the
  // channel count. Positions are kept within -400 to 400 before the shift; layout scale 1.
  int projectMegMeasureSns3Dto2Dpro(int count, const int* use);
  int projectEegMeasureSns3Dto2Dpro(int count, const int* use);
  // Azimuthal equidistant layout about the height axis; layout scale 1.
  int projectMegCart3DCoilTo2DPlanVsm();
  int projectEegCart3DCoilTo2DPlanVsm();
  // Scales an existing layout so that its larger side becomes `size` (> 0).
  int scanMegMeasureSns2Dsz(double size);
  int scanEegMeasureSns2Dsz(double size);
  bool isMegSnsr2dPlaneDone() const { return meg2DLayoutDone != 0; }
  bool isEegElectrod2dPlaneDone() const { return eeg2DLayoutDone != 0; }
  // The largest half extent of the 3D box; with `refresh` the box is measured first and an
  // array without sensors gives -1.
  double getRadius1stCoilMaxMeg(bool refresh);
  double getRadiusElectrodeMaxEeg(bool refresh);
  // Working position (and normal direction when `direction` is given) of coil `coil` (-1 the
  // current coil) of the MEG channel at `index`; the outputs are zeroed first; 0 when there is
  // no such channel or coil.
  int getChnlLoci_PhycVirt(int index, bool measuringOnly, int coil, double* position, double* direction = nullptr);
  // Renames the measuring MEG channels after their place in the MEG layout: "MEG" in the
  // recorded name becomes side (MZ, ML, MR) and region (T, F, C, O, P).
  int codeSnsLocation2Name();
  int neuromagNum2name() { return 1; }

 private:
  // The shared steps of the MEG (meg true) and EEG layouts.
  int project3Dto2Dstd(bool meg, double divisor, bool refresh);
  int project3Dto2Dpro(bool meg, int count, const int* use);
  int projectCart3DTo2DPlanVsm(bool meg);
  int scale2Dsz(bool meg, double size);
  double radiusMax(bool meg, bool refresh);
  // Subtracts (minX, minY) from the layout position of every channel `takes` accepts, divides
  // by `divisor` and stores the new bounds and `scale` in the extent; sets the done flag.
  template <class Takes>
  void finishLayout(bool meg, double minX, double minY, double divisor, double scale, Takes takes);
};

// File path operations and file search.
class CMDTrial9FileA : public CMDTrial8Show {
 public:
  CMDTrial9FileA() = default;
  ~CMDTrial9FileA() override = default;

  // Both '\\' and '/' separate folders; an extension is the part after the last dot of the
  // name, so a dot in a folder name never counts.
  // Up to and including the last separator; empty without one.
  static CString filePath2FileDirectory(const CString& path);
  // After the last separator; empty without one.
  static CString filePath2FileName(const CString& path);
  // The name (or path) without its extension; unchanged when it has none.
  static CString fileName2FileTitle(CString name);
  // The path without its extension; unchanged when it has none.
  static CString filePath2PathBasic(const CString& path);
  // 1 when the absolute path names an existing file or folder, taken literally (no wild
  // cards); a last component that differs only in case also matches, as on Windows. `found`
  // then gets the path as it is on disk; 0 otherwise with `found` unchanged. A relative path
  // never matches: nothing is looked up in the current directory.
  static int findFile(const CString& pattern, CString& found);
  // An existing trial file for the stored path, looked for beside the document, in the folder
  // of the reference path, at the path itself and, with `ask`, where the user points; empty
  // when none is found.
  static CString findFile4FilePath(const CString& path, const class CDocument* document, CString referencePath, bool ask);
  // `wanted` when no file of that path exists and `inUse` (may be null) does not hold it
  // (compared as Windows does, ignoring case and the kind of separator); otherwise the first
  // free path with "_1", "_2", ... before the extension.
  static CString makeUniqueFilePath(const CString& wanted, const CStringArray* inUse);
  // The same with the paths in use answered by `inUse` (may be empty), for callers that keep
  // an index of them.
  static CString makeUniqueFilePath(const CString& wanted, const std::function<bool(const CString&)>& inUse);
};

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
  // Creates the file of a save (with `tryPath` clear path is only named in the messages). When
  // that fails the file error is shown and the user may pick another file in a save dialog with
  // `filter` (its filter index kept in `filterIndex`); path then names that file. 1 created at
  // path, 2 created where the user chose (its folder then in `dialogFolder` when given), 0 not
  // created.
  static int createSaveFile(class CSaveFile& file, CString& path, bool tryPath, const char* filter, DWORD& filterIndex,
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

// Acquired-trial archive.
class CMDTrial9FileBRecord : public CMDTrial9FileB {
 public:
  static constexpr int kAcqVersion = 20200727;

  CMDTrial9FileBRecord() = default;
  ~CMDTrial9FileBRecord() override = default;

  // Writes or reads the acquired-trial archive by the archive's direction; 1 or 0. A read that
  // fails leaves the trial as it was.
  int serializeAcq(class CArchive& ar);
  // Finds the acquired-trial file and reads it; 1 or 0.
  int openTrialAcq(CString& path, CString& referencePath, CString& third);
  // Writes the trial as an acquired-trial file: 1 to path, 2 to a path the user chose after
  // path could not be created (path and folder then updated), 0 on failure.
  int saveTrialAcq(CString& path, CString& folder);

 protected:
  int _01serializeAcqTralBasic(class CArchive& ar) { return _01serializeTralBasic(ar); }
  int _02serializeAcqTralChnls(class CArchive& ar) { return _02serializeTrialChnls(ar, true); }
  int _05serializeAcqTrigMarks(class CArchive& ar) { return _05serializeTrigMarks(ar); }
  int _06serializeAcqTrialHeadLocation(class CArchive& ar) { return _06serializeTrialHeadLocation(ar); }
  int _11serializeAcqMontages(class CArchive& ar) { return _11serializeMontages(ar); }
  int _13serializeAcqSeegProbe(class CArchive& ar) { return _13serializeSeegProbe(ar); }

 private:
  int serializeAcq20200727(class CArchive& ar);
  // The path of an existing acquired-trial file, or empty; the third argument has no effect.
  CString checkfindTrialAcq(CString path, CString referencePath, CString third);
};

// Trial files chosen in file dialogs.
class CMDTrial9FileC : public CMDTrial9FileBRecord {
 public:
  CMDTrial9FileC() = default;
  ~CMDTrial9FileC() override = default;

  // Reads a trial file the user picks into this trial; the trial file path stays as it was.
  // 0 when cancelled or the file cannot be opened (silently), or when reading fails ("Open
  // trail data error!").
  int openTrialStd();
  // Writes this trial under a name the user picks (".trl" added when the name lacks it); an
  // existing file is replaced only when the whole trial was written. 0 when cancelled, refused
  // or not creatable (silently), or when writing fails ("Save trail data error!").
  int saveTrialStd();
};
