// CMeAcqTrial ... CMeAcqTrialqv: one acquired trial: the channels of all inputs over one span of
// samples, with head location, 2D layouts, SEEG probes, montage definitions and recording flags.
// Each layer adds operations only; every data member is declared in the base. No layer is
// virtual, so a trial of any layer is the same object as a CMeAcqTrialqv.
#pragma once

#include <cstdint>
#include <vector>

#include "afx/Collections.h"
#include "afx/String.h"
#include "afx/Types.h"
#include "core/sensors/electric/ContourMap2DInfo.h"
#include "core/sensors/magnetic/HeadLocalization.h"

class CMeAcgChannelqv;
class CMEGSensorqv;
class CSeegProbeqv;
class CMtgUnit4CommonRefqv;
class CMtgUnit4IndividualRefqv;
class CMtgChnlOperatorqv;
class CMtgChnlIdNameqv;
class CEEGelectrodeqv;
class CArchive;
class CFile;
class CFileException;
class CDocument;

// The recorder's trigger record of a trial, copied whole.
struct ACQ_TRG_RECORDX {
  int flag = 0;               // nonzero when the record describes a trigger
  LONGLONG trigSample = 0;    // sample position of the trigger in the trial
  LONGLONG trigValue1 = 0;    // carried bit for bit, not interpreted
  LONGLONG trigValue2 = 0;
};

class CMeAcqTrial {
 public:
  CMeAcqTrial() = default;
  ~CMeAcqTrial();
  // The trial owns its channels, probes and montage units: it is never copied member-wise.
  CMeAcqTrial(const CMeAcqTrial&) = delete;
  CMeAcqTrial& operator=(const CMeAcqTrial&) = delete;

  // Channel array (rebuilt at its exact length on every change).
  int getTotalChannel() const { return channels ? channelCount : 0; }
  CMeAcgChannelqv* getChannel(int index) const;
  CMeAcgChannelqv** getAllChannelPt() const { return channels; }
  int getCurntChnlIndx();
  int setCurrentChannel(int index);
  int setCurrentChannel2Name(const CString& text);
  int setCurntChannel2MegListID(int number);
  int setCurntChannel2EegListID(int number);
  int setSensorListID(int index, int number);
  int getChannType(int index) const;
  CString getChannelName(int index) const;
  int setChannelName(const CString& name, int index, bool raw);
  double* getChannMEGData4Name(const CString& text) const;
  int getChannMEGDataS(double*& out, int index) const;
  int setChannelSizeData(LONGLONG count, double* buffer, int index);
  int setChannelPos(int index, double x, double y, double z);
  int backupAllChnlData();
  int _addChnl(CMeAcgChannelqv* channel, int position);
  int _deleteChnl(int position);
  int _cleanTrialChannels();

  // Flags.
  int isGoodTrial() const { return goodTrial; }
  int setTrialGood(int flag) {
    goodTrial = flag;
    return goodTrial;
  }
  int isVirtualTrial() const { return virtualTrial; }
  CHeadLocalizationqv* getTrialHeadLocat() { return &headLocation; }

  // Trigger search over the channels of kind 600, samples read as truncated integers.
  int find1stTrig(int code, LONGLONG& position, LONGLONG& remaining) const;
  int find1stTrigHD(int code, LONGLONG& position, LONGLONG& remaining, const int32_t* table) const;
  int isSameTrig(int code) const;

