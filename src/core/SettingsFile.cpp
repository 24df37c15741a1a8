/*
 * Reads key-value text into `entries` and merges them back into the file on saving. Read and Save
 * both go through ReadText, SplitLines and ParseLine, so they agree on what a line and a key are.
 * Save doesn't reuse the text from the last Read: it reads the file again, lets SavedText put the
 * entries into its lines, and hands the result to WriteReplacement. Failures on the way end in
 * `problem`, which Problem() returns.
 */
#include "core/SettingsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <vector>

#include "core/Debug.h"
#include "core/RegularFile.h"

namespace fs = std::filesystem;

namespace {

// An editor may put this before the first line; it is not part of the first key.
const char kByteOrderMark[] = "\xEF\xBB\xBF";
// sizeof counts the terminating zero too: 4 - 1 = 3 bytes.
const std::size_t kByteOrderMarkSize = sizeof kByteOrderMark - 1;
// A file the game makes itself: readable by everyone, written by its owner.
const mode_t kNewFileMode = 0644;
// Strips the file type from st_mode, which fchmod has no use for.
const mode_t kPermissionBits = 07777;
const char* const kLeftAsItWas = "the file is left as it was";

// One line as the file holds it: prefix + content + end gives its bytes back.
struct Line {
    std::string prefix;   // the byte-order mark, on the first line only
    std::string content;  // what is parsed
    std::string end;      // "\n", "\r\n", or nothing on a last line without one
};

// Cuts the text so that joining the pieces restores it exactly. "a = 1\r\nb" gives "a = 1" with
// end "\r\n", then "b" with an empty end; a final line feed starts no extra line.
std::vector<Line> SplitLines(const std::string& text) {
    const bool marked = text.compare(0, kByteOrderMarkSize, kByteOrderMark) == 0;
    std::vector<Line> lines;
    for (std::size_t start = marked ? kByteOrderMarkSize : 0; start < text.size();) {
        const std::size_t feed = text.find('\n', start);
        const std::size_t stop = feed == std::string::npos ? text.size() : feed;
        // A file saved on Windows ends its lines in "\r\n"; the "\r" is not part of the value.
        const std::size_t carriageReturn = stop > start && text[stop - 1] == '\r' ? 1 : 0;
        lines.push_back({"", text.substr(start, stop - start - carriageReturn),
                         text.substr(stop - carriageReturn, carriageReturn + (feed == std::string::npos ? 0 : 1))});
        start = feed == std::string::npos ? text.size() : feed + 1;
    }
    if (marked) {
        // A file holding nothing but the mark still needs a line to carry it, or a save would drop
        // it.
        if (lines.empty()) {
            lines.emplace_back();
        }
        lines.front().prefix = kByteOrderMark;
    }
    return lines;
}

std::string EntryLine(const std::string& key, const std::string& value) {
    // ParseLine reads a key alone on its line back as that key with an empty value.
    return value.empty() ? key : key + " = " + value;
}

void ReportOpenFailure(const std::string& contents, const std::string& path, const char* purpose) {
    std::cerr << "Error: Unable to open " << contents << " file \"" << path << "\" for " << purpose << "!" << std::endl;
}

// Saving through a symbolic link replaces the file it points at, not the link.
std::string SaveTarget(const std::string& fileName) {
    std::error_code error;
    if (fs::is_symlink(fileName, error)) {
        // canonical fails on a link that points at nothing; the link's own path is then used. The
        // error_code forms keep either call from throwing on such a failure.
        const auto target = fs::canonical(fileName, error);
        if (!error) {
            return target.string();
        }
    }
    return fileName;
}

std::string FolderOf(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    // A bare file name has no parent, and an empty path cannot be opened, so "." names the current
    // folder.
    return parent.empty() ? "." : parent.string();
}

// Closes the file when it goes, unless Close did so already.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor(descriptor) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { Close(); }
    int Get() const { return descriptor; }
    int Close() {
        const int result = descriptor >= 0 ? ::close(descriptor) : 0;
        // Reset even when close fails: the number may soon belong to another file, which a second
        // close would hit.
        descriptor = -1;
        return result;
    }

private:
    int descriptor;
};

