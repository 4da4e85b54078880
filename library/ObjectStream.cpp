/*
 * Serializes persistent objects to a tagged binary record format and reads them back. Each value
 * is one tag byte followed by little-endian data, and floats use a 10-byte extended layout.
 * TQorWriter collects output in buf_ and patches length fields in place once the size is known.
 * Nested objects are flattened into dotted property names. TQorReader pulls bytes through its own
 * buffer, decodes each value into a TStreamValue, and applies it to the matching property.
 * Component references are queued during reading and resolved later by FixupReferences. A global
 * alias table maps short class names to classes in both directions.
 */
#include "library/ObjectStream.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "library/Persistent.h"

namespace ortello {

// ---------------------------------------------------------------- 80-bit floats

void DoubleToExtended(double value, uint8_t out[10]) {
    // Works on the raw IEEE bits; memcpy avoids aliasing problems that a pointer cast would cause.
    uint64_t bits;
    std::memcpy(&bits, &value, 8);
    const bool neg = (bits >> 63) != 0;
    const int dexp = static_cast<int>((bits >> 52) & 0x7FF);
    const uint64_t frac = bits & 0xFFFFFFFFFFFFFull;
    uint64_t mant;
    int exp;
    // The extended layout has an explicit integer bit, so bit 63 is set here too. The 52 fraction
    // bits are moved to the top of the 64-bit mantissa.
    if (dexp == 0x7FF) {  // infinity or NaN (payload kept)
        exp = 0x7FFF;
        mant = 0x8000000000000000ull | (frac << 11);
    } else if (dexp == 0) {
        if (frac == 0) {
            exp = 0;
            mant = 0;
        } else {  // subnormal double: normal in the wider exponent range
            // frac is nonzero here, so clzll is defined. Worked example: frac = 1 (2^-1074) gives
            // lz = 63, mant = 2^63 and exp = 15309. The value is then 2^63 * 2^(15309 - 16383 -
            // 63) = 2^-1074.
            const int lz = __builtin_clzll(frac);
            mant = frac << lz;
            exp = 15372 - lz;
        }
    } else {
        // Rebias from 1023 to 16383. For example, 1.0 has dexp 1023, which gives exp 16383 and
        // mant 0x8000000000000000.
        exp = dexp - 1023 + 16383;
        mant = 0x8000000000000000ull | (frac << 11);
    }
    // Byte layout: 8 mantissa bytes (least significant first), then a 16-bit sign-and-exponent
    // word. For 1.0, out[7] = 0x80, out[8] = 0xFF and out[9] = 0x3F.
    for (int i = 0; i < 8; ++i) out[i] = static_cast<uint8_t>(mant >> (8 * i));
    const unsigned se = static_cast<unsigned>(exp) | (neg ? 0x8000u : 0u);
    out[8] = static_cast<uint8_t>(se);
    out[9] = static_cast<uint8_t>(se >> 8);
}

// Inverse of DoubleToExtended. It handles unnormalized mantissas and rounds the 64-bit mantissa to
// 53 bits, ties to even. Values too large for a double become infinity, and values too small
// become zero or subnormals.
double ExtendedToDouble(const uint8_t in[10]) {
    uint64_t mant = 0;
    for (int i = 0; i < 8; ++i) mant |= uint64_t{in[i]} << (8 * i);
    const unsigned se = in[8] | (unsigned{in[9]} << 8);
    const bool neg = (se & 0x8000) != 0;
    const int exp = static_cast<int>(se & 0x7FFF);
    const uint64_t sign = neg ? (uint64_t{1} << 63) : 0;
    uint64_t bits;
    // All-ones exponent: a clear fraction (integer bit ignored) means infinity. Otherwise the
    // value is a NaN, and if the top 52 payload bits are zero, bit 51 is set so the result does
    // not turn into infinity.
    if (exp == 0x7FFF) {
        const uint64_t frac = (mant >> 11) & 0xFFFFFFFFFFFFFull;
        if ((mant & 0x7FFFFFFFFFFFFFFFull) == 0)
            bits = sign | 0x7FF0000000000000ull;
        else
            bits = sign | 0x7FF0000000000000ull | (frac ? frac : 0x8000000000000ull);
    } else if (mant == 0) {
        // A zero mantissa is zero for any exponent, and the sign is kept.
        bits = sign;
    } else {
        // value = mant * 2^(e - 63), with e the unbiased exponent of bit 63.
        int e = (exp == 0 ? 1 : exp) - 16383;
        // Normalizes so bit 63 is set. Extended values need not be normalized, so lz can be
        // nonzero even for a nonzero exponent.
        const int lz = __builtin_clzll(mant);
        mant <<= lz;
        e -= lz;
        // Rebias to the double range. A shift of 11 keeps the top 53 bits. Each step below de = 1
        // shifts one bit further out, giving a subnormal.
        int de = e + 1023;
        int shift = 11;
        if (de < 1) shift += 1 - de;  // subnormal result
        uint64_t q = 0;
        if (shift <= 64) {
            // Round half to even. At shift 64 the whole mantissa is the remainder and q starts at
            // 0. Because bit 63 is set, rem >= half, so q becomes 1 only when some lower bit is
            // also set.
            const uint64_t rem = shift == 64 ? mant : mant & ((uint64_t{1} << shift) - 1);
            const uint64_t half = uint64_t{1} << (shift - 1);
            q = shift == 64 ? 0 : mant >> shift;
            if (rem > half || (rem == half && (q & 1))) ++q;
        }  // beyond that the value is under half the smallest subnormal
        if (de < 1) {
            bits = sign | q;  // a carry into bit 52 gives the smallest normal, as it should
        } else {
            // Rounding carried the mantissa to 2^53, for example when all 53 kept bits were ones.
            // Halving it and bumping the exponent keeps the value exact.
            if (q == (uint64_t{1} << 53)) {
                q >>= 1;
                ++de;
            }
            // The exponent overflowed the double range, so the result is a signed infinity.
            if (de >= 0x7FF)
                bits = sign | 0x7FF0000000000000ull;
            else
                bits = sign | (uint64_t(de) << 52) | (q & 0xFFFFFFFFFFFFFull);
        }
    }
    // Same bit copy as in DoubleToExtended, in the other direction.
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}

namespace {

// Thread-wide nesting of records: each list level reads with a reader of its own.
thread_local int g_recordDepth = 0;

// RAII counter for nesting depth. The constructor undoes its own increment before throwing,
// because a constructor that throws never runs the destructor.
struct DepthGuard {
    // what names the nesting in the error message, for example "Components".
    explicit DepthGuard(int& d, const char* what) : d_(d) {
        if (++d_ > kMaxNesting) {
            --d_;
            throw EReadError(std::string(what) + " nested too deeply");
        }
    }
    // Runs only for guards that were fully constructed, so the counter stays balanced across
    // exceptions thrown deeper down.
    ~DepthGuard() { --d_; }
    int& d_;
};

// Writes into a region of a string that starts at its current end; used to give
// a binary property's writer a stream without an intermediate copy.
class TAppendStream : public TStream {
public:
    // base_ fixes where position 0 lies, so bytes already in s before construction can never be
    // seen or overwritten through this stream.
    explicit TAppendStream(std::string& s) : s_(s), base_(s.size()) {}
    // Write-only: reads always return 0 bytes.
    int64_t Read(void*, int64_t) override { return 0; }
    // Writing past the current end grows the string. Writing inside it overwrites in place, so a
    // writer may seek back and patch earlier bytes.
    int64_t Write(const void* buffer, int64_t count) override {
        if (count <= 0) return 0;
        const size_t at = base_ + static_cast<size_t>(pos_);
        if (at + static_cast<size_t>(count) > s_.size()) s_.resize(at + static_cast<size_t>(count));
        std::memcpy(s_.data() + at, buffer, static_cast<size_t>(count));
        pos_ += count;
        return count;
    }
    // Positions are relative to base_ and are clamped to [0, size]. Seeking past the end therefore
    // lands at the end; it does not leave a gap.
    int64_t Seek(int64_t offset, TSeekOrigin origin) override {
        const int64_t size = static_cast<int64_t>(s_.size() - base_);
        int64_t p = origin == TSeekOrigin::soBeginning ? offset
                    : origin == TSeekOrigin::soCurrent ? pos_ + offset
                                                       : size + offset;
        pos_ = std::clamp<int64_t>(p, 0, size);
        return pos_;
    }
    // A negative size truncates back to base_ and no further.
    void SetSize(int64_t size) override { s_.resize(base_ + static_cast<size_t>(std::max<int64_t>(size, 0))); }

private:
    std::string& s_;
    size_t base_;
    int64_t pos_ = 0;
};

// Returns the text the writer stores for a component reference. Worked forms: the root itself
// gives "Owner". A component owned by the root gives its bare name. One owned by another named
// component gives "OwnerName.Name". Otherwise a named component gives "Name.Owner". An unnamed one
// gives an empty string, which WriteProperty treats as nothing to store.
std::string ComponentReference(const TComponent& c, const TComponent* root) {
    if (root && &c == root) return "Owner";
    if (c.Owner() == root) return c.Name();
    if (c.Owner() && !c.Owner()->Name().empty() && !c.Name().empty()) return c.Owner()->Name() + "." + c.Name();
    if (!c.Name().empty()) return c.Name() + ".Owner";
    return {};
}

// Standard UTF-8 encoding by code point range. For example, U+20AC produces E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Ordinal as the platform keeps it: unsigned 32-bit values are stored signed.
int64_t StoredOrdinal(const TPropInfo& prop, int64_t v) {
    // For example, an otULong value of 0xFFFFFFFF becomes -1. Defaults are compared in this form
    // and the value is written in it, so it takes a single-byte integer.
    if (prop.Kind() == TTypeKind::tkInteger && prop.PropType->OrdType == TOrdType::otULong)
        return static_cast<int32_t>(static_cast<uint32_t>(v));
    return v;
}

// Set elements of an integer base type are written as decimal text, and enumeration elements by
// their names. ApplyValue parses them back the same way.
std::string SetElementName(const TTypeInfo& elem, int64_t ordinal) {
    if (elem.Kind == TTypeKind::tkInteger) return IntToStr(ordinal);
    return elem.EnumName(ordinal);
}

}  // namespace

// Decodes little-endian UTF-16 to UTF-8. A trailing odd byte is ignored, because n counts whole
// units.
std::string Utf16LeToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() / 2);
    const size_t n = bytes.size() / 2;
    auto unit = [&](size_t i) {
        return static_cast<char16_t>(static_cast<uint8_t>(bytes[2 * i]) | (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
    };
    for (size_t i = 0; i < n; ++i) {
        char32_t c = unit(i);
        // Combines a high and low surrogate pair. For example, D83D DE00 gives 0x10000 + (0x3D <<
        // 10) + 0x200 = 0x1F600.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < n && unit(i + 1) >= 0xDC00 && unit(i + 1) < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 1) - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            // An unpaired surrogate becomes U+FFFD, so the output is always valid UTF-8.
            c = 0xFFFD;
        }
        AppendUtf8(out, c);
    }
    return out;
}

