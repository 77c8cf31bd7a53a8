// The sensor layer of the dataset chain: sensor look-ups, sensor data in the trials, the 2D
// sensor switches and the synthetic-gradient order of the MEG channels.
#include "dataset/megdata/MEGData0SensorInfo.h"

#include "core/sensors/magnetic/MEGSensor.h"
#include "core/sensors/electric/SensorExtent.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/coefficients/CoefficientData.h"
#include "dataset/trial/MDTrialqv.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <new>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <vector>

namespace {

// Runs `fn` on the loaded trial (-1 the current one) and gives its result or, with allTrials,
// on every loaded trial and gives 0.
template <class Fn>
int forLoadedTrials(CMEGData& data, int trial, bool allTrials, Fn fn) {
  if (trial < -1 || trial >= data.getTotalTrial()) return 0;
  if (!allTrials) {
    CMDTrialqv* one = data.getMDTrial(trial == -1 ? data.getCurrentTrialIndx() : trial);
    return one ? fn(*one) : 0;
  }
  for (int t = 0; t < data.getTotalTrial(); ++t)
    if (CMDTrialqv* each = data.getMDTrial(t)) fn(*each);
  return 0;
}

// ---- Synthetic gradiometer --------------------------------------------------------------------

// The sign that a channel's samples carry against the recorded values: the readers keep CTF
// samples as recorded counts times the sign of the sensor's proper gain, applied once per
// count in gainAppliedCount.
double sampleSign(const CMDChannelqv& channel) { return channel.getMEGSampleSign(); }

// Whether a record's name is the sensor's name, alone or with a suffix after a separator
// ("MLC11-1609" for "MLC11").
bool namesSensor(const CString& own, const CString& name) {
  if (own == name) return true;
  const int n = name.GetLength();
  if (n == 0 || own.GetLength() <= n || own.Left(n) != name) return false;
  const char16_t next = own[n];
  return !((next >= u'0' && next <= u'9') || (next >= u'A' && next <= u'Z') || (next >= u'a' && next <= u'z'));
}

// The record of that sensor and settings; none for settings without a type code. The manager
// also finds records whose names merely contain the sensor's name; such a record belongs to
// another sensor (MLP11-606's for the reference P11-606) and is not used.
const CCoefficientDataqv* gradientRecord(CCoefficientManager& sets, const CString& name, int order, bool real,
                                         bool adaptive) {
  if (CCoefficientData::getCoefficientType(order, real, adaptive) == 0) return nullptr;
  const CCoefficientDataqv* record = sets.getSensorCoefRecord(name, order, real, adaptive);
  return record && namesSensor(record->m_sensorName, name) ? record : nullptr;
}

// The coefficients of a record weigh the recorded values of the references against the
// recorded values of the channel, as the system that wrote them applied them. The samples
// differ from the recorded values by a sign per channel (and a factor that all channels share),
// so the weight of a reference on the samples is its coefficient times the two signs. Calls
// use(reference, weight) for each reference of the record in its order; references that the
// trial lacks, whose data do not line up with the channel's `samples`, or whose weight is zero
// or not finite, are left out.
template <class Use>
void forRecordReferences(const CMDTrialqv& trial, const CMDChannelqv& channel, INT64 samples,
                         const CCoefficientDataqv& record, Use use) {
  const double sign = sampleSign(channel);
  const int n = std::clamp(record.m_nCoef, 0, CCoefficientData::kSlotCount);
  for (int k = 0; k < n; ++k) {
    const CString& name = record.m_refName[k];
    if (name.IsEmpty()) continue;
    const CMDChannelqv* reference = trial.getChannelPt4Name(name);
    if (!reference || reference->getTotalSample() != samples) continue;
    const double w = record.m_coef[k] * sign * sampleSign(*reference);
    if (!reference->getDataWave() || !std::isfinite(w) || w == 0.0) continue;
    use(reference, w);
  }
}

// A channel with a MEG sensor of one trial while its gradient is changed: the copies of its data
// with the present gradient taken out and with the new one put in, made before anything is
// written.
struct ChannelChange {
  CMDChannelqv* channel = nullptr;
  CMEGSensorqv* sensor = nullptr;
  INT64 samples = 0;
  bool measure = false;                         // a MEG measurement channel
  const CCoefficientDataqv* present = nullptr;  // the record of the gradient its data hold
  const CCoefficientDataqv* next = nullptr;     // the record of the gradient it gets
  double* undone = nullptr;                     // new[]; null when there was nothing to take out
  double* applied = nullptr;                    // new[]; null when it gets no gradient
};

// The references of one record for one channel: weights, the references' data as they are, and
// the change of the same trial that each reference channel has (-1 for none).
struct ReferenceTable {
  int count = 0;
  double weight[CCoefficientData::kSlotCount];
  const double* data[CCoefficientData::kSlotCount];
  int change[CCoefficientData::kSlotCount];
};

// The strongly connected groups of a graph given by its successor lists, each group after every
// group that one of its members leads to. Iterative, so that no file's channel count can exhaust
// the stack.
std::vector<std::vector<int>> connectedGroups(const std::vector<std::vector<int>>& next) {
  const int n = static_cast<int>(next.size());
  std::vector<int> index(static_cast<size_t>(n), -1), low(static_cast<size_t>(n), 0);
  std::vector<char> onStack(static_cast<size_t>(n), 0);
  std::vector<int> stack;
  std::vector<std::vector<int>> groups;
  struct Frame {
    int node;
    size_t next;
  };
  int counter = 0;
  for (int root = 0; root < n; ++root) {
    if (index[static_cast<size_t>(root)] >= 0) continue;
    std::vector<Frame> calls;
    auto enter = [&](int v) {
      index[static_cast<size_t>(v)] = low[static_cast<size_t>(v)] = counter++;
      stack.push_back(v);
      onStack[static_cast<size_t>(v)] = 1;
      calls.push_back({v, 0});
    };
    enter(root);
    while (!calls.empty()) {
      const int v = calls.back().node;
      const std::vector<int>& out = next[static_cast<size_t>(v)];
      if (calls.back().next < out.size()) {
        const int w = out[calls.back().next++];
        if (index[static_cast<size_t>(w)] < 0)
          enter(w);
        else if (onStack[static_cast<size_t>(w)])
          low[static_cast<size_t>(v)] = std::min(low[static_cast<size_t>(v)], index[static_cast<size_t>(w)]);
        continue;
      }
      if (low[static_cast<size_t>(v)] == index[static_cast<size_t>(v)]) {
        std::vector<int> group;
        int w;
        do {
          w = stack.back();
          stack.pop_back();
          onStack[static_cast<size_t>(w)] = 0;
          group.push_back(w);
        } while (w != v);
        groups.push_back(std::move(group));
      }
      calls.pop_back();
      if (!calls.empty()) {
        const int u = calls.back().node;
        low[static_cast<size_t>(u)] = std::min(low[static_cast<size_t>(u)], low[static_cast<size_t>(v)]);
      }
    }
  }
  return groups;
}

// An m x m system (row-major) factorised in place with partial pivoting; false when it is
// singular.
bool factorise(std::vector<double>& a, std::vector<int>& pivot, int m) {
  pivot.assign(static_cast<size_t>(m), 0);
  double scale = 0.0;
  for (double v : a) scale = std::max(scale, std::fabs(v));
  if (!(scale > 0.0) || !std::isfinite(scale)) return false;
  for (int k = 0; k < m; ++k) {
    int best = k;
    for (int r = k + 1; r < m; ++r)
      if (std::fabs(a[static_cast<size_t>(r * m + k)]) > std::fabs(a[static_cast<size_t>(best * m + k)])) best = r;
    pivot[static_cast<size_t>(k)] = best;
    if (best != k)
      for (int c = 0; c < m; ++c) std::swap(a[static_cast<size_t>(k * m + c)], a[static_cast<size_t>(best * m + c)]);
    const double p = a[static_cast<size_t>(k * m + k)];
    if (!(std::fabs(p) > 1e-12 * scale)) return false;
    for (int r = k + 1; r < m; ++r) {
      double& f = a[static_cast<size_t>(r * m + k)];
      f /= p;
      for (int c = k + 1; c < m; ++c) a[static_cast<size_t>(r * m + c)] -= f * a[static_cast<size_t>(k * m + c)];
    }
  }
  return true;
}

// Solves the factorised system for b in place.
void solve(const std::vector<double>& lu, const std::vector<int>& pivot, int m, std::vector<double>& b) {
  for (int k = 0; k < m; ++k) {
    std::swap(b[static_cast<size_t>(k)], b[static_cast<size_t>(pivot[static_cast<size_t>(k)])]);
    for (int r = k + 1; r < m; ++r) b[static_cast<size_t>(r)] -= lu[static_cast<size_t>(r * m + k)] * b[static_cast<size_t>(k)];
  }
  for (int k = m - 1; k >= 0; --k) {
    double v = b[static_cast<size_t>(k)];
    for (int c = k + 1; c < m; ++c) v -= lu[static_cast<size_t>(k * m + c)] * b[static_cast<size_t>(c)];
    b[static_cast<size_t>(k)] = v / lu[static_cast<size_t>(k * m + k)];
  }
}

// out[i] = sum over k of w[k] * x[k][i], added up from 0 in the order of k; four references
// per pass over `out`, so that every sum keeps its order.
__attribute__((always_inline)) inline void weightedSumsBody(const double* w, const double* const* x, int count, INT64 n, double* __restrict out) {
  std::fill(out, out + n, 0.0);
  int k = 0;
  for (; k + 4 <= count; k += 4) {
    const double w0 = w[k], w1 = w[k + 1], w2 = w[k + 2], w3 = w[k + 3];
    const double* __restrict x0 = x[k];
    const double* __restrict x1 = x[k + 1];
    const double* __restrict x2 = x[k + 2];
    const double* __restrict x3 = x[k + 3];
    for (INT64 i = 0; i < n; ++i) {
      double a = out[i];
      a += w0 * x0[i];
      a += w1 * x1[i];
      a += w2 * x2[i];
      a += w3 * x3[i];
      out[i] = a;
    }
  }
  for (; k < count; ++k) {
    const double wk = w[k];
    const double* __restrict xk = x[k];
    for (INT64 i = 0; i < n; ++i) out[i] += wk * xk[i];
  }
}

void weightedSums(const double* w, const double* const* x, int count, INT64 n, double* out) {
  weightedSumsBody(w, x, count, n, out);
}

// The same with AVX2 (without fused multiply-adds, so the sums are the same to the bit).
__attribute__((target("avx2"))) void weightedSumsAvx2(const double* w, const double* const* x, int count, INT64 n,
                                                      double* out) {
  weightedSumsBody(w, x, count, n, out);
}

bool haveAvx2() {
  static const bool have = __builtin_cpu_supports("avx2");
  return have;
}

// One change of gradient settings over a group of trials: every channel with a MEG sensor of
// them is worked out first and written only when every measurement channel can reach the new
// settings. The gradients were formed from the references' recorded values, so both taking the
// present gradient out and putting the new one in read every reference without its own gradient,
// also references whose records the system applied (the reference gradiometers of CTF systems
// have first-order records, partly on each other; those are solved together).
class GradientChange {
 public:
  enum Outcome { Ready, Impossible, NoMemory };

