/*
 * Keeps the controller map that turns incoming controller keys into parameter ids, its line-based
 * text form and file, and the link dialog's edits to it. FromText and ToText convert between
 * Entries and "Low,High,Target" lines. Load reads at most kMaxFileBytes and passes the text to
 * FromText; Save writes ToText's output atomically. TRemoteLinkEdit finds its entry through Find
 * by Target, so only the first entry with that Target is shown, changed or removed.
 */
#include "midi/RemoteMap.h"

#include <charconv>
#include <climits>
#include <filesystem>
#include <fstream>

#include "platform/AtomicFile.h"

namespace pulsaro {

namespace {

// A whole field as a decimal int32 (optional sign), else 0.
int32_t FieldValue(std::string_view field) {
    // from_chars accepts '-' but not '+', so a leading plus is dropped first; a lone "+" then
    // leaves an empty field, which reads as 0.
    if (!field.empty() && field.front() == '+') field.remove_prefix(1);
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    // An out-of-range number, trailing text such as "12x", or an empty field all give 0.
    if (ec != std::errc() || end != field.data() + field.size() || field.empty()) return 0;
    return value;
}

// Both ranges are inclusive: an entry 5..10 overlaps the keys 10..12.
bool Overlaps(const TRemoteMapEntry& e, int32_t low, int32_t high) { return e.Low <= high && low <= e.High; }

} // namespace

bool TRemoteMap::TargetFor(const TRemoteMapEntry& e, int32_t key, int32_t selected, TParamId& target) {
    if (key < e.Low || key > e.High) return false;
    // Computed in 64 bits so the offsets cannot overflow. With Low 100, Target 2000 and key 103
    // this gives 2003; with a Target below 2^28 and channel 2 selected, 2003 + 2 x 65536 = 133075.
    int64_t t = int64_t{e.Target} + (int64_t{key} - e.Low);
    if (e.Target < kChannelParamLimit) t += int64_t{selected} * 65536;
    // A negative Target is rejected even when the sum would be positive.
    if (e.Target < 0 || t > INT32_MAX) return false;
    target = static_cast<TParamId>(t);
    return true;
}

int TRemoteMap::Find(TParamId id) const {
    for (size_t i = 0; i < Entries.size(); ++i)
        if (Entries[i].Target == id) return static_cast<int>(i);
    return -1;
}

std::string TRemoteMap::ToText() const {
    std::string text;
    for (const TRemoteMapEntry& e : Entries)
        text += std::to_string(e.Low) + ',' + std::to_string(e.High) + ',' + std::to_string(e.Target) + "\r\n";
    return text;
}

void TRemoteMap::FromText(const std::string& text) {
    Entries.clear();
    size_t pos = 0;
    while (pos < text.size() && Entries.size() < kMaxEntries) {
        size_t end = text.find('\n', pos);
        // next is taken before end is clamped, so a last line without LF ends the loop, and a
        // final LF adds no empty entry.
        const size_t next = end == std::string::npos ? text.size() : end + 1;
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        TRemoteMapEntry e;
        const size_t c1 = line.find(',');
        // With no comma, High and Target stay 0: the line "7" becomes {7, 0, 0}.
        const size_t c2 = c1 == std::string_view::npos ? c1 : line.find(',', c1 + 1);
        e.Low = FieldValue(line.substr(0, c1));
        if (c1 != std::string_view::npos) e.High = FieldValue(line.substr(c1 + 1, c2 == std::string_view::npos ? c2 : c2 - c1 - 1));
        if (c2 != std::string_view::npos) e.Target = FieldValue(line.substr(c2 + 1));
        Entries.push_back(e);
        pos = next;
    }
}

bool TRemoteMap::Load(const std::string& fileName) {
    Entries.clear();
    std::error_code ec;
    // A missing path gives true and an empty map; a path that exists but is not a regular file
    // gives false.
    if (!std::filesystem::is_regular_file(fileName, ec)) return !std::filesystem::exists(fileName, ec);
    std::ifstream in(fileName, std::ios::binary);
    if (!in) return false;
    std::string text(kMaxFileBytes, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // gcount trims the buffer to the bytes actually read, so a larger file is cut at
    // kMaxFileBytes.
    text.resize(static_cast<size_t>(in.gcount()));
    FromText(text);
    return true;
}

std::string TRemoteMap::Save(const std::string& fileName) const {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(fileName).parent_path();
    // A folder that cannot be created is not reported here; the write that follows fails and
    // reports it.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    const std::string text = ToText();
    std::string error;
    if (!WriteFileAtomically(fileName, reinterpret_cast<const uint8_t*>(text.data()), text.size(), &error))
        return error.empty() ? std::string("cannot write ") + fileName : error;
    return "";
}

// --- the link dialog ---

TRemoteLinkEdit::TRemoteLinkEdit(const TRemoteMap& map, TParamId target, int32_t range)
    : Target(target), Range(range) {
    const int i = map.Find(target);
    if (i >= 0) {
        const TRemoteMapEntry& e = map.Entries[static_cast<size_t>(i)];
        // Low holds the MIDI channel in bits 16..19 (shown 1-based) and the controller in its low
        // 16 bits. For example, Low 131082 shows channel 3, controller 10.
        Channel = ((e.Low >> 16) & 0x0F) + 1;
        Controller = e.Low & 0xFFFF;
        if (Controller > 255) Controller = -1;
    }
}

bool TRemoteLinkEdit::Incoming(int32_t midiChannel, int32_t controller, int32_t value) {
    if (!AutoDetect) return false;
    Channel = (midiChannel & 0x0F) + 1;
    Controller = controller;
    Value = value;
    return true;
}

bool TRemoteLinkEdit::Conflicts(const TRemoteMap& map) const {
    if (Controller < 0) return false;
    // High is inclusive: Range 127 covers a block of 128 keys.
    const int32_t low = RemoteKey(Channel - 1, Controller), high = low + Range;
    // The entry being edited is skipped, so its old keys never count as a conflict.
    const int own = Existing(map);
    for (size_t i = 0; i < map.Entries.size(); ++i)
        if (static_cast<int>(i) != own && Overlaps(map.Entries[i], low, high)) return true;
    return false;
}

void TRemoteLinkEdit::Accept(TRemoteMap& map) const {
    int own = Existing(map);
    if (Controller < 0) {
        if (own >= 0) map.Entries.erase(map.Entries.begin() + own);
        return;
    }
    if (own < 0) {
        map.Entries.push_back({});
        own = static_cast<int>(map.Entries.size()) - 1;
    }
    TRemoteMapEntry& e = map.Entries[static_cast<size_t>(own)];
    e.Low = RemoteKey(Channel - 1, Controller);
    e.High = e.Low + Range;
    e.Target = Target;
    if (!RemoveConflicts) return;
    // A copy, because the vector is rebuilt below. Kept entries keep their order.
    const TRemoteMapEntry mine = e;
    std::vector<TRemoteMapEntry> kept;
    for (size_t i = 0; i < map.Entries.size(); ++i)
        if (static_cast<int>(i) == own || !Overlaps(map.Entries[i], mine.Low, mine.High)) kept.push_back(map.Entries[i]);
    map.Entries = std::move(kept);
}

} // namespace pulsaro
