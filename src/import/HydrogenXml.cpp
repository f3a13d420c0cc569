/*
 * Turns Hydrogen XML into plain values. It provides element lookup that ignores namespace
 * prefixes, number, flag and pan readers that fall back and clamp, the document check both readers
 * start from, and the instrument list reader. ReadInstruments walks the <instrument> elements up
 * to kMaxInstruments. For each one it reads the fields, collects the layers, passes each layer's
 * file through the caller's resolver, and picks one found layer as the channel's single sample. A
 * missing field, or text that isn't wholly a number, gives that field's fallback.
 */
#include "import/HydrogenXml.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string_view>

#include "platform/Texts.h"

namespace fs = std::filesystem;

namespace pulsaro::hydrogen {

namespace {

// Only space, tab, CR and LF count as blank.
std::string_view Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The whole text as a finite number; false for anything else.
bool ParseReal(std::string_view text, double& value) {
    // Accepts a leading '+', which from_chars rejects, and a decimal comma when there is no point:
    // "0,5" reads as 0.5, while "1.000,5" keeps its comma and fails. Texts over 64 characters are
    // refused, and "inf" or "nan" fail the finiteness check.
    text = Trimmed(text);
    if (text.empty() || text.size() > 64) return false;
    std::string copy(text);
    if (copy.front() == '+') copy.erase(0, 1);
    if (copy.find('.') == std::string::npos) std::replace(copy.begin(), copy.end(), ',', '.');
    double parsed = 0;
    const auto [end, error] = std::from_chars(copy.data(), copy.data() + copy.size(), parsed);
    if (error != std::errc() || end != copy.data() + copy.size() || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

// The layer a single-sample channel plays: among the layers whose file was found, the first that
// covers the usual note velocity, else the one nearest to it; -1 when none was found.
int PickLayer(const std::vector<THydrogenLayer>& layers, const std::vector<bool>& found) {
    // For example, with found layers [0,0.3] and [0.9,1], the distances are 0.5 and 0.1, so the
    // second is picked. On a tie the earlier layer stays because the comparison is strict. `found`
    // must be as long as `layers`.
    constexpr float kVelocity = 0.8f;
    int nearest = -1;
    float best = std::numeric_limits<float>::max();
    for (size_t i = 0; i < layers.size(); ++i) {
        if (!found[i]) continue;
        const THydrogenLayer& layer = layers[i];
        if (layer.Min <= kVelocity && kVelocity <= layer.Max) return static_cast<int>(i);
        const float distance = std::min(std::fabs(layer.Min - kVelocity), std::fabs(layer.Max - kVelocity));
        if (distance < best) {
            best = distance;
            nearest = static_cast<int>(i);
        }
    }
    return nearest;
}

THydrogenLayer ReadLayer(const pugi::xml_node& node) {
    THydrogenLayer layer;
    layer.File = Text(node, "filename");
    layer.Min = Number(node, "min", 0.f, 0.f, 1.f);
    layer.Max = Number(node, "max", 1.f, 0.f, 1.f);
    // A reversed range is put in order so it still covers its velocities.
    if (layer.Min > layer.Max) std::swap(layer.Min, layer.Max);
    layer.Gain = Number(node, "gain", 1.f, 0.f, 5.f);
    layer.Pitch = Number(node, "pitch", 0.f, -kMaxPitch, kMaxPitch);
    return layer;
}

// The layers of the instrument's first component, or those right under it in the old layout
// (where the oldest kits name a single <filename> instead). Sets ComponentCount.
void ReadLayers(const pugi::xml_node& node, THydrogenInstrument& instrument) {
    // All components are counted only for ComponentCount; only the first one's layers are read,
    // and an instrument without components counts as one.
    int components = 0;
    int layers = 0;
    pugi::xml_node first;
    for (const pugi::xml_node& child : node.children()) {
        if (!IsElement(child, "instrumentComponent")) continue;
        if (++components == 1) first = child;
    }
    instrument.ComponentCount = std::max(components, 1);
    const pugi::xml_node holder = first ? first : node;
    for (const pugi::xml_node& child : holder.children()) {
        if (!IsElement(child, "layer")) continue;
        // Layers with an empty filename are dropped but still count toward kMaxLayers.
        if (++layers > kMaxLayers) break;
        THydrogenLayer layer = ReadLayer(child);
        if (!layer.File.empty()) instrument.Layers.push_back(std::move(layer));
    }
    // Only the old layout, with no component and no usable layer, falls back to a <filename>
    // directly under the instrument.
    if (!first && instrument.Layers.empty() && Has(node, "filename")) {
        THydrogenLayer layer;
        layer.File = Text(node, "filename");
        if (!layer.File.empty()) instrument.Layers.push_back(std::move(layer));
    }
}

THydrogenInstrument ReadInstrument(const pugi::xml_node& node, int index, const TSampleResolver& resolve) {
    THydrogenInstrument instrument;
    // A missing or unreadable id falls back to the instrument's place in the list.
    instrument.Id = Integer(node, "id", index, 0, 1000000);
    instrument.Name = Text(node, "name");
    instrument.Volume = Number(node, "volume", 1.f, 0.f, 2.f);
    instrument.Gain = Number(node, "gain", 1.f, 0.f, 5.f);
    instrument.Pan = Pan(node);
    instrument.PitchOffset = Number(node, "pitchOffset", 0.f, -kMaxPitch, kMaxPitch);
    instrument.Muted = Flag(node, "isMuted", false);
    instrument.MuteGroup = Integer(node, "muteGroup", -1, -1, 1000000);
    instrument.MidiNote = Integer(node, "midiOutNote", 36, 0, 127);
    // Only whether random pitch or any of the four effect sends is above zero is kept, not the
    // amount.
    instrument.RandomPitch = Number(node, "randomPitchFactor", 0.f, 0.f, 1.f) > 0.f;
    instrument.FilterActive = Flag(node, "filterActive", false);
    for (const char* send : {"FX1Level", "FX2Level", "FX3Level", "FX4Level"})
        if (Number(node, send, 0.f, 0.f, 10.f) > 0.f) instrument.HasEffectSends = true;
    ReadLayers(node, instrument);
    // A layer whose file can't be resolved keeps its written name and is marked unfound, so
    // PickLayer skips it.
    std::vector<bool> found(instrument.Layers.size(), false);
    for (size_t i = 0; i < instrument.Layers.size(); ++i) {
        std::string path = resolve(instrument.Layers[i].File, node);
        if (path.empty()) continue;
        instrument.Layers[i].File = std::move(path);
        found[i] = true;
    }
    const int picked = PickLayer(instrument.Layers, found);
    // When no layer was found, SampleFile stays empty.
    if (picked >= 0) instrument.SampleFile = instrument.Layers[static_cast<size_t>(picked)].File;
    return instrument;
}

} // namespace

// "h2:layer" matches "layer": the part before the last colon is ignored, not checked.
const char* LocalName(const pugi::xml_node& node) {
    const char* name = node.name();
    const char* colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

bool IsElement(const pugi::xml_node& node, const char* name) {
    return node.type() == pugi::node_element && std::strcmp(LocalName(node), name) == 0;
}

// Only the first matching child counts; when there is none, the null node returned makes the
// getters below fall back.
pugi::xml_node Child(const pugi::xml_node& node, const char* name) {
    for (const pugi::xml_node& child : node.children())
        if (IsElement(child, name)) return child;
    return {};
}

std::string Text(const pugi::xml_node& node, const char* name) {
    return OwnText(Child(node, name));
}

std::string OwnText(const pugi::xml_node& node) {
    return std::string(Trimmed(node.child_value()));
}

bool Has(const pugi::xml_node& node, const char* name) {
    return static_cast<bool>(Child(node, name));
}

// Out-of-range values are clamped rather than refused: with `hi` 2, a written 3 gives 2.
float Number(const pugi::xml_node& node, const char* name, float fallback, float lo, float hi) {
    double value = 0;
    if (!ParseReal(Child(node, name).child_value(), value)) return fallback;
    return static_cast<float>(std::clamp(value, static_cast<double>(lo), static_cast<double>(hi)));
}

// The value is truncated toward zero before clamping: "2.9" gives 2 and "-0.5" gives 0.
int Integer(const pugi::xml_node& node, const char* name, int fallback, int lo, int hi) {
    double value = 0;
    if (!ParseReal(Child(node, name).child_value(), value)) return fallback;
    return static_cast<int>(std::clamp(std::trunc(value), static_cast<double>(lo), static_cast<double>(hi)));
}

// Matching ignores case; any other text, empty included, gives `fallback`.
bool Flag(const pugi::xml_node& node, const char* name, bool fallback) {
    std::string text = Text(node, name);
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
    return fallback;
}

// A single "pan" element wins. For example, pan_L 1 and pan_R 0.5 give (0.5 - 1) / 1 = -0.5, a
// lean to the left; a missing side counts as full gain.
float Pan(const pugi::xml_node& node) {
    if (Has(node, "pan")) return Number(node, "pan", 0.f, -1.f, 1.f);
    if (!Has(node, "pan_L") && !Has(node, "pan_R")) return 0.f;
    // Channel gains: the louder side is the reference, the quieter one says how far the sound
    // leans away from it (1/1 and 0.5/0.5 are the centre, 1/0 is hard left).
    const float left = Number(node, "pan_L", 1.f, 0.f, 1.f);
    const float right = Number(node, "pan_R", 1.f, 0.f, 1.f);
    const float louder = std::max(left, right);
    if (louder <= 0.f) return 0.f;
    return std::clamp((right - left) / louder, -1.f, 1.f);
}

// The size is checked before parsing. On success `root` points into `document`, so `document` must
// outlive it, and the root's name is compared without its namespace prefix.
bool ParseDocument(const std::string& xml, const char* rootName, const char* wrongRoot,
                   pugi::xml_document& document, pugi::xml_node& root, std::string* why) {
    if (xml.size() > kMaxXmlBytes) {
        if (why)
            *why = TextWithArgs(
                QT_TRANSLATE_NOOP("Pulsaro",
                                  "Error|The file is too large to be a Hydrogen file (over %1 MB)."),
                {std::to_string(kMaxXmlBytes >> 20)});
        return false;
    }
    const pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size(), pugi::parse_default);
    if (!parsed) {
        if (why)
            *why = TextWithArgs(
                QT_TRANSLATE_NOOP("Pulsaro",
                                  "Error|The file is not readable XML (%1 at byte %2): it may be damaged."),
                {parsed.description(), std::to_string(parsed.offset)});
        return false;
    }
    root = document.document_element();
    if (!root || std::strcmp(LocalName(root), rootName) != 0) {
        if (why) *why = wrongRoot;
        return false;
    }
    return true;
}

// An empty path is false without asking the file system, and an error counts as not a file.
bool IsRegularFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

// The index passed in is the count read so far, which becomes the id fallback; instruments past
// kMaxInstruments are not read.
std::vector<THydrogenInstrument> ReadInstruments(const pugi::xml_node& list, const TSampleResolver& resolve) {
    std::vector<THydrogenInstrument> instruments;
    for (const pugi::xml_node& child : list.children()) {
        if (!IsElement(child, "instrument")) continue;
        if (static_cast<int>(instruments.size()) >= kMaxInstruments) break;
        instruments.push_back(ReadInstrument(child, static_cast<int>(instruments.size()), resolve));
    }
    return instruments;
}

} // namespace pulsaro::hydrogen