  // With `apply` false the change only takes the present gradient out.
  GradientChange(CCoefficientManager& sets, bool slow, bool apply, int order, bool real, bool adaptive)
      : m_sets(sets), m_slow(slow), m_apply(apply), m_order(order), m_real(real), m_adaptive(adaptive) {}
  GradientChange(const GradientChange&) = delete;
  GradientChange& operator=(const GradientChange&) = delete;
  ~GradientChange() { release(); }

  // Works out the change of one trial. Impossible when one of its measurement channels holds a
  // gradient that no record describes or has no record for the new settings, or when gradients
  // that depend on each other cannot be taken out (those present, or the new ones later).
  Outcome prepare(CMDTrialqv& trial) {
    m_trial = &trial;
    m_first = m_changes.size();
    m_changeOf.clear();
    for (int i = 0; i < trial.getTotalChannel(); ++i) {
      CMDChannelqv* channel = trial.getChannel(i);
      if (!channel) continue;
      CMEGSensorqv* sensor = channel->getMEGSensorqv();
      // Without a hardware model a sensor cannot keep its gradient settings.
      if (!sensor || !sensor->getBscSns() || !channel->getDataWave() || channel->getTotalSample() <= 0) continue;
      ChannelChange change;
      change.channel = channel;
      change.sensor = sensor;
      change.samples = channel->getTotalSample();
      change.measure = channel->isMEGMeasureChannel() != 0;
      change.present =
          recordFor(sensor->getSensorName(), sensor->getGradOrderNo(), sensor->getRealIdealCoefMode(),
                    sensor->getAdaptiveBalance());
      // Measurement data at order 0 hold nothing to take out, and any other order must be
      // described. Other channels hold a gradient only where a record describes their settings:
      // a trigger channel may report any number as its order.
      if (!change.present && change.measure && sensor->getGradOrderNo() != 0) return Impossible;
      m_changeOf[channel] = static_cast<int>(m_changes.size());
      m_changes.push_back(change);
    }
    std::vector<UndoStep> steps;
    if (const Outcome undo = planUndo(steps); undo != Ready) return undo;
    std::vector<ApplyStep> applies;
    if (appliesGradient()) {
      for (size_t c = m_first; c < m_changes.size(); ++c) {
        ChannelChange& change = m_changes[c];
        const CCoefficientDataqv* record = recordFor(change.sensor->getSensorName(), m_order, m_real, m_adaptive);
        if (!record) {
          // A channel other than a measurement channel without a record keeps its data.
          if (change.measure) return Impossible;
          continue;
        }
        change.next = record;
        change.applied = new (std::nothrow) double[static_cast<size_t>(change.samples)];
        if (!change.applied) return NoMemory;
        applies.push_back(ApplyStep{c, {}});
      }
      if (!reversible()) return Impossible;
      for (ApplyStep& a : applies) references(m_changes[a.change], *m_changes[a.change].next, a.table);
    }
    if (const Outcome arrays = undoArrays(steps, applies); arrays != Ready) return arrays;
    if (!compute(steps, applies)) return NoMemory;
    // Channels other than measurement channels that neither hold nor get a gradient stay as
    // they are, their settings included.
    m_changes.erase(std::remove_if(m_changes.begin() + static_cast<std::ptrdiff_t>(m_first), m_changes.end(),
                                   [](const ChannelChange& c) { return !c.measure && !c.undone && !c.applied; }),
                    m_changes.end());
    return Ready;
  }

