#pragma once
#include <string>
#include <string_view>

namespace pulsaro {

// The readable text of a song's `Info`. A rich-text (RTF) stream becomes UTF-8 plain text:
// paragraphs and line breaks as "\n", tabs and table cells as "\t", hex-escaped characters of the
// Windows Western code page and \u characters decoded; font, colour and style tables, document
// information, pictures, objects and every other skippable destination are dropped. Any other
// text (the older plain form) is returned with its line ends made "\n". Trailing line ends and
// spaces are removed. The input is outside data: any bytes give some text, in time linear in the
// input's size. Any thread.
std::string RichTextToPlain(std::string_view info);

} // namespace pulsaro
