// The USB port records and their list: adding from the template, selection, the combo box,
// duplicates, and the archives against the golden bytes of scripts/make_usb_trig_fixtures.py.
#include "acquisition/ports/usb_port_trig/MeUsbPort.h"

#include "afx/File.h"
#include "afx/MessageBox.h"
#include "afxui/Controls.h"
#include "afxui/WndClass.h"

#include "testsupport/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/UsbTrigFixtures.inc"

namespace {

// Collects message box texts as UTF-8 and answers IDOK, so a refused archive does not stop the
// test at a box. The handler captures this, so it has to be removed before the object goes; the
// destructor puts the previous handler back, which lets such objects nest.
class Boxes {
 public:
  Boxes() {
    m_prev = AfxSetMessageBoxHandler([this](const CString& t, UINT) {
      texts.push_back(t.toUtf8());
      return IDOK;
    });
  }
  ~Boxes() { AfxSetMessageBoxHandler(m_prev); }
  std::vector<std::string> texts;

 private:
  AfxMessageBoxHandler m_prev;
};

// The controller and the hub share this GUID while the port has another, so a port GUID written to
// or read from the wrong field changes the result.
const GUID kClassGuid{0x36fc9e60, 0xc465, 0x11cf, {0x80, 0x56, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const GUID kPortGuid{0xa5dcbf10, 0x6530, 0x11d2, {0x90, 0x1f, 0x00, 0xc0, 0x4f, 0xb9, 0x51, 0xed}};

// Returns the bytes that an object's serialize writes.
template <class T>
std::vector<BYTE> store(T& obj) {
  CMemFile f;
  {
    CArchive ar(&f, CArchive::store);
    EXPECT_EQ(obj.serialize(ar), 1);
    // Close flushes the archive's buffer into the file; without it Detach could miss the last
    // bytes.
    ar.Close();
  }
  return f.Detach();
}

// Returns what serialize returns, 1 for loaded and 0 for refused, and lets a CArchiveException
// pass to the caller, which the tests of cut data rely on.
template <class T>
int load(T& obj, const unsigned char* data, size_t n) {
  // CMemFile takes a writable buffer, hence the cast; the archive on it is opened for loading and
  // does not write to the fixture.
  CMemFile f(const_cast<unsigned char*>(data), n);
  CArchive ar(&f, CArchive::load);
  return obj.serialize(ar);
}

template <size_t N>
std::vector<BYTE> bytes(const unsigned char (&a)[N]) {
  return std::vector<BYTE>(a, a + N);
}

// Leaves m_pPathOverride as it is, so a caller that wants an override sets it separately.
void fillRecord(CMeUsbPort& r, const char* portName, const char* portPath, const GUID& portGuid) {
  r.m_controllerName = "xHCI Controller";
  r.m_controllerPath = "0000:00:14.0";
  r.m_controllerGuid = kClassGuid;
  r.m_hubName = "Root Hub";
  r.m_hubPath = "usb1";
  r.m_hubGuid = kClassGuid;
  r.m_portName = portName;
  r.m_portPath = portPath;
  r.m_portGuid = portGuid;
}

// The list that the fixture kStimUsbPortList holds, with the absent entries 1 and 3.
void fillFixtureList(CStimUsbPort& list) {
  auto* a = new CMeUsbPort;
  fillRecord(*a, "Port1", "1-1", kPortGuid);
  a->m_pPathOverride = std::make_unique<CString>("1-1.4");
  auto* b = new CMeUsbPort;
  // The accented letter lies outside ASCII and checks that names are stored as wide text. The zero
  // GUID makes this record differ from the first in that field too.
  fillRecord(*b, "Port2 \u00e9", "1-2", GUID{});
  list.Add(a);
  list.Add(nullptr);
  list.Add(b);
  list.Add(nullptr);
  // Index 1 is a null entry here. The number is stored as it stands, and once the gaps close on
  // loading the same index means the Port2 record.
  list.m_selected = 1;
  list.m_pTemplate = new CMeUsbPort;
  list.m_pTemplate->m_controllerName = "xHCI Controller";
  list.m_pTemplate->m_controllerPath = "0000:00:14.0";
  list.m_pTemplate->m_controllerGuid = kClassGuid;
}

}  // namespace

TEST(MeUsbPort, AddPortStartsFromTheTemplateAndSelectsTheNewRecord) {
  CStimUsbPort list;
  // With neither a path nor a GUID there is nothing to identify a port by, so no record is made
  // and the list stays empty.
  EXPECT_EQ(list.addPort(nullptr, nullptr), nullptr);
  EXPECT_EQ(list.GetSize(), 0);
  ASSERT_EQ(list.resetTemplate(u"0000:00:14.0", &kClassGuid), 1);
  list.m_pTemplate->m_hubName = "Root Hub";
  list.m_pTemplate->m_portGuid = kPortGuid;
  list.m_pTemplate->m_pPathOverride = std::make_unique<CString>("old");
  // A first record is added so that the next one gets index 1, which tells the selection of the
  // new record apart from a fixed 0.
  list.addPort(u"1-9", nullptr);
  CMeUsbPort* p = list.addPort(u"1-2", nullptr);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(list.m_selected, 1);
  EXPECT_EQ(p->m_controllerPath, CString("0000:00:14.0"));
  EXPECT_EQ(p->m_controllerGuid, kClassGuid);
  EXPECT_EQ(p->m_hubName, CString("Root Hub"));
  EXPECT_EQ(p->m_portPath, CString("1-2"));
  // A null GUID argument keeps the template's GUID, while the path that was given replaces the
  // template's.
  EXPECT_EQ(p->m_portGuid, kPortGuid);
  ASSERT_NE(p->m_pPathOverride, nullptr);
  EXPECT_EQ(*p->m_pPathOverride, CString("old"));  // a copy of the template's

  // resetTemplate empties everything but what it is given.
  list.resetTemplate(nullptr, nullptr);
  EXPECT_TRUE(list.m_pTemplate->m_controllerPath.IsEmpty());
  EXPECT_EQ(list.m_pTemplate->m_portGuid, GUID{});
  EXPECT_EQ(list.m_pTemplate->m_pPathOverride, nullptr);
  CMeUsbPort* g = list.addPort(nullptr, &kPortGuid);
  EXPECT_TRUE(g->m_portPath.IsEmpty());
  ASSERT_NE(g->m_pPathOverride, nullptr);  // copied from a template without one: an empty text
  EXPECT_TRUE(g->m_pPathOverride->IsEmpty());
  EXPECT_EQ(g->openPath(), CString(""));
}

// Adding selects the last record, so the cases start from selection 2.
TEST(MeUsbPort, SelectionOutsideTheListChangesNothing) {
  CStimUsbPort list;
  list.addPort(u"1-1", &kPortGuid);
  list.Add(nullptr);
  list.addPort(u"1-3", nullptr);
  CString path = "x", guid = "y";
  struct Case {
    int index;
    int result;
    int selected;
    const char* path;
    const char* guid;
  };
  // The order of the rows matters, because path and guid carry over from one to the next. Row 3
  // makes them 1-1 and its GUID, and row 4 expects exactly these values, since a null record is
  // selected without writing to them.
  const Case cases[] = {
      {3, 0, 2, "x", "y"},
      {-1, 0, 2, "x", "y"},
      {0, 1, 0, "1-1", "a5dcbf10-6530-11d2-901f-00c04fb951ed"},
      {1, 1, 1, "1-1", "a5dcbf10-6530-11d2-901f-00c04fb951ed"},  // a null record: outputs untouched
      {2, 1, 2, "1-3", "00000000-0000-0000-0000-000000000000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(list.selectPort(c.index, &path, &guid), c.result) << c.index;
    EXPECT_EQ(list.m_selected, c.selected) << c.index;
    EXPECT_EQ(path, CString(c.path)) << c.index;
    EXPECT_EQ(guid, CString(c.guid)) << c.index;
  }
  EXPECT_EQ(list.removeAllPorts(), 1);
  EXPECT_EQ(list.m_selected, -1);
  EXPECT_EQ(list.selectedPort(), nullptr);
}

TEST(MeUsbPort, PortInfoHasNineLabelledLines) {
  CMeUsbPort r;
  const char* zero = "00000000-0000-0000-0000-000000000000";
  CString expect = CString("Controller Name:\nController Path:\nController GUID:") + zero +
                   "\nHub Name:\nHub Path:\nHub GUID:" + zero + "\nPort Name:\nPort Path:\nPort GUID:" + zero + "\n";
  EXPECT_EQ(r.getPortInfo(), expect);
  fillRecord(r, "P", "1-4", kPortGuid);
  // Finding both labels with their values in one piece shows that the port fields come last and
  // are not swapped with those of the hub or the controller.
  EXPECT_NE(r.getPortInfo().Find(CString("Port Path:1-4\nPort GUID:a5dcbf10-6530-11d2-901f-00c04fb951ed\n")), -1);
}

TEST(MeUsbPort, ComboListsNonNullRecordsAndSelectsTheSelectedItem) {
  // The combo box is a child window and needs a parent; this popup is there for that alone.
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), CString("ports").GetString(), WS_POPUP, 0, 0, 200, 200,
                            nullptr, 0));
  CComboBox combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 0, 100, 200), &host, 1));
  // This item has to be gone afterwards: the count of 2 below shows that filling empties the box
  // first.
  combo.AddString(CString("stale"));
  CStimUsbPort list;
  CMeUsbPort* a = list.addPort(u"1-1", nullptr);
  a->m_portName = "A";
  CMeUsbPort* b = list.addPort(u"1-2", &kPortGuid);
  b->m_portName = "B";
  CString path, guid;
  // One call fills the box, selects the item of the selected record and hands out that record's
  // path and GUID.
  list.fillPortCombo(combo, &path, &guid);
  ASSERT_EQ(combo.GetCount(), 2);
  CString item;
  combo.GetLBText(0, item);
  EXPECT_EQ(item, CString("PA1 A\n"));
  combo.GetLBText(1, item);
  EXPECT_EQ(item, CString("PA2 B\n"));
  EXPECT_EQ(combo.GetCurSel(), 1);
  EXPECT_EQ(path, CString("1-2"));
  EXPECT_EQ(guid, CString("a5dcbf10-6530-11d2-901f-00c04fb951ed"));
}

