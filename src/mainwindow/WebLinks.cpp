/*
 * Finds internet shortcut files in a folder and takes the web address from each; ReadWebLinks
 * calls ReadWebLink per file and keeps only non-empty results.
 */
#include "mainwindow/WebLinks.h"

#include <QFile>
#include <algorithm>
#include <filesystem>

namespace pulsaro {

QUrl ReadWebLink(const std::string& fileName) {
    QFile file(QString::fromStdString(fileName));
    if (!file.open(QIODevice::ReadOnly)) return {};
    while (!file.atEnd()) {
        // Each line is read up to 4096 bytes and trimmed, so indented keys still match.
        const QString line = QString::fromUtf8(file.readLine(4096)).trimmed();
        if (!line.startsWith("URL=", Qt::CaseInsensitive)) continue;
        const QUrl url(line.mid(4).trimmed(), QUrl::StrictMode);
        const QString scheme = url.scheme().toLower();
        if (url.isValid() && (scheme == "http" || scheme == "https") && !url.host().isEmpty()) return url;
        // Only the first URL= line counts: an address that fails the check ends the search with an
        // empty URL.
        return {};
    }
    return {};
}

std::vector<TWebLink> ReadWebLinks(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code ec;
    // With an error code the iterator ends at once on a missing folder, giving no links.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        std::string ext = entry.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        if (ext == ".url" && entry.is_regular_file(ec)) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    std::vector<TWebLink> links;
    for (const fs::path& file : files) {
        const QUrl url = ReadWebLink(file.string());
        if (!url.isEmpty()) links.push_back({QString::fromStdString(file.stem().string()), url});
    }
    return links;
}

} // namespace pulsaro
