// The SEEG/iEEG source image: the sites a trial gives, the inverse-square-distance interpolation
// on a hand-computed fixture, and the window's flow from the dataset's selection to the image
// attached to the trial, with its refusals.
#include "outside/seeg_ieeg_to_volume_source/SeegVolumeSource.h"

#include "core/sensors/electric/EEGelectrode.h"
#include "core/sensors/electric/SeegProbe.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "outside/seeg_ieeg_to_volume_source/DlgSeegIeeg2Vsi.h"
#include "outside/seeg_ieeg_to_volume_source/FaceSeegIeeg2VlmSrcImg.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A dataset of one trial: channel 0 and 1 are linked to the two contacts of one probe at (0, 0, 0)
// and (4, 0, 0); channel 2 is an iEEG channel whose electrode lies at (0, 6, 0); channel 3 is
// linked to nothing. Channel c holds (c + 1) x (t + 1) at sample t.
CMEGDataqv* seegDataset(bool withProbe = true) {
  auto* data = new CMEGDataqv();
  EXPECT_EQ(data->initMEGData(1, 4, 20), 1);
  data->setSessionName(CString("S1"));
  CMDTrialqv* trial = data->getTrialqv(0);
  for (int c = 0; c < 4; ++c) {
    double* x = trial->getChannel(c)->getDataWave();
    for (int t = 0; t < 20; ++t) x[t] = (c + 1.0) * (t + 1.0);
  }
  CMDChannelqv* ieeg = trial->getChannel(2);
  EXPECT_EQ(ieeg->_replaceGeomHw(CMDChannel::geomEEGElectrode), 1);
  ieeg->setChannelType(340);
  CEEGelectrodeqv* e = ieeg->getEegElectrode(0);
  EXPECT_NE(e, nullptr);
  if (e != nullptr) e->position[1] = 6.0;
  if (withProbe) {
    auto* probe = new CSeegProbeqv();
    probe->cleanContacts();
    for (int k = 0; k < 2; ++k) {
      auto* c = new SEEG_CONTACT();
      c->chnlId = k;
      c->pos[0] = 4.0 * k;
      c->pos[1] = c->pos[2] = 0.0;
      probe->contacts.Add(c);
    }
    EXPECT_GE(trial->addSeegProbe(probe), 0);
  }
  return data;
}

}  // namespace

TEST(SeegVolumeSource, SitesAndTheirInterpolation) {
  std::unique_ptr<CMEGDataqv> data(seegDataset());
  const std::vector<seegvsi::Site> sites = seegvsi::sitesOf(data->getTrialqv(0));
  ASSERT_EQ(sites.size(), 3u) << "two contacts and the iEEG electrode";
  EXPECT_EQ(sites[1].pos[0], 4.0);
  EXPECT_EQ(sites[2].pos[1], 6.0);
  EXPECT_EQ(sites[2].wave, data->getTrialqv(0)->getChannel(2)->getDataWave());

  // Two sites only: (0,0,0) with x0 = t + 1 and (4,0,0) with x1 = 2 (t + 1), radius 3, step 1.
  const std::vector<seegvsi::Site> two(sites.begin(), sites.begin() + 2);
  seegvsi::Settings set;
  set.begin = 5;
  set.end = 7;
  set.step = 1.0;
  set.radius = 3.0;
  CString why;
  std::unique_ptr<CVolumSourcImagqv> image = seegvsi::makeImage(two, set, why);
  ASSERT_TRUE(image) << why.toUtf8();
  int64_t nx = 0, ny = 0, nz = 0;
  image->getSAMdimension(nx, ny, nz);
  EXPECT_EQ(nx, 11);  // -3 .. 7
  EXPECT_EQ(ny, 7);   // -3 .. 3
  EXPECT_EQ(nz, 7);
  EXPECT_EQ(image->getTimeSliceTotal(), 3);
  EXPECT_EQ(image->getDataPts4Voxel(), 1);
  auto at = [&](double x, double y, double z, int64_t slice) {
    const double p[3] = {x, y, z};
    const double* v = image->getPositionDataPoint(p, slice);
    return v != nullptr ? *v : NAN;
  };
  for (int64_t s = 0; s < 3; ++s) {
    const double x0 = 6.0 + s, x1 = 2.0 * (6.0 + s);
    EXPECT_DOUBLE_EQ(at(0, 0, 0, s), x0) << "on a site, the site's value";
    EXPECT_DOUBLE_EQ(at(2, 0, 0, s), (x0 + x1) / 2.0) << "half way";
    EXPECT_DOUBLE_EQ(at(1, 0, 0, s), (x0 + x1 / 9.0) / (1.0 + 1.0 / 9.0)) << "distances 1 and 3";
    EXPECT_DOUBLE_EQ(at(-3, 0, 0, s), x0) << "only the near site";
    EXPECT_EQ(at(-3, 3, 0, s), 0.0) << "no site within the radius";
  }
  // Refusals.
  EXPECT_FALSE(seegvsi::makeImage({}, set, why));
  EXPECT_EQ(why.Left(17), CString("No SEEG contact l"));
  set.end = 20;
  EXPECT_FALSE(seegvsi::makeImage(two, set, why));
  EXPECT_EQ(why, CString("The time window lies outside the data!"));
  set.end = 7;
  set.step = 0.0;
  EXPECT_FALSE(seegvsi::makeImage(two, set, why));
  EXPECT_EQ(why, CString("The grid step and the radius must be above 0!"));
}

