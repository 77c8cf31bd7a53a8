// Group analysis of the virtual wave set: the channels' wave measures summarised over the nine
// lobe groups (mean, maximum, minimum), written as a table and shown.
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlWave.h"

#include "virtual_sensors/virtual_sensor_data/VirtChnlWave.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsParam.h"

#include <algorithm>

namespace {

// The eleven measures that the group operations combine, as pointers into a record.
struct Measures {
  // The order of the pointers is the same for every record, so index i names the same measure in
  // two Measures objects. The pointers refer into the record passed in, which must outlive the
  // object.
  double* v[11];
  explicit Measures(WAVE_PARAMX& p)
      : v{&p.kurtosis,       &p.skewness,       &p.variance,       &p.standardDeviation,
          &p.rms,            &p.valueTriple[0], &p.valueTriple[1], &p.valueTriple[2],
          &p.absTriple[0],   &p.absTriple[1],   &p.absTriple[2]} {}
};

// Copies the eleven measures of from into to, leaving count and the reserved fields.
void copyMeasures(WAVE_PARAMX& from, WAVE_PARAMX& to) {
  Measures f(from), t(to);
  for (int i = 0; i < 11; ++i) *t.v[i] = *f.v[i];
}

// Every measure is compared on its own, so the group record can mix channels: for the maximum,
// kurtosis 3 with rms 1 and kurtosis 2 with rms 5 give kurtosis 3 and rms 5. On a tie the group's
// value stays.
template <typename Better>
void mergeExtreme(WAVE_PARAMX& channel, WAVE_PARAMX& group, Better better) {
  if (group.count < 1) {
    // The assignment copies the whole record, including the channel's own count, so count must be
    // set to 1 after it, not before.
    group = channel;
    group.count = 1;
    return;
  }
  Measures c(channel), g(group);
  for (int i = 0; i < 11; ++i) {
    if (better(*c.v[i], *g.v[i])) *g.v[i] = *c.v[i];
  }
  group.count += 1;
}

// The position is the group number used by isInLobeGroup and findGroups, and kLinePrefix follows
// the same order. Entry 8 is the group of every channel; even entries below it are left, odd ones
// right.
constexpr const char* kLabels[CFaceVirtChnlWave::kGroups] = {
    "Left_frontal",  "Right_frontal",  "Left_temporal",  "Right_temporal", "Left_parietal",
    "Right_parietal", "Left_occipital", "Right_occipital", "All_Channels"};

// The label text of each group's table line, spaced as the table has always been written.
constexpr const char* kLinePrefix[CFaceVirtChnlWave::kGroups] = {
    "Left_frontal:  %d  ",  "Right_frontal: %d  ",  "Left_temporal: %d  ",  "Right_temporal: %d  ",
    "Left_parietal: %d  ",  "Right_parietal: %d  ", "Left_occipital:  %d  ", "Right_occipital: %d  ",
    "All_Channels: %d "};

// Group must be 0..8, since it indexes kLinePrefix unchecked; groupLineText does the check for
// outside callers. The order of the values has to match the column headings in groupTable: rms
// comes last, and absTriple[1] is not printed.
CString groupLine(int group, const WAVE_PARAMX& p) {
  CString values;
  // "%f" would print source moments in A·m (about 1e-9) as 0.000000: the measures would be lost.
  values.Format("%.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g ", p.kurtosis, p.skewness, p.variance,
                p.standardDeviation, p.valueTriple[0], p.valueTriple[1], p.valueTriple[2], p.absTriple[0], p.absTriple[2], p.rms);
  CString line;
  line.Format(kLinePrefix[group], p.count);
  return line + values;
}

}  // namespace

