// Reads a text file line by line in large blocks, so a file of hundreds of
// megabytes is never held in memory whole. Lines end at CR LF, LF or CR alone
// (old Mac files); views stay valid until the next call.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace ortello {

class TLineReader {
public:
    // Raises EFOpenError when the file cannot be opened.
    explicit TLineReader(const std::string& path, size_t blockSize = 1 << 20);
    // Over bytes in memory (not copied).
    explicit TLineReader(std::string_view bytes);
    ~TLineReader();
    TLineReader(const TLineReader&) = delete;
    TLineReader& operator=(const TLineReader&) = delete;

    // The next line, or false at the end. Raises EReadError on a read failure.
    bool Next(std::string_view& line);
    // Bytes in the whole input (a file's size when opened), and those taken so far.
    size_t Size() const { return inMemory_ ? memory_.size() : size_; }
    size_t Position() const { return inMemory_ ? std::min(begin_, memory_.size()) : blockStart_ + begin_; }

private:
    bool Fill();
    // The first CR or LF in [from, to) of base, or to.
    static size_t FindLineEnd(const char* base, size_t from, size_t to);

    int fd_ = -1;
    std::string path_;
    std::string_view memory_;
    bool inMemory_ = false;
    std::vector<char> block_;
    size_t begin_ = 0, end_ = 0;
    size_t size_ = 0;
    size_t blockStart_ = 0, readTo_ = 0;  // file offsets of the block and of the next read
    bool eof_ = false;
    // The last line ended at a CR that closed the block: an LF starting the
    // next block belongs to it.
    bool skipLF_ = false;
    std::string carry_;
};

// The reader's next line with its Windows-1252 bytes as UTF-8; a line that is
// not ASCII is transcoded into buffer, which line then views.
bool NextLineAsUtf8(TLineReader& reader, std::string_view& line, std::string& buffer);

}  // namespace ortello
