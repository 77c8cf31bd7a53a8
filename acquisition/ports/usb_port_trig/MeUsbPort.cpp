// The USB port records and their list: copies, texts, selection, duplicates and archives.
#include "acquisition/ports/usb_port_trig/MeUsbPort.h"

#include "afx/MessageBox.h"
#include "afxui/Controls.h"

#include <cstring>

namespace {

// Holds USB port records in a list that owns them, together with a selected index and an optional
// template whose fields new records start from. Records are added, selected and deduplicated
// through the list, which keeps the index in step with removals. Both classes write themselves to
// an archive behind a tag and a version, and the list calls its records in turn. Loading must read
// fields in exactly the order in which storing wrote them.
const char* const kRecordTag = "ME_USB_PORT";
const char* const kListTag = "STIM_USB_PORT";

// The 16 bytes go out as they lie in memory, so the archive depends on the machine's byte order.
void exchangeGuid(CArchive& ar, GUID& g) {
  if (ar.IsStoring())
    ar.Write(&g, sizeof g);
  else
    ar.ReadExact(&g, sizeof g);
}

// Comparing bytes is valid because a GUID has no padding: 4 + 2 + 2 + 8 makes 16.
bool sameGuid(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }

}  // namespace

CString formatUsbGuid(const GUID& g) {
  CString s;
  // Lower case without braces, zeros kept: the viewer's default port gives
  // 031847c2-2111-4a4d-a54b-0ddc9817c852. The first two bytes of Data4 form the fourth group.
  s.Format("%08lx-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x", static_cast<unsigned long>(g.Data1),
           static_cast<unsigned>(g.Data2), static_cast<unsigned>(g.Data3), static_cast<unsigned>(g.Data4[0]),
           static_cast<unsigned>(g.Data4[1]), static_cast<unsigned>(g.Data4[2]), static_cast<unsigned>(g.Data4[3]),
           static_cast<unsigned>(g.Data4[4]), static_cast<unsigned>(g.Data4[5]), static_cast<unsigned>(g.Data4[6]),
           static_cast<unsigned>(g.Data4[7]));
  return s;
}

// ---- CMeUsbPort ----

void CMeUsbPort::copyFrom(const CMeUsbPort& s) {
  if (&s == this) return;
  m_controllerName = s.m_controllerName;
  m_controllerPath = s.m_controllerPath;
  m_controllerGuid = s.m_controllerGuid;
  m_hubName = s.m_hubName;
  m_hubPath = s.m_hubPath;
  m_hubGuid = s.m_hubGuid;
  m_portName = s.m_portName;
  m_portPath = s.m_portPath;
  m_portGuid = s.m_portGuid;
  // Makes an own copy, so records never share an override. A source without one leaves an empty
  // string here rather than null, which openPath treats the same way.
  m_pPathOverride = std::make_unique<CString>(s.m_pPathOverride ? *s.m_pPathOverride : CString());
}

CString CMeUsbPort::getPortInfo() const {
  CString s;
  auto line = [&s](const char* label, const CString& value) { s += CString(label) + value + "\n"; };
  line("Controller Name:", m_controllerName);
  line("Controller Path:", m_controllerPath);
  line("Controller GUID:", formatUsbGuid(m_controllerGuid));
  line("Hub Name:", m_hubName);
  line("Hub Path:", m_hubPath);
  line("Hub GUID:", formatUsbGuid(m_hubGuid));
  line("Port Name:", m_portName);
  line("Port Path:", m_portPath);
  line("Port GUID:", formatUsbGuid(m_portGuid));
  // The override is not part of this text, so the path that openPath returns can differ from the
  // Port Path line.
  return s;
}

CString CMeUsbPort::openPath() const {
  // A non-empty override wins over the port path; null and empty both fall back to it.
  if (m_pPathOverride && !m_pPathOverride->IsEmpty()) return *m_pPathOverride;
  return m_portPath;
}

int CMeUsbPort::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kRecordTag) << static_cast<int>(kVersion);
    ar << m_controllerName << m_controllerPath;
    exchangeGuid(ar, m_controllerGuid);
    ar << m_hubName << m_hubPath;
    exchangeGuid(ar, m_hubGuid);
    ar << m_portName << m_portPath;
    exchangeGuid(ar, m_portGuid);
    ar << static_cast<int>(m_pPathOverride ? 1 : 0);
    if (m_pPathOverride) {
      // The count is in bytes, at two per UTF-16 unit and without a terminator: "1-2" stores 6 and
      // then six bytes.
      ar << static_cast<long long>(m_pPathOverride->GetLength()) * 2;
      ar.Write(m_pPathOverride->GetString(), static_cast<size_t>(m_pPathOverride->GetLength()) * 2);
    }
    return 1;
  }
  // Read into a new record that replaces this one's fields only when all of it was read.
  // An archive error goes to the caller.
  CMeUsbPort r;
  if (!r.loadFields(ar)) return 0;
  copyFrom(r);
  // copyFrom has just turned a missing override into an empty one. Moving the loaded pointer
  // across restores null where the archive had none.
  m_pPathOverride = std::move(r.m_pPathOverride);
  return 1;
}

