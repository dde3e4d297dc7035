/*
 * Decodes sound and video from bytes in memory with FFmpeg. Track opens the container over its own
 * read and seek callbacks and hands out the frames of one stream. DecodeSound drains a track
 * through a resampler into 16-bit samples, while VideoDecoder holds one picture to show and one
 * decoded ahead, whose time says when to move on. A track has to be opened successfully before its
 * stream or frames are used, and the bytes must outlast it.
 */
#include "platform/media/media_decoder.h"

#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "platform/graphics/resources/picture.h"

namespace Engine {
namespace {

/// Self-contained formats only: a playlist could make the library open other files or addresses.
constexpr const char* kFormats = "wav,mp3,ogg,mov,matroska";
constexpr int kReadBufferSize = 16 * 1024;
/// A small file can decode to hours of silence.
constexpr size_t kMaxSoundFrames = size_t{Sound::kRate} * 60 * 20;
// Stands in for a picture's duration when the stream states no usable frame rate.
constexpr double kFallbackPictureSeconds = 1.0 / 25;

// FFmpeg's free functions take the address of a pointer so that they can null it. A deleter is
// handed the pointer itself, so the address of this local copy is passed on.
template <auto Free>
struct FreeByAddress {
  template <class T>
  void operator()(T* value) const {
    Free(&value);
  }
};
template <class T, auto Free>
using Owned = std::unique_ptr<T, FreeByAddress<Free>>;
using Frame = Owned<AVFrame, av_frame_free>;

// Freeing the context does not free its buffer. The buffer is taken from the context because
// FFmpeg may have replaced the one it was given.
void FreeInput(AVIOContext** input) {
  av_freep(&(*input)->buffer);
  avio_context_free(input);
}

void FreeScaler(SwsContext** scaler) { sws_freeContext(*scaler); }

Failure Because(std::string_view what, int code) {
  char reason[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, reason, sizeof(reason));
  return Fail("{}: {}", what, reason);
}

/// Decodes one track of a file, frame by frame.
class Track {
 public:
  Result<> Open(ByteSpan file, AVMediaType type) {
    // The log level is global to FFmpeg, so this quiets it for the whole process.
    av_log_set_level(AV_LOG_QUIET);
    file_ = ByteReader(file);
    auto* buffer = static_cast<uint8_t*>(av_malloc(kReadBufferSize));
    // The context keeps the address of file_, so a Track must stay where it is once opened.
    input_.reset(avio_alloc_context(buffer, kReadBufferSize, 0, &file_, Read, nullptr, Seek));
    AVFormatContext* format = avformat_alloc_context();
    format->pb = input_.get();
    format->format_whitelist = av_strdup(kFormats);
    // On failure this call frees the format context itself, so format_ takes ownership only after
    // it succeeds.
    if (const int code = avformat_open_input(&format, "", nullptr, nullptr); code < 0)
      return Because("no media file", code);
    format_.reset(format);
    if (const int code = avformat_find_stream_info(format, nullptr); code < 0)
      return Because("damaged media file", code);

    const AVCodec* codec = nullptr;
    // Picks the stream the library ranks best among those of this type that have a decoder. On
    // failure index_ holds the negative error code.
    index_ = av_find_best_stream(format, type, -1, -1, &codec, 0);
    if (index_ < 0) return Because(fmt::format("no {} track", av_get_media_type_string(type)), index_);
    codec_.reset(avcodec_alloc_context3(codec));
    avcodec_parameters_to_context(codec_.get(), Stream().codecpar);
    codec_->pkt_timebase = Stream().time_base;
    // Limits the area, not each side: a picture twice kMaxSide wide and half as high still passes.
    // Widening first keeps the product from overflowing an int.
    codec_->max_pixels = int64_t{Picture::kMaxSide} * Picture::kMaxSide;
    if (const int code = avcodec_open2(codec_.get(), codec, nullptr); code < 0) return Because("unusable codec", code);
    return {};
  }

  const AVStream& Stream() const { return *format_->streams[index_]; }

