// The paradigm log: the event lines of the item layer, the run file made exclusively and written
// line by line, the footer with the duration, the settings archive and the log window.
#include "stimulus/items/stimulus_general/StimLog.h"

#include "ItemTestSupport.h"
#include "stimulus/items/stimulus_general/DlgSetupLogfile.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"
#include "ui/DlgRichInfo.h"
#include "ui/RichInfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <thread>

using itemtest::JumpClock;
using itemtest::RunStateGuard;
using itemtest::TestItem;
using testsupport::Bytes;

namespace {

// The local time the log sees, for the scope.
struct FixedLocalTime {
  // saved takes the current hook in the initializer list, before set() replaces it, so the
  // destructor can restore whatever was there. The installed lambda captures this, so the object
  // has to stay where it was built for as long as its hook is in place.
  explicit FixedLocalTime(StimLogLocalTime t) : saved(CStimLog::s_localNow) { set(t); }
  ~FixedLocalTime() { CStimLog::s_localNow = saved; }
  void set(StimLogLocalTime t) {
    now = t;
    // The hook reads now on each call, so a test can move the time between the start and the end
    // of a run by calling set() again.
    CStimLog::s_localNow = [this] { return now; };
  }
  StimLogLocalTime now;
  std::function<StimLogLocalTime()> saved;
};

// calendar is passed separately and not checked against the date fields, which lets a test give
// the two independent values.
StimLogLocalTime at(int y, int mo, int d, int h, int mi, int s, int ms, int64_t calendar) {
  StimLogLocalTime t;
  t.year = y, t.month = mo, t.day = d, t.hour = h, t.minute = mi, t.second = s, t.millisecond = ms;
  t.calendar = calendar;
  return t;
}

// A file's UTF-16LE text.
CString utf16File(const std::string& path) {
  // A byte order mark would not be skipped here: it would appear as the first character and make a
  // comparison with the log text fail.
  const std::vector<unsigned char> bytes = testsupport::readFileBytes(path);
  std::u16string u;
  // The low byte comes first in each pair. The bound i + 1 copes with an empty file and leaves out
  // a last unpaired byte.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) u.push_back(static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8));
  return CString(u);
}

// directory_iterator gives its entries in no fixed order, so the names are sorted before a test
// compares them with a list.
std::vector<std::string> filesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Opens protected parts of the log to the tests: the window object, openLogFile() and, through
// setup(), the three settings.
class ExposedLog : public CStimLogqv {
 public:
  using CStimLog::m_pRichInfo;
  // Assigns the settings directly, so a test needs no setup dialog to get a recording log.
  void setup(const CString& folder, const CString& name, bool record) {
    m_strFolder = folder;
    m_strFileName = name;
    m_bRecordLogFile = record;
  }
  using CStimLog9File::openLogFile;
};

// The header for caption "cap" begun at the fixed time 2026-12-17 9:05:07. Numbers are not padded
// here, unlike in the file name, and the milliseconds do not appear.
const CString kHeader("\n*** Quillon Start:cap ***\n Year Month Day Hour Minute Second: 2026 12 17 9 5 7 \n\n");

}  // namespace

