// The forward layer of the spectral-magnitude CxC pipeline: a helmet of radial gradiometers
// around a sphere, the settings image's box as the voxel grid. Its lead fields are the ones the
// time-domain MEG pipeline computes with the same spherical model, and a noise-free source
// planted with them is found by the whole chain (forward, picks, spectra, voxel fits).
#include "source/scan_pipelines/meg_basic_process_spectrum_mag_cxc/MEGSpctmMagCxCSrcPrcs.h"

#include "dataset/megdata/MEGDataqv.h"
#include "platform/testsupport/TestSupport.h"
#include "source/meg_forward_leadfield/DlgForwardSettings.h"
#include "source/solver_core/meg/DlgInverseSettings.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/meg_forward_leadfield/tests/ForwardFixtures.h"
#include "source/scan_pipelines/meg_basic_process/MEGVolumLocalqvTimeqv.h"
#include "source/scan_pipelines/meg_basic_process_spectrum_mag_cxc/tests/TimeFreqSetup.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsPOXlist.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr double kCentre[3] = {2.0, 45.0, -3.0};
constexpr int kSensors = 40;
constexpr int64_t kSamples = 300;

void sphere(CMDataForwardqv& fwd) {
  fwd.userSphere.setSphere(kCentre[0], kCentre[1], kCentre[2], 90.0);
  fwd.sphereModel = 1;
  fwd.constrained = 0;
  fwd.applySnsGain = 0;
}

void box(CVolumSourcImagqv* b) {
  b->rangeX[0] = -18;
  b->rangeY[0] = 27;
  b->rangeZ[0] = -21;
  b->dimX = 3;
  b->dimY = 3;
  b->dimZ = 2;
  b->stepX = b->stepY = b->stepZ = 18.0;
}

struct Helmet {
  CMEGDataqv data;
  CMEGVolumLocalqvTimeqv reference;  // the time-domain pipeline: the settings image, its lead fields
  CMDataForwardqv referenceFwd;
  Helmet() {
    EXPECT_EQ(data.initMEGData(1, kSensors, 4), 1);
    fwdtest::build(*data.getTrialqv(0), fwdtest::helmet(kSensors, kCentre, 100.0, 50.0));
    sphere(referenceFwd);
    reference.setMEGDataqv(&data);
    reference.goodChannelsOnly = 0;
    reference.setFwd(&referenceFwd);
    EXPECT_EQ(reference.resetSamSettings(), 1);
    box(reference.samSettings);
    EXPECT_EQ(reference.gridDewar2VoxSnsLfx(), 1);
  }
  void setup(CMEGSpctmMagCxCSrcPrcsqv& p, CMDataForwardqv& fwd) {
    sphere(fwd);
    p.megData = &data;
    p.goodSensorsOnly = 0;
    p.autoConfirm = 1;
    p.samSettings = reference.samSettings;
    p.setFwd(&fwd);
  }
};

}  // namespace

TEST(SpctmMagCxCForward, LeadFieldsAreThoseOfTheSphericalModel) {
  Helmet h;
  for (const int normalise : {0, 1}) {
    SCOPED_TRACE(normalise);
    CMEGVolumLocalqvTimeqv ref;
    CMDataForwardqv refFwd;
    sphere(refFwd);
    ref.setMEGDataqv(&h.data);
    ref.goodChannelsOnly = 0;
    ref.normVoxLfRms = normalise;
    ref.setFwd(&refFwd);
    ASSERT_EQ(ref.resetSamSettings(), 1);
    box(ref.samSettings);
    ASSERT_EQ(ref.gridDewar2VoxSnsLfx(), 1);

    CMEGSpctmMagCxCSrcPrcsqv p;
    CMDataForwardqv fwd;
    h.setup(p, fwd);
    p.normaliseLeadFields = normalise;
    ASSERT_EQ(p.defaultAllSndFwdLfd(), 1);
    ASSERT_EQ(fwd.getNumSrc(), 18);
    ASSERT_EQ(fwd.getNumSns(), kSensors);
    EXPECT_EQ(fwd.rmsNormalised, normalise);
    for (int64_t v = 0; v < 18; ++v) {
      const CFISrcSnsLf& a = fwd.getVoxSnsLfx()[v];
      const CFISrcSnsLf& b = refFwd.getVoxSnsLfx()[v];
      ASSERT_EQ(a.numSns, b.numSns);
      ASSERT_EQ(a.numLf, b.numLf);
      for (int64_t j = 0; j < a.numSns; ++j) {
        EXPECT_EQ(a.snsLf[j].chnlID, b.snsLf[j].chnlID);
        for (int64_t k = 0; k < a.numLf; ++k)
          EXPECT_NEAR(a.snsLf[j].getLf(k), b.snsLf[j].getLf(k), 1e-12 * std::abs(b.snsLf[j].getLf(k)) + 1e-300);
      }
    }
  }
}

