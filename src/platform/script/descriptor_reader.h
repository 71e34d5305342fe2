#pragma once

#include <array>
#include <cstddef>
#include <streambuf>
#include <string>

namespace script {

// Reads a file descriptor (POSIX; emscripten's node file system too) as a stream buffer that
// throws std::ios_base::failure, naming the cause, when a read fails. libc++'s file and standard
// input buffers (emscripten, macOS, the BSDs) take a failed read for the end of the input, and
// a script cut short so would run as if whole.
class DescriptorReader : public std::streambuf {
public:
    explicit DescriptorReader(int descriptor) : descriptor_(descriptor) {}

protected:
    int_type underflow() override;

private:
    static constexpr std::size_t kBufferBytes = 64 * 1024;
    int descriptor_;
    std::array<char, kBufferBytes> buffer_{};
};

// Opens the file at `path` for reading: its descriptor, or -1 with errno naming the cause.
int OpenForReading(const std::string& path);

}  // namespace script
