#include "ui/CatalogSearch.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "library/Indexer.h"

namespace ortello {

namespace {
// Bytes past the last record so that 16-byte loads at any candidate stay inside.
constexpr size_t kPadding = 64;
// The second filter byte of a scan lies at most this far behind the first.
constexpr size_t kMaxFilterDistance = 32;
}  // namespace

// ---------------------------------------------------------------- TPartTextColumn

void TPartTextColumn::Clear() {
    data_.clear();
    data_.shrink_to_fit();
    starts_.clear();
    starts_.shrink_to_fit();
    first_ = last_ = nullptr;
    partRef_ = -1;
}

void TPartTextColumn::Build(const TLOMDataList& parts, TKind kind) {
    Clear();
    const int n = parts.Count();
    kind_ = kind;
    partRef_ = kind == tkDisplayedPartNumber ? static_cast<int>(CurrentPartRef()) : -1;
    first_ = n ? parts.Entry(0) : nullptr;
    last_ = n ? parts.Entry(n - 1) : nullptr;
    starts_.reserve(static_cast<size_t>(n) + 1);
    size_t bytes = 0;
    if (kind == tkDescription)
        for (int i = 0; i < n; ++i) bytes += parts.Entry(i)->Desc().size() + 1;
    else
        bytes = static_cast<size_t>(n) * 16;
    data_.reserve(bytes + kPadding);
    for (int i = 0; i < n; ++i) {
        starts_.push_back(data_.size());
        const TLOMEntry* e = parts.Entry(i);
        if (kind == tkDescription)
            data_.append(e->Desc());
        else
            data_.append(e->GetPartNumber());
        data_.push_back('\0');
    }
    starts_.push_back(data_.size());
    data_.append(kPadding, '\0');
}

bool TPartTextColumn::IsCurrentFor(const TLOMDataList& parts, TKind kind) const {
    const int n = parts.Count();
    if (starts_.empty() || kind != kind_ || n != Count()) return false;
    if (n && (parts.Entry(0) != first_ || parts.Entry(n - 1) != last_)) return false;
    return kind != tkDisplayedPartNumber || partRef_ == static_cast<int>(CurrentPartRef());
}

void TPartTextColumn::Scan(const TWildcardPattern& pattern, int from, int to, std::vector<int>& hits) const {
    from = std::max(from, 0);
    to = std::min(to, Count());
    if (pattern.Empty() || from >= to) return;
    if (pattern.AnchorLength() == 0) {
        // All "?": nothing to look for first.
        for (int r = from; r < to; ++r)
            if (pattern.Matches(Text(r))) hits.push_back(r);
        return;
    }
    // Candidates are the places where the anchor's first byte and a later anchor
    // byte both fit; each candidate's record is then tested whole, once.
    const size_t anchor = pattern.AnchorOffset();
    const size_t k = std::min(pattern.AnchorLength() - 1, kMaxFilterDistance);
    const uint8_t f1 = pattern.Accept1(anchor), f2 = pattern.Accept2(anchor);
    const uint8_t l1 = pattern.Accept1(anchor + k), l2 = pattern.Accept2(anchor + k);
    const auto* data = reinterpret_cast<const uint8_t*>(data_.data());
    const size_t end = starts_[static_cast<size_t>(to)];
    size_t i = starts_[static_cast<size_t>(from)];
    int r = from;

    // Tests the record holding candidate q; returns where scanning goes on.
    auto test = [&](size_t q) -> size_t {
        if (q >= starts_[static_cast<size_t>(r) + 1])
            r = static_cast<int>(std::upper_bound(starts_.begin() + r + 1, starts_.begin() + to + 1, q) -
                                 starts_.begin()) - 1;
        for (size_t j = 1; j < pattern.AnchorLength(); ++j) {
            if (q + j >= end) return q + 1;
            const uint8_t c = data[q + j];
            if (c != pattern.Accept1(anchor + j) && c != pattern.Accept2(anchor + j)) return q + 1;
        }
        if (pattern.Matches(Text(r))) hits.push_back(r);
        ++r;
        return starts_[static_cast<size_t>(r)];
    };

#if defined(__SSE2__)
    const __m128i F1 = _mm_set1_epi8(static_cast<char>(f1)), F2 = _mm_set1_epi8(static_cast<char>(f2));
    const __m128i L1 = _mm_set1_epi8(static_cast<char>(l1)), L2 = _mm_set1_epi8(static_cast<char>(l2));
    while (i + k < end) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + k));
        const __m128i fa = _mm_or_si128(_mm_cmpeq_epi8(a, F1), _mm_cmpeq_epi8(a, F2));
        const __m128i lb = _mm_or_si128(_mm_cmpeq_epi8(b, L1), _mm_cmpeq_epi8(b, L2));
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(fa, lb)));
        size_t next = i + 16;
        while (mask) {
            const size_t q = i + static_cast<size_t>(__builtin_ctz(mask));
            if (q + k >= end) {
                next = end;
                break;
            }
            const size_t resume = test(q);
            if (resume > q + 1) {
                next = resume;
                break;
            }
            mask &= mask - 1;
        }
        i = next;
    }
