#pragma once
#include <QColor>
#include <QFont>
#include <QRegion>
#include <map>
#include <string>
#include <vector>

class QMenuBar;
class QWidget;

namespace pulsaro {

struct TSkinFont;
struct TSkinRect;

// A skin's font as a Qt font, starting from `base`: the family when named, the height in pixels
// (the absolute value; 0 keeps the base size).
QFont SkinQFont(const TSkinFont& font, const QFont& base);
// A skin font's colour (stored 0x00BBGGRR).
QColor SkinFontColor(const TSkinFont& font);

// Moves every child of `root` whose objectName is a key of `places` to that place (and sizes it
// when the place gives a width and a height). Controls placed by an earlier call first return to
// their own geometry, so a new skin starts from the built-in places. Returns how many widgets were
// placed. A widget that a layout manages is placed again by its layout; only free-standing
// children keep the place.
int ApplyControlPlaces(QWidget& root, const std::map<std::string, TSkinRect>& places);

// The shape of a window with the polygon `points` (x, y pairs) cut out; an empty region (no
// shape: the whole window) when fewer than three points are given or the hole leaves nothing.
QRegion ShapeWithHole(const std::vector<int>& points);

// Spaces the menus of `bar` by a skin's gaps (one per menu after the first, in pixels, at most
// kMaxMenuGap each). The bar spaces its items evenly, so their mean is used; an empty list brings
// back the style's spacing.
constexpr int kMaxMenuGap = 400;
void SetMenuGaps(QMenuBar& bar, const std::vector<int>& gaps);

} // namespace pulsaro
