#include "library/PartRecords.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "library/PropertyEditors.h"

namespace ortello {

namespace {
inline bool IsControlByte(char c) { return static_cast<unsigned char>(c) <= 31; }

// What follows a field's stop at p: the start of the next field, or null when
// the text ends there. Code 0 ends the text.
inline const char* AfterStop(const char* p, const char* e, char delimiter) {
    auto skipControls = [&] {
        while (p < e && IsControlByte(*p) && *p != '\0') ++p;
    };
    if (p == e || *p == '\0') return nullptr;
    if (*p == delimiter) {
        ++p;
        skipControls();
        return p;
    }
    skipControls();
    if (p < e && *p == '\0') return nullptr;
    if (p < e && *p == delimiter) {
        ++p;
        skipControls();
    }
    return p;
}

#if defined(__SSE2__)
// All ones in each byte of v that is a control character (codes 0 to 31).
inline __m128i ControlBytes(__m128i v) { return _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(31)), v); }

// Bit i set where p[i] is the delimiter or a control character, for the 64
// bytes from p; bytes past the end read as code 0, a stop.
inline uint64_t StopMask(const char* p, const char* e, __m128i delimiter) {
    alignas(16) char tail[64];
    if (e - p < 64) {
        std::memset(tail, 0, sizeof tail);
        std::memcpy(tail, p, static_cast<size_t>(e - p));
        p = tail;
    }
    uint64_t m = 0;
    for (int i = 0; i < 4; ++i) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        const __m128i stop = _mm_or_si128(_mm_cmpeq_epi8(v, delimiter), ControlBytes(v));
        m |= static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(stop))) << (16 * i);
    }
    return m;
}

// Of the 64 bytes at p: bit i set where p[i] is the delimiter; false when one
// of them is a control character.
inline bool DelimiterMask(const char* p, __m128i delimiter, uint64_t& delimiters) {
    __m128i control = _mm_setzero_si128();
    uint64_t m = 0;
    for (int i = 0; i < 4; ++i) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        control = _mm_or_si128(control, ControlBytes(v));
        m |= static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, delimiter)))) << (16 * i);
    }
    delimiters = m;
    return _mm_movemask_epi8(control) == 0;
}

// The common line, with no control character in it: every delimiter ends a
// field, and a last field runs to the end unless it is empty. False, with
// fields left to be cleared, when the line has a control character. Sixty-four
// bytes at a time: a field loop that ends once per block, not per sixteen bytes.
bool SplitPlainLine(std::string_view line, __m128i delimiter, std::vector<std::string_view>& fields) {
    const char* const start = line.data();
    const size_t size = line.size();
    const char* const e = start + size;
    const char* p = start;  // where the current field starts
    for (size_t off = 0; off < size; off += 64) {
        const char* const base = start + off;
        const size_t n = size - off;
        uint64_t d;
        if (n >= 64) {
            if (!DelimiterMask(base, delimiter, d)) return false;
        } else if (size >= 64) {
            // The line's last 64 bytes, the ones already seen shifted out.
            if (!DelimiterMask(e - 64, delimiter, d)) return false;
            d >>= 64 - n;
        } else {
            // Past the end reads as spaces: no control, and no stop once masked.
            alignas(16) char tail[64];
            std::memset(tail, ' ', sizeof tail);
            std::memcpy(tail, base, n);
            if (!DelimiterMask(tail, delimiter, d)) return false;
            d &= (uint64_t{1} << n) - 1;
        }
        while (d) {
            const char* q = base + __builtin_ctzll(d);
            fields.emplace_back(p, static_cast<size_t>(q - p));
            p = q + 1;
            d &= d - 1;
        }
    }
    if (p < e) fields.emplace_back(p, static_cast<size_t>(e - p));
    return true;
}
#else
constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kHighs = 0x8080808080808080ull;

// Bit 7 of each byte of the result is set where w holds the delimiter or a
// control character (codes 0 to 31); bytes of 128 and above never match.
inline uint64_t StopBytes(uint64_t w, uint64_t delimiters) {
    const uint64_t d = w ^ delimiters;
    const uint64_t isDelimiter = (d - kOnes) & ~d & kHighs;
    const uint64_t isControl = (w - 0x2020202020202020ull) & ~w & kHighs;
    return isDelimiter | isControl;
}
#endif
}  // namespace

