// The acquisition log: stamped file names that never collide or overwrite, UTF-16 log files,
// run records and durations, the settings archive against golden bytes, the profile entry, the
// application-data folders and the settings dialog.
#include "acquisition/common_hardware_measure/DlgLogConfigAcq.h"
#include "acquisition/common_hardware_measure/LogConfigAcqqv.h"

#include "afx/Archive.h"
#include "afx/Clock.h"
#include "afx/Exception.h"
#include "afx/File.h"
#include "afx/ProfileSettings.h"
#include "testsupport/Mutate.h"
#include "testsupport/TestSupport.h"
#include "ui/DlgRichInfo.h"
#include "ui/RichInfo.h"

#include "afx/MessageBoxTitle.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "acquisition/common_hardware_measure/tests/data/LogConfigArchiveFixture.inc"

// Reaches the protected and private operations of the log.
class CLogConfigAcqTestAccess {
 public:
  // The class stays outside the unnamed namespace because the log's classes grant access to the
  // global name; moved inside, it would be a different type and the calls to protected and private
  // methods would not compile.
  static int openLogFile(CLogConfigAcq09File& log) { return log.openLogFile(); }
  static int closeLogFile(CLogConfigAcq09File& log) { return log.closeLogFile(); }
  static int saveLog(CLogConfigAcq09File& log) { return log.saveLog(); }
  static int saveAs(CLogConfigAcq09File& log) { return log.saveAs(); }
  static int renewLogFile(CLogConfigAcq09File& log) { return log.renewLogFile(); }
  static int saveRecordLogFile(CLogConfigAcq09File& log) { return log.saveRecordLogFile(); }
  static int recordStimTime(CLogConfigAcqqv& log, CString& text) { return log.recordStimTime(text); }
  static int addInfo(CLogConfigAcqqv& log, const CString& text) { return log.addInfo(text); }
  static int addTime(CLogConfigAcqqv& log, DWORD t) { return log.addTime(t); }
};