// ---------------------------------------------------------------- writer

void TQorWriter::FlushBuffer() {
    // Hands everything buffered so far to the stream in one write. Lengths patched by WriteInt32At
    // must be final before this runs, because the bytes leave buf_ here.
    if (buf_.empty()) return;
    stream_.WriteBuffer(buf_.data(), static_cast<int64_t>(buf_.size()));
    buf_.clear();
}

void TQorWriter::WriteInt32At(size_t offset, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    // Patches a slot that must already exist in buf_; callers reserve 4 zero bytes first.
    // Little-endian byte order.
    for (int i = 0; i < 4; ++i) buf_[offset + static_cast<size_t>(i)] = static_cast<char>(u >> (8 * i));
}

// Uses the narrowest tag that holds v. For example, 100 takes vaInt8 plus 1 byte, 300 (0x12C)
// takes vaInt16 plus bytes 2C 01, and 70000 takes vaInt32.
void TQorWriter::WriteInteger(int64_t v) {
    if (v >= INT8_MIN && v <= INT8_MAX) {
        WriteValue(TValueType::vaInt8);
        buf_.push_back(static_cast<char>(v));
    } else if (v >= INT16_MIN && v <= INT16_MAX) {
        WriteValue(TValueType::vaInt16);
        const auto u = static_cast<uint16_t>(v);
        buf_.push_back(static_cast<char>(u));
        buf_.push_back(static_cast<char>(u >> 8));
    } else if (v >= INT32_MIN && v <= INT32_MAX) {
        WriteValue(TValueType::vaInt32);
        const size_t at = buf_.size();
        buf_.append(4, '\0');
        WriteInt32At(at, static_cast<int32_t>(v));
    } else {
        WriteValue(TValueType::vaInt64);
        const auto u = static_cast<uint64_t>(v);
        for (int i = 0; i < 8; ++i) buf_.push_back(static_cast<char>(u >> (8 * i)));
    }
}

void TQorWriter::WriteFloat(double v) {
    WriteValue(TValueType::vaExtended);
    uint8_t ext[10];
    // Floats are always written as the 10-byte extended form, whatever their magnitude.
    DoubleToExtended(v, ext);
    WriteRaw(ext, 10);
}

void TQorWriter::WriteString(std::string_view utf8) {
    // The length is measured after conversion to the single-byte code page, so the bytes of the
    // converted text decide between the short and long forms, not the UTF-8 byte count.
    const std::string cp = Utf8ToCp1252(utf8);
    if (cp.size() <= 255) {
        WriteValue(TValueType::vaString);
        buf_.push_back(static_cast<char>(cp.size()));
    } else {
        // The 4-byte length field is signed, so INT32_MAX is the largest length it can carry.
        if (cp.size() > static_cast<size_t>(INT32_MAX)) throw EWriteError("String too long for an object record");
        WriteValue(TValueType::vaLString);
        const size_t at = buf_.size();
        buf_.append(4, '\0');
        WriteInt32At(at, static_cast<int32_t>(cp.size()));
    }
    buf_ += cp;
}

// A bare counted string with no tag, used for property names, identifiers and set elements. Text
// longer than 255 bytes after conversion is cut off.
void TQorWriter::WriteStr(std::string_view utf8) {
    std::string cp = Utf8ToCp1252(utf8);
    if (cp.size() > 255) cp.resize(255);  // a length byte holds no more
    buf_.push_back(static_cast<char>(cp.size()));
    buf_ += cp;
}

void TQorWriter::WriteIdent(std::string_view ident) {
    // The four reserved words get their own tags, compared without regard to case. An identifier
    // spelled "true" is therefore written as vaTrue and reads back as "True".
    if (SameText(ident, "False"))
        WriteValue(TValueType::vaFalse);
    else if (SameText(ident, "True"))
        WriteValue(TValueType::vaTrue);
    else if (SameText(ident, "nil"))
        WriteValue(TValueType::vaNil);
    else if (SameText(ident, "Null"))
        WriteValue(TValueType::vaNull);
    else {
        WriteValue(TValueType::vaIdent);
        WriteStr(ident);
    }
}

