// The first picture of each shared recording as a freshly imported dataset gets it: rows a text
// line apart, waves over the whole wave area before and after the window grows, each kind's
// gain fitted so that its typical channel spans a good part of a row, and the scale note in the
// recording's unit.
#include "display/wave2d/MEGShow2DFace.h"

#include "afxui/DC.h"
#include "afxui/Document.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/wave2d/WaveFit.h"
#include "display/wave2d/tests/DrawFixture.h"
#include "readers/bti4d/MEGReadFaceBiomag4D.h"
#include "readers/ctf/CtfDatasetReader.h"
#include "readers/eeg_nx/EegReadNxFace.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using drawtest::Canvas;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// One recording read into a list of its own, its trial files in a temporary folder.
struct Recording {
  Recording(const std::string& root, const std::string& relative) {
    doc.SetPathName(work.file("Session.meg"), false);
    const CString path((root + "/" + relative).c_str());
    testsupport::MessageBoxRecorder reading(IDNO);
    CPtrArray datasets;
    int ok = 0;
    if (relative.rfind("ctf/", 0) == 0) {
      auto* data = new CMEGDataqv();
      CCtfDatasetReader reader;
      reader.setDocument(&doc);
      const CString meg4 = path + CString("/somMDYO-18av.meg4");
      ok = reader.readCtfDataset(meg4, data, nullptr);
      if (ok) reader.readAllTrials(meg4);
      datasets.Add(data);
      data->openTrial(0);
    } else if (relative.rfind("bti/", 0) == 0) {
      CMEGReadFaceBiomag4Dqv face;
      ok = face.readData2PA(path, &datasets, &doc, nullptr);
    } else if (relative.find(".cnt") != std::string::npos) {
      CEegReadNxFaceqv face;
      ok = face.readNeuroScanData2PA(path, &datasets, &doc, nullptr);
    } else {
      CEegReadNxFaceqv face;
      ok = face.readBrainVisionData2PA(path, &datasets, &doc, nullptr);
    }
    for (INT_PTR i = 0; i < datasets.GetSize(); ++i) list.addNewData(static_cast<CMEGDataqv*>(datasets[i]));
    if (ok && list.getTotalDataset() > 0) {
      list.setCurrentSession(0);
      data = list.getSessionData(0);
    }
  }
  testsupport::TempDir work;
  CDocument doc;
  CArrayMEDataSetqv list;
  CMEGDataqv* data = nullptr;  // owned by list
};

struct Case {
  const char* path;
  int channels;
  const char* units[2];  // the scale note's unit, either prefix
};

const Case kRecordings[] = {
    {"ctf/somMDYO-18av.ds", 181, {" fT", " pT"}},
    {"brainvision/test_NO.vhdr", 65, {" uV", " mV"}},
    {"neuroscan/scan41_short.cnt", 128, {" uV", " mV"}},
    {"bti/4Dsim/c,rfDC", 279, {" fT", " pT"}},
    {"brainvision/ant_CA_208/test_CA_208.vhdr", 88, {" uV", " mV"}},
    {"brainvision/ant_NA_271/test-na-271.vhdr", 128, {" uV", " mV"}},
    {"brainvision/dig_test/bv_dig_test.vhdr", 67, {" uV", " mV"}},
};

// The first and last x in [x0, x1) of the band y0..y1 that carries ink other than white and the
// baseline colour.
std::pair<int, int> wavesSpan(const Canvas& c, int x0, int x1, int y0, int y1, COLORREF baseline) {
  int first = -1, last = -1;
  for (int x = x0; x < x1; ++x)
    for (int y = y0; y < y1; ++y) {
      const COLORREF v = c.at(x, y);
      if (v != kWhite && v != baseline) {
        if (first < 0) first = x;
        last = x;
        break;
      }
    }
  return {first, last};
}

TEST(RecordingPicture, EveryRecordingFitsItsFirstPictureAndAResize) {
  SORAVEX_REQUIRE_TESTDATA(root);
  testsupport::MessageBoxRecorder boxes(IDNO);
  for (const Case& k : kRecordings) {
    SCOPED_TRACE(k.path);
    Recording r(root, k.path);
    ASSERT_NE(r.data, nullptr);
    CMDTrialqv* trial = r.data->getCurrentTrialPt();
    ASSERT_NE(trial, nullptr);
    EXPECT_EQ(trial->getTotalChannel(), k.channels);
    CMEGShow2DFaceqv face;
    CMEGDrawqv& d = *face.getMegDrawqv();
    // A small window first, as a child frame opens, then the maximised one.
    const CRect small(0, 0, 415, 300), large(0, 0, 1590, 820);
    Canvas probe(10, 10);
    d.setDrawMEGData(&r.list);
    ASSERT_EQ(face.setChannelNameOffSet(&probe.dc, small), 1);
    ASSERT_EQ(face.fitDataView(small, &r.list), 1);
    CFont* old = probe.dc.SelectObject(&d.font);
    const int line = probe.dc.GetTextExtent(CString("Ag")).cy;
    probe.dc.SelectObject(old);

    for (const CRect& rect : {small, large}) {
      SCOPED_TRACE(rect.Width());
      if (rect.Width() == large.Width()) face.autoFitView(rect, &r.list, false, true);
      Canvas c(rect.Width(), rect.Height());
      ASSERT_EQ(face.drawMain(&c.dc, rect, &r.list), 1);
      EXPECT_GE(d.rowHeight, line);
      if (rect.Width() == large.Width()) EXPECT_GE(d.channelsPerColumn * d.displayColumns, r.data->getTotalChnl_Visible(true));
      // The waves of the first column run over its whole wave area.
      const int w0 = static_cast<int>(d.nameBarWidth);
      const int w1 = w0 + d.columnWidth - d.valueBarWidth;
      const auto [first, last] = wavesSpan(c, w0, w1 + 1, static_cast<int>(d.nameBarHeight) + 2,
                                           std::min(rect.Height() - 20, static_cast<int>(d.nameBarHeight + (d.channelsPerColumn + 1) * d.rowHeight)),
                                           d.pens[CMEGDraw::baseLinePen].logPen().lopnColor);
      EXPECT_LE(first, w0 + 3);
      EXPECT_GE(last, w1 - 0.05 * (w1 - w0));
    }

    // The typical shown channel of the main kind spans about two thirds of its row.
    const int kind = r.data->getShowZoomKindUsed();
    ASSERT_GE(kind, 0);
    std::vector<double> spans;
    for (int i = 0; i < trial->getTotalChannel(); ++i) {
      const CMDChannelqv* ch = trial->getChannel(i);
      if (!ch || !r.data->isShowChnl4Alltrials(i) || CMEGDataqv::zoomKindOfType(ch->getChannelType()) != kind)
        continue;
      spans.push_back(wave2d::robustSpread(*ch) * r.data->getShowZoomKind(kind));
    }
    ASSERT_FALSE(spans.empty());
    std::nth_element(spans.begin(), spans.begin() + static_cast<long>(spans.size() / 2), spans.end());
    const double typical = spans[spans.size() / 2];
    EXPECT_GT(typical, 0.4 * d.rowHeight);
    EXPECT_LT(typical, 1.0 * d.rowHeight);

    const CString note = d.scaleNoteAmplitudeText();
    EXPECT_TRUE(note.Right(3) == CString(k.units[0]) || note.Right(3) == CString(k.units[1])) << note.toUtf8();
  }
  EXPECT_TRUE(boxes.texts().empty()) << boxes.texts()[0].toUtf8();
}

}  // namespace