  // Writes every prepared change; cannot fail. The number of channels changed.
  size_t commit() {
    for (ChannelChange& c : m_changes) {
      const bool gets = c.applied != nullptr;
      // The new values' array (made with new[], as the channel's) becomes the channel's.
      double*& values = gets ? c.applied : c.undone;
      if (values && c.channel->samples && c.channel->sampleCount == c.samples) {
        delete[] c.channel->samples;
        c.channel->samples = values;
        values = nullptr;
      } else if (values) {
        std::memcpy(c.channel->getDataWave(), values, static_cast<size_t>(c.samples) * sizeof(double));
      }
      if (gets) {
        c.sensor->setGradOrderNo(m_order);
        c.sensor->setRealIdealCoefMode(m_real);
        c.sensor->setAdaptiveBalance(m_adaptive);
      } else {
        // The data hold no synthetic gradient any more.
        c.sensor->setGradOrderNo(0);
        c.sensor->setAdaptiveBalance(false);
      }
    }
    const size_t count = m_changes.size();
    release();
    return count;
  }

 private:
  // Whether the new settings name a gradient (order 0 has one only with adaptive balancing).
  bool appliesGradient() const {
    return m_apply && CCoefficientData::getCoefficientType(m_order, m_real, m_adaptive) != 0;
  }