  /// False at the end of the track.
  Result<bool> Next(AVFrame& frame) {
    int code = 0;
    // The decoder asks for input with EAGAIN. Packets of other tracks are dropped, which leaves
    // the code at 0 and asks again. When reading yields no more, a null packet makes the decoder
    // give up the frames it held back, and then report the end.
    while ((code = avcodec_receive_frame(codec_.get(), &frame)) == AVERROR(EAGAIN)) {
      const bool more = av_read_frame(format_.get(), packet_.get()) >= 0;
      code = more && packet_->stream_index != index_
                 ? 0
                 : avcodec_send_packet(codec_.get(), more ? packet_.get() : nullptr);
      av_packet_unref(packet_.get());
      if (code < 0) break;
    }
    if (code < 0 && code != AVERROR_EOF) return Because("damaged media data", code);
    return code >= 0;
  }

 private:
  // The end has to be reported as AVERROR_EOF, since FFmpeg does not take a count of zero for it.
  static int Read(void* source, uint8_t* buffer, int size) {
    auto& file = *static_cast<ByteReader*>(source);
    const ByteSpan bytes = file.Take(std::min<size_t>(size, file.Remaining()));
    std::ranges::copy(bytes, buffer);
    return bytes.empty() ? AVERROR_EOF : static_cast<int>(bytes.size());
  }

  static int64_t Seek(void* source, int64_t offset, int whence) {
    auto& file = *static_cast<ByteReader*>(source);
    if (whence & AVSEEK_SIZE) return static_cast<int64_t>(file.Size());
    // A negative offset turns into a huge unsigned number and is refused too. An offset equal to
    // the size is allowed.
    if ((whence & ~AVSEEK_FORCE) != SEEK_SET || static_cast<size_t>(offset) > file.Size()) return AVERROR(EINVAL);
    file.Seek(offset);
    return offset;
  }

  // Members are destroyed in reverse order, so the codec and format go before the input and reader
  // beneath them.
  ByteReader file_;
  Owned<AVIOContext, FreeInput> input_;
  Owned<AVFormatContext, avformat_close_input> format_;
  Owned<AVCodecContext, avcodec_free_context> codec_;
  Owned<AVPacket, av_packet_free> packet_{av_packet_alloc()};
  int index_ = -1;
};

/// Appends a frame, or for null what the resampler still holds.
Result<> AppendResampled(SwrContext& resampler, const AVFrame* frame, Sound& sound) {
  const Frame out(av_frame_alloc());
  av_channel_layout_default(&out->ch_layout, sound.channels);
  out->sample_rate = Sound::kRate;
  out->format = AV_SAMPLE_FMT_S16;
  // The first call sets the resampler up from the two frames and allocates the output. A later
  // frame in another format is an error.
  if (const int code = swr_convert_frame(&resampler, out.get(), frame); code < 0)
    return Because("unusable sound", code);
  const auto* samples = reinterpret_cast<const int16_t*>(out->data[0]);
  // The format is packed, so the first plane holds all channels: 1024 stereo frames add 2048
  // values.
  sound.samples.insert(sound.samples.end(), samples, samples + out->nb_samples * sound.channels);
  return sound.FrameCount() <= kMaxSoundFrames ? Result<>() : Fail("the sound is too long");
}

}  // namespace

Result<Sound> DecodeSound(ByteSpan file) {
  Track track;
  if (const Result<> opened = track.Open(file, AVMEDIA_TYPE_AUDIO); !opened) return Failure{opened.Error()};
  // A file with six channels is mixed down to 2, and a stated count of 0 becomes 1.
  Sound sound{.channels = std::clamp(track.Stream().codecpar->ch_layout.nb_channels, 1, 2)};
  const Owned<SwrContext, swr_free> resampler(swr_alloc());
  const Frame frame(av_frame_alloc());

  for (bool more = true; more;) {
    const Result<bool> next = track.Next(*frame);
    if (!next) return Failure{next.Error()};
    more = *next;
    // The resampler is set up by the first frame, so if it still isn't at the end, no frame came.
    if (!more && !swr_is_initialized(resampler.get())) return Fail("the sound track is empty");
    // Here the channels are counted but not named, so the usual layout for that count is assumed,
    // such as stereo for two.
    if (more && frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
      av_channel_layout_default(&frame->ch_layout, frame->ch_layout.nb_channels);
    }
    if (const Result<> added = AppendResampled(*resampler, more ? frame.get() : nullptr, sound); !added) {
      return Failure{added.Error()};
    }
  }
  return sound;
}

// The file is declared before the track that reads from it, and so is destroyed after it.
struct VideoDecoder::State {
  Bytes file;
  Track track;
  Frame shown{av_frame_alloc()};
  Frame next{av_frame_alloc()};
  bool hasNext = false;
  double nextTime = 0;  ///< When the next picture is due; after the last one, when the video ends.
  std::optional<int64_t> firstStamp;
  Owned<SwsContext, FreeScaler> scaler;

