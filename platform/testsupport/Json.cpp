// A recursive-descent JSON reader for the summaries that lie beside the real recordings.
#include "testsupport/Json.h"

#include <cctype>
#include <cstdlib>

namespace testsupport::json {

namespace {

// Reads the text in one pass with a single cursor, `i`, that the methods share: value calls itself
// for nested objects and arrays, and string for keys and text. After a success `i` stands just
// past what was read. A failure is passed straight up without rewinding, so a Value may be left
// partly filled.
struct Parser {
  const std::string& s;
  size_t i = 0;

  void blanks() {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  }
  // A mismatch leaves `i` where it was, so value can try one word after another at the same place.
  bool literal(const char* word) {
    const std::string w(word);
    if (s.compare(i, w.size(), w) != 0) return false;
    i += w.size();
    return true;
  }
  bool string(std::string& out) {
    if (i >= s.size() || s[i] != '"') return false;
    ++i;
    while (i < s.size() && s[i] != '"') {
      char c = s[i++];
      // The character after a backslash is consumed here, so an escaped quote does not end the
      // loop.
      if (c == '\\' && i < s.size()) {
        const char e = s[i++];
        switch (e) {
          case 'n': c = '\n'; break;
          case 't': c = '\t'; break;
          case 'u': {
            // Only the code points below 0x80 appear in the summaries' names.
            const unsigned code = static_cast<unsigned>(std::strtoul(s.substr(i, 4).c_str(), nullptr, 16));
            i += 4;
            c = code < 0x80 ? static_cast<char>(code) : '?';
            break;
          }
          default: c = e;
        }
      }
      out.push_back(c);
    }
    if (i >= s.size()) return false;
    ++i;
    return true;
  }
  bool value(Value& v) {
    blanks();
    if (i >= s.size()) return false;
    const char c = s[i];
    if (c == '{') {
      v.kind = Value::Object;
      ++i;
      blanks();
      if (i < s.size() && s[i] == '}') return ++i, true;
      while (true) {
        blanks();
        std::string key;
        if (!string(key)) return false;
        blanks();
        if (i >= s.size() || s[i] != ':') return false;
        ++i;
        if (!value(v.fields[key])) return false;
        blanks();
        if (i < s.size() && s[i] == ',') {
          ++i;
          continue;
        }
        if (i < s.size() && s[i] == '}') return ++i, true;
        return false;
      }
    }
    if (c == '[') {
      v.kind = Value::Array;
      ++i;
      blanks();
      if (i < s.size() && s[i] == ']') return ++i, true;
      while (true) {
        // After a comma another element must follow: in "[1,]" the call sees ']', strtod consumes
        // nothing and the parse fails.
        v.items.emplace_back();
        if (!value(v.items.back())) return false;
        blanks();
        if (i < s.size() && s[i] == ',') {
          ++i;
          continue;
        }
        if (i < s.size() && s[i] == ']') return ++i, true;
        return false;
      }
    }
    if (c == '"') {
      v.kind = Value::String;
      return string(v.text);
    }
    if (literal("true")) return v.kind = Value::Bool, v.flag = true, true;
    if (literal("false")) return v.kind = Value::Bool, true;
    if (literal("null")) return v.kind = Value::Null, true;
    if (literal("NaN")) return v.kind = Value::Number, v.number = std::strtod("nan", nullptr), true;
    char* end = nullptr;
    v.kind = Value::Number;
    v.number = std::strtod(s.c_str() + i, &end);
    if (end == s.c_str() + i) return false;
    i = static_cast<size_t>(end - s.c_str());
    return true;
  }
};

// Lives as long as the program, so lookups can return a reference to it, and a chain of missing
// keys keeps giving null.
const Value kNull;

}  // namespace

const Value& Value::operator[](const std::string& key) const {
  const auto it = fields.find(key);
  return it == fields.end() ? kNull : it->second;
}

bool parse(const std::string& text, Value& out) {
  Parser p{text};
  if (!p.value(out)) return false;
  p.blanks();
  // Anything but blanks after the first value is an error: "1 2" stops at 2 of 3 characters.
  return p.i == text.size();
}

}  // namespace testsupport::json
