#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "import/HydrogenFormat.h"
#include "platform/TempFolder.h"
#include "platform/Texts.h"
#include "song/OpenFile.h"

namespace fs = std::filesystem;

namespace pulsaro {

namespace {

constexpr long long kMaxEntries = 100000;
constexpr size_t kMaxNameBytes = 4096;

struct TArchiveCloser {
    void operator()(archive* a) const { archive_read_free(a); }
};
using TArchive = std::unique_ptr<archive, TArchiveCloser>;

std::string ArchiveError(archive* a) {
    const char* text = a ? archive_error_string(a) : nullptr;
    return text ? text : "";
}

std::string ReadFailure(const std::string& detail) {
    return TextWithArgs(
        QT_TRANSLATE_NOOP("Pulsaro", "Error|The Hydrogen drum kit archive could not be read: %1"), {detail});
}

// The archive opened for reading (tar, compressed or not), or null with `why` set.
TArchive OpenArchive(const std::string& file, std::string& why) {
    TArchive a(archive_read_new());
    if (!a) {
        why = ReadFailure("");
        return a;
    }
    // The compressions built into the library only: the others would run an outside program.
    archive_read_support_filter_gzip(a.get());
    archive_read_support_filter_bzip2(a.get());
    archive_read_support_filter_xz(a.get());
    archive_read_support_filter_lzma(a.get());
    archive_read_support_filter_zstd(a.get());
    archive_read_support_format_tar(a.get());
    if (archive_read_open_filename(a.get(), file.c_str(), 1 << 16) != ARCHIVE_OK) {
        why = ReadFailure(ArchiveError(a.get()));
        a.reset();
    }
    return a;
}

// The entry's path inside the folder, or empty when the entry must not be unpacked: an absolute
// name, a ".." anywhere, a link, a device, a pipe. A name that is only "." or "./" gives ".".
fs::path SafeRelativePath(archive_entry* entry) {
    const char* raw = archive_entry_pathname(entry);
    if (!raw || !*raw) return {};
    const std::string name(raw);
    if (name.size() > kMaxNameBytes || name.front() == '/' || name.front() == '\\') return {};
    const auto type = archive_entry_filetype(entry);
    if ((type != AE_IFREG && type != AE_IFDIR) || archive_entry_hardlink(entry) ||
        archive_entry_symlink(entry))
        return {};
    fs::path relative;
    size_t start = 0;
    while (start <= name.size()) {
        const size_t cut = std::min(name.find_first_of("/\\", start), name.size());
        const std::string part = name.substr(start, cut - start);
        start = cut + 1;
        if (part == "..") return {};
        if (part.empty() || part == ".") continue;
        relative /= part;
    }
    return relative.empty() ? fs::path(".") : relative;
}

// True when no part of folder/relative below `folder` is a symbolic link, so that writing there
// stays inside the folder even if something put a link in it.
bool NoLinkBelow(const fs::path& folder, const fs::path& relative) {
    fs::path at = folder;
    for (const fs::path& part : relative) {
        at /= part;
        std::error_code ec;
        if (fs::is_symlink(fs::symlink_status(at, ec))) return false;
    }
    return true;
}

std::string Refusal(const std::string& name) {
    return TextWithArgs(
        QT_TRANSLATE_NOOP("Pulsaro",
                          "Error|The Hydrogen drum kit archive holds a link or an entry outside its "
                          "folder (%1): it is not opened."),
        {name});
}

// Checks every entry and adds up their declared sizes without writing anything.
bool Survey(const std::string& file, long long& total, std::string& why) {
    TArchive a = OpenArchive(file, why);
    if (!a) return false;
    archive_entry* entry = nullptr;
    long long entries = 0;
    total = 0;
    for (;;) {
        const int status = archive_read_next_header(a.get(), &entry);
        if (status == ARCHIVE_EOF) return true;
        if (status != ARCHIVE_OK && status != ARCHIVE_WARN) {
            why = ReadFailure(ArchiveError(a.get()));
            return false;
        }
        if (++entries > kMaxEntries || SafeRelativePath(entry).empty()) {
            const char* name = archive_entry_pathname(entry);
            why = Refusal(name ? name : "");
            return false;
        }
        if (archive_entry_filetype(entry) == AE_IFREG && archive_entry_size_is_set(entry))
            total += std::clamp<long long>(archive_entry_size(entry), 0, kMaxUnpackedBytes + 1);
        if (total > kMaxUnpackedBytes) return true; // refused by size; no need to read on
        if (archive_read_data_skip(a.get()) != ARCHIVE_OK) {
            why = ReadFailure(ArchiveError(a.get()));
            return false;
        }
    }
}

bool WriteEntry(archive* a, const fs::path& target, long long& budget, std::string& why) {
    auto failed = [&] {
        why = TextWithArgs(
            QT_TRANSLATE_NOOP(
                "Pulsaro", "Error|The file %1 could not be written while unpacking the Hydrogen drum kit."),
            {target.string()});
        return false;
    };
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out) return failed();
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const la_ssize_t got = archive_read_data(a, buffer.data(), buffer.size());
        if (got == 0) break;
        if (got < 0) {
            why = ReadFailure(ArchiveError(a));
            return false;
        }
        // The archive changed since it was checked, or holds more than it declared.
        budget -= got;
        if (budget < 0) {
            why = Refusal(target.filename().string());
            return false;
        }
        if (!out.write(buffer.data(), got)) return failed();
    }
    out.close();
    return out ? true : failed();
}

} // namespace

