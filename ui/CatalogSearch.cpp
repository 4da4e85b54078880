/*
 * Searches the parts list with wildcard patterns over cached text columns and gathers the matching
 * parts into a row list without repeated captions. TPartTextColumn copies one text per part, the
 * description or the displayed part number, into a single NUL-separated buffer, built in budgeted
 * steps, and keeps a 4096-bit trigram filter for each block of records so that Scan can skip
 * blocks that cannot match. Inside the remaining blocks, ScanRecords finds candidates by two bytes
 * of the pattern's anchor, using AVX2, SSE2 or scalar code. TPartSearchIndex holds one column of
 * each kind and rebuilds a column when the list, the kind or the part-reference setting differs
 * from what it was built for. TKeywordSearch first prepares the columns, then scans a slice of
 * records per Step and appends hits to TPartRows, an open-addressing table keyed by a case-folded
 * caption hash.
 */
#include "ui/CatalogSearch.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "library/SysUtils.h"

namespace ortello {

namespace {
// Bytes past the last record so that 16-byte loads at any candidate stay inside.
constexpr size_t kPadding = 64;
// The second filter byte of a scan lies at most this far behind the first.
constexpr size_t kMaxFilterDistance = 32;
}  // namespace

// ---------------------------------------------------------------- TPartTextColumn

void TPartTextColumn::Clear() {
    // Releases the memory as well as emptying it, and resets the fields so that neither
    // IsCurrentFor (complete_ is false) nor IsBuilding (starts_ is empty) accepts the column until
    // it is built again.
    data_.clear();
    data_.shrink_to_fit();
    starts_.clear();
    starts_.shrink_to_fit();
    blockBits_.clear();
    blockBits_.shrink_to_fit();
    first_ = last_ = nullptr;
    partRef_ = -1;
    target_ = 0;
    complete_ = false;
}

// Records what IsBuilding and IsCurrentFor later compare: the record count, the first and last
// entry pointers, the kind and, for displayed part numbers, the part-reference setting in force.
void TPartTextColumn::BeginBuild(const TLOMDataList& parts, TKind kind) {
    Clear();
    const int n = parts.Count();
    kind_ = kind;
    partRef_ = kind == tkDisplayedPartNumber ? static_cast<int>(CurrentPartRef()) : -1;
    first_ = n ? parts.Entry(0) : nullptr;
    last_ = n ? parts.Entry(n - 1) : nullptr;
    target_ = n;
    complete_ = false;
    starts_.reserve(static_cast<size_t>(n) + 1);
    // starts_ gets Count() + 1 offsets; with the leading 0, record r spans starts_[r] up to
    // starts_[r + 1], its terminating NUL included.
    starts_.push_back(0);
    // With n records and B records per block, ceil(n / B) blocks of kBlockBits / 64 words each,
    // all zero until FilterBlock fills them.
    blockBits_.assign(static_cast<size_t>((n + kBlockRecords - 1) / kBlockRecords) * (kBlockBits / 64), 0);
}

// Copies at least one and at most count more records, never past target_, and returns false while
// records remain.
bool TPartTextColumn::ContinueBuild(const TLOMDataList& parts, int count) {
    if (complete_) return true;
    int built = Count();
    const int to = static_cast<int>(std::min<int64_t>(target_, int64_t{built} + std::max(count, 1)));
    for (; built < to; ++built) {
        const TLOMEntry* e = parts.Entry(built);
        data_.append(kind_ == tkDescription ? e->Desc() : DisplayedPartNumber(*e));
        // The NUL ends each record's text and separates neighbours, so a trigram that spans two
        // records always holds a NUL.
        data_.push_back('\0');
        starts_.push_back(data_.size());
        // A block's filter is filled as soon as its last record has been copied.
        if ((built + 1) % kBlockRecords == 0) FilterBlock(built / kBlockRecords);
    }
    if (built < target_) return false;
    // A final partial block gets its filter here, once all records are in.
    if (built % kBlockRecords != 0) FilterBlock(built / kBlockRecords);
    // complete_ is set only after the padding is appended, so no scan runs over a column without
    // it.
    data_.append(kPadding, '\0');
    complete_ = true;
    return true;
}

// A full build in one call; count is the whole list.
void TPartTextColumn::Build(const TLOMDataList& parts, TKind kind) {
    BeginBuild(parts, kind);
    ContinueBuild(parts, parts.Count());
}

// True only for an unfinished build of this same list and kind, so that Prepare resumes it instead
// of starting over.
bool TPartTextColumn::IsBuilding(const TLOMDataList& parts, TKind kind) const {
    const int n = parts.Count();
    if (complete_ || starts_.empty() || kind != kind_ || n != target_) return false;
    if (n && (parts.Entry(0) != first_ || parts.Entry(n - 1) != last_)) return false;
    return kind != tkDisplayedPartNumber || partRef_ == static_cast<int>(CurrentPartRef());
}

// Counts the sizes of the three buffers, not their reserved capacity.
size_t TPartTextColumn::Bytes() const {
    return data_.size() + starts_.size() * sizeof(size_t) + blockBits_.size() * sizeof(uint64_t);
}

namespace {
constexpr int kWordsPerBlock = TPartTextColumn::kBlockBits / 64;

// Folds every pair of bytes that the case-folding match may treat as equal onto
// one value, so that the filter never rules out a match of either case mode.
inline uint8_t FoldByte(uint8_t c) {
    // Example: 'a' (97) and 'A' (65) both fold to 65. Some punctuation folds too: '{' (123) has 91
    // as its partner, which is in range, so it folds to 91, the value of '['. Folding more pairs
    // than needed only lets more blocks through.
    const uint8_t other = c ^ 0x20;
    return (c >= 65 && c <= 122) || (other >= 65 && other <= 122) ? static_cast<uint8_t>(c & ~0x20) : c;
}

inline unsigned TrigramBit(uint8_t a, uint8_t b, uint8_t c) {
    // The three folded bytes form one 24-bit value; the top 12 bits of its 32-bit product pick one
    // of the 4096 bits of a block.
    const uint32_t v = (uint32_t{FoldByte(a)} << 16) | (uint32_t{FoldByte(b)} << 8) | FoldByte(c);
    return (v * 0x9E3779B1u) >> (32 - 12);
}
static_assert(TPartTextColumn::kBlockBits == 1 << 12);

// The trigram bits a match must contain: those of every literal run of three or more.
std::vector<unsigned> PatternTrigrams(const TWildcardPattern& p) {
    // Only positions where three pattern symbols in a row are literal give a trigram, so a pattern
    // shorter than three, or with a wildcard in every window, gives none. Sorting and removing
    // repeats lets Scan test each bit once.
    std::vector<unsigned> bits;
    for (size_t i = 0; i + 2 < p.Length(); ++i)
        if (!p.IsAny(i) && !p.IsAny(i + 1) && !p.IsAny(i + 2))
            bits.push_back(TrigramBit(p.Accept1(i), p.Accept1(i + 1), p.Accept1(i + 2)));
    std::sort(bits.begin(), bits.end());
    bits.erase(std::unique(bits.begin(), bits.end()), bits.end());
    return bits;
}
}  // namespace

// Sets the bit of every three consecutive bytes across the block's records, NULs included, so
// every trigram of any text in the block is present.
void TPartTextColumn::FilterBlock(int b) {
    uint64_t* words = blockBits_.data() + static_cast<size_t>(b) * kWordsPerBlock;
    const auto* data = reinterpret_cast<const uint8_t*>(data_.data());
    const size_t begin = starts_[static_cast<size_t>(b) * kBlockRecords];
    // The last block may hold fewer than kBlockRecords records.
    const size_t end = starts_[static_cast<size_t>(std::min(Count(), (b + 1) * kBlockRecords))];
    for (size_t i = begin; i + 2 < end; ++i) {
        const unsigned bit = TrigramBit(data[i], data[i + 1], data[i + 2]);
        words[bit >> 6] |= uint64_t{1} << (bit & 63);
    }
}

// True only for a finished build over a list with the same count, first and last entries, and, for
// displayed part numbers, the same part-reference setting.
bool TPartTextColumn::IsCurrentFor(const TLOMDataList& parts, TKind kind) const {
    const int n = parts.Count();
    if (!complete_ || kind != kind_ || n != Count()) return false;
    if (n && (parts.Entry(0) != first_ || parts.Entry(n - 1) != last_)) return false;
    return kind != tkDisplayedPartNumber || partRef_ == static_cast<int>(CurrentPartRef());
}

// Hits are appended in ascending record order, which Step's set_union relies on.
void TPartTextColumn::Scan(const TWildcardPattern& pattern, int from, int to, std::vector<int>& hits) const {
    from = std::max(from, 0);
    to = std::min(to, Count());
    if (pattern.Empty() || from >= to) return;
    const std::vector<unsigned> trigrams = PatternTrigrams(pattern);
    // Without a trigram the filter says nothing, so the whole range is scanned directly.
    if (trigrams.empty()) {
        ScanRecords(pattern, from, to, hits);
        return;
    }
    // Runs of blocks that may hold a match are scanned in one go.
    int runFrom = -1;
    // A block may still hold a match only if every pattern trigram has its bit set there.
    for (int b = from / kBlockRecords; b * kBlockRecords < to; ++b) {
        const uint64_t* words = blockBits_.data() + static_cast<size_t>(b) * kWordsPerBlock;
        bool possible = true;
        for (unsigned bit : trigrams)
            if (!(words[bit >> 6] & (uint64_t{1} << (bit & 63)))) {
                possible = false;
                break;
            }
        // The first block may begin before from, so its part of the range starts at from.
        const int blockFrom = std::max(from, b * kBlockRecords);
        if (possible) {
            if (runFrom < 0) runFrom = blockFrom;
        } else if (runFrom >= 0) {
            // A block ruled out ends the current run, which is scanned up to that block's start.
            ScanRecords(pattern, runFrom, blockFrom, hits);
            runFrom = -1;
        }
    }
    // A run that reaches the end stops at to, not at the end of its last block.
    if (runFrom >= 0) ScanRecords(pattern, runFrom, to, hits);
}

namespace {

// How common a byte is in catalog texts (higher: more common); the scan filters on
// the two rarest bytes of the pattern's longest literal run.
int Commonness(uint8_t c) {
    // Scores a byte by its position from the end of this list, after lowering ASCII letters: ' '
    // scores 41, 'x' scores 2. An ASCII byte not in the list scores 0; a byte of 128 or more is
    // looked up as 0, which strchr finds at the terminator, so it scores 1.
    static const char kCommonFirst[] = " etaoinsrhldcumfpgwybv,.-0123456789k/()x";
    const char* p = std::strchr(kCommonFirst, static_cast<char>(c < 128 ? LowChar(static_cast<char>(c)) : 0));
    return p && c ? static_cast<int>(sizeof kCommonFirst) - static_cast<int>(p - kCommonFirst) : 0;
}

// a1 and a2 are the two bytes the anchor accepts at o1, b1 and b2 those at o2.
struct Filter {
    size_t o1 = 0, o2 = 0;  // offsets in the anchor, o1 <= o2 < o1 + kMaxFilterDistance
    uint8_t a1 = 0, a2 = 0, b1 = 0, b2 = 0;
};

// Example for the anchor "cable": 'b' scores lowest (21), so best is 2, and 'c' (29) is the rarest
// of the rest, so o1 = 0 and o2 = 2. A one-byte anchor leaves second equal to best, and both tests
// then check the same byte. On equal scores the earlier byte is kept.
Filter ChooseFilter(const TWildcardPattern& p) {
    const size_t anchor = p.AnchorOffset(), length = p.AnchorLength();
    size_t best = 0;
    for (size_t j = 1; j < length; ++j)
        if (Commonness(p.Accept1(anchor + j)) < Commonness(p.Accept1(anchor + best))) best = j;
    size_t second = best;
    for (size_t j = 0; j < length; ++j) {
        // Bytes at least kMaxFilterDistance away from best are never chosen.
        if (j == best || (j > best ? j - best : best - j) >= kMaxFilterDistance) continue;
        if (second == best || Commonness(p.Accept1(anchor + j)) < Commonness(p.Accept1(anchor + second))) second = j;
    }
    Filter f;
    f.o1 = std::min(best, second);
    f.o2 = std::max(best, second);
    f.a1 = p.Accept1(anchor + f.o1);
    f.a2 = p.Accept2(anchor + f.o1);
    f.b1 = p.Accept1(anchor + f.o2);
    f.b2 = p.Accept2(anchor + f.o2);
    return f;
}

// Candidate anchor starts q in [i, last) whose two filter bytes fit, in order;
// test(q) answers where to go on (q + 1 to keep looking in this stretch).
template <class Test>
size_t ScanScalar(const uint8_t* data, size_t i, size_t last, const Filter& f, Test& test) {
    // Tests one start at a time; test's answer may jump past the rest of a record.
    while (i < last) {
        const uint8_t x = data[i + f.o1], y = data[i + f.o2];
        i = (x == f.a1 || x == f.a2) && (y == f.b1 || y == f.b2) ? test(i) : i + 1;
    }
    return i;
}

// The candidates a vector compare marked (bit k: start i + k), in order; answers
// where the scan goes on (normally `next`, the end of the block).
template <class Test>
inline size_t TestCandidates(unsigned mask, size_t i, size_t next, size_t last, Test& test) {
    // Candidates are taken lowest bit first, and mask &= mask - 1 clears that bit. A start at or
    // past last ends the scan, since the vector loads cover starts beyond it.
    for (; mask; mask &= mask - 1) {
        const size_t q = i + static_cast<size_t>(__builtin_ctz(mask));
        if (q >= last) return last;
        const size_t resume = test(q);
        // Any answer other than q + 1 means the record was dealt with, so the scan jumps there and
        // the remaining bits of this vector are dropped.
        if (resume != q + 1) return resume;
    }
    return next;
}

#if defined(__SSE2__)
// Tests 16 starts per step; the padding keeps the unaligned loads at i + o1 and i + o2 inside the
// buffer.
template <class Test>
size_t ScanSse2(const uint8_t* data, size_t i, size_t last, const Filter& f, Test& test) {
    const __m128i A1 = _mm_set1_epi8(static_cast<char>(f.a1)), A2 = _mm_set1_epi8(static_cast<char>(f.a2));
    const __m128i B1 = _mm_set1_epi8(static_cast<char>(f.b1)), B2 = _mm_set1_epi8(static_cast<char>(f.b2));
    while (i < last) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + f.o1));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + f.o2));
        // A lane is set where either accepted byte is found; the AND of both sides marks the
        // starts where both filter bytes fit, and movemask packs them into bit k for start i + k.
        const __m128i fx = _mm_or_si128(_mm_cmpeq_epi8(x, A1), _mm_cmpeq_epi8(x, A2));
        const __m128i fy = _mm_or_si128(_mm_cmpeq_epi8(y, B1), _mm_cmpeq_epi8(y, B2));
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(fx, fy)));
        i = TestCandidates(mask, i, i + 16, last, test);
    }
    return i;
}

