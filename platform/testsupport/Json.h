// A small JSON reader for tests: the independent reader's summaries beside the real recordings
// (objects, arrays, numbers including NaN, strings, true/false/null).
#pragma once

#include <map>
#include <string>
#include <vector>

namespace testsupport::json {

struct Value {
  enum Kind { Null, Bool, Number, String, Array, Object } kind = Null;
  double number = 0.0;
  bool flag = false;
  std::string text;
  std::vector<Value> items;
  std::map<std::string, Value> fields;

  // A missing key gives a null value.
  const Value& operator[](const std::string& key) const;
  const Value& operator[](size_t i) const { return items.at(i); }
  size_t size() const { return kind == Array ? items.size() : fields.size(); }
};

// Parses a whole JSON text; false on a syntax error.
bool parse(const std::string& text, Value& out);

}  // namespace testsupport::json