  void release() {
    for (ChannelChange& c : m_changes) {
      delete[] c.undone;
      delete[] c.applied;
    }
    m_changes.clear();
    m_changeOf.clear();
    m_trial = nullptr;
    m_first = 0;
  }

  // The record of that sensor and settings (gradientRecord).
  const CCoefficientDataqv* recordFor(const CString& name, int order, bool real, bool adaptive) {
    return gradientRecord(m_sets, name, order, real, adaptive);
  }

  // A reference's samples without a gradient: those worked out for it, or its data when it holds
  // none.
  const double* recorded(const ReferenceTable& table, int k) const {
    const int c = table.change[k];
    if (c >= 0 && m_changes[static_cast<size_t>(c)].undone) return m_changes[static_cast<size_t>(c)].undone;
    return table.data[k];
  }

  // The record's references of the channel with their weights on the samples.
  void references(const ChannelChange& change, const CCoefficientDataqv& record, ReferenceTable& table) const {
    table.count = 0;
    forRecordReferences(*m_trial, *change.channel, change.samples, record, [&](const CMDChannelqv* reference, double w) {
      const auto found = m_changeOf.find(reference);
      table.weight[table.count] = w;
      table.data[table.count] = reference->getDataWave();
      table.change[table.count] = found == m_changeOf.end() ? -1 : found->second;
      ++table.count;
    });
  }

  // The sum over the table's references without a gradient at sample i.
  double sumAt(const ReferenceTable& table, INT64 i) const {
    double sum = 0.0;
    for (int k = 0; k < table.count; ++k) sum += table.weight[k] * recorded(table, k)[i];
    return sum;
  }

  // The channels of the trial being prepared whose data hold, or are to hold, the gradient of a
  // record, and how they depend on each other: a channel depends on each of its references that
  // holds a gradient too. Groups are strongly connected, each after those it depends on.
  struct Gradients {
    std::vector<size_t> held;              // change indices
    std::vector<const CCoefficientDataqv*> records;
    std::vector<ReferenceTable> tables;    // one per held change
    std::vector<std::vector<int>> next;    // dependencies, as indices into `held`
    std::vector<std::vector<int>> groups;  // indices into `held`

    bool alone(const std::vector<int>& group) const {
      const std::vector<int>& out = next[static_cast<size_t>(group[0])];
      return group.size() == 1 && std::find(out.begin(), out.end(), group[0]) == out.end();
    }
  };

  // `recordOf` gives a change's record, or null.
  template <class RecordOf>
  Gradients gradients(RecordOf recordOf) const {
    Gradients g;
    std::vector<int> node(m_changes.size(), -1);
    for (size_t c = m_first; c < m_changes.size(); ++c) {
      const CCoefficientDataqv* record = recordOf(m_changes[c]);
      if (!record) continue;
      node[c] = static_cast<int>(g.held.size());
      g.held.push_back(c);
      g.records.push_back(record);
    }
    g.tables.resize(g.held.size());
    g.next.resize(g.held.size());
    for (size_t h = 0; h < g.held.size(); ++h) {
      references(m_changes[g.held[h]], *g.records[h], g.tables[h]);
      for (int k = 0; k < g.tables[h].count; ++k) {
        const int c = g.tables[h].change[k];
        if (c >= 0 && node[static_cast<size_t>(c)] >= 0) g.next[h].push_back(node[static_cast<size_t>(c)]);
      }
    }
    g.groups = connectedGroups(g.next);
    return g;
  }

  // The system (I - W) of a group, W the weights of the references within it, factorised; false
  // when it is singular. `position` marks the group's changes with their rows.
  bool groupSystem(const Gradients& g, const std::vector<int>& group, std::vector<int>& position,
                   std::vector<double>& system, std::vector<int>& pivot) const {
    const int m = static_cast<int>(group.size());
    for (int a = 0; a < m; ++a) position[g.held[static_cast<size_t>(group[static_cast<size_t>(a)])]] = a;
    system.assign(static_cast<size_t>(m) * static_cast<size_t>(m), 0.0);
    for (int a = 0; a < m; ++a) {
      const ReferenceTable& table = g.tables[static_cast<size_t>(group[static_cast<size_t>(a)])];
      system[static_cast<size_t>(a * m + a)] += 1.0;
      for (int k = 0; k < table.count; ++k) {
        const int c = table.change[k];
        if (c >= 0 && position[static_cast<size_t>(c)] >= 0)
          system[static_cast<size_t>(a * m + position[static_cast<size_t>(c)])] -= table.weight[k];
      }
    }
    return factorise(system, pivot, m);
  }

