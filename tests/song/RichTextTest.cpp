// The info text of a song as the info window shows it: rich-text streams read down to their
// plain text, older plain texts with their line ends made "\n", hostile streams without harm.
#include <gtest/gtest.h>

#include <string>

#include "song/RichText.h"

using namespace pulsaro;

// Each case pairs an input with the UTF-8 plain text RichTextToPlain must return. The first case
// has no rich-text header, so only its line ends are made "\n", and trailing blank lines
// disappear.
TEST(RichText, ReadsTheTextOfRichTextStreams) {
    struct TCase {
        const char* What;
        std::string In;
        std::string Out;
    };
    const TCase cases[] = {
        {"plain text, line ends of any kind", "First\r\nSecond\rThird\nFourth\r\n\r\n", "First\nSecond\nThird\nFourth"},
        {"a rich edit stream: tables dropped, code page 1252 escapes, paragraphs and tabs",
         "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}{\\colortbl ;\\red255\\green0\\blue0;}\n"
         "{\\*\\generator Riched20 5.50.99.2014;}\\viewkind4\\uc1\\pard\\cf1\\lang1036\\f0\\fs20 Caf\\'e9 ouvert\\par\n"
         "Second line\\tab x\\line y\\par\n}\n",
         "Caf\xC3\xA9 ouvert\nSecond line\tx\ny"},
        {"the high half of the code page", "{\\rtf1 \\'80 \\'93q\\'94 \\'9f}", "\xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D \xC5\xB8"},
        {"escaped braces and backslash, special symbols", "{\\rtf1 \\{a\\}\\\\ b\\~c\\_d\\-e \\emdash\\bullet}",
         "{a}\\ b\xC2\xA0" "c-de \xE2\x80\x94\xE2\x80\xA2"},
        {"\\u with its fallback character skipped", "{\\rtf1 \\u20320?\\u-10179?\\u-8704?!}",
         "\xE4\xBD\xA0\xF0\x9F\x98\x80!"},
        {"\\uc0: no fallback", "{\\rtf1\\uc0 \\u233 t}", "\xC3\xA9t"},
        {"\\uc2: a hex escape counts as one fallback character", "{\\rtf1\\uc2 \\u233\\'65\\'65x}", "\xC3\xA9x"},
        {"\\uc is scoped to its group", "{\\rtf1 {\\uc0 \\u233}\\u233?x}", "\xC3\xA9\xC3\xA9x"},
        {"a lone surrogate becomes a replacement character", "{\\rtf1 \\u-10179?x}", "\xEF\xBF\xBDx"},
        {"pictures and binary data are dropped", "{\\rtf1 a{\\pict\\pngblip 89504e47}b{\\*\\blipuid 00}\\bin4 {{{{c}", "abc"},
        {"field instructions dropped, their result kept",
         "{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"http://x\"}{\\fldrslt link}}}", "link"},
        {"an unknown destination marked ignorable is dropped", "{\\rtf1 a{\\*\\unknownthing zz{nested}}b}", "ab"},
        {"an unknown control word is ignored, its delimiting space eaten", "{\\rtf1 \\foo12 bar}", "bar"},
    };
    // The case description goes into the failure message, so a failure names the case that broke.
    for (const TCase& c : cases) EXPECT_EQ(RichTextToPlain(c.In), c.Out) << c.What;
}

TEST(RichText, HostileStreamsGiveTextWithoutHarm) {
    // 100000 nested groups go past what the reader keeps, so the text inside them is dropped while
    // the text around them survives.
    const std::string deep = std::string(100000, '{') + "lost" + std::string(100000, '}');
    struct TCase {
        const char* What;
        std::string In;
        std::string Out;
    };
    const TCase cases[] = {
        {"deeper than the reader keeps: that text is dropped", "{\\rtf1 a" + deep + "b}", "ab"},
        {"more closing braces than opening ones", "{\\rtf1 a}}}}b}", "ab"},
        {"unclosed groups", "{\\rtf1 {{{a", "a"},
        {"ends inside a hex escape", "{\\rtf1 a\\'4", "a4"},
        {"a broken hex escape", "{\\rtf1 a\\'zzb}", "azzb"},
        {"ends after a backslash", "{\\rtf1 a\\", "a"},
        {"huge numbers", "{\\rtf1\\uc99999999999 \\u99999999999999999999 x\\bin99999999999999999}", "\xEF\xBF\xBF"},
        {"a negative binary length", "{\\rtf1 \\bin-5 x}", "x"},
        {"a control word longer than 32 letters", "{\\rtf1 \\" + std::string(40, 'a') + " x}", "aaaaaaaa x"},
        {"NUL bytes", std::string("{\\rtf1 a\0b}", 11), "ab"},
        {"only the magic", "{\\rtf", ""},
        {"empty", "", ""},
    };
    for (const TCase& c : cases) EXPECT_EQ(RichTextToPlain(c.In), c.Out) << c.What;
}