bool ExtractHydrogenArchive(const std::string& archiveFile, const std::string& folder, std::string* why) {
    std::string message;
    auto fail = [&](std::string text) {
        if (why) *why = std::move(text);
        return false;
    };
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec)) return fail(ReadFailure(folder));
    long long total = 0;
    if (!Survey(archiveFile, total, message)) return fail(message);
    const long long packed = static_cast<long long>(fs::file_size(archiveFile, ec));
    if (total > kMaxUnpackedBytes ||
        (total > kUnpackRatioFreeBytes && !ec && total / std::max(packed, 1ll) > kMaxUnpackRatio))
        return fail(TextWithArgs(
            QT_TRANSLATE_NOOP("Pulsaro",
                              "Error|This Hydrogen drum kit archive would unpack to %1 MB or more: "
                              "it is not opened."),
            {std::to_string(total >> 20)}));
    const long long free = FreeBytes(folder);
    if (free >= 0 && total > free)
        return fail(
            TextWithArgs(QT_TRANSLATE_NOOP("Pulsaro", "Error|There is not enough free space to unpack this "
                                                      "Hydrogen drum kit archive (%1 MB needed)."),
                         {std::to_string(total >> 20)}));

    // Every entry passed; the archive is read again to write them, each checked once more so that
    // a file changed in between cannot slip a link or an outside path through.
    TArchive a = OpenArchive(archiveFile, message);
    if (!a) return fail(message);
    const fs::path base(folder);
    long long budget = total;
    archive_entry* entry = nullptr;
    for (;;) {
        const int status = archive_read_next_header(a.get(), &entry);
        if (status == ARCHIVE_EOF) return true;
        if (status != ARCHIVE_OK && status != ARCHIVE_WARN) return fail(ReadFailure(ArchiveError(a.get())));
        const fs::path relative = SafeRelativePath(entry);
        const char* name = archive_entry_pathname(entry);
        if (relative.empty() || !NoLinkBelow(base, relative)) return fail(Refusal(name ? name : ""));
        if (relative == ".") continue;
        const fs::path target = base / relative;
        if (archive_entry_filetype(entry) == AE_IFDIR) {
            fs::create_directories(target, ec);
            if (!fs::is_directory(target, ec))
                return fail(TextWithArgs(
                    QT_TRANSLATE_NOOP(
                        "Pulsaro",
                        "Error|The file %1 could not be written while unpacking the Hydrogen drum kit."),
                    {target.string()}));
            continue;
        }
        if (!WriteEntry(a.get(), target, budget, message)) return fail(message);
    }
}

} // namespace pulsaro
