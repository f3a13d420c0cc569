#pragma once
#include <QString>
#include <QUrl>
#include <string>
#include <vector>

namespace pulsaro {

// An internet shortcut file: its caption (the file name without extension) and its address.
struct TWebLink {
    QString Caption;
    QUrl Url;
};

// The address of an internet shortcut file (INI-like, "URL=..." in any section), or an empty URL
// when it has none or when it is not a web address: only http and https with a host are taken,
// so that a shortcut cannot open local files or scripts.
QUrl ReadWebLink(const std::string& fileName);

// The "*.url" files of `folder` with a web address, sorted by file name.
std::vector<TWebLink> ReadWebLinks(const std::string& folder);

} // namespace pulsaro
