// The ".comMeg" settings file of the first serial-port family: the line settings, time-outs,
// port name, reset wait time and event masks in one archive. Loading fills the record only;
// the caller applies the values to the port.
#pragma once

#include "acquisition/ports/serial_port/MegSerialPort09Meg.h"

class CArchive;
class CFile;

inline constexpr const char* kMegComTag = "HARDWARE_SETTING4ACQ_QUSPIN";
inline constexpr int kMegComVersion = 20220426;

class CMegSerialPort10File : public CMegSerialPort09Meg {
 public:
  CMegSerialPort10File() = default;
  ~CMegSerialPort10File() override = default;

  int saveMegComStd();
  int openMegComStd();
  // openMegComStd answers 1 once the chosen file opened, whatever its load reported.
  // The file parts of the two above (a path chosen already): 1 or 0. A wrong tag or version
  // gives 0 with a message; a short or damaged file, or a failed write, raises the archive's or
  // the file's exception to the caller. A failed load leaves the record as it was.
  int saveMegComFile(const CString& path);
  int openMegComFile(const CString& path);
  int serializeMegCom(CArchive& ar);
  int serializeMegCom20220426(CArchive& ar);
  static int _01basicSerializeDcb(CArchive& ar, DCB& dcb);
  static int _02basicSerializeComtime(CArchive& ar, COMMTIMEOUTS& t);

 private:
  // Loads from an opened file; the load's result, the record as it was when the load failed.
  int loadMegCom(CFile& file);
};
