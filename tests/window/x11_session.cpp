/*
 * Runs a private Xvfb server and drives it as a person at the screen would. The constructor forks
 * Xvfb, learns the display number Xvfb writes into a pipe, and opens the test's own Xlib
 * connection, which every member then uses. EndServer, also run by the destructor, closes that
 * connection before it ends the server. The free functions start the game on the session's display
 * with its output captured, wait for it to exit, and read or write the files the test checks. Each
 * child forked here either execs a program or exits with status 127.
 */
#include "x11_session.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <png.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace {

// How long Xvfb gets to report its display number before the constructor gives up.
constexpr int kServerStartMs = 20000;
// The polling interval shared by every waiting loop here.
constexpr int kPollMs = 20;
// Captured pixels keep only the low 24 bits (red, green, blue). The PNG writer uses the green
// byte, bits 8 to 15, as the grey level.
constexpr std::uint32_t kRgbMask = 0xFFFFFF;
constexpr int kGreenShift = 8;
constexpr std::uint32_t kChannelMask = 0xFF;

using Clock = std::chrono::steady_clock;

// Opens or truncates path and puts it in place of stream. If path cannot be opened, the stream is
// left as it was and the child still runs.
void RedirectTo(const std::string& path, int stream) {
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (file >= 0) {
        dup2(file, stream);
        close(file);
    }
}

// A child started by the test ends with it, even when a time limit kills the test.
void EndWithParent() {
    // Set in the child after fork because the setting does not carry across fork; it does survive
    // the exec that follows.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
}

// The c_str pointers stay valid because command outlives execvp. execvp searches PATH, and 127 is
// the usual status for a command that could not be run.
[[noreturn]] void ExecOrExit(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& part : command) {
        argv.push_back(const_cast<char*>(part.c_str()));
    }
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

// Collects bytes until the newline, so "1\n" gives "1". It returns empty on timeout, or when read
// fails or reaches end of file. End of file comes once Xvfb dies, because the constructor has
// already closed its own write end.
std::string ReadDisplayNumber(int pipeRead) {
    std::string number;
    const auto deadline = Clock::now() + std::chrono::milliseconds(kServerStartMs);
    while (Clock::now() < deadline) {
        pollfd ready{pipeRead, POLLIN, 0};
        // A poll that times out or is interrupted loops back to check the deadline.
        if (poll(&ready, 1, kPollMs) <= 0) {
            continue;
        }
        char byte = 0;
        if (read(pipeRead, &byte, 1) != 1) {
            break;
        }
        if (byte == '\n') {
            return number;
        }
        number += byte;
    }
    return {};
}

// The game's windows come and go as it starts and ends; a request about one that has just gone
// fails, and the test goes on as if it had not seen it, where Xlib would end the process.
int IgnoreXErrors(Display*, XErrorEvent*) {
    return 0;
}

}  // namespace

X11Session::X11Session() {
    int fds[2];
    if (pipe(fds) != 0) {
        throw std::runtime_error("no pipe for Xvfb");
    }
    server_ = fork();
    if (server_ == 0) {
        EndWithParent();
        close(fds[0]);
        RedirectTo("/dev/null", STDERR_FILENO);
        // -displayfd makes Xvfb choose a free display and write its number to that descriptor, so
        // tests running side by side need no fixed display numbers. The screen is 1280x1024 at
        // 24-bit depth, and TCP listening is off.
        ExecOrExit({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24",
                    "-nolisten", "tcp"});
    }
    // Without this close, a dying Xvfb would show as a wait until the deadline rather than as end
    // of file.
    close(fds[1]);
    const std::string number = ReadDisplayNumber(fds[0]);
    close(fds[0]);
    if (number.empty()) {
        throw std::runtime_error("Xvfb did not start");
    }
    displayName_ = ":" + number;
    // The handler is process-wide and set before connecting, so it covers every later request made
    // by the members.
    XSetErrorHandler(IgnoreXErrors);
    display_ = XOpenDisplay(displayName_.c_str());
    if (display_ == nullptr) {
        throw std::runtime_error("cannot connect to Xvfb on " + displayName_);
    }
}

X11Session::~X11Session() {
    EndServer();
}

int X11Session::ScreenWidth() const {
    return DisplayWidth(display_, DefaultScreen(display_));
}

int X11Session::ScreenHeight() const {
    return DisplayHeight(display_, DefaultScreen(display_));
}

// Each step resets its member, so a second call, such as the destructor's after an explicit call,
// does nothing. waitpid reaps Xvfb so no zombie is left.
void X11Session::EndServer() {
    if (display_ != nullptr) {
        XCloseDisplay(display_);
        display_ = nullptr;
    }
    if (server_ > 0) {
        kill(server_, SIGTERM);
        waitpid(server_, nullptr, 0);
        server_ = -1;
    }
}

