/*
 * Saves and loads a component as a component stream, a typed file or an INI file. The stream form
 * writes the class signature when there is one, then the component through a writer rooted at the
 * component's owner. Loading checks that signature before anything is read, reads the component
 * and fixes up references with the loading flag set, then calls Loaded. The file forms only wrap
 * the stream form in a memory stream. The INI form keeps the component in numbered sections under
 * a prefix, by default the class name without a leading T, with section 0 pointing at the
 * component's own section.
 */
#include "library/PersistComponent.h"

#include "library/ObjectStream.h"
#include "library/PersistentIni.h"

namespace ortello {

const TClassInfo& TQORPersistComponent::StaticClass() {
    static const TClassInfo& info =
        *ClassBuilder<TQORPersistComponent>("TQORPersistComponent", &TComponent::StaticClass())
             .Factory([] { return std::unique_ptr<TObject>(new TQORPersistComponent(nullptr)); })
             .Build();
    return info;
}

// The component leaves every reader error unhandled, unlike TQorPersistent, whose ReaderError
// marks each one handled.
void TQORPersistComponent::ReaderError(TQorReader*, const std::string&, bool& handled) { handled = false; }
void TQORPersistComponent::GetSignature(TSignature& signature) const { signature.fill(0); }

std::string TQORPersistComponent::GetDefaultPrefix() const {
    std::string name = ClassName();
    if (!name.empty() && (name[0] == 'T' || name[0] == 't')) name.erase(0, 1);
    return name;
}

void TQORPersistComponent::SaveToStream(TStream& stream) {
    TSignature sig;
    GetSignature(sig);
    // Only a signature whose first byte is non-zero is written; CheckSignature makes the same
    // first-byte test, so a save and a load of the same class agree.
    if (sig[0] != 0) stream.WriteBuffer(sig.data(), 8);
    TQorWriter writer(stream);
    writer.Root = Owner();
    writer.WriteComponent(*this);
    writer.FlushBuffer();
}

void TQORPersistComponent::LoadFromStream(TStream& stream) {
    TSignature sig;
    GetSignature(sig);
    CheckSignature(stream, sig, ClassName());
    TQorReader reader(stream);
    reader.Root = Owner();
    reader.OnError = [this](TQorReader* r, const std::string& msg, bool& handled) { ReaderError(r, msg, handled); };
    // The loading flag is cleared on both paths, and Loaded runs only after a complete read with
    // its references fixed up; a failed read never reaches Loaded.
    SetLoading(true);
    try {
        reader.ReadComponent(*this);
        reader.FixupReferences();
    } catch (...) {
        SetLoading(false);
        throw;
    }
    SetLoading(false);
    Loaded();
}

void TQORPersistComponent::LoadFromFile(const std::string& fileName) {
    if (!FileExists(fileName)) throw EFileDoesNotExist(Fmt(kFileDoesNotExist, fileName));
    const std::string bytes = ReadFileBytes(fileName);
    TReadOnlyMemoryStream stream(bytes);
    LoadFromStream(stream);
}

void TQORPersistComponent::SaveToFile(const std::string& fileName) {
    TMemoryStream buffer;
    SaveToStream(buffer);
    buffer.SaveToFile(fileName);
}

void TQORPersistComponent::SaveToINIFile(const std::string& fileName, std::string_view prefix) {
    TQORINIFile ini(fileName);
    TQORSectionINIFile view(prefix.empty() ? GetDefaultPrefix() : std::string(prefix), ini);
    view.RemovePrefixed();
    // Section 0 is the index section: it receives the component's name entry and the item count.
    view.Sections().Add(0, "");
    int sectionNo = 1;
    // sectionNo is passed by reference and WriteObjectINI may move it on, so own keeps 1, the
    // component's own section, and the value sectionNo ends with becomes the Item Count.
    const int own = sectionNo;
    WriteObjectINI(view, sectionNo, nullptr, *this, ClassName());
    // Maps the component's name to its section reference, e.g. prefix "Widget" from class TWidget
    // gives "Widget1".
    view.WriteString(0, Name(), view.Prefix() + IntToStr(own));
    view.WriteInteger(0, "Item Count", sectionNo);
    view.Commit();
    ini.UpdateFile();
}

void TQORPersistComponent::LoadFromINIFile(const std::string& fileName, std::string_view prefix) {
    TQORINIFile ini(fileName);
    TQORSectionINIFile view(prefix.empty() ? GetDefaultPrefix() : std::string(prefix), ini);
    view.TakePrefixed();
    const std::string ref = view.ReadString(0, Name(), "");
    int64_t n;
    // The reference loses its prefix and is trimmed, so "Widget1" gives section 1; a missing,
    // unparsable or out-of-int32 reference returns with the component unchanged.
    if (ref.empty() || !TryStrToInt64(Trim(StringReplace(ref, view.Prefix(), "", true)), n) || n < INT32_MIN ||
        n > INT32_MAX)
        return;
    const std::string type = view.ReadString(static_cast<int>(n), "Type", "");
    const TClassInfo* cls = FindClass(type);
    // A Type equal to the class name, ignoring case, or naming a registered class this component
    // inherits from is read; any other Type returns without reading.
    if (!SameText(type, ClassName()) && !(cls && InheritsFrom(*cls))) return;
    ReadObjectINI(view, static_cast<int>(n), *this);
}

}  // namespace ortello
