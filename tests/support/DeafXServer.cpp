/*
 * Claims a free display number by binding and listening on its Unix socket, and never calls
 * accept. Clients can therefore connect but get no reply. The destructor closes the socket and
 * removes its file.
 */
#include "support/DeafXServer.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace {

const char* const kSocketDirectory = "/tmp/.X11-unix";
// Far from the numbers XSession spreads its servers over.
const int kFirstDisplay = 1000;
const int kDisplayRange = 800;
const int kAttempts = 50;
const int kQueueLength = 16;

}  // namespace

DeafXServer::DeafXServer() {
    std::filesystem::create_directories(kSocketDirectory);
    // Starting from the process id keeps parallel tests apart: process 4321 begins at display
    // 1321.
    int number = kFirstDisplay + static_cast<int>(getpid() % kDisplayRange);
    for (int attempt = 0; attempt < kAttempts; ++attempt, ++number) {
        const std::string path = std::string(kSocketDirectory) + "/X" + std::to_string(number);
        // A lock file without a socket also marks a number as taken.
        if (std::filesystem::exists(path) || std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock")) {
            continue;
        }
        const int candidate = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The zeroed address and the length one short of the field keep the path null-terminated.
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        // bind fails if another process took the name meanwhile.
        if (bind(candidate, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
            listen(candidate, kQueueLength) == 0) {
            listener = candidate;
            socketPath = path;
            displayName = ":" + std::to_string(number);
            return;
        }
        close(candidate);
    }
    throw std::runtime_error("cannot make a socket for a deaf X server");
}

DeafXServer::~DeafXServer() {
    close(listener);
    unlink(socketPath.c_str());
}
