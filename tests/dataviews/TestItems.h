// A small invented entry class with one published property of every kind the
// dataset engine distinguishes, and a list of them.
#pragma once

#include <memory>
#include <string>

#include "catalog/Currency.h"
#include "library/Persistent.h"

namespace ortello::test {

// Element values of the TShades set property registered in the .cpp; the item itself stores the
// set as a raw uint32_t.
enum TShade { shRed, shGreen, shBlue };

class TTestItem : public TQorPersistent {
    ORTELLO_CLASS()
public:
    // notes_ is created here and never reset, so Notes() is not null and SetNotes and Assign can
    // dereference it directly.
    TTestItem() : notes_(std::make_unique<TStringList>()) {}

    int Count() const { return count_; }
    void SetCount(int v) { count_ = v; }
    // Small is registered as a 0 to 10 subrange, but this setter stores any int unchanged.
    int Small() const { return small_; }
    void SetSmall(int v) { small_ = v; }
    TCurrencyType Currency() const { return currency_; }
    void SetCurrency(TCurrencyType v) { currency_ = v; }
    bool Flag() const { return flag_; }
    void SetFlag(bool v) { flag_ = v; }
    double Amount() const { return amount_; }
    void SetAmount(double v) { amount_ = v; }
    TDateTime When() const { return when_; }
    void SetWhen(TDateTime v) { when_ = v; }
    std::string Code() const { return code_; }
    // The string setters copy the viewed characters into the member, so the caller's buffer need
    // not outlive the call.
    void SetCode(std::string_view v) { code_.assign(v); }
    std::string Title() const { return title_; }
    void SetTitle(std::string_view v) { title_.assign(v); }
    // Wide is kept in a narrow std::string although it is published with the WideString type.
    std::string Wide() const { return wide_; }
    void SetWide(std::string_view v) { wide_.assign(v); }
    int64_t Big() const { return big_; }
    void SetBig(int64_t v) { big_ = v; }
    char Letter() const { return letter_; }
    void SetLetter(char v) { letter_ = v; }
    uint32_t Shades() const { return shades_; }
    void SetShades(uint32_t v) { shades_ = v; }
    TStringList* Notes() const { return notes_.get(); }
    // Copies v's strings into the owned list through Assign; the item never takes ownership of v.
    void SetNotes(TStringList* v) { notes_->Assign(v); }
    // Always returns "fixed"; it is registered without a setter.
    std::string ReadOnlyText() const { return "fixed"; }

    void Assign(const TPersistent* source) override;

private:
    // A fresh item reports zeros, ctUSDollar, false, empty strings, letter 'a' and an empty notes
    // list.
    int count_ = 0, small_ = 0;
    TCurrencyType currency_ = ctUSDollar;
    bool flag_ = false;
    double amount_ = 0;
    TDateTime when_ = 0;
    std::string code_, title_, wide_;
    int64_t big_ = 0;
    char letter_ = 'a';
    uint32_t shades_ = 0;
    std::unique_ptr<TStringList> notes_;
};

class TTestList : public TQORObjectList {
    ORTELLO_CLASS()
public:
    using TQORObjectList::TQORObjectList;
    // Reports TTestItem's class info, the same static object on every call, as the element class
    // of this list.
    const TClassInfo* ItemClass() const override { return &TTestItem::StaticClass(); }
    // Casts without a check, so entry i must really be a TTestItem.
    TTestItem* Item(int i) const { return static_cast<TTestItem*>(Items(i)); }
};

// An item with the given count and title (code "C<count>"), appended to the list.
TTestItem* AddItem(TQorPersistList& list, int count, const std::string& title);

}  // namespace ortello::test
