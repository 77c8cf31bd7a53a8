// Sliding Pearson against numpy, the searches against a restated search, templates and files.
#include "analysis/pattern_detect/PatternTemplateMatchCrl.h"

#include "afx/File.h"
#include "afxui/Document.h"
#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/Mutate.h"
#include "testsupport/TestSupport.h"
#include "analysis/pattern_detect/tests/PatternFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/pattern_detect/tests/data/PatternGoldens.inc"

namespace {

// Expected results parsed from kPatternGoldens: correlation cases of one series and one template
// each, then a shared set of channels and one template with the marks that each search over them
// must give.
struct Golden {
  struct Case {
    std::string name;
    std::vector<double> x, t, r;
  };
  struct Search {
    std::string mode;
    int active = -1;
    double threshold = 0;
    int maximum = 0;
    // Channel, first sample of the window and correlation, in the order in which the search must
    // file them.
    std::vector<std::tuple<int, INT64, double>> marks;
  };
  std::vector<Case> cases;
  std::vector<std::vector<double>> channels;
  std::vector<double> tpl;
  std::vector<Search> searches;
};

// Reads numbers separated by white space and leaves the stream behind the last one, so the next
// call goes on from there. Entries that cannot be read are 0.
std::vector<double> numbers(std::istream& in, size_t count) {
  std::vector<double> v(count);
  for (double& d : v) in >> d;
  return v;
}

const Golden& golden() {
  static const Golden g = [] {
    Golden out;
    std::istringstream in(kPatternGoldens);
    std::string word;
    size_t count = 0;
    in >> word >> count;
    for (size_t i = 0; i < count; ++i) {
      // A case is a tag, a name and the lengths N and n, then N samples, n template values and N -
      // n + 1 correlations, one for each window start: 400 and 30 give 371.
      Golden::Case c;
      size_t N = 0, n = 0;
      in >> word >> c.name >> N >> n;
      c.x = numbers(in, N);
      c.t = numbers(in, n);
      c.r = numbers(in, N - n + 1);
      out.cases.push_back(c);
    }
    size_t C = 0, N = 0, n = 0;
    in >> word >> C >> N >> n;
    for (size_t c = 0; c < C; ++c) out.channels.push_back(numbers(in, N));
    out.tpl = numbers(in, n);
    // The loop ends at the end of the text or at the first word other than "search". Each search
    // gives its number of marks before the marks themselves.
    while (in >> word && word == "search") {
      Golden::Search s;
      size_t marks = 0;
      in >> s.mode >> s.active >> s.threshold >> s.maximum >> marks;
      for (size_t m = 0; m < marks; ++m) {
        int ch = 0;
        INT64 w = 0;
        double v = 0;
        in >> ch >> w >> v;
        s.marks.emplace_back(ch, w, v);
      }
      out.searches.push_back(s);
    }
    return out;
  }();
  return g;
}

// Fills the controller's own single template and returns it, so that callers can name it. The
// samples go in before set4PearsonCorrelation(), which works out the mean and the deviations from
// them. Its result is not passed on: ChecksBeforeARun comes here with one sample, for which the
// preparation gives 0.
COnePatternTemplateDataqv* templateOf(CPatternTemplateMatchCrlqv& crl, const std::vector<double>& x) {
  crl.getOnePTMstd(true);
  crl.m_template->checkInitData(static_cast<INT64>(x.size()), true);
  std::copy(x.begin(), x.end(), crl.m_template->m_samples);
  crl.m_template->set4PearsonCorrelation();
  return crl.m_template;
}

}  // namespace

// Three ways to the same numbers are held against the expected ones: the whole range at once,
// blocks of 37 windows, and each window on its own. An error that builds up while the window
// slides would part the first two from the third.
TEST(SlidingPearson, AgreesWithNumpyWindows) {
  for (const auto& c : golden().cases) {
    SCOPED_TRACE(c.name);
    COnePatternTemplateData t;
    t.checkInitData(static_cast<INT64>(c.t.size()), true);
    std::copy(c.t.begin(), c.t.end(), t.m_samples);
    ASSERT_EQ(t.set4PearsonCorrelation(), 1);
    const INT64 n = t.m_n;
    const INT64 windows = static_cast<INT64>(c.x.size()) - n + 1;
    // Whole range at once, and in uneven pieces as the search's blocks take it.
    std::vector<double> whole(static_cast<size_t>(windows)), pieces(static_cast<size_t>(windows));
    ptm::slidingPearson(c.x.data(), t.m_deviations, n, t.deviationSquares(), 0, windows, whole.data());
    // For 371 windows this makes ten blocks of 37 and a last one of 1, cut by std::min. Each block
    // writes at its own place in `pieces`.
    for (INT64 first = 0; first < windows; first += 37)
      ptm::slidingPearson(c.x.data(), t.m_deviations, n, t.deviationSquares(), first, std::min<INT64>(37, windows - first),
                          pieces.data() + first);
    for (INT64 w = 0; w < windows; ++w) {
      const double direct = ptm::pearsonWindow(c.x.data() + w, t.m_deviations, n, t.deviationSquares());
      ASSERT_NEAR(whole[w], c.r[w], 1e-12) << "window " << w;
      ASSERT_NEAR(pieces[w], c.r[w], 1e-12) << "window " << w;
      ASSERT_NEAR(direct, c.r[w], 1e-12) << "window " << w;
    }
  }
  // Flat windows give exactly 0, the planted -2 x template + 7 exactly -1.
  const auto& flat = golden().cases[2];
  COnePatternTemplateData t;
  t.checkInitData(static_cast<INT64>(flat.t.size()), true);
  std::copy(flat.t.begin(), flat.t.end(), t.m_samples);
  t.set4PearsonCorrelation();
  // Relies on the third case having 400 samples and a template of 30, which gives 371 windows.
  std::vector<double> r(400 - 30 + 1);
  ptm::slidingPearson(flat.x.data(), t.m_deviations, 30, t.deviationSquares(), 0, 371, r.data());
  EXPECT_EQ(r[60], 0.0);
  EXPECT_EQ(r[210], 0.0);
  // Correlation ignores the offset, and of the gain it keeps only the sign, hence -1 for a factor
  // of -2. Rounding is allowed here, unlike for the flat windows above.
  EXPECT_NEAR(r[300], -1.0, 1e-14);
}

