/*
 * Links one part-selection server to its window clients. A client joins through SetSpecServer,
 * which registers it with the server, and each side takes a free notification on the other so that
 * a destroyed peer drops out of the list or pointer. SelectPart builds the spec page, documents
 * page and default document for an entry, then NotifyClients sends each client a message carrying
 * the entry and the server. A client's Dispatch accepts only that message from its own server and
 * raises OnPartChange.
 */
#include "specpages/SpecMasterServer.h"

#include <algorithm>

#include "library/Persistent.h"
#include "specpages/SpecPageText.h"

namespace ortello {

namespace {
const TTypeInfo* TypeTSelectPart() {
    static const TTypeInfo* t = MakeMethodType("TSelectPart", "Sender: TObject; PartNo: string");
    return t;
}
const TTypeInfo* TypeTPartChange() {
    static const TTypeInfo* t = MakeMethodType("TPartChange", "Sender: TObject; Entry: TLOMEntry");
    return t;
}
// An event property: readable as "assigned", set in code only.
template <class C, class Member>
TPropInfo EventProp(const char* name, const TTypeInfo* type, Member member) {
    TPropInfo p;
    p.Name = name;
    p.PropType = type;
    // The event reads as 1 when its function is assigned and 0 when it is empty; no setter is
    // given here.
    p.GetOrd = [member](const TObject& o) { return int64_t{static_cast<bool>(static_cast<const C&>(o).*member)}; };
    p.StoredConst = false;
    return p;
}
}  // namespace

// ---------------------------------------------------------------- TSpecMasterServer

const TClassInfo& TSpecMasterServer::StaticClass() {
    using C = TSpecMasterServer;
    static const TClassInfo& info =
        *ClassBuilder<C>("TSpecMasterServer", &TComponent::StaticClass())
             .Prop("SpecMaster", TSpecMasters::StaticClass().TypeInfo(), &C::SpecMaster, &C::SetSpecMaster)
             .Custom(EventProp<C>("OnRemotePartSelect", TypeTSelectPart(), &C::OnRemotePartSelect))
             .Build();
    return info;
}

TSpecMasterServer::TSpecMasterServer(TComponent* owner) : TComponent(owner) {}

// Iterates a copy because SetSpecServer(nullptr) calls UnregisterClient, which erases from
// clients_ during the loop.
TSpecMasterServer::~TSpecMasterServer() {
    // Clients hear of the server's end through their free notification.
    for (TSpecMasterClient* c : std::vector<TSpecMasterClient*>(clients_)) c->SetSpecServer(nullptr);
}

void TSpecMasterServer::SetSpecMaster(TSpecMasters* v) {
    if (v == specMaster_) return;
    if (specMaster_) RemoveFreeNotification(specMaster_);
    specMaster_ = v;
    if (v) FreeNotification(v);
}

void TSpecMasterServer::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    // Only removals matter: the destroyed component may be the master, a client or neither, and
    // both cases are checked.
    if (operation != TOperation::opRemove) return;
    if (component == static_cast<TComponent*>(specMaster_)) specMaster_ = nullptr;
    // Compared by address: a component being destroyed no longer has its own type.
    clients_.erase(std::remove_if(clients_.begin(), clients_.end(),
                                  [&](TSpecMasterClient* c) { return static_cast<TComponent*>(c) == component; }),
                   clients_.end());
}

// Null and already-registered clients are ignored, so each client gets a selection at most once.
void TSpecMasterServer::RegisterClient(TSpecMasterClient* client) {
    if (!client || std::find(clients_.begin(), clients_.end(), client) != clients_.end()) return;
    clients_.push_back(client);
    FreeNotification(client);
}

void TSpecMasterServer::UnregisterClient(TSpecMasterClient* client) {
    const auto it = std::find(clients_.begin(), clients_.end(), client);
    if (it == clients_.end()) return;
    clients_.erase(it);
    RemoveFreeNotification(client);
}

