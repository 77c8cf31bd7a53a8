// Image notes in the MRI viewer, as the user makes them: an anatomical NIfTI volume imported
// through the Import Others menu, the viewer windows opened on it, the note editor opened from
// the view and analysis toolbar, a shape chosen in the editor and dragged on the axial slice.
// Each note asks for its text, lands in the note list of the slice it was drawn on, is drawn on
// the slice in the editor's pen and is listed (selected, its text shown) by the editor.
#include "afxui/DC.h"
#include "afxui/MouseInput.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "anatomy/mri_view/DlgDavaredar2DViewer.h"
#include "anatomy/mri_view/DlgMIToolbar.h"
#include "anatomy/mri_view/MRIViewFace.h"
#include "anatomy/mri_view/MriViewResources.h"
#include "app/MainFrm.h"
#include "app/SoravexDoc.h"
#include "app/tests/ProgramFixture.h"
#include "display/slice_renderer/AtmDta2DRnd.h"
#include "records/medimage_note/DavaredarNoteFace.h"
#include "records/medimage_note/DlgDavaredarNoteEditor.h"
#include "records/medimage_note/DlgDavaredarNoteNew.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

const char* kAnatomical = "/usr/lib/python3/dist-packages/nibabel/tests/data/anatomical.nii";

class MriViewerNotesTest : public programtest::ProgramFixture {
 protected:
  void SetUp() override { start(false); }
  void TearDown() override {
    ProgramFixture::TearDown();
    // The editor outlives the program; it no longer points into the viewers that closed with it.
    if (editor()) EXPECT_EQ(editor()->m_pnNoteType, nullptr);
  }

  static CDlgDavaredarNoteEditor* editor() {
    return dynamic_cast<CDlgDavaredarNoteEditor*>(CDavaredarNoteFaceqv::getNoteEditDlg());
  }

  // A drag with the left button through the view's own mouse handling.
  static void drag(CWnd& view, CPoint from, CPoint to) {
    ASSERT_TRUE(afxui::input::mouseDown(view, from));
    ASSERT_TRUE(afxui::input::mouseMove(view, CPoint((from.x + to.x) / 2, (from.y + to.y) / 2)));
    ASSERT_TRUE(afxui::input::mouseMove(view, to));
    ASSERT_TRUE(afxui::input::mouseUp(view, to));
  }

  // The note prompt answered with `text` and OK.
  static void answerWith(testsupport::DialogScript& prompt, const char* text) {
    prompt.then([text](CDialog& d) {
      testsupport::typeInto(d, IDC_RICHEDIT_NOTE_NEW, CString(text));
      testsupport::clickButton(d, IDOK);
    });
  }

  // Pixels of the view's painted back buffer in `colour`.
  static int pixelsOf(CStateMriAnalysisqv& view, COLORREF colour) {
    CRect client;
    view.GetClientRect(&client);
    view.render(nullptr, client);
    CDC* dc = view.backBuffer();
    if (!dc) return -1;
    int n = 0;
    for (int y = 0; y < client.Height(); ++y)
      for (int x = 0; x < client.Width(); ++x) n += dc->GetPixel(x, y) == colour;
    return n;
  }
};