#if defined(__GNUC__) && defined(__x86_64__)
// The AVX2 path exists only on GCC-compatible x86-64 builds; the target attribute compiles just
// this function for AVX2, and HaveAvx2 chooses it at run time.
#define ORTELLO_HAVE_AVX2_SCAN 1
#include <immintrin.h>
template <class Test>
__attribute__((target("avx2"))) size_t ScanAvx2(const uint8_t* data, size_t i, size_t last, const Filter& f,
                                                 Test& test) {
    const __m256i A1 = _mm256_set1_epi8(static_cast<char>(f.a1)), A2 = _mm256_set1_epi8(static_cast<char>(f.a2));
    const __m256i B1 = _mm256_set1_epi8(static_cast<char>(f.b1)), B2 = _mm256_set1_epi8(static_cast<char>(f.b2));
    while (i < last) {
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i + f.o1));
        const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i + f.o2));
        const __m256i fx = _mm256_or_si256(_mm256_cmpeq_epi8(x, A1), _mm256_cmpeq_epi8(x, A2));
        const __m256i fy = _mm256_or_si256(_mm256_cmpeq_epi8(y, B1), _mm256_cmpeq_epi8(y, B2));
        const unsigned mask = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_and_si256(fx, fy)));
        i = TestCandidates(mask, i, i + 32, last, test);
    }
    return i;
}