// Each line shows its time and the distances to the latest stimulus, interval or response. Before
// the first of a kind, the distance counts from the begin at 10000 ms. A null time pointer means
// the current clock time; a given pointer overrides it, so times may run backwards and distances
// may be negative.
TEST(StimLogLines, StimulusIntervalAndResponseLines) {
  RunStateGuard state;
  JumpClock clock(10'000'000);
  afx::ScopedClock use(clock);
  FixedLocalTime local(at(2026, 12, 17, 9, 5, 7, 123, 1797500707));
  ExposedLog log;
  // Folder and name stay empty, yet the begin below still has to return 1; the lines are checked
  // in the log's own text.
  log.setup(CString(), CString(), true);
  CStimPara6log::setStimLogqv(&log);
  TestItem item;
  item.setStimName(CString("S1"));
  ASSERT_EQ(CStimPara6log::logRecordBegin(CString("cap")), 1);
  DWORD t = 10500;
  EXPECT_EQ(item.logRecordStim(&t), 1);
  t = 11000;
  EXPECT_EQ(item.logRecordStimBP(&t), 1);
  // The clock goes from 10000 to 11200 ms. The interval line then has IS 200 (11200 - 11000, the
  // second stimulus) and II 1200 (11200 - 10000, the begin).
  clock.advanceUs(1'200'000);
  EXPECT_EQ(item.logRecordIntvl(nullptr), 1);
  clock.advanceUs(100'000);
  EXPECT_EQ(CStimPara6log::logRecordResponse(CString("Key"), nullptr), 1);
  // The response at 11250 lies before the one at 11300, so RR is -50, while SR 250 and IR 50 count
  // from 11000 and 11200.
  t = 11250;
  EXPECT_EQ(CStimPara6log::logRecordResponse(CString("Mouse"), &t), 1);
  t = 11400;
  EXPECT_EQ(item.logRecordIntvlBP(&t), 1);
  // The clock now stands at 11350, before the interval logged at 11400: the last line gets SI -50,
  // and SS 350 from the stimulus at 11000.
  clock.advanceUs(50'000);
  EXPECT_EQ(item.logRecordStim(nullptr), 1);
  EXPECT_EQ(log.getLogText(),
            kHeader + CString("S1 Time: 10500 SS: 500 SI: 500 Trg->NT1->1 PP1->1  \n") +
                CString("\n S1 Time: 11000 SS: 500 SI: 1000 Trg->NT1->1 PP1->1  \n") +
                CString("S1 Intvl: 11200  IS: 200 II: 1200 \n") +
                CString("Key Response: 11300 SR: 300 IR: 100 RR: 1300  \n") +
                CString("Mouse Response: 11250 SR: 250 IR: 50 RR: -50 \n") +
                CString("\nS1 Intvl: 11400 IS: 400 II: 200 \n") +
                CString("S1 Time: 11350  SS: 350 SI: -50 Trg->NT1->1 PP1->1  \n"));
}

// Covers two states: no log set at all, and a log whose recording switch is still off. Begin and
// end return 0 in both, whereas the line calls return 1 although they write nothing, so their
// result does not tell whether a line was logged.
TEST(StimLogLines, NothingIsWrittenWithoutARecordingLog) {
  RunStateGuard state;
  TestItem item;
  DWORD t = 5;
  for (int withLog = 0; withLog < 2; ++withLog) {
    SCOPED_TRACE(withLog);
    CStimLogqv log;
    CStimPara6log::setStimLogqv(withLog ? &log : nullptr);
    EXPECT_EQ(CStimPara6log::isLogRecording(), 0);
    // The return value tells whether there was a log to switch: 0 in the first pass, 1 in the
    // second.
    EXPECT_EQ(CStimPara6log::setLogRecording(false), withLog);
    EXPECT_EQ(CStimPara6log::logRecordBegin(CString("x")), 0);
    EXPECT_EQ(item.logRecordStim(&t), 1);
    EXPECT_EQ(item.logRecordIntvl(nullptr), 1);
    EXPECT_EQ(CStimPara6log::logRecordResponse(CString("k"), &t), 1);
    EXPECT_EQ(CStimPara6log::logRecordEnd(CString("x")), 0);
    EXPECT_EQ(log.getLogText(), CString());
  }
}

// The run's file is made at the start of the run under a name that no other file has; each line
// is in it as soon as it is logged; the end completes and closes it.
TEST(StimLogFile, TheRunFileIsWrittenLineByLine) {
  RunStateGuard state;
  JumpClock clock(10'000'000);
  afx::ScopedClock use(clock);
  testsupport::TempDir dir;
  FixedLocalTime local(at(2026, 12, 17, 9, 5, 7, 123, 1797500707));
  ExposedLog log;
  log.setup(CString(dir.path().c_str()), CString("run.doc"), true);
  CStimPara6log::setStimLogqv(&log);
  TestItem item;
  item.setStimName(CString("S1"));
  ASSERT_EQ(CStimPara6log::logRecordBegin(CString("cap")), 1);
  // The ".doc" of the setting is taken off, the stamp is added as year, month, day, hour, minute,
  // second and three digits of milliseconds, and ".doc" is put back.
  const std::string path = dir.path() + "/run20261217090507123.doc";
  EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"run20261217090507123.doc"});
  EXPECT_EQ(log.getFilePath(), CString(path.c_str()));
  // The file is read while the log still has it open, so the header must already have been
  // flushed. It starts straight with the text.
  EXPECT_EQ(utf16File(path), kHeader);
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // Only the owner may read and write the file.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  DWORD t = 10500;
  item.logRecordStim(&t);
  EXPECT_EQ(utf16File(path), log.getLogText());

  // The end comes 55 seconds after the begin, both in the fields (9:05:07 to 9:06:02) and in the
  // calendar count (1797500707 to 1797500762).
  local.set(at(2026, 12, 17, 9, 6, 2, 5, 1797500762));
  ASSERT_EQ(CStimPara6log::logRecordEnd(CString("cap")), 1);
  const CString text = log.getLogText();
  EXPECT_EQ(utf16File(path), text);
  const CString footer =
            CString("\n\n***Quillon Complete:cap***\n Year Month Day Hour Minute Second: 2026 12 17 9 6 2 \n") +
                CString("\n\n***Duration for cap***\n Year Month Day Hour Minute Second: 0 0 0 0 0 55 \n") +
                CString("\n SS: stimulus-stimulus duration; SI: stimulus-interval duration \n") +
                CString("\n IS: interval-stimulus duration; II: interval-interval duration \n") +
                CString("\n SR: stimulus-response duration; IR: interval-response duration; RR: response-response "
                        "duration \n");
  // Only the tail is compared, since the header and the stimulus line come before the footer.
  EXPECT_EQ(text.Right(footer.GetLength()), footer);
  // Closed: what is logged after the run stays out of the file.
  log.appendText(CString("late"));
  EXPECT_EQ(utf16File(path), text);

  // A second run with the same stamp gets its own file; the first stays as it was.
  local.set(at(2026, 12, 17, 9, 5, 7, 123, 1797500707));
  ASSERT_EQ(CStimPara6log::logRecordBegin(CString("cap")), 1);
  EXPECT_EQ(CStimPara6log::logRecordEnd(CString("cap")), 1);
  // The clash is resolved by "_2" before the extension. In the sorted list '.' comes before '_',
  // so the first run's file stays first.
  EXPECT_EQ(filesIn(dir.path()),
            (std::vector<std::string>{"run20261217090507123.doc", "run20261217090507123_2.doc"}));
  EXPECT_EQ(utf16File(path), text);
}

