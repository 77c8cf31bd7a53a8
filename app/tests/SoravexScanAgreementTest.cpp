// The scans of the "&Source" menu on the CTF recording, run as a user runs them (the window's
// samples selected, the command chosen, the region and step typed, Start), against MNE's scans of
// the same samples and grid points (scripts/make_scan_display_goldens.py, and for the scans of
// spectra scripts/make_scan_family_goldens.py): the peak of the image's goodness of fit lies
// within one grid step of MNE's peak, on the recorded field and on a dipole MNE simulated into
// the recording's own pre-trigger noise. The scan notes name the compensation grade and the
// channels used.
#include "app/SoravexDoc.h"

#include "analysis/coherence_process/DlgCoherenceSettings.h"
#include "analysis/coherence_process/MEGDataProcesCoherenceFace.h"
#include "analysis/data_process/DlgMEGFilterMoveAvrgSettings.h"
#include "analysis/data_process/MEGDataProcFace.h"
#include "analysis/data_process/MEGFilterqv.h"
#include "analysis/spectrum_cc_process/DlgSpctmCohSet.h"
#include "analysis/spectrum_cc_process/SpctmCCDataPrcsFace.h"
#include "analysis/time_frequency/DlgCWTsettings.h"
#include "analysis/time_frequency/MEGTimeFreqAnalyzFace.h"
#include "app/tests/ProgramFixture.h"
#include "core/markers/MarkerData.h"
#include "outside/meg_volumetric_localize_amplitude_cxc/DlgVolumLocalizeWaveAmpCxc.h"
#include "outside/meg_volumetric_localize_amplitude_cxc/MEGVolumetricLocalizeAmpCxcFace.h"
#include "core/markers/MarkerManager.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/meg_volumetric_localize/DlgVolumLocalizeTime.h"
#include "source/meg_volumetric_localize/MEGVolumetricLocalizeFace.h"
#include "source/meg_volumetric_localize_cxc/DlgVolumLocalizeTimeCxC.h"
#include "source/meg_volumetric_localize_cxc/MEGVolumetricLocalizeCxcFace.h"
#include "source/meg_volumetric_localize_radiator/DlgVolumLocalizeRadiator.h"
#include "source/meg_volumetric_localize_spectrum_mag_cxc/DlgVolumLocalizeSpctmMagCxC.h"
#include "source/meg_volumetric_localize_spectrum_mag_cxc/MEGVolumetricLocalizeSpctmMagCxCFace.h"
#include "source/scan_pipelines/meg_basic_process_amplitude_cxc/MEGAmpCxcSrcPrcs.h"
#include "source/scan_pipelines/meg_basic_process_spectrum_mag_cxc/MEGSpctmMagCxCSrcPrcs.h"
#include "analysis/spectral_post/micro_setting/DlgMicroCwtSettings.h"
#include "source/meg_volumetric_localize_radiator/MEGVolumetricLocalizeRadiatorFace.h"
#include "source/meg_volumetric_localize_source_wave/DlgWaveletBeamformerVlmSrcScn.h"
#include "source/meg_volumetric_localize_source_wave/MEGVolumetricLocalizeSrcWaveFace.h"
#include "source/meg_volumetric_localize_spectrum/DlgVolumLocalizeSpctm.h"
#include "source/meg_volumetric_localize_spectrum/MEGVolumetricLocalizeSpctmFace.h"
#include "source/meg_volumetric_localize_spectrum_cxc/DlgVolumLocalizeSpctmCxC.h"
#include "source/meg_volumetric_localize_spectrum_cxc/MEGVolumetricLocalizeSpctmCxCFace.h"
#include "source/meg_volumetric_localize_trigger_class_markers/DlgVolumLocalizeTimeTrgClsMkx.h"
#include "source/meg_volumetric_localize_trigger_class_markers/MEGVolumetricLocalizeTrgClsMkxFace.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "testsupport/Json.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {

testsupport::json::Value golden(const char* name) {
  testsupport::json::Value value;
  const std::vector<unsigned char> bytes =
      testsupport::readFileBytes(std::string(SORAVEX_SOURCE_DIR) + "/app/tests/data/" + name);
  EXPECT_TRUE(testsupport::json::parse(std::string(bytes.begin(), bytes.end()), value)) << name;
  return value;
}

struct Peak {
  int64_t voxel[3] = {0, 0, 0};
  double value = -1e300;
};

