/*
 * Registers TTestItem's thirteen read/write published properties and one read-only property with
 * the class registry. Each is given as a name, a type descriptor and getter/setter member
 * pointers, so generic dataset code can reach every field by name. The enum, set and subrange
 * descriptors are each made once in a function-local static. Assign copies every field from
 * another item, and AddItem builds a filled item and hands its ownership to a list.
 */
#include "tests/dataviews/TestItems.h"

namespace ortello::test {

namespace {
const TTypeInfo* TypeTShade() {
    // Built on the first call only; the set type below takes this same pointer as its element
    // type, so the two always agree.
    static const TTypeInfo* t = MakeEnumType("TShade", {"shRed", "shGreen", "shBlue"});
    return t;
}
const TTypeInfo* TypeTShades() {
    static const TTypeInfo* t = MakeSetType("TShades", TypeTShade());
    return t;
}
const TTypeInfo* TypeSmall() {
    // An Integer subrange bounded 0 to 10; only the descriptor carries the bounds, since SetSmall
    // stores any int.
    static const TTypeInfo* t = MakeSubrangeType("TSmall", TypeInteger(), 0, 10);
    return t;
}
}  // namespace

const TClassInfo& TTestItem::StaticClass() {
    using C = TTestItem;
    // The builder's result is dereferenced and held by reference in a local static, so the class
    // info is built on the first call and every later call returns the same object.
    static const TClassInfo& info =
        *ClassBuilder<C>("TTestItem", &TQorPersistent::StaticClass())
             .Prop("Title", TypeString(), &C::Title, &C::SetTitle)
             .Prop("Count", TypeInteger(), &C::Count, &C::SetCount)
             .Prop("Currency", TypeTCurrencyType(), &C::Currency, &C::SetCurrency)
             .Prop("Flag", TypeBoolean(), &C::Flag, &C::SetFlag)
             .Prop("Amount", TypeDouble(), &C::Amount, &C::SetAmount)
             .Prop("When", TypeTDateTime(), &C::When, &C::SetWhen)
             .Prop("Code", TypeShortString(), &C::Code, &C::SetCode)
             .Prop("Wide", TypeWideString(), &C::Wide, &C::SetWide)
             .Prop("Big", TypeInt64(), &C::Big, &C::SetBig)
             .Prop("Letter", TypeChar(), &C::Letter, &C::SetLetter)
             .Prop("Shades", TypeTShades(), &C::Shades, &C::SetShades)
             .Prop("Notes", TStringList::StaticClass().TypeInfo(), &C::Notes, &C::SetNotes)
             .Prop("Small", TypeSmall(), &C::Small, &C::SetSmall)
             .ReadOnly("ReadOnlyText", TypeString(), &C::ReadOnlyText)
             .Build();
    return info;
}

void TTestItem::Assign(const TPersistent* source) {
    auto* s = dynamic_cast<const TTestItem*>(source);
    // A null source, a source of another class or the item itself leaves everything unchanged.
    if (!s || s == this) return;
    count_ = s->count_;
    small_ = s->small_;
    currency_ = s->currency_;
    flag_ = s->flag_;
    amount_ = s->amount_;
    when_ = s->when_;
    code_ = s->code_;
    title_ = s->title_;
    wide_ = s->wide_;
    big_ = s->big_;
    letter_ = s->letter_;
    shades_ = s->shades_;
    // Copies the strings into this item's own list, so two items never share one TStringList.
    notes_->Assign(s->notes_.get());
}

const TClassInfo& TTestList::StaticClass() {
    static const TClassInfo& info = *ClassBuilder<TTestList>("TTestList", &TQORObjectList::StaticClass()).Build();
    return info;
}

// For count 7 and title "Pump" the item gets code "C7". The raw pointer is taken before the move
// because item is empty afterwards; the list then owns the item, and the pointer is valid only
// while the list holds it.
TTestItem* AddItem(TQorPersistList& list, int count, const std::string& title) {
    auto item = std::make_unique<TTestItem>();
    item->SetCount(count);
    item->SetTitle(title);
    item->SetCode("C" + std::to_string(count));
    TTestItem* raw = item.get();
    list.Add(std::move(item));
    return raw;
}

}  // namespace ortello::test