int CreateTemporary(char* pathTemplate) {
    return ::mkostemp(pathTemplate, O_CLOEXEC);
}

int SyncFolder(const char* folder) {
    const int descriptor = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        return -1;
    }
    const int result = ::fsync(descriptor);
    // close may change errno, and the caller reports the reason fsync gave.
    const int error = errno;
    ::close(descriptor);
    errno = error;
    return result;
}

// Continues after partial writes and retries those a signal interrupted. On false, errno holds the
// reason, which the caller turns into its message.
bool WriteAll(const SettingsFile::SaveSteps& steps, int descriptor, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t result = steps.write(descriptor, text.data() + written, text.size() - written);
        if (result < 0 && errno == EINTR) {
            continue;
        }
        if (result <= 0) {
            if (result == 0) {
                // A write of 0 bytes sets no errno, so one is supplied; trying again could loop
                // forever.
                errno = EIO;
            }
            return false;
        }
        written += static_cast<std::size_t>(result);
    }
    return true;
}

}  // namespace

const SettingsFile::SaveSteps SettingsFile::kSystemSteps = {CreateTemporary, ::write, ::fsync, ::rename, SyncFolder};
const char* const SettingsFile::kTemporaryMark = ".saving";

SettingsFile::~SettingsFile() {
    if (modified) {
        modified = false;
        Save();
    }
}

std::string SettingsFile::AbsolutePath() const {
    std::error_code error;
    // Normalizing works on the text alone, so the path can be named even when no file is there.
    const fs::path absolute = fs::absolute(fileName, error).lexically_normal();
    return error ? fileName : absolute.string();
}

SettingsFile::TextRead SettingsFile::ReadText(std::string& text, std::string& reason) const {
    // Only a regular file: a FIFO here would block the game for good.
    RegularFile file;
    if (!file.Open(fileName)) {
        // Nothing at the path is the one failure a save may write through.
        const bool missing = file.Why().empty();
        // Why() starts with ": ", which is cut off because the messages here add their own
        // punctuation.
        reason = missing ? std::strerror(ENOENT) : file.Why().substr(std::string(": ").size());
        return missing ? TextRead::Missing : TextRead::Unreadable;
    }
    text.clear();
    char buffer[4096];
    for (;;) {
        const sf::Int64 count = file.read(buffer, sizeof buffer);
        if (count < 0) {
            reason = std::strerror(errno);
            return TextRead::Unreadable;
        }
        if (count == 0) {
            return TextRead::Read;
        }
        // The limit of 65536 bytes is 16 full buffers: a file of exactly that size passes, and the
        // text never grows past 17 buffers.
        text.append(buffer, static_cast<std::size_t>(count));
        // Read no further than the limit, even from a file that grows meanwhile.
        if (text.size() > kMaxBytes) {
            reason = "it is larger than " + std::to_string(kMaxBytes) + " bytes, far more than " + contents + " take";
            return TextRead::TooLarge;
        }
    }
}

bool SettingsFile::Read() {
    std::string text;
    std::string reason;
    const TextRead read = ReadText(text, reason);
    // A failed read returns before `entries` or the line numbers are touched, so the earlier
    // values stay in use.
    if (read != TextRead::Read) {
        if (read != TextRead::TooLarge) {
            ReportOpenFailure(contents, AbsolutePath(), "reading");
        }
        problem = "Couldn't read the " + contents + " file " + AbsolutePath() + ": " + reason;
        Debug::Log<SettingsFile>(problem, LogLevel::Error);
        return false;
    }
    // `entries` is not cleared along with this: values already there for keys the file lacks
    // survive, and LineOf gives 0 for them.
    lineOfKey.clear();
    int number = 0;
    for (const Line& line : SplitLines(text)) {
        ++number;
        auto [key, value] = ParseLine(line.content);
        if (!key.empty()) {
            entries[key] = value;
            lineOfKey[key] = number;
        }
    }
    // A key set earlier that the file lacks keeps its value but loses its mark as changed, so a
    // later Save does not add it to the file.
    changedKeys.clear();
    modified = false;
    problem.clear();
    return true;
}

void SettingsFile::Set(const std::string& key, const std::string& value) {
    entries[key] = value;
    // Needed for keys the file lacks; for the others SavedText finds the change by comparing
    // values.
    changedKeys.insert(key);
    modified = true;
}

