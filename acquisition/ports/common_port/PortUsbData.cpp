// The common USB port record: texts, GUID conversions, comparison and archive.
#include "acquisition/ports/common_port/PortUsbData.h"

#include "afx/MessageBox.h"

#include <cstring>

namespace {

// Returns 0 to 15, or -1 for anything else. The terminating zero also gives -1, so readHex stops
// at the end of the text.
int hexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// Reads `digits` hexadecimal digits at text[pos].
bool readHex(const char16_t* text, size_t& pos, int digits, uint32_t& out) {
  // Each digit shifts the earlier ones up by four bits: "1A" gives 1 * 16 + 10 = 26. Eight digits
  // are the most that fit. On failure out keeps its value, but pos may already have moved.
  uint32_t v = 0;
  for (int i = 0; i < digits; ++i) {
    int d = hexDigit(text[pos]);
    if (d < 0) return false;
    v = v * 16 + static_cast<uint32_t>(d);
    ++pos;
  }
  out = v;
  return true;
}

// Moves pos only on a match, so the chained checks in parseBracedGuid stop at the first wrong
// character.
bool expect(const char16_t* text, size_t& pos, char16_t c) {
  if (text[pos] != c) return false;
  ++pos;
  return true;
}

// The braced registry form {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}, nothing before or after.
bool parseBracedGuid(const char16_t* text, GUID& out) {
  if (!text) return false;
  size_t n = 0;
  while (text[n] && n < 40) ++n;
  // 32 digits, 4 hyphens and 2 braces make 38. Counting stops at 40, which is enough to tell that
  // a text is too long, and the exact length keeps the reads below inside the text.
  if (n != 38) return false;
  size_t pos = 0;
  uint32_t v = 0;
  GUID g;
  if (!expect(text, pos, u'{') || !readHex(text, pos, 8, v)) return false;
  g.Data1 = v;
  if (!expect(text, pos, u'-') || !readHex(text, pos, 4, v)) return false;
  g.Data2 = static_cast<uint16_t>(v);
  if (!expect(text, pos, u'-') || !readHex(text, pos, 4, v)) return false;
  g.Data3 = static_cast<uint16_t>(v);
  if (!expect(text, pos, u'-')) return false;
  for (int i = 0; i < 8; ++i) {
    // Data4 spans the last two groups, of 4 and 12 digits, so a hyphen is due before its third
    // byte.
    if (i == 2 && !expect(text, pos, u'-')) return false;
    if (!readHex(text, pos, 2, v)) return false;
    g.Data4[i] = static_cast<uint8_t>(v);
  }
  if (!expect(text, pos, u'}')) return false;
  // Assigned only after the closing brace has matched, so a refused text leaves the caller's GUID
  // as it was.
  out = g;
  return true;
}

}  // namespace

CString CPortUsbData::guid2Cstring(const GUID* g) {
  if (!g) return CString("0");
  CString s;
  // The result has 36 characters and no braces, so string2Guid accepts it only once braces have
  // been put around it.
  s.Format("%08lx-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x", static_cast<unsigned long>(g->Data1),
           static_cast<unsigned>(g->Data2), static_cast<unsigned>(g->Data3), static_cast<unsigned>(g->Data4[0]),
           static_cast<unsigned>(g->Data4[1]), static_cast<unsigned>(g->Data4[2]), static_cast<unsigned>(g->Data4[3]),
           static_cast<unsigned>(g->Data4[4]), static_cast<unsigned>(g->Data4[5]), static_cast<unsigned>(g->Data4[6]),
           static_cast<unsigned>(g->Data4[7]));
  return s;
}

int CPortUsbData::string2Guid(const CString& text, GUID& guid) { return string2Guidp(text.GetString(), guid); }

int CPortUsbData::string2Guidp(const char16_t* text, GUID& guid) {
  if (parseBracedGuid(text, guid)) return 1;
  AfxMessageBox("CString to GUID failed?", MB_OK);
  return 0;
}

CString CPortUsbData::getUsbPortInfo() const {
  CString s;
  s = CString("Port Name:") + m_portName + "\n";
  s += CString("Port Path:") + m_portPath + "\n";
  s += CString("Port GUID:") + guid2Cstring(&m_portGuid) + "\n";
  CString ids;
  ids.Format("Vend ID:%d \n ProductID:%d \n", static_cast<int>(m_vendorId), static_cast<int>(m_productId));
  return s + ids;
}

int CPortUsbData::reset() {
  m_portName.Empty();
  m_portPath.Empty();
  m_portGuid = GUID{};
  m_vendorId = 0;
  m_productId = 0;
  return 1;
}

int CPortUsbData::isPortGuidEmpty(const GUID* guid) const {
  // Without an argument the record's own GUID is tested; a null pointer is therefore a valid call,
  // not an error.
  const GUID& g = guid ? *guid : m_portGuid;
  return g == GUID{} ? 1 : 0;
}

int CPortUsbData09File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // The order of tag, version, name, path, GUID and the two identifiers is the archive format.
    // load() reads in the same order, so the two must be changed together.
    ar << CString("COMMON_USB_PORT") << static_cast<int>(kVersion) << m_portName << m_portPath;
    // The GUID goes out as raw memory, so its integer fields keep the byte order of the machine
    // that wrote them.
    ar.Write(&m_portGuid, sizeof m_portGuid);
    ar << m_vendorId << m_productId;
    return 1;
  }
  // An archive error goes to the caller; the record changes only when read whole.
  return load(ar);
}

int CPortUsbData09File::load(CArchive& ar) {
  CString tag;
  ar >> tag;
  // Tag and version are checked before any field is read, so a foreign archive is refused without
  // touching the record.
  if (tag != CString("COMMON_USB_PORT")) {
    AfxMessageBox("CPortUsbData09File:: wrong file format!", MB_OK);
    return 0;
  }
  int version = 0;
  ar >> version;
  // Only an equal version is accepted, older or newer ones are not: changing kVersion makes
  // existing archives unreadable unless load() learns to handle them.
  if (version != kVersion) {
    AfxMessageBox("CPortUsbData09File::wrong file format!", MB_OK);
    return 0;
  }
  // Read into locals first, so that a cut-off archive leaves the record as it was.
  CString name, path;
  GUID guid;
  uint16_t vid = 0, pid = 0;
  ar >> name >> path;
  ar.ReadExact(&guid, sizeof guid);
  ar >> vid >> pid;
  // Reached only when the reads above have returned; an exception from any of them skips all five
  // assignments.
  m_portName = name;
  m_portPath = path;
  m_portGuid = guid;
  m_vendorId = vid;
  m_productId = pid;
  return 1;
}

// 1 when the records differ: 1 for equal records would make the test answer the opposite of its name.
int CPortUsbDataqv::isDifferent(const CPortUsbDataqv& other) const {
  // A bytewise comparison suits GUID because its fields, 4 + 2 + 2 + 8 bytes, fill the 16 bytes
  // without padding.
  bool same = m_portName.Compare(other.m_portName) == 0 && m_portPath.Compare(other.m_portPath) == 0 &&
              std::memcmp(&m_portGuid, &other.m_portGuid, sizeof(GUID)) == 0 && m_vendorId == other.m_vendorId &&
              m_productId == other.m_productId;
  return same ? 0 : 1;
}
