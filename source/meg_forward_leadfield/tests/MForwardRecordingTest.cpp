// The MEG forward model on the shared recordings against make_forward_solution from MNE's own
// readings and coil definitions: the CTF average at its recorded third-order gradient (the lead
// fields compensated through the references as the samples are) and without it, and the 4D run.
// Our side is the program's chain: the vendor reader, the forward channel set of every scan,
// the spherical forward model as a scan runs it.
#include "source/meg_forward_leadfield/MForwardqv.h"

#include "afxui/Document.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "readers/bti4d/MEGReadFaceBiomag4D.h"
#include "outside/meg_reader_neuro_mag/MEGReadFaceNeuromag.h"
#include "readers/ctf/MEGReaderFace.h"
#include "source/meg_forward_leadfield/ForwardChnl.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "testsupport/TestSupport.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsPOXlist.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsParam.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace rec {
#include "source/meg_forward_leadfield/tests/data/MegForwardRecordingGoldens.inc"
}

namespace {

// MNE's channel names carry the CTF suffix "-606" that the reader leaves off.
std::string shortName(const char* mne) {
  const std::string name(mne);
  return name.substr(0, name.find('-'));
}

struct Deviation {
  double median = 0.0, worst = 0.0;
  std::string worstChannel;
};

// Lead fields of the measuring channels of a dataset's current trial at the sources (metres),
// through the forward data as a scan prepares it: the sphere (0, 40, 0) mm, no stencils, centred,
// metres, the default post-processing. Every measuring channel, the bad ones included, as
// make_forward_solution computes them all. Compared with MNE's per channel: the norm of the
// difference over every source and component relative to the norm of MNE's.
Deviation compare(CMEGDataqv* dataset, const double* sourcesM, int sources, const char* const* names, int channels,
                  const double* reference, int64_t* compensated, int order = 2, int useReferences = 1) {
  CVirtSnsPOXlistqv list;
  for (int s = 0; s < sources; ++s) {
    auto* item = new CVirtSnsParamqv;
    for (int k = 0; k < 3; ++k) item->location[k] = sourcesM[3 * s + k] * 1e3;
    list.Add(item);
  }
  CMDataForwardqv data;
  EXPECT_EQ(data.initFwdPosVsp(&list), 1);
  EXPECT_EQ(data.initFwdChn(dataset, dataset->getTrialqv(-1), 0, 0, 0), 1);
  data.sphereModel = 1;
  data.userSphere.setSphere(rec::kRecordingSphereM[0] * 1e3, rec::kRecordingSphereM[1] * 1e3,
                            rec::kRecordingSphereM[2] * 1e3, 90.0);
  data.constrained = 0;
  data.toMetre = 1;
  data.unitFactor = 0.001;
  EXPECT_EQ(data.prepare4VoxSnsLfdScan(3), 1);
  CMForwardqv model;
  model.integrationOrder = order;
  model.useReferenceSensors = useReferences;
  EXPECT_EQ(model.gridDewarLfd(&data), 1);
  EXPECT_EQ(data.postScanLfProcess(), 1);
  if (compensated) *compensated = data.getFwChnl(false)->numCompensated;
  EXPECT_EQ(data.getNumSns(), channels);
  CMDTrialqv* trial = dataset->getTrialqv(-1);
  std::vector<double> rows;
  Deviation d;
  for (int j = 0; j < static_cast<int>(data.getNumSns()); ++j) {
    const CFISnsLf& first = data.getVoxSnsLfx4ID(0)->snsLf[j];
    const std::string name = trial->getChannelName(static_cast<int>(first.chnlID)).toUtf8();
    // MNE's row of the channel (its 4D reader orders the channels by name).
    int m = 0;
    while (m < channels && shortName(names[m]) != name && names[m] != name) ++m;
    if (m == channels) {
      ADD_FAILURE() << name << " has no lead field of MNE's";
      continue;
    }
    double diff = 0.0, ref = 0.0;
    for (int s = 0; s < sources; ++s) {
      const CFISnsLf& r = data.getVoxSnsLfx4ID(s)->snsLf[j];
      for (int k = 0; k < 3; ++k) {
        const double v = reference[3 * sources * m + 3 * s + k];
        diff += (r.getLf(k) - v) * (r.getLf(k) - v);
        ref += v * v;
      }
    }
    rows.push_back(std::sqrt(diff / ref));
    if (rows.back() > d.worst) d.worst = rows.back(), d.worstChannel = name;
  }
  std::vector<double> sorted = rows;
  std::sort(sorted.begin(), sorted.end());
  if (!sorted.empty()) d.median = sorted[sorted.size() / 2];
  return d;
}

std::unique_ptr<CMEGDataqv> readCtf(const std::string& folder, testsupport::TempDir& dir, CDocument& doc) {
  doc.SetPathName(dir.file("Session.meg"), false);
  CPtrArray datasets;
  CMEGReaderFaceqv reader;
  const std::string ds = folder + "/ctf/somMDYO-18av.ds";
  if (!reader.readCTFMEGData2HdPa(CString(ds + "/somMDYO-18av.meg4"), &datasets, &doc, nullptr) ||
      datasets.GetSize() != 1)
    return nullptr;
  return std::unique_ptr<CMEGDataqv>(static_cast<CMEGDataqv*>(datasets[0]));
}

}  // namespace