// Writes the names of the set bits, lowest ordinal first, ending with an empty name. Only ordinals
// 0..63 that are also inside the element type's range are examined. Example: mask 0b101 writes the
// names of ordinals 0 and 2, then a zero length byte.
void TQorWriter::WriteSet(uint64_t mask, const TTypeInfo& setType) {
    WriteValue(TValueType::vaSet);
    const TTypeInfo* elem = setType.BaseType;
    if (elem) {
        const int64_t lo = std::max<int64_t>(elem->MinValue, 0);
        const int64_t hi = std::min<int64_t>(elem->MaxValue, 63);
        for (int64_t i = lo; i <= hi; ++i)
            if (mask & (uint64_t{1} << i)) WriteStr(SetElementName(*elem, i));
    }
    // The empty name ends the set, which is also how the reader's vaSet loop stops.
    WriteStr("");
}

void TQorWriter::WritePropName(std::string_view name) {
    // Inside a nested persistent object, propPath_ holds the prefix, for example "Font.". A
    // property "Size" is then written as "Font.Size", which ReadProperty splits again at the dots.
    if (propPath_.empty()) {
        WriteStr(name);
    } else {
        std::string full = propPath_;
        full += name;
        WriteStr(full);
    }
}

// Writes one published property as a name followed by a value. Nothing at all is written when the
// property lacks accessors, equals its default, or has no storable form; the name is never written
// alone.
void TQorWriter::WriteProperty(TPersistent& obj, const TPropInfo& prop) {
    const TTypeInfo& type = *prop.PropType;
    switch (prop.Kind()) {
        case TTypeKind::tkInteger:
        case TTypeKind::tkChar:
        case TTypeKind::tkWChar:
        case TTypeKind::tkEnumeration:
        case TTypeKind::tkSet: {
            // A property without both getter and setter is skipped, so only values that can be
            // read back are written.
            if (!prop.GetOrd || !prop.SetOrd) return;
            const int64_t v = prop.GetOrd(obj);
            if (prop.Default != kNoDefault && StoredOrdinal(prop, v) == StoredOrdinal(prop, prop.Default)) return;
            switch (prop.Kind()) {
                case TTypeKind::tkInteger:
                    WritePropName(prop.Name);
                    WriteInteger(StoredOrdinal(prop, v));
                    break;
                case TTypeKind::tkChar: {
                    WritePropName(prop.Name);
                    // A char is stored as a one-byte short string.
                    WriteValue(TValueType::vaString);
                    buf_.push_back(1);
                    buf_.push_back(static_cast<char>(v & 0xFF));  // already a Windows-1252 code
                    break;
                }
                case TTypeKind::tkWChar: {
                    WritePropName(prop.Name);
                    // A wide char is stored as a wide string of one UTF-16 unit: a length of 1,
                    // then 2 bytes, low byte first.
                    WriteValue(TValueType::vaWString);
                    const size_t at = buf_.size();
                    buf_.append(4, '\0');
                    WriteInt32At(at, 1);
                    buf_.push_back(static_cast<char>(v & 0xFF));
                    buf_.push_back(static_cast<char>((v >> 8) & 0xFF));
                    break;
                }
                case TTypeKind::tkEnumeration: {
                    const std::string name = type.EnumName(v);
                    if (name.empty()) return;  // no identifier to store
                    WritePropName(prop.Name);
                    WriteIdent(name);
                    break;
                }
                // The only kind left here is tkSet.
                default:
                    WritePropName(prop.Name);
                    WriteSet(static_cast<uint64_t>(v), type);
            }
            return;
        }
        case TTypeKind::tkInt64: {
            if (!prop.GetOrd || !prop.SetOrd) return;
            const int64_t v = prop.GetOrd(obj);
            if (prop.Default != kNoDefault && v == prop.Default) return;
            WritePropName(prop.Name);
            WriteInteger(v);
            return;
        }
        case TTypeKind::tkFloat: {
            if (!prop.GetFloat || !prop.SetFloat) return;
            const double v = prop.GetFloat(obj);
            // Zero is never written for a float, in addition to the declared default. Loading then
            // leaves the property at whatever value the object was constructed with.
            if (v == 0 || (prop.Default != kNoDefault && v == static_cast<double>(prop.Default))) return;
            WritePropName(prop.Name);
            WriteFloat(v);
            return;
        }
        case TTypeKind::tkString:
        case TTypeKind::tkLString:
        case TTypeKind::tkWString: {
            if (!prop.GetStr || !prop.SetStr) return;
            const std::string v = prop.GetStr(obj);
            // Empty strings are never written.
            if (v.empty()) return;
            WritePropName(prop.Name);
            WriteString(v);
            return;
        }
        case TTypeKind::tkClass: {
            if (!prop.GetObj) return;
            TObject* value = prop.GetObj(obj);
            if (!value) return;
            // Components are stored by reference, not by content. The reference is resolved
            // against Root when reading.
            if (auto* comp = dynamic_cast<TComponent*>(value)) {
                if (!prop.SetObj) return;
                const std::string ref = ComponentReference(*comp, Root);
                if (ref.empty()) return;
                WritePropName(prop.Name);
                WriteIdent(ref);
            } else if (auto* nested = dynamic_cast<TPersistent*>(value)) {
                // Nested persistent objects do not get a record of their own. Their properties are
                // written inline under a dotted prefix, and depth_ limits how deep this goes.
                if (depth_ >= kMaxNesting) throw EWriteError("Objects nested too deeply to be written");
                const size_t keep = propPath_.size();
                propPath_ += prop.Name;
                propPath_ += '.';
                ++depth_;
                try {
                    WriteProperties(*nested);
                } catch (...) {
                    --depth_;
                    propPath_.resize(keep);
                    throw;
                }
                --depth_;
                propPath_.resize(keep);
            }
            return;
        }
        default:
            return;  // methods, variants: not part of object records
    }
}

// Published properties come first, then defined ones. DefineProperties calls back into this
// writer's DefineProperty and DefineBinaryProperty.
void TQorWriter::WriteProperties(TPersistent& obj) {
    for (const TPropInfo* prop : obj.ClassInfo().Properties())
        if (prop->IsStored(obj)) WriteProperty(obj, *prop);
    obj.DefineProperties(this);
}

// Writes one record: a list start, a vaInt32 length, the id, the class name (its registered alias
// if there is one), the properties, and a list end. The length counts every byte from the list
// start through the list end, including the length field itself.
void TQorWriter::WriteObject(TQorPersistent& obj, std::string_view id) {
    if (depth_ >= kMaxNesting) throw EWriteError("Objects nested too deeply to be written");
    const size_t start = buf_.size();
    WriteListBegin();
    WriteValue(TValueType::vaInt32);
    const size_t lengthAt = buf_.size();
    // Placeholder for the length, patched after the record is complete.
    buf_.append(4, '\0');
    WriteIdent(id);
    const std::string* alias = ClassAliases().AliasOf(obj.ClassInfo());
    WriteIdent(alias ? *alias : obj.ClassName());
    std::string savedPath;
    // A record starts with an empty prefix, so the properties of a record nested inside a nested
    // object are not prefixed with the outer path. The saved path is swapped back afterwards.
    savedPath.swap(propPath_);
    ++depth_;
    try {
        WriteProperties(obj);
    } catch (...) {
        --depth_;
        propPath_.swap(savedPath);
        throw;
    }
    --depth_;
    propPath_.swap(savedPath);
    // Ends the property list. The length is measured after this byte, so it counts too.
    WriteListEnd();
    const size_t length = buf_.size() - start;
    if (length > static_cast<size_t>(INT32_MAX)) throw EWriteError("Object record too large");
    WriteInt32At(lengthAt, static_cast<int32_t>(length));
}