// Scans only the root window's direct children every 20 ms and takes the first one whose
// _NET_WM_PID equals pid and which is viewable. A matching window that is not yet mapped does not
// end the search, so polling goes on until it is shown or time runs out.
Window X11Session::WaitForWindowOf(pid_t pid, int timeoutMs) {
    const Atom pidAtom = XInternAtom(display_, "_NET_WM_PID", False);
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < deadline) {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count);
        Window found = 0;
        for (unsigned i = 0; i < count && found == 0; ++i) {
            Atom type = 0;
            int format = 0;
            unsigned long items = 0;
            unsigned long after = 0;
            unsigned char* value = nullptr;
            // Xlib returns format-32 property data as an array of long, hence the unsigned long
            // read. The check items == 1 rejects a missing or empty property. A window that
            // vanished since XQueryTree simply fails here, through the ignoring error handler.
            if (XGetWindowProperty(display_, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type,
                                   &format, &items, &after, &value) == Success &&
                value != nullptr && items == 1 &&
                *reinterpret_cast<unsigned long*>(value) == static_cast<unsigned long>(pid)) {
                XWindowAttributes attributes{};
                const bool known = XGetWindowAttributes(display_, children[i], &attributes) != 0;
                found = known && attributes.map_state == IsViewable ? children[i] : 0;
            }
            if (value != nullptr) {
                XFree(value);
            }
        }
        if (children != nullptr) {
            XFree(children);
        }
        if (found != 0) {
            return found;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    return 0;
}

// Reads the whole window with XGetImage into XRGB words, rows top first. If the image cannot be
// read, the result is an empty image of size 0 by 0.
WindowImage X11Session::Capture(Window window) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display_, window, &attributes);
    WindowImage image;
    XImage* pixels =
        XGetImage(display_, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (pixels == nullptr) {
        return image;
    }
    image.width = attributes.width;
    image.height = attributes.height;
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    // At 32 bits per pixel each pixel is copied straight from its four row bytes; other depths go
    // through the slower, general XGetPixel.
    const bool wholeWords = pixels->bits_per_pixel == 32;
    for (int y = 0; y < image.height; ++y) {
        // Rows step by bytes_per_line, not width * 4, because X may pad each line.
        const char* row = pixels->data + static_cast<std::ptrdiff_t>(y) * pixels->bytes_per_line;
        for (int x = 0; x < image.width; ++x) {
            std::uint32_t pixel = 0;
            if (wholeWords) {
                std::memcpy(&pixel, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof pixel);
            } else {
                pixel = static_cast<std::uint32_t>(XGetPixel(pixels, x, y));
            }
            image.pixels[static_cast<std::size_t>(y) * image.width + x] = pixel & kRgbMask;
        }
    }
    XDestroyImage(pixels);
    return image;
}

// Returns empty when the window has no WM_NAME or it cannot be fetched.
std::string X11Session::Title(Window window) {
    char* name = nullptr;
    std::string title;
    if (XFetchName(display_, window, &name) != 0 && name != nullptr) {
        title = name;
        XFree(name);
    }
    return title;
}

// Blocks until xdotool ends. DISPLAY is set only in the child, so the test's own environment is
// unchanged. A failed exec (exit 127) or death by a signal both read as false.
bool X11Session::Xdotool(const std::vector<std::string>& arguments) {
    const pid_t child = fork();
    if (child == 0) {
        setenv("DISPLAY", displayName_.c_str(), 1);
        std::vector<std::string> command{"xdotool"};
        command.insert(command.end(), arguments.begin(), arguments.end());
        ExecOrExit(command);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Sends a WM_PROTOCOLS client message whose first word is WM_DELETE_WINDOW, the form a client
// registered for it treats as a close request. XFlush sends it now rather than at Xlib's next
// flush.
void X11Session::AskToClose(Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, window, False, NoEventMask, &event);
    XFlush(display_);
}

// The child drops WAYLAND_DISPLAY and SDL_VIDEODRIVER so the program uses this X display, then
// applies environment, which can set either one again. The function returns the child's pid at
// once without waiting for it.
pid_t StartOnDisplay(const X11Session& session, const std::string& program,
                     const Environment& environment, const std::string& outputFile,
                     const std::string& errorFile) {
    const pid_t child = fork();
    if (child == 0) {
        EndWithParent();
        setenv("DISPLAY", session.DisplayName().c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
        for (const auto& [name, value] : environment) {
            setenv(name.c_str(), value.c_str(), 1);
        }
        RedirectTo(outputFile, STDOUT_FILENO);
        RedirectTo(errorFile, STDERR_FILENO);
        ExecOrExit({program});
    }
    return child;
}

// Polls without blocking every 20 ms. On timeout it kills the process with SIGKILL and reaps it so
// no zombie remains. Example: exit code 3 gives 3, and death by SIGSEGV (11) gives 139.
int WaitForExit(pid_t pid, int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() >= deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Binary mode keeps the file's bytes exactly as written, with no newline translation.
std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// libpng reports errors by longjmp back to the setjmp, where its structures are freed and the file
// closed. Each output byte is the pixel's green channel, which is the grey level of a grey
// picture; 0x808080 gives 0x80.
bool WriteGreyPng(const WindowImage& image, const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Level 9 trades writing time for the smallest file.
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<std::size_t>(image.width));
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            row[x] = static_cast<png_byte>(
                (image.pixels[static_cast<std::size_t>(y) * image.width + x] >> kGreenShift) &
                kChannelMask);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Also returns false when flushing the file on close fails.
    return std::fclose(file) == 0;
}
