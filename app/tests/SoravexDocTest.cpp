// The program driven offscreen: the document archive (its bytes, round trips, refusals), the
// open dispatch with the real recordings, saves that never overwrite a recording, and the menu
// states of the main frame with and without a document. (Opening without writing anything and
// the working folders have their own tests.)
#include "app/SoravexDoc.h"

#include "afx/Archive.h"
#include "afx/File.h"
#include "afx/ProfileSettings.h"
#include "afxui/DocTemplate.h"
#include "afxui/FrameInput.h"
#include "afxui/Ui.h"
#include "app/MainFrm.h"
#include "app/SoravexApp.h"
#include "app/SoravexView.h"
#include "afxui/DC.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "outside/me_ica_data/FaceIca.h"
#include "outside/me_ica_data/TrialIcaData.h"
#include "testsupport/Json.h"
#include "app/tests/ProgramFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<BYTE> bytesOf(const std::function<void(CArchive&)>& write) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    write(ar);
    ar.Close();
  }
  return file.GetData();
}

// A document's archive as it is written.
std::vector<BYTE> storedBytes(CSoravexDocqv& doc) { return bytesOf([&](CArchive& ar) { doc.Serialize(ar); }); }

class ProgramTest : public programtest::ProgramFixture {
 protected:
  // These tests name the document's own file; the dataset-folder switch has its own test.
  void SetUp() override { start(false); }
  static std::string recording(const std::string& relative) {
    const std::string root = testsupport::testDataDir();
    return root.empty() ? std::string() : root + "/" + relative;
  }
};

TEST_F(ProgramTest, AnEmptyDocumentIsWrittenInTheCurrentLayout) {
  CSoravexDocqv* doc = activeDoc();
  ASSERT_TRUE(doc);  // the start-up's new document
  doc->m_docInfo.setInfo(u"Notes", 1);
  const std::vector<BYTE> got = storedBytes(*doc);
  // "SORAVXDATAQV" as a UTF-16 string: the marker, the length, the characters.
  const std::vector<BYTE> head = {0xFF, 0xFE, 0xFF, 12, 'S', 0, 'O', 0, 'R', 0, 'A', 0, 'V', 0, 'X', 0,
                                  'D',  0,    'A',  0,  'T', 0, 'A', 0, 'Q', 0, 'V', 0,
                                  0x59, 0x16, 0x34, 0x01,  // 20190809
                                  0,    0,    0,    0,     // no dataset list
                                  0,    0,    0,    0};    // no volumes
  ASSERT_GE(got.size(), head.size());
  EXPECT_EQ(std::vector<BYTE>(got.begin(), got.begin() + static_cast<long>(head.size())), head);
  // Then the display settings, the source-scan workspace, four settings, the text, nine
  // absent virtual-wave displays and the two viewers, in that order.
  CMEGShow2DFaceqv show;
  CMEGSourceScanFaceqv scan;
  CMSI3DViewFaceqv view3D;
  CFaceMsi2DViewerqv view2D;
  const std::vector<BYTE> rest = bytesOf([&](CArchive& ar) {
    show.serialize(ar);
    scan.serialize(ar);
    ar << doc->m_nDrawDatasets << doc->m_nWorkMode << doc->m_nMovieVelocity << doc->m_nMovieStep;
    ar << CString(u"Notes");
    for (int i = 0; i < 9; ++i) ar << 0;
    view3D.serialize(ar);
    view2D.serialize(ar);
  });
  EXPECT_EQ(std::vector<BYTE>(got.begin() + static_cast<long>(head.size()), got.end()), rest);
}

TEST_F(ProgramTest, ADocumentArchiveLoadsBackEqualAndOlderTagsAreRead) {
  CSoravexDocqv* doc = activeDoc();
  ASSERT_TRUE(doc);
  doc->m_nDrawDatasets = 3;
  doc->m_nWorkMode = 2;
  doc->m_nMovieVelocity = 40;
  doc->m_nMovieStep = 5;
  doc->m_docInfo.setInfo(u"Session A", 1);
  const std::vector<BYTE> first = storedBytes(*doc);

  for (const char16_t* tag : {u"SORAVXDATAQV", u"LUMIVARDATAQV"}) {
    SCOPED_TRACE(CString(tag).toUtf8());
    std::vector<BYTE> file = first;
    if (CString(tag) == u"LUMIVARDATAQV") {
      // The same body under the old program's tag.
      const std::vector<BYTE> oldHead = bytesOf([](CArchive& ar) { ar << CString(u"LUMIVARDATAQV"); });
      file.erase(file.begin(), file.begin() + 4 + 24);
      file.insert(file.begin(), oldHead.begin(), oldHead.end());
    }
    CSoravexDocqv loaded;
    CMemFile in(file);
    CArchive ar(&in, CArchive::load);
    loaded.Serialize(ar);
    EXPECT_EQ(loaded.m_nLoadResult, 1);
    EXPECT_EQ(loaded.m_nWorkMode, 2);
    EXPECT_EQ(loaded.m_nMovieVelocity, 40);
    EXPECT_EQ(loaded.m_docInfo.getInfo(), CString(u"Session A"));
    // Written back in today's form, byte for byte.
    EXPECT_EQ(storedBytes(loaded), first);
  }
}