// Part numbers compare against key_ with case ignored: after "AB-1", selecting "ab-1" returns
// without rebuilding or notifying. An empty key_ never matches, so the first selection and a
// refresh always build.
void TSpecMasterServer::SelectPart(TLOMEntry* entry) {
    if (!entry) return;
    const std::string key(entry->PartNo());
    if (!key_.empty() && SameText(key, key_)) return;
    key_ = key;
    current_ = entry;
    // Each page is cleared first because the builders append to the list they are given.
    specPage_.Clear();
    BuildSpecPage(*entry, specMaster_, specPage_);
    documentsPage_.Clear();
    BuildDocumentsPage(*entry, documentsPage_);
    defaultDocument_ = DefaultDocumentOf(*entry);
    NotifyClients();
}

void TSpecMasterServer::RefreshPart() {
    if (!current_) return;
    key_.clear();
    SelectPart(current_);
}

void TSpecMasterServer::NotifyClients() {
    // WParam carries the entry as a TObject pointer and LParam this server, so clients can tell
    // this broadcast from other messages with the same number. A client that an earlier handler
    // unregistered is no longer found in clients_ and is skipped.
    TMessage m;
    m.Msg = kPartSelectMessage;
    m.WParam = reinterpret_cast<intptr_t>(static_cast<TObject*>(current_));
    m.LParam = reinterpret_cast<intptr_t>(this);
    // A copy: a handler may let a client go.
    for (TSpecMasterClient* c : std::vector<TSpecMasterClient*>(clients_))
        if (std::find(clients_.begin(), clients_.end(), c) != clients_.end()) c->Dispatch(m);
}

// ---------------------------------------------------------------- TSpecMasterClient

const TClassInfo& TSpecMasterClient::StaticClass() {
    using C = TSpecMasterClient;
    static const TClassInfo& info =
        *ClassBuilder<C>("TSpecMasterClient", &TComponent::StaticClass())
             .Prop("SpecServer", TSpecMasterServer::StaticClass().TypeInfo(), &C::SpecServer, &C::SetSpecServer)
             .Custom(EventProp<C>("OnPartChange", TypeTPartChange(), &C::OnPartChange))
             .Build();
    return info;
}

TSpecMasterClient::~TSpecMasterClient() { SetSpecServer(nullptr); }

// The old server drops this client before the new one adds it at the end of its list; setting the
// same server again does nothing.
void TSpecMasterClient::SetSpecServer(TSpecMasterServer* server) {
    if (server == server_) return;
    if (server_) {
        server_->UnregisterClient(this);
        RemoveFreeNotification(server_);
    }
    server_ = server;
    if (server_) {
        server_->RegisterClient(this);
        FreeNotification(server_);
    }
}

void TSpecMasterClient::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == TOperation::opRemove && component == static_cast<TComponent*>(server_)) server_ = nullptr;
}

void TSpecMasterClient::Dispatch(TMessage& message) {
    // The same number carries the state broadcast: only the server's own message
    // has an object in its first parameter.
    if (message.Msg != kPartSelectMessage || !server_ || message.LParam != reinterpret_cast<intptr_t>(server_)) {
        // Other message numbers, a missing server or a different sender fall through to the base
        // dispatch.
        TComponent::Dispatch(message);
        return;
    }
    // A null WParam reaches the handler as a null entry; a non-null object that is no TLOMEntry
    // throws instead of calling the handler.
    auto* object = reinterpret_cast<TObject*>(message.WParam);
    auto* entry = dynamic_cast<TLOMEntry*>(object);
    if (object && !entry) throw EInvalidCast(kInvalidCast);
    if (OnPartChange) OnPartChange(this, entry);
}

void RegisterSpecPageClasses() {
    RegisterClass(TSpecMasterServer::StaticClass());
    RegisterClass(TSpecMasterClient::StaticClass());
}

}  // namespace ortello