// Fields are overwritten as they are read, so a return of 0 can leave the record half filled.
// serialize therefore calls it on a temporary.
int CMeUsbPort::loadFields(CArchive& ar) {
  CString tag;
  ar >> tag;
  if (tag != CString(kRecordTag)) {
    AfxMessageBox("CMeUsbPort9File:: wrong file format!", MB_OK);
    return 0;
  }
  int version = 0;
  ar >> version;
  if (version != kVersion) {
    AfxMessageBox("CMeUsbPort9File::wrong file format!", MB_OK);
    return 0;
  }
  ar >> m_controllerName >> m_controllerPath;
  exchangeGuid(ar, m_controllerGuid);
  ar >> m_hubName >> m_hubPath;
  exchangeGuid(ar, m_hubGuid);
  ar >> m_portName >> m_portPath;
  exchangeGuid(ar, m_portGuid);
  m_pPathOverride.reset();
  int present = 0;
  ar >> present;
  if (present == 1) {
    long long bytes = 0;
    ar >> bytes;
    // The count comes from the file: one beyond what the file still holds ends the archive.
    if (bytes < 0) return 0;
    ar.RequireHold(bytes, 1);
    if (bytes > 0) {
      // A count of 7 gives 3 units read as 6 bytes, and the seventh byte is read separately below
      // so that the next field starts at the right place. A count of 0 skips this block and leaves
      // the override null.
      std::u16string units(static_cast<size_t>(bytes) / 2, u'\0');
      ar.ReadExact(units.data(), units.size() * 2);
      if (bytes % 2) {
        BYTE odd = 0;
        ar >> odd;
      }
      // Up to the first terminator, as a C string of the stored units would be.
      units.resize(std::char_traits<char16_t>::length(units.c_str()));
      m_pPathOverride = std::make_unique<CString>(units.c_str());
    }
  } else if (present != 0) {
    return 0;
  }
  return 1;
}

// ---- CStimUsbPort ----

CStimUsbPort::~CStimUsbPort() {
  // The base list holds plain pointers, so the records must be deleted here before it goes away.
  removeAllPorts();
  deleteTemplate();
}

CMeUsbPort* CStimUsbPort::port(INT_PTR index) const {
  // An index of -1, meaning no selection, also ends here, so m_selected can be passed without a
  // check. A null result may also be a null entry.
  if (index < 0 || index >= GetSize()) return nullptr;
  return static_cast<CMeUsbPort*>(GetAt(index));
}

int CStimUsbPort::removeAllPorts() {
  // Pointers handed out earlier by port or addPort are dead after this.
  for (INT_PTR i = 0; i < GetSize(); ++i) delete static_cast<CMeUsbPort*>(GetAt(i));
  RemoveAll();
  m_selected = -1;
  return 1;
}

int CStimUsbPort::resetTemplate(const char16_t* controllerPath, const GUID* controllerGuid) {
  // An existing template is reused and emptied, so its address stays the same. Null arguments
  // leave the matching field empty.
  if (!m_pTemplate) m_pTemplate = new CMeUsbPort;
  CMeUsbPort& t = *m_pTemplate;
  t.m_controllerName.Empty();
  t.m_controllerPath.Empty();
  t.m_hubName.Empty();
  t.m_hubPath.Empty();
  t.m_portName.Empty();
  t.m_portPath.Empty();
  t.m_controllerGuid = t.m_hubGuid = t.m_portGuid = GUID{};
  t.m_pPathOverride.reset();
  if (controllerPath) t.m_controllerPath = CString(controllerPath);
  if (controllerGuid) t.m_controllerGuid = *controllerGuid;
  return 1;
}

int CStimUsbPort::deleteTemplate() {
  delete m_pTemplate;
  m_pTemplate = nullptr;
  return 1;
}

CMeUsbPort* CStimUsbPort::addPort(const char16_t* portPath, const GUID* portGuid) {
  if (!portPath && !portGuid) return nullptr;
  auto rec = std::make_unique<CMeUsbPort>();
  // Template first, arguments second: what the caller passes replaces the template's value, and a
  // null argument keeps it.
  if (m_pTemplate) rec->copyFrom(*m_pTemplate);
  if (portPath) rec->m_portPath = CString(portPath);
  if (portGuid) rec->m_portGuid = *portGuid;
  // The unique_ptr holds the record until Add has stored it, so a throwing Add does not leak it.
  // Afterwards the list owns it and the returned pointer is only a view.
  m_selected = static_cast<int>(Add(rec.get()));
  return rec.release();
}

