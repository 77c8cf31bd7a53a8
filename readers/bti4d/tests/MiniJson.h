// A small JSON reader for the independent reader's summaries beside the real recordings.
#pragma once

#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace minijson {

// Turns JSON text into a tree of values that the caller owns. A single cursor moves forward
// through the text, and value() calls itself for each nested array element or object member, so
// the nesting of calls mirrors that of the data. Each value fills just the field its kind selects
// and leaves the others at their defaults. Malformed input ends the parse with an exception, so no
// partial tree is returned.
struct Value {
  enum Kind { Null, Bool, Number, String, Array, Object } kind = Null;
  double number = 0.0;
  bool boolean = false;
  std::string text;
  std::vector<Value> items;
  std::map<std::string, Value> members;

  // Members are empty for any kind but an object, so a key looked up in a number or array throws
  // just as an absent one does.
  const Value& operator[](const std::string& key) const {
    auto it = members.find(key);
    if (it == members.end()) throw std::runtime_error("missing key " + key);
    return it->second;
  }
  const Value& operator[](size_t i) const { return items.at(i); }
  size_t size() const { return kind == Array ? items.size() : members.size(); }
};

class Parser {
 public:
  // Keeps a reference, not a copy: the string must outlive the parser.
  explicit Parser(const std::string& s) : m_s(s) {}
  Value parse() {
    Value v = value();
    skip();
    if (m_i != m_s.size()) throw std::runtime_error("trailing text");
    return v;
  }

 private:
  void skip() {
    while (m_i < m_s.size() && std::isspace(static_cast<unsigned char>(m_s[m_i]))) ++m_i;
  }
  char peek() {
    skip();
    if (m_i >= m_s.size()) throw std::runtime_error("unexpected end");
    return m_s[m_i];
  }
  void expect(char c) {
    if (peek() != c) throw std::runtime_error(std::string("expected ") + c);
    ++m_i;
  }
  std::string string() {
    expect('"');
    std::string out;
    // Unterminated text ends this loop at the end of input, and the closing expect() then throws.
    while (m_i < m_s.size() && m_s[m_i] != '"') {
      if (m_s[m_i] == '\\' && m_i + 1 < m_s.size()) {
        ++m_i;
        const char e = m_s[m_i];
        out += e == 'n' ? '\n' : e == 't' ? '\t' : e;
        if (e == 'u') m_i += 4;  // the summaries hold ASCII names only
      } else {
        out += m_s[m_i];
      }
      ++m_i;
    }
    expect('"');
    return out;
  }
  Value value() {
    Value v;
    const char c = peek();
    if (c == '{') {
      v.kind = Value::Object;
      ++m_i;
      if (peek() == '}') { ++m_i; return v; }
      for (;;) {
        std::string key = string();
        expect(':');
        // A repeated key overwrites the earlier value.
        v.members[key] = value();
        if (peek() == ',') { ++m_i; continue; }
        expect('}');
        return v;
      }
    }
    if (c == '[') {
      v.kind = Value::Array;
      ++m_i;
      if (peek() == ']') { ++m_i; return v; }
      for (;;) {
        // After a comma another value is required, so "[1,]" fails with "bad value" at the
        // bracket.
        v.items.push_back(value());
        if (peek() == ',') { ++m_i; continue; }
        expect(']');
        return v;
      }
    }
    if (c == '"') {
      v.kind = Value::String;
      v.text = string();
      return v;
    }
    if (m_s.compare(m_i, 4, "true") == 0) { m_i += 4; v.kind = Value::Bool; v.boolean = true; return v; }
    if (m_s.compare(m_i, 5, "false") == 0) { m_i += 5; v.kind = Value::Bool; return v; }
    if (m_s.compare(m_i, 4, "null") == 0) { m_i += 4; return v; }
    if (m_s.compare(m_i, 3, "NaN") == 0) { m_i += 3; v.kind = Value::Number; v.number = 0.0 / 0.0; return v; }
    char* end = nullptr;
    v.number = std::strtod(m_s.c_str() + m_i, &end);
    if (end == m_s.c_str() + m_i) throw std::runtime_error("bad value");
    // The cursor moves to where strtod stopped: in "[12.5,3]" it goes from 1 to 5, the comma.
    m_i = static_cast<size_t>(end - m_s.c_str());
    v.kind = Value::Number;
    return v;
  }

  const std::string& m_s;
  size_t m_i = 0;
};

inline Value parse(const std::string& s) { return Parser(s).parse(); }

}  // namespace minijson
