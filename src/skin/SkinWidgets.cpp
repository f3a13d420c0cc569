#include "skin/SkinWidgets.h"

#include <QMenuBar>
#include <QPolygon>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

#include "skin/Skin.h"
#include "ui/Theme.h"

namespace pulsaro {

namespace {
constexpr int kMaxFontPixels = 200;
constexpr const char* kHomeProperty = "skinHomeGeometry";  // a placed control's own geometry
constexpr int kShapeExtent = 1 << 14;  // the shape covers any window size
} // namespace

QFont SkinQFont(const TSkinFont& font, const QFont& base) {
    QFont result = base;
    if (!font.Name.empty()) result.setFamily(QString::fromStdString(font.Name));
    const int pixels = std::min(std::abs(font.Height), kMaxFontPixels);
    if (pixels > 0) result.setPixelSize(pixels);
    return result;
}

QColor SkinFontColor(const TSkinFont& font) {
    return ui::ColorFromBgr(static_cast<int32_t>(font.Color));
}

int ApplyControlPlaces(QWidget& root, const std::map<std::string, TSkinRect>& places) {
    const QList<QWidget*> children = root.findChildren<QWidget*>();
    // Controls placed by an earlier skin go back to where they were first.
    for (QWidget* child : children) {
        const QVariant home = child->property(kHomeProperty);
        if (!home.isValid()) continue;
        child->setGeometry(home.toRect());
        child->setProperty(kHomeProperty, QVariant());
    }
    int placed = 0;
    for (QWidget* child : children) {
        const QString name = child->objectName();
        if (name.isEmpty() || name.startsWith("qt_")) continue;  // Qt's own parts are never placed
        const auto it = places.find(name.toStdString());
        if (it == places.end()) continue;
        child->setProperty(kHomeProperty, child->geometry());
        const TSkinRect& r = it->second;
        if (r.Width >= 0 && r.Height >= 0)
            child->setGeometry(r.Left, r.Top, r.Width, r.Height);
        else
            child->move(r.Left, r.Top);
        ++placed;
    }
    return placed;
}

QRegion ShapeWithHole(const std::vector<int>& points) {
    if (points.size() < 6) return {};
    QPolygon hole;
    for (size_t i = 0; i + 1 < points.size(); i += 2) hole << QPoint(points[i], points[i + 1]);
    // Clipped to the shape's extent first: a region's cost grows with the polygon's height.
    const QRect extent(0, 0, kShapeExtent, kShapeExtent);
    if (!extent.contains(hole.boundingRect())) hole = hole.intersected(QPolygon(extent.adjusted(-1, -1, 1, 1)));
    return QRegion(extent).subtracted(QRegion(hole));
}

void SetMenuGaps(QMenuBar& bar, const std::vector<int>& gaps) {
    // A menu bar spaces its items evenly: the gaps become one spacing, their mean, so that the
    // items span the width the skin intends.
    if (gaps.empty()) {
        bar.setStyleSheet({});
        return;
    }
    long long sum = 0;
    for (const int gap : gaps) sum += std::clamp(gap, 0, kMaxMenuGap);
    const long long count = static_cast<long long>(gaps.size());
    const int spacing = static_cast<int>((sum + count / 2) / count);
    bar.setStyleSheet(QString("QMenuBar { spacing: %1px; }").arg(spacing));
}

} // namespace pulsaro
