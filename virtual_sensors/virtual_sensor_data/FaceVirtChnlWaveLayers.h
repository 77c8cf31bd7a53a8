// The processing, show, measure and group layers of the virtual wave set, from
// CFaceVirtChnlWave2Process to CFaceVirtChnlWave7operator.
//
// FaceVirtChnlWave.h includes this file between the base set and its file layer. Included on
// its own, this file brings in FaceVirtChnlWave.h, whose nested include defines the layers at
// that place; hence a guard that is set only where the layers are defined, not #pragma once.
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlWave.h"

#ifndef SORAVEX_VIRTUAL_SENSOR_DATA_FACEVIRTCHNLWAVELAYERS_H
#define SORAVEX_VIRTUAL_SENSOR_DATA_FACEVIRTCHNLWAVELAYERS_H

#include <memory>

// Re-referencing: DC offset, raw reload, average removal and five list-order montages. Every
// operation changes working samples only; reloadRawData restores them from the raw copies.
// Flag arguments -1 and weights below 0 stand for the stored settings, which are written back
// (with montageState) only when the operation succeeds. An operation that fails or is
// declined leaves every sample as it was.
class CFaceVirtChnlWave2Process : public CFaceVirtChnlWave {
 public:
  // mode 1: subtracts the mean over selectStart..selectEnd (within each channel), otherwise the
  // mean of the whole wave. 0 for an empty set or, in mode 1, a selection of fewer than 2 samples.
  int dcOffset(int mode);
  // Every channel gets its raw samples back; 0 for an empty set or when a copy fails.
  int reloadRawData();
  // x <- w x - mean over the averaged channels, kept in an average channel (asks whether to
  // reuse an existing one and whether to keep the result in the set).
  int removeChnlAverage(int visibleOnly);
  // Reference: mean of the previous and next participating channel (or the one that exists).
  int montage1_N_1(int visibleOnly, int excludeAverage, double weight);
  // Reference: the next participating channel, the previous one for the last.
  int montage_N_1(int visibleOnly, int excludeAverage);
  // Reference: channel refIndex (-1 = current), which itself is not changed.
  int montage_1_2_N_x(int refIndex, int visibleOnly, int excludeAverage);
  // Reference: mean of the first and last participating channel.
  int montage_First_Last_Reference(int visibleOnly, int excludeAverage);
  // Reference: mean of channels indexA and indexB, which need not participate.
  int montage_Pick_Pair_Reference(int visibleOnly, int excludeAverage, INT64 indexA, INT64 indexB);

 protected:
  // 1 when channel takes part in a list-order montage under these (resolved) flags.
  static int participates(const CVirtChnlWaveqv* channel, int visibleOnly, int excludeAverage);
  // The first channel that carries a montage record, -1 when none does.
  INT64 findAverageChannel() const;
  // The longest channel length, also kept in maxSampleCache.
  INT64 longestChannel();
  INT64 countShown() const;
  // avg, of length = the longest channel length: the mean of x[t] (|x[t]| when absolute) over
  // the channels other than the one at skip (-1: none) that are shown, or all with visibleOnly
  // 0. 0 when the set holds no samples or, after a message, memory runs out.
  int averageChannels(INT64 skip, int visibleOnly, bool absolute, std::unique_ptr<double[]>& avg, INT64& length);
  // Puts the average (length samples) into the set: into the average channel at existing
  // (>= 0), which stays in the set, or, when keep is set, into a new average channel that is
  // appended with a montage record naming the channels it was made from. A kept channel is
  // named after those channels. channel: the average channel in the set afterwards, null when
  // there is none. 0 after a message when memory runs out, with the set unchanged.
  int storeAverageChannel(INT64 existing, const double* average, INT64 length, bool keep, int visibleOnly,
                          INT64 shownCount, CVirtChnlWaveqv*& channel);
  // Re-references every participating channel by r = 0.5 (a + b), in place; the temporary
  // reference is made first. 0 (nothing changed) when it cannot be made or is empty.
  int referenceByPairMean(const CVirtChnlWaveqv* a, const CVirtChnlWaveqv* b, int visibleOnly,
                          int excludeAverage, double w);
  // The list-order neighbours of channel i among the participating channels (-1 when none).
  void listNeighbours(INT64 i, int visibleOnly, int excludeAverage, INT64& previous, INT64& next) const;
  // Re-references each participating channel from its list-order neighbours: write(c, previous,
  // next, out) fills the new samples of c, which replace the old ones once every channel is
  // written. A channel without neighbours keeps its samples (after a message when warnAlone is
  // set). 0 (nothing changed) when memory runs out.
  template <class Write>
  int rereferenceByNeighbours(int visibleOnly, int excludeAverage, bool warnAlone, Write&& write);
};