// Component layout: class name, name, the property list and its end, then an empty child list. No
// flags byte is written; ReadComponent accepts records with or without one.
void TQorWriter::WriteComponent(TComponent& component) {
    WriteStr(component.ClassName());
    WriteStr(component.Name());
    WriteProperties(component);
    WriteListEnd();
    WriteListEnd();  // no child components
}

void TQorWriter::DefineProperty(std::string_view name, const std::function<void(TQorReader&)>&,
                                const std::function<void(TQorWriter&)>& writeData, bool hasData) {
    // The write side of a defined property. The read callback is ignored here. Nothing is written
    // unless hasData is set, so the reader never sees a name without a value.
    if (!hasData || !writeData) return;
    WritePropName(name);
    writeData(*this);
}

void TQorWriter::DefineBinaryProperty(std::string_view name, const std::function<void(TStream&)>&,
                                      const std::function<void(TStream&)>& writeData, bool hasData) {
    if (!hasData || !writeData) return;
    WritePropName(name);
    WriteValue(TValueType::vaBinary);
    // The size is patched after the callback runs, because the amount it writes is not known in
    // advance.
    const size_t sizeAt = buf_.size();
    buf_.append(4, '\0');
    {
        // The stream starts after the 4 size bytes. The callback writes straight into buf_ and
        // cannot touch the size field or anything before it.
        TAppendStream s(buf_);
        writeData(s);
    }
    // Measured from the end of the size field. This also counts any truncation the callback made
    // through SetSize.
    const size_t n = buf_.size() - sizeAt - 4;
    if (n > static_cast<size_t>(INT32_MAX)) throw EWriteError("Binary property too large");
    WriteInt32At(sizeAt, static_cast<int32_t>(n));
}

// ---------------------------------------------------------------- reader

TQorReader::TQorReader(TStream& stream, TQorPersistList* list) : List(list), stream_(stream) {
    // Only bytes from the current position to the end belong to this reader. A position past the
    // end gives zero bytes rather than a negative count.
    const int64_t size = stream.Size();
    const int64_t pos = stream.Position();
    remaining_ = std::max<int64_t>(size - pos, 0);
}

// The reader may have buffered bytes it never consumed. Seeking back by that amount leaves the
// stream right after the last byte actually read, so other readers can continue from there. Errors
// are swallowed because this is a destructor.
TQorReader::~TQorReader() {
    if (bufEnd_ > bufPos_) {
        try {
            stream_.Seek(-static_cast<int64_t>(bufEnd_ - bufPos_), TSeekOrigin::soCurrent);
        } catch (...) {
        }
    }
}

// Always throws. at is a byte offset counted from where this reader started, used to locate the
// error.
void TQorReader::Fault(const char* message, std::string detail, int64_t at) const {
    throw ERecordReadError(message, std::move(detail), at);
}

// Refills buf_ with at most remaining_ bytes, so the reader never reads beyond the range it was
// given. A failed or empty read marks the data as ended.
void TQorReader::Fill() {
    bufPos_ = bufEnd_ = 0;
    if (remaining_ <= 0) return;
    const int64_t want = std::min<int64_t>(remaining_, sizeof buf_);
    const int64_t got = stream_.Read(buf_, want);
    if (got <= 0) {
        remaining_ = 0;
        return;
    }
    bufEnd_ = static_cast<size_t>(got);
    remaining_ -= got;
}

// Copies n bytes, taking what is buffered first. When the buffer is empty and n is at least a
// whole buffer, the bytes go straight from the stream into the caller's memory.
void TQorReader::Read(void* p, size_t n) {
    auto* out = static_cast<char*>(p);
    while (n > 0) {
        if (bufPos_ == bufEnd_) {
            if (n >= sizeof buf_) {  // large blocks go straight to the caller
                // Checked before reading, so a failing read never leaves a partial copy in out.
                if (static_cast<int64_t>(n) > remaining_)
                    Fault(kStreamReadError, "unexpected end of data", consumed_);
                stream_.ReadBuffer(out, static_cast<int64_t>(n));
                remaining_ -= static_cast<int64_t>(n);
                consumed_ += static_cast<int64_t>(n);
                return;
            }
            Fill();
            if (bufEnd_ == 0) Fault(kStreamReadError, "unexpected end of data", consumed_);
        }
        const size_t k = std::min(n, bufEnd_ - bufPos_);
        std::memcpy(out, buf_ + bufPos_, k);
        bufPos_ += k;
        consumed_ += static_cast<int64_t>(k);
        out += k;
        n -= k;
    }
}

// Checks the count against Available() first, so an oversized length fails with a message naming
// what was being read.
void TQorReader::ReadBytes(void* p, size_t n, const char* what) {
    if (n > Available())
        Fault(kStreamReadError, Fmt("%0s of %0d bytes runs past the end of the data", what, static_cast<int64_t>(n)),
              consumed_);
    Read(p, n);
}

uint8_t TQorReader::ReadByte(const char* what) {
    if (bufPos_ == bufEnd_) {
        Fill();
        if (bufEnd_ == 0) Fault(kStreamReadError, std::string("unexpected end of data reading ") + what, consumed_);
    }
    ++consumed_;
    return static_cast<uint8_t>(buf_[bufPos_++]);
}

// Does not advance consumed_ or bufPos_, so the next ReadByte returns the same byte.
uint8_t TQorReader::PeekByte(const char* what) {
    if (bufPos_ == bufEnd_) {
        Fill();
        if (bufEnd_ == 0) Fault(kStreamReadError, std::string("unexpected end of data in ") + what, consumed_);
    }
    return static_cast<uint8_t>(buf_[bufPos_]);
}

// May refill the buffer, but never consumes a byte.
bool TQorReader::AtEnd() {
    if (bufPos_ == bufEnd_) Fill();
    return bufPos_ == bufEnd_;
}

TValueType TQorReader::ReadValue() {
    const uint8_t b = ReadByte("a value tag");
    // The reported offset points back at the tag byte, because consumed_ has already moved past
    // it.
    if (b > kLastValueType) Fault(kInvalidPropertyValue, Fmt("unknown value tag %0d", int64_t{b}), consumed_ - 1);
    return static_cast<TValueType>(b);
}

TValueType TQorReader::NextValue(const char* what) {
    const uint8_t b = PeekByte(what);
    if (b > kLastValueType) Fault(kInvalidPropertyValue, Fmt("unknown value tag %0d", int64_t{b}), consumed_);
    return static_cast<TValueType>(b);
}

void TQorReader::CheckValue(TValueType v) {
    // Saved before reading, so a mismatch is reported at the tag's own offset.
    const int64_t at = consumed_;
    const TValueType t = ReadValue();
    if (t != v)
        Fault(kInvalidPropertyValue,
              Fmt("expected value tag %0d, not %0d", int64_t{static_cast<uint8_t>(v)}, int64_t{static_cast<uint8_t>(t)}),
              at);
}

namespace {
// Describes a value type in error messages. Tags not listed here, such as vaList and vaNull, fall
// to "a list".
const char* NameOf(TValueType t) {
    switch (t) {
        case TValueType::vaInt8: return "an 8-bit integer";
        case TValueType::vaInt16: return "a 16-bit integer";
        case TValueType::vaInt32: return "a 32-bit integer";
        case TValueType::vaInt64: return "a 64-bit integer";
        case TValueType::vaExtended: return "an extended float";
        case TValueType::vaSingle: return "a single float";
        case TValueType::vaCurrency: return "a currency value";
        case TValueType::vaDate: return "a date";
        case TValueType::vaString: return "a short string";
        case TValueType::vaIdent: return "an identifier";
        case TValueType::vaLString: return "a long string";
        case TValueType::vaWString: return "a wide string";
        case TValueType::vaBinary: return "binary data";
        case TValueType::vaSet: return "a set element";
        case TValueType::vaCollection: return "a collection";
        default: return "a list";
    }
}
}  // namespace

