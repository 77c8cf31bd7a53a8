// The bio-image renderer archive: a byte fixture (scripts/make_bio_render_archive_fixture.py)
// read field by field and written back byte for byte, round trips, refusals, and every
// truncation and count mutation, after which the renderer must be as it was.
#include "display/bio_render/BioAnaDataRnd2Dqv.h"

#include "display/bio_render/tests/BioRenderArchive.inc"
#include "display/bio_render/tests/BioRenderFixture.h"

#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using testsupport::Bytes;
using testsupport::loadWith;
using testsupport::MessageBoxRecorder;
using testsupport::storeWith;

namespace {

// Exercises the renderer's one archive method in both directions, with byte vectors standing in
// for files. The load helpers turn a read into a result code, and store turns a renderer back into
// bytes. Each refusal test builds a renderer unlike the fixture, takes a snapshot, feeds it
// damaged bytes and compares a second snapshot with the first. A read that fails halfway therefore
// shows up as a difference even if it had already replaced only one field.
template <size_t N>
std::vector<BYTE> bytes(const unsigned char (&a)[N]) {
  return std::vector<BYTE>(a, a + N);
}

std::string face(const LOGFONT& f) { return CString(f.lfFaceName).toUtf8(); }

int load(CBioAnaDataRnd2Dqv& r, const std::vector<BYTE>& b, ULONGLONG* left = nullptr) {
  return loadWith(b, [&](CArchive& ar) { return r.serializeAtmDta2DRndqvx(ar); }, left);
}
// What a load gives: its result, or -1 when the archive's exception for reading past its end
// reached the caller.
int loadOrThrown(CBioAnaDataRnd2Dqv& r, const std::vector<BYTE>& b) {
  try {
    return load(r, b);
  } catch (const CArchiveException& e) {
    // Another cause fails the test here, although the caller still sees -1.
    EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    return -1;
  }
}
// The same method reads and writes, so the direction comes from the archive that storeWith hands
// in.
std::vector<BYTE> store(CBioAnaDataRnd2Dqv& r) {
  return storeWith([&](CArchive& ar) { return r.serializeAtmDta2DRndqvx(ar); });
}

// A note list of `total` rectangle notes of their own texts, points and pens.
std::unique_ptr<CDavaredarNoteFaceqv> notesOf(int total) {
  auto list = std::make_unique<CDavaredarNoteFaceqv>();
  for (int i = 0; i < total; ++i) {
    auto* note = new CDavaredarNoteItemqv;
    note->m_strNote = CString::Formatted("slice note %d", i);
    // Points and pens depend on i so that a mixed-up order shows: note 2 runs from (2, 4) to (6,
    // 9) with a pen 3 wide.
    note->add2Pts(CPoint(i, 2 * i), CPoint(i + 4, 2 * i + 5));
    // The note holds its pen by raw pointer, so the one it was built with has to be freed before
    // the pointer is overwritten, or it would leak.
    delete note->m_pPen;
    note->m_pPen = new CPen(PS_DOT, i + 1, RGB(0, i, 0));
    list->m_arNoteItems.Add(note);
  }
  return list;
}

// A renderer whose values differ from the fixture's.
std::unique_ptr<CBioAnaDataRnd2Dqv> subject() {
  auto r = std::make_unique<CBioAnaDataRnd2Dqv>();
  r->zoomCoronal = 0.5;
  // The coronal notes on slice 2 are there to be removed: a successful load has to empty the map,
  // and a refused one has to keep all six.
  r->notesCoronal[2] = notesOf(6);
  r->polygon.vertices = {{1, 1}, {2, 3}};
  return r;
}

// Everything a read may change: the archived fields and both fonts as they were made.
std::vector<BYTE> snapshot(CBioAnaDataRnd2Dqv& r) {
  // The fonts are added as raw LOGFONT structures, so a comparison also covers bytes behind the
  // end of the face name. Storing must not alter the renderer, because tests take a snapshot
  // before the load they check.
  Bytes b(store(r));
  b.raw(&r.infoFont->logFont(), sizeof(LOGFONT));
  b.raw(&r.orientationFont.logFont(), sizeof(LOGFONT));
  return b.b;
}

int totalOf(const CBioAnaDataRnd2D02Note::NoteMap& m, WORD slice) {
  // Gives -1 for a slice without an entry or with a null list, which keeps both apart from a list
  // of 0 notes. Looking up with find adds no entry, as indexing the map would.
  auto it = m.find(slice);
  return it == m.end() || !it->second ? -1 : it->second->noteCount();
}

}  // namespace

