#pragma once

#include <cstdint>
#include <ctime>
#include <iosfwd>
#include <string>
#include <typeinfo>


enum class LogLevel : int { Info = 0, Warning = 1, Error = 2 };

// The game's one log: ../logs/Release.log, truncated at every start, one line
// per event in the form [HH:MM:SS][LEVEL][ClassName]message. Every line is
// kept, but a file that reaches its size limit moves to Release.log.1 (the
// one older file kept) and a new Release.log goes on.
class Debug {
public:
    using LocalTimeSource = std::tm (*)();

    // The log directory until Init, the full file path afterwards.
    static std::string logPath;
    // Code that reaches into the stream itself includes <fstream>.
    static std::ofstream logFile;
    // Source of the time stamp; tests put a fixed clock here.
    static LocalTimeSource localTime;
    // The most bytes one log file holds (unless a single line is longer);
    // tests make it small.
    static std::uintmax_t sizeLimit;

    // Creates the log directory and opens the log; false when that fails.
    static bool Init();
    // Closes the log if it is open; nothing is written after that.
    static void Close();

    template <typename T>
    static std::string FormatLine(const std::string& message, LogLevel level) {
        return ComposeLine(ClassName<T>(), message, level);
    }

    // Writes one line on behalf of class T. Writes nothing while the log is closed.
    template <typename T>
    static void Log(const std::string& message, LogLevel level) {
        RememberFirstError(message, level);
        WriteLine(FormatLine<T>(message, level));
    }

    // Why the game failed, for standard error: the first Error's message and
    // the log's absolute path, or that the log itself cannot be written.
    static std::string FailureReport();
    // The message of the latest Error, for a screen that shows why something
    // failed; empty before the first.
    static const std::string& LastError() { return lastError; }

private:
    template <typename T>
    static const std::string& ClassName() {
        static const std::string name = PlainName(typeid(T).name());
        return name;
    }
    static std::string PlainName(const char* mangledName);
    static std::string ComposeLine(const std::string& className, const std::string& message, LogLevel level);
    static void WriteLine(const std::string& line);
    // Keeps the full file as the older one and starts the log afresh.
    static void StartNextFile();
    static std::string OlderFilePath();
    static void RememberFirstError(const std::string& message, LogLevel level);

    static std::string firstError;
    static std::string lastError;
    static std::uintmax_t fileBytes;
};
