/*
 * Declares small persistent classes through ClassBuilder and checks two property views of them.
 * TClassPropInfoList selects a class's own and inherited property descriptions by type kind, in
 * declaration order. TClassPropList flattens properties whose type is a persistent class into
 * dotted paths that end at leaf descriptions. TMiddle nests a TInner, TPartComponent derives from
 * TComponent and is kept whole, TLink refers to its own class, and TOuter combines them with one
 * hand-built method property. Each StaticClass builds its description on its first call and keeps
 * it in a function-local static.
 */
#include "library/ClassProps.h"

#include <gtest/gtest.h>

namespace ortello {
namespace {

class TInner : public TPersistent {
    ORTELLO_CLASS()
public:
    std::string name;
    int size = 0;
    const std::string& Name() const { return name; }
    void SetName(std::string_view v) { name.assign(v); }
    int Size() const { return size; }
    void SetSize(int v) { size = v; }
};
// Build returns a pointer that is dereferenced once, and the static reference then serves every
// later call.
const TClassInfo& TInner::StaticClass() {
    static const TClassInfo& info = *ClassBuilder<TInner>("TInner", &TPersistent::StaticClass())
                                         .Prop("Name", TypeString(), &TInner::Name, &TInner::SetName)
                                         .Prop("Size", TypeInteger(), &TInner::Size, &TInner::SetSize)
                                         .Build();
    return info;
}

class TMiddle : public TPersistent {
    ORTELLO_CLASS()
public:
    TInner inner;
    std::string label;
    // The getter is const but the property needs a mutable object pointer, hence the const_cast of
    // the member's address.
    TInner* Inner() const { return const_cast<TInner*>(&inner); }
    // Only the name is copied from the assigned object, and a null pointer clears it.
    void SetInner(TInner* v) { inner.name = v ? v->name : ""; }
    const std::string& Label() const { return label; }
    void SetLabel(std::string_view v) { label.assign(v); }
};
const TClassInfo& TMiddle::StaticClass() {
    static const TClassInfo& info = *ClassBuilder<TMiddle>("TMiddle", &TPersistent::StaticClass())
                                         .Prop("Inner", TInner::StaticClass().TypeInfo(), &TMiddle::Inner, &TMiddle::SetInner)
                                         .Prop("Label", TypeString(), &TMiddle::Label, &TMiddle::SetLabel)
                                         .Build();
    return info;
}

// Deriving from TComponent is what makes TClassPropList list Part under its own name instead of
// expanding it.
class TPartComponent : public TComponent {
    ORTELLO_CLASS()
public:
    int Width() const { return 0; }
    void SetWidth(int) {}
};
const TClassInfo& TPartComponent::StaticClass() {
    static const TClassInfo& info =
        *ClassBuilder<TPartComponent>("TPartComponent", &TComponent::StaticClass())
             .Prop("Width", TypeInteger(), &TPartComponent::Width, &TPartComponent::SetWidth)
             .Build();
    return info;
}

// A chain that refers to its own class.
class TLink : public TPersistent {
    ORTELLO_CLASS()
public:
    TLink* Next() const { return nullptr; }
    void SetNext(TLink*) {}
    double Value() const { return 0; }
    void SetValue(double) {}
};
const TClassInfo& TLink::StaticClass() {
    // The class's own type information exists only once it is built: the property
    // refers to a type that is completed right after.
    static TTypeInfo linkType;
    // Kind and name are set before building so the Next property can point at linkType. ClassType
    // is filled in only after Build returns the class. std::cref yields a reference that the
    // static can bind to.
    static const TClassInfo& info = [] {
        linkType.Kind = TTypeKind::tkClass;
        linkType.Name = "TLink";
        const TClassInfo* c = ClassBuilder<TLink>("TLink", &TPersistent::StaticClass())
                                  .Prop("Next", &linkType, &TLink::Next, &TLink::SetNext)
                                  .Prop("Value", TypeDouble(), &TLink::Value, &TLink::SetValue)
                                  .Build();
        linkType.ClassType = c;
        return std::cref(*c);
    }();
    return info;
}

class TOuter : public TPersistent {
    ORTELLO_CLASS()
public:
    TMiddle* Outer() const { return nullptr; }
    void SetOuter(TMiddle*) {}
    TPartComponent* Part() const { return nullptr; }
    void SetPart(TPartComponent*) {}
    int Count() const { return 0; }
    void SetCount(int) {}
    TLink* Chain() const { return nullptr; }
    void SetChain(TLink*) {}
};
const TClassInfo& TOuter::StaticClass() {
    static const TClassInfo& info = [] {
        // OnChanged is assembled by hand, with a method type and a getter that always gives 0. It
        // is then inserted with Custom between Outer and Part, so its place in declaration order
        // gets checked.
        TPropInfo changed;
        changed.Name = "OnChanged";
        changed.PropType = TypeTNotifyEvent();
        changed.GetOrd = [](const TObject&) { return int64_t{0}; };
        return std::cref(*ClassBuilder<TOuter>("TOuter", &TPersistent::StaticClass())
                              .Prop("Count", TypeInteger(), &TOuter::Count, &TOuter::SetCount)
                              .Prop("Outer", TMiddle::StaticClass().TypeInfo(), &TOuter::Outer, &TOuter::SetOuter)
                              .Custom(changed)
                              .Prop("Part", TPartComponent::StaticClass().TypeInfo(), &TOuter::Part, &TOuter::SetPart)
                              .Prop("Chain", TLink::StaticClass().TypeInfo(), &TOuter::Chain, &TOuter::SetChain)
                              .Build());
    }();
    return info;
}

std::vector<std::string> NamesOf(const TClassPropInfoList& l) {
    std::vector<std::string> v;
    // Walks the list by index, from 0 to Count() - 1.
    for (int i = 0; i < l.Count(); ++i) v.push_back(l[i]->Name);
    return v;
}

std::vector<std::string> NamesOf(const TClassPropList& l) { return l.NameList().ToVector(); }

TEST(ClassPropInfoList, SelectsKindsInDeclarationOrder) {
    struct Case {
        const char* name;
        TTypeKinds kinds;
        std::vector<std::string> props;
    };
    // TOuter declares Count, Outer, OnChanged, Part and Chain. tkProperties drops only the method
    // and tkMethods keeps only it. The class bit keeps the three class-typed entries, and 0
    // selects nothing.
    const Case cases[] = {
        {"properties", tkProperties, {"Count", "Outer", "Part", "Chain"}},
        {"everything", tkAny, {"Count", "Outer", "OnChanged", "Part", "Chain"}},
        {"methods", tkMethods, {"OnChanged"}},
        {"classes", KindBit(TTypeKind::tkClass), {"Outer", "Part", "Chain"}},
        {"none", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NamesOf(TClassPropInfoList(TOuter::StaticClass(), c.kinds)), c.props);
        // The same list from the class's type information.
        EXPECT_EQ(NamesOf(TClassPropInfoList(TOuter::StaticClass().TypeInfo(), c.kinds)), c.props);
    }
    // Inherited properties come first.
    const TClassPropInfoList comp(TPartComponent::StaticClass());
    // With the default kinds, the class's own Width is the last entry and the count is
    // TComponent's plus one, which shows the inherited entries are placed before it.
    ASSERT_GE(comp.Count(), 1);
    EXPECT_EQ(comp[comp.Count() - 1]->Name, "Width");
    EXPECT_EQ(comp.Count(), TClassPropInfoList(TComponent::StaticClass()).Count() + 1);

    // Type information that is not a class gives an empty list rather than an error.
    EXPECT_EQ(TClassPropInfoList(TypeInteger()).Count(), 0);
    // The default selection holds four entries for TOuter because the method is left out, so 4 is
    // one past the end. Both 4 and -1 raise EListError.
    EXPECT_THROW((void)TClassPropInfoList(TOuter::StaticClass())[4], EListError);
    EXPECT_THROW((void)TClassPropInfoList(TOuter::StaticClass())[-1], EListError);
}

TEST(ClassPropList, FlattensSubObjectsButNotComponents) {
    // Outer expands through TMiddle and on through its Inner. Part stays one entry because its
    // class is a component, and Chain expands one level.
    const TClassPropList list(TOuter::StaticClass());
    EXPECT_EQ(NamesOf(list), (std::vector<std::string>{"Count", "Outer.Inner.Name", "Outer.Inner.Size",
                                                        "Outer.Label", "Part", "Chain.Next", "Chain.Value"}));
    // Each name leads to the innermost description.
    EXPECT_EQ(list.Leaf(1), TInner::StaticClass().FindProperty("Name"));
    EXPECT_EQ(list.Leaf(4), TOuter::StaticClass().FindProperty("Part"));
    // The lookup ignores case, so the lower-case path finds index 2.
    EXPECT_EQ(list.IndexOf("outer.inner.size"), 2);

    // Methods only when asked for.
    const TClassPropList all(TOuter::StaticClass(), tkAny);
    EXPECT_NE(all.IndexOf("OnChanged"), -1);
    EXPECT_EQ(list.IndexOf("OnChanged"), -1);
}

// Next is listed once by name, because its class is the one already being expanded.
TEST(ClassPropList, SelfReferenceEnds) {
    // "Next" is a TLink inside a TLink: listed by name, not expanded without end.
    EXPECT_EQ(NamesOf(TClassPropList(TLink::StaticClass())), (std::vector<std::string>{"Next", "Value"}));
}

}  // namespace
}  // namespace ortello