bool HaveAvx2() {
    // The CPU check runs once, on the first call.
    static const bool have = __builtin_cpu_supports("avx2");
    return have;
}
#endif
#endif

}  // namespace

void TPartTextColumn::ScanRecords(const TWildcardPattern& pattern, int from, int to, std::vector<int>& hits) const {
    // No anchor means no bytes to filter on, so every record is matched whole.
    if (pattern.AnchorLength() == 0) {
        // All "?": nothing to look for first.
        for (int r = from; r < to; ++r)
            if (pattern.Matches(Text(r))) hits.push_back(r);
        return;
    }
    // Candidates are the places where two bytes of the anchor both fit; the anchor
    // is checked there, and then its record is tested whole, once.
    const size_t anchor = pattern.AnchorOffset(), length = pattern.AnchorLength();
    const Filter filter = ChooseFilter(pattern);
    const auto* data = reinterpret_cast<const uint8_t*>(data_.data());
    const size_t end = starts_[static_cast<size_t>(to)];
    const size_t begin = starts_[static_cast<size_t>(from)];
    // A range shorter than the anchor cannot hold it.
    if (end - begin < length) return;
    // Example: end = 100 and length = 5 give last = 96, so the last start tried is 95, covering
    // bytes 95 to 99.
    const size_t last = end - length + 1;  // anchor starts must lie below this
    const bool fixed = pattern.FixedAnchor();
    int r = from;

    // Confirms the whole anchor at q, finds the record holding q, then tests that record and
    // answers where the scan goes on.
    auto test = [&](size_t q) -> size_t {
        for (size_t j = 0; j < length; ++j) {
            const uint8_t c = data[q + j];
            if (c != pattern.Accept1(anchor + j) && c != pattern.Accept2(anchor + j)) return q + 1;
        }
        // Candidates come in ascending order, so r only moves forward; the binary search starts
        // just after it and stays within the scanned range.
        if (q >= starts_[static_cast<size_t>(r) + 1])
            r = static_cast<int>(std::upper_bound(starts_.begin() + r + 1, starts_.begin() + to + 1, q) -
                                 starts_.begin()) - 1;
        const size_t recordStart = starts_[static_cast<size_t>(r)];
        if (fixed) {
            // The match can only start where the anchor puts it.
            if (q < recordStart + anchor) return q + 1;
            // at is the offset where the match would start within the record.
            const size_t at = q - anchor - recordStart;
            const std::string_view text = Text(r);
            // A start on a UTF-8 continuation byte (top bits 10) lies inside a character and is
            // not taken.
            if ((static_cast<uint8_t>(text[at]) & 0xC0) == 0x80 || !pattern.MatchesAt(text, at)) return q + 1;
            hits.push_back(r);
        } else if (pattern.Matches(Text(r))) {
            hits.push_back(r);
        }
        // After a test of the whole record, the scan moves to the next record, so each record is
        // reported at most once.
        ++r;
        // Past this record; never q + 1, which means "keep looking".
        return std::max(starts_[static_cast<size_t>(r)], q + 2);
    };
#if defined(ORTELLO_HAVE_AVX2_SCAN)
    if (HaveAvx2()) {
        ScanAvx2(data, begin, last, filter, test);
        return;
    }
#endif
#if defined(__SSE2__)
    ScanSse2(data, begin, last, filter, test);
#else
    ScanScalar(data, begin, last, filter, test);
#endif
}