// Flat stretches whose level does not round exactly: the sliding sums must still give a
// correlation within -1..1 there (0 within rounding), and the search must file nothing on them.
namespace {
// Noise between -noise and noise, with the samples from flatFrom up to but not including flatTo
// set to `level`. The generator has a fixed start, so each run sees the same values. A nonzero
// spike lands on flatFrom - 1, so flatFrom must then be at least 1.
std::vector<double> noisyWithFlat(double noise, double level, int flatFrom, int flatTo, int total, double spike = 0) {
  std::vector<double> x(static_cast<size_t>(total));
  unsigned state = 12345u;
  for (int i = 0; i < total; ++i) {
    state = state * 1103515245u + 12345u;
    // Bits 8 to 23 of the state give 0 to 65535, so the factor runs from -1 to just under 1.
    x[i] = noise * (static_cast<double>((state >> 8) & 0xFFFF) / 32768.0 - 1.0);
  }
  for (int i = flatFrom; i < flatTo; ++i) x[i] = level;
  // The spike is the last sample to leave the window before the window is flat throughout, so any
  // rounding it leaves in a sliding sum shows in the flat windows.
  if (spike != 0) x[flatFrom - 1] = spike;
  return x;
}
}  // namespace

TEST(SlidingPearson, FlatStretchesStayWithinMinusOneToOne) {
  struct Case {
    const char* name;
    std::vector<double> x;
    int flatFrom, flatTo;
  } cases[] = {
      {"0.1 after a sample of 5.0", noisyWithFlat(1.0, 0.1, 200, 600, 800, 5.0), 200, 600},
      {"1e-7 V in 2e-5 V noise", noisyWithFlat(2e-5, 1e-7, 600, 1000, 1600), 600, 1000},
  };
  const INT64 n = 50;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    COnePatternTemplateData t;
    t.checkInitData(n, true);
    // Cut from samples 100 to 149, which are noise in both cases, as the flat stretches begin at
    // 200 and 600. A flat template would be refused by the preparation.
    std::copy(c.x.begin() + 100, c.x.begin() + 100 + n, t.m_samples);
    ASSERT_EQ(t.set4PearsonCorrelation(), 1);
    const INT64 windows = static_cast<INT64>(c.x.size()) - n + 1;
    // The starts are 0, so the window has slid far before it reaches the flat stretch; one window
    // before the stretch, so the sample ahead of it must leave at the first step; and the stretch
    // itself, so the first window is flat already.
    for (INT64 first : {INT64{0}, INT64{c.flatFrom - 1}, INT64{c.flatFrom}}) {
      std::vector<double> r(static_cast<size_t>(windows - first));
      ptm::slidingPearson(c.x.data(), t.m_deviations, n, t.deviationSquares(), first, windows - first, r.data());
      for (INT64 w = first; w < windows; ++w) {
        const double v = r[static_cast<size_t>(w - first)];
        ASSERT_LE(std::fabs(v), 1.0 + 1e-12) << "window " << w << " block from " << first;
        // Only windows that lie wholly on the flat stretch: in the first case w from 200 to 550,
        // as 550 + 50 = 600. Windows over an edge need only keep the bound above.
        if (w >= c.flatFrom && w + n <= c.flatTo) ASSERT_LT(std::fabs(v), 1e-9) << "flat window " << w;
      }
    }
  }
  // The search files no match on the flat stretch in any of its three modes.
  const std::vector<double> x = noisyWithFlat(2e-5, 1e-7, 600, 1000, 1600);
  // The second channel is the first times -0.5, so where the template correlates at 1 with the
  // first channel it correlates at -1 with the second.
  std::vector<double> y = x;
  for (double& v : y) v *= -0.5;
  for (int mode = 0; mode < 3; ++mode) {
    SCOPED_TRACE(mode == 0 ? "all channels" : mode == 1 ? "active channel" : "template set");
    Recording rec({{x, y}});
    CPatternTemplateMatchCrlqv crl;
    crl.m_list = rec.list();
    crl.m_threshold = 0.5;
    // The two channels have about 3100 windows together, so 10000 is above any possible number of
    // marks and none is lost to the limit.
    crl.m_maxPatterns = 10000;
    crl.m_activeOnly = mode == 1 ? 1 : 0;
    crl.m_groupMatch = mode == 2 ? 1 : 0;
    rec.data()->getTrialqv(0)->setCurrentChannel(0);
    rec.data()->setSelect(100, 149);
    if (mode == 2) {
      ASSERT_EQ(crl.select2AryPTM(), 1);
      templateOf(crl, std::vector<double>(x.begin() + 100, x.begin() + 150))->m_name = "Set";
    } else {
      ASSERT_EQ(crl.select2OnePTM(), 1);
      crl.m_template->m_name = "Cut";
    }
    ASSERT_EQ(crl.patternTemplateMatch(), 1);
    CMarkerDataqv* m = rec.patterns()->getMarker(0, false);
    // Without this the test would pass for a search that files nothing at all: the template must
    // at least be found at 100, where it was cut.
    bool self = false;
    for (int i = 0; i < m->getTotalTrgMrkPts(); ++i) {
      const MarkTrigClass* p = m->getMarkPt(i);
      self = self || p->ptBegin == 100;
      EXPECT_LE(std::fabs(p->matchValue[0]), 1.0 + 1e-12) << p->ptBegin;
      EXPECT_FALSE(p->ptBegin >= 600 && p->ptEnd <= 1000) << "match on the flat stretch at " << p->ptBegin;
    }
    EXPECT_TRUE(self);
  }
}