  int currentChannel = 0;
  int channelCount = 0;
  CMeAcgChannelqv** channels = nullptr;  // exactly channelCount entries; entries may be null
  CHeadLocalizationqv headLocation;
  // Trigger-mark block, kept for the trial file.
  LONGLONG trigMarkValue1 = 0;
  double trigMarkValue2 = 0;
  int trigMarkInt = 0;
  LONGLONG trigMarkValue3 = -1;
  LONGLONG trigMarkValue4 = 0;
  CString trigMarkLabel;  // compared with a trigger class's label
  CContourMap2DInfoqv megLayout2D;
  CContourMap2DInfoqv eegLayout2D;
  CPtrArray seegProbes;  // owned CSeegProbeqv*; entries may be null
  int currentSeegProbe = 0;
  int resampleOn = 0;
  LONGLONG resampleFactor = 1;
  int goodTrial = 1;
  int megLayoutDone = 0;
  int eegLayoutDone = 0;
  // Values kept for the trial file.
  LONGLONG storedValue1 = 0;
  int storedInt1 = 0;
  int storedInt2 = 0;
  int virtualTrial = 0;
  int storedInt3 = 0;
  CString trialLabel;
  CString trialFilePath;
  LONGLONG storedValue2 = 0;
  int acqMontageKind = -1;
  CMeAcgChannelqv* montageRefChannels[4] = {nullptr, nullptr, nullptr, nullptr};
  CMtgUnit4CommonRefqv* commonRef = nullptr;
  CPtrArray individualRefs;  // owned CMtgUnit4IndividualRefqv*
  int commonRefApplied = 0;
  int individualRefApplied = 0;
  // The reference wave subtracted by the applied common reference, so that its reversal restores
  // the channels exactly even when the reference channels are themselves re-referenced.
  std::vector<double> commonRefWave;
  int recordState = -1;  // 1 ready to be filled, 3 handed to the saving thread
  ACQ_TRG_RECORDX triggerRecord;

 protected:
  // Index -1 is the current channel; -1 for an index outside the array.
  int resolveIndex(int index) const;
  // The entry at a resolved index, null outside the array.
  CMeAcgChannelqv* entry(int index) const;
  // First channel in order whose shown name contains text (nameContains) or is contained in
  // text (the reverse); -1 when none.
  int findByName(const CString& text, bool nameContains) const;
  int findTrig(int code, LONGLONG* position, LONGLONG* remaining, const int32_t* table) const;
  // The channel's MEG sensor (geometry kind 1) or EEG electrode (kind 2); null otherwise.
  static CMEGSensorqv* megSensorOf(const CMeAcgChannelqv* c);
  static CEEGelectrodeqv* electrodeOf(const CMeAcgChannelqv* c);
  // Installs a new array of exactly count entries (null when count is 0).
  void installArray(CMeAcgChannelqv** array, int count);
};

class CMeAcqTrial00SensorInfo : public CMeAcqTrial {
 public:
  int getChannelPos(int index, double& x, double& y, double& z) const;
  int getChannelPsnDir(double& x, double& y, double& z, double& dx, double& dy, double& dz, int index) const;
  int getMeasureMegCoilADimension();
  int getMeasureEegElctDimension();
  int getMeasureMegSnsrCntDmn(double& cx, double& cy, double& cz, double& sx, double& sy, double& sz);
  int getMeasureEegElctCntDmn(double& cx, double& cy, double& cz, double& sx, double& sy, double& sz);
  int replaceDataChannlName(const CString& oldText, const CString& newText, int index, bool fromRaw);
  CMEGSensorqv* getMEGTrialSensorqv(int index) const;
  int setMEGSensorAll(const CMEGSensorqv* sensor, int index);
  int setMEGSensorParameter(const CMEGSensorqv* sensorTemplate, int index);
  int setMEGSensorName(const CString& raw, const CString& shown, int index);
  double getReferenceSensorGain(const CString& text) const;
  CMeAcgChannelqv* findChannel4SensorName(const CString& text) const;
  CMeAcgChannelqv* getChannelPt4Name(const CString& text) const { return findChannel4SensorName(text); }
  int findSensorGradOrderNo(const CString& text) const;
  int getChannelID4Name(const CString& text) const { return findByName(text, false); }
  int isMEGChannel(int index) const;
  int isEEGChannel(int index) const;
  int setEegElectrodePosStd(bool quiet, bool cap74);

 protected:
  // The 3D point of a channel of the MEG placed set (kind 100-103 with a sensor: its first coil)
  // or of the EEG placed set (kind 302 with an electrode); false for any other channel.
  static bool megPlacedPoint(const CMeAcgChannelqv* c, double& x, double& y, double& z);
  static bool eegPlacedPoint(const CMeAcgChannelqv* c, double& x, double& y, double& z);
  int measureExtent(bool eeg);
};