// Preparing the log makes no file: a log set up but never run leaves the folder empty. A log
// that cannot write there asks whether to set it up.
TEST(StimLogFile, PreparingMakesNoFileAndABadFolderAsks) {
  testsupport::TempDir dir;
  ExposedLog log;
  log.setup(CString(dir.path().c_str()), CString("run"), true);
  // The result 1 says that the folder can be used, and the empty folder below shows that no trial
  // file is left in it.
  EXPECT_EQ(log.openLogFile(), 1);
  EXPECT_TRUE(filesIn(dir.path()).empty());

  testsupport::MessageBoxRecorder boxes;
  // One answer is queued for each expected question. With "No" the call gives up and returns 0.
  boxes.answer(IDNO);
  log.setup(CString((dir.path() + "/missing").c_str()), CString("run"), true);
  EXPECT_EQ(log.openLogFile(), 0);
  // An empty folder is handled like a missing one: the same question, and 0 after "No".
  log.setup(CString(), CString("run"), true);
  boxes.answer(IDNO);
  EXPECT_EQ(log.openLogFile(), 0);
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.texts()[0], CString("Open stimulation log  file error, do you like to setup it?"));
  // The low four bits of a message box type hold the button set; the mask ignores icon and other
  // flags.
  EXPECT_EQ(boxes.types()[0] & 0xF, static_cast<UINT>(MB_YESNO));
}

