// The GStreamer pipeline behind the video item.
#include "stimulus/items/stimulus_video/VideoPipeline.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <atomic>
#include <cstring>
#include <mutex>

namespace {

// GStreamer is initialised once per process, whichever thread comes first; the others wait for it
// in call_once. The result is kept, so a failed initialisation is not tried again.
bool initGst() {
  static std::once_flag once;
  static bool ok = false;
  std::call_once(once, [] { ok = gst_init_check(nullptr, nullptr, nullptr); });
  return ok;
}

// The lookup returns a reference of its own, which has to be given back.
bool hasElement(const char* name) {
  GstElementFactory* f = gst_element_factory_find(name);
  if (!f) return false;
  gst_object_unref(f);
  return true;
}

// Copies a BGRA sample into a tight frame.
bool copySample(GstSample* sample, CVideoFrame& frame) {
  GstCaps* caps = gst_sample_get_caps(sample);
  GstBuffer* buffer = gst_sample_get_buffer(sample);
  if (!caps || !buffer) return false;
  GstVideoInfo info;
  if (!gst_video_info_from_caps(&info, caps)) return false;
  const int w = GST_VIDEO_INFO_WIDTH(&info);
  const int h = GST_VIDEO_INFO_HEIGHT(&info);
  const int stride = GST_VIDEO_INFO_PLANE_STRIDE(&info, 0);
  // Each row must hold w pixels of 4 bytes; a shorter stride would make the copy below run from
  // one row into the next.
  if (w <= 0 || h <= 0 || stride < w * 4) return false;
  GstMapInfo map;
  if (!gst_buffer_map(buffer, &map, GST_MAP_READ)) return false;
  // The last row need not carry its padding. With w = 3, h = 2 and a stride of 16, 16 + 12 = 28
  // bytes are enough, and the tight frame takes 24. Tight rows are what drawVideoFrame hands to
  // the DIB call, since 32-bit rows need no alignment bytes. A buffer that is too small leaves the
  // frame untouched.
  const size_t need = size_t(stride) * size_t(h - 1) + size_t(w) * 4;
  const bool fits = map.size >= need;
  if (fits) {
    frame.width = w;
    frame.height = h;
    frame.pixels.resize(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
      std::memcpy(frame.pixels.data() + size_t(y) * size_t(w) * 4, map.data + size_t(y) * size_t(stride),
                  size_t(w) * 4);
    // -1 marks a frame without a time stamp; 0 is a valid time.
    frame.ptsNs = GST_BUFFER_PTS_IS_VALID(buffer) ? int64_t(GST_BUFFER_PTS(buffer)) : -1;
  }
  gst_buffer_unmap(buffer, &map);
  return fits;
}

}  // namespace

struct CVideoPipeline::Impl {
  GstElement* pipeline = nullptr;
  GstElement* convert = nullptr;
  GstElement* sink = nullptr;
  // A renderer put into the graph before the movie: its sink is made under this name. It belongs
  // to the graph, so closing the movie keeps it.
  bool hasRenderer = false;
  std::string rendererName;
  // The first frame after open or rewind (appsink hands its preroll out only once).
  CVideoFrame preroll;
  bool hasPreroll = false;
  // The sound's form when it is wanted; the sound sink once a sound pad was linked to it (set
  // on a streaming thread, holding a reference of its own).
  bool wantAudio = false;
  CMovieAudioFormat audio;
  std::mutex audioMutex;
  GstElement* audioSink = nullptr;
  // An error seen on the bus stays seen, whichever thread took the message.
  std::atomic<bool> failed{false};

  // The caller gets its own reference and must release it. It can then wait on the sink without
  // holding the mutex, which linkAudio, hasAudio and close also take.
  GstElement* takeAudioSink() {
    std::lock_guard lock(audioMutex);
    if (audioSink) gst_object_ref(audioSink);
    return audioSink;
  }

