// CBrainVisionRead: one BrainVision recording (text header, binary sample file, text marker file)
// into a new dataset of one trial, stimulus markers in the trigger manager, the others in the
// marker manager.
#pragma once

#include "readers/eeg_nx/EegNxRead.h"

#include <string>
#include <vector>

struct BRAINVISION_Channel {
  CString name;
  double resolution = 0.1;  // in the channel's unit; 0 keeps the stored value
  double impedance = 1.0;
  CString unit;   // as written; empty is the format's default, microvolts
  int number = 0;  // n of its "Ch<n>=" line
};

struct BRAINVISION_Coordinate {
  double radius = 1.0;
  double theta = 0.0;
  double phi = 0.0;
};

struct BRAINVISION_Impedance {
  CString name;
  double value = 0.0;
};

// Lines of an 8-bit text file: a line ends at CR or LF, empty lines are skipped, a line is cut
// after 2047 bytes (the rest is the next line). A UTF-8 byte-order mark before the first line
// is dropped. Lines are UTF-8 (Latin-1 where they are not valid UTF-8), or Windows-1252 when the
// file says "Codepage=ANSI".
class CBrainVisionLines {
 public:
  explicit CBrainVisionLines(CFile& file) : m_file(file) {}
  // The next line; false at the end of the file.
  bool next(CString& line);
  // The line comes again from the next call of next().
  void pushBack(const CString& line);
  void setAnsi(bool ansi) { m_bAnsi = ansi; }

 private:
  bool nextByte(BYTE& b);
  CFile& m_file;
  std::vector<BYTE> m_buffer;
  size_t m_pos = 0;
  size_t m_end = 0;
  bool m_bFirst = true;
  bool m_bAnsi = false;
  bool m_bPushed = false;
  CString m_pushed;
};

class CBrainVisionRead : public CEegNxRead {
 public:
  enum DataFormat : int { formatBinary = 0, formatAscii = 1 };
  enum Orientation : int { multiplexed = 0, vectorized = 1 };
  enum Domain : int { timeDomain = 0, frequencyDomain = 1 };
  enum ValueFormat : int { INT_16 = 0, UINT_16 = 1, IEEE_FLOAT_32 = 2, INT_32 = 3 };

  CBrainVisionRead() = default;
  ~CBrainVisionRead() override = default;

  int readBrainVision(const CString& headerPath, CPtrArray* datasets, CDocument* document);

  // The version a header or marker file's first line names: 1 or 2 for the forms the format
  // writes ("Brain Vision Data Exchange Header File Version 1.0", "BrainVision Data Exchange
  // Marker File, Version 2.0", "BrainVision Core Data Exchange ...", also without a version,
  // which is 1); 0 when the line is no such line. `kind` is "Header" or "Marker".
  static int exchangeVersion(const CString& firstLine, const char* kind);
  // Whether a header is a V-Amp header (".ahdr"): its samples hold one more channel than it
  // lists, the amplifier's status channel, stored last.
  static bool isVampHeader(const CString& headerPath);
  // Microvolts per unit of a channel's unit text; 0 for a unit that is not a voltage.
  static double microvoltsPer(const CString& unit);

  // What the header said; for the tests and the callers that look.
  const std::vector<BRAINVISION_Channel>& channels() const { return m_channels; }
  const std::vector<BRAINVISION_Coordinate>& coordinates() const { return m_coordinates; }
  double rate() const { return m_dRate; }
  int headerVersion() const { return m_nVersion; }
  int valueFormat() const { return m_nValueFormat; }
  int orientation() const { return m_nOrientation; }
  int dataFormat() const { return m_nDataFormat; }
  int domain() const { return m_nDomain; }
  INT64 channelCount() const { return m_nChannels; }
  INT64 dataOffset() const { return m_nDataOffset; }
  const CString& dataFileName() const { return m_strDataFile; }
  const CString& markerFileName() const { return m_strMarkerFile; }
  const CString& dataFilePath() const { return m_strDataPath; }
  const CString& markerFilePath() const { return m_strMarkerPath; }

  int readHeaderFile(const CString& headerPath);
  int resolveDataFile();
  int resolveMarkerFile();

 protected:
  int readFile() override;

  void parseHeaderV1(CBrainVisionLines& lines);
  void parseHeaderV2(CBrainVisionLines& lines);
  int readDataFile(const CString& path);
  int setupChannels(const std::vector<BRAINVISION_Channel>& channels,
                    const std::vector<BRAINVISION_Coordinate>& coordinates, CMDTrialqv* trial);
  void applyImpedances();
  int readMarkerFile(const CString& path);

 private:
  // Both header versions; version 1 differs in the details its flag names.
  void parseHeader(CBrainVisionLines& lines, bool version1);
  // The keys of one line; false when a value stops the parse.
  bool parseKeys(const CString& line, CBrainVisionLines& lines);
  // The lines of a "[Channel Infos]" section.
  void parseChannels(CBrainVisionLines& lines, bool version1, bool& endParse);
  // The data or marker file for a name of the header; empty when not found.
  CString resolveFile(const CString& name) const;
  // 0 with a message when the header cannot describe the sample file.
  int checkHeader();

  CString m_strHeaderPath;
  CString m_strDataFile;
  CString m_strDataPath;
  CString m_strMarkerFile;
  CString m_strMarkerPath;
  int m_nVersion = 0;
  int m_nDataFormat = formatBinary;
  int m_nOrientation = multiplexed;
  int m_nDomain = timeDomain;
  int m_nValueFormat = IEEE_FLOAT_32;
  INT64 m_nChannels = 0;
  double m_dRate = 1.0;
  bool m_bRateGiven = false;
  INT64 m_nDataOffset = 0;
  INT64 m_nDataPoints = 0;  // 0 when the header does not say
  CString m_strUnsupported;  // the first "key=value" of the header that this reader cannot read
  std::vector<BRAINVISION_Channel> m_channels;
  std::vector<BRAINVISION_Coordinate> m_coordinates;
  std::vector<BRAINVISION_Impedance> m_impedances;
  INT64 m_nSamples = 0;  // samples a channel of the data read
};
