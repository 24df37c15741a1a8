#pragma once

#include <string>

// An X server that is not ready: its socket exists and takes connections into
// its queue, but nobody ever accepts them or answers, as while a server is
// still starting up. Gone when this object goes.
class DeafXServer {
public:
    DeafXServer();
    ~DeafXServer();
    DeafXServer(const DeafXServer&) = delete;
    DeafXServer& operator=(const DeafXServer&) = delete;

    // ":N"
    const std::string& display() const { return displayName; }
    // "DISPLAY=:N", for a ChildProcess's environment.
    std::string environment() const { return "DISPLAY=" + displayName; }

private:
    int listener = -1;
    std::string socketPath;
    std::string displayName;
};
