// The CTF reader's facade: every way into the reader (plain reads, reads with a marker class,
// the reduced reads and the header check) goes through it.
#pragma once

#include "afx/Collections.h"
#include "afx/String.h"

class CCtfDatasetReader;
class CDocument;
class CMarkerDataqv;
class CMEGDataqv;

class CMEGReaderFace {
 public:
  CMEGReaderFace() = default;
  // A copy starts without a reader of its own.
  CMEGReaderFace(const CMEGReaderFace&) {}
  CMEGReaderFace& operator=(const CMEGReaderFace&) { return *this; }
  virtual ~CMEGReaderFace();

  // 1 for the names of CTF files; otherwise asks whether to go on.
  int checkCtfFileFormat(CString path);
  // The sample file to read for a path: a dataset folder (".ds") is read through
  // <folder>/<its name>.meg4, or, in a folder whose name is not its files' (a dataset renamed
  // at a site), through the .meg4 of the one resource file (.res4) it holds; so is a sample or
  // resource file of the folder's name that is not there. Other paths stay as they are. 0,
  // after a message that names the folder and what is missing, when the folder holds no
  // resource file, several, or one without its sample file (when `samples`: the header check
  // needs none).
  static int datasetFilePath(const CString& path, CString& file, bool samples = true);
  // Header and channel structure into the caller's dataset (one trial), with the marker files.
  int checkCTFMEGData(const CString& path, CMEGDataqv* dataset);
  // Header and side files into the caller's dataset, without samples.
  int readCTFMEGDataInfo(const CString& path, CMEGDataqv* dataset);

  bool hasReader() const { return m_pReader != nullptr; }

 protected:
  CCtfDatasetReader* reader();
  void deleteReader();

  CCtfDatasetReader* m_pReader = nullptr;
};

class CMEGReaderFaceqv : public CMEGReaderFace {
 public:
  CMEGReaderFaceqv() = default;
  CMEGReaderFaceqv(const CMEGReaderFaceqv& other) = default;
  CMEGReaderFaceqv& operator=(const CMEGReaderFaceqv& other) = default;
  ~CMEGReaderFaceqv() override = default;

  // Reads the recording of path into a new dataset appended to the array. On failure the
  // array is as before the call (the new dataset removed and deleted).
  int readCTFMEGData2HdPa(CString path, CPtrArray* array, CDocument* doc, CMarkerDataqv* marker);
  // The same for a file chosen by the user; 0 on Cancel.
  int openReadCTFMEGData2HdPa(CPtrArray* array, CDocument* doc, CMarkerDataqv* marker);
  // Reduced reads of a chosen file. On failure the new dataset stays in the array for the
  // caller to delete.
  int readResampling(CPtrArray* array, int factor, CDocument* doc);
  int readSelectSample(CPtrArray* array, int first, int last, CDocument* doc);
  int readTrialSplit(CPtrArray* array, int pieces, CDocument* doc);

  // The open-file dialog's filter.
  static const char* const kOpenFilter;

 private:
  // Shows the open-file dialog; false on Cancel.
  static bool chooseFile(CString& path);
  // Trial 0 of every dataset of the array made current.
  static void openFirstTrials(CPtrArray* array);
  // The frame of the reduced reads (kind 0 resampling, 1 selection, 2 splitting).
  int runReducedRead(CPtrArray* array, CDocument* doc, int kind, int a, int b);
};