// Accumulates one channel for a group mean: seven measures are summed, and the four extremes are
// kept as running minimum or maximum. The sums become means only after scaleWaveParameters.
// Channel means of 2, 4 and 6 leave 12 in valueTriple[1], and scaling by 3 gives 4.
int CFaceVirtChnlWave7operator::addVsw2Gvsw(WAVE_PARAMX& channel, WAVE_PARAMX& group) {
  // The first member seeds every measure, so the extremes are the members' own.
  if (group.count < 1) {
    copyMeasures(channel, group);
    group.count = 1;
    return 1;
  }
  group.kurtosis += channel.kurtosis;
  group.skewness += channel.skewness;
  group.variance += channel.variance;
  group.standardDeviation += channel.standardDeviation;
  group.rms += channel.rms;
  group.valueTriple[1] += channel.valueTriple[1];
  group.absTriple[1] += channel.absTriple[1];
  // The entries at index 0 are minima and those at index 2 maxima, so they are merged by
  // comparison; scaleWaveParameters leaves them alone for the same reason.
  group.valueTriple[0] = std::min(group.valueTriple[0], channel.valueTriple[0]);
  group.absTriple[0] = std::min(group.absTriple[0], channel.absTriple[0]);
  group.valueTriple[2] = std::max(group.valueTriple[2], channel.valueTriple[2]);
  group.absTriple[2] = std::max(group.absTriple[2], channel.absTriple[2]);
  group.count += 1;
  return 1;
}

// The comparison applies to all eleven measures alike, so even the minimum in valueTriple[0]
// becomes the largest of the channels' minima.
int CFaceVirtChnlWave7operator::setMaxVsw2Gvsw(WAVE_PARAMX& channel, WAVE_PARAMX& group) {
  mergeExtreme(channel, group, [](double c, double g) { return c > g; });
  return 1;
}

// The mirror case of setMaxVsw2Gvsw: valueTriple[2] ends as the smallest of the channels' maxima.
int CFaceVirtChnlWave7operator::setMinVsw2Gvsw(WAVE_PARAMX& channel, WAVE_PARAMX& group) {
  mergeExtreme(channel, group, [](double c, double g) { return c < g; });
  return 1;
}

// Only the seven measures that addVsw2Gvsw sums are divided. The record's count does not change,
// so a second call would divide again.
int CFaceVirtChnlWave7operator::scaleWaveParameters(WAVE_PARAMX& record, int n) {
  if (n == -1) n = record.count;
  // Stops a division by zero for a group without members, whose record stays as it is.
  if (n < 1) return 0;
  const double d = n;
  record.kurtosis /= d;
  record.skewness /= d;
  record.variance /= d;
  record.standardDeviation /= d;
  record.rms /= d;
  record.valueTriple[1] /= d;
  record.absTriple[1] /= d;
  return 1;
}

// The tests are not exclusive: a sensor at (10, 20, 5) belongs to group 2 and to group 6. The
// member counts of the lobes therefore need not add up to the number of channels.
int CFaceVirtChnlWave7operator::isInLobeGroup(const double* location, int group) {
  if (!location) return 0;
  const double x = location[0], y = location[1], z = location[2];
  // One side rule for every lobe: left is x >= 0, right is x < 0.
  const bool left = x >= 0;
  switch (group) {
    case 0: return left && z < 0 ? 1 : 0;
    case 1: return !left && z < 0 ? 1 : 0;
    case 2: return left && y < 35 ? 1 : 0;
    case 3: return !left && y < 35 ? 1 : 0;
    case 4: return left && y > 45 && z >= 0 ? 1 : 0;
    case 5: return !left && y > 45 && z >= 0 ? 1 : 0;
    case 6: return left && y < 45 && z >= 0 ? 1 : 0;
    case 7: return !left && y < 45 && z >= 0 ? 1 : 0;
    default: return 0;
  }
}

// A number out of range gives an empty string rather than null, so the result can be used as text
// without a check.
const char* CFaceVirtChnlWave7operator::lobeGroupLabel(int group) {
  return group >= 0 && group < kGroups ? kLabels[group] : "";
}

CString CFaceVirtChnlWave7operator::groupLineText(int group, const WAVE_PARAMX& p) {
  return group >= 0 && group < kGroups ? groupLine(group, p) : CString();
}