// ---------------------------------------------------------------- TPartSearchIndex

bool TPartSearchIndex::Prepare(TPartTextColumn& column, TPartTextColumn::TKind kind, const TLOMDataList& parts,
                               int& budget) {
    // Resumes an unfinished build of the same list and kind, otherwise starts a new one, and
    // lowers budget by the records built in this call.
    if (column.IsCurrentFor(parts, kind)) return true;
    if (!column.IsBuilding(parts, kind)) column.BeginBuild(parts, kind);
    const int before = column.Count();
    const bool done = column.ContinueBuild(parts, budget);
    budget -= column.Count() - before;
    return done;
}

bool TPartSearchIndex::Prepare(const TLOMDataList& parts, bool descriptions, int budget) {
    // Part numbers come first; descriptions are built only while budget is left.
    if (!Prepare(partNumbers_, TPartTextColumn::tkDisplayedPartNumber, parts, budget)) return false;
    // With the budget spent, the call still succeeds when the description column is already
    // current.
    return !descriptions || (budget > 0 && Prepare(descriptions_, TPartTextColumn::tkDescription, parts, budget)) ||
           descriptions_.IsCurrentFor(parts, TPartTextColumn::tkDescription);
}

// Counts records built so far: the whole list for a current column, the partial count for one
// still building, otherwise 0.
int TPartSearchIndex::PreparedRecords(const TLOMDataList& parts, bool descriptions) const {
    auto done = [&](const TPartTextColumn& c, TPartTextColumn::TKind kind) {
        return c.IsCurrentFor(parts, kind) ? parts.Count() : c.IsBuilding(parts, kind) ? c.Count() : 0;
    };
    return done(partNumbers_, TPartTextColumn::tkDisplayedPartNumber) +
           (descriptions ? done(descriptions_, TPartTextColumn::tkDescription) : 0);
}