TEST(BioRendererArchive, TheFixtureGivesEveryField) {
  for (const auto& data : {bytes(kBioArchive), bytes(kBioArchiveLower)}) {
    MessageBoxRecorder boxes;
    // Built anew for each archive, so the second cannot pass on values left by the first.
    auto r = subject();
    // Starts at 1 so that the 0 expected below must come from the load, which has to use up every
    // byte.
    ULONGLONG left = 1;
    ASSERT_EQ(load(*r, data, &left), 1);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(r->lowCutFlag, 1);
    EXPECT_EQ(r->showFocusScale, 3);
    EXPECT_EQ(r->autoFit, 0);
    EXPECT_EQ(r->centreImage, 0);
    EXPECT_EQ(r->reserved1, 7);
    EXPECT_EQ(r->reserved2, -8);
    EXPECT_EQ(r->showNotes, 0);
    EXPECT_EQ(r->highQualityDraw, 0);
    EXPECT_EQ(r->dashPen1.logPen().lopnColor, 0x00112233u);
    EXPECT_EQ(r->dashPen1.logPen().lopnWidth.x, 3);
    EXPECT_EQ(r->dashPen1.logPen().lopnStyle, 2u);
    EXPECT_EQ(r->dashPen2.logPen().lopnColor, 0x00445566u);
    EXPECT_EQ(r->dashPen2.logPen().lopnStyle, 4u);
    ASSERT_EQ(r->polygon.vertices.size(), 2u);
    EXPECT_EQ(r->polygon.vertices[1].x, 40);
    EXPECT_EQ(r->polygon.vertices[1].y, 50);
    EXPECT_EQ(r->voxelShift, -12);
    EXPECT_EQ(r->voxelZoom, 1.5);
    EXPECT_EQ(r->fullScreenZoom, 2.25f);
    EXPECT_EQ(r->zoomCoronal, 1.25);
    EXPECT_EQ(r->zoomSagittal, 2.5);
    EXPECT_EQ(r->zoomAxial, 3.75);
    EXPECT_EQ(r->showSubjectInfo, 1);
    EXPECT_EQ(r->infoTextColor, 0x00ABCDEFu);
    EXPECT_EQ(r->orientationTextColor, 0x000000FFu);
    EXPECT_FALSE(r->showOrientation);
    EXPECT_EQ(r->infoFontSize, 120);
    // The info font is kept twice, as a description and as a font object, and a load has to bring
    // both to the same values.
    for (const LOGFONT* f : {static_cast<const LOGFONT*>(&r->infoLogFont), &r->infoFont->logFont()}) {
      EXPECT_EQ(f->lfHeight, -16);
      EXPECT_EQ(f->lfWeight, 700);
      EXPECT_EQ(f->lfItalic, 1);
      EXPECT_EQ(face(*f), "Times New Roman");
    }
    EXPECT_EQ(r->orientationFont.logFont().lfHeight, -20);
    EXPECT_EQ(face(r->orientationFont.logFont()), "Courier New");
    EXPECT_EQ(r->showColorCodeMarks, 1);
    const INT32 left3[3] = {11, 12, 13}, bottom3[3] = {41, 42, 43};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(r->drawLeft[i], left3[i]);
      EXPECT_EQ(r->drawTop[i], 21 + i);
      EXPECT_EQ(r->drawRight[i], 31 + i);
      EXPECT_EQ(r->drawBottom[i], bottom3[i]);
    }
    EXPECT_EQ(r->notesSagittal.size(), 1u);
    EXPECT_EQ(totalOf(r->notesSagittal, 5), 4);
    EXPECT_TRUE(r->notesCoronal.empty()) << "the map is emptied before reading";
    EXPECT_EQ(totalOf(r->notesAxial, 3), 1);
    EXPECT_EQ(totalOf(r->notesAxial, 7), 2);
    EXPECT_EQ(r->fsReserved, 9);
    EXPECT_EQ(r->fullScreenActive, 1);
    // The expected numbers name their place: 10x is axial, 11x coronal and 12x sagittal, and the
    // last digit is 1 for top, 2 for bottom, 3 for left and 4 for right. Planes or edges read in
    // the wrong order give a number that belongs elsewhere.
    const int axial = planeSlot(kPlaneAxial), coronal = planeSlot(kPlaneCoronal), sagittal = planeSlot(kPlaneSagittal);
    EXPECT_EQ(r->fsRect[axial].top, 101);
    EXPECT_EQ(r->fsRect[axial].right, 104);
    EXPECT_EQ(r->fsRect[coronal].top, 111);
    EXPECT_EQ(r->fsRect[coronal].bottom, 112);
    EXPECT_EQ(r->fsRect[coronal].left, 113);
    EXPECT_EQ(r->fsRect[sagittal].right, 124);
    EXPECT_EQ(r->fsLayout[axial].first, 4);
    EXPECT_EQ(r->fsLayout[axial].columns, 3);
    EXPECT_EQ(r->fsLayout[axial].rows, 2);
    EXPECT_EQ(r->fsLayout[sagittal].first, 5);
    EXPECT_EQ(r->fsLayout[coronal].first, 6);
    EXPECT_EQ(r->fsLayout[coronal].columns, 1);
    EXPECT_EQ(r->fsLayout[coronal].rows, 3);
    EXPECT_EQ(r->tileGap, 5);
    EXPECT_EQ(r->rectCentredMode, 1);
  }
}

