// Damaged copies of a saved document: every cut, boundary count and inverted word and seeded
// damage is loaded whole or refused with a message, in bounded time and memory, and a document
// that loads is saved again without walking counts that its file did not hold.
#include "app/SoravexDoc.h"

#include "afx/Archive.h"
#include "afx/File.h"
#include "afx/ProfileSettings.h"
#include "afxui/Ui.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "app/SoravexApp.h"
#include "core/markers/MarkerData.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/megdata/tests/MEGDataTestState.h"
#include "dataset/trial/MDTrialqv.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/Mutate.h"
#include "app/tests/ProgramFixture.h"
#include "testsupport/TestSupport.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace {

// The document with its file loading and its members within reach.
struct Doc : CSoravexDocqv {
  using CSoravexDoc09FileA::loadArchiveFile;
  using CSoravexDoc::m_pAnaData;
  using CSoravexDoc::m_pVirtualWaveShow;
};

// A trial of three channels of four samples.
CMDTrialqv* makeTrial(const char* name, double base) {
  auto* t = new CMDTrialqv();
  EXPECT_EQ(t->allocateChannels(3), 1);
  const char* names[] = {"MLC11", "MRC11", "Cz"};
  const int types[] = {100, 100, 302};
  for (int c = 0; c < 3; ++c) {
    const double samples[4] = {base + c, base + c + 1, base - c, base};
    CMDChannelqv* ch = t->getChannel(c);
    ch->addData(4, samples);
    ch->setChannelType(types[c]);
    ch->setChannelName(names[c], false);
  }
  t->setTrialName(name);
  return t;
}

// A dataset of two trials in files of the folder, with a marker class of two marks.
CMEGDataqv* makeDataset(const testsupport::TempDir& dir) {
  auto* d = new CMEGDataqv();
  d->setTrialSlots(2, true);
  for (int i = 0; i < 2; ++i) {
    const std::string name = "T" + std::to_string(i);
    std::unique_ptr<CMDTrialqv> t(makeTrial(name.c_str(), 10.0 * i));
    CString path = dir.file(name + ".trl");
    EXPECT_EQ(t->saveTrialData(path, nullptr, CString(), true), 1);
    datasettest::addTrialPath(*d, path);
  }
  d->setCurrentTrialIndx(1);
  d->getMEGRecordInfoqv()->samplesPerTrial = 4;
  d->getMEGRecordInfoqv()->sampleRate = 250.0;
  auto* marks = new CMarkerDataqv;
  marks->addClassifyTrial(0, 1, 1, 2, 250.0, 0.0);
  marks->addClassifyTrial(1, 2, 0, 3, 250.0, 0.0);
  d->getMarkerManager()->addMarker(marks);
  return d;
}

class DocumentDamageTest : public programtest::ProgramFixture {};

std::vector<BYTE> stored(Doc& doc) {
  return testsupport::storeWith([&](CArchive& ar) { doc.Serialize(ar); });
}

TEST_F(DocumentDamageTest, EveryDamagedCopyOfASavedDocumentIsLoadedWholeOrRefused) {
  std::vector<unsigned char> good;
  {
    Doc saved;
    saved.addNewDataset(makeDataset(tmp));
    saved.m_pAnaData = new CFaceAnaDataqv;
    auto* volume = new CAnaDataqv;
    volume->setNewName(CString("head"));
    volume->setVoxels(new WORD[6](), 1, 2, 3);
    saved.m_pAnaData->addAnaData(-1, volume);
    saved.m_pVirtualWaveShow[2] = new CVirtualSensorWave2DShowFaceqv;
    saved.m_docInfo.setInfo(u"Session", 1);
    good = stored(saved);
    std::fprintf(stderr, "document of %zu bytes\n", good.size());
  }
  ASSERT_EQ(boxes.count(), 0u);
  const std::string path = tmp.path() + "/m.meg";
  // The file's buffers aside, nothing larger than a few times the file.
  const size_t allowed = 16 * good.size() + (1 << 20);
  size_t loaded = 0;
  auto check = [&](const testsupport::Mutant& m) {
    SCOPED_TRACE(m.what);
    // What each document posts (its timers) is delivered before the next one is made, and the
    // windows it closed are deleted (the test runs no event loop that would do it).
    afxui::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    testsupport::writeMutantFile(path, m.bytes);
    boxes.clear();
    Doc doc;
    BOOL read = FALSE;
    {
      testsupport::LargestAllocation largest;
      try {
        read = doc.loadArchiveFile(CString(path.c_str()));
      } catch (const std::exception& e) {
        ADD_FAILURE() << "an exception escaped: " << e.what();
        return;
      }
      EXPECT_LE(largest.bytes(), allowed);
    }
    if (!read) {
      EXPECT_GE(boxes.count(), 1u) << "refused without a message";
      return;
    }
    ++loaded;
    // Every count of trials is one the file held a trial path for.
    CArrayMEDataSetqv* list = doc.getDatasetList();
    for (int i = 0; list && i < list->getTotalDataset(); ++i) {
      CMEGDataqv* d = list->getSessionData(i);
      ASSERT_TRUE(d);
      ASSERT_LE(d->getTotalTrial(), d->getTrialStore().paths.GetSize());
      // Saved without writing a trial file: the loaded trials are let go first.
      for (int t = 0; t < d->getTotalTrial(); ++t) d->setLoadedTrial(t, nullptr);
    }
    testsupport::LargestAllocation largest;
    const std::vector<BYTE> again = stored(doc);
    EXPECT_LE(largest.bytes(), allowed + 16 * again.size());
  };
  // Every offset of the document's head and of its dataset's trial counts, up to the first
  // trial path; one offset in 128 of the rest (each copy is a whole document load).
  const std::u16string folder = CString(tmp.path().c_str()).GetString();
  const auto* text = reinterpret_cast<const unsigned char*>(folder.data());
  const auto firstPath = std::search(good.begin(), good.end(), text, text + 2 * folder.size());
  ASSERT_NE(firstPath, good.end());
  const testsupport::SystematicMutants head =
      testsupport::SystematicMutants::within(good, 0, static_cast<size_t>(firstPath - good.begin()));
  for (size_t i = 0; i < head.size(); ++i) check(head[i]);
  const testsupport::SystematicMutants systematic(good, 128, 8090);
  for (size_t i = 0; i < systematic.size(); ++i) check(systematic[i]);
  for (const testsupport::Mutant& m : testsupport::makeMutants(good, 300, 20190809, good.size())) check(m);
  EXPECT_GT(loaded, 0u);
}

}  // namespace
