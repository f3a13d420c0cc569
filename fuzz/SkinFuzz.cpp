// The skin "config.txt" reader on arbitrary bytes. Besides the sanitizers: every list stays
// within its cap, the steps shown within 1..256, and the control places within their cap.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "skin/Skin.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    pulsaro::TSkin skin;
    pulsaro::ParseSkinConfig(text, skin);
    using pulsaro::kSkinMaxListItems;
    for (size_t n : {skin.MenuSep.size(), skin.ScopeCol.size(), skin.SampleScopeCol.size(), skin.GraphCol.size(),
                     skin.MainScrollerCol.size(), skin.DefHole.size(), skin.SBCol.size(), skin.SBScrollerCol.size()})
        if (n > kSkinMaxListItems) std::abort();
    if (skin.NotesShown < 1 || skin.NotesShown > 256) std::abort();
    if (skin.Controls.size() > pulsaro::kSkinMaxControls) std::abort();
    return 0;
}
