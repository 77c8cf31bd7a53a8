// Tests of the EDF/BDF reader: agreement with MNE on recordings written from real data, header
// checks on hand-built files, annotation lists and seeded damaged copies.
#include "outside/eeg_reader/EdfRead.h"

#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "outside/eeg_reader/EEGReaderFace.h"
#include "readers/eeg_nx/tests/EegFixtures.h"
#include "testsupport/Json.h"
#include "testsupport/Mutate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using eegfix::ReadFrame;

std::string dataPath(const std::string& name) { return std::string(SORAVEX_EDF_DATA_DIR) + "/" + name; }

testsupport::json::Value summaryOf(const std::string& name) {
  std::ifstream in(dataPath(name));
  std::stringstream text;
  text << in.rdbuf();
  testsupport::json::Value v;
  EXPECT_TRUE(testsupport::json::parse(text.str(), v)) << name;
  return v;
}

int readWith(ReadFrame& f, const CString& path) {
  CEEGReaderFaceqv face;
  return face.readData2PA(path, &f.datasets, &f.document, nullptr);
}

// The classes of a manager as "name@begin-end" texts, in order.
std::vector<std::string> marksOf(CMarkerManagerqv* manager) {
  std::vector<std::string> out;
  for (int k = 0; k < manager->getTotalMarkqv(); ++k) {
    const CMarkerDataqv* cls = manager->getMarker(k, false);
    for (int p = 0; p < cls->getTotalTrgMrkPts(); ++p) {
      const MarkTrigClass* m = cls->getMarkPt(p);
      out.push_back(cls->m_strName.toUtf8() + "@" + std::to_string(m->ptBegin) + "-" + std::to_string(m->ptEnd));
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The written files hold the source values quantised to 16 or 24 bits; MNE's values of the same
// bytes are kept to 1e-6 uV in the summaries. The reader must give MNE's values within that
// rounding, and the source values within half a digital step.
TEST(EdfRead, AgreesWithMneOnRecordingsWrittenFromRealData) {
  struct Case {
    const char* file;
    double digitalSpan;
    bool wholeValues = false;  // the summary keeps MNE's values unrounded
    const char* said = nullptr;  // the one message the read gives, when it gives one
  };
  // The third file's first sample follows the header's start time by 0.3945 s: its
  // annotations count from that start time, MNE's from the first sample. The signals of the
  // next two are sampled at different rates (256, 128, 25 and 1 samples a record), which both
  // readers bring to the highest: their summaries hold every sample, unrounded. The last one's
  // annotations lie at the recording's edges: one at exactly its end, two reaching over an edge
  // (kept, cut at it) and three outside it (left out, and said).
  for (const Case& c : {Case{"sample.edf", 65535.0}, Case{"sample.bdf", 16777215.0},
                        Case{"subsecond_start.edf", 65535.0}, Case{"mixed_rates.edf", 65535.0, true},
                        Case{"mixed_rates.bdf", 16777215.0, true},
                        Case{"edge_annotations.edf", 65535.0, false, "3 annotations"}}) {
    SCOPED_TRACE(c.file);
    const testsupport::json::Value mne = summaryOf(std::string(c.file) + ".mne.json");
    ReadFrame f;
    ASSERT_EQ(readWith(f, CString(dataPath(c.file).c_str())), 1) << f.boxes.last();
    EXPECT_EQ(f.boxes.count(), c.said ? 1u : 0u) << f.boxes.last();
    if (c.said) EXPECT_NE(f.boxes.last().Find(c.said), -1) << f.boxes.last();
    CMEGDataqv* d = f.dataset();
    CMEGRecordInfoqvProqv* info = d->getMEGRecordInfoqv();
    EXPECT_DOUBLE_EQ(info->sampleRate, mne["sfreq"].number);
    EXPECT_EQ(info->samplesPerTrial, static_cast<INT64>(mne["n_times"].number));
    CMDTrialqv* trial = d->getTrialqv(0);
    ASSERT_NE(trial, nullptr);
    const testsupport::json::Value& channels = mne["channels"];
    ASSERT_EQ(static_cast<size_t>(trial->getTotalChannel()), channels.size());
    for (size_t i = 0; i < channels.size(); ++i) {
      const testsupport::json::Value& m = channels[i];
      SCOPED_TRACE(m["name"].text);
      CMDChannelqv* ch = trial->getChannel(static_cast<int>(i));
      EXPECT_EQ(ch->getSensorTypeName().toUtf8(), m["name"].text);
      EXPECT_EQ(ch->getChannelType(), m["mne_type"].text == "stim" ? 602 : 302);
      // Voltages in microvolts, any other unit the header's own.
      EXPECT_EQ(ch->getUnitShortName().toUtf8(), m["unit"].text);
      const double* wave = ch->getDataWave();
      const INT64 n = ch->getTotalSample();
      ASSERT_EQ(n, info->samplesPerTrial);
      const testsupport::json::Value& first = m["first"];
      for (size_t k = 0; k < first.size(); ++k) {
        const double want = first[k].number;
        ASSERT_NEAR(wave[k], want, c.wholeValues ? 1e-9 * std::max(1.0, std::abs(want)) : 1e-6) << "sample " << k;
      }
      double sum = 0.0, lo = wave[0], hi = wave[0];
      for (INT64 k = 0; k < n; ++k) {
        sum += wave[k];
        lo = std::min(lo, wave[k]);
        hi = std::max(hi, wave[k]);
      }
      EXPECT_NEAR(sum, m["sum"].number, 1e-9 * std::abs(m["sum"].number) + 1e-6);
      EXPECT_DOUBLE_EQ(lo, m["min"].number);
      EXPECT_DOUBLE_EQ(hi, m["max"].number);
    }
    // Against the values that were written: within half a digital step of each signal.
    CEdfRead header;
    {
      testsupport::MessageBoxRecorder quiet(IDOK);
      CPtrArray scratch;
      ASSERT_EQ(header.readEdf(CString(dataPath(c.file).c_str()), &scratch, &f.document), 1);
      delete static_cast<CMEGDataqv*>(scratch.GetAt(0));
    }
    // A slower signal's sample j lies at j x fastest / its own count of samples a record,
    // where it is found again whenever that position is a whole sample (the interpolation
    // passes through the signal's own samples).
    const testsupport::json::Value& source = mne["source_first"];
    long long fastest = 0;
    for (const EDF_Signal& s : header.signals())
      if (!s.annotations) fastest = std::max(fastest, s.samplesPerRecord);
    for (size_t i = 0; i < source.size(); ++i) {
      const EDF_Signal& s = header.signals()[i];
      const double perUnit = s.unit == "mV" ? 1000.0 : 1.0;
      const double halfStep = (s.physicalMax - s.physicalMin) / c.digitalSpan / 2.0 * perUnit;
      const double* wave = trial->getChannel(static_cast<int>(i))->getDataWave();
      for (size_t k = 0; k < source[i].size(); ++k) {
        const long long at = static_cast<long long>(k) * fastest;
        if (at % s.samplesPerRecord != 0) continue;
        ASSERT_NEAR(wave[at / s.samplesPerRecord], source[i][k].number, halfStep + 2e-6)
            << "channel " << i << " sample " << k;
      }
    }
    // Annotations and status events where MNE puts them, each at its rounded sample.
    std::vector<std::string> want;
    const double rate = mne["sfreq"].number;
    for (size_t k = 0; k < mne["annotations"].size(); ++k) {
      const testsupport::json::Value& a = mne["annotations"][k];
      const long long begin = std::llround(a["onset_s"].number * rate);
      const long long end = std::llround((a["onset_s"].number + a["duration_s"].number) * rate);
      want.push_back(a["description"].text + "@" + std::to_string(begin) + "-" + std::to_string(end));
    }
    std::sort(want.begin(), want.end());
    EXPECT_EQ(marksOf(d->getMarkerManager()), want);
    std::vector<std::string> events;
    for (size_t k = 0; k < mne["events"].size(); ++k)
      events.push_back("Status " + std::to_string(static_cast<int>(mne["events"][k]["value"].number)) + "@" +
                       std::to_string(static_cast<long long>(mne["events"][k]["sample"].number)));
    std::vector<std::string> got = marksOf(d->getTrigManager());
    for (std::string& g : got) g = g.substr(0, g.find('-'));
    std::sort(events.begin(), events.end());
    EXPECT_EQ(got, events);
  }
}

// A hand-built EDF (or BDF) file: every header field as text, so that any field can be damaged.
struct Sig {
  std::string label = "EEG Cz", unit = "uV", pmin = "-100", pmax = "100", dmin = "-32768", dmax = "32767",
              spr = "4";
};

struct EdfFile {
  bool bdf = false;
  std::string reserved;
  std::string records = "2", duration = "1", headerBytes, signalCount;
  std::vector<Sig> sigs{Sig{}, Sig{"EOG left"}};
  std::vector<unsigned char> data;  // the records, appended after the header

  static std::string pad(const std::string& s, size_t w) { return (s + std::string(w, ' ')).substr(0, w); }
  std::vector<unsigned char> bytes() const {
    std::string h = bdf ? std::string("\xFF" "BIOSEMI") : pad("0", 8);
    h += pad("X X X X", 80) + pad("Startdate X", 80) + "01.01.20" + "00.00.00";
    h += pad(headerBytes.empty() ? std::to_string(256 * (sigs.size() + 1)) : headerBytes, 8);
    h += pad(reserved, 44) + pad(records, 8) + pad(duration, 8);
    h += pad(signalCount.empty() ? std::to_string(sigs.size()) : signalCount, 4);
    for (const Sig& s : sigs) h += pad(s.label, 16);
    for (size_t i = 0; i < sigs.size(); ++i) h += pad("", 80);
    for (const Sig& s : sigs) h += pad(s.unit, 8);
    for (const Sig& s : sigs) h += pad(s.pmin, 8);
    for (const Sig& s : sigs) h += pad(s.pmax, 8);
    for (const Sig& s : sigs) h += pad(s.dmin, 8);
    for (const Sig& s : sigs) h += pad(s.dmax, 8);
    for (size_t i = 0; i < sigs.size(); ++i) h += pad("", 80);
    for (const Sig& s : sigs) h += pad(s.spr, 8);
    for (size_t i = 0; i < sigs.size(); ++i) h += pad("", 32);
    std::vector<unsigned char> out(h.begin(), h.end());
    out.insert(out.end(), data.begin(), data.end());
    return out;
  }
  // Records of digital values: value(record, signal, sample).
  template <class F>
  EdfFile& fill(int recordCount, F value) {
    data.clear();
    const int width = bdf ? 3 : 2;
    for (int r = 0; r < recordCount; ++r)
      for (size_t i = 0; i < sigs.size(); ++i)
        for (int k = 0; k < std::stoi(sigs[i].spr); ++k) {
          const int v = value(r, static_cast<int>(i), k);
          for (int b = 0; b < width; ++b) data.push_back(static_cast<unsigned char>((v >> (8 * b)) & 0xFF));
        }
    return *this;
  }
};

EdfFile plain() {
  EdfFile e;
  e.fill(2, [](int r, int i, int k) { return (r * 4 + k) * (i ? -1 : 1) * 100; });
  return e;
}

TEST(EdfRead, ScalesDigitalToPhysicalValuesInMicrovolts) {
  struct Case {
    const char* what;
    EdfFile file;
    std::vector<double> ch0, ch1;
    std::string unit1;
  };
  EdfFile mv = plain();
  mv.sigs[1].unit = "mV";
  mv.sigs[1].pmin = "-1";
  mv.sigs[1].pmax = "1";
  EdfFile kept = plain();
  kept.sigs[1] = Sig{"Temp", "degC", "0", "40", "0", "4000", "4"};
  kept.fill(2, [](int, int i, int k) { return i ? 1000 * k : 0; });
  EdfFile unknownCount = plain();
  unknownCount.records = "-1";
  EdfFile bdf;
  bdf.bdf = true;
  bdf.reserved = "24BIT";
  bdf.sigs = {Sig{"A1", "uV", "-8388608", "8388607", "-8388608", "8388607", "2"}};
  bdf.fill(2, [](int r, int, int k) { return r == 0 ? (k ? -1 : 8388607) : (k ? -8388608 : 65536); });
  const double g = 200.0 / 65535.0, o = -100.0 + 32768.0 * g;
  auto edf0 = [&](std::vector<int> d) {
    std::vector<double> v;
    for (int x : d) v.push_back(x * g + o);
    return v;
  };
  const std::vector<Case> cases = {
      {"uV signals", plain(), edf0({0, 100, 200, 300, 400, 500, 600, 700}),
       edf0({0, -100, -200, -300, -400, -500, -600, -700}), "microvolt"},
      {"mV to uV", mv, edf0({0, 100, 200, 300, 400, 500, 600, 700}),
       [&] {
         std::vector<double> v;
         const double gm = 2.0 / 65535.0, om = -1.0 + 32768.0 * gm;
         for (int k = 0; k < 8; ++k) v.push_back((-100.0 * k * gm + om) * 1000.0);
         return v;
       }(),
       "microvolt"},
      {"other units kept", kept, edf0({0, 0, 0, 0, 0, 0, 0, 0}), {0, 10, 20, 30, 0, 10, 20, 30}, "degC"},
      {"record count -1 taken from the length", unknownCount, edf0({0, 100, 200, 300, 400, 500, 600, 700}),
       edf0({0, -100, -200, -300, -400, -500, -600, -700}), "microvolt"},
      {"24-bit samples", bdf, {8388607, -1, 65536, -8388608}, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReadFrame f;
    ASSERT_EQ(readWith(f, f.write("r.edf", c.file.bytes())), 1) << f.boxes.last();
    EXPECT_EQ(f.boxes.count(), 0u) << f.boxes.last();
    eegfix::expectSamples(f.samples(0, 0), c.ch0);
    if (c.ch1.empty()) continue;
    eegfix::expectSamples(f.samples(0, 1), c.ch1);
    EXPECT_EQ(eegnx::unitText(*f.channel(0, 1)).toUtf8(), c.unit1);
    EXPECT_DOUBLE_EQ(f.dataset()->getMEGRecordInfoqv()->sampleRate, 4.0);
  }
}

// Signals sampled more slowly than the fastest are brought to its rate record by record, as MNE
// reads them: interpolated through each record's spectrum (a, b at half the rate give a,
// (a + b) / 2, b, (a + b) / 2; one sample a record stays for the whole record), while status
// codes are held. Digital and physical ranges are equal here, so values are the stored ones.
TEST(EdfRead, SignalsAtSlowerRatesAreBroughtToTheFastest) {
  const Sig one{"A", "uV", "-32768", "32767", "-32768", "32767", "4"};
  struct Case {
    const char* what;
    bool bdf;
    std::vector<std::string> sprs;      // per signal; a signal named Status when bdf and last
    std::vector<std::vector<int>> data;  // per signal, every record's samples one after the other
    std::vector<std::vector<double>> want;
    std::vector<std::string> triggers;
  };
  const std::vector<Case> cases = {
      {"half rate", false, {"4", "2"}, {{1, 2, 3, 4, 5, 6, 7, 8}, {100, 300, -40, 40}},
       {{1, 2, 3, 4, 5, 6, 7, 8}, {100, 200, 300, 200, -40, 0, 40, 0}}, {}},
      {"the fastest second, one sample a record", false, {"1", "4"}, {{7, -9}, {1, 2, 3, 4, 5, 6, 7, 8}},
       {{7, 7, 7, 7, -9, -9, -9, -9}, {1, 2, 3, 4, 5, 6, 7, 8}}, {}},
      {"status held", true, {"4", "2"}, {{1, 2, 3, 4, 5, 6, 7, 8}, {0, 3, 3, 0}},
       {{1, 2, 3, 4, 5, 6, 7, 8}, {0, 0, 3, 3, 3, 3, 0, 0}}, {"Status 3@2-6"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EdfFile e;
    e.bdf = c.bdf;
    if (c.bdf) e.reserved = "24BIT";
    e.sigs.clear();
    for (size_t i = 0; i < c.sprs.size(); ++i) {
      Sig s = one;
      s.spr = c.sprs[i];
      s.label = c.bdf && i + 1 == c.sprs.size() ? "Status" : std::string(1, static_cast<char>('A' + i));
      if (c.bdf) {
        s.pmin = s.dmin = "-8388608";
        s.pmax = s.dmax = "8388607";
      }
      e.sigs.push_back(s);
    }
    e.fill(2, [&](int r, int i, int k) {
      return c.data[static_cast<size_t>(i)][static_cast<size_t>(r * std::stoi(c.sprs[static_cast<size_t>(i)]) + k)];
    });
    ReadFrame f;
    ASSERT_EQ(readWith(f, f.write(c.bdf ? "r.bdf" : "r.edf", e.bytes())), 1) << f.boxes.last();
    EXPECT_EQ(f.boxes.count(), 0u) << f.boxes.last();
    EXPECT_DOUBLE_EQ(f.dataset()->getMEGRecordInfoqv()->sampleRate, 4.0);
    EXPECT_EQ(f.dataset()->getMEGRecordInfoqv()->samplesPerTrial, 8);
    for (size_t i = 0; i < c.want.size(); ++i) {
      SCOPED_TRACE(i);
      eegfix::expectSamples(f.samples(0, static_cast<int>(i)), c.want[i]);
    }
    EXPECT_EQ(marksOf(f.dataset()->getTrigManager()), c.triggers);
  }
}

TEST(EdfRead, DamagedHeadersAreRefusedWithAMessage) {
  struct Case {
    const char* what;
    EdfFile file;
    const char* message;  // a part of the message
    size_t keep = 0;      // the file cut to this many bytes, when not 0
  };
  auto with = [](auto change) {
    EdfFile e = plain();
    change(e);
    return e;
  };
  const std::vector<Case> cases = {
      {"not EDF (first byte patched below)", plain(), "not an EDF or BDF"},
      {"cut inside the fixed header", plain(), "too short", 100},
      {"cut inside the signal table", plain(), "signals", 600},
      {"header bytes differ", with([](EdfFile& e) { e.headerBytes = "512"; }), "header bytes"},
      {"signal count past the file", with([](EdfFile& e) { e.signalCount = "900"; }), "signals"},
      {"signal count 0", with([](EdfFile& e) { e.signalCount = "0"; }), "signals"},
      {"not one whole record", plain(), "data records", 0},
      {"no records", with([](EdfFile& e) { e.records = "0"; }), "data records"},
      {"record count not a number", with([](EdfFile& e) { e.records = "2x"; }), "damaged"},
      {"duration 0", with([](EdfFile& e) { e.duration = "0"; }), "duration"},
      {"duration not finite", with([](EdfFile& e) { e.duration = "inf"; }), "damaged"},
      {"digital min above max", with([](EdfFile& e) { e.sigs[0].dmin = "40000"; }), "signal 1"},
      {"digital max past 16 bits", with([](EdfFile& e) { e.sigs[1].dmax = "70000"; }), "signal 2"},
      {"physical min equals max", with([](EdfFile& e) { e.sigs[1].pmin = "100"; }), "signal 2"},
      {"samples a record 0", with([](EdfFile& e) { e.sigs[0].spr = "0"; }), "signal 1"},
      {"samples a record huge", with([](EdfFile& e) { e.sigs[0].spr = "99999999"; }), "signal 1"},
      {"discontinuous", with([](EdfFile& e) { e.reserved = "EDF+D"; }), "discontinuous"},
      {"only annotations",
       with([](EdfFile& e) {
         e.sigs = {Sig{"EDF Annotations", "", "-1", "1", "-32768", "32767", "8"}};
         e.fill(2, [](int, int, int) { return 0; });
       }),
       "only annotations"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReadFrame f;
    std::vector<unsigned char> bytes = c.file.bytes();
    if (std::string(c.what).rfind("not EDF", 0) == 0) bytes[0] = 'X';
    if (c.keep) bytes.resize(c.keep);
    // Two records of two signals of 4 samples (16 bytes each): the header and 15 bytes are kept.
    if (std::string(c.what) == "not one whole record") bytes.resize(bytes.size() - 17);
    EXPECT_EQ(readWith(f, f.write("r.edf", bytes)), 0);
    EXPECT_EQ(f.datasets.GetSize(), 0);
    ASSERT_GE(f.boxes.count(), 1u);
    EXPECT_NE(f.boxes.last().Find(c.message), -1) << f.boxes.last();
  }
}

// A recording cut short (or whose header counts more records than it holds) is read as far as
// its whole records go; one message says how many records were dropped.
TEST(EdfRead, ARecordingCutShortKeepsItsWholeRecords) {
  EdfFile more = plain();
  more.records = "3";
  EdfFile cut = plain();
  cut.data.pop_back();
  struct Case {
    const char* what;
    EdfFile file;
    long long samples;
    const char* said;  // after the path
  } cases[] = {
      {"more records than bytes", more, 8, " gives 3 data records, and the file holds 2 whole ones (it is cut short): the last 1 records were dropped."},
      {"a cut record", cut, 4, " gives 2 data records, and the file holds 1 whole ones (it is cut short): the last 1 records were dropped."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReadFrame f;
    const CString path = f.write("r.edf", c.file.bytes());
    ASSERT_EQ(readWith(f, path), 1) << f.boxes.last();
    ASSERT_EQ(f.datasets.GetSize(), 1);
    EXPECT_EQ(f.dataset()->getMEGRecordInfoqv()->samplesPerTrial, c.samples);
    // The values of the records kept are those of the file.
    const std::vector<double> first = f.samples(0, 0);
    ASSERT_EQ(static_cast<long long>(first.size()), c.samples);
    ASSERT_EQ(f.boxes.count(), 1u);
    EXPECT_EQ(f.boxes.last(), path + c.said);
  }
}

TEST(EdfRead, AnnotationListsAreParsedAndDamagedOnesCounted) {
  const double none = std::nan("");
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> texts;  // "onset/duration/text"
    int damaged;
    double stamp;  // the first list's onset when it is a time stamp, else NaN
  };
  using namespace std::string_literals;
  const std::vector<Case> cases = {
      {"time stamp only", "+0\x14\x14\0\0\0"s, {}, 0, 0.0},
      {"stamp and two lists", "+1\x14\x14\0+1.5\x15" "0.25\x14" "A\x14\0-0.5\x14" "B\x14" "C\x14\0"s,
       {"1.5/0.25/A", "-0.5/0/B", "-0.5/0/C"}, 0, 1.0},
      {"a stamp with a fraction and a text", "+0.3945\x14\x14Text\x14\0"s, {"0.3945/0/Text"}, 0, 0.3945},
      {"UTF-8 text", "+2\x14\xC3\xA9t\xC3\xA9\x14\0"s, {"2/0/\xC3\xA9t\xC3\xA9"}, 0, none},
      {"a stamp after a list", "+2\x14X\x14\0+0.5\x14\x14\0"s, {"2/0/X"}, 0, none},
      {"a stamp after a damaged list", "3\x14X\x14\0+0.5\x14\x14\0"s, {}, 1, none},
      {"onset without sign", "3\x14X\x14\0"s, {}, 1, none},
      {"onset not a number", "+3a\x14X\x14\0"s, {}, 1, none},
      {"list cut by the record's end", "+0\x14\x14\0+4\x14Y"s, {}, 1, 0.0},
      {"missing closing 20", "+4\x14Y\0"s, {}, 1, none},
      {"bad duration", "+4\x15-1\x14Y\x14\0+5\x14Z\x14\0"s, {"5/0/Z"}, 1, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int damaged = 0;
    double stamp = 0.0;
    const auto found = CEdfRead::parseAnnotations(reinterpret_cast<const BYTE*>(c.bytes.data()), c.bytes.size(),
                                                  damaged, &stamp);
    std::vector<std::string> got;
    for (const EDF_Annotation& a : found) {
      std::ostringstream s;
      s << a.onset << "/" << a.duration << "/" << a.text.toUtf8();
      got.push_back(s.str());
    }
    EXPECT_EQ(got, c.texts);
    EXPECT_EQ(damaged, c.damaged);
    if (std::isnan(c.stamp))
      EXPECT_TRUE(std::isnan(stamp)) << stamp;
    else
      EXPECT_EQ(stamp, c.stamp);
  }
}

// Onsets count from the header's start time; the first record's time stamp says how long after
// it the first sample was taken (4 samples a second here, records of 1 s).
TEST(EdfRead, AnnotationOnsetsCountFromTheFirstRecordsStart) {
  using namespace std::string_literals;
  struct Case {
    const char* what;
    std::string lists[2];
    std::vector<std::string> marks;
  } cases[] = {
      {"a whole-second start", {"+0\x14\x14\0+0.5\x14" "A\x14\0"s, "+1\x14\x14\0+1.25\x14" "B\x14\0"s},
       {"A@2-2", "B@5-5"}},
      {"a start 0.5 s after the header's", {"+0.5\x14\x14\0+1\x14" "A\x14\0"s, "+1.5\x14\x14\0+2\x15" "0.5\x14" "B\x14\0"s},
       {"A@2-2", "B@6-8"}},
      {"a text in the first time stamp", {"+0.75\x14\x14" "Begin\x14\0"s, "+1.75\x14\x14\0"s}, {"Begin@0-0"}},
      {"no time stamp first: onsets as written", {"+0.5\x14" "A\x14\0+0.25\x14\x14\0"s, "+1.25\x14\x14\0"s},
       {"A@2-2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EdfFile e = plain();
    e.reserved = "EDF+C";
    e.sigs.push_back(Sig{"EDF Annotations", "", "-1", "1", "-32768", "32767", "16"});
    e.data.clear();
    for (int r = 0; r < 2; ++r) {
      for (int i = 0; i < 2; ++i)
        for (int k = 0; k < 8; ++k) e.data.push_back(0);
      std::string ann = c.lists[r];
      ann.resize(32, '\0');
      e.data.insert(e.data.end(), ann.begin(), ann.end());
    }
    ReadFrame f;
    ASSERT_EQ(readWith(f, f.write("r.edf", e.bytes())), 1) << f.boxes.last();
    EXPECT_EQ(f.boxes.count(), 0u) << f.boxes.last();
    EXPECT_EQ(marksOf(f.dataset()->getMarkerManager()), c.marks);
  }
}

TEST(EdfRead, AnnotationsOutsideTheRecordingAreLeftOutAndSaid) {
  EdfFile e = plain();
  e.reserved = "EDF+C";
  e.sigs.push_back(Sig{"EDF Annotations", "", "-1", "1", "-32768", "32767", "16"});
  using namespace std::string_literals;
  const std::string lists[2] = {"+0\x14\x14\0+0.5\x15" "1\x14In\x14\0"s, "+1\x14\x14\0+9\x14Late\x14\0"s};
  e.data.clear();
  for (int r = 0; r < 2; ++r) {
    for (int i = 0; i < 2; ++i)
      for (int k = 0; k < 8; ++k) e.data.push_back(0);
    std::string ann = lists[r];
    ann.resize(32, '\0');
    e.data.insert(e.data.end(), ann.begin(), ann.end());
  }
  ReadFrame f;
  ASSERT_EQ(readWith(f, f.write("r.edf", e.bytes())), 1) << f.boxes.last();
  EXPECT_EQ(marksOf(f.dataset()->getMarkerManager()), std::vector<std::string>{"In@2-6"});
  ASSERT_EQ(f.boxes.count(), 1u);
  EXPECT_NE(f.boxes.last().Find("1 annotations"), -1) << f.boxes.last();
  // The annotation signal is no channel.
  EXPECT_EQ(f.dataset()->getTrialqv(0)->getTotalChannel(), 2);
}

TEST(EdfRead, StatusCodesBecomeTriggersFromTheLow16Bits) {
  EdfFile e;
  e.bdf = true;
  e.reserved = "24BIT";
  e.sigs = {Sig{"Fz", "uV", "-1000", "1000", "-8388608", "8388607", "4"},
            Sig{"Status", "Boolean", "-8388608", "8388607", "-8388608", "8388607", "4"}};
  // High byte set throughout (amplifier state); codes 3 3 0 5 | 5 0x10003 3 0.
  const int codes[8] = {3, 3, 0, 5, 5, 3, 3, 0};
  e.fill(2, [&](int r, int i, int k) { return i ? (0x100000 | codes[r * 4 + k]) : 0; });
  ReadFrame f;
  ASSERT_EQ(readWith(f, f.write("r.bdf", e.bytes())), 1) << f.boxes.last();
  EXPECT_EQ(marksOf(f.dataset()->getTrigManager()),
            (std::vector<std::string>{"Status 3@0-2", "Status 3@5-7", "Status 5@3-5"}));
  EXPECT_EQ(f.channel(0, 1)->getChannelType(), 602);
  EXPECT_DOUBLE_EQ(f.samples(0, 1)[0], static_cast<double>(0x100003));
}

// The samples are made from the mapped file wherever a record's ordinary signals follow one
// another, and read into memory where an annotation signal lies between them; either way the
// trial, markers and triggers are what reading every sample into memory gives.
TEST(EdfRead, TheTrialIsTheSameMappedOrReadIntoMemoryWhereverTheAnnotationsLie) {
  using namespace std::string_literals;
  struct Case {
    const char* what;
    bool bdf;
    int annotationsAt;  // the annotation signal's place among the signals; -1 none
    bool mapped;
  };
  const Case cases[] = {
      {"EDF+, annotations last", false, 2, true},
      {"EDF+, annotations first", false, 0, true},
      {"EDF+, annotations between the signals", false, 1, false},
      {"EDF without annotations", false, -1, true},
      {"BDF+ with a status signal, annotations first", true, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EdfFile e;
    e.bdf = c.bdf;
    const int width = c.bdf ? 3 : 2;
    if (c.bdf) {
      e.reserved = "BDF+C";
      e.sigs = {Sig{"Fz", "uV", "-1000", "1000", "-8388608", "8388607", "4"},
                Sig{"Status", "Boolean", "-8388608", "8388607", "-8388608", "8388607", "4"}};
    } else {
      e.reserved = c.annotationsAt >= 0 ? "EDF+C" : "";
      e.sigs[1].unit = "mV";  // a gain and offset of its own
      e.sigs[1].pmin = "-3";
    }
    if (c.annotationsAt >= 0)
      e.sigs.insert(e.sigs.begin() + c.annotationsAt,
                    Sig{c.bdf ? "BDF Annotations" : "EDF Annotations", "", "-1", "1", "-32768", "32767", "16"});
    // Each record's time stamp, and in the second one an annotation.
    const std::string lists[2] = {"+0\x14\x14\0"s, "+1\x14\x14\0+1.5\x15" "0.25\x14" "Blink\x14\0"s};
    const int codes[8] = {0, 3, 3, 0, 5, 5, 0x10003, 0};
    e.fill(2, [&](int r, int i, int k) {
      if (i == c.annotationsAt) {
        std::string list = lists[r];
        list.resize(16 * width, '\0');
        int v = 0;
        for (int b = 0; b < width; ++b) v |= static_cast<unsigned char>(list[k * width + b]) << (8 * b);
        return v;
      }
      const int signal = c.annotationsAt >= 0 && i > c.annotationsAt ? i - 1 : i;
      if (c.bdf && signal == 1) return 0x100000 | codes[r * 4 + k];
      return (r * 4 + k - 3) * (signal ? -977 : 1231);
    });
    ReadFrame f;
    const CString path = f.write(c.bdf ? "r.bdf" : "r.edf", e.bytes());
    ASSERT_EQ(CEdfRead().readEdf(path, &f.datasets, &f.document), 1) << f.boxes.last();
    ASSERT_EQ(eegfix::InMemory<CEdfRead>().readEdf(path, &f.datasets, &f.document), 1) << f.boxes.last();
    EXPECT_EQ(f.boxes.count(), 0u) << f.boxes.last();
    ASSERT_EQ(f.datasets.GetSize(), 2);
    CMEGDataqv* mapped = f.dataset(0);
    CMEGDataqv* read = f.dataset(1);
    EXPECT_EQ(mapped->getTrialStore().slots.origin(0) == CTrialSlots::Origin::recording, c.mapped);
    ASSERT_EQ(mapped->getTrialqv(0)->getTotalChannel(), 2);
    EXPECT_EQ(eegfix::storedFingerprint(*mapped->getTrialqv(0)), eegfix::storedFingerprint(*read->getTrialqv(0)));
    EXPECT_NE(mapped->getTrialqv(0)->getChannel(1)->getDataWave()[1], 0.0);
    EXPECT_EQ(marksOf(mapped->getTrigManager()), marksOf(read->getTrigManager()));
    EXPECT_EQ(marksOf(mapped->getMarkerManager()), marksOf(read->getMarkerManager()));
    if (c.annotationsAt >= 0) {
      EXPECT_EQ(marksOf(mapped->getMarkerManager()), std::vector<std::string>{"Blink@6-7"});
    }
    if (c.bdf) {
      EXPECT_EQ(marksOf(mapped->getTrigManager()),
                (std::vector<std::string>{"Status 3@1-3", "Status 3@6-7", "Status 5@4-6"}));
    }
  }
}

TEST(EdfRead, DamagedCopiesAreReadWholeOrRefused) {
  for (const char* name : {"sample.edf", "sample.bdf", "subsecond_start.edf", "mixed_rates.edf", "mixed_rates.bdf"}) {
    SCOPED_TRACE(name);
    const std::vector<unsigned char> original = testsupport::readFileBytes(dataPath(name));
    ASSERT_FALSE(original.empty());
    const auto mutants = testsupport::makeMutants(original, 250, 20261219, 256 * 10);
    ReadFrame f;
    int whole = 0;
    for (const testsupport::Mutant& m : mutants) {
      SCOPED_TRACE(m.what);
      testsupport::MessageBoxRecorder boxes(IDOK);
      int r = -1;
      EXPECT_NO_THROW(r = readWith(f, f.write("m.edf", m.bytes)));
      if (r == 1) {
        ++whole;
        ASSERT_EQ(f.datasets.GetSize(), 1);
        CMEGDataqv* d = f.dataset();
        const INT64 samples = d->getMEGRecordInfoqv()->samplesPerTrial;
        CMDTrialqv* t = d->getTrialqv(0);
        ASSERT_NE(t, nullptr);
        for (int i = 0; i < t->getTotalChannel(); ++i) EXPECT_EQ(t->getChannel(i)->getTotalSample(), samples);
        for (CMarkerManagerqv* manager : {d->getTrigManager(), d->getMarkerManager()})
          for (int k = 0; k < manager->getTotalMarkqv(); ++k) {
            const CMarkerDataqv* cls = manager->getMarker(k, false);
            for (int p = 0; p < cls->getTotalTrgMrkPts(); ++p) {
              const MarkTrigClass* mk = cls->getMarkPt(p);
              EXPECT_TRUE(mk->ptBegin >= 0 && mk->ptBegin < samples && mk->ptBegin <= mk->ptEnd &&
                          mk->ptEnd <= samples);
            }
          }
      } else {
        EXPECT_EQ(r, 0);
        EXPECT_EQ(f.datasets.GetSize(), 0);
        EXPECT_GE(boxes.count(), 1u) << "a refusal without a message";
      }
      for (INT_PTR i = 0; i < f.datasets.GetSize(); ++i) delete static_cast<CMEGDataqv*>(f.datasets.GetAt(i));
      f.datasets.RemoveAll();
      if (::testing::Test::HasFailure()) return;
    }
    EXPECT_GT(whole, 0);
  }
}

TEST(EdfRead, OpenDialogReadsTheChosenFileAndCancelReadsNothing) {
  ReadFrame f;
  const CString path = f.write("r.edf", plain().bytes());
  testsupport::FileDialogScript files;
  files.cancel();
  files.choose(path);
  CEEGReaderFaceqv face;
  EXPECT_EQ(face.openReadData2PA(&f.datasets, &f.document, nullptr), 0);
  EXPECT_EQ(f.datasets.GetSize(), 0);
  EXPECT_EQ(f.boxes.count(), 0u);
  ASSERT_EQ(face.openReadData2PA(&f.datasets, &f.document, nullptr), 1);
  ASSERT_EQ(f.datasets.GetSize(), 1);
  EXPECT_NE(f.dataset()->getTrialqv(0), nullptr);
  EXPECT_EQ(f.dataset()->getTrialqv(0)->getTotalChannel(), 2);
  // A failed read appends nothing to an array that already holds datasets.
  EXPECT_EQ(face.readData2PA(f.dir.file("missing.edf"), &f.datasets, &f.document, nullptr), 0);
  EXPECT_EQ(f.datasets.GetSize(), 1);
}

}  // namespace
