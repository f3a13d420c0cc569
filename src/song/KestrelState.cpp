/*
 * Defines the Kestrel synth's parameter table as a constant that is only read, and fills a state
 * with its defaults. KestrelDefaults copies entry i's Default into Params[i]. The table's order is
 * therefore the order of Params, and inserting an entry shifts every later parameter.
 */
#include "song/KestrelState.h"

#include "platform/Texts.h"

namespace pulsaro {

// The names are marked with QT_TRANSLATE_NOOP in the "Pulsaro" context. They are stored
// untranslated and have to be translated where they are shown. Reserved entries hold only zeros
// and an empty name, which keeps the later entries at their positions.
const std::array<TKestrelParamInfo, kKestrelParamCount> KestrelParamInfo = {{
    {-12, 12, 0, QT_TRANSLATE_NOOP("Pulsaro", "Osc 1 coarse")},          // 259
    {-12, 12, 0, QT_TRANSLATE_NOOP("Pulsaro", "Osc 2 coarse")},          // 260
    {-128, 128, 0, QT_TRANSLATE_NOOP("Pulsaro", "Osc 1 fine")},          // 261
    {-128, 128, 0, QT_TRANSLATE_NOOP("Pulsaro", "Osc 2 fine")},          // 262
    {0, 256, 0, QT_TRANSLATE_NOOP("Pulsaro", "Osc 1 pulse width")},      // 263
    {0, 256, 0, QT_TRANSLATE_NOOP("Pulsaro", "Osc 2 pulse width")},      // 264
    {0, 1, 0, QT_TRANSLATE_NOOP("Pulsaro", "Synchronize osc 1 & 2")},    // 265
    {0, 0, 0, ""},                         // 266 reserved
    {0, 4, 0, QT_TRANSLATE_NOOP("Pulsaro", "Osc 1 shape")},              // 267
    {0, 4, 0, QT_TRANSLATE_NOOP("Pulsaro", "Osc 2 shape")},              // 268
    {0, 4, 0, QT_TRANSLATE_NOOP("Pulsaro", "Filter type")},              // 269
    {0, 256, 128, QT_TRANSLATE_NOOP("Pulsaro", "Osc mix")},              // 270
    {0, 1, 0, QT_TRANSLATE_NOOP("Pulsaro", "Distortion type")},          // 271
    {0, 128, 0, QT_TRANSLATE_NOOP("Pulsaro", "Distortion amount")},      // 272
    {0, 10, 5, QT_TRANSLATE_NOOP("Pulsaro", "Distortion threshold")},    // 273
    {0, 128, 64, QT_TRANSLATE_NOOP("Pulsaro", "Filter cutoff")},         // 274
    {0, 128, 64, QT_TRANSLATE_NOOP("Pulsaro", "Filter resonance")},      // 275 (128 - 64 stored)
    {0, 256, 96, QT_TRANSLATE_NOOP("Pulsaro", "Filter env amount")},     // 276
    {0, 256, 0, QT_TRANSLATE_NOOP("Pulsaro", "LFO amount")},             // 277
    {0, 100, 0, QT_TRANSLATE_NOOP("Pulsaro", "LFO speed")},              // 278
    {0, 3, 2, QT_TRANSLATE_NOOP("Pulsaro", "LFO target")},               // 279
    {0, 1, 0, QT_TRANSLATE_NOOP("Pulsaro", "LFO shape")},                // 280
    {0, 0, 0, ""},                         // 281 reserved
    {0, 0, 0, ""},                         // 282 reserved
    {0, 0, 0, ""},                         // 283 reserved
    {0, 0, 0, ""},                         // 284 reserved
    {0, 256, 0, QT_TRANSLATE_NOOP("Pulsaro", "FM (1›2)")},          // 285
    {0, 256, 0, QT_TRANSLATE_NOOP("Pulsaro", "Ring modulation")},        // 286
    {0, 100, 25, QT_TRANSLATE_NOOP("Pulsaro", "Attack")},                // 287
    {0, 100, 0, QT_TRANSLATE_NOOP("Pulsaro", "Decay")},                  // 288
    {0, 100, 0, QT_TRANSLATE_NOOP("Pulsaro", "Release")},                // 289
    {0, 100, 0, QT_TRANSLATE_NOOP("Pulsaro", "Sustain")},                // 290
    {0, 100, 0, QT_TRANSLATE_NOOP("Pulsaro", "Sustain level")},          // 291
    {0, 256, 224, QT_TRANSLATE_NOOP("Pulsaro", "Step gate")},            // 292
    {0, 128, 0, QT_TRANSLATE_NOOP("Pulsaro", "Delay gain")},             // 293
}};

// Overwrites parameters 0 to kKestrelParamCount - 1 with the table's defaults, so none of these
// keeps an earlier value. A reserved entry gives 0, since all its numbers are zero.
void KestrelDefaults(TKestrelState& state) {
    for (int i = 0; i < kKestrelParamCount; ++i) state.Params[i] = KestrelParamInfo[i].Default;
}

} // namespace pulsaro
