// SPDX-License-Identifier: Zlib
// Playing one file with a GStreamer playbin: prerolled first, so that a file that is no sound is
// told apart from one that is, then played to its end. No GLib main loop; the bus is only ever
// read with blocking waits. A sound decoded at once plays on the calling thread. One that plays
// in real time plays on a thread of its own while the caller sleeps, since an audio output can
// stop answering anywhere (connecting, starting, in the middle of a sound, even while the
// pipeline is being stopped), and a call into it then never returns: the caller gives it up
// after kAnswerSeconds without progress and leaves the player behind.
// May use: GStreamer, common/ and the standard library.
#include "sound/gst/gst_playback.h"

#include <gst/gst.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "common/toolkit_log.h"

namespace vantry::snd {
namespace {

// playbin's "audio" flag alone: no video, subtitles or visualisation for a sound.
constexpr guint kAudioOnly = 0x2;

// Opening and typefinding a local file takes milliseconds; this only bounds a file system that
// never answers.
constexpr GstClockTime kPrerollLimit = 30 * GST_SECOND;

// How long a vague error waits for a precise one about the same fault.
constexpr GstClockTime kFollowUpLimit = 200 * GST_MSECOND;

// One playbin, its bus and its audio output. The pipeline is stopped, which joins its streaming
// threads, and the output with it (it may never have been linked in), before any of them is
// released, on every path out of a play.
class Pipeline {
public:
    // Takes over the reference to output.
    explicit Pipeline(GstElement *output) : element(gst_element_factory_make("playbin", nullptr)), output(output) {
        if (!element) return;
        gst_object_ref_sink(element);
        bus = gst_element_get_bus(element);
        g_object_set(element, "flags", kAudioOnly, nullptr);
        if (output) g_object_set(element, "audio-sink", output, nullptr);
    }
    ~Pipeline() {
        if (element) {
            gst_element_set_state(element, GST_STATE_NULL);
            gst_object_unref(bus);
        }
        if (output) gst_element_set_state(output, GST_STATE_NULL);
        if (element) gst_object_unref(element);
        if (output) gst_object_unref(output);
    }
    Pipeline(const Pipeline &) = delete;
    Pipeline &operator=(const Pipeline &) = delete;

    GstElement *element;
    GstElement *output;
    GstBus *bus = nullptr;
};

struct MessageUnref {
    void operator()(GstMessage *message) const { gst_message_unref(message); }
};
using Message = std::unique_ptr<GstMessage, MessageUnref>;

struct Failure {
    GQuark domain;
    int code;
    bool inOutput;      // raised by the audio sink or an element inside it
    bool byTypefinder;  // raised while working out what kind of file it is
};

bool MadeBy(GstObject *object, const char *factoryName) {
    if (!GST_IS_ELEMENT(object)) return false;
    GstElementFactory *factory = gst_element_get_factory(GST_ELEMENT(object));
    return factory && g_strcmp0(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)), factoryName) == 0;
}

Failure ReadError(GstMessage *message, GstElement *sink) {
    GError *error = nullptr;
    gst_message_parse_error(message, &error, nullptr);
    GstObject *source = GST_MESSAGE_SRC(message);
    const bool inOutput = sink && (source == GST_OBJECT(sink) || gst_object_has_as_ancestor(source, GST_OBJECT(sink)));
    const Failure failure{error->domain, error->code, inOutput, MadeBy(source, "typefind")};
    g_error_free(error);
    return failure;
}

// Every error domain numbers its catch-all "failed" 1.
bool IsVague(const Failure &failure) {
    return failure.code == 1;
}

// The first error of a failed preroll, or the first precise one behind it: one fault is often
// reported twice, by the element that met it and by a bin around it, in either order.
Failure ReadPrerollError(GstMessage *first, GstBus *bus, GstElement *sink) {
    Failure failure = ReadError(first, sink);
    while (IsVague(failure) && !failure.inOutput) {
        Message next(gst_bus_timed_pop_filtered(bus, kFollowUpLimit, GST_MESSAGE_ERROR));
        if (!next) break;
        failure = ReadError(next.get(), sink);
    }
    return failure;
}

// What a failed preroll tells the student.
//   - no decoder for what the file holds, or its audio does not decode: not playable;
//   - it cannot be opened or read: the resource error's own code (3 gone, 5 cannot be opened);
//   - its kind cannot be worked out at all: 4, as the typefinder reports it;
//   - its kind is known but the file does not hold what that kind should (a header cut short,
//     an unknown WAV encoding, a broken container): 5, "wrong type", whatever the demuxer said.
// The last is one number on purpose: with every core busy, about one play in six of a WAV header
// cut short never gets wavparse's own report, only decodebin's vague "all streams without
// buffers" (decodebin seems to drop errors from an element it is still setting up).
PlayOutcome Classify(const Failure &failure) {
    if (failure.domain == GST_STREAM_ERROR &&
        (failure.code == GST_STREAM_ERROR_CODEC_NOT_FOUND || failure.code == GST_STREAM_ERROR_DECODE))
        return {PlayOutcome::kNotPlayable, 0};
    if (failure.domain == GST_CORE_ERROR && failure.code == GST_CORE_ERROR_MISSING_PLUGIN)
        return {PlayOutcome::kNotPlayable, 0};
    if (failure.domain == GST_RESOURCE_ERROR) return {PlayOutcome::kNotMedia, failure.code};
    if (failure.byTypefinder) return {PlayOutcome::kNotMedia, GST_STREAM_ERROR_TYPE_NOT_FOUND};
    return {PlayOutcome::kNotMedia, GST_STREAM_ERROR_WRONG_TYPE};
}

