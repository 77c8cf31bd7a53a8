// CQuspinMagSns ... CQuspinMagSnsqv: reads the text files of QuSpin QZFM optically pumped
// magnetometers (layouts V3 and V7, one file per sensor) and joins them into one dataset.
#pragma once

#include "afx/Collections.h"
#include "afx/String.h"
#include "afx/Types.h"
#include "core/text/SplitStdString.h"

#include <memory>
#include <vector>

class CDocument;
class CFile;
class CMDChannelqv;
class CMEGDataqv;

// One sensor file.
struct QUSPIN_MS_Data {
  CString sensorName = "QZFM - 00F3";
  CString channelName;  // V7
  CString fileTag;      // the last 8 characters of the file title, when set
  double samplePeriod = 0.005;  // s
  double sampleRate = 200;      // Hz
  INT64 samples = 0;
  std::vector<double> times;    // s, V7
  std::vector<double> values;
  std::vector<double> values2;  // V7
  // The unit of values that measure no magnetic field, as the file gives it; empty for a
  // sensor's field.
  CString unit;
};

class CQuspinMagSns {
 public:
  static constexpr int kLayoutV3 = 2;
  static constexpr int kLayoutV7 = 3;
  static constexpr int kMaxSameFiles = 1024;

  CQuspinMagSns();
  CQuspinMagSns(const CQuspinMagSns&) = delete;
  CQuspinMagSns& operator=(const CQuspinMagSns&) = delete;
  ~CQuspinMagSns();

  // Lets the user choose sensor files into the file list; the number chosen.
  int selectDlgFiles();
  // The path alone, or with `ask` and the user's Yes every file of its folder with the same
  // ending, into the file list; the number of files put there.
  int setPathSelectAllSameFiles(const CString& path, bool ask);
  // Empties the file list and releases every record; 0 when there was no record.
  int _cleanMagImport();

  const CStringArray& getFiles() const { return m_arrFiles; }
  int getTotalRecords() const { return static_cast<int>(m_arrRecords.GetSize()); }

 protected:
  // Releases every record, keeping the file list.
  void releaseRecords();

  CPtrArray* m_pDatasets = nullptr;
  CDocument* m_pDocument = nullptr;
  CMEGDataqv* m_pDataset = nullptr;
  CStringArray m_arrFiles;
  CPtrArray m_arrRecords;  // owned QUSPIN_MS_Data*
  double m_dSensorHeight = 10;  // mm
  double m_dValueFactor = 1000;
  CSplitStdStringqv m_splitter;

  // The filter index of the file chooser, shared by every object.
  static DWORD& lastFilterIndex();
};

class CQuspinMagSns03Info : public CQuspinMagSns {
 public:
  CQuspinMagSns03Info() = default;

  // 1 when the file was read into the record in the layout (2 V3, 3 V7), else 0.
  int _00readMagSnsFile(const CString& path, QUSPIN_MS_Data* record, int layout);
  int _01readDataV3(CFile& file, QUSPIN_MS_Data* record);
  int _01readDataV7(CFile& file, QUSPIN_MS_Data* record);
  // A LabVIEW measurement file of one sensor (its field, and in V7 also its filtered field when
  // it holds two channels), or of one sensor in each channel: the first goes into the record,
  // the others into m_moreRecords.
  int _01readDataLvm(CFile& file, QUSPIN_MS_Data* record, int layout);
  // Builds the dataset's trial from the records; 1 or 0.
  int _10transferMagSns2MeTrial(int layout);
  int _11setChannelPositionV3(CMDChannelqv* channel, const QUSPIN_MS_Data* record, int index);
  int _11setChannelPositionV7(CMDChannelqv* channel, const QUSPIN_MS_Data* record, int index);
  // A timing channel of the record.
  int _11setChannelTimeV7(CMDChannelqv* channel, const QUSPIN_MS_Data* record, int index);

  // Grid point of channel index j: the .lvm grid for 1 to 14, else x = 40 j - 580, z = -60.
  static void channelGridPoint(int index, double& x, double& z);

 protected:
  CString m_strFailure;
  // What a LabVIEW file cut short lost, said once the file is read.
  CString m_strDropped;  // why the last file read gave no record
  // The records of a file's further sensors, after the one of its record (owned until joined).
  std::vector<std::unique_ptr<QUSPIN_MS_Data>> m_moreRecords;
};

class CQuspinMagSnsqv : public CQuspinMagSns03Info {
 public:
  CQuspinMagSnsqv() = default;

  // The path (or, after the user asks for more, the files chosen) into one new dataset.
  int openReadMagSnsDataSet2HdPa(const CString& path, CPtrArray* datasets, CDocument* document, int layout);
  // Every path of the file list into one new dataset.
  int opmQuSpin3OpenRead2pA(CPtrArray* datasets, CDocument* document, int layout);
  // Asks for the files, names the document after the first and reads them.
  int selectFileOpenRead2pA(CPtrArray* datasets, CDocument* document, int layout);

 private:
  // The new dataset named after the path, appended to the array; null after "Out of  memory!".
  CMEGDataqv* appendDataset(const CString& path);
  // Reads every path of the file list into records and joins them; on 0 the records are kept
  // only as far as they were read.
  int readFileList(int layout, bool tagFiles);
  int readFileListOrThrow(int layout, bool tagFiles);
};