namespace {

using A = CLogConfigAcqTestAccess;
namespace fs = std::filesystem;
using testsupport::clickButton;
using testsupport::checkOf;
using testsupport::setChecked;
using testsupport::textOf;
using testsupport::typeInto;

const char* const kWrongFormat = "CLogConfigAcq09File:: wrong file format!";
const char* const kOpenError = "Open stimulation log  file error, do you like to setup it?";

// Directory iteration has no defined order, so the names are sorted to make indexing and
// comparison repeatable. Subfolders would be listed as well, and a missing folder throws.
std::vector<std::string> filesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The text of a UTF-16LE file without byte-order mark.
CString utf16FileText(const std::string& path) {
  const auto bytes = testsupport::readFileBytes(path);
  EXPECT_EQ(bytes.size() % 2, 0u);
  std::u16string s;
  // Each pair is joined low byte first, so 0xB5 0x00 becomes U+00B5, the µ used in the tests. A
  // trailing odd byte is left out of the text, but the size check above has already failed the
  // test by then.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) s.push_back(static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8));
  return CString(s);
}

LogLocalTime at(int y, int mo, int d, int h, int mi, int s, int ms) {
  LogLocalTime t;
  t.year = y, t.month = mo, t.day = d, t.hour = h, t.minute = mi, t.second = s, t.millisecond = ms;
  return t;
}

int64_t localSeconds(int y, int mo, int d, int h, int mi, int s) {
  std::tm tm{};
  tm.tm_year = y - 1900, tm.tm_mon = mo - 1, tm.tm_mday = d, tm.tm_hour = h, tm.tm_min = mi, tm.tm_sec = s;
  // With -1, mktime works out for itself whether daylight saving applies on that date; a fixed 0
  // or 1 could shift the result by an hour. The fields above are offsets too: March 2024 is year
  // 124 and month 2.
  tm.tm_isdst = -1;
  return static_cast<int64_t>(std::mktime(&tm));
}

// A log whose folder and name point into a fresh folder.
struct LogRig {
  // The folder is declared before the log so that it outlives it: members are destroyed in reverse
  // order, and the log may still hold an open file in that folder.
  testsupport::TempDir dir;
  CLogConfigAcqqv log;
  LogRig() {
    log.m_strFolder = CString((dir.path() + "/").c_str());
    log.m_strFileName = CString("run.doc");
  }
};

TEST(LogConfigAcqNames, StampsAreZeroPaddedSoDifferentTimesNeverShareAName) {
  struct Case {
    const char* folder;
    const char* name;
    LogLocalTime t;
    const char* stem;
  } cases[] = {
      {"/logs/", "run.doc", at(2024, 3, 5, 9, 7, 12, 42), "/logs/run20240305090712042"},
      {"/logs", "run", at(2024, 3, 5, 9, 7, 12, 42), "/logs/run20240305090712042"},
      {"/logs/", "RUN.DOC", at(2024, 12, 31, 23, 59, 59, 999), "/logs/RUN20241231235959999"},
      {"/logs/", "a.document.doc", at(2024, 1, 1, 0, 0, 0, 0), "/logs/a.document20240101000000000"},
      // Unpadded fields would give "2024111..." for both 1 November and 11 January.
      {"/l/", "r", at(2024, 11, 1, 1, 1, 1, 1), "/l/r20241101010101001"},
      {"/l/", "r", at(2024, 1, 11, 1, 1, 1, 1), "/l/r20240111010101001"},
  };
  // The stem is folder, name and 17 digits: four for the year, two each for month, day, hour,
  // minute and second, three for milliseconds. A missing slash is added, and one final ".doc" in
  // either case is removed, so "a.document.doc" keeps "a.document".
  for (const auto& c : cases)
    EXPECT_EQ(logacq::logPathStem(CString(c.folder), CString(c.name), c.t).toUtf8(), c.stem) << c.name;
}

TEST(LogConfigAcqNames, ATakenNameGetsTheNextSerialAndTheOldFileIsKept) {
  testsupport::TempDir dir;
  const CString stem = dir.file("run20240305090712042");
  testsupport::writeFileBytes(dir.path() + "/run20240305090712042.doc", {'k', 'e', 'e', 'p'});
  CString first, second;
  CFile* a = logacq::createUniqueLogFile(stem, first);
  // The second call is made while the first file is still open, with the plain name and "_2" both
  // taken, so it has to move on to "_3". Serials start at 2 because the name without a suffix
  // counts as the first.
  CFile* b = logacq::createUniqueLogFile(stem, second);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(first, stem + CString("_2.doc"));
  EXPECT_EQ(second, stem + CString("_3.doc"));
  // The caller owns the returned CFile, and deleting it also closes it.
  delete a;
  delete b;
  EXPECT_EQ(testsupport::readFileBytes(dir.path() + "/run20240305090712042.doc"),
            (std::vector<unsigned char>{'k', 'e', 'e', 'p'}));

  CString none;
  // A missing folder must give nullptr, not an endless search for a free serial, since no serial
  // could ever be created there.
  EXPECT_EQ(logacq::createUniqueLogFile(dir.file("missing/run"), none), nullptr);
}

TEST(LogConfigAcqFiles, OpenedFilesAreNewStampedUtf16FilesWithoutByteOrderMark) {
  LogRig rig;
  rig.log.setRecordLogFile(true);
  ASSERT_EQ(A::openLogFile(rig.log), 1);
  EXPECT_EQ(rig.log.m_strFileName, CString("run"));
  // The path is copied because opening again replaces m_strFilePath with that of the new file.
  const std::string firstPath = rig.log.m_strFilePath.toUtf8();
  // The serial is optional in the pattern: it appears only when the stamped name is already taken.
  EXPECT_TRUE(std::regex_match(firstPath, std::regex(rig.dir.path() + "/run[0-9]{17}(_[0-9]+)?\\.doc")))
      << firstPath;
  EXPECT_EQ(rig.log.writeDate(), 1);
  CString event("µ event");
  EXPECT_EQ(rig.log.writeTimeEvent(event), 1);

  // Reopening at once gives another file and leaves the first one as it was.
  ASSERT_EQ(A::openLogFile(rig.log), 1);
  EXPECT_NE(rig.log.m_strFilePath.toUtf8(), firstPath);
  EXPECT_EQ(filesIn(rig.dir.path()).size(), 2u);
  EXPECT_EQ(A::renewLogFile(rig.log), 1);
  EXPECT_EQ(filesIn(rig.dir.path()).size(), 3u);
  EXPECT_EQ(A::closeLogFile(rig.log), 1);
  // A second close finds no open file and reports 0, and writeDate refuses for the same reason.
  EXPECT_EQ(A::closeLogFile(rig.log), 0);
  EXPECT_EQ(rig.log.writeDate(), 0);

  const CString text = utf16FileText(firstPath);
  EXPECT_EQ(text.Find("\n***Quillon log file***\n Date:"), 0) << text.toUtf8();
  EXPECT_TRUE(std::regex_search(text.toUtf8(), std::regex("; [0-9]+: [0-9]+: [0-9]+\\.\nµ event [0-9]+ \n$")))
      << text.toUtf8();
  // Find gives a negative index when there is no match, so this requires bare newlines with no
  // carriage returns.
  EXPECT_LT(text.Find("\r"), 0);
}

TEST(LogConfigAcqFiles, OpenFailuresAskToSetUpAndNoDeclines) {
  testsupport::MessageBoxRecorder boxes;
  CLogConfigAcqqv log;
  log.setRecordLogFile(true);
  // Answers are queued before the call that shows the box, one for each question expected.
  boxes.answer(IDNO);
  EXPECT_EQ(A::openLogFile(log), 0);  // no folder or name
  log.m_strFolder = CString("/nonexistent-soravex-folder/");
  log.m_strFileName = CString("run");
  boxes.answer(IDNO);
  EXPECT_EQ(A::openLogFile(log), 0);  // cannot be created
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.texts()[0], CString(kOpenError));
  EXPECT_EQ(boxes.types()[0], static_cast<UINT>(MB_YESNO));
  EXPECT_EQ(log.m_pFile, nullptr);