class CMeAcqTrial02Process : public CMeAcqTrial00SensorInfo {
 public:
  double* getChannMEGData(int index) const;
  LONGLONG getTotalSample(int index) const;
  double* getChnlBkData(int index) const;
  LONGLONG getChnlBkDataSz(int index) const;
  int findChnlID4NameS(const CString& text) const { return findByName(text, true); }
  int applyMEGSnsrGainDir2Chnls(bool flag);
  int setStimTrigChannel2AbsDc(int value);
  int scaleWaveData(double factor, int raw, double unused);
  int checkInitEegMeaAvrg(int create);
};

class CMeAcqTrial03Montage : public CMeAcqTrial02Process {
 public:
  int setMontageCr(const CString& refName, const CPtrArray* operators, double divisor, int bothBuffers);
  int addCopyMcrChnl(const CMtgChnlIdNameqv* entry);
  int setMontageIr(const CPtrArray* units);
  int addCopyMuIr(const CMtgUnit4IndividualRefqv* unit);
  int doCommonRefSubstractW();
  int reverseMontageCrW();
  int doIndividualRefSubstract();
  int reverseMontageIr();
  int cleanMontageCrInfo();
  int cleanMontageIrInfo();
  int cleanMontageBsc();
  int cleanMontageStd();

 protected:
  bool ensureCommonRef();
  // The channel an operator names: -1 the current channel; by index only (common reference) or,
  // for an index outside the array, by name, storing the found index (individual references).
  CMeAcgChannelqv* operatorChannel(CMtgChnlOperatorqv* op, bool byName);
  // The input channel of an individual unit: its index, or its name when the index is outside.
  CMeAcgChannelqv* inputChannel(const CMtgUnit4IndividualRefqv* unit) const;
  // Forms the common reference wave from the current samples; 0 when it cannot be formed.
  int formCommonWave(std::vector<double>& wave, bool reversal);
  // Adds sign x wave to the samples of every listed channel inside the array.
  void addWaveToListed(const std::vector<double>& wave, double sign);
};

class CMeAcqTrial06SEEGIeeg : public CMeAcqTrial03Montage {
 public:
  int addSeegProbe(CSeegProbeqv* probe);
  CSeegProbeqv* getSeegProbe(int index) const;
  int getSeegProbeCrntID();
  int deleteSeegProbe(int index);
  int cleanSeegProbe();
};

class CMeAcqTrial08Show : public CMeAcqTrial06SEEGIeeg {
 public:
  int projectMegMeasureSns3Dto2Dstd(double scale, bool ask) { return projectStd(false, scale, ask); }
  int projectEegMeasureElectrode3Dto2Dstd(double scale, bool ask) { return projectStd(true, scale, ask); }
  int projectMegMeasureSns3Dto2Dpro(int count, const int* flags) { return projectPro(false, count, flags); }
  int projectEegMeasureSns3Dto2Dpro(int count, const int* flags) { return projectPro(true, count, flags); }
  int projectMegCart3DCoilTo2DPlanVsm() { return projectAzimuthal(false); }
  int projectEegCart3DCoilTo2DPlanVsm() { return projectAzimuthal(true); }
  int scanMegMeasureSns2Dsz(double target) { return scaleLayout(false, target); }
  int scanEegMeasureSns2Dsz(double target) { return scaleLayout(true, target); }
  bool isMegSnsr2dPlaneDone() const { return megLayoutDone != 0; }
  bool isEegElectrod2dPlaneDone() const { return eegLayoutDone != 0; }
  double getRadius1stCoilMaxMeg(bool recompute) { return layoutRadius(false, recompute); }
  double getRadiusElectrodeMaxEeg(bool recompute) { return layoutRadius(true, recompute); }
  int getChnlLoci_PhycVirt(int index, bool measureOnly, int coil, double* position, double* axis) const;
  int codeSnsLocation2Name();

 protected:
  int projectStd(bool eeg, double scale, bool ask);
  int projectPro(bool eeg, int count, const int* flags);
  int projectAzimuthal(bool eeg);
  int scaleLayout(bool eeg, double target);
  double layoutRadius(bool eeg, bool recompute);
  // Shifts the 2D positions of the shifted set (flags may be null: all) by -minX, -minY and
  // divides them by scale, then stores the bounds as the 2D frame, the scale and the done flag.
  void finishLayout(bool eeg, double minX, double minY, double scale, const int* flags);
};