// The end of a run writes the text even when recording was off (the callers check recording).
TEST(StimLogFile, EndWithoutRecordingStillWritesTheText) {
  testsupport::TempDir dir;
  FixedLocalTime local(at(2027, 3, 4, 5, 6, 7, 8, 1804136767));
  ExposedLog log;
  log.setup(CString(dir.path().c_str()), CString("a"), false);
  EXPECT_EQ(log.stimEnd(CString("c")), 0);  // no text: no file
  EXPECT_TRUE(filesIn(dir.path()).empty());
  // The log's own begin does not look at the recording switch, unlike logRecordBegin(), which
  // returns 0 when recording is off. It collects the header in memory and makes no file yet.
  ASSERT_EQ(log.stimBegin(CString("c")), 1);
  EXPECT_TRUE(filesIn(dir.path()).empty());
  ASSERT_EQ(log.stimEnd(CString("c")), 1);
  ASSERT_EQ(filesIn(dir.path()), std::vector<std::string>{"a20270304050607008.doc"});
  EXPECT_EQ(utf16File(dir.path() + "/a20270304050607008.doc"), log.getLogText());
}

TEST(StimLogFile, DurationIsTheCalendarDifference) {
  struct Case {
    StimLogLocalTime start, end;
    std::vector<int> fields;
  };
  // The expected fields follow from the date fields: 28 February to 1 March 2024 is 2 days because
  // of the leap day, and 17 December 8:00 to 16 January 9:30 is 30 days, 1 hour and 30 minutes,
  // not yet a month. The calendar counts of several rows do not match their dates. In the last row
  // the end lies before the start, which gives zeros instead of negative values.
  const Case cases[] = {
      {at(2026, 5, 1, 10, 59, 50, 0, 1000), at(2026, 5, 1, 11, 0, 10, 0, 1020), {0, 0, 0, 0, 0, 20}},
      {at(2027, 1, 31, 23, 59, 59, 0, 1000), at(2027, 2, 1, 0, 0, 1, 0, 1002), {0, 0, 0, 0, 0, 2}},
      {at(2024, 2, 28, 12, 0, 0, 0, 1000), at(2024, 3, 1, 12, 0, 0, 0, 2000), {0, 0, 2, 0, 0, 0}},
      {at(2026, 12, 17, 8, 0, 0, 0, 1000), at(2027, 1, 16, 9, 30, 0, 0, 2000), {0, 0, 30, 1, 30, 0}},
      {at(2025, 6, 1, 0, 0, 0, 0, 1000), at(2027, 7, 2, 0, 0, 0, 0, 9000), {2, 1, 1, 0, 0, 0}},
      {at(2026, 1, 1, 0, 0, 9, 0, 1009), at(2026, 1, 1, 0, 0, 0, 0, 1000), {0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    // The order is years, months, days, hours, minutes, seconds.
    int d[6];
    CStimLogqv::durationFields(c.start, c.end, d);
    EXPECT_EQ(std::vector<int>(d, d + 6), c.fields);
  }
}

TEST(StimLogFile, NamesDropDocAndArePadded) {
  ExposedLog log;
  struct Case {
    const char* folder;
    const char* name;
    const char* path;
  };
  // A separator is added only where the folder lacks one, and a backslash counts as one. Repeated
  // ".doc" endings all go: "x.doc.doc" becomes "x". The last three digits are milliseconds, so 6
  // is written as 006.
  const Case cases[] = {{"D:\\logs\\", "run.doc", "D:\\logs\\run20260102030405006.doc"},
                        {"/l", "run", "/l/run20260102030405006.doc"},
                        {"/l/", "x.doc.doc", "/l/x20260102030405006.doc"}};
  for (const Case& c : cases) {
    log.setup(CString(c.folder), CString(c.name), true);
    EXPECT_EQ(log.buildLogFileName(at(2026, 1, 2, 3, 4, 5, 6, 0)), CString(c.path));
  }
}

// Lines appended from several threads at once arrive whole.
TEST(StimLogFile, ConcurrentAppendsDoNotInterleave) {
  CStimLogqv log;
  std::vector<std::thread> threads;
  for (int k = 0; k < 4; ++k)
    threads.emplace_back([&log, k] {
      // One digit for k and three for i give each line the same 8 characters, newline included,
      // which the checks below rely on.
      for (int i = 0; i < 300; ++i) log.appendText(CString::Formatted("<%d:%03d>\n", k, i));
    });
  for (auto& t : threads) t.join();
  const std::string text = log.getLogText().toUtf8();
  EXPECT_EQ(text.size(), 4u * 300u * 8u);
  // Stepping by 8 has to meet a line start each time; a torn line would shift the pattern. The
  // order of the threads' lines is left open.
  for (size_t i = 0; i < text.size(); i += 8) {
    ASSERT_EQ(text[i], '<');
    ASSERT_EQ(text[i + 7], '\n');
  }
}

TEST(StimLogArchive, StoresLoadsAndRefuses) {
  Bytes golden;
  // The layout is tag, version, recording flag, file path, folder, file name and text. The text
  // holds a non-ASCII character, so the wide string form is covered too.
  golden.str("LOGFIELDATA").i32(20060922).u8(1).str("/l/r1.doc").str("/l/").str("r").str(u"t\u00e9xt");
  CStimLogqv log;
  ASSERT_EQ(testsupport::loadWith(golden.b, [&](CArchive& ar) { return log.serialize(ar); }), 1);
  EXPECT_TRUE(log.getRecordLogFile());
  EXPECT_EQ(log.getFilePath(), CString("/l/r1.doc"));
  EXPECT_EQ(log.getFolder(), CString("/l/"));
  EXPECT_EQ(log.getFileName(), CString("r"));
  EXPECT_EQ(log.getLogText(), CString(u"t\u00e9xt"));
  EXPECT_EQ(testsupport::storeWith([&](CArchive& ar) { return log.serialize(ar); }), golden.b);

  auto storedOf = [](CStimLogqv& l) { return testsupport::storeWith([&](CArchive& ar) { return l.serialize(ar); }); };
  // Cuts the record at every length short of the full one. The load has to throw without a message
  // box and leave the log as it was, so no field may be assigned before the whole record has been
  // read.
  for (size_t n = 0; n < golden.b.size(); ++n) {
    SCOPED_TRACE(n);
    testsupport::MessageBoxRecorder boxes;
    CStimLogqv other;
    other.appendText(CString("keep"));
    const auto before = storedOf(other);
    EXPECT_THROW(testsupport::loadWith(golden.cut(n).b, [&](CArchive& ar) { return other.serialize(ar); }),
                 CArchiveException);
    EXPECT_TRUE(boxes.texts().empty());
    EXPECT_EQ(storedOf(other), before);
  }
  // A wrong tag or version is a refusal, not a read error: the result is 0 with a message, and no
  // exception.
  for (const Bytes& bad : {Bytes().str("LOGFIELDATB").i32(20060922), Bytes().str("LOGFIELDATA").i32(20060921)}) {
    testsupport::MessageBoxRecorder boxes;
    CStimLogqv other;
    EXPECT_EQ(testsupport::loadWith(bad.b, [&](CArchive& ar) { return other.serialize(ar); }), 0);
    EXPECT_EQ(boxes.last(), CString("CStimLog9File:: wrong file format!"));
  }
}

TEST(StimLogWindow, ShowsTheTextOrHowToRecordOne) {
  ExposedLog log;
  // The window object exists only after the first showLogData(). With an empty log it shows
  // instructions in place of the text.
  EXPECT_EQ(log.showLogData(), 1);
  ASSERT_NE(log.m_pRichInfo, nullptr);
  EXPECT_EQ(log.m_pRichInfo->getInfo(),
            CString("No log data.\n To record log file:\n (1)File Menu->Setup Log File;\n (2)Click Setup file button "
                    "to define the fold and name;\n (3)Check the Record Log File"));
  ASSERT_NE(log.m_pRichInfo->window(), nullptr);
  EXPECT_EQ(log.m_pRichInfo->window()->m_szTitle, CString("Quillon Paradigm Log Data"));
  log.appendText(CString("line 1\n"));
  // The second call passes on the current text, which replaces the instructions.
  EXPECT_EQ(log.showLogData(), 1);
  EXPECT_EQ(log.m_pRichInfo->getInfo(), CString("line 1\n"));
}
