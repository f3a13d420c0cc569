#pragma once

namespace pulsaro {

class TChannel;

// Whatever reads channels and their samples on the mixer thread (the engine's voices). The song
// calls it with MixerLock held before a channel is freed or leaves the channel list (delete,
// clear, undo), so that no voice goes on reading freed memory or sounding from a deleted channel.
class TChannelReaders {
  public:
    // Drops everything that reads `channel` or its sample.
    virtual void ForgetChannel(const TChannel& channel) = 0;
    // Drops everything that reads any channel.
    virtual void ForgetAllChannels() = 0;

  protected:
    ~TChannelReaders() = default;
};

} // namespace pulsaro
