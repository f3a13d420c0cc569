/*
 * Checks which shortcut files ReadWebLinks offers from a folder: only .url files, in either case,
 * whose URL entry (in either case) is an http or https address with a host. Each case is written
 * to a temporary folder, and the returned captions (file names without extension) and addresses
 * are compared with the expected ones.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "mainwindow/WebLinks.h"

namespace pulsaro {
namespace {

TEST(WebLinksTest, OnlyWebAddressesAreOffered) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = dir.path().toStdString();
    struct TCase {
        std::string file, text;
        bool offered;
    } cases[] = {
        {"Home page.url", "[InternetShortcut]\r\nURL=https://example.org/pulsaro\r\n", true},
        {"News.URL", "[InternetShortcut]\nIconIndex=0\nurl=http://example.org/news\n", true},
        {"Local.url", "[InternetShortcut]\nURL=file:///etc/passwd\n", false},
        {"Script.url", "[InternetShortcut]\nURL=javascript:alert(1)\n", false},
        {"NoHost.url", "[InternetShortcut]\nURL=http:///path\n", false},
        {"Empty.url", "[InternetShortcut]\n", false},
        {"Other.txt", "URL=https://example.org/\n", false},  // not a shortcut file
    };
    // Binary mode keeps the "\r\n" line ends as written, so both line-end styles reach the reader.
    for (const TCase& c : cases) std::ofstream(folder + "/" + c.file, std::ios::binary) << c.text;
    const std::vector<TWebLink> links = ReadWebLinks(folder);
    std::vector<std::string> offered;
    for (const TWebLink& link : links) offered.push_back(link.Caption.toStdString());
    std::vector<std::string> expected;
    for (const TCase& c : cases)
        if (c.offered) expected.push_back(std::filesystem::path(c.file).stem().string());
    // The links are expected sorted by caption: "Home page" before "News", which fixes the order
    // checked below.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(offered, expected);
    // ASSERT stops the test before links[0] and links[1] are read from a shorter vector.
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].Url.toString(), "https://example.org/pulsaro");
    EXPECT_EQ(links[1].Url.toString(), "http://example.org/news");
}

} // namespace
} // namespace pulsaro
