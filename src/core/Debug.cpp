/*
 * Writes time-stamped log lines to one file and keeps the error messages that explain a failed
 * run. Log first passes its message to RememberFirstError, then builds the line and gives it to
 * WriteLine, which moves a full file aside through StartNextFile. All state is static, and Init
 * has to come before the first line, since WriteLine drops lines while the stream is closed.
 */
#include "core/Debug.h"

#include <cxxabi.h>

#include <filesystem>
#include <fstream>


namespace {

const char* const kLogFileName = "Release.log";
const char* const kOlderFileSuffix = ".1";
// Four players moving log about 100 KB a second, so a file holds a few
// minutes of play and the two files together stay small beside any disk.
const std::uintmax_t kSizeLimit = std::uintmax_t(16) << 20;

std::tm SystemLocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

std::string TwoDigits(int value) {
    const std::string text = std::to_string(value);
    return text.size() == 1 ? "0" + text : text;
}

std::string LevelTag(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "[INFO]";
    case LogLevel::Warning: return "[WARNING]";
    case LogLevel::Error: return "[ERROR]";
    }
    return "";
}

}  // namespace

std::string Debug::logPath = "../logs/";
std::ofstream Debug::logFile;
Debug::LocalTimeSource Debug::localTime = SystemLocalTime;
std::uintmax_t Debug::sizeLimit = kSizeLimit;
std::string Debug::firstError;
std::string Debug::lastError;
std::uintmax_t Debug::fileBytes = 0;

// Call it once: it appends the file name to logPath, and a second call would append it again. The
// name is added even when the directory is missing, so that FailureReport can show the full path.
bool Debug::Init() {
    std::error_code error;
    std::filesystem::create_directories(logPath, error);
    const bool directoryReady = std::filesystem::is_directory(logPath, error);
    logPath += kLogFileName;
    if (!directoryReady) {
        return false;
    }
    // An older file left by an earlier run would read as this run's beginning.
    std::filesystem::remove(OlderFilePath(), error);
    logFile.open(logPath, std::ios::out | std::ios::trunc);
    fileBytes = 0;
    if (!logFile.is_open()) {
        return false;
    }
    Log<Debug>("Loaded log file", LogLevel::Info);
    return true;
}

void Debug::Close() {
    if (logFile.is_open()) {
        logFile.close();
    }
}

std::string Debug::PlainName(const char* mangledName) {
    int status = 0;
    // The demangler allocates with malloc, hence std::free; when it fails, status is not zero and
    // the mangled name is used instead.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangledName, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 ? demangled.get() : mangledName;
    const auto qualifier = name.rfind("::");
    return qualifier == std::string::npos ? name : name.substr(qualifier + 2);
}

std::string Debug::ComposeLine(const std::string& className, const std::string& message, LogLevel level) {
    const std::tm time = localTime();
    return "[" + TwoDigits(time.tm_hour) + ":" + TwoDigits(time.tm_min) + ":" + TwoDigits(time.tm_sec) + "]" +
           LevelTag(level) + "[" + className + "]" + message;
}

void Debug::WriteLine(const std::string& line) {
    if (!logFile.is_open()) {
        return;
    }
    const std::uintmax_t lineBytes = line.size() + 1;
    // With a limit of 100 and 90 bytes written, a line of 9 characters still fits with its
    // newline, while one of 10 starts a new file. An empty file takes a line of any length, so an
    // oversized line never leaves an empty file behind.
    if (fileBytes > 0 && fileBytes + lineBytes > sizeLimit) {
        StartNextFile();
    }
    // Flushed line by line, so the log is complete even if the game dies.
    logFile << line << '\n' << std::flush;
    fileBytes += lineBytes;
}

void Debug::StartNextFile() {
    logFile.close();
    std::error_code error;
    // Renaming replaces the previous older file, so there are never more than two.
    std::filesystem::rename(logPath, OlderFilePath(), error);
    logFile.open(logPath, std::ios::out | std::ios::trunc);
    fileBytes = 0;
}

std::string Debug::OlderFilePath() {
    return logPath + kOlderFileSuffix;
}

void Debug::RememberFirstError(const std::string& message, LogLevel level) {
    if (level == LogLevel::Error) {
        lastError = message;
    }
    // An error logged while the file is closed does not count as the first, though lastError above
    // still takes it.
    if (level == LogLevel::Error && firstError.empty() && logFile.is_open()) {
        firstError = message;
    }
}

std::string Debug::FailureReport() {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(logPath, error).lexically_normal();
    const std::string shownPath = error ? logPath : absolute.string();
    if (!logFile.is_open()) {
        return "it cannot write its log file " + shownPath;
    }
    const std::string reason = firstError.empty() ? "the reason is in the log" : firstError;
    return reason + " (the log is " + shownPath + ")";
}