// The voxel of the largest value of a component over every frame of an image, among the voxels
// `among` takes (all without it).
Peak peakOf(const CVolumSourcImagqv& image, int component,
            const std::function<bool(const int64_t[3])>& among = nullptr) {
  Peak peak;
  for (int64_t t = 0; t < image.getTimeSliceTotal(); ++t) {
    const double* slice = image.getTimeSliceData(t);
    for (int64_t v = 0; v < image.getSizeWHD(); ++v) {
      const double value = slice[v * image.ptsPerVoxel + component];
      if (!(value > peak.value)) continue;
      const int64_t at[3] = {v / (image.dimY * image.dimZ), (v / image.dimZ) % image.dimY, v % image.dimZ};
      if (among && !among(at)) continue;
      peak.value = value;
      for (int k = 0; k < 3; ++k) peak.voxel[k] = at[k];
    }
  }
  return peak;
}

double distanceMm(const int64_t a[3], const testsupport::json::Value& b, double step) {
  double d = 0;
  for (int k = 0; k < 3; ++k) d += std::pow((double(a[k]) - b[k].number) * step, 2);
  return std::sqrt(d);
}

class SoravexScanAgreementTest : public programtest::ProgramFixture {
 protected:
  void SetUp() override {
    if (testsupport::testDataDir().empty()) GTEST_SKIP() << "SORAVEX_TESTDATA is not set";
    useOwnCache();
    start();
    if (HasFatalFailure()) return;
    doc = openTestFile("ctf/somMDYO-18av.ds", "ctf.meg");
    ASSERT_TRUE(doc && doc->getCurrentData());
    recorded = golden("scan_display_lcmv.json");
    families = golden("scan_family_peaks.json");
    simulated = golden("scan_simulated_dipole.json");
    first = int(recorded["first_sample"].number);
    last = int(recorded["last_sample"].number);
    step = recorded["region"]["step"].number;
    boxes.clear();
  }

  CFaceVolumSourceImageqv* images() { return doc->getCurrentData()->getCurrentTrialPt()->getVolumeSrcFaceqv(false); }

  // The scan's window on the region of the goldens: typed, Check and Start clicked, pumped
  // until it ends.
  void runScan(CDialog& d, const std::function<bool()>& scanning,
               const char* done = "Time Data: Volumetrical  estimation is done!") {
    const int idsOf[2][3] = {{1147, 1149, 1151}, {1148, 1150, 1152}};
    for (int m = 0; m < 2; ++m)
      for (int a = 0; a < 3; ++a) {
        CString text;
        text.Format("%g", recorded["region"][m == 0 ? "min" : "max"][a].number);
        testsupport::typeInto(d, idsOf[m][a], text);
      }
    CString s;
    s.Format("%g", step);
    testsupport::typeInto(d, 1153, s);
    testsupport::clickButton(d, 1142);
    EXPECT_EQ(boxes.texts(), std::vector<CString>{});
    testsupport::clickButton(d, 1141);
    ASSERT_TRUE(scanning()) << (boxes.count() ? boxes.last().toUtf8() : std::string());
    ASSERT_TRUE(testsupport::pumpUntil([&] { return !scanning(); }, 600000));
    CString title;
    d.GetWindowText(title);
    EXPECT_EQ(title, CString(done));
  }

  // "Continuous Wavelet Transform..." over samples from to to with the window's mean removed, its
  // default bands, run to its spectrograms.
  void runWavelet(int from, int to) {
    doc->getCurrentData()->setSelect(from, to);
    ASSERT_TRUE(command(147));
    CDlgCWTsettings* cwt = doc->getTimeFreqFace()->dlgCwt;
    ASSERT_NE(cwt, nullptr);
    testsupport::setChecked(*cwt, CDlgCWTsettings::IDC_DC_OFFSET, BST_CHECKED);
    // MNE's coefficients are of 4 cycles; the first opening shows the kernel's own sigma of 6.
    testsupport::typeInto(*cwt, CDlgCWTsettings::IDC_SIGMA1, "4");
    testsupport::clickButton(*cwt, CDlgCWTsettings::IDC_START);
    ASSERT_TRUE(testsupport::pumpUntil([&] { return !cwt->isRunning(); }, 300000));
  }

  // The region of the goldens and its step typed into a window of the spectral scans.
  void typeSpectralRegion(CDialog& d) {
    const int ids[2][3] = {{1030, 1033, 1035}, {1031, 1034, 1036}};
    for (int m = 0; m < 2; ++m)
      for (int a = 0; a < 3; ++a) {
        CString text;
        text.Format("%g", recorded["region"][m == 0 ? "min" : "max"][a].number);
        testsupport::typeInto(d, ids[m][a], text);
      }
    CString s;
    s.Format("%g", step);
    testsupport::typeInto(d, 1037, s);
  }