  // Yes opens the settings dialog; cancelling it changes nothing.
  testsupport::DialogScript script;
  script.then([](CDialog& dlg) { clickButton(dlg, IDCANCEL); });
  boxes.answer(IDYES);
  // Even after Yes the open fails, because the cancelled dialog leaves the unusable folder in
  // place.
  EXPECT_EQ(A::openLogFile(log), 0);
  EXPECT_EQ(script.runs(), 1);
  EXPECT_EQ(log.m_strFolder, CString("/nonexistent-soravex-folder/"));
  EXPECT_EQ(A::renewLogFile(log), 0);
}

TEST(LogConfigAcqRecords, TimeEventsNeedTheRecordFlag) {
  afx::VirtualClock clock(5'000'000);
  afx::ScopedClock use(clock);
  CLogConfigAcqqv log;
  EXPECT_FALSE(log.getRecordLogFile());
  EXPECT_EQ(log.recordTimeEvent(CString("x")), 0);
  // The qualified name calls the base class version directly, bypassing any override, to show that
  // it checks the record flag too.
  EXPECT_EQ(log.CLogConfigAcq::recordDate(), 0);
  EXPECT_TRUE(log.m_strLogText.IsEmpty());
  EXPECT_EQ(log.setRecordLogFile(true), 1);
  EXPECT_EQ(log.recordTimeEvent(CString("x")), 1);
  clock.advanceMs(250);
  CString stim("S1");
  A::recordStimTime(log, stim);
  A::addTime(log, 77);
  A::addInfo(log, CString("note"));
  // The clock starts at 5'000'000 and the first record shows 5000, so a stamp is a thousandth of
  // the clock's value; 250 ms later it reads 5250. A time event has a tab before its time, a
  // stimulus record only a space.
  EXPECT_EQ(log.m_strLogText, CString("x\t 5000 \nS1 5250 \n\n77\nnote"));
  // Writing to a file needs an open one.
  EXPECT_EQ(log.writeTimeEvent(stim), 0);
}

TEST(LogConfigAcqRecords, DurationsAreTheElapsedSecondsWithCarries) {
  struct Case {
    int64_t start, end;
    const char* fields;
  } cases[] = {
      {localSeconds(2024, 3, 5, 10, 59, 50), localSeconds(2024, 3, 5, 11, 0, 10), "0 0 0 0 0 20"},
      {localSeconds(2024, 3, 5, 23, 59, 59), localSeconds(2024, 3, 6, 0, 0, 1), "0 0 0 0 0 2"},
      {localSeconds(2024, 1, 31, 23, 0, 0), localSeconds(2024, 2, 1, 1, 30, 0), "0 0 0 2 30 0"},
      {localSeconds(2023, 12, 31, 23, 59, 0), localSeconds(2024, 1, 1, 0, 1, 5), "0 0 0 0 2 5"},
      {1000, 1000 + 3 * 86400 + 4 * 3600 + 5 * 60 + 6, "0 0 3 4 5 6"},
      {1000, 980, "0 0 0 0 0 -20"},
      {1000, 1000, "0 0 0 0 0 0"},
  };
  // The whole difference is split, not the calendar fields one by one: 10:59:50 to 11:00:10 gives
  // 20 seconds, with no hour or minute. Likewise 273906 seconds give 3 days, 4 hours, 5 minutes
  // and 6 seconds, and crossing into a new month or year leaves those two fields at 0. An end
  // before the start keeps its sign, so 980 - 1000 gives -20 in the seconds field.
  for (const auto& c : cases) {
    const CString expected = CString::Formatted(
        "\n\n***Duration for T***\n Year Month Day Hour Minute Second: %s \n", CString(c.fields));
    EXPECT_EQ(logacq::durationRecord(CString("T"), c.start, c.end), expected) << c.fields;
  }
}

