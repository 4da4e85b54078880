/*
 * Reads lines either from a file, in blocks of a fixed size, or from the caller's bytes in memory,
 * and Next hands each one out as a view. Each Fill overwrites the block, so a line lying across
 * two blocks is assembled in carry_, while a line wholly inside one block is viewed in place.
 * skipLF_ carries a final CR from one call to the next, so CR LF counts as one break even when it
 * is split between blocks.
 */
#include "library/LineReader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "library/SysUtils.h"
#include "library/Text.h"

namespace ortello {

TLineReader::TLineReader(const std::string& path, size_t blockSize) : path_(path), block_(blockSize) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) throw EFOpenError("Cannot open file \"" + path + "\". " + std::strerror(errno));
    struct stat st {};
    // size_ stays 0 when fstat fails or the file is empty. It only feeds Size and plays no part in
    // reading.
    if (::fstat(fd_, &st) == 0 && st.st_size > 0) size_ = static_cast<size_t>(st.st_size);
#ifdef POSIX_FADV_SEQUENTIAL
    ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
}

TLineReader::TLineReader(std::string_view bytes) : memory_(bytes), inMemory_(true) {}

TLineReader::~TLineReader() {
    if (fd_ >= 0) ::close(fd_);
}

// A read interrupted by a signal is retried. The new block restarts at offset 0, and blockStart_
// keeps its file offset so that Position stays right.
bool TLineReader::Fill() {
    if (eof_) return false;
    for (;;) {
        const ssize_t n = ::read(fd_, block_.data(), block_.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            throw EReadError("Cannot read file \"" + path_ + "\". " + std::strerror(errno));
        }
        if (n == 0) {
            eof_ = true;
            return false;
        }
        begin_ = 0;
        end_ = static_cast<size_t>(n);
        blockStart_ = readTo_;
        readTo_ += end_;
        return true;
    }
}

size_t TLineReader::FindLineEnd(const char* base, size_t from, size_t to) {
    // One pass for either character: a line mostly ends in both, CR then LF.
    const char* p = base + from;
    const char* const e = base + to;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    // Tests 16 bytes at once. The mask has one bit for each byte that is CR or LF, and its lowest
    // set bit marks the first of them.
    for (; e - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        if (const int m = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf))))
            return static_cast<size_t>(p - base) + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(m)));
    }
#endif
    // Handles the last bytes under 16, or all of them when SSE2 is not available.
    for (; p < e; ++p)
        if (*p == '\r' || *p == '\n') return static_cast<size_t>(p - base);
    return to;
}

bool TLineReader::Next(std::string_view& line) {
    if (inMemory_) {
        const size_t size = memory_.size();
        // Drops the LF of a CR LF pair; after a lone CR the next byte is left alone. Example:
        // "a\r\nb" gives "a", then skips the LF and gives "b".
        if (skipLF_) {
            skipLF_ = false;
            if (begin_ < size && memory_[begin_] == '\n') ++begin_;
        }
        // A trailing line break produces no empty last line.
        if (begin_ >= size) return false;
        const char* base = memory_.data();
        const size_t stop = FindLineEnd(base, begin_, size);
        line = memory_.substr(begin_, stop - begin_);
        begin_ = stop + 1;
        skipLF_ = stop < size && base[stop] == '\r';
        return true;
    }
    carry_.clear();
    bool any = false;
    for (;;) {
        if (begin_ >= end_ && !Fill()) break;
        const char* base = block_.data();
        if (skipLF_) {
            skipLF_ = false;
            // When the LF was the only unread byte in the block, the loop refills before looking
            // further.
            if (base[begin_] == '\n' && ++begin_ >= end_) continue;
        }
        any = true;
        const size_t stop = FindLineEnd(base, begin_, end_);
        // If earlier blocks left part of this line in carry_, this piece completes it and the view
        // points at carry_. Otherwise the view points straight into block_ and stays valid only
        // until the next Fill.
        if (stop < end_) {
            if (carry_.empty()) {
                line = std::string_view(base + begin_, stop - begin_);
            } else {
                carry_.append(base + begin_, stop - begin_);
                line = carry_;
            }
            begin_ = stop + 1;
            skipLF_ = base[stop] == '\r';
            return true;
        }
        carry_.append(base + begin_, end_ - begin_);
        begin_ = end_;
    }
    // At end of file, a last line with no break comes from carry_, and an empty carry_ ends the
    // reading.
    if (!any || carry_.empty()) return false;
    line = carry_;
    return true;
}

bool NextLineAsUtf8(TLineReader& reader, std::string_view& line, std::string& buffer) {
    if (!reader.Next(line)) return false;
    // ASCII bytes are the same in Windows-1252 and UTF-8, so only other lines need transcoding
    // into buffer.
    if (!IsAscii(line)) {
        buffer.clear();
        AppendCp1252AsUtf8(line, buffer);
        line = buffer;
    }
    return true;
}

}  // namespace ortello
