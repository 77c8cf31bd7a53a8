// Image notes per plane and slice.
#include "display/bio_render/BioAnaDataRnd2D02Note.h"

#include "display/bio_render/tests/BioRenderFixture.h"
#include "display/slice_renderer/tests/RendererFixture.h"
#include "records/medimage_note/DlgDavaredarNoteEditor.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using namespace biotest;

namespace {
constexpr COLORREF kBlue = RGB(0, 0, 255);

CDlgDavaredarNoteEditor* editor() {
  return dynamic_cast<CDlgDavaredarNoteEditor*>(CDavaredarNoteFaceqv::getNoteEditDlg());
}
CString editorTitle() {
  CString t;
  if (CDialog* d = CDavaredarNoteFaceqv::getNoteEditDlg()) d->GetWindowText(t);
  return t;
}

// The editor stays for the process; it lets go of this test's shape variable.
struct EditorReset {
  ~EditorReset() {
    if (CDlgDavaredarNoteEditor* e = editor()) e->m_pnNoteType = nullptr;
  }
};

// Adds a rectangle note from (0, 0) to (1, 1) in a solid blue pen.
void addBlueSquare(CDavaredarNoteFaceqv& face) {
  auto* note = new CDavaredarNoteItemqv;
  note->m_nNoteType = 201;
  note->add2Pts(CPoint(0, 0), CPoint(1, 1));
  delete note->m_pPen;
  note->m_pPen = new CPen(PS_SOLID, 1, kBlue);
  face.m_arNoteItems.Add(note);
}
}  // namespace

TEST(BioAnaDataRnd2DNote, DrawsOnlyTheNotesOfTheShownSlice) {
  EditorReset reset;
  auto image = makeImage(4, 4, 8, [](int, int, int) { return 0u; });
  image->planeZ = 3, image->planeX = 3;
  auto r = makeRenderer(image.get());
  Canvas canvas(20, 20);
  // A slice without an entry draws nothing and makes nothing.
  EXPECT_EQ(r->showImageNotes(&canvas.dc, 5, 6, 2.0f, kPlaneCoronal), 1);
  EXPECT_TRUE(r->notesCoronal.empty());
  // An empty list made for it still draws nothing.
  r->currentViewPlane = kPlaneCoronal;
  CDavaredarNoteFaceqv* face = r->getDavaredarNoteFace();
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(r->notesCoronal.size(), 1u);
  EXPECT_EQ(r->showImageNotes(&canvas.dc, 5, 6, 2.0f, kPlaneCoronal), 1);
  EXPECT_EQ(rendtest::countColour(canvas, 20, 20, kBlue), 0);
  // At the plane's origin (5, 6) and zoom 2: the square from (5, 6) to (7, 8).
  addBlueSquare(*face);
  EXPECT_EQ(r->showImageNotes(&canvas.dc, 5, 6, 2.0f, kPlaneCoronal), 1);
  EXPECT_EQ(rendtest::countColour(canvas, 20, 20, kBlue), 8);
  EXPECT_EQ(canvas.dc.GetPixel(5, 6), kBlue);
  EXPECT_EQ(canvas.dc.GetPixel(7, 8), kBlue);
  // Coronal slice 3 is not sagittal slice 3, nor coronal slice 4.
  Canvas other(20, 20);
  r->showImageNotes(&other.dc, 0, 0, 1.0f, kPlaneSagittal);
  image->planeZ = 4;
  r->showImageNotes(&other.dc, 0, 0, 1.0f, kPlaneCoronal);
  EXPECT_EQ(r->getCurrentViewPlane(), kPlaneCoronal);
  // Off, or plane -1 / another code: 0 and nothing drawn.
  image->planeZ = 3;
  r->showNotes = 0;
  EXPECT_EQ(r->showImageNotes(&other.dc, 0, 0, 1.0f, kPlaneCoronal), 0);
  r->showNotes = 1;
  EXPECT_EQ(r->showImageNotes(&other.dc, 0, 0, 1.0f, -1), 0);
  EXPECT_EQ(r->showImageNotes(&other.dc, 0, 0, 1.0f, 13), 0);
  EXPECT_EQ(rendtest::countColour(other, 20, 20, kBlue), 0);
}

TEST(BioAnaDataRnd2DNote, EditorTitles) {
  EditorReset reset;
  auto image = makeImage(4, 4, 8, [](int, int, int) { return 0u; });
  image->planeY = 2;
  auto r = makeRenderer(image.get());
  unsigned p = 0;
  CDavaredarNoteFaceqv* face = r->showNoteDialogPlane(&p, 11, 40, nullptr);
  ASSERT_NE(face, nullptr);
  ASSERT_NE(CDavaredarNoteFaceqv::getNoteEditDlg(), nullptr);
  EXPECT_EQ(editorTitle(), CString("Sagittal:40"));
  EXPECT_EQ(editor()->m_listNotes.m_pNoteFace, face);
  EXPECT_EQ(r->notesSagittal.count(40), 1u);
  // Plane -1 and slice -1: the current plane and its slice.
  r->currentViewPlane = kPlaneAxial;
  CDavaredarNoteFaceqv* axial = r->showNoteDialogPlane(&p, -1, -1, nullptr);
  ASSERT_NE(axial, nullptr);
  EXPECT_EQ(editorTitle(), CString("Axial:2"));
  EXPECT_EQ(r->showNoteDialogPlane(&p, 12, 2, nullptr), axial);  // found again, not made
  EXPECT_EQ(r->notesAxial.size(), 1u);
  // The editor's controls are refreshed from its data with the new title.
  editor()->m_strNote = CString("shown again");
  r->currentViewPlane = kPlaneCoronal;
  r->getDavaredarNoteFace();
  EXPECT_EQ(editorTitle(), CString("Coronal:0"));
  EXPECT_EQ(testsupport::textOf(*editor(), IDC_RICHEDIT_NOTE_TEXT), CString("shown again"));
  editor()->m_strNote.Empty();
  Messages messages;
  EXPECT_EQ(r->showNoteDialogPlane(&p, 14, 1, nullptr), nullptr);
  r->currentViewPlane = 15;
  EXPECT_EQ(r->getDavaredarNoteFace(), nullptr);
  ASSERT_EQ(messages.texts.size(), 2u);
  EXPECT_EQ(messages.texts[0], CString("Wrong paint plane"));
}

TEST(BioAnaDataRnd2DNote, SliceKeysHaveSixteenBits) {
  EditorReset reset;
  auto image = makeImage(2, 2, 2, [](int, int, int) { return 0u; });
  auto r = makeRenderer(image.get());
  unsigned p = 0;
  CDavaredarNoteFaceqv* zero = r->showNoteDialogPlane(&p, 10, 0, nullptr);
  EXPECT_EQ(r->showNoteDialogPlane(&p, 10, 65536, nullptr), zero);
  EXPECT_EQ(r->notesCoronal.size(), 1u);
}
