// CSplitStdStringqv: splits byte strings, MFC strings and C strings into tokens in several ways.
#pragma once

#include "afx/Collections.h"
#include "afx/String.h"

#include <string>
#include <vector>

class CSplitStdStringqv {
 public:
  CSplitStdStringqv() = default;
  CSplitStdStringqv(const CSplitStdStringqv&) = default;
  CSplitStdStringqv& operator=(const CSplitStdStringqv&) = default;
  virtual ~CSplitStdStringqv() = default;

  // Replaces out with the pieces between matches of the expression "\<delim>"; a trailing
  // delimiter gives no empty last piece. A delimiter whose escape is not a valid expression
  // splits at the literal character instead. Returns the size of out.
  int regexTokenIterator(const std::string& text, char delim, std::vector<std::string>& out);
  // Empties out and adds the fields of text between non-overlapping occurrences of sep; a text
  // without sep (or an empty sep) gives no field. Returns the size of out.
  int splitString(const CString& text, const CString& sep, CStringArray& out);

  // The next four append to out and return its total size.
  // Every field between delimiters, empty ones included (an empty text gives one empty field).
  int splitStringFind(const std::string& text, char delim, std::vector<std::string>& out);
  // Every non-empty run of characters other than delim.
  int splitStrtok(const std::string& text, char delim, std::vector<std::string>& out);
  // The same tokens as splitStrtok, found with find_first_not_of / find.
  int tokenizeFind(const std::string& text, char delim, std::vector<std::string>& out);
  // The pieces std::getline yields: empty ones between adjacent delimiters, none after a
  // trailing delimiter.
  int tokenizeGetLine(const std::string& text, char delim, std::vector<std::string>& out);

  // Cuts text in place at any character of delims (runs of delimiters count as one) and stores
  // in *out a malloc'ed array of pointers to the tokens, which the caller releases with free().
  // Returns the number of tokens; -1 (and *out null) when the array cannot be allocated.
  int stringSplitx(char* text, const char* delims, char*** out);
};