TEST(MeUsbPort, RemoveDuplicatedPortsKeepsDistinctPortsAndDropsRepeats) {
  CStimUsbPort list;
  // The parameter may be called override, because C++ gives that word its special meaning only
  // after a member function's declarator.
  auto add = [&list](const char* path, const char* override) {
    auto* r = new CMeUsbPort;
    fillRecord(*r, "P", path, kPortGuid);
    if (override) r->m_pPathOverride = std::make_unique<CString>(override);
    list.Add(r);
    return r;
  };
  CMeUsbPort* first = add("1-1", nullptr);
  add("1-2", nullptr);                    // another port: stays
  add("1-1", nullptr);                    // repeats the first: goes
  CMeUsbPort* ov = add("1-1", "1-1.4");   // with an override the first lacks: stays
  add("1-1", "1-1.4");                    // repeats the previous one: goes
  add("1-1", "1-1.4");                    // and again
  list.Add(nullptr);                      // absent entries are no records to compare
  list.m_selected = 4;                    // a repeat of `ov`: the selection moves to it
  // Of the 7 entries those at 2, 4 and 5 go, and the result is the 4 that are left, not the 3
  // removed.
  EXPECT_EQ(list.removeDuplicatedPorts(), 4);
  ASSERT_EQ(list.GetSize(), 4);
  // Pointers are compared, not contents: the first record of each group of equals has to survive
  // as the same object, so pointers to it stay good.
  EXPECT_EQ(list.port(0), first);
  EXPECT_EQ(list.port(1)->m_portPath, CString("1-2"));
  EXPECT_EQ(list.port(2), ov);
  EXPECT_EQ(list.port(3), nullptr);
  // The selected repeat at 4 stood for ov at 3, and ov moved to 2 when the entry before it was
  // removed.
  EXPECT_EQ(list.m_selected, 2);
}

