// Image notes per plane and slice.
#include "display/bio_render/BioAnaDataRnd2D02Note.h"

#include "display/bio_render/tests/BioRenderFixture.h"

#include <gtest/gtest.h>

using namespace biotest;

namespace {
struct EditorReset {
  ~EditorReset() { CDavaredarNoteFaceqv::closeNoteEditDlg(); }
};
}  // namespace

TEST(BioAnaDataRnd2DNote, DrawsOnlyTheNotesOfTheShownSlice) {
  EditorReset reset;
  auto image = makeImage(4, 4, 8, [](int, int, int) { return 0u; });
  image->planeZ = 3, image->planeX = 3;
  auto r = makeRenderer(image.get());
  Canvas canvas(10, 10);
  // A slice without an entry draws nothing and makes nothing.
  EXPECT_EQ(r->showImageNotes(&canvas.dc, 5, 6, 2.0f, kPlaneCoronal), 1);
  EXPECT_TRUE(r->notesCoronal.empty());
  // An empty list made for it still draws nothing.
  r->currentViewPlane = kPlaneCoronal;
  CDavaredarNoteFaceqv* face = r->getDavaredarNoteFace();
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(r->notesCoronal.size(), 1u);
  EXPECT_EQ(r->showImageNotes(&canvas.dc, 5, 6, 2.0f, kPlaneCoronal), 1);
  EXPECT_EQ(face->drawCalls, 0);
  face->totalNote = 2;
  EXPECT_EQ(r->showImageNotes(&canvas.dc, 5, 6, 2.0f, kPlaneCoronal), 1);
  EXPECT_EQ(face->drawCalls, 1);
  EXPECT_EQ(face->lastX, 5);
  EXPECT_EQ(face->lastY, 6);
  EXPECT_FLOAT_EQ(face->lastZoom, 2.0f);
  // Coronal slice 3 is not sagittal slice 3, nor coronal slice 4.
  r->showImageNotes(&canvas.dc, 0, 0, 1.0f, kPlaneSagittal);
  image->planeZ = 4;
  r->showImageNotes(&canvas.dc, 0, 0, 1.0f, kPlaneCoronal);
  EXPECT_EQ(face->drawCalls, 1);
  EXPECT_EQ(r->getCurrentViewPlane(), kPlaneCoronal);
  // Off, or plane -1 / another code: 0 and nothing drawn.
  image->planeZ = 3;
  r->showNotes = 0;
  EXPECT_EQ(r->showImageNotes(&canvas.dc, 0, 0, 1.0f, kPlaneCoronal), 0);
  r->showNotes = 1;
  EXPECT_EQ(r->showImageNotes(&canvas.dc, 0, 0, 1.0f, -1), 0);
  EXPECT_EQ(r->showImageNotes(&canvas.dc, 0, 0, 1.0f, 13), 0);
  EXPECT_EQ(face->drawCalls, 1);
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
  EXPECT_EQ(CDavaredarNoteFaceqv::getNoteEditDlg()->title, CString("Sagittal:40"));
  EXPECT_EQ(CDavaredarNoteFaceqv::getNoteEditDlg()->bound, face);
  EXPECT_EQ(r->notesSagittal.count(40), 1u);
  // Plane -1 and slice -1: the current plane and its slice.
  r->currentViewPlane = kPlaneAxial;
  CDavaredarNoteFaceqv* axial = r->showNoteDialogPlane(&p, -1, -1, nullptr);
  ASSERT_NE(axial, nullptr);
  EXPECT_EQ(CDavaredarNoteFaceqv::getNoteEditDlg()->title, CString("Axial:2"));
  EXPECT_EQ(r->showNoteDialogPlane(&p, 12, 2, nullptr), axial);  // found again, not made
  EXPECT_EQ(r->notesAxial.size(), 1u);
  const int refreshes = CDavaredarNoteFaceqv::getNoteEditDlg()->refreshes;
  r->currentViewPlane = kPlaneCoronal;
  r->getDavaredarNoteFace();
  EXPECT_EQ(CDavaredarNoteFaceqv::getNoteEditDlg()->title, CString("Coronal:0"));
  EXPECT_EQ(CDavaredarNoteFaceqv::getNoteEditDlg()->refreshes, refreshes + 1);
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