void SplitPartFields(std::string_view line, char delimiter, std::vector<std::string_view>& fields) {
    fields.clear();
#if defined(__SSE2__)
    const __m128i delimiters = _mm_set1_epi8(delimiter);
    if (SplitPlainLine(line, delimiters, fields)) return;
    fields.clear();
#endif
    const char* p = line.data();
    const char* e = p + line.size();
    while (p < e && IsControlByte(*p) && *p != '\0') ++p;
#if defined(__SSE2__)
    // The stops of 64 bytes at a time: most fields are short, and a field whose
    // delimiter is followed by text starts the next without another scan.
    while (p < e && *p != '\0') {
        const char* base = p;
        uint64_t m = StopMask(base, e, delimiters);
        for (;;) {
            if (m == 0) {  // the field runs past these 64 bytes
                base += 64;
                if (base >= e) {
                    fields.emplace_back(p, static_cast<size_t>(e - p));
                    return;
                }
                m = StopMask(base, e, delimiters);
                continue;
            }
            const char* q = base + __builtin_ctzll(m);
            fields.emplace_back(p, static_cast<size_t>(q - p));
            if (q + 1 < e && *q == delimiter && delimiter != '\0' && !IsControlByte(q[1])) {
                p = q + 1;
                m &= m - 1;
                continue;
            }
            p = AfterStop(q, e, delimiter);
            if (!p) return;
            break;
        }
    }
#else
    const uint64_t delimiters = kOnes * static_cast<unsigned char>(delimiter);
    // Eight bytes at a time to the next delimiter or control character.
    auto nextStop = [&](const char* q) {
        for (; e - q >= 8; q += 8) {
            uint64_t w;
            std::memcpy(&w, q, 8);
            if (const uint64_t m = StopBytes(w, delimiters)) return q + __builtin_ctzll(m) / 8;
        }
        while (q < e && *q != delimiter && !IsControlByte(*q)) ++q;
        return q;
    };
    while (p < e && *p != '\0') {
        const char* q = nextStop(p);
        fields.emplace_back(p, static_cast<size_t>(q - p));
        p = AfterStop(q, e, delimiter);
        if (!p) return;
    }
#endif
}

bool IsMarkerOrBlankLine(std::string_view line) {
    bool blank = true;
    for (char c : line)
        if (static_cast<unsigned char>(c) > 32) {
            blank = false;
            break;
        }
    if (blank) return true;
    switch (line[0]) {
        case '#': case ';': case '[': case '^': case '`': case '{': case '~': return true;
        default: return false;
    }
}

// ---------------------------------------------------------------- TPartStrings

const TClassInfo& TPartStrings::StaticClass() {
    static const TClassInfo& info = *ClassBuilder<TPartStrings>("TPartStrings", &TStringList::StaticClass()).Build();
    return info;
}

void TPartStrings::SetLine(std::string_view line) {
    std::vector<std::string_view> fields;
    SplitPartFields(line, delimiter_, fields);
    BeginUpdate();
    Clear();
    for (auto f : fields) Add(f);
    EndUpdate();
}

// ---------------------------------------------------------------- TPartProps

const TClassInfo& TPartProps::StaticClass() {
    static const TClassInfo& info = *ClassBuilder<TPartProps>("TPartProps", &TPartStrings::StaticClass())
                                         .Abstract()
                                         .Build();
    return info;
}

TPartProps::TPartProps(std::string_view headerLine, bool raiseErrors, const TClassInfo& itemClass)
    : itemClass_(&itemClass), raise_(raiseErrors) {
    Setup(headerLine);
    BindFields();
}

TPartProps::TPartProps(std::string_view headerLine, bool raiseErrors, const TClassInfo& itemClass, NoBind)
    : itemClass_(&itemClass), raise_(raiseErrors) {
    Setup(headerLine);
}

TPartProps::~TPartProps() = default;

void TPartProps::Setup(std::string_view headerLine) {
    TPartProps::CreateTemplate();
    editors_ = std::make_unique<TComponentPropertyEditor>();
    editors_->AddInstance(template_.get());
    SetLine(headerLine);
    bound_.assign(static_cast<size_t>(Count()), nullptr);
}

void TPartProps::Plan() {
    plan_.clear();
    for (size_t i = 0; i < bound_.size(); ++i) {
        TRTTIPropertyEditor* ed = bound_[i];
        if (!ed) continue;
        const TPropInfo* prop = ed->GetPropInfo();
        const TClassInfo& cls = ed->ClassInfo();
        Direct kind = Direct::None;
        if (ed->InstanceCount() == 1 && &cls == &TFloatProperty::StaticClass() && prop->SetFloat)
            kind = Direct::Float;
        else if (ed->InstanceCount() == 1 && &cls == &TStringProperty::StaticClass() && prop->SetStr)
            kind = Direct::String;
        plan_.push_back({i, kind, prop, ed});
    }
    planned_ = true;
}

