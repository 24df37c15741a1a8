#pragma once

#include <sys/types.h>

#include <cstddef>
#include <locale>
#include <map>
#include <set>
#include <string>
#include <utility>

// Key-value lines with "#" comments. Save writes the entries back into the
// file: a line whose entry did not change stays as it was, byte for byte, and
// the new text goes into a fresh file beside it that is renamed over it, so a
// failed save leaves the old file whole. A file the user made read-only is
// never written.
class SettingsFile {
public:
    // The system calls of a save, one per step, so that a test can make any
    // one of them fail. Each returns what the call it stands for returns.
    struct SaveSteps {
        // mkostemp: creates the file named by the template, exclusively.
        int (*createTemporary)(char* pathTemplate);
        ssize_t (*write)(int descriptor, const void* data, std::size_t size);
        int (*sync)(int descriptor);
        int (*rename)(const char* from, const char* to);
        // Makes the rename itself last: fsync of the folder.
        int (*syncFolder)(const char* folder);
    };
    static const SaveSteps kSystemSteps;
    // A settings file is a few kilobytes; anything past this is not one.
    static const std::size_t kMaxBytes = 64 * 1024;
    // Put before a temporary file's random letters; what starts with the
    // file's name and this is a save's leftover.
    static const char* const kTemporaryMark;

    SettingsFile() = default;
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;
    // Saves first when the entries are marked modified.
    ~SettingsFile();

    // Adds the file's entries to `entries` (the last line of a key wins).
    // False, with the reason logged and in Problem(), when the file cannot be
    // read or is larger than kMaxBytes.
    bool Read();
    // A change made while the game runs: stored, marked modified, and saved
    // even when the file has no line for the key yet (it is added at the end).
    void Set(const std::string& key, const std::string& value);
    // Copies the value of `key` into `value`; leaves `value` alone when absent.
    void Get(const std::string& key, std::string& value) const;
    std::pair<std::string, std::string> ParseLine(const std::string& line) const;
    // False when the file was not replaced: with one Error in the log, or,
    // for a read-only file, one Warning the first time only.
    bool Save();
    // Whether the file exists and its owner may not write it (its owner's
    // write permission is off, or this process may not write it).
    bool ReadOnly() const;
    // Deletes the temporary files that interrupted saves left beside the file;
    // how many went.
    int RemoveStrayTemporaries() const;
    // The line, counted from 1, that gives `key` its value in the file last
    // read; 0 when none does.
    int LineOf(const std::string& key) const;
    // Why the last Read or Save failed, in words that name the file's absolute path.
    const std::string& Problem() const { return problem; }
    // fileName as an absolute path, for messages.
    std::string AbsolutePath() const;

    bool modified = false;
    std::string fileName;
    // What the file holds, as its messages name it ("the settings file ...").
    std::string contents = "settings";
    std::map<std::string, std::string> entries;
    std::locale locale;
    SaveSteps steps = kSystemSteps;

private:
    enum class TextRead { Read, Missing, Unreadable, TooLarge };

    bool IsSeparator(char c) const;
    // The whole file into `text` if it is at most kMaxBytes long; otherwise
    // `reason` says why not.
    TextRead ReadText(std::string& text, std::string& reason) const;
    // What Save writes: the file's own lines, those of changed entries
    // rewritten, or every entry when there is no file yet. False, with
    // `reason` set, when the file is there but cannot be read.
    bool SavedText(std::string& text, std::string& reason) const;
    bool WriteReplacement(const std::string& target, const std::string& text, mode_t mode);
    // Logs and keeps the problem; always false.
    bool SaveFailed(const std::string& step, const std::string& reason, const std::string& outcome);

    // Keys given through Set since the file was read.
    std::set<std::string> changedKeys;
    std::map<std::string, int> lineOfKey;
    std::string problem;
    bool readOnlyReported = false;
};