  // Whether a voxel of the region is one of MNE's sources: the grid points that lie the goldens'
  // clearance nearer the sphere's centre than the nearest sensor (the region's corners reach the
  // sensors, where no source is scanned).
  bool scannedByMne(const int64_t voxel[3]) const {
    double d2 = 0;
    for (int k = 0; k < 3; ++k) {
      const double p = recorded["region"]["min"][k].number + double(voxel[k]) * step;
      d2 += std::pow(p - recorded["sphere_centre_mm"][k].number, 2);
    }
    return std::sqrt(d2) <= recorded["sources_within_mm"].number;
  }

  // The peak of the last image of the current trial, among MNE's grid points, against a reference
  // peak, printed for the record; its notes name the compensation grade and the channels used.
  void expectPeakNear(const char* name, bool simulate, int component, const testsupport::json::Value& mne) {
    ASSERT_NE(images(), nullptr);
    const CVolumSourcImagqv* image = images()->samFiles[images()->getTotalSamFiles() - 1];
    ASSERT_EQ(image->getSizeWHD(), 16 * 10 * 20);
    ASSERT_GT(image->ptsPerVoxel, component);
    const Peak ours = peakOf(*image, component, [this](const int64_t v[3]) { return scannedByMne(v); });
    const double apart = distanceMm(ours.voxel, mne, step);
    std::cout << name << (simulate ? " (simulated)" : " (recorded)") << ": peak voxel " << ours.voxel[0] << " "
              << ours.voxel[1] << " " << ours.voxel[2] << " (" << ours.value << "), MNE's " << mne[0].number << " "
              << mne[1].number << " " << mne[2].number << ", " << apart << " mm\n";
    EXPECT_LE(apart, step * 1.0001) << "more than one grid step from MNE's peak";
    EXPECT_NE(image->notes.Find(CString("Compensation grade:3")), -1) << image->notes.toUtf8();
    CString channels;
    channels.Format("Channels used:%d", int(recorded["channels"].number));
    EXPECT_NE(image->notes.Find(channels), -1) << image->notes.toUtf8();
  }

  // The samples of the window replaced by the pre-trigger samples the simulation took as its
  // noise plus MNE's field of the simulated dipole, in each channel's stored unit.
  void addSimulatedDipole() {
    CMDTrialqv* trial = doc->getCurrentData()->getTrialqv(0);
    ASSERT_NE(trial, nullptr);
    const int noise = int(simulated["noise_first_sample"].number);
    const testsupport::json::Value& fields = simulated["field_fT"];
    int changed = 0;
    for (int c = 0; c < trial->getTotalChannel(); ++c) {
      CMDChannelqv* channel = trial->getChannel(c);
      const std::string name = channel->channelName.toUtf8();
      // The reader names a CTF channel as the file does, with its gradiometer suffix.
      const std::string shortName = name.substr(0, name.find('-'));
      const testsupport::json::Value* field = nullptr;
      for (const auto& [key, value] : fields.fields)
        if (key == name || key.substr(0, key.find('-')) == shortName) field = &value;
      double* x = channel->getDataWave();
      if (field == nullptr || x == nullptr) continue;
      ASSERT_EQ(field->size(), size_t(last - first + 1));
      for (int t = first; t <= last; ++t)
        x[t] = x[noise + t - first] + (*field)[t - first].number / channel->getUnitFactor();
      ++changed;
    }
    ASSERT_EQ(changed, int(recorded["channels"].number));
  }

  CSoravexDocqv* doc = nullptr;
  testsupport::json::Value recorded, simulated, families;
  int first = 0, last = 0;
  double step = 10;
};

}  // namespace

