// The independent reader's summary of a real recording (*.mne.json): just the values the
// recording tests compare.
#pragma once

#include "testsupport/Json.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace mnesummary {

using Value = testsupport::json::Value;
using testsupport::json::parse;

struct Channel {
  std::string name;
  std::string type;
  std::vector<double> first;
  double mean = 0.0, std = 0.0, min = 0.0, max = 0.0;
};

struct Annotation {
  double onset = 0.0;
  double duration = 0.0;
  std::string description;
};

struct Summary {
  double rate = 0.0;
  int channels = 0;
  long long samples = 0;
  std::vector<Channel> channelList;
  std::vector<Annotation> annotations;
};

// Reads the summary file; false when it is missing or not what the tests expect.
bool load(const std::string& path, Summary& out);

}  // namespace mnesummary
