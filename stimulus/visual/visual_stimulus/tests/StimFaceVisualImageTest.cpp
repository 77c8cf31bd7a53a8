// The picture entries of the visual facade: the image dialog on made or held parameters, loads
// from the file dialog and from a path, and the screen capture, each with what the facade holds
// afterwards; the 3D image dialog, which touches nothing.
#include "stimulus/visual/visual_stimulus/StimFaceVisual.h"

#include "afx/File.h"
#include "afxui/DC.h"
#include "afxui/Image.h"
#include "afxui/MouseInput.h"
#include "afxui/ScreenGrab.h"
#include "afxui/UserInput.h"
#include "stimulus/visual/bio_analysis_data_to_stimulus_image/BioAnaData2StimImagFace.h"
#include "stimulus/visual/visual_stimulus/Dlg3DImage.h"
#include "stimulus/visual/visual_stimulus/DlgImage.h"
#include "stimulus/visual/visual_stimulus/Image2D.h"
#include "testsupport/TestSupport.h"
#include "ui/screen_shot/ScreenCaptureWin.h"
#include "ui/screen_shot/ScreenShotDlg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testsupport::clickButton;
using testsupport::DialogScript;
using testsupport::FileDialogScript;
using testsupport::MessageBoxRecorder;
using testsupport::TempDir;

namespace {

// The caption "Image Stimulus" shows once it has read parameters that were never prepared.
const char kFreshCaption[] = "Image Stimulus:Locus(0,0), Present Size(0,0), Surface Size(0,0)";

// The extension in the name is the only hint of a format that Save gets. The checks are EXPECT
// because gtest's ASSERT macros need a function returning void, so after a failed step the path is
// still returned.
CString writePicture(const TempDir& dir, const std::string& name, int w, int h) {
  CImage image;
  EXPECT_TRUE(image.Create(w, h, 24));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.SetPixel(x, y, RGB(200, 100, 50));
  const CString path = dir.file(name);
  EXPECT_EQ(image.Save(path), S_OK) << name;
  return path;
}

// The bytes are written by the string's length, so zero bytes inside it reach the file. The CFile
// closes when it leaves scope, before a test opens the path.
CString writeBytes(const TempDir& dir, const std::string& name, const std::string& bytes) {
  const CString path = dir.file(name);
  CFile f;
  EXPECT_TRUE(f.Open(path, CFile::modeCreate | CFile::modeWrite));
  f.Write(bytes.data(), static_cast<UINT>(bytes.size()));
  return path;
}

// Gives null both for a facade that holds nothing and for one that holds another kind, so callers
// that need a picture check it first. The pointer stays the facade's own.
CStimParaqvVisualqvImage2Dqv* imageOf(const CStimFaceqvVisualqv& face) {
  return dynamic_cast<CStimParaqvVisualqvImage2Dqv*>(face.getStimParaqvVisualqv());
}

// A facade holding zoom parameters (their dialog closed with Cancel keeps them).
void holdZoom(CStimFaceqvVisualqv& face) {
  // The script must exist before showZoom runs, as it answers the modal dialog. It ends with this
  // function, so the zoom dialog is not counted by a script of the calling test.
  DialogScript script;
  script.then([](CDialog& d) { clickButton(d, IDCANCEL); });
  // The 0 is the dialog's Cancel, not a lack of parameters: the two checks below show that they
  // were made and kept. A failed ASSERT leaves only this helper, not the test that called it.
  ASSERT_EQ(face.showZoom(), 0);
  ASSERT_EQ(face.getVisualKind(), kVisualKindZoom);
  ASSERT_NE(face.getStimParaqvVisualqv(), nullptr);
}

// Hands out a known picture instead of the screen while alive.
class KnownScreen {
 public:
  KnownScreen() {
    // setScreenGrabber hands back the grabber it replaces, which is kept for the destructor. The
    // lambda captures nothing, so it does not depend on this object's lifetime.
    m_previous = afxui::setScreenGrabber([](const CRect& rect, CBitmap& bitmap) -> BOOL {
      CDC dc;
      dc.CreateCompatibleDC(nullptr);
      if (!bitmap.CreateCompatibleBitmap(&dc, rect.Width(), rect.Height())) return FALSE;
      CBitmap* old = dc.SelectObject(&bitmap);
      dc.FillSolidRect(0, 0, rect.Width(), rect.Height(), RGB(10, 20, 30));
      // A bitmap can be selected into only one device context at a time, so it is released here
      // before the caller uses it.
      dc.SelectObject(old);
      return TRUE;
    });
  }
  // Puts back what was there before, so a nested instance must end before the outer one, as scopes
  // ensure.
  ~KnownScreen() { afxui::setScreenGrabber(m_previous); }
  // A copy would restore the previous grabber a second time, perhaps while the original still
  // needs its own.
  KnownScreen(const KnownScreen&) = delete;
  KnownScreen& operator=(const KnownScreen&) = delete;

