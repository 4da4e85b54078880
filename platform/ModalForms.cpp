/*
 * The default port has no windows, so it shows nothing and answers false; the slot holds it until
 * another port is installed, and gets it back when null is installed.
 */
#include "platform/ModalForms.h"

namespace ortello {

bool TModalFormPort::ShowPagedForm(std::string_view, int, const TPageSet&, TVisibleControl*) { return false; }

namespace {
std::unique_ptr<TModalFormPort>& Slot() {
    static std::unique_ptr<TModalFormPort> port = std::make_unique<TModalFormPort>();
    return port;
}
}  // namespace

TModalFormPort& ModalForms() { return *Slot(); }

void SetModalFormPort(std::unique_ptr<TModalFormPort> port) {
    Slot() = port ? std::move(port) : std::make_unique<TModalFormPort>();
}

}  // namespace ortello