int CStimUsbPort::selectPort(int index, CString* pathOut, CString* guidTextOut) {
  // An index out of range returns 0 and changes nothing. A null entry is still selected and
  // returns 1, with the outputs untouched.
  if (index < 0 || index >= GetSize()) return 0;
  m_selected = index;
  CMeUsbPort* p = port(index);
  if (!p) return 1;
  if (pathOut) *pathOut = p->m_portPath;
  if (guidTextOut) *guidTextOut = formatUsbGuid(p->m_portGuid);
  return 1;
}

void CStimUsbPort::fillPortCombo(CComboBox& combo, CString* pathOut, CString* guidTextOut) {
  combo.ResetContent();
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    CMeUsbPort* p = port(i);
    if (!p) continue;
    CString item;
    item.Format("PA%d %s\n", static_cast<int>(i + 1), p->m_portName);
    combo.AddString(item);
    if (i == m_selected) {
      if (pathOut) *pathOut = p->m_portPath;
      if (guidTextOut) *guidTextOut = formatUsbGuid(p->m_portGuid);
    }
  }
  // With no selection this passes -1, which clears the combo box.
  combo.SetCurSel(m_selected);
}

int CStimUsbPort::removeDuplicatedPorts() {
  // A later record that agrees with an earlier one in every compared field is a duplicate and
  // goes; records that differ are distinct ports and stay.
  CMeUsbPort* selected = port(m_selected);
  for (INT_PTR j = 0; j < GetSize(); ++j) {
    CMeUsbPort* a = port(j);
    if (!a) continue;
    for (INT_PTR k = j + 1; k < GetSize();) {
      CMeUsbPort* b = port(k);
      bool same = false;
      if (b && a->m_controllerName == b->m_controllerName && a->m_controllerPath == b->m_controllerPath &&
          sameGuid(a->m_controllerGuid, b->m_controllerGuid) && a->m_hubName == b->m_hubName &&
          a->m_hubPath == b->m_hubPath) {
        a->m_hubGuid = b->m_hubGuid;
        // Two overrides are compared without regard to case, and two missing ones agree. One
        // present and one missing count as different, even if the present one is empty.
        bool overridesSame = (a->m_pPathOverride && b->m_pPathOverride)
                                 ? a->m_pPathOverride->CompareNoCase(*b->m_pPathOverride) == 0
                                 : (!a->m_pPathOverride && !b->m_pPathOverride);
        same = a->m_portName == b->m_portName && a->m_portPath == b->m_portPath &&
               sameGuid(a->m_portGuid, b->m_portGuid) && overridesSame;
      }
      if (same) {
        // Must come before the delete, or the selection would lead to a freed record.
        if (selected == b) selected = a;
        delete b;
        // k stays put because the next record slides into its place; advancing would skip it.
        RemoveAt(k);
      } else {
        ++k;
      }
    }
  }
  // The selection follows its record (or the earlier copy that it duplicated).
  if (selected)
    for (INT_PTR i = 0; i < GetSize(); ++i)
      if (GetAt(i) == selected) m_selected = static_cast<int>(i);
  return static_cast<int>(GetSize());
}

int CStimUsbPort::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kListTag) << static_cast<int>(kVersion) << m_selected << static_cast<long long>(GetSize());
    for (INT_PTR i = 0; i < GetSize(); ++i) {
      CMeUsbPort* p = port(i);
      // A null entry is stored as the flag 0 alone, so the count still matches the number of
      // flags. On loading it is dropped.
      ar << static_cast<int>(p ? 1 : 0);
      if (p) p->serialize(ar);
    }
    ar << static_cast<int>(m_pTemplate ? 1 : 0);
    if (m_pTemplate) m_pTemplate->serialize(ar);
    return 1;
  }
  // An archive error goes to the caller, with the records read so far in the list.
  CString tag;
  ar >> tag;
  int version = 0;
  // The version is read only behind the right tag, so nothing more is taken from a foreign
  // archive. The present list stays intact until both have matched.
  if (tag == CString(kListTag)) ar >> version;
  if (tag != CString(kListTag) || version != kVersion) {
    AfxMessageBox("CStimUsbPort9File:: wrong file format!", MB_OK);
    return 0;
  }
  removeAllPorts();
  deleteTemplate();
  // Read after removeAllPorts, which would otherwise reset it to -1.
  ar >> m_selected;
  long long n = 0;
  ar >> n;
  // Every entry takes at least its 4-byte present flag: a count beyond the data ends the archive.
  if (n > 0) ar.RequireHold(n, 4);
  for (long long i = 0; i < n; ++i) {
    int present = 0;
    ar >> present;
    if (present != 1) continue;
    // Owned locally until it is complete, so an archive exception frees this record and leaves the
    // earlier ones in the list.
    auto rec = std::make_unique<CMeUsbPort>();
    // A record whose block is refused is kept as far as it was read.
    rec->serialize(ar);
    Add(rec.release());
  }
  int templ = 0;
  ar >> templ;
  if (templ == 1) {
    // Stored in the member before reading, so the list's destructor still frees it if the archive
    // throws.
    m_pTemplate = new CMeUsbPort;
    m_pTemplate->serialize(ar);
  }
  return 1;
}
