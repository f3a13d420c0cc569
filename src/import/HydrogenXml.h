#pragma once
#include <functional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "import/HydrogenFormat.h"

// What the Hydrogen kit and song readers share: element lookup that ignores namespace prefixes,
// numbers read in the C locale and kept in range, and the <instrumentList> both file kinds hold.

namespace pulsaro::hydrogen {

// Limits against hostile files: a kit or song is a few hundred kilobytes.
constexpr size_t kMaxXmlBytes = 64u << 20;
constexpr int kMaxInstruments = 1000;
constexpr int kMaxLayers = 1000; // per instrument, all components together
constexpr int kMaxPatterns = 10000;
constexpr int kMaxNotes = 1000000;           // in all patterns together
constexpr int kMaxSequenceEntries = 1000000; // groups and the pattern names in them together
constexpr int kMaxTicks = 192 * 64;          // the longest pattern: 64 bars of 4/4
constexpr float kMaxPitch = 60.f;            // semitones either way

// The element's name without a namespace prefix ("h2:layer" -> "layer").
const char* LocalName(const pugi::xml_node& node);
// True for an element of that local name.
bool IsElement(const pugi::xml_node& node, const char* name);
// The first child element with that local name (an empty node when none).
pugi::xml_node Child(const pugi::xml_node& node, const char* name);
// The text of that child without surrounding blanks, "" when missing.
std::string Text(const pugi::xml_node& node, const char* name);
// The node's own text without surrounding blanks.
std::string OwnText(const pugi::xml_node& node);
// True when the node has a child element of that local name.
bool Has(const pugi::xml_node& node, const char* name);

// Numbers in the C locale ("0.5"; "0,5" too, as written by some locales), surrounding blanks
// allowed; a missing, malformed, NaN or infinite value keeps `fallback`, the rest is clamped.
float Number(const pugi::xml_node& node, const char* name, float fallback, float lo, float hi);
int Integer(const pugi::xml_node& node, const char* name, int fallback, int lo, int hi);
// "true"/"false" (any case) or "1"/"0"; anything else keeps `fallback`.
bool Flag(const pugi::xml_node& node, const char* name, bool fallback);
// The pan of an instrument or note: <pan> from -1 to 1, or the older pair of channel gains
// <pan_L>/<pan_R> (equal gains are the centre, whatever their scale).
float Pan(const pugi::xml_node& node);

// Parses `xml` and returns its root element when its local name is `rootName`; false with a
// message for the user otherwise (too large, not XML; `wrongRoot` for another root).
bool ParseDocument(const std::string& xml, const char* rootName, const char* wrongRoot,
                   pugi::xml_document& document, pugi::xml_node& root, std::string* why);

// Finds a sample as written in a file: the full path when found, else "". Only regular files
// count (a device or a pipe named in a file is never opened).
using TSampleResolver =
    std::function<std::string(const std::string& written, const pugi::xml_node& instrument)>;
bool IsRegularFile(const std::string& path);

// Reads a whole file of at most `maxBytes`; false when it is missing, larger (`tooBig` set when
// given) or unreadable.
bool ReadTextFile(const std::string& path, std::string& text, size_t maxBytes = kMaxXmlBytes,
                  bool* tooBig = nullptr);

// A kit found in HydrogenKitFolders(): its own <name> (else its folder's name), the name of its
// folder and the folder.
struct TInstalledKit {
    std::string Name;
    std::string FolderName;
    std::string Folder;
};
// Every installed kit in lookup order, a name found twice included.
std::vector<TInstalledKit> ScanInstalledKits();
// The folder of the first kit named `name`, else of the first kit in a folder of that name; "".
std::string InstalledKitFolder(const std::vector<TInstalledKit>& kits, const std::string& name);

// Reads every <instrument> of an <instrumentList> (at most kMaxInstruments), in both the old
// layout (layers or one <filename> right under the instrument) and the newer one
// (<instrumentComponent>s), resolving each layer's file with `resolve`.
std::vector<THydrogenInstrument> ReadInstruments(const pugi::xml_node& list, const TSampleResolver& resolve);

} // namespace pulsaro::hydrogen