TEST(MForwardRecording, CtfLeadFieldsMatchMneWithAndWithoutTheRecordedGradient) {
  SORAVEX_REQUIRE_TESTDATA(folder);
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  CDocument doc;
  std::unique_ptr<CMEGDataqv> dataset = readCtf(folder, dir, doc);
  ASSERT_NE(dataset, nullptr);
  // As read, the samples hold the third-order gradient: every channel's lead field is
  // compensated through the reference coils, as MNE compensates its.
  int64_t compensated = 0;
  const Deviation graded = compare(dataset.get(), rec::kCtfSourceM, rec::kCtfSources, rec::kCtfNames,
                                   rec::kCtfChannels, rec::kCtfLeadFieldGrade3, &compensated);
  EXPECT_EQ(compensated, rec::kCtfChannels);
  EXPECT_LT(graded.worst, 0.01) << graded.worstChannel;
  std::printf("CTF, gradient order 3: lead fields of MNE's within %.4f (median), %.4f (largest, %s) per channel\n",
              graded.median, graded.worst, graded.worstChannel.c_str());
  // The measuring-only form models the compensated samples as well: the references' outputs
  // are subtracted whenever the samples hold them.
  const Deviation measuringOnly = compare(dataset.get(), rec::kCtfSourceM, rec::kCtfSources, rec::kCtfNames,
                                          rec::kCtfChannels, rec::kCtfLeadFieldGrade3, nullptr, 2, 0);
  EXPECT_EQ(measuringOnly.worst, graded.worst);
  // The integration of order 7 is the closer one to MNE's accurate coil definitions.
  const Deviation fine = compare(dataset.get(), rec::kCtfSourceM, rec::kCtfSources, rec::kCtfNames, rec::kCtfChannels,
                                 rec::kCtfLeadFieldGrade3, nullptr, 7);
  EXPECT_LT(fine.worst, 0.01) << fine.worstChannel;
  std::printf("CTF, gradient order 3, integration order 7: within %.4f (median), %.4f (largest, %s)\n", fine.median,
              fine.worst, fine.worstChannel.c_str());
  // With the gradient taken out of the samples the lead fields are the plain ones.
  ASSERT_EQ(dataset->setGradient2Non(), 1);
  const Deviation plain = compare(dataset.get(), rec::kCtfSourceM, rec::kCtfSources, rec::kCtfNames,
                                  rec::kCtfChannels, rec::kCtfLeadFieldGrade0, &compensated);
  EXPECT_EQ(compensated, 0);
  EXPECT_LT(plain.worst, 0.01) << plain.worstChannel;
  std::printf("CTF, no gradient: lead fields of MNE's within %.4f (median), %.4f (largest, %s) per channel\n",
              plain.median, plain.worst, plain.worstChannel.c_str());
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(MForwardRecording, BtiLeadFieldsMatchMne) {
  SORAVEX_REQUIRE_TESTDATA(folder);
  testsupport::TempDir dir;
  CDocument doc;
  doc.SetPathName(dir.file("run.meg"), false);
  testsupport::MessageBoxRecorder boxes;
  boxes.answer(IDNO);  // keep the dewar size: positions in millimetres
  CPtrArray datasets;
  CMEGReadFaceBiomag4Dqv face;
  ASSERT_EQ(face.readData2PA(CString(folder + "/bti/4Dsim/c,rfDC"), &datasets, &doc, nullptr), 1);
  ASSERT_EQ(datasets.GetSize(), 1);
  std::unique_ptr<CMEGDataqv> dataset(static_cast<CMEGDataqv*>(datasets[0]));
  const Deviation d = compare(dataset.get(), rec::kBtiSourceM, rec::kBtiSources, rec::kBtiNames, rec::kBtiChannels,
                              rec::kBtiLeadField, nullptr);
  EXPECT_LT(d.worst, 0.01) << d.worstChannel;
  std::printf("4D: lead fields of MNE's within %.4f (median), %.4f (largest, %s) per channel\n", d.median, d.worst,
              d.worstChannel.c_str());
  const Deviation fine = compare(dataset.get(), rec::kBtiSourceM, rec::kBtiSources, rec::kBtiNames, rec::kBtiChannels,
                                 rec::kBtiLeadField, nullptr, 7);
  EXPECT_LT(fine.worst, 0.01) << fine.worstChannel;
  std::printf("4D, integration order 7: within %.4f (median), %.4f (largest, %s)\n", fine.median, fine.worst,
              fine.worstChannel.c_str());
}

namespace {

std::unique_ptr<CMEGDataqv> readFif(const std::string& path, testsupport::TempDir& dir, CDocument& doc) {
  doc.SetPathName(dir.file("Session.meg"), false);
  CPtrArray datasets;
  CMEGReadFaceNeuromagqv reader;
  if (!reader.readNeuromagMEGData2HdPa(CString(path), &datasets, &doc, nullptr) || datasets.GetSize() != 1)
    return nullptr;
  return std::unique_ptr<CMEGDataqv>(static_cast<CMEGDataqv*>(datasets[0]));
}

}  // namespace

// The CTF average as MNE writes it to FIF: the reader lays the coils out by their coil type,
// takes the compensation records and the bad channels of the file, and the lead fields are
// MNE's with and without the gradient. The device frame of the FIF channels brings the sources
// nearer the coils than the head frame of the CTF reader: the integration of order 7 is
// compared, as near the coils it is what matches MNE's accurate coil definitions (order 2 is
// printed beside it).
TEST(MForwardRecording, FifOfTheCtfAverageMatchesMne) {
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  CDocument doc;
  std::unique_ptr<CMEGDataqv> dataset =
      readFif(std::string(SORAVEX_SOURCE_DIR) + "/outside/meg_reader_neuro_mag/tests/data/ctf_single_raw.fif", dir, doc);
  ASSERT_NE(dataset, nullptr) << (boxes.count() ? boxes.last().toUtf8() : std::string());
  int64_t compensated = 0;
  const Deviation graded = compare(dataset.get(), rec::kFifCtfSourceM, rec::kFifCtfSources, rec::kCtfNames,
                                   rec::kCtfChannels, rec::kFifCtfLeadFieldGrade3, &compensated, 7);
  EXPECT_EQ(compensated, rec::kCtfChannels);
  EXPECT_LT(graded.worst, 0.01) << graded.worstChannel;
  std::printf("FIF of the CTF average, gradient order 3: lead fields of MNE's within %.4f (median), %.4f (largest, "
              "%s) per channel\n",
              graded.median, graded.worst, graded.worstChannel.c_str());
  ASSERT_EQ(dataset->setGradient2Non(), 1);
  const Deviation plain = compare(dataset.get(), rec::kFifCtfSourceM, rec::kFifCtfSources, rec::kCtfNames,
                                  rec::kCtfChannels, rec::kFifCtfLeadFieldGrade0, &compensated, 7);
  EXPECT_EQ(compensated, 0);
  EXPECT_LT(plain.worst, 0.01) << plain.worstChannel;
  std::printf("FIF of the CTF average, no gradient: lead fields of MNE's within %.4f (median), %.4f (largest, %s) "
              "per channel\n",
              plain.median, plain.worst, plain.worstChannel.c_str());
  const Deviation coarse = compare(dataset.get(), rec::kFifCtfSourceM, rec::kFifCtfSources, rec::kCtfNames,
                                   rec::kCtfChannels, rec::kFifCtfLeadFieldGrade0, nullptr, 2);
  std::printf("FIF of the CTF average, integration order 2: within %.4f (median), %.4f (largest, %s)\n",
              coarse.median, coarse.worst, coarse.worstChannel.c_str());
  // The bad channels of the file.
  CMDTrialqv* trial = dataset->getTrialqv(-1);
  int bad = 0;
  for (int j = 0; j < trial->getTotalChannel(); ++j) bad += dataset->isGoodChnl4Alltrials(j) ? 0 : 1;
  EXPECT_EQ(bad, 7);
}

// Planar gradiometers, whose values are gradients (fT/cm), and magnetometers of the Vectorview
// types, written by MNE (integration order 7 compared, as for the FIF of the CTF average).
TEST(MForwardRecording, FifPlanarGradiometersAndMagnetometersMatchMne) {
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  CDocument doc;
  std::unique_ptr<CMEGDataqv> dataset =
      readFif(std::string(SORAVEX_SOURCE_DIR) + "/source/meg_forward_leadfield/tests/data/planar_helmet_raw.fif", dir, doc);
  ASSERT_NE(dataset, nullptr) << (boxes.count() ? boxes.last().toUtf8() : std::string());
  // MNE's planar lead fields are in T/m per A m; the values are kept in fT/cm.
  std::vector<double> reference(rec::kPlanarLeadField, rec::kPlanarLeadField + 3 * rec::kPlanarSources * rec::kPlanarChannels);
  for (int m = 0; m < rec::kPlanarChannels; ++m)
    if (std::string(rec::kPlanarNames[m]).find('G') != std::string::npos)
      for (int i = 0; i < 3 * rec::kPlanarSources; ++i) reference[3 * rec::kPlanarSources * m + i] *= 0.01;
  const Deviation d = compare(dataset.get(), rec::kPlanarSourceM, rec::kPlanarSources, rec::kPlanarNames,
                              rec::kPlanarChannels, reference.data(), nullptr, 7);
  EXPECT_LT(d.worst, 0.01) << d.worstChannel;
  std::printf("FIF planar gradiometers and magnetometers: lead fields of MNE's within %.4f (median), %.4f (largest, "
              "%s) per channel\n",
              d.median, d.worst, d.worstChannel.c_str());
  const Deviation coarse = compare(dataset.get(), rec::kPlanarSourceM, rec::kPlanarSources, rec::kPlanarNames,
                                   rec::kPlanarChannels, reference.data(), nullptr, 2);
  std::printf("FIF planar gradiometers and magnetometers, integration order 2: within %.4f (median), %.4f (largest, "
              "%s)\n",
              coarse.median, coarse.worst, coarse.worstChannel.c_str());
  EXPECT_EQ(dataset->isGoodChnl4Alltrials(0), 0);
}