// Decodes the data that follows a tag already read by the caller; at assumes that tag was the byte
// just before. depth counts value-list nesting, independently of the record nesting tracked by
// g_recordDepth.
TStreamValue TQorReader::ReadValueOfType(TValueType t, int depth) {
    const int64_t at = consumed_ - 1;  // the tag
    const char* what = NameOf(t);
    TStreamValue v;
    v.Type = t;
    // Reads a little-endian integer and sign-extends it. For example, with 2 bytes FE FF, u =
    // 0xFFFE; the sign bit 0x8000 is set, so the upper bits fill with ones and the result is -2.
    auto readInt = [&](int bytes) {
        uint8_t b[8];
        ReadBytes(b, static_cast<size_t>(bytes), what);
        uint64_t u = 0;
        for (int i = 0; i < bytes; ++i) u |= uint64_t{b[i]} << (8 * i);
        if (bytes < 8) {
            const uint64_t signBit = uint64_t{1} << (8 * bytes - 1);
            if (u & signBit) u |= ~((signBit << 1) - 1);
        }
        return static_cast<int64_t>(u);
    };
    // Reads a 4-byte element count and checks it before any allocation. It must be non-negative,
    // and count times unit must fit in the data left, so a corrupt length cannot trigger a huge
    // allocation. For wide strings unit is 2.
    auto readLength = [&](uint64_t unit) {
        const int64_t start = consumed_;
        const int64_t n = readInt(4);
        if (n < 0) Fault(kInvalidPropertyValue, Fmt("negative length %0d of %0s", n, what), start);
        if (static_cast<uint64_t>(n) * unit > Available())
            Fault(kStreamReadError,
                  Fmt("%0s of %0d bytes runs past the end of the data", what, static_cast<int64_t>(n * unit)),
                  consumed_);
        return static_cast<size_t>(n);
    };
    // Only lists and collections nest, so only they count against kMaxNesting.
    auto deeper = [&] {
        if (depth >= kMaxNesting) Fault("Value lists nested too deeply", "nesting too deep", at);
    };
    switch (t) {
        case TValueType::vaNull:
        case TValueType::vaFalse:
        case TValueType::vaTrue:
        case TValueType::vaNil:
            break;
        // Items continue until a vaNull tag, which is peeked and then consumed by the ReadValue
        // after the loop.
        case TValueType::vaList: {
            deeper();
            while (NextValue("a list") != TValueType::vaNull) v.Items.push_back(ReadValueOfType(ReadValue(), depth + 1));
            ReadValue();
            break;
        }
        case TValueType::vaInt8: v.Int = readInt(1); break;
        case TValueType::vaInt16: v.Int = readInt(2); break;
        case TValueType::vaInt32: v.Int = readInt(4); break;
        case TValueType::vaInt64: v.Int = readInt(8); break;
        case TValueType::vaExtended: {
            uint8_t e[10];
            ReadBytes(e, 10, what);
            v.Float = ExtendedToDouble(e);
            break;
        }
        case TValueType::vaSingle: {
            const auto u = static_cast<uint32_t>(readInt(4));
            float f;
            std::memcpy(&f, &u, 4);
            v.Float = f;
            break;
        }
        // Currency is a 64-bit integer scaled by 10000. For example, 12345 reads as 1.2345.
        case TValueType::vaCurrency: v.Float = static_cast<double>(readInt(8)) / 10000.0; break;
        // A date is the raw bit pattern of a double.
        case TValueType::vaDate: {
            const auto u = static_cast<uint64_t>(readInt(8));
            std::memcpy(&v.Float, &u, 8);
            break;
        }
        case TValueType::vaString:
        case TValueType::vaIdent:
            v.Str = ReadStr(what);
            break;
        case TValueType::vaLString: {
            const size_t n = readLength(1);
            std::string raw(n, '\0');
            Read(raw.data(), n);
            v.Str = Cp1252ToUtf8(raw);
            break;
        }
        case TValueType::vaWString: {
            const size_t n = readLength(2);
            std::string raw(n * 2, '\0');
            Read(raw.data(), n * 2);
            v.Str = Utf16LeToUtf8(raw);
            break;
        }
        case TValueType::vaBinary: {
            const size_t n = readLength(1);
            v.Str.resize(n);
            Read(v.Str.data(), n);
            break;
        }
        // Names continue until an empty one, matching WriteSet's terminator.
        case TValueType::vaSet: {
            for (;;) {
                std::string name = ReadStr(what);
                if (name.empty()) break;
                v.Names.push_back(std::move(name));
            }
            break;
        }
        // Each item may start with an integer order value, which is stored in Int with HasOrder
        // set. Then comes a vaList holding name/value pairs, ended by vaNull. The collection
        // itself also ends with vaNull.
        case TValueType::vaCollection: {
            deeper();
            while (NextValue("a collection") != TValueType::vaNull) {
                TStreamValue item;
                item.Type = TValueType::vaList;
                const TValueType n = NextValue("a collection item");
                if (n == TValueType::vaInt8 || n == TValueType::vaInt16 || n == TValueType::vaInt32) {
                    item.Int = ReadValueOfType(ReadValue(), depth + 1).Int;
                    item.HasOrder = true;
                }
                // Read as a raw byte, so an unknown tag here produces this message rather than the
                // generic one.
                const int64_t itemAt = consumed_;
                if (ReadByte("a collection item") != static_cast<uint8_t>(TValueType::vaList))
                    Fault(kInvalidPropertyValue, "expected the start of a collection item (01)", itemAt);
                while (!EndOfList("a collection item")) {
                    item.Names.push_back(ReadStr("a property name"));
                    item.Items.push_back(ReadValueOfType(ReadValue(), depth + 1));
                }
                // Consumes the end of this item's pair list.
                ReadValue();
                v.Items.push_back(std::move(item));
            }
            ReadValue();
            break;
        }
    }
    return v;
}

TStreamValue TQorReader::ReadAnyValue() { return ReadValueOfType(ReadValue(), depth_); }

// Accepts only vaTrue or vaFalse; any other tag is reported at its own offset.
bool TQorReader::ReadBoolean() {
    const int64_t at = consumed_;
    const TValueType t = ReadValue();
    if (t == TValueType::vaTrue) return true;
    if (t == TValueType::vaFalse) return false;
    Fault(kInvalidPropertyValue, "expected a Boolean (08 or 09)", at);
}

// Reads a list start followed by a flag byte that must be vaFalse or vaTrue, and returns whether
// it was vaTrue. Raw bytes are read, so an unknown tag gets these specific messages.
bool TQorReader::ReadListHeader() {
    const int64_t at = consumed_;
    if (ReadByte("the item list") != static_cast<uint8_t>(TValueType::vaList))
        Fault(kInvalidPropertyValue, "expected the start of the item list (01)", at);
    const int64_t flagAt = consumed_;
    const uint8_t owns = ReadByte("the owns-objects flag");
    if (owns != static_cast<uint8_t>(TValueType::vaFalse) && owns != static_cast<uint8_t>(TValueType::vaTrue))
        Fault(kInvalidPropertyValue, "expected the owns-objects flag (08 or 09)", flagAt);
    return owns == static_cast<uint8_t>(TValueType::vaTrue);
}

// Accepts any of the four integer widths and returns the value sign-extended to 64 bits.
int64_t TQorReader::ReadInteger(const char* what) {
    const int64_t at = consumed_;
    const TValueType t = ReadValue();
    if (t != TValueType::vaInt8 && t != TValueType::vaInt16 && t != TValueType::vaInt32 && t != TValueType::vaInt64)
        Fault(kInvalidPropertyValue, std::string("expected ") + what, at);
    return ReadValueOfType(t, depth_).Int;
}

