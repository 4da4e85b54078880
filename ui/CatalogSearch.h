// Searching the catalog's parts: by part number (the explorer's "Part Number:"
// edit) and by keywords with wildcards (the keyword search's result list).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/CatalogTree.h"
#include "ui/WildcardMatch.h"

namespace ortello {

// One text of every part of a part list, in list order, copied into one buffer
// so that a search runs over contiguous memory instead of a million entries.
class TPartTextColumn {
public:
    enum TKind { tkDisplayedPartNumber, tkDescription };

    void Build(const TLOMDataList& parts, TKind kind);
    // The same in steps: BeginBuild, then ContinueBuild until it answers true.
    void BeginBuild(const TLOMDataList& parts, TKind kind);
    bool ContinueBuild(const TLOMDataList& parts, int count);
    // True while a build for the list is under way.
    bool IsBuilding(const TLOMDataList& parts, TKind kind) const;
    void Clear();
    // True while the copy still stands for the list: same entries at both ends,
    // same count and, for part numbers, the same part reference.
    bool IsCurrentFor(const TLOMDataList& parts, TKind kind) const;

    int Count() const { return starts_.empty() ? 0 : static_cast<int>(starts_.size()) - 1; }
    std::string_view Text(int i) const {
        const size_t b = starts_[static_cast<size_t>(i)], e = starts_[static_cast<size_t>(i) + 1] - 1;
        return std::string_view(data_.data() + b, e - b);
    }
    // Appends to hits, ascending, every record in [from, to) that the pattern matches.
    void Scan(const TWildcardPattern& pattern, int from, int to, std::vector<int>& hits) const;
    size_t Bytes() const;

    // Records per block of the trigram filter, and the filter's bits per block.
    static constexpr int kBlockRecords = 64;
    static constexpr int kBlockBits = 4096;

private:
    void ScanRecords(const TWildcardPattern& pattern, int from, int to, std::vector<int>& hits) const;
    void FilterBlock(int block);

    std::string data_;           // records, each followed by '\0', then padding
    std::vector<size_t> starts_;  // Count() + 1 offsets
    // Per block of records, one bit for every (folded) trigram hash its text holds:
    // a block lacking one of the pattern's trigrams cannot hold a match.
    std::vector<uint64_t> blockBits_;
    const void* first_ = nullptr;
    const void* last_ = nullptr;
    TKind kind_ = tkDescription;
    int partRef_ = -1;
    int target_ = 0;
    bool complete_ = false;
};

// The two searchable columns of one part list, built when first needed.
class TPartSearchIndex {
public:
    const TPartTextColumn& DisplayedPartNumbers(const TLOMDataList& parts);
    const TPartTextColumn& Descriptions(const TLOMDataList& parts);
    // Forget both (the catalog was reloaded or the part reference changed).
    void Invalidate();
    // Builds the part numbers (and descriptions) by at most budget records; true
    // when what is asked for is ready.
    bool Prepare(const TLOMDataList& parts, bool descriptions, int budget);
    // Records copied so far into the asked columns.
    int PreparedRecords(const TLOMDataList& parts, bool descriptions) const;

private:
    static bool Prepare(TPartTextColumn& column, TPartTextColumn::TKind kind, const TLOMDataList& parts,
                        int& budget);

    TPartTextColumn partNumbers_;
    TPartTextColumn descriptions_;
};

// The entries a result list shows, each caption (displayed part number) once,
// compared without case.
class TPartRows {
public:
    int Count() const { return static_cast<int>(entries_.size()); }
    TLOMEntry* Entry(int i) const { return entries_[static_cast<size_t>(i)]; }
    const std::vector<TLOMEntry*>& Entries() const { return entries_; }
    // Row showing this caption, or -1.
    int IndexOfCaption(std::string_view caption) const;
    // Appends unless a listed entry shows the same caption; the caption must be the
    // entry's displayed part number.
    bool AppendUnique(TLOMEntry* entry, std::string_view caption) {
        return AppendUnique(entry, caption, CaptionHash(caption));
    }
    // The same with the caption's hash worked out beforehand (see Prefetch).
    bool AppendUnique(TLOMEntry* entry, std::string_view caption, uint32_t hash);
    // Starts loading the table slot of a hash, so that a run of appends does not
    // wait for memory one by one.
    void Prefetch(uint32_t hash) const;
    static uint32_t CaptionHash(std::string_view caption);
    void Clear();
    // Room for this many rows in all, so that a long search grows the table once.
    void Reserve(size_t rows);
    // Captions follow a change of the part reference.
    void RecomputeCaptions();

private:
    void Grow();
    void Insert(uint32_t hash, int row);

    std::vector<TLOMEntry*> entries_;
    std::vector<uint32_t> hashes_;
    // Open addressing over rows: (hash, row + 1); 0 marks a free slot.
    std::vector<std::pair<uint32_t, int32_t>> slots_;
};

struct TKeywordQuery {
    std::string PartNumberPattern;
    std::string DescriptionPattern;
    bool CaseSensitive = false;
    bool Empty() const { return PartNumberPattern.empty() && DescriptionPattern.empty(); }
};

// The keyword search, in steps so that a window can show results as they come:
// every part in catalog order matches when the part-number pattern is found in
// its displayed part number or the description pattern in its description.
class TKeywordSearch {
public:
    TKeywordSearch(TPartSearchIndex& index, const TLOMDataList& parts, const TKeywordQuery& query);

    // Does about `count` parts' worth of work: copying the columns it needs the
    // first time, then testing the next parts and appending the matches not yet
    // listed. Returns how many were appended.
    int Step(TPartRows& rows, int count);
    // To the end; returns how many were appended.
    int Run(TPartRows& rows);
    bool Done() const { return position_ >= total_; }
    int Position() const { return position_; }
    int Total() const { return total_; }
    // Work done, 0 to 1.
    double Progress() const;

private:
    bool Prepared(int& budget);

    TPartSearchIndex& index_;
    const TLOMDataList& parts_;
    const TPartTextColumn* partNumbers_ = nullptr;
    const TPartTextColumn* descriptions_ = nullptr;
    TWildcardPattern partNumberPattern_;
    TWildcardPattern descriptionPattern_;
    std::vector<int> hits_, hits2_, merged_;
    int position_ = 0;
    int total_ = 0;
};

// The part the part-number search moves to: the part whose PartNo is text, else the
// first part in list order whose displayed part number begins with text (case
// ignored); null for a blank text or when none does. With an index the prefix scan
// reads its displayed-part-number column (built when first needed).
TLOMEntry* FindPartByNumber(const TLOMDataList& parts, std::string_view text, TPartSearchIndex* index = nullptr);

// The part number the entry shows under the current part reference, as
// TBasePartEntry::GetPartNumber gives it, without copying it.
std::string_view DisplayedPartNumber(const TBaseDAVEntry& entry);

}  // namespace ortello
