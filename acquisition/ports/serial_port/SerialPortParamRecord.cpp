// The "SERIALPORTPARAM" archive bodies.
#include "SerialPortParamRecord.h"

#include "afx/Exception.h"
#include "afx/MessageBox.h"

namespace {

// A bit field goes to the archive as a u32 of its value.
template <typename Get, typename Set>
void bitField(CArchive& ar, Get get, Set set) {
  if (ar.IsStoring()) {
    ar << static_cast<DWORD>(get());
  } else {
    DWORD v = 0;
    ar >> v;
    set(v);
  }
}

template <typename T>
void field(CArchive& ar, T& v) {
  if (ar.IsStoring())
    ar << v;
  else
    ar >> v;
}

void charField(CArchive& ar, char& c) {
  BYTE b = static_cast<BYTE>(c);
  field(ar, b);
  c = static_cast<char>(b);
}

}  // namespace

#define DCB_BIT(name) bitField(ar, [&] { return dcb.name; }, [&](DWORD v) { dcb.name = v; })

void serializeDcbBody(CArchive& ar, DCB& dcb) {
  field(ar, dcb.BaudRate);
  DCB_BIT(fBinary);
  DCB_BIT(fParity);
  DCB_BIT(fOutxCtsFlow);
  DCB_BIT(fOutxDsrFlow);
  DCB_BIT(fDtrControl);
  DCB_BIT(fDsrSensitivity);
  DCB_BIT(fTXContinueOnXoff);
  DCB_BIT(fOutX);
  DCB_BIT(fInX);
  DCB_BIT(fErrorChar);
  DCB_BIT(fNull);
  DCB_BIT(fRtsControl);
  DCB_BIT(fAbortOnError);
  DCB_BIT(fDummy2);
  field(ar, dcb.wReserved1);
  field(ar, dcb.XonLim);
  field(ar, dcb.XoffLim);
  field(ar, dcb.ByteSize);
  field(ar, dcb.Parity);
  field(ar, dcb.StopBits);
  charField(ar, dcb.XonChar);
  charField(ar, dcb.XoffChar);
  charField(ar, dcb.ErrorChar);
  charField(ar, dcb.EofChar);
  charField(ar, dcb.EvtChar);
}

#undef DCB_BIT

void serializeCommTimeoutsBody(CArchive& ar, COMMTIMEOUTS& t) {
  field(ar, t.ReadIntervalTimeout);
  field(ar, t.ReadTotalTimeoutMultiplier);
  field(ar, t.ReadTotalTimeoutConstant);
  field(ar, t.WriteTotalTimeoutMultiplier);
  field(ar, t.WriteTotalTimeoutConstant);
}

bool loadSerialPortParamHeader(CArchive& ar, DWORD version) {
  CString tag;
  ar >> tag;
  if (tag.CompareNoCase(CString(kSerialPortParamTag)) != 0) return false;
  DWORD v = 0;
  ar >> v;
  return v == version;
}

int serializeSerialPortParam(CArchive& ar, DWORD version, const char* refusal,
                             const std::function<void(CArchive&)>& body) {
  if (ar.IsStoring()) {
    ar << CString(kSerialPortParamTag) << version;
    body(ar);
    ar.Flush();
    return 1;
  }
  try {
    if (!loadSerialPortParamHeader(ar, version)) {
      AfxMessageBox(refusal);
      return 0;
    }
    body(ar);
  } catch (const CArchiveException&) {
    return 0;
  }
  return 1;
}

DCB clearedDcb() {
  DCB dcb{};
  dcb.DCBlength = 28;
  return dcb;
}

void serializeSerialTriggerRecord(CArchive& ar, SerialTriggerRecord& r) {
  field(ar, r.portName);
  field(ar, r.eventMask);
  serializeDcbBody(ar, r.dcb);
  serializeCommTimeoutsBody(ar, r.timeouts);
  field(ar, r.inQueue);
  field(ar, r.outQueue);
  field(ar, r.sendTimeMs);
}

void serializeDigiTrackPortRecord(CArchive& ar, DigiTrackPortRecord& r) {
  serializeDcbBody(ar, r.dcb);
  serializeCommTimeoutsBody(ar, r.timeouts);
  field(ar, r.portName);
  field(ar, r.digitiserType);
  field(ar, r.breakMs);
  field(ar, r.eventMask);
  field(ar, r.receivedEvents);
}