double TQorReader::ReadFloat() {
    const int64_t at = consumed_;
    // The whole value is decoded before its kind is checked. On a mismatch the stream is therefore
    // already past it.
    const TStreamValue v = ReadValueOfType(ReadValue(), depth_);
    if (v.IsFloat()) return v.Float;
    if (v.IsInteger()) return static_cast<double>(v.Int);
    Fault(kInvalidPropertyValue, "expected a number", at);
}

std::string TQorReader::ReadString() {
    const int64_t at = consumed_;
    const TValueType t = ReadValue();
    // Identifiers are not accepted as strings, only the short, long and wide string forms.
    if (t != TValueType::vaString && t != TValueType::vaLString && t != TValueType::vaWString)
        Fault(kInvalidPropertyValue, "expected a string", at);
    return ReadValueOfType(t, depth_).Str;
}

std::string TQorReader::ReadIdent(const char* what) {
    const int64_t at = consumed_;
    // Besides a counted identifier, the four reserved tags map back to the names WriteIdent
    // replaced.
    const uint8_t b = ReadByte(what);
    switch (static_cast<TValueType>(b)) {
        case TValueType::vaIdent: return ReadStr(what);
        case TValueType::vaFalse: return "False";
        case TValueType::vaTrue: return "True";
        case TValueType::vaNil: return "nil";
        case TValueType::vaNull: return "Null";
        default: Fault(kInvalidPropertyValue, std::string("expected an identifier for ") + what, at);
    }
}

std::string TQorReader::ReadStr(const char* what) {
    // A single length byte limits the result to 255 code-page bytes before conversion to UTF-8.
    const size_t n = ReadByte(what);
    std::string raw(n, '\0');
    ReadBytes(raw.data(), n, what);
    return Cp1252ToUtf8(raw);
}

bool TQorReader::NextIdentIs(std::string_view id) {
    // Only a plain identifier can match; anything else is left unread.
    if (NextValue() != TValueType::vaIdent) return false;
    // Only bytes already in buf_ are examined. If the tag, length byte and name are not all
    // buffered, the result is false and nothing is consumed.
    const size_t savedPos = bufPos_;
    const int64_t savedConsumed = consumed_;
    if (bufEnd_ - bufPos_ >= 2) {
        const size_t n = static_cast<uint8_t>(buf_[bufPos_ + 1]);
        if (bufEnd_ - bufPos_ >= 2 + n) {
            const std::string name = Cp1252ToUtf8(std::string_view(buf_ + bufPos_ + 2, n));
            // Compared without regard to case. Only on a match are the tag, length and name
            // consumed.
            if (SameText(name, id)) {
                bufPos_ += 2 + n;
                consumed_ += static_cast<int64_t>(2 + n);
                return true;
            }
        }
    }
    bufPos_ = savedPos;
    consumed_ = savedConsumed;
    return false;
}

std::unique_ptr<TQorPersistent> TQorReader::CreateObject(std::string_view id, const TClassInfo& cls) {
    // When a list is attached it creates the item, and it may use the record's id. Otherwise the
    // class factory is used, and the result must be a TQorPersistent.
    if (List) return List->CreateItem(id, cls);
    std::unique_ptr<TObject> obj = cls.Create();
    auto* p = dynamic_cast<TQorPersistent*>(obj.get());
    if (!p) throw EQorException(cls.Name() + " is not a persistent class");
    // Ownership moves to the returned pointer only after the cast succeeds. On the throw above,
    // obj still owns the object and deletes it.
    obj.release();
    return std::unique_ptr<TQorPersistent>(p);
}

// Reads the list start, the length, the id and the class name. When id is given, the stored id
// must equal it exactly, or EIDMismatch is thrown.
TRecordHeader TQorReader::ReadRecordHeader(const std::optional<std::string>& id) {
    const int64_t at = consumed_;
    const uint8_t start = ReadByte("a record");
    // A known tag in the wrong place is a format error; an unknown byte is reported as an invalid
    // value.
    if (start != static_cast<uint8_t>(TValueType::vaList))
        Fault(start > kLastValueType ? kInvalidPropertyValue : kInvalidStreamFormat,
              "expected the start of an object record (01)", at);
    (void)ReadInteger("the record length as an integer");  // readers go by structure, not by the length
    TRecordHeader header;
    header.Id = ReadIdent("the record identifier");
    if (id && header.Id != *id) throw EIDMismatch(kInvalidID);
    header.ClassName = ReadIdent("the class name");
    return header;
}

namespace {
// An unknown class name is an error, not a null result.
const TClassInfo& ResolveStreamClass(const std::string& name) {
    const TClassInfo* cls = FindStreamClass(name);
    if (!cls) throw EClassNotFound(Fmt(kClassNotFound, name));
    return *cls;
}
}  // namespace

// Fills an existing instance. The class name is resolved only to check it names a known class;
// properties go into instance whatever its type.
void TQorReader::ReadObject(const std::optional<std::string>& id, TQorPersistent& instance) {
    // g_recordDepth is thread_local, so nesting is counted across every reader on this thread.
    // Nested records are read by readers of their own.
    DepthGuard guard(g_recordDepth, "Object records");
    (void)ResolveStreamClass(ReadRecordHeader(id).ClassName);
    ReadProperties(instance);
    // AfterLoad runs only after every property has been applied.
    instance.AfterLoad();
}

std::unique_ptr<TQorPersistent> TQorReader::ReadObject(const std::optional<std::string>& id) {
    DepthGuard guard(g_recordDepth, "Object records");
    const TRecordHeader header = ReadRecordHeader(id);
    const TClassInfo& cls = ResolveStreamClass(header.ClassName);
    // CreateObject may return null when a list supplies the item, which is checked just below.
    std::unique_ptr<TQorPersistent> obj = CreateObject(header.Id, cls);
    if (!obj) throw EQorException(cls.Name() + " is not a persistent class");
    ReadProperties(*obj);
    obj->AfterLoad();
    return obj;
}

// Reads name/value pairs until the list ends, then consumes the end marker.
void TQorReader::ReadProperties(TObject& instance) {
    while (!EndOfList()) ReadProperty(instance);
    ReadListEnd();
}

// OnError may set handled to true to continue past a bad property. Without a handler, or when it
// leaves handled false, EReadError is thrown.
void TQorReader::PropertyError(const std::string& message) {
    bool handled = false;
    if (OnError) OnError(this, message, handled);
    if (!handled) throw EReadError(message);
}