// Runs each expected search with one thread and with three. The marks must agree in number, order
// and value, so the number of threads must not show in the result.
TEST(PatternTemplateMatch, SearchesFileTheMarksOfARestatedSearch) {
  const Golden& g = golden();
  for (int threads : {1, 3})
  for (const auto& s : g.searches) {
    ptm::setSearchThreads(threads);
    SCOPED_TRACE(s.mode + " threshold " + std::to_string(s.threshold) + " max " + std::to_string(s.maximum) +
                 " threads " + std::to_string(threads));
    // The 50 samples before the trigger shift the times: at 1 kHz a mark at sample 300 begins at
    // 300 - 50 = 250 ms.
    Recording rec({g.channels}, 50.0);
    CPatternTemplateMatchCrlqv crl;
    crl.m_list = rec.list();
    crl.m_threshold = s.threshold;
    crl.m_maxPatterns = s.maximum;
    crl.m_activeOnly = s.mode == "active" ? 1 : 0;
    if (s.active >= 0) rec.data()->getTrialqv(0)->setCurrentChannel(s.active);
    templateOf(crl, g.tpl)->m_name = "Spike";
    ASSERT_EQ(crl.check4run(), 1);
    ASSERT_EQ(crl.patternTemplateMatch(), 1);
    ASSERT_EQ(rec.patterns()->getTotalMarkqv(), 1);
    CMarkerDataqv* m = rec.patterns()->getMarker(0, false);
    EXPECT_EQ(m->getName(), CString("Spike"));
    EXPECT_EQ(m->m_dSampleRate, 1000.0);
    // The first 45 characters end with ":thr". The threshold, size and visibility that follow are
    // compared in TheSummaryNamesKindThresholdSizeAndVisibility.
    EXPECT_EQ(m->m_strOthers.Left(45), CString("Pattern-Template Matching for MEG sensor :thr"));
    ASSERT_EQ(m->getTotalTrgMrkPts(), static_cast<INT64>(s.marks.size()));
    for (size_t i = 0; i < s.marks.size(); ++i) {
      const auto& [ch, w, v] = s.marks[i];
      const MarkTrigClass* p = m->getMarkPt(static_cast<int>(i));
      EXPECT_EQ(p->channel, ch) << i;
      EXPECT_EQ(p->ptBegin, w) << i;
      // The end is exclusive: the start plus the 40 samples of the template.
      EXPECT_EQ(p->ptEnd, w + 40) << i;
      EXPECT_NEAR(p->matchValue[0], v, 1e-12) << i;
      EXPECT_NEAR(p->matchValue[1], v * v, 1e-12) << i;
      EXPECT_DOUBLE_EQ(p->timeBegin, static_cast<double>(w) - 50.0) << i;
    }
  }
  // The thread setting does not belong to a controller, so it would stay in force for the tests
  // that run after this one.
  ptm::setSearchThreads(0);
}

TEST(PatternTemplateMatch, PlantedTemplateFoundWhereItWasCutAndSetModeAverages) {
  const Golden& g = golden();
  // The same channels twice make two equal trials, so a template cut from one must be found at the
  // same place in both.
  Recording rec({g.channels, g.channels});
  CPatternTemplateMatchCrlqv crl;
  crl.m_list = rec.list();
  crl.m_threshold = 0.99;
  crl.m_trialRange = 0;
  rec.data()->setSelect(300, 339);
  rec.data()->getTrialqv(0)->setCurrentChannel(0);
  ASSERT_EQ(crl.select2OnePTM(), 1);
  EXPECT_EQ(crl.m_template->m_channel, 0);
  EXPECT_EQ(crl.m_template->m_kindText, CString("MEG Pattern-Template!"));
  ASSERT_EQ(crl.patternTemplateMatch(), 1);
  CMarkerDataqv* m = rec.patterns()->getMarker(0, false);
  ASSERT_EQ(m->getTotalTrgMrkPts(), 2);  // once in each trial
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(m->getMarkPt(i)->trial, i);
    EXPECT_EQ(m->getMarkPt(i)->ptBegin, 300);
    EXPECT_NEAR(m->getMarkPt(i)->matchValue[0], 1.0, 1e-12);
  }
  // The set cut from the same range finds its own place with a mean of 1 over 3 channels.
  crl.m_groupMatch = 1;
  crl.m_trialRange = 1;
  ASSERT_EQ(crl.select2AryPTM(), 1);
  ASSERT_EQ(crl.patternTemplateMatch(), 1);
  CMarkerDataqv* s = rec.patterns()->getMarker(1, false);
  bool found = false;
  for (int i = 0; i < s->getTotalTrgMrkPts(); ++i)
    if (s->getMarkPt(i)->ptBegin == 300) {
      found = true;
      // In set mode the channel field holds the number of channels averaged and not an index; with
      // three channels it is 3.
      EXPECT_EQ(s->getMarkPt(i)->channel, 3);
      EXPECT_NEAR(s->getMarkPt(i)->matchValue[0], 1.0, 1e-12);
    }
  EXPECT_TRUE(found);
}

TEST(PatternTemplateMatch, SetTemplatesShorterThanTheWindowTakeNoPart) {
  const Golden& g = golden();
  Recording rec({g.channels});
  CPatternTemplateMatchCrlqv crl;
  crl.m_list = rec.list();
  crl.m_threshold = 0.99;
  crl.m_groupMatch = 1;
  rec.data()->setSelect(300, 339);
  ASSERT_EQ(crl.select2AryPTM(), 1);
  // A loaded set may hold templates of other lengths: channel 2's is cut to 10 samples.
  COnePatternTemplateDataqv* shortOne = crl.m_templateSet->getAt(2);
  // The samples are copied out before the resize, since the template's contents are known to stay
  // only for an unchanged count.
  std::vector<double> head(shortOne->m_samples, shortOne->m_samples + 10);
  shortOne->checkInitData(10, true);
  std::copy(head.begin(), head.end(), shortOne->m_samples);
  templateOf(crl, g.tpl)->m_name = "Set";
  ASSERT_EQ(crl.patternTemplateMatch(), 1);
  CMarkerDataqv* m = rec.patterns()->getMarker(0, false);
  ASSERT_GE(m->getTotalTrgMrkPts(), 1);
  for (int i = 0; i < m->getTotalTrgMrkPts(); ++i) EXPECT_EQ(m->getMarkPt(i)->channel, 2);  // channels used
}

