// The independent reader's summary of a real recording (*.mne.json): a small JSON reader for
// just the values the recording tests compare.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace mnesummary {

struct Value {
  enum Kind { Null, Bool, Number, String, Array, Object } kind = Null;
  double number = 0.0;
  bool flag = false;
  std::string text;
  std::vector<Value> items;
  std::map<std::string, Value> fields;

  const Value& operator[](const std::string& key) const;
  const Value& operator[](size_t i) const { return items.at(i); }
  size_t size() const { return kind == Array ? items.size() : fields.size(); }
};

// Parses a whole JSON text; false on a syntax error.
bool parse(const std::string& text, Value& out);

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