TEST(LogConfigAcqRecords, AStimulusRunEndsInANewLogFileHoldingTheWholeText) {
  LogRig rig;
  EXPECT_EQ(rig.log.stimEnd(CString("T")), 0);  // nothing was started
  EXPECT_TRUE(filesIn(rig.dir.path()).empty());

  ASSERT_EQ(rig.log.stimBegin(CString("Faces")), 1);
  EXPECT_EQ(rig.log.m_strLogText.Find("\n*** Quillon Start:Faces ***\n Year Month Day Hour Minute Second: "), 0);
  // Moving the start back stands in for waiting, since stimEnd measures from m_tStart. The 65
  // seconds should then show as 1 minute 5.
  rig.log.m_tStart -= 65;  // the run took 65 seconds
  ASSERT_EQ(rig.log.stimEnd(CString("Faces")), 1);
  const std::string text = rig.log.m_strLogText.toUtf8();
  EXPECT_NE(text.find("\n\n***Quillon Complete:Faces***\n Year Month Day Hour Minute Second: "), std::string::npos);
  // 65 seconds, or 66 when the clock's second turned between the two calls.
  EXPECT_TRUE(std::regex_search(
      text, std::regex("\n\n\\*\\*\\*Duration for Faces\\*\\*\\*\n Year Month Day Hour Minute Second: 0 0 0 0 1 [56] \n")))
      << text;
  const std::string legend =
      "\n SS: stimulus-stimulus duration; SI: stimulus-interval duration \n"
      "\n IS: interval-stimulus duration; II: interval-interval duration \n"
      "\n SR: stimulus-response duration; IR: interval-response duration; RR: response-response duration \n";
  // The legend has to be the very end of the text. Were the text shorter than the legend, the
  // subtraction would wrap and substr would throw out_of_range.
  EXPECT_EQ(text.substr(text.size() - legend.size()), legend);

  const auto files = filesIn(rig.dir.path());
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(rig.log.m_strFilePath.toUtf8(), rig.dir.path() + "/" + files[0]);
  // The file holds the start record as well, although it is created only at the end of the run:
  // text gathers in m_strLogText and is written in one go. The null m_pFile below shows that
  // stimEnd also closes what it opened.
  EXPECT_EQ(utf16FileText(rig.dir.path() + "/" + files[0]), rig.log.m_strLogText);
  EXPECT_EQ(rig.log.m_pFile, nullptr);

  // A second run never replaces the first file.
  rig.log.stimBegin(CString("B"));
  ASSERT_EQ(rig.log.stimEnd(CString("B")), 1);
  EXPECT_EQ(filesIn(rig.dir.path()).size(), 2u);
}

TEST(LogConfigAcqRecords, ARunWhoseLogCannotBeWrittenEndsInFailure) {
  CLogConfigAcqqv log;
  log.stimBegin(CString("T"));
  EXPECT_EQ(log.stimEnd(CString("T")), 1);  // no folder and name: no file is wanted
  // Once both folder and name are set, a file is wanted, so the calls that gave 1 above must give
  // 0 when it cannot be created.
  log.m_strFolder = CString("/nonexistent-soravex-folder/");
  log.m_strFileName = CString("run");
  log.stimBegin(CString("T"));
  EXPECT_EQ(log.stimEnd(CString("T")), 0);
}

