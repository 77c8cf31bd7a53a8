// The reader behind the CTF facade: turns the files of one CTF dataset folder (resource file,
// sample parts and side files) into a dataset.
#pragma once

#include "readers/ctf/BasicReadUnix2Window.h"

#include "afx/Collections.h"
#include "afx/String.h"
#include "afx/Types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CArchive;
class CSampleBytes;
class CDocument;
class CFiducialqv;
class CFile;
class CMarkerDataqv;
class CProgressqv;
class CMEGRecordInfo;
class CMEGDataqv;

// A position of the electrode or digitised-position file (centimetres, CTF axes) in millimetres
// in display axes.
void ctfCentimetresToDisplay(float cx, float cy, float cz, double& x, double& y, double& z);

class CCtfDatasetReader : public CBasicReadUnix2Windowqv {
 public:
  CCtfDatasetReader() = default;
  CCtfDatasetReader(const CCtfDatasetReader&) = delete;
  CCtfDatasetReader& operator=(const CCtfDatasetReader&) = delete;
  ~CCtfDatasetReader();

  void setDocument(CDocument* doc) { m_pDocument = doc; }
  // The dataset that the single-file reads below fill.
  void setDataset(CMEGDataqv* dataset) { m_pDataset = dataset; }
  CDocument* getDocument() const { return m_pDocument; }

  // Resource file and side files into the dataset, its trials prepared; no samples. Refused
  // when the sample files cannot hold the trials of the resource file.
  // With samplesFollow the sample files must hold every trial prepared (the caller reads them
  // next); without it, no sample file is opened.
  int readCtfDataset(const CString& path, CMEGDataqv* dataset, CMarkerDataqv* marker, bool samplesFollow = true);
  // A new dataset appended to the array, filled by readCtfDataset and the sample read.
  int importCtfDataset(const CString& path, CPtrArray* array, CDocument* doc, CMarkerDataqv* marker);
  // Header and channel structure (one trial) and the marker files, for a first look.
  int checkCtfDataset(const CString& path, CMEGDataqv* dataset);

  // Sample reads into the prepared trials; 1 only when every prepared trial has its samples.
  // The trials are read from the mapped sample files when they are opened (nothing is written
  // until the document is saved), or into memory when a file cannot be mapped.
  int readAllTrials(const CString& path);
  // The same for the trials that hold marked points of the marker (every trial without one).
  int readMarkedTrials(const CString& path, CMarkerDataqv* marker);

  // Reads that reduce or rearrange the samples: each appends a new dataset to the array. Their
  // trials are runs of the mapped sample files as well (in memory when a file cannot be mapped).
  int importCtfResampled(const CString& path, CPtrArray* array, int factor);
  int importCtfSelected(const CString& path, CPtrArray* array, int first, int last);
  int importCtfSplit(const CString& path, CPtrArray* array, int pieces);
  int readResampledTrials(const CString& path, int factor);
  int readSelectedSamples(const CString& path, int first, int last);
  int readSplitTrials(const CString& path, int pieces);

  // Resource file (base path + "res4").
  int readResourceFile(const CString& basePath);
  static int ctfSensorTypeToChannelType(int index);
  // Whether the record read from the resource file describes trials that can be read: trials
  // and channels above 0 and a sample rate that is a positive number.
  static bool recordUsable(const CMEGRecordInfo& info);

  // Marker, class, bad-channel and bad-segment files of the folder.
  int readCtfMarkerFile(const CString& basePath);
  int openMarkerFile(const CString& filePath);
  int readClassFile(const CString& basePath);
  int readBadChannels(const CString& basePath);
  int readBadSegments(const CString& basePath);

  // Electrode file (base path + "eeg") into the electrode list.
  int readCtfElectrodeFile(const CString& filePath);
  // Head-coil file (base path + "hc") into the dataset's three fiducial sets; the number of
  // sets read (1 for a file whose coils are not laid out in blocks, which is left unread; 0 also
  // for a file that cannot be read, after its message).
  int readHeadCoilMeasured(const CString& basePath);
  // The same file as up to three plain coil blocks (3 or 5 coils each, by the layout of its
  // first block) into the dataset's head-localisation records, which are emptied first; for a
  // file whose headers do not say which set a block is. The number of blocks read, up to the
  // first that cannot be read.
  int readHeadCoilBlocks(const CString& basePath);
  // Recording information (base path + "infods") into the record information.
  int readInfoDs(const CString& filePath);
  // Digitised electrode positions (base path + "pos") into every trial.
  int readPolhemusFile(const CString& filePath);
  // The folder's virtual-channel file, read through without keeping anything.
  int readVirtualChannels(const CString& basePath);

  // Frees the sensors and electrodes and empties the name lists.
  void releaseSensorLists();

  const CStringArray& channelNames() const { return m_arrChannelNames; }
  const CStringArray& shortChannelNames() const { return m_arrShortNames; }
  const CPtrArray& sensors() const { return m_arrSensors; }
  const CPtrArray& electrodes() const { return m_arrElectrodes; }
  int runDescriptionLength() const { return m_nRunDescriptionLength; }