// One row a scan family that reads the recording's samples and fits them on all channels.
TEST_F(SoravexScanAgreementTest, TimeDomainScansPeakWhereMnesLeastSquaresScanDoes) {
  for (const bool simulate : {false, true}) {
    SCOPED_TRACE(simulate ? "simulated dipole" : "recorded field");
    if (simulate) ASSERT_NO_FATAL_FAILURE(addSimulatedDipole());
    const testsupport::json::Value& reference = simulate ? simulated : recorded;
    // Each family's fit measure: the goodness of fit of the normalised fields, the sixth value of
    // the default pattern match; of the multipolar scan's "Crl Gof Gov Qx" the third, the t of the
    // mean-free correlation over the beam's sensors, the one of its fit measures that peaks with a
    // single dipole's fit. Its "Gof" slot holds the ratio of the field's power to the residual's,
    // not a fraction: on fields normalised to unit RMS it is 1 / (2 (1 - cos)), above 1 for any
    // cosine above 0.5, and as the patterns keep their means over the beam's sensors it peaks
    // 60 mm from MNE on the recorded field (with the means removed it would peak with MNE).
    struct Row {
      UINT command;
      const char* name;
      int component;
    } rows[] = {{195, "Wave Amp", 5}, {365, "Wave Multipolar", 2}, {33055, "Mark/Classify/Trigger", 5}};
    for (const Row& row : rows) {
      SCOPED_TRACE(row.name);
      CMEGDataqv* data = doc->getCurrentData();
      data->setSelect(first, last);
      boxes.clear();
      const int before = images() ? images()->getTotalSamFiles() : 0;
      std::function<bool()> scanning;
      CDialog* d = nullptr;
      if (row.command == 195) {
        ASSERT_TRUE(command(195));
        CDlgVolumLocalizeTimeqv* w = doc->getLocalizeFace(false)->getDialog();
        d = w;
        scanning = [w] { return w->isScanning(); };
      } else if (row.command == 365) {
        ASSERT_TRUE(command(365));
        CDlgVolumLocalizeRadiatorqv* w = doc->getLocalizeRadiatorFace()->getDialog();
        testsupport::setChecked(*w, 1186, BST_UNCHECKED);
        d = w;
        scanning = [w] { return w->isScanning(); };
      } else {
        auto* marks = new CMarkerDataqv;
        marks->m_strName = CString(simulate ? "Sim" : "Rec");
        marks->m_nColour = static_cast<int>(RGB(255, 0, 0));
        marks->addClassifyTrial(0, 0, first, last, 0.0, 0.0);
        data->getMarkerManager()->addMarker(marks);
        ASSERT_TRUE(command(33055));
        CDlgVolumLocalizeTimeTrgClsMkxqv* w = doc->getLocalizeTrgClsMkFace(false)->getDialog();
        testsupport::chooseItem(*w, 1187, 1);  // "Marker"
        const std::vector<CString> kinds = testsupport::itemsOf(*w, 1177);
        ASSERT_FALSE(kinds.empty());
        testsupport::chooseItem(*w, 1177, marks->m_strName);
        testsupport::setChecked(*w, 1184, BST_UNCHECKED);
        d = w;
        scanning = [w] { return w->isScanning(); };
      }
      ASSERT_NE(d, nullptr);
      ASSERT_NO_FATAL_FAILURE(runScan(*d, scanning));
      ASSERT_NE(images(), nullptr);
      ASSERT_GT(images()->getTotalSamFiles(), before);
      const CVolumSourcImagqv* image = images()->samFiles[images()->getTotalSamFiles() - 1];
      ASSERT_EQ(image->getSizeWHD(), 16 * 10 * 20);
      ASSERT_GT(image->ptsPerVoxel, row.component);
      const Peak ours = peakOf(*image, row.component);
      const testsupport::json::Value& mne = reference["peaks"]["least_squares"]["voxel"];
      const double apart = distanceMm(ours.voxel, mne, step);
      std::cout << row.name << (simulate ? " (simulated)" : " (recorded)") << ": peak voxel " << ours.voxel[0] << " "
                << ours.voxel[1] << " " << ours.voxel[2] << " (goodness of fit " << ours.value << "), MNE's " << mne[0].number
                << " " << mne[1].number << " " << mne[2].number << ", " << apart << " mm; MNE's LCMV "
                << distanceMm(ours.voxel, reference["peaks"]["lcmv"]["voxel"], step) << " mm away\n";
      EXPECT_LE(apart, step * 1.0001) << "more than one grid step from MNE's peak";
      // The notes say what the scan used.
      EXPECT_NE(image->notes.Find(CString("Compensation grade:3")), -1) << image->notes.toUtf8();
      CString channels;
      channels.Format("Channels used:%d", int(recorded["channels"].number));
      EXPECT_NE(image->notes.Find(channels), -1) << image->notes.toUtf8();
    }
  }
}