// A reference to a fake sink; synchronised to the clock, a sound still lasts as long as it
// would out loud.
GstElement *SilentSink(bool inRealTime) {
    GstElement *sink = gst_element_factory_make("fakesink", nullptr);
    if (!sink) return nullptr;
    gst_object_ref_sink(sink);
    g_object_set(sink, "sync", inRealTime ? TRUE : FALSE, nullptr);
    return sink;
}

// Where the sound ended, or, if the pipeline cannot say, how long the file says it is.
double PlayedSeconds(GstElement *pipeline) {
    gint64 time = -1;
    if (!gst_element_query_position(pipeline, GST_FORMAT_TIME, &time) || time < 0)
        if (!gst_element_query_duration(pipeline, GST_FORMAT_TIME, &time) || time < 0) return 0;
    return double(time) / GST_SECOND;
}

bool TakesAudio(GstElement *sink) {
    GstPad *pad = gst_element_get_static_pad(sink, "sink");
    if (!pad) return false;
    GstCaps *caps = gst_pad_query_caps(pad, nullptr);
    const bool takes = caps && !gst_caps_is_empty(caps);
    if (caps) gst_caps_unref(caps);
    gst_object_unref(pad);
    return takes;
}

using Clock = std::chrono::steady_clock;

// What a play on a thread of its own shares with the thread waiting for it. The player signs
// each time the sound shows it is moving on (an output connected, the sound prerolled, its
// position advanced); the waiter gives up once kAnswerSeconds pass without a sign. The sign is
// an atomic so that the player never waits on the waiter's lock.
class Watch {
public:
    void Sign() { lastSign.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed); }

    void Finish(PlayOutcome outcome) {
        {
            std::lock_guard hold(lock);
            finished = outcome;
        }
        ended.notify_all();
    }

    // The play's outcome, or none when its player went kAnswerSeconds without a sign.
    std::optional<PlayOutcome> Await() {
        std::unique_lock hold(lock);
        while (!finished) {
            const auto deadline = Clock::time_point(Clock::duration(lastSign.load(std::memory_order_relaxed))) +
                                  std::chrono::seconds(kAnswerSeconds);
            if (Clock::now() >= deadline) return std::nullopt;
            ended.wait_until(hold, deadline);
        }
        return finished;
    }

private:
    std::atomic<Clock::rep> lastSign{Clock::now().time_since_epoch().count()};
    std::mutex lock;
    std::condition_variable ended;
    std::optional<PlayOutcome> finished;
};

// A reference to the first audio output that connects and takes audio, or the silent sink when
// none does. The order is fixed: the sound server first (PulseAudio, or PipeWire through its
// PulseAudio service), then ALSA's default device. A probe of every output the system has can
// wander into one that never answers (a JACK server's stale lock blocked one for ever); ours
// tries no other. A server with no device behind it accepts the connection but takes no audio
// format, which would otherwise fail the sound's decoding as if the file were at fault.
GstElement *ReadyOutput(Watch &watch) {
    for (const char *name : {"pulsesink", "alsasink"}) {
        GstElement *sink = gst_element_factory_make(name, nullptr);
        if (!sink) continue;
        gst_object_ref_sink(sink);
        watch.Sign();
        if (gst_element_set_state(sink, GST_STATE_READY) != GST_STATE_CHANGE_FAILURE && TakesAudio(sink)) return sink;
        gst_element_set_state(sink, GST_STATE_NULL);
        gst_object_unref(sink);
    }
    return SilentSink(true);
}

enum class Output {
    kNone,    // decoded as fast as it goes
    kSilent,  // a silent sink on the clock
    kDevice,  // the audio output, if one answers
};

// How often a playing sound's position is read to see that it moves.
constexpr GstClockTime kProgressInterval = 250 * GST_MSECOND;

