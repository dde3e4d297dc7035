#pragma once

namespace Quorvel::Pack {

class Context;

/// Both publish the content's files of their kind as they are, and list them in the setting asset that the client's
/// players read.
void PublishSounds(Context& context);
void PublishVideos(Context& context);

}  // namespace Quorvel::Pack