// The window takes the dataset's selection, counts the sites and attaches the image to the current
// trial; without sites it says so and attaches nothing.
TEST(SeegVolumeSource, TheWindowMakesTheTrialsImage) {
  testsupport::MessageBoxRecorder boxes;
  CArrayMEDataSetqv list;
  CMEGDataqv* data = seegDataset();
  list.addNewData(data);
  data->setSelect(2, 11);
  CFaceSeegIeeg2VlmSrcImgqv face;
  ASSERT_EQ(face.showDlgSeegIeeg2Vsi(&list, nullptr, nullptr), 1);
  CDlgSeegIeeg2Vsi* d = face.getDialog();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->IsWindowVisible());
  EXPECT_EQ(testsupport::textOf(*d, CDlgSeegIeeg2Vsi::IDC_BEGIN), CString("2"));
  EXPECT_EQ(testsupport::textOf(*d, CDlgSeegIeeg2Vsi::IDC_END), CString("11"));
  EXPECT_EQ(testsupport::textOf(*d, CDlgSeegIeeg2Vsi::IDC_INFO),
            CString("Sites (SEEG contacts and iEEG electrodes) with data: 3"));
  testsupport::typeInto(*d, CDlgSeegIeeg2Vsi::IDC_STEP, CString("2"));
  testsupport::clickButton(*d, CDlgSeegIeeg2Vsi::IDC_MAKE);
  EXPECT_TRUE(boxes.texts().empty());
  CFaceVolumSourceImageqv* images = data->getTrialqv(0)->getVolumeSrcFaceqv(false);
  ASSERT_NE(images, nullptr);
  ASSERT_EQ(images->getTotalSamFiles(), 1);
  EXPECT_EQ(images->samFiles[0]->getTimeSliceTotal(), 10);
  EXPECT_EQ(images->samFiles[0]->samName, CString("SEEG S1_trial_0"));
  // A second show is the same window.
  ASSERT_EQ(face.showDlgSeegIeeg2Vsi(&list, nullptr, nullptr), 1);
  EXPECT_EQ(face.getDialog(), d);

  CArrayMEDataSetqv bare;
  CMEGDataqv* plain = seegDataset(false);
  plain->getTrialqv(0)->getChannel(2)->setChannelType(302);  // no iEEG channel either
  bare.addNewData(plain);
  CFaceSeegIeeg2VlmSrcImgqv other;
  ASSERT_EQ(other.showDlgSeegIeeg2Vsi(&bare, nullptr, nullptr), 1);
  testsupport::clickButton(*other.getDialog(), CDlgSeegIeeg2Vsi::IDC_MAKE);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().Left(17), CString("No SEEG contact l"));
  CFaceVolumSourceImageqv* none = plain->getTrialqv(0)->getVolumeSrcFaceqv(false);
  EXPECT_TRUE(none == nullptr || none->getTotalSamFiles() == 0);
}