// Focal amplification: each channel scaled sample by sample against a reference amplitude made
// from the absolute values of other channels, and the RMS normalisation of each channel.
class CFaceVirtChnlWave2FocalAmplify : public CFaceVirtChnlWave2Process {
 public:
  // a[t] = mean of |x[t]| over the averaged channels, kept in an average channel; applied to
  // every channel but that one. noQuestion 0 asks whether to keep the average channel.
  int amplifyChnlAverage(int visibleOnly, int noQuestion, int focalPeak);
  // a[t] = mean of |x[t]| over the chosen channels (leaving out mirrors and/or surrounds),
  // applied to the chosen channels.
  int amplifyChnlPrimaryAverage(int visibleOnly, int leaveOutMirror, int leaveOutSurround, int focalPeak);
  // a[t] = |x[t]| + |m[t]| of each non-mirror channel's mirror m. 0 with fewer than 3 channels,
  // when a missing mirror is answered No, or when memory runs out; then nothing changes.
  int amplifierMirrorVsc(int focalPeak);
  // a[t] = |x[t]| + mean |s[t]| over up to 6 surround sensors; failures as the mirror variant.
  int amplifierSurroundVsc(int focalPeak);
  // Divides each shown channel (all with montageVisibleOnly 0) by its RMS; 1.
  int temporalNormalize();

  // x / a (focalPeak set) or x |x| / a for a > 0; x |x| when a is not above 0.
  static double focalRule(double x, double a, int focalPeak);

 protected:
  // Puts the first `most` other channels of channel i's family that are mirrors (or surround
  // sensors) into refs, in list order; their number.
  int firstOfFamily(INT_PTR i, bool mirror, int most, const CVirtChnlWaveqv** refs) const;
  // Whether c takes part in the primary average: shown (or visibleOnly 0), and neither a mirror
  // nor a surround sensor where those are left out.
  static bool primaryChosen(const CVirtChnlWaveqv* c, int visibleOnly, int leaveOutMirror, int leaveOutSurround);
  // Fills avg (longest samples) with the mean absolute amplitude of the chosen channels and
  // scales each chosen channel against it by focalRule.
  void amplifyByPrimaryMean(double* avg, INT64 longest, int visibleOnly, int leaveOutMirror, int leaveOutSurround,
                            int peak);
};

// Montages by where the sensors lie and by sensor families (nearest neighbours, surround,
// mirror) and the removal of the current effect. Each computes every result before any channel
// changes: a declined question or a failed temporary leaves the set unchanged and gives 0.
class CFaceVirtChnlWave2SpatialMontage : public CFaceVirtChnlWave2FocalAmplify {
 public:
  // Reference: the mean of the 2 (4) nearest other participating channels with positions.
  int spatialMontage2neighbor();
  int spatialMontage4neighbor();
  // Reference of a primary channel: the mean of the first 4 surround sensors of its family.
  int spatialMontageSurround4();
  // Reference of every non-mirror channel: the first mirror sensor of its family.
  int spatialMontageMirror1();
  // The mirror amplification (its refusal or a declined question changes nothing), then
  // currentEffectPasses passes that scale every counting channel by its instantaneous mean
  // absolute amplitude; a pass without a shown counting channel (visible only) says so and
  // changes nothing. 1; 0, with nothing changed, only when the average cannot be allocated.
  int removeCurrentEffect();

