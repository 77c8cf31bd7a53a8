// The two "SERIALPORTPARAM" archives of the second port family: the serial trigger's settings
// record (version 20140821) and the digitiser port settings file (version 20050808), with the
// line-settings and time-out bodies they share.
#pragma once

#include "afx/Archive.h"
#include "afx/String.h"
#include "comm/Comm.h"

#include <functional>
#include <tuple>
#include <utility>

inline constexpr const char* kSerialPortParamTag = "SERIALPORTPARAM";
inline constexpr DWORD kSerialTriggerRecordVersion = 20140821;
inline constexpr DWORD kDigiTrackRecordVersion = 20050808;

// BaudRate, the fourteen bit fields as u32 each, wReserved1, XonLim, XoffLim, ByteSize, Parity,
// StopBits and the five special characters. Loading writes only these fields.
void serializeDcbBody(CArchive& ar, DCB& dcb);
// The five COMMTIMEOUTS values in their declaration order.
void serializeCommTimeoutsBody(CArchive& ar, COMMTIMEOUTS& t);
// Loads the tag and version: true when the tag is "SERIALPORTPARAM" (any case) and the version
// is `version`.
bool loadSerialPortParamHeader(CArchive& ar, DWORD version);
// The whole archive: storing writes tag, version and `body`, flushes and gives 1. Loading gives
// 1 after `body`; a wrong tag or version shows `refusal` and gives 0, a record that ends early
// gives 0 (the body must take nothing before it has read everything).
int serializeSerialPortParam(CArchive& ar, DWORD version, const char* refusal,
                             const std::function<void(CArchive&)>& body);
// A line-settings block cleared with DCBlength 28, as both records load into.
DCB clearedDcb();

// What the trigger record carries.
struct SerialTriggerRecord {
  CString portName;
  DWORD eventMask = 0;
  DCB dcb{};
  COMMTIMEOUTS timeouts{};
  DWORD inQueue = 0;
  DWORD outQueue = 0;
  DWORD sendTimeMs = 0;
};
// Body of version 20140821 (after tag and version).
void serializeSerialTriggerRecord(CArchive& ar, SerialTriggerRecord& r);

// What the digitiser port settings file carries.
struct DigiTrackPortRecord {
  DCB dcb{};
  COMMTIMEOUTS timeouts{};
  CString portName;
  int digitiserType = 0;
  DWORD breakMs = 0;
  DWORD eventMask = 0;
  DWORD receivedEvents = 0;
};
// Body of version 20050808 (after tag and version).
void serializeDigiTrackPortRecord(CArchive& ar, DigiTrackPortRecord& r);

// One record through its `body`: `fields(r)` pairs the port's members with the record's fields
// (two tuples of references, in the same order). Storing copies the members into the record
// and writes it; loading reads into a record whose DCB starts cleared and hands it to the
// members only once it was read whole (a short record throws before anything is taken).
template <class Record, class Fields>
void exchangeSerialRecord(CArchive& ar, void (*body)(CArchive&, Record&), Fields fields) {
  Record r;
  if (!ar.IsStoring()) r.dcb = clearedDcb();
  auto [members, record] = fields(r);
  if (ar.IsStoring()) record = members;
  body(ar, r);
  if (!ar.IsStoring()) members = record;
}