TEST(BioRendererArchive, WritesTheFixtureBackAndRoundTripsIntoAFreshRenderer) {
  auto r = subject();
  ASSERT_EQ(load(*r, bytes(kBioArchive)), 1);
  EXPECT_EQ(store(*r), bytes(kBioArchiveWritten));

  // A fresh renderer's own values, through a store and a load into another.
  CBioAnaDataRnd2Dqv fresh;
  fresh.notesAxial[9] = notesOf(3);
  const auto written = store(fresh);
  // The target starts with its own zoom, polygon and coronal notes, so equal snapshots mean that
  // the load replaced them all.
  auto other = subject();
  ASSERT_EQ(load(*other, written), 1);
  EXPECT_EQ(snapshot(*other), snapshot(fresh));
  EXPECT_EQ(totalOf(other->notesAxial, 9), 3);
  EXPECT_TRUE(other->notesCoronal.empty());
}

TEST(BioRendererArchive, AnEmptyNoteMapIsItsCountAlone) {
  CBioAnaDataRnd2Dqv r;
  const auto b = store(r);
  // The three note maps end 24 mosaic words and the centred mode before the end.
  const size_t end = b.size() - 25 * 4;
  for (size_t i = 0; i < 3; ++i) {
    INT32 count = -1;
    std::memcpy(&count, &b[end - 4 * (i + 1)], 4);
    EXPECT_EQ(count, 0);
  }
}

