// Tests of the notes per slice: lookup without creation when drawing, creation and the editor's
// title when opening, and the refusal of another plane code.
#include "display/slice_renderer/AtmDta2DRnd02Notes.h"

#include "display/slice_renderer/tests/RendererFixture.h"
#include "records/medimage_note/DlgDavaredarNoteEditor.h"

#include <gtest/gtest.h>

using rendtest::makeVolume;
using rendtest::Messages;

namespace {

struct Rig {
  Rig() : volume(makeVolume(6, 5, 4, [](int, int, int) { return WORD(0); })) {
    volume->planeX = 2, volume->planeY = 3, volume->planeZ = 1;
    r.attachAnaData(volume.get());
  }
  // The editor stays for the process; it lets go of this test's shape variable.
  ~Rig() {
    if (CDlgDavaredarNoteEditor* e = editor()) e->m_pnNoteType = nullptr;
  }
  static CDlgDavaredarNoteEditor* editor() {
    return dynamic_cast<CDlgDavaredarNoteEditor*>(CDavaredarNoteFaceqv::getNoteEditDlg());
  }
  static CString title() {
    CString t;
    if (CDialog* d = CDavaredarNoteFaceqv::getNoteEditDlg()) d->GetWindowText(t);
    return t;
  }
  std::unique_ptr<CAnaDataqv> volume;
  CAtmDta2DRnd02Notes r;
};

}  // namespace

TEST(AtmDta2DRnd02Notes, DrawingLooksUpTheCurrentSliceAndNeverCreatesAList) {
  Rig rig;
  EXPECT_EQ(rig.r.showImageNotes(nullptr, 0, 0, 1, 12), 1);
  EXPECT_TRUE(rig.r.axialNotes.empty());
  EXPECT_EQ(rig.r.getCurrentViewPlane(), 12);
  EXPECT_EQ(rig.r.showImageNotes(nullptr, 0, 0, 1, -1), 0);
  EXPECT_EQ(rig.r.showImageNotes(nullptr, 0, 0, 1, 13), 0);

  // A blue rectangle from (1,1) to (5,4) on sagittal slice 2 (keyed by planeX).
  auto list = std::make_unique<CDavaredarNoteFaceqv>();
  auto* note = new CDavaredarNoteItemqv;
  note->m_nNoteType = 201;
  note->add2Pts(CPoint(1, 1), CPoint(5, 4));
  delete note->m_pPen;
  note->m_pPen = new CPen(PS_SOLID, 1, RGB(0, 0, 255));
  list->m_arNoteItems.Add(note);
  CDavaredarNoteFaceqv* sagittal = list.get();
  rig.r.sagittalNotes[2] = std::move(list);
  {
    // Drawn at the slice's origin (7, 8) and zoom 2.5: from (9, 10) to (19, 18).
    rendtest::Canvas c(40, 40);
    ASSERT_EQ(rig.r.showImageNotes(&c.dc, 7, 8, 2.5f, 11), 1);
    EXPECT_EQ(rendtest::countColour(c, 40, 40, RGB(0, 0, 255)), 2 * 10 + 2 * 8);
    EXPECT_EQ(c.dc.GetPixel(9, 10), RGB(0, 0, 255));
    EXPECT_EQ(c.dc.GetPixel(19, 18), RGB(0, 0, 255));
  }
  {
    rendtest::Canvas c(40, 40);
    rig.r.notesShown = 0;
    EXPECT_EQ(rig.r.showImageNotes(&c.dc, 7, 8, 2.5f, 11), 0);
    EXPECT_EQ(rendtest::countColour(c, 40, 40, RGB(0, 0, 255)), 0);
  }
  {
    // Another slice's notes are not drawn.
    rendtest::Canvas c(40, 40);
    rig.r.notesShown = 1;
    rig.volume->planeX = 3;
    EXPECT_EQ(rig.r.showImageNotes(&c.dc, 7, 8, 2.5f, 11), 1);
    EXPECT_EQ(rendtest::countColour(c, 40, 40, RGB(0, 0, 255)), 0);
    EXPECT_EQ(rig.r.sagittalNotes.size(), 1u);
  }
  EXPECT_EQ(sagittal->noteCount(), 1);
}

TEST(AtmDta2DRnd02Notes, OpeningMakesTheListOnceAndTitlesTheEditorFromTheCurrentPlane) {
  Rig rig;
  Messages messages;
  unsigned result = 0;
  CDavaredarNoteFaceqv* coronal = rig.r.showNoteDialogPlane(&result, -1, -1, nullptr);
  ASSERT_NE(coronal, nullptr);
  ASSERT_EQ(rig.r.coronalNotes.count(1), 1u);  // keyed by planeZ
  ASSERT_NE(CDavaredarNoteFaceqv::getNoteEditDlg(), nullptr);
  EXPECT_EQ(Rig::title(), CString("Coronal:1"));
  EXPECT_EQ(Rig::editor()->m_listNotes.m_pNoteFace, coronal);
  // The axial list of slice 4, while the title still names the current (coronal) plane.
  CDavaredarNoteFaceqv* axial = rig.r.showNoteDialogPlane(&result, 12, 4, nullptr);
  ASSERT_NE(axial, nullptr);
  EXPECT_EQ(rig.r.axialNotes.count(4), 1u);
  EXPECT_EQ(Rig::title(), CString("Coronal:1"));
  EXPECT_EQ(Rig::editor()->m_listNotes.m_pNoteFace, axial);
  EXPECT_EQ(rig.r.getDavaredarNoteFace(), coronal);
  EXPECT_EQ(rig.r.getDavaredarNoteFace(), coronal);
  EXPECT_EQ(rig.r.coronalNotes.size(), 1u);
  EXPECT_TRUE(messages.texts.empty());

  EXPECT_EQ(rig.r.showNoteDialogPlane(&result, 13, -1, nullptr), nullptr);
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_EQ(messages.texts[0], CString("Wrong paint plane"));
  rig.r.currentViewPlane = 14;
  EXPECT_EQ(rig.r.sliceCaption(), CString("Unknow view slice"));
  EXPECT_EQ(rig.r.getDavaredarNoteFace(), nullptr);
  EXPECT_EQ(messages.texts.size(), 2u);
}
