#pragma once
// Texts marked here reach the user through the windows, which show them translated.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

#include <initializer_list>
#include <string>

namespace pulsaro {

// Separates a message's format from its arguments (the ASCII unit separator).
inline constexpr char kTextArgSeparator = '\x1F';

// A message built from parts: the English format (with %1, %2 ... where the arguments go) and
// the arguments, joined by kTextArgSeparator, so that a window can translate the format alone
// and put the arguments in afterwards.
std::string TextWithArgs(const char* format, std::initializer_list<std::string> args);

// Puts the arguments into the format of a TextWithArgs text ("%1" is the first argument, "%%"
// is kept as it is, a placeholder without its argument stays); a text without arguments is
// returned unchanged. Arguments are put in once: a "%2" inside an argument stays as it is.
std::string FilledText(const std::string& text);

} // namespace pulsaro