TEST(PatternTemplateMatch, WindowsEndBeforeTheLastSampleAndAFailedRunFilesWhatItFound) {
  std::vector<double> x(200, 0.0);
  // At the threshold of 0.999999 below only a near exact copy matches. The factor i % 7 makes the
  // sine uneven, so that pieces differ from place to place.
  for (int i = 0; i < 200; ++i) x[i] = std::sin(i * 0.37) * (i % 7);
  Recording rec({{x}, {std::vector<double>(x.begin(), x.begin() + 20)}});
  CPatternTemplateMatchCrlqv crl;
  crl.m_list = rec.list();
  crl.m_threshold = 0.999999;
  rec.data()->getTrialqv(0);
  // Each call puts in a new template cut from `x` and runs at once. Every run, failed ones too,
  // adds one marker set, hence the indexes 0 to 3 below.
  auto searchWith = [&](size_t first, size_t count, const char* name) {
    templateOf(crl, std::vector<double>(x.begin() + first, x.begin() + first + count))->m_name = name;
    return crl.patternTemplateMatch();
  };
  // The trial's last sample is in no window: the pattern that ends on it is not found there.
  ASSERT_EQ(searchWith(170, 30, "Tail"), 1);
  CMarkerDataqv* tail = rec.patterns()->getMarker(0, false);
  // The piece covers 170 to 199, so a mark on it would have the exclusive end 200; each mark filed
  // has to end before that.
  for (int i = 0; i < tail->getTotalTrgMrkPts(); ++i) EXPECT_LT(tail->getMarkPt(i)->ptEnd, 200) << i;
  // A template one sample shorter than the trial has one window, at 0.
  ASSERT_EQ(searchWith(0, 199, "Head"), 1);
  CMarkerDataqv* head = rec.patterns()->getMarker(1, false);
  ASSERT_EQ(head->getTotalTrgMrkPts(), 1);
  EXPECT_EQ(head->getMarkPt(0)->ptBegin, 0);
  EXPECT_EQ(head->getMarkPt(0)->ptEnd, 199);
  // A template as long as the trial fits no window: the run fails, and its (empty) marker class
  // is filed without the template's name and sampling rate.
  testsupport::MessageBoxRecorder boxes;
  EXPECT_EQ(searchWith(0, 200, "Whole"), 0);
  ASSERT_EQ(rec.patterns()->getTotalMarkqv(), 3);
  EXPECT_EQ(rec.patterns()->getMarker(2, false)->getTotalTrgMrkPts(), 0);
  EXPECT_EQ(rec.patterns()->getMarker(2, false)->getName(), CString("Mark1"));
  // Over all trials the second trial (20 samples) cannot hold the template: the run fails and
  // files the marks of the first trial as they are.
  crl.m_trialRange = 0;
  EXPECT_EQ(searchWith(100, 30, "Mid"), 0);
  ASSERT_EQ(rec.patterns()->getTotalMarkqv(), 4);
  CMarkerDataqv* partial = rec.patterns()->getMarker(3, false);
  // Name and rate are set only when a run completes, which tells a partial set from a complete
  // one: a finished run over this data has the template's name and a rate of 1000, this one
  // "Mark1" and 0.
  EXPECT_EQ(partial->getName(), CString("Mark1"));
  EXPECT_EQ(partial->m_dSampleRate, 0.0);
  ASSERT_GE(partial->getTotalTrgMrkPts(), 1);
  bool own = false;
  for (int i = 0; i < partial->getTotalTrgMrkPts(); ++i) {
    EXPECT_EQ(partial->getMarkPt(i)->trial, 0) << i;
    own = own || partial->getMarkPt(i)->ptBegin == 100;
  }
  EXPECT_TRUE(own);
  EXPECT_EQ(boxes.count(), 0u) << "the failure is the caller's to show";
  // A stop request ends the search with nothing filed, and says so.
  crl.m_trialRange = 1;
  rec.data()->getTrialqv(0);
  std::unique_ptr<CMarkerDataqv> marks;
  CString message;
  // The request is set before the run starts and is honoured all the same, so
  // patternTemplateMatchCompute() must not clear it on entry. Unlike a failure, a stop gives no
  // marks at all, not even those found until then.
  crl.m_stop.store(1);
  EXPECT_EQ(crl.patternTemplateMatchCompute(marks, message), 0);
  EXPECT_EQ(marks, nullptr);
  EXPECT_EQ(message, CString("Matching pattern-template was stopped; no marks were filed."));
}

// Beyond the maximum number of marks a stronger match replaces the weakest mark from the
// second one on: the first mark stays whatever its value.
TEST(PatternTemplateMatch, TheFirstMarkIsNeverReplaced) {
  // Channel 0: a weak copy of the template first, then two clear ones.
  std::vector<double> tpl(20);
  for (int j = 0; j < 20; ++j) tpl[j] = std::sin(j * 0.6) * (1 + j % 3);
  std::vector<double> x(400);
  for (int i = 0; i < 400; ++i) x[i] = 0.3 * std::sin(i * 2.1) * std::cos(i * 0.13);
  // All three copies have the same shape. A higher gain lifts the copy further above the
  // background, which never exceeds 0.3, and so brings the correlation nearer to 1.
  const std::pair<int, double> planted[] = {{50, 0.6}, {150, 3.0}, {250, 4.0}};
  for (const auto& [at, gain] : planted)
    for (int j = 0; j < 20; ++j) x[at + j] += gain * tpl[j];
  Recording rec({{x}});
  CPatternTemplateMatchCrlqv crl;
  crl.m_list = rec.list();
  crl.m_threshold = 0.8;
  // The only place is taken by the mark at 50. The stronger copies at 150 and 250 find no second
  // mark to replace and are dropped.
  crl.m_maxPatterns = 1;
  templateOf(crl, tpl)->m_name = "Weak first";
  ASSERT_EQ(crl.patternTemplateMatch(), 1);
  CMarkerDataqv* m = rec.patterns()->getMarker(0, false);
  ASSERT_EQ(m->getTotalTrgMrkPts(), 1);
  EXPECT_EQ(m->getMarkPt(0)->ptBegin, 50);
  // With room for two, the third match replaces the second, the weaker of those after the first.
  crl.m_maxPatterns = 2;
  ASSERT_EQ(crl.patternTemplateMatch(), 1);
  m = rec.patterns()->getMarker(1, false);
  ASSERT_EQ(m->getTotalTrgMrkPts(), 2);
  EXPECT_EQ(m->getMarkPt(0)->ptBegin, 50);
  EXPECT_GT(m->getMarkPt(1)->matchValue[0], m->getMarkPt(0)->matchValue[0]);
}

// Four channels of 100 samples: MEG, MEG, EEG, trigger.
std::vector<std::vector<double>> captureChannels() {
  // Each channel has its own frequency, 0.2 to 0.35 radians per sample, and a slow ramp, so a
  // capture from the wrong channel or place would show in the samples.
  std::vector<std::vector<double>> x(4, std::vector<double>(100));
  for (int c = 0; c < 4; ++c)
    for (int i = 0; i < 100; ++i) x[c][i] = std::sin(i * (0.2 + 0.05 * c)) + 0.01 * i;
  return x;
}

// Two types beside the fixture's 101: with 302 a channel counts as EEG, with 600 as neither MEG
// nor EEG.
void setCaptureKinds(CMEGDataqv* data) {
  CMDTrialqv* t = data->getTrialqv(0);
  t->getChannel(2)->setChannelType(302);
  t->getChannel(3)->setChannelType(600);
}

// The run summary names the channel kind searched, the threshold, the template's length and
// the visible-only switch, in every mode.
TEST(PatternTemplateMatch, TheSummaryNamesKindThresholdSizeAndVisibility) {
  struct Case {
    int kind, type, activeOnly, visibleOnly;
    double threshold;
    const char* others;
  } cases[] = {
      {0, 101, 0, 0, 0.9, "Pattern-Template Matching for MEG sensor :threshold0.900 Size:30 visibleC:0"},
      {1, 302, 1, 1, 0.75, "Pattern-Template Matching for EEG sensor :threshold0.750 Size:30 visibleC:1"},
      {2, 600, 0, 1, 0.5, "Pattern-Template Matching for Non-MEG/EEG sensor :threshold0.500 Size:30 visibleC:1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.others);
    std::vector<std::vector<double>> x = captureChannels();
    Recording rec({x}, 0, 1000, c.type);
    CPatternTemplateMatchCrlqv crl;
    crl.m_list = rec.list();
    crl.m_channelKind = c.kind;
    crl.m_activeOnly = c.activeOnly;
    crl.m_visibleOnly = c.visibleOnly;
    crl.m_threshold = c.threshold;
    // Samples 20 to 49 are 30, the "Size:30" of the summary. The threshold is printed with three
    // decimals, so 0.75 becomes 0.750.
    templateOf(crl, std::vector<double>(x[1].begin() + 20, x[1].begin() + 50))->m_name = "Cut";
    rec.data()->getTrialqv(0)->setCurrentChannel(1);
    ASSERT_EQ(crl.patternTemplateMatch(), 1);
    ASSERT_EQ(rec.patterns()->getTotalMarkqv(), 1);
    EXPECT_EQ(rec.patterns()->getMarker(0, false)->m_strOthers, CString(c.others));
  }
}

TEST(PatternTemplateMatch, TemplateCaptureFromTheSelection) {
  // The first two rows mark the size limit: 0 to 99 is the whole trial of 100 samples and is
  // refused, 0 to 98 is one sample shorter and is taken. A template as long as the trial would
  // have no window to search.
  struct Case {
    int kind, visibleOnly, channel;
    INT64 first, last;
    int result;
    const char* message;  // null: none
    const char* kindText;
  } cases[] = {
      {0, 0, 0, 0, 99, 0, "The selected data range is too big!", nullptr},
      {0, 0, 0, 0, 98, 1, nullptr, "MEG Pattern-Template!"},
      {1, 0, 2, 10, 40, 1, nullptr, "EEG Pattern-Template!"},
      {1, 0, 0, 10, 40, 0, "Select channel does not match with channel type!", nullptr},
      {2, 0, 0, 10, 40, 0, "Select channel does not match with channel type!", nullptr},
      {2, 0, 2, 10, 40, 0, "Select channel does not match with channel type!", nullptr},
      {2, 0, 3, 10, 40, 1, nullptr, "Non-MEG/EEG Pattern-Template!"},
      {0, 1, 1, 10, 40, 0, "The channel for Pattern-Template data is not visible!?", nullptr},
      {0, 0, 1, 10, 40, 1, nullptr, "MEG Pattern-Template!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " channel " << c.channel << " " << c.first << ".."
                                    << c.last << " visible " << c.visibleOnly);
    Recording rec({captureChannels()}, 0, 500);
    setCaptureKinds(rec.data());
    // Hides channel 1, which matters only to the row with visibleOnly 1; the last row takes the
    // same channel with the switch off.
    rec.data()->setShowChnl4Alltrials(1, 0);
    CPatternTemplateMatchCrlqv crl;
    crl.m_list = rec.list();
    crl.m_channelKind = c.kind;
    crl.m_visibleOnly = c.visibleOnly;
    rec.data()->getTrialqv(0)->setCurrentChannel(c.channel);
    rec.data()->setSelect(c.first, c.last);
    testsupport::MessageBoxRecorder boxes;
    EXPECT_EQ(crl.select2OnePTM(), c.result);
    EXPECT_EQ(boxes.texts(), c.message ? std::vector<CString>{CString(c.message)} : std::vector<CString>{});
    if (!c.result) continue;
    ASSERT_NE(crl.m_template, nullptr);
    EXPECT_EQ(crl.m_template->m_n, c.last - c.first + 1);
    EXPECT_EQ(crl.m_template->m_channel, c.channel);
    EXPECT_EQ(crl.m_template->m_kindText, CString(c.kindText));
    EXPECT_EQ(crl.m_template->m_sampleRate, 500.0);
    const double* x = rec.data()->getTrialqv(0)->getChannel(c.channel)->getDataWave();
    EXPECT_EQ(std::vector<double>(crl.m_template->m_samples, crl.m_template->m_samples + crl.m_template->m_n),
              std::vector<double>(x + c.first, x + c.last + 1));
  }
  // One sample cannot be prepared: refused without a message, and then by the check.
  Recording rec({captureChannels()});
  CPatternTemplateMatchCrlqv crl;
  crl.m_list = rec.list();
  rec.data()->setSelect(10, 10);
  testsupport::MessageBoxRecorder boxes;
  EXPECT_EQ(crl.select2OnePTM(), 0);
  EXPECT_EQ(boxes.count(), 0u);
  // The refused capture still leaves a template object behind. It gets a name here, so that a
  // missing name cannot be what check4run() refuses.
  crl.m_template->m_name = "One";
  EXPECT_EQ(crl.check4run(), 0);
  EXPECT_EQ(boxes.last(), CString("the number of match data points must be larger than 1!"));
}

TEST(PatternTemplateMatch, SetCaptureTellsOfEveryAbsentChannel) {
  Recording rec({captureChannels()}, 0, 500);
  CMDTrialqv* t = rec.data()->getTrialqv(0);
  t->setChannelPt(1, nullptr);
  t->setChannelPt(2, nullptr);
  CPatternTemplateMatchCrlqv crl;
  crl.m_list = rec.list();
  crl.m_name = "Array";
  rec.data()->setSelect(10, 40);
  testsupport::MessageBoxRecorder boxes;
  ASSERT_EQ(crl.select2AryPTM(), 1);
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{CString("Channel is empty!?"), CString("Channel is empty!?")}));
  ASSERT_NE(crl.m_templateSet, nullptr);
  // The set keeps a slot for each channel, so a slot index is a channel index. The absent ones
  // have the full length, 40 - 10 + 1 = 31, but -1 as their channel.
  EXPECT_EQ(crl.m_templateSet->getSize(), 4);
  EXPECT_EQ(crl.m_templateSet->m_name, CString("Array"));
  EXPECT_EQ(crl.m_templateSet->m_channels, 4);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const bool absent = i == 1 || i == 2;
    EXPECT_EQ(crl.m_templateSet->getAt(i)->m_channel, absent ? -1 : i);
    EXPECT_EQ(crl.m_templateSet->getAt(i)->m_n, 31);
  }
  // The whole trial is too big for a set as well.
  boxes.clear();
  rec.data()->setSelect(0, 99);
  EXPECT_EQ(crl.select2AryPTM(), 0);
  EXPECT_EQ(boxes.last(), CString("The selected data range is too big!"));
}

