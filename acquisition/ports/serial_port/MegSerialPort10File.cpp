// The ".comMeg" settings file of the first serial-port family.
#include "acquisition/ports/serial_port/MegSerialPort10File.h"

#include "afx/Archive.h"
#include "afx/Exception.h"
#include "afx/File.h"
#include "afx/SafeSave.h"
#include "afxui/CommonDialogs.h"

#include <cstring>

namespace {

// Saves and loads the settings through one set of functions that ask the archive for its
// direction, so the field order is written down once for both. serializeMegCom puts a tag and a
// version in front and refuses a file where either differs; the fields follow as line settings,
// time-outs and the remaining members. Loading goes through loadMegCom, which copies the members
// first and puts them back on a refusal or an exception. The two dialog methods only choose a path
// and pass it on.
const char* const kMegComFilter = "MEG-Com(*.comMeg)|*.comMeg|All Files(*.*)|*.*||";
const char* const kCorruptText = "The opened file is not EEG electrodes file or corrupted!";

// The type of v decides how many bytes are stored, so changing a member's type changes the file
// format.
template <class T>
void serializeValue(CArchive& ar, T& v) {
  if (ar.IsStoring())
    ar << v;
  else
    ar >> v;
}

// The comma fold runs from left to right, so the argument order is the order in the file.
template <class... T>
void serializeValues(CArchive& ar, T&... v) {
  (serializeValue(ar, v), ...);
}

// One DCB bit field: stored as a 32-bit number, masked to its width when loaded.
template <class Get, class Set>
void serializeBits(CArchive& ar, Get get, Set set, DWORD mask) {
  // A bit field cannot be bound to a reference, so its value travels through this DWORD. With mask
  // 3, a loaded 5 is set as 1.
  DWORD v = get();
  serializeValue(ar, v);
  if (ar.IsLoading()) set(v & mask);
}

}  // namespace

int CMegSerialPort10File::_01basicSerializeDcb(CArchive& ar, DCB& d) {
  // The structure length is not in the file, so loading sets it here after clearing the rest;
  // storing leaves d as it is.
  if (ar.IsLoading()) {
    std::memset(&d, 0, sizeof d);
    d.DCBlength = 28;
  }
  serializeValue(ar, d.BaudRate);
#define SERIAL_DCB_BITS(field, mask) \
  serializeBits(ar, [&] { return d.field; }, [&](DWORD v) { d.field = v; }, mask)
  SERIAL_DCB_BITS(fBinary, 1);
  SERIAL_DCB_BITS(fParity, 1);
  SERIAL_DCB_BITS(fOutxCtsFlow, 1);
  SERIAL_DCB_BITS(fOutxDsrFlow, 1);
  SERIAL_DCB_BITS(fDtrControl, 3);
  SERIAL_DCB_BITS(fDsrSensitivity, 1);
  SERIAL_DCB_BITS(fTXContinueOnXoff, 1);
  SERIAL_DCB_BITS(fOutX, 1);
  SERIAL_DCB_BITS(fInX, 1);
  SERIAL_DCB_BITS(fErrorChar, 1);
  SERIAL_DCB_BITS(fNull, 1);
  SERIAL_DCB_BITS(fRtsControl, 3);
  SERIAL_DCB_BITS(fAbortOnError, 1);
  // The last 17 bits: with the 15 bits above they make up the 32-bit flag word of the DCB.
  SERIAL_DCB_BITS(fDummy2, 0x1FFFF);
#undef SERIAL_DCB_BITS
  serializeValues(ar, d.wReserved1, d.XonLim, d.XoffLim, d.ByteSize, d.Parity, d.StopBits, d.XonChar, d.XoffChar,
                  d.ErrorChar, d.EofChar, d.EvtChar);
  return 1;
}

int CMegSerialPort10File::_02basicSerializeComtime(CArchive& ar, COMMTIMEOUTS& t) {
  serializeValues(ar, t.ReadIntervalTimeout, t.ReadTotalTimeoutMultiplier, t.ReadTotalTimeoutConstant,
                  t.WriteTotalTimeoutMultiplier, t.WriteTotalTimeoutConstant);
  return 1;
}