TEST_F(ProgramTest, OlderVersionsLoadAndAreWrittenBackInTodaysLayout) {
  CMEGShow2DFaceqv show;
  CMEGSourceScanFaceqv scan;
  CMSI3DViewFaceqv view3D;
  CFaceMsi2DViewerqv view2D;
  // 20161020: today's layout without the virtual-wave displays.
  const std::vector<BYTE> v20161020 = bytesOf([&](CArchive& ar) {
    ar << CString(u"SORAVXDATAQV") << 20161020 << 0 << 0;
    show.serialize(ar);
    scan.serialize(ar);
    ar << 2 << 1 << 25 << 4 << CString(u"old text");
    view3D.serialize(ar);
    view2D.serialize(ar);
  });
  // 20101003: the old dataset list (none), volumes, display, workspace and the four settings.
  const std::vector<BYTE> v20101003 = bytesOf([&](CArchive& ar) {
    ar << CString(u"LUMIVARDATAQV") << 20101003 << 0 << 0 << 0;
    show.serialize(ar);
    scan.serialize(ar);
    ar << 2 << 1 << 25 << 4;
  });
  struct Case {
    const char* name;
    const std::vector<BYTE>* bytes;
    const char16_t* info;
  } cases[] = {{"20161020", &v20161020, u"old text"}, {"20101003", &v20101003, u""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CSoravexDocqv loaded;
    CMemFile in(*c.bytes);
    CArchive ar(&in, CArchive::load);
    loaded.Serialize(ar);
    ASSERT_EQ(loaded.m_nLoadResult, 1);
    EXPECT_EQ(loaded.m_nDrawDatasets, 2);
    EXPECT_EQ(loaded.m_nMovieStep, 4);
    EXPECT_EQ(loaded.m_docInfo.getInfo(), CString(c.info));
    // Written back as today's document: tag, 20190809, and nine absent displays.
    CSoravexDocqv fresh;
    fresh.m_nDrawDatasets = 2;
    fresh.m_nWorkMode = 1;
    fresh.m_nMovieVelocity = 25;
    fresh.m_nMovieStep = 4;
    if (*c.info) fresh.m_docInfo.setInfo(c.info, 1);
    EXPECT_EQ(storedBytes(loaded), storedBytes(fresh));
  }
}

TEST_F(ProgramTest, AnOldFileAddsItsDatasetsToThoseTheDocumentHolds) {
  if (testsupport::testDataDir().empty()) GTEST_SKIP() << "SORAVEX_TESTDATA is not set";
  app->m_pCurDoc = nullptr;
  app->openFileByExtension(CString(recording("neuroscan/scan41_short.cnt").c_str()));
  auto* doc = dynamic_cast<CSoravexDocqv*>(app->m_pCurDoc);
  ASSERT_TRUE(doc && doc->getDatasetList());
  CMEGShow2DFaceqv show;
  const std::vector<BYTE> old = bytesOf([&](CArchive& ar) {
    ar << CString(u"SORAVXDATAQV") << 20050531 << 0 << 1;
    doc->serializeDatasetsOld(ar);
    ar << 0;
    show.serialize(ar);
  });
  CMemFile in(old);
  CArchive ar(&in, CArchive::load);
  doc->Serialize(ar);
  EXPECT_EQ(doc->m_nLoadResult, 1);
  EXPECT_EQ(doc->getDatasetList()->getTotalDataset(), 2);
}

TEST_F(ProgramTest, AFileThatIsNoDocumentFailsTheOpenAndLeavesNoWindow) {
  const int before = documentCount();
  struct Case {
    const char* name;
    std::vector<BYTE> bytes;
    const char* message;
  } cases[] = {
      {"other.meg", bytesOf([](CArchive& ar) { ar << CString(u"SOMETHINGELSE") << 20190809; }),
       "The opened file is not Soravex or Lumivar file or corrupted!"},
      {"future.meg", bytesOf([](CArchive& ar) { ar << CString(u"SORAVXDATAQV") << 20300101; }),
       "Wrong Soravex file format!!?"},
      {"cut.meg", bytesOf([](CArchive& ar) { ar << CString(u"SORAVXDATAQV") << 20190809 << 1; }), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = tmp.path() + "/" + c.name;
    testsupport::writeFileBytes(path, c.bytes);
    boxes.clear();
    EXPECT_EQ(app->OpenDocumentFile(CString(path.c_str())), nullptr);
    afxui::processEvents();
    EXPECT_EQ(documentCount(), before);
    ASSERT_GE(boxes.count(), 1u);
    if (c.message) EXPECT_EQ(boxes.texts().front(), CString(c.message));
    // The file itself is untouched.
    EXPECT_EQ(testsupport::readFileBytes(path), c.bytes);
  }
  // A missing document file fails too.
  EXPECT_EQ(app->OpenDocumentFile(tmp.file("missing.meg")), nullptr);
  EXPECT_EQ(documentCount(), before);
}

// After every version read, an unknown one too, the document refreshes the display toolbar and
// the dialog bar and is marked modified.
TEST_F(ProgramTest, ALoadRefreshesTheBarsAlsoAfterAnUnknownVersion) {
  CSoravexDocqv* doc = activeDoc();
  ASSERT_TRUE(doc);
  CSoravexDocqv fresh;
  struct Case {
    const char* name;
    std::vector<BYTE> bytes;
    std::vector<CString> messages;
  } cases[] = {
      {"current", storedBytes(fresh), {}},
      {"unknown version", bytesOf([](CArchive& ar) { ar << CString(u"SORAVXDATAQV") << 20300101; }),
       {CString("Wrong Soravex file format!!?")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* triggers = static_cast<CComboBox*>(main().m_wndDlgBar.GetDlgItem(122));
    ASSERT_TRUE(triggers);
    triggers->ResetContent();
    triggers->AddString(u"stale");
    main().m_boxes[0].ResetContent();
    main().m_boxes[0].AddString(u"stale");
    doc->SetModifiedFlag(FALSE);
    boxes.clear();
    CMemFile in(c.bytes);
    CArchive ar(&in, CArchive::load);
    doc->Serialize(ar);
    EXPECT_EQ(boxes.texts(), c.messages);
    EXPECT_EQ(testsupport::itemsOf(main().m_wndDlgBar, 122), (std::vector<CString>{CString("No Trigger")}));
    EXPECT_EQ(main().m_boxes[0].GetCount(), 0);
    EXPECT_TRUE(doc->IsModified());
  }
}

// With the dataset-folder switch on, a document without a file or a title to copy proposes
// "saveToNewFolder<n>.meg", the number counting every such proposal, in the dialog of the new
// folder; Save As of a document without datasets does nothing.
TEST_F(ProgramTest, ANewDocumentProposesANewFolderAndSaveAsNeedsDatasets) {
  app->m_bDatasetFolder = TRUE;
  CSoravexDocqv* doc = activeDoc();
  ASSERT_TRUE(doc && !doc->getDatasetList());
  files.cancel();
  files.cancel();
  ASSERT_TRUE(afxui::input::chooseMenuCommand(main(), ID_FILE_SAVE));
  ASSERT_TRUE(afxui::input::chooseMenuCommand(main(), ID_FILE_SAVE));
  ASSERT_EQ(files.requests().size(), 2u);
  int first = -1, second = -1;
  EXPECT_EQ(std::sscanf(files.requests()[0].fileName.toUtf8().c_str(), "saveToNewFolder%d.meg", &first), 1)
      << files.requests()[0].fileName.toUtf8();
  EXPECT_EQ(std::sscanf(files.requests()[1].fileName.toUtf8().c_str(), "saveToNewFolder%d.meg", &second), 1);
  EXPECT_EQ(second, first + 1);
  for (const FileDialogRequest& r : files.requests()) {
    EXPECT_FALSE(r.open);
    EXPECT_EQ(r.filter, CString("MEG Files (*.MEG)|*.meg|MEG Files (*.meg)|*.meg|All Files (*.*)|*.*||"));
    EXPECT_EQ(r.defaultExtension, CString("MEG"));
  }
  EXPECT_TRUE(doc->GetPathName().IsEmpty());

  ASSERT_TRUE(afxui::input::chooseMenuCommand(main(), ID_FILE_SAVE_AS));
  EXPECT_EQ(files.requests().size(), 2u) << "Save As asked for a file";
  EXPECT_TRUE(doc->GetPathName().IsEmpty());

  // Save still writes it, into the new folder.
  files.choose(tmp.file("empty.meg"));
  ASSERT_TRUE(afxui::input::chooseMenuCommand(main(), ID_FILE_SAVE));
  EXPECT_EQ(doc->GetPathName(), tmp.file("empty/empty.meg"));
  EXPECT_TRUE(std::filesystem::exists(tmp.path() + "/empty/empty.meg"));
}

TEST_F(ProgramTest, FinalExtensionsChooseTheReaderWhateverTheirCase) {
  struct Case {
    const char* path;
    int is4D;
  } cases[] = {{"/data/run/c,rfDC", 1},         {"/data/run/e,rfhp1.0Hz", 1}, {"/data/run/c12,rfhp", 1},
               {"/data/run/config", 1},          {"/data/run/HS_FILE", 1},     {"/data/c,rf/plain.dat", 0},
               {"/data/c3,folder/notes.txt", 0}, {"/data/run.ds", 0}};
  for (const Case& c : cases) EXPECT_EQ(CSoravexDoc09FileA::is4DFileName(CString(c.path)), c.is4D) << c.path;
  // Only the final extension becomes ".meg"; ".ds" or ".meg4" elsewhere in the path stays.
  struct Rename {
    const char* from;
    const char* to;
  } renames[] = {{"/a/x.ds", "/a/x.meg"},
                 {"/a/x.ds/", "/a/x.meg"},
                 {"/rec.ds/exam.meg4", "/rec.ds/exam.meg"},
                 {"/my.meg4.files/run.RES4", "/my.meg4.files/run.meg"},
                 {"/a/noext", "/a/noext.meg"}};
  for (const Rename& r : renames)
    EXPECT_EQ(CSoravexDoc09FileB::documentPathFor(CString(r.from)), CString(r.to)) << r.from;
}

TEST_F(ProgramTest, RecordingsOpenInNewDocumentsThatNeverTakeTheirPath) {
  if (testsupport::testDataDir().empty()) GTEST_SKIP() << "SORAVEX_TESTDATA is not set";
  const char* cases[] = {"ctf/somMDYO-18av.ds", "neuroscan/scan41_short.cnt", "brainvision/test_NO.vhdr",
                         "bti/4Dsim/c,rfDC"};
  for (const char* c : cases) {
    SCOPED_TRACE(c);
    const std::string path = recording(c);
    const auto before = std::filesystem::last_write_time(path);
    const int docs = documentCount();
    app->m_pCurDoc = nullptr;  // no question about adding to the document opened last
    app->openFileByExtension(CString(path.c_str()));
    afxui::processEvents();
    ASSERT_EQ(documentCount(), docs + 1);
    auto* doc = dynamic_cast<CSoravexDocqv*>(app->m_pCurDoc);
    ASSERT_TRUE(doc);
    ASSERT_TRUE(doc->getDatasetList());
    EXPECT_EQ(doc->getDatasetList()->getTotalDataset(), 1);
    // Nothing is asked; the document has no file until the user saves it, and the recording is
    // left as it was.
    EXPECT_TRUE(files.requests().empty());
    EXPECT_TRUE(doc->GetPathName().IsEmpty());
    EXPECT_EQ(std::filesystem::last_write_time(path), before);
  }
  // A recording the reader refuses opens nothing and leaves nothing behind.
  const int docs = documentCount();
  const std::string broken = tmp.path() + "/broken.cnt";
  testsupport::writeFileBytes(broken, std::vector<unsigned char>(64, 7));
  app->m_pCurDoc = nullptr;
  app->openFileByExtension(CString(broken.c_str()));
  afxui::processEvents();
  EXPECT_EQ(documentCount(), docs);
  EXPECT_FALSE(std::filesystem::exists(tmp.path() + "/broken.meg"));
  EXPECT_FALSE(std::filesystem::exists(tmp.path() + "/broken"));
  // A file no reader takes opens nothing either, with a message.
  const std::string odd = tmp.path() + "/notes.xyz";
  testsupport::writeFileBytes(odd, {1, 2, 3});
  boxes.clear();
  app->openFileByExtension(CString(odd.c_str()));
  EXPECT_EQ(documentCount(), docs);
  EXPECT_EQ(boxes.last(), CString("Can't add the file into this document!"));
}

TEST_F(ProgramTest, ADocumentWithARecordingSavesClosesAndOpensEqual) {
  if (testsupport::testDataDir().empty()) GTEST_SKIP() << "SORAVEX_TESTDATA is not set";
  const std::string ds = recording("ctf/somMDYO-18av.ds");
  const auto meg4 = testsupport::readFileBytes(ds + "/somMDYO-18av.meg4");
  const CString saved = tmp.file("exam.meg");
  app->m_pCurDoc = nullptr;
  app->openFileByExtension(CString(ds.c_str()));
  // The picture of the fitted recording is drawn before it is saved, as a user sees it.
  afxui::processEvents();
  auto* doc = dynamic_cast<CSoravexDocqv*>(app->m_pCurDoc);
  ASSERT_TRUE(doc && doc->getDatasetList());
  const int channels = doc->getCurrentData()->getTotalChannel(0);
  EXPECT_GT(channels, 0);
  // The first Save asks where the document goes; later ones write its own file in place.
  files.choose(saved);
  ASSERT_TRUE(afxui::input::chooseMenuCommand(main(), ID_FILE_SAVE));
  ASSERT_EQ(files.requests().size(), 1u);
  EXPECT_EQ(doc->GetPathName(), saved);
  const size_t asked = files.requests().size();
  doc->SetModifiedFlag(TRUE);
  ASSERT_TRUE(afxui::input::chooseMenuCommand(main(), ID_FILE_SAVE));
  EXPECT_EQ(files.requests().size(), asked);
  EXPECT_EQ(doc->GetPathName(), saved);
  EXPECT_FALSE(doc->IsModified());
  EXPECT_EQ(testsupport::readFileBytes(ds + "/somMDYO-18av.meg4"), meg4);
  const std::vector<BYTE> written = testsupport::readFileBytes(saved.toUtf8());

  // Save As proposes the document's own file and asks before replacing it (No: the dialog
  // comes back); a name chosen without a document's extension gets ".meg".
  files.choose(saved);
  files.choose(tmp.file("second"));
  boxes.clear();
  boxes.answer(IDNO);
  ASSERT_TRUE(afxui::input::chooseMenuCommand(main(), ID_FILE_SAVE_AS));
  ASSERT_EQ(files.requests().size(), asked + 2);
  EXPECT_EQ(files.requests()[asked].fileName, saved);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_GE(boxes.last().Find(u"exam.meg"), 0);
  EXPECT_EQ(testsupport::readFileBytes(saved.toUtf8()), written);
  EXPECT_EQ(doc->GetPathName(), tmp.file("second.meg"));
  // The new document names trial files of its own beside it; exam.meg keeps its own.
  EXPECT_EQ(testsupport::readFileBytes(tmp.path() + "/second.meg"), storedBytes(*doc));
  EXPECT_EQ(doc->getCurrentData()->getTrialFilePath(0).Left(tmp.file("second").GetLength()), tmp.file("second"));

  doc->OnCloseDocument();
  afxui::processEvents();
  auto* again = dynamic_cast<CSoravexDocqv*>(app->OpenDocumentFile(saved));
  afxui::processEvents();
  ASSERT_TRUE(again);
  ASSERT_TRUE(again->getDatasetList());
  EXPECT_EQ(again->getDatasetList()->getTotalDataset(), 1);
  EXPECT_EQ(again->getCurrentData()->getTotalChannel(0), channels);
  EXPECT_EQ(again->GetPathName(), saved);
  EXPECT_EQ(storedBytes(*again), written);
}

// Every channel of a document's dataset in its unit (samples times the channel's unit factor),
// trials end to end, beside the independent reader's summary of the recording: first samples,
// mean and extremes; and the value text of the first sample as the program shows it.
void expectValuesOfTheSummary(CMEGDataqv& d, const testsupport::json::Value& summary, const char* when) {
  SCOPED_TRACE(when);
  const testsupport::json::Value& channels = summary["channels"];
  ASSERT_EQ(d.getTotalChannel(0), static_cast<int>(channels.size()));
  std::vector<std::vector<double>> waves(channels.size());
  std::vector<std::string> units(channels.size());
  for (int t = 0; t < d.getTotalTrial(); ++t) {
    CMDTrialqv* trial = d.getTrialqv(t);
    ASSERT_NE(trial, nullptr);
    for (size_t i = 0; i < channels.size(); ++i) {
      const CMDChannelqv* c = trial->getChannel(static_cast<int>(i));
      ASSERT_TRUE(c && c->getDataWave());
      for (INT64 k = 0; k < c->getTotalSample(); ++k) waves[i].push_back(c->getDataWave()[k] * c->getUnitFactor());
      if (t == 0) units[i] = c->getUnitShortName().toUtf8();
    }
  }
  ASSERT_EQ(static_cast<double>(waves[0].size()), summary["n_samples"].number);
  d.openTrial(0);
  for (size_t i = 0; i < channels.size(); ++i) {
    const testsupport::json::Value& m = channels[i];
    SCOPED_TRACE(m["name"].text);
    const std::vector<double>& v = waves[i];
    auto near = [](double got, double want) { return std::abs(got - want) <= 1e-9 * std::max(1.0, std::abs(want)); };
    for (size_t k = 0; k < m["first"].size(); ++k) EXPECT_TRUE(near(v[k], m["first"][k].number)) << v[k] << " sample " << k;
    double mean = 0;
    for (double x : v) mean += x;
    mean /= static_cast<double>(v.size());
    EXPECT_TRUE(near(mean, m["mean"].number)) << mean;
    EXPECT_TRUE(near(*std::min_element(v.begin(), v.end()), m["min"].number));
    EXPECT_TRUE(near(*std::max_element(v.begin(), v.end()), m["max"].number));
    // MEG channels in femtotesla, EEG and the other voltage channels in microvolts, the rest in
    // the recording's own unit, as the summary has them.
    const double scale = m["unit_scale_from_si"].number;
    EXPECT_EQ(units[i], scale == 1e15 ? "fT" : scale == 1e6 ? "uV" : "u");
    // The value text: fT or uV below 1000, pT or mV above, rounded to what it shows; a channel
    // neither MEG nor EEG (the voltage channels among them) shows "u".
    const std::string text = d.getSelectDataValueUnit(static_cast<int>(i), 0, 0, false).toUtf8();
    const CMDChannelqv* shownChannel = d.getCurrentTrialPt()->getChannel(static_cast<int>(i));
    ASSERT_NE(shownChannel, nullptr);
    if (!shownChannel->isMEGChannel() && !shownChannel->isEEGChannel()) {
      EXPECT_EQ(text, "u");
      EXPECT_EQ(d.getSelectUnit(static_cast<int>(i)), CString("u"));
      continue;
    }
    if (scale == 1.0) continue;
    const double want = m["first"][0].number;
    char* end = nullptr;
    const double shown = std::strtod(text.c_str(), &end);
    const std::string suffix(end);
    const bool thousands = suffix == "pT" || suffix == "mV";
    EXPECT_EQ(suffix.substr(1), scale == 1e15 ? "T" : "V") << text;
    EXPECT_EQ(thousands, std::abs(want) >= 1000.0) << text;
    EXPECT_NEAR(shown * (thousands ? 1000.0 : 1.0), want, thousands ? 5.0 : 0.5) << text;
  }
}

TEST_F(ProgramTest, AContinuousCtfRunKeepsEveryChannelInItsUnitThroughSaveAndReopen) {
  // A run laid out as a whole-head system writes it: every channel kind with gains of its own.
  const std::string fixtures = std::string(SORAVEX_SOURCE_DIR) + "/readers/ctf/tests/data";
  const std::vector<unsigned char> json = testsupport::readFileBytes(fixtures + "/cont1200sys.mne.json");
  testsupport::json::Value summary;
  ASSERT_TRUE(testsupport::json::parse(std::string(json.begin(), json.end()), summary));
  CSoravexDocqv* doc = openCtfFixture("cont1200sys");
  ASSERT_TRUE(doc && doc->getCurrentData());
  EXPECT_TRUE(boxes.texts().empty()) << boxes.last().toUtf8();
  expectValuesOfTheSummary(*doc->getCurrentData(), summary, "imported");
  // Saved: the trial files move beside the document; reopened from them.
  const CString saved = tmp.file("run.meg");
  files.choose(saved);
  ASSERT_TRUE(afxui::input::chooseMenuCommand(main(), ID_FILE_SAVE));
  ASSERT_EQ(doc->GetPathName(), saved);
  doc->OnCloseDocument();
  afxui::processEvents();
  auto* again = dynamic_cast<CSoravexDocqv*>(app->OpenDocumentFile(saved));
  afxui::processEvents();
  ASSERT_TRUE(again && again->getCurrentData());
  expectValuesOfTheSummary(*again->getCurrentData(), summary, "reopened");
}

// An ICA run's results on the current trial stay with the document: saved with Save As and
// reopened, the trial holds them again and "Show ICA Data" and "ICA Data Manager" are offered.
TEST_F(ProgramTest, IcaResultsComeBackWithTheReopenedDocument) {
  CSoravexDocqv* doc = openCtfFixture("cont1200sys");
  ASSERT_TRUE(doc && doc->getCurrentData());
  EXPECT_FALSE(enabled(33021));
  EXPECT_FALSE(enabled(33019));
  // What a run leaves on the trial: an entry of two components over the first 50 samples.
  CMDTrialqv* trial = doc->getCurrentData()->getCurrentTrialPt();
  ASSERT_TRUE(trial);
  auto* face = static_cast<CFaceIcaqv*>(trial->getFaceIca(1));
  ASSERT_TRUE(face);
  std::vector<double> w0 = {1, 0}, w1 = {0.5, 2}, y0(50), y1(50);
  for (int s = 0; s < 50; ++s) y0[s] = s, y1[s] = -0.5 * s;
  double* w[] = {w0.data(), w1.data()};
  double* y[] = {y0.data(), y1.data()};
  auto* entry = new CTrialIcaDataqv;
  ASSERT_EQ(entry->addIcaData(2, 2, 50, w, w, y), 1);
  entry->name = "ICA";
  entry->algorithm = "FastICA";
  entry->getComponent(1)->removeFlag = 1;
  face->appendIcaData(entry);
  doc->SetModifiedFlag(TRUE);
  EXPECT_TRUE(enabled(33021));
  EXPECT_TRUE(enabled(33019));

  const CString saved = tmp.file("with_ica.meg");
  files.choose(saved);
  ASSERT_TRUE(afxui::input::chooseMenuCommand(main(), ID_FILE_SAVE_AS));
  ASSERT_EQ(doc->GetPathName(), saved);
  doc->OnCloseDocument();
  afxui::processEvents();
  boxes.clear();
  auto* again = dynamic_cast<CSoravexDocqv*>(app->OpenDocumentFile(saved));
  afxui::processEvents();
  ASSERT_TRUE(again && again->getCurrentData());
  EXPECT_TRUE(boxes.texts().empty()) << boxes.last().toUtf8();
  EXPECT_TRUE(enabled(33021));
  EXPECT_TRUE(enabled(33019));
  CFaceIcaqv* read = again->getCurrentIcaFace();
  ASSERT_TRUE(read);
  ASSERT_EQ(read->getTotalIca(), 1);
  CTrialIcaDataqv* back = read->getIcaData(0);
  EXPECT_EQ(back->algorithm, CString("FastICA"));
  ASSERT_EQ(back->getTotalComponent(), 2);
  EXPECT_EQ(back->getComponent(1)->removeFlag, 1);
  EXPECT_EQ(back->getComponent(1)->wave, y1);
  ASSERT_TRUE(back->getIcaParamqv());
  EXPECT_EQ(back->getIcaParamqv()->unmixing.getValueRowCol(1, 1), 2.0);
}

TEST_F(ProgramTest, DroppedItemsOpenInOrderUntilADocumentFile) {
  if (testsupport::testDataDir().empty()) GTEST_SKIP() << "SORAVEX_TESTDATA is not set";
  // A saved empty document, a folder with a file no reader takes, and a recording after them.
  const CString saved = tmp.file("empty.meg");
  ASSERT_TRUE(activeDoc()->DoSave(saved.GetString(), TRUE));
  std::filesystem::create_directory(tmp.path() + "/folder");
  testsupport::writeFileBytes(tmp.path() + "/folder/readme.xyz", {1});
  const int before = documentCount();
  boxes.clear();
  ASSERT_TRUE(afxui::input::dropFiles(main(), {CString(recording("brainvision/test_NO.vhdr").c_str()),
                                              tmp.file("folder"), saved,
                                              CString(recording("ctf/somMDYO-18av.ds").c_str())}));
  afxui::processEvents();
  // The recording and the document opened; the folder, holding nothing a reader takes, was
  // named in a message; the drop stopped at the document file, so the CTF dataset was not read.
  EXPECT_EQ(documentCount(), before + 1);  // empty.meg is the start-up document's own file
  EXPECT_TRUE(files.requests().empty());
  bool named = false;
  for (const CString& t : boxes.texts())
    named |= t == CString("No recording was found in the folder \"") + tmp.file("folder") + CString("\".");
  EXPECT_TRUE(named);
}

TEST_F(ProgramTest, TheViewDrawsTheWaveformsOfItsDocument) {
  if (testsupport::testDataDir().empty()) GTEST_SKIP() << "SORAVEX_TESTDATA is not set";
  app->m_pCurDoc = nullptr;
  app->openFileByExtension(CString(recording("neuroscan/scan41_short.cnt").c_str()));
  afxui::processEvents();
  CMDIChildWnd* child = main().MDIGetActive();
  ASSERT_TRUE(child);
  auto* view = dynamic_cast<CSoravexViewqv*>(child->GetActiveView());
  ASSERT_TRUE(view);
  ASSERT_EQ(view->GetDocument(), app->m_pCurDoc);
  CBitmap shot;
  ASSERT_TRUE(afxui::renderWindow(view, shot));
  EXPECT_GE(view->m_nDrawn, 1);
  // Something other than the background was drawn.
  CRect client;
  view->GetClientRect(&client);
  const COLORREF background = shot.pixel(0, 0);
  int other = 0;
  for (int y = 0; y < client.Height(); y += 3)
    for (int x = 0; x < client.Width(); x += 3) other += shot.pixel(x, y) != background;
  EXPECT_GT(other, 20);
}

TEST_F(ProgramTest, TheDisplayToolbarShowsTheActiveDocument) {
  auto items = [](CComboBox& box) {
    std::vector<CString> out;
    for (int i = 0; i < box.GetCount(); ++i) {
      CString t;
      box.GetLBText(i, t);
      out.push_back(t);
    }
    return out;
  };
  CComboBox& datasets = main().m_boxes[0];
  // The start-up's empty document: nothing to choose; its view, active, has turned the boxes on.
  afxui::processEvents();
  EXPECT_EQ(datasets.GetCount(), 0);
  EXPECT_TRUE(datasets.IsWindowEnabled());
  EXPECT_EQ(items(main().m_boxes[3]), (std::vector<CString>{u"Overlay", u"Column"}));
  if (testsupport::testDataDir().empty()) GTEST_SKIP() << "SORAVEX_TESTDATA is not set";
  CMDIChildWnd* emptyChild = main().MDIGetActive();
  app->m_pCurDoc = nullptr;
  app->openFileByExtension(CString(recording("neuroscan/scan41_short.cnt").c_str()));
  afxui::processEvents();
  auto* doc = dynamic_cast<CSoravexDocqv*>(app->m_pCurDoc);
  ASSERT_TRUE(doc && doc->getCurrentData());
  EXPECT_EQ(items(datasets), (std::vector<CString>{doc->getCurrentData()->getSessionName()}));
  EXPECT_TRUE(datasets.IsWindowEnabled());
  EXPECT_EQ(main().m_boxes[2].GetCount(), doc->getCurrentData()->getTotalChannel(0));
  // The channel box selects the current channel, after a change of it too.
  CMDTrialqv* trial = doc->getCurrentData()->getCurrentTrialPt();
  ASSERT_TRUE(trial);
  EXPECT_EQ(main().m_boxes[2].GetCurSel(), trial->getCurntChnlIndx());
  trial->setCurrentChannel(5);
  main().refreshDisplayBar(doc, TRUE);
  EXPECT_EQ(main().m_boxes[2].GetCurSel(), 5);
  EXPECT_EQ(main().m_boxes[5].GetCount(), 9);
  // Back to the empty document: both bars follow it, not the document opened last, and the
  // boxes stay on for it.
  auto* triggers = static_cast<CComboBox*>(main().m_wndDlgBar.GetDlgItem(122));
  ASSERT_TRUE(triggers);
  triggers->ResetContent();
  triggers->AddString(u"STI101 1");
  main().MDIActivate(emptyChild);
  afxui::processEvents();
  EXPECT_EQ(datasets.GetCount(), 0);
  EXPECT_TRUE(datasets.IsWindowEnabled());
  ASSERT_EQ(triggers->GetCount(), 1);
  CString trigger;
  triggers->GetLBText(0, trigger);
  EXPECT_EQ(trigger, CString("No Trigger"));
}

TEST_F(ProgramTest, TheDialogBarMovesTheActiveViewThroughItsTrial) {
  if (testsupport::testDataDir().empty()) GTEST_SKIP() << "SORAVEX_TESTDATA is not set";
  app->m_pCurDoc = nullptr;
  app->openFileByExtension(CString(recording("neuroscan/scan41_short.cnt").c_str()));
  afxui::processEvents();
  auto* doc = dynamic_cast<CSoravexDocqv*>(app->m_pCurDoc);
  ASSERT_TRUE(doc && doc->getCurrentData());
  CMEGDrawqv* drawer = doc->getShow2DFace()->getMegDrawqv();
  CDlgToolbarShowSetting& bar = main().m_wndDlgBar;
  // Pages of 500 samples, as a narrower view or a longer time scale gives them.
  drawer->ptsPerView = 500;
  drawer->endSample = drawer->beginSample + 500;
  ASSERT_EQ(bar.refreshPosition(doc, 1), 1);
  ASSERT_GT(doc->getCurrentData()->getTotalSample(), 1500);
  EXPECT_EQ(testsupport::textOf(bar, 1025), CString(std::to_string(doc->getCurrentData()->getTotalSample() / 500).c_str()));
  testsupport::clickButton(bar, 133);  // next page
  EXPECT_GT(drawer->beginSample, 0);
  const INT64 second = drawer->beginSample;
  testsupport::clickButton(bar, 129);  // back to the begin
  EXPECT_EQ(drawer->beginSample, 0);
  EXPECT_EQ(testsupport::textOf(bar, 1022), CString("0"));
  // A typed sample and "Set" draw from that sample; the fields follow.
  testsupport::typeInto(bar, 1022, CString(std::to_string(second + 5).c_str()));
  testsupport::clickButton(bar, 126);
  EXPECT_EQ(drawer->beginSample, second + 5);
  EXPECT_EQ(testsupport::textOf(bar, 1022), CString(std::to_string(second + 5).c_str()));
  // "Show Settings" hides and shows the bar.
  ASSERT_TRUE(afxui::input::chooseMenuCommand(main(), CDlgToolbarShowSetting::IDC_SHOW_SETTINGS));
  EXPECT_FALSE(bar.IsWindowVisible());
  ASSERT_TRUE(afxui::input::chooseMenuCommand(main(), CDlgToolbarShowSetting::IDC_SHOW_SETTINGS));
  EXPECT_TRUE(bar.IsWindowVisible());
}

TEST_F(ProgramTest, MenusOfAnEmptyDocumentShowWhatCanBeDone) {
  ASSERT_TRUE(activeDoc());
  auto entry = [](const std::vector<afxui::PopupMenuEntry>& menu, UINT id) -> const afxui::PopupMenuEntry* {
    for (const auto& e : menu)
      if (e.id == id) return &e;
    return nullptr;
  };
  const auto file = afxui::input::openMenu(main(), 0);
  struct Case {
    UINT id;
    bool enabled;
  } cases[] = {{ID_FILE_NEW, true},   {ID_FILE_OPEN, true}, {ID_FILE_SAVE, true}, {ID_FILE_SAVE_AS, true},
               {ID_FILE_CLOSE, true}, {149, true},          {214, true},         {ID_APP_EXIT, true}};
  for (const Case& c : cases) {
    const afxui::PopupMenuEntry* e = entry(file, c.id);
    ASSERT_TRUE(e) << c.id;
    EXPECT_EQ(e->enabled, c.enabled) << c.id;
  }
  // A greyed command does nothing ("Export Trial Binary ", which has no handler).
  EXPECT_FALSE(afxui::input::chooseMenuCommand(main(), 186));
  // Toolbar buttons follow the same rule at idle time: those whose work is not built are off,
  // the contour map and the movie settings (built) are on.
  afxui::input::idle();
  struct Button {
    UINT id;
    bool enabled;
  } buttons[] = {{ID_FILE_NEW, true}, {ID_FILE_OPEN, true}, {ID_FILE_SAVE, true}, {157, true}, {152, true},
                 {308, false}};
  for (const Button& b : buttons)
    EXPECT_EQ(afxui::input::toolBarButtonEnabled(main().m_wndToolBar, b.id), b.enabled) << b.id;
  // Without a document the frame's own menu has no Save.
  activeDoc()->SetModifiedFlag(FALSE);
  activeDoc()->OnCloseDocument();
  afxui::processEvents();
  EXPECT_EQ(main().MDIGetActive(), nullptr);
  const auto bare = afxui::input::openMenu(main(), 0);
  EXPECT_EQ(entry(bare, ID_FILE_SAVE), nullptr);
  ASSERT_TRUE(entry(bare, ID_FILE_OPEN));
  EXPECT_TRUE(entry(bare, ID_FILE_OPEN)->enabled);
}

}  // namespace

namespace {

// "Make a Folder for New Dataset" is on at start-up: a document saved under a new name goes into
// a folder of that name beside the chosen place, with its trial files; the command turns it off.
TEST_F(ProgramTest, TheDatasetFolderSwitchPutsNewDocumentsIntoFoldersOfTheirOwn) {
  if (testsupport::testDataDir().empty()) GTEST_SKIP() << "SORAVEX_TESTDATA is not set";
  namespace fs = std::filesystem;
  auto checked = [&] {
    for (const auto& e : afxui::input::openMenu(main(), 0))
      if (e.id == 33001) return e.checked;
    ADD_FAILURE() << "no item 33001 in the File menu";
    return false;
  };
  // (On at every start; the end-to-end test starts the program with it.)
  app->m_bDatasetFolder = TRUE;
  EXPECT_TRUE(checked());

  app->m_pCurDoc = nullptr;
  app->openFileByExtension(CString(recording("ctf/somMDYO-18av.ds").c_str()));
  auto* doc = dynamic_cast<CSoravexDocqv*>(app->m_pCurDoc);
  ASSERT_TRUE(doc && doc->getDatasetList());
  files.choose(tmp.file("exam.meg"));
  ASSERT_TRUE(afxui::input::chooseMenuCommand(main(), ID_FILE_SAVE));
  EXPECT_EQ(doc->GetPathName(), tmp.file("exam/exam.meg"));
  EXPECT_TRUE(fs::exists(tmp.path() + "/exam/exam.meg"));
  EXPECT_FALSE(fs::exists(tmp.path() + "/exam.meg"));
  bool trialFileInFolder = false;
  for (const auto& e : fs::recursive_directory_iterator(tmp.path() + "/exam"))
    if (e.path().extension() == ".trl") trialFileInFolder = true;
  EXPECT_TRUE(trialFileInFolder);

  // The new folder becomes the current directory.
  EXPECT_EQ(fs::canonical(fs::current_path()), fs::canonical(tmp.path() + "/exam"));

  // Save As proposes a copy beside the document, in the dialog of the new folder.
  files.cancel();
  ASSERT_TRUE(afxui::input::chooseMenuCommand(main(), ID_FILE_SAVE_AS));
  EXPECT_EQ(files.requests().back().fileName, tmp.file("exam/examCopy.meg"));
  EXPECT_EQ(files.requests().back().filter,
            CString("MEG Files (*.MEG)|*.meg|MEG Files (*.meg)|*.meg|All Files (*.*)|*.*||"));
  EXPECT_EQ(doc->GetPathName(), tmp.file("exam/exam.meg"));

  // A folder that is there already cannot be made: the message, then the ordinary save dialog,
  // which asks before it replaces a file (No: the dialog again, here cancelled; nothing written).
  fs::create_directories(tmp.path() + "/taken");
  { std::ofstream(tmp.path() + "/taken/taken.meg") << "kept"; }
  files.choose(tmp.file("taken.meg"));
  files.choose(tmp.file("taken/taken.meg"));
  files.cancel();
  boxes.clear();
  boxes.answer(IDOK);
  boxes.answer(IDNO);
  ASSERT_TRUE(afxui::input::chooseMenuCommand(main(), ID_FILE_SAVE_AS));
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.texts()[0], CString("Creating folder error"));
  EXPECT_GE(boxes.texts()[1].Find(u"taken.meg"), 0);
  EXPECT_EQ(testsupport::readFileBytes(tmp.path() + "/taken/taken.meg").size(), 4u);
  EXPECT_EQ(doc->GetPathName(), tmp.file("exam/exam.meg"));

  // Saved as its own name, the document goes into a new folder of that name inside its own.
  files.choose(tmp.file("exam/exam.meg"));
  boxes.clear();
  ASSERT_TRUE(afxui::input::chooseMenuCommand(main(), ID_FILE_SAVE_AS));
  EXPECT_EQ(boxes.count(), 0u) << boxes.last().toUtf8();
  EXPECT_EQ(doc->GetPathName(), tmp.file("exam/exam/exam.meg"));
  EXPECT_TRUE(fs::exists(tmp.path() + "/exam/exam/exam.meg"));

  // Off: the document goes where it is told.
  ASSERT_TRUE(afxui::input::chooseMenuCommand(main(), 33001));
  EXPECT_FALSE(app->m_bDatasetFolder);
  EXPECT_FALSE(checked());
  files.choose(tmp.file("plain.meg"));
  ASSERT_TRUE(afxui::input::chooseMenuCommand(main(), ID_FILE_SAVE_AS));
  EXPECT_EQ(doc->GetPathName(), tmp.file("plain.meg"));
  EXPECT_TRUE(fs::exists(tmp.path() + "/plain.meg"));
}

}  // namespace
