// The "MEG Beamformer Settings" dialog through the facade: what it shows, what it stores, when.
#include "source/meg_beamformer/DlgMEGBeamformerSetup.h"

#include "source/meg_beamformer/BeamFormerTime.h"
#include "source/meg_beamformer/MBSam.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "source/meg_beamformer/MEGBeamformerFace.h"
#include "source/scan_pipelines/meg_basic_process_cxc/MEGCxcSrcPrcs.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using D = CDlgMEGBeamformerSetup00;

TEST(DlgMEGBeamformerSetup, SetupShowsTheObjectAndStoresOnClicks) {
  CMEGBeamformerFaceqv face;
  ASSERT_EQ(face.setupBeamformerTimeDlg(nullptr, nullptr), 1);
  CBeamFormerTimeqv* bf = face.getBeamFormerTimeqv(false);
  ASSERT_NE(bf, nullptr);
  CDlgMEGBeamformerSetupqv& d = *face.getDlg();
  // The combo boxes show entries 1 and 2 without writing the object.
  EXPECT_EQ(testsupport::itemsOf(d, D::IDC_Z_CHOICE).size(), 2u);
  EXPECT_EQ(testsupport::selectionOf(d, D::IDC_Z_CHOICE), 1);
  EXPECT_EQ(testsupport::selectionOf(d, D::IDC_STATISTIC), 2);
  EXPECT_EQ(bf->zChoice, 0);
  EXPECT_EQ(bf->statisticChoice, 2);

  // Without a host only the combo boxes are exchanged; with one the controls show the object.
  CMEGCxcSrcPrcsqv host;
  host.m_nInvMethod = 5;
  bf->host = &host;
  bf->beamformerType = 2;
  bf->lfFactor = 2.5;
  bf->vsSquare = 1;
  testsupport::clickButton(d, D::IDC_UPDATE);
  EXPECT_EQ(testsupport::checkOf(d, D::IDC_INV_TYPE6), 1);
  EXPECT_EQ(testsupport::checkOf(d, D::IDC_BF_T), 1);
  EXPECT_EQ(testsupport::textOf(d, D::IDC_LF_FACTOR), CString("2.5"));
  EXPECT_EQ(testsupport::checkOf(d, D::IDC_VS_SQUARE), 1);

  // A radio click stores every bound control; an edit stores as it changes.
  testsupport::clickButton(d, D::IDC_INV_TYPE8);
  EXPECT_EQ(host.m_nInvMethod, 7);
  testsupport::clickButton(d, D::IDC_BF_TYPE9);
  EXPECT_EQ(bf->beamformerType, 8);
  EXPECT_EQ(bf->getBeamformerParameters().toUtf8(), "Unknown");
  testsupport::typeInto(d, D::IDC_LF_FACTOR, CString("0.75"));
  EXPECT_EQ(bf->lfFactor, 0.75);
  testsupport::clickButton(d, D::IDC_VS_MEAN);
  EXPECT_EQ(bf->vsMean, 1);
  testsupport::chooseItem(d, D::IDC_STATISTIC, 3);
  EXPECT_EQ(bf->statisticChoice, 3);

  // While a scan runs nothing is stored.
  d.setScanRunning(true);
  testsupport::clickButton(d, D::IDC_PATTERN4);
  EXPECT_EQ(bf->activationPatternType, 1);
  testsupport::chooseItem(d, D::IDC_Z_CHOICE, 0);
  EXPECT_EQ(bf->zChoice, 0);
  d.setScanRunning(false);
  testsupport::clickButton(d, D::IDC_PATTERN4);
  EXPECT_EQ(bf->activationPatternType, 3);

  // Exit hides; the next setup shows the same dialog for the same object.
  testsupport::clickButton(d, D::IDC_EXIT);
  EXPECT_FALSE(d.IsWindowVisible());
  ASSERT_EQ(face.setupBeamformerTimeDlg(nullptr, nullptr), 1);
  EXPECT_EQ(face.getDlg(), &d);
  EXPECT_EQ(face.getBeamFormerTimeqv(false), bf);
  EXPECT_TRUE(d.IsWindowVisible());
  // Replacing the object unbinds the dialog from the old one.
  face.setBeamFormerTimeqv(new CBeamFormerTimeqv);
  EXPECT_EQ(d.m_pBeamformer, nullptr);
}

TEST(DlgMEGBeamformerSetup, SamSetupSharesTheDialog) {
  CMEGBeamformerFaceqv face;
  EXPECT_EQ(face.getMBSam(false), nullptr);
  ASSERT_EQ(face.setupBeamformerTimeDlg(nullptr, nullptr), 1);
  CDlgMEGBeamformerSetupqv* d = face.getDlg();
  CBeamFormerTimeqv* bf = face.getBeamFormerTimeqv(false);
  EXPECT_EQ(d->m_pBeamformer, bf);
  // The SAM set-up makes its object and takes the same dialog over.
  ASSERT_EQ(face.setupMBSamDlg(nullptr, nullptr), 1);
  CMBSamqv* sam = face.getMBSam(false);
  ASSERT_NE(sam, nullptr);
  EXPECT_EQ(face.getDlg(), d);
  EXPECT_EQ(d->m_pBeamformer, static_cast<CBeamFormer00*>(sam));
  EXPECT_EQ(face.getMBSam(true), sam);
  // Replacing the edited object unbinds the dialog; the time-domain object stays.
  EXPECT_EQ(face.setMBSam(nullptr), 1);
  EXPECT_EQ(face.getMBSam(false), nullptr);
  EXPECT_EQ(d->m_pBeamformer, nullptr);
  EXPECT_EQ(face.getBeamFormerTimeqv(false), bf);
  EXPECT_EQ(face.setMBSam(new CMBSamqv), 1);
  EXPECT_NE(face.getMBSam(false), nullptr);
}
