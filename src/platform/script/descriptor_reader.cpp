/*
 * Refills the stream buffer from the descriptor with read, retrying on EINTR. A failed read is
 * thrown as std::ios_base::failure carrying errno, and a read of zero bytes is the end of the
 * file.
 */
#include "platform/script/descriptor_reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <ios>
#include <system_error>

namespace script {

DescriptorReader::int_type DescriptorReader::underflow() {
    ssize_t count = 0;
    do {
        count = ::read(descriptor_, buffer_.data(), buffer_.size());
    } while (count < 0 && errno == EINTR);
    if (count < 0) {
        const std::error_code cause(errno, std::generic_category());
        throw std::ios_base::failure("read failed", cause);
    }
    if (count == 0) {
        return traits_type::eof();
    }
    // Later gets take their bytes from the buffer until it is empty.
    setg(buffer_.data(), buffer_.data(), buffer_.data() + count);
    return traits_type::to_int_type(buffer_[0]);
}

int OpenForReading(const std::string& path) {
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
}

}  // namespace script