  // Whether the gradients about to be put in could be taken out again: gradients of references
  // on each other must form systems that can be solved.
  bool reversible() const {
    const Gradients g = gradients([](const ChannelChange& c) { return c.applied ? c.next : nullptr; });
    std::vector<int> position(m_changes.size(), -1);
    std::vector<double> system;
    std::vector<int> pivot;
    for (const std::vector<int>& group : g.groups) {
      if (g.alone(group)) continue;
      const bool solvable = groupSystem(g, group, position, system, pivot);
      for (int v : group) position[g.held[static_cast<size_t>(v)]] = -1;
      if (!solvable) return false;
    }
    return true;
  }

  // Samples are worked out in blocks of this many, every step of a change on one block before
  // the next block, so that the references' samples of a block are read from the cache by
  // every channel that uses them.
  static constexpr INT64 kBlock = 1024;

  // Taking the present gradient out of one group of channels (see planUndo below): its changes,
  // for each the references outside the group, and for a group of several the system (I - W).
  struct UndoStep {
    std::vector<size_t> members;          // change indices
    std::vector<ReferenceTable> outside;  // one per member
    std::vector<double> system;           // factorised; empty for a channel alone
    std::vector<int> pivot;
    bool folded = false;  // the channel's new gradient is put in on the way (ApplyStep::undo)
  };

  // Putting the new gradient into one channel.
  struct ApplyStep {
    size_t change;
    ReferenceTable table;  // looked up for every sample in the slow form
    // The references of the present gradient when its samples without it are not kept (no
    // other change reads them): they are worked out on the way.
    const ReferenceTable* undo = nullptr;
  };

  // The working memory of one thread.
  struct Scratch {
    std::vector<double> sums;  // kBlock per member of the largest group
    std::vector<double> undo;  // kBlock
    std::vector<double> b;
    ReferenceTable table;
  };

  // Plans taking the present gradient out of every channel of the trial that holds one. A
  // channel's data are its recorded values less the weighted references' recorded values; where
  // references hold gradients themselves, those are taken out first, and channels whose
  // gradients depend on each other are solved as one linear system. The arrays for the results
  // are made here; compute() fills them.
  Outcome planUndo(std::vector<UndoStep>& steps) {
    Gradients g = gradients([](const ChannelChange& c) { return c.present; });
    std::vector<int> position(m_changes.size(), -1);  // within the group being planned
    for (const std::vector<int>& group : g.groups) {
      UndoStep step;
      const bool alone = g.alone(group);
      if (!alone && !groupSystem(g, group, position, step.system, step.pivot)) return Impossible;
      for (int v : group) {
        step.members.push_back(g.held[static_cast<size_t>(v)]);
        step.outside.push_back(alone ? g.tables[static_cast<size_t>(v)]
                                     : outsideOf(g.tables[static_cast<size_t>(v)], position));
      }
      for (size_t c : step.members) position[c] = -1;
      steps.push_back(std::move(step));
    }
    return Ready;
  }

  // Makes the arrays of the samples without the present gradient that are kept: those of
  // channels that get no new gradient, that depend on others of their group, or that another
  // change reads as a reference. The others are folded into putting the new gradient in.
  Outcome undoArrays(std::vector<UndoStep>& steps, std::vector<ApplyStep>& applies) {
    std::vector<char> read(m_changes.size(), 0);
    auto mark = [&](const ReferenceTable& table) {
      for (int k = 0; k < table.count; ++k)
        if (table.change[k] >= 0) read[static_cast<size_t>(table.change[k])] = 1;
    };
    for (const UndoStep& step : steps)
      for (const ReferenceTable& table : step.outside) mark(table);
    for (const ApplyStep& apply : applies) mark(apply.table);
    std::vector<ApplyStep*> applyOf(m_changes.size(), nullptr);
    for (ApplyStep& apply : applies) applyOf[apply.change] = &apply;
    for (UndoStep& step : steps) {
      const size_t first = step.members[0];
      if (step.system.empty() && !read[first] && applyOf[first]) {
        step.folded = true;
        applyOf[first]->undo = &step.outside[0];
        continue;
      }
      for (size_t c : step.members) {
        ChannelChange& change = m_changes[c];
        change.undone = new (std::nothrow) double[static_cast<size_t>(change.samples)];
        if (!change.undone) return NoMemory;
      }
    }
    return Ready;
  }

  // The table without the references whose changes `position` marks, the others in their order.
  static ReferenceTable outsideOf(const ReferenceTable& table, const std::vector<int>& position) {
    ReferenceTable out;
    for (int k = 0; k < table.count; ++k) {
      const int c = table.change[k];
      if (c >= 0 && position[static_cast<size_t>(c)] >= 0) continue;
      out.weight[out.count] = table.weight[k];
      out.data[out.count] = table.data[k];
      out.change[out.count] = c;
      ++out.count;
    }
    return out;
  }

  // The sums of sumAt for samples [begin, end) into `out`, each added up in the same order.
  void sumsOver(const ReferenceTable& table, INT64 begin, INT64 end, double* out) const {
    const double* x[CCoefficientData::kSlotCount];
    for (int k = 0; k < table.count; ++k) x[k] = recorded(table, k) + begin;
    const INT64 n = end - begin;
    if (haveAvx2())
      weightedSumsAvx2(table.weight, x, table.count, n, out);
    else
      weightedSums(table.weight, x, table.count, n, out);
  }