  // The sound branch: converter, resampler and a sink in the device's form. Not part of the
  // preroll (async off): the movie counts as ready with its first frame.
  bool linkAudio(GstPad* pad) {
    {
      std::lock_guard lock(audioMutex);
      if (audioSink) return false;
    }
    GstElement* conv = gst_element_factory_make("audioconvert", nullptr);
    GstElement* resample = gst_element_factory_make("audioresample", nullptr);
    GstElement* out = gst_element_factory_make("appsink", nullptr);
    // None of the elements is in the pipeline yet, so those that were made have to be released
    // here one by one.
    if (!conv || !resample || !out) {
      for (GstElement* e : {conv, resample, out})
        if (e) gst_object_unref(e);
      return false;
    }
    GstCaps* caps = gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING, "S16LE", "layout", G_TYPE_STRING,
                                        "interleaved", "rate", G_TYPE_INT, int(audio.rate), "channels", G_TYPE_INT,
                                        int(audio.channels), nullptr);
    // A bounded queue: the sound's reader keeps it short while the movie plays.
    g_object_set(out, "caps", caps, "sync", FALSE, "async", FALSE, "max-buffers", 64u, "drop", FALSE,
                 "emit-signals", FALSE, nullptr);
    gst_caps_unref(caps);
    // The bin takes ownership of the three elements, so later exits release nothing themselves.
    gst_bin_add_many(GST_BIN(pipeline), conv, resample, out, nullptr);
    if (!gst_element_link_many(conv, resample, out, nullptr)) return false;
    // Elements added to a pipeline that is already changing state don't follow it by themselves.
    // They are brought up from the sink backwards, so that each one finds its downstream neighbour
    // ready when data arrives.
    gst_element_sync_state_with_parent(out);
    gst_element_sync_state_with_parent(resample);
    gst_element_sync_state_with_parent(conv);
    GstPad* sinkPad = gst_element_get_static_pad(conv, "sink");
    const bool linked = gst_pad_link(pad, sinkPad) == GST_PAD_LINK_OK;
    gst_object_unref(sinkPad);
    if (!linked) return false;
    // The sink is published only after the pad was linked, so hasAudio and pullAudio never see a
    // half-built branch. The extra reference belongs to audioSink and is released in close.
    std::lock_guard lock(audioMutex);
    audioSink = GST_ELEMENT(gst_object_ref(out));
    return true;
  }

  // Video pads go to the converter, the sound to its branch when wanted, others to a sink
  // that drops them.
  static void onPadAdded(GstElement*, GstPad* pad, gpointer data) {
    auto* self = static_cast<Impl*>(data);
    GstCaps* caps = gst_pad_get_current_caps(pad);
    // A new pad may not have fixed caps yet; the query then gives the formats it could deliver,
    // and the name of the first one is enough to tell the kind of stream.
    if (!caps) caps = gst_pad_query_caps(pad, nullptr);
    const GstStructure* s = caps && gst_caps_get_size(caps) > 0 ? gst_caps_get_structure(caps, 0) : nullptr;
    const bool video = s && g_str_has_prefix(gst_structure_get_name(s), "video/");
    const bool sound = s && g_str_has_prefix(gst_structure_get_name(s), "audio/");
    if (caps) gst_caps_unref(caps);
    if (video) {
      GstPad* sinkPad = gst_element_get_static_pad(self->convert, "sink");
      // The converter has a single input, so the first video pad takes it.
      if (!gst_pad_is_linked(sinkPad)) gst_pad_link(pad, sinkPad);
      gst_object_unref(sinkPad);
      return;
    }
    // A second sound stream finds audioSink already set, so linkAudio returns false and the stream
    // goes to the dropping sink below.
    if (sound && self->wantAudio && self->linkAudio(pad)) return;
    if (gst_pad_is_linked(pad)) return;
    GstElement* drop = gst_element_factory_make("fakesink", nullptr);
    if (!drop) return;
    // With async off this sink takes no part in the preroll, so a stream nobody wants can't hold
    // up the change to PAUSED; with sync off it discards data as fast as it comes.
    g_object_set(drop, "sync", FALSE, "async", FALSE, nullptr);
    gst_bin_add(GST_BIN(self->pipeline), drop);
    gst_element_sync_state_with_parent(drop);
    GstPad* sinkPad = gst_element_get_static_pad(drop, "sink");
    gst_pad_link(pad, sinkPad);
    gst_object_unref(sinkPad);
  }

  // Needs a pipeline. The filtered pop takes an error off the bus for good, which is why the flag
  // has to remember it; other messages in front of it are discarded. Only close clears the flag,
  // so after an error rewind keeps failing until the movie is opened again.
  bool busError() {
    if (failed.load()) return true;
    GstBus* bus = gst_element_get_bus(pipeline);
    GstMessage* msg = gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR);
    gst_object_unref(bus);
    if (!msg) return false;
    gst_message_unref(msg);
    failed.store(true);
    return true;
  }

  // Brings the pipeline to PAUSED and stores the first frame. The state change usually goes on in
  // the background, so the wait on it shows whether the movie really prerolled; running into the
  // timeout counts as failure.
  bool waitPaused(int timeoutMs) {
    if (gst_element_set_state(pipeline, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE) return false;
    GstState state = GST_STATE_NULL;
    const GstStateChangeReturn r =
        gst_element_get_state(pipeline, &state, nullptr, GstClockTime(timeoutMs) * GST_MSECOND);
    if (r != GST_STATE_CHANGE_SUCCESS || state != GST_STATE_PAUSED || busError()) return false;
    // The sink reaches PAUSED only with a frame in hand, so no further waiting is needed here.
    GstSample* sample = gst_app_sink_try_pull_preroll(GST_APP_SINK(sink), 0);
    hasPreroll = sample && copySample(sample, preroll);
    if (sample) gst_sample_unref(sample);
    return hasPreroll;
  }
};

