// The 4D/BTi reader: configuration file and channel sensors, head shape and fiducials, data-file
// header, samples, record information and event markers, and the read pipeline that finds the
// recording's files from one chosen path.
#pragma once

#include "readers/bti4d/Biomag4dBasic.h"

#include "afx/Collections.h"
#include "afx/String.h"
#include "afx/Types.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class CDocument;
class CMarkerDataqv;
class CFile;
class CMDTrialqv;
class CMEGDataqv;

// Reader state shared by every layer.
class CBiomag4DRead : public CBiomag4dBasicqv {
 public:
  CBiomag4DRead() = default;
  ~CBiomag4DRead() override = default;

  CMEGDataqv* dataset = nullptr;  // owned by the caller's array
  CDocument* document = nullptr;
  // Recording lengths (metres) to the dataset's lengths: 1000, or 500 with the dewar constrained.
  double positionScale = 1000.0;
  CMDTrialqv* trial = nullptr;  // the trial being filled, owned by the dataset once added
  int cohBlocksUsed = 0;
  // Why the last data file gave no trial, for the message of the read; empty when nothing failed
  // or when the user chose to stop.
  CString pdfFailure;
};

// File access shared by the file layers.
class CBiomag4DRead00Prcs : public CBiomag4DRead {
 public:
  CBiomag4DRead00Prcs() = default;
  ~CBiomag4DRead00Prcs() override = default;

  // Opens read-only, deny-none; on failure "Can't open file %s, error = %u\n" and false.
  bool openFileRead(const CString& path, CFile& file);
  // count bytes from offset into out; false on a short read or an error.
  static bool readAt(CFile& file, uint64_t offset, uint64_t count, std::vector<uint8_t>& out);
};

// Configuration header and user blocks.
class CBiomag4DRead01ConfigFileA : public CBiomag4DRead00Prcs {
 public:
  CBiomag4DRead01ConfigFileA() = default;
  ~CBiomag4DRead01ConfigFileA() override = default;

  // Each parses from pos and advances it; false when the data do not fit in the bytes.
  bool readConfigHeader(const std::vector<uint8_t>& bytes, size_t& pos, BTI_CONFIG_HEADER& header);
  bool readUserBlocks(const std::vector<uint8_t>& bytes, size_t& pos, int count,
                      std::vector<BTI_USER_BLOCK>& blocks);
  // Converts the block's data in place by its kind; never past the data length.
  void swapUserBlock(BTI_USER_BLOCK& block);

 private:
  static void swapWeightTable(std::vector<uint8_t>& d);
  static void swapETable(std::vector<uint8_t>& d);
  void takeCohPoints(BTI_USER_BLOCK& block);
  static void takeEegLocations(BTI_USER_BLOCK& block);
};

// The whole configuration file.
class CBiomag4DRead01ConfigFileB : public CBiomag4DRead01ConfigFileA {
 public:
  CBiomag4DRead01ConfigFileB() = default;
  ~CBiomag4DRead01ConfigFileB() override = default;

  // Reads the open file whole and parses it; the file is closed afterwards. Anything damaged
  // leaves the reader without configuration.
  int readConfigFile(CFile& file);
  // The parse of a configuration file's bytes; 1, or 0 and no configuration.
  int parseConfig(const std::vector<uint8_t>& bytes);
  bool readChannelRecords(const std::vector<uint8_t>& bytes, size_t& pos, int count,
                          std::vector<BTI_CHANNEL_RECORD>& records);
};

// Head-shape file.
class CBiomag4DRead02ShapeFileA : public CBiomag4DRead01ConfigFileB {
 public:
  CBiomag4DRead02ShapeFileA() = default;
  ~CBiomag4DRead02ShapeFileA() override = default;

  int readHeadShapeFile(const CString& path);
  // Header, fiducials and points from the open file; 1, or 0 with the head shape discarded.
  int readHeadShapePoints(CFile& file);
};

// Fiducials from the head shape or the coil points.
class CBiomag4DRead02ShapeFileB : public CBiomag4DRead02ShapeFileA {
 public:
  CBiomag4DRead02ShapeFileB() = default;
  ~CBiomag4DRead02ShapeFileB() override = default;

