/*
 * Wraps one LV2 plug-in instance through lilv. Create first refuses plug-ins that require unknown
 * features. Connect then sorts the ports into audio, input control, CV and atom ports and derives
 * each control's range. After that, Create instantiates the plug-in with URID mapping,
 * block-length options and the bounded-block feature, wires every non-audio port once to memory
 * owned by this object, activates it and collects the preset labels. Parameters travel as 0..1
 * fractions that SetParam and Fraction convert to port values, either linearly or logarithmically.
 * State is saved as Turtle by lilv, and loaded only after a serd pass has checked its shape. Run
 * feeds the audio in pieces no longer than kMaxBlock.
 */
#include "plugins/Lv2Plugin.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/parameters/parameters.h>
#include <lv2/presets/presets.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>
#include <serd/serd.h>

#include "platform/FloatState.h"
#include "plugins/Lv2World.h"
#include "plugins/PluginError.h"
#include "platform/Texts.h"

namespace pulsaro {

namespace {

// Kept a multiple of 8 because the buffers are vectors of uint64_t, which also gives them 8-byte
// alignment for the atom headers.
constexpr size_t kAtomBytes = 8192; // capacity of each atom port's buffer
// Subject URI written into saved state text.
constexpr const char* kStateUri = "urn:pulsaro:state";

// Required features the host satisfies: the ones it passes and those that only describe the
// plug-in.
bool Supported(const char* uri) {
    // Any required feature not in this list makes Create fail with PluginCannotCreate. The last
    // three only describe the plug-in and need nothing passed to it.
    static const char* known[] = {LV2_URID__map,           LV2_URID__unmap,
                                  LV2_OPTIONS__options,    LV2_BUF_SIZE__boundedBlockLength,
                                  LV2_CORE__hardRTCapable, LV2_CORE__inPlaceBroken,
                                  LV2_CORE__isLive};
    for (const char* k : known)
        if (std::strcmp(uri, k) == 0) return true;
    return false;
}

// Returns the fallback for a missing node or a non-numeric literal such as a string.
float NodeFloat(const LilvNode* n, float fallback) {
    return n && (lilv_node_is_float(n) || lilv_node_is_int(n)) ? lilv_node_as_float(n) : fallback;
}

// Integers are rounded to nearest and printed without decimals (2.6 gives "3"); other values get
// two decimals (0.125 prints as "0.13" or "0.12" depending on the binary value, via printf
// rounding).
std::string Number(float v, bool integer) {
    char text[32];
    if (integer)
        std::snprintf(text, sizeof text, "%ld", std::lrint(v));
    else
        std::snprintf(text, sizeof text, "%.2f", static_cast<double>(v));
    return text;
}

// What LooksLikeState finds in a Turtle text, statement by statement.
struct TStateCheck {
    // Owned by LooksLikeState, which frees it after reading. The base and prefix callbacks update
    // it as the text declares them.
    SerdEnv* Env;
    bool Bad = false;     // a syntax error or a name that is no absolute URI
    bool Preset = false;  // "a pset:Preset"
    bool Applies = false; // "lv2:appliesTo <plug-in>"
};

// The absolute URI a URI or prefixed name stands for; "" when it is none.
std::string Expand(SerdEnv* env, const SerdNode* node) {
    // The expansion resolves prefixed names and relative URIs against the environment. A result
    // without a scheme counts as no URI, e.g. "foo" with no base.
    SerdNode e = serd_env_expand_node(env, node);
    std::string uri = e.buf && serd_uri_string_has_scheme(e.buf) ? reinterpret_cast<const char*>(e.buf) : "";
    serd_node_free(&e);
    return uri;
}

// A node is acceptable when it is a blank node, a literal (with an absolute datatype if any) or a
// name that expands to an absolute URI.
bool Acceptable(SerdEnv* env, const SerdNode* node) {
    // Only URIs and prefixed names have to expand; a missing node counts as acceptable.
    if (!node || node->type == SERD_NOTHING || node->type == SERD_BLANK || node->type == SERD_LITERAL)
        return true;
    return !Expand(env, node).empty();
}

// Keeps @base declarations in the check's environment, so later relative names expand the same way
// lilv would resolve them.
SerdStatus CheckBase(void* check, const SerdNode* uri) {
    return serd_env_set_base_uri(static_cast<TStateCheck*>(check)->Env, uri);
}

SerdStatus CheckPrefix(void* check, const SerdNode* name, const SerdNode* uri) {
    return serd_env_set_prefix(static_cast<TStateCheck*>(check)->Env, name, uri);
}

// Called for each triple. It records whether the text declares a preset and names the plug-in it
// applies to.
SerdStatus CheckStatement(void* handle, SerdStatementFlags, const SerdNode*, const SerdNode* subject,
                          const SerdNode* predicate, const SerdNode* object, const SerdNode* datatype,
                          const SerdNode*) {
    auto* check = static_cast<TStateCheck*>(handle);
    if (!Acceptable(check->Env, subject) || !Acceptable(check->Env, predicate) ||
        !Acceptable(check->Env, object) ||
        (datatype && datatype->type != SERD_NOTHING && !Acceptable(check->Env, datatype))) {
        check->Bad = true;
        // SERD_SUCCESS keeps the reader going; the Bad flag alone decides the result.
        return SERD_SUCCESS;
    }
    const std::string verb = Expand(check->Env, predicate);
    // Both verb and class are compared fully expanded, so "a pset:Preset" and the spelled-out URI
    // match alike.
    if (verb == LILV_NS_RDF "type" && Expand(check->Env, object) == LV2_PRESETS__Preset) check->Preset = true;
    // A literal or blank object does not count as naming the plug-in.
    if (verb == LV2_CORE__appliesTo && (object->type == SERD_URI || object->type == SERD_CURIE))
        check->Applies = true;
    return SERD_SUCCESS;
}

// Syntax errors only set the flag. The read status is checked separately as well.
SerdStatus CheckError(void* check, const SerdError*) {
    static_cast<TStateCheck*>(check)->Bad = true;
    return SERD_SUCCESS;
}

// True when `text` is well-formed Turtle (with lilv's standard prefixes), every name in it an
// absolute URI, naming a state (a pset:Preset) and the plug-in it applies to. lilv reads a text
// without a state through a null node (a crash), and the triple store beneath it leaks a
// statement with a name it cannot expand, so text from a file is checked here first.
bool LooksLikeState(const std::string& text) {
    // The environment starts with no base, so a relative name without an @base fails to expand and
    // marks the text bad.
    TStateCheck check{serd_env_new(nullptr)};
    // The prefixes lilv declares for the texts it writes and reads.
    const std::pair<const char*, const char*> prefixes[] = {
        {"atom", LV2_ATOM_PREFIX}, {"lv2", LV2_CORE_PREFIX}, {"pset", LV2_PRESETS_PREFIX},
        {"rdf", LILV_NS_RDF},      {"rdfs", LILV_NS_RDFS},   {"state", LV2_STATE_PREFIX},
        {"xsd", LILV_NS_XSD}};
    for (const auto& [name, uri] : prefixes)
        serd_env_set_prefix_from_strings(check.Env, reinterpret_cast<const uint8_t*>(name),
                                         reinterpret_cast<const uint8_t*>(uri));
    // No end or statement-end sink is needed: only base, prefix and triple callbacks matter for
    // the check.
    SerdReader* reader =
        serd_reader_new(SERD_TURTLE, &check, nullptr, CheckBase, CheckPrefix, CheckStatement, nullptr);
    serd_reader_set_error_sink(reader, CheckError, &check);
    // Strict mode makes the reader reject invalid input rather than skip or repair it.
    serd_reader_set_strict(reader, true);
    const SerdStatus status = serd_reader_read_string(reader, reinterpret_cast<const uint8_t*>(text.c_str()));
    serd_reader_free(reader);
    serd_env_free(check.Env);
    // All four conditions must hold: read success, no bad node, a preset type and an appliesTo
    // with a URI object.
    return status == SERD_SUCCESS && !check.Bad && check.Preset && check.Applies;
}

} // namespace

// On any failure this returns null with `error` set, and the partly built object is destroyed by
// the unique_ptr. The feature check comes before Connect, and Connect comes before instantiation,
// so no instance is created for a plug-in that would be refused.
std::unique_ptr<TLv2Plugin> TLv2Plugin::Create(const LilvPlugin* plugin, int32_t blockLength, int& error) {
    TLv2World& w = TLv2World::Get();
    std::unique_ptr<TLv2Plugin> p(new TLv2Plugin);
    p->Plugin = plugin;
    p->Uri = lilv_node_as_uri(lilv_plugin_get_uri(plugin));
    p->Id = UrlUuid(p->Uri);
    LilvNode* name = lilv_plugin_get_name(plugin);
    // A plug-in without a name is shown by its URI.
    p->Name = name ? lilv_node_as_string(name) : p->Uri;
    lilv_node_free(name);

    LilvNodes* required = lilv_plugin_get_required_features(plugin);
    bool missing = false;
    LILV_FOREACH(nodes, i, required) {
        if (!Supported(lilv_node_as_uri(lilv_nodes_get(required, i)))) missing = true;
    }
    lilv_nodes_free(required);
    // Every required feature is checked before failing, but one unknown feature is enough to
    // refuse the plug-in.
    if (missing) {
        error = PluginCannotCreate;
        return nullptr;
    }
    p->InPlaceBroken = lilv_plugin_has_feature(plugin, w.InPlaceBroken);
    // Connect fills Values, Params and the port lists that the port wiring below depends on.
    if (!p->Connect(plugin, error)) return nullptr;

    p->SequenceType = w.Map(LV2_ATOM__Sequence);
    p->ChunkType = w.Map(LV2_ATOM__Chunk);
    // Out-of-range block lengths are pulled in: 0 becomes 1, and anything above kMaxBlock becomes
    // kMaxBlock.
    p->NominalBlock = std::clamp(blockLength, 1, kMaxBlock);
    const LV2_URID intType = w.Map(LV2_ATOM__Int), floatType = w.Map(LV2_ATOM__Float);
    // The option values point at members of this object, so they stay valid as long as the
    // instance does. The all-zero entry ends the list.
    p->Options = {
        {LV2_OPTIONS_INSTANCE, 0, w.Map(LV2_BUF_SIZE__minBlockLength), sizeof(int32_t), intType,
         &p->MinBlock},
        {LV2_OPTIONS_INSTANCE, 0, w.Map(LV2_BUF_SIZE__maxBlockLength), sizeof(int32_t), intType,
         &p->MaxBlock},
        {LV2_OPTIONS_INSTANCE, 0, w.Map(LV2_BUF_SIZE__nominalBlockLength), sizeof(int32_t), intType,
         &p->NominalBlock},
        {LV2_OPTIONS_INSTANCE, 0, w.Map(LV2_PARAMETERS__sampleRate), sizeof(float), floatType,
         &p->SampleRate},
        {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr},
    };
    const LV2_Feature map{LV2_URID__map, &w.MapFeature}, unmap{LV2_URID__unmap, &w.UnmapFeature},
        options{LV2_OPTIONS__options, p->Options.data()}, bounded{LV2_BUF_SIZE__boundedBlockLength, nullptr};
    const LV2_Feature* features[] = {&map, &unmap, &options, &bounded, nullptr};
    {
        TFloatGuard fp;
        // Instantiation runs plug-in code, so the guard restores the floating-point state when the
        // block ends.
        p->Instance = lilv_plugin_instantiate(plugin, 44100.0, features);
    }
    if (!p->Instance) {
        error = PluginCannotCreate;
        return nullptr;
    }
    // Every port but the audio ones is connected once, to memory of this object.
    const uint32_t ports = lilv_plugin_get_num_ports(plugin);
    // Values is indexed by port number and sized in Connect. It must not be resized after this,
    // because the plug-in keeps pointers into it. Output control ports are wired as well, and
    // their values are simply never shown.
    for (uint32_t i = 0; i < ports; ++i) {
        const LilvPort* port = lilv_plugin_get_port_by_index(plugin, i);
        if (lilv_port_is_a(plugin, port, w.ControlPort))
            lilv_instance_connect_port(p->Instance, i, &p->Values[i]);
    }
    // Every CV input reads one zeroed buffer, and every CV output writes into one shared scratch
    // buffer that nobody reads. Both are kMaxBlock long, which matches Run's longest piece.
    for (uint32_t i : p->CVIn)
        lilv_instance_connect_port(p->Instance, i, p->CVZero.data());
    for (uint32_t i : p->CVOut)
        lilv_instance_connect_port(p->Instance, i, p->CVScratch.data());
    // Atom ports stay connected to their own buffer; Run rewrites the header before each piece.
    for (TAtomBuffer& a : p->Atoms)
        lilv_instance_connect_port(p->Instance, a.Port, a.Data.data());
    {
        TFloatGuard fp;
        lilv_instance_activate(p->Instance);
    }
    // Active tells the destructor and Reactivate that a deactivate is due.
    p->Active = true;

    // Presets: their labels, in the order lilv lists them.
    LilvNodes* presets = lilv_plugin_get_related(plugin, w.PresetClass);
    // Each preset's resource is loaded so its label can be found. Presets with no label or an
    // empty label are skipped.
    LILV_FOREACH(nodes, i, presets) {
        const LilvNode* preset = lilv_nodes_get(presets, i);
        lilv_world_load_resource(w.World, preset);
        LilvNodes* labels = lilv_world_find_nodes(w.World, preset, w.RdfsLabel, nullptr);
        const LilvNode* label = labels ? lilv_nodes_get_first(labels) : nullptr;
        // Presets and PresetUris grow together, so index n names the same preset in both, and
        // SelectPreset relies on that.
        if (label && *lilv_node_as_string(label)) {
            p->Presets.push_back(lilv_node_as_string(label));
            p->PresetUris.push_back(lilv_node_as_uri(preset));
        }
        lilv_nodes_free(labels);
    }
    lilv_nodes_free(presets);
    return p;
}

// Sorts the ports; false with error 4 for a layout the host cannot connect.
bool TLv2Plugin::Connect(const LilvPlugin* plugin, int& error) {
    TLv2World& w = TLv2World::Get();
    const uint32_t ports = lilv_plugin_get_num_ports(plugin);
    // Every port gets a slot, including audio ports, so a port number indexes Values directly.
    Values.assign(ports, 0.0f);
    std::vector<float> mins(ports), maxs(ports), defs(ports);
    // lilv writes NaN where a port declares no minimum, maximum or default, and the code below
    // replaces those NaNs.
    lilv_plugin_get_port_ranges_float(plugin, mins.data(), maxs.data(), defs.data());
    for (uint32_t i = 0; i < ports; ++i) {
        const LilvPort* port = lilv_plugin_get_port_by_index(plugin, i);
        const bool input = lilv_port_is_a(plugin, port, w.InputPort);
        const bool output = lilv_port_is_a(plugin, port, w.OutputPort);
        // A port that is neither input nor output falls through to the optional-connection check
        // at the end.
        if (lilv_port_is_a(plugin, port, w.AudioPort) && (input || output)) {
            (input ? AudioIn : AudioOut).push_back(i);
        } else if (lilv_port_is_a(plugin, port, w.ControlPort) && (input || output)) {
            // Output control ports get no parameter entry, so parameter numbers count input
            // controls only, in port order.
            if (output) continue;
            TParam param;
            param.Port = i;
            LilvNode* name = lilv_port_get_name(plugin, port);
            param.Name = name ? lilv_node_as_string(name) : "";
            lilv_node_free(name);
            param.Symbol = lilv_node_as_string(lilv_port_get_symbol(plugin, port));
            // A missing minimum becomes 0.
            param.Min = std::isnan(mins[i]) ? 0.0f : mins[i];
            // A missing maximum becomes Min + 1, but at least 1: Min -5 gives Max 1, and Min 3
            // gives 4.
            param.Max = std::isnan(maxs[i]) ? std::max(param.Min + 1.0f, 1.0f) : maxs[i];
            // An empty or reversed range is widened to one unit (Min 2, Max 2 gives Max 3), so the
            // fraction division never divides by zero.
            if (!(param.Max > param.Min)) param.Max = param.Min + 1.0f;
            // A missing default falls to Min; a declared default outside the range is pulled into
            // it.
            param.Default = std::clamp(std::isnan(defs[i]) ? param.Min : defs[i], param.Min, param.Max);
            param.Integer = lilv_port_has_property(plugin, port, w.Integer) ||
                            lilv_port_has_property(plugin, port, w.Enumeration);
            param.Toggled = lilv_port_has_property(plugin, port, w.Toggled);
            // Logarithmic scaling divides by Min and takes logs of ratios, so it is only used when
            // Min is positive.
            param.Logarithmic = lilv_port_has_property(plugin, port, w.Logarithmic) && param.Min > 0.0f;
            // The unit's own symbol is preferred. Otherwise the text after the last '#' of the
            // unit URI is used, and a URI without '#' leaves the unit empty.
            if (LilvNodes* units = lilv_port_get_value(plugin, port, w.UnitsUnit)) {
                const LilvNode* unit = lilv_nodes_get_first(units);
                if (unit && lilv_node_is_uri(unit)) {
                    LilvNode* symbol = lilv_world_get(w.World, unit, w.UnitsSymbol, nullptr);
                    if (symbol)
                        param.Unit = lilv_node_as_string(symbol);
                    else if (const char* u = std::strrchr(lilv_node_as_uri(unit), '#'))
                        param.Unit = u + 1;
                    lilv_node_free(symbol);
                }
                lilv_nodes_free(units);
            }
            // Scale points keep the plug-in's listed order; ParamText returns the first one whose
            // value matches exactly.
            if (LilvScalePoints* points = lilv_port_get_scale_points(plugin, port)) {
                LILV_FOREACH(scale_points, k, points) {
                    const LilvScalePoint* sp = lilv_scale_points_get(points, k);
                    param.ScalePoints.emplace_back(NodeFloat(lilv_scale_point_get_value(sp), 0.0f),
                                                   lilv_node_as_string(lilv_scale_point_get_label(sp)));
                }
                lilv_scale_points_free(points);
            }
            // The port starts at its default, which is also what the control port is wired to at
            // instantiation.
            Values[i] = param.Default;
            Params.push_back(std::move(param));
        } else if (lilv_port_is_a(plugin, port, w.CVPort) && (input || output)) {
            (input ? CVIn : CVOut).push_back(i);
        } else if (lilv_port_is_a(plugin, port, w.AtomPort) && (input || output)) {
            // Each atom port gets a kAtomBytes buffer of uint64_t, zero-filled, along with its
            // direction.
            Atoms.push_back({i, input, std::vector<uint64_t>(kAtomBytes / 8)});
        } else if (!lilv_port_has_property(plugin, port, w.ConnectionOptional)) {
            // Any port the host does not handle and the plug-in does not mark optional makes the
            // layout unusable.
            error = PluginNoLayout;
            return false;
        }
    }
    Inputs = static_cast<int>(AudioIn.size());
    Outputs = static_cast<int>(AudioOut.size());
    // The chain supplies one or two audio arrays per side, so 0 or 3+ audio ports in either
    // direction are refused.
    if (Inputs < 1 || Inputs > 2 || Outputs < 1 || Outputs > 2) {
        error = PluginNoLayout;
        return false;
    }
    // The zero and scratch buffers are only allocated when some CV port will be connected to them.
    if (!CVIn.empty() || !CVOut.empty()) {
        CVZero.assign(kMaxBlock, 0.0f);
        CVScratch.assign(kMaxBlock, 0.0f);
    }
    return true;
}

// An object whose Create failed before instantiation has nothing to release.
TLv2Plugin::~TLv2Plugin() {
    if (!Instance) return;
    TFloatGuard fp;
    if (Active) lilv_instance_deactivate(Instance);
    lilv_instance_free(Instance);
}

// Deactivate followed by activate makes the plug-in drop its internal state, such as delay lines
// or reverb tails.
void TLv2Plugin::Reactivate() {
    TFloatGuard fp;
    if (Active) lilv_instance_deactivate(Instance);
    lilv_instance_activate(Instance);
    Active = true;
}

// Wraps the plug-in's audio processing. `in` and `out` must hold Inputs and Outputs arrays of at
// least `frames` floats each.
void TLv2Plugin::Run(float* const* in, float* const* out, int32_t frames) {
    if (!Instance) return;
    for (int32_t done = 0; done < frames;) {
        // Pieces never exceed kMaxBlock, as the bounded-block option promised. For example, frames
        // = 2·kMaxBlock + 10 runs three times: kMaxBlock, kMaxBlock and 10.
        const int32_t n = std::min(frames - done, kMaxBlock);
        // Audio ports are reconnected at each piece's offset into the caller's arrays, so each
        // piece reads and writes its own stretch of frames.
        for (int k = 0; k < Inputs; ++k)
            lilv_instance_connect_port(Instance, AudioIn[k], in[k] + done);
        for (int k = 0; k < Outputs; ++k)
            lilv_instance_connect_port(Instance, AudioOut[k], out[k] + done);
        for (TAtomBuffer& a : Atoms) {
            // Inputs get an empty sequence, outputs the whole buffer to write into.
            auto* seq = reinterpret_cast<LV2_Atom_Sequence*>(a.Data.data());
            // An input sequence is reset to empty for every piece, so the plug-in never sees
            // events from before.
            if (a.Input) {
                seq->atom.size = sizeof(LV2_Atom_Sequence_Body);
                seq->atom.type = SequenceType;
                seq->body.unit = 0;
                seq->body.pad = 0;
            } else {
                // Following the LV2 convention, an output atom's size tells the plug-in how much
                // room it has: the whole buffer minus the header. The plug-in then overwrites the
                // header with what it wrote.
                seq->atom.size = static_cast<uint32_t>(kAtomBytes - sizeof(LV2_Atom));
                seq->atom.type = ChunkType;
            }
        }
        lilv_instance_run(Instance, static_cast<uint32_t>(n));
        done += n;
    }
    // The floating-point state is restored once, after all pieces have run.
    RestoreFloatState();
}

// Parameter numbers index Params (input controls only); out-of-range numbers give empty text.
std::string TLv2Plugin::ParamName(int n) const {
    return n >= 0 && n < ParamCount() ? Params[n].Name : std::string();
}

std::string TLv2Plugin::ParamUnit(int n) const {
    return n >= 0 && n < ParamCount() ? Params[n].Unit : std::string();
}

// Gives the raw port value rather than the 0..1 fraction; an out-of-range number gives 0.
float TLv2Plugin::PortValue(int n) const {
    return n >= 0 && n < ParamCount() ? Values[Params[n].Port] : 0.0f;
}

// Exact scale-point matches win; next, toggles read "on" for any value above 0; otherwise the
// number is printed as an integer or with two decimals.
std::string TLv2Plugin::ParamText(int n) const {
    if (n < 0 || n >= ParamCount()) return {};
    const TParam& p = Params[n];
    const float v = Values[p.Port];
    for (const auto& [value, label] : p.ScalePoints)
        if (value == v) return label;
    if (p.Toggled) return v > 0.0f ? QT_TRANSLATE_NOOP("Pulsaro", "on") : QT_TRANSLATE_NOOP("Pulsaro", "off");
    return Number(v, p.Integer);
}

// Converts the current port value to its 0..1 position.
float TLv2Plugin::GetParam(int n) const {
    if (n < 0 || n >= ParamCount()) return 0.0f;
    return Fraction(n, Values[Params[n].Port]);
}

// Maps a port value to a 0..1 fraction. For example, a linear range 0..10 with value 2.5 gives
// 0.25, and a logarithmic range 20..20000 with value 632.5 gives log(31.6)/log(1000), about 0.5.
float TLv2Plugin::Fraction(int n, float value) const {
    if (n < 0 || n >= ParamCount()) return 0.0f;
    const TParam& p = Params[n];
    const float v = std::clamp(value, p.Min, p.Max); // NaN stays NaN: checked below
    float f = p.Logarithmic ? std::log(v / p.Min) / std::log(p.Max / p.Min) : (v - p.Min) / (p.Max - p.Min);
    // Rounding can push f just outside 0..1 and a NaN value gives NaN, so the result is clamped,
    // and NaN becomes 0.
    return f >= 0.0f ? std::min(f, 1.0f) : 0.0f;
}

// A linear search over the input controls. A port that is not an input control, or does not exist,
// gives -1.
int TLv2Plugin::ParamOfPort(uint32_t port) const {
    for (int n = 0; n < ParamCount(); ++n)
        if (Params[n].Port == port) return n;
    return -1;
}

// The inverse of Fraction. For example, fraction 0.5 on a logarithmic 20..20000 gives 20·1000^0.5,
// about 632.5; on a linear 0..10 it gives 5.
void TLv2Plugin::SetParam(int n, float fraction) {
    if (n < 0 || n >= ParamCount()) return;
    const TParam& p = Params[n];
    const float f = fraction >= 0.0f ? std::min(fraction, 1.0f) : 0.0f; // NaN becomes 0
    float v = p.Logarithmic ? p.Min * std::pow(p.Max / p.Min, f) : p.Min + f * (p.Max - p.Min);
    // Toggles snap to Min or Max at the halfway point. Integer ports round to nearest, and a
    // result that rounds past a bound is clamped back.
    if (p.Toggled)
        v = f >= 0.5f ? p.Max : p.Min;
    else if (p.Integer)
        v = std::nearbyint(v);
    Values[p.Port] = std::clamp(v, p.Min, p.Max);
}

// Receives one restored port value. Only float, double, int, bool and long atoms of matching size
// are accepted; anything else is ignored.
void TLv2Plugin::SetPortBySymbol(const char* symbol, const void* value, uint32_t size, uint32_t type) {
    TLv2World& w = TLv2World::Get();
    float v;
    if (type == w.Map(LV2_ATOM__Float) && size == sizeof(float))
        std::memcpy(&v, value, sizeof v);
    else if (type == w.Map(LV2_ATOM__Double) && size == sizeof(double)) {
        double d;
        std::memcpy(&d, value, sizeof d);
        v = static_cast<float>(d);
    } else if ((type == w.Map(LV2_ATOM__Int) || type == w.Map(LV2_ATOM__Bool)) && size == sizeof(int32_t)) {
        int32_t i;
        std::memcpy(&i, value, sizeof i);
        v = static_cast<float>(i);
    } else if (type == w.Map(LV2_ATOM__Long) && size == sizeof(int64_t)) {
        int64_t i;
        std::memcpy(&i, value, sizeof i);
        v = static_cast<float>(i);
    } else {
        return;
    }
    // Every input control with this symbol takes the value. A NaN value resets the port to its
    // default; other values are clamped into its range.
    for (const TParam& p : Params)
        if (p.Symbol == symbol) Values[p.Port] = std::isnan(v) ? p.Default : std::clamp(v, p.Min, p.Max);
}

// A lilv port-value callback; `self` is the TLv2Plugin that SelectPreset or LoadState passed.
void TLv2Plugin::SetPortCallback(const char* symbol, void* self, const void* value, uint32_t size,
                                 uint32_t type) {
    static_cast<TLv2Plugin*>(self)->SetPortBySymbol(symbol, value, size, type);
}

// Gives lilv the current value of each input control as a 32-bit float when state is saved.
// Unknown symbols and output controls return null, with size and type 0.
const void* TLv2Plugin::GetPortCallback(const char* symbol, void* self, uint32_t* size, uint32_t* type) {
    auto* p = static_cast<TLv2Plugin*>(self);
    for (const TParam& param : p->Params)
        if (param.Symbol == symbol) {
            *size = sizeof(float);
            *type = TLv2World::Get().Map(LV2_ATOM__Float);
            return &p->Values[param.Port];
        }
    *size = 0;
    *type = 0;
    return nullptr;
}

// Builds the preset's state from the world, where Create already loaded its resource, and restores
// it into the running instance. It returns false for a bad index or a preset lilv cannot read.
bool TLv2Plugin::SelectPreset(int index) {
    if (index < 0 || index >= static_cast<int>(PresetUris.size())) return false;
    TLv2World& w = TLv2World::Get();
    LilvNode* uri = lilv_new_uri(w.World, PresetUris[index].c_str());
    LilvState* state = lilv_state_new_from_world(w.World, &w.MapFeature, uri);
    lilv_node_free(uri);
    if (!state) return false;
    {
        TFloatGuard fp;
        // Restoring runs plug-in code as well as SetPortCallback for each stored port value.
        lilv_state_restore(state, Instance, SetPortCallback, this, 0, nullptr);
    }
    lilv_state_free(state);
    return true;
}

// Captures the plug-in's own state together with the input control values, as Turtle text. An
// empty string means lilv could not build the state.
std::string TLv2Plugin::SaveState() {
    TLv2World& w = TLv2World::Get();
    const LV2_Feature map{LV2_URID__map, &w.MapFeature}, unmap{LV2_URID__unmap, &w.UnmapFeature};
    const LV2_Feature* features[] = {&map, &unmap, nullptr};
    LilvState* state;
    {
        TFloatGuard fp;
        // POD and portable flags tell the plug-in the host stores plain, location-independent
        // data. The null directory arguments give it no file paths to save into.
        state = lilv_state_new_from_instance(Plugin, Instance, &w.MapFeature, nullptr, nullptr, nullptr,
                                             nullptr, GetPortCallback, this,
                                             LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, features);
    }
    if (!state) return {};
    // The state is written with kStateUri as its subject.
    char* text = lilv_state_to_string(w.World, &w.MapFeature, &w.UnmapFeature, state, kStateUri, nullptr);
    std::string result = text ? text : "";
    lilv_free(text);
    lilv_state_free(state);
    return result;
}

// Returns true only when the text was accepted and restored into this very plug-in.
bool TLv2Plugin::LoadState(const std::string& text) {
    // Empty, oversized and NUL-containing texts are refused before parsing. A NUL would cut the
    // text short at c_str(), so lilv would read something other than what was checked.
    if (text.empty() || text.size() > kMaxStateText || text.find('\0') != std::string::npos) return false;
    if (!LooksLikeState(text)) return false;
    TLv2World& w = TLv2World::Get();
    LilvState* state = lilv_state_new_from_string(w.World, &w.MapFeature, text.c_str());
    if (!state) return false;
    const LilvNode* owner = lilv_state_get_plugin_uri(state);
    // Valid state saved for a different plug-in URI is parsed but not applied, and the function
    // returns false.
    const bool mine = owner && Uri == lilv_node_as_uri(owner);
    if (mine) {
        const LV2_Feature map{LV2_URID__map, &w.MapFeature}, unmap{LV2_URID__unmap, &w.UnmapFeature};
        const LV2_Feature* features[] = {&map, &unmap, nullptr};
        // The guard sits in the same scope as the restore, so the floating-point state is reset
        // right after the plug-in code runs.
        TFloatGuard fp;
        lilv_state_restore(state, Instance, SetPortCallback, this, 0, features);
    }
    lilv_state_free(state);
    return mine;
}

} // namespace pulsaro