// Path functions and the search for a trial file. Paths use '\\' or '/' as separators; the
// search never changes the process's current folder.
class CMeAcqTrial09File : public CMeAcqTrial08Show {
 public:
  static CString filePath2FileName(const CString& path);
  static CString filePath2FileDirectory(const CString& path);
  static CString fileName2FileTitle(const CString& name);
  // 1 and the full path of the first file matching the pattern; 0 and path untouched otherwise.
  static int findFile(const CString& pattern, CString& path);
  // The trial file looked for beside the document, beside the hint, at the path itself, then
  // (when ask) chosen by the user; an empty text when not found.
  static CString findFile4FilePath(const CString& path, const CDocument* document, const CString& hint, bool ask);

  // Filter indexes remembered by the file dialogs (save .trla, save .trl, find .trl).
  static DWORD saveAcqFilterIndex;
  static DWORD saveTrlFilterIndex;
  static DWORD findTrlFilterIndex;
};

// The trial archive "MEACQTRIALQV" (version 20200727), the trial files and the text export.
class CMeAcqTrial09FileB : public CMeAcqTrial09File {
 public:
  static constexpr int kTrialVersion = 20200727;

  // Writes or reads the whole archive; a read that fails leaves the trial as it was.
  int serializeqv(CArchive& ar);
  int serializeqv20200727(CArchive& ar);
  int _01serializeAcqTralBasic(CArchive& ar);
  int _02serializeAcqTralChnls(CArchive& ar);
  int _05serializeAcqTrigMarks(CArchive& ar);
  int _06serializeAcqTrialHeadLocation(CArchive& ar);
  int _11serializeAcqMontages(CArchive& ar);
  int _13serializeAcqSeegProbe(CArchive& ar);
  int serializeResample(CArchive& ar);

  // Writes the trial to path through a temporary file renamed over it; offers a new .trla file
  // when path cannot be written (path and folder then name the chosen file). 1 or 0.
  int saveTrialData4Acq(CString& path, CString& folder);
  // Reads the trial from an existing file; 1 or 0, the trial unchanged on failure.
  int openTrialData4Acq(const CString& path);
  int openTrialAcq(const CString& path, const CString& unused);
  // Writes the trial, first locating its file unless noSearch; offers a new .trl file on failure.
  int saveTrialData(CString& path, const CDocument* document, const CString& hint, bool noSearch);

  int exportMEGData2TxtFile(CFile& file, int index, LONGLONG first, LONGLONG count, int useRange);
  int exportSnsrInf2TxtFile(CFile& file);

  // Writes the trial into a temporary file beside path, flushed to disk, and renames it over
  // path: 1. On failure the file at path is unchanged and error holds the cause: 0 when no file
  // could be made there, -1 when the trial could not be written completely. It asks nothing:
  // the recorder's worker saves through it and reports.
  int writeTrialFile(const CString& path, CFileException& error);

  // Test seam: the rename that puts a written temporary file in place (::rename by default).
  using RenameFunction = int (*)(const char* from, const char* to);
  static RenameFunction renameFunction;

 protected:
  // Exchanges every member the archive holds with the other trial.
  void swapArchived(CMeAcqTrial09FileB& other);
  // Reads the trial from the file at path, locked shared against a writer; 1 or 0.
  int readTrialFile(const CString& path);
  // The save with its fallback dialog; folder is set when given and a new file was chosen.
  int saveWithFallback(CString& path, CString* folder, const char* filter, DWORD& filterIndex);
};

class CMeAcqTrialqv : public CMeAcqTrial09FileB {
 public:
  CMeAcqTrialqv() = default;

  int allocateChannels(int count);
  int copyTrialInfo(const CMeAcqTrialqv* other);
  int copyRawData(bool meg, bool eeg, bool third, bool all);
  int setChnlWaveData(int count, LONGLONG samples, const double* buffer);
  int setEEG_electrodes(const CEEGelectrodeqv* electrode);
  int setEEG_electrodesPositionPohemus(int number, double x, double y, double z);
  int setEEG_electrodesPositionMe(CPtrArray* positions);
};