struct Exposed : CMEGSpctmMagCxCSrcPrcsqv {
  using CMEGSpctmMagCxCSrcPrcsqv::_16fwdVoxSnsLfd2Svd;
};

TEST(SpctmMagCxCForward, StepsThatCannotRun) {
  Helmet h;
  Exposed p;
  p.autoConfirm = 1;
  EXPECT_EQ(p.posGridDewar2VxlSnsLfd(), 0) << "no forward data";
  EXPECT_EQ(p._16fwdVoxSnsLfd2Svd(), 0);
  CMDataForwardqv fwd;
  h.setup(p, fwd);
  p.megData = nullptr;
  EXPECT_EQ(p.posGridDewar2VxlSnsLfd(), 0) << "no dataset";
  p.megData = &h.data;
  EXPECT_EQ(p._16fwdVoxSnsLfd2Svd(), 0) << "no lead fields yet";
  ASSERT_EQ(p.posGridDewar2VxlSnsLfd(), 1);
  EXPECT_EQ(p._16fwdVoxSnsLfd2Svd(), 1);
  p.useVirtualSensors = 1;
  EXPECT_EQ(p.defaultAllSndFwdLfd(), 0);
  EXPECT_EQ(p.lastMessage, CString("Virtual sensor position has not been defined!?"));
  CVirtSnsPOXlistqv empty;
  p.virtSnsList = &empty;
  p.lastMessage = CString();
  EXPECT_EQ(p.posVirtDewar2VxlSnsLfd(), 0);
  EXPECT_EQ(p.lastMessage, CString("Virtual sensor position has not been defined!?"));
}

// Forward data made by the pipeline are its own; replacing them asks first.
TEST(SpctmMagCxCForward, OwnedForwardDataAskBeforeReplacing) {
  CMEGSpctmMagCxCSrcPrcsqv p;
  p.autoConfirm = 1;
  EXPECT_EQ(p.getFwd(false), nullptr);
  CMDataForwardqv* made = p.getFwd(true);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(p.getFwd(true), made);
  CMDataForwardqv mine;
  EXPECT_EQ(p.setFwd(&mine), 1);
  EXPECT_EQ(p.lastMessage, CString("Would you like to delete the old forward data?"));
  EXPECT_EQ(p.fwdData, &mine);
  p.lastMessage = CString();
  EXPECT_EQ(p.setFwd(nullptr), 1);
  EXPECT_TRUE(p.lastMessage.IsEmpty()) << "the caller's data are not asked about";
}