void TPartProps::CreateTemplate() {
    std::unique_ptr<TObject> obj = itemClass_->Create();
    auto* p = dynamic_cast<TQorPersistent*>(obj.get());
    if (!p) throw EQorException(itemClass_->Name() + " is not a persistent class");
    obj.release();
    template_.reset(p);
}

TRTTIPropertyEditor* TPartProps::Editor(int i) const {
    return i >= 0 && i < static_cast<int>(bound_.size()) ? bound_[static_cast<size_t>(i)] : nullptr;
}

int TPartProps::BoundCount() const {
    int n = 0;
    for (auto* e : bound_) n += e != nullptr;
    return n;
}

void TPartProps::BindField(int i) {
    const std::string& name = Get(i);
    const int e = editors_->IndexOfName(name);
    if (e >= 0) {
        bound_[static_cast<size_t>(i)] = editors_->Editors(e);
        planned_ = false;
        return;
    }
    const std::string msg = Fmt(kInvalidFieldName, name);
    if (OnBindError)
        OnBindError(msg);
    else
        throw EInvalidFieldName(msg);
}

void TPartProps::BindFields() {
    for (int i = 0; i < Count(); ++i) {
        const int e = editors_->IndexOfName(Get(i));
        if (e >= 0) {
            bound_[static_cast<size_t>(i)] = editors_->Editors(e);
            planned_ = false;
        } else if (raise_)
            BindField(i);
    }
}

bool TPartProps::ParseLine(std::string_view line) {
    if (IsMarkerOrBlankLine(line)) return false;
    template_->Clear();
    Apply(line, *template_);
    return true;
}

bool TPartProps::ParseLineInto(std::string_view line, TQorPersistent& target) {
    if (IsMarkerOrBlankLine(line)) return false;
    editors_->ReplaceInstance(0, &target);
    struct Back {
        TComponentPropertyEditor& e;
        TQorPersistent* t;
        ~Back() { e.ReplaceInstance(0, t); }
    } back{*editors_, template_.get()};
    Apply(line, target);
    return true;
}

void TPartProps::Apply(std::string_view line, TQorPersistent& target) {
    if (!planned_) Plan();
    SplitPartFields(line, Delimiter(), values_);
    const std::string_view* values = values_.data();
    const size_t n = values_.size();
    const char decimal = FormatSettings().DecimalSeparator;
    for (const TColumn& c : plan_) {
        if (c.index >= n) break;
        const std::string_view s = values[c.index];
        try {
            switch (c.kind) {
                case Direct::Float: {
                    double v = 0;
                    // Price columns are mostly a lone "0": no call for a single digit.
                    if (s.size() == 1 && static_cast<unsigned>(s[0] - '0') < 10)
                        v = s[0] - '0';
                    else if (!s.empty() && !TryPlainDecimal(s, decimal, v) && !TryStrToFloat(s, v))
                        StrToFloat(s);
                    c.prop->SetFloat(target, v);
                    break;
                }
                case Direct::String: c.prop->SetStr(target, s); break;
                default: c.editor->SetValue(s);
            }
        } catch (const std::exception&) {
            if (raise_) throw EInvalidFieldValue(Fmt(kInvalidFieldValue, c.editor->GetName(), s));
        }
    }
}

// ---------------------------------------------------------------- TNoExceptPartProps

const TClassInfo& TNoExceptPartProps::StaticClass() {
    static const TClassInfo& info =
        *ClassBuilder<TNoExceptPartProps>("TNoExceptPartProps", &TPartProps::StaticClass()).Abstract().Build();
    return info;
}

TNoExceptPartProps::TNoExceptPartProps(std::string_view headerLine, const TStrings* allowedFields,
                                       const TClassInfo& itemClass,
                                       std::function<void(const std::string&)> onBindError)
    : TPartProps(headerLine, true, itemClass, NoBind{}), allowed_(allowedFields) {
    OnBindError = std::move(onBindError);
    TNoExceptPartProps::BindFields();
}

void TNoExceptPartProps::BindFields() {
    for (int i = 0; i < Count(); ++i) {
        if (!allowed_ || allowed_->IndexOf(Get(i)) < 0) continue;  // not a column we read
        BindField(i);
    }
}

}  // namespace ortello
