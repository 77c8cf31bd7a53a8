// CMcgTextRead: fills a new dataset from the 36-channel MCG block text (.asc) or the 16-channel
// LabVIEW measurement text (.lvm), one trial of MEG channels with OPM coils on fixed grids.
#pragma once

#include "afx/Collections.h"
#include "afx/String.h"
#include "afx/Types.h"

#include <string>
#include <vector>

class CDocument;
class CFile;
class CMDChannelqv;
class CMEGDataqv;
class CMcgLineReader;

// One block of an .asc file: its header values and the raw counts that followed it.
struct MCG_ASC_Block {
  int position = 0;
  int channel = 0;
  int samples = 0;  // as the header announces them
  double rate = 0;
  double calibration = 0;  // pT per count
  std::vector<int> counts;  // the counts read, at most `samples`
};

// The columns of an .lvm file: column 0 is the time, 1 to N the sensors.
struct MCG_LVM_Table {
  int columns = 0;   // N + 1
  INT64 samples = 0;  // announced per column
  INT64 rows = 0;     // rows read
  double rate = 1;
  std::vector<CString> names;
  std::vector<std::vector<float>> values;  // columns x samples
};

class CMcgTextRead {
 public:
  static constexpr double kSensorHeight = 120;  // mm

  CMcgTextRead(CPtrArray* datasets, CDocument* document, CMEGDataqv* dataset);
  CMcgTextRead(const CMcgTextRead&) = delete;
  CMcgTextRead& operator=(const CMcgTextRead&) = delete;

  // 1 when the file was opened and read (also with no block), 0 otherwise.
  int readAscFile(const CString& path);
  // 1 when the header and rows were read and the trial was made, 0 otherwise.
  int readLvmFile(const CString& path);

  // Grid points in mm: .asc by block position (1 to 4) and channel (1 to 9); .lvm by sensor
  // column (1 to 16). False where the grid has no point.
  static bool ascGridPoint(int position, int channel, double& x, double& z);
  static bool lvmGridPoint(int column, double& x, double& z);
  // The MEG channel's OPM sensor with its coil at (x, y, z); mode (-1 none) goes to the coil's
  // mode value. 0 when an object cannot be made.
  static int setupOpmSensor(CMDChannelqv* channel, double x, double y, double z, int mode);
  // The same with a SQUID (hardware kind 0) or OPM (1) coil model; secondFactor also sets the
  // model's second factor.
  static int setupMagSensor(CMDChannelqv* channel, int hardwareKind, double x, double y, double z, int mode,
                            bool secondFactor);
  // Record information of a recording read into one trial of `channels` channels.
  static void setOneTrialRecordInfo(CMEGDataqv* dataset, INT64 samples, double rate, int channels,
                                    const CString& application, int device);
  // Opens the path for reading: 1 open, 0 missing (silent) or unopenable (after its message).
  static int openTextFile(const CString& path, CFile& file);

 protected:
  // The blocks of the file; the largest sample count and the smallest rate over them.
  int parseAscBlocks(CMcgLineReader& lines, std::vector<MCG_ASC_Block>& blocks, INT64& samples, double& rate);
  int buildAscTrial(const std::vector<MCG_ASC_Block>& blocks, INT64 samples, double rate);
  int setupAscChannel(CMDChannelqv* channel, const MCG_ASC_Block& block);
  // 0 on a malformed header or row.
  int parseLvm(CMcgLineReader& lines, MCG_LVM_Table& table);
  int setupLvmChannel(CMDChannelqv* channel, int column, const CString& name);

 private:
  CPtrArray* m_pDatasets;
  CDocument* m_pDocument;
  CMEGDataqv* m_pDataset;
};