 private:
  int spatialMontageNeighbours(int k);
};

// Which channels are shown and which one is current.
class CFaceVirtChnlWave3Draw : public CFaceVirtChnlWave2SpatialMontage {
 public:
  INT64 getNumShowSns() const;
  // current = the last channel whose showName equals name; unchanged when none does. 1.
  int showChannel(CString name);
  int showAllChannels(int flag);
  int showAllPrimaryChannels();
  int showAllSecondaryChannels();
  int HideSeegExtendChannels();
  // Hides the mirror channels (kinds 7 and 8); the others keep their flag.
  int HideMirrorChannels();
  int HideSurroundChannels();
};

// Measures across channels at or over the selection. A measure to which no channel contributes
// says so (0 or "No data") and leaves its outputs at 0.
class CFaceVirtChnlWave6Measure : public CFaceVirtChnlWave3Draw {
 public:
  CString getMeasurementResultsT();
  int getMeasurementResultsT(double& min, double& mean, double& max, double& rms, bool visibleOnly);
  int getMeasurementResultsTSN(CString text, double& min, double& mean, double& max, double& rms, bool ignored);
  // The number of channels that contributed.
  int getMeasurementResults(double& min, double& mean, double& max, double& fourth, bool visibleOnly, int windowMode,
                            UINT ignored);
  int getMeasurementResultsSN(int group, double& min, double& mean, double& max, double& fourth, bool visibleOnly,
                              int windowMode, UINT ignored);
  // The number of samples measured, 0 on failure.
  int getMeasurementParam1ChnlSD(int channel, INT64 start, INT64 end, double& min, double& mean, double& max,
                                 double& meanSquare, double& sd, double& meanPlus2Sd);

  // The sample of channel at the selection (selectStart, or its currentSample for -1).
  double sampleAtSelection(const CVirtChnlWaveqv& channel) const;

 private:
  int measureAtSelection(double& min, double& mean, double& max, double& rms, bool visibleOnly, const CString* text);
  int measureSelection(int group, double& min, double& mean, double& max, double& fourth, bool visibleOnly,
                       int windowMode);
};

// Summaries of the channels' wave measures over the nine lobe groups, and the sort entry.
class CFaceVirtChnlWave7operator : public CFaceVirtChnlWave6Measure {
 public:
  // Sorts the channels through the set's sorter; key -1 repeats sortKey.
  int shortVs(int key) { return sorter.sort(this, key); }

  // Adds channel into a mean accumulator; the first member seeds every measure.
  static int addVsw2Gvsw(WAVE_PARAMX& channel, WAVE_PARAMX& group);
  static int setMaxVsw2Gvsw(WAVE_PARAMX& channel, WAVE_PARAMX& group);
  static int setMinVsw2Gvsw(WAVE_PARAMX& channel, WAVE_PARAMX& group);
  // Divides the summed measures by n (-1: the record's count); 0 when n < 1.
  static int scaleWaveParameters(WAVE_PARAMX& record, int n);
  // 1 when a sensor at location (x, y, z) lies in lobe group 0..7; group 8 takes every channel.
  static int isInLobeGroup(const double* location, int group);
  static const char* lobeGroupLabel(int group);
  // One group's line of the group tables: its label as the tables space it, the member count and
  // the ten measures, without the line end.
  static CString groupLineText(int group, const WAVE_PARAMX& p);

  int findGrpAverage();
  int findGrpMax();
  int findGrpMin();

 private:
  enum class GroupMerge { mean, max, min };
  int findGroups(GroupMerge merge);
  CString groupTable(const WAVE_PARAMX* groups) const;
};

#endif  // SORAVEX_VIRTUAL_SENSOR_DATA_FACEVIRTCHNLWAVELAYERS_H
