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

// The columns of an .lvm file: column 0 is the time in seconds, 1 to N the sensors in fT, or a
// channel of no magnetic field in its own unit.
struct MCG_LVM_Table {
  int columns = 0;    // N + 1
  INT64 samples = 0;  // rows read
  double rate = 1;    // 1 / the file's sample interval
  std::vector<CString> names;
  std::vector<CString> units;  // per column: the file's unit of a channel of no field, else empty
  std::vector<std::vector<double>> values;  // columns x samples
  CString dropped;  // what a file cut short lost (CLabviewMeasurement::dropped)
};

class CMcgTextRead {
 public:
  static constexpr double kSensorHeight = 120;  // mm

  CMcgTextRead(CPtrArray* datasets, CDocument* document, CMEGDataqv* dataset);
  CMcgTextRead(const CMcgTextRead&) = delete;
  CMcgTextRead& operator=(const CMcgTextRead&) = delete;

  // 1 when every block of the file was read whole and the trial was made, 0 (after a message
  // saying why, unless the file does not exist) otherwise.
  int readAscFile(const CString& path);
  // 1 when the whole file was read and the trial was made, 0 (after a message saying why,
  // unless the file does not exist) otherwise.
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
  // A channel that measures no magnetic field (its unit is neither volts nor one of a field):
  // a miscellaneous channel without a sensor position, its values in the unit the file gives.
  static int setupOtherChannel(CMDChannelqv* channel, const CString& name, const CString& unit);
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
  // The whole LabVIEW file with its values in the dataset's units; 0 with the reason in failure
  // when any part of it is not as LabVIEW writes it.
  int parseLvm(CMcgLineReader& lines, MCG_LVM_Table& table, CString& failure);
  int setupLvmChannel(CMDChannelqv* channel, int column, const CString& name);

 private:
  CPtrArray* m_pDatasets;
  CDocument* m_pDocument;
  CMEGDataqv* m_pDataset;
};