#else
    while (i + k < end) {
        const uint8_t c = data[i];
        if ((c == f1 || c == f2) && (data[i + k] == l1 || data[i + k] == l2))
            i = test(i);
        else
            ++i;
    }
#endif
}

// ---------------------------------------------------------------- TPartSearchIndex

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

void TPartSearchIndex::Invalidate() {
    partNumbers_.Clear();
    descriptions_.Clear();
}

// ---------------------------------------------------------------- TPartRows

namespace {
inline size_t SlotOf(uint32_t h, size_t mask) {
    return static_cast<size_t>((static_cast<uint64_t>(h) * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}
}  // namespace

int TPartRows::IndexOfCaption(std::string_view caption) const {
    if (slots_.empty()) return -1;
    const uint32_t h = StringHashUpper(caption);
    const size_t mask = slots_.size() - 1;
    for (size_t s = SlotOf(h, mask);; s = (s + 1) & mask) {
        const auto [hash, row] = slots_[s];
        if (row == 0) return -1;
        if (hash == h && SameText(entries_[static_cast<size_t>(row - 1)]->GetPartNumber(), caption)) return row - 1;
    }
}

void TPartRows::Insert(uint32_t hash, int row) {
    const size_t mask = slots_.size() - 1;
    size_t s = SlotOf(hash, mask);
    while (slots_[s].second != 0) s = (s + 1) & mask;
    slots_[s] = {hash, row + 1};
}

void TPartRows::Grow() {
    size_t size = slots_.empty() ? 64 : slots_.size() * 2;
    slots_.assign(size, {0, 0});
    for (size_t i = 0; i < entries_.size(); ++i) Insert(hashes_[i], static_cast<int>(i));
}

bool TPartRows::AppendUnique(TLOMEntry* entry, std::string_view caption) {
    if (IndexOfCaption(caption) >= 0) return false;
    if ((entries_.size() + 1) * 2 > slots_.size()) Grow();
    const uint32_t h = StringHashUpper(caption);
    entries_.push_back(entry);
    hashes_.push_back(h);
    Insert(h, static_cast<int>(entries_.size()) - 1);
    return true;
}

void TPartRows::Clear() {
    entries_.clear();
    hashes_.clear();
    slots_.clear();
}

void TPartRows::RecomputeCaptions() {
    for (size_t i = 0; i < entries_.size(); ++i) hashes_[i] = StringHashUpper(entries_[i]->GetPartNumber());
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
    : parts_(parts), total_(parts.Count()) {
    const bool ignoreCase = !query.CaseSensitive;
    if (!query.PartNumberPattern.empty())
        partNumberPattern_ = TWildcardPattern(query.PartNumberPattern, ignoreCase);
    if (!query.DescriptionPattern.empty()) {
        descriptionPattern_ = TWildcardPattern(query.DescriptionPattern, ignoreCase);
        descriptions_ = &index.Descriptions(parts);
    }
    // Captions are always needed: they decide what is listed already.
    partNumbers_ = &index.DisplayedPartNumbers(parts);
    if (query.Empty()) position_ = total_;
}

int TKeywordSearch::Step(TPartRows& rows, int count) {
    const int from = position_;
    const int to = static_cast<int>(std::min<int64_t>(total_, int64_t{from} + std::max(count, 1)));
    position_ = to;
    hits_.clear();
    hits2_.clear();
    if (!partNumberPattern_.Empty()) partNumbers_->Scan(partNumberPattern_, from, to, hits_);
    if (!descriptionPattern_.Empty()) descriptions_->Scan(descriptionPattern_, from, to, hits2_);
    const std::vector<int>* hits = &hits_;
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
    for (int i : *hits)
        if (rows.AppendUnique(parts_.Entry(i), partNumbers_->Text(i))) ++appended;
    return appended;
}

int TKeywordSearch::Run(TPartRows& rows) {
    int appended = 0;
    while (!Done()) appended += Step(rows, total_);
    return appended;
}

// ---------------------------------------------------------------- part-number search

TLOMEntry* FindPartByNumber(const TLOMDataList& parts, std::string_view text, const TPartTextColumn* displayed) {
    if (TrimView(text).empty()) return nullptr;
    const int exact = parts.FindByPartNo(text);
    if (exact >= 0) return parts.Entry(exact);
    const int n = parts.Count();
    if (displayed && displayed->IsCurrentFor(parts, TPartTextColumn::tkDisplayedPartNumber)) {
        for (int i = 0; i < n; ++i)
            if (StartsText(text, displayed->Text(i))) return parts.Entry(i);
        return nullptr;
    }
    for (int i = 0; i < n; ++i)
        if (StartsText(text, parts.Entry(i)->GetPartNumber())) return parts.Entry(i);
    return nullptr;
}

}  // namespace ortello