TEST(LogConfigAcqRecords, ShowLogDataShowsTheTextOrHowToRecordOne) {
  CLogConfigAcqqv log;
  ASSERT_EQ(log.showLogData(), 1);
  ASSERT_TRUE(log.m_pRichInfo && log.m_pRichInfo->window());
  EXPECT_EQ(log.m_pRichInfo->window()->m_szTitle, CString("Quillon Paradigm Log Data"));
  EXPECT_EQ(log.m_pRichInfo->getInfo(),
            CString("No log data.\n To record log file:\n (1)File Menu->Setup Log File;\n (2)Click Setup file button to "
                    "define the fold and name;\n (3)Check the Record Log File"));
  // The start record makes the text non-empty, so the second call has to replace the hint with the
  // log itself.
  log.stimBegin(CString("T"));
  ASSERT_EQ(log.showLogData(), 1);
  EXPECT_EQ(log.m_pRichInfo->getInfo(), log.m_strLogText);

  // A result window that cannot be made gives 0.
  CLogConfigAcqqv bare;
  // Allocations of exactly this size are made to throw, which aims the failure at the result
  // window. The happened() check then proves that the 0 came from that failure and from nothing
  // else.
  testsupport::ThrowingAllocation noWindow(sizeof(CRichInfoqv));
  EXPECT_EQ(bare.showLogData(), 0);
  EXPECT_TRUE(noWindow.happened());
  EXPECT_EQ(bare.m_pRichInfo, nullptr);
}

TEST(LogConfigAcqArchive, StoresAndLoadsTheGoldenBytes) {
  const std::vector<BYTE> golden(std::begin(kLogConfigArchive), std::end(kLogConfigArchive));
  CLogConfigAcqqv log;
  log.m_bRecord = true;
  log.m_strFilePath = CString("/data/logs/run20240305090712042.doc");
  log.m_strFolder = CString("/data/logs/");
  log.m_strFileName = CString("run");
  // The header takes 29 characters and the cut to 300 leaves 271 of the x's. A length of 300 does
  // not fit the archive's one-byte length, so the golden bytes cover the longer form too, and the
  // µ covers a character outside ASCII.
  log.m_strLogText = (CString("\n*** Quillon Start:µ run ***\n") + CString(std::string(300, 'x').c_str())).Left(300);
  CMemFile out;
  {
    CArchive ar(&out, CArchive::store);
    EXPECT_EQ(log.serialize(ar), 1);
    // The archive buffers its output, so it has to be closed before the memory file's bytes are
    // compared.
    ar.Close();
  }
  EXPECT_EQ(out.GetData(), golden);

  CLogConfigAcqqv back;
  // The constructor takes its path from the profile; emptying it makes sure that the path compared
  // below came from the archive.
  back.m_strFilePath.Empty();
  CMemFile in(golden);
  CArchive ar(&in, CArchive::load);
  ASSERT_EQ(back.serialize(ar), 1);
  EXPECT_TRUE(back.m_bRecord);
  EXPECT_EQ(back.m_strFilePath, log.m_strFilePath);
  EXPECT_EQ(back.m_strFolder, log.m_strFolder);
  EXPECT_EQ(back.m_strFileName, log.m_strFileName);
  EXPECT_EQ(back.m_strLogText, log.m_strLogText);
  // On destruction a log stores any non-empty path in the profile, where the next log built would
  // pick it up.
  back.m_strFilePath.Empty();  // keep the profile as it was
  log.m_strFilePath.Empty();
}