// The scans that fit each voxel's 30 strongest sensors or its 900 strongest pairs of them, against
// the same measure on MNE's reading of the recording (scripts/make_scan_family_goldens.py): the
// amplitude CxC scan in its "Wave Amp" mode on the window's samples and in its "Wave Cxc" mode on
// their pair differences, and the spectral-magnitude CxC scan in its "Spectral Mag" mode on
// the real part of its wavelet analyser's coefficients (MNE's tfr_array_morlet with the analyser's
// kernel) at the same samples, its window widened by the wavelets' reach, its scores summed over
// the frequencies. The measure is the pattern match's goodness of fit of the
// normalised fields, the match's sixth value (the sixth value of both images).
TEST_F(SoravexScanAgreementTest, StrongestSensorScansPeakWhereMnesSameMeasureDoes) {
  const testsupport::json::Value& magCxc = families["spectral_mag_cxc"];
  std::vector<double> freqs;
  for (size_t k = 0; k < magCxc["freqs_hz"].size(); ++k) freqs.push_back(magCxc["freqs_hz"][k].number);
  for (const bool simulate : {false, true}) {
    SCOPED_TRACE(simulate ? "simulated dipole" : "recorded field");
    if (simulate) ASSERT_NO_FATAL_FAILURE(addSimulatedDipole());
    const char* which = simulate ? "simulated" : "recorded";
    CMEGDataqv* data = doc->getCurrentData();
    {
      SCOPED_TRACE("Wave Amp CxC");
      data->setSelect(first, last);
      boxes.clear();
      ASSERT_TRUE(command(368));
      CDlgVolumLocalizeWaveAmpCxc* d = doc->getLocalizeAmpCxcFace(false)->getDialog();
      ASSERT_NE(d, nullptr);
      testsupport::chooseItem(*d, 1163, 0);  // "Wave Amp"
      d->getPipeline()->ampMatch.m_bPickSns = 0;  // every picked sensor scored, as MNE's measure is
      ASSERT_NO_FATAL_FAILURE(
          runScan(*d, [d] { return d->isScanning(); }, "Wave CxC Data: Volumetrical  estimation is done!"));
      ASSERT_NO_FATAL_FAILURE(
          expectPeakNear("Wave Amp CxC", simulate, 5, families["wave_amp_cxc"][which]["pattern_match"]["voxel"]));
    }
    {
      // Its "Wave Cxc" mode with the "Sub" pairs: each voxel's 900 ordered sensor pairs of strongest
      // difference lead field, made from the trial's samples, as the wave CxC scan picks them.
      SCOPED_TRACE("Wave Amp CxC, pair differences");
      data->setSelect(first, last);
      boxes.clear();
      ASSERT_TRUE(command(368));
      CDlgVolumLocalizeWaveAmpCxc* d = doc->getLocalizeAmpCxcFace(false)->getDialog();
      ASSERT_NE(d, nullptr);
      testsupport::chooseItem(*d, 1163, 1);  // "Wave Cxc"
      testsupport::chooseItem(*d, 1164, CString("Sub"));
      ASSERT_NO_FATAL_FAILURE(
          runScan(*d, [d] { return d->isScanning(); }, "Wave CxC Data: Volumetrical  estimation is done!"));
      ASSERT_NO_FATAL_FAILURE(
          expectPeakNear("Wave Amp CxC (Sub)", simulate, 5, families["wave_cxc"][which]["pattern_match"]["voxel"]));
    }
    {
      SCOPED_TRACE("Spectral Mag CxC");
      // The window widened by the wavelets' reach each side: its rows are the samples first..last.
      data->setSelect(static_cast<INT64>(magCxc["samples"][0].number), static_cast<INT64>(magCxc["samples"][1].number));
      boxes.clear();
      ASSERT_TRUE(command(369));
      CDlgVolumLocalizeSpctmMagCxCqv* d = doc->getLocalizeSpectrumMagCxcFace(false)->getDialog();
      ASSERT_NE(d, nullptr);
      testsupport::chooseItem(*d, 1163, 0);  // "Spectral Mag"
      d->getPipeline()->ampMatch.m_bPickSns = 0;  // every picked sensor scored, as MNE's measure is
      // "Spectral...": the wavelet analyser's window, filled in as the user does it.
      testsupport::clickButton(*d, 1183);
      CDlgMicroCwtSettings* w = d->getPipeline()->cwtAnalyser.dialog;
      ASSERT_NE(w, nullptr);
      ASSERT_TRUE(w->IsWindowVisible());
      CString text;
      testsupport::setChecked(*w, CDlgMicroCwtSettings::IDC_BORDER_LF, 1);
      text.Format("%.15g", freqs.front());
      testsupport::typeInto(*w, CDlgMicroCwtSettings::IDC_LOW, text);
      text.Format("%.15g", freqs.back());
      testsupport::typeInto(*w, CDlgMicroCwtSettings::IDC_HIGH, text);
      text.Format("%d", static_cast<int>(freqs.size()));
      testsupport::typeInto(*w, CDlgMicroCwtSettings::IDC_BANDS, text);
      text.Format("%.15g", magCxc["cycles"].number);
      testsupport::typeInto(*w, CDlgMicroCwtSettings::IDC_SIGMA1, text);
      testsupport::clickButton(*w, IDOK);
      ASSERT_NO_FATAL_FAILURE(runScan(*d, [d] { return d->isScanning(); }, "Spectral Mag Cxc source scan has been done!"));
      EXPECT_EQ(d->getPipeline()->getSpctmKBorder() - 1, first - static_cast<INT64>(magCxc["samples"][0].number))
          << "the rows are the samples first..last";
      ASSERT_NO_FATAL_FAILURE(
          expectPeakNear("Spectral Mag CxC", simulate, 5, magCxc[which]["pattern_match"]["voxel"]));
    }
  }
}