 private:
  // Takes the dataset and reads the resource and electrode files of path's recording: 1 when
  // the record is usable and matches the sensors and names read, else 0 (with the message of a
  // mismatch).
  int readRecordFiles(const CString& path, CMEGDataqv* dataset);
  // The dataset's trials made with the channels of the sensors, electrodes and names read.
  int prepareTrials(int trials);
  // Frees the lists the trials copied, then reads the side files other than the marker file.
  void readSideFiles(const CString& base);

  // Resource file steps; each reads from the open file, 1 or 0.
  int checkResourceMagic(CFile& file);
  int readGeneralInfo(CFile& file);
  int readFilterInfo(CFile& file);
  int readChannelNames(CFile& file);
  int readSensorRecords(CFile& file);
  int readCoefficientRecords(CFile& file);

  // The sample parts of one read: opened until they hold all trials (or 8 are open).
  struct SampleParts {
    std::vector<CFile*> files;
    size_t current = 0;
    ~SampleParts();
    // Whether some part can still give a block of that many bytes; no buffer is made for a
    // block that no part holds.
    bool canHold(long double bytes) const;
  };
  int openSampleParts(const CString& path, SampleParts& parts);
  // Whether the sample parts are there and can hold `trials` trials of the record; a dataset
  // is prepared only for trials that can be read.
  int sampleFilesHold(const CString& path, INT64 trials);
  // The trials of the file that hold marked points of the marker, in file order.
  std::vector<int> markedTrials(const CMarkerDataqv& marker) const;
  // A sample read that ended before every prepared trial had its samples: says so; 0.
  int incompleteRead();
  // One block of `bytes` from the current part, moving on to the next part when the current one
  // cannot give it whole; false when no part can.
  bool readBlock(SampleParts& parts, void* buffer, size_t bytes);
  // Where one whole trial of the sample files lies: its part's bytes and its first byte.
  struct MappedTrial {
    std::shared_ptr<const CSampleBytes> bytes;
    size_t offset = 0;
  };
  // The sample parts mapped, and each trial of the record (in file order, a trial never
  // continuing in the next part) handed to `set`: 1 when every trial was set, 0 when the parts
  // cannot be opened (said) or `set` refused one, -1 when the parts hold fewer trials, -2 when a
  // part cannot be mapped (nothing was set then). `set` may return early with `stop`.
  int mapFileTrials(const CString& path, const std::function<bool(int trial, const MappedTrial& at, bool& stop)>& set);
  // Dataset trial `trial` made from the mapped trial: one run of `samples` samples of every
  // channel from sample `first` on, `step` samples apart.
  bool setMappedTrial(int trial, const MappedTrial& at, INT64 first, INT64 samples, INT64 step);
  // The marked trials (every trial without a marker) read into memory.
  int readTrialsInMemory(const CString& path, CMarkerDataqv* marker);
  // Every channel of every trial in file order, one channel's samples (as stored) at a time into
  // channel, then take(trial, channel); a trial that does not fit its part is read again from
  // the next part, from its first channel. 1 when all were read, 0 when take refused one, -1
  // when the parts ended first or a device error stopped the read.
  int readChannelBlocks(SampleParts& parts, CProgressqv& progress, std::vector<INT32>& channel,
                        const std::function<bool(int trial, int channel)>& take);

  // Marker file grammar.
  int parseMarkerList(CArchive& ar);
  int parseMarkerClass(CArchive& ar);
  int parseClassEntry(CArchive& ar);

  // Head-coil file steps.
  int probeHeadCoilLayout(CArchive& ar);
  int readFiducialSet(CArchive& ar);
  int readCoilPoint(CArchive& ar, double& x, double& y, double& z);
  // One block of the layout the probe found (2: three coils, 1: five); its nasion header says
  // whether the set is measured (1) or standard (0), kept as the set's flag.
  int readHeadCoilBlock(CArchive& ar, int layout, CFiducialqv& set);
  // Information file steps; each 1, or 0 when the entry (or block) fails.
  int parseInfoDsEntries(CFile& file);
  int storeInfoDsEntry(CFile& file, const std::string& name, int type);
  int readInfoDsValue(CFile& file, int type);
  int readInfoDsBlock(CFile& file);
  int readInfoDsText(CFile& file, CString& field);
  // One big-endian value into its field; 0 when the file ends first.
  int readInfoDsDouble(CFile& file, double& field);
  int readInfoDsInt(CFile& file, int& field);
  int readInfoDsUShort(CFile& file, uint16_t& field);

  void clearElectrodes();
  void clearSensors();
  // The electrodes that can reach a channel: the last of each name that an EEG channel records.
  CPtrArray* electrodesForChannels(CPtrArray& kept);

  CMEGDataqv* m_pDataset = nullptr;
  CDocument* m_pDocument = nullptr;
  int m_nRunDescriptionLength = 0;
  ULONGLONG m_nChannelTablePosition = 0;
  CStringArray m_arrChannelNames;
  CStringArray m_arrShortNames;
  CPtrArray m_arrSensors;
  CPtrArray m_arrElectrodes;
  CPtrArray* m_pHeadLocalizationList = nullptr;  // FIDRECORD*, while the coil blocks are read
  std::u16string m_strInfoText;
  int m_nInfoDsDepth = 0;  // nested information blocks being read
};