 private:
  afxui::ScreenGrabber m_previous;
};

// In "Screen Capturer": a shot, a drag over a 20 x 10 area of the frozen screen, OK.
void shootArea(CDialog& d) {
  clickButton(d, 5002);  // "Shot paste"
  // The cast is unchecked, so this function may only be the step for the "Screen Capturer" dialog.
  // The window is asked for after the click that starts the shot.
  CScreenCaptureWin* capture = static_cast<CDlgScreenShotqv&>(d).captureWin();
  ASSERT_NE(capture, nullptr);
  // The points lie 21 and 11 apart, and the captured area is one less each way: 51 - 30 - 1 = 20
  // wide and 31 - 20 - 1 = 10 high.
  const CPoint from(30, 20), to(51, 31);
  ASSERT_TRUE(afxui::input::mouseDown(*capture, from));
  ASSERT_TRUE(afxui::input::mouseMove(*capture, CPoint(40, 25)));
  ASSERT_TRUE(afxui::input::mouseMove(*capture, to));
  ASSERT_TRUE(afxui::input::mouseUp(*capture, to));
  clickButton(d, IDOK);
}

}  // namespace

TEST(VisualFacadeImage, TheImageDialogOpensOnlyWhereItMay) {
  MessageBoxRecorder boxes;
  // This script has no steps; it is here to count dialogs. The zoom dialog inside holdZoom goes to
  // that helper's own script, so the count must still be 0 at the end.
  DialogScript script;
  CStimFaceqvVisualqv empty;
  EXPECT_EQ(empty.show2DImage(false), 0);
  EXPECT_EQ(empty.getStimParaqvVisualqv(), nullptr);
  EXPECT_EQ(empty.getVisualKind(), kVisualKindNone);

  CStimFaceqvVisualqv zoom;
  holdZoom(zoom);
  const CStimParaqvVisualqv* held = zoom.getStimParaqvVisualqv();
  // Even a call that may create parameters must not push out those of another kind: the held
  // pointer and the kind stay the same for both values.
  for (bool create : {false, true}) {
    EXPECT_EQ(zoom.show2DImage(create), 0) << create;
    EXPECT_EQ(zoom.getStimParaqvVisualqv(), held) << create;
    EXPECT_EQ(zoom.getVisualKind(), kVisualKindZoom) << create;
  }
  EXPECT_EQ(script.runs(), 0) << "no image dialog was opened";
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(VisualFacadeImage, TheImageDialogsOkAndCancel) {
  TempDir dir;
  const CString picture = writePicture(dir, "face.png", 6, 4);
  enum Action { kCancel, kOk, kAddThenOk };
  struct Case {
    const char* name;
    bool held;         // image parameters before the call (else made by it)
    bool heldPicture;  // the held parameters have a picture
    // Goes into m_nReserved2 of held parameters only: 3 takes the Safe path and 2 the Fast path.
    // In the "made" rows it is not used.
    int sendMode;      // of the held parameters
    Action action;
    // What show2DImage returns. A 0 does not tell whether parameters remain, since the last row
    // gives 0 after OK and still keeps them.
    int result;
    const char* message;  // null: no message box
    bool kept;            // image parameters afterwards
  };
  const Case cases[] = {
      {"made, Cancel", false, false, 1, kCancel, 0, nullptr, false},
      {"made, OK without a picture", false, false, 1, kOk, 0, "No image as a stimulus!", false},
      {"made, a picture added, OK", false, false, 1, kAddThenOk, 1, nullptr, true},
      {"held, Cancel", true, true, 1, kCancel, 0, nullptr, true},
      {"held without a picture, OK", true, false, 1, kOk, 0, "No image as a stimulus!", true},
      {"held with a picture, OK, Safe path", true, true, 3, kOk, 1, nullptr, true},
      // No presenter: the Fast path's preparation gives 0, and that is the result.
      {"held with a picture, OK, Fast path", true, true, 2, kOk, 0, nullptr, true},
  };
  for (const Case& c : cases) {
    CStimFaceqvVisualqv face;
    const CStimParaqvVisualqv* before = nullptr;
    if (c.held) {
      // A copy, so the path shared by all rows stays as it is whatever the call does with its
      // argument.
      CString path = picture;
      ASSERT_EQ(face.readImagePathWizard(path), 1) << c.name;
      // Loading a picture is how this test gets held image parameters, so the row without one
      // loads it first and then removes it.
      if (!c.heldPicture) imageOf(face)->cleanImage();
      imageOf(face)->m_nReserved2 = c.sendMode;
      before = face.getStimParaqvVisualqv();
    }
    // Made after the setup, so that only boxes raised by the dialog under test are counted.
    MessageBoxRecorder boxes;
    FileDialogScript files;
    // Queued in every row, but only kAddThenOk presses the button that asks for a file.
    files.choose(picture);
    DialogScript script;
    script.then([&c](CDialog& d) {
      ASSERT_NE(dynamic_cast<CDlgImage*>(&d), nullptr);
      if (c.action == kAddThenOk) clickButton(d, IDC_BUTTON_IMAGE_ADD);
      clickButton(d, c.action == kCancel ? IDCANCEL : IDOK);
    });
    EXPECT_EQ(face.show2DImage(true), c.result) << c.name;
    EXPECT_EQ(script.runs(), 1) << c.name;
    EXPECT_EQ(script.captions(), std::vector<CString>{CString(kFreshCaption)}) << c.name;
    if (c.message) {
      EXPECT_EQ(boxes.texts(), std::vector<CString>{CString(c.message)}) << c.name;
    } else {
      EXPECT_EQ(boxes.count(), 0u) << c.name;
    }
    // Parameters made by the call are dropped again when it ends in Cancel or in the refusal, and
    // the kind goes back to none.
    if (!c.kept) {
      EXPECT_EQ(face.getStimParaqvVisualqv(), nullptr) << c.name;
      EXPECT_EQ(face.getVisualKind(), kVisualKindNone) << c.name;
      continue;
    }
    ASSERT_NE(imageOf(face), nullptr) << c.name;
    EXPECT_EQ(face.getVisualKind(), kVisualKindImage2D) << c.name;
    if (c.held) {
      // The dialog works on the held object and does not replace it, even after OK.
      EXPECT_EQ(face.getStimParaqvVisualqv(), before) << c.name;
    }
    EXPECT_EQ(imageOf(face)->getImageqvx() != nullptr, c.action == kAddThenOk || c.heldPicture) << c.name;
  }
}

TEST(VisualFacadeImage, LoadsReplaceWhatWasHeldOnlyWhenThePictureLoaded) {
  TempDir dir;
  const CString good = writePicture(dir, "scene.png", 7, 5);
  // The eight signature bytes of a PNG, then the length and the type of its first chunk, and
  // nothing after: 8 + 4 + 4 = 16. The length is passed because the literal contains zero bytes,
  // at which a plain C string would end.
  const CString damaged = writeBytes(dir, "damaged.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16));
  const CString text = writeBytes(dir, "scene.txt", "not a picture");
  struct Case {
    const char* name;
    bool fromDialog;      // loadImage through the file dialog, else readImagePathWizard
    const CString* file;  // null: the file dialog is cancelled
    int result;
  };
  const Case cases[] = {
      {"dialog, a picture", true, &good, 1},
      {"dialog, a damaged file", true, &damaged, 0},
      {"dialog cancelled", true, nullptr, 0},
      {"path, a picture", false, &good, 1},
      {"path, a damaged file", false, &damaged, 0},
      {"path, not a picture's name", false, &text, 0},
  };
  for (const Case& c : cases) {
    for (bool heldZoom : {false, true}) {
      const std::string name = std::string(c.name) + (heldZoom ? ", zoom held" : ", empty");
      CStimFaceqvVisualqv face;
      if (heldZoom) holdZoom(face);
      // Null in the empty runs, so the comparison after a failed load covers both starting states.
      CStimParaqvVisualqv* held = face.getStimParaqvVisualqv();
      const int heldKind = face.getVisualKind();
      MessageBoxRecorder boxes;
      FileDialogScript files;
      if (c.file) files.choose(*c.file);
      else files.cancel();
      // Stays empty only for the cancelled dialog, a row that never takes the path route.
      CString path = c.file ? *c.file : CString();
      EXPECT_EQ(c.fromDialog ? face.loadImage() : face.readImagePathWizard(path), c.result) << name;
      // A cancelled dialog counts as a request too; the path route must not open one at all.
      EXPECT_EQ(files.requests().size(), c.fromDialog ? 1u : 0u) << name;
      // New parameters hold no picture, so nothing asks before one is replaced.
      for (const CString& t : boxes.texts()) EXPECT_NE(t, CString("Old image data will be deleted")) << name;
      if (!c.result) {  // what the facade held stays, the same object
        EXPECT_EQ(face.getStimParaqvVisualqv(), held) << name;
        EXPECT_EQ(face.getVisualKind(), heldKind) << name;
        continue;
      }
      EXPECT_EQ(face.getVisualKind(), kVisualKindImage2D) << name;
      CStimParaqvVisualqvImage2Dqv* image = imageOf(face);
      ASSERT_NE(image, nullptr) << name;
      EXPECT_EQ(image->getImageWidth(), 7) << name;
      EXPECT_EQ(image->getImageHeight(), 5) << name;
      EXPECT_EQ(image->m_strNote, good) << name;
      // The two routes name the stimulus differently: the dialog keeps the extension, the path
      // route drops it. The note has the full path in both.
      EXPECT_EQ(face.getStimName(), CString(c.fromDialog ? "scene.png" : "scene")) << name;
    }
  }
}

TEST(VisualFacadeImage, AScreenCaptureReplacesTheParametersOnlyWhenAnAreaWasShot) {
  KnownScreen screen;
  MessageBoxRecorder boxes;
  CStimFaceqvVisualqv face;
  holdZoom(face);
  const CStimParaqvVisualqv* held = face.getStimParaqvVisualqv();
  {
    DialogScript script;
    // One step for each of the two calls below, in order: the first dialog is closed by its close
    // box, the second by OK with nothing captured. Both must give 0 and keep the zoom parameters.
    script.then([](CDialog& d) { afxui::input::closeBox(d); })
        .then([](CDialog& d) { clickButton(d, IDOK); });  // OK before any shot
    EXPECT_EQ(face.showScreenCapturer(), 0);
    EXPECT_EQ(face.showScreenCapturer(), 0);
    EXPECT_EQ(script.captions(), (std::vector<CString>{CString("Screen Capturer"), CString("Screen Capturer")}));
    EXPECT_EQ(face.getStimParaqvVisualqv(), held);
    EXPECT_EQ(face.getVisualKind(), kVisualKindZoom);
  }
  {
    DialogScript script;
    // A new script, as both steps of the first are used up.
    script.then(shootArea);
    // The new parameters keep the Safe path of their defaults: their preparation gives 1.
    EXPECT_EQ(face.showScreenCapturer(), 1);
    EXPECT_EQ(script.runs(), 1);
  }
  // The zoom parameters held until now have given way to image parameters with the size of the
  // dragged area.
  EXPECT_EQ(face.getVisualKind(), kVisualKindImage2D);
  CStimParaqvVisualqvImage2Dqv* image = imageOf(face);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->getImageWidth(), 20);
  EXPECT_EQ(image->getImageHeight(), 10);
  EXPECT_EQ(face.getStimName(), CString("ScreenCapture"));
  EXPECT_EQ(boxes.count(), 0u);
}

// The 3D image dialog opens without parameters: 1 on OK, 0 on Cancel; the item as it was.
TEST(VisualFacadeImage, The3DImageDialogOpensAndTouchesNothing) {
  CStimFaceqvVisualqv face;
  // The same facade serves both rounds, so the second also shows that OK in the first left nothing
  // behind.
  for (const UINT button : {UINT(IDOK), UINT(IDCANCEL)}) {
    DialogScript script;
    script.then([&](CDialog& d) {
      ASSERT_NE(d.GetDlgItem(IDC_BUTTON_3D_SPHERE), nullptr);
      EXPECT_EQ(testsupport::textOf(d, IDC_BUTTON_3D_SPHERE), CString("Sphere"));
      EXPECT_EQ(testsupport::textOf(d, IDC_EDIT_3D_TRIALS), CString("0"));
      clickButton(d, button);
    });
    EXPECT_EQ(face.show3DImage(), button == IDOK ? 1 : 0);
    EXPECT_EQ(script.runs(), 1);
    EXPECT_EQ(face.getStimParaqvVisualqv(), nullptr);
    EXPECT_EQ(face.getVisualKind(), 0);
  }
}