// One attempt on one output. Sets *outputFailed, and plays nothing, when the audio output failed
// while the sound was being prepared.
PlayOutcome PlayThrough(const gchar *uri, Output to, Watch &watch, bool *outputFailed) {
    Pipeline pipeline(to == Output::kNone ? SilentSink(false) : to == Output::kSilent ? SilentSink(true) : ReadyOutput(watch));
    if (!pipeline.element) return {PlayOutcome::kNotPlayable, 0};
    GstElement *sink = pipeline.output;
    g_object_set(pipeline.element, "uri", uri, nullptr);

    watch.Sign();
    if (gst_element_set_state(pipeline.element, GST_STATE_PAUSED) != GST_STATE_CHANGE_SUCCESS) {
        Message message(gst_bus_timed_pop_filtered(pipeline.bus, kPrerollLimit,
                                                    GstMessageType(GST_MESSAGE_ASYNC_DONE | GST_MESSAGE_ERROR)));
        if (!message) return {PlayOutcome::kNotMedia, GST_STREAM_ERROR_FAILED};
        if (GST_MESSAGE_TYPE(message.get()) == GST_MESSAGE_ERROR) {
            const Failure failure = ReadPrerollError(message.get(), pipeline.bus, sink);
            if (failure.inOutput && to == Output::kDevice) {
                *outputFailed = true;
                return {PlayOutcome::kPlayed, 0};
            }
            return Classify(failure);
        }
    }
    gint audioStreams = 0;
    g_object_get(pipeline.element, "n-audio", &audioStreams, nullptr);
    if (audioStreams == 0) return {PlayOutcome::kNotPlayable, 0};

    // From here on the sound is playing: an error ends it early, like the end of the file.
    watch.Sign();
    gst_element_set_state(pipeline.element, GST_STATE_PLAYING);
    for (gint64 reached = -1;;) {
        Message end(gst_bus_timed_pop_filtered(pipeline.bus, kProgressInterval,
                                                GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR)));
        if (end) break;
        gint64 position = -1;
        if (gst_element_query_position(pipeline.element, GST_FORMAT_TIME, &position) && position > reached) {
            reached = position;
            watch.Sign();
        }
    }
    return {PlayOutcome::kPlayed, 0, PlayedSeconds(pipeline.element)};
}

PlayOutcome PlayInRealTime(const gchar *uri, bool toDevice, Watch &watch) {
    bool outputFailed = false;
    PlayOutcome outcome = PlayThrough(uri, toDevice ? Output::kDevice : Output::kSilent, watch, &outputFailed);
    if (outputFailed) outcome = PlayThrough(uri, Output::kSilent, watch, &outputFailed);
    return outcome;
}

// Set once an output has been given up: later sounds play silently instead of waiting on it again.
std::atomic<bool> outputGivenUp{false};

// GLib's warnings from inside a pipeline (a WAV of 255 channels gives dozens) go to the toolkit
// log; only a fatal one also reaches standard error, as the process is about to end.
void WriteGlibDiagnostic(const gchar *domain, GLogLevelFlags level, const gchar *message, gpointer) {
    const char *kind = (level & G_LOG_LEVEL_ERROR)      ? "ERROR"
                       : (level & G_LOG_LEVEL_CRITICAL) ? "CRITICAL"
                       : (level & G_LOG_LEVEL_WARNING)  ? "WARNING"
                                                        : "message";
    gchar *line = g_strdup_printf("%s%s%s: %s\n", domain ? domain : "", domain ? " " : "", kind, message ? message : "");
    WriteToolkitDiagnostic(line);
    if (level & G_LOG_LEVEL_ERROR) std::fputs(line, stderr);
    g_free(line);
}

}  // namespace

bool BackEndPresent() {
    static std::once_flag quiet;
    std::call_once(quiet, [] { g_log_set_default_handler(WriteGlibDiagnostic, nullptr); });
    GError *error = nullptr;
    if (!gst_init_check(nullptr, nullptr, &error)) {
        g_clear_error(&error);
        return false;
    }
    GstElementFactory *factory = gst_element_factory_find("playbin");
    if (!factory) return false;
    gst_object_unref(factory);
    return true;
}

int InitializeBackEnd() {
    // Loading the plug-ins now shows a broken installation at the first sound, not halfway.
    for (const char *name : {"playbin", "fakesink"}) {
        GstElementFactory *factory = gst_element_factory_find(name);
        if (!factory) return GST_CORE_ERROR_MISSING_PLUGIN;
        GstPluginFeature *loaded = gst_plugin_feature_load(GST_PLUGIN_FEATURE(factory));
        gst_object_unref(factory);
        if (!loaded) return GST_CORE_ERROR_MISSING_PLUGIN;
        gst_object_unref(loaded);
    }
    return 0;
}

PlayOutcome PlayFile(const std::string &path, Timing timing) {
    GError *error = nullptr;
    std::unique_ptr<gchar, decltype(&g_free)> uri(gst_filename_to_uri(path.c_str(), &error), g_free);
    if (!uri) {
        const int code = error->code;
        g_error_free(error);
        return {PlayOutcome::kNotMedia, code};
    }
    if (timing == Timing::kAtOnce) {
        Watch unwatched;
        bool outputFailed = false;
        return PlayThrough(uri.get(), Output::kNone, unwatched, &outputFailed);
    }
    // The player owns its pipeline and ends it itself; one that never comes back from an output
    // is left behind, holding nothing of ours but the watch they share.
    auto watch = std::make_shared<Watch>();
    std::thread([watch, uri = std::string(uri.get()), toDevice = !outputGivenUp.load()] {
        watch->Finish(PlayInRealTime(uri.c_str(), toDevice, *watch));
    }).detach();
    if (std::optional<PlayOutcome> outcome = watch->Await()) return *outcome;
    outputGivenUp = true;
    return {PlayOutcome::kNoAnswer, 0};
}

}  // namespace vantry::snd
