// The names and values of the column layouts stay inside their columns: a FIF recording of
// magnetometers (fT) and planar gradiometers (fT/cm) laid out in many columns, as the layout box
// lays it out, on both layers of the two-layer road.
#include "display/wave2d/MEGShow2DFace.h"

#include "afxui/DC.h"
#include "afxui/Document.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/wave2d/tests/DrawFixture.h"
#include "outside/meg_reader_neuro_mag/MEGReadFaceNeuromag.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>

using drawtest::Canvas;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// The fixture of 12 magnetometers, 24 gradiometers and a trigger channel, read as the program
// reads it.
struct MagGrad {
  MagGrad() {
    doc.SetPathName(work.file("Session.meg"), false);
    testsupport::MessageBoxRecorder reading(IDNO);
    CPtrArray datasets;
    CMEGReadFaceNeuromagqv reader;
    ok = reader.readNeuromagMEGData2HdPa(CString(SORAVEX_FIF_FIXTURE_DIR "/mag_grad_raw.fif"), &datasets, &doc, nullptr);
    for (INT_PTR i = 0; i < datasets.GetSize(); ++i) list.addNewData(static_cast<CMEGDataqv*>(datasets[i]));
    if (list.getTotalDataset() > 0) list.setCurrentSession(0);
  }
  testsupport::TempDir work;
  CDocument doc;
  CArrayMEDataSetqv list;
  int ok = 0;
};

// The first x of [x0, x1) with ink in rows [y0, y1), -1 when there is none.
int firstInk(const Canvas& c, int x0, int x1, int y0, int y1) {
  for (int x = x0; x < x1; ++x)
    if (!c.columnAll(x, y0, y1, kWhite)) return x;
  return -1;
}

// Column c of the last layout: its left edge and the right edge of its values (the gap to the
// next column after it).
int columnLeft(const CMEGDrawqv& d, int c) { return static_cast<int>(c * (d.columnWidth + d.nameBarWidth + d.columnGap)); }
int columnRight(const CMEGDrawqv& d, int c) { return columnLeft(d, c) + static_cast<int>(d.nameBarWidth) + d.columnWidth; }

// Each column's texts end at its right edge: the gap after it and the next column are clear.
void expectTextsInColumns(const Canvas& c, const CMEGDrawqv& d, int width, int height, const char* what) {
  const int top = static_cast<int>(d.nameBarHeight);
  for (int col = 0; col < d.displayColumns; ++col) {
    SCOPED_TRACE(col);
    const int right = columnRight(d, col);
    const int next = col + 1 < d.displayColumns ? columnLeft(d, col + 1) : width;
    EXPECT_EQ(firstInk(c, right, next, top, height), -1) << what << " run past their column's edge at " << right;
  }
}

// The recording laid out in the rectangle as the program first fits it, then in `columns`
// columns as the layout box sets them (after `beforeColumns`, the user's own steps).
void layOut(CMEGShow2DFaceqv& face, MagGrad& r, const CRect& rect, int columns,
            const std::function<void()>& beforeColumns = [] {}) {
  CMEGDrawqv& d = *face.getMegDrawqv();
  d.setDrawMEGData(&r.list);
  Canvas probe(10, 10);
  ASSERT_EQ(face.setChannelNameOffSet(&probe.dc, rect), 1);
  ASSERT_EQ(face.fitDataView(rect, &r.list), 1);
  beforeColumns();
  d.autoColumns = 0;
  face.setDisplayColum(columns);
  face.autoFitView(rect, &r.list, false, true);
  ASSERT_EQ(d.displayColumns, columns);
}

}  // namespace