// Expects nine records in group order. The layout with two columns puts a left group and its right
// counterpart on one line, giving four lines for groups 0 to 7; the other layout gives eight.
// Group 8 has a line of its own in both.
CString CFaceVirtChnlWave7operator::groupTable(const WAVE_PARAMX* groups) const {
  CString text;
  if (grpTwoColumn) {
    text = "\nGroup, Channels, Kurtosis, Skewness, Variance, Standard-deviation, Min, Mean, Max, AbsMin, AbsMax, Rms, "
           "Group, Channels, Kurtosis, Skewness, Variance, Standard-deviation, Min, Mean, Max, AbsMin, AbsMax, Rms \n";
    for (int left = 0; left < 8; left += 2) text += groupLine(left, groups[left]) + groupLine(left + 1, groups[left + 1]) + "\n";
  } else {
    text = "\nChannel_group,Total_Channel, Kurtosis, Skewness, Variance, Standard-deviation, Min, Mean, Max, AbsMin, "
           "AbsMax, Rms \n";
    for (int g = 0; g < 8; ++g) text += groupLine(g, groups[g]) + "\n";
  }
  text += groupLine(8, groups[8]) + "\n";
  return text;
}

// Runs one kind of merge over all channels, then stores, formats and shows the result. Members are
// merged first, sums are scaled next, and the table is built last because it prints the finished
// values.
int CFaceVirtChnlWave7operator::findGroups(GroupMerge merge) {
  if (GetSize() < 1) return 0;
  WAVE_PARAMX groups[kGroups];
  int members[kGroups] = {};
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    CVirtChnlWaveqv* c = channelAt(i);
    if (!c) continue;
    for (int g = 0; g < kGroups; ++g) {
      // Group 8 skips the position test, so a channel without sensor parameters still counts
      // there, though in no lobe. There is no break after a match, since one channel may belong to
      // several lobes.
      if (g < 8 && !(c->sensorParam && isInLobeGroup(c->sensorParam->location, g))) continue;
      switch (merge) {
        case GroupMerge::mean: addVsw2Gvsw(c->waveParam, groups[g]); break;
        case GroupMerge::max: setMaxVsw2Gvsw(c->waveParam, groups[g]); break;
        case GroupMerge::min: setMinVsw2Gvsw(c->waveParam, groups[g]); break;
      }
      ++members[g];
    }
  }
  if (merge == GroupMerge::mean) {
    // Only the mean merge leaves sums that need dividing. An empty group passes 0, which
    // scaleWaveParameters refuses, so no division by zero takes place.
    for (int g = 0; g < kGroups; ++g) scaleWaveParameters(groups[g], members[g]);
  }
  for (int g = 0; g < kGroups; ++g) groups[g].count = members[g];

  grpText.Empty();
  grpText = groupTable(groups);
  // This holds the record of the latest merge, whichever kind it was, as does grpText. The arrays
  // for mean, maximum and minimum are separate, so one merge does not overwrite the results of
  // another.
  waveParamAll = groups[8];
  WAVE_PARAMX* target = merge == GroupMerge::mean ? grpMeanParam : merge == GroupMerge::max ? grpMaxParam : grpMinParam;
  std::copy(groups, groups + kGroups, target);
  const char* word = merge == GroupMerge::mean ? "GroupMean" : merge == GroupMerge::max ? "GroupMax" : "GroupMin";
  grpInfo.showRichInfo(grpText, setName + CString(word));
  return 1;
}

// The Min, Max, AbsMin and AbsMax columns of this table are still extremes over the members, not
// averages.
int CFaceVirtChnlWave7operator::findGrpAverage() { return findGroups(GroupMerge::mean); }

int CFaceVirtChnlWave7operator::findGrpMax() { return findGroups(GroupMerge::max); }

int CFaceVirtChnlWave7operator::findGrpMin() { return findGroups(GroupMerge::min); }
