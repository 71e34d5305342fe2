// A virtual X server of the test's own and what the test does with it as a person would: the
// game's window found, its pixels read, keys held with xdotool, the window closed as a window
// manager closes it.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct WindowImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // XRGB, rows top first

    bool operator==(const WindowImage&) const = default;
};

class X11Session {
public:
    // Starts Xvfb on a display number it picks itself (-displayfd) and connects to it.
    X11Session();
    ~X11Session();
    X11Session(const X11Session&) = delete;
    X11Session& operator=(const X11Session&) = delete;

    const std::string& DisplayName() const { return displayName_; }

    // The size of the virtual screen, in pixels.
    int ScreenWidth() const;
    int ScreenHeight() const;

    // Ends the X server, as when a display goes away under its programs (the test's own
    // connection is closed first).
    void EndServer();

    // The top-level window of process `pid`, waiting up to `timeoutMs` for it; 0 if none came.
    Window WaitForWindowOf(pid_t pid, int timeoutMs);

    WindowImage Capture(Window window);
    std::string Title(Window window);

    // Runs xdotool with `arguments` against this display; false if it failed.
    bool Xdotool(const std::vector<std::string>& arguments);

    // What a window manager sends when the window's close button is clicked.
    void AskToClose(Window window);

private:
    pid_t server_ = -1;
    Display* display_ = nullptr;
    std::string displayName_;
};

// Environment variables to set for a program, name and value.
using Environment = std::vector<std::pair<std::string, std::string>>;

// Starts `program` on `session`'s display with `environment` added, its standard output and
// error written to `outputFile` and `errorFile`.
pid_t StartOnDisplay(const X11Session& session, const std::string& program,
                     const Environment& environment, const std::string& outputFile,
                     const std::string& errorFile);

// The exit status of `pid` once it ends within `timeoutMs`; -1 if it did not (it is then killed),
// 128 + n for a signal n.
int WaitForExit(pid_t pid, int timeoutMs);

// The whole content of a file, empty if none.
std::string FileText(const std::string& path);

// Writes `image` as an 8-bit grey PNG (the window's picture is grey).
bool WriteGreyPng(const WindowImage& image, const std::string& path);