TEST(MeUsbPort, RecordArchivesMatchGoldenBytes) {
  CMeUsbPort a;
  fillRecord(a, "Port1", "1-1", kPortGuid);
  a.m_pPathOverride = std::make_unique<CString>("1-1.4");
  EXPECT_EQ(store(a), bytes(kMeUsbPortWithOverride));
  CMeUsbPort b;
  fillRecord(b, "Port2 \u00e9", "1-2", GUID{});
  EXPECT_EQ(store(b), bytes(kMeUsbPortPlain));

  CMeUsbPort back;
  ASSERT_EQ(load(back, kMeUsbPortWithOverride, sizeof kMeUsbPortWithOverride), 1);
  EXPECT_EQ(back.getPortInfo(), a.getPortInfo());
  ASSERT_NE(back.m_pPathOverride, nullptr);
  EXPECT_EQ(*back.m_pPathOverride, CString("1-1.4"));
  // The override wins over m_portPath, which is 1-1 in this record.
  EXPECT_EQ(back.openPath(), CString("1-1.4"));
  // Loads into the same object on purpose, so that the override from the previous load is there to
  // be dropped.
  ASSERT_EQ(load(back, kMeUsbPortPlain, sizeof kMeUsbPortPlain), 1);
  EXPECT_EQ(back.m_pPathOverride, nullptr);  // the old override is gone
  EXPECT_EQ(back.m_portName, CString("Port2 \u00e9"));

  // An empty override is stored with flag 1 and 0 bytes and comes back as none.
  CMeUsbPort e;
  e.m_portPath = "1-3";
  e.m_pPathOverride = std::make_unique<CString>();
  EXPECT_EQ(store(e), bytes(kMeUsbPortEmptyOverride));
  CMeUsbPort eb;
  ASSERT_EQ(load(eb, kMeUsbPortEmptyOverride, sizeof kMeUsbPortEmptyOverride), 1);
  EXPECT_EQ(eb.m_pPathOverride, nullptr);

  Boxes boxes;
  CMeUsbPort keep;
  keep.m_portPath = "kept";
  EXPECT_EQ(load(keep, kMeUsbPortOtherVersion, sizeof kMeUsbPortOtherVersion), 0);
  EXPECT_EQ(load(keep, kStimUsbPortList, sizeof kStimUsbPortList), 0);  // another tag
  // The two texts differ by a blank after the colons: the one without it reports another version,
  // the one with it another tag. Both are refused before any field of the record changes.
  EXPECT_EQ(boxes.texts, (std::vector<std::string>{"CMeUsbPort9File::wrong file format!",
                                                   "CMeUsbPort9File:: wrong file format!"}));
  EXPECT_EQ(keep.m_portPath, CString("kept"));
}

