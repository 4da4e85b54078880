/*
 * Hashes strings with a 28-bit shift-and-fold hash, either as they are or over their upper-cased
 * bytes. Also builds a character trie, ignoring case, in which each node remembers a position.
 * AddKey walks or extends the trie along a key's first MaxDepth characters. Lookup walks the same
 * path as far as it exists and returns the position stored in the deepest node it reaches.
 */
#include "library/Indexer.h"

namespace ortello {

namespace {
// One step of the hash: the top nibble is folded into bits 4 to 7 and cleared
// (a no-op while it is zero, so no branch).
inline uint32_t HashStep(uint32_t h, unsigned char c) {
    // Example: "AB" hashes to 65, then 65*16+66 = 1106. The fold only acts once bits 28 to 31 have
    // filled.
    h = (h << 4) + c;
    return (h ^ ((h >> 24) & 0xF0u)) & 0x0FFFFFFFu;
}
}  // namespace

uint32_t StringHash(std::string_view text) {
    uint32_t h = 0;
    for (char ch : text) h = HashStep(h, static_cast<unsigned char>(ch));
    return h;
}

uint32_t StringHashUpper(std::string_view text) {
    uint32_t h = 0;
    for (char ch : text) h = HashStep(h, static_cast<unsigned char>(UpChar(ch)));
    return h;
}

const TClassInfo& TQORIndex::StaticClass() {
    static const TClassInfo& info = *ClassBuilder<TQORIndex>("TQORIndex", &TQorPersistent::StaticClass())
                                         .Prop("Index", TypeInteger(), &TQORIndex::Index, &TQORIndex::SetIndex)
                                         .Prop("Ch", TypeChar(), &TQORIndex::Ch, &TQORIndex::SetCh)
                                         .Build();
    return info;
}

TQORIndex::TQORIndex() : children_(std::make_unique<TQORIndexer>()) {}
TQORIndex::~TQORIndex() = default;

void TQORIndex::Clear() { children_->Clear(); }

const TClassInfo& TQORIndexer::StaticClass() {
    static const TClassInfo& info =
        *ClassBuilder<TQORIndexer>("TQORIndexer", &TQorPersistList::StaticClass()).Build();
    return info;
}

const TClassInfo* TQORIndexer::ItemClass() const { return &TQORIndex::StaticClass(); }

// A linear scan comparing upper-cased characters, so 'a' and 'A' share one node.
TQORIndex* TQORIndexer::FindChild(char c) const {
    const char u = UpChar(c);
    for (TQorPersistent* p : List().Raw()) {
        auto* node = static_cast<TQORIndex*>(p);
        if (UpChar(node->Ch()) == u) return node;
    }
    return nullptr;
}

TQORIndex* TQORIndexer::AddKey(std::string_view key, int position) {
    // A negative MaxDepth, the default, gives depth 0, so nothing is added and null is returned.
    const size_t depth = maxDepth_ < 0 ? 0 : std::min<size_t>(static_cast<size_t>(maxDepth_), key.size());
    TQORIndexer* level = this;
    TQORIndex* node = nullptr;
    for (size_t i = 0; i < depth; ++i) {
        node = level->FindChild(key[i]);
        // Only a new node takes position; an existing node keeps the position of the first key
        // that created it.
        if (!node) {
            auto fresh = std::make_unique<TQORIndex>();
            fresh->SetIndex(position);
            fresh->SetCh(key[i]);
            node = fresh.get();
            level->Add(std::move(fresh));
        }
        level = &node->Children();
    }
    return node;
}

// Returns 0 when not even the first character matches. Example: with MaxDepth 2, after "ABC" is
// added at position 5, both "ABX" and "AC" give 5, and "Z" gives 0.
int TQORIndexer::Lookup(std::string_view key) const {
    const size_t depth = maxDepth_ < 0 ? 0 : std::min<size_t>(static_cast<size_t>(maxDepth_), key.size());
    const TQORIndexer* level = this;
    int result = 0;
    for (size_t i = 0; i < depth; ++i) {
        TQORIndex* node = level->FindChild(key[i]);
        if (!node) break;
        result = node->Index();
        level = &node->Children();
    }
    return result;
}

}  // namespace ortello
