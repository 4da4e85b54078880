// The discount editor's steps without its window: open or start a schedule,
// apply customer price files, type percentages on nodes and parts, save it
// under a new file. Each step's messages and refusals are the editor's.
#include <cstdio>
#include <optional>

#include "app/cli/CliCommands.h"
#include "catalog/CustomerPrices.h"
#include "dialogs/DiscountEditor.h"
#include "library/Json.h"
#include "library/MessagePort.h"
#include "library/SysUtils.h"
#include "platform/MessageDialogs.h"

namespace ortello::cli {

namespace {

// Keeps every message the editor shows, in order, instead of displaying it; callers compare its
// size before and after a step to find the messages that step produced.
class TCollectedMessages : public TMessagePort {
public:
    std::vector<std::string> Shown;
    void ShowMessage(std::string_view text) override { Shown.emplace_back(text); }
};

// The process-wide message ports for one command, put back however it ends.
struct ScopedPorts {
    TCollectedMessages* messages;
    TScriptedMessageDialogs* questions;
    // Installs both ports process-wide; the raw pointers stay usable only while these ports remain
    // installed, which is why copying is deleted.
    explicit ScopedPorts(bool answerYes) {
        auto m = std::make_unique<TCollectedMessages>();
        messages = m.get();
        SetMessagePort(std::move(m));
        auto q = std::make_unique<TScriptedMessageDialogs>();
        // Every question the editor asks gets this one answer: Yes with --yes, otherwise No.
        q->DefaultAnswer = answerYes ? mrYes : mrNo;
        questions = q.get();
        SetMessageDialogPort(std::move(q));
    }
    // Clearing both ports runs on normal return and on any exception, so no later command sees
    // this command's ports.
    ~ScopedPorts() {
        SetMessagePort(nullptr);
        SetMessageDialogPort(nullptr);
    }
    ScopedPorts(const ScopedPorts&) = delete;
    ScopedPorts& operator=(const ScopedPorts&) = delete;
};

struct EditOptions {
    // Optional values tell an option left out from one given as an empty string.
    std::optional<std::string> open, newName, saveAs, net, group, expires;
    std::vector<std::pair<std::string, std::string>> sets;
    bool customer = false, yes = false;
};

// Options may come in any order; a repeated single-valued option keeps its last value, while each
// --set is kept in the order given.
EditOptions Parse(const std::vector<std::string>& args) {
    EditOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= args.size()) throw Exception(a + " needs a value");
            return args[++i];
        };
        if (a == "--open") o.open = value();
        else if (a == "--new") o.newName = value();
        else if (a == "--save-as") o.saveAs = value();
        else if (a == "--net") o.net = value();
        else if (a == "--group") o.group = value();
        else if (a == "--expires") o.expires = value();
        else if (a == "--customer") o.customer = true;
        else if (a == "--yes") o.yes = true;
        else if (a == "--set") {
            const std::string s = value();
            // The last '=' splits, so "A=B=12.5" targets "A=B" with percent "12.5"; "=5" is
            // refused, while "X=" passes an empty percent on to the editor.
            const size_t eq = s.rfind('=');
            if (eq == std::string::npos || eq == 0) throw Exception("--set needs PATH_OR_PARTNO=PERCENT, not \"" + s + "\"");
            o.sets.emplace_back(s.substr(0, eq), s.substr(eq + 1));
        } else throw Exception("unknown option " + a);
    }
    // Exactly one of --open and --new must be given: both or neither are refused.
    if (o.open.has_value() == o.newName.has_value()) throw Exception("discounts edit needs --open FILE or --new NAME");
    if (!o.saveAs || o.saveAs->empty()) throw Exception("discounts edit needs --save-as FILE");
    // --net or --group implies --customer.
    if ((o.net || o.group) && !o.customer) o.customer = true;
    return o;
}

TDateTime ParseDay(const std::string& text) {
    int y = 0, m = 0, d = 0;
    char tail = 0;
    TDateTime date = 0;
    // The trailing %c succeeds only when text follows the day, so "2024-03-05x" gives four
    // conversions and is refused; month and day take at most two digits each, so "2024-3-5" is
    // read as well.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3 || !TryEncodeDate(y, m, d, date))
        throw EConvertError(Fmt("Invalid date \"%0s\" (use yyyy-mm-dd)", text));
    return date;
}

// Stops the command with what the editor showed, or with `fallback` when it showed nothing.
[[noreturn]] void Refuse(const TCollectedMessages& shown, size_t from, const std::string& fallback) {
    std::string text;
    // Messages from index `from` on are joined by newlines; with none, the fallback text is
    // thrown.
    for (size_t i = from; i < shown.Shown.size(); ++i) text += (text.empty() ? "" : "\n") + shown.Shown[i];
    throw Exception(text.empty() ? fallback : text);
}