// A stale column is rebuilt in full, with no budget.
const TPartTextColumn& TPartSearchIndex::DisplayedPartNumbers(const TLOMDataList& parts) {
    if (!partNumbers_.IsCurrentFor(parts, TPartTextColumn::tkDisplayedPartNumber))
        partNumbers_.Build(parts, TPartTextColumn::tkDisplayedPartNumber);
    return partNumbers_;
}

const TPartTextColumn& TPartSearchIndex::Descriptions(const TLOMDataList& parts) {
    if (!descriptions_.IsCurrentFor(parts, TPartTextColumn::tkDescription))
        descriptions_.Build(parts, TPartTextColumn::tkDescription);
    return descriptions_;
}

// Both columns are emptied, so the next Prepare or access builds them again.
void TPartSearchIndex::Invalidate() {
    partNumbers_.Clear();
    descriptions_.Clear();
}

// ---------------------------------------------------------------- TPartRows

namespace {
inline size_t SlotOf(uint32_t h, size_t mask) {
    // Multiplies into 64 bits and keeps the upper 32 before masking, so every hash bit affects the
    // slot.
    return static_cast<size_t>((static_cast<uint64_t>(h) * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}
}  // namespace

// FNV-1a over the upper-cased bytes: part numbers of one family differ in a few
// trailing characters, which the part-number hash spreads poorly.
uint32_t TPartRows::CaptionHash(std::string_view caption) {
    uint32_t h = 2166136261u;
    // Hashing the upper-cased bytes gives captions that differ only in letter case the same hash.
    for (char c : caption) h = (h ^ static_cast<uint8_t>(UpChar(c))) * 16777619u;
    return h;
}

void TPartRows::Prefetch(uint32_t hash) const {
    // Only a hint to fetch the slot the hash probes first; it changes no state.
    if (!slots_.empty()) __builtin_prefetch(&slots_[SlotOf(hash, slots_.size() - 1)]);
}

int TPartRows::IndexOfCaption(std::string_view caption) const {
    // Linear probing over a power-of-two table; a stored row of 0 marks an empty slot and ends the
    // search. The table is kept at most half full, so an empty slot is always reached.
    if (slots_.empty()) return -1;
    const uint32_t h = CaptionHash(caption);
    const size_t mask = slots_.size() - 1;
    for (size_t s = SlotOf(h, mask);; s = (s + 1) & mask) {
        const auto [hash, row] = slots_[s];
        if (row == 0) return -1;
        if (hash == h && SameText(entries_[static_cast<size_t>(row - 1)]->GetPartNumber(), caption)) return row - 1;
    }
}

// Needs a free slot; it does not check for an existing equal caption.
void TPartRows::Insert(uint32_t hash, int row) {
    const size_t mask = slots_.size() - 1;
    size_t s = SlotOf(hash, mask);
    while (slots_[s].second != 0) s = (s + 1) & mask;
    slots_[s] = {hash, row + 1};
}

void TPartRows::Grow() {
    // Starts at 64 slots and doubles, reinserting from the stored hashes without hashing captions
    // again.
    size_t size = slots_.empty() ? 64 : slots_.size() * 2;
    slots_.assign(size, {0, 0});
    for (size_t i = 0; i < entries_.size(); ++i) Insert(hashes_[i], static_cast<int>(i));
}

bool TPartRows::AppendUnique(TLOMEntry* entry, std::string_view caption, uint32_t h) {
    // Grows before the table would pass half full. Example: 32 entries in 64 slots give 33 * 2 =
    // 66 > 64, so it grows to 128.
    if ((entries_.size() + 1) * 2 > slots_.size()) Grow();
    const size_t mask = slots_.size() - 1;
    size_t s = SlotOf(h, mask);
    // A caption already listed stops the probe and the row is not added.
    for (; slots_[s].second != 0; s = (s + 1) & mask)
        if (slots_[s].first == h && SameText(entries_[static_cast<size_t>(slots_[s].second - 1)]->GetPartNumber(), caption))
            return false;
    entries_.push_back(entry);
    hashes_.push_back(h);
    // The slot stores the new row index plus one, which is the new entry count.
    slots_[s] = {h, static_cast<int32_t>(entries_.size())};
    return true;
}

void TPartRows::Reserve(size_t rows) {
    entries_.reserve(rows);
    hashes_.reserve(rows);
    // Rounds the table up to a power of two of at least twice rows, so appending up to rows
    // entries never grows it.
    if (rows * 2 > slots_.size()) {
        size_t size = 64;
        while (size < rows * 2) size *= 2;
        slots_.assign(size, {0, 0});
        for (size_t i = 0; i < entries_.size(); ++i) Insert(hashes_[i], static_cast<int>(i));
    }
}

void TPartRows::Clear() {
    entries_.clear();
    hashes_.clear();
    slots_.clear();
}

void TPartRows::RecomputeCaptions() {
    // Recomputes every hash from the entries' current part numbers and rebuilds the table; Insert
    // does not merge rows whose captions have become equal.
    for (size_t i = 0; i < entries_.size(); ++i) hashes_[i] = CaptionHash(entries_[i]->GetPartNumber());
    slots_.clear();
    if (!entries_.empty()) {
        size_t size = 64;
        while (size < entries_.size() * 2) size *= 2;
        slots_.assign(size, {0, 0});
        for (size_t i = 0; i < entries_.size(); ++i) Insert(hashes_[i], static_cast<int>(i));
    }
}

// ---------------------------------------------------------------- TKeywordSearch

TKeywordSearch::TKeywordSearch(TPartSearchIndex& index, const TLOMDataList& parts, const TKeywordQuery& query)
    : index_(index), parts_(parts), total_(parts.Count()) {
    // An empty pattern is left empty, and an empty pattern is never scanned.
    const bool ignoreCase = !query.CaseSensitive;
    if (!query.PartNumberPattern.empty()) partNumberPattern_ = TWildcardPattern(query.PartNumberPattern, ignoreCase);
    if (!query.DescriptionPattern.empty())
        descriptionPattern_ = TWildcardPattern(query.DescriptionPattern, ignoreCase);
    // An empty query starts at the end, with nothing to scan.
    if (query.Empty()) position_ = total_;
}

// Once both columns are ready, their pointers are kept and preparation is not checked again.
bool TKeywordSearch::Prepared(int& budget) {
    if (partNumbers_) return true;
    // Captions are always needed: they decide what is listed already.
    const bool descriptions = !descriptionPattern_.Empty();
    const int before = index_.PreparedRecords(parts_, descriptions);
    const bool ready = index_.Prepare(parts_, descriptions, budget);
    // Lowers budget by the records prepared in this call, over both columns.
    budget -= index_.PreparedRecords(parts_, descriptions) - before;
    if (!ready) return false;
    partNumbers_ = &index_.DisplayedPartNumbers(parts_);
    if (descriptions) descriptions_ = &index_.Descriptions(parts_);
    return true;
}

double TKeywordSearch::Progress() const {
    if (Done() || total_ == 0) return 1.0;
    // Copying a column costs about as much as searching it a few times over.
    const bool descriptions = !descriptionPattern_.Empty();
    const double columns = descriptions ? 2.0 : 1.0;
    // Preparation counts one unit per record per column, scanning a quarter unit per record.
    // Example: two columns, 1000 records prepared and position 400 give (2000 + 100) / (2000 +
    // 250), about 0.93.
    const double prepared = partNumbers_ ? columns * total_ : index_.PreparedRecords(parts_, descriptions);
    return (prepared + position_ * 0.25) / (columns * total_ + total_ * 0.25);
}

int TKeywordSearch::Step(TPartRows& rows, int count) {
    if (Done()) return 0;
    int budget = std::max(count, 1);
    // While the columns are still being prepared, Step scans nothing and returns 0.
    if (!Prepared(budget)) return 0;
    // Preparation may use the whole budget; scanning then waits for the next Step.
    if (budget <= 0) return 0;
    const int from = position_;
    // The records left in the budget after preparation are scanned, from where the last Step
    // stopped.
    const int to = static_cast<int>(std::min<int64_t>(total_, int64_t{from} + budget));
    position_ = to;
    hits_.clear();
    hits2_.clear();
    if (!partNumberPattern_.Empty()) partNumbers_->Scan(partNumberPattern_, from, to, hits_);
    if (!descriptionPattern_.Empty()) descriptions_->Scan(descriptionPattern_, from, to, hits2_);
    const std::vector<int>* hits = &hits_;
    // The union of both sorted hit lists keeps a record that matches both patterns only once.
    if (!hits2_.empty()) {
        if (hits_.empty()) {
            hits = &hits2_;
        } else {
            merged_.clear();
            std::set_union(hits_.begin(), hits_.end(), hits2_.begin(), hits2_.end(), std::back_inserter(merged_));
            hits = &merged_;
        }
    }
    int appended = 0;
    // Reserving first means no AppendUnique in this call grows the table, so the slots prefetched
    // for a batch stay the ones it probes.
    rows.Reserve(static_cast<size_t>(rows.Count()) + hits->size());
    // In batches: the hashes first, with their table slots on the way, then the appends.
    constexpr size_t kBatch = 16;
    uint32_t hashes[kBatch];
    for (size_t b = 0; b < hits->size(); b += kBatch) {
        const size_t n = std::min(kBatch, hits->size() - b);
        for (size_t k = 0; k < n; ++k) {
            hashes[k] = TPartRows::CaptionHash(partNumbers_->Text((*hits)[b + k]));
            rows.Prefetch(hashes[k]);
        }
        for (size_t k = 0; k < n; ++k) {
            const int i = (*hits)[b + k];
            if (rows.AppendUnique(parts_.Entry(i), partNumbers_->Text(i), hashes[k])) ++appended;
        }
    }
    return appended;
}

int TKeywordSearch::Run(TPartRows& rows) {
    int appended = 0;
    while (!Done()) appended += Step(rows, total_);
    return appended;
}

// ---------------------------------------------------------------- part-number search

TLOMEntry* FindPartByNumber(const TLOMDataList& parts, std::string_view text, TPartSearchIndex* index) {
    // Blank or whitespace-only text finds nothing. An exact part number is tried first, then, in
    // list order, the first entry for which StartsText(text, displayed number) holds.
    if (TrimView(text).empty()) return nullptr;
    const int exact = parts.FindByPartNo(text);
    if (exact >= 0) return parts.Entry(exact);
    const int n = parts.Count();
    if (index) {
        // With an index, the cached column is used and rebuilt in full when stale; without one,
        // each displayed number is computed as it goes.
        const TPartTextColumn& displayed = index->DisplayedPartNumbers(parts);
        for (int i = 0; i < n; ++i)
            if (StartsText(text, displayed.Text(i))) return parts.Entry(i);
        return nullptr;
    }
    for (int i = 0; i < n; ++i)
        if (StartsText(text, DisplayedPartNumber(*parts.Entry(i)))) return parts.Entry(i);
    return nullptr;
}

std::string_view DisplayedPartNumber(const TBaseDAVEntry& entry) {
    // Shows the customer reference or the second one when that setting is in force and the
    // reference is not empty; otherwise the entry's own part number.
    switch (CurrentPartRef()) {
        case prCustomer:
            if (!entry.XRef().empty()) return entry.XRef();
            break;
        case prCustomer1:
            if (!entry.SecondXRef().empty()) return entry.SecondXRef();
            break;
        case prVelmar: break;
    }
    return entry.PartNo();
}

}  // namespace ortello