TEST(PatternTemplateMatch, ChecksBeforeARun) {
  // Each row breaks one rule and leaves the rest valid, apart from the last, which is accepted:
  // -0.3 is refused while absolute values are compared, yet lies within -1 to 1 when the sign
  // counts.
  struct Case {
    int samples;
    const char* name;
    int absolute;
    double threshold;
    int maximum;
    const char* message;
  } cases[] = {
      {1, "A", 1, 0.5, 100, "the number of match data points must be larger than 1!"},
      {10, "", 1, 0.5, 100, "Please give a name to the new pattern-template"},
      {10, "A", 1, -0.3, 100, "The threshold value should be larger than 0.0"},
      {10, "A", 0, -1.3, 100, "The threshold value should be in a range of -1.0~1.0"},
      {10, "A", 1, 0.5, 0, "Total patterns must be in 1~2147483646"},
      {10, "A", 0, -0.3, 100, nullptr},
  };
  for (const Case& c : cases) {
    testsupport::MessageBoxRecorder boxes;
    CPatternTemplateMatchCrlqv crl;
    std::vector<double> x(static_cast<size_t>(c.samples));
    for (int i = 0; i < c.samples; ++i) x[i] = i * i;
    templateOf(crl, x)->m_name = c.name;
    crl.m_useAbsolute = c.absolute;
    crl.m_threshold = c.threshold;
    crl.m_maxPatterns = c.maximum;
    EXPECT_EQ(crl.check4run(), c.message ? 0 : 1) << c.threshold;
    EXPECT_EQ(boxes.last(), CString(c.message ? c.message : ""));
    // A refused maximum is also put back to 1, the smallest value allowed.
    if (c.maximum == 0) EXPECT_EQ(crl.m_maxPatterns, 1);
  }
  testsupport::MessageBoxRecorder boxes;
  CPatternTemplateMatchCrlqv empty;
  EXPECT_EQ(empty.check4run(), 0);
  EXPECT_EQ(boxes.last(), CString("Match data must be initialized!"));
}

