/*
 * Packs a message format and its arguments into one string, and later unpacks and fills it.
 * Arguments are split at every separator after the first one, and FillFormat puts each in where %N
 * stands, copying the rest of the format as it is.
 */
#include "platform/Texts.h"

#include <vector>

namespace pulsaro {

std::string TextWithArgs(const char* format, std::initializer_list<std::string> args) {
    std::string text = format;
    for (const std::string& a : args) {
        text += kTextArgSeparator;
        // A separator inside an argument (a hostile file name) would split it: shown as a blank.
        for (const char c : a) text += c == kTextArgSeparator ? ' ' : c;
    }
    return text;
}

namespace {

std::string FillFormat(const std::string& format, const std::string* args, size_t count) {
    std::string result;
    result.reserve(format.size());
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '%' && i + 1 < format.size() && format[i + 1] >= '1' && format[i + 1] <= '9') {
            // One or two digits: %1 .. %99.
            size_t n = size_t(format[i + 1] - '0'), digits = 1;
            // A second digit counts only when the two-digit number still names an argument: with 3
            // arguments, "%12" becomes the first argument followed by "2".
            if (i + 2 < format.size() && format[i + 2] >= '0' && format[i + 2] <= '9' &&
                n * 10 + size_t(format[i + 2] - '0') <= count) {
                n = n * 10 + size_t(format[i + 2] - '0');
                digits = 2;
            }
            // Past the last argument, as %7 with two arguments, the percent sign is copied and the
            // digits follow as plain text.
            if (n <= count) {
                result += args[n - 1];
                i += digits;
                continue;
            }
        }
        result += c;
    }
    return result;
}

} // namespace

std::string FilledText(const std::string& text) {
    const size_t first = text.find(kTextArgSeparator);
    if (first == std::string::npos) return text;
    std::vector<std::string> args;
    for (size_t start = first + 1;;) {
        const size_t end = text.find(kTextArgSeparator, start);
        args.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return FillFormat(text.substr(0, first), args.data(), args.size());
}

} // namespace pulsaro
