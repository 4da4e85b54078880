#include "library/LineReader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "library/SysUtils.h"

namespace ortello {

TLineReader::TLineReader(const std::string& path, size_t blockSize) : path_(path), block_(blockSize) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) throw EFOpenError("Cannot open file \"" + path + "\". " + std::strerror(errno));
    struct stat st {};
    if (::fstat(fd_, &st) == 0 && st.st_size > 0) size_ = static_cast<size_t>(st.st_size);
#ifdef POSIX_FADV_SEQUENTIAL
    ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
}

TLineReader::TLineReader(std::string_view bytes) : memory_(bytes), inMemory_(true) {}

TLineReader::~TLineReader() {
    if (fd_ >= 0) ::close(fd_);
}

void TLineReader::Rewind() {
    begin_ = end_ = 0;
    blockStart_ = readTo_ = 0;
    eof_ = false;
    skipLF_ = false;
    carry_.clear();
    ForgetLineEnds();
    if (fd_ >= 0) ::lseek(fd_, 0, SEEK_SET);
}

bool TLineReader::Fill() {
    if (eof_) return false;
    ForgetLineEnds();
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
    auto next = [&](char c, size_t& at) {
        if (scannedTo_ == 0 || at < from) {
            const void* p = std::memchr(base + from, c, to - from);
            at = p ? static_cast<size_t>(static_cast<const char*>(p) - base) : to;
        }
        return at;
    };
    const size_t cr = next('\r', nextCR_);
    const size_t lf = next('\n', nextLF_);
    scannedTo_ = to;
    return std::min(cr, lf);
}

bool TLineReader::Next(std::string_view& line) {
    if (inMemory_) {
        const size_t size = memory_.size();
        if (skipLF_) {
            skipLF_ = false;
            if (begin_ < size && memory_[begin_] == '\n') ++begin_;
        }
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
            if (base[begin_] == '\n' && ++begin_ >= end_) continue;
        }
        any = true;
        const size_t stop = FindLineEnd(base, begin_, end_);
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
    if (!any || carry_.empty()) return false;
    line = carry_;
    return true;
}

namespace {
// Line ends in [p, p + n): every LF, and every CR before the last byte that no LF
// follows. A CR in the last byte is the caller's to settle.
size_t CountLineEnds(const char* p, size_t n) {
    size_t ends = 0, i = 0;
#if defined(__SSE2__) && defined(__x86_64__)
    // Sixteen positions at a time, each an end or not, summed in byte lanes that
    // are emptied before they overflow: a large catalog is counted before it is read.
    const __m128i lfs = _mm_set1_epi8('\n');
    const __m128i crs = _mm_set1_epi8('\r');
    const __m128i zero = _mm_setzero_si128();
    while (i + 17 <= n) {
        __m128i counts = zero;
        for (int k = 0; k < 255 && i + 17 <= n; ++k, i += 16) {
            const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            const __m128i after = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1));
            const __m128i lone = _mm_andnot_si128(_mm_cmpeq_epi8(after, lfs), _mm_cmpeq_epi8(here, crs));
            counts = _mm_sub_epi8(counts, _mm_or_si128(_mm_cmpeq_epi8(here, lfs), lone));
        }
        const __m128i sums = _mm_sad_epu8(counts, zero);
        ends += static_cast<size_t>(_mm_cvtsi128_si64(sums)) +
                static_cast<size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
    }
#endif
    for (; i < n; ++i) {
        if (p[i] == '\n')
            ++ends;
        else if (p[i] == '\r' && i + 1 < n && p[i + 1] != '\n')
            ++ends;
    }
    return ends;
}
}  // namespace

size_t TLineReader::CountLines() {
    Rewind();
    // Counts line ends block by block instead of splitting lines: an LF is an end,
    // and so is a CR that no LF follows (CR LF counts once, by its LF).
    size_t ends = 0;
    bool crAtEnd = false;  // the previous block ended in a CR
    char last = '\n';
    auto scan = [&](const char* p, size_t n) {
        if (n == 0) return;
        const char* e = p + n;
        if (crAtEnd && *p != '\n') ++ends;
        ends += CountLineEnds(p, n);
        crAtEnd = e[-1] == '\r';
        last = e[-1];
    };
    if (inMemory_) {
        scan(memory_.data(), memory_.size());
    } else {
        while (Fill()) scan(block_.data() + begin_, end_ - begin_);
    }
    Rewind();
    // A CR closing the input ends a line; bytes after the last end make one more.
    return ends + (crAtEnd ? 1 : 0) + (last != '\n' && last != '\r' ? 1 : 0);
}

}  // namespace ortello
