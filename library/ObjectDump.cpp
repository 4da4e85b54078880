/*
 * Turns stored data into JSON text. DumpObjectFileJson strips an optional eight-byte signature and
 * deciphers the rest with Blowfish when a key is given. Dumper then reads the object record
 * through TQorReader, and a "PL" property with binary data is read again as a nested item list.
 * Read faults become messages that name a byte offset in the dumped data. EmitRecord and EmitValue
 * then write the resulting Record tree. DumpIniFormJson gathers the INI sections whose names begin
 * with a prefix and a number, and lists their lines in number order.
 */
#include "library/ObjectDump.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "library/Blowfish.h"
#include "library/Json.h"
#include "library/ObjectStream.h"
#include "library/SectionIniFile.h"
#include "library/SysUtils.h"

namespace ortello {

namespace {

// One record as read: what the JSON shows of it.
struct Record {
    TRecordHeader header;
    std::vector<std::pair<std::string, TStreamValue>> props;
    bool hasList = false;
    bool owns = false;
    // Filled only when the record had a binary PL property. hasList tells an empty list apart from
    // no list, and owns holds the result of the list header.
    std::vector<Record> items;
};

// Reads records structurally through the object-record reader, turning its
// faults into messages that name the fault and its offset in the dumped bytes.
class Dumper {
public:
    // where_ is appended to every message, for example " of the deciphered record", so each offset
    // says which bytes it counts.
    explicit Dumper(std::string where) : where_(std::move(where)) {}

    [[noreturn]] void Fail(const std::string& what, int64_t at) const {
        throw Exception(Fmt("%0s at byte offset %0d%0s", what, at, where_));
    }

    // The whole of bytes (found at `base` in the dumped data) is one record.
    Record ReadRoot(std::string_view bytes, int64_t base) {
        TReadOnlyMemoryStream stream(bytes);
        TQorReader reader(stream);
        return Translating(reader, base, [&] {
            Record r = ReadRecord(reader, base, 0);
            // The record must fill the bytes exactly; any trailing byte is reported at its own
            // offset.
            if (!reader.AtEnd()) Fail("unexpected bytes after the object record", base + reader.Consumed());
            return r;
        });
    }

private:
    template <class F>
    auto Translating(TQorReader& reader, int64_t base, F body) -> decltype(body()) {
        try {
            return body();
        } catch (const ERecordReadError& e) {
            Fail(e.Detail(), base + e.Offset());
        } catch (const EReadError& e) {
            Fail(e.Message(), base + reader.Consumed());
        }
    }

    Record ReadRecord(TQorReader& reader, int64_t base, int depth) {
        // Each PL level adds one to depth, so this bounds the recursion through nested item lists.
        if (depth >= kMaxNesting) Fail("nesting too deep", base + reader.Consumed());
        Record r;
        r.header = reader.ReadRecordHeader(std::nullopt);
        while (!reader.EndOfList("the record's properties")) {
            std::string name = reader.ReadStr("a property name");
            // Only a PL whose value is binary is read as items; a PL with any other value type
            // stays an ordinary property.
            if (name == "PL" && reader.NextValue("the PL property") == TValueType::vaBinary) {
                const TStreamValue data = reader.ReadAnyValue();
                // The binary bytes end where the reader now stands, so their start in the dumped
                // data is base plus the consumed count minus their length.
                ReadItems(data.Str, base + reader.Consumed() - static_cast<int64_t>(data.Str.size()), depth, r);
                continue;
            }
            r.props.emplace_back(std::move(name), reader.ReadAnyValue());
        }
        reader.ReadListEnd();
        return r;
    }

    // The "PL" data, found at `base` in the dumped data.
    void ReadItems(std::string_view bytes, int64_t base, int depth, Record& r) {
        TReadOnlyMemoryStream stream(bytes);
        TQorReader reader(stream);
        Translating(reader, base, [&] {
            // The item list's own header comes first, and its result is kept as owns.
            r.owns = reader.ReadListHeader();
            while (!reader.EndOfList("the item list")) r.items.push_back(ReadRecord(reader, base, depth + 1));
            reader.ReadListEnd();
            if (!reader.AtEnd()) Fail("unexpected bytes after the item list", base + reader.Consumed());
        });
        // Set only after the whole list has been read, since any fault throws out before this
        // line.
        r.hasList = true;
    }