TEST(ColumnTexts, NamesAndValuesStayInsideTheirColumnsInEveryManyColumnLayout) {
  MagGrad r;
  ASSERT_EQ(r.ok, 1);
  CMEGDataqv* data = r.list.getSessionData(0);
  ASSERT_NE(data, nullptr);
  CMDTrialqv* trial = data->getCurrentTrialPt();
  ASSERT_NE(trial, nullptr);
  ASSERT_EQ(trial->getTotalChannel(), 37);
  testsupport::MessageBoxRecorder boxes(IDNO);
  for (const CRect rect : {CRect(0, 0, 1590, 820), CRect(0, 0, 1200, 700)}) {
    for (int columns : {5, 6, 7}) {
      SCOPED_TRACE(testing::Message() << rect.Width() << " px, " << columns << " columns");
      CMEGShow2DFaceqv face;
      CMEGDrawqv& d = *face.getMegDrawqv();
      // A selection over the first second, as the user drags it, before the column count.
      ASSERT_NO_FATAL_FAILURE(layOut(face, r, rect, columns, [&] { data->setSelect(0, 499); }));
      Canvas probe(10, 10);

      // Every value, in whichever unit, is written whole inside its value bar.
      CFont* old = probe.dc.SelectObject(&d.font);
      for (int i = 0; i < trial->getTotalChannel(); ++i) {
        const CString value = data->getSelectDataValueUnit(i, -1, -1, d.showPeak != 0);
        EXPECT_LE(probe.dc.GetTextExtent(value).cx, d.valueBarWidth - 8) << value.toUtf8();
      }
      probe.dc.SelectObject(old);

      CRect block = rect;
      block.left = 0;
      for (const std::function<int(CDC*, CRect)>& texts :
           std::initializer_list<std::function<int(CDC*, CRect)>>{
               [&](CDC* dc, CRect b) { return d._drawColumnDataValues(dc, b); },
               [&](CDC* dc, CRect b) { return d._drawColumnChannelName(dc, b); }}) {
        Canvas c(rect.Width(), rect.Height());
        ASSERT_EQ(d._calculateColumnBlockH(&c.dc, block), 1);
        ASSERT_EQ(texts(&c.dc, block), 1);
        ASSERT_GE(firstInk(c, 0, rect.Width(), 0, rect.Height()), 0) << "nothing written";
        expectTextsInColumns(c, d, rect.Width(), rect.Height(), "texts alone");
      }
      // The picture as the view shows it: main layer, then the selection layer on a copy.
      Canvas c(rect.Width(), rect.Height());
      ASSERT_EQ(face.drawMain(&c.dc, rect, &r.list), 1);
      ASSERT_EQ(face.drawSelect(&c.dc, rect, &r.list), 1);
      const int rowsEnd = static_cast<int>(d.nameBarHeight) + (d.channelsPerColumn + 1) * d.rowHeight;
      expectTextsInColumns(c, d, rect.Width(), std::min(rowsEnd, rect.Height()), "names and values");
    }
  }
  EXPECT_TRUE(boxes.texts().empty()) << boxes.texts()[0].toUtf8();
}

// A value longer than any bar (a value bar read from an older document, narrower than the
// values): it is cut at its column's edge, not written over the next column's names.
TEST(ColumnTexts, AValueWiderThanItsBarIsCutAtTheColumnsEdge) {
  MagGrad r;
  ASSERT_EQ(r.ok, 1);
  testsupport::MessageBoxRecorder boxes(IDNO);
  const CRect rect(0, 0, 1590, 820);
  CMEGShow2DFaceqv face;
  CMEGDrawqv& d = *face.getMegDrawqv();
  ASSERT_NO_FATAL_FAILURE(layOut(face, r, rect, 6));
  // The narrowest bar the layout keeps.
  d.valueBarWidth = 40;
  Canvas c(rect.Width(), rect.Height());
  ASSERT_EQ(d._calculateColumnBlockH(&c.dc, rect), 1);
  ASSERT_EQ(d._drawColumnDataValues(&c.dc, rect), 1);
  expectTextsInColumns(c, d, rect.Width(), rect.Height(), "values");
  // The values still begin where the bar does.
  const int barText = columnRight(d, 0) - d.valueBarWidth + 6;
  EXPECT_GE(firstInk(c, barText, columnRight(d, 0), 0, rect.Height()), barText);
  EXPECT_LE(firstInk(c, barText, columnRight(d, 0), 0, rect.Height()), barText + 3);
}
