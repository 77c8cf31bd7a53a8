// Channel waves and wave epochs: the sets of single waves that the multi-wave display shows on one
// time axis, with their archives.
#pragma once

#include "afx/Archive.h"
#include "afxui/Gdi.h"

#include <vector>

class CMDChannelqv;
class CMDTrialqv;
class CMEGDataqv;
class CDrawWaveMCqv;

// One wave: its own copy of a channel, its pen, sample rate, pre-trigger points and name.
class CWaveDataChnl {
 public:
  CWaveDataChnl();
  CWaveDataChnl(const CWaveDataChnl&) = delete;
  CWaveDataChnl& operator=(const CWaveDataChnl&) = delete;
  ~CWaveDataChnl();

  // Makes `channel` a copy of source, through a memory archive.
  int addChnl(CMDChannelqv* source);
  int cleanChnlData();
  // (t - preTrigPts) / sampleRate in ms; a rate below 1e-15 and negative pre-trigger points are
  // corrected and stored first.
  double getLatencyMs4TimePt(INT64 t);
  // Takes over every member of other (other keeps the previous ones of this wave).
  void swapWith(CWaveDataChnl& other);

  CMDChannelqv* channel = nullptr;
  CPen pen;
  double sampleRate = 1.0;
  INT64 preTrigPts = 0;
  CString name = "Unknown";
};

class CWaveDataChnl09File : public CWaveDataChnl {
 public:
  // "WAVESHOWDATA". Loading reads into a new wave and takes it over only when the whole record
  // was read and checked; otherwise the wave is unchanged.
  int serialize(CArchive& ar);
  // Loading after the tag was taken.
  int loadAfterTag(CArchive& ar);
  // Pen block: colour, style, width point (x, 0).
  static int _01BaseSerialPen(CArchive& ar, CPen& pen);
  // Font block: flag, then (flag 1) the logical font. Returns the flag.
  static int _02serializeFont(CArchive& ar, CFont& font);
  // Reading a block into plain values, so that a record is read whole before anything changes.
  // The width is taken as stored; drawing uses at least 1 pixel.
  static void readPen(CArchive& ar, LOGPEN& pen);
  // The flag read; the face name is terminated.
  static int readFont(CArchive& ar, LOGFONT& font);
  static void writePen(CArchive& ar, const CPen& pen);
  static int writeFont(CArchive& ar, const CFont& font);
  static void applyPen(CPen& pen, const LOGPEN& p);
};

class CWaveDataChnlqv : public CWaveDataChnl09File {};

// The ordered set of waves of one viewer, with its lead wave and the makers' settings.
class CWaveDataEpoch {
 public:
  CWaveDataEpoch() = default;
  CWaveDataEpoch(const CWaveDataEpoch&) = delete;
  CWaveDataEpoch& operator=(const CWaveDataEpoch&) = delete;
  virtual ~CWaveDataEpoch() = default;

  int addChnlDataName2MultiWave(int channelIndex, CString name);
  int addVirtChnl2MultiWave(CMDChannelqv* a, CMDChannelqv* b, int operatorID, CString name);
  int addVirtSnsDataName2MultiWave(CString name);

  CWaveDataChnlqv* getLeadShowData();
  int setLeadWaveID(int index);
  int setLeadWaveID2Front();
  int updateWaveShowData();
  int cleanWaveShowData();
  int deleteShowWaveData(INT64 index);
  int getSampleRange();
  int getWaveCount() const { return static_cast<int>(waves.size()); }
  // Moves every member but the getter and the drawer over from other.
  void swapContents(CWaveDataEpoch& other);

  CMEGDataqv* (*currentDataGetter)() = nullptr;
  int virtualPkgID = 0;
  int operatorID = 0;
  std::vector<CWaveDataChnlqv*> waves;
  INT64 leadWaveID = 0;
  INT64 shortestSamples = 0, longestSamples = 0, meanSamples = 0;
  CString dataKind = "MEG", recordKind = "Spontaneous", title = "Select Waveforms";
  CDrawWaveMCqv* drawer = nullptr;

 protected:
  // Appends a wave with the dataset's time base and re-centres the drawer on its selection.
  void appendWave(CWaveDataChnlqv* wave, CMEGDataqv* data, const CString& name);
  void recentre(CMEGDataqv* data);
  void clampLead();
};

class CWaveDataEpoch09File : public CWaveDataEpoch {
 public:
  // "WAVEDATAEPOCH". Loading reads into a new epoch and takes it over only when whole.
  int serialize(CArchive& ar);
  int setTrl2epoch(CMDTrialqv* trial, CMEGDataqv* data, int centre);
  // The entries of a wave list (count, then flag and record each) read into waves; false when a
  // record fails or the count cannot be in the data. Used by the drawer's files too.
  static bool readWaveList(CArchive& ar, std::vector<CWaveDataChnlqv*>& waves);
  static void writeWaveList(CArchive& ar, const std::vector<CWaveDataChnlqv*>& waves);
  static void deleteWaves(std::vector<CWaveDataChnlqv*>& waves);
};

// Deletes the waves of a list when it goes out of scope (readers' lists of new waves).
struct WaveListOwner {
  explicit WaveListOwner(std::vector<CWaveDataChnlqv*>& list) : waves(list) {}
  std::vector<CWaveDataChnlqv*>& waves;
  WaveListOwner(const WaveListOwner&) = delete;
  WaveListOwner& operator=(const WaveListOwner&) = delete;
  ~WaveListOwner() { CWaveDataEpoch09File::deleteWaves(waves); }
};

class CWaveDataEpochqv : public CWaveDataEpoch09File {
 public:
  ~CWaveDataEpochqv() override = default;
};