// Checks the elements this pipeline makes by name and reports the first one missing. Decoders are
// not among them: uridecodebin picks those per movie, so open can still fail for a particular
// file.
bool CVideoPipeline::available(std::string* reason) {
  if (!initGst()) {
    if (reason) *reason = "GStreamer cannot be initialised";
    return false;
  }
  for (const char* name : {"uridecodebin", "videoconvert", "appsink", "fakesink", "audioconvert", "audioresample"})
    if (!hasElement(name)) {
      if (reason) *reason = std::string("GStreamer element missing: ") + name;
      return false;
    }
  return true;
}

CVideoPipeline::CVideoPipeline() : m_impl(std::make_unique<Impl>()) {}

CVideoPipeline::~CVideoPipeline() { close(); }

// Blocks until the first frame is there or the timeout has passed. The previous movie is closed
// first, so it is gone even when the new one fails; a reserved renderer name survives. A sound
// form with a rate or channel count of 0 is refused, as it would make unusable caps.
bool CVideoPipeline::open(const std::string& path, int timeoutMs, const CMovieAudioFormat* audio) {
  close();
  if (!available(nullptr) || path.empty()) return false;
  if (audio && (audio->rate == 0 || audio->channels == 0)) return false;
  // The path goes in as a property value, never through a pipeline description.
  gchar* uri = gst_filename_to_uri(path.c_str(), nullptr);
  if (!uri) return false;
  Impl& d = *m_impl;
  d.wantAudio = audio != nullptr;
  d.audio = audio ? *audio : CMovieAudioFormat();
  d.pipeline = gst_pipeline_new(nullptr);
  GstElement* source = gst_element_factory_make("uridecodebin", nullptr);
  d.convert = gst_element_factory_make("videoconvert", nullptr);
  d.sink = gst_element_factory_make("appsink", d.hasRenderer ? d.rendererName.c_str() : nullptr);
  // Nothing has been added to the pipeline yet, so each element is released singly. The pointers
  // go back to null because isOpen and close judge by them.
  if (!d.pipeline || !source || !d.convert || !d.sink) {
    g_free(uri);
    for (GstElement* e : {source, d.convert, d.sink})
      if (e) gst_object_unref(e);
    d.convert = d.sink = nullptr;
    if (d.pipeline) gst_object_unref(d.pipeline);
    d.pipeline = nullptr;
    return false;
  }
  g_object_set(source, "uri", uri, nullptr);
  g_free(uri);
  GstCaps* caps = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "BGRA", nullptr);
  // Not synchronised: the run thread paces the frames on the display's flips. A short queue
  // keeps the decoder just ahead.
  g_object_set(d.sink, "caps", caps, "sync", FALSE, "max-buffers", 4u, "drop", FALSE, "emit-signals", FALSE,
               nullptr);
  gst_caps_unref(caps);
  // From here the pipeline owns its elements, and close is enough to undo everything.
  gst_bin_add_many(GST_BIN(d.pipeline), source, d.convert, d.sink, nullptr);
  if (!gst_element_link(d.convert, d.sink)) {
    close();
    return false;
  }
  // Must be connected before the change to PAUSED, because the source adds its pads during that
  // change. The handler gets a plain pointer to Impl, which stays valid because the destructor
  // closes the pipeline before Impl goes.
  g_signal_connect(source, "pad-added", G_CALLBACK(&Impl::onPadAdded), &d);
  if (!d.waitPaused(timeoutMs)) {
    close();
    return false;
  }
  return true;
}

// Only reserves the name; the sink gets it at the next open, and a movie already open keeps the
// sink it has. One renderer per pipeline, as nothing clears the flag.
bool CVideoPipeline::addVideoRenderer(const std::string& name) {
  Impl& d = *m_impl;
  if (d.hasRenderer || name.empty()) return false;
  d.hasRenderer = true;
  d.rendererName = name;
  return true;
}

// With a movie open this is the sink's real name, which GStreamer generates when no renderer
// joined; otherwise it is the reserved name or an empty string.
std::string CVideoPipeline::videoRendererName() const {
  const Impl& d = *m_impl;
  if (!d.sink) return d.hasRenderer ? d.rendererName : std::string();
  gchar* name = gst_element_get_name(d.sink);
  std::string result = name ? name : "";
  g_free(name);
  return result;
}

bool CVideoPipeline::isOpen() const { return m_impl->pipeline != nullptr; }

bool CVideoPipeline::hasAudio() const {
  std::lock_guard lock(m_impl->audioMutex);
  return m_impl->audioSink != nullptr;
}