TEST_F(MriViewerNotesTest, LineAndEllipseDrawnOnTheAxialSliceAreKeptDrawnAndListed) {
  if (!std::filesystem::exists(kAnatomical)) GTEST_SKIP() << "python3-nibabel's test data is not installed";
  CSoravexDocqv* doc = activeDoc();
  ASSERT_NE(doc, nullptr);
  files.choose(CString(kAnatomical));
  ASSERT_TRUE(command(33030));
  ASSERT_NE(doc->getAnatomyFace(), nullptr);
  ASSERT_TRUE(command(180));
  CAnaDataqv* volume = doc->getAnatomyFace()->getAnaData(-1);
  ASSERT_NE(volume, nullptr);

  CMRIViewFaceqv* face = doc->getMriViewFace(2);
  ASSERT_NE(face, nullptr);
  CDlgDavaredar2DViewerqv* axial = face->viewer();
  ASSERT_NE(axial, nullptr);
  CStateMriAnalysisqv& view = axial->view;
  ASSERT_EQ(view.plane, 12);
  CAtmDta2DRndqv* renderer = doc->getAnatomyRenderer2D(false);
  ASSERT_EQ(view.renderer, renderer);
  // The user last looked at the coronal window: the shared renderer painted its plane last.
  CStateMriAnalysisqv& coronal = doc->getMriViewFace(0)->viewer()->view;
  CRect coronalClient;
  coronal.GetClientRect(&coronalClient);
  coronal.render(nullptr, coronalClient);
  ASSERT_EQ(renderer->getCurrentViewPlane(), 10);

  // The notes button of the toolbar beside the viewer opens the editor on the axial slice.
  auto* tools = dynamic_cast<CDlgMIToolbarViewAnalyze*>(CMRIViewFace::m_pMITB_ViewTools);
  ASSERT_NE(tools, nullptr);
  tools->target = axial;
  testsupport::clickButton(*tools, mriview::ID_NOTES);
  CDlgDavaredarNoteEditor* dlg = editor();
  ASSERT_NE(dlg, nullptr);
  EXPECT_TRUE(dlg->IsWindowVisible());
  CString caption;
  dlg->GetWindowText(caption);
  EXPECT_EQ(caption, CString::Formatted("Axial:%d", static_cast<int>(volume->planeY)));
  ASSERT_EQ(view.noteFace, renderer->axialNotes[static_cast<WORD>(volume->planeY)].get());
  CDavaredarNoteFaceqv* notes = view.noteFace;
  ASSERT_NE(notes, nullptr);
  EXPECT_EQ(notes->noteCount(), 0);
  EXPECT_EQ(dlg->m_listNotes.GetCount(), 1);  // "Non "
  const int before = pixelsOf(view, RGB(255, 0, 255));

  // Line: the editor's line button, then a drag on the slice.
  testsupport::DialogScript prompt;
  answerWith(prompt, "midline");
  testsupport::clickButton(*dlg, IDC_BTN_NOTE_LINE);
  EXPECT_EQ(view.tool, mriview::kToolNoteLine);
  CRect client;
  view.GetClientRect(&client);
  const CPoint c = client.CenterPoint();
  drag(view, CPoint(c.x - 60, c.y - 40), CPoint(c.x + 50, c.y + 30));
  EXPECT_EQ(prompt.runs(), 1);
  ASSERT_EQ(notes->noteCount(), 1);
  const CDavaredarNoteItemqv* line = notes->noteAt(0);
  EXPECT_EQ(line->m_nNoteType, 200);
  EXPECT_EQ(line->m_strNote, CString("midline"));
  ASSERT_EQ(line->m_arPoints.GetSize(), 2);
  // Stored in voxels of the axial slice (x across, z down), left of and above the end.
  const CPoint a = *static_cast<CPoint*>(line->m_arPoints[0]), b = *static_cast<CPoint*>(line->m_arPoints[1]);
  EXPECT_LT(a.x, b.x);
  EXPECT_LT(a.y, b.y);
  EXPECT_GE(a.x, 0);
  EXPECT_LT(b.x, static_cast<int>(volume->dimX));
  EXPECT_LT(b.y, static_cast<int>(volume->dimZ));
  // The coronal slice keeps no note of it.
  for (const auto& [slice, list] : renderer->coronalNotes) EXPECT_TRUE(!list || list->noteCount() == 0) << slice;
  // Drawn on the slice in the editor's pen, magenta.
  const int afterLine = pixelsOf(view, RGB(255, 0, 255));
  EXPECT_GT(afterLine, before + 20);
  // Listed, selected, its text shown.
  EXPECT_EQ(dlg->m_listNotes.GetCount(), 1);
  EXPECT_EQ(dlg->m_listNotes.GetCurSel(), 0);
  EXPECT_EQ(testsupport::textOf(*dlg, IDC_RICHEDIT_NOTE_TEXT), CString("midline"));

  // Ellipse, dragged from its bottom-right corner: kept with its top-left corner first.
  answerWith(prompt, "lesion");
  testsupport::clickButton(*dlg, IDC_BTN_NOTE_ELLIPSE);
  EXPECT_EQ(view.tool, mriview::kToolNoteEllipse);
  drag(view, CPoint(c.x + 40, c.y + 60), CPoint(c.x - 30, c.y + 10));
  EXPECT_EQ(prompt.runs(), 2);
  ASSERT_EQ(notes->noteCount(), 2);
  const CDavaredarNoteItemqv* ellipse = notes->noteAt(1);
  EXPECT_EQ(ellipse->m_nNoteType, 202);
  EXPECT_EQ(ellipse->m_strNote, CString("lesion"));
  ASSERT_EQ(ellipse->m_arPoints.GetSize(), 2);
  const CPoint e0 = *static_cast<CPoint*>(ellipse->m_arPoints[0]), e1 = *static_cast<CPoint*>(ellipse->m_arPoints[1]);
  EXPECT_LT(e0.x, e1.x);
  EXPECT_LT(e0.y, e1.y);
  EXPECT_GT(pixelsOf(view, RGB(255, 0, 255)), afterLine + 20);
  ASSERT_EQ(dlg->m_listNotes.GetCount(), 2);
  EXPECT_EQ(dlg->m_listNotes.GetCurSel(), 1);
  CString entry;
  dlg->m_listNotes.GetText(1, entry);
  EXPECT_EQ(entry, CString("2"));
  EXPECT_EQ(dlg->m_listNotes.GetItemData(1), RGB(255, 0, 255));
  EXPECT_EQ(testsupport::textOf(*dlg, IDC_RICHEDIT_NOTE_TEXT), CString("lesion"));

  // Choosing the first entry shows its text.
  testsupport::chooseItem(*dlg, IDC_LIST_MINOTES, 0);
  EXPECT_EQ(testsupport::textOf(*dlg, IDC_RICHEDIT_NOTE_TEXT), CString("midline"));

  // A slice further on has notes of its own: none drawn there.
  ASSERT_TRUE(afxui::input::mouseWheel(view, c, 120));
  EXPECT_EQ(pixelsOf(view, RGB(255, 0, 255)), before);
  ASSERT_TRUE(afxui::input::mouseWheel(view, c, -120));
  EXPECT_GT(pixelsOf(view, RGB(255, 0, 255)), afterLine + 20);
}

}  // namespace
