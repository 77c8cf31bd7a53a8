// A small JSON reader for the summaries of the real recordings (objects, arrays, numbers,
// strings, true/false/null); enough for tests, no library needed.
#pragma once

#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace minijson {

// One node of a parsed tree. kind tells which field counts: number for Number and Bool (1 or 0),
// text for String, items for Array, members for Object. A lookup with a missing key or index
// returns a shared Null value, so a chain of lookups needs no check at each step.
struct Value {
  enum Kind { Null, Bool, Number, String, Array, Object } kind = Null;
  double number = 0;
  std::string text;
  std::vector<Value> items;
  std::map<std::string, Value> members;

  const Value& operator[](const std::string& key) const {
    static const Value none;
    auto it = members.find(key);
    return it == members.end() ? none : it->second;
  }
  const Value& operator[](size_t i) const {
    static const Value none;
    return i < items.size() ? items[i] : none;
  }
  // A scalar gives 0, because its members map stays empty.
  size_t size() const { return kind == Array ? items.size() : members.size(); }
};

class Parser {
 public:
  // Keeps a reference, so the string must outlive the parser.
  explicit Parser(const std::string& s) : m_s(s) {}
  // Nothing but whitespace may follow the first value: "1 " passes, "1 2" fails. After a failure,
  // out may be partly filled.
  bool parse(Value& out) {
    bool ok = value(out);
    skip();
    return ok && m_p == m_s.size();
  }

 private:
  void skip() {
    while (m_p < m_s.size() && std::isspace(static_cast<unsigned char>(m_s[m_p]))) ++m_p;
  }
  bool literal(const char* word) {
    const std::string w(word);
    if (m_s.compare(m_p, w.size(), w) != 0) return false;
    m_p += w.size();
    return true;
  }
  bool string(std::string& out) {
    if (m_s[m_p] != '"') return false;
    ++m_p;
    while (m_p < m_s.size() && m_s[m_p] != '"') {
      char c = m_s[m_p++];
      if (c == '\\' && m_p < m_s.size()) {
        const char e = m_s[m_p++];
        if (e == 'n') c = '\n';
        else if (e == 't') c = '\t';
        else if (e == 'u') { m_p += 4; c = '?'; }
        else c = e;
      }
      out.push_back(c);
    }
    if (m_p >= m_s.size()) return false;
    ++m_p;
    return true;
  }
  bool value(Value& v) {
    skip();
    if (m_p >= m_s.size()) return false;
    const char c = m_s[m_p];
    if (c == '{') {
      v.kind = Value::Object;
      ++m_p;
      skip();
      // On text cut short, m_p equals the size and the string yields '\0', which matches none of
      // the expected characters, so parsing fails instead of reading on.
      if (m_s[m_p] == '}') { ++m_p; return true; }
      for (;;) {
        skip();
        std::string key;
        if (!string(key)) return false;
        skip();
        if (m_s[m_p++] != ':') return false;
        if (!value(v.members[key])) return false;
        skip();
        if (m_s[m_p] == ',') { ++m_p; continue; }
        if (m_s[m_p] == '}') { ++m_p; return true; }
        return false;
      }
    }
    if (c == '[') {
      v.kind = Value::Array;
      ++m_p;
      skip();
      if (m_s[m_p] == ']') { ++m_p; return true; }
      for (;;) {
        // The element is added first and parsed in place. "[1,]" fails, since ']' starts no value.
        v.items.emplace_back();
        if (!value(v.items.back())) return false;
        skip();
        if (m_s[m_p] == ',') { ++m_p; continue; }
        if (m_s[m_p] == ']') { ++m_p; return true; }
        return false;
      }
    }
    if (c == '"') { v.kind = Value::String; return string(v.text); }
    if (literal("true")) { v.kind = Value::Bool; v.number = 1; return true; }
    if (literal("false")) { v.kind = Value::Bool; return true; }
    if (literal("null")) return true;
    if (literal("NaN")) { v.kind = Value::Number; v.number = std::strtod("nan", nullptr); return true; }
    char* end = nullptr;
    // strtod leaves end at the first character it cannot use: "-2.5," advances m_p by 4. An
    // unmoved end means there was no number.
    v.number = std::strtod(m_s.c_str() + m_p, &end);
    if (end == m_s.c_str() + m_p) return false;
    v.kind = Value::Number;
    m_p = static_cast<size_t>(end - m_s.c_str());
    return true;
  }

  const std::string& m_s;
  size_t m_p = 0;
};

}  // namespace minijson
