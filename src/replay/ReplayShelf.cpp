/*
 * Keeps replays as files in one folder, with the time in their names so that the names give their
 * age. Store writes a file, then calls DropOldest, which relies on Replays listing the oldest
 * first. Load takes a path, reads the file within a size limit and leaves judging its bytes to
 * Replay::Decode.
 */
#include "replay/ReplayShelf.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace {

const char* const kPrefix = "replay-";
const char* const kSuffix = ".replay";
// Larger than any replay a day of play makes; a bigger file is not read into memory.
const std::uintmax_t kMaxFileBytes = 64u * 1024u * 1024u;

// The length is tested first so that the subtraction for the suffix cannot wrap; a name with
// nothing between prefix and suffix is not counted.
bool IsShelved(const fs::path& path) {
    const std::string name = path.filename().string();
    const std::string prefix = kPrefix;
    const std::string suffix = kSuffix;
    return name.size() > prefix.size() + suffix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

std::string ReplayShelf::NameFor(std::time_t when) const {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    // Eight digits, a dash and six digits: the 15 characters Replays compares as the time.
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    // Two plays ended in one second get the second a number.
    std::string name = std::string(kPrefix) + stamp;
    std::error_code ignored;
    for (int second = 2; fs::exists(fs::path(folder) / (name + kSuffix), ignored); ++second) {
        name = std::string(kPrefix) + stamp + "-" + std::to_string(second);
    }
    return name + kSuffix;
}

bool ReplayShelf::Store(const Replay& replay, std::time_t when, std::string& saved, std::string& error) const {
    std::error_code failure;
    fs::create_directories(folder, failure);
    if (failure) {
        error = "cannot make the folder " + folder + ": " + failure.message();
        return false;
    }
    const fs::path path = fs::path(folder) / NameFor(when);
    // Written beside its final place, so the rename stays within one folder and a half-written
    // file never bears a replay's name. Ending in ".tmp", it is passed over by IsShelved.
    const fs::path temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        const std::string bytes = replay.Encode();
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closed before the test, since buffered bytes may reach the disk, and fail to, only now.
        out.close();
        if (!out) {
            fs::remove(temporary, failure);
            error = "cannot write " + temporary.string();
            return false;
        }
    }
    fs::rename(temporary, path, failure);
    if (failure) {
        fs::remove(temporary, failure);
        error = "cannot save " + path.string() + ": " + failure.message();
        return false;
    }
    saved = path.string();
    // The new replay is already saved, so trouble in deleting old ones does not make Store fail.
    DropOldest();
    return true;
}

std::vector<std::string> ReplayShelf::Replays() const {
    std::vector<std::string> found;
    std::error_code failure;
    // A folder that cannot be opened, such as one not made yet, sets `failure` and gives an empty
    // list.
    for (fs::directory_iterator entry(folder, failure), end; !failure && entry != end; entry.increment(failure)) {
        if (IsShelved(entry->path()) && entry->is_regular_file(failure)) {
            found.push_back(entry->path().string());
        }
    }
    // Names carry the time; a same-second number sorts after its first ("-2" after ".replay" would not).
    std::sort(found.begin(), found.end(), [](const std::string& a, const std::string& b) {
        const auto stem = [](const std::string& path) { return fs::path(path).stem().string(); };
        const std::string sa = stem(a);
        const std::string sb = stem(b);
        // The prefix's 7 characters and the time's 15, so 22 are compared before any number.
        const std::size_t stamp = std::string(kPrefix).size() + 15;
        const int order = sa.compare(0, stamp, sb, 0, stamp);
        if (order != 0) {
            return order < 0;
        }
        // Within one second the shorter name comes first, which puts no number before "-2" and
        // "-2" before "-10"; plain text order would put "-10" before "-2".
        return sa.size() != sb.size() ? sa.size() < sb.size() : sa < sb;
    });
    return found;
}

void ReplayShelf::DropOldest() const {
    const std::vector<std::string> shelved = Replays();
    std::error_code ignored;
    // Adding to `i` avoids subtracting from an unsigned size, which would wrap with fewer files
    // than kKept. Were kKept 3, five files would lose the first two. A file that cannot be deleted
    // is still listed, and tried again, at the next Store.
    for (std::size_t i = 0; i + kKept < shelved.size(); ++i) {
        fs::remove(shelved[i], ignored);
    }
}

bool ReplayShelf::Load(const std::string& path, Replay& replay, std::string& error) {
    std::error_code failure;
    const std::uintmax_t size = fs::file_size(path, failure);
    if (failure || !fs::is_regular_file(path, failure)) {
        error = "cannot read the replay " + path;
        return false;
    }
    if (size > kMaxFileBytes) {
        error = "the replay " + path + " is too large to be a replay";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that would not open has failed without reaching its end and is refused here; an empty
    // one goes on to Decode, which refuses it.
    if (!in.good() && !in.eof()) {
        error = "cannot read the replay " + path;
        return false;
    }
    std::string why;
    if (!Replay::Decode(bytes, replay, why)) {
        error = "cannot play " + path + ": " + why;
        return false;
    }
    return true;
}