// A record whose block is refused stays in the list as far as it was read, and the load goes on;
// a present flag other than 1 brings no record.
TEST(MeUsbPort, ARefusedRecordIsKeptAsFarAsItWasRead) {
  Boxes boxes;
  testsupport::Bytes list;
  // The header holds tag, version, selection 1 and an entry count of 3.
  list.str("STIM_USB_PORT").i32(CStimUsbPort::kVersion).i32(1).i64(3);
  // Flag 2 brings no record. Flag 1 brings one whose version is refused, and reading goes on right
  // after that version. The first 0 is the third entry and the last 0 says that there is no
  // template.
  list.i32(2).i32(1).str("ME_USB_PORT").i32(CMeUsbPort::kVersion + 1).i32(0).i32(0);
  CStimUsbPort back;
  back.addPort(u"old", nullptr);
  ASSERT_EQ(load(back, list.b.data(), list.b.size()), 1);
  ASSERT_EQ(back.GetSize(), 1);
  EXPECT_TRUE(back.port(0)->m_portPath.IsEmpty());
  // The stored selection is taken over unchecked against the size, here 1 in a list of one record.
  EXPECT_EQ(back.m_selected, 1);
  EXPECT_EQ(back.m_pTemplate, nullptr);
  EXPECT_EQ(boxes.texts, std::vector<std::string>{"CMeUsbPort9File::wrong file format!"});
}

