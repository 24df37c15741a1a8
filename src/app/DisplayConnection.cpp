#include "app/DisplayConnection.h"

#include <X11/Xlib.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

// The connection being made, shared with the thread that makes it. When the
// wait runs out the thread is left behind, still blocked in the X library; if
// the server ever answers, the thread closes the connection nobody wants now.
struct DisplayConnection::Attempt {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool abandoned = false;
    Display* display = nullptr;

    void Connect() {
        Display* opened = XOpenDisplay(nullptr);
        std::lock_guard<std::mutex> lock(mutex);
        done = true;
        if (abandoned) {
            if (opened) {
                XCloseDisplay(opened);
            }
            return;
        }
        display = opened;
        finished.notify_all();
    }
};

namespace {

std::string DisplayName() {
    const char* name = std::getenv("DISPLAY");
    return name ? name : "";
}

}  // namespace

DisplayConnection::DisplayConnection(std::chrono::milliseconds timeout) : attempt(std::make_shared<Attempt>()) {
    std::thread([shared = attempt] { shared->Connect(); }).detach();
    std::unique_lock<std::mutex> lock(attempt->mutex);
    if (!attempt->finished.wait_for(lock, timeout, [this] { return attempt->done; })) {
        attempt->abandoned = true;
        problem = "Cannot open a window: the X server of DISPLAY " + DisplayName() + " does not answer";
    } else if (!attempt->display) {
        problem = "Cannot open a window: no display (DISPLAY names no reachable X server)";
    }
}

DisplayConnection::~DisplayConnection() {
    std::lock_guard<std::mutex> lock(attempt->mutex);
    if (attempt->display) {
        XCloseDisplay(attempt->display);
        attempt->display = nullptr;
    }
}
