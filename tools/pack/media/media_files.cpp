/*
 * Publishes the sounds and videos of the content unchanged, and lists them in one setting asset
 * for each kind. Files are found by extension among those that nothing has claimed, so importers
 * that claim files must have run before. Each file has its name checked and its bytes decoded or
 * opened, which stops the build on a broken one; then its digest and size are recorded and the
 * bytes go to the CDN output. Without files of a kind, no setting is declared for it.
 */
#include "tools/pack/media/media_files.h"

#include <algorithm>

#include "foundation/text/text_edit.h"
#include "hosts/audio/audio_setting.h"
#include "hosts/video/video_setting.h"
#include "platform/io/digests.h"
#include "platform/media/media_decoder.h"
#include "tools/pack/context.h"
#include "tools/pack/output/bundles.h"
#include "tools/pack/source/json_fields.h"

namespace Quorvel::Pack {
namespace {

using SoundRecord = WebGLWXAudioSetting::AudioCliptem;

constexpr std::string_view kMixersFile = "mixers.json";

struct MediaFile {
  // Spelled as on disk, for reading the file and for errors.
  std::string source;
  /// Below the content folder, in lower case and without the extension.
  std::string path;
  // In lower case and with its dot, such as ".mp3".
  std::string ext;
};

// If the content folder is "content", then "content/Music/Theme.MP3" gives the path "music/theme"
// and the extension ".mp3". The 1 added to the folder's length skips the slash.
std::vector<MediaFile> FindFiles(const Context& context, std::initializer_list<std::string_view> extensions) {
  std::vector<MediaFile> found;
  for (const std::string& source : context.tree.UnclaimedFiles(SourceTree::kContentFolder)) {
    const std::string name = ToLower(source).substr(SourceTree::kContentFolder.size() + 1);
    for (const std::string_view ext : extensions) {
      if (name.ends_with(ext)) found.push_back({source, name.substr(0, name.size() - ext.size()), std::string(ext)});
    }
  }
  return found;
}

/// The name becomes a part of an address, as it is.
void CheckName(const MediaFile& file, const std::string& name, std::map<std::string, std::string>& sourceByName) {
  // In an address, # starts the fragment, ? the query and % an escape, so such a name would lead
  // elsewhere.
  if (name.find_first_of(" #%?\\") != std::string::npos) {
    throw SourceError(file.source, "the name of a sound or video may hold no blank, #, %, ? or \\");
  }
  // emplace leaves an existing entry alone, so `other` is the earlier file. Names lack the
  // extension: "a.wav" and "a.mp3" clash.
  if (const auto [other, isNew] = sourceByName.emplace(name, file.source); !isNew) {
    throw SourceError(file.source, fmt::format("{} has the name \"{}\" too", other->second, name));
  }
}

template <class Record>
void Publish(Context& context, std::string_view folder, Record& record, Bytes bytes) {
  // Digest and size are taken first, as the last line moves the bytes away.
  record.md5 = Md5Hex(bytes);
  record.size = static_cast<int32_t>(bytes.size());
  context.cdn[fmt::format("{}/{}", folder, record.FileName())] = std::move(bytes);
}

template <class Setting>
Setting& DeclareSetting(Context& context, const MediaFile& firstFile) {
  return context.assets.Declare(firstFile.source, kSettingsBundle, Setting::kAssetName).template Add<Setting>();
}

// The setting must have its mixers by now, and `sounds` must be the full list, since a sound may
// name one that comes later. An empty text means that the option is not set.
void ReadSoundOptions(Context& context, const JsonNode& options, const WebGLWXAudioSetting& setting,
                      const std::vector<MediaFile>& sounds, SoundRecord& record) {
  JsonFields fields(context, options);
  fields.Field("isUnloadNow", record.isUnloadNow);
  fields.Field("lowQualityPath", record.lowQualityPath);
  fields.Field("mixerGroup", record.mixerGroup);
  fields.Finish();

  if (!record.lowQualityPath.empty() && !std::ranges::count(sounds, record.lowQualityPath, &MediaFile::path)) {
    options.At("lowQualityPath").Fail("there is no such sound");
  }
  if (!record.mixerGroup.empty() &&
      !std::ranges::count(setting.mixerList, record.mixerGroup, &WebGLWXAudioSetting::Mixer::name)) {
    options.At("mixerGroup").Fail("{} has no such mixer", kMixersFile);
  }
}

float MeasureSound(Context& context, const MediaFile& file, ByteSpan bytes) {
  const Result<Sound> sound = DecodeSound(bytes);
  if (!sound) throw SourceError(file.source, sound.Error());
  if (sound->channels > 1) context.Warn(file.source, "the client expects mono sounds, and logs an error for this one");
  // The length in seconds. A frame holds one sample for each channel, so stereo does not count
  // double.
  return static_cast<float>(sound->FrameCount()) / Sound::kRate;
}

}  // namespace

void PublishSounds(Context& context) {
  const std::vector<MediaFile> sounds = FindFiles(context, {".wav", ".mp3"});
  if (sounds.empty()) return;

  auto& setting = DeclareSetting<WebGLWXAudioSetting>(context, sounds.front());
  // Read before the sounds, whose options are checked against this list.
  if (context.tree.Has(kMixersFile)) {
    for (const JsonNode& mixer : context.tree.ReadJson(kMixersFile).Members()) {
      setting.mixerList.push_back({mixer.Key(), static_cast<float>(mixer.Number())});
    }
  }

  std::map<std::string, std::string> names;
  for (const MediaFile& file : sounds) {
    CheckName(file, file.path, names);
    Bytes bytes = context.tree.Read(file.source);
    SoundRecord record{.path = file.path, .ext = file.ext, .length = MeasureSound(context, file, bytes)};
    if (const auto options = context.tree.ReadOptions(file.source)) {
      ReadSoundOptions(context, *options, setting, sounds, record);
    }
    Publish(context, WebGLWXAudioSetting::kFolder, record, std::move(bytes));
    // Stored after Publish, which fills in the digest and the size.
    setting.audioList.push_back(std::move(record));
  }
}

void PublishVideos(Context& context) {
  const std::vector<MediaFile> videos = FindFiles(context, {".mp4", ".webm"});
  if (videos.empty()) return;

  auto& setting = DeclareSetting<WebGLVideoSetting>(context, videos.front());
  std::map<std::string, std::string> names;
  for (const MediaFile& file : videos) {
    // A video goes by its bare file name, a sound by its whole path. So "intro/a.mp4" and
    // "end/a.webm" clash, though their folders differ.
    WebGLVideoSetting::VideoItem item{.name = std::string(FileNameOf(file.path)), .ext = file.ext};
    CheckName(file, item.name, names);
    Bytes bytes = context.tree.Read(file.source);
    // Opened just as a check; the decoder is gone before the bytes are moved.
    if (const auto video = VideoDecoder::Open(bytes); !video) throw SourceError(file.source, video.Error());
    Publish(context, WebGLVideoSetting::kFolder, item, std::move(bytes));
    setting.videoList.push_back(std::move(item));
  }
}

}  // namespace Quorvel::Pack