  // The slow form's table of a change for one sample: its references looked up again, without
  // those of the group `members`.
  void slowTable(const ChannelChange& change, const CCoefficientDataqv& record, const std::vector<size_t>& members,
                 ReferenceTable& table) const {
    references(change, record, table);
    if (members.size() < 2) return;
    int kept = 0;
    for (int k = 0; k < table.count; ++k) {
      const int c = table.change[k];
      if (c >= 0 && std::find(members.begin(), members.end(), static_cast<size_t>(c)) != members.end()) continue;
      table.weight[kept] = table.weight[k];
      table.data[kept] = table.data[k];
      table.change[kept] = c;
      ++kept;
    }
    table.count = kept;
  }

  // Every planned step on samples [begin, end): the present gradients out, group after group,
  // then the new ones in.
  void computeBlock(const std::vector<UndoStep>& steps, const std::vector<ApplyStep>& applies, INT64 begin,
                    INT64 end, Scratch& s) const {
    for (const UndoStep& step : steps) {
      if (step.folded) continue;
      const size_t m = step.members.size();
      const INT64 last = std::min(end, m_changes[step.members[0]].samples);
      if (last <= begin) continue;
      const INT64 n = last - begin;
      if (step.system.empty()) {
        const ChannelChange& change = m_changes[step.members[0]];
        const double* now = change.channel->getDataWave();
        if (m_slow) {
          // The slow form looks the references up again for every sample.
          for (INT64 i = begin; i < last; ++i) {
            references(change, *change.present, s.table);
            change.undone[i] = now[i] + sumAt(s.table, i);
          }
          continue;
        }
        sumsOver(step.outside[0], begin, last, s.sums.data());
        for (INT64 i = 0; i < n; ++i) change.undone[begin + i] = now[begin + i] + s.sums[static_cast<size_t>(i)];
        continue;
      }
      // (I - W) x = data + the references outside the group.
      if (!m_slow)
        for (size_t a = 0; a < m; ++a) sumsOver(step.outside[a], begin, last, s.sums.data() + a * kBlock);
      for (INT64 i = 0; i < n; ++i) {
        for (size_t a = 0; a < m; ++a) {
          const ChannelChange& change = m_changes[step.members[a]];
          double outside;
          if (m_slow) {
            slowTable(change, *change.present, step.members, s.table);
            outside = sumAt(s.table, begin + i);
          } else {
            outside = s.sums[a * kBlock + static_cast<size_t>(i)];
          }
          s.b[a] = change.channel->getDataWave()[begin + i] + outside;
        }
        solve(step.system, step.pivot, static_cast<int>(m), s.b);
        for (size_t a = 0; a < m; ++a) m_changes[step.members[a]].undone[begin + i] = s.b[a];
      }
    }
    // The channel's samples without a gradient less the record's weighted references without
    // theirs.
    for (const ApplyStep& apply : applies) {
      const ChannelChange& change = m_changes[apply.change];
      const INT64 last = std::min(end, change.samples);
      if (last <= begin) continue;
      const double* base = change.undone ? change.undone : change.channel->getDataWave();
      if (m_slow) {
        for (INT64 i = begin; i < last; ++i) {
          double without = base[i];
          if (apply.undo) {
            references(change, *change.present, s.table);
            without += sumAt(s.table, i);
          }
          references(change, *change.next, s.table);
          change.applied[i] = without - sumAt(s.table, i);
        }
        continue;
      }
      const INT64 n = last - begin;
      sumsOver(apply.table, begin, last, s.sums.data());
      if (apply.undo) {
        sumsOver(*apply.undo, begin, last, s.undo.data());
        for (INT64 i = 0; i < n; ++i) {
          const double without = base[begin + i] + s.undo[static_cast<size_t>(i)];
          change.applied[begin + i] = without - s.sums[static_cast<size_t>(i)];
        }
        continue;
      }
      for (INT64 i = 0; i < n; ++i) change.applied[begin + i] = base[begin + i] - s.sums[static_cast<size_t>(i)];
    }
  }

  // Fills the arrays of the planned steps, block by block on several threads (one in the slow
  // form, whose look-ups are not shared). False when the working memory cannot be had.
  bool compute(const std::vector<UndoStep>& steps, const std::vector<ApplyStep>& applies) const {
    INT64 samples = 0;
    size_t widest = 1;
    for (const UndoStep& step : steps) {
      samples = std::max(samples, m_changes[step.members[0]].samples);
      widest = std::max(widest, step.members.size());
    }
    for (const ApplyStep& apply : applies) samples = std::max(samples, m_changes[apply.change].samples);
    if (samples <= 0) return true;
    const INT64 blocks = (samples + kBlock - 1) / kBlock;
    // A thread for at least 32 blocks.
    const INT64 wanted = m_slow ? 1 : std::min<INT64>(std::max(1u, std::thread::hardware_concurrency()), (blocks + 31) / 32);
    std::atomic<INT64> nextBlock{0};
    std::atomic<bool> failed{false};
    auto work = [&] {
      try {
        Scratch s;
        s.sums.assign(widest * static_cast<size_t>(kBlock), 0.0);
        s.b.assign(widest, 0.0);
        s.undo.assign(static_cast<size_t>(kBlock), 0.0);
        for (INT64 k; (k = nextBlock.fetch_add(1)) < blocks;)
          computeBlock(steps, applies, k * kBlock, std::min(samples, (k + 1) * kBlock), s);
      } catch (const std::bad_alloc&) {
        failed = true;
      }
    };
    std::vector<std::thread> pool;
    for (INT64 t = 1; t < wanted; ++t) {
      try {
        pool.emplace_back(work);
      } catch (const std::system_error&) {
        break;  // the threads that started and this one do the rest
      }
    }
    work();
    for (std::thread& th : pool) th.join();
    return !failed;
  }