// A 60 Hz source at voxel 13 with the pipeline's own lead fields: amplitude fits of the real
// spectra and product fits of the magnitudes both peak there, with a goodness of fit of 100 %,
// from Morlet and from Gabor spectra.
TEST(SpctmMagCxCForward, PlantedNoiseFreeSourcePeaksAtItsVoxel) {
  Helmet h;
  CMEGSpctmMagCxCSrcPrcsqv p;
  CMDataForwardqv fwd;
  h.setup(p, fwd);
  ASSERT_EQ(p.posGridDewar2VxlSnsLfd(), 1);
  const int64_t source = 13;
  const double moment[3] = {0.4, -1.0, 0.7};
  const double rate = 600.0;
  CMDTrialqv* trial = h.data.getTrialqv(0);
  const CFISrcSnsLf& lf = fwd.getVoxSnsLfx()[source];
  for (int64_t j = 0; j < lf.numSns; ++j) {
    double b = 0.0;
    for (int64_t k = 0; k < lf.numLf; ++k) b += lf.snsLf[j].getLf(k) * moment[k];
    double* x = new double[kSamples];
    for (int64_t t = 0; t < kSamples; ++t) x[t] = b * std::sin(2 * M_PI * 60.0 * t / rate + 0.3);
    trial->getChannel(static_cast<int>(lf.snsLf[j].chnlID))->setSizeData(kSamples, x);
  }
  struct Case {
    int mode, sub, type, timeFreq;
  };
  for (const Case c : {Case{0, 1, CMEGSpctmMagCxCSrcPrcsqv::kReal, 0}, Case{1, 2, CMEGSpctmMagCxCSrcPrcsqv::kMagnitude, 0},
                       Case{0, 1, CMEGSpctmMagCxCSrcPrcsqv::kReal, 1}, Case{1, 2, CMEGSpctmMagCxCSrcPrcsqv::kMagnitude, 1}}) {
    SCOPED_TRACE(c.mode * 10 + c.timeFreq);
    p.scanMode = c.mode;
    p.cxcSubMode = c.sub;
    p.dataType = c.type;
    p.ampSensors = 20;
    p.slotSensors[0] = 10;
    p.windows[0].active = 1;
    p.windows[0].begin = 40;
    p.windows[0].end = 259;
    if (c.timeFreq == 0)
      ASSERT_EQ(tfsetup::setupMorlet(p, rate, {50.0, 70.0, 3, 5.0, true}), 1);
    else
      ASSERT_EQ(tfsetup::setupGabor(p, rate, {52.0, 68.0, 3, 40, 6, 0, 1}), 1);  // Hann
    p.ampMatch.m_bPickSns = p.cxcMatch.m_bPickSns = 0;  // every pick scored
    ASSERT_EQ(p.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(), 1) << p.lastMessage.toUtf8();
    ASSERT_EQ(p.checkPatternMatchParam(), 1) << p.lastMessage.toUtf8();
    ASSERT_EQ(p.checkSelectBE4ScanStor(1), 1);
    ASSERT_EQ(p.checkTimeFreqSettings(), 1);
    ASSERT_EQ(p.computeAllFwdSnsSpctm(trial, 0), 1);
    int64_t T = 0, F = 0;
    ASSERT_EQ(p.getComputedSpctmSize(T, F), 1);
    const int64_t P = 2 * 3 + CMEGSpctmMagCxCSrcPrcsqv::kImageExtraValues;
    std::vector<double> rows(static_cast<size_t>(T * P));
    std::vector<char> valid;
    int64_t best = -1;
    double top = -1e300, atSource = 0;
    for (int64_t v = 0; v < 18; ++v) {
      ASSERT_EQ(p.scanVoxelRows(v, T, P, rows.data(), valid), 1);
      double gof = 0, n = 0;
      for (int64_t j = 0; j < T; ++j)
        if (valid[static_cast<size_t>(j)]) {
          gof += rows[j * P + 5] / static_cast<double>(F);  // the matcher's goodness of fit, a frequency
          n += 1;
        }
      gof /= n;
      if (v == source) atSource = gof;
      if (gof > top) {
        top = gof;
        best = v;
      }
    }
    EXPECT_EQ(best, source);
    EXPECT_NEAR(atSource, 100.0, 1e-6);
  }
}

