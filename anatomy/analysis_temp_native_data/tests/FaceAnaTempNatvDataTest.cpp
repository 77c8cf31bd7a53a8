// The template and native pair: opening its two volumes with the replace question, cleaning,
// and the list of pairs with its current index.
#include "anatomy/analysis_temp_native_data/FaceAnaTempNatvData.h"

#include "anatomy/analysis_temp_native_data/tests/TempNativeFixture.h"

#include <gtest/gtest.h>

using testsupport::FileDialogScript;
using testsupport::MessageBoxRecorder;

namespace {

CString nameOf(CFaceAnaDataqv* list) {
  CAnaDataqv* v = list ? list->getAnaData(-1) : nullptr;
  return v ? v->name : CString("-");
}

}  // namespace

TEST(FaceAnaTempNatvData, ListLookupsAndCurrentIndex) {
  MessageBoxRecorder boxes;
  CFaceAnaTempNatvDataqv face;
  EXPECT_EQ(face.getAnaTempNativeData(-1), nullptr);
  EXPECT_EQ(face.checkInitAnaTempNativeData(0), nullptr);
  EXPECT_EQ(face.pairs.GetSize(), 0);

  CAnaTempNativeDataqv* made = face.checkInitAnaTempNativeData(1);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(face.pairs.GetSize(), 1);
  EXPECT_EQ(made->templ, nullptr);
  EXPECT_EQ(made->native, nullptr);
  EXPECT_EQ(made->third, nullptr);
  EXPECT_TRUE(made->name.IsEmpty());
  EXPECT_EQ(face.checkInitAnaTempNativeData(1), made);  // no second pair
  EXPECT_EQ(face.pairs.GetSize(), 1);

  struct Case {
    int stored, index;
    bool found;
  };
  const Case lookups[] = {{0, -1, true}, {0, 0, true}, {0, 1, false}, {0, -2, false}, {5, -1, false}, {5, 0, true}};
  for (const Case& c : lookups) {
    face.currentIndex = c.stored;
    EXPECT_EQ(face.getAnaTempNativeData(c.index) == made, c.found) << c.stored << " " << c.index;
  }
  for (int stored : {5, -3}) {
    face.currentIndex = stored;
    EXPECT_EQ(face.checkInitAnaTempNativeData(0), made);
    EXPECT_EQ(face.currentIndex, 0);
  }
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(FaceAnaTempNatvData, CleanDataRemovesOnlyTheFlaggedLists) {
  CAnaTempNativeDataqv pair;
  pair.templ = tntest::listOf(tntest::makeVolume(2, 2, 2, [](int, int, int) { return WORD(1); }));
  pair.native = tntest::listOf(tntest::makeVolume(2, 2, 2, [](int, int, int) { return WORD(2); }));
  pair.third = new CFaceAnaDataqv;
  EXPECT_EQ(pair.cleanData(1, 0, 0), 1);
  EXPECT_EQ(pair.native, nullptr);
  EXPECT_NE(pair.templ, nullptr);
  EXPECT_NE(pair.third, nullptr);
  EXPECT_EQ(pair.cleanData(0, 1, 1), 1);
  EXPECT_EQ(pair.templ, nullptr);
  EXPECT_EQ(pair.third, nullptr);
  // The destructor releases what is left (checked by the sanitizer run).
  pair.native = new CFaceAnaDataqv;
}

TEST(FaceAnaTempNatvData, OpeningAsksBeforeReplacingAndKeepsAFailedChoiceEmpty) {
  testsupport::TempDir tmp;
  const std::string first = tmp.path() + "/first.m3d", second = tmp.path() + "/second.m3d";
  tntest::writeM3d(first, "first", 4, 6, 8);
  tntest::writeM3d(second, "second", 3, 3, 3);

  struct Side {
    const char* question;
    int (CAnaTempNativeData09File::*open)();
    CFaceAnaDataqv* CAnaTempNativeData::*slot;
  };
  const Side sides[] = {
      {"Delete the existing template data?", &CAnaTempNativeData09File::openTemplate, &CAnaTempNativeData::templ},
      {"Delete the existing native (individual) data?", &CAnaTempNativeData09File::openNative,
       &CAnaTempNativeData::native},
  };
  for (const Side& s : sides) {
    SCOPED_TRACE(s.question);
    CAnaTempNativeDataqv pair;
    FileDialogScript dialogs;
    MessageBoxRecorder boxes;
    dialogs.choose(CString(first.c_str()));
    ASSERT_EQ((pair.*s.open)(), 1);
    EXPECT_EQ(boxes.count(), 0u);  // nothing to replace yet
    CFaceAnaDataqv* kept = pair.*s.slot;
    EXPECT_EQ(nameOf(kept), CString("first"));
    // The origin is placed at the volume's centre (no fiducials): voxel (2, 3, 4) at mm 0.
    CAnaDataqv* v = kept->getAnaData(-1);
    EXPECT_DOUBLE_EQ(v->lftPstBtmMm.centreX + 2 * v->spaceX, 0.0);
    EXPECT_DOUBLE_EQ(v->lftPstBtmMm.centreZ + 4 * v->spaceZ, 0.0);

    // No: nothing changes and no file is asked for.
    boxes.answer(IDNO);
    EXPECT_EQ((pair.*s.open)(), 0);
    EXPECT_EQ(boxes.last(), CString(s.question));
    EXPECT_EQ(pair.*s.slot, kept);
    EXPECT_EQ(dialogs.requests().size(), 1u);

    // Yes, then a cancelled choice: the slot holds a new, empty list.
    boxes.answer(IDYES);
    dialogs.cancel();
    EXPECT_EQ((pair.*s.open)(), 0);
    ASSERT_NE(pair.*s.slot, nullptr);
    EXPECT_EQ((pair.*s.slot)->getTotalVolumeItem(), 0);

    // The empty list is asked about again; Yes and a file replace it.
    boxes.answer(IDYES);
    dialogs.choose(CString(second.c_str()));
    EXPECT_EQ((pair.*s.open)(), 1);
    EXPECT_EQ(boxes.count(), 3u);
    EXPECT_EQ(nameOf(pair.*s.slot), CString("second"));
  }
}
