// A dataset's wave-analysis display state: one zoom per result kind and a selected sample
// range, and its archive.
#pragma once

class CArchive;

class CFaceWaveAnalyzedResult {
 public:
  // The zoom of kind 0 to 3; 0.0 for any other kind.
  double getZoom(int kind) const;
  // Sets the zoom of kind 0 to 3, ignores other kinds; returns 0 in every case.
  int setZoom(int kind, double value);
  // Negative ends become 0; the range is stored in ascending order.
  int setSelect(long long a, long long b);
  // Repairs a stored range that starts below 0 or ends before it starts, returns it
  // through start and end and its length (end - start + 1) as the result.
  long long getSelect(long long& start, long long& end);

  double zoom[4] = {1.0, 1.0, 1.0, 1.0};
  long long selectStart = -1;
  long long selectEnd = -1;
};

class CFaceWaveAnalyzedResult02Prcs : public CFaceWaveAnalyzedResult {};

class CFaceWaveAnalyzedResult09File : public CFaceWaveAnalyzedResult02Prcs {
 public:
  // Tag "FACEWAVEANALYSISRESULTS", version 20190609.
  int serialize(CArchive& ar);

 private:
  int serialize20190609(CArchive& ar);
};

class CFaceWaveAnalyzedResultqv : public CFaceWaveAnalyzedResult09File {};
