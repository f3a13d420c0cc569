#pragma once
// Marks the core's user-visible texts for translation; the windows show them translated.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif
