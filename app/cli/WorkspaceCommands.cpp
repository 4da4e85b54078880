// The quote workspace driven by a script: a controller wired to the data module
// as the main window wires it, with the window's tab rows, menus, questions and
// controls kept in memory. One command per line; "state" prints what a user
// would see.
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/CliCommands.h"
#include "catalog/Currency.h"
#include "library/DataLocations.h"
#include "library/Json.h"
#include "platform/Clipboard.h"
#include "platform/MessageDialogs.h"
#include "workspace/MemoryControls.h"
#include "workspace/MultiQuoteController.h"

namespace ortello::cli {

namespace {

// The words of a line; with `restFrom`, everything after that many words is one last word.
std::vector<std::string> Words(const std::string& line, size_t restFrom = 0) {
    std::vector<std::string> words;
    size_t i = 0;
    auto blank = [](char ch) { return ch == ' ' || ch == '\t'; };
    // Only spaces and tabs separate words; other whitespace stays inside a word.
    while (i < line.size()) {
        while (i < line.size() && blank(line[i])) ++i;
        if (i >= line.size()) break;
        // Words("contact Name  Ann Lee", 2) takes "contact" and "Name" as words. At the third word
        // it stops splitting and adds "Ann Lee", trimmed on the right. Leading blanks were already
        // skipped.
        if (restFrom > 0 && words.size() == restFrom) {
            words.push_back(TrimRight(line.substr(i)));
            break;
        }
        size_t e = i;
        while (e < line.size() && !blank(line[e])) ++e;
        words.push_back(line.substr(i, e - i));
        i = e;
    }
    return words;
}

// Accepts only 0 to INT32_MAX. Text that is not a number, "-1" and "2147483648" all throw.
int Number(const std::string& text) {
    int64_t v = 0;
    if (!TryStrToInt64(text, v) || v < 0 || v > INT32_MAX) throw Exception("\"" + text + "\" is not a number");
    return static_cast<int>(v);
}

class Session {
public:
    // Members are built in declaration order. w_ is built before edit_ and other_, so the
    // clipboard they hold a reference to already exists. The two edits share that clipboard but
    // carry different window names. The controller is only made in the body, after the grid it is
    // given.
    explicit Session(TDataModule1& dm)
        : dm_(dm),
          grid_(*dm.QuoteDataset1, TMultiQuoteController::kMainWindowName),
          catalog_(TMultiQuoteController::kMainWindowName),
          edit_(w_.Clipboard, TMultiQuoteController::kMainWindowName),
          other_(w_.Clipboard, "frmOther") {
        c_ = std::make_unique<TMultiQuoteController>();
        SetControllerDesignValues(*c_, dm.DAVNodeData1, dm.QuoteDataset1, dm.ContactDataset, dm.ReportDataset);
        w_.Wire(*c_, dm.EntryCopyController1);
        c_->SetQuoteGrid(&grid_);
        // Deleting the selection is handed to the in-memory grid, which removes its selected rows.
        c_->OnDeleteSelected = [this](TObject*) { grid_.DeleteSelectedRows(); };
        // In place of the save dialog: the quotes folder, under the quotation's name.
        c_->OnSaveAsRequest = [](const std::string& name) {
            // For example, the name "NewQuote" gives quotes/NewQuote.otq under the default data
            // path. No dialog is shown.
            return DataFilePath(rpDefaultPath, "quotes/", name + ".otq");
        };
        c_->Loaded();
        RestoreDiscountSchedule(*dm.DAVNodeData1);
        c_->WindowCreated();
    }
    // Reset explicitly so the controller goes first. Left to member order, it would be destroyed
    // after the grid, catalog list and edits it was given.
    ~Session() { c_.reset(); }

    // False once "exit" was run.
    bool Run(const std::string& line, std::ostream& out);

private:
    TLOMEntry* CatalogPart(const std::string& partNo) const;
    std::unique_ptr<TQorPersistList> CatalogParts(const std::vector<std::string>& words, size_t from) const;
    void EditQuantity(const std::string& partNo, const std::string& group, const std::string& text);
    std::string State();

    TDataModule1& dm_;
    TMemoryWindow w_;  // with a clipboard of its own, as a new program has
    std::unique_ptr<TMultiQuoteController> c_;
    TMemoryQuoteGrid grid_;
    TMemoryCatalogList catalog_;
    TMemoryEdit edit_;
    TMemoryEdit other_;
    // Count how many notices and questions State has already printed, so each is printed only
    // once.
    size_t noticesShown_ = 0, questionsShown_ = 0;
};

// Returns the catalog's own entry, not a copy; an unknown part number throws.
TLOMEntry* Session::CatalogPart(const std::string& partNo) const {
    TLOMPartList& parts = dm_.DAVNodeData1->GetParts();
    const int i = parts.FindByPartNo(partNo);
    if (i < 0) throw Exception("Part \"" + partNo + "\" was not found in the catalog");
    return parts.Entry(i);
}

// words[0] is the command name, used in the error message. At least one part number must follow
// index from, and each one must be in the catalog.
std::unique_ptr<TQorPersistList> Session::CatalogParts(const std::vector<std::string>& words, size_t from) const {
    if (words.size() <= from) throw Exception(words[0] + " needs part numbers");
    auto list = std::make_unique<TQorPersistList>(false);
    for (size_t i = from; i < words.size(); ++i) list->Add(CatalogPart(words[i]));
    return list;
}

void Session::EditQuantity(const std::string& partNo, const std::string& group, const std::string& text) {
    TQuoteDataset& ds = *dm_.QuoteDataset1;
    // The record comes from the quote list, counted from 0. SetRecNo counts from 1, hence record +
    // 1.
    const int record = ds.QuoteList()->IndexOfPartNoAndGroup(partNo, group);
    if (record < 0) throw Exception("The quotation has no line " + partNo + " in " + group);
    // Opened only when closed, so an open dataset keeps its state.
    if (!ds.Active()) ds.Open();
    ds.SetRecNo(record + 1);
    ds.Edit();
    // If setting the text or posting fails, Cancel takes the dataset out of edit mode before the
    // error is passed on.
    try {
        ds.FieldByName("Quantity").SetAsString(text);
        ds.Post();
    } catch (...) {
        ds.Cancel();
        throw;
    }
}

std::string Session::State() {
    JsonWriter j(false);
    j.BeginObject();
    j.Field("active", c_->ActiveQuote());
    j.Key("quotes").BeginArray();
    for (int i = 0; i < c_->QuoteCount(); ++i) {
        const TUndoRedoQuoteList& q = *c_->Quote(i);
        j.BeginObject();
        j.Field("name", q.FileName());
        // If there are fewer tabs than quotes, the caption is written as an empty string.
        j.Field("caption", i < w_.Tabs.Count() ? w_.Tabs.Caption(i) : std::string());
        j.Field("modified", q.IsModified());
        j.Field("currency", TypeTCurrencyType()->EnumName(q.CurrencyType()));
        j.Field("schedule", q.DiscountSchedule());
        j.Field("expiration", q.ScheduleExpiration());
        j.Field("terms", q.TermsGroup());
        j.Field("partref", TypeTPartRef()->EnumName(q.PartRef()));
        j.Field("app", q.App());
        j.Field("appFile", q.AppFile());
        j.Key("contact");
        WriteContact(j, *q.ContactInfo());
        j.Key("lines").BeginArray();
        for (int k = 0; k < q.Count(); ++k) {
            const TLOMQuoteEntry& e = *q.Entry(k);
            j.BeginObject();
            j.Field("PartNo", e.PartNo());
            j.Field("PartNumber", e.GetPartNumber());
            j.Field("Group", e.Group());
            j.Field("ProdCat", e.ProdCatText());
            j.Field("Quantity", e.Quantity());
            j.Field("Discount", e.Discount());
            j.Field("Price", e.GetPrice());
            j.Field("Extended", e.Extended());
            j.EndObject();
        }
        j.EndArray();
        j.Field("total", q.Total());
        j.EndObject();
    }
    j.EndArray();
    auto captions = [&](const char* key, const TMemoryStepMenu& menu) {
        j.Key(key).BeginArray();
        for (const TStepMenuItem& item : menu.Items()) j.String(item.Caption);
        j.EndArray();
    };
    captions("undo", w_.UndoMenu);
    captions("redo", w_.RedoMenu);
    j.Key("reopen").BeginArray();
    for (int i = 0; i < c_->ReopenList().Count(); ++i) j.String(c_->ReopenList()[i]);
    j.EndArray();
    j.Key("notices").BeginArray();
    // The counter moves past each notice it prints, so the next "state" lists only notices added
    // since. Questions work the same way below.
    for (; noticesShown_ < w_.Notices.Shown.size(); ++noticesShown_) j.String(w_.Notices.Shown[noticesShown_]);
    j.EndArray();
    j.Key("questions").BeginArray();
    for (; questionsShown_ < w_.Dialogs.Asked.size(); ++questionsShown_) j.String(w_.Dialogs.Asked[questionsShown_].Text);
    j.EndArray();
    j.Field("clipboard", w_.Clipboard.GetText());
    j.Field("canCut", c_->CanCut());
    j.Field("canCopy", c_->CanCopy());
    j.Field("canPaste", c_->CanPaste());
    j.Field("canDelete", c_->CanDelete());
    j.Field("canSelectAll", c_->CanSelectAll());
    j.EndObject();
    return j.str();
}

bool Session::Run(const std::string& line, std::ostream& out) {
    // Workspace passes only trimmed, non-empty lines, so there is always a first word to take as
    // the command.
    const std::vector<std::string> first = Words(line);
    const std::string& cmd = first[0];
    // Checks for exactly count arguments after the command; for example, "tab" alone fails with
    // "tab takes 1 argument".
    auto need = [&](size_t count) {
        if (first.size() != count + 1)
            throw Exception(cmd + " takes " + std::to_string(count) + " argument" + (count == 1 ? "" : "s"));
    };
    // The last argument takes the rest of the line.
    auto rest = [&](size_t before) -> std::string {
        // For example, rest(0) on "open My Quote.otq" splits into ["open", "My Quote.otq"], which
        // has the expected two words. "open" alone gives one word and throws.
        const std::vector<std::string> w = Words(line, before + 1);
        if (w.size() != before + 2) throw Exception(cmd + " needs " + std::to_string(before + 1) + " argument(s)");
        return w.back();
    };
    // Any std::exception from the import is replaced by the invalid-quote-file message for the
    // path, so the original message is not shown.
    auto importing = [&](void (TMultiQuoteController::*op)(const std::string&)) {
        const std::string path = rest(0);
        try {
            (c_.get()->*op)(path);
        } catch (const std::exception&) {
            throw Exception(kInvalidQuoteFile + path);
        }
    };

    if (cmd == "new") {
        need(0);
        // Every new quotation is created with the name "NewQuote".
        c_->CreateQuote("NewQuote");
    } else if (cmd == "open") {
        c_->OpenQuoteFile(rest(0));
    } else if (cmd == "save") {
        need(0);
        c_->SaveQuote();
    } else if (cmd == "save-as") {
        c_->SaveQuoteAs(rest(0));
    } else if (cmd == "close") {
        need(0);
        c_->CloseQuote();
    } else if (cmd == "close-all") {
        need(0);
        c_->CloseAll();
    } else if (cmd == "answer") {
        // An answer is only queued here. It has to be given before the command whose question it
        // answers.
        need(1);
        const std::string& a = first[1];
        if (a == "yes")
            w_.Dialogs.Answers.push_back(mrYes);
        else if (a == "no")
            w_.Dialogs.Answers.push_back(mrNo);
        else if (a == "cancel")
            w_.Dialogs.Answers.push_back(mrCancel);
        else
            throw Exception("answer takes yes, no or cancel");
    } else if (cmd == "add") {
        c_->AddCatalogParts(*CatalogParts(first, 1), -1, true);
    } else if (cmd == "add-group") {
        // Checked here to give its own message; the part numbers start at the third word.
        if (first.size() < 3) throw Exception("add-group needs a group and part numbers");
        c_->AddPartsToGroup(*CatalogParts(first, 2), first[1], true);
    } else if (cmd == "tab") {
        need(1);
        const int n = Number(first[1]);
        // Number already refuses negatives, so only the upper bound is checked.
        if (n >= w_.Tabs.Count()) throw Exception("There is no tab " + first[1]);
        w_.Tabs.Click(n);
    } else if (cmd == "qty") {
        need(3);
        EditQuantity(first[1], first[2], first[3]);
    } else if (cmd == "contact") {
        // Splitting with a rest of 2 lets the text contain spaces. A missing text is passed on as
        // an empty string.
        const std::vector<std::string> w = Words(line, 2);
        if (w.size() < 2) throw Exception("contact needs a field and a text");
        c_->SetContactFieldText(w[1], w.size() > 2 ? w[2] : std::string());
    } else if (cmd == "currency") {
        need(1);
        TCurrencyType currency;
        if (!CurrencyFromIdent(first[1], currency)) throw Exception("Unknown currency \"" + first[1] + "\"");
        c_->SetCurrencyType(currency);
    } else if (cmd == "schedule") {
        const std::string name = rest(0);
        std::string chosen;
        // Names match without regard to case, and the controller's own spelling is used. If
        // several choices match, the last one wins.
        for (const std::string& s : c_->ScheduleChoices())
            if (SameText(s, name)) chosen = s;
        if (chosen.empty()) throw Exception("Unknown discount schedule \"" + name + "\"");
        c_->SetDiscountSchedule(chosen);
    } else if (cmd == "terms") {
        std::string name = rest(0);
        // Without terms groups to choose from, any name is taken as it is.
        if (c_->TermsGroups()) {
            std::string chosen;
            for (const std::string& s : c_->TermsChoices())
                if (SameText(s, name)) chosen = s;
            if (chosen.empty()) throw Exception("Unknown terms group \"" + name + "\"");
            name = chosen;
        }
        c_->SetTermsGroup(name);
    } else if (cmd == "partref") {
        need(1);
        // EnumValue gives a negative value for a name it does not know.
        const int64_t r = TypeTPartRef()->EnumValue(first[1]);
        if (r < 0) throw Exception("Unknown part reference \"" + first[1] + "\"");
        c_->SetPartRef(static_cast<TPartRef>(r));
    } else if (cmd == "clear") {
        need(0);
        c_->ClearQuote();
    } else if (cmd == "clear-contacts") {
        need(0);
        c_->ClearContacts();
    } else if (cmd == "select") {
        if (first.size() < 2) throw Exception("select needs rows");
        // The selection is cleared first. A row that fails stops the command, leaving the rows
        // before it selected and skipping RecheckFocus.
        grid_.ClearSelection();
        for (size_t i = 1; i < first.size(); ++i) {
            // Each word is PART@GROUP. "A100@Pumps" selects part A100 in group Pumps, and a word
            // with no '@' uses an empty group.
            const size_t at = first[i].find('@');
            const std::string partNo = first[i].substr(0, at);
            const std::string group = at == std::string::npos ? std::string() : first[i].substr(at + 1);
            if (!grid_.SelectRecord(partNo, group)) throw Exception("The grid has no row " + first[i]);
        }
        c_->RecheckFocus();
    } else if (cmd == "select-group") {
        const std::string group = rest(0);
        grid_.ClearSelection();
        if (!grid_.SelectGroup(group)) throw Exception("The grid has no group " + group);
        c_->RecheckFocus();
    } else if (cmd == "select-none") {
        need(0);
        grid_.ClearSelection();
        c_->RecheckFocus();
    } else if (cmd == "focus") {
        need(1);
        const std::string& what = first[1];
        // Maps the four names onto the in-memory controls; any other name gives nullptr and an
        // error.
        TControlPort* control = what == "grid"      ? static_cast<TControlPort*>(&grid_)
                                : what == "catalog" ? static_cast<TControlPort*>(&catalog_)
                                : what == "edit"    ? static_cast<TControlPort*>(&edit_)
                                : what == "other"   ? static_cast<TControlPort*>(&other_)
                                                    : nullptr;
        if (!control) throw Exception("focus takes grid, catalog, edit or other");
        c_->FocusChanged(control);
    } else if (cmd == "catalog-select") {
        // Replaces the catalog list's items with the named parts and selects all of them, as rows
        // 0 to n-1.
        std::unique_ptr<TQorPersistList> parts = CatalogParts(first, 1);
        std::vector<const TLOMEntry*> items;
        std::vector<int> rows;
        for (int i = 0; i < parts->Count(); ++i) {
            items.push_back(static_cast<const TLOMEntry*>(parts->Items(i)));
            rows.push_back(i);
        }
        catalog_.SetItems(items);
        catalog_.Select(rows);
        c_->RecheckFocus();
    } else if (cmd == "cut" || cmd == "copy" || cmd == "paste" || cmd == "delete" || cmd == "select-all") {
        need(0);
        if (cmd == "cut") c_->Cut();
        if (cmd == "copy") c_->Copy();
        if (cmd == "paste") c_->Paste();
        if (cmd == "delete") c_->Delete();
        if (cmd == "select-all") c_->SelectAll();
    } else if (cmd == "paste-group") {
        const std::string name = rest(0);
        // Queues the answer for a later paste question. The word "cancel" queues no group, so a
        // group literally named cancel cannot be given.
        if (name == "cancel")
            w_.PasteGroups.Answers.push_back(std::nullopt);
        else
            w_.PasteGroups.Answers.push_back(name);
    } else if (cmd == "undo" || cmd == "redo") {
        need(0);
        cmd == "undo" ? c_->Undo() : c_->Redo();
    } else if (cmd == "undo-step" || cmd == "redo-step") {
        need(1);
        const int n = Number(first[1]);
        const TMemoryStepMenu& menu = cmd == "undo-step" ? w_.UndoMenu : w_.RedoMenu;
        // n is checked against the items the menu has now, so the step must already exist.
        if (n >= static_cast<int>(menu.Items().size()))
            throw Exception("The " + std::string(cmd == "undo-step" ? "undo" : "redo") + " menu has no item " + first[1]);
        cmd == "undo-step" ? c_->UndoStep(n) : c_->RedoStep(n);
    } else if (cmd == "import-contacts") {
        importing(&TMultiQuoteController::ImportContacts);
    } else if (cmd == "import-quote") {
        importing(&TMultiQuoteController::ImportQuotation);
    } else if (cmd == "state") {
        need(0);
        // Only this command writes to the output; the others change state silently.
        out << State() << "\n";
    } else if (cmd == "exit") {
        need(0);
        // Returning false ends the script loop.
        return false;
    } else {
        throw Exception("Unknown command \"" + cmd + "\"");
    }
    return true;
}

int Workspace(Context& ctx) {
    std::string script;
    // --script is the only option, and it needs a file name after it.
    for (size_t i = 0; i < ctx.args.size(); ++i) {
        if (ctx.args[i] == "--script" && i + 1 < ctx.args.size())
            script = ctx.args[++i];
        else
            throw Exception("workspace takes only --script FILE");
    }
    std::ifstream file;
    if (!script.empty()) {
        // Opened in binary mode, so a CRLF line ending keeps its '\r' until the loop strips it.
        file.open(script, std::ios::binary);
        if (!file) throw EFOpenError(Fmt("Cannot Find File \"%0s\"", script));
    }
    // Reads the script from standard input when no file is given.
    std::istream& in = script.empty() ? std::cin : file;
    Session session(ctx.Module());
    std::string line;
    // number counts every line, blank and comment lines too, so error messages match the script's
    // own line numbers.
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string trimmed = Trim(line);
        // Blank lines and lines whose first non-blank character is '#' are skipped.
        if (trimmed.empty() || trimmed[0] == '#') continue;
        try {
            // The first failing line stops the script with code 1. "exit" and the end of input
            // both end it with 0.
            if (!session.Run(trimmed, ctx.out)) break;
        } catch (const std::exception& e) {
            ctx.err << "line " << number << ": " << e.what() << "\n";
            return 1;
        }
    }
    return 0;
}

}  // namespace

// A single command; the script lines are parsed by Session::Run, not here.
std::vector<CommandInfo> WorkspaceCommands() {
    return {
        {"workspace", "[--script FILE]", Workspace},
    };
}

}  // namespace ortello::cli
