// The visual note: "Visual Note" through the dialog driver (texts, the background check and the
// show time), and setUpVisualNote's outcomes: a picture on OK gives send mode 3, no picture or
// Cancel drops only parameters the call made, other kinds are refused without a dialog.
#include "stimulus/visual/visual_stimulus/DlgVisualNote.h"

#include "stimulus/visual/visual_stimulus/Image2D.h"
#include "stimulus/visual/visual_stimulus/Language.h"
#include "stimulus/visual/visual_stimulus/StimFaceVisual.h"

#include "afxui/Image.h"
#include "stimulus/visual/bio_analysis_data_to_stimulus_image/BioAnaData2StimImagFace.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using testsupport::checkOf;
using testsupport::clickButton;
using testsupport::DialogScript;
using testsupport::MessageBoxRecorder;
using testsupport::setChecked;
using testsupport::textOf;
using testsupport::typeInto;

namespace {

// A facade that starts with the parameters given.
class NoteFace : public CStimFaceqvVisualqv {
 public:
  void hold(CStimParaqvVisualqv* para, int kind) { replaceParameters(para, kind); }
};

void givePicture(CStimParaqvVisualqvImage2Dqv& para) {
  CImage image;
  ASSERT_TRUE(image.Create(8, 4, 24));
  para.m_pImageqvx = std::make_unique<CBioAnaData2StimImagFaceqv>();
  ASSERT_EQ(para.m_pImageqvx->setCImage2BioAnaData(&image), 1);
}

}  // namespace

TEST(DlgVisualNote, ShowsItsControlsAndTakesTheBackgroundAndTimeOnOk) {
  MessageBoxRecorder boxes;
  NoteFace face;
  auto* para = new CStimParaqvVisualqvImage2Dqv;
  givePicture(*para);
  para->m_fStimTime = 250.0f;
  para->m_bFlag3 = false;
  para->m_nReserved2 = 2;
  face.hold(para, kVisualKindImage2D);
  DialogScript script;
  script.then([&](CDialog& d) {
    EXPECT_EQ(afxui::iconResourceId(d.GetIcon(TRUE)), 19184u);
    EXPECT_EQ(textOf(d, IDC_BUTTON_NOTE_OPEN), CString("Open..."));
    EXPECT_EQ(textOf(d, IDC_BUTTON_NOTE_CAPTURE), CString("Capture..."));
    EXPECT_EQ(textOf(d, IDC_BUTTON_NOTE_PROCESS), CString("Process Image"));
    EXPECT_EQ(textOf(d, IDC_BUTTON_NOTE_BACKGROUND), CString("Background "));
    EXPECT_EQ(textOf(d, IDC_CHECK_NOTE_BACKGROUND), CString("Background"));
    EXPECT_EQ(textOf(d, IDC_EDIT_NOTE_SHOW_TIME), CString("250"));
    EXPECT_EQ(checkOf(d, IDC_CHECK_NOTE_BACKGROUND), BST_UNCHECKED);
    // The check reaches the parameters at once; a negative time becomes 0 in the field.
    setChecked(d, IDC_CHECK_NOTE_BACKGROUND, BST_CHECKED);
    EXPECT_TRUE(para->m_bFlag3);
    typeInto(d, IDC_EDIT_NOTE_SHOW_TIME, CString("-40"));
    EXPECT_EQ(textOf(d, IDC_EDIT_NOTE_SHOW_TIME), CString("0"));
    typeInto(d, IDC_EDIT_NOTE_SHOW_TIME, CString("1500"));
    EXPECT_EQ(para->m_fStimTime, 250.0f);  // taken only on OK
    // The preview follows the client area, 10 short of its right and bottom.
    testsupport::resizeClient(d, 600, 400);
    CRect preview;
    d.GetDlgItem(IDC_STATIC_NOTE_PREVIEW)->GetWindowRect(&preview);
    d.ScreenToClient(&preview);
    EXPECT_EQ(preview.right, 590);
    EXPECT_EQ(preview.bottom, 390);
    clickButton(d, IDOK);
  });
  EXPECT_EQ(face.setUpVisualNote(), 1);
  ASSERT_EQ(script.captions().size(), 1u);
  EXPECT_EQ(script.captions()[0], CString("Visual Note"));
  EXPECT_EQ(face.getStimParaqvVisualqv(), para);
  EXPECT_EQ(para->m_fStimTime, 1500.0f);
  EXPECT_TRUE(para->m_bFlag3);
  EXPECT_EQ(para->m_nReserved2, 3);  // a note is always drawn when shown
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(DlgVisualNote, WithoutAPictureOrOnCancelOnlyParametersMadeByTheCallGo) {
  MessageBoxRecorder boxes;
  struct Case {
    const char* name;
    bool existing;  // the facade already holds image parameters (without a picture)
    int button;
    bool message;
  };
  const Case cases[] = {
      {"new, OK", false, IDOK, true},
      {"new, Cancel", false, IDCANCEL, false},
      {"existing, OK", true, IDOK, true},
      {"existing, Cancel", true, IDCANCEL, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.clear();
    NoteFace face;
    CStimParaqvVisualqvImage2Dqv* before = nullptr;
    if (c.existing) {
      before = new CStimParaqvVisualqvImage2Dqv;
      before->m_fStimTime = 90.0f;
      face.hold(before, kVisualKindImage2D);
    }
    DialogScript script;
    script.then([&](CDialog& d) {
      typeInto(d, IDC_EDIT_NOTE_SHOW_TIME, CString("700"));
      clickButton(d, c.button);
    });
    EXPECT_EQ(face.setUpVisualNote(), 0);
    EXPECT_EQ(script.runs(), 1);
    ASSERT_EQ(boxes.count(), c.message ? 1u : 0u);
    if (c.message) EXPECT_EQ(boxes.last(), CString("No image note!"));
    EXPECT_EQ(face.getStimParaqvVisualqv(), before);
    EXPECT_EQ(face.getVisualKind(), c.existing ? int(kVisualKindImage2D) : int(kVisualKindNone));
    if (before) EXPECT_EQ(before->m_fStimTime, 90.0f);
  }
}

TEST(DlgVisualNote, OtherKindsAreRefusedAndNothingIsShownWithoutImageParameters) {
  MessageBoxRecorder boxes;
  NoteFace face;
  EXPECT_EQ(face.showVisualNote(), 0);
  face.hold(new CStimParaqvVisualqvLanguageqv, kVisualKindLanguage);
  DialogScript script;
  EXPECT_EQ(face.setUpVisualNote(), 0);
  EXPECT_EQ(script.runs(), 0);
  EXPECT_EQ(face.showVisualNote(), 0);
  EXPECT_EQ(face.getVisualKind(), int(kVisualKindLanguage));

  // Processing without parameters says so.
  DialogScript process;
  process.then([](CDialog& d) {
    clickButton(d, IDC_BUTTON_NOTE_PROCESS);
    clickButton(d, IDCANCEL);
  });
  CDlgVisualNote dlg(nullptr);
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("No image for processing"));
}
