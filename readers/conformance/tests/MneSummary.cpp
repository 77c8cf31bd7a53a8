// The recording summaries read into the values the recording tests compare.
#include "readers/conformance/tests/MneSummary.h"

#include "testsupport/TestSupport.h"

#include <cctype>
#include <cstdlib>

namespace mnesummary {

// Loads a whole summary file, parses it and copies the fields into plain structs. An empty read or
// a failed parse returns false before out is touched. The last check wants at least one channel
// and as many entries as announced: n_channels 3 with two entries gives false, though out is
// already filled. Entries are appended, so pass a fresh Summary.
bool load(const std::string& path, Summary& out) {
  const std::vector<unsigned char> bytes = testsupport::readFileBytes(path);
  Value root;
  if (bytes.empty() || !parse(std::string(bytes.begin(), bytes.end()), root)) return false;
  out.rate = root["sfreq"].number;
  out.channels = static_cast<int>(root["n_channels"].number);
  out.samples = static_cast<long long>(root["n_samples"].number);
  const Value& channels = root["channels"];
  for (size_t i = 0; i < channels.items.size(); ++i) {
    const Value& c = channels[i];
    Channel ch;
    ch.name = c["name"].text;
    ch.type = c["mne_type"].text;
    for (const Value& v : c["first"].items) ch.first.push_back(v.number);
    ch.mean = c["mean"].number;
    ch.std = c["std"].number;
    ch.min = c["min"].number;
    ch.max = c["max"].number;
    out.channelList.push_back(ch);
  }
  for (const Value& a : root["annotations"].items) {
    out.annotations.push_back({a["onset_s"].number, a["duration_s"].number, a["description"].text});
  }
  return out.channels > 0 && static_cast<int>(out.channelList.size()) == out.channels;
}

}  // namespace mnesummary