// The inverse settings dialog edits the inverse data of the scan mode; its sensor counts become
// the pick counts, bad entries are refused by the dialog and counts beyond the sensors by the
// picking.
TEST(SpctmMagCxCForward, InverseSettingsDialogSetsThePickCounts) {
  testsupport::MessageBoxRecorder boxes;
  Helmet h;
  CMEGSpctmMagCxCSrcPrcsqv p;
  CMDataForwardqv fwd;
  h.setup(p, fwd);
  ASSERT_EQ(p.posGridDewar2VxlSnsLfd(), 1);
  struct Case {
    int mode;
    const char* typed;
    int picks;          // the pick count afterwards, -1 when picking is refused
    const char* message;
  };
  for (const Case c : {Case{0, "12", 12, ""}, Case{1, "9", 9, ""}, Case{2, "8", 8, ""},
                       Case{1, "x7", 30, "Please enter an inte"},
                       Case{1, "41", -1, "Number of sensor-beam"}}) {
    SCOPED_TRACE(std::string(c.typed) + " mode " + std::to_string(c.mode));
    CMEGSpctmMagCxCSrcPrcsqv q;
    q.setParams(&p);
    q.autoConfirm = 1;
    q.scanMode = c.mode;
    q.cxcSubMode = 1;
    ASSERT_EQ(q.showDlgInverseSettings(), 1);
    boxes.clear();  // the dialog's opening is not under test here
    CDialog& d = *q.inverse.getDlgInvSettings();
    EXPECT_EQ(testsupport::textOf(d, CDlgInverseSettings::IDC_NORMAL_SNS), CString("30"));
    testsupport::typeInto(d, CDlgInverseSettings::IDC_NORMAL_SNS, CString(c.typed));
    testsupport::clickButton(d, CDlgInverseSettings::IDC_APPLY);
    CMDataTimeInverseqv* edited = q.getInvTime(false);
    ASSERT_NE(edited, nullptr);
    EXPECT_EQ(edited, c.mode == 0 ? q.ampInverse.get() : q.slotInverse[0].get());
    if (c.picks < 0) {  // refused by the picking, which runs quiet here
      EXPECT_EQ(q.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(), 0);
      EXPECT_GE(q.lastMessage.Find(c.message), 0) << q.lastMessage.toUtf8();
      continue;
    }
    EXPECT_EQ(edited->m_nTotalSns, c.picks);
    ASSERT_EQ(q.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(), 1) << q.lastMessage.toUtf8();
    EXPECT_EQ(c.mode == 0 ? q.ampSensors : q.slotSensors[0], c.picks);
    if (c.mode == 0) EXPECT_EQ(q.ampK, c.picks);
    if (c.mode != 0) EXPECT_EQ(q.slotNormalSensors[0], c.picks);
    if (*c.message == 0) {
      EXPECT_EQ(boxes.count(), 0u) << boxes.last().toUtf8();
    } else {
      ASSERT_GE(boxes.count(), 1u);  // on typing and again on Apply
      for (const CString& text : boxes.texts()) EXPECT_GE(text.Find(c.message), 0) << text.toUtf8();
    }
  }
}

// A scan's copy of the settings takes the counts the dialog holds when it starts.
TEST(SpctmMagCxCForward, SettingsSnapshotTakesTheDialogCounts) {
  testsupport::MessageBoxRecorder boxes;
  CMEGSpctmMagCxCSrcPrcsqv p;
  p.scanMode = 1;
  ASSERT_EQ(p.showDlgInverseSettings(), 1);
  CDialog& d = *p.inverse.getDlgInvSettings();
  testsupport::typeInto(d, CDlgInverseSettings::IDC_NORMAL_SNS, CString("11"));
  testsupport::clickButton(d, CDlgInverseSettings::IDC_APPLY);
  CMEGSpctmMagCxCSrcPrcsqv run;
  run.copySettingsFrom(p);
  EXPECT_EQ(run.slotSensors[0], 11);
  EXPECT_EQ(run.slotNormalSensors[0], 11);
  EXPECT_EQ(run.slotInverse[0], nullptr) << "the run holds no live inverse data";
}

// The forward settings dialog shows and writes the forward data; a bad number is refused.
TEST(SpctmMagCxCForward, ForwardSettingsDialogEditsTheForwardData) {
  testsupport::MessageBoxRecorder boxes;
  CMEGSpctmMagCxCSrcPrcsqv made;
  ASSERT_EQ(made.showDlgForwardSettings(), 1);
  EXPECT_NE(made.fwdData, nullptr) << "forward data made for the dialog";

  CMEGSpctmMagCxCSrcPrcsqv p;
  CMDataForwardqv fwd;
  sphere(fwd);
  p.setFwd(&fwd);
  ASSERT_EQ(p.showDlgForwardSettings(), 1);
  CDialog& d = *p.forwardModel.settingsDlg;
  EXPECT_DOUBLE_EQ(std::stod(testsupport::textOf(d, CDlgForwardSettings::IDC_USER_RADIUS).toUtf8()), 90.0);
  testsupport::typeInto(d, CDlgForwardSettings::IDC_USER_RADIUS, CString("85.5"));
  testsupport::clickButton(d, CDlgForwardSettings::IDC_APPLY);
  EXPECT_DOUBLE_EQ(fwd.userSphere.radius, 85.5);
  EXPECT_EQ(boxes.count(), 0u);
  testsupport::typeInto(d, CDlgForwardSettings::IDC_USER_RADIUS, CString("8x"));
  testsupport::clickButton(d, CDlgForwardSettings::IDC_APPLY);
  EXPECT_DOUBLE_EQ(fwd.userSphere.radius, 85.5);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Please enter a number."));
}