  int setFiducialsFromHeadShape();
  int setFiducialsFromCoilPoints();

 private:
  // Left ear, right ear and nasion (file axes) into the dataset's three sets, the head set
  // made the working one.
  void placeFiducials(const double left[3], const double right[3], const double nasion[3]);
};

// Data-file header items: epochs with their events.
class CBiomag4DRead03PdfHdrItem : public CBiomag4DRead02ShapeFileB {
 public:
  CBiomag4DRead03PdfHdrItem() = default;
  ~CBiomag4DRead03PdfHdrItem() override = default;

  // One epoch record and its events from pos; false when they do not fit.
  bool readEpochRecord(const std::vector<uint8_t>& bytes, size_t& pos, BTI_EPOCH& epoch);
};

// Data-file header block.
class CBiomag4DRead04PdfHdrBlock : public CBiomag4DRead03PdfHdrItem {
 public:
  CBiomag4DRead04PdfHdrBlock() = default;
  ~CBiomag4DRead04PdfHdrBlock() override = default;

  // Trailer, header, epochs, channel references (matched to the configuration), fixed events;
  // 1, or 0 with no header.
  int readPdfHeader(CFile& file);
  // The aligned header offset from the trailer (and the offset as stored); false when it is out
  // of range or nothing lies between the aligned offset and the trailer.
  static bool headerOffset(CFile& file, uint64_t& aligned, uint64_t* raw = nullptr);
};

// Channel sensors from the configuration's channel records.
class CBiomag4DRead06ChnlData : public CBiomag4DRead04PdfHdrBlock {
 public:
  CBiomag4DRead06ChnlData() = default;
  ~CBiomag4DRead06ChnlData() override = default;

  // Names, type codes and sensors of the trial's channels from the matched records.
  int setChannelSensors(CMDTrialqv* trial);
};

// Samples, record information and event markers.
class CBiomag4DRead07RecordData : public CBiomag4DRead06ChnlData {
 public:
  CBiomag4DRead07RecordData() = default;
  ~CBiomag4DRead07RecordData() override = default;

  int readPdfFile(const CString& path);
  int readPdfData(CFile& file);
  INT64 checkEpochPoints(INT64& minimum, INT64& maximum);
  int readEpochsToTrials(const uint8_t* values, INT64 valueCount);
  int readEpochsToOneTrial(const uint8_t* values, INT64 valueCount);
  int setRecordInfo(CMEGDataqv* target, bool perTrial);
  int addEpochEventMarkers();
  int addFixedEventMarkers();

 private:
  // Asks the size question when the value count differs; false on No.
  bool confirmSize(INT64 sum, INT64 valueCount);
  // Converts points [0, count) of the epoch starting at byte epochStart into channel k's
  // samples from index first.
  void convertPoints(int k, const uint8_t* values, uint64_t blockBytes, uint64_t epochStart, INT64 count,
                     double* out);
  // Calibration times unit factor of channel entry k.
  double channelFactor(int k) const;
  // Hands the event to the trigger manager as a marker class with one marked point; false when
  // memory runs out.
  bool addEventMarker(const BTI_EVENT& ev, double rate, int trialIndex);

  uint64_t m_fileBytes = 0;  // length of the data file being read
  // The class this read made for each trigger value.
  std::unordered_map<int, CMarkerDataqv*> m_trigClasses;
  bool m_trigClassesLoaded = false;
};

// Finding and opening the recording's files, and the pipeline.
class CBiomag4DRead09OpenCheck : public CBiomag4DRead07RecordData {
 public:
  CBiomag4DRead09OpenCheck() = default;
  ~CBiomag4DRead09OpenCheck() override = default;

  int readBiomag4DFiles(const CString& path, CPtrArray* datasets, CDocument* doc);
  // Every entry of the path's folder, as full paths sorted by name; the size of the list.
  int listFolderFiles(const CString& path);
  static int isPdfFileName(const CString& path);
  // The text after the last separator.
  static CString fileNameOf(const CString& path);
};

class CBiomag4DReadqv : public CBiomag4DRead09OpenCheck {
 public:
  CBiomag4DReadqv() = default;
  ~CBiomag4DReadqv() override = default;
};