// The scans on the wavelet transform the program sets up for the trial ("Continuous Wavelet
// Transform..." over samples 75 to 138 with the window's mean removed, its default bands), against
// the same measures on MNE's Morlet coefficients of those samples (scripts/make_scan_family_goldens.py):
// the spectral scan of the spectrograms over all spectral points, its best goodness of fit of the
// normalised fields over the frequencies and the real and imaginary parts (the match's sixth value,
// the image's sixth); and the source-wave scan on the same kernels over the same samples, its
// largest computed-field power (its sixth value). The latter has no noise normalisation: at these
// bands it peaks at the same point of strong lead fields with or without the simulated dipole,
// as the same measure on MNE's coefficients does.
TEST_F(SoravexScanAgreementTest, WaveletScansPeakWhereMnesSameMeasureDoes) {
  const testsupport::json::Value& reference = families["spectral_mag"];
  const int from = int(reference["samples"][0].number), to = int(reference["samples"][1].number);
  for (const bool simulate : {false, true}) {
    SCOPED_TRACE(simulate ? "simulated dipole" : "recorded field");
    if (simulate) ASSERT_NO_FATAL_FAILURE(addSimulatedDipole());
    ASSERT_NO_FATAL_FAILURE(runWavelet(from, to));
    boxes.clear();
    ASSERT_TRUE(command(362));
    CDlgVolumLocalizeSpctmqv* d = doc->getLocalizeSpectrumFace(false)->getDialog();
    ASSERT_NE(d, nullptr);
    typeSpectralRegion(*d);
    testsupport::clickButton(*d, 1044);  // Select All: the whole spectrogram
    testsupport::clickButton(*d, 1090);
    EXPECT_EQ(boxes.texts(), std::vector<CString>{});
    testsupport::clickButton(*d, 1082);
    ASSERT_TRUE(d->isScanning()) << (boxes.count() ? boxes.last().toUtf8() : std::string());
    ASSERT_TRUE(testsupport::pumpUntil([&] { return !d->isScanning(); }, 600000));
    ASSERT_NO_FATAL_FAILURE(expectPeakNear("Spectral Mag", simulate, 5,
                                           reference[simulate ? "simulated" : "recorded"]["pattern_match"]["voxel"]));

    boxes.clear();
    ASSERT_TRUE(command(331));
    CDlgWaveletBeamformerVlmSrcScnqv* w = doc->getLocalizeSourceWaveFace(false)->getDialog();
    ASSERT_NE(w, nullptr);
    typeSpectralRegion(*w);
    CString edge;
    edge.Format("%d", from);
    testsupport::typeInto(*w, 1107, edge);
    edge.Format("%d", to);
    testsupport::typeInto(*w, 1108, edge);
    testsupport::clickButton(*w, 1025);
    EXPECT_EQ(boxes.texts(), std::vector<CString>{});
    testsupport::clickButton(*w, 1024);
    ASSERT_TRUE(w->isScanning()) << (boxes.count() ? boxes.last().toUtf8() : std::string());
    ASSERT_TRUE(testsupport::pumpUntil([&] { return !w->isScanning(); }, 600000));
    CString title;
    w->GetWindowText(title);
    EXPECT_EQ(title, CString("Time Data: source wave is done!"));
    ASSERT_NO_FATAL_FAILURE(
        expectPeakNear("Source-spectral", simulate, 5,
                       families["source_wave"][simulate ? "simulated" : "recorded"]["field_power"]["voxel"]));
  }
}

// The wave CxC scan on the pair data "Compute Wave CxC..." makes of the window with its difference
// operator on the MEG channels, every pair, against the same measure on the pair differences of
// MNE's samples (scripts/make_scan_family_goldens.py): each voxel's 900 pairs of strongest
// difference lead field, the pattern match's goodness of fit of the normalised fields (its sixth
// value). The pair data are made of the stored samples as they are, whose recorded offsets are
// thousands of times the evoked field, in units whose sizes differ by channel (the scan divides
// each channel's lead field by its unit size, and so does the reference); the user takes the
// offsets off first with "Filter Basic", its
// filters off and "Remove DC Offset (Before Filter)" over its pre-trigger base (samples 0 to the
// pre-trigger count, included; the reference takes the same mean off), as the scans of samples
// take each channel's pre-trigger mean off themselves.
// Each case in a session of its own: pair data made a second time open their 3D view.
class SoravexWaveCxcAgreementTest : public SoravexScanAgreementTest, public testing::WithParamInterface<bool> {};