TEST(PatternTemplate, PreparationAndSizes) {
  COnePatternTemplateData t;
  EXPECT_EQ(t.checkInitData(1, true) != nullptr, true);
  // One sample has no spread, and neither have the four equal ones below: the standard deviation
  // is 0 and a correlation would have to divide by it. Both are refused.
  EXPECT_EQ(t.set4PearsonCorrelation(), 0);
  double* a = t.checkInitData(4, true);
  for (int i = 0; i < 4; ++i) a[i] = 2.5;
  EXPECT_EQ(t.set4PearsonCorrelation(), 0);
  EXPECT_EQ(t.m_std, 0.0);
  a[0] = 1;
  a[1] = 2;
  a[2] = 3;
  a[3] = 6;
  EXPECT_EQ(t.checkInitData(4, false), a);  // same count keeps the arrays and contents
  EXPECT_EQ(t.m_samples[3], 6.0);
  // The mean of 1, 2, 3 and 6 is 3. The squared deviations 4 + 1 + 0 + 9 make 14, which is divided
  // by 4 and not by 3.
  EXPECT_EQ(t.set4PearsonCorrelation(), 1);
  EXPECT_DOUBLE_EQ(t.m_mean, 3.0);
  EXPECT_DOUBLE_EQ(t.m_std, std::sqrt(14.0 / 4));  // population form
  EXPECT_DOUBLE_EQ(t.m_deviations[3], 3.0);
  double ms = -1;
  INT64 pts = -1;
  // Without a sampling rate there is no time span to give, so both outputs become 0 in place of
  // the -1 set before.
  t.m_sampleRate = 0;
  EXPECT_EQ(t.getScanTimeWnd(ms, pts), 0);
  EXPECT_EQ(ms, 0.0);
  EXPECT_EQ(pts, 0);
  t.checkInitData(500, true);
  t.m_sampleRate = 1000;
  EXPECT_EQ(t.getScanTimeWnd(ms, pts), 1);
  EXPECT_EQ(ms, 500.0);
  EXPECT_EQ(pts, 500);
}

TEST(PatternTemplate, ArchivesRoundTripAndSavedTemplatesReopen) {
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  CPatternTemplateMatchCrlqv crl;
  std::vector<double> x = {1, 4, 2, 8, 5, 7};
  templateOf(crl, x)->m_name = "Sharp wave";
  crl.m_template->m_channel = 3;
  crl.m_template->m_sampleRate = 600;
  const CString ptm = dir.file("one.ptm");
  ASSERT_EQ(crl.saveTemplateFile(ptm), 1);
  CPatternTemplateMatchCrlqv back;
  ASSERT_EQ(back.openTemplateFile(ptm), 1);
  ASSERT_NE(back.m_template, nullptr);
  EXPECT_EQ(back.m_template->m_n, 6);
  EXPECT_EQ(back.m_template->m_channel, 3);
  EXPECT_EQ(back.m_template->m_sampleRate, 600.0);
  EXPECT_EQ(back.m_template->m_name, CString("Sharp wave"));
  EXPECT_EQ(back.m_template->m_std, crl.m_template->m_std);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(back.m_template->m_deviations[i], crl.m_template->m_deviations[i]);

  // The parameter archive with a template and a set holding an empty slot.
  crl.m_threshold = 0.7;
  crl.m_channelKind = 1;
  crl.m_useWoody = 1;
  crl.m_eegWeight = 0.25;
  crl.m_templateSet = new CPatternTemplateDataqv;
  crl.m_templateSet->m_channels = 2;
  crl.m_templateSet->m_sampleRate = 600;
  // An empty slot has to come back as null, so that the slots after it keep their index.
  crl.m_templateSet->m_templates.Add(nullptr);
  auto* one = new COnePatternTemplateDataqv;
  one->checkInitData(3, true);
  one->m_samples[1] = 1;
  crl.m_templateSet->m_templates.Add(one);
  const CString par = dir.file("params.ptm");
  {
    // The archive is destroyed before the file, so it is flushed while the file is still open, and
    // both are closed before the opening below.
    CFile f;
    ASSERT_TRUE(f.Open(par, CFile::modeCreate | CFile::modeWrite));
    CArchive ar(&f, CArchive::store);
    ASSERT_EQ(crl.serialize(ar), 1);
  }
  // The 7 is still there after the opening: the parameter archive leaves the reader's maximum
  // alone.
  back.m_maxPatterns = 7;
  // The same call opens both kinds of file, a single template and a parameter archive.
  ASSERT_EQ(back.openTemplateFile(par), 1);
  EXPECT_EQ(back.m_threshold, 0.7);
  EXPECT_EQ(back.m_channelKind, 1);
  EXPECT_EQ(back.m_useWoody, 1);
  EXPECT_EQ(back.m_eegWeight, 0.25);
  EXPECT_EQ(back.m_maxPatterns, 7);
  ASSERT_NE(back.m_templateSet, nullptr);
  ASSERT_EQ(back.m_templateSet->getSize(), 2);
  EXPECT_EQ(back.m_templateSet->getAt(0), nullptr);
  EXPECT_EQ(back.m_templateSet->getAt(1)->m_samples[1], 1.0);
  EXPECT_EQ(back.m_template->m_name, CString("Sharp wave"));

  // Every truncation of either file fails and leaves the held template as it was.
  for (const CString& path : {ptm, par}) {
    const std::vector<unsigned char> bytes = testsupport::readFileBytes(afx::nativePath(path));
    for (size_t cut = 0; cut < bytes.size(); cut += 3) {
      testsupport::writeFileBytes(dir.path() + "/cut.ptm",
                                  std::vector<unsigned char>(bytes.begin(), bytes.begin() + cut));
      EXPECT_EQ(back.openTemplateFile(dir.file("cut.ptm")), 0) << cut;
      ASSERT_NE(back.m_template, nullptr);
      EXPECT_EQ(back.m_template->m_name, CString("Sharp wave"));
      EXPECT_EQ(back.m_threshold, 0.7);
    }
  }
  // A count larger than the file is refused before anything is allocated.
  std::vector<unsigned char> bytes = testsupport::readFileBytes(afx::nativePath(ptm));
  // The tag has 22 characters of two bytes each after a string prefix of 4 bytes, and the version
  // takes 4 more: 4 + 44 + 4 = 52 is where the 8-byte count begins.
  const size_t countAt = 4 + 2 * 22 + 4;  // after the tag string and the version
  // Byte 6 of the little-endian count is worth 2^48, so the 6 samples become 127 * 2^48 + 6, about
  // 3.6 * 10^16.
  bytes[countAt + 6] = 0x7f;
  testsupport::writeFileBytes(dir.path() + "/huge.ptm", bytes);
  EXPECT_EQ(back.openTemplateFile(dir.file("huge.ptm")), 0);
  EXPECT_EQ(back.m_template->m_n, 6);
}

