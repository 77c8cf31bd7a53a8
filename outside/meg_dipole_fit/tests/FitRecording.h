// The shared CTF average read by this system's reader, for the fit tests of the dialogs and the
// source window: the dataset, and fields written into its samples (a dipole's field as the fit
// models it, for the tests of what the dialogs do with a fit; MNE's field of a simulated dipole
// for the checks against MNE).
#pragma once

#include "afxui/Document.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "outside/meg_dipole_fit/MegDipoleFit.h"
#include "outside/meg_dipole_fit/MegFitDataset.h"
#include "readers/ctf/MEGReaderFace.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace fitrec {

// The average as the reader gives it (null, with a test failure, when it cannot be read).
inline std::unique_ptr<CMEGDataqv> readAverage(const std::string& testdata, testsupport::TempDir& dir,
                                               CDocument& doc) {
  doc.SetPathName(dir.file("Session.meg"), false);
  CPtrArray datasets;
  CMEGReaderFaceqv reader;
  const std::string ds = testdata + "/ctf/somMDYO-18av.ds";
  const int read = reader.readCTFMEGData2HdPa(CString(ds + "/somMDYO-18av.meg4"), &datasets, &doc, nullptr);
  EXPECT_EQ(read, 1);
  EXPECT_EQ(datasets.GetSize(), 1);
  if (read != 1 || datasets.GetSize() != 1) return nullptr;
  return std::unique_ptr<CMEGDataqv>(static_cast<CMEGDataqv*>(datasets[0]));
}

// The field of a dipole at pos (m) with moments[3 s ...] (A m) for samples s of count, as the
// fit models the fit channels (sphere at centre, m), written into those channels' samples from
// start on in their units; every other sample of them is cleared, so that the baseline before
// the trigger is zero. The number of channels written.
inline int writeModelField(CMEGDataqv* dataset, const double* centre, const double* pos, const double* moments,
                           int count, int start) {
  MegFitChannels channels;
  CString message;
  if (!megFitChannels(dataset, CString(), channels, message)) return 0;
  CMegDipoleFit engine;
  engine.setSphereCentre(centre);
  std::vector<double> L(3 * channels.coils.size());
  if (!engine.setChannels(channels.coils) || !engine.leadField(pos, L.data())) return 0;
  CMDTrialqv* trial = dataset->getTrialqv(-1);
  for (size_t c = 0; c < channels.index.size(); ++c) {
    CMDChannelqv* ch = trial->getChannel(channels.index[c]);
    if (ch->getTotalSample() < start + count) return 0;
    std::fill(ch->getDataWave(), ch->getDataWave() + ch->getTotalSample(), 0.0);
    for (int s = 0; s < count; ++s) {
      const double* q = moments + 3 * s;
      const double b = L[3 * c] * q[0] + L[3 * c + 1] * q[1] + L[3 * c + 2] * q[2];
      ch->getDataWave()[start + s] = b / 1e-15 / ch->getUnitFactor();
    }
  }
  return static_cast<int>(channels.index.size());
}

}  // namespace fitrec
