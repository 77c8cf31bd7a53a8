// Tests of the notes per slice: lookup without creation when drawing, creation and the editor's
// title when opening, and the refusal of another plane code.
#include "display/slice_renderer/AtmDta2DRnd02Notes.h"

#include "display/slice_renderer/tests/RendererFixture.h"

#include <gtest/gtest.h>

using rendtest::makeVolume;
using rendtest::Messages;

namespace {

struct Rig {
  Rig() : volume(makeVolume(6, 5, 4, [](int, int, int) { return WORD(0); })) {
    volume->planeX = 2, volume->planeY = 3, volume->planeZ = 1;
    r.attachAnaData(volume.get());
  }
  ~Rig() { CDavaredarNoteFaceqv::closeNoteEditDlg(); }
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

  auto list = std::make_unique<CDavaredarNoteFaceqv>();
  list->totalNote = 2;
  CDavaredarNoteFaceqv* sagittal = list.get();
  rig.r.sagittalNotes[2] = std::move(list);  // keyed by planeX
  ASSERT_EQ(rig.r.showImageNotes(nullptr, 7, 8, 2.5f, 11), 1);
  EXPECT_EQ(sagittal->drawCalls, 1);
  EXPECT_EQ(sagittal->lastX, 7);
  EXPECT_EQ(sagittal->lastY, 8);
  EXPECT_FLOAT_EQ(sagittal->lastZoom, 2.5f);
  rig.r.notesShown = 0;
  EXPECT_EQ(rig.r.showImageNotes(nullptr, 7, 8, 2.5f, 11), 0);
  EXPECT_EQ(sagittal->drawCalls, 1);
  // An empty list is not asked to draw.
  rig.r.notesShown = 1;
  sagittal->totalNote = 0;
  rig.r.showImageNotes(nullptr, 7, 8, 2.5f, 11);
  EXPECT_EQ(sagittal->drawCalls, 1);
}

TEST(AtmDta2DRnd02Notes, OpeningMakesTheListOnceAndTitlesTheEditorFromTheCurrentPlane) {
  Rig rig;
  Messages messages;
  unsigned result = 0;
  CDavaredarNoteFaceqv* coronal = rig.r.showNoteDialogPlane(&result, -1, -1, nullptr);
  ASSERT_NE(coronal, nullptr);
  ASSERT_EQ(rig.r.coronalNotes.count(1), 1u);  // keyed by planeZ
  ASSERT_NE(CDavaredarNoteFaceqv::getNoteEditDlg(), nullptr);
  EXPECT_EQ(CDavaredarNoteFaceqv::getNoteEditDlg()->title, CString("Coronal:1"));
  EXPECT_EQ(CDavaredarNoteFaceqv::getNoteEditDlg()->bound, coronal);
  // The axial list of slice 4, while the title still names the current (coronal) plane.
  CDavaredarNoteFaceqv* axial = rig.r.showNoteDialogPlane(&result, 12, 4, nullptr);
  ASSERT_NE(axial, nullptr);
  EXPECT_EQ(rig.r.axialNotes.count(4), 1u);
  EXPECT_EQ(CDavaredarNoteFaceqv::getNoteEditDlg()->title, CString("Coronal:1"));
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