namespace {

// The bytes the held templates and settings write as a parameter archive.
std::vector<BYTE> parameterBytes(CPatternTemplateMatchCrlqv& crl) {
  // Serves as a snapshot: two controllers with equal bytes agree in all that the archive stores,
  // with no need to compare field by field.
  return testsupport::storeWith([&](CArchive& ar) { return crl.serialize(ar); });
}

}  // namespace

// A saved single template and a saved parameter archive, each cut at every byte, with every
// boundary count and inverted word and seeded damage: opened whole (then the lengths the search
// takes are those of samples held, and the templates are written and read back the same) or
// refused with a message and the held templates as they were; no block larger than the file
// could describe.
TEST(PatternTemplate, EveryDamagedCopyOfASavedFileIsOpenedWholeOrRefused) {
  testsupport::TempDir dir;
  CPatternTemplateMatchCrlqv crl;
  templateOf(crl, {1, 4, 2, 8, 5})->m_name = "Sharp wave";
  crl.m_template->m_channel = 3;
  crl.m_template->m_sampleRate = 600;
  ASSERT_EQ(crl.saveTemplateFile(dir.file("one.ptm")), 1);
  crl.m_templateSet = new CPatternTemplateDataqv;
  crl.m_templateSet->m_channels = 2;
  crl.m_templateSet->m_templates.Add(nullptr);
  auto* one = new COnePatternTemplateDataqv;
  one->checkInitData(3, true);
  one->m_samples[1] = 1;
  crl.m_templateSet->m_templates.Add(one);
  const std::vector<BYTE> parameters = parameterBytes(crl);
  const std::vector<unsigned char> single = testsupport::readFileBytes(dir.path() + "/one.ptm");
  CPatternTemplateMatchCrlqv held;
  // Differs from the saved templates in name and length, so a trace of a refused file in it would
  // show against heldBytes.
  templateOf(held, {9, 8, 7})->m_name = "Held";
  const std::vector<BYTE> heldBytes = parameterBytes(held);
  const std::string path = dir.path() + "/m.ptm";
  for (const std::vector<unsigned char>* good : {&single, &parameters}) {
    // The file's buffers aside, nothing larger than a few times the file.
    const size_t allowed = 16 * good->size() + (1 << 20);
    // Takes one damaged copy: writes it, opens it over the held templates and judges by the
    // result. On either way out `held` must be back at heldBytes, as the next copy starts from
    // there.
    auto check = [&](const testsupport::Mutant& m) {
      SCOPED_TRACE(m.what);
      testsupport::writeMutantFile(path, m.bytes);
      testsupport::MessageBoxRecorder boxes;
      int result = 0;
      {
        // The inner block limits the measurement to the opening; the checks afterwards allocate as
        // well.
        testsupport::LargestAllocation largest;
        result = held.openTemplateFile(CString(path.c_str()));
        EXPECT_LE(largest.bytes(), allowed);
      }
      if (result != 1) {
        EXPECT_EQ(result, 0);
        EXPECT_GE(boxes.count(), 1u) << "refused without a message";
        EXPECT_EQ(parameterBytes(held), heldBytes);
        return;
      }
      // A template's length is that of the samples it holds.
      std::vector<const COnePatternTemplateData*> templates = {held.m_template};
      for (INT64 i = 0; held.m_templateSet && i < held.m_templateSet->getSize(); ++i)
        templates.push_back(held.m_templateSet->getAt(i));
      for (const COnePatternTemplateData* t : templates)
        if (t) EXPECT_TRUE(t->m_n == 0 || (t->m_samples && t->m_deviations)) << t->m_n << " samples that are not held";
      // Written, read into a fresh controller and written again. Comparing bytes also works for
      // damaged values such as NaN, which are not even equal to themselves.
      const std::vector<BYTE> again = parameterBytes(held);
      CPatternTemplateMatchCrlqv back;
      ASSERT_EQ(testsupport::loadWith(again, [&](CArchive& ar) { return back.serialize(ar); }), 1);
      EXPECT_EQ(parameterBytes(back), again);
      // The next copy meets the templates held before.
      ASSERT_EQ(testsupport::loadWith(heldBytes, [&](CArchive& ar) { return held.serialize(ar); }), 1);
    };
    const testsupport::SystematicMutants systematic(*good);
    for (size_t i = 0; i < systematic.size(); ++i) check(systematic[i]);
    for (const testsupport::Mutant& m : testsupport::makeMutants(*good, 300, 426, good->size())) check(m);
  }
  // A template that gives a length of 2^31 without its samples is read as holding none: the search
  // takes no window of that length from it.
  testsupport::writeMutantFile(path, testsupport::Bytes()
                                         .str("ONEPATTERNTEMPLATEDATA")
                                         .i32(20130426)
                                         .i64(int64_t{1} << 31)
                                         .i32(0)
                                         .i64(2)
                                         .f64s({0, 0, 600})
                                         .str("length only")
                                         .b);
  ASSERT_EQ(held.openTemplateFile(CString(path.c_str())), 1);
  double ms = 0;
  INT64 points = -1;
  held.m_template->getScanTimeWnd(ms, points);
  EXPECT_EQ(points, 0);
  EXPECT_EQ(held.m_template->m_n, 0);
}