TEST_P(SoravexWaveCxcAgreementTest, TheWaveCxcScanOfPairDifferencesPeaksWhereMnesSameMeasureDoes) {
  {
    const bool simulate = GetParam();
    if (simulate) ASSERT_NO_FATAL_FAILURE(addSimulatedDipole());
    CMEGDataqv* data = doc->getCurrentData();
    ASSERT_EQ(data->getPreTrigPts(), int64_t(recorded["pre_trigger_samples"].number));
    ASSERT_TRUE(command(283));
    CMEGFilterqv* filter = doc->getDataProcFace()->megFilter;
    ASSERT_TRUE(filter && filter->dlgMoveAvrgSettings);
    using Basic = CDlgMEGFilterMoveAvrgSettings;
    Basic& basic = *filter->dlgMoveAvrgSettings;
    for (int id : {Basic::IDC_LOW_ON, Basic::IDC_HIGH_ON, Basic::IDC_TREND_BEFORE, Basic::IDC_DC_AFTER,
                   Basic::IDC_TREND_AFTER, Basic::IDC_LOAD_RAW})
      testsupport::setChecked(basic, id, 0);
    testsupport::setChecked(basic, Basic::IDC_DC_BEFORE, 1);
    testsupport::clickButton(basic, Basic::IDC_BASE_PRE);
    testsupport::clickButton(basic, Basic::IDC_START);
    CString caption;
    basic.GetWindowText(caption);
    EXPECT_EQ(caption, CString("Filtering has been done!"));
    EXPECT_EQ(boxes.texts(), std::vector<CString>{});
    testsupport::clickButton(basic, IDOK);
    data->setSelect(first, last);
    boxes.clear();
    ASSERT_TRUE(command(270));
    CDlgCoherenceSettings* pairs = doc->getWaveCxcProcessing()->settingsDialog();
    ASSERT_NE(pairs, nullptr);
    testsupport::chooseItem(*pairs, CDlgCoherenceSettings::IDC_OPERATOR, 3);      // "Sub All0D"
    testsupport::chooseItem(*pairs, CDlgCoherenceSettings::IDC_CHANNEL_TYPE, 1);  // "MEG"
    testsupport::clickButton(*pairs, CDlgCoherenceSettings::IDC_START);
    ASSERT_TRUE(testsupport::pumpUntil([&] { return !pairs->isRunning(); }, 300000));
    testsupport::pumpUntil([] { return false; }, 50);
    EXPECT_EQ(boxes.texts(), std::vector<CString>{});
    ASSERT_TRUE(command(363));
    CDlgVolumLocalizeTimeCxC* d = doc->getLocalizeCxcFace(false)->getDialog();
    ASSERT_NE(d, nullptr);
    testsupport::clickButton(*d, 1184);  // every point of the pair data
    ASSERT_NO_FATAL_FAILURE(runScan(*d, [d] { return d->isScanning(); }));
    ASSERT_NO_FATAL_FAILURE(expectPeakNear("Wave CxC", simulate, 5,
                                           families["wave_cxc"][simulate ? "simulated" : "recorded"]["after_dc_offset_filter"]["voxel"]));
  }
}