  Result<> DecodeNext() {
    const Result<bool> decoded = track.Next(*next);
    if (!decoded) return Failure{decoded.Error()};
    hasNext = *decoded;
    if (const int64_t stamp = next->best_effort_timestamp; hasNext && stamp != AV_NOPTS_VALUE) {
      firstStamp = firstStamp.value_or(stamp);
      // Times count from the first stamp: with a time base of 1/90000, a first stamp of 9000 and a
      // present one of 18000 give 0.1 seconds.
      nextTime = (static_cast<double>(stamp) - static_cast<double>(*firstStamp)) * av_q2d(track.Stream().time_base);
    } else {
      const AVRational rate = track.Stream().avg_frame_rate;
      // Without a stamp, or past the last picture, time moves on by one picture's length, such as
      // 0.04 seconds at 25 a second. That gives the last picture its time.
      nextTime += rate.num > 0 && rate.den > 0 ? av_q2d(av_inv_q(rate)) : kFallbackPictureSeconds;
    }
    return {};
  }
};

VideoDecoder::VideoDecoder(std::unique_ptr<State> state) : state_(std::move(state)) {}
VideoDecoder::~VideoDecoder() = default;

Result<std::unique_ptr<VideoDecoder>> VideoDecoder::Open(Bytes file) {
  auto state = std::make_unique<State>();
  state->file = std::move(file);
  Result<> ready = state->track.Open(state->file, AVMEDIA_TYPE_VIDEO);
  if (ready) ready = state->DecodeNext();
  if (!ready) return Failure{ready.Error()};
  if (!state->hasNext) return Fail("the video track is empty");
  // Lets the size and picture be read before the first AdvanceTo. The same picture also stays in
  // next, so it is still reported as new when due.
  av_frame_ref(state->shown.get(), state->next.get());
  return std::unique_ptr<VideoDecoder>(new VideoDecoder(std::move(state)));
}

ByteSpan VideoDecoder::File() const { return state_->file; }
int VideoDecoder::Width() const { return state_->shown->width; }
int VideoDecoder::Height() const { return state_->shown->height; }

Result<VideoDecoder::Progress> VideoDecoder::AdvanceTo(double seconds) {
  Progress progress = Progress::Unchanged;
  // Skips pictures that are already over: with pictures due at 0, 0.04 and 0.08, a first call with
  // 0.09 shows the third and reports NewPicture once. Ended waits for a call that brings no new
  // picture.
  while (state_->hasNext && state_->nextTime <= seconds) {
    std::swap(state_->shown, state_->next);
    progress = Progress::NewPicture;
    if (const Result<> decoded = state_->DecodeNext(); !decoded) return Failure{decoded.Error()};
  }
  return progress == Progress::Unchanged && state_->nextTime <= seconds ? Progress::Ended : progress;
}

void VideoDecoder::CopyPicture(int width, int height, std::vector<Color32>& pixels) {
  constexpr size_t kScalerOverrun = 64;  // It writes whole vector registers.
  const AVFrame& frame = *state_->shown;
  pixels.resize(static_cast<size_t>(width) * height + kScalerOverrun);
  // Reuses the old scaler if sizes and format are unchanged, and otherwise frees it, so ownership
  // has to be released to the call.
  state_->scaler.reset(sws_getCachedContext(state_->scaler.release(), frame.width, frame.height,
                                            static_cast<AVPixelFormat>(frame.format), width, height, AV_PIX_FMT_RGBA,
                                            SWS_BILINEAR, nullptr, nullptr, nullptr));
  uint8_t* const planes[4] = {reinterpret_cast<uint8_t*>(pixels.data())};
  const int strides[4] = {width * static_cast<int>(sizeof(Color32))};
  if (state_->scaler) sws_scale(state_->scaler.get(), frame.data, frame.linesize, 0, frame.height, planes, strides);
}

}  // namespace Engine