void SettingsFile::Get(const std::string& key, std::string& value) const {
    const auto entry = entries.find(key);
    if (entry != entries.end()) {
        value = entry->second;
    }
}

int SettingsFile::LineOf(const std::string& key) const {
    const auto line = lineOfKey.find(key);
    return line != lineOfKey.end() ? line->second : 0;
}

bool SettingsFile::IsSeparator(char c) const {
    // "=" counts like a blank, so "up = W", "up=W" and "up W" all read the same.
    return c == '=' || std::isspace(c, locale);
}

// Splits at the first run of separators: "a = b=c" gives "a" and "b=c", and blanks at the end stay
// in the value. Blank lines, comments and lines starting with "=" give an empty key, which the
// callers skip.
std::pair<std::string, std::string> SettingsFile::ParseLine(const std::string& line) const {
    std::size_t keyStart = 0;
    while (keyStart < line.size() && std::isspace(line[keyStart], locale)) {
        ++keyStart;
    }
    // An indented "#" starts a comment too: people indent their notes.
    if (keyStart == line.size() || line[keyStart] == '#') {
        return {};
    }
    std::size_t keyEnd = keyStart;
    while (keyEnd < line.size() && !IsSeparator(line[keyEnd])) {
        ++keyEnd;
    }
    std::size_t valueStart = keyEnd;
    while (valueStart < line.size() && IsSeparator(line[valueStart])) {
        ++valueStart;
    }
    return {line.substr(keyStart, keyEnd - keyStart), line.substr(valueStart)};
}

bool SettingsFile::SavedText(std::string& text, std::string& reason) const {
    std::string existing;
    text.clear();
    const TextRead read = ReadText(existing, reason);
    if (read != TextRead::Read) {
        // Writing the entries alone over a file that exists but can't be read would lose its
        // comments and unknown lines, so only absence lets the save go on.
        if (read != TextRead::Missing) {
            return false;
        }
        for (const auto& [key, value] : entries) {
            text += EntryLine(key, value) + "\n";
        }
        return true;
    }
    const std::vector<Line> lines = SplitLines(existing);
    std::vector<std::pair<std::string, std::string>> parsed;
    // The line that counts for each key: the last.
    std::map<std::string, std::size_t> lastLine;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        parsed.push_back(ParseLine(lines[i].content));
        if (!parsed[i].first.empty()) {
            lastLine[parsed[i].first] = i;
        }
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& [key, value] = parsed[i];
        const auto entry = key.empty() ? entries.end() : entries.find(key);
        // With "up = W" then "up = E" in the file and "R" in `entries`, only the second line
        // becomes "up = R". The comparison is with the file as it is now, so an edit made since
        // the last Read to a key in `entries` is overwritten. at() cannot throw, as the loop above
        // recorded each non-empty key.
        const bool changed = entry != entries.end() && lastLine.at(key) == i && entry->second != value;
        text += lines[i].prefix + (changed ? EntryLine(key, entry->second) : lines[i].content) + lines[i].end;
    }
    // A setting changed in the game that the user's file never had.
    for (const std::string& key : changedKeys) {
        const auto entry = entries.find(key);
        // Keys with a line of their own were dealt with above; adding them again would duplicate
        // them.
        if (entry == entries.end() || lastLine.count(key)) {
            continue;
        }
        // Without this the new entry would run on from a last line that has no line feed.
        if (!text.empty() && text.back() != '\n') {
            text += '\n';
        }
        text += EntryLine(key, entry->second) + "\n";
    }
    return true;
}

bool SettingsFile::ReadOnly() const {
    const std::string target = SaveTarget(fileName);
    struct stat status {};
    // A missing file is not read-only: Save may create it.
    if (::stat(target.c_str(), &status) != 0) {
        return false;
    }
    // The owner's bit is tested by itself because access grants root writing whatever the mode
    // says.
    return (status.st_mode & S_IWUSR) == 0 || ::access(target.c_str(), W_OK) != 0;
}