TEST(MeUsbPort, ListArchiveMatchesGoldenBytesAndClosesUpAbsentEntries) {
  CStimUsbPort list;
  fillFixtureList(list);
  EXPECT_EQ(store(list), bytes(kStimUsbPortList));

  CStimUsbPort back;
  back.addPort(u"old", nullptr);
  ASSERT_EQ(load(back, kStimUsbPortList, sizeof kStimUsbPortList), 1);
  ASSERT_EQ(back.GetSize(), 2);
  EXPECT_EQ(back.m_selected, 1);  // as stored, although the entries closed up
  EXPECT_EQ(back.port(0)->m_portName, CString("Port1"));
  EXPECT_EQ(*back.port(0)->m_pPathOverride, CString("1-1.4"));
  EXPECT_EQ(back.port(1)->m_portPath, CString("1-2"));
  ASSERT_NE(back.m_pTemplate, nullptr);
  EXPECT_EQ(back.m_pTemplate->m_controllerGuid, kClassGuid);

  Boxes boxes;
  // The version is compared before the list is emptied, so the two records loaded above are still
  // there.
  EXPECT_EQ(load(back, kStimUsbPortOtherVersion, sizeof kStimUsbPortOtherVersion), 0);
  EXPECT_EQ(boxes.texts, std::vector<std::string>{"CStimUsbPort9File:: wrong file format!"});
  EXPECT_EQ(back.GetSize(), 2);
}

TEST(MeUsbPort, CutListsThrowWithWhatWasReadAndHugeCountsAreNotAllocated) {
  Boxes boxes;
  const auto good = bytes(kStimUsbPortList);
  // Tag ("STIM_USB_PORT" in 4 + 26 bytes) and version come first; after them the list is emptied.
  const size_t headerEnd = 30 + 4;
  // Tries every possible cut, from no bytes at all to one byte short; each has to end in an
  // exception, not in a short list that passes for complete.
  for (size_t n = 0; n < good.size(); ++n) {
    CStimUsbPort list;
    list.addPort(u"kept", nullptr);
    ASSERT_THROW(load(list, good.data(), n), CArchiveException) << n;
    if (n < headerEnd) {
      ASSERT_EQ(list.GetSize(), 1) << n;
      EXPECT_EQ(list.port(0)->m_portPath, CString("kept")) << n;
    } else {
      // The data holds two real records, so no cut can leave more, and the old one must be gone
      // once the header has been accepted.
      ASSERT_LE(list.GetSize(), 2) << n;
      for (INT_PTR i = 0; i < list.GetSize(); ++i) EXPECT_NE(list.port(i)->m_portPath, CString("kept")) << n;
    }
  }
  // The record count (after tag, version and selection) set far beyond the data ends the archive;
  // a negative one reads no entry, and the next flag is taken as the template's.
  const size_t countAt = headerEnd + 4;
  // 5 is just one more than the 4 stored entries: the template is then read as the fifth entry,
  // and the data ends where the template's own flag should follow. The huge value would exhaust
  // memory if the list were sized from the count.
  for (long long huge : {0x7fffffffffffffffLL, 5LL}) {
    auto bad = good;
    std::memcpy(bad.data() + countAt, &huge, 8);
    CStimUsbPort list;
    EXPECT_THROW(load(list, bad.data(), bad.size()), CArchiveException) << huge;
  }
  {
    auto bad = good;
    const long long negative = -1;
    std::memcpy(bad.data() + countAt, &negative, 8);
    CStimUsbPort list;
    EXPECT_EQ(load(list, bad.data(), bad.size()), 1);
    EXPECT_EQ(list.GetSize(), 0);
    ASSERT_NE(list.m_pTemplate, nullptr);
    // With no entries read, the flag and record of entry 0 are taken for the template, which is
    // why it is called Port1. The bytes after it stay unread.
    EXPECT_EQ(list.m_pTemplate->m_portName, CString("Port1"));
  }
  CMeUsbPort rec;
  auto r = bytes(kMeUsbPortWithOverride);
  // The override comes last in the record as an 8-byte count and its text, so the count starts 18
  // bytes before the end.
  const size_t overrideCountAt = r.size() - 10 - 8;  // "1-1.4" is 10 bytes
  // 11 asks for a single byte more than the 10 present and throws like the huge count, while a
  // negative count is refused with result 0.
  for (long long huge : {0x4000000000000000LL, -2LL, 11LL}) {
    auto bad = r;
    std::memcpy(bad.data() + overrideCountAt, &huge, 8);
    if (huge < 0)
      EXPECT_EQ(load(rec, bad.data(), bad.size()), 0) << huge;
    else
      EXPECT_THROW(load(rec, bad.data(), bad.size()), CArchiveException) << huge;
    // The same record is used for all three loads and its path stays empty, so the fields are set
    // after the whole block has been read, not along the way.
    EXPECT_TRUE(rec.m_portPath.IsEmpty());
  }
}