int64_t CVideoPipeline::durationNs() const {
  if (!m_impl->pipeline) return -1;
  gint64 d = -1;
  if (!gst_element_query_duration(m_impl->pipeline, GST_FORMAT_TIME, &d)) return -1;
  return d;
}

// Hands out a copy of the stored first frame, not the frame pulled last, so it can be asked for
// repeatedly, also during playback.
bool CVideoPipeline::prerollFrame(CVideoFrame& frame) {
  if (!m_impl->pipeline || !m_impl->hasPreroll) return false;
  frame = m_impl->preroll;
  return true;
}

// True means that the change was accepted, possibly still under way; a later failure shows up as
// Pull::Error.
bool CVideoPipeline::play() {
  return m_impl->pipeline &&
         gst_element_set_state(m_impl->pipeline, GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE;
}

// Queued frames are delivered before an end or an error is reported. The sink returns no sample
// both at the end and on a timeout, so the end is asked for separately. A negative timeout counts
// as 0, a plain poll.
CVideoPipeline::Pull CVideoPipeline::pull(CVideoFrame& frame, int timeoutMs) {
  if (!m_impl->sink) return Pull::Error;
  GstSample* sample =
      gst_app_sink_try_pull_sample(GST_APP_SINK(m_impl->sink), GstClockTime(timeoutMs > 0 ? timeoutMs : 0) * GST_MSECOND);
  if (sample) {
    const bool ok = copySample(sample, frame);
    gst_sample_unref(sample);
    return ok ? Pull::Frame : Pull::Error;
  }
  if (gst_app_sink_is_eos(GST_APP_SINK(m_impl->sink))) return Pull::End;
  if (m_impl->busError()) return Pull::Error;
  return Pull::Timeout;
}

// Appends one buffer to the bytes already there, so the caller clears the vector when needed. For
// 16-bit stereo, 1024 sample frames add 4096 bytes. A movie without a linked sound branch reports
// End at once.
CVideoPipeline::Pull CVideoPipeline::pullAudio(std::vector<uint8_t>& bytes, int timeoutMs) {
  if (!m_impl->pipeline) return Pull::Error;
  GstElement* sink = m_impl->takeAudioSink();
  if (!sink) return Pull::End;
  GstAppSink* app = GST_APP_SINK(sink);
  Pull result = Pull::Timeout;
  const GstClockTime wait = GstClockTime(timeoutMs > 0 ? timeoutMs : 0) * GST_MSECOND;
  if (GstSample* sample = gst_app_sink_try_pull_sample(app, wait)) {
    result = Pull::Error;
    if (GstBuffer* buffer = gst_sample_get_buffer(sample)) {
      GstMapInfo map;
      if (gst_buffer_map(buffer, &map, GST_MAP_READ)) {
        bytes.insert(bytes.end(), map.data, map.data + map.size);
        gst_buffer_unmap(buffer, &map);
        result = Pull::Frame;
      }
    }
    gst_sample_unref(sample);
  } else if (gst_app_sink_is_eos(app)) {
    result = Pull::End;
  } else if (m_impl->busError()) {
    result = Pull::Error;
  }
  gst_object_unref(sink);
  return result;
}

bool CVideoPipeline::rewind(int timeoutMs) {
  Impl& d = *m_impl;
  if (!d.pipeline) return false;
  if (gst_element_set_state(d.pipeline, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE) return false;
  // The seek needs a pipeline that has settled in PAUSED. The result is left to waitPaused, which
  // checks the state again after the seek, so the whole call may take up to twice the timeout.
  gst_element_get_state(d.pipeline, nullptr, nullptr, GstClockTime(timeoutMs) * GST_MSECOND);
  // The flush throws out frames and sound still queued from the old position; the accurate flag
  // asks for exactly time 0 rather than a nearby key frame.
  if (!gst_element_seek_simple(d.pipeline, GST_FORMAT_TIME, GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE), 0))
    return false;
  return d.waitPaused(timeoutMs);
}

// Does nothing harmful on an empty pipeline, so open and the destructor call it unconditionally.
void CVideoPipeline::close() {
  Impl& d = *m_impl;
  if (d.pipeline) {
    // Going to NULL stops the streaming threads, so no pad handler runs while the fields below are
    // cleared.
    gst_element_set_state(d.pipeline, GST_STATE_NULL);
    gst_object_unref(d.pipeline);
  }
  d.pipeline = d.convert = d.sink = nullptr;
  {
    std::lock_guard lock(d.audioMutex);
    if (d.audioSink) gst_object_unref(d.audioSink);
    d.audioSink = nullptr;
  }
  // The next movie must not inherit this one's error or first frame.
  d.failed.store(false);
  d.hasPreroll = false;
  d.preroll = CVideoFrame();
}