// Another tag or version is refused with the message; a short archive, or a path claiming more
// characters than are left, raises the archive's end of file to the caller without a message.
// Neither changes the log.
TEST(LogConfigAcqArchive, ShortOrAlteredArchivesAreRefusedAndChangeNothing) {
  const std::vector<BYTE> golden(std::begin(kLogConfigArchive), std::end(kLogConfigArchive));
  auto altered = [&](size_t at, BYTE v) {
    auto b = golden;
    b[at] = v;
    return b;
  };
  // The marker and count take 4 bytes and the tag's 11 two-byte units take 22, so the version
  // starts at 26 and, being 4 bytes long, puts the record flag at 30.
  const size_t version = 4 + 22, flag = version + 4;  // after the tag's marker, count and units
  // Guards these offsets: if the fixture's layout changes, the test stops here instead of altering
  // the wrong bytes.
  ASSERT_EQ(golden[flag], 1);
  struct Case {
    std::vector<BYTE> bytes;
    bool raises;
  };
  std::vector<Case> cases;
  // Tries each proper prefix, from no bytes at all to one byte short, so the data runs out inside
  // every field once.
  for (size_t n = 0; n < golden.size(); ++n) cases.push_back({{golden.begin(), golden.begin() + n}, true});
  cases.push_back({altered(4, 'X'), false});                   // tag
  cases.push_back({altered(version, golden[version] - 1), false});  // version 20060921
  // A path claiming 2^40 characters: nothing is allocated for it.
  auto huge = std::vector<BYTE>(golden.begin(), golden.begin() + flag + 1);
  // The bytes copied so far end with the record flag, so what is appended here is read as the
  // path's length.
  for (BYTE b : {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})
    huge.push_back(b);
  for (int i = 0; i < 8; ++i) huge.push_back(i == 5 ? 1 : 0);
  cases.push_back({huge, true});

  for (size_t i = 0; i < cases.size(); ++i) {
    testsupport::MessageBoxRecorder boxes;
    CLogConfigAcqqv log;
    // Recognisable values go in first so that a load that fails halfway cannot leave part of the
    // archive behind unnoticed.
    log.m_strFolder = CString("/keep/");
    log.m_strFileName = CString("keep");
    log.m_strLogText = CString("kept");
    CMemFile in(cases[i].bytes);
    CArchive ar(&in, CArchive::load);
    if (cases[i].raises) {
      // A try block is used because the cause has to be checked as well as the type; the failure
      // line is reached only if nothing was thrown.
      try {
        log.serialize(ar);
        ADD_FAILURE() << "no exception " << i;
      } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile) << i;
      }
      EXPECT_EQ(boxes.count(), 0u) << i;
    } else {
      EXPECT_EQ(log.serialize(ar), 0) << i;
      EXPECT_EQ(boxes.last(), CString(kWrongFormat)) << i;
    }
    EXPECT_EQ(log.m_strFolder, CString("/keep/"));
    EXPECT_EQ(log.m_strFileName, CString("keep"));
    EXPECT_EQ(log.m_strLogText, CString("kept"));
    // Many of the short inputs do contain the flag byte with value 1, so false here shows that
    // fields read before the failure do not reach the log.
    EXPECT_FALSE(log.m_bRecord);
  }
}

TEST(LogConfigAcqArchive, ARecordFlagAbove1IsReadAsRecording) {
  std::vector<BYTE> bytes(std::begin(kLogConfigArchive), std::end(kLogConfigArchive));
  const size_t flag = 4 + 22 + 4;
  bytes[flag] = 2;
  testsupport::MessageBoxRecorder boxes;
  CLogConfigAcqqv log;
  CMemFile in(bytes);
  CArchive ar(&in, CArchive::load);
  ASSERT_EQ(log.serialize(ar), 1);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_TRUE(log.m_bRecord);
  log.m_strFilePath.Empty();  // keep the profile as it was
}

TEST(LogConfigAcqProfile, TheFilePathLivesInTheProfile) {
  afx::profile::setString(CString("ME_LOGCONFIGACQ"), CString("LOGFILE_PATHWAY"), CString("/data/old.doc"));
  {
    // The constructor reads the path from the profile and the destructor writes it back, so each
    // log sits in its own scope and the entry is examined after that scope ends.
    CLogConfigAcqqv log;
    EXPECT_EQ(log.m_strFilePath, CString("/data/old.doc"));
    log.m_strFilePath = CString("/data/new.doc");
  }
  EXPECT_EQ(afx::profile::getString(CString("ME_LOGCONFIGACQ"), CString("LOGFILE_PATHWAY")), CString("/data/new.doc"));
  {
    CLogConfigAcqqv log;
    log.m_strFilePath.Empty();  // an empty path is not written back
  }
  EXPECT_EQ(afx::profile::getString(CString("ME_LOGCONFIGACQ"), CString("LOGFILE_PATHWAY")), CString("/data/new.doc"));
  // Clears the entry so that logs built by later tests do not start with this path.
  afx::profile::setString(CString("ME_LOGCONFIGACQ"), CString("LOGFILE_PATHWAY"), CString());
}