// Reads one property name and its value. A dotted name walks through class-typed properties whose
// current value is a TPersistent, mirroring WritePropName's prefixes. For example, "Font.Size"
// sets Size on the object that Font returns.
void TQorReader::ReadProperty(TObject& instance) {
    const std::string path = ReadStr();
    TObject* target = &instance;
    std::string_view rest = path;
    bool resolved = true;
    for (size_t dot; (dot = rest.find('.')) != std::string_view::npos;) {
        const TPropInfo* p = target->ClassInfo().FindProperty(rest.substr(0, dot));
        TObject* next = (p && p->Kind() == TTypeKind::tkClass && p->GetObj) ? p->GetObj(*target) : nullptr;
        if (!next || !dynamic_cast<TPersistent*>(next)) {
            resolved = false;
            break;
        }
        target = next;
        rest = rest.substr(dot + 1);
    }
    // The value is skipped before reporting, so if the handler lets reading go on, the stream is
    // already at the next property name.
    if (!resolved) {
        SkipValue();
        PropertyError(Fmt(kUnknownProperty, path));
        return;
    }
    if (const TPropInfo* p = target->ClassInfo().FindProperty(rest)) {
        // The value is fully read before it is applied. A rejected value therefore leaves the
        // stream positioned at the next property.
        const TStreamValue v = ReadAnyValue();
        std::string failure;
        try {
            // ApplyValue errors are caught and sent through PropertyError, so OnError can choose
            // to skip them.
            ApplyValue(*target, *p, v);
        } catch (const std::exception& e) {
            failure = e.what();
        }
        if (!failure.empty()) PropertyError(failure);
        return;
    }
    // Not published: perhaps a defined property. Their errors are not skipped,
    // since a half-read defined value leaves no safe place to resume.
    propName_ = std::string(rest);
    // DefineProperties calls this reader's DefineProperty once per defined property. The one
    // matching propName_ reads the value and sets propFound_.
    propFound_ = false;
    if (auto* pers = dynamic_cast<TPersistent*>(target)) {
        try {
            pers->DefineProperties(this);
        } catch (...) {
            // Cleared on failure as well, so a later DefineProperties call does not match a stale
            // name.
            propName_.clear();
            throw;
        }
    }
    propName_.clear();
    // No defined property claimed the name, so its value is still unread and must be skipped.
    if (!propFound_) {
        SkipValue();
        PropertyError(Fmt(kUnknownProperty, path));
    }
}

// Checks a decoded value against the property's kind and range, then stores it. Any mismatch
// throws EReadError with kInvalidPropertyValue. The bad lambda always throws, so no invalid value
// reaches a setter.
void TQorReader::ApplyValue(TObject& obj, const TPropInfo& prop, const TStreamValue& v) {
    auto bad = [] { throw EReadError(kInvalidPropertyValue); };
    const TTypeInfo& type = *prop.PropType;
    switch (prop.Kind()) {
        case TTypeKind::tkInteger: {
            if (!v.IsInteger() || !prop.SetOrd) bad();
            int64_t x = v.Int;
            // Undoes StoredOrdinal for unsigned 32-bit properties. For example, -1 becomes
            // 4294967295 before the range check.
            if (type.OrdType == TOrdType::otULong && x < 0 && x >= INT32_MIN)
                x = static_cast<int64_t>(static_cast<uint32_t>(static_cast<int32_t>(x)));
            if (x < type.MinValue || x > type.MaxValue) bad();
            prop.SetOrd(obj, x);
            return;
        }
        case TTypeKind::tkChar: {
            if (!prop.SetOrd) bad();
            int64_t x = 0;
            // A string must convert to exactly one code-page byte. An integer is taken as the code
            // directly.
            if (v.IsString()) {
                const std::string cp = Utf8ToCp1252(v.Str);
                if (cp.size() != 1) bad();
                x = static_cast<uint8_t>(cp[0]);
            } else if (v.IsInteger()) {
                x = v.Int;
            } else {
                bad();
            }
            if (x < 0 || x > 255) bad();
            prop.SetOrd(obj, x);
            return;
        }
        case TTypeKind::tkWChar: {
            if (!prop.SetOrd) bad();
            int64_t x = -1;
            if (v.IsInteger()) {
                x = v.Int;
            } else if (v.IsString()) {
                // one UTF-8 encoded character of the basic plane
                const auto& s = v.Str;
                // Decodes one UTF-8 sequence of up to 3 bytes. For example, C3 A9 gives ((0x03) <<
                // 6) | 0x29 = 0xE9. Any other shape leaves x at -1, which the range check rejects.
                const auto c0 = s.empty() ? 0u : static_cast<uint8_t>(s[0]);
                if (s.size() == 1 && c0 < 0x80)
                    x = c0;
                else if (s.size() == 2 && (c0 & 0xE0) == 0xC0)
                    x = ((c0 & 0x1F) << 6) | (static_cast<uint8_t>(s[1]) & 0x3F);
                else if (s.size() == 3 && (c0 & 0xF0) == 0xE0)
                    x = ((c0 & 0x0F) << 12) | ((static_cast<uint8_t>(s[1]) & 0x3F) << 6) |
                        (static_cast<uint8_t>(s[2]) & 0x3F);
            }
            if (x < 0 || x > 0xFFFF) bad();
            prop.SetOrd(obj, x);
            return;
        }
        case TTypeKind::tkEnumeration: {
            if (!prop.SetOrd) bad();
            std::string name;
            // The enumeration value is looked up by name. vaFalse and vaTrue count as the names
            // "False" and "True", because WriteIdent stored them as their own tags.
            if (v.Type == TValueType::vaIdent)
                name = v.Str;
            else if (v.Type == TValueType::vaFalse)
                name = "False";
            else if (v.Type == TValueType::vaTrue)
                name = "True";
            else
                bad();
            const int64_t ord = type.EnumValue(name);
            // A negative result from EnumValue, or an ordinal outside the type's range, is
            // rejected.
            if (ord < 0 || ord < type.MinValue || ord > type.MaxValue) bad();
            prop.SetOrd(obj, ord);
            return;
        }
        case TTypeKind::tkSet: {
            if (v.Type != TValueType::vaSet || !prop.SetOrd || !type.BaseType) bad();
            const TTypeInfo& elem = *type.BaseType;
            uint64_t mask = 0;
            // Each name becomes one bit. Ordinals must lie in 0..63 to fit the mask and also
            // within the element type's range. An empty name list sets the empty set.
            for (const std::string& n : v.Names) {
                int64_t ord = -1;
                if (elem.Kind == TTypeKind::tkInteger) {
                    if (!TryStrToInt64(n, ord)) bad();
                } else {
                    ord = elem.EnumValue(n);
                }
                if (ord < 0 || ord > 63 || ord < elem.MinValue || ord > elem.MaxValue) bad();
                mask |= uint64_t{1} << ord;
            }
            prop.SetOrd(obj, static_cast<int64_t>(mask));
            return;
        }
        case TTypeKind::tkInt64:
            if (!v.IsInteger() || !prop.SetOrd) bad();
            prop.SetOrd(obj, v.Int);
            return;
        case TTypeKind::tkFloat:
            if (!prop.SetFloat) bad();
            // Integers are accepted for floats and converted.
            if (v.IsFloat())
                prop.SetFloat(obj, v.Float);
            else if (v.IsInteger())
                prop.SetFloat(obj, static_cast<double>(v.Int));
            else
                bad();
            return;
        case TTypeKind::tkString:
        case TTypeKind::tkLString:
        case TTypeKind::tkWString:
            if (!v.IsString() || !prop.SetStr) bad();
            prop.SetStr(obj, v.Str);
            return;
        case TTypeKind::tkClass:
            if (!prop.SetObj) bad();
            // nil clears the reference at once. A named reference is only queued, because the
            // component it names may not exist until loading finishes.
            if (v.Type == TValueType::vaNil) {
                prop.SetObj(obj, nullptr);
            } else if (v.Type == TValueType::vaIdent) {
                // The queue keeps raw pointers to obj and prop, which must stay alive until
                // FixupReferences runs.
                fixups_.push_back({&obj, &prop, v.Str});
            } else {
                bad();
            }
            return;
        default:
            bad();
    }
}

