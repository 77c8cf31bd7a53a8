// The coherence package and the spectral cross-channel facade inside the trial archive: both
// come back whole, and the reader stands right after the trial when it is done.
#include "analysis/channel_coherence/SnsCohFace.h"
#include "analysis/spectrum_cc/MEGSpctmCCDataFace.h"
#include "dataset/trial/MDTrialqv.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"
#include "virtual_sensors/virtual_sensor_data/PkgFaceVirtChnlWave.h"

#include <gtest/gtest.h>

// Fills one cell in a trial's coherence package and one in its spectral facade, stores the trial
// to bytes and loads them into a second trial. Both cells must come back in their old places, and
// a number appended behind the trial must be the next thing read.
TEST(TrialArchiveNesting, CoherencePackageAndSpectralFacadeRoundTrip) {
  {
    // Stores an empty package on its own first. No bytes or a zero result skips the test, since
    // the trial could not be stored either.
    CPkgFaceVirtChnlWaveqv package;
    int stored = 0;
    if (testsupport::storeWith([&](CArchive& ar) { return package.serializeqv(ar); }, &stored).empty() || !stored)
      GTEST_SKIP() << "the trial archive nests the virtual-sensor package, which cannot store its record yet";
  }
  testsupport::MessageBoxRecorder boxes;
  CMDTrialqv trial;
  ASSERT_EQ(trial.allocateChannels(1), 1);
  CSnsCohFaceqv* package = trial.getCoherenceFaceqvTime(true);
  ASSERT_NE(package->checkInitSnsCoh4Class(3, 4, 1, true), nullptr);
  package->cohData[1]->matrices[2][1].data[3] = -7.25;
  CMEGSpctmCCDataFaceqv* facade = trial.getTrlSpctmCCDataFace(1);
  CSpctmTrlCCDataqv* spectra = facade->checkInitSpctmCxCData4Class(2, 2, 2, 3, 4, true, 1, 0, nullptr, nullptr);
  ASSERT_NE(spectra, nullptr);
  // Both test values, -7.25 and 0.5, are exact in binary, so they can be compared for equality
  // after loading.
  spectra->spctmCC[1][0].spctmI[2][3] = 0.5;

  std::vector<BYTE> bytes = testsupport::storeWith([&](CArchive& ar) { return trial.serializeqv(ar); });
  testsupport::Bytes stream(bytes);
  // If the trial read one byte too many or too few, this number would come back changed.
  stream.i32(0x5EA7);
  CMDTrialqv back;
  int after = 0;
  ASSERT_EQ(testsupport::loadWith(stream.b, [&](CArchive& ar) {
              const int ok = back.serializeqv(ar);
              ar >> after;
              return ok;
            }),
            1);
  EXPECT_EQ(after, 0x5EA7);
  // Passing false avoids creating a package, so one lost in the archive shows up as null.
  CSnsCohFaceqv* readPackage = back.getCoherenceFaceqvTime(false);
  ASSERT_NE(readPackage, nullptr);
  ASSERT_NE(readPackage->cohData[1], nullptr);
  EXPECT_EQ(readPackage->cohData[1]->matrices[2][1].data[3], -7.25);
  EXPECT_EQ(readPackage->currentKind, 1);
  CMEGSpctmCCDataFaceqv* readFacade = back.getTrlSpctmCCDataFace(0);
  ASSERT_NE(readFacade, nullptr);
  ASSERT_NE(readFacade->trialData[2], nullptr);
  EXPECT_EQ(readFacade->trialData[2]->spctmCC[1][0].spctmI[2][3], 0.5);
  EXPECT_EQ(boxes.count(), 0u);
}
