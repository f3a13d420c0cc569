#include <gtest/gtest.h>

#include "platform/Texts.h"

namespace pulsaro {
namespace {

TEST(Texts, FilledTextPutsEachArgumentInItsPlace) {
    struct TCase {
        std::string Text, Filled;
    } cases[] = {
        {"Error|No device.", "Error|No device."},                                    // no arguments
        {TextWithArgs("Error|Could not open %1", {"a|b.wav"}), "Error|Could not open a|b.wav"},
        {TextWithArgs("%2 before %1", {"one", "two"}), "two before one"},             // moved by a translator
        {TextWithArgs("%1 and %1", {"x"}), "x and x"},
        {TextWithArgs("%1", {"%2"}), "%2"},                                          // an argument is not filled again
        {TextWithArgs("100% of %1, %3", {"a"}), "100% of a, %3"},                     // lone % and missing argument
        {TextWithArgs("%1 empty", {""}), " empty"},
        {TextWithArgs("%10|%1", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}), "j|a"},
        {TextWithArgs("%12", {"a"}), "a2"},
        {TextWithArgs("%1 and %2", {"a\x1F" "b", "c"}), "a b and c"},                   // a separator in a name
    };
    for (const TCase& c : cases) EXPECT_EQ(FilledText(c.Text), c.Filled) << c.Text;
}

} // namespace
} // namespace pulsaro