  CCoefficientManager& m_sets;
  bool m_slow;
  bool m_apply;
  int m_order;
  bool m_real;
  bool m_adaptive;
  CMDTrialqv* m_trial = nullptr;
  size_t m_first = 0;  // the first change of the trial being prepared
  std::unordered_map<const CMDChannelqv*, int> m_changeOf;
  std::vector<ChannelChange> m_changes;
};

}  // namespace

CMEGData0SensorInfo::~CMEGData0SensorInfo() = default;

// ---- Sensor look-up and positions ---------------------------------------------------------------

CMDChannelqv* CMEGData0SensorInfo::findChannel4SensorName(CString name, int trial) {
  const CMDTrialqv* loaded = loadedTrial(trial);
  return loaded ? loaded->findChannel4SensorName(name) : nullptr;
}

int CMEGData0SensorInfo::findSensorGradOrderNo(CString name, int trial) {
  const CMDTrialqv* loaded = loadedTrial(trial);
  return loaded ? loaded->findSensorGradOrderNo(name) : -1;
}

int CMEGData0SensorInfo::getChannelPos(int trial, int channel, double& x, double& y, double& z) {
  x = y = z = 0.0;
  if (trial < -1 || trial >= m_trials.slots.count()) return 0;
  const CMDTrialqv* loaded = loadedTrial(trial);
  return loaded ? loaded->getChannelPos(channel, x, y, z) : 0;
}

CMEGSensorqv* CMEGData0SensorInfo::getMEGSensorqv(int channel, int trial) {
  const CMDTrialqv* loaded = loadedTrial(trial);
  return loaded ? loaded->getMEGTrialSensorqv(channel) : nullptr;
}

int CMEGData0SensorInfo::getSnsDimension(double& xMin, double& xMax, double& yMin, double& yMax, double& zMin,
                                         double& zMax, bool measure) {
  CMDTrialqv* trial = getTrialqv(-1);
  if (!trial) return 0;
  if (measure && !trial->getMeasureMegCoilADimension()) return 0;
  limits3D(trial->getSensorLayout().megExtent, xMin, xMax, yMin, yMax, zMin, zMax);
  return 1;
}

int CMEGData0SensorInfo::updateCoilADimension(int trial) {
  if (trial != -1) {
    CMDTrialqv* loaded = getMDTrial(trial);
    if (!loaded) return 0;
    loaded->getMeasureMegCoilADimension();
    return 1;
  }
  int measured = 0;
  for (int t = 0; t < m_trials.slots.count(); ++t) {
    if (CMDTrialqv* loaded = getMDTrial(t)) {
      loaded->getMeasureMegCoilADimension();
      ++measured;
    }
  }
  return measured > 0 ? 1 : 0;
}

// ---- Sensor data in the trials ------------------------------------------------------------------

int CMEGData0SensorInfo::setMEGSensorAll(CMEGSensorqv* sensor, int channel, int trial, bool allTrials) {
  return forLoadedTrials(*this, trial, allTrials,
                         [&](CMDTrialqv& t) { return t.setMEGSensorAll(sensor, channel); });
}

int CMEGData0SensorInfo::setMEGSensorName(CString& sensorName, CString& channelName, int channel, int trial,
                                          bool allTrials) {
  return forLoadedTrials(*this, trial, allTrials,
                         [&](CMDTrialqv& t) { return t.setMEGSensorName(sensorName, channelName, channel); });
}

int CMEGData0SensorInfo::setMEGSensorParameter(CMEGSensorqv* sensor, int channel, int trial, bool allTrials) {
  return forLoadedTrials(*this, trial, allTrials,
                         [&](CMDTrialqv& t) { return t.setMEGSensorParameter(sensor, channel); });
}

int CMEGData0SensorInfo::initSensorInfo(int a, int channel, int b, int c, int d, double e, double f, double g,
                                        double h) {
  for (int t = 0; t < m_trials.slots.count(); ++t) {
    CMDTrialqv* loaded = getMDTrial(t);
    CMDChannelqv* ch = loaded ? loaded->getChannel(channel) : nullptr;
    if (ch) ch->initSensorInfo(a, b, c, d, e, f, g, h);
  }
  return 1;
}

int CMEGData0SensorInfo::replaceDataChannlName(CString oldName, CString newName, int channel, bool restore) {
  int total = 0;
  for (int t = 0; t < m_trials.slots.count(); ++t) {
    if (CMDTrialqv* loaded = getMDTrial(t)) {
      const int replaced = loaded->replaceDataChannlName(oldName, newName, channel, restore);
      if (replaced > 0) total += replaced;
    }
  }
  return total;
}