INSTANTIATE_TEST_SUITE_P(RecordedAndSimulated, SoravexWaveCxcAgreementTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Simulated" : "Recorded"; });

// The spectral CxC scan as a user runs it: "Continuous Wavelet Transform..." over the samples of
// the wavelet scans, "Compute Spectral CxC.." with its "Add All" operator on every time point, then
// "Spectral CxC Source Imaging..." in the "Add All" type its window shows first, over the whole
// cross-channel spectra; against the same measure on the pair sums of MNE's Morlet coefficients
// (scripts/make_scan_family_goldens.py), in the channels' stored units as the pair maker sums
// them: each voxel's 30 pairs of strongest summed lead field (each divided by its channel's unit
// size), the pattern match's goodness of fit of the real parts (the sixth value).
// Each case in a session of its own, as for the wave CxC.
class SoravexSpectralCxcAgreementTest : public SoravexScanAgreementTest, public testing::WithParamInterface<bool> {};

TEST_P(SoravexSpectralCxcAgreementTest, TheSpectralCxcScanOfPairSumsPeaksWhereMnesSameMeasureDoes) {
  const bool simulate = GetParam();
  const testsupport::json::Value& reference = families["spectral_cxc"];
  const testsupport::json::Value& samples = families["spectral_mag"]["samples"];
  if (simulate) ASSERT_NO_FATAL_FAILURE(addSimulatedDipole());
  ASSERT_NO_FATAL_FAILURE(runWavelet(int(samples[0].number), int(samples[1].number)));
  boxes.clear();
  ASSERT_TRUE(command(272));
  CDlgSpctmCohSet* pairs = doc->getSpctmCxcProcessing()->settingsDialog();
  ASSERT_NE(pairs, nullptr);
  testsupport::typeInto(*pairs, CDlgSpctmCohSet::IDC_WINDOW, "1");      // the element operators' window
  testsupport::chooseItem(*pairs, CDlgSpctmCohSet::IDC_OPERATOR, 5);  // "Add All"
  testsupport::chooseItem(*pairs, CDlgSpctmCohSet::IDC_ZIP, 0);       // "Original": every time point
  testsupport::clickButton(*pairs, CDlgSpctmCohSet::IDC_START);
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !pairs->isRunning(); }, 300000));
  testsupport::pumpUntil([] { return false; }, 50);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{});

  boxes.clear();
  ASSERT_TRUE(command(210));
  CDlgVolumLocalizeSpctmCxCqv* d = doc->getLocalizeSpectrumCxcFace(false)->getDialog();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(testsupport::selectionOf(*d, 1105), 2);  // "Add All"
  typeSpectralRegion(*d);
  testsupport::clickButton(*d, 1044);  // Select All
  testsupport::clickButton(*d, 1090);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{});
  testsupport::clickButton(*d, 1082);
  ASSERT_TRUE(d->isScanning()) << (boxes.count() ? boxes.last().toUtf8() : std::string());
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !d->isScanning(); }, 600000));
  CString title;
  d->GetWindowText(title);
  EXPECT_EQ(title, CString("Spectral Data: Volumetrical  estimation is done!"));
  const testsupport::json::Value& mne = reference[simulate ? "simulated" : "recorded"];
  ASSERT_NE(images(), nullptr);
  const CVolumSourcImagqv* image = images()->samFiles[images()->getTotalSamFiles() - 1];
  ASSERT_EQ(image->getSizeWHD(), 16 * 10 * 20);
  // Ours beside the reference at every point MNE scans: the largest sixth value over the frames.
  std::vector<double> a, b;
  double oursAtMnePeak = 0, oursBest = -1e300;
  for (const testsupport::json::Value& point : mne["image"].items) {
    const int64_t v = (int64_t(point[0].number) * image->dimY + int64_t(point[1].number)) * image->dimZ +
                      int64_t(point[2].number);
    double best = -1e300;
    for (int64_t t = 0; t < image->getTimeSliceTotal(); ++t)
      best = std::max(best, image->getTimeSliceData(t)[v * image->ptsPerVoxel + 5]);
    a.push_back(best);
    b.push_back(point[3].number);
    oursBest = std::max(oursBest, best);
    bool atPeak = true;
    for (int k = 0; k < 3; ++k) atPeak = atPeak && point[k].number == mne["pattern_match"]["voxel"][k].number;
    if (atPeak) oursAtMnePeak = best;
  }
  double ma = 0, mb = 0, sab = 0, saa = 0, sbb = 0;
  for (size_t i = 0; i < a.size(); ++i) ma += a[i] / double(a.size()), mb += b[i] / double(b.size());
  for (size_t i = 0; i < a.size(); ++i)
    sab += (a[i] - ma) * (b[i] - mb), saa += (a[i] - ma) * (a[i] - ma), sbb += (b[i] - mb) * (b[i] - mb);
  const double r = sab / std::sqrt(saa * sbb);
  std::cout << "Spectral CxC image against MNE's over " << a.size() << " points: r " << r << "; ours at MNE's peak "
            << oursAtMnePeak << ", our best " << oursBest << "\n";
  // Every point fits its 30 pairs almost wholly, so the top of the image is flat (the best
  // points lie within 0.1 of each other, tens of millimetres apart): the whole image is compared,
  // and the peak.
  EXPECT_GE(r, 0.98) << "the image does not follow MNE's";
  EXPECT_GE(oursAtMnePeak, oursBest - 0.01) << "MNE's peak is not ours";
  ASSERT_NO_FATAL_FAILURE(expectPeakNear("Spectral CxC", simulate, 5, mne["pattern_match"]["voxel"]));
}

INSTANTIATE_TEST_SUITE_P(RecordedAndSimulated, SoravexSpectralCxcAgreementTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Simulated" : "Recorded"; });