TEST(LogConfigAcqProfile, ApplicationDataFoldersAreMadeUnderTheUsersDataFolder) {
  testsupport::TempDir dir;
  const char* old = std::getenv("XDG_DATA_HOME");
  // The value is copied because setenv may invalidate the pointer from getenv. Afterwards the
  // pointer only tells whether the variable was set, which decides between restoring it and
  // removing it.
  const std::string saved = old ? old : "";
  setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
  {
    CLogConfigAcqqv log;
    // Here 0 means success and 1 failure, the reverse of most calls in these tests.
    EXPECT_EQ(log.findFilePath(), 0);
    EXPECT_EQ(log.m_strFilePath.toUtf8(), dir.path() + "/MeAcq/MeLogConfigAcq.init");
    EXPECT_TRUE(fs::is_directory(dir.path() + "/MeAcq"));
    // Besides returning the path, this call sets m_strFolder, without a trailing slash, and
    // m_strFileName.
    EXPECT_EQ(log.getAppDataPath().toUtf8(), dir.path() + "/MeAcq/LogConfigAcq.ini");
    EXPECT_EQ(log.m_strFolder.toUtf8(), dir.path() + "/MeAcq");
    EXPECT_EQ(log.m_strFileName, CString("LogConfigAcq.ini"));
    log.m_strFilePath.Empty();
  }
  // A data folder that cannot hold folders.
  testsupport::writeFileBytes(dir.path() + "/plain", {'x'});
  setenv("XDG_DATA_HOME", (dir.path() + "/plain").c_str(), 1);
  {
    testsupport::MessageBoxRecorder boxes;
    CLogConfigAcqqv log;
    EXPECT_EQ(log.findFilePath(), 1);
    EXPECT_EQ(boxes.last(), CString("SHGetKnownFolderPath() failed."));
    log.m_strFilePath.Empty();
  }
  {
    // The box has no title at all.
    std::vector<bool> untitled;
    // Whether a box is untitled can be asked only while it is being shown, so a handler of its own
    // does the asking. It refers to a local vector, which is why the previous handler is put back
    // before the scope ends.
    const AfxMessageBoxHandler previous = AfxSetMessageBoxHandler([&](const CString&, UINT) {
      untitled.push_back(AfxMessageBoxUntitled());
      return IDOK;
    });
    CLogConfigAcqqv log;
    EXPECT_EQ(log.findFilePath(), 1);
    AfxSetMessageBoxHandler(previous);
    EXPECT_EQ(untitled, std::vector<bool>{true});
    log.m_strFilePath.Empty();
  }
  if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
}

TEST(LogConfigAcqDialog, SetupFileTakesNameFolderAndPathFromTheChosenFile) {
  struct Case {
    const char* chosen;
    const char* name;
    const char* folder;
    const char* path;
  } cases[] = {
      {"/data/log.doc", "log.doc", "/data/", "/data/log.doc"},
      // The name inside a folder name stays in the folder.
      {"/tmp/run/run", "run", "/tmp/run/", "/tmp/run/run.doc"},
  };
  // The chosen path is split at its last part, so "/tmp/run/run" gives folder "/tmp/run/" and name
  // "run". The full path gains ".doc" when the choice has no ending, while the name stays as
  // chosen.
  for (const auto& c : cases) {
    testsupport::FileDialogScript files;
    // Both the file choice and the dialog steps are queued first, because they run inside the
    // setupLogFileProf call below.
    files.choose(CString(c.chosen));
    testsupport::DialogScript script;
    script.then([&](CDialog& dlg) {
      EXPECT_EQ(textOf(dlg, CDlgLogConfigAcq::kIdFolder), CString("/old/"));
      EXPECT_EQ(textOf(dlg, CDlgLogConfigAcq::kIdFileName), CString("old"));
      EXPECT_EQ(checkOf(dlg, CDlgLogConfigAcq::kIdRecord), 0);
      EXPECT_EQ(textOf(dlg, CDlgLogConfigAcq::kIdSetupFile), CString("Setup file"));
      EXPECT_EQ(textOf(dlg, CDlgLogConfigAcq::kIdRecord), CString("Record Log File"));
      clickButton(dlg, CDlgLogConfigAcq::kIdSetupFile);
      EXPECT_EQ(textOf(dlg, CDlgLogConfigAcq::kIdFolder), CString(c.folder));
      EXPECT_EQ(textOf(dlg, CDlgLogConfigAcq::kIdFileName), CString(c.name));
      clickButton(dlg, IDOK);
    });
    CLogConfigAcqqv log;
    log.m_strFolder = CString("/old/");
    log.m_strFileName = CString("old");
    EXPECT_EQ(log.setupLogFileProf(), 0);  // recording off and no file was open
    // Without this check, a dialog that never opened would skip the expectations in the script
    // unnoticed.
    ASSERT_EQ(script.runs(), 1);
    EXPECT_EQ(script.captions()[0], CString("Log Configuration for Acquisition"));
    ASSERT_EQ(files.requests().size(), 1u);
    EXPECT_EQ(files.requests()[0].filter, CString("Text file (*.doc)|*.doc|All Files(*.*)|*.*||"));
    EXPECT_FALSE(files.requests()[0].open);
    EXPECT_EQ(log.m_strFileName, CString(c.name));
    EXPECT_EQ(log.m_strFolder, CString(c.folder));
    EXPECT_EQ(log.m_strFilePath, CString(c.path));
    EXPECT_FALSE(log.m_bRecord);
    log.m_strFilePath.Empty();
  }
}