bool SettingsFile::SaveFailed(const std::string& step, const std::string& reason, const std::string& outcome) {
    problem = "Couldn't save the " + contents + " to " + AbsolutePath() + ": " + reason + " while " + step + "; " +
              outcome;
    Debug::Log<SettingsFile>(problem, LogLevel::Error);
    return false;
}

// Builds the new file in the target's own folder, since rename cannot cross file systems. Until
// the rename succeeds, each failure after creation removes the new file and leaves the old one
// untouched.
bool SettingsFile::WriteReplacement(const std::string& target, const std::string& text, mode_t mode) {
    // A fresh name, created exclusively: a file or link already there under
    // any name is never opened, so the save cannot be led elsewhere.
    std::string name = target + kTemporaryMark + "-XXXXXX";
    // mkostemp writes the letters it chose into `name`, so the rename and the unlink below use the
    // real name.
    Descriptor file(steps.createTemporary(name.data()));
    if (file.Get() < 0) {
        const std::string reason = std::strerror(errno);
        ReportOpenFailure(contents, AbsolutePath(), "writing");
        return SaveFailed("creating a new file beside it", reason, kLeftAsItWas);
    }
    const auto discard = [&](const char* step) {
        // Taken first, because close and unlink may change errno.
        const std::string reason = std::strerror(errno);
        file.Close();
        ::unlink(name.c_str());
        return SaveFailed(step, reason, kLeftAsItWas);
    };
    // The user's own permissions survive the save.
    if (::fchmod(file.Get(), mode) != 0) {
        return discard("giving the new file the old one's permissions");
    }
    if (!WriteAll(steps, file.Get(), text)) {
        return discard("writing the new file");
    }
    // Must come before the rename: otherwise a power cut could leave the file's name on contents
    // that never reached the disk.
    if (steps.sync(file.Get()) != 0) {
        return discard("flushing the new file to disk");
    }
    // Closed here and not left to the destructor, which would ignore an error that shows only on
    // closing.
    if (file.Close() != 0) {
        return discard("closing the new file");
    }
    if (steps.rename(name.c_str(), target.c_str()) != 0) {
        return discard("putting the new file in the old one's place");
    }
    // From here on there is nothing to discard: the temporary name is gone and the new text is in
    // place, though the result is still false.
    if (steps.syncFolder(FolderOf(target).c_str()) != 0) {
        return SaveFailed("flushing its folder to disk", std::strerror(errno),
                          "the new " + contents + " are in place but may not outlast a power cut");
    }
    problem.clear();
    return true;
}

bool SettingsFile::Save() {
    const std::string target = SaveTarget(fileName);
    // Checked up front because rename needs write permission on the folder, not on the file, and
    // would replace a read-only file.
    if (ReadOnly()) {
        problem = "The " + contents + " file " + AbsolutePath() + " is read-only, so the " + contents +
                  " changed in the game "
                  "are not saved";
        // Later saves still fail and set `problem`, but the log gets the warning once per object.
        if (!readOnlyReported) {
            readOnlyReported = true;
            Debug::Log<SettingsFile>(problem, LogLevel::Warning);
        }
        return false;
    }
    std::string text;
    std::string reason;
    if (!SavedText(text, reason)) {
        return SaveFailed("reading the file as it is", reason, kLeftAsItWas);
    }
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    // Uses the mode of the file a link points at, because stat follows links and `target` is
    // already resolved.
    return WriteReplacement(target, text, exists ? existing.st_mode & kPermissionBits : kNewFileMode);
}

// Looks where Save puts its temporary files, in the folder of the resolved target. For "game.ini"
// it deletes names starting with "game.ini.saving", without entering subfolders. symlink_status
// does not follow links, so a matching link is itself removed and its target stays. A folder that
// cannot be listed ends the loop without throwing.
int SettingsFile::RemoveStrayTemporaries() const {
    const fs::path target = SaveTarget(fileName);
    const std::string leftover = target.filename().string() + kTemporaryMark;
    int removed = 0;
    std::error_code error;
    for (fs::directory_iterator entry(FolderOf(target.string()), error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        std::error_code typeError;
        if (name.compare(0, leftover.size(), leftover) == 0 &&
            entry->symlink_status(typeError).type() != fs::file_type::directory &&
            ::unlink(entry->path().c_str()) == 0) {
            ++removed;
        }
    }
    return removed;
}