int CMEGData0SensorInfo::removeSpaceInChannelName(bool allTrials) {
  if (!m_trials.slots.exist() || m_trials.slots.count() <= 0) return 0;
  m_trials.current = std::clamp(int(m_trials.current), 0, m_trials.slots.count() - 1);
  const int first = allTrials ? 0 : m_trials.current;
  const int last = allTrials ? m_trials.slots.count() - 1 : m_trials.current;
  for (int t = first; t <= last; ++t) {
    CMDTrialqv* trial = m_trials.slots.at(t);
    if (!trial) return 0;
    for (int c = 0; c < trial->getTotalChannel(); ++c) {
      CMDChannelqv* channel = trial->getChannel(c);
      if (!channel) continue;
      CString name = channel->getSensorTypeName();
      name.Trim();
      channel->setChannelName(name, false);
    }
  }
  return 1;
}

// ---- Display switches ---------------------------------------------------------------------------

int CMEGData0SensorInfo::setShowSensor2DOverlap(bool overlap) {
  m_display.sensors.overlap2D = overlap ? 1 : 0;
  return 1;
}

bool CMEGData0SensorInfo::getShow4SensorType01(int type) const {
  switch (type) {
    case 100:
    case 101:
    case 102:
    case 103:
    case 300:
    case 302:
    case 303:
    case 600:
      return true;
    default:
      return false;
  }
}

// ---- Gradient order -----------------------------------------------------------------------------

int CMEGData0SensorInfo::getChnlGradientRefs(CMDTrialqv* trial, int channel, std::vector<MEG_BalInfo>& out) {
  out.clear();
  if (!trial) trial = getMDTrial(getCurrentTrialIndx());
  CMDChannelqv* c = trial ? trial->getChannel(channel) : nullptr;
  const CMEGSensorqv* sensor = c ? c->getMEGSensorqv() : nullptr;
  if (!sensor || !sensor->getBscSns()) return 0;
  const CCoefficientDataqv* record =
      gradientRecord(*m_recordInfo.getSensorCoefficientqv(), sensor->getSensorName(), sensor->getGradOrderNo(),
                     sensor->getRealIdealCoefMode(), sensor->getAdaptiveBalance());
  if (!record) return 0;
  const double unit = c->getUnitFactor();
  CMDChannelqv** all = trial->getAllChannelPt();
  forRecordReferences(*trial, *c, c->getTotalSample(), *record, [&](const CMDChannelqv* reference, double w) {
    MEG_BalInfo b;
    // A sample weight times the ratio of the two units weighs the values in their units.
    b.value = w * unit / reference->getUnitFactor();
    b.name = reference->getSensorTypeName();
    for (int j = 0; all && j < trial->getTotalChannel(); ++j)
      if (all[j] == reference) b.index = j;
    out.push_back(b);
  });
  return static_cast<int>(out.size());
}

int CMEGData0SensorInfo::changeGradient(bool apply, int order, bool real, bool adaptive, bool slow) {
  if (apply && (order < 0 || order > 3)) return 0;
  if (!m_trials.slots.exist() || m_trials.slots.count() <= 0) return 0;
  CCoefficientManager& sets = *m_recordInfo.getSensorCoefficientqv();
  const int current = m_trials.current;
  size_t changed = 0;
  bool complete = true;
  try {
    GradientChange change(sets, slow, apply, order, real, adaptive);
    // The trials in memory all at once, so that a failure among them changes none of them.
    std::vector<bool> done(static_cast<size_t>(m_trials.slots.count()), false);
    for (int t = 0; t < m_trials.slots.count(); ++t) {
      CMDTrialqv* trial = m_trials.slots.at(t);
      if (!trial) continue;
      if (change.prepare(*trial) != GradientChange::Ready) return 0;
      done[static_cast<size_t>(t)] = true;
    }
    changed += change.commit();
    // Then each trial that lives in its file; opening it writes the one changed before back to
    // its file. A trial that cannot be opened or changed ends the pass: the trials changed
    // before it keep the new settings, which their sensors report.
    for (int t = 0; t < m_trials.slots.count() && complete; ++t) {
      if (done[static_cast<size_t>(t)]) continue;
      openTrial(t);  // a trial without channels stays loaded although the open reports 0
      CMDTrialqv* trial = getMDTrial(t);
      if (!trial || change.prepare(*trial) != GradientChange::Ready) {
        complete = false;
        break;
      }
      changed += change.commit();
    }
  } catch (const std::bad_alloc&) {
    complete = false;
  }
  if (current >= 0 && current < m_trials.slots.count() && m_trials.current != current) openTrial(current);
  // Success means every trial now holds the new settings, and there was something to change.
  return complete && changed > 0 ? 1 : 0;
}

int CMEGData0SensorInfo::setGradient2Non() { return changeGradient(false, 0, false, false, false); }

int CMEGData0SensorInfo::setGradient2NonSlow() { return changeGradient(false, 0, false, false, true); }

int CMEGData0SensorInfo::setGradientNoiseReduction(int order, bool real, bool adaptive) {
  return changeGradient(true, order, real, adaptive, false);
}

int CMEGData0SensorInfo::setGradientNoiseReductionSlow(int order, bool real, bool adaptive) {
  return changeGradient(true, order, real, adaptive, true);
}
