#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "song/ParamId.h"

namespace pulsaro {

// One controller-map entry: controller keys Low..High (MIDI channel x 65536 + controller number,
// 255 for pitch bend) drive the parameters Target.. (key - Low added). A Target below 2^28 is a
// channel parameter stored for channel 0 and applied to the selected channel.
struct TRemoteMapEntry {
    int32_t Low = 0;
    int32_t High = 0;
    int32_t Target = 0;
    friend bool operator==(const TRemoteMapEntry&, const TRemoteMapEntry&) = default;
};

inline constexpr int32_t kChannelParamLimit = 268435456; // 2^28
inline int32_t RemoteKey(int32_t midiChannel, int32_t controller) { return midiChannel * 65536 + controller; }

// The controller map, in insertion order, and its file Config/MIDIRemote.map. GUI thread.
class TRemoteMap {
  public:
    std::vector<TRemoteMapEntry> Entries;

    // The parameter an entry drives for `key` with channel `selected` selected; false when the
    // entry does not cover the key or the id would not be a valid parameter name.
    static bool TargetFor(const TRemoteMapEntry& e, int32_t key, int32_t selected, TParamId& target);
    // Index of the first entry whose Target is `id`, or -1 (the menu's check mark).
    int Find(TParamId id) const;

    // The text form: "Low,High,Target" lines ended by CR LF, in map order.
    std::string ToText() const;
    // Reads the text form. Every line, even an empty one, becomes an entry; each line is split at
    // its first two commas and a field that is not a decimal int32 reads as 0. Lines end at LF
    // (a CR before it is dropped). Reading stops after kMaxEntries lines.
    void FromText(const std::string& text);
    static constexpr size_t kMaxEntries = 65536;
    static constexpr size_t kMaxFileBytes = 4u << 20; // a larger file is read up to this size

    // Loads `fileName` when it exists (else leaves the map empty). Returns false when it exists
    // but cannot be read.
    bool Load(const std::string& fileName);
    // Rewrites `fileName` atomically, creating its folder when needed. "" or the reason.
    std::string Save(const std::string& fileName) const;
};

// The model of the "MIDI remote controlling" dialog for one control (or a plug-in's block of
// 128 parameters): what it shows, what an incoming controller does to it, and what Ok does.
class TRemoteLinkEdit {
  public:
    // Step 1: shows the first entry that drives `target`, else channel 1 and no controller.
    TRemoteLinkEdit(const TRemoteMap& map, TParamId target, int32_t range);

    TParamId Target;
    int32_t Range;         // 0, or 127 for a plug-in's parameter block
    int32_t Channel = 1;   // 1..16
    int32_t Controller = -1; // -1 (none) .. 255 (pitch bend)
    int32_t Value = 0;     // the last incoming value, as shown
    bool AutoDetect = true;
    bool RemoveConflicts = false;

    // An incoming control change or pitch bend (MIDI channel 0..15). With "Auto detect" it sets
    // the channel, controller and value and returns true.
    bool Incoming(int32_t midiChannel, int32_t controller, int32_t value);
    // Whether another entry's range overlaps the chosen keys (the caption turns red).
    bool Conflicts(const TRemoteMap& map) const;
    // Ok: controller -1 removes the entry; otherwise creates (appends) or updates it, and with
    // "Remove conflicts" deletes every other entry that overlaps.
    void Accept(TRemoteMap& map) const;

  private:
    int Existing(const TRemoteMap& map) const { return map.Find(Target); }
};

} // namespace pulsaro