TEST(BioRendererArchive, RefusedTagsAndVersionsChangeNothing) {
  struct Case {
    const char* name;
    std::vector<BYTE> data;
    const char* message;  // null: none
  };
  std::vector<BYTE> nextDay = bytes(kBioArchive);
  const INT32 next = 20140731;
  // The version follows the tag, which takes 3 marker bytes, 1 length byte and 14 characters of 2
  // bytes: offset 3 + 1 + 28 = 32.
  std::memcpy(&nextDay[3 + 1 + 14 * 2], &next, 4);
  const Case cases[] = {
      {"wrong tag", Bytes().str("ANARENDDATA").i32(20140730).b, "CBioAnaDataRnd2D09File file format error!"},
      {"next day", nextDay, nullptr},
  };
  for (const Case& c : cases) {
    MessageBoxRecorder boxes;
    auto r = subject();
    const auto before = snapshot(*r);
    EXPECT_EQ(load(*r, c.data), 0) << c.name;
    // A wrong tag is reported to the user, while an unsupported version is refused silently.
    if (c.message) EXPECT_EQ(boxes.last(), CString(c.message)) << c.name;
    else EXPECT_EQ(boxes.count(), 0u) << c.name;
    EXPECT_EQ(snapshot(*r), before) << c.name;
  }
}

// A cut archive raises the archive's exception for its owner (a count that the bytes left
// cannot hold is refused with a message before); the renderer stays as it was.
TEST(BioRendererArchive, EveryTruncationReachesTheCallerAndChangesNothing) {
  const auto data = bytes(kBioArchive);
  int thrown = 0;
  // Stops one byte short of the whole archive, so a result of 1 is wrong for every n.
  for (size_t n = 0; n < data.size(); ++n) {
    MessageBoxRecorder boxes;
    auto r = subject();
    const auto before = snapshot(*r);
    const int result = loadOrThrown(*r, std::vector<BYTE>(data.begin(), data.begin() + n));
    ASSERT_NE(result, 1) << "at " << n;
    // Running out of bytes is left to the exception without a message, whereas a refusal by the
    // reader itself has to show one.
    if (result == -1) {
      ++thrown;
      ASSERT_EQ(boxes.count(), 0u) << "at " << n;
    } else {
      ASSERT_GE(boxes.count(), 1u) << "at " << n;
    }
    ASSERT_EQ(snapshot(*r), before) << "at " << n;
  }
  // The empty archive and a cut in the middle of the body among them.
  EXPECT_GT(thrown, 0);
  {
    auto r = subject();
    EXPECT_EQ(loadOrThrown(*r, {}), -1);
    // Uses the renderer that has just failed to load the empty archive.
    EXPECT_EQ(loadOrThrown(*r, std::vector<BYTE>(data.begin(), data.begin() + data.size() / 2)), -1);
  }
}

TEST(BioRendererArchive, EveryCountAndLengthMutation) {
  const auto original = bytes(kBioArchive);
  for (const BioArchiveField& field : kBioArchiveFields) {
    std::vector<uint32_t> values;
    if (field.width == 4) {
      int32_t v0 = 0;
      std::memcpy(&v0, &original[field.offset], 4);
      // Besides small counts and both neighbours of the true one, these are the largest signed
      // value, the most negative one and -1.
      values = {0u, 1u, 3u, static_cast<uint32_t>(v0 + 1), static_cast<uint32_t>(v0 - 1), 0x7FFFFFFFu, 0x80000000u,
                0xFFFFFFFFu};
    } else {
      // In a CArchive string 0xFF announces a longer length behind the byte, which makes 0xFE the
      // largest plain length.
      values = {0u, 1u, 0x7Fu, 0xFEu, 0xFFu};
    }
    for (uint32_t v : values) {
      std::vector<BYTE> data = original;
      std::memcpy(&data[field.offset], &v, static_cast<size_t>(field.width));
      // A listed value can equal the one already there, such as 1 for a count of 1, and then
      // nothing was mutated.
      if (data == original) continue;
      MessageBoxRecorder boxes;
      auto r = subject();
      const auto before = snapshot(*r);
      const int result = loadOrThrown(*r, data);
      ASSERT_TRUE(result == -1 || result == 0 || result == 1);
      // Some changed counts still give a readable archive. Only a load that did not succeed must
      // leave the renderer untouched.
      if (result != 1) {
        ASSERT_EQ(snapshot(*r), before) << "offset " << field.offset << " value " << v;
        if (result == 0) ASSERT_GE(boxes.count(), 1u) << "offset " << field.offset << " value " << v;
      }
    }
  }
}