TEST(LogConfigAcqDialog, RecordingSwitchedOnOpensAStampedFileAndCancelChangesNothing) {
  LogRig rig;
  testsupport::DialogScript script;
  script.then([&](CDialog& dlg) {
    typeInto(dlg, CDlgLogConfigAcq::kIdFileName, CString("session"));
    setChecked(dlg, CDlgLogConfigAcq::kIdRecord, 1);
    clickButton(dlg, IDOK);
  });
  // The steps are used in the order queued, one for each setupLogFileProf call. This one edits
  // folder and flag and then cancels, so neither edit may reach the log.
  script.then([&](CDialog& dlg) {
    typeInto(dlg, CDlgLogConfigAcq::kIdFolder, CString("/elsewhere/"));
    setChecked(dlg, CDlgLogConfigAcq::kIdRecord, 0);
    clickButton(dlg, IDCANCEL);
  });
  script.then([&](CDialog& dlg) {
    setChecked(dlg, CDlgLogConfigAcq::kIdRecord, 0);
    clickButton(dlg, IDOK);
  });
  ASSERT_EQ(rig.log.setupLogFileProf(), 1);
  EXPECT_TRUE(rig.log.getRecordLogFile());
  EXPECT_EQ(rig.log.m_strFileName, CString("session"));
  ASSERT_NE(rig.log.m_pFile, nullptr);
  const auto files = filesIn(rig.dir.path());
  ASSERT_EQ(files.size(), 1u);
  // No serial is allowed here, as the fresh folder holds nothing that could have taken the name.
  EXPECT_TRUE(std::regex_match(files[0], std::regex("session[0-9]{17}\\.doc"))) << files[0];

  EXPECT_EQ(rig.log.setupLogFileProf(), 0);
  EXPECT_TRUE(rig.log.getRecordLogFile());
  EXPECT_EQ(rig.log.m_strFolder.toUtf8(), rig.dir.path() + "/");

  EXPECT_EQ(rig.log.setupLogFileProf(), 1);  // recording off closes the open file
  EXPECT_EQ(rig.log.m_pFile, nullptr);
  rig.log.m_strFilePath.Empty();
}

TEST(LogConfigAcqFiles, SaveAsWritesTheTextWholeAndFailuresKeepThePath) {
  LogRig rig;
  rig.log.m_strLogText = CString("line 1\nµ line 2\n");
  const std::string target = rig.dir.path() + "/saved.txt";
  testsupport::writeFileBytes(target, {'o', 'l', 'd'});
  testsupport::FileDialogScript files;
  files.choose(CString(target.c_str()));
  // The second answer is for the second saveAs, which must give 0 and keep the path set by the
  // first.
  files.cancel();
  ASSERT_EQ(A::saveAs(rig.log), 1);
  EXPECT_EQ(files.requests()[0].filter, CString("Text Files(*.TXT)|*.TXT|All Files(*.*)|*.*||"));
  EXPECT_EQ(rig.log.m_strFilePath.toUtf8(), target);
  const std::string utf8 = rig.log.m_strLogText.toUtf8();
  // Saving this way writes UTF-8, unlike the UTF-16 of the stamped files, and replaces the old
  // content completely.
  EXPECT_EQ(testsupport::readFileBytes(target), std::vector<unsigned char>(utf8.begin(), utf8.end()));
  EXPECT_EQ(A::saveAs(rig.log), 0);
  EXPECT_EQ(rig.log.m_strFilePath.toUtf8(), target);

  rig.log.m_strFilePath = CString("/nonexistent-soravex-folder/x.txt");
  EXPECT_EQ(A::saveLog(rig.log), 0);
  rig.log.m_strFilePath = CString(target.c_str());
  // The new text is shorter than the saved one, so any of the old bytes left at the end would show
  // up in the exact comparison.
  rig.log.m_strLogText = CString("new");
  EXPECT_EQ(A::saveLog(rig.log), 1);
  EXPECT_EQ(testsupport::readFileBytes(target), (std::vector<unsigned char>{'n', 'e', 'w'}));
  EXPECT_EQ(filesIn(rig.dir.path()).size(), 1u);  // no leftovers beside it
  rig.log.m_strFilePath.Empty();
}

}  // namespace
