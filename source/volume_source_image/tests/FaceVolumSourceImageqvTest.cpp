// The dialog entry points of the complete facade: created once, shown again, refused without a
// current image; the program-wide analysis dialog; moving the images of another facade.
#include "source/volume_source_image/FaceVolumSourceImage.h"

#include "source/volume_source_image/DlgSrcImagAnalysis.h"
#include "source/volume_source_image/DlgSrcImagManager.h"
#include "source/volume_source_image/DlgSrcImagPeakSettings.h"
#include "source/volume_source_image/DlgSrcImagSettings.h"
#include "source/volume_source_image/DlgSrcImg6DSelect.h"
#include "source/volume_source_image/tests/SrcImagDialogFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace srcimgdlgtest;
using namespace testsupport;

namespace {

// The refusal and capacity tests compare box texts whole with these strings, so a change of
// wording, case or punctuation in the library fails them.
constexpr const char* kNoData = "No Source Imaging data";
constexpr const char* kFull = "This is no space for new Source Imaging Images, please delete one and try again!";

int g_updates = 0;
// Serves as a recognisable callback: the manager test compares its address with the stored
// updateViewers pointer.
int countUpdate(bool) {
  ++g_updates;
  return 1;
}

}  // namespace

// Dialogs are compared by pointer: a second request has to return or keep the same object, so
// pointers taken earlier in the test stay usable to its end. An image is added first because the
// settings, transform, analysis and peak requests are refused without one.
TEST(FaceVolumSourceImageqv, EachDialogIsMadeOnceAndShownAgain) {
  CFaceVolumSourceImageqv face;
  addImage(face, makeImage("a"));
  CDialog* settings = face.showSamSettingDlg(nullptr, nullptr);
  ASSERT_NE(settings, nullptr);
  EXPECT_TRUE(settings->IsWindowVisible());
  settings->ShowWindow(SW_HIDE);
  // The result follows the window's visibility, not its existence: 0 while hidden, 1 once the
  // second showSamSettingDlg call has brought the same window back.
  EXPECT_EQ(face.upDateSAMSettings(), 0);  // hidden
  EXPECT_EQ(face.showSamSettingDlg(nullptr, nullptr), settings);
  EXPECT_EQ(face.upDateSAMSettings(), 1);
  CDialog* peaks = face.showPeakComputeDlg(nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(face.showPeakComputeDlg(nullptr, nullptr, nullptr, nullptr), peaks);
  // This call returns a status, not the dialog, so identity has to be checked through
  // face.dlgTransform.
  EXPECT_EQ(face.showSamTransformDlg(nullptr), 1);
  CDlgSrcImagTransform* transform = face.dlgTransform;
  EXPECT_EQ(face.showSamTransformDlg(nullptr), 1);
  EXPECT_EQ(face.dlgTransform, transform);
  // The getter does not create the selector; it stays null until show6DSelectorDlg has run.
  EXPECT_EQ(face.getSam3DSelector(), nullptr);
  EXPECT_EQ(face.show6DSelectorDlg(nullptr, nullptr), 1);
  EXPECT_NE(face.getSam3DSelector(), nullptr);
  EXPECT_EQ(face.getSamManager(), nullptr);
  // Returns 0 while no manager exists. Once there is one, the same call returns 1 and also makes a
  // hidden manager visible again, where upDateSAMSettings returns 0 for a hidden dialog.
  EXPECT_EQ(face.updateSameFileManager(), 0);
  CDialog* manager = face.showSamManagerDlg(nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(face.getSamManager(), manager);
  manager->ShowWindow(SW_HIDE);
  EXPECT_EQ(face.updateSameFileManager(), 1);
  EXPECT_TRUE(manager->IsWindowVisible());
  // Every dialog carries the library's icon.
  face.showPeakAnalyzeDlg(nullptr, nullptr, nullptr, nullptr);
  // Has to run before the array below is built, since the array copies the pointer values that are
  // current at that moment.
  face.showSamAnalyzeDlg(nullptr);
  CDialog* dialogs[] = {settings, peaks, transform, face.dlg6DSelect, manager, face.dlgPeakAnalyze,
                        CFaceVolumSourceImageqv::m_pDlgSamAnalyzeqv};
  // TRUE asks for the large icon of the window.
  for (CDialog* dialog : dialogs) EXPECT_EQ(afxui::iconResourceId(dialog->GetIcon(TRUE)), 18114u);
}

// A facade without images refuses five requests with one message each, then opens four other
// dialogs without any message.
TEST(FaceVolumSourceImageqv, RequestsThatNeedAnImageAreRefusedWithoutOne) {
  MessageBoxRecorder boxes;
  CFaceVolumSourceImageqv face;
  EXPECT_EQ(face.showSamSettingDlg(nullptr, nullptr), nullptr);
  EXPECT_EQ(face.showSamTransformDlg(nullptr), 0);
  EXPECT_EQ(face.showSamAnalyzeDlg(nullptr), 0);
  EXPECT_EQ(face.showPeakComputeDlg(nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(face.showSrcImagColorBarDlg(), 0);
  // Five refused calls must give exactly five boxes; a silent refusal or a repeated message would
  // change the count. The assertion stops the test before the texts are compared.
  ASSERT_EQ(boxes.count(), 5u);
  for (const CString& text : boxes.texts()) EXPECT_EQ(text, CString(kNoData));
  // The check for an image comes before the dialog is created, so a refused request leaves the
  // member null.
  EXPECT_EQ(face.dlgSettings, nullptr);
  EXPECT_EQ(face.dlgTransform, nullptr);
  EXPECT_EQ(face.dlgPeakSettings, nullptr);
  // These open without images.
  boxes.clear();
  // The result is null although the dialog is made and visible, so success has to be read from
  // face.dlgPeakAnalyze and not from the return value.
  EXPECT_EQ(face.showPeakAnalyzeDlg(nullptr, nullptr, nullptr, nullptr), nullptr);
  ASSERT_NE(face.dlgPeakAnalyze, nullptr);
  EXPECT_TRUE(face.dlgPeakAnalyze->IsWindowVisible());
  EXPECT_EQ(face.showSrcImagColorBarMltVlmDlg(), 1);
  EXPECT_EQ(face.show6DSelectorDlg(nullptr, nullptr), 1);
  EXPECT_NE(face.showSamManagerDlg(nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(boxes.count(), 0u);
}

// The manager keeps pointers to its sibling dialogs and to the callback, and opening it also sets
// which selection box the images use.
TEST(FaceVolumSourceImageqv, TheManagerGetsTheCallbacksAndTheOtherDialogs) {
  CFaceVolumSourceImageqv face;
  CVolumSourcImagqv* image = addImage(face, makeImage("a"));
  C3DSelectqv box;
  face.showSamManagerDlg(nullptr, &box, countUpdate, nullptr);
  CDlgSrcImagManager* manager = face.dlgManager;
  ASSERT_NE(manager, nullptr);
  // The image points at the caller's box itself, so that box must live for as long as the image
  // may use it.
  EXPECT_EQ(image->select3D, &box);
  EXPECT_EQ(manager->updateViewers, &countUpdate);
  EXPECT_EQ(manager->settingsDlg, face.dlgSettings);
  EXPECT_EQ(manager->peakAnalyzeDlg, face.dlgPeakAnalyze);
  EXPECT_EQ(manager->analysisDlg, CFaceVolumSourceImageqv::m_pDlgSamAnalyzeqv);
  // Rules out that the settingsDlg comparison above matched two null pointers.
  EXPECT_NE(face.dlgSettings, nullptr);
  EXPECT_FALSE(face.dlgSettings->IsWindowVisible());  // made, not shown
  // The two null arguments act differently: a null box moves the image back to the facade's own
  // selectBox, while a null callback leaves the earlier one in place. The first effect also means
  // that the image no longer points at the local box when that goes out of scope.
  face.showSamManagerDlg(nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(image->select3D, &face.selectBox);
  EXPECT_EQ(manager->updateViewers, &countUpdate);  // kept
}

// The analysis dialog is reached through a static pointer, so results can be sent without a facade
// object. Each call adds its text to the end of dialog->result.
TEST(FaceVolumSourceImageqv, SendAnalyzeResultsAppendsAndKeepsTheImageWithoutNewOnes) {
  CFaceVolumSourceImageqv face;
  CVolumSourcImagqv* image = addImage(face, makeImage("first"));
  ASSERT_EQ(CFaceVolumSourceImageqv::sendAnalyzeResults("one ", &face, image), 1);
  CDlgSrcImagAnalysis* dialog = CFaceVolumSourceImageqv::m_pDlgSamAnalyzeqv;
  ASSERT_NE(dialog, nullptr);
  // Emptied so that the expected text depends only on the next two calls: "two " and "three" give
  // "two three".
  dialog->result.Empty();
  CFaceVolumSourceImageqv::sendAnalyzeResults("two ", &face, image);
  // Null for facade and image means keep the ones in use; the text is still appended.
  CFaceVolumSourceImageqv::sendAnalyzeResults("three", nullptr, nullptr);
  EXPECT_EQ(dialog->facade, &face);
  EXPECT_EQ(dialog->image, image);
  EXPECT_EQ(dialog->result, CString("two three"));
  EXPECT_TRUE(dialog->IsWindowVisible());
}

// The facade is held by a unique_ptr so that its destructor runs in the middle of the test, while
// the shared dialog is still there to be examined.
TEST(FaceVolumSourceImageqv, AFacadeThatEndsIsForgottenByTheSharedAnalysisDialog) {
  auto face = std::make_unique<CFaceVolumSourceImageqv>();
  addImage(*face, makeImage("gone"));
  ASSERT_EQ(face->showSamAnalyzeDlg(nullptr), 1);
  CDlgSrcImagAnalysis* dialog = CFaceVolumSourceImageqv::m_pDlgSamAnalyzeqv;
  EXPECT_EQ(dialog->facade, face.get());
  face.reset();
  EXPECT_EQ(CFaceVolumSourceImageqv::m_pDlgSamAnalyzeqv, dialog);  // outlives the facade
  // Both pointers must be cleared when the facade ends; otherwise the dialog would go on pointing
  // at destroyed objects.
  EXPECT_EQ(dialog->facade, nullptr);
  EXPECT_EQ(dialog->image, nullptr);
  // Runs the button handlers with a null facade and a null image; a handler that used either
  // pointer unchecked would bring the test down here.
  for (int button : {18013, 18014, 18016, 18015, 18123, 18124, 18125, 18126}) clickButton(*dialog, button);
  CString caption;
  dialog->GetWindowText(caption);
  EXPECT_EQ(caption, CString("Source Imaging Analysis:No Source Imaging face"));
}

// Images are taken from the end of the other facade: C lands at 0, B at 1 and A at 2, and the last
// one added becomes current. The same pointers move over, so the source has to end empty, or two
// facades would own one image.
TEST(FaceVolumSourceImageqv, MovesAnotherFacadesImagesInReverseOrder) {
  CFaceVolumSourceImageqv face, other;
  CVolumSourcImagqv* a = addImage(other, makeImage("A"));
  CVolumSourcImagqv* b = addImage(other, makeImage("B"));
  CVolumSourcImagqv* c = addImage(other, makeImage("C"));
  EXPECT_EQ(face.addFaceVolumeSourceImageqv(&other), 1);
  ASSERT_EQ(face.totalSamFiles, 3);
  EXPECT_EQ(face.samFiles[0], c);
  EXPECT_EQ(face.samFiles[1], b);
  EXPECT_EQ(face.samFiles[2], a);
  EXPECT_EQ(face.crntSamFileID, 2);
  EXPECT_EQ(other.totalSamFiles, 0);
  EXPECT_EQ(other.crntSamFileID, -1);
}

// With 97 of 99 places taken, two of the five images fit: moved[4] at 97 and moved[3] at 98. Each
// of the other three raises its own message, 5 - 2 = 3. The source is emptied all the same, so
// neither facade lists those three afterwards.
TEST(FaceVolumSourceImageqv, MovingIntoANearlyFullFacadeKeepsWhatFitsAndEmptiesTheOther) {
  MessageBoxRecorder boxes;
  CFaceVolumSourceImageqv face, other;
  for (int i = 0; i < 97; ++i) addImage(face, makeImage("held", 1, 1, 1));
  CVolumSourcImagqv* moved[5];
  for (int i = 0; i < 5; ++i) moved[i] = addImage(other, makeImage("m", 1, 1, 1));
  // The result is 1 even when images did not fit, so a caller learns of the loss only from
  // totalSamFiles or the message boxes.
  EXPECT_EQ(face.addFaceVolumeSourceImageqv(&other), 1);
  EXPECT_EQ(face.totalSamFiles, 99);
  EXPECT_EQ(face.samFiles[97], moved[4]);
  EXPECT_EQ(face.samFiles[98], moved[3]);
  ASSERT_EQ(boxes.count(), 3u);
  EXPECT_EQ(boxes.last(), CString(kFull));
  EXPECT_EQ(other.totalSamFiles, 0);
  EXPECT_EQ(other.crntSamFileID, -1);
}