int DiscountsEdit(Context& ctx) {
    const EditOptions o = Parse(ctx.args);
    // Typed before anything is touched, so a bad date refuses with nothing done.
    const bool withExpiry = o.expires.has_value();
    const TDateTime expires = withExpiry ? ParseDay(*o.expires) : 0;
    // The data module is started before the ports are installed, so messages shown while it starts
    // are not collected here.
    TLOMNodeData& catalog = *ctx.Module().DAVNodeData1;
    ScopedPorts ports(o.yes);
    // The scripted dialogs answer the editor's file, name and customer prompts from the queues and
    // callback filled below, in place of the windows.
    TScriptedEditorDialogs dialogs;
    TDiscountEditor editor(catalog, dialogs);
    editor.Build();
    const TCollectedMessages& shown = *ports.messages;

    if (o.newName) {
        // The editor asks again for an empty name; here that is a refusal.
        if (o.newName->empty()) throw Exception("New Discount Name must not be empty");
        dialogs.Inputs.push_back(*o.newName);
        editor.NewCustomDiscount();
    } else {
        // A missing file is refused before the editor is asked, and any message the editor shows
        // while opening stops the command with that text.
        if (!FileExists(*o.open)) throw EFileDoesNotExist(Fmt(kFileDoesNotExist, *o.open));
        dialogs.Files.push_back(*o.open);
        const size_t before = shown.Shown.size();
        editor.OpenCustomDiscount();
        if (shown.Shown.size() > before) Refuse(shown, before, "");
    }

    if (o.customer) {
        // The editor calls this for its customer step; it says which price files to use and checks
        // that each named file can be found.
        dialogs.Customer = [&](TCustomerNetPrices& net, TCustomerGroupPrices& group, bool& withNet, bool& withGroup) {
            withNet = o.net.has_value();
            withGroup = o.group.has_value();
            // A mistyped name would otherwise build an empty schedule.
            if (withNet) {
                net.SetFileName(*o.net);
                if (net.ResolveFile().empty()) throw EFileDoesNotExist(Fmt(kFileDoesNotExist, *o.net));
            }
            if (withGroup) {
                group.SetFileName(*o.group);
                if (group.ResolveFile().empty()) throw EFileDoesNotExist(Fmt(kFileDoesNotExist, *o.group));
            }
            return true;
        };
        const size_t before = shown.Shown.size();
        if (!editor.CustomerDiscounts()) Refuse(shown, before, "Customer discounts were not applied");
    }

    // Each target is looked up first as a node path, then as a part number, and only one the
    // editor lists is used; the selection is cleared so the percent goes to that single item.
    for (const auto& [target, percent] : o.sets) {
        int item = -1;
        const int node = catalog.Container().FindNodeByPath(target);
        if (node >= 0) item = editor.IndexOf(catalog.Container().Node(node));
        if (item < 0) {
            if (TLOMEntry* e = catalog.EntryAt(catalog.GetParts().FindByPartNo(target))) item = editor.IndexOf(e);
        }
        if (item < 0) throw Exception("\"" + target + "\" is neither a node path nor a part number of the catalog");
        editor.ClearSelection();
        editor.SetSelected(item, true);
        const size_t before = shown.Shown.size();
        if (!editor.EditDiscount(percent).Accepted) Refuse(shown, before, "The discount was not accepted");
    }
    // The expiry date goes in after all percentages, just before saving.
    if (withExpiry) editor.SetExpirationDate(expires);

    dialogs.Files.push_back(*o.saveAs);
    const size_t before = shown.Shown.size();
    // Questions asked during saving are counted from here; when saving is refused after such a
    // question (answered No without --yes), its text is the error, otherwise the editor's messages
    // or the fallback.
    const size_t asked = ports.questions->Asked.size();
    if (!editor.SaveCustomDiscountAs()) {
        std::string text;
        for (size_t i = asked; i < ports.questions->Asked.size(); ++i) text += ports.questions->Asked[i].Text;
        if (!text.empty()) throw Exception(text + " (give --yes to save anyway)");
        Refuse(shown, before, "The schedule was not saved");
    }

    const TCustomDiscount& working = catalog.WorkingDiscount();
    JsonWriter j;
    j.BeginObject();
    j.Field("File", working.FileName());
    j.Field("Name", working.Name());
    j.Field("DisplayName", working.DisplayName());
    j.Field("CurrencyType", TypeTCurrencyType()->EnumName(working.CurrencyType()));
    j.Field("ExpirationDate", FormatDateTime("yyyy-mm-dd", working.ExpirationDate()));
    j.Field("Items", working.Count());
    j.Key("Messages").BeginArray();
    // All messages collected since the ports were installed are reported, not just those of the
    // last step.
    for (const std::string& m : shown.Shown) j.String(m);
    j.EndArray();
    j.EndObject();
    ctx.out << j.str() << "\n";
    return 0;
}

}  // namespace

std::vector<CommandInfo> DiscountEditCommands() {
    return {
        {"discounts edit",
         "--open FILE.otdf|--new NAME [--customer] [--net FILE] [--group FILE] [--set PATH_OR_PARTNO=PERCENT]... "
         "[--expires yyyy-mm-dd] [--yes] --save-as OUT.otdf",
         DiscountsEdit},
    };
}

}  // namespace ortello::cli