// Resolves queued references against Root. The queue is emptied first in every case, so without a
// Root the references are dropped. A name that resolves to nothing leaves its property unchanged.
void TQorReader::FixupReferences() {
    std::vector<Fixup> pending;
    pending.swap(fixups_);
    if (!Root) return;
    for (const Fixup& f : pending) {
        TComponent* found = nullptr;
        const size_t dot = f.name.find('.');
        // Accepted forms: "Owner" for Root itself, a bare name looked up among Root's components,
        // or "RootName.Child", where the prefix must match Root's name without regard to case.
        if (SameText(f.name, "Owner")) {
            found = Root;
        } else if (dot == std::string::npos) {
            found = Root->FindComponent(f.name);
        } else if (SameText(std::string_view(f.name).substr(0, dot), Root->Name())) {
            found = Root->FindComponent(std::string_view(f.name).substr(dot + 1));
        }
        if (found) f.prop->SetObj(*f.instance, found);
    }
}

void TQorReader::DefineProperty(std::string_view name, const std::function<void(TQorReader&)>& readData,
                                const std::function<void(TQorWriter&)>&, bool) {
    // Acts only during ReadProperty's lookup, and only for the property whose name matches
    // propName_ without regard to case.
    if (propName_.empty() || !readData || !SameText(name, propName_)) return;
    // Cleared before reading, so no other DefineProperty call in the same DefineProperties pass
    // can claim the value again.
    propName_.clear();
    propFound_ = true;
    readData(*this);
}

void TQorReader::DefineBinaryProperty(std::string_view name, const std::function<void(TStream&)>& readData,
                                      const std::function<void(TStream&)>&, bool) {
    if (propName_.empty() || !readData || !SameText(name, propName_)) return;
    propName_.clear();
    propFound_ = true;
    const TValueType t = ReadValue();
    // A value of the wrong type is still read in full, so the stream stays in step, and is then
    // reported.
    if (t != TValueType::vaBinary) {
        (void)ReadValueOfType(t, depth_);
        PropertyError(kInvalidPropertyValue);
        return;
    }
    const TStreamValue v = ReadValueOfType(t, depth_);
    // The callback reads from the decoded bytes in memory, not from the reader's stream.
    TReadOnlyMemoryStream s(v.Str);
    readData(s);
}

// Reads and discards one component, including its children, recursively under the depth guard.
void TQorReader::SkipComponent() {
    DepthGuard guard(g_recordDepth, "Components");
    if (bufPos_ == bufEnd_) Fill();
    // An optional flags byte has 0xF in its high nibble. Bit 0x02 of its low nibble means an
    // integer child position follows.
    if (bufPos_ < bufEnd_ && (static_cast<uint8_t>(buf_[bufPos_]) & 0xF0) == 0xF0) {
        const uint8_t flags = ReadByte() & 0x0F;
        if (flags & 0x02) (void)ReadInteger();
    }
    (void)ReadStr();
    (void)ReadStr();
    // Each property is a name followed by one value.
    while (!EndOfList()) {
        (void)ReadStr();
        SkipValue();
    }
    ReadListEnd();
    while (!EndOfList()) SkipComponent();
    ReadListEnd();
}

// Loads properties into the given component. Its own class name is read and ignored, and child
// components are skipped.
void TQorReader::ReadComponent(TComponent& component) {
    DepthGuard guard(g_recordDepth, "Components");
    if (bufPos_ == bufEnd_) Fill();
    if (bufPos_ < bufEnd_ && (static_cast<uint8_t>(buf_[bufPos_]) & 0xF0) == 0xF0) {
        const uint8_t flags = ReadByte() & 0x0F;
        if (flags & 0x02) (void)ReadInteger();  // child position
    }
    (void)ReadStr();  // class name: the instance is given
    const std::string name = ReadStr();
    // Renames only when the stored name is non-empty and differs, so an unnamed record keeps the
    // component's current name.
    if (!name.empty() && name != component.Name()) component.SetName(name);
    ReadProperties(component);
    while (!EndOfList()) SkipComponent();
    ReadListEnd();
}

// ---------------------------------------------------------------- TStrings "Strings"

void TStrings::DefineProperties(TFiler* filer) {
    // Strings are stored as a defined property holding a list of strings. It is written only when
    // the list is non-empty.
    filer->DefineProperty(
        "Strings",
        [this](TQorReader& r) {
            r.ReadListBegin();
            BeginUpdate();
            // The old items are cleared before loading, so loaded text replaces them. EndUpdate
            // runs on both paths so the update count stays balanced.
            try {
                Clear();
                while (!r.EndOfList()) Add(r.ReadString());
            } catch (...) {
                EndUpdate();
                throw;
            }
            EndUpdate();
            r.ReadListEnd();
        },
        [this](TQorWriter& w) {
            w.WriteListBegin();
            for (int i = 0; i < Count(); ++i) w.WriteString(Get(i));
            w.WriteListEnd();
        },
        Count() > 0);
}

// ---------------------------------------------------------------- class aliases

TClassAlias::TClassAlias() {
    // A sorted list with dupError, so adding an alias that is already present raises.
    SetSorted(true);
    Duplicates = TDuplicates::dupError;
}

// Keeps three maps in step. byAlias_ is keyed by the uppercased alias. byClass_ maps a class to
// the first alias registered for it, since emplace never overwrites. removed_ holds aliases
// unregistered since.
void TClassAlias::Register(const TClassInfo& cls, std::string_view alias) {
    const std::string key = UpperCase(alias);
    auto it = byAlias_.find(key);
    // Registering the same alias for the same class again does nothing.
    if (it != byAlias_.end() && it->second == &cls) return;
    Add(alias);  // raises for an alias of another class
    byAlias_[key] = &cls;
    byClass_.emplace(&cls, std::string(alias));
    // A re-registered alias is no longer treated as removed.
    removed_.erase(key);
    RegisterClassAlias(cls, std::string(alias));
}

// Removes the alias from the list and from byAlias_. The class's entry in byClass_ is dropped only
// if it names this alias. The key goes into removed_ so FindStreamClass stops resolving it.
void TClassAlias::Unregister(std::string_view alias) {
    const std::string key = UpperCase(alias);
    const int i = IndexOf(alias);
    if (i >= 0) Delete(i);
    auto it = byAlias_.find(key);
    if (it == byAlias_.end()) return;
    auto bc = byClass_.find(it->second);
    // Compared without regard to case, like the uppercased keys.
    if (bc != byClass_.end() && SameText(bc->second, alias)) byClass_.erase(bc);
    byAlias_.erase(it);
    removed_.insert(key);
}

// Case-insensitive lookup through the uppercased key.
const TClassInfo* TClassAlias::FindClassOf(std::string_view alias) const {
    auto it = byAlias_.find(UpperCase(alias));
    return it == byAlias_.end() ? nullptr : it->second;
}

const std::string* TClassAlias::AliasOf(const TClassInfo& cls) const {
    auto it = byClass_.find(&cls);
    return it == byClass_.end() ? nullptr : &it->second;
}

TClassAlias& ClassAliases() {
    // Function-local static, created on first use, so registration can happen during static
    // initialization of other units.
    static TClassAlias aliases;
    return aliases;
}

void RegisterAlias(const TClassInfo& cls, std::string_view alias) { ClassAliases().Register(cls, alias); }
void UnRegisterAlias(std::string_view alias) { ClassAliases().Unregister(alias); }

// Resolves a stored class name. Aliases come first. An alias that was unregistered resolves to
// nothing rather than falling back to the general class registry.
const TClassInfo* FindStreamClass(std::string_view name) {
    if (const TClassInfo* cls = ClassAliases().FindClassOf(name)) return cls;
    if (ClassAliases().WasRemoved(name)) return nullptr;
    return FindClass(name);
}

// Registers these aliases, so WriteObject stores them in place of the class names and
// FindStreamClass maps them back when reading.
void RegisterPersistentAliases() {
    RegisterAlias(TQorPersistent::StaticClass(), "TRP");
    RegisterAlias(TQorPersistList::StaticClass(), "TRPL");
}

}  // namespace ortello
