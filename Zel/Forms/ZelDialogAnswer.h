#pragma once
// Modal dialogs that tests answer. While a hook is installed for a dialog
// class, the hook answers (QDialog::Accepted or Rejected) instead of the
// user; it sees the prepared dialog and may fill its fields first.
#include <QDialog>

#include <functional>

template <class T>
class TZelDialogAnswer {
public:
    using THook = std::function<int(T& dialog)>;
    static void SetHook(THook newHook) { hook() = std::move(newHook); }
    static int Exec(T& dialog) { return hook() ? hook()(dialog) : dialog.exec(); }

private:
    static THook& hook() {
        static THook h;
        return h;
    }
};