    std::string where_;
};

std::string Hex(std::string_view bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char c : bytes) {
        // Two uppercase hex digits per byte, high half first.
        out += digits[static_cast<uint8_t>(c) >> 4];
        out += digits[static_cast<uint8_t>(c) & 15];
    }
    return out;
}

void EmitValue(JsonWriter& w, const TStreamValue& v);

void EmitProps(JsonWriter& w, const std::vector<std::string>& names, const std::vector<TStreamValue>& values) {
    w.BeginArray();
    // Names and values pair up by index, and the loop stops at the shorter list.
    for (size_t i = 0; i < names.size() && i < values.size(); ++i) {
        w.BeginArray().String(names[i]);
        EmitValue(w, values[i]);
        w.EndArray();
    }
    w.EndArray();
}

void EmitValue(JsonWriter& w, const TStreamValue& v) {
    // The string, integer and float checks come before the type switch, so those values are
    // written as plain JSON whatever their tag.
    if (v.IsString()) {
        w.String(v.Str);
    } else if (v.IsInteger()) {
        w.Int(v.Int);
    } else if (v.IsFloat()) {
        w.Number(v.Float);
    } else {
        switch (v.Type) {
            // Kinds that JSON cannot tell apart from strings or arrays are wrapped in a one-key
            // object: ident, set, binary and collection.
            case TValueType::vaIdent: w.BeginObject().Key("ident").String(v.Str).EndObject(); break;
            case TValueType::vaFalse: w.Bool(false); break;
            case TValueType::vaTrue: w.Bool(true); break;
            case TValueType::vaSet:
                w.BeginObject().Key("set").BeginArray();
                for (const auto& n : v.Names) w.String(n);
                w.EndArray().EndObject();
                break;
            case TValueType::vaList:
                w.BeginArray();
                for (const auto& i : v.Items) EmitValue(w, i);
                w.EndArray();
                break;
            case TValueType::vaBinary: w.BeginObject().Key("binary").String(Hex(v.Str)).EndObject(); break;
            case TValueType::vaCollection:
                w.BeginObject().Key("collection").BeginArray();
                for (const TStreamValue& item : v.Items) {
                    w.BeginObject();
                    if (item.HasOrder) w.Key("order").Int(item.Int);
                    w.Key("properties");
                    EmitProps(w, item.Names, item.Items);
                    w.EndObject();
                }
                w.EndArray().EndObject();
                break;
            default: w.Null();  // nil and the null tag
        }
    }
}

void EmitRecord(JsonWriter& w, const Record& r) {
    w.BeginObject();
    w.Field("id", r.header.Id).Field("class", r.header.ClassName).Key("properties");
    w.BeginArray();
    for (const auto& [name, value] : r.props) {
        w.BeginArray().String(name);
        EmitValue(w, value);
        w.EndArray();
    }
    w.EndArray();
    // owns and items appear only for records that had a PL item list.
    if (r.hasList) {
        w.Field("owns", r.owns).Key("items").BeginArray();
        for (const Record& item : r.items) EmitRecord(w, item);
        w.EndArray();
    }
    w.EndObject();
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

std::string DumpObjectFileJson(std::string_view fileBytes, std::string_view key) {
    std::optional<std::string> tag;
    size_t start = 0;
    // The signature is four letters, the byte 0xAA, then the third, second and first letters
    // again. Any other start is read as a record from byte 0, and the signature is written as
    // null.
    if (fileBytes.size() >= 8 && IsLetter(fileBytes[0]) && IsLetter(fileBytes[1]) && IsLetter(fileBytes[2]) &&
        IsLetter(fileBytes[3]) && static_cast<uint8_t>(fileBytes[4]) == 0xAA && fileBytes[5] == fileBytes[2] &&
        fileBytes[6] == fileBytes[1] && fileBytes[7] == fileBytes[0]) {
        tag = std::string(fileBytes.substr(0, 4));
        start = 8;
    }
    std::string plain;
    std::string_view record = fileBytes.substr(start);
    std::string where;
    if (!key.empty()) {
        TBlowfishSubStream cipher;
        cipher.SetKey(key);
        TReadOnlyMemoryStream source(record);
        try {
            // A deciphering failure is reported at the offset where the record starts.
            cipher.DecryptFrom(source);
        } catch (const Exception& e) {
            throw Exception(Fmt("%0s at byte offset %0d", e.Message(), static_cast<int64_t>(start)));
        }
        plain = cipher.Bytes();
        record = plain;
        // From here on, offsets count from the start of the deciphered bytes, so start becomes 0
        // and the message suffix says so.
        start = 0;
        where = " of the deciphered record";
    }
    const Record root = Dumper(where).ReadRoot(record, static_cast<int64_t>(start));

    JsonWriter w;
    w.BeginObject().Key("signature");
    // The signature letters are converted from code page 1252 so that the JSON string is UTF-8.
    if (tag)
        w.String(Cp1252ToUtf8(*tag));
    else
        w.Null();
    w.Key("object");
    EmitRecord(w, root);
    w.EndObject();
    return w.str();
}

std::string DumpIniFormJson(const std::string& path, std::string_view prefix) {
    TQORINIFile ini(path);
    struct Section {
        int number;
        std::string title;
        std::vector<std::string> lines;
    };
    std::vector<Section> sections;
    for (int i = 0; i < ini.SectionCount(); ++i) {
        const std::string& name = ini.SectionName(i);
        if (!name.starts_with(prefix)) continue;
        std::string numberPart = name;
        std::string title;
        // A name such as prefix + "12 - Title" splits at its first space: the number part comes
        // before it, and the title after it with a leading "- " dropped. A name with no space, or
        // one that begins with a space, gets an empty title.
        const size_t space = name.find(' ');
        if (space != std::string::npos && space > 0) {
            numberPart = name.substr(0, space);
            std::string rest = name.substr(space + 1);
            if (rest.starts_with("- ")) rest.erase(0, 2);
            title = rest;
        }
        int64_t n;
        // After the prefix is replaced away, the rest must parse with TryStrToInt64, "$" and "0x"
        // forms included, and must fit in an int; otherwise the section is left out.
        if (!TryStrToInt64(StringReplace(numberPart, prefix, "", true), n) || n < INT32_MIN || n > INT32_MAX) continue;
        Section s{static_cast<int>(n), title, {}};
        const TStringList& lines = ini.SectionLines(i);
        for (int k = 0; k < lines.Count(); ++k) s.lines.push_back(lines[k]);
        sections.push_back(std::move(s));
    }
    // stable_sort keeps sections that share a number in file order.
    std::stable_sort(sections.begin(), sections.end(),
                     [](const Section& a, const Section& b) { return a.number < b.number; });
    JsonWriter w;
    w.BeginObject().Key("sections").BeginArray();
    for (const Section& s : sections) {
        w.BeginObject().Field("number", s.number).Field("title", s.title).Key("lines").BeginArray();
        for (const auto& l : s.lines) w.String(l);
        w.EndArray().EndObject();
    }
    w.EndArray().EndObject();
    return w.str();
}

}  // namespace ortello