int CMegSerialPort10File::serializeMegCom20220426(CArchive& ar) {
  _01basicSerializeDcb(ar, m_dcb);
  _02basicSerializeComtime(ar, m_timeOuts);
  // This member passes through a local DWORD; when storing, the value just read is written back
  // unchanged.
  DWORD received = m_dwEvtReceived;
  serializeValues(ar, m_strPortName, m_dwSettingWord, m_dwResetWaitTime, m_dwEvtMask, received);
  m_dwEvtReceived = received;
  return 1;
}

int CMegSerialPort10File::serializeMegCom(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kMegComTag) << static_cast<int>(kMegComVersion);
    return serializeMegCom20220426(ar);
  }
  CString tag;
  ar >> tag;
  if (tag != CString(kMegComTag)) {
    showMessage(CString(kCorruptText));
    return 0;
  }
  int version = 0;
  ar >> version;
  // Only an equal number is accepted, so a changed field layout needs a new version and its own
  // branch here to keep older files readable.
  if (version != kMegComVersion) {
    showMessage(CString("Wrong ACQ Protocol file format!!?"));
    return 0;
  }
  return serializeMegCom20220426(ar);
}

int CMegSerialPort10File::saveMegComFile(const CString& chosen) {
  CString path = chosen;
  // "run" becomes "run.comMeg", while "run.comMeg" stays as it is.
  if (path.Find(".comMeg") < 0) path += ".comMeg";
  return afx::saveArchivePassingErrors(path, [this](CArchive& ar) { return serializeMegCom(ar) == 1; }, 4096) ? 1 : 0;
}

int CMegSerialPort10File::openMegComFile(const CString& path) {
  CFile file;
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) return 0;
  return loadMegCom(file);
}

int CMegSerialPort10File::loadMegCom(CFile& file) {
  // What the file may change, kept so that a damaged file leaves the record as it was.
  const DCB dcb = m_dcb;
  const COMMTIMEOUTS timeOuts = m_timeOuts;
  const CString name = m_strPortName;
  const DWORD settingWord = m_dwSettingWord, resetWait = m_dwResetWaitTime, mask = m_dwEvtMask;
  const DWORD received = m_dwEvtReceived;
  // This list must cover each member that serializeMegCom20220426 loads; a field added there needs
  // a copy and a line here too.
  const auto restore = [&] {
    m_dcb = dcb;
    m_timeOuts = timeOuts;
    m_strPortName = name;
    m_dwSettingWord = settingWord;
    m_dwResetWaitTime = resetWait;
    m_dwEvtMask = mask;
    m_dwEvtReceived = received;
  };
  int result = 0;
  try {
    CArchive ar(&file, CArchive::load, 4096);
    result = serializeMegCom(ar);
    // Closed inside the try, so an exception from closing restores the record as well, and before
    // the file that the archive reads from.
    ar.Close();
  } catch (CException&) {
    // The archive's exception goes on to the caller; a half-read record would mix two files.
    restore();
    throw;
  }
  // A wrong tag or version arrives here as 0 without an exception.
  if (!result) restore();
  file.Close();
  return result;
}

int CMegSerialPort10File::saveMegComStd() {
  CFileDialog dlg(FALSE, CString(), CString("MegCom.comMeg"), OFN_OVERWRITEPROMPT, CString(kMegComFilter));
  // The filter index counts from 1, so this preselects the *.comMeg entry.
  dlg.m_ofn.nFilterIndex = 1;
  if (dlg.DoModal() != IDOK) return 0;
  return saveMegComFile(dlg.GetPathName());
}

int CMegSerialPort10File::openMegComStd() {
  CWaitCursor wait;
  CFileDialog dlg(TRUE, CString(), CString(), OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST, CString(kMegComFilter));
  dlg.m_ofn.nFilterIndex = 1;
  if (dlg.DoModal() != IDOK) return 0;
  // 1 once the file opened: a wrong tag or version has told the user and left the record.
  CFile file;
  if (!file.Open(dlg.GetPathName(), CFile::modeRead | CFile::shareDenyWrite)) return 0;
  loadMegCom(file);
  return 1;
}
