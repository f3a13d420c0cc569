#include "song/KestrelState.h"

namespace pulsaro {

const std::array<TKestrelParamInfo, kKestrelParamCount> KestrelParamInfo = {{
    {-12, 12, 0, "Osc 1 coarse"},          // 259
    {-12, 12, 0, "Osc 2 coarse"},          // 260
    {-128, 128, 0, "Osc 1 fine"},          // 261
    {-128, 128, 0, "Osc 2 fine"},          // 262
    {0, 256, 0, "Osc 1 pulse width"},      // 263
    {0, 256, 0, "Osc 2 pulse width"},      // 264
    {0, 1, 0, "Synchronize osc 1 & 2"},    // 265
    {0, 0, 0, ""},                         // 266 reserved
    {0, 4, 0, "Osc 1 shape"},              // 267
    {0, 4, 0, "Osc 2 shape"},              // 268
    {0, 4, 0, "Filter type"},              // 269
    {0, 256, 128, "Osc mix"},              // 270
    {0, 1, 0, "Distortion type"},          // 271
    {0, 128, 0, "Distortion amount"},      // 272
    {0, 10, 5, "Distortion threshold"},    // 273
    {0, 128, 64, "Filter cutoff"},         // 274
    {0, 128, 64, "Filter resonance"},      // 275 (128 - 64 stored)
    {0, 256, 96, "Filter env amount"},     // 276
    {0, 256, 0, "LFO amount"},             // 277
    {0, 100, 0, "LFO speed"},              // 278
    {0, 3, 2, "LFO target"},               // 279
    {0, 1, 0, "LFO shape"},                // 280
    {0, 0, 0, ""},                         // 281 reserved
    {0, 0, 0, ""},                         // 282 reserved
    {0, 0, 0, ""},                         // 283 reserved
    {0, 0, 0, ""},                         // 284 reserved
    {0, 256, 0, "FM (1\u203a2)"},          // 285
    {0, 256, 0, "Ring modulation"},        // 286
    {0, 100, 25, "Attack"},                // 287
    {0, 100, 0, "Decay"},                  // 288
    {0, 100, 0, "Release"},                // 289
    {0, 100, 0, "Sustain"},                // 290
    {0, 100, 0, "Sustain level"},          // 291
    {0, 256, 224, "Step gate"},            // 292
    {0, 128, 0, "Delay gain"},             // 293
}};

void KestrelDefaults(TKestrelState& state) {
    for (int i = 0; i < kKestrelParamCount; ++i) state.Params[i] = KestrelParamInfo[i].Default;
}

} // namespace pulsaro
